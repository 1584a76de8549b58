#pragma once

// The road's superelevation (超高) and widening (加宽) as the design gives
// them, before they are placed on the route: per curve, the 超高加宽表 (one
// row per JD that is superelevated or widened), or by chainage, the slopes
// and widenings of a 路基设计表 (rows in road order, the section changing
// linearly between them). Where both are given the by-chainage rows decide
// from their first row to their last.

#include <optional>
#include <string>
#include <vector>

#include "stationing.h"
#include "superelevation.h"

namespace tav::route {

// The columns of both tables, as the input names them and as problems
// point at them.
enum class SuperelevationColumn {
    // [超高加宽]: 交点号,超高横坡,超高缓和段长,旋转方式,加宽,加宽方式,加宽缓和段长
    Jd,
    Superelevation,
    Transition,
    Axis,
    Widening,
    Law,
    WideningTransition,
    // [横坡宽度]: 桩号,左横坡,右横坡,左加宽,右加宽
    Chainage,
    LeftSlope,
    RightSlope,
    LeftWidening,
    RightWidening,
};

// One curve's row: the JD it belongs to and the design as written (a
// missing cell is its default).
struct CurveSuperelevationRow {
    int sourceRow = 0;  // 1-based row in the file or grid, as the user counts it
    std::string jd;     // 交点号, as the JD table names the curve
    CurveSuperelevationDesign design;
};

// One row by chainage. Slopes are fractions of the carriageway surface,
// positive falling outward from the centre line; an empty slope is that
// side's normal 路拱横坡. Widenings in metres, 0 when empty.
struct SlopeWidthRow {
    int sourceRow = 0;
    Chainage chainage;             // displayed, with its occurrence where a 长链 repeats it
    bool occurrenceGiven = false;
    std::optional<double> leftSlope, rightSlope;
    double leftWidening = 0, rightWidening = 0;
};

struct SuperelevationTable {
    std::vector<CurveSuperelevationRow> curves;  // [超高加宽]
    std::vector<SlopeWidthRow> stations;         // [横坡宽度]

    [[nodiscard]] bool empty() const noexcept { return curves.empty() && stations.empty(); }
};

}  // namespace tav::route
