/*
 * Serves a held table of texts to Qt's views as a read-only model. New headings and rows come in
 * together through one model reset, and the views then read them cell by cell. One column may be
 * shown through a function, which changes only the display text, not the rows handed out.
 */
#include "text_table_model.h"

#include <utility>

namespace tav::route_window {

void TextTableModel::setTable(QStringList headings, QList<QStringList> rows)
{
    beginResetModel();
    headings_ = std::move(headings);
    rows_ = std::move(rows);
    endResetModel();
}

void TextTableModel::setShownAs(int column, ShownAs shown)
{
    // Without a function the column becomes -1, which matches no cell, so data() does not call a
    // null pointer.
    shownColumn_ = shown ? column : -1;
    shown_ = shown;
    // An empty table has no corner cells to name in the signal.
    if (!rows_.isEmpty() && !headings_.isEmpty())
        emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, static_cast<int>(headings_.size()) - 1));
}

int TextTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells in a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TextTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

bool TextTableModel::textColumn(int column) const
{
    if (column == 0) return true;
    if (column >= headings_.size()) return false;
    const QString& heading = headings_[column];
    return heading == QStringLiteral("备注") || heading == QStringLiteral("说明");
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const QStringList& row = rows_[index.row()];
    switch (role) {
    case Qt::DisplayRole: {
        // A row may be shorter than the headings; the cells it lacks show as blank.
        const QString held = index.column() < row.size() ? row[index.column()] : QString();
        return index.column() == shownColumn_ ? shown_(held) : held;
    }
    case Qt::TextAlignmentRole:
        // Names and notes (备注 ZH 超高起点, 说明) from the left, figures from
        // the right.
        return textColumn(index.column()) ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                          : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section < headings_.size() ? headings_[section] : QVariant();
    return section + 1;
}

}  // namespace tav::route_window
