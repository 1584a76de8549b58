#pragma once

// Scale bar and print scale: lengths a surveyor reads at a glance.

#include <string>

namespace tav::plan {

struct ScaleBarLength {
    double metres = 0;
    double pixels = 0;
};

// The longest of 1, 2 or 5 times a power of ten metres that is drawn no
// longer than `longestPixels` at this scale.
[[nodiscard]] ScaleBarLength chooseScaleBar(double pixelsPerMetre, double longestPixels);

// "200 m", "0.5 m", "20000 m": the length in metres, shortest form.
[[nodiscard]] std::string metresText(double metres);

// The scale number N of the usual drawing scale 1:N (1, 2, 2.5 or 5 times a
// power of ten, from 1:100) that draws ground of the given width (east) and
// height (north) as large as it fits on paper of the given size, all in
// metres: the smallest such N.
[[nodiscard]] double fittingPrintScale(double groundWidth, double groundHeight, double paperWidth,
                                       double paperHeight);

}  // namespace tav::plan
