#include "calculate_command.h"

#include <array>
#include <memory>
#include <utility>

#include "curve_geometry.h"
#include "main_point_report.h"
#include "number_rules.h"
#include "stake_runs.h"
#include "stake_table.h"

namespace tav {

namespace {

double prefixOf(const CalculatorWindow& window, InputBox box)
{
    return numericPrefixValue(window.boxText(box));
}

// Every input box except the stake interval, read into the record of one
// calculation. The numbers go by the numeric-prefix rule; nothing else is
// validated, so an empty or non-numeric box reads as 0.
CurveInput readCurveInput(const CalculatorWindow& window, std::int16_t stakeInterval)
{
    CurveInput input;
    input.stakeInterval = stakeInterval;
    input.deflection = prefixOf(window, InputBox::txta);
    input.radius = prefixOf(window, InputBox::txtR);
    input.ipChainage = prefixOf(window, InputBox::txtK);
    input.ipX = prefixOf(window, InputBox::txtX);
    input.ipYText = window.boxText(InputBox::txtY);
    input.ipY = numericPrefixValue(input.ipYText);
    input.ls1 = prefixOf(window, InputBox::txtls1);
    input.ls2 = prefixOf(window, InputBox::txtls2);
    input.leftOffset = prefixOf(window, InputBox::TxtZBJ);
    input.rightOffset = prefixOf(window, InputBox::TxtYBJ);
    input.turnSign = roundToInt16(prefixOf(window, InputBox::txti));
    input.prevChainageText = window.boxText(InputBox::txtKf);
    input.prevChainage = numericPrefixValue(input.prevChainageText);
    input.prevXText = window.boxText(InputBox::txtXf);
    input.prevX = numericPrefixValue(input.prevXText);
    input.prevYText = window.boxText(InputBox::txtYf);
    input.prevY = numericPrefixValue(input.prevYText);
    input.projectName = window.boxText(InputBox::txtnam1);
    input.calculatorName = window.boxText(InputBox::txtnam2);
    return input;
}

}  // namespace

CalculateOutcome runCalculateCommand(CalculatorWindow& window)
{
    try {
        // A stake interval is a whole number of metres; 0 (an empty or
        // non-numeric box included) asks for one and touches nothing else.
        const std::int16_t stakeInterval = roundToInt16(prefixOf(window, InputBox::txts));
        if (stakeInterval == 0) {
            window.showMessage(kStakeIntervalTitle, kStakeIntervalText);
            return {CalculateOutcome::End::StakeIntervalMissing, FailureKind::Overflow, nullptr};
        }

        auto result = std::make_shared<CurveResult>();
        result->input = readCurveInput(window, stakeInterval);
        const CurveInput& input = result->input;
        result->elements = computeCurveElements(input);
        const CurveElements& elements = result->elements;
        result->points = computeMainPoints(input, elements, window);
        const MainPoints& points = result->points;

        // The main point report is complete in its box before any stake is
        // computed, so a failure in the runs still leaves it there.
        window.appendToReport(ReportBox::txtkpt, mainPointReport(input.projectName, elements, points));

        std::array<StakeSegment, 4>& runs = result->runs;
        runs[0] = tangentRun(input, elements, points, window);
        runs[1] = spiral1Run(input, points);
        runs[2] = arcRun(input, points);
        runs[3] = spiral2Run(input, points);
        // Azimuths stay in radians until every run is complete: the side
        // stakes are set out from them.
        for (StakeSegment& run : runs) convertAzimuthsToPackedDms(run);

        const std::string decimalSeparator = window.decimalSeparator();
        const std::string today = window.shortDate();
        window.appendToReport(ReportBox::txtrlt,
                              stakeTable(input, points, runs, RegionalTexts{window, decimalSeparator, today}));
        return {CalculateOutcome::End::Completed, FailureKind::Overflow, std::move(result)};
    } catch (const RunTimeFailure& failure) {
        return {CalculateOutcome::End::Failed, failure.kind(), nullptr};
    }
}

void runClearCommand(CalculatorWindow& window)
{
    window.replaceReportText(ReportBox::txtkpt, "");
    window.replaceReportText(ReportBox::txtrlt, "");
}

}  // namespace tav
