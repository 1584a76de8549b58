/*
 * Builds a zigzag road table row by row from one seeded generator, so adding, dropping or
 * reordering a draw changes the rows after it.
 */
#include "switchback_jds.h"

#include <random>
#include <string>

namespace tav::route::bench {

JdTable switchbackJds(int count, std::uint64_t seed)
{
    JdTable table;
    table.name = "switchback";
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> across(600, 680), up(60, 90), radius(15, 25), spiral(20, 30);
    double climbed = 0;
    // Both ends count: 5000 JDs give 5002 rows.
    for (int i = 0; i <= count + 1; ++i) {
        JdRow row;
        row.sourceRow = i + 2;
        row.name = i == 0 ? "BP" : i == count + 1 ? "EP" : "JD" + std::to_string(i);
        // The legs run east and west in turn; each JD is further north.
        const double east = (i % 2 == 0 ? 0.0 : 1.0) * across(random);
        // Even rows stay at 500000 east, yet still use up a draw, multiplied by 0.
        row.point = {3000000.0 + climbed, 500000.0 + east};
        // Added after the point is set, so BP keeps exactly 3000000.
        climbed += up(random);
        if (i == 0) row.chainage = 0.0;
        if (i > 0 && i <= count) {
            row.radius = radius(random);
            row.ls1 = spiral(random);
            row.ls2 = spiral(random);
        }
        table.rows.push_back(row);
    }
    return table;
}

}  // namespace tav::route::bench
