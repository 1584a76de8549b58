#pragma once

// The named points of one calculation in chainage order: the previous HZ
// point, ZH, HY, QZ, YH and HZ. The main point report gives no coordinates
// for QZ; they are set out here on the circle, as a stake of the arc at
// QZ's chainage would be.

#include <string_view>
#include <vector>

#include "curve_result.h"

namespace tav {

enum class MainPointKind { PreviousHZ, ZH, HY, QZ, YH, HZ };

struct NamedPoint {
    MainPointKind kind = MainPointKind::ZH;
    double chainage = 0;
    Point position;
    // The tangent's direction of travel at the point, radians: the incoming
    // straight's at the previous HZ point and ZH, the arc's at HY and QZ,
    // the second spiral's at YH, the outgoing straight's at HZ.
    double azimuth = 0;
};

// "前HZ", "ZH", "HY", "QZ", "YH", "HZ" (UTF-8).
[[nodiscard]] std::string_view mainPointName(MainPointKind kind) noexcept;

// The six points, previous HZ first. The previous HZ point is where the
// boxes put it; ZH, HY, YH and HZ are the main point report's. Each tangent
// direction is the one the neighbouring stakes' runs give at that point.
[[nodiscard]] std::vector<NamedPoint> mainPointList(const CurveResult& result);

// QZ by the arc's two-tangent construction from HY, as the arc run places a
// stake at that chainage.
[[nodiscard]] Point arcPointAt(const CurveResult& result, double chainage);

}  // namespace tav
