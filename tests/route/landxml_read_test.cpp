// Alignments read from LandXML: a route from a JD table written, checked by
// the schema and read again gives every element, stake and chainage back;
// files in the forms other design programs write (LandXML 1.0 to 1.2,
// directions in degrees, grads and dd.mm.ss, counted either way, feet,
// pntRef, several alignments) load and reproduce their own Start and End
// points; what is wrong in an alignment is named by element and station.

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <regex>
#include <stdexcept>
#include <string>

#include "element_route.h"
#include "jd_route.h"
#include "landxml_read.h"
#include "landxml_test_support.h"
#include "landxml_write.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::route {
namespace {

using namespace landxml_testing;

// The limits below are in metres, apart from the angle. Routes written and read back must agree to
// kTenthMillimetre, while the hand-made files are held to the looser kMillimetre.
constexpr double kPi = std::numbers::pi;
constexpr double kTenthMillimetre = 1e-4;
constexpr double kMillimetre = 1e-3;
// One second of arc in radians, about 4.85e-6. Over a 100 m sight it moves a point by about half a
// millimetre.
constexpr double kOneSecond = kPi / (180.0 * 3600.0);

// The writer is handed its date and time instead of taking them from the clock, so a test run
// passes the same stamp each time.
LandXmlStamp fixedStamp()
{
    LandXmlStamp stamp;
    stamp.date = "2026-12-24";
    stamp.time = "09:30:00";
    return stamp;
}

// The unsigned angle between two directions in radians, from 0 to π, whichever way round the
// circle is shorter. fmod keeps the sign of a - b and leaves a value strictly between -2π and 2π,
// so a single correction by a full turn is enough. For 359° and 1° it gives 358°, then -2°, then
// 2°; a plain subtraction would call two nearly equal azimuths 358° apart.
double angleBetween(double a, double b)
{
    double d = std::fmod(a - b, 2 * kPi);
    if (d > kPi) d -= 2 * kPi;
    if (d < -kPi) d += 2 * kPi;
    return std::abs(d);
}

// The distance in the plane, so one limit covers an error in x, in y or in both together.
double gap(const PlanPoint& a, const PlanPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Keeps the order of the key points and drops their stations, so that a whole sequence can be
// compared with a literal list in one expectation.
std::vector<KeyPointKind> keyKinds(const Alignment& a)
{
    std::vector<KeyPointKind> kinds;
    for (const KeyPoint& k : a.keyPoints) kinds.push_back(k.kind);
    return kinds;
}

// One line per problem, for failure messages: a failed expectation then shows what the reader or
// the route computation complained of. An empty list gives empty text.
std::string problemsText(const std::vector<RouteProblem>& problems)
{
    std::string text;
    for (const RouteProblem& p : problems) text += problemText(p) + "\n";
    return text;
}

// The one alignment of a file read from text, which must read.
LandXmlContents readOk(const std::string& xml, const std::string& name = "road.xml")
{
    // The result carries either a failure of the whole file or its contents. Problems inside one
    // alignment are no failure: they come with that alignment, and the tests check them there.
    LandXmlRead read = readLandXmlText(xml, name);
    // The fatal ASSERT macros return without a value and so cannot be used in a function that
    // returns one. The failure is recorded here and the function goes on to its return.
    if (read.failure) ADD_FAILURE() << landXmlFailureText(*read.failure);
    EXPECT_TRUE(read.contents.has_value());
    // After a failed read the caller gets contents without alignments. A test that asserts the
    // number of alignments before using one stops there.
    return read.contents ? *read.contents : LandXmlContents{};
}

// A JD table with unequal spirals, a curve without spirals, a 长链 on the
// first straight and a 短链 on the third.
JdTable designTable()
{
    // The points JD1 to JD3 give the three cases of a curve: spirals of 120 m and 90 m, no spirals
    // at all, and two equal spirals of 70 m. Both route ends have radius 0 and no spirals.
    JdTable table;
    table.name = "K线";
    // An empty optional stands for a spiral length that was not given, which differs from a length
    // of 0 typed in the table.
    const auto row = [](int n, const char* name, double x, double y, double r, std::optional<double> ls1,
                        std::optional<double> ls2) {
        JdRow jd;
        jd.sourceRow = n;
        jd.name = name;
        jd.point = {x, y};
        jd.radius = r;
        jd.ls1 = ls1;
        jd.ls2 = ls2;
        return jd;
    };
    table.rows = {
        row(2, "BP", 3000000.000, 500000.000, 0, {}, {}),
        row(3, "JD1", 3000800.000, 500600.000, 600, 120, 90),
        row(4, "JD2", 3001300.000, 501500.000, 400, {}, {}),
        row(5, "JD3", 3002200.000, 501700.000, 250, 70, 70),
        row(6, "EP", 3002800.000, 502400.000, 0, {}, {}),
    };
    // Just the first row has a chainage; those of the later points follow from the geometry.
    table.rows.front().chainage = 10000.0;
    // Each equation gives the chainage back, then the chainage ahead. At the first, 10500 becomes
    // 10495.5, so 4.5 m of chainages occur twice; at the second, 12400 becomes 12410, so 10 m of
    // chainages occur nowhere. The round trip therefore covers a repeated and a missing range.
    table.equations = {{10500.0, 10495.5, "长链", 9}, {12400.0, 12410.0, "短链", 10}};
    return table;
}

// The comparison goes from the parts to the whole: elements, equations and key points first, then
// the stakes computed from them. When several expectations fail, the earliest is nearest to the
// cause.
TEST(LandXmlRoundTrip, AJdRouteWrittenCheckedAndReadAgainGivesEveryElementStakeAndChainageBack)
{
    const JdRoute route = computeJdRoute(designTable());
    // A route with errors is no basis for comparison, so the test stops here and prints them. The
    // next assertion keeps the loop over the elements from passing on an empty route.
    ASSERT_FALSE(hasErrors(route.problems)) << problemsText(route.problems);
    const Alignment& original = route.alignment;
    ASSERT_FALSE(original.elements.empty());

    const std::string xml = landXmlText(original, fixedStamp());
    // The verdict is empty when the schema file cannot be found. Then this one check is left out
    // with a printed note, and the rest of the round trip still runs.
    if (const auto verdict = validatedAgainstSchema(xml)) {
        EXPECT_TRUE(verdict->valid) << verdict->errors;
    } else {
        std::cout << "[ SKIPPED  ] schema check only: LandXML 1.2 schema not found at " << schemaPath() << "\n";
    }
    const LandXmlContents contents = readOk(xml);
    ASSERT_EQ(contents.alignments.size(), 1u);
    const LandXmlAlignment& read = contents.alignments.front();
    // Not even a warning: every stated length, radius, station and
    // direction agrees with the geometry it is written with.
    EXPECT_TRUE(read.problems.empty()) << problemsText(read.problems);
    EXPECT_EQ(read.name, original.name);
    const Alignment& back = read.alignment;

    // Fatal, because the loop indexes both lists by the same i.
    ASSERT_EQ(back.elements.size(), original.elements.size());
    for (std::size_t i = 0; i < original.elements.size(); ++i) {
        const Element& a = original.elements[i];
        const Element& b = back.elements[i];
        EXPECT_EQ(b.kind, a.kind) << "element " << i + 1;
        EXPECT_LT(gap(b.start, a.start), kTenthMillimetre) << "element " << i + 1;
        // The end is computed from the element's start, azimuth, length and curvature. Comparing
        // it catches a wrong curvature, which none of the other expectations in this loop looks at
        // directly.
        EXPECT_LT(gap(endPose(b).point, endPose(a).point), kTenthMillimetre) << "element " << i + 1;
        EXPECT_NEAR(b.length, a.length, kTenthMillimetre) << "element " << i + 1;
        EXPECT_NEAR(b.startStation, a.startStation, kTenthMillimetre) << "element " << i + 1;
        // Compared as an angle, so two azimuths a full turn apart count as equal.
        EXPECT_LT(angleBetween(b.startAzimuth, a.startAzimuth), kOneSecond) << "element " << i + 1;
    }

    ASSERT_EQ(back.equations.size(), original.equations.size());
    for (std::size_t i = 0; i < original.equations.size(); ++i) {
        EXPECT_NEAR(back.equations[i].back, original.equations[i].back, 1e-6);
        EXPECT_NEAR(back.equations[i].ahead, original.equations[i].ahead, 1e-6);
        EXPECT_EQ(back.equations[i].note, original.equations[i].note);
    }

    // Key points at the element boundaries: the JD route's own, less the
    // QZ that no element boundary marks.
    std::vector<KeyPoint> expectedKeys;
    // Filtering keeps the order along the route, so the two lists can then be compared index by
    // index.
    for (const KeyPoint& k : original.keyPoints)
        if (k.kind != KeyPointKind::QZ) expectedKeys.push_back(k);
    ASSERT_EQ(back.keyPoints.size(), expectedKeys.size());
    for (std::size_t i = 0; i < expectedKeys.size(); ++i) {
        EXPECT_EQ(back.keyPoints[i].kind, expectedKeys[i].kind) << "key point " << i;
        EXPECT_NEAR(back.keyPoints[i].station, expectedKeys[i].station, kTenthMillimetre) << "key point " << i;
    }

    // Every stake of a 20 m / 10 m table with side stakes, and every
    // chainage, across both equations.
    StakeRequest request;
    request.interval = 20;
    request.curveInterval = 10;
    // One pair of offsets gives one entry in each stake's sides, which the loop below relies on
    // when it reads sides[0].
    request.offsets = {{7.5, 12.0}};
    // Key stakes are dropped from both lists because the original has the QZ ones and the route
    // read back has not: with them the lists would differ in length and the indexes would drift
    // apart. The key points themselves were compared above.
    const auto keep = [](std::vector<RouteStake> stakes) {
        std::erase_if(stakes, [](const RouteStake& s) { return s.kind == StakeKind::Key; });
        return stakes;
    };
    // Each route is staked through a station map built from its own equations. An equation lost or
    // shifted in the file would therefore change the chainages in got but not in want.
    const std::vector<RouteStake> want = keep(routeStakes(original, stationMap(original), request));
    const std::vector<RouteStake> got = keep(routeStakes(back, stationMap(back), request));
    ASSERT_EQ(got.size(), want.size());
    // Guards against a comparison of nearly nothing. The legs between the points add up to about
    // 3.87 km, so stakes 20 m apart come near 190, and the closer ones in the curves take the
    // number past 200.
    ASSERT_GT(want.size(), 200u);
    int equationStakes = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        // Chainages are compared with ==, while points and azimuths are allowed their small
        // limits.
        EXPECT_EQ(got[i].chainage, want[i].chainage) << i << " at " << want[i].chainage.value;
        EXPECT_EQ(got[i].backChainage, want[i].backChainage) << i;
        EXPECT_LT(gap(got[i].point, want[i].point), kTenthMillimetre) << want[i].chainage.value;
        EXPECT_LT(angleBetween(got[i].azimuth, want[i].azimuth), kOneSecond) << want[i].chainage.value;
        ASSERT_EQ(got[i].sides.size(), 1u);
        EXPECT_LT(gap(got[i].sides[0].left, want[i].sides[0].left), kTenthMillimetre) << want[i].chainage.value;
        EXPECT_LT(gap(got[i].sides[0].right, want[i].sides[0].right), kTenthMillimetre) << want[i].chainage.value;
        if (want[i].kind == StakeKind::Equation) ++equationStakes;
    }
    // Proves that the comparison really crossed both equations. The count is taken from want, and
    // the kinds in got were compared with it stake by stake.
    EXPECT_EQ(equationStakes, 2);
}

TEST(LandXmlRoundTrip, EveryKindOfElementComesBackWithItsKeyPointsNamedByTheKindsOnEitherSide)
{
    const Alignment original = everyKindOfElement();
    const LandXmlContents contents = readOk(landXmlText(original, fixedStamp()));
    ASSERT_EQ(contents.alignments.size(), 1u);
    const LandXmlAlignment& read = contents.alignments.front();
    EXPECT_TRUE(read.problems.empty()) << problemsText(read.problems);
    EXPECT_EQ(read.name, original.name);
    const Alignment& back = read.alignment;
    // The S-shaped clothoid comes back as two spirals.
    ASSERT_EQ(back.elements.size(), original.elements.size() + 1);
    EXPECT_NEAR(endStation(back), endStation(original), 1e-6);
    // The number of half-metre steps that fit in the route, rounded down so that the last sample
    // does not pass its end. A route 900.3 m long gives 1800 steps, the last of them 900.0 m from
    // the start.
    const int halfMetres = static_cast<int>(2 * (endStation(original) - startStation(original)));
    for (int i = 0; i <= halfMetres; ++i) {
        // Computed from i each time instead of adding 0.5 to a running value, so rounding does not
        // build up along the route.
        const double station = startStation(original) + 0.5 * i;
        const Pose a = poseAtStation(original, station);
        const Pose b = poseAtStation(back, station);
        // Fatal, unlike the expectations in the loops over elements: once the routes part, the
        // samples after that would mostly repeat the same failure.
        ASSERT_LT(gap(a.point, b.point), kTenthMillimetre) << "at " << station;
        ASSERT_LT(angleBetween(a.azimuth, b.azimuth), kOneSecond) << "at " << station;
    }
    using K = KeyPointKind;
    // Written out instead of taken from the original's own list, so the naming itself is tested.
    // The comparison covers number and order as well as kinds, including the three GQ in a row.
    EXPECT_EQ(keyKinds(back), (std::vector<K>{K::BP, K::JD, K::ZH, K::HY, K::GQ, K::GQ, K::GQ, K::YH, K::GQ, K::HY,
                                             K::YH, K::HZ, K::ZH, K::HY, K::YH, K::HZ, K::EP}));
    ASSERT_EQ(back.equations.size(), 2u);
    EXPECT_DOUBLE_EQ(back.equations[0].back, 1100.0);
    EXPECT_DOUBLE_EQ(back.equations[0].ahead, 1095.5);
    EXPECT_DOUBLE_EQ(back.equations[1].back, 1900.0);
    EXPECT_DOUBLE_EQ(back.equations[1].ahead, 1910.25);
}

// A road typed as its 线元表: an egg curve (a spiral from R 60 to R 120), a
// compound curve without transition and a reverse curve, with a 长链.
ElementTable eggRamp()
{
    // A radius is given without a sign; the side the road bends to is in turn, as 1 or -1, with 0
    // for a straight. A straight end is given as kStraightEnd.
    const auto row = [](double length, double r1, double r2, int turn) {
        ElementRow r;
        r.length = length;
        r.startRadius = r1;
        r.endRadius = r2;
        r.turn = turn;
        return r;
    };
    constexpr double inf = kStraightEnd;
    ElementTable table;
    table.name = "ramp A";
    // The lengths add up to 530 m, so the road runs from 1000 to 1530. The fourth row is the egg's
    // spiral from R 60 to R 120. The arcs of R 120 and R 250 meet with the same turn, and those of
    // R 250 and R 200 with opposite turns; at both joints the curvature jumps with no spiral
    // between.
    table.rows = {row(60, inf, inf, 0),  row(50, inf, 60, 1),  row(40, 60, 60, 1),   row(30, 60, 120, 1),
                  row(70, 120, 120, 1), row(60, 250, 250, 1), row(80, 200, 200, -1), row(60, 200, inf, -1),
                  row(80, inf, inf, 0)};
    // The start chainage, position and azimuth are given once, on the first row. The other rows
    // have just their shape and continue from the row before.
    table.rows[0].chainage = 1000;
    table.rows[0].x = 3000;
    table.rows[0].y = 5000;
    table.rows[0].azimuth = 30;
    // At 1450 the first eight rows, 450 m in all, end and the last straight begins. From there the
    // chainages count on from 1440, so the equation sits exactly on an element boundary.
    table.equations.push_back({1450, 1440, "长链 10 m", 14});
    return table;
}

TEST(LandXmlRoundTrip, ARoadTypedAsItsElementTableWrittenIsValidAndReadsBackTheSameRoad)
{
    const ElementRoute route = computeElementRoute(eggRamp());
    ASSERT_FALSE(hasErrors(route.problems)) << problemsText(route.problems);
    const Alignment& original = route.alignment;
    const std::string xml = landXmlText(original, fixedStamp());
    // Asking first whether the schema is there separates two cases: without it the check is passed
    // over, but with it a missing verdict fails the test.
    if (schemaAvailable()) {
        const auto verdict = validatedAgainstSchema(xml);
        ASSERT_TRUE(verdict.has_value());
        EXPECT_TRUE(verdict->valid) << verdict->errors;
    }
    const LandXmlContents contents = readOk(xml);
    ASSERT_EQ(contents.alignments.size(), 1u);
    const Alignment& back = contents.alignments.front().alignment;
    EXPECT_TRUE(contents.alignments.front().problems.empty()) << problemsText(contents.alignments.front().problems);
    ASSERT_EQ(back.elements.size(), original.elements.size());
    // For 530 m this runs through steps 0 to 1060, both ends of the road included. The station
    // comes from a whole-number step, so it is exact and the last one is not lost to rounding.
    for (int step = 0; 1000 + 0.5 * step <= endStation(original); ++step) {
        const double station = 1000 + 0.5 * step;
        const Pose a = poseAtStation(original, station);
        const Pose b = poseAtStation(back, station);
        ASSERT_LT(gap(a.point, b.point), kTenthMillimetre) << "at " << station;
        ASSERT_LT(angleBetween(a.azimuth, b.azimuth), kOneSecond) << "at " << station;
    }
    // The expected kinds come from the original here, unlike the list written out in the test
    // before.
    EXPECT_EQ(keyKinds(back), keyKinds(original));
    ASSERT_EQ(back.equations.size(), 1u);
    EXPECT_DOUBLE_EQ(back.equations[0].ahead, 1440);
}

// A file may leave out a spiral's PI and a curve's Center: a spiral then
// starts along the element before (or, first of all, at the angle its own
// chord makes with its start tangent), a curve along the element before
// with its stated radius and length.
TEST(LandXmlRoundTrip, ElementsWithoutTheirPiOrCenterAreRebuiltFromWhatRemains)
{
    using K = ElementKind;
    // A curvature of 1/180 per metre, that is a radius of 180 m.
    const double k = 1.0 / 180.0;
    // The chain starts with a spiral, so there is no element before it to give its direction. It
    // then has a spiral that runs out into a straight, and a spiral and an arc bending to the
    // other side, so a sign lost in rebuilding would show. The first spiral turns by 55 / (2 ·
    // 180) = 0.153 rad, and its chord leaves the start tangent by about a third of that.
    const Alignment original = chainOf("bare", {5000, 7000}, 2.2, 100.0,
                                       {{K::Clothoid, 55, 0, k, 0}, {K::Arc, 70, k, k, 0}, {K::Clothoid, 55, k, 0, 0},
                                        {K::Line, 40, 0, 0, 0}, {K::Clothoid, 30, 0, -k, 0}, {K::Arc, 25, -k, -k, 0}});
    const std::string full = landXmlText(original, fixedStamp());
    // Each strip is a regular expression for what is taken out of the full file. [^<]* cannot run
    // past the next tag, so a match stays within one PI or one Center.
    const struct {
        const char* name;
        const char* strip;
    } cases[] = {
        {"no PI anywhere", "<PI>[^<]*</PI>"},
        {"no Center anywhere", "<Center>[^<]*</Center>"},
        {"neither", "<(PI|Center)>[^<]*</(PI|Center)>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string xml = std::regex_replace(full, std::regex(c.strip), "");
        // The text must have become shorter. If the writer changed how it writes these tags,
        // nothing would be stripped and the cases would pass on the full file.
        ASSERT_LT(xml.size(), full.size());
        const LandXmlContents contents = readOk(xml);
        const LandXmlAlignment& read = contents.alignments.front();
        EXPECT_TRUE(read.problems.empty()) << problemsText(read.problems);
        ASSERT_EQ(read.alignment.elements.size(), original.elements.size());
        for (std::size_t i = 0; i < original.elements.size(); ++i) {
            const Element& a = original.elements[i];
            const Element& b = read.alignment.elements[i];
            EXPECT_EQ(b.kind, a.kind) << i + 1;
            EXPECT_LT(angleBetween(b.startAzimuth, a.startAzimuth), kOneSecond) << i + 1;
            // The radius to a hundredth of a millimetre; a straight end exactly.
            if (a.startCurvature == 0) {
                EXPECT_EQ(b.startCurvature, 0.0) << i + 1;
            } else {
                // The branch keeps the reciprocal away from a curvature of 0. At a radius of 180
                // m, 1e-5 m of radius is a difference of about 3e-10 in curvature.
                EXPECT_NEAR(1 / b.startCurvature, 1 / a.startCurvature, 1e-5) << i + 1;
            }
            EXPECT_LT(gap(endPose(b).point, endPose(a).point), kTenthMillimetre) << i + 1;
        }
    }
}

// Files in the forms other design programs write, hand-made from the
// schema with their coordinates computed apart from this program.
TEST(LandXmlFixtures, FilesOfOtherDesignProgramsLoadAndReproduceTheirOwnStartAndEndPoints)
{
    using K = KeyPointKind;
    // Kept as the defining ratio, about 0.3048006 m, because the difference from 0.3048 lies in
    // the seventh decimal.
    const double usFoot = 1200.0 / 3937.0;
    // One case is one alignment, so the file in feet appears twice. warnings is the complete list
    // of expected problems in their order: the two files with an empty list must load without even
    // a note.
    const struct {
        const char* file;
        const char* alignment;
        double metresPerUnit;
        std::size_t alignments;
        std::vector<K> keys;
        std::vector<ProblemKind> warnings;
    } cases[] = {
        {"design_program_degrees_clockwise.xml", "主线", 1.0, 1, {K::BP, K::ZH, K::HY, K::YH, K::HZ, K::EP}, {}},
        {"design_program_grads_compound_kink.xml",
         "A1 匝道",
         1.0,
         1,
         {K::BP, K::ZH, K::HY, K::GQ, K::GQ, K::GQ, K::YH, K::HZ, K::JD, K::ZY, K::YZ, K::EP},
         {}},
        {"design_program_us_survey_feet.xml",
         "CL",
         usFoot,
         2,
         {K::BP, K::ZY, K::YZ, K::EP},
         {ProblemKind::UnitsConverted, ProblemKind::EquationInsideCurve}},
        {"design_program_us_survey_feet.xml", "RAMP", usFoot, 2, {K::BP, K::EP}, {ProblemKind::UnitsConverted}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.alignment);
        const std::string xml = fixtureText(c.file);
        const LandXmlContents contents = readOk(xml, c.file);
        ASSERT_EQ(contents.alignments.size(), c.alignments);
        const LandXmlAlignment* found = findLandXmlAlignment(contents, c.alignment);
        ASSERT_NE(found, nullptr);
        std::vector<ProblemKind> kinds;
        for (const RouteProblem& p : found->problems) kinds.push_back(p.kind);
        // The whole list is compared, so a problem that is missing, extra or out of order fails
        // the case.
        EXPECT_EQ(kinds, c.warnings) << problemsText(found->problems);
        EXPECT_FALSE(hasErrors(found->problems));
        // The Start and End points are taken from the same text and brought to metres with the
        // case's own factor. The computed geometry is thus measured against the file's statements,
        // not against values the reader passed on.
        const std::vector<StatedEnds> stated = statedEnds(xml, c.alignment, c.metresPerUnit);
        const Alignment& a = found->alignment;
        ASSERT_EQ(a.elements.size(), stated.size());
        for (std::size_t i = 0; i < stated.size(); ++i) {
            EXPECT_LT(gap(a.elements[i].start, stated[i].start), kMillimetre) << stated[i].tag << " " << i + 1;
            // The end comes from the element's computed shape, so this tests radius, length and
            // bend as well as position.
            EXPECT_LT(gap(endPose(a.elements[i]).point, stated[i].end), kMillimetre) << stated[i].tag << " " << i + 1;
            if (i > 0) {
                // Stations run on without a gap: each element starts where the one before ends,
                // also past a station equation.
                EXPECT_NEAR(a.elements[i].startStation, a.elements[i - 1].startStation + a.elements[i - 1].length,
                            1e-9);
            }
        }
        EXPECT_EQ(keyKinds(a), c.keys);
    }
}

// The text in another encoding, by the C library's iconv.
std::string encoded(const std::string& utf8, const char* encoding)
{
    // iconv_open takes the target encoding first and the source second. It reports an unknown pair
    // with (iconv_t)-1, not with a null pointer.
    iconv_t converter = iconv_open(encoding, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no iconv for " + std::string(encoding));
    // Large enough for a single call. ASCII text doubles in UTF-16, which is well within four
    // times the size, and the 16 spare bytes leave room for a byte-order mark even when the input
    // is very short.
    std::string out(utf8.size() * 4 + 16, '\0');
    // iconv asks for a pointer to non-const char although it does not change the input bytes.
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    // The call moves both pointers forward and counts both remainders down. It fails on a
    // character the target encoding cannot hold, so the fixture must keep to characters that
    // GB2312 has too.
    const std::size_t done = iconv(converter, &in, &inLeft, &to, &outLeft);
    // Closed before the result is looked at, so the converter is released on the failing path as
    // well.
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv failed");
    // What is left of the buffer was not written. Cutting it off keeps trailing zero bytes out of
    // the XML.
    out.resize(out.size() - outLeft);
    return out;
}

// What Chinese design programs save: GB2312 or GBK declared in the XML
// declaration, or UTF-16 with its byte-order mark.
TEST(LandXmlFixtures, AFileInAChineseEncodingOrUtf16ReadsItsChineseNames)
{
    const std::string utf8 = fixtureText("design_program_degrees_clockwise.xml");
    const struct {
        const char* declared;
        const char* iconvName;
    } cases[] = {{"GB2312", "GB2312"}, {"GBK", "GBK"}, {"GB18030", "GB18030"}, {"UTF-16", "UTF-16"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        // The declaration is changed while the text is still UTF-8, then the whole text is
        // converted, so the declared encoding and the bytes agree.
        const std::string text =
            std::regex_replace(utf8, std::regex("encoding=\"UTF-8\""), std::string("encoding=\"") + c.declared + "\"");
        const LandXmlContents contents = readOk(encoded(text, c.iconvName));
        ASSERT_EQ(contents.alignments.size(), 1u);
        // The literal is compared byte for byte, so the reader must hand out names in the same
        // encoding for each of the four files.
        EXPECT_EQ(contents.alignments.front().name, "主线");
        EXPECT_EQ(contents.alignments.front().alignment.elements.size(), 5u);
        EXPECT_TRUE(contents.alignments.front().problems.empty()) << problemsText(contents.alignments.front().problems);
    }
}

TEST(LandXmlFixtures, FeetAreConvertedAsTheFileSaysAndTheConversionIsStated)
{
    const std::string xml = fixtureText("design_program_us_survey_feet.xml");
    const struct {
        const char* name;
        const char* unit;
        double metresPerFoot;
        const char* stated;
        LandXmlLengthUnit kind;
    } cases[] = {
        {"US survey foot", "USSurveyFoot", 1200.0 / 3937.0, "美国测量英尺", LandXmlLengthUnit::UsSurveyFoot},
        {"international foot", "foot", 0.3048, "国际英尺", LandXmlLengthUnit::Foot},
    };
    for (const auto& c : cases) {
        // The numbers in the file stay as they are and just the named unit changes. The same 500
        // must then come out as 152.4003 m in one case and as 152.4 m in the other.
        const std::string text =
            std::regex_replace(xml, std::regex("linearUnit=\"USSurveyFoot\""), std::string("linearUnit=\"") + c.unit + "\"");
        const LandXmlContents contents = readOk(text);
        EXPECT_EQ(contents.unit, c.kind) << c.name;
        const LandXmlAlignment* ramp = findLandXmlAlignment(contents, "RAMP");
        ASSERT_NE(ramp, nullptr);
        ASSERT_EQ(ramp->alignment.elements.size(), 1u);
        const Element& line = ramp->alignment.elements.front();
        // The two feet make a difference of 0.3 mm over this length, far above the limit of 1e-9,
        // so neither factor can pass for the other.
        EXPECT_NEAR(line.length, 500.0 * c.metresPerFoot, 1e-9) << c.name;
        EXPECT_NEAR(line.start.x, 712000.0 * c.metresPerFoot, 1e-6) << c.name;
        EXPECT_NEAR(line.start.y, 2104000.0 * c.metresPerFoot, 1e-6) << c.name;
        ASSERT_FALSE(ramp->problems.empty());
        // The conversion is the first of the alignment's problems, and the text must name the unit
        // that was used.
        EXPECT_EQ(ramp->problems.front().kind, ProblemKind::UnitsConverted);
        EXPECT_EQ(ramp->problems.front().severity, Severity::Warning);
        EXPECT_NE(problemText(ramp->problems.front()).find(c.stated), std::string::npos)
            << problemText(ramp->problems.front());
    }
    // The two feet differ by 2 ppm: 6 mm over the 3 km the file's
    // coordinates lie from their origin, which a reader that takes one for
    // the other puts into every point.
    const double difference = 2104000.0 * (1200.0 / 3937.0 - 0.3048);
    // 2104000 ft is about 641 km. The two units differ by about 6.1e-7 m per foot, which adds up
    // to 1.28 m at that coordinate.
    EXPECT_GT(std::abs(difference), 1.0);
}

TEST(LandXmlFixtures, SeveralAlignmentsAreListedInFileOrderAndChosenByName)
{
    const LandXmlContents contents = readOk(fixtureText("design_program_us_survey_feet.xml"));
    EXPECT_EQ(landXmlAlignmentNames(contents), (std::vector<std::string>{"CL", "RAMP"}));
    // The addresses are compared: the search returns a pointer into contents, not a copy, so it is
    // good for no longer than contents itself.
    EXPECT_EQ(findLandXmlAlignment(contents, "RAMP"), &contents.alignments[1]);
    // Names are matched with their case, and a name that is not in the file gives a null pointer.
    EXPECT_EQ(findLandXmlAlignment(contents, "ramp"), nullptr);
    const LandXmlAlignment* cl = findLandXmlAlignment(contents, "CL");
    ASSERT_NE(cl, nullptr);
    // The station equation in feet, at 11200 ft back and 11250 ft ahead.
    ASSERT_EQ(cl->alignment.equations.size(), 1u);
    // Stations are converted with the same factor as coordinates. 11200 ft becomes about 3413.77
    // m, and the step of 50 ft ahead about 15.24 m.
    EXPECT_NEAR(cl->alignment.equations[0].back, 11200.0 * 1200.0 / 3937.0, 1e-9);
    EXPECT_NEAR(cl->alignment.equations[0].ahead, 11250.0 * 1200.0 / 3937.0, 1e-9);
    EXPECT_NEAR(startStation(cl->alignment), 10000.0 * 1200.0 / 3937.0, 1e-9);
}

// A small road written by this program, then changed the way a faulty file
// is: each problem is named by the element's position and station.
TEST(LandXmlProblems, WhatIsWrongInAnAlignmentIsNamedByElementAndStation)
{
    using K = ElementKind;
    const double k = 1.0 / 200.0;
    // The road starts at station 500 and its elements end at 600, 650, 710, 760 and 840. The
    // stations expected in the cases below are taken from these. The azimuth 0 makes the first
    // straight end at 1100 2000.
    const Alignment road = chainOf("P", {1000, 2000}, 0.0, 500.0,
                                   {{K::Line, 100, 0, 0, 0}, {K::Clothoid, 50, 0, k, 0}, {K::Arc, 60, k, k, 0},
                                    {K::Clothoid, 50, k, 0, 0}, {K::Line, 80, 0, 0, 0}});
    const std::string base = landXmlText(road, fixedStamp());
    // Changes the first occurrence alone: of the two spirals of 50 m it is the entering one,
    // element 2, that is altered. The search text must match the writer's digits exactly; if it is
    // not found, that is reported and the unchanged file is returned.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        const std::size_t at = base.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        std::string text = base;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // Runs from the opening tag up to, but not including, the closing one, so the replacement text
    // must also leave the closing tag out.
    const std::string firstEnd = base.substr(base.find("<End>"), base.find("</End>") - base.find("<End>"));
    // The curve's Center moved onto its Start.
    const std::size_t curve = base.find("<Curve");
    // Searching from the Curve tag finds the arc's Start and not that of an earlier element. The 7
    // steps over the tag itself, as the 8 does for Center below.
    const std::size_t curveStart = base.find("<Start>", curve) + 7;
    const std::string arcStart = base.substr(curveStart, base.find("</Start>", curveStart) - curveStart);
    const std::size_t center = base.find("<Center>", curve) + 8;
    const std::string arcCenter = base.substr(center, base.find("</Center>", center) - center);
    // Most cases expect the station where the faulty element starts. The first expects the end of
    // its element: the changed straight is 100.002 m long, and 500 + 100.002 = 600.002. The
    // polyline is added after five elements, so it is the sixth and lies at 840. Without any
    // element there is no number to give, and the alignment's own start, 500, is stated.
    const struct {
        const char* name;
        std::string xml;
        ProblemKind kind;
        Severity severity;
        int element;      // 1-based, -1 for none
        double station;   // where the message puts it
        const char* says; // in its text
    } cases[] = {
        {"the first straight ends 2 mm from where the spiral starts",
         replaced(firstEnd, "<End>1100.002000 2000.000000"), ProblemKind::ElementsDoNotMeet, Severity::Error, 1,
         600.002, "0.002 m"},
        {"a spiral 8 mm longer than its End", replaced("length=\"50.000000\"", "length=\"50.008000\""),
         ProblemKind::SpiralEndMismatch, Severity::Error, 2, 600.0, "缓和曲线"},
        {"a cubic spiral", replaced("spiType=\"clothoid\"", "spiType=\"cubicParabola\""),
         ProblemKind::UnknownSpiralType, Severity::Error, 2, 600.0, "cubicParabola"},
        {"a curve whose Center is its Start", replaced("<Center>" + arcCenter, "<Center>" + arcStart),
         ProblemKind::CurveWithoutRadius, Severity::Error, 3, 650.0, "没有半径"},
        {"a direction off by a tenth of a radian", replaced("dir=\"0.000000000000\"", "dir=\"0.100000000000\""),
         ProblemKind::DirectionDiffers, Severity::Warning, 1, 500.0, "dir"},
        {"an arc's length 5 mm off", replaced("length=\"60.000000\"", "length=\"60.005000\""),
         ProblemKind::ElementValueDiffers, Severity::Warning, 3, 650.0, "length"},
        // Written to the centimetre: within 1.5 cm it is the rounding, a note.
        {"an arc's length to the centimetre", replaced("length=\"60.000000\"", "length=\"60.01\""),
         ProblemKind::ElementValueDiffers, Severity::Note, 3, 650.0, "舍入"},
        {"an arc's length to the centimetre 3 cm off", replaced("length=\"60.000000\"", "length=\"60.03\""),
         ProblemKind::ElementValueDiffers, Severity::Warning, 3, 650.0, "length"},
        {"a polyline among the elements",
         replaced("</CoordGeom>", "<IrregularLine><Start>0 0</Start><End>1 1</End><PntList2D>0 0 1 1</PntList2D></IrregularLine></CoordGeom>"),
         ProblemKind::UnsupportedContent, Severity::Error, 6, 840.0, "IrregularLine"},
        {"no element at all", std::regex_replace(base, std::regex("<CoordGeom>[\\s\\S]*</CoordGeom>"), "<CoordGeom/>"),
         ProblemKind::NoElements, Severity::Error, -1, 500.0, "没有任何线元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LandXmlContents contents = readOk(c.xml);
        ASSERT_EQ(contents.alignments.size(), 1u);
        const LandXmlAlignment& a = contents.alignments.front();
        // Looks for the expected kind among the problems and lets others stand beside it, since
        // one changed value can disturb more than one check.
        const auto found = std::find_if(a.problems.begin(), a.problems.end(),
                                        [&](const RouteProblem& p) { return p.kind == c.kind; });
        ASSERT_NE(found, a.problems.end()) << problemsText(a.problems);
        EXPECT_EQ(found->severity, c.severity);
        EXPECT_EQ(found->element, c.element);
        EXPECT_NEAR(found->station, c.station, 1e-6);
        const std::string text = problemText(*found);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        if (c.element > 0) {
            // The text must begin with the element's number and a chainage. The K0 holds because
            // this road stays below 1000 m.
            const std::string place = "第 " + std::to_string(c.element) + " 个线元（K0+";
            EXPECT_EQ(text.rfind(place, 0), 0u) << text;
        }
        // An error leaves no road to use; a warning leaves it whole.
        EXPECT_EQ(a.alignment.elements.empty(), c.severity == Severity::Error);
    }
}

// A stated direction is a check, read in the file's direction unit and
// counted either way from north; it is reported when it differs by more
// than a second, or than half the last digit it is written to.
TEST(LandXmlProblems, ADirectionIsComparedInItsUnitToThePrecisionItIsWrittenTo)
{
    // The limit is the larger of one second and half the last written digit. 330.01 in degrees is
    // 36″ off with a limit of 18″ and is reported; 330.0002 is 0.72″ off and passes by the one
    // second. In dd.mm.ss, 330.01 means 330°01′: it is 60″ off with a limit of 30″.
    const struct {
        const char* unit;
        const char* dir;
        bool reported;
        const char* why;
    } cases[] = {
        {"decimal degrees", "330.00", false, "counter-clockwise from north, as the schema counts"},
        {"decimal degrees", "30.00", false, "clockwise from north, as many programs write"},
        {"decimal degrees", "330.01", true, "36″ off, written to 36″"},
        {"decimal degrees", "330.004", true, "14.4″ off, written to 3.6″"},
        {"decimal degrees", "330.0002", false, "0.7″ off"},
        {"decimal dd.mm.ss", "330.0000", false, "whole seconds"},
        {"decimal dd.mm.ss", "329.5958", true, "2″ off, written to the second"},
        {"decimal dd.mm.ss", "330.00", false, "written to the minute"},
        {"decimal dd.mm.ss", "330.01", true, "a minute off"},
        {"grads", "366.6667", false, "grads, to 0.16″"},
        {"grads", "33.3333", false, "grads, clockwise"},
        {"grads", "366.6700", true, "10.8″ off"},
        {"radians", "5.759586531581", false, "radians, 330°"},
        {"radians", "5.759596", true, "2″ off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.dir + ": " + c.why);
        // The straight runs from the origin to 866.0254 500, with the first coordinate to the
        // north, so its azimuth is atan2(500, 866.0254) = 30°. Counted the other way from north
        // that is 330°, hence the two accepted readings in the table.
        const std::string xml =
            std::string("<LandXML version=\"1.2\"><Units><Metric linearUnit=\"meter\" directionUnit=\"") + c.unit +
            "\"/></Units><Alignments><Alignment name=\"D\" length=\"1000\" staStart=\"0\"><CoordGeom>"
            "<Line dir=\"" + c.dir + "\"><Start>0 0</Start><End>866.0254037844 500.0000000000</End></Line>"
            "</CoordGeom></Alignment></Alignments></LandXML>";
        const LandXmlContents contents = readOk(xml);
        const std::vector<RouteProblem>& problems = contents.alignments.front().problems;
        EXPECT_EQ(!problems.empty(), c.reported) << problemsText(problems);
        if (!problems.empty()) {
            EXPECT_EQ(problems.front().kind, ProblemKind::DirectionDiffers);
            EXPECT_EQ(problems.front().severity, Severity::Warning);
            // The computed direction is given in degrees and clockwise from north, whatever unit
            // the file uses.
            EXPECT_NEAR(problems.front().computed, 30.0, 1e-9);
        }
    }
}

// A file whose every direction is counted another way (from the east,
// counter-clockwise) is one warning for the file, not one per element;
// directions that differ each by their own angle stay each element's.
TEST(LandXmlProblems, AWholeFileInAnotherDirectionConventionIsOneWarning)
{
    // Three straights at azimuths 30°, 90° and 150°.
    const auto xmlWith = [](const char* dir1, const char* dir2, const char* dir3) {
        // The points stay the same and just the three stated directions vary. A difference the
        // reader finds therefore comes from the directions, not from the geometry.
        return std::string("<LandXML version=\"1.2\"><Units><Metric linearUnit=\"meter\" directionUnit=\"decimal "
                           "degrees\"/></Units><Alignments><Alignment name=\"D\" staStart=\"0\"><CoordGeom>") +
               "<Line dir=\"" + dir1 + "\"><Start>0 0</Start><End>866.0254037844 500.0000000000</End></Line>" +
               "<Line dir=\"" + dir2 + "\"><Start>866.0254037844 500.0000000000</Start><End>866.0254037844 1500.0000000000</End></Line>" +
               "<Line dir=\"" + dir3 + "\"><Start>866.0254037844 1500.0000000000</Start><End>0 2000.0000000000</End></Line>" +
               "</CoordGeom></Alignment></Alignments></LandXML>";
    };
    // conventions and differs are the numbers of problems expected of each kind. Turned by the
    // same 2° the three directions share one difference, which makes one warning; 31, 95 and 160
    // are off by 1°, 5° and 10°, which makes three.
    const struct {
        const char* name;
        std::string xml;
        int conventions;
        int differs;
    } cases[] = {
        {"every direction from the east, counter-clockwise", xmlWith("60.00", "0.00", "300.00"), 1, 0},
        {"every direction turned by the same 2°", xmlWith("32.00", "92.00", "152.00"), 1, 0},
        {"as the schema counts", xmlWith("330.00", "270.00", "210.00"), 0, 0},
        {"one typo among good ones", xmlWith("30.00", "95.00", "150.00"), 0, 1},
        {"each off by its own angle", xmlWith("31.00", "95.00", "160.00"), 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LandXmlContents contents = readOk(c.xml);
        const std::vector<RouteProblem>& problems = contents.alignments.front().problems;
        const auto count = [&](ProblemKind kind) {
            return std::count_if(problems.begin(), problems.end(), [kind](const RouteProblem& p) { return p.kind == kind; });
        };
        EXPECT_EQ(count(ProblemKind::DirectionConvention), c.conventions) << problemsText(problems);
        EXPECT_EQ(count(ProblemKind::DirectionDiffers), c.differs) << problemsText(problems);
        // The two counts must account for the whole list, so a problem of another kind fails the
        // case.
        EXPECT_EQ(problems.size(), static_cast<std::size_t>(c.conventions + c.differs)) << problemsText(problems);
        for (const RouteProblem& p : problems) EXPECT_EQ(p.severity, Severity::Warning);
    }
    // Read counter-clockwise from north, 60, 0 and 300 are the azimuths 300°, 0° and 60°. Each is
    // 90° short of the true 30°, 90° and 150°, and this shared difference is the one the text must
    // state. Read clockwise they would be off by 30°, -90° and 150°, which have nothing in common.
    const LandXmlContents east = readOk(xmlWith("60.00", "0.00", "300.00"));
    const std::string text = problemText(east.alignments.front().problems.front());
    EXPECT_NE(text.find("全部 3 个方位角"), std::string::npos) << text;
    EXPECT_NE(text.find("相差 90°00′00.0″"), std::string::npos) << text;
}

TEST(LandXmlProblems, StationEquationsTheRouteCannotUseAreErrorsNamingTheirLine)
{
    const Alignment road = chainOf("E", {0, 0}, 0.0, 0.0, {{ElementKind::Line, 300, 0, 0, 0}});
    const std::string base = landXmlText(road, fixedStamp());
    // Replacing zero characters inserts the equation as a line of its own just before the closing
    // tag of the alignment, after the elements.
    const auto withEquation = [&](const std::string& equation) {
        std::string text = base;
        text.replace(text.find("    </Alignment>"), 0, "      " + equation + "\n");
        return text;
    };
    // The road is a single straight from station 0 to 300. An equation at 400 lies beyond it; one
    // at 100 that states 100.5 as its back chainage contradicts its own place by half a metre,
    // which is a warning and not an error.
    const struct {
        const char* name;
        std::string xml;
        ProblemKind kind;
        Severity severity;
    } cases[] = {
        {"stations decreasing after it",
         withEquation("<StaEquation staInternal=\"100\" staAhead=\"90\" staIncrement=\"decreasing\"/>"),
         ProblemKind::UnsupportedContent, Severity::Error},
        {"beyond the end of the road", withEquation("<StaEquation staInternal=\"400\" staAhead=\"410\"/>"),
         ProblemKind::EquationNotOnRoute, Severity::Error},
        {"a back chainage that disagrees with its place",
         withEquation("<StaEquation staInternal=\"100\" staBack=\"100.5\" staAhead=\"110\"/>"),
         ProblemKind::ElementValueDiffers, Severity::Warning},
    };
    // The inserted line takes the place of the closing tag, so its number is the count of line
    // breaks before that tag, plus one. It can be counted in the unchanged text and is the same
    // for the three cases.
    const int equationLine = 1 + static_cast<int>(std::count(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(base.find("    </Alignment>")), '\n'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LandXmlContents contents = readOk(c.xml);
        const LandXmlAlignment& a = contents.alignments.front();
        // Exactly one problem is expected, so an unusable equation must not bring further messages
        // with it.
        ASSERT_EQ(a.problems.size(), 1u) << problemsText(a.problems);
        EXPECT_EQ(a.problems[0].kind, c.kind);
        EXPECT_EQ(a.problems[0].severity, c.severity);
        EXPECT_EQ(a.problems[0].row, equationLine);
        // rfind from position 0 finds the text at the very beginning or not at all, so this asks
        // that the message start with the line number.
        EXPECT_EQ(problemText(a.problems[0]).rfind("第 " + std::to_string(equationLine) + " 行", 0), 0u)
            << problemText(a.problems[0]);
    }
}

}  // namespace
}  // namespace tav::route
