#pragma once

// The JD table (交点表) as a file: read from CSV, TSV or semicolon-separated
// text in UTF-8 (with or without a byte-order mark), GB18030 or UTF-16, with
// a header row of Chinese or English column names (see jd_table_columns.h),
// rows in road order from BP to EP, and an optional section [断链] with its
// columns 断前桩号, 断后桩号, 备注; and written back as CSV (UTF-8 with a
// byte-order mark, comma, K-form chainages, CR LF) that reads to the same
// route. In a semicolon-separated file a comma in a number is its decimal
// separator (3000,125), as spreadsheets save where the region writes so.
//
// A file from outside is hostile until read: one over kMaxJdTableFileBytes
// or kMaxJdTableRows rows is refused (the bounds: reader_bounds.h). Every problem of its cells is reported
// at once, each naming the row as a spreadsheet counts it (the header row of
// a plain file is row 1), the JD and the column.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "element_table_file.h"
#include "jd_table.h"
#include "profile_file.h"
#include "reader_bounds.h"  // kMaxJdTableFileBytes, kMaxJdTableRows, ...
#include "route_problem.h"
#include "superelevation_file.h"
#include "text_encoding.h"

namespace tav::route {


// The input cells of one JD row as the file writes them (trimmed), for a
// grid that shows what was typed: a cell that is not a number keeps its
// text there. A single 缓和曲线长 (or 缓和曲线参数) column gives both.
struct JdRowTexts {
    std::string name, x, y, chainage, radius, ls1, ls2, a1, a2;
};

// The JD rows' head as the file gives it: the header row's cells and the
// row above it (a group row such as 交点坐标 over X(N) and Y(E); empty when
// the header is the file's first row), so that the table can be written
// back in the file's own columns (jd_table_write_back.h).
struct JdTableHead {
    // The rows above the group row: a sheet's title, its project line.
    std::vector<std::vector<std::string>> titleRows;
    std::vector<std::string> groupRow;
    std::vector<std::string> header;
};

// One row of the [断链] section as written, read or not.
struct JdEquationTexts {
    int sourceRow = 0;
    std::string back, ahead, note;
};

struct JdTableReading {
    JdTable table;                      // what could be read; not to compute with when problems hold an error
    std::vector<RouteProblem> problems; // in row order
    TextEncoding encoding = TextEncoding::Utf8;
    char delimiter = ',';
    std::vector<JdRowTexts> rowTexts;           // one per table.rows, in the same order
    // The head the rows were read under (null when no header row was
    // found), and each row's cells as read (trimmed), one per table.rows.
    std::shared_ptr<const JdTableHead> head;
    std::vector<std::vector<std::string>> rowCells;
    std::vector<JdEquationTexts> equationTexts; // every row of the [断链] section
    // The road as elements: the file's [线元] section, or a file whose header
    // row is a 线元表's (element_table_file.h), with the [断链] section's
    // equations. `table` then holds no rows (JD rows beside it are an error).
    std::optional<ElementTable> elementTable;
    std::vector<ElementRowTexts> elementTexts;  // one per elementTable->rows
    // The [纵断面] and [横断面] sections (profile_file.h): their rows go to
    // table.profile and table.crossSection, their problems to `problems`.
    bool profileGiven = false;
    std::vector<ProfileRowTexts> profileTexts;  // one per table.profile.rows
    // The [超高加宽] and [横坡宽度] sections (superelevation_file.h): their
    // rows go to table.superelevation, their problems to `problems`.
    std::vector<CurveSuperelevationRowTexts> curveSuperelevationTexts;  // one per table.superelevation.curves
    std::vector<SlopeWidthRowTexts> slopeWidthTexts;                    // one per table.superelevation.stations
};

// The table from a file's bytes. `routeName` names the route (the file's
// name without its folder and extension).
[[nodiscard]] JdTableReading readJdTableText(std::string_view bytes, std::string_view routeName);

// The table from rows of cells, as a grid or a paste gives them: the first
// row counts as row `firstRowNumber`.
[[nodiscard]] JdTableReading readJdTableCells(const std::vector<std::vector<std::string>>& rows,
                                              std::string_view routeName, int firstRowNumber = 1);

// The table from a file: UnreadableFile when it cannot be opened, is not a
// plain file or is too large; the route is named after the file.
[[nodiscard]] JdTableReading readJdTableFile(const std::string& path);

// The table as CSV: the input columns (交点号, X, Y, 交点桩号, R, Ls1, Ls2,
// and A1, A2 where a row gives them), the check columns the table holds, and
// the [断链] section when it has equations. Numbers in the shortest form that
// reads back to the same double, so the route read back is the same.
[[nodiscard]] std::string jdTableCsv(const JdTable& table);

// One cell of a row as jdTableCsv writes it: an input value or a check
// figure in the shortest form that reads back the same (a turn with its
// 左 or 右), empty where the row has none.
[[nodiscard]] std::string jdCellText(const JdRow& row, JdColumn column);

// The sections after the rows of a road's file, as the JD table file and
// the 线元表 file both write them: [断链] when the road has equations,
// [纵断面] and [横断面] when it has them, [超高加宽] and [横坡宽度] when
// it has their rows.
void appendRoadSections(std::string& out, const std::vector<StationEquation>& equations, const ProfileTable& profile,
                        const std::optional<CrossSection>& crossSection,
                        const SuperelevationTable& superelevation = {});

}  // namespace tav::route
