#include "number_rules.h"

#include <algorithm>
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

// One number in the plain point form, the whole text: an optional sign,
// digits with at most one point among or before them (at least one digit),
// and an optional exponent with at least one digit.
std::optional<double> plainPointNumber(std::string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponentStart = i;
        while (i < n && isDigit(text[i])) ++i;
        if (i == exponentStart) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    // from_chars takes no leading '+'.
    if (text.front() == '+') text.remove_prefix(1);
    return convertNumber(text);
}

}  // namespace

std::string asciiNumberForms(std::string_view text)
{
    // Every form rewritten below starts with the byte E3 or EF; a cell
    // without either (the usual figure) is copied whole, not a byte at a time.
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == 0xE3 || b == 0xEF;
    });
    if (plain) return std::string(text);
    std::string out;
    out.reserve(text.size());
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i + 2 < text.size()) {
            const unsigned char b0 = byte(i);
            const unsigned char b1 = byte(i + 1);
            const unsigned char b2 = byte(i + 2);
            // U+FF01..U+FF3F is EF BC 81..BF, U+FF40..U+FF5E is EF BD 80..9E;
            // each is its ASCII character plus 0xFEE0.
            if (b0 == 0xEF && b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) {
                out.push_back(static_cast<char>(0x20 + (b2 - 0x80)));
                i += 2;
                continue;
            }
            if (b0 == 0xEF && b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) {
                out.push_back(static_cast<char>(0x60 + (b2 - 0x80)));
                i += 2;
                continue;
            }
            // U+3000 ideographic space, U+3002 ideographic full stop.
            if (b0 == 0xE3 && b1 == 0x80 && (b2 == 0x80 || b2 == 0x82)) {
                out.push_back(b2 == 0x80 ? ' ' : '.');
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<double> numericPrefixValue(std::string_view text, DecimalMark regionalMark)
{
    return readNumericPrefix(text, regionalMark).value;
}

NumericPrefix readNumericPrefix(std::string_view text, DecimalMark regionalMark)
{
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') compact.push_back(c);
    }
    const auto isDecimalSeparator = [&](char c) {
        return c == '.' || (c == ',' && regionalMark == DecimalMark::Comma);
    };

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
    if (i < n && isDecimalSeparator(compact[i])) {
        ++i;
        while (i < n && isDigit(compact[i])) {
            ++i;
            ++digits;
        }
    }
    // An exponent counts only when at least one digit follows the letter
    // (and its sign): "1e" and "1e+" read as 1.
    if (digits > 0 && i < n && (compact[i] == 'e' || compact[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (compact[j] == '+' || compact[j] == '-')) ++j;
        if (j < n && isDigit(compact[j])) {
            while (j < n && isDigit(compact[j])) ++j;
            i = j;
        }
    }
    // Where the reading stops at a separator with a digit after it, the text
    // goes on as a number the prefix would silently cut: a thousands
    // separator, a comma decimal in a point region, a second point.
    NumericPrefix reading;
    reading.hasDigits = digits > 0;
    reading.rest = digits > 0 ? compact.substr(i) : compact;
    if (i + 1 < n && (compact[i] == ',' || compact[i] == '.') && isDigit(compact[i + 1])) return reading;
    if (digits == 0) {
        reading.value = 0.0;
        return reading;
    }

    std::string number;
    number.reserve(i - mantissaStart + 1);
    if (negative) number.push_back('-');
    for (std::size_t k = mantissaStart; k < i; ++k) number.push_back(compact[k] == ',' ? '.' : compact[k]);
    reading.value = convertNumber(number);
    return reading;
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
    if (const std::optional<double> regional = parser.parseRegionalNumber(text)) return regional;
    return plainPointNumber(text);
}

double strictNumber(std::string_view text, const RegionalNumberParser& parser, InputBox box)
{
    const std::optional<double> value = parseStrictNumber(text, parser);
    if (!value) raise(FailureKind::TypeMismatch, readingBox(box, TextProblem::NotANumber));
    if (!std::isfinite(*value)) raise(FailureKind::Overflow, readingBox(box, TextProblem::BeyondDouble));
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
