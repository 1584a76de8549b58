#include "angles.h"
#include "real.h"
#include "stake_rules.h"
#include "stake_runs.h"

namespace tav {

StakeSegment spiral2Run(const CurveInput& input, const MainPoints& points)
{
    const std::int16_t s = input.stakeInterval;
    const Real R = input.radius;
    const Real ls2 = input.ls2;
    const Real k = Real(input.turnSign);
    const Real KHZ = points.KHZ;
    const Real XHZ = points.HZ.x;
    const Real YHZ = points.HZ.y;
    const Real A2 = points.outgoingAzimuth;
    const Real q = k * PI_APPROX / 2;

    StakeSegment run;
    run.kind = StakeKind::Spiral2;
    run.count = stakeCount(points.KYH, points.KHZ, s);
    run.rows.reserve(static_cast<std::size_t>(run.count));
    for (std::int16_t i = 0; i < run.count; ++i) {
        StakeRow row;
        row.chainage = stakeChainage(points.KYH, s, i);
        // The mirror of the first spiral: located from HZ looking back along
        // the outgoing tangent by the length l still to run to HZ (negative
        // for a stake past HZ).
        const Real l = KHZ - row.chainage;
        const Real localX = l - pow(l, 5) / 40 / pow(R, 2) / pow(ls2, 2);
        const Real localY = pow(l, 3) / 6 / R / ls2;
        row.x = ((XHZ - cos(A2) * localX) + cos(q + A2) * localY).value();
        row.y = ((YHZ - sin(A2) * localX) + sin(q + A2) * localY).value();
        // The outgoing direction less the spiral's turn over the remaining l.
        row.azimuth = (A2 - pow(l, 2) * k / 2 / ls2 / R).value();
        sideStakes(row, input.leftOffset, input.rightOffset);
        run.rows.push_back(row);
    }
    return run;
}

}  // namespace tav
