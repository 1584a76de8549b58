#pragma once

// A read-only table of texts for the route window's results (the 直曲表, the
// stake table, 正算 and 反算): the rows are held as they are, so a stake
// table of hundreds of thousands of rows shows without an item per cell.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace tav::route_window {

class TextTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTable(QStringList headings, QList<QStringList> rows);
    [[nodiscard]] const QStringList& headings() const { return headings_; }
    [[nodiscard]] const QList<QStringList>& rows() const { return rows_; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList headings_;
    QList<QStringList> rows_;
};

}  // namespace tav::route_window
