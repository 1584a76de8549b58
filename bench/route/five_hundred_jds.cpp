/*
 * Walks the road leg by leg: each row records the current position, a row between the two ends
 * then turns the azimuth, and a random leg leads to the next row. All draws come from one
 * generator, so their order is part of what fixes the road for a seed.
 */
#include "five_hundred_jds.h"

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace tav::route::bench {

JdTable fiveHundredJds(std::uint64_t seed, bool asPrinted)
{
    const auto printed = [asPrinted](double value, double unit) {
        return asPrinted ? std::round(value / unit) * unit : value;
    };
    JdTable table;
    table.name = "bench";
    std::mt19937_64 random(seed);
    // The longest tangent is about 1000 * tan(12°) + 120 / 2 = 273 m, under half the shortest leg
    // of 560 m, so neighbouring curves cannot overlap.
    std::uniform_real_distribution<double> leg(560, 680), turn(12, 24), radius(700, 1000), spiral(60, 120);
    PlanPoint at{3000000.0, 500000.0};
    double azimuth = 0.3;
    for (int i = 0; i <= 501; ++i) {
        JdRow row;
        row.sourceRow = i + 2;
        row.name = i == 0 ? "BP" : i == 501 ? "EP" : "JD" + std::to_string(i);
        // Rounded to the millimetre as the product of the digits, not of
        // 0.001, so a printed coordinate reads back as it was written.
        row.point = asPrinted ? PlanPoint{std::round(at.x * 1000) / 1000, std::round(at.y * 1000) / 1000} : at;
        if (i == 0) row.chainage = 0.0;
        if (i > 0 && i < 501) {
            row.radius = printed(radius(random), 1);
            row.ls1 = printed(spiral(random), 1);
            row.ls2 = printed(spiral(random), 1);
            azimuth += (i % 2 == 0 ? 1 : -1) * turn(random) * std::numbers::pi / 180;
        }
        table.rows.push_back(row);
        // The walk goes on from the unrounded point, so rounding does not build up along the road.
        const double length = leg(random);
        at = {at.x + length * std::cos(azimuth), at.y + length * std::sin(azimuth)};
    }
    return table;
}

}  // namespace tav::route::bench
