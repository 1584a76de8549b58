/*
 * Formats road stakes and their cross-section figures as a table, one stake to a row. A stake is
 * first turned into an array of text cells, which is then joined with delimiters or wrapped in
 * HTML. The heading and row functions append to a string the caller owns, so a caller can write
 * the table piece by piece: the heading first, then the rows with the same csv flag. The
 * whole-table functions for delimited text are loops over those two.
 */
#include "subgrade_table.h"

#include "chainage_name.h"
#include "number_text.h"
#include "table_cell_text.h"

namespace tav::route {

namespace {

using C = SubgradeColumn;

// A missing height leaves its cell empty, which keeps it distinct from a real height of 0.000.
void appendHeight(std::string& out, const std::optional<double>& height, std::string_view sep)
{
    if (height) appendThreeDecimalText(out, *height, sep);
}

}  // namespace

// The order must match SubgradeColumn, because the cells are placed by the enumerator's value and
// the headings by position alone.
SubgradeTableRow subgradeTableHeadings()
{
    return {"桩号", "设计高程", "中桩高程", "左宽", "右宽", "左横坡(%)", "右横坡(%)", "左边缘高程", "右边缘高程",
            "左加宽", "右加宽", "备注"};
}

SubgradeTableRow subgradeTableCells(const SubgradeStake& stake, std::string_view decimalSeparator)
{
    SubgradeTableRow cells;
    // The enumerator's value is the array index, so a column added to the enum also needs the
    // column count and the headings changed.
    const auto cell = [&cells](C column) -> std::string& { return cells[static_cast<std::size_t>(column)]; };
    const StakeSection& s = stake.section;
    appendChainageName(cell(C::Chainage), stake.chainage);
    appendHeight(cell(C::DesignHeight), s.designHeight, decimalSeparator);
    appendHeight(cell(C::CentreHeight), s.centreHeight, decimalSeparator);
    appendThreeDecimalText(cell(C::LeftWidth), s.leftWidth, decimalSeparator);
    appendThreeDecimalText(cell(C::RightWidth), s.rightWidth, decimalSeparator);
    // Slopes are held as ratios and printed in percent: 0.02 becomes 2.000.
    appendThreeDecimalText(cell(C::LeftSlope), s.leftSlope * 100.0, decimalSeparator);
    appendThreeDecimalText(cell(C::RightSlope), s.rightSlope * 100.0, decimalSeparator);
    appendHeight(cell(C::LeftEdgeHeight), s.leftEdgeHeight, decimalSeparator);
    appendHeight(cell(C::RightEdgeHeight), s.rightEdgeHeight, decimalSeparator);
    appendThreeDecimalText(cell(C::LeftWidening), s.leftWidening, decimalSeparator);
    appendThreeDecimalText(cell(C::RightWidening), s.rightWidening, decimalSeparator);
    cell(C::Note) = stake.note;
    return cells;
}

// The byte-order mark belongs at the very start of the output, so this is to be called once, on an
// empty string or stream buffer, before the first row.
void appendSubgradeHeading(std::string& out, bool csv)
{
    if (csv) out.append("\xEF\xBB\xBF");
    appendDelimitedRow(out, subgradeTableHeadings(), csv ? ',' : '\t', csv ? "\r\n" : "\n");
}

// The separator is the caller's choice even for CSV; subgradeTableCsv passes a point.
void appendSubgradeRow(std::string& out, const SubgradeStake& stake, bool csv, std::string_view decimalSeparator)
{
    appendDelimitedRow(out, subgradeTableCells(stake, decimalSeparator), csv ? ',' : '\t', csv ? "\r\n" : "\n");
}

std::string subgradeTableTsv(const std::vector<SubgradeStake>& stakes, std::string_view decimalSeparator)
{
    std::string out;
    appendSubgradeHeading(out, false);
    for (const SubgradeStake& stake : stakes) appendSubgradeRow(out, stake, false, decimalSeparator);
    return out;
}

std::string subgradeTableHtml(const std::vector<SubgradeStake>& stakes, std::string_view decimalSeparator)
{
    std::string out = "<html><head><meta charset=\"utf-8\"></head><body><table>\n";
    appendHtmlRow(out, subgradeTableHeadings(), true);
    for (const SubgradeStake& stake : stakes) appendHtmlRow(out, subgradeTableCells(stake, decimalSeparator), false);
    out.append("</table></body></html>\n");
    return out;
}

std::string subgradeTableCsv(const std::vector<SubgradeStake>& stakes)
{
    std::string out;
    appendSubgradeHeading(out, true);
    for (const SubgradeStake& stake : stakes) appendSubgradeRow(out, stake, true, ".");
    return out;
}

}  // namespace tav::route
