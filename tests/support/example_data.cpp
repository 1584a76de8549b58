/*
 * Fills one fixed curve input field by field, leaving just the turn direction to the caller.
 */
#include "example_data.h"

namespace tav::test {

CurveInput exampleCurveInput(std::int16_t turnSign)
{
    CurveInput in;
    in.stakeInterval = 10;
    in.deflection = 32.38497;
    in.radius = 1100;
    in.ipChainage = 3628.633;
    in.ipX = 4041133.369;
    in.ipY = 495595.535;
    in.ls1 = 180;
    in.ls2 = 120;
    in.leftOffset = 12.25;
    in.rightOffset = 12.25;
    in.turnSign = turnSign;
    in.prevChainage = 2845.918;
    in.prevX = 4040357.574;
    in.prevY = 495491.689;
    in.projectName = "×高速公路×段";
    in.calculatorName = "×××";
    // These texts spell the same figures as ipY, prevChainage, prevX and prevY above, so change
    // both together.
    in.ipYText = "495595.535";
    in.prevChainageText = "2845.918";
    in.prevXText = "4040357.574";
    in.prevYText = "495491.689";
    return in;
}

}  // namespace tav::test
