/*
 * Builds a road curve whose four stake runs are meant to have the same chosen number of rows, and
 * checks that they do. longCurveBoxes works out the geometry and writes it as input box texts;
 * typeLongCurve puts these into a fake window, while longCurveInput parses them into a CurveInput,
 * so both routes start from the same rounded numbers. A failed check ends the process through
 * abortMeasurement, so no figure is reported for a wrong table.
 */
#include "long_curve.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "angles.h"
#include "curve_geometry.h"
#include "number_rules.h"

namespace tav::bench {

namespace {

// The shortest text that reads back as exactly `value`.
std::string roundTripText(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    if (result.ec != std::errc()) abortMeasurement("cannot write a number");
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return {text, result.ptr};
}

// `value` with three decimals, as a surveyor types a chainage or coordinate.
// The numeric-prefix value of a text this file writes itself (plain digits
// and one point, never cut at a separator).
double prefixNumber(std::string_view text) { return numericPrefixValue(text, DecimalMark::Point).value_or(0.0); }

// Rounds to three decimals and keeps trailing zeros: 1000 becomes "1000.000".
std::string millimetreText(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    if (result.ec != std::errc()) abortMeasurement("cannot write a number");
    return {text, result.ptr};
}

// 28 deg 38 min 52 s, close to half a radian.
constexpr double kDeflection = 28.3852;
// In radians, as std::cos and std::sin take it, and measured from the X axis towards Y.
constexpr double kIncomingAzimuth = 0.133;  // about 7.6 deg east of north
constexpr double kIpX = 4041133.369;
constexpr double kIpY = 495595.535;
// The previous HZ point lands at about this chainage.
constexpr double kStartChainage = 1000;

// Returns a reference into `boxes`, which must outlive it. A missing box aborts, so no empty text
// slips into the input.
const std::string& textOf(const std::vector<std::pair<InputBox, std::string>>& boxes, InputBox box)
{
    for (const auto& [name, text] : boxes) {
        if (name == box) return text;
    }
    abortMeasurement("a box of the long curve is missing");
}

}  // namespace

[[noreturn]] void abortMeasurement(const std::string& why)
{
    std::fprintf(stderr, "measurement aborted: %s\n", why.c_str());
    std::abort();
}

std::vector<std::pair<InputBox, std::string>> longCurveBoxes(int rowsPerRun)
{
    // The lower bound also keeps the radius below from becoming zero.
    if (rowsPerRun < 1 || rowsPerRun > kLargestRowsPerRun) abortMeasurement("rows per run out of range");
    // Stakes are one metre apart (txts is "1"), so a run of n metres stands for n rows.
    const double n = rowsPerRun;

    // Spirals of n metres and an arc of n metres: R * a - n / 2 - n / 2 = n.
    const double a = packedDmsToRadians(kDeflection);
    // For n = 1000 and a close to 0.5 the radius is about 4000: R * a is 2000, and the half
    // spirals take 1000 of it, which leaves an arc of 1000.
    const double radius = 2 * n / a;
    // Written in full, not to the millimetre, because the arc's length follows from the radius and
    // should stay at n.
    const std::string radiusText = roundTripText(radius);
    const std::string spiralText = std::to_string(rowsPerRun);

    CurveInput shape;
    shape.deflection = kDeflection;
    // Read back from its text, so that T1 comes from the very radius a reader of the box gets.
    shape.radius = prefixNumber(radiusText);
    shape.ls1 = n;
    shape.ls2 = n;
    const double T1 = computeCurveElements(shape).T1;

    // The intersection point lies T1 after ZH, and ZH n metres after the
    // previous HZ point, all on the incoming straight.
    const std::string ipChainageText = millimetreText(kStartChainage + n + T1);
    // Taken from the rounded chainage text, so the previous point lies n metres before the ZH that
    // follows from the typed value, not from the unrounded one.
    const double KZH = prefixNumber(ipChainageText) - T1;
    // Distance from the intersection point back to the previous point; its cosine and sine parts
    // are subtracted from X and Y below.
    const double back = T1 + n;
    return {
        {InputBox::txts, "1"},
        {InputBox::txta, roundTripText(kDeflection)},
        {InputBox::txtR, radiusText},
        {InputBox::txtK, ipChainageText},
        {InputBox::txtX, millimetreText(kIpX)},
        {InputBox::txtY, millimetreText(kIpY)},
        {InputBox::txtls1, spiralText},
        {InputBox::txtls2, spiralText},
        {InputBox::TxtZBJ, "12.25"},
        {InputBox::TxtYBJ, "12.25"},
        {InputBox::txti, "1"},
        {InputBox::txtKf, millimetreText(KZH - n)},
        {InputBox::txtXf, millimetreText(kIpX - back * std::cos(kIncomingAzimuth))},
        {InputBox::txtYf, millimetreText(kIpY - back * std::sin(kIncomingAzimuth))},
        {InputBox::txtnam1, test::FakeWindow::defaultText(InputBox::txtnam1)},
        {InputBox::txtnam2, test::FakeWindow::defaultText(InputBox::txtnam2)},
    };
}

void typeLongCurve(test::FakeWindow& window, int rowsPerRun)
{
    // The loop keeps the returned vector alive, and the non-const binding lets each text be moved
    // out of it.
    for (auto& [box, text] : longCurveBoxes(rowsPerRun)) window.setBoxText(box, std::move(text));
}

CurveInput longCurveInput(int rowsPerRun)
{
    // Kept in a local because `number` and textOf refer into it until the last field is filled.
    const auto boxes = longCurveBoxes(rowsPerRun);
    const auto number = [&](InputBox box) { return prefixNumber(textOf(boxes, box)); };

    CurveInput input;
    input.stakeInterval = roundToInt16(number(InputBox::txts));
    input.deflection = number(InputBox::txta);
    input.radius = number(InputBox::txtR);
    input.ipChainage = number(InputBox::txtK);
    input.ipX = number(InputBox::txtX);
    // This coordinate and the previous point's values are carried both as text and as number; each
    // pair comes from the same box, so the two agree.
    input.ipYText = textOf(boxes, InputBox::txtY);
    input.ipY = number(InputBox::txtY);
    input.ls1 = number(InputBox::txtls1);
    input.ls2 = number(InputBox::txtls2);
    input.leftOffset = number(InputBox::TxtZBJ);
    input.rightOffset = number(InputBox::TxtYBJ);
    input.turnSign = roundToInt16(number(InputBox::txti));
    input.prevChainageText = textOf(boxes, InputBox::txtKf);
    input.prevChainage = number(InputBox::txtKf);
    input.prevXText = textOf(boxes, InputBox::txtXf);
    input.prevX = number(InputBox::txtXf);
    input.prevYText = textOf(boxes, InputBox::txtYf);
    input.prevY = number(InputBox::txtYf);
    input.projectName = textOf(boxes, InputBox::txtnam1);
    input.calculatorName = textOf(boxes, InputBox::txtnam2);
    return input;
}

void requireRowsPerRun(const std::array<StakeSegment, 4>& runs, int rowsPerRun)
{
    // In the order of `runs`; a change to one must be made to the other, or the message names the
    // wrong run.
    static constexpr const char* kNames[] = {"tangent", "first spiral", "arc", "second spiral"};
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const StakeSegment& run = runs[k];
        // The stated count and the stored rows are separate values, so both are compared.
        if (run.count != rowsPerRun || run.rows.size() != static_cast<std::size_t>(rowsPerRun)) {
            abortMeasurement(std::string("the ") + kNames[k] + " run has " + std::to_string(run.rows.size()) +
                             " rows, not " + std::to_string(rowsPerRun));
        }
    }
}

std::size_t countLines(const std::string& text)
{
    std::size_t lines = 0;
    // Counts CR LF pairs, so text after the last pair is not a line: "a\r\nb" gives 1, and an
    // empty text 0.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
}

}  // namespace tav::bench
