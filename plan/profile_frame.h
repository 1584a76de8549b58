#pragma once

// One view of a profile (纵断面图), in pixels, worked out before anything is
// painted: the design line (grade lines solid, vertical curves sampled as
// finely as the scale needs), the grade lines' dashed tangents up to the
// PVIs, the ground line thinned below a pixel, the height grid, the 断链
// lines, the markers of the PVIs, curve ends and high and low points, and
// the labels that find a place clear of each other and of the lines: the
// title, each PVI's 桩号/高程/R/T/E, the high and low points, each grade
// line's grade and length, the 断链. Below the drawing the band of the
// design drawings: a row of chainages, a row of design heights and, where
// a ground line is given, a row of ground heights, written upright, as many
// stakes as the band has room for (kilometres first, then the key points,
// then the round chainages). The painter only draws what is here.

#include <string>
#include <vector>

#include "plan_frame.h"
#include "polyline_lod.h"
#include "profile_model.h"
#include "profile_transform.h"
#include "screen_geometry.h"

namespace tav::plan {

// Where the drawing and the band lie on a screen or page of `size`.
struct ProfileLayout {
    ScreenRect drawing;
    ScreenRect band;
    double headingRight = 0;         // the band's headings (桩号, 设计高程 ...) and the height ruler left of it
    std::vector<ScreenRect> rows;    // the band's rows, top to bottom
    std::vector<std::string> headings;
};

[[nodiscard]] ProfileLayout profileLayout(ScreenSize size, const LabelFont& bandFont, bool withGround, double unit);

// Pixels the fitted drawing keeps clear of the drawing's sides and below
// its top (room for the PVIs' labels), for `unit`.
[[nodiscard]] double profileSideMargin(double unit);
[[nodiscard]] double profileTopMargin(double unit);

struct ProfileFrameRequest {
    ProfileTransform view;  // its area the layout's drawing
    ScreenSize size;
    LabelFont labelFont;
    LabelFont bandFont;
    double unit = 1;
};

enum class ProfileLabelRole {
    Title,
    Pvi,
    Extreme,
    Grade,
    Equation,
    Ruler,
    BandHeading,
    BandChainage,
    BandHeight,
    BandGround,
};

struct ProfileLabel {
    std::vector<std::string> lines;  // one under the other
    OrientedBox box;
    ProfileLabelRole role = ProfileLabelRole::Pvi;
};

struct ProfileFrame {
    ProfileLayout layout;
    std::vector<ScreenPolyline> gradeLines;  // the design line on its grades
    std::vector<ScreenPolyline> curves;      // and on its vertical curves
    std::vector<ScreenSegment> tangents;     // from each curve's ends to its PVI
    std::vector<ScreenPolyline> ground;
    std::vector<ScreenSegment> gridLines;    // level lines of the height ruler
    std::vector<ScreenSegment> leaders;      // from a PVI up to its label
    std::vector<ScreenSegment> equationLines;
    std::vector<ScreenSegment> bandLines;    // the band's borders and the stakes' ticks
    std::vector<ScreenPoint> pviMarks;
    std::vector<ScreenPoint> curveEnds;
    std::vector<ScreenPoint> extremes;
    std::vector<ProfileLabel> labels;
    double gridStep = 1;  // metres between the level lines
};

[[nodiscard]] ProfileFrame composeProfileFrame(const ProfileViewModel& model, const ProfileFrameRequest& request);

// "+5.000%", "-4.000%", "0.000%": a grade (fraction) as a percentage.
[[nodiscard]] std::string gradeText(double grade);

// "横 1:2000  纵 1:200": the drawing's scales at 96 dpi times `unit`.
[[nodiscard]] std::string profileScaleText(const ProfileTransform& view, double unit);

}  // namespace tav::plan
