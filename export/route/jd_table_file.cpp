/*
 * Reads a road's file into a JdTableReading and writes the tables back as CSV. A path goes through
 * readJdTableFile to readJdTableText, which decodes the bytes, picks the delimiter and hands the
 * records one by one to TableReader; rows of a grid enter the same reader through
 * readJdTableCells. TableReader keeps track of the open section, sends each row to that section's
 * reader and collects problems instead of stopping at the first. Its finish() has to follow the
 * last row, because names, section results and the order of the problems are settled there. A
 * refusal of the whole text travels as FileRefused and leaves a single problem.
 */
#include "jd_table_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <fcntl.h>
#include <limits>
#include <algorithm>
#include <optional>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

#include "chainage_name.h"
#include "delimited_text.h"
#include "design_text.h"
#include "jd_table_columns.h"
#include "number_rules.h"
#include "number_text.h"
#include "point_table_text.h"
#include "table_cells.h"

namespace tav::route {

namespace {

// A problem that ends the reading of the whole file, thrown where it arises
// and caught once in readJdTableText.
struct FileRefused {
    // Becomes the only entry of the reading's problem list.
    RouteProblem problem;
};

// A problem with no row and no column set; callers that know the place fill it in afterwards.
RouteProblem fileProblem(ProblemKind kind, std::string text)
{
    RouteProblem problem;
    problem.kind = kind;
    problem.text = std::move(text);
    return problem;
}

// Limits both the search for the delimiter and the search for the header.
constexpr std::size_t kHeaderSearchRows = kJdHeaderSearchRows;
// Serves for reading and for writing, so it has to stay in the form normalisedHeading gives.
constexpr std::string_view kEquationSection = "[断链]";

// Coordinates beyond a billion metres (as the LandXML reader bounds them)
// are no road's.
constexpr double kLargestCoordinate = largestCoordinate;
// The row that opens the [断链] section: [断链] in either width, with blanks
// or in 【】 brackets.
bool isEquationSection(std::string_view cell)
{
    // Blanks inside the brackets are gone after normalising, so "[ 断链 ]" matches as well.
    const std::string heading = normalisedHeading(cell);
    return heading == kEquationSection || heading == "【断链】";
}

// An angle and the side it turns to: -1 left, 1 right, 0 when the cell has no direction word. A
// sign written on the number stays in degrees.
struct Turn {
    double degrees = 0;
    int direction = 0;
};

// 右 15°03′08″, 15°03'08" 左偏, -15.0308: the direction written before or
// after the angle, as 左/右 with or without 偏 or 转.
std::optional<Turn> readTurn(std::string_view cell)
{
    // A copy, because the direction word is cut out of it.
    std::string text(trimmed(cell));
    int direction = 0;
    // The two-character words come first. If 左 were tried before 左偏, "左偏15" would leave "偏15",
    // which is no angle.
    constexpr std::array<std::pair<std::string_view, int>, 6> kWords{{
        {"左偏", -1}, {"左转", -1}, {"右偏", 1}, {"右转", 1}, {"左", -1}, {"右", 1},
    }};
    for (const auto& [word, sign] : kWords) {
        if (std::string_view(text).starts_with(word)) {
            text.erase(0, word.size());
            direction = sign;
            break;
        }
        if (std::string_view(text).ends_with(word)) {
            text.erase(text.size() - word.size());
            direction = sign;
            break;
        }
    }
    // Trimmed once more, since removing the word from "右 15°03′08″" leaves a leading blank.
    const auto degrees = readAngle(trimmed(text));
    if (!degrees) return std::nullopt;
    return Turn{*degrees, direction};
}

// Decides which problem an unreadable cell gets: these kinds are examined by
// unreadableChainageKind, the others are reported as not a number.
bool holdsChainages(HeadingKind kind)
{
    switch (kind) {
    case HeadingKind::Chainage:
    case HeadingKind::ZH:
    case HeadingKind::HY:
    case HeadingKind::QZ:
    case HeadingKind::YH:
    case HeadingKind::HZ:
    case HeadingKind::EquationBack:
    case HeadingKind::EquationAhead: return true;
    case HeadingKind::Name:
    case HeadingKind::X:
    case HeadingKind::Y:
    case HeadingKind::Radius:
    case HeadingKind::LsBoth:
    case HeadingKind::Ls1:
    case HeadingKind::Ls2:
    case HeadingKind::ABoth:
    case HeadingKind::A1:
    case HeadingKind::A2:
    case HeadingKind::Turn:
    case HeadingKind::TurnLeft:
    case HeadingKind::TurnRight:
    case HeadingKind::TBoth:
    case HeadingKind::T1:
    case HeadingKind::T2:
    case HeadingKind::Ly:
    case HeadingKind::L:
    case HeadingKind::E:
    case HeadingKind::J:
    case HeadingKind::Distance:
    case HeadingKind::Azimuth:
    case HeadingKind::Straight:
    case HeadingKind::EquationNote: return false;
    }
    return false;
}

// Correct as long as EquationNote remains the last enumerator.
constexpr std::size_t kHeadingKindCount = static_cast<std::size_t>(HeadingKind::EquationNote) + 1;

// The cell index of each kind of column, or -1.
struct ColumnPlaces {
    std::array<int, kHeadingKindCount> at{};

    // Index 0 is a real column, so absence needs a value of its own.
    ColumnPlaces() { at.fill(-1); }
    // headingKinds gives a kind to one column at most, so no place is written twice here.
    explicit ColumnPlaces(const std::vector<std::optional<HeadingKind>>& kinds) : ColumnPlaces()
    {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i]) at[static_cast<std::size_t>(*kinds[i])] = static_cast<int>(i);
        }
    }
    [[nodiscard]] bool has(HeadingKind kind) const { return at[static_cast<std::size_t>(kind)] >= 0; }
};

// Turns rows of cells into the table, one row at a time.
class TableReader {
public:
    // `decimalComma`: the file is separated by semicolons, as a spreadsheet
    // saves it where the comma is the decimal separator (3000,125).
    TableReader(JdTableReading& reading, bool decimalComma) : reading_(reading), decimalComma_(decimalComma) {}

    // Sends the row where the open section wants it. Section markers are tested before the rows of
    // a section, or the open section would take the marker as data. Rows outside any section
    // belong to the JD table, first to the search for its header and then to its data.
    void readRow(int number, const std::vector<std::string>& cells)
    {
        if (full() || isEmptyRow(cells)) return;
        // Every section's opening row reads "[...]" or "【...】" once
        // normalised; a row that cannot open one (every JD row) is spared
        // the comparison with each section's name.
        const bool marker = mayOpenSection(cells.front());
        // The plain function pointer lets the section tests share one check of the marker flag.
        const auto opens = [&](bool (*isSection)(std::string_view)) { return marker && isSection(cells.front()); };
        // Has to come before the marker is handled, so that the old section is finished before a
        // new reader takes its place.
        if (superelevation_ && opens(isSectionMarker)) finishSuperelevation();
        if (opens(isSuperelevationSection) || opens(isSlopeWidthSection)) {
            // A section that opens before a JD header was found ends the search for one, which
            // reports the missing columns. With an element table present no JD header is expected,
            // and after a found header the call does nothing.
            if (!reading_.elementTable) finishHeaderSearch();
            inElements_ = false;
            inEquations_ = false;
            inProfile_ = false;
            crossSection_.reset();
            // Every such section gets a fresh reader over the same superelevationSide_; the form
            // follows from which of the two markers opened it.
            superelevation_.emplace(superelevationSide_,
                                    opens(isSuperelevationSection)
                                        ? SuperelevationSectionReader::Form::PerCurve
                                        : SuperelevationSectionReader::Form::ByChainage,
                                    decimalComma_);
            return;
        }
        // Takes all rows up to the next marker, which is why the marker tests above come first.
        if (superelevation_) {
            superelevation_->readRow(number, cells);
            return;
        }
        if (opens(isProfileSection) || opens(isCrossSectionSection)) {
            if (!reading_.elementTable) finishHeaderSearch();
            inElements_ = false;
            inEquations_ = false;
            if (opens(isProfileSection)) {
                crossSection_.reset();
                // A second profile section goes on with the reader of the first, while a
                // cross-section marker starts a new reader each time.
                if (!profile_) profile_.emplace(profileSide_, decimalComma_);
                inProfile_ = true;
            } else {
                crossSection_.emplace(profileSide_, decimalComma_);
                inProfile_ = false;
            }
            return;
        }
        // The other markers have returned above, so just the element and equation markers are left
        // to end this section.
        if (crossSection_) {
            if (!opens(isElementSection) && !opens(isEquationSection)) {
                crossSection_->readRow(number, cells);
                return;
            }
            crossSection_.reset();
        }
        if (inProfile_) {
            if (!opens(isElementSection) && !opens(isEquationSection)) {
                profile_->readRow(number, cells);
                return;
            }
            inProfile_ = false;
        }
        // No end of the header search here: an element table takes the place of the JD table, so
        // missing X and Y columns are not a problem.
        if (opens(isElementSection)) {
            startElements();
            inEquations_ = false;
            return;
        }
        if (opens(isEquationSection)) {
            if (!reading_.elementTable) finishHeaderSearch();
            inElements_ = false;
            inEquations_ = true;
            // The next row that is not empty may be the section's heading row or already its first
            // equation; equationRow tells which.
            equationHeaderPending_ = true;
            return;
        }
        if (inElements_) {
            // The first row that is not empty after the marker is the header, the following ones
            // are elements.
            if (elements_->hasHeader()) {
                elements_->row(number, cells);
            } else {
                elements_->header(number, cells);
            }
            return;
        }
        if (inEquations_) {
            equationRow(number, cells);
            return;
        }
        // The element heading is tested before the JD heading because it would pass for one: "起点X"
        // and "起点Y" are read as X and Y through their letters. The presence of both radii tells
        // them apart.
        if (!headerFound_) {
            // A file of its own whose header is a 线元表's.
            if (!reading_.elementTable && isElementHeading(cells)) {
                above_.clear();
                startElements();
                elements_->header(number, cells);
                return;
            }
            searchHeader(number, cells);
            return;
        }
        jdRow(number, cells);
    }

    // To be called once, after the last row. The profile and superelevation results move into the
    // table first, because finishElements copies them from there.
    void finish()
    {
        finishProfile();
        finishSuperelevation();
        reading_.table.superelevation = std::move(superelevationSide_.table);
        reading_.curveSuperelevationTexts = std::move(superelevationSide_.curveTexts);
        reading_.slopeWidthTexts = std::move(superelevationSide_.stationTexts);
        // A road given by elements skips the names, the starting chainage and the row count, which
        // are demands on JD rows.
        if (reading_.elementTable) {
            finishElements();
            return;
        }
        finishHeaderSearch();
        JdTable& table = reading_.table;
        const std::size_t count = table.rows.size();
        for (std::size_t i = 0; i < count; ++i) {
            JdRow& row = table.rows[i];
            if (!row.name.empty()) continue;
            // The number is the row's index, so rows that have a name of their own still count.
            // Four rows without names become BP, JD1, JD2 and EP; a single row is BP.
            row.name = i == 0 ? "BP" : i + 1 == count ? "EP" : "JD" + std::to_string(i);
        }
        // Problems found before the names were given take them now; the
        // rows are in the order of their row numbers.
        for (RouteProblem& problem : reading_.problems) {
            // Problems that already have a name, or belong to no row, are left alone.
            if (!problem.jd.empty() || problem.row <= 0) continue;
            const auto at = std::lower_bound(table.rows.begin(), table.rows.end(), problem.row,
                                             [](const JdRow& row, int number) { return row.sourceRow < number; });
            // The search gives the first row at or after the number. A problem in a [断链] row meets
            // no JD row with the same number and stays without a name.
            if (at != table.rows.end() && at->sourceRow == problem.row) problem.jd = at->name;
        }
        // Without a header the missing columns have been reported, and complaints about rows that
        // were not read would add nothing.
        if (headerFound_) {
            // A missing chainage column is reported once, at the header row. If the column exists,
            // the first row alone must have a value, and a cell there that could not be read has
            // its problem already.
            if (count >= 1 && !columns_.has(HeadingKind::Chainage)) {
                RouteProblem problem = fileProblem(ProblemKind::MissingColumn, "");
                problem.row = headerRow_;
                problem.hasColumn = true;
                problem.column = JdColumn::Chainage;
                reading_.problems.push_back(problem);
            } else if (count >= 1 && !table.rows.front().chainage && !bpChainageUnreadable_) {
                cellProblem(ProblemKind::MissingValue, table.rows.front().sourceRow, table.rows.front().name,
                            JdColumn::Chainage, "");
            }
            // Three rows are the least that is accepted; two give a problem with the count 2.
            if (count < 3) {
                RouteProblem problem = fileProblem(ProblemKind::TooFewRows, std::to_string(count));
                problem.given = static_cast<double>(count);
                reading_.problems.push_back(problem);
            }
        }
        // Stable, so the problems of one row keep the order in which its cells were read.
        std::stable_sort(reading_.problems.begin(), reading_.problems.end(),
                         [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
    }

    // So many problems that the rest of the file is not read: a table of a
    // million rows that are all wrong still ends in bounded memory.
    [[nodiscard]] bool full() const noexcept { return reading_.problems.size() >= kMaxJdTableProblems; }

private:
    // Whether the cell could be a section's opening marker at all.
    static bool mayOpenSection(std::string_view cell)
    {
        const std::string heading = normalisedHeading(cell);
        // Full-width square brackets need no test of their own, since normalising makes them
        // ASCII.
        return heading.starts_with('[') || heading.starts_with("【");
    }

    // A row that opens any section of the road's file.
    static bool isSectionMarker(std::string_view cell)
    {
        // Used to end an open superelevation section. A profile, cross-section, element or
        // equation marker missing from this list would be read there as one of its rows.
        return isProfileSection(cell) || isCrossSectionSection(cell) || isElementSection(cell) ||
               isEquationSection(cell) || isSuperelevationSection(cell) || isSlopeWidthSection(cell);
    }

    // A superelevation section ends: its problems join the file's.
    void finishSuperelevation()
    {
        // With no section open there is nothing to do, so finish() can call this whatever the file
        // held.
        if (!superelevation_) return;
        superelevation_->finish();
        superelevation_.reset();
        reading_.problems.insert(reading_.problems.end(), superelevationSide_.problems.begin(),
                                 superelevationSide_.problems.end());
        // The side object outlives the section. Without this, a second section would add the first
        // one's problems again.
        superelevationSide_.problems.clear();
    }

    // The profile and cross-section sections join the road's table and
    // their problems its list.
    void finishProfile()
    {
        // Runs once, from finish(), because it moves the results out of profileSide_. The problems
        // are added at the end of the list and find their place in the later sort.
        if (profile_) profile_->finish();
        reading_.profileGiven = profileSide_.profileGiven;
        reading_.table.profile = std::move(profileSide_.profile);
        reading_.table.crossSection = profileSide_.section;
        reading_.profileTexts = std::move(profileSide_.rowTexts);
        reading_.problems.insert(reading_.problems.end(), profileSide_.problems.begin(), profileSide_.problems.end());
        profileSide_.problems.clear();
    }

    // The [线元] section (or a 线元表's header row) begins: the rows that
    // follow are elements until another section.
    void startElements()
    {
        // The table and its reader are made at the first start, and a later section adds to the
        // same ones. The reader holds references into reading_, so the element table must stay
        // where it is until the last row is read.
        if (!reading_.elementTable) {
            reading_.elementTable.emplace();
            reading_.elementTable->name = reading_.table.name;
            elements_.emplace(*reading_.elementTable, reading_.elementTexts, reading_.problems, decimalComma_);
        }
        inElements_ = true;
    }

    // The road is its elements, with the file's [断链]; JD rows beside them
    // would be a second road.
    void finishElements()
    {
        // Any JD rows are reported at their header row but not removed. The equations, profile,
        // cross-section and superelevation are copied, so both tables of the reading hold them.
        JdTable& table = reading_.table;
        if (!table.rows.empty()) {
            RouteProblem problem = fileProblem(ProblemKind::TwoTables, "");
            problem.row = headerRow_;
            reading_.problems.push_back(problem);
        }
        reading_.elementTable->equations = table.equations;
        reading_.elementTable->profile = table.profile;
        reading_.elementTable->crossSection = table.crossSection;
        reading_.elementTable->superelevation = table.superelevation;
        // finish() returns right after this on the element path, so its own sort is not reached
        // and the order is made here.
        std::stable_sort(reading_.problems.begin(), reading_.problems.end(),
                         [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
    }

    // Adds a problem tied to one cell. An empty `jd` is allowed: finish() fills it in once the
    // rows without names have been given theirs.
    void cellProblem(ProblemKind kind, int row, const std::string& jd, JdColumn column, std::string_view text)
    {
        RouteProblem problem;
        problem.kind = kind;
        problem.row = row;
        problem.jd = jd;
        problem.hasColumn = true;
        problem.column = column;
        problem.text = std::string(text);
        reading_.problems.push_back(std::move(problem));
    }

    void searchHeader(int number, const std::vector<std::string>& cells)
    {
        // The row above as a group heading too: under 交点坐标, N and E are
        // the two axes, where a bare E alone is the 外距.
        const std::vector<std::string>* group = above_.empty() ? nullptr : &above_.back().second;
        // The two coordinates are what makes a row the header; no other column is required at this
        // point.
        const auto heads = [&](const ColumnPlaces& places) {
            return places.has(HeadingKind::X) && places.has(HeadingKind::Y);
        };
        // Tried alone first, then under the row above. N and E alone give X and the 外距, which
        // fails; under 交点坐标 they give X and Y.
        if (heads(ColumnPlaces(headingKinds(cells, nullptr))) || (group && heads(ColumnPlaces(headingKinds(cells, group))))) {
            headerFound_ = true;
            headerRow_ = number;
            // Read with the group row even if the row passed alone, so that a heading merged over
            // both rows, which stands in the upper one, finds its column.
            columns_ = ColumnPlaces(headingKinds(cells, group));
            auto head = std::make_shared<JdTableHead>();
            head->header = cells;
            if (group) head->groupRow = *group;
            // The last row kept above is the group row, so the titles are the ones before it: of
            // three rows, the first two. `group` points into above_, so all copies are made before
            // it is cleared.
            for (std::size_t i = 0; i + 1 < above_.size(); ++i) head->titleRows.push_back(above_[i].second);
            reading_.head = std::move(head);
            above_.clear();
            return;
        }
        // Kept because it may be the group row of the next one, and because finishHeaderSearch
        // looks through these rows for half a header.
        above_.emplace_back(number, cells);
        if (above_.size() >= kHeaderSearchRows) finishHeaderSearch();
    }

    // No header row among the first rows. A row that heads one coordinate
    // column is the header the user meant: the other column is what is
    // missing, and where the east was headed with a bare E (the 外距 of a
    // design table, as N,E is a surveyor's north and east) the problem
    // carries that heading so the message can say why it was not taken.
    // Without such a row, both columns are missing.
    void finishHeaderSearch()
    {
        // Several places call this, so the two flags make sure that the missing columns are
        // reported once and not at all after a header was found.
        if (headerFound_ || headerMissingReported_) return;
        headerMissingReported_ = true;
        // Points at the first row seen unless a better one is found; 0 stands for no row at all.
        int row = above_.empty() ? 0 : above_.front().first;
        std::vector<JdColumn> missing{JdColumn::X, JdColumn::Y};
        std::string externalHeading;
        for (const auto& [number, cells] : above_) {
            const std::vector<std::optional<HeadingKind>> kinds = headingKinds(cells, nullptr);
            const ColumnPlaces places(kinds);
            // The first row with one of the two coordinates decides, and the loop ends there.
            if (!places.has(HeadingKind::X) && !places.has(HeadingKind::Y)) continue;
            row = number;
            missing = {places.has(HeadingKind::X) ? JdColumn::Y : JdColumn::X};
            if (!places.has(HeadingKind::Y) && places.has(HeadingKind::E)) {
                const std::string_view heading =
                    trimmed(cells[static_cast<std::size_t>(places.at[static_cast<std::size_t>(HeadingKind::E)])]);
                externalHeading = heading.size() > kShownCellBytes ? shortened(heading) : std::string(heading);
            }
            break;
        }
        for (const JdColumn column : missing) {
            // The bare E heading goes along just with a missing east. If X is the missing one, the
            // text stays empty.
            RouteProblem problem = fileProblem(ProblemKind::MissingColumn, column == JdColumn::Y ? externalHeading : "");
            problem.row = row;
            problem.hasColumn = true;
            problem.column = column;
            reading_.problems.push_back(problem);
        }
        above_.clear();
        headerFound_ = false;
        // Later rows may still resemble JD rows, but without columns each would add problems of
        // its own, so jdRow drops them.
        ignoreJdRows_ = true;
    }

    // The trimmed cell as a view into `cells`, usable while that row lives. A missing column and a
    // row too short to reach it both give an empty view.
    std::string_view cellOf(const std::vector<std::string>& cells, HeadingKind kind) const
    {
        const int at = columns_.at[static_cast<std::size_t>(kind)];
        if (at < 0 || static_cast<std::size_t>(at) >= cells.size()) return {};
        return trimmed(cells[static_cast<std::size_t>(at)]);
    }

    // The number in a column: nothing when the column is absent or the cell
    // empty; a problem when the cell is not a number.
    template <class Read>
    auto value(const std::vector<std::string>& cells, HeadingKind kind, int number,
                                const std::string& jd, Read read, bool* unreadable = nullptr)
        -> decltype(read(std::string_view()))
    {
        // An empty cell and an unreadable one both return nothing; `unreadable` is how a caller
        // tells them apart.
        const std::string_view cell = cellOf(cells, kind);
        // Tested before the cell is parsed, and reported with a shortened text so that the problem
        // does not carry the whole cell.
        if (cell.size() > kLongestFigureCell) {
            // No figure is written so long; the message shows its start.
            cellProblem(ProblemKind::NotANumber, number, jd, jdColumnOf(kind), shortened(cell));
            if (unreadable) *unreadable = true;
            return std::nullopt;
        }
        if (isEmptyCell(cell)) return std::nullopt;
        auto result = readWithDecimalComma(cell, decimalComma_, read);
        if (!result) {
            cellProblem(holdsChainages(kind) ? unreadableChainageKind(cell) : ProblemKind::NotANumber, number, jd,
                        jdColumnOf(kind), cell);
            if (unreadable) *unreadable = true;
        }
        return result;
    }

    // Turns one data row into a JdRow. Bad cells are reported and the row is still kept, so
    // table.rows, rowCells and rowTexts each grow by one entry per call and share their indexes.
    void jdRow(int number, const std::vector<std::string>& cells)
    {
        if (ignoreJdRows_) return;
        JdRow row;
        row.sourceRow = number;
        row.name = std::string(cellOf(cells, HeadingKind::Name));
        // Cleared so that finish() sees the row as having no name and gives it one.
        if (isEmptyCell(row.name)) row.name.clear();
        // The row's problems name it by its start where a name runs long.
        const std::string jd = row.name.size() > kShownCellBytes ? shortened(row.name) : row.name;
        // Taken before the row is added; the first row is the one whose chainage finish() insists
        // on.
        const bool first = reading_.table.rows.empty();

        for (const HeadingKind kind : {HeadingKind::X, HeadingKind::Y}) {
            auto coordinate = value(cells, kind, number, jd, readNumber);
            // value() is silent about an empty cell because most columns may be empty. A
            // coordinate may not, so its absence is reported here; an unreadable one was reported
            // there.
            if (!coordinate && isEmptyCell(cellOf(cells, kind))) {
                cellProblem(ProblemKind::MissingValue, number, jd, jdColumnOf(kind), "");
            }
            // A coordinate no road has (1e308) would make the distances
            // between the points infinite.
            if (coordinate && !(std::abs(*coordinate) <= kLargestCoordinate)) {
                cellProblem(ProblemKind::OutOfRange, number, jd, jdColumnOf(kind), cellOf(cells, kind));
                // Adds the limit to the problem just recorded, for the message.
                reading_.problems.back().amount = kLargestCoordinate;
                coordinate.reset();
            }
            // An empty or unreadable coordinate stays a NaN, as the route
            // takes a point it cannot place.
            (kind == HeadingKind::X ? row.point.x : row.point.y) =
                coordinate.value_or(std::numeric_limits<double>::quiet_NaN());
        }
        bool chainageUnreadable = false;
        row.chainage = value(cells, HeadingKind::Chainage, number, jd, readChainage, &chainageUnreadable);
        // The unit comes from the text as printed, which the number alone no longer shows.
        if (row.chainage) row.chainageUnit = printedUnit(cellOf(cells, HeadingKind::Chainage));
        if (first) bpChainageUnreadable_ = chainageUnreadable;
        // An empty or unreadable radius becomes 0, and jdCellText writes 0 back as an empty cell.
        row.radius = value(cells, HeadingKind::Radius, number, jd, readNumber).value_or(0);

        // The column for both halves fills in where the specific one gave no value. With 缓和曲线长 50
        // and Ls2 40 on a row, Ls1 is 50 and Ls2 is 40. It is read once, so a bad cell gives one
        // problem and not two. The A columns work the same way.
        const auto both = value(cells, HeadingKind::LsBoth, number, jd, readNumber);
        row.ls1 = value(cells, HeadingKind::Ls1, number, jd, readNumber);
        row.ls2 = value(cells, HeadingKind::Ls2, number, jd, readNumber);
        if (!row.ls1) row.ls1 = both;
        if (!row.ls2) row.ls2 = both;
        const auto bothA = value(cells, HeadingKind::ABoth, number, jd, readNumber);
        row.a1 = value(cells, HeadingKind::A1, number, jd, readNumber);
        row.a2 = value(cells, HeadingKind::A2, number, jd, readNumber);
        if (!row.a1) row.a1 = bothA;
        if (!row.a2) row.a2 = bothA;

        // The checks go into the row before it is moved into the table.
        readChecks(row, cells, number, jd);
        reading_.table.rows.push_back(std::move(row));

        reading_.rowCells.push_back(cells);
        JdRowTexts& texts = reading_.rowTexts.emplace_back();
        // Name as the second kind means that there is no fallback. For the four halves the text of
        // the shared column is shown when their own cell is empty.
        const auto text = [&](HeadingKind kind, HeadingKind single = HeadingKind::Name) {
            std::string_view cell = cellOf(cells, kind);
            if (cell.empty() && single != HeadingKind::Name) cell = cellOf(cells, single);
            return std::string(cell);
        };
        texts.name = text(HeadingKind::Name);
        texts.x = text(HeadingKind::X);
        texts.y = text(HeadingKind::Y);
        texts.chainage = text(HeadingKind::Chainage);
        texts.radius = text(HeadingKind::Radius);
        texts.ls1 = text(HeadingKind::Ls1, HeadingKind::LsBoth);
        texts.ls2 = text(HeadingKind::Ls2, HeadingKind::LsBoth);
        texts.a1 = text(HeadingKind::A1, HeadingKind::ABoth);
        texts.a2 = text(HeadingKind::A2, HeadingKind::ABoth);
    }

    // Reads the columns that a design table gives as results, such as turn, tangents and main
    // points. They are kept as checks beside the row and do not change its input values.
    void readChecks(JdRow& row, const std::vector<std::string>& cells, int number, const std::string& jd)
    {
        // One check a column: where a table gives a quantity twice (转角 and
        // a 左转角 column filled on the same row), the first one stands, so
        // the row is compared once and writes back as it reads.
        // Each check keeps the unit of its last printed digit, so that a
        // difference of the printing's rounding is told from a typo.
        const auto add = [&](JdColumn column, HeadingKind kind, double checked, int turn = 0) {
            // The first check for a column stands, so the order of the reads below decides which
            // source wins: 转角 goes before the left and right columns.
            for (const JdCheck& given : row.checks) {
                if (given.column == column) return;
            }
            const std::string_view cell = cellOf(cells, kind);
            const bool angle = column == JdColumn::Turn || column == JdColumn::Azimuth;
            row.checks.push_back(JdCheck{column, checked, turn, angle ? printedAngleUnit(cell) : printedUnit(cell)});
        };
        if (const auto turn = value(cells, HeadingKind::Turn, number, jd, readTurn)) {
            add(JdColumn::Turn, HeadingKind::Turn, turn->degrees, turn->direction);
        }
        // Here the direction comes from the column, not from a word in the cell, so the cell is
        // read as a plain angle.
        for (const auto& [kind, direction] : {std::pair{HeadingKind::TurnLeft, -1}, std::pair{HeadingKind::TurnRight, 1}}) {
            if (const auto turn = value(cells, kind, number, jd, readAngle)) add(JdColumn::Turn, kind, *turn, direction);
        }
        if (const auto t = value(cells, HeadingKind::TBoth, number, jd, readNumber)) {
            // The test is on the column, not on the cell. With 切线长 and T2 columns in one table,
            // 切线长 supplies T1 alone, even on a row whose T2 cell is empty.
            if (!columns_.has(HeadingKind::T1)) add(JdColumn::T1, HeadingKind::TBoth, *t);
            if (!columns_.has(HeadingKind::T2)) add(JdColumn::T2, HeadingKind::TBoth, *t);
        }
        constexpr std::array<HeadingKind, 7> kLengths{HeadingKind::T1, HeadingKind::T2, HeadingKind::Ly,
                                                      HeadingKind::L,  HeadingKind::E,  HeadingKind::J,
                                                      HeadingKind::Distance};
        // The distance to the neighbouring point is a plain number like the curve's lengths, so it
        // is read in the same loop.
        for (const HeadingKind kind : kLengths) {
            if (const auto length = value(cells, kind, number, jd, readNumber)) add(jdColumnOf(kind), kind, *length);
        }
        constexpr std::array<HeadingKind, 5> kMainPoints{HeadingKind::ZH, HeadingKind::HY, HeadingKind::QZ,
                                                         HeadingKind::YH, HeadingKind::HZ};
        // The main points are chainages, so they go through readChainage instead of readNumber.
        for (const HeadingKind kind : kMainPoints) {
            if (const auto chainage = value(cells, kind, number, jd, readChainage)) add(jdColumnOf(kind), kind, *chainage);
        }
        if (const auto azimuth = value(cells, HeadingKind::Azimuth, number, jd, readAngle)) {
            add(JdColumn::Azimuth, HeadingKind::Azimuth, *azimuth);
        }
        if (const auto straight = value(cells, HeadingKind::Straight, number, jd, readNumber)) {
            add(JdColumn::Straight, HeadingKind::Straight, *straight);
        }
    }

    // Reads one row of the [断链] section. The first row after the marker settles the columns; if it
    // is no heading, it is read as an equation as well.
    void equationRow(int number, const std::vector<std::string>& cells)
    {
        if (equationHeaderPending_) {
            equationHeaderPending_ = false;
            const auto kinds = headingKinds(cells, nullptr);
            const ColumnPlaces places(kinds);
            // One of the two headings is enough to take the row for a heading row.
            if (places.has(HeadingKind::EquationBack) || places.has(HeadingKind::EquationAhead)) {
                equationColumns_ = places;
                return;
            }
            // No heading row: the columns in their usual order.
            equationColumns_.at[static_cast<std::size_t>(HeadingKind::EquationBack)] = 0;
            // There is no return after this block, because the row that showed there is no heading
            // is itself data.
            equationColumns_.at[static_cast<std::size_t>(HeadingKind::EquationAhead)] = 1;
            equationColumns_.at[static_cast<std::size_t>(HeadingKind::EquationNote)] = 2;
        }
        const auto cell = [&](HeadingKind kind) -> std::string_view {
            const int at = equationColumns_.at[static_cast<std::size_t>(kind)];
            if (at < 0 || static_cast<std::size_t>(at) >= cells.size()) return {};
            return trimmed(cells[static_cast<std::size_t>(at)]);
        };
        std::string_view back = cell(HeadingKind::EquationBack);
        std::string_view ahead = cell(HeadingKind::EquationAhead);
        // Written as one text: K50+622.760 = K50+621.166.
        const std::size_t equals = back.find('=');
        // Split only if the second cell is empty. "K50+622.760 = K50+621.166" gives K50+622.760 as
        // back and K50+621.166 as ahead, and the blanks around the sign are trimmed.
        if (equals != std::string_view::npos && ahead.empty()) {
            ahead = trimmed(back.substr(equals + 1));
            back = trimmed(back.substr(0, equals));
        }
        // The cells as written, before the split at "=", and recorded even if the equation turns
        // out unreadable.
        reading_.equationTexts.push_back(JdEquationTexts{number, std::string(cell(HeadingKind::EquationBack)),
                                                         std::string(cell(HeadingKind::EquationAhead)),
                                                         std::string(cell(HeadingKind::EquationNote))});
        StationEquation equation;
        equation.sourceRow = number;
        equation.note = std::string(cell(HeadingKind::EquationNote));
        bool readable = true;
        // Both ends are examined before the row is given up, so a row with two bad cells reports
        // both. The pointers lead into `equation`, which is moved only after the loop.
        for (const auto& [text, column, target] :
             {std::tuple{back, JdColumn::EquationBack, &equation.back},
              std::tuple{ahead, JdColumn::EquationAhead, &equation.ahead}}) {
            if (isEmptyCell(text)) {
                cellProblem(ProblemKind::MissingValue, number, "", column, "");
                readable = false;
            } else if (const auto chainage = readChainage(text)) {
                *target = *chainage;
            } else {
                cellProblem(unreadableChainageKind(text), number, "", column, text);
                readable = false;
            }
        }
        // Half an equation is left out of the table; its problems and its texts remain in the
        // reading.
        if (readable) reading_.table.equations.push_back(std::move(equation));
    }

    // Held by reference, so the reading has to outlive the reader.
    JdTableReading& reading_;
    bool decimalComma_ = false;
    // Stays set after the section ends, so that a later one continues the table; inElements_ tells
    // whether rows go to it now.
    std::optional<ElementRowsReader> elements_;
    bool inElements_ = false;
    // Gathers what the profile and cross-section readers find until finishProfile moves it into
    // the reading.
    ProfileReading profileSide_;
    // Kept when another section opens, with inProfile_ telling whether it is current.
    // crossSection_ is set just while its section is open.
    std::optional<ProfileSectionReader> profile_;
    std::optional<CrossSectionReader> crossSection_;
    bool inProfile_ = false;
    SuperelevationReading superelevationSide_;
    // Set while one of the two superelevation sections is open, so its presence is the state flag.
    std::optional<SuperelevationSectionReader> superelevation_;
    ColumnPlaces columns_;
    ColumnPlaces equationColumns_;
    std::vector<std::pair<int, std::vector<std::string>>> above_;  // rows before the header
    int headerRow_ = 0;
    // About the JD header alone; it stays false in a file that holds nothing but an element table.
    bool headerFound_ = false;
    bool headerMissingReported_ = false;
    bool ignoreJdRows_ = false;
    bool inEquations_ = false;
    bool equationHeaderPending_ = false;
    // Keeps finish() from calling the first row's chainage missing when the cell was filled but
    // unreadable.
    bool bpChainageUnreadable_ = false;
};

// The delimiter under which a header row names both coordinates among the
// first rows (a title above a tab-separated table may hold a comma), the
// earliest such row deciding: a cell below the header that splits into X
// and Y under another delimiter (a note "x;X;Y;z" in a comma-separated
// file) does not change how the file is read. On the same row the tab goes
// before the semicolon and the comma. Else the one the first line shows.
char tableDelimiter(std::string_view text)
{
    // The header is near the top: a hostile file is not read three times more.
    const std::string_view top = text.substr(0, kJdHeaderSearchBytes);
    std::optional<char> chosen;
    int chosenRow = 0;
    for (const char delimiter : {'\t', ';', ','}) {
        // Each candidate splits the same opening part anew, because a row's cells depend on the
        // delimiter.
        DelimitedRecords records(top, delimiter, kMaxJdTableCells);
        std::vector<std::string> cells;
        for (std::size_t row = 0; row < kHeaderSearchRows && records.next(cells); ++row) {
            // A later candidate has to find its header on an earlier row. If the tab found one on
            // row 3, the semicolon is tried on rows 1 and 2 alone.
            if (chosen && records.recordNumber() >= chosenRow) break;
            // Judged without a group row. A header of N and E that is east just through the row
            // above does not count here, and detectDelimiter may have to decide.
            const ColumnPlaces places(headingKinds(cells, nullptr));
            if ((places.has(HeadingKind::X) && places.has(HeadingKind::Y)) || isElementHeading(cells)) {
                chosen = delimiter;
                chosenRow = records.recordNumber();
                break;
            }
        }
    }
    return chosen ? *chosen : detectDelimiter(text);
}

std::string tooManyRowsText()
{
    // The figure comes from the constant, so the message follows the limit that is enforced.
    return "超过 " + std::to_string(kMaxJdTableRows) + " 行（交点表文件最多 " + std::to_string(kMaxJdTableRows) +
           " 行，表头、空行和断链各行都算在内）";
}

// The last problem of a reading that stopped at kMaxJdTableProblems.
void noteStoppedReading(JdTableReading& reading)
{
    // Called after finish() has sorted the list, so this entry stays the last. Its amount is the
    // number of problems before it.
    if (reading.problems.size() < kMaxJdTableProblems) return;
    RouteProblem stopped;
    stopped.kind = ProblemKind::ReadingStopped;
    stopped.amount = static_cast<double>(reading.problems.size());
    reading.problems.push_back(stopped);
}

// Tells jdCellText which checks to write in chainage form instead of as a plain number.
bool isChainageCheck(JdColumn column)
{
    return column == JdColumn::ZH || column == JdColumn::HY || column == JdColumn::QZ || column == JdColumn::YH ||
           column == JdColumn::HZ;
}

}  // namespace

JdTableReading readJdTableCells(const std::vector<std::vector<std::string>>& rows, std::string_view routeName,
                                int firstRowNumber)
{
    JdTableReading reading;
    reading.table.name = std::string(routeName);
    // No decimal comma: that form is tied to files separated by semicolons, and a grid has no
    // delimiter.
    TableReader reader(reading, false);
    int number = firstRowNumber;
    for (const std::vector<std::string>& cells : rows) {
        // Trimmed in a copy, since the caller's rows are const.
        std::vector<std::string> trimmedCells = cells;
        for (std::string& cell : trimmedCells) trimCell(cell);
        // The number goes up for empty rows too, so that problems name the row as the grid counts
        // it.
        reader.readRow(number++, trimmedCells);
    }
    reader.finish();
    noteStoppedReading(reading);
    return reading;
}

// Decodes, chooses the delimiter and reads the records. Problems in cells leave a partial table
// with a list of problems; a size, encoding or row limit that is broken leaves an empty table with
// one problem.
JdTableReading readJdTableText(std::string_view bytes, std::string_view routeName)
{
    JdTableReading reading;
    reading.table.name = std::string(routeName);
    try {
        if (bytes.size() > kMaxJdTableFileBytes) {
            throw FileRefused{fileProblem(ProblemKind::UnreadableFile, "文件超过 64 MB")};
        }
        auto decoded = decodeText(bytes);
        // A zero byte in the decoded text is taken as a sign of a wrong encoding or of data that
        // is not text.
        if (!decoded || decoded->utf8.find('\0') != std::string::npos) {
            throw FileRefused{fileProblem(ProblemKind::UnknownEncoding, "")};
        }
        reading.encoding = decoded->encoding;
        reading.delimiter = tableDelimiter(decoded->utf8);
        DelimitedRecords records(decoded->utf8, reading.delimiter, kMaxJdTableCells);
        // Where the semicolon separates the cells, a comma inside one can be a decimal separator.
        TableReader reader(reading, reading.delimiter == ';');
        std::vector<std::string> cells;
        while (records.next(cells)) {
            // Tested before the row is used and independent of its content, so empty rows count
            // towards the limit.
            if (records.recordNumber() > kMaxJdTableRows) {
                throw FileRefused{fileProblem(ProblemKind::UnreadableFile, tooManyRowsText())};
            }
            // Leaves the loop but not the function: finish() still completes what was read, and
            // noteStoppedReading records the early end.
            if (reader.full()) break;
            for (std::string& cell : cells) trimCell(cell);
            reader.readRow(records.recordNumber(), cells);
        }
        reader.finish();
        noteStoppedReading(reading);
    } catch (const FileRefused& refused) {
        // The row limit can strike after many rows were stored, so everything filled so far is
        // emptied. Profile and superelevation data are still inside the TableReader at that point,
        // because finish() has not run, and vanish with it.
        reading.table.rows.clear();
        reading.table.equations.clear();
        reading.rowTexts.clear();
        reading.rowCells.clear();
        reading.head.reset();
        reading.equationTexts.clear();
        reading.elementTable.reset();
        reading.elementTexts.clear();
        reading.problems.assign(1, refused.problem);
    }
    return reading;
}

// Opens, checks and reads the file, then leaves the rest to readJdTableText. Failures of the
// system come back as an UnreadableFile problem in an otherwise empty reading, not as an exception
// of this function's own.
JdTableReading readJdTableFile(const std::string& path)
{
    std::string_view name = path;
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // The road takes the file's name without its last extension: "K1.v2.csv" gives "K1.v2". A name
    // that begins with its only dot is kept whole.
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);

    const auto refused = [&name](std::string reason) {
        JdTableReading reading;
        reading.table.name = std::string(name);
        reading.problems.push_back(fileProblem(ProblemKind::UnreadableFile, std::move(reason)));
        return reading;
    };
    // Without O_NONBLOCK, opening a named pipe that has no writer would wait for one before the
    // check of the file type below could refuse it. O_NOCTTY keeps a terminal device from becoming
    // the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        switch (errno) {
        case ENOENT: return refused("文件不存在");
        case EACCES: return refused("没有读取权限");
        default: return refused("无法打开（错误号 " + std::to_string(errno) + "）");
        }
    }
    struct stat status {};
    // Checked on the open descriptor, so it is the very file that will be read even if the path
    // changes meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return refused("不是普通文件");
    }
    if (static_cast<std::size_t>(status.st_size) > kMaxJdTableFileBytes) {
        ::close(fd);
        return refused("文件超过 64 MB");
    }
    // Read at most one byte past the limit: a file that grows while it is
    // read is refused too.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t got = 0;
    // read() may return less than asked, so the loop runs until it returns 0. The spare byte
    // leaves room for that last call when the file has kept its size.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // Interrupted by a signal before any data arrived: the read is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, since close() may change errno.
            const int error = errno;
            ::close(fd);
            return refused("读取失败（错误号 " + std::to_string(error) + "）");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > kMaxJdTableFileBytes) {
            ::close(fd);
            return refused("文件超过 64 MB");
        }
        // Full before the end was seen, so the file has grown. Doubling stops at one byte past the
        // limit, and since `got` is within the limit here, the new size is larger than the old and
        // the next read has room.
        if (got == bytes.size()) bytes.resize(std::min(bytes.size() * 2, kMaxJdTableFileBytes + 1));
    }
    ::close(fd);
    // Cuts off the unused tail, whose zero bytes would make readJdTableText refuse the text.
    bytes.resize(got);
    return readJdTableText(bytes, name);
}

// Writes one field so that it can be read back: a value that is absent gives an empty cell, and
// numbers go through the exact writers instead of being rounded for display.
std::string jdCellText(const JdRow& row, JdColumn column)
{
    std::string cell;
    const auto optional = [&cell](const std::optional<double>& v) {
        if (v) appendExactNumber(cell, *v);
    };
    switch (column) {
    case JdColumn::Name: cell = row.name; break;
    case JdColumn::X:
        // A coordinate that was missing or unreadable is held as a NaN and goes back to an empty
        // cell.
        if (std::isfinite(row.point.x)) appendExactNumber(cell, row.point.x);
        break;
    case JdColumn::Y:
        if (std::isfinite(row.point.y)) appendExactNumber(cell, row.point.y);
        break;
    case JdColumn::Chainage:
        if (row.chainage) appendExactChainage(cell, *row.chainage);
        break;
    case JdColumn::Radius:
        // 0 is how jdRow stores an empty radius, so it is written as empty again.
        if (row.radius != 0) appendExactNumber(cell, row.radius);
        break;
    case JdColumn::Ls1: optional(row.ls1); break;
    case JdColumn::Ls2: optional(row.ls2); break;
    case JdColumn::A1: optional(row.a1); break;
    case JdColumn::A2: optional(row.a2); break;
    case JdColumn::Turn:
    case JdColumn::Ly:
    case JdColumn::T1:
    case JdColumn::T2:
    case JdColumn::L:
    case JdColumn::E:
    case JdColumn::J:
    case JdColumn::ZH:
    case JdColumn::HY:
    case JdColumn::QZ:
    case JdColumn::YH:
    case JdColumn::HZ:
    case JdColumn::Distance:
    case JdColumn::Azimuth:
    case JdColumn::Straight:
    case JdColumn::EquationBack:
    case JdColumn::EquationAhead:
        // These columns have no field in the row; their values are in its list of checks. Without
        // a check for the column the cell stays empty.
        for (const JdCheck& check : row.checks) {
            if (check.column != column) continue;
            if (column == JdColumn::Turn) {
                // A turn of 0 means that no direction was given, so just the angle is written,
                // with whatever sign it has. The word and blank in front are a form readTurn
                // accepts.
                if (check.turn != 0) cell.append(check.turn < 0 ? "左 " : "右 ");
                appendExactAngle(cell, check.value);
            } else if (column == JdColumn::Azimuth) {
                appendExactAngle(cell, check.value);
            } else if (isChainageCheck(column)) {
                appendExactChainage(cell, check.value);
            } else {
                appendExactNumber(cell, check.value);
            }
            break;
        }
        break;
    }
    return cell;
}

// Writes the columns the table needs: seven fixed ones, the A pair if some row has either value,
// then each column for which at least one row has a check, in the order of JdColumn. The rows are
// therefore gone through once before the header is written.
std::string jdTableCsv(const JdTable& table)
{
    bool anyA = false;
    // Indexed by JdColumn up to EquationAhead, so that enumerator has to remain the highest one
    // used in a check.
    std::array<bool, static_cast<std::size_t>(JdColumn::EquationAhead) + 1> checked{};
    for (const JdRow& row : table.rows) {
        // Tests whether a value is present, not its size: an A of 0 also brings in the columns.
        anyA = anyA || row.a1 || row.a2;
        for (const JdCheck& check : row.checks) checked[static_cast<std::size_t>(check.column)] = true;
    }
    std::vector<JdColumn> columns{JdColumn::Name, JdColumn::X,   JdColumn::Y,  JdColumn::Chainage,
                                  JdColumn::Radius, JdColumn::Ls1, JdColumn::Ls2};
    if (anyA) {
        columns.push_back(JdColumn::A1);
        columns.push_back(JdColumn::A2);
    }
    for (std::size_t i = 0; i < checked.size(); ++i) {
        if (checked[i]) columns.push_back(static_cast<JdColumn>(i));
    }

    constexpr char kComma = ',';
    constexpr std::string_view kLineEnd = "\r\n";
    // The byte-order mark lets spreadsheet programs recognise the file as UTF-8, without which the
    // Chinese headings may be garbled.
    std::string out(kUtf8ByteOrderMark);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) out.push_back(kComma);
        out.append(columnHeading(columns[i]));  // the 直曲表's headings, read back by the aliases
    }
    out.append(kLineEnd);

    for (const JdRow& row : table.rows) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) out.push_back(kComma);
            // Goes through the field writer because a name may hold a comma, which would otherwise
            // shift the columns after it.
            appendDelimitedField(out, jdCellText(row, columns[i]), kComma);
        }
        out.append(kLineEnd);
    }

    appendRoadSections(out, table.equations, table.profile, table.crossSection, table.superelevation);
    return out;
}

// Appends the sections that follow the main table; those without content are left out together
// with their markers. The blank lines between them are for people, as readRow passes over empty
// rows.
void appendRoadSections(std::string& out, const std::vector<StationEquation>& equations, const ProfileTable& profile,
                        const std::optional<CrossSection>& crossSection, const SuperelevationTable& superelevation)
{
    constexpr char kComma = ',';
    constexpr std::string_view kLineEnd = "\r\n";
    if (!equations.empty()) {
        std::string cell;
        out.append(kLineEnd);
        out.append(kEquationSection).append(kLineEnd);
        // Without this row the reader would still take the same three columns in this order.
        out.append("断前桩号,断后桩号,备注").append(kLineEnd);
        for (const StationEquation& equation : equations) {
            cell.clear();
            appendExactChainage(cell, equation.back);
            out.append(cell).push_back(kComma);
            cell.clear();
            appendExactChainage(cell, equation.ahead);
            out.append(cell).push_back(kComma);
            // The note is free text and may hold the delimiter, unlike the two chainages before
            // it.
            appendDelimitedField(out, equation.note, kComma);
            out.append(kLineEnd);
        }
    }
    if (!profile.rows.empty()) {
        out.append(kLineEnd);
        appendProfileSection(out, profile);
    }
    if (crossSection) {
        // One blank line opens the group of profile and cross-section: if a profile was written,
        // its blank line has served already.
        if (profile.rows.empty()) out.append(kLineEnd);
        appendCrossSectionSection(out, *crossSection);
    }
    if (!superelevation.empty()) {
        // Follows the same rule: a blank line is added here only if neither section before it has
        // brought one.
        if (profile.rows.empty() && !crossSection) out.append(kLineEnd);
        appendSuperelevationSections(out, superelevation);
    }
}

}  // namespace tav::route
