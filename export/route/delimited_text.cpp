#include "delimited_text.h"

#include <array>

namespace tav::route {

char detectDelimiter(std::string_view text) noexcept
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::array<std::size_t, 3> counts{};  // tab, semicolon, comma
        bool quoted = false;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '"') quoted = !quoted;
            if (quoted) continue;
            if (c == '\n' || c == '\r') break;
            if (c == '\t') ++counts[0];
            if (c == ';') ++counts[1];
            if (c == ',') ++counts[2];
        }
        ++at;
        if (counts[0] > 0) return '\t';
        if (counts[1] > counts[2]) return ';';
        if (counts[2] > 0) return ',';
    }
    return ',';
}

bool DelimitedRecords::next(std::vector<std::string>& cells)
{
    if (at_ >= text_.size()) return false;
    ++record_;
    cut_ = false;
    std::size_t used = 0;
    const auto newCell = [&]() -> std::string* {
        if (used == maxCells_) {
            cut_ = true;
            return nullptr;
        }
        if (used == cells.size()) cells.emplace_back();
        std::string* cell = &cells[used++];
        cell->clear();
        return cell;
    };
    std::string* cell = newCell();
    bool quoted = false;
    bool open = false;  // inside a quoted field
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (open) {
            if (c == '"') {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                    if (cell) cell->push_back('"');
                    at_ += 2;
                    continue;
                }
                open = false;
                ++at_;
                continue;
            }
            if (cell) cell->push_back(c);
            ++at_;
            continue;
        }
        if (c == delimiter_) {
            cell = cut_ ? nullptr : newCell();
            quoted = false;
            ++at_;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++at_;
            if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
            break;
        }
        if (c == '"' && !quoted && cell && cell->empty()) {
            // A quote at the start of a field opens it; one elsewhere is a
            // character of the field, as spreadsheets read it.
            quoted = true;
            open = true;
            ++at_;
            continue;
        }
        if (cell) cell->push_back(c);
        ++at_;
    }
    cells.resize(used);
    return true;
}

void appendDelimitedField(std::string& out, std::string_view field, char delimiter)
{
    if (field.find_first_of("\"\r\n") == std::string_view::npos && field.find(delimiter) == std::string_view::npos) {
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

}  // namespace tav::route
