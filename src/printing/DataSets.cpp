/*
 * Reads the printing's data sets from the database and turns each result row into the strings and
 * booleans the mustache templates receive. The DataSetReader constructor collects every table's
 * declared column types once, keyed by column name. format uses that type, a table of quantity
 * units and a table of coded choices to choose how each value is shown. fill runs a spec's
 * statement through read, bound by bindValues, and tries the fallback statement when the first
 * yields nothing. readKopf builds the page header row, and makeContext joins data sets and header
 * into one mustache object.
 */
#include "DataSets.h"

#include "Formats.h"
#include "Sql.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace printing {

namespace {

// kainjow::mustache works on std::string; QString::toStdString yields UTF-8, so umlauts and "m²"
// reach the template intact.
std::string utf8(const QString& s) { return s.toStdString(); }

// Stored as DOUBLE but no money: counts and measures print without needless decimals and with their
// unit ("4", "85,5 m²", "154.000 km"), joined by a non-breaking space so that they never wrap apart.
QString quantityUnit(const QString& column, bool* isQuantity) {
    // An empty unit marks a plain count, printed as a bare number; a column absent from this table
    // is money or another type, not a quantity.
    static const QHash<QString, QString> units{
        {QStringLiteral("LIV_MAIN_ROOMS"), {}},          {QStringLiteral("LIV_MAIN_KITCHENS"), {}},
        {QStringLiteral("LIV_MAIN_BATH"), {}},           {QStringLiteral("LIV_MAIN_MUCH"), {}},
        {QStringLiteral("LIV_MAIN_BIG"), QStringLiteral("m²")},
        {QStringLiteral("LIV_MAIN_WOHN"), QStringLiteral("m²")},
        {QStringLiteral("BBG_GROSS"), QStringLiteral("m²")},
        {QStringLiteral("BBG_WOHN_MAX"), QStringLiteral("m²")},
        {QStringLiteral("BBG_WOHN_SELF"), QStringLiteral("m²")},
        {QStringLiteral("UBB_GROSS"), QStringLiteral("m²")},
        {QStringLiteral("KFZ_ALTER"), QStringLiteral("Jahre")},
        {QStringLiteral("KFZ_KMSTAND"), QStringLiteral("km")},
        {QStringLiteral("MIP_COMPANY_DISTANCE"), QStringLiteral("km")},
    };
    const auto it = units.constFind(column);
    *isQuantity = it != units.constEnd();
    return *isQuantity ? *it : QString();
}

// Example: 85.5 gives "85,50", then "85,5"; 4.0 gives "4,00", then "4,", then "4"; 154000 gives
// "154.000,00", then "154.000".
QString formatQuantity(double value, const QString& unit) {
    QString number = QLocale(QLocale::German).toString(value, 'f', 2);
    // Zeros are chopped only when a decimal comma is present, so the zeros of the integer part
    // ("154.000") are never touched.
    if (number.contains(QLatin1Char(','))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char(',')))
            number.chop(1);
    }
    return unit.isEmpty() ? number : number + QChar(0x00a0) + unit;
}

// Columns that store a choice as its number: the text the form prints for it.
QString codeText(const QString& column, const QString& code) {
    // A column absent from the table, a code that is no integer, or an index outside the list
    // returns the stored code unchanged. Example: KLV_ISRENTE "1" gives "Ja, Riester-Rente", "7"
    // stays "7".
    static const QHash<QString, QStringList> codes{
        {QStringLiteral("KLV_ISRENTE"),
         {QStringLiteral("Nein"), QStringLiteral("Ja, Riester-Rente"), QStringLiteral("Ja, Altersvorsorge")}},
    };
    const auto it = codes.constFind(column);
    if (it == codes.constEnd())
        return code;
    bool ok = false;
    const int i = code.toInt(&ok);
    return ok && i >= 0 && i < it->size() ? it->at(i) : code;
}

} // namespace

QString databaseError(const QSqlQuery& query) {
    return QStringLiteral("Fehler beim Zugriff auf die Datenbank:\n") + query.lastError().text();
}

// The pattern is anchored at the end, so only trailing whitespace goes and inner or leading blanks
// remain.
QString checklistText(const QVariant& stored) {
    static const QRegularExpression trailingBlanks(QStringLiteral("\\s+$"));
    return stored.toString().remove(trailingBlanks);
}

// An unknown column gives an empty string; a bool value gives "true" or "false".
QString Row::text(const QString& column) const {
    const qsizetype i = columns.indexOf(column);
    return i < 0 ? QString() : values.at(i).toString();
}

// One value per entry of statement.binds, in that order, so the list matches the positional
// placeholders. A slot beyond the persons given binds "DUMMY".
QVariantList bindValues(const Statement& statement, const BindValues& binds) {
    QVariantList values;
    for (Bind b : statement.binds) {
        switch (b) {
        case Bind::App: values << binds.application; break;
        case Bind::True: values << true; break;
        case Bind::False: values << false; break;
        case Bind::Dummy: values << QStringLiteral("DUMMY"); break;
        case Bind::Slot0: values << binds.slotPersons.value(0, QStringLiteral("DUMMY")); break;
        case Bind::Slot1: values << binds.slotPersons.value(1, QStringLiteral("DUMMY")); break;
        case Bind::Slot2: values << binds.slotPersons.value(2, QStringLiteral("DUMMY")); break;
        case Bind::RowPerson: values << binds.rowPerson; break;
        case Bind::RowOther: values << binds.rowOther; break;
        case Bind::RowAccident: values << binds.rowAccident; break;
        case Bind::Owner: values << binds.owner; break;
        }
    }
    return values;
}

// Failures are ignored here, leaving the map empty or partial. Types are keyed by column name
// alone, so a name in several tables keeps the type of the last table read.
DataSetReader::DataSetReader() {
    store::Rows tables = store::select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"), {},
                                       store::OnError::Ignore);
    QStringList names;
    while (tables.next())
        names << tables.text(QStringLiteral("name"));
    for (const QString& table : names) {
        store::Rows info = store::select(QStringLiteral("PRAGMA table_info(%1)").arg(store::quoteIdentifier(table)),
                                         {}, store::OnError::Ignore);
        while (info.next())
            m_types.insert(info.text(QStringLiteral("name")), info.text(QStringLiteral("type")).toUpper());
    }
}

// The order of the tests matters. BOOLEAN comes before the NULL test, so a NULL boolean prints as
// false. Every other NULL prints empty before any date, amount or code formatting is tried.
Row DataSetReader::format(const QSqlRecord& record) const {
    Row row;
    for (int i = 0; i < record.count(); ++i) {
        const QString column = record.fieldName(i);
        const QVariant v = record.value(i);
        const QString type = m_types.value(column);
        bool quantity = false;
        const QString unit = quantityUnit(column, &quantity);
        QVariant shown;
        if (type == QLatin1String("BOOLEAN"))
            shown = v.toBool();
        else if (v.isNull())
            shown = QString();
        else if (type == QLatin1String("DATE"))
            shown = store::formatDate(store::readDate(v));
        else if (type == QLatin1String("DOUBLE") && quantity)
            shown = formatQuantity(store::readAmount(v), unit);
        else if (type == QLatin1String("DOUBLE") || (type.isEmpty() && v.typeId() == QMetaType::Double))
            shown = store::formatAmount(store::readAmount(v));
        else if (column == QLatin1String("HTV_TEXT"))
            shown = checklistText(v);
        else
            shown = codeText(column, store::readText(v));
        row.columns << column;
        row.values << shown;
    }
    // The unborn child has no person row; the claims it has are printed under this name.
    const qsizetype child = row.columns.indexOf(QStringLiteral("Z92U_INDEX_PERSON"));
    const qsizetype name = row.columns.indexOf(QStringLiteral("PRS_NAME"));
    // The name is replaced only when the row carries the unborn child's identifier and no joined
    // person row, recognised by an empty PRS_IDENT.
    if (child >= 0 && name >= 0 && row.values.at(child).toString() == unbornChildIdent() &&
        row.text(QStringLiteral("PRS_IDENT")).isEmpty())
        row.values[name] = QStringLiteral("noch ungeboren");
    return row;
}

// The rows are cleared only after the statement has started without error, so on that failure
// `rows` keeps its previous content.
bool DataSetReader::read(const Statement& statement, const BindValues& binds, QList<Row>* rows, QString* error) {
    store::Rows result = store::select(statement.sql, bindValues(statement, binds), store::OnError::Ignore);
    if (!result.ok()) {
        *error = databaseError(result.query());
        return false;
    }
    rows->clear();
    while (result.next())
        rows->append(format(result.query().record()));
    // An error can also arise while stepping through the rows, so it is checked again after the
    // loop.
    if (result.query().lastError().isValid()) {
        *error = databaseError(result.query());
        return false;
    }
    return true;
}

bool DataSetReader::fill(const DataSetSpec& spec, const BindValues& binds, DataSet* set, QString* error) {
    set->name = spec.name;
    if (!read(spec.statement, binds, &set->rows, error))
        return false;
    // A set counts as empty when it has no row or its first row's first column is empty text. The
    // fallback's rows then replace the first result.
    const bool empty = set->rows.isEmpty() || set->rows.first().values.value(0).toString().isEmpty();
    if (empty && !spec.fallback.isEmpty())
        return read(spec.fallback, binds, &set->rows, error);
    return true;
}

// A missing header or a household without a PRS_TYPE 0 person still returns true, with those
// values empty. Only a failing statement returns false. The applicant is the first such person by
// PRS_NUMBER.
bool readKopf(const QString& application, Row* kopf, QString* error) {
    store::Rows header = store::select(
        QStringLiteral("SELECT BDG_NUMBER, BDG_OFFICENAME FROM MAINHEADER WHERE BDG_IDENT=?"),
        {application}, store::OnError::Ignore);
    if (!header.ok()) {
        *error = databaseError(header.query());
        return false;
    }
    const bool found = header.next();
    store::Rows person = store::select(QStringLiteral("SELECT PRS_NAME, PRS_VNAME FROM PERSON WHERE "
                                                      "PRS_INDEX_MAINHEADER=? AND PRS_TYPE=0 ORDER BY PRS_NUMBER"),
                                       {application}, store::OnError::Ignore);
    if (!person.ok()) {
        *error = databaseError(person.query());
        return false;
    }
    const bool hasApplicant = person.next();
    kopf->columns = QStringList{QStringLiteral("KOPF_NUMMER"), QStringLiteral("KOPF_DIENSTSTELLE"),
                                QStringLiteral("KOPF_ANTRAGSTELLER")};
    kopf->values = QVariantList{
        found ? header.text(QStringLiteral("BDG_NUMBER")) : QString(),
        found ? header.text(QStringLiteral("BDG_OFFICENAME")) : QString(),
        hasApplicant ? ownerName(person.text(QStringLiteral("PRS_NAME")), person.text(QStringLiteral("PRS_VNAME")))
                     : QString()};
    return true;
}

namespace {

// Booleans become mustache booleans so that sections can test them; everything else becomes a
// string.
kainjow::mustache::data object(const Row& row) {
    kainjow::mustache::data o{kainjow::mustache::data::type::object};
    for (qsizetype i = 0; i < row.columns.size(); ++i) {
        const QVariant& v = row.values.at(i);
        if (v.typeId() == QMetaType::Bool)
            o.set(utf8(row.columns.at(i)), v.toBool() ? kainjow::mustache::data::type::bool_true
                                                       : kainjow::mustache::data::type::bool_false);
        else
            o.set(utf8(row.columns.at(i)), utf8(v.toString()));
    }
    return o;
}

} // namespace

// `_NR` counts from 1 within each set. "Kopf" is set after the data sets, so it takes that key
// whatever the sets are named.
kainjow::mustache::data makeContext(const QList<DataSet>& sets, const Row& kopf) {
    kainjow::mustache::data context{kainjow::mustache::data::type::object};
    for (const DataSet& set : sets) {
        kainjow::mustache::data list{kainjow::mustache::data::type::list};
        int number = 0;
        for (const Row& row : set.rows) {
            kainjow::mustache::data o = object(row);
            o.set("_NR", std::to_string(++number));
            list.push_back(o);
        }
        context.set(utf8(set.name), list);
    }
    context.set("Kopf", object(kopf));
    return context;
}

} // namespace printing
