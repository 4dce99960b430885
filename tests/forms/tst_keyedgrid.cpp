// The keyed grid on a small dialog of the test's own: separated persons' rows of two applications that
// share a person key, edited through the grid's editors.
#include "DataDialog.h"
#include "Editors.h"
#include "Formats.h"
#include "KeyedGrid.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// One person key used for rows of both applications.
const QString kShared = QStringLiteral("{00000000-0000-0000-0000-00000000000A}");

// Indexes of KeyedDialog's grid columns; Key is the hidden column that holds the person key.
enum Cell { Name, Kind, Income, Judgement, Amount, Key };

class KeyedDialog : public DataDialog {
public:
    // Each choice maps its entries to one flag column each, and the yes/no cell writes two flags.
    // The hidden Key column holds Z91_INDEX_PERSON, which identifies each row together with the
    // application.
    KeyedDialog() : DataDialog(0, QStringLiteral("KeyedDialog"))
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        grid = new KeyedGrid({
            keyed::text("Name", "Z91_FIRSTNAME"),
            keyed::choice("Art der Trennung", {"Getrennt Lebend", "Geschieden"},
                          {"Z91_MAIN_SPLITT_YES", "Z91_MAIN_GESCH_YES"}),
            keyed::choice("Art des Einkommens", {"Arbeitnehmertätigkeit", "selbständiger Tätigkeit", "sonstiges"},
                          {"Z91_ISUH_WORKER_YES", "Z91_ISUH_SELBER_YES", "Z91_ISUH_WOOTHER_YES"}),
            keyed::yesNo("Urteil liegt vor", "Z91_ISUH_URTEIL_YES", "Z91_ISUH_URTEIL_NO"),
            keyed::money("Höhe Monatlich", "Z91_ISUH_BRING_BRUTTO"),
            keyed::hidden("Z91_INDEX_PERSON"),
        }, page);
        grid->setObjectName(QStringLiteral("Grid"));
        // Rows are written to Z91 and matched by the person key read from column Key and by
        // Z91_INDEX_MAINHEADER, which is set to the application current at load.
        grid->setStorage({"Z91", "Z91_INDEX_PERSON", Key, "Z91_INDEX_MAINHEADER",
                          [] { return MainObject->AntragIdent; }});
        // Two bands: columns 0–2 and columns 3–4.
        grid->setBands({{"Unterhaltsverpflichteter", 0, 3}, {"Unterhalt", 3, 2}});
        layout->addWidget(grid);
        // Loads only the current application's rows, in insertion order by rowid, so grid rows
        // follow the order insertRow was called in.
        addPage({QStringLiteral("Seite"), 1, page, [this] {
                     grid->load(QStringLiteral("SELECT * FROM Z91 WHERE Z91_INDEX_MAINHEADER=? ORDER BY rowid"),
                                {MainObject->AntragIdent});
                 }});
    }
    KeyedGrid* grid;
};

// Each row gets a new Z91_LFDNR and a name stored through textValue, which stores it with a
// trailing blank.
void insertRow(const QString& application, const QString& person, const QString& name)
{
    QVERIFY(store::execute(QStringLiteral("INSERT INTO Z91 (Z91_LFDNR, Z91_INDEX_MAINHEADER, Z91_INDEX_PERSON, "
                                          "Z91_FIRSTNAME) VALUES (?,?,?,?)"),
                           {TMainObject::NewRowIdent(), application, person, store::textValue(name)}));
}

// Reads one column of the row of one application and person. The column name goes into the SQL
// text, so only the tests' own column constants are passed.
QVariant stored(const QString& column, const QString& application, const QString& person)
{
    return store::selectValue(QStringLiteral("SELECT %1 FROM Z91 WHERE Z91_INDEX_MAINHEADER=? AND Z91_INDEX_PERSON=?")
                                  .arg(column),
                              {application, person});
}

// A user's edit of one cell: open its editor, let `change` work on it, press Enter.
template <typename Editor>
void editCell(KeyedGrid* grid, int row, int column, const std::function<void(Editor*)>& change)
{
    grid->setFocus();
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    // The editor is the widget open on that cell; the cast gives nullptr if the column opens a
    // different kind of editor.
    auto* editor = qobject_cast<Editor*>(grid->indexWidget(grid->model()->index(row, column)));
    QVERIFY(editor);
    change(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits Enter through the event loop
}

} // namespace

class KeyedGridTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadsOneRowPerRecord_data();
    void loadsOneRowPerRecord();
    void committedCellsAreWrittenForTheirOwnApplicationOnly();
    void leavingTheGridSavesTheOpenEditor();
    void tabLeavesTheGridAtItsEnds_data();
    void tabLeavesTheGridAtItsEnds();
    void leavingThePageSavesTheGrid();
    void failingRowIsSkippedAndReportedOnce();
    void savesGoToTheApplicationTheRowsWereLoadedFor();
    void negativeAmountIsRefused_data();
    void negativeAmountIsRefused();

private:
    TestHome* m_home = nullptr;
    ScriptedMessages* m_messages = nullptr;
    QString m_a;
    QString m_b;
};

void KeyedGridTest::init()
{
    m_home = new TestHome;
    QVERIFY(m_home->ok());
    m_messages = new ScriptedMessages;
    // B is created before A. The tests treat A as the current application, whose rows the dialog
    // loads.
    m_b = createTestApplication(QStringLiteral("B"));
    m_a = createTestApplication(QStringLiteral("A"));
    QVERIFY(!m_a.isEmpty() && !m_b.isEmpty());
}

void KeyedGridTest::cleanup()
{
    delete m_messages;
    delete m_home;
}

void KeyedGridTest::loadsOneRowPerRecord_data()
{
    // flags is SQL assignments applied to person P2. The other columns are the texts the grid is
    // expected to show.
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("judgement");
    // A yes/no pair or a choice of flags that holds no answer shows none.
    QTest::newRow("nothing set") << "" << "" << "" << "";
    QTest::newRow("divorced") << "Z91_MAIN_GESCH_YES=1" << "Geschieden" << "" << "";
    // Two income flags are set; the one later in the column list ("sonstiges") is shown.
    QTest::newRow("later income flag wins")
        << "Z91_MAIN_SPLITT_YES=1, Z91_ISUH_WORKER_YES=1, Z91_ISUH_WOOTHER_YES=1" << "Getrennt Lebend" << "sonstiges"
        << "";
    QTest::newRow("judgement denied") << "Z91_ISUH_URTEIL_NO=1, Z91_ISUH_WORKER_YES=1" << ""
                                      << "Arbeitnehmertätigkeit" << "Nein";
    QTest::newRow("judgement") << "Z91_ISUH_URTEIL_YES=1, Z91_ISUH_SELBER_YES=1" << ""
                               << "selbständiger Tätigkeit" << "Ja";
}

void KeyedGridTest::loadsOneRowPerRecord()
{
    QFETCH(QString, flags);
    QFETCH(QString, judgement);
    insertRow(m_a, "P1", "Erste");
    insertRow(m_a, "P2", "O'Brien");
    // A row of application B, which the grid must not load.
    insertRow(m_b, "P3", "Fremd");
    if (!flags.isEmpty())
        QVERIFY(store::execute(QStringLiteral("UPDATE Z91 SET %1 WHERE Z91_INDEX_PERSON='P2'").arg(flags)));
    KeyedDialog d;
    d.ShowPage(0);
    // Only application A's two rows are loaded.
    QCOMPARE(d.grid->rowCount(), 2);
    QVERIFY(d.grid->isColumnHidden(Key));
    QCOMPARE(d.grid->text(0, Name), QString("Erste"));
    QCOMPARE(d.grid->text(1, Name), QString("O'Brien"));
    QTEST(d.grid->text(1, Kind), "kind");
    QTEST(d.grid->text(1, Income), "income");
    QCOMPARE(d.grid->text(1, Judgement), judgement);
    QCOMPARE(d.grid->text(1, Key), QString("P2"));
    // Saving what nobody changed writes nothing: an unanswered pair stays unanswered.
    const QStringList before = databaseDump();
    QVERIFY(d.grid->save());
    QCOMPARE(databaseDump(), before);
    // An unanswered pair stays 0 rather than being stored as "Nein".
    QCOMPARE(stored("Z91_ISUH_URTEIL_NO", m_a, "P2").toBool(), judgement == "Nein");
}

void KeyedGridTest::committedCellsAreWrittenForTheirOwnApplicationOnly()
{
    insertRow(m_a, kShared, "Alt");
    insertRow(m_b, kShared, "Andere");
    KeyedDialog d;
    d.resize(900, 300);
    d.show();
    d.ShowPage(0);
    // Each committed cell is written at once, with no explicit save.
    editCell<QLineEdit>(d.grid, 0, Name, [](QLineEdit* e) { e->setText("Neu"); });
    QCOMPARE(stored("Z91_FIRSTNAME", m_a, kShared).toString(), QString("Neu "));
    // Picking an entry sets its flag and clears the other flags of the choice.
    editCell<QComboBox>(d.grid, 0, Income, [](QComboBox* c) { c->setCurrentText("sonstiges"); });
    QCOMPARE(stored("Z91_ISUH_WOOTHER_YES", m_a, kShared).toInt(), 1);
    QCOMPARE(stored("Z91_ISUH_WORKER_YES", m_a, kShared).toInt(), 0);
    editCell<QComboBox>(d.grid, 0, Judgement, [](QComboBox* c) { c->setCurrentText("Ja"); });
    QCOMPARE(stored("Z91_ISUH_URTEIL_YES", m_a, kShared).toInt(), 1);
    QCOMPARE(stored("Z91_ISUH_URTEIL_NO", m_a, kShared).toInt(), 0);
    // The amount is typed in German format: "1.234,5" is stored as 1234.5.
    editCell<MoneyEdit>(d.grid, 0, Amount, [](MoneyEdit* e) { e->setText("1.234,5"); });
    QCOMPARE(stored("Z91_ISUH_BRING_BRUTTO", m_a, kShared).toDouble(), 1234.5);

    // The other application's row with the same key is untouched.
    QCOMPARE(stored("Z91_FIRSTNAME", m_b, kShared).toString(), QString("Andere "));
    QCOMPARE(stored("Z91_ISUH_WOOTHER_YES", m_b, kShared).toInt(), 0);
    QCOMPARE(stored("Z91_ISUH_URTEIL_NO", m_b, kShared).toInt(), 0);
}

void KeyedGridTest::leavingTheGridSavesTheOpenEditor()
{
    insertRow(m_a, "P1", "Alt");
    KeyedDialog d;
    auto* other = new QLineEdit(d.pageWidget(0));
    d.pageWidget(0)->layout()->addWidget(other);
    d.resize(900, 300);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.ShowPage(0);
    d.grid->setFocus();
    d.grid->setCurrentCell(0, Name);
    d.grid->editItem(d.grid->item(0, Name));
    auto* editor = qobject_cast<QLineEdit*>(d.grid->indexWidget(d.grid->model()->index(0, Name)));
    QVERIFY(editor);
    // The text is in the open editor and not committed.
    editor->setText("Halb getippt");
    // Moving focus out of the grid is expected to commit and store the editor's text.
    other->setFocus();
    QCOMPARE(stored("Z91_FIRSTNAME", m_a, "P1").toString(), QString("Halb getippt "));
}

void KeyedGridTest::tabLeavesTheGridAtItsEnds_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("editing");
    QTest::newRow("Tab on the last cell") << true << false;
    QTest::newRow("Tab in the last cell's editor") << true << true;
    QTest::newRow("Shift+Tab on the first cell") << false << false;
    QTest::newRow("Shift+Tab in the first cell's editor") << false << true;
}

void KeyedGridTest::tabLeavesTheGridAtItsEnds()
{
    QFETCH(bool, forward);
    QFETCH(bool, editing);
    insertRow(m_a, "P1", "Eins");
    insertRow(m_a, "P2", "Zwei");
    KeyedDialog d;
    auto* before = new QLineEdit;
    auto* after = new QLineEdit;
    auto* layout = static_cast<QVBoxLayout*>(d.pageWidget(0)->layout());
    layout->insertWidget(0, before);
    layout->addWidget(after);
    // The grid sits between the two fields in the tab chain.
    QWidget::setTabOrder(before, d.grid);
    QWidget::setTabOrder(d.grid, after);
    d.resize(900, 300);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.ShowPage(0);
    // The last reachable cell is row 1, Amount, because Key is hidden. The first cell is row 0,
    // Name.
    const int row = forward ? 1 : 0;
    const int column = forward ? Amount : Name;
    d.grid->setFocus();
    d.grid->setCurrentCell(row, column);
    QWidget* target = d.grid;
    if (editing) {
        d.grid->editItem(d.grid->item(row, column));
        target = d.grid->indexWidget(d.grid->model()->index(row, column));
        QVERIFY(target);
        // Amount opens a MoneyEdit and Name a QLineEdit.
        if (auto* money = qobject_cast<MoneyEdit*>(target))
            money->setText("77");
        else
            qobject_cast<QLineEdit*>(target)->setText("Getippt");
        target->setFocus();
    }
    QTest::keyClick(target, forward ? Qt::Key_Tab : Qt::Key_Backtab);
    // Lets the commit and focus change that the key press queued run.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), forward ? after : before);
    // What the editor held is stored on the way out.
    if (editing && forward)
        QCOMPARE(stored("Z91_ISUH_BRING_BRUTTO", m_a, "P2").toDouble(), 77.0);
    if (editing && !forward)
        QCOMPARE(stored("Z91_FIRSTNAME", m_a, "P1").toString(), QString("Getippt "));
}

void KeyedGridTest::leavingThePageSavesTheGrid()
{
    insertRow(m_a, "P1", "Alt");
    KeyedDialog d;
    d.ShowPage(0);
    // Changed without an editor, so that only the page's own save can store it.
    d.grid->setCell(0, Name, QString("Beim Verlassen"));
    // Deactivating the page runs its save.
    d.deactivate();
    QCOMPARE(stored("Z91_FIRSTNAME", m_a, "P1").toString(), QString("Beim Verlassen "));
}

void KeyedGridTest::failingRowIsSkippedAndReportedOnce()
{
    insertRow(m_a, "P1", "Eins");
    insertRow(m_a, "P2", "Zwei");
    insertRow(m_a, "P3", "Drei");
    // The trigger rejects any update that sets a name starting with FEHLER, with the message
    // "abgelehnt".
    QVERIFY(store::execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Z91 WHEN NEW.Z91_FIRSTNAME LIKE 'FEHLER%' "
        "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END")));
    KeyedDialog d;
    d.ShowPage(0);
    // Only row 0 gets a rejected name.
    for (int r = 0; r < 3; ++r)
        d.grid->setCell(r, Name, r == 0 ? QString("FEHLER") : QString("Neu %1").arg(r));
    m_messages->clear();
    // Save reports failure, but the rows after the failing one are still written, and the
    // rejection is shown once.
    QVERIFY(!d.grid->save(store::OnError::Report));
    QCOMPARE(stored("Z91_FIRSTNAME", m_a, "P1").toString(), QString("Eins "));
    QCOMPARE(stored("Z91_FIRSTNAME", m_a, "P2").toString(), QString("Neu 1 "));
    QCOMPARE(stored("Z91_FIRSTNAME", m_a, "P3").toString(), QString("Neu 2 "));
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->texts().first().contains("abgelehnt"));
    m_messages->clear();
    // A second save fails again on row 0 and shows no new message.
    QVERIFY(!d.grid->save());
    QVERIFY(m_messages->shown().isEmpty());
}

void KeyedGridTest::savesGoToTheApplicationTheRowsWereLoadedFor()
{
    insertRow(m_a, kShared, "Alt");
    insertRow(m_b, kShared, "Andere");
    KeyedDialog d;
    d.ShowPage(0);
    d.grid->setCell(0, Name, QString("Aus A"));
    // The current application changes after the load.
    MainObject->AntragIdent = m_b;
    QVERIFY(d.grid->save());
    // The save still goes to application A, which the rows were loaded for.
    QCOMPARE(stored("Z91_FIRSTNAME", m_a, kShared).toString(), QString("Aus A "));
    QCOMPARE(stored("Z91_FIRSTNAME", m_b, kShared).toString(), QString("Andere "));
}

void KeyedGridTest::negativeAmountIsRefused_data()
{
    QTest::addColumn<double>("typed");
    QTest::addColumn<double>("kept");
    QTest::newRow("an amount") << 250.0 << 250.0;
    // A negative amount is refused and the earlier 100 stays.
    QTest::newRow("a negative amount") << -30.0 << 100.0;
}

void KeyedGridTest::negativeAmountIsRefused()
{
    QFETCH(double, typed);
    QFETCH(double, kept);
    insertRow(m_a, "P1", "Erste");
    // Sets the starting amount of 100, which the refused case expects to keep.
    QVERIFY(store::execute(QStringLiteral("UPDATE Z91 SET Z91_ISUH_BRING_BRUTTO=100")));
    KeyedDialog d;
    d.resize(900, 300);
    d.show();
    d.ShowPage(0);
    // The amount is formatted as a user would type it.
    editCell<MoneyEdit>(d.grid, 0, Amount, [typed](MoneyEdit* e) { e->setText(store::formatAmount(typed)); });
    // Both the cell and the stored value keep the last accepted amount.
    QCOMPARE(d.grid->cell(0, Amount).toDouble(), kept);
    QCOMPARE(stored("Z91_ISUH_BRING_BRUTTO", m_a, "P1").toDouble(), kept);
    // A refusal shows exactly one message; an accepted amount shows none.
    QCOMPARE(m_messages->texts().size(), typed < 0 ? 1 : 0);
    if (typed < 0)
        QVERIFY(m_messages->texts().first().startsWith(QStringLiteral("Negative Beträge sind hier nicht möglich.")));
}

QTEST_MAIN(KeyedGridTest)
#include "tst_keyedgrid.moc"
