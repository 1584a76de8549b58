#include "cell_grid_model.h"

// The grid's rows changed in place: what an undo step does and undoes, each
// change told to the views once, however many rows it touches.

#include <algorithm>
#include <utility>

namespace tav::route_window {

void CellGridModel::replaceCells(int row, int column, const QList<QStringList>& block)
{
    int lastColumn = column;
    for (int r = 0; r < block.size(); ++r)
        for (int c = 0; c < block[r].size(); ++c) {
            rows_[row + r][column + c] = block[r][c];
            lastColumn = std::max(lastColumn, column + c);
        }
    if (!block.isEmpty())
        emit dataChanged(index(row, column), index(row + static_cast<int>(block.size()) - 1, lastColumn),
                         {Qt::DisplayRole, Qt::EditRole});
}

RowOriginPtr CellGridModel::origin(int row) const
{
    return row >= 0 && row < origins_.size() ? origins_[row] : nullptr;
}

void CellGridModel::setOriginsDirectly(int row, const QList<RowOriginPtr>& origins)
{
    for (qsizetype i = 0; i < origins.size() && row + i < origins_.size(); ++i) origins_[row + i] = origins[i];
}

void CellGridModel::insertRowsDirectly(int row, const QList<QStringList>& rows, const QList<RowOriginPtr>& origins)
{
    if (rows.isEmpty()) return;
    beginInsertRows({}, row, row + static_cast<int>(rows.size()) - 1);
    // The rows' origins, none past the list given.
    QList<RowOriginPtr> inserted = origins.mid(0, rows.size());
    inserted.resize(rows.size());
    origins_.insert(row, inserted.size(), nullptr);
    for (qsizetype i = 0; i < inserted.size(); ++i) origins_[row + i] = std::move(inserted[i]);
    // In one pass, however many rows: the rows after `row` move once.
    if (row == rows_.size()) {
        rows_.append(rows);
    } else {
        QList<QStringList> joined;
        joined.reserve(rows_.size() + rows.size());
        joined.append(rows_.mid(0, row));
        joined.append(rows);
        joined.append(rows_.mid(row));
        rows_ = std::move(joined);
    }
    if (row < marks_.size()) marks_.insert(row, rows.size(), {});
    endInsertRows();
}

void CellGridModel::removeRowsDirectly(int row, int count)
{
    if (count <= 0) return;
    beginRemoveRows({}, row, row + count - 1);
    rows_.remove(row, count);
    origins_.remove(row, count);
    if (row < marks_.size()) marks_.remove(row, std::min<qsizetype>(count, marks_.size() - row));
    endRemoveRows();
}

}  // namespace tav::route_window
