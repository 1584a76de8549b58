// The route's stake table (逐桩坐标表) on routes built by hand: every stake,
// main point and side stake against the reference geometry; 整桩号 in the
// displayed chainage restarting after each 断链, 整桩距 along the road; key
// points and equation points inserted once; stretches and extra chainages.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "route_fixture.h"
#include "route_queries.h"
#include "route_stakes.h"

namespace tav::route {
namespace {

using testing::ReferencePose;
using testing::ReferenceRoute;

constexpr double stakeTolerance = 0.0005;  // 0.5 mm
constexpr double secondsTolerance = 1.0;   // 1″

// The survey route's displayed chainage by hand: continuous up to the 长链
// at 11020, 40 m less after it, 14.322 m more after the 短链 at 12385.678;
// the 40 m after the 长链 show their chainages a second time.
Chainage surveyChainage(double station)
{
    if (station < testing::longChainStation) return {station, 1};
    if (station < testing::shortChainStation) {
        const bool repeated = station <= testing::longChainStation + 40 + 1e-9;
        return {station - 40, repeated ? 2 : 1};
    }
    return {station + 14.322, 1};
}

StakeRequest surveyRequest()
{
    StakeRequest request;
    request.interval = 20;
    request.curveInterval = 10;
    request.offsets = {{7.5, 7.5}, {12.0, 15.25}};
    return request;
}

std::vector<RouteStake> surveyStakes(const ReferenceRoute& route, const StakeRequest& request)
{
    return routeStakes(route.alignment(), stationMap(route.alignment()), request);
}

TEST(RouteStakes, EveryStakeAndSideStakeLiesOnTheReferenceRoad)
{
    const ReferenceRoute route = testing::surveyRoute();
    const StakeRequest request = surveyRequest();
    const std::vector<RouteStake> stakes = surveyStakes(route, request);
    ASSERT_GT(stakes.size(), 200u);
    double worst = 0;
    double worstSeconds = 0;
    for (const RouteStake& stake : stakes) {
        const ReferencePose centre = route.at(stake.station);
        worst = std::max(worst, testing::distance(stake.point, centre));
        worstSeconds = std::max(worstSeconds, testing::arcSeconds(stake.azimuth, centre.azimuth));
        ASSERT_LT(testing::distance(stake.point, centre), stakeTolerance) << stake.station;
        ASSERT_LT(testing::arcSeconds(stake.azimuth, centre.azimuth), secondsTolerance) << stake.station;
        ASSERT_EQ(stake.sides.size(), request.offsets.size());
        for (std::size_t i = 0; i < request.offsets.size(); ++i) {
            const ReferencePose left = route.offsetAt(stake.station, -request.offsets[i].left);
            const ReferencePose right = route.offsetAt(stake.station, request.offsets[i].right);
            ASSERT_LT(testing::distance(stake.sides[i].left, left), stakeTolerance) << stake.station;
            ASSERT_LT(testing::distance(stake.sides[i].right, right), stakeTolerance) << stake.station;
        }
    }
    RecordProperty("worst_point_mm", std::to_string(worst * 1000));
    RecordProperty("worst_azimuth_seconds", std::to_string(worstSeconds));
}

TEST(RouteStakes, ShowTheirDisplayedChainageAcrossBothEquations)
{
    const ReferenceRoute route = testing::surveyRoute();
    for (const RouteStake& stake : surveyStakes(route, surveyRequest())) {
        const Chainage expected = surveyChainage(stake.station);
        EXPECT_NEAR(stake.chainage.value, expected.value, 1e-6) << stake.station;
        EXPECT_EQ(stake.chainage.occurrence, expected.occurrence) << stake.station;
        EXPECT_EQ(stake.backChainage.has_value(), stake.kind == StakeKind::Equation) << stake.station;
    }
}

TEST(RouteStakes, RegularStakesAreWholeMultiplesWithNoneMissing)
{
    // 20 m on straights, 10 m on spirals and arcs: each regular stake is a
    // whole multiple of its element's interval, and no two stakes of one
    // stretch of chainages lie farther apart than the interval there.
    const ReferenceRoute route = testing::surveyRoute();
    const Alignment& alignment = route.alignment();
    const std::vector<RouteStake> stakes = surveyStakes(route, surveyRequest());
    for (const RouteStake& stake : stakes) {
        if (stake.kind != StakeKind::Regular) continue;
        const Element& element = alignment.elements[static_cast<std::size_t>(stake.element)];
        const double interval = element.kind == ElementKind::Line ? 20 : 10;
        const double atJoint = std::min(std::abs(stake.station - element.startStation),
                                        std::abs(stake.station - element.startStation - element.length));
        const double multiple = stake.chainage.value / interval;
        if (atJoint > 1e-6) {
            EXPECT_NEAR(multiple, std::round(multiple), 1e-9) << stake.station;
        } else {
            // At a joint it belongs to either side's interval.
            EXPECT_NEAR(stake.chainage.value / 10, std::round(stake.chainage.value / 10), 1e-9) << stake.station;
        }
    }
    for (std::size_t i = 1; i < stakes.size(); ++i) {
        const RouteStake& a = stakes[i - 1];
        const RouteStake& b = stakes[i];
        EXPECT_GT(b.station - a.station, stakeTolerance) << a.station;
        const bool onCurve = alignment.elements[static_cast<std::size_t>(a.element)].kind != ElementKind::Line &&
                             alignment.elements[static_cast<std::size_t>(b.element)].kind != ElementKind::Line &&
                             a.element == b.element;
        EXPECT_LE(b.station - a.station, (onCurve ? 10 : 20) + 1e-9) << a.station;
    }
}

TEST(RouteStakes, EveryKeyPointIsOneNamedStake)
{
    const ReferenceRoute route = testing::surveyRoute();
    StakeRequest request = surveyRequest();
    // An extra chainage 0.2 mm from JD1's ZH is that ZH.
    request.extraStations = {10412.3702};
    const std::vector<RouteStake> stakes = surveyStakes(route, request);
    std::vector<const RouteStake*> keys;
    for (const RouteStake& stake : stakes)
        if (stake.kind == StakeKind::Key) keys.push_back(&stake);
    const std::vector<KeyPoint>& expected = route.alignment().keyPoints;
    // BP, EP; ZH HY QZ YH HZ of JD1, JD2 and JD4; ZY QZ YZ of JD3.
    ASSERT_EQ(expected.size(), 2u + 15u + 3u);
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i]->key, expected[i].kind) << i;
        EXPECT_NEAR(keys[i]->station, expected[i].station, 1e-9) << i;
        EXPECT_EQ(keys[i]->jd, expected[i].jd) << i;
        const ReferencePose centre = route.at(expected[i].station);
        EXPECT_LT(testing::distance(keys[i]->point, centre), stakeTolerance) << i;
    }
    for (const RouteStake& stake : stakes) EXPECT_NE(stake.kind, StakeKind::Extra);
}

struct ExpectedStake {
    StakeKind kind;
    double station;
    double value;
    int occurrence;
    std::optional<double> back;
};

struct StretchCase {
    const char* name;
    std::optional<double> from, to;
    bool evenSpacing;
    std::vector<double> extra;
    double windowFrom, windowTo;  // the stakes compared, continuous
    std::vector<ExpectedStake> expected;
};

class StakeSequences : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StakeSequences, FollowTheChainagesOnTheGround)
{
    const StretchCase& c = GetParam();
    const ReferenceRoute route = testing::surveyRoute();
    StakeRequest request = surveyRequest();
    request.fromStation = c.from;
    request.toStation = c.to;
    request.fromStretchStart = c.evenSpacing;
    request.extraStations = c.extra;
    std::vector<const RouteStake*> window;
    const std::vector<RouteStake> stakes = surveyStakes(route, request);
    for (const RouteStake& stake : stakes)
        if (stake.station >= c.windowFrom && stake.station <= c.windowTo) window.push_back(&stake);
    ASSERT_EQ(window.size(), c.expected.size());
    for (std::size_t i = 0; i < window.size(); ++i) {
        const RouteStake& got = *window[i];
        const ExpectedStake& want = c.expected[i];
        EXPECT_EQ(got.kind, want.kind) << i;
        EXPECT_NEAR(got.station, want.station, 1e-6) << i;
        EXPECT_NEAR(got.chainage.value, want.value, 1e-6) << i;
        EXPECT_EQ(got.chainage.occurrence, want.occurrence) << i;
        ASSERT_EQ(got.backChainage.has_value(), want.back.has_value()) << i;
        if (want.back) {
            EXPECT_NEAR(got.backChainage->value, *want.back, 1e-9) << i;
            EXPECT_EQ(got.backChainage->occurrence, 1) << i;
        }
    }
    if (c.from && !stakes.empty()) {
        EXPECT_GE(stakes.front().station, *c.from - 1e-9);
    }
    if (c.to && !stakes.empty()) {
        EXPECT_LE(stakes.back().station, *c.to + 1e-9);
    }
}

constexpr StakeKind R = StakeKind::Regular;
constexpr StakeKind Q = StakeKind::Equation;
constexpr StakeKind X = StakeKind::Extra;
constexpr StakeKind Key = StakeKind::Key;
INSTANTIATE_TEST_SUITE_P(
    SurveyRoute, StakeSequences,
    ::testing::Values(
        StretchCase{"whole_chainages_repeat_after_the_long_chain",
                    {}, {}, false, {}, 10950, 11090,
                    {{R, 10960, 10960, 1, {}}, {R, 10980, 10980, 1, {}}, {R, 11000, 11000, 1, {}},
                     {Q, 11020, 10980, 2, 11020}, {R, 11040, 11000, 2, {}}, {R, 11060, 11020, 2, {}},
                     {R, 11080, 11040, 1, {}}}},
        StretchCase{"whole_chainages_restart_from_the_ahead_chainage_of_the_short_chain",
                    {}, {}, false, {}, 12330, 12430,
                    {{R, 12340, 12300, 1, {}}, {R, 12360, 12320, 1, {}}, {R, 12380, 12340, 1, {}},
                     {Q, 12385.678, 12400, 1, 12345.678}, {R, 12405.678, 12420, 1, {}},
                     {R, 12425.678, 12440, 1, {}}}},
        StretchCase{"a_stretch_across_the_short_chain",
                    12300, 12500, false, {}, 0, 1e9,
                    {{R, 12300, 12260, 1, {}}, {R, 12320, 12280, 1, {}}, {R, 12340, 12300, 1, {}},
                     {R, 12360, 12320, 1, {}}, {R, 12380, 12340, 1, {}}, {Q, 12385.678, 12400, 1, 12345.678}, {R, 12405.678, 12420, 1, {}},
                     {R, 12425.678, 12440, 1, {}}, {R, 12445.678, 12460, 1, {}}, {R, 12465.678, 12480, 1, {}},
                     {R, 12485.678, 12500, 1, {}}}},
        StretchCase{"even_spacing_from_the_stretch_start_meets_a_key_point",
                    10405, 10455, true, {}, 0, 1e9,
                    {{R, 10405, 10405, 1, {}}, {Key, 10412.37, 10412.37, 1, {}}, {R, 10425, 10425, 1, {}},
                     {R, 10445, 10445, 1, {}}}},
        StretchCase{"even_spacing_goes_on_along_the_ground_through_the_long_chain",
                    11000, 11070, true, {}, 0, 1e9,
                    {{R, 11000, 11000, 1, {}}, {Q, 11020, 10980, 2, 11020}, {R, 11040, 11000, 2, {}},
                     {R, 11060, 11020, 2, {}}}},
        StretchCase{"extra_chainages_inserted_and_one_on_a_whole_stake_kept_once",
                    10000, 10061, false, {10033.3, 10040, 10070}, 0, 1e9,
                    {{Key, 10000, 10000, 1, {}}, {R, 10020, 10020, 1, {}}, {X, 10033.3, 10033.3, 1, {}},
                     {X, 10040, 10040, 1, {}}, {R, 10060, 10060, 1, {}}}}),
    [](const ::testing::TestParamInfo<StretchCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(RouteStakes, ElementsAndJdsOfTheStakes)
{
    const ReferenceRoute route = testing::surveyRoute();
    for (const RouteStake& stake : surveyStakes(route, surveyRequest())) {
        const std::optional<int> element = elementAt(route.alignment(), stake.station);
        ASSERT_TRUE(element.has_value());
        EXPECT_EQ(stake.element, *element) << stake.station;
        if (stake.kind != StakeKind::Key) {
            EXPECT_EQ(stake.jd, route.alignment().elements[static_cast<std::size_t>(*element)].jd) << stake.station;
        }
    }
}

TEST(RouteStakes, AKeyPointOnAWholeChainageIsOneStakeAndAnEquationThereCarriesBothChainages)
{
    // The angle point at 200 is a whole multiple of 20, as are BP and EP.
    const ReferenceRoute plain = testing::anglePoint();
    StakeRequest request;
    request.interval = 20;
    const std::vector<RouteStake> stakes = routeStakes(plain.alignment(), stationMap(plain.alignment()), request);
    ASSERT_EQ(stakes.size(), 21u);
    EXPECT_EQ(stakes[0].kind, StakeKind::Key);
    EXPECT_EQ(stakes[0].key, KeyPointKind::BP);
    EXPECT_EQ(stakes[10].kind, StakeKind::Key);
    EXPECT_EQ(stakes[10].key, KeyPointKind::JD);
    EXPECT_EQ(stakes[10].jd, 1);
    EXPECT_EQ(stakes[20].key, KeyPointKind::EP);
    // At the corner the stake takes the tangent ahead.
    EXPECT_LT(testing::arcSeconds(stakes[10].azimuth, plain.at(200.0).azimuth), 1e-6);

    // A 短链 K0+200 = K0+250 at the angle point: one stake, the JD, showing
    // both chainages; the whole stakes go on from K0+260 to K0+440, and EP
    // shows K0+450.
    Alignment chained = plain.alignment();
    chained.equations = {{200, 250, "", 3}};
    const std::vector<RouteStake> across = routeStakes(chained, stationMap(chained), request);
    ASSERT_EQ(across.size(), 22u);
    EXPECT_EQ(across[10].kind, StakeKind::Key);
    EXPECT_EQ(across[10].key, KeyPointKind::JD);
    EXPECT_NEAR(across[10].chainage.value, 250, 1e-9);
    ASSERT_TRUE(across[10].backChainage.has_value());
    EXPECT_NEAR(across[10].backChainage->value, 200, 1e-9);
    EXPECT_NEAR(across[11].chainage.value, 260, 1e-9);
    EXPECT_NEAR(across[11].station, 210, 1e-9);
    EXPECT_NEAR(across[20].chainage.value, 440, 1e-9);
    EXPECT_NEAR(across[20].station, 390, 1e-9);
    EXPECT_EQ(across[21].key, KeyPointKind::EP);
    EXPECT_NEAR(across[21].chainage.value, 450, 1e-9);
}

TEST(RouteStakes, NoRegularStakesWithoutAPositiveInterval)
{
    const ReferenceRoute route = testing::anglePoint();
    for (const double interval : {0.0, -20.0}) {
        StakeRequest request;
        request.interval = interval;
        const std::vector<RouteStake> stakes = routeStakes(route.alignment(), stationMap(route.alignment()), request);
        ASSERT_EQ(stakes.size(), 3u) << interval;  // BP, JD, EP
        for (const RouteStake& stake : stakes) EXPECT_EQ(stake.kind, StakeKind::Key);
    }
}

TEST(RouteStakes, TheBoundOnRegularStakesHoldsAndATableBeyondTheMostIsRefused)
{
    const ReferenceRoute route = testing::surveyRoute();
    for (const bool evenSpacing : {false, true}) {
        StakeRequest request = surveyRequest();
        request.fromStretchStart = evenSpacing;
        std::size_t regular = 0;
        for (const RouteStake& stake : surveyStakes(route, request)) regular += stake.kind == StakeKind::Regular;
        const double bound = regularStakeBound(route.alignment(), request);
        EXPECT_GE(bound, static_cast<double>(regular)) << evenSpacing;
        // Not so loose that it would refuse what fits: within two stakes per
        // element, one per equation and one per key point and equation point
        // (where a regular stake gave way) of the count.
        EXPECT_LE(bound, static_cast<double>(regular) + 2.0 * 15 + 3 + 20 + 2) << evenSpacing;
    }
    // A tenth of a millimetre over 3.25 km: 32 million stakes.
    StakeRequest tiny = surveyRequest();
    tiny.interval = 0.0001;
    tiny.curveInterval.reset();
    EXPECT_GT(regularStakeBound(route.alignment(), tiny), mostRegularStakes);
    EXPECT_TRUE(surveyStakes(route, tiny).empty());
}

// A straight at a chainage no road has (4e87 m, as a hostile JD table file
// gives its BP): no whole multiple of the interval can be told apart there,
// so it has BP and EP and no regular stake at a chainage off the road. The
// multiples were cast to a 64-bit integer that cannot hold them (found by
// fuzz_jd_table): clang's UndefinedBehaviorSanitizer stops this test there;
// gcc's leaves float-to-integer casts unchecked.
TEST(RouteStakes, AChainageBeyondAnyRoadGivesNoStakeOffIt)
{
    Alignment alignment;
    Element straight;
    straight.startStation = 4.322e87;
    straight.length = 300;
    alignment.elements.push_back(straight);
    for (const bool evenSpacing : {false, true}) {
        StakeRequest request;
        request.interval = 20;
        request.fromStretchStart = evenSpacing;
        const std::vector<RouteStake> stakes = routeStakes(alignment, stationMap(alignment), request);
        ASSERT_GE(stakes.size(), 2u) << evenSpacing;
        EXPECT_EQ(stakes.front().key, KeyPointKind::BP) << evenSpacing;
        EXPECT_EQ(stakes.back().key, KeyPointKind::EP) << evenSpacing;
        for (const RouteStake& stake : stakes) {
            EXPECT_GE(stake.chainage.value, startStation(alignment)) << evenSpacing;
            EXPECT_LE(stake.chainage.value, endStation(alignment)) << evenSpacing;
        }
    }
}

TEST(RouteStakes, NumbersThatAreNotNumbersAreLeftOut)
{
    const ReferenceRoute route = testing::anglePoint();
    StakeRequest request;
    request.interval = 100;
    request.fromStation = std::nan("");
    request.extraStations = {std::nan(""), 150};
    const std::vector<RouteStake> stakes = routeStakes(route.alignment(), stationMap(route.alignment()), request);
    // From the start (the stretch's start not a number): BP 0, 100, 150, JD 200, 300, EP 400.
    ASSERT_EQ(stakes.size(), 6u);
    EXPECT_EQ(stakes[2].kind, StakeKind::Extra);
    EXPECT_NEAR(stakes[2].station, 150, 1e-9);
}


// Made piece by piece, the stakes are those of the whole stretch at once,
// field for field and in the same order: pieces of one stake, of seven and
// of a thousand, on the survey route with both 断链, for 整桩号 and 整桩距,
// a stretch, extra chainages on the joints of pieces, and spacing below the
// half millimetre at which stakes are one place (so places run over the
// joins of pieces).
struct PieceCase {
    const char* name;
    double interval;
    std::optional<double> curveInterval;
    bool fromStretchStart;
    std::optional<double> from, to;
    std::vector<double> extra;
};

class StakesInPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(StakesInPieces, AreTheStakesOfTheWholeStretch)
{
    const PieceCase& c = GetParam();
    const ReferenceRoute route = testing::surveyRoute();
    const StationMap map = stationMap(route.alignment());
    StakeRequest request;
    request.interval = c.interval;
    request.curveInterval = c.curveInterval;
    request.fromStretchStart = c.fromStretchStart;
    request.fromStation = c.from;
    request.toStation = c.to;
    request.extraStations = c.extra;
    request.offsets = {{7.5, 7.5}};
    std::vector<RouteStake> whole;
    forEachRouteStake(route.alignment(), map, request, [&](const RouteStake& s) { whole.push_back(s); },
                      std::size_t{1} << 40);
    ASSERT_GT(whole.size(), 10u);
    for (const std::size_t perPiece : {std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
        std::vector<RouteStake> pieces;
        forEachRouteStake(route.alignment(), map, request, [&](const RouteStake& s) { pieces.push_back(s); },
                          perPiece);
        ASSERT_EQ(pieces.size(), whole.size()) << perPiece;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const RouteStake& a = whole[i];
            const RouteStake& b = pieces[i];
            ASSERT_EQ(a.kind, b.kind) << perPiece << " stake " << i;
            ASSERT_EQ(a.key, b.key) << perPiece << " stake " << i;
            ASSERT_EQ(a.station, b.station) << perPiece << " stake " << i;
            ASSERT_EQ(a.chainage.value, b.chainage.value) << perPiece << " stake " << i;
            ASSERT_EQ(a.chainage.occurrence, b.chainage.occurrence) << perPiece << " stake " << i;
            ASSERT_EQ(a.backChainage.has_value(), b.backChainage.has_value()) << perPiece << " stake " << i;
            ASSERT_EQ(a.point, b.point) << perPiece << " stake " << i;
            ASSERT_EQ(a.jd, b.jd) << perPiece << " stake " << i;
            ASSERT_EQ(a.sides.size(), b.sides.size()) << perPiece << " stake " << i;
            ASSERT_EQ(a.sides[0].left, b.sides[0].left) << perPiece << " stake " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Survey, StakesInPieces,
    ::testing::Values(
        PieceCase{"whole_chainages", 5, 2.5, false, std::nullopt, std::nullopt, {}},
        PieceCase{"even_spacing_over_a_stretch", 3.7, std::nullopt, true, 10400.0, 12900.0, {}},
        PieceCase{"extra_chainages_on_the_joins", 1, std::nullopt, false, std::nullopt, std::nullopt,
                  {10007.0, 10007.0003, 10700.0, 11020.0, 12385.678}},
        PieceCase{"places_closer_than_half_a_millimetre", 0.0003, std::nullopt, false, 11019.9, 11020.1, {}},
        PieceCase{"even_spacing_closer_than_half_a_millimetre", 0.0002, std::nullopt, true, 12385.6, 12385.7, {}}),
    [](const ::testing::TestParamInfo<PieceCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tav::route
