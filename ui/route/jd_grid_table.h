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
#include "jd_table_file.h"
#include "row_origin.h"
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

// A block pasted into the JD grid as a design table is copied from a
// spreadsheet, read as the file reader reads a sheet (readJdTableCells): a
// heading of one or two rows (交点坐标 over X(N) and Y(E), 转角值 over 左转
// and 右转), with a title above it too, places the columns by their names;
// the rows below it come in the grid's columns, a single 缓和曲线长 column
// filling both Ls1 and Ls2, each with its origin: the sheet's head and the
// row's cells, and the design's check figures (转角, T1, E, ZH ...) read
// from its other columns.
struct HeadedPaste {
    std::vector<JdGridRow> rows;
    RowOrigins origins;  // one a row
    int headerRow = 0;   // the block's row (1-based) that heads it
};

struct PastedBlock {
    // The rows, when a heading placed the columns.
    std::optional<HeadedPaste> headed;
    // Not empty when the block begins with a heading row the reader cannot
    // place: which row, and what it lacks. Its rows are then no data.
    std::string unplacedHeading;
};

// Nothing in either for a block of data alone, pasted cell for cell where
// it starts.
[[nodiscard]] PastedBlock readPastedBlock(const std::vector<std::vector<std::string>>& block);

// The rows of a block among which its heading stands, a title above it
// included.
inline constexpr std::size_t kPastedHeadingRows = route::kJdHeaderSearchRows;

// True when the block's first rows (at most kPastedHeadingRows of them)
// begin with a heading, before any row of figures: only such a block is
// read whole by readPastedBlock.
[[nodiscard]] bool startsWithHeading(const std::vector<std::vector<std::string>>& top);

// The cells of a JD table file as typed, for a file whose cells do not all
// read: the grid then shows the text that is wrong where it stands, and the
// problem names its cell; a row each of the reading's rows, the [断链]
// section's rows for the equation grid.
[[nodiscard]] JdGridTexts jdGridTextsAsTyped(const route::JdTableReading& reading);

// One cell as a number ("1100", "１１００", " 2845.918 "); false for any
// other text, an empty one included.
[[nodiscard]] bool readCellNumber(const std::string& text, double& value);
// One cell as a chainage: a number or the kilometre form.
[[nodiscard]] bool readCellChainage(const std::string& text, double& value);

}  // namespace tav::route_window
