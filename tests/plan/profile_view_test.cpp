// The profile view (纵断面图) as drawing geometry: the published crest curve
// (PVI K5+030 at 427.68 m, +5 % then -4 %, R 2000 m) drawn with its PVI,
// curve ends and highest point where the profile puts them, its labels and
// the band's design heights as the worked example prints them; the
// vertical exaggeration stretching heights only; and the cursor's chainage,
// design height and grade, across a 长链 too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "profile.h"
#include "profile_cursor.h"
#include "profile_frame.h"
#include "profile_model.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::plan {
namespace {

using route::Chainage;
using route::ProfileRow;

ProfileRow pvi(const char* name, double chainage, double height, double radius = 0)
{
    ProfileRow row;
    row.name = name;
    row.chainage = Chainage{chainage, 1};
    row.height = height;
    if (radius > 0) row.radius = radius;
    return row;
}

route::Alignment straightRoad(double start, double length, std::vector<route::StationEquation> equations = {})
{
    route::Alignment alignment;
    route::Element line;
    line.kind = route::ElementKind::Line;
    line.startStation = start;
    line.length = length;
    alignment.elements.push_back(line);
    alignment.keyPoints = {{route::KeyPointKind::BP, start, -1}, {route::KeyPointKind::EP, start + length, -1}};
    alignment.equations = std::move(equations);
    return alignment;
}

// The worked example on a straight road from K4+800 to K5+400, its stakes
// every 20 m in the band.
struct Crest {
    route::Alignment alignment = straightRoad(4800, 600);
    route::StationMap map = route::stationMap(alignment);
    ProfileViewModel model;

    explicit Crest(std::vector<route::GroundPoint> ground = {})
    {
        route::ProfileTable table;
        table.rows = {pvi("BPD", 4900, 421.18), pvi("SJD1", 5030, 427.68, 2000), pvi("EPD", 5300, 416.88)};
        const route::ProfileComputation computed = route::computeProfile(table, map);
        EXPECT_TRUE(computed.problems.empty());
        route::StakeRequest request;
        request.interval = 20;
        model = buildProfileViewModel("例", computed.profile, std::move(ground), alignment, map,
                                      route::routeStakes(alignment, map, request), 20);
    }
};

LabelFont testFont(double height)
{
    return {[](std::string_view text) { return 7.0 * static_cast<double>(text.size()); }, height};
}

ProfileFrameRequest requestFor(const ProfileViewModel& model, ScreenSize size, double exaggeration = 10)
{
    ProfileFrameRequest request;
    request.size = size;
    request.labelFont = testFont(14);
    request.bandFont = testFont(12);
    const ProfileLayout layout = profileLayout(size, request.bandFont, !model.ground.empty(), 1);
    request.view = fitProfile(model.extent, layout.drawing, exaggeration, profileSideMargin(1), profileTopMargin(1));
    return request;
}

bool near(ScreenPoint a, ScreenPoint b, double tolerance = 1e-6)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

bool hasPoint(const std::vector<ScreenPoint>& points, ScreenPoint at)
{
    return std::any_of(points.begin(), points.end(), [&](ScreenPoint p) { return near(p, at); });
}

const ProfileLabel* findLabel(const ProfileFrame& frame, ProfileLabelRole role, const std::string& line)
{
    for (const ProfileLabel& label : frame.labels) {
        if (label.role == role && std::find(label.lines.begin(), label.lines.end(), line) != label.lines.end())
            return &label;
    }
    return nullptr;
}

TEST(ProfileFrame, TheCrestCurveIsDrawnWhereTheProfilePutsIt)
{
    const Crest crest;
    const ProfileFrameRequest request = requestFor(crest.model, {1600, 900});
    const ProfileFrame frame = composeProfileFrame(crest.model, request);
    const ProfileTransform& view = request.view;

    // The three PVIs, the curve's ends K4+940 (423.18) and K5+120 (424.08), and
    // the highest point K5+040 at 425.680.
    for (const auto& [station, height] : {std::pair{4900.0, 421.18}, {5030.0, 427.68}, {5300.0, 416.88}})
        EXPECT_TRUE(hasPoint(frame.pviMarks, toScreen(view, station, height))) << station;
    ASSERT_EQ(frame.curveEnds.size(), 2U);
    EXPECT_TRUE(hasPoint(frame.curveEnds, toScreen(view, 4940, 423.18)));
    EXPECT_TRUE(hasPoint(frame.curveEnds, toScreen(view, 5120, 424.08)));
    ASSERT_EQ(frame.extremes.size(), 1U);
    EXPECT_TRUE(near(frame.extremes[0], toScreen(view, 5040, 425.68)));

    // The curve runs from end to end under its tangents (a crest), its top at
    // the highest point, and through the printed heights.
    ASSERT_EQ(frame.curves.size(), 1U);
    const ScreenPolyline& curve = frame.curves[0];
    EXPECT_TRUE(near(curve.front(), toScreen(view, 4940, 423.18), 1e-6));
    EXPECT_TRUE(near(curve.back(), toScreen(view, 5120, 424.08), 1e-6));
    const auto top = std::min_element(curve.begin(), curve.end(),
                                      [](ScreenPoint a, ScreenPoint b) { return a.y < b.y; });
    EXPECT_NEAR(top->x, screenX(view, 5040), 2.0);
    EXPECT_NEAR(top->y, screenY(view, 425.68), 0.05);
    for (const ScreenPoint p : curve) {
        const double station = stationAt(view, p.x);
        const double tangent = station < 5030 ? 427.68 + 0.05 * (station - 5030) : 427.68 - 0.04 * (station - 5030);
        EXPECT_GE(p.y, screenY(view, tangent) - 1e-6) << station;
    }
    // Between the curve samples the chord stays within a pixel of the curve.
    for (std::size_t i = 1; i < curve.size(); ++i) EXPECT_LE(curve[i].x - curve[i - 1].x, 2.0 + 1e-9);
    // The grade lines: the straight parts either side, and the dashed tangents to the PVI.
    ASSERT_EQ(frame.gradeLines.size(), 2U);
    EXPECT_TRUE(near(frame.gradeLines[0].front(), toScreen(view, 4900, 421.18)));
    EXPECT_TRUE(near(frame.gradeLines[0].back(), toScreen(view, 4940, 423.18)));
    EXPECT_TRUE(near(frame.gradeLines[1].front(), toScreen(view, 5120, 424.08)));
    EXPECT_TRUE(near(frame.gradeLines[1].back(), toScreen(view, 5300, 416.88)));
    EXPECT_EQ(frame.tangents.size(), 2U);
}

TEST(ProfileFrame, LabelsSayWhatTheDesignSheetSays)
{
    const Crest crest;
    const ProfileFrameRequest request = requestFor(crest.model, {1600, 900});
    const ProfileFrame frame = composeProfileFrame(crest.model, request);
    const ProfileTransform& view = request.view;

    const ProfileLabel* label = findLabel(frame, ProfileLabelRole::Pvi, "K5+030.000");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->lines, (std::vector<std::string>{"SJD1", "K5+030.000", "H=427.680", "R=2000", "T=90.000",
                                                      "E=2.025"}));
    // Above the PVI on its leader.
    EXPECT_NEAR(label->box.centre.x, screenX(view, 5030), 1e-9);
    EXPECT_LT(label->box.bounds().bottom, screenY(view, 427.68));
    EXPECT_NE(findLabel(frame, ProfileLabelRole::Extreme, "最高点 K5+040.000 425.680"), nullptr);
    EXPECT_NE(findLabel(frame, ProfileLabelRole::Grade, "+5.000%  L=130.000"), nullptr);
    EXPECT_NE(findLabel(frame, ProfileLabelRole::Grade, "-4.000%  L=270.000"), nullptr);

    // The band: each stake's chainage over its design height, as printed.
    const struct {
        const char* chainage;
        double station;
        const char* height;
    } band[] = {{"K5+000", 5000, "425.280"}, {"K5+080", 5080, "425.280"}, {"K5+100", 5100, "424.780"},
                {"K4+920", 4920, "422.180"}};
    for (const auto& stake : band) {
        SCOPED_TRACE(stake.chainage);
        const ProfileLabel* chainage = findLabel(frame, ProfileLabelRole::BandChainage, stake.chainage);
        ASSERT_NE(chainage, nullptr);
        EXPECT_NEAR(chainage->box.centre.x, screenX(view, stake.station), 1e-9);
        const auto height = std::find_if(frame.labels.begin(), frame.labels.end(), [&](const ProfileLabel& l) {
            return l.role == ProfileLabelRole::BandHeight && std::abs(l.box.centre.x - chainage->box.centre.x) < 1e-9;
        });
        ASSERT_NE(height, frame.labels.end());
        EXPECT_EQ(height->lines.front(), stake.height);
    }
    // Stakes outside the profile (K4+800 to K4+900) have no column.
    EXPECT_EQ(findLabel(frame, ProfileLabelRole::BandChainage, "K4+880"), nullptr);

    // No two labels of the drawing lie over each other, nor two of one band row.
    for (std::size_t i = 0; i < frame.labels.size(); ++i) {
        for (std::size_t j = i + 1; j < frame.labels.size(); ++j) {
            const ProfileLabel& a = frame.labels[i];
            const ProfileLabel& b = frame.labels[j];
            const bool inBand = a.role >= ProfileLabelRole::Ruler || b.role >= ProfileLabelRole::Ruler;
            if (inBand && a.role != b.role) continue;
            EXPECT_FALSE(boxesOverlap(a.box, b.box)) << a.lines.front() << " / " << b.lines.front();
        }
    }
}

TEST(ProfileFrame, ABandTooNarrowForEveryStakeShowsTheRoundOnesFirst)
{
    const Crest crest;
    // About 0.7 pixels a metre: a 20 m stake every 14 pixels is too close
    // for the band's 14-pixel columns, so every other one is shown, 40 m
    // apart on round chainages.
    ProfileFrameRequest request = requestFor(crest.model, {400, 700});
    const ProfileFrame frame = composeProfileFrame(crest.model, request);
    std::vector<double> xs;
    for (const ProfileLabel& label : frame.labels)
        if (label.role == ProfileLabelRole::BandChainage) xs.push_back(label.box.centre.x);
    ASSERT_FALSE(xs.empty());
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GE(xs[i] - xs[i - 1], 14.0 - 1e-9);
        EXPECT_NEAR(xs[i] - xs[i - 1], 40 * request.view.pixelsPerMetre, 1e-6);
    }
    EXPECT_EQ(xs.size(), 10U);  // K4+920, K4+960 ... K5+280: the profile's K4+900 to K5+300 on whole 40 m
    EXPECT_NE(findLabel(frame, ProfileLabelRole::BandChainage, "K5+000"), nullptr);
    EXPECT_EQ(findLabel(frame, ProfileLabelRole::BandChainage, "K5+020"), nullptr);
}

TEST(ProfileFrame, TheExaggerationStretchesHeightsOnly)
{
    const Crest crest;
    // Fitted at 5x, so that 10x still shows all of it.
    ProfileFrameRequest tenfold = requestFor(crest.model, {1600, 900}, 5);
    ProfileFrameRequest twentyfold = tenfold;
    twentyfold.view = withExaggeration(tenfold.view, 10);
    const ProfileFrame a = composeProfileFrame(crest.model, tenfold);
    const ProfileFrame b = composeProfileFrame(crest.model, twentyfold);
    const double middle = (tenfold.view.area.top + tenfold.view.area.bottom) / 2;
    ASSERT_EQ(a.pviMarks.size(), b.pviMarks.size());
    ASSERT_EQ(a.curveEnds.size(), b.curveEnds.size());
    using Points = std::vector<ScreenPoint> ProfileFrame::*;
    for (const Points points : {&ProfileFrame::pviMarks, &ProfileFrame::curveEnds, &ProfileFrame::extremes}) {
        for (std::size_t i = 0; i < (a.*points).size(); ++i) {
            EXPECT_DOUBLE_EQ((a.*points)[i].x, (b.*points)[i].x);
            EXPECT_NEAR((b.*points)[i].y - middle, 2 * ((a.*points)[i].y - middle), 1e-6);
        }
    }
    // The vertical scale is the horizontal one over the exaggeration.
    EXPECT_EQ(profileScaleText(tenfold.view, 1).find("横 1:"), 0U);
    ProfileTransform known = tenfold.view;
    known.pixelsPerMetre = 96 / 0.0254 / 2000;
    known.exaggeration = 10;
    EXPECT_EQ(profileScaleText(known, 1), "横 1:2000  纵 1:200");
    EXPECT_EQ(profileScaleText(withExaggeration(known, 20), 1), "横 1:2000  纵 1:100");
}

TEST(ProfileFrame, TheGroundLineGetsItsRowAndIsThinnedBelowAPixel)
{
    std::vector<route::GroundPoint> ground;
    for (int i = 0; i <= 40000; ++i) ground.push_back({4900 + i * 0.01, 420 + 0.5 * std::sin(i * 0.001)});
    const Crest crest(ground);
    const ProfileFrameRequest request = requestFor(crest.model, {1600, 900});
    const ProfileFrame frame = composeProfileFrame(crest.model, request);
    ASSERT_EQ(frame.layout.headings.back(), "地面高程");
    ASSERT_EQ(frame.ground.size(), 1U);
    EXPECT_LT(frame.ground[0].size(), 4000U);  // 400 m at about 2.5 pixels a metre
    EXPECT_TRUE(near(frame.ground[0].front(), toScreen(request.view, 4900, 420)));
    const ProfileLabel* k5 = findLabel(frame, ProfileLabelRole::BandChainage, "K5+000");
    ASSERT_NE(k5, nullptr);
    const auto groundText = std::find_if(frame.labels.begin(), frame.labels.end(), [&](const ProfileLabel& l) {
        return l.role == ProfileLabelRole::BandGround && std::abs(l.box.centre.x - k5->box.centre.x) < 1e-9;
    });
    ASSERT_NE(groundText, frame.labels.end());
    EXPECT_EQ(groundText->lines.front(), "419.728");  // 420 + 0.5 sin(10) at K5+000, the 10000th point
}

// The cursor on a road with a 10 m 长链 at K5+100 (K5+090 to K5+100 come twice,
// each written with its (1) or (2) as 正算 writes it): the profile's PVIs
// placed by their continuous stations.
TEST(ProfileCursor, ChainageHeightAndGradeUnderTheCursor)
{
    const route::Alignment alignment = straightRoad(4800, 600, {{5100, 5090, "", 1}});
    const route::StationMap map = route::stationMap(alignment);
    route::ProfileTable table;
    table.rows = {pvi("BPD", 4900, 421.18), pvi("SJD1", 5030, 427.68, 2000), pvi("EPD", 5290, 416.88)};
    const route::ProfileComputation computed = route::computeProfile(table, map);
    ASSERT_TRUE(computed.problems.empty());
    const ProfileViewModel model = buildProfileViewModel("", computed.profile, {}, alignment, map, {}, 20);
    ProfileTransform view;
    view.area = {0, 0, 1000, 500};
    view.centreStation = 5000;
    view.pixelsPerMetre = 2;  // x = 500 + 2 (s - 5000)
    const struct {
        const char* name;
        double station;
        const char* text;
    } cases[] = {
        {"on the grade behind", 4920, "K4+920.000  设计高程 422.180 m  坡度 +5.000%"},
        {"in the curve", 5000, "K5+000.000  设计高程 425.280 m  坡度 +2.000%"},
        {"at the highest point", 5040, "K5+040.000  设计高程 425.680 m  坡度 0.000%"},
        {"in the 长链's first pass, its (1) written", 5095, "K5+095.000(1)  设计高程 424.924 m  坡度 -2.750%"},
        {"in the 长链's repeat", 5105, "K5+095.000(2)  设计高程 424.624 m  坡度 -3.250%"},
        {"on the grade ahead", 5200, "K5+190.000  设计高程 420.880 m  坡度 -4.000%"},
        {"before the profile", 4850, "K4+850.000  在纵断面之外"},
        {"before the road", 4700, "在路线外"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileCursor cursor = profileCursorAt(model, view, 500 + 2 * (c.station - 5000));
        EXPECT_NEAR(cursor.station, c.station, 1e-9);
        EXPECT_EQ(profileCursorText(cursor), c.text);
    }
    ASSERT_EQ(model.equations.size(), 1U);
    EXPECT_EQ(model.equations[0].text, "断链 K5+100.000=K5+090.000");
    EXPECT_DOUBLE_EQ(model.equations[0].station, 5100);
}

TEST(ProfileFrame, The断链IsMarkedAcrossTheDrawing)
{
    const route::Alignment alignment = straightRoad(4800, 600, {{5100, 5090, "", 1}});
    const route::StationMap map = route::stationMap(alignment);
    route::ProfileTable table;
    table.rows = {pvi("BPD", 4900, 421.18), pvi("SJD1", 5030, 427.68, 2000), pvi("EPD", 5290, 416.88)};
    const route::ProfileComputation computed = route::computeProfile(table, map);
    const ProfileViewModel model = buildProfileViewModel("", computed.profile, {}, alignment, map, {}, 20);
    const ProfileFrameRequest request = requestFor(model, {1600, 900});
    const ProfileFrame frame = composeProfileFrame(model, request);
    ASSERT_EQ(frame.equationLines.size(), 1U);
    EXPECT_DOUBLE_EQ(frame.equationLines[0].a.x, screenX(request.view, 5100));
    EXPECT_DOUBLE_EQ(frame.equationLines[0].b.y, frame.layout.band.top);
    EXPECT_NE(findLabel(frame, ProfileLabelRole::Equation, "断链 K5+100.000=K5+090.000"), nullptr);
}

// profile_road.csv's 长链 at K5+300 under its −4 % grade: the grade line runs
// across the foot of the 断链's line, where its label stood alone and was
// left out; it goes to the top of the line instead, clear of everything.
TEST(ProfileFrame, The断链LabelGoesToTheTopWhereAGradeCrossesItsFoot)
{
    const route::Alignment alignment = straightRoad(4800, 1200, {{5300, 5298.4, "", 1}});
    const route::StationMap map = route::stationMap(alignment);
    route::ProfileTable table;
    table.rows = {pvi("BPD", 4900, 421.18), pvi("SJD1", 5030, 427.68, 2000), pvi("SJD2", 5400, 412.816),
                  pvi("SJD3", 5700, 421, 3000), pvi("EPD", 5940, 418.6)};
    const route::ProfileComputation computed = route::computeProfile(table, map);
    const ProfileViewModel model = buildProfileViewModel("", computed.profile, {}, alignment, map, {}, 20);
    const ProfileFrameRequest request = requestFor(model, {1200, 667});
    const ProfileFrame frame = composeProfileFrame(model, request);
    ASSERT_EQ(frame.equationLines.size(), 1U);
    const ProfileLabel* label = findLabel(frame, ProfileLabelRole::Equation, "断链 K5+300.000=K5+298.400");
    ASSERT_NE(label, nullptr);
    // Beside its line, clear of every other label.
    EXPECT_NEAR(label->box.centre.x, frame.equationLines[0].a.x, 2 * request.labelFont.height);
    for (const ProfileLabel& other : frame.labels) {
        if (&other != label) {
            EXPECT_FALSE(boxesOverlap(other.box, label->box)) << other.lines.front();
        }
    }
}

}  // namespace
}  // namespace tav::plan
