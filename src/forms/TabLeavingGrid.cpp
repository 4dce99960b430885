/*
 * Makes a QTableWidget where Tab and Shift+Tab step cell by cell and hand the focus to the
 * neighbouring control once a step would wrap round. placeInCell links cell widgets into the tab
 * chain so the grid routes Tab to them. focusNextPrevChild first moves the current cell to the
 * cell whose widget holds the focus (keyboardCell), then asks atEdge and either leaves or lets the
 * base class step and focuses the new cell's widget. closeEditor does the same for editors closed
 * with a next or previous hint, calling editorClosed before the focus goes. List cells also get a
 * painted arrow and open their drop-down on Alt+Down, F4 or a click on that arrow.
 */
#include "TabLeavingGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyleOption>

TabLeavingGrid::TabLeavingGrid(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {}

void TabLeavingGrid::placeInCell(int row, int column, QWidget* widget)
{
    setCellWidget(row, column, widget);
    // Behind the last widget of the grid that takes the focus (the tab chain does not link through
    // the others).
    QWidget* last = this;
    // Walks the focus chain from the grid and stops on coming back to the grid or reaching the
    // first widget outside it. It skips `widget` itself, which may already stand in the chain, and
    // keeps the last descendant that takes any focus.
    for (QWidget* w = nextInFocusChain(); w != this && isAncestorOf(w); w = w->nextInFocusChain())
        if (w != widget && w->focusPolicy() != Qt::NoFocus)
            last = w;
    // When no other cell widget takes the focus, `last` is still the grid, so the widget follows
    // the grid directly.
    QWidget::setTabOrder(last, widget);
}

bool TabLeavingGrid::holds(const QWidget* w) const
{
    // Climbs the parent chain, so any widget whose ancestors include the grid counts; a null `w`
    // gives false.
    for (; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

QModelIndex TabLeavingGrid::keyboardCell() const
{
    QWidget* focus = QApplication::focusWidget();
    // A focus on the grid itself, or outside it, falls through to the current cell; otherwise
    // every cell is scanned until one's widget is or contains the focus.
    if (focus && focus != this && isAncestorOf(focus))
        for (int r = 0; r < rowCount(); ++r)
            for (int c = 0; c < columnCount(); ++c)
                if (QWidget* w = cellWidget(r, c); w && (w == focus || w->isAncestorOf(focus)))
                    return model()->index(r, c);
    return currentIndex();
}

bool TabLeavingGrid::atEdge(bool next)
{
    const QModelIndex from = currentIndex();
    if (!from.isValid())
        return true;
    // Qt's own step wraps round from the last cell to the first; that step leaves the grid instead.
    // Asking the step itself keeps hidden columns and cells that take no focus out of the reckoning.
    const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    if (!to.isValid() || to == from)
        return true;
    // Columns are compared in visual order, because moved header sections make logical and
    // on-screen order differ.
    const int fromColumn = horizontalHeader()->visualIndex(from.column());
    const int toColumn = horizontalHeader()->visualIndex(to.column());
    // Example: from the last visible cell (row 2, visual column 3), MoveNext wraps to (0, 0), so
    // forward is false while next is true, and the grid is at its edge.
    const bool forward = to.row() > from.row() || (to.row() == from.row() && toColumn > fromColumn);
    return forward != next;
}

void TabLeavingGrid::leave(bool next)
{
    // From the grid's own place in the tab chain, past the widgets in its cells wherever those stand.
    if (!hasFocus())
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Guards against a chain that never leads out: the loop stops as soon as the focus lands on a
    // widget it has already passed.
    QSet<QWidget*> seen;
    while (holds(QApplication::focusWidget()) && !seen.contains(QApplication::focusWidget())) {
        seen.insert(QApplication::focusWidget());
        // Calls QWidget's step, not this class's override, so each call moves one place along the
        // plain chain without the grid's cell logic re-entering.
        QWidget::focusNextPrevChild(next);
    }
}

bool TabLeavingGrid::openList(const QModelIndex& cell, QEvent* event)
{
    // AllEditTriggers forces the editor open whatever edit triggers the grid has; a cell that is
    // not editable, or whose edit fails, leaves the event to the caller.
    if (!cell.isValid() || !(cell.flags() & Qt::ItemIsEditable) || !edit(cell, AllEditTriggers, event))
        return false;
    // indexWidget now returns the open editor; only a combo box gets its popup shown, other
    // editors just open.
    if (auto* combo = qobject_cast<QComboBox*>(indexWidget(cell)))
        combo->showPopup();
    return true;
}

void TabLeavingGrid::keyPressEvent(QKeyEvent* event)
{
    // Alt+Down counts with further modifiers besides Alt; F4 only with none.
    const bool listKey = (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) ||
                         (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier);
    // When the current cell opens no list, the key goes on to the base class as usual.
    if (listKey && openList(currentIndex(), event))
        return;
    QTableWidget::keyPressEvent(event);
}

QRect TabLeavingGrid::arrowRect(const QModelIndex& cell) const
{
    const QRect r = visualRect(cell);
    // The arrow is as wide as a scroll bar, but never wider than the cell.
    const int width = qMin(r.width(), style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    // right() is inclusive, hence the +1 so the area ends exactly at the cell's right edge.
    return QRect(r.right() - width + 1, r.top(), width, r.height());
}

void TabLeavingGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && cell.isValid() && isListCell(cell) &&
        arrowRect(cell).contains(event->position().toPoint())) {
        // The clicked cell becomes current before the editor opens, so keyboardCell and the Tab
        // logic start from it.
        setCurrentIndex(cell);
        if (openList(cell, event)) {
            event->accept();
            return;
        }
    }
    QTableWidget::mousePressEvent(event);
}

void TabLeavingGrid::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    QPainter painter(viewport());
    // rowAt(0) is -1 on an empty grid, so the loop does not run; it stops at the first row that
    // begins below the viewport.
    for (int r = rowAt(0); r >= 0 && r < rowCount(); ++r) {
        if (rowViewportPosition(r) > viewport()->height())
            break;
        for (int c = 0; c < columnCount(); ++c) {
            const QModelIndex cell = model()->index(r, c);
            // Cells with a widget or an open editor draw their own control, so only bare editable
            // list cells in visible columns get the painted arrow.
            if (isColumnHidden(c) || indexWidget(cell) || !(cell.flags() & Qt::ItemIsEditable) || !isListCell(cell))
                continue;
            QStyleOption arrow;
            arrow.initFrom(this);
            // A 3-pixel inset on each side keeps the arrow off the cell's grid lines.
            arrow.rect = arrowRect(cell).adjusted(3, 0, -3, 0);
            style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
        }
    }
}

bool TabLeavingGrid::focusNextPrevChild(bool next)
{
    // Without tab key navigation the grid is one stop in the tab chain, handled entirely by the
    // base class.
    if (!tabKeyNavigation())
        return QTableWidget::focusNextPrevChild(next);
    const QModelIndex cell = keyboardCell();
    if (cell.isValid() && cell != currentIndex())
        setCurrentIndex(cell);
    if (atEdge(next)) {
        leave(next);
        return true;
    }
    const bool moved = QTableWidget::focusNextPrevChild(next);
    QWidget* inCell = indexWidget(currentIndex());
    // The base step moves only the current cell, so a cell widget that takes Tab focus must be
    // given the focus here; otherwise the focus may still be in the previous cell's widget and
    // returns to the grid.
    if (inCell && inCell->isEnabled() && (inCell->focusPolicy() & Qt::TabFocus))
        inCell->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else if (!hasFocus())
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return moved;
}

void TabLeavingGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The hint is tested before the base closes the editor, because the base would step the
    // current cell by itself and wrap round.
    const bool leaving = (hint == QAbstractItemDelegate::EditNextItem && atEdge(true)) ||
                         (hint == QAbstractItemDelegate::EditPreviousItem && atEdge(false));
    // NoHint keeps the base class from moving to the next cell when the focus is about to leave.
    QTableWidget::closeEditor(editor, leaving ? QAbstractItemDelegate::NoHint : hint);
    editorClosed();
    if (leaving)
        leave(hint == QAbstractItemDelegate::EditNextItem);
}
