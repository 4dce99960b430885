/*
 * Provides the shared frame of the accident detail dialogs, ColumnTable, which binds controls to
 * table columns, and small layout helpers. A ColumnTable keeps its entries in declaration order,
 * each with a column name, a function giving the value to store and a function loading the control
 * from a row; columns(), values() and load() walk that one list, so update and insert can bind
 * their placeholders by position. UnfallDetailDialog lays out the title, the body and the close
 * button; Show stores application and person, runs reset and load inside a store::LoadScope, then
 * runs exec, and done routes every way of closing through write first.
 */
#include "UnfallDetailDialog.h"

#include "Editors.h"
#include "PageBuilder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace accident {

// The value is read from the edit when a statement is built, not when the binding is declared;
// loading reads the same column by name from the row.
ColumnTable& ColumnTable::text(QLineEdit* edit, const QString& column) {
    return custom(
        column, [edit] { return store::textValue(edit->text()); },
        [edit, column](const store::Rows& row) { edit->setText(row.text(column)); });
}

ColumnTable& ColumnTable::memo(QPlainTextEdit* edit, const QString& column) {
    return custom(
        column, [edit] { return store::textValue(edit->toPlainText()); },
        [edit, column](const store::Rows& row) { edit->setPlainText(row.text(column)); });
}

ColumnTable& ColumnTable::box(QCheckBox* box, const QString& column) {
    // Setting a box runs its change rule, so the boxes are loaded in the order of their columns.
    return custom(
        column, [box] { return box->isChecked(); },
        [box, column](const store::Rows& row) { box->setChecked(row.flag(column)); });
}

ColumnTable& ColumnTable::custom(const QString& column, std::function<QVariant()> value,
                                 std::function<void(const store::Rows& row)> load) {
    // Entries are only appended, with no check for a column bound twice; such a column would
    // appear twice in the generated statements.
    m_entries.append({column, std::move(value), std::move(load)});
    return *this;
}

QStringList ColumnTable::columns() const {
    QStringList list;
    for (const Entry& e : m_entries)
        list << e.column;
    return list;
}

store::Values ColumnTable::values() const {
    store::Values list;
    for (const Entry& e : m_entries)
        list << e.value();
    return list;
}

void ColumnTable::load(const store::Rows& row) const {
    for (const Entry& e : m_entries)
        e.load(row);
}

// Example: entries A and B, keyColumn K, table T give "UPDATE T SET A=?, B=? WHERE K=?" bound to
// [value A, value B, key]; the key goes last to meet the WHERE placeholder.
bool ColumnTable::update(const QString& table, const QString& keyColumn, const QString& key) const {
    QStringList sets;
    for (const Entry& e : m_entries)
        sets << e.column + QStringLiteral("=?");
    store::Values bound = values();
    bound << key;
    return store::execute(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(table, sets.join(QStringLiteral(", ")), keyColumn),
        bound);
}

// Example: leadingColumns {ID, P} and one entry A give "INSERT INTO T (ID,P,A) VALUES (?,?,?)";
// `leading` must hold as many values as leadingColumns and in their order, since they are bound
// first.
bool ColumnTable::insert(const QString& table, const QStringList& leadingColumns,
                         const store::Values& leading) const {
    const QStringList all = leadingColumns + columns();
    store::Values bound = leading;
    bound << values();
    return store::execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table, all.join(QLatin1Char(',')),
                                   QStringList(all.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                          bound);
}

void limitLength(QPlainTextEdit* memo, int maximum) {
    // The handler also fires for its own setPlainText, but then the text is within the limit and
    // it returns at once, so it does not loop. Example: maximum 200 and a paste that makes 250
    // characters keeps the first 200 with the cursor at their end.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maximum] {
        const QString text = memo->toPlainText();
        if (text.size() <= maximum) return;
        memo->setPlainText(text.left(maximum));
        memo->moveCursor(QTextCursor::End);
    });
}

QPlainTextEdit* memo(const QString& name, QWidget* parent, int lines) {
    QPlainTextEdit* edit = forms::memo(name, parent);
    // Example: 3 lines at a line spacing of 16 pixels give a minimum height of 60 and a maximum of
    // 76, room for one more line.
    const int height = lines * edit->fontMetrics().lineSpacing() + 12;
    edit->setMinimumHeight(height);
    edit->setMaximumHeight(height + edit->fontMetrics().lineSpacing());
    return edit;
}

QLabel* addField(QGridLayout* grid, const QString& caption, QWidget* field, int columnSpan) {
    // The new row comes below the rows the grid already uses, so fields appear in the order of the
    // calls.
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setBuddy(field);
    // Short captions stay on one line; long ones wrap instead of widening the form.
    const bool wraps = caption.size() > 30;
    label->setWordWrap(wraps);
    // A wrapped caption or a memo is aligned to the top so the caption starts beside the field's
    // first line.
    const bool tall = wraps || qobject_cast<QPlainTextEdit*>(field);
    grid->addWidget(label, row, 0, tall ? Qt::AlignTop : Qt::AlignVCenter);
    grid->addWidget(field, row, 1, 1, columnSpan);
    return label;
}

UnfallDetailDialog::UnfallDetailDialog(const QString& objectName, const QString& caption,
                                       const QString& titlePrefix, QWidget* parent)
    : QDialog(parent), m_titlePrefix(titlePrefix) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("TitleLabel"));
    m_title->setWordWrap(true);
    m_title->setStyleSheet(
        QStringLiteral("color: navy; font-size: 16px; font-weight: bold; font-style: italic;"));
    layout->addWidget(m_title);

    m_body = new QVBoxLayout;
    m_body->setSpacing(8);
    layout->addLayout(m_body, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setToolTip(QStringLiteral("Speichern und schließen (Alt+S)"));
    close->setAutoDefault(false); // Enter in a field is no "Schließen"
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // The button only accepts; the writing happens in done, as for every other way of closing.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void UnfallDetailDialog::done(int result) {
    // Every entry is stored at once, as the program promises: the close box and Escape keep what was
    // typed, as "Schließen" does. A write that fails keeps the dialog open with the entries; the close
    // box or Escape right after such a failure closes without another try, so that nobody is kept in.
    const bool giveUp = result == Rejected && m_writeFailed;
    // A dialog that is not visible closes without writing, and so does a rejection right after a
    // failed write.
    if (isVisible() && !giveUp && !write()) {
        m_writeFailed = true;
        return;
    }
    // Cleared on every real close, so the next opening starts with a full write-on-close again.
    m_writeFailed = false;
    QDialog::done(result);
}

int UnfallDetailDialog::Show(const QString& application, const QString& person, const QString& displayName) {
    m_application = application;
    m_person = person;
    m_title->setText(m_titlePrefix + displayName);
    {
        // The scope ends before exec, so the writes done issues while the dialog runs are not
        // affected by it.
        store::LoadScope loading;
        reset();
        load();
    }
    return exec();
}

void UnfallDetailDialog::showEvent(QShowEvent* event) {
    // Named when shown rather than in the constructor: each dialog adds its fields after the frame.
    forms::nameInputs(this);
    QDialog::showEvent(event);
}

store::Rows UnfallDetailDialog::accidentRow() const {
    // Ordered by rowid so that, if the person has several rows, every caller takes the same first
    // one.
    return store::select(QStringLiteral("SELECT * FROM UNFMAIN WHERE UNF_INDEX_PERSON=? ORDER BY rowid"), {m_person});
}

} // namespace accident
