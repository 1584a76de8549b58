#pragma once

// What the cursor is on in the plan of a road: its chainage and offset from
// the centre line by the route's 反算, the element it falls on and that
// element's JD; outside the road beyond BP or EP, how far beyond. Toolkit-free.

#include <optional>
#include <string>

#include "alignment.h"
#include "profile.h"
#include "route_plan_model.h"

namespace tav::plan {

// 直线, 缓和曲线, 圆曲线.
[[nodiscard]] std::string elementKindText(route::ElementKind kind);

// "K3+600.123  右 5.123 m  圆曲线 JD3" (left and right as the road goes; the
// chainage displayed, with its (1) or (2) where a 长链 repeats it, as 正算
// and 反算 write it, so it can be typed back), or
// "在路线外  起点前 12.345 m" / "在路线外  终点后 3.000 m" beyond an end.
[[nodiscard]] std::string routeCursorText(const RoutePlanModel& model, Point ground);
// The same, followed by "  设计高程 425.280 m" (the profile's height at the
// cursor's chainage) on the road where `profile` covers it.
[[nodiscard]] std::string routeCursorText(const RoutePlanModel& model, Point ground, const route::Profile* profile);

// The continuous station of the foot of a ground point on the road (a click
// on the plan): nothing beyond BP or EP, without a foot, or farther than
// `offsetLimit` from the centre line.
[[nodiscard]] std::optional<double> routeStationAt(const RoutePlanModel& model, Point ground,
                                                   double offsetLimit = 50.0);

}  // namespace tav::plan
