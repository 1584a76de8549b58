/*
 * Files oriented boxes in a uniform grid over a screen area and answers whether a new box is clear
 * of them. Both the test and the filing turn a box's upright bounds into a range of cells through
 * the same function, so boxes that meet inside the area share a cell. The exact overlap test then
 * runs only on the boxes listed in those cells.
 */
#include "label_placer.h"

#include <algorithm>
#include <cmath>

namespace tav::plan {

namespace {

// Gives at least one cell even for an empty or inverted area, so columns_ - 1 and rows_ - 1 cannot
// wrap around.
std::size_t cellCount(double length, double cellSize)
{
    return static_cast<std::size_t>(std::max(1.0, std::ceil(std::max(length, 0.0) / cellSize)));
}

}  // namespace

// cells_ is sized from columns_ and rows_, so both must stay declared before it.
LabelPlacer::LabelPlacer(const ScreenRect& area, double cellSize)
    : area_(area),
      cellSize_(cellSize),
      columns_(cellCount(area.right - area.left, cellSize)),
      rows_(cellCount(area.bottom - area.top, cellSize)),
      cells_(columns_ * rows_)
{
}

LabelPlacer::CellRange LabelPlacer::cellsOf(const ScreenRect& bounds) const
{
    CellRange range;
    if (bounds.right < area_.left || bounds.left > area_.right || bounds.bottom < area_.top ||
        bounds.top > area_.bottom) {
        return range;
    }
    // Clamping precedes the cast because a negative double cannot be converted to an unsigned
    // type. In an area 96 wide with cells of 32, the right edge gives index 3 and lands in column
    // 2.
    const auto column = [&](double x) {
        const double index = std::floor((x - area_.left) / cellSize_);
        return static_cast<std::size_t>(std::clamp(index, 0.0, static_cast<double>(columns_ - 1)));
    };
    const auto row = [&](double y) {
        const double index = std::floor((y - area_.top) / cellSize_);
        return static_cast<std::size_t>(std::clamp(index, 0.0, static_cast<double>(rows_ - 1)));
    };
    range.firstColumn = column(bounds.left);
    range.lastColumn = column(bounds.right);
    range.firstRow = row(bounds.top);
    range.lastRow = row(bounds.bottom);
    range.empty = false;
    return range;
}

bool LabelPlacer::fits(const OrientedBox& box) const
{
    const ScreenRect bounds = box.bounds();
    if (bounds.left < area_.left || bounds.right > area_.right || bounds.top < area_.top ||
        bounds.bottom > area_.bottom) {
        return false;
    }
    const CellRange range = cellsOf(bounds);
    for (std::size_t r = range.firstRow; r <= range.lastRow; ++r) {
        for (std::size_t c = range.firstColumn; c <= range.lastColumn; ++c) {
            for (const std::uint32_t index : cells_[r * columns_ + c]) {
                if (boxesOverlap(box, boxes_[index])) return false;
            }
        }
    }
    return true;
}

void LabelPlacer::occupy(const OrientedBox& box)
{
    const CellRange range = cellsOf(box.bounds());
    if (range.empty) return;
    // The cells keep indices, not pointers, because boxes_ may reallocate as it grows.
    const auto index = static_cast<std::uint32_t>(boxes_.size());
    boxes_.push_back(box);
    for (std::size_t r = range.firstRow; r <= range.lastRow; ++r) {
        for (std::size_t c = range.firstColumn; c <= range.lastColumn; ++c) cells_[r * columns_ + c].push_back(index);
    }
}

bool LabelPlacer::place(const OrientedBox& box)
{
    if (!fits(box)) return false;
    occupy(box);
    return true;
}

}  // namespace tav::plan
