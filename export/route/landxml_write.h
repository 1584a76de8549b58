#pragma once

// The route as a LandXML 1.2 file: one <Alignment> (name, staStart, length)
// whose <CoordGeom> holds its elements in road order as <Line>, <Spiral
// spiType="clothoid"> and <Curve crvType="arc">, each with its Start and End
// (spirals and curves also their PI, curves their Center), followed by one
// <StaEquation> per 断链. Units are metres and radians, stated in <Units>;
// every direction is written as the schema counts it, counter-clockwise from
// north, in radians. Coordinates are "north east" (X then Y, no swap).
// Lengths, coordinates, radii and stations carry six decimals, directions
// twelve, so that a reader rebuilds the road to well under 0.1 mm.
//
// Toolkit-free; numbers through std::to_chars, the file through the one
// atomic writer.

#include <string>

#include "alignment.h"

namespace tav::route {

// The root element's required date and time (xs:date, xs:time), and the
// program that wrote the file.
struct LandXmlStamp {
    std::string date = "2000-01-01";  // YYYY-MM-DD
    std::string time = "00:00:00";    // hh:mm:ss, UTC
    std::string applicationVersion;   // empty: no version attribute
};

// Now, in UTC, from the system clock.
[[nodiscard]] LandXmlStamp currentLandXmlStamp(std::string applicationVersion);

// The whole file's bytes, UTF-8.
[[nodiscard]] std::string landXmlText(const Alignment& alignment, const LandXmlStamp& stamp);

// Writes the file atomically; throws tav::WriteFailure (atomic_file.h).
void writeLandXmlFile(const std::string& path, const Alignment& alignment, const LandXmlStamp& stamp);

}  // namespace tav::route
