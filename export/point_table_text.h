#pragma once

// The point table of one calculation, for a spreadsheet: one row per stake
// and named point in chainage order, with the name, X, Y, the tangent
// azimuth in packed DMS and as degrees, minutes and seconds, and the left and
// right side stakes. Coordinates have three decimals. Numbers use the decimal
// separator of the user's region, so a spreadsheet in that region reads them
// as numbers. A named point has no azimuth or side stakes: those cells are
// empty.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "curve_result.h"
#include "point_rows.h"

namespace tav {

inline constexpr std::array<std::string_view, 9> kPointTableHeadings = {
    "点名",    "X坐标",   "Y坐标",   "切线方位角(度.分秒)", "切线方位角",
    "左边桩X", "左边桩Y", "右边桩X", "右边桩Y",
};

// Tab-separated, the headings first, each line ending with LF: the plain
// text a spreadsheet splits into cells on a paste.
[[nodiscard]] std::string pointTableTsv(const CurveResult& result, std::string_view decimalSeparator);

// The same cells as an HTML table (UTF-8), the headings as its first row:
// what spreadsheets prefer on a paste.
[[nodiscard]] std::string pointTableHtml(const CurveResult& result, std::string_view decimalSeparator);

// The same cells as CSV: a UTF-8 byte-order mark (so Excel and WPS read the
// Chinese headings as such), the headings, CR LF line ends. The fields are
// separated by a comma, or by a semicolon where the region's decimal
// separator is a comma, as spreadsheets in such regions expect.
[[nodiscard]] std::string pointTableCsv(const CurveResult& result, std::string_view decimalSeparator);

// The same three texts from rows that name themselves (the route's stake
// table): the same headings and cells, the name from each row.
[[nodiscard]] std::string pointTableTsv(const std::vector<NamedPointRow>& rows, std::string_view decimalSeparator);
[[nodiscard]] std::string pointTableHtml(const std::vector<NamedPointRow>& rows, std::string_view decimalSeparator);
[[nodiscard]] std::string pointTableCsv(const std::vector<NamedPointRow>& rows, std::string_view decimalSeparator);

// Rows with more than one pair of side stakes (moreSides, the route's
// 7.5,7.5;15,15) add four columns for each further pair after the nine
// above: 左边桩X2, 左边桩Y2, 右边桩X2, 右边桩Y2, then 左边桩X3 ...; a row
// without them leaves those cells empty.

// Line by line, the same bytes as pointTableCsv (csv) or pointTableTsv of
// the rows: for a table written out as it is made, never held whole. Its
// rows carry `sidePairs` pairs of side stakes.
//
// With `heights` (a route whose road has a profile) three columns follow
// the first pair's: 设计高程, 左边桩高程, 右边桩高程, to the millimetre,
// empty where a row has none; the further pairs after them.
inline constexpr std::array<std::string_view, 3> kPointHeightHeadings = {"设计高程", "左边桩高程", "右边桩高程"};

class PointTableLines {
public:
    PointTableLines(bool csv, std::string_view decimalSeparator, bool heights = false, std::size_t sidePairs = 1);
    void appendHeading(std::string& out);
    void appendRow(std::string& out, const NamedPointRow& row);

private:
    bool csv_;
    bool heights_ = false;
    std::string decimalSeparator_;
    std::size_t sidePairs_;
    std::string scratch_;
};

// "," or ";" as above.
[[nodiscard]] char csvFieldSeparator(std::string_view decimalSeparator) noexcept;

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace tav
