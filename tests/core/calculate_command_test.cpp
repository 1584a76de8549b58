// The calculate and clear commands, driven through an in-memory window.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calculate_command.h"
#include "fake_window.h"
#include "fixed_format_parser.h"
#include "test_util.h"

namespace tav::test {
namespace {

using End = CalculateOutcome::End;

// Writes the enumerator's name for endsWith. There is no default branch, so a compiler that checks
// switches can point out an End value added later; until it is listed here, such a value prints
// nothing.
void printEnd(End end, std::ostream* os)
{
    switch (end) {
    case End::Completed: *os << "Completed"; return;
    case End::StakeIntervalMissing: *os << "StakeIntervalMissing"; return;
    case End::Failed: *os << "Failed"; return;
    }
}

// So that a failed expectation names the outcome.
::testing::AssertionResult endsWith(const CalculateOutcome& outcome, End end)
{
    // Returns an AssertionResult so that the same check serves EXPECT_TRUE, where the test goes
    // on, and ASSERT_TRUE, where it stops. The failure kind is added to the text for a failed
    // press alone, as the other ends have no failure to name.
    if (outcome.end == end) return ::testing::AssertionSuccess();
    std::ostringstream os;
    printEnd(outcome.end, &os);
    if (outcome.end == End::Failed) {
        os << " (";
        PrintTo(outcome.failure, &os);
        os << ")";
    }
    return ::testing::AssertionFailure() << "the command ended " << os.str();
}

// Reads a golden file as bytes, so CR LF line ends count in the comparison. A missing file marks
// the running test as failed but does not stop it, because the fatal assertions of GoogleTest
// cannot be used in a function that returns a value; the caller goes on with an empty string.
std::string golden(std::string_view name)
{
    const std::optional<std::string> text = readFileBytes(goldenPath(name));
    if (!text) ADD_FAILURE() << "missing golden file " << goldenPath(name);
    return text.value_or("");
}

// The whole notice as the window should receive it. The tests compare complete messages, so a
// changed title and a changed text are both noticed.
const FakeWindow::Message kStakeIntervalMessage{std::string(kStakeIntervalTitle), std::string(kStakeIntervalText)};

// Report boxes holding text from before the press, to show what a press
// leaves alone.
constexpr std::string_view kEarlierPoints = "earlier main points\r\n";
constexpr std::string_view kEarlierStakes = "earlier stake table\r\n";

// Needed before a press that should leave a box alone. The setup does not count as a report write:
// tests that call this still expect reportWrites to be 0 after such a press.
void fillReportsWithEarlierText(FakeWindow& window)
{
    window.setReportText(ReportBox::txtkpt, std::string(kEarlierPoints));
    window.setReportText(ReportBox::txtrlt, std::string(kEarlierStakes));
}

TEST(CalculateCommand, MessageTextsAreTheNoticeAndTheRequestForAStakeInterval)
{
    // Spelled out here because the other tests compare with the constants themselves and would
    // follow a changed wording without failing.
    EXPECT_EQ(kStakeIntervalTitle, "提示");
    EXPECT_EQ(kStakeIntervalText, "请输入桩距！");
}

TEST(CalculateCommand, ZeroStakeIntervalAsksForItAndTouchesNeitherReport)
{
    // Texts that give the interval 0 by different ways: no number at all, a value that rounds to
    // 0, a full-width digit, and a comma with no digit after it. A half goes to the even
    // neighbour, so 0.5 becomes 0 and asks for an interval, while 1.5 becomes 2 and passes in the
    // next test.
    for (const char* text : {"", "0", "0.4", "0.5", "abc", "-0.4", " 0 ", "０", "0,"}) {
        SCOPED_TRACE(::testing::Message() << "txts \"" << text << "\"");
        FakeWindow window;
        window.chooseRightTurn();
        fillReportsWithEarlierText(window);
        window.setBoxText(InputBox::txts, text);
        const CalculateOutcome outcome = runCalculateCommand(window);
        EXPECT_TRUE(endsWith(outcome, End::StakeIntervalMissing));
        EXPECT_EQ(window.messages(), std::vector<FakeWindow::Message>{kStakeIntervalMessage});
        EXPECT_EQ(window.reportText(ReportBox::txtkpt), kEarlierPoints);
        EXPECT_EQ(window.reportText(ReportBox::txtrlt), kEarlierStakes);
        // Stricter than comparing the text: a press that wrote the same or an empty text would
        // leave the box looking untouched but would raise this count.
        EXPECT_EQ(window.reportWrites(ReportBox::txtkpt), 0U);
        EXPECT_EQ(window.reportWrites(ReportBox::txtrlt), 0U);
    }
}

// Shows that the rounded interval is the one used for the stakes, not just for the test against 0.
// Stakes stand at multiples of the interval, here 2, and not at the previous HZ chainage plus 2.
TEST(CalculateCommand, StakeIntervalRoundingToTwoPasses)
{
    FakeWindow window;
    window.chooseRightTurn();
    window.setBoxText(InputBox::txts, "1.5");
    EXPECT_TRUE(endsWith(runCalculateCommand(window), End::Completed));
    EXPECT_TRUE(window.messages().empty());
    // Stakes every 2 m: the first after the previous HZ point 2845.918 is 2846.
    const std::vector<std::string> lines = crLfLines(window.reportText(ReportBox::txtrlt));
    // Guards the indexes below. The first three lines come before the stakes, the third being the
    // previous HZ point, so lines[3] is the first stake.
    ASSERT_GT(lines.size(), 4U);
    EXPECT_EQ(lines[3].substr(0, 8), "2+846   ");
    EXPECT_EQ(lines[4].substr(0, 8), "2+848   ");
}

TEST(CalculateCommand, StakeIntervalBeyond16BitsIsAnOverflowWithoutAMessage)
{
    FakeWindow window;
    window.chooseRightTurn();
    fillReportsWithEarlierText(window);
    // The interval is kept in a signed 16-bit integer, whose largest value is 32767. Unlike a
    // missing interval this is a failure, which the command hands back in its outcome without
    // showing a message.
    window.setBoxText(InputBox::txts, "40000");
    const CalculateOutcome outcome = runCalculateCommand(window);
    EXPECT_TRUE(endsWith(outcome, End::Failed));
    EXPECT_EQ(outcome.failure, FailureKind::Overflow);
    EXPECT_TRUE(window.messages().empty());
    EXPECT_EQ(window.reportText(ReportBox::txtkpt), kEarlierPoints);
    EXPECT_EQ(window.reportText(ReportBox::txtrlt), kEarlierStakes);
}

// The base case: the window's own texts with no box retyped. The main point report is compared
// byte for byte for both turns, the stake table by its heading and its last line.
TEST(CalculateCommand, ExampleAppendsBothReports)
{
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right turn" : "left turn");
        FakeWindow window;
        right ? window.chooseRightTurn() : window.chooseLeftTurn();
        EXPECT_TRUE(endsWith(runCalculateCommand(window), End::Completed));
        EXPECT_TRUE(window.messages().empty());
        EXPECT_EQ(window.reportText(ReportBox::txtkpt),
                  golden(right ? "main_points_right.txt" : "main_points_left.txt"));
        const std::vector<std::string> stakes = crLfLines(window.reportText(ReportBox::txtrlt));
        ASSERT_FALSE(stakes.empty());
        EXPECT_EQ(stakes.front(), "×高速公路×段***逐桩坐标显示：");
        EXPECT_EQ(stakes.back(), "                       ————————日期：2026/12/22");
    }
}

// The turn box is empty until a turn is chosen and then reads as 0. The command does not ask for a
// turn; it computes with that sign and completes.
TEST(CalculateCommand, WithNoTurnChosenTheCommandRunsToTheEnd)
{
    FakeWindow window;
    // Secures the premise of the test. If the window started with a turn already chosen, the press
    // would complete as well and the test would show nothing about the sign 0.
    ASSERT_EQ(window.boxText(InputBox::txti), "");
    EXPECT_TRUE(endsWith(runCalculateCommand(window), End::Completed));
    EXPECT_TRUE(window.messages().empty());
    EXPECT_EQ(crLfLines(window.reportText(ReportBox::txtkpt)).size(), 8U);
    // Turn sign 0: the outgoing tangent is the incoming one, HZ 383.572 m
    // beyond the intersection point on it.
    const std::vector<std::string> points = crLfLines(window.reportText(ReportBox::txtkpt));
    ASSERT_EQ(points.size(), 8U);
    // The figures bear this out: from the intersection point to HZ, X grows by 4041513.55 −
    // 4041133.369 = 380.181 and Y by 495646.425 − 495595.535 = 50.89, a distance of 383.572 m.
    // Coordinates are rounded to three decimals and lose trailing zeros, hence 4041513.55.
    EXPECT_EQ(points[7], "YH(x,y) 4041396.809, 495630.798    HZ(x,y) 4041513.55, 495646.425");
    const std::vector<std::string> stakes = crLfLines(window.reportText(ReportBox::txtrlt));
    ASSERT_FALSE(stakes.empty());
    EXPECT_EQ(stakes.back(), "                       ————————日期：2026/12/22");
}

// A press takes nothing over from the one before it. If a second press in the same window kept any
// state, its half of the text would differ from the first, or from the single press in the other
// window.
TEST(CalculateCommand, TwoPressesAppendBothReportsTwice)
{
    FakeWindow once;
    once.chooseRightTurn();
    ASSERT_TRUE(endsWith(runCalculateCommand(once), End::Completed));

    FakeWindow twice;
    twice.chooseRightTurn();
    ASSERT_TRUE(endsWith(runCalculateCommand(twice), End::Completed));
    ASSERT_TRUE(endsWith(runCalculateCommand(twice), End::Completed));

    const std::string points = golden("main_points_right.txt");
    EXPECT_EQ(twice.reportText(ReportBox::txtkpt), points + points);
    const std::string& table = once.reportText(ReportBox::txtrlt);
    // Without this, two empty tables would satisfy the comparison below.
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(twice.reportText(ReportBox::txtrlt), table + table);
}

// The command adds no line end of its own between the text it finds and the new report, and it
// leaves the found text as it is, with or without a line end in it.
TEST(CalculateCommand, TextAlreadyInTheReportsStaysBeforeTheNewReports)
{
    FakeWindow plain;
    plain.chooseRightTurn();
    ASSERT_TRUE(endsWith(runCalculateCommand(plain), End::Completed));

    // Typed by the user, without a line end: the report starts right after it.
    FakeWindow typedInto;
    typedInto.chooseRightTurn();
    typedInto.setReportText(ReportBox::txtkpt, "checked by W.");
    typedInto.setReportText(ReportBox::txtrlt, "stakes for section 2\r\nnot yet set out");
    ASSERT_TRUE(endsWith(runCalculateCommand(typedInto), End::Completed));
    EXPECT_EQ(typedInto.reportText(ReportBox::txtkpt), "checked by W." + golden("main_points_right.txt"));
    EXPECT_EQ(typedInto.reportText(ReportBox::txtrlt),
              "stakes for section 2\r\nnot yet set out" + plain.reportText(ReportBox::txtrlt));
}

TEST(CalculateCommand, FailureInTheStakeRunsLeavesExactlyTheMainPointReport)
{
    FakeWindow window;
    window.chooseRightTurn();
    fillReportsWithEarlierText(window);
    // txtKf is read strictly only after the main point report is in its box, so this text lets the
    // first half of the press succeed and stops the second.
    window.setBoxText(InputBox::txtKf, "abc");
    const CalculateOutcome outcome = runCalculateCommand(window);
    EXPECT_TRUE(endsWith(outcome, End::Failed));
    EXPECT_EQ(outcome.failure, FailureKind::TypeMismatch);
    EXPECT_EQ(window.reportText(ReportBox::txtkpt), std::string(kEarlierPoints) + golden("main_points_right.txt"));
    EXPECT_EQ(window.reportText(ReportBox::txtrlt), kEarlierStakes);
    // The stake table is written once it is complete, not line by line, so a failure on the way
    // leaves no write at all.
    EXPECT_EQ(window.reportWrites(ReportBox::txtrlt), 0U);
    EXPECT_TRUE(window.messages().empty());
}

TEST(CalculateCommand, LongestTangentWithInterval1AndNegativeChainages)
{
    // The previous HZ point 32766.4 m before ZH: 32766 tangent stakes of 1 m,
    // starting at chainage -29548.
    FakeWindow window;
    window.chooseRightTurn();
    window.setBoxText(InputBox::txts, "1");
    // ZH lies at 3217.403, so the tangent is 3217.403 + 29549 = 32766.403 m long and needs 32766
    // stakes of 1 m, just inside the 16-bit limit of 32767. The messages are not checked here:
    // this chainage no longer agrees with the coordinates, which makes a completed press warn.
    window.setBoxText(InputBox::txtKf, "-29549");
    ASSERT_TRUE(endsWith(runCalculateCommand(window), End::Completed));
    const std::vector<std::string> lines = crLfLines(window.reportText(ReportBox::txtrlt));
    ASSERT_GT(lines.size(), 3U + 32766U);
    EXPECT_EQ(lines[2].substr(0, 7), "-29549 ");
    // The chainage −29548 is split at the kilometre below it, −30 × 1000 + 452, so the metres
    // after the plus stay positive.
    EXPECT_EQ(lines[3].substr(0, 10), "-30+452   ");
    // The last of the 32766 tangent stakes: −29548 + 32765 = 3217, the last whole metre before ZH.
    // The line after it is ZH itself, with its chainage in plain form.
    EXPECT_EQ(lines[3 + 32765].substr(0, 8), "3+217   ");
    EXPECT_EQ(lines[3 + 32766], "3217.403 4040725.774    495540.975     直缓点");
    // Stake lines for 180 + 477 + 120 metres of curve follow, then the footer.
    EXPECT_EQ(lines.size(), 3U + 32766U + 1U + 180U + 1U + 477U + 1U + 120U + 1U + 2U);
}

// The press comes first so that there is text to clear. The boxes for input have to survive: the
// turn still reads -1 afterwards, and the second press gives the left-turn report again without
// anything being retyped.
TEST(ClearCommand, EmptiesBothReportsAndNothingElse)
{
    FakeWindow window;
    window.chooseLeftTurn();
    ASSERT_TRUE(endsWith(runCalculateCommand(window), End::Completed));
    runClearCommand(window);
    EXPECT_EQ(window.reportText(ReportBox::txtkpt), "");
    EXPECT_EQ(window.reportText(ReportBox::txtrlt), "");
    EXPECT_EQ(window.boxText(InputBox::txti), "-1");
    EXPECT_EQ(window.boxText(InputBox::txtK), FakeWindow::defaultText(InputBox::txtK));
    EXPECT_TRUE(window.messages().empty());
    // The next press starts at the top of the boxes.
    ASSERT_TRUE(endsWith(runCalculateCommand(window), End::Completed));
    EXPECT_EQ(window.reportText(ReportBox::txtkpt), golden("main_points_left.txt"));

    // Clearing boxes that are already empty is allowed and changes nothing.
    FakeWindow empty;
    runClearCommand(empty);
    EXPECT_EQ(empty.reportText(ReportBox::txtkpt), "");
    EXPECT_EQ(empty.reportText(ReportBox::txtrlt), "");
}

// ---------------------------------------------------------------------------
// Each run-time failure with its kind, and what it leaves in the boxes: a
// failure before the main point report leaves both as they were; one in the
// stake runs leaves the main point report and nothing new in the stake table.

enum class Locale { PointDecimal, CommaDecimal };

// One failing press. The boxes listed are typed over the example with a right turn, and boxes not
// listed keep the example's text, so a row shows just what brings the failure about.
struct FailureCase {
    const char* name;
    Locale locale;
    std::vector<std::pair<InputBox, std::string>> boxes;  // typed over the example
    FailureKind kind;
    // The box named is the one to correct, which need not be one the row typed. A turning angle of
    // 5 leaves an arc shorter than its spirals, and the site names txtls1.
    FailureSite site;  // the step and the box to correct
    bool mainPointReportWritten;
};

// Lets GoogleTest name the row in its output instead of dumping the bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CalculateFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Runs one failing row and checks both what the command returns and what it leaves in the window.
// The expectations on the main point report split in two, according to whether the failure comes
// before that report is written or after.
TEST_P(CalculateFailureTest, StopsWithItsKindAndKeepsWhatWasAppended)
{
    const FailureCase& c = GetParam();
    FakeWindow window;
    if (c.locale == Locale::CommaDecimal) window.setRegionalFormat(FixedFormatParser::commaDecimal());
    window.chooseRightTurn();
    fillReportsWithEarlierText(window);
    for (const auto& [box, text] : c.boxes) window.setBoxText(box, text);

    const CalculateOutcome outcome = runCalculateCommand(window);

    EXPECT_TRUE(endsWith(outcome, End::Failed));
    EXPECT_EQ(outcome.failure, c.kind);
    EXPECT_EQ(outcome.site, c.site);
    // The outcome carries the text of the box at fault, so that the caller can quote it. It is
    // compared with the window's box and not with the row, because the site may name a box that
    // still holds the example's text.
    EXPECT_EQ(outcome.failureBoxText, window.boxText(c.site.box));
    EXPECT_TRUE(window.messages().empty()) << "the window, not the command, reports a failure";
    EXPECT_EQ(window.reportText(ReportBox::txtrlt), kEarlierStakes);
    const std::string& points = window.reportText(ReportBox::txtkpt);
    if (!c.mainPointReportWritten) {
        EXPECT_EQ(points, kEarlierPoints);
        EXPECT_EQ(window.reportWrites(ReportBox::txtkpt), 0U);
        return;
    }
    // The whole main point report follows the earlier text.
    ASSERT_EQ(points.substr(0, kEarlierPoints.size()), kEarlierPoints);
    const std::vector<std::string> lines = crLfLines(std::string_view(points).substr(kEarlierPoints.size()));
    // Eight lines make the report complete, so a failure in the stake runs cannot have cut it
    // short. The last of them, lines[7], holds the coordinates of YH and HZ.
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[0], "×高速公路×段***主点要素：");
    EXPECT_EQ(lines[5], "主点坐标：");
    EXPECT_EQ(lines[7].substr(0, 7), "YH(x,y)");
}

using B = InputBox;

// A nonzero number divided by 0 is DivisionByZero, but 0 divided by 0 is Overflow; hence the pairs
// of rows that differ in one more box. With txta 0 and txtls2 raised to 180, the spirals are equal
// and their difference is 0 too. In the stake runs a negative count is SubscriptOutOfRange: 3300
// lies beyond ZH at 3217.403. From −30000, about 3321 stakes are needed, and the metres along the
// tangent pass 32767 from stake 3277 on, as 3277 × 10 = 32770.
const FailureCase kFailureCases[] = {
    {"radius_0", Locale::PointDecimal, {{B::txtR, "0"}}, FailureKind::DivisionByZero,
     computing(FailureStep::SpiralShifts, B::txtR), false},
    {"radius_0_and_no_first_spiral", Locale::PointDecimal, {{B::txtR, "0"}, {B::txtls1, "0"}},
     FailureKind::Overflow, computing(FailureStep::SpiralShifts, B::txtR), false},
    {"radius_beyond_a_double", Locale::PointDecimal, {{B::txtR, "1e400"}}, FailureKind::Overflow,
     computing(FailureStep::SpiralShifts, B::txtR), false},
    {"turning_angle_0", Locale::PointDecimal, {{B::txta, "0"}}, FailureKind::DivisionByZero,
     computing(FailureStep::TangentLengths, B::txta), false},
    {"turning_angle_0_with_equal_spirals", Locale::PointDecimal, {{B::txta, "0"}, {B::txtls2, "180"}},
     FailureKind::Overflow, computing(FailureStep::TangentLengths, B::txta), false},
    {"deflection_40000_degrees", Locale::PointDecimal, {{B::txta, "40000"}}, FailureKind::Overflow,
     computing(FailureStep::TurningAngle, B::txta), false},
    {"previous_HZ_with_the_intersection_points_X", Locale::PointDecimal, {{B::txtXf, "4041133.369"}},
     FailureKind::DivisionByZero, computing(FailureStep::IncomingTangent, B::txtXf), false},
    {"previous_HZ_on_the_intersection_point", Locale::PointDecimal,
     {{B::txtXf, "4041133.369"}, {B::txtYf, "495595.535"}}, FailureKind::Overflow,
     computing(FailureStep::IncomingTangent, B::txtXf), false},
    {"stake_interval_40000", Locale::PointDecimal, {{B::txts, "40000"}}, FailureKind::Overflow,
     readingBox(B::txts, TextProblem::BeyondInteger16), false},
    {"stake_interval_minus_40000", Locale::PointDecimal, {{B::txts, "-40000"}}, FailureKind::Overflow,
     readingBox(B::txts, TextProblem::BeyondInteger16), false},
    {"empty_txtY", Locale::PointDecimal, {{B::txtY, ""}}, FailureKind::TypeMismatch,
     readingBox(B::txtY, TextProblem::NotANumber), false},
    {"txtY_not_a_number", Locale::PointDecimal, {{B::txtY, "495595.535m"}}, FailureKind::TypeMismatch,
     readingBox(B::txtY, TextProblem::NotANumber), false},
    {"txtY_grouped_in_a_comma_locale", Locale::CommaDecimal, {{B::txtY, "495.595"}}, FailureKind::TypeMismatch,
     readingBox(B::txtY, TextProblem::TwoReadings),
     false},
    {"txtKf_not_a_number", Locale::PointDecimal, {{B::txtKf, "abc"}}, FailureKind::TypeMismatch,
     readingBox(B::txtKf, TextProblem::NotANumber), true},
    {"empty_txtKf", Locale::PointDecimal, {{B::txtKf, ""}}, FailureKind::TypeMismatch,
     readingBox(B::txtKf, TextProblem::NotANumber), true},
    {"txtKf_with_a_unit_in_a_comma_locale", Locale::CommaDecimal, {{B::txtKf, "2845,918m"}},
     FailureKind::TypeMismatch, readingBox(B::txtKf, TextProblem::NotANumber), true},
    {"previous_HZ_beyond_ZH", Locale::PointDecimal, {{B::txtKf, "3300"}}, FailureKind::SubscriptOutOfRange,
     computing(FailureStep::TangentRun, B::txtKf), true},
    {"negative_stake_interval", Locale::PointDecimal, {{B::txts, "-10"}}, FailureKind::SubscriptOutOfRange,
     computing(FailureStep::NegativeStakeInterval, B::txts), true},
    {"tangent_count_beyond_16_bits", Locale::PointDecimal, {{B::txts, "1"}, {B::txtKf, "-40000"}},
     FailureKind::Overflow, computing(FailureStep::TangentRun, B::txtKf), true},
    {"tangent_of_more_than_3276_stakes_of_10m", Locale::PointDecimal, {{B::txtKf, "-30000"}},
     FailureKind::Overflow, computing(FailureStep::TangentRun, B::txtKf), true},
    {"negative_first_spiral", Locale::PointDecimal, {{B::txtls1, "-100"}}, FailureKind::SubscriptOutOfRange,
     computing(FailureStep::Spiral1Run, B::txtls1), true},
    {"arc_shorter_than_its_spirals", Locale::PointDecimal, {{B::txta, "5"}}, FailureKind::SubscriptOutOfRange,
     computing(FailureStep::ArcRun, B::txtls1),
     true},
    {"negative_second_spiral", Locale::PointDecimal, {{B::txtls2, "-100"}}, FailureKind::SubscriptOutOfRange,
     computing(FailureStep::Spiral2Run, B::txtls2),
     true},
};

// Test names are taken from the rows, so two rows must not share a name, and a name may hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CalculateFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------
// After a completed press, the chainages are compared with the coordinates:
// from the previous HZ point to the intersection point the chainage grows by
// their distance. One warning where they differ by more than 0.01 m; the
// reports are the press's own either way.

struct ChainageCheckCase {
    const char* name;
    Locale locale;
    std::vector<std::pair<InputBox, std::string>> boxes;  // typed over the example
    // The complete text expected, built with chainageWarning. An empty string also means that no
    // message of any other sort may appear.
    std::string warning;                                   // empty: none
};

void PrintTo(const ChainageCheckCase& c, std::ostream* os) { *os << c.name; }

class ChainageCheckTest : public ::testing::TestWithParam<ChainageCheckCase> {};

// Whatever the check finds, the press has to end as Completed with a result: a disagreement
// between chainage and distance is a warning and not a failure.
TEST_P(ChainageCheckTest, WarnsOnceWhereChainageAndDistanceDiffer)
{
    const ChainageCheckCase& c = GetParam();
    FakeWindow window;
    if (c.locale == Locale::CommaDecimal) window.setRegionalFormat(FixedFormatParser::commaDecimal());
    window.chooseRightTurn();
    for (const auto& [box, text] : c.boxes) window.setBoxText(box, text);
    const CalculateOutcome outcome = runCalculateCommand(window);
    ASSERT_TRUE(endsWith(outcome, End::Completed));
    ASSERT_NE(outcome.result, nullptr);
    if (c.warning.empty()) {
        EXPECT_TRUE(window.messages().empty());
        return;
    }
    // Asserted before front(), which must not be called on an empty vector. It also proves that
    // one disagreement gives a single message.
    ASSERT_EQ(window.messages().size(), 1U);
    const FakeWindow::Message& message = window.messages().front();
    // Sets this message apart from the request for a stake interval: the window is told to show it
    // as a warning.
    EXPECT_TRUE(message.warning);
    EXPECT_EQ(message.title, "桩号与坐标不符");
    EXPECT_EQ(message.text, c.warning);
    // Both reports were in their boxes before the warning, whole.
    EXPECT_EQ(window.reportWrites(ReportBox::txtkpt), 1U);
    EXPECT_EQ(window.reportWrites(ReportBox::txtrlt), 1U);
    EXPECT_EQ(crLfLines(window.reportText(ReportBox::txtrlt)).back(), "                       ————————日期：2026/12/22");
}

// Joins the figures of a row to the closing sentences, which are the same in each warning. Those
// contain no numbers, so the regional decimal sign matters in the figures alone.
std::string chainageWarning(std::string_view figures)
{
    return std::string(figures) +
           "\n\n前HZ点 在进入直线上，两者应当相等。请检查 交点 桩号、前HZ点 桩号 和两点的坐标；报告已按所填的数算出。";
}

const ChainageCheckCase kChainageCheckCases[] = {
    {"example_agrees", Locale::PointDecimal, {}, ""},
    {"example_agrees_comma_region", Locale::CommaDecimal, {}, ""},
    {"intersection_chainage_in_K_form_agrees", Locale::PointDecimal, {{B::txtK, "K3+628.633"}}, ""},
    {"typo_of_54_m_in_the_intersection_chainage", Locale::PointDecimal, {{B::txtK, "3682.633"}},
     chainageWarning("交点 桩号 − 前HZ点 桩号 = 3682.633 − 2845.918 = 836.715 m\n"
                     "前HZ点 到 交点 的距离（由两点的 X坐标、Y坐标 算出）= 782.714 m\n"
                     "相差 54.001 m")},
    {"typo_in_K_form_comma_region", Locale::CommaDecimal, {{B::txtK, "K3+682,633"}},
     chainageWarning("交点 桩号 − 前HZ点 桩号 = 3682,633 − 2845,918 = 836,715 m\n"
                     "前HZ点 到 交点 的距离（由两点的 X坐标、Y坐标 算出）= 782,714 m\n"
                     "相差 54,001 m")},
    {"previous_HZ_chainage_short_by_2_cm", Locale::PointDecimal, {{B::txtKf, "2845.938"}},
     chainageWarning("交点 桩号 − 前HZ点 桩号 = 3628.633 − 2845.938 = 782.695 m\n"
                     "前HZ点 到 交点 的距离（由两点的 X坐标、Y坐标 算出）= 782.714 m\n"
                     "相差 -0.019 m")},
    {"previous_HZ_chainage_off_by_5_mm", Locale::PointDecimal, {{B::txtKf, "2845.923"}}, ""},
    {"empty_previous_HZ_Y", Locale::CommaDecimal, {{B::txtYf, ""}},
     chainageWarning("交点 桩号 − 前HZ点 桩号 = 3628,633 − 2845,918 = 782,715 m\n"
                     "前HZ点 到 交点 的距离（由两点的 X坐标、Y坐标 算出）= 495596,142 m\n"
                     "相差 -494813,427 m")},
};

// Coordinates as large as a double holds still complete a press; the
// distance is then written in full digits, the same on every press (not the
// sum of squares, which overflows).
TEST(ChainageCheck, HugeCoordinateIsWrittenInFullDigits)
{
    std::vector<std::string> texts;
    // Two presses in separate windows, so that the texts can be compared with each other: digits
    // that came from anything but the input could differ between them.
    for (int press = 0; press < 2; ++press) {
        FakeWindow window;
        window.chooseRightTurn();
        // The square of 1e200 is 1e400, beyond the largest double of about 1.8e308, so a distance
        // taken as the root of a plain sum of squares would be infinite.
        window.setBoxText(B::txtY, "1e200");
        ASSERT_TRUE(endsWith(runCalculateCommand(window), End::Completed));
        ASSERT_EQ(window.messages().size(), 1U);
        texts.push_back(window.messages().front().text);
    }
    EXPECT_EQ(texts[0], texts[1]);
    const std::string lead = "算出）= ";
    const std::size_t at = texts[0].find(lead);
    ASSERT_NE(at, std::string::npos);
    // Cuts out the figure between the lead and the unit. Positions count bytes, so lead.size()
    // covers the Chinese characters correctly. The search for the unit starts at the lead because
    // the line above it also ends in m.
    const std::string figure = texts[0].substr(at + lead.size(), texts[0].find(" m", at) - at - lead.size());
    // 1e200 m: a 1 and 200 digits, then three decimals.
    ASSERT_EQ(figure.size(), 201U + 4U) << figure;
    EXPECT_EQ(figure.front(), '1');
    EXPECT_EQ(figure.substr(201), ".000");
    // Just the first digit is fixed. A double cannot hold 1e200 exactly, so the later digits are
    // those of a value close to it; they are checked to be digits, which rules out an exponent or
    // a word for infinity.
    for (const char c : figure.substr(0, 201)) EXPECT_TRUE(c >= '0' && c <= '9') << figure;
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainageCheckTest, ::testing::ValuesIn(kChainageCheckCases),
                         [](const ::testing::TestParamInfo<ChainageCheckCase>& param) {
                             // Copied into a std::string because GoogleTest expects the name
                             // generator to return one, while the row holds a plain pointer.
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tav::test
