#pragma once

// The road's superelevation and widening as its file writes them, in two
// sections of their own (a profile file of its own may carry them too):
//
//   [超高加宽]  交点号,超高横坡,超高缓和段长,旋转方式,加宽,加宽方式,加宽缓和段长
//     one row per curve that is superelevated or widened; 超高横坡 in %
//     toward the curve's inside (negative: toward the outside, a warning),
//     the lengths in m (empty: the spiral's on each side), 旋转方式 绕内边缘
//     (default), 绕中线 or 绕外边缘, 加宽 in m on the inside, 加宽方式 线性
//     (default) or 高次抛物线. A curve without a row keeps the normal section.
//   [横坡宽度]  桩号,左横坡,右横坡,左加宽,右加宽
//     rows by chainage in road order, slopes in % of the carriageway,
//     positive falling outward from the centre line (empty: the normal
//     crown), widenings in m (empty: 0); linear between rows.
//
// Columns are matched by their headings, Chinese or English, as the other
// sections' are (units, blanks and full-width forms do not matter); every
// problem of the cells at once, on its row and column.

#include <string>
#include <string_view>
#include <vector>

#include "route_problem.h"
#include "superelevation_table.h"

namespace tav::route {

// The cells of one row as written (trimmed), for a grid.
struct CurveSuperelevationRowTexts {
    std::string jd, superelevation, transition, axis, widening, law, wideningTransition;
};
struct SlopeWidthRowTexts {
    std::string chainage, leftSlope, rightSlope, leftWidening, rightWidening;
};

struct SuperelevationReading {
    SuperelevationTable table;
    std::vector<RouteProblem> problems;                   // in row order
    std::vector<CurveSuperelevationRowTexts> curveTexts;  // one per table.curves
    std::vector<SlopeWidthRowTexts> stationTexts;         // one per table.stations
};

// Reads the rows of one section as they come: its header row first, then
// one row per curve (or per chainage).
class SuperelevationSectionReader {
public:
    enum class Form { PerCurve, ByChainage };
    // `decimalComma`: a semicolon-separated file where 6,5 is a number.
    SuperelevationSectionReader(SuperelevationReading& reading, Form form, bool decimalComma);

    void readRow(int number, const std::vector<std::string>& cells);
    // Reports a section whose header lacks its 交点号 (or 桩号) column.
    void finish();

private:
    void header(int number, const std::vector<std::string>& cells);
    void curveRow(int number, const std::vector<std::string>& cells);
    void stationRow(int number, const std::vector<std::string>& cells);

    SuperelevationReading& reading_;
    Form form_;
    bool decimalComma_ = false;
    std::vector<int> columns_;  // the cell of each SuperelevationColumn, -1 when absent
    int headerRow_ = 0;
    bool headerFound_ = false;
};

// True for the rows that open the sections: [超高加宽] and [横坡宽度] in
// either width or in 【】 brackets.
[[nodiscard]] bool isSuperelevationSection(std::string_view cell);
[[nodiscard]] bool isSlopeWidthSection(std::string_view cell);

// One section from rows of cells, as a grid or a paste gives them: the
// first row (counted as `firstRowNumber`) is its header, or the section's
// marker row followed by the header.
[[nodiscard]] SuperelevationReading readSuperelevationCells(const std::vector<std::vector<std::string>>& rows,
                                                            SuperelevationSectionReader::Form form,
                                                            int firstRowNumber = 1);

// The heading rows the sections are written with.
[[nodiscard]] std::vector<std::string> superelevationHeadings(SuperelevationSectionReader::Form form);

// The sections as the road's file writes them, each opened by its marker
// and heading rows and ended by a blank line; nothing for a form without
// rows. Numbers in the shortest form that reads back to the same double.
void appendSuperelevationSections(std::string& out, const SuperelevationTable& table);

}  // namespace tav::route
