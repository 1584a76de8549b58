/*
 * Turns a road's elements into rows of text cells and those rows into tab-separated, CSV or HTML
 * text. The three writers draw on the same heading and cell functions, so they differ in framing
 * and separators and not in figures. Each element becomes a row from its own start values, and its
 * length is taken as a difference of rounded stations so that neighbouring rows agree. The station
 * equations follow as a second table, written when the alignment has some. The tab and CSV forms
 * share one builder, while HTML puts the same cells into table markup.
 */
#include "element_sheet.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "chainage_name.h"
#include "curve_table.h"
#include "number_text.h"
#include "route_problem.h"
#include "table_cell_text.h"

namespace tav::route {

namespace {

// Element azimuths are held in radians and printed in degrees.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// A station rounded to 0.1 mm, the grid the printed lengths step on.
double tenthMillimetres(double value) { return std::round(value * 1e4); }

// Four decimals from a count of tenths of a millimetre, the point replaced
// by the region's separator.
void appendTenths(std::string& out, double tenths, std::string_view sep)
{
    // The longest finite double in fixed form has 309 digits before the point, so with a sign, the
    // point and four decimals it fits and the conversion cannot run out of room.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, tenths / 1e4, std::chars_format::fixed, 4);
    std::string_view written(text, static_cast<std::size_t>(result.ptr - text));
    if (written == "-0.0000") written.remove_prefix(1);
    const std::size_t point = written.find('.');
    out.append(written.substr(0, point));
    // Text without a point, such as that of an infinite value, has already been written whole by
    // the line before.
    if (point != std::string_view::npos) out.append(sep).append(written.substr(point + 1));
}

// The radius is printed without a sign, since the turn column carries the side: a curvature of
// -0.002 gives 500.0000. Zero curvature is caught first because it has no finite radius.
void appendRadius(std::string& out, double curvature, std::string_view sep)
{
    if (curvature == 0) {
        out.append("∞");
        return;
    }
    appendTenths(out, tenthMillimetres(1.0 / std::abs(curvature)), sep);
}

// The azimuth in [0°, 360°) after rounding to 0.1″.
std::string azimuthText(double radians, std::string_view sep)
{
    double degrees = std::fmod(radians * kDegreesPerRadian, 360.0);
    // fmod keeps the sign of its first argument, so -90° stays -90 and needs a full turn added to
    // become 270.
    if (degrees < 0) degrees += 360.0;
    // Tests the value as it will be rounded, in tenths of a second. 359.99999° is 12959999.64
    // tenths, which rounds to 12960000, a full circle, and so prints as zero and not as 360°.
    if (std::llround(degrees * 36000.0) >= 360LL * 36000) degrees = 0;
    return angleTenthSecondText(degrees, sep);
}

std::string metres(double value, std::string_view sep)
{
    std::string text;
    // Rounding first shows whether the printed value is zero: -0.0004 rounds to negative zero, and
    // the next line swaps in a plain 0.0 so that no minus sign is left before the zeros.
    const double rounded = std::round(value * 1000) / 1000;
    appendThreeDecimalText(text, rounded == 0 ? 0.0 : rounded, sep);
    return text;
}

// The whole sheet as delimited text, the [断链] section after an empty line.
std::string delimitedSheet(const Alignment& alignment, const StationMap& map, std::string_view sep, char delimiter,
                           std::string_view lineEnd)
{
    std::string out;
    appendDelimitedRow(out, elementSheetHeadings(), delimiter, lineEnd);
    for (const ElementSheetRow& row : elementSheetCells(alignment, map, sep)) appendDelimitedRow(out, row, delimiter, lineEnd);
    if (!alignment.equations.empty()) {
        // The row before has already ended its line, so this first line end makes the empty line
        // that sets the section apart.
        out.append(lineEnd).append("[断链]").append(lineEnd);
        appendDelimitedRow(out, equationSheetHeadings(), delimiter, lineEnd);
        for (const EquationSheetRow& row : equationSheetCells(alignment)) appendDelimitedRow(out, row, delimiter, lineEnd);
    }
    return out;
}

}  // namespace

ElementSheetRow elementSheetHeadings()
{
    ElementSheetRow headings;
    for (std::size_t i = 0; i < kElementSheetColumns.size(); ++i)
        headings[i] = elementColumnHeading(kElementSheetColumns[i]);
    return headings;
}

// Both ends are rounded on the same grid and then subtracted. A start of 100.00004 with a length
// of 20.00004 ends at 120.00008, so the counts are 1000000 and 1200001 and the cell reads 20.0001,
// though the length alone would round to 20.0000. The next element starts from that same rounded
// end.
std::optional<ElementSheetRow> elementSheetRow(const Element& element, const StationMap& map,
                                              std::string_view decimalSeparator)
{
    const std::string_view sep = decimalSeparator;
    const double from = tenthMillimetres(element.startStation);
    const double step = tenthMillimetres(element.startStation + element.length) - from;
    // The rounded step decides, so the position on the grid matters as well as the length: 0.04 mm
    // from 10.00002 to 10.00006 runs from count 100000 to 100001 and still gets a row.
    if (step <= 0) return std::nullopt;
    ElementSheetRow cells;
    for (std::size_t i = 0; i < kElementSheetColumns.size(); ++i) {
        std::string& out = cells[i];
        switch (kElementSheetColumns[i]) {
        case ElementColumn::Chainage:
            out = chainageName(displayedChainage(map, element.startStation));
            break;
        case ElementColumn::X: out = metres(element.start.x, sep); break;
        case ElementColumn::Y: out = metres(element.start.y, sep); break;
        case ElementColumn::Azimuth: out = azimuthText(element.startAzimuth, sep); break;
        case ElementColumn::Length: appendTenths(out, step, sep); break;
        case ElementColumn::StartRadius: appendRadius(out, element.startCurvature, sep); break;
        case ElementColumn::EndRadius: appendRadius(out, element.endCurvature, sep); break;
        case ElementColumn::Turn: {
            // Adding both ends gives a spiral its side even where one end is straight: 0 and
            // -0.002 sum to a negative value, a left turn. A sum of zero leaves the cell empty.
            const double curvature = element.startCurvature + element.endCurvature;
            if (curvature != 0) out = curvature < 0 ? "左" : "右";
            break;
        }
        case ElementColumn::Parameter: break;  // not a column of the sheet
        }
    }
    return cells;
}

// Skipped elements leave no gap, so a row's index need not be the index of its element.
std::vector<ElementSheetRow> elementSheetCells(const Alignment& alignment, const StationMap& map,
                                               std::string_view decimalSeparator)
{
    std::vector<ElementSheetRow> rows;
    rows.reserve(alignment.elements.size());
    for (const Element& element : alignment.elements)
        if (std::optional<ElementSheetRow> row = elementSheetRow(element, map, decimalSeparator))
            rows.push_back(std::move(*row));
    return rows;
}

EquationSheetRow equationSheetHeadings() { return {"断前桩号", "断后桩号", "备注"}; }

// Both chainages of an equation are written directly from its own values, so no station map is
// needed here.
std::vector<EquationSheetRow> equationSheetCells(const Alignment& alignment)
{
    std::vector<EquationSheetRow> rows;
    for (const StationEquation& equation : alignment.equations)
        rows.push_back({kilometreText(equation.back), kilometreText(equation.ahead), equation.note});
    return rows;
}

std::string elementSheetTsv(const Alignment& alignment, const StationMap& map, std::string_view decimalSeparator)
{
    return delimitedSheet(alignment, map, decimalSeparator, '\t', "\n");
}

std::string elementSheetHtml(const Alignment& alignment, const StationMap& map, std::string_view decimalSeparator)
{
    std::string out = "<html><head><meta charset=\"utf-8\"></head><body><table>\n";
    appendHtmlRow(out, elementSheetHeadings(), true);
    for (const ElementSheetRow& row : elementSheetCells(alignment, map, decimalSeparator)) appendHtmlRow(out, row, false);
    out.append("</table>\n");
    if (!alignment.equations.empty()) {
        out.append("<p>断链</p><table>\n");
        appendHtmlRow(out, equationSheetHeadings(), true);
        for (const EquationSheetRow& row : equationSheetCells(alignment)) appendHtmlRow(out, row, false);
        out.append("</table>\n");
    }
    out.append("</body></html>\n");
    return out;
}

// The point is fixed here because the comma already separates the fields. The byte-order mark
// comes once, ahead of the headings, and lets spreadsheet programs recognise the text as UTF-8.
std::string elementSheetCsv(const Alignment& alignment, const StationMap& map)
{
    return "\xEF\xBB\xBF" + delimitedSheet(alignment, map, ".", ',', "\r\n");
}

}  // namespace tav::route
