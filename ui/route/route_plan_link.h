#pragma once

// The route window and the plan window of one form drawn together: the plan
// of the road the route window has computed, handed to the plan through the
// plan's own view of a road (route_plan_source.h), and a click on a row of
// the stake table, 正算 or 反算 results centring an open plan on its point.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cross_section.h"
#include "curve_types.h"

#include "route_plan_model.h"
#include "route_stakes.h"

class QAbstractItemModel;

namespace tav {

class Form1;

namespace route_window {
class RouteWindow;
struct ComputedRoute;
}  // namespace route_window

// The plan of a computed road with `stakes` at `interval`, or with its 20 m
// stakes when none are given; named by its table, or `fileName` when the
// table has no name; the 路基边缘 of `section` drawn where it has width;
// null when errors stopped the computation.
[[nodiscard]] std::shared_ptr<const plan::RoutePlanModel> routePlanOf(
    const route_window::ComputedRoute& computed, const std::vector<route::RouteStake>& stakes, double interval,
    const std::string& fileName, const std::optional<route::CrossSection>& section = std::nullopt);

// The form's route window, when it has been made.
[[nodiscard]] route_window::RouteWindow* findRouteWindow(Form1& form);

// The point of a result row: its X坐标 and Y坐标 cells (a stake, a 正算
// point, a 反算 point); nothing for a row without both numbers.
[[nodiscard]] std::optional<Point> rowPoint(const QAbstractItemModel& model, int row);

// Gives a route window just made its road's source for the plan, makes an
// existing plan window follow it (a plan window made later finds the source
// itself), and lets a click on a row of the route window's stake table, 正算
// or 反算 results centre an open plan on the row's point.
void linkRoutePlan(route_window::RouteWindow& routeWindow, Form1& form);

}  // namespace tav
