/*
 * Builds the cross-section of a road at one station as a row of points from the left edge to the
 * right, and words the notes that go with it. drawSection takes the design height from the
 * profile, lays out each half from the centre outward, joins the halves into one list and only
 * then gives the points their heights. Stretches refer to points by index in that list, so the
 * points must not be reordered or removed once the stretches exist. The note functions read a
 * finished drawing and work out no heights of their own.
 */
#include "section_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tav::plan {

namespace {

using route::SideSection;

// The points of one side from the centre outward, with the stretches
// between them; `sign` -1 on the left, +1 on the right.
struct SidePoints {
    // The three vectors run in parallel: entry k of each describes the same point and the stretch
    // that ends there, so they must grow together.
    std::vector<SectionPoint> points;  // outward
    std::vector<SurfacePart> parts;    // the stretch ending at each point
    std::vector<double> slopes;
};

// Walks outward and adds up widths, so each offset is measured from the centre line. With a median
// half-width of 1, a carriageway of 8 that includes 0.5 of widening, and a shoulder of 0.75, the
// points lie at 1, 8.5, 9 and 9.75. A part of zero width adds no point, which keeps two points
// from sharing an offset. Heights stay 0 here; drawSection fills them in.
SidePoints sidePoints(const SideSection& side, double widening, double sign)
{
    SidePoints out;
    const auto add = [&](SectionPointKind kind, double offset, SurfacePart part, double slope) {
        out.points.push_back({kind, sign * offset, 0});
        out.parts.push_back(part);
        out.slopes.push_back(slope);
    };
    double at = side.medianHalfWidth;
    if (at > 0) add(SectionPointKind::MedianEdge, at, SurfacePart::Median, 0);
    if (side.carriageway > 0) {
        const double normal = side.carriageway - widening;
        // The carriageway is split only when some normal width remains. If the widening takes up
        // all of it, the whole stretch is marked as widening and has no inner point.
        if (widening > 0 && normal > 0) add(SectionPointKind::WideningStart, at + normal, SurfacePart::Carriageway, side.crownSlope);
        at += side.carriageway;
        add(SectionPointKind::CarriagewayEdge, at,
            widening > 0 ? SurfacePart::Widening : SurfacePart::Carriageway, side.crownSlope);
    }
    if (side.shoulder > 0) {
        at += side.shoulder;
        add(SectionPointKind::SubgradeEdge, at, SurfacePart::Shoulder, side.shoulderSlope);
    }
    return out;
}

double outerEdge(const SideSection& side) { return route::edgeOffset(side, route::SectionEdge::Subgrade); }

// Gives signed offsets on the normal section. Median half-widths of 1 and 1 give {-1, 1}; a
// section without a median, or without width for the subgrade case, falls back to the centre line,
// so the result is never empty.
std::vector<double> designPlacesOf(const route::CrossSection& section)
{
    switch (section.designHeightAt) {
    case route::DesignHeightAt::CentreLine: break;
    case route::DesignHeightAt::MedianEdge:
        if (section.left.medianHalfWidth > 0 || section.right.medianHalfWidth > 0)
            return {-section.left.medianHalfWidth, section.right.medianHalfWidth};
        break;
    case route::DesignHeightAt::SubgradeEdge:
        if (route::hasWidth(section)) return {-outerEdge(section.left), outerEdge(section.right)};
        break;
    }
    return {0.0};
}

std::string axisText(route::RotationAxis axis)
{
    switch (axis) {
    case route::RotationAxis::InnerEdge: return "绕内边缘";
    case route::RotationAxis::CentreLine: return "绕中线";
    case route::RotationAxis::OuterEdge: return "绕外边缘";
    }
    return {};
}

}  // namespace

// Rounds before formatting so that the sign of a vanished value can be removed: -0.0004 at 3
// decimals rounds to -0, compares equal to 0 and is written "0.000".
std::string sectionNumber(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = std::fabs(rounded);  // no negative zero
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    // Fixed notation of a huge value can need more than the 64 characters of the buffer; the text
    // is then "?" and not a cut-off number.
    if (result.ec != std::errc()) return "?";
    return std::string(buffer, result.ptr);
}

SectionDrawing drawSection(const route::CrossSection& section, const route::Profile& profile, double station,
                           const std::vector<MeasuredPoint>& measured, double window)
{
    SectionDrawing drawing;
    drawing.station = station;
    drawing.designHeight = route::profileHeight(profile, station);
    drawing.designPlaces = designPlacesOf(section);
    drawing.designHeightAt = section.designHeightAt;

    // Where several curves cover the station, the first in the section's order is the one shown.
    const auto curve = std::find_if(section.curves.begin(), section.curves.end(),
                                    [station](const route::CurveSuperelevation& c) { return route::covers(c, station); });
    if (curve != section.curves.end()) {
        SectionCurveState state;
        state.inside = curve->inside;
        state.axis = curve->axis;
        state.superelevation = curve->superelevation;
        state.progress = route::superelevationProgress(*curve, station);
        state.widening = route::wideningAt(*curve, station);
        state.fullWidening = curve->widening;
        drawing.curve = state;
    }

    // The points from the left edge inward, the centre, then the right side
    // outward; every height from the section's own heightAcross, so the
    // drawing shows what the stakes and the 路基设计表 give.
    const route::SectionAtStation here = route::sectionAt(section, station);
    // The widening of each side as the section gives it there, a curve's or
    // the rows by chainage's alike: how far its carriageway is wider than
    // the normal one.
    const double leftWidening = std::max(0.0, here.left.carriageway - section.left.carriageway);
    // The clamp at zero keeps a carriageway narrower than normal from counting as negative
    // widening. Normal 7.5 and 8.1 here give 0.6; 7.0 here gives 0, and the carriageway is drawn
    // as one stretch of 7.0.
    const double rightWidening = std::max(0.0, here.right.carriageway - section.right.carriageway);
    const SidePoints left = sidePoints(here.left, leftWidening, -1);
    const SidePoints right = sidePoints(here.right, rightWidening, 1);
    // Left points were collected from the centre outward, so they are copied backwards to run from
    // the edge inward. The number copied is then the index of the centre point.
    for (std::size_t i = left.points.size(); i-- > 0;) drawing.points.push_back(left.points[i]);
    const std::size_t centre = drawing.points.size();
    drawing.points.push_back({SectionPointKind::Centre, 0, 0});
    for (const SectionPoint& point : right.points) drawing.points.push_back(point);
    const double base = drawing.designHeight.value_or(0.0);
    // Without a profile the base is 0 and heights come out relative to the design height. A point
    // for which heightAcross gives nothing is put at the base.
    for (SectionPoint& point : drawing.points)
        point.height = route::heightAcross(section, station, base, point.offset).value_or(base);

    // Stretch k of a side ends at its point k, counted outward from the centre.
    for (std::size_t k = 0; k < left.points.size(); ++k) {
        // With three left points the centre is index 3: k = 0 gives the stretch 2 to 3, and k = 2
        // gives 0 to 1.
        const std::size_t outer = centre - 1 - k;
        drawing.stretches.push_back({left.parts[k], outer, outer + 1, left.slopes[k]});
    }
    for (std::size_t k = 0; k < right.points.size(); ++k)
        drawing.stretches.push_back({right.parts[k], centre + k, centre + k + 1, right.slopes[k]});
    // The left stretches were added from the centre outward, so sorting by `from` puts the whole
    // row in order from left to right.
    std::sort(drawing.stretches.begin(), drawing.stretches.end(),
              [](const SurfaceStretch& a, const SurfaceStretch& b) { return a.from < b.from; });

    // Measured heights are compared with the design only where the profile
    // gives one: each at its own station, through the section there.
    if (drawing.designHeight) {
        for (const MeasuredPoint& point : measured) {
            // A point exactly at the window's limit is kept. The negated comparison also drops a
            // station that is not a number, which a plain `>` test would let through.
            if (!(std::abs(point.station - station) <= window)) continue;
            MeasuredInSection in{point, std::nullopt};
            // The point may lie where the profile gives no height although the drawing's own
            // station has one; it is then kept without a design height.
            if (const std::optional<double> design = route::profileHeight(profile, point.station))
                in.design = route::heightAcross(section, point.station, *design, point.offset);
            drawing.measured.push_back(std::move(in));
        }
        // The stable sort leaves points of equal offset in the order they were passed in.
        std::stable_sort(drawing.measured.begin(), drawing.measured.end(),
                         [](const MeasuredInSection& a, const MeasuredInSection& b) {
                             return a.point.offset < b.point.offset;
                         });
    }
    return drawing;
}

// Superelevation and widening are judged separately, so a curve may give two lines, one, or the
// normal crown line when neither has begun. Progress 0.43 with a full slope of 0.06 gives "43%"
// and "6.00%".
std::vector<std::string> sectionNotes(const SectionDrawing& drawing)
{
    std::vector<std::string> notes;
    if (!drawing.curve) {
        notes.emplace_back("正常路拱");
        return notes;
    }
    const SectionCurveState& curve = drawing.curve.value();
    const std::string inner = curve.inside == route::CurveInside::Right ? "右" : "左";
    const std::string full = sectionNumber(curve.superelevation * 100, 2) + "%";
    if (curve.progress >= 1) {
        notes.push_back("超高 " + full + "（全超高，内侧在" + inner + "，" + axisText(curve.axis) + "）");
    } else if (curve.progress > 0) {
        notes.push_back("超高渐变 " + sectionNumber(curve.progress * 100, 0) + "%（全超高 " + full + "，内侧在" +
                        inner + "，" + axisText(curve.axis) + "）");
    }
    // The amount is the curve's own widening at the station, not the carriageway difference that
    // drawSection uses to place the points. The full value is added only while the widening is
    // still short of it.
    if (curve.fullWidening > 0 && curve.widening > 0) {
        std::string text = "加宽 " + sectionNumber(curve.widening, 3) + " m（" + inner + "侧";
        if (curve.widening < curve.fullWidening) text += "，全加宽 " + sectionNumber(curve.fullWidening, 3) + " m";
        notes.push_back(text + "）");
    }
    if (notes.empty()) notes.emplace_back("正常路拱");
    return notes;
}

std::string designHeightNote(const SectionDrawing& drawing)
{
    if (!drawing.designHeight) return "无纵断面：高程为相对设计高程之差";
    std::string text = "设计高程 " + sectionNumber(*drawing.designHeight, 3) + "（";
    switch (drawing.designHeightAt) {
    case route::DesignHeightAt::CentreLine: text += "中线"; break;
    case route::DesignHeightAt::SubgradeEdge: text += "路基边缘"; break;
    case route::DesignHeightAt::MedianEdge: text += "中央分隔带边缘"; break;
    }
    return text + "）";
}

// The window serves only for the wording here and is not stored in the drawing, so it has to be
// the one given to drawSection. 10 is written "10" and 2.5 is written "2.5".
std::string measuredNote(const SectionDrawing& drawing, double window)
{
    if (drawing.measured.empty()) return {};
    return "实测点 " + sectionNumber(static_cast<double>(drawing.measured.size()), 0) + " 个（桩号前后 " +
           sectionNumber(window, window == std::round(window) ? 0 : 1) + " m 以内）";
}

}  // namespace tav::plan
