/*
 * Serves a table view from a shared set of compact rows, turning a row into cell texts only when
 * they are asked for. setRows takes the table and makes the headings once; data and allRows go
 * through rowCells, which writes a row as one line of text and splits that line into cells.
 * Heading and row lines come from PointTableLines built with the same arguments, which keeps the
 * columns in step. data keeps the last row it made until another row is asked for or setRows drops
 * it.
 */
#include "stake_table_model.h"

#include <string>
#include <utility>

#include "grid_clipboard.h"
#include "panel_parts.h"
#include "point_table_text.h"

namespace tav::route_window {

void StakeTableModel::setRows(std::shared_ptr<const StakeRows> table)
{
    beginResetModel();
    table_ = std::move(table);
    // The kept row is known by its number alone, so without this a kept row 0 would show the old
    // table's texts in row 0 of the new one.
    cachedRow_ = -1;
    cached_.clear();
    headings_.clear();
    if (table_ != nullptr) {
        PointTableLines lines(false, ".", table_->heights, table_->sidePairs);
        std::string heading;
        lines.appendHeading(heading);
        const QList<QStringList> cells = cellsFromTabText(QString::fromStdString(heading));
        if (!cells.isEmpty()) headings_ = cells.front();
        // These two columns are not part of the written line; rowCells adds their cells at the end
        // in the same order.
        headings_ << QStringLiteral("线元") << QStringLiteral("交点");
    }
    endResetModel();
}

QStringList StakeTableModel::rowCells(int row) const
{
    if (table_ == nullptr || row < 0 || static_cast<std::size_t>(row) >= table_->rows.size()) return {};
    const auto at = static_cast<std::size_t>(row);
    // The row's line as the table's text writes it, read back as the
    // table's text was read.
    PointTableLines lines(false, ".", table_->heights, table_->sidePairs);
    std::string line;
    lines.appendRow(line, table_->rows[at]);
    const QList<QStringList> cells = cellsFromTabText(QString::fromStdString(line));
    QStringList out = cells.isEmpty() ? QStringList() : cells.front();
    // A row without an entry in elements, or a table without its road, stays two cells short of
    // the headings; data shows empty texts there.
    if (at < table_->elements.size() && table_->route != nullptr)
        out << elementName(table_->route->route.alignment, table_->elements[at])
            << jdName(*table_->route, table_->elements[at]);
    return out;
}

QList<QStringList> StakeTableModel::allRows() const
{
    QList<QStringList> rows;
    if (table_ == nullptr) return rows;
    rows.reserve(static_cast<qsizetype>(table_->rows.size()));
    for (std::size_t r = 0; r < table_->rows.size(); ++r) rows.append(rowCells(static_cast<int>(r)));
    return rows;
}

int StakeTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() || table_ == nullptr ? 0 : static_cast<int>(table_->rows.size());
}

int StakeTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant StakeTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    switch (role) {
    case Qt::DisplayRole:
        if (cachedRow_ != index.row()) {
            cached_ = rowCells(index.row());
            cachedRow_ = index.row();
        }
        return index.column() < cached_.size() ? cached_[index.column()] : QString();
    case Qt::TextAlignmentRole:
        // Names from the left, figures from the right, as every result table.
        return index.column() == 0 ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                   : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant StakeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section < headings_.size() ? headings_[section] : QVariant();
    // Row headers count from 1, so section 0 reads 1.
    return section + 1;
}

}  // namespace tav::route_window
