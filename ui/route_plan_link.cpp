/*
 * Builds the plan's model from a computed route and connects the route window to the plan window
 * of the same form. Each window is looked up by type and object name among the form's direct
 * children, and a missing one gives null.
 */
#include "route_plan_link.h"

#include "form1.h"
#include "plan_window.h"
#include "route_window.h"

namespace tav {

std::shared_ptr<const plan::RoutePlanModel> routePlanOf(const route_window::ComputedRoute& computed,
                                                        const std::vector<route::RouteStake>& stakes, double interval)
{
    if (!computed.computed || computed.route.alignment.elements.empty()) return nullptr;
    const route::Alignment& alignment = computed.route.alignment;
    // Stakes and interval are used together or not at all: stakes with an interval of 0 fall back
    // to both defaults, so the two always match.
    const bool given = !stakes.empty() && interval > 0;
    return std::make_shared<const plan::RoutePlanModel>(plan::buildRoutePlanModel(
        computed.reading.table.name, alignment, computed.stations, plan::routePlanJds(computed.reading.table),
        given ? stakes : plan::defaultRoutePlanStakes(alignment, computed.stations),
        given ? interval : plan::kDefaultRoutePlanInterval));
}

route_window::RouteWindow* findRouteWindow(Form1& form)
{
    return form.findChild<route_window::RouteWindow*>(QStringLiteral("routeWindow"), Qt::FindDirectChildrenOnly);
}

PlanWindow* findPlanWindow(Form1& form)
{
    return form.findChild<PlanWindow*>(QStringLiteral("planWindow"), Qt::FindDirectChildrenOnly);
}

void linkRoutePlan(route_window::RouteWindow& routeWindow, Form1& form)
{
    PlanWindow* plan = findPlanWindow(form);
    if (plan == nullptr) return;
    // A second call for the same pair adds no second connection.
    QObject::connect(&routeWindow, &route_window::RouteWindow::routeShown, plan, &PlanWindow::followRoute,
                     Qt::UniqueConnection);
    // Catches up with a route shown before the connection was made.
    plan->followRoute();
}

}  // namespace tav
