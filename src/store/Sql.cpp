/*
 * Runs SQL statements on the connection held by MainObject and reads their results with the
 * store's conventions. execute, executeCounted and select prepare a forward-only query, bind
 * values by position and run it; a failure is kept as the last error and, with OnError::Report,
 * shown through reportDatabaseError. A load-scope counter makes execute and executeCounted refuse
 * data-changing statements while any LoadScope is alive; select and selectValue are never refused.
 * Rows wraps a finished query, and the read* helpers turn NULL, blank or unreadable values into
 * empty text, 0 or an invalid date.
 */
#include "Sql.h"

#include "Messages.h"
#include "ServerObjects.h"

#include <QRegularExpression>
#include <QSqlError>

#include <cmath>

namespace store {

namespace {

// Without a MainObject the query gets a default QSqlDatabase, so the statement fails and takes the
// usual error path.
QSqlDatabase db() { return MainObject ? MainObject->Connection() : QSqlDatabase(); }

QString& lastError()
{
    // Set only when a statement fails, so after later successes it still holds the message of the
    // last failure.
    static QString text;
    return text;
}

bool prepareAndRun(QSqlQuery& q, const QString& sql, const Values& values, OnError onError)
{
    // The rows are read once, from first to last; Rows::next does no more than that.
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        // Index i binds the i-th placeholder, which covers `?` and also `:name` placeholders in
        // their order of appearance.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        ok = q.exec();
    }
    if (!ok) {
        lastError() = q.lastError().text();
        if (onError == OnError::Report)
            reportDatabaseError(lastError());
    }
    return ok;
}

int loadingDepth = 0;
bool strictLoading = false;

// Whether a statement changes data (transaction control and reads do not). The verb is the first word
// after any comments, whatever blank or line break follows it; a statement that starts with WITH
// changes data when a writing verb follows its common table expressions.
bool changesData(const QString& sql)
{
    static const QRegularExpression comments(QStringLiteral("--[^\n]*|/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression writing(QStringLiteral("\\b(INSERT|UPDATE|DELETE|REPLACE|CREATE|DROP|ALTER)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString text = QString(sql).remove(comments).trimmed();
    const QString verb = text.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    if (verb.compare(QLatin1String("WITH"), Qt::CaseInsensitive) == 0)
        return writing.match(text).hasMatch();
    return writing.match(verb).hasMatch();
}

bool refusedWhileLoading(const QString& sql)
{
    // Outside any load scope, and for reads inside one, the statement runs.
    if (loadingDepth == 0 || !changesData(sql))
        return false;
    if (strictLoading)
        qFatal("A statement that changes data ran while a page loads: %s", qPrintable(sql));
    qWarning("Refused while a page loads: %s", qPrintable(sql));
    return true;
}

} // namespace

bool isLoading() { return loadingDepth > 0; }
// The depth is a counter, so nested scopes work: writes pass again only after the outermost scope
// is destroyed.
LoadScope::LoadScope() { ++loadingDepth; }
LoadScope::~LoadScope() { --loadingDepth; }
void setStrictLoading(bool strict) { strictLoading = strict; }

void reportDatabaseError(const QString& engineMessage)
{
    Messages::error(QStringLiteral("Fehler beim Zugriff auf die Datenbank:\n") + engineMessage);
}

bool execute(const QString& sql, const Values& values, OnError onError)
{
    if (refusedWhileLoading(sql))
        return false;
    QSqlQuery q(db());
    return prepareAndRun(q, sql, values, onError);
}

int executeCounted(const QString& sql, const Values& values, OnError onError)
{
    if (refusedWhileLoading(sql))
        return -1;
    QSqlQuery q(db());
    // A refusal and a failed statement both give -1, so callers cannot tell them apart by the
    // count.
    return prepareAndRun(q, sql, values, onError) ? q.numRowsAffected() : -1;
}

QString lastDatabaseError() { return lastError(); }

Rows select(const QString& sql, const Values& values, OnError onError)
{
    QSqlQuery q(db());
    const bool ok = prepareAndRun(q, sql, values, onError);
    return Rows(std::move(q), ok);
}

QVariant selectValue(const QString& sql, const Values& values, OnError onError)
{
    Rows rows = select(sql, values, onError);
    if (rows.ok() && rows.next())
        return rows.query().value(0);
    return {};
}

Rows::Rows(QSqlQuery query, bool ok) : m_query(std::move(query)), m_ok(ok) {}

// A failed select yields no rows, so a loop over it runs zero times.
bool Rows::next() { return m_ok && m_query.next(); }

QVariant Rows::value(const QString& column) const { return m_query.value(column); }

QString Rows::text(const QString& column) const { return readText(value(column)); }

bool Rows::flag(const QString& column) const { return value(column).toBool(); }

int Rows::integer(const QString& column) const { return value(column).toInt(); }

double Rows::amount(const QString& column) const { return readAmount(value(column)); }

QDate Rows::date(const QString& column) const { return readDate(value(column)); }

QString quoteIdentifier(const QString& name)
{
    if (name.startsWith(QLatin1Char('"')))
        return name;
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString readText(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

double readAmount(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text such as "nan" or "inf" converts, but is no amount.
    return ok && std::isfinite(d) ? d : 0.0;
}

QDate readDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
    // A stored "0" is read as no date, the same as NULL or blank.
    if (s.isEmpty() || s == QLatin1String("0"))
        return {};
    // Only the first ten characters are parsed, so a date-time text keeps its YYYY-MM-DD part.
    return QDate::fromString(s.left(10), Qt::ISODate);
}

// readText trims the blank away again, so an empty text reads back as empty.
QVariant textValue(const QString& text) { return QVariant(text + QLatin1Char(' ')); }

QVariant dateValue(const QDate& date)
{
    // A null QString variant binds as SQL NULL.
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
}

bool inTransaction(const std::function<bool()>& work, OnError onError)
{
    QSqlDatabase d = db();
    // When the transaction cannot be started, `work` never runs.
    if (!d.transaction()) {
        if (onError == OnError::Report)
            reportDatabaseError(d.lastError().text());
        return false;
    }
    if (!work()) {
        d.rollback();
        return false;
    }
    if (d.commit())
        return true;
    // A failed commit loses the work: say so where failures are shown at all.
    if (onError == OnError::Report)
        reportDatabaseError(d.lastError().text());
    d.rollback();
    return false;
}

} // namespace store
