#include "number_rules.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "failure.h"

namespace tav {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// from_chars reports a number beyond the range of a double both for huge and
// for tiny magnitudes. Tells which one the digits mean: the decimal exponent
// of the leading significant digit, from the mantissa and the written exponent.
bool isHugeMagnitude(std::string_view number)
{
    std::size_t i = 0;
    if (i < number.size() && number[i] == '-') ++i;
    long leading = 0;  // power of ten of the first significant digit, relative to the point
    bool seenPoint = false;
    bool seenSignificant = false;
    long integerDigits = 0;
    long zerosAfterPoint = 0;
    for (; i < number.size() && (isDigit(number[i]) || number[i] == '.'); ++i) {
        const char c = number[i];
        if (c == '.') {
            seenPoint = true;
            continue;
        }
        if (!seenPoint) {
            if (seenSignificant || c != '0') {
                seenSignificant = true;
                ++integerDigits;
            }
        } else if (!seenSignificant) {
            if (c == '0') {
                ++zerosAfterPoint;
            } else {
                seenSignificant = true;
            }
        }
    }
    leading = integerDigits > 0 ? integerDigits - 1 : -(zerosAfterPoint + 1);
    long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
        for (; i < number.size() && isDigit(number[i]); ++i) {
            if (exponent < 1'000'000) exponent = exponent * 10 + (number[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    return leading + exponent > 0;
}

// Converts a number text that has already been checked to be one number in
// from_chars' form (no leading '+'). A magnitude beyond a double reads as an
// infinity, which stops the calculation as an overflow at the first
// arithmetic it enters; one too small for a double reads as 0.
double convertNumber(std::string_view number)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        if (!isHugeMagnitude(number)) return 0.0;
        return number.front() == '-' ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
    }
    if (error != std::errc()) return 0.0;
    return value;
}

}  // namespace

double numericPrefixValue(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') compact.push_back(c);
    }

    const std::size_t n = compact.size();
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (compact[i] == '+' || compact[i] == '-')) negative = compact[i++] == '-';
    const std::size_t mantissaStart = i;
    std::size_t digits = 0;
    while (i < n && isDigit(compact[i])) {
        ++i;
        ++digits;
    }
    if (i < n && compact[i] == '.') {
        ++i;
        while (i < n && isDigit(compact[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return 0.0;
    // An exponent counts only when at least one digit follows the letter
    // (and its sign): "1e" and "1e+" read as 1.
    if (i < n && (compact[i] == 'e' || compact[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (compact[j] == '+' || compact[j] == '-')) ++j;
        if (j < n && isDigit(compact[j])) {
            while (j < n && isDigit(compact[j])) ++j;
            i = j;
        }
    }

    std::string number;
    number.reserve(i - mantissaStart + 1);
    if (negative) number.push_back('-');
    number.append(compact, mantissaStart, i - mantissaStart);
    return convertNumber(number);
}

std::optional<double> parseStrictNumber(std::string_view text, const RegionalNumberParser& parser)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // A number is written with digits, signs, separators and at most an
    // exponent letter: words such as "inf" or "nan" and hexadecimal forms are
    // not numbers, whatever the platform's parser would make of them.
    for (const char c : text) {
        if (isAsciiLetter(c) && c != 'e' && c != 'E') return std::nullopt;
    }
    return parser.parseRegionalNumber(text);
}

std::optional<double> tryStrictNumber(std::string_view text, const RegionalNumberParser& parser)
{
    const std::optional<double> value = parseStrictNumber(text, parser);
    if (value && !std::isfinite(*value)) raise(FailureKind::Overflow);
    return value;
}

double strictNumber(std::string_view text, const RegionalNumberParser& parser)
{
    const std::optional<double> value = tryStrictNumber(text, parser);
    if (!value) raise(FailureKind::TypeMismatch);
    return *value;
}

std::int16_t roundToInt16(double value)
{
    // Written so that NaN fails the test too.
    if (!(value >= -32768.5 && value <= 32767.5)) raise(FailureKind::Overflow);
    const double below = std::floor(value);
    const double fraction = value - below;  // exact in this range
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
    if (rounded < -32768.0 || rounded > 32767.0) raise(FailureKind::Overflow);
    return static_cast<std::int16_t>(rounded);
}

std::int16_t truncateToInt16(double value)
{
    if (!(value > -32769.0 && value < 32768.0)) raise(FailureKind::Overflow);
    return static_cast<std::int16_t>(std::trunc(value));
}

}  // namespace tav
