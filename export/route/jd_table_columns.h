#pragma once

// The columns of a JD table as a header row names them, in Chinese or in
// English, with the usual aliases of design documents: 交点号 / JD / 点名,
// X / X(N) / N / 北坐标, Y / Y(E) / 东坐标, 半径 / R, 缓和曲线长 / Ls1 / Ls2,
// A1 / A2, 交点桩号 / 桩号 / K, and the check columns (转角, T1, T2, Ly, L,
// E, J, ZH ... HZ, 交点间距, 方位角, 直线长). A bare E is the 外距 of a
// design table, never east. Units, line breaks, blanks and full-width forms
// in the heading do not matter ("半径R(m)", "X\n(N)", "Ｒ").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jd_table.h"

namespace tav::route {

// What a heading names. A single column may give two values (缓和曲线长:
// Ls1 = Ls2; 切线长: T1 = T2), and the turn may come in a column of its own
// for each direction.
enum class HeadingKind {
    Name, X, Y, Chainage, Radius,
    LsBoth, Ls1, Ls2, ABoth, A1, A2,
    Turn, TurnLeft, TurnRight,
    TBoth, T1, T2, Ly, L, E, J,
    ZH, HY, QZ, YH, HZ,
    Distance, Azimuth, Straight,
    // The [断链] section.
    EquationBack, EquationAhead, EquationNote,
};

// The heading text as it is compared: full-width forms as ASCII, blanks and
// line breaks removed, Latin letters in upper case.
[[nodiscard]] std::string normalisedHeading(std::string_view heading);

// A normalised heading without its bracketed parts: units "(m)", "[m]",
// "(°′″)", and the axis hints of "北坐标(X)".
[[nodiscard]] std::string headingWithoutBrackets(std::string_view text);

// What one heading names, or nothing for a column to ignore. `group` is the
// heading of a group row above it (a merged cell spans to the right), empty
// when none: "转角" above "左" and "右" names the two turn columns.
[[nodiscard]] std::optional<HeadingKind> headingKind(std::string_view heading, std::string_view group = {});

// The kind of each column of a header row (and of the group row above it,
// when there is one); a kind met twice keeps its first column.
[[nodiscard]] std::vector<std::optional<HeadingKind>> headingKinds(const std::vector<std::string>& header,
                                                                   const std::vector<std::string>* groupRow);

// The column of the route's table a heading's values go to: a single
// column that gives two values (缓和曲线长, 切线长) its first, a turn column
// of either direction 转角.
[[nodiscard]] JdColumn jdColumnOf(HeadingKind kind) noexcept;

}  // namespace tav::route
