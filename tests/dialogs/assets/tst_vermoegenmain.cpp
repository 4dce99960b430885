// The assets dialog driven through its widgets: answers, the asset lists, the exemption orders, the
// retirement-provision list, the unemployment-benefit page and the switch between applications.

#include "Application.h"
#include "FixedGrid.h"
#include "ServerObjects.h"
#include "Sql.h"
#include "TestHome.h"
#include "VermoegenMain.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Runs a single-value query and reads it as an integer. Besides row counts it also reads single
// flag columns, which then give 1 or 0.
int count(const QString& sql, const store::Values& values = {}) {
    return store::selectValue(sql, values).toInt();
}

// The visible editor of the grid's current cell.
QWidget* openEditor(FixedGrid* grid) {
    // Only a line edit or spin box that is visible and sits directly on the viewport counts as the
    // current editor. Hidden editors are skipped, and so are widgets nested inside other viewport
    // children. The first match in findChildren order wins.
    for (QWidget* w : grid->viewport()->findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) &&
            w->parentWidget() == grid->viewport())
            return w;
    // No open editor. typeCell then asks the grid to open one explicitly.
    return nullptr;
}

// Types into a text or amount cell as a user does; the editor stays open, as when the user clicks
// elsewhere next.
void typeCell(FixedGrid* grid, int row, int column, const QString& text) {
    // With the grid focused, setCurrentCell may already open an editor through the grid's own edit
    // triggers. When it does not, the explicit edit() below opens one.
    grid->setFocus();
    grid->setCurrentCell(row, column);
    QWidget* editor = openEditor(grid);
    if (!editor) {
        grid->edit(grid->model()->index(row, column));
        editor = openEditor(grid);
    }
    // On failure the macro records it and returns from this helper only. The calling test goes on
    // to its own checks.
    QVERIFY2(editor, "no cell editor opened");
    // Selecting all first makes the typed text replace the cell's value instead of being inserted
    // into it. Because real key events are sent, the spin box's own parsing applies, so "1234,5"
    // typed into an amount cell ends up as 1234.5.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor)) {
        spin->selectAll();
        QTest::keyClicks(spin, text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->selectAll();
        QTest::keyClicks(line, text);
    }
}

// A neighbour in the bar: one page per item, remembers which page it was shown on.
class Neighbour : public DataDialog {
public:
    // Each page gets a callback that captures its own index i by value. Showing page i therefore
    // sets shownPage to i, which lets a test see which page another dialog opened on.
    Neighbour(int panel, int pages) : DataDialog(panel, QStringLiteral("Neighbour%1").arg(panel)) {
        for (int i = 0; i < pages; ++i)
            addPage({QStringLiteral("Seite %1").arg(i), 0, new QWidget, [this, i] { shownPage = i; }});
    }
    // Stays -1 until some page's callback runs, so "never shown" is told apart from page 0.
    int shownPage = -1;
};

} // namespace

// QtTest runs each private slot as a test between init and cleanup. Every test therefore starts
// with a fresh home, a fresh application with its default answers, and a fresh dialog.
class TestVermoegenMain : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newApplicationShowsDefaults();
    void answerClickWritesEveryPage();
    void clickingTickedJaLeavesUnanswered();
    // Each slot ending in _data fills a table, and QtTest runs the slot of the same name once per
    // row of it.
    void bothTrueAndNeitherLoad_data();
    void bothTrueAndNeitherLoad();
    void assetListsStoreByPosition_data();
    void assetListsStoreByPosition();
    void unreadableOrEmptyCellsStoreEmpty();
    void choiceAndDateCellsStoreTheirColumns_data();
    void choiceAndDateCellsStoreTheirColumns();
    void neinKeepsEntriesAndTotal();
    void typedCellsAreStoredOnForward();
    void clearRowAndAll_data();
    void clearRowAndAll();
    void failedInsertKeepsOldList();
    void algNoClickDeletesInOneStep();
    void algNoStepsAreAtomic();
    void algAnswerLeavesTheApplicantsQuestion();
    void applicationSwitchRereadsAnswers();
    void clickBeforePensionPageKeepsNames();
    void exemptionCounts_data();
    void exemptionCounts();
    void exemptionCountFailureIsReported();
    void pensionListStoresPersonsAndNames();
    void pensionRules();
    void chaining();
    void noOpenApplicationWritesNothing();
    void estimateFollowsEnteredAssets();

private:
    QJsonObject estimate() const;
    FixedGrid* grid(const QString& code) const;
    QCheckBox* box(const QString& name) const;
    void click(const QString& boxName);
    QString addPerson(const QString& name, const QString& firstName, int type, int number);

    // Reset after the dialog in cleanup, so the store stays usable while the dialog is torn down.
    std::unique_ptr<TestHome> m_home;
    // Supplies the answers that confirmations consume, in queued order, and records the texts and
    // kinds of messages shown, for the checks.
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<TVermoegenMainDlg> m_dialog;
    // The applicant's PERSON row shares this identifier, as the UPDATE in init shows. That is why
    // it is also used as a person identifier in MAINMONEY rows and in the pension list.
    QString m_app;
};

void TestVermoegenMain::init() {
    // The home must exist before an application can be created in it.
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    m_messages = std::make_unique<ScriptedMessages>();
    m_app = createTestApplication(QStringLiteral("O'Brien"));
    QVERIFY(!m_app.isEmpty());
    // Both names are stored with a trailing space, as addPerson does for other persons. The grids
    // show owners without it, while the stored owner columns keep it. The apostrophe in the name
    // goes through every save and load below.
    QVERIFY(store::execute(QStringLiteral("UPDATE PERSON SET PRS_NAME=?, PRS_VNAME=? WHERE PRS_IDENT=?"),
                           {QStringLiteral("O'Brien "), QStringLiteral("Anna "), m_app}));
    // The dialog is built only after the application exists, so its first load reads that
    // application's row.
    m_dialog = std::make_unique<TVermoegenMainDlg>();
    m_dialog->resize(1000, 640);
}

void TestVermoegenMain::cleanup() {
    // The dialog goes first, while the store and message hooks it may still use are alive. The
    // registry is cleared next because chaining registers factories that hand out dialogs it
    // deletes itself. Clearing keeps later tests from reaching them.
    m_dialog.reset();
    store::DialogRegistry::instance().clear();
    m_messages.reset();
    m_home.reset();
}

FixedGrid* TestVermoegenMain::grid(const QString& code) const {
    // Grids are named by page code plus "Grid", e.g. "Giro" becomes "GiroGrid". The result is null
    // when no such child exists.
    return m_dialog->findChild<FixedGrid*>(code + QStringLiteral("Grid"));
}

QCheckBox* TestVermoegenMain::box(const QString& name) const {
    // A missing name only logs a warning. Callers that use the result directly rely on the name
    // existing.
    auto* b = m_dialog->findChild<QCheckBox*>(name);
    if (!b)
        qWarning("no box %s", qPrintable(name));
    return b;
}

void TestVermoegenMain::click(const QString& boxName) {
    QCheckBox* b = box(boxName);
    // A box the user could not see counts as a failed step rather than being clicked behind the
    // page.
    QVERIFY(b && b->isVisible());
    clickBox(b);
}

QString TestVermoegenMain::addPerson(const QString& name, const QString& firstName, int type, int number) {
    // The new person belongs to the open application. Names get the same trailing space as in
    // init, and number is the person's position. The result of execute is not checked here, so a
    // failed insert only shows up in later checks.
    const QString id = TMainObject::NewRowIdent();
    store::execute(QStringLiteral("INSERT INTO PERSON (PRS_IDENT, PRS_INDEX_MAINHEADER, PRS_NAME, PRS_VNAME, PRS_TYPE, "
                                  "PRS_NUMBER) VALUES (?, ?, ?, ?, ?, ?)"),
                   {id, m_app, name + QLatin1Char(' '), firstName + QLatin1Char(' '), type, number});
    return id;
}

void TestVermoegenMain::newApplicationShowsDefaults() {
    // Index in this list equals page index, and names the Yes/No boxes, e.g. page 3 gives
    // "SparbYes". The stems below are the VERMAIN column stems in the same order, so page 7 pairs
    // "RvFree" with VEM_RV_FREE_YES.
    const QStringList codes{"Free", "Giro", "Bar", "Sparb", "Akt", "Klv", "Bsp", "RvFree",
                            "Bbg",  "Ubb",  "Kfz", "Spe",   "Alg"};
    const QStringList stems{"FREE", "GIRO", "BAR", "SPARB", "AKT", "KLV", "BSP", "RV_FREE",
                            "BBG",  "UBB",  "KFZ", "SPE",   "ALG"};
    // A new application starts with its answers stored, and the pages show exactly those.
    store::Rows stored = store::select("SELECT * FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {m_app});
    QVERIFY(stored.next());
    for (int page = 0; page < codes.size(); ++page) {
        m_dialog->ShowPage(page);
        // Only the savings page (3) and the gifts page (11) start with Ja. Every other page starts
        // with Nein.
        const bool defaultYes = page == 3 || page == 11;
        QCOMPARE(stored.flag("VEM_" + stems[page] + "_YES"), defaultYes);
        QCOMPARE(stored.flag("VEM_" + stems[page] + "_NO"), !defaultYes);
        QCOMPARE(box(codes[page] + "Yes")->isChecked(), defaultYes);
        QCOMPARE(box(codes[page] + "No")->isChecked(), !defaultYes);
        // Where a page has an asset grid, that grid is visible exactly when Ja is ticked.
        if (FixedGrid* g = m_dialog->assetGrid(page))
            QCOMPARE(g->isVisible(), defaultYes);
        QCOMPARE(m_dialog->Label1->text().isEmpty(), false);
    }
    m_dialog->ShowPage(TVermoegenMainDlg::kPensionPage);
    // The tax-free question starts with Ja. Its sub-question stays hidden because the exemption
    // question RV_FREE starts with Nein.
    QVERIFY(stored.flag("VEM_RV_TAXFREE_YES") && !stored.flag("VEM_RV_TAXFREE_NO"));
    QVERIFY(box("RvTaxYes")->isChecked());
    QVERIFY(!box("RvRenteYes")->isVisible());

    // A row that holds no answer (an imported application) shows none.
    QVERIFY(store::execute("UPDATE VERMAIN SET VEM_SPARB_YES=0, VEM_GIRO_NO=0, VEM_RV_TAXFREE_YES=0 "
                           "WHERE VEM_INDEX_MAINHEADER=?", {m_app}));
    // Showing a page while no application is open makes the dialog treat m_app as a different
    // application when it is restored. The next ShowPage then rereads the row instead of keeping
    // what it loaded earlier.
    MainObject->AntragIdent = QString(); // another application was open in between
    m_dialog->ShowPage(1);
    MainObject->AntragIdent = m_app;
    for (int page : {1, 3}) {
        m_dialog->ShowPage(page);
        QVERIFY(!box(codes[page] + "Yes")->isChecked() && !box(codes[page] + "No")->isChecked());
    }
    m_dialog->ShowPage(TVermoegenMainDlg::kPensionPage);
    QVERIFY(!box("RvTaxYes")->isChecked() && !box("RvTaxNo")->isChecked());
}

void TestVermoegenMain::answerClickWritesEveryPage() {
    m_dialog->ShowPage(1);
    click("GiroYes");
    QVERIFY(grid("Giro")->isVisible());
    store::Rows r = store::select("SELECT * FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {m_app});
    QVERIFY(r.next());
    // The stored row now has Ja for Giro and Nein removed, which matches the ticked box.
    QVERIFY(r.flag("VEM_GIRO_YES") && !r.flag("VEM_GIRO_NO"));
    // The defaults of the pages not visited are stored with the first click.
    QVERIFY(r.flag("VEM_SPARB_YES") && r.flag("VEM_SPE_YES") && r.flag("VEM_ALG_NO") && r.flag("VEM_FREE_NO"));
    QVERIFY(r.flag("VEM_RV_FREE_NO") && r.flag("VEM_RV_TAXFREE_YES") && !r.flag("VEM_RV_TAXFREE_NO"));
    // Text columns without a value are stored as a single space, not as an empty string or NULL.
    QCOMPARE(r.value("VEM_RV_FREE_ISRENTE").toString(), QStringLiteral(" "));
    QCOMPARE(r.value("VEM_RV_FREE_OWNER").toString(), QStringLiteral(" "));
}

void TestVermoegenMain::clickingTickedJaLeavesUnanswered() {
    m_dialog->ShowPage(3);
    FixedGrid* g = grid("Sparb");
    // An entry exists before the click, so the check below shows that unticking Ja neither hides
    // nor clears it.
    g->setCell(0, 0, QStringLiteral("O'Brien, Anna"));
    click("SparbYes");
    QVERIFY(!box("SparbYes")->isChecked() && !box("SparbNo")->isChecked());
    QVERIFY(g->isVisible()); // unticking changes nothing else
    // No application filter is needed, since this test has only one VERMAIN row.
    QCOMPARE(count("SELECT count(*) FROM VERMAIN WHERE VEM_SPARB_YES=0 AND VEM_SPARB_NO=0"), 1);
}

void TestVermoegenMain::bothTrueAndNeitherLoad_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("no");
    QTest::addColumn<bool>("shownYes");
    QTest::addColumn<bool>("shownNo");
    // Both flags set loads as Nein only: Ja unticked, Nein ticked, list hidden. Neither flag set
    // loads with no box ticked.
    QTest::newRow("both") << true << true << false << true;
    QTest::newRow("neither") << false << false << false << false;
    QTest::newRow("yes") << true << false << true << false;
    QTest::newRow("no") << false << true << false << true;
}

void TestVermoegenMain::bothTrueAndNeitherLoad() {
    QFETCH(bool, yes);
    QFETCH(bool, no);
    QFETCH(bool, shownYes);
    QFETCH(bool, shownNo);
    // The benefit and vehicle pages get the same flags, so one run checks the load rule on two
    // pages.
    QVERIFY(store::execute("UPDATE VERMAIN SET VEM_ALG_YES=?, VEM_ALG_NO=?, VEM_KFZ_YES=?, VEM_KFZ_NO=? "
                           "WHERE VEM_INDEX_MAINHEADER=?",
                           {yes, no, yes, no, m_app}));
    // A benefit entry and a person's benefit flag exist, so the load with Nein or no answer can be
    // shown to leave both in place.
    QVERIFY(store::execute("INSERT INTO VERALG (ALG_IDENT, ALG_INDEX_MAINHEADER, ALG_OWNER, ALG_NUMBER) "
                           "VALUES ('A1', ?, 'O''Brien, Anna ', 0)",
                           {m_app}));
    QVERIFY(store::execute("INSERT INTO MAINMONEY (MIP_IDENT, MIP_INDEX_MAINHEADER, MIP_INDEX_PERSON, "
                           "MIP_HAVE_ALG1_YES) VALUES ('M1', ?, ?, 1)",
                           {m_app, m_app}));
    m_dialog->ShowPage(TVermoegenMainDlg::kAlgPage);
    QCOMPARE(box("AlgYes")->isChecked(), shownYes);
    QCOMPARE(box("AlgNo")->isChecked(), shownNo);
    QCOMPARE(box("KfzYes")->isChecked(), shownYes);
    QCOMPARE(grid("Alg")->isVisible(), shownYes);
    // Reading never deletes: the entries and every person's flag stay.
    QCOMPARE(count("SELECT count(*) FROM VERALG WHERE ALG_INDEX_MAINHEADER=?", {m_app}), 1);
    QCOMPARE(count("SELECT count(*) FROM MAINMONEY WHERE MIP_HAVE_ALG1_YES=1"), 1);
    // The stored owner's trailing space is not shown in the cell.
    QCOMPARE(grid("Alg")->text(0, 0), QStringLiteral("O'Brien, Anna"));
}

void TestVermoegenMain::assetListsStoreByPosition_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("prefix");
    // The amount column differs per list: Giro keeps it in column 4, cash in column 1, vehicles in
    // column 6.
    QTest::addColumn<int>("valueColumn"); // an amount cell of the grid
    QTest::addColumn<QString>("key");     // the key text of the filled rows
    QTest::addColumn<QList<int>>("reloadRows");
    const QString owner = QStringLiteral("O'Brien, Anna");
    QTest::newRow("giro") << 1 << "VERGIRO" << "GRO" << 4 << owner << QList<int>{5, 9};
    QTest::newRow("cash") << 2 << "VERBAR" << "BAR" << 1 << owner << QList<int>{5, 9};
    QTest::newRow("savings") << 3 << "VERSPARB" << "SPB" << 5 << owner << QList<int>{5, 9};
    QTest::newRow("securities") << 4 << "VERAKT" << "AKT" << 2 << owner << QList<int>{5, 9};
    QTest::newRow("insurance") << 5 << "VERKLV" << "KLV" << 3 << owner << QList<int>{5, 9};
    QTest::newRow("building society") << 6 << "VERBSPV" << "BSP" << 1 << owner << QList<int>{5, 9};
    QTest::newRow("built land") << 8 << "VERBBG" << "BBG" << 4 << owner << QList<int>{5, 9};
    QTest::newRow("land") << 9 << "VERUBB" << "UBB" << 2 << owner << QList<int>{5, 9};
    QTest::newRow("vehicles") << 10 << "VERKFZ" << "KFZ" << 6 << owner << QList<int>{5, 9};
    QTest::newRow("gifts: purpose is the key") << 11 << "VERSPE" << "SPE" << 2 << "Schenkung an O'Neill"
                                               << QList<int>{5, 9};
    // The benefit list stores positions 5 and 9 like the others, but reloads them packed into rows
    // 0 and 1. The other lists reload at their stored positions.
    QTest::newRow("unemployment benefit: compact") << 12 << "VERALG" << "ALG" << 4 << owner << QList<int>{0, 1};
}

void TestVermoegenMain::assetListsStoreByPosition() {
    QFETCH(int, page);
    QFETCH(QString, table);
    QFETCH(QString, prefix);
    QFETCH(int, valueColumn);
    QFETCH(QString, key);
    QFETCH(QList<int>, reloadRows);
    m_dialog->ShowPage(page);
    FixedGrid* g = m_dialog->assetGrid(page);
    QVERIFY(g);
    // Rows 5 and 9 filled; row 7 has an amount but no key and is dropped; two rows, one owner.
    g->setCell(5, 0, key);
    // Only rows 5 and 9 carry the key, so only they are stored. Their amounts add up to 100.5 +
    // 20.25 = 120.75, and the 999 in row 7 is not part of any total.
    g->setCell(5, valueColumn, 100.5);
    g->setCell(9, 0, key);
    g->setCell(9, valueColumn, 20.25);
    g->setCell(7, valueColumn, 999.0);
    QVERIFY(g->save(SaveMode::Report));
    // For the giro row this reads "SELECT GRO_NUMBER FROM VERGIRO WHERE GRO_INDEX_MAINHEADER=?
    // ORDER BY GRO_NUMBER". The stored number is the grid row.
    const QString sqlRows = QStringLiteral("SELECT %1_NUMBER FROM %2 WHERE %1_INDEX_MAINHEADER=? ORDER BY %1_NUMBER")
                                .arg(prefix, table);
    QList<int> numbers;
    for (store::Rows r = store::select(sqlRows, {m_app}); r.next();)
        numbers << r.integer(prefix + "_NUMBER");
    QCOMPARE(numbers, (QList<int>{5, 9}));
    // The total column uses the answer's stem, which differs from the table prefix for some lists.
    // Savings stores its total in VEM_SPARB_BRUTTO while its rows use SPB. The benefit page keeps
    // no total, so it is not checked.
    const QString answer = page == 3 ? "SPARB" : page == 1 ? "GIRO" : page == 4 ? "AKT" : prefix;
    if (page != TVermoegenMainDlg::kAlgPage)
        QCOMPARE(store::selectValue(QStringLiteral("SELECT VEM_%1_BRUTTO FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?")
                                        .arg(answer),
                                    {m_app})
                     .toDouble(),
                 120.75);

    // A save with nothing changed leaves the rows as they are, identifiers and positions included.
    const QString sqlIdents = QStringLiteral("SELECT group_concat(%1_IDENT) FROM %2 WHERE %1_INDEX_MAINHEADER=?")
                                  .arg(prefix, table);
    const QString before = store::selectValue(sqlIdents, {m_app}).toString();
    QVERIFY(g->save(SaveMode::Report));
    QVERIFY(!before.isEmpty());
    QCOMPARE(store::selectValue(sqlIdents, {m_app}).toString(), before);

    // Leaving for a different page and coming back makes the grid read its rows again from the
    // store. Page 1 goes via 2, every other page via 1.
    m_dialog->ShowPage(page == 1 ? 2 : 1);
    m_dialog->ShowPage(page);
    // All twenty rows are checked, so a stored row showing up at a wrong position or twice would
    // be caught.
    for (int row = 0; row < 20; ++row) {
        const bool filled = reloadRows.contains(row);
        QCOMPARE(g->text(row, 0), filled ? key : QString());
    }
    QCOMPARE(g->amount(reloadRows.at(0), valueColumn), 100.5);
    QCOMPARE(g->amount(reloadRows.at(1), valueColumn), 20.25);
}

void TestVermoegenMain::unreadableOrEmptyCellsStoreEmpty() {
    m_dialog->ShowPage(3);
    FixedGrid* g = grid("Sparb");
    g->setCell(0, 0, QStringLiteral("O'Brien, Anna"));
    // Only the owner is filled. The row is still stored, and every other column takes its empty
    // form.
    QVERIFY(g->save(SaveMode::Report));
    store::Rows r = store::select("SELECT * FROM VERSPARB WHERE SPB_INDEX_MAINHEADER=?", {m_app});
    QVERIFY(r.next());
    QCOMPARE(r.value("SPB_OWNER").toString(), QStringLiteral("O'Brien, Anna "));
    // An empty text cell is stored as a single space, an empty amount as 0.
    QCOMPARE(r.value("SPB_BLZ").toString(), QStringLiteral(" "));
    QCOMPARE(r.amount("SPB_BRUTTO"), 0.0);
}

void TestVermoegenMain::choiceAndDateCellsStoreTheirColumns_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("column");
    // Choice cells hold the index of the chosen entry, and -1 means none. Date cells hold a QDate.
    QTest::addColumn<QVariant>("cell");       // as the grid holds it (an entry's index, a date)
    // Evaluated over the stored row. SQLite's || joins values as text, so a Ja/Nein pair stored as
    // 1 and 0 reads "10".
    QTest::addColumn<QString>("expression");  // over the stored row
    QTest::addColumn<QString>("expected");
    QTest::newRow("insurance: Nein") << 5 << 6 << QVariant(0) << "KLV_ISRENTE" << "0";
    QTest::newRow("insurance: Riester") << 5 << 6 << QVariant(1) << "KLV_ISRENTE" << "1";
    QTest::newRow("insurance: Altersvorsorge") << 5 << 6 << QVariant(2) << "KLV_ISRENTE" << "2";
    QTest::newRow("building society: Nein") << 6 << 2 << QVariant(0) << "BSP_LOCK_YES || BSP_LOCK_NO" << "01";
    // Here index 1 is Ja. On the housing-benefit column below, index 0 is Ja, so the mapping
    // differs from column to column.
    QTest::newRow("building society: Ja") << 6 << 2 << QVariant(1) << "BSP_LOCK_YES || BSP_LOCK_NO" << "10";
    QTest::newRow("benefit weekly") << 12 << 3 << QVariant(0) << "ALG_WOCHE || ALG_TAG" << "10";
    QTest::newRow("benefit daily") << 12 << 3 << QVariant(1) << "ALG_WOCHE || ALG_TAG" << "01";
    // No choice stores 0 in both columns, reading "00".
    QTest::newRow("benefit: not chosen") << 12 << 3 << QVariant(-1) << "ALG_WOCHE || ALG_TAG" << "00";
    QTest::newRow("housing benefit Ja") << 12 << 5 << QVariant(0) << "ALG_WOHN_YES || ALG_WOHN_NO" << "10";
    QTest::newRow("housing benefit Nein") << 12 << 5 << QVariant(1) << "ALG_WOHN_YES || ALG_WOHN_NO" << "01";
    QTest::newRow("suspension Ja") << 12 << 7 << QVariant(0) << "ALG_SPERR_DUR_YES" << "1";
    // One column only: "Nein" and no answer store the same and read back as no answer.
    QTest::newRow("suspension Nein") << 12 << 7 << QVariant(1) << "ALG_SPERR_DUR_YES" << "0";
    QTest::newRow("lapsed Ja") << 12 << 10 << QVariant(0) << "ALG_SPERR_YES" << "1";
    // Benefit dates are stored as day.month.year text with a trailing space, and an empty date as
    // a single space. The gift date below is stored in year-month-day form instead.
    QTest::newRow("end as text") << 12 << 2 << QVariant(QDate(2024, 3, 31)) << "ALG_ENDE" << "31.03.2024 ";
    // This column name contains a hyphen, so the expression has to quote it.
    QTest::newRow("lapsed since as text") << 12 << 11 << QVariant(QDate(2024, 1, 2)) << "\"ALG-SPERR_ENDE\""
                                          << "02.01.2024 ";
    QTest::newRow("no end") << 12 << 2 << QVariant(QDate()) << "ALG_ENDE" << " ";
    QTest::newRow("gift date") << 11 << 1 << QVariant(QDate(2020, 5, 1)) << "SPE_DATE" << "2020-05-01";
}

void TestVermoegenMain::choiceAndDateCellsStoreTheirColumns() {
    QFETCH(int, page);
    QFETCH(int, column);
    QFETCH(QVariant, cell);
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    m_dialog->ShowPage(page);
    FixedGrid* g = m_dialog->assetGrid(page);
    // The gifts list is keyed by purpose, not owner. Row 0 needs its key cell filled, or the row
    // would be dropped on save.
    g->setCell(0, 0, page == 11 ? QStringLiteral("Spende") : QStringLiteral("O'Brien, Anna"));
    g->setCell(0, column, cell);
    QVERIFY(g->save(SaveMode::Report));
    // The table follows from the grid's name, and any grid not named here is taken to be the
    // benefit grid.
    const QString table = g->objectName() == "KlvGrid"   ? "VERKLV"
                          : g->objectName() == "BspGrid" ? "VERBSPV"
                          : g->objectName() == "SpeGrid" ? "VERSPE"
                                                         : "VERALG";
    // There is no WHERE clause, because the single save above wrote the only row of that table.
    QCOMPARE(store::selectValue(QStringLiteral("SELECT %1 FROM %2").arg(expression, table)).toString(), expected);
    // Read back as it was chosen.
    m_dialog->ShowPage(1);
    m_dialog->ShowPage(page);
    // A Nein stored in a single column cannot be told from no answer, so that one case reads back
    // as -1.
    const bool oneColumnNo = QByteArray(QTest::currentDataTag()) == "suspension Nein";
    QCOMPARE(g->cell(0, column), oneColumnNo ? QVariant(-1) : cell);
}

void TestVermoegenMain::neinKeepsEntriesAndTotal() {
    // The window is shown so the boxes are visible and click() accepts them.
    m_dialog->show();
    m_dialog->ShowPage(2);
    click("BarYes");
    grid("Bar")->setCell(0, 0, QStringLiteral("O'Brien, Anna"));
    grid("Bar")->setCell(0, 1, 300.0);
    QVERIFY(grid("Bar")->save(SaveMode::Report));
    click("BarNo");
    QVERIFY(!grid("Bar")->isVisible());
    QCOMPARE(count("SELECT count(*) FROM VERBAR"), 1);
    // Nein hides the list but keeps both the stored entry and the stored total.
    QCOMPARE(store::selectValue("SELECT VEM_BAR_BRUTTO FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {m_app}).toDouble(),
             300.0);
    click("BarYes");
    // Ja again shows the kept entry with its amount.
    QCOMPARE(grid("Bar")->amount(0, 1), 300.0);
}

void TestVermoegenMain::typedCellsAreStoredOnForward() {
    m_dialog->show();
    m_dialog->ShowPage(1);
    click("GiroYes");
    FixedGrid* g = grid("Giro");
    g->setCell(0, 0, QStringLiteral("O'Brien, Anna"));
    typeCell(g, 0, 1, QStringLiteral("Sparkasse"));
    // Both editors stay open. Nothing has been written to the store at this point.
    typeCell(g, 0, 4, QStringLiteral("1234,5"));
    // Forward moves from page 1 to page 2. On the way, the open editors' text is taken over and
    // the list is saved, including the comma amount read as 1234.5 and the updated total.
    QTest::mouseClick(m_dialog->SpeedButton1, Qt::LeftButton);
    QCOMPARE(m_dialog->currentPage(), 2);
    store::Rows r = store::select("SELECT * FROM VERGIRO WHERE GRO_INDEX_MAINHEADER=?", {m_app});
    QVERIFY(r.next());
    QCOMPARE(r.text("GRO_BANK"), QStringLiteral("Sparkasse"));
    QCOMPARE(r.amount("GRO_BRUTTO"), 1234.5);
    QCOMPARE(store::selectValue("SELECT VEM_GIRO_BRUTTO FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {m_app}).toDouble(),
             1234.5);
}

void TestVermoegenMain::clearRowAndAll_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<int>("rowsLeft");
    // Declining keeps both rows. Clearing the row removes only the current row 3, and clearing all
    // removes both.
    QTest::newRow("row, no") << "ClearRowButton" << false << 2;
    QTest::newRow("row, yes") << "ClearRowButton" << true << 1;
    QTest::newRow("all, no") << "ClearAllButton" << false << 2;
    QTest::newRow("all, yes") << "ClearAllButton" << true << 0;
}

void TestVermoegenMain::clearRowAndAll() {
    QFETCH(QString, button);
    QFETCH(bool, confirmed);
    QFETCH(int, rowsLeft);
    m_dialog->show();
    m_dialog->ShowPage(8);
    click("BbgYes");
    FixedGrid* g = grid("Bbg");
    g->setCell(0, 0, QStringLiteral("O'Brien, Anna"));
    g->setCell(0, 4, 1000.0);
    g->setCell(3, 0, QStringLiteral("O'Brien, Anna"));
    g->setCell(3, 4, 500.0);
    QVERIFY(g->save(SaveMode::Report));
    // The current row is 3, so clearing the row targets the 500 entry and leaves the 1000 one.
    g->setCurrentCell(3, 1);
    // The answer has to be queued before the click, since the confirmation is asked while the
    // click is handled.
    m_messages->answer({confirmed ? store::Answer::Yes : store::Answer::No});
    auto* b = m_dialog->findChild<QToolButton*>("Bbg" + button);
    QVERIFY(b && b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(m_messages->texts().size(), 1);
    QCOMPARE(m_messages->texts().first(), button == "ClearRowButton"
                                              ? QStringLiteral("Wollen Sie den Inhalt der Zeile löschen?")
                                              : QStringLiteral("Wollen Sie den gesamten Inhalt der Tabelle löschen?"));
    QCOMPARE(count("SELECT count(*) FROM VERBBG WHERE BBG_INDEX_MAINHEADER=?", {m_app}), rowsLeft);
    // Worked totals: both rows give 1000 + 500 = 1500. Only row 0 gives 1000, and no rows give 0.
    const double total = rowsLeft == 2 ? 1500 : rowsLeft == 1 ? 1000 : 0;
    QCOMPARE(store::selectValue("SELECT VEM_BBG_BRUTTO FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {m_app}).toDouble(),
             total);
}

void TestVermoegenMain::failedInsertKeepsOldList() {
    m_dialog->ShowPage(1);
    FixedGrid* g = grid("Giro");
    g->setCell(0, 0, QStringLiteral("O'Brien, Anna"));
    g->setCell(0, 4, 10.0);
    QVERIFY(g->save(SaveMode::Report));
    // The trigger aborts only inserts whose bank starts with FAIL. The first entry is already
    // stored, so only the new row's insert is refused.
    QVERIFY(store::execute("CREATE TRIGGER refuse BEFORE INSERT ON VERGIRO WHEN NEW.GRO_BANK LIKE 'FAIL%' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    g->setCell(1, 0, QStringLiteral("O'Brien, Anna"));
    g->setCell(1, 1, QStringLiteral("FAIL"));
    g->setCell(1, 4, 90.0);
    // The failed save changes nothing: the old row stays, and the total stays 10 instead of 100.
    QVERIFY(!g->save(SaveMode::Silent));
    QCOMPARE(count("SELECT count(*) FROM VERGIRO WHERE GRO_INDEX_MAINHEADER=?", {m_app}), 1);
    QCOMPARE(store::selectValue("SELECT VEM_GIRO_BRUTTO FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {m_app}).toDouble(),
             10.0);
}

void TestVermoegenMain::algNoClickDeletesInOneStep() {
    QVERIFY(store::execute("UPDATE VERMAIN SET VEM_ALG_YES=1, VEM_ALG_NO=0 WHERE VEM_INDEX_MAINHEADER=?", {m_app}));
    QVERIFY(store::execute("INSERT INTO VERALG (ALG_IDENT, ALG_INDEX_MAINHEADER, ALG_OWNER, ALG_NUMBER) "
                           "VALUES ('A1', ?, 'O''Brien, Anna ', 0)",
                           {m_app}));
    // The person's benefit flag is set as well, so the Nein click can be seen clearing it.
    QVERIFY(store::execute("INSERT INTO MAINMONEY (MIP_IDENT, MIP_INDEX_MAINHEADER, MIP_INDEX_PERSON, "
                           "MIP_HAVE_ALG1_YES) VALUES ('M1', ?, ?, 1)",
                           {m_app, m_app}));
    // Another application's entries are out of reach, however its key is spelt.
    QVERIFY(store::execute("INSERT INTO VERALG (ALG_IDENT, ALG_INDEX_MAINHEADER, ALG_NUMBER) "
                           "VALUES ('B1', 'x'' OR ''1''=''1', 0)"));
    m_dialog->show();
    m_dialog->ShowPage(TVermoegenMainDlg::kAlgPage);
    QCOMPARE(grid("Alg")->text(0, 0), QStringLiteral("O'Brien, Anna"));
    click("AlgNo");
    // Nein on the benefit page deletes without asking. The entries, the persons' flags and the
    // answer change together.
    QVERIFY(m_messages->texts().isEmpty()); // no confirmation
    QCOMPARE(count("SELECT count(*) FROM VERALG WHERE ALG_INDEX_MAINHEADER=?", {m_app}), 0);
    QCOMPARE(count("SELECT count(*) FROM VERALG"), 1);
    QCOMPARE(count("SELECT count(*) FROM MAINMONEY WHERE MIP_HAVE_ALG1_YES=1"), 0);
    QCOMPARE(grid("Alg")->text(0, 0), QString());
    QCOMPARE(count("SELECT count(*) FROM VERMAIN WHERE VEM_ALG_NO=1 AND VEM_ALG_YES=0"), 1);
    // "Ja" again shows an empty list.
    click("AlgYes");
    QCOMPARE(grid("Alg")->text(0, 0), QString());
}

void TestVermoegenMain::algNoStepsAreAtomic() {
    QVERIFY(store::execute("UPDATE VERMAIN SET VEM_ALG_YES=1, VEM_ALG_NO=0 WHERE VEM_INDEX_MAINHEADER=?", {m_app}));
    QVERIFY(store::execute("INSERT INTO VERALG (ALG_IDENT, ALG_INDEX_MAINHEADER, ALG_OWNER, ALG_NUMBER) "
                           "VALUES ('A1', ?, 'O''Brien, Anna ', 0)",
                           {m_app}));
    QVERIFY(store::execute("INSERT INTO MAINMONEY (MIP_IDENT, MIP_INDEX_MAINHEADER, MIP_INDEX_PERSON, "
                           "MIP_HAVE_ALG1_YES) VALUES ('M1', ?, ?, 1)",
                           {m_app, m_app}));
    // Every update of MAINMONEY is refused, so the step clearing the persons' flags fails.
    QVERIFY(store::execute("CREATE TRIGGER refuse BEFORE UPDATE ON MAINMONEY "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    m_dialog->show();
    m_dialog->ShowPage(TVermoegenMainDlg::kAlgPage);
    click("AlgNo");
    // An error is shown, and every step of the Nein is undone: the entries stay, the application's
    // own answer is not set to Nein, and the list still shows the entry.
    QVERIFY(!m_messages->texts().isEmpty()); // the failure is shown
    QCOMPARE(count("SELECT count(*) FROM VERALG WHERE ALG_INDEX_MAINHEADER=?", {m_app}), 1);
    QCOMPARE(count("SELECT count(*) FROM MAINHEADER WHERE BDG_IDENT=? AND BDG_ALG1_NO=1", {m_app}), 0);
    QCOMPARE(grid("Alg")->text(0, 0), QStringLiteral("O'Brien, Anna"));
}

// Unemployment benefit I on this page and the applicant's question about basic income support in the
// last three months are two questions: neither loading nor answering this page touches the other's answer.
void TestVermoegenMain::algAnswerLeavesTheApplicantsQuestion() {
    // The applicant's answer is set to a value the page would never write ("011": no Ja, Nein,
    // unchanged). Any write to it would therefore show up.
    QVERIFY(store::execute("UPDATE MAINHEADER SET BDG_ALG1_YES=0, BDG_ALG1_NO=1, BDG_ALG1_NOCHANGE=1 "
                           "WHERE BDG_IDENT=?",
                           {m_app}));
    QVERIFY(store::execute("UPDATE VERMAIN SET VEM_ALG_YES=1, VEM_ALG_NO=0 WHERE VEM_INDEX_MAINHEADER=?", {m_app}));
    const auto applicantsAnswer = [this] {
        // Joins the three flags into one text, e.g. 0, 1 and 1 give "011".
        return store::selectValue("SELECT BDG_ALG1_YES || BDG_ALG1_NO || BDG_ALG1_NOCHANGE FROM MAINHEADER "
                                  "WHERE BDG_IDENT=?",
                                  {m_app})
            .toString();
    };
    m_dialog->show();
    m_dialog->ShowPage(TVermoegenMainDlg::kAlgPage);
    QCOMPARE(applicantsAnswer(), QStringLiteral("011"));
    click("AlgNo");
    QCOMPARE(count("SELECT count(*) FROM VERMAIN WHERE VEM_ALG_NO=1 AND VEM_ALG_YES=0"), 1);
    click("AlgYes");
    QCOMPARE(count("SELECT count(*) FROM VERMAIN WHERE VEM_ALG_NO=0 AND VEM_ALG_YES=1"), 1);
    QCOMPARE(applicantsAnswer(), QStringLiteral("011"));
}

void TestVermoegenMain::applicationSwitchRereadsAnswers() {
    const QString first = m_app;
    m_dialog->show();
    m_dialog->ShowPage(10);
    click("KfzYes");
    // The window loaded the first application. This second one starts with its own defaults, Nein
    // for vehicles and Ja for savings.
    const QString second = createTestApplication(QStringLiteral("Zweiter Antrag"));
    QVERIFY(!second.isEmpty() && second != first);
    // The window still shows the first application's answers: a click writes nothing of them into the
    // second, and the boxes then show the second's.
    click("KfzNo");
    QVERIFY(box("KfzNo")->isChecked() && !box("KfzYes")->isChecked());
    // The Nein click wrote none of the first application's answers into the second. The second
    // still holds its start values, which happen to agree with the click.
    QCOMPARE(count("SELECT count(*) FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=? AND NOT VEM_KFZ_YES AND VEM_KFZ_NO "
                   "AND VEM_SPARB_YES",
                   {second}),
             1); // still the answers it started with
    click("KfzYes");
    // The Ja click now lands in the second application. The first still holds the Ja it got before
    // the switch.
    QCOMPARE(count("SELECT VEM_KFZ_YES FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {second}), 1);
    QCOMPARE(count("SELECT VEM_KFZ_YES FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {first}), 1);
    // Going back to the first shows its answers again.
    QVERIFY(store::openApplication(first));
    // Showing the page again rereads the first application's stored answers.
    m_dialog->ShowPage(10);
    QVERIFY(box("KfzYes")->isChecked());
}

void TestVermoegenMain::clickBeforePensionPageKeepsNames() {
    const QString partner = addPerson("Meier", "Jo", 1, 2);
    // The pension list and its stored names exist before the dialog has loaded the pension page.
    QVERIFY(store::execute("INSERT INTO VERRVPERSON VALUES ('R1', ?, ?, 0)", {m_app, partner}));
    QVERIFY(store::execute("UPDATE VERMAIN SET VEM_RV_FREE_OWNER='Meier, Jo / ' WHERE VEM_INDEX_MAINHEADER=?",
                           {m_app}));
    m_dialog->ShowPage(1);
    click("GiroYes");
    // Writing every page's answers on the first click must keep the stored names. It must not
    // rebuild them from a pension list the dialog never loaded.
    QCOMPARE(store::selectValue("SELECT VEM_RV_FREE_OWNER FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {m_app})
                 .toString(),
             QStringLiteral("Meier, Jo / "));
}

void TestVermoegenMain::exemptionCounts_data() {
    // Type 0 is the applicant. Per the row names, type 1 is a partner and type 2 a child.
    QTest::addColumn<QList<int>>("types");   // in order of their numbers; the applicant is number 1
    QTest::addColumn<QList<int>>("counts");  // typed per row of the list
    QTest::addColumn<int>("joint");
    QTest::addColumn<int>("applicant");
    QTest::addColumn<int>("partner");
    QTest::newRow("one person") << QList<int>{0} << QList<int>{3} << 1 << 3 << 0;
    QTest::newRow("partner second") << QList<int>{0, 1} << QList<int>{2, 4} << 0 << 2 << 4;
    // The partner is found by type, not by position. The partner is the third person here with
    // count 2, and the child's 5 goes to neither stored field.
    QTest::newRow("child added before the partner") << QList<int>{0, 2, 1} << QList<int>{1, 5, 2} << 2 << 1 << 2;
    // Counts of 0 still store one row per person, as the join count below checks.
    QTest::newRow("count 0 keeps the row") << QList<int>{0, 1} << QList<int>{0, 0} << 0 << 0 << 0;
}

void TestVermoegenMain::exemptionCounts() {
    QFETCH(QList<int>, types);
    QFETCH(QList<int>, counts);
    QFETCH(int, joint);
    QFETCH(int, applicant);
    QFETCH(int, partner);
    // Added persons are numbered from 2, since the applicant holds number 1.
    for (int i = 1; i < types.size(); ++i)
        addPerson(QStringLiteral("Person%1").arg(i), QStringLiteral("X"), types[i], i + 1);
    m_dialog->show();
    m_dialog->ShowPage(0);
    click("FreeYes");
    auto* table = m_dialog->findChild<QTableWidget*>("FreeGrid");
    QVERIFY(table && table->isVisible());
    // One row per person, applicant included, with the applicant first.
    QCOMPARE(table->rowCount(), types.size());
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("O'Brien, Anna"));
    for (int row = 0; row < counts.size(); ++row) {
        auto* spin = m_dialog->findChild<QSpinBox*>(QStringLiteral("FreeCount%1").arg(row));
        QVERIFY(spin);
        // Typed twice: the first change inserts the person's row, the second updates it.
        spin->setFocus();
        spin->selectAll();
        // Typing count + 1 and then count gives two changes, so both the insert and the later
        // update of each person's row are used. With count 0 the values are 1 and then 0.
        QTest::keyClicks(spin, QString::number(counts[row] + 1));
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(counts[row]));
    }
    auto* jointEdit = m_dialog->findChild<QSpinBox*>("FreeJointEdit");
    jointEdit->setFocus();
    jointEdit->selectAll();
    QTest::keyClicks(jointEdit, QString::number(joint));
    // Joining PERSON limits the count to this application's persons.
    QCOMPARE(count("SELECT count(*) FROM VERFREE JOIN PERSON ON PRS_IDENT=FRA_INDEX_PERSON WHERE PRS_INDEX_MAINHEADER=?",
                   {m_app}),
             types.size());
    store::Rows r = store::select("SELECT * FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {m_app});
    QVERIFY(r.next());
    QCOMPARE(r.integer("VEM_FREE_MAINPERSON"), applicant);
    QCOMPARE(r.integer("VEM_FREE_PARTNER"), partner);
    QCOMPARE(r.integer("VEM_FREE_ALL"), joint);

    // Going away and back rereads the counts and the joint value from the store.
    m_dialog->ShowPage(1);
    m_dialog->ShowPage(0);
    for (int row = 0; row < counts.size(); ++row)
        QCOMPARE(m_dialog->findChild<QSpinBox*>(QStringLiteral("FreeCount%1").arg(row))->value(), counts[row]);
    QCOMPARE(jointEdit->value(), joint);
}

void TestVermoegenMain::exemptionCountFailureIsReported() {
    // Every insert into VERFREE is refused, so the first count change cannot be stored.
    QVERIFY(store::execute("CREATE TRIGGER refuse BEFORE INSERT ON VERFREE "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    m_dialog->show();
    m_dialog->ShowPage(0);
    click("FreeYes");
    auto* spin = m_dialog->findChild<QSpinBox*>("FreeCount0");
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, "2");
    // Exactly one error message is shown. The spin box keeps the typed 2, and nothing is written.
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().kind, store::MessageKind::Error);
    QCOMPARE(spin->value(), 2);
    QCOMPARE(count("SELECT count(*) FROM VERFREE"), 0);
}

void TestVermoegenMain::pensionListStoresPersonsAndNames() {
    // Two persons of the same name: the list keeps which one was chosen.
    const QString first = addPerson("Meier", "Jo", 1, 2);
    const QString second = addPerson("Meier", "Jo", 2, 3);
    m_dialog->show();
    m_dialog->ShowPage(TVermoegenMainDlg::kPensionPage);
    click("RvFreeYes");
    click("RvRenteYes");
    FixedGrid* g = grid("RvPerson");
    QVERIFY(g->isVisible());
    // The grid holds person identifiers, not names. Choosing the second of two equal names
    // therefore stores that person's identifier.
    g->setCell(2, 0, second);
    g->setCell(4, 0, m_app);
    QVERIFY(g->save(SaveMode::Report));
    QStringList stored;
    for (store::Rows r = store::select("SELECT RVP_INDEX_PERSON, RVP_NUMBER FROM VERRVPERSON WHERE "
                                       "RVP_INDEX_MAINHEADER=? ORDER BY RVP_NUMBER",
                                       {m_app});
         r.next();)
        stored << r.text("RVP_INDEX_PERSON") + "@" + QString::number(r.integer("RVP_NUMBER"));
    // The stored number is the grid row, so rows 2 and 4 store 2 and 4.
    QCOMPARE(stored, (QStringList{second + "@2", m_app + "@4"}));
    QVERIFY(!stored.join(',').contains(first));
    // The list's save also writes the names the print shows.
    QCOMPARE(store::selectValue("SELECT VEM_RV_FREE_OWNER FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {m_app})
                 .toString(),
             QStringLiteral("Meier, Jo / O'Brien, Anna / "));
    QCOMPARE(store::selectValue("SELECT VEM_RV_FREE_ISRENTE FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {m_app})
                 .toString()
                 .trimmed(),
             QStringLiteral("Ja"));

    // Back in order of position, from the top.
    m_dialog->ShowPage(6);
    // Reloading packs the entries into rows 0 and 1 in order of their numbers. Row 2 then stays
    // empty.
    m_dialog->ShowPage(TVermoegenMainDlg::kPensionPage);
    QCOMPARE(g->text(0, 0), second);
    QCOMPARE(g->text(1, 0), m_app);
    QCOMPARE(g->text(2, 0), QString());

    // A failing insert keeps the old list and the old names.
    QVERIFY(store::execute("CREATE TRIGGER refuse BEFORE INSERT ON VERRVPERSON WHEN NEW.RVP_NUMBER=3 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    g->setCell(3, 0, first);
    QVERIFY(!g->save(SaveMode::Silent));
    // The failed save keeps the two old entries and the old joined names.
    QCOMPARE(count("SELECT count(*) FROM VERRVPERSON WHERE RVP_INDEX_MAINHEADER=?", {m_app}), 2);
    QCOMPARE(store::selectValue("SELECT VEM_RV_FREE_OWNER FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?", {m_app})
                 .toString(),
             QStringLiteral("Meier, Jo / O'Brien, Anna / "));
}

void TestVermoegenMain::pensionRules() {
    m_dialog->show();
    m_dialog->ShowPage(TVermoegenMainDlg::kPensionPage);
    // The pension sub-question is hidden while exemption is Nein.
    QVERIFY(!box("RvRenteYes")->isVisible());
    click("RvFreeYes");
    // Ja on exemption shows the sub-question with Nein ticked. The person list needs both answers
    // to be Ja.
    QVERIFY(box("RvRenteYes")->isVisible() && box("RvRenteNo")->isChecked());
    QVERIFY(!grid("RvPerson")->isVisible());
    click("RvRenteYes");
    QVERIFY(grid("RvPerson")->isVisible());
    click("RvFreeNo");
    // Nein on exemption hides the sub-question again and sets it back to Nein. The stored
    // sub-answer becomes blank, as the query below checks.
    QVERIFY(!box("RvRenteYes")->isVisible() && box("RvRenteNo")->isChecked());
    QVERIFY(!grid("RvPerson")->isVisible());
    // The complementary question: clicking the ticked box ticks the other.
    click("RvTaxYes");
    // Unlike the asset pages, the tax question never ends with no answer: clicking the ticked Ja
    // moves the tick to Nein.
    QVERIFY(box("RvTaxNo")->isChecked() && !box("RvTaxYes")->isChecked());
    QCOMPARE(count("SELECT count(*) FROM VERMAIN WHERE VEM_RV_TAXFREE_NO=1 AND VEM_RV_FREE_NO=1 "
                   "AND TRIM(VEM_RV_FREE_ISRENTE)=''"),
             1);
    // Stored exemption "Nein" with a sub-answer "Ja" (possible through import) shows no list.
    QVERIFY(store::execute("UPDATE VERMAIN SET VEM_RV_FREE_YES=0, VEM_RV_FREE_NO=1, VEM_RV_FREE_ISRENTE='Ja '"));
    const QString other = createTestApplication(QStringLiteral("Anderer"));
    QVERIFY(store::execute("UPDATE VERMAIN SET VEM_RV_FREE_YES=0, VEM_RV_FREE_NO=1, VEM_RV_FREE_ISRENTE='Ja ' "
                           "WHERE VEM_INDEX_MAINHEADER=?",
                           {other}));
    // The stored Ja sub-answer is shown ticked, but the list stays hidden because exemption is
    // Nein.
    m_dialog->ShowPage(TVermoegenMainDlg::kPensionPage);
    QVERIFY(box("RvRenteYes")->isChecked());
    QVERIFY(!grid("RvPerson")->isVisible());
}

void TestVermoegenMain::chaining() {
    // A persons dialog with eight pages and a housing dialog with one. The factories hand out
    // these instances, so the test can read shownPage afterwards.
    auto* persons = new Neighbour(1, 8);
    auto* housing = new Neighbour(4, 1);
    store::DialogRegistry& registry = store::DialogRegistry::instance();
    registry.registerFactory(1, [persons] { return persons; });
    registry.registerFactory(4, [housing] { return housing; });
    m_dialog->show();
    m_dialog->ShowPage(0);
    // Back from the first page opens the persons dialog on its last page, index 7 of 8.
    QTest::mouseClick(m_dialog->SpeedButton2, Qt::LeftButton);
    QCOMPARE(persons->shownPage, 7);
    m_dialog->ShowPage(TVermoegenMainDlg::kAlgPage);
    QTest::mouseClick(m_dialog->SpeedButton1, Qt::LeftButton);
    // Forward from the benefit page goes to panel 3 when one is registered, and otherwise to panel
    // 4.
    QCOMPARE(housing->shownPage, 0); // without a claims dialog, housing follows
    auto* claims = new Neighbour(3, 3);
    registry.registerFactory(3, [claims] { return claims; });
    m_dialog->ShowPage(TVermoegenMainDlg::kAlgPage);
    QTest::mouseClick(m_dialog->SpeedButton1, Qt::LeftButton);
    QCOMPARE(claims->shownPage, 0);
    m_dialog->ShowPage(4);
    // Back from a middle page stays in this dialog. It moves from page 4 to page 3 and sets that
    // page's title.
    QTest::mouseClick(m_dialog->SpeedButton2, Qt::LeftButton);
    QCOMPARE(m_dialog->currentPage(), 3);
    QCOMPARE(m_dialog->Label1->text(), QStringLiteral("Vermögenswerte - Sparbücher/ -Konten"));
    // The registry still holds factories for these pointers until cleanup clears it.
    delete persons;
    delete housing;
    delete claims;
}

void TestVermoegenMain::noOpenApplicationWritesNothing() {
    // With no application open, the answers, lists and counts below are stored nowhere.
    MainObject->AntragIdent.clear();
    m_dialog->show();
    m_dialog->ShowPage(1);
    click("GiroYes");
    grid("Giro")->setCell(0, 0, QStringLiteral("O'Brien, Anna"));
    // The save still reports success and shows no message.
    QVERIFY(grid("Giro")->save(SaveMode::Report));
    m_dialog->ShowPage(TVermoegenMainDlg::kPensionPage);
    click("RvFreeYes");
    click("RvRenteYes");
    grid("RvPerson")->setCell(0, 0, m_app);
    QVERIFY(grid("RvPerson")->save(SaveMode::Report));
    m_dialog->ShowPage(0);
    click("FreeYes");
    QVERIFY(m_messages->texts().isEmpty());
    // No list rows and no Ja flags were written for any application.
    QCOMPARE(count("SELECT count(*) FROM VERGIRO") + count("SELECT count(*) FROM VERRVPERSON") +
                 count("SELECT count(*) FROM VERMAIN WHERE VEM_GIRO_YES OR VEM_RV_FREE_YES OR VEM_FREE_YES"),
             0);
}

// `velmora-cli estimate --json` on this test's program folder, as a user runs it beside the window.
QJsonObject TestVermoegenMain::estimate() const {
    // Runs the program's command-line tool from two levels above the test binary. It uses this
    // test's home and selects the applicant by surname, with a fixed law and reference date, and
    // asks for JSON output.
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../../velmora-cli"),
            {QStringLiteral("--home"), m_home->path(), QStringLiteral("estimate"), QStringLiteral("O'Brien"),
             QStringLiteral("--law"), QStringLiteral("2007"), QStringLiteral("--date"), QStringLiteral("2024-06-15"),
             QStringLiteral("--json")});
    // 3: the result is incomplete (a person without a birth date); its figures are still given.
    if (!p.waitForFinished(60000) || (p.exitCode() != 0 && p.exitCode() != 3)) {
        qWarning("velmora-cli: %s", p.readAllStandardError().constData());
        return {};
    }
    // Output that is not a JSON object also gives an empty object.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

void TestVermoegenMain::estimateFollowsEnteredAssets() {
    const auto assetsOf = [](const QJsonObject& result, int row) {
        // Reads the "assets" figure of the given row in the result's "assets" array. A missing row
        // or key reads as 0.
        return result.value(QStringLiteral("assets")).toArray().at(row).toObject().value(QStringLiteral("assets")).toDouble();
    };
    const QJsonObject before = estimate();
    QVERIFY(!before.isEmpty());
    // Nothing has been entered yet, so the first row shows no assets.
    QCOMPARE(assetsOf(before, 0), 0.0);

    m_dialog->show();
    m_dialog->ShowPage(1);
    click("GiroYes");
    grid("Giro")->setCell(0, 0, QStringLiteral("O'Brien, Anna"));
    typeCell(grid("Giro"), 0, 4, QStringLiteral("2500"));
    // Forward takes over the typed amount and saves it, so the tool reads it from the store.
    QTest::mouseClick(m_dialog->SpeedButton1, Qt::LeftButton);
    m_dialog->ShowPage(10);
    click("KfzYes");
    grid("Kfz")->setCell(0, 0, QStringLiteral("O'Brien, Anna"));
    typeCell(grid("Kfz"), 0, 6, QStringLiteral("12000"));
    // The vehicle's amount is saved the same way before the second run.
    QTest::mouseClick(m_dialog->SpeedButton1, Qt::LeftButton);

    const QJsonObject after = estimate();
    QVERIFY(!after.isEmpty());
    // The account counts whole, the car because it is worth more than the exempt amount.
    QCOMPARE(assetsOf(after, 0), 14500.0);
    const QJsonArray rows = after.value(QStringLiteral("assets")).toArray();
    // The last row of the array is the total row, named "Gesamt".
    QCOMPARE(rows.last().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Gesamt"));
    // Worked total: 2500 + 12000 = 14500.
    QCOMPARE(rows.last().toObject().value(QStringLiteral("assets")).toDouble(), 14500.0);
}

// Creates the application object and runs every test slot. The moc include is needed because this
// class is declared with Q_OBJECT inside the .cpp.
QTEST_MAIN(TestVermoegenMain)
#include "tst_vermoegenmain.moc"
