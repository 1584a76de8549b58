#pragma once

// Small helpers shared by the core tests: catching a run-time failure's kind,
// splitting report texts into CR LF lines, and golden report files.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "failure.h"

namespace tav {

// So that gtest prints a failure kind by name.
inline void PrintTo(FailureKind kind, std::ostream* os) { *os << RunTimeFailure(kind, FailureSite{}).what(); }

}  // namespace tav

namespace tav::test {

// The kind of the run-time failure that `action` stops with, or nothing.
template <class Action>
std::optional<FailureKind> failureOf(Action&& action)
{
    try {
        std::forward<Action>(action)();
    } catch (const RunTimeFailure& failure) {
        return failure.kind();
    }
    return std::nullopt;
}

// The run-time failure that `action` stops with, with its site, or nothing.
template <class Action>
std::optional<RunTimeFailure> caughtFailure(Action&& action)
{
    try {
        std::forward<Action>(action)();
    } catch (const RunTimeFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

// The lines of a report text, without their CR LF. Adds a test failure when a
// line ends with a bare LF or CR, or when the text does not end with CR LF.
std::vector<std::string> crLfLines(std::string_view text);

// The contents of a file, or nothing when it cannot be read.
std::optional<std::string> readFileBytes(const std::string& path);

// Path of a golden report file by name.
std::string goldenPath(std::string_view name);

// True when the run was asked to rewrite the golden files.
bool updatingGoldenFiles();

void writeGoldenFile(std::string_view name, const std::string& contents);

// Compares a report text with its golden file, naming the first line that
// differs.
void expectEqualsGoldenFile(const std::string& actual, std::string_view name);

}  // namespace tav::test

// Checks `actual` against the golden file `name`; when the run was asked to
// rewrite golden files (TAVRELOV_UPDATE_GOLDEN=1), writes it instead and skips
// the rest of the test. Use it as a test's last check, after the lines that
// can be checked on their own.
// A test that has already failed (say, on a line checked on its own) never
// rewrites its golden file.
#define EXPECT_MATCHES_GOLDEN_FILE(actual, name)                                 \
    do {                                                                         \
        if (::tav::test::updatingGoldenFiles()) {                                \
            if (::testing::Test::HasFailure()) {                                 \
                GTEST_FAIL() << "not rewriting " << (name) << " after a failure"; \
            }                                                                    \
            ::tav::test::writeGoldenFile((name), (actual));                      \
            GTEST_SKIP() << "rewrote golden file " << (name);                    \
        }                                                                        \
        ::tav::test::expectEqualsGoldenFile((actual), (name));                   \
    } while (false)

#include <array>

#include "curve_types.h"
#include "number_rules.h"

namespace tav::test {

// Every stage of one calculation up to the four runs, azimuths still in radians.
struct CalculationStages {
    CurveInput input;
    CurveElements elements;
    MainPoints points;
    std::array<StakeSegment, 4> runs;  // Tangent, Spiral1, Arc, Spiral2
};

CalculationStages computeStages(const CurveInput& input, const RegionalNumberParser& parser);

// The window's example for a turn sign, with a point-decimal format.
CalculationStages computeExampleStages(std::int16_t turnSign);

}  // namespace tav::test
