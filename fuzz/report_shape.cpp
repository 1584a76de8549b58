#include "report_shape.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace tav::fuzz {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain loop rather than memcmp: the fuzzer hooks every memcmp call, and
// the rows of a long stake table would spend most of their time there.
bool startsWith(std::string_view text, std::string_view piece)
{
    if (text.size() < piece.size()) return false;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (text[i] != piece[i]) return false;
    }
    return true;
}

// Reads one line of a report from left to right against its expected pieces.
class Line {
public:
    explicit Line(std::string_view text) : rest_(text) {}

    [[nodiscard]] bool atEnd() const { return rest_.empty(); }

    bool literal(std::string_view piece)
    {
        if (!startsWith(rest_, piece)) return false;
        rest_.remove_prefix(piece.size());
        return true;
    }

    std::string_view digits()
    {
        std::size_t n = 0;
        while (n < rest_.size() && isDigit(rest_[n])) ++n;
        const std::string_view taken = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return taken;
    }

    // Report number text: " " or "-", then the thousandths in their shortest
    // form (" 0", " 1100", " .545", "-2.5"); nothing pads it.
    bool reportNumber()
    {
        if (rest_.empty() || (rest_.front() != ' ' && rest_.front() != '-')) return false;
        const bool negative = rest_.front() == '-';
        rest_.remove_prefix(1);
        const std::string_view whole = digits();
        std::string_view fraction;
        const bool hasPoint = literal(".");
        if (hasPoint) fraction = digits();
        if (!hasPoint && whole == "0") return !negative;  // zero has no sign
        if (!whole.empty() && whole.front() == '0') return false;
        if (hasPoint && (fraction.empty() || fraction.size() > 3 || fraction.back() == '0')) return false;
        return !whole.empty() || hasPoint;
    }

    // Three-decimal text: "-" for a negative value, at least one whole digit,
    // the regional separator and exactly three decimals.
    bool threeDecimal(std::string_view separator)
    {
        const bool negative = literal("-");
        const std::string_view whole = digits();
        if (whole.empty() || (whole.size() > 1 && whole.front() == '0')) return false;
        if (!literal(separator)) return false;
        if (rest_.size() < 3 || !isDigit(rest_[0]) || !isDigit(rest_[1]) || !isDigit(rest_[2])) return false;
        const bool zero = whole == "0" && rest_.substr(0, 3) == "000";
        rest_.remove_prefix(3);
        return !(negative && zero);
    }

    // Plain number text: shortest form, "0" before the separator below 1, no
    // trailing zeros and no trailing separator.
    bool plainNumber(std::string_view separator, std::string_view* wholeOut = nullptr,
                     std::string_view* fractionOut = nullptr)
    {
        const bool negative = literal("-");
        const std::string_view whole = digits();
        if (wholeOut != nullptr) *wholeOut = whole;
        if (whole.empty() || (whole.size() > 1 && whole.front() == '0')) return false;
        if (!literal(separator)) return !(negative && whole == "0");
        const std::string_view fraction = digits();
        if (fractionOut != nullptr) *fractionOut = fraction;
        return !fraction.empty() && fraction.back() != '0';
    }

    // Chainage text k+mmm. Sets `chainage` to k * 1000 + mmm and `exact` when
    // the kilometres are few enough for the metres to be whole (3 digits).
    bool chainageText(long long& chainage, bool& exact)
    {
        const bool negative = literal("-");
        const std::string_view km = digits();
        if (km.empty() || (km.size() > 1 && km.front() == '0') || !literal("+")) return false;
        exact = km.size() <= 12;
        if (!exact) {
            // The metres are lost to rounding at such a chainage; any plain
            // number may stand there.
            literal("-");
            if (digits().empty()) return false;
            if (literal(".") && digits().empty()) return false;
            return true;
        }
        const std::string_view metres = digits();
        if (metres.size() != 3) return false;
        const long long k = std::atoll(std::string(km).c_str());
        const long long m = std::atoll(std::string(metres).c_str());
        chainage = (negative ? -k : k) * 1000 + m;
        return true;
    }

private:
    std::string_view rest_;
};

// Splits `text` into its lines, each of which must end with CR LF; a lone CR
// or LF inside a line is a defect.
bool splitLines(std::string_view text, std::vector<std::string_view>& lines)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\r');
        if (end == std::string_view::npos || end + 1 == text.size() || text[end + 1] != '\n') return false;
        const std::string_view line = text.substr(0, end);
        if (line.find_first_of("\r\n") != std::string_view::npos) return false;
        lines.push_back(line);
        text.remove_prefix(end + kLineEnd.size());
    }
    return true;
}

// A line of labelled report number texts: label S (gap label S)...
bool labelledValues(std::string_view text, std::initializer_list<std::string_view> labels)
{
    Line line(text);
    bool first = true;
    for (const std::string_view label : labels) {
        if (!first && !line.literal("    ")) return false;
        first = false;
        if (!line.literal(label) || !line.reportNumber()) return false;
    }
    return line.atEnd();
}

// label S,S    label S,S
bool twoPoints(std::string_view text, std::string_view firstLabel, std::string_view secondLabel)
{
    Line line(text);
    return line.literal(firstLabel) && line.reportNumber() && line.literal(",") && line.reportNumber() &&
           line.literal("    ") && line.literal(secondLabel) && line.reportNumber() && line.literal(",") &&
           line.reportNumber() && line.atEnd();
}

// The azimuth column is packed DMS, D.MMSS with whole seconds: at most four
// decimals, minutes and seconds below 60. Checked while the degrees leave the
// 15 printed digits room for all four decimals; an azimuth of millions of
// degrees only arises from absurd inputs, where the digits say little.
bool packedDmsDigits(std::string_view degrees, std::string_view fraction)
{
    if (degrees.size() > 6) return true;
    if (fraction.size() > 4) return false;
    char mmss[4] = {'0', '0', '0', '0'};
    for (std::size_t i = 0; i < fraction.size(); ++i) mmss[i] = fraction[i];
    return mmss[0] < '6' && mmss[2] < '6';
}

bool stakeLine(std::string_view text, std::string_view separator, long long& chainage, bool& exact)
{
    Line line(text);
    if (!line.chainageText(chainage, exact)) return false;
    if (!line.literal("   ") || !line.reportNumber()) return false;                  // x
    if (!line.literal("   ") || !line.reportNumber()) return false;                  // y
    std::string_view degrees;
    std::string_view minutesSeconds;
    if (!line.literal("     ") || !line.plainNumber(separator, &degrees, &minutesSeconds)) return false;
    if (!packedDmsDigits(degrees, minutesSeconds)) return false;                      // azimuth
    for (int side = 0; side < 4; ++side) {
        if (!line.literal("    ") || !line.reportNumber()) return false;             // side stakes
    }
    return line.atEnd();
}

bool mainPointLine(std::string_view text, std::string_view separator, std::string_view label)
{
    Line line(text);
    return line.threeDecimal(separator) && line.literal(" ") && line.threeDecimal(separator) &&
           line.literal("    ") && line.threeDecimal(separator) && line.literal(label) && line.atEnd();
}

}  // namespace

std::string mainPointReportProblem(std::string_view text, std::string_view projectName)
{
    const std::string title = std::string(projectName) + "***主点要素：\r\n";
    if (text.substr(0, title.size()) != title) return "does not start with the title line of the project";
    std::vector<std::string_view> lines;
    if (!splitLines(text.substr(title.size()), lines)) return "a line does not end with CR LF";
    if (lines.size() != 7) return "not eight lines but " + std::to_string(lines.size() + 1);
    if (!labelledValues(lines[0], {"p1=", "p2=", "q1=", "q2=", "T1=", "T2="})) return "line 2 (p1 .. T2) malformed";
    if (!labelledValues(lines[1], {"圆曲线Ly=", "平曲线 L=", "外  距 E="})) return "line 3 (Ly, L, E) malformed";
    if (lines[2] != "主点里程桩号：") return "line 4 is not the chainage heading";
    if (!labelledValues(lines[3], {"KZH=", "KHY=", "KQZ=", "KYH=", "KHZ="})) return "line 5 (chainages) malformed";
    if (lines[4] != "主点坐标：") return "line 6 is not the coordinate heading";
    if (!twoPoints(lines[5], "ZH(x,y)", "HY(x,y)")) return "line 7 (ZH, HY) malformed";
    if (!twoPoints(lines[6], "YH(x,y)", "HZ(x,y)")) return "line 8 (YH, HZ) malformed";
    return {};
}

std::string stakeTableProblem(std::string_view text, const TableFrame& frame)
{
    constexpr std::string_view kHeader =
        "桩号     X坐标          Y坐标   切线方位角(度.分秒)  左边桩X      左边桩Y        右边桩X         右边桩Y\r\n";
    constexpr std::string_view kFooterLead = "                       ————————";
    constexpr std::string_view kPrevLabel = "     前HZ点\r\n";

    const std::string head = std::string(frame.projectName) + "***逐桩坐标显示：\r\n" + std::string(kHeader) +
                             std::string(frame.prevChainageText) + " ";
    const std::string foot = std::string(kFooterLead) + "计算：" + std::string(frame.calculatorName) + "\r\n" +
                             std::string(kFooterLead) + "日期：" + std::string(frame.shortDate) + "\r\n";
    if (text.size() < head.size() + foot.size()) return "shorter than its title, header and footer";
    if (text.substr(0, head.size()) != head) return "title, header or previous HZ chainage wrong";
    if (text.substr(text.size() - foot.size()) != foot) return "does not end with the calculator and date lines";

    // The previous HZ line ends at the last such label before the rows. Its X
    // and Y are written as typed or as three-decimal texts (a few hundred
    // bytes at most), and what was typed may hold the label itself.
    const std::string_view body = text.substr(0, text.size() - foot.size());
    const std::size_t prevLineEnd = head.size() + frame.prevXText.size() + frame.prevYText.size() + 1024;
    const std::size_t label = body.substr(0, prevLineEnd).rfind(kPrevLabel);
    if (label == std::string_view::npos || label < head.size()) return "no previous HZ line";

    std::vector<std::string_view> lines;
    if (!splitLines(body.substr(label + kPrevLabel.size()), lines)) return "a row does not end with CR LF";

    constexpr std::array<std::string_view, 4> kMainLabels = {"     直缓点", "     缓圆点", "     圆缓点",
                                                             "      缓直点"};
    const long long interval = frame.stakeInterval;
    // With s the interval, a row index i needs (i + 1) * s within
    // -32768..32767: at most 32767 / s rows, or 32768 / -s for a negative s.
    const long long reach = interval > 0 ? 32767 : 32768;
    const std::size_t maxRows = interval == 0 ? 0 : static_cast<std::size_t>(reach / std::llabs(interval));
    std::size_t run = 0;
    std::size_t rowsInRun = 0;
    long long previous = 0;
    bool previousExact = false;
    for (const std::string_view line : lines) {
        if (run == kMainLabels.size()) return "rows after the HZ line";
        if (mainPointLine(line, frame.decimalSeparator, kMainLabels[run])) {
            ++run;
            rowsInRun = 0;
            continue;
        }
        long long chainage = 0;
        bool exact = false;
        if (!stakeLine(line, frame.decimalSeparator, chainage, exact)) {
            return "malformed row in run " + std::to_string(run + 1) + ": " + std::string(line);
        }
        if (rowsInRun > 0 && exact && previousExact && chainage - previous != interval) {
            return "stakes of run " + std::to_string(run + 1) + " not one interval apart: " + std::string(line);
        }
        if (++rowsInRun > maxRows) return "run " + std::to_string(run + 1) + " longer than 16-bit row products allow";
        previous = chainage;
        previousExact = exact;
    }
    if (run != kMainLabels.size()) return "main point lines missing or out of order";
    return {};
}

}  // namespace tav::fuzz
