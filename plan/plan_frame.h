#pragma once

// Everything one view of a plan shows, in pixels, worked out before anything
// is painted: the pieces of the centre line inside the view, the stake ticks
// and side stakes at a spacing the scale can show, the main point markers,
// the labels that find a place clear of each other and of the lines, and
// where the title, legend, north arrow and scale bar stand. The painter only
// draws what is here.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "label_placer.h"
#include "plan_model.h"
#include "polyline_lod.h"
#include "scale_bar.h"
#include "screen_geometry.h"
#include "view_transform.h"

namespace tav::plan {

// How long a text is in pixels, and the height of its line.
struct LabelFont {
    std::function<double(std::string_view)> width;
    double height = 12;
};

// Sizes of the drawing, in pixels of a screen at 96 dpi; `unit` scales them
// all for another device (a printer page, an image of higher resolution).
struct FrameSizes {
    double unit = 1;
    double margin = 10;
    double tickHalfLength = 5;
    double markerRadius = 4.5;
    double labelGap = 3;
    double minTickSpacing = 5;   // between the ticks drawn
    double sideStakeRadius = 1.5;
    double lodTolerance = 0.5;   // points closer than this to the last are dropped
    double scaleBarLongest = 160;
    double northArrowWidth = 28;
    double northArrowHeight = 48;
};

struct FrameRequest {
    ViewTransform view;
    LabelFont mainFont;   // main points and JD
    LabelFont stakeFont;  // stake chainages
    FrameSizes sizes;
    ScreenSize titleSize;   // the project name and the drawing's name
    ScreenSize legendSize;  // the key to the line styles
};

enum class LabelRole { MainPoint, Stake };

struct PlacedLabel {
    std::string text;
    OrientedBox box;
    LabelRole role = LabelRole::Stake;
};

struct Marker {
    ScreenPoint at;
    bool intersection = false;  // JD: a square; the main points: a disc
};

struct PlanFrame {
    std::array<std::vector<ScreenPolyline>, kElementCount> centreLine;
    std::vector<ScreenSegment> tangentLines;
    std::vector<ScreenSegment> straights;
    // The 路基边缘 of a road with a section, both sides.
    std::vector<ScreenPolyline> subgradeEdges;
    std::vector<ScreenSegment> ticks;
    std::vector<ScreenPoint> sideStakes;
    std::vector<Marker> markers;
    std::vector<PlacedLabel> labels;

    ScaleBarLength scaleBar;
    std::string scaleBarText;
    ScreenPoint scaleBarOrigin;  // left end of the bar
    ScreenRect titleBox;
    ScreenRect legendBox;
    ScreenRect northArrowBox;

    // Every how many stake intervals a tick and a label are shown.
    long long tickEvery = 1;
    long long labelEvery = 1;
};

[[nodiscard]] PlanFrame composePlanFrame(const PlanModel& model, const FrameRequest& request);

// Parts shared by the plan of one curve and the plan of a route.

// Places the title, north arrow, scale bar and legend in `frame`; the
// placer they leave holds them as obstacles for the labels.
[[nodiscard]] LabelPlacer placeFurniture(PlanFrame& frame, const FrameRequest& request);

// Where the legend stands in a viewport: its bottom right corner, the
// margin clear of both edges (a fitted view keeps the drawing off it).
[[nodiscard]] ScreenRect legendBoxIn(ScreenSize viewport, const FrameSizes& sizes, ScreenSize legendSize);

// A drawn line as obstacles for the labels: pieces of about `pieceLength`.
void occupyLine(LabelPlacer& placer, const ScreenPolyline& line, double pieceLength, double halfWidth);

// How strongly a chainage asks for its label: kilometres first (0), then
// hundreds, fifties, tens and the rest (9 for a chainage off the metre).
[[nodiscard]] int labelRank(double chainage);

// The smallest of 1, 2, 5, 10, 20, 50, ... stake intervals that is at least
// `minPixels` long at this scale.
[[nodiscard]] long long intervalsApart(double intervalPixels, double minPixels);

}  // namespace tav::plan
