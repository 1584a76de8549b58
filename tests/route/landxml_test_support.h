#pragma once

// What the LandXML tests share: routes to write, the schema check, the
// fixtures' own Start and End points read straight from their XML, and the
// pose at a station of any alignment.

#include <optional>
#include <string>
#include <vector>

#include "alignment.h"
#include "element_geometry.h"

namespace tav::route::landxml_testing {

// One element of a chain built by hand: kind, length, curvatures at both
// ends (signed, right positive), and a kink before it (radians, right
// positive) for an angle point.
struct Piece {
    ElementKind kind = ElementKind::Line;
    double length = 0;
    double k1 = 0;
    double k2 = 0;
    double kinkBefore = 0;
};

// The elements chained from a start pose, each starting where the one
// before ends; key points are left to the caller.
[[nodiscard]] Alignment chainOf(std::string name, PlanPoint start, double azimuth, double startStation,
                                const std::vector<Piece>& pieces, std::vector<StationEquation> equations = {});

// A road with every kind of element a route has: straights with a kink,
// spiral-arc-spiral with unequal spirals, a compound curve (arc to arc), a
// spiral between two arcs, an S whose one clothoid passes through zero
// curvature, a loop of more than a half turn, a 长链 and a 短链.
[[nodiscard]] Alignment everyKindOfElement();

// The file validated against the LandXML 1.2 schema by libxml2; nothing
// when the schema file is not there.
struct SchemaVerdict {
    bool valid = false;
    std::string errors;
};
[[nodiscard]] std::optional<SchemaVerdict> validatedAgainstSchema(const std::string& xml);
[[nodiscard]] bool schemaAvailable();
[[nodiscard]] std::string schemaPath();

// The bytes of a fixture under tests/route/landxml.
[[nodiscard]] std::string fixtureText(const std::string& name);
[[nodiscard]] std::string fixturePath(const std::string& name);

// Compares a whole file with its golden copy under tests/route/landxml,
// naming the first line that differs; with TAVRELOV_UPDATE_GOLDEN=1 in the
// environment, writes the golden copy instead.
void expectMatchesGolden(const std::string& actual, const std::string& name);

// Each Line, Curve and Spiral of the named alignment in document order,
// with the Start and End its XML states (a pntRef looked up among the
// CgPoints; times `metresPerUnit`), read by libxml2's tree and XPath, apart
// from the reader under test.
struct StatedEnds {
    std::string tag;
    PlanPoint start;
    PlanPoint end;
};
[[nodiscard]] std::vector<StatedEnds> statedEnds(const std::string& xml, const std::string& alignment,
                                                double metresPerUnit = 1.0);

// The pose at a continuous station: the element holding it (the later one
// at a boundary) and the distance into it.
[[nodiscard]] Pose poseAtStation(const Alignment& alignment, double station);

}  // namespace tav::route::landxml_testing
