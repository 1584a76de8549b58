#include "curve_geometry.h"

#include "angles.h"
#include "failure.h"
#include "real.h"

namespace tav {

CurveElements computeCurveElements(const CurveInput& input)
{
    const Real R = input.radius;
    const Real ls1 = input.ls1;
    const Real ls2 = input.ls2;

    // Each expression keeps the order of the series as surveyors write it,
    // left to right within each bracket (x / 24 / R is x divided by 24, then
    // by R): the order fixes the last digit of the report.
    // Each quantity marks itself, so a failure says what could not be
    // computed and which box it chiefly comes from.
    FailureScope scope(computing(FailureStep::TurningAngle, InputBox::txta));
    const Real a = packedDmsToRadians(input.deflection);
    scope.moveTo(computing(FailureStep::SpiralShifts, InputBox::txtR));
    const Real p1 = (pow(ls1, 2) / 24 / R - pow(ls1, 4) / 2688 / pow(R, 3)) + pow(ls1, 6) / 506880 / pow(R, 5);
    const Real p2 = (pow(ls2, 2) / 24 / R - pow(ls2, 4) / 2688 / pow(R, 3)) + pow(ls2, 6) / 506880 / pow(R, 5);
    const Real q1 = (ls1 / 2 - pow(ls1, 3) / 240 / pow(R, 2)) + pow(ls1, 5) / 34560 / pow(R, 4);
    const Real q2 = (ls2 / 2 - pow(ls2, 3) / 240 / pow(R, 2)) + pow(ls2, 5) / 34560 / pow(R, 4);
    // With unequal spirals each tangent length takes the other side's shift.
    scope.moveTo(computing(FailureStep::TangentLengths, InputBox::txta));
    const Real T1 = ((R + p2) - (R + p1) * cos(a)) / sin(a) + q1;
    const Real T2 = ((R + p1) - (R + p2) * cos(a)) / sin(a) + q2;
    scope.moveTo(computing(FailureStep::CurveLengths, InputBox::txtR));
    const Real Ly = R * a - ls1 / 2 - ls2 / 2;
    const Real L = Ly + ls1 + ls2;
    scope.moveTo(computing(FailureStep::ExternalDistance, InputBox::txta));
    const Real E = ((p2 + p1) / 2 + R) / cos(a / 2) - R;

    CurveElements elements;
    elements.alpha = a.value();
    elements.p1 = p1.value();
    elements.p2 = p2.value();
    elements.q1 = q1.value();
    elements.q2 = q2.value();
    elements.T1 = T1.value();
    elements.T2 = T2.value();
    elements.Ly = Ly.value();
    elements.L = L.value();
    elements.E = E.value();
    return elements;
}

MainPoints computeMainPoints(const CurveInput& input, const CurveElements& elements,
                             const RegionalNumberParser& parser)
{
    const Real R = input.radius;
    const Real ls1 = input.ls1;
    const Real ls2 = input.ls2;
    const Real a = elements.alpha;
    const Real T1 = elements.T1;
    const Real T2 = elements.T2;
    const Real s = Real(input.turnSign);

    MainPoints points;

    // Chainages along the curve from the intersection point's chainage.
    FailureScope scope(computing(FailureStep::MainPointChainages, InputBox::txtK));
    const Real KZH = Real(input.ipChainage) - T1;
    const Real KHY = KZH + ls1;
    // The point of the arc where the tangent has turned through half the
    // deflection; with equal spirals the middle of the curve.
    const Real KQZ = ((Real(elements.L) / 2 + KZH) + ls1 / 4) - ls2 / 4;
    const Real KYH = Real(elements.Ly) + KHY;
    const Real KHZ = KYH + ls2;
    points.KZH = KZH.value();
    points.KHY = KHY.value();
    points.KQZ = KQZ.value();
    points.KYH = KYH.value();
    points.KHZ = KHZ.value();

    // Tangent directions: a right turn (+1) turns clockwise.
    scope.moveTo(computing(FailureStep::IncomingTangent, InputBox::txtXf));
    const Real inc = lineAzimuth(input.prevX, input.prevY, input.ipX, input.ipY);
    scope.moveTo(computing(FailureStep::OutgoingTangent, InputBox::txta));
    const Real out = normaliseAzimuth((s * a + inc).value());
    points.incomingAzimuth = inc.value();
    points.outgoingAzimuth = out.value();

    // ZH lies T1 back from the intersection point along the incoming tangent,
    // HZ T2 forward along the outgoing one. The Y of ZH starts from the
    // intersection point's Y text read by the strict rule.
    scope.moveTo(computing(FailureStep::MainPointCoordinates, InputBox::txtX));
    const Real ipX = input.ipX;
    const Real ipY = input.ipY;
    const Real ZHx = ipX - cos(inc) * T1;
    const Real ipYStrict = strictNumber(input.ipYText, parser, InputBox::txtY);
    const Real ZHy = ipYStrict - sin(inc) * T1;

    // HY and YH are set off from ZH and HZ by the spiral's end offsets, toward
    // the inside of the curve (a quarter turn of s * pi / 2, multiplied first).
    const Real xe1 = ls1 - pow(ls1, 3) / 40 / pow(R, 2);
    const Real ye1 = pow(ls1, 2) / 6 / R;
    const Real HYx = (cos(inc) * xe1 + ZHx) + cos(s * PI_APPROX / 2 + inc) * ye1;
    const Real HYy = (sin(inc) * xe1 + ZHy) + sin(s * PI_APPROX / 2 + inc) * ye1;

    const Real HZx = ipX + cos(out) * T2;
    const Real HZy = ipY + sin(out) * T2;
    const Real xe2 = ls2 - pow(ls2, 3) / 40 / pow(R, 2);
    const Real ye2 = pow(ls2, 2) / 6 / R;
    const Real YHx = (HZx - cos(out) * xe2) + cos(s * PI_APPROX / 2 + out) * ye2;
    const Real YHy = (HZy - sin(out) * xe2) + sin(s * PI_APPROX / 2 + out) * ye2;

    points.ZH = {ZHx.value(), ZHy.value()};
    points.HY = {HYx.value(), HYy.value()};
    points.YH = {YHx.value(), YHy.value()};
    points.HZ = {HZx.value(), HZy.value()};
    return points;
}

}  // namespace tav
