#pragma once

// The route's stake table (逐桩坐标表) as the rows of the point writers
// (export/point_table_text.h, export/point_files.h): the clipboard's TSV and
// HTML, the CSV point table with the single curve's headings, the CASS
// coordinate file and the P,N,E,Z,D point file.
//
// Names in the tables: K3+020 for a stake at a whole metre (K3+020.500
// otherwise), the 长链's repeat with its occurrence (K50+622.000(2)), a key
// point by its kind and chainage (ZH K3+217.403), a 断链 point by both its
// chainages (断链 K50+622.760=K50+621.166). Names in the point files, plain
// ASCII and unique, as the single curve's files write them: the stake's
// chainage (K3+020), a named point's chainage to the millimetre and its kind
// (K3+217.403ZH, K4+100.000JD for an angle point, K50+622.760DL for a 断链 by
// its back chainage), a 长链's repeat with -2 (K50+622-2), and -2, -3 for
// any name that would come again. The tangent azimuth in packed DMS to
// 0.1″, in full precision.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "point_files.h"
#include "point_rows.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::route {

// The text of a key point's kind: BP, EP, ZH, HY, QZ, YH, HZ, ZY, YZ, GQ, JD.
[[nodiscard]] std::string_view keyPointName(KeyPointKind kind) noexcept;

// A critical station of the superelevation as the tables name it (超高起点,
// 双坡, 单坡, 全超高, 超高终点) and as the point files code it in ASCII
// (CGQ, SP, DP, QCG, CGZ).
[[nodiscard]] std::string_view sectionPointName(SectionPointKind kind) noexcept;
[[nodiscard]] std::string_view sectionPointCode(SectionPointKind kind) noexcept;

// What names a stake in a table's 备注: a key point by its kind (ZH, JD3),
// a critical station of the superelevation (超高起点), a 断链 by both its
// chainages; nothing for a plain stake.
[[nodiscard]] std::string stakeNote(const RouteStake& stake);

// The name of a stake as the tables show it.
[[nodiscard]] std::string stakeTableName(const RouteStake& stake);

// The rows, in the stakes' order. The side stakes of the first offset pair
// fill the table's columns; every pair goes to the point files.
[[nodiscard]] std::vector<NamedPointRow> routeStakeRows(const std::vector<RouteStake>& stakes);
// The same, for callers that hand the station map along: the stakes carry
// their displayed chainages already.
[[nodiscard]] inline std::vector<NamedPointRow> routeStakeRows(const std::vector<RouteStake>& stakes,
                                                               const StationMap& /*map*/)
{
    return routeStakeRows(stakes);
}

// The same rows one at a time, for a table written out as it is made. The
// point files' names are unique in the file, so the maker keeps those it
// has given (about 80 bytes a row); a table that needs no file names
// (`fileNames` false: the CSV and TSV) keeps nothing and leaves them empty.
class RouteStakeRowMaker {
public:
    explicit RouteStakeRowMaker(bool fileNames);
    void make(const RouteStake& stake, NamedPointRow& named);

private:
    bool fileNames_;
    std::unordered_set<std::string> taken_;
};

// A radians azimuth as packed DMS to 0.1″ (7.37275 is 7°37′27.5″), in
// [0, 360).
[[nodiscard]] double packedDmsTenthSecond(double azimuth);

}  // namespace tav::route
