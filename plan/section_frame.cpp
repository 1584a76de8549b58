/*
 * Turns a section drawing into pixel geometry and placed labels, ready to be painted.
 * composeSectionFrame first finds the extent of everything to be shown, then settles one scale
 * across and an exaggerated one for heights, and maps the points and stretches in their original
 * order so that indices of the drawing also hold in the frame. One LabelPlacer is shared by all
 * labels, so the order of the blocks is a priority: the surface takes its room first, then
 * heights, slopes, widths and measured points. A label that finds no room is left out.
 */
#include "section_frame.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "label_placer.h"

namespace tav::plan {

namespace {

// Heights are drawn this many times the widths' scale, the most that fits.
constexpr std::array<int, 6> kExaggerations{50, 20, 10, 5, 2, 1};

// A linear map fixed at the left end across and at the middle height upward. With `left` 24,
// `minOffset` -10 and `across` 40, the centre line falls at x = 424. Height is subtracted because
// screen y grows downward.
struct Scale {
    double left = 0;      // pixel of `minOffset`
    double minOffset = 0;
    double middleY = 0;   // pixel of `middleHeight`
    double middleHeight = 0;
    double across = 1;    // pixels per metre across
    double up = 1;        // pixels per metre of height
    [[nodiscard]] ScreenPoint at(double offset, double height) const
    {
        return {left + (offset - minOffset) * across, middleY - (height - middleHeight) * up};
    }
};

double unitLength(double dx, double dy) { return std::hypot(dx, dy); }

// A label written along a segment, centred on it, `gap` pixels to the side
// the screen's up is on (below when `below`).
OrientedBox alongSegment(const ScreenSegment& segment, double gap, double length, double height, bool below)
{
    // The direction is made a unit vector and turned to point right, so that text does not run
    // backwards. For a level segment the normal is then (0, -1), up the screen; with a gap of 4
    // and a height of 12 the box centre lies 10 pixels above the line.
    double dx = segment.b.x - segment.a.x;
    double dy = segment.b.y - segment.a.y;
    const double l = unitLength(dx, dy);
    // A segment without length has no direction; a level one is taken to avoid dividing by zero.
    if (l > 0) {
        dx /= l;
        dy /= l;
    } else {
        dx = 1;
        dy = 0;
    }
    if (dx < 0) {
        dx = -dx;
        dy = -dy;
    }
    // The normal that points up the screen.
    const double nx = dy;
    const double ny = -dx;
    const double side = below ? -1.0 : 1.0;
    const double shift = side * (gap + height / 2);
    OrientedBox box;
    box.centre = {(segment.a.x + segment.b.x) / 2 + nx * shift, (segment.a.y + segment.b.y) / 2 + ny * shift};
    box.axisX = dx;
    box.axisY = dy;
    box.halfLength = length / 2;
    box.halfHeight = height / 2;
    return box;
}

// The order in which the points ask for their height labels.
int heightRank(SectionPointKind kind)
{
    // Lower ranks are placed first. As a label without room is dropped, the rank decides which
    // heights survive in a crowded section.
    switch (kind) {
    case SectionPointKind::SubgradeEdge: return 0;
    case SectionPointKind::Centre: return 1;
    case SectionPointKind::CarriagewayEdge: return 2;
    case SectionPointKind::MedianEdge: return 3;
    case SectionPointKind::WideningStart: return 4;
    }
    return 5;
}

}  // namespace

std::string exaggerationNote(int exaggeration)
{
    if (exaggeration <= 1) return {};
    return "竖向放大 " + sectionNumber(exaggeration, 0) + " 倍";
}

SectionFrame composeSectionFrame(const SectionDrawing& drawing, const SectionFrameRequest& request)
{
    SectionFrame frame;
    const double u = request.unit;
    const double fontHeight = request.font.height;
    const double margin = 24 * u;
    const double heightRoom = request.font.width("0000.000") + 14 * u;  // upright height labels
    // Leaves room for text on either side of the dimension line. With a font height of 12 and a
    // unit of 1 the band is 40 pixels; the line lies 22 down and text under it ends at 36.
    const double dimensionRoom = 2 * fontHeight + 16 * u;
    const ScreenRect area{margin, request.top + heightRoom, request.viewport.width - margin,
                          request.viewport.height - margin - dimensionRoom};
    // In a very small window the area could shrink to nothing or turn negative; the floor of 10
    // units keeps the scales positive.
    const double areaWidth = std::max(area.right - area.left, 10 * u);
    const double areaHeight = std::max(area.bottom - area.top, 10 * u);

    // What is drawn: the section's points, the design height and the
    // measured points with their design heights.
    double minOffset = 0, maxOffset = 0;
    // The same fallback to 0 as in drawSection, so relative heights and the design line share one
    // zero.
    const double base = drawing.designHeight.value_or(0.0);
    double low = base, high = base;
    const auto take = [&](double offset, double height) {
        minOffset = std::min(minOffset, offset);
        maxOffset = std::max(maxOffset, offset);
        low = std::min(low, height);
        high = std::max(high, height);
    };
    for (const SectionPoint& point : drawing.points) take(point.offset, point.height);
    for (const MeasuredInSection& m : drawing.measured) {
        take(m.point.offset, m.point.height);
        if (m.design) take(m.point.offset, *m.design);
    }
    // With no extent across, a strip of 10 m is assumed so that the scale does not divide by zero.
    if (maxOffset - minOffset <= 0) {
        minOffset = -5;
        maxOffset = 5;
    }
    // A section 20 m wide gets 1.2 m on each side; the minimum of 0.5 m applies below about 8.3 m.
    const double pad = std::max(0.5, 0.06 * (maxOffset - minOffset));
    minOffset -= pad;
    maxOffset += pad;

    Scale scale;
    scale.minOffset = minOffset;
    scale.left = area.left;
    scale.across = areaWidth / (maxOffset - minOffset);
    const double rise = high - low;
    // If the heights do not fit even without exaggeration, the scale across is reduced until they
    // fill 85% of the area. The division is reached only with a positive rise.
    if (rise * scale.across > 0.85 * areaHeight) scale.across = 0.85 * areaHeight / rise;
    frame.exaggeration = 1;
    // Tries the factors from the largest down. A rise of 0.5 m at 40 pixels per metre in an area
    // 400 high may take 340 pixels: 50 gives 1000, 20 gives 400, 10 gives 200, so 10 is taken. A
    // flat section gets 50. The preset 1 stands if rounding makes even the last factor fail.
    for (const int e : kExaggerations) {
        if (rise * scale.across * e <= 0.85 * areaHeight) {
            frame.exaggeration = e;
            break;
        }
    }
    // Centred across when the heights narrowed the scale.
    scale.left = area.left + (areaWidth - (maxOffset - minOffset) * scale.across) / 2;
    scale.up = scale.across * frame.exaggeration;
    scale.middleY = (area.top + area.bottom) / 2;
    scale.middleHeight = (low + high) / 2;
    frame.pixelsPerMetre = scale.across;

    LabelPlacer placer(ScreenRect{0, request.top, request.viewport.width, request.viewport.height}, 24 * u);
    for (const SectionPoint& point : drawing.points) frame.points.push_back(scale.at(point.offset, point.height));
    // Exactly one surface segment is added for each stretch, in the same order; the slope labels
    // below depend on this to find their stretch.
    for (const SurfaceStretch& stretch : drawing.stretches) {
        const ScreenSegment line{frame.points[stretch.from], frame.points[stretch.to]};
        frame.surface.push_back({stretch.part, line});
        placer.occupy(segmentBox(line, 2 * u));
    }
    const double centreX = scale.at(0, 0).x;
    frame.centreLine = {{centreX, area.top}, {centreX, area.bottom}};
    const double first = drawing.points.empty() ? -1.0 : drawing.points.front().offset;
    const double last = drawing.points.empty() ? 1.0 : drawing.points.back().offset;
    frame.designLine = {scale.at(first - pad / 2, base), scale.at(last + pad / 2, base)};
    for (const double place : drawing.designPlaces) frame.designPlaces.push_back(scale.at(place, base));

    // Heights upright above the highest point, each with its leader, the
    // edges first where two would overlap.
    double labelFoot = area.top;
    for (const ScreenPoint& p : frame.points) labelFoot = std::min(labelFoot, p.y - 10 * u);
    // The heights share one foot line. Together with the step above, this keeps it between
    // `area.top` and 4 units higher, so the upright texts stay within the room reserved for them.
    labelFoot = std::max(labelFoot, request.top + heightRoom - 4 * u);
    std::vector<std::size_t> order(drawing.points.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Being stable, the sort keeps points of the same rank in order from left to right.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return heightRank(drawing.points[a].kind) < heightRank(drawing.points[b].kind);
    });
    for (const std::size_t i : order) {
        const std::string text = sectionNumber(drawing.points[i].height, 3);
        const ScreenPoint at{frame.points[i].x, labelFoot};
        const OrientedBox box = labelBoxAlong(at, 0, -1, 3 * u, request.font.width(text), fontHeight);
        // The leader is skipped together with its label, so no line is left pointing at nothing.
        if (!placer.place(box)) continue;
        frame.labels.push_back({text, box, SectionLabelRole::Height});
        frame.leaders.push_back({{frame.points[i].x, frame.points[i].y - 3 * u}, at});
    }

    // Slopes on the stretches wide enough for them, the arrow under the
    // line pointing the way the surface falls.
    for (const SurfaceSegment& segment : frame.surface) {
        // The index comes from the segment's address within `frame.surface`, so the loop must go
        // by reference and the vector must not change during it.
        const SurfaceStretch& stretch = drawing.stretches[static_cast<std::size_t>(&segment - frame.surface.data())];
        const std::string text = sectionNumber(std::abs(stretch.slope) * 100, 2) + "%";
        const double length = request.font.width(text);
        const double span = unitLength(segment.line.b.x - segment.line.a.x, segment.line.b.y - segment.line.a.y);
        // Besides skipping stretches too short for their text, this guarantees a positive span for
        // the divisions below.
        if (span < length + 6 * u) continue;
        const OrientedBox box = alongSegment(segment.line, 4 * u, length, fontHeight, false);
        if (!placer.place(box)) continue;
        frame.labels.push_back({text, box, SectionLabelRole::Slope});
        if (stretch.slope == 0) continue;
        ScreenPoint from = segment.line.a;
        ScreenPoint to = segment.line.b;
        // The direction is taken from the drawn ends and not from the sign of the slope, which is
        // counted outward from the centre and so means opposite screen directions on the two
        // sides.
        if (to.y < from.y) std::swap(from, to);  // down the slope, screen y growing
        const double arrow = std::min(28 * u, 0.5 * span);
        const double dx = (to.x - from.x) / span;
        const double dy = (to.y - from.y) / span;
        const ScreenPoint mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
        // Under the line: the normal pointing down the screen.
        const double nx = dx > 0 ? -dy : dy;
        // For an arrow to the right (1, 0) and one to the left (-1, 0) alike this gives (0, 1),
        // which is down the screen.
        const double ny = dx > 0 ? dx : -dx;
        const ScreenPoint tail{mid.x - dx * arrow / 2 + nx * 6 * u, mid.y - dy * arrow / 2 + ny * 6 * u};
        const ScreenPoint head{mid.x + dx * arrow / 2 + nx * 6 * u, mid.y + dy * arrow / 2 + ny * 6 * u};
        frame.slopeArrows.push_back({tail, head});
        const double h = 5 * u;
        // Each stroke of the head runs back from the tip, turned half a radian to one side. For an
        // arrow pointing right and a unit of 1, the strokes end about 4.4 pixels back and 2.4
        // above or below.
        for (const double turn : {0.5, -0.5}) {
            const double c = std::cos(turn);
            const double s = std::sin(turn);
            const double bx = -(dx * c - dy * s);
            const double by = -(dx * s + dy * c);
            frame.slopeArrows.push_back({head, {head.x + bx * h, head.y + by * h}});
        }
    }

    // Widths along one dimension line under the drawing; a width with no
    // room between its ticks goes under the line.
    const double dimensionY = area.bottom + fontHeight + 10 * u;
    if (frame.points.size() > 1) {
        frame.dimensions.push_back({{frame.points.front().x, dimensionY}, {frame.points.back().x, dimensionY}});
        for (const ScreenPoint& p : frame.points)
            frame.dimensions.push_back({{p.x, dimensionY - 4 * u}, {p.x, dimensionY + 4 * u}});
        for (const SurfaceStretch& stretch : drawing.stretches) {
            // The written width comes from the ground offsets, so it is not affected by the pixel
            // scale.
            const double width = std::abs(drawing.points[stretch.to].offset - drawing.points[stretch.from].offset);
            const std::string text = sectionNumber(width, 3);
            const double length = request.font.width(text);
            const ScreenSegment line{{frame.points[stretch.from].x, dimensionY}, {frame.points[stretch.to].x, dimensionY}};
            // Points run from left to right, so the difference is the drawn width. A stretch of 30
            // pixels with a text of 40 has its text put under the line.
            const bool below = line.b.x - line.a.x < length + 4 * u;
            const OrientedBox box = alongSegment(line, 2 * u, length, fontHeight, below);
            if (placer.place(box)) frame.labels.push_back({text, box, SectionLabelRole::Width});
        }
    }

    // The measured points, each with a line to the design surface above or
    // below it, named with its 填挖 beside it.
    for (const MeasuredInSection& m : drawing.measured) {
        MeasuredMark mark;
        mark.at = scale.at(m.point.offset, m.point.height);
        std::string text = m.point.name + " ";
        if (const std::optional<double> fill = m.fill()) {
            mark.hasDesign = true;
            mark.fill = *fill > 0;
            mark.toDesign = {mark.at, scale.at(m.point.offset, *m.design)};
            text += (*fill >= 0 ? "填 " : "挖 ") + sectionNumber(std::abs(*fill), 3);
        } else {
            text += "无设计高程";
        }
        // The mark is stored before its label is tried, so a measured point is still shown when
        // its text finds no room.
        frame.measured.push_back(mark);
        const double length = request.pointFont.width(text);
        const double h = request.pointFont.height;
        // Tries right above, right below, left above and left below, and takes the first free
        // place. With a unit of 1, a text 80 long and 12 high is first centred 46 pixels right of
        // the point and 8 above it.
        for (const auto& [sx, sy] : {std::pair{1.0, -1.0}, {1.0, 1.0}, {-1.0, -1.0}, {-1.0, 1.0}}) {
            OrientedBox box;
            box.centre = {mark.at.x + sx * (6 * u + length / 2), mark.at.y + sy * (2 * u + h / 2)};
            box.halfLength = length / 2;
            box.halfHeight = h / 2;
            if (placer.place(box)) {
                frame.labels.push_back({text, box, SectionLabelRole::Measured});
                break;
            }
        }
    }
    return frame;
}

}  // namespace tav::plan
