// The four runs of stakes: incoming tangent, first spiral, circular arc and
// second spiral, and the conversion of their azimuths to packed DMS.

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "angles.h"
#include "curve_types.h"
#include "failure.h"
#include "fixed_format_parser.h"
#include "stake_runs.h"
#include "test_util.h"

namespace tav::test {
namespace {

// Checks the stake runs at three levels: whole example calculations for a right, a left and a zero
// turn, direct calls of tangentRun, spiral1Run, arcRun and spiral2Run with chosen main points, and
// tables of counts and failures at the run ends that go through runBetween. The run functions
// leave azimuths in radians, which may lie below 0 or above a full turn, and
// convertAzimuthsToPackedDms then overwrites the same field. Tests that need both forms therefore
// copy the run before converting it. Chainages are compared exactly, while quoted coordinates and
// angles get a tolerance that fits their printed digits.
constexpr double kNotQuoted = std::numeric_limits<double>::quiet_NaN();
// The three decimal tolerances are half a unit in the last quoted place, so a result passes when
// it would round to the quoted figure: 4040510.293 accepts about 4040510.2925 to 4040510.2935.
constexpr double kThreeDecimals = 5e-4;
constexpr double kFourDecimals = 5e-5;
constexpr double kNineDecimals = 5e-10;
// One second is 0.0001 in packed form, so this tolerance only absorbs binary rounding and still
// tells 7.3727 from 7.3728.
constexpr double kPackedDms = 1e-9;  // packed values are whole seconds

const char* kindName(StakeKind kind)
{
    switch (kind) {
    case StakeKind::Tangent: return "tangent";
    case StakeKind::Spiral1: return "first spiral";
    case StakeKind::Arc: return "arc";
    case StakeKind::Spiral2: return "second spiral";
    }
    return "?";
}

// Relies on the enumerators being numbered in the order of the runs in CalculationStages; the kind
// check in the first example test fails if the two drift apart.
std::size_t runIndex(StakeKind kind) { return static_cast<std::size_t>(kind); }

// Exact comparison works because the stakes stand at whole chainages, which a double holds
// exactly. The pointer leads into run.rows, so it is good only while that vector is neither
// changed in size nor destroyed; a null result means no stake has this chainage.
const StakeRow* rowAt(const StakeSegment& run, double chainage)
{
    for (const StakeRow& row : run.rows) {
        if (row.chainage == chainage) return &row;
    }
    return nullptr;
}

void expectNearIfQuoted(double actual, double quoted, double tolerance, const char* what)
{
    // A NaN is unequal even to itself, so the missing figure has to be found with isnan and not
    // with ==. Zero could not mark it, since 0 is a possible coordinate or azimuth.
    if (!std::isnan(quoted)) {
        EXPECT_NEAR(actual, quoted, tolerance) << what;
    }
}

// Perpendicular distance of a point from the line through `origin` along
// `azimuth`, positive to the right of the direction of travel.
double offsetFromLine(double x, double y, Point origin, double azimuth)
{
    // Azimuths run from the x axis towards the y axis, so the direction of travel is (cos, sin)
    // and its right-hand normal is (-sin, cos); this is the dot product with that normal. With
    // azimuth 0 it reduces to y - origin.y, so a larger y lies to the right.
    return (y - origin.y) * std::cos(azimuth) - (x - origin.x) * std::sin(azimuth);
}

// ---------------------------------------------------------------------------
// The window's example.

TEST(ExampleRuns, EveryRunHoldsItsStakesAtTheIntervalForEachTurn)
{
    struct RunShape {
        StakeKind kind;
        std::int16_t count;
        double first, last;
    };
    // The count is the run's length over the interval, rounded. The example's arc goes from
    // 3397.403 to 3874.184, which is 47.7 intervals and so 48 stakes, from 3400 to 3400 + 47 * 10
    // = 3870. The turn sign plays no part in this, so both turns share the table.
    const RunShape shapes[] = {
        {StakeKind::Tangent, 37, 2850, 3210},
        {StakeKind::Spiral1, 18, 3220, 3390},
        {StakeKind::Arc, 48, 3400, 3870},
        {StakeKind::Spiral2, 12, 3880, 3990},
    };
    for (const std::int16_t turn : {std::int16_t{1}, std::int16_t{-1}}) {
        const CalculationStages stages = computeExampleStages(turn);
        for (const RunShape& shape : shapes) {
            SCOPED_TRACE(::testing::Message() << kindName(shape.kind) << ", turn sign " << turn);
            const StakeSegment& run = stages.runs[runIndex(shape.kind)];
            EXPECT_EQ(run.kind, shape.kind);
            EXPECT_EQ(run.count, shape.count);
            // Must stop the test on a mismatch, because front() and back() below are undefined on
            // an empty vector.
            ASSERT_EQ(run.rows.size(), static_cast<std::size_t>(shape.count));
            EXPECT_EQ(run.rows.front().chainage, shape.first);
            EXPECT_EQ(run.rows.back().chainage, shape.last);
            for (std::size_t i = 1; i < run.rows.size(); ++i) {
                EXPECT_EQ(run.rows[i].chainage - run.rows[i - 1].chainage, 10.0) << "row " << i;
            }
        }
    }
}

// One quoted stake. A StakeRow has a single azimuth field, so the two azimuth figures here are
// compared with that same field at different moments, before and after the conversion.
struct RowCase {
    const char* name;
    std::int16_t turnSign;
    StakeKind kind;
    double chainage;
    double x, y;
    double leftX, leftY, rightX, rightY;
    double azimuthRadians;  // before the conversion
    double packedDms;       // after it
};

TEST(ExampleRuns, WorkedRowsMatchTheirFigures)
{
    // The three left-turn arc rows at 3400, 3450 and 3460 bracket the pass through north. Each 10
    // m of arc turns the azimuth by 10 / 1100 = 0.009090909 rad, so 0.003432485 at 3450 becomes
    // -0.005658424 at 3460. The conversion brings that into the circle as 359 degrees 40 minutes
    // 33 seconds, written 359.4033.
    const RowCase cases[] = {
        {"tangent 3000, right turn", 1, StakeKind::Tangent, 3000, 4040510.293, 495512.132, 4040511.919, 495499.990,
         4040508.668, 495524.273, 0.133066534, 7.3727},
        {"tangent 3000, left turn: the tangent does not turn", -1, StakeKind::Tangent, 3000, 4040510.293,
         495512.132, 4040511.919, 495499.990, 4040508.668, 495524.273, 0.133066534, 7.3727},
        {"first spiral 3220, right turn: 7 37 30", 1, StakeKind::Spiral1, 3220, kNotQuoted, kNotQuoted, kNotQuoted,
         kNotQuoted, kNotQuoted, kNotQuoted, kNotQuoted, 7.3730},
        {"first spiral 3300, right turn", 1, StakeKind::Spiral1, 3300, 4040807.576, 495552.404, 4040809.410,
         495540.292, 4040805.742, 495564.516, 0.150294664, 8.3640},
        {"first spiral 3300, left turn", -1, StakeKind::Spiral1, 3300, 4040807.702, 495551.463, 4040809.118,
         495539.296, 4040806.286, 495563.631, 0.115838404, 6.3813},
        {"arc 3600, right turn", 1, StakeKind::Arc, 3600, 4041096.266, 495630.840, 4041101.025, 495619.553,
         4041091.506, 495642.127, 0.399064219, 22.5153},
        {"arc 3600, left turn: azimuth below 0", -1, StakeKind::Arc, 3600, 4041106.857, 495551.715, kNotQuoted,
         kNotQuoted, kNotQuoted, kNotQuoted, -0.132931151, 352.2301},
        {"arc 3400, left turn", -1, StakeKind::Arc, 3400, kNotQuoted, kNotQuoted, kNotQuoted, kNotQuoted,
         kNotQuoted, kNotQuoted, 0.048887031, 2.4804},
        {"arc 3450, left turn: last azimuth above 0", -1, StakeKind::Arc, 3450, kNotQuoted, kNotQuoted, kNotQuoted,
         kNotQuoted, kNotQuoted, kNotQuoted, 0.003432485, 0.1148},
        {"arc 3460, left turn: first azimuth below 0", -1, StakeKind::Arc, 3460, kNotQuoted, kNotQuoted,
         kNotQuoted, kNotQuoted, kNotQuoted, kNotQuoted, -0.005658424, 359.4033},
        {"second spiral 3950, right turn", 1, StakeKind::Spiral2, 3950, 4041392.249, 495815.001, 4041400.098,
         495805.596, 4041384.399, 495824.406, 0.695473185, 39.5052},
        {"second spiral 3950, left turn", -1, StakeKind::Spiral2, 3950, 4041440.855, 495451.881, kNotQuoted,
         kNotQuoted, kNotQuoted, kNotQuoted, 5.853845183, 335.2402},
    };
    // Each turn is calculated once and shared by its cases; index 0 holds the right turn and index
    // 1 the left.
    const std::array<CalculationStages, 2> byTurn{computeExampleStages(1), computeExampleStages(-1)};
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CalculationStages& stages = byTurn[c.turnSign == 1 ? 0 : 1];
        // A copy, because the conversion below overwrites the azimuths. Several cases read the
        // same run, such as the four left-turn arc rows, and a second conversion would treat
        // packed degrees as radians.
        StakeSegment run = stages.runs[runIndex(c.kind)];
        const StakeRow* row = rowAt(run, c.chainage);
        ASSERT_NE(row, nullptr) << "no row at " << c.chainage;
        expectNearIfQuoted(row->x, c.x, kThreeDecimals, "x");
        expectNearIfQuoted(row->y, c.y, kThreeDecimals, "y");
        // The side stakes stand square to the azimuth at the typed offset. At 3000 the left stake
        // is 1.626 further in x and 12.142 less in y than the centre, which is about 12.25 m to
        // the left of travel.
        expectNearIfQuoted(row->leftX, c.leftX, kThreeDecimals, "left stake x");
        expectNearIfQuoted(row->leftY, c.leftY, kThreeDecimals, "left stake y");
        expectNearIfQuoted(row->rightX, c.rightX, kThreeDecimals, "right stake x");
        expectNearIfQuoted(row->rightY, c.rightY, kThreeDecimals, "right stake y");
        expectNearIfQuoted(row->azimuth, c.azimuthRadians, kNineDecimals, "azimuth in radians");

        convertAzimuthsToPackedDms(run);
        // Looked up again so that the check does not depend on the conversion keeping the rows at
        // the same address.
        row = rowAt(run, c.chainage);
        ASSERT_NE(row, nullptr);
        EXPECT_NEAR(row->azimuth, c.packedDms, kPackedDms) << "packed DMS azimuth";
    }
}

TEST(ExampleRuns, LeftTurnArcAzimuthsGoBelowZeroFrom3460)
{
    const CalculationStages stages = computeExampleStages(-1);
    const StakeSegment& arc = stages.runs[runIndex(StakeKind::Arc)];
    // Without this an empty run would pass, since the loop would check nothing.
    ASSERT_FALSE(arc.rows.empty());
    for (const StakeRow& row : arc.rows) {
        SCOPED_TRACE(row.chainage);
        // The azimuth reaches 0 about 3.8 m past 3450 (0.003432485 * 1100), so 3450 is the last
        // stake above zero and 3460 the first below. The values stay negative here because the run
        // itself does not wrap them.
        if (row.chainage < 3460) {
            EXPECT_GT(row.azimuth, 0.0);
        } else {
            EXPECT_LT(row.azimuth, 0.0);
        }
    }
}

TEST(ExampleRuns, LeftTurnOutgoingTangent)
{
    // The outgoing azimuth is already brought within the circle: 5.846450315 is -0.436734992 plus
    // a full turn. The left turn's second spiral starts from it, which is why its radian azimuths
    // are near 5.85 while those of the arc before it are negative.
    EXPECT_NEAR(computeExampleStages(-1).points.outgoingAzimuth, 5.846450315, kNineDecimals);
}

TEST(ExampleRuns, FirstSpiralStakeLiesAlmostOnTheIncomingTangent)
{
    const CalculationStages stages = computeExampleStages(1);
    // at() throws on an empty run, which fails the test, where [] would be undefined.
    const StakeRow& first = stages.runs[runIndex(StakeKind::Spiral1)].rows.at(0);
    ASSERT_EQ(first.chainage, 3220);
    // The stake is l = 2.597 m past ZH at 3217.403, so the spiral has left the tangent by about
    // l^3 / (6 * 1100 * 180) = 0.000015 m. That is too little to show in three decimals, hence a
    // check of its sign and size instead of a quoted coordinate.
    const double offset = offsetFromLine(first.x, first.y, stages.points.ZH, stages.points.incomingAzimuth);
    EXPECT_GT(offset, 0.0);  // a right turn bends to the right
    EXPECT_LT(offset, 1e-4);
}

TEST(ExampleRuns, WithNoTurnEveryStakeLiesOnTheIncomingStraight)
{
    const CalculationStages stages = computeExampleStages(0);
    const double a0 = stages.points.incomingAzimuth;
    for (const StakeSegment& run : stages.runs) {
        SCOPED_TRACE(kindName(run.kind));
        ASSERT_FALSE(run.rows.empty());
        for (const StakeRow& row : run.rows) {
            SCOPED_TRACE(row.chainage);
            // Exact, because a turn sign of 0 must cancel the turned angle altogether. The offset
            // below needs a tolerance, since neighbouring doubles near 4040000 are already about
            // 5e-10 apart.
            EXPECT_EQ(row.azimuth, a0);
            EXPECT_NEAR(offsetFromLine(row.x, row.y, stages.points.ZH, a0), 0.0, 1e-6);
        }
    }
}

TEST(AzimuthConversion, ReplacesEveryAzimuthAndNothingElse)
{
    // The left turn is used because its arc contains negative azimuths, so the comparison also
    // covers values that have to be brought into the circle.
    const CalculationStages stages = computeExampleStages(-1);
    for (const StakeSegment& radians : stages.runs) {
        SCOPED_TRACE(kindName(radians.kind));
        StakeSegment packed = radians;
        convertAzimuthsToPackedDms(packed);
        ASSERT_EQ(packed.rows.size(), radians.rows.size());
        EXPECT_EQ(packed.count, radians.count);
        EXPECT_EQ(packed.kind, radians.kind);
        for (std::size_t i = 0; i < packed.rows.size(); ++i) {
            const StakeRow& before = radians.rows[i];
            const StakeRow& after = packed.rows[i];
            // Exact equality holds the run conversion to the same result as the single-value
            // function, with no separate rounding of its own.
            EXPECT_EQ(after.azimuth, radiansToPackedDms(before.azimuth)) << "row " << i;
            EXPECT_EQ(after.chainage, before.chainage);
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
            EXPECT_EQ(after.leftX, before.leftX);
            EXPECT_EQ(after.leftY, before.leftY);
            EXPECT_EQ(after.rightX, before.rightX);
            EXPECT_EQ(after.rightY, before.rightY);
        }
    }
}

// ---------------------------------------------------------------------------
// Worked examples with chosen values.

CurveInput chosenInput(std::int16_t stakeInterval)
{
    // A fresh input for each caller to adjust. Fields not set here, such as the previous chainage
    // and the intersection point, keep their defaults, so a test must set those its run reads. The
    // radius and first spiral give a spiral angle of 180 / (2 * 1100) = 0.0818 rad, which recurs
    // in the figures below.
    CurveInput in;
    in.stakeInterval = stakeInterval;
    in.radius = 1100;
    in.ls1 = 180;
    in.ls2 = 120;
    in.turnSign = 1;
    in.leftOffset = 0;
    in.rightOffset = 0;
    return in;
}

// A quoted row found by its zero-based position in the run, so {11, 3910, ...} is the twelfth
// stake.
struct WorkedRow {
    std::size_t index;
    double chainage;
    double azimuthRadians;
    double x, y;
    double packedDms;
};

void expectWorkedRows(StakeSegment run, std::initializer_list<WorkedRow> rows)
{
    // The parameter is the function's own copy and gets converted; this second copy keeps the
    // radians, so both forms of a row can be checked side by side.
    const StakeSegment radians = run;
    convertAzimuthsToPackedDms(run);
    for (const WorkedRow& w : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << w.index);
        // Guards both vectors, since the conversion keeps the number of rows.
        ASSERT_LT(w.index, radians.rows.size());
        const StakeRow& row = radians.rows[w.index];
        EXPECT_EQ(row.chainage, w.chainage);
        EXPECT_NEAR(row.azimuth, w.azimuthRadians, kNineDecimals);
        EXPECT_NEAR(row.x, w.x, kFourDecimals);
        EXPECT_NEAR(row.y, w.y, kFourDecimals);
        EXPECT_NEAR(run.rows[w.index].azimuth, w.packedDms, kPackedDms);
    }
}

TEST(ArcRun, WorkedTable)
{
    const CurveInput input = chosenInput(10);
    MainPoints points;
    points.KHY = 3396.4;
    points.KYH = 3790;
    points.HY = {1000, 2000};
    points.incomingAzimuth = 0.5;
    const StakeSegment run = arcRun(input, points);
    EXPECT_EQ(run.kind, StakeKind::Arc);
    // 393.6 m of arc is 39.36 intervals, so 39 stakes. Counted from 3400 they end at 3780, and the
    // multiple 3790 gets no stake although YH stands exactly on it.
    EXPECT_EQ(run.count, 39);
    ASSERT_EQ(run.rows.size(), 39U);
    EXPECT_EQ(run.rows.back().chainage, 3780);
    // Row 0 is 3.6 m past HY, so its azimuth is 0.5 + 180 / 2200 + 3.6 / 1100 = 0.585090909. Its
    // position is HY plus a chord of 3.6 m at the mean azimuth 0.583454545, which gives 3.0044 in
    // x and 1.9833 in y.
    expectWorkedRows(run, {{0, 3400, 0.585090909, 1003.0044, 2001.9833, 33.3124},
                           {1, 3410, 0.594181818, 1011.3158, 2007.5438, 34.0239}});
}

TEST(Spiral2Run, WorkedTable)
{
    const CurveInput input = chosenInput(10);
    MainPoints points;
    points.KYH = 3790.7;
    // KHZ - KYH has to equal ls2, here 120, for the main points and the input to describe the same
    // spiral.
    points.KHZ = 3910.7;
    points.HZ = {5000, 6000};
    points.outgoingAzimuth = 1.0;
    const StakeSegment run = spiral2Run(input, points);
    EXPECT_EQ(run.kind, StakeKind::Spiral2);
    EXPECT_EQ(run.count, 12);
    ASSERT_EQ(run.rows.size(), 12U);
    // Distances on this spiral are measured back from HZ. At 3800 l is 110.7, so the azimuth is
    // 1.0 - 110.7^2 / (2 * 1100 * 120) = 0.953581477; at 3910 l is only 0.7 and the azimuth has
    // almost reached the outgoing 1.0.
    expectWorkedRows(run, {{0, 3800, 0.953581477, 4938.7601, 5907.7947, 54.3810},
                           {1, 3810, 0.961589053, 4944.5147, 5915.9730, 55.0542},
                           {11, 3910, 0.999998144, 4999.6218, 5999.4110, 57.1744}});
}

TEST(Spiral2Run, AzimuthBelowZeroIsShownBelow360)
{
    const CurveInput input = chosenInput(10);
    MainPoints points;
    points.KYH = 3790.7;
    points.KHZ = 3910.7;
    points.HZ = {5000, 6000};
    // Smaller than the 0.046418523 rad the spiral still has to turn at the first stake, so that
    // stake's azimuth falls below zero.
    points.outgoingAzimuth = 0.01;
    StakeSegment run = spiral2Run(input, points);
    ASSERT_FALSE(run.rows.empty());
    EXPECT_NEAR(run.rows[0].azimuth, -0.036418523, kNineDecimals);
    convertAzimuthsToPackedDms(run);
    EXPECT_NEAR(run.rows[0].azimuth, 357.5448, kPackedDms);
}

TEST(Spiral2Run, StakePastHZUsesANegativeDistance)
{
    // KYH 3791, KHZ 3918: 12.7 intervals give 13 stakes, the last at 3920,
    // 2 m past HZ, where the series see l = -2.
    CurveInput input = chosenInput(10);
    // Kept equal to KHZ - KYH, because the expected offset and azimuth divide by this length.
    input.ls2 = 127;
    MainPoints points;
    points.KYH = 3791;
    points.KHZ = 3918;
    points.HZ = {5000, 6000};
    points.outgoingAzimuth = 1.0;
    const StakeSegment run = spiral2Run(input, points);
    ASSERT_EQ(run.count, 13);
    ASSERT_EQ(run.rows.size(), 13U);
    const StakeRow& last = run.rows.back();
    EXPECT_EQ(last.chainage, 3920);
    // Back along the outgoing tangent by localX = -1.99999999996 (that is,
    // forward), and localY = -0.0000095443 across it, to the outer side.
    const double a2 = points.outgoingAzimuth;
    // Projection on the outgoing tangent, positive forward. The local x counts backward from HZ,
    // so its negative value must appear here as a positive distance.
    const double along = (last.x - points.HZ.x) * std::cos(a2) + (last.y - points.HZ.y) * std::sin(a2);
    EXPECT_NEAR(along, 1.99999999996, 1e-10);
    EXPECT_NEAR(offsetFromLine(last.x, last.y, points.HZ, a2), -0.0000095443, 1e-10);
    // The azimuth term uses l squared and loses the sign of l: 4 / (2 * 1100 * 127) = 0.0000143164
    // is still subtracted past HZ. The offset uses l cubed and does change sides.
    EXPECT_NEAR(last.azimuth, a2 - 0.0000143164, 1e-10);
}

TEST(Spiral1Run, StakeOnHYReproducesHY)
{
    // KZH 1000, ls1 40: the fourth stake, at 1040, is HY itself.
    CurveInput input = chosenInput(10);
    input.ls1 = 40;
    MainPoints points;
    points.KZH = 1000;
    points.KHY = 1040;
    points.ZH = {100, 200};
    points.incomingAzimuth = 0.3;
    const StakeSegment run = spiral1Run(input, points);
    ASSERT_EQ(run.rows.size(), 4U);
    const StakeRow& last = run.rows.back();
    EXPECT_EQ(last.chainage, 1040);
    // HY as the main points place it: xe1 along the incoming tangent, ye1 a
    // quarter turn to the inside.
    const double R = input.radius;
    const double ls1 = input.ls1;
    // For 40 m these give xe1 = 39.99868 and ye1 = 0.24242. The stake's series, taken at l = ls1,
    // must reduce to the same two terms, or the last stake and the printed main point would
    // disagree.
    const double xe1 = ls1 - std::pow(ls1, 3) / 40 / std::pow(R, 2);
    const double ye1 = std::pow(ls1, 2) / 6 / R;
    const double a0 = points.incomingAzimuth;
    const double inside = a0 + PI_APPROX / 2;
    EXPECT_NEAR(last.x, points.ZH.x + std::cos(a0) * xe1 + std::cos(inside) * ye1, 1e-9);
    EXPECT_NEAR(last.y, points.ZH.y + std::sin(a0) * xe1 + std::sin(inside) * ye1, 1e-9);
    // And its azimuth has turned through the spiral angle ls1 / (2 R).
    EXPECT_NEAR(last.azimuth, a0 + ls1 / (2 * R), 1e-12);
}

TEST(Spiral1Run, LeftTurnFromJustEastOfNorthGoesBelowZero)
{
    // A0 0.01 rad turning left through ls1 / (2 R) = 0.0818 rad: the later
    // stakes head west of north, their radian azimuths negative, shown just
    // below 360 degrees once converted.
    CurveInput input = chosenInput(10);
    input.turnSign = -1;
    MainPoints points;
    points.KZH = 1000;
    points.KHY = 1180;
    points.ZH = {0, 0};
    points.incomingAzimuth = 0.01;
    StakeSegment run = spiral1Run(input, points);
    ASSERT_EQ(run.rows.size(), 18U);
    EXPECT_GT(run.rows.front().azimuth, 0.0);
    // The last stake is at l = 180, so l^2 / (2 * ls1 * R) is the full spiral angle and the
    // azimuth is about -0.0718. The sign changes at l of about 63 m: stakes 1010 to 1060 are
    // positive and 1070 onwards negative.
    EXPECT_NEAR(run.rows.back().azimuth, 0.01 - 180.0 * 180.0 / 2 / 180 / 1100, 1e-12);
    const StakeSegment radians = run;
    convertAzimuthsToPackedDms(run);
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
        SCOPED_TRACE(radians.rows[i].chainage);
        // The sign is read from the copy kept before the conversion, as the converted run no
        // longer shows which azimuths were negative. The lowest, about -4.1 degrees, becomes 355
        // degrees and some minutes, so 355 is a tight lower bound.
        if (radians.rows[i].azimuth < 0) {
            EXPECT_GT(run.rows[i].azimuth, 355.0);
            EXPECT_LT(run.rows[i].azimuth, 360.0);
        } else {
            EXPECT_LT(run.rows[i].azimuth, 1.0);
        }
    }
    EXPECT_NEAR(run.rows.back().azimuth, radiansToPackedDms(0.01 - 180.0 * 180.0 / 2 / 180 / 1100 + TWO_PI_APPROX),
                1e-9);
}

TEST(ArcRun, WithoutAFirstSpiralTheArcLeavesHYAlongTheIncomingTangent)
{
    CurveInput input = chosenInput(10);
    // With no spiral the angle ls1 / (2 * R) drops out and only the 3.6 m of arc past HY turns the
    // azimuth, 0.0033 rad in place of the worked table's 0.0851.
    input.ls1 = 0;
    MainPoints points;
    points.KHY = 3396.4;
    points.KYH = 3790;
    points.HY = {1000, 2000};
    points.incomingAzimuth = 0.5;
    const StakeSegment run = arcRun(input, points);
    ASSERT_FALSE(run.rows.empty());
    EXPECT_NEAR(run.rows[0].azimuth, 0.5 + 3.6 / 1100, 1e-12);
}

TEST(ArcRun, AzimuthAboveATurnIsShownWithinTheCircle)
{
    // A0 6.2 and b + central angle 0.2 (no first spiral, 220 m of arc).
    CurveInput input = chosenInput(10);
    input.ls1 = 0;
    MainPoints points;
    points.KHY = 3380;
    points.KYH = 3600;
    points.HY = {0, 0};
    points.incomingAzimuth = 6.2;
    StakeSegment run = arcRun(input, points);
    ASSERT_EQ(run.rows.size(), 22U);
    EXPECT_EQ(run.rows.back().chainage, 3600);
    // The run keeps 6.2 + 220 / 1100 = 6.4 although that is more than a full turn; only the
    // conversion wraps it. 6.4 less a turn is 0.116815 rad, or 6 degrees 41 minutes 35 seconds.
    EXPECT_NEAR(run.rows.back().azimuth, 6.4, 1e-12);
    convertAzimuthsToPackedDms(run);
    EXPECT_NEAR(run.rows.back().azimuth, 6.4135, kPackedDms);
}

TEST(TangentRun, StakePastZHStaysOnTheStraightsExtension)
{
    CurveInput input = chosenInput(10);
    input.ipX = 500;
    input.ipY = 800;
    input.prevChainage = 1000;
    // The chainage is given twice because the run reads both forms: the number places the stakes
    // and the text gives the count.
    input.prevChainageText = "1000";
    CurveElements elements;
    // points.ZH is left unset, so the expected positions can only come from the intersection
    // point, T1 and the azimuth, with KZH linking them to the chainages.
    elements.T1 = 100;
    MainPoints points;
    points.KZH = 1036;
    points.incomingAzimuth = 0.3;
    const FixedFormatParser parser = FixedFormatParser::pointDecimal();
    const StakeSegment run = tangentRun(input, elements, points, parser);
    EXPECT_EQ(run.kind, StakeKind::Tangent);
    ASSERT_EQ(run.rows.size(), 4U);
    const StakeRow& last = run.rows.back();
    EXPECT_EQ(last.chainage, 1040);
    // ZH is T1 back from the intersection point; the stake 4 m beyond it.
    const double a0 = points.incomingAzimuth;
    const Point zh{input.ipX - std::cos(a0) * elements.T1, input.ipY - std::sin(a0) * elements.T1};
    EXPECT_NEAR(last.x, zh.x + 4 * std::cos(a0), 1e-9);
    EXPECT_NEAR(last.y, zh.y + 4 * std::sin(a0), 1e-9);
    EXPECT_EQ(last.azimuth, a0);
}

TEST(TangentRun, CountTakesThePreviousChainageTextByTheRegionalRule)
{
    // A comma-decimal user types "1004,6": the stake chainages start from the
    // numeric-prefix value 1004, the count from the regional value 1004.6.
    // With ZH at 1039.5 that is 3.49 intervals, 3 stakes (not 3.55, 4 stakes).
    CurveInput input = chosenInput(10);
    input.prevChainage = 1004;
    input.prevChainageText = "1004,6";
    CurveElements elements;
    elements.T1 = 100;
    MainPoints points;
    points.KZH = 1039.5;
    const StakeSegment run = tangentRun(input, elements, points, FixedFormatParser::commaDecimal());
    EXPECT_EQ(run.count, 3);
    ASSERT_EQ(run.rows.size(), 3U);
    EXPECT_EQ(run.rows.front().chainage, 1010);
    EXPECT_EQ(run.rows.back().chainage, 1030);
}

// ---------------------------------------------------------------------------
// Counts at the run ends, for every run.

std::string shortestText(double value)
{
    std::array<char, 64> buffer{};
    // Without a format to_chars gives the shortest text that reads back as the same double, with a
    // point in any locale, so the count from the text agrees with the numeric chainage. It writes
    // no terminating zero, hence the end taken from result.ptr; 64 characters are ample for a
    // double.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// One run from k0 to k1 with stake interval s; the spirals' lengths follow
// from the chainages, as they do in the main points.
StakeSegment runBetween(StakeKind kind, double k0, double k1, std::int16_t s)
{
    // Only the fields belonging to the chosen run are filled in below; the positions are of no
    // interest here, so the main point coordinates stay at their defaults.
    CurveInput input = chosenInput(s);
    CurveElements elements;
    elements.T1 = 100;
    MainPoints points;
    points.incomingAzimuth = 0.3;
    points.outgoingAzimuth = 0.9;
    // Has to match shortestText, which writes a decimal point.
    const FixedFormatParser parser = FixedFormatParser::pointDecimal();
    switch (kind) {
    case StakeKind::Tangent:
        input.prevChainage = k0;
        input.prevChainageText = shortestText(k0);
        points.KZH = k1;
        return tangentRun(input, elements, points, parser);
    case StakeKind::Spiral1:
        // Derived so that length and chainages cannot contradict each other. When k1 is below k0
        // the length turns negative, which the failure cases use.
        input.ls1 = k1 - k0;
        points.KZH = k0;
        points.KHY = k1;
        return spiral1Run(input, points);
    case StakeKind::Arc:
        points.KHY = k0;
        points.KYH = k1;
        return arcRun(input, points);
    case StakeKind::Spiral2:
        input.ls2 = k1 - k0;
        points.KYH = k0;
        points.KHZ = k1;
        return spiral2Run(input, points);
    }
    return {};
}

struct RunCountCase {
    const char* name;
    StakeKind kind;
    double k0, k1;
    std::int16_t s;
    std::int16_t count;
    double first, last;  // chainages of the first and last stake, when any
};

TEST(RunCounts, StakesAtTheEndsOfEachRun)
{
    // The expected count is (k1 - k0) / s rounded to nearest with ties to even, and the first
    // stake is the next multiple above k0, even when k0 is itself a multiple. As the count ignores
    // where that first stake falls, the last may overshoot or stop short: 1000 to 1036 is 3.6, so
    // 4 stakes up to 1040, while 1008 to 1042 is 3.4, so 3 stakes up to 1030. A length of -0.4
    // intervals rounds to 0 and gives an empty run.
    const RunCountCase cases[] = {
        {"tangent: last stake 4 m past ZH", StakeKind::Tangent, 1000, 1036, 10, 4, 1010, 1040},
        {"tangent: last stake on ZH", StakeKind::Tangent, 1000, 1040, 10, 4, 1010, 1040},
        {"tangent: last multiple before ZH missing", StakeKind::Tangent, 1008, 1042, 10, 3, 1010, 1030},
        {"tangent: 2.5 intervals tie to 2", StakeKind::Tangent, 1000, 1025, 10, 2, 1010, 1020},
        {"tangent: previous HZ just before ZH", StakeKind::Tangent, 1000, 1004, 10, 0, 0, 0},
        {"tangent: previous HZ just past ZH", StakeKind::Tangent, 1004, 1000, 10, 0, 0, 0},
        {"tangent: previous HZ on a multiple", StakeKind::Tangent, 2840, 3217.4, 10, 38, 2850, 3220},
        {"first spiral: 3.5 intervals tie to 4, last 5 m past HY", StakeKind::Spiral1, 1000, 1035, 10, 4, 1010,
         1040},
        {"first spiral: last stake on HY", StakeKind::Spiral1, 1000, 1040, 10, 4, 1010, 1040},
        {"first spiral: half an interval ties to 0", StakeKind::Spiral1, 1000, 1005, 10, 0, 0, 0},
        {"first spiral: under half an interval", StakeKind::Spiral1, 1000, 1004, 10, 0, 0, 0},
        {"arc: last stake on YH", StakeKind::Arc, 3391, 3790, 10, 40, 3400, 3790},
        {"arc: last stake 2 m past YH", StakeKind::Arc, 3391, 3798, 10, 41, 3400, 3800},
        {"arc: 3790 is in no run", StakeKind::Arc, 3399, 3791, 10, 39, 3400, 3780},
        {"arc: 50.5 ties to 50, YH not a stake", StakeKind::Arc, 3396, 3800, 8, 50, 3400, 3792},
        {"arc: 49.5 ties to 50, last on YH", StakeKind::Arc, 3404, 3800, 8, 50, 3408, 3800},
        {"arc: HY on a multiple", StakeKind::Arc, 3390, 3400, 10, 1, 3400, 3400},
        {"arc: very short arc", StakeKind::Arc, 3397, 3399, 10, 0, 0, 0},
        {"second spiral: last stake 2 m past HZ", StakeKind::Spiral2, 3791, 3918, 10, 13, 3800, 3920},
        {"second spiral: 3910 before HZ is not a stake", StakeKind::Spiral2, 3799, 3911, 10, 11, 3800, 3900},
        {"second spiral: no spiral", StakeKind::Spiral2, 3900, 3900, 10, 0, 0, 0},
    };
    for (const RunCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StakeSegment run = runBetween(c.kind, c.k0, c.k1, c.s);
        EXPECT_EQ(run.kind, c.kind);
        EXPECT_EQ(run.count, c.count);
        ASSERT_EQ(run.rows.size(), static_cast<std::size_t>(c.count));
        // An empty run has no first or last stake to read; the zeros in those rows of the table
        // are only fillers.
        if (c.count == 0) continue;
        EXPECT_EQ(run.rows.front().chainage, c.first);
        EXPECT_EQ(run.rows.back().chainage, c.last);
    }
}

struct RunFailureCase {
    const char* name;
    StakeKind kind;
    double k0, k1;
    std::int16_t s;
    FailureKind failure;
};

TEST(RunCounts, RunsThatCannotBeStakedFail)
{
    // A subscript failure needs a count that rounds below zero, such as 3400 to 3340, which gives
    // -6. Overflow comes in two ways: 40000 stakes exceed the 16-bit limit of 32767, and 3300
    // stakes of 10 m fit as a count while 3300 * 10 = 33000 does not. The limit at 10 m is 3276
    // stakes, as 3277 * 10 = 32770.
    const RunFailureCase cases[] = {
        {"tangent: previous HZ more than half an interval past ZH", StakeKind::Tangent, 3300, 3217.4, 10,
         FailureKind::SubscriptOutOfRange},
        {"first spiral negative by more than half an interval", StakeKind::Spiral1, 1000, 980, 10,
         FailureKind::SubscriptOutOfRange},
        {"arc: YH more than half an interval before HY", StakeKind::Arc, 3400, 3340, 10,
         FailureKind::SubscriptOutOfRange},
        {"second spiral negative", StakeKind::Spiral2, 3900, 3880, 10, FailureKind::SubscriptOutOfRange},
        {"negative interval", StakeKind::Arc, 3391, 3790, -10, FailureKind::SubscriptOutOfRange},
        {"count beyond 16 bits", StakeKind::Arc, 0, 40000, 1, FailureKind::Overflow},
        {"more than 3276 stakes of 10 m", StakeKind::Tangent, 0, 33000, 10, FailureKind::Overflow},
        {"more than 3276 arc stakes of 10 m", StakeKind::Arc, 0, 33000, 10, FailureKind::Overflow},
    };
    for (const RunFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { return runBetween(c.kind, c.k0, c.k1, c.s); }), c.failure);
    }
}

TEST(TangentRun, PreviousChainageTextThatIsNoNumberIsATypeMismatch)
{
    CurveElements elements;
    MainPoints points;
    points.KZH = 3217.4;
    // The braced list holds its own copies of both parsers for the length of the loop, so the
    // reference stays valid.
    for (const FixedFormatParser& parser : {FixedFormatParser::pointDecimal(), FixedFormatParser::commaDecimal()}) {
        SCOPED_TRACE(::testing::Message() << "decimal separator " << parser.decimalSeparator());
        for (const char* text : {"K2+845.918", "", "abc"}) {
            SCOPED_TRACE(text);
            // The numeric prevChainage keeps its default, so the mismatch has to come from the
            // text.
            CurveInput input = chosenInput(10);
            input.prevChainageText = text;
            EXPECT_EQ(failureOf([&] { return tangentRun(input, elements, points, parser); }),
                      FailureKind::TypeMismatch);
        }
    }
}

}  // namespace
}  // namespace tav::test
