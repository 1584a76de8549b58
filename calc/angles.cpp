#include "angles.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "number_rules.h"
#include "real.h"

namespace tav {

namespace {

// The two-digit field of `fraction` at `position` (0 = minutes, 2 = seconds),
// the digits past the end of the text being zeros.
int twoDigitField(std::string_view fraction, std::size_t position)
{
    int value = 0;
    for (std::size_t k = position; k < position + 2; ++k) {
        value = value * 10 + (k < fraction.size() ? fraction[k] - '0' : 0);
    }
    return value;
}

// Whether the decimal digits `rest` (the fraction of a second) push the whole
// seconds `seconds` up, a fraction of exactly one half going to the even one.
bool roundsUp(std::string_view rest, int seconds)
{
    if (rest.empty() || rest.front() < '5') return false;
    if (rest.front() > '5') return true;
    for (const char c : rest.substr(1)) {
        if (c != '0') return true;
    }
    return seconds % 2 != 0;
}

}  // namespace

double packedDmsToRadians(double packedDms)
{
    const std::int16_t degrees = truncateToInt16(packedDms);

    // The minutes and seconds are the decimal digits of the value as typed.
    // The shortest decimal text that reads back as the same double gives
    // exactly those digits (10.2 gives "10.2", not 10.19999...), so a binary
    // shortfall of (v - degrees) * 100 below a whole minute costs nothing.
    char text[512];
    const auto result = std::to_chars(text, text + sizeof text, std::fabs(packedDms), std::chars_format::fixed);
    const std::string_view digits(text, static_cast<std::size_t>(result.ptr - text));
    const std::size_t point = digits.find('.');
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);

    const int minutes = twoDigitField(fraction, 0);
    int seconds = twoDigitField(fraction, 2);
    if (fraction.size() > 4 && roundsUp(fraction.substr(4), seconds)) ++seconds;

    // A negative angle decodes with every part negative.
    const double sign = packedDms < 0 ? -1.0 : 1.0;
    const Real decimalDegrees = (Real(sign * minutes) / 60 + Real(degrees)) + Real(sign * seconds) / 3600;
    return (decimalDegrees * PI_APPROX / 180).value();
}

double normaliseAzimuth(double azimuth)
{
    if (azimuth < 0) azimuth = azimuth + TWO_PI_APPROX;
    if (azimuth > TWO_PI_APPROX) azimuth = azimuth - TWO_PI_APPROX;
    return azimuth;
}

double lineAzimuth(double x1, double y1, double x2, double y2)
{
    const Real dx = Real(x2) - x1;
    const Real dy = Real(y2) - y1;
    Real t = atan(dy / dx);  // 0/0 (coinciding points) is an overflow
    if (dx < 0) t = t + PI_APPROX;
    return normaliseAzimuth(t.value());
}

double radiansToPackedDms(double azimuth)
{
    Real a = azimuth;
    // Enough whole turns to make a negative azimuth positive: |a| counted in
    // radians, not in turns, so this may add more turns than needed.
    if (a < 0) a = (floor(abs(a)) + 1) * 2 * PI_APPROX + a;
    if (a > TWO_PI_APPROX) a = a - floor(a / 2 / PI_APPROX) * 2 * PI_APPROX;

    const Real deg = a * 180 / PI_APPROX;
    Real D = std::trunc(deg.value());
    const Real mm = (deg - D) * 60;
    std::int16_t M = truncateToInt16(mm.value());
    const Real ss = (mm - Real(M)) * 60;
    std::int16_t S = truncateToInt16((ss + 0.5).value());  // nearest second, a half going up
    if (S == 60) {
        M = static_cast<std::int16_t>(M + 1);
        S = 0;
    }
    if (M == 60) {
        D = D + 1;
        M = 0;
    }
    // A whole turn of exactly 360 degrees stays 360.
    if (D > 360) D = D - floor(D / 360) * 360;
    return ((Real(M) / 100 + D) + Real(S) / 10000).value();
}

}  // namespace tav
