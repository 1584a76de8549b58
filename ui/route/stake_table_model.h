#pragma once

// The 逐桩坐标 table as the window shows it: a view over the stakes' compact
// rows (their numbers, as the point files write them), each row's cells
// made only when the view asks for them, from the very line the table's
// text writes, so that the screen, the clipboard and the paper read as
// before while a row costs its numbers rather than a kilobyte and a half
// of texts. The last row asked for is kept, as a view asks for a row's
// cells one after another.

#include <cstddef>
#include <memory>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "point_rows.h"
#include "route_computation.h"

namespace tav::route_window {

// The rows of one table, shared between the panel and its view.
struct StakeRows {
    std::vector<NamedPointRow> rows;
    std::vector<int> elements;  // each row's element of the road, for 线元 and 交点
    bool heights = false;       // 设计高程 and the side stakes' heights
    std::size_t sidePairs = 1;
    std::shared_ptr<const ComputedRoute> route;  // the road the rows were set out on
};

class StakeTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `table` (null: none).
    void setRows(std::shared_ptr<const StakeRows> table);
    [[nodiscard]] const std::shared_ptr<const StakeRows>& table() const { return table_; }
    [[nodiscard]] const QStringList& headings() const { return headings_; }
    // One row's cells, and every row's (for the clipboard and the paper).
    [[nodiscard]] QStringList rowCells(int row) const;
    [[nodiscard]] QList<QStringList> allRows() const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const StakeRows> table_;
    QStringList headings_;
    mutable int cachedRow_ = -1;
    mutable QStringList cached_;
};

}  // namespace tav::route_window
