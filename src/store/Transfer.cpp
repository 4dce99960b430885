/*
 * Exports one application as a JSON document and imports such a document as a new application. The
 * same ownershipCondition decides which tables belong to an application on both sides: export
 * writes every row those conditions select, and import accepts only those tables. Import checks
 * size, JSON syntax, format tag, version and the single MAINHEADER row, then lets ImportCheck
 * validate and convert every row in two passes: collectKeys first gathers all row keys and
 * persons, then run checks values and references. Only then are all rows inserted inside one
 * transaction, so any refusal leaves the database unchanged.
 */
#include "Transfer.h"

#include "Application.h"
#include "Formats.h"
#include "Schema.h"
#include "ServerObjects.h"
#include "Sql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlRecord>

#include <cmath>
#include <optional>

namespace store {

namespace {

// Written on export and required exactly on import; a file with another tag or version is refused.
const QString kFormat = QStringLiteral("velmora-application");
constexpr int kVersion = 1;

QStringList applicationTables()
{
    QStringList tables;
    // Lists every table, including those not tied to an application; ownershipCondition filters
    // them out later.
    Rows rows = select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    while (rows.next())
        tables << rows.text(QStringLiteral("name"));
    return tables;
}

struct ColumnInfo {
    QString name;
    QString type;
    bool primaryKey = false;
};

QList<ColumnInfo> columnInfo(const QString& table)
{
    QList<ColumnInfo> columns;
    // The type is upper-cased so that comparisons against "INTEGER", "DOUBLE", "DATE" and the
    // BOOLEAN prefix work whatever case the schema uses; pk is the column's position in the key, 0
    // for non-key columns.
    Rows rows = select(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (rows.next())
        columns.append({rows.text(QStringLiteral("name")), rows.text(QStringLiteral("type")).toUpper(),
                        rows.integer(QStringLiteral("pk")) > 0});
    return columns;
}

QString columnEndingWith(const QList<ColumnInfo>& columns, const QString& suffix)
{
    // The first matching column in column order wins.
    for (const ColumnInfo& c : columns)
        if (c.name.endsWith(suffix))
            return c.name;
    return {};
}

// How the rows of a table are tied to an application: the WHERE clause with one `?` for its identifier.
QString ownershipCondition(const QString& table, const QList<ColumnInfo>& columns)
{
    // The application row itself is selected by its own identifier.
    if (table == QLatin1String("MAINHEADER"))
        return QStringLiteral("BDG_IDENT=?");
    // The checklist's lines of the last print run: scratch, never part of an application.
    if (table == QLatin1String("NOTEBOOK"))
        return {};
    // A direct application column takes precedence: a table with both X_INDEX_MAINHEADER and
    // X_INDEX_PERSON gives "X_INDEX_MAINHEADER=?".
    const QString application = columnEndingWith(columns, QStringLiteral("_INDEX_MAINHEADER"));
    if (!application.isEmpty())
        return application + QStringLiteral("=?");
    const QString person = columnEndingWith(columns, QStringLiteral("_INDEX_PERSON"));
    if (!person.isEmpty())
        return person + QStringLiteral(" IN (SELECT PRS_IDENT FROM PERSON WHERE PRS_INDEX_MAINHEADER=?)");
    // An empty condition means the table is skipped on export and refused on import.
    return {};
}

QJsonValue toJson(const QVariant& v, const QString& type)
{
    // Any type not listed here, DATE included, is written as text.
    if (v.isNull())
        return QJsonValue::Null;
    if (type.startsWith(QLatin1String("BOOLEAN")))
        return v.toBool();
    if (type == QLatin1String("INTEGER"))
        return v.toLongLong();
    if (type == QLatin1String("DOUBLE"))
        return v.toDouble();
    return v.toString();
}

QString applicationIdent(const QString& name)
{
    // An invalid value (no such name) reads as empty text, which callers treat as "no
    // application".
    return readText(selectValue(QStringLiteral("SELECT BDG_IDENT FROM MAINHEADER WHERE BDG_SIGN=?"), {name}));
}

} // namespace

bool exportApplication(const QString& name, QByteArray* json, QString* error)
{
    const QString ident = applicationIdent(name);
    if (ident.isEmpty()) {
        *error = QStringLiteral("Es gibt keinen Antrag mit dem Namen \"%1\".").arg(name);
        return false;
    }
    QJsonObject tables;
    for (const QString& table : applicationTables()) {
        const QList<ColumnInfo> columns = columnInfo(table);
        const QString condition = ownershipCondition(table, columns);
        if (condition.isEmpty())
            continue;
        QJsonArray list;
        // The one `?` of the condition gets the application's identifier; ORDER BY rowid writes
        // rows in their stored order.
        Rows rows = select(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY rowid").arg(table, condition), {ident});
        if (!rows.ok()) {
            *error = QStringLiteral("Die Tabelle %1 kann nicht gelesen werden.").arg(table);
            return false;
        }
        while (rows.next()) {
            QJsonObject row;
            // Every column of the table is written, NULL as JSON null, so the import sees each
            // column's value explicitly.
            for (const ColumnInfo& c : columns)
                row.insert(c.name, toJson(rows.value(c.name), c.type));
            list.append(row);
        }
        // Tables without rows are left out; import accepts their absence.
        if (!list.isEmpty())
            tables.insert(table, list);
    }
    QJsonObject document{{QStringLiteral("format"), kFormat}, {QStringLiteral("version"), kVersion},
                         {QStringLiteral("tables"), tables}};
    *json = QJsonDocument(document).toJson(QJsonDocument::Indented);
    return true;
}

namespace {

// The longest application name the dialogs accept.
constexpr int kMaxNameLength = 50;
// Far beyond any real amount, small enough that sums of many of them stay exact to the cent.
constexpr double kMaxAmount = 1e12;

// The names a user types in one line: the application's and a person's.
const QStringList kNameColumns{QStringLiteral("BDG_SIGN"), QStringLiteral("PRS_NAME"), QStringLiteral("PRS_VNAME")};

// The one amount the dialogs take below 0: an overdrawn giro account, and the sum of the accounts.
bool negativeAllowed(const QString& column)
{
    // Only these two columns accept negative values on import; every other DOUBLE must be 0 or
    // more.
    return column == QLatin1String("GRO_BRUTTO") || column == QLatin1String("VEM_GIRO_BRUTTO");
}

// What QJsonParseError says in English, in German with the place (the engine's text as a detail).
QString jsonError(const QJsonParseError& e)
{
    QString what;
    switch (e.error) {
    // NoError cannot reach here in practice; it leaves `what` empty.
    case QJsonParseError::NoError: break;
    case QJsonParseError::UnterminatedObject: what = QStringLiteral("ein Objekt ist nicht abgeschlossen"); break;
    case QJsonParseError::MissingNameSeparator: what = QStringLiteral("nach einem Namen fehlt der Doppelpunkt"); break;
    case QJsonParseError::UnterminatedArray: what = QStringLiteral("eine Liste ist nicht abgeschlossen"); break;
    case QJsonParseError::MissingValueSeparator: what = QStringLiteral("zwischen zwei Werten fehlt ein Komma"); break;
    case QJsonParseError::IllegalValue: what = QStringLiteral("ein Wert ist ungültig"); break;
    case QJsonParseError::TerminationByNumber: what = QStringLiteral("die Datei endet mitten in einer Zahl"); break;
    case QJsonParseError::IllegalNumber: what = QStringLiteral("eine Zahl ist ungültig"); break;
    case QJsonParseError::IllegalEscapeSequence: what = QStringLiteral("eine Escape-Folge ist ungültig"); break;
    case QJsonParseError::IllegalUTF8String: what = QStringLiteral("ein Text ist kein gültiges UTF-8"); break;
    case QJsonParseError::UnterminatedString: what = QStringLiteral("ein Text ist nicht abgeschlossen"); break;
    case QJsonParseError::MissingObject: what = QStringLiteral("ein Objekt wird erwartet"); break;
    case QJsonParseError::DeepNesting: what = QStringLiteral("die Verschachtelung ist zu tief"); break;
    case QJsonParseError::DocumentTooLarge: what = QStringLiteral("die Datei ist zu groß"); break;
    case QJsonParseError::GarbageAtEnd: what = QStringLiteral("nach dem Ende folgen weitere Zeichen"); break;
    }
    return QStringLiteral("%1 (bei Zeichen %2; %3)").arg(what).arg(e.offset).arg(e.errorString());
}

QString where(const QString& table, int row, const QString& column)
{
    // Rows are shown counted from 1: index 0 appears as "Zeile 1".
    return QStringLiteral("Tabelle %1, Zeile %2, Spalte %3").arg(table).arg(row + 1).arg(column);
}

// The value of one column as it is written, or a refusal when it does not fit the column's type.
std::optional<QVariant> columnValue(const QJsonValue& v, const QString& column, const QString& type, QString* reason)
{
    // Null is stored as a NULL text, except for BOOLEAN columns, which must hold true or false.
    if (v.isNull() || v.isUndefined()) {
        if (type.startsWith(QLatin1String("BOOLEAN"))) {
            *reason = QStringLiteral("erwartet true oder false");
            return std::nullopt;
        }
        return QVariant(QMetaType(QMetaType::QString));
    }
    if (type.startsWith(QLatin1String("BOOLEAN"))) {
        if (!v.isBool()) {
            *reason = QStringLiteral("erwartet true oder false");
            return std::nullopt;
        }
        return v.toBool();
    }
    if (type == QLatin1String("INTEGER")) {
        const double d = v.toDouble();
        // The value must be a JSON number, finite, whole and within ±2147483647: 3.5 and
        // 2147483648 are refused, -2147483647 is accepted.
        if (!v.isDouble() || !std::isfinite(d) || d != std::trunc(d) || std::abs(d) > 2147483647.0) {
            *reason = QStringLiteral("erwartet eine ganze Zahl");
            return std::nullopt;
        }
        return static_cast<qlonglong>(d);
    }
    if (type == QLatin1String("DOUBLE")) {
        const double d = v.toDouble();
        // Magnitude is checked before sign, so -2e12 gets the range message even in a column where
        // negatives are allowed.
        if (!v.isDouble() || !std::isfinite(d) || std::abs(d) > kMaxAmount) {
            *reason = QStringLiteral("erwartet eine Zahl, dem Betrag nach höchstens 1.000.000.000.000");
            return std::nullopt;
        }
        if (d < 0 && !negativeAllowed(column)) {
            *reason = QStringLiteral("negative Beträge sind hier nicht möglich");
            return std::nullopt;
        }
        return d;
    }
    // Every remaining type, DATE included, must arrive as a JSON string.
    if (!v.isString()) {
        *reason = QStringLiteral("erwartet einen Text");
        return std::nullopt;
    }
    const QString text = v.toString();
    if (text.contains(QChar(0))) {
        *reason = QStringLiteral("enthält ein Nullzeichen");
        return std::nullopt;
    }
    // Control characters are refused only in the three one-line name columns; other texts may
    // contain line breaks.
    if (kNameColumns.contains(column) && hasControlCharacter(text)) {
        *reason = QStringLiteral("ein Name darf keine Steuerzeichen (etwa Zeilenumbruch, Tabulator, Escape) enthalten");
        return std::nullopt;
    }
    // An empty date is no date, as the store reads it.
    if (type == QLatin1String("DATE") && !text.trimmed().isEmpty()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        // The exact length of ten keeps dates to the YYYY-MM-DD form; a blank date skips this
        // check and is stored as given.
        if (text.size() != 10 || !date.isValid()) {
            *reason = QStringLiteral("erwartet ein Datum der Form JJJJ-MM-TT, nicht \"%1\"").arg(text.left(40));
            return std::nullopt;
        }
    }
    // Text is stored untrimmed; readers trim it with readText.
    return text;
}

// The rows of the file checked and converted, table by table, ready to be inserted.
struct PreparedRow {
    // Quoted column names, parallel to `values`; one INSERT is built from each row.
    QStringList columns;
    Values values;
};
using PreparedTables = QList<std::pair<QString, QList<PreparedRow>>>;

class ImportCheck {
public:
    // Only a reference to `tables` is kept, so the object must outlive the check, as
    // importApplication's local does.
    ImportCheck(const QJsonObject& tables, const QString& application) : m_tables(tables), m_application(application) {}

    // Checks every row of every table; the first fault ends the check with its message.
    bool run(PreparedTables* prepared, QString* error);

private:
    // First pass: validates table names, shapes and row keys, and fills m_persons and m_keys for
    // run's reference checks.
    bool collectKeys(QString* error);
    // `viaPersonOnly`: the table belongs to an application only through its person column.
    bool checkReference(const QString& table, bool viaPersonOnly, int row, const QString& column, const QString& value,
                        QString* error) const;

    const QJsonObject& m_tables;
    const QString m_application;
    QSet<QString> m_persons;     // PRS_IDENT of the file's persons
    QSet<QString> m_keys;        // every row key of the file
    // Read from the database when the check is constructed.
    const QStringList m_known = applicationTables();
};

bool ImportCheck::collectKeys(QString* error)
{
    for (auto it = m_tables.begin(); it != m_tables.end(); ++it) {
        // USERS is refused even though it exists in the database.
        if (!m_known.contains(it.key()) || it.key() == QLatin1String("USERS")) {
            *error = QStringLiteral("Unbekannte Tabelle \"%1\".").arg(it.key());
            return false;
        }
        const QList<ColumnInfo> columns = columnInfo(it.key());
        // The same rule as export, so only tables that export writes can be imported.
        if (ownershipCondition(it.key(), columns).isEmpty()) {
            *error = QStringLiteral("Die Tabelle \"%1\" gehört zu keinem Antrag und kann nicht übernommen werden.")
                         .arg(it.key());
            return false;
        }
        if (!it.value().isArray()) {
            *error = QStringLiteral("Die Tabelle \"%1\" ist keine Liste von Zeilen.").arg(it.key());
            return false;
        }
        // The last primary-key column is used; a table without one leaves this empty, and each row
        // then fails the key check because the lookup gives no string.
        QString keyColumn;
        for (const ColumnInfo& c : columns)
            if (c.primaryKey)
                keyColumn = c.name;
        QSet<QString> tableKeys;
        const QJsonArray rows = it.value().toArray();
        for (int r = 0; r < rows.size(); ++r) {
            if (!rows.at(r).isObject()) {
                *error = QStringLiteral("Tabelle %1, Zeile %2: keine Zeile mit Spalten.").arg(it.key()).arg(r + 1);
                return false;
            }
            const QJsonValue keyValue = rows.at(r).toObject().value(keyColumn);
            const QString key = keyValue.toString();
            // The key must pass TMainObject::IsRowIdent and must not be the UnbornChildIdent
            // value.
            if (!keyValue.isString() || !TMainObject::IsRowIdent(key) || key == TMainObject::UnbornChildIdent()) {
                *error = QStringLiteral("%1: \"%2\" ist keine Kennung der Form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.")
                             .arg(where(it.key(), r, keyColumn), keyValue.isString() ? key.left(40) : QString());
                return false;
            }
            // Duplicates are caught within one table here; the same key in two different tables is
            // not refused.
            if (tableKeys.contains(key)) {
                *error = QStringLiteral("%1: die Kennung %2 kommt in der Datei mehrfach vor.")
                             .arg(where(it.key(), r, keyColumn), key);
                return false;
            }
            tableKeys.insert(key);
            // A key already in the database refuses the whole import, so no existing row is ever
            // overwritten.
            if (!selectValue(QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(it.key(), quoteIdentifier(keyColumn)),
                             {key})
                     .isNull()) {
                *error = QStringLiteral("Die Kennung %1 (Tabelle %2) existiert bereits.").arg(key, it.key());
                return false;
            }
            // Persons are gathered across the whole file before any reference is checked, so the
            // order of the tables does not matter.
            if (it.key() == QLatin1String("PERSON"))
                m_persons.insert(key);
        }
        m_keys.unite(tableKeys);
    }
    return true;
}

// A reference must stay inside the imported application.
bool ImportCheck::checkReference(const QString& table, bool viaPersonOnly, int row, const QString& column,
                                 const QString& value, QString* error) const
{
    const QString ref = value.trimmed();
    // Every application column must name the imported header's identifier.
    if (column.endsWith(QLatin1String("_INDEX_MAINHEADER"))) {
        if (ref == m_application)
            return true;
        *error = QStringLiteral("%1: die Zeile gehört nicht zum übernommenen Antrag %2 (\"%3\").")
                     .arg(where(table, row, column), m_application, ref.left(40));
        return false;
    }
    if (column.endsWith(QLatin1String("_INDEX_PERSON"))) {
        // A person pick left empty is harmless where the row belongs to the application through its own
        // column; a row that belongs to it only through the person needs that person.
        if (ref.isEmpty() && !viaPersonOnly)
            return true;
        // A person reference may name a person of the file or the application identifier; in Z92UH
        // it may also be the UnbornChildIdent value.
        if (m_persons.contains(ref) || ref == m_application ||
            (table == QLatin1String("Z92UH") && ref == TMainObject::UnbornChildIdent()))
            return true;
        *error = QStringLiteral("%1: \"%2\" ist keine Person des übernommenen Antrags.")
                     .arg(where(table, row, column), ref.left(40));
        return false;
    }
    // References to users pass unchecked.
    if (column.endsWith(QLatin1String("_INDEX_USER")))
        return true;
    // Any other reference names a row of the same file.
    if (ref.isEmpty() || m_keys.contains(ref))
        return true;
    *error = QStringLiteral("%1: \"%2\" verweist auf keine Zeile des übernommenen Antrags.")
                 .arg(where(table, row, column), ref.left(40));
    return false;
}

bool ImportCheck::run(PreparedTables* prepared, QString* error)
{
    // Must run first: checkReference depends on m_persons and m_keys being complete.
    if (!collectKeys(error))
        return false;
    for (auto it = m_tables.begin(); it != m_tables.end(); ++it) {
        const QString& table = it.key();
        const QList<ColumnInfo> columns = columnInfo(table);
        QHash<QString, QString> types;
        for (const ColumnInfo& c : columns)
            types.insert(c.name, c.type);
        // A row without the column that ties it to the application would belong to no application at all.
        QString ownerColumn = columnEndingWith(columns, QStringLiteral("_INDEX_MAINHEADER"));
        // MAINHEADER has neither column, so it gets no owner column and no viaPersonOnly flag.
        const bool viaPersonOnly = ownerColumn.isEmpty() && table != QLatin1String("MAINHEADER");
        if (viaPersonOnly)
            ownerColumn = columnEndingWith(columns, QStringLiteral("_INDEX_PERSON"));
        const QJsonArray rows = it.value().toArray();
        QList<PreparedRow> list;
        for (int r = 0; r < rows.size(); ++r) {
            const QJsonObject row = rows.at(r).toObject();
            // Only the column's presence is checked here; its value is then checked by
            // checkReference, which refuses an empty or foreign owner.
            if (!ownerColumn.isEmpty() && !row.contains(ownerColumn)) {
                *error = QStringLiteral("%1: die Kennung des Antrags oder der Person fehlt.")
                             .arg(where(table, r, ownerColumn));
                return false;
            }
            PreparedRow prepared;
            for (auto c = row.begin(); c != row.end(); ++c) {
                // A column the table does not have refuses the import instead of being dropped.
                if (!types.contains(c.key())) {
                    *error = QStringLiteral("Unbekannte Spalte \"%1\" in Tabelle \"%2\".").arg(c.key(), table);
                    return false;
                }
                QString reason;
                const std::optional<QVariant> value = columnValue(c.value(), c.key(), types.value(c.key()), &reason);
                if (!value) {
                    *error = QStringLiteral("%1: %2.").arg(where(table, r, c.key()), reason);
                    return false;
                }
                // readText turns a NULL into empty text, which checkReference treats as "not
                // picked".
                if (c.key().contains(QLatin1String("_INDEX_")) &&
                    !checkReference(table, viaPersonOnly, r, c.key(), readText(*value), error))
                    return false;
                prepared.columns << quoteIdentifier(c.key());
                prepared.values << *value;
            }
            // An answer the file leaves out altogether (no column of its question) starts as in a new row;
            // one it gives, even as neither answer, stays as given.
            const QVariantMap starting = startingAnswers(
                table, QDate::fromString(row.value(QStringLiteral("PRS_BIRTHDAY")).toString(), Qt::ISODate));
            for (auto a = starting.cbegin(); a != starting.cend(); ++a) {
                // The question's columns share the part before its answer ("PRS_WORK_" of PRS_WORK_YES,
                // PRS_WORK_NO and PRS_WORK_NO_SIGN).
                int cut = a.key().indexOf(QLatin1String("_YES"));
                if (cut < 0)
                    cut = a.key().indexOf(QLatin1String("_NO"));
                if (cut < 0)
                    cut = a.key().lastIndexOf(QLatin1Char('_'));
                const QString question = a.key().left(cut + 1);
                bool given = false;
                for (auto c = row.begin(); c != row.end() && !given; ++c)
                    given = c.key().startsWith(question);
                // A default is added only when no column of its question appears, so answers the
                // file gives are never overwritten.
                if (!given) {
                    prepared.columns << quoteIdentifier(a.key());
                    prepared.values << a.value();
                }
            }
            if (table == QLatin1String("PERSON")) {
                const QJsonValue type = row.value(QStringLiteral("PRS_TYPE"));
                // toInt(-1) gives -1 for a non-integral number, so only the numbers 0, 1 and 2
                // pass.
                if (!type.isDouble() || (type.toInt(-1) != 0 && type.toInt(-1) != 1 && type.toInt(-1) != 2)) {
                    *error = QStringLiteral("%1: erwartet 0, 1 oder 2.").arg(where(table, r, QStringLiteral("PRS_TYPE")));
                    return false;
                }
                // A missing or non-boolean PRS_ISDUMMY reads as false and passes.
                if (row.value(QStringLiteral("PRS_ISDUMMY")).toBool()) {
                    *error = QStringLiteral("%1: der Platzhalter wird nicht übernommen.")
                                 .arg(where(table, r, QStringLiteral("PRS_ISDUMMY")));
                    return false;
                }
            }
            list.append(prepared);
        }
        // Tables are appended in the iteration order of the QJsonObject, which is the order they
        // are later inserted in.
        prepared->append({table, list});
    }
    return true;
}

} // namespace

bool importApplication(const QByteArray& json, QString* name, QString* error)
{
    if (json.size() > kMaxImportBytes) {
        *error = QStringLiteral("Die Datei ist größer als %1 MB und wird nicht übernommen.").arg(kMaxImportBytes >> 20);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("Die Datei ist kein gültiges JSON: %1.").arg(jsonError(parseError));
        return false;
    }
    // object() of a non-object document is empty; the isObject test in the same condition refuses
    // it.
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("format")).toString() != kFormat ||
        root.value(QStringLiteral("version")).toInt() != kVersion || !root.value(QStringLiteral("tables")).isObject()) {
        *error = QStringLiteral("Die Datei ist kein Velmora-Antrag (format \"%1\", version %2 erwartet).")
                     .arg(kFormat)
                     .arg(kVersion);
        return false;
    }
    const QJsonObject tables = root.value(QStringLiteral("tables")).toObject();
    const QJsonArray headers = tables.value(QStringLiteral("MAINHEADER")).toArray();
    // Exactly one application per file: zero rows or several rows are refused.
    if (headers.size() != 1 || !headers.first().isObject()) {
        *error = QStringLiteral("Die Datei muss genau eine Zeile der Tabelle MAINHEADER enthalten.");
        return false;
    }
    const QJsonObject header = headers.first().toObject();
    if (!header.value(QStringLiteral("BDG_SIGN")).isString() || !header.value(QStringLiteral("BDG_IDENT")).isString()) {
        *error = QStringLiteral("Dem Antrag fehlen Name (BDG_SIGN) oder Kennung (BDG_IDENT).");
        return false;
    }
    // The name is trimmed before the checks and before it is returned; the identifier is taken
    // exactly as written.
    const QString sign = header.value(QStringLiteral("BDG_SIGN")).toString().trimmed();
    const QString ident = header.value(QStringLiteral("BDG_IDENT")).toString();
    if (sign.isEmpty() || ident.isEmpty()) {
        *error = QStringLiteral("Dem Antrag fehlen Name (BDG_SIGN) oder Kennung (BDG_IDENT).");
        return false;
    }
    if (sign.size() > kMaxNameLength) {
        *error = QStringLiteral("Tabelle MAINHEADER, Zeile 1, Spalte BDG_SIGN: der Name ist länger als %1 Zeichen.")
                     .arg(kMaxNameLength);
        return false;
    }
    // The name must be new, so an import never merges into an existing application.
    if (!applicationIdent(sign).isEmpty()) {
        *error = QStringLiteral("Ein Antrag mit dem Namen \"%1\" existiert bereits.").arg(sign);
        return false;
    }

    // Check everything before writing anything, so a refusal leaves the database as it was.
    PreparedTables prepared;
    // The header's identifier, not the name, is what every owner column must match.
    if (!ImportCheck(tables, ident).run(&prepared, error))
        return false;

    QString failure;
    // Errors are not displayed here; the caller gets one message in `error` instead.
    const bool ok = inTransaction(
        [&] {
            for (const auto& [table, rows] : prepared) {
                for (const PreparedRow& row : rows) {
                    // The column names are already quoted; one `?` per value binds them in order.
                    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(table, row.columns.join(QLatin1Char(',')),
                                                 QStringList(row.columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
                    // execute refuses this write inside a load scope, which also ends the import
                    // through the rollback path.
                    if (!execute(sql, row.values, OnError::Ignore)) {
                        failure = QStringLiteral("Eine Zeile der Tabelle %1 kann nicht eingefügt werden.").arg(table);
                        return false;
                    }
                }
            }
            return true;
        },
        OnError::Ignore);
    if (!ok) {
        *error = failure.isEmpty() ? QStringLiteral("Der Antrag konnte nicht gespeichert werden.") : failure;
        return false;
    }
    *name = sign;
    return true;
}

} // namespace store
