/*
 * Tests the main window TMainFormDlg, covering its navigation bar of eight panels, the data
 * dialogs it opens in MDI sub-windows, and the exit and close confirmations. The tests also cover
 * the help window and switching between applications from the header buttons. The Window fixture
 * sets up a TestHome, connects the database and shows the form as if its start sequence had
 * already run. Window::probe replaces a panel's dialog factory in store::DialogRegistry with a
 * ProbeDialog, which records each page shown and each deactivation. ScriptedMessages records the
 * confirmations and answers them in a scripted order. A completed close is expected to leave
 * MainObject null.
 */
#include "DataDialog.h"
#include "MainFormUnit.h"
#include "OpenAntrag.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"
#include "ToolTipWindow.h"

#if __has_include("PersonMainForm.h")
#include "PersonMainForm.h"
#define WITH_PERSONS
#include <QTreeWidget>
#endif

#include <QMdiSubWindow>
#include <QFile>
#include <QtTest>
#include <stdexcept>

namespace {

// A data dialog that records what the main window asks of it.
class ProbeDialog : public DataDialog {
public:
    // The probe gets the panel number and the name "Probe<panel>", plus `pages` blank pages so
    // that any item index below that count is a valid ShowPage argument.
    ProbeDialog(int panel, int pages, bool failing = false)
        : DataDialog(panel, QStringLiteral("Probe%1").arg(panel))
        , m_failing(failing) {
        for (int i = 0; i < pages; ++i)
            addPage({QStringLiteral("Seite %1").arg(i), 0, new QWidget, nullptr});
    }
    // The index is recorded before the base call, so each request appears in `shown` even if
    // showing the page does nothing more.
    void ShowPage(int index) override {
        shown << index;
        DataDialog::ShowPage(index);
    }
    // The count goes up before the throw, so a failing deactivation is still counted.
    void deactivate() override {
        ++deactivations;
        if (m_failing) throw std::runtime_error("the store went away");
    }
    QList<int> shown;
    int deactivations = 0;

private:
    bool m_failing;
};

// `home` is declared before `form`, so the test folder exists before the window is built and is
// still there while the window is destroyed.
struct Window {
    TestHome home;
    TMainFormDlg form;
    Window() {
        // No start sequence here: the window is set up as after it.
        form.FirstActivation = false;
        // The connection is made here because the start sequence, which is skipped, would
        // otherwise have made it.
        MainObject->ConnectDatabase();
        form.show();
        if (!QTest::qWaitForWindowActive(&form)) qWarning("the main window did not become active");
    }
    // Puts a probe into `panel` in place of whatever dialog the program has there.
    ProbeDialog*& probe(int panel, int pages = 8, bool failing = false) {
        // The pointer stays null until the registry calls the factory on the first click; the
        // returned reference lets a test see the dialog once it exists.
        probes[panel] = nullptr;
        store::DialogRegistry::instance().registerFactory(panel, [this, panel, pages, failing] {
            probes[panel] = new ProbeDialog(panel, pages, failing);
            return probes[panel];
        });
        return probes[panel];
    }
    // The panel button opens the panel first, because the item buttons of a closed panel are not
    // visible to click.
    void click(int panel, int item) {
        QTest::mouseClick(form.MainBar->panelButton(panel), Qt::LeftButton);
        QTest::mouseClick(form.MainBar->itemButton(panel, item), Qt::LeftButton);
    }
    QMap<int, ProbeDialog*> probes;
};

// Walks every item of every panel and collects the checked ones; the tests expect exactly one
// pair, for example {{1, 5}}.
QList<QPair<int, int>> pressedItems(const NavigationBar* bar) {
    QList<QPair<int, int>> pressed;
    for (int p = 0; p < bar->panelCount(); ++p)
        for (int i = 0; i < bar->itemCount(p); ++i)
            if (bar->itemButton(p, i)->isChecked()) pressed << qMakePair(p, i);
    return pressed;
}

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void barHasItsPanelsAndItems();
    void clickCreatesTheDialogOnceAndReleasesOtherPanels();
    void panelWithoutDialogDoesNothing();
    void markNavItemOpensThePanelAndPressesTheItem();
    void changingTheActiveDialogDeactivatesThePrevious();
    void closeCompletesWithoutAnyDataDialog();
    void closeSurvivesAFailingDeactivation();
    void exitButtonAsksFirst();
    void helpWindowOpensAutomaticallyUntilSwitchedOff();
    void closeBoxAsksAndSavesTheOpenDialog();
    void headerCreatesAndSwitchesApplications();
    void helpChoiceKeptPerUserAcrossRestart();
    void personsListFollowsTheSwitch();
};

void MainFormTest::barHasItsPanelsAndItems() {
    Window w;
    const NavigationBar* bar = w.form.MainBar;
    // The three lists are indexed by panel: its caption, its number of items, and the height of
    // its first item button.
    const QStringList captions{"Antragsteller", "Personen",     "Vermögen",     "Ansprüche",
                               "Unterkunft",    "Gemeinschaft", "Auswertungen", "Drucken"};
    const QList<int> items{2, 8, 13, 3, 1, 4, 1, 2};
    const QList<int> heights{36, 28, 26, 36, 28, 36, 36, 36};
    QCOMPARE(bar->panelCount(), 8);
    for (int p = 0; p < 8; ++p) {
        QCOMPARE(bar->panelButton(p)->text(), captions.at(p));
        QCOMPARE(bar->itemCount(p), items.at(p));
        QCOMPARE(bar->itemButton(p, 0)->height(), heights.at(p));
    }
    // Panel 2 has 13 items, so index 12 is its last item.
    QCOMPARE(bar->itemButton(2, 12)->text(), QStringLiteral("Arbeitslosengeld I"));
    QCOMPARE(bar->openPanel(), 0);
    QCOMPARE(bar->width(), 180);
    // Shown only once an application is open.
    QVERIFY(!bar->isVisible());
    // Image3 to Image5 stay hidden and disabled until an application is open, while the exit
    // button Image2 is always shown.
    for (QToolButton* hidden : {w.form.Image3, w.form.Image4, w.form.Image5}) {
        QVERIFY(!hidden->isVisible());
        QVERIFY(!hidden->isEnabled());
    }
    QVERIFY(w.form.Image2->isVisible());
}

void MainFormTest::clickCreatesTheDialogOnceAndReleasesOtherPanels() {
    Window w;
    ProbeDialog*& persons = w.probe(1);
    w.form.MainBar->setVisible(true);
    // Pressing panel 0, item 0 first lets the test check that a click on panel 1 releases it.
    MainObject->MarkNavItem(0, 0); // the applicant's page is on screen

    w.click(1, 0);
    QVERIFY(persons);
    QCOMPARE(persons->shown, QList<int>{0});
    QCOMPARE(pressedItems(w.form.MainBar), (QList<QPair<int, int>>{{1, 0}}));
    QMdiSubWindow* window = w.form.MdiArea->activeSubWindow();
    QVERIFY(window);
    QCOMPARE(window->widget(), persons);
    // The dialog fills the MDI area in a maximized sub-window.
    QVERIFY(window->isMaximized());

    // A second click on the same panel must reuse the dialog, only show page 5, and add no
    // sub-window.
    ProbeDialog* first = persons;
    w.click(1, 5);
    QCOMPARE(persons, first);
    QCOMPARE(persons->shown, (QList<int>{0, 5}));
    QCOMPARE(pressedItems(w.form.MainBar), (QList<QPair<int, int>>{{1, 5}}));
    QCOMPARE(w.form.MdiArea->subWindowList().size(), 1);
}

void MainFormTest::panelWithoutDialogDoesNothing() {
    Window w;
    int panel = -1;
    // Looks for the first panel with no registered factory and skips the test when every panel has
    // one.
    for (int p = 0; p < w.form.MainBar->panelCount() && panel < 0; ++p)
        if (!store::DialogRegistry::instance().hasFactory(p)) panel = p;
    if (panel < 0) QSKIP("every panel has its dialog");
    ScriptedMessages messages;
    w.form.MainBar->setVisible(true);
    w.click(panel, 0);
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(w.form.MdiArea->subWindowList().isEmpty());
    // Without a dialog, the item is still pressed, but no message or sub-window appears.
    QCOMPARE(pressedItems(w.form.MainBar), (QList<QPair<int, int>>{{panel, 0}}));
}

void MainFormTest::markNavItemOpensThePanelAndPressesTheItem() {
    Window w;
    NavigationBar* bar = w.form.MainBar;
    bar->setVisible(true);
    struct Mark {
        int panel, item;
    };
    // For each mark, only that panel is open, which shows because only its first item is visible,
    // and only that item is pressed.
    for (const Mark m : {Mark{2, 5}, Mark{5, 3}, Mark{0, 1}, Mark{7, 0}}) {
        MainObject->MarkNavItem(m.panel, m.item);
        QCOMPARE(bar->openPanel(), m.panel);
        QCOMPARE(pressedItems(bar), (QList<QPair<int, int>>{{m.panel, m.item}}));
        for (int p = 0; p < bar->panelCount(); ++p)
            QCOMPARE(bar->itemButton(p, 0)->isVisible(), p == m.panel);
    }
}

void MainFormTest::changingTheActiveDialogDeactivatesThePrevious() {
    Window w;
    ProbeDialog*& persons = w.probe(1);
    // The assets probe gets 13 pages to match the items of panel 2, so items 4 and 5 are valid
    // pages.
    ProbeDialog*& assets = w.probe(2, 13);
    w.form.MainBar->setVisible(true);
    w.click(1, 2);
    w.click(2, 4);
    QCOMPARE(persons->deactivations, 1);
    QCOMPARE(assets->deactivations, 0);
    w.click(2, 5); // the same dialog stays active
    QCOMPARE(assets->deactivations, 0);
    // Going back to persons deactivates assets, while persons keeps its single deactivation from
    // when it was left.
    w.click(1, 0);
    QCOMPARE(assets->deactivations, 1);
    QCOMPARE(persons->deactivations, 1);
}

void MainFormTest::closeCompletesWithoutAnyDataDialog() {
    Window w;
    ScriptedMessages messages;
    QVERIFY(MainObject);
    // With no data dialog open, close() succeeds at once and the service object is gone
    // afterwards.
    QVERIFY(w.form.close());
    QVERIFY(!MainObject);
}

void MainFormTest::closeSurvivesAFailingDeactivation() {
    Window w;
    ScriptedMessages messages;
    ProbeDialog*& assets = w.probe(2, 13);
    ProbeDialog*& persons = w.probe(1, 8, true);
    w.form.MainBar->setVisible(true);
    w.click(2, 0);
    w.click(1, 0); // persons is the active child, and its deactivation fails
    QCOMPARE(assets->deactivations, 1);
    // close() still succeeds and deletes MainObject even though the active dialog's deactivate
    // throws.
    QVERIFY(w.form.close());
    QCOMPARE(persons->deactivations, 1);
    QCOMPARE(assets->deactivations, 1); // not the active child when closing
    QVERIFY(!MainObject);
}

void MainFormTest::exitButtonAsksFirst() {
    Window w;
    ScriptedMessages messages;
    // Answers are used in order: Cancel for the first question, Yes for the second.
    messages.answer({store::Answer::Cancel, store::Answer::Yes});
    // Image2 is the exit button; answered with Cancel, it leaves the window and MainObject in
    // place.
    QTest::mouseClick(w.form.Image2, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{"Wollen Sie Ihre Arbeit beenden?"});
    QCOMPARE(messages.shown().first().kind, store::MessageKind::ConfirmYesCancel);
    QVERIFY(w.form.isVisible());
    QVERIFY(MainObject);
    QTest::mouseClick(w.form.Image2, Qt::LeftButton);
    QVERIFY(!w.form.isVisible());
    QVERIFY(!MainObject);
}

void MainFormTest::helpWindowOpensAutomaticallyUntilSwitchedOff() {
    Window w;
    TToolTipWindowDlg help(&w.form);
    // The global pointer lets store::help() reach this window; it is reset at the end so no later
    // test sees a destroyed window.
    ToolTipWindowDlg = &help;
    QCOMPARE(help.windowTitle(), QStringLiteral("Hilfe"));

    // The data dialogs reach the window through the store's help operations.
    store::help().showHelpAuto(2003);
    QVERIFY(help.isVisible());
    QCOMPARE(help.shownNumber(), 2003);
    // The window has a fixed 400 by 657 size, and its right edge lines up with the main window's
    // right edge.
    QCOMPARE(help.size(), QSize(400, 657));
    // At the right edge of the main window, clear of its left-hand input columns.
    QCOMPARE(help.geometry().right(), w.form.geometry().right());
    QVERIFY(help.geometry().left() > w.form.geometry().left() + w.form.width() / 2);
    QVERIFY(help.WebBrowser1->toPlainText().contains(QStringLiteral("Personen")));
    store::help().showHelpAuto(2004); // an open window follows the pages
    QCOMPARE(help.shownNumber(), 2004);

    help.close();
    QVERIFY(!help.isVisible());
    // The click lands 6 pixels from the left, halfway down the box.
    QTest::mouseClick(help.CheckBox1, Qt::LeftButton, {}, QPoint(6, help.CheckBox1->height() / 2));
    QVERIFY(help.CheckBox1->isChecked());
    // Once the box is checked, automatic help no longer opens the window or changes the shown
    // page, which stays 2004.
    store::help().showHelpAuto(2005);
    QVERIFY(!help.isVisible());
    QCOMPARE(help.shownNumber(), 2004);

    // An explicit showHelp ignores the choice and opens the window.
    store::help().showHelp(2005);
    QVERIFY(help.isVisible());
    QCOMPARE(help.shownNumber(), 2005);

    // A file that is not there says so instead of showing an empty window.
    store::help().showHelp(2099);
    QVERIFY(help.WebBrowser1->toPlainText().contains(QStringLiteral("2099.htm ist nicht vorhanden")));
    ToolTipWindowDlg = nullptr;
}

void MainFormTest::closeBoxAsksAndSavesTheOpenDialog() {
    Window w;
    ProbeDialog*& persons = w.probe(1);
    w.form.MainBar->setVisible(true);
    w.click(1, 0);
    ScriptedMessages messages;
    // The first close is answered Cancel and returns false without deactivating persons; the
    // second is answered Yes and deactivates persons once before MainObject is deleted.
    messages.answer({store::Answer::Cancel, store::Answer::Yes});
    QVERIFY(!w.form.close()); // the close box, answered with Abbrechen
    QCOMPARE(messages.texts(), QStringList{"Wollen Sie Ihre Arbeit beenden?"});
    QVERIFY(w.form.isVisible());
    QCOMPARE(persons->deactivations, 0);
    QVERIFY(MainObject);
    QVERIFY(w.form.close());
    QCOMPARE(persons->deactivations, 1);
    QVERIFY(!MainObject);
}

void MainFormTest::headerCreatesAndSwitchesApplications() {
    Window w;
    // The session gets a user ident before any application is created.
    MainObject->UserIdent = TMainObject::NewRowIdent();
    const QString first = createTestApplication(QStringLiteral("Erster Haushalt"));
    ProbeDialog*& persons = w.probe(1);
    // executeMode is replaced so the chooser runs modally but drives itself: the zero-delay timer
    // fires inside exec's event loop. In Create mode it types a name and presses SpeedButton1;
    // otherwise it selects the first list item and presses SpeedButton2.
    w.form.Steps.executeMode = [&w](int mode) {
        TOpenAntragDlg dialog(&w.form);
        dialog.setMode(mode);
        QTimer::singleShot(0, &dialog, [&dialog, mode] {
            if (mode == TOpenAntragDlg::Create) {
                QTest::keyClicks(dialog.Edit1, QStringLiteral("Zweiter Haushalt"));
                QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
            } else {
                QTest::mouseClick(dialog.MainList->viewport(), Qt::LeftButton, {},
                                  dialog.MainList->visualItemRect(dialog.MainList->item(0)).center());
                QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
            }
        });
        return dialog.exec() == QDialog::Accepted;
    };
    w.form.MainBar->setVisible(true);
    w.form.Image5->setVisible(true);
    w.form.Image5->setEnabled(true);
    w.click(1, 0);
    // Image5 creates a new application, and before the switch, the active persons dialog is
    // deactivated.
    QTest::mouseClick(w.form.Image5, Qt::LeftButton);
    QCOMPARE(persons->deactivations, 1); // its pending rows went to the first application
    const QString second = MainObject->AntragIdent;
    QVERIFY(second != first);
    // Both applications now exist as rows in MAINHEADER.
    QCOMPARE(store::selectValue(QStringLiteral("SELECT count(*) FROM MAINHEADER")).toInt(), 2);
    QVERIFY(w.form.Label1->text().contains(QStringLiteral("Zweiter Haushalt")));
    QVERIFY(w.form.Image4->isVisible());
    QVERIFY(w.form.Image5->isVisible());

    w.click(1, 0);
    // Image4 opens an existing application, and the self-driving chooser picks the first item in
    // its list.
    QTest::mouseClick(w.form.Image4, Qt::LeftButton); // "Erster Haushalt" sorts first
    QCOMPARE(MainObject->AntragIdent, first);
    QVERIFY(w.form.Label1->text().contains(QStringLiteral("Erster Haushalt")));
    QCOMPARE(persons->deactivations, 2);
    w.click(1, 0); // the data dialogs read the open application when a page is shown
    // The probe records page 0 once for each of the three clicks on panel 1.
    QCOMPARE(persons->shown, (QList<int>{0, 0, 0}));
    QCOMPARE(persons->deactivations, 2); // once per switch, not again when the applicant came up
}

void MainFormTest::helpChoiceKeptPerUserAcrossRestart() {
    TestHome home;
    QVERIFY(home.ok());
    const QString anna = TMainObject::NewRowIdent();
    const QString bernd = TMainObject::NewRowIdent();
    {
        MainObject->UserIdent = anna;
        TToolTipWindowDlg help;
        // Automatic help is routed to this window only for the scope and is cleared before the
        // window is destroyed.
        store::help().showHelpAuto = [&help](int number) { help.ShowHelpAuto(number); };
        help.ShowHelpAuto(2003);
        QVERIFY(help.isVisible());
        QTest::mouseClick(help.CheckBox1, Qt::LeftButton, {}, QPoint(6, help.CheckBox1->height() / 2));
        QVERIFY(help.CheckBox1->isChecked());
        store::help().showHelpAuto = nullptr;
    }
    // A restart: a new service object and a new window on the same program folder.
    delete MainObject;
    MainObject = new TMainObject;
    QVERIFY(MainObject->ConnectDatabase());
    MainObject->UserIdent = anna;
    TToolTipWindowDlg again;
    // Anna's choice was saved, so her box comes back checked and the window stays hidden.
    again.ShowHelpAuto(2004);
    QVERIFY(again.CheckBox1->isChecked());
    QVERIFY(!again.isVisible());
    MainObject->UserIdent = bernd; // another user keeps his own choice
    again.ShowHelpAuto(2004);
    // Bernd has no saved choice, so his box starts unchecked and automatic help opens the window.
    QVERIFY(!again.CheckBox1->isChecked());
    QVERIFY(again.isVisible());

    // A choice that cannot be kept is said, and the box shows what will hold at the next start.
    ScriptedMessages messages;
    const QString settings = home.file(QStringLiteral("SETTING.INI"));
    {
        OtherUser user(home.path());
        // The settings file is made read-only for the owner so that saving the choice fails; write
        // permission is restored right after the click.
        QVERIFY(QFile::setPermissions(settings, QFileDevice::ReadOwner));
        QTest::mouseClick(again.CheckBox1, Qt::LeftButton, {}, QPoint(6, again.CheckBox1->height() / 2));
        QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The failed save leaves the box unchecked and shows one message that names SETTING.INI.
    QVERIFY(!again.CheckBox1->isChecked());
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().first().contains(QStringLiteral("SETTING.INI")), qPrintable(messages.texts().first()));
}

void MainFormTest::personsListFollowsTheSwitch() {
#ifdef WITH_PERSONS
    Window w;
    ScriptedMessages messages;
    MainObject->UserIdent = TMainObject::NewRowIdent();
    for (const char* name : {"Alt", "Beck"}) {
        // The id returned for each application is used as a PRS_IDENT, and the name is stored with
        // a trailing space.
        const QString id = createTestApplication(QStringLiteral("Haushalt %1").arg(QLatin1String(name)));
        store::execute(QStringLiteral("UPDATE PERSON SET PRS_NAME=? WHERE PRS_IDENT=?"),
                       {QLatin1String(name) + QLatin1Char(' '), id});
    }
    w.form.Steps.executeMode = [&w](int mode) {
        TOpenAntragDlg dialog(&w.form);
        dialog.setMode(mode);
        // The chooser presses SpeedButton2 with whatever item it has selected, and the test
        // expects that to be the first one.
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton); });
        return dialog.exec() == QDialog::Accepted;
    };
    w.form.MainBar->setVisible(true);
    // Reads column 1 of each top-level row of panel 1's dialog; if the registry returns no persons
    // dialog, the list is empty.
    auto listed = [] {
        QStringList names;
        auto* persons = qobject_cast<TPersonMainFormDlg*>(store::DialogRegistry::instance().dialog(1, false));
        for (int i = 0; persons && i < persons->PersonMainTRee->topLevelItemCount(); ++i)
            names << persons->PersonMainTRee->topLevelItem(i)->text(1);
        return names;
    };
    w.click(1, 0);
    // Only "Beck" is listed, without its trailing space, so the list covers just the application
    // that is open.
    QCOMPARE(listed(), QStringList{"Beck"});
    w.form.Image4->setVisible(true);
    w.form.Image4->setEnabled(true);
    QTest::mouseClick(w.form.Image4, Qt::LeftButton); // the first of the list: "Haushalt Alt"
    QCOMPARE(MainObject->AntragSign, QStringLiteral("Haushalt Alt"));
    w.click(1, 0);
    // After the switch to "Haushalt Alt", reopening the panel lists only that application's
    // person.
    QCOMPARE(listed(), QStringList{"Alt"});
#else
    // Builds without PersonMainForm.h have no persons dialog, so the test is skipped.
    QSKIP("the persons dialog is not part of this build");
#endif
}

QTEST_MAIN(MainFormTest)
#include "tst_mainform.moc"
