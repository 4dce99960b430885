/*
 * Shows stored rows, each picked out by a key column, as table rows whose cells map to stored
 * fields by column kind: text, amount, a yes/no pair of flag fields, or a choice kept either as
 * one text field or as one flag field per entry. load fills the grid from a query while m_loading
 * keeps the itemChanged handler from marking rows; after that, each edited cell marks its row in
 * m_changedRows. save commits any open editor and sends one UPDATE per marked row, keyed by the
 * key cell's text and the application key read at the last load. KeyedDelegate builds the editors
 * per kind and writes their values back, and KeyedHeader draws band captions above the wrapped
 * column captions. A committed edit can trigger a save through editorClosed, and focus leaving the
 * grid saves it and emits left.
 */
#include "KeyedGrid.h"

#include "Editors.h"
#include "Formats.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// These two texts are both what yes/no cells show and what assignments compares against when it
// writes the flag fields, so the stored flags depend on their exact spelling.
const QString kYes = QStringLiteral("Ja");
const QString kNo = QStringLiteral("Nein");

} // namespace

namespace keyed {

// The base builder that every other column builder below starts from; all settings it leaves out
// keep their defaults.
KeyedColumn text(const QString& caption, const QString& field, int width)
{
    KeyedColumn c;
    c.caption = caption;
    c.field = field;
    c.width = width;
    return c;
}

KeyedColumn money(const QString& caption, const QString& field, int width)
{
    KeyedColumn c = text(caption, field, width);
    c.kind = KeyedCell::Money;
    return c;
}

// The yes answer is kept in `field`; the constructor gives this column the entries {kNo, kYes}, so
// its combo lists "Nein" first.
KeyedColumn yesNo(const QString& caption, const QString& yesField, const QString& noField, int width)
{
    KeyedColumn c = text(caption, yesField, width);
    c.kind = KeyedCell::YesNo;
    c.noField = noField;
    return c;
}

// The column has no field of its own: the flag at index i is true exactly when entry i is chosen,
// and an empty flag name means that entry is not stored.
KeyedColumn choice(const QString& caption, const QStringList& picks, const QStringList& flags, int width)
{
    KeyedColumn c = text(caption, QString(), width);
    c.kind = KeyedCell::Choice;
    c.picks = picks;
    c.flags = flags;
    return c;
}

// With allowEmpty set, the combo gets a leading empty entry and a new row's cell starts empty, so
// no pick is forced.
KeyedColumn choiceText(const QString& caption, const QStringList& picks, const QString& field, int width)
{
    KeyedColumn c = text(caption, field, width);
    c.kind = KeyedCell::Choice;
    c.picks = picks;
    c.allowEmpty = true;
    return c;
}

// At load the cell is filled only by `read`, never from a field. Because the column has no field,
// assignments writes nothing for it, and readOnly makes appendRow clear the editable flag on its
// cells.
KeyedColumn display(const QString& caption, std::function<QVariant(store::Rows&)> read, int width)
{
    KeyedColumn c = text(caption, QString(), width);
    c.read = std::move(read);
    c.readOnly = true;
    return c;
}

// A hidden Text column that still has a field is written back by assignments, unless it is the
// storage's keyCell.
KeyedColumn hidden(const QString& field)
{
    KeyedColumn c = text(QString(), field, 0);
    c.hidden = true;
    c.readOnly = true;
    return c;
}

} // namespace keyed

// Editors and display texts per cell kind.
class KeyedDelegate : public QStyledItemDelegate {
public:
    // The delegate reaches into the grid's private state (columns, codes, open editor) so the grid
    // always knows which editor is open and for which cell.
    explicit KeyedDelegate(KeyedGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Money cells hold a double in EditRole and are shown formatted and right-aligned; every other
    // kind shows its stored string as it is.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant v = index.data(Qt::EditRole);
        if (m_grid->m_columns.at(index.column()).kind == KeyedCell::Money) {
            option->text = store::formatMoneyGrid(v.toDouble());
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        } else {
            option->text = v.toString();
        }
    }

    // Records the new editor and its index on the grid, so that commitEditor and clearRows can
    // close it and commitData knows which cell was edited.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const KeyedColumn& c = m_grid->m_columns.at(index.column());
        QWidget* editor = nullptr;
        switch (c.kind) {
        case KeyedCell::Money: {
            auto* money = new MoneyEdit(parent);
            money->setNegativeAllowed(c.negativeAllowed);
            money->setAccessibleName(c.caption);
            editor = money;
            break;
        }
        case KeyedCell::Choice:
        case KeyedCell::YesNo: {
            auto* combo = new QComboBox(parent);
            // Codes line up with entries by index (set through setPicks). An entry beyond the end
            // of the codes list gets no data: with 3 entries and 2 codes, the third entry has an
            // invalid code.
            const QStringList entries = m_grid->picks(index.column());
            const QStringList codes = m_grid->m_codes.at(index.column());
            // The leading empty item moves every real entry down by one, so combo indexes do not
            // match pick indexes here.
            if (c.allowEmpty)
                combo->addItem(QString());
            for (int i = 0; i < entries.size(); ++i)
                combo->addItem(entries.at(i), i < codes.size() ? QVariant(codes.at(i)) : QVariant());
            editor = combo;
            break;
        }
        case KeyedCell::Text: {
            auto* line = new QLineEdit(parent);
            if (c.maxLength > 0)
                line->setMaxLength(c.maxLength);
            editor = line;
            break;
        }
        }
        m_grid->m_editor = editor;
        m_grid->m_editorIndex = index;
        return editor;
    }

    // Clears the grid's pointer before the widget goes away, so m_editor never points at a
    // destroyed editor.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (m_grid->m_editor == editor)
            m_grid->m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // Combos are matched by text, not by code, because cells hold the entry's text.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QVariant v = index.data(Qt::EditRole);
        if (auto* money = qobject_cast<MoneyEdit*>(editor)) {
            money->setValue(v.toDouble());
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            int i = combo->findText(v.toString());
            // For allowEmpty columns, findText already finds the leading empty item, so this
            // branch only runs for combos that have no empty item.
            if (i < 0 && v.toString().isEmpty()) {
                // An unanswered cell stays unanswered until an entry is chosen.
                combo->insertItem(0, QString());
                i = 0;
            } else if (i < 0) {
                // A loaded text the list does not offer (e.g. a spelling of its own) stays what it is.
                combo->addItem(v.toString());
                i = combo->count() - 1;
            }
            combo->setCurrentIndex(qMax(0, i));
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(v.toString());
        }
    }

    // The cell always gets the combo's text. A column whose codeCell is set also gets the chosen
    // entry's code written into that other cell first, which marks the row as changed as well.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QVariant v;
        if (auto* money = qobject_cast<MoneyEdit*>(editor)) {
            // A MoneyEdit that cannot settle its typed amount leaves the model untouched.
            if (!money->settle())
                return; // the cell keeps its amount
            v = money->value();
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            v = combo->currentText();
            const int codeCell = m_grid->m_columns.at(index.column()).codeCell;
            if (codeCell >= 0) {
                const QVariant code = combo->currentData();
                // An entry without a code (a stale text) keeps the reference as it was.
                if (code.isValid())
                    m_grid->setCell(index.row(), codeCell, code.toString());
            }
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            v = line->text();
        }
        model->setData(index, v, Qt::EditRole);
    }

private:
    KeyedGrid* m_grid;
};

// Section clicks and highlighting are turned off because the header only shows captions. Resizing
// a section changes how captions wrap, so the header geometry is recomputed.
KeyedHeader::KeyedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    connect(this, &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

void KeyedHeader::setBands(const QVector<KeyedBand>& bands)
{
    m_bands = bands;
    updateGeometry();
    viewport()->update();
}

// One line of the font plus 8 pixels when bands exist, and nothing otherwise. With a 16 px font
// this gives 24 px.
int KeyedHeader::bandHeight() const
{
    return m_bands.isEmpty() ? 0 : fontMetrics().height() + 8;
}

// The height is the band strip plus the tallest wrapped caption plus 10. Each caption wraps within
// its section width minus 8, but never narrower than 20. Example: a 100 px section wraps in 92 px,
// two lines of 16 px give 32, and with bands the height is 24+32+10=66.
QSize KeyedHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    int captions = fontMetrics().height();
    if (model())
        for (int i = 0; i < count(); ++i) {
            if (isSectionHidden(i))
                continue;
            const QString text = model()->headerData(i, orientation()).toString();
            const QRect bound = fontMetrics().boundingRect(QRect(0, 0, qMax(20, sectionSize(i) - 8), 2000),
                                                           Qt::TextWordWrap | Qt::AlignCenter, text);
            captions = qMax(captions, bound.height());
        }
    size.setHeight(bandHeight() + captions + 10);
    return size;
}

// Each section is drawn below the band strip, which leaves the top bandHeight pixels free for
// paintEvent to draw the band captions over.
void KeyedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QRect r = rect.adjusted(0, bandHeight(), 0, 0);
    painter->save();
    painter->fillRect(r, palette().button());
    painter->setPen(palette().mid().color());
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->setPen(palette().buttonText().color());
    painter->drawText(r.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap,
                      model() ? model()->headerData(logicalIndex, orientation()).toString() : QString());
    painter->restore();
}

// Bands are painted after the sections, into the strip those left empty.
void KeyedHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (m_bands.isEmpty())
        return;
    QPainter painter(viewport());
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    for (const KeyedBand& band : m_bands) {
        int left = -1;
        int right = -1;
        // A band spans from the left edge of its first visible column to the right edge of its
        // last one. Hidden columns are skipped, columns past count() are cut off, and a band with
        // no visible column is not drawn.
        for (int c = band.firstColumn; c < band.firstColumn + band.columnCount && c < count(); ++c) {
            if (isSectionHidden(c))
                continue;
            const int x = sectionViewportPosition(c);
            if (left < 0)
                left = x;
            right = x + sectionSize(c);
        }
        if (left < 0)
            continue;
        const QRect r(left, 0, right - left, bandHeight());
        painter.fillRect(r, QColor(220, 220, 245));
        painter.setPen(palette().mid().color());
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(QColor(0, 0, 128));
        painter.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(band.caption, Qt::ElideRight, r.width() - 8));
    }
}

// Sets up the custom header and delegate, then sizes each column from its caption.
KeyedGrid::KeyedGrid(const QVector<KeyedColumn>& columns, QWidget* parent)
    : TabLeavingGrid(0, columns.size(), parent), m_columns(columns), m_picks(columns.size()),
      m_codes(columns.size())
{
    setHorizontalHeader(new KeyedHeader(this));
    setItemDelegate(new KeyedDelegate(this));
    QStringList captions;
    for (int c = 0; c < columns.size(); ++c) {
        const KeyedColumn& col = columns.at(c);
        captions << col.caption;
        // Captions wrap between words, never inside one.
        int widest = 0;
        for (const QString& word : col.caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = qMax(widest, fontMetrics().horizontalAdvance(word));
        // A column is at least as wide as its widest caption word plus 14 px, e.g. width 60 with
        // an 80 px word gives 94. Hidden columns keep their given width.
        setColumnWidth(c, col.hidden ? col.width : qMax(col.width, widest + 14));
        if (col.kind == KeyedCell::YesNo)
            m_picks[c] = QStringList{kNo, kYes};
        else
            m_picks[c] = col.picks;
    }
    setHorizontalHeaderLabels(captions);
    for (int c = 0; c < columns.size(); ++c) {
        if (!columns.at(c).toolTip.isEmpty())
            horizontalHeaderItem(c)->setToolTip(columns.at(c).toolTip);
        setColumnHidden(c, columns.at(c).hidden);
    }
    // Vertical scrolling is switched off and fitHeight gives the grid a fixed height that shows
    // every row, so the page around the grid does the scrolling.
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fitHeight();
    // Only edits made outside a load (the grid's own load or a page-wide store load) mark a row,
    // and save writes only the marked rows.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!m_loading && !store::isLoading())
            m_changedRows.insert(it->row());
    });
    // Leaving the grid (for anything outside it and its editors) saves it.
    connect(qApp, &QApplication::focusChanged, this, &KeyedGrid::onFocusChanged);
}

// Choice and yes/no cells are the ones reported as list cells to the base grid.
bool KeyedGrid::isListCell(const QModelIndex& cell) const
{
    const KeyedCell kind = m_columns.at(cell.column()).kind;
    return kind == KeyedCell::Choice || kind == KeyedCell::YesNo;
}

KeyedGrid::~KeyedGrid()
{
    // The focus change of a grid being destroyed is no user leaving it.
    disconnect(qApp, &QApplication::focusChanged, this, &KeyedGrid::onFocusChanged);
}

// Adding bands changes the header's height, so the grid's fixed height has to be recomputed.
void KeyedGrid::setBands(const QVector<KeyedBand>& bands)
{
    static_cast<KeyedHeader*>(horizontalHeader())->setBands(bands);
    fitHeight();
}

// The value a newly appended row's cell starts with. Unlike a loaded unanswered pair, a new yes/no
// cell starts as "Nein".
QVariant KeyedGrid::emptyValue(int column) const
{
    const KeyedColumn& c = m_columns.at(column);
    switch (c.kind) {
    case KeyedCell::Money:
        return 0.0;
    case KeyedCell::YesNo:
        return kNo;
    case KeyedCell::Choice:
        // An answer stored as flags that holds none is unanswered, as a yes/no cell is: it shows no
        // entry, and a save of its row writes none, until the user chooses one.
        if (c.allowEmpty || !c.flags.isEmpty() || m_picks.at(column).isEmpty())
            return QString();
        // defaultPick is clamped into the entry range: with 3 entries and a defaultPick of 5,
        // entry 2 is shown.
        return m_picks.at(column).value(qBound(0, c.defaultPick, int(m_picks.at(column).size()) - 1));
    case KeyedCell::Text:
        break;
    }
    return QString();
}

// Returns an invalid QVariant for a cell that has no item, e.g. a row past the end.
QVariant KeyedGrid::cell(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->data(Qt::EditRole) : QVariant();
}

// Money cells always hold a double and all other kinds a string. A missing item is ignored
// silently. Outside a load, the change marks the row for the next save.
void KeyedGrid::setCell(int row, int column, const QVariant& value)
{
    if (QTableWidgetItem* it = item(row, column))
        it->setData(Qt::EditRole, m_columns.at(column).kind == KeyedCell::Money ? QVariant(value.toDouble())
                                                                                  : QVariant(value.toString()));
}

// Replaces a column's entries and codes together so they stay aligned by index. Only editors and
// rows created afterwards see the new entries.
void KeyedGrid::setPicks(int column, const QStringList& picks, const QStringList& codes)
{
    m_picks[column] = picks;
    m_codes[column] = codes;
}

QStringList KeyedGrid::picks(int column) const { return m_picks.value(column); }

// An open editor is reverted, not committed, and m_quiet keeps its closing from recording a commit
// or triggering a save. After that, every row and every change mark is dropped.
void KeyedGrid::clearRows()
{
    if (m_editor) {
        const bool quiet = m_quiet;
        m_quiet = true;
        closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
        m_quiet = quiet;
    }
    setRowCount(0);
    m_changedRows.clear();
    fitHeight();
}

// Each cell starts at emptyValue, and cells of readOnly columns lose the editable flag so no
// editor opens on them.
int KeyedGrid::appendRow()
{
    const int row = rowCount();
    insertRow(row);
    for (int c = 0; c < m_columns.size(); ++c) {
        auto* it = new QTableWidgetItem;
        it->setData(Qt::EditRole, emptyValue(c));
        if (m_columns.at(c).readOnly)
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        setItem(row, c, it);
    }
    fitHeight();
    return row;
}

// Rebuilds every row from the query and then restores the current cell and focus. Any unsaved
// marks are lost because clearRows drops them.
void KeyedGrid::load(const QString& sql, const store::Values& values)
{
    // A reload after a save keeps the keyboard where it was, so that typing goes on in the same cell.
    const int currentRowBefore = currentRow();
    const int currentColumnBefore = currentColumn();
    QWidget* focus = QApplication::focusWidget();
    const bool focused = holds(focus);
    // m_loading stays true until the function returns, so none of the cells filled below marks its
    // row as changed.
    const QScopedValueRollback<bool> loading(m_loading, true);
    clearRows();
    // The application key is read here and used by every save until the next load, so saves write
    // to the list that was loaded.
    m_application = m_storage.application ? m_storage.application() : QString();
    store::Rows rows = store::select(sql, values);
    while (rows.next()) {
        const int row = appendRow();
        for (int c = 0; c < m_columns.size(); ++c) {
            const KeyedColumn& col = m_columns.at(c);
            // A column's read callback takes precedence over its kind, so a display column is
            // never read from a field.
            if (col.read) {
                setCell(row, c, col.read(rows));
                continue;
            }
            switch (col.kind) {
            case KeyedCell::Text:
                if (!col.field.isEmpty())
                    setCell(row, c, rows.text(col.field));
                break;
            case KeyedCell::Money:
                if (!col.field.isEmpty())
                    setCell(row, c, rows.amount(col.field));
                break;
            // If the yes flag is set the cell shows "Ja". If not, it shows "Nein" when there is no
            // noField or the no flag is set. Example: noField is set and both flags are false, so
            // the cell stays empty.
            case KeyedCell::YesNo:
                // A pair that holds neither answer is shown unanswered and stays so until one is chosen.
                if (rows.flag(col.field))
                    setCell(row, c, kYes);
                else if (col.noField.isEmpty() || rows.flag(col.noField))
                    setCell(row, c, kNo);
                else
                    setCell(row, c, QString());
                break;
            // When no flag is set, the cell keeps its emptyValue, which is empty for flag choices.
            case KeyedCell::Choice:
                if (!col.flags.isEmpty()) {
                    for (int i = 0; i < col.flags.size(); ++i)
                        if (!col.flags.at(i).isEmpty() && rows.flag(col.flags.at(i)))
                            setCell(row, c, m_picks.at(c).value(i)); // the later true flag wins
                } else if (!col.field.isEmpty()) {
                    setCell(row, c, rows.text(col.field));
                }
                break;
            }
        }
        // loadRow runs after the cells are filled, so it can read them or overwrite them.
        if (m_storage.loadRow)
            m_storage.loadRow(*this, row, rows);
    }
    // The old current cell is restored only if its row still exists after the reload.
    if (currentRowBefore >= 0 && currentRowBefore < rowCount() && currentColumnBefore >= 0)
        setCurrentCell(currentRowBefore, currentColumnBefore);
    if (focused && !hasFocus())
        setFocus(Qt::OtherFocusReason);
}

// The height is the header, both frame edges and every row, plus the horizontal scrollbar when it
// shows or the columns are wider than the viewport.
void KeyedGrid::fitHeight()
{
    int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
    for (int r = 0; r < rowCount(); ++r)
        height += rowHeight(r);
    if (horizontalScrollBar()->isVisible() || horizontalHeader()->length() > viewport()->width())
        height += horizontalScrollBar()->sizeHint().height();
    setFixedHeight(height);
}

// The minimum width fits all columns, so the horizontal scrollbar is turned off before the height
// is recomputed.
void KeyedGrid::fitWidth()
{
    setMinimumWidth(horizontalHeader()->length() + 2 * frameWidth());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fitHeight();
}

// Writes the open editor's value and closes it. The qualified calls skip this class's commitData,
// and m_quiet makes editorClosed return early, so no save is nested inside the caller's. The
// pointer is copied first because closing the editor clears m_editor.
void KeyedGrid::commitEditor()
{
    if (!m_editor)
        return;
    const bool quiet = m_quiet;
    m_quiet = true;
    QWidget* editor = m_editor;
    QAbstractItemView::commitData(editor);
    QAbstractItemView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_quiet = quiet;
}

// Remembers the edited cell only for commits made by the user, which are the ones editorClosed
// acts on.
void KeyedGrid::commitData(QWidget* editor)
{
    QTableWidget::commitData(editor);
    if (!m_quiet)
        m_committedIndex = m_editorIndex;
}

// The commit record is cleared before the save, so a commit made during the save is not mistaken
// for this one.
void KeyedGrid::editorClosed()
{
    if (m_quiet || !m_committedIndex.isValid())
        return;
    const int row = m_committedIndex.row();
    const int column = m_committedIndex.column();
    m_committedIndex = QPersistentModelIndex();
    // Tab or Enter has opened the next cell's editor; the save, and a reload it brings, close it, and
    // the user goes on typing there.
    const bool editingOn = m_editor != nullptr;
    if (m_storage.saveOnCommit)
        save();
    emit committed(row, column);
    const QModelIndex next = currentIndex();
    // The editor is reopened only if an editor was open before the save and the save closed it,
    // and the current cell is editable.
    if (editingOn && !m_editor && next.isValid() && (next.flags() & Qt::ItemIsEditable))
        edit(next);
}

// Builds the column/value pairs for one row's UPDATE. The constants are added after the cell
// values, and adjust can change the finished list last.
QVector<QPair<QString, QVariant>> KeyedGrid::assignments(int row) const
{
    QVector<QPair<QString, QVariant>> sets;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (c == m_storage.keyCell)
            continue; // the key selects the row; it is not rewritten
        const KeyedColumn& col = m_columns.at(c);
        const QString value = text(row, c);
        switch (col.kind) {
        case KeyedCell::Text:
            if (!col.field.isEmpty())
                sets.append({col.field, col.noBlank ? QVariant(value) : store::textValue(value)});
            break;
        case KeyedCell::Money:
            if (!col.field.isEmpty())
                sets.append({col.field, cell(row, c).toDouble()});
            break;
        case KeyedCell::YesNo:
            // An unanswered pair writes false to both fields, which load shows as unanswered
            // again.
            sets.append({col.field, value == kYes});
            if (!col.noField.isEmpty())
                sets.append({col.noField, value == kNo});
            break;
        case KeyedCell::Choice:
            if (!col.flags.isEmpty()) {
                // A text that is not among the entries gives -1, so every flag is written false.
                const int chosen = m_picks.at(c).indexOf(value);
                for (int i = 0; i < col.flags.size(); ++i)
                    if (!col.flags.at(i).isEmpty())
                        sets.append({col.flags.at(i), i == chosen});
            } else if (!col.field.isEmpty()) {
                sets.append({col.field, store::textValue(value)});
            }
            break;
        }
    }
    for (const auto& constant : m_storage.constants)
        sets.append(constant);
    if (m_storage.adjust)
        m_storage.adjust(*this, row, sets);
    return sets;
}

// Returns true without writing while a save is already running or a store load is in progress.
// m_busy also stops the focus change caused by commitEditor from saving again.
bool KeyedGrid::save(store::OnError onError)
{
    // An editor closed while a page loads moves the focus; that is nobody's edit to store.
    if (m_busy || store::isLoading())
        return true;
    m_busy = true;
    commitEditor();
    bool allWritten = true;
    const KeyedStorage& s = m_storage;
    // Nothing is written unless the storage names a table and a key cell.
    if (!s.table.isEmpty() && s.keyCell >= 0) {
        for (int r = 0; r < rowCount(); ++r) {
            // Rows nobody changed are left as stored (an unanswered answer, an empty text, no amount).
            if (!m_changedRows.contains(r))
                continue;
            const auto sets = assignments(r);
            QStringList parts;
            store::Values values;
            // The values are pushed in placeholder order: first the SET values, then the key, then
            // the application key.
            for (const auto& [column, value] : sets) {
                parts << store::quoteIdentifier(column) + QStringLiteral("=?");
                values << value;
            }
            QString where = s.keyColumn + QStringLiteral("=?");
            values << text(r, s.keyCell);
            if (!s.applicationColumn.isEmpty()) {
                where += QStringLiteral(" AND ") + s.applicationColumn + QStringLiteral("=?");
                values << m_application;
            }
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(s.table, parts.join(QStringLiteral(", ")), where);
            // One row's failure is skipped; the others are still written. A report shows the first only.
            if (store::execute(sql, values, allWritten ? onError : store::OnError::Ignore))
                m_changedRows.remove(r);
            else
                allWritten = false;
        }
    }
    m_busy = false;
    return allWritten;
}

// Saves only when focus moves from something the grid holds to something it does not, and never
// while it is busy or a store load is running.
void KeyedGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    if (m_busy || store::isLoading() || !holds(old) || holds(now))
        return;
    save();
    emit left();
}
