#include "table_cells.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "chainage_name.h"
#include "design_text.h"
#include "number_rules.h"
#include "number_text.h"

namespace tav::route {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A number whose fixed form runs past this many characters (1e308 has 309
// digits, more than a figure cell may hold) is written with an exponent.
constexpr std::ptrdiff_t kLongestExactFixed = 64;

}  // namespace



// The start of a long cell, cut between characters, and an ellipsis.
std::string shortened(std::string_view cell)
{
    std::size_t cut = std::min(cell.size(), kShownCellBytes);
    while (cut > 0 && cut < cell.size() && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80) --cut;
    return std::string(cell.substr(0, cut)) + "…";
}

std::optional<std::string> commaAsPoint(std::string_view cell)
{
    if (cell.find('.') != std::string_view::npos || std::count(cell.begin(), cell.end(), ',') != 1) return std::nullopt;
    std::string pointed(cell);
    pointed[pointed.find(',')] = '.';
    return pointed;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A cell a design table leaves without a value: empty, or a dash or slash
// in any of its widths ("—", "－", "/").
bool isEmptyCell(std::string_view cell)
{
    const std::string ascii = asciiNumberForms(cell);
    std::string_view rest = trimmed(ascii);
    while (!rest.empty()) {
        if (rest.front() == '-' || rest.front() == '/' || rest.front() == ' ') {
            rest.remove_prefix(1);
        } else if (rest.starts_with("—") || rest.starts_with("–")) {
            rest.remove_prefix(3);
        } else {
            return false;
        }
    }
    return true;
}

// Blanks around a cell go, the no-break space (U+00A0) a spreadsheet pastes
// among them included, and the ideographic space (U+3000) of a Chinese
// input method.
void trimCell(std::string& cell)
{
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
    std::string_view rest = cell;
    for (bool more = true; more;) {
        more = false;
        while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
        while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
        for (const std::string_view space : {kNoBreakSpace, kIdeographicSpace}) {
            if (rest.starts_with(space)) {
                rest.remove_prefix(space.size());
                more = true;
            }
            if (rest.ends_with(space)) {
                rest.remove_suffix(space.size());
                more = true;
            }
        }
    }
    if (rest.size() == cell.size()) return;
    cell = std::string(rest);
}

// A row without a value: every cell blank, or a dash as design tables rule
// a line with.
bool isEmptyRow(const std::vector<std::string>& cells)
{
    for (const std::string& cell : cells) {
        if (!isEmptyCell(cell)) return false;
    }
    return true;
}

// One plain number: sign, digits with at most one point, exponent; the
// whole cell apart from blanks, full-width forms read as ASCII. No grouping,
// no words such as inf or nan.
std::optional<double> readNumber(std::string_view cell)
{
    const std::string ascii = asciiNumberForms(cell);
    std::string_view text = trimmed(ascii);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const std::size_t first = !text.empty() && text.front() == '-' ? 1 : 0;
    if (text.size() <= first) return std::nullopt;
    if (!(text[first] == '.' || (text[first] >= '0' && text[first] <= '9'))) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// K12+345.678 or 12345.678, and as the 直曲表 writes a 长链's repeat,
// K12+345.678(2): the displayed chainage the check compares.
std::optional<double> readChainage(std::string_view cell)
{
    if (auto chainage = readKilometreChainage(cell)) return chainage;
    if (auto number = readNumber(cell)) return number;
    if (const auto named = readChainageName(cell)) return named->chainage.value;
    return std::nullopt;
}

// An angle in degrees: 15°03′08″ or packed 15.0308, signed.
std::optional<double> readAngle(std::string_view cell)
{
    const std::optional<DmsAngle> angle = hasDmsSign(cell) ? readSignedDmsText(cell) : readPackedDmsText(cell);
    if (!angle) return std::nullopt;
    return decimalDegrees(*angle);
}

// The shortest fixed form that reads back to the same double: 3217.403,
// 1100, 0.5.
void appendFixedNumber(std::string& out, double value)
{
    std::array<char, 400> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    out.append(text.data(), result.ptr);
}


void appendExactNumber(std::string& out, double value)
{
    std::array<char, 400> text{};
    auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ptr - text.data() > kLongestExactFixed) {
        result = std::to_chars(text.data(), text.data() + text.size(), value);
    }
    out.append(text.data(), result.ptr);
}

// K-form text that reads back to the same double, or plain metres where the
// K form cannot carry it exactly. The shortest digits of the value itself
// are split at the kilometre, so 1934.292 is K1+934.292 (the metres left
// after taking 1000 away as a double would be 934.2919999999999).
void appendExactChainage(std::string& out, double chainage)
{
    std::array<char, 400> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), std::abs(chainage), std::chars_format::fixed);
    const std::string_view digits(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : digits.substr(point);
    // A million million kilometres and beyond is no road's: plain metres.
    if (std::isfinite(chainage) && whole.size() <= 15) {
        const std::size_t split = whole.size() > 3 ? whole.size() - 3 : 0;
        const std::string_view metres = whole.substr(split);
        std::string k = "K";
        k.append(split == 0 ? std::string_view("0") : whole.substr(0, split));
        // Before K0 the metres stand before the kilometre: K1-075.932.
        k.push_back(chainage < 0 ? '-' : '+');
        k.append(3 - metres.size(), '0');
        k.append(metres);
        k.append(decimals);
        if (readKilometreChainage(k) == chainage) {
            out.append(k);
            return;
        }
    }
    appendExactNumber(out, chainage);
}

namespace {

// Two digits: 03.
void appendTwoDigits(std::string& out, long long value)
{
    if (value < 10) out.push_back('0');
    out.append(std::to_string(value));
}

// The angle as °′″ with the seconds rounded to `decimals` places, carried
// into the minutes and degrees; nothing when its units do not fit.
std::optional<std::string> roundedDmsText(double degrees, int decimals)
{
    long long perSecond = 1;
    for (int i = 0; i < decimals; ++i) perSecond *= 10;
    const double units = std::round(std::abs(degrees) * 3600.0 * static_cast<double>(perSecond));
    if (!(units < 0x1p62)) return std::nullopt;
    const auto whole = static_cast<long long>(units);
    const long long seconds = whole / perSecond;
    std::string text = degrees < 0 ? "-" : "";
    text.append(std::to_string(seconds / 3600));
    text.append("°");
    appendTwoDigits(text, seconds / 60 % 60);
    text.append("′");
    appendTwoDigits(text, seconds % 60);
    if (decimals > 0) {
        const std::string fraction = std::to_string(whole % perSecond);
        text.push_back('.');
        text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
        text.append(fraction);
    }
    text.append("″");
    return text;
}

}  // namespace

// Degrees as 15°03′08″ or 15°03′08.1″: the fewest decimals of the seconds
// that read back to the same double (31°38′53″, not the
// 31°38′52.99999999999699″ the seconds left over as a double give); else
// the seconds as exact as the double allows.
void appendExactAngle(std::string& out, double degrees)
{
    constexpr int kMostSecondDecimals = 12;
    for (int decimals = 0; decimals <= kMostSecondDecimals && std::isfinite(degrees); ++decimals) {
        const std::optional<std::string> text = roundedDmsText(degrees, decimals);
        if (!text) break;
        if (readAngle(*text) == degrees) {
            out.append(*text);
            return;
        }
    }
    double rest = std::abs(degrees);
    if (degrees < 0) out.push_back('-');
    double whole = std::floor(rest);
    rest = (rest - whole) * 60.0;
    double minutes = std::floor(rest);
    double seconds = (rest - minutes) * 60.0;
    appendFixedNumber(out, whole);
    out.append("°");
    // Past 2^53 degrees a double has no fraction: no minutes and seconds are
    // written, so that the cell stays as short as the figure it came from.
    if (whole >= 0x1p53) return;
    appendFixedNumber(out, minutes);
    out.append("′");
    appendFixedNumber(out, seconds);
    out.append("″");
}

}  // namespace tav::route
