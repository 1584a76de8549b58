// Superelevation (超高) and widening (加宽) on the 二级公路 section of the
// worked design: 行车道 3.5 m each side (B 7.0 m) at a 2 % crown, 路肩
// 0.75 m at 3 %, the design height at the 路基边缘; 超高 6 %, 加宽 0.60 m,
// transitions of 70 m. Heights are against the design height (100.000).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "cross_section.h"
#include "jd_route.h"
#include "superelevation.h"

namespace tav::route {
namespace {

constexpr double kDesign = 100.0;

// The curve: entry transition 1000–1070, circle to 1200, exit to 1270; the
// widening over the same stretches.
CurveSuperelevation workedCurve(CurveInside inside, RotationAxis axis, WideningLaw law = WideningLaw::Linear)
{
    CurveSuperelevation curve;
    curve.inside = inside;
    curve.superelevation = 0.06;
    curve.axis = axis;
    curve.entryStart = curve.wideningEntryStart = 1000;
    curve.entryEnd = curve.wideningEntryEnd = 1070;
    curve.exitStart = curve.wideningExitStart = 1200;
    curve.exitEnd = curve.wideningExitEnd = 1270;
    curve.widening = 0.60;
    curve.law = law;
    return curve;
}

CrossSection workedSection(const CurveSuperelevation& curve)
{
    CrossSection section;
    section.designHeightAt = DesignHeightAt::SubgradeEdge;
    section.left = SideSection{0, 3.5, 0.02, 0.75, 0.03};
    section.right = section.left;
    section.curves = {curve};
    return section;
}

// The section's heights against the design height at a station: the centre,
// and each 路基边缘 with its offset from the centre line.
struct Heights {
    double centre, inner, outer;  // against the design height
    double innerOffset, outerOffset;
};

Heights heightsAt(const CrossSection& section, CurveInside inside, double station)
{
    const SectionAtStation here = sectionAt(section, station);
    const bool right = inside == CurveInside::Right;
    const double innerOffset = edgeOffset(right ? here.right : here.left, SectionEdge::Subgrade);
    const double outerOffset = edgeOffset(right ? here.left : here.right, SectionEdge::Subgrade);
    const double sign = right ? 1.0 : -1.0;
    return Heights{*heightAcross(section, station, kDesign, 0) - kDesign,
                   *heightAcross(section, station, kDesign, sign * innerOffset) - kDesign,
                   *heightAcross(section, station, kDesign, -sign * outerOffset) - kDesign, innerOffset,
                   outerOffset};
}

// The worked example at full superelevation, 绕内边缘, right turn:
//  - the inner carriageway edge (before widening) keeps its normal height,
//    the shoulder's fall above the 路基边缘: 0.75 × 0.03 = +0.0225;
//  - the centre lies 3.5 × 0.06 above it: 0.0225 + 0.21 = +0.2325;
//  - the outer side rises at 6 %, its shoulder with it (the carriageway
//    falls outward less steeply than the shoulder's 3 %):
//    0.2325 + (3.5 + 0.75) × 0.06 = 0.2325 + 0.255 = +0.4875;
//  - the inner side falls at 6 % over 3.5 + 0.60 widened, and its shoulder
//    at 6 % too (steeper than its own 3 %):
//    0.2325 − (4.10 + 0.75) × 0.06 = 0.2325 − 0.291 = −0.0585;
//  - the inner 路基边缘 lies 3.5 + 0.60 + 0.75 = 4.85 m out, 0.60 m beyond
//    the normal 4.25.
TEST(Superelevation, TheWorkedDesignAtFullSuperelevation)
{
    const CrossSection section = workedSection(workedCurve(CurveInside::Right, RotationAxis::InnerEdge));
    const Heights h = heightsAt(section, CurveInside::Right, 1100);
    EXPECT_NEAR(h.outer, 0.4875, 1e-9);
    EXPECT_NEAR(h.centre, 0.2325, 1e-9);
    EXPECT_NEAR(h.inner, -0.0585, 1e-9);
    EXPECT_NEAR(h.innerOffset, 4.85, 1e-12);
    EXPECT_NEAR(h.outerOffset, 4.25, 1e-12);
}

struct SectionCase {
    const char* name;
    RotationAxis axis;
    CurveInside inside;
    WideningLaw law;
    double station;
    Heights expected;
};

class SuperelevatedSection : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SuperelevatedSection, MatchesTheHandDerivedHeightsAndEdges)
{
    const SectionCase& c = GetParam();
    const CrossSection section = workedSection(workedCurve(c.inside, c.axis, c.law));
    const Heights h = heightsAt(section, c.inside, c.station);
    EXPECT_NEAR(h.centre, c.expected.centre, 1e-9);
    EXPECT_NEAR(h.inner, c.expected.inner, 1e-9);
    EXPECT_NEAR(h.outer, c.expected.outer, 1e-9);
    EXPECT_NEAR(h.innerOffset, c.expected.innerOffset, 1e-12);
    EXPECT_NEAR(h.outerOffset, c.expected.outerOffset, 1e-12);
}

// Hand derivations. Normally the centre is 3.5 × 0.02 + 0.75 × 0.03 =
// +0.0925 and either carriageway edge +0.0225. The outer edge's rise against
// the axis (against the inner edge when the outer edge is the axis) grows at
// one rate; to 单坡 (the outer side at 2 % falling inward) it is
// (0.02 + 0.02) × 3.5 = 0.14, at full 超高 about an edge
// (0.02 + 0.06) × 3.5 + (0.06 − 0.02) × 3.5 = 0.42, about the centre
// (0.02 + 0.06) × 3.5 = 0.28.
//
// Full, 绕中线: centre +0.0925; outer 0.0925 + 4.25 × 0.06 = +0.3475;
//   inner 0.0925 − 4.85 × 0.06 = −0.1985.
// Full, 绕外边缘: the outer carriageway edge stays at +0.0225, the centre
//   3.5 × 0.06 below it: −0.1875; outer −0.1875 + 0.255 = +0.0675;
//   inner −0.1875 − 0.291 = −0.4785.
// 绕内边缘 at 1017.5 (a quarter in): rise 0.105 < 0.14, the outer side at
//   0.02 − 0.105 / 3.5 = −0.01 (rising 1 % outward), its shoulder with it;
//   centre +0.0925; outer 0.0925 + 4.25 × 0.01 = +0.135; widening
//   0.25 × 0.60 = 0.15, the inner side still at its crown and shoulder:
//   0.0925 − 3.65 × 0.02 − 0.75 × 0.03 = −0.003, at 3.5 + 0.15 + 0.75 = 4.40.
// 绕内边缘 at 1052.5 (three quarters): rise 0.315, past 单坡; the single
//   slope s from 3.5 (0.02 + s) + 3.5 (s − 0.02) = 0.315: s = 0.045; the
//   centre up (0.045 − 0.02) × 3.5 = 0.0875 to +0.18; outer
//   0.18 + 4.25 × 0.045 = +0.37125; widening 0.45, inner shoulder at 4.5 %
//   (steeper than 3 %): 0.18 − (3.95 + 0.75) × 0.045 = −0.0315, at 4.70.
// 绕中线 at 1017.5: rise 0.07 of 0.28, the outer side level: outer +0.0925
//   (its shoulder level too); inner 0.0925 − 3.65 × 0.02 − 0.0225 = −0.003.
// 绕中线 at 1052.5: rise 0.21, s = 0.21 / 3.5 − 0.02 = 0.04; outer
//   0.0925 + 4.25 × 0.04 = +0.2625; inner 0.0925 − 4.70 × 0.04 = −0.0955.
// 绕外边缘 at 1052.5: s = 0.045 as about the inner edge; the centre moves
//   (−0.045 − 0.02) × 3.5 = −0.2275 to −0.135; outer −0.135 + 0.19125 =
//   +0.05625; inner −0.135 − 0.2115 = −0.3465.
// 绕内边缘 at 1252.5 on the exit: a quarter from the end, as at 1017.5.
// 高次抛物线 widening halfway (1035): 0.60 × (4 × 0.125 − 3 × 0.0625) =
//   0.1875; rise 0.21 past 单坡, s = 0.21 / 7 + 0 = 0.03; centre up
//   0.01 × 3.5 = 0.035 to +0.1275; outer 0.1275 + 4.25 × 0.03 = +0.255;
//   inner (shoulder at 3 % either way) 0.1275 − (3.6875 + 0.75) × 0.03 =
//   −0.005625, at 4.4375.
// Before and after the curve: the normal section.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuperelevatedSection,
    ::testing::Values(
        SectionCase{"InnerEdgeFullRight", RotationAxis::InnerEdge, CurveInside::Right, WideningLaw::Linear, 1100,
                    {0.2325, -0.0585, 0.4875, 4.85, 4.25}},
        SectionCase{"InnerEdgeFullLeft", RotationAxis::InnerEdge, CurveInside::Left, WideningLaw::Linear, 1100,
                    {0.2325, -0.0585, 0.4875, 4.85, 4.25}},
        SectionCase{"CentreLineFullRight", RotationAxis::CentreLine, CurveInside::Right, WideningLaw::Linear, 1100,
                    {0.0925, -0.1985, 0.3475, 4.85, 4.25}},
        SectionCase{"CentreLineFullLeft", RotationAxis::CentreLine, CurveInside::Left, WideningLaw::Linear, 1100,
                    {0.0925, -0.1985, 0.3475, 4.85, 4.25}},
        SectionCase{"OuterEdgeFullRight", RotationAxis::OuterEdge, CurveInside::Right, WideningLaw::Linear, 1100,
                    {-0.1875, -0.4785, 0.0675, 4.85, 4.25}},
        SectionCase{"OuterEdgeFullLeft", RotationAxis::OuterEdge, CurveInside::Left, WideningLaw::Linear, 1100,
                    {-0.1875, -0.4785, 0.0675, 4.85, 4.25}},
        SectionCase{"InnerEdgeQuarterIn", RotationAxis::InnerEdge, CurveInside::Right, WideningLaw::Linear, 1017.5,
                    {0.0925, -0.003, 0.135, 4.40, 4.25}},
        SectionCase{"InnerEdgeThreeQuartersInLeft", RotationAxis::InnerEdge, CurveInside::Left, WideningLaw::Linear,
                    1052.5, {0.18, -0.0315, 0.37125, 4.70, 4.25}},
        SectionCase{"CentreLineQuarterIn", RotationAxis::CentreLine, CurveInside::Right, WideningLaw::Linear, 1017.5,
                    {0.0925, -0.003, 0.0925, 4.40, 4.25}},
        SectionCase{"CentreLineThreeQuartersIn", RotationAxis::CentreLine, CurveInside::Left, WideningLaw::Linear,
                    1052.5, {0.0925, -0.0955, 0.2625, 4.70, 4.25}},
        SectionCase{"OuterEdgeThreeQuartersIn", RotationAxis::OuterEdge, CurveInside::Right, WideningLaw::Linear,
                    1052.5, {-0.135, -0.3465, 0.05625, 4.70, 4.25}},
        SectionCase{"InnerEdgeOnTheExit", RotationAxis::InnerEdge, CurveInside::Right, WideningLaw::Linear, 1252.5,
                    {0.0925, -0.003, 0.135, 4.40, 4.25}},
        SectionCase{"ParabolicWideningHalfway", RotationAxis::InnerEdge, CurveInside::Right, WideningLaw::Parabolic,
                    1035, {0.1275, -0.005625, 0.255, 4.4375, 4.25}},
        SectionCase{"NormalBefore", RotationAxis::InnerEdge, CurveInside::Right, WideningLaw::Linear, 990,
                    {0.0925, 0.0, 0.0, 4.25, 4.25}},
        SectionCase{"NormalAfter", RotationAxis::OuterEdge, CurveInside::Left, WideningLaw::Linear, 1280,
                    {0.0925, 0.0, 0.0, 4.25, 4.25}}),
    [](const ::testing::TestParamInfo<SectionCase>& param) { return std::string(param.param.name); });

// The outer carriageway edge rises against the axis at one rate through
// both phases: its rise over the entry is a straight line in the station,
// for each axis (about the outer edge: against the inner carriageway edge).
TEST(Superelevation, TheOuterEdgeRisesAtOneRateThroughBothPhases)
{
    struct Axis {
        RotationAxis axis;
        double fullRise;  // as derived above
    };
    for (const Axis& a : {Axis{RotationAxis::InnerEdge, 0.42}, Axis{RotationAxis::CentreLine, 0.28},
                          Axis{RotationAxis::OuterEdge, 0.42}}) {
        CurveSuperelevation curve = workedCurve(CurveInside::Right, a.axis);
        curve.widening = 0;
        const CrossSection section = workedSection(curve);
        const auto riseAt = [&](double station) {
            const double outerEdge = *heightAcross(section, station, kDesign, -3.5);
            const double against = a.axis == RotationAxis::CentreLine ? *heightAcross(section, station, kDesign, 0)
                                                                      : *heightAcross(section, station, kDesign, 3.5);
            const double normal = a.axis == RotationAxis::CentreLine ? -0.07 : 0.0;
            return outerEdge - against - normal;
        };
        for (double station = 1000; station <= 1070; station += 3.5) {
            SCOPED_TRACE(station);
            EXPECT_NEAR(riseAt(station), a.fullRise * (station - 1000) / 70, 1e-9);
        }
    }
}

// Placed on a curve, a design without lengths takes each spiral's: the
// entry transition covers ZH–HY, the exit YH–HZ, even with unequal spirals;
// a length given is laid back from HY and on from YH.
TEST(Superelevation, PlacedOnTheCurveTheTransitionsDefaultToTheSpirals)
{
    JdCurve jd;
    jd.turn = -1;
    jd.ls1 = 70;
    jd.ls2 = 50;
    jd.KZH = 930;
    jd.KHY = 1000;
    jd.KYH = 1150;
    jd.KHZ = 1200;
    CurveSuperelevationDesign design;
    design.superelevation = 0.06;
    design.widening = 0.6;
    const CurveSuperelevation byDefault = placeOnCurve(design, jd);
    EXPECT_EQ(byDefault.inside, CurveInside::Left);
    EXPECT_DOUBLE_EQ(byDefault.entryStart, 930);
    EXPECT_DOUBLE_EQ(byDefault.entryEnd, 1000);
    EXPECT_DOUBLE_EQ(byDefault.exitStart, 1150);
    EXPECT_DOUBLE_EQ(byDefault.exitEnd, 1200);
    EXPECT_DOUBLE_EQ(byDefault.wideningEntryStart, 930);
    EXPECT_DOUBLE_EQ(byDefault.wideningExitEnd, 1200);

    design.transition = 40;
    design.wideningTransition = 30;
    const CurveSuperelevation given = placeOnCurve(design, jd);
    EXPECT_DOUBLE_EQ(given.entryStart, 960);
    EXPECT_DOUBLE_EQ(given.exitEnd, 1190);
    EXPECT_DOUBLE_EQ(given.wideningEntryStart, 970);
    EXPECT_DOUBLE_EQ(given.wideningExitEnd, 1180);
    EXPECT_DOUBLE_EQ(wideningAt(given, 985), 0.3);  // halfway up the 30 m, linear
}

// A 路基设计表's rows by chainage on the worked section: normal crown at
// 1000, the left side level and the right widened 0.30 at 1040, full 6 %
// (−6 left, +6 right) with 0.60 at 1080 held to 1200, normal at 1240.
std::vector<SlopeWidthStation> designTableRows()
{
    return {{1000, 0.02, 0.02, 0, 0},
            {1040, 0, 0.02, 0, 0.30},
            {1080, -0.06, 0.06, 0, 0.60},
            {1200, -0.06, 0.06, 0, 0.60},
            {1240, 0.02, 0.02, 0, 0}};
}

struct ByChainageCase {
    const char* name;
    double station;
    SideSection left, right;  // as sectionAt gives them
};

class SectionByChainage : public ::testing::TestWithParam<ByChainageCase> {};

// Linear between rows, each row's own at its station, the shoulders as on
// a curve (a side flatter than its crown takes its slope, a steeper one
// drags the shoulder with it), nothing changed outside the rows.
TEST_P(SectionByChainage, IsInterpolatedExactlyBetweenItsRows)
{
    const ByChainageCase& c = GetParam();
    CrossSection section = workedSection(workedCurve(CurveInside::Right, RotationAxis::InnerEdge));
    section.curves.clear();
    section.stations = designTableRows();
    const SectionAtStation here = sectionAt(section, c.station);
    for (const auto& [got, want, side] : {std::tuple{here.left, c.left, "left"}, std::tuple{here.right, c.right, "right"}}) {
        SCOPED_TRACE(side);
        EXPECT_DOUBLE_EQ(got.crownSlope, want.crownSlope);
        EXPECT_DOUBLE_EQ(got.shoulderSlope, want.shoulderSlope);
        EXPECT_DOUBLE_EQ(got.carriageway, want.carriageway);
        EXPECT_DOUBLE_EQ(got.shoulder, want.shoulder);
    }
    EXPECT_EQ(here.centreRise, 0.0);  // no curve's axis here: the centre keeps its height
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SectionByChainage,
    ::testing::Values(
        ByChainageCase{"AtTheFirstRowTheNormalSection", 1000, {0, 3.5, 0.02, 0.75, 0.03}, {0, 3.5, 0.02, 0.75, 0.03}},
        // Halfway to 1040: left 1 %, its shoulder with it; right 2 %, 0.15 widened.
        ByChainageCase{"HalfwayUpTheFirstStretch", 1020, {0, 3.5, 0.01, 0.75, 0.01}, {0, 3.65, 0.02, 0.75, 0.03}},
        // A quarter of 1040–1080: left 0 − 6 × 0.25 = −1.5 %, right
        // 2 + 4 × 0.25 = 3 %, widened 0.30 + 0.30 × 0.25 = 0.375.
        ByChainageCase{"AQuarterOfTheSecondStretch", 1050, {0, 3.5, -0.015, 0.75, -0.015},
                       {0, 3.875, 0.03, 0.75, 0.03}},
        ByChainageCase{"AtARowItsOwnFigures", 1080, {0, 3.5, -0.06, 0.75, -0.06}, {0, 4.1, 0.06, 0.75, 0.06}},
        ByChainageCase{"BeforeTheFirstRowNothingChanges", 999, {0, 3.5, 0.02, 0.75, 0.03}, {0, 3.5, 0.02, 0.75, 0.03}},
        ByChainageCase{"BeyondTheLastRowNothingChanges", 1241, {0, 3.5, 0.02, 0.75, 0.03},
                       {0, 3.5, 0.02, 0.75, 0.03}}),
    [](const ::testing::TestParamInfo<ByChainageCase>& param) { return std::string(param.param.name); });

// The same full superelevation given by chainage over a curve turning
// right about its inner edge gives the worked design's heights: the
// curve's axis keeps its height, the rows decide the slopes, over the
// curve's own transition (which at 1040 would be partway).
TEST(SectionByChainageOnACurve, GivesTheWorkedDesignAndWinsOverTheCurvesOwnForm)
{
    CurveSuperelevation curve = workedCurve(CurveInside::Right, RotationAxis::InnerEdge);
    curve.superelevation = 0.04;  // the rows say 6 %: theirs is taken
    CrossSection section = workedSection(curve);
    section.stations = designTableRows();
    const Heights full = heightsAt(section, CurveInside::Right, 1100);
    EXPECT_NEAR(full.outer, 0.4875, 1e-9);
    EXPECT_NEAR(full.centre, 0.2325, 1e-9);
    EXPECT_NEAR(full.inner, -0.0585, 1e-9);
    EXPECT_NEAR(full.innerOffset, 4.85, 1e-12);
    // At 1040 the left (outer) side is level: the inner edge keeps its
    // normal +0.0225, the centre 3.5 × 0.02 above it, the outer edge level
    // with the centre and its shoulder level too.
    const Heights level = heightsAt(section, CurveInside::Right, 1040);
    EXPECT_NEAR(level.centre, 0.0925, 1e-12);
    EXPECT_NEAR(level.outer, 0.0925, 1e-12);
    EXPECT_NEAR(level.innerOffset, 4.55, 1e-12);
}

}  // namespace
}  // namespace tav::route
