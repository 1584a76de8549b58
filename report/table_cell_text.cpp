#include "table_cell_text.h"

namespace tav {

void appendDelimitedField(std::string& out, std::string_view field, char delimiter)
{
    if (field.find_first_of("\"\r\n\t;") == std::string_view::npos && field.find(delimiter) == std::string_view::npos) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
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
