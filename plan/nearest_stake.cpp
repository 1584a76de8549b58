/*
 * Finds the stake or main point closest to a ground point and expresses the point in that stake's
 * own directions. Main points are searched first, which gives the chunk search a tight distance to
 * beat, so chunks of stakes that lie too far away are skipped whole. The winner is then measured
 * by one shared helper.
 */
#include "nearest_stake.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace tav::plan {

namespace {

NearestStake measuredFrom(Point stake, double azimuth, double chainage, Point ground)
{
    const double dx = ground.x - stake.x;
    const double dy = ground.y - stake.y;
    NearestStake found;
    found.chainage = chainage;
    // The offset vector is projected on the direction of travel. With azimuth 0 and a ground point
    // 3 m further in x and 4 m further in y, along is 3, offset 4 and distance 5.
    found.along = dx * std::cos(azimuth) + dy * std::sin(azimuth);
    // The right-hand normal of travel is a quarter turn clockwise: (-sin, cos).
    found.offset = -dx * std::sin(azimuth) + dy * std::cos(azimuth);
    found.distance = std::hypot(dx, dy);
    return found;
}

// Squares keep the order of the distances, so the search needs no square root.
double squaredDistance(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

}  // namespace

std::optional<NearestStake> nearestStake(const PlanModel& model, Point ground)
{
    double best = std::numeric_limits<double>::infinity();
    const Station* bestStation = nullptr;
    const MainMark* bestMark = nullptr;
    for (const MainMark& mark : model.marks) {
        // JD lies off the centre line, where the tangents meet, so it is no candidate.
        if (mark.intersection) continue;
        const double d = squaredDistance(mark.position, ground);
        if (d < best) {
            best = d;
            bestMark = &mark;
        }
    }
    const std::vector<Station>& stations = model.stations;
    for (std::size_t c = 0; c < model.stationChunks.size(); ++c) {
        // A stake on a main point is the main point: kept by the strict <.
        if (model.stationChunks[c].squaredDistanceTo(ground) >= best) continue;
        const std::size_t first = c * kChunkSize;
        const std::size_t last = std::min(first + kChunkSize, stations.size());
        for (std::size_t i = first; i < last; ++i) {
            const double d = squaredDistance(stations[i].centre, ground);
            if (d < best) {
                best = d;
                bestStation = &stations[i];
                // A nearer stake must clear the main point, because bestMark is looked at first
                // below.
                bestMark = nullptr;
            }
        }
    }
    if (bestMark != nullptr) {
        NearestStake found = measuredFrom(bestMark->position, bestMark->azimuth, bestMark->chainage, ground);
        found.name = bestMark->name;
        return found;
    }
    if (bestStation != nullptr) {
        return measuredFrom(bestStation->centre, bestStation->azimuth, bestStation->chainage, ground);
    }
    return std::nullopt;
}

}  // namespace tav::plan
