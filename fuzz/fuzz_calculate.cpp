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
//     holds what it held, or that plus one whole main point report; a type
//     mismatch comes from the intersection point's Y text before the report
//     and from the previous HZ chainage text after it; a division by zero
//     comes before the report, a subscript out of range after it;
//   - when the press completes, one whole main point report and one whole
//     stake table (ending with the date line) were appended;
//   - no input box changes;
//   - a second press with the same texts ends the same way and appends exactly
//     the same texts again;
//   - the boxes that only the stake runs and the stake table use (txtKf,
//     TxtZBJ, TxtYBJ, txtnam2) change nothing up to the main point report:
//     with the worked example's texts in them, the press writes the same
//     report or ends before it in the same way.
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

// Whether the strict rule rejects `text` (an overflow is not a rejection).
bool strictRejects(std::string_view text, const FixedFormatParser& format)
{
    try {
        return !tav::tryStrictNumber(text, format).has_value();
    } catch (const tav::RunTimeFailure&) {
        return false;
    }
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
        if (press.outcome.failure == FailureKind::TypeMismatch) {
            const FixedFormatParser& format = window.regionalFormat();
            const bool yRejected = strictRejects(window.boxText(InputBox::txtY), format);
            const bool kfRejected = strictRejects(window.boxText(InputBox::txtKf), format);
            if (press.kptAdded.empty() && !yRejected) {
                fail("a type mismatch before the main point report, yet txtY is a number");
            }
            if (!press.kptAdded.empty() && !kfRejected) {
                fail("a type mismatch after the main point report, yet txtKf is a number");
            }
        }
        break;
    }
    case CalculateOutcome::End::Completed: {
        if (!press.messages.empty()) fail("a completed press showed a message");
        const std::string kptProblem = tav::fuzz::mainPointReportProblem(press.kptAdded, projectName);
        if (!kptProblem.empty()) fail("completed, but the main point report is not whole: " + kptProblem);
        const std::string calculatorName = window.boxText(InputBox::txtnam2);
        const std::string prevChainage = window.boxText(InputBox::txtKf);
        const std::string separator = window.decimalSeparator();
        const std::string date = window.shortDate();
        tav::fuzz::TableFrame frame;
        frame.projectName = projectName;
        frame.calculatorName = calculatorName;
        frame.prevChainageText = prevChainage;
        const std::string prevX = window.boxText(InputBox::txtXf);
        const std::string prevY = window.boxText(InputBox::txtYf);
        frame.prevXText = prevX;
        frame.prevYText = prevY;
        frame.decimalSeparator = separator;
        frame.shortDate = date;
        frame.stakeInterval = tav::roundToInt16(tav::numericPrefixValue(window.boxText(InputBox::txts)));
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
        (first.outcome.end == CalculateOutcome::End::Failed && second.outcome.failure != first.outcome.failure)) {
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
    if (endedBeforeReport) {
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
