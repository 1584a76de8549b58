// The rows the exports are written from and the texts that name them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "angles.h"
#include "export_test_util.h"
#include "main_point_list.h"
#include "point_rows.h"

namespace tav {
namespace {

struct KilometreCase {
    const char* name;
    double chainage;
    const char* expected;
};

class KilometreTextTest : public ::testing::TestWithParam<KilometreCase> {};

TEST_P(KilometreTextTest, WritesKilometresAndMetresToTheMillimetre)
{
    EXPECT_EQ(kilometreText(GetParam().chainage), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Chainages, KilometreTextTest,
    ::testing::Values(KilometreCase{"ExampleZH", 3217.403, "K3+217.403"},
                      KilometreCase{"WholeKilometre", 4000, "K4+000.000"},
                      KilometreCase{"RoundsUpIntoTheNextKilometre", 3999.9996, "K4+000.000"},
                      KilometreCase{"RoundsDownBelowTheKilometre", 999.9994, "K0+999.999"},
                      KilometreCase{"Zero", 0, "K0+000.000"},
                      KilometreCase{"TinyNegativeRoundsToZero", -0.0004, "K0+000.000"},
                      KilometreCase{"BeforeK0TheMetresStandBeforeTheKilometre", -20.5, "K0-020.500"},
                      KilometreCase{"NegativeWholeKilometre", -1000, "K1-000.000"},
                      KilometreCase{"NegativePastAKilometre", -1075.932, "K1-075.932"},
                      KilometreCase{"NegativeRoundsIntoTheKilometre", -999.9996, "K1-000.000"},
                      KilometreCase{"ShortMetres", 12005.07, "K12+005.070"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct DmsCase {
    const char* name;
    double packed;
    const char* separator;
    const char* expected;
};

class DmsTextTest : public ::testing::TestWithParam<DmsCase> {};

TEST_P(DmsTextTest, ReadsTheDigitsOfThePackedValue)
{
    EXPECT_EQ(dmsText(GetParam().packed, GetParam().separator), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Azimuths, DmsTextTest,
    ::testing::Values(DmsCase{"AllFields", 7.3727, ".", "7°37′27″"},
                      DmsCase{"TrailingZeroDropped", 7.373, ".", "7°37′30″"},
                      DmsCase{"MinutesOnly", 40.3, ".", "40°30′00″"},
                      DmsCase{"SecondsOnly", 12.0005, ".", "12°00′05″"},
                      DmsCase{"WholeDegrees", 360, ".", "360°00′00″"},
                      DmsCase{"Zero", 0, ".", "0°00′00″"},
                      DmsCase{"TenthsOfASecondPoint", 7.37275, ".", "7°37′27.5″"},
                      DmsCase{"TenthsOfASecondComma", 7.37275, ",", "7°37′27,5″"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The chainage a table name stands for: K3+020 or "ZH K3+217.403".
double chainageOfName(const std::string& name)
{
    const std::size_t k = name.find('K');
    const std::size_t plus = name.find('+', k);
    const double kilometres = std::stod(name.substr(k + 1, plus - k - 1));
    return kilometres * 1000 + std::stod(name.substr(plus + 1));
}

class PointRowsTest : public ::testing::TestWithParam<int> {};

TEST_P(PointRowsTest, HoldEveryStakeAndTheSixPointsAtTheirChainages)
{
    const auto result = test::exampleResult(static_cast<std::int16_t>(GetParam()));
    ASSERT_TRUE(result);
    const std::vector<PointRow> rows = pointRows(*result);

    std::size_t stakes = 0;
    for (const StakeSegment& run : result->runs) stakes += run.rows.size();
    ASSERT_EQ(rows.size(), stakes + 6);

    // Every stake row of the four runs, unchanged, in road order.
    std::vector<StakeRow> fromRows;
    for (const PointRow& row : rows) {
        if (!row.mainPoint) fromRows.push_back(*row.stake);
    }
    std::size_t i = 0;
    for (const StakeSegment& run : result->runs) {
        for (const StakeRow& stake : run.rows) {
            ASSERT_LT(i, fromRows.size());
            EXPECT_EQ(fromRows[i].chainage, stake.chainage);
            EXPECT_EQ(fromRows[i].x, stake.x);
            EXPECT_EQ(fromRows[i].leftY, stake.leftY);
            ++i;
        }
    }

    // Each named point once, with its own coordinates, between the stakes
    // around its chainage.
    for (const NamedPoint& point : mainPointList(*result)) {
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const PointRow& row) { return row.mainPoint == point.kind; });
        ASSERT_NE(found, rows.end()) << mainPointName(point.kind);
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const PointRow& row) { return row.mainPoint == point.kind; }), 1);
        EXPECT_EQ(found->chainage, point.chainage);
        EXPECT_EQ(found->centre.x, point.position.x);
        EXPECT_EQ(found->centre.y, point.position.y);
        if (found != rows.begin()) {
            EXPECT_LE(std::prev(found)->chainage, point.chainage);
        }
        if (std::next(found) != rows.end()) {
            EXPECT_GE(std::next(found)->chainage, point.chainage);
        }

        // Set out as a stake: its tangent's azimuth lies between those of
        // the stakes on either side (the example turns less than a quarter
        // turn from 7°37′27″, so the packed values are in order), and its
        // side stakes stand at the boxes' distances.
        ASSERT_TRUE(found->stake) << mainPointName(point.kind);
        const StakeRow& setOut = *found->stake;
        EXPECT_EQ(setOut.x, point.position.x);
        const auto stakeBefore = std::find_if(std::make_reverse_iterator(found), rows.rend(),
                                              [](const PointRow& row) { return !row.mainPoint; });
        const auto stakeAfter = std::find_if(std::next(found), rows.end(), [](const PointRow& row) { return !row.mainPoint; });
        if (stakeBefore != rows.rend() && stakeAfter != rows.end()) {
            const double a = stakeBefore->stake->azimuth;
            const double b = stakeAfter->stake->azimuth;
            EXPECT_GE(setOut.azimuth, std::min(a, b)) << mainPointName(point.kind);
            EXPECT_LE(setOut.azimuth, std::max(a, b)) << mainPointName(point.kind);
        }
        EXPECT_NEAR(std::hypot(setOut.leftX - setOut.x, setOut.leftY - setOut.y), 12.25, 1e-9);
        EXPECT_NEAR(std::hypot(setOut.rightX - setOut.x, setOut.rightY - setOut.y), 12.25, 1e-9);
        // Left is to the left of the direction of travel: the cross product
        // of the direction and the way to the left stake is negative with X
        // north and Y east.
        const double along = packedDmsToRadians(setOut.azimuth);
        const double cross = std::cos(along) * (setOut.leftY - setOut.y) - std::sin(along) * (setOut.leftX - setOut.x);
        EXPECT_LT(cross, 0) << mainPointName(point.kind);
    }

    // On the straights the named points take the straight's own azimuth, to
    // the second.
    const auto rowOf = [&rows](MainPointKind kind) {
        return *std::find_if(rows.begin(), rows.end(), [kind](const PointRow& row) { return row.mainPoint == kind; });
    };
    EXPECT_EQ(rowOf(MainPointKind::PreviousHZ).stake->azimuth, result->runs[0].rows.front().azimuth);
    EXPECT_EQ(rowOf(MainPointKind::ZH).stake->azimuth, result->runs[0].rows.back().azimuth);

    // The names say the same chainages, to the millimetre, in the same order.
    double previous = -1e300;
    for (const PointRow& row : rows) {
        const std::string name = tableName(row);
        const double named = chainageOfName(name);
        EXPECT_NEAR(named, row.chainage, 0.0005) << name;
        EXPECT_GE(named, previous) << name;
        previous = named;
        if (row.mainPoint) {
            EXPECT_EQ(name.rfind(std::string(mainPointName(*row.mainPoint)) + " K", 0), 0U) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, PointRowsTest, ::testing::Values(1, -1),
                         [](const auto& caseInfo) { return caseInfo.param > 0 ? std::string("Right") : std::string("Left"); });

TEST(PointRowsTest, ExampleRowsAroundZH)
{
    const auto result = test::exampleResult(1);
    ASSERT_TRUE(result);
    const std::vector<PointRow> rows = pointRows(*result);
    const auto zh = std::find_if(rows.begin(), rows.end(),
                                 [](const PointRow& row) { return row.mainPoint == MainPointKind::ZH; });
    ASSERT_NE(zh, rows.end());
    ASSERT_NE(zh, rows.begin());
    EXPECT_EQ(tableName(*std::prev(zh)), "K3+210");
    EXPECT_EQ(tableName(*zh), "ZH K3+217.403");
    EXPECT_EQ(tableName(*std::next(zh)), "K3+220");
    EXPECT_EQ(tableName(rows.front()), "前HZ K2+845.918");
    EXPECT_EQ(tableName(rows.back()).rfind("HZ K", 0), 0U);
}

// A stake that the spacing rule put past its run's end point follows that
// point, as its chainage says, though the stake table prints it before.
TEST(PointRowsTest, AStakePastItsRunsEndFollowsThePoint)
{
    auto result = std::make_shared<CurveResult>(*test::exampleResult(1));
    StakeSegment& tangent = result->runs[0];
    StakeRow past = tangent.rows.back();
    past.chainage = 3220;
    tangent.rows.push_back(past);

    const std::vector<PointRow> rows = pointRows(*result);
    const auto zh = std::find_if(rows.begin(), rows.end(),
                                 [](const PointRow& row) { return row.mainPoint == MainPointKind::ZH; });
    ASSERT_NE(zh, rows.end());
    EXPECT_EQ(std::prev(zh)->chainage, 3210);
    // Both stakes at 3220: the tangent's first (the table's order), then the
    // spiral's.
    ASSERT_TRUE(std::next(zh, 2) < rows.end());
    EXPECT_EQ(std::next(zh)->chainage, 3220);
    EXPECT_EQ(std::next(zh)->stake->x, past.x);
    EXPECT_EQ(std::next(zh, 2)->chainage, 3220);
    EXPECT_EQ(std::next(zh, 2)->stake->x, result->runs[1].rows.front().x);
}

}  // namespace
}  // namespace tav
