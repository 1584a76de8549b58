#pragma once

// What lies under the cursor: the nearest stake or main point of the centre
// line, and where the cursor is from it.

#include <optional>
#include <string>

#include "plan_model.h"

namespace tav::plan {

struct NearestStake {
    std::string name;   // the main point's name, empty for a stake
    double chainage = 0;
    // From the stake to the point: along the direction of travel (ahead
    // positive) and square to it (right positive, left negative).
    double along = 0;
    double offset = 0;
    double distance = 0;
};

// The stake or main point (JD aside) nearest to `ground`; nothing for a plan
// without any.
[[nodiscard]] std::optional<NearestStake> nearestStake(const PlanModel& model, Point ground);

}  // namespace tav::plan
