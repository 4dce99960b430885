/*
 * Builds an application's checklist of documents to hand in into the NOTEBOOK table and reads it
 * back, along with the persons a checklist can be made for. buildChecklist empties NOTEBOOK inside
 * a transaction and has a Builder run one of two rule lists. The household rules come after the
 * official forms to attach; the person rules are for one person. Each rule runs its statement,
 * tests columns of the rows it gets, and writes its lines as numbered NOTEBOOK rows, with
 * placeholders filled from the row by fillLine. readChecklist returns those rows in number order,
 * and readPersons serves the two person listings, which differ only in sort order.
 */
#include "Checklist.h"

#include "DataSets.h"
#include "OfficialForms.h"

#include "Formats.h"
#include "ServerObjects.h"
#include "Sql.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlRecord>

namespace printing {

namespace {

// What a rule's statement binds, in placeholder order.
enum class Arg { App, Owner, OwnerName };

// With no row, AllTrue adds nothing, just like AnyTrue, while TextEmpty counts the missing row as
// empty and adds its lines.
enum class Test {
    AnyTrue,   // the first row: one of the columns is true (no row: false)
    AllTrue,   // the first row: every column is true
    TextEmpty, // the first row: the column, trimmed, is empty
    HasRows,   // the statement yields a row whose first column is not empty: the lines once
    PerRow,    // the lines for every row
    PerRowEach // every row: line i when column i is true
};

// One rule: its statement, its test over the columns, the lines it adds. In a line's text «COL» stands
// for the column's value trimmed, ‹COL› for its value as stored (blanks kept). "vom «COL»" without a
// value reads "(ohne Datum)", so that a heading never ends in a bare "vom".
struct Rule {
    // Its placeholders are bound in the order of args.
    QString sql;
    QList<Arg> args;
    Test test;
    // For PerRowEach, column i pairs with line i, so both lists need the same length; TextEmpty
    // reads only the first column and needs at least one.
    QStringList columns;
    // Filled from the row by fillLine, except under PerRowEach, where lines are written exactly as
    // they stand.
    QStringList lines;
    bool savingsBook = false; // written with HTV_FLAG_2 false and HTV_VALUE_2 0
};

// Several rules share each of these statements, and each rule runs its own query, so a LIVING row
// is read once per LIVING rule.
const char* kLiving = "SELECT * FROM LIVING WHERE LIV_INDEX_MAINHEADER=?";
const char* kUhMain = "SELECT * FROM UHMAIN WHERE UHM_INDEX_MAINHEADER=?";
const char* kPerson = "SELECT * FROM PERSON WHERE PRS_IDENT=?";
const char* kMorePower = "SELECT * FROM MOREPOWER WHERE MOP_INDEX_PERSON=? ORDER BY rowid";
const char* kMainMoney = "SELECT * FROM MAINMONEY WHERE MIP_INDEX_PERSON=? ORDER BY rowid";

// These lines carry no placeholders, so they repeat unchanged under the heading of every plot row.
const QStringList kPlotLines = {QStringLiteral("   - dazu aktuellen Nachweis über Verkehrswert"),
                                QStringLiteral("   - dazu aktuellen Nachweis über Miet-/Pachteinnahmen"),
                                QStringLiteral("   - dazu aktuellen Nachweis über Belastungen")};
const QString kTransfers = QStringLiteral("  dazu Kontoauszüge der Überweisungen der letzten 3 Monate");

// A rule over an asset or claim list of the application whose owner column holds "Name, Vorname".
Rule owned(const char* table, const char* prefix, Test test, QStringList lines, QStringList flags = {},
           bool savingsBook = false) {
    // The prefix is used twice, for example ("VERGIRO", "GRO") gives "SELECT * FROM VERGIRO WHERE
    // GRO_OWNER=? AND GRO_INDEX_MAINHEADER=? ORDER BY rowid", bound with the owner name and then
    // the application; flags become the rule's columns.
    return {QStringLiteral("SELECT * FROM %1 WHERE %2_OWNER=? AND %2_INDEX_MAINHEADER=? ORDER BY rowid")
                .arg(QLatin1String(table), QLatin1String(prefix)),
            {Arg::OwnerName, Arg::App}, test, flags, lines, savingsBook};
}

// The rules run in list order, and that order becomes the order of the lines on the household
// list.
const QList<Rule>& householdRules() {
    // Built once, on the first call, and shared by every later build.
    static const QList<Rule> rules = {
        // H1 to H11
        {"SELECT * FROM MAINPERSON WHERE ANS_INDEX_MAINHEADER=? ORDER BY rowid", {Arg::App}, Test::TextEmpty,
         {"ANS_BANK_KTO"}, {"Schriftliche Begründung, warum kein eigenes Konto vorhanden ist."}},
        {"SELECT * FROM MAINHEADER WHERE BDG_IDENT=?", {Arg::App}, Test::AnyTrue, {"BDG_BEISTAND_YES"},
         {"Beurkundung des bestellten Betreuers/Beistandes"}},
        {kLiving, {Arg::App}, Test::AnyTrue, {"LIV_RENT_YES"},
         {"Mietvertrag", "Letzte Nebenkostenabrechnung / Verbrauchsabrechnung",
          "   dazu Kontoauszüge mit den letzten 3 Mietzahlungen"}},
        {kLiving, {Arg::App}, Test::AnyTrue, {"LIV_OWNER_YES"},
         {"Grundbuchauszug", "Letzte Nebenkostenabrechnung / Verbrauchsabrechnung"}},
        {kLiving, {Arg::App}, Test::AnyTrue, {"LIV_OTHER_YES"}, {"Nachweis(e) über die Höhe weiterer Nebenkosten"}},
        {kLiving, {Arg::App}, Test::AnyTrue, {"LIV_ANY_YES"}, {"Nachweis(e) über die Höhe sonstiger Wohnkosten"}},
        {"SELECT * FROM VERBBG WHERE BBG_INDEX_MAINHEADER=? ORDER BY rowid", {Arg::App}, Test::PerRow, {},
         QStringList{"Grundbuchauszug für bebautes Grundstück von ‹BBG_OWNER›"} + kPlotLines},
        {"SELECT * FROM VERUBB WHERE UBB_INDEX_MAINHEADER=? ORDER BY rowid", {Arg::App}, Test::PerRow, {},
         QStringList{"Grundbuchauszug für unbebautes Grundstück von ‹UBB_OWNER›"} + kPlotLines},
        {"SELECT * FROM VERSPE WHERE SPE_INDEX_MAINHEADER=? ORDER BY rowid", {Arg::App}, Test::PerRow, {},
         {"Nachweis Quittung über Spende/Schenkung ‹SPE_TYPE›"}},
        {kUhMain, {Arg::App}, Test::AnyTrue, {"UHM_MINCHILD_ISPAY"},
         {"Bewilligungsbescheid über Zahlung von Unterhaltsvorschuss "}},
        {kUhMain, {Arg::App}, Test::AnyTrue, {"UHM_MINCHILD_ISEND"},
         {"Nachweis über die Einstellung der Zahlung von Unterhaltsvorschuss "}},
    };
    return rules;
}

// Applied for a single person (the owner is PRS_IDENT); lines appear in the order of this list.
const QList<Rule>& personRules() {
    static const QList<Rule> rules = {
        // P1 to P14: the person's own answers (being insured in the statutory pension scheme asks for no
        // pension notice: that is asked of whoever receives a pension, with the income)
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_FAMILY_PARTNER_IS", "PRS_FAMILY_GESCH_IS"},
         {"Scheidungs- bzw. Trennungsurteil"}},
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_FAMILY_WITW_IS"},
         {"Eheurkunde des Ehegatten", "Sterbeurkunde des Ehegatten"}},
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_STATE_OTHER"}, {"Aufenthaltsgenehmigung", "Arbeitsgenehmigung"}},
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_ASYL_YES"},
         {"Nachweis über das Vorliegen der Asylberechtigung", "Gegebenenfalls Arbeitsgenehmigung"}},
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_WORK_NO"}, {"Bescheinigung über Arbeitsunfähigkeit"}},
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_AZUBI_YES"},
         {"Bescheinigung der Schule/des Ausbildungsbetriebes über Schulzugehörigkeit"}},
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_OUTDOR_YES"},
         {"Bescheinigung der stationären Einrichtung über Unterbringung"}},
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_KV_YES", "PRS_KV_NO_LAST_YES"},
         {"Nachweis der gesetzlichen Krankenversicherung"}},
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_KV_NO_PKV_YES"},
         {"Vertrag der privaten Krankenversicherung", "   dazu Kontoauszüge mit Überweisungen der letzten 3 Monate"}},
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_KV_NO_PKV_KKV_FRM"},
         {"Antrag auf Bezuschussung: Krankenversicherungsvertrag"}},
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_KV_NO_PKV_PPV_FRM"},
         {"Antrag auf Bezuschussung: Pflegepflichtversicherung"}},
        {kPerson, {Arg::Owner}, Test::AnyTrue, {"PRS_KV_NO_PKV_RV_FRM"},
         {"Antrag auf Bezuschussung: Rentenversicherung"}},
        {kPerson, {Arg::Owner}, Test::AllTrue, {"PSR_SPLIT_YES", "PRS_SPLIT_KV_YES"},
         {"Getrennt lebend: Krankenversicherungsnachweis des Partners/Ehegatten"}},
        {kPerson, {Arg::Owner}, Test::AllTrue, {"PRS_23_NO", "PRS_23_KV_YES"},
         {"unter 23 Jahre: Krankenversicherungsnachweis des Hauptversicherten"}},
        // P16 to P18: additional needs
        {kMorePower, {Arg::Owner}, Test::AnyTrue, {"MOP_PREGNANT_YES"}, {"Mutterpass oder Ärztliches Attest"}},
        {kMorePower, {Arg::Owner}, Test::AnyTrue, {"MOP_BEHINDERT"}, {"Nachweis über Behinderung / Behindertenausweis"}},
        {kMorePower, {Arg::Owner}, Test::AnyTrue, {"MMOP_NOWORK_YES"}, {"Ausweis mit Merkzeichen G"}},
        // P19 to P28: income
        {kMainMoney, {Arg::Owner}, Test::AnyTrue, {"MIP_HAVE_SOLD"}, {"Vom Arbeitgeber ausgefülltes Zusatzblatt 2.3 (Einkommensbescheinigung)"}},
        {kMainMoney, {Arg::Owner}, Test::AnyTrue, {"MIP_HAVE_RENTE"}, {"Aktuellen Rentenbescheid"}},
        {kMainMoney, {Arg::Owner}, Test::AnyTrue, {"MIP_HAVE_RENTE_G_YES"}, {"Ausweis mit Merkzeichen G"}},
        {kMainMoney, {Arg::Owner}, Test::AnyTrue, {"MIP_HAVE_SELF"},
         {"Einkommensteuerbescheid des Vorjahres", "Aktuelle BWA"}},
        {kMainMoney, {Arg::Owner}, Test::AnyTrue, {"MIP_HAVE_ALG1_YES"}, {"Aktuellen Arbeitslosengeld-Bescheid"}},
        {kMainMoney, {Arg::Owner}, Test::AnyTrue, {"MIP_COMPANY_MORE"},
         {"Nachweise über Mehraufwendungen ohne Erstattung (z. B. Monatskarte)"}},
        {kMainMoney, {Arg::Owner}, Test::AnyTrue, {"MIP_OTHER_MINUS_YES"},
         {"Unterhaltsurteil / Beurkundung / Unterhaltstitel"}},
        {kMainMoney, {Arg::Owner}, Test::AnyTrue, {"MIP_KFZ_1", "MIP_KFZ_2", "MIP_KFZ_3", "MIP_KFZ_4"},
         {"Kraftfahrzeug Haftpflichtversicherung", kTransfers}},
        {kMainMoney, {Arg::Owner}, Test::AnyTrue, {"MIP_HV_1", "MIP_HV_2", "MIP_HV_3", "MIP_HV_4"},
         {"Versicherungsnachweis (Haftpflichtversicherung)", kTransfers}},
        {kMainMoney, {Arg::Owner}, Test::AnyTrue, {"MIP_RV_1", "MIP_RV_2", "MIP_RV_3", "MIP_RV_4"},
         {"Nachweis über geförderte Altersvorsorge", kTransfers}},
        // P29 to P40: assets and claims, the lists by owner name
        {"SELECT * FROM VERFREE WHERE FRA_INDEX_PERSON=? ORDER BY rowid", {Arg::Owner}, Test::HasRows, {},
         {"Banknachweis über Freistellungsauftrag"}},
        owned("VERGIRO", "GRO", Test::PerRow,
              {"Kontoauszüge der letzten 3 Monate vollständig für Girokonto «GRO_BANK» KTO «GRO_KTO»"}),
        owned("VERSPARB", "SPB", Test::PerRow, {"Sparbuch / Nachweis über Konto «SPB_BANK» KTO «SPB_KTO»"}, {}, true),
        owned("VERAKT", "AKT", Test::PerRow, {"Nachweis über Aktie/Wertpapier «AKT_TYPE»"}),
        owned("VERKLV", "KLV", Test::PerRow, {"Versicherungsschein für «KLV_NAME» Nr. «KLV_NUMMER»"}),
        owned("VERBSPV", "BSP", Test::HasRows, {"Bausparvertrag "}),
        owned("VERKFZ", "KFZ", Test::PerRow,
              {"KFZ-Brief für «KFZ_MODELL» «KFZ_KENNZEICHEN»", "   - dazu Nachweis über bezahlte KFZ-Steuer",
               "   - dazu Nachweis über bezahlte Haftpflichtversicherung",
               "   - ODER Nachweis über Stilllegung bzw. Abmeldung"}),
        owned("VERALG", "ALG", Test::PerRow, {"Arbeitslosengeldbescheid mit Ablaufdatum zum «ALG_ENDE»"}),
        owned("UHDETAIL", "UHD", Test::PerRow, {"Unterhaltstitel gegen «UHD_NAME», «UHD_VNAME»"}),
        owned("UHLESS25", "U25", Test::PerRowEach,
              {"Nachweis über Schulbesuch", "Ausbildungs- / Studiennachweis",
               "Nachweis über Abschluss der Ausbildung/des Studiums"},
              {"U25_AT_SCOOL_YES", "U25_NOPROF_MAINYES", "U25_ENDPROF_YES"}),
        owned("UHBOSS", "UHB", Test::PerRow, {"Nachweis auf Ansprüche gegen Arbeitgeber «UHB_COMPNAY»"}),
        owned("UHHELP", "UHH", Test::PerRow, {"Nachweis über beantragte Leistungen bei «UHH_SOURCE»"}),
        // P41, P42: accidents and costly nutrition
        {"SELECT * FROM UNFMAIN WHERE UNF_INDEX_PERSON=? AND UNF_INDEX_MAINHEADER=? ORDER BY rowid",
         {Arg::Owner, Arg::App}, Test::PerRow, {},
         {"Nachweise zum Unfall vom «UNF_DATE»:", "   * ggf. Nachweis des Gerichts mit Aktenzeichen", "   * ggf. Urteil",
          "   * ggf. Nachweis der Polizei / Tagebuchnummer", "   * ggf. Schreiben der gegnerischen Versicherung",
          "   * ggf. Schreiben der eigenen Versicherung",
          "   * ggf. Schreiben der Schlichtungsstelle (bei Ärztlichem Kunstfehler)"}},
        {"SELECT * FROM MEMBERMOREFOOT WHERE MOF_INDEX_PERSON=? AND MOF_INDEX_MAINHEADER=? ORDER BY rowid",
         {Arg::Owner, Arg::App}, Test::PerRow, {},
         {"Nachweise über kostenaufwändige Ernährung: ", "   - Vom behandelnden Arzt ausgefülltes Zusatzblatt 8 Seite 3",
          "   - Ärztliches Attest"}},
    };
    return rules;
}

// Copies the line and replaces each placeholder with the record's value. Example: "Nachweise zum
// Unfall vom «UNF_DATE»:" with a null date has gathered "Nachweise zum Unfall vom " when the empty
// value arrives. That tail is swapped, giving "Nachweise zum Unfall (ohne Datum):".
QString fillLine(const QString& line, const QSqlRecord& record) {
    // Group 1 matches the trimmed «…» form and group 2 the kept ‹…› form; a column name is one or
    // more word characters.
    static const QRegularExpression field(QStringLiteral("«(\\w+)»|‹(\\w+)›"));
    QString text;
    qsizetype at = 0;
    for (auto it = field.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the literal text between the previous match and this one.
        text += line.mid(at, m.capturedStart() - at);
        // \w+ matches at least one character, so a non-empty group 1 means the « form matched.
        const bool trimmed = m.capturedLength(1) > 0;
        const QString column = trimmed ? m.captured(1) : m.captured(2);
        // QSqlRecord returns an invalid QVariant for a name it lacks, and that prints as empty.
        const QVariant value = record.value(column);
        // A stored date reads as the office writes it.
        const QDate date = column.endsWith(QLatin1String("_DATE")) ? store::readDate(value) : QDate();
        // A _DATE column that reads no valid date falls back to its value as text; a null value
        // gives the empty string.
        const QString raw = date.isValid() ? store::formatDate(date) : value.isNull() ? QString() : value.toString();
        const QString shown = trimmed ? raw.trimmed() : raw;
        static const QLatin1String from(" vom ");
        // Only an empty value right after " vom " is rewritten; any other empty value just adds
        // nothing.
        if (shown.isEmpty() && text.endsWith(from))
            text.replace(text.size() - from.size(), from.size(), QStringLiteral(" (ohne Datum)"));
        else
            text += shown;
        // The next literal segment starts after this match.
        at = m.capturedEnd();
    }
    // Adds the text after the last placeholder, or the whole line when it has none.
    return text + line.mid(at);
}

// Used for failed writes to NOTEBOOK; the database's own last error follows the fixed German
// heading.
QString notStored() {
    return QStringLiteral("Die Nachweisliste kann nicht gespeichert werden:\n") + store::lastDatabaseError();
}

// Writes one checklist for one owner. A single counter numbers every line it writes, official
// forms first and then all rules, so HTV_NUMBER runs 1, 2, 3 in production order.
class Builder {
public:
    // The owner is either householdOwner() or a PRS_IDENT.
    Builder(const QString& application, const QString& owner) : m_application(application), m_owner(owner) {}

    // Returns false at the first failing rule and leaves error set; buildChecklist's transaction
    // then ends as failed.
    bool run(const QList<Rule>& rules, QString* error) {
        // The owner name is needed only by the person rules' owner-name lists; for the household
        // it stays empty, and no household rule binds it.
        if (m_owner != householdOwner()) {
            store::Rows person = store::select(QString::fromUtf8(kPerson), {m_owner}, store::OnError::Ignore);
            if (!person.ok())
                return fail(person.query(), error);
            // A person that does not exist filters the owner-name lists by ", " and finds nothing.
            const bool found = person.next();
            m_ownerName = found ? ownerName(person.text(QStringLiteral("PRS_NAME")),
                                            person.text(QStringLiteral("PRS_VNAME")))
                                : ownerName({}, {});
        }
        // The official forms are written before any rule, so they head the household list.
        if (m_owner == householdOwner() && !officialForms(error))
            return false;
        // Rules are applied strictly in list order, each one numbering its lines after those of
        // the previous rule.
        for (const Rule& rule : rules)
            if (!apply(rule, error))
                return false;
        return true;
    }

private:
    // The official forms to attach head the household's list, the person forms with their person.
    bool officialForms(QString* error) {
        // Lists each official form copy the application needs, as of today, under one heading
        // line.
        official::FormsVersion version;
        QString noForms;
        // The reason in noForms is dropped; only the lack of forms matters here.
        if (!official::currentVersion(&version, &noForms))
            return true; // an installation without the official forms lists none
        QList<official::FormCopy> copies;
        // The current date goes in, so the list of needed copies depends on the day the checklist
        // is built.
        if (!official::neededCopies(version, m_application, QDate::currentDate(), &copies, error))
            return false;
        // The heading is written only when at least one copy is needed, so an empty result adds no
        // line.
        if (!copies.isEmpty() &&
            !add(QStringLiteral("Amtliche Vordrucke %1, ausgefüllt und unterschrieben:").arg(version.label), false, error))
            return false;
        for (const official::FormCopy& c : copies) {
            const QString title = official::formTitle(c.form);
            // Copies that belong to a person show "Form – Person"; the others show only the form
            // title.
            if (!add(QStringLiteral("   ") + (c.personName.isEmpty() ? title : QStringLiteral("%1 – %2").arg(title, c.personName)),
                     false, error))
                return false;
        }
        return true;
    }

    // Runs one rule's statement and writes the lines its test calls for; returns false only on a
    // database error.
    bool apply(const Rule& rule, QString* error) {
        const QStringList& flags = rule.columns;
        QVariantList values;
        for (Arg a : rule.args)
            values << (a == Arg::App ? m_application : a == Arg::Owner ? m_owner : m_ownerName);
        store::Rows rows = store::select(rule.sql, values, store::OnError::Ignore);
        if (!rows.ok())
            return fail(rows.query(), error);
        // Stops at the first failed insert, so a rule never continues after a write error.
        const auto allLines = [&](const QSqlRecord& record) {
            for (const QString& line : rule.lines)
                if (!add(fillLine(line, record), rule.savingsBook, error))
                    return false;
            return true;
        };
        switch (rule.test) {
        case Test::AnyTrue:
        case Test::AllTrue:
        case Test::TextEmpty: {
            const bool found = rows.next();
            bool holds = false;
            if (rule.test == Test::TextEmpty) {
                // Needs at least one column in the rule, since first() assumes the list is not
                // empty.
                holds = !found || rows.text(flags.first()).isEmpty();
            } else if (found) {
                // AllTrue starts true and ANDs each column, AnyTrue starts false and ORs. Example:
                // any one of MIP_KFZ_1 to MIP_KFZ_4 set adds both vehicle lines.
                holds = rule.test == Test::AllTrue;
                for (const QString& f : flags)
                    holds = rule.test == Test::AllTrue ? holds && rows.flag(f) : holds || rows.flag(f);
            }
            // Placeholders are filled from this first row only; any later rows are ignored.
            return !holds || allLines(rows.query().record());
        }
        case Test::HasRows:
            // With SELECT *, value(0) is the table's first column; only the first row is checked,
            // and its lines are written once.
            if (rows.next() && !rows.query().value(0).toString().trimmed().isEmpty())
                return allLines(rows.query().record());
            return true;
        case Test::PerRow:
            // Each row repeats the rule's full set of lines, each filled from that row.
            while (rows.next())
                if (!allLines(rows.query().record()))
                    return false;
            return true;
        case Test::PerRowEach:
            // Each row can add any subset of the lines. Example: a row with only U25_ENDPROF_YES
            // true adds just the third line.
            while (rows.next())
                for (int i = 0; i < flags.size(); ++i)
                    if (rows.flag(flags.at(i)) && !add(rule.lines.at(i), false, error))
                        return false;
            return true;
        }
        // Reached only if the test matches no case of the switch.
        return true;
    }

    // Writes one NOTEBOOK row: a new ident, application, owner, the two flag/value pairs, the text
    // and the next number.
    bool add(const QString& text, bool savingsBook, QString* error) {
        // Raised before the insert; a failed insert aborts the whole build, so the gap it leaves
        // is never read.
        ++m_number;
        // The second flag and value are true and 1, or false and 0 for a savings book, as the Rule
        // comment gives them; the first pair is always true and 1.
        if (store::execute(QStringLiteral("INSERT INTO NOTEBOOK VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {TMainObject::NewRowIdent(), m_application, m_owner, true, 1, !savingsBook,
                            savingsBook ? 0 : 1, text, m_number},
                           store::OnError::Ignore))
            return true;
        *error = notStored();
        return false;
    }

    // Turns a failed select into the error text and the false that stops the build.
    static bool fail(const QSqlQuery& query, QString* error) {
        *error = databaseError(query);
        return false;
    }

    QString m_application;
    QString m_owner;
    // "Name, Vorname" of the owner, matched against the owner columns of the asset and claim
    // lists.
    QString m_ownerName;
    // The number of the last line written; the first line gets 1.
    int m_number = 0;
};

// Fills persons from a PERSON select bound with the application. On a database error it returns
// false and leaves the list as it was.
bool readPersons(const QString& sql, const QString& application, QList<ChecklistPerson>* persons, QString* error) {
    store::Rows rows = store::select(sql, {application}, store::OnError::Ignore);
    if (!rows.ok()) {
        *error = databaseError(rows.query());
        return false;
    }
    persons->clear();
    while (rows.next()) {
        const QString first = rows.text(QStringLiteral("PRS_VNAME"));
        // Each entry holds the ident, the "Name, Vorname" form, the first name on its own, and
        // PRS_NUMBER.
        persons->append({rows.text(QStringLiteral("PRS_IDENT")),
                         ownerName(rows.text(QStringLiteral("PRS_NAME")), first), first,
                         rows.integer(QStringLiteral("PRS_NUMBER"))});
    }
    return true;
}

} // namespace

// This owner value selects the household rules and the official forms, and is written as the owner
// of every household line.
QString householdOwner() { return QStringLiteral("ALL"); }

// Replaces NOTEBOOK's contents with the checklist for one owner of one application; either the
// whole list is written or the transaction fails. The error pointer may be null.
bool buildChecklist(const QString& application, const QString& owner, QString* error) {
    QString failure;
    const bool ok = store::inTransaction(
        [&] {
            // Every row goes, whatever its application or owner, so the table holds only the last
            // list built.
            if (!store::execute(QStringLiteral("DELETE FROM NOTEBOOK"), {}, store::OnError::Ignore)) {
                failure = notStored();
                return false;
            }
            Builder builder(application, owner);
            return builder.run(owner == householdOwner() ? householdRules() : personRules(), &failure);
        },
        store::OnError::Ignore);
    // Any failure the lambda reports leaves its message in failure.
    if (!ok && error)
        *error = failure.isEmpty() ? notStored() : failure; // a refused commit leaves no message of its own
    return ok;
}

// Reads every NOTEBOOK row, which means the list last built by buildChecklist, in number order.
bool readChecklist(QList<ChecklistLine>* lines, QString* error) {
    store::Rows rows = store::select(QStringLiteral("SELECT * FROM NOTEBOOK ORDER BY HTV_NUMBER"), {},
                                     store::OnError::Ignore);
    if (!rows.ok()) {
        *error = databaseError(rows.query());
        return false;
    }
    // Cleared only once the select has succeeded; on error, the caller's list is left as it was.
    lines->clear();
    while (rows.next()) {
        ChecklistLine line;
        line.number = rows.integer(QStringLiteral("HTV_NUMBER"));
        line.text = checklistText(rows.value(QStringLiteral("HTV_TEXT")));
        line.flag1 = rows.flag(QStringLiteral("HTV_FLAG_1"));
        line.value1 = rows.integer(QStringLiteral("HTV_VALUE_1"));
        line.flag2 = rows.flag(QStringLiteral("HTV_FLAG_2"));
        line.value2 = rows.integer(QStringLiteral("HTV_VALUE_2"));
        lines->append(line);
    }
    return true;
}

// Orders by PRS_TYPE, then persons with a birthday before those without, then by birthday from
// oldest to youngest, then PRS_NUMBER.
bool checklistPersons(const QString& application, QList<ChecklistPerson>* persons, QString* error) {
    return readPersons(QStringLiteral("SELECT * FROM PERSON WHERE PRS_INDEX_MAINHEADER=? "
                                      "ORDER BY PRS_TYPE, PRS_BIRTHDAY IS NULL, PRS_BIRTHDAY, PRS_NUMBER"),
                       application, persons, error);
}

// Same persons in alphabetical order of name and first name; PRS_NUMBER breaks ties between
// identical names.
bool selectorPersons(const QString& application, QList<ChecklistPerson>* persons, QString* error) {
    return readPersons(QStringLiteral("SELECT * FROM PERSON WHERE PRS_INDEX_MAINHEADER=? "
                                      "ORDER BY PRS_NAME, PRS_VNAME, PRS_NUMBER"),
                       application, persons, error);
}

} // namespace printing
