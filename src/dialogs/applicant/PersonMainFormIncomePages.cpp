/*
 * Shared helpers for the income pages of the person form: finding or creating a person's detail
 * row for the current application, summing a detail column, building money, spin, year and button
 * widgets and a not-applicable note, and turning dates into stored text and back. The row and sum
 * helpers key every query on MainObject->AntragIdent and the given person. With no person or no
 * main object they return an empty ident or 0 and touch nothing. dateFieldValue falls back to the
 * stored text when its editor holds no acceptable date, so an incomplete entry leaves the column
 * as it is.
 */
#include "PersonMainFormIncomePages.h"

#include "Editors.h"
#include "Formats.h"
#include "Messages.h"
#include "ServerObjects.h"
#include "Sql.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace income {

// Returns the ident of this application's row for the person in table, inserting one when none
// exists. Column names come from prefix: SEM gives SEM_IDENT, SEM_INDEX_MAINHEADER and
// SEM_INDEX_PERSON. An empty result means no person, no main object, a failed select, no new ident
// or a failed insert.
QString findOrCreateRow(const QString& table, const QString& prefix, const QString& person) {
    if (person.isEmpty() || !MainObject) return {};
    const QString application = MainObject->AntragIdent;
    {
        store::Rows rows = store::select(
            QStringLiteral("SELECT %1_IDENT FROM %2 WHERE %1_INDEX_MAINHEADER=? AND %1_INDEX_PERSON=?")
                .arg(prefix, table),
            {application, person});
        // A failed select returns here instead of going on to the insert, so a read error never
        // adds a row.
        if (!rows.ok()) return {};
        // The first matching row is used; any further rows for the same pair are ignored.
        if (rows.next()) return rows.text(prefix + QStringLiteral("_IDENT"));
    }
    const QString id = TMainObject::NewRowIdent();
    // Without a new ident nothing is inserted, and the error is reported here before returning
    // empty.
    if (id.isEmpty()) {
        store::reportDatabaseError(QStringLiteral("Es konnte keine neue Kennung erzeugt werden."));
        return {};
    }
    if (!store::execute(QStringLiteral("INSERT INTO %1 (%2_IDENT,%2_INDEX_MAINHEADER,%2_INDEX_PERSON) "
                                       "VALUES (?, ?, ?)")
                            .arg(table, prefix),
                        {id, application, person}))
        return {};
    return id;
}

// Adds up column over the person's rows of this application in one SUM query; no person or no main
// object gives 0 without a query.
double detailSum(const QString& table, const QString& prefix, const QString& column, const QString& person) {
    if (person.isEmpty() || !MainObject) return 0;
    return store::readAmount(store::selectValue(
        QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3_INDEX_MAINHEADER=? AND %3_INDEX_PERSON=?")
            .arg(column, table, prefix),
        {MainObject->AntragIdent, person}));
}

namespace {

MoneyEdit* plainMoneyEdit(const QString& name, QWidget* parent) {
    auto* edit = new MoneyEdit(parent);
    edit->setObjectName(name);
    // The fixed width is the sample text 0.000.000,00 in the field's font plus 22 pixels, so every
    // money field built here has one width.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0.000.000,00")) + 22);
    return edit;
}

} // namespace

MoneyEdit* moneyEdit(const QString& name, const QString& caption, QWidget* parent) {
    MoneyEdit* edit = plainMoneyEdit(name, parent);
    // The name an unreadable amount's message gives the field.
    edit->setAccessibleName(caption);
    return edit;
}

// A total field: read only, skipped by focus and tab order because of NoFocus, and tinted to set
// it apart from input fields.
MoneyEdit* sumField(const QString& name, QWidget* parent) {
    MoneyEdit* edit = plainMoneyEdit(name, parent);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setStyleSheet(QStringLiteral("background: #eeeef6;"));
    return edit;
}

QSpinBox* spinBox(const QString& name, int minimum, int maximum, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    // The width fits one digit more than maximum has, plus 40 pixels; maximum 9999 sizes the box
    // for the text 00000.
    spin->setFixedWidth(spin->fontMetrics().horizontalAdvance(
                            QString(QString::number(maximum).size() + 1, QLatin1Char('0'))) +
                        40);
    return spin;
}

QSpinBox* yearSpin(const QString& name, QWidget* parent) {
    QSpinBox* spin = spinBox(name, 0, 9999, parent);
    // No year is a blank, on screen as in the store; emptying the field is no year.
    spin->setSpecialValueText(QStringLiteral(" "));
    // When the user empties the text, the value drops to 0, which the special value text shows as
    // a blank. If no inner line edit is found, this hook is left out.
    if (auto* edit = spin->findChild<QLineEdit*>())
        QObject::connect(edit, &QLineEdit::textEdited, spin, [spin](const QString& text) {
            if (text.trimmed().isEmpty()) spin->setValue(0);
        });
    return spin;
}

QPushButton* detailButton(const QString& name, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Hier angeben"), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* notApplicableNote(const QString& name, QWidget* parent) {
    auto* note = new QLabel(QStringLiteral("...entfällt..."), parent);
    note->setObjectName(name);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: navy; font-size: 18px; font-style: italic; padding: 40px;"));
    return note;
}

QVariant dateText(const QDate& date) {
    return store::textValue(store::formatDate(date));
}

// Reads only the first ten characters, first in the store's date format, then as ISO yyyy-MM-dd,
// so text with a time after the date still reads. Blank or unreadable text gives an invalid date.
QDate readDateText(const QString& text) {
    const QString s = text.trimmed();
    if (s.isEmpty()) return {};
    QDate d = store::parseDate(s.left(10));
    if (!d.isValid()) d = QDate::fromString(s.left(10), Qt::ISODate);
    return d;
}

// The value to write for a date column: the editor's date when it is acceptable, otherwise the
// text the row (found by rowColumn = row) holds now, so the write leaves that column unchanged.
QVariant dateFieldValue(const DateEdit* edit, const QString& table, const QString& rowColumn,
                        const QString& row, const QString& column) {
    if (edit->isAcceptable()) return dateText(edit->date());
    const QString stored = store::readText(store::selectValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(column, table, rowColumn), {row}));
    return store::textValue(stored);
}

} // namespace income
