#include "superelevation.h"

#include <algorithm>

#include "jd_route.h"

namespace tav::route {

namespace {

// Where a ramp from `start` (0) to `end` (1), held at 1 to `holdEnd` and
// falling back to 0 at `stop`, stands at a station. A transition of no
// length is a step at its station.
double rampAt(double station, double start, double end, double holdEnd, double stop) noexcept
{
    if (station <= start || station >= stop) return 0.0;
    if (station < end) return (station - start) / (end - start);
    if (station <= holdEnd) return 1.0;
    return (stop - station) / (stop - holdEnd);
}

}  // namespace

CurveSuperelevation placeOnCurve(const CurveSuperelevationDesign& design, const JdCurve& curve)
{
    CurveSuperelevation placed;
    placed.inside = curve.turn < 0 ? CurveInside::Left : CurveInside::Right;
    placed.superelevation = design.superelevation;
    placed.axis = design.axis;
    // By default each transition is its spiral, from ZH and to HZ exactly:
    // a stake there is the normal section, not a rounding past it.
    placed.entryStart = design.transition ? curve.KHY - *design.transition : curve.KZH;
    placed.entryEnd = curve.KHY;
    placed.exitStart = curve.KYH;
    placed.exitEnd = design.transition ? curve.KYH + *design.transition : curve.KHZ;
    placed.widening = design.widening;
    placed.law = design.law;
    placed.wideningEntryStart = design.wideningTransition ? curve.KHY - *design.wideningTransition : curve.KZH;
    placed.wideningEntryEnd = curve.KHY;
    placed.wideningExitStart = curve.KYH;
    placed.wideningExitEnd = design.wideningTransition ? curve.KYH + *design.wideningTransition : curve.KHZ;
    return placed;
}

double superelevationProgress(const CurveSuperelevation& curve, double station) noexcept
{
    return rampAt(station, curve.entryStart, curve.entryEnd, curve.exitStart, curve.exitEnd);
}

double wideningAt(const CurveSuperelevation& curve, double station) noexcept
{
    const double k = rampAt(station, curve.wideningEntryStart, curve.wideningEntryEnd, curve.wideningExitStart,
                            curve.wideningExitEnd);
    switch (curve.law) {
    case WideningLaw::Linear: return curve.widening * k;
    case WideningLaw::Parabolic: return curve.widening * (4.0 * k * k * k - 3.0 * k * k * k * k);
    }
    return 0.0;
}

bool covers(const CurveSuperelevation& curve, double station) noexcept
{
    const double from = std::min(curve.entryStart, curve.wideningEntryStart);
    const double to = std::max(curve.exitEnd, curve.wideningExitEnd);
    return station > from && station < to;
}

}  // namespace tav::route
