// Fuzz target: a LandXML file from outside, any bytes, read as the route
// window and `tavrelov route` read it.
//
// Input bytes: the whole file, as readLandXmlText is given it.
//
// For every input it checks what a surveyor relies on, and aborts with what
// does not hold written out:
//   - the reading ends in exactly one way: the file's alignments (at least
//     one, at most kMaxLandXmlAlignments) or one failure, whose Chinese line
//     names the file and whose line is one the file has (or 0);
//   - an alignment read without errors has its elements in road order, each
//     starting where the one before ends in station, of finite non-negative
//     length with finite start, azimuth and curvatures, and every problem of
//     it has its Chinese line;
//   - its curves' superelevation and widening are finite, each in road
//     order, within the reader's bounds, the curves not overlapping;
//   - such an alignment whose elements meet to 0.1 mm, written as LandXML
//     by landXmlText with its superelevation, reads back without a failure
//     or an error to as many elements, starting and ending within a
//     millimetre of where it did, and to the same curves to the written
//     decimals;
//   - on a road no longer than kLongestStakedRoad, the coarse stake table
//     holds (stake_checks.h).
// Crashes, undefined behaviour and leaks are found by the sanitizers the
// target is built with; hangs by libFuzzer's -timeout.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "element_geometry.h"
#include "landxml_read.h"
#include "landxml_write.h"
#include "route_problem.h"
#include "stake_checks.h"

namespace {

using namespace tav::route;

[[noreturn]] void violated(const std::string& what) { tav::fuzz::violated("LandXML file", what); }

int lineCount(std::string_view bytes)
{
    int lines = 1;
    for (const char c : bytes) {
        if (c == '\n' || c == '\r') ++lines;  // CR LF counts twice: a bound, not the count
    }
    return lines;
}

bool finite(const PlanPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void checkElements(const LandXmlAlignment& read)
{
    const Alignment& alignment = read.alignment;
    for (std::size_t i = 0; i < alignment.elements.size(); ++i) {
        const Element& element = alignment.elements[i];
        const std::string where = "alignment \"" + read.name + "\" element " + std::to_string(i + 1);
        if (!(std::isfinite(element.length) && element.length >= 0)) violated(where + ": a length not finite or below 0");
        if (!finite(element.start) || !std::isfinite(element.startAzimuth) ||
            !std::isfinite(element.startCurvature) || !std::isfinite(element.endCurvature) ||
            !std::isfinite(element.startStation)) {
            violated(where + ": a start, azimuth, curvature or station not finite");
        }
        if (i > 0) {
            const Element& before = alignment.elements[i - 1];
            const double gap = element.startStation - (before.startStation + before.length);
            if (!(std::fabs(gap) <= 1e-6 * (1 + std::fabs(element.startStation)))) {
                violated(where + ": starts " + std::to_string(gap) + " m in station from the end of the one before");
            }
        }
    }
}

double distance(const PlanPoint& a, const PlanPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The largest distance between an element's end, as its geometry puts it,
// and the next element's start. The reader takes each element's stated
// Start and checks a spiral's End to 5 mm, so a road read without errors
// may jump by a few millimetres where a spiral meets the next element.
double largestJoint(const Alignment& alignment)
{
    double largest = 0;
    for (std::size_t i = 1; i < alignment.elements.size(); ++i) {
        const PlanPoint end = endPose(alignment.elements[i - 1]).point;
        const PlanPoint& start = alignment.elements[i].start;
        largest = std::fmax(largest, std::hypot(end.x - start.x, end.y - start.y));
    }
    return largest;
}

// The curves' superelevation and widening: finite, each in road order,
// the curves one after another.
void checkSuperelevation(const LandXmlAlignment& read)
{
    const std::string where = "alignment \"" + read.name + "\" superelevation";
    double before = -HUGE_VAL;
    for (const CurveSuperelevation& c : read.superelevation) {
        const double stations[] = {c.entryStart, c.entryEnd, c.exitStart, c.exitEnd};
        const double widening[] = {c.wideningEntryStart, c.wideningEntryEnd, c.wideningExitStart, c.wideningExitEnd};
        for (int i = 0; i < 4; ++i) {
            if (!std::isfinite(stations[i]) || !std::isfinite(widening[i])) violated(where + ": a station not finite");
            if (i > 0 && (stations[i] < stations[i - 1] || widening[i] < widening[i - 1]))
                violated(where + ": stations not in road order");
        }
        if (!(std::fabs(c.superelevation) * 100.0 <= kSteepestLandXmlSuperelevation) ||
            !(std::fabs(c.widening) <= kWidestLandXmlWidening))
            violated(where + ": a rate or widening beyond the reader's bound");
        const double start = std::fmin(c.entryStart, c.wideningEntryStart);
        if (start < before - 0.001 - 1e-9 * std::fabs(start)) violated(where + ": two curves overlap");
        before = std::fmax(c.exitEnd, c.wideningExitEnd);
    }
}

// Read back as written, to the six decimals of its stations, rate (in
// percent) and widening.
void checkSuperelevationWrittenBack(const LandXmlAlignment& read, const LandXmlAlignment& back, const std::string& text)
{
    const std::string where = "alignment \"" + read.name + "\" written with its superelevation";
    if (back.superelevation.size() != read.superelevation.size())
        violated(where + " reads back with another number of curves\n" + text);
    const auto near = [](double a, double b, double unit) { return std::fabs(a - b) <= unit * (1.0 + 1e-9 * std::fabs(a)); };
    for (std::size_t i = 0; i < read.superelevation.size(); ++i) {
        const CurveSuperelevation& a = read.superelevation[i];
        const CurveSuperelevation& b = back.superelevation[i];
        const bool same =
            a.inside == b.inside && a.axis == b.axis && near(a.superelevation, b.superelevation, 1e-8) &&
            near(a.entryStart, b.entryStart, 1e-6) && near(a.entryEnd, b.entryEnd, 1e-6) &&
            near(a.exitStart, b.exitStart, 1e-6) && near(a.exitEnd, b.exitEnd, 1e-6) &&
            near(a.widening, b.widening, 1e-6) &&
            (a.widening == 0 ||
             (a.law == b.law && near(a.wideningEntryStart, b.wideningEntryStart, 1e-6) &&
              near(a.wideningEntryEnd, b.wideningEntryEnd, 1e-6) &&
              near(a.wideningExitStart, b.wideningExitStart, 1e-6) && near(a.wideningExitEnd, b.wideningExitEnd, 1e-6)));
        if (same) continue;
        std::string message = where;
        message += ": curve " + std::to_string(i + 1) + " reads back otherwise\n";
        message += text;
        violated(message);
    }
}

void checkWrittenBack(const LandXmlAlignment& read)
{
    const Alignment& alignment = read.alignment;
    // The written file carries the geometry's own ends: a road that jumps
    // reads back as elements that do not meet, as it should.
    if (!(largestJoint(alignment) <= 1e-4)) return;
    CrossSection section;
    section.curves = read.superelevation;
    const std::string text = landXmlText(alignment, Profile{}, {}, section, LandXmlStamp{});
    const LandXmlRead again = readLandXmlText(text, "written.xml");
    const std::string where = "alignment \"" + read.name + "\" written as LandXML";
    if (again.failure) violated(where + " does not read back: " + landXmlFailureText(*again.failure) + "\n" + text);
    if (!again.contents || again.contents->alignments.size() != 1) violated(where + " reads back as another number of alignments");
    const LandXmlAlignment& back = again.contents->alignments.front();
    if (hasErrors(back.problems)) violated(where + " reads back with errors: " + problemText(back.problems.front()) + "\n" + text);
    if (back.alignment.elements.size() != alignment.elements.size()) violated(where + " reads back with another number of elements\n" + text);
    checkSuperelevationWrittenBack(read, back, text);
    if (alignment.elements.empty()) return;
    const Element& first = alignment.elements.front();
    const Element& last = alignment.elements.back();
    const PlanPoint end = endPose(last).point;
    const PlanPoint endBack = endPose(back.alignment.elements.back()).point;
    // A road far from the origin carries six decimals of a large number: the
    // millimetre is relative to its size there.
    const double tolerance = 0.001 + 1e-12 * (std::fabs(end.x) + std::fabs(end.y));
    if (!(distance(first.start, back.alignment.elements.front().start) <= tolerance)) violated(where + " reads back starting elsewhere\n" + text);
    if (!(distance(end, endBack) <= tolerance)) violated(where + " reads back ending elsewhere\n" + text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libFuzzer hands bytes
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const LandXmlRead read = readLandXmlText(bytes, "fuzz.xml");
    if (read.failure.has_value() == read.contents.has_value()) violated("not exactly one of contents and failure");
    if (read.failure) {
        const LandXmlFailure& failure = *read.failure;
        if (failure.line() < 0 || failure.line() > lineCount(bytes)) {
            violated("a failure names line " + std::to_string(failure.line()) + " of a file of at most " +
                     std::to_string(lineCount(bytes)) + " lines");
        }
        if (landXmlFailureText(failure).find("fuzz.xml") == std::string::npos) violated("a failure that does not name the file");
        return 0;
    }
    const LandXmlContents& contents = *read.contents;
    if (contents.alignments.empty() || contents.alignments.size() > kMaxLandXmlAlignments) {
        violated("contents with " + std::to_string(contents.alignments.size()) + " alignments");
    }
    for (const LandXmlAlignment& alignment : contents.alignments) {
        for (const RouteProblem& problem : alignment.problems) {
            if (problemText(problem).empty()) violated("a problem without its text");
        }
        if (hasErrors(alignment.problems) || alignment.alignment.elements.empty()) continue;
        checkElements(alignment);
        checkSuperelevation(alignment);
        checkWrittenBack(alignment);
        const std::string stakeProblem = tav::fuzz::coarseStakeProblem(alignment.alignment);
        if (!stakeProblem.empty()) violated("alignment \"" + alignment.name + "\": " + stakeProblem);
    }
    return 0;
}
