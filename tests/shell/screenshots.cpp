// Renders the shell's windows into PNG files, to look at them as a user would see them.
#include "Application.h"
#include "DataDialog.h"
#include "DisclaimMain.h"
#include "MainChoice.h"
#include "MainFormUnit.h"
#include "MainLogin.h"
#include "MainStart.h"
#include "OpenAntrag.h"
#include "PrintEngine.h"
#include "PrintOutputs.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"
#include "TemplateEditor.h"
#include "ToolTipWindow.h"
#include "MemberHelpDetails.h"
#include "MoneyInputAny.h"
#include "MoneyInputOne.h"
#include "MoneyOutAny.h"
#include "SoldInputAny.h"
#include "SoldMoneyInOne.h"
#include "UnfallArbeit.h"
#include "UnfallBehandlung.h"
#include "UnfallMain.h"
#include "UnfallSonstig.h"
#include "UnfallTraeger.h"
#include "UnfallVerfahren.h"
#include "UnfallVerkehr.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPrintPreviewDialog>
#include <QStyleFactory>
#include <QtTest>

namespace {

// The folder the PNG files are written to. It is set once in main, from argv[1] or the current
// directory, before any call to shoot.
QString target;

// Shows the widget, waits until it is exposed, then waits 150 ms more so pending layout and paint
// events settle before grab() copies its contents. An unexposed window only gives a warning; it is
// still grabbed and saved. An existing file of the same name is overwritten. The widget is left
// shown, so callers hide it themselves.
void shoot(QWidget* w, const QString& name) {
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) qWarning("not exposed: %s", qPrintable(name));
    QTest::qWait(150);
    const QString file = QDir(target).filePath(name + QStringLiteral(".png"));
    w->grab().save(file);
    qInfo("%s", qPrintable(file));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // A fixed style and font keep the images from depending on the desktop's settings.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // mkpath also creates missing parent folders, and it succeeds when the folder already exists.
    target = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(target);

    TestHome home;
    ScriptedMessages messages;
    TMainFormDlg form;
    // Kept false while the single dialogs are shot. It is set true only once every step in Steps
    // is stubbed, just before FormActivate.
    form.FirstActivation = false;
    MainObject->ConnectDatabase();

    TMainStartDlg start(&form);
    shoot(&start, QStringLiteral("1-start"));
    // Stopped after the shot, so the start dialog's timer no longer fires while later windows are
    // shown.
    start.Timer1->stop();
    start.hide();

    TDisclaimMainDlg disclaimer(&form);
    shoot(&disclaimer, QStringLiteral("2-disclaimer"));
    disclaimer.hide();

    TMainLoginDlg login(&form);
    shoot(&login, QStringLiteral("3-registration"));
    login.Edit4->setText(QStringLiteral("Müller, Jürgen"));
    login.Edit1->setText(QStringLiteral("JUERGEN"));
    login.Edit2->setText(QStringLiteral("GEHEIM"));
    login.Edit3->setText(QStringLiteral("GEHEIM"));
    // The registration is submitted first. The fresh dialog built next is then shot in the state
    // it shows once a user exists.
    QTest::mouseClick(login.SpeedButton1, Qt::LeftButton);
    TMainLoginDlg again(&form);
    shoot(&again, QStringLiteral("4-login"));
    again.hide();

    TOpenAntragDlg create(&form);
    create.setMode(TOpenAntragDlg::Create);
    shoot(&create, QStringLiteral("5-create"));
    create.Edit1->setText(QStringLiteral("Familie Müller 2024"));
    QTest::mouseClick(create.SpeedButton1, Qt::LeftButton);
    // Two more applications are created through the store directly, so the open dialog below lists
    // three names.
    for (const char* name : {"Zweitantrag Schmidt", "Antrag Oktober"})
        store::createApplication(QString::fromUtf8(name));

    TMainChoiceDlg choice(&form);
    shoot(&choice, QStringLiteral("6-choice"));
    choice.hide();

    TOpenAntragDlg open(&form);
    open.setMode(TOpenAntragDlg::Open);
    shoot(&open, QStringLiteral("7-open"));
    open.hide();

    // The main window as after the start: the first application open, the bar shown.
    form.FirstActivation = true;
    // With these stubs, FormActivate passes the start screen, disclaimer and login at once, and
    // the next step answers OpenApplication, leading to executeMode.
    form.Steps.showStartScreen = [] {};
    form.Steps.showDisclaimer = [] { return true; };
    form.Steps.login = [] { return true; };
    form.Steps.askNextStep = [] { return int(TMainChoiceDlg::OpenApplication); };
    // Given a fixture of tests/fixtures (e.g. print-family.json) after the folder, the pages show that
    // application instead of the new one.
    QString shown = QStringLiteral("Familie Müller 2024");
    // argv[2] is optional. A successful import may replace `shown` with the fixture's name; on
    // failure the new application stays shown.
    if (argc > 2 && !importFixture(QString::fromLocal8Bit(argv[2]), &shown))
        qWarning("the fixture %s cannot be imported", argv[2]);
    // `shown` is captured by value after the import. The lambda looks up the ident by BDG_SIGN and
    // opens that application.
    form.Steps.executeMode = [shown](int) {
        return store::openApplication(
            store::selectValue(QStringLiteral("SELECT BDG_IDENT FROM MAINHEADER WHERE BDG_SIGN=?"), {shown}).toString());
    };
    form.FormActivate();
    shoot(&form, QStringLiteral("8-main"));
    form.MainBar->markItem(2, 3);
    shoot(&form, QStringLiteral("9-main-assets"));

    TToolTipWindowDlg help(&form);
    help.ShowHelp(2003);
    shoot(&help, QStringLiteral("10-help"));

    // Every page of every data dialog in the main window at its own size.
    for (int panel = 0; panel < 8; ++panel) {
        DataDialog* dialog = store::DialogRegistry::instance().dialog(panel);
        if (!dialog)
            continue;
        for (int page = 0; page < dialog->pageCount(); ++page) {
            dialog->ShowPage(page);
            // The page number is zero-padded to two digits, so panel 1, page 3 becomes "page-1-03"
            // and files sort in page order.
            shoot(&form, QStringLiteral("page-%1-%2").arg(panel).arg(page, 2, 10, QLatin1Char('0')));
        }
    }

    // The print dialog's outputs for the main form's first page: its preview and the template editor.
    printing::RecordingSink sink;
    // The message callback discards every text. The result is read from sink.copies() afterwards.
    printing::PrintEngine engine(sink, printing::Mode::Design, [](const QString&) {});
    if (engine.print(MainObject->AntragIdent, {1}) && !sink.copies().isEmpty()) {
        // The preview's lookup callback returns an empty string for every key. The dialog is sized
        // to 1024×768 before the shot.
        const std::unique_ptr<QPrintPreviewDialog> preview = printing::makePreview(sink.copies().first(), &form, [](const QString&) { return QString(); });
        preview->resize(1024, 768);
        shoot(preview.get(), QStringLiteral("11-preview"));
        printing::TemplateEditor editor(sink.copies().first().base, sink.copies().first().templatePath,
                                        sink.copies().first().context, QString(), &form);
        shoot(&editor, QStringLiteral("12-template-editor"));
    } else {
        qWarning("no preview: %s", qPrintable(engine.error()));
    }

    // The detail dialogs, empty.
    const std::pair<const char*, std::function<QWidget*()>> details[] = {
        {"13-money-in-any", [] { return new TMoneyInputAnyDlg; }},
        {"13-money-in-one", [] { return new TMoneyInputOneDlg; }},
        {"13-money-out-any", [] { return new TMoneyOutAnyDlg; }},
        {"13-sold-in-any", [] { return new TSoldInputAnyDlg; }},
        {"13-sold-in-one", [] { return new TSoldMoneyInOneDlg; }},
        {"14-accident", [] { return new TUnfallMainDlg; }},
        {"14-accident-work", [] { return new TUnfallArbeitDlg; }},
        {"14-accident-traffic", [] { return new TUnfallVerkehrDlg; }},
        {"14-accident-other", [] { return new TUnfallSonstigDlg; }},
        {"14-accident-treatment", [] { return new TUnfallBehandlungDlg; }},
        {"14-accident-insurer", [] { return new TUnfallTraegerDlg; }},
        {"14-accident-procedure", [] { return new TUnfallVerfahrenDlg; }},
        {"15-member-help", [] { return new TMemberHelpDetailsDlg; }},
    };
    for (const auto& [name, make] : details) {
        // Each dialog is built without a parent and deleted at the end of its iteration, so only
        // one is alive at a time.
        const std::unique_ptr<QWidget> dialog(make());
        shoot(dialog.get(), QString::fromLatin1(name));
    }
    // Always returns 0. Unexposed windows and a failed preview only print warnings.
    return 0;
}
