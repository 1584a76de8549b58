#pragma once

// The road's cross-section as the design heights need it: where the
// profile's height lies across the road (设计高程位置) and, for each side,
// the normal section from the centre outward: half the 中央分隔带, the
// 行车道 with its 路拱横坡, the 路肩 with its 路肩横坡. Slopes are fractions,
// positive falling outward from the centre (a normal crown).
//
// The section is asked for at a continuous station, side by side: the
// normal section, changed along each curve by its superelevation (超高) and
// widening (加宽).

#include <optional>
#include <vector>

#include "superelevation.h"

namespace tav::route {

// Where the profile's design height is taken: on new 二、三、四级 roads at the
// 路基边缘 (the shoulder's outer edge), on 高速 and 一级 roads at the
// 中央分隔带边缘, elsewhere on the centre line.
enum class DesignHeightAt { CentreLine, SubgradeEdge, MedianEdge };

// One side of the section, from the centre line outward.
struct SideSection {
    double medianHalfWidth = 0;  // 中央分隔带, half its width, level
    double carriageway = 0;      // 行车道 width
    double crownSlope = 0;       // 路拱横坡, fraction, positive falls outward
    double shoulder = 0;         // 路肩 width
    double shoulderSlope = 0;    // 路肩横坡, fraction, positive falls outward

    friend bool operator==(const SideSection&, const SideSection&) = default;
};

// The section's slopes and widenings at one continuous station, as a
// 路基设计表 gives them: slopes of the carriageway as fractions, positive
// falling outward; widenings in metres. Between two such stations each
// changes linearly.
struct SlopeWidthStation {
    double station = 0;
    double leftSlope = 0, rightSlope = 0;
    double leftWidening = 0, rightWidening = 0;

    friend bool operator==(const SlopeWidthStation&, const SlopeWidthStation&) = default;
};

struct CrossSection {
    DesignHeightAt designHeightAt = DesignHeightAt::CentreLine;
    SideSection left;   // the normal section of each side
    SideSection right;
    std::vector<CurveSuperelevation> curves;  // along the road, each changing the section on its stretch
    // By chainage, in station order: from the first to the last these decide
    // the slopes and widenings, over any curve's.
    std::vector<SlopeWidthStation> stations;

    friend bool operator==(const CrossSection&, const CrossSection&) = default;
};

// The section at one station, both sides.
// Slopes there are the carriageway's and the shoulder's as tilted, widths
// with the widening; the centre may have risen or fallen from its normal
// height when the section turns about an edge.
struct SectionAtStation {
    SideSection left;
    SideSection right;
    double centreRise = 0;  // the centre line above its height on the normal section, m
};

// The section at a continuous station: the normal section, tilted and
// widened where a curve's transitions and circle lie, or as the stations
// by chainage give it between their first and last. There the shoulders
// follow the carriageway as on a curve (a side falling outward less than
// its normal crown is an outer side, any other an inner one) and the
// centre keeps its height unless a curve's section covers the station: then
// that curve's axis keeps its.
[[nodiscard]] SectionAtStation sectionAt(const CrossSection& section, double station);

// How far through a curve's transitions the outer carriageway lies level
// (the half crown, where the outer side has turned from its crown and not
// yet begun to fall inward): as superelevationProgress counts, 0 on the
// normal section and 1 at full 超高. The entry passes it at entryStart +
// p·(entryEnd − entryStart), the exit at exitEnd − p·(exitEnd − exitStart).
// Nothing when the outer side has no carriageway, or no crown to turn from
// before the section goes to a single slope.
[[nodiscard]] std::optional<double> outerSideLevelProgress(const CrossSection& section,
                                                           const CurveSuperelevation& curve);

// True when the section has any width: without one, no point off the centre
// line has a design height.
[[nodiscard]] bool hasWidth(const CrossSection& section) noexcept;

// How far the centre line lies above the design height's place in the
// normal section (the design height stays there on superelevated stretches): 0 on the centre line and at the 中央分隔带边缘 (the median
// is level), 路肩·路肩横坡 + 行车道·路拱横坡 at the 路基边缘. Where the two
// sides' normal sections differ, the mean of the two.
[[nodiscard]] double centreAboveDesign(const CrossSection& section) noexcept;

// How far the outer carriageway edge rises against the axis through a
// whole 超高缓和段 of a curve whose normal sides are `inner` and `outer`
// (about the outer edge: how far the inner edge falls). Over the
// transition's length it gives the 超高渐变率.
[[nodiscard]] double outerEdgeTravel(const SideSection& inner, const SideSection& outer, RotationAxis axis,
                                     double superelevation) noexcept;

// The critical stations of a curve's superelevation, as the 超高过渡
// drawings name them: on the entry 超高起点 (the normal crown), 双坡 (the
// outer side level, the last of the two-way crown), 单坡 (the outer side at
// the inner crown: one slope across), 全超高; on the exit their mirrors,
// 全超高, 单坡, 双坡, 超高终点.
enum class SectionPointKind { Start, TwoWay, OneWay, Full, FullEnd, OneWayOut, TwoWayOut, End };

struct SectionPoint {
    SectionPointKind kind = SectionPointKind::Start;
    double station = 0;  // continuous
    int curve = 0;       // index into CrossSection::curves
};

// Every superelevated curve's critical stations in station order; none for
// a curve only widened, and none where the stations by chainage decide.
[[nodiscard]] std::vector<SectionPoint> sectionPoints(const CrossSection& section);

// The edges a side stake can be set at by name.
enum class SectionEdge {
    Carriageway,  // 行车道边缘: median half width + carriageway
    Subgrade,     // 路基边缘: and the shoulder
};

// The distance of an edge from the centre line on one side.
[[nodiscard]] double edgeOffset(const SideSection& side, SectionEdge edge) noexcept;

// The design height at a signed offset (right positive) across the road at
// a station whose profile height is `designHeight`. Nothing beyond the
// section's outer edge (路基边缘) on that side; on the centre line always
// the centre's height.
[[nodiscard]] std::optional<double> heightAcross(const CrossSection& section, double station, double designHeight,
                                                 double offset);

}  // namespace tav::route
