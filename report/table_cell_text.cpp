/*
 * Appends cell text to a string the caller owns, as delimited fields or as HTML. The row functions
 * walk their cells in order and pass each one to the matching cell function, so quoting or
 * escaping is decided cell by cell. The output is only ever appended to, so a whole table is built
 * by calling a row function repeatedly on one string.
 */
#include "table_cell_text.h"

#include <cstddef>

namespace tav {

bool delimitedFieldNeedsQuotes(std::string_view field, char delimiter) noexcept
{
    // One look at each byte: a table of a million rows has ten million cells.
    for (const char c : field) {
        if (c == '"' || c == '\r' || c == '\n' || c == '\t' || c == ';' || c == delimiter) return true;
    }
    return false;
}

void appendDelimitedField(std::string& out, std::string_view field, char delimiter)
{
    if (!delimitedFieldNeedsQuotes(field, delimiter)) {
        out.append(field);
        return;
    }
    out.push_back('"');
    // The runs between quotes whole, each quote doubled.
    for (std::size_t quote = field.find('"'); quote != std::string_view::npos; quote = field.find('"')) {
        // For a"b this appends a" and the next line a second quote; b is left for the append after
        // the loop, giving "a""b".
        out.append(field.substr(0, quote + 1));
        out.push_back('"');
        field.remove_prefix(quote + 1);
    }
    out.append(field);
    out.push_back('"');
}

void appendHtmlEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        // One pass over the input, so the & of an entity just written is not escaped again.
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        default: out.push_back(c);
        }
    }
}

void appendDelimitedRow(std::string& out, std::span<const std::string> cells, char delimiter,
                        std::string_view lineEnd)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out.push_back(delimiter);
        appendDelimitedField(out, cells[i], delimiter);
    }
    out.append(lineEnd);
}

void appendHtmlRow(std::string& out, std::span<const std::string> cells, bool heading)
{
    const std::string_view open = heading ? "<th>" : "<td>";
    const std::string_view close = heading ? "</th>" : "</td>";
    out.append("<tr>");
    for (const std::string& cell : cells) {
        out.append(open);
        appendHtmlEscaped(out, cell);
        out.append(close);
    }
    out.append("</tr>\n");
}

}  // namespace tav
