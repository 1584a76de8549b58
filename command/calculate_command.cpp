#include "calculate_command.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "chainage_warning.h"
#include "curve_geometry.h"
#include "design_text.h"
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

// The signs of the notations a number box may meet in a design sheet: those
// of degrees, minutes and seconds, and the '+' of a K-form chainage.
bool startsWithNotationSign(std::string_view rest)
{
    return startsWithDmsSign(rest) || (!rest.empty() && rest.front() == '+');
}

// The text of a number box as the number rules read it. The turning angle
// may be written with degree, minute and second signs and the two chainage
// boxes in K form: such a text becomes the packed or plain text a surveyor
// would have typed for it, so the press goes on exactly as with that text.
// A text that uses the box's notation in a form it cannot read stops here.
std::string numberText(const CalculatorWindow& window, DecimalMark mark, InputBox box)
{
    std::string text = asciiNumberForms(window.boxText(box));
    if (box == InputBox::txta && hasDmsSign(text)) {
        std::optional<std::string> packed = packedDmsText(text, mark);
        if (!packed) raise(FailureKind::TypeMismatch, readingBox(box, TextProblem::MalformedNotation));
        return std::move(*packed);
    }
    if ((box == InputBox::txtK || box == InputBox::txtKf) && looksLikeKilometreForm(text)) {
        std::optional<std::string> plain = plainChainageText(text, mark);
        if (!plain) raise(FailureKind::TypeMismatch, readingBox(box, TextProblem::MalformedNotation));
        return std::move(*plain);
    }
    return text;
}

// The numeric-prefix value of a box's text; a number the rule would cut at a
// separator, or at a sign of a notation the box does not take (32°, 3+628 in
// the radius), is a type mismatch at that box.
double prefixValue(std::string_view text, DecimalMark mark, InputBox box)
{
    const NumericPrefix reading = readNumericPrefix(text, mark);
    if (!reading.value) raise(FailureKind::TypeMismatch, readingBox(box, TextProblem::CutAtSeparator));
    if (startsWithNotationSign(reading.rest)) {
        raise(FailureKind::TypeMismatch, readingBox(box, TextProblem::OtherNotation));
    }
    return *reading.value;
}

double prefixOf(const CalculatorWindow& window, DecimalMark mark, InputBox box)
{
    return prefixValue(numberText(window, mark, box), mark, box);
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
    input.ipYText = numberText(window, mark, InputBox::txtY);
    input.ipY = prefixOfTwiceRead(window, input.ipYText, mark, InputBox::txtY);
    input.ls1 = prefix(InputBox::txtls1);
    input.ls2 = prefix(InputBox::txtls2);
    input.leftOffset = prefix(InputBox::TxtZBJ);
    input.rightOffset = prefix(InputBox::TxtYBJ);
    {
        const FailureScope scope(readingBox(InputBox::txti, TextProblem::BeyondInteger16));
        input.turnSign = roundToInt16(prefix(InputBox::txti));
    }
    input.prevChainageText = numberText(window, mark, InputBox::txtKf);
    input.prevChainage = prefixOfTwiceRead(window, input.prevChainageText, mark, InputBox::txtKf);
    input.prevXText = numberText(window, mark, InputBox::txtXf);
    input.prevX = prefixValue(input.prevXText, mark, InputBox::txtXf);
    input.prevYText = numberText(window, mark, InputBox::txtYf);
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

// A turning angle typed with a minus sign, as JD tables write a left turn,
// turns the curve the wrong way round whichever option is chosen: whatever
// fails after it is read is told as that angle's sign, to correct in 转角α.
FailureSite siteToCorrect(const FailureSite& site, bool negativeTurningAngle)
{
    if (!negativeTurningAngle || site.step == FailureStep::ReadingBox || site.step == FailureStep::TurningAngle) {
        return site;
    }
    return computing(FailureStep::SignedTurningAngle, InputBox::txta);
}

CalculateOutcome failed(const CalculatorWindow& window, const RunTimeFailure& failure, bool negativeTurningAngle)
{
    CalculateOutcome outcome;
    outcome.end = CalculateOutcome::End::Failed;
    outcome.failure = failure.kind();
    outcome.site = siteToCorrect(failure.site(), negativeTurningAngle);
    outcome.failureBoxText = window.boxText(outcome.site.box);
    return outcome;
}

}  // namespace

CalculateOutcome runCalculateCommand(CalculatorWindow& window)
{
    bool negativeTurningAngle = false;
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
        negativeTurningAngle = input.deflection < 0;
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
        // The reports stand as computed; a chainage that does not agree with
        // the coordinates is pointed out once they are in their boxes.
        if (const std::optional<ChainageMismatch> mismatch = chainageMismatch(input)) {
            window.showWarning(kChainageWarningTitle, chainageWarningText(*mismatch, decimalSeparator));
        }
        CalculateOutcome outcome;
        outcome.result = std::move(result);
        return outcome;
    } catch (const RunTimeFailure& failure) {
        return failed(window, failure, negativeTurningAngle);
    }
}

void runClearCommand(CalculatorWindow& window)
{
    window.replaceReportText(ReportBox::txtkpt, "");
    window.replaceReportText(ReportBox::txtrlt, "");
}

}  // namespace tav
