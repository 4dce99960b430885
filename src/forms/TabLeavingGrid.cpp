#include "TabLeavingGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QSet>

TabLeavingGrid::TabLeavingGrid(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {}

void TabLeavingGrid::placeInCell(int row, int column, QWidget* widget)
{
    setCellWidget(row, column, widget);
    // Behind the last widget of the grid that takes the focus (the tab chain does not link through
    // the others).
    QWidget* last = this;
    for (QWidget* w = nextInFocusChain(); w != this && isAncestorOf(w); w = w->nextInFocusChain())
        if (w != widget && w->focusPolicy() != Qt::NoFocus)
            last = w;
    QWidget::setTabOrder(last, widget);
}

bool TabLeavingGrid::holds(const QWidget* w) const
{
    for (; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

QModelIndex TabLeavingGrid::keyboardCell() const
{
    QWidget* focus = QApplication::focusWidget();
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
    const int fromColumn = horizontalHeader()->visualIndex(from.column());
    const int toColumn = horizontalHeader()->visualIndex(to.column());
    const bool forward = to.row() > from.row() || (to.row() == from.row() && toColumn > fromColumn);
    return forward != next;
}

void TabLeavingGrid::leave(bool next)
{
    // From the grid's own place in the tab chain, past the widgets in its cells wherever those stand.
    if (!hasFocus())
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    QSet<QWidget*> seen;
    while (holds(QApplication::focusWidget()) && !seen.contains(QApplication::focusWidget())) {
        seen.insert(QApplication::focusWidget());
        QWidget::focusNextPrevChild(next);
    }
}

void TabLeavingGrid::keyPressEvent(QKeyEvent* event)
{
    const bool openList = (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) ||
                          (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier);
    const QModelIndex cell = currentIndex();
    if (openList && cell.isValid() && (cell.flags() & Qt::ItemIsEditable) && edit(cell, EditKeyPressed, event)) {
        if (auto* combo = qobject_cast<QComboBox*>(indexWidget(cell)))
            combo->showPopup();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool TabLeavingGrid::focusNextPrevChild(bool next)
{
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
    if (inCell && inCell->isEnabled() && (inCell->focusPolicy() & Qt::TabFocus))
        inCell->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    else if (!hasFocus())
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return moved;
}

void TabLeavingGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool leaving = (hint == QAbstractItemDelegate::EditNextItem && atEdge(true)) ||
                         (hint == QAbstractItemDelegate::EditPreviousItem && atEdge(false));
    QTableWidget::closeEditor(editor, leaving ? QAbstractItemDelegate::NoHint : hint);
    editorClosed();
    if (leaving)
        leave(hint == QAbstractItemDelegate::EditNextItem);
}
