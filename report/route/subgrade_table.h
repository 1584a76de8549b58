#pragma once

// The 路基设计表 of a road, one row per stake: 桩号, 设计高程, 中桩高程,
// 左宽, 右宽 (centre line to each 路基边缘, widened), 左横坡, 右横坡 (the
// carriageway, %, positive falling outward, superelevated on curves),
// 左边缘高程, 右边缘高程 (the 路基边缘's), 左加宽, 右加宽 and 备注 (the
// named point of the stake: ZH, 超高起点, ...). Chainages as displayed
// across 断链 with a 长链's occurrence, figures to three decimals; a stake
// without a design height leaves its heights empty. Written a row at a
// time, so that a table of any length streams out.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "design_height.h"
#include "stationing.h"

namespace tav::route {

enum class SubgradeColumn {
    Chainage, DesignHeight, CentreHeight, LeftWidth, RightWidth, LeftSlope, RightSlope,
    LeftEdgeHeight, RightEdgeHeight, LeftWidening, RightWidening, Note,
};

inline constexpr std::size_t kSubgradeColumnCount = 12;
using SubgradeTableRow = std::array<std::string, kSubgradeColumnCount>;

// One stake of the table: where it is, its section, and its name when it
// is a named point (empty for a plain stake).
struct SubgradeStake {
    Chainage chainage;
    StakeSection section;
    std::string note;
};

[[nodiscard]] SubgradeTableRow subgradeTableHeadings();
[[nodiscard]] SubgradeTableRow subgradeTableCells(const SubgradeStake& stake, std::string_view decimalSeparator);

// The heading and the rows as delimited text: `csv` a comma and CR LF (a
// UTF-8 byte-order mark before the heading), otherwise a tab and LF.
void appendSubgradeHeading(std::string& out, bool csv);
void appendSubgradeRow(std::string& out, const SubgradeStake& stake, bool csv, std::string_view decimalSeparator);

// The whole table for the clipboard (TSV) and as HTML (UTF-8).
[[nodiscard]] std::string subgradeTableTsv(const std::vector<SubgradeStake>& stakes, std::string_view decimalSeparator);
[[nodiscard]] std::string subgradeTableHtml(const std::vector<SubgradeStake>& stakes,
                                            std::string_view decimalSeparator);
// CSV for files and the command line, with a point in the numbers.
[[nodiscard]] std::string subgradeTableCsv(const std::vector<SubgradeStake>& stakes);

}  // namespace tav::route
