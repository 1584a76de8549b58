/*
 * Runs the calculate command on a local in-memory window and hands back the report text or the
 * computed result. A press that does not complete throws, so neither function returns a partial
 * table.
 */
#include "largest_table.h"

#include <stdexcept>

#include "calculate_command.h"
#include "fake_window.h"
#include "longest_curve.h"

namespace tav::bench {

namespace {

// The press of 计算 with the largest curve typed in.
CalculateOutcome pressLargestCurve(test::FakeWindow& window)
{
    test::enterLongestCurve(window, 1);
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
    // The shared pointer keeps the result alive after the window is destroyed.
    return pressLargestCurve(window).result;
}

}  // namespace tav::bench
