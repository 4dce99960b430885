// The sheet catalogue on small applications: which sheets and copies each condition and repetition
// gives, what each copy's data sets hold, and the failures. Probe templates stand in for the real ones.

#include "PrintTestSupport.h"

#include <QTest>
#include <memory>

using namespace printtest;
using printing::Mode;

namespace {

// Person ident given to the second claim row in unbornChild; the expected print shows that row
// with the name "noch ungeboren" and an empty first name, next to the real child.
const QString kUnborn = QStringLiteral("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}");

// Builds one MAINMONEY row tying a person to an application, with a fresh row ident on each call
// so that repeated calls make separate rows; noIncome goes to MIP_HVAE_NO and employed to
// MIP_HAVE_SOLD.
QVariantMap money(const QString& app, const QString& person, bool noIncome, bool employed = false) {
    return {{QStringLiteral("MIP_IDENT"), TMainObject::NewRowIdent()}, {QStringLiteral("MIP_INDEX_MAINHEADER"), app},
            {QStringLiteral("MIP_INDEX_PERSON"), person},               {QStringLiteral("MIP_HVAE_NO"), noIncome},
            {QStringLiteral("MIP_HAVE_SOLD"), employed}};
}

// The expected preview message for a sheet that its condition rules out, with the sheet's topic in
// quotes; the conditions rows compare it verbatim against Result::messages.
QString message(const char* name) {
    return QStringLiteral("Dieses Zusatzblatt (\"%1\") wird gemäß Ihren Angaben nicht benötigt!")
        .arg(QString::fromUtf8(name));
}

} // namespace

// Qt test class for the sheet catalogue: init gives every test function and every data row a fresh
// TestHome with probe templates, so a test may overwrite templates without affecting the next one.
class TestPrintCatalogue : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void conditions_data();
    void conditions();
    void personSlots();
    void freshContextPerCopy();
    void unbornChild();
    void accidentDetails();
    void rowValues();
    void printedValues_data();
    void printedValues();
    void templateFailures_data();
    void templateFailures();
    void databaseError();
    void checklist();
    void sheetLists_data();
    void sheetLists();

private:
    // Creates an application named "Fall <setup>" with applicant Alt, Anna and adds the rows that
    // setup needs; unknown setups such as "bare" return the bare application.
    QString build(const QString& setup);
    // Owns the test home of the running test; created in init and destroyed in cleanup, so no
    // state survives from one row to the next.
    std::unique_ptr<TestHome> m_home;
};

// Runs before each test function and each data row; a failed check here skips that test, so no
// test runs without a working home and its probe templates.
void TestPrintCatalogue::init() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->ok());
    QVERIFY(writeProbeTemplates(*m_home));
}

// Destroying the home ends the test's environment before the next init builds a new one.
void TestPrintCatalogue::cleanup() { m_home.reset(); }

// The applications of the cases, each as small as its point.
QString TestPrintCatalogue::build(const QString& setup) {
    // Every setup starts from this application; the applicant's ident is also passed as her person
    // ident in later inserts.
    const QString app = application(QStringLiteral("Fall ") + setup, QStringLiteral("Alt"), QStringLiteral("Anna"));
    // One income row for the applicant with noIncome false and not employed, so the income sheets
    // print but no employment list is attached.
    if (setup == QLatin1String("income-no-employment")) {
        insert(QStringLiteral("MAINMONEY"), money(app, app, false));
    } else if (setup == QLatin1String("no-income")) {
        // noIncome true for the only person, so every income sheet 9 to 13 is ruled out.
        insert(QStringLiteral("MAINMONEY"), money(app, app, true));
    } else if (setup == QLatin1String("lists")) {
        // The partner is added as type 1, number 2; the applicant has one income list (MONEYINANY)
        // and the partner a different one (MONEYINONE), so sheet 9 gets a different second
        // template for each.
        const QString partner = person(app, 1, 2, QStringLiteral("Bär"), QStringLiteral("Bea"));
        insert(QStringLiteral("MAINMONEY"), money(app, app, false));
        insert(QStringLiteral("MAINMONEY"), money(app, partner, false));
        insert(QStringLiteral("MONEYINANY"), {{QStringLiteral("MIA_IDENT"), TMainObject::NewRowIdent()},
                                              {QStringLiteral("MIA_INDEX_PERSON"), app},
                                              {QStringLiteral("MIA_BRUTTO"), 150.0}});
        insert(QStringLiteral("MONEYINONE"), {{QStringLiteral("MIO_IDENT"), TMainObject::NewRowIdent()},
                                              {QStringLiteral("MIO_INDEX_PERSON"), partner},
                                              {QStringLiteral("MIO_BRUTTO"), 1234.5}});
    } else if (setup == QLatin1String("five")) {
        // Partner plus three children born on 3 to 5 January 2010: five persons in all, which
        // leaves no one for the further-persons sheets 18 and 19.
        person(app, 1, 2, QStringLiteral("Bär"), QStringLiteral("Bea"));
        for (int i = 3; i <= 5; ++i)
            person(app, 2, i, QStringLiteral("Kind"), QStringLiteral("K%1").arg(i), QStringLiteral("2010-01-0%1").arg(i));
    } else if (setup == QLatin1String("nine")) {
        // Numbered against their age, and the ninth without a birth date: the order is by birth date.
        for (int i = 1; i <= 9; ++i)
            person(app, 2, 11 - i, QStringLiteral("Kind"), QStringLiteral("K%1").arg(i),
                   i == 9 ? QVariant() : QVariant(QStringLiteral("20%1-05-01").arg(i + 10)));
    } else if (setup.startsWith(QLatin1String("further-"))) {
        // "further-" is eight characters long, so "further-7" yields 7; a suffix that is not a
        // number gives 0 and adds no children.
        const int count = setup.mid(8).toInt();
        // Child i is born in 20(i+10), so K1 is the eldest (2011) and each later K is one year
        // younger.
        for (int i = 1; i <= count; ++i)
            person(app, 2, i, QStringLiteral("Kind"), QStringLiteral("K%1").arg(i), QStringLiteral("20%1-05-01").arg(i + 10));
    } else if (setup == QLatin1String("accident-flag")) {
        // Sets only the accident flag, without any UNFMAIN rows, to test the case where the flag
        // is set but no accidents are recorded.
        update(QStringLiteral("MAINHEADER"), QStringLiteral("BDG_IDENT"), app,
               {{QStringLiteral("BDG_THIRD_UNFALL_YES"), true}});
    } else if (setup == QLatin1String("rows")) {
        // Every flag set and two persons with rows of their own, the partner entered after the child.
        update(QStringLiteral("MAINHEADER"), QStringLiteral("BDG_IDENT"), app,
               {{QStringLiteral("BDG_LIVING_COST_YES"), true}, {QStringLiteral("BDG_MEMBER_HELP_YES"), true},
                {QStringLiteral("BDG_MOREFOOT_YES"), true}, {QStringLiteral("BDG_THIRD_UNFALL_YES"), true}});
        // The child is inserted before the partner on purpose; the expected copies list the
        // partner (Bär, Bea) first, so the order comes from the person data and not from insertion
        // order.
        const QString child = person(app, 2, 3, QStringLiteral("Kind"), QStringLiteral("Kai"));
        const QString partner = person(app, 1, 2, QStringLiteral("Bär"), QStringLiteral("Bea"));
        // Gives each of the two persons one MEMBERHELP, MEMBERMOREFOOT and UNFMAIN row; the prefix
        // pair builds the column names, e.g. "MHM" + "_IDENT".
        for (const QString& who : {child, partner}) {
            for (const auto& [table, prefix] : {std::pair{"MEMBERHELP", "MHM"}, std::pair{"MEMBERMOREFOOT", "MOF"},
                                                std::pair{"UNFMAIN", "UNF"}})
                insert(QString::fromLatin1(table),
                       {{QString::fromLatin1(prefix) + QStringLiteral("_IDENT"), TMainObject::NewRowIdent()},
                        {QString::fromLatin1(prefix) + QStringLiteral("_INDEX_MAINHEADER"), app},
                        {QString::fromLatin1(prefix) + QStringLiteral("_INDEX_PERSON"), who}});
        }
        // The partner's is a traffic accident, the child's another damage event.
        store::execute(QStringLiteral("UPDATE UNFMAIN SET UNF_IS_TRAFFIC=? WHERE UNF_INDEX_PERSON=?"), {true, partner});
        // Only one kind flag per accident row: the expected copies give the partner page 34 and
        // the child page 35, never both.
        store::execute(QStringLiteral("UPDATE UNFMAIN SET UNF_IS_OTHER=? WHERE UNF_INDEX_PERSON=?"), {true, child});
        // Z91 row for the applicant; Z92UH and Z94LESS25 rows for the child only.
        insert(QStringLiteral("Z91"), {{QStringLiteral("Z91_LFDNR"), TMainObject::NewRowIdent()},
                                       {QStringLiteral("Z91_INDEX_MAINHEADER"), app},
                                       {QStringLiteral("Z91_INDEX_PERSON"), app}});
        // No Z92U_INDEX_OTHER is set, so this claim has no other parent; the expected sheets 29 to
        // 31 print once and without a parent name.
        insert(QStringLiteral("Z92UH"), {{QStringLiteral("Z92U_IDENT"), TMainObject::NewRowIdent()},
                                         {QStringLiteral("Z92U_INDEX_MAINHEADER"), app},
                                         {QStringLiteral("Z92U_INDEX_PERSON"), child}});
        insert(QStringLiteral("Z94LESS25"), {{QStringLiteral("Z94_IDENT"), TMainObject::NewRowIdent()},
                                             {QStringLiteral("Z94_INDEX_MAINHEADER"), app},
                                             {QStringLiteral("Z94_INDEX_PERSON"), child}});
    } else if (setup == QLatin1String("pkv")) {
        // Partner added first so that the UPDATE below, keyed on the application and not on a
        // person, marks both applicant and partner.
        person(app, 1, 2, QStringLiteral("Bär"), QStringLiteral("Bea"));
        store::execute(QStringLiteral("UPDATE PERSON SET PRS_KV_NO_PKV_YES=? WHERE PRS_INDEX_MAINHEADER=?"),
                       {true, app});
    }
    // Returned for print(); conditions() checks that it is not empty before printing.
    return app;
}

// Each row names a setup, the sheet numbers to print, the mode, the expected copy labels in print
// order and the expected messages.
void TestPrintCatalogue::conditions_data() {
    QTest::addColumn<QString>("setup");
    // range(a, b) includes both ends: range(9, 13) covers the five sheets 9 to 13, as the five
    // copies of the preview row show.
    QTest::addColumn<QList<int>>("sheets");
    // The mode is stored as an int and cast back to Mode in conditions().
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("copies");
    QTest::addColumn<QStringList>("messages");
    const int direct = int(Mode::Direct);
    const int preview = int(Mode::Preview);
    const QStringList none;

    // Of the 37 sheets, a bare application yields only these eleven copies; every other sheet is
    // ruled out by its condition, and in Direct mode without any message.
    QTest::newRow("bare application, complete") << "bare" << range(1, 37) << direct
        << QStringList{"1 HauptSeite1", "2 HauptSeite2", "3 HauptSeite3", "4 HauptSeite4", "5 HauptSeite5",
                       "6 HauptSeite6", "14 Zusatz_3_S_1", "15 Zusatz_3_S_2", "16 Zusatz_3_S_3",
                       "17 Zusatz_3_S_4", "20 Zusatz_5_S_1"}
        << none;
    // In Direct mode a ruled-out sheet is simply dropped: no copy and no message.
    QTest::newRow("nobody has income, direct") << "no-income" << range(9, 13) << direct << none << none;
    // In Preview mode the same ruled-out sheets are still printed, each one with the message added
    // once per copy.
    QTest::newRow("nobody has income, preview") << "no-income" << range(9, 13) << preview
        << QStringList{"9 Zusatz_21_S_1", "10 Zusatz_21_S_2", "11 Zusatz_22_S_1", "12 Zusatz_23_S_1",
                       "13 Zusatz_23_S_2"}
        << QStringList(5, message("Einkommen"));
    // With income but no one employed, sheets 9 and 10 print for the applicant (label Alt, Anna),
    // while 11 to 13 print once without a person.
    QTest::newRow("income but nobody employed") << "income-no-employment" << range(9, 13) << direct
        << QStringList{"9 Zusatz_21_S_1 Alt, Anna", "10 Zusatz_21_S_2 Alt, Anna", "11 Zusatz_22_S_1",
                       "12 Zusatz_23_S_1", "13 Zusatz_23_S_2"}
        << none;
    // Sheet 9 repeats per person, and right after each person's main template comes that person's
    // own list template (211 for the applicant, 212 for the partner).
    QTest::newRow("sheet 9 with the lists each person has") << "lists" << QList<int>{9} << direct
        << QStringList{"9 Zusatz_21_S_1 Alt, Anna", "9 Zusatz_211 Alt, Anna", "9 Zusatz_21_S_1 Bär, Bea",
                       "9 Zusatz_212 Bär, Bea"}
        << none;
    // Five persons leave no further persons, so sheets 18 and 19 are dropped in Direct mode.
    QTest::newRow("five persons, direct") << "five" << range(18, 19) << direct << none << none;
    // Preview prints sheet 18 once with the "Weitere Personen" message even though there is nobody
    // to list.
    QTest::newRow("five persons, preview") << "five" << QList<int>{18} << preview
        << QStringList{"18 Zusatz_4_S_1"} << QStringList{message("Weitere Personen")};
    // Nine children: K1 to K3 fill the main form, and the rest go in groups of three, each group
    // printing sheets 18 and 19 together before the next group starts; K9, which has no birth
    // date, comes last.
    QTest::newRow("nine further persons") << "nine" << range(18, 19) << direct
        << QStringList{"18 Zusatz_4_S_1 Kind, K4; Kind, K5; Kind, K6", "19 Zusatz_4_S_2 Kind, K4; Kind, K5; Kind, K6",
                       "18 Zusatz_4_S_1 Kind, K7; Kind, K8; Kind, K9", "19 Zusatz_4_S_2 Kind, K7; Kind, K8; Kind, K9"}
        << none;
    // A group of three begun is a copy of its own: with seven or eight, the second copy names the rest.
    for (const auto& [count, rest] : {std::pair{7, "Kind, K7"}, std::pair{8, "Kind, K7; Kind, K8"}}) {
        // The first group is always K4 to K6, since the three eldest children are on the main
        // form; with 7 the second group holds only K7, with 8 it holds K7 and K8.
        const QString first = QStringLiteral("Kind, K4; Kind, K5; Kind, K6");
        // The data tag is built from the count, e.g. "7 further persons".
        QTest::newRow(qPrintable(QStringLiteral("%1 further persons").arg(count)))
            << QStringLiteral("further-%1").arg(count) << range(18, 19) << direct
            << QStringList{"18 Zusatz_4_S_1 " + first, "19 Zusatz_4_S_2 " + first,
                           "18 Zusatz_4_S_1 " + QString::fromUtf8(rest), "19 Zusatz_4_S_2 " + QString::fromUtf8(rest)}
            << none;
    }
    // With the flag set but no accident rows, all six accident sheets 32 to 37 are dropped in
    // Direct mode, yet they still give six messages.
    QTest::newRow("accident flag without accidents") << "accident-flag" << range(32, 37) << direct << none
        << QStringList(6, message("Bedürftigkeit durch Unfall"));
    // Without the flag, preview of sheet 32 alone gives no copy but two messages.
    QTest::newRow("no accident flag, preview") << "bare" << QList<int>{32} << preview << none
        << QStringList(2, message("Bedürftigkeit durch Unfall"));
    // Design mode skips every condition, so sheets that a bare application would rule out print
    // once each, without a person and without messages.
    QTest::newRow("design mode tests nothing") << "bare" << QList<int>{7, 21, 32} << int(Mode::Design)
        << QStringList{"7 Zusatz_1_S_1", "21 Zusatz_6_S_1", "32 Zusatz_10_S_1"} << none;
    // Sheet 21 repeats per privately insured person: the applicant first, then the partner.
    QTest::newRow("two privately insured, applicant first") << "pkv" << QList<int>{21} << direct
        << QStringList{"21 Zusatz_6_S_1 Alt, Anna", "21 Zusatz_6_S_1 Bär, Bea"} << none;
    // For sheet 24 the per-person pages 24 and 26 print for each person, and the single pages 25
    // and 27 follow once; each accident gets 32, 33, 36 and 37 plus only the page of its own kind
    // (34 traffic, 35 other).
    QTest::newRow("every flag and row: copies per row, by type and number")
        << "rows" << range(7, 8) + range(22, 37) << direct
        << QStringList{"7 Zusatz_1_S_1", "8 Zusatz_1_S_2",
                       // A person's pages of a form together, the once-pages behind them.
                       "22 Zusatz_7_S_1 Bär, Bea", "23 Zusatz_7_S_2 Bär, Bea",
                       "22 Zusatz_7_S_1 Kind, Kai", "23 Zusatz_7_S_2 Kind, Kai",
                       "24 Zusatz_8_S_1 Bär, Bea", "26 Zusatz_8_S_3 Bär, Bea",
                       "24 Zusatz_8_S_1 Kind, Kai", "26 Zusatz_8_S_3 Kind, Kai", "25 Zusatz_8_S_2", "27 Zusatz_8_S_4",
                       "28 Zusatz_9_S_1",
                       // Claims of children without another parent: the sheets once, without a parent.
                       "29 Zusatz_9_S_2", "30 Zusatz_9_S_3", "31 Zusatz_9_S_4",
                       // Each accident with the page of its own kind only.
                       "32 Zusatz_10_S_1 Bär, Bea", "33 Zusatz_10_S_2 Bär, Bea", "34 Zusatz_10_S_3 Bär, Bea",
                       "36 Zusatz_10_S_5 Bär, Bea", "37 Zusatz_10_S_6 Bär, Bea",
                       "32 Zusatz_10_S_1 Kind, Kai", "33 Zusatz_10_S_2 Kind, Kai", "35 Zusatz_10_S_4 Kind, Kai",
                       "36 Zusatz_10_S_5 Kind, Kai", "37 Zusatz_10_S_6 Kind, Kai"}
        << none;
    // Nobody privately insured: the preview of sheet 21 prints nothing and gives one message.
    QTest::newRow("nobody privately insured, preview") << "bare" << QList<int>{21} << preview << none
        << QStringList{message("Zuschuss zur Sozialversicherung")};
}

// Data-driven check: builds the setup, prints the listed sheets in the given mode and compares
// labels and messages with the row.
void TestPrintCatalogue::conditions() {
    QFETCH(QString, setup);
    QFETCH(QList<int>, sheets);
    QFETCH(int, mode);
    const QString app = build(setup);
    QVERIFY(!app.isEmpty());
    // print() returns ok false and an error text on failure; QVERIFY2 shows that text if the print
    // fails.
    const Result r = print(app, sheets, Mode(mode));
    QVERIFY2(r.ok, qPrintable(r.error));
    // QTEST compares against the column of the same name in the current data row.
    QTEST(r.copies, "copies");
    QTEST(r.messages, "messages");
}

// Checks which persons fill the numbered person data sets on the main form and on sheet 19, using
// the nine-children setup.
void TestPrintCatalogue::personSlots() {
    const QString app = build(QStringLiteral("nine"));
    // Sheets 1, 3 and 5 print once and 19 twice (two groups of further persons), so raw holds five
    // copies in that order.
    const Result r = print(app, {1, 3, 5, 19}, Mode::Direct);
    QVERIFY2(r.ok, qPrintable(r.error));
    // raw index 0 is sheet 1, 1 is sheet 3, 2 is sheet 5, and 3 and 4 are the two copies of sheet
    // 19.
    QCOMPARE(r.raw.size(), 5);
    // The main form: the three eldest further persons; without a partner the placeholder person.
    const QString page3 = r.raw.at(1).html;
    // On sheet 3, data set 4 holds the eldest child K1 and data set 6 holds K3, the third eldest.
    QCOMPARE(probeLine(page3, QStringLiteral("frDBDataSet4")), QStringLiteral("frDBDataSet4:[1|K1|]"));
    QCOMPARE(probeLine(page3, QStringLiteral("frDBDataSet6")), QStringLiteral("frDBDataSet6:[1|K3|]"));
    // With no partner, data set 3 on sheet 1 still has exactly one row, with empty fields.
    QCOMPARE(probeLine(r.raw.at(0).html, QStringLiteral("frDBDataSet3")), QStringLiteral("frDBDataSet3:[1||]"));
    // Without an income record the placeholder (like every person) keeps its row.
    QCOMPARE(probeLine(r.raw.at(2).html, QStringLiteral("frDBDataSet3")), QStringLiteral("frDBDataSet3:[1||]"));
    // Sheet 19's second copy: the seventh to ninth person, and the count of that copy's persons.
    const QString second = r.raw.at(4).html;
    // Sheet 19's second copy starts at K7, the seventh child by birth date.
    QCOMPARE(probeLine(second, QStringLiteral("frDBDataSet4")), QStringLiteral("frDBDataSet4:[1|K7|]"));
    // Data set 7 gives 3 on both copies of sheet 19: each copy holds three persons, K4 to K6 and
    // K7 to K9.
    QCOMPARE(probeLine(r.raw.at(3).html, QStringLiteral("frDBDataSet7")), QStringLiteral("frDBDataSet7:[1||3]"));
    QCOMPARE(probeLine(second, QStringLiteral("frDBDataSet7")), QStringLiteral("frDBDataSet7:[1||3]"));
    // Data set 8 gives 0 on the second copy.
    QCOMPARE(probeLine(second, QStringLiteral("frDBDataSet8")), QStringLiteral("frDBDataSet8:[1||0]"));
}

// Checks that each copy's data sets are filled only from that copy's own context, so nothing
// carries over from the copy before it.
void TestPrintCatalogue::freshContextPerCopy() {
    const QString app = build(QStringLiteral("lists"));
    // Two other parents, each with a child of their own.
    for (int i = 1; i <= 2; ++i) {
        // The other parent's ident is reused as Z92U_INDEX_OTHER, which links the child's claim to
        // that parent.
        const QString other = TMainObject::NewRowIdent();
        // Children get number 3 and 4, after the applicant (1) and partner (2) of the lists setup.
        const QString child = person(app, 2, 2 + i, QStringLiteral("Kind"), QStringLiteral("C%1").arg(i));
        // The trailing space in "P1 " is trimmed in the label: the copy is labelled ", P1" (empty
        // surname, then first name).
        QVERIFY(insert(QStringLiteral("Z92OTH"), {{QStringLiteral("Z92O_IDENT"), other},
                                                  {QStringLiteral("Z92O_INDEX_MAINHEADER"), app},
                                                  {QStringLiteral("Z92O_VNAME"), QStringLiteral("P%1 ").arg(i)}}));
        QVERIFY(insert(QStringLiteral("Z92UH"), {{QStringLiteral("Z92U_IDENT"), TMainObject::NewRowIdent()},
                                                 {QStringLiteral("Z92U_INDEX_MAINHEADER"), app},
                                                 {QStringLiteral("Z92U_INDEX_PERSON"), child},
                                                 {QStringLiteral("Z92U_TYPE"), 0},
                                                 {QStringLiteral("Z92U_INDEX_OTHER"), other}}));
    }
    // Seven copies expected: sheet 2 once, sheet 9 with each person's list template, and sheet 29
    // once per other parent.
    const Result r = print(app, {2, 9, 29}, Mode::Direct);
    QVERIFY2(r.ok, qPrintable(r.error));
    // raw indices below follow this order: 1 and 2 are the applicant's, 3 and 4 the partner's, 5
    // and 6 the parents P1 and P2.
    QCOMPARE(r.copies, (QStringList{"2 HauptSeite2", "9 Zusatz_21_S_1 Alt, Anna", "9 Zusatz_211 Alt, Anna",
                                    "9 Zusatz_21_S_1 Bär, Bea", "9 Zusatz_212 Bär, Bea", "29 Zusatz_9_S_2 , P1",
                                    "29 Zusatz_9_S_2 , P2"}));
    // Sheet 2 has its own application row; nothing of sheet 1 is needed for it.
    QCOMPARE(probeLine(r.raw.at(0).html, QStringLiteral("frDBDataSet1")), QStringLiteral("frDBDataSet1:[1||]"));
    // The first person's sums and lists are on her first template already, and gone for the second.
    QCOMPARE(probeLine(r.raw.at(1).html, QStringLiteral("frDBDataSet4")), QStringLiteral("frDBDataSet4:[1||150,00]"));
    // The applicant's data set 6 has one empty row; the partner's (checked further down) has no
    // rows at all, so only the data set name is printed.
    QCOMPARE(probeLine(r.raw.at(1).html, QStringLiteral("frDBDataSet6")), QStringLiteral("frDBDataSet6:[1||]"));
    // Data set 3 on the applicant's copy carries her first name, Anna.
    QCOMPARE(probeLine(r.raw.at(1).html, QStringLiteral("frDBDataSet3")), QStringLiteral("frDBDataSet3:[1|Anna|]"));
    // The partner's copy does not show the applicant's 150,00; her own MONEYINONE amount 1234.5
    // appears in data set 5 in German format as 1.234,50.
    QCOMPARE(probeLine(r.raw.at(3).html, QStringLiteral("frDBDataSet4")), QStringLiteral("frDBDataSet4:[1||]"));
    QCOMPARE(probeLine(r.raw.at(3).html, QStringLiteral("frDBDataSet5")),
             QStringLiteral("frDBDataSet5:[1||1.234,50]"));
    // A data set with no rows prints just its name and a colon, with no bracketed row.
    QCOMPARE(probeLine(r.raw.at(3).html, QStringLiteral("frDBDataSet6")), QStringLiteral("frDBDataSet6:"));
    // Each other parent's copy holds that parent and that parent's child only.
    QCOMPARE(probeLine(r.raw.at(5).html, QStringLiteral("Z93DataSet")), QStringLiteral("Z93DataSet:[1|P1|]"));
    // Each copy of sheet 29 lists only the child linked to its own parent: C1 for P1 and C2 for
    // P2.
    QCOMPARE(probeLine(r.raw.at(5).html, QStringLiteral("Z93HlpDataSet")), QStringLiteral("Z93HlpDataSet:[1|C1|]"));
    QCOMPARE(probeLine(r.raw.at(6).html, QStringLiteral("Z93HlpDataSet")), QStringLiteral("Z93HlpDataSet:[1|C2|]"));
}

// Two accidents of the same person: page 34 prints only for the traffic one, and the per-person
// vehicle and doctor rows appear once, not once per accident.
void TestPrintCatalogue::accidentDetails() {
    // The applicant had a traffic accident and then a work accident; the vehicle and the doctors are
    // stored for the person.
    const QString app = build(QStringLiteral("bare"));
    // The accident flag must be set, otherwise sheets 32 to 37 are ruled out.
    QVERIFY(update(QStringLiteral("MAINHEADER"), QStringLiteral("BDG_IDENT"), app,
                   {{QStringLiteral("BDG_THIRD_UNFALL_YES"), true}}));
    // The traffic accident is inserted first, and the copies come out in that order.
    for (const char* kind : {"UNF_IS_TRAFFIC", "UNF_IS_WORK"})
        QVERIFY(insert(QStringLiteral("UNFMAIN"), {{QStringLiteral("UNF_IDENT"), TMainObject::NewRowIdent()},
                                                   {QStringLiteral("UNF_INDEX_MAINHEADER"), app},
                                                   {QStringLiteral("UNF_INDEX_PERSON"), app},
                                                   {QString::fromLatin1(kind), true}}));
    // The vehicle row has only a person link and no application link.
    QVERIFY(insert(QStringLiteral("UNFKFZ"), {{QStringLiteral("UTR_IDENT"), TMainObject::NewRowIdent()},
                                              {QStringLiteral("UTR_INDEX_PERSON"), app}}));
    QVERIFY(insert(QStringLiteral("UNFHEALTH"), {{QStringLiteral("UNH_IDENT"), TMainObject::NewRowIdent()},
                                                 {QStringLiteral("UNH_INDEX_MAINHEADER"), app},
                                                 {QStringLiteral("UNH_INDEX_PERSON"), app}}));
    // Nine copies: five for the traffic accident (32, 33, 34, 36, 37) and four for the work
    // accident (no 34, no 35).
    const Result r = print(app, range(32, 37), Mode::Direct);
    QVERIFY2(r.ok, qPrintable(r.error));
    // Each accident's pages together; the traffic page for the traffic accident only, no page of
    // another damage event for either.
    QCOMPARE(r.copies, (QStringList{"32 Zusatz_10_S_1 Alt, Anna", "33 Zusatz_10_S_2 Alt, Anna",
                                    "34 Zusatz_10_S_3 Alt, Anna", "36 Zusatz_10_S_5 Alt, Anna",
                                    "37 Zusatz_10_S_6 Alt, Anna", "32 Zusatz_10_S_1 Alt, Anna",
                                    "33 Zusatz_10_S_2 Alt, Anna", "36 Zusatz_10_S_5 Alt, Anna",
                                    "37 Zusatz_10_S_6 Alt, Anna"}));
    // The vehicle's insurer on the traffic accident's page 6 only; the doctors once.
    QCOMPARE(probeLine(r.raw.at(4).html, QStringLiteral("frDBDataSet4")), QStringLiteral("frDBDataSet4:[1||]"));
    // raw 4 and raw 8 are the page 37 copies of each accident; only the first has the vehicle row
    // in data set 4, the second has none.
    QCOMPARE(probeLine(r.raw.at(8).html, QStringLiteral("frDBDataSet4")), QStringLiteral("frDBDataSet4:"));
    // raw 3 and raw 7 are the page 36 copies; the doctor row in data set 3 appears only on the
    // first.
    QCOMPARE(probeLine(r.raw.at(3).html, QStringLiteral("frDBDataSet3")), QStringLiteral("frDBDataSet3:[1||]"));
    QCOMPARE(probeLine(r.raw.at(7).html, QStringLiteral("frDBDataSet3")), QStringLiteral("frDBDataSet3:"));
}

// A claim naming kUnborn as its person prints as an unborn child next to the real child on sheet
// 29, but not on sheet 30.
void TestPrintCatalogue::unbornChild() {
    const QString app = build(QStringLiteral("bare"));
    const QString other = TMainObject::NewRowIdent();
    // The child gets number 2 because there is no partner.
    const QString child = person(app, 2, 2, QStringLiteral("Kind"), QStringLiteral("Carl"));
    // Name and first name have trailing spaces and an apostrophe; the label below shows them
    // trimmed and not escaped.
    QVERIFY(insert(QStringLiteral("Z92OTH"), {{QStringLiteral("Z92O_IDENT"), other},
                                              {QStringLiteral("Z92O_INDEX_MAINHEADER"), app},
                                              {QStringLiteral("Z92O_NAME"), QStringLiteral("D'Angelo ")},
                                              {QStringLiteral("Z92O_VNAME"), QStringLiteral("Maria ")}}));
    // Two claims for the same other parent: one for the real child and one for kUnborn.
    for (const QString& who : {child, kUnborn})
        QVERIFY(insert(QStringLiteral("Z92UH"), {{QStringLiteral("Z92U_IDENT"), TMainObject::NewRowIdent()},
                                                 {QStringLiteral("Z92U_INDEX_MAINHEADER"), app},
                                                 {QStringLiteral("Z92U_INDEX_PERSON"), who},
                                                 {QStringLiteral("Z92U_TYPE"), 0},
                                                 {QStringLiteral("Z92U_INDEX_OTHER"), other}}));
    // The probe templates of sheets 29 and 30 are replaced by sections listing the names in
    // frDBDataSet2 and Z93HlpDataSet, so the exact html can be compared.
    for (const char* base : {"Zusatz_9_S_2", "Zusatz_9_S_3"}) {
        // QFile closes at the end of each loop turn, so both files are written before print()
        // reads them.
        QFile f(m_home->file(QStringLiteral("Daten/Templates/%1.html").arg(QLatin1String(base))));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{{#frDBDataSet2}}<{{PRS_NAME}}|{{PRS_VNAME}}>{{/frDBDataSet2}}/"
                "{{#Z93HlpDataSet}}<{{PRS_NAME}}|{{PRS_VNAME}}>{{/Z93HlpDataSet}}");
    }
    // One copy each: both claims belong to the same other parent.
    const Result r = print(app, {29, 30}, Mode::Direct);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.copies, (QStringList{"29 Zusatz_9_S_2 D'Angelo, Maria", "30 Zusatz_9_S_3 D'Angelo, Maria"}));
    // On sheet 29 both data sets list Carl and the unborn entry; on sheet 30 only Carl.
    QCOMPARE(r.raw.at(0).html, QStringLiteral("<Kind|Carl><noch ungeboren|>/<Kind|Carl><noch ungeboren|>"));
    QCOMPARE(r.raw.at(1).html, QStringLiteral("<Kind|Carl>/<Kind|Carl>"));
}

// Checks how row values are formatted, trimmed and escaped on the main form, and that a NULL
// inside a nested section is not filled from the outer row.
void TestPrintCatalogue::rowValues() {
    // Name with an apostrophe, an ampersand and angle brackets, to test html escaping in the
    // header line.
    const QString app = application(QStringLiteral("O'Brien & <Co>"), QStringLiteral("O'Brien & <Co>"),
                                    QStringLiteral("Jürgen"));
    // Date, amount, one flag and a number and office name with spaces around them;
    // BDG_LIVING_COST_NO is never set.
    QVERIFY(update(QStringLiteral("MAINHEADER"), QStringLiteral("BDG_IDENT"), app,
                   {{QStringLiteral("BDG_DATE"), QStringLiteral("2024-06-03")},
                    {QStringLiteral("BDG_CHILDMONEY_BRUTTO"), 1234.5},
                    {QStringLiteral("BDG_LIVING_COST_YES"), true},
                    {QStringLiteral("BDG_NUMBER"), QStringLiteral("  31501BG0042   ")},
                    {QStringLiteral("BDG_OFFICENAME"), QStringLiteral("Jobcenter Köln ")}}));
    person(app, 1, 2, QStringLiteral("Bär"), QStringLiteral("Bea"));
    // Only the partner (PRS_TYPE 1) gets a birth name; the trailing space is trimmed in the
    // output.
    store::execute(QStringLiteral("UPDATE PERSON SET PRS_BIRTHNAME=? WHERE PRS_TYPE=1 AND PRS_INDEX_MAINHEADER=?"),
                   {QStringLiteral("D'Souza "), app});
    // HauptSeite1 is rewritten with three lines: application row, nested person sections, and the
    // Kopf header.
    QFile f(m_home->file(QStringLiteral("Daten/Templates/HauptSeite1.html")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The applicant's row has no birth name (NULL): it must not take the partner's from further out.
    f.write("{{#frDBDataSet1}}{{BDG_DATE}}|{{BDG_CHILDMONEY_BRUTTO}}|{{#BDG_LIVING_COST_YES}}ja{{/BDG_LIVING_COST_YES}}"
            "|{{^BDG_LIVING_COST_NO}}nein{{/BDG_LIVING_COST_NO}}|{{BDG_NUMBER}}|{{ANS_STREET}}{{/frDBDataSet1}}\n"
            "{{#frDBDataSet3}}{{#frDBDataSet2}}({{PRS_BIRTHNAME}}){{/frDBDataSet2}}{{PRS_BIRTHNAME}}{{/frDBDataSet3}}\n"
            "{{#Kopf}}{{KOPF_NUMMER}}|{{KOPF_DIENSTSTELLE}}|{{KOPF_ANTRAGSTELLER}}{{/Kopf}}");
    // Closed explicitly because f stays in scope while print() reads the file.
    f.close();
    // The expected output, line by line: the date becomes 03.06.2024, 1234.5 becomes 1.234,50, the
    // set flag shows "ja", the inverted section of the unset flag shows "nein", the number is
    // trimmed and the empty street gives nothing.
    const Result r = print(app, {1}, Mode::Direct);
    QVERIFY2(r.ok, qPrintable(r.error));
    // Line two "()D&#39;Souza": the inner applicant section prints empty brackets, and the
    // partner's name is trimmed and escaped.
    QCOMPARE(r.raw.first().html.split(QLatin1Char('\n')),
             (QStringList{"03.06.2024|1.234,50|ja|nein|31501BG0042|", "()D&#39;Souza",
                          "31501BG0042|Jobcenter Köln|O&#39;Brien &amp; &lt;Co&gt;, Jürgen"}));
}

// Each row replaces the first template of one sheet with a small section and gives the exact
// expected html in Design mode.
void TestPrintCatalogue::printedValues_data() {
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Counts and measures with their unit and without needless decimals; a stored choice as its text.
    QTest::newRow("car") << 17 << "{{#frDBDataSet3}}{{KFZ_ALTER}}|{{KFZ_KMSTAND}}|{{KFZ_BRUTTO}}{{/frDBDataSet3}}"
                         << QStringLiteral("9\u00a0Jahre|154.000\u00a0km|1.500,00");
    // Four rooms without decimals; 85.5 as "85,5 m²".
    QTest::newRow("housing") << 7 << "{{#frDBDataSet3}}{{LIV_MAIN_ROOMS}}|{{LIV_MAIN_BIG}}{{/frDBDataSet3}}"
                             << QStringLiteral("4|85,5\u00a0m²");
    // The three VERKLV rows store the codes 0, 1 and 2, and they print in that order as their
    // texts.
    QTest::newRow("insurance exclusion") << 15 << "{{#frDBDataSet5}}{{KLV_ISRENTE}};{{/frDBDataSet5}}"
                                         << "Nein;Ja, Riester-Rente;Ja, Altersvorsorge;";
    // A total is the sum of the rows printed, whatever was stored beside them; no rows, zero.
    QTest::newRow("asset totals") << 14 << "{{#frDBDataSet1}}{{SUMME_GIRO}}|{{SUMME_BAR}}{{/frDBDataSet1}}"
                                  << "300,75|0,00";
    // The main form's sheet 6 computes the same sums, and the single car gives SUMME_KFZ 1.500,00.
    QTest::newRow("asset totals on the main form") << 6 << "{{#frDBDataSet3}}{{SUMME_GIRO}}|{{SUMME_KFZ}}{{/frDBDataSet3}}"
                                                   << "300,75|1.500,00";
    // The community sheet names the applicant before any of its answers is stored.
    QTest::newRow("community without answers") << 20 << "{{#frDBDataSet1}}{{ANS_FIRSTNAME}}, {{ANS_STREET}}{{/frDBDataSet1}}"
                                               << "Alt, Hauptstr. 1";
}

// Fills one application with the rows every printedValues row needs, then prints only the sheet of
// the current row.
void TestPrintCatalogue::printedValues() {
    QFETCH(int, sheet);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString app = build(QStringLiteral("bare"));
    QVERIFY(update(QStringLiteral("MAINPERSON"), QStringLiteral("ANS_INDEX_MAINHEADER"), app,
                   {{QStringLiteral("ANS_FIRSTNAME"), QStringLiteral("Alt ")},
                    {QStringLiteral("ANS_STREET"), QStringLiteral("Hauptstr. 1 ")}}));
    // Removes the application's MEMBERSHIP rows so the community sheet has no answers stored.
    QVERIFY(store::execute(QStringLiteral("DELETE FROM MEMBERSHIP WHERE MES_INDEX_MAINHEADER=?"), {app}));
    QVERIFY(update(QStringLiteral("VERMAIN"), QStringLiteral("VEM_INDEX_MAINHEADER"), app,
                   {{QStringLiteral("VEM_GIRO_BRUTTO"), 99.0}}));
    QVERIFY(update(QStringLiteral("LIVING"), QStringLiteral("LIV_INDEX_MAINHEADER"), app,
                   {{QStringLiteral("LIV_MAIN_ROOMS"), 4.0}, {QStringLiteral("LIV_MAIN_BIG"), 85.5}}));
    for (double amount : {100.5, 200.25})
        QVERIFY(insert(QStringLiteral("VERGIRO"), {{QStringLiteral("GRO_IDENT"), TMainObject::NewRowIdent()},
                                                   {QStringLiteral("GRO_INDEX_MAINHEADER"), app},
                                                   {QStringLiteral("GRO_BRUTTO"), amount}}));
    QVERIFY(insert(QStringLiteral("VERKFZ"), {{QStringLiteral("KFZ_IDENT"), TMainObject::NewRowIdent()},
                                              {QStringLiteral("KFZ_INDEX_MAINHEADER"), app},
                                              {QStringLiteral("KFZ_ALTER"), 9.0},
                                              {QStringLiteral("KFZ_KMSTAND"), 154000.0},
                                              {QStringLiteral("KFZ_BRUTTO"), 1500.0}}));
    // The same code is used for KLV_NUMBER and KLV_ISRENTE.
    for (int code : {0, 1, 2})
        QVERIFY(insert(QStringLiteral("VERKLV"), {{QStringLiteral("KLV_IDENT"), TMainObject::NewRowIdent()},
                                                  {QStringLiteral("KLV_INDEX_MAINHEADER"), app},
                                                  {QStringLiteral("KLV_NUMBER"), code},
                                                  {QStringLiteral("KLV_ISRENTE"), code}}));
    // The template path is looked up in the catalogue itself, so the file written is the one
    // print() actually loads for that sheet.
    QFile f(printing::templatePath(printing::sheetByNumber(sheet)->templates.first().base));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    f.close();
    // Design mode, because the conditions rows show that it prints a sheet without checking its
    // condition.
    const Result r = print(app, {sheet}, Mode::Design);
    QVERIFY2(r.ok, qPrintable(r.error));
    // A single copy is expected; its html must match the row's expected text exactly.
    QCOMPARE(r.raw.first().html, expected);
}

// An empty byte array stands for a missing file; the other rows write templates whose sections do
// not close or do not match.
void TestPrintCatalogue::templateFailures_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("kann nicht geöffnet werden");
    QTest::newRow("unclosed section") << QByteArray("{{#frDBDataSet1}}x") << QStringLiteral("ist fehlerhaft");
    QTest::newRow("mismatched section") << QByteArray("{{#frDBDataSet1}}x{{/frDBDataSet2}}")
                                        << QStringLiteral("ist fehlerhaft");
}

// Breaks sheet 3's template and checks that the error names the file and the fault, and that
// printing stops there.
void TestPrintCatalogue::templateFailures() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    const QString app = build(QStringLiteral("bare"));
    const QString path = m_home->file(QStringLiteral("Daten/Templates/HauptSeite3.html"));
    if (text.isEmpty()) {
        // The template must exist before removal; print() must then report that it cannot open the
        // file.
        QVERIFY(QFile::remove(path));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file closes when f goes out of scope at the end of this block, before print() runs.
        f.write(text);
    }
    // Sheets 1 to 6 print for a bare application; the failure comes at sheet 3.
    const Result r = print(app, range(1, 6), Mode::Direct);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(path) && r.error.contains(expected), qPrintable(r.error));
    // The action ends at the failing sheet.
    QCOMPARE(r.copies, (QStringList{"1 HauptSeite1", "2 HauptSeite2"}));
}

// Dropping the table UHBOSS makes a data query fail partway through the main form.
void TestPrintCatalogue::databaseError() {
    const QString app = build(QStringLiteral("bare"));
    QVERIFY(store::execute(QStringLiteral("DROP TABLE UHBOSS")));
    const Result r = print(app, range(1, 6), Mode::Direct);
    QVERIFY(!r.ok);
    // The error starts with the database-error heading and names the missing table.
    QVERIFY2(r.error.startsWith(QStringLiteral("Fehler beim Zugriff auf die Datenbank:\n")) &&
                 r.error.contains(QStringLiteral("UHBOSS")),
             qPrintable(r.error));
    // The copies stop after sheet 4; nothing from sheet 5 onwards is printed.
    QCOMPARE(r.copies, (QStringList{"1 HauptSeite1", "2 HauptSeite2", "3 HauptSeite3", "4 HauptSeite4"}));
}

// Prints the checklist directly through the PrintEngine into a RecordingSink, without using the
// sheet catalogue.
void TestPrintCatalogue::checklist() {
    const QString app = build(QStringLiteral("bare"));
    // HTV_OWNER is the applicant, and the text has spaces before and after it.
    QVERIFY(insert(QStringLiteral("NOTEBOOK"), {{QStringLiteral("HTV_IDENT"), TMainObject::NewRowIdent()},
                                                {QStringLiteral("HTV_INDEX_MAINHEADER"), app},
                                                {QStringLiteral("HTV_OWNER"), app},
                                                {QStringLiteral("HTV_TEXT"), QStringLiteral("   Mietvertrag ")},
                                                {QStringLiteral("HTV_NUMBER"), 1}}));
    printing::RecordingSink sink;
    // The lambda ignores every message the engine passes to it.
    printing::PrintEngine engine(sink, Mode::Direct, [](const QString&) {});
    // Applicant ident used both as the application and as the owner; on failure, engine.error() is
    // shown.
    QVERIFY2(engine.printChecklist(app, printing::personChecklist(), app), qPrintable(engine.error()));
    // Exactly one copy: template NoteBook2, labelled with the owner's name.
    QCOMPARE(sink.copies().size(), 1);
    QCOMPARE(sink.copies().first().base, QStringLiteral("NoteBook2"));
    QCOMPARE(sink.copies().first().label, QStringLiteral("Alt, Anna"));
    // The person's lines carry the person.
    QCOMPARE(probeLine(sink.copies().first().html, QStringLiteral("frDBDataSet3")),
             QStringLiteral("frDBDataSet3:[1|Anna   Mietvertrag|]"));
}

// Parsing sheet lists: ranges and single numbers are sorted and merged without duplicates; any
// invalid part rejects the whole list.
void TestPrintCatalogue::sheetLists_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("numbers");
    // "14,1-3,9" becomes 1, 2, 3, 9, 14, sorted ascending.
    QTest::newRow("ranges and single sheets") << "14,1-3,9" << QList<int>{1, 2, 3, 9, 14};
    // The overlapping ranges 2-4 and 3-5 give each sheet once; spaces after commas are accepted.
    QTest::newRow("overlapping") << "2-4, 3-5" << QList<int>{2, 3, 4, 5};
    // An empty expected list marks a row that must fail: 38 is outside the catalogue, so the valid
    // 1 does not rescue the list.
    QTest::newRow("sheet 38") << "1,38" << QList<int>{};
    QTest::newRow("sheet 0") << "0" << QList<int>{};
    // A range whose start is above its end is rejected, not reversed.
    QTest::newRow("reversed range") << "5-3" << QList<int>{};
    QTest::newRow("no number") << "1,,2" << QList<int>{};
}

// Success must match whether the row expects numbers; on failure only a non-empty error text is
// required, not the contents of parsed.
void TestPrintCatalogue::sheetLists() {
    QFETCH(QString, text);
    QFETCH(QList<int>, numbers);
    QList<int> parsed;
    QString error;
    const bool ok = printing::parseSheetList(text, &parsed, &error);
    QCOMPARE(ok, !numbers.isEmpty());
    if (ok)
        QCOMPARE(parsed, numbers);
    else
        QVERIFY(!error.isEmpty());
}

// The moc include after this is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPrintCatalogue)
#include "tst_print_catalogue.moc"
