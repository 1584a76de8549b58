#include "main_point_list.h"

#include <cmath>

namespace tav {

std::string_view mainPointName(MainPointKind kind) noexcept
{
    switch (kind) {
    case MainPointKind::PreviousHZ: return "前HZ";
    case MainPointKind::ZH: return "ZH";
    case MainPointKind::HY: return "HY";
    case MainPointKind::QZ: return "QZ";
    case MainPointKind::YH: return "YH";
    case MainPointKind::HZ: return "HZ";
    }
    return "";
}

Point arcPointAt(const CurveResult& result, double chainage)
{
    // The same expression, in the same order, as the arc run's stakes, so a
    // stake that falls on QZ has QZ's coordinates to the last digit.
    const CurveInput& input = result.input;
    const MainPoints& points = result.points;
    const auto k = static_cast<double>(input.turnSign);
    const double centralAngle = (chainage - points.KHY) / input.radius;
    const double b = input.ls1 / 2 / input.radius;
    const double semiTangent = std::tan(centralAngle / 2) * input.radius;
    const double d0 = k * b + points.incomingAzimuth;
    const double d = (b + centralAngle) * k + points.incomingAzimuth;
    return {(std::cos(d) + std::cos(d0)) * semiTangent + points.HY.x,
            (std::sin(d) + std::sin(d0)) * semiTangent + points.HY.y};
}

std::vector<NamedPoint> mainPointList(const CurveResult& result)
{
    const CurveInput& input = result.input;
    const MainPoints& p = result.points;
    const auto k = static_cast<double>(input.turnSign);
    const double A0 = p.incomingAzimuth;
    const double A2 = p.outgoingAzimuth;
    // The arc's expressions as the arc run writes them: the first spiral's
    // angle b at HY, and the turn over the arc to QZ.
    const double b = input.ls1 / 2 / input.radius;
    const double atHY = k * b + A0;
    const double atQZ = (b + (p.KQZ - p.KHY) / input.radius) * k + A0;
    // The second spiral at its full length, from the outgoing direction.
    const double atYH = A2 - k * input.ls2 / 2 / input.radius;
    return {
        {MainPointKind::PreviousHZ, input.prevChainage, {input.prevX, input.prevY}, A0},
        {MainPointKind::ZH, p.KZH, p.ZH, A0},
        {MainPointKind::HY, p.KHY, p.HY, atHY},
        {MainPointKind::QZ, p.KQZ, arcPointAt(result, p.KQZ), atQZ},
        {MainPointKind::YH, p.KYH, p.YH, atYH},
        {MainPointKind::HZ, p.KHZ, p.HZ, A2},
    };
}

}  // namespace tav
