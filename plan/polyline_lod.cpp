#include "polyline_lod.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace tav::plan {

namespace {

// Collects the kept points of the pieces being drawn.
struct PieceBuilder {
    double tolerance = 0;
    std::vector<ScreenPolyline> pieces;
    ScreenPolyline current;
    ScreenPoint pending;
    bool hasPending = false;

    [[nodiscard]] bool open() const { return !current.empty(); }

    void start(ScreenPoint p)
    {
        close();
        current.push_back(p);
    }

    // Keeps p if it is far enough from the last kept point; otherwise holds it
    // back, to be kept if the piece ends there.
    void extend(ScreenPoint p)
    {
        const ScreenPoint& last = current.back();
        const double dx = p.x - last.x;
        const double dy = p.y - last.y;
        // Squared, without a root for each of a hundred thousand points.
        if (dx * dx + dy * dy >= tolerance * tolerance) {
            current.push_back(p);
            hasPending = false;
        } else {
            pending = p;
            hasPending = true;
        }
    }

    void close()
    {
        if (hasPending) current.push_back(pending);
        hasPending = false;
        if (current.size() >= 2) pieces.push_back(std::move(current));
        current.clear();
    }
};

}  // namespace

std::vector<ScreenPolyline> screenPolylines(const ChunkedLine& line, const ViewTransform& view,
                                            const ScreenRect& clip, double tolerance)
{
    PieceBuilder builder;
    builder.tolerance = tolerance;
    const std::vector<Point>& points = line.points;
    if (points.size() < 2) return {};

    GroundBounds shown;
    shown.add(toGround(view, {clip.left, clip.top}));
    shown.add(toGround(view, {clip.right, clip.bottom}));

    std::size_t nextSegment = 0;  // the segment that continues the open piece
    for (std::size_t c = 0; c < line.chunks.size(); ++c) {
        if (!line.chunks[c].intersects(shown)) continue;
        const std::size_t first = c * kChunkSize;
        const std::size_t last = std::min(first + kChunkSize, points.size() - 1);
        if (first != nextSegment) builder.close();
        nextSegment = last;
        // A chunk wholly inside the view (at a glance, every chunk) needs no
        // cutting at the edges: its points are only placed and thinned. The
        // corners of its bounds placed inside are enough, placing being
        // monotone along each axis.
        const GroundBounds& bounds = line.chunks[c];
        if (clip.contains(toScreen(view, {bounds.minX, bounds.minY})) &&
            clip.contains(toScreen(view, {bounds.maxX, bounds.maxY}))) {
            const double half = 0.5;
            const double originX = view.viewport.width * half;
            const double originY = view.viewport.height * half;
            const double scale = view.pixelsPerMetre;
            const auto place = [&](const Point& ground) {
                return ScreenPoint{originX + (ground.y - view.centre.y) * scale,
                                   originY - (ground.x - view.centre.x) * scale};
            };
            if (!builder.open()) builder.start(place(points[first]));
            for (std::size_t i = first + 1; i <= last; ++i) builder.extend(place(points[i]));
            continue;
        }
        ScreenPoint a = toScreen(view, points[first]);
        for (std::size_t i = first; i < last; ++i) {
            const ScreenPoint b = toScreen(view, points[i + 1]);
            const auto inside = clipSegment({a, b}, clip);
            if (!inside) {
                builder.close();
            } else {
                if (!builder.open() || !clip.contains(a)) builder.start(inside->a);
                if (clip.contains(b)) {
                    builder.extend(b);
                } else {
                    // Leaving the view: the edge point ends the piece.
                    builder.hasPending = false;
                    builder.current.push_back(inside->b);
                    builder.close();
                }
            }
            a = b;
        }
    }
    builder.close();
    return std::move(builder.pieces);
}

}  // namespace tav::plan
