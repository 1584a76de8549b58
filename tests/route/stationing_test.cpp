// Displayed chainages across station equations (断链): the map both ways, the
// repeats of a 长链 told apart by their occurrence, the gap of a 短链, and
// the problems of the equations themselves.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "stationing.h"

namespace tav::route {
namespace {

// Stationing needs only where the elements lie along the road and what kind
// they are: K1+000 to K4+000 continuous, a spiral-arc-spiral curve from
// K1+500 to K2+000, straights either side.
Alignment stretchOfRoad(std::vector<StationEquation> equations)
{
    // The pieces must join end to end: 1000 + 500 = 1500, then 1600, 1900 and 2000, and finally
    // 2000 + 2000 = 4000. The chainages expected by the tests below rest on these ends, so
    // changing one length moves the end of the route or the limits of the curve.
    Alignment alignment;
    const struct {
        ElementKind kind;
        double start, length;
    } pieces[] = {{ElementKind::Line, 1000, 500},
                  {ElementKind::Clothoid, 1500, 100},
                  {ElementKind::Arc, 1600, 300},
                  {ElementKind::Clothoid, 1900, 100},
                  {ElementKind::Line, 2000, 2000}};
    // Kind, start and length are set and the other fields of an element keep their defaults, so a
    // test that needs coordinates or radii cannot use this road.
    for (const auto& piece : pieces) {
        Element element;
        element.kind = piece.kind;
        element.startStation = piece.start;
        element.length = piece.length;
        alignment.elements.push_back(element);
    }
    alignment.equations = std::move(equations);
    return alignment;
}

// A 长链 of 50 m at K2+300 = K2+250 (K2+250 to K2+300 occur twice), then a
// 短链 of 100 m at K3+000 = K3+100 (K3+000 to K3+100 are not on the route).
// Continuous stations: the 长链 at 2300, the 短链 at 3050; the end 4000
// shows K4+050.
Alignment longAndShortChain()
{
    // Each equation gives back, then ahead, as displayed figures. The first shifts the display by
    // 2250 - 2300 = -50. The back 3000 of the second is read with that shift in force, which puts
    // it at 3050 continuous, and its +100 brings the total to +50.
    return stretchOfRoad({{2300, 2250, "长链", 12}, {3000, 3100, "短链", 13}});
}

struct Shown {
    const char* name;
    double station;
    double value;
    int occurrence;
};

// Empty on purpose: it ties the parameter type to the suite name, and each row of the table below
// becomes a test of its own.
class DisplayedChainages : public ::testing::TestWithParam<Shown> {};

TEST_P(DisplayedChainages, ShowTheChainageOfTheirStretchAndItsOccurrence)
{
    const Shown& c = GetParam();
    const StationMap map = stationMap(longAndShortChain());
    const Chainage shown = displayedChainage(map, c.station);
    EXPECT_NEAR(shown.value, c.value, 1e-9);
    EXPECT_EQ(shown.occurrence, c.occurrence);
}

// The shift is 0 before 2300, -50 up to 3050 and +50 from there on, and an equation point already
// belongs to the stretch ahead of it. So 2320 shows 2270 for the second time. At 2350 the display
// is 2300 with occurrence 2, because the back chainage counts as the first pass's place even
// though station 2300 itself shows 2250. One metre on, 2301 was never shown before and is back to
// occurrence 1.
INSTANTIATE_TEST_SUITE_P(
    AcrossALongAndAShortChain, DisplayedChainages,
    ::testing::Values(Shown{"start", 1000, 1000, 1},
                      Shown{"before_the_long_chain_first_pass", 2260, 2260, 1},
                      Shown{"just_behind_the_long_chain", 2299.9, 2299.9, 1},
                      Shown{"long_chain_point_takes_the_ahead_chainage_a_second_time", 2300, 2250, 2},
                      Shown{"repeated_stretch_second_pass", 2320, 2270, 2},
                      Shown{"back_chainage_reached_again", 2350, 2300, 2},
                      Shown{"past_the_repeat", 2351, 2301, 1},
                      Shown{"just_behind_the_short_chain", 3049, 2999, 1},
                      Shown{"short_chain_point_takes_the_ahead_chainage", 3050, 3100, 1},
                      Shown{"after_the_short_chain", 3060, 3110, 1},
                      Shown{"end", 4000, 4050, 1}),
    [](const ::testing::TestParamInfo<Shown>& caseInfo) { return std::string(caseInfo.param.name); });

// A case expects either a station or a problem. Candidates are continuous stations in route order,
// filled for Ambiguous and NoSuchOccurrence and empty otherwise.
struct Typed {
    const char* name;
    double value;
    std::optional<int> occurrence;  // typed with a suffix (n)
    std::optional<double> station;
    std::optional<ChainageProblem> problem;
    std::vector<double> candidates;
};

class TypedChainages : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedChainages, FindTheirPlaceOrSayWhyNot)
{
    const Typed& c = GetParam();
    const StationMap map = stationMap(longAndShortChain());
    // Without a suffix the occurrence 1 is a mere filler, and the last argument says whether it
    // was typed. That flag separates 2270 typed plainly, which is ambiguous, from 2270 with suffix
    // 1, which means the first pass.
    const StationLookup found =
        continuousStation(map, Chainage{c.value, c.occurrence.value_or(1)}, c.occurrence.has_value());
    // Ends the case on a mismatch, so the dereference below never meets an empty optional.
    ASSERT_EQ(found.station.has_value(), c.station.has_value());
    if (c.station) {
        EXPECT_NEAR(*found.station, *c.station, 1e-9);
    }
    EXPECT_EQ(found.problem, c.problem);
    // The sizes must match before the loop indexes both lists by the same i.
    ASSERT_EQ(found.candidates.size(), c.candidates.size());
    for (std::size_t i = 0; i < c.candidates.size(); ++i) EXPECT_NEAR(found.candidates[i], c.candidates[i], 1e-9);
}

// The repeat is closed at both ends: 2250 may be 2250 or 2300, and 2300 may be 2300 or 2350. The
// gap is open at both ends: 3000 and 3100 are the two names of station 3050, while 3000.001 is
// already inside. A suffix that is too high still returns the places that do exist, as 2400 with
// suffix 2 returns 2450.
INSTANTIATE_TEST_SUITE_P(
    AcrossALongAndAShortChain, TypedChainages,
    ::testing::Values(
        Typed{"plain", 1200, {}, 1200, {}, {}},
        Typed{"repeated_without_suffix_names_both_places", 2270, {}, {}, ChainageProblem::Ambiguous, {2270, 2320}},
        Typed{"repeated_first_occurrence", 2270, 1, 2270, {}, {}},
        Typed{"repeated_second_occurrence", 2270, 2, 2320, {}, {}},
        Typed{"repeated_third_occurrence_does_not_exist", 2270, 3, {}, ChainageProblem::NoSuchOccurrence,
              {2270, 2320}},
        Typed{"ahead_chainage_of_the_long_chain_is_repeated", 2250, {}, {}, ChainageProblem::Ambiguous, {2250, 2300}},
        Typed{"back_chainage_of_the_long_chain_is_repeated", 2300, {}, {}, ChainageProblem::Ambiguous, {2300, 2350}},
        Typed{"suffix_on_a_chainage_that_occurs_once", 2400, 1, 2450, {}, {}},
        Typed{"second_occurrence_of_a_chainage_that_occurs_once", 2400, 2, {}, ChainageProblem::NoSuchOccurrence,
              {2450}},
        Typed{"inside_the_short_chain_gap", 3050, {}, {}, ChainageProblem::InGap, {}},
        Typed{"just_inside_the_gap", 3000.001, {}, {}, ChainageProblem::InGap, {}},
        Typed{"back_chainage_of_the_short_chain_is_its_point", 3000, {}, 3050, {}, {}},
        Typed{"ahead_chainage_of_the_short_chain_is_its_point", 3100, {}, 3050, {}, {}},
        Typed{"after_the_short_chain", 3200, {}, 3150, {}, {}},
        Typed{"before_the_start", 999.99, {}, {}, ChainageProblem::OffRoute, {}},
        Typed{"beyond_the_end", 4050.01, {}, {}, ChainageProblem::OffRoute, {}},
        Typed{"end_shown_after_both_chains", 4050, {}, 4000, {}, {}}),
    [](const ::testing::TestParamInfo<Typed>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Stationing, EveryStationComesBackFromItsDisplayedChainageAndOccurrence)
{
    // Steps that are not fractions of the equations' figures land on every
    // kind of place: first and second pass of the repeat, both sides of the
    // gap, the equation points themselves (2300 and 3050 are multiples of
    // 0.25).
    const StationMap map = stationMap(longAndShortChain());
    int secondPasses = 0;
    // A quarter is exact in binary, so the sum gathers no rounding error: the loop hits 2300 and
    // 3050 exactly and includes 4000.
    for (double station = 1000; station <= 4000; station += 0.25) {
        const Chainage shown = displayedChainage(map, station);
        if (shown.occurrence == 2) ++secondPasses;
        // The occurrence is passed as typed even where it is 1, since a lookup without it would be
        // ambiguous within the repeat.
        const StationLookup back = continuousStation(map, shown, true);
        ASSERT_TRUE(back.station.has_value()) << station;
        ASSERT_NEAR(*back.station, station, 1e-6) << station;
        // Outside the closed range 2250 to 2300 a chainage has one place, so it must be found
        // without a suffix too.
        if (shown.occurrence == 1 && (shown.value < 2250 || shown.value > 2300)) {
            const StationLookup plain = continuousStation(map, shown, false);
            ASSERT_TRUE(plain.station.has_value()) << station;
            ASSERT_NEAR(*plain.station, station, 1e-6) << station;
        }
    }
    // 2300 to 2350 continuous shows the repeated 50 m once more, ends included.
    EXPECT_EQ(secondPasses, 201);
}

TEST(Stationing, WithoutEquationsDisplayedIsContinuous)
{
    const StationMap map = stationMap(stretchOfRoad({}));
    ASSERT_EQ(map.stretches.size(), 1u);
    EXPECT_EQ(map.stretches[0].startStation, 1000);
    EXPECT_EQ(map.stretches[0].endStation, 4000);
    // Compared exactly, without a tolerance: with no equation there is no shift to add, so even
    // 1234.5678 must come back bit for bit. An empty station would compare unequal and fail the
    // check.
    for (const double station : {1000.0, 1234.5678, 4000.0}) {
        EXPECT_EQ(displayedChainage(map, station), (Chainage{station, 1}));
        EXPECT_EQ(continuousStation(map, Chainage{station, 1}, false).station, station);
    }
}

TEST(Stationing, TheMapLeavesOutAnEquationThatIsNotOnTheRouteAndPlacesTheNextOne)
{
    // The first equation's back lies beyond the end; the second still shifts
    // the chainages from its own point.
    const StationMap map = stationMap(stretchOfRoad({{9000, 9010, "", 5}, {2500, 2520, "", 6}}));
    ASSERT_EQ(map.stretches.size(), 2u);
    // The index counts in the alignment's list, where the skipped equation still holds place 0.
    // Had its +10 been applied, the second would sit at 2490 and 2600 would show 2630.
    EXPECT_EQ(map.stretches[1].equation, 1);
    EXPECT_NEAR(map.stretches[1].startStation, 2500, 1e-9);
    EXPECT_NEAR(displayedChainage(map, 2600).value, 2620, 1e-9);
}

struct EquationCase {
    const char* name;
    std::vector<StationEquation> equations;
    std::vector<EquationCheck> expected;  // index and kind, in equation order
};

class EquationChecks : public ::testing::TestWithParam<EquationCase> {};

TEST_P(EquationChecks, NameTheEquationThatIsWrong)
{
    const EquationCase& c = GetParam();
    const std::vector<EquationCheck> found = checkEquations(stretchOfRoad(c.equations));
    // Correct equations yield no entry, so the length of the list is itself part of the result and
    // also bounds the loop below.
    ASSERT_EQ(found.size(), c.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].index, c.expected[i].index) << i;
        EXPECT_EQ(found[i].kind, c.expected[i].kind) << i;
    }
}

using K = EquationCheck::Kind;
// An equation's back must lie beyond the ahead of the one before: 2250 after an ahead of 2250 is
// already out of order. The range is tested after shifting, so 4100 behind a +100 equation is the
// end 4000 and passes, while 4100.5 does not. Curve ends are allowed, with 1500.0003 counted as
// 1500. Each equation gets at most one entry: in the last case 1800 also falls in the arc, yet
// OutOfOrder alone is reported.
INSTANTIATE_TEST_SUITE_P(
    OnTheStretchOfRoad, EquationChecks,
    ::testing::Values(
        EquationCase{"long_and_short_chain_on_straights", {{2300, 2250, "", 1}, {3000, 3100, "", 2}}, {}},
        EquationCase{"listed_out_of_chainage_order", {{3000, 3100, "", 1}, {2300, 2250, "", 2}}, {{1, K::OutOfOrder}}},
        EquationCase{"second_behind_the_first_ones_ahead_chainage",
                     {{2300, 2250, "", 1}, {2240, 2245, "", 2}},
                     {{1, K::OutOfOrder}}},
        EquationCase{"two_at_the_same_place", {{2300, 2250, "", 1}, {2250, 2240, "", 2}}, {{1, K::OutOfOrder}}},
        EquationCase{"back_beyond_the_end", {{4000.5, 4010, "", 1}}, {{0, K::BackNotOnRoute}}},
        EquationCase{"back_before_the_start", {{999, 1010, "", 1}}, {{0, K::BackNotOnRoute}}},
        EquationCase{"back_beyond_the_end_after_a_short_chain_shifts_it",
                     {{3000, 3100, "", 1}, {4100.5, 4110, "", 2}},
                     {{1, K::BackNotOnRoute}}},
        EquationCase{"end_reached_after_a_short_chain_is_on_the_route", {{3000, 3100, "", 1}, {4100, 4090, "", 2}}, {}},
        EquationCase{"inside_the_arc", {{1700, 1690, "", 1}}, {{0, K::InsideCurve}}},
        EquationCase{"inside_a_spiral", {{1550, 1560, "", 1}}, {{0, K::InsideCurve}}},
        EquationCase{"at_the_zh_given_to_the_mm", {{1500.0003, 1490, "", 1}}, {}},
        EquationCase{"at_the_hz", {{2000, 2010, "", 1}}, {}},
        EquationCase{"every_problem_at_once",
                     {{1700, 1690, "", 1}, {999999, 1, "", 2}, {2300, 2250, "", 3}, {1800, 1790, "", 4}},
                     {{0, K::InsideCurve}, {1, K::BackNotOnRoute}, {3, K::OutOfOrder}}}),
    [](const ::testing::TestParamInfo<EquationCase>& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace tav::route
