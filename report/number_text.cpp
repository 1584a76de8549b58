#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kilometre_form.h"

namespace tav {

namespace {

// A double's magnitude as a decimal of 15 significant digits, the precision
// at which a double is written for people: value = d.dddddddddddddd x 10^exponent.
struct Decimal15 {
    char digits[15];
    int exponent;
};

// The correctly rounded decimal by the platform's conversion: every value
// outside the range of the fast path below.
Decimal15 toDecimal15ByText(double magnitude)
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

// The same decimal for 1 <= magnitude < 1e15 (coordinates, chainages,
// azimuths), by exact integer arithmetic on the double's 53-bit significand:
// significand * 10^(14 - e) / 2^shift, rounded to nearest with halfway cases
// to even as the platform's conversion rounds.
Decimal15 toDecimal15(double magnitude)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static constexpr std::uint64_t kIntegerPowers[] = {
        1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
        1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
        100000000000000ULL, 1000000000000000ULL};
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    if (!(magnitude >= 1.0 && magnitude < 1e15)) return toDecimal15ByText(magnitude);

    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;  // 2^b <= magnitude < 2^(b+1)
    auto e = static_cast<std::size_t>((binaryExponent * 1233) >> 12);  // floor(b log10 2)
    if (magnitude >= kPowers[e + 1]) ++e;  // 10^e <= magnitude < 10^(e+1)

    using Wide = unsigned __int128;
    const std::uint64_t significand = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int shift = 1075 - static_cast<int>(bits >> 52);  // magnitude = significand / 2^shift, shift > 2
    const Wide scaled = static_cast<Wide>(significand) * kIntegerPowers[14 - e];
    auto n = static_cast<std::uint64_t>(scaled >> shift);
    const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    if (rest > half || (rest == half && (n & 1) != 0)) ++n;
    if (n == kIntegerPowers[15]) {
        n = kIntegerPowers[14];
        ++e;
    }

    Decimal15 d{};
    d.exponent = static_cast<int>(e);
    auto high = static_cast<std::uint32_t>(n / 100000000U);  // 7 digits
    auto low = static_cast<std::uint32_t>(n % 100000000U);   // 8 digits
    for (std::size_t pair = 0; pair < 4; ++pair) {  // digits 13-14, 11-12, 9-10, 7-8
        std::memcpy(d.digits + 13 - 2 * pair, kPairs + std::size_t{2} * (low % 100), 2);
        low /= 100;
    }
    for (std::size_t pair = 0; pair < 3; ++pair) {  // digits 5-6, 3-4, 1-2
        std::memcpy(d.digits + 5 - 2 * pair, kPairs + std::size_t{2} * (high % 100), 2);
        high /= 100;
    }
    d.digits[0] = static_cast<char>('0' + high);
    return d;
}

// The magnitude's whole thousandths as the digits below round them, found by
// one multiplication where that cannot differ: below 1e11 the scaled value
// is an exact integer part plus a fraction, and the 15-digit decimal lies
// within 0.5e-14 of the magnitude, the product within 2^-53 of it, so a
// fraction farther than 1e-14 of the scaled value from one half rounds the
// same way on either. Near a half (and beyond 1e11) the digits decide:
// false, and `thousandths` is untouched.
bool thousandthsByProduct(double magnitude, std::uint64_t& thousandths)
{
    if (!(magnitude < 1e11)) return false;
    const double scaled = magnitude * 1000.0;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;  // exact
    if (!(std::fabs(fraction - 0.5) > scaled * 1e-14)) return false;
    thousandths = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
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
    if (std::uint64_t thousandths = 0; thousandthsByProduct(magnitude, thousandths)) {
        return static_cast<std::size_t>(std::to_chars(out, out + 20, thousandths).ptr - out);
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

char* writeText(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* writeRepeated(char* out, char c, std::size_t count)
{
    std::memset(out, c, count);
    return out + count;
}

}  // namespace

char* writeReportNumberText(char* out, double value)
{
    char digits[400];
    const std::size_t n = thousandthsDigits(std::fabs(value), digits);
    const bool zero = n == 1 && digits[0] == '0';
    *out++ = value < 0 && !zero ? '-' : ' ';
    if (zero) {
        *out++ = '0';
        return out;
    }
    // Whole part: no "0" before the point below 1.
    if (n > 3) out = writeText(out, std::string_view(digits, n - 3));
    // Fraction: the three decimals, padded on the left, trailing zeros dropped.
    char fraction[3] = {'0', '0', '0'};
    const std::size_t fractionDigits = n < 3 ? n : 3;
    std::memcpy(fraction + 3 - fractionDigits, digits + n - fractionDigits, fractionDigits);
    std::size_t length = 3;
    while (length > 0 && fraction[length - 1] == '0') --length;
    if (length > 0) {
        *out++ = '.';
        out = writeText(out, std::string_view(fraction, length));
    }
    return out;
}

char* writeThreeDecimalText(char* out, double value, std::string_view decimalSeparator)
{
    if (std::uint64_t thousandths = 0; thousandthsByProduct(std::fabs(value), thousandths)) {
        // A million coordinates a table: the whole part and the three
        // decimals written from the integer, no digit string between.
        if (value < 0 && thousandths != 0) *out++ = '-';
        out = std::to_chars(out, out + 20, thousandths / 1000).ptr;
        if (decimalSeparator.size() == 1) *out++ = decimalSeparator.front();
        else out = writeText(out, decimalSeparator);
        const auto decimals = static_cast<unsigned>(thousandths % 1000);
        out[0] = static_cast<char>('0' + decimals / 100);
        out[1] = static_cast<char>('0' + decimals / 10 % 10);
        out[2] = static_cast<char>('0' + decimals % 10);
        return out + 3;
    }
    char digits[400];
    const std::size_t n = thousandthsDigits(std::fabs(value), digits);
    const bool zero = n == 1 && digits[0] == '0';
    if (value < 0 && !zero) *out++ = '-';
    if (n > 3) {
        out = writeText(out, std::string_view(digits, n - 3));
    } else {
        *out++ = '0';
    }
    out = writeText(out, decimalSeparator);
    if (n < 3) out = writeRepeated(out, '0', 3 - n);
    return writeText(out, std::string_view(digits + (n > 3 ? n - 3 : 0), n < 3 ? n : 3));
}

char* writePlainNumberText(char* out, double value, std::string_view decimalSeparator)
{
    if (value == 0.0) {
        *out++ = '0';
        return out;
    }
    const Decimal15 d = toDecimal15(std::fabs(value));
    std::size_t significant = 15;
    while (significant > 1 && d.digits[significant - 1] == '0') --significant;
    if (value < 0) *out++ = '-';
    const int e = d.exponent;
    if (e < 0) {
        *out++ = '0';
        out = writeText(out, decimalSeparator);
        out = writeRepeated(out, '0', static_cast<std::size_t>(-e - 1));
        return writeText(out, std::string_view(d.digits, significant));
    }
    const auto wholeDigits = static_cast<std::size_t>(e) + 1;
    if (significant <= wholeDigits) {
        out = writeText(out, std::string_view(d.digits, significant));
        return writeRepeated(out, '0', wholeDigits - significant);
    }
    out = writeText(out, std::string_view(d.digits, wholeDigits));
    out = writeText(out, decimalSeparator);
    return writeText(out, std::string_view(d.digits + wholeDigits, significant - wholeDigits));
}

char* writeChainageText(char* out, double chainage)
{
    const double kilometres = std::floor(chainage / 1000);
    out = writePlainNumberText(out, kilometres, ".");
    *out++ = '+';
    const double metres = std::round(chainage - kilometres * 1000);  // halfway away from zero
    if (std::fabs(metres) < 1e15) {
        // Whole metres, at least three digits.
        const auto whole = static_cast<long long>(metres);
        char text[24];
        const bool negative = whole < 0;
        const auto result = std::to_chars(text, text + sizeof text, negative ? -whole : whole);
        const auto length = static_cast<std::size_t>(result.ptr - text);
        if (negative) *out++ = '-';
        if (length < 3) out = writeRepeated(out, '0', 3 - length);
        return writeText(out, std::string_view(text, length));
    }
    // Only reached when a chainage is so large that its metres are lost to
    // rounding; written plainly rather than wrapped into a wrong integer.
    return writePlainNumberText(out, metres, ".");
}

void appendReportNumberText(std::string& out, double value)
{
    char text[kMaxNumberTextLength];
    out.append(text, writeReportNumberText(text, value));
}

void appendThreeDecimalText(std::string& out, double value, std::string_view decimalSeparator)
{
    std::string text(kMaxNumberTextLength + decimalSeparator.size(), '\0');
    text.resize(static_cast<std::size_t>(writeThreeDecimalText(text.data(), value, decimalSeparator) - text.data()));
    out.append(text);
}

void appendPlainNumberText(std::string& out, double value, std::string_view decimalSeparator)
{
    std::string text(kMaxNumberTextLength + decimalSeparator.size(), '\0');
    text.resize(static_cast<std::size_t>(writePlainNumberText(text.data(), value, decimalSeparator) - text.data()));
    out.append(text);
}

void appendChainageText(std::string& out, double chainage)
{
    char text[kMaxNumberTextLength];
    out.append(text, writeChainageText(text, chainage));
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

void appendKilometreText(std::string& out, double chainage)
{
    char rounded[kMaxNumberTextLength + 2]{};
    char* const end = writeThreeDecimalText(rounded, chainage, ".");
    // Beyond a million kilometres the millimetres no longer fit a whole
    // number safely; such a chainage is shown as its plain three decimals.
    if (!(std::fabs(chainage) < 1e12)) {
        out.push_back('K');
        out.append(rounded, end);
        return;
    }

    // The rounded text's digits as whole millimetres: exact, so the
    // kilometre and metre parts cannot disagree with the rounding.
    long long millimetres = 0;
    for (const char* c = rounded; c != end; ++c) {
        if (*c >= '0' && *c <= '9') millimetres = millimetres * 10 + (*c - '0');
    }
    if (rounded[0] == '-') millimetres = -millimetres;
    appendKilometreUnits(out, millimetres, 3);
}

std::string kilometreText(double chainage)
{
    std::string text;
    appendKilometreText(text, chainage);
    return text;
}

}  // namespace tav
