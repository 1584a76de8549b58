/*
 * Produces a calculation result by running the command on a fake window, and turns exported text
 * back into rows of strings and numbers for comparison with it. Delimited text and HTML tables
 * come out in the same row-of-cells shape, so the two can be compared directly. A numeric cell
 * then goes through parseNumber with the separator it was written with. The functions share no
 * state.
 */
#include "export_test_util.h"

#include <charconv>

#include "calculate_command.h"
#include "fake_window.h"

namespace tav::test {

// Zero counts as a right turn. Null means the command didn't complete or gave no result, so
// callers check before dereferencing.
std::shared_ptr<const CurveResult> exampleResult(std::int16_t turnSign)
{
    FakeWindow window;
    if (turnSign < 0) {
        window.chooseLeftTurn();
    } else {
        window.chooseRightTurn();
    }
    CalculateOutcome outcome = runCalculateCommand(window);
    if (outcome.end != CalculateOutcome::End::Completed || !outcome.result) return nullptr;
    return outcome.result;
}

std::vector<std::vector<std::string>> splitRecords(std::string_view text, char separator)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        any = true;
        if (quoted) {
            // A doubled quote has to be tested before a closing one: "a""b" in quotes yields a"b,
            // where the other order would end the quoting at the first inner quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field.push_back(c);
            }
        } else if (c == '"' && field.empty()) {
            // A quote opens quoting just at the start of a field; later in an unquoted field it is
            // kept as an ordinary character.
            quoted = true;
        } else if (c == separator) {
            fields.push_back(field);
            field.clear();
        } else if (c == '\n' || c == '\r') {
            // Swallowing the LF of a CR LF pair keeps it from adding an empty record.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            fields.push_back(field);
            field.clear();
            records.push_back(fields);
            fields.clear();
            any = false;
        } else {
            field.push_back(c);
        }
    }
    // The flag tells an unfinished last line from text that ended with a line break: "a\n" and "a"
    // both give one record.
    if (any) {
        fields.push_back(field);
        records.push_back(fields);
    }
    return records;
}

namespace {

std::string unescapeHtml(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.push_back(text[i]);
            continue;
        }
        const std::size_t end = text.find(';', i);
        const std::string_view entity = text.substr(i, end - i + 1);
        if (entity == "&amp;") out.push_back('&');
        else if (entity == "&lt;") out.push_back('<');
        else if (entity == "&gt;") out.push_back('>');
        else if (entity == "&quot;") out.push_back('"');
        else out.append(entity);
        // Resuming after the semicolon resolves each reference once, so &amp;lt; becomes &lt; and
        // not <.
        i = end;
    }
    return out;
}

}  // namespace

std::vector<std::vector<std::string>> htmlTableCells(std::string_view html)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while ((at = html.find("<tr>", at)) != std::string_view::npos) {
        const std::size_t rowEnd = html.find("</tr>", at);
        const std::string_view row = html.substr(at, rowEnd - at);
        std::vector<std::string> cells;
        std::size_t cell = 0;
        while ((cell = row.find("<t", cell)) != std::string_view::npos) {
            // "<t" also matches the row's own <tr>, which is stepped over here.
            if (row.compare(cell, 4, "<td>") != 0 && row.compare(cell, 4, "<th>") != 0) {
                ++cell;
                continue;
            }
            const std::size_t start = cell + 4;
            const std::size_t end = row.find("</t", start);
            cells.push_back(unescapeHtml(row.substr(start, end - start)));
            cell = end;
        }
        rows.push_back(cells);
        at = rowEnd;
    }
    return rows;
}

std::optional<double> parseNumber(std::string_view field, std::string_view decimalSeparator)
{
    // The region's separator becomes a point; a point in a comma region's
    // number is not one.
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (decimalSeparator != "." && field[i] == '.') return std::nullopt;
        if (field.substr(i, decimalSeparator.size()) == decimalSeparator) {
            text.push_back('.');
            i += decimalSeparator.size() - 1;
        } else {
            text.push_back(field[i]);
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to reach the end rejects trailing text: with a comma separator, "1,5"
    // gives 1.5 but "1,2,3" becomes "1.2.3" and stops at the second point.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace tav::test
