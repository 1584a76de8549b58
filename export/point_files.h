#pragma once

// The point files a surveyor takes to CAD and to the instrument, and the
// choice among them by the file's extension.
//
// Both point files name every point in plain ASCII, write coordinates with
// three decimals and a point whatever the region (they are read by programs,
// not by people), and end each line with CR LF. A stake is three points:
// the centre stake (K3+020) and its left and right side stakes (K3+020L,
// K3+020R); a named point is three as well, named by its chainage and kind
// (K3+217.403ZH, K3+217.403ZHL, K3+217.403ZHR; the previous HZ point as the
// previous curve's HZ), so the files of neighbouring curves merge into one
// job without two names for one point or one name for two (filePointNames).
// The elevation is left empty.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "curve_result.h"
#include "point_rows.h"

namespace tav {

enum class PointFileFormat {
    Cass,       // .dat: 点号,编码,Y,X,H — east before north; the code empty
    Csv,        // .csv: the point table, for a spreadsheet
    PointList,  // .txt: P,N,E,Z,D — north = X, east = Y, D the point's kind
};

// The CASS coordinate file.
[[nodiscard]] std::string cassCoordinateFile(const CurveResult& result);

// The P,N,E,Z,D point file; D is "centre", "left" or "right" for a stake's
// points and the name of a named point.
[[nodiscard]] std::string pnezdPointFile(const CurveResult& result);

// The whole file of a format. The decimal separator is the region's, used by
// the CSV only.
[[nodiscard]] std::string pointFile(PointFileFormat format, const CurveResult& result,
                                    std::string_view decimalSeparator);

// The same files from rows that name themselves (the route's stake table):
// each row's file name, its side stakes after it.
[[nodiscard]] std::string cassCoordinateFile(const std::vector<NamedPointRow>& rows);
[[nodiscard]] std::string pnezdPointFile(const std::vector<NamedPointRow>& rows);
[[nodiscard]] std::string pointFile(PointFileFormat format, const std::vector<NamedPointRow>& rows,
                                    std::string_view decimalSeparator);
// One row's lines of those two files, for a file written out as it is made:
// the same bytes as the whole files, row after row.
void appendCassPoints(std::string& out, const NamedPointRow& row);
void appendPnezdPoints(std::string& out, const NamedPointRow& row);

// ".dat", ".csv" or ".txt".
[[nodiscard]] std::string_view fileExtension(PointFileFormat format) noexcept;

// The format a file name's extension asks for (any letter case), or nothing
// when it has none of the three.
[[nodiscard]] std::optional<PointFileFormat> formatOfFileName(std::string_view fileName) noexcept;

}  // namespace tav
