#pragma once

// How a route benchmark stops when what it is about to measure is not what
// it says (a generated road with errors, a file that does not read back):
// a figure from a wrong road would be worse than none.

namespace tav::route::bench {

// Writes `what` and a line end to standard error and aborts.
[[noreturn]] void refuse(const char* what);

}  // namespace tav::route::bench
