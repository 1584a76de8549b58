#include "design_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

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

namespace {

// A chainage in kilometre form as written: the signs, the kilometres and the
// metres past or before them.
struct WrittenChainage {
    bool wholeNegative = false;   // -K0+050: a minus before the K
    bool kilometresNegative = false;  // K-0+050, -0+050: a minus on the kilometres
    bool metresBefore = false;    // K0-050: the metres stand before the kilometre
    std::string kilometres;       // no leading zeros
    WrittenDigits metres;         // whole part without leading zeros, at most three digits
    char sign = '.';              // the decimal sign as written
};

std::optional<WrittenChainage> readWrittenChainage(std::string_view text, DecimalMark regionalMark)
{
    const std::string compact = compactAscii(text);
    std::string_view rest = compact;
    WrittenChainage written;
    bool hasK = false;
    if (rest.starts_with('-')) {
        written.wholeNegative = true;
        rest.remove_prefix(1);
    }
    if (!rest.empty() && (rest.front() == 'K' || rest.front() == 'k')) {
        hasK = true;
        rest.remove_prefix(1);
    }
    // A minus without a K stands on the kilometres, as -1+980 does.
    if (written.wholeNegative && !hasK) std::swap(written.wholeNegative, written.kilometresNegative);
    if (rest.starts_with('-')) {
        if (written.wholeNegative || written.kilometresNegative) return std::nullopt;
        written.kilometresNegative = true;
        rest.remove_prefix(1);
    }
    const auto kilometres = readDigits(rest, false, regionalMark);
    if (!kilometres || rest.empty() || (rest.front() != '+' && rest.front() != '-')) return std::nullopt;
    // Metres before a kilometre only after a K, and with no other minus.
    written.metresBefore = rest.starts_with('-');
    if (written.metresBefore && (!hasK || written.wholeNegative || written.kilometresNegative)) return std::nullopt;
    rest.remove_prefix(1);
    written.sign = rest.find(',') != std::string_view::npos ? ',' : '.';
    auto metres = readDigits(rest, true, regionalMark);
    if (!metres || !rest.empty()) return std::nullopt;
    metres->whole = withoutLeadingZeros(metres->whole);
    if (metres->whole.size() > 3) return std::nullopt;
    written.kilometres = withoutLeadingZeros(kilometres->whole);
    written.metres = std::move(*metres);
    return written;
}

bool isZero(const WrittenDigits& digits)
{
    return digits.whole.find_first_not_of('0') == std::string::npos &&
           digits.decimals.find_first_not_of('0') == std::string::npos;
}

// A minus on a whole kilometre that has metres past it: K-1+950, the old
// way of writing 50 m before K0, which is read as -1950 m as often.
bool isOldNegativeForm(const WrittenChainage& written)
{
    return written.kilometresNegative && written.kilometres != "0" && !isZero(written.metres);
}

}  // namespace

std::optional<std::string> plainChainageText(std::string_view text, DecimalMark regionalMark)
{
    const std::optional<WrittenChainage> written = readWrittenChainage(text, regionalMark);
    if (!written || isOldNegativeForm(*written)) return std::nullopt;
    const std::string& km = written->kilometres;
    const WrittenDigits& metres = written->metres;
    // The metres after the kilometres' digits: K1-075.932 is 1075.932 m before K0.
    std::string plain = km == "0" ? metres.whole : km + std::string(3 - metres.whole.size(), '0') + metres.whole;
    if (metres.hasPoint) plain.push_back(written->sign);
    plain += metres.decimals;
    const bool negative = written->wholeNegative || written->kilometresNegative || written->metresBefore;
    if (negative && !(km == "0" && isZero(metres))) plain.insert(0, "-");
    return plain;
}

std::optional<std::string> oldNegativeChainageAdvice(std::string_view text)
{
    const std::optional<WrittenChainage> written = readWrittenChainage(text, DecimalMark::Point);
    if (!written || !isOldNegativeForm(*written)) return std::nullopt;
    const auto withDecimals = [](const std::string& digits, const std::string& decimals) {
        return decimals.empty() ? digits : digits + "." + decimals;
    };
    const auto kilometreForm = [&](const std::string& whole, const std::string& decimals) {
        const std::size_t split = whole.size() > 3 ? whole.size() - 3 : 0;
        const std::string metres = whole.substr(split);
        return "K" + (split == 0 ? std::string("0") : whole.substr(0, split)) + "-" +
               withDecimals(std::string(3 - metres.size(), '0') + metres, decimals);
    };
    // The old reading counted the metres past the kilometre before K0:
    // K-1+950 is 1000 - 950 m before it, as digits.
    const std::string old = decimalDifference({written->kilometres + "000", "", false}, written->metres);
    const std::size_t point = old.find('.');
    const std::string oldWhole = old.substr(0, point);
    const std::string oldDecimals = point == std::string::npos ? "" : old.substr(point + 1);
    // The other reading puts the minus on the whole.
    const WrittenDigits& m = written->metres;
    const std::string whole = written->kilometres + std::string(3 - m.whole.size(), '0') + m.whole;
    return "旧的负桩号写法，有两种读法：K0+000 之前 " + withDecimals(oldWhole, oldDecimals) + " m 写作 " +
           kilometreForm(oldWhole, oldDecimals) + "，之前 " + withDecimals(whole, m.decimals) + " m 写作 " +
           kilometreForm(whole, m.decimals);
}

std::optional<double> readKilometreChainage(std::string_view text)
{
    const auto plain = plainChainageText(text, DecimalMark::Point);
    if (!plain) return std::nullopt;
    return numberOf(*plain);
}

namespace {

// The last number of a text: where it ends, and how many decimals it has.
struct LastNumber {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past its last digit; 0 when there is none
    int decimals = 0;
};

LastNumber lastNumberOf(std::string_view text)
{
    LastNumber number;
    std::size_t last = text.size();
    while (last > 0 && !isDigit(text[last - 1])) --last;
    if (last == 0) return number;
    number.end = last;
    std::size_t first = last;
    while (first > 0 && isDigit(text[first - 1])) --first;
    if (first > 1 && (text[first - 1] == '.' || text[first - 1] == ',') && isDigit(text[first - 2])) {
        number.decimals = static_cast<int>(last - first);
        --first;
        while (first > 0 && isDigit(text[first - 1])) --first;
    }
    number.begin = first;
    return number;
}

double tenthPower(int n)
{
    double value = 1;
    for (int i = 0; i < n; ++i) value /= 10;
    return value;
}

}  // namespace

double printedUnit(std::string_view text)
{
    const std::string ascii = asciiNumberForms(text);
    if (ascii.find_first_of("eE") != std::string::npos && ascii.find_first_of("kK") == std::string::npos) return 0;
    const LastNumber number = lastNumberOf(ascii);
    if (number.end == 0) return 0;
    return tenthPower(number.decimals);
}

double printedAngleUnit(std::string_view text)
{
    const std::string ascii = asciiNumberForms(text);
    const LastNumber number = lastNumberOf(ascii);
    if (number.end == 0) return 0;
    constexpr double kUnitOf[] = {1.0, 1.0 / 60.0, 1.0 / 3600.0};  // degrees, minutes, seconds
    if (!hasDmsSign(ascii)) {
        // Packed: the first two decimals are minutes, the next two seconds.
        const int d = number.decimals;
        switch (d) {
        case 0: return 1.0;
        case 1: return 10.0 / 60.0;
        case 2: return 1.0 / 60.0;
        case 3: return 10.0 / 3600.0;
        default: return tenthPower(d - 4) / 3600.0;
        }
    }
    // The part the last number is: the sign after it, or the part after the
    // sign before it (32°38′49.7 is seconds).
    std::string_view after = std::string_view(ascii).substr(number.end);
    while (!after.empty() && isBlankOrTab(after.front())) after.remove_prefix(1);
    int part = -1;
    if (const DmsSign* sign = signAt(after)) part = static_cast<int>(sign->part);
    if (part < 0) {
        const std::string_view before = std::string_view(ascii).substr(0, number.begin);
        for (std::size_t i = before.size(); i > 0 && part < 0; --i) {
            if (const DmsSign* sign = signAt(before.substr(i - 1))) part = std::min(static_cast<int>(sign->part) + 1, 2);
        }
        if (part < 0) part = 0;
    }
    return kUnitOf[part] * tenthPower(number.decimals);
}

bool looksLikeKilometreForm(std::string_view text)
{
    const std::string compact = compactAscii(text);
    const std::size_t letter = compact.starts_with('-') ? 1 : 0;  // -K0+050
    if (compact.size() > letter && (compact[letter] == 'K' || compact[letter] == 'k')) return true;
    // A '+' after a digit, except the sign of an exponent (1e+5).
    const std::size_t firstDigit = compact.find_first_of("0123456789");
    if (firstDigit == std::string::npos) return false;
    for (std::size_t i = compact.find('+', firstDigit); i != std::string::npos; i = compact.find('+', i + 1)) {
        if (compact[i - 1] != 'e' && compact[i - 1] != 'E') return true;
    }
    return false;
}

}  // namespace tav
