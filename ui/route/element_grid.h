#pragma once

// The route window's 线元 grid as a 线元表: one element a row, the columns in
// the table's own order (起点桩号, 起点X, 起点Y, 起点方位角, 长度, 起点半径,
// 终点半径, 转向, 参数A), read by the 线元表's own reader under its own
// headings, so that a cell reads in the grid exactly as in a file; and an
// element table written back into cell texts when a road is opened.
// Toolkit-free: the cells are UTF-8.
//
// Rows are numbered as the grid shows them (the first 1), so every problem
// names the row the user sees; an empty row is passed over.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "element_table.h"
#include "element_table_file.h"
#include "jd_grid_table.h"
#include "route_problem.h"

namespace tav::route_window {

inline constexpr std::size_t kElementGridColumns = route::kElementColumnCount;
using ElementGridRow = std::array<std::string, kElementGridColumns>;

// The headings, as the 线元表 file writes them.
[[nodiscard]] std::vector<std::string> elementGridHeadings();

struct ElementGridReading {
    route::ElementTable table;  // with the 断链 grid's equations
    // The cells that do not read, rows 1-based grid rows, each naming its
    // element column; the 断链 grid's as the JD grid's reading has them.
    std::vector<route::RouteProblem> problems;
    std::vector<route::RouteProblem> equationProblems;
};

[[nodiscard]] ElementGridReading readElementGrid(const std::vector<ElementGridRow>& rows,
                                                 const std::vector<EquationGridRow>& equationRows);

// The table's values as cell texts that read back to the same values: the
// shortest exact figures, chainages in kilometre form, azimuths in °′″, ∞
// at a straight end.
[[nodiscard]] std::vector<ElementGridRow> elementGridTexts(const route::ElementTable& table);
// One element's row of them.
[[nodiscard]] ElementGridRow elementGridRow(const route::ElementRow& row);

// The cells of rows read from a file or a pasted block, in the grid's
// columns.
[[nodiscard]] std::vector<ElementGridRow> elementGridTexts(const std::vector<route::ElementRowTexts>& texts);

// A block pasted with a 线元表's header row on top (it names both radii,
// in Chinese or English): its rows rearranged into the grid's columns,
// columns the table does not use (序号, 线元) left out. Nothing for a block
// without such a header.
[[nodiscard]] std::optional<std::vector<ElementGridRow>> elementRowsFromHeadedBlock(
    const std::vector<std::vector<std::string>>& block);

}  // namespace tav::route_window
