#pragma once

// The road a plan window draws, as the plan sees the window that computes
// it: the route window puts one of these among its children, so the plan
// never includes the route window. The plan looks for it whenever it needs
// the road, so either window may be opened first.

#include <memory>
#include <optional>
#include <vector>

#include <QObject>

#include "profile.h"
#include "profile_model.h"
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

    // The profile (纵断面) of the road shown, placed on its stations; null
    // when the road has none, or while its profile or the road has errors.
    [[nodiscard]] virtual std::shared_ptr<const route::Profile> profile() const = 0;
    // The same profile as a drawing, with its ground line and with `stakes`
    // at `interval` (the road's 20 m stakes when none are given) in its band.
    [[nodiscard]] virtual std::shared_ptr<const plan::ProfileViewModel> profileView(
        const std::vector<route::RouteStake>& stakes, double interval) const = 0;

signals:
    // After every computation shown.
    void routeShown();
    // A continuous station of the road picked on the plan (a click on it),
    // for the windows of the road that draw a station (the cross-section).
    void stationPicked(double station);
    // After every change of the profile or the section: an edit of either,
    // or a computation shown.
    void profileChanged();
    // After the stake table computed its stakes (computedStakes).
    void stakesComputed();
};

// The road's source among the descendants of `form`, when a route window
// has been made for it.
[[nodiscard]] RoutePlanSource* findRoutePlanSource(QObject& form);

}  // namespace tav
