#pragma once

// Superelevation (超高) and widening (加宽) of one curve, placed along the
// continuous station, and how they change the normal section there.
//
// Through the 超高缓和段 the outer side first turns from its normal crown
// through level to the inner side's slope (双坡 to 单坡), then the whole
// carriageway rotates to the full 超高横坡. The split between the two phases
// keeps the outer carriageway edge rising at one rate against the axis the
// section turns about (绕内边缘, 绕中线), or against the inner edge when the
// outer edge is itself the axis (绕外边缘: the inner edge falls at one rate).
// The axis keeps its height. The 中央分隔带 stays level between the sides.
//
// Widening (加宽) adds to the inner carriageway, at its slope, and moves the
// inner 路基边缘 outward; the rotation's axis on the inner edge is the edge
// before widening.

#include <optional>

namespace tav::route {

enum class RotationAxis { InnerEdge, CentreLine, OuterEdge };  // 绕内边缘, 绕中线, 绕外边缘
enum class WideningLaw { Linear, Parabolic };                 // 线性, 高次抛物线 b·(4k³ − 3k⁴)
enum class CurveInside { Left, Right };                      // the side toward the curve's centre

struct JdCurve;

// One curve's superelevation and widening in continuous stations. The entry
// transitions run from their start (normal section) to their end (full);
// the exit ones from their start (full) to their end (normal).
struct CurveSuperelevation {
    CurveInside inside = CurveInside::Right;
    double superelevation = 0;  // full 超高横坡, fraction, falling toward the inside
    RotationAxis axis = RotationAxis::InnerEdge;
    double entryStart = 0, entryEnd = 0;
    double exitStart = 0, exitEnd = 0;
    double widening = 0;  // 加宽 on the inner side, m; negative on the outer side, as a design may write it in error
    WideningLaw law = WideningLaw::Linear;
    double wideningEntryStart = 0, wideningEntryEnd = 0;
    double wideningExitStart = 0, wideningExitEnd = 0;

    friend bool operator==(const CurveSuperelevation&, const CurveSuperelevation&) = default;
};

// The design's row for one curve, as the 超高加宽表 gives it: a transition
// length left out is the spiral's on each side.
struct CurveSuperelevationDesign {
    double superelevation = 0;                 // fraction
    std::optional<double> transition;          // 超高缓和段长, m
    RotationAxis axis = RotationAxis::InnerEdge;
    double widening = 0;                       // m, negative on the outer side
    WideningLaw law = WideningLaw::Linear;
    std::optional<double> wideningTransition;  // 加宽缓和段长, m
};

// Places a design on its curve: each transition ends where the circle starts
// (HY) and starts again where it ends (YH), so with the default lengths it
// covers the spiral; on a curve without spirals it lies on the straight.
[[nodiscard]] CurveSuperelevation placeOnCurve(const CurveSuperelevationDesign& design, const JdCurve& curve);

// How far the curve's superelevation has come at a station: 0 on the normal
// section, 1 at full 超高.
[[nodiscard]] double superelevationProgress(const CurveSuperelevation& curve, double station) noexcept;

// The widening at a station, m (negative on the outer side).
[[nodiscard]] double wideningAt(const CurveSuperelevation& curve, double station) noexcept;

// True when the station lies where the curve changes the normal section.
[[nodiscard]] bool covers(const CurveSuperelevation& curve, double station) noexcept;

}  // namespace tav::route
