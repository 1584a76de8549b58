/*
 * Runs the calculate command on a freshly filled in-memory window and returns its result; a
 * calculation that does not complete throws, so the tests can use the pointer without checking it.
 */
#include "plan_test_curves.h"

#include <stdexcept>
#include <string>

#include "calculate_command.h"
#include "fake_window.h"
#include "longest_curve.h"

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
    // For 0 nothing is entered, and txti keeps whatever the window starts with.
    if (turnSign != 0) window.setBoxText(InputBox::txti, std::to_string(turnSign));
    return press(window);
}

std::shared_ptr<const CurveResult> longestCurveResult(int stakeInterval)
{
    FakeWindow window;
    enterLongestCurve(window, stakeInterval);
    return press(window);
}

}  // namespace tav::test
