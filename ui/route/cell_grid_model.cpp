/*
 * Holds a table of texts and turns user edits into undoable steps. An editing method first copies
 * the texts it needs, then pushes a GridStep; the push runs the step's redo at once, which goes
 * through replaceCells(), insertRowsDirectly() or removeRowsDirectly() to change rows_ and tell
 * the views. Error and warning marks lie beside the texts in marks_, outside the undo history.
 * Steps capture row numbers and the model's pointer, so the model must outlive their use, and undo
 * must restore exactly what redo found.
 */
#include "cell_grid_model.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include <QUndoCommand>
#include <QUndoStack>

namespace tav::route_window {

namespace {

// One user step, done and undone by two functions over the model.
class GridStep final : public QUndoCommand {
public:
    GridStep(const QString& name, std::function<void()> redo, std::function<void()> undo)
        : QUndoCommand(name), redo_(std::move(redo)), undo_(std::move(undo))
    {
    }
    void redo() override { redo_(); }
    void undo() override { undo_(); }

private:
    std::function<void()> redo_;
    std::function<void()> undo_;
};

QColor mixed(const QColor& base, const QColor& tint, double share)
{
    const auto mix = [share](int a, int b) {
        return static_cast<int>(std::lround(a * (1 - share) + b * share));
    };
    return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()), mix(base.blue(), tint.blue()));
}

}  // namespace

QColor markColour(CellMark mark, const QColor& base)
{
    const bool dark = base.lightnessF() < 0.5;
    switch (mark) {
    case CellMark::None:
        return base;
    case CellMark::Error:
        return mixed(base, dark ? QColor(230, 60, 60) : QColor(255, 90, 90), dark ? 0.45 : 0.40);
    case CellMark::Warning:
        return mixed(base, dark ? QColor(220, 170, 40) : QColor(255, 200, 40), dark ? 0.40 : 0.45);
    }
    return base;
}

CellGridModel::CellGridModel(QStringList headings, QUndoStack& undoStack, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)), undoStack_(undoStack)
{
}

int CellGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CellGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

// Outside the grid the text is empty. The column is checked against the headings, not against the
// row itself, so each row in rows_ must have as many cells as there are headings.
QString CellGridModel::cell(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= headings_.size()) return {};
    return rows_[row][column];
}

// marks_ may have fewer or shorter lines than rows_; what it does not reach counts as unmarked.
CellMark CellGridModel::mark(int row, int column) const
{
    if (row < 0 || row >= marks_.size() || column < 0 || column >= marks_[row].size()) return CellMark::None;
    return marks_[row][column];
}

QVariant CellGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(index.row(), index.column());
    case Qt::BackgroundRole: {
        const CellMark m = mark(index.row(), index.column());
        if (m == CellMark::None) return {};
        return markColour(m, palette_.color(QPalette::Base));
    }
    // An unmarked cell leaves the colour to the view; a marked one takes its text colour from the
    // same palette as the tinted base, so the two stay matched.
    case Qt::ForegroundRole:
        if (mark(index.row(), index.column()) == CellMark::None) return {};
        return palette_.color(QPalette::Text);
    default:
        return {};
    }
}

QVariant CellGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section < headings_.size() ? headings_[section] : QVariant();
    return section + 1;
}

Qt::ItemFlags CellGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool CellGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid()) return false;
    const QString text = value.toString();
    // Closing an editor without a change must not leave a step on the undo stack.
    if (text == cell(index.row(), index.column())) return false;
    writeBlock(index.row(), index.column(), {QStringList{text}}, QStringLiteral("输入"));
    return true;
}

QStringList CellGridModel::emptyRow() const
{
    QStringList row;
    row.reserve(headings_.size());
    for (qsizetype i = 0; i < headings_.size(); ++i) row.append(QString());
    return row;
}

// In a grid of 5 rows and 5 columns, a block 3 high and 4 wide written at row 4, column 3 keeps a
// width of 2, so 2 columns are dropped and 4 + 3 - 5 = 2 rows are added. A start below the last
// row also adds the rows in between.
int CellGridModel::writeBlock(int row, int column, const QList<QStringList>& block, const QString& stepName)
{
    if (block.isEmpty() || row < 0 || column < 0 || column >= headings_.size()) return 0;
    const int columns = static_cast<int>(headings_.size());
    int widest = 0;
    for (const QStringList& line : block) widest = std::max(widest, static_cast<int>(line.size()));
    const int width = std::min(widest, columns - column);
    const int dropped = widest - width;

    // The block cut to the grid's columns, each line as wide as the widest:
    // a short line of a pasted block leaves the cells to its right alone.
    QList<QStringList> newBlock;
    QList<QStringList> oldBlock;
    const int height = static_cast<int>(block.size());
    const int existing = static_cast<int>(rows_.size());
    const int added = std::max(0, row + height - existing);
    for (int r = 0; r < height; ++r) {
        QStringList fresh;
        QStringList old;
        for (int c = 0; c < width; ++c) {
            // Read before the step runs; rows still to be added have empty old texts.
            const QString before = row + r < existing ? rows_[row + r][column + c] : QString();
            old.append(before);
            fresh.append(c < block[r].size() ? block[r][c] : before);
        }
        newBlock.append(fresh);
        oldBlock.append(old);
    }
    const int firstAdded = existing;
    // Order matters because replaceCells() does not check bounds: redo adds the missing rows
    // before writing, and undo writes the old texts, which also cover the added rows, before
    // removing those rows.
    undoStack_.push(new GridStep(
        stepName,
        [this, row, column, newBlock, added, firstAdded] {
            if (added > 0) {
                QList<QStringList> empties;
                for (int i = 0; i < added; ++i) empties.append(emptyRow());
                insertRowsDirectly(firstAdded, empties);
            }
            replaceCells(row, column, newBlock);
        },
        [this, row, column, oldBlock, added, firstAdded] {
            replaceCells(row, column, oldBlock);
            if (added > 0) removeRowsDirectly(firstAdded, added);
        }));
    return dropped;
}

// The indexes may be scattered, so each non-empty cell is kept with its own place and text. Cells
// already empty are skipped, and if nothing remains no step is pushed.
void CellGridModel::clearCells(const QModelIndexList& cells)
{
    struct Cleared {
        int row;
        int column;
        QString text;
    };
    QList<Cleared> cleared;
    for (const QModelIndex& index : cells) {
        const QString text = cell(index.row(), index.column());
        if (!text.isEmpty()) cleared.append({index.row(), index.column(), text});
    }
    if (cleared.isEmpty()) return;
    undoStack_.push(new GridStep(
        QStringLiteral("清除"),
        [this, cleared] {
            for (const Cleared& c : cleared) replaceCells(c.row, c.column, {QStringList{QString()}});
        },
        [this, cleared] {
            for (const Cleared& c : cleared) replaceCells(c.row, c.column, {QStringList{c.text}});
        }));
}

void CellGridModel::insertEmptyRows(int row, int count)
{
    if (count <= 0) return;
    // A row past the end becomes an append; both functions capture the clamped number, so undo
    // removes the rows where they really went.
    row = std::clamp(row, 0, static_cast<int>(rows_.size()));
    undoStack_.push(new GridStep(
        QStringLiteral("插入行"),
        [this, row, count] {
            QList<QStringList> empties;
            for (int i = 0; i < count; ++i) empties.append(emptyRow());
            insertRowsDirectly(row, empties);
        },
        [this, row, count] { removeRowsDirectly(row, count); }));
}

void CellGridModel::deleteRows(int row, int count)
{
    if (row < 0 || count <= 0 || row >= rows_.size()) return;
    // With 5 rows, deleting 4 from row 3 takes only 2, and undo puts back just those.
    count = std::min(count, static_cast<int>(rows_.size()) - row);
    const QList<QStringList> removed = rows_.mid(row, count);
    undoStack_.push(new GridStep(
        QStringLiteral("删除行"), [this, row, count] { removeRowsDirectly(row, count); },
        [this, row, removed] { insertRowsDirectly(row, removed); }));
}

// Pads or cuts each line to the number of headings, the width cell() and writeBlock() rely on. The
// marks belonged to the former rows and go with them; the undo stack is not touched.
void CellGridModel::resetRows(QList<QStringList> rows)
{
    beginResetModel();
    for (QStringList& line : rows) {
        while (line.size() < headings_.size()) line.append(QString());
        while (line.size() > headings_.size()) line.removeLast();
    }
    rows_ = std::move(rows);
    marks_.clear();
    endResetModel();
}

void CellGridModel::setMarks(QList<QList<CellMark>> marks)
{
    if (marks == marks_) return;
    marks_ = std::move(marks);
    // Only the colours are announced as changed, and an empty grid has no cell to name in the
    // signal.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, static_cast<int>(headings_.size()) - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

void CellGridModel::setPalette(const QPalette& palette)
{
    palette_ = palette;
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, static_cast<int>(headings_.size()) - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

// The target cells must exist already. One signal covers the rectangle out to the furthest column
// written, so a pasted block is announced once, not cell by cell.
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

void CellGridModel::insertRowsDirectly(int row, const QList<QStringList>& rows)
{
    if (rows.isEmpty()) return;
    beginInsertRows({}, row, row + static_cast<int>(rows.size()) - 1);
    for (int i = 0; i < rows.size(); ++i) rows_.insert(row + i, rows[i]);
    // Empty lines go in so that the marks below move along with their rows; beyond the end of
    // marks_ nothing has to move. Rows brought back by undo are therefore unmarked until
    // setMarks() supplies new marks.
    if (row < marks_.size())
        for (int i = 0; i < rows.size(); ++i) marks_.insert(row + i, {});
    endInsertRows();
}

void CellGridModel::removeRowsDirectly(int row, int count)
{
    if (count <= 0) return;
    beginRemoveRows({}, row, row + count - 1);
    rows_.remove(row, count);
    // marks_ may end before the rows do: removing 4 rows from row 3 with 5 lines of marks takes 2
    // lines.
    if (row < marks_.size()) marks_.remove(row, std::min<qsizetype>(count, marks_.size() - row));
    endRemoveRows();
}

}  // namespace tav::route_window
