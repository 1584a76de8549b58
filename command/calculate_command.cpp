#include "calculate_command.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "curve_geometry.h"
#include "main_point_report.h"
#include "number_rules.h"
#include "stake_runs.h"
#include "stake_table.h"

namespace tav {

namespace {

// How the user's region writes a decimal: the numeric-prefix rule takes a
// comma before any point as the decimal separator where that is the comma.
DecimalMark regionalDecimalMark(const CalculatorWindow& window)
{
    return window.decimalSeparator() == "," ? DecimalMark::Comma : DecimalMark::Point;
}

// The text of a number box as the number rules read it.
std::string numberText(const CalculatorWindow& window, InputBox box)
{
    return asciiNumberForms(window.boxText(box));
}

// The numeric-prefix value of a box's text; a number the rule would cut at a
// separator is a type mismatch at that box.
double prefixValue(std::string_view text, DecimalMark mark, InputBox box)
{
    const std::optional<double> value = numericPrefixValue(text, mark);
    if (!value) raise(FailureKind::TypeMismatch, readingBox(box, TextProblem::CutAtSeparator));
    return *value;
}

double prefixOf(const CalculatorWindow& window, DecimalMark mark, InputBox box)
{
    return prefixValue(numberText(window, box), mark, box);
}

// A box that a later step reads a second time by the strict rule: where both
// rules read a number and the two differ, the box holds no one number, and
// the command stops here rather than compute with both.
double prefixOfTwiceRead(const CalculatorWindow& window, std::string_view text, DecimalMark mark, InputBox box)
{
    const double prefix = prefixValue(text, mark, box);
    const std::optional<double> strict = parseStrictNumber(text, window);
    if (strict && *strict != prefix) raise(FailureKind::TypeMismatch, readingBox(box, TextProblem::TwoReadings));
    return prefix;
}

// Every input box except the stake interval, read into the record of one
// calculation. The numbers go by the numeric-prefix rule; an empty or
// non-numeric box reads as 0, and only a number that the rule would cut at
// a separator, or one that the two rules read differently, stops here.
CurveInput readCurveInput(const CalculatorWindow& window, DecimalMark mark, std::int16_t stakeInterval)
{
    const auto prefix = [&](InputBox box) { return prefixOf(window, mark, box); };
    CurveInput input;
    input.stakeInterval = stakeInterval;
    input.deflection = prefix(InputBox::txta);
    input.radius = prefix(InputBox::txtR);
    input.ipChainage = prefix(InputBox::txtK);
    input.ipX = prefix(InputBox::txtX);
    input.ipYText = numberText(window, InputBox::txtY);
    input.ipY = prefixOfTwiceRead(window, input.ipYText, mark, InputBox::txtY);
    input.ls1 = prefix(InputBox::txtls1);
    input.ls2 = prefix(InputBox::txtls2);
    input.leftOffset = prefix(InputBox::TxtZBJ);
    input.rightOffset = prefix(InputBox::TxtYBJ);
    {
        const FailureScope scope(readingBox(InputBox::txti, TextProblem::BeyondInteger16));
        input.turnSign = roundToInt16(prefix(InputBox::txti));
    }
    input.prevChainageText = numberText(window, InputBox::txtKf);
    input.prevChainage = prefixOfTwiceRead(window, input.prevChainageText, mark, InputBox::txtKf);
    input.prevXText = numberText(window, InputBox::txtXf);
    input.prevX = prefixValue(input.prevXText, mark, InputBox::txtXf);
    input.prevYText = numberText(window, InputBox::txtYf);
    input.prevY = prefixValue(input.prevYText, mark, InputBox::txtYf);
    input.projectName = window.boxText(InputBox::txtnam1);
    input.calculatorName = window.boxText(InputBox::txtnam2);
    return input;
}

// Where a failure in a run of stakes is to be corrected. A stake interval
// below 0 gives every run a negative count, whatever else the boxes hold.
FailureSite runSite(FailureStep run, InputBox box, std::int16_t stakeInterval)
{
    if (stakeInterval < 0) return computing(FailureStep::NegativeStakeInterval, InputBox::txts);
    return computing(run, box);
}

CalculateOutcome failed(const CalculatorWindow& window, const RunTimeFailure& failure)
{
    CalculateOutcome outcome;
    outcome.end = CalculateOutcome::End::Failed;
    outcome.failure = failure.kind();
    outcome.site = failure.site();
    outcome.failureBoxText = window.boxText(failure.site().box);
    return outcome;
}

}  // namespace

CalculateOutcome runCalculateCommand(CalculatorWindow& window)
{
    try {
        const DecimalMark mark = regionalDecimalMark(window);
        // A stake interval is a whole number of metres; 0 (an empty or
        // non-numeric box included) asks for one and touches nothing else.
        std::int16_t stakeInterval = 0;
        {
            const FailureScope scope(readingBox(InputBox::txts, TextProblem::BeyondInteger16));
            stakeInterval = roundToInt16(prefixOf(window, mark, InputBox::txts));
        }
        if (stakeInterval == 0) {
            window.showMessage(kStakeIntervalTitle, kStakeIntervalText);
            CalculateOutcome asked;
            asked.end = CalculateOutcome::End::StakeIntervalMissing;
            return asked;
        }

        auto result = std::make_shared<CurveResult>();
        result->input = readCurveInput(window, mark, stakeInterval);
        const CurveInput& input = result->input;
        result->elements = computeCurveElements(input);
        const CurveElements& elements = result->elements;
        result->points = computeMainPoints(input, elements, window);
        const MainPoints& points = result->points;

        // The main point report is complete in its box before any stake is
        // computed, so a failure in the runs still leaves it there.
        window.appendToReport(ReportBox::txtkpt, mainPointReport(input.projectName, elements, points));

        std::array<StakeSegment, 4>& runs = result->runs;
        FailureScope scope(runSite(FailureStep::TangentRun, InputBox::txtKf, stakeInterval));
        runs[0] = tangentRun(input, elements, points, window);
        scope.moveTo(runSite(FailureStep::Spiral1Run, InputBox::txtls1, stakeInterval));
        runs[1] = spiral1Run(input, points);
        scope.moveTo(runSite(FailureStep::ArcRun, InputBox::txtls1, stakeInterval));
        runs[2] = arcRun(input, points);
        scope.moveTo(runSite(FailureStep::Spiral2Run, InputBox::txtls2, stakeInterval));
        runs[3] = spiral2Run(input, points);
        // Azimuths stay in radians until every run is complete: the side
        // stakes are set out from them.
        scope.moveTo(computing(FailureStep::StakeAzimuths, InputBox::txtX));
        for (StakeSegment& run : runs) convertAzimuthsToPackedDms(run);

        const std::string decimalSeparator = window.decimalSeparator();
        const std::string today = window.shortDate();
        window.appendToReport(ReportBox::txtrlt,
                              stakeTable(input, points, runs, RegionalTexts{window, decimalSeparator, today}));
        CalculateOutcome outcome;
        outcome.result = std::move(result);
        return outcome;
    } catch (const RunTimeFailure& failure) {
        return failed(window, failure);
    }
}

void runClearCommand(CalculatorWindow& window)
{
    window.replaceReportText(ReportBox::txtkpt, "");
    window.replaceReportText(ReportBox::txtrlt, "");
}

}  // namespace tav
