#pragma once

// The example's calculation as the window hands it to the exports, and small
// readers that take the written texts apart again, written independently of
// the writers: fields split on a separator, HTML table cells, numbers.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "curve_result.h"

namespace tav::test {

// The window's example pressed with a right (1) or left (-1) turn.
std::shared_ptr<const CurveResult> exampleResult(std::int16_t turnSign);

// A text split into lines (LF or CR LF; a last line without an end is kept)
// and each line into fields at `separator`, honouring CSV's double quotes.
std::vector<std::vector<std::string>> splitRecords(std::string_view text, char separator);

// The cells of each <tr> of an HTML table, <th> and <td> alike, with the
// character references &amp; &lt; &gt; &quot; resolved.
std::vector<std::vector<std::string>> htmlTableCells(std::string_view html);

// A number written with `decimalSeparator`, or nothing when the whole field
// is not one.
std::optional<double> parseNumber(std::string_view field, std::string_view decimalSeparator);

}  // namespace tav::test
