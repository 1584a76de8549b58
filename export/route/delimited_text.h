#pragma once

// Rows of cells from delimited text: CSV, TSV or semicolon-separated, with
// fields quoted as RFC 4180 writes them ("a ""b""", line breaks inside
// quotes), and line ends CR LF, LF or CR. The delimiter is found from the
// first line that has one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table_cell_text.h"  // the fields written back

namespace tav::route {

// ',' '\t' or ';': of those that occur outside quotes on the first line that
// has any of them, the tab, else the most frequent of ';' and ',' (',' on a
// tie and when no line has one).
[[nodiscard]] char detectDelimiter(std::string_view text) noexcept;
// The same, or nothing when no line of `text` has any of them.
[[nodiscard]] std::optional<char> detectDelimiterIfAny(std::string_view text) noexcept;

// Reads one record (row) after the other. A record ends at a line end
// outside quotes; its number counts records from 1, as a spreadsheet counts
// rows. A row with more than `maxCells` cells is cut there and says so.
class DelimitedRecords {
public:
    // `recordsBefore` records come before `text` (a part of a longer text).
    DelimitedRecords(std::string_view text, char delimiter, std::size_t maxCells = 1024, int recordsBefore = 0) noexcept
        : text_(text), delimiter_(delimiter), maxCells_(maxCells), record_(recordsBefore)
    {
    }

    // Fills `cells` (reusing their storage) with the next record's cells;
    // false at the end of the text.
    bool next(std::vector<std::string>& cells);

    // The number of the record `next` gave last (1-based).
    [[nodiscard]] int recordNumber() const noexcept { return record_; }
    // True when the last record had more than maxCells cells.
    [[nodiscard]] bool lastWasCut() const noexcept { return cut_; }
    // Where the next record starts in the text.
    [[nodiscard]] std::size_t position() const noexcept { return at_; }
    // True when the last record ran to the text's end: without its line
    // end, or with a CR as the text's last byte (a LF may follow it). Read
    // from a part of a longer text, such a record may go on after it.
    [[nodiscard]] bool lastReachedEnd() const noexcept { return reachedEnd_; }

private:
    std::string_view text_;
    char delimiter_;
    std::size_t maxCells_;
    std::size_t at_ = 0;
    int record_ = 0;
    bool cut_ = false;
    bool reachedEnd_ = false;
};


}  // namespace tav::route
