#pragma once

// The route window's grids as a JD table: the cell texts of the JD grid
// (交点号, X, Y, 交点桩号, R, Ls1, Ls2, A1, A2) and of the 断链 grid (断前桩号,
// 断后桩号, 备注) read into the route's JdTable, and a JdTable written back
// into cell texts when a file is opened. Toolkit-free: the cells are UTF-8.
//
// Each cell must be one number (full-width digits of a Chinese input method
// count as their plain forms, blanks around are ignored); chainages may also
// be written in kilometre form (K3+628.633). A row whose cells are all empty
// is skipped, so the user may leave gaps while typing; rows keep their grid
// numbers, so every problem names the row the user sees.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jd_table.h"
#include "route_problem.h"

namespace tav::route_window {

enum class JdGridColumn { Name, X, Y, Chainage, Radius, Ls1, Ls2, A1, A2 };
inline constexpr std::size_t kJdGridColumns = 9;

enum class EquationGridColumn { Back, Ahead, Note };
inline constexpr std::size_t kEquationGridColumns = 3;

using JdGridRow = std::array<std::string, kJdGridColumns>;
using EquationGridRow = std::array<std::string, kEquationGridColumns>;

// The column of the route's problems that a grid column is.
[[nodiscard]] route::JdColumn routeColumn(JdGridColumn column) noexcept;
// The grid column where a problem at a route column is shown; false when
// the grid has no such column (a check column of a file).
[[nodiscard]] bool gridColumn(route::JdColumn column, JdGridColumn& out) noexcept;

struct JdGridReading {
    route::JdTable table;
    // Cells of the JD grid that are not numbers, a missing X, Y or BP
    // chainage: rows are 1-based grid rows.
    std::vector<route::RouteProblem> problems;
    // Cells of the 断链 grid that are not chainages or are missing: `row` is
    // the 1-based row of that grid, the column 断前桩号 or 断后桩号.
    std::vector<route::RouteProblem> equationProblems;
};

[[nodiscard]] JdGridReading readJdGrid(const std::vector<JdGridRow>& jdRows,
                                       const std::vector<EquationGridRow>& equationRows);

struct JdGridTexts {
    std::vector<JdGridRow> jdRows;
    std::vector<EquationGridRow> equationRows;
};

// The table's values as cell texts that read back to the same values:
// numbers in their shortest exact form, chainages in kilometre form where
// that form is exact to the millimetre.
[[nodiscard]] JdGridTexts jdGridTexts(const route::JdTable& table);

// A block pasted with its header row, as a design table is copied from a
// spreadsheet: when the first row names at least the X and Y columns (in
// Chinese or English, with the usual aliases: 交点号, X(N), 北坐标, 半径,
// 缓和曲线长, ...), the rows below it rearranged into the grid's columns,
// a single 缓和曲线长 column filling both Ls1 and Ls2 and every column the
// grid does not hold (转角, T1, E, ...) left out. Nothing for a block
// without such a header.
[[nodiscard]] std::optional<std::vector<JdGridRow>> jdRowsFromHeadedBlock(
    const std::vector<std::vector<std::string>>& block);

// The cells of a JD table file's text (UTF-8) as typed, for a file whose
// cells do not all read: the grid then shows the text that is wrong where
// it stands, and the problem names its cell. The header row places the
// columns as jdRowsFromHeadedBlock does; the [断链] section's rows go to the
// equation grid. Nothing when the text has no header the grid can place.
[[nodiscard]] std::optional<JdGridTexts> jdGridTextsAsTyped(std::string_view utf8);

// One cell as a number ("1100", "１１００", " 2845.918 "); false for any
// other text, an empty one included.
[[nodiscard]] bool readCellNumber(const std::string& text, double& value);
// One cell as a chainage: a number or the kilometre form.
[[nodiscard]] bool readCellChainage(const std::string& text, double& value);

}  // namespace tav::route_window
