/*
 * Reads superelevation and widening tables from rows of cells, either one row per curve or one row
 * per chainage, and writes them back as CSV sections. A SuperelevationSectionReader takes the rows
 * in order: the first row that is neither empty nor a title is the head and fixes the columns, and
 * later rows are data. Values go into the table, the typed texts beside it and faults into the
 * problems, all in one shared SuperelevationReading. finish must follow the last row, since it
 * reports a missing key column. The written words and percentages are chosen so that the reader
 * gets the same values back.
 */
#include "superelevation_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "chainage_name.h"
#include "delimited_text.h"
#include "jd_table_columns.h"
#include "table_cells.h"

namespace tav::route {

namespace {

using SC = SuperelevationColumn;
// Sizes the column map, which is indexed by the enumerator. RightWidening must therefore stay the
// last column; one added after it would index past the end.
constexpr std::size_t kColumnCount = static_cast<std::size_t>(SC::RightWidening) + 1;

// Matched as a whole text, so 超高 does not catch 超高方式 and the order of the entries does not matter.
struct Alias {
    std::string_view heading;  // normalised, without units
    SC column;
};

// A percent sign written without brackets is part of the text compared, so 超高横坡% needs an entry of
// its own.
constexpr std::array kCurveAliases{
    Alias{"交点号", SC::Jd}, Alias{"交点", SC::Jd}, Alias{"交点编号", SC::Jd}, Alias{"交点名", SC::Jd},
    Alias{"JD", SC::Jd}, Alias{"JD号", SC::Jd}, Alias{"曲线号", SC::Jd}, Alias{"点号", SC::Jd}, Alias{"NAME", SC::Jd},

    Alias{"超高横坡", SC::Superelevation}, Alias{"超高横坡度", SC::Superelevation}, Alias{"超高", SC::Superelevation},
    Alias{"超高值", SC::Superelevation}, Alias{"超高坡度", SC::Superelevation}, Alias{"全超高", SC::Superelevation},
    Alias{"超高横坡%", SC::Superelevation}, Alias{"超高%", SC::Superelevation},
    Alias{"SUPERELEVATION", SC::Superelevation},

    Alias{"超高缓和段长", SC::Transition}, Alias{"超高缓和段", SC::Transition}, Alias{"超高缓和段长度", SC::Transition},
    Alias{"超高过渡段长", SC::Transition}, Alias{"超高过渡段", SC::Transition}, Alias{"超高渐变段长", SC::Transition},
    Alias{"超高缓和长度", SC::Transition}, Alias{"LC", SC::Transition},

    Alias{"旋转方式", SC::Axis}, Alias{"超高旋转方式", SC::Axis}, Alias{"旋转轴", SC::Axis},
    Alias{"超高方式", SC::Axis}, Alias{"超高旋转轴", SC::Axis}, Alias{"AXIS", SC::Axis},

    Alias{"加宽", SC::Widening}, Alias{"加宽值", SC::Widening}, Alias{"全加宽", SC::Widening},
    Alias{"加宽宽度", SC::Widening}, Alias{"曲线加宽", SC::Widening}, Alias{"WIDENING", SC::Widening},

    Alias{"加宽方式", SC::Law}, Alias{"加宽过渡方式", SC::Law}, Alias{"加宽类型", SC::Law},
    Alias{"加宽缓和方式", SC::Law},

    Alias{"加宽缓和段长", SC::WideningTransition}, Alias{"加宽缓和段", SC::WideningTransition},
    Alias{"加宽缓和段长度", SC::WideningTransition}, Alias{"加宽过渡段长", SC::WideningTransition},
    Alias{"加宽过渡段", SC::WideningTransition}, Alias{"加宽渐变段长", SC::WideningTransition},
};

// Kept apart from the curve headings because a section is matched against its own form's list: 交点号
// names no column here.
constexpr std::array kStationAliases{
    Alias{"桩号", SC::Chainage}, Alias{"里程", SC::Chainage}, Alias{"中桩桩号", SC::Chainage},
    Alias{"K", SC::Chainage}, Alias{"STATION", SC::Chainage}, Alias{"CHAINAGE", SC::Chainage},

    Alias{"左横坡", SC::LeftSlope}, Alias{"左侧横坡", SC::LeftSlope}, Alias{"左幅横坡", SC::LeftSlope},
    Alias{"左横坡度", SC::LeftSlope}, Alias{"左超高", SC::LeftSlope}, Alias{"左超高横坡", SC::LeftSlope},
    Alias{"左横坡%", SC::LeftSlope}, Alias{"LEFTSLOPE", SC::LeftSlope},
    Alias{"右横坡", SC::RightSlope}, Alias{"右侧横坡", SC::RightSlope}, Alias{"右幅横坡", SC::RightSlope},
    Alias{"右横坡度", SC::RightSlope}, Alias{"右超高", SC::RightSlope}, Alias{"右超高横坡", SC::RightSlope},
    Alias{"右横坡%", SC::RightSlope}, Alias{"RIGHTSLOPE", SC::RightSlope},

    Alias{"左加宽", SC::LeftWidening}, Alias{"左侧加宽", SC::LeftWidening}, Alias{"左幅加宽", SC::LeftWidening},
    Alias{"左加宽值", SC::LeftWidening}, Alias{"LEFTWIDENING", SC::LeftWidening},
    Alias{"右加宽", SC::RightWidening}, Alias{"右侧加宽", SC::RightWidening}, Alias{"右幅加宽", SC::RightWidening},
    Alias{"右加宽值", SC::RightWidening}, Alias{"RIGHTWIDENING", SC::RightWidening},
};

using Form = SuperelevationSectionReader::Form;

// Tries the full heading against all aliases first and the text without brackets second, so a
// heading with its unit in brackets is still found. Returns nothing for an unknown heading.
std::optional<SC> columnOf(std::string_view heading, Form form)
{
    const std::string normalised = normalisedHeading(heading);
    const std::string bare = headingWithoutBrackets(normalised);
    const auto find = [&](const auto& aliases) -> std::optional<SC> {
        for (const std::string& text : {normalised, bare}) {
            if (text.empty()) continue;
            for (const Alias& alias : aliases) {
                if (alias.heading == text) return alias.column;
            }
        }
        return std::nullopt;
    };
    return form == Form::PerCurve ? find(kCurveAliases) : find(kStationAliases);
}

// A number of a cell, with the decimal comma of a semicolon file.
std::optional<double> numberOf(std::string_view cell, bool decimalComma)
{
    // An overlong cell is refused before it is parsed; the callers report it like any text that is
    // not a number.
    if (cell.size() > kLongestFigureCell) return std::nullopt;
    return readWithDecimalComma(cell, decimalComma, readNumber);
}

// Slopes and lengths no road has.
constexpr double kSteepestSlope = 100.0;  // %
// Both limits are inclusive and apply to the absolute value.
constexpr double kLargestFigure = 1e9;    // m

// Accepts the name in ASCII or in full-width brackets. The name passed in must already be in its
// normalised form, as only the cell is normalised.
bool isSectionNamed(std::string_view cell, std::string_view name)
{
    const std::string heading = normalisedHeading(cell);
    return heading == "[" + std::string(name) + "]" || heading == "【" + std::string(name) + "】";
}

// A column the head lacks (-1) and a row too short to reach it both read as an empty cell. The
// view points into the cells and is valid only as long as they are.
std::string_view cellAt(const std::vector<std::string>& cells, int at)
{
    if (at < 0 || static_cast<std::size_t>(at) >= cells.size()) return {};
    return trimmed(cells[static_cast<std::size_t>(at)]);
}

// Gives nothing for an unknown word, which curveRow reports while keeping the design's default
// axis.
std::optional<RotationAxis> axisOf(std::string_view cell)
{
    std::string text = headingWithoutBrackets(normalisedHeading(cell));
    // 绕中线 becomes 中线, so one list serves both spellings. The length is taken in bytes, which
    // removes the whole character.
    if (text.rfind("绕", 0) == 0) text.erase(0, std::string_view("绕").size());
    for (const std::string_view inner : {"内边缘", "内侧边缘", "内边线", "内侧边线", "内侧", "INNER", "INNEREDGE"}) {
        if (text == inner) return RotationAxis::InnerEdge;
    }
    for (const std::string_view centre : {"中线", "中心线", "路中线", "中轴线", "CENTRE", "CENTER", "CENTRELINE"}) {
        if (text == centre) return RotationAxis::CentreLine;
    }
    for (const std::string_view outer : {"外边缘", "外侧边缘", "外边线", "外侧边线", "外侧", "OUTER", "OUTEREDGE"}) {
        if (text == outer) return RotationAxis::OuterEdge;
    }
    return std::nullopt;
}

// The words lawText writes, 线性 and 高次抛物线, must stay in these lists, or a written table would not
// read back.
std::optional<WideningLaw> lawOf(std::string_view cell)
{
    const std::string text = headingWithoutBrackets(normalisedHeading(cell));
    for (const std::string_view linear : {"线性", "线性加宽", "线性过渡", "直线", "比例", "LINEAR"}) {
        if (text == linear) return WideningLaw::Linear;
    }
    for (const std::string_view parabola : {"高次抛物线", "高次抛物线加宽", "高次抛物线过渡", "抛物线", "高次",
                                            "四次抛物线", "PARABOLIC", "PARABOLA"}) {
        if (text == parabola) return WideningLaw::Parabolic;
    }
    return std::nullopt;
}

// One cell of text that names no column: a table's title, not its head.
bool isTitleLine(const std::vector<std::string>& cells, SuperelevationSectionReader::Form form)
{
    // A second filled cell or a known heading ends the test at once. 超高加宽表 alone is a title, while
    // 桩号 alone in a chainage table is a head; a row with nothing filled is no title.
    int filled = 0;
    for (const std::string& cell : cells) {
        if (isEmptyCell(cell)) continue;
        if (++filled > 1 || columnOf(cell, form)) return false;
    }
    return filled == 1;
}

}  // namespace

// The brackets are required, so a sheet's plain title 超高加宽表 is not taken for a section marker.
bool isSuperelevationSection(std::string_view cell) { return isSectionNamed(cell, "超高加宽"); }
bool isSlopeWidthSection(std::string_view cell) { return isSectionNamed(cell, "横坡宽度"); }

// Results go into the caller's reading, which must outlive the reader. Each column starts at -1,
// meaning no cell for it has been found.
SuperelevationSectionReader::SuperelevationSectionReader(SuperelevationReading& reading, Form form, bool decimalComma)
    : reading_(reading), form_(form), decimalComma_(decimalComma), columns_(kColumnCount, -1)
{
}

void SuperelevationSectionReader::header(int number, const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto column = columnOf(cells[i], form_);
        // Unknown headings are passed over without a problem, so a sheet may have extra columns.
        if (!column) continue;
        int& at = columns_[static_cast<std::size_t>(*column)];
        if (at < 0) at = static_cast<int>(i);  // a column met twice keeps its first cell
    }
    // Kept so that finish can put a missing key column on the head's row.
    headerRow_ = number;
    // Set even when no heading was recognised: the rows after it then count as data, and finish
    // reports the missing key column.
    headerFound_ = true;
}

void SuperelevationSectionReader::readRow(int number, const std::vector<std::string>& cells)
{
    // Empty rows are skipped before and after the head, so the blank line that closes a written
    // section does no harm.
    if (isEmptyRow(cells)) return;
    if (!headerFound_) {
        // A design sheet's title above its head (超高加宽表): one cell that
        // names no column.
        if (!isTitleLine(cells, form_)) header(number, cells);
        return;
    }
    if (form_ == Form::PerCurve) {
        curveRow(number, cells);
    } else {
        stationRow(number, cells);
    }
}

namespace {

// Reads the cells of one row, each problem on its cell.
class RowCells {
public:
    // Keeps references to the cells, the column map and the problems, so it must not outlive the
    // row being read. The caller shortens jd beforehand, since it is copied into each problem.
    RowCells(const std::vector<std::string>& cells, const std::vector<int>& columns, int number, std::string jd,
             bool decimalComma, std::vector<RouteProblem>& problems)
        : cells_(cells), columns_(columns), number_(number), jd_(std::move(jd)), decimalComma_(decimalComma),
          problems_(problems)
    {
    }

    [[nodiscard]] std::string_view text(SC column) const
    {
        return cellAt(cells_, columns_[static_cast<std::size_t>(column)]);
    }

    // Can be const although it adds a problem, because the list is held by reference and belongs
    // to the reading.
    void problem(ProblemKind kind, SC column, std::string_view text, double given = 0) const
    {
        RouteProblem p;
        p.kind = kind;
        p.row = number_;
        p.jd = jd_;
        p.sectionColumn = column;
        p.text = text.size() > kLongestFigureCell ? shortened(text) : std::string(text);
        p.given = given;
        problems_.push_back(std::move(p));
    }

    // A length in metres: nothing when empty; an error when not a number,
    // beyond any road, or (unless `signedValue`) negative.
    [[nodiscard]] std::optional<double> metres(SC column, bool signedValue, bool& bad) const
    {
        const std::string_view cell = text(column);
        // An empty cell is no fault: it gives nothing and leaves bad as it was.
        if (isEmptyCell(cell)) return std::nullopt;
        const auto value = numberOf(cell, decimalComma_);
        if (!value) {
            problem(ProblemKind::NotANumber, column, cell);
        } else if (!(std::abs(*value) <= kLargestFigure)) {
            // The condition is written as a negated <= so that a NaN, which fails every
            // comparison, is refused too.
            problem(ProblemKind::OutOfRange, column, cell);
        } else if (!signedValue && *value < 0) {
            // With signedValue false, -2 gives a NegativeLength problem carrying -2; with it true,
            // -2 is returned as a value.
            problem(ProblemKind::NegativeLength, column, cell, *value);
        } else {
            return value;
        }
        bad = true;
        return std::nullopt;
    }

    // A slope in % ("6", "6%", "-2 %"), as a fraction; nothing when empty.
    [[nodiscard]] std::optional<double> slope(SC column, bool& bad) const
    {
        // The number is always a percentage, with or without its sign: 6 and 6% both give 0.06,
        // and -2 % gives -0.02.
        std::string_view cell = text(column);
        if (isEmptyCell(cell)) return std::nullopt;
        std::string_view number = cell;
        for (const std::string_view percent : {"%", "％"}) {
            // The size must exceed the sign's, so that a cell holding just % is not cut down to
            // nothing and taken for an empty one.
            if (number.size() > percent.size() && number.substr(number.size() - percent.size()) == percent) {
                number = trimmed(number.substr(0, number.size() - percent.size()));
            }
        }
        const auto value = numberOf(number, decimalComma_);
        if (!value) {
            // Reports the cell as typed, with its percent sign, not the stripped number.
            problem(ProblemKind::NotANumber, column, cell);
        } else if (!(std::abs(*value) <= kSteepestSlope)) {
            problem(ProblemKind::OutOfRange, column, cell);
        } else {
            // appendExactPercent searches for a percentage that this same division turns back into
            // the fraction, so the two must change together.
            return *value / 100.0;
        }
        bad = true;
        return std::nullopt;
    }

private:
    const std::vector<std::string>& cells_;
    const std::vector<int>& columns_;
    int number_;
    std::string jd_;
    bool decimalComma_;
    std::vector<RouteProblem>& problems_;
};

}  // namespace

// Adds one row to the table whatever its cells hold. Faulty cells become problems and leave a
// default value, so a caller must look at the problems before using the row.
void SuperelevationSectionReader::curveRow(int number, const std::vector<std::string>& cells)
{
    const auto at = [&](SC column) { return cellAt(cells, columns_[static_cast<std::size_t>(column)]); };
    std::string jd(at(SC::Jd));
    // The shortened name is for the problems; the row itself keeps the JD name in full.
    const RowCells row(cells, columns_, number, jd.size() > kShownCellBytes ? shortened(jd) : jd, decimalComma_,
                       reading_.problems);
    bool bad = false;
    CurveSuperelevationRow read;
    read.sourceRow = number;
    read.jd = jd;
    // Without a 交点号 column the header row says so, once.
    if (isEmptyCell(jd) && columns_[static_cast<std::size_t>(SC::Jd)] >= 0) row.problem(ProblemKind::MissingValue, SC::Jd, "");
    // An empty superelevation counts as 0, while an empty transition stays absent, which keeps it
    // distinct from a length of 0.
    read.design.superelevation = row.slope(SC::Superelevation, bad).value_or(0.0);
    read.design.transition = row.metres(SC::Transition, false, bad);
    if (const std::string_view text = at(SC::Axis); !isEmptyCell(text)) {
        if (const auto axis = axisOf(text)) {
            read.design.axis = *axis;
        } else {
            // The row keeps the design's default axis, and the problem shows the word that was not
            // understood.
            row.problem(ProblemKind::UnknownRotationAxis, SC::Axis, text);
        }
    }
    // A curve's widening may be negative, unlike the left and right widenings of a chainage row.
    read.design.widening = row.metres(SC::Widening, true, bad).value_or(0.0);
    if (const std::string_view text = at(SC::Law); !isEmptyCell(text)) {
        if (const auto law = lawOf(text)) {
            read.design.law = *law;
        } else {
            row.problem(ProblemKind::UnknownWideningLaw, SC::Law, text);
        }
    }
    read.design.wideningTransition = row.metres(SC::WideningTransition, false, bad);
    // The texts go in the order of superelevationHeadings, and one entry is added for each row of
    // the table, so both lists keep the same index.
    reading_.curveTexts.push_back({std::string(at(SC::Jd)), std::string(at(SC::Superelevation)),
                                   std::string(at(SC::Transition)), std::string(at(SC::Axis)),
                                   std::string(at(SC::Widening)), std::string(at(SC::Law)),
                                   std::string(at(SC::WideningTransition))});
    reading_.table.curves.push_back(std::move(read));
}

// Reads one chainage row. As in curveRow, the row is added even when cells are faulty, which keeps
// stationTexts in step with the stations.
void SuperelevationSectionReader::stationRow(int number, const std::vector<std::string>& cells)
{
    const auto at = [&](SC column) { return cellAt(cells, columns_[static_cast<std::size_t>(column)]); };
    const RowCells row(cells, columns_, number, "", decimalComma_, reading_.problems);
    bool bad = false;
    SlopeWidthRow read;
    read.sourceRow = number;
    const std::string_view chainage = at(SC::Chainage);
    if (isEmptyCell(chainage)) {
        row.problem(ProblemKind::MissingValue, SC::Chainage, "");
    } else {
        // K0+440,5 in a semicolon file is K0+440.5.
        const std::optional<TypedChainage> named = chainage.size() > kLongestFigureCell
                                                       ? std::nullopt
                                                       : readWithDecimalComma(chainage, decimalComma_, readChainageName);
        // Tried when the cell is not a chainage name, so a bare 440.5 is accepted and taken as the
        // first occurrence of that chainage.
        const std::optional<double> plain = named ? std::nullopt : numberOf(chainage, decimalComma_);
        if (!named && !plain) {
            row.problem(unreadableChainageKind(chainage), SC::Chainage, chainage);
        } else if (const double value = named ? named->chainage.value : *plain; !(std::abs(value) <= kLargestFigure)) {
            row.problem(ProblemKind::OutOfRange, SC::Chainage, chainage);
        } else {
            read.chainage = named ? named->chainage : Chainage{value, 1};
            // Remembers that an occurrence was typed, so that K0+440(1) is written back with its
            // (1) and K0+440 without one.
            read.occurrenceGiven = named && named->occurrenceGiven;
        }
    }
    // The slopes stay optional, so an empty cell remains distinct from a slope of 0; the widenings
    // below become 0 when empty.
    read.leftSlope = row.slope(SC::LeftSlope, bad);
    read.rightSlope = row.slope(SC::RightSlope, bad);
    read.leftWidening = row.metres(SC::LeftWidening, false, bad).value_or(0.0);
    read.rightWidening = row.metres(SC::RightWidening, false, bad).value_or(0.0);
    reading_.stationTexts.push_back({std::string(chainage), std::string(at(SC::LeftSlope)),
                                     std::string(at(SC::RightSlope)), std::string(at(SC::LeftWidening)),
                                     std::string(at(SC::RightWidening))});
    reading_.table.stations.push_back(read);
}

// Call once after the last row. A second call would add the same problem again.
void SuperelevationSectionReader::finish()
{
    const SC required = form_ == Form::PerCurve ? SC::Jd : SC::Chainage;
    // Without a head there is nothing to report, so an empty section or one with nothing but
    // titles passes without a problem.
    if (!headerFound_ || columns_[static_cast<std::size_t>(required)] >= 0) return;
    RouteProblem problem;
    problem.kind = ProblemKind::MissingColumn;
    problem.row = headerRow_;
    problem.sectionColumn = required;
    reading_.problems.push_back(problem);
}

// Reads a table already split into cells, such as a grid. Numbers use the decimal point here, as
// the reader is made without the decimal comma.
SuperelevationReading readSuperelevationCells(const std::vector<std::vector<std::string>>& rows, Form form,
                                              int firstRowNumber)
{
    SuperelevationReading reading;
    SuperelevationSectionReader reader(reading, form, false);
    int number = firstRowNumber;
    for (const std::vector<std::string>& given : rows) {
        // Works on a copy because the cells are trimmed in place.
        std::vector<std::string> cells = given;
        for (std::string& cell : cells) trimCell(cell);
        // Every given row is counted, skipped ones included, so problems point at the caller's
        // rows. With firstRowNumber 1, a marker is row 1, the head row 2 and the first data row 3.
        const int at = number++;
        // Either marker is skipped whatever the form; the form comes from the caller and not from
        // the marker.
        if (!cells.empty() && (isSuperelevationSection(cells.front()) || isSlopeWidthSection(cells.front()))) continue;
        reader.readRow(at, cells);
    }
    reader.finish();
    // finish adds its problem last although it belongs to the head's row, so sorting moves it
    // ahead of the data rows' problems. A stable sort keeps the order within a row as it was read.
    std::stable_sort(reading.problems.begin(), reading.problems.end(),
                     [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
    return reading;
}

// This order is shared with the texts kept by curveRow and stationRow and with the fields
// appendSuperelevationSections writes; a change here has to be made in all of them.
std::vector<std::string> superelevationHeadings(Form form)
{
    std::vector<std::string> headings;
    const auto add = [&](std::initializer_list<SC> columns) {
        for (const SC column : columns) headings.push_back(columnHeading(column));
    };
    switch (form) {
    case Form::PerCurve:
        add({SC::Jd, SC::Superelevation, SC::Transition, SC::Axis, SC::Widening, SC::Law, SC::WideningTransition});
        break;
    case Form::ByChainage: add({SC::Chainage, SC::LeftSlope, SC::RightSlope, SC::LeftWidening, SC::RightWidening}); break;
    }
    return headings;
}

namespace {

// axisOf drops the leading 绕 and must know what is left, so a new text here needs its word there.
std::string_view axisText(RotationAxis axis)
{
    switch (axis) {
    case RotationAxis::InnerEdge: return "绕内边缘";
    case RotationAxis::CentreLine: return "绕中线";
    case RotationAxis::OuterEdge: return "绕外边缘";
    }
    return "";
}

std::string_view lawText(WideningLaw law)
{
    switch (law) {
    case WideningLaw::Linear: return "线性";
    case WideningLaw::Parabolic: return "高次抛物线";
    }
    return "";
}

// A fraction as the percentage that reads back to it: the product with 100
// rounded, or the nearest double beside it that divides back exactly.
void appendExactPercent(std::string& out, double fraction)
{
    // For 0.06 the product is 6, and 6 / 100 gives 0.06 again, so the loop does not run.
    double percent = fraction * 100.0;
    for (int step = 0; step < 4 && percent / 100.0 != fraction; ++step) {
        // Moves to the next double up when the quotient is too small and down when it is too
        // large. The loop gives up after four steps and writes the value reached.
        percent = std::nextafter(percent, percent / 100.0 < fraction ? HUGE_VAL : -HUGE_VAL);
    }
    appendExactNumber(out, percent);
}

void appendHeadings(std::string& out, std::string_view marker, Form form)
{
    constexpr std::string_view kLineEnd = "\r\n";
    out.append(marker).append(kLineEnd);
    const std::vector<std::string> headings = superelevationHeadings(form);
    for (std::size_t i = 0; i < headings.size(); ++i) {
        if (i > 0) out.push_back(',');
        // Headings are written without quoting, so none may contain a comma.
        out.append(headings[i]);
    }
    out.append(kLineEnd);
}

}  // namespace

// Appends to out and writes nothing, not even a marker, for a part of the table without rows.
void appendSuperelevationSections(std::string& out, const SuperelevationTable& table)
{
    constexpr std::string_view kLineEnd = "\r\n";
    const auto number = [&out](double value) { appendExactNumber(out, value); };
    const auto optional = [&](const std::optional<double>& value, double scale) {
        // An absent value leaves the cell empty, so it reads back as absent and not as 0.
        if (!value) return;
        // A scale of 100 marks a slope, which takes the exact percentage and not a plain product
        // that might not divide back.
        if (scale == 100.0) {
            appendExactPercent(out, *value);
        } else {
            number(*value * scale);
        }
    };
    if (!table.curves.empty()) {
        appendHeadings(out, "[超高加宽]", Form::PerCurve);
        for (const CurveSuperelevationRow& row : table.curves) {
            const CurveSuperelevationDesign& design = row.design;
            // The JD name is free text and may contain the separator, so it goes through the field
            // writer, unlike the numbers and fixed words.
            appendDelimitedField(out, row.jd, ',');
            out.push_back(',');
            appendExactPercent(out, design.superelevation);
            out.push_back(',');
            optional(design.transition, 1.0);
            out.append(",").append(axisText(design.axis)).append(",");
            number(design.widening);
            out.append(",").append(lawText(design.law)).append(",");
            optional(design.wideningTransition, 1.0);
            out.append(kLineEnd);
        }
        // The blank line sets the section apart from what is appended next.
        out.append(kLineEnd);
    }
    if (!table.stations.empty()) {
        appendHeadings(out, "[横坡宽度]", Form::ByChainage);
        for (const SlopeWidthRow& row : table.stations) {
            appendExactChainage(out, row.chainage.value);
            // A repeat is written with its number, as in (2), since without it the row would read
            // back as the first occurrence. A first occurrence gets (1) only where it was typed.
            if (row.occurrenceGiven || row.chainage.occurrence > 1) {
                out.append("(").append(std::to_string(row.chainage.occurrence)).append(")");
            }
            out.push_back(',');
            optional(row.leftSlope, 100.0);
            out.push_back(',');
            optional(row.rightSlope, 100.0);
            out.push_back(',');
            number(row.leftWidening);
            out.push_back(',');
            number(row.rightWidening);
            out.append(kLineEnd);
        }
        out.append(kLineEnd);
    }
}

}  // namespace tav::route
