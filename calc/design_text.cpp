#include "design_text.h"

#include <array>
#include <charconv>
#include <string>

#include "number_rules.h"

namespace tav {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The signs that close a part of a written angle, as UTF-8, with the part
// they close. Primes and quotes of every usual spelling are accepted because
// design tables are typed with whatever the keyboard gives.
enum class DmsPart { Degrees, Minutes, Seconds };

struct DmsSign {
    std::string_view text;
    DmsPart part;
};

constexpr std::array kDmsSigns{
    DmsSign{"\xC2\xB0", DmsPart::Degrees},      // ° degree sign
    DmsSign{"\xC2\xBA", DmsPart::Degrees},      // º masculine ordinal, typed for °
    DmsSign{"\xE5\xBA\xA6", DmsPart::Degrees},  // 度
    DmsSign{"\xE2\x80\xB2", DmsPart::Minutes},  // ′ prime
    DmsSign{"\xE2\x80\x99", DmsPart::Minutes},  // ’ right single quotation mark
    DmsSign{"\xE5\x88\x86", DmsPart::Minutes},  // 分
    DmsSign{"\xE2\x80\xB3", DmsPart::Seconds},  // ″ double prime
    DmsSign{"\xE2\x80\x9D", DmsPart::Seconds},  // ” right double quotation mark
    DmsSign{"''", DmsPart::Seconds},            // two apostrophes for a double prime
    DmsSign{"\"", DmsPart::Seconds},
    DmsSign{"\xE7\xA7\x92", DmsPart::Seconds},  // 秒
    DmsSign{"'", DmsPart::Minutes},
};

// The sign at the start of `rest`, longest spelling first ('' before ').
const DmsSign* signAt(std::string_view rest)
{
    for (const DmsSign& sign : kDmsSigns) {
        if (rest.substr(0, sign.text.size()) == sign.text) return &sign;
    }
    return nullptr;
}

void skipBlanks(std::string_view& rest)
{
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
}

// Digits with at most one decimal point; the text read and its value.
std::optional<double> readUnsigned(std::string_view& rest, bool allowPoint)
{
    std::size_t n = 0;
    bool point = false;
    while (n < rest.size() && (isDigit(rest[n]) || (allowPoint && !point && rest[n] == '.'))) {
        if (rest[n] == '.') point = true;
        ++n;
    }
    const std::string_view digits = rest.substr(0, n);
    if (digits.empty() || digits == ".") return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    rest.remove_prefix(n);
    return value;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

double decimalDegrees(const DmsAngle& angle) noexcept
{
    const double value = angle.degrees + angle.minutes / 60.0 + angle.seconds / 3600.0;
    return angle.negative ? -value : value;
}

double packedDmsValue(const DmsAngle& angle) noexcept
{
    const double value = angle.degrees + angle.minutes / 100.0 + angle.seconds / 10000.0;
    return angle.negative ? -value : value;
}

bool hasDmsSign(std::string_view text)
{
    const std::string ascii = asciiNumberForms(text);
    for (std::string_view rest = ascii; !rest.empty(); rest.remove_prefix(1)) {
        if (signAt(rest) != nullptr) return true;
    }
    return false;
}

std::optional<DmsAngle> readSignedDmsText(std::string_view text)
{
    const std::string ascii = asciiNumberForms(text);
    std::string_view rest = trimmed(ascii);
    DmsAngle angle;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        angle.negative = rest.front() == '-';
        rest.remove_prefix(1);
        skipBlanks(rest);
    }
    // Parts in order; each a number closed by its sign, the last one's sign
    // may be left off.
    bool sawDegreeSign = false;
    int nextPart = 0;  // 0 degrees, 1 minutes, 2 seconds
    while (!rest.empty()) {
        if (nextPart > 2) return std::nullopt;
        const auto value = readUnsigned(rest, true);
        if (!value) return std::nullopt;
        skipBlanks(rest);
        const DmsSign* sign = signAt(rest);
        int part = nextPart;
        if (sign != nullptr) {
            part = static_cast<int>(sign->part);
            if (part < nextPart) return std::nullopt;
            rest.remove_prefix(sign->text.size());
            skipBlanks(rest);
        } else if (!rest.empty()) {
            return std::nullopt;
        }
        // Only the seconds carry decimals in a written angle; decimal degrees
        // with a degree sign (32.647°) are read as such with no further part.
        const bool fraction = *value != static_cast<double>(static_cast<long long>(*value));
        if (part == 0) {
            if (sign == nullptr) return std::nullopt;
            sawDegreeSign = true;
            angle.degrees = *value;
            if (fraction && !rest.empty()) return std::nullopt;
        } else if (part == 1) {
            angle.minutes = *value;
            if (fraction && !rest.empty()) return std::nullopt;
        } else {
            angle.seconds = *value;
        }
        nextPart = part + 1;
    }
    if (!sawDegreeSign) return std::nullopt;
    if (angle.minutes >= 60 || angle.seconds >= 60) return std::nullopt;
    return angle;
}

std::optional<DmsAngle> readPackedDmsText(std::string_view text)
{
    const std::string ascii = asciiNumberForms(text);
    std::string_view rest = trimmed(ascii);
    DmsAngle angle;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        angle.negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    std::size_t n = 0;
    while (n < rest.size() && isDigit(rest[n])) ++n;
    if (n == 0) return std::nullopt;
    const std::string_view whole = rest.substr(0, n);
    std::from_chars(whole.data(), whole.data() + whole.size(), angle.degrees);
    rest.remove_prefix(n);
    if (rest.empty()) return angle;
    if (rest.front() != '.') return std::nullopt;
    rest.remove_prefix(1);
    for (const char c : rest) {
        if (!isDigit(c)) return std::nullopt;
    }
    // Minutes: the first two decimals (one decimal is tens of minutes, as
    // 10.3 is 10°30′); seconds: the rest, the third and fourth before the point.
    std::string minutes(rest.substr(0, 2));
    while (minutes.size() < 2) minutes.push_back('0');
    angle.minutes = (minutes[0] - '0') * 10.0 + (minutes[1] - '0');
    if (rest.size() > 2) {
        std::string seconds(rest.substr(2, 2));
        while (seconds.size() < 2) seconds.push_back('0');
        if (rest.size() > 4) {
            seconds.push_back('.');
            seconds.append(rest.substr(4));
        }
        std::from_chars(seconds.data(), seconds.data() + seconds.size(), angle.seconds);
    }
    return angle;
}

std::optional<double> readKilometreChainage(std::string_view text)
{
    const std::string ascii = asciiNumberForms(text);
    std::string compact;
    for (const char c : ascii) {
        if (!isBlank(c)) compact.push_back(c);
    }
    std::string_view rest = compact;
    if (!rest.empty() && (rest.front() == 'K' || rest.front() == 'k')) rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && rest.front() == '-') {
        negative = true;
        rest.remove_prefix(1);
    }
    const auto kilometres = readUnsigned(rest, false);
    if (!kilometres || rest.empty() || rest.front() != '+') return std::nullopt;
    rest.remove_prefix(1);
    if (rest.empty() || !isDigit(rest.front())) return std::nullopt;
    const auto metres = readUnsigned(rest, true);
    if (!metres || !rest.empty() || *metres >= 1000.0) return std::nullopt;
    const double km = negative ? -*kilometres : *kilometres;
    return km * 1000.0 + *metres;
}

}  // namespace tav
