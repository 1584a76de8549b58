// The 超高加宽 tab: its two grids read by the road's file's own reader (the
// grids' headings their header rows), placed on the road shown with the
// checks, each problem on its cell.

#include "superelevation_tab.h"

#include <algorithm>
#include <utility>

#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "cell_grid_model.h"
#include "grid_cell_delegate.h"
#include "route_computation.h"
#include "table_cell_text.h"

namespace tav::route_window {

namespace {

using Form = route::SuperelevationSectionReader::Form;
using SC = route::SuperelevationColumn;

// Where a problem belongs, kept on its list item for goToProblem: the grid, the grid's row counted
// from 0, and the column, or -1 when the problem names none.
constexpr int kGridRole = Qt::UserRole + 1;
constexpr int kRowRole = Qt::UserRole + 2;
constexpr int kColumnRole = Qt::UserRole + 3;

Form formOf(SuperelevationGrid grid) { return grid == SuperelevationGrid::Curves ? Form::PerCurve : Form::ByChainage; }

// The grid and its column of a section column.
std::pair<SuperelevationGrid, int> gridColumnOf(SC column)
{
    // Relies on SuperelevationColumn listing the per-curve columns first and those by chainage
    // from Chainage on: Chainage itself becomes column 0 of the Stations grid, and the value after
    // it column 1.
    const int c = static_cast<int>(column);
    const int firstStation = static_cast<int>(SC::Chainage);
    if (c < firstStation) return {SuperelevationGrid::Curves, c};
    return {SuperelevationGrid::Stations, c - firstStation};
}

QStringList cellsOf(const route::CurveSuperelevationRowTexts& t)
{
    // The fields stand in the order of the grid's columns, which must stay the order of
    // headings(), since cells are matched to headings by position. The list holds pointers so that
    // the strings are not copied just to be looped over.
    QStringList cells;
    for (const std::string* text : {&t.jd, &t.superelevation, &t.transition, &t.axis, &t.widening, &t.law,
                                    &t.wideningTransition})
        cells.append(QString::fromStdString(*text));
    return cells;
}

QStringList cellsOf(const route::SlopeWidthRowTexts& t)
{
    QStringList cells;
    for (const std::string* text : {&t.chainage, &t.leftSlope, &t.rightSlope, &t.leftWidening, &t.rightWidening})
        cells.append(QString::fromStdString(*text));
    return cells;
}

std::vector<std::vector<std::string>> textsOf(const QList<QStringList>& rows)
{
    std::vector<std::vector<std::string>> cells;
    cells.reserve(static_cast<std::size_t>(rows.size()));
    for (const QStringList& row : rows) {
        std::vector<std::string> line;
        line.reserve(static_cast<std::size_t>(row.size()));
        for (const QString& cell : row) line.push_back(cell.toStdString());
        cells.push_back(std::move(line));
    }
    return cells;
}

// Cells holding only spaces count as empty.
bool anyText(const QList<QStringList>& rows)
{
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            if (!cell.trimmed().isEmpty()) return true;
    return false;
}

}  // namespace

QStringList SuperelevationTab::headings(SuperelevationGrid grid)
{
    QStringList out;
    for (const std::string& heading : route::superelevationHeadings(formOf(grid))) out.append(QString::fromStdString(heading));
    return out;
}

SuperelevationTab::SuperelevationTab(QUndoStack& undo, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("superelevationTab"));
    curves_ = new CellGridModel(headings(SuperelevationGrid::Curves), undo, this);
    stations_ = new CellGridModel(headings(SuperelevationGrid::Stations), undo, this);
    for (CellGridModel* model : {curves_, stations_}) {
        model->setPalette(palette());
        // One empty row gives an untouched grid a line to type in.
        model->resetRows({QStringList()});
        connect(model, &CellGridModel::edited, this, [this] {
            // Problems are worked out again before edited goes out, so a listener already finds
            // shownProblems() and placedSection() matching the new cells. showProblems needs both
            // grids and problems_, so this handler must not run before the constructor has made
            // them.
            showProblems();
            emit edited();
        });
    }
    curvesView_ = makeCellGridView(curves_, "superelevationGrid", 96, this);
    stationsView_ = makeCellGridView(stations_, "slopeWidthGrid", 96, this);
    problems_ = new QListWidget(this);
    problems_->setObjectName(QStringLiteral("superelevationProblems"));
    // The 超高渐变率 warnings are sentences in a narrow column: wrapped, as
    // the JD table's problems are, each reads whole.
    problems_->setWordWrap(true);
    // The row is looked up at the click, because showProblems throws the items away and builds
    // them anew.
    connect(problems_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { goToProblem(problems_->row(item)); });

    auto* grids = new QWidget(this);
    auto* gridLayout = new QVBoxLayout(grids);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(new QLabel(QStringLiteral("超高加宽（每条曲线一行；超高横坡 %，长度 m，留空为缓和曲线长）"), grids));
    gridLayout->addWidget(curvesView_, 3);
    gridLayout->addWidget(new QLabel(QStringLiteral("横坡宽度（按桩号，横坡 %，向外下倾为正；加宽 m；两行之间线性变化）"), grids));
    gridLayout->addWidget(stationsView_, 2);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(grids);
    split->addWidget(problems_);
    // Extra width is shared three to one between the grids and the problem list.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
}

CellGridModel& SuperelevationTab::grid(SuperelevationGrid grid) const
{
    return grid == SuperelevationGrid::Curves ? *curves_ : *stations_;
}

QTableView& SuperelevationTab::view(SuperelevationGrid grid) const
{
    return grid == SuperelevationGrid::Curves ? *curvesView_ : *stationsView_;
}

// Views are told apart by address, so a view of another tab gives null, which pasteHeaded takes as
// a refusal.
CellGridModel* SuperelevationTab::modelOf(const QTableView& view) const
{
    if (&view == curvesView_) return curves_;
    if (&view == stationsView_) return stations_;
    return nullptr;
}

QTableView* SuperelevationTab::focusedView() const
{
    if (curvesView_->hasFocus()) return curvesView_;
    if (stationsView_->hasFocus()) return stationsView_;
    return nullptr;
}

void SuperelevationTab::showRoad(const std::vector<route::CurveSuperelevationRowTexts>& curves,
                                 const std::vector<route::SlopeWidthRowTexts>& stations)
{
    QList<QStringList> curveRows;
    for (const auto& texts : curves) curveRows.append(cellsOf(texts));
    QList<QStringList> stationRows;
    for (const auto& texts : stations) stationRows.append(cellsOf(texts));
    if (curveRows.isEmpty()) curveRows.append(QStringList());
    if (stationRows.isEmpty()) stationRows.append(QStringList());
    // Both grids are filled before the one call of showProblems, which reads and places them
    // together; a call between the two would check the new curves against the old stations.
    curves_->resetRows(std::move(curveRows));
    stations_->resetRows(std::move(stationRows));
    showProblems();
}

route::SuperelevationReading SuperelevationTab::reading(SuperelevationGrid which) const
{
    // The heading is row 0, so a problem's row is the grid's row + 1.
    std::vector<std::vector<std::string>> cells = textsOf(grid(which).rows());
    std::vector<std::string> heading;
    for (const QString& text : headings(which)) heading.push_back(text.toStdString());
    cells.insert(cells.begin(), std::move(heading));
    return route::readSuperelevationCells(cells, formOf(which), 0);
}

route::SuperelevationTable SuperelevationTab::tableForFile() const
{
    route::SuperelevationTable table;
    const route::SuperelevationReading curves = reading(SuperelevationGrid::Curves);
    // Only errors hold a grid's rows back; a grid with nothing but warnings is still written in
    // the regular form.
    if (!route::hasErrors(curves.problems)) table.curves = curves.table.curves;
    const route::SuperelevationReading stations = reading(SuperelevationGrid::Stations);
    if (!route::hasErrors(stations.problems)) table.stations = stations.table.stations;
    return table;
}

void SuperelevationTab::appendTypedSections(std::string& out) const
{
    for (const SuperelevationGrid which : {SuperelevationGrid::Curves, SuperelevationGrid::Stations}) {
        // The same hasErrors test as in tableForFile, turned round, so a grid goes out in one of
        // the two forms and not in both. A grid with errors but only blank cells is left out, as
        // it holds no typed text to keep.
        if (!route::hasErrors(reading(which).problems) || !anyText(grid(which).rows())) continue;
        // A section is its name, the heading line, the rows and an empty line, with CRLF line
        // ends.
        out.append(which == SuperelevationGrid::Curves ? "[超高加宽]\r\n" : "[横坡宽度]\r\n");
        const auto line = [&out](const QStringList& cells) {
            for (qsizetype c = 0; c < cells.size(); ++c) {
                if (c > 0) out += ',';
                appendDelimitedField(out, cells[c].toStdString(), ',');
            }
            out += "\r\n";
        };
        line(headings(which));
        for (const QStringList& row : grid(which).rows()) line(row);
        out += "\r\n";
    }
}

void SuperelevationTab::appendSections(std::string& out) const
{
    // The sections that read come first: with errors in the curves grid alone, its typed section
    // stands after the one by chainage.
    route::appendSuperelevationSections(out, tableForFile());
    appendTypedSections(out);
}

bool SuperelevationTab::pasteHeaded(const QTableView& view, int row, const QList<QStringList>& block)
{
    CellGridModel* model = modelOf(view);
    if (model == nullptr) return false;
    const SuperelevationGrid which = model == curves_ ? SuperelevationGrid::Curves : SuperelevationGrid::Stations;
    // The block's own first row names its columns, so they may come in another order than the
    // grid's; cellsOf then puts the texts in the grid's order, ready to be written from column 0.
    const route::SuperelevationReading read = route::readSuperelevationCells(textsOf(block), formOf(which));
    // Only a missing column turns the block away. Other problems of reading do not stop the paste.
    for (const route::RouteProblem& problem : read.problems)
        if (problem.kind == route::ProblemKind::MissingColumn) return false;
    QList<QStringList> rows;
    if (which == SuperelevationGrid::Curves) {
        for (const auto& texts : read.curveTexts) rows.append(cellsOf(texts));
    } else {
        for (const auto& texts : read.stationTexts) rows.append(cellsOf(texts));
    }
    // A head with no rows under it is refused before writeBlock, so the grid stays as it was.
    if (rows.isEmpty()) return false;
    model->writeBlock(row, 0, rows, QStringLiteral("粘贴"));
    return true;
}

void SuperelevationTab::setRoad(std::shared_ptr<const ComputedRoute> route,
                                const std::optional<route::CrossSection>& normal)
{
    // Both are stored before showProblems runs, as it places the grids on route_ and starts the
    // placed section from normal_.
    route_ = std::move(route);
    normal_ = normal;
    showProblems();
}

// Reads both grids afresh, places them on the road if there is a computed one, and rebuilds the
// list, the marks, shown_ and placedSection_ from that single reading, so that they agree.
// Whatever changes the cells, the road or the normal section must be followed by this call.
// Without a road only the problems of reading are shown.
void SuperelevationTab::showProblems()
{
    problems_->clear();
    // One entry for each grid row, empty until a problem touches that row. The marks start from
    // nothing each time, so those of problems since corrected disappear.
    QList<QList<CellMark>> curveMarks(curves_->rowCount());
    QList<QList<CellMark>> stationMarks(stations_->rowCount());
    const route::SuperelevationReading curves = reading(SuperelevationGrid::Curves);
    const route::SuperelevationReading stations = reading(SuperelevationGrid::Stations);
    // Starts as the normal section and receives the placed curves and stations only after the
    // tests below, so an error on the way leaves the normal section alone. Without a normal
    // section it stays empty.
    placedSection_ = normal_;
    // Each problem with its grid: the grids are read and placed apart so
    // that a row number names one grid's row.
    std::vector<std::pair<SuperelevationGrid, route::RouteProblem>> all;
    for (const route::RouteProblem& p : curves.problems) all.emplace_back(SuperelevationGrid::Curves, p);
    for (const route::RouteProblem& p : stations.problems) all.emplace_back(SuperelevationGrid::Stations, p);
    const bool readable = !route::hasErrors(curves.problems) && !route::hasErrors(stations.problems);
    // Placed even when a grid has errors of reading, so that problems of placing are listed beside
    // them; `readable` keeps such a table out of placedSection_.
    route::SuperelevationTable table{curves.table.curves, stations.table.stations};
    if (route_ != nullptr && route_->computed && !table.empty()) {
        // An empty section stands in for a missing normal one so that the checks still run.
        const route::CrossSection normal = normal_.value_or(route::CrossSection{});
        // When route_->elements is set, the table of the reading is not used and the placing gets
        // null for it.
        const route::JdTable* jds = route_->elements ? nullptr : &route_->reading.table;
        for (const SuperelevationGrid which : {SuperelevationGrid::Curves, SuperelevationGrid::Stations}) {
            route::SuperelevationTable part;
            if (which == SuperelevationGrid::Curves) part.curves = table.curves;
            else part.stations = table.stations;
            // A form without rows has nothing to place and is skipped.
            if (part.empty()) continue;
            for (const route::RouteProblem& p :
                 route::placeSuperelevation(part, jds, route_->route.curves, normal, route_->stations).problems)
                all.emplace_back(which, p);
        }
        // The section as the road's file gives it to the command line: both
        // forms placed together.
        route::PlacedSuperelevation placed =
            route::placeSuperelevation(table, jds, route_->route.curves, normal, route_->stations);
        // normal_ is tested as well because placedSection_ holds no value without it, and the two
        // lines below write through it.
        if (readable && !route::hasErrors(placed.problems) && normal_) {
            placedSection_->curves = std::move(placed.curves);
            placedSection_->stations = std::move(placed.stations);
        }
    }
    shown_.clear();
    for (const auto& [which, problem] : all) {
        // Added in step with the list items, so row n of the list is shown_[n].
        shown_.push_back(problem);
        const bool error = problem.severity == route::Severity::Error;
        const QString named = which == SuperelevationGrid::Curves ? QStringLiteral("超高加宽") : QStringLiteral("横坡宽度");
        auto* item = new QListWidgetItem((error ? QStringLiteral("错误：") : QStringLiteral("警告：")) + named +
                                         QStringLiteral("，") + QString::fromStdString(route::problemText(problem)));
        int column = -1;
        if (problem.sectionColumn) column = gridColumnOf(*problem.sectionColumn).second;
        // The heading is the reader's row 0: a problem in row 3 belongs to grid row 2, and one in
        // the heading gives -1.
        const int row = problem.row - 1;
        item->setData(kGridRole, static_cast<int>(which));
        item->setData(kRowRole, row);
        item->setData(kColumnRole, column);
        problems_->addItem(item);
        QList<QList<CellMark>>& marks = which == SuperelevationGrid::Curves ? curveMarks : stationMarks;
        const int columns = static_cast<int>(grid(which).columnCount());
        // The item is already in the list by now; a problem outside the grid's rows goes without a
        // mark only.
        if (row < 0 || row >= marks.size()) continue;
        // Filled to the grid's full width at the row's first problem, so that the loop below can
        // index it by column.
        if (marks[row].isEmpty()) marks[row] = QList<CellMark>(columns, CellMark::None);
        // A problem with a column marks that one cell; one without marks the whole row, columns 0
        // to 6 in a grid of seven. The last test keeps a column past the grid's width from being
        // indexed. An Error mark is not overwritten, so a cell with an error and a warning shows
        // the error whichever comes first.
        for (int c = column < 0 ? 0 : column; c <= (column < 0 ? columns - 1 : column) && c < columns; ++c)
            if (marks[row][c] != CellMark::Error) marks[row][c] = error ? CellMark::Error : CellMark::Warning;
    }
    curves_->setMarks(curveMarks);
    stations_->setMarks(stationMarks);
}

void SuperelevationTab::goToProblem(int listRow)
{
    const QListWidgetItem* item = problems_->item(listRow);
    if (item == nullptr) return;
    const auto which = static_cast<SuperelevationGrid>(item->data(kGridRole).toInt());
    const int row = item->data(kRowRole).toInt();
    // A problem without a column holds -1 and leads to the first cell of its row.
    const int column = std::max(0, item->data(kColumnRole).toInt());
    // A problem of the heading, held as row -1, has no cell to go to, so the current cell and the
    // focus stay where they are.
    if (row < 0 || row >= grid(which).rowCount()) return;
    view(which).setCurrentIndex(grid(which).index(row, column));
    // With the focus in the grid, the cell can be corrected from the keyboard at once, and
    // focusedView() gives this view.
    view(which).setFocus();
}

}  // namespace tav::route_window
