#pragma once

// Keeps the labels of a view apart: a label is placed only where it overlaps
// no label placed before it and no line registered as an obstacle. The
// boxes are filed in a grid of cells so that a test looks at neighbours only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen_geometry.h"

namespace tav::plan {

class LabelPlacer {
public:
    // Labels must lie wholly inside `area`.
    explicit LabelPlacer(const ScreenRect& area, double cellSize = 32);

    // Inside the area and clear of everything occupied so far.
    [[nodiscard]] bool fits(const OrientedBox& box) const;
    // Marks the box's area as taken (a line, a marker or a placed label);
    // the part outside the area is ignored.
    void occupy(const OrientedBox& box);
    // fits, then occupy.
    bool place(const OrientedBox& box);

private:
    struct CellRange {
        std::size_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
        bool empty = true;
    };
    [[nodiscard]] CellRange cellsOf(const ScreenRect& bounds) const;

    ScreenRect area_;
    double cellSize_;
    std::size_t columns_;
    std::size_t rows_;
    std::vector<OrientedBox> boxes_;
    std::vector<std::vector<std::uint32_t>> cells_;
};

}  // namespace tav::plan
