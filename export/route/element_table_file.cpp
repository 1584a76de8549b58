/*
 * Turns rows of text cells into an ElementTable and writes such a table back as CSV. Reading
 * starts with header(), which settles in at_ where each column sits; row() then takes its cells
 * through that map, so header() has to run before any other row is read. Each row that is not
 * blank adds one entry to the table and one to the cell texts. A cell that cannot be read adds a
 * problem and the row is still stored, so one bad figure does not stop the reading. The CSV writer
 * uses the same section mark and columns.
 */
#include "element_table_file.h"

#include <cmath>

#include "jd_table_columns.h"
#include "jd_table_file.h"
#include "number_rules.h"
#include "point_table_text.h"
#include "profile_file.h"
#include "table_cell_text.h"
#include "table_cells.h"

namespace tav::route {

namespace {

using C = ElementColumn;

struct Alias {
    std::string_view heading;  // normalised: blanks gone, Latin letters in upper case
    ElementColumn column;
};

// Every heading as normalisedHeading writes it; units in brackets go before
// the look-up ("长度(m)", "起点方位角(°′″)").
constexpr std::array kAliases{
    Alias{"起点桩号", C::Chainage}, Alias{"起点里程", C::Chainage}, Alias{"起始桩号", C::Chainage},
    Alias{"里程", C::Chainage}, Alias{"桩号", C::Chainage}, Alias{"K", C::Chainage},
    Alias{"STATION", C::Chainage}, Alias{"CHAINAGE", C::Chainage}, Alias{"STARTSTATION", C::Chainage},

    Alias{"起点X", C::X}, Alias{"起点N", C::X}, Alias{"起点北坐标", C::X}, Alias{"起点坐标X", C::X},
    Alias{"X", C::X}, Alias{"N", C::X}, Alias{"X坐标", C::X}, Alias{"北坐标", C::X}, Alias{"STARTX", C::X},
    Alias{"NORTH", C::X}, Alias{"NORTHING", C::X},

    Alias{"起点Y", C::Y}, Alias{"起点E", C::Y}, Alias{"起点东坐标", C::Y}, Alias{"起点坐标Y", C::Y},
    Alias{"Y", C::Y}, Alias{"E", C::Y}, Alias{"Y坐标", C::Y}, Alias{"东坐标", C::Y}, Alias{"STARTY", C::Y},
    Alias{"EAST", C::Y}, Alias{"EASTING", C::Y},

    Alias{"起点方位角", C::Azimuth}, Alias{"方位角", C::Azimuth}, Alias{"起始方位角", C::Azimuth},
    Alias{"起点切线方位角", C::Azimuth}, Alias{"切线方位角", C::Azimuth}, Alias{"方向角", C::Azimuth},
    Alias{"AZIMUTH", C::Azimuth}, Alias{"BEARING", C::Azimuth}, Alias{"STARTAZIMUTH", C::Azimuth},

    Alias{"长度", C::Length}, Alias{"线元长", C::Length}, Alias{"线元长度", C::Length}, Alias{"长", C::Length},
    Alias{"L", C::Length}, Alias{"LENGTH", C::Length},

    Alias{"起点半径", C::StartRadius}, Alias{"起始半径", C::StartRadius}, Alias{"半径1", C::StartRadius},
    Alias{"起点曲率半径", C::StartRadius}, Alias{"R1", C::StartRadius}, Alias{"RSTART", C::StartRadius},
    Alias{"STARTRADIUS", C::StartRadius}, Alias{"起点半径R1", C::StartRadius},

    Alias{"终点半径", C::EndRadius}, Alias{"终止半径", C::EndRadius}, Alias{"半径2", C::EndRadius},
    Alias{"终点曲率半径", C::EndRadius}, Alias{"R2", C::EndRadius}, Alias{"REND", C::EndRadius},
    Alias{"ENDRADIUS", C::EndRadius}, Alias{"终点半径R2", C::EndRadius},

    Alias{"转向", C::Turn}, Alias{"左右", C::Turn}, Alias{"偏向", C::Turn}, Alias{"左右偏", C::Turn},
    Alias{"偏转方向", C::Turn}, Alias{"转向左/右", C::Turn}, Alias{"TURN", C::Turn}, Alias{"DIRECTION", C::Turn},

    Alias{"参数A", C::Parameter}, Alias{"参数", C::Parameter}, Alias{"A", C::Parameter},
    Alias{"回旋线参数", C::Parameter}, Alias{"缓和曲线参数", C::Parameter}, Alias{"回旋参数", C::Parameter},
    Alias{"PARAMETER", C::Parameter},
};

// Compares whole headings, never parts of them: a heading with extra words finds nothing unless it
// has an entry of its own. Nothing found is no error here; header() just passes over such a
// column.
std::optional<ElementColumn> lookUp(std::string_view normalised)
{
    for (const Alias& alias : kAliases) {
        if (alias.heading == normalised) return alias.column;
    }
    return std::nullopt;
}

constexpr std::string_view kElementSection = "[线元]";

// Above a radius this large, or written as a word for it, an end is straight.
bool isInfinityWord(std::string_view cell)
{
    std::string word = normalisedHeading(cell);
    // "+∞" and "+INF" count as infinity too. A minus is not dropped, so "-INF" is no infinity word
    // and goes on to be read as a figure.
    if (!word.empty() && word.front() == '+') word.erase(0, 1);
    return word == "∞" || word == "INF" || word == "INFINITY" || word == "无穷" || word == "无穷大";
}

// 左/右 with or without 偏 or 转, L/R in either case, -1/+1.
std::optional<int> readTurnWord(std::string_view cell)
{
    const std::string word = normalisedHeading(cell);
    // The size has to equal the number of pairs, now 7 left and 7 right. Were it larger, the spare
    // entries would be empty texts with turn 0, and an empty word would match them.
    constexpr std::array<std::pair<std::string_view, int>, 14> kWords{{
        {"左", -1}, {"左偏", -1}, {"左转", -1}, {"L", -1}, {"LEFT", -1}, {"-1", -1}, {"CCW", -1},
        {"右", 1}, {"右偏", 1}, {"右转", 1}, {"R", 1}, {"RIGHT", 1}, {"+1", 1}, {"1", 1},
    }};
    for (const auto& [text, turn] : kWords) {
        if (word == text) return turn;
    }
    if (word == "CW") return 1;
    // Zero is an answer, not a failure: turn() reports a problem for nullopt, so a 0 in a
    // straight's row passes without one.
    if (word == "0") return 0;  // a straight's: no side
    return std::nullopt;
}

}  // namespace

// Tries the heading as it stands first, then without its brackets. "长度(m)" is normalised to
// "长度(M)", which no alias has; with the unit gone, "长度" gives Length.
std::optional<ElementColumn> elementHeadingColumn(std::string_view heading)
{
    const std::string text = normalisedHeading(heading);
    if (text.empty()) return std::nullopt;
    if (auto column = lookUp(text)) return column;
    return lookUp(headingWithoutBrackets(text));
}

// Both radius columns are required, in any order and among any others. Chainage, X and Y alone do
// not make a row an element heading, since tables of other kinds can carry them too.
bool isElementHeading(const std::vector<std::string>& cells)
{
    bool start = false;
    bool end = false;
    for (const std::string& cell : cells) {
        const auto column = elementHeadingColumn(cell);
        start = start || column == ElementColumn::StartRadius;
        end = end || column == ElementColumn::EndRadius;
    }
    return start && end;
}

bool isElementSection(std::string_view cell)
{
    const std::string heading = normalisedHeading(cell);
    return heading == kElementSection || heading == "【线元】";
}

// Takes the first row, whether or not it holds headings. Without both radius headings it is data:
// column i of the table is then cell i, and the row is passed on to row() so that the first
// element is not lost. With them, at_ keeps the cell index for each known heading, and -1 stays
// for a column the table does not have.
void ElementRowsReader::header(int number, const std::vector<std::string>& cells)
{
    headerRow_ = number;
    at_.fill(-1);
    if (!isElementHeading(cells)) {
        // No header row: the columns in the table's own order, and this row
        // is the first element.
        for (std::size_t i = 0; i < at_.size(); ++i) at_[i] = static_cast<int>(i);
        row(number, cells);
        return;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto column = elementHeadingColumn(cells[i]);
        if (!column) continue;
        int& place = at_[static_cast<std::size_t>(*column)];
        if (place < 0) place = static_cast<int>(i);  // a column named twice keeps its first
    }
}

// A column missing from the header and a row too short to reach it both come out as an empty cell,
// so callers need no check of their own and neither is reported as a problem.
std::string_view ElementRowsReader::cellOf(const std::vector<std::string>& cells, ElementColumn column) const
{
    const int at = at_[static_cast<std::size_t>(column)];
    if (at < 0 || static_cast<std::size_t>(at) >= cells.size()) return {};
    return trimmed(cells[static_cast<std::size_t>(at)]);
}

void ElementRowsReader::problem(ProblemKind kind, int number, ElementColumn column, std::string_view text)
{
    RouteProblem& p = problems_.emplace_back();
    p.kind = kind;
    p.row = number;
    // The element being read is not in the table yet, since row() adds it last. With two rows
    // stored, a problem in the next one is given element 3. Adding the row before its cells are
    // read would shift these numbers by one.
    p.element = static_cast<int>(table_.rows.size()) + 1;
    p.elementColumn = column;
    p.text = std::string(text);
}

// The figure in a column: nothing for an empty cell; a problem for one that
// is not a figure.
template <class Read>
auto ElementRowsReader::value(const std::vector<std::string>& cells, ElementColumn column, int number, Read read)
    -> decltype(read(std::string_view()))
{
    const std::string_view cell = cellOf(cells, column);
    // Checked before anything tries to read the cell, so an overlong text is never parsed and the
    // problem carries a shortened copy of it.
    if (cell.size() > kLongestFigureCell) {
        problem(ProblemKind::NotANumber, number, column, shortened(cell));
        return std::nullopt;
    }
    if (isEmptyCell(cell)) return std::nullopt;
    auto result = readWithDecimalComma(cell, decimalComma_, read);
    if (!result) {
        problem(column == C::Chainage ? unreadableChainageKind(cell) : ProblemKind::NotANumber, number, column, cell);
    }
    return result;
}

// An empty cell or a missing column means a straight end and leaves no problem. The words for
// infinity are tested first, before the cell is read as a number.
double ElementRowsReader::radius(const std::vector<std::string>& cells, ElementColumn column, int number)
{
    if (isInfinityWord(cellOf(cells, column))) return kStraightEnd;
    // An unreadable radius is told here; the route is not computed with it.
    return value(cells, column, number, readNumber).value_or(kStraightEnd);
}

// Gives -1 for left, 1 for right and 0 for no side: "左偏" gives -1, "CW" gives 1. An empty cell, a
// "0" and an unreadable word all give 0, but the last also leaves a problem, which is what tells
// it apart.
int ElementRowsReader::turn(const std::vector<std::string>& cells, int number)
{
    const std::string_view cell = cellOf(cells, ElementColumn::Turn);
    if (isEmptyCell(cell)) return 0;
    if (const auto side = readTurnWord(cell)) return *side;
    problem(ProblemKind::NotATurn, number, ElementColumn::Turn,
            cell.size() > kShownCellBytes ? shortened(cell) : std::string(cell));
    return 0;
}

// A blank row adds nothing, so an element's place in the table can differ from its row in the
// source; sourceRow keeps the latter. The reads below run in a fixed order, which is also the
// order of a row's problems: the parameter's comes before those of the radii.
void ElementRowsReader::row(int number, const std::vector<std::string>& cells)
{
    if (isEmptyRow(cells)) return;
    ElementRow r;
    r.sourceRow = number;
    r.chainage = value(cells, C::Chainage, number, readChainage);
    r.x = value(cells, C::X, number, readNumber);
    r.y = value(cells, C::Y, number, readNumber);
    r.azimuth = value(cells, C::Azimuth, number, readAngle);
    r.length = value(cells, C::Length, number, readNumber);
    r.parameter = value(cells, C::Parameter, number, readNumber);
    r.startRadius = radius(cells, C::StartRadius, number);
    r.endRadius = radius(cells, C::EndRadius, number);
    r.turn = turn(cells, number);

    // Added once for each row stored, so texts_ and the table's rows match by index when both
    // start empty. The cells are kept in ElementColumn order, not in the order of the source, and
    // in full even where a problem shows a shortened text.
    ElementRowTexts& texts = texts_.emplace_back();
    texts.sourceRow = number;
    for (std::size_t i = 0; i < kElementColumnCount; ++i)
        texts.cells[i] = std::string(cellOf(cells, static_cast<ElementColumn>(i)));
    table_.rows.push_back(r);
}

// The first row goes to header(), the rest to row(). The number goes up for blank rows as well, so
// problems point at the right source row: with firstRowNumber 5, the third row is 7 even if the
// second is blank.
ElementTableReading readElementTableCells(const std::vector<std::vector<std::string>>& rows,
                                          std::string_view routeName, int firstRowNumber)
{
    ElementTableReading reading;
    reading.table.name = std::string(routeName);
    ElementRowsReader reader(reading.table, reading.rowTexts, reading.problems, false);
    int number = firstRowNumber;
    for (const std::vector<std::string>& cells : rows) {
        // A copy, because the cells are trimmed in place and the caller's rows are const.
        std::vector<std::string> trimmedCells = cells;
        for (std::string& cell : trimmedCells) trimCell(cell);
        if (!reader.hasHeader()) {
            reader.header(number++, trimmedCells);
        } else {
            reader.row(number++, trimmedCells);
        }
    }
    return reading;
}

std::string elementTableCsv(const ElementTable& table)
{
    constexpr char kComma = ',';
    constexpr std::string_view kLineEnd = "\r\n";
    bool anyParameter = false;
    // One row with a parameter is enough to write the column for all rows; those without one leave
    // the cell empty. Dropping it by a lower count works because Parameter is the last
    // ElementColumn.
    for (const ElementRow& row : table.rows) anyParameter = anyParameter || row.parameter;
    const std::size_t columns = anyParameter ? kElementColumnCount : kElementColumnCount - 1;

    std::string out(kUtf8ByteOrderMark);
    out.append(kElementSection).append(kLineEnd);
    for (std::size_t i = 0; i < columns; ++i) {
        if (i > 0) out.push_back(kComma);
        // Headings are written as they are, without the quoting the cells below get, so a heading
        // must not contain a comma or a quote.
        out.append(elementColumnHeading(static_cast<ElementColumn>(i)));
    }
    out.append(kLineEnd);
    std::string cell;
    const auto optional = [&cell](const std::optional<double>& v) {
        if (v) appendExactNumber(cell, *v);
    };
    const auto radius = [&cell](double r) {
        // Written as the sign isInfinityWord() knows, so a straight end is read back as one.
        if (std::isinf(r)) {
            cell = "∞";
        } else {
            appendExactNumber(cell, r);
        }
    };
    for (const ElementRow& row : table.rows) {
        for (std::size_t i = 0; i < columns; ++i) {
            if (i > 0) out.push_back(kComma);
            // One buffer serves all cells. A value that is absent writes nothing to it, so without
            // the clearing the previous cell's text would appear again in its place.
            cell.clear();
            switch (static_cast<ElementColumn>(i)) {
            case C::Chainage:
                if (row.chainage) appendExactChainage(cell, *row.chainage);
                break;
            case C::X: optional(row.x); break;
            case C::Y: optional(row.y); break;
            case C::Azimuth:
                if (row.azimuth) appendExactAngle(cell, *row.azimuth);
                break;
            case C::Length: optional(row.length); break;
            case C::StartRadius: radius(row.startRadius); break;
            case C::EndRadius: radius(row.endRadius); break;
            case C::Turn:
                // A turn of 0 leaves the cell empty, which turn() reads back as 0.
                if (row.turn != 0) cell = row.turn < 0 ? "左" : "右";
                break;
            case C::Parameter: optional(row.parameter); break;
            }
            appendDelimitedField(out, cell, kComma);
        }
        out.append(kLineEnd);
    }
    // Comes after the last element row, so the road's data follows the element section in the same
    // text.
    appendRoadSections(out, table.equations, table.profile, table.crossSection, table.superelevation);
    return out;
}

}  // namespace tav::route
