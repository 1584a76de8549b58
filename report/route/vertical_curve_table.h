#pragma once

// The 竖曲线表 (纵坡、竖曲线表) of a road's profile, with the columns of a
// Chinese design document: per PVI 变坡点, 桩号, 高程, 凸凹, R, T, E,
// 起点桩号, 终点桩号, the grade (%) and length of the grade lines behind
// (前坡) and ahead (后坡), and the highest or lowest point where it falls
// inside the curve. Chainages in K form as displayed across 断链 (with the
// occurrence of a 长链's repeat), heights, lengths and grades to three
// decimals. A PVI without a curve (the first and last, a grade break)
// leaves the curve's cells empty; unequal tangents write T as T1/T2 and
// leave R empty, as the profile's reader takes them back.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "profile.h"
#include "stationing.h"

namespace tav::route {

enum class VerticalCurveColumn {
    Name, Chainage, Height, Convexity, Radius, Tangent, External, Start, End,
    GradeBehind, LengthBehind, GradeAhead, LengthAhead, ExtremeChainage, ExtremeHeight,
};

inline constexpr std::size_t kVerticalCurveColumnCount = 15;
using VerticalCurveTableRow = std::array<std::string, kVerticalCurveColumnCount>;

// The headings: 变坡点, 桩号, 高程, 凸凹, R, T, E, 起点桩号, 终点桩号,
// 前坡度(%), 前坡长, 后坡度(%), 后坡长, 最高最低点桩号, 最高最低点高程.
[[nodiscard]] VerticalCurveTableRow verticalCurveTableHeadings();

// The cells of every PVI, numbers with the given decimal separator.
[[nodiscard]] std::vector<VerticalCurveTableRow> verticalCurveTableCells(const Profile& profile, const StationMap& map,
                                                                         std::string_view decimalSeparator);

// Tab-separated with LF line ends, for the clipboard.
[[nodiscard]] std::string verticalCurveTableTsv(const Profile& profile, const StationMap& map,
                                                std::string_view decimalSeparator);

// The same cells as an HTML table (UTF-8).
[[nodiscard]] std::string verticalCurveTableHtml(const Profile& profile, const StationMap& map,
                                                 std::string_view decimalSeparator);

// CSV for files and the command line: a UTF-8 byte-order mark, comma, a
// point in the numbers, CR LF line ends.
[[nodiscard]] std::string verticalCurveTableCsv(const Profile& profile, const StationMap& map);

}  // namespace tav::route
