// The route window's grids as the user edits them: their views, and the
// copy, paste, clear, insert and delete of the tool bar and the keys, on the
// grid with the focus (the road's grid, JD or 线元, when neither has it).

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QTableView>
#include <QUndoStack>

#include "cell_grid_model.h"
#include "element_grid.h"
#include "curve_table_tab.h"
#include "grid_cell_delegate.h"
#include "grid_clipboard.h"
#include "jd_grid_table.h"
#include "profile_tab.h"
#include "route_computation.h"
#include "route_window.h"
#include "superelevation_tab.h"

namespace tav::route_window {

QTableView* RouteWindow::makeGridView(CellGridModel* model, const char* name)
{
    return makeCellGridView(model, name, 110, this);
}

QTableView& RouteWindow::focusedGrid() const
{
    if (equationView_->hasFocus()) return *equationView_;
    if (profileTab_->view().hasFocus()) return profileTab_->view();
    if (superelevationTab_->focusedView() != nullptr) return *superelevationTab_->focusedView();
    return roadView();
}

CellGridModel& RouteWindow::modelOf(const QTableView& view) const
{
    if (&view == equationView_) return *equationModel_;
    if (&view == &profileTab_->view()) return profileTab_->grid();
    if (superelevationTab_->modelOf(view) != nullptr) return *superelevationTab_->modelOf(view);
    return &view == elementView_ ? *elementModel_ : *jdModel_;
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
    // A grid's cells whole, not as shown (a long cell is shown cut).
    const int role = view == curveTable_ ? Qt::DisplayRole : Qt::EditRole;
    QList<QStringList> rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            cells.append(view->selectionModel()->isSelected(view->model()->index(r, c))
                             ? view->model()->index(r, c).data(role).toString()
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
    // The pasted texts are the grid's now; the block's own lists of them go
    // off the window's thread.
    const auto block = std::make_shared<QList<QStringList>>(cellsFromTabText(QApplication::clipboard()->text()));
    struct Release {
        explicit Release(std::shared_ptr<QList<QStringList>> lists) : held(std::move(lists)) {}
        Release(const Release&) = delete;
        Release& operator=(const Release&) = delete;
        Release(Release&&) = delete;
        Release& operator=(Release&&) = delete;
        ~Release() { releaseOffThread(std::move(held)); }
        std::shared_ptr<QList<QStringList>> held;
    };
    const Release release{block};
    if (block->isEmpty()) return;
    // The first cell of the selection (by its ranges: a whole grid selected
    // is one), or the current cell.
    int row = view.currentIndex().isValid() ? view.currentIndex().row() : 0;
    int column = view.currentIndex().isValid() ? view.currentIndex().column() : 0;
    for (const QItemSelectionRange& range : view.selectionModel()->selection())
        if (range.top() < row || (range.top() == row && range.left() < column)) {
            row = range.top();
            column = range.left();
        }
    // A design table copied with its heading goes into the grid's columns
    // by their names, whatever cell the paste starts in, its rows bringing
    // their design figures; a heading that cannot be placed is said, never
    // pasted as data.
    const auto texts = [](const QStringList& line) {
        std::vector<std::string> cells;
        for (const QString& cell : line) cells.push_back(cell.toStdString());
        return cells;
    };
    // A heading stands among the first rows: only a block they head is read
    // whole as a design table, so a large block of plain rows is not read
    // twice.
    std::vector<std::vector<std::string>> top;
    for (qsizetype r = 0; r < block->size() && r < qsizetype{kPastedHeadingRows}; ++r) top.push_back(texts((*block)[r]));
    // A 线元表 copied with its header row goes into the 线元 grid's columns
    // the same way.
    if (&view == elementView_ && !top.empty() && route::isElementHeading(top.front())) {
        std::vector<std::vector<std::string>> cells;
        for (const QStringList& line : *block) cells.push_back(texts(line));
        if (const std::optional<std::vector<ElementGridRow>> headed = elementRowsFromHeadedBlock(cells)) {
            QList<QStringList> rows;
            for (const ElementGridRow& gridRow : *headed) {
                QStringList line;
                for (const std::string& text : gridRow) line.append(QString::fromStdString(text));
                rows.append(line);
            }
            elementModel_->writeBlock(row, 0, rows, QStringLiteral("粘贴"));
            statusLine_->setText(QStringLiteral("按表头粘贴了 %1 行").arg(rows.size()));
            return;
        }
    }
    if (&view == jdView_ && startsWithHeading(top)) {
        std::vector<std::vector<std::string>> cells;
        for (const QStringList& line : *block) cells.push_back(texts(line));
        const PastedBlock pasted = readPastedBlock(cells);
        if (!pasted.unplacedHeading.empty()) {
            reportFailure(QStringLiteral("粘贴的%1。未粘贴。").arg(QString::fromStdString(pasted.unplacedHeading)));
            return;
        }
        if (pasted.headed) {
            QList<QStringList> rows;
            for (const JdGridRow& gridRow : pasted.headed->rows) {
                QStringList line;
                for (const std::string& text : gridRow) line.append(QString::fromStdString(text));
                rows.append(line);
            }
            const QList<RowOriginPtr> origins(pasted.headed->origins.begin(), pasted.headed->origins.end());
            jdModel_->writeBlock(row, 0, rows, QStringLiteral("粘贴"), &origins);
            statusLine_->setText(
                QStringLiteral("按第 %1 行的表头粘贴了 %2 行").arg(pasted.headed->headerRow).arg(rows.size()));
            return;
        }
    }
    // A design sheet's 竖曲线表 copied with its head (one row or two) goes
    // into the 纵断面 grid's columns by their names.
    if (&view == &profileTab_->view() && profileTab_->pasteHeaded(row, *block)) {
        statusLine_->setText(QStringLiteral("按表头粘贴了纵断面"));
        return;
    }
    // A design sheet's 超高加宽表 or 路基设计表 slopes likewise.
    if (superelevationTab_->pasteHeaded(view, row, *block)) {
        statusLine_->setText(QStringLiteral("按表头粘贴了超高加宽"));
        return;
    }
    // Rows pasted over from their 交点号 on are other rows: the design
    // figures of the rows they replace go.
    if (&view == jdView_ && column == 0) {
        const QList<RowOriginPtr> none(block->size());
        const int dropped = jdModel_->writeBlock(row, column, *block, QStringLiteral("粘贴"), &none);
        if (dropped > 0) statusLine_->setText(QStringLiteral("粘贴的右侧 %1 列超出表格，未粘贴").arg(dropped));
        return;
    }
    const int dropped = modelOf(view).writeBlock(row, column, *block, QStringLiteral("粘贴"));
    if (dropped > 0)
        statusLine_->setText(QStringLiteral("粘贴的右侧 %1 列超出表格，未粘贴").arg(dropped));
}

void RouteWindow::clearSelectedCells()
{
    QTableView& view = focusedGrid();
    modelOf(view).clearCells(view.selectionModel()->selection());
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
    // The rows the selection touches, by its ranges: a whole grid selected
    // is a few ranges, not a list of every cell searched for each row.
    QList<int> rows;
    for (const QItemSelectionRange& range : view.selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r) rows.append(r);
    if (rows.isEmpty() && view.currentIndex().isValid()) rows.append(view.currentIndex().row());
    if (rows.isEmpty()) return;
    modelOf(view).deleteRowSet(rows);
}

}  // namespace tav::route_window
