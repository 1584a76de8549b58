/*
 * Splits CR LF texts into lines, compares texts with golden files on disk, and runs the curve
 * calculation up to its four runs. A comparison reads the golden file as raw bytes and accepts an
 * exact match at once; only after a mismatch are both texts split into lines to find where they
 * part. Problems are reported through ADD_FAILURE, which marks the running test as failed but lets
 * it go on, so the callers still get whatever lines were found.
 */
#include "test_util.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "curve_geometry.h"
#include "example_data.h"
#include "fixed_format_parser.h"
#include "stake_runs.h"

namespace tav::test {

std::vector<std::string> crLfLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each round consumes the text up to one LF. A text ending in CR LF leaves start at
    // text.size(), so no empty last line is added, and an empty text gives no lines and no
    // failure.
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            ADD_FAILURE() << "text does not end with CR LF; last line: " << text.substr(start);
            lines.emplace_back(text.substr(start));
            break;
        }
        // The lf == start test has to come first: for an LF at position 0, lf - 1 would wrap round
        // to a huge index.
        if (lf == start || text[lf - 1] != '\r') {
            ADD_FAILURE() << "line " << lines.size() + 1 << " ends with a bare LF";
            lines.emplace_back(text.substr(start, lf - start));
        } else {
            // For "ab\r\n", start is 0 and lf is 3, so the length is 3 - 1 - 0 = 2 and the line is
            // "ab".
            const std::string_view line = text.substr(start, lf - 1 - start);
            if (line.find('\r') != std::string_view::npos) {
                ADD_FAILURE() << "line " << lines.size() + 1 << " holds a bare CR";
            }
            lines.emplace_back(line);
        }
        start = lf + 1;
    }
    return lines;
}

std::optional<std::string> readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string goldenPath(std::string_view name) { return std::string(GOLDEN_DIR) + "/" + std::string(name); }

bool updatingGoldenFiles()
{
    const char* flag = std::getenv("TAVRELOV_UPDATE_GOLDEN");
    // Only the exact value "1" turns rewriting on; an unset, empty or "true" variable leaves it
    // off.
    return flag != nullptr && std::string_view(flag) == "1";
}

void writeGoldenFile(std::string_view name, const std::string& contents)
{
    std::ofstream out(goldenPath(name), std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) ADD_FAILURE() << "could not write " << goldenPath(name);
}

void expectEqualsGoldenFile(const std::string& actual, std::string_view name)
{
    const std::optional<std::string> expected = readFileBytes(goldenPath(name));
    if (!expected) {
        ADD_FAILURE() << "missing golden file " << goldenPath(name);
        return;
    }
    if (actual == *expected) return;

    // Name the first differing line: far easier to read than two whole texts.
    const std::vector<std::string> want = crLfLines(*expected);
    const std::vector<std::string> got = crLfLines(actual);
    const std::size_t common = std::min(want.size(), got.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (want[i] != got[i]) {
            ADD_FAILURE() << name << ": line " << i + 1 << " differs\n  expected: \"" << want[i]
                          << "\"\n       got: \"" << got[i] << "\"";
            return;
        }
    }
    // With 3 lines against 5 and the first 3 equal, the loop finds nothing and the counts tell the
    // story. Equal counts also end up here when only a line end differs, because the splitter
    // drops both CR LF and a bare LF.
    ADD_FAILURE() << name << ": expected " << want.size() << " lines, got " << got.size()
                  << " (the first " << common << " agree, or the line ends differ)";
}

CalculationStages computeStages(const CurveInput& input, const RegionalNumberParser& parser)
{
    CalculationStages stages;
    stages.input = input;
    // The order matters: the points are computed from the elements, and the runs from the points.
    stages.elements = computeCurveElements(input);
    stages.points = computeMainPoints(input, stages.elements, parser);
    stages.runs[0] = tangentRun(input, stages.elements, stages.points, parser);
    stages.runs[1] = spiral1Run(input, stages.points);
    stages.runs[2] = arcRun(input, stages.points);
    stages.runs[3] = spiral2Run(input, stages.points);
    return stages;
}

CalculationStages computeExampleStages(std::int16_t turnSign)
{
    return computeStages(exampleCurveInput(turnSign), FixedFormatParser::pointDecimal());
}

}  // namespace tav::test
