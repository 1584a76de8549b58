#pragma once

// The route commands of the command line (tavrelov route table | elements |
// stakes | point | station | landxml), run without a display: the arguments after
// `route` in, the exit status and the bytes for standard output and
// standard error out. A file asked for with -o is written whole or not at
// all, and only when the command computed (a pipe or a device is written
// into; -o - is standard output). Toolkit-free.
//
// Exit status: 0 computed (warnings allowed, on standard error), 1 an error
// in the data stopped it (nothing written), 2 a usage error or a file that
// cannot be read.

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tav::route {

struct RouteCommandOutput {
    int exitCode = 0;
    std::string out;  // standard output, UTF-8
    std::string err;  // standard error, UTF-8, one problem a line
};

[[nodiscard]] RouteCommandOutput runRouteCommand(std::span<const std::string_view> arguments);

// The same, standard output handed to `standardOutput` a piece at a time
// (about a megabyte each) as the answer is made, instead of gathered in
// `out`: a stake table of millions of rows is never held whole. Nothing is
// handed on before the data are checked; what it is handed is the answer.
[[nodiscard]] RouteCommandOutput runRouteCommand(std::span<const std::string_view> arguments,
                                                 const std::function<void(std::string_view)>& standardOutput);

}  // namespace tav::route
