#include "angles.h"
#include "real.h"
#include "stake_rules.h"
#include "stake_runs.h"

namespace tav {

StakeSegment spiral1Run(const CurveInput& input, const MainPoints& points)
{
    const std::int16_t s = input.stakeInterval;
    const Real R = input.radius;
    const Real ls1 = input.ls1;
    const Real t = Real(input.turnSign);
    const Real KZH = points.KZH;
    const Real XZH = points.ZH.x;
    const Real YZH = points.ZH.y;
    const Real A0 = points.incomingAzimuth;
    // A quarter turn toward the inside of the curve: t times pi, then halved.
    const Real q = t * PI_APPROX / 2;

    StakeSegment run;
    run.kind = StakeKind::Spiral1;
    run.count = stakeCount(points.KZH, points.KHY, s);
    run.rows.reserve(static_cast<std::size_t>(run.count));
    for (std::int16_t i = 0; i < run.count; ++i) {
        StakeRow row;
        row.chainage = stakeChainage(points.KZH, s, i);
        // Spiral coordinates from ZH at the length l run along the spiral: two
        // terms of the abscissa series and one of the ordinate. A stake past
        // HY uses the same series beyond the spiral's end.
        const Real l = Real(row.chainage) - KZH;
        const Real localX = l - pow(l, 5) / 40 / pow(R, 2) / pow(ls1, 2);
        const Real localY = pow(l, 3) / 6 / R / ls1;
        row.x = (XZH + localX * cos(A0) + localY * cos(A0 + q)).value();
        row.y = (YZH + localX * sin(A0) + localY * sin(A0 + q)).value();
        // The tangent has turned by l^2 / (2 ls1 R) toward the inside; left
        // unnormalised for the side stakes.
        row.azimuth = (A0 + pow(l, 2) * t / 2 / ls1 / R).value();
        sideStakes(row, input.leftOffset, input.rightOffset);
        run.rows.push_back(row);
    }
    return run;
}

}  // namespace tav
