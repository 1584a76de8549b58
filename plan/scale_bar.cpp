/*
 * Rounds a drawing's measures to figures people read easily, each time by trying a few mantissas
 * per decade. The scale bar search keeps the largest length that fits, while the print scale
 * search stops at the first number that is large enough.
 */
#include "scale_bar.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tav::plan {

ScaleBarLength chooseScaleBar(double pixelsPerMetre, double longestPixels)
{
    const double most = longestPixels / pixelsPerMetre;  // metres
    // Whole powers of ten, from below the longest allowed length.
    auto exponent = static_cast<int>(std::floor(std::log10(most)));
    ScaleBarLength best;
    // The decade below is tried too, in case log10 rounds up to a power of ten that is itself too
    // long. With 0.2 pixels per metre and 150 pixels, 750 m may be used and 500 m wins, drawn 100
    // pixels long.
    for (int e = exponent - 1; e <= exponent; ++e) {
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            // Exact decimal lengths: 0.2 is 2 / 10, not 2 * 0.1.
            const double metres = e >= 0 ? mantissa * std::pow(10.0, e) : mantissa / std::pow(10.0, -e);
            if (metres <= most * (1 + 1e-12) && metres > best.metres) best = {metres, metres * pixelsPerMetre};
        }
    }
    return best;
}

std::string metresText(double metres)
{
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, metres, std::chars_format::fixed);
    return std::string(digits, result.ptr) + " m";
}

double fittingPrintScale(double groundWidth, double groundHeight, double paperWidth, double paperHeight)
{
    const double least = std::max(groundWidth / paperWidth, groundHeight / paperHeight);
    // Candidates rise, so the first that fits is the smallest: 300 m on 0.25 m of paper needs 1200
    // and gets 2000.
    for (double decade = 100;; decade *= 10) {
        for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            const double scale = mantissa * decade;
            if (scale >= least) return scale;
        }
        // Ends the search when the ratio is infinite or huge, as with a paper size of zero, and
        // returns it unrounded.
        if (decade > 1e12) return least;
    }
}

}  // namespace tav::plan
