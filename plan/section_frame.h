#pragma once

// One view of a cross-section drawing, in pixels, worked out before
// anything is painted: the surface stretch by stretch, the centre line, the
// design height's line and its places, each point's height written upright
// above it, each stretch's slope (%) with an arrow pointing down it, the
// widths along a dimension line below, and the measured points with their
// 填挖 and a line to the design surface. The heights are drawn exaggerated
// (1, 2, 5, 10, 20 or 50 times the widths' scale) so that a crown of a few
// centimetres can be seen. Toolkit-free.

#include <string>
#include <vector>

#include "plan_frame.h"
#include "screen_geometry.h"
#include "section_drawing.h"

namespace tav::plan {

struct SectionFrameRequest {
    ScreenSize viewport;
    LabelFont font;       // heights, slopes, widths
    LabelFont pointFont;  // the measured points' names and 填挖
    double unit = 1;      // pixels of the device per pixel of a 96 dpi screen
    double top = 0;       // pixels taken at the top by the title and notes
};

enum class SectionLabelRole { Height, Slope, Width, Measured };

struct SectionLabel {
    std::string text;
    OrientedBox box;
    SectionLabelRole role = SectionLabelRole::Height;
};

struct SurfaceSegment {
    SurfacePart part = SurfacePart::Carriageway;
    ScreenSegment line;
};

struct MeasuredMark {
    ScreenPoint at;
    bool fill = false;  // below the design surface
    bool hasDesign = false;
    ScreenSegment toDesign;  // from the point to the design surface, when it has a design height
};

struct SectionFrame {
    std::vector<SurfaceSegment> surface;
    std::vector<ScreenPoint> points;         // the section's points
    ScreenSegment centreLine;                // upright through the centre
    ScreenSegment designLine;                // the design height, across the section
    std::vector<ScreenPoint> designPlaces;   // where it lies on the normal section
    std::vector<ScreenSegment> leaders;      // from a point up to its height
    std::vector<ScreenSegment> slopeArrows;  // shaft and head, pointing down the slope
    std::vector<ScreenSegment> dimensions;   // the dimension line and its ticks
    std::vector<MeasuredMark> measured;
    std::vector<SectionLabel> labels;
    double pixelsPerMetre = 1;  // across
    int exaggeration = 1;       // heights drawn this many times the widths' scale
};

[[nodiscard]] SectionFrame composeSectionFrame(const SectionDrawing& drawing, const SectionFrameRequest& request);

// "竖向放大 10 倍" (nothing at 1).
[[nodiscard]] std::string exaggerationNote(int exaggeration);

}  // namespace tav::plan
