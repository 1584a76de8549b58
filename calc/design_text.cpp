#include "design_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "plain_text.h"

namespace tav {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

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
    while (!rest.empty() && isBlankOrTab(rest.front())) rest.remove_prefix(1);
}

// A written number as its digits: the whole part and the decimals, without
// the decimal sign.
struct WrittenDigits {
    std::string whole;
    std::string decimals;
    bool hasPoint = false;
};

// Digits, optionally a decimal sign and more digits, at the start of `rest`;
// at least one digit before the sign.
std::optional<WrittenDigits> readDigits(std::string_view& rest, bool allowPoint, DecimalMark mark)
{
    const auto isPoint = [mark](char c) { return c == '.' || (c == ',' && mark == DecimalMark::Comma); };
    WrittenDigits digits;
    std::size_t n = 0;
    while (n < rest.size() && isDigit(rest[n])) digits.whole.push_back(rest[n++]);
    if (digits.whole.empty()) return std::nullopt;
    if (allowPoint && n < rest.size() && isPoint(rest[n])) {
        digits.hasPoint = true;
        ++n;
        while (n < rest.size() && isDigit(rest[n])) digits.decimals.push_back(rest[n++]);
    }
    rest.remove_prefix(n);
    return digits;
}

std::string withoutLeadingZeros(const std::string& digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    return digits.substr(first);
}

void dropTrailingZeros(std::string& digits)
{
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// At most this many decimals are turned into minutes and seconds exactly:
// ten to this power times 3600 stays within 64 bits.
constexpr std::size_t kMaxConvertedDecimals = 15;

std::uint64_t digitsValue(std::string_view digits)
{
    std::uint64_t value = 0;
    for (const char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

std::uint64_t powerOfTen(std::size_t n)
{
    std::uint64_t value = 1;
    for (std::size_t i = 0; i < n; ++i) value *= 10;
    return value;
}

// `value` / 10^places written with exactly `places` decimals, then without
// trailing zeros: the fraction digits only.
std::string fractionDigits(std::uint64_t value, std::size_t places)
{
    std::string digits(places, '0');
    for (std::size_t i = places; i > 0; --i) {
        digits[i - 1] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    dropTrailingZeros(digits);
    return digits;
}

// An angle as packed digits: whole degrees, minutes and whole seconds below
// 60, and the decimals of the seconds as written.
struct PackedDigits {
    bool negative = false;
    std::string degrees;  // no leading zeros
    unsigned minutes = 0;
    unsigned seconds = 0;
    std::string secondDecimals;  // no trailing zeros
};

std::string packedText(const PackedDigits& angle)
{
    std::string fraction;
    fraction.push_back(static_cast<char>('0' + angle.minutes / 10));
    fraction.push_back(static_cast<char>('0' + angle.minutes % 10));
    fraction.push_back(static_cast<char>('0' + angle.seconds / 10));
    fraction.push_back(static_cast<char>('0' + angle.seconds % 10));
    fraction.append(angle.secondDecimals);
    dropTrailingZeros(fraction);
    std::string text = angle.negative ? "-" : "";
    text.append(angle.degrees);
    if (!fraction.empty()) text.append(".").append(fraction);
    return text;
}

// Decimals of a degree or of a minute as whole minutes (for a degree) and
// seconds with decimals, exactly: the decimals times 3600 or 60 over a power
// of ten.
bool spreadDecimals(std::string decimals, unsigned secondsPerUnit, PackedDigits& angle)
{
    dropTrailingZeros(decimals);
    if (decimals.size() > kMaxConvertedDecimals) return false;
    const std::uint64_t scale = powerOfTen(decimals.size());
    const std::uint64_t seconds = digitsValue(decimals) * secondsPerUnit;  // in units of 1 / scale
    const std::uint64_t wholeSeconds = seconds / scale;
    angle.minutes += static_cast<unsigned>(wholeSeconds / 60);
    angle.seconds = static_cast<unsigned>(wholeSeconds % 60);
    angle.secondDecimals = fractionDigits(seconds % scale, decimals.size());
    return true;
}

std::optional<PackedDigits> readWrittenAngle(std::string_view text, DecimalMark mark)
{
    const std::string ascii = asciiNumberForms(text);
    std::string_view rest = trimBlanks(ascii);
    PackedDigits angle;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        angle.negative = rest.front() == '-';
        rest.remove_prefix(1);
        skipBlanks(rest);
    }
    // Parts in order; each a number closed by its sign, the last one's sign
    // may be left off. Only the last part written may carry decimals.
    std::array<std::optional<WrittenDigits>, 3> parts;
    int nextPart = 0;  // 0 degrees, 1 minutes, 2 seconds
    while (!rest.empty()) {
        if (nextPart > 2) return std::nullopt;
        const auto digits = readDigits(rest, true, mark);
        if (!digits) return std::nullopt;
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
        if (part == 0 && sign == nullptr) return std::nullopt;
        if (digits->hasPoint && part < 2 && !rest.empty()) return std::nullopt;
        parts[static_cast<std::size_t>(part)] = digits;
        nextPart = part + 1;
    }
    if (!parts[0]) return std::nullopt;

    angle.degrees = withoutLeadingZeros(parts[0]->whole);
    if (parts[1]) {
        const std::string& whole = parts[1]->whole;
        if (withoutLeadingZeros(whole).size() > 2) return std::nullopt;
        angle.minutes = static_cast<unsigned>(digitsValue(withoutLeadingZeros(whole)));
        if (angle.minutes >= 60) return std::nullopt;
    }
    if (parts[2]) {
        const std::string& whole = parts[2]->whole;
        if (withoutLeadingZeros(whole).size() > 2) return std::nullopt;
        angle.seconds = static_cast<unsigned>(digitsValue(withoutLeadingZeros(whole)));
        if (angle.seconds >= 60) return std::nullopt;
        angle.secondDecimals = parts[2]->decimals;
        dropTrailingZeros(angle.secondDecimals);
    } else if (parts[1] && !parts[1]->decimals.empty()) {
        if (!spreadDecimals(parts[1]->decimals, 60, angle)) return std::nullopt;
    } else if (!parts[1] && !parts[0]->decimals.empty()) {
        if (!spreadDecimals(parts[0]->decimals, 3600, angle)) return std::nullopt;
    }
    return angle;
}

double numberOf(std::string_view text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "whole.decimals" of two non-negative decimal numbers a - b, a >= b.
std::string decimalDifference(const WrittenDigits& a, const WrittenDigits& b)
{
    const std::size_t places = std::max(a.decimals.size(), b.decimals.size());
    const std::size_t wholes = std::max(a.whole.size(), b.whole.size());
    const auto aligned = [&](const WrittenDigits& d) {
        return std::string(wholes - d.whole.size(), '0') + d.whole + d.decimals +
               std::string(places - d.decimals.size(), '0');
    };
    std::string x = aligned(a);
    const std::string y = aligned(b);
    int borrow = 0;
    for (std::size_t i = x.size(); i > 0; --i) {
        int digit = (x[i - 1] - '0') - (y[i - 1] - '0') - borrow;
        borrow = digit < 0 ? 1 : 0;
        if (digit < 0) digit += 10;
        x[i - 1] = static_cast<char>('0' + digit);
    }
    std::string whole = withoutLeadingZeros(x.substr(0, wholes));
    std::string decimals = x.substr(wholes);
    dropTrailingZeros(decimals);
    return decimals.empty() ? whole : whole + "." + decimals;
}

// a >= b for non-negative decimal numbers.
bool notLess(const WrittenDigits& a, const WrittenDigits& b)
{
    const std::string aw = withoutLeadingZeros(a.whole);
    const std::string bw = withoutLeadingZeros(b.whole);
    if (aw.size() != bw.size()) return aw.size() > bw.size();
    if (aw != bw) return aw > bw;
    const std::size_t places = std::max(a.decimals.size(), b.decimals.size());
    return a.decimals + std::string(places - a.decimals.size(), '0') >=
           b.decimals + std::string(places - b.decimals.size(), '0');
}

std::string compactAscii(std::string_view text)
{
    std::string compact;
    for (const char c : asciiNumberForms(text)) {
        if (!isBlankOrTab(c)) compact.push_back(c);
    }
    return compact;
}

}  // namespace

double decimalDegrees(const DmsAngle& angle) noexcept
{
    const double value = angle.degrees + angle.minutes / 60.0 + angle.seconds / 3600.0;
    return angle.negative ? -value : value;
}

double packedDmsValue(const DmsAngle& angle) noexcept
{
    const bool whole = angle.degrees >= 0 && angle.degrees < 1e15 && angle.minutes >= 0 && angle.minutes < 60 &&
                       angle.seconds >= 0 && angle.seconds < 60 &&
                       angle.degrees == static_cast<double>(static_cast<long long>(angle.degrees)) &&
                       angle.minutes == static_cast<double>(static_cast<int>(angle.minutes));
    if (!whole) {
        const double value = angle.degrees + angle.minutes / 100.0 + angle.seconds / 10000.0;
        return angle.negative ? -value : value;
    }
    // The seconds' shortest decimal text gives their written digits back.
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), angle.seconds,
                                       std::chars_format::fixed);
    const std::string_view seconds(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t point = seconds.find('.');
    PackedDigits digits;
    digits.negative = angle.negative;
    digits.degrees = std::to_string(static_cast<long long>(angle.degrees));
    digits.minutes = static_cast<unsigned>(angle.minutes);
    digits.seconds = static_cast<unsigned>(numberOf(seconds.substr(0, point)));
    if (point != std::string_view::npos) digits.secondDecimals = std::string(seconds.substr(point + 1));
    return numberOf(packedText(digits));
}

bool hasDmsSign(std::string_view text)
{
    const std::string ascii = asciiNumberForms(text);
    for (std::string_view rest = ascii; !rest.empty(); rest.remove_prefix(1)) {
        if (signAt(rest) != nullptr) return true;
    }
    return false;
}

bool startsWithDmsSign(std::string_view text) { return signAt(asciiNumberForms(text)) != nullptr; }

std::optional<DmsAngle> readSignedDmsText(std::string_view text, DecimalMark regionalMark)
{
    const auto digits = readWrittenAngle(text, regionalMark);
    if (!digits) return std::nullopt;
    DmsAngle angle;
    angle.negative = digits->negative;
    angle.degrees = numberOf(digits->degrees);
    angle.minutes = digits->minutes;
    std::string seconds = std::to_string(digits->seconds);
    if (!digits->secondDecimals.empty()) seconds.append(".").append(digits->secondDecimals);
    angle.seconds = numberOf(seconds);
    return angle;
}

std::optional<std::string> packedDmsText(std::string_view text, DecimalMark regionalMark)
{
    const auto digits = readWrittenAngle(text, regionalMark);
    if (!digits) return std::nullopt;
    return packedText(*digits);
}

std::optional<DmsAngle> readPackedDmsText(std::string_view text)
{
    const std::string ascii = asciiNumberForms(text);
    std::string_view rest = trimBlanks(ascii);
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

std::optional<std::string> plainChainageText(std::string_view text, DecimalMark regionalMark)
{
    const std::string compact = compactAscii(text);
    std::string_view rest = compact;
    if (!rest.empty() && (rest.front() == 'K' || rest.front() == 'k')) rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && rest.front() == '-') {
        negative = true;
        rest.remove_prefix(1);
    }
    const auto kilometres = readDigits(rest, false, regionalMark);
    if (!kilometres || rest.empty() || rest.front() != '+') return std::nullopt;
    rest.remove_prefix(1);
    // The decimal sign as written, so the plain text reads as typed.
    const char sign = rest.find(',') != std::string_view::npos ? ',' : '.';
    const auto metres = readDigits(rest, true, regionalMark);
    if (!metres || !rest.empty()) return std::nullopt;
    const std::string metresWhole = withoutLeadingZeros(metres->whole);
    if (metresWhole.size() > 3) return std::nullopt;

    const std::string km = withoutLeadingZeros(kilometres->whole);
    if (!negative) {
        std::string plain = km == "0" ? metresWhole : km + std::string(3 - metresWhole.size(), '0') + metresWhole;
        if (metres->hasPoint) plain.push_back(sign);
        return plain + metres->decimals;
    }
    // K-1+980 is 980 metres past the point one kilometre before K0: -20.
    const WrittenDigits before{km + "000", "", false};
    const WrittenDigits after{metresWhole, metres->decimals, metres->hasPoint};
    std::string plain = notLess(before, after) ? "-" + decimalDifference(before, after) : decimalDifference(after, before);
    if (plain == "-0") plain = "0";
    if (sign == ',') {
        const std::size_t point = plain.find('.');
        if (point != std::string::npos) plain[point] = ',';
    }
    return plain;
}

std::optional<double> readKilometreChainage(std::string_view text)
{
    const auto plain = plainChainageText(text, DecimalMark::Point);
    if (!plain) return std::nullopt;
    return numberOf(*plain);
}

bool looksLikeKilometreForm(std::string_view text)
{
    const std::string compact = compactAscii(text);
    if (!compact.empty() && (compact.front() == 'K' || compact.front() == 'k')) return true;
    // A '+' after a digit, except the sign of an exponent (1e+5).
    const std::size_t firstDigit = compact.find_first_of("0123456789");
    if (firstDigit == std::string::npos) return false;
    for (std::size_t i = compact.find('+', firstDigit); i != std::string::npos; i = compact.find('+', i + 1)) {
        if (compact[i - 1] != 'e' && compact[i - 1] != 'E') return true;
    }
    return false;
}

}  // namespace tav
