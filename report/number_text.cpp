#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tav {

namespace {

// A double's magnitude as a decimal of 15 significant digits, the precision
// at which a double is written for people: value = d.dddddddddddddd x 10^exponent.
struct Decimal15 {
    char digits[15];
    int exponent;
};

Decimal15 toDecimal15(double magnitude)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14);
    Decimal15 d{};
    // "d.dddddddddddddde+XX"
    d.digits[0] = text[0];
    std::memcpy(d.digits + 1, text + 2, 14);
    int exponent = 0;
    const char* p = text + 17;  // after the 'e'
    const bool negative = *p == '-';
    for (++p; p < result.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    d.exponent = negative ? -exponent : exponent;
    return d;
}

// Digits of a magnitude rounded to whole thousandths, halfway away from zero
// on its 15-digit decimal (so 2.0005 gives 2.001, as the digits read), as a
// digit string of the number of thousandths without leading zeros ("0" for
// nothing). Returns the number of digits written to `out` (at least 1).
std::size_t thousandthsDigits(double magnitude, char* out)
{
    if (magnitude == 0.0) {
        out[0] = '0';
        return 1;
    }
    const Decimal15 d = toDecimal15(magnitude);
    const int keep = d.exponent + 4;  // digits at or above the thousandths
    if (keep <= 0) {
        out[0] = keep == 0 && d.digits[0] >= '5' ? '1' : '0';
        return 1;
    }
    if (keep >= 15) {
        std::memcpy(out, d.digits, 15);
        std::memset(out + 15, '0', static_cast<std::size_t>(keep - 15));
        return static_cast<std::size_t>(keep);
    }
    const auto kept = static_cast<std::size_t>(keep);
    // Room for a carry into a new leading digit.
    out[0] = '0';
    std::memcpy(out + 1, d.digits, kept);
    if (d.digits[kept] >= '5') {
        std::size_t k = kept;
        while (out[k] == '9') out[k--] = '0';
        ++out[k];
    }
    if (out[0] == '0') {
        std::memmove(out, out + 1, kept);
        return kept;
    }
    return kept + 1;
}

void appendSeparator(std::string& out, std::string_view decimalSeparator) { out.append(decimalSeparator); }

}  // namespace

void appendReportNumberText(std::string& out, double value)
{
    char digits[400];
    const std::size_t n = thousandthsDigits(std::fabs(value), digits);
    const bool zero = n == 1 && digits[0] == '0';
    out.push_back(value < 0 && !zero ? '-' : ' ');
    if (zero) {
        out.push_back('0');
        return;
    }
    // Whole part: no "0" before the point below 1.
    if (n > 3) out.append(digits, n - 3);
    // Fraction: the three decimals, padded on the left, trailing zeros dropped.
    char fraction[3] = {'0', '0', '0'};
    const std::size_t fractionDigits = n < 3 ? n : 3;
    std::memcpy(fraction + 3 - fractionDigits, digits + n - fractionDigits, fractionDigits);
    std::size_t length = 3;
    while (length > 0 && fraction[length - 1] == '0') --length;
    if (length > 0) {
        out.push_back('.');
        out.append(fraction, length);
    }
}

void appendThreeDecimalText(std::string& out, double value, std::string_view decimalSeparator)
{
    char digits[400];
    const std::size_t n = thousandthsDigits(std::fabs(value), digits);
    const bool zero = n == 1 && digits[0] == '0';
    if (value < 0 && !zero) out.push_back('-');
    if (n > 3) {
        out.append(digits, n - 3);
    } else {
        out.push_back('0');
    }
    appendSeparator(out, decimalSeparator);
    for (std::size_t k = n; k < 3; ++k) out.push_back('0');
    out.append(digits + (n > 3 ? n - 3 : 0), n < 3 ? n : 3);
}

void appendPlainNumberText(std::string& out, double value, std::string_view decimalSeparator)
{
    if (value == 0.0) {
        out.push_back('0');
        return;
    }
    const Decimal15 d = toDecimal15(std::fabs(value));
    std::size_t significant = 15;
    while (significant > 1 && d.digits[significant - 1] == '0') --significant;
    if (value < 0) out.push_back('-');
    const int e = d.exponent;
    if (e < 0) {
        out.push_back('0');
        appendSeparator(out, decimalSeparator);
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out.append(d.digits, significant);
        return;
    }
    const auto wholeDigits = static_cast<std::size_t>(e) + 1;
    if (significant <= wholeDigits) {
        out.append(d.digits, significant);
        out.append(wholeDigits - significant, '0');
        return;
    }
    out.append(d.digits, wholeDigits);
    appendSeparator(out, decimalSeparator);
    out.append(d.digits + wholeDigits, significant - wholeDigits);
}

void appendChainageText(std::string& out, double chainage)
{
    const double kilometres = std::floor(chainage / 1000);
    appendPlainNumberText(out, kilometres, ".");
    out.push_back('+');
    const double metres = std::round(chainage - kilometres * 1000);  // halfway away from zero
    if (std::fabs(metres) < 1e15) {
        // Whole metres, at least three digits.
        const auto whole = static_cast<long long>(metres);
        char text[24];
        const bool negative = whole < 0;
        const auto result = std::to_chars(text, text + sizeof text, negative ? -whole : whole);
        const auto length = static_cast<std::size_t>(result.ptr - text);
        if (negative) out.push_back('-');
        if (length < 3) out.append(3 - length, '0');
        out.append(text, length);
    } else {
        // Only reached when a chainage is so large that its metres are lost to
        // rounding; written plainly rather than wrapped into a wrong integer.
        appendPlainNumberText(out, metres, ".");
    }
}

std::string reportNumberText(double value)
{
    std::string text;
    appendReportNumberText(text, value);
    return text;
}

std::string threeDecimalText(double value, std::string_view decimalSeparator)
{
    std::string text;
    appendThreeDecimalText(text, value, decimalSeparator);
    return text;
}

std::string plainNumberText(double value, std::string_view decimalSeparator)
{
    std::string text;
    appendPlainNumberText(text, value, decimalSeparator);
    return text;
}

std::string chainageText(double chainage)
{
    std::string text;
    appendChainageText(text, chainage);
    return text;
}

}  // namespace tav
