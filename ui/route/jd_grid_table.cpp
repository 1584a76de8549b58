/*
 * Converts JD tables between grid cell texts and route values, and takes pasted blocks apart.
 * readJdGrid parses through readCellNumber and readCellChainage and collects a problem for each
 * failing cell instead of stopping; jdGridTexts writes values back as texts. For a paste,
 * headingRow first decides whether there is a heading, then the table reader places the columns
 * and jdGridTextsAsTyped carries the texts over unparsed. No state is shared between calls, but
 * cells are placed by the grid's column enumerations, so the positional row lists must keep the
 * same order.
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
#include "table_cells.h"

namespace tav::route_window {

namespace {

using route::JdColumn;
using route::ProblemKind;
using route::RouteProblem;
using route::Severity;

// The result is a view into the argument, so the text behind it has to outlive it; callers that
// keep the result copy it into a string.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool isBlank(const std::string& text) { return trimmed(asciiNumberForms(text)).empty(); }

// Builds the error for one cell. A missing value is mostly passed with empty text, and the column
// is always set so that the message can name it.
RouteProblem cellProblem(ProblemKind kind, int row, const std::string& jd, JdColumn column, const std::string& text)
{
    RouteProblem problem;
    problem.severity = Severity::Error;
    problem.kind = kind;
    problem.row = row;
    // A long cell or name is shown by its beginning, as the file reader
    // shows it.
    problem.jd = jd.size() > route::kShownCellBytes ? route::shortened(jd) : jd;
    problem.hasColumn = true;
    problem.column = column;
    const std::string_view cell = trimmed(text);
    problem.text = cell.size() > route::kShownCellBytes ? route::shortened(cell) : std::string(cell);
    return problem;
}

// The shortest text that reads back to the same double.
std::string exactNumberText(double value)
{
    // Without a precision, to_chars gives the shortest digits that read back exactly. That is at
    // most 24 characters for a double, so the buffer cannot run out and the error code need not be
    // looked at.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Prefers the kilometre form but never at the cost of the value. 3300.5 is 3300500 whole
// millimetres and is tried in that form; 1234.56789 is 1234567.89 millimetres and goes straight to
// plain figures.
std::string chainageCellText(double chainage)
{
    const double millimetres = chainage * 1000;
    // The small tolerance is for the rounding of the multiplication, which can leave a whole
    // millimetre slightly off.
    if (std::abs(millimetres - std::round(millimetres)) < 1e-6 && std::abs(chainage) < 1e12) {
        std::string k = kilometreText(chainage);
        double back = 0;
        // Nearness to a millimetre is not enough: the text is taken only if it reads back to the
        // identical double.
        if (readCellChainage(k, back) && back == chainage) return k;
    }
    return exactNumberText(chainage);
}

// An absent value gives an empty cell while a present zero gives “0”, so the two stay distinct
// when the grid is read again.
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
    // Reached only by a value outside the enumeration, as every named column returns above.
    return JdColumn::Name;
}

// Finds the inverse by trying routeColumn on each grid column, so the mapping is kept in one
// place. It relies on the enumeration running from 0 without gaps. A column the grid lacks, such
// as EquationBack, gives false and leaves `out` untouched.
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

// Accepts a cell only if the whole of it is one finite number; `value` is written on success
// alone, so a caller's default survives a failure.
bool readCellNumber(const std::string& text, double& value)
{
    const std::string ascii = asciiNumberForms(text);
    const std::string_view t = trimmed(ascii);
    if (t.empty()) return false;
    // Words such as inf and nan, and hexadecimal forms, are never numbers.
    const char first = t.front();
    if (!(first == '-' || first == '+' || first == '.' || (first >= '0' && first <= '9'))) return false;
    std::string_view digits = t;
    // from_chars does not take a leading plus, so “+12.5” is parsed as “12.5”.
    if (first == '+') digits.remove_prefix(1);
    double parsed = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), parsed, std::chars_format::general);
    // Three ways to fail: 1e999 is out of range, “12abc” and “0x1F” stop before the end, and
    // “-inf” passes the first-character test above and is caught by the finiteness check.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Plain figures are tried first, then the kilometre form, so 3300 and K3+300 are both taken. Like
// readCellNumber it leaves `value` alone on failure.
bool readCellChainage(const std::string& text, double& value)
{
    if (readCellNumber(text, value)) return true;
    if (const std::optional<double> k = readKilometreChainage(text)) {
        value = *k;
        return true;
    }
    return false;
}

// A JD row with bad cells still goes into the table, with defaults where nothing was read, so the
// table is to be relied on only when the problem lists are empty. An incomplete equation row is
// left out instead.
JdGridReading readJdGrid(const std::vector<JdGridRow>& jdRows, const std::vector<EquationGridRow>& equationRows)
{
    JdGridReading reading;
    // Stays true until a row with content has been read, since the first such row is the one that
    // must have a chainage. With grid row 1 blank and row 2 filled, row 2 is the first and its
    // problems say row 2.
    bool first = true;
    for (std::size_t i = 0; i < jdRows.size(); ++i) {
        const JdGridRow& cells = jdRows[i];
        bool empty = true;
        for (const std::string& cell : cells) empty = empty && isBlank(cell);
        if (empty) continue;

        route::JdRow row;
        row.sourceRow = static_cast<int>(i) + 1;
        row.name = std::string(trimmed(cells[static_cast<std::size_t>(JdGridColumn::Name)]));
        const auto text = [&cells](JdGridColumn column) -> const std::string& {
            return cells[static_cast<std::size_t>(column)];
        };
        // Tells an empty cell from an unreadable one, as the two need different messages. In both
        // cases `out` keeps its value and reading goes on, so one pass reports all the bad cells
        // of a row.
        const auto required = [&](JdGridColumn column, double& out) {
            if (isBlank(text(column)))
                reading.problems.push_back(
                    cellProblem(ProblemKind::MissingValue, row.sourceRow, row.name, routeColumn(column), {}));
            else if (!readCellNumber(text(column), out))
                reading.problems.push_back(
                    cellProblem(ProblemKind::NotANumber, row.sourceRow, row.name, routeColumn(column), text(column)));
        };
        // An empty cell leaves the optional unset and is no problem; text that does not read is
        // one, the same as in a required column.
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
            if (first)
                reading.problems.push_back(
                    cellProblem(ProblemKind::MissingValue, row.sourceRow, row.name, JdColumn::Chainage, {}));
        } else {
            double chainage = 0;
            if (readCellChainage(chainageCell, chainage)) {
                row.chainage = chainage;
                // A typed 交点桩号 compared with the computed one differs by
                // its printing's rounding up to this much.
                row.chainageUnit = printedUnit(chainageCell);
            } else {
                // The old way of writing before K0 (K-1+950) says what to
                // write instead.
                reading.problems.push_back(cellProblem(route::unreadableChainageKind(chainageCell), row.sourceRow,
                                                       row.name, JdColumn::Chainage, chainageCell));
            }
        }

        std::optional<double> radius;
        optional(JdGridColumn::Radius, radius);
        // An empty radius becomes 0, and jdGridTexts writes 0 as an empty cell. A typed 0
        // therefore comes back blank with the same meaning.
        row.radius = radius.value_or(0);
        optional(JdGridColumn::Ls1, row.ls1);
        optional(JdGridColumn::Ls2, row.ls2);
        optional(JdGridColumn::A1, row.a1);
        optional(JdGridColumn::A2, row.a2);
        reading.table.rows.push_back(std::move(row));
        first = false;
    }

    for (std::size_t i = 0; i < equationRows.size(); ++i) {
        const EquationGridRow& cells = equationRows[i];
        bool empty = true;
        for (const std::string& cell : cells) empty = empty && isBlank(cell);
        if (empty) continue;
        route::StationEquation equation;
        equation.sourceRow = static_cast<int>(i) + 1;
        equation.note = std::string(trimmed(cells[static_cast<std::size_t>(EquationGridColumn::Note)]));
        // Both chainages are checked even after the first fails, so a row with two bad cells
        // yields two problems. A blank cell is an error here because some other cell of the row,
        // perhaps only the note, is filled.
        bool complete = true;
        for (const EquationGridColumn column : {EquationGridColumn::Back, EquationGridColumn::Ahead}) {
            const std::string& cellText = cells[static_cast<std::size_t>(column)];
            double value = 0;
            const bool blank = isBlank(cellText);
            if (!blank && readCellChainage(cellText, value)) {
                (column == EquationGridColumn::Back ? equation.back : equation.ahead) = value;
                continue;
            }
            complete = false;
            reading.equationProblems.push_back(
                cellProblem(blank ? ProblemKind::MissingValue : route::unreadableChainageKind(cellText), equation.sourceRow, {},
                            column == EquationGridColumn::Back ? JdColumn::EquationBack : JdColumn::EquationAhead,
                            cellText));
        }
        if (complete) reading.table.equations.push_back(std::move(equation));
    }
    return reading;
}

// The inverse of readJdGrid for a table of values. A chainage that is absent and a radius of 0
// leave their cells empty; X and Y are always written.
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

namespace {

// A row that heads a pasted block: two or more of its cells name columns
// of a JD table (交点号, X(N), 半径 ...), none is a figure. A row of data, or
// a column of JD names, is none.
bool looksLikeHeading(const std::vector<std::string>& cells)
{
    int named = 0;
    for (const std::string& cell : cells) {
        if (route::isEmptyCell(cell)) continue;
        // One figure anywhere rules the row out, however many column names it holds, so “JD1, 500,
        // 600” is data.
        if (route::readNumber(cell) || route::readChainage(cell)) return false;
        if (route::headingKind(cell)) ++named;
    }
    return named >= 2;
}

// The block's row (1-based) that is its heading: at the top, a title
// above it at most, before any row of figures; 0 for none.
int headingRow(const std::vector<std::vector<std::string>>& block)
{
    // The search ends after kPastedHeadingRows rows, or sooner at a row containing a figure, since
    // data has begun by then. A title without figures is passed over.
    for (std::size_t r = 0; r < block.size() && r < kPastedHeadingRows; ++r) {
        if (looksLikeHeading(block[r])) return static_cast<int>(r) + 1;
        for (const std::string& cell : block[r])
            if (!route::isEmptyCell(cell) && (route::readNumber(cell) || route::readChainage(cell))) return 0;
    }
    return 0;
}

}  // namespace

// Needs just the top rows of a block, as headingRow looks no further than kPastedHeadingRows.
bool startsWithHeading(const std::vector<std::vector<std::string>>& top) { return headingRow(top) > 0; }

// Has three outcomes: nothing set when the block has no heading, unplacedHeading when there is one
// but the reader could not place its columns, and headed when the rows were rearranged under it.
PastedBlock readPastedBlock(const std::vector<std::vector<std::string>>& block)
{
    PastedBlock pasted;
    const int heading = headingRow(block);
    if (heading == 0) return pasted;
    const route::JdTableReading reading = route::readJdTableCells(block, {});
    if (reading.head == nullptr) {
        std::string why;
        for (const route::RouteProblem& problem : reading.problems) {
            // Only missing columns explain why the heading could not be placed; the other problems
            // would blur the message.
            if (problem.kind != route::ProblemKind::MissingColumn) continue;
            if (!why.empty()) why += "；";
            // The heading's row is said once, before.
            route::RouteProblem unplaced = problem;
            unplaced.row = 0;
            why += route::problemText(unplaced);
        }
        pasted.unplacedHeading = "第 " + std::to_string(heading) + " 行是表头，但无法按它放入各列：" + why;
        return pasted;
    }
    HeadedPaste headed;
    // Finds the row the reader took as its header by comparing trimmed cells with the ones it
    // kept. The first match wins, and headerRow stays 0 if no row is equal.
    for (std::size_t r = 0; r < block.size() && headed.headerRow == 0; ++r) {
        std::vector<std::string> cells = block[r];
        for (std::string& cell : cells) route::trimCell(cell);
        if (cells == reading.head->header) headed.headerRow = static_cast<int>(r) + 1;
    }
    const JdGridTexts texts = jdGridTextsAsTyped(reading);
    headed.rows = texts.jdRows;
    // Each table row is paired with its source cells and its checks by index; the double bound
    // keeps the loop inside the shorter list.
    for (std::size_t i = 0; i < reading.table.rows.size() && i < reading.rowCells.size(); ++i)
        headed.origins.push_back(std::make_shared<const RowOrigin>(
            RowOrigin{route::JdRowSource{reading.head, reading.rowCells[i]}, reading.table.rows[i].checks}));
    pasted.headed = std::move(headed);
    return pasted;
}

// Copies the texts without parsing them, so a cell that does not read reaches the grid as it was
// typed and readJdGrid can report it there. The braces are positional and must follow the order of
// JdGridColumn.
JdGridTexts jdGridTextsAsTyped(const route::JdTableReading& reading)
{
    JdGridTexts texts;
    for (const route::JdRowTexts& row : reading.rowTexts)
        texts.jdRows.push_back({row.name, row.x, row.y, row.chainage, row.radius, row.ls1, row.ls2, row.a1, row.a2});
    // Positional as well: back, ahead, note, as EquationGridColumn numbers them.
    for (const route::JdEquationTexts& row : reading.equationTexts)
        texts.equationRows.push_back({row.back, row.ahead, row.note});
    return texts;
}

}  // namespace tav::route_window
