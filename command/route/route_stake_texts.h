#pragma once

// The route's stake table (逐桩坐标表) as the command line writes it.
//   CSV and TSV: the headings of the single curve's point table (点名, X坐标,
//     Y坐标, 切线方位角(度.分秒), 切线方位角, 左边桩X, 左边桩Y, 右边桩X,
//     右边桩Y), four more side-stake columns for each further pair of
//     offsets (左边桩2X ...), then 线元 and 交点. A stake is named by its
//     chainage (K3+020, K3+020.500 off the metre, K50+620(2) on a 长链's
//     repeat), a key point by its kind and chainage (ZH K3+217.403), a 断链
//     point by both chainages (断链 K10+500.000=K10+480.000). Coordinates to
//     the millimetre; the azimuth in packed degree.minute-second digits and
//     as °′″, to 0.1″. CSV: UTF-8 with a byte-order mark, comma, CR LF, as
//     the program's other CSV files; TSV: LF, no mark.
//   CASS .dat (点号,编码,Y,X,H: east before north) and P,N,E,Z,D: every
//     stake as its centre point and one point per side stake, names in plain
//     ASCII for instruments and CAD (K3+020, K3+020L, K3+020R, K3+020L2 ...;
//     ZHK3+217.403, DLK10+500.000), CR LF.
// Toolkit-free.

#include <string>
#include <vector>

#include "alignment.h"
#include "route_stakes.h"

namespace tav::route {

enum class StakeTextFormat { Csv, Tsv, Cass, Pnezd };

// `jdNames` names each JD row (index of Element::jd / RouteStake::jd); empty
// when the route has no JD table.
[[nodiscard]] std::string stakeTableText(const std::vector<RouteStake>& stakes, const Alignment& alignment,
                                         const std::vector<std::string>& jdNames, std::size_t offsetPairs,
                                         StakeTextFormat format);

// BP, EP, ZH, HY, QZ, YH, HZ, ZY, YZ, GQ, JD.
[[nodiscard]] const char* keyPointName(KeyPointKind kind) noexcept;

}  // namespace tav::route
