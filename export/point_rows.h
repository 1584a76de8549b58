#pragma once

// The rows every export is written from: each stake of the four runs and the
// six named points, in chainage order, and the texts that name them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "curve_result.h"
#include "main_point_list.h"
#include "number_text.h"

namespace tav {

struct PointRow {
    double chainage = 0;
    Point centre;
    // Set for the previous HZ point, ZH, HY, QZ, YH and HZ.
    std::optional<MainPointKind> mainPoint;
    // The row as set out: its azimuth (packed DMS) and side stakes. A named
    // point takes its tangent's direction there; a stake at the same
    // chainage, where there is one, is still its own row. Empty only for a
    // named point whose side stakes cannot be computed.
    std::optional<StakeRow> stake;
};

// A row that carries its own names, as the route's stake table gives them
// (K50+622.000(2), ZH K3+217.403, 断链 ...): the table shows `name`, the
// point files `fileName` (plain ASCII, unique in the file), the centre
// stake or named point first, then its side stakes with L and R after the
// name. `row.mainPoint` is not used for naming. More pairs of side stakes,
// where asked for, go to the point files as L2/R2, L3/R3, ...
// A route stake's design heights: its centre's and each side-stake pair's
// (left, right); an empty one where the stake has none (outside the road's
// profile, beyond its cross-section).
struct PointHeights {
    std::optional<double> centre;
    std::vector<std::pair<std::optional<double>, std::optional<double>>> sides;
};

struct NamedPointRow {
    std::string name;
    std::string fileName;
    // What a named point is, for the D of P,N,E,Z,D (ZH, BP, DL ...), as the
    // single curve's files give a named point's kind; empty for a stake,
    // whose centre point is "centre".
    std::string kind;
    PointRow row;
    std::vector<std::pair<Point, Point>> moreSides;  // (left, right) of the second and later pairs
    // False where no side-stake distances were asked for: the point files
    // then carry the centre point alone, not left and right points on it.
    bool sideStakes = true;
    // Where the road has a profile: the table's 设计高程, 左边桩高程 and
    // 右边桩高程 (the first pair) and the point files' H and Z.
    std::optional<PointHeights> heights;
};

// Every stake of the four runs and the six named points, ordered by
// chainage; rows of equal chainage keep the stake table's order (a run's
// stakes before the point that closes it). A stake that the spacing rule put
// past its run's end point therefore follows that point, as its chainage says.
[[nodiscard]] std::vector<PointRow> pointRows(const CurveResult& result);

// A stake's chainage in kilometre form to the metre: K3+020, K0-020
// before K0 (kilometre_form.h).
[[nodiscard]] std::string stakeName(double chainage);
void appendStakeName(std::string& out, double chainage);


// The name of a row as the table shows it: K3+020 for a stake, the point's
// name and its chainage for a named point: ZH K3+217.403.
[[nodiscard]] std::string tableName(const PointRow& row);
void appendTableName(std::string& out, const PointRow& row);

// The kind of a named point in a point file, plain ASCII for instruments
// and CAD: ZH, HY, QZ, YH, HZ, and QHZ (前HZ) for the previous HZ point.
[[nodiscard]] std::string_view filePointName(MainPointKind kind) noexcept;

// The name of each row in a point file, in the rows' order: plain ASCII, no
// blanks, at most 16 characters for chainages below K1000, unique in the
// file. A stake is named by its chainage (K3+020); a named point by its
// chainage to the millimetre and its kind (K3+217.403ZH), so that its name
// is the same in the files of neighbouring curves: the previous HZ point is
// the previous curve's HZ and is named as that HZ (K2+845.918HZ). Where a
// name comes a second time (a run that overshoots its end point sets a
// stake at a chainage the next run sets again), the second is K3+714-2, the
// third K3+714-3. The side stakes add L and R to the row's name.
[[nodiscard]] std::vector<std::string> filePointNames(const std::vector<PointRow>& rows);

// A packed DMS azimuth as degrees, minutes and seconds, from the digits of
// its plain number text, so both columns show the same angle: 7.3727 ->
// 7°37′27″, 7.373 -> 7°37′30″, 0 -> 0°00′00″.
[[nodiscard]] std::string dmsText(double packedDms, std::string_view decimalSeparator);
void appendDmsText(std::string& out, double packedDms, std::string_view decimalSeparator);
// The same from the packed azimuth's plain text with "." (as
// writePlainNumberText gives it), written at `out`, which has room for the
// text, the separator and 12 bytes more; returns the end.
char* writeDmsTextOfPacked(char* out, std::string_view packed, std::string_view decimalSeparator);

}  // namespace tav
