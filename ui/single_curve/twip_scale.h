#pragma once

// Twips (1/1440 inch) as pixels of a screen with a given number of logical
// dots per inch: 15 twips a pixel at 96 dpi, 12 at 120 dpi, 10 at 144 dpi.
// The window's layout is drawn in twips and placed at the screen's logical
// dpi, so a larger font setting gives a larger window, the same as the
// fonts, whose sizes are in points.
//
// A rectangle is placed by its edges, each rounded to the nearest pixel, so
// two controls that meet in twips meet in pixels too at any dpi.

#include <cmath>

namespace tav {

class TwipScale {
public:
    static constexpr double kTwipsPerInch = 1440.0;

    explicit TwipScale(double dotsPerInch) noexcept : dotsPerInch_(dotsPerInch) {}

    [[nodiscard]] double dotsPerInch() const noexcept { return dotsPerInch_; }

    // A position or an edge in twips as the nearest whole pixel.
    [[nodiscard]] int pixels(double twips) const noexcept
    {
        return static_cast<int>(std::lround(twips * dotsPerInch_ / kTwipsPerInch));
    }

    // A length in twips from `start` on, as the pixels between its rounded
    // edges.
    [[nodiscard]] int length(double start, double twips) const noexcept
    {
        return pixels(start + twips) - pixels(start);
    }

    // Twips per pixel in single precision, as the credit line's swing counts.
    [[nodiscard]] float twipsPerPixel() const noexcept
    {
        return static_cast<float>(kTwipsPerInch / dotsPerInch_);
    }

private:
    double dotsPerInch_;
};

}  // namespace tav
