/*
 * Holds a grid of text cells and turns each user edit into one undoable step. An edit checks its
 * input, copies what it will overwrite or remove, and pushes a GridStep; the push itself runs the
 * redo function, so the first change and every later redo take the same path. Rows, their origins
 * and the marks are parallel lists addressed by row number, and the rows are kept as wide as the
 * headings. resetRows, setMarks and setPalette change the model directly, outside the undo stack.
 */
#include "cell_grid_model.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include <QItemSelection>
#include <QPoint>
#include <QUndoCommand>
#include <QUndoStack>

namespace tav::route_window {

namespace {

// One user step, done and undone by two functions over the model, each
// told to the model's watchers once.
class GridStep final : public QUndoCommand {
public:
    // Runs nothing by itself; QUndoStack::push calls redo() once when the step is added. Both
    // functions must therefore own copies of what they need, since the caller's arguments are gone
    // by the time of an undo.
    GridStep(CellGridModel& model, const QString& name, std::function<void()> redo, std::function<void()> undo)
        : QUndoCommand(name), model_(model), redo_(std::move(redo)), undo_(std::move(undo))
    {
    }
    void redo() override
    {
        redo_();
        // Sent after the change is complete, so a listener reads the finished grid, after an undo
        // as well as after a redo.
        emit model_.edited();
    }
    void undo() override
    {
        undo_();
        emit model_.edited();
    }

private:
    // Held by reference, so the model must outlive any undo or redo of its steps.
    CellGridModel& model_;
    std::function<void()> redo_;
    std::function<void()> undo_;
};

// Blends each channel linearly: share 0 gives the base, 1 the tint. White with the light error
// tint (255, 90, 90) at 0.40 has green 255 * 0.6 + 90 * 0.4 = 189, so the cell becomes (255, 189,
// 189).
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
    // Light and dark themes are told apart by the base colour itself, so the tint suits whichever
    // palette the model was given.
    const bool dark = base.lightnessF() < 0.5;
    switch (mark) {
    case CellMark::None:
        return base;
    case CellMark::Error:
        return mixed(base, dark ? QColor(230, 60, 60) : QColor(255, 90, 90), dark ? 0.45 : 0.40);
    case CellMark::Warning:
        return mixed(base, dark ? QColor(220, 170, 40) : QColor(255, 200, 40), dark ? 0.40 : 0.45);
    case CellMark::Note:
        return mixed(base, dark ? QColor(90, 150, 220) : QColor(120, 170, 230), dark ? 0.25 : 0.20);
    }
    // Reached by a mark that has no case above; the cell then keeps its ordinary background.
    return base;
}

CellGridModel::CellGridModel(QStringList headings, QUndoStack& undoStack, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)), undoStack_(undoStack)
{
}

int CellGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children: a valid parent is a cell, and must report no rows or Qt would treat
    // the grid as a tree.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CellGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QString CellGridModel::cell(int row, int column) const
{
    // The column is checked against the headings, not the row's own length, so this relies on no
    // row being narrower than the headings.
    if (row < 0 || row >= rows_.size() || column < 0 || column >= headings_.size()) return {};
    return rows_[row][column];
}

CellMark CellGridModel::mark(int row, int column) const
{
    // Marks may cover fewer rows or columns than the grid, as after resetRows clears them;
    // whatever lies outside counts as unmarked.
    if (row < 0 || row >= marks_.size() || column < 0 || column >= marks_[row].size()) return CellMark::None;
    return marks_[row][column];
}

QVariant CellGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole: {
        // A cell of megabytes (a hostile file's) is shown by its beginning:
        // laid out whole at every paint, it stopped the window.
        const QString text = cell(index.row(), index.column());
        if (text.size() <= kMostShownCharacters) return text;
        return QString(text.left(kMostShownCharacters) + QChar(0x2026));
    }
    case Qt::EditRole:
        // The editor gets the whole text: given the shortened one, it would write the cut and the
        // ellipsis back into the cell.
        return cell(index.row(), index.column());
    case Qt::BackgroundRole: {
        const CellMark m = mark(index.row(), index.column());
        if (m == CellMark::None) return {};
        return markColour(m, palette_.color(QPalette::Base));
    }
    case Qt::ForegroundRole:
        // Unmarked cells leave the colour to the view; marked ones name the text colour from the
        // same palette their tint was mixed from, so the two stay readable together.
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
    // Closing an editor without a change must not leave an empty step on the undo stack.
    if (text == cell(index.row(), index.column())) return false;
    // A single cell goes the way of a pasted 1 by 1 block, so typing and pasting share their undo
    // logic. No origins are passed, so none are collected for the row.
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

// Returns how many of the block's columns fell off the right edge. A rejected call also returns 0,
// so 0 alone does not prove that anything was written. The row may lie past the end, in which case
// the gap is filled with empty rows.
int CellGridModel::writeBlock(int row, int column, const QList<QStringList>& block, const QString& stepName,
                              const QList<RowOriginPtr>* origins)
{
    if (block.isEmpty() || row < 0 || column < 0 || column >= headings_.size()) return 0;
    const int columns = static_cast<int>(headings_.size());
    int widest = 0;
    for (const QStringList& line : block) widest = std::max(widest, static_cast<int>(line.size()));
    // In a grid of 5 columns, a block 4 wide written at column 3 has room for 2, so width is 2 and
    // 2 columns are reported as dropped.
    const int width = std::min(widest, columns - column);
    const int dropped = widest - width;

    // The block cut to the grid's columns, each line as wide as the widest:
    // a short line of a pasted block leaves the cells to its right alone.
    // Over the rows there are, the cells before and after; the rows past the
    // last are added whole (a line that fills the grid's width shared as it
    // came), so a large block pasted below costs one pass.
    const int height = static_cast<int>(block.size());
    const int existing = static_cast<int>(rows_.size());
    // The number of block lines that land on rows already there. It is 0 when the block starts at
    // or past the end, where the difference is zero or negative.
    const int over = std::clamp(existing - row, 0, height);
    QList<QStringList> newBlock;
    QList<QStringList> oldBlock;
    for (int r = 0; r < over; ++r) {
        QStringList fresh;
        QStringList old;
        for (int c = 0; c < width; ++c) {
            const QString& before = rows_[row + r][column + c];
            old.append(before);
            fresh.append(c < block[r].size() ? block[r][c] : before);
        }
        newBlock.append(fresh);
        oldBlock.append(old);
    }
    // With 3 rows and a block of 2 lines at row 5, over is 0 and added is 5 + 2 - 3 = 4: two empty
    // rows, then the two lines.
    const int added = std::max(0, row + height - existing);
    QList<QStringList> addedRows;
    addedRows.reserve(added);
    for (int i = 0; i < added; ++i) {
        // In that example r runs -2, -1, 0, 1; the negative values are the gap rows, which have no
        // line in the block.
        const int r = existing + i - row;  // the block's line; before it, rows left empty
        if (r < 0) {
            addedRows.append(emptyRow());
            continue;
        }
        const QStringList& line = block[r];
        if (column == 0 && line.size() == columns) {
            addedRows.append(line);
            continue;
        }
        QStringList whole = emptyRow();
        // Bounded by both width and the line's own length: the first stops at the grid's edge, the
        // second at the end of a short line.
        for (int c = 0; c < width && c < line.size(); ++c) whole[column + c] = line[c];
        addedRows.append(whole);
    }
    // A paste's rows take the origins it brings; the rows it writes over
    // give theirs up until it is undone.
    const auto given = [origins](int line) {
        // Rows in the gap and lines beyond the end of the origins list get a null origin instead
        // of an index out of range.
        return origins != nullptr && line >= 0 && line < origins->size() ? (*origins)[line] : nullptr;
    };
    QList<RowOriginPtr> oldOrigins;
    QList<RowOriginPtr> newOrigins;
    QList<RowOriginPtr> addedOrigins;
    // When no origins are passed, all three lists stay empty, which differs from a list of nulls
    // that would name every row's origin as none.
    if (origins != nullptr) {
        oldOrigins = origins_.mid(row, over);
        for (int r = 0; r < over; ++r) newOrigins.append(given(r));
        for (int i = 0; i < added; ++i) addedOrigins.append(given(existing + i - row));
    }
    // The lambdas capture copies, never the block or the origins pointer, which are good only
    // during this call. The row count existing stays right as the insertion point, because a step
    // is redone only on the grid as it was before it.
    undoStack_.push(new GridStep(
        *this, stepName,
        [this, row, column, newBlock, existing, addedRows, newOrigins, addedOrigins] {
            setOriginsDirectly(row, newOrigins);
            if (!newBlock.isEmpty()) replaceCells(row, column, newBlock);
            insertRowsDirectly(existing, addedRows, addedOrigins);
        },
        [this, row, column, oldBlock, existing, added, oldOrigins] {
            // The added rows go first, which brings the grid back to its former length before the
            // overwritten cells are restored.
            if (added > 0) removeRowsDirectly(existing, added);
            setOriginsDirectly(row, oldOrigins);
            if (!oldBlock.isEmpty()) replaceCells(row, column, oldBlock);
        }));
    return dropped;
}

void CellGridModel::clearCells(const QModelIndexList& cells)
{
    QList<QPoint> filled;
    // Cells already empty are left out, so clearing an empty area pushes no step.
    for (const QModelIndex& index : cells)
        if (!cell(index.row(), index.column()).isEmpty()) filled.append(QPoint(index.column(), index.row()));
    clearFilledCells(filled);
}

void CellGridModel::clearCells(const QItemSelection& selection)
{
    QList<QPoint> filled;
    // Walks the ranges directly instead of building an index for each selected cell, which keeps a
    // selection of whole columns cheap. The bounds are clipped to the rows and headings there are.
    for (const QItemSelectionRange& range : selection)
        for (int r = std::max(range.top(), 0); r <= range.bottom() && r < rows_.size(); ++r)
            for (int c = std::max(range.left(), 0); c <= range.right() && c < headings_.size(); ++c)
                if (!rows_[r][c].isEmpty()) filled.append(QPoint(c, r));
    clearFilledCells(filled);
}

void CellGridModel::clearFilledCells(const QList<QPoint>& cells)
{
    if (cells.isEmpty()) return;
    // QPoint holds the column in x and the row in y. The smallest rectangle around the cells is
    // what the views are told of: cells at row 2, column 1 and row 5, column 3 give rows 2 to 5
    // and columns 1 to 3.
    int top = cells.front().y(), bottom = top, left = cells.front().x(), right = left;
    for (const QPoint& c : cells) {
        top = std::min(top, c.y());
        bottom = std::max(bottom, c.y());
        left = std::min(left, c.x());
        right = std::max(right, c.x());
    }
    // Undone, the rows come back as they were (shared, not copied): a step
    // is only undone on the grid it left, where they differ in these cells
    // alone.
    const QList<QStringList> before = rows_.mid(top, bottom - top + 1);
    // The rows the clear leaves with no text, and the origins they give up
    // until it is undone.
    auto emptied = std::make_shared<QList<QPair<int, RowOriginPtr>>>();
    // The list of emptied rows is shared by both functions, since only the redo can tell which
    // rows end up without text and the undo must put back exactly those origins.
    undoStack_.push(new GridStep(
        *this, QStringLiteral("清除"),
        [this, cells, top, bottom, left, right, emptied] {
            for (const QPoint& c : cells) rows_[c.y()][c.x()] = QString();
            // A redo after an undo fills the list afresh; without this the earlier entries would
            // pile up.
            emptied->clear();
            for (int r = top; r <= bottom; ++r) {
                if (origins_[r] == nullptr) continue;
                const QStringList& line = rows_[r];
                // Blanks count as no text, so a row left with only spaces gives up its origin too.
                if (std::all_of(line.begin(), line.end(), [](const QString& text) { return text.trimmed().isEmpty(); })) {
                    emptied->append({r, origins_[r]});
                    origins_[r] = nullptr;
                }
            }
            emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole, Qt::EditRole});
        },
        [this, before, top, bottom, left, right, emptied] {
            // Text and origins are both back before the signal goes out, so views never read a
            // half-restored row.
            for (qsizetype i = 0; i < before.size(); ++i) rows_[top + i] = before[i];
            for (const auto& [r, origin] : *emptied) origins_[r] = origin;
            emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole, Qt::EditRole});
        }));
}

void CellGridModel::insertEmptyRows(int row, int count)
{
    if (count <= 0) return;
    // A row past the end becomes an append and a negative one an insertion at the top; the clamped
    // value is what both functions capture.
    row = std::clamp(row, 0, static_cast<int>(rows_.size()));
    undoStack_.push(new GridStep(
        *this,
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
    // Trimmed to the rows there are: with 10 rows, deleting 5 from row 8 takes 2. The undo relies
    // on this, as it puts back as many rows as were copied.
    count = std::min(count, static_cast<int>(rows_.size()) - row);
    const QList<QStringList> removed = rows_.mid(row, count);
    const QList<RowOriginPtr> removedOrigins = origins_.mid(row, count);
    undoStack_.push(new GridStep(
        *this,
        QStringLiteral("删除行"), [this, row, count] { removeRowsDirectly(row, count); },
        [this, row, removed, removedOrigins] { insertRowsDirectly(row, removed, removedOrigins); }));
}

// Deletes scattered rows as one step, so a single undo brings them all back. The order and
// duplicates of the input do not matter, and numbers outside the grid are ignored.
void CellGridModel::deleteRowSet(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    // unique drops only neighbouring duplicates and therefore needs the sort before it; the search
    // for runs below needs both.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    while (!rows.isEmpty() && rows.front() < 0) rows.removeFirst();
    while (!rows.isEmpty() && rows.back() >= rows_.size()) rows.removeLast();
    if (rows.isEmpty()) return;
    // Runs of adjacent rows, each with the rows it takes away.
    struct Run {
        int first;
        QList<QStringList> removed;
        QList<RowOriginPtr> origins;
    };
    QList<Run> runs;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype last = i;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
        const auto count = static_cast<qsizetype>(rows[last]) - rows[i] + 1;
        // Copied while nothing has been removed yet, so each run's first is its row number in the
        // full grid. Rows 7, 2, 3, 3 give the runs 2 to 3 and 7.
        runs.append({rows[i], rows_.mid(rows[i], count), origins_.mid(rows[i], count)});
        i = last + 1;
    }
    undoStack_.push(new GridStep(
        *this, QStringLiteral("删除行"),
        // From the bottom up, so each run's place still holds; put back from
        // the top down.
        [this, runs] {
            // Removing 2 to 3 first would move row 7 up to 5. For the undo the order is reversed:
            // once 2 to 3 are back, the row taken from 7 fits at 7 again.
            for (qsizetype r = runs.size(); r-- > 0;)
                removeRowsDirectly(runs[r].first, static_cast<int>(runs[r].removed.size()));
        },
        [this, runs] {
            for (const Run& run : runs) insertRowsDirectly(run.first, run.removed, run.origins);
        }));
}

// Replaces the whole content without an undo step and without the edited signal; views learn of it
// through the model reset. Every row is padded or cut to the number of headings, which the other
// methods rely on when they index by column.
void CellGridModel::resetRows(QList<QStringList> rows, QList<RowOriginPtr> origins)
{
    beginResetModel();
    for (QStringList& line : rows) {
        while (line.size() < headings_.size()) line.append(QString());
        while (line.size() > headings_.size()) line.removeLast();
    }
    // Keeps one origin for each row: missing ones become null and surplus ones are dropped.
    // clearFilledCells indexes this list by row without a check.
    origins.resize(rows.size());
    rows_ = std::move(rows);
    origins_ = std::move(origins);
    // Marks belong to positions, so the old ones would colour unrelated cells of the new content.
    marks_.clear();
    endResetModel();
}

void CellGridModel::setMarks(QList<QList<CellMark>> marks)
{
    // An unchanged set of marks stops here and spares the views a repaint of the whole grid.
    if (marks == marks_) return;
    marks_ = std::move(marks);
    // With no rows the lower corner would have row -1, which is no valid index to signal.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, static_cast<int>(headings_.size()) - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

void CellGridModel::setPalette(const QPalette& palette)
{
    palette_ = palette;
    // The tints are mixed from the palette each time data() is asked, so a repaint is enough to
    // follow a change of theme.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, static_cast<int>(headings_.size()) - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

}  // namespace tav::route_window
