// A JD sent to the single-curve window gives the route's main points there:
// the window's series for p and q agree with the exact clothoid to well
// under a millimetre, so every main point chainage, ZH and HZ agree to the
// millimetre. HY and YH do not on a short-radius spiral: the window sets
// them off by the two-term series x = Ls - Ls³/40R², y = Ls²/6R, and the
// difference is exactly that series' own error.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "curve_geometry.h"
#include "element_geometry.h"
#include "jd_route.h"
#include "number_rules.h"

namespace tav::route {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMillimetre = 0.001;

// Numbers as the window reads them with a point decimal and no grouping.
class PointDecimal final : public RegionalNumberParser {
public:
    [[nodiscard]] std::optional<double> parseRegionalNumber(std::string_view text) const override
    {
        double value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
        return value;
    }
};

std::string textOf(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

struct Turn {
    int degrees, minutes, seconds;
    int sign;  // +1 right, -1 left
    [[nodiscard]] double radians() const { return sign * (degrees + minutes / 60.0 + seconds / 3600.0) * kPi / 180; }
    [[nodiscard]] double packed() const { return degrees + minutes / 100.0 + seconds / 10000.0; }
};

// BP - JD1 (R 800, Ls 120 / 150) - JD2 (R 30, Ls 40 / 40, a ramp) - EP, the
// turns whole seconds so that the window's packed angle is the route's.
const Turn kTurns[] = {{28, 24, 36, 1}, {105, 13, 48, -1}};

JdTable table()
{
    JdTable t;
    PlanPoint p{3421876.123, 512345.678};
    double azimuth = 0.7889;
    const double legs[] = {800, 600, 500};
    t.rows.push_back({2, "BP", p, 12000.0, 0, {}, {}, {}, {}, {}});
    for (int i = 0; i < 3; ++i) {
        p = {p.x + legs[i] * std::cos(azimuth), p.y + legs[i] * std::sin(azimuth)};
        if (i < 2) azimuth += kTurns[i].radians();
        JdRow row{3 + i, i < 2 ? "JD" + std::to_string(i + 1) : "EP", p, {}, 0, {}, {}, {}, {}, {}};
        if (i == 0) {
            row.radius = 800;
            row.ls1 = 120.0;
            row.ls2 = 150.0;
        } else if (i == 1) {
            row.radius = 30;
            row.ls1 = 40.0;
            row.ls2 = 40.0;
        }
        t.rows.push_back(row);
    }
    return t;
}

// What 送到主窗口 fills in for JD k: its chainage, coordinates, turn as
// packed DMS, R, ls1, ls2, and 前HZ点 from the previous curve's HZ (or BP).
CurveInput windowInput(const JdRoute& route, const JdTable& t, std::size_t k)
{
    const JdCurve& c = route.curves[k];
    const JdCurve& previous = route.curves[k - 1];
    CurveInput in;
    in.stakeInterval = 20;
    in.deflection = kTurns[k - 1].packed();
    in.turnSign = static_cast<std::int16_t>(kTurns[k - 1].sign);
    in.radius = c.radius;
    in.ls1 = c.ls1;
    in.ls2 = c.ls2;
    in.ipChainage = c.jdStation;
    in.ipX = t.rows[k].point.x;
    in.ipY = t.rows[k].point.y;
    in.ipYText = textOf(in.ipY);
    const bool fromBp = k == 1;
    in.prevChainage = fromBp ? previous.jdStation : previous.KHZ;
    const PlanPoint prev = fromBp ? t.rows[0].point : previous.HZ;
    in.prevX = prev.x;
    in.prevY = prev.y;
    in.prevChainageText = textOf(in.prevChainage);
    in.prevXText = textOf(prev.x);
    in.prevYText = textOf(prev.y);
    return in;
}

double distance(Point a, PlanPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(WindowAgreement, MainPointChainagesZhAndHzAgreeToTheMillimetre)
{
    const JdTable t = table();
    const JdRoute route = computeJdRoute(t);
    ASSERT_FALSE(route.curves.empty());
    const PointDecimal parser;
    for (std::size_t k = 1; k <= 2; ++k) {
        SCOPED_TRACE(t.rows[k].name);
        const JdCurve& c = route.curves[k];
        ASSERT_EQ(c.turn, kTurns[k - 1].sign);
        const CurveInput in = windowInput(route, t, k);
        const CurveElements e = computeCurveElements(in);
        const MainPoints m = computeMainPoints(in, e, parser);
        EXPECT_NEAR(e.T1, c.T1, kMillimetre);
        EXPECT_NEAR(e.T2, c.T2, kMillimetre);
        EXPECT_NEAR(e.L, c.L, kMillimetre);
        EXPECT_NEAR(m.KZH, c.KZH, kMillimetre);
        EXPECT_NEAR(m.KHY, c.KHY, kMillimetre);
        EXPECT_NEAR(m.KQZ, c.KQZ, kMillimetre);
        EXPECT_NEAR(m.KYH, c.KYH, kMillimetre);
        EXPECT_NEAR(m.KHZ, c.KHZ, kMillimetre);
        EXPECT_LT(distance(m.ZH, c.ZH), kMillimetre);
        EXPECT_LT(distance(m.HZ, c.HZ), kMillimetre);
        // The window's E assumes equal spirals; JD2 has them.
        if (c.ls1 == c.ls2) {
            EXPECT_NEAR(e.E, c.E, kMillimetre);
        }
    }
}

TEST(WindowAgreement, HyAndYhDifferByTheWindowsTwoTermSeriesAlone)
{
    const JdTable t = table();
    const JdRoute route = computeJdRoute(t);
    ASSERT_FALSE(route.curves.empty());
    const PointDecimal parser;
    for (std::size_t k = 1; k <= 2; ++k) {
        SCOPED_TRACE(t.rows[k].name);
        const JdCurve& c = route.curves[k];
        const CurveInput in = windowInput(route, t, k);
        const CurveElements e = computeCurveElements(in);
        const MainPoints m = computeMainPoints(in, e, parser);
        auto seriesError = [&](double ls) {
            const double R = c.radius;
            const ClothoidEnd exact = clothoidEnd(ls, R);
            return std::hypot(ls - std::pow(ls, 3) / 40 / (R * R) - exact.along, ls * ls / 6 / R - exact.across);
        };
        // Within 0.05 mm of the series error: ZH and HZ themselves agree that well.
        EXPECT_NEAR(distance(m.HY, c.HY), seriesError(c.ls1), 5e-5);
        EXPECT_NEAR(distance(m.YH, c.YH), seriesError(c.ls2), 5e-5);
    }
    // On the ramp the series is decimetres out, on R 800 millimetres.
    EXPECT_GT(distance(computeMainPoints(windowInput(route, t, 2), computeCurveElements(windowInput(route, t, 2)), parser).HY,
                       route.curves[2].HY),
              0.1);
}

}  // namespace
}  // namespace tav::route
