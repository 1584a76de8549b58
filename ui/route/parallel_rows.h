#pragma once

// The texts of a large table made on several threads at once: rows
// [0, count) cut into a few runs of consecutive rows, each made by `make`
// on a thread of its own (the caller's thread takes the first), so that
// opening a road of a hundred thousand elements is not held up by the
// making of its cells. Each run writes only its own rows; a small table is
// made on the caller's thread alone. An exception thrown by `make` is
// thrown again to the caller once every run has ended.

#include <cstddef>
#include <functional>

namespace tav::route_window {

void makeRowsInParallel(std::size_t count, const std::function<void(std::size_t begin, std::size_t end)>& make);

}  // namespace tav::route_window
