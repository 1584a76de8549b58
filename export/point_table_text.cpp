#include "point_table_text.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "number_text.h"
#include "point_rows.h"
#include "table_cell_text.h"

namespace tav {

namespace {

using Cells = std::vector<std::string>;

// The headings of a table with `sidePairs` pairs of side stakes: the first
// pair under the single curve's headings, each further pair after them
// (左边桩X2, 左边桩Y2, 右边桩X2, 右边桩Y2, then 3 ...).
Cells headingCells(std::size_t sidePairs)
{
    Cells headings(kPointTableHeadings.begin(), kPointTableHeadings.end());
    for (std::size_t pair = 2; pair <= sidePairs; ++pair) {
        const std::string n = std::to_string(pair);
        for (const char* heading : {"左边桩X", "左边桩Y", "右边桩X", "右边桩Y"}) headings.push_back(heading + n);
    }
    return headings;
}

// The pairs of side stakes the rows carry: one, or more where a row has
// further pairs (the route's 7.5,7.5;15,15).
std::size_t sidePairsOf(const std::vector<PointRow>&) { return 1; }
std::size_t sidePairsOf(const std::vector<NamedPointRow>& rows)
{
    std::size_t pairs = 1;
    for (const NamedPointRow& row : rows) pairs = std::max(pairs, 1 + row.moreSides.size());
    return pairs;
}

// A three-decimal text through a buffer on the stack: a long table has a
// million of them.
void appendCoordinate(std::string& out, double value, std::string_view decimalSeparator)
{
    constexpr std::size_t kSeparatorRoom = 16;
    // A longer separator could overrun the stack buffer, so it takes the slower way through the
    // string version.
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
    // The helpers below append, and a row without a stake stops after the centre: uncleared cells
    // would still show the headings or the row before.
    for (std::string& cell : cells) cell.clear();
    appendTableName(cells[0], row);
    appendCoordinate(cells[1], row.centre.x, sep);
    appendCoordinate(cells[2], row.centre.y, sep);
    // The row keeps its name and centre; the other six cells stay empty but are still written, so
    // the columns line up.
    if (!row.stake) return;
    const StakeRow& stake = *row.stake;
    // One azimuth fills two cells: 7.3727 here as a packed number, 7°37′27″ in the next.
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
    if (!named.row.stake) return;
    for (std::size_t pair = 0; pair < named.moreSides.size(); ++pair) {
        const std::size_t first = kPointTableHeadings.size() + 4 * pair;
        if (first + 4 > cells.size()) break;
        appendCoordinate(cells[first], named.moreSides[pair].first.x, sep);
        appendCoordinate(cells[first + 1], named.moreSides[pair].first.y, sep);
        appendCoordinate(cells[first + 2], named.moreSides[pair].second.x, sep);
        appendCoordinate(cells[first + 3], named.moreSides[pair].second.y, sep);
    }
}

// One line of the CSV or TSV straight into `out`, without cells between:
// the name quoted where it needs it, the numbers written in place. A
// number's text holds no quote, line break, tab or semicolon, nor the field
// separator, unless the region's decimal separator does (`quoteNumbers`):
// then the numbers are quoted as any cell would be.
class LineWriter {
public:
    LineWriter(std::string_view decimalSeparator, char fieldSeparator, std::string& scratch, std::size_t sidePairs = 1)
        : sep_(decimalSeparator), field_(fieldSeparator), sidePairs_(sidePairs),
          quoteNumbers_(delimitedFieldNeedsQuotes(decimalSeparator, fieldSeparator)), scratch_(scratch)
    {
    }

    void append(std::string& out, const PointRow& row)
    {
        scratch_.clear();
        appendTableName(scratch_, row);
        appendDelimitedField(out, scratch_, field_);
        appendNumbers(out, row);
    }
    void append(std::string& out, const NamedPointRow& named)
    {
        appendFirstPair(out, named);
        appendFurtherPairs(out, named);
    }
    void appendFirstPair(std::string& out, const NamedPointRow& named)
    {
        appendDelimitedField(out, named.name, field_);
        appendNumbers(out, named.row);
    }
    // The further pairs, in the columns after the first pair's; a row with
    // fewer leaves the rest empty.
    void appendFurtherPairs(std::string& out, const NamedPointRow& named)
    {
        for (std::size_t pair = 0; pair + 1 < sidePairs_; ++pair) {
            if (!named.row.stake || pair >= named.moreSides.size()) {
                out.append(4, field_);
                continue;
            }
            const auto& [left, right] = named.moreSides[pair];
            for (const double value : {left.x, left.y, right.x, right.y})
                appendNumber(out, [this, value](std::string& to) { appendCoordinate(to, value, sep_); });
        }
    }

private:
    template <class Write>
    void appendNumber(std::string& out, Write write)
    {
        out.push_back(field_);
        if (!quoteNumbers_) {
            write(out);
            return;
        }
        scratch_.clear();
        write(scratch_);
        appendDelimitedField(out, scratch_, field_);
    }

    void appendNumbers(std::string& out, const PointRow& row)
    {
        if (!quoteNumbers_ && sep_.size() <= kSeparatorRoom) {
            appendNumbersAtOnce(out, row);
            return;
        }
        const auto coordinate = [this](double value) {
            return [this, value](std::string& to) { appendCoordinate(to, value, sep_); };
        };
        appendNumber(out, coordinate(row.centre.x));
        appendNumber(out, coordinate(row.centre.y));
        if (!row.stake) {
            out.append(kPointTableHeadings.size() - 3, field_);  // no azimuth or side stakes
            return;
        }
        const StakeRow& stake = *row.stake;
        appendNumber(out, [&](std::string& to) { appendPlainNumberText(to, stake.azimuth, sep_); });
        appendNumber(out, [&](std::string& to) { appendDmsText(to, stake.azimuth, sep_); });
        appendNumber(out, coordinate(stake.leftX));
        appendNumber(out, coordinate(stake.leftY));
        appendNumber(out, coordinate(stake.rightX));
        appendNumber(out, coordinate(stake.rightY));
    }

    // The numbers of a row that need no quotes, each written where the
    // last ended in one buffer on the stack and appended to the line once:
    // a table of a million rows makes ten million numbers.
    void appendNumbersAtOnce(std::string& out, const PointRow& row)
    {
        constexpr std::size_t kNumberRoom = kMaxNumberTextLength + kSeparatorRoom + 16;
        char line[8 * kNumberRoom + 2 * kNumberRoom];
        char* at = line;
        const auto coordinate = [&](double value) {
            *at++ = field_;
            at = writeThreeDecimalText(at, value, sep_);
        };
        coordinate(row.centre.x);
        coordinate(row.centre.y);
        if (!row.stake) {
            out.append(line, at);
            out.append(kPointTableHeadings.size() - 3, field_);  // no azimuth or side stakes
            return;
        }
        const StakeRow& stake = *row.stake;
        // The packed azimuth's text once, its degrees, minutes and seconds
        // read from it.
        *at++ = field_;
        char* const packed = at;
        at = writePlainNumberText(at, stake.azimuth, ".");
        const std::string_view packedText(packed, static_cast<std::size_t>(at - packed));
        char dms[kNumberRoom + 16];
        char* const dmsEnd = writeDmsTextOfPacked(dms, packedText, sep_);
        if (sep_ != ".") at = writePlainNumberText(packed, stake.azimuth, sep_);  // in the region's form
        *at++ = field_;
        at = std::copy(dms, dmsEnd, at);
        coordinate(stake.leftX);
        coordinate(stake.leftY);
        coordinate(stake.rightX);
        coordinate(stake.rightY);
        out.append(line, at);
    }

    static constexpr std::size_t kSeparatorRoom = 16;

    std::string_view sep_;
    char field_;
    std::size_t sidePairs_;
    bool quoteNumbers_;
    std::string& scratch_;  // for a name or a number before it is quoted
};

// Calls `writeRow` with the headings, then with each row's cells.
template <class Row, class Emit>
std::string writeTable(const std::vector<Row>& rows, std::string_view sep, std::size_t bytesPerRow, Emit writeRow)
{
    std::string out;
    out.reserve(256 + rows.size() * bytesPerRow);
    Cells cells = headingCells(sidePairsOf(rows));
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
    // With a decimal comma, a comma between fields would split 12,500 into two cells.
    return decimalSeparator == "," ? ';' : ',';
}

namespace {

void appendTsvLine(std::string& out, const Cells& cells, bool)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out.push_back('\t');
        appendDelimitedField(out, cells[i], '\t');
    }
    out.push_back('\n');
}

void appendCsvLine(std::string& out, const Cells& cells, bool heading, char separator)
{
    if (heading) out.append(kUtf8ByteOrderMark);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out.push_back(separator);
        appendDelimitedField(out, cells[i], separator);
    }
    out.append("\r\n");
}

// The CSV (csv) or the TSV: the headings as cells, then each row's line.
template <class Row>
std::string delimitedText(const std::vector<Row>& rows, std::string_view decimalSeparator, bool csv)
{
    const char field = csv ? csvFieldSeparator(decimalSeparator) : '\t';
    std::string out;
    out.reserve(256 + rows.size() * 128);
    const std::size_t pairs = sidePairsOf(rows);
    const Cells headings = headingCells(pairs);
    if (csv) appendCsvLine(out, headings, true, field);
    else appendTsvLine(out, headings, true);
    std::string scratch;
    LineWriter writer(decimalSeparator, field, scratch, pairs);
    const std::string_view lineEnd = csv ? "\r\n" : "\n";
    for (const Row& row : rows) {
        writer.append(out, row);
        out.append(lineEnd);
    }
    return out;
}

template <class Row>
std::string tsvText(const std::vector<Row>& rows, std::string_view decimalSeparator)
{
    return delimitedText(rows, decimalSeparator, false);
}

template <class Row>
std::string htmlText(const std::vector<Row>& rows, std::string_view decimalSeparator)
{
    std::string html = writeTable(rows, decimalSeparator, 256, [](std::string& out, const Cells& cells, bool heading) {
        if (out.empty()) {
            out.append("<html><head><meta charset=\"utf-8\"></head><body><table>\n");
        }
        appendHtmlRow(out, cells, heading);
    });
    html.append("</table></body></html>\n");
    return html;
}

template <class Row>
std::string csvText(const std::vector<Row>& rows, std::string_view decimalSeparator)
{
    return delimitedText(rows, decimalSeparator, true);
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

PointTableLines::PointTableLines(bool csv, std::string_view decimalSeparator, bool heights, std::size_t sidePairs)
    : csv_(csv), heights_(heights), decimalSeparator_(decimalSeparator), sidePairs_(std::max<std::size_t>(sidePairs, 1))
{
}

void PointTableLines::appendHeading(std::string& out)
{
    // The single curve's columns, the heights of the first pair, then the
    // further pairs.
    Cells headings = headingCells(1);
    if (heights_) headings.insert(headings.end(), kPointHeightHeadings.begin(), kPointHeightHeadings.end());
    const Cells pairs = headingCells(sidePairs_);
    headings.insert(headings.end(), pairs.begin() + kPointTableHeadings.size(), pairs.end());
    if (csv_) appendCsvLine(out, headings, true, csvFieldSeparator(decimalSeparator_));
    else appendTsvLine(out, headings, true);
}

void PointTableLines::appendRow(std::string& out, const NamedPointRow& row)
{
    const char field = csv_ ? csvFieldSeparator(decimalSeparator_) : '\t';
    LineWriter writer(decimalSeparator_, field, scratch_, sidePairs_);
    writer.appendFirstPair(out, row);
    if (heights_) {
        const bool quoted = delimitedFieldNeedsQuotes(decimalSeparator_, field);
        const auto height = [&](const std::optional<double>& value) {
            out.push_back(field);
            if (!value) return;
            scratch_.clear();
            appendCoordinate(scratch_, *value, decimalSeparator_);
            if (quoted) appendDelimitedField(out, scratch_, field);
            else out.append(scratch_);
        };
        const PointHeights none;
        const PointHeights& heights = row.heights ? *row.heights : none;
        height(heights.centre);
        height(heights.sides.empty() || !row.sideStakes ? std::nullopt : heights.sides.front().first);
        height(heights.sides.empty() || !row.sideStakes ? std::nullopt : heights.sides.front().second);
    }
    writer.appendFurtherPairs(out, row);
    out.append(csv_ ? "\r\n" : "\n");
}

}  // namespace tav
