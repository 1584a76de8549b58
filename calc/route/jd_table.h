#pragma once

// The design's JD table (交点表) as the route reads it: one row per point in
// road order, BP first and EP last, each with its coordinates and, for the
// intersection points between, the radius and the two transition lengths (or
// clothoid parameters). Columns that a design table prints as results (转角,
// T1, T2, L, E, ZH, ...) are kept as check values: never used to compute,
// only compared with what the route computes.

#include <optional>
#include <string>
#include <vector>

#include "alignment.h"
#include "cross_section.h"
#include "profile_table.h"
#include "superelevation_table.h"

namespace tav::route {

// The columns of a JD table, as the input names them and as problems point at
// them. The order is the order of the 直曲表.
enum class JdColumn {
    Name,       // 交点号
    X,          // X (N), north
    Y,          // Y (E), east
    Chainage,   // 交点桩号
    Turn,       // 转角, with 左/右
    Radius,     // R
    Ls1,        // 第一缓和曲线长
    Ls2,        // 第二缓和曲线长
    A1,         // 第一缓和曲线参数
    A2,         // 第二缓和曲线参数
    Ly,         // 圆曲线长
    T1,         // 第一切线长
    T2,         // 第二切线长
    L,          // 曲线长
    E,          // 外距
    J,          // 校正值 (切曲差)
    ZH, HY, QZ, YH, HZ,  // main point chainages
    Distance,   // 交点间距 to the next point
    Azimuth,    // 方位角 to the next point
    Straight,   // 直线长 from this row's curve to the next one's
    // The [断链] section of a JD table file: 断前桩号 and 断后桩号.
    EquationBack,
    EquationAhead,
};

// A check value read from a check column: the number as read and, for 转角,
// the direction written with it.
struct JdCheck {
    JdColumn column = JdColumn::T1;
    double value = 0;  // metres, chainage metres, or degrees for Turn and Azimuth
    int turn = 0;      // Turn only: -1 左, +1 右, 0 not written (a signed value carries it in `value`)
    // The unit of the last digit printed, in the value's unit (0.001 for
    // 158.751, 1″ as degrees for 28°24′38″); 0 when not known. A difference
    // within 1.5 of these is the printing's rounding, not a typo.
    double unit = 0;
};

struct JdRow {
    int sourceRow = 0;     // 1-based row in the file or grid, as the user counts it
    std::string name;      // 交点号 (BP, JD1, ..., EP)
    PlanPoint point;       // a NaN in x or y where the cell was empty or unreadable
    std::optional<double> chainage;  // 交点桩号 as given; required on BP, a check elsewhere
    double radius = 0;               // 0 or empty: angle point without a curve
    std::optional<double> ls1, ls2;  // transition lengths as given
    std::optional<double> a1, a2;    // clothoid parameters as given (Ls = A² / R)
    std::vector<JdCheck> checks;
    double chainageUnit = 0;  // the unit of the 交点桩号's last digit printed, 0 when not known
};

struct JdTable {
    std::string name;                       // route name, from the file name when none
    std::vector<JdRow> rows;
    std::vector<StationEquation> equations; // the [断链] section
    // The road's file's other sections: the profile ([纵断面]) and the
    // normal cross-section ([横断面]), when given.
    ProfileTable profile;
    std::optional<CrossSection> crossSection;
    // Superelevation and widening ([超高加宽], [横坡宽度]), when given.
    SuperelevationTable superelevation;
};

}  // namespace tav::route
