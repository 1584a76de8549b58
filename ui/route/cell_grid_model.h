#pragma once

// A grid of cell texts under a fixed row of column headings, as the route
// window edits its JD table and its 断链 table: every change (typing a cell,
// pasting a block, clearing cells, inserting and deleting rows) is one step
// on the window's undo stack, so Ctrl+Z takes back exactly what the user did.
// Each step done or undone is one `edited` signal, whatever its size, and
// its cells' texts one dataChanged at most: a window recomputes once per
// edit, not once per cell.
// Each row may carry where it was read (row_origin.h): it moves with its
// row, and goes, undoably, when the row is cleared or pasted over.
// Cells may be marked as the place of an error or a warning; the mark is a
// background colour chosen against the palette's base, so it reads in light
// and dark themes alike.

#include <cstddef>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QItemSelection>
#include <QList>
#include <QPalette>
#include <QPoint>
#include <QStringList>

#include "row_origin.h"

class QUndoStack;

namespace tav::route_window {

// In rising weight: a cell marked twice keeps the heavier mark. A note (a
// design figure that differs by its printing's rounding) is marked more
// quietly than a warning.
enum class CellMark { None, Note, Warning, Error };

// A cell shows at most this many characters, then “…”; it keeps and edits
// its whole text.
inline constexpr qsizetype kMostShownCharacters = 1000;

class CellGridModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    CellGridModel(QStringList headings, QUndoStack& undoStack, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit from the view: one undo step.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    [[nodiscard]] QString cell(int row, int column) const;
    [[nodiscard]] const QList<QStringList>& rows() const { return rows_; }

    // A block of texts written from (row, column) on: one undo step. The grid
    // grows by rows where the block reaches below the last row; columns
    // beyond the last are dropped. Returns the number of columns dropped.
    // A paste gives each written row its origin (null: none); typing keeps
    // the row's own.
    int writeBlock(int row, int column, const QList<QStringList>& block, const QString& stepName,
                   const QList<RowOriginPtr>* origins = nullptr);
    // Empties the cells of the given indexes, or of a selection: one undo
    // step. A row left with no text loses its origin.
    void clearCells(const QModelIndexList& cells);
    void clearCells(const QItemSelection& selection);
    // Empty rows at `row` (0 ..= rowCount): one undo step.
    void insertEmptyRows(int row, int count);
    // Deletes rows [row, row + count): one undo step.
    void deleteRows(int row, int count);
    // Deletes the rows of these numbers, wherever they stand: one undo step.
    void deleteRowSet(QList<int> rows);

    // Replaces everything without an undo step (a file opened), with the
    // rows' origins (none where the list is short).
    void resetRows(QList<QStringList> rows, QList<RowOriginPtr> origins = {});
    [[nodiscard]] RowOriginPtr origin(int row) const;
    // One a row, shared as it stands.
    [[nodiscard]] const QList<RowOriginPtr>& origins() const { return origins_; }

    void setMarks(QList<QList<CellMark>> marks);
    [[nodiscard]] CellMark mark(int row, int column) const;
    // Marks are painted on this palette's base colour.
    void setPalette(const QPalette& palette);

    // The undo steps' own access: no undo step of their own.
    void replaceCells(int row, int column, const QList<QStringList>& block);
    void insertRowsDirectly(int row, const QList<QStringList>& rows, const QList<RowOriginPtr>& origins = {});
    void setOriginsDirectly(int row, const QList<RowOriginPtr>& origins);
    void removeRowsDirectly(int row, int count);

signals:
    // An undo step of this grid done, undone or redone.
    void edited();

private:
    // Empties these cells (x the column, y the row), each holding a text.
    void clearFilledCells(const QList<QPoint>& cells);

    [[nodiscard]] QStringList emptyRow() const;

    QStringList headings_;
    QList<QStringList> rows_;
    QList<RowOriginPtr> origins_;  // one a row
    QList<QList<CellMark>> marks_;
    QUndoStack& undoStack_;
    QPalette palette_;
};

// The grid's texts as the worker reads them: a row of `Row` (an array of
// strings) a grid row, cells beyond the array's size left out.
template <typename Row>
std::vector<Row> rowsOf(const QList<QStringList>& gridRows)
{
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(gridRows.size()));
    for (const QStringList& cells : gridRows) {
        Row row;
        for (std::size_t c = 0; c < row.size() && c < static_cast<std::size_t>(cells.size()); ++c)
            row[c] = cells[static_cast<qsizetype>(c)].toStdString();
        rows.push_back(std::move(row));
    }
    return rows;
}

template <typename Row>
std::vector<Row> rowsOf(const CellGridModel& model)
{
    return rowsOf<Row>(model.rows());
}

// The background of a marked cell on a given base colour: a red or amber
// tint mixed into the base, dark on a dark base and light on a light one.
[[nodiscard]] QColor markColour(CellMark mark, const QColor& base);

}  // namespace tav::route_window
