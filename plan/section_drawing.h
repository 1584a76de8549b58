#pragma once

// The cross-section at one station as a drawing shows it, on the ground:
// the section's points from the left 路基边缘 to the right one (路基边缘,
// 行车道边缘, the edge before widening where the inner side is widened,
// 中央分隔带边缘, the centre) at their offsets and design heights, the
// stretches between them with their slopes and widths, the curve that tilts
// and widens the section there, where the design height lies, and the
// measured points near the station with their 填挖. Toolkit-free: the
// window paints it through section_frame.h.

#include <optional>
#include <string>
#include <vector>

#include "cross_section.h"
#include "profile.h"

namespace tav::plan {

enum class SectionPointKind {
    SubgradeEdge,     // 路基边缘
    CarriagewayEdge,  // 行车道边缘, after the widening
    WideningStart,    // the inner carriageway's edge before the widening
    MedianEdge,       // 中央分隔带边缘
    Centre,           // 中线
};

struct SectionPoint {
    SectionPointKind kind = SectionPointKind::Centre;
    double offset = 0;  // signed, right positive, m
    double height = 0;  // the design height there (against the design height without a profile)
};

enum class SurfacePart { Median, Carriageway, Widening, Shoulder };

// The surface between two neighbouring points.
struct SurfaceStretch {
    SurfacePart part = SurfacePart::Carriageway;
    std::size_t from = 0;  // index of the point nearer the left edge
    std::size_t to = 0;
    double slope = 0;  // fraction, positive falling outward from the centre line
};

// The curve whose superelevation or widening changes the section at the
// station.
struct SectionCurveState {
    route::CurveInside inside = route::CurveInside::Right;
    route::RotationAxis axis = route::RotationAxis::InnerEdge;
    double superelevation = 0;  // the full 超高横坡, fraction
    double progress = 0;        // 0 normal crown, 1 full 超高
    double widening = 0;        // at the station, m
    double fullWidening = 0;    // the curve's 加宽, m
};

// A measured point with its height, located on the road by 反算.
struct MeasuredPoint {
    std::string name;
    double station = 0;  // continuous
    double offset = 0;   // signed, right positive
    double height = 0;   // measured
};

// A measured point in the drawing: its design height at its own station and
// offset (through the section there, tilted and widened as it is), when it
// has one.
struct MeasuredInSection {
    MeasuredPoint point;
    std::optional<double> design;
    // 填 when positive (the design above the ground), 挖 when negative.
    [[nodiscard]] std::optional<double> fill() const
    {
        if (!design) return std::nullopt;
        return *design - point.height;
    }
};

struct SectionDrawing {
    double station = 0;  // continuous
    // The profile's height at the station; without it the heights are
    // against the design height and no measured point is drawn.
    std::optional<double> designHeight;
    std::vector<SectionPoint> points;  // by offset, left edge to right edge
    std::vector<SurfaceStretch> stretches;
    // Where the design height lies across the road on the normal section,
    // before superelevation and widening: one offset on the centre line,
    // else one each side (left negative).
    std::vector<double> designPlaces;
    route::DesignHeightAt designHeightAt = route::DesignHeightAt::CentreLine;
    std::optional<SectionCurveState> curve;
    std::vector<MeasuredInSection> measured;  // by offset
};

// The measured points whose station lies within `window` metres of the
// drawing's, either way.
inline constexpr double kMeasuredWindow = 10.0;

[[nodiscard]] SectionDrawing drawSection(const route::CrossSection& section, const route::Profile& profile,
                                         double station, const std::vector<MeasuredPoint>& measured = {},
                                         double window = kMeasuredWindow);

// What the drawing says of the curve in a line each: "超高 6.00%（全超高，绕内边缘）",
// "超高过渡 43% …", "加宽 0.600 m（右侧）"; "正常路拱" off the curves.
[[nodiscard]] std::vector<std::string> sectionNotes(const SectionDrawing& drawing);

// "设计高程 425.280（路基边缘）", or that the heights are against the design
// height where the profile gives none; and how many measured points are
// drawn, within what window ("实测点 3 个（桩号前后 10 m 以内）"), or nothing.
[[nodiscard]] std::string designHeightNote(const SectionDrawing& drawing);
[[nodiscard]] std::string measuredNote(const SectionDrawing& drawing, double window = kMeasuredWindow);

// A number with a fixed count of decimals, "-0.000" written as "0.000".
[[nodiscard]] std::string sectionNumber(double value, int decimals);

}  // namespace tav::plan
