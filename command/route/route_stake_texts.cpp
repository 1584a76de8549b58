/*
 * Writes route stakes as text, either a spreadsheet table with headings or a plain point file for
 * survey software. stakeTableText picks the form, and spreadsheetText or pointFileText walks the
 * stakes once, appending to a single string through small helpers for names, numbers and angles.
 * Numbers go through std::to_chars, so the decimal point does not depend on the locale. Lengths
 * and angles are rounded to whole units before being split, so carries come out right.
 */
#include "route_stake_texts.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

#include "route_answer_tables.h"

namespace tav::route {

namespace {

// Written only before the comma-separated form, where spreadsheet programs use it to recognise
// UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Appends `value` rounded to `decimals` places, never "-0.000".
void appendFixed(std::string& out, double value, int decimals)
{
    const double scale = decimals == 3 ? 1000.0 : std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    // Looks idle but drops the sign: -0.0 compares equal to 0 and is replaced by plain 0. For
    // -0.0004 at 3 places, -0.4 rounds to -0.0, which would print with a minus.
    if (rounded == 0) rounded = 0;
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded, std::chars_format::fixed, decimals);
    out.append(buffer.data(), result.ptr);
}

void appendInteger(std::string& out, long long value)
{
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// Pads with zeros to at least `width` digits: 20 at width 3 gives 020, and a longer number is
// written whole. The value must not be negative, or the zeros would land before the minus sign.
void appendPadded(std::string& out, long long value, int width)
{
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    for (auto length = static_cast<int>(result.ptr - buffer.data()); length < width; ++length) out.push_back('0');
    out.append(buffer.data(), result.ptr);
}

// K form to the millimetre; the metres without decimals when the chainage
// is a whole metre and `shortWhole` asks for it (a stake's name).
void appendKilometres(std::string& out, const Chainage& chainage, bool shortWhole)
{
    // Rounding to whole millimetres comes before the split, so a carry reaches the kilometres:
    // 3999.9996 becomes 4000000 mm and prints K4+000.000, not K3+1000.000.
    long long millimetres = std::llround(chainage.value * 1000.0);
    long long kilometres = millimetres / 1'000'000;
    long long rest = millimetres % 1'000'000;
    // Division truncates toward zero, so a negative chainage needs a borrow to keep the metres
    // positive. For -0.5 the rest is -500, which becomes 999500 with kilometre -1, printed
    // K-1+999.500.
    if (rest < 0) {
        rest += 1'000'000;
        --kilometres;
    }
    out.push_back('K');
    appendInteger(out, kilometres);
    out.push_back('+');
    appendPadded(out, rest / 1000, 3);
    // With shortWhole, 3020 prints as K3+020, while 3020.5 keeps its decimals as K3+020.500.
    if (!shortWhole || rest % 1000 != 0) {
        out.push_back('.');
        appendPadded(out, rest % 1000, 3);
    }
    // The first occurrence goes unmarked; only the second and later ones carry their number.
    if (chainage.occurrence > 1) {
        out.push_back('(');
        appendInteger(out, chainage.occurrence);
        out.push_back(')');
    }
}

// Degrees, minutes and tenths of seconds of an azimuth, rounded once.
struct Dms {
    long long degrees = 0, minutes = 0, tenths = 0;
};
Dms dmsOf(double azimuth)
{
    double degrees = std::fmod(azimuth * 180.0 / std::numbers::pi, 360.0);
    // fmod keeps the sign of its argument, so a negative azimuth is brought into range here.
    if (degrees < 0) degrees += 360.0;
    // The second modulo catches rounding up to a full circle: 359.999999° gives 12960000 tenths,
    // which wraps to 0 instead of printing as 360°.
    long long total = std::llround(degrees * 36000.0) % (360LL * 36000LL);
    // A degree has 36000 tenths of a second and a minute 600. A total of 1638152 gives 45 degrees,
    // 2730 % 60 = 30 minutes and 152 tenths, that is 15.2 seconds.
    return {total / 36000, (total / 600) % 60, total % 600};
}

// Packs the angle as degrees.minutes-seconds: 45°30′15.2″ becomes 45.30152. The padding keeps
// digits in their places; without it 5 minutes would read as 50.
void appendPackedAzimuth(std::string& out, const Dms& dms)
{
    appendInteger(out, dms.degrees);
    out.push_back('.');
    appendPadded(out, dms.minutes, 2);
    appendPadded(out, dms.tenths, 3);
}

void appendDmsAzimuth(std::string& out, const Dms& dms)
{
    appendInteger(out, dms.degrees);
    out.append("°");
    appendPadded(out, dms.minutes, 2);
    out.append("′");
    appendPadded(out, dms.tenths / 10, 2);
    out.push_back('.');
    appendInteger(out, dms.tenths % 10);
    out.append("″");
}

// The table's name of a stake (UTF-8): K3+020, ZH K3+217.403, 断链 K..=K...
void appendTableName(std::string& out, const RouteStake& stake)
{
    switch (stake.kind) {
    case StakeKind::Regular:
    case StakeKind::Extra:
        appendKilometres(out, stake.chainage, true);
        return;
    case StakeKind::Key:
        out.append(keyPointName(stake.key));
        out.push_back(' ');
        appendKilometres(out, stake.chainage, false);
        return;
    case StakeKind::Equation:
        out.append("断链 ");
        // Without a back chainage the stake's own chainage stands on both sides of the equals
        // sign.
        appendKilometres(out, stake.backChainage.value_or(stake.chainage), false);
        out.push_back('=');
        appendKilometres(out, stake.chainage, false);
        return;
    }
}

// The plain ASCII name of a stake in a point file: K3+020, ZHK3+217.403,
// DLK10+500.000 (by the back chainage).
void appendFileName(std::string& out, const RouteStake& stake)
{
    // The same cases as in appendTableName, but without spaces or an equals sign, and in ASCII
    // throughout.
    switch (stake.kind) {
    case StakeKind::Regular:
    case StakeKind::Extra:
        appendKilometres(out, stake.chainage, true);
        return;
    case StakeKind::Key:
        out.append(keyPointName(stake.key));
        appendKilometres(out, stake.chainage, false);
        return;
    case StakeKind::Equation:
        out.append("DL");
        appendKilometres(out, stake.backChainage.value_or(stake.chainage), false);
        return;
    }
}

void appendSideHeadings(std::string& out, std::size_t pair, char delimiter)
{
    // The first pair has no number and the second starts at 2, giving 左边桩X and then 左边桩2X. The
    // order, left X, Y and then right X, Y, must match the loop that writes the values.
    const std::string number = pair == 0 ? std::string() : std::to_string(pair + 1);
    for (const char* side : {"左边桩", "右边桩"}) {
        for (const char* axis : {"X", "Y"}) {
            out.push_back(delimiter);
            out.append(side).append(number).append(axis);
        }
    }
}

std::string spreadsheetText(const std::vector<RouteStake>& stakes, const Alignment& alignment,
                            const std::vector<std::string>& jdNames, std::size_t offsetPairs, char delimiter,
                            std::string_view lineEnd)
{
    std::string out;
    out.reserve(64 + stakes.size() * (110 + 44 * offsetPairs));
    if (delimiter == ',') out.append(kByteOrderMark);
    out.append("点名").push_back(delimiter);
    out.append("X坐标").push_back(delimiter);
    out.append("Y坐标").push_back(delimiter);
    out.append("切线方位角(度.分秒)").push_back(delimiter);
    out.append("切线方位角");
    // At least one pair of side columns is kept even without offsets. The rows below use the same
    // maximum, so headings and values stay in step.
    for (std::size_t pair = 0; pair < std::max<std::size_t>(offsetPairs, 1); ++pair)
        appendSideHeadings(out, pair, delimiter);
    out.push_back(delimiter);
    out.append("线元").push_back(delimiter);
    out.append("交点").append(lineEnd);
    for (const RouteStake& stake : stakes) {
        appendTableName(out, stake);
        out.push_back(delimiter);
        appendFixed(out, stake.point.x, 3);
        out.push_back(delimiter);
        appendFixed(out, stake.point.y, 3);
        out.push_back(delimiter);
        const Dms dms = dmsOf(stake.azimuth);
        appendPackedAzimuth(out, dms);
        out.push_back(delimiter);
        appendDmsAzimuth(out, dms);
        for (std::size_t pair = 0; pair < std::max<std::size_t>(offsetPairs, 1); ++pair) {
            if (pair < stake.sides.size()) {
                const SideStake& side = stake.sides[pair];
                for (const PlanPoint& point : {side.left, side.right}) {
                    out.push_back(delimiter);
                    appendFixed(out, point.x, 3);
                    out.push_back(delimiter);
                    appendFixed(out, point.y, 3);
                }
            } else {
                // A stake lacking this pair gets four empty cells, which keeps the later columns
                // under their headings.
                for (int i = 0; i < 4; ++i) out.push_back(delimiter);
            }
        }
        out.push_back(delimiter);
        // An index outside the alignment leaves the cell empty; its delimiter has already been
        // written. The intersection name below works the same way.
        if (stake.element >= 0 && static_cast<std::size_t>(stake.element) < alignment.elements.size())
            out.append(elementKindName(alignment.elements[static_cast<std::size_t>(stake.element)].kind));
        out.push_back(delimiter);
        if (stake.jd >= 0 && static_cast<std::size_t>(stake.jd) < jdNames.size())
            out.append(jdNames[static_cast<std::size_t>(stake.jd)]);
        out.append(lineEnd);
    }
    return out;
}

// One point of a point file: CASS name,,Y,X, or P,N,E,,D.
void appendFilePoint(std::string& out, StakeTextFormat format, const RouteStake& stake, std::string_view suffix,
                     PlanPoint point, std::string_view description)
{
    appendFileName(out, stake);
    out.append(suffix);
    out.push_back(',');
    // The two formats order the axes differently: Cass takes y before x, Pnezd x before y.
    // Swapping them would mirror the points without any error showing. The height is left empty in
    // both.
    if (format == StakeTextFormat::Cass) {
        out.push_back(',');
        appendFixed(out, point.y, 3);
        out.push_back(',');
        appendFixed(out, point.x, 3);
        out.append(",\r\n");
    } else {
        appendFixed(out, point.x, 3);
        out.push_back(',');
        appendFixed(out, point.y, 3);
        out.append(",,");
        out.append(description);
        out.append("\r\n");
    }
}

// Writes the centre point of each stake, then left and right for each pair, so K3+020 is followed
// by K3+020L and K3+020R, then K3+020L2 and K3+020R2. offsetPairs only sizes the reserve; the
// points written come from the stake's own sides.
std::string pointFileText(const std::vector<RouteStake>& stakes, std::size_t offsetPairs, StakeTextFormat format)
{
    std::string out;
    out.reserve(stakes.size() * (40 + 80 * offsetPairs));
    for (const RouteStake& stake : stakes) {
        const std::string_view kind = stake.kind == StakeKind::Key        ? keyPointName(stake.key)
                                      : stake.kind == StakeKind::Equation ? "DL"
                                                                          : "centre";
        appendFilePoint(out, format, stake, {}, stake.point, kind);
        for (std::size_t pair = 0; pair < stake.sides.size(); ++pair) {
            const std::string number = pair == 0 ? std::string() : std::to_string(pair + 1);
            appendFilePoint(out, format, stake, "L" + number, stake.sides[pair].left, "left");
            appendFilePoint(out, format, stake, "R" + number, stake.sides[pair].right, "right");
        }
    }
    return out;
}

}  // namespace

// Returns string literals, so the pointer stays valid for the whole run. A value outside the
// enumeration gives an empty string, not null, so callers can append it unchecked.
const char* keyPointName(KeyPointKind kind) noexcept
{
    switch (kind) {
    case KeyPointKind::BP: return "BP";
    case KeyPointKind::EP: return "EP";
    case KeyPointKind::ZH: return "ZH";
    case KeyPointKind::HY: return "HY";
    case KeyPointKind::QZ: return "QZ";
    case KeyPointKind::YH: return "YH";
    case KeyPointKind::HZ: return "HZ";
    case KeyPointKind::ZY: return "ZY";
    case KeyPointKind::YZ: return "YZ";
    case KeyPointKind::GQ: return "GQ";
    case KeyPointKind::JD: return "JD";
    }
    return "";
}

// The point formats use neither the alignment nor jdNames. Line ends differ too: CRLF for Csv and
// the point files, a bare newline for Tsv.
std::string stakeTableText(const std::vector<RouteStake>& stakes, const Alignment& alignment,
                           const std::vector<std::string>& jdNames, std::size_t offsetPairs, StakeTextFormat format)
{
    switch (format) {
    case StakeTextFormat::Csv:
        return spreadsheetText(stakes, alignment, jdNames, offsetPairs, ',', "\r\n");
    case StakeTextFormat::Tsv:
        return spreadsheetText(stakes, alignment, jdNames, offsetPairs, '\t', "\n");
    case StakeTextFormat::Cass:
    case StakeTextFormat::Pnezd:
        return pointFileText(stakes, offsetPairs, format);
    }
    return {};
}

}  // namespace tav::route
