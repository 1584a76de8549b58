#include "point_table_text.h"

#include <cstddef>
#include <vector>

#include "number_text.h"
#include "point_rows.h"
#include "table_cell_text.h"

namespace tav {

namespace {

using Cells = std::array<std::string, kPointTableHeadings.size()>;

// A three-decimal text through a buffer on the stack: a long table has a
// million of them.
void appendCoordinate(std::string& out, double value, std::string_view decimalSeparator)
{
    constexpr std::size_t kSeparatorRoom = 16;
    if (decimalSeparator.size() > kSeparatorRoom) {
        appendThreeDecimalText(out, value, decimalSeparator);
        return;
    }
    char text[kMaxNumberTextLength + kSeparatorRoom];
    out.append(text, writeThreeDecimalText(text, value, decimalSeparator));
}

// Fills `cells` (reusing their storage) with one row of the table.
void fillCells(Cells& cells, const PointRow& row, std::string_view sep)
{
    for (std::string& cell : cells) cell.clear();
    appendTableName(cells[0], row);
    appendCoordinate(cells[1], row.centre.x, sep);
    appendCoordinate(cells[2], row.centre.y, sep);
    if (!row.stake) return;
    const StakeRow& stake = *row.stake;
    appendPlainNumberText(cells[3], stake.azimuth, sep);
    appendDmsText(cells[4], stake.azimuth, sep);
    appendCoordinate(cells[5], stake.leftX, sep);
    appendCoordinate(cells[6], stake.leftY, sep);
    appendCoordinate(cells[7], stake.rightX, sep);
    appendCoordinate(cells[8], stake.rightY, sep);
}

// The same cells for a row that carries its own name.
void fillCells(Cells& cells, const NamedPointRow& named, std::string_view sep)
{
    fillCells(cells, named.row, sep);
    cells[0] = named.name;
}

// Calls `writeRow` with the headings, then with each row's cells.
template <class Row, class Emit>
std::string writeTable(const std::vector<Row>& rows, std::string_view sep, std::size_t bytesPerRow, Emit writeRow)
{
    std::string out;
    out.reserve(256 + rows.size() * bytesPerRow);
    Cells cells;
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = kPointTableHeadings[i];
    writeRow(out, cells, true);
    for (const Row& row : rows) {
        fillCells(cells, row, sep);
        writeRow(out, cells, false);
    }
    return out;
}

}  // namespace

char csvFieldSeparator(std::string_view decimalSeparator) noexcept
{
    return decimalSeparator == "," ? ';' : ',';
}

namespace {

template <class Row>
std::string tsvText(const std::vector<Row>& rows, std::string_view decimalSeparator)
{
    return writeTable(rows, decimalSeparator, 128, [](std::string& out, const Cells& cells, bool) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) out.push_back('\t');
            appendDelimitedField(out, cells[i], '\t');
        }
        out.push_back('\n');
    });
}

template <class Row>
std::string htmlText(const std::vector<Row>& rows, std::string_view decimalSeparator)
{
    std::string html = writeTable(rows, decimalSeparator, 256, [](std::string& out, const Cells& cells, bool heading) {
        if (out.empty()) {
            out.append("<html><head><meta charset=\"utf-8\"></head><body><table>\n");
        }
        const std::string_view open = heading ? "<th>" : "<td>";
        const std::string_view close = heading ? "</th>" : "</td>";
        out.append("<tr>");
        for (const std::string& cell : cells) {
            out.append(open);
            appendHtmlEscaped(out, cell);
            out.append(close);
        }
        out.append("</tr>\n");
    });
    html.append("</table></body></html>\n");
    return html;
}

template <class Row>
std::string csvText(const std::vector<Row>& rows, std::string_view decimalSeparator)
{
    const char separator = csvFieldSeparator(decimalSeparator);
    return writeTable(rows, decimalSeparator, 128, [separator](std::string& out, const Cells& cells, bool heading) {
        if (heading) out.append(kUtf8ByteOrderMark);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) out.push_back(separator);
            appendDelimitedField(out, cells[i], separator);
        }
        out.append("\r\n");
    });
}

}  // namespace

std::string pointTableTsv(const CurveResult& result, std::string_view decimalSeparator)
{
    return tsvText(pointRows(result), decimalSeparator);
}

std::string pointTableHtml(const CurveResult& result, std::string_view decimalSeparator)
{
    return htmlText(pointRows(result), decimalSeparator);
}

std::string pointTableCsv(const CurveResult& result, std::string_view decimalSeparator)
{
    return csvText(pointRows(result), decimalSeparator);
}

std::string pointTableTsv(const std::vector<NamedPointRow>& rows, std::string_view decimalSeparator)
{
    return tsvText(rows, decimalSeparator);
}

std::string pointTableHtml(const std::vector<NamedPointRow>& rows, std::string_view decimalSeparator)
{
    return htmlText(rows, decimalSeparator);
}

std::string pointTableCsv(const std::vector<NamedPointRow>& rows, std::string_view decimalSeparator)
{
    return csvText(rows, decimalSeparator);
}

}  // namespace tav
