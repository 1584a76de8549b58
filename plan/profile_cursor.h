#pragma once

// What the cursor is on in a profile view: at a screen x, the continuous
// station, its displayed chainage (with its (1) or (2) where a 长链 repeats
// it, as 正算 writes it), the design height and the grade there.
// Toolkit-free.

#include <optional>
#include <string>

#include "profile_model.h"
#include "profile_transform.h"
#include "stationing.h"

namespace tav::plan {

struct ProfileCursor {
    double station = 0;  // continuous
    bool onRoute = false;  // within the road's stations
    route::Chainage chainage;
    bool repeated = false;  // a 长链 makes the chainage occur more than once
    std::optional<double> height;  // nothing outside the profile
    std::optional<double> grade;   // fraction
    std::optional<double> ground;
};

[[nodiscard]] ProfileCursor profileCursorAt(const ProfileViewModel& model, const ProfileTransform& view, double x);

// "K5+030.000  设计高程 427.680 m  坡度 +5.000%  地面高程 420.000 m";
// "K4+800.000  在纵断面之外"; "在路线外" beyond the road's ends.
[[nodiscard]] std::string profileCursorText(const ProfileCursor& cursor);

}  // namespace tav::plan
