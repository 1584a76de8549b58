#pragma once

// The 直曲表 (直线、曲线及转角表) of a JD route, with the columns of a
// Chinese design document: 交点号, X, Y, 交点桩号, 转角, R, Ls1, Ly, Ls2,
// T1, T2, L, E, J, ZH, HY, QZ, YH, HZ, 交点间距, 方位角, 直线长. One row per
// BP, JD and EP. JD coordinates to 0.1 mm, lengths to the millimetre, the
// turn with 左/右 and the azimuth in degrees, minutes and seconds to 0.1″,
// chainages in K form as displayed across 断链 (with the occurrence of a
// 长链's repeat: K50+622.000(2)). A row without a curve (BP, EP, an angle
// point) leaves the curve's cells empty; a curve without a spiral on one
// side leaves that side's HY or YH empty, as the sheet does (its ZH and HZ
// cells are then the ZY and YZ); the last row has nothing to the next point.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "jd_route.h"
#include "jd_table.h"
#include "stationing.h"

namespace tav::route {

inline constexpr std::array<JdColumn, 22> kCurveTableColumns{
    JdColumn::Name, JdColumn::X,  JdColumn::Y,  JdColumn::Chainage, JdColumn::Turn,     JdColumn::Radius,
    JdColumn::Ls1,  JdColumn::Ly, JdColumn::Ls2, JdColumn::T1,      JdColumn::T2,       JdColumn::L,
    JdColumn::E,    JdColumn::J,  JdColumn::ZH, JdColumn::HY,       JdColumn::QZ,       JdColumn::YH,
    JdColumn::HZ,   JdColumn::Distance, JdColumn::Azimuth, JdColumn::Straight,
};

using CurveTableRow = std::array<std::string, kCurveTableColumns.size()>;

// The headings, as columnHeading names them.
[[nodiscard]] CurveTableRow curveTableHeadings();

// The cells of every row, numbers with the given decimal separator. The
// route must have been computed without errors from `table`.
[[nodiscard]] std::vector<CurveTableRow> curveTableCells(const JdTable& table, const JdRoute& route,
                                                         const StationMap& map, std::string_view decimalSeparator);

// Tab-separated, the headings first, each line ending with LF: what a
// spreadsheet splits into cells on a paste.
[[nodiscard]] std::string curveTableTsv(const JdTable& table, const JdRoute& route, const StationMap& map,
                                        std::string_view decimalSeparator);

// The same cells as an HTML table (UTF-8), the headings as its first row.
[[nodiscard]] std::string curveTableHtml(const JdTable& table, const JdRoute& route, const StationMap& map,
                                         std::string_view decimalSeparator);

// CSV for files and the command line: a UTF-8 byte-order mark, the headings,
// comma between the fields, a point in the numbers, CR LF line ends.
[[nodiscard]] std::string curveTableCsv(const JdTable& table, const JdRoute& route, const StationMap& map);

// An angle in degrees, minutes and seconds to 0.1″: 24°08′51.3″, rounded
// once, so 59.96″ carries into the next minute.
[[nodiscard]] std::string angleTenthSecondText(double degrees, std::string_view decimalSeparator);

}  // namespace tav::route
