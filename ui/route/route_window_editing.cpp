// The route window's grids as the user edits them: their views, and the
// copy, paste, clear, insert and delete of the tool bar and the keys, on the
// grid with the focus (the JD grid when neither has it).

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <QUndoStack>

#include "cell_grid_model.h"
#include "curve_table_tab.h"
#include "grid_cell_delegate.h"
#include "grid_clipboard.h"
#include "jd_grid_table.h"
#include "route_window.h"

namespace tav::route_window {

QTableView* RouteWindow::makeGridView(CellGridModel* model, const char* name)
{
    auto* view = new QTableView(this);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setItemDelegate(new GridCellDelegate(view));
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->horizontalHeader()->setDefaultSectionSize(110);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    return view;
}

QTableView& RouteWindow::focusedGrid() const
{
    if (equationView_->hasFocus()) return *equationView_;
    return *jdView_;
}

CellGridModel& RouteWindow::modelOf(const QTableView& view) const
{
    return &view == equationView_ ? *equationModel_ : *jdModel_;
}

void RouteWindow::copyCells()
{
    QTableView* view = curveTable_->hasFocus() ? curveTable_ : &focusedGrid();
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return;
    int top = selected.front().row(), bottom = top, left = selected.front().column(), right = left;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    QList<QStringList> rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            cells.append(view->selectionModel()->isSelected(view->model()->index(r, c))
                             ? view->model()->index(r, c).data().toString()
                             : QString());
        rows.append(cells);
    }
    auto* mime = new QMimeData;
    mime->setText(tabTextFromCells(rows));
    mime->setHtml(htmlTableFromCells({}, rows));
    QApplication::clipboard()->setMimeData(mime);
}

void RouteWindow::pasteCells()
{
    QTableView& view = focusedGrid();
    const QList<QStringList> block = cellsFromTabText(QApplication::clipboard()->text());
    if (block.isEmpty()) return;
    QModelIndex at = view.currentIndex();
    const QModelIndexList selected = view.selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected)
        if (!at.isValid() || index.row() < at.row() || (index.row() == at.row() && index.column() < at.column()))
            at = index;
    const int row = at.isValid() ? at.row() : 0;
    const int column = at.isValid() ? at.column() : 0;
    // A design table copied with its header row goes into the grid's
    // columns by their names, whatever cell the paste starts in.
    if (&view == jdView_) {
        std::vector<std::vector<std::string>> cells;
        for (const QStringList& line : block) {
            std::vector<std::string> texts;
            for (const QString& cell : line) texts.push_back(cell.toStdString());
            cells.push_back(std::move(texts));
        }
        if (const std::optional<std::vector<JdGridRow>> headed = jdRowsFromHeadedBlock(cells)) {
            QList<QStringList> rows;
            for (const JdGridRow& gridRow : *headed) {
                QStringList line;
                for (const std::string& text : gridRow) line.append(QString::fromStdString(text));
                rows.append(line);
            }
            jdModel_->writeBlock(row, 0, rows, QStringLiteral("粘贴"));
            statusLine_->setText(QStringLiteral("按表头粘贴了 %1 行").arg(rows.size()));
            return;
        }
    }
    const int dropped = modelOf(view).writeBlock(row, column, block, QStringLiteral("粘贴"));
    if (dropped > 0)
        statusLine_->setText(QStringLiteral("粘贴的右侧 %1 列超出表格，未粘贴").arg(dropped));
}

void RouteWindow::clearSelectedCells()
{
    QTableView& view = focusedGrid();
    modelOf(view).clearCells(view.selectionModel()->selectedIndexes());
}

void RouteWindow::insertRowAbove()
{
    QTableView& view = focusedGrid();
    const QModelIndex at = view.currentIndex();
    modelOf(view).insertEmptyRows(at.isValid() ? at.row() : view.model()->rowCount(), 1);
}

void RouteWindow::deleteSelectedRows()
{
    QTableView& view = focusedGrid();
    QList<int> rows;
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
        if (!rows.contains(index.row())) rows.append(index.row());
    if (rows.isEmpty() && view.currentIndex().isValid()) rows.append(view.currentIndex().row());
    if (rows.isEmpty()) return;
    std::sort(rows.begin(), rows.end());
    // Runs of adjacent rows from the bottom up, one undo step for all.
    undo_->beginMacro(QStringLiteral("删除行"));
    for (qsizetype i = rows.size(); i > 0;) {
        qsizetype first = i - 1;
        while (first > 0 && rows[first - 1] == rows[first] - 1) --first;
        modelOf(view).deleteRows(rows[first], static_cast<int>(i - first));
        i = first;
    }
    undo_->endMacro();
}

}  // namespace tav::route_window
