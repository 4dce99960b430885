// Page 0 of the claims dialog, driven through its widgets: the separation questions and their rows,
// the child assignment, the other parents and the keyed grids.
#include "AnspruchTest.h"

#include "AnspruchMain.h"
#include "DataDialog.h"

#include <QCheckBox>
#include <QToolButton>

using namespace claims_test;

namespace {

// The identifier the child grid shows for its unborn row, and the person index that Z92UH rows for
// an unborn child carry; it stays the same for every application, so only the application index
// tells those rows apart.
const QString kUnborn = QStringLiteral("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}");

// Birth date for a person who turned the given age today, shifted by dayOffset days: a positive
// offset moves the birth date later, so that birthday is still to come (yearsAgo(15, 1) turns 15
// tomorrow), and a negative one puts it in the past (yearsAgo(15, -1) turned 15 yesterday).
QDate yearsAgo(int years, int dayOffset) { return QDate::currentDate().addYears(-years).addDays(dayOffset); }

} // namespace

// Drives page 0 of the claims dialog through its widgets and checks what each step leaves in the
// store. Qt Test calls init before and cleanup after every slot, so each test starts with a fresh
// home, an application with the applicant Anna Müller, and a new dialog that is not yet shown.
class MaintenancePageTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadedSeparationStateShowsAndKeeps_data();
    void loadedSeparationStateShowsAndKeeps();
    void switchingApplicationsKeepsTheNewOnesSeparationRows();
    void unreadableAnswersAreReportedAndCleanNothingUp();
    void divorceThenApplicantGivesARowThatGoesWithTheDivorce();
    void partnerBoxWithoutPartnerUnticksItself();
    void missingMaintenanceRowIsCreatedBeforeTheFirstWrite();
    void separatedRowIsSavedWithSwappedNames();
    void childAssignmentFollowsKindAndAge_data();
    void childAssignmentFollowsKindAndAge();
    void changingTheKindUpdatesIt();
    void noDeletesTheChildsRows();
    void unbornChildRowsBelongToTheirApplication();
    void rowsOfPersonsNoLongerChildrenStayUntouched();
    void otherParentsAddedEditedAndDeleted();
    void gridsKeepTheirChoicesWhenSavedUnchanged();
    void youngAdultAnswersAreStoredAsTheirColumnsSay();
    void leavingThePageSavesAnOpenCellOfEveryGrid();

private:
    // Shows the dialog and loads page 0; tests that later call ShowPage(0) again use that call to
    // reload the page from the store.
    void showPage();
    // Looks up a check box of the dialog by its object name.
    QCheckBox* box(const QString& name) { return find<QCheckBox>(m_dialog, name); }
    // Looks up a keyed grid of the dialog by its object name; tests fetch a grid again after edits
    // because the grids can be rebuilt while the page reads them anew.
    KeyedGrid* grid(const QString& name) { return find<KeyedGrid>(m_dialog, name); }
    // Identifier of the current application; the applicant's person rows use the same value, as
    // the Z91 and UHMAIN checks show.
    QString m_app;
    TestHome* m_home = nullptr;
    // Collects the message texts the dialog would show, so a test can compare them and clear them
    // between steps.
    ScriptedMessages* m_messages = nullptr;
    TAnspruchMainDlg* m_dialog = nullptr;
};

// The person with kind 0 is the applicant; other tests add children (kind 2), a sibling (kind 3)
// or a partner (kind 1) themselves.
void MaintenancePageTest::init()
{
    m_home = new TestHome;
    QVERIFY(m_home->ok());
    m_messages = new ScriptedMessages;
    m_app = createTestApplication(QStringLiteral("Antrag"));
    addPerson(0, QStringLiteral("Müller"), QStringLiteral("Anna"), QDate(1980, 3, 1));
    m_dialog = new TAnspruchMainDlg;
    m_dialog->resize(1000, 700);
}

// Tears down in reverse order, with the dialog going first so it is gone before the home it worked
// on; the dialog registry is cleared so the next test starts with no registered dialogs.
void MaintenancePageTest::cleanup()
{
    delete m_dialog;
    m_dialog = nullptr;
    store::DialogRegistry::instance().clear();
    delete m_messages;
    delete m_home;
}

void MaintenancePageTest::showPage()
{
    m_dialog->show();
    m_dialog->ShowPage(0);
}

// shown is true whenever either separation answer is stored, and only then are the applicant box
// and the separation grid visible.
void MaintenancePageTest::loadedSeparationStateShowsAndKeeps_data()
{
    QTest::addColumn<bool>("splitt");
    QTest::addColumn<bool>("gesch");
    QTest::addColumn<bool>("shown");
    QTest::newRow("living apart") << true << false << true;
    QTest::newRow("divorced") << false << true << true;
    QTest::newRow("both") << true << true << true;
    QTest::newRow("neither: the stale row stays, hidden") << false << false << false;
}

// Every case stores a Z91 row for the applicant and UHM_MAIN_AST=1. In the last case neither
// answer is set, so the box reads unchecked and the grid is empty and hidden, while the store
// still holds the row and the stored flag.
void MaintenancePageTest::loadedSeparationStateShowsAndKeeps()
{
    QFETCH(bool, splitt);
    QFETCH(bool, gesch);
    QFETCH(bool, shown);
    QVERIFY(store::execute("INSERT INTO Z91 (Z91_LFDNR, Z91_INDEX_MAINHEADER, Z91_INDEX_PERSON) VALUES (?,?,?)",
                           {TMainObject::NewRowIdent(), m_app, m_app}));
    QVERIFY(store::execute("UPDATE UHMAIN SET UHM_MAIN_SPLITT=?, UHM_MAIN_GESCH=?, UHM_MAIN_AST=1 "
                           "WHERE UHM_INDEX_MAINHEADER=?",
                           {splitt, gesch, m_app}));
    showPage();
    // isVisibleTo checks visibility relative to the dialog, so the result does not depend on
    // whether the window is mapped on screen.
    QCOMPARE(grid("SplittTree")->isVisibleTo(m_dialog), shown);
    QCOMPARE(box("UHM_MAIN_AST")->isVisibleTo(m_dialog), shown);
    QCOMPARE(box("UHM_MAIN_AST")->isChecked(), shown);
    QCOMPARE(grid("SplittTree")->rowCount(), shown ? 1 : 0);
    // Opening the page writes nothing; the user's answer to the question is what clears a stale row.
    QCOMPARE(count("Z91", "Z91_INDEX_MAINHEADER=?", {m_app}), 1);
    QCOMPARE(value("SELECT UHM_MAIN_AST FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?", {m_app}).toBool(), true);
    // The applicant's row shows the name as "Name, Vorname".
    if (shown)
        QCOMPARE(grid("SplittTree")->text(0, 0), QString("Müller, Anna"));
}

// createTestApplication makes the new application the current one, so the second ShowPage(0) loads
// it. The first application's loaded state must not leak in: its ticked separation box is cleared,
// and the new one's row and stored flag stay as they are.
void MaintenancePageTest::switchingApplicationsKeepsTheNewOnesSeparationRows()
{
    QVERIFY(store::execute("UPDATE UHMAIN SET UHM_MAIN_SPLITT=1 WHERE UHM_INDEX_MAINHEADER=?", {m_app}));
    showPage();
    QVERIFY(box("UHM_MAIN_SPLITT")->isChecked());
    const QString other = createTestApplication(QStringLiteral("Zweiter"));
    QVERIFY(store::execute("INSERT INTO Z91 (Z91_LFDNR, Z91_INDEX_MAINHEADER, Z91_INDEX_PERSON) VALUES (?,?,?)",
                           {TMainObject::NewRowIdent(), other, other}));
    QVERIFY(store::execute("UPDATE UHMAIN SET UHM_MAIN_GESCH=1, UHM_MAIN_AST=1 WHERE UHM_INDEX_MAINHEADER=?", {other}));
    m_dialog->ShowPage(0);
    QCOMPARE(count("Z91", "Z91_INDEX_MAINHEADER=?", {other}), 1);
    QVERIFY(value("SELECT UHM_MAIN_AST FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?", {other}).toBool());
    QVERIFY(box("UHM_MAIN_AST")->isChecked());
    QVERIFY(!box("UHM_MAIN_SPLITT")->isChecked());
    QVERIFY(box("UHM_MAIN_GESCH")->isChecked());
    QCOMPARE(grid("SplittTree")->rowCount(), 1);
}

// Renaming UHMAIN makes reading the maintenance answers fail. The page must then report the error,
// show the boxes unanswered and remove no Z91 row on the strength of an answer it could not read.
// The table is renamed back before the test ends.
void MaintenancePageTest::unreadableAnswersAreReportedAndCleanNothingUp()
{
    QVERIFY(store::execute("UPDATE UHMAIN SET UHM_MAIN_SPLITT=1 WHERE UHM_INDEX_MAINHEADER=?", {m_app}));
    QVERIFY(store::execute("INSERT INTO Z91 (Z91_LFDNR, Z91_INDEX_MAINHEADER, Z91_INDEX_PERSON) VALUES (?,?,?)",
                           {TMainObject::NewRowIdent(), m_app, m_app}));
    showPage();
    QVERIFY(box("UHM_MAIN_SPLITT")->isChecked());
    QVERIFY(store::execute("ALTER TABLE UHMAIN RENAME TO UHMAIN_AWAY"));
    m_messages->clear();
    m_dialog->ShowPage(0);
    QCOMPARE(m_messages->texts(), QStringList({"Fehler bei lesen aus uhmain"}));
    QVERIFY(!box("UHM_MAIN_SPLITT")->isChecked());
    QCOMPARE(count("Z91", "Z91_INDEX_MAINHEADER=?", {m_app}), 1);
    QVERIFY(store::execute("ALTER TABLE UHMAIN_AWAY RENAME TO UHMAIN"));
}

// Traces the answer chain. Ticking divorced stores 1 and reveals the applicant box; ticking that
// box adds one Z91 row for the applicant and stores both UHM_MAIN_AST and UHM_COUNSEL_YES as 1.
// Unticking divorced again hides the grid, deletes the row and clears the stored and shown
// applicant answer.
void MaintenancePageTest::divorceThenApplicantGivesARowThatGoesWithTheDivorce()
{
    showPage();
    QVERIFY(!grid("SplittTree")->isVisibleTo(m_dialog));
    clickBox(box("UHM_MAIN_GESCH"));
    QCOMPARE(value("SELECT UHM_MAIN_GESCH FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?", {m_app}).toInt(), 1);
    QVERIFY(box("UHM_MAIN_AST")->isVisibleTo(m_dialog));
    clickBox(box("UHM_MAIN_AST"));
    QCOMPARE(count("Z91", "Z91_INDEX_MAINHEADER=? AND Z91_INDEX_PERSON=?", {m_app, m_app}), 1);
    QCOMPARE(value("SELECT UHM_MAIN_AST FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?", {m_app}).toInt(), 1);
    QCOMPARE(value("SELECT UHM_COUNSEL_YES FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?", {m_app}).toInt(), 1);
    KeyedGrid* splitt = grid("SplittTree");
    QCOMPARE(splitt->rowCount(), 1);
    QCOMPARE(splitt->text(0, 1), QString()); // the kind of separation is not answered yet
    // A second tick after unticking gives one row again, not two.
    clickBox(box("UHM_MAIN_AST"));
    QCOMPARE(count("Z91", "Z91_INDEX_MAINHEADER=?", {m_app}), 0);
    clickBox(box("UHM_MAIN_AST"));
    QCOMPARE(count("Z91", "Z91_INDEX_MAINHEADER=?", {m_app}), 1);

    clickBox(box("UHM_MAIN_GESCH"));
    QVERIFY(!splitt->isVisibleTo(m_dialog));
    QCOMPARE(count("Z91", "Z91_INDEX_MAINHEADER=?", {m_app}), 0);
    QCOMPARE(value("SELECT UHM_MAIN_AST FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?", {m_app}).toInt(), 0);
    QVERIFY(!box("UHM_MAIN_AST")->isChecked());
}

// total_changes() is SQLite's count of rows changed on the connection. An unchanged count proves
// that ticking the partner box with no partner wrote nothing and that the box unticked itself.
// Once a kind-1 person exists, the tick holds and adds a Z91 row named for him; the apostrophe
// checks that quoting survives the round trip.
void MaintenancePageTest::partnerBoxWithoutPartnerUnticksItself()
{
    QVERIFY(store::execute("UPDATE UHMAIN SET UHM_MAIN_SPLITT=1 WHERE UHM_INDEX_MAINHEADER=?", {m_app}));
    showPage();
    const int before = value("SELECT total_changes()", {}).toInt();
    clickBox(box("UHM_MAIN_PRT"));
    QVERIFY(!box("UHM_MAIN_PRT")->isChecked());
    QCOMPARE(value("SELECT total_changes()", {}).toInt(), before);

    const QString partner = addPerson(1, "O'Neill", "Sean");
    clickBox(box("UHM_MAIN_PRT"));
    QVERIFY(box("UHM_MAIN_PRT")->isChecked());
    QCOMPARE(count("Z91", "Z91_INDEX_MAINHEADER=? AND Z91_INDEX_PERSON=?", {m_app, partner}), 1);
    QCOMPARE(grid("SplittTree")->text(0, 0), QString("O'Neill, Sean"));
}

// Without a UHMAIN row the page loads unanswered and does not create one. The first click creates
// the row, with UHM_IDENT equal to the application, and writes the answer.
void MaintenancePageTest::missingMaintenanceRowIsCreatedBeforeTheFirstWrite()
{
    QVERIFY(store::execute("DELETE FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?", {m_app}));
    showPage();
    QCOMPARE(count("UHMAIN", "UHM_INDEX_MAINHEADER=?", {m_app}), 0); // loading writes nothing
    clickBox(box("UHM_MAIN_NO"));
    QCOMPARE(value("SELECT UHM_MAIN_NO FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=? AND UHM_IDENT=?", {m_app, m_app}).toInt(),
             1);
}

// The grid's columns 2 and 3 are saved the other way round: "D'Angelo" lands in Z91_FIRSTNAME and
// "Marco" in Z91_LASTNAME, each with a trailing space. Each choice sets exactly one of its pair of
// flags: "Geschieden" sets GESCH and not SPLITT, "sonstiges" sets WOOTHER and not WORKER, "Ja"
// sets BRING_YES and not BRING_NO. The amount goes to BRING_BRUTTO.
void MaintenancePageTest::separatedRowIsSavedWithSwappedNames()
{
    QVERIFY(store::execute("UPDATE UHMAIN SET UHM_MAIN_GESCH=1, UHM_MAIN_AST=1 WHERE UHM_INDEX_MAINHEADER=?", {m_app}));
    QVERIFY(store::execute("INSERT INTO Z91 (Z91_LFDNR, Z91_INDEX_MAINHEADER, Z91_INDEX_PERSON) VALUES (?,?,?)",
                           {TMainObject::NewRowIdent(), m_app, m_app}));
    showPage();
    KeyedGrid* splitt = grid("SplittTree");
    QVERIFY(chooseCell(splitt, 0, 1, "Geschieden"));
    QVERIFY(typeCell(splitt, 0, 2, "D'Angelo"));
    QVERIFY(typeCell(splitt, 0, 3, "Marco"));
    QVERIFY(chooseCell(splitt, 0, 8, "sonstiges"));
    QVERIFY(chooseCell(splitt, 0, 13, "Ja"));
    QVERIFY(amountCell(splitt, 0, 14, 250.5));
    store::Rows row = store::select("SELECT * FROM Z91 WHERE Z91_INDEX_MAINHEADER=?", {m_app});
    QVERIFY(row.next());
    QCOMPARE(row.value("Z91_FIRSTNAME").toString(), QString("D'Angelo "));
    QCOMPARE(row.value("Z91_LASTNAME").toString(), QString("Marco "));
    QCOMPARE(row.flag("Z91_MAIN_GESCH_YES"), true);
    QCOMPARE(row.flag("Z91_MAIN_SPLITT_YES"), false);
    QCOMPARE(row.flag("Z91_ISUH_WOOTHER_YES"), true);
    QCOMPARE(row.flag("Z91_ISUH_WORKER_YES"), false);
    QCOMPARE(row.flag("Z91_ISUH_BRING_YES"), true);
    QCOMPARE(row.flag("Z91_ISUH_BRING_NO"), false);
    QCOMPARE(row.flag("Z91_ISUH_URTEIL_NO"), false); // never answered, still unanswered
    QCOMPARE(row.amount("Z91_ISUH_BRING_BRUTTO"), 250.5);
    QCOMPARE(row.text("Z91_INDEX_PERSON"), m_app);

    // Reloading reads the swapped columns back into their grid columns and shows the text without
    // the trailing space.
    m_dialog->ShowPage(0);
    QCOMPARE(splitt->text(0, 1), QString("Geschieden"));
    QCOMPARE(splitt->text(0, 2), QString("D'Angelo"));
    QCOMPARE(splitt->text(0, 8), QString("sonstiges"));
    QCOMPARE(splitt->cell(0, 14).toDouble(), 250.5);
}

// type is the stored Z92U_TYPE: 0 for the "unehellich" choice, 1 for "ehelich". young holds from
// the 15th birthday itself up to the day before the 26th birthday. So turning 15 today counts and
// tomorrow does not, while turning 26 today or yesterday no longer counts. A missing birth date is
// never young.
void MaintenancePageTest::childAssignmentFollowsKindAndAge_data()
{
    QTest::addColumn<QDate>("birthday");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("young");
    QTest::newRow("10 years") << yearsAgo(10, 0) << "ehelich" << 1 << false;
    QTest::newRow("15th birthday tomorrow") << yearsAgo(15, 1) << "unehellich" << 0 << false;
    QTest::newRow("15th birthday today") << yearsAgo(15, 0) << "unehellich" << 0 << true;
    QTest::newRow("15th birthday yesterday") << yearsAgo(15, -1) << "ehelich" << 1 << true;
    QTest::newRow("20 years") << yearsAgo(20, -40) << "ehelich" << 1 << true;
    QTest::newRow("26th birthday tomorrow") << yearsAgo(26, 1) << "ehelich" << 1 << true;
    QTest::newRow("26th birthday today") << yearsAgo(26, 0) << "ehelich" << 1 << false;
    QTest::newRow("26th birthday yesterday") << yearsAgo(26, -1) << "unehellich" << 0 << false;
    QTest::newRow("no birth date") << QDate() << "ehelich" << 1 << false;
}

// The child grid lists the child first and the unborn row second. The sum grid stays hidden until
// a child is assigned. Choosing a kind writes Z92UH, adds a Z94LESS25 row only for a young child,
// and fills the sum grid, the child maintenance grid and, for a young child, Tree25.
void MaintenancePageTest::childAssignmentFollowsKindAndAge()
{
    QFETCH(QDate, birthday);
    QFETCH(QString, entry);
    QFETCH(int, type);
    QFETCH(bool, young);
    const QString child = addPerson(2, "Müller", "Tim", birthday);
    showPage();
    KeyedGrid* children = grid("PregChildTree");
    QCOMPARE(children->rowCount(), 2);
    QCOMPARE(children->text(1, 0), QString("noch ungeboren"));
    QCOMPARE(children->text(1, 2), kUnborn);
    QVERIFY(grid("PregSumTree")->isHidden());
    QVERIFY(chooseCell(children, 0, 1, entry));
    QCOMPARE(value("SELECT Z92U_TYPE FROM Z92UH WHERE Z92U_INDEX_MAINHEADER=? AND Z92U_INDEX_PERSON=?", {m_app, child}),
             QVariant(type));
    QCOMPARE(count("Z94LESS25", "Z94_INDEX_MAINHEADER=? AND Z94_INDEX_PERSON=?", {m_app, child}), young ? 1 : 0);
    QCOMPARE(children->text(0, 1), type == 0 ? QString("unehelich") : QString("ehelich"));
    QCOMPARE(grid("PregSumTree")->rowCount(), 1);
    QCOMPARE(grid("PregSumTree")->text(0, 0), QString("Müller, Tim"));
    QVERIFY(!grid("PregSumTree")->isHidden());
    QCOMPARE(grid("UHChildTree")->rowCount(), 1);
    QCOMPARE(grid("Tree25")->rowCount(), young ? 1 : 0);
    QCOMPARE(!grid("Tree25")->isHidden(), young);
}

// Changing the kind rewrites the type of the one existing Z92UH row rather than adding a second
// row.
void MaintenancePageTest::changingTheKindUpdatesIt()
{
    const QString child = addPerson(2, "Müller", "Tim", yearsAgo(8, 0));
    showPage();
    KeyedGrid* children = grid("PregChildTree");
    QVERIFY(chooseCell(children, 0, 1, "ehelich"));
    QVERIFY(chooseCell(children, 0, 1, "unehellich"));
    QCOMPARE(count("Z92UH", "Z92U_INDEX_MAINHEADER=? AND Z92U_INDEX_PERSON=?", {m_app, child}), 1);
    QCOMPARE(value("SELECT Z92U_TYPE FROM Z92UH WHERE Z92U_INDEX_PERSON=?", {child}).toInt(), 0);
    QCOMPARE(children->text(0, 1), QString("unehelich"));
    QVERIFY(chooseCell(children, 0, 1, "ehelich"));
    QCOMPARE(value("SELECT Z92U_TYPE FROM Z92UH WHERE Z92U_INDEX_PERSON=?", {child}).toInt(), 1);
}

// Both children are 17 or 18, so each gets a Z94LESS25 row. Answering "Nein" for one removes only
// that child's Z92UH and Z94LESS25 rows. rowOf finds a row by the identifier in column 2, so grid
// order does not matter.
void MaintenancePageTest::noDeletesTheChildsRows()
{
    const QString child = addPerson(2, "Müller", "Lea", yearsAgo(18, -10));
    const QString sibling = addPerson(3, "Müller", "Max", yearsAgo(17, -10));
    showPage();
    KeyedGrid* children = grid("PregChildTree");
    QVERIFY(chooseCell(children, rowOf(children, 2, child), 1, "ehelich"));
    QVERIFY(chooseCell(children, rowOf(children, 2, sibling), 1, "ehelich"));
    QCOMPARE(count("Z94LESS25", "Z94_INDEX_MAINHEADER=?", {m_app}), 2);
    QVERIFY(chooseCell(children, rowOf(children, 2, child), 1, "Nein"));
    QCOMPARE(count("Z92UH", "Z92U_INDEX_PERSON=?", {child}), 0);
    QCOMPARE(count("Z94LESS25", "Z94_INDEX_PERSON=?", {child}), 0);
    QCOMPARE(count("Z92UH", "Z92U_INDEX_PERSON=?", {sibling}), 1);
    QCOMPARE(count("Z94LESS25", "Z94_INDEX_PERSON=?", {sibling}), 1);
    QCOMPARE(grid("Tree25")->rowCount(), 1);
}

// Unborn rows share the same person identifier and are told apart only by the application. The
// second application therefore starts with "Nein" and an empty sum grid. Its amount and its "Nein"
// touch only its own row, and the first application's row and empty amount stay as they were.
void MaintenancePageTest::unbornChildRowsBelongToTheirApplication()
{
    const QString first = m_app;
    showPage();
    QVERIFY(chooseCell(grid("PregChildTree"), 0, 1, "unehellich"));
    QCOMPARE(count("Z92UH", "Z92U_INDEX_MAINHEADER=? AND Z92U_INDEX_PERSON=?", {first, kUnborn}), 1);
    QCOMPARE(grid("PregSumTree")->rowCount(), 1);
    QCOMPARE(grid("PregSumTree")->text(0, 0), QString("noch ungeboren"));
    QCOMPARE(grid("UHChildTree")->rowCount(), 0); // an unborn child has no child maintenance

    const QString second = createTestApplication(QStringLiteral("Zweiter"));
    m_dialog->ShowPage(0);
    QCOMPARE(grid("PregChildTree")->text(0, 1), QString("Nein"));
    QCOMPARE(grid("PregSumTree")->rowCount(), 0);
    QVERIFY(chooseCell(grid("PregChildTree"), 0, 1, "unehellich"));
    QCOMPARE(count("Z92UH", "Z92U_INDEX_MAINHEADER=? AND Z92U_INDEX_PERSON=?", {second, kUnborn}), 1);
    QVERIFY(amountCell(grid("PregSumTree"), 0, 5, 300.0));
    QCOMPARE(value("SELECT Z92U_BRING_BRUTTO FROM Z92UH WHERE Z92U_INDEX_MAINHEADER=?", {second}).toDouble(), 300.0);
    QCOMPARE(value("SELECT IFNULL(Z92U_BRING_BRUTTO, 0) FROM Z92UH WHERE Z92U_INDEX_MAINHEADER=?", {first}).toDouble(),
             0.0);
    QVERIFY(chooseCell(grid("PregChildTree"), 0, 1, "Nein"));
    QCOMPARE(count("Z92UH", "Z92U_INDEX_MAINHEADER=?", {second}), 0);
    QCOMPARE(count("Z92UH", "Z92U_INDEX_MAINHEADER=? AND Z92U_INDEX_PERSON=?", {first, kUnborn}), 1);
}

// One row belongs to an identifier with no person, the other to a partner, who is not a child.
// Neither is listed on the page, and saving on deactivate leaves their stored amount and name
// untouched.
void MaintenancePageTest::rowsOfPersonsNoLongerChildrenStayUntouched()
{
    const QString gone = TMainObject::NewRowIdent();
    const QString grown = addPerson(1, "Müller", "Partner", yearsAgo(30, 0));
    for (const QString& person : {gone, grown})
        QVERIFY(store::execute("INSERT INTO Z92UH (Z92U_IDENT, Z92U_INDEX_MAINHEADER, Z92U_INDEX_PERSON, Z92U_TYPE, "
                               "Z92U_BRING_BRUTTO, Z92U_ANW_NAME) VALUES (?,?,?,0,99,'Alt ')",
                               {TMainObject::NewRowIdent(), m_app, person}));
    showPage();
    QCOMPARE(grid("PregSumTree")->rowCount(), 0);
    QCOMPARE(grid("UHChildTree")->rowCount(), 0);
    m_dialog->deactivate();
    QCOMPARE(count("Z92UH", "Z92U_INDEX_MAINHEADER=? AND Z92U_BRING_BRUTTO=99 AND Z92U_ANW_NAME='Alt '", {m_app}), 2);
}

// Each click on the add button writes a Z92OTH row at once, and column 9 of the parents grid holds
// that row's identifier.
void MaintenancePageTest::otherParentsAddedEditedAndDeleted()
{
    const QString child = addPerson(2, "Müller", "Tim", yearsAgo(6, 0));
    showPage();
    QVERIFY(chooseCell(grid("PregChildTree"), 0, 1, "unehellich"));
    auto* add = find<QToolButton>(m_dialog, "AddParentButton");
    add->click();
    add->click();
    KeyedGrid* others = grid("PregOtherTree");
    QCOMPARE(others->rowCount(), 2);
    QCOMPARE(count("Z92OTH", "Z92O_INDEX_MAINHEADER=?", {m_app}), 2);
    // Names with commas and twins of the same name map by identifier, not by text.
    QVERIFY(typeCell(others, 0, 0, "Meier, jun."));
    // Tab moves on to the next cell while the grids are read anew.
    QVERIFY(editCell<QLineEdit>(grid("PregOtherTree"), 0, 1, [](QLineEdit* e) {
        // Tab commits the editor and moves on; the typed text must still be saved although the
        // grids are rebuilt during the commit.
        e->setText("Jan");
        QTest::keyClick(e, Qt::Key_Tab);
    }));
    // The grid is fetched again for each edit because the previous pointer may belong to a grid
    // that was rebuilt.
    QVERIFY(amountCell(grid("PregOtherTree"), 0, 8, 1500.0));
    QVERIFY(chooseCell(grid("PregOtherTree"), 0, 10, "Mutter"));
    others = grid("PregOtherTree");
    const QString meier = others->text(0, 9);
    const QString second = others->text(1, 9);
    // typeof checks that the amount is stored as an SQLite real, not as text.
    QCOMPARE(value("SELECT typeof(Z92O_BRUTTO) FROM Z92OTH WHERE Z92O_IDENT=?", {meier}).toString(), QString("real"));
    QCOMPARE(value("SELECT Z92O_BRUTTO FROM Z92OTH WHERE Z92O_IDENT=?", {meier}).toDouble(), 1500.0);
    // The text is stored with a trailing space, as the other name columns are.
    QCOMPARE(value("SELECT Z92O_NAME FROM Z92OTH WHERE Z92O_IDENT=?", {meier}).toString(), QString("Meier, jun. "));
    // The "Mutter" choice sets the mother flag and clears the father flag.
    QCOMPARE(value("SELECT Z92O_ISMOTHER FROM Z92OTH WHERE Z92O_IDENT=?", {meier}).toInt(), 1);
    QCOMPARE(value("SELECT Z92O_ISVATHER FROM Z92OTH WHERE Z92O_IDENT=?", {meier}).toInt(), 0);

    KeyedGrid* sums = grid("PregSumTree");
    // Each other parent is offered as "Name, Vorname"; the second parent has no names yet, which
    // gives ", ".
    QCOMPARE(sums->picks(1), QStringList({"Meier, jun., Jan", ", "}));
    QVERIFY(chooseCell(sums, 0, 1, "Meier, jun., Jan"));
    // The chosen parent is stored by its identifier, with a trailing space, so the comma in the
    // name cannot mislead the mapping; the child maintenance grid shows the same parent.
    QCOMPARE(value("SELECT Z92U_INDEX_OTHER FROM Z92UH WHERE Z92U_INDEX_PERSON=?", {child}).toString(), meier + " ");
    QCOMPARE(grid("UHChildTree")->text(0, 1), QString("Meier, jun., Jan"));
    m_dialog->ShowPage(0);
    QCOMPARE(grid("PregSumTree")->text(0, 1), QString("Meier, jun., Jan"));

    // "X" on the first parent deletes it and the reference to it, in one go.
    others = grid("PregOtherTree");
    // The delete button acts on the current row, so row 0 is selected first.
    others->setCurrentCell(0, 0);
    find<QToolButton>(m_dialog, "DeleteParentButton")->click();
    QCOMPARE(count("Z92OTH", "Z92O_IDENT=?", {meier}), 0);
    QCOMPARE(count("Z92OTH", "Z92O_IDENT=?", {second}), 1);
    // Deleting the parent also blanks the child's reference to it, and trimming allows for a blank
    // stored as a space.
    QCOMPARE(value("SELECT Z92U_INDEX_OTHER FROM Z92UH WHERE Z92U_INDEX_PERSON=?", {child}).toString().trimmed(),
             QString());
    QCOMPARE(grid("PregSumTree")->text(0, 1), QString());
    QCOMPARE(grid("PregOtherTree")->rowCount(), 1);
}

// The stored rows are never edited in the grids. Deactivating saves the page, and every flag,
// amount and type must come back exactly as stored, including the Z94 pair of which only one can
// be shown.
void MaintenancePageTest::gridsKeepTheirChoicesWhenSavedUnchanged()
{
    const QString child = addPerson(2, "Müller", "Tim", yearsAgo(19, -3));
    QVERIFY(store::execute("INSERT INTO Z92UH (Z92U_IDENT, Z92U_INDEX_MAINHEADER, Z92U_INDEX_PERSON, Z92U_TYPE, "
                           "Z92U_C_JA_NO, Z92U_C_BRI_YES, Z92U_C_BRI_BRUTTO) VALUES (?,?,?,1,1,1,210)",
                           {TMainObject::NewRowIdent(), m_app, child}));
    QVERIFY(store::execute("INSERT INTO Z94LESS25 (Z94_IDENT, Z94_INDEX_MAINHEADER, Z94_INDEX_PERSON, "
                           "Z94_EA_CLOSED_YES, Z94_EA_CLOSED_DATE, Z94_EA_CLOSED_SIGN, Z94_EA_NOSTART_YES, "
                           "Z94_EA_NOSTART_DESCRIP) VALUES (?,?,?,1,'01.07.2024 ','Geselle ',1,'Krank ')",
                           {TMainObject::NewRowIdent(), m_app, child}));
    showPage();
    // The cells are derived from the stored flags, for example "Ja" in column 4 from the stored
    // Z92U_C_BRI_YES flag.
    QCOMPARE(grid("UHChildTree")->text(0, 10), QString("keiner"));
    QCOMPARE(grid("UHChildTree")->text(0, 4), QString("Ja"));
    QCOMPARE(grid("Tree25")->text(0, 9), QString("noch nicht begonnen"));
    m_dialog->deactivate();
    store::Rows uh = store::select("SELECT * FROM Z92UH WHERE Z92U_INDEX_PERSON=?", {child});
    QVERIFY(uh.next());
    QVERIFY(uh.flag("Z92U_C_JA_NO"));
    QVERIFY(!uh.flag("Z92U_C_JA_LFD"));
    QVERIFY(uh.flag("Z92U_C_BRI_YES"));
    QVERIFY(!uh.flag("Z92U_C_BRI_NO"));
    QCOMPARE(uh.amount("Z92U_C_BRI_BRUTTO"), 210.0);
    QCOMPARE(uh.integer("Z92U_TYPE"), 1);
    store::Rows young = store::select("SELECT * FROM Z94LESS25 WHERE Z94_INDEX_PERSON=?", {child});
    QVERIFY(young.next());
    // The later flag decides what the cell shows; a row nobody edited stays as stored.
    QVERIFY(young.flag("Z94_EA_CLOSED_YES"));
    QVERIFY(young.flag("Z94_EA_NOSTART_YES"));
    QCOMPARE(young.text("Z94_EA_NOSTART_DESCRIP"), QString("Krank"));
}

// Each answer must land in the column its name says. A class typed without "Ja" in the school
// column is stored as a single space, and the start date is stored to WILLSTART_DATE while
// CLOSED_DATE stays blank. The reload shows the class empty.
void MaintenancePageTest::youngAdultAnswersAreStoredAsTheirColumnsSay()
{
    const QString child = addPerson(2, "Müller", "Lea", yearsAgo(17, -3));
    showPage();
    QVERIFY(chooseCell(grid("PregChildTree"), 0, 1, "ehelich"));
    KeyedGrid* young = grid("Tree25");
    QCOMPARE(young->rowCount(), 1);
    QVERIFY(typeCell(young, 0, 2, "11"));       // class, without "Ja": not kept
    QVERIFY(chooseCell(young, 0, 5, "Ja"));
    QVERIFY(typeCell(young, 0, 6, "2027"));
    // This choice sets BA_AFTER and leaves BA_FIRST unset.
    QVERIFY(chooseCell(young, 0, 8, "Ausbildung nach abbruch einer Ausbildung"));
    QVERIFY(chooseCell(young, 0, 9, "wird begonnen ab"));
    QVERIFY(typeCell(young, 0, 10, "01.09.2026"));
    store::Rows row = store::select("SELECT * FROM Z94LESS25 WHERE Z94_INDEX_PERSON=?", {child});
    QVERIFY(row.next());
    QVERIFY(!row.flag("Z94_SCO_YES"));
    QCOMPARE(row.value("Z94_SCO_CLASS").toString(), QString(" "));
    QVERIFY(row.flag("Z94_BA_YES"));
    // The year is stored with a trailing space, while the start date in column 10 is stored
    // without one.
    QCOMPARE(row.value("Z94_BA_UNTIL").toString(), QString("2027 "));
    QVERIFY(row.flag("Z94_BA_AFTER"));
    QVERIFY(!row.flag("Z94_BA_FIRST"));
    QVERIFY(row.flag("Z94_EA_WILLSTART_YES"));
    QCOMPARE(row.value("Z94_EA_WILLSTART_DATE").toString(), QString("01.09.2026"));
    QCOMPARE(row.value("Z94_EA_CLOSED_DATE").toString(), QString(" "));
    QVERIFY(!row.flag("Z94_EA_YES"));
    m_dialog->ShowPage(0);
    QCOMPARE(grid("Tree25")->text(0, 10), QString("01.09.2026"));
    QCOMPARE(grid("Tree25")->text(0, 8), QString("Ausbildung nach abbruch einer Ausbildung"));
    QCOMPARE(grid("Tree25")->text(0, 2), QString());
}

// openEdit leaves an editor open with typed text that has not been committed. Each way of leaving
// the page must commit it: the button to page 1, deactivate, and the other page button. The text
// is stored with a trailing space in the column behind the edited cell.
void MaintenancePageTest::leavingThePageSavesAnOpenCellOfEveryGrid()
{
    const QString child = addPerson(2, "Müller", "Lea", yearsAgo(17, -3));
    showPage();
    QVERIFY(chooseCell(grid("PregChildTree"), 0, 1, "ehelich"));
    // The editor is found through the model index of the cell; QVERIFY inside the lambda returns
    // only from the lambda.
    const auto openEdit = [&](const QString& name, int column, const QString& text) {
        KeyedGrid* g = grid(name);
        g->setCurrentCell(0, column);
        g->editItem(g->item(0, column));
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->model()->index(0, column)));
        QVERIFY(editor);
        editor->setText(text);
    };
    openEdit("PregSumTree", 11, "Anwalt A");
    // SpeedButton1 moves to page 1, which the page check confirms, and leaving page 0 saves the
    // attorney name typed into the sum grid.
    m_dialog->SpeedButton1->click();
    QCOMPARE(m_dialog->currentPage(), 1);
    QCOMPARE(value("SELECT Z92U_ANW_NAME FROM Z92UH WHERE Z92U_INDEX_PERSON=?", {child}).toString(), QString("Anwalt A "));

    m_dialog->ShowPage(0);
    openEdit("UHChildTree", 14, "Anwalt B");
    m_dialog->deactivate();
    QCOMPARE(value("SELECT Z92U_C_ANW_NAME FROM Z92UH WHERE Z92U_INDEX_PERSON=?", {child}).toString(),
             QString("Anwalt B "));
    m_dialog->ShowPage(0);
    // The training answer "Ja" comes first so that the following BA_SIGN text is stored for the
    // child.
    QVERIFY(chooseCell(grid("Tree25"), 0, 5, "Ja"));
    openEdit("Tree25", 7, "Tischler");
    m_dialog->SpeedButton2->click(); // nowhere to go before this dialog here, but the page is left
    QCOMPARE(value("SELECT Z94_BA_SIGN FROM Z94LESS25 WHERE Z94_INDEX_PERSON=?", {child}).toString(),
             QString("Tischler "));
}

QTEST_MAIN(MaintenancePageTest)
#include "tst_anspruch_maintenance.moc"
