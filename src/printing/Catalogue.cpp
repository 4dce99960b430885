/*
 * Describes as data every printable sheet of the paper application and the two checklists: for
 * each sheet its number, group, button and templates, the SQL data sets with their positional
 * binds, a condition tied to a message name, and a copies mode. The small builders in the
 * anonymous namespace compose these specs, buildCatalogue appends sheets 1 to 37 in number order,
 * and catalogue caches that list once. The lookups beneath read the list by number, group key or
 * template base, parse a user's sheet list and build a title for a template base.
 */
#include "Catalogue.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace printing {

namespace {

using B = Bind;

// Binds are positional and fill the statement's ? marks in order; the default binds a single ? to
// B::App, as kHeader needs.
Statement st(const char* sql, QList<Bind> binds = {B::App}) { return {QString::fromUtf8(sql), binds}; }

// set names data set n "frDBDataSet<n>" and stores the optional fallback statement beside the main
// one; perRow below differs only in setting the last field to true and having no fallback.
DataSetSpec set(int n, Statement s, Statement fallback = {}) {
    return {QStringLiteral("frDBDataSet%1").arg(n), s, fallback, false};
}

DataSetSpec perRow(int n, Statement s) { return {QStringLiteral("frDBDataSet%1").arg(n), s, {}, true}; }

// The recurring statements.
const char* kAppRow = "SELECT * FROM MAINHEADER, MAINPERSON WHERE BDG_IDENT=? AND ANS_INDEX_MAINHEADER=BDG_IDENT";
const char* kHeader = "SELECT * FROM MAINHEADER WHERE BDG_IDENT=?";
const char* kMainPerson = "SELECT * FROM MAINPERSON WHERE ANS_INDEX_MAINHEADER=? ORDER BY rowid";

// appRow joins the application header with its main person, header reads MAINHEADER alone; both
// fill data set 1, mainPerson data set 2.
DataSetSpec appRow() { return set(1, st(kAppRow)); }
DataSetSpec header() { return set(1, st(kHeader)); }
DataSetSpec mainPerson() { return set(2, st(kMainPerson)); }

DataSetSpec applicant(int n) {
    return set(n, st("SELECT * FROM PERSON WHERE PRS_INDEX_MAINHEADER=? AND PRS_TYPE=0 ORDER BY PRS_NUMBER"));
}

// The partner, or the placeholder person when there is none.
DataSetSpec partner(int n, const QString& tables = QStringLiteral("PERSON"), const QString& join = {}) {
    // A join condition, when given, is appended with AND: partner(3, "PERSON, MOREPOWER",
    // "MOP_INDEX_PERSON=PRS_IDENT") selects the type 1 rows of that join for the application, and
    // the fallback looks up the same join by PRS_IDENT bound to B::Dummy.
    const QString and_ = join.isEmpty() ? QString() : QStringLiteral(" AND ") + join;
    return set(n,
               {QStringLiteral("SELECT * FROM %1 WHERE PRS_INDEX_MAINHEADER=? AND PRS_TYPE=1%2 ORDER BY PRS_NUMBER")
                    .arg(tables, and_),
                {B::App}},
               {QStringLiteral("SELECT * FROM %1 WHERE PRS_IDENT=?%2").arg(tables, and_), {B::Dummy}});
}

// Like partner but without a fallback: the type 0 person of the application, optionally read
// through tables and join.
DataSetSpec applicantJoined(int n, const QString& tables, const QString& join = {}) {
    return set(n, {QStringLiteral("SELECT * FROM %1 WHERE PRS_INDEX_MAINHEADER=? AND PRS_TYPE=0%2 "
                                  "ORDER BY PRS_NUMBER")
                       .arg(tables, join.isEmpty() ? QString() : QStringLiteral(" AND ") + join),
                   {B::App}});
}

// Three consecutive data sets, first to first+2, each selecting one person by identifier bound to
// B::Slot0, Slot1 and Slot2; personSlots(4) fills sets 4, 5 and 6.
QList<DataSetSpec> personSlots(int first, const QString& tables = QStringLiteral("PERSON"), const QString& join = {}) {
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE PRS_IDENT=?%2")
                            .arg(tables, join.isEmpty() ? QString() : QStringLiteral(" AND ") + join);
    return {set(first, {sql, {B::Slot0}}), set(first + 1, {sql, {B::Slot1}}), set(first + 2, {sql, {B::Slot2}})};
}

// The fallback repeats the statement with B::Dummy bound in place of the application.
DataSetSpec children(int n) {
    return set(n, st("SELECT * FROM MEMBERCHILDS WHERE CKG_INDEX_MAINHEADER=? ORDER BY rowid"),
               st("SELECT * FROM MEMBERCHILDS WHERE CKG_INDEX_MAINHEADER=? ORDER BY rowid", {B::Dummy}));
}

// Rows of a per-application table in their numbered order: list(3, "VERGIRO", "GRO") gives SELECT
// * FROM VERGIRO WHERE GRO_INDEX_MAINHEADER=? ORDER BY GRO_NUMBER, rowid; with numbered false only
// rowid orders.
DataSetSpec list(int n, const char* table, const char* prefix, bool numbered = true) {
    return set(n, {QStringLiteral("SELECT * FROM %1 WHERE %2_INDEX_MAINHEADER=? ORDER BY %3")
                       .arg(QLatin1String(table), QLatin1String(prefix),
                            numbered ? QLatin1String(prefix) + QStringLiteral("_NUMBER, rowid")
                                     : QStringLiteral("rowid")),
                   {B::App}});
}

// A per-row data set of one person's rows, bound to B::RowPerson; extraOrder goes before rowid, so
// "MHP_NUMBER" gives ORDER BY MHP_NUMBER, rowid.
DataSetSpec personList(int n, const char* table, const char* prefix, const char* extraOrder = nullptr) {
    return perRow(n, {QStringLiteral("SELECT * FROM %1 WHERE %2_INDEX_PERSON=? ORDER BY %3rowid")
                          .arg(QLatin1String(table), QLatin1String(prefix),
                               extraOrder ? QLatin1String(extraOrder) + QStringLiteral(", ") : QString()),
                      {B::RowPerson}});
}

QList<TemplateSpec> one(const char* base) { return {{QString::fromUtf8(base), {}}}; }

// Main application pages share group and key, and take template and button from the page number:
// mainPage(3, …) gets "HauptSeite3" and "Seite 3".
Sheet mainPage(int number, QList<DataSetSpec> sets) {
    Sheet s;
    s.number = number;
    s.group = QStringLiteral("Hauptantrag");
    s.button = QStringLiteral("Seite %1").arg(number);
    s.groupKey = QStringLiteral("hauptantrag");
    s.templates = {{QStringLiteral("HauptSeite%1").arg(number), {}}};
    s.dataSets = sets;
    return s;
}

Sheet sheet(int number, const char* group, const char* button, const char* key, const char* base,
            QList<DataSetSpec> sets) {
    Sheet s;
    s.number = number;
    s.group = QString::fromUtf8(group);
    s.button = QString::fromUtf8(button);
    s.groupKey = QString::fromUtf8(key);
    s.templates = one(base);
    s.dataSets = sets;
    return s;
}

// Makes the sheet depend on the named flag column and sets the name that notNeededMessage quotes.
Sheet withFlag(Sheet s, const char* flag, const char* message) {
    s.condition = Condition::Flag;
    s.flag = QString::fromUtf8(flag);
    s.messageName = QString::fromUtf8(message);
    return s;
}

// rowQuery names the data set, such as "frDBDataSet3", that the chosen copies mode refers to.
Sheet rows(Sheet s, Copies copies, const char* rowQuery) {
    s.copies = copies;
    s.rowQuery = QString::fromUtf8(rowQuery);
    return s;
}

// The condition query selects the table's rows for the application: table "Z91" with prefix "Z91"
// gives SELECT * FROM Z91 WHERE Z91_INDEX_MAINHEADER=?.
Sheet hasRow(Sheet s, const char* table, const char* prefix, const char* message) {
    s.condition = Condition::HasRow;
    s.conditionQuery = {QStringLiteral("SELECT * FROM %1 WHERE %2_INDEX_MAINHEADER=?")
                            .arg(QLatin1String(table), QLatin1String(prefix)),
                        {B::App}};
    s.messageName = QString::fromUtf8(message);
    return s;
}

// The income sheets: header, address and one copy per person of the row query.
Sheet income(int number, const char* group, const char* button, const char* base, bool employed,
             QList<DataSetSpec> perPerson) {
    // Data set 3 lists each income row joined to its person, ordered by type and number; employed
    // sheets keep rows with MIP_HAVE_SOLD bound true, the others rows with MIP_HVAE_NO bound
    // false.
    QList<DataSetSpec> sets{header(), mainPerson()};
    sets << set(3, employed ? st("SELECT * FROM MAINMONEY, PERSON WHERE PRS_IDENT=MIP_INDEX_PERSON AND "
                                 "MIP_INDEX_MAINHEADER=? AND MIP_HAVE_SOLD=? ORDER BY PRS_TYPE, PRS_NUMBER",
                                 {B::App, B::True})
                            : st("SELECT * FROM MAINMONEY, PERSON WHERE PRS_IDENT=MIP_INDEX_PERSON AND "
                                 "MIP_INDEX_MAINHEADER=? AND MIP_HVAE_NO=? ORDER BY PRS_TYPE, PRS_NUMBER",
                                 {B::App, B::False}));
    // The caller's per-person data sets follow from slot 4 on, after header, main person and the
    // row list.
    sets << perPerson;
    // One copy per row of frDBDataSet3, under Condition::Income.
    Sheet s = rows(sheet(number, group, button, "einkommen", base, sets), Copies::PerRow, "frDBDataSet3");
    s.condition = Condition::Income;
    s.messageName = QStringLiteral("Einkommen");
    return s;
}

QList<DataSetSpec> employmentLists() {
    return {personList(4, "SOLDMONEY", "SDL"), personList(5, "SOLDMONEYINANY", "SMA"),
            personList(6, "SOLDMONEYINONE", "SMO")};
}

// The asset totals as the sums of the rows the sheets print (SUMME_GIRO, …), so that a total never
// contradicts its list; `application` names the application's identifier in the statement.
QString assetSums(const char* application) {
    // Each row names the total column's suffix, the table and its column prefix: {"GIRO",
    // "VERGIRO", "GRO"} with "BDG_IDENT" gives (SELECT TOTAL(GRO_BRUTTO) FROM VERGIRO WHERE
    // GRO_INDEX_MAINHEADER=BDG_IDENT) AS SUMME_GIRO.
    static const char* lists[][3] = {{"GIRO", "VERGIRO", "GRO"}, {"BAR", "VERBAR", "BAR"},   {"SPARB", "VERSPARB", "SPB"},
                                     {"AKT", "VERAKT", "AKT"},   {"KLV", "VERKLV", "KLV"},   {"BSP", "VERBSPV", "BSP"},
                                     {"BBG", "VERBBG", "BBG"},   {"UBB", "VERUBB", "UBB"},   {"KFZ", "VERKFZ", "KFZ"},
                                     {"SPE", "VERSPE", "SPE"}};
    QStringList sums;
    // TOTAL gives 0.0 for no rows, so a kind without rows still prints a zero sum; the application
    // argument is a column of the outer query, which correlates each sum with the outer row.
    for (const auto& l : lists)
        sums << QStringLiteral("(SELECT TOTAL(%1_BRUTTO) FROM %2 WHERE %1_INDEX_MAINHEADER=%3) AS SUMME_%4")
                    .arg(QLatin1String(l[2]), QLatin1String(l[1]), QLatin1String(application), QLatin1String(l[0]));
    return sums.join(QStringLiteral(", "));
}

// Sheets 14 to 17 share this first set: header, main person and VERMAIN in one row, plus the ten
// asset sums.
DataSetSpec assetHeader() {
    return set(1, {QStringLiteral("SELECT *, %1 FROM MAINHEADER, MAINPERSON, VERMAIN WHERE BDG_IDENT=? AND "
                                  "ANS_INDEX_MAINHEADER=BDG_IDENT AND VEM_INDEX_MAINHEADER=BDG_IDENT")
                       .arg(assetSums("BDG_IDENT")),
                   {B::App}});
}

// Exemption rows per person, ordered by person number and then by the later birthday first.
DataSetSpec exemptions() {
    return set(2, st("SELECT * FROM PERSON, VERFREE WHERE FRA_INDEX_PERSON=PRS_IDENT AND PRS_INDEX_MAINHEADER=? "
                     "ORDER BY PRS_NUMBER, PRS_BIRTHDAY DESC"));
}

// Sheets 22 and 23 depend on the BDG_MEMBER_HELP_YES flag and are copied per tested row of data
// set 2, the persons with their MEMBERHELP rows; extra sets start at slot 3.
Sheet help(int number, const char* button, const char* base, QList<DataSetSpec> extra) {
    QList<DataSetSpec> sets{appRow(),
                            set(2, st("SELECT * FROM PERSON, MEMBERHELP WHERE MHM_INDEX_PERSON=PRS_IDENT AND "
                                      "PRS_INDEX_MAINHEADER=? ORDER BY PRS_TYPE, PRS_NUMBER, MEMBERHELP.rowid"))};
    sets << extra;
    return rows(withFlag(sheet(number, "Hilfebedürft. Personen", button, "hilfe", base, sets),
                         "BDG_MEMBER_HELP_YES", "Hilfebedürftigkeit"),
                Copies::PerRowTested, "frDBDataSet2");
}

// Pages 24 and 26 pass perRow and are copied per tested row of the MEMBERMOREFOOT set; pages 25
// and 27 get only the application row and no row query.
Sheet food(int number, const char* button, const char* base, bool perRow) {
    QList<DataSetSpec> sets{appRow()};
    if (perRow)
        sets << set(2, st("SELECT * FROM PERSON, MEMBERMOREFOOT WHERE MOF_INDEX_PERSON=PRS_IDENT AND "
                          "PRS_INDEX_MAINHEADER=? ORDER BY PRS_TYPE, PRS_NUMBER, MEMBERMOREFOOT.rowid"));
    Sheet s = withFlag(sheet(number, "kostenaufw. Ernährung", button, "ernaehrung", base, sets),
                       "BDG_MOREFOOT_YES", "Kostenaufwändige Ernährung");
    return perRow ? rows(s, Copies::PerRowTested, "frDBDataSet2") : s;
}

DataSetSpec claimsHeader() {
    return set(1, st("SELECT * FROM MAINHEADER, MAINPERSON, UHMAIN WHERE BDG_IDENT=? AND "
                     "ANS_INDEX_MAINHEADER=BDG_IDENT AND UHM_INDEX_MAINHEADER=BDG_IDENT"));
}

// Sheets 29 and 30: the children's claims and one copy per other parent. The unborn child has no
// PERSON row; sheet 29 keeps it through a left join.
Sheet otherParents(int number, const char* button, const char* base, const char* message, bool unborn) {
    // With unborn, a LEFT JOIN keeps Z92UH rows that have no PERSON row and only rows with
    // Z92U_TYPE=0 are taken; without it, rows lacking a person drop out.
    const QString join = unborn ? QStringLiteral("Z92UH LEFT JOIN PERSON ON PRS_IDENT=Z92U_INDEX_PERSON")
                                : QStringLiteral("Z92UH JOIN PERSON ON PRS_IDENT=Z92U_INDEX_PERSON");
    const QString type = unborn ? QStringLiteral(" AND Z92U_TYPE=0") : QString();
    // PRS_NAME IS NULL sorts false before true, so named persons come first by name and rows
    // without a person come last.
    const QString order = QStringLiteral(" ORDER BY PRS_NAME IS NULL, PRS_NAME, PRS_VNAME, Z92UH.rowid");
    // Z93DataSet lists the other parents and drives the copies; Z93HlpDataSet is per row, bound to
    // B::RowOther, and holds the claims toward that other parent in the same order as set 2.
    QList<DataSetSpec> sets{
        claimsHeader(),
        set(2, {QStringLiteral("SELECT * FROM %1 WHERE Z92U_INDEX_MAINHEADER=?%2%3").arg(join, type, order),
                {B::App}}),
        {QStringLiteral("Z93DataSet"), st("SELECT * FROM Z92OTH WHERE Z92O_INDEX_MAINHEADER=? ORDER BY rowid"), {},
         false},
        {QStringLiteral("Z93HlpDataSet"),
         {QStringLiteral("SELECT * FROM %1 WHERE Z92U_INDEX_OTHER=?%2%3").arg(join, type, order), {B::RowOther}},
         {},
         true}};
    return rows(hasRow(sheet(number, "Ansprüche gegen Dritten", button, "ansprueche", base, sets), "Z92UH", "Z92U",
                       message),
                Copies::PerRow, "Z93DataSet");
}

Sheet accident(int number, const char* base, QList<DataSetSpec> extra) {
    QList<DataSetSpec> sets{appRow(),
                            set(2, st("SELECT * FROM UNFMAIN, PERSON WHERE PRS_IDENT=UNF_INDEX_PERSON AND "
                                      "UNF_INDEX_MAINHEADER=? ORDER BY PRS_TYPE, PRS_NUMBER, UNFMAIN.rowid"))};
    sets << extra;
    // The button counts pages within the accident sheets: sheet 32 gets "Seite 1", sheet 37 "Seite
    // 6".
    return rows(withFlag(sheet(number, "Hilfebedürft. durch Unfall",
                               QStringLiteral("Seite %1").arg(number - 31).toUtf8().constData(), "unfall", base,
                               sets),
                         "BDG_THIRD_UNFALL_YES", "Bedürftigkeit durch Unfall"),
                Copies::PerRowTested, "frDBDataSet2");
}

QList<Sheet> buildCatalogue() {
    // Join pieces passed as tables and join to partner, applicantJoined and personSlots for sheet
    // 4.
    const QString withMorePower = QStringLiteral("PERSON, MOREPOWER");
    const QString morePowerJoin = QStringLiteral("MOP_INDEX_PERSON=PRS_IDENT");
    // A person without an income record keeps its slot (and its name) on the income pages.
    const QString withMoney = QStringLiteral("PERSON LEFT JOIN MAINMONEY ON MIP_INDEX_PERSON=PRS_IDENT");

    QList<Sheet> c;
    // Sheets must be appended in number order: sheetByNumber finds sheet n at position n-1.
    c << mainPage(1, {appRow(), applicant(2), partner(3)});
    c << mainPage(2, {appRow(), applicant(2), partner(3)});
    c << mainPage(3, QList<DataSetSpec>{header(), applicant(2), partner(3)} + personSlots(4));
    // Every person set on this page reads through the MOREPOWER join, so a person without a
    // MOREPOWER row yields no row here; set 7 binds B::True before B::App to match the order of
    // its ? marks.
    c << mainPage(4, QList<DataSetSpec>{header(), applicantJoined(2, withMorePower, morePowerJoin),
                                        partner(3, withMorePower, morePowerJoin)} +
                         personSlots(4, withMorePower, morePowerJoin) +
                         QList<DataSetSpec>{set(7, st("SELECT * FROM MOREPOWER, PERSON WHERE "
                                                      "PRS_IDENT=MOP_INDEX_PERSON AND MOP_PREGNANT_YES=? AND "
                                                      "MOP_INDEX_MAINHEADER=? ORDER BY PRS_TYPE, PRS_NUMBER",
                                                      {B::True, B::App}))});
    // Set 7 counts all persons of the application, set 8 the MAINMONEY rows with MIP_HVAE_NO bound
    // true.
    c << mainPage(5, QList<DataSetSpec>{set(1, st("SELECT * FROM MAINHEADER, UHMAIN WHERE BDG_IDENT=? AND "
                                                  "UHM_INDEX_MAINHEADER=BDG_IDENT")),
                                        applicantJoined(2, withMoney), partner(3, withMoney)} +
                         personSlots(4, withMoney) +
                         QList<DataSetSpec>{
                             set(7, st("SELECT COUNT(*) ALLCOUNT FROM PERSON WHERE PRS_INDEX_MAINHEADER=?")),
                             set(8, st("SELECT COUNT(*) NOMONEYCOUNT FROM MAINMONEY WHERE MIP_INDEX_MAINHEADER=? "
                                       "AND MIP_HVAE_NO=?",
                                       {B::App, B::True})),
                             children(9), list(10, "UHBOSS", "UHB")});
    // Here the asset sums are correlated to VEM_INDEX_MAINHEADER, VERMAIN's own application
    // column, since MAINHEADER is not in this query.
    c << mainPage(6, {appRow(), list(2, "UHHELP", "UHH"), set(3, {QStringLiteral("SELECT *, %1 FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=?")
                                 .arg(assetSums("VEM_INDEX_MAINHEADER")),
                             {B::App}}),
                      list(4, "VERALG", "ALG")});

    // Both housing pages share the main person and the LIVING row of the application.
    const QList<DataSetSpec> living{mainPerson(), set(3, st("SELECT * FROM LIVING WHERE LIV_INDEX_MAINHEADER=?"))};
    c << withFlag(sheet(7, "Unterkunft und Heizung", "Seite 1", "unterkunft", "Zusatz_1_S_1",
                        QList<DataSetSpec>{header()} + living),
                  "BDG_LIVING_COST_YES", "Kosten für Unterkunft und Heizung");
    c << withFlag(sheet(8, "Unterkunft und Heizung", "Seite 2", "unterkunft", "Zusatz_1_S_2",
                        QList<DataSetSpec>{appRow()} + living),
                  "BDG_LIVING_COST_YES", "Kosten für Unterkunft und Heizung");

    Sheet s9 = income(
        9, "Einkommen, Zusatzblatt 2.1", "Seite 1", "Zusatz_21_S_1", false,
        {perRow(4, st("SELECT SUM(MIA_BRUTTO) MIA_SUMME FROM MONEYINANY WHERE MIA_INDEX_PERSON=?", {B::RowPerson})),
         perRow(5, st("SELECT SUM(MIO_BRUTTO) MIO_SUMME FROM MONEYINONE WHERE MIO_INDEX_PERSON=?", {B::RowPerson})),
         personList(6, "MONEYINANY", "MIA"), personList(7, "MONEYINONE", "MIO")});
    // Sheet 9 prints two more templates, each paired with the data set of its own list.
    s9.templates << TemplateSpec{QStringLiteral("Zusatz_211"), QStringLiteral("frDBDataSet6")}
                 << TemplateSpec{QStringLiteral("Zusatz_212"), QStringLiteral("frDBDataSet7")};
    c << s9;
    c << income(10, "Einkommen, Zusatzblatt 2.1", "Seite 2", "Zusatz_21_S_2", false,
                {personList(4, "MONEYOUTANY", "MOT"), personList(5, "SELFMONEY", "SEM")});
    // Sheets 11 to 13 are the employed sheets, listing only income rows with MIP_HAVE_SOLD true.
    c << income(11, "Einkommen, Zusatzblatt 2.2", "Seite 1", "Zusatz_22_S_1", true, {personList(4, "SOLDMONEY", "SDL")});
    c << income(12, "Einkommen, Zusatzblatt 2.3", "Seite 1", "Zusatz_23_S_1", true,
                employmentLists() << perRow(7, st("SELECT TOTAL(SMA_BRUTTO) SMA_SUMME FROM SOLDMONEYINANY WHERE "
                                                  "SMA_INDEX_PERSON=?",
                                                  {B::RowPerson})));
    c << income(13, "Einkommen, Zusatzblatt 2.3", "Seite 2", "Zusatz_23_S_2", true, employmentLists());

    // Sheets 14 to 16 each pair the shared asset header and exemptions with the lists of their
    // page; sheet 17 has no exemptions.
    c << sheet(14, "Vermögen", "Seite 1", "vermoegen", "Zusatz_3_S_1",
               {assetHeader(), exemptions(), list(3, "VERGIRO", "GRO"), list(4, "VERBAR", "BAR")});
    c << sheet(15, "Vermögen", "Seite 2", "vermoegen", "Zusatz_3_S_2",
               {assetHeader(), exemptions(), list(3, "VERSPARB", "SPB"), list(4, "VERAKT", "AKT"),
                list(5, "VERKLV", "KLV")});
    c << sheet(16, "Vermögen", "Seite 3", "vermoegen", "Zusatz_3_S_3",
               {assetHeader(), exemptions(), list(3, "VERBSPV", "BSP"), list(4, "VERBBG", "BBG"),
                list(5, "VERUBB", "UBB")});
    c << sheet(17, "Vermögen", "Seite 4", "vermoegen", "Zusatz_3_S_4",
               {assetHeader(), list(2, "VEROTH", "VOT"), list(3, "VERKFZ", "KFZ"), list(4, "VERSPE", "SPE")});

    Sheet s18 = sheet(18, "Weitere Personen", "Seite 1", "weitere-personen", "Zusatz_4_S_1",
                      QList<DataSetSpec>{appRow()} + personSlots(4));
    // Sheets 18 and 19 use Condition::FurtherPersons and Copies::PersonGroups; the slot sets 4 to
    // 6 take one person each through Slot0 to Slot2.
    s18.condition = Condition::FurtherPersons;
    s18.messageName = QStringLiteral("Weitere Personen");
    s18.copies = Copies::PersonGroups;
    c << s18;
    // Unlike sheet 5, the counts of sets 7 and 8 are limited by IN (?, ?, ?) to the three slot
    // persons, so their binds list B::App first and the slots last.
    Sheet s19 = sheet(
        19, "Weitere Personen", "Seite 2", "weitere-personen", "Zusatz_4_S_2",
        QList<DataSetSpec>{appRow(), applicantJoined(2, withMoney), partner(3, withMoney)} +
            personSlots(4, withMoney) +
            QList<DataSetSpec>{
                // The counts describe the persons of this copy.
                set(7, st("SELECT COUNT(*) ALLCOUNT FROM PERSON WHERE PRS_INDEX_MAINHEADER=? AND "
                          "PRS_IDENT IN (?, ?, ?)",
                          {B::App, B::Slot0, B::Slot1, B::Slot2})),
                set(8, st("SELECT COUNT(*) NOMONEYCOUNT FROM MAINMONEY, PERSON WHERE MIP_INDEX_MAINHEADER=? AND "
                          "MIP_HVAE_NO=? AND PRS_IDENT=MIP_INDEX_PERSON AND PRS_IDENT IN (?, ?, ?)",
                          {B::App, B::True, B::Slot0, B::Slot1, B::Slot2})),
                children(9), list(10, "UHBOSS", "UHB")});
    s19.condition = Condition::FurtherPersons;
    s19.messageName = QStringLiteral("Weitere Personen - Seite 2");
    s19.copies = Copies::PersonGroups;
    c << s19;

    // Sheet 20 gets no condition here, and its single data set reaches MEMBERSHIP through a LEFT
    // JOIN.
    c << sheet(20, "Gemeinsch.", "Alles", "gemeinschaft", "Zusatz_5_S_1",
               // The applicant's name and address print even before the community's answers exist.
               {set(1, st("SELECT * FROM MAINHEADER JOIN MAINPERSON ON ANS_INDEX_MAINHEADER=BDG_IDENT LEFT JOIN "
                          "MEMBERSHIP ON MES_INDEX_MAINHEADER=BDG_IDENT WHERE BDG_IDENT=?"))});

    // One copy per row of data set 2, the persons with PRS_KV_NO_PKV_YES bound true; the condition
    // is Condition::RowQuery.
    Sheet s21 = rows(sheet(21, "Zuschuss PV", "Alles", "zuschuss-pv", "Zusatz_6_S_1",
                           {appRow(), set(2, st("SELECT * FROM PERSON WHERE PRS_INDEX_MAINHEADER=? AND "
                                                "PRS_KV_NO_PKV_YES=? ORDER BY PRS_TYPE, PRS_NUMBER",
                                                {B::App, B::True}))}),
                     Copies::PerRowOnly, "frDBDataSet2");
    s21.condition = Condition::RowQuery;
    s21.messageName = QStringLiteral("Zuschuss zur Sozialversicherung");
    c << s21;

    // The helpers list is shared by sheets 22 and 23 at slot 3, ordered by MHP_NUMBER then rowid.
    const DataSetSpec helpers = personList(3, "MEMBERHELPPERSON", "MHP", "MHP_NUMBER");
    c << help(22, "Seite 1", "Zusatz_7_S_1", {helpers});
    // Sheet 23 adds the person's own MEMBERHELP rows, with MHM_PERSON_OWNER_YES bound true.
    c << help(23, "Seite 2", "Zusatz_7_S_2",
              {helpers, perRow(4, st("SELECT * FROM MEMBERHELP WHERE MHM_INDEX_PERSON=? AND MHM_PERSON_OWNER_YES=? "
                                     "ORDER BY rowid",
                                     {B::RowPerson, B::True}))});
    c << food(24, "Seite 1", "Zusatz_8_S_1", true);
    c << food(25, "Seite 2", "Zusatz_8_S_2", false);
    c << food(26, "Seite 3", "Zusatz_8_S_3", true);
    c << food(27, "Seite 4", "Zusatz_8_S_4", false);

    // Sheet 28 splits the Z91 rows by person type into sets 2 and 3 and carries a HasRow condition
    // on Z91.
    c << hasRow(sheet(28, "Ansprüche gegen Dritten", "Seite 1", "ansprueche", "Zusatz_9_S_1",
                      {appRow(),
                       set(2, st("SELECT * FROM Z91, PERSON WHERE PRS_IDENT=Z91_INDEX_PERSON AND "
                                 "Z91_INDEX_MAINHEADER=? AND PRS_TYPE=0 ORDER BY PRS_NUMBER, Z91.rowid")),
                       set(3, st("SELECT * FROM Z91, PERSON WHERE PRS_IDENT=Z91_INDEX_PERSON AND "
                                 "Z91_INDEX_MAINHEADER=? AND PRS_TYPE=1 ORDER BY PRS_NUMBER, Z91.rowid")),
                       set(4, st("SELECT * FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?"))}),
                "Z91", "Z91", "Unterhaltsansprüche gegen Dritte");
    // Sheet 29 keeps the unborn child through its left join and type filter; sheet 30 takes only
    // claims whose person exists.
    c << otherParents(29, "Seite 2", "Zusatz_9_S_2", "Unterhaltsansprüche gegen Dritte Abschnitt 2", true);
    c << otherParents(30, "Seite 3", "Zusatz_9_S_3", "Unterhaltsansprüche gegen Dritte Abschnitt 3", false);
    c << hasRow(sheet(31, "Ansprüche gegen Dritten", "Seite 4", "ansprueche", "Zusatz_9_S_4",
                      {claimsHeader(), set(2, st("SELECT * FROM Z94LESS25, PERSON WHERE PRS_IDENT=Z94_INDEX_PERSON "
                                                 "AND Z94_INDEX_MAINHEADER=? ORDER BY PRS_TYPE, PRS_NUMBER"))}),
                "Z94LESS25", "Z94", "Unterhaltsansprüche gegen Dritte Abschnitt 4");

    // A person's details of a traffic accident or another damage event belong to the accident of that
    // kind; the doctors are the person's and print with the person's first accident.
    const auto ofKind = [](int n, const char* table, const char* prefix, const char* kind) {
        // Returns all of a person's rows, and only when the accident bound as B::RowAccident has
        // the kind flag set: for traffic this reads SELECT * FROM UNFKFZ WHERE UTR_INDEX_PERSON=?
        // AND EXISTS (SELECT 1 FROM UNFMAIN WHERE UNF_IDENT=? AND UNF_IS_TRAFFIC=?), bound to
        // B::RowPerson, B::RowAccident and B::True.
        return perRow(n, {QStringLiteral("SELECT * FROM %1 WHERE %2_INDEX_PERSON=? AND EXISTS (SELECT 1 FROM UNFMAIN "
                                         "WHERE UNF_IDENT=? AND %3=?) ORDER BY rowid")
                              .arg(QLatin1String(table), QLatin1String(prefix), QLatin1String(kind)),
                          {B::RowPerson, B::RowAccident, B::True}});
    };
    const DataSetSpec traffic = ofKind(3, "UNFKFZ", "UTR", "UNF_IS_TRAFFIC");
    const DataSetSpec other = ofKind(3, "UNFOTHER", "UNS", "UNF_IS_OTHER");
    c << accident(32, "Zusatz_10_S_1", {});
    c << accident(33, "Zusatz_10_S_2", {});
    Sheet s34 = accident(34, "Zusatz_10_S_3", {traffic});
    // The page's template also names UNF_IS_TRAFFIC in onlyWhen; sheet 35 does the same with
    // UNF_IS_OTHER.
    s34.templates.first().onlyWhen = QStringLiteral("UNF_IS_TRAFFIC");
    c << s34;
    Sheet s35 = accident(35, "Zusatz_10_S_4", {other});
    s35.templates.first().onlyWhen = QStringLiteral("UNF_IS_OTHER");
    c << s35;
    // The doctors print only when the bound accident is the person's first UNFMAIN row by rowid,
    // so a person with several accidents lists them once.
    c << accident(36, "Zusatz_10_S_5",
                  {perRow(3, st("SELECT * FROM UNFHEALTH WHERE UNH_INDEX_PERSON=? AND ?=(SELECT UNF_IDENT FROM UNFMAIN "
                                "WHERE UNF_INDEX_PERSON=UNH_INDEX_PERSON ORDER BY rowid LIMIT 1) "
                                "ORDER BY UNH_NUMBER, rowid",
                                {B::RowPerson, B::RowAccident}))});
    // Sheet 37 holds both kinds, other at slot 3 and traffic at slot 4.
    c << accident(37, "Zusatz_10_S_6", {other, ofKind(4, "UNFKFZ", "UTR", "UNF_IS_TRAFFIC")});
    return c;
}

// The checklists are built outside buildCatalogue, so sheetByNumber and groupKeys never reach
// them; templateBases adds their bases separately.
Sheet checklist(const char* base, bool person) {
    Sheet s;
    s.group = QStringLiteral("Abgabe- ordner");
    s.groupKey = QStringLiteral("abgabeordner");
    s.templates = one(base);
    // The layout columns the engine fills in: a line's number among the items, whether it is an item or
    // a sub-line, where an owner's lines begin and end (or that it has none), and whether the owner's
    // heading has a birth date to name.
    const QString layout = QStringLiteral("'' AS NB_NR, 0 AS NB_KOPF, 0 AS NB_POSTEN, 0 AS NB_UNTER, 0 AS NB_LEER, "
                                          "0 AS NB_ENDE, 0 AS NB_GEBOREN");
    // The person list starts from PERSON with a LEFT JOIN, so a person without NOTEBOOK rows still
    // gives one row for the heading; it binds B::Owner, while the household list takes every
    // NOTEBOOK row with no bind.
    s.dataSets = {appRow(),
                  person ? set(3, {QStringLiteral("SELECT NOTEBOOK.*, PRS_IDENT, PRS_NAME, PRS_VNAME, PRS_BIRTHDAY, %1 "
                                                  "FROM PERSON LEFT JOIN NOTEBOOK ON HTV_OWNER=PRS_IDENT "
                                                  "WHERE PRS_IDENT=? ORDER BY HTV_NUMBER")
                                       .arg(layout),
                                   {B::Owner}})
                         : set(3, {QStringLiteral("SELECT *, %1 FROM NOTEBOOK ORDER BY HTV_NUMBER").arg(layout), {}})};
    return s;
}

} // namespace

// Built once on the first call and reused after; every lookup below reads this list.
const QList<Sheet>& catalogue() {
    static const QList<Sheet> sheets = buildCatalogue();
    return sheets;
}

const Sheet* sheetByNumber(int number) {
    const QList<Sheet>& c = catalogue();
    // Numbers are 1-based positions: 0 or anything above the sheet count gives nullptr.
    return number >= 1 && number <= c.size() ? &c.at(number - 1) : nullptr;
}

const Sheet& householdChecklist() {
    static const Sheet s = checklist("NoteBook", false);
    return s;
}

const Sheet& personChecklist() {
    static const Sheet s = checklist("NoteBook2", true);
    return s;
}

// Distinct bases in order of first use, with the two checklist bases appended at the end.
QStringList templateBases() {
    QStringList bases;
    for (const Sheet& s : catalogue())
        for (const TemplateSpec& t : s.templates)
            if (!bases.contains(t.base))
                bases << t.base;
    return bases + checklistTemplateBases();
}

QStringList checklistTemplateBases() {
    return {householdChecklist().templates.first().base, personChecklist().templates.first().base};
}

// Distinct keys in catalogue order, so each group appears once, where its first sheet stands.
QStringList groupKeys() {
    QStringList keys;
    for (const Sheet& s : catalogue())
        if (!keys.contains(s.groupKey))
            keys << s.groupKey;
    return keys;
}

QList<int> groupSheets(const QString& key) {
    QList<int> numbers;
    for (const Sheet& s : catalogue())
        if (s.groupKey == key)
            numbers << s.number;
    return numbers;
}

bool parseSheetList(const QString& text, QList<int>* numbers, QString* error) {
    // One comma-separated item: a number or a range, with spaces allowed around each part.
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d+)\\s*(?:-\\s*(\\d+)\\s*)?$"));
    const int last = int(catalogue().size());
    QSet<int> chosen;
    // An empty text splits into one empty item, which the pattern rejects, so it is an error
    // rather than an empty list.
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = item.match(part);
        if (!m.hasMatch()) {
            *error = QStringLiteral("Die Blattliste „%1“ ist nicht lesbar (Beispiel: 1-6,9,14).").arg(text);
            return false;
        }
        // Read wide, so that a number beyond int is named as written instead of as 0.
        for (const QString& n : {m.captured(1), m.captured(2)}) {
            bool ok = false;
            const qlonglong number = n.toLongLong(&ok);
            // The second capture is empty for a single number and skipped; a number like
            // 99999999999 fails the 1..last check and is quoted, cut to 20 characters.
            if (!n.isEmpty() && (!ok || number < 1 || number > last)) {
                *error = QStringLiteral("Ein Blatt %1 gibt es nicht; die Blätter sind von 1 bis %2 nummeriert.")
                             .arg(n.left(20))
                             .arg(last);
                return false;
            }
        }
        // Both numbers are known to lie in 1..last here, so toInt cannot overflow.
        const int from = m.captured(1).toInt();
        const int to = m.captured(2).isEmpty() ? from : m.captured(2).toInt();
        if (to < from) {
            *error = QStringLiteral("Der Bereich %1-%2 ist leer.").arg(from).arg(to);
            return false;
        }
        // Overlapping items merge in the set: "1-3,2-4" gives 1, 2, 3, 4, sorted below.
        for (int n = from; n <= to; ++n)
            chosen.insert(n);
    }
    *numbers = QList<int>(chosen.begin(), chosen.end());
    std::sort(numbers->begin(), numbers->end());
    return true;
}

QString notNeededMessage(const Sheet& sheet) {
    return QStringLiteral("Dieses Zusatzblatt (\"%1\") wird gemäß Ihren Angaben nicht benötigt!").arg(sheet.messageName);
}

SheetTitle sheetTitle(const QString& base) {
    struct Form {
        const char* prefix; // the template names of the form, then its page
        const char* name;
        const char* subject;
    };
    static const Form forms[] = {
        {"HauptSeite", "Hauptantrag", "Antrag auf Leistungen zur Sicherung des Lebensunterhalts"},
        {"Zusatz_1_S_", "Zusatzblatt 1", "Kosten für Unterkunft und Heizung"},
        {"Zusatz_21_S_", "Zusatzblatt 2.1", "Einkommen"},
        {"Zusatz_22_S_", "Zusatzblatt 2.2", "Einkommen aus Beschäftigung"},
        {"Zusatz_23_S_", "Zusatzblatt 2.3", "Einkommensbescheinigung"},
        {"Zusatz_3_S_", "Zusatzblatt 3", "Vermögen"},
        {"Zusatz_4_S_", "Zusatzblatt 4", "Weitere Personen"},
        {"Zusatz_5_S_", "Zusatzblatt 5", "Verantwortungs- und Einstehensgemeinschaft"},
        {"Zusatz_6_S_", "Zusatzblatt 6", "Zuschuss zur Sozialversicherung"},
        {"Zusatz_7_S_", "Zusatzblatt 7", "Hilfebedürftigkeit"},
        {"Zusatz_8_S_", "Zusatzblatt 8", "Kostenaufwändige Ernährung"},
        {"Zusatz_9_S_", "Zusatzblatt 9", "Unterhaltsansprüche gegen Dritte"},
        {"Zusatz_10_S_", "Zusatzblatt 10", "Bedürftigkeit durch Unfall"},
    };
    struct Named {
        const char* base;
        const char* title;
        const char* formPage;
    };
    static const Named named[] = {
        {"Zusatz_211", "Zusatzblatt 2.1 – Einkommen – Anlage Sonstige Einkommen",
         "Zusatzblatt 2.1, Anlage Sonstige Einkommen"},
        {"Zusatz_212", "Zusatzblatt 2.1 – Einkommen – Anlage Einmalige Einkommen",
         "Zusatzblatt 2.1, Anlage Einmalige Einkommen"},
        {"NoteBook", "Nachweisliste – Bedarfsgemeinschaft", "Nachweisliste der Bedarfsgemeinschaft"},
        {"NoteBook2", "Nachweisliste – Nachweise der Personen", "Nachweisliste der Personen"},
    };
    // Exact names come first, since these bases carry no page number for the prefix rule.
    for (const Named& n : named)
        if (base == QLatin1String(n.base))
            return {QString::fromUtf8(n.title), QString::fromUtf8(n.formPage)};
    for (const Form& f : forms) {
        const QString prefix = QString::fromUtf8(f.prefix);
        bool ok = false;
        // The rest of the base after a matching prefix must read as a number: "Zusatz_3_S_2" gives
        // "Zusatzblatt 3 – Vermögen" and "Zusatzblatt 3, Seite 2".
        const int page = base.startsWith(prefix) ? base.mid(prefix.size()).toInt(&ok) : 0;
        if (ok)
            return {QStringLiteral("%1 – %2").arg(QString::fromUtf8(f.name), QString::fromUtf8(f.subject)),
                    QStringLiteral("%1, Seite %2").arg(QString::fromUtf8(f.name)).arg(page)};
    }
    // An unknown base serves as both title and page name.
    return {base, base};
}

QString unbornChildIdent() { return QStringLiteral("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"); }

} // namespace printing
