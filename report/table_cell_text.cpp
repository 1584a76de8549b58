#include "table_cell_text.h"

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
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        default: out.push_back(c);
        }
    }
}

}  // namespace tav
