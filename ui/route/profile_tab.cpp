// The 纵断面 tab: the 变坡点表 grid read by the road's file's own reader
// (the grid's headings its header row), its problems on their cells, and
// the 横断面 form whose every change is one undo step beside the grids'.

#include "profile_tab.h"

#include <algorithm>
#include <utility>

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTableView>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include "cell_grid_model.h"
#include "cross_section_form.h"
#include "grid_cell_delegate.h"
#include "route_computation.h"
#include "table_cell_text.h"

namespace tav::route_window {

namespace {

// The list item carries its problem's grid row and column, so goToProblem can find the cell from
// the item alone. Either is -1 when the problem names none.
constexpr int kRowRole = Qt::UserRole + 2;
constexpr int kColumnRole = Qt::UserRole + 3;

// The order of these texts must stay that of headings(): showRoad and pasteHeaded put them into
// the grid by position, and another order would set values under the wrong heading.
QStringList cellsOf(const route::ProfileRowTexts& texts)
{
    QStringList cells;
    for (const std::string* text : {&texts.name, &texts.chainage, &texts.height, &texts.radius, &texts.tangent,
                                    &texts.length, &texts.convexity, &texts.ground})
        cells.append(QString::fromStdString(*text));
    return cells;
}

// The grid's column of a profile column; a check column, which the grid
// does not hold, stands on the row's chainage.
int gridColumnOf(route::ProfileColumn column)
{
    using PC = route::ProfileColumn;
    using GC = ProfileGridColumn;
    GC grid = GC::Chainage;
    switch (column) {
    case PC::Name: grid = GC::Name; break;
    case PC::Height: grid = GC::Height; break;
    case PC::Radius:
    case PC::CrestRadius:
    case PC::SagRadius: grid = GC::Radius; break;
    case PC::Tangent:
    case PC::Tangent1:
    case PC::Tangent2: grid = GC::Tangent; break;
    case PC::Length: grid = GC::Length; break;
    case PC::Convexity: grid = GC::Convexity; break;
    case PC::Ground: grid = GC::Ground; break;
    case PC::Chainage:
    case PC::External:
    case PC::CurveStart:
    case PC::CurveEnd:
    case PC::Grade:
    case PC::GradeLength:
    case PC::SectionItem:
    case PC::SectionLeft:
    case PC::SectionRight: grid = GC::Chainage; break;
    }
    return static_cast<int>(grid);
}

// The heading goes first as a row of its own, so the result has one row more than the grid.
// reading() relies on this when it names row 0 as the header.
std::vector<std::vector<std::string>> textsOf(const QStringList& heading, const QList<QStringList>& rows)
{
    std::vector<std::vector<std::string>> cells;
    cells.reserve(static_cast<std::size_t>(rows.size()) + 1);
    const auto texts = [](const QStringList& line) {
        std::vector<std::string> out;
        out.reserve(static_cast<std::size_t>(line.size()));
        for (const QString& cell : line) out.push_back(cell.toStdString());
        return out;
    };
    cells.push_back(texts(heading));
    for (const QStringList& row : rows) cells.push_back(texts(row));
    return cells;
}

// A change of the 横断面 form as an undo step: the form already shows the
// change when it is pushed.
class SectionStep final : public QUndoCommand {
public:
    // The state after the change is taken from the form itself, so the step must be made once the
    // form holds the new section; only the state before has to be passed in.
    SectionStep(CrossSectionForm& form, const std::optional<route::CrossSection>& before, ProfileTab& tab)
        : QUndoCommand(QStringLiteral("横断面")), form_(form), after_(form.section()), tab_(tab)
    {
        // Assigned here: clang-tidy would have a member initialised from a
        // const reference taken by value and moved, and a move of this
        // trivially copied section does nothing.
        // cppcheck-suppress useInitializationList
        before_ = before;
    }
    void undo() override { apply(before_); }
    void redo() override
    {
        // QUndoStack calls redo as soon as a step is pushed, when the form already shows the
        // change. That first call does nothing, and later ones set the section again.
        if (std::exchange(first_, false)) return;
        apply(after_);
    }

private:
    void apply(const std::optional<route::CrossSection>& section)
    {
        form_.setSection(section);
        // Tells listeners of an undo or redo just as of a typed change, whose own signal comes
        // from the constructor's connection because the first redo is skipped.
        emit tab_.sectionEdited();
    }
    CrossSectionForm& form_;
    std::optional<route::CrossSection> before_, after_;
    ProfileTab& tab_;
    bool first_ = true;
};

}  // namespace

QStringList ProfileTab::headings()
{
    return {QStringLiteral("变坡点"),   QStringLiteral("桩号"),     QStringLiteral("高程"),
            QStringLiteral("竖曲线半径"), QStringLiteral("切线长"),   QStringLiteral("竖曲线长"),
            QStringLiteral("凸凹"),     QStringLiteral("地面高程")};
}

ProfileTab::ProfileTab(QUndoStack& undo, QWidget* parent) : QWidget(parent), undo_(undo)
{
    setObjectName(QStringLiteral("profileTab"));
    model_ = new CellGridModel(headings(), undo, this);
    model_->setPalette(palette());
    // An empty tab still gets one blank row to type into.
    QList<QStringList> empty;
    empty.append(QStringList());
    model_->resetRows(empty);
    view_ = makeCellGridView(model_, "profileGrid", 100, this);

    problems_ = new QListWidget(this);
    problems_->setObjectName(QStringLiteral("profileProblems"));
    connect(problems_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { goToProblem(problems_->row(item)); });
    form_ = new CrossSectionForm(this);
    connect(form_, &CrossSectionForm::edited, this, [this](const std::optional<route::CrossSection>& before) {
        undo_.push(new SectionStep(*form_, before, *this));
        emit sectionEdited();
    });

    auto* gridSide = new QWidget(this);
    auto* gridLayout = new QVBoxLayout(gridSide);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(new QLabel(QStringLiteral("纵断面（变坡点表）"), gridSide));
    gridLayout->addWidget(view_, 3);
    gridLayout->addWidget(problems_, 1);
    auto* formSide = new QWidget(this);
    auto* formLayout = new QVBoxLayout(formSide);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(new QLabel(QStringLiteral("横断面"), formSide));
    formLayout->addWidget(form_, 1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(gridSide);
    split->addWidget(formSide);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    connect(model_, &CellGridModel::edited, this, &ProfileTab::showProblems);
}

void ProfileTab::showRoad(const std::vector<route::ProfileRowTexts>& texts, const route::ProfileTable& profile,
                          const std::optional<route::CrossSection>& section)
{
    QList<QStringList> rows;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        QStringList cells = cellsOf(texts[i]);
        // A radius from the sheet's 凸曲线半径 or 凹曲线半径 column stands in
        // the one 竖曲线半径 column with its 凸凹 beside it, so the grid
        // still says which the design meant and the grades are checked
        // against it.
        QString& convexity = cells[static_cast<int>(ProfileGridColumn::Convexity)];
        // Texts and profile rows are matched by index. A 凸凹 the sheet gave itself is kept; for
        // example, an empty one beside a radius read from the CrestRadius column becomes 凸.
        if (convexity.isEmpty() && i < profile.rows.size() && profile.rows[i].radius) {
            if (profile.rows[i].radiusColumn == route::ProfileColumn::CrestRadius) convexity = QStringLiteral("凸");
            if (profile.rows[i].radiusColumn == route::ProfileColumn::SagRadius) convexity = QStringLiteral("凹");
        }
        rows.append(cells);
    }
    // Kept before the blank typing row is added, as profileForFile compares these rows with the
    // grid's rows that are not blank.
    openedRows_ = rows;
    openedProfile_ = profile;
    if (rows.isEmpty()) rows.append(QStringList());
    model_->resetRows(rows);
    form_->setSection(section);
    showProblems();
}

void ProfileTab::showRoad(const route::ProfileTable& profile, const std::optional<route::CrossSection>& section)
{
    // A profile that comes without cell texts is written as a file section and read back, so its
    // cells hold the texts a saved file would give.
    std::string text;
    route::appendProfileSection(text, profile);
    showRoad(route::readProfileText(text).rowTexts, profile, section);
}

// Reads the grid afresh at each call, with the headings as header row 0, so the result follows the
// latest edit but costs a whole read.
route::ProfileReading ProfileTab::reading() const { return route::readProfileCells(textsOf(headings(), model_->rows()), 0); }

std::vector<route::GroundPoint> ProfileTab::groundLine() const
{
    // A ground line that came with the opened profile goes before the one taken from the grid.
    // Otherwise the grid's heights are used with profile_, the placement last made by
    // showProblems.
    if (!openedProfile_.ground.empty()) return openedProfile_.ground;
    return route::groundLine(reading().profile, profile_);
}

bool ProfileTab::profileHasErrors() const { return route::hasErrors(reading().problems); }

route::ProfileTable ProfileTab::profileForFile() const
{
    // The grid as opened gives back the profile as read, its check columns
    // (E, 起点桩号, 坡度 ...) with it, which the grid does not show.
    QList<QStringList> filled;
    // Rows of nothing but blanks are left out of the comparison, so an added empty row does not
    // make an opened profile count as changed.
    for (const QStringList& row : model_->rows()) {
        bool any = false;
        for (const QString& cell : row) any = any || !cell.trimmed().isEmpty();
        if (any) filled.append(row);
    }
    route::ProfileReading read = reading();
    // With errors the table is empty, and appendTypedProfile writes the cells as they stand
    // instead. An untouched grid that reads without errors returns the opened profile, and an
    // edited one returns what was read now, without the check columns.
    if (route::hasErrors(read.problems)) return {};
    if (filled == openedRows_) return openedProfile_;
    return std::move(read.profile);
}

// Writes the grid's text under its own heading when it does not read, so that saving keeps what
// the user typed, wrong cells included. Without errors it adds nothing, since appendSections has
// then passed the profile on as values.
void ProfileTab::appendTypedProfile(std::string& out) const
{
    if (!profileHasErrors()) return;
    out.append("[纵断面]\r\n");
    const auto line = [&out](const QStringList& cells) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0) out += ',';
            appendDelimitedField(out, cells[c].toStdString(), ',');
        }
        out += "\r\n";
    };
    line(headings());
    for (const QStringList& row : model_->rows()) line(row);
    out += "\r\n";
}

void ProfileTab::appendSections(std::string& out) const
{
    const route::ProfileTable written = profileForFile();
    const std::optional<route::CrossSection>& section = form_->section();
    // Nothing at all is added for a road with no profile rows, no section and no typed errors. The
    // errors have to be asked for separately, because they too leave the written table empty.
    if (written.rows.empty() && !section && !profileHasErrors()) return;
    out.append("\r\n");
    route::appendProfileSection(out, written);
    if (section) route::appendCrossSectionSection(out, *section);
    appendTypedProfile(out);
}

// Returns false, with the grid untouched, when the block lacks a needed column or has no rows
// below its heading. Other problems do not stop the paste: the texts go in as they are, and the
// reading of the grid names the faulty cells.
bool ProfileTab::pasteHeaded(int row, const QList<QStringList>& block)
{
    std::vector<std::vector<std::string>> cells = textsOf({}, block);
    cells.erase(cells.begin());  // the empty heading textsOf puts first
    // Unlike in reading(), no header row is named here, as the block may have its heading
    // elsewhere than in its first row.
    const route::ProfileReading read = route::readProfileCells(cells);
    for (const route::RouteProblem& problem : read.problems)
        if (problem.kind == route::ProblemKind::MissingColumn) return false;
    if (read.rowTexts.empty()) return false;
    QList<QStringList> rows;
    for (const route::ProfileRowTexts& texts : read.rowTexts) rows.append(cellsOf(texts));
    // The block starts at column 0 because its cells have been put in the grid's order, whatever
    // order the sheet had.
    model_->writeBlock(row, 0, rows, QStringLiteral("粘贴"));
    return true;
}

void ProfileTab::setRoute(std::shared_ptr<const ComputedRoute> route)
{
    // A null route is allowed: the problems of the cells are still shown, but the profile is not
    // placed.
    route_ = std::move(route);
    showProblems();
}

// Rebuilds everything derived from the grid: the problem list, the cell marks, shown_ and the
// placed profile_. It runs after each edit, opened road or new route, so that none of these
// describes an earlier state.
void ProfileTab::showProblems()
{
    problems_->clear();
    QList<QList<CellMark>> marks(model_->rowCount());
    route::ProfileReading read = reading();
    // Cleared first, so that a profile which no longer reads or cannot be placed leaves no old
    // placement behind.
    profile_ = {};
    // The profile is placed on the road's stations once the road computes:
    // a few hundred PVIs take microseconds, so it is done here, on every
    // edit of the grid and every road shown.
    if (route_ != nullptr && route_->computed && !read.profile.rows.empty()) {
        // Placing is tried even when some cells have errors, so its problems are listed together
        // with theirs. The result is kept only if neither the reading nor the placing has an
        // error.
        route::ProfileComputation placed = route::computeProfile(read.profile, route_->stations);
        const bool readable = !route::hasErrors(read.problems);
        read.problems.insert(read.problems.end(), placed.problems.begin(), placed.problems.end());
        if (readable && !route::hasErrors(placed.problems)) profile_ = std::move(placed.profile);
    }
    shown_ = read.problems;
    for (const route::RouteProblem& problem : read.problems) {
        const bool error = problem.severity == route::Severity::Error;
        auto* item = new QListWidgetItem((error ? QStringLiteral("错误：") : QStringLiteral("警告：")) +
                                         QString::fromStdString(route::problemText(problem)));
        // Problem rows count from 1 and grid rows from 0, so a problem at row 1 marks grid row 0.
        const int row = problem.row - 1;
        const int column = problem.profileColumn ? gridColumnOf(*problem.profileColumn) : -1;
        item->setData(kRowRole, row);
        item->setData(kColumnRole, column);
        problems_->addItem(item);
        // A problem without a row in the grid stays in the list but marks no cell.
        if (row < 0 || row >= marks.size()) continue;
        if (marks[row].isEmpty()) marks[row] = QList<CellMark>(kProfileGridColumns, CellMark::None);
        // A problem with column 3 marks that cell alone; one without a column has -1 here and
        // marks the whole row. An error replaces a warning on the same cell, but a warning never
        // replaces an error, whatever the order of the problems.
        for (int c = column < 0 ? 0 : column; c <= (column < 0 ? kProfileGridColumns - 1 : column); ++c)
            if (marks[row][c] != CellMark::Error) marks[row][c] = error ? CellMark::Error : CellMark::Warning;
    }
    model_->setMarks(marks);
}

void ProfileTab::goToProblem(int listRow)
{
    const QListWidgetItem* item = problems_->item(listRow);
    if (item == nullptr) return;
    const int row = item->data(kRowRole).toInt();
    // A problem of a whole row holds column -1, so its first cell is selected.
    const int column = std::max(0, item->data(kColumnRole).toInt());
    // A problem without a row of its own has no cell to go to, and the selection stays where it
    // is.
    if (row < 0 || row >= model_->rowCount()) return;
    view_->setCurrentIndex(model_->index(row, column));
    view_->setFocus();
}

}  // namespace tav::route_window
