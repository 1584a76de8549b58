#pragma once

// The road a plan window draws, as the plan sees the window that computes
// it: the route window puts one of these among its children, so the plan
// never includes the route window. The plan looks for it whenever it needs
// the road, so either window may be opened first.

#include <memory>
#include <optional>
#include <vector>

#include <QObject>

#include "route_plan_model.h"
#include "route_stakes.h"

namespace tav {

class RoutePlanSource : public QObject {
    Q_OBJECT

public:
    explicit RoutePlanSource(QObject& parent);

    // Which computation the road shown comes from; nothing before the first.
    [[nodiscard]] virtual std::optional<unsigned long long> shownGeneration() const = 0;
    // The plan of the road shown with `stakes` at `interval`, or with its
    // 20 m stakes when none are given; null when errors stopped the
    // computation or none has been shown.
    [[nodiscard]] virtual std::shared_ptr<const plan::RoutePlanModel> routePlan(
        const std::vector<route::RouteStake>& stakes, double interval) const = 0;
    // The stakes the stake table last computed on the road shown, with their
    // interval (empty for none): a plan opened after them draws them and
    // their side stakes at once.
    [[nodiscard]] virtual std::vector<route::RouteStake> computedStakes(double& interval) const = 0;

signals:
    // After every computation shown.
    void routeShown();
    // A continuous station of the road picked on the plan (a click on it),
    // for the windows of the road that draw a station (the cross-section).
    void stationPicked(double station);
};

// The road's source among the descendants of `form`, when a route window
// has been made for it.
[[nodiscard]] RoutePlanSource* findRoutePlanSource(QObject& form);

}  // namespace tav
