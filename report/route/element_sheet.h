#pragma once

// Any road as its 线元表, the sheet a field calculator or an RTK road module
// takes: one row per element with 起点桩号 (as displayed, across 断链, with
// the occurrence of a 长链's repeat), 起点X and 起点Y to the millimetre,
// 起点方位角 to 0.1″, 长度, 起点半径 and 终点半径 (∞ at a straight end) and
// 转向 (左/右, empty on a straight); and the road's [断链] after it, so that
// the sheet read back is the same road.
//
// Lengths and radii are printed to 0.1 mm. Each printed 长度 is the step
// between the element's start and end stations rounded to 0.1 mm, so the
// chainage summed through the printed lengths never drifts from the
// printed 起点桩号 however many elements the road has, and each element is
// within 0.1 mm of its true length (a length off by a millimetre would turn
// an R 30 arc's end tangent by 7″, past the 5″ a reader warns at).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alignment.h"
#include "element_table.h"
#include "stationing.h"

namespace tav::route {

inline constexpr std::array<ElementColumn, 8> kElementSheetColumns{
    ElementColumn::Chainage, ElementColumn::X,           ElementColumn::Y,         ElementColumn::Azimuth,
    ElementColumn::Length,   ElementColumn::StartRadius, ElementColumn::EndRadius, ElementColumn::Turn,
};

using ElementSheetRow = std::array<std::string, kElementSheetColumns.size()>;

// The headings, as elementColumnHeading names them.
[[nodiscard]] ElementSheetRow elementSheetHeadings();

// The cells of every element, numbers with the given decimal separator. An
// element shorter than 0.05 mm prints no row (the next row's own start
// places what follows).
[[nodiscard]] std::vector<ElementSheetRow> elementSheetCells(const Alignment& alignment, const StationMap& map,
                                                             std::string_view decimalSeparator);

// One element's row of them; none for an element shorter than 0.05 mm.
[[nodiscard]] std::optional<ElementSheetRow> elementSheetRow(const Element& element, const StationMap& map,
                                                             std::string_view decimalSeparator);

// The [断链] rows: 断前桩号, 断后桩号, 备注.
using EquationSheetRow = std::array<std::string, 3>;
[[nodiscard]] EquationSheetRow equationSheetHeadings();
[[nodiscard]] std::vector<EquationSheetRow> equationSheetCells(const Alignment& alignment);

// Tab-separated, LF line ends: the headings, the elements, and after an
// empty line the [断链] section when the road has equations.
[[nodiscard]] std::string elementSheetTsv(const Alignment& alignment, const StationMap& map,
                                          std::string_view decimalSeparator);

// The same as HTML (UTF-8): the elements' table, and the 断链's under it.
[[nodiscard]] std::string elementSheetHtml(const Alignment& alignment, const StationMap& map,
                                           std::string_view decimalSeparator);

// CSV for files and the command line: a UTF-8 byte-order mark, comma, a
// point in the numbers, CR LF; what the 线元表 reader takes back.
[[nodiscard]] std::string elementSheetCsv(const Alignment& alignment, const StationMap& map);

}  // namespace tav::route
