// Presses of the calculate button with inputs the fuzz target found, each
// with what the surveyor must see in the boxes afterwards.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "calculate_command.h"
#include "fake_window.h"

namespace tav {
namespace {

using test::FakeWindow;

// The main point report of the worked example with a right turn, as the
// command writes it into an empty box.
std::string exampleMainPointReport()
{
    FakeWindow window;
    window.chooseRightTurn();
    const CalculateOutcome outcome = runCalculateCommand(window);
    EXPECT_EQ(outcome.end, CalculateOutcome::End::Completed);
    return window.reportText(ReportBox::txtkpt);
}

struct HugeNumberCase {
    InputBox box;
    const char* text;
};

std::string boxName(InputBox box)
{
    switch (box) {
    case InputBox::TxtZBJ: return "LeftSideStakeDistance";
    case InputBox::TxtYBJ: return "RightSideStakeDistance";
    case InputBox::txtKf: return "PreviousHzChainage";
    default: return "Box" + std::to_string(static_cast<int>(box));
    }
}

void PrintTo(const HugeNumberCase& c, std::ostream* out) { *out << boxName(c.box) << " \"" << c.text << '"'; }

class NumberBeyondADouble : public ::testing::TestWithParam<HugeNumberCase> {};

// Found by the fuzz target: a number too large for a double in a box that the
// calculation first uses in the runs of stakes ("1e3091" in TxtZBJ). Reading
// a box by the numeric prefix never fails; the side-stake distances and the
// previous HZ chainage are used only once the main point report is written,
// so that is where the overflow stops the command: the report stays in its
// box and nothing goes into the stake table box.
TEST_P(NumberBeyondADouble, InABoxOfTheStakeRunsFailsAfterTheMainPointReport)
{
    const std::string report = exampleMainPointReport();
    ASSERT_FALSE(report.empty());

    FakeWindow window;
    window.chooseRightTurn();
    window.setBoxText(GetParam().box, GetParam().text);
    const CalculateOutcome outcome = runCalculateCommand(window);

    EXPECT_EQ(outcome.end, CalculateOutcome::End::Failed);
    EXPECT_EQ(outcome.failure, FailureKind::Overflow);
    EXPECT_EQ(window.reportText(ReportBox::txtkpt), report);
    EXPECT_EQ(window.reportText(ReportBox::txtrlt), "");
    EXPECT_EQ(window.reportWrites(ReportBox::txtrlt), 0U);
    EXPECT_TRUE(window.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(FoundByFuzzing, NumberBeyondADouble,
                         ::testing::Values(HugeNumberCase{InputBox::TxtZBJ, "1e3091"},
                                           HugeNumberCase{InputBox::TxtYBJ, "-1e400"},
                                           HugeNumberCase{InputBox::txtKf, "1e400"}),
                         [](const ::testing::TestParamInfo<HugeNumberCase>& testCase) {
                             return boxName(testCase.param.box);
                         });

}  // namespace
}  // namespace tav
