/*
 * Shows a fixed number of rows with typed columns and keeps them in one database table, keyed by
 * an application and, optionally, a person. GridDelegate turns each cell's EditRole value into
 * display text and an editor according to its CellKind. GridHeader draws wrapped captions below an
 * optional band row, and FixedGrid converts cell values to stored values and back. load() clears
 * the cells and fills them from a select or from customLoad, with m_loading set so nothing counts
 * as a change; save() commits any open editor and then, only after a load and a change, deletes
 * the keyed rows and inserts the filled ones. Focus leaving the grid triggers the save, and
 * m_loading and m_busy keep loads, saves and message boxes from re-entering it.
 */
#include "FixedGrid.h"

#include "Editors.h"
#include "Formats.h"
#include "Messages.h"
#include "ServerObjects.h"
#include "Sql.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QPainter>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Choice and ChoicePair cells hold the index of the chosen entry in picks, not its text;
// setEditorData and setModelData both branch on this.
bool isChoice(CellKind kind) { return kind == CellKind::Choice || kind == CellKind::ChoicePair; }

} // namespace

// The column headers: captions wrap, and an optional band of captions stands above groups of columns.
class GridHeader : public QHeaderView {
public:
    // The header reads the grid's bands on every paint and size query, so a change of bands needs
    // a new geometry, as setBands requests.
    explicit GridHeader(FixedGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
        setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    }

    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        // Only the height is replaced. Example: with a 15-pixel line, bands set and a caption
        // needing two lines, the height is (15 + 8) + (2 * 15 + 8) = 61.
        size.setHeight(bandHeight() + captionHeight());
        return size;
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        const int band = bandHeight();
        // The caption sits below the band strip. Over each column the strip is first painted as an
        // empty section, and paintEvent later draws the merged band cells on top of it.
        QRect captionRect = rect.adjusted(0, band, 0, 0);
        painter->save();
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = captionRect;
        option.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        painter->setPen(palette().color(QPalette::ButtonText));
        // CE_HeaderSection draws only the section's background, so the caption is drawn by hand,
        // word-wrapped inside a 3-pixel margin on each side.
        painter->drawText(captionRect.adjusted(3, 1, -3, -1), Qt::AlignCenter | Qt::TextWordWrap,
                          model()->headerData(logicalIndex, Qt::Horizontal).toString());
        // A column that belongs to no band keeps this empty strip.
        if (band > 0) {
            QStyleOptionHeader top;
            initStyleOption(&top);
            top.rect = QRect(rect.left(), rect.top(), rect.width(), band);
            style()->drawControl(QStyle::CE_HeaderSection, &top, painter, this);
        }
        painter->restore();
    }

    void paintEvent(QPaintEvent* event) override
    {
        // After the base class has painted every section, each band is painted once across the
        // joint span of its visible columns.
        QHeaderView::paintEvent(event);
        if (m_grid->bands().isEmpty())
            return;
        QPainter painter(viewport());
        for (const GridBand& b : m_grid->bands()) {
            int left = -1;
            int right = -1;
            // The loop stops at count(), so a band reaching past the last column is cut off there.
            // Hidden columns do not widen the span: for a band starting at column 2 with three
            // columns, the span runs from column 2's left edge to column 4's right edge.
            for (int c = b.firstColumn; c < b.firstColumn + b.columnCount && c < count(); ++c) {
                if (isSectionHidden(c))
                    continue;
                const int x = sectionViewportPosition(c);
                left = left < 0 ? x : qMin(left, x);
                right = qMax(right, x + sectionSize(c));
            }
            // A band whose columns are all hidden draws nothing.
            if (left < 0)
                continue;
            const QRect rect(left, 0, right - left, bandHeight());
            QStyleOptionHeader option;
            initStyleOption(&option);
            option.rect = rect;
            style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
            painter.setPen(palette().color(QPalette::ButtonText));
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextWordWrap, b.caption);
        }
    }

private:
    int lineHeight() const { return fontMetrics().height(); }
    // One text line plus 8 pixels, or zero without bands, so that the header is then only as tall
    // as its captions.
    int bandHeight() const { return m_grid->bands().isEmpty() ? 0 : lineHeight() + 8; }
    // Tall enough for the caption that needs the most lines at its column's width.
    int captionHeight() const
    {
        int lines = 1;
        for (int c = 0; c < count(); ++c) {
            if (isSectionHidden(c))
                continue;
            // Without a model the caption is measured as empty, which counts as one line.
            const QString caption = model() ? model()->headerData(c, Qt::Horizontal).toString() : QString();
            // Measured at the section width less the 6 pixels of margin used in paintSection, but
            // never narrower than 20 pixels.
            const QRect needed = fontMetrics().boundingRect(QRect(0, 0, qMax(20, sectionSize(c) - 6), 1000),
                                                            Qt::AlignCenter | Qt::TextWordWrap, caption);
            // Rounds up to whole lines: with a 15-pixel line, a needed height of 31 pixels gives
            // (31 + 14) / 15 = 3 lines.
            lines = qMax(lines, (needed.height() + lineHeight() - 1) / lineHeight());
        }
        return lines * lineHeight() + 8;
    }

    FixedGrid* m_grid;
};

// Editors and display texts per cell kind.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(FixedGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // The base initStyleOption takes its text from here; the override below sets the real text
    // from the column kind, so the raw value is never formatted.
    QString displayText(const QVariant& value, const QLocale&) const override
    {
        Q_UNUSED(value);
        return {};
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // index.column() must lie within m_columns, since at() does no bounds handling.
        const GridColumn& c = m_grid->m_columns.at(index.column());
        const QVariant v = index.data(Qt::EditRole);
        switch (c.kind) {
        case CellKind::Money:
            option->text = store::formatMoneyGrid(v.toDouble());
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            break;
        case CellKind::Unit:
            // The number is shown with the column's decimals, followed directly by c.unit with no
            // space added.
            option->text = store::germanLocale().toString(v.toDouble(), 'f', c.decimals) + c.unit;
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            break;
        case CellKind::Date:
        case CellKind::DateText:
            option->text = store::formatDate(v.toDate());
            break;
        case CellKind::Integer:
            option->text = QString::number(v.toInt());
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            break;
        case CellKind::Choice:
        case CellKind::ChoicePair:
            // An index outside picks, such as -1 for a choice without an answer, shows empty,
            // because value() then returns an empty string.
            option->text = c.picks.value(v.toInt());
            break;
        case CellKind::PersonIdent:
            // A person cell stores an ident and shows the name loaded with it; an ident not in the
            // loaded list shows empty.
            option->text = m_grid->personName(v.toString());
            break;
        case CellKind::Text:
        case CellKind::Pick:
            option->text = v.toString();
            break;
        }
    }

    // The editor is chosen by column kind and remembered in m_editor, so that finishEditing and
    // load can commit or close it from outside the view.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const GridColumn& c = m_grid->m_columns.at(index.column());
        QWidget* editor = nullptr;
        switch (c.kind) {
        case CellKind::Money: {
            auto* money = new MoneyEdit(parent);
            money->setNegativeAllowed(c.negativeAllowed);
            money->setAccessibleName(c.caption);
            editor = money;
            break;
        }
        case CellKind::Unit: {
            auto* spin = new QDoubleSpinBox(parent);
            spin->setLocale(store::germanLocale());
            // Unlike money cells, whose sign rule comes from negativeAllowed, a unit cell takes
            // negatives anywhere within plus or minus 1e9.
            spin->setRange(-1e9, 1e9);
            spin->setDecimals(c.decimals);
            spin->setSuffix(c.unit);
            spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
            spin->setGroupSeparatorShown(true);
            editor = spin;
            break;
        }
        case CellKind::Integer: {
            auto* spin = new QSpinBox(parent);
            // A stored value outside 0 to 999999 is clamped by setValue when the cell is opened,
            // and is written back clamped.
            spin->setRange(0, 999999);
            editor = spin;
            break;
        }
        case CellKind::Date:
        case CellKind::DateText:
            editor = new DateEdit(parent);
            break;
        case CellKind::Pick: {
            auto* combo = new QComboBox(parent);
            // The leading empty entry lets a pick cell be cleared. Person columns offer the loaded
            // names instead of picks.
            combo->addItem(QString());
            combo->addItems(c.persons ? m_grid->m_personNames : c.picks);
            if (c.editable) {
                combo->setEditable(true);
                // NoInsert keeps typed text out of the list, while currentText still carries it to
                // the cell.
                combo->setInsertPolicy(QComboBox::NoInsert);
                if (c.maxLength > 0)
                    combo->lineEdit()->setMaxLength(c.maxLength);
            }
            editor = combo;
            break;
        }
        case CellKind::Choice:
        case CellKind::ChoicePair: {
            auto* combo = new QComboBox(parent);
            combo->addItems(c.picks);
            editor = combo;
            break;
        }
        case CellKind::PersonIdent: {
            auto* combo = new QComboBox(parent);
            // The empty first entry carries an empty ident, so choosing it clears the cell. Every
            // other entry carries its person's ident as item data, and the name and ident lists
            // line up by index.
            combo->addItem(QString(), QString());
            for (int i = 0; i < m_grid->m_personIdents.size(); ++i)
                combo->addItem(m_grid->m_personNames.value(i), m_grid->m_personIdents.at(i));
            editor = combo;
            break;
        }
        case CellKind::Text: {
            auto* line = new QLineEdit(parent);
            if (c.maxLength > 0)
                line->setMaxLength(c.maxLength);
            editor = line;
            break;
        }
        }
        // Only one editor is tracked at a time: a new one replaces the reference, and
        // destroyEditor clears it only for that same editor.
        m_grid->m_editor = editor;
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // The comparison matters: destroying an older editor after a newer one was created must
        // leave the newer one tracked.
        if (m_grid->m_editor == editor)
            m_grid->m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const GridColumn& c = m_grid->m_columns.at(index.column());
        const QVariant v = index.data(Qt::EditRole);
        // MoneyEdit and DateEdit are QLineEdits, so they must be tested before the final QLineEdit
        // branch; otherwise they would be filled as plain text.
        if (auto* money = qobject_cast<MoneyEdit*>(editor))
            money->setValue(v.toDouble());
        else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
            spin->setValue(v.toDouble());
        else if (auto* ispin = qobject_cast<QSpinBox*>(editor))
            ispin->setValue(v.toInt());
        else if (auto* date = qobject_cast<DateEdit*>(editor))
            date->setDate(v.toDate());
        else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (isChoice(c.kind)) {
                // A cell without an answer opens without one: passing it with Tab must not answer it
                // with the list's first entry.
                combo->setCurrentIndex(v.toInt() < 0 ? -1 : qMin(v.toInt(), combo->count() - 1));
                return;
            }
            if (c.kind == CellKind::PersonIdent) {
                // findData gives -1 for an ident that is not listed, and qMax turns that into the
                // empty entry 0.
                combo->setCurrentIndex(qMax(0, combo->findData(v.toString())));
                return;
            }
            int i = combo->findText(v.toString());
            if (i < 0 && !v.toString().isEmpty()) {
                // A stored entry that the list no longer offers stays what it was.
                combo->addItem(v.toString());
                i = combo->count() - 1;
            }
            // An empty stored text finds the leading empty entry; qMax also falls back to it if
            // nothing matched.
            combo->setCurrentIndex(qMax(0, i));
        } else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(v.toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const GridColumn& c = m_grid->m_columns.at(index.column());
        QVariant v;
        if (auto* money = qobject_cast<MoneyEdit*>(editor)) {
            // When settle refuses, it has already shown its message and restored the earlier
            // amount. Returning without setData leaves the cell unchanged, and itemChanged is not
            // emitted.
            if (!money->settle())
                return; // the cell keeps its amount
            v = money->value();
        } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
            // interpretText makes typed text that the spin box has not yet taken over count before
            // value() is read.
            spin->interpretText();
            v = spin->value();
        } else if (auto* ispin = qobject_cast<QSpinBox*>(editor)) {
            ispin->interpretText();
            v = ispin->value();
        } else if (auto* date = qobject_cast<DateEdit*>(editor)) {
            // An empty field is acceptable and stores an invalid QDate, which is the column's
            // empty value.
            if (!date->isAcceptable())
                return; // an unreadable date keeps the cell as it was
            v = date->date();
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (isChoice(c.kind))
                v = combo->currentIndex();
            else if (c.kind == CellKind::PersonIdent)
                v = combo->currentData().toString();
            else
                v = combo->currentText();
        } else if (auto* line = qobject_cast<QLineEdit*>(editor))
            v = line->text();
        // Writing through the model emits itemChanged, which marks the grid changed unless a load
        // is running.
        model->setData(index, v, Qt::EditRole);
    }

private:
    FixedGrid* m_grid;
};

// The row count is fixed here. Each column's kind, width, visibility, read-only flag and tool tip
// come from its GridColumn.
FixedGrid::FixedGrid(int rows, const QVector<GridColumn>& columns, QWidget* parent)
    : TabLeavingGrid(rows, columns.size(), parent), m_columns(columns)
{
    // The delegate and the header keep a pointer to this grid and read its columns, bands and
    // person lists at every use.
    setItemDelegate(new GridDelegate(this));
    setHorizontalHeader(new GridHeader(this));
    QStringList captions;
    for (int c = 0; c < columns.size(); ++c)
        captions << columns.at(c).caption;
    // GridHeader reads these labels back through headerData, both to paint captions and to size
    // them.
    setHorizontalHeaderLabels(captions);
    for (int c = 0; c < columns.size(); ++c) {
        setColumnWidth(c, columns.at(c).width);
        setColumnHidden(c, columns.at(c).hidden);
        if (!columns.at(c).toolTip.isEmpty())
            horizontalHeaderItem(c)->setToolTip(columns.at(c).toolTip);
    }
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(22);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected cell start its editor at once.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Every cell gets an item up front, so cell() and setCell find one in every row. Read-only
    // columns lose ItemIsEditable.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns.size(); ++c) {
            auto* it = new QTableWidgetItem;
            if (columns.at(c).readOnly)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            setItem(r, c, it);
        }
    // clearAll runs before itemChanged is connected, so these first empty values do not mark the
    // grid changed.
    clearAll();
    connect(this, &QTableWidget::itemChanged, this, [this] {
        // Any change of a cell lets a later failed save be reported again.
        m_failureShown = false;
        if (!m_loading)
            m_changed = true;
    });
    // Leaving the grid (for anything outside it, also its own editors' departure) saves it.
    connect(qApp, &QApplication::focusChanged, this, &FixedGrid::onFocusChanged);
}

// These kinds are the ones edited through a combo box list.
bool FixedGrid::isListCell(const QModelIndex& cell) const
{
    switch (m_columns.at(cell.column()).kind) {
    case CellKind::Pick:
    case CellKind::Choice:
    case CellKind::ChoicePair:
    case CellKind::PersonIdent: return true;
    default: return false;
    }
}

FixedGrid::~FixedGrid()
{
    // Destroying a focused grid moves the focus away; that is no user leaving it, and the slot would
    // otherwise run on a half-destroyed grid.
    disconnect(qApp, &QApplication::focusChanged, this, &FixedGrid::onFocusChanged);
}

void FixedGrid::setStorage(const GridStorage& storage) { m_storage = storage; }

void FixedGrid::setBands(const QVector<GridBand>& bands)
{
    m_bands = bands;
    // The header's height depends on whether there are bands, so its size hint and the view's
    // geometry are recomputed.
    horizontalHeader()->updateGeometry();
    updateGeometries();
}

void FixedGrid::setCellReadOnly(int row, int column, bool readOnly, const QString& toolTip)
{
    QTableWidgetItem* it = item(row, column);
    if (!it)
        return;
    // Only editability and the tool tip change; an empty toolTip removes an earlier one. A cell
    // outside the grid has no item and is ignored.
    it->setFlags(readOnly ? it->flags() & ~Qt::ItemIsEditable : it->flags() | Qt::ItemIsEditable);
    it->setToolTip(toolTip);
}

// The value of a cleared cell, also returned by cell() where there is no item. A choice starts at
// defaultPick rather than at no answer.
QVariant FixedGrid::emptyValue(int column) const
{
    const GridColumn& c = m_columns.at(column);
    switch (c.kind) {
    case CellKind::Money:
    case CellKind::Unit:
        return 0.0;
    case CellKind::Integer:
        return 0;
    case CellKind::Date:
    case CellKind::DateText:
        return QDate();
    case CellKind::Choice:
    case CellKind::ChoicePair:
        return c.defaultPick;
    case CellKind::Text:
    case CellKind::Pick:
    case CellKind::PersonIdent:
        break;
    }
    return QString();
}

QVariant FixedGrid::cell(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->data(Qt::EditRole) : emptyValue(column);
}

void FixedGrid::setCell(int row, int column, const QVariant& value)
{
    if (QTableWidgetItem* it = item(row, column))
        it->setData(Qt::EditRole, value);
}

bool FixedGrid::isRowFilled(int row) const
{
    // A filled callback from the storage decides if one is set. Otherwise only column 0 is looked
    // at, so a row with data only in later columns counts as empty and is not saved.
    if (m_storage.filled)
        return m_storage.filled(row);
    const QVariant first = cell(row, 0);
    switch (m_columns.at(0).kind) {
    case CellKind::Money:
    case CellKind::Unit:
        // A zero or negative amount in the first column leaves the row unsaved.
        return first.toDouble() > 0;
    case CellKind::Integer:
        return first.toInt() != 0;
    case CellKind::Date:
    case CellKind::DateText:
        return first.toDate().isValid();
    case CellKind::Choice:
    case CellKind::ChoicePair:
        return false; // a choice always shows an entry; such grids say themselves when a row counts
    case CellKind::Text:
    case CellKind::Pick:
    case CellKind::PersonIdent:
        break;
    }
    return !first.toString().trimmed().isEmpty();
}

void FixedGrid::clearRow(int row)
{
    // Out-of-range rows are ignored, so clearRow(-1), as currentRow() gives when no row is
    // current, does nothing.
    if (row < 0 || row >= rowCount())
        return;
    for (int c = 0; c < columnCount(); ++c)
        setCell(row, c, emptyValue(c));
}

void FixedGrid::clearAll()
{
    for (int r = 0; r < rowCount(); ++r)
        clearRow(r);
}

QString FixedGrid::applicationKey() const
{
    // After a load, the keys are those the rows were read with, so a save writes back under the
    // same application and person even if the storage callbacks now return others.
    if (m_hasLoaded)
        return m_loadedApplication;
    return m_storage.application ? m_storage.application() : QString();
}

QString FixedGrid::personKey() const
{
    if (m_hasLoaded)
        return m_loadedPerson;
    return m_storage.person ? m_storage.person() : QString();
}

QString FixedGrid::personName(const QString& ident) const
{
    const int i = m_personIdents.indexOf(ident);
    return i < 0 ? QString() : m_personNames.value(i);
}

void FixedGrid::loadPersonNames()
{
    m_personNames.clear();
    m_personIdents.clear();
    // Without an application callback, the names are selected for MainObject->AntragIdent.
    const QString application = m_storage.application ? m_storage.application() : MainObject->AntragIdent;
    store::Rows rows = store::select(QStringLiteral("SELECT PRS_IDENT, PRS_NAME, PRS_VNAME FROM PERSON "
                                                    "WHERE PRS_INDEX_MAINHEADER=? ORDER BY PRS_TYPE, PRS_NUMBER"),
                                     {application});
    // Idents and names are appended in step, so index i of one belongs to index i of the other;
    // personName and the person editor depend on this.
    while (rows.next()) {
        m_personIdents << rows.text(QStringLiteral("PRS_IDENT"));
        m_personNames << rows.text(QStringLiteral("PRS_NAME")) + QStringLiteral(", ") +
                             rows.text(QStringLiteral("PRS_VNAME"));
    }
    // A person column shows whole names, so that "Krüger, Thomas" and "Krüger, Sabine" are told apart.
    int widest = 0;
    for (const QString& name : m_personNames)
        widest = qMax(widest, fontMetrics().horizontalAdvance(name));
    // Person columns only ever widen, to the widest name plus 30 pixels; they never narrow.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).persons || m_columns.at(c).kind == CellKind::PersonIdent)
            setColumnWidth(c, qMax(columnWidth(c), widest + 30));
}

// Turns a database value into the cell value for the column kind; storedValue below goes the other
// way.
QVariant FixedGrid::cellValue(int column, const QVariant& stored) const
{
    const GridColumn& col = m_columns.at(column);
    switch (col.kind) {
    case CellKind::Money:
    case CellKind::Unit:
        return store::readAmount(stored);
    case CellKind::Integer:
        return stored.toInt();
    case CellKind::Date:
        return store::readDate(stored);
    case CellKind::DateText:
        return store::parseDate(store::readText(stored));
    case CellKind::Choice: {
        // The stored value is compared as text with each entry's code, and an entry without a code
        // uses its index. Example: with codes "J" and "N", a stored "N" gives 1; a null or
        // unmatched value gives defaultPick.
        for (int i = 0; i < col.picks.size(); ++i) {
            const QVariant code = i < col.codes.size() ? col.codes.at(i) : QVariant(i);
            if (!stored.isNull() && store::readText(stored) == code.toString())
                return i;
        }
        return col.defaultPick;
    }
    case CellKind::ChoicePair:
        // A ChoicePair reaching this point gets its empty value from emptyValue below.
        break; // read from its two columns by the loader
    case CellKind::Text:
    case CellKind::Pick:
    case CellKind::PersonIdent:
        return store::readText(stored);
    }
    return emptyValue(column);
}

QVariant FixedGrid::storedValue(int column, const QVariant& v) const
{
    const GridColumn& col = m_columns.at(column);
    switch (col.kind) {
    case CellKind::Money:
    case CellKind::Unit:
        return v.toDouble();
    case CellKind::Integer:
        return v.toInt();
    case CellKind::Date:
        return store::dateValue(v.toDate());
    case CellKind::DateText:
        return store::textValue(store::formatDate(v.toDate()));
    case CellKind::Choice:
        // An index covered by codes stores its code; a higher one stores the index itself, which
        // is the same rule cellValue reads back.
        return v.toInt() < col.codes.size() ? col.codes.at(v.toInt()) : QVariant(v.toInt());
    case CellKind::ChoicePair:
        // Only entry 0 writes true here, and saveRows writes the noField as true only for entry 1.
        // Any other index writes both as false, which loadRows reads back as defaultPick.
        return v.toInt() == 0; // the first column; the second is written beside it
    case CellKind::PersonIdent:
        return v.toString();
    case CellKind::Text:
    case CellKind::Pick:
        break;
    }
    return store::textValue(v.toString());
}

namespace {

// The values are appended in the same order as their placeholders, so the caller passes values
// straight on with the returned condition.
QString keyCondition(const GridStorage& s, const QString& application, const QString& person,
                     store::Values* values)
{
    QStringList parts;
    if (!s.applicationColumn.isEmpty()) {
        parts << s.applicationColumn + QStringLiteral("=?");
        *values << application;
    }
    if (!s.personColumn.isEmpty()) {
        parts << s.personColumn + QStringLiteral("=?");
        *values << person;
    }
    return parts.join(QStringLiteral(" AND "));
}

// Field names may carry double quotes for SQL; row values are looked up without them, while
// saveRows quotes the names through quoteIdentifier.
QString stored(const QString& field) { return QString(field).remove(QLatin1Char('"')); }

} // namespace

void FixedGrid::load()
{
    if (m_busy) {
        // Asked for from inside a commit or a save (a rule reacting to `saved`): the cells and their
        // editor must outlive that, so the load follows once it has finished.
        if (!m_loadPending) {
            // m_loadPending folds repeated requests into one deferred load.
            m_loadPending = true;
            // A zero timer runs once control is back in the event loop; with this as context it
            // does not run if the grid is gone by then.
            QTimer::singleShot(0, this, [this] {
                m_loadPending = false;
                load();
            });
        }
        return;
    }
    // While m_loading is set, itemChanged does not mark the grid changed, and onFocusChanged does
    // not save while cells are rewritten and the editor closes.
    m_loading = true;
    if (m_editor)
        closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
    clearAll();
    m_changed = false;
    // The keys are taken now; applicationKey and personKey return them from here on, so a later
    // save uses them.
    m_loadedApplication = m_storage.application ? m_storage.application() : QString();
    m_loadedPerson = m_storage.person ? m_storage.person() : QString();
    m_hasLoaded = true;
    // Names are loaded once, and only when some column lists persons.
    for (const GridColumn& c : m_columns)
        if (c.persons || c.kind == CellKind::PersonIdent) {
            loadPersonNames();
            break;
        }
    // customLoad replaces the table select. With neither, the grid stays cleared but still counts
    // as loaded.
    if (m_storage.customLoad)
        m_storage.customLoad(*this);
    else if (!m_storage.table.isEmpty())
        loadRows();
    m_loading = false;
}

void FixedGrid::loadRows()
{
    store::Values values;
    const QString where = keyCondition(m_storage, m_loadedApplication, m_loadedPerson, &values);
    // An explicit orderBy wins; otherwise rows are ordered by their stored position.
    const QString order = m_storage.orderBy.isEmpty() ? m_storage.numberColumn : m_storage.orderBy;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2%3")
                            .arg(m_storage.table, where,
                                 order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order);
    store::Rows rows = store::select(sql, values);
    int next = 0;
    // Only when ordering by numberColumn are rows put back at their stored numbers. Example:
    // numbers 0 and 3 fill rows 0 and 3 and leave 1 and 2 empty. Otherwise rows fill from the top
    // in query order, and rows beyond rowCount are skipped in both modes.
    const bool byPosition = m_storage.orderBy.isEmpty() && !m_storage.numberColumn.isEmpty();
    while (rows.next()) {
        const int row = byPosition ? rows.integer(m_storage.numberColumn) : next++;
        if (row < 0 || row >= rowCount())
            continue;
        for (int c = 0; c < m_columns.size(); ++c) {
            const GridColumn& col = m_columns.at(c);
            if (col.field.isEmpty())
                continue;
            if (col.kind == CellKind::ChoicePair) {
                const bool yes = rows.flag(stored(col.field));
                const bool no = !col.noField.isEmpty() && rows.flag(stored(col.noField));
                // A set yes field wins over the no field; with neither set, the cell gets
                // defaultPick.
                setCell(row, c, yes ? 0 : (no ? 1 : col.defaultPick));
                continue;
            }
            // Columns without a field keep the empty value that clearAll gave them.
            setCell(row, c, cellValue(c, rows.value(stored(col.field))));
        }
    }
}

void FixedGrid::finishEditing()
{
    if (m_editor) {
        // The previous m_busy is restored afterwards, so a call nested inside save keeps busy set.
        // While it is set, the focus change caused by closing the editor does not start a save,
        // and load waits.
        const bool wasBusy = m_busy;
        m_busy = true;
        QWidget* editor = m_editor;
        // commitData runs setModelData, which may refuse and show a message; closeEditor then
        // removes the editor either way.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_busy = wasBusy;
    }
}

bool FixedGrid::saveRows()
{
    const GridStorage& s = m_storage;
    const QString application = applicationKey();
    const QString person = personKey();
    store::Values keys;
    const QString where = keyCondition(s, application, person, &keys);
    // Every row under the keys is deleted first and the filled rows are inserted anew; save runs
    // this inside store::inTransaction. The first failing statement ends the method with false.
    if (!store::execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(s.table, where), keys,
                        store::OnError::Ignore))
        return false;
    double total = 0;
    for (int r = 0; r < rowCount(); ++r) {
        if (!isRowFilled(r))
            continue;
        QStringList columns{s.identColumn};
        // Each row gets a new identifier from NewRowIdent, so identifiers change on every save.
        store::Values values{TMainObject::NewRowIdent()};
        if (!s.applicationColumn.isEmpty()) {
            columns << s.applicationColumn;
            values << application;
        }
        if (!s.personColumn.isEmpty()) {
            columns << s.personColumn;
            values << person;
        }
        if (!s.numberColumn.isEmpty()) {
            columns << s.numberColumn;
            // The row's position goes to numberColumn, which loadRows uses to put it back in
            // place.
            values << r;
        }
        for (int c = 0; c < m_columns.size(); ++c) {
            const GridColumn& col = m_columns.at(c);
            if (col.field.isEmpty())
                continue;
            columns << store::quoteIdentifier(col.field);
            values << storedValue(c, cell(r, c));
            if (col.kind == CellKind::ChoicePair && !col.noField.isEmpty()) {
                columns << store::quoteIdentifier(col.noField);
                values << (cell(r, c).toInt() == 1);
            }
        }
        if (s.totalColumn >= 0)
            total += amount(r, s.totalColumn);
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(s.table, columns.join(QLatin1Char(',')),
                                     QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        if (!store::execute(sql, values, store::OnError::Ignore))
            return false;
    }
    // Without writeTotal the rows decide alone; otherwise its result decides as well.
    return !s.writeTotal || s.writeTotal(total);
}

bool FixedGrid::save(SaveMode mode)
{
    // An open editor is committed first, so a value still being typed counts as a change.
    finishEditing();
    // A grid with neither a table nor customSave has nowhere to write and reports failure.
    if (m_storage.table.isEmpty() && !m_storage.customSave)
        return false;
    // A grid that never showed the stored list would replace it with its empty rows; one that nobody
    // changed would give its rows new identifiers and close up their positions.
    if (!m_hasLoaded || !m_changed)
        return true;
    // m_busy keeps focus changes from message boxes from saving again and defers loads asked for
    // during the save.
    m_busy = true;
    const bool ok = store::inTransaction(
        [&] { return m_storage.customSave ? m_storage.customSave(*this) : saveRows(); }, store::OnError::Ignore);
    // Leaving the grid for the close button and the closing itself are one action: the user hears of
    // the failure once, until the entries change.
    if (!ok && mode == SaveMode::Report && !m_failureShown) {
        m_failureShown = true;
        store::reportDatabaseError(store::lastDatabaseError());
    }
    if (ok) {
        m_failureShown = false;
        m_changed = false;
        // saved is emitted after m_changed is cleared and while m_busy is still set, so a load
        // asked for by a handler runs only afterwards.
        emit saved();
    }
    m_busy = false;
    return ok;
}

// Saves, reporting any failure, only when holds() accepts the widget losing the focus and not the
// one gaining it, and no load or save is running.
void FixedGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    // A message box about a failed save takes the focus as well; that is no second leaving.
    if (!m_loading && !m_busy && holds(old) && !holds(now))
        save(SaveMode::Report);
}

// Does nothing without a grid or when the user declines the question. The cleared cells emit
// itemChanged and so mark a loaded grid changed, which makes the following save write.
void ClearGridRow(FixedGrid* grid)
{
    if (!grid || !store::Messages::confirmYesNo(QStringLiteral("Wollen Sie den Inhalt der Zeile löschen?")))
        return;
    grid->clearRow(grid->currentRow());
    grid->save();
}

void ClearGridAll(FixedGrid* grid)
{
    if (!grid ||
        !store::Messages::confirmYesNo(QStringLiteral("Wollen Sie den gesamten Inhalt der Tabelle löschen?")))
        return;
    // When no row then counts as filled, the save deletes every row stored under the grid's keys
    // and inserts none.
    grid->clearAll();
    grid->save();
}
