// The route of a JD table: a design table typed with its printed figures,
// whose T1, T2, L, E, J, main point chainages and coordinates are checked
// against a computation written here in another way (the curvature law
// integrated by Simpson's rule in long double, T1 and T2 from where the
// curve's end tangent meets its start tangent, never p and q); the chain of
// elements it builds; its check columns; and each error, naming row and
// column.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "design_text.h"
#include "element_geometry.h"
#include "jd_route.h"

namespace tav::route {
namespace {

constexpr double kPi = std::numbers::pi;
// Tolerance in metres for figures set against the independent computation. It is fifty times
// tighter than kPrinted, so agreement at this level shows more than agreement after rounding
// would.
constexpr double kExact = 1e-5;                            // 0.01 mm
// Half a unit of the last printed place: 263.570 stands for anything from 263.5695 to 263.5705.
// The added 1e-9 lets a figure that falls right on the half pass in spite of floating-point error.
constexpr double kPrinted = 0.0005 + 1e-9;                 // a figure printed to the mm
// Half of the last printed tenth of a second, divided by 3600 because the tests compare angles in
// degrees: about 1.4e-5°.
constexpr double kPrintedSeconds = 0.05 / 3600.0 + 1e-12;  // an angle printed to 0.1″, in degrees

// ---------------------------------------------------------------------------
// The design table, as printed (直线、曲线及转角表). BP at K12+000; JD1 has
// unequal spirals, JD2 is an angle point, JD3 a pure arc, JD4 a sharp ramp
// R 30 / Ls 40, JD5 equal spirals, JD6 its first spiral given by A. The
// printed figures were computed apart from this program, by mpmath
// quadrature at 30 digits (design_table_figures.py beside this file).

struct PrintedRow {
    // An empty string in this or another field is a blank cell, which is not the same as a zero.
    // JD3 prints its spirals as "0.000" and is read with a length of 0, while JD2's blank cells
    // leave the optional inputs unset.
    const char* name;
    const char* x;
    const char* y;
    // At a JD with a curve this is ZH + T1, not a place on the road: 12536.430 + 263.570 =
    // 12800.000 for JD1. At EP it is the previous HZ plus the last straight: 15509.068 + 378.683 =
    // 15887.751.
    const char* chainage;
    // The side is written first, 右 for right and 左 for left, and the angle after it has no sign.
    // degrees() takes the two apart.
    const char* turn;
    const char* radius;
    const char* ls1;
    // Filled in for JD6, whose ls1 is blank, so that Ls1 has to come from A² / R: 300² / 600 = 150
    // m.
    const char* a1;
    const char* ls2;
    // The arc between the spirals, L less both of them: 531.678 - 120 - 150 = 261.678 for JD1.
    const char* Ly;
    const char* T1;
    const char* T2;
    const char* L;
    const char* E;
    // What the road saves against going by way of the JD, T1 + T2 - L: 263.570 + 276.894 - 531.678
    // = 8.786 for JD1.
    const char* J;
    const char* ZH;
    const char* HY;
    // The place where half the angle has been turned, which is not half of L when the spirals
    // differ. JD1's half length would give K12+802.269, while its QZ is at K12+794.769.
    const char* QZ;
    const char* YH;
    const char* HZ;
    const char* distance;
    const char* azimuth;
    // The leg to the next JD less the tangents at its two ends. JD1 to JD2 is 600.000 - 276.894 -
    // 0 = 323.106, as the angle point JD2 has no tangent length.
    const char* straight;
};

// clang-format off
const std::vector<PrintedRow> kDesignTable = {
    {"BP", "3421876.123", "512345.678", "K12+000.000", "", "", "", "", "", "", "", "", "", "", "",
     "", "", "", "", "", "800.000", "45°12′00.1″", "536.430"},
    {"JD1", "3422439.830", "512913.335", "K12+800.000", "右 28°24′36.0″", "800", "120.000", "", "150.000",
     "261.678", "263.570", "276.894", "531.678", "26.237", "8.786",
     "K12+536.430", "K12+656.430", "K12+794.769", "K12+918.108", "K13+068.108", "600.000", "73°36′36.1″", "323.106"},
    {"JD2", "3422609.134", "513488.953", "K13+391.214", "左 2°15′36.1″", "", "", "", "", "", "", "", "", "", "",
     "", "", "", "", "", "500.000", "71°21′00.1″", "341.285"},
    {"JD3", "3422769.027", "513962.698", "K13+891.215", "左 12°04′48.0″", "1500", "0.000", "", "0.000",
     "316.253", "158.715", "158.715", "316.253", "8.373", "1.177",
     "K13+732.500", "K13+732.500", "K13+890.626", "K14+048.753", "K14+048.753", "400.000", "59°16′12.1″", "179.455"},
    {"JD4", "3422973.424", "514306.532", "K14+290.038", "右 105°13′48.2″", "30", "40.000", "", "40.000",
     "15.098", "61.829", "61.829", "95.098", "23.012", "28.561",
     "K14+228.208", "K14+268.208", "K14+275.757", "K14+283.307", "K14+323.307", "350.000", "164°30′00.3″", "90.443"},
    {"JD5", "3422636.153", "514400.065", "K14+611.477", "左 40°27′00.3″", "400", "100.000", "", "100.000",
     "182.395", "197.727", "197.727", "382.395", "27.393", "13.060",
     "K14+413.750", "K14+513.750", "K14+604.947", "K14+696.145", "K14+796.145", "699.999", "124°03′00.0″", "249.730"},
    {"JD6", "3422244.212", "514980.049", "K15+298.417", "右 33°14′59.9″", "600", "", "300", "80.000",
     "233.193", "252.542", "221.317", "463.193", "27.292", "10.667",
     "K15+045.875", "K15+195.875", "K15+294.971", "K15+429.068", "K15+509.068", "600.000", "157°17′59.9″", "378.683"},
    {"EP", "3421690.689", "515211.593", "K15+887.751", "", "", "", "", "", "", "", "", "", "", "",
     "", "", "", "", "", "", "", ""},
};
// clang-format on

double number(std::string_view text)
{
    // A text that cannot be read marks the test as failed but does not stop it, and the 0 set here
    // is returned, so the remaining cells are still looked at.
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << text;
    return value;
}

std::optional<double> optionalNumber(std::string_view text)
{
    // Keeps a blank cell apart from a written zero. The spiral lengths and A need this, since a
    // blank Ls1 lets A1 decide while a written one counts before it.
    if (text.empty()) return std::nullopt;
    return number(text);
}

double chainage(std::string_view text)
{
    // "K12+536.430" is read as 12536.430 m. Blank text fails the test, so callers first check that
    // the cell holds something.
    const std::optional<double> value = readKilometreChainage(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(0);
}

// "右 28°24′36.0″" as degrees, and its direction.
double degrees(std::string_view text, int* turn = nullptr)
{
    // Stays 0 for text without a side, as in the azimuth column, and such text is read from its
    // first character.
    int direction = 0;
    if (text.starts_with("右")) direction = 1;
    if (text.starts_with("左")) direction = -1;
    // 右 and 左 take the same number of bytes in UTF-8, so the length of "右 " cuts off either one
    // together with the space after it.
    if (direction != 0) text.remove_prefix(std::string_view("右 ").size());
    if (turn) *turn = direction;
    // With the side removed the rest is a plain angle: 28°24′36.0″ is 28 + 24/60 + 36/3600 =
    // 28.41°. The result is a size, so a left turn comes back positive and its direction goes out
    // through `turn`.
    const std::optional<DmsAngle> angle = readSignedDmsText(text);
    EXPECT_TRUE(angle.has_value()) << text;
    return angle ? decimalDegrees(*angle) : 0.0;
}

// Ties a check column of the computed table to the printed cell it is read from. The member
// pointer lets one loop in tableOf go through the cells, and isChainage picks the reader:
// chainage() for K texts, number() for plain metres.
struct CheckCell {
    JdColumn column;
    const char* PrintedRow::*cell;
    bool isChainage;
};
// Turn and Azimuth are left out because they are angles, and tableOf adds them itself. The JD's
// own chainage is absent too, since it goes into the row's `chainage` and not among the checks.
const CheckCell kCheckCells[] = {
    {JdColumn::Ly, &PrintedRow::Ly, false},       {JdColumn::T1, &PrintedRow::T1, false},
    {JdColumn::T2, &PrintedRow::T2, false},       {JdColumn::L, &PrintedRow::L, false},
    {JdColumn::E, &PrintedRow::E, false},         {JdColumn::J, &PrintedRow::J, false},
    {JdColumn::ZH, &PrintedRow::ZH, true},        {JdColumn::HY, &PrintedRow::HY, true},
    {JdColumn::QZ, &PrintedRow::QZ, true},        {JdColumn::YH, &PrintedRow::YH, true},
    {JdColumn::HZ, &PrintedRow::HZ, true},        {JdColumn::Distance, &PrintedRow::distance, false},
    {JdColumn::Straight, &PrintedRow::straight, false},
};

// The table as a reader gives it: inputs, and every printed result as a
// check value (when `withChecks`).
JdTable tableOf(const std::vector<PrintedRow>& printed, bool withChecks = true)
{
    JdTable table;
    table.name = "测试路线";
    // Rows are numbered on from here, so the point at index i has source row i + 2. The expected
    // rows in the error and typo tests rest on this: JD3, index 3, is row 5.
    int sourceRow = 2;  // row 1 is the header
    for (const PrintedRow& p : printed) {
        JdRow row;
        row.sourceRow = sourceRow++;
        row.name = p.name;
        row.point = {number(p.x), number(p.y)};
        if (*p.chainage) row.chainage = chainage(p.chainage);
        // A blank radius becomes 0, which makes the point an angle point without a curve, as BP,
        // JD2 and EP show.
        row.radius = optionalNumber(p.radius).value_or(0);
        // These three stay unset when the cell is blank, so JD6 reaches computeJdRoute with an A1
        // and no Ls1.
        row.ls1 = optionalNumber(p.ls1);
        row.a1 = optionalNumber(p.a1);
        row.ls2 = optionalNumber(p.ls2);
        if (withChecks) {
            for (const CheckCell& c : kCheckCells) {
                const char* text = p.*c.cell;
                // A blank cell gives no check at all. A check of 0 would be compared with the
                // computed figure and reported as a difference.
                if (!*text) continue;
                row.checks.push_back({c.column, c.isChainage ? chainage(text) : number(text), 0});
            }
            if (*p.turn) {
                JdCheck turn{JdColumn::Turn, 0, 0};
                // One call fills both parts of the check: the returned size in degrees goes to
                // `value`, and the side, 1 or -1, is written through the pointer. A cell with the
                // right angle but the wrong side can thus be told from a correct one.
                turn.value = degrees(p.turn, &turn.turn);
                row.checks.push_back(turn);
            }
            if (*p.azimuth) row.checks.push_back({JdColumn::Azimuth, degrees(p.azimuth), 0});
        }
        table.rows.push_back(row);
    }
    return table;
}

// ---------------------------------------------------------------------------
// The independent computation: a curve integrated from ZH in its own frame
// (x along the incoming tangent, y toward the inside of the turn).

struct LocalPoint {
    long double x = 0;
    long double y = 0;
};

// One curve worked out from its curvature law alone, as the reference for computeJdRoute. Lengths
// are in metres and angles in radians. The turn is positive whichever side the road bends to, and
// independentRoute puts the side back when it places points in the plane.
struct IndependentCurve {
    long double R = 0, ls1 = 0, ls2 = 0, alpha = 0, Ly = 0, L = 0;
    long double T1 = 0, T2 = 0, E = 0, J = 0;
    long double toQZ = 0;  // from ZH to where the tangent has turned alpha / 2

    // Heading at s from ZH: the clothoid's s² / 2 R Ls, the arc's s / R, the
    // second clothoid mirrored from HZ.
    [[nodiscard]] long double heading(long double s) const
    {
        // Without a first spiral, s = 0 still comes here and the formula would be 0 / 0, hence the
        // test on ls1.
        if (s <= ls1) return ls1 > 0 ? s * s / (2 * R * ls1) : 0.0L;
        // The arc starts with the angle the first spiral has already turned, ls1 / 2R. For JD4
        // that is 40 / 60 = 0.667 rad.
        if (s <= ls1 + Ly) return ls1 / (2 * R) + (s - ls1) / R;
        // The distance still to go to HZ. The heading falls short of alpha by what a spiral of
        // that length turns, so it reaches alpha at s = L. With ls2 = 0 the arc ends at L, so an s
        // up to L does not get as far as this division.
        const long double r = L - s;
        return alpha - r * r / (2 * R * ls2);
    }

    // Simpson's rule on each piece of one law up to s.
    [[nodiscard]] LocalPoint pointAt(long double s) const
    {
        LocalPoint sum;
        // The places where the curvature law changes. Simpson's rule loses its accuracy across
        // such a break, so each piece is integrated by itself and the results are added up.
        const long double cuts[] = {0, ls1, ls1 + Ly, L};
        for (int piece = 0; piece < 3; ++piece) {
            const long double a = cuts[piece];
            // The piece that holds s is cut off there. Pieces beyond s, and those of no length
            // such as a missing spiral, end up with b <= a and are skipped.
            const long double b = std::min(cuts[piece + 1], s);
            if (b <= a) continue;
            // Must be even, because Simpson's rule takes the panels in pairs.
            const int panels = 4000;
            const long double h = (b - a) / panels;
            for (int i = 0; i <= panels; ++i) {
                // Simpson's weights 1, 4, 2, 4, ..., 2, 4, 1; the division by 3 follows in the
                // sums below.
                const long double w = (i == 0 || i == panels) ? 1 : (i % 2 == 1 ? 4 : 2);
                // Inside the piece, so a node on a cut takes this piece's law.
                const long double t = std::clamp(a + i * h, a + 1e-15L, b - 1e-15L);
                const long double th = heading(t);
                // A step ds at heading th moves cos(th) ds along the incoming tangent and sin(th)
                // ds toward the inside, so summing these gives the point at s.
                sum.x += w * h / 3 * cosl(th);
                sum.y += w * h / 3 * sinl(th);
            }
        }
        return sum;
    }
};

// Derives the whole curve from R, the two spiral lengths and the turn. The turn has to be
// positive, so callers pass its size, and its sine must not be zero because T2 is divided by it.
IndependentCurve independentCurve(double R, double ls1, double ls2, double alphaRadians)
{
    IndependentCurve c;
    c.R = R;
    c.ls1 = ls1;
    c.ls2 = ls2;
    c.alpha = alphaRadians;
    // The spirals turn ls1 / 2R and ls2 / 2R, and the arc makes up the rest at 1 / R per metre.
    // For JD1 the turn of 28.41° is 0.49585 rad, or 396.678 m on R 800; less 60 and 75 that leaves
    // 261.678 m.
    c.Ly = c.R * (c.alpha - c.ls1 / (2 * c.R) - c.ls2 / (2 * c.R));
    c.L = c.ls1 + c.Ly + c.ls2;
    const LocalPoint end = c.pointAt(c.L);
    // The end tangent through `end` at heading alpha meets y = 0 at the JD.
    c.T2 = end.y / sinl(c.alpha);
    // Going back from the curve's end by T2 along the end tangent reaches the JD on the x axis.
    // Its x is T1, since ZH is the origin. Past a right angle the cosine is negative and T1 comes
    // out longer than end.x.
    c.T1 = end.x - c.T2 * cosl(c.alpha);
    c.J = c.T1 + c.T2 - c.L;
    // Where the heading is alpha / 2, found by bisection on the law.
    long double lo = 0;
    // The heading rises steadily from 0 at ZH to alpha at HZ, so alpha / 2 is met at one place
    // between these bounds, whether it lies on a spiral or on the arc.
    long double hi = c.L;
    // Far more halvings than a long double has bits, so the bounds have closed in as far as they
    // can by the end.
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        (c.heading(mid) < c.alpha / 2 ? lo : hi) = mid;
    }
    c.toQZ = (lo + hi) / 2;
    const LocalPoint qz = c.pointAt(c.toQZ);
    // In this frame the JD lies at (T1, 0), so E is the plain distance from there to QZ.
    c.E = std::hypot(static_cast<double>(qz.x - c.T1), static_cast<double>(qz.y));
    return c;
}

// Azimuth in radians from the x axis toward y, brought into 0 to 2π. A leg pointing straight along
// -y gives -π/2 from atan2 and 3π/2 here.
double azimuthOf(PlanPoint a, PlanPoint b)
{
    const double az = std::atan2(b.y - a.y, b.x - a.x);
    return az < 0 ? az + 2 * kPi : az;
}

// The whole design computed independently: each JD's curve, its stations and
// its main points placed from the JD along the two tangents.
struct IndependentRow {
    // False for BP, EP and angle points. The curve, its main point stations and its plane points
    // then keep their zeros, and jd is the station to use.
    bool curve = false;
    // 1 for a right turn, -1 for a left one; alpha holds the size without the sign.
    int turn = 0;
    double alpha = 0;
    IndependentCurve c;
    double jd = 0, ZH = 0, HY = 0, QZ = 0, YH = 0, HZ = 0;
    // Plane coordinates of the main points, while the names without the p above are their
    // stations.
    PlanPoint pZH, pHY, pQZ, pYH, pHZ;
};

// Works in two passes: first the shape and place of each curve, which need just the neighbouring
// JDs, then the stations, which run on from BP. It does not check that the curves fit on their
// legs, so it still gives T1 and T2 for a table whose curves overlap. BP must have a chainage.
std::vector<IndependentRow> independentRoute(const JdTable& table)
{
    const std::size_t n = table.rows.size();
    std::vector<IndependentRow> out(n);
    // BP and EP have no turn, as one leg is missing on either side, so their rows keep the
    // defaults here.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double in = azimuthOf(table.rows[i - 1].point, table.rows[i].point);
        const double outAz = azimuthOf(table.rows[i].point, table.rows[i + 1].point);
        // Brings the difference into -π to π, so a turn across the x axis comes out right: from
        // 350° to 10° is 20° to the right, not 340° to the left.
        const double turn = std::remainder(outAz - in, 2 * kPi);
        IndependentRow& r = out[i];
        r.turn = turn > 0 ? 1 : -1;
        r.alpha = std::abs(turn);
        const JdRow& row = table.rows[i];
        // An angle point leaves here with its turn and alpha set but no curve.
        if (row.radius <= 0) continue;
        r.curve = true;
        // A written length counts before A; without it A² / R gives the length, 300² / 600 = 150
        // for JD6. With neither there is no spiral.
        const double ls1 = row.ls1 ? *row.ls1 : (row.a1 ? *row.a1 * *row.a1 / row.radius : 0.0);
        const double ls2 = row.ls2 ? *row.ls2 : (row.a2 ? *row.a2 * *row.a2 / row.radius : 0.0);
        r.c = independentCurve(row.radius, ls1, ls2, r.alpha);
        // Local (x, y) to the plane: x along the incoming tangent from ZH, y to
        // the turn's side.
        const auto T1 = static_cast<double>(r.c.T1);
        // ZH lies T1 back from the JD along the incoming leg, and it is the origin of the curve's
        // own frame.
        const PlanPoint zh{row.point.x - T1 * std::cos(in), row.point.y - T1 * std::sin(in)};
        auto place = [&](long double s) {
            const LocalPoint p = r.c.pointAt(s);
            // The inside of the turn is a quarter circle to the right or left of the incoming leg.
            // This is where the side enters, as the local curve bends toward positive y either
            // way.
            const double side = in + r.turn * kPi / 2;
            return PlanPoint{zh.x + static_cast<double>(p.x) * std::cos(in) + static_cast<double>(p.y) * std::cos(side),
                             zh.y + static_cast<double>(p.x) * std::sin(in) + static_cast<double>(p.y) * std::sin(side)};
        };
        r.pZH = zh;
        // Without a first spiral ls1 is 0 and HY falls on ZH. JD3 prints K13+732.500 for both.
        r.pHY = place(r.c.ls1);
        r.pQZ = place(r.c.toQZ);
        r.pYH = place(r.c.ls1 + r.c.Ly);
        r.pHZ = place(r.c.L);
    }
    // Stations: each ZH the previous HZ plus the straight between.
    double station = *table.rows.front().chainage;
    // BP has no curve, so its chainage is the start of the road as it stands.
    out.front().jd = station;
    double previousT2 = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const double leg = std::hypot(table.rows[i].point.x - table.rows[i - 1].point.x,
                                      table.rows[i].point.y - table.rows[i - 1].point.y);
        IndependentRow& r = out[i];
        const double T1 = r.curve ? static_cast<double>(r.c.T1) : 0.0;
        // Before this line `station` is the end of the last curve, or the last point that has
        // none; adding the straight brings it to this curve's ZH. For JD2: 13068.108 + 600.000 -
        // 276.894 - 0 = 13391.214.
        station += leg - previousT2 - T1;
        // Taken by angle points and by EP. The road passes through the point itself, so the next
        // leg counts from there in full.
        if (!r.curve) {
            r.jd = station;
            previousT2 = 0;
            continue;
        }
        r.ZH = station;
        r.HY = station + static_cast<double>(r.c.ls1);
        r.QZ = station + static_cast<double>(r.c.toQZ);
        r.YH = r.HY + static_cast<double>(r.c.Ly);
        r.HZ = r.YH + static_cast<double>(r.c.ls2);
        r.jd = r.ZH + T1;
        // The next leg goes on from HZ, not from the JD. Adding legs from JD to JD would overstate
        // the road by J at every curve: K12+800 plus 600 gives K13+400 for JD2, 8.786 m too far.
        station = r.HZ;
        previousT2 = static_cast<double>(r.c.T2);
    }
    return out;
}

// Returns pointers into route.problems, so the route has to be kept in a variable for as long as
// they are used; passing a temporary would leave them dangling.
std::vector<const RouteProblem*> problemsOfKind(const JdRoute& route, ProblemKind kind)
{
    std::vector<const RouteProblem*> found;
    for (const RouteProblem& p : route.problems)
        if (p.kind == kind) found.push_back(&p);
    return found;
}

// ---------------------------------------------------------------------------

TEST(JdRoute, DesignTableMatchesTheIndependentComputationToAHundredthOfAMillimetre)
{
    const JdTable table = tableOf(kDesignTable);
    const JdRoute route = computeJdRoute(table);
    ASSERT_EQ(route.curves.size(), table.rows.size());
    const std::vector<IndependentRow> ref = independentRoute(table);
    // BP and EP have no curve to compare. EP's station, which gathers the lengths of everything
    // before it, is compared after the loop.
    for (std::size_t i = 1; i + 1 < table.rows.size(); ++i) {
        SCOPED_TRACE(table.rows[i].name);
        const JdCurve& c = route.curves[i];
        const IndependentRow& r = ref[i];
        EXPECT_EQ(c.turn, r.turn);
        EXPECT_NEAR(c.alpha, r.alpha, 1e-12);
        EXPECT_EQ(c.hasCurve, r.curve);
        EXPECT_NEAR(c.jdStation, r.jd, kExact);
        if (!r.curve) continue;
        EXPECT_NEAR(c.T1, static_cast<double>(r.c.T1), kExact);
        EXPECT_NEAR(c.T2, static_cast<double>(r.c.T2), kExact);
        EXPECT_NEAR(c.Ly, static_cast<double>(r.c.Ly), kExact);
        EXPECT_NEAR(c.L, static_cast<double>(r.c.L), kExact);
        EXPECT_NEAR(c.E, static_cast<double>(r.c.E), kExact);
        EXPECT_NEAR(c.J, static_cast<double>(r.c.J), kExact);
        const double stations[][2] = {
            {c.KZH, r.ZH}, {c.KHY, r.HY}, {c.KQZ, r.QZ}, {c.KYH, r.YH}, {c.KHZ, r.HZ}};
        for (const auto& s : stations) EXPECT_NEAR(s[0], s[1], kExact);
        const PlanPoint points[][2] = {
            {c.ZH, r.pZH}, {c.HY, r.pHY}, {c.QZ, r.pQZ}, {c.YH, r.pYH}, {c.HZ, r.pHZ}};
        for (const auto& p : points) {
            EXPECT_NEAR(p[0].x, p[1].x, kExact);
            EXPECT_NEAR(p[0].y, p[1].y, kExact);
        }
    }
    EXPECT_NEAR(route.curves.back().jdStation, ref.back().jd, kExact);
}

TEST(JdRoute, DesignTableReproducesItsPrintedFiguresToTheMillimetreAndTheTenthOfASecond)
{
    const JdTable table = tableOf(kDesignTable);
    const JdRoute route = computeJdRoute(table);
    ASSERT_EQ(route.curves.size(), kDesignTable.size());
    for (std::size_t i = 0; i < kDesignTable.size(); ++i) {
        const PrintedRow& p = kDesignTable[i];
        const JdCurve& c = route.curves[i];
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(c.jdStation, chainage(p.chainage), kPrinted);
        if (*p.turn) {
            int turn = 0;
            EXPECT_NEAR(c.alpha * 180 / kPi, degrees(p.turn, &turn), kPrintedSeconds);
            EXPECT_EQ(c.turn, turn);
        }
        if (*p.azimuth) {
            EXPECT_NEAR(c.azimuthToNext * 180 / kPi, degrees(p.azimuth), kPrintedSeconds);
        }
        if (*p.distance) {
            EXPECT_NEAR(c.distanceToNext, number(p.distance), kPrinted);
        }
        if (*p.straight) {
            EXPECT_NEAR(c.straightToNext, number(p.straight), kPrinted);
        }
        // BP, the angle point JD2 and EP print no curve figures, and reading their blank cells
        // would fail the test.
        if (!*p.T1) continue;
        const double figures[][2] = {
            {c.T1, number(p.T1)}, {c.T2, number(p.T2)}, {c.Ly, number(p.Ly)}, {c.L, number(p.L)},
            {c.E, number(p.E)},   {c.J, number(p.J)},   {c.KZH, chainage(p.ZH)}, {c.KHY, chainage(p.HY)},
            {c.KQZ, chainage(p.QZ)}, {c.KYH, chainage(p.YH)}, {c.KHZ, chainage(p.HZ)}};
        for (const auto& f : figures) EXPECT_NEAR(f[0], f[1], kPrinted);
    }
    // The printed check cells all agree: the one remark is the angle point.
    ASSERT_EQ(route.problems.size(), 1u) << problemText(route.problems.front());
    // This warning comes from JD2 having no radius, not from a printed cell, so it stays even when
    // every figure agrees.
    EXPECT_EQ(route.problems[0].kind, ProblemKind::AnglePoint);
    EXPECT_EQ(route.problems[0].jd, "JD2");
    EXPECT_EQ(route.problems[0].severity, Severity::Warning);
}

TEST(JdRoute, ElementsChainWithoutGapsAndEndAtEp)
{
    const JdTable table = tableOf(kDesignTable, false);
    const JdRoute route = computeJdRoute(table);
    const Alignment& a = route.alignment;
    using K = ElementKind;
    // BP straight, JD1 spiral-arc-spiral, straight to the angle point JD2 and
    // on, JD3 an arc alone, JD4..JD6 spiral-arc-spiral, the last straight.
    const std::vector<ElementKind> kinds = {K::Line, K::Clothoid, K::Arc, K::Clothoid, K::Line, K::Line,
                                            K::Arc, K::Line, K::Clothoid, K::Arc, K::Clothoid, K::Line,
                                            K::Clothoid, K::Arc, K::Clothoid, K::Line, K::Clothoid, K::Arc,
                                            K::Clothoid, K::Line};
    // Has to stop the test on a mismatch, because the loops and the fixed indexes further down
    // rely on these twenty elements.
    ASSERT_EQ(a.elements.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(a.elements[i].kind, kinds[i]) << i;
    EXPECT_EQ(a.elements.front().start, table.rows.front().point);
    EXPECT_EQ(a.elements.front().startStation, 12000.0);
    for (std::size_t i = 0; i + 1 < a.elements.size(); ++i) {
        SCOPED_TRACE(i);
        const Element& e = a.elements[i];
        const Element& next = a.elements[i + 1];
        const Pose end = endPose(e);
        EXPECT_NEAR(end.point.x, next.start.x, 1e-6);
        EXPECT_NEAR(end.point.y, next.start.y, 1e-6);
        EXPECT_NEAR(e.startStation + e.length, next.startStation, 1e-9);
        EXPECT_GT(e.length, 0.0);
        // Tangent continuous, except at the angle point JD2.
        if (next.start != table.rows[2].point) {
            EXPECT_NEAR(std::remainder(end.azimuth - next.startAzimuth, 2 * kPi), 0.0, 1e-10);
        }
        // Curvature continuous into and out of every spiral.
        if (e.kind == ElementKind::Clothoid || next.kind == ElementKind::Clothoid) {
            // A spiral runs between the straight's 0 and the arc's 1 / R, so no jump is allowed at
            // either of its ends. Joints without a spiral are left out, since JD3's plain arc does
            // jump from 0 to -1/1500 where it meets the straight.
            EXPECT_NEAR(end.curvature, next.startCurvature, 1e-12);
        }
    }
    const Pose last = endPose(a.elements.back());
    EXPECT_NEAR(last.point.x, table.rows.back().point.x, 1e-6);
    EXPECT_NEAR(last.point.y, table.rows.back().point.y, 1e-6);
    // The same length summed in two ways, along the elements and through the JD stations, has to
    // give one end.
    EXPECT_DOUBLE_EQ(endStation(a), route.curves.back().jdStation);
    // Curvatures signed by the turn: JD1 right, JD3 left.
    EXPECT_NEAR(a.elements[2].startCurvature, 1.0 / 800, 1e-15);
    // Index 6 is JD3's arc: one straight, three elements of JD1 and the two straights around JD2
    // come before it.
    EXPECT_NEAR(a.elements[6].startCurvature, -1.0 / 1500, 1e-15);
}

TEST(JdRoute, KeyPointsNameEveryMainPointInStationOrder)
{
    const JdRoute route = computeJdRoute(tableOf(kDesignTable, false));
    using K = KeyPointKind;
    // The number is the row's index in the table, 0 for BP and 7 for EP. The kinds depend on the
    // curve: without one a point gives a single JD, and without spirals JD3 gives ZY, QZ and YZ in
    // place of the five points.
    const std::vector<std::pair<KeyPointKind, int>> expected = {
        {K::BP, 0}, {K::ZH, 1}, {K::HY, 1}, {K::QZ, 1}, {K::YH, 1}, {K::HZ, 1}, {K::JD, 2},
        {K::ZY, 3}, {K::QZ, 3}, {K::YZ, 3}, {K::ZH, 4}, {K::HY, 4}, {K::QZ, 4}, {K::YH, 4},
        {K::HZ, 4}, {K::ZH, 5}, {K::HY, 5}, {K::QZ, 5}, {K::YH, 5}, {K::HZ, 5}, {K::ZH, 6},
        {K::HY, 6}, {K::QZ, 6}, {K::YH, 6}, {K::HZ, 6}, {K::EP, 7}};
    const std::vector<KeyPoint>& keys = route.alignment.keyPoints;
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].kind, expected[i].first) << i;
        EXPECT_EQ(keys[i].jd, expected[i].second) << i;
        if (i > 0) {
            // Equal stations are allowed, so two main points may share a place.
            EXPECT_GE(keys[i].station, keys[i - 1].station) << i;
        }
    }
    EXPECT_NEAR(keys[6].station, chainage("K13+391.214"), kPrinted);
    EXPECT_NEAR(keys[12].station, chainage("K14+275.757"), kPrinted);
}

TEST(JdRoute, ClothoidParameterGivesTheSpiralLengthAndIsComparedWhenBothAreGiven)
{
    // JD6 gives A1 = 300 on R 600: Ls1 = 150.
    const JdRoute route = computeJdRoute(tableOf(kDesignTable, false));
    // An error would leave the curves empty, and the index 6 below would then reach past the end.
    ASSERT_FALSE(route.curves.empty());
    EXPECT_DOUBLE_EQ(route.curves[6].ls1, 150.0);

    // Ls1 written beside an A1 that does not match: Ls1 counts, A1 is flagged.
    JdTable table = tableOf(kDesignTable, false);
    table.rows[6].ls1 = 150.0;
    // An A1 of 301 would mean Ls1 = 301² / 600, about 151.0 m, against the 150 m written beside
    // it.
    table.rows[6].a1 = 301.0;
    const JdRoute both = computeJdRoute(table);
    EXPECT_DOUBLE_EQ(both.curves[6].ls1, 150.0);
    const auto flagged = problemsOfKind(both, ProblemKind::CheckDiffers);
    ASSERT_EQ(flagged.size(), 1u);
    EXPECT_EQ(flagged[0]->jd, "JD6");
    EXPECT_EQ(flagged[0]->column, JdColumn::A1);
    EXPECT_DOUBLE_EQ(flagged[0]->given, 301.0);
    // The figure offered in place of A1 is worked back from the length that counted: √(600 · 150)
    // = 300.
    EXPECT_NEAR(flagged[0]->computed, 300.0, 1e-9);
}

// ---------------------------------------------------------------------------
// Check columns: a typo in one printed cell is a warning on that cell.

struct TypoCase {
    const char* name;
    // Index into kDesignTable; the row named in the message is this plus 2.
    std::size_t row;
    const char* PrintedRow::*cell;
    const char* typo;
    ProblemKind kind;
    JdColumn column;
};

TEST(JdRouteChecks, ATypoInAPrintedCellIsAWarningOnThatCellWithBothFigures)
{
    // Each case spoils one cell and must bring out one warning. Results go to CheckDiffers, while
    // a JD or EP chainage goes to ChainageDiffers, whose message speaks of a 断链. The smallest slip
    // in a length here is 2 mm and in an angle 2″.
    const std::vector<TypoCase> cases = {
        {"T1 with two digits swapped", 3, &PrintedRow::T1, "158.751", ProblemKind::CheckDiffers, JdColumn::T1},
        {"E off by 2 mm", 4, &PrintedRow::E, "23.014", ProblemKind::CheckDiffers, JdColumn::E},
        {"J copied from the row above", 5, &PrintedRow::J, "28.561", ProblemKind::CheckDiffers, JdColumn::J},
        {"HY a metre out", 5, &PrintedRow::HY, "K14+512.750", ProblemKind::CheckDiffers, JdColumn::HY},
        {"turn to the wrong side", 4, &PrintedRow::turn, "左 105°13′48.2″", ProblemKind::CheckDiffers, JdColumn::Turn},
        {"turn 2″ out", 1, &PrintedRow::turn, "右 28°24′38.0″", ProblemKind::CheckDiffers, JdColumn::Turn},
        {"azimuth 10″ out", 2, &PrintedRow::azimuth, "71°21′10.1″", ProblemKind::CheckDiffers, JdColumn::Azimuth},
        {"straight a digit off", 6, &PrintedRow::straight, "387.683", ProblemKind::CheckDiffers, JdColumn::Straight},
        {"JD chainage off: typo or unlisted 断链", 6, &PrintedRow::chainage, "K15+398.417", ProblemKind::ChainageDiffers,
         JdColumn::Chainage},
        {"EP chainage off", 7, &PrintedRow::chainage, "K15+887.758", ProblemKind::ChainageDiffers, JdColumn::Chainage},
    };
    for (const TypoCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PrintedRow> printed = kDesignTable;
        // Kept before the cell is overwritten, since it is the figure the program should compute.
        const char* original = printed[c.row].*c.cell;
        printed[c.row].*c.cell = c.typo;
        const JdRoute route = computeJdRoute(tableOf(printed));
        ASSERT_FALSE(route.curves.empty());
        std::vector<const RouteProblem*> remarks;
        for (const RouteProblem& p : route.problems)
            if (p.kind != ProblemKind::AnglePoint) remarks.push_back(&p);
        ASSERT_EQ(remarks.size(), 1u);
        const RouteProblem& p = *remarks[0];
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.severity, Severity::Warning);
        EXPECT_EQ(p.jd, kDesignTable[c.row].name);
        EXPECT_EQ(p.row, static_cast<int>(c.row) + 2);
        EXPECT_TRUE(p.hasColumn);
        EXPECT_EQ(p.column, c.column);
        // The computed figure is the printed one, up to its rounding.
        const bool angle = c.column == JdColumn::Turn || c.column == JdColumn::Azimuth;
        // Just the chainage columns used in the cases above are listed. A new case on ZH, QZ, YH
        // or HZ has to be added here, or its K text would be handed to number().
        const bool chain = c.column == JdColumn::Chainage || c.column == JdColumn::HY;
        const double printedValue = angle ? degrees(original) : chain ? chainage(original) : number(original);
        const double typedValue = angle ? degrees(c.typo) : chain ? chainage(c.typo) : number(c.typo);
        // Sizes are compared because degrees() gives the angle without its side. In the wrong-side
        // case both figures are 105°13′48.2″, and only the direction differs.
        EXPECT_NEAR(std::abs(p.computed), printedValue, angle ? kPrintedSeconds : kPrinted);
        EXPECT_NEAR(std::abs(p.given), typedValue, 1e-9);
        const std::string text = problemText(p);
        EXPECT_NE(text.find(kDesignTable[c.row].name), std::string::npos) << text;
        if (c.kind == ProblemKind::ChainageDiffers) {
            EXPECT_NE(text.find("断链"), std::string::npos) << text;
        }
    }
}

TEST(JdRouteChecks, AFigureWithinAMillimetreOrASecondIsNotReported)
{
    std::vector<PrintedRow> printed = kDesignTable;
    // Each within a millimetre or a second of the computed figure.
    printed[1].T1 = "263.5708";
    // 0.9″ more than the printed angle, just inside a second; a cell 2″ out is reported in the
    // typo test.
    printed[1].turn = "右 28°24′36.9″";
    printed[4].HZ = "K14+323.3075";
    const JdRoute route = computeJdRoute(tableOf(printed));
    // The angle point's warning is in the list for this table, so back() has something to show in
    // the failure message.
    EXPECT_TRUE(problemsOfKind(route, ProblemKind::CheckDiffers).empty()) << problemText(route.problems.back());
}

TEST(JdRouteChecks, ChainagesAfterA断链AreComparedAsDisplayed)
{
    // A 短链 of 20 m on the straight between JD4 and JD5: the design prints
    // JD5 onward 20 m on.
    std::vector<PrintedRow> shifted = kDesignTable;
    // The rows are JD5, JD6 and EP; the cells are the chainages of the JD, ZH, HY, QZ, YH and HZ.
    // Each is 20 m more than in the design table, so JD5 goes from K14+611.477 to K14+631.477.
    const char* after[][7] = {
        {"K14+631.477", "K14+433.750", "K14+533.750", "K14+624.947", "K14+716.145", "K14+816.145"},
        {"K15+318.417", "K15+065.875", "K15+215.875", "K15+314.971", "K15+449.068", "K15+529.068"},
        {"K15+907.751", "", "", "", "", ""},
    };
    for (std::size_t k = 0; k < 3; ++k) {
        PrintedRow& row = shifted[5 + k];
        row.chainage = after[k][0];
        // EP has no curve, so its row changes nothing but the chainage.
        if (*after[k][1]) {
            row.ZH = after[k][1];
            row.HY = after[k][2];
            row.QZ = after[k][3];
            row.YH = after[k][4];
            row.HZ = after[k][5];
        }
    }
    JdTable withEquation = tableOf(shifted);
    // The chainage reads 14400 up to this place and 14420 from it on. It lies on the straight
    // between JD4's HZ at K14+323.307 and JD5's ZH at K14+413.750, so no curve is cut by it.
    withEquation.equations.push_back({14400.0, 14420.0, "短链 20 m", 12});
    const JdRoute route = computeJdRoute(withEquation);
    ASSERT_FALSE(route.curves.empty());
    EXPECT_TRUE(problemsOfKind(route, ProblemKind::ChainageDiffers).empty());
    EXPECT_TRUE(problemsOfKind(route, ProblemKind::CheckDiffers).empty());
    ASSERT_EQ(route.alignment.equations.size(), 1u);

    // The same printed table without the equation: each chainage after it
    // is 20 m out, the JD chainages with the hint of an unlisted 断链.
    const JdRoute unlisted = computeJdRoute(tableOf(shifted));
    const auto jdChainages = problemsOfKind(unlisted, ProblemKind::ChainageDiffers);
    // JD5, JD6 and EP. The points before the equation agree as they did.
    ASSERT_EQ(jdChainages.size(), 3u);
    EXPECT_EQ(jdChainages[0]->jd, "JD5");
    EXPECT_EQ(jdChainages[2]->jd, "EP");
    for (const RouteProblem* p : jdChainages) EXPECT_NEAR(p->amount, 20.0, kPrinted);
    // The five main point chainages of JD5 and of JD6. Lengths, distances and straights are not
    // changed by a shift in chainage and so raise nothing.
    EXPECT_EQ(problemsOfKind(unlisted, ProblemKind::CheckDiffers).size(), 10u);
}

// ---------------------------------------------------------------------------
// Errors: each names its row and column; any error leaves no result.

// A three-point table BP - JD1 - EP: legs of the given lengths, turning
// right by `turnDegrees` at JD1.
JdTable threePoints(double firstLeg, double secondLeg, double turnDegrees, double radius, double ls1, double ls2)
{
    JdTable table;
    // Some heading off the axes, so that the legs have a part in both x and y.
    const double a0 = 0.3;
    const double a1 = a0 + turnDegrees * kPi / 180;
    // The rows are numbered 2 to 4 as in a sheet with a header. BP starts at 500, and JD1 takes
    // the spiral lengths as written values, so a 0 is a given zero and not a blank.
    JdRow bp{2, "BP", {1000, 2000}, 500.0, 0, {}, {}, {}, {}, {}};
    JdRow jd{3, "JD1", {1000 + firstLeg * std::cos(a0), 2000 + firstLeg * std::sin(a0)}, {}, radius, ls1, ls2, {}, {}, {}};
    JdRow ep{4, "EP", {jd.point.x + secondLeg * std::cos(a1), jd.point.y + secondLeg * std::sin(a1)}, {}, 0, {}, {}, {}, {}, {}};
    table.rows = {bp, jd, ep};
    return table;
}

struct Expected {
    ProblemKind kind;
    // 0 with an empty jd stands for an error of the table as a whole, which has no row to name.
    int row;
    const char* jd;
    JdColumn column;
};

struct ErrorCase {
    const char* name;
    JdTable table;
    // In the order they must be reported, as the test compares them one by one.
    std::vector<Expected> expected;
};

// Starts from a legal table without check values, so the errors that come out are due to `change`.
// It works on a fresh copy, and the cases do not affect each other.
JdTable designWith(const std::function<void(JdTable&)>& change)
{
    JdTable table = tableOf(kDesignTable, false);
    change(table);
    return table;
}

TEST(JdRouteErrors, EachErrorNamesItsRowAndColumnAndStopsTheComputation)
{
    const double nan = std::nan("");
    // The limits at work: JD4 turns 1.837 rad, and two spirals of 60 m on R 30 would turn 120 / 60
    // = 2 rad by themselves. JD5 on R 800 needs about 345 m of tangent, which with JD4's 61.829 m
    // does not fit the 350 m leg. On R 500 turning 40° the tangents are 181.985 m, more than a leg
    // of 100 m.
    const std::vector<ErrorCase> cases = {
        {"missing X", designWith([&](JdTable& t) { t.rows[3].point.x = nan; }),
         {{ProblemKind::MissingValue, 5, "JD3", JdColumn::X}}},
        {"missing Y", designWith([&](JdTable& t) { t.rows[7].point.y = nan; }),
         {{ProblemKind::MissingValue, 9, "EP", JdColumn::Y}}},
        {"a radius that is no number", designWith([&](JdTable& t) { t.rows[4].radius = nan; }),
         {{ProblemKind::MissingValue, 6, "JD4", JdColumn::Radius}}},
        {"an infinite spiral", designWith([](JdTable& t) { t.rows[1].ls1 = INFINITY; }),
         {{ProblemKind::MissingValue, 3, "JD1", JdColumn::Ls1}}},
        {"BP without its chainage", designWith([](JdTable& t) { t.rows[0].chainage.reset(); }),
         {{ProblemKind::MissingValue, 2, "BP", JdColumn::Chainage}}},
        {"two points at the same place", designWith([](JdTable& t) { t.rows[2].point = t.rows[1].point; }),
         {{ProblemKind::SamePlace, 4, "JD2", JdColumn::X}}},
        {"three points in line with a curve on the middle one", threePoints(300, 300, 0, 500, 0, 0),
         {{ProblemKind::Collinear, 3, "JD1", JdColumn::Radius}}},
        {"spirals without a radius", designWith([](JdTable& t) { t.rows[5].radius = 0; }),
         {{ProblemKind::SpiralsWithoutRadius, 7, "JD5", JdColumn::Ls1}}},
        {"A without a radius", designWith([](JdTable& t) { t.rows[6].radius = 0; t.rows[6].ls2.reset(); }),
         {{ProblemKind::SpiralsWithoutRadius, 8, "JD6", JdColumn::A1}}},
        {"negative Ls2", designWith([](JdTable& t) { t.rows[1].ls2 = -150.0; }),
         {{ProblemKind::NegativeLength, 3, "JD1", JdColumn::Ls2}}},
        {"negative R", designWith([](JdTable& t) { t.rows[3].radius = -1500; }),
         {{ProblemKind::NegativeLength, 5, "JD3", JdColumn::Radius}}},
        {"negative A1", designWith([](JdTable& t) { t.rows[6].a1 = -300.0; }),
         {{ProblemKind::NegativeLength, 8, "JD6", JdColumn::A1}}},
        {"spirals too long for the turn", designWith([](JdTable& t) { t.rows[4].ls1 = 60.0; t.rows[4].ls2 = 60.0; }),
         {{ProblemKind::SpiralsTooLong, 6, "JD4", JdColumn::Ls1}}},
        {"two curves overlap", designWith([](JdTable& t) { t.rows[5].radius = 800; }),
         {{ProblemKind::CurvesOverlap, 7, "JD5", JdColumn::T1}}},
        {"first curve starts before BP", threePoints(100, 500, 40, 500, 0, 0),
         {{ProblemKind::CurveBeforeStart, 3, "JD1", JdColumn::T1}}},
        {"last curve ends after EP", threePoints(500, 100, 40, 500, 0, 0),
         {{ProblemKind::CurveAfterEnd, 3, "JD1", JdColumn::T2}}},
        {"fewer than three rows", designWith([](JdTable& t) { t.rows.resize(2); }),
         {{ProblemKind::TooFewRows, 0, "", JdColumn::Name}}},
        {"several at once, in row order",
         designWith([&](JdTable& t) {
             // Set in another order than the rows, 8, 3 and then 6, so the expected 3, 6, 8 shows
             // that the report is sorted by row and not by when a value was touched.
             t.rows[6].ls2 = -1.0;
             t.rows[1].point.y = nan;
             t.rows[4].ls1 = 80.0;
             t.rows[4].ls2 = 80.0;
         }),
         {{ProblemKind::MissingValue, 3, "JD1", JdColumn::Y},
          {ProblemKind::SpiralsTooLong, 6, "JD4", JdColumn::Ls1},
          {ProblemKind::NegativeLength, 8, "JD6", JdColumn::Ls2}}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const JdRoute route = computeJdRoute(c.table);
        EXPECT_TRUE(hasErrors(route.problems));
        EXPECT_TRUE(route.curves.empty());
        EXPECT_TRUE(route.alignment.elements.empty());
        std::vector<const RouteProblem*> errors;
        for (const RouteProblem& p : route.problems)
            if (p.severity == Severity::Error) errors.push_back(&p);
        // Warnings are left out of this count, because the design table can still carry the remark
        // about JD2.
        ASSERT_EQ(errors.size(), c.expected.size());
        for (std::size_t i = 0; i < errors.size(); ++i) {
            const RouteProblem& p = *errors[i];
            const Expected& e = c.expected[i];
            EXPECT_EQ(p.kind, e.kind) << i;
            EXPECT_EQ(p.row, e.row) << i;
            EXPECT_EQ(p.jd, e.jd) << i;
            // Too few rows is no fault of a single cell, so no column is asked for.
            if (e.kind != ProblemKind::TooFewRows) {
                EXPECT_TRUE(p.hasColumn) << i;
                EXPECT_EQ(p.column, e.column) << i;
            }
            const std::string text = problemText(p);
            if (e.row > 0) {
                // rfind from position 0 finds the text at the very start or not at all, so the
                // message must begin with its row and name, as in "第 5 行 JD3".
                EXPECT_EQ(text.rfind("第 " + std::to_string(e.row) + " 行 " + e.jd, 0), 0u) << text;
            }
        }
    }
}

TEST(JdRouteErrors, OverlapAndOverrunCarryTheirAmountInMetres)
{
    // JD5 on R 800: its T1 runs past JD4's HZ by T2(JD4) + T1(JD5) - 350.
    JdTable table = tableOf(kDesignTable, false);
    table.rows[5].radius = 800;
    const JdRoute route = computeJdRoute(table);
    const auto overlaps = problemsOfKind(route, ProblemKind::CurvesOverlap);
    ASSERT_EQ(overlaps.size(), 1u);
    // The reference does not refuse overlapping curves, so it can still supply the two tangents
    // that the amount is checked with.
    const std::vector<IndependentRow> ref = independentRoute(table);
    const double legLength = std::hypot(table.rows[5].point.x - table.rows[4].point.x,
                                        table.rows[5].point.y - table.rows[4].point.y);
    EXPECT_NEAR(overlaps[0]->amount, static_cast<double>(ref[4].c.T2 + ref[5].c.T1) - legLength, kExact);
    // The problem is filed under the later curve, and `text` names the earlier one it runs into.
    EXPECT_EQ(overlaps[0]->text, "JD4");

    // R 500 turning 40°: T = 500 tan 20° = 181.985; 100 m from BP.
    const JdRoute before = computeJdRoute(threePoints(100, 500, 40, 500, 0, 0));
    // JD1 has a radius, so no angle point remark joins the error and the first problem is the one
    // wanted.
    ASSERT_EQ(before.problems.size(), 1u);
    EXPECT_NEAR(before.problems[0].amount, 500 * std::tan(20 * kPi / 180) - 100, 1e-6);
}

// A coordinate typo that makes two curves overlap: the sheet's own 交点间距
// on the legs either side of the mistyped JD disagree with the coordinates,
// and the overlap names that JD and both distances.
TEST(JdRouteErrors, AnOverlapNamesTheJdWhoseCoordinatesDisagreeWithTheSheetsDistances)
{
    const auto rowOf = [](const char* name, double x, double y, double radius, double distance) {
        JdRow row;
        row.name = name;
        row.point = {x, y};
        row.radius = radius;
        // A distance of 0 means the cell is blank, as for EP, which has no next point.
        if (distance > 0) row.checks.push_back(JdCheck{JdColumn::Distance, distance, 0, 0.001});
        return row;
    };
    // Legs of 500 m turning a right angle at JD1 and JD3 on R 200; JD2's Y
    // typed 300 for 500 shortens the leg from JD1 to 300 m.
    JdTable table;
    // On R 200 JD1's right angle takes 200 m of tangent. The mistyped JD2 turns about 68.2° and
    // takes about 135.4 m, together more than the 300 m leg. With Y at 500 the two would need 400
    // m of a 500 m leg and fit.
    table.rows = {rowOf("BP", 0, 0, 0, 500), rowOf("JD1", 500, 0, 200, 500), rowOf("JD2", 500, 300, 200, 500),
                  rowOf("JD3", 0, 500, 200, 500), rowOf("EP", 0, 1000, 0, 0)};
    for (std::size_t i = 0; i < table.rows.size(); ++i) table.rows[i].sourceRow = static_cast<int>(i) + 2;
    table.rows[0].chainage = 0;
    const JdRoute route = computeJdRoute(table);
    const auto overlaps = problemsOfKind(route, ProblemKind::CurvesOverlap);
    ASSERT_EQ(overlaps.size(), 1u) << problemText(route.problems.front());
    const RouteProblem& p = *overlaps[0];
    EXPECT_EQ(p.jd, "JD2");
    EXPECT_TRUE(p.sheetDistance);
    // The legs on both sides of JD2 differ from the sheet, 300 m and about 538.5 m against 500 m,
    // while the first and last legs agree. The one point shared by the two wrong legs is JD2.
    EXPECT_EQ(p.suspect, "JD2");
    EXPECT_EQ(p.given, 500.0);
    EXPECT_NEAR(p.computed, 300.0, 1e-9);
    const std::string text = problemText(p);
    EXPECT_NE(text.find("表中 JD1 至 JD2 的交点间距为 500.000 m，按坐标为 300.000 m：JD2 的坐标与表中交点间距不符"),
              std::string::npos)
        << text;

    // Without the sheet's distances the overlap is told as before, with no guess.
    for (JdRow& row : table.rows) row.checks.clear();
    const JdRoute bare = computeJdRoute(table);
    const auto plain = problemsOfKind(bare, ProblemKind::CurvesOverlap);
    ASSERT_EQ(plain.size(), 1u);
    // With no distances to compare, neither the flag nor the sentence about 交点间距 may appear.
    EXPECT_FALSE(plain[0]->sheetDistance);
    EXPECT_EQ(problemText(*plain[0]).find("交点间距"), std::string::npos) << problemText(*plain[0]);
}

TEST(JdRouteErrors, CurvesThatTouchWithinHalfAMillimetreAreFine)
{
    // Two curves whose tangents T2 and T1 add up to the leg between them,
    // with 0.3 mm or 0.7 mm to spare the other way.
    const double turn1 = 30 * kPi / 180;
    const double turn2 = -25 * kPi / 180;
    const IndependentCurve c1 = independentCurve(400, 80, 60, turn1);
    // The second curve turns left, so its angle is negated to give independentCurve the positive
    // size it needs.
    const IndependentCurve c2 = independentCurve(350, 70, 70, -turn2);
    // One value on each side of the half millimetre: 0.3 mm is let pass, 0.7 mm is an error.
    for (const double overlap : {0.0003, 0.0007}) {
        SCOPED_TRACE(overlap);
        // The leg is made shorter than the two tangents together by just the overlap.
        const double leg = static_cast<double>(c1.T2 + c2.T1) - overlap;
        const double a0 = 1.0;
        const double a1 = a0 + turn1;
        const double a2 = a1 + turn2;
        JdTable table;
        const PlanPoint bp{5000, 5000};
        const PlanPoint jd1{bp.x + 600 * std::cos(a0), bp.y + 600 * std::sin(a0)};
        const PlanPoint jd2{jd1.x + leg * std::cos(a1), jd1.y + leg * std::sin(a1)};
        const PlanPoint ep{jd2.x + 600 * std::cos(a2), jd2.y + 600 * std::sin(a2)};
        table.rows = {{2, "BP", bp, 0.0, 0, {}, {}, {}, {}, {}},
                      {3, "JD1", jd1, {}, 400, 80.0, 60.0, {}, {}, {}},
                      {4, "JD2", jd2, {}, 350, 70.0, 70.0, {}, {}, {}},
                      {5, "EP", ep, {}, 0, {}, {}, {}, {}, {}}};
        const JdRoute route = computeJdRoute(table);
        if (overlap < 0.0005) {
            EXPECT_FALSE(hasErrors(route.problems));
            ASSERT_FALSE(route.curves.empty());
            // No straight between: JD2's ZH is JD1's HZ.
            EXPECT_DOUBLE_EQ(route.curves[2].KZH, route.curves[1].KHZ);
            // The coordinates still carry the 0.3 mm, so they agree within half a millimetre while
            // the stations above are equal.
            EXPECT_NEAR(route.curves[2].ZH.x, route.curves[1].HZ.x, 0.0005);
            EXPECT_NEAR(route.curves[2].ZH.y, route.curves[1].HZ.y, 0.0005);
        } else {
            const auto overlaps = problemsOfKind(route, ProblemKind::CurvesOverlap);
            ASSERT_EQ(overlaps.size(), 1u);
            EXPECT_NEAR(overlaps[0]->amount, overlap, 1e-6);
        }
    }
}

TEST(JdRouteErrors, EquationsOutOfOrderOrOffTheRouteNameTheirRow)
{
    JdTable table = tableOf(kDesignTable, false);
    // The second equation lies at 14100, on the route but before the 14400 ahead of it. The third
    // is in order but far beyond EP at K15+887.751. Each must bring its own problem, with the
    // source row given last in the braces.
    table.equations = {{14400.0, 14420.0, "", 12}, {14100.0, 14090.0, "", 13}, {99000.0, 99010.0, "", 14}};
    const JdRoute route = computeJdRoute(table);
    EXPECT_TRUE(route.curves.empty());
    const auto order = problemsOfKind(route, ProblemKind::EquationOutOfOrder);
    const auto off = problemsOfKind(route, ProblemKind::EquationNotOnRoute);
    ASSERT_EQ(order.size(), 1u);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(order[0]->row, 13);
    EXPECT_EQ(off[0]->row, 14);
    EXPECT_EQ(off[0]->column, JdColumn::EquationBack);
}

TEST(JdRoute, AnAnglePointIsAWarningAndTheRoadTurnsAtTheJd)
{
    const JdRoute route = computeJdRoute(tableOf(kDesignTable, false));
    const auto angle = problemsOfKind(route, ProblemKind::AnglePoint);
    ASSERT_EQ(angle.size(), 1u);
    EXPECT_EQ(angle[0]->row, 4);
    EXPECT_EQ(angle[0]->column, JdColumn::Radius);
    const JdCurve& jd2 = route.curves[2];
    EXPECT_FALSE(jd2.hasCurve);
    EXPECT_EQ(jd2.turn, -1);
    EXPECT_EQ(jd2.T1, 0);
    EXPECT_EQ(jd2.L, 0);
    // Without a curve the main points fall on the JD itself, with its coordinates passed on
    // unchanged, so exact equality is asked for.
    EXPECT_EQ(jd2.ZH, (PlanPoint{3422609.134, 513488.953}));
    EXPECT_EQ(jd2.HZ, jd2.ZH);
    EXPECT_EQ(jd2.KZH, jd2.jdStation);
}

}  // namespace
}  // namespace tav::route

namespace tav::route {
namespace {

struct UnusualCurve {
    const char* name;
    double turnDegrees;  // right positive
    double radius, ls1, ls2;
    // Their order is part of the test, since QZ can fall on a spiral and then comes before HY or
    // after YH.
    std::vector<KeyPointKind> keys;  // of JD1, in order
};

TEST(JdRoute, UnusualCurvesMatchTheIndependentComputation)
{
    using K = KeyPointKind;
    // With ls1 = 200 on R 300 the first spiral turns 200 / 600 = 0.333 rad, more than half of 30°
    // (0.262 rad), so QZ comes about 177 m after ZH and before HY. The next case mirrors this to
    // the left. Half a degree on R 10000 is 87.27 m of arc, of which the spirals leave about 47.27
    // m.
    const std::vector<UnusualCurve> cases = {
        {"spirals that meet, no arc", 2 * (60.0 / 400) * 180 / kPi, 400, 60, 60, {K::ZH, K::HY, K::QZ, K::YH, K::HZ}},
        {"half turn reached on the first spiral", 30, 300, 200, 20, {K::ZH, K::QZ, K::HY, K::YH, K::HZ}},
        {"half turn reached on the second spiral, left", -30, 300, 20, 200, {K::ZH, K::HY, K::YH, K::QZ, K::HZ}},
        {"a spiral in only", 25, 500, 90, 0, {K::ZH, K::HY, K::QZ, K::YZ}},
        {"a spiral out only, left", -25, 500, 0, 90, {K::ZY, K::QZ, K::YH, K::HZ}},
        {"hairpin of 170 degrees", 170, 30, 25, 35, {K::ZH, K::HY, K::QZ, K::YH, K::HZ}},
        {"half a degree on R 10000", 0.5, 10000, 40, 40, {K::ZH, K::HY, K::QZ, K::YH, K::HZ}},
    };
    for (const UnusualCurve& u : cases) {
        SCOPED_TRACE(u.name);
        // Legs of 900 m leave a straight on both sides of the curve. The hairpin needs the room:
        // 30 · tan 85° is already 343 m of tangent, for a curve only about 119 m long. The last
        // straight is also what makes the second element from the end the last of the curve.
        const JdTable table = threePoints(900, 900, u.turnDegrees, u.radius, u.ls1, u.ls2);
        const JdRoute route = computeJdRoute(table);
        ASSERT_FALSE(hasErrors(route.problems)) << problemText(route.problems.front());
        const JdCurve& c = route.curves[1];
        const IndependentCurve ref = independentCurve(u.radius, u.ls1, u.ls2, std::abs(u.turnDegrees) * kPi / 180);
        EXPECT_EQ(c.turn, u.turnDegrees > 0 ? 1 : -1);
        EXPECT_NEAR(c.T1, static_cast<double>(ref.T1), kExact);
        EXPECT_NEAR(c.T2, static_cast<double>(ref.T2), kExact);
        EXPECT_NEAR(c.L, static_cast<double>(ref.L), kExact);
        EXPECT_NEAR(c.E, static_cast<double>(ref.E), kExact);
        EXPECT_NEAR(c.KQZ - c.KZH, static_cast<double>(ref.toQZ), kExact);
        // The road ends where the JD table puts HZ, on the outgoing tangent.
        const Element& lastOfCurve = route.alignment.elements[route.alignment.elements.size() - 2];
        const Pose hz = endPose(lastOfCurve);
        EXPECT_NEAR(hz.point.x, c.HZ.x, 1e-6);
        EXPECT_NEAR(hz.point.y, c.HZ.y, 1e-6);
        EXPECT_NEAR(std::remainder(hz.azimuth - azimuthOf(table.rows[1].point, table.rows[2].point), 2 * kPi), 0.0,
                    1e-10);
        std::vector<KeyPointKind> keys;
        for (const KeyPoint& k : route.alignment.keyPoints)
            if (k.jd == 1) keys.push_back(k.kind);
        EXPECT_EQ(keys, u.keys);
        // No sliver may be left in the chain where a spiral or an arc has no length.
        for (const Element& e : route.alignment.elements) EXPECT_GT(e.length, 1e-6);
    }
}

}  // namespace
}  // namespace tav::route

namespace tav::route {
namespace {

// Random tables from a fixed seed, most of them legal and some not: every
// one either stops with errors and no result, or gives a road whose
// elements meet end to start, whose stations run on without a gap and whose
// figures are all finite.
TEST(JdRoute, RandomTablesGiveAConnectedRoadOrErrorsNeverAnythingBetween)
{
    // The seed fixes the raw numbers, but the standard leaves the method of
    // uniform_real_distribution to the library, so the tables can differ between standard
    // libraries. The counts asked for at the end are therefore loose.
    std::mt19937_64 random(20261224);
    std::uniform_real_distribution<double> unit(0, 1);
    int computed = 0;
    int stopped = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        JdTable table;
        // From 3 to 10 rows, so the table has at least one JD between its ends.
        const int rows = 3 + static_cast<int>(random() % 8);
        PlanPoint at{3400000 + 1000 * unit(random), 500000 + 1000 * unit(random)};
        double azimuth = 2 * kPi * unit(random);
        for (int i = 0; i < rows; ++i) {
            JdRow row;
            row.sourceRow = i + 2;
            row.name = "P" + std::to_string(i);
            row.point = at;
            if (i == 0) row.chainage = 1000 * unit(random);
            if (i > 0 && i + 1 < rows) {
                const double pick = unit(random);
                // A tenth of the JDs are angle points and one in fifty has an illegal negative
                // radius. The others run from 20 to 3020 m, and the product of two draws favours
                // the small ones.
                row.radius = pick < 0.1 ? 0.0 : pick < 0.12 ? -100.0 : 20 + 3000 * unit(random) * unit(random);
                // One in five stays blank; the rest are whole metres from 0 to 249, mostly short.
                // A length can also fall on an angle point, which is an error of its own.
                if (unit(random) < 0.8) row.ls1 = std::floor(250 * unit(random) * unit(random));
                if (unit(random) < 0.8) row.ls2 = std::floor(250 * unit(random) * unit(random));
                if (unit(random) < 0.1) row.a1 = 300 * unit(random);
                if (unit(random) < 0.03) row.ls2 = -5.0;
            }
            table.rows.push_back(row);
            // One leg in fifty has no length and puts two points at the same place, which must be
            // reported and not divided by.
            const double leg = unit(random) < 0.02 ? 0.0 : 200 + 1500 * unit(random);
            // Turns to either side of up to 162°, small ones more often, so hairpins occur but do
            // not fill the table.
            azimuth += (unit(random) < 0.5 ? -1 : 1) * kPi * 0.9 * unit(random) * unit(random);
            at = {at.x + leg * std::cos(azimuth), at.y + leg * std::sin(azimuth)};
        }
        const JdRoute route = computeJdRoute(table);
        if (hasErrors(route.problems)) {
            ++stopped;
            // Nothing half computed may be handed on together with an error.
            EXPECT_TRUE(route.curves.empty()) << trial;
            EXPECT_TRUE(route.alignment.elements.empty()) << trial;
            for (const RouteProblem& p : route.problems) EXPECT_FALSE(problemText(p).empty());
            continue;
        }
        ++computed;
        SCOPED_TRACE(trial);
        ASSERT_EQ(route.curves.size(), table.rows.size());
        const std::vector<Element>& elements = route.alignment.elements;
        ASSERT_FALSE(elements.empty());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Element& e = elements[i];
            ASSERT_TRUE(std::isfinite(e.length) && e.length > 0) << i;
            // The last element has no follower; its end is compared with EP after the loop.
            if (i + 1 == elements.size()) break;
            const Pose end = endPose(e);
            ASSERT_NEAR(end.point.x, elements[i + 1].start.x, 1e-5) << i;
            ASSERT_NEAR(end.point.y, elements[i + 1].start.y, 1e-5) << i;
            ASSERT_NEAR(e.startStation + e.length, elements[i + 1].startStation, 1e-6) << i;
        }
        const Pose last = endPose(elements.back());
        EXPECT_NEAR(last.point.x, table.rows.back().point.x, 1e-5);
        EXPECT_NEAR(last.point.y, table.rows.back().point.y, 1e-5);
        for (const JdCurve& c : route.curves) {
            for (const double v : {c.T1, c.T2, c.L, c.E, c.J, c.KZH, c.KHZ, c.jdStation})
                EXPECT_TRUE(std::isfinite(v));
            // Only a real curve has main points to put in order; QZ may lie anywhere between ZH
            // and HZ, on a spiral as well.
            if (c.hasCurve) {
                EXPECT_LE(c.KZH, c.KQZ);
                EXPECT_LE(c.KQZ, c.KHZ);
            }
        }
        for (std::size_t i = 1; i < route.alignment.keyPoints.size(); ++i)
            EXPECT_GE(route.alignment.keyPoints[i].station, route.alignment.keyPoints[i - 1].station);
    }
    // Both outcomes are exercised, not one alone.
    EXPECT_GT(computed, 150);
    // If a change to the draws made nearly every table legal or nearly every one wrong, one branch
    // above would hardly run and the test would pass without showing much. These two counts catch
    // that.
    EXPECT_GT(stopped, 150);
}

}  // namespace
}  // namespace tav::route
