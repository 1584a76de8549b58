/*
 * Reads the texts of the two grids into a route table and writes such a table back as texts. On
 * reading, each cell goes through one number or chainage reader, and what does not read becomes a
 * problem carrying its row and column, while reading goes on with the next cell. On writing,
 * numbers are given in forms those same readers take back unchanged. Two further paths, for a
 * pasted block and for a file's text, only move cell texts into grid columns by their headings and
 * leave the number reading to readJdGrid.
 */
#include "jd_grid_table.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "delimited_text.h"
#include "design_text.h"
#include "jd_table_columns.h"
#include "number_rules.h"
#include "number_text.h"

namespace tav::route_window {

namespace {

using route::JdColumn;
using route::ProblemKind;
using route::RouteProblem;
using route::Severity;

// The result is a view into the argument's characters, so that text must outlive it; callers that
// keep it copy it into a string.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Blankness is judged after the same conversion that readCellNumber makes, so both agree on which
// cells count as empty.
bool isBlank(const std::string& text) { return trimmed(asciiNumberForms(text)).empty(); }

RouteProblem cellProblem(ProblemKind kind, int row, const std::string& jd, JdColumn column, const std::string& text)
{
    RouteProblem problem;
    problem.severity = Severity::Error;
    problem.kind = kind;
    problem.row = row;
    problem.jd = jd;
    problem.hasColumn = true;
    problem.column = column;
    problem.text = std::string(trimmed(text));
    return problem;
}

// The shortest text that reads back to the same double.
std::string exactNumberText(double value)
{
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error code needs no check.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Kilometre form is used only for whole millimetres: 3628.633 gives 3628633 mm and so K3+628.633,
// while 3628.6335 gives 3628633.5 mm and stays a plain number. The tolerance absorbs the rounding
// of the multiplication by 1000.
std::string chainageCellText(double chainage)
{
    const double millimetres = chainage * 1000;
    if (std::abs(millimetres - std::round(millimetres)) < 1e-6 && std::abs(chainage) < 1e12) {
        std::string k = kilometreText(chainage);
        // The text must read back to exactly the same double; otherwise the plain form below is
        // used, so writing a table into the grid does not shift a chainage.
        double back = 0;
        if (readCellChainage(k, back) && back == chainage) return k;
    }
    return exactNumberText(chainage);
}

std::string optionalText(const std::optional<double>& value)
{
    return value ? exactNumberText(*value) : std::string();
}

}  // namespace

route::JdColumn routeColumn(JdGridColumn column) noexcept
{
    switch (column) {
    case JdGridColumn::Name: return JdColumn::Name;
    case JdGridColumn::X: return JdColumn::X;
    case JdGridColumn::Y: return JdColumn::Y;
    case JdGridColumn::Chainage: return JdColumn::Chainage;
    case JdGridColumn::Radius: return JdColumn::Radius;
    case JdGridColumn::Ls1: return JdColumn::Ls1;
    case JdGridColumn::Ls2: return JdColumn::Ls2;
    case JdGridColumn::A1: return JdColumn::A1;
    case JdGridColumn::A2: return JdColumn::A2;
    }
    // Reached only by a value outside the enumerators.
    return JdColumn::Name;
}

// Searches through routeColumn, so the mapping is written down in one place and both directions
// agree. On false, out is left as it was.
bool gridColumn(route::JdColumn column, JdGridColumn& out) noexcept
{
    for (std::size_t i = 0; i < kJdGridColumns; ++i) {
        const auto candidate = static_cast<JdGridColumn>(i);
        if (routeColumn(candidate) == column) {
            out = candidate;
            return true;
        }
    }
    return false;
}

// The value is written only on success, so a caller's default survives a cell that does not read.
bool readCellNumber(const std::string& text, double& value)
{
    const std::string ascii = asciiNumberForms(text);
    const std::string_view t = trimmed(ascii);
    if (t.empty()) return false;
    // Words such as inf and nan, and hexadecimal forms, are never numbers.
    const char first = t.front();
    // This stops inf and nan at their first letter. A signed -inf gets past here and is refused by
    // the finite check below; 0x1A parses as 0, stops at the x and fails the end check.
    if (!(first == '-' || first == '+' || first == '.' || (first >= '0' && first <= '9'))) return false;
    std::string_view digits = t;
    // std::from_chars does not accept a leading plus sign.
    if (first == '+') digits.remove_prefix(1);
    double parsed = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), parsed, std::chars_format::general);
    // The whole text has to be consumed, so 12.5m is refused, and so is 1e999, which is out of
    // range.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// The plain number is tried first, and the kilometre form only when that fails. As in
// readCellNumber, the value stays untouched on false.
bool readCellChainage(const std::string& text, double& value)
{
    if (readCellNumber(text, value)) return true;
    if (const std::optional<double> k = readKilometreChainage(text)) {
        value = *k;
        return true;
    }
    return false;
}

// Collects all problems in one pass instead of stopping at the first. A JD row with unreadable
// cells still enters the table, with those fields at their defaults, so the table may be computed
// only when both problem lists are empty.
JdGridReading readJdGrid(const std::vector<JdGridRow>& jdRows, const std::vector<EquationGridRow>& equationRows)
{
    JdGridReading reading;
    bool first = true;
    for (std::size_t i = 0; i < jdRows.size(); ++i) {
        const JdGridRow& cells = jdRows[i];
        bool empty = true;
        for (const std::string& cell : cells) empty = empty && isBlank(cell);
        if (empty) continue;

        route::JdRow row;
        // Counted from the grid index, not from the rows kept: with grid row 2 blank, the row
        // after it is still 3. Number and name are set before the cells are read because the
        // lambdas below put them into their problems.
        row.sourceRow = static_cast<int>(i) + 1;
        row.name = std::string(trimmed(cells[static_cast<std::size_t>(JdGridColumn::Name)]));
        const auto text = [&cells](JdGridColumn column) -> const std::string& {
            return cells[static_cast<std::size_t>(column)];
        };
        const auto required = [&](JdGridColumn column, double& out) {
            if (isBlank(text(column)))
                reading.problems.push_back(
                    cellProblem(ProblemKind::MissingValue, row.sourceRow, row.name, routeColumn(column), {}));
            else if (!readCellNumber(text(column), out))
                reading.problems.push_back(
                    cellProblem(ProblemKind::NotANumber, row.sourceRow, row.name, routeColumn(column), text(column)));
        };
        // An empty cell leaves the value unset, which stays distinct from a typed 0.
        const auto optional = [&](JdGridColumn column, std::optional<double>& out) {
            if (isBlank(text(column))) return;
            double value = 0;
            if (readCellNumber(text(column), value))
                out = value;
            else
                reading.problems.push_back(
                    cellProblem(ProblemKind::NotANumber, row.sourceRow, row.name, routeColumn(column), text(column)));
        };
        required(JdGridColumn::X, row.point.x);
        required(JdGridColumn::Y, row.point.y);

        const std::string& chainageCell = text(JdGridColumn::Chainage);
        if (isBlank(chainageCell)) {
            // Only the first row with content must have a chainage. Blank rows above it do not
            // count, since they are skipped before the flag is cleared at the end of the loop.
            if (first)
                reading.problems.push_back(
                    cellProblem(ProblemKind::MissingValue, row.sourceRow, row.name, JdColumn::Chainage, {}));
        } else {
            double chainage = 0;
            if (readCellChainage(chainageCell, chainage))
                row.chainage = chainage;
            else
                reading.problems.push_back(
                    cellProblem(ProblemKind::NotANumber, row.sourceRow, row.name, JdColumn::Chainage, chainageCell));
        }

        // An empty radius cell becomes 0 in the table, and jdGridTexts turns 0 back into an empty
        // cell.
        std::optional<double> radius;
        optional(JdGridColumn::Radius, radius);
        row.radius = radius.value_or(0);
        optional(JdGridColumn::Ls1, row.ls1);
        optional(JdGridColumn::Ls2, row.ls2);
        optional(JdGridColumn::A1, row.a1);
        optional(JdGridColumn::A2, row.a2);
        reading.table.rows.push_back(std::move(row));
        first = false;
    }

    // Unlike a JD row, an equation missing either chainage is reported and left out of the table.
    // A row holding just a note is not empty, so it yields two missing-value problems.
    for (std::size_t i = 0; i < equationRows.size(); ++i) {
        const EquationGridRow& cells = equationRows[i];
        bool empty = true;
        for (const std::string& cell : cells) empty = empty && isBlank(cell);
        if (empty) continue;
        route::StationEquation equation;
        equation.sourceRow = static_cast<int>(i) + 1;
        equation.note = std::string(trimmed(cells[static_cast<std::size_t>(EquationGridColumn::Note)]));
        bool complete = true;
        for (const EquationGridColumn column : {EquationGridColumn::Back, EquationGridColumn::Ahead}) {
            const std::string& cellText = cells[static_cast<std::size_t>(column)];
            double value = 0;
            // Kept apart from the reading result because it decides whether the problem is a
            // missing value or text that is not a number.
            const bool blank = isBlank(cellText);
            if (!blank && readCellChainage(cellText, value)) {
                (column == EquationGridColumn::Back ? equation.back : equation.ahead) = value;
                continue;
            }
            complete = false;
            reading.equationProblems.push_back(
                cellProblem(blank ? ProblemKind::MissingValue : ProblemKind::NotANumber, equation.sourceRow, {},
                            column == EquationGridColumn::Back ? JdColumn::EquationBack : JdColumn::EquationAhead,
                            cellText));
        }
        if (complete) reading.table.equations.push_back(std::move(equation));
    }
    return reading;
}

// Works in two steps: the first row decides which grid columns each block column feeds, then the
// rows below are copied through that plan. The texts are copied as they are; whether they are
// numbers is decided later by readJdGrid.
std::optional<std::vector<JdGridRow>> jdRowsFromHeadedBlock(const std::vector<std::vector<std::string>>& block)
{
    // A heading row alone has nothing to place.
    if (block.size() < 2) return std::nullopt;
    const std::vector<std::optional<route::HeadingKind>> kinds = route::headingKinds(block.front(), nullptr);
    // Where each heading's values go in the grid; LsBoth and ABoth fill two.
    std::vector<std::vector<JdGridColumn>> targets(kinds.size());
    bool hasX = false;
    bool hasY = false;
    for (std::size_t c = 0; c < kinds.size(); ++c) {
        // A heading without a kind keeps an empty target list, so its cells are dropped in the
        // copy below.
        if (!kinds[c]) continue;
        switch (*kinds[c]) {
        case route::HeadingKind::Name: targets[c] = {JdGridColumn::Name}; break;
        case route::HeadingKind::X: targets[c] = {JdGridColumn::X}; hasX = true; break;
        case route::HeadingKind::Y: targets[c] = {JdGridColumn::Y}; hasY = true; break;
        case route::HeadingKind::Chainage: targets[c] = {JdGridColumn::Chainage}; break;
        case route::HeadingKind::Radius: targets[c] = {JdGridColumn::Radius}; break;
        case route::HeadingKind::LsBoth: targets[c] = {JdGridColumn::Ls1, JdGridColumn::Ls2}; break;
        case route::HeadingKind::Ls1: targets[c] = {JdGridColumn::Ls1}; break;
        case route::HeadingKind::Ls2: targets[c] = {JdGridColumn::Ls2}; break;
        case route::HeadingKind::ABoth: targets[c] = {JdGridColumn::A1, JdGridColumn::A2}; break;
        case route::HeadingKind::A1: targets[c] = {JdGridColumn::A1}; break;
        case route::HeadingKind::A2: targets[c] = {JdGridColumn::A2}; break;
        // Check columns and the 断链 section's: not in the grid.
        case route::HeadingKind::Turn:
        case route::HeadingKind::TurnLeft:
        case route::HeadingKind::TurnRight:
        case route::HeadingKind::TBoth:
        case route::HeadingKind::T1:
        case route::HeadingKind::T2:
        case route::HeadingKind::Ly:
        case route::HeadingKind::L:
        case route::HeadingKind::E:
        case route::HeadingKind::J:
        case route::HeadingKind::ZH:
        case route::HeadingKind::HY:
        case route::HeadingKind::QZ:
        case route::HeadingKind::YH:
        case route::HeadingKind::HZ:
        case route::HeadingKind::Distance:
        case route::HeadingKind::Azimuth:
        case route::HeadingKind::Straight:
        case route::HeadingKind::EquationBack:
        case route::HeadingKind::EquationAhead:
        case route::HeadingKind::EquationNote:
            break;
        }
    }
    // Without both coordinates the first row is not taken as a header, and the caller gets nothing
    // instead of a partly filled grid.
    if (!hasX || !hasY) return std::nullopt;
    std::vector<JdGridRow> rows;
    for (std::size_t r = 1; r < block.size(); ++r) {
        JdGridRow row;
        // Short rows leave their remaining cells empty, and cells beyond the headings are ignored.
        // A 70 under a shared Ls heading lands in both Ls1 and Ls2. When two headings name the
        // same column, the one further right wins.
        for (std::size_t c = 0; c < block[r].size() && c < targets.size(); ++c)
            for (const JdGridColumn column : targets[c]) row[static_cast<std::size_t>(column)] = block[r][c];
        rows.push_back(std::move(row));
    }
    return rows;
}

// The reverse of readJdGrid for the values. Rows are written one after another, so gaps that stood
// between them in a grid are closed and sourceRow is not used.
JdGridTexts jdGridTexts(const route::JdTable& table)
{
    JdGridTexts texts;
    for (const route::JdRow& row : table.rows) {
        JdGridRow cells;
        const auto put = [&cells](JdGridColumn column, std::string text) {
            cells[static_cast<std::size_t>(column)] = std::move(text);
        };
        put(JdGridColumn::Name, row.name);
        put(JdGridColumn::X, exactNumberText(row.point.x));
        put(JdGridColumn::Y, exactNumberText(row.point.y));
        if (row.chainage) put(JdGridColumn::Chainage, chainageCellText(*row.chainage));
        // Zero stands for no radius in the table, so the cell stays empty instead of showing 0.
        if (row.radius != 0) put(JdGridColumn::Radius, exactNumberText(row.radius));
        put(JdGridColumn::Ls1, optionalText(row.ls1));
        put(JdGridColumn::Ls2, optionalText(row.ls2));
        put(JdGridColumn::A1, optionalText(row.a1));
        put(JdGridColumn::A2, optionalText(row.a2));
        texts.jdRows.push_back(std::move(cells));
    }
    for (const route::StationEquation& equation : table.equations)
        texts.equationRows.push_back({chainageCellText(equation.back), chainageCellText(equation.ahead), equation.note});
    return texts;
}

}  // namespace tav::route_window

namespace tav::route_window {

// Splits the records into a JD block and an equation block at the section marker, then places each
// by its own header row. No cell is parsed as a number, so text that does not read reaches the
// grid unchanged.
std::optional<JdGridTexts> jdGridTextsAsTyped(std::string_view utf8)
{
    route::DelimitedRecords records(utf8, route::detectDelimiter(utf8));
    std::vector<std::vector<std::string>> jdBlock;
    std::vector<std::vector<std::string>> equationBlock;
    bool inEquations = false;
    std::vector<std::string> cells;
    while (records.next(cells)) {
        bool empty = true;
        for (const std::string& cell : cells) empty = empty && trimmed(cell).empty();
        // Also skips a record without cells, which the call to front() below relies on.
        if (empty) continue;
        const std::string first = route::normalisedHeading(cells.front());
        // The marker record goes into neither block, so the next record with content becomes the
        // equation header. Records after it all stay in the equation block.
        if (first == "[断链]" || first == "【断链】") {
            inEquations = true;
            continue;
        }
        (inEquations ? equationBlock : jdBlock).push_back(cells);
    }
    const std::optional<std::vector<JdGridRow>> jdRows = jdRowsFromHeadedBlock(jdBlock);
    if (!jdRows) return std::nullopt;
    JdGridTexts texts;
    texts.jdRows = *jdRows;
    // A section with only its header, or none at all, leaves the equation rows empty without
    // failing the whole text.
    if (equationBlock.size() >= 2) {
        const auto kinds = route::headingKinds(equationBlock.front(), nullptr);
        for (std::size_t r = 1; r < equationBlock.size(); ++r) {
            EquationGridRow row;
            for (std::size_t c = 0; c < kinds.size() && c < equationBlock[r].size(); ++c) {
                if (!kinds[c]) continue;
                // Indices 0, 1 and 2 follow the order of EquationGridColumn: Back, Ahead, Note.
                if (*kinds[c] == route::HeadingKind::EquationBack) row[0] = equationBlock[r][c];
                if (*kinds[c] == route::HeadingKind::EquationAhead) row[1] = equationBlock[r][c];
                if (*kinds[c] == route::HeadingKind::EquationNote) row[2] = equationBlock[r][c];
            }
            texts.equationRows.push_back(std::move(row));
        }
    }
    return texts;
}

}  // namespace tav::route_window
