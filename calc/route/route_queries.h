#pragma once

// Queries on an alignment: the point at any station and offset (正算) and
// the station and offset of any point (反算), through an index over the
// elements so that many points are answered without a scan of all elements.
// Offsets are signed: right positive, left negative, as LandXML and field
// devices count them.

#include <memory>
#include <optional>
#include <vector>

#include "alignment.h"
#include "element_geometry.h"

namespace tav::route {

// The element at a continuous station (the later one at a joint), or nothing
// beyond the ends.
[[nodiscard]] std::optional<int> elementAt(const Alignment& alignment, double station);

// Centre-line pose at a continuous station; nothing beyond the ends.
[[nodiscard]] std::optional<Pose> poseAtStation(const Alignment& alignment, double station);

struct StationedPoint {
    double station = 0;
    double offset = 0;   // right positive
    PlanPoint point;     // the set-off point
    double azimuth = 0;  // the centre line's tangent there
    int element = -1;
};

// 正算: the point `offset` metres right (left when negative) of the centre
// line at a continuous station; nothing beyond the ends.
[[nodiscard]] std::optional<StationedPoint> pointAtStation(const Alignment& alignment, double station, double offset);

// The result of 反算.
struct ReverseResult {
    enum class Where { OnRoute, BeforeStart, AfterEnd, NoFoot } where = Where::NoFoot;
    // Continuous station and signed offset (right positive) of the foot; for a
    // point beyond BP or EP, of the foot on the tangent there produced, so
    // the station lies `beyond` metres before BP's or after EP's.
    double station = 0;
    double offset = 0;
    double beyond = 0;          // distance beyond BP or EP along the tangent there (Before/AfterEnd)
    int element = -1;           // the foot's element
    double azimuth = 0;         // the tangent at the foot
    bool anotherFoot = false;   // another perpendicular foot lies within the offset limit
    double anotherStation = 0;  // its station when there is one
};

// An index over the elements' extents, built once per alignment.
class ReverseIndex {
public:
    explicit ReverseIndex(const Alignment& alignment);
    ~ReverseIndex();
    ReverseIndex(ReverseIndex&&) noexcept;
    ReverseIndex& operator=(ReverseIndex&&) noexcept;
    ReverseIndex(const ReverseIndex&) = delete;
    ReverseIndex& operator=(const ReverseIndex&) = delete;

    // The nearest perpendicular foot over all elements; `offsetLimit` bounds
    // the search for a second foot (default 50 m).
    [[nodiscard]] ReverseResult locate(PlanPoint point, double offsetLimit = 50.0) const;

private:
    struct Data;
    std::unique_ptr<Data> data_;
};

}  // namespace tav::route
