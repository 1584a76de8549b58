/*
 * Prints the reason, then ends the process.
 */
#include "refuse.h"

#include <cstdio>
#include <cstdlib>

namespace tav::route::bench {

void refuse(const char* what)
{
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    // Runs no static destructors or atexit handlers.
    std::abort();
}

}  // namespace tav::route::bench
