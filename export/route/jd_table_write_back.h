#pragma once

// A JD table written back as it was read: under the file's own title rows,
// in the columns of its head (its order, its headings, its group row), the
// columns the table needs beyond them after; each cell that still holds the
// value read from it written as its text was ("1100.000", "左 31°38′53″",
// "—"), and every other cell (typed or pasted in the grid, or a row the
// file did not have) in the shortest form that reads back to the same value
// (K1+934.292). What the file held that the route does not read (a 备注
// column) goes back with its row. The file is written as UTF-8 with a
// byte-order mark, commas and CR LF, whatever it was read as. The [断链],
// [纵断面] and [横断面] sections follow as
// jdTableCsv writes them.

#include <memory>
#include <string>
#include <vector>

#include "jd_table.h"
#include "jd_table_file.h"

namespace tav::route {

// Where a row of the table was read: the head it was read under (a file's
// or a pasted sheet's) and its cells as read, in that head's columns.
struct JdRowSource {
    std::shared_ptr<const JdTableHead> head;
    std::vector<std::string> cells;
};

// The table as CSV in the columns of `head`; `sources` holds one entry per
// table row, null for a row of no source. A source under another head
// gives its cells by what their headings name. `typed`, when given, holds
// the input cells of each row as a grid holds them (one per row, null for
// none): a table whose cells do not all read is written with them, where
// its source's text no longer holds, so that nothing typed is lost.
[[nodiscard]] std::string jdTableCsvAsRead(const JdTable& table, const JdTableHead& head,
                                           const std::vector<const JdRowSource*>& sources,
                                           const std::vector<const JdRowTexts*>* typed = nullptr);

}  // namespace tav::route
