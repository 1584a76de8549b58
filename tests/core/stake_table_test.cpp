// The stake table: title, header, previous HZ point, the four runs between the
// main point lines, and the footer, every line ending with CR LF.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculate_command.h"
#include "fake_window.h"
#include "fixed_format_parser.h"
#include "stake_runs.h"
#include "stake_table.h"
#include "test_util.h"

namespace tav::test {
namespace {

const std::string kTitle = "×高速公路×段***逐桩坐标显示：";
const std::string kHeader = std::string("桩号") + "     X坐标" + "          Y坐标" + "   切线方位角(度.分秒)" +
                            "  左边桩X" + "      左边桩Y" + "        右边桩X" + "         右边桩Y";
const std::string kCalculatorLine = "                       ————————计算：×××";
const std::string kDateLine = "                       ————————日期：2026/12/22";

TEST(StakeTableLayout, FixedTextsAreExact)
{
    // 23 spaces and eight em dashes (U+2014) before the footer labels.
    EXPECT_EQ(kCalculatorLine.substr(0, 23), std::string(23, ' '));
    std::string dashes;
    for (int i = 0; i < 8; ++i) dashes += "\u2014";
    EXPECT_EQ(kCalculatorLine.substr(23, dashes.size()), dashes);
    EXPECT_EQ(kDateLine.substr(0, 23 + dashes.size()), std::string(23, ' ') + dashes);
    EXPECT_EQ(kHeader,
              "桩号     X坐标          Y坐标   切线方位角(度.分秒)  左边桩X      左边桩Y        右边桩X         右边桩Y");
}

// The table split at its main point lines.
struct TableSections {
    std::vector<std::string> lines;
    std::size_t zh = 0, hy = 0, yh = 0, hz = 0;  // line indices of the main point lines

    [[nodiscard]] std::vector<std::string> rows(std::size_t from, std::size_t to) const
    {
        return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(to)};
    }
    [[nodiscard]] std::vector<std::string> tangent() const { return rows(3, zh); }
    [[nodiscard]] std::vector<std::string> spiral1() const { return rows(zh + 1, hy); }
    [[nodiscard]] std::vector<std::string> arc() const { return rows(hy + 1, yh); }
    [[nodiscard]] std::vector<std::string> spiral2() const { return rows(yh + 1, hz); }
};

bool endsWith(const std::string& line, std::string_view tail)
{
    return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// Finds the four main point lines by their labels; fails the test when any is
// missing or out of order.
std::optional<TableSections> splitTable(const std::string& table)
{
    TableSections s;
    s.lines = crLfLines(table);
    std::array<std::size_t*, 4> found{&s.zh, &s.hy, &s.yh, &s.hz};
    const std::array<std::string_view, 4> labels{"     直缓点", "     缓圆点", "     圆缓点", "      缓直点"};
    std::size_t next = 3;
    for (std::size_t k = 0; k < 4; ++k) {
        while (next < s.lines.size() && !endsWith(s.lines[next], labels[k])) ++next;
        if (next == s.lines.size()) {
            ADD_FAILURE() << "no main point line ending \"" << labels[k] << "\"";
            return std::nullopt;
        }
        *found[k] = next++;
    }
    return s;
}

// The stake line of a run for a chainage text, or nothing.
std::optional<std::string> stakeLine(const std::vector<std::string>& rows, std::string_view chainage)
{
    const std::string prefix = std::string(chainage) + "   ";
    for (const std::string& row : rows) {
        if (row.compare(0, prefix.size(), prefix) == 0) return row;
    }
    return std::nullopt;
}

// The seven numbers of a stake line after its chainage, split at the spaces.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Reads a line piece by piece: exact separators and number texts of a kind.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    bool literal(std::string_view text)
    {
        if (rest_.substr(0, text.size()) != text) return false;
        rest_.remove_prefix(text.size());
        return true;
    }

    // Characters up to the next space or the end.
    std::string_view word()
    {
        const std::size_t n = std::min(rest_.find(' '), rest_.size());
        const std::string_view w = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return w;
    }

    // A report number text: a space or "-", then the shortest form of a value
    // rounded to thousandths with a point ("0", "12", "12.5", ".25").
    bool reportNumber()
    {
        if (rest_.empty() || (rest_[0] != ' ' && rest_[0] != '-')) return false;
        rest_.remove_prefix(1);
        const std::string_view w = word();
        if (w == "0") return true;
        const std::size_t point = w.find('.');
        const std::string_view whole = w.substr(0, point);
        if (!allDigits(whole) || (!whole.empty() && whole[0] == '0')) return false;
        if (point == std::string_view::npos) return !whole.empty();
        const std::string_view decimals = w.substr(point + 1);
        return allDigits(decimals) && !decimals.empty() && decimals.size() <= 3 && decimals.back() != '0';
    }

    // A plain number text: digits, then maybe the separator and digits
    // without a trailing zero.
    bool plainNumber(char separator)
    {
        const std::string_view w = word();
        const std::size_t sep = w.find(separator);
        if (!allDigits(w.substr(0, sep)) || w.substr(0, sep).empty()) return false;
        if (sep == std::string_view::npos) return true;
        const std::string_view decimals = w.substr(sep + 1);
        return !decimals.empty() && allDigits(decimals) && decimals.back() != '0';
    }

    // A three-decimal text: maybe "-", digits, the separator, three digits.
    bool threeDecimals(char separator)
    {
        std::string_view w = word();
        if (!w.empty() && w[0] == '-') w.remove_prefix(1);
        const std::size_t sep = w.find(separator);
        return sep != std::string_view::npos && sep > 0 && allDigits(w.substr(0, sep)) &&
               w.size() == sep + 4 && allDigits(w.substr(sep + 1));
    }

    // A chainage text k+mmm.
    bool chainage()
    {
        std::string_view w = word();
        if (!w.empty() && w[0] == '-') w.remove_prefix(1);
        const std::size_t plus = w.find('+');
        return plus != std::string_view::npos && plus > 0 && allDigits(w.substr(0, plus)) &&
               w.size() == plus + 4 && allDigits(w.substr(plus + 1));
    }

    [[nodiscard]] bool atEnd() const { return rest_.empty(); }

private:
    static bool allDigits(std::string_view text)
    {
        for (char c : text) {
            if (c < '0' || c > '9') return false;
        }
        return true;
    }

    std::string_view rest_;
};

bool isStakeLine(std::string_view line, char decimal)
{
    LineReader r(line);
    return r.chainage() && r.literal("   ") && r.reportNumber() && r.literal("   ") && r.reportNumber() &&
           r.literal("     ") && r.plainNumber(decimal) && r.literal("    ") && r.reportNumber() &&
           r.literal("    ") && r.reportNumber() && r.literal("    ") && r.reportNumber() && r.literal("    ") &&
           r.reportNumber() && r.atEnd();
}

bool isMainPointLine(std::string_view line, char decimal, std::string_view label)
{
    LineReader r(line);
    return r.threeDecimals(decimal) && r.literal(" ") && r.threeDecimals(decimal) && r.literal("    ") &&
           r.threeDecimals(decimal) && r.literal(label) && r.atEnd();
}

// The shape of every stake line and main point line for a decimal separator:
// report number texts (point, leading space or minus, shortest), the packed
// azimuth as plain number text and the three-decimal texts in the regional form.
void expectEveryLineWellFormed(const TableSections& s, char decimal)
{
    for (std::size_t i = 3; i < s.hz; ++i) {
        if (i == s.zh || i == s.hy || i == s.yh) continue;
        EXPECT_TRUE(isStakeLine(s.lines[i], decimal)) << "line " << i + 1 << ": \"" << s.lines[i] << "\"";
    }
    EXPECT_TRUE(isMainPointLine(s.lines[s.zh], decimal, "     直缓点")) << s.lines[s.zh];
    EXPECT_TRUE(isMainPointLine(s.lines[s.hy], decimal, "     缓圆点")) << s.lines[s.hy];
    EXPECT_TRUE(isMainPointLine(s.lines[s.yh], decimal, "     圆缓点")) << s.lines[s.yh];
    EXPECT_TRUE(isMainPointLine(s.lines[s.hz], decimal, "      缓直点")) << s.lines[s.hz];
}

TEST(StakeTableLayout, LineShapesAreRecognised)
{
    EXPECT_TRUE(isStakeLine("3+000    4040510.293    495512.132     7.3727     4040511.919     495499.99     "
                            "4040508.668     495524.273",
                            '.'));
    EXPECT_TRUE(isStakeLine("-1+980   -.25    0     0,5    -2.5     .001     10     0", ','));
    EXPECT_FALSE(isStakeLine("3+000    4040510.293    495512.132     7.3727", '.'));            // too short
    EXPECT_FALSE(isStakeLine("3+000    4040510.290    1     7     1     1     1     1", '.'));  // trailing zero
    EXPECT_FALSE(isStakeLine("3+000    0.5    1     7     1     1     1     1", '.'));          // 0 before point
    EXPECT_FALSE(isStakeLine("3+000    1    1     7.3727     1     1     1     1", ','));        // point azimuth
    EXPECT_FALSE(isStakeLine("3+000   1    1     7     1     1     1     1", '.'));             // no leading space
    EXPECT_TRUE(isMainPointLine("3217.403 4040725.774    495540.975     直缓点", '.', "     直缓点"));
    EXPECT_TRUE(isMainPointLine("-3,500 0,500    -2,250      缓直点", ',', "      缓直点"));
    EXPECT_FALSE(isMainPointLine("3217.403 4040725.774    495540.975    直缓点", '.', "     直缓点"));
    EXPECT_FALSE(isMainPointLine("3217.40 4040725.774    495540.975     直缓点", '.', "     直缓点"));
    EXPECT_FALSE(isMainPointLine("3217,403 4040725.774    495540.975     直缓点", ',', "     直缓点"));
}

// A point-decimal stake table as a comma-decimal user gets it: the
// three-decimal texts of the previous HZ and main point lines and the plain
// number text of each stake's azimuth take the comma; the report number
// texts and the fixed texts keep their points.
std::string withDecimalCommas(const std::string& pointTable)
{
    const std::optional<TableSections> s = splitTable(pointTable);
    if (!s) {
        ADD_FAILURE() << "not a stake table";
        return "";
    }
    std::vector<std::string> expected = s->lines;
    const auto pointsToCommas = [](std::string& text) {
        for (char& c : text) {
            if (c == '.') c = ',';
        }
    };
    pointsToCommas(expected[2]);
    for (const std::size_t i : {s->zh, s->hy, s->yh, s->hz}) pointsToCommas(expected[i]);
    for (std::size_t i = 3; i < s->hz; ++i) {
        if (i == s->zh || i == s->hy || i == s->yh) continue;
        // The azimuth is the only plain number text on a stake line.
        const std::vector<std::string> f = fields(expected[i]);
        EXPECT_EQ(f.size(), 8U) << expected[i];
        if (f.size() != 8U) continue;
        const std::size_t at = expected[i].find("     " + f[3] + "    ");
        EXPECT_NE(at, std::string::npos) << expected[i];
        if (at == std::string::npos) continue;
        std::string azimuth = f[3];
        pointsToCommas(azimuth);
        expected[i].replace(at + 5, f[3].size(), azimuth);
    }
    std::string expectedText;
    for (const std::string& line : expected) expectedText += line + "\r\n";
    return expectedText;
}

std::string pressCalculate(FakeWindow& window)
{
    const CalculateOutcome outcome = runCalculateCommand(window);
    EXPECT_EQ(outcome.end, CalculateOutcome::End::Completed);
    return window.reportText(ReportBox::txtrlt);
}

// What the example's table has whichever way it turns: title, header, the
// previous HZ line, 37 + 18 + 48 + 12 stake lines, the footer, and every line
// in its form.
void expectExampleTableFrame(const TableSections& s)
{
    const std::vector<std::string>& lines = s.lines;
    EXPECT_EQ(lines[0], kTitle);
    EXPECT_EQ(lines[1], kHeader);
    EXPECT_EQ(lines[2], "2845.918 4040357.574    495491.689     前HZ点");
    ASSERT_EQ(s.tangent().size(), 37U);
    ASSERT_EQ(s.spiral1().size(), 18U);
    ASSERT_EQ(s.arc().size(), 48U);
    ASSERT_EQ(s.spiral2().size(), 12U);
    ASSERT_EQ(lines.size(), s.hz + 3);
    EXPECT_EQ(lines[s.hz + 1], kCalculatorLine);
    EXPECT_EQ(lines[s.hz + 2], kDateLine);
    expectEveryLineWellFormed(s, '.');
}

TEST(StakeTable, ExampleRightTurn)
{
    FakeWindow window;
    window.chooseRightTurn();
    const std::string table = pressCalculate(window);
    const std::optional<TableSections> s = splitTable(table);
    ASSERT_TRUE(s.has_value());
    const std::vector<std::string>& lines = s->lines;

    expectExampleTableFrame(*s);
    if (HasFatalFailure()) return;

    EXPECT_EQ(s->tangent().front().substr(0, 8), "2+850   ");
    EXPECT_EQ(stakeLine(s->tangent(), "3+000"),
              "3+000    4040510.293    495512.132     7.3727     4040511.919     495499.99     4040508.668     "
              "495524.273");
    EXPECT_EQ(s->tangent().back().substr(0, 8), "3+210   ");
    EXPECT_EQ(lines[s->zh], "3217.403 4040725.774    495540.975     直缓点");

    ASSERT_GE(fields(s->spiral1().front()).size(), 4U);
    EXPECT_EQ(fields(s->spiral1().front())[0], "3+220");
    EXPECT_EQ(fields(s->spiral1().front())[3], "7.373");  // 7 37 30, its trailing zero dropped
    EXPECT_EQ(stakeLine(s->spiral1(), "3+300"),
              "3+300    4040807.576    495552.404     8.364     4040809.41     495540.292     4040805.742     "
              "495564.516");
    EXPECT_EQ(s->spiral1().back().substr(0, 8), "3+390   ");
    EXPECT_EQ(lines[s->hy], "3397.403 4040903.412    495569.706     缓圆点");

    EXPECT_EQ(s->arc().front().substr(0, 8), "3+400   ");
    EXPECT_EQ(stakeLine(s->arc(), "3+600"),
              "3+600    4041096.266    495630.84     22.5153     4041101.025     495619.553     4041091.506     "
              "495642.127");
    EXPECT_EQ(s->arc().back().substr(0, 8), "3+870   ");
    EXPECT_EQ(lines[s->yh], "3874.184 4041333.089    495767.598     圆缓点");

    EXPECT_EQ(s->spiral2().front().substr(0, 8), "3+880   ");
    EXPECT_EQ(stakeLine(s->spiral2(), "3+950"),
              "3+950    4041392.249    495815.001     39.5052     4041400.098     495805.596     4041384.399     "
              "495824.406");
    EXPECT_EQ(s->spiral2().back().substr(0, 8), "3+990   ");
    EXPECT_EQ(lines[s->hz], "3994.184 4041426.031    495843.479      缓直点");


    EXPECT_MATCHES_GOLDEN_FILE(table, "stake_table_right.txt");
}

TEST(StakeTable, ExampleLeftTurn)
{
    FakeWindow window;
    window.chooseLeftTurn();
    const std::string table = pressCalculate(window);
    const std::optional<TableSections> s = splitTable(table);
    ASSERT_TRUE(s.has_value());
    const std::vector<std::string>& lines = s->lines;

    expectExampleTableFrame(*s);
    if (HasFatalFailure()) return;

    // The incoming straight does not depend on the turn.
    EXPECT_EQ(stakeLine(s->tangent(), "3+000"),
              "3+000    4040510.293    495512.132     7.3727     4040511.919     495499.99     4040508.668     "
              "495524.273");
    EXPECT_EQ(lines[s->zh], "3217.403 4040725.774    495540.975     直缓点");
    EXPECT_EQ(stakeLine(s->spiral1(), "3+300"),
              "3+300    4040807.702    495551.463     6.3813     4040809.118     495539.296     4040806.286     "
              "495563.631");
    EXPECT_EQ(lines[s->hy], "3397.403 4040904.715    495559.975     缓圆点");

    const std::optional<std::string> arc3600 = stakeLine(s->arc(), "3+600");
    ASSERT_TRUE(arc3600.has_value());
    const std::string arc3600Prefix = "3+600    4041106.857    495551.715     352.2301    ";
    EXPECT_EQ(arc3600->substr(0, arc3600Prefix.size()), arc3600Prefix);
    // The arc's azimuths pass north going left: below 360 from 3460 on.
    for (const auto& [chainage, azimuth] : {std::pair<const char*, const char*>{"3+400", "2.4804"},
                                            {"3+450", "0.1148"},
                                            {"3+460", "359.4033"}}) {
        SCOPED_TRACE(chainage);
        const std::optional<std::string> line = stakeLine(s->arc(), chainage);
        ASSERT_TRUE(line.has_value());
        ASSERT_GE(fields(*line).size(), 4U);
        EXPECT_EQ(fields(*line)[3], azimuth);
    }
    EXPECT_EQ(lines[s->yh], "3874.184 4041371.311    495482.056     圆缓点");

    const std::optional<std::string> spiral3950 = stakeLine(s->spiral2(), "3+950");
    ASSERT_TRUE(spiral3950.has_value());
    const std::string spiral3950Prefix = "3+950    4041440.855    495451.881     335.2402    ";
    EXPECT_EQ(spiral3950->substr(0, spiral3950Prefix.size()), spiral3950Prefix);
    EXPECT_EQ(lines[s->hz], "3994.184 4041480.938    495433.291      缓直点");


    EXPECT_MATCHES_GOLDEN_FILE(table, "stake_table_left.txt");
}

TEST(StakeTable, ExampleRightTurnInACommaDecimalLocale)
{
    // The example in a comma-decimal region, typed either the regional way or
    // as the window opens: both compute the example's curve (a comma before
    // any point is the numeric-prefix rule's decimal separator there, and the
    // strict rule takes the plain point form), and the table is the
    // point-decimal one with the region's separator in its three-decimal and
    // plain number texts.
    FakeWindow pointRegion;
    pointRegion.chooseRightTurn();
    const std::string expected = withDecimalCommas(pressCalculate(pointRegion));
    ASSERT_FALSE(expected.empty());

    const std::vector<std::pair<InputBox, std::string>> regionalTexts = {
        {InputBox::txtY, "495595,535"},
        {InputBox::txtKf, "2845,918"},
        {InputBox::txtXf, "4040357,574"},
        {InputBox::txtYf, "495491,689"},
        {InputBox::txtX, "4041133,369"},
        {InputBox::txtK, "3628,633"},
        {InputBox::txta, "32,38497"},
        {InputBox::TxtZBJ, "12,25"},
        {InputBox::TxtYBJ, "12,25"},
    };
    for (const bool typedRegionally : {true, false}) {
        SCOPED_TRACE(typedRegionally ? "typed with decimal commas" : "the window's texts");
        FakeWindow window;
        window.setRegionalFormat(FixedFormatParser::commaDecimal());
        window.chooseRightTurn();
        if (typedRegionally) {
            for (const auto& [box, text] : regionalTexts) window.setBoxText(box, text);
        }
        const std::string table = pressCalculate(window);
        // The previous HZ chainage is printed as typed.
        const std::string previousHz = typedRegionally ? "2845,918 4040357,574    495491,689     前HZ点"
                                                       : "2845.918 4040357,574    495491,689     前HZ点";
        std::string expectedTable = expected;
        expectedTable.replace(expectedTable.find("2845,918 "), 9, previousHz.substr(0, 9));
        EXPECT_EQ(table, expectedTable);
        EXPECT_EQ(window.reportText(ReportBox::txtkpt), pointRegion.reportText(ReportBox::txtkpt));
        const std::optional<TableSections> s = splitTable(table);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->lines[2], previousHz);
        expectEveryLineWellFormed(*s, ',');
    }
}

// The same runs written for a comma-decimal user: only the three-decimal and
// plain number texts change their separator; the report number texts and the
// fixed texts keep their points.
TEST(StakeTable, RegionalSeparatorChangesOnlyTheThreeDecimalAndPlainTexts)
{
    CalculationStages stages = computeExampleStages(1);
    for (StakeSegment& run : stages.runs) convertAzimuthsToPackedDms(run);

    const FixedFormatParser point = FixedFormatParser::pointDecimal();
    const FixedFormatParser comma = FixedFormatParser::commaDecimal();
    const std::string pointTable =
        stakeTable(stages.input, stages.points, stages.runs, RegionalTexts{point, ".", "2026/12/22"});

    CurveInput commaInput = stages.input;
    commaInput.prevChainageText = "2845,918";
    commaInput.prevXText = "4040357,574";
    commaInput.prevYText = "495491,689";
    const std::string commaTable =
        stakeTable(commaInput, stages.points, stages.runs, RegionalTexts{comma, ",", "2026/12/22"});

    EXPECT_EQ(commaTable, withDecimalCommas(pointTable));
}

// A small table written by hand: an empty project and calculator name, the
// previous HZ chainage exactly as typed, a stake on a main point printed in
// both forms, two runs without stakes whose main point lines still appear,
// and a stake past the end of its run kept in that run.
TEST(StakeTable, SmallTableWithEveryRenderingAndEmptyRuns)
{
    CurveInput input;
    input.prevChainageText = "995.50";
    input.prevXText = "100.5";
    input.prevYText = "-0.25";

    MainPoints points;
    points.KZH = 1000;
    points.KHY = 1000;
    points.KYH = 1000.5;
    points.KHZ = 1010;
    points.ZH = {0.5, -2.25};
    points.HY = {0.5, -2.25};
    points.YH = {10, 20.0625};
    points.HZ = {-3.5, 4040725.773945};

    std::array<StakeSegment, 4> runs;
    runs[0].kind = StakeKind::Tangent;
    runs[0].count = 1;
    runs[0].rows = {StakeRow{1000, 0.5, -0.25, (37.0 / 100 + 7) + 27.0 / 10000, 1100, -2.5, 0.0004, 4040725.773945}};
    runs[1].kind = StakeKind::Spiral1;
    runs[2].kind = StakeKind::Arc;
    runs[3].kind = StakeKind::Spiral2;
    runs[3].count = 2;
    runs[3].rows = {StakeRow{1010, 1.25, 2.5, (25.0 / 100 + 359) + 37.0 / 10000, 0, 0, -1, -1},
                    StakeRow{1020, -3.5, 4040725.773945, 360, 0, 0, 0, 0}};

    const FixedFormatParser parser = FixedFormatParser::pointDecimal();
    const std::string table = stakeTable(input, points, runs, RegionalTexts{parser, ".", "22.12.2026"});
    const std::string expected = "***逐桩坐标显示：\r\n" + kHeader +
                                 "\r\n"
                                 "995.50 100.500    -0.250     前HZ点\r\n"
                                 "1+000    .5   -.25     7.3727     1100    -2.5     0     4040725.774\r\n"
                                 "1000.000 0.500    -2.250     直缓点\r\n"
                                 "1000.000 0.500    -2.250     缓圆点\r\n"
                                 "1000.500 10.000    20.063     圆缓点\r\n"
                                 "1+010    1.25    2.5     359.2537     0     0    -1    -1\r\n"
                                 "1+020   -3.5    4040725.774     360     0     0     0     0\r\n"
                                 "1010.000 -3.500    4040725.774      缓直点\r\n"
                                 "                       ————————计算：\r\n"
                                 "                       ————————日期：22.12.2026\r\n";
    EXPECT_EQ(table, expected);
}

// The previous HZ point's X and Y are written from their texts: a text that
// is not a regional number, or one beyond the range of a double, is written
// as typed rather than stopping the table or printing a made-up figure.
TEST(StakeTable, PreviousPointTextsThatAreNotNumbersAreWrittenAsTyped)
{
    struct Case {
        const char* name;
        const char* x;
        const char* y;
        const char* line;
    };
    const Case cases[] = {
        {"letters", "abc", "495491.689", "2845.918 abc    495491.689     前HZ点\r\n"},
        {"empty", "", "-0.0004", "2845.918     0.000     前HZ点\r\n"},
        {"beyond a double", "1,000e400", "4040357.5", "2845.918 1,000e400    4040357.500     前HZ点\r\n"},
    };
    const FixedFormatParser parser = FixedFormatParser::pointDecimal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveInput input;
        input.prevChainageText = "2845.918";
        input.prevXText = c.x;
        input.prevYText = c.y;
        const std::array<StakeSegment, 4> runs;
        const std::string table = stakeTable(input, MainPoints{}, runs, RegionalTexts{parser, ".", "22.12.2026"});
        const std::size_t start = table.find("2845.918");
        ASSERT_NE(start, std::string::npos);
        EXPECT_EQ(table.substr(start, table.find("\r\n", start) + 2 - start), c.line);
    }
}

}  // namespace
}  // namespace tav::test
