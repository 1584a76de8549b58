#pragma once

// A table cell's text as the clipboard and file formats carry it. Every
// table writer of the program (the point table, the 直曲表, the JD table
// file, the route commands' answers) writes its cells through these.

#include <string>
#include <string_view>

namespace tav {

// One field of delimited text (CSV, semicolon-separated) as spreadsheets
// read it back: quoted when it holds the delimiter, a quote or a line break,
// the quotes inside doubled (RFC 4180).
void appendDelimitedField(std::string& out, std::string_view field, char delimiter);

// The text of an HTML table cell: &, <, > and " as entities.
void appendHtmlEscaped(std::string& out, std::string_view text);

}  // namespace tav
