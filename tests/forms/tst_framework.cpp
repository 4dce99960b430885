// The shared mechanisms of the data dialogs, on small dialogs of the test's own.
#include "DataDialog.h"
#include "Editors.h"
#include "FixedGrid.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"
#include "WriteGroup.h"
#include "YesNoPair.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Handed to WriteGroup and to the grid storage as a function, so each read and write uses the
// application current at that moment.
QString applicationKey() { return MainObject->AntragIdent; }

// A dialog of one page: two names in a write group and one question as a pair.
class PairDialog : public DataDialog {
public:
    explicit PairDialog(YesNoPair::Form form) : DataDialog(0, QStringLiteral("PairDialog"))
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        last = new QLineEdit(page);
        first = new QLineEdit(page);
        yes = new QCheckBox(QStringLiteral("Ja"), page);
        no = new QCheckBox(QStringLiteral("Nein"), page);
        // Added in this order, which is also the focus order of the page.
        for (QWidget* w : std::initializer_list<QWidget*>{last, first, yes, no})
            layout->addWidget(w);
        pair = new YesNoPair(yes, no, form, this);
        // The rule counts its runs and disables the first-name field while "Nein" is ticked;
        // loadingWritesNothing relies on it also running while a page loads.
        pair->onChange([this](bool) { ++ruleRuns; first->setEnabled(!no->isChecked()); });
        (new WriteGroup("MAINPERSON", "ANS_IDENT", applicationKey, this))
            ->text(last, "ANS_LASTNAME")
            .text(first, "ANS_FIRSTNAME");
        (new WriteGroup("MAINHEADER", "BDG_IDENT", applicationKey, this))->pair(pair, "BDG_ALG1_YES", "BDG_ALG1_NO");
        // The loader fills the page from the current application's rows; when a row is missing,
        // the fields keep what they held.
        addPage({QStringLiteral("Seite"), 1, page, [this] {
                     store::Rows p = store::select("SELECT * FROM MAINPERSON WHERE ANS_IDENT=?", {applicationKey()});
                     if (p.next()) {
                         last->setText(p.text("ANS_LASTNAME"));
                         first->setText(p.text("ANS_FIRSTNAME"));
                     }
                     store::Rows h = store::select("SELECT * FROM MAINHEADER WHERE BDG_IDENT=?", {applicationKey()});
                     if (h.next())
                         pair->set(h.flag("BDG_ALG1_YES"), h.flag("BDG_ALG1_NO"));
                 }});
    }
    QLineEdit* last;
    QLineEdit* first;
    QCheckBox* yes;
    QCheckBox* no;
    YesNoPair* pair;
    // Raised by each run of the rule, so a test can see whether it ran during loading.
    int ruleRuns = 0;
};

// A dialog with one grid of bank accounts; with `overdraft` their balances may be negative.
class GridDialog : public DataDialog {
public:
    // The default panel 2 matches the registry slot used in forwardSkipsPanelsWithoutDialog.
    explicit GridDialog(int panel = 2, bool overdraft = false) : DataDialog(panel, QStringLiteral("GridDialog"))
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        GridColumn balance{"Betrag", "GRO_BRUTTO", CellKind::Money};
        // Only the balance column takes the overdraft flag; the other columns keep their defaults.
        balance.negativeAllowed = overdraft;
        // Twenty fixed rows, and the row index is what is stored in GRO_NUMBER.
        grid = new FixedGrid(20,
                             {{"Inhaber", "GRO_OWNER", CellKind::Pick, 160, {}, true},
                              {"Bank", "GRO_BANK", CellKind::Text},
                              balance},
                             page);
        // The last function decides which rows are stored: only those whose bank text is not
        // blank, so rows 0 and 3 are saved and the empty rows between them are not.
        grid->setStorage({"VERGIRO", "GRO_IDENT", "GRO_INDEX_MAINHEADER", {}, "GRO_NUMBER", applicationKey, {}, {},
                          [this](int row) { return !grid->text(row, 1).trimmed().isEmpty(); }});
        // A focus target outside the grid; moving focus to it ends the grid's editing and stores
        // the list.
        other = new QLineEdit(page);
        layout->addWidget(grid);
        layout->addWidget(other);
        // Two pages, 12 and 13; the second has no loader and is used to show that the missing-help
        // notice of the first does not stay.
        addPage({QStringLiteral("Girokonten"), 12, page, [this] { grid->load(); }});
        addPage({QStringLiteral("Zweite Seite"), 13, new QWidget, {}});
    }
    FixedGrid* grid;
    QLineEdit* other;
};

// QVariant::toInt yields 0 on a null value, so a query without a result counts as zero.
int count(const QString& sql, const store::Values& values = {}) { return store::selectValue(sql, values).toInt(); }

// The value goes through store::readText, which drops the trailing blank that the raw value
// carries, as writeGroupWritesAllItsColumns compares.
QString stored(const QString& sql) { return store::readText(store::selectValue(sql, {applicationKey()})); }

} // namespace

class FrameworkTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void complementaryPairAlwaysHasOneAnswer();
    void complementaryPairLoadsUnanswered();
    void exclusivePairMayBeUnanswered();
    void loadingWritesNothing();
    void writeGroupWritesAllItsColumns();
    void emptiedEditIsStoredAsOneBlank();
    void gridKeepsRowPositions();
    void clearAllAsksFirst();
    void gridIsStoredWhenTheDialogIsLeftWhileEditing();
    void failingInsertKeepsThePreviousList();
    void forwardSkipsPanelsWithoutDialog();
    void missingHelpFileIsExplained();
    void negativeAmountsAreRefused_data();
    void negativeAmountsAreRefused();

private:
    // Raw pointers created in init and deleted in cleanup for every slot.
    TestHome* m_home = nullptr;
    ScriptedMessages* m_messages = nullptr;
};

void FrameworkTest::init()
{
    m_home = new TestHome;
    QVERIFY(m_home->ok());
    m_messages = new ScriptedMessages;
    // Every test reads and writes the rows of the application that applicationKey returns.
    QVERIFY(!createTestApplication().isEmpty());
}

void FrameworkTest::cleanup()
{
    // The registry outlives a test; it is emptied so factories registered in
    // forwardSkipsPanelsWithoutDialog, one of which captures a local by reference, are never
    // called later.
    store::DialogRegistry::instance().clear();
    delete m_messages;
    delete m_home;
}

void FrameworkTest::complementaryPairAlwaysHasOneAnswer()
{
    PairDialog d(YesNoPair::Complementary);
    d.show();
    d.ShowPage(0);
    // The click alone writes the row; no save call is needed for the count below.
    clickBox(d.yes);
    QVERIFY(d.yes->isChecked() && !d.no->isChecked());
    QCOMPARE(count("SELECT count(*) FROM MAINHEADER WHERE BDG_ALG1_YES=1 AND BDG_ALG1_NO=0"), 1);
    // Clicking the checked box answers the other way.
    clickBox(d.yes);
    QVERIFY(!d.yes->isChecked() && d.no->isChecked());
    // The rule disables the first name as soon as "Nein" is ticked.
    QVERIFY(!d.first->isEnabled());
    QCOMPARE(count("SELECT count(*) FROM MAINHEADER WHERE BDG_ALG1_YES=0 AND BDG_ALG1_NO=1"), 1);
}

void FrameworkTest::complementaryPairLoadsUnanswered()
{
    // Stored without an answer: neither box, the rule told that "Nein" is not ticked either.
    PairDialog d(YesNoPair::Complementary);
    d.show();
    d.ShowPage(0);
    // The rule saw "Nein" unticked and left the first-name field enabled.
    QVERIFY(!d.yes->isChecked() && !d.no->isChecked());
    QVERIFY(d.first->isEnabled());
    QCOMPARE(count("SELECT count(*) FROM MAINHEADER WHERE BDG_ALG1_YES=0 AND BDG_ALG1_NO=0"), 1);
    // A click answers it, and from then on one box is always ticked.
    clickBox(d.no);
    QVERIFY(!d.yes->isChecked() && d.no->isChecked());
    QVERIFY(!d.first->isEnabled());
    QCOMPARE(count("SELECT count(*) FROM MAINHEADER WHERE BDG_ALG1_YES=0 AND BDG_ALG1_NO=1"), 1);
    // A second click on the ticked "Nein" moves the answer to "Ja" instead of clearing it.
    clickBox(d.no);
    QVERIFY(d.yes->isChecked() && !d.no->isChecked());
}

void FrameworkTest::exclusivePairMayBeUnanswered()
{
    PairDialog d(YesNoPair::Exclusive);
    d.show();
    d.ShowPage(0);
    clickBox(d.no);
    QVERIFY(!d.yes->isChecked() && d.no->isChecked());
    clickBox(d.yes);
    QVERIFY(d.yes->isChecked() && !d.no->isChecked());
    // In the exclusive form a click on the ticked box leaves no answer, stored as 0 and 0.
    clickBox(d.yes);
    QVERIFY(!d.yes->isChecked() && !d.no->isChecked());
    QCOMPARE(count("SELECT count(*) FROM MAINHEADER WHERE BDG_ALG1_YES=0 AND BDG_ALG1_NO=0"), 1);
}

void FrameworkTest::loadingWritesNothing()
{
    // The rows are seeded with values different from a fresh application, the name with a trailing
    // blank.
    QVERIFY(store::execute("UPDATE MAINHEADER SET BDG_ALG1_NO=1 WHERE BDG_IDENT=?", {applicationKey()}));
    QVERIFY(store::execute("UPDATE MAINPERSON SET ANS_LASTNAME='Groß ' WHERE ANS_IDENT=?", {applicationKey()}));
    // The temporary triggers record every UPDATE on both tables, so any write during loading would
    // show up in the count.
    QVERIFY(store::execute("CREATE TEMP TABLE writes (n INTEGER)"));
    QVERIFY(store::execute("CREATE TEMP TRIGGER w1 AFTER UPDATE ON MAINHEADER BEGIN INSERT INTO writes VALUES (1); END"));
    QVERIFY(store::execute("CREATE TEMP TRIGGER w2 AFTER UPDATE ON MAINPERSON BEGIN INSERT INTO writes VALUES (1); END"));
    PairDialog d(YesNoPair::Complementary);
    d.ShowPage(0);
    d.ShowPage(0);
    // Loaded twice, and the trailing blank is dropped on display.
    QCOMPARE(d.last->text(), QString("Groß"));
    QVERIFY(d.no->isChecked() && !d.yes->isChecked());
    // The rule ran while loading, so the dependent field follows the answer.
    QVERIFY(d.ruleRuns > 0);
    QVERIFY(!d.first->isEnabled());
    QCOMPARE(count("SELECT count(*) FROM writes"), 0);
}

void FrameworkTest::writeGroupWritesAllItsColumns()
{
    PairDialog d(YesNoPair::Complementary);
    d.show();
    d.ShowPage(0);
    d.first->setText("Anna"); // the program's setText writes nothing
    QCOMPARE(stored("SELECT ANS_FIRSTNAME FROM MAINPERSON WHERE ANS_IDENT=?"), QString());
    // Typing in one field writes every column of its group, so the first name set without a write
    // is stored too.
    QTest::keyClicks(d.last, "Meier");
    QCOMPARE(stored("SELECT ANS_LASTNAME FROM MAINPERSON WHERE ANS_IDENT=?"), QString("Meier"));
    QCOMPARE(stored("SELECT ANS_FIRSTNAME FROM MAINPERSON WHERE ANS_IDENT=?"), QString("Anna"));
    // Typing and deleting one character leaves the stored value as it was.
    QTest::keyClicks(d.last, "x");
    QTest::keyClick(d.last, Qt::Key_Backspace);
    QCOMPARE(stored("SELECT ANS_LASTNAME FROM MAINPERSON WHERE ANS_IDENT=?"), QString("Meier"));
    // The raw column keeps the trailing blank that readText hides.
    QCOMPARE(store::selectValue("SELECT ANS_LASTNAME FROM MAINPERSON WHERE ANS_IDENT=?", {applicationKey()}).toString(),
             QString("Meier "));
}

void FrameworkTest::emptiedEditIsStoredAsOneBlank()
{
    PairDialog d(YesNoPair::Complementary);
    d.show();
    d.ShowPage(0);
    QTest::keyClicks(d.last, "Ab");
    QTest::keyClick(d.last, Qt::Key_Backspace);
    QTest::keyClick(d.last, Qt::Key_Backspace);
    // An emptied field is stored as one blank, and loading shows it empty again.
    QCOMPARE(store::selectValue("SELECT ANS_LASTNAME FROM MAINPERSON WHERE ANS_IDENT=?", {applicationKey()}).toString(),
             QString(" "));
    d.ShowPage(0);
    QCOMPARE(d.last->text(), QString());
}

void FrameworkTest::gridKeepsRowPositions()
{
    GridDialog d;
    d.show();
    d.ShowPage(0);
    // With no person stored, the owner list holds a single ", " entry.
    QCOMPARE(d.grid->personNames(), QStringList{", "});
    d.grid->setCell(0, 1, "Sparkasse");
    d.grid->setCell(0, 2, 100.5);
    // A single quote in the bank name must survive the round trip through the database.
    d.grid->setCell(3, 1, "Volksbank O'Neill");
    d.grid->setCell(3, 2, 1234.56);
    QVERIFY(d.grid->save());
    store::Rows rows = store::select("SELECT GRO_NUMBER, GRO_BANK, GRO_BRUTTO FROM VERGIRO ORDER BY GRO_NUMBER");
    QVERIFY(rows.next());
    QCOMPARE(rows.integer("GRO_NUMBER"), 0);
    QVERIFY(rows.next());
    QCOMPARE(rows.integer("GRO_NUMBER"), 3);
    QCOMPARE(rows.text("GRO_BANK"), QString("Volksbank O'Neill"));
    QVERIFY(!rows.next());
    // The grid is emptied and refilled from the database only, so the values below prove what was
    // stored and at which position.
    d.grid->clearAll();
    d.grid->load();
    QCOMPARE(d.grid->text(3, 1), QString("Volksbank O'Neill"));
    QCOMPARE(d.grid->amount(3, 2), 1234.56);
    QCOMPARE(d.grid->text(1, 1), QString());
    // The cell's display data is a number, not text.
    QCOMPARE(d.grid->item(3, 2)->data(Qt::DisplayRole).toDouble(), 1234.56);
}

void FrameworkTest::clearAllAsksFirst()
{
    GridDialog d;
    d.ShowPage(0);
    d.grid->setCell(2, 1, "Bank");
    QVERIFY(d.grid->save());
    // The scripted No leaves both the grid and the table as they were.
    m_messages->answer({store::Answer::No});
    ClearGridAll(d.grid);
    QCOMPARE(m_messages->texts(), QStringList{"Wollen Sie den gesamten Inhalt der Tabelle löschen?"});
    QCOMPARE(d.grid->text(2, 1), QString("Bank"));
    QCOMPARE(count("SELECT count(*) FROM VERGIRO"), 1);
    m_messages->answer({store::Answer::Yes});
    ClearGridAll(d.grid);
    QCOMPARE(count("SELECT count(*) FROM VERGIRO"), 0);
    QCOMPARE(d.grid->text(2, 1), QString());

    d.grid->setCell(1, 1, "Eins");
    d.grid->setCell(4, 1, "Vier");
    // The current cell selects the row that ClearGridRow empties; only row 1 survives in the
    // table.
    d.grid->setCurrentCell(4, 1);
    m_messages->answer({store::Answer::Yes});
    ClearGridRow(d.grid);
    QCOMPARE(m_messages->texts().last(), QString("Wollen Sie den Inhalt der Zeile löschen?"));
    QCOMPARE(stored("SELECT GRO_BANK FROM VERGIRO WHERE GRO_INDEX_MAINHEADER=?"), QString("Eins"));
}

void FrameworkTest::gridIsStoredWhenTheDialogIsLeftWhileEditing()
{
    GridDialog d;
    d.show();
    // Focus changes only take effect in the active window, and the stores below depend on them.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.ShowPage(0);
    d.grid->setFocus();
    d.grid->setCurrentCell(5, 1);
    // Opening the editor gives it focus, which the next line checks.
    d.grid->edit(d.grid->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "Postbank");
    // Another dialog becomes active: the frame's deactivation stores the open cell too.
    d.deactivate();
    QCOMPARE(count("SELECT count(*) FROM VERGIRO WHERE GRO_BANK='Postbank' AND GRO_NUMBER=5"), 1);
    // Leaving the grid for another control stores it as well.
    d.grid->setCurrentCell(6, 1);
    d.grid->edit(d.grid->currentIndex());
    QTest::keyClicks(QApplication::focusWidget(), "DKB");
    // Moving focus out of the grid ends the edit of row 6 and stores it.
    d.other->setFocus();
    QCOMPARE(count("SELECT count(*) FROM VERGIRO WHERE GRO_BANK='DKB' AND GRO_NUMBER=6"), 1);
}

void FrameworkTest::failingInsertKeepsThePreviousList()
{
    GridDialog d;
    d.ShowPage(0);
    d.grid->setCell(0, 1, "Alt");
    QVERIFY(d.grid->save());
    // The trigger compares with a trailing blank because values are stored that way; the insert
    // for row 1 is aborted.
    QVERIFY(store::execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON VERGIRO WHEN NEW.GRO_BANK='Fehler ' "
                           "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END"));
    d.grid->setCell(0, 1, "Neu");
    d.grid->setCell(1, 1, "Fehler");
    d.grid->setCell(2, 1, "Danach");
    // Deactivation and closing stay silent; a user's action hears of the failure once.
    QVERIFY(!d.grid->save(SaveMode::Silent));
    QCOMPARE(m_messages->shown().size(), 0);
    QVERIFY(!d.grid->save());
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->texts().first().contains("abgelehnt"));
    // After the failed save the table still holds just the earlier row.
    QCOMPARE(count("SELECT count(*) FROM VERGIRO"), 1);
    QCOMPARE(stored("SELECT GRO_BANK FROM VERGIRO WHERE GRO_INDEX_MAINHEADER=?"), QString("Alt"));
    // The entries stay as typed, so that nothing the user wrote is lost.
    QCOMPARE(d.grid->text(1, 1), QString("Fehler"));
    QCOMPARE(d.grid->text(2, 1), QString("Danach"));
}

void FrameworkTest::forwardSkipsPanelsWithoutDialog()
{
    store::DialogRegistry& registry = store::DialogRegistry::instance();
    GridDialog* assets = nullptr;
    // Factories for panels 0 and 2 only, so the forward button has to skip panel 1.
    registry.registerFactory(0, [] { return new PairDialog(YesNoPair::Complementary); });
    registry.registerFactory(2, [&assets] { return assets = new GridDialog(2); });
    // Only the first dialog is created here; the panel 2 dialog is made on demand.
    DataDialog* first = registry.dialog(0);
    first->ShowPage(0);
    QVERIFY(!assets);
    QVERIFY(first->SpeedButton2->isHidden()); // nothing lies before the first dialog
    QVERIFY(!first->SpeedButton1->isHidden());
    first->findChild<QToolButton*>("SpeedButton1")->click();
    QVERIFY(assets); // panel 1 has no dialog: skipped without error
    QCOMPARE(assets->currentPage(), 0);
    QCOMPARE(assets->Label1->text(), QString("Girokonten"));
    assets->findChild<QToolButton*>("SpeedButton1")->click();
    QCOMPARE(assets->currentPage(), 1);
    QVERIFY(assets->SpeedButton1->isHidden()); // nothing lies after the last page of the last dialog
    QVERIFY(!assets->SpeedButton2->isHidden());
    // The first click goes back to page 0, the second leaves the dialog for the last page of the
    // previous dialog, page 0.
    assets->findChild<QToolButton*>("SpeedButton2")->click();
    assets->findChild<QToolButton*>("SpeedButton2")->click();
    QCOMPARE(first->currentPage(), 0);
    // The registry hands out the dialogs without deleting them, so the test deletes both.
    delete first;
    delete assets;
}

void FrameworkTest::missingHelpFileIsExplained()
{
    QVERIFY(QFile::remove(m_home->file("Daten/Tooltips/1012.htm")));
    GridDialog d;
    d.ShowPage(0);
    QVERIFY(d.WebBrowser1->toPlainText().contains("1012.htm ist nicht vorhanden"));
    d.ShowPage(1);
    QVERIFY(!d.WebBrowser1->toPlainText().contains("nicht vorhanden"));
}

void FrameworkTest::negativeAmountsAreRefused_data()
{
    // Each row gives where the amount is typed, the text, the value expected afterwards and
    // whether the refusal message appears.
    QTest::addColumn<QString>("where"); // "field", "cell" or "overdraft" (a money column that takes negatives)
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("kept");   // what the field or cell then holds, and is stored
    QTest::addColumn<bool>("refused");

    QTest::newRow("field: an amount") << "field" << "12,50" << 12.5 << false;
    QTest::newRow("field: zero") << "field" << "0" << 0.0 << false;
    // A lone minus sign is refused as well, not held as an incomplete entry.
    QTest::newRow("field: a minus sign as it is typed") << "field" << "-" << 100.0 << true;
    QTest::newRow("field: a negative amount") << "field" << "-12,50" << 100.0 << true;
    QTest::newRow("field: a negative amount with a decimal dot") << "field" << "-3.5" << 100.0 << true;
    QTest::newRow("cell: an amount") << "cell" << "250" << 250.0 << false;
    QTest::newRow("cell: a negative amount") << "cell" << "-30" << 100.0 << true;
    QTest::newRow("overdraft: a negative amount") << "overdraft" << "-30" << -30.0 << false;
}

void FrameworkTest::negativeAmountsAreRefused()
{
    QFETCH(QString, where);
    QFETCH(QString, typed);
    QFETCH(double, kept);
    QFETCH(bool, refused);
    const QString refusal = QStringLiteral("Negative Beträge sind hier nicht möglich.\nDer bisherige Betrag bleibt erhalten.");

    if (where == "field") {
        // The stored 100 is the amount a refused entry must leave in place.
        QVERIFY(store::execute("UPDATE LIVING SET LIV_RENT_BRUTTO=100 WHERE LIV_IDENT=?", {applicationKey()}));
        MoneyEdit edit;
        (new WriteGroup("LIVING", "LIV_IDENT", applicationKey, &edit))->money(&edit, "LIV_RENT_BRUTTO");
        edit.setValue(100);
        // The whole text as one user's edit, as pasting it would be.
        edit.setText(typed);
        // setText does not emit textEdited, so the signal is sent by hand to make the write group
        // react as to a user's edit.
        emit edit.textEdited(typed);
        QCOMPARE(edit.value(), kept);
        QCOMPARE(store::selectValue("SELECT LIV_RENT_BRUTTO FROM LIVING WHERE LIV_IDENT=?", {applicationKey()}).toDouble(),
                 kept);
    } else {
        GridDialog d(2, where == "overdraft");
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.ShowPage(0);
        d.grid->setCell(0, 1, "Postbank");
        d.grid->setCell(0, 2, 100.0);
        d.grid->setFocus();
        d.grid->setCurrentCell(0, 2);
        d.grid->edit(d.grid->currentIndex());
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != d.grid);
        // Ctrl+A selects the 100 already in the editor, so the typed text replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, typed);
        d.other->setFocus(); // leaving the grid commits the cell and stores the list
        QCOMPARE(d.grid->cell(0, 2).toDouble(), kept);
        QCOMPARE(store::selectValue("SELECT GRO_BRUTTO FROM VERGIRO WHERE GRO_INDEX_MAINHEADER=?", {applicationKey()}).toDouble(),
                 kept);
    }
    // A refused entry shows the refusal exactly once; an accepted one shows nothing.
    QCOMPARE(m_messages->texts(), refused ? QStringList{refusal} : QStringList{});
}

QTEST_MAIN(FrameworkTest)
#include "tst_framework.moc"
