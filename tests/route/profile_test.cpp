// The road's profile: a published worked example worked by hand below; the
// heights of a profile with every kind of vertical curve across a 长链 and
// a 短链 against a computation written another way (profile_heights.py
// beside this file); the high and low points; no height outside the
// profile; and each problem on its row and column.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "profile.h"
#include "profile_rows.h"
#include "route_problem.h"
#include "stationing.h"

namespace tav::route {
namespace {

// A profile's height agrees with a figure printed to the millimetre within
// half of it; with the independent computation within a micrometre, far
// inside the millimetre the design needs.
constexpr double kPrinted = 0.0005 + 1e-9;
// The expected heights are listed with up to twelve decimals, so their rounding is far below this
// bound and a failure points to the computation itself.
constexpr double kIndependent = 1e-6;

using ::tav::route::testing::pvi;

// The row comes in by value and the changed copy is returned, so a call can wrap pvi(...) inside a
// row list. Only the radius is set. The radius column keeps its default, which is why the case
// that needs the 凸 column sets it itself.
ProfileRow withRadius(ProfileRow row, double radius)
{
    row.radius = radius;
    return row;
}

// A straight road from continuous station `start` over `length`, with its
// equations.
StationMap straightRoad(double start, double length, std::vector<StationEquation> equations = {})
{
    // One straight element is enough, because the profile tests need the road only for its
    // stations. The plan position of the line is left at its defaults.
    Alignment alignment;
    Element line;
    line.kind = ElementKind::Line;
    // Start and length are continuous metres along the road, not chainages: straightRoad(4800,
    // 600) runs from 4800 to 5400, and the equations alone make the displayed chainage differ from
    // that.
    line.startStation = start;
    line.length = length;
    alignment.elements.push_back(line);
    // The equations were taken by value, so they can be moved out here. They must be in the
    // alignment before stationMap reads it on the next line.
    alignment.equations = std::move(equations);
    return stationMap(alignment);
}

// ---------------------------------------------------------------------------
// The worked example: a 二级公路 crest curve, PVI K5+030 at 427.68 m, grades
// +5 % then −4 %, R = 2000 m.
//
//   ω = i2 − i1 = −0.04 − 0.05 = −0.09 (negative: 凸, a crest)
//   L = R·|ω| = 2000 × 0.09 = 180 m,  T = L/2 = 90 m,  E = T²/2R = 8100/4000 = 2.025 m
//   start K5+030 − 90 = K4+940 at 427.68 − 0.05 × 90 = 423.18 m
//   end   K5+030 + 90 = K5+120 at 427.68 − 0.04 × 90 = 424.08 m
//
//   K5+000: nearer the start, x = 60:  tangent 423.18 + 0.05 × 60 = 426.18,
//           y = 60²/4000 = 0.900,  H = 426.18 − 0.900 = 425.280
//   K5+010: x = 70:  tangent 423.18 + 0.05 × 70 = 426.68,
//           y = 70²/4000 = 1.225,  H = 426.68 − 1.225 = 425.455
//   K5+080: nearer the end, x = 120 − 80 = 40:  tangent 427.68 − 0.04 × 50 = 425.68,
//           y = 40²/4000 = 0.400,  H = 425.68 − 0.400 = 425.280
//   K5+100: x = 20:  tangent 427.68 − 0.04 × 70 = 424.88,
//           y = 20²/4000 = 0.100,  H = 424.88 − 0.100 = 424.780
//   The highest point, where the grade i1 + ω·x/L is level: x = 0.05 × 180 / 0.09 = 100 m from the
//   start, K5+040, at 423.18 + 0.05 × 100 − 100²/4000 = 428.18 − 2.5 = 425.680.
//
// The first and last rows only carry the grades: K4+900 at 427.68 − 0.05 × 130 = 421.18 and
// K5+300 at 427.68 − 0.04 × 270 = 416.88.

ProfileTable workedExample()
{
    // The first and last rows carry no curve. They fix the two grades, and SJD1 between them has
    // the radius as the one measure of its curve, so a test can replace it with a tangent or a
    // length.
    ProfileTable table;
    table.rows = {pvi("BPD", 4900, 421.18), withRadius(pvi("SJD1", 5030, 427.68), 2000), pvi("EPD", 5300, 416.88)};
    // Rows are numbered as if a head stood on row 1, so BPD is row 2, SJD1 row 3 and EPD row 4. A
    // test that replaces a whole row has to set its number again.
    for (int i = 0; i < 3; ++i) table.rows[static_cast<std::size_t>(i)].sourceRow = i + 2;
    return table;
}

// Checks the heights worked out above on both halves of the curve, then the curve's own elements,
// then the grade lines beyond it. The four printed stakes use kPrinted; the other values follow
// exactly from the inputs and are held to 1e-9 or closer.
TEST(WorkedExample, CrestCurveHeightsComeOutToTheMillimetre)
{
    // With no equations on this road chainage and continuous station are the same number, so the
    // stakes below can go straight into profileHeight, which takes a continuous station.
    const StationMap road = straightRoad(4800, 600);
    const ProfileComputation computed = computeProfile(workedExample(), road);
    // No warning is accepted either, not just no error. The streamed message is evaluated only
    // when the assertion fails, so front() is reached only when there is a problem to show.
    ASSERT_TRUE(computed.problems.empty()) << problemText(computed.problems.front());
    const struct {
        double chainage, height;
    } printed[] = {{5000, 425.280}, {5010, 425.455}, {5080, 425.280}, {5100, 424.780}};
    for (const auto& stake : printed) {
        SCOPED_TRACE(stake.chainage);
        const auto height = profileHeight(computed.profile, stake.chainage);
        // The height is optional and has to be asserted before it is dereferenced. The trace above
        // puts the stake's chainage into the failure message.
        ASSERT_TRUE(height);
        EXPECT_NEAR(*height, stake.height, kPrinted);
    }
    // The computed PVIs stand in the order of the table's rows, so index 1 is SJD1.
    const VerticalCurve& curve = computed.profile.pvis[1].curve;
    EXPECT_EQ(curve.convexity, Convexity::Crest);
    EXPECT_NEAR(curve.T1, 90.0, 1e-9);
    EXPECT_NEAR(curve.T2, 90.0, 1e-9);
    EXPECT_NEAR(curve.E, 2.025, 1e-9);
    EXPECT_NEAR(curve.startStation, 4940.0, 1e-9);
    EXPECT_NEAR(curve.endStation, 5120.0, 1e-9);
    // The extreme point is optional, so it is asserted first. This curve has one because its grade
    // changes sign, from +5 % to −4 %.
    ASSERT_TRUE(curve.extremeStation);
    EXPECT_NEAR(*curve.extremeStation, 5040.0, 1e-9);
    EXPECT_NEAR(curve.extremeHeight, 425.680, 1e-9);
    // On the grade lines outside the curve, and level at the top.
    EXPECT_NEAR(*profileHeight(computed.profile, 4920), 422.18, 1e-9);
    // K5+200 is 170 m past the PVI on the −4 % grade: 427.68 − 0.04 × 170 = 420.88. K4+920 above
    // is 110 m before it at +5 %: 427.68 − 5.5 = 422.18.
    EXPECT_NEAR(*profileHeight(computed.profile, 5200), 420.88, 1e-9);
    // The grade runs linearly along the parabola: 100 m from the start it is 0.05 − 0.09 × 100/180
    // = 0. At the two ends checked next it equals the grade of the adjoining line, so the curve
    // joins without a break.
    EXPECT_NEAR(*profileGrade(computed.profile, 5040), 0.0, 1e-12);
    EXPECT_NEAR(*profileGrade(computed.profile, 4940), 0.05, 1e-12);
    EXPECT_NEAR(*profileGrade(computed.profile, 5120), -0.04, 1e-12);
}

// Tangent and length each determine the radius through the grade change: R = 2T/|ω| = 180/0.09 =
// 2000 and R = L/|ω| = 180/0.09 = 2000. Both tables must therefore give the radius and the K5+010
// height of the first test.
TEST(WorkedExample, TheCurveGivenByItsTangentOrLengthIsTheSameCurve)
{
    const StationMap road = straightRoad(4800, 600);
    ProfileTable byTangent = workedExample();
    // The radius has to go first. If it stayed, the curve would follow from it and the tangent
    // would be no more than a figure compared with the result, as in the case
    // TangentDiffersFromTheRadius.
    byTangent.rows[1].radius.reset();
    byTangent.rows[1].tangent = 90;
    ProfileTable byLength = workedExample();
    // As with the tangent, the length defines the curve only once the radius is gone.
    byLength.rows[1].radius.reset();
    byLength.rows[1].length = 180;
    for (const ProfileTable& table : {byTangent, byLength}) {
        const ProfileComputation computed = computeProfile(table, road);
        ASSERT_TRUE(computed.problems.empty());
        EXPECT_NEAR(computed.profile.pvis[1].curve.radius, 2000.0, 1e-9);
        EXPECT_NEAR(*profileHeight(computed.profile, 5010), 425.455, kPrinted);
    }
}

// ---------------------------------------------------------------------------
// Heights across 断链, by every kind of curve, against profile_heights.py.
// The road: continuous 0 to 4000 from K0+000; a 长链 K1+500 = K1+498.400
// and a 短链 K2+800 = K2+850. The PVIs by their displayed chainages:
//   K0+100 100.000; K0+600 112.500 R 8000; K1+300 105.000 R 3000;
//   K1+700 110.200 T1 60 T2 100 (unequal); K2+300 104.000 a circle R 5000;
//   K3+200 118.000 T 80; K3+900 112.000.
// Between K1+300 and K1+700 the road is 401.6 m long, not 400: a grade
// taken from the chainages would put K1+700's curve 9 mm off.

StationMap chainedRoad()
{
    // The 长链 repeats 1.6 m and the 短链 skips 50 m. Continuous station equals chainage up to the
    // first K1+500, is chainage + 1.6 from there to K2+800, and chainage − 48.4 after it. So
    // K1+700 lies at 1701.6, K3+900 at 3851.6, and the road's end, 4000, reads K4+048.400.
    return straightRoad(0, 4000, {{1500, 1498.4, "长链", 0}, {2800, 2850, "短链", 0}});
}

// Each inner PVI gives its curve in another way, so one table covers radius, unequal tangents,
// circle and single tangent. The problem cases below start from this table and rely on its row
// order and values.
ProfileTable chainedProfile()
{
    ProfileTable table;
    table.rows = {pvi("BPD", 100, 100.0),   withRadius(pvi("SJD1", 600, 112.5), 8000),
                  withRadius(pvi("SJD2", 1300, 105.0), 3000), pvi("SJD3", 1700, 110.2),
                  withRadius(pvi("SJD4", 2300, 104.0), 5000), pvi("SJD5", 3200, 118.0),
                  pvi("EPD", 3900, 112.0)};
    // SJD3 has no radius: the two tangents alone fix its curve, which is made of two parabolas
    // that meet under the PVI.
    table.rows[3].tangent1 = 60;
    table.rows[3].tangent2 = 100;
    // The radius of 5000 stays but now describes an arc. Its tangents are equal along the slopes,
    // not on the level, so the expected table has the curve start 66.506 m before K2+300 and end
    // 66.500 m after it.
    table.rows[4].circular = true;
    // A single tangent stands for both sides. Here ω = −6/700 − 14/850 = −0.02504, so E = 80 ×
    // 0.02504/4 = 0.501 m, and the table lists 118 − 0.501 = 117.499 at K3+200.
    table.rows[5].tangent = 80;
    // Numbered as if below a head on row 1: rows[5], SJD5, is source row 7. The problem cases
    // expect these numbers in their messages.
    for (std::size_t i = 0; i < table.rows.size(); ++i) table.rows[i].sourceRow = static_cast<int>(i) + 2;
    return table;
}

// The occurrence is part of the key: K1+499.200 is listed twice with two heights, and the chainage
// alone could not tell which is meant.
struct ExpectedHeight {
    double chainage;
    int occurrence;
    double height;
};

// Printed by profile_heights.py.
const ExpectedHeight kChainedHeights[] = {
    {100.0, 1, 100.0},
    {120.0, 1, 100.5},
    {140.0, 1, 101.0},
    {160.0, 1, 101.5},
    {180.0, 1, 102.0},
    {200.0, 1, 102.5},
    {220.0, 1, 103.0},
    {240.0, 1, 103.5},
    {260.0, 1, 104.0},
    {280.0, 1, 104.5},
    {300.0, 1, 105.0},
    {320.0, 1, 105.5},
    {340.0, 1, 106.0},
    {360.0, 1, 106.5},
    {380.0, 1, 107.0},
    {400.0, 1, 107.5},
    {420.0, 1, 108.0},
    {440.0, 1, 108.5},
    {457.642857142857, 1, 108.941055803571},
    {460.0, 1, 108.999489795918},
    {480.0, 1, 109.467346938776},
    {500.0, 1, 109.885204081633},
    {520.0, 1, 110.25306122449},
    {540.0, 1, 110.570918367347},
    {560.0, 1, 110.838775510204},
    {580.0, 1, 111.056632653061},
    {600.0, 1, 111.224489795918},
    {620.0, 1, 111.342346938776},
    {640.0, 1, 111.410204081633},
    {660.0, 1, 111.42806122449},
    {680.0, 1, 111.395918367347},
    {700.0, 1, 111.313775510204},
    {720.0, 1, 111.181632653061},
    {740.0, 1, 110.999489795918},
    {742.357142857143, 1, 110.974729272959},
    {760.0, 1, 110.785714285714},
    {780.0, 1, 110.571428571429},
    {800.0, 1, 110.357142857143},
    {820.0, 1, 110.142857142857},
    {840.0, 1, 109.928571428571},
    {860.0, 1, 109.714285714286},
    {880.0, 1, 109.5},
    {900.0, 1, 109.285714285714},
    {920.0, 1, 109.071428571429},
    {940.0, 1, 108.857142857143},
    {960.0, 1, 108.642857142857},
    {980.0, 1, 108.428571428571},
    {1000.0, 1, 108.214285714286},
    {1020.0, 1, 108.0},
    {1040.0, 1, 107.785714285714},
    {1060.0, 1, 107.571428571429},
    {1080.0, 1, 107.357142857143},
    {1100.0, 1, 107.142857142857},
    {1120.0, 1, 106.928571428571},
    {1140.0, 1, 106.714285714286},
    {1160.0, 1, 106.5},
    {1180.0, 1, 106.285714285714},
    {1200.0, 1, 106.071428571429},
    {1220.0, 1, 105.857142857143},
    {1240.0, 1, 105.642857142857},
    {1260.0, 1, 105.428571428571},
    {1265.0062606716, 1, 105.374974588042},
    {1280.0, 1, 105.254295040682},
    {1300.0, 1, 105.209967588585},
    {1320.0, 1, 105.298973469822},
    {1334.9937393284, 1, 105.45314785319},
    {1340.0, 1, 105.517928286853},
    {1360.0, 1, 105.776892430279},
    {1380.0, 1, 106.035856573705},
    {1400.0, 1, 106.294820717131},
    {1420.0, 1, 106.553784860558},
    {1440.0, 1, 106.812749003984},
    {1460.0, 1, 107.07171314741},
    {1480.0, 1, 107.330677290837},
    {1499.2, 1, 107.579282868526},
    {1498.4, 2, 107.589641434263},
    {1499.2, 2, 107.6},
    {1518.4, 1, 107.848605577689},
    {1538.4, 1, 108.107569721116},
    {1558.4, 1, 108.366533864542},
    {1578.4, 1, 108.625498007968},
    {1598.4, 1, 108.884462151394},
    {1618.4, 1, 109.143426294821},
    {1638.4, 1, 109.402390438247},
    {1640.5, 1, 109.429551358801},
    {1658.4, 1, 109.62030146525},
    {1678.4, 1, 109.741516494024},
    {1698.4, 1, 109.765725104028},
    {1700.0, 1, 109.763471115538},
    {1718.4, 1, 109.719201289774},
    {1720.0, 1, 109.713954847278},
    {1738.4, 1, 109.637556495618},
    {1758.4, 1, 109.520989390704},
    {1778.4, 1, 109.369499975033},
    {1798.4, 1, 109.183088248606},
    {1799.5, 1, 109.171822420111},
    {1818.4, 1, 108.976533333333},
    {1838.4, 1, 108.769866666667},
    {1858.4, 1, 108.5632},
    {1878.4, 1, 108.356533333333},
    {1898.4, 1, 108.149866666667},
    {1918.4, 1, 107.9432},
    {1938.4, 1, 107.736533333333},
    {1958.4, 1, 107.529866666667},
    {1978.4, 1, 107.3232},
    {1998.4, 1, 107.116533333333},
    {2018.4, 1, 106.909866666667},
    {2038.4, 1, 106.7032},
    {2058.4, 1, 106.496533333333},
    {2078.4, 1, 106.289866666667},
    {2098.4, 1, 106.0832},
    {2118.4, 1, 105.876533333333},
    {2138.4, 1, 105.669866666667},
    {2158.4, 1, 105.4632},
    {2178.4, 1, 105.256533333333},
    {2198.4, 1, 105.049866666667},
    {2218.4, 1, 104.8432},
    {2233.4944042141, 1, 104.687249493766},
    {2238.4, 1, 104.639455816144},
    {2258.4, 1, 104.494418461782},
    {2278.4, 1, 104.429384737197},
    {2298.4, 1, 104.444351520619},
    {2299.99724498708, 1, 104.448996427712},
    {2300.0, 1, 104.449004880302},
    {2318.4, 1, 104.539319530473},
    {2338.4, 1, 104.714293325556},
    {2358.4, 1, 104.969281306133},
    {2366.50008576007, 1, 105.095320540298},
    {2378.4, 1, 105.291294117647},
    {2398.4, 1, 105.620705882353},
    {2418.4, 1, 105.950117647059},
    {2438.4, 1, 106.279529411765},
    {2458.4, 1, 106.608941176471},
    {2478.4, 1, 106.938352941176},
    {2498.4, 1, 107.267764705882},
    {2518.4, 1, 107.597176470588},
    {2538.4, 1, 107.926588235294},
    {2558.4, 1, 108.256},
    {2578.4, 1, 108.585411764706},
    {2598.4, 1, 108.914823529412},
    {2618.4, 1, 109.244235294118},
    {2638.4, 1, 109.573647058824},
    {2658.4, 1, 109.903058823529},
    {2678.4, 1, 110.232470588235},
    {2698.4, 1, 110.561882352941},
    {2718.4, 1, 110.891294117647},
    {2738.4, 1, 111.220705882353},
    {2758.4, 1, 111.550117647059},
    {2778.4, 1, 111.879529411765},
    {2798.4, 1, 112.208941176471},
    {2799.9, 1, 112.233647058824},
    {2850.1, 1, 112.236941176471},
    {2868.4, 1, 112.538352941176},
    {2888.4, 1, 112.867764705882},
    {2908.4, 1, 113.197176470588},
    {2928.4, 1, 113.526588235294},
    {2948.4, 1, 113.856},
    {2968.4, 1, 114.185411764706},
    {2988.4, 1, 114.514823529412},
    {3008.4, 1, 114.844235294118},
    {3028.4, 1, 115.173647058824},
    {3048.4, 1, 115.503058823529},
    {3068.4, 1, 115.832470588235},
    {3088.4, 1, 116.161882352941},
    {3108.4, 1, 116.491294117647},
    {3120.5, 1, 116.690568671218},
    {3128.4, 1, 116.815184117647},
    {3148.4, 1, 117.086999243697},
    {3168.4, 1, 117.296209327731},
    {3188.4, 1, 117.442814369748},
    {3200.0, 1, 117.499159663866},
    {3208.4, 1, 117.526814369748},
    {3228.4, 1, 117.548209327731},
    {3248.4, 1, 117.506999243697},
    {3268.4, 1, 117.403184117647},
    {3279.5, 1, 117.318551864496},
    {3288.4, 1, 117.242285714286},
    {3308.4, 1, 117.070857142857},
    {3328.4, 1, 116.899428571429},
    {3348.4, 1, 116.728},
    {3368.4, 1, 116.556571428571},
    {3388.4, 1, 116.385142857143},
    {3408.4, 1, 116.213714285714},
    {3428.4, 1, 116.042285714286},
    {3448.4, 1, 115.870857142857},
    {3468.4, 1, 115.699428571429},
    {3488.4, 1, 115.528},
    {3508.4, 1, 115.356571428571},
    {3528.4, 1, 115.185142857143},
    {3548.4, 1, 115.013714285714},
    {3568.4, 1, 114.842285714286},
    {3588.4, 1, 114.670857142857},
    {3608.4, 1, 114.499428571429},
    {3628.4, 1, 114.328},
    {3648.4, 1, 114.156571428571},
    {3668.4, 1, 113.985142857143},
    {3688.4, 1, 113.813714285714},
    {3708.4, 1, 113.642285714286},
    {3728.4, 1, 113.470857142857},
    {3748.4, 1, 113.299428571429},
    {3768.4, 1, 113.128},
    {3788.4, 1, 112.956571428571},
    {3808.4, 1, 112.785142857143},
    {3828.4, 1, 112.613714285714},
    {3848.4, 1, 112.442285714286},
    {3868.4, 1, 112.270857142857},
    {3888.4, 1, 112.099428571429},
    {3900.0, 1, 112.0},
};

// Each listed chainage is first turned into its place along the road, and the height is then asked
// for at that place. A mistake in either step shows up, above all past the two 断链, where chainage
// and distance part.
TEST(ChainedProfile, HeightsAtEveryStakeAgreeWithTheIndependentComputation)
{
    const StationMap road = chainedRoad();
    const ProfileComputation computed = computeProfile(chainedProfile(), road);
    // Only errors stop the test here; a warning would leave the profile computed and the heights
    // still worth comparing.
    ASSERT_FALSE(hasErrors(computed.problems)) << problemText(computed.problems.front());
    for (const ExpectedHeight& expected : kChainedHeights) {
        SCOPED_TRACE(::testing::Message() << expected.chainage << "(" << expected.occurrence << ")");
        // The lookup is needed because profileHeight knows nothing of chainages: for K1+700 it has
        // to be given 1701.6. The result is optional, since a chainage may lie off the route.
        const StationLookup place = continuousStation(road, Chainage{expected.chainage, expected.occurrence}, true);
        ASSERT_TRUE(place.station);
        const auto height = profileHeight(computed.profile, *place.station);
        ASSERT_TRUE(height);
        EXPECT_NEAR(*height, expected.height, kIndependent);
    }
}

TEST(ChainedProfile, TheChainageALongChainRepeatsHasTwoHeights)
{
    const StationMap road = chainedRoad();
    const ProfileComputation computed = computeProfile(chainedProfile(), road);
    const auto first = continuousStation(road, Chainage{1499.2, 1}, true);
    const auto second = continuousStation(road, Chainage{1499.2, 2}, true);
    const double h1 = *profileHeight(computed.profile, *first.station);
    const double h2 = *profileHeight(computed.profile, *second.station);
    // 1.6 m apart along a grade of 5.2 / 401.6.
    EXPECT_NEAR(h2 - h1, 1.6 * 5.2 / 401.6, 1e-9);
}

// The grade into SJD3 is 5.2/401.6 and the one out −6.2/600, so the curve is a crest with ω =
// −0.02328. The test checks that its two parabolas join with no step in height or grade at the
// PVI.
TEST(ChainedProfile, UnequalTangentsMeetUnderThePviWithOneGradeAndTheirOffset)
{
    const ProfileComputation computed = computeProfile(chainedProfile(), chainedRoad());
    const ProfilePvi& sjd3 = computed.profile.pvis[3];
    const VerticalCurve& curve = sjd3.curve;
    ASSERT_EQ(curve.kind, VerticalCurveKind::Parabola);
    // The tangents were given, not derived, so they must come through unchanged and in their
    // order, the one before the PVI first.
    EXPECT_DOUBLE_EQ(curve.T1, 60.0);
    EXPECT_DOUBLE_EQ(curve.T2, 100.0);
    const double omega = sjd3.gradeOut - sjd3.gradeIn;
    // E = |ω|·T1·T2 / (2(T1 + T2)) = 0.02328 × 6000/320 = 0.437 m. With T1 = T2 this becomes
    // |ω|·T/4, the same as T²/2R for an equal-tangent curve.
    EXPECT_NEAR(curve.E, std::abs(omega) * 60 * 100 / (2 * 160), 1e-12);
    // A crest passes below its PVI, so E is subtracted: 110.2 − 0.437 = 109.763, the height listed
    // for K1+700.
    EXPECT_NEAR(*profileHeight(computed.profile, sjd3.station), sjd3.height - curve.E, 1e-9);
    // The grades are taken a micrometre either side of the joint. The curvature changes the grade
    // by about 3e-10 over that distance, inside the 1e-9 allowed below, while a kink between the
    // two halves would be far larger.
    const double before = *profileGrade(computed.profile, sjd3.station - 1e-6);
    const double after = *profileGrade(computed.profile, sjd3.station + 1e-6);
    EXPECT_NEAR(before, after, 1e-9);
    // The crest's highest point lies inside it, where the grade is level.
    ASSERT_TRUE(curve.extremeStation);
    // Bounded at 1e-12, which holds only if the extreme point is solved for and not picked from
    // sampled heights.
    EXPECT_NEAR(*profileGrade(computed.profile, *curve.extremeStation), 0.0, 1e-12);
    // One metre back the crest is only about 0.12 mm lower, so this is a strict comparison and not
    // one with a tolerance.
    EXPECT_GT(curve.extremeHeight, *profileHeight(computed.profile, *curve.extremeStation - 1));
}

// SJD4 falls at −6.2/600 and then climbs at 14/850, so its curve is a sag with a low point inside.
// The formulas of the arc are checked by what must hold for any curve laid between two grades: it
// leaves and meets them without a kink.
TEST(ChainedProfile, TheCircleTouchesBothGradesAndItsLowPointIsItsBottom)
{
    const ProfileComputation computed = computeProfile(chainedProfile(), chainedRoad());
    const ProfilePvi& sjd4 = computed.profile.pvis[4];
    const VerticalCurve& curve = sjd4.curve;
    ASSERT_EQ(curve.kind, VerticalCurveKind::Circle);
    EXPECT_EQ(curve.convexity, Convexity::Sag);
    // The curve's ends are continuous stations and go into profileGrade as they are. A parabola's
    // tangent lengths used for the arc would miss these grades.
    EXPECT_NEAR(*profileGrade(computed.profile, curve.startStation), sjd4.gradeIn, 1e-12);
    EXPECT_NEAR(*profileGrade(computed.profile, curve.endStation), sjd4.gradeOut, 1e-12);
    ASSERT_TRUE(curve.extremeStation);
    // The stored low-point height and the height found by the general lookup come by two routes
    // and have to agree.
    EXPECT_NEAR(curve.extremeHeight, *profileHeight(computed.profile, *curve.extremeStation), 1e-9);
}

// Both end PVIs belong to the profile: 100.0 has a height and 99.0 has none. At the far end K3+900
// has one, and a centimetre beyond it there is none.
TEST(ProfileEnds, NoHeightBeforeTheFirstOrBeyondTheLastPviAndOneWarningAStretch)
{
    const StationMap road = chainedRoad();
    const ProfileComputation computed = computeProfile(chainedProfile(), road);
    EXPECT_FALSE(profileHeight(computed.profile, 99.0));
    EXPECT_TRUE(profileHeight(computed.profile, 100.0));
    // This is the continuous station 3851.6, not the chainage 3900. It is read from the result so
    // that the next two checks fall exactly on the end and just past it.
    const double last = computed.profile.pvis.back().station;
    EXPECT_TRUE(profileHeight(computed.profile, last));
    EXPECT_FALSE(profileHeight(computed.profile, last + 0.01));
    // The stretch is given in continuous stations while the messages speak in chainages: the end
    // 4000 is printed as K4+048.400. One warning covers each uncovered stretch, not one for each
    // stake.
    const std::vector<RouteProblem> warnings = noHeightWarnings(computed.profile, road, 0, 4000);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(problemText(warnings[0]), "K0+000.000 至 K0+100.000 在纵断面之外，没有设计高程");
    EXPECT_EQ(problemText(warnings[1]), "K3+900.000 至 K4+048.400 在纵断面之外，没有设计高程");
    // 200 to 3000 lies wholly inside the profile, which runs from 100 to 3851.6, so nothing is
    // reported.
    EXPECT_TRUE(noHeightWarnings(computed.profile, road, 200, 3000).empty());
}

// A profile that starts and ends inside the stretch a 长链 repeats
// (K1+498.400 to K1+500.000 occurs twice): the warnings name those
// chainages with the occurrence, as the stake table does.
TEST(ProfileEnds, TheWarningNamesAChainageThatALongChainRepeatsByItsOccurrence)
{
    const StationMap road = chainedRoad();
    ProfileTable table;
    // K1+498.800 is in the repeated stretch; the next two lines choose its second occurrence.
    // K2+500 is past the repeat and needs no such choice.
    table.rows = {pvi("BPD", 1498.8, 100.0), pvi("EPD", 2500, 104.0)};
    table.rows[0].chainage.occurrence = 2;  // continuous 1500.4, in the repeat
    // The flag matters as well as the number: a repeated chainage whose occurrence is not given is
    // refused, as the case AmbiguousInLongChain shows.
    table.rows[0].occurrenceGiven = true;
    const ProfileComputation first = computeProfile(table, road);
    ASSERT_FALSE(hasErrors(first.problems));
    const std::vector<RouteProblem> before = noHeightWarnings(first.profile, road, 0, 4000);
    ASSERT_EQ(before.size(), 2u);
    // K0+000.000 is written plainly because it occurs once; only the repeated chainage carries its
    // (2).
    EXPECT_EQ(problemText(before[0]), "K0+000.000 至 K1+498.800(2) 在纵断面之外，没有设计高程");

    // The second half turns the situation round: now the profile ends in the repeat, at its first
    // occurrence, and the warning to look at is the one after the end.
    table.rows = {pvi("BPD", 100, 100.0), pvi("EPD", 1499.5, 100.5)};
    table.rows[1].chainage.occurrence = 1;
    // pvi() already sets occurrence 1, so it is this flag that marks the first occurrence as
    // chosen.
    table.rows[1].occurrenceGiven = true;  // continuous 1499.5, before the 长链
    const ProfileComputation second = computeProfile(table, road);
    ASSERT_FALSE(hasErrors(second.problems));
    const std::vector<RouteProblem> after = noHeightWarnings(second.profile, road, 0, 4000);
    ASSERT_EQ(after.size(), 2u);
    // The first occurrence is written out too, as (1), because K1+499.500 alone would fit two
    // places on the road.
    EXPECT_EQ(problemText(after[1]), "K1+499.500(1) 至 K4+048.400 在纵断面之外，没有设计高程");
}

// ---------------------------------------------------------------------------
// Problems, each on its row and column.

struct ProblemCase {
    // Used as the name of the generated test, so it must be unique in the list and made of letters
    // and digits, as GoogleTest requires.
    const char* name;
    // A plain function pointer, so the lambdas in the list cannot capture anything. Each makes its
    // change to a fresh chainedProfile().
    void (*spoil)(ProfileTable&);
    int row;  // source row the problem names
    // The test finds the problem by this kind, so a case still works when its change brings
    // problems of other kinds as well.
    ProblemKind kind;
    Severity severity;
    ProfileColumn column;
    const char* text;  // the message, whole
};

class ProfileProblems : public ::testing::TestWithParam<ProblemCase> {};

// Spoils one thing in a table that otherwise computes, then checks the resulting problem's row,
// severity, column and whole message.
TEST_P(ProfileProblems, FallOnTheirRowAndColumn)
{
    const ProblemCase& c = GetParam();
    ProfileTable table = chainedProfile();
    c.spoil(table);
    const ProfileComputation computed = computeProfile(table, chainedRoad());
    const RouteProblem* found = nullptr;
    for (const RouteProblem& problem : computed.problems) {
        // The loop does not stop at the first match, so with several problems of one kind the last
        // is the one checked. A new case should raise its kind once.
        if (problem.kind == c.kind) found = &problem;
    }
    ASSERT_NE(found, nullptr) << (computed.problems.empty() ? "no problem" : problemText(computed.problems[0]));
    EXPECT_EQ(found->row, c.row);
    EXPECT_EQ(found->severity, c.severity);
    // A problem need not belong to a profile column, so this is asserted before the column is
    // read.
    ASSERT_TRUE(found->profileColumn);
    EXPECT_EQ(*found->profileColumn, c.column);
    EXPECT_EQ(problemText(*found), c.text);
    if (c.severity == Severity::Error) {
        // An error leaves no PVIs at all, so a caller cannot go on with a half-computed profile.
        // Warnings are not held to this.
        EXPECT_TRUE(computed.profile.pvis.empty());
    }
}

// Figures in the messages follow from the chained table. With R 30000 at SJD1, T = 15000 ×
// 0.035714 = 535.714, so the curve starts at 64.286, 35.714 m before K0+100. SJD2's grade break is
// 7.5/700 + 5.2/401.6 = 2.366 %. At SJD1 with R 8000, T = 142.857 and E = T²/2R = 1.276. The
// 1641.6 stated for SJD3's start is its continuous station; the chainage there is K1+640. Changing
// a PVI of chainedProfile() means working these out again.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileProblems,
    ::testing::Values(
        ProblemCase{"NotIncreasing", [](ProfileTable& table) { table.rows[2].chainage.value = 550; }, 4,
                    ProblemKind::ProfileNotIncreasing, Severity::Error, ProfileColumn::Chainage,
                    "第 4 行 SJD2，桩号：桩号 K0+550.000 不在上一变坡点 K0+600.000 之后，变坡点须沿路线顺序排列"},
        ProblemCase{"InShortChainsGap", [](ProfileTable& table) { table.rows[5].chainage.value = 2820; }, 7,
                    ProblemKind::ProfileNotOnRoute, Severity::Error, ProfileColumn::Chainage,
                    "第 7 行 SJD5，桩号：桩号不在路线上（在短链的缺口内）"},
        ProblemCase{"AmbiguousInLongChain", [](ProfileTable& table) { table.rows[3].chainage.value = 1499; }, 5,
                    ProblemKind::ProfileNotOnRoute, Severity::Error, ProfileColumn::Chainage,
                    "第 5 行 SJD3，桩号：桩号不在路线上（长链使此桩号在路线上出现两次，重复的一段请写作 …(2)）"},
        ProblemCase{"BeyondTheRoad", [](ProfileTable& table) { table.rows[6].chainage.value = 4100; }, 8,
                    ProblemKind::ProfileNotOnRoute, Severity::Error, ProfileColumn::Chainage,
                    "第 8 行 EPD，桩号：桩号不在路线上（在路线起终点之外）"},
        ProblemCase{"RadiusNotPositive", [](ProfileTable& table) { table.rows[1].radius = 0; }, 3, ProblemKind::LengthNotPositive,
                    Severity::Error, ProfileColumn::Radius, "第 3 行 SJD1，竖曲线半径：必须大于 0（0.000）"},
        ProblemCase{"NegativeLength",
                    [](ProfileTable& table) {
                        // The tangent is removed so that the negative length is the one measure
                        // given for SJD5's curve.
                        table.rows[5].tangent.reset();
                        table.rows[5].length = -10;
                    },
                    7, ProblemKind::LengthNotPositive, Severity::Error, ProfileColumn::Length,
                    "第 7 行 SJD5，竖曲线长：必须大于 0（-10.000）"},
        // SJD2's curve, R 30000, ends 354.934 m past K1+300, 13.337 m into SJD3's, which starts 60 m
        // before K1+700 (continuous 1701.6): the later curve names the one behind.
        ProblemCase{"CurvesOverlap", [](ProfileTable& table) { table.rows[2].radius = 30000; }, 5,
                    ProblemKind::VerticalCurvesOverlap, Severity::Error, ProfileColumn::Tangent1,
                    "第 5 行 SJD3，前切线长：竖曲线与前一变坡点 SJD2 的竖曲线重叠 13.337 m"},
        ProblemCase{"CurveBeforeTheFirstPvi", [](ProfileTable& table) { table.rows[1].radius = 30000; }, 3,
                    ProblemKind::VerticalCurveBeforeStart, Severity::Error, ProfileColumn::Radius,
                    "第 3 行 SJD1，竖曲线半径：竖曲线起点在纵断面起点之前 35.714 m"},
        ProblemCase{"CurveBeyondTheLastPvi", [](ProfileTable& table) { table.rows[5].tangent = 800; }, 7,
                    ProblemKind::VerticalCurveAfterEnd, Severity::Error, ProfileColumn::Tangent,
                    "第 7 行 SJD5，切线长：竖曲线终点在纵断面终点之后 100.000 m"},
        ProblemCase{"GradeBreak", [](ProfileTable& table) { table.rows[2].radius.reset(); }, 4, ProblemKind::GradeBreak,
                    Severity::Warning, ProfileColumn::Radius,
                    "第 4 行 SJD2，竖曲线半径：未给竖曲线，按无竖曲线的变坡点计算（坡差 2.366 %）"},
        ProblemCase{"CurveOnTheFirstRow", [](ProfileTable& table) { table.rows[0].radius = 1000; }, 2,
                    ProblemKind::EndRowCurve, Severity::Warning, ProfileColumn::Radius,
                    "第 2 行 BPD，竖曲线半径：纵断面的起点和终点不设竖曲线，此值未用"},
        ProblemCase{"StatedSagIsACrest", [](ProfileTable& table) { table.rows[1].convexity = Convexity::Sag; }, 3,
                    ProblemKind::ConvexityDiffers, Severity::Warning, ProfileColumn::Convexity,
                    "第 3 行 SJD1，凸凹：表中为凹形竖曲线，按前后坡度为凸形"},
        ProblemCase{"RadiusInTheCrestColumnOfASag",
                    [](ProfileTable& table) { table.rows[2].radiusColumn = ProfileColumn::CrestRadius; }, 4,
                    ProblemKind::ConvexityDiffers, Severity::Warning, ProfileColumn::CrestRadius,
                    "第 4 行 SJD2，凸曲线半径：表中为凸形竖曲线，按前后坡度为凹形"},
        ProblemCase{"ExternalDiffers",
                    [](ProfileTable& table) { table.rows[1].checks.push_back({ProfileColumn::External, 1.280}); }, 3,
                    ProblemKind::ProfileCheckDiffers, Severity::Warning, ProfileColumn::External,
                    "第 3 行 SJD1，外距：表中为 1.280 m，按纵断面计算为 1.276 m，相差 0.004 m"},
        ProblemCase{"TangentDiffersFromTheRadius", [](ProfileTable& table) { table.rows[1].tangent = 142.0; }, 3,
                    ProblemKind::ProfileCheckDiffers, Severity::Warning, ProfileColumn::Tangent,
                    "第 3 行 SJD1，切线长：表中为 142.000 m，按纵断面计算为 142.857 m，相差 0.857 m"},
        ProblemCase{"StartChainageAcrossTheLongChain",
                    [](ProfileTable& table) { table.rows[3].checks.push_back({ProfileColumn::CurveStart, 1641.6}); }, 5,
                    ProblemKind::ProfileCheckDiffers, Severity::Warning, ProfileColumn::CurveStart,
                    "第 5 行 SJD3，起点桩号：表中为 K1+641.600，按纵断面计算为 K1+640.000，相差 1.600 m"},
        ProblemCase{"GradeAhead",
                    [](ProfileTable& table) { table.rows[0].checks.push_back({ProfileColumn::Grade, 0.02502}); }, 2,
                    ProblemKind::ProfileCheckDiffers, Severity::Warning, ProfileColumn::Grade,
                    "第 2 行 BPD，坡度：表中为 2.502 %，按纵断面计算为 2.500 %，相差 0.002 %"},
        ProblemCase{"GradeLengthAcrossTheLongChain",
                    [](ProfileTable& table) { table.rows[2].checks.push_back({ProfileColumn::GradeLength, 400}); }, 4,
                    ProblemKind::ProfileCheckDiffers, Severity::Warning, ProfileColumn::GradeLength,
                    "第 4 行 SJD2，坡长：表中为 400.000 m，按纵断面计算为 401.600 m，相差 1.600 m"}),
    [](const ::testing::TestParamInfo<ProblemCase>& param) { return std::string(param.param.name); });

// The counterpart of the problem cases: a row filled with stated figures that all agree, and a
// curve that ends exactly on the last PVI, must give neither error nor warning.
TEST(ProfileProblemsAtOnce, AgreeingChecksAndTouchingCurvesAreNoProblem)
{
    ProfileTable table = workedExample();
    // The curve ends at K5+120: a last row there is touched, not passed.
    table.rows[2] = pvi("EPD", 5120, 427.68 - 0.04 * 90);
    // The row was replaced as a whole just above, which lost the number workedExample() had given
    // it.
    table.rows[2].sourceRow = 4;
    // These are the worked figures. The grade is the one ahead of the PVI, as a fraction, and the
    // grade length is the distance to the new last row, 5120 − 5030 = 90.
    table.rows[1].checks = {{ProfileColumn::External, 2.025}, {ProfileColumn::CurveStart, 4940},
                            {ProfileColumn::CurveEnd, 5120}, {ProfileColumn::Grade, -0.04},
                            {ProfileColumn::GradeLength, 90}};
    // The radius is still there and defines the curve, so tangent and length are compared with it.
    // 90.0004 is 0.4 mm off the computed 90, which must pass as rounding, while the 0.857 m of the
    // earlier case must not.
    table.rows[1].tangent = 90.0004;
    table.rows[1].length = 180;
    // Agrees with the grades: ω = −0.09 is negative, a crest.
    table.rows[1].convexity = Convexity::Crest;
    const ProfileComputation computed = computeProfile(table, straightRoad(4800, 600));
    EXPECT_TRUE(computed.problems.empty()) << problemText(computed.problems.front());
}

// The computation must go through the whole table before it gives up, so that all mistakes can be
// corrected in one go. The three errors are of two sorts, a bad radius and places off the route,
// and come in row order.
TEST(ProfileProblemsAtOnce, EveryErrorOfTheTableAtOnce)
{
    ProfileTable table = chainedProfile();
    table.rows[1].radius = -1;
    // K2+820 falls in the gap of the 短链, between K2+800 and K2+850; K5+000 on the next line is
    // past the road's end at K4+048.400.
    table.rows[5].chainage.value = 2820;
    table.rows[6].chainage.value = 5000;
    const ProfileComputation computed = computeProfile(table, chainedRoad());
    // Exactly three: the PVIs without a place must not add follow-on problems about grades or
    // overlapping curves.
    ASSERT_EQ(computed.problems.size(), 3u);
    EXPECT_EQ(computed.problems[0].row, 3);
    EXPECT_EQ(computed.problems[1].row, 7);
    EXPECT_EQ(computed.problems[2].row, 8);
}

// A single PVI has no grade on either side, so there is nothing to compute a height from.
TEST(ProfileProblemsAtOnce, OnePviIsNoProfile)
{
    ProfileTable table;
    table.rows = {pvi("BPD", 100, 100)};
    const ProfileComputation computed = computeProfile(table, chainedRoad());
    ASSERT_EQ(computed.problems.size(), 1u);
    // The message names no row or column, since the fault lies in the table as a whole.
    EXPECT_EQ(problemText(computed.problems[0]), "纵断面只有 1 个变坡点，至少要有起点和终点两行");
}

}  // namespace
}  // namespace tav::route
