#pragma once

// Angles and directions: the system's value of pi, packed degree.minute-second
// angles (34.56427 is 34 deg 56 min 42.7 s) and line azimuths.

namespace tav {

// The system's pi and 2 pi. Every conversion between degrees and radians and
// every quarter or half turn uses these eight-decimal values, not the full
// precision ones; the printed figures depend on it.
inline constexpr double PI_APPROX = 3.14159265;
inline constexpr double TWO_PI_APPROX = 6.2831853;

// Decodes a packed DMS number to radians. Minutes and seconds come from the
// decimal digits of the value as typed, so 10.2 is 10 deg 20 min although
// (10.2 - 10) * 100 is a hair below 20 in binary. Seconds round to whole
// seconds, halfway to even. Overflow when the whole degrees leave -32768..32767.
double packedDmsToRadians(double packedDms);

// Brings an azimuth once toward [0, 2 pi): one turn added if negative, then
// one turn taken off if above a turn. Not repeated.
double normaliseAzimuth(double azimuth);

// Azimuth from the first point to the second. Division by zero when the X
// values are equal and the Y values differ; overflow when the points coincide.
double lineAzimuth(double x1, double y1, double x2, double y2);

// Packed DMS with whole seconds for an azimuth in radians, any value. A full
// turn of exactly TWO_PI_APPROX stays 360.
double radiansToPackedDms(double azimuth);

}  // namespace tav
