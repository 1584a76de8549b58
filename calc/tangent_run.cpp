#include "real.h"
#include "stake_rules.h"
#include "stake_runs.h"

namespace tav {

StakeSegment tangentRun(const CurveInput& input, const CurveElements& elements,
                        const MainPoints& points, const RegionalNumberParser& parser)
{
    const std::int16_t s = input.stakeInterval;
    const Real KZH = points.KZH;
    const Real T1 = elements.T1;
    const Real A0 = points.incomingAzimuth;
    const Real ipX = input.ipX;
    const Real ipY = input.ipY;

    StakeSegment run;
    run.kind = StakeKind::Tangent;
    // The count takes the previous HZ chainage from its text by the strict
    // rule; the chainages take the same text by the numeric-prefix rule.
    run.count = stakeCount(strictNumber(input.prevChainageText, parser, InputBox::txtKf), points.KZH, s);
    run.rows.reserve(static_cast<std::size_t>(run.count));
    const Real cosA0 = cos(A0);
    const Real sinA0 = sin(A0);
    for (std::int16_t i = 0; i < run.count; ++i) {
        StakeRow row;
        row.chainage = stakeChainage(input.prevChainage, s, i);
        // On the incoming straight through the intersection point, T1 plus the
        // distance to ZH before it; a stake past ZH lies on its extension.
        const Real distanceToZH = KZH - row.chainage;
        row.x = (ipX - (T1 + distanceToZH) * cosA0).value();
        row.y = (ipY - (T1 + distanceToZH) * sinA0).value();
        row.azimuth = A0.value();
        sideStakes(row, input.leftOffset, input.rightOffset);
        run.rows.push_back(row);
    }
    return run;
}

}  // namespace tav
