#pragma once

// A report laid out for a printed sheet. In the box the stake table's
// columns are runs of spaces after numbers of different lengths, so they
// wander; on paper every line of three or more fields is set on one grid:
// field i in column i, numbers right-aligned, names left-aligned. Lines of
// fewer fields (titles, the calculator and date lines) are printed as they
// stand. Nothing of the text is changed but the blanks between fields.

#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct SheetCell {
    std::string text;
    bool number = false;  // right-aligned in its column
};

struct SheetLine {
    std::string text;              // the line as it stands, without its line end
    std::vector<SheetCell> cells;  // empty: printed as it stands
};

// The lines of a report text (CR LF or LF line ends), a last empty line
// after the final line break dropped.
[[nodiscard]] std::vector<SheetLine> sheetLines(std::string_view report);

// Digits with signs, points, commas and the chainage's plus: the figures of
// the table.
[[nodiscard]] bool isFigure(std::string_view text) noexcept;

}  // namespace tav
