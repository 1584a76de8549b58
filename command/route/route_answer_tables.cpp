/*
 * Builds the two answer tables as text, one for points found from a chainage and offset and one
 * for the reverse, by appending to a string the caller owns. Each line is first a vector of
 * finished cell texts; appendRow then joins the cells and ends the line, so CSV and TSV differ
 * only there and in the opening mark. Values are rounded before they are split into digits or
 * parts, so a carry reaches the larger unit. The heading comes before the rows, and both need the
 * same delimiter and `heights`, or the columns no longer match.
 */
#include "route_answer_tables.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "delimited_text.h"
#include "design_height.h"
#include "kilometre_form.h"

namespace tav::route {

namespace {

// Rounds by scaling, halves away from zero, and only then prints, so the sign can be settled on
// the rounded value: -0.00004 to four decimals scales to -0.4, rounds to -0 and is written 0.0000.
std::string fixedText(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = std::fabs(rounded);  // no "-0"
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded, std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

// Pads 0 to 9 with a leading zero; longer numbers pass unchanged.
std::string twoDigits(long value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// Degrees, minutes and tenths of seconds of an azimuth in [0°, 360°).
struct RoundedDms {
    long degrees = 0;
    long minutes = 0;
    long tenths = 0;  // tenths of a second
};

// Takes radians and rounds once, to whole tenths of a second, before splitting, so no part can
// show 60. For 7°37′27.1″ the total is 274471: 274471 / 36000 = 7 degrees, 274471 / 600 = 457 and
// 457 % 60 = 37 minutes, 274471 % 600 = 271 tenths.
RoundedDms roundedDms(double azimuth)
{
    double degrees = azimuth * 180.0 / std::numbers::pi;
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0) degrees += 360.0;
    long total = std::lround(degrees * 36000.0);  // tenths of a second
    // The rounding can reach a full circle: 359°59′59.96″ becomes 12960000 tenths, which must read
    // 0° and not 360°.
    total %= 360L * 36000L;
    return {total / 36000L, (total / 600L) % 60L, total % 600L};
}

// CSV ends its lines with CR LF, as the program's other CSV files; TSV with LF.
void appendRow(std::string& out, const std::vector<std::string>& cells, char delimiter)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out.push_back(delimiter);
        appendDelimitedField(out, cells[i], delimiter);
    }
    out.append(delimiter == ',' ? "\r\n" : "\n");
}

// A CSV opens with the UTF-8 byte-order mark, so that a spreadsheet reads
// the Chinese headings as such.
void startTable(std::string& out, char delimiter)
{
    if (delimiter == ',') out.append("\xEF\xBB\xBF");
}

template <std::size_t N>
std::vector<std::string> headingCells(const char* const (&headings)[N])
{
    return std::vector<std::string>(std::begin(headings), std::end(headings));
}

// A missing height gives an empty cell, not 0, which would read as a real height; the cell itself
// stays so that later columns keep their place.
std::string heightText(const std::optional<double>& height)
{
    return height ? fourDecimalText(*height) : std::string();
}

}  // namespace

std::string fourDecimalText(double value) { return fixedText(value, 4); }

std::string chainageText4(const Chainage& chainage, bool showOccurrence)
{
    // Rounded once, to 0.1 mm, so K3+999.99996 is K4+000.0000.
    std::string text = kilometreForm(chainage.value, 4);
    if (showOccurrence) text += "(" + std::to_string(chainage.occurrence) + ")";
    return text;
}

// The padding carries the meaning here: 7°03′05.2″ is written 7.03052, and without the zeros its
// minutes and seconds could not be told apart.
std::string packedAzimuthText(double azimuth)
{
    const RoundedDms dms = roundedDms(azimuth);
    return std::to_string(dms.degrees) + "." + twoDigits(dms.minutes) + twoDigits(dms.tenths / 10) +
           std::to_string(dms.tenths % 10);
}

std::string dmsAzimuthText(double azimuth)
{
    const RoundedDms dms = roundedDms(azimuth);
    return std::to_string(dms.degrees) + "°" + twoDigits(dms.minutes) + "′" + twoDigits(dms.tenths / 10) + "." +
           std::to_string(dms.tenths % 10) + "″";
}

std::string elementKindName(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Line:
        return "直线";
    case ElementKind::Arc:
        return "圆曲线";
    case ElementKind::Clothoid:
        return "缓和曲线";
    }
    // Reached for a kind the switch does not name; the cell is then left empty.
    return "";
}

void appendForwardHeading(std::string& out, char delimiter, bool heights)
{
    // The byte-order mark goes wherever `out` ends at this moment, so a CSV heading belongs on an
    // empty string.
    startTable(out, delimiter);
    std::vector<std::string> cells = headingCells(kForwardHeadings);
    if (heights) cells.emplace_back(kForwardHeightHeadings[0]);
    appendRow(out, cells, delimiter);
}

void appendForwardRow(std::string& out, const ForwardRow& row, char delimiter, bool heights)
{
    std::vector<std::string> cells{chainageText4(row.chainage, row.showOccurrence), fourDecimalText(row.offset),
                                   fourDecimalText(row.point.x), fourDecimalText(row.point.y),
                                   packedAzimuthText(row.azimuth), dmsAzimuthText(row.azimuth)};
    if (heights) cells.push_back(heightText(row.designHeight));
    appendRow(out, cells, delimiter);
}

std::string forwardTable(const std::vector<ForwardRow>& rows, char delimiter)
{
    std::string out;
    appendForwardHeading(out, delimiter);
    for (const ForwardRow& row : rows) appendForwardRow(out, row, delimiter);
    return out;
}

void appendReverseHeading(std::string& out, char delimiter, bool heights)
{
    startTable(out, delimiter);
    std::vector<std::string> cells = headingCells(kReverseHeadings);
    if (heights) cells.insert(cells.end(), std::begin(kReverseHeightHeadings), std::end(kReverseHeightHeadings));
    appendRow(out, cells, delimiter);
}

// Every `where` adds exactly five cells after the name and coordinates (chainage, offset, element,
// jd, note), which makes the eight of kReverseHeadings. A new case has to do the same, with the
// note last, because the height part below relies on it.
void appendReverseRow(std::string& out, const ReverseRow& row, char delimiter, bool heights)
{
    std::vector<std::string> cells{row.name, fourDecimalText(row.point.x), fourDecimalText(row.point.y)};
    switch (row.where) {
    case ReverseWhere::OnRoute:
        cells.push_back(chainageText4(row.chainage, row.showOccurrence));
        cells.push_back(fourDecimalText(row.offset));
        cells.push_back(row.element ? elementKindName(*row.element) : std::string());
        cells.push_back(row.jd);
        cells.push_back(row.anotherFoot
                            ? "偏距限内另有垂足：" + chainageText4(*row.anotherFoot, row.anotherShowsOccurrence)
                            : std::string());
        break;
    // Beyond an end: the chainage and offset on the end's tangent
    // produced, no element, and the note of how far outside.
    case ReverseWhere::BeforeStart:
        cells.insert(cells.end(), {chainageText4(row.chainage, row.showOccurrence), fourDecimalText(row.offset), "",
                                   "", "在路线外：起点之前 " + fourDecimalText(row.beyond) + " m"});
        break;
    case ReverseWhere::AfterEnd:
        cells.insert(cells.end(), {chainageText4(row.chainage, row.showOccurrence), fourDecimalText(row.offset), "",
                                   "", "在路线外：终点之后 " + fourDecimalText(row.beyond) + " m"});
        break;
    case ReverseWhere::NoFoot:
        cells.insert(cells.end(), {"", "", "", "", "在路线外：没有垂足"});
        break;
    }
    if (heights) {
        if (!row.heightNote.empty()) {
            // The note is still the last cell at this point, so this has to run before the height
            // cells are added. A reason joins an existing note after a full-width semicolon and
            // otherwise stands alone.
            std::string& note = cells.back();
            note += note.empty() ? row.heightNote : "；" + row.heightNote;
        }
        cells.push_back(heightText(row.measuredHeight));
        cells.push_back(heightText(row.designHeight));
        // Needs both heights; with either one missing the cell is empty.
        cells.push_back(row.measuredHeight && row.designHeight
                            ? fourDecimalText(fillOrCut(*row.designHeight, *row.measuredHeight))
                            : std::string());
    }
    appendRow(out, cells, delimiter);
}

std::string reverseTable(const std::vector<ReverseRow>& rows, char delimiter)
{
    std::string out;
    appendReverseHeading(out, delimiter);
    for (const ReverseRow& row : rows) appendReverseRow(out, row, delimiter);
    return out;
}

}  // namespace tav::route
