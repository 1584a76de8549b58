#include "plan_test_curves.h"

#include <stdexcept>
#include <string>

#include "calculate_command.h"
#include "fake_window.h"

namespace tav::test {

namespace {

std::shared_ptr<const CurveResult> press(FakeWindow& window)
{
    CalculateOutcome outcome = runCalculateCommand(window);
    if (outcome.end != CalculateOutcome::End::Completed || !outcome.result) {
        throw std::runtime_error("the test curve did not compute");
    }
    return outcome.result;
}

}  // namespace

std::shared_ptr<const CurveResult> exampleResult(std::int16_t turnSign)
{
    FakeWindow window;
    if (turnSign != 0) window.setBoxText(InputBox::txti, std::to_string(turnSign));
    return press(window);
}

std::shared_ptr<const CurveResult> longestCurveResult(int stakeInterval)
{
    FakeWindow window;
    window.setBoxText(InputBox::txts, std::to_string(stakeInterval));
    window.setBoxText(InputBox::txtR, "100000");
    window.setBoxText(InputBox::txtls1, "32760");
    window.setBoxText(InputBox::txtls2, "32760");
    window.setBoxText(InputBox::txta, "37.2817");
    window.setBoxText(InputBox::txtK, "200000");
    window.setBoxText(InputBox::txtX, "100000");
    window.setBoxText(InputBox::txtY, "500000");
    // The previous HZ point 32,760 m before ZH, on the incoming straight.
    window.setBoxText(InputBox::txtKf, "116836");
    window.setBoxText(InputBox::txtXf, "0");
    window.setBoxText(InputBox::txtYf, "500000");
    window.chooseRightTurn();
    return press(window);
}

}  // namespace tav::test
