/*
 * Reads a road's vertical profile table, with optional cross-section and superelevation sections,
 * into one ProfileReading, and writes the profile and the cross section back as comma-separated
 * text. Each row goes to the reader of the section it stands in; rows outside the marked sections
 * belong to the profile. The readers fill the shared ProfileReading and add problems to its list
 * instead of stopping at the first one. The profile reader moves from title to head, perhaps a
 * second head row, and then data, and its finish must follow the last row, because only there are
 * missing columns told. The problems are sorted by row at the very end.
 */
#include "profile_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "bounded_file.h"
#include "chainage_name.h"
#include "delimited_text.h"
#include "jd_table_columns.h"
#include "table_cell_text.h"
#include "table_cells.h"
#include "text_encoding.h"

namespace tav::route {

namespace {

// What a heading of the 变坡点表 names.
enum class PH {
    // Radius is kept apart from the crest's and the sag's because a sheet may have a column for
    // each. The two grade kinds differ only in the factor applied when the row is read.
    Name, Chainage, Height, Radius, CrestRadius, SagRadius, Tangent, Tangent1, Tangent2, Length,
    Convexity, External, CurveStart, CurveEnd, GradePercent, GradePerMille, GradeLength, Ground,
};
// Taken from the last enumerator: a new kind has to be put before Ground, or the column table
// below would be too short for it.
constexpr std::size_t kHeadingCount = static_cast<std::size_t>(PH::Ground) + 1;

// The heading is compared byte for byte, so an entry must be spelled exactly as normalisedHeading
// gives it, or it will never match.
struct Alias {
    std::string_view heading;  // normalised
    PH kind;
};

// Headings whose unit changes the figure are listed with the unit. Were 坡度(‰) missing here,
// dropping the brackets would leave 坡度, a percentage, and 25 would be read as 0.25 instead of
// 0.025.
constexpr std::array kAliases{
    Alias{"变坡点", PH::Name}, Alias{"变坡点号", PH::Name}, Alias{"变坡点编号", PH::Name},
    Alias{"变坡点名", PH::Name}, Alias{"序号", PH::Name}, Alias{"编号", PH::Name}, Alias{"点号", PH::Name},
    Alias{"PVI", PH::Name}, Alias{"NAME", PH::Name},

    Alias{"桩号", PH::Chainage}, Alias{"变坡点桩号", PH::Chainage}, Alias{"里程", PH::Chainage},
    Alias{"变坡点里程", PH::Chainage}, Alias{"K", PH::Chainage}, Alias{"STATION", PH::Chainage},
    Alias{"CHAINAGE", PH::Chainage},

    Alias{"高程", PH::Height}, Alias{"变坡点高程", PH::Height}, Alias{"H", PH::Height},
    Alias{"设计高程", PH::Height}, Alias{"标高", PH::Height}, Alias{"变坡点标高", PH::Height},
    Alias{"ELEVATION", PH::Height},

    Alias{"竖曲线半径", PH::Radius}, Alias{"半径", PH::Radius}, Alias{"R", PH::Radius},
    Alias{"RADIUS", PH::Radius},
    Alias{"凸曲线半径", PH::CrestRadius}, Alias{"凸形竖曲线半径", PH::CrestRadius},
    Alias{"凸型竖曲线半径", PH::CrestRadius}, Alias{"竖曲线半径凸", PH::CrestRadius},
    Alias{"凸曲线", PH::CrestRadius}, Alias{"凸形", PH::CrestRadius}, Alias{"凸型", PH::CrestRadius},
    Alias{"凸", PH::CrestRadius},
    Alias{"凹曲线半径", PH::SagRadius}, Alias{"凹形竖曲线半径", PH::SagRadius},
    Alias{"凹型竖曲线半径", PH::SagRadius}, Alias{"竖曲线半径凹", PH::SagRadius},
    Alias{"凹曲线", PH::SagRadius}, Alias{"凹形", PH::SagRadius}, Alias{"凹型", PH::SagRadius},
    Alias{"凹", PH::SagRadius},

    Alias{"切线长", PH::Tangent}, Alias{"切线长度", PH::Tangent}, Alias{"竖曲线切线长", PH::Tangent},
    Alias{"T", PH::Tangent}, Alias{"TANGENT", PH::Tangent},
    Alias{"前切线长", PH::Tangent1}, Alias{"第一切线长", PH::Tangent1}, Alias{"T1", PH::Tangent1},
    Alias{"后切线长", PH::Tangent2}, Alias{"第二切线长", PH::Tangent2}, Alias{"T2", PH::Tangent2},
    Alias{"竖曲线长", PH::Length}, Alias{"竖曲线长度", PH::Length}, Alias{"曲线长", PH::Length},
    Alias{"曲线长度", PH::Length}, Alias{"L", PH::Length}, Alias{"LENGTH", PH::Length},

    Alias{"凸凹", PH::Convexity}, Alias{"凹凸", PH::Convexity}, Alias{"凸/凹", PH::Convexity},
    Alias{"凹/凸", PH::Convexity}, Alias{"竖曲线类型", PH::Convexity}, Alias{"曲线类型", PH::Convexity},

    Alias{"外距", PH::External}, Alias{"竖曲线外距", PH::External}, Alias{"外矢距", PH::External},
    Alias{"E", PH::External},
    Alias{"起点桩号", PH::CurveStart}, Alias{"竖曲线起点桩号", PH::CurveStart}, Alias{"竖曲线起点", PH::CurveStart},
    Alias{"起点", PH::CurveStart},
    Alias{"终点桩号", PH::CurveEnd}, Alias{"竖曲线终点桩号", PH::CurveEnd}, Alias{"竖曲线终点", PH::CurveEnd},
    Alias{"终点", PH::CurveEnd},

    Alias{"坡度", PH::GradePercent}, Alias{"纵坡", PH::GradePercent}, Alias{"纵坡度", PH::GradePercent},
    Alias{"坡度(%)", PH::GradePercent}, Alias{"纵坡(%)", PH::GradePercent}, Alias{"纵坡度(%)", PH::GradePercent},
    Alias{"坡度%", PH::GradePercent}, Alias{"纵坡%", PH::GradePercent}, Alias{"I", PH::GradePercent},
    Alias{"I(%)", PH::GradePercent}, Alias{"后坡度(%)", PH::GradePercent}, Alias{"后坡度", PH::GradePercent},
    Alias{"GRADE", PH::GradePercent},
    Alias{"坡度(‰)", PH::GradePerMille}, Alias{"纵坡(‰)", PH::GradePerMille}, Alias{"纵坡度(‰)", PH::GradePerMille},
    Alias{"坡度‰", PH::GradePerMille}, Alias{"纵坡‰", PH::GradePerMille}, Alias{"I(‰)", PH::GradePerMille},
    Alias{"坡长", PH::GradeLength}, Alias{"坡段长", PH::GradeLength}, Alias{"坡段长度", PH::GradeLength},
    Alias{"纵坡长", PH::GradeLength}, Alias{"坡长度", PH::GradeLength}, Alias{"后坡长", PH::GradeLength},

    Alias{"地面高程", PH::Ground}, Alias{"地面线高程", PH::Ground}, Alias{"地面标高", PH::Ground},
    Alias{"地面", PH::Ground}, Alias{"GROUND", PH::Ground},
};

std::optional<PH> lookUp(std::string_view normalised)
{
    if (normalised.empty()) return std::nullopt;
    for (const Alias& alias : kAliases) {
        if (alias.heading == normalised) return alias.kind;
    }
    return std::nullopt;
}

// A heading as written or without its units ("竖曲线半径(m)").
std::optional<PH> exactKindOf(const std::string& normalised)
{
    // The full text goes first, because the brackets may hold the unit that tells ‰ from %. Only
    // when it is unknown are they dropped.
    if (auto kind = lookUp(normalised)) return kind;
    return lookUp(headingWithoutBrackets(normalised));
}

// "竖曲线半径R(m)": as written, without its units, and a Chinese name
// followed by its letters (the Chinese name decides).
std::optional<PH> kindOf(const std::string& normalised)
{
    if (auto kind = exactKindOf(normalised)) return kind;
    const std::string bare = headingWithoutBrackets(normalised);
    // Counts the leading bytes of 0x80 and above, that is the Chinese part in UTF-8. For "竖曲线半径R"
    // it stops at 15, five characters of three bytes, and leaves "R" as the rest.
    std::size_t split = 0;
    while (split < bare.size() && static_cast<unsigned char>(bare[split]) >= 0x80) ++split;
    // A text that is wholly Chinese, or that starts with a plain letter, has nothing to split, and
    // has already been looked up as it stands.
    if (split == 0 || split == bare.size()) return std::nullopt;
    if (auto kind = lookUp(std::string_view(bare).substr(0, split))) return kind;
    // The letters decide only where the Chinese part is unknown.
    return lookUp(std::string_view(bare).substr(split));
}

// A heading under a group heading (竖曲线 over 半径, 切线长, 外距; 竖曲线半径
// over 凸 and 凹) reads first as the two together.
std::optional<PH> headingKindOf(std::string_view heading, std::string_view group)
{
    const std::string text = normalisedHeading(heading);
    const std::string groupText = normalisedHeading(group);
    // An empty cell below a group heading is a cell merged downwards, so the heading above names
    // the column. This is how 桩号 and 高程 survive a two-row head.
    if (text.empty()) return groupText.empty() ? std::nullopt : kindOf(groupText);
    if (groupText.empty()) return kindOf(text);
    // 竖曲线 over 半径 is looked up as 竖曲线半径. Only exact names count at this step, so that the leading
    // Chinese part of the joined text cannot decide too early.
    if (auto kind = exactKindOf(groupText + text)) return kind;
    // A heading that names its column by itself (凸曲线, 凹曲线 under
    // 竖曲线半径R(m)) is that column: the group's Chinese name alone would
    // read both as the one 竖曲线半径 and drop the second.
    if (auto kind = kindOf(text)) return kind;
    return kindOf(groupText + text);
}

std::vector<int> columnsOf(const std::vector<std::string>& header, const std::vector<std::string>* group)
{
    // One entry per kind, holding the index of its cell, or -1 where the table has no such column.
    std::vector<int> columns(kHeadingCount, -1);
    std::string over;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string_view above = group && i < group->size() ? std::string_view((*group)[i]) : std::string_view();
        // A group heading merged over several cells has its text only in the first of them, so it
        // is carried to the right until the next one. Under "竖曲线,," the headings 半径, 切线长 and 外距
        // all get 竖曲线 as their group.
        if (!normalisedHeading(above).empty()) over = above;
        const auto kind = headingKindOf(header[i], group ? std::string_view(over) : std::string_view());
        if (!kind) continue;
        int& at = columns[static_cast<std::size_t>(*kind)];
        if (at < 0) at = static_cast<int>(i);  // a kind met twice keeps its first column
    }
    return columns;
}

bool has(const std::vector<int>& columns, PH kind) { return columns[static_cast<std::size_t>(kind)] >= 0; }

// Percent and per mille end in the same ProfileColumn, since a grade is kept as a fraction
// whichever heading it had.
ProfileColumn columnOf(PH kind)
{
    switch (kind) {
    case PH::Name: return ProfileColumn::Name;
    case PH::Chainage: return ProfileColumn::Chainage;
    case PH::Height: return ProfileColumn::Height;
    case PH::Radius: return ProfileColumn::Radius;
    case PH::CrestRadius: return ProfileColumn::CrestRadius;
    case PH::SagRadius: return ProfileColumn::SagRadius;
    case PH::Tangent: return ProfileColumn::Tangent;
    case PH::Tangent1: return ProfileColumn::Tangent1;
    case PH::Tangent2: return ProfileColumn::Tangent2;
    case PH::Length: return ProfileColumn::Length;
    case PH::Convexity: return ProfileColumn::Convexity;
    case PH::External: return ProfileColumn::External;
    case PH::CurveStart: return ProfileColumn::CurveStart;
    case PH::CurveEnd: return ProfileColumn::CurveEnd;
    case PH::GradePercent:
    case PH::GradePerMille: return ProfileColumn::Grade;
    case PH::GradeLength: return ProfileColumn::GradeLength;
    case PH::Ground: return ProfileColumn::Ground;
    }
    return ProfileColumn::Name;
}

// Name and cell text come from the file and may have any length, so both are shortened before they
// are kept in a problem. The row number is the one later used for sorting.
RouteProblem cellProblem(ProblemKind kind, int row, const std::string& name, ProfileColumn column,
                         std::string_view text)
{
    RouteProblem problem;
    problem.kind = kind;
    problem.row = row;
    problem.jd = name.size() > kShownCellBytes ? shortened(name) : name;
    problem.profileColumn = column;
    problem.text = text.size() > kLongestFigureCell ? shortened(text) : std::string(text);
    return problem;
}

// A number of a cell, with the decimal comma of a semicolon file.
std::optional<double> numberOf(std::string_view cell, bool decimalComma)
{
    // Such a cell is not even tried as a number; the caller then reports it as not a number, with
    // its text shortened.
    if (cell.size() > kLongestFigureCell) return std::nullopt;
    return readWithDecimalComma(cell, decimalComma, readNumber);
}

// Heights, radii and lengths no road has.
constexpr double kLargestFigure = 1e9;

// Only the whole cell counts, never a part of it. Nothing is returned for other text, and the
// caller turns that into a problem.
std::optional<Convexity> convexityOf(std::string_view cell)
{
    const std::string text = normalisedHeading(cell);
    for (const std::string_view crest : {"凸", "凸形", "凸型", "CREST", "+"}) {
        if (text == crest) return Convexity::Crest;
    }
    for (const std::string_view sag : {"凹", "凹形", "凹型", "SAG", "-"}) {
        if (text == sag) return Convexity::Sag;
    }
    return std::nullopt;
}

// An absent column (-1) and a row too short for the column both read as an empty cell, so callers
// need no check of their own. The view points into the row and must not outlive it.
std::string_view cellAt(const std::vector<std::string>& cells, int at)
{
    if (at < 0 || static_cast<std::size_t>(at) >= cells.size()) return {};
    return trimmed(cells[static_cast<std::size_t>(at)]);
}

// The section marker in either width, with blanks or in 【】 brackets.
bool isSectionNamed(std::string_view cell, std::string_view name)
{
    const std::string heading = normalisedHeading(cell);
    return heading == "[" + std::string(name) + "]" || heading == "【" + std::string(name) + "】";
}

// One cell of text that names no column: a table's title, not its head.
bool isTitleLine(const std::vector<std::string>& cells)
{
    // A lone 纵坡竖曲线表 is a title. A lone 桩号 names a column and is not, so it is taken as the head. A
    // row without any filled cell gives false too.
    int filled = 0;
    for (const std::string& cell : cells) {
        if (isEmptyCell(cell)) continue;
        if (++filled > 1 || kindOf(normalisedHeading(cell))) return false;
    }
    return filled == 1;
}

}  // namespace

bool isProfileSection(std::string_view cell) { return isSectionNamed(cell, "纵断面"); }
bool isCrossSectionSection(std::string_view cell) { return isSectionNamed(cell, "横断面"); }

// Keeps a reference to the reading, which must outlive this reader.
ProfileSectionReader::ProfileSectionReader(ProfileReading& reading, bool decimalComma)
    : reading_(reading), decimalComma_(decimalComma), columns_(kHeadingCount, -1)
{
    // Set as soon as the reader is made, even if no row follows.
    reading_.profileGiven = true;
}

// Replaces the whole column map. For the second row of a head the map is built anew from both
// rows, and the row number moves on to the second, which is where missing columns are then
// reported.
void ProfileSectionReader::header(int number, const std::vector<std::string>& cells,
                                  const std::vector<std::string>* group)
{
    columns_ = columnsOf(cells, group);
    headerRow_ = number;
    headerFound_ = true;
}

// The state kept between calls decides what a row is: title, head, second head row or data. Rows
// must therefore come in the file's order.
void ProfileSectionReader::readRow(int number, const std::vector<std::string>& cells)
{
    // Blank rows change no state, so one between the two rows of a head does no harm.
    if (isEmptyRow(cells)) return;
    if (!headerFound_) {
        // A design sheet's title across the top (纵坡竖曲线表) above its head:
        // one cell that names no column.
        if (isTitleLine(cells)) return;
        // The first row that is not a title is taken as the head whatever it holds. If it names no
        // chainage or height, finish tells so.
        header(number, cells, nullptr);
        // Kept because the next row may turn out to be the lower half of the head, and then needs
        // these cells as its group headings.
        headerCells_ = cells;
        secondHeadPossible_ = true;
        return;
    }
    if (secondHeadPossible_) {
        // Only the first filled row after the head gets this chance; later rows are data even if a
        // cell happens to spell a heading.
        secondHeadPossible_ = false;
        // A design sheet's two-row head: the row under the header leaves the
        // chainage and the height empty (merged from above) and names
        // columns under the group headings.
        const bool placeEmpty = isEmptyCell(cellAt(cells, columns_[static_cast<std::size_t>(PH::Chainage)])) &&
                                isEmptyCell(cellAt(cells, columns_[static_cast<std::size_t>(PH::Height)]));
        // Both signs are needed. A data row that merely lacks its chainage and height names no
        // column, and goes on to be reported for the missing values.
        bool namesColumns = false;
        for (const std::string& cell : cells) namesColumns = namesColumns || kindOf(normalisedHeading(cell));
        if (placeEmpty && namesColumns) {
            // Under "桩号,高程,竖曲线," a row ",,半径,切线长" gives chainage 0, height 1, radius 2 and tangent
            // 3: the empty cells take the name above, the others the joined one.
            header(number, cells, &headerCells_);
            return;
        }
    }
    pviRow(number, cells);
}

// Reads one grade point. A bad cell adds a problem and leaves its figure empty, but the row is
// kept, so that the rest of it is still checked and shown.
void ProfileSectionReader::pviRow(int number, const std::vector<std::string>& cells)
{
    if (!has(columns_, PH::Chainage) || !has(columns_, PH::Height)) return;  // finish names the column
    // A bound on the list. It is tested once per row, so the last row read may go a little past
    // it; the rows after that are neither read nor kept.
    if (reading_.problems.size() >= 10'000) return;
    ProfileRow row;
    row.sourceRow = number;
    const auto cell = [&](PH kind) { return cellAt(cells, columns_[static_cast<std::size_t>(kind)]); };
    row.name = std::string(cell(PH::Name));
    if (isEmptyCell(row.name)) row.name.clear();
    const std::string name = row.name;
    std::vector<RouteProblem>& problems = reading_.problems;

    // A number of a column: nothing when absent or empty, a problem when it
    // is not a number or beyond any road's figures.
    const auto number_ = [&](PH kind) -> std::optional<double> {
        const std::string_view text = cell(kind);
        if (isEmptyCell(text)) return std::nullopt;
        // The range test that follows is written as "not within the bound", so that a NaN, for
        // which every comparison is false, also counts as out of range.
        auto value = numberOf(text, decimalComma_);
        if (!value) {
            problems.push_back(cellProblem(ProblemKind::NotANumber, number, name, columnOf(kind), text));
        } else if (!(std::abs(*value) <= kLargestFigure)) {
            problems.push_back(cellProblem(ProblemKind::OutOfRange, number, name, columnOf(kind), text));
            value.reset();
        }
        return value;
    };
    const auto chainage_ = [&](PH kind, bool required) -> std::optional<TypedChainage> {
        const std::string_view text = cell(kind);
        if (isEmptyCell(text)) {
            if (required) problems.push_back(cellProblem(ProblemKind::MissingValue, number, name, columnOf(kind), ""));
            return std::nullopt;
        }
        // The written form of a chainage is tried first, since only it can tell which occurrence
        // is meant.
        std::optional<TypedChainage> typed = readChainageName(text);
        if (!typed) {
            // A bare number is taken as metres at the first occurrence: 1200 becomes the value
            // 1200 with occurrence 1, marked as not given by the file.
            if (auto value = numberOf(text, decimalComma_)) typed = TypedChainage{Chainage{*value, 1}, false};
        }
        if (!typed) {
            problems.push_back(cellProblem(ProblemKind::NotANumber, number, name, columnOf(kind), text));
        } else if (!(std::abs(typed->chainage.value) <= kLargestFigure)) {
            problems.push_back(cellProblem(ProblemKind::OutOfRange, number, name, columnOf(kind), text));
            typed.reset();
        }
        return typed;
    };

    if (const auto place = chainage_(PH::Chainage, true)) {
        row.chainage = place->chainage;
        row.occurrenceGiven = place->occurrenceGiven;
    } else {
        // The row stays in the table without a place, which keeps the rows and their texts in step
        // and lets the row be written back with an empty chainage.
        row.placed = false;
    }
    row.height = number_(PH::Height);
    // number_ is silent about an empty cell, so the required height is checked here. A cell with
    // unreadable text has already been reported and must not be told twice.
    if (!row.height && isEmptyCell(cell(PH::Height))) {
        problems.push_back(cellProblem(ProblemKind::MissingValue, number, name, ProfileColumn::Height, ""));
    }
    // The radius: one column, or the crest's and the sag's.
    row.radius = number_(PH::Radius);
    for (const PH kind : {PH::CrestRadius, PH::SagRadius}) {
        // A row with an empty crest cell and 8000 in the sag cell gets radius 8000, and remembers
        // the sag column so that it is written back there. A radius already found is kept, but the
        // other cell is still read, so a bad number in it is reported.
        if (auto radius = number_(kind); radius && !row.radius) {
            row.radius = radius;
            row.radiusColumn = columnOf(kind);
        }
    }
    // 切线长 "60/100": unequal tangents in one cell.
    if (const std::string_view text = cell(PH::Tangent); text.find('/') != std::string_view::npos &&
                                                         !isEmptyCell(text)) {
        const std::size_t slash = text.find('/');
        const auto t1 = numberOf(trimmed(text.substr(0, slash)), decimalComma_);
        const auto t2 = numberOf(trimmed(text.substr(slash + 1)), decimalComma_);
        // One unreadable half drops both, so a slash cell never leaves a point with a single
        // tangent.
        if (!t1 || !t2) {
            problems.push_back(cellProblem(ProblemKind::NotANumber, number, name, ProfileColumn::Tangent, text));
        } else if (!(std::abs(*t1) <= kLargestFigure && std::abs(*t2) <= kLargestFigure)) {
            problems.push_back(cellProblem(ProblemKind::OutOfRange, number, name, ProfileColumn::Tangent, text));
        } else {
            row.tangent1 = t1;
            row.tangent2 = t2;
        }
    } else {
        row.tangent = number_(PH::Tangent);
    }
    // Read after the slash cell, so a figure in a column of its own replaces the half found there.
    if (auto t1 = number_(PH::Tangent1)) row.tangent1 = t1;
    if (auto t2 = number_(PH::Tangent2)) row.tangent2 = t2;
    row.length = number_(PH::Length);
    if (const std::string_view text = cell(PH::Convexity); !isEmptyCell(text)) {
        if (const auto convexity = convexityOf(text)) {
            row.convexity = *convexity;
        } else {
            problems.push_back(cellProblem(ProblemKind::UnknownConvexity, number, name, ProfileColumn::Convexity, text));
        }
    }
    row.ground = number_(PH::Ground);
    // From here to the grade length, figures go into the row's list of checks and not into its own
    // fields. Cells that are empty or bad add no entry.
    if (auto e = number_(PH::External)) row.checks.push_back({ProfileColumn::External, *e});
    for (const PH kind : {PH::CurveStart, PH::CurveEnd}) {
        // Only the value is kept for a check; an occurrence written in the cell is not carried
        // over.
        if (const auto at = chainage_(kind, false)) row.checks.push_back({columnOf(kind), at->chainage.value});
    }
    // Kept as a fraction: 2.5 under percent and 25 under per mille both give 0.025. The per mille
    // column is asked only when the percent column gave no number.
    if (auto grade = number_(PH::GradePercent)) {
        row.checks.push_back({ProfileColumn::Grade, *grade / 100.0});
    } else if (auto perMille = number_(PH::GradePerMille)) {
        row.checks.push_back({ProfileColumn::Grade, *perMille / 1000.0});
    }
    if (auto length = number_(PH::GradeLength)) row.checks.push_back({ProfileColumn::GradeLength, *length});

    // The cells as written, one entry for each row of the profile at the same index. Nothing may
    // return between this line and the push of the row below, or the two lists would drift apart.
    ProfileRowTexts& texts = reading_.rowTexts.emplace_back();
    texts.name = std::string(cell(PH::Name));
    texts.chainage = std::string(cell(PH::Chainage));
    texts.height = std::string(cell(PH::Height));
    texts.radius = std::string(has(columns_, PH::Radius) ? cell(PH::Radius) : std::string_view());
    // Without text in the common radius column, the text comes from the column that supplied the
    // radius: the sag's if it was that one, otherwise the crest's.
    if (texts.radius.empty()) texts.radius = std::string(cell(row.radiusColumn == ProfileColumn::SagRadius ? PH::SagRadius
                                                                                                       : PH::CrestRadius));
    texts.tangent = std::string(cell(PH::Tangent));
    texts.length = std::string(cell(PH::Length));
    texts.convexity = std::string(cell(PH::Convexity));
    texts.ground = std::string(cell(PH::Ground));
    // Moved last, because the texts above still read the row's radius column.
    reading_.profile.rows.push_back(std::move(row));
}

// To be called once, after the last row. Data rows are passed over in silence while the chainage
// or height column is missing, so this is the only place where that is told.
void ProfileSectionReader::finish()
{
    // A 地面高程 column gives the ground line at the PVIs; it is placed when
    // the profile is computed.
    for (const PH kind : {PH::Chainage, PH::Height}) {
        // Without any head both columns are reported, which also covers a section marker with no
        // rows under it.
        if (headerFound_ && has(columns_, kind)) continue;
        RouteProblem problem;
        problem.kind = ProblemKind::MissingColumn;
        problem.row = headerRow_;
        problem.profileColumn = columnOf(kind);
        reading_.problems.push_back(problem);
    }
}

CrossSectionReader::CrossSectionReader(ProfileReading& reading, bool decimalComma)
    : reading_(reading), decimalComma_(decimalComma)
{
    // Created only once. A further cross-section marker starts a new reader on the same section,
    // so later values replace earlier ones and items not repeated keep theirs.
    if (!reading_.section) reading_.section = CrossSection{};
}

void CrossSectionReader::readRow(int number, const std::vector<std::string>& cells)
{
    if (isEmptyRow(cells)) return;
    const std::string first = headingWithoutBrackets(normalisedHeading(cellAt(cells, 0)));
    // The heading is looked for only in the first filled row. Without one, the positions the
    // reader started with stay in force.
    if (!headerSeen_ && (first == "项目" || first == "ITEM")) {
        headerSeen_ = true;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string heading = headingWithoutBrackets(normalisedHeading(cells[i]));
            // The columns may stand in any order: "项目,右,左" puts the right side at 1 and the left
            // at 2.
            if (heading == "项目" || heading == "ITEM") item_ = static_cast<int>(i);
            if (heading == "左" || heading == "左侧" || heading == "LEFT") left_ = static_cast<int>(i);
            if (heading == "右" || heading == "右侧" || heading == "RIGHT") right_ = static_cast<int>(i);
        }
        return;
    }
    // The first row that is not the heading ends the search for one, so a later 项目 row is treated
    // as an item like any other.
    headerSeen_ = true;
    CrossSection& section = *reading_.section;
    std::vector<RouteProblem>& problems = reading_.problems;
    const std::string item = headingWithoutBrackets(normalisedHeading(cellAt(cells, item_)));
    const auto sectionProblem = [&](ProblemKind kind, ProfileColumn column, std::string_view text) {
        problems.push_back(cellProblem(kind, number, "", column, text));
    };
    if (item == "设计高程位置") {
        // This item has one answer for both sides, taken from the left cell. An empty cell means
        // the centre line.
        const std::string at = headingWithoutBrackets(normalisedHeading(cellAt(cells, left_)));
        if (at == "中线" || at == "中心线" || at == "路中线" || at.empty()) {
            section.designHeightAt = DesignHeightAt::CentreLine;
        } else if (at == "路基边缘" || at == "路基边线") {
            section.designHeightAt = DesignHeightAt::SubgradeEdge;
        } else if (at == "中央分隔带边缘" || at == "分隔带边缘") {
            section.designHeightAt = DesignHeightAt::MedianEdge;
        } else {
            sectionProblem(ProblemKind::UnknownHeightPosition, ProfileColumn::SectionLeft, cellAt(cells, left_));
        }
        return;
    }
    // Widths in metres, slopes in percent (a fraction here).
    struct Item {
        std::string_view name;
        // A pointer to member, so that one entry serves both the left and the right side.
        double SideSection::*member;
        bool slope;
    };
    // The two names for the median lead to the same member, and neither is halved: the figure
    // under each side is taken as the width on that side of the centre.
    constexpr std::array<Item, 6> kItems{{
        {"中央分隔带", &SideSection::medianHalfWidth, false},
        {"行车道", &SideSection::carriageway, false},
        {"路拱横坡", &SideSection::crownSlope, true},
        {"路肩", &SideSection::shoulder, false},
        {"路肩横坡", &SideSection::shoulderSlope, true},
        {"中央分隔带半宽", &SideSection::medianHalfWidth, false},
    }};
    const Item* found = nullptr;
    for (const Item& known : kItems) {
        // The name may carry the ending 宽度 or 宽, so 行车道宽度 is the same item as 行车道.
        if (item == known.name || item == std::string(known.name) + "宽度" || item == std::string(known.name) + "宽") {
            found = &known;
        }
    }
    if (!found) {
        sectionProblem(ProblemKind::UnknownSectionItem, ProfileColumn::SectionItem, cellAt(cells, item_));
        return;
    }
    // Holds the left figure as written, before a slope is divided by 100, because the right side
    // may copy it and is scaled on its own.
    std::optional<double> leftValue;
    // Left has to come before right, since an empty right cell takes the left one's value.
    for (const auto& [at, column, side] :
         {std::tuple{left_, ProfileColumn::SectionLeft, &section.left},
          std::tuple{right_, ProfileColumn::SectionRight, &section.right}}) {
        const std::string_view text = cellAt(cells, at);
        std::optional<double> value;
        if (isEmptyCell(text)) {
            // "行车道,7.5," gives 7.5 on both sides, while an empty left cell means 0. If the left
            // cell was bad, the copy is empty as well and no second problem is raised.
            value = column == ProfileColumn::SectionRight ? leftValue : std::optional<double>(0.0);
        } else {
            value = numberOf(text, decimalComma_);
            if (!value) {
                sectionProblem(ProblemKind::NotANumber, column, text);
            } else if (!(std::abs(*value) <= kLargestFigure)) {
                sectionProblem(ProblemKind::OutOfRange, column, text);
                value.reset();
            } else if (!found->slope && *value < 0) {
                // Only widths are refused below zero; a slope may be negative. The figure itself
                // goes into the problem beside the text.
                RouteProblem problem = cellProblem(ProblemKind::NegativeLength, number, "", column, text);
                problem.given = *value;
                problems.push_back(problem);
                value.reset();
            }
        }
        if (column == ProfileColumn::SectionLeft) leftValue = value;
        // A slope of 2 is stored as 0.02, a width as it is. After a problem nothing is written, so
        // the section keeps the value it had.
        if (value) (*side).*(found->member) = found->slope ? *value / 100.0 : *value;
    }
}

namespace {

// A superelevation section ends: its problems join the file's.
void endSuperelevation(ProfileReading& reading, std::optional<SuperelevationSectionReader>& superelevation)
{
    // Nothing to do when no such section is open, so it can be called at every place where one
    // might end.
    if (!superelevation) return;
    superelevation->finish();
    superelevation.reset();
    // The problems are copied into the common list and cleared here, so that the end of a later
    // superelevation section does not add them a second time.
    std::vector<RouteProblem>& problems = reading.superelevation.problems;
    reading.problems.insert(reading.problems.end(), problems.begin(), problems.end());
    problems.clear();
}

// Takes a row that opens a superelevation section or lies in one; false
// for any other row, which ends such a section when it opens another.
bool superelevationRow(ProfileReading& reading, std::optional<SuperelevationSectionReader>& superelevation, int number,
                       const std::vector<std::string>& cells, bool decimalComma)
{
    const std::string_view first = cells.empty() ? std::string_view() : std::string_view(cells.front());
    const bool perCurve = isSuperelevationSection(first);
    if (perCurve || isSlopeWidthSection(first)) {
        // A marker closes the section still open, whichever form it has, before the new reader
        // starts.
        endSuperelevation(reading, superelevation);
        superelevation.emplace(reading.superelevation,
                               perCurve ? SuperelevationSectionReader::Form::PerCurve
                                        : SuperelevationSectionReader::Form::ByChainage,
                               decimalComma);
        return true;
    }
    if (!superelevation) return false;
    if (isProfileSection(first) || isCrossSectionSection(first)) {
        // Closed here, but the marker row is still given back as not taken, because the caller
        // must open the section it names.
        endSuperelevation(reading, superelevation);
        return false;
    }
    superelevation->readRow(number, cells);
    return true;
}

}  // namespace

// Reads rows that are already split into cells. No decimal comma is allowed for, since there is no
// delimiter to tell it by. Every row counts in the numbering, blank rows and markers too, starting
// at firstRowNumber.
ProfileReading readProfileCells(const std::vector<std::vector<std::string>>& rows, int firstRowNumber)
{
    ProfileReading reading;
    std::optional<ProfileSectionReader> profile;
    std::optional<CrossSectionReader> section;
    std::optional<SuperelevationSectionReader> superelevation;
    int number = firstRowNumber;
    for (const std::vector<std::string>& given : rows) {
        std::vector<std::string> cells = given;
        for (std::string& cell : cells) trimCell(cell);
        const int at = number++;
        // Asked before the other markers are looked at, because an open superelevation section has
        // to see them in order to end. A row it takes also ends an open cross section.
        if (superelevationRow(reading, superelevation, at, cells, false)) {
            section.reset();
            continue;
        }
        if (!cells.empty() && isCrossSectionSection(cells.front())) {
            // Replaces the reader, so each cross-section marker may be followed by a heading of
            // its own.
            section.emplace(reading, false);
            continue;
        }
        if (!cells.empty() && isProfileSection(cells.front())) {
            section.reset();
            // One profile reader serves the whole table: after a second profile marker the rows go
            // on under the columns already found.
            if (!profile) profile.emplace(reading, false);
            continue;
        }
        if (section) {
            section->readRow(at, cells);
            continue;
        }
        // A plain table without any marker is a profile. The reader is made only when a row needs
        // it, so a table in which none does is not reported for missing profile columns.
        if (!profile) profile.emplace(reading, false);
        profile->readRow(at, cells);
    }
    if (profile) profile->finish();
    endSuperelevation(reading, superelevation);
    // Missing columns and superelevation problems are added late, so the list is not yet in row
    // order. The stable sort keeps problems of the same row in the order they were found.
    std::stable_sort(reading.problems.begin(), reading.problems.end(),
                     [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
    return reading;
}

ProfileReading readProfileText(std::string_view bytes)
{
    // Builds a fresh reading with one problem, so whatever was read before the refusal is dropped.
    const auto refused = [](ProblemKind kind, std::string text) {
        ProfileReading reading;
        RouteProblem problem;
        problem.kind = kind;
        problem.text = std::move(text);
        reading.problems.push_back(problem);
        return reading;
    };
    if (bytes.size() > kMaxProfileFileBytes) return refused(ProblemKind::UnreadableFile, "文件超过 64 MB");
    const auto decoded = decodeText(bytes);
    // A zero byte inside decoded text means that this is no text file, and it is refused in the
    // same way as an unknown encoding.
    if (!decoded || decoded->utf8.find('\0') != std::string::npos) return refused(ProblemKind::UnknownEncoding, "");
    const char delimiter = detectDelimiter(decoded->utf8);
    DelimitedRecords records(decoded->utf8, delimiter);
    ProfileReading reading;
    std::optional<ProfileSectionReader> profile;
    std::optional<CrossSectionReader> section;
    std::optional<SuperelevationSectionReader> superelevation;
    std::vector<std::string> cells;
    // Only where semicolons part the cells is a comma free to be a decimal mark: then "12,5" is
    // one cell, while with commas it would be two.
    const bool decimalComma = delimiter == ';';
    while (records.next(cells)) {
        // The whole file is refused instead of being cut short, so no partial profile is returned
        // as if it were complete.
        if (records.recordNumber() > kMaxProfileRows) {
            return refused(ProblemKind::UnreadableFile, "超过 " + std::to_string(kMaxProfileRows) + " 行");
        }
        for (std::string& cell : cells) trimCell(cell);
        // From here the rows are routed just as in readProfileCells; a change to the order of
        // these tests belongs in both.
        if (superelevationRow(reading, superelevation, records.recordNumber(), cells, decimalComma)) {
            section.reset();
            continue;
        }
        if (!cells.empty() && isCrossSectionSection(cells.front())) {
            section.emplace(reading, decimalComma);
            continue;
        }
        if (!cells.empty() && isProfileSection(cells.front())) {
            section.reset();
            if (!profile) profile.emplace(reading, decimalComma);
            continue;
        }
        if (section) {
            section->readRow(records.recordNumber(), cells);
            continue;
        }
        if (!profile) profile.emplace(reading, decimalComma);
        profile->readRow(records.recordNumber(), cells);
    }
    if (profile) profile->finish();
    endSuperelevation(reading, superelevation);
    std::stable_sort(reading.problems.begin(), reading.problems.end(),
                     [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
    return reading;
}

ProfileReading readProfileFile(const std::string& path)
{
    const BoundedFile file = readBoundedFile(path, kMaxProfileFileBytes);
    // Bytes are missing both for a file over the bound and for one that could not be read; the
    // flag chooses the wording.
    if (!file.bytes) {
        ProfileReading reading;
        RouteProblem problem;
        problem.kind = ProblemKind::UnreadableFile;
        problem.text = file.tooLarge ? "文件超过 64 MB" : file.reason;
        reading.problems.push_back(problem);
        return reading;
    }
    return readProfileText(*file.bytes);
}

// Appends to the text already there. An empty table writes nothing, not even the marker, so that
// reading the text back does not find a profile without its columns.
void appendProfileSection(std::string& out, const ProfileTable& profile)
{
    if (profile.rows.empty()) return;
    // A first pass over the rows finds which optional columns hold a value at all; the others are
    // left out of the head.
    bool crestOrSag = false, anyRadius = false, anyTangent = false, anyUnequal = false, anyLength = false;
    bool anyConvexity = false, anyGround = false;
    // Indexed by ProfileColumn and sized up to SectionRight, so a column used for a check must not
    // stand after it in the enum.
    std::array<bool, static_cast<std::size_t>(ProfileColumn::SectionRight) + 1> checked{};
    for (const ProfileRow& row : profile.rows) {
        if (row.radius) (row.radiusColumn == ProfileColumn::Radius ? anyRadius : crestOrSag) = true;
        anyTangent = anyTangent || row.tangent;
        anyUnequal = anyUnequal || row.tangent1 || row.tangent2;
        anyLength = anyLength || row.length;
        anyConvexity = anyConvexity || row.convexity != Convexity::Unstated;
        anyGround = anyGround || row.ground;
        for (const ProfileCheck& check : row.checks) checked[static_cast<std::size_t>(check.column)] = true;
    }
    std::vector<ProfileColumn> columns{ProfileColumn::Name, ProfileColumn::Chainage, ProfileColumn::Height};
    // With no radius in any row the common radius column is still written, so the table always has
    // a place for one.
    if (anyRadius || !crestOrSag) columns.push_back(ProfileColumn::Radius);
    if (crestOrSag) {
        columns.push_back(ProfileColumn::CrestRadius);
        columns.push_back(ProfileColumn::SagRadius);
    }
    if (anyTangent) columns.push_back(ProfileColumn::Tangent);
    if (anyUnequal) {
        columns.push_back(ProfileColumn::Tangent1);
        columns.push_back(ProfileColumn::Tangent2);
    }
    if (anyLength) columns.push_back(ProfileColumn::Length);
    if (anyConvexity) columns.push_back(ProfileColumn::Convexity);
    if (anyGround) columns.push_back(ProfileColumn::Ground);
    for (const ProfileColumn check : {ProfileColumn::External, ProfileColumn::CurveStart, ProfileColumn::CurveEnd,
                                      ProfileColumn::Grade, ProfileColumn::GradeLength}) {
        if (checked[static_cast<std::size_t>(check)]) columns.push_back(check);
    }
    constexpr std::string_view kLineEnd = "\r\n";
    out.append("[纵断面]").append(kLineEnd);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) out.push_back(',');
        // The unit is written into the heading because the cells below are scaled to percent: a
        // stored 0.025 appears as 2.5, and is divided by 100 again when read.
        out.append(columns[i] == ProfileColumn::Grade ? "坡度(%)" : columnHeading(columns[i]));
    }
    out.append(kLineEnd);
    std::string cell;
    for (const ProfileRow& row : profile.rows) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) out.push_back(',');
            cell.clear();
            // A missing figure leaves the cell empty and not 0, so that it is read back as
            // missing.
            const auto optional = [&cell](const std::optional<double>& value) {
                if (value) appendExactNumber(cell, *value);
            };
            // Writes the first check of the given column and leaves the cell empty if the row has
            // none. The scale is not applied to a chainage.
            const auto check = [&](ProfileColumn column, double scale, bool chainage) {
                for (const ProfileCheck& given : row.checks) {
                    if (given.column != column) continue;
                    if (chainage) {
                        appendExactChainage(cell, given.value);
                    } else {
                        appendExactNumber(cell, given.value * scale);
                    }
                    return;
                }
            };
            switch (columns[i]) {
            case ProfileColumn::Name: cell = row.name; break;
            case ProfileColumn::Chainage:
                if (!row.placed) break;
                appendExactChainage(cell, row.chainage.value);
                // An occurrence goes in brackets after the chainage when the file gave it or when
                // it is above 1. Without the "(2)", a second occurrence would be read back as an
                // unstated first.
                if (row.occurrenceGiven || row.chainage.occurrence > 1) {
                    cell.append("(").append(std::to_string(row.chainage.occurrence)).append(")");
                }
                break;
            case ProfileColumn::Height: optional(row.height); break;
            case ProfileColumn::Radius:
            case ProfileColumn::CrestRadius:
            case ProfileColumn::SagRadius:
                // A table may have all three radius columns; the figure appears only under the one
                // it came from, and the other two stay empty.
                if (row.radiusColumn == columns[i]) optional(row.radius);
                break;
            case ProfileColumn::Tangent: optional(row.tangent); break;
            case ProfileColumn::Tangent1: optional(row.tangent1); break;
            case ProfileColumn::Tangent2: optional(row.tangent2); break;
            case ProfileColumn::Length: optional(row.length); break;
            case ProfileColumn::Convexity:
                if (row.convexity != Convexity::Unstated) cell = row.convexity == Convexity::Crest ? "凸" : "凹";
                break;
            case ProfileColumn::Ground: optional(row.ground); break;
            case ProfileColumn::External: check(ProfileColumn::External, 1.0, false); break;
            case ProfileColumn::CurveStart: check(ProfileColumn::CurveStart, 1.0, true); break;
            case ProfileColumn::CurveEnd: check(ProfileColumn::CurveEnd, 1.0, true); break;
            case ProfileColumn::Grade: check(ProfileColumn::Grade, 100.0, false); break;
            case ProfileColumn::GradeLength: check(ProfileColumn::GradeLength, 1.0, false); break;
            // These belong to the cross section and are never put into the column list above; they
            // are named so that the switch covers the whole enum.
            case ProfileColumn::SectionItem:
            case ProfileColumn::SectionLeft:
            case ProfileColumn::SectionRight: break;
            }
            appendDelimitedField(out, cell, ',');
        }
        out.append(kLineEnd);
    }
    // A blank line between sections; the profile and cross-section readers pass over it.
    out.append(kLineEnd);
}

// Writes each item of the section, zeros included, in the units the reader expects.
void appendCrossSectionSection(std::string& out, const CrossSection& section)
{
    constexpr std::string_view kLineEnd = "\r\n";
    out.append("[横断面]").append(kLineEnd).append("项目,左,右").append(kLineEnd);
    // One answer for both sides, written in the left column where the reader looks for it; the
    // right cell stays empty.
    out.append("设计高程位置,");
    switch (section.designHeightAt) {
    case DesignHeightAt::CentreLine: out.append("中线"); break;
    case DesignHeightAt::SubgradeEdge: out.append("路基边缘"); break;
    case DesignHeightAt::MedianEdge: out.append("中央分隔带边缘"); break;
    }
    out.append(",").append(kLineEnd);
    const auto item = [&](std::string_view name, double SideSection::*member, double scale) {
        out.append(name);
        // Both sides are always written. An empty right cell would be read as a copy of the left,
        // so a left width of 7.5 with a right width of 0 has to appear as 7.5 and 0.
        for (const SideSection* side : {&section.left, &section.right}) {
            out.push_back(',');
            appendExactNumber(out, side->*member * scale);
        }
        out.append(kLineEnd);
    };
    // The width of one side is written under this name as it is, and the reader stores it in the
    // same member without halving.
    item("中央分隔带", &SideSection::medianHalfWidth, 1.0);
    item("行车道", &SideSection::carriageway, 1.0);
    // Slopes go back to percent: 0.02 is written as 2.
    item("路拱横坡", &SideSection::crownSlope, 100.0);
    item("路肩", &SideSection::shoulder, 1.0);
    item("路肩横坡", &SideSection::shoulderSlope, 100.0);
    out.append(kLineEnd);
}

}  // namespace tav::route
