#pragma once

// The profile tests' rows built by hand: a 变坡点 by its name, chainage and
// height, the rest of the row (radius, tangents) left for the test to set.

#include "profile.h"
#include "stationing.h"

namespace tav::route::testing {

// The 变坡点 `name` at `chainage` (the first chain) and `height`.
inline ProfileRow pvi(const char* name, double chainage, double height)
{
    ProfileRow row;
    row.name = name;
    row.chainage = Chainage{chainage, 1};
    row.height = height;
    return row;
}

}  // namespace tav::route::testing
