// The grid and pair features the data dialogs declare in their tables, and the store's guards against
// writes that fail in silence, on small dialogs and a table of the test's own.
#include "Application.h"
#include "DataDialog.h"
#include "FixedGrid.h"
#include "PageBuilder.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"
#include "WriteGroup.h"
#include "YesNoPair.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Reads MainObject on every call instead of keeping a copy, so storage callbacks given this
// function see whichever application is current when they run.
QString applicationKey() { return MainObject->AntragIdent; }

// Returns the first column of the first result row as an int, which is how the tests read count(*)
// and the sum of flags.
int count(const QString& sql, const store::Values& values = {}) { return store::selectValue(sql, values).toInt(); }

// Indexes of KindsDialog's grid columns, in the order they are declared below. Secret is the
// column the grid hides.
enum Column { Code, Answer, Day, Who, Note, Secret };

// A person's list with one column of every kind that is not plain text or money.
class KindsDialog : public DataDialog {
public:
    // Builds one page that holds a five-row FixedGrid over T_LIST, plus an empty second page. The
    // second page is there so that tests can leave the grid page forward and trigger the page's
    // save.
    explicit KindsDialog(std::function<QString()> person) : DataDialog(3, QStringLiteral("KindsDialog"))
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        // The tests rely on these specs. Code shows three entries and stores 5, 7 or 9 for them,
        // so index 2 is stored as 9. Answer is one cell that writes both T_YES and T_NO. Note
        // keeps five typed characters, and Secret is not shown.
        grid = new FixedGrid(5,
                             {{"Art", "T_CODE", CellKind::Choice, 80, {"klein", "mittel", "groß"}, false, {}, 2,
                               {5, 7, 9}, 1},
                              {"Antwort", "T_YES", CellKind::ChoicePair, 60, {"Ja", "Nein"}, false, {}, 2, {}, 1,
                               "T_NO"},
                              {"Tag", "T_DATE", CellKind::DateText},
                              {"Wer", "T_WHO", CellKind::PersonIdent},
                              {"Notiz", "T_NOTE", CellKind::Text, 100, {}, false, {}, 2, {}, 0, {}, false, false,
                               false, 5},
                              {"Geheim", "T_SECRET", CellKind::Text, 50, {}, false, {}, 2, {}, 0, {}, false, false,
                               true}},
                             page);
        // The person callback is read when the grid loads. The last callback decides which rows
        // are stored: only rows with a non-empty Note. For example, with notes in rows 1 and 3,
        // only those two rows reach T_LIST, and their T_NUMBER is their grid row.
        grid->setStorage({"T_LIST", "T_IDENT", "T_INDEX_MAINHEADER", "T_INDEX_PERSON", "T_NUMBER", applicationKey,
                          std::move(person), {}, [this](int row) { return !grid->text(row, Note).isEmpty(); }});
        // One band titled "Angaben" that starts at column 0 and spans three columns. It is drawn
        // above the column captions.
        grid->setBands({{"Angaben", 0, 3}});
        layout->addWidget(grid);
        // The page loads its grid each time it is shown. firstVisitLoadsOnce checks that the first
        // visit does this exactly once.
        addPage({QStringLiteral("Liste"), 1, page, [this] { grid->load(); }});
        addPage({QStringLiteral("Weiter"), 2, new QWidget, {}});
    }
    FixedGrid* grid;
};

// Three boxes of one question and a plain pair, written into MAINHEADER.
class GroupDialog : public DataDialog {
public:
    // Three boxes form one exclusive group whose index is written to three MAINHEADER flags. A
    // line edit writes ANS_LASTNAME of MAINPERSON. Both writers are keyed by the current
    // application and store as soon as the widget changes.
    GroupDialog() : DataDialog(0, QStringLiteral("GroupDialog"))
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        // Box order matters: box 0, 1 and 2 map to the YES, NO and NOCHANGE flags given to the
        // WriteGroup below.
        for (const char* caption : {"eins", "zwei", "drei"}) {
            boxes << new QCheckBox(QString::fromLatin1(caption), page);
            layout->addWidget(boxes.last());
        }
        group = new ExclusiveGroup(boxes, this);
        // Records every index the group reports, including -1 when no box is left checked, so
        // tests can compare the exact order in which the rule ran.
        group->onChange([this](int index) { changes << index; });
        (new WriteGroup("MAINHEADER", "BDG_IDENT", applicationKey, this))
            ->exclusive(group, {"BDG_ALG1_YES", "BDG_ALG1_NO", "BDG_ALG1_NOCHANGE"});
        name = new QLineEdit(page);
        layout->addWidget(name);
        (new WriteGroup("MAINPERSON", "ANS_IDENT", applicationKey, this))->text(name, "ANS_LASTNAME");
        addPage({QStringLiteral("Gruppe"), 1, page, {}});
    }
    QVector<QCheckBox*> boxes;
    ExclusiveGroup* group;
    QLineEdit* name;
    // Changes made through setSilently add nothing here; only set() and clicks add entries.
    QVector<int> changes;
};

// Inserts a PERSON row for the current application with the fixed first name "Eva" and returns the
// new ident. Grids list this person as "<name>, Eva".
QString addPerson(const QString& name, int type, int number)
{
    const QString id = TMainObject::NewRowIdent();
    store::execute("INSERT INTO PERSON (PRS_IDENT, PRS_INDEX_MAINHEADER, PRS_TYPE, PRS_NUMBER, PRS_NAME, PRS_VNAME) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   {id, applicationKey(), type, number, store::textValue(name), store::textValue("Eva")});
    return id;
}

// Opens a cell's editor the way a user would and types into it. The editor is found through the
// focus widget, so the window must be active and the editor must be a QLineEdit.
void typeInto(FixedGrid* grid, int row, int column, const QString& text)
{
    grid->setFocus();
    grid->setCurrentCell(row, column);
    grid->edit(grid->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, text);
}

} // namespace

class FrameworkFeaturesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cellKindsAreStoredAsTheirColumnsWant();
    void cellKindsReadBackWithDefaults();
    void typedPickReadOnlyBandsAndCustomSave();
    void gridSavesForThePersonItWasLoadedFor();
    void leavingThePageSavesTheOpenCell();
    void leavingThePageLeavesTheListsOfItsDetailDialogs();
    void reloadFromASaveWaitsForIt();
    void exclusivePairLoadsYesThenNo();
    void silentResetRunsNoRule();
    void exclusiveGroupOfThree();
    void missingRowIsReportedAndRestoredOnOpening();
    void loadingRefusesWrites();
    void firstVisitLoadsOnce();
    void tabLeavesTheGridAndFrameComesLast();
    void tabWalksTheWidgetsInCellsAndLeaves_data();
    void tabWalksTheWidgetsInCellsAndLeaves();
    void shortcutsLeadForwardAndBack();
    void inputsAreNamedByTheirCaptions();

private:
    TestHome* m_home = nullptr;
    ScriptedMessages* m_messages = nullptr;
};

// Every test starts from a new home, a new message recorder, a new test application and a fresh
// T_LIST, so rows from one test never reach the next.
void FrameworkFeaturesTest::init()
{
    m_home = new TestHome;
    QVERIFY(m_home->ok());
    // Collects the messages the code shows. Tests count them with shown() and texts() to check
    // that a failure is reported exactly once.
    m_messages = new ScriptedMessages;
    QVERIFY(!createTestApplication().isEmpty());
    // T_YES and T_NO are NOT NULL with a default of 0, so a row stored without an answer reads
    // back with both flags false.
    QVERIFY(store::execute("CREATE TABLE T_LIST (T_IDENT TEXT, T_INDEX_MAINHEADER TEXT, T_INDEX_PERSON TEXT, "
                           "T_NUMBER INTEGER, T_CODE INTEGER, T_YES BOOLEAN NOT NULL DEFAULT 0, "
                           "T_NO BOOLEAN NOT NULL DEFAULT 0, T_DATE TEXT, T_WHO TEXT, T_NOTE TEXT, T_SECRET TEXT)"));
}

void FrameworkFeaturesTest::cleanup()
{
    // Clears the dialogs and the host that firstVisitLoadsOnce registered before the home behind
    // them is deleted.
    store::DialogRegistry::instance().clear();
    delete m_messages;
    delete m_home;
}

void FrameworkFeaturesTest::cellKindsAreStoredAsTheirColumnsWant()
{
    // The apostrophe in the name checks that the surname survives quoting on its way into and out
    // of the store.
    const QString anna = addPerson("O'Neill", 1, 2);
    KindsDialog d([] { return QStringLiteral("P1"); });
    d.ShowPage(0);
    QCOMPARE(d.grid->personName(anna), QString("O'Neill, Eva"));
    QVERIFY(d.grid->isColumnHidden(Secret));
    // The choice cell holds an index into its entries. Index 2 ("groß") is expected to be stored
    // as 9.
    d.grid->setCell(1, Code, 2);
    // Answer index 1 ("Nein") is expected to store T_YES 0 and T_NO 1.
    d.grid->setCell(1, Answer, 1);
    d.grid->setCell(1, Day, QDate(1980, 12, 24));
    d.grid->setCell(1, Who, anna);
    d.grid->setCell(1, Note, "Notiz");
    // Hidden columns are still stored, as the check of T_SECRET below shows.
    d.grid->setCell(1, Secret, "x");
    // Row 3 gets only a note, so all its other columns are left to the defaults a new row takes.
    d.grid->setCell(3, Note, "leer");
    // Rows 0, 2 and 4 have an empty Note and fail the storage predicate, so exactly two rows are
    // expected in T_LIST.
    QVERIFY(d.grid->save());

    // Ordering by T_NUMBER puts grid row 1 before grid row 3.
    store::Rows rows = store::select("SELECT * FROM T_LIST ORDER BY T_NUMBER");
    QVERIFY(rows.next());
    QCOMPARE(rows.integer("T_NUMBER"), 1);
    QCOMPARE(rows.integer("T_CODE"), 9);
    QCOMPARE(rows.flag("T_YES"), false);
    QCOMPARE(rows.flag("T_NO"), true);
    // Dates are stored as day.month.year text with a trailing blank, as the other stored texts
    // are.
    QCOMPARE(rows.value("T_DATE").toString(), QString("24.12.1980 "));
    QCOMPARE(rows.value("T_WHO").toString(), anna);
    QCOMPARE(rows.text("T_SECRET"), QString("x"));
    // The person link comes from the dialog's person callback, not from the row.
    QCOMPARE(rows.value("T_INDEX_PERSON").toString(), QString("P1"));
    QVERIFY(rows.next());
    // A new row takes the default entries: "mittel" and "Nein", no date as a blank.
    QCOMPARE(rows.integer("T_CODE"), 7);
    QCOMPARE(rows.flag("T_NO"), true);
    QCOMPARE(rows.value("T_DATE").toString(), QString(" "));
    // Only two rows were stored.
    QVERIFY(!rows.next());
}

void FrameworkFeaturesTest::cellKindsReadBackWithDefaults()
{
    const QString anna = addPerson("Weiß", 2, 3);
    // Row 'a' has T_NUMBER 0, so it fills grid row 0 with code 5, T_YES set and a padded date.
    QVERIFY(store::execute("INSERT INTO T_LIST (T_IDENT, T_INDEX_MAINHEADER, T_INDEX_PERSON, T_NUMBER, T_CODE, T_YES, "
                           "T_NO, T_DATE, T_WHO, T_NOTE) VALUES ('a', ?, 'P1', 0, 5, 1, 0, '01.02.2003 ', ?, 'n ')",
                           {applicationKey(), anna}));
    // Neither answer, a code the list does not know, a date that is none.
    QVERIFY(store::execute("INSERT INTO T_LIST (T_IDENT, T_INDEX_MAINHEADER, T_INDEX_PERSON, T_NUMBER, T_CODE, T_DATE, "
                           "T_NOTE) VALUES ('b', ?, 'P1', 2, 42, 'morgen', 'm ')",
                           {applicationKey()}));
    KindsDialog d([] { return QStringLiteral("P1"); });
    d.ShowPage(0);
    // 5 is the first stored value, so the cell shows entry 0 ("klein").
    QCOMPARE(d.grid->cell(0, Code).toInt(), 0);
    // T_YES set gives answer index 0 ("Ja").
    QCOMPARE(d.grid->cell(0, Answer).toInt(), 0);
    // The trailing blank is dropped and "01.02.2003" is read as day.month.year, which is 1
    // February 2003.
    QCOMPARE(d.grid->cell(0, Day).toDate(), QDate(2003, 2, 1));
    QCOMPARE(d.grid->text(0, Who), anna);
    // 42 matches none of 5, 7 and 9, so the cell falls back to index 1, the same default a new row
    // gets.
    QCOMPARE(d.grid->cell(2, Code).toInt(), 1);
    // With neither flag set, the answer shows index 1 ("Nein") rather than being empty.
    QCOMPARE(d.grid->cell(2, Answer).toInt(), 1);
    // "morgen" is no date, so the cell holds an invalid QDate instead of failing the load.
    QVERIFY(!d.grid->cell(2, Day).toDate().isValid());

    // The editor of a choice offers its entries and no empty one; the text field keeps its length.
    d.show();
    // The editor is looked up through the focus widget, which needs the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.grid->setFocus();
    d.grid->setCurrentCell(0, Code);
    d.grid->edit(d.grid->currentIndex());
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(combo);
    // The editor offers exactly the three entries; there is no empty one.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QString("klein"));
    d.grid->finishEditing();
    typeInto(d.grid, 4, Note, "abcdefgh");
    d.grid->finishEditing();
    // Eight typed characters leave five, the length limit the Note column declares.
    QCOMPARE(d.grid->text(4, Note), QString("abcde"));
}

void FrameworkFeaturesTest::typedPickReadOnlyBandsAndCustomSave()
{
    addPerson("Öz", 2, 3);
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    // The first column is a person pick that also accepts typed text and keeps eight characters.
    // The second column takes no typing.
    FixedGrid grid(3,
                   {{"Wer", "T_WHO", CellKind::Pick, 120, {}, true, {}, 2, {}, 0, {}, true, false, false, 8},
                    {"Fest", "T_NOTE", CellKind::Text, 80, {}, false, {}, 2, {}, 0, {}, false, true}},
                   &page);
    layout->addWidget(&grid);
    // A list stored as one row of its own: the names joined.
    bool refuse = false;
    // customLoad does nothing, so load leaves the cells as they are. customSave replaces T_LIST
    // with one row that holds all names joined.
    GridStorage storage;
    storage.application = applicationKey;
    storage.customLoad = [](FixedGrid&) {};
    // The delete runs before refuse is checked, so a refused save has already deleted rows when it
    // returns false. The test below expects the grid to roll that delete back.
    storage.customSave = [&refuse](FixedGrid& g) {
        QStringList names;
        for (int r = 0; r < g.rowCount(); ++r)
            names << g.text(r, 0);
        return store::execute("DELETE FROM T_LIST", {}, store::OnError::Ignore) && !refuse &&
               store::execute("INSERT INTO T_LIST (T_IDENT, T_NOTE) VALUES ('one', ?)", {names.join('|')},
                              store::OnError::Ignore);
    };
    grid.setStorage(storage);
    // The header height is taken before any bands are set, so the check below can tell what the
    // band row adds.
    const int plainHeader = grid.horizontalHeader()->sizeHint().height();
    grid.setBands({{"Angaben", 0, 2}});
    QVERIFY(grid.horizontalHeader()->sizeHint().height() > plainHeader); // the band row above the captions
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    grid.load();
    // The person list of a pick shows the application's persons as "surname, first name".
    QVERIFY(grid.personNames().contains("Öz, Eva"));

    // The person pick takes a typed name too, as long as the column allows.
    grid.setFocus();
    grid.setCurrentCell(0, 0);
    grid.edit(grid.currentIndex());
    auto* pick = qobject_cast<QComboBox*>(QApplication::focusWidget());
    // A pick that accepts typing uses an editable combo box, so it has a line edit to type into.
    QVERIFY(pick && pick->lineEdit());
    QTest::keyClicks(pick->lineEdit(), "Meier, Tom junior");
    grid.finishEditing();
    // "Meier, Tom junior" is cut to its first eight characters, which gives "Meier, T".
    QCOMPARE(grid.text(0, 0), QString("Meier, T"));
    // The read-only column takes no typing.
    grid.setCell(1, 1, "fest");
    grid.setFocus();
    grid.setCurrentCell(1, 1);
    // The keys go to the grid itself, so they could only open an editor, and the read-only column
    // is expected to open none.
    QTest::keyClicks(&grid, "xyz");
    grid.finishEditing();
    QCOMPARE(grid.text(1, 1), QString("fest"));

    QVERIFY(grid.save());
    // Rows 1 and 2 of column 0 are empty, which is where the two trailing separators come from.
    QCOMPARE(store::readText(store::selectValue("SELECT T_NOTE FROM T_LIST")), QString("Meier, T||"));
    // A custom save that fails rolls back its delete, and the user hears of it once.
    refuse = true;
    // A real change makes sure the next save has something to write.
    grid.setCell(2, 0, "Öz, Eva");
    QVERIFY(!grid.save());
    // A second failing save shows no new message: the failure is reported once.
    QVERIFY(!grid.save());
    QCOMPARE(m_messages->texts().size(), 1);
    // Still one row with the old text, so the failed save's delete was undone.
    QCOMPARE(count("SELECT count(*) FROM T_LIST"), 1);
    QCOMPARE(store::readText(store::selectValue("SELECT T_NOTE FROM T_LIST")), QString("Meier, T||"));
    // The grid keeps the value it could not store.
    QCOMPARE(grid.text(2, 0), QString("Öz, Eva"));
}

void FrameworkFeaturesTest::gridSavesForThePersonItWasLoadedFor()
{
    QString person = QStringLiteral("P1");
    // The callback reads person by reference, so changing person below changes what a later load
    // asks for.
    KindsDialog d([&person] { return person; });
    d.ShowPage(0);
    d.grid->setCell(0, Note, "für P1");
    person = QStringLiteral("P2"); // the selection moved on before the grid was left
    // Save uses the person the grid was loaded for, not the callback's current value.
    QVERIFY(d.grid->save());
    QCOMPARE(count("SELECT count(*) FROM T_LIST WHERE T_INDEX_PERSON='P1'"), 1);
    QCOMPARE(count("SELECT count(*) FROM T_LIST WHERE T_INDEX_PERSON='P2'"), 0);
    QCOMPARE(d.grid->loadedPerson(), QString("P1"));
    d.grid->load();
    // Only a new load reads the callback again.
    QCOMPARE(d.grid->loadedPerson(), QString("P2"));
    // P2 has no rows, so the note is empty.
    QCOMPARE(d.grid->text(0, Note), QString());
}

void FrameworkFeaturesTest::leavingThePageSavesTheOpenCell()
{
    KindsDialog d([] { return QStringLiteral("P1"); });
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.ShowPage(0);
    // The typed text is still in the open editor and has not been committed.
    typeInto(d.grid, 2, Note, "offen");
    // The forward button takes no focus: the grid never sees the user leave it.
    QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    QCOMPARE(d.currentPage(), 1);
    // The open cell is stored as grid row 2, with the trailing blank the store adds.
    QCOMPARE(count("SELECT count(*) FROM T_LIST WHERE T_NOTE='offen ' AND T_NUMBER=2"), 1);
}

void FrameworkFeaturesTest::leavingThePageLeavesTheListsOfItsDetailDialogs()
{
    KindsDialog d([] { return QStringLiteral("P1"); });
    // A detail dialog kept by the page, with a list it has shown and not stored (closed by Escape).
    auto* details = new QDialog(d.pageWidget(0));
    auto* list = new FixedGrid(2, {{"Notiz", "T_NOTE"}}, details);
    GridStorage storage;
    storage.table = "T_LIST";
    storage.identColumn = "T_IDENT";
    storage.applicationColumn = "T_INDEX_MAINHEADER";
    storage.personColumn = "T_INDEX_PERSON";
    storage.application = applicationKey;
    // The detail list works on P2, so any row it writes can be told apart from the dialog's own P1
    // rows.
    storage.person = [] { return QStringLiteral("P2"); };
    list->setStorage(storage);
    list->load();
    // A change on the list that nobody saved.
    list->setCell(0, 0, QString("verworfen"));
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.ShowPage(0);
    QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    QCOMPARE(d.currentPage(), 1);
    d.ShowPage(0);
    // After leaving the page, coming back and deactivating, no row for P2 may exist: the detail
    // list's unsaved change is not stored.
    d.deactivate();
    QCOMPARE(count("SELECT count(*) FROM T_LIST WHERE T_INDEX_PERSON='P2'"), 0);
}

void FrameworkFeaturesTest::reloadFromASaveWaitsForIt()
{
    KindsDialog d([] { return QStringLiteral("P1"); });
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.ShowPage(0);
    int loads = 0;
    // A rule that reloads the list after every save, as dialogs with sums beside a grid do.
    connect(d.grid, &FixedGrid::saved, d.grid, [&] {
        d.grid->load();
        ++loads;
    });
    typeInto(d.grid, 0, Note, "eins");
    QVERIFY(d.grid->save());
    // Right after save the reload has not replaced the cell yet.
    QCOMPARE(d.grid->text(0, Note), QString("eins"));
    // QTRY_COMPARE runs the event loop until the reload has happened. The reload runs later, not
    // inside save.
    QTRY_COMPARE(loads, 1);
    QCOMPARE(d.grid->text(0, Note), QString("eins"));
    // The reload found the single stored row and did not store it again.
    QCOMPARE(count("SELECT count(*) FROM T_LIST"), 1);
}

void FrameworkFeaturesTest::exclusivePairLoadsYesThenNo()
{
    QCheckBox yes("Ja"), no("Nein");
    // Exclusive mode lets at most one of the two boxes stay checked.
    YesNoPair pair(&yes, &no, YesNoPair::Exclusive);
    QVector<bool> steps;
    pair.onChange([&](bool y) { steps << y; });
    // When both are asked for, yes is applied first and then no, which clears it. The rule
    // therefore runs with true and then false, and only "Nein" is left checked.
    pair.set(true, true);
    QCOMPARE(steps, (QVector<bool>{true, false}));
    QVERIFY(!yes.isChecked());
    QVERIFY(no.isChecked());
    steps.clear();
    pair.set(false, true); // unchanged: the rule still brings the dependents in step
    // Setting a state that is already in place still runs the rule once.
    QCOMPARE(steps, QVector<bool>{false});
    pair.set(false, false);
    // Both boxes can be unchecked, which means no answer.
    QVERIFY(!yes.isChecked() && !no.isChecked());
}

void FrameworkFeaturesTest::silentResetRunsNoRule()
{
    QCheckBox yes("Ja"), no("Nein");
    YesNoPair pair(&yes, &no, YesNoPair::Exclusive);
    int runs = 0;
    pair.onChange([&](bool) { ++runs; });
    // setSilently changes the boxes without running the rule; only set() runs it.
    pair.setSilently(true, false);
    QVERIFY(yes.isChecked() && !no.isChecked());
    pair.setSilently(false, false);
    QVERIFY(!yes.isChecked() && !no.isChecked());
    QCOMPARE(runs, 0);
    pair.set(true, false);
    QCOMPARE(runs, 1);
}

void FrameworkFeaturesTest::exclusiveGroupOfThree()
{
    GroupDialog d;
    d.show();
    d.ShowPage(0);
    clickBox(d.boxes[1]);
    QCOMPARE(d.group->checked(), 1);
    // The middle box was clicked, so the middle column, BDG_ALG1_NO, is the only flag set.
    store::Rows h = store::select("SELECT * FROM MAINHEADER WHERE BDG_IDENT=?", {applicationKey()});
    QVERIFY(h.next());
    QCOMPARE(h.flag("BDG_ALG1_YES"), false);
    QCOMPARE(h.flag("BDG_ALG1_NO"), true);
    QCOMPARE(h.flag("BDG_ALG1_NOCHANGE"), false);
    clickBox(d.boxes[2]);
    // Checking box 2 cleared box 1.
    QVERIFY(!d.boxes[1]->isChecked());
    clickBox(d.boxes[2]); // unchecked again: unanswered, and stored so
    QCOMPARE(d.group->checked(), -1);
    // One rule run per click: 1, then 2, then -1 when box 2 was unchecked.
    QCOMPARE(d.changes, (QVector<int>{1, 2, -1}));
    // All three flags are back to 0, so the unanswered state was stored as well.
    QCOMPARE(count("SELECT BDG_ALG1_YES + BDG_ALG1_NO + BDG_ALG1_NOCHANGE FROM MAINHEADER WHERE BDG_IDENT=?",
                   {applicationKey()}),
             0);
    d.changes.clear();
    // setSilently checks the box without adding a change; set() below adds exactly one.
    d.group->setSilently(0);
    QVERIFY(d.boxes[0]->isChecked());
    QVERIFY(d.changes.isEmpty());
    d.group->set(0);
    QCOMPARE(d.changes, QVector<int>{0});
}

void FrameworkFeaturesTest::missingRowIsReportedAndRestoredOnOpening()
{
    GroupDialog d;
    d.show();
    d.ShowPage(0);
    // Deletes the rows the line edit writes to while the dialog stays open.
    QVERIFY(store::execute("DELETE FROM MAINPERSON WHERE ANS_IDENT=?", {applicationKey()}));
    QVERIFY(store::execute("DELETE FROM LIVING WHERE LIV_IDENT=?", {applicationKey()}));
    d.name->setFocus();
    // The write for this keystroke finds no MAINPERSON row and fails. It must show one error that
    // names the table instead of failing in silence.
    QTest::keyClicks(d.name, "A");
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().kind, store::MessageKind::Error);
    QVERIFY(m_messages->texts().first().contains("MAINPERSON"));

    // Opening the application again completes it; the next keystroke is stored.
    QVERIFY(store::openApplication(applicationKey()));
    QCOMPARE(count("SELECT count(*) FROM MAINPERSON WHERE ANS_INDEX_MAINHEADER=?", {applicationKey()}), 1);
    QCOMPARE(count("SELECT count(*) FROM LIVING WHERE LIV_INDEX_MAINHEADER=?", {applicationKey()}), 1);
    QTest::keyClicks(d.name, "B");
    QCOMPARE(m_messages->shown().size(), 1);
    // The whole text of the edit is written, so the "A" that failed earlier is stored together
    // with the "B".
    QCOMPARE(store::readText(store::selectValue("SELECT ANS_LASTNAME FROM MAINPERSON WHERE ANS_IDENT=?",
                                                {applicationKey()})),
             QString("AB"));
    // A complete application is left as it is.
    const int before = count("SELECT count(*) FROM PERSON") + count("SELECT count(*) FROM MOREPOWER");
    QVERIFY(store::ensureApplicationRows(applicationKey()));
    QCOMPARE(count("SELECT count(*) FROM PERSON") + count("SELECT count(*) FROM MOREPOWER"), before);
}

void FrameworkFeaturesTest::loadingRefusesWrites()
{
    // Strict loading is off while the scope is open and back on after it. Each refusal is then
    // expected as a warning and a failed execute.
    store::setStrictLoading(false);
    {
        // Writes are refused for as long as this scope object lives.
        store::LoadScope loading;
        // However the statement is spelled.
        for (const char* sql : {"DELETE FROM LIVING WHERE LIV_IDENT=?", "delete\nFROM LIVING WHERE LIV_IDENT=?",
                                "/* alt */ DELETE FROM LIVING WHERE LIV_IDENT=?",
                                "-- alt\n\tUPDATE LIVING SET LIV_RENT_YES=0 WHERE LIV_IDENT=?",
                                "WITH k AS (SELECT ? AS i) DELETE FROM LIVING WHERE LIV_IDENT IN (SELECT i FROM k)"}) {
            // QTest fails the test if this warning is not logged, so each refusal must log it.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Refused while a page loads"));
            QVERIFY2(!store::execute(sql, {applicationKey()}), sql);
        }
        // Reads are still allowed during the load.
        QVERIFY(store::select("SELECT count(*) FROM LIVING").ok());
        // A WITH clause that ends in a SELECT is a read and must run; the guard looks past the
        // WITH to the statement itself.
        QVERIFY(store::execute("WITH k AS (SELECT ? AS i) SELECT i FROM k", {applicationKey()}));
    }
    store::setStrictLoading(true);
    // Nothing refused ran: the row is still there, and once the load is over it can be deleted.
    QCOMPARE(count("SELECT count(*) FROM LIVING WHERE LIV_IDENT=?", {applicationKey()}), 1);
    QVERIFY(store::execute("DELETE FROM LIVING WHERE LIV_IDENT=?", {applicationKey()}));
}

void FrameworkFeaturesTest::firstVisitLoadsOnce()
{
    QVERIFY(store::execute("INSERT INTO T_LIST (T_IDENT, T_INDEX_MAINHEADER, T_INDEX_PERSON, T_NUMBER, T_NOTE) "
                           "VALUES ('x', ?, 'P1', 0, 'geladen ')",
                           {applicationKey()}));
    // The host shows a dialog when the registry creates it, before the bar's ShowPage runs.
    store::DialogRegistry& registry = store::DialogRegistry::instance();
    // The host shows each dialog as soon as the registry creates it. That show is what could
    // trigger a load before ShowPage does.
    registry.setHost([](DataDialog* d) { d->show(); });
    registry.registerFactory(3, [] { return new KindsDialog([] { return QStringLiteral("P1"); }); });
    auto* d = static_cast<KindsDialog*>(registry.dialog(3));
    int loads = 0; // every load writes the stored note into its cell
    // Every load writes "geladen" into the note of row 0 and emits itemChanged. The trailing blank
    // is not part of the cell text, which is why the comparison has none.
    connect(d->grid, &FixedGrid::itemChanged, d, [&loads, d](QTableWidgetItem* it) {
        if (it->row() == 0 && it->column() == Note && d->grid->text(0, Note) == "geladen")
            ++loads;
    });
    d->ShowPage(0);
    // The short wait lets any deferred second load run before the count is checked.
    QTest::qWait(20);
    // Being shown by the host and then by ShowPage still loads once.
    QCOMPARE(loads, 1);
    delete d;
}

void FrameworkFeaturesTest::tabLeavesTheGridAndFrameComesLast()
{
    KindsDialog d([] { return QStringLiteral("P1"); });
    // A field placed after the grid on the same page.
    auto* after = new QLineEdit(d.pageWidget(0));
    d.pageWidget(0)->layout()->addWidget(after);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.ShowPage(0);
    d.grid->setFocus();
    // Secret is hidden, so Note is the last column Tab can reach.
    d.grid->setCurrentCell(d.grid->rowCount() - 1, Note); // the last visible column
    // Tab on the last visible cell of the last row leaves the grid instead of wrapping.
    QTest::keyClick(d.grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    // After the page's fields: back (hidden on the first page of a dialog without neighbours), forward.
    QTest::keyClick(after, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.SpeedButton1);
    QTest::keyClick(d.SpeedButton1, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    // Backtab from the field goes back into the grid, either to the grid itself or to a widget
    // inside it.
    QVERIFY(d.grid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == d.grid);
}

void FrameworkFeaturesTest::tabWalksTheWidgetsInCellsAndLeaves_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QStringList>("stops");
    // A name cell, then the spin box of its row; the spin boxes were made after the field behind the
    // grid, so the tab chain alone would reach them only after everything else.
    QTest::newRow("Tab") << true << QStringList{"before", "grid 0,0", "spin 0", "grid 1,0", "spin 1", "after"};
    QTest::newRow("Shift+Tab") << false
                               << QStringList{"after", "spin 1", "grid 1,0", "spin 0", "grid 0,0", "before"};
}

void FrameworkFeaturesTest::tabWalksTheWidgetsInCellsAndLeaves()
{
    QFETCH(bool, forward);
    QFETCH(QStringList, stops);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    // Two rows and two columns: a name item and a spin box placed in each row.
    auto* grid = new TabLeavingGrid(2, 2, &window);
    auto* after = new QLineEdit(&window);
    // Layout order before, grid, after; the spin boxes below are created later.
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(grid), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    QList<QSpinBox*> spins;
    for (int row = 0; row < 2; ++row) {
        grid->setItem(row, 0, new QTableWidgetItem(QStringLiteral("Person %1").arg(row)));
        spins << new QSpinBox(grid);
        grid->placeInCell(row, 1, spins.last());
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Names the current focus stop in the terms the data rows use.
    const auto where = [&]() -> QString {
        QWidget* focus = QApplication::focusWidget();
        if (focus == before)
            return "before";
        if (focus == after)
            return "after";
        if (focus == grid)
            return QStringLiteral("grid %1,%2").arg(grid->currentRow()).arg(grid->currentColumn());
        for (int i = 0; i < spins.size(); ++i)
            if (focus == spins.at(i) || spins.at(i)->isAncestorOf(focus))
                return QStringLiteral("spin %1").arg(i);
        // An unexpected stop is named by its class, so a failing comparison shows where focus
        // ended up.
        return focus ? focus->metaObject()->className() : QStringLiteral("nothing");
    };
    (forward ? before : after)->setFocus();
    QStringList walked{where()};
    // One key press per stop after the first.
    for (int i = 1; i < stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
        walked << where();
    }
    QCOMPARE(walked, stops);
}

void FrameworkFeaturesTest::shortcutsLeadForwardAndBack()
{
    KindsDialog d([] { return QStringLiteral("P1"); });
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.ShowPage(0);
    // Alt+Right and Ctrl+PageDown go forward; Ctrl+PageUp and Alt+Left go back.
    QTest::keyClick(&d, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(d.currentPage(), 1);
    QTest::keyClick(&d, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(d.currentPage(), 0);
    QTest::keyClick(&d, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(d.currentPage(), 1);
    QTest::keyClick(&d, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(d.currentPage(), 0);
    QVERIFY(d.SpeedButton1->toolTip().contains("Alt+Rechts"));
    int helps = 0;
    // The hook adds up the numbers it is given; the test expects 2001 in total from one F1 press.
    store::help().showHelp = [&helps](int number) { helps += number; };
    QTest::keyClick(&d, Qt::Key_F1);
    QCOMPARE(helps, 2001);
    // Removes the hook, which captures a local of this test.
    store::help().showHelp = nullptr;
}

void FrameworkFeaturesTest::inputsAreNamedByTheirCaptions()
{
    QWidget page;
    auto* layout = new QGridLayout(&page);
    auto* caption = new QLabel("Geburtsname:", &page);
    auto* edit = new QLineEdit(&page);
    auto* question = new QLabel("Haben Sie Vermögen?", &page);
    auto* yes = new QCheckBox("Ja", &page);
    auto* no = new QCheckBox("Nein, weil:", &page);
    auto* reason = new QLineEdit(&page);
    auto* named = new QLineEdit(&page);
    named->setAccessibleName("eigener Name");
    // Added out of reading order: the grid is read row by row.
    layout->addWidget(reason, 1, 3);
    layout->addWidget(question, 1, 0);
    layout->addWidget(yes, 1, 1);
    layout->addWidget(no, 1, 2);
    layout->addWidget(caption, 0, 0);
    layout->addWidget(edit, 0, 1);
    layout->addWidget(named, 2, 0);
    // Each input is named from the captions before it in its grid row.
    forms::nameInputs(&page);
    // The colon of the caption is dropped.
    QCOMPARE(edit->accessibleName(), QString("Geburtsname"));
    // The caption also becomes the label's buddy.
    QCOMPARE(caption->buddy(), edit);
    // A check box gets the row's question, a dash, and its own caption without the colon.
    QCOMPARE(yes->accessibleName(), QString("Haben Sie Vermögen? – Ja"));
    QCOMPARE(no->accessibleName(), QString("Haben Sie Vermögen? – Nein, weil"));
    // A field after a check box takes that box's caption as its name.
    QCOMPARE(reason->accessibleName(), QString("Nein, weil"));
    // A name that was set before is kept.
    QCOMPARE(named->accessibleName(), QString("eigener Name"));
}

QTEST_MAIN(FrameworkFeaturesTest)
#include "tst_framework_features.moc"
