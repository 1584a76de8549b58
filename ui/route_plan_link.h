#pragma once

// The route window and the plan window of one form drawn together: the plan
// of the road the route window has computed, and the hook by which a route
// window made after the plan window is followed by it.

#include <memory>
#include <vector>

#include "route_plan_model.h"
#include "route_stakes.h"

namespace tav {

class Form1;
class PlanWindow;

namespace route_window {
class RouteWindow;
struct ComputedRoute;
}  // namespace route_window

// The plan of a computed road with `stakes` at `interval`, or with its 20 m
// stakes when none are given; null when errors stopped the computation.
[[nodiscard]] std::shared_ptr<const plan::RoutePlanModel> routePlanOf(const route_window::ComputedRoute& computed,
                                                                      const std::vector<route::RouteStake>& stakes,
                                                                      double interval);

// The form's route and plan windows, when they have been made.
[[nodiscard]] route_window::RouteWindow* findRouteWindow(Form1& form);
[[nodiscard]] PlanWindow* findPlanWindow(Form1& form);

// Makes an existing plan window follow a route window just made; a plan
// window made later finds the route window itself.
void linkRoutePlan(route_window::RouteWindow& routeWindow, Form1& form);

}  // namespace tav
