#include "largest_table.h"

#include <stdexcept>

#include "calculate_command.h"
#include "fake_window.h"

namespace tav::bench {

namespace {

// The press of 计算 with the largest curve typed in.
CalculateOutcome pressLargestCurve(test::FakeWindow& window)
{
    window.setBoxText(InputBox::txts, "1");
    window.setBoxText(InputBox::txtR, "100000");
    window.setBoxText(InputBox::txtls1, "32760");
    window.setBoxText(InputBox::txtls2, "32760");
    window.setBoxText(InputBox::txta, "37.2817");  // 37 deg 28 min 17 s: an arc of 32,7xx m
    window.setBoxText(InputBox::txtK, "200000");
    window.setBoxText(InputBox::txtX, "100000");
    window.setBoxText(InputBox::txtY, "500000");
    // The previous HZ point 32,760 m before ZH, on the incoming straight.
    window.setBoxText(InputBox::txtKf, "116836");
    window.setBoxText(InputBox::txtXf, "0");
    window.setBoxText(InputBox::txtYf, "500000");
    window.chooseRightTurn();
    CalculateOutcome outcome = runCalculateCommand(window);
    if (outcome.end != CalculateOutcome::End::Completed) throw std::runtime_error("the largest table did not compute");
    return outcome;
}

}  // namespace

std::string largestStakeTable()
{
    test::FakeWindow window;
    pressLargestCurve(window);
    return window.reportText(ReportBox::txtrlt);
}

std::shared_ptr<const CurveResult> largestCurveResult()
{
    test::FakeWindow window;
    return pressLargestCurve(window).result;
}

}  // namespace tav::bench
