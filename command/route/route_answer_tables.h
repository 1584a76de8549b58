#pragma once

// The tables of 正算 (the point at a chainage and offset) and 反算 (the
// chainage and offset of a point) as the command line writes them: CSV
// (comma, UTF-8 byte-order mark, CR LF, as the program's other CSV files) or
// TSV (LF), a heading row, one row per point asked for. Coordinates, chainages and offsets to 0.1 mm; offsets signed, right
// positive; chainages in K form with the (n) of a 长链's repeat; azimuths
// in packed degree.minute-second digits and as °′″, to 0.1″.

#include <optional>
#include <string>
#include <vector>

#include "alignment.h"
#include "stationing.h"

namespace tav::route {

inline constexpr const char* kForwardHeadings[] = {"桩号", "偏距", "X坐标", "Y坐标", "切线方位角(度.分秒)",
                                                   "切线方位角"};
inline constexpr const char* kReverseHeadings[] = {"点名", "X坐标", "Y坐标", "桩号", "偏距", "线元", "交点", "说明"};

// Where the road has a profile, 正算 adds the design height at the point,
// and 反算 the measured height, the design height at the point's chainage
// and offset and 填挖 = 设计高程 − 实测高程 (positive a fill, negative a
// cut). Heights to 0.1 mm as the coordinates; an empty cell where there is
// none, with the reason in 说明.
inline constexpr const char* kForwardHeightHeadings[] = {"设计高程"};
inline constexpr const char* kReverseHeightHeadings[] = {"实测高程", "设计高程", "填挖"};

struct ForwardRow {
    Chainage chainage;
    bool showOccurrence = false;  // the chainage occurs more than once: write its (n)
    double offset = 0;
    PlanPoint point;
    double azimuth = 0;  // radians
    std::optional<double> designHeight;
};

enum class ReverseWhere { OnRoute, BeforeStart, AfterEnd, NoFoot };

struct ReverseRow {
    std::string name;
    PlanPoint point;
    ReverseWhere where = ReverseWhere::OnRoute;
    Chainage chainage;            // OnRoute; BeforeStart, AfterEnd: on the end's tangent produced
    bool showOccurrence = false;
    double offset = 0;            // right positive, square to the same line
    double beyond = 0;            // BeforeStart, AfterEnd: the distance beyond that end
    std::optional<ElementKind> element;
    std::string jd;
    // OnRoute: another perpendicular foot within the offset limit, told in
    // 说明 (偏距限内另有垂足：K0+088.1057) as the window tells it.
    std::optional<Chainage> anotherFoot;
    bool anotherShowsOccurrence = false;
    std::optional<double> measuredHeight;  // the point file's H or Z
    std::optional<double> designHeight;
    std::string heightNote;                // why there is no design height
};

[[nodiscard]] std::string forwardTable(const std::vector<ForwardRow>& rows, char delimiter);
[[nodiscard]] std::string reverseTable(const std::vector<ReverseRow>& rows, char delimiter);

// The same tables line by line, for an answer written out as it is made:
// the heading (and the CSV's byte-order mark), then each row.
// With `heights` the height columns follow.
void appendForwardHeading(std::string& out, char delimiter, bool heights = false);
void appendForwardRow(std::string& out, const ForwardRow& row, char delimiter, bool heights = false);
void appendReverseHeading(std::string& out, char delimiter, bool heights = false);
void appendReverseRow(std::string& out, const ReverseRow& row, char delimiter, bool heights = false);

// A chainage in K form to 0.1 mm with its (n) when asked: K50+622.0000(2).
[[nodiscard]] std::string chainageText4(const Chainage& chainage, bool showOccurrence);

// A signed number to four decimals, never "-0.0000".
[[nodiscard]] std::string fourDecimalText(double value);

// An azimuth (radians) in packed DMS to 0.1″ (7.372710 is 7°37′27.1″) and as
// 7°37′27.1″; the two from one rounding, so they show the same angle.
[[nodiscard]] std::string packedAzimuthText(double azimuth);
[[nodiscard]] std::string dmsAzimuthText(double azimuth);

// 直线, 缓和曲线, 圆曲线.
[[nodiscard]] std::string elementKindName(ElementKind kind);

}  // namespace tav::route
