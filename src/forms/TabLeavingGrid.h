#pragma once

#include <QTableWidget>

// A grid that Tab walks cell by cell and leaves after its last cell (Shift+Tab before its first),
// instead of wrapping round and keeping the keyboard inside. A widget standing in a cell (a spin box,
// a drop-down) takes the focus when Tab reaches its cell, and Tab goes on from there. Every grid that
// is filled in derives from it, so that no grid traps the focus; tables that are only read take the
// focus as a whole instead and move with the arrow keys (tabKeyNavigation off).
class TabLeavingGrid : public QTableWidget {
    Q_OBJECT
public:
    TabLeavingGrid(int rows, int columns, QWidget* parent = nullptr);

    // Puts `widget` into a cell (see setCellWidget) and into the tab chain right behind the grid's
    // other cell widgets, so that Tab and Shift+Tab come to it through the grid and from nowhere else.
    void placeInCell(int row, int column, QWidget* widget);
    // Whether `w` is the grid or part of it: its cells' widgets and editors, and the lists those open
    // (a drop-down's list is a window of its own), so that opening one is no leaving of the grid.
    bool holds(const QWidget* w) const;

protected:
    // Whether the cell's value is chosen from a list (its editor is a drop-down).
    virtual bool isListCell(const QModelIndex&) const { return false; }
    bool focusNextPrevChild(bool next) override;
    // Alt+Down and F4 on a cell that is chosen from a list open the cell's drop-down with its list.
    void keyPressEvent(QKeyEvent* event) override;
    // A click on the arrow a list cell shows opens its drop-down with its list, as on a drop-down.
    void mousePressEvent(QMouseEvent* event) override;
    // List cells show the arrow of a drop-down, so that a mouse user sees where the list opens.
    void paintEvent(QPaintEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // Runs after a cell editor has closed and before Tab may carry the focus out of the grid, so that
    // what the editor committed is handled while the grid still has the focus.
    virtual void editorClosed() {}

private:
    // Opens the editor of a list cell with its list shown; false when the cell takes no edit.
    bool openList(const QModelIndex& cell, QEvent* event);
    // Where a list cell shows its arrow, in the viewport.
    QRect arrowRect(const QModelIndex& cell) const;
    // The cell the keyboard is on: the one whose widget holds the focus, else the current cell.
    QModelIndex keyboardCell() const;
    // True when a step from the current cell would wrap round to the other end of the grid.
    bool atEdge(bool next);
    // Gives the focus to the control before or after the grid in the tab chain.
    void leave(bool next);
};
