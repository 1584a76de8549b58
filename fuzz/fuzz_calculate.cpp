// Fuzz target: one window, any texts in its sixteen input boxes, two presses
// of the calculate button.
//
// Input bytes:
//   byte 0     the user's regional settings and the report boxes' prior text:
//              (byte % 3) 0 point decimal with comma grouping, 1 comma decimal
//              with point grouping, 2 comma decimal with no-break-space
//              grouping; (byte / 3 % 2) 1 when the user has already typed a
//              line into each report box.
//   then       up to sixteen texts separated by NUL bytes, for the boxes in
//              this order: txts txta txtR txtK txtX txtY txtls1 txtls2 TxtZBJ
//              TxtYBJ txti txtKf txtXf txtYf txtnam1 txtnam2. A box left out
//              at the end, or given the one byte 0x01, keeps the worked example
//              the window opens with (txti: empty, no turn chosen).
//
// For every input it checks what a surveyor relies on, and aborts with the
// input written out when one does not hold:
//   - the press ends in one of three ways: both reports written; the stake
//     interval message and nothing else; or a failure of one of the four kinds;
//   - the interval message is the one message "提示" / "请输入桩距！" and both
//     report boxes stay as they were;
//   - after a failure the stake table box is untouched, and the main point box
//     holds what it held, or that plus one whole main point report; every
//     failure names the step it arose at, and a text problem a number box of
//     the window whose text has that problem: a type mismatch before the
//     report is a number cut at a separator in any number box, two readings
//     of txtY or txtKf that differ, or a txtY text the strict rule rejects;
//     after the report only a txtKf text the strict rule rejects; a division
//     by zero comes before the report, a subscript out of range after it;
//   - when the press completes, one whole main point report and one whole
//     stake table (ending with the date line) were appended;
//   - no input box changes;
//   - a second press with the same texts ends the same way and appends exactly
//     the same texts again;
//   - the boxes that only the stake runs and the stake table use (txtKf,
//     TxtZBJ, TxtYBJ, txtnam2) change nothing up to the main point report
//     except by a text problem of their own: with the worked example's texts
//     in them, the press writes the same report or ends before it in the same
//     way.
// Crashes, undefined behaviour and leaks are found by the sanitizers the
// target is built with; hangs by libFuzzer's -timeout.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculate_command.h"
#include "chainage_warning.h"
#include "design_text.h"
#include "fake_window.h"
#include "fixed_format_parser.h"
#include "number_rules.h"
#include "report_shape.h"

namespace {

using tav::CalculateOutcome;
using tav::FailureKind;
using tav::InputBox;
using tav::ReportBox;
using tav::test::FakeWindow;
using tav::test::FixedFormatParser;

struct BoxName {
    InputBox box;
    const char* name;
};

constexpr std::array<BoxName, 16> kBoxes = {{
    {InputBox::txts, "txts"},       {InputBox::txta, "txta"},       {InputBox::txtR, "txtR"},
    {InputBox::txtK, "txtK"},       {InputBox::txtX, "txtX"},       {InputBox::txtY, "txtY"},
    {InputBox::txtls1, "txtls1"},   {InputBox::txtls2, "txtls2"},   {InputBox::TxtZBJ, "TxtZBJ"},
    {InputBox::TxtYBJ, "TxtYBJ"},   {InputBox::txti, "txti"},       {InputBox::txtKf, "txtKf"},
    {InputBox::txtXf, "txtXf"},     {InputBox::txtYf, "txtYf"},     {InputBox::txtnam1, "txtnam1"},
    {InputBox::txtnam2, "txtnam2"},
}};

constexpr char kKeepDefault = '\x01';
constexpr std::string_view kPriorText = "用户记录 ";

const char* endName(CalculateOutcome::End end)
{
    switch (end) {
    case CalculateOutcome::End::Completed: return "completed";
    case CalculateOutcome::End::StakeIntervalMissing: return "stake interval message";
    case CalculateOutcome::End::Failed: return "failed";
    }
    return "unknown end";
}

bool isKnownKind(FailureKind kind)
{
    switch (kind) {
    case FailureKind::Overflow:
    case FailureKind::DivisionByZero:
    case FailureKind::TypeMismatch:
    case FailureKind::SubscriptOutOfRange: return true;
    }
    return false;
}

const char* kindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::Overflow: return "overflow";
    case FailureKind::DivisionByZero: return "division by zero";
    case FailureKind::TypeMismatch: return "type mismatch";
    case FailureKind::SubscriptOutOfRange: return "subscript out of range";
    }
    return "unknown kind";
}

// A text as a C string literal, so that a finding can be typed into a test.
std::string quoted(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto isHexDigit = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    std::string out = "\"";
    bool afterHex = false;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // A hex escape runs on over hex digits: close the literal before one.
        if (afterHex && isHexDigit(c)) out += "\"\"";
        afterHex = false;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 0x20 && u < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
            afterHex = true;
        }
    }
    out += '"';
    return out;
}

struct Case {
    int format = 0;  // 0 point, 1 comma, 2 comma with no-break-space grouping
    bool priorText = false;
    std::array<std::optional<std::string>, 16> texts;  // empty: the window's default
};

Case decode(const std::uint8_t* data, std::size_t size)
{
    Case c;
    if (size == 0) return c;
    c.format = data[0] % 3;
    c.priorText = (data[0] / 3) % 2 == 1;
    if (size == 1) return c;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (std::size_t box = 0; box < kBoxes.size(); ++box) {
        const std::size_t end = rest.find('\0');
        const std::string_view text = rest.substr(0, end);
        if (text != std::string_view(&kKeepDefault, 1)) c.texts[box] = std::string(text);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return c;
}

FixedFormatParser regionalFormat(int format)
{
    switch (format) {
    case 1: return FixedFormatParser::commaDecimal();
    case 2: return {",", "\xc2\xa0"};
    default: return FixedFormatParser::pointDecimal();
    }
}

[[noreturn]] void violated(const FakeWindow& window, const Case& c, const std::string& what)
{
    std::fprintf(stderr, "\n==== calculate command: %s\n", what.c_str());
    std::fprintf(stderr, "regional format %d (0 point, 1 comma, 2 comma + no-break space), prior text %d\n",
                 c.format, c.priorText ? 1 : 0);
    for (const BoxName& b : kBoxes) {
        std::fprintf(stderr, "  %-7s = %s\n", b.name, quoted(window.boxText(b.box)).c_str());
    }
    std::fflush(stderr);
    std::abort();
}

struct Snapshot {
    std::string kpt, rlt;
    std::size_t rltWrites = 0;
    std::size_t messages = 0;
    std::array<std::string, 16> boxes;

    explicit Snapshot(const FakeWindow& w)
        : kpt(w.reportText(ReportBox::txtkpt)), rlt(w.reportText(ReportBox::txtrlt)),
          rltWrites(w.reportWrites(ReportBox::txtrlt)), messages(w.messages().size())
    {
        for (std::size_t i = 0; i < kBoxes.size(); ++i) boxes[i] = w.boxText(kBoxes[i].box);
    }
};

// What one press did to the window.
struct Press {
    CalculateOutcome outcome;
    std::string kptAdded, rltAdded;
    std::vector<FakeWindow::Message> messages;
};

// Whether the strict rule rejects `text` (a number beyond a double is not a
// rejection).
bool strictRejects(std::string_view text, const FixedFormatParser& format)
{
    return !tav::parseStrictNumber(tav::asciiNumberForms(text), format).has_value();
}

tav::DecimalMark decimalMark(const FakeWindow& window)
{
    return window.decimalSeparator() == "," ? tav::DecimalMark::Comma : tav::DecimalMark::Point;
}

// Whether the numeric-prefix rule would cut `text` at a separator.
bool prefixCuts(std::string_view text, tav::DecimalMark mark)
{
    return !tav::numericPrefixValue(tav::asciiNumberForms(text), mark).has_value();
}

// Whether the prefix and the strict reading of `text` are two numbers that differ.
bool readingsDiffer(std::string_view text, const FixedFormatParser& format, tav::DecimalMark mark)
{
    const std::string ascii = tav::asciiNumberForms(text);
    const std::optional<double> prefix = tav::numericPrefixValue(ascii, mark);
    const std::optional<double> strict = tav::parseStrictNumber(ascii, format);
    return prefix && strict && *prefix != *strict;
}

bool isNumberBox(InputBox box) { return box != InputBox::txtnam1 && box != InputBox::txtnam2; }

// What a failure's site must agree with: the step is named, and a type
// mismatch is a text problem that the named box's text really has, at the
// step where that problem arises.
std::string siteProblem(const FakeWindow& window, const CalculateOutcome& outcome, bool reportWritten)
{
    const tav::FailureSite& site = outcome.site;
    if (site.step == tav::FailureStep::Unplaced) return "a failure at no named step";
    if (!isNumberBox(site.box)) return "a failure names a name box";
    if (outcome.failureBoxText != window.boxText(site.box)) return "the failure's box text is not the box's text";
    const bool reading = site.step == tav::FailureStep::ReadingBox;
    if (reading != (site.problem != tav::TextProblem::None)) return "a text problem outside the reading of a box";
    const std::string& text = window.boxText(site.box);
    const FixedFormatParser& format = window.regionalFormat();
    const tav::DecimalMark mark = decimalMark(window);
    const bool twiceRead = site.box == InputBox::txtY || site.box == InputBox::txtKf;
    if (outcome.failure == FailureKind::TypeMismatch) {
        if (!reading) return "a type mismatch while computing a quantity";
        switch (site.problem) {
        case tav::TextProblem::CutAtSeparator:
            if (!prefixCuts(text, mark)) return "a cut at a separator in a text the prefix rule reads whole";
            if (reportWritten) return "a cut at a separator after the main point report";
            return "";
        case tav::TextProblem::TwoReadings:
            if (!twiceRead || !readingsDiffer(text, format, mark)) return "two readings that do not differ";
            if (reportWritten) return "two readings found after the main point report";
            return "";
        case tav::TextProblem::NotANumber:
            if (!twiceRead || !strictRejects(text, format)) return "a strict rejection of a number";
            if (reportWritten != (site.box == InputBox::txtKf)) return "a strict rejection at the wrong step";
            return "";
        case tav::TextProblem::OtherNotation:
        case tav::TextProblem::MalformedNotation:
            if (reportWritten) return "a notation problem found after the main point report";
            return "";
        case tav::TextProblem::None:
        case tav::TextProblem::BeyondInteger16:
        case tav::TextProblem::BeyondDouble: return "a type mismatch with a problem of range";
        }
    }
    if (reading && outcome.failure != FailureKind::Overflow) return "a box's text failed with neither kind of its own";
    if (site.problem == tav::TextProblem::BeyondInteger16 && site.box != InputBox::txts &&
        site.box != InputBox::txti) {
        return "a 16-bit range failure of a box that is not rounded";
    }
    return "";
}

Press pressAndCheck(FakeWindow& window, const Case& c)
{
    const Snapshot before(window);
    const auto fail = [&](const std::string& what) { violated(window, c, what); };

    Press press;
    press.outcome = tav::runCalculateCommand(window);
    const Snapshot after(window);

    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        if (after.boxes[i] != before.boxes[i]) fail(std::string("the command changed input box ") + kBoxes[i].name);
    }
    if (after.kpt.compare(0, before.kpt.size(), before.kpt) != 0 || after.kpt.size() < before.kpt.size()) {
        fail("text already in the main point box was changed");
    }
    if (after.rlt.compare(0, before.rlt.size(), before.rlt) != 0 || after.rlt.size() < before.rlt.size()) {
        fail("text already in the stake table box was changed");
    }
    press.kptAdded = after.kpt.substr(before.kpt.size());
    press.rltAdded = after.rlt.substr(before.rlt.size());
    press.messages.assign(window.messages().begin() + static_cast<std::ptrdiff_t>(before.messages),
                          window.messages().end());

    const std::string projectName = window.boxText(InputBox::txtnam1);
    switch (press.outcome.end) {
    case CalculateOutcome::End::StakeIntervalMissing: {
        const FakeWindow::Message expected{std::string(tav::kStakeIntervalTitle),
                                           std::string(tav::kStakeIntervalText)};
        if (press.messages.size() != 1 || press.messages[0] != expected) {
            fail("the stake interval end did not show exactly the one interval message");
        }
        if (!press.kptAdded.empty() || !press.rltAdded.empty() || after.rltWrites != before.rltWrites) {
            fail("the stake interval message left a report box changed");
        }
        break;
    }
    case CalculateOutcome::End::Failed: {
        if (!isKnownKind(press.outcome.failure)) fail("a failure of no known kind");
        if (!press.messages.empty()) fail("a failed press showed a message of its own");
        if (!press.rltAdded.empty() || after.rltWrites != before.rltWrites) {
            fail(std::string("a failure (") + kindName(press.outcome.failure) + ") wrote to the stake table box");
        }
        if (!press.kptAdded.empty()) {
            const std::string problem = tav::fuzz::mainPointReportProblem(press.kptAdded, projectName);
            if (!problem.empty()) {
                fail(std::string("after a failure (") + kindName(press.outcome.failure) +
                     ") the main point box holds no whole report: " + problem);
            }
        }
        // Division by zero arises only in the curve elements and the tangent
        // directions (a radius or a turning angle of 0, a tangent with no
        // north difference); a negative number of stakes only in the runs.
        if (press.outcome.failure == FailureKind::DivisionByZero && !press.kptAdded.empty()) {
            fail("a division by zero after the main point report, in the runs of stakes");
        }
        if (press.outcome.failure == FailureKind::SubscriptOutOfRange && press.kptAdded.empty()) {
            fail("a subscript out of range before the main point report");
        }
        const std::string problem = siteProblem(window, press.outcome, !press.kptAdded.empty());
        if (!problem.empty()) fail(std::string("a failure (") + kindName(press.outcome.failure) + "): " + problem);
        break;
    }
    case CalculateOutcome::End::Completed: {
        // The one message a completed press may show: the warning of a
        // chainage that disagrees with the coordinates, exactly when it does.
        const std::optional<tav::ChainageMismatch> mismatch =
            press.outcome.result ? tav::chainageMismatch(press.outcome.result->input) : std::nullopt;
        if (!mismatch && !press.messages.empty()) fail("a completed press showed a message");
        if (mismatch) {
            const FakeWindow::Message expected{std::string(tav::kChainageWarningTitle),
                                               tav::chainageWarningText(*mismatch, window.decimalSeparator()), true};
            if (press.messages.size() != 1 || press.messages[0] != expected) {
                fail("a chainage that disagrees with the coordinates did not bring exactly its one warning");
            }
        }
        const std::string kptProblem = tav::fuzz::mainPointReportProblem(press.kptAdded, projectName);
        if (!kptProblem.empty()) fail("completed, but the main point report is not whole: " + kptProblem);
        const std::string calculatorName = window.boxText(InputBox::txtnam2);
        // The stake table prints the previous HZ texts as the number rules
        // read them: full-width forms in ASCII.
        // A K-form chainage is printed as its plain metres.
        std::string prevChainage = tav::asciiNumberForms(window.boxText(InputBox::txtKf));
        if (tav::looksLikeKilometreForm(prevChainage)) {
            prevChainage = tav::plainChainageText(prevChainage, decimalMark(window)).value_or(prevChainage);
        }
        const std::string separator = window.decimalSeparator();
        const std::string date = window.shortDate();
        tav::fuzz::TableFrame frame;
        frame.projectName = projectName;
        frame.calculatorName = calculatorName;
        frame.prevChainageText = prevChainage;
        const std::string prevX = tav::asciiNumberForms(window.boxText(InputBox::txtXf));
        const std::string prevY = tav::asciiNumberForms(window.boxText(InputBox::txtYf));
        frame.prevXText = prevX;
        frame.prevYText = prevY;
        frame.decimalSeparator = separator;
        frame.shortDate = date;
        frame.stakeInterval = tav::roundToInt16(
            tav::numericPrefixValue(tav::asciiNumberForms(window.boxText(InputBox::txts)), decimalMark(window))
                .value_or(0.0));
        const std::string rltProblem = tav::fuzz::stakeTableProblem(press.rltAdded, frame);
        if (!rltProblem.empty()) fail("completed, but the stake table is not whole: " + rltProblem);
        break;
    }
    default: fail("the press ended in no known way");
    }
    return press;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Case c = decode(data, size);

    FakeWindow window;
    window.setRegionalFormat(regionalFormat(c.format));
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        if (c.texts[i]) window.setBoxText(kBoxes[i].box, *c.texts[i]);
    }
    if (c.priorText) {
        window.setReportText(ReportBox::txtkpt, std::string(kPriorText));
        window.setReportText(ReportBox::txtrlt, std::string(kPriorText));
    }

    const Press first = pressAndCheck(window, c);
    const Press second = pressAndCheck(window, c);
    if (second.outcome.end != first.outcome.end ||
        (first.outcome.end == CalculateOutcome::End::Failed &&
         (second.outcome.failure != first.outcome.failure || !(second.outcome.site == first.outcome.site)))) {
        violated(window, c,
                 std::string("the second press ended differently: ") + endName(first.outcome.end) + " then " +
                     endName(second.outcome.end));
    }
    if (second.kptAdded != first.kptAdded) violated(window, c, "the second press appended another main point text");
    if (second.rltAdded != first.rltAdded) violated(window, c, "the second press appended another stake table text");
    if (second.messages != first.messages) violated(window, c, "the second press showed other messages");

    // The previous HZ chainage, the side-stake distances and the calculator's
    // name are first used by the runs of stakes and the stake table, after
    // the main point report: whatever they hold, the press must reach the
    // same main point report, or fail before it in the same way, as with the
    // worked example's texts in those boxes.
    FakeWindow plain;
    plain.setRegionalFormat(window.regionalFormat());
    for (const BoxName& b : kBoxes) plain.setBoxText(b.box, window.boxText(b.box));
    for (const InputBox box : {InputBox::txtKf, InputBox::TxtZBJ, InputBox::TxtYBJ, InputBox::txtnam2}) {
        plain.setBoxText(box, FakeWindow::defaultText(box));
    }
    const CalculateOutcome plainOutcome = tav::runCalculateCommand(plain);
    const std::string& plainReport = plain.reportText(ReportBox::txtkpt);
    const bool endedBeforeReport = first.kptAdded.empty();
    const tav::FailureSite& site = first.outcome.site;
    const bool ownTextProblem = first.outcome.end == CalculateOutcome::End::Failed &&
                                site.step == tav::FailureStep::ReadingBox &&
                                (site.box == InputBox::txtKf || site.box == InputBox::TxtZBJ ||
                                 site.box == InputBox::TxtYBJ);
    if (ownTextProblem) {
        // Read with every box before the report; the example's texts in
        // those boxes have no such problem.
        if (plainOutcome.end == CalculateOutcome::End::Failed && plainOutcome.site == site) {
            violated(window, c, "with the example's texts, a run box still fails on its own text");
        }
    } else if (endedBeforeReport) {
        if (!plainReport.empty() || plainOutcome.end != first.outcome.end ||
            plainOutcome.failure != first.outcome.failure) {
            violated(window, c,
                     std::string("the press ended before the main point report (") + endName(first.outcome.end) +
                         (first.outcome.end == CalculateOutcome::End::Failed ? std::string(" by ") +
                                                                                   kindName(first.outcome.failure)
                                                                             : std::string()) +
                         "), but with the example's txtKf, TxtZBJ, TxtYBJ and txtnam2 it " +
                         (plainReport.empty() ? std::string("ends ") + endName(plainOutcome.end)
                                              : std::string("writes the report")));
        }
    } else if (plainReport != first.kptAdded) {
        violated(window, c,
                 "the main point report changes with txtKf, TxtZBJ, TxtYBJ or txtnam2, which it does not use");
    }

    // FUZZ_CALCULATE_TRACE=1 writes how each input ended, for looking over a
    // corpus (./fuzz_calculate -runs=0 corpus/).
    static const bool trace = std::getenv("FUZZ_CALCULATE_TRACE") != nullptr;
    if (trace) {
        std::fprintf(stderr, "end: %s%s%s, main point report %zu bytes, stake table %zu bytes\n",
                     endName(first.outcome.end),
                     first.outcome.end == CalculateOutcome::End::Failed ? " by " : "",
                     first.outcome.end == CalculateOutcome::End::Failed ? kindName(first.outcome.failure) : "",
                     first.kptAdded.size(), first.rltAdded.size());
    }
    return 0;
}
