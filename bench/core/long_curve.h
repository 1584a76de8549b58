#pragma once

// Curves whose stake tables have a chosen number of lines, for measuring the
// runs and the table at every size the 16-bit stake rules allow.
//
// With a stake interval of 1 m every run has one stake per metre, so a curve
// with both spirals, the arc and the incoming straight each `rowsPerRun`
// metres long gives four runs of `rowsPerRun` rows. A run cannot pass 32767
// rows: row i is laid at (i + 1) * s, formed as a 16-bit integer.

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "calculator_window.h"
#include "curve_types.h"
#include "fake_window.h"

namespace tav::bench {

// The most rows a run may have at a stake interval of 1, with a margin so the
// arc's length, which is a product of the radius and the turning angle, stays
// clear of the limit.
inline constexpr int kLargestRowsPerRun = 32760;

// Lines of a stake table besides its stake lines: title, header, previous HZ
// point, ZH, HY, YH, HZ, calculator and date.
inline constexpr std::size_t kFixedTableLines = 9;

// The input boxes of a right-turning curve with four runs of `rowsPerRun`
// stakes each at a stake interval of 1: spirals of rowsPerRun metres, a
// radius of four times that (each spiral turns the tangent by 1/8 rad), an
// arc of rowsPerRun metres and the previous HZ point rowsPerRun metres before
// ZH on the incoming straight. Every number is written so that reading it
// back gives the value it was computed from.
std::vector<std::pair<InputBox, std::string>> longCurveBoxes(int rowsPerRun);

// A window as it opens, with the boxes of longCurveBoxes typed in.
void typeLongCurve(test::FakeWindow& window, int rowsPerRun);

// The same curve as the calculate command reads it from the boxes.
CurveInput longCurveInput(int rowsPerRun);

// Stops the program with a message on stderr: a figure measured on a table
// other than the intended one would be worthless.
[[noreturn]] void abortMeasurement(const std::string& why);

// Checks that each of the four runs has `rowsPerRun` rows, or aborts.
void requireRowsPerRun(const std::array<StakeSegment, 4>& runs, int rowsPerRun);

// Lines of a text ending in CR LF.
std::size_t countLines(const std::string& text);

}  // namespace tav::bench
