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
#include <string_view>
#include <vector>

#include "alignment.h"
#include "cross_section.h"
#include "profile.h"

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

// What the program writes it reads back: a route with more elements or 断链
// than the LandXML reader takes (kMaxLandXmlElements, reader_bounds.h), or
// whose file would be larger than it reads (kMaxLandXmlBytes), is not
// written. The reason in Chinese, told before any byte is written; empty
// when the file may be written.
[[nodiscard]] std::string landXmlBoundRefusal(const Alignment& alignment);

// The file's bytes, or (text empty) why they are not written.
struct LandXmlFile {
    std::string text;
    std::string refusal;
};
[[nodiscard]] LandXmlFile landXmlFile(const Alignment& alignment, const LandXmlStamp& stamp);

// Writes the file atomically, or nothing when the route is beyond the
// reader's bounds: returns that refusal, empty when written. Throws
// tav::WriteFailure (atomic_file.h).
[[nodiscard]] std::string writeLandXmlFile(const std::string& path, const Alignment& alignment,
                                           const LandXmlStamp& stamp);

// The same with the road's profile: after the equations a <Profile> whose
// <ProfAlign> holds one <PVI> for the first and last PVI and a grade break,
// a <ParaCurve length> for a symmetric parabola, an <UnsymParaCurve
// lengthIn lengthOut> for unequal tangents and a <CircCurve length radius>
// for a circle, each "station elevation" at its internal station (the
// continuous station, no equation applied); and the ground line, when one
// is given, as a <ProfSurf> of station and elevation pairs. Heights carry
// six decimals.
[[nodiscard]] std::string landXmlText(const Alignment& alignment, const Profile& profile,
                                      const std::vector<GroundPoint>& ground, const LandXmlStamp& stamp);
[[nodiscard]] LandXmlFile landXmlFile(const Alignment& alignment, const Profile& profile,
                                      const std::vector<GroundPoint>& ground, const LandXmlStamp& stamp);
[[nodiscard]] std::string writeLandXmlFile(const std::string& path, const Alignment& alignment,
                                           const Profile& profile, const std::vector<GroundPoint>& ground,
                                           const LandXmlStamp& stamp);

// The same with each curve's superelevation and widening (the section's
// curves, in continuous stations, written as they are: internal stations,
// no equation applied).
//   A curve whose superelevation has a stretch is one <Superelevation
//   staStart staEnd> after the profile with its critical stations:
//   BeginRunoutSta (超高起点, the normal crown), BeginRunoffSta (the outer
//   side level, where the normal section has a crown to turn), FullSuperSta
//   (全超高), FullSuperelev (the rate in percent, unsigned), RunoffSta (全超高
//   ends), StartofRunoutSta (level again), EndofRunoutSta (超高终点);
//   AdverseSE "adverse" where the section falls toward the outside of the
//   turn (a negative rate); and a <Feature name="超高"> whose Properties
//   内侧 (左, 右) and 旋转方式 (绕内边缘, 绕中线, 绕外边缘) say what the
//   schema has no element for.
//   A curve with widening is one <WideningLane staStart beginFullWidthSta
//   endFullWidthSta staEnd widening sideofRoad> in <Roadways><Roadway
//   name alignmentRefs><Lanes> after the alignments (widening unsigned,
//   sideofRoad the inside, or the outside for a negative widening), with a
//   <Feature name="加宽"> whose Property 加宽方式 is 线性 or 高次抛物线.
// A road without superelevation or widening writes neither. The file is
// refused, as the reader would refuse it, where its elements, PVIs,
// superelevations and lanes together pass kMaxLandXmlElements.
[[nodiscard]] std::string landXmlText(const Alignment& alignment, const Profile& profile,
                                      const std::vector<GroundPoint>& ground, const CrossSection& section,
                                      const LandXmlStamp& stamp);
[[nodiscard]] LandXmlFile landXmlFile(const Alignment& alignment, const Profile& profile,
                                      const std::vector<GroundPoint>& ground, const CrossSection& section,
                                      const LandXmlStamp& stamp);
[[nodiscard]] std::string writeLandXmlFile(const std::string& path, const Alignment& alignment,
                                           const Profile& profile, const std::vector<GroundPoint>& ground,
                                           const CrossSection& section, const LandXmlStamp& stamp);

// The Property values the <Feature>s carry, as written and read back.
[[nodiscard]] std::string_view landXmlSideName(CurveInside side) noexcept;      // 左, 右
[[nodiscard]] std::string_view landXmlAxisName(RotationAxis axis) noexcept;     // 绕内边缘, 绕中线, 绕外边缘
[[nodiscard]] std::string_view landXmlWideningLawName(WideningLaw law) noexcept; // 线性, 高次抛物线

}  // namespace tav::route
