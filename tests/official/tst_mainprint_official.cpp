// The print dialog's row "Amtliche Vordrucke": real buttons clicked, the list of what is left to
// complete by hand, and the filled forms previewed, printed and saved through the dialog's outputs.

#include "MainPrint.h"
#include "OfficialTestSupport.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace officialtest;

// Exercises the print dialog's row for the official forms. Each test gets a fresh test home with
// the family fixture imported and the dialog opened on its first page for that application. init()
// replaces the dialog's outputs: the printer always reports ready, the folder chooser returns
// m_folder, and show() only records the file names and whether a preview was asked for, so nothing
// is displayed or printed. clickAndGetResult presses a named button and returns a result widget,
// which the tests compare with the engine's own fillForms output for today. Only rendersAndPrints
// paints to a printer, which writes to a PDF file whose pages pdfinfo counts.
class TestMainPrintOfficial : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowOfTheVersion();
    void allNeededForms();
    void oneForm();
    void personForm();
    void save();
    void rendersAndPrints();

private:
    printing::OfficialFormsResult* clickAndGetResult(const QString& button);
    std::unique_ptr<TestHome> m_home;
    // Tests read its texts() to see whether the dialog reported anything, and clear() it between
    // steps.
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<TMainPrintDlg> m_dialog;
    QString m_folder;                         // what the folder dialog answers
    QList<QPair<QStringList, bool>> m_shown;  // files handed to preview (true) or print
};

void TestMainPrintOfficial::init() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    m_messages = std::make_unique<ScriptedMessages>();
    // The fixture has to be in the store before the lookup of the application's ident further
    // down.
    QVERIFY(importFixture(QStringLiteral("forms-family.json")));
    // init runs before every test. An empty m_folder is what the chooser then returns, and save()
    // uses that to act as a cancelled folder dialog.
    m_shown.clear();
    m_folder.clear();
    m_dialog = std::make_unique<TMainPrintDlg>();
    TMainPrintDlg::Outputs outputs;
    outputs.printerReady = [] { return true; };
    outputs.official.chooseFolder = [this](QWidget*) { return m_folder; };
    // Records only the copies' file names and the preview flag, one entry per call, so tests can
    // compare exactly what the dialog handed on.
    outputs.official.show = [this](QWidget*, const QList<official::FilledForm>& forms, bool preview) {
        QStringList files;
        for (const official::FilledForm& f : forms)
            files << f.copy.file;
        m_shown << qMakePair(files, preview);
    };
    m_dialog->setOutputs(outputs);
    m_dialog->resize(1000, 700);
    // The dialog works on the application selected in MainObject, so its ident is looked up by its
    // sign before the page is shown.
    MainObject->AntragIdent = store::readText(
        store::selectValue(QStringLiteral("SELECT BDG_IDENT FROM MAINHEADER WHERE BDG_SIGN=?"), {QStringLiteral("Familie Muster")}));
    MainObject->AntragSign = QStringLiteral("Familie Muster");
    // The page is built before show(), and rowOfTheVersion relies on show() because it checks that
    // the buttons are visible.
    m_dialog->ShowPage(0);
    m_dialog->show();
}

void TestMainPrintOfficial::cleanup() {
    m_dialog.reset();
    m_messages.reset();
    m_home.reset();
}

// Returns null when no button has that object name. After the click it takes the last result
// widget that findChildren returns, or null when the click produced none.
printing::OfficialFormsResult* TestMainPrintOfficial::clickAndGetResult(const QString& name) {
    auto* b = m_dialog->findChild<QPushButton*>(name);
    if (!b)
        return nullptr;
    QTest::mouseClick(b, Qt::LeftButton);
    const QList<printing::OfficialFormsResult*> results = m_dialog->findChildren<printing::OfficialFormsResult*>();
    return results.isEmpty() ? nullptr : results.last();
}

void TestMainPrintOfficial::rowOfTheVersion() {
    QStringList captions;
    for (QLabel* l : m_dialog->findChildren<QLabel*>())
        captions << l->text();
    // Exactly one label carries the row's caption with the forms' version.
    QVERIFY(captions.filter(QStringLiteral("Amtliche Vordrucke 04/2025")).size() == 1);
    for (const char* form : {"Alles", "HA", "WEP", "KI", "EK", "KDU", "VM"}) {
        auto* b = m_dialog->findChild<QPushButton*>(QStringLiteral("Amtlich") + QLatin1String(form));
        QVERIFY2(b && b->isVisible() && b->isEnabled(), form);
    }
    // The person selector lists the family's four persons.
    QCOMPARE(m_dialog->AmtlichPerson->count(), 4);
}

void TestMainPrintOfficial::allNeededForms() {
    printing::OfficialFormsResult* result = clickAndGetResult(QStringLiteral("AmtlichAlles"));
    QVERIFY(result);
    QVERIFY(result->isVisible());
    QVERIFY(m_messages->texts().isEmpty());
    // The same copies and open fields the engine gives for today.
    official::FormsVersion version;
    QList<official::FilledForm> forms;
    QString error;
    QVERIFY(official::fillForms(MainObject->AntragIdent, QDate::currentDate(), &version, &forms, &error));
    // One list row per copy, in the engine's order, with the household form first.
    QCOMPARE(result->AmtlichListe->topLevelItemCount(), forms.size());
    QCOMPARE(result->AmtlichListe->topLevelItem(0)->text(0), QStringLiteral("Hauptantrag HA"));
    for (int i = 0; i < forms.size(); ++i) {
        QTreeWidgetItem* item = result->AmtlichListe->topLevelItem(i);
        QCOMPARE(item->text(1), QString::number(forms.at(i).filled));
        // What the form has no room for comes first, then the fields to complete.
        const QStringList& notes = forms.at(i).notes;
        // Each row's children are its notes first, then its open fields, so the child at index
        // notes.size() is the first open field.
        QCOMPARE(item->childCount(), notes.size() + forms.at(i).open.size());
        for (int n = 0; n < notes.size(); ++n)
            QCOMPARE(item->child(n)->text(0), notes.at(n));
        if (!forms.at(i).open.isEmpty())
            QCOMPARE(item->child(notes.size())->text(0), forms.at(i).open.first().label);
    }
    // The family's fourth owner of assets has no column on VM, and the dialog says so.
    QTreeWidgetItem* vm = result->AmtlichListe->topLevelItem(forms.size() - 1);
    QCOMPARE(vm->text(0), QStringLiteral("Anlage VM"));
    QCOMPARE(vm->child(0)->text(0), QStringLiteral("Vermögen von Muster, Lina (kein Platz im Vordruck: bitte auf "
                                                   "einem Beiblatt angeben)"));
    // Preview, then print: each click adds one entry to m_shown, first with true, then with false,
    // both holding every copy's file.
    QTest::mouseClick(result->AmtlichVorschau, Qt::LeftButton);
    QTest::mouseClick(result->AmtlichDrucken, Qt::LeftButton);
    QStringList files;
    for (const official::FilledForm& f : forms)
        files << f.copy.file;
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown.at(0), qMakePair(files, true));
    QCOMPARE(m_shown.at(1), qMakePair(files, false));
}

void TestMainPrintOfficial::oneForm() {
    printing::OfficialFormsResult* result = clickAndGetResult(QStringLiteral("AmtlichKDU"));
    QVERIFY(result);
    // A single form's button produces a list with only that copy.
    QCOMPARE(result->AmtlichListe->topLevelItemCount(), 1);
    QCOMPARE(result->AmtlichListe->topLevelItem(0)->text(0), QStringLiteral("Anlage KDU"));
    QTest::mouseClick(result->AmtlichVorschau, Qt::LeftButton);
    QCOMPARE(m_shown, (QList<QPair<QStringList, bool>>{{{QStringLiteral("KDU.pdf")}, true}}));
}

void TestMainPrintOfficial::personForm() {
    // The selector lists the persons by name, then first name: Erika, Lina, Max, Tom.
    QCOMPARE(m_dialog->AmtlichPerson->itemText(3), QStringLiteral("Tom"));
    // Index 3 is the fourth name in the sorted selector, and the EK copy is then made for that
    // person alone.
    m_dialog->AmtlichPerson->setCurrentIndex(3);
    printing::OfficialFormsResult* result = clickAndGetResult(QStringLiteral("AmtlichEK"));
    QVERIFY(result);
    QCOMPARE(result->AmtlichListe->topLevelItem(0)->text(0), QStringLiteral("Anlage EK – Muster, Tom"));
    QTest::mouseClick(result->AmtlichVorschau, Qt::LeftButton);
    QCOMPARE(m_shown, (QList<QPair<QStringList, bool>>{{{QStringLiteral("EK-3.pdf")}, true}}));
}

void TestMainPrintOfficial::save() {
    printing::OfficialFormsResult* result = clickAndGetResult(QStringLiteral("AmtlichAlles"));
    QVERIFY(result);
    // Cancelled: nothing happens.
    QTest::mouseClick(result->AmtlichSpeichern, Qt::LeftButton);
    QVERIFY(m_messages->texts().isEmpty());

    QTemporaryDir dir;
    m_folder = dir.filePath(QStringLiteral("Abgabe"));
    QTest::mouseClick(result->AmtlichSpeichern, Qt::LeftButton);
    // A successful save reports the chosen folder, which did not exist before the click.
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Die Vordrucke wurden im Ordner %1 gespeichert.").arg(m_folder)});
    const QStringList files = QDir(m_folder).entryList(QDir::Files);
    // One file per listed copy.
    QCOMPARE(files.size(), result->AmtlichListe->topLevelItemCount());
    QFile ha(QDir(m_folder).filePath(QStringLiteral("HA.pdf")));
    QVERIFY(ha.open(QIODevice::ReadOnly));
    QCOMPARE(filledValues(ha.readAll()).value(QStringLiteral("txtfKontoinhaber")), QStringLiteral("Max Müßiggang-Muster"));

    // The program's own data folder is refused; nothing is written there.
    m_messages->clear();
    // The chooser now answers the home's data folder, which the dialog must refuse with a single
    // message.
    m_folder = m_home->file(QStringLiteral("Daten/Default"));
    QTest::mouseClick(result->AmtlichSpeichern, Qt::LeftButton);
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY(m_messages->texts().first().contains(QStringLiteral("Ordner Daten")));
    QVERIFY(!QFileInfo::exists(m_home->file(QStringLiteral("Daten/Default/HA.pdf"))));
}

// The preview and the print paint the rendered pages: every page of every form reaches the printer.
void TestMainPrintOfficial::rendersAndPrints() {
    official::FormsVersion version;
    QList<official::FilledForm> forms;
    QString error;
    QVERIFY(official::fillForms(MainObject->AntragIdent, QDate::currentDate(), &version, &forms, &error));
    // HA is the first copy, so its rendered page count is known.
    const QList<QImage> pages = printing::renderPdfPages(forms.first().pdf, 40, &error);
    QCOMPARE(pages.size(), 8); // HA has eight pages
    QVERIFY(!pages.first().isNull());
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("alle.pdf")));
    printer.setResolution(72);
    QVERIFY2(printing::paintForms(printer, forms, &error), qPrintable(error));
    // Sums the page count of every copy as rendered, which the printed file must match.
    int expected = 0;
    for (const official::FilledForm& f : forms)
        expected += int(printing::renderPdfPages(f.pdf, 10, &error).size());
    const QString info = runTool(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("alle.pdf"))});
    // runTool returns an empty text when pdfinfo fails, so the pattern then fails too, and the
    // message shows pdfinfo's output.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(expected))), qPrintable(info));
    // Bytes that are no PDF give no pages and an error text, rather than images.
    QVERIFY(printing::renderPdfPages(QByteArray("kein PDF"), 40, &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestMainPrintOfficial)
#include "tst_mainprint_official.moc"
