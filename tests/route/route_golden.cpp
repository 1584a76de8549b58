/*
 * Checks text produced by the route code against a stored copy byte for byte, or rewrites that
 * copy when the environment variable is exactly "1". Both directions use binary mode, so line
 * endings are never translated.
 */
#include "route_golden.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace tav::route::testing {
namespace {

std::string readFile(const std::string& path)
{
    std::string out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
    std::fclose(file);
    return out;
}

}  // namespace

void expectGolden(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(ROUTE_GOLDEN_DIR) + "/" + name;
    const char* update = std::getenv("TAVRELOV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        std::fwrite(actual.data(), 1, actual.size(), file);
        std::fclose(file);
        return;
    }
    const std::string expected = readFile(path);
    // readFile returns an empty string when it cannot open the file, so an absent copy and an
    // empty one both stop here.
    ASSERT_FALSE(expected.empty()) << "no golden file " << path;
    EXPECT_EQ(actual, expected) << name;
}

}  // namespace tav::route::testing
