#include "stake_table.h"

#include <cmath>
#include <cstring>

#include "number_text.h"

namespace tav {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::string_view kHeader =
    "桩号"
    "     X坐标"
    "          Y坐标"
    "   切线方位角(度.分秒)"
    "  左边桩X"
    "      左边桩Y"
    "        右边桩X"
    "         右边桩Y";

// The footer lines start with 23 spaces and eight em dashes.
constexpr std::string_view kFooterLead = "                       ————————";

// An X or Y text of the previous HZ point, as a three-decimal text when it is
// a number. A text that is not a number, or not one a double can hold (the
// calculation itself read it by the numeric prefix), is written as typed, so
// the surveyor sees what was entered.
void appendBoxNumber(std::string& out, const std::string& text, const RegionalTexts& regional)
{
    const std::optional<double> value = parseStrictNumber(text, regional.parser);
    if (value && std::isfinite(*value)) {
        appendThreeDecimalText(out, *value, regional.decimalSeparator);
    } else {
        out.append(text);
    }
}

char* writeText(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// One stake line, written straight into a line buffer: the table has up to
// four runs of 32767 stakes, and this is where its time goes.
char* writeStakeLine(char* out, const StakeRow& row, std::string_view decimalSeparator)
{
    out = writeChainageText(out, row.chainage);
    out = writeText(out, "   ");
    out = writeReportNumberText(out, row.x);
    out = writeText(out, "   ");
    out = writeReportNumberText(out, row.y);
    out = writeText(out, "     ");
    out = writePlainNumberText(out, row.azimuth, decimalSeparator);
    out = writeText(out, "    ");
    out = writeReportNumberText(out, row.leftX);
    out = writeText(out, "    ");
    out = writeReportNumberText(out, row.leftY);
    out = writeText(out, "    ");
    out = writeReportNumberText(out, row.rightX);
    out = writeText(out, "    ");
    out = writeReportNumberText(out, row.rightY);
    return writeText(out, kLineEnd);
}

void appendMainPointLine(std::string& out, double chainage, const Point& point, std::string_view label,
                         std::string_view decimalSeparator)
{
    appendThreeDecimalText(out, chainage, decimalSeparator);
    out.push_back(' ');
    appendThreeDecimalText(out, point.x, decimalSeparator);
    out.append("    ");
    appendThreeDecimalText(out, point.y, decimalSeparator);
    out.append(label);
    out.append(kLineEnd);
}

void appendRun(std::string& out, const StakeSegment& run, std::string_view decimalSeparator, std::string& line)
{
    for (const StakeRow& row : run.rows) {
        const char* end = writeStakeLine(line.data(), row, decimalSeparator);
        out.append(line.data(), static_cast<std::size_t>(end - line.data()));
    }
}

}  // namespace

std::string stakeTable(const CurveInput& input, const MainPoints& points,
                       const std::array<StakeSegment, 4>& runs, const RegionalTexts& regional)
{
    const std::string_view sep = regional.decimalSeparator;
    std::size_t rows = 0;
    for (const StakeSegment& run : runs) rows += run.rows.size();

    std::string out;
    // A stake line is about 110 bytes; reserving once keeps the build linear.
    out.reserve(1024 + input.projectName.size() + input.calculatorName.size() + rows * 128);

    // Room for the longest stake line: eight numbers and their separators.
    std::string line(8 * (kMaxNumberTextLength + sep.size()) + 64, '\0');

    out.append(input.projectName).append("***").append("逐桩坐标显示：").append(kLineEnd);
    out.append(kHeader).append(kLineEnd);

    out.append(input.prevChainageText).push_back(' ');
    appendBoxNumber(out, input.prevXText, regional);
    out.append("    ");
    appendBoxNumber(out, input.prevYText, regional);
    out.append("     前HZ点").append(kLineEnd);

    appendRun(out, runs[0], sep, line);
    appendMainPointLine(out, points.KZH, points.ZH, "     直缓点", sep);
    appendRun(out, runs[1], sep, line);
    appendMainPointLine(out, points.KHY, points.HY, "     缓圆点", sep);
    appendRun(out, runs[2], sep, line);
    appendMainPointLine(out, points.KYH, points.YH, "     圆缓点", sep);
    appendRun(out, runs[3], sep, line);
    appendMainPointLine(out, points.KHZ, points.HZ, "      缓直点", sep);

    out.append(kFooterLead).append("计算：").append(input.calculatorName).append(kLineEnd);
    out.append(kFooterLead).append("日期：").append(regional.shortDate).append(kLineEnd);
    return out;
}

}  // namespace tav
