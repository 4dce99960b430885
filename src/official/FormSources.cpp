/*
 * Turns the lines of a form map into field values by reading the application's data from the
 * database. A Sources object is built for one application, an optional copy person and a day, and
 * load must run first: the applicant binding, the slot owners and several rules read the person
 * list it fills. evaluate checks a line's conditions, then dispatches on the line's kind to
 * column, condition, rows, slotOwners or the named rules. column caches the first row of each
 * named set and rows caches all of a list table's rows for the application, so repeated references
 * query the database once per set or table. Each failure returns an empty optional and leaves a
 * German message in error.
 */
#include "FormSources.h"

#include "Derived.h"
#include "Formats.h"
#include "Settings.h"
#include "Sql.h"

#include <QSqlRecord>
#include <tuple>

namespace official {

namespace {

// Which ident is bound to a statement's single placeholder: the application, the first person when
// that person is the applicant, or the copy's person.
enum class Bind { Application, Applicant, Person };

// One named set: its name and table as sourceSets publishes them, the statement column() runs to
// read it, and what that statement binds.
struct SetStatement {
    SourceSet set;
    const char* sql;
    Bind bind;
};

// One statement per set name. Statements that could match several rows take the lowest rowid, so a
// set always stands for one row. "applicant" and "person" run the same query but bind different
// idents.
const QList<SetStatement>& setStatements() {
    static const QList<SetStatement> sets = {
        {{"header", "MAINHEADER"}, "SELECT * FROM MAINHEADER WHERE BDG_IDENT=?", Bind::Application},
        {{"address", "MAINPERSON"}, "SELECT * FROM MAINPERSON WHERE ANS_INDEX_MAINHEADER=? ORDER BY rowid LIMIT 1",
         Bind::Application},
        {{"living", "LIVING"}, "SELECT * FROM LIVING WHERE LIV_INDEX_MAINHEADER=? ORDER BY rowid LIMIT 1",
         Bind::Application},
        {{"assets", "VERMAIN"}, "SELECT * FROM VERMAIN WHERE VEM_INDEX_MAINHEADER=? ORDER BY rowid LIMIT 1",
         Bind::Application},
        {{"applicant", "PERSON"}, "SELECT * FROM PERSON WHERE PRS_IDENT=?", Bind::Applicant},
        {{"applicantmore", "MOREPOWER"}, "SELECT * FROM MOREPOWER WHERE MOP_INDEX_PERSON=? ORDER BY rowid LIMIT 1",
         Bind::Applicant},
        {{"person", "PERSON"}, "SELECT * FROM PERSON WHERE PRS_IDENT=?", Bind::Person},
        {{"personmore", "MOREPOWER"}, "SELECT * FROM MOREPOWER WHERE MOP_INDEX_PERSON=? ORDER BY rowid LIMIT 1",
         Bind::Person},
        {{"personmoney", "MAINMONEY"}, "SELECT * FROM MAINMONEY WHERE MIP_INDEX_PERSON=? ORDER BY rowid LIMIT 1",
         Bind::Person},
        {{"personjob", "SOLDMONEY"}, "SELECT * FROM SOLDMONEY WHERE SDL_INDEX_PERSON=? ORDER BY rowid LIMIT 1",
         Bind::Person},
        {{"personself", "SELFMONEY"}, "SELECT * FROM SELFMONEY WHERE SEM_INDEX_PERSON=? ORDER BY rowid LIMIT 1",
         Bind::Person},
        {{"personclaim", "Z92UH"}, "SELECT * FROM Z92UH WHERE Z92U_INDEX_PERSON=? ORDER BY rowid LIMIT 1",
         Bind::Person},
    };
    return sets;
}

// Builds the message returned in error when a select fails, naming what was being read and adding
// the store's last database error.
QString failed(const QString& what) {
    return QStringLiteral("Die Daten für die Vordrucke können nicht gelesen werden (%1): %2")
        .arg(what, store::lastDatabaseError());
}

// Trimmed, so a value of blanks counts as empty both in truthy and in FieldValue::of.
QString text(const QVariant& v) { return store::readText(v).trimmed(); }

// A stored answer counts when it is true, a number other than 0 or a text that is not empty.
bool truthy(const QVariant& v) {
    // A NULL column, or a column missing from the row (an invalid QVariant), counts as false.
    if (v.isNull())
        return false;
    // Numeric types are compared by value, so an integer 0 is false. A text column holding "0" is
    // not empty and therefore counts as true.
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble() != 0;
    default:
        return !text(v).isEmpty();
    }
}

// A date column (ISO) or a date typed into a text column; what cannot be read stays as typed.
QString dateText(const QVariant& v) {
    // The ISO form is tried first, then the store's parser for typed input. Only a valid date is
    // reformatted by formatDate.
    const QString t = text(v);
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = store::parseDate(t);
    return d.isValid() ? store::formatDate(d) : t;
}

// Copies the next row of the result into a map keyed by column name. It returns an empty map once
// the result is exhausted, and rows() uses that as its loop end.
QVariantMap firstRow(store::Rows& rows) {
    QVariantMap row;
    if (rows.next()) {
        const QSqlRecord r = rows.query().record();
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i), r.value(i));
    }
    return row;
}

// Trimming drops the joining space when the first name or the family name is empty.
QString fullName(const Person& p) { return (p.firstName + QLatin1Char(' ') + p.name).trimmed(); }

// The number of arguments a rule takes after its own name. rule() reads them by position up to
// this count.
struct Rule {
    int arguments;
};

const QHash<QString, Rule>& rules() {
    static const QHash<QString, Rule> table = {
        {QStringLiteral("street"), {1}},        {QStringLiteral("housenumber"), {1}},
        {QStringLiteral("iban"), {2}},          {QStringLiteral("nationality"), {1}},
        {QStringLiteral("alone"), {0}},         {QStringLiteral("liveswith"), {1}},
        {QStringLiteral("personcount"), {0}},   {QStringLiteral("unusedproperty"), {0}},
        {QStringLiteral("unusedbuilding"), {0}}, {QStringLiteral("unusedvalue"), {0}},
        {QStringLiteral("unusedrent"), {0}},    {QStringLiteral("oldage"), {0}},
        {QStringLiteral("relation"), {1}},      {QStringLiteral("relationtext"), {0}},
        {QStringLiteral("income"), {1}},
    };
    return table;
}

// The relationship to the applicant as the person page stores it, typed freely, in the boxes of the
// child's form: own, partner (a stepchild), adopted, sibling; other for any other text.
QString relationKind(const QString& stored) {
    // The order of the tests decides overlaps. "adoptivsohn" is adopted, because own needs the
    // exact word "sohn". "stieftochter" is partner, "bruder" is sibling, and any other word is
    // other. An empty entry gives an empty kind, which matches no choice, so relationtext stays
    // empty as well.
    const QString r = stored.trimmed().toLower();
    if (r.isEmpty())
        return {};
    if (r.contains(QLatin1String("adoptiv")))
        return QStringLiteral("adopted");
    if (r.contains(QLatin1String("stief")) || r.contains(QLatin1String("partner")))
        return QStringLiteral("partner");
    if (r.contains(QLatin1String("bruder")) || r.contains(QLatin1String("schwester")) ||
        r.contains(QLatin1String("geschwister")))
        return QStringLiteral("sibling");
    if (r == QLatin1String("sohn") || r == QLatin1String("tochter") || r == QLatin1String("kind") ||
        r.contains(QLatin1String("leiblich")))
        return QStringLiteral("own");
    return QStringLiteral("other");
}

// A kind of income of the form's list: the person's income answers that say it, and the words that
// name it in the person's lists of further income (MONEYINANY, MONEYINONE).
struct IncomeKind {
    QStringList flags;   // MAINMONEY columns
    QStringList words;   // in the text of a list entry, lower case
    QStringList without; // ... unless it also holds one of these
    QStringList claims;  // Z92UH columns of the person's maintenance claim
};

// The keys are the words the income rule takes. Aggregate initialisation fills flags, words,
// without and claims in that order. "unterhalt" therefore matches a list entry containing
// "unterhalt" unless the entry also contains "vorschuss", which leaves such entries to
// "unterhaltsvorschuss".
const QHash<QString, IncomeKind>& incomeKinds() {
    static const QHash<QString, IncomeKind> kinds = {
        {QStringLiteral("wohngeld"), {{}, {"wohngeld"}}},
        {QStringLiteral("arbeitslosengeld"), {{"MIP_HAVE_ALG1_YES"}, {"arbeitslosengeld"}}},
        {QStringLiteral("krankengeld"), {{}, {"krankengeld"}}},
        {QStringLiteral("uebergangsgeld"), {{}, {"übergangsgeld"}}},
        {QStringLiteral("kurzarbeitergeld"), {{}, {"kurzarbeit"}}},
        {QStringLiteral("insolvenzgeld"), {{}, {"insolvenzgeld"}}},
        {QStringLiteral("elterngeld"), {{}, {"elterngeld"}}},
        {QStringLiteral("kinderzuschlag"), {{}, {"kinderzuschlag"}}},
        {QStringLiteral("unterhalt"), {{}, {"unterhalt"}, {"vorschuss"}, {"Z92U_C_BRI_YES"}}},
        {QStringLiteral("unterhaltsvorschuss"), {{}, {"unterhaltsvorschuss"}, {}, {"Z92U_C_JA_LFD"}}},
        {QStringLiteral("bafoeg"), {{}, {"bafög", "bafoeg"}}},
        {QStringLiteral("bab"), {{}, {"berufsausbildungsbeihilfe"}}},
        {QStringLiteral("ausbildungsgeld"), {{}, {"ausbildungsgeld"}}},
        {QStringLiteral("renten"), {{"MIP_HAVE_RENTE"}, {"rente"}}},
        {QStringLiteral("vermietung"), {{}, {"miete", "vermiet", "pacht"}}},
        {QStringLiteral("sozialhilfe"), {{}, {"sozialhilfe"}}},
    };
    return kinds;
}

} // namespace

// Derived once from setStatements in the same order, so the set names a map may use and the
// statements column() runs come from one list.
const QList<SourceSet>& sourceSets() {
    static const QList<SourceSet> sets = [] {
        QList<SourceSet> list;
        for (const SetStatement& s : setStatements())
            list << s.set;
        return list;
    }();
    return sets;
}

// QHash keys, so the order is unspecified.
QStringList ruleNames() { return rules().keys(); }

// An unknown rule gives -1, which a caller can tell apart from a rule that takes no arguments.
int ruleArgumentCount(const QString& rule) { return rules().value(rule, Rule{-1}).arguments; }

// income offers the incomeKinds keys plus "kindergeld" and "keine". Those two are not in the
// table; income() and hasIncome() handle them separately.
QStringList ruleChoices(const QString& rule) {
    if (rule == QLatin1String("liveswith"))
        return {QStringLiteral("partner"), QStringLiteral("child15to24"), QStringLiteral("childunder15")};
    if (rule == QLatin1String("relation"))
        return {QStringLiteral("own"), QStringLiteral("partner"), QStringLiteral("adopted"), QStringLiteral("sibling"),
                QStringLiteral("other")};
    if (rule == QLatin1String("income"))
        return incomeKinds().keys() + QStringList{QStringLiteral("kindergeld"), QStringLiteral("keine")};
    return {};
}

// A negative age, as for a person without a birth date, falls back to the person type: types 0 and
// 1 count as 15 or older, and type 2 counts as under 15.
bool fifteenOrOlder(const Person& person, const QDate& day) {
    const int age = ageOn(person.birthday, day);
    return age < 0 ? person.type != 2 : age >= 15;
}

// Nothing is read here; load must follow before evaluate is used.
Sources::Sources(const QString& application, const QString& person, const QDate& day)
    : m_application(application), m_person(person), m_day(day) {}

// Persons are ordered by type, then number, then rowid, so the applicant (type 0), when present,
// comes first. column() relies on this for the applicant binding, and slot numbers follow the same
// order.
bool Sources::load(QString* error) {
    store::Rows rows = store::select(QStringLiteral("SELECT PRS_IDENT, PRS_TYPE, PRS_NUMBER, PRS_NAME, PRS_VNAME, "
                                                    "PRS_BIRTHDAY, PRS_VERWANDT FROM PERSON WHERE "
                                                    "PRS_INDEX_MAINHEADER=? ORDER BY PRS_TYPE, PRS_NUMBER, rowid"),
                                     {m_application}, store::OnError::Ignore);
    if (!rows.ok()) {
        *error = failed(QStringLiteral("Personen"));
        return false;
    }
    // Cleared only after the query succeeded, so a failed reload keeps the previous list.
    m_persons.clear();
    while (rows.next())
        m_persons << Person{rows.text(QStringLiteral("PRS_IDENT")),   rows.integer(QStringLiteral("PRS_TYPE")),
                            rows.integer(QStringLiteral("PRS_NUMBER")), rows.text(QStringLiteral("PRS_NAME")),
                            rows.text(QStringLiteral("PRS_VNAME")),     rows.date(QStringLiteral("PRS_BIRTHDAY")),
                            rows.text(QStringLiteral("PRS_VERWANDT"))};
    return true;
}

std::optional<QVariant> Sources::column(const QString& reference, QString* error) {
    // "person.PRS_VERWANDT" splits at its first dot into set "person" and column "PRS_VERWANDT".
    // Any further dots stay in the column part.
    const QString set = reference.section(QLatin1Char('.'), 0, 0);
    const QString column = reference.section(QLatin1Char('.'), 1);
    // A set is queried on first use only. Its row is cached even when empty, so a set without a
    // row costs one query and then yields null values.
    if (!m_sets.contains(set)) {
        for (const SetStatement& s : setStatements()) {
            if (s.set.name != set)
                continue;
            // The applicant's ident is bound only when the first loaded person has type 0.
            // Otherwise an empty ident is bound.
            QString key = m_application;
            if (s.bind == Bind::Person)
                key = m_person;
            else if (s.bind == Bind::Applicant)
                key = m_persons.isEmpty() || m_persons.first().type != 0 ? QString() : m_persons.first().ident;
            store::Rows rows = store::select(QString::fromLatin1(s.sql), {key}, store::OnError::Ignore);
            if (!rows.ok()) {
                *error = failed(s.set.table);
                return std::nullopt;
            }
            m_sets.insert(set, firstRow(rows));
        }
    }
    // An unknown set or column yields an invalid QVariant, which truthy counts as false.
    return m_sets.value(set).value(column);
}

// "a|b" holds when any part holds, "!ref" negates, and "rows:TABLE" holds when the application has
// rows in that table. The split at '|' comes before the '!' test, so "!a|b" means (not a) or b.
// The loop stops at the first part that holds or fails.
std::optional<bool> Sources::condition(const QString& reference, QString* error) {
    if (reference.contains(QLatin1Char('|'))) {
        for (const QString& part : reference.split(QLatin1Char('|'))) {
            const auto c = condition(part, error);
            if (!c || *c)
                return c;
        }
        return false;
    }
    const bool negated = reference.startsWith(QLatin1Char('!'));
    const QString ref = negated ? reference.mid(1) : reference;
    bool holds = false;
    if (ref.startsWith(QLatin1String("rows:"))) {
        const auto list = rows(ref.mid(5), error);
        if (!list)
            return std::nullopt;
        holds = !list->isEmpty();
    } else {
        const auto v = column(ref, error);
        if (!v)
            return std::nullopt;
        holds = truthy(*v);
    }
    // Works as exclusive or. With "!" and a column holding 0, holds is false and negated is true,
    // so the condition holds.
    return holds != negated;
}

std::optional<QList<QVariantMap>> Sources::rows(const QString& table, QString* error) {
    if (m_tables.contains(table))
        return m_tables.value(table);
    store::Rows info = store::select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table},
                                     store::OnError::Ignore);
    QString applicationColumn;
    QString numberColumn;
    while (info.next()) {
        const QString name = info.text(QStringLiteral("name"));
        if (name.endsWith(QLatin1String("_INDEX_MAINHEADER")))
            applicationColumn = name;
        else if (name.endsWith(QLatin1String("_NUMBER")) && numberColumn.isEmpty())
            numberColumn = name;
    }
    if (applicationColumn.isEmpty()) {
        *error = QStringLiteral("Die Tabelle %1 gehört keinem Antrag; die Zuordnung ist fehlerhaft.").arg(table);
        return std::nullopt;
    }
    // Names of the program's own dictionary, checked above against the database; never user input.
    const QString order = numberColumn.isEmpty() ? QStringLiteral("rowid")
                                                 : store::quoteIdentifier(numberColumn) + QStringLiteral(", rowid");
    // Ordering by the number column, then by rowid, gives the same order on every read; the slot
    // numbers of a map count along it.
    store::Rows rows = store::select(QStringLiteral("SELECT * FROM %1 WHERE %2=? ORDER BY %3")
                                         .arg(store::quoteIdentifier(table), store::quoteIdentifier(applicationColumn), order),
                                     {m_application}, store::OnError::Ignore);
    if (!rows.ok()) {
        *error = failed(table);
        return std::nullopt;
    }
    QList<QVariantMap> list;
    // firstRow is called repeatedly; each call takes the next row until an empty map ends the
    // loop.
    for (QVariantMap row = firstRow(rows); !row.isEmpty(); row = firstRow(rows))
        list << row;
    // Only successful reads are cached, so a failed table is queried again on the next call.
    m_tables.insert(table, list);
    return list;
}

namespace {

// QVariantMap is sorted by key, so when several columns end in _OWNER, the alphabetically first
// one is used.
QString ownerColumn(const QVariantMap& row) {
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().endsWith(QLatin1String("_OWNER")))
            return it.key();
    return {};
}

} // namespace

// First the owner texts of all rows in the tables are gathered, then the persons are walked in
// load order. Slot N is therefore the Nth person who owns an entry, and owner names that match no
// person are dropped.
std::optional<QStringList> Sources::slotOwners(const QStringList& tables, QString* error) {
    QStringList owned;
    for (const QString& table : tables) {
        const auto list = rows(table, error);
        if (!list)
            return std::nullopt;
        for (const QVariantMap& row : *list)
            owned << text(row.value(ownerColumn(row)));
    }
    QStringList owners;
    for (const Person& p : m_persons) {
        const QString owner = store::ownerName(p.name, p.firstName);
        if (owned.contains(owner))
            owners << owner;
    }
    return owners;
}

std::optional<FieldValue> Sources::evaluate(const MapLine& line, const FormMap& map, QString* error) {
    // Conditions are checked first. Any condition that does not hold leaves the field empty, and
    // any failed read fails the whole line.
    for (const QString& c : line.conditions) {
        const auto holds = condition(c, error);
        if (!holds)
            return std::nullopt;
        if (!*holds)
            return FieldValue{};
    }
    const QString& kind = line.kind;
    const QStringList& a = line.args;
    // The arguments are alternatives, and the first one that gives a non-empty text wins. An
    // amount or number of 0 gives nothing: with "amount a.X b.Y", X = 0 and Y = 250, the field
    // shows Y formatted by formAmount.
    if (kind == QLatin1String("text") || kind == QLatin1String("date") || kind == QLatin1String("amount") ||
        kind == QLatin1String("number")) {
        for (const QString& ref : a) {
            const auto v = column(ref, error);
            if (!v)
                return std::nullopt;
            QString shown;
            if (kind == QLatin1String("text"))
                shown = text(*v);
            else if (kind == QLatin1String("date"))
                shown = dateText(*v);
            else if (store::readAmount(*v) != 0)
                shown = kind == QLatin1String("amount") ? formAmount(store::readAmount(*v))
                                                        : formNumber(store::readAmount(*v));
            if (!shown.isEmpty())
                return FieldValue::of(shown);
        }
        return FieldValue{};
    }
    // tick sets Ja only when every condition holds, which includes the case of no arguments at
    // all, and is empty otherwise. flag always answers: Ja when any condition holds, Nein
    // otherwise.
    if (kind == QLatin1String("tick") || kind == QLatin1String("flag")) {
        bool all = true;
        bool any = false;
        for (const QString& ref : a) {
            const auto c = condition(ref, error);
            if (!c)
                return std::nullopt;
            all = all && *c;
            any = any || *c;
        }
        if (kind == QLatin1String("tick"))
            return all ? FieldValue::answer(true) : FieldValue{};
        return FieldValue::answer(any);
    }
    // The first argument says Ja, and the optional second one says Nein; the second is read only
    // after the first succeeded. Ja takes precedence. With one argument, no is false, so the field
    // is Ja or empty, never Nein.
    if (kind == QLatin1String("yesno")) {
        const auto yes = condition(a.at(0), error);
        const auto no = !yes ? std::nullopt : a.size() == 2 ? condition(a.at(1), error) : std::optional<bool>(false);
        if (!yes || !no)
            return std::nullopt;
        return *yes ? FieldValue::answer(true) : *no ? FieldValue::answer(false) : FieldValue{};
    }
    // The first argument is "TABLE.COLUMN". An optional group and 1-based slot limit the rows to
    // one owner: slot "2" takes owners index 1, and a slot past the last owner leaves the field
    // empty. sum shows a value as soon as any row matches, even a total of 0, and stays empty when
    // none matches. any answers Nein when no matched value is truthy.
    if (kind == QLatin1String("sum") || kind == QLatin1String("any")) {
        const QString table = a.at(0).section(QLatin1Char('.'), 0, 0);
        const QString col = a.at(0).section(QLatin1Char('.'), 1);
        const auto list = rows(table, error);
        if (!list)
            return std::nullopt;
        QString owner;
        if (a.size() == 3) {
            const auto owners = slotOwners(map.slotGroups.value(a.at(1)), error);
            if (!owners)
                return std::nullopt;
            owner = owners->value(a.at(2).toInt() - 1);
            if (owner.isEmpty())
                return FieldValue{};
        }
        double sum = 0;
        bool found = false;
        bool any = false;
        for (const QVariantMap& row : *list) {
            if (!owner.isEmpty() && text(row.value(ownerColumn(row))) != owner)
                continue;
            found = true;
            sum += store::readAmount(row.value(col));
            any = any || truthy(row.value(col));
        }
        if (kind == QLatin1String("any"))
            return FieldValue::answer(any);
        return found ? FieldValue::of(formAmount(sum)) : FieldValue{};
    }
    // Finds the person whose ownerName is the slot's owner and shows "first name family name". A
    // slot past the last owner gives an empty owner and an empty field.
    if (kind == QLatin1String("slotname")) {
        const auto owners = slotOwners(map.slotGroups.value(a.at(0)), error);
        if (!owners)
            return std::nullopt;
        const QString owner = owners->value(a.at(1).toInt() - 1);
        for (const Person& p : m_persons)
            if (!owner.isEmpty() && store::ownerName(p.name, p.firstName) == owner)
                return FieldValue::of(fullName(p));
        return FieldValue{};
    }
    // Any other kind is a rule line: its first argument is the rule name, and the rest are the
    // rule's arguments.
    return rule(a.at(0), a.mid(1), error);
}

std::optional<bool> Sources::hasIncome(const QString& kind, QString* error) {
    // The household-level answer from the header must be set, and the ident stored under the
    // MONEY/CHILD setting must equal the copy's person. A household copy never gets it.
    if (kind == QLatin1String("kindergeld")) {
        // Child benefit belongs to the one person it is paid to.
        const auto paid = column(QStringLiteral("header.BDG_CHILDMONEY_YES"), error);
        if (!paid)
            return std::nullopt;
        return truthy(*paid) && !m_person.isEmpty() &&
               store::readSetting(QStringLiteral("MONEY"), QStringLiteral("CHILD")).trimmed() == m_person;
    }
    // An unknown kind yields an empty IncomeKind, which answers false. Checks run in this order:
    // MAINMONEY flags, then maintenance-claim columns, then the texts of further income; the first
    // hit ends the search.
    const IncomeKind k = incomeKinds().value(kind);
    for (const QString& flag : k.flags) {
        const auto v = column(QStringLiteral("personmoney.") + flag, error);
        if (!v)
            return std::nullopt;
        if (truthy(*v))
            return true;
    }
    for (const QString& claim : k.claims) {
        const auto v = column(QStringLiteral("personclaim.") + claim, error);
        if (!v)
            return std::nullopt;
        if (truthy(*v))
            return true;
    }
    const auto signs = incomeTexts(error);
    if (!signs)
        return std::nullopt;
    // Substring match on lower-case text. "unterhaltsvorschuss" contains both "unterhalt" and
    // "vorschuss", so it counts for unterhaltsvorschuss but not for unterhalt.
    for (const QString& sign : *signs) {
        const auto named = [&](const QStringList& words) {
            for (const QString& w : words)
                if (sign.contains(w))
                    return true;
            return false;
        };
        if (named(k.words) && !named(k.without))
            return true;
    }
    return false;
}

std::optional<QStringList> Sources::incomeTexts(QString* error) {
    QStringList signs;
    // Both lists are read whole for the application through rows(), which caches them, then
    // filtered to the copy's person. Without a copy person the result is empty.
    for (const auto& [table, sign, person] : {std::tuple{"MONEYINANY", "MIA_SIGN", "MIA_INDEX_PERSON"},
                                              std::tuple{"MONEYINONE", "MIO_SIGN", "MIO_INDEX_PERSON"}}) {
        const auto list = rows(QLatin1String(table), error);
        if (!list)
            return std::nullopt;
        for (const QVariantMap& row : *list)
            if (!m_person.isEmpty() && text(row.value(QLatin1String(person))) == m_person)
                signs << text(row.value(QLatin1String(sign))).toLower();
    }
    return signs;
}

std::optional<FieldValue> Sources::income(const QString& kind, QString* error) {
    // Every kind except "keine" gives Ja or an empty field, never Nein.
    if (kind != QLatin1String("keine")) {
        const auto has = hasIncome(kind, error);
        if (!has)
            return std::nullopt;
        return *has ? FieldValue::answer(true) : FieldValue{};
    }
    // "None of these": the person's income answers are stored, no kind of the list applies and no
    // entry of further income is left that the user might count among the others.
    const auto answered = column(QStringLiteral("personmoney.MIP_IDENT"), error);
    // The texts are read only after the column read succeeded; error keeps the first failure's
    // message.
    const auto signs = answered ? incomeTexts(error) : std::nullopt;
    if (!answered || !signs)
        return std::nullopt;
    // "keine" requires a MAINMONEY row for the person with a non-empty ident. Any entry of further
    // income blocks it, even one that names no kind of the list.
    if (!truthy(*answered) || !signs->isEmpty())
        return FieldValue{};
    for (const QString& k : incomeKinds().keys() + QStringList{QStringLiteral("kindergeld")}) {
        const auto has = hasIncome(k, error);
        if (!has)
            return std::nullopt;
        if (*has)
            return FieldValue{};
    }
    return FieldValue::answer(true);
}

// value(i) reads argument i as a "set.COLUMN" source.
std::optional<FieldValue> Sources::rule(const QString& name, const QStringList& args, QString* error) {
    const auto value = [&](int i) { return column(args.at(i), error); };
    if (name == QLatin1String("street") || name == QLatin1String("housenumber")) {
        const auto v = value(0);
        if (!v)
            return std::nullopt;
        const StreetAddress s = splitStreet(text(*v));
        return FieldValue::of(name == QLatin1String("street") ? s.street : s.number);
    }
    // Bank code first, then account number; the second is read only after the first succeeded.
    if (name == QLatin1String("iban")) {
        const auto blz = value(0);
        const auto kto = blz ? value(1) : std::nullopt;
        if (!blz || !kto)
            return std::nullopt;
        return FieldValue::of(germanIban(text(*blz), text(*kto)));
    }
    if (name == QLatin1String("nationality")) {
        // The argument is a set name, for example "applicant", which reads applicant.PRS_STATE_GR
        // and applicant.PRS_STATE_SIGN. When the flag is set the field shows "deutsch"; otherwise
        // it shows the typed text.
        const auto german = column(args.at(0) + QStringLiteral(".PRS_STATE_GR"), error);
        const auto other = german ? column(args.at(0) + QStringLiteral(".PRS_STATE_SIGN"), error) : std::nullopt;
        if (!german || !other)
            return std::nullopt;
        return FieldValue::of(truthy(*german) ? QStringLiteral("deutsch") : text(*other));
    }
    // Counts every loaded person, the applicant included, so Ja only when the application has
    // exactly one.
    if (name == QLatin1String("alone"))
        return FieldValue::answer(m_persons.size() == 1);
    if (name == QLatin1String("personcount"))
        return FieldValue::of(QString::number(m_persons.size()));
    // Ja as soon as one person fits. An age of 17 counts as child15to24, and an age of 30 fits
    // neither child choice. A further person without a birth date is not counted older, so it
    // falls under childunder15.
    if (name == QLatin1String("liveswith")) {
        const QString& who = args.at(0);
        for (const Person& p : m_persons) {
            const int age = ageOn(p.birthday, m_day);
            const bool older = fifteenOrOlder(p, m_day);
            if ((who == QLatin1String("partner") && p.type == 1) ||
                (who == QLatin1String("child15to24") && p.type == 2 && older && age <= 24) ||
                (who == QLatin1String("childunder15") && p.type == 2 && !older))
                return FieldValue::answer(true);
        }
        return FieldValue{};
    }
    if (name == QLatin1String("relation") || name == QLatin1String("relationtext")) {
        // Reads the copy's person's stored relationship; a household copy binds no person there.
        const auto stored = column(QStringLiteral("person.PRS_VERWANDT"), error);
        if (!stored)
            return std::nullopt;
        const QString kind = relationKind(text(*stored));
        if (name == QLatin1String("relationtext"))
            return FieldValue::of(kind == QLatin1String("other") ? text(*stored) : QString());
        return kind == args.at(0) ? FieldValue::answer(true) : FieldValue{};
    }
    if (name == QLatin1String("income"))
        return income(args.at(0), error);
    // Ja when the stored text is exactly "Ja", Nein when only the exemption flag is set, and empty
    // otherwise.
    if (name == QLatin1String("oldage")) {
        const auto isRente = column(QStringLiteral("assets.VEM_RV_FREE_ISRENTE"), error);
        const auto exempt = isRente ? column(QStringLiteral("assets.VEM_RV_FREE_YES"), error) : std::nullopt;
        if (!isRente || !exempt)
            return std::nullopt;
        if (text(*isRente) == QLatin1String("Ja"))
            return FieldValue::answer(true);
        return truthy(*exempt) ? FieldValue::answer(false) : FieldValue{};
    }
    // Property the household does not use: undeveloped land, and built-on land nobody of the household
    // lives on (no area used by the owners).
    const auto land = rows(QStringLiteral("VERUBB"), error);
    const auto built = land ? rows(QStringLiteral("VERBBG"), error) : std::nullopt;
    if (!land || !built)
        return std::nullopt;
    QList<QVariantMap> unusedBuildings;
    for (const QVariantMap& row : *built)
        if (store::readAmount(row.value(QStringLiteral("BBG_WOHN_SELF"))) == 0)
            unusedBuildings << row;
    if (name == QLatin1String("unusedbuilding"))
        return unusedBuildings.isEmpty() ? FieldValue{} : FieldValue::answer(true);
    if (name == QLatin1String("unusedproperty")) {
        // Ja when there is any land or any unused building. Nein is given only when both yes/no
        // pairs of the assets row are answered; otherwise the field stays empty.
        if (!land->isEmpty() || !unusedBuildings.isEmpty())
            return FieldValue::answer(true);
        // "Nein" once both questions of the assets dialog are answered and neither holds such property.
        for (const char* kind : {"UBB", "BBG"}) {
            const auto yes = column(QStringLiteral("assets.VEM_%1_YES").arg(QLatin1String(kind)), error);
            const auto no = yes ? column(QStringLiteral("assets.VEM_%1_NO").arg(QLatin1String(kind)), error)
                                : std::nullopt;
            if (!yes || !no)
                return std::nullopt;
            if (!truthy(*yes) && !truthy(*no))
                return FieldValue{};
        }
        return FieldValue::answer(false);
    }
    // unusedrent sums the rent columns, and the other rule sums the gross values. With land rows
    // of 1000 and 500 and one unused building of 2000, the field shows 3500 via formAmount. It
    // stays empty when neither list has entries.
    const bool rent = name == QLatin1String("unusedrent");
    if (land->isEmpty() && unusedBuildings.isEmpty())
        return FieldValue{};
    double sum = 0;
    for (const QVariantMap& row : *land)
        sum += store::readAmount(row.value(rent ? QStringLiteral("UBB_MIETIN") : QStringLiteral("UBB_BRUTTO")));
    for (const QVariantMap& row : unusedBuildings)
        sum += store::readAmount(row.value(rent ? QStringLiteral("BBG_MIET_INPUT") : QStringLiteral("BBG_BRUTTO")));
    return FieldValue::of(formAmount(sum));
}

} // namespace official
