#include "kilometre_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tav {

namespace {

// Whole digits, zero-padded to at least minDigits.
void appendPadded(std::string& out, long long value, int minDigits)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<int>(result.ptr - digits);
    if (length < minDigits) out.append(static_cast<std::size_t>(minDigits - length), '0');
    out.append(digits, result.ptr);
}

long long powerOfTen(int n)
{
    long long value = 1;
    for (int i = 0; i < n; ++i) value *= 10;
    return value;
}

// Below this many units a double's rounding to whole units is exact and a
// long long holds them with room for the kilometre arithmetic.
constexpr double kLargestCountedUnits = 0x1p53;

}  // namespace

void appendKilometreUnits(std::string& out, long long units, int decimals)
{
    decimals = std::clamp(decimals, 0, 6);
    const long long perMetre = powerOfTen(decimals);
    const long long perKilometre = 1000 * perMetre;
    const bool negative = units < 0;
    // Kept as a negative number where it is one, so the smallest long long
    // needs no negation.
    const long long kilometres = units / perKilometre;
    const long long within = units % perKilometre;
    out.push_back('K');
    appendPadded(out, negative ? -kilometres : kilometres, 1);
    out.push_back(negative ? '-' : '+');
    const long long metres = negative ? -within : within;
    appendPadded(out, metres / perMetre, 3);
    if (decimals > 0) {
        out.push_back('.');
        appendPadded(out, metres % perMetre, decimals);
    }
}

void appendKilometreForm(std::string& out, double chainage, int decimals)
{
    decimals = std::clamp(decimals, 0, 6);
    if (!std::isfinite(chainage)) {
        out.push_back('?');
        return;
    }
    const double scaled = chainage * static_cast<double>(powerOfTen(decimals));
    if (std::fabs(scaled) < kLargestCountedUnits) {
        appendKilometreUnits(out, std::llround(scaled), decimals);
        return;
    }
    // Kilometres beyond a whole number type (a hostile file's 1e84) are
    // written in full, never cast to a type that cannot hold them.
    const double magnitude = std::fabs(chainage);
    const double kilometres = std::floor(magnitude / 1000.0);
    const double metres = std::clamp(magnitude - kilometres * 1000.0, 0.0, 999.0);
    char digits[400];
    auto result = std::to_chars(digits, digits + sizeof digits, kilometres, std::chars_format::fixed, 0);
    out.push_back('K');
    out.append(digits, result.ptr);
    out.push_back(chainage < 0 ? '-' : '+');
    result = std::to_chars(digits, digits + sizeof digits, metres, std::chars_format::fixed, decimals);
    const char* const point = std::find(digits, result.ptr, '.');
    if (point - digits < 3) out.append(static_cast<std::size_t>(3 - (point - digits)), '0');
    out.append(digits, result.ptr);
}

std::string kilometreForm(double chainage, int decimals)
{
    std::string text;
    appendKilometreForm(text, chainage, decimals);
    return text;
}

}  // namespace tav
