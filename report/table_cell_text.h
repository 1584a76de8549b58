#pragma once

// A table cell's text as the clipboard and file formats carry it. Every
// table writer of the program (the point table and the point files, the
// 直曲表, the JD table file, the route commands' answers, the route
// window's result tables) writes its cells through these, so that what it
// writes reads back cell for cell.

#include <span>
#include <string>
#include <string_view>

namespace tav {

// One field of delimited text (CSV, semicolon-separated, TSV) as
// spreadsheets and the program's own readers read it back, the quotes
// inside doubled (RFC 4180). Quoted when it holds a quote, a carriage
// return or a line feed, the delimiter, or a tab or a semicolon, which a
// reader that guesses the delimiter (the program's do) could take for one;
// and a comma where the comma is the delimiter. Where it is not (a
// semicolon-separated file or a TSV of a region that writes 3217,403), the
// comma is the decimal separator of the numbers, and a number stays bare.
void appendDelimitedField(std::string& out, std::string_view field, char delimiter);

// Whether appendDelimitedField quotes the field.
[[nodiscard]] bool delimitedFieldNeedsQuotes(std::string_view field, char delimiter) noexcept;

// The text of an HTML table cell: &, <, > and " as entities.
void appendHtmlEscaped(std::string& out, std::string_view text);

// One row of delimited text: the fields through appendDelimitedField, the
// delimiter between them, the line end after the last.
void appendDelimitedRow(std::string& out, std::span<const std::string> cells, char delimiter,
                        std::string_view lineEnd);

// One row of an HTML table, a line of its own: each cell escaped, in <th>
// for a heading row and <td> for any other.
void appendHtmlRow(std::string& out, std::span<const std::string> cells, bool heading);

}  // namespace tav
