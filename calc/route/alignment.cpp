/*
 * Takes the route's end stations from its first and last elements.
 */
#include "alignment.h"

namespace tav::route {

double startStation(const Alignment& alignment) noexcept
{
    return alignment.elements.empty() ? 0.0 : alignment.elements.front().startStation;
}

double endStation(const Alignment& alignment) noexcept
{
    if (alignment.elements.empty()) return 0.0;
    const Element& last = alignment.elements.back();
    // Station equations are not applied: start 100, length 50 gives 150.
    return last.startStation + last.length;
}

}  // namespace tav::route
