/*
 * Cuts a report into lines and decides for each whether it goes on the print grid. A line with
 * enough space-separated fields gets cells, each marked as figure or name for its alignment; a
 * shorter one keeps only its text.
 */
#include "sheet_columns.h"

namespace tav {

namespace {

constexpr std::size_t kFewestGridFields = 3;

std::vector<std::string> fieldsOf(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    // Runs of spaces count as one gap, and leading or trailing spaces make no empty field. Only
    // the space separates, so a tab stays inside its field.
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ') ++at;
        if (at > start) fields.emplace_back(line.substr(start, at - start));
    }
    return fields;
}

}  // namespace

// Checks characters, not number syntax: "3+020" and "-.25" pass, but so does a lone "-".
bool isFigure(std::string_view text) noexcept
{
    if (text.empty()) return false;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit && c != '.' && c != ',' && c != '-' && c != '+') return false;
    }
    return true;
}

std::vector<SheetLine> sheetLines(std::string_view report)
{
    std::vector<SheetLine> lines;
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string_view::npos) end = report.size();
        std::string_view line = report.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;

        SheetLine sheetLine;
        sheetLine.text = std::string(line);
        std::vector<std::string> fields = fieldsOf(line);
        if (fields.size() >= kFewestGridFields) {
            for (std::string& field : fields) {
                // Must be read before the field is moved from on the next line.
                const bool number = isFigure(field);
                sheetLine.cells.push_back({std::move(field), number});
            }
        }
        lines.push_back(std::move(sheetLine));
    }
    return lines;
}

}  // namespace tav
