// The cross-section drawing of the worked 二级公路 design (行车道 3.5 m each
// side at a 2 % crown, 路肩 0.75 m at 3 %, the design height at the 路基边缘;
// 超高 6 %, 加宽 0.60 m, 绕内边缘, transitions 1000–1070 and 1200–1270) on
// a profile rising at 1 % from 100.000 at station 0, and one view of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "section_drawing.h"
#include "section_frame.h"

namespace tav::plan {
namespace {

using route::CurveInside;
using route::RotationAxis;

constexpr double kGrade = 0.01;

route::Profile risingProfile()
{
    route::Profile profile;
    route::ProfilePvi start;
    start.station = 0;
    start.height = 100;
    start.gradeOut = kGrade;
    route::ProfilePvi end;
    end.row = 1;
    end.station = 3000;
    end.height = 100 + 3000 * kGrade;
    end.gradeIn = kGrade;
    profile.pvis = {start, end};
    return profile;
}

double designAt(double station) { return 100 + station * kGrade; }

route::CrossSection workedSection(CurveInside inside)
{
    route::CurveSuperelevation curve;
    curve.inside = inside;
    curve.superelevation = 0.06;
    curve.axis = RotationAxis::InnerEdge;
    curve.entryStart = curve.wideningEntryStart = 1000;
    curve.entryEnd = curve.wideningEntryEnd = 1070;
    curve.exitStart = curve.wideningExitStart = 1200;
    curve.exitEnd = curve.wideningExitEnd = 1270;
    curve.widening = 0.60;
    route::CrossSection section;
    section.designHeightAt = route::DesignHeightAt::SubgradeEdge;
    section.left = route::SideSection{0, 3.5, 0.02, 0.75, 0.03};
    section.right = section.left;
    section.curves = {curve};
    return section;
}

struct Expected {
    SectionPointKind kind;
    double offset;
    double aboveDesign;  // against the design height
};

void expectPoints(const SectionDrawing& drawing, const std::vector<Expected>& expected)
{
    ASSERT_EQ(drawing.points.size(), expected.size());
    ASSERT_TRUE(drawing.designHeight.has_value());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawing.points[i].kind, expected[i].kind);
        EXPECT_NEAR(drawing.points[i].offset, expected[i].offset, 1e-12);
        EXPECT_NEAR(drawing.points[i].height - *drawing.designHeight, expected[i].aboveDesign, 1e-9);
    }
}

std::vector<double> slopes(const SectionDrawing& drawing)
{
    std::vector<double> out;
    for (const SurfaceStretch& stretch : drawing.stretches) out.push_back(stretch.slope);
    return out;
}

void expectSlopes(const SectionDrawing& drawing, const std::vector<double>& expected)
{
    const std::vector<double> got = slopes(drawing);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-12) << i;
    // The stretches join the points in order, each to the next.
    for (std::size_t i = 0; i < drawing.stretches.size(); ++i) {
        EXPECT_EQ(drawing.stretches[i].from, i);
        EXPECT_EQ(drawing.stretches[i].to, i + 1);
    }
}

using K = SectionPointKind;

// At full superelevation of a right turn the left (outer) 路基边缘 stands
// +0.4875 above the design height, the centre +0.2325, the inner (right)
// 路基边缘 −0.0585 and 4.85 m out: 3.5 of carriageway, 0.60 widened at the
// carriageway's 6 %, 0.75 of shoulder at 6 % too.
TEST(SectionDrawing, TheWorkedDesignAtFullSuperelevation)
{
    const SectionDrawing drawing = drawSection(workedSection(CurveInside::Right), risingProfile(), 1100);
    EXPECT_NEAR(*drawing.designHeight, designAt(1100), 1e-9);
    expectPoints(drawing, {{K::SubgradeEdge, -4.25, 0.4875},
                           {K::CarriagewayEdge, -3.5, 0.4875 - 0.75 * 0.06},
                           {K::Centre, 0, 0.2325},
                           {K::WideningStart, 3.5, 0.2325 - 3.5 * 0.06},
                           {K::CarriagewayEdge, 4.1, 0.2325 - 4.1 * 0.06},
                           {K::SubgradeEdge, 4.85, -0.0585}});
    expectSlopes(drawing, {-0.06, -0.06, 0.06, 0.06, 0.06});
    EXPECT_EQ(drawing.stretches[3].part, SurfacePart::Widening);
    EXPECT_EQ(drawing.stretches[4].part, SurfacePart::Shoulder);
    // The design height stays on the normal section's 路基边缘.
    ASSERT_EQ(drawing.designPlaces.size(), 2u);
    EXPECT_DOUBLE_EQ(drawing.designPlaces[0], -4.25);
    EXPECT_DOUBLE_EQ(drawing.designPlaces[1], 4.25);
    EXPECT_EQ(sectionNotes(drawing),
              (std::vector<std::string>{"超高 6.00%（全超高，内侧在右，绕内边缘）", "加宽 0.600 m（右侧）"}));
}

// Off the curve: the normal crown, the centre 3.5·2 % + 0.75·3 % above the
// 路基边缘, no widening point; halfway through the entry transition of a
// left turn: the widening half given, on the left, and the outer (right)
// side at 43 % of the way (its rise (0.02 + 0.02)·3.5 of 0.14 + 0.04·3.5).
TEST(SectionDrawing, OffTheCurveAndInsideTheTransition)
{
    const SectionDrawing normal = drawSection(workedSection(CurveInside::Right), risingProfile(), 900);
    expectPoints(normal, {{K::SubgradeEdge, -4.25, 0},
                          {K::CarriagewayEdge, -3.5, 0.0225},
                          {K::Centre, 0, 0.0925},
                          {K::CarriagewayEdge, 3.5, 0.0225},
                          {K::SubgradeEdge, 4.25, 0}});
    expectSlopes(normal, {0.03, 0.02, 0.02, 0.03});
    EXPECT_FALSE(normal.curve.has_value());
    EXPECT_EQ(sectionNotes(normal), std::vector<std::string>{"正常路拱"});

    const SectionDrawing half = drawSection(workedSection(CurveInside::Left), risingProfile(), 1035);
    ASSERT_TRUE(half.curve.has_value());
    EXPECT_NEAR(half.curve->widening, 0.30, 1e-12);
    EXPECT_EQ(half.points.front().kind, K::SubgradeEdge);
    EXPECT_NEAR(half.points.front().offset, -(3.5 + 0.30 + 0.75), 1e-12);
    EXPECT_EQ(half.points[1].kind, K::CarriagewayEdge);
    EXPECT_EQ(half.points[2].kind, K::WideningStart);
    EXPECT_NEAR(half.points[2].offset, -3.5, 1e-12);
    EXPECT_NEAR(half.points.back().offset, 4.25, 1e-12);
    EXPECT_EQ(sectionNotes(half), (std::vector<std::string>{"超高渐变 50%（全超高 6.00%，内侧在左，绕内边缘）",
                                                            "加宽 0.300 m（左侧，全加宽 0.600 m）"}));
}

// Measured points within 10 m of the station are drawn, each compared with
// the design at its own station and offset: one 0.1 m under the outer edge
// (填 0.100), one 8 m back where the profile is 8 cm lower, one beyond the 路基边缘 (no
// design height), one 10.5 m away (left out). Without a profile none is.
TEST(SectionDrawing, MeasuredPointsNearTheStation)
{
    const route::CrossSection section = workedSection(CurveInside::Right);
    const double outerEdge = designAt(1100) + 0.4875;
    const double back = *route::heightAcross(section, 1092, designAt(1092), 2.0);
    const std::vector<MeasuredPoint> measured{{"P1", 1100, -4.25, outerEdge - 0.1},
                                              {"P2", 1092, 2.0, back + 0.25},
                                              {"P3", 1109, 7.0, 101},
                                              {"P4", 1110.5, 0, 100}};
    const SectionDrawing drawing = drawSection(section, risingProfile(), 1100, measured);
    ASSERT_EQ(drawing.measured.size(), 3u);
    EXPECT_EQ(drawing.measured[0].point.name, "P1");
    EXPECT_NEAR(*drawing.measured[0].fill(), 0.1, 1e-9);
    EXPECT_EQ(drawing.measured[1].point.name, "P2");
    EXPECT_NEAR(*drawing.measured[1].fill(), -0.25, 1e-9);
    EXPECT_EQ(drawing.measured[2].point.name, "P3");
    EXPECT_FALSE(drawing.measured[2].fill().has_value());

    const SectionDrawing without = drawSection(section, route::Profile{}, 1100, measured);
    EXPECT_FALSE(without.designHeight.has_value());
    EXPECT_TRUE(without.measured.empty());
    EXPECT_NEAR(without.points[2].height, 0.2325, 1e-9);  // against the design height
}

// A fixed-width font: 7 pixels a character, a line of 14.
LabelFont fixedFont()
{
    return {[](std::string_view text) {
                // Each Chinese character is three bytes of UTF-8 and two characters wide.
                double width = 0;
                for (const char ch : text) {
                    const auto c = static_cast<unsigned char>(ch);
                    width += (c < 0x80) ? 7.0 : (c >= 0xC0 ? 14.0 : 0.0);
                }
                return width;
            },
            14};
}

SectionFrame frameOf(const SectionDrawing& drawing, double width, double height)
{
    SectionFrameRequest request;
    request.viewport = {width, height};
    request.font = fixedFont();
    request.pointFont = fixedFont();
    request.top = 40;
    return composeSectionFrame(drawing, request);
}

const SectionLabel* findLabel(const SectionFrame& frame, SectionLabelRole role, const std::string& text)
{
    for (const SectionLabel& label : frame.labels)
        if (label.role == role && label.text == text) return &label;
    return nullptr;
}

// The view draws the heights exaggerated by one of 1, 2, 5, 10, 20, 50, the
// same for every point, with everything inside the view and no two labels
// on each other; the 路基边缘 and the centre have their heights, the slopes
// their percentages.
TEST(SectionFrame, TheWorkedDesignInOneView)
{
    const SectionDrawing drawing = drawSection(workedSection(CurveInside::Right), risingProfile(), 1100);
    for (const auto& [width, height] : {std::pair{1000.0, 600.0}, {500.0, 300.0}, {1600.0, 300.0}}) {
        SCOPED_TRACE(width);
        const SectionFrame frame = frameOf(drawing, width, height);
        ASSERT_EQ(frame.points.size(), drawing.points.size());
        const std::vector<int> allowed{1, 2, 5, 10, 20, 50};
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), frame.exaggeration), allowed.end());
        for (std::size_t i = 0; i + 1 < frame.points.size(); ++i) {
            const double dx = frame.points[i + 1].x - frame.points[i].x;
            const double dOffset = drawing.points[i + 1].offset - drawing.points[i].offset;
            const double dy = frame.points[i + 1].y - frame.points[i].y;
            const double dHeight = drawing.points[i + 1].height - drawing.points[i].height;
            EXPECT_NEAR(dx / dOffset, frame.pixelsPerMetre, 1e-9);
            EXPECT_NEAR(-dy / dHeight, frame.pixelsPerMetre * frame.exaggeration, 1e-6);
        }
        const ScreenRect view{0, 0, width, height};
        for (const ScreenPoint& p : frame.points) EXPECT_TRUE(view.contains(p));
        for (std::size_t i = 0; i < frame.labels.size(); ++i) {
            const ScreenRect b = frame.labels[i].box.bounds();
            EXPECT_TRUE(view.contains({b.left, b.top}) && view.contains({b.right, b.bottom})) << frame.labels[i].text;
            for (std::size_t j = i + 1; j < frame.labels.size(); ++j)
                EXPECT_FALSE(boxesOverlap(frame.labels[i].box, frame.labels[j].box))
                    << frame.labels[i].text << " / " << frame.labels[j].text;
        }
        for (const std::size_t i : {std::size_t{0}, std::size_t{2}, drawing.points.size() - 1})
            EXPECT_NE(findLabel(frame, SectionLabelRole::Height, sectionNumber(drawing.points[i].height, 3)), nullptr)
                << i;
        EXPECT_NE(findLabel(frame, SectionLabelRole::Slope, "6.00%"), nullptr);
    }
    // A crown of decimetres on 10 m is exaggerated on a wide view.
    EXPECT_GT(frameOf(drawing, 1000, 600).exaggeration, 1);
}

// Each slope's arrow points down the surface: at full superelevation of a
// right turn both sides fall to the right, on the normal crown each falls
// away from the centre.
TEST(SectionFrame, SlopeArrowsPointDownTheSurface)
{
    const auto arrowsRight = [](const SectionFrame& frame) {
        std::vector<bool> right;
        // Each arrow is its shaft and two strokes of its head.
        for (std::size_t i = 0; i < frame.slopeArrows.size(); i += 3)
            right.push_back(frame.slopeArrows[i].b.x > frame.slopeArrows[i].a.x);
        return right;
    };
    const SectionFrame full = frameOf(drawSection(workedSection(CurveInside::Right), risingProfile(), 1100), 1200, 700);
    const std::vector<bool> fullRight = arrowsRight(full);
    ASSERT_FALSE(fullRight.empty());
    EXPECT_TRUE(std::all_of(fullRight.begin(), fullRight.end(), [](bool r) { return r; }));

    const SectionFrame normal = frameOf(drawSection(workedSection(CurveInside::Right), risingProfile(), 900), 1200, 700);
    const std::vector<bool> normalRight = arrowsRight(normal);
    ASSERT_EQ(normalRight.size(), 4u);
    EXPECT_EQ(normalRight, (std::vector<bool>{false, false, true, true}));
    for (std::size_t i = 0; i < normal.slopeArrows.size(); i += 3) {
        // Down the screen, the way the surface falls.
        EXPECT_GT(normal.slopeArrows[i].b.y, normal.slopeArrows[i].a.y);
    }
}

// A measured point under the design surface is a fill: its line goes up to
// the surface and its label says 填; one above is a cut.
TEST(SectionFrame, MeasuredPointsWithTheirFillOrCut)
{
    const route::CrossSection section = workedSection(CurveInside::Right);
    const double centre = designAt(1100) + 0.2325;
    const SectionDrawing drawing = drawSection(section, risingProfile(), 1100,
                                               {{"P1", 1100, 0, centre - 0.1}, {"P2", 1100, 2.0, centre + 1.0}});
    const SectionFrame frame = frameOf(drawing, 1200, 700);
    ASSERT_EQ(frame.measured.size(), 2u);
    EXPECT_TRUE(frame.measured[0].fill);
    EXPECT_LT(frame.measured[0].toDesign.b.y, frame.measured[0].at.y);
    EXPECT_FALSE(frame.measured[1].fill);
    EXPECT_GT(frame.measured[1].toDesign.b.y, frame.measured[1].at.y);
    EXPECT_NE(findLabel(frame, SectionLabelRole::Measured, "P1 填 0.100"), nullptr);
    EXPECT_NE(findLabel(frame, SectionLabelRole::Measured, "P2 挖 " + sectionNumber(1.0 + 2.0 * 0.06, 3)), nullptr);
}

}  // namespace
}  // namespace tav::plan
