#include "delimited_text.h"

#include <algorithm>
#include <array>

namespace tav::route {

char detectDelimiter(std::string_view text) noexcept { return detectDelimiterIfAny(text).value_or(','); }

std::optional<char> detectDelimiterIfAny(std::string_view text) noexcept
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
    return std::nullopt;
}

bool DelimitedRecords::next(std::vector<std::string>& cells)
{
    if (at_ >= text_.size()) return false;
    ++record_;
    cut_ = false;
    reachedEnd_ = true;  // until a line end is met before the text's end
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
    std::string* cell = newCell();  // nothing once the row is cut: its cells are skipped
    bool fieldStarted = false;      // a character of this field was read
    const char stops[] = {delimiter_, '\r', '\n', '"'};
    const std::string_view plainStops(stops, sizeof stops);
    while (at_ < text_.size()) {
        // A run of plain characters up to the next delimiter, line end or
        // quote, taken whole.
        const std::size_t stop = std::min(text_.find_first_of(plainStops, at_), text_.size());
        if (stop > at_) {
            if (cell) cell->append(text_.substr(at_, stop - at_));
            fieldStarted = true;
            at_ = stop;
        }
        if (at_ >= text_.size()) break;
        const char c = text_[at_];
        if (c == delimiter_) {
            cell = cut_ ? nullptr : newCell();
            fieldStarted = false;
            ++at_;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++at_;
            if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
            reachedEnd_ = c == '\r' && at_ == text_.size();
            break;
        }
        // A quote: a character of the field where the field has begun, as
        // spreadsheets read it; at its start it opens a quoted field that
        // runs to the closing quote, "" standing for a quote inside.
        ++at_;
        if (fieldStarted) {
            if (cell) cell->push_back('"');
            continue;
        }
        fieldStarted = true;
        while (at_ < text_.size()) {
            const std::size_t quote = std::min(text_.find('"', at_), text_.size());
            if (cell) cell->append(text_.substr(at_, quote - at_));
            at_ = quote;
            if (at_ >= text_.size()) break;
            if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                if (cell) cell->push_back('"');
                at_ += 2;
                continue;
            }
            ++at_;  // the closing quote
            break;
        }
    }
    cells.resize(used);
    return true;
}

}  // namespace tav::route
