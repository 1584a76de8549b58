// Fuzz target: a point file for 反算 from outside (a total station's CASS
// .dat, a CSV, a P,N,E,Z,D text), any bytes, read as `tavrelov route station
// --points` and the route window read it.
//
// Input bytes:
//   byte 0     the format: (byte % 3) 0 CASS, 1 CSV, 2 P,N,E,Z,D;
//   then       the whole file.
//
// For every input it checks what a surveyor relies on, and aborts with what
// does not hold written out:
//   - a reading with problems has at most kMaxPointFileProblems of them (one
//     more when the reading stopped there), each naming a line the file has
//     (or 0) and with its Chinese line naming that line;
//   - a reading without problems has at least one point and at most
//     kMaxPoints, in the order of their lines, each on a line the file has,
//     with finite X, Y and height (when given) and a name of valid UTF-8.
// Crashes, undefined behaviour and leaks are found by the sanitizers the
// target is built with; hangs by libFuzzer's -timeout.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "point_file_read.h"
#include "stake_checks.h"

namespace {

using namespace tav::route;

[[noreturn]] void violated(const std::string& what) { tav::fuzz::violated("point file", what); }

int lineCount(std::string_view bytes)
{
    int lines = 1;
    for (const char c : bytes) {
        if (c == '\n' || c == '\r') ++lines;  // CR LF counts twice: a bound, not the count
    }
    return lines;
}

// Whether the text is well-formed UTF-8 (no overlong forms, no surrogates).
bool validUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        constexpr std::array<std::uint32_t, 5> kLeast{0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    constexpr std::array<PointFileFormat, 3> kFormats{PointFileFormat::Cass, PointFileFormat::Csv,
                                                      PointFileFormat::Pnezd};
    const PointFileFormat format = kFormats[data[0] % 3];
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libFuzzer hands bytes
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const PointFileContents contents = readPointText(bytes, format);
    const int lines = lineCount(bytes);

    if (!contents.problems.empty()) {
        if (contents.problems.size() > kMaxPointFileProblems + 1) {
            violated(std::to_string(contents.problems.size()) + " problems, past the bound");
        }
        for (const PointFileProblem& problem : contents.problems) {
            if (problem.line < 0 || problem.line > lines) {
                violated("a problem names line " + std::to_string(problem.line) + " of a file of at most " +
                         std::to_string(lines) + " lines");
            }
            const std::string text = pointFileProblemText(problem);
            if (text.empty()) violated("a problem without its text");
            if (problem.line > 0 && text.find(std::to_string(problem.line)) == std::string::npos) {
                violated("the text of a problem on line " + std::to_string(problem.line) + " does not name it: " + text);
            }
        }
        return 0;
    }
    if (contents.points.empty() || contents.points.size() > kMaxPoints) {
        violated("a reading without problems with " + std::to_string(contents.points.size()) + " points");
    }
    int previousLine = 0;
    for (const NamedPoint& point : contents.points) {
        const std::string where = "the point on line " + std::to_string(point.line);
        if (point.line <= previousLine || point.line > lines) violated(where + ": out of order or past the file's end");
        previousLine = point.line;
        if (!std::isfinite(point.point.x) || !std::isfinite(point.point.y)) violated(where + ": X or Y not finite");
        if (point.height && !std::isfinite(*point.height)) violated(where + ": a height not finite");
        if (!validUtf8(point.name)) violated(where + ": a name that is not UTF-8");
    }
    return 0;
}
