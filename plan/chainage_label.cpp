/*
 * Formats a chainage by rounding it once to a whole count of its last decimal, then cutting that
 * count into kilometres, metres and decimals by integer division.
 */
#include "chainage_label.h"

#include <charconv>
#include <cmath>

namespace tav::plan {

namespace {

// The zeros go in front of the converted text, sign included, so a negative value needs minDigits
// 1, as the kilometres have.
void appendInteger(std::string& out, long long value, int minDigits)
{
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<int>(result.ptr - digits);
    for (int pad = length; pad < minDigits; ++pad) out += '0';
    out.append(digits, result.ptr);
}

}  // namespace

std::string chainageLabel(double chainage, int decimals)
{
    long long unitsPerMetre = 1;
    for (int d = 0; d < decimals; ++d) unitsPerMetre *= 10;
    // In whole units of the last decimal, so the rounding and the carry into
    // the kilometre are exact.
    const auto units = std::llround(chainage * static_cast<double>(unitsPerMetre));
    const long long unitsPerKilometre = 1000 * unitsPerMetre;
    long long kilometres = units / unitsPerKilometre;
    long long rest = units % unitsPerKilometre;
    // Integer division truncates toward zero: -20 m without decimals gives 0 and -20, which become
    // -1 and 980.
    if (rest < 0) {
        rest += unitsPerKilometre;
        --kilometres;
    }
    std::string text = "K";
    appendInteger(text, kilometres, 1);
    text += '+';
    appendInteger(text, rest / unitsPerMetre, 3);
    if (decimals > 0) {
        text += '.';
        appendInteger(text, rest % unitsPerMetre, decimals);
    }
    return text;
}

}  // namespace tav::plan
