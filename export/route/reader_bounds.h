#pragma once

// The bounds of every file the route reads from outside, one section per
// reader, each value said once here (docs/limits.md lists them for the
// user). A file beyond a bound is refused, or its reading stopped, with a
// Chinese line that names the bound; what the program writes stays within
// them, so that it reads back (the LandXML writer refuses a route beyond
// the reader's bounds before it writes a byte).
//
// Numbers no road has are bounded alike in every reader: coordinates
// (and the side stakes and points set out from them) within ±largestCoordinate
// (calc/route/alignment.h, 1e9 m).

#include <cstddef>
#include <numbers>

#include "alignment.h"

namespace tav::route {

// ---------------------------------------------------------------- JD table (交点表, jd_table_file.h)

inline constexpr std::size_t kMaxJdTableFileBytes = std::size_t{64} * 1024 * 1024;  // 64 MiB
// Rows of the file, as a spreadsheet counts them: the header row, blank
// rows, title rows and the [断链] section's rows count too.
inline constexpr int kMaxJdTableRows = 1'000'000;
// Reading stops at this many problems; those found are reported, the last
// one saying the reading stopped there.
inline constexpr std::size_t kMaxJdTableProblems = 10'000;
// Cells of a row past this many are not read.
inline constexpr std::size_t kMaxJdTableCells = 1024;
// How many rows at the top of a file may come before its header row (a
// title, the project's name, a group heading row), and how many bytes at
// most they take.
inline constexpr std::size_t kJdHeaderSearchRows = 20;
inline constexpr std::size_t kJdHeaderSearchBytes = std::size_t{1} << 20;  // 1 MiB
// A cell longer than this holds no figure of a design table.
inline constexpr std::size_t kLongestJdFigureCell = 256;  // bytes

// ---------------------------------------------------------------- LandXML (landxml_read.h, landxml_write.h)

inline constexpr std::size_t kMaxLandXmlBytes = std::size_t{256} << 20;  // 256 MiB
// Line, Curve, Spiral and other geometry elements over the whole file, and
// <StaEquation>s of one alignment; the writer keeps within it too. A
// 50,000-JD road has 200,001 elements; a 300 km road about 2,000.
inline constexpr std::size_t kMaxLandXmlElements = 500'000;
inline constexpr std::size_t kMaxLandXmlAlignments = 10'000;
inline constexpr std::size_t kMaxLandXmlPoints = 1'000'000;  // <CgPoint>s, for pntRef
// Elements nested deeper than this are no LandXML (its deepest is about ten).
inline constexpr std::size_t kDeepestLandXmlNesting = 256;
// A coordinate text longer than this is no pair of numbers.
inline constexpr std::size_t kLongestLandXmlPointText = 512;  // bytes
// Elements longer than ten thousand kilometres, radii under a millimetre,
// a spiral that turns more than two whole turns: no road's.
inline constexpr double kLongestLandXmlElement = 1e7;  // metres
inline constexpr double kSmallestLandXmlRadius = 1e-3;  // metres
inline constexpr double kLargestLandXmlSpiralTurn = 4.0 * std::numbers::pi;  // radians
// A superelevation steeper than 100 %, a widening of more than 100 m: no road's.
inline constexpr double kSteepestLandXmlSuperelevation = 100.0;  // percent
inline constexpr double kWidestLandXmlWidening = 100.0;          // metres
// The XML parser's own bounds (libxml2 without XML_PARSE_HUGE, which the
// reader never sets): one comment, CDATA section, processing instruction,
// attribute value or tag must be shorter than kLongestXmlMarkup bytes, a
// name (of an element or an attribute) at most kLongestXmlName characters.
// landxml_read.cpp checks them against the library's own figures.
inline constexpr std::size_t kLongestXmlMarkup = 10'000'000;
inline constexpr std::size_t kLongestXmlName = 50'000;

// ---------------------------------------------------------------- point files for 反算 (point_file_read.h)

inline constexpr std::size_t kMaxPointFileBytes = std::size_t{256} << 20;  // 256 MiB
// Cells of a line past this many are not read.
inline constexpr std::size_t kMaxPointCells = 64;
inline constexpr std::size_t kMaxPoints = 5'000'000;
// Past this many problems the rest of the file is not looked at; one more
// line says so.
inline constexpr std::size_t kMaxPointFileProblems = 100;

}  // namespace tav::route
