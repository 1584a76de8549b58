#pragma once

// The 线元表 as a file: a section [线元] of the road's file (jd_table_file.h
// reads it there, with the file's [断链] section), or a file of its own
// whose header row is a 线元表's, in the encodings and delimiters the JD
// table file takes. The header names the columns in Chinese or English:
//   起点桩号 (里程, 桩号, K, STATION), 起点X (X, N, 北坐标),
//   起点Y (Y, E, 东坐标), 起点方位角 (方位角, AZIMUTH),
//   长度 (线元长, L, LENGTH), 起点半径 (R1, 半径1), 终点半径 (R2, 半径2),
//   转向 (左右, 偏向, TURN), 参数A (A, 回旋线参数);
// other columns (序号, 线元) are passed over. A radius is a number, or ∞,
// INF, 0, an empty cell or anything from 1e45 up for a straight end; 转向
// is 左/右 (左偏, 右转 ...), L/R or -1/+1; azimuths are °′″ or packed
// dd.mmss. Every problem of the cells is reported at once, each naming the
// row as a spreadsheet counts it and the column.
//
// Written back (elementTableCsv) as the road's file: the [线元] section,
// its header, one row per element with every figure in the shortest form
// that reads back to the same double, the [断链] section, and the profile
// and cross-section sections the table carries.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "element_table.h"
#include "route_problem.h"

namespace tav::route {

inline constexpr std::size_t kElementColumnCount = static_cast<std::size_t>(ElementColumn::Parameter) + 1;

// The cells of one row as written (trimmed), in the order of ElementColumn,
// for a grid that shows what was typed.
struct ElementRowTexts {
    int sourceRow = 0;
    std::array<std::string, kElementColumnCount> cells;
};

// The column one heading names, or nothing for a column passed over.
[[nodiscard]] std::optional<ElementColumn> elementHeadingColumn(std::string_view heading);

// True when a header row is a 线元表's: it names both radii.
[[nodiscard]] bool isElementHeading(const std::vector<std::string>& cells);

// The row that opens the section: [线元] in either width, with blanks or in
// 【】 brackets.
[[nodiscard]] bool isElementSection(std::string_view cell);

// Reads the rows of a 线元表 one after the other: its header row first,
// then the element rows; problems of the cells go to `problems`.
class ElementRowsReader {
public:
    // `decimalComma`: a semicolon-separated file, whose numbers may carry a
    // decimal comma (3000,125).
    ElementRowsReader(ElementTable& table, std::vector<ElementRowTexts>& texts, std::vector<RouteProblem>& problems,
                      bool decimalComma)
        : table_(table), texts_(texts), problems_(problems), decimalComma_(decimalComma)
    {
    }

    // True once a header row has been read.
    [[nodiscard]] bool hasHeader() const noexcept { return headerRow_ > 0; }
    // The header row; a row that names no radius leaves the columns in the
    // table's own order.
    void header(int number, const std::vector<std::string>& cells);
    // One element row (an empty row is passed over).
    void row(int number, const std::vector<std::string>& cells);

private:
    [[nodiscard]] std::string_view cellOf(const std::vector<std::string>& cells, ElementColumn column) const;
    void problem(ProblemKind kind, int number, ElementColumn column, std::string_view text);
    template <class Read>
    auto value(const std::vector<std::string>& cells, ElementColumn column, int number, Read read)
        -> decltype(read(std::string_view()));
    double radius(const std::vector<std::string>& cells, ElementColumn column, int number);
    int turn(const std::vector<std::string>& cells, int number);

    ElementTable& table_;
    std::vector<ElementRowTexts>& texts_;
    std::vector<RouteProblem>& problems_;
    bool decimalComma_ = false;
    int headerRow_ = 0;
    std::array<int, kElementColumnCount> at_{};
};

struct ElementTableReading {
    ElementTable table;                  // what could be read; not to compute with when problems hold an error
    std::vector<RouteProblem> problems;  // in row order
    std::vector<ElementRowTexts> rowTexts;  // one per table.rows
};

// The table from rows of cells, as a grid or a paste gives them: the first
// row is the header (a grid gives the headings of elementColumnHeading),
// and counts as row `firstRowNumber`.
[[nodiscard]] ElementTableReading readElementTableCells(const std::vector<std::vector<std::string>>& rows,
                                                        std::string_view routeName, int firstRowNumber = 1);

// The table as the road's file writes it (CSV, UTF-8 with a byte-order
// mark, CR LF): the [线元] section and the [断链] section when it has
// equations. An empty cell stays empty; figures read back the same.
[[nodiscard]] std::string elementTableCsv(const ElementTable& table);

}  // namespace tav::route
