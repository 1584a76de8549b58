/*
 * Writes the table of a route's curves, one row a curve, as cells, tab-separated text, HTML or
 * CSV. One column list drives both headings and cells, so the two stay in step. Each output form
 * passes a callback to a shared row loop, which refills a single set of cells for each curve:
 * lengths and angles come from the curve, name and coordinates from its source row, and chainages
 * go through the station map.
 */
#include "curve_table.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "chainage_name.h"
#include "number_text.h"
#include "table_cell_text.h"

namespace tav::route {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

void appendLength(std::string& out, double value, std::string_view sep)
{
    appendThreeDecimalText(out, value, sep);
}

// Four decimals (0.1 mm), the point replaced by the region's separator.
void appendTenthMillimetre(std::string& out, double value, std::string_view sep)
{
    // The longest double in fixed form with four decimals takes 315 characters (sign, 309 digits,
    // point, decimals), so the conversion cannot run out of room.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    std::string_view written(text, static_cast<std::size_t>(result.ptr - text));
    // A value such as -0.00004 rounds to "-0.0000"; the sign is dropped so that zero has one form.
    if (written == "-0.0000") written.remove_prefix(1);
    const std::size_t point = written.find('.');
    out.append(written.substr(0, point));
    if (point != std::string_view::npos) out.append(sep).append(written.substr(point + 1));
}

// Needs a value from 0 to 99: 7 gives "07", while 100 would already give ':' as its first
// character.
void appendTwoDigits(std::string& out, long long value)
{
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// Works in whole tenths of a second, 36000 to a degree, so that a carry runs through seconds,
// minutes and degrees: 29.99999 gives 1079999.64, rounded to 1080000 and written 30°00′00.0″,
// never with 60 seconds. 12.5125 gives 450450: 12 degrees, 18450 left for 30 minutes, 450 left for
// 45.0 seconds.
void appendAngle(std::string& out, double degrees, std::string_view sep)
{
    long long tenths = std::llround(std::abs(degrees) * 36000.0);
    // The sign waits for the rounding, so a negative angle that rounds to zero gets no minus.
    if (degrees < 0 && tenths > 0) out.push_back('-');
    const long long wholeDegrees = tenths / 36000;
    tenths %= 36000;
    out.append(std::to_string(wholeDegrees)).append("°");
    appendTwoDigits(out, tenths / 600);
    out.append("′");
    tenths %= 600;
    appendTwoDigits(out, tenths / 10);
    out.append(sep);
    out.push_back(static_cast<char>('0' + tenths % 10));
    out.append("″");
}

// The azimuth in [0°, 360°) after rounding to 0.1″.
void appendAzimuth(std::string& out, double radians, std::string_view sep)
{
    // fmod keeps the sign of its first argument, so a negative azimuth comes out above -360 and
    // needs one turn added.
    double degrees = std::fmod(radians * kDegreesPerRadian, 360.0);
    if (degrees < 0) degrees += 360.0;
    // Compared at the written precision: 359.99999 rounds to 12960000 tenths, a full turn, and is
    // written as 0 rather than 360.
    if (std::llround(degrees * 36000.0) >= 360LL * 36000) degrees = 0;
    appendAngle(out, degrees, sep);
}

void appendStation(std::string& out, const StationMap& map, double station)
{
    appendChainageName(out, displayedChainage(map, station));
}

}  // namespace

std::string angleTenthSecondText(double degrees, std::string_view decimalSeparator)
{
    std::string text;
    appendAngle(text, degrees, decimalSeparator);
    return text;
}

CurveTableRow curveTableHeadings()
{
    CurveTableRow headings;
    for (std::size_t i = 0; i < kCurveTableColumns.size(); ++i) headings[i] = columnHeading(kCurveTableColumns[i]);
    return headings;
}

namespace {

// About the bytes of a curve's row (a 50,000-JD road's rows run to 244 on
// average): the text is grown once for the whole table rather than copied
// over again at each doubling.
constexpr std::size_t kRowBytesReserved = 256;

// The cells of the 直曲表's row of one curve into `cells` (reusing their
// storage): a long road's table is written a row at a time, never held as
// cells whole.
void fillCurveTableRow(CurveTableRow& cells, const JdTable& table, const JdRoute& route, const StationMap& map,
                       std::string_view sep, std::size_t index)
{
    // The cells still hold the previous curve's text, and the code below either appends to a cell
    // or skips it, so each must start empty.
    for (std::string& cell : cells) cell.clear();
    const JdCurve& c = route.curves[index];
    // The curve names its source row by number; at() throws std::out_of_range for one outside the
    // table, a negative one included, since the cast makes it huge.
    const JdRow& source = table.rows.at(static_cast<std::size_t>(c.row));
    const bool last = index + 1 == route.curves.size();
    for (std::size_t i = 0; i < kCurveTableColumns.size(); ++i) {
        std::string& out = cells[i];
        const JdColumn column = kCurveTableColumns[i];
        const bool curveCell = column != JdColumn::Name && column != JdColumn::X && column != JdColumn::Y &&
                               column != JdColumn::Chainage && column != JdColumn::Turn &&
                               column != JdColumn::Distance && column != JdColumn::Azimuth &&
                               column != JdColumn::Straight;
        // A point without a curve keeps its name, coordinates, chainage, turn and the cells that
        // lead to the next point; its other cells stay empty.
        if (curveCell && !c.hasCurve) continue;
        const bool toNext =
            column == JdColumn::Distance || column == JdColumn::Azimuth || column == JdColumn::Straight;
        if (toNext && last) continue;
        switch (column) {
        case JdColumn::Name: out = source.name; break;
        case JdColumn::X: appendTenthMillimetre(out, source.point.x, sep); break;
        case JdColumn::Y: appendTenthMillimetre(out, source.point.y, sep); break;
        case JdColumn::Chainage: appendStation(out, map, c.jdStation); break;
        case JdColumn::Turn:
            // The sign of turn picks the side, below zero 左 and above zero 右; zero leaves the cell
            // empty. The angle is held in radians and converted for writing.
            if (c.turn == 0) break;
            out.append(c.turn < 0 ? "左 " : "右 ");
            appendAngle(out, c.alpha * kDegreesPerRadian, sep);
            break;
        case JdColumn::Radius: appendLength(out, c.radius, sep); break;
        case JdColumn::Ls1: appendLength(out, c.ls1, sep); break;
        case JdColumn::Ls2: appendLength(out, c.ls2, sep); break;
        case JdColumn::A1:
        case JdColumn::A2:
        case JdColumn::EquationBack:
        case JdColumn::EquationAhead: break;  // not columns of the 直曲表
        case JdColumn::Ly: appendLength(out, c.Ly, sep); break;
        case JdColumn::T1: appendLength(out, c.T1, sep); break;
        case JdColumn::T2: appendLength(out, c.T2, sep); break;
        case JdColumn::L: appendLength(out, c.L, sep); break;
        case JdColumn::E: appendLength(out, c.E, sep); break;
        case JdColumn::J: appendLength(out, c.J, sep); break;
        case JdColumn::ZH: appendStation(out, map, c.KZH); break;
        // Without a spiral on its side the curve has no HY (YH): the
        // sheet leaves the cell empty, the ZH (HZ) cell holding its ZY (YZ).
        case JdColumn::HY:
            if (c.ls1 > 0) appendStation(out, map, c.KHY);
            break;
        case JdColumn::QZ: appendStation(out, map, c.KQZ); break;
        case JdColumn::YH:
            if (c.ls2 > 0) appendStation(out, map, c.KYH);
            break;
        case JdColumn::HZ: appendStation(out, map, c.KHZ); break;
        case JdColumn::Distance: appendLength(out, c.distanceToNext, sep); break;
        case JdColumn::Azimuth: appendAzimuth(out, c.azimuthToNext, sep); break;
        case JdColumn::Straight: appendLength(out, c.straightToNext, sep); break;
        }
    }
}

// Calls `take` with the cells of each curve's row, in order.
template <class Take>
void forEachCurveTableRow(const JdTable& table, const JdRoute& route, const StationMap& map,
                          std::string_view decimalSeparator, Take take)
{
    // One set of cells serves all rows, so `take` gets a reference whose content the next pass
    // overwrites and must copy what it keeps.
    CurveTableRow cells;
    for (std::size_t index = 0; index < route.curves.size(); ++index) {
        fillCurveTableRow(cells, table, route, map, decimalSeparator, index);
        take(cells);
    }
}

}  // namespace

std::vector<CurveTableRow> curveTableCells(const JdTable& table, const JdRoute& route, const StationMap& map,
                                           std::string_view decimalSeparator)
{
    std::vector<CurveTableRow> rows;
    rows.reserve(route.curves.size());
    forEachCurveTableRow(table, route, map, decimalSeparator, [&](const CurveTableRow& cells) { rows.push_back(cells); });
    return rows;
}

std::string curveTableTsv(const JdTable& table, const JdRoute& route, const StationMap& map,
                          std::string_view decimalSeparator)
{
    std::string out;
    // The extra row is for the headings. The size is only an estimate; the string still grows if
    // the rows run longer.
    out.reserve((route.curves.size() + 1) * kRowBytesReserved);
    const auto writeRow = [&out](const CurveTableRow& cells) { appendDelimitedRow(out, cells, '\t', "\n"); };
    writeRow(curveTableHeadings());
    forEachCurveTableRow(table, route, map, decimalSeparator, writeRow);
    return out;
}

std::string curveTableHtml(const JdTable& table, const JdRoute& route, const StationMap& map,
                           std::string_view decimalSeparator)
{
    // The charset is declared because the cells hold characters outside ASCII, such as the degree
    // sign and 左.
    std::string out = "<html><head><meta charset=\"utf-8\"></head><body><table>\n";
    appendHtmlRow(out, curveTableHeadings(), true);
    forEachCurveTableRow(table, route, map, decimalSeparator,
                         [&out](const CurveTableRow& row) { appendHtmlRow(out, row, false); });
    out.append("</table></body></html>\n");
    return out;
}

std::string curveTableCsv(const JdTable& table, const JdRoute& route, const StationMap& map)
{
    // The text starts with the UTF-8 byte order mark, by which spreadsheet programs can tell the
    // encoding.
    std::string out = "\xEF\xBB\xBF";
    out.reserve((route.curves.size() + 1) * kRowBytesReserved);
    const auto writeRow = [&out](const CurveTableRow& cells) { appendDelimitedRow(out, cells, ',', "\r\n"); };
    writeRow(curveTableHeadings());
    // The decimal mark is a point whatever the region, so it never coincides with the comma
    // between cells.
    forEachCurveTableRow(table, route, map, ".", writeRow);
    return out;
}

}  // namespace tav::route
