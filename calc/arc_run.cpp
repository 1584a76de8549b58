#include "real.h"
#include "stake_rules.h"
#include "stake_runs.h"

namespace tav {

StakeSegment arcRun(const CurveInput& input, const MainPoints& points)
{
    const std::int16_t s = input.stakeInterval;
    const Real R = input.radius;
    const Real ls1 = input.ls1;
    const Real k = Real(input.turnSign);
    const Real KHY = points.KHY;
    const Real XHY = points.HY.x;
    const Real YHY = points.HY.y;
    const Real A0 = points.incomingAzimuth;

    StakeSegment run;
    run.kind = StakeKind::Arc;
    run.count = stakeCount(points.KHY, points.KYH, s);
    run.rows.reserve(static_cast<std::size_t>(run.count));
    for (std::int16_t i = 0; i < run.count; ++i) {
        StakeRow row;
        row.chainage = stakeChainage(points.KHY, s, i);
        const Real arcLength = Real(row.chainage) - KHY;
        const Real centralAngle = arcLength / R;
        // The first spiral's angle: how far the tangent at HY has turned from
        // the incoming tangent.
        const Real b = ls1 / 2 / R;
        // Two-tangent construction from HY: along the tangent at HY for the
        // semi-tangent length of the sub-arc, then along the tangent at the
        // stake for the same length. A stake past YH continues the circle.
        const Real semiTangent = tan(centralAngle / 2) * R;
        const Real d0 = k * b + A0;
        const Real d = (b + centralAngle) * k + A0;
        row.x = ((cos(d) + cos(d0)) * semiTangent + XHY).value();
        row.y = ((sin(d) + sin(d0)) * semiTangent + YHY).value();
        row.azimuth = d.value();
        sideStakes(row, input.leftOffset, input.rightOffset);
        run.rows.push_back(row);
    }
    return run;
}

}  // namespace tav
