#pragma once

// The cells of the route's tables as a file or a grid gives them, read and
// written back: the JD table, the [断链] section and the 线元表 share them.
// A cell is read as a number, a chainage or an angle as a design table
// writes one (full-width forms, K-form chainages, °′″ or packed dd.mmss);
// a number is written in the shortest form that reads back to the same
// double, so a table saved and opened again is the same table.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader_bounds.h"

namespace tav::route {

// A cell longer than kLongestJdFigureCell holds no figure of a design
// table, whatever it holds; a problem shows the first kShownCellBytes of it.
inline constexpr std::size_t kLongestFigureCell = kLongestJdFigureCell;
inline constexpr std::size_t kShownCellBytes = 48;

// The start of a long cell, cut between characters, and an ellipsis.
[[nodiscard]] std::string shortened(std::string_view cell);

// Blanks (space, tab, line breaks) gone from both ends.
[[nodiscard]] std::string_view trimmed(std::string_view text);

// Blanks around a cell go, the no-break space (U+00A0) a spreadsheet pastes
// among them included, and the ideographic space (U+3000) of a Chinese
// input method.
void trimCell(std::string& cell);

// A cell a design table leaves without a value: empty, or a dash or slash
// in any of its widths ("—", "－", "/").
[[nodiscard]] bool isEmptyCell(std::string_view cell);

// A row without a value: every cell blank, or a dash as design tables rule
// a line with.
[[nodiscard]] bool isEmptyRow(const std::vector<std::string>& cells);

// One plain number: sign, digits with at most one point, exponent; the
// whole cell apart from blanks, full-width forms read as ASCII. No grouping,
// no words such as inf or nan.
[[nodiscard]] std::optional<double> readNumber(std::string_view cell);

// A cell with no point and one comma, the comma made the point (3000,125
// as 3000.125); nothing for any other cell.
[[nodiscard]] std::optional<std::string> commaAsPoint(std::string_view cell);

// The cell read by `read` (readNumber, readChainage, readAngle); where it
// does not read and the file writes the comma as its decimal mark (a
// semicolon-separated file, as a spreadsheet saves it there), read again
// with its one comma as the point.
template <class Read>
auto readWithDecimalComma(std::string_view cell, bool decimalComma, Read read) -> decltype(read(cell))
{
    auto result = read(cell);
    if (!result && decimalComma) {
        if (const std::optional<std::string> pointed = commaAsPoint(cell)) result = read(std::string_view(*pointed));
    }
    return result;
}

// K12+345.678 or 12345.678, and as the route's tables write a 长链's
// repeat, K12+345.678(2): the displayed chainage.
[[nodiscard]] std::optional<double> readChainage(std::string_view cell);

// An angle in degrees: 15°03′08″ or packed 15.0308, signed.
[[nodiscard]] std::optional<double> readAngle(std::string_view cell);

// The shortest fixed form that reads back to the same double: 3217.403,
// 1100, 0.5.
void appendFixedNumber(std::string& out, double value);

// Plain metres in the shortest fixed form, or with an exponent where the
// fixed form would run past 64 characters; either reads back the same.
void appendExactNumber(std::string& out, double value);

// K-form text that reads back to the same double, or plain metres where the
// K form cannot carry it exactly.
void appendExactChainage(std::string& out, double chainage);

// Degrees as 15°03′08.1″, the seconds as exact as the double allows.
void appendExactAngle(std::string& out, double degrees);

}  // namespace tav::route
