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
    // How one column's cells are shown where the window shows them in
    // other words than the table holds (a signed 填挖 read as 填 0.123 or
    // 挖 0.456): copies, files and paper keep the held text. A column of -1
    // shows every cell as held; setTable keeps the choice.
    using ShownAs = QString (*)(const QString& held);
    void setShownAs(int column, ShownAs shown);
    [[nodiscard]] const QStringList& headings() const { return headings_; }
    [[nodiscard]] const QList<QStringList>& rows() const { return rows_; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The first column's names and a 备注 or 说明 column's notes.
    [[nodiscard]] bool textColumn(int column) const;

    QStringList headings_;
    QList<QStringList> rows_;
    int shownColumn_ = -1;
    ShownAs shown_ = nullptr;
};

}  // namespace tav::route_window
