/*
 * Builds LandXML 1.2 text, in metres and radians, from an alignment with its optional profile,
 * ground line and cross-section, and saves it. The shorter overloads pass empty parts to the
 * fullest one. Saving goes through landXmlFile, which checks the reader's bounds before and after
 * building the text and returns either text or a refusal. The text grows in one string that the
 * append helpers extend in document order, so a change in call order changes the nesting. Numbers
 * share one formatter, and attribute text taken from the data is escaped on the way in.
 */
#include "landxml_write.h"

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "atomic_file.h"
#include "reader_bounds.h"
#include "element_geometry.h"

namespace tav::route {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A turn this close to a half turn leaves an arc's tangents without a
// usable intersection: the PI, optional for a curve, is left out.
constexpr double kLargestTurnWithPi = std::numbers::pi - 1e-6;

void appendFixed(std::string& out, double value, int decimals)
{
    if (value == 0) value = std::fabs(value);  // no "-0.000000"
    char buffer[64];
    // to_chars ignores the locale, so the decimal separator is a point on any system, and the
    // fixed format keeps exponents out of the file.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        out += "0";
        return;
    }
    // A value that rounds to zero at this many decimals is written without its sign.
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // -0.0000004 at six decimals prints as "-0.000000", which holds nothing but '-', '0' and '.',
    // and loses its sign. "-0.000001" has a 1 in it and keeps its sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos) text.remove_prefix(1);
    out += text;
}

// Lengths, coordinates, radii and stations: six decimals (a micrometre).
void appendLength(std::string& out, double value)
{
    appendFixed(out, value, 6);
}

// Directions in radians: twelve decimals (well under a thousandth of a second).
void appendRadians(std::string& out, double value)
{
    appendFixed(out, value, 12);
}

// The next code point of well-formed UTF-8 at `i`, or nothing (and one byte
// consumed) for a byte that starts none.
bool nextCodePoint(std::string_view text, std::size_t& i, char32_t& codePoint)
{
    // The caller must pass i below text.size(). The cast matters where char is signed: a byte such
    // as 0xE5 would otherwise be negative and the comparisons with 0x80 below would go wrong.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t count = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        codePoint = lead;
        ++i;
        return true;
    }
    // The high bits of the lead byte tell how many continuation bytes follow, and its low bits are
    // the top of the value. `least` is the smallest code point that needs this length, kept for
    // the overlong test at the end.
    if ((lead & 0xE0) == 0xC0) {
        count = 1;
        value = lead & 0x1Fu;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 2;
        value = lead & 0x0Fu;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 3;
        value = lead & 0x07u;
        least = 0x10000;
    } else {
        // A stray continuation byte, or a lead byte of no known form, is passed over alone so that
        // the caller's loop moves on.
        ++i;
        return false;
    }
    for (std::size_t k = 1; k <= count; ++k) {
        // A sequence that is cut short or broken consumes just its lead byte. The byte that broke
        // it is looked at afresh, so a good character right after a damaged one survives.
        if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        // Each continuation byte adds six bits. E5 B7 A6 gives 5, then 5 * 64 + 0x37 = 0x177, then
        // 0x177 * 64 + 0x26 = 0x5DE6, the character 左.
        value = (value << 6) | (byte(i + k) & 0x3Fu);
    }
    // Refuses overlong forms (C0 AF would decode to 0x2F, below 0x80), values past the end of
    // Unicode, and the surrogate halves, which UTF-8 may not encode.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += count + 1;
    codePoint = value;
    return true;
}

// Characters that XML 1.0 allows in a document.
bool allowedInXml(char32_t c)
{
    // Leaves out the control characters other than tab, line feed and carriage return, the
    // surrogates, and U+FFFE and U+FFFF. XML 1.0 forbids these even as character references, so
    // escaping them would not help.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// An attribute value: the five markup characters escaped, line breaks kept
// as references, bytes that are not well-formed UTF-8 and characters XML
// does not allow replaced by U+FFFD.
void appendAttributeText(std::string& out, std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t from = i;
        char32_t c = 0;
        // i has already moved when either test fails, so `continue` cannot loop forever. A
        // malformed sequence gives one replacement for each byte passed over; a well-formed but
        // forbidden character gives one for the whole character.
        if (!nextCodePoint(text, i, c) || !allowedInXml(c)) {
            out += "\xEF\xBF\xBD";
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // A parser turns a literal tab or line break in an attribute value into a space. Written
        // as a reference, it comes back as it was.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        // Copies the original bytes of the character, from `from` up to i, so no encoder is
        // needed.
        default: out.append(text.substr(from, i - from)); break;
        }
    }
}

// Only the value is escaped. The name goes out as it is, so it must be a valid XML name chosen by
// the code and not taken from the data.
void appendAttribute(std::string& out, std::string_view name, std::string_view text)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendAttributeText(out, text);
    out += '"';
}

void appendLengthAttribute(std::string& out, std::string_view name, double value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendLength(out, value);
    out += '"';
}

// The schema's direction: counter-clockwise from north, in [0, 2 pi).
void appendDirectionAttribute(std::string& out, std::string_view name, double azimuth)
{
    // Azimuths here run clockwise from north, so the direction is the full circle less the
    // azimuth: east, pi/2, becomes 3 pi/2. The outer call is needed for north itself, where 2 pi -
    // 0 would lie just outside the half-open range.
    double direction = normalisedAzimuth(kTwoPi - normalisedAzimuth(azimuth));
    out += ' ';
    out += name;
    out += "=\"";
    appendRadians(out, direction);
    out += '"';
}

// A radius attribute of a spiral: INF for a straight end.
void appendRadiusAttribute(std::string& out, std::string_view name, double curvature)
{
    out += ' ';
    out += name;
    out += "=\"";
    // Exactly zero curvature has no radius, and the test also keeps the division below from
    // dividing by zero. The sign is dropped because rot carries it: -0.0025 is written as
    // 400.000000.
    if (curvature == 0)
        out += "INF";
    else
        appendLength(out, 1.0 / std::abs(curvature));
    out += '"';
}

// <Start>north east</Start>
void appendPoint(std::string& out, std::string_view tag, const PlanPoint& point)
{
    out += "          <";
    out += tag;
    out += '>';
    // x is the northing and y the easting, in the order LandXML wants them. Swapping them would
    // mirror the road.
    appendLength(out, point.x);
    out += ' ';
    appendLength(out, point.y);
    out += "</";
    out += tag;
    out += ">\n";
}

// The intersection of the tangent at `a` (azimuth `azimuthA`) and the
// tangent at `b`; nothing when they are parallel.
bool tangentIntersection(const PlanPoint& a, double azimuthA, const PlanPoint& b, double azimuthB, PlanPoint& at)
{
    const double ux = std::cos(azimuthA), uy = std::sin(azimuthA);
    const double vx = std::cos(azimuthB), vy = std::sin(azimuthB);
    // Both directions are unit vectors, so this is the sine of the angle from the first tangent to
    // the second. It is near zero for tangents that run the same way and for opposite ones; `at`
    // is then left untouched.
    const double cross = ux * vy - uy * vx;
    if (std::abs(cross) < 1e-12) return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // Signed distance from `a` along its tangent, solved by Cramer's rule. With a = (0, 0) heading
    // north and b = (100, 100) heading east, cross is 1 and along is 100, so the tangents meet at
    // (100, 0).
    const double along = (dx * vy - dy * vx) / cross;
    at = {a.x + along * ux, a.y + along * uy};
    return true;
}

// One element of constant or linearly changing curvature whose curvature
// does not change sign, as LandXML can carry it.
void appendSimpleElement(std::string& out, const Element& element)
{
    const Pose end = endPose(element);
    const double k1 = element.startCurvature;
    // An arc has one curvature, so its endCurvature is not consulted.
    const double k2 = element.kind == ElementKind::Arc ? k1 : element.endCurvature;
    // Positive curvature turns clockwise. The sum gives the right sense even when one end is
    // straight, because appendElement has already split any clothoid whose ends turn opposite
    // ways. For a line the value goes unused.
    const char* rot = (k1 + k2) > 0 ? "cw" : "ccw";
    // The geometry decides as well as the kind: an arc or clothoid without curvature at either end
    // is written as a straight, which also keeps zero out of the radius division below.
    if (element.kind == ElementKind::Line || (k1 == 0 && k2 == 0)) {
        out += "        <Line";
        appendDirectionAttribute(out, "dir", element.startAzimuth);
        appendLengthAttribute(out, "length", element.length);
        appendLengthAttribute(out, "staStart", element.startStation);
        out += ">\n";
        appendPoint(out, "Start", element.start);
        appendPoint(out, "End", end.point);
        out += "        </Line>\n";
        return;
    }
    // Equal curvatures make a circle, so a clothoid with the same curvature at both ends goes out
    // as a Curve too. Neither value can be zero here.
    if (k1 == k2) {
        const double radius = 1.0 / std::abs(k1);
        const Pose start{element.start, element.startAzimuth, k1};
        // The offset takes the sign of the curvature, so the centre lies on the side the arc turns
        // towards.
        const PlanPoint center = offsetPoint(start, k1 > 0 ? radius : -radius);
        out += "        <Curve";
        appendAttribute(out, "rot", rot);
        appendAttribute(out, "crvType", "arc");
        appendDirectionAttribute(out, "dirStart", element.startAzimuth);
        appendDirectionAttribute(out, "dirEnd", end.azimuth);
        appendLengthAttribute(out, "length", element.length);
        appendLengthAttribute(out, "radius", radius);
        appendLengthAttribute(out, "staStart", element.startStation);
        out += ">\n";
        appendPoint(out, "Start", element.start);
        appendPoint(out, "Center", center);
        appendPoint(out, "End", end.point);
        const double turn = element.length / radius;
        if (turn < kLargestTurnWithPi) {
            // Tangent length of the arc, R tan(turn / 2). For a radius of 100 and a quarter turn,
            // tan(pi/4) is 1 and the PI lies 100 m ahead of Start. The limit above keeps the
            // tangent function away from its pole at a half turn.
            const double tangent = radius * std::tan(0.5 * turn);
            const PlanPoint pi{element.start.x + tangent * std::cos(element.startAzimuth),
                               element.start.y + tangent * std::sin(element.startAzimuth)};
            appendPoint(out, "PI", pi);
        }
        out += "        </Curve>\n";
        return;
    }
    PlanPoint pi;
    // The reader takes a spiral's starting tangent from Start to PI, so a point is written in
    // every case. Where the tangents are parallel to within the tolerance and give no
    // intersection, the middle of the spiral stands in for it.
    if (!tangentIntersection(element.start, element.startAzimuth, end.point, end.azimuth, pi))
        pi = poseAlong(element, 0.5 * element.length).point;
    out += "        <Spiral";
    appendLengthAttribute(out, "length", element.length);
    appendRadiusAttribute(out, "radiusStart", k1);
    appendRadiusAttribute(out, "radiusEnd", k2);
    appendAttribute(out, "rot", rot);
    appendAttribute(out, "spiType", "clothoid");
    appendDirectionAttribute(out, "dirStart", element.startAzimuth);
    appendDirectionAttribute(out, "dirEnd", end.azimuth);
    appendLengthAttribute(out, "staStart", element.startStation);
    out += ">\n";
    appendPoint(out, "Start", element.start);
    appendPoint(out, "PI", pi);
    appendPoint(out, "End", end.point);
    out += "        </Spiral>\n";
}

// A clothoid whose curvature passes through zero (an S without a straight
// between) is two spirals in LandXML, one on each side of the inflection.
void appendElement(std::string& out, const Element& element)
{
    // Written as a negated comparison so that a NaN length is left out together with zero and
    // negative ones.
    if (!(element.length > 0)) return;
    const double k1 = element.startCurvature;
    const double k2 = element.endCurvature;
    // The signs must be strictly opposite. A clothoid that starts or ends straight has no
    // inflection inside it and stays one spiral.
    if (element.kind == ElementKind::Clothoid && ((k1 < 0 && k2 > 0) || (k1 > 0 && k2 < 0))) {
        // Curvature changes linearly, k1 + (k2 - k1) s / L, and is zero at s = L k1 / (k1 - k2).
        // For L = 100, k1 = 0.002 and k2 = -0.003 that is 40, giving spirals of 40 and 60.
        const double inflection = element.length * k1 / (k1 - k2);
        const Pose middle = poseAlong(element, inflection);
        Element first = element;
        first.length = inflection;
        // Set to exactly zero, not to a computed value near it, so that this end is written as INF
        // and the sum of curvatures gives each half its own rot.
        first.endCurvature = 0;
        Element second = element;
        second.start = middle.point;
        second.startAzimuth = middle.azimuth;
        // The second half takes over point, azimuth and station at the inflection, so the two
        // pieces join without a gap in position, direction or staStart.
        second.startStation = element.startStation + inflection;
        second.length = element.length - inflection;
        second.startCurvature = 0;
        appendSimpleElement(out, first);
        appendSimpleElement(out, second);
        return;
    }
    appendSimpleElement(out, element);
}

// Takes a non-negative value and keeps its last two digits, with a leading zero: 7 becomes "07".
void appendTwoDigits(std::string& out, long long value)
{
    out += static_cast<char>('0' + (value / 10) % 10);
    out += static_cast<char>('0' + value % 10);
}

}  // namespace

LandXmlStamp currentLandXmlStamp(std::string applicationVersion)
{
    using namespace std::chrono;
    // system_clock counts from the Unix epoch in UTC, so date and time are UTC and not local. Both
    // come from this one reading of the clock; two readings could fall on either side of midnight.
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{now - day};
    LandXmlStamp stamp;
    stamp.date.clear();
    const int y = static_cast<int>(date.year());
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, y);
    stamp.date.append(buffer, result.ptr);
    stamp.date += '-';
    appendTwoDigits(stamp.date, static_cast<unsigned>(date.month()));
    stamp.date += '-';
    appendTwoDigits(stamp.date, static_cast<unsigned>(date.day()));
    stamp.time.clear();
    appendTwoDigits(stamp.time, time.hours().count());
    stamp.time += ':';
    appendTwoDigits(stamp.time, time.minutes().count());
    stamp.time += ':';
    appendTwoDigits(stamp.time, time.seconds().count());
    stamp.applicationVersion = std::move(applicationVersion);
    return stamp;
}

std::string landXmlText(const Alignment& alignment, const LandXmlStamp& stamp)
{
    return landXmlText(alignment, Profile{}, {}, stamp);
}

namespace {

// "station elevation" to six decimals each.
void appendStationHeight(std::string& out, double station, double height)
{
    appendLength(out, station);
    out += ' ';
    appendLength(out, height);
}

// Writes the design line as ProfAlign and the ground line as ProfSurf under one Profile, each left
// out when it has no points. With neither, no Profile element appears at all.
void appendProfile(std::string& out, const std::string& name, const Profile& profile,
                   const std::vector<GroundPoint>& ground)
{
    if (profile.pvis.empty() && ground.empty()) return;
    out += "      <Profile";
    appendAttribute(out, "name", name);
    out += ">\n";
    if (!profile.pvis.empty()) {
        out += "        <ProfAlign";
        appendAttribute(out, "name", name);
        out += ">\n";
        for (const ProfilePvi& pvi : profile.pvis) {
            const VerticalCurve& curve = pvi.curve;
            // Kept outside the switch because the closing tag after it must repeat the tag that
            // was opened.
            std::string_view tag = "PVI";
            out += "          <";
            switch (curve.kind) {
            case VerticalCurveKind::None: out += tag; break;
            case VerticalCurveKind::Parabola:
                // Equal tangent lengths need one length, their sum: 60 and 60 give 120. Unequal
                // ones are given separately, since a sum would lose where the PVI lies within the
                // curve.
                if (curve.T1 == curve.T2) {
                    tag = "ParaCurve";
                    out += tag;
                    appendLengthAttribute(out, "length", curve.T1 + curve.T2);
                } else {
                    tag = "UnsymParaCurve";
                    out += tag;
                    appendLengthAttribute(out, "lengthIn", curve.T1);
                    appendLengthAttribute(out, "lengthOut", curve.T2);
                }
                break;
            case VerticalCurveKind::Circle: {
                tag = "CircCurve";
                out += tag;
                // Grades are slopes, so their arctangents are the angles and the arc length is
                // radius times the difference. For grades of 0.03 and -0.02 and a radius of 10000
                // the angle is about 0.049988 and the length about 499.883.
                const double turned = std::abs(std::atan(pvi.gradeOut) - std::atan(pvi.gradeIn));
                appendLengthAttribute(out, "length", curve.radius * turned);
                appendLengthAttribute(out, "radius", curve.radius);
                break;
            }
            }
            if (!pvi.name.empty()) appendAttribute(out, "desc", pvi.name);
            out += ">";
            appendStationHeight(out, pvi.station, pvi.height);
            out += "</";
            out += tag;
            out += ">\n";
        }
        out += "        </ProfAlign>\n";
    }
    if (!ground.empty()) {
        out += "        <ProfSurf name=\"地面线\">\n          <PntList2D>";
        // The list is flat: station, height, station, height, all parted by single spaces. A
        // reader pairs the numbers by position, so each point must contribute exactly two.
        for (std::size_t i = 0; i < ground.size(); ++i) {
            if (i > 0) out += ' ';
            appendStationHeight(out, ground[i].station, ground[i].height);
        }
        out += "</PntList2D>\n        </ProfSurf>\n";
    }
    out += "      </Profile>\n";
}

// <Tag>station</Tag> on a line of its own.
void appendStationElement(std::string& out, std::string_view tag, double station)
{
    out += "        <";
    out += tag;
    out += '>';
    appendLength(out, station);
    out += "</";
    out += tag;
    out += ">\n";
}

void appendProperty(std::string& out, std::string_view indent, std::string_view label, std::string_view value)
{
    out += indent;
    out += "<Property";
    appendAttribute(out, "label", label);
    appendAttribute(out, "value", value);
    out += "/>\n";
}

// True when two stations are apart as six decimals write them.
bool apartAsWritten(double from, double to)
{
    // Compares whole micrometres, the precision of the file. 10.0000001 and 10.0000004 both round
    // to 10000000 and are not apart; a `to` before `from` is not either.
    return std::round(to * 1e6) > std::round(from * 1e6);
}

// True where the curve tilts the section: its transitions have a stretch
// (the reader passes over one without).
bool hasSuperelevationStretch(const CurveSuperelevation& curve)
{
    return apartAsWritten(curve.entryStart, curve.exitEnd);
}

// Shared by appendRoadways and countedElements, so that lanes written and lanes counted agree. A
// widening of 0.0000004 would be written as zero and therefore counts as none; a negative one
// counts by its size.
bool hasWidening(const CurveSuperelevation& curve)
{
    return std::round(std::abs(curve.widening) * 1e6) > 0 &&
           apartAsWritten(curve.wideningEntryStart, curve.wideningExitEnd);
}

void appendSuperelevation(std::string& out, const CrossSection& section, const CurveSuperelevation& curve)
{
    out += "      <Superelevation";
    appendLengthAttribute(out, "staStart", curve.entryStart);
    appendLengthAttribute(out, "staEnd", curve.exitEnd);
    out += ">\n";
    // Where the outer side passes level, when the normal section has a
    // crown for it to turn from.
    const std::optional<double> level = outerSideLevelProgress(section, curve);
    appendStationElement(out, "BeginRunoutSta", curve.entryStart);
    // `level` is a fraction of the transition. With the entry from 1000 to 1050 and a level of
    // 0.4, the station is 1020.
    if (level) appendStationElement(out, "BeginRunoffSta", curve.entryStart + *level * (curve.entryEnd - curve.entryStart));
    appendStationElement(out, "FullSuperSta", curve.entryEnd);
    // Written in percent and without sign: -0.06 becomes 6.000000, and AdverseSE below carries the
    // sign.
    out += "        <FullSuperelev>";
    appendLength(out, std::abs(curve.superelevation) * 100.0);
    out += "</FullSuperelev>\n";
    appendStationElement(out, "RunoffSta", curve.exitStart);
    // The exit mirrors the entry, so the fraction is measured back from its end: from 1200 to 1250
    // with 0.4 gives 1230. This keeps the stations in road order.
    if (level) appendStationElement(out, "StartofRunoutSta", curve.exitEnd - *level * (curve.exitEnd - curve.exitStart));
    appendStationElement(out, "EndofRunoutSta", curve.exitEnd);
    out += curve.superelevation < 0 ? "        <AdverseSE>adverse</AdverseSE>\n"
                                    : "        <AdverseSE>non-adverse</AdverseSE>\n";
    // The stations above say neither which side is the inside nor which axis the section turns
    // about. This feature carries both, and the reader uses it to tell the inside.
    out += "        <Feature name=\"超高\">\n";
    appendProperty(out, "          ", "内侧", landXmlSideName(curve.inside));
    appendProperty(out, "          ", "旋转方式", landXmlAxisName(curve.axis));
    out += "        </Feature>\n";
    out += "      </Superelevation>\n";
}

// The widening of the road's curves as the lanes of one roadway on the
// alignment.
void appendRoadways(std::string& out, const std::string& name, const CrossSection& section)
{
    // Without this a road with no widened curve would get a Roadway with an empty Lanes element.
    if (std::none_of(section.curves.begin(), section.curves.end(), hasWidening)) return;
    out += "  <Roadways>\n    <Roadway";
    appendAttribute(out, "name", name);
    appendAttribute(out, "alignmentRefs", name);
    out += ">\n      <Lanes>\n";
    for (const CurveSuperelevation& curve : section.curves) {
        if (!hasWidening(curve)) continue;
        out += "        <WideningLane";
        appendLengthAttribute(out, "staStart", curve.wideningEntryStart);
        appendLengthAttribute(out, "staEnd", curve.wideningExitEnd);
        appendLengthAttribute(out, "beginFullWidthSta", curve.wideningEntryEnd);
        appendLengthAttribute(out, "endFullWidthSta", curve.wideningExitStart);
        // A negative widening is on the outside of the turn.
        appendLengthAttribute(out, "widening", std::abs(curve.widening));
        // Left when inside is left and the widening positive, or when inside is right and the
        // widening negative. Inside left with -0.5 gives "right". Zero cannot arrive here, as
        // hasWidening has passed over it.
        const bool left = (curve.inside == CurveInside::Left) == (curve.widening > 0);
        appendAttribute(out, "sideofRoad", left ? "left" : "right");
        out += ">\n          <Feature name=\"加宽\">\n";
        appendProperty(out, "            ", "加宽方式", landXmlWideningLawName(curve.law));
        out += "          </Feature>\n        </WideningLane>\n";
    }
    out += "      </Lanes>\n    </Roadway>\n  </Roadways>\n";
}

}  // namespace

// This text becomes part of the file as a property value, so changing a word changes the file
// format and not just a display. The view refers to a literal and stays valid. The return after
// the switch covers a value outside the enumerators.
std::string_view landXmlSideName(CurveInside side) noexcept
{
    switch (side) {
    case CurveInside::Left: return "左";
    case CurveInside::Right: return "右";
    }
    return "右";
}

std::string_view landXmlAxisName(RotationAxis axis) noexcept
{
    switch (axis) {
    case RotationAxis::InnerEdge: return "绕内边缘";
    case RotationAxis::CentreLine: return "绕中线";
    case RotationAxis::OuterEdge: return "绕外边缘";
    }
    return "绕内边缘";
}

std::string_view landXmlWideningLawName(WideningLaw law) noexcept
{
    switch (law) {
    case WideningLaw::Linear: return "线性";
    case WideningLaw::Parabolic: return "高次抛物线";
    }
    return "线性";
}

std::string landXmlText(const Alignment& alignment, const Profile& profile, const std::vector<GroundPoint>& ground,
                        const LandXmlStamp& stamp)
{
    return landXmlText(alignment, profile, ground, CrossSection{}, stamp);
}

std::string landXmlText(const Alignment& alignment, const Profile& profile, const std::vector<GroundPoint>& ground,
                        const CrossSection& section, const LandXmlStamp& stamp)
{
    std::string out;
    // An estimate that spares reallocations; the string still grows when the text needs more.
    out.reserve(512 + alignment.elements.size() * 400);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.2"
           " http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd\"";
    appendAttribute(out, "date", stamp.date);
    appendAttribute(out, "time", stamp.time);
    out += " version=\"1.2\">\n";
    out += "  <Units>\n"
           "    <Metric linearUnit=\"meter\" areaUnit=\"squareMeter\" volumeUnit=\"cubicMeter\""
           " temperatureUnit=\"celsius\" pressureUnit=\"milliBars\" angularUnit=\"radians\""
           " directionUnit=\"radians\"/>\n"
           "  </Units>\n";
    out += "  <Application name=\"Tavrelov\"";
    if (!stamp.applicationVersion.empty()) appendAttribute(out, "version", stamp.applicationVersion);
    out += "/>\n";
    out += "  <Alignments>\n";
    out += "    <Alignment";
    appendAttribute(out, "name", alignment.name.empty() ? std::string_view("route") : alignment.name);
    appendLengthAttribute(out, "length", endStation(alignment) - startStation(alignment));
    appendLengthAttribute(out, "staStart", startStation(alignment));
    out += ">\n";
    out += "      <CoordGeom>\n";
    for (const Element& element : alignment.elements) appendElement(out, element);
    out += "      </CoordGeom>\n";
    // The equation's place as the schema counts it: the station with no
    // equation applied. Behind the first equation that is the displayed
    // chainage; after each, the displayed chainage runs on from its ahead.
    double shift = 0;
    // The equations must be in road order, since shift carries from one to the next. With back
    // 1000 and ahead 1200, internal is 1000 and shift becomes 200. A second with back 1500 and
    // ahead 1450 then has internal 1300 and shift 150.
    for (const StationEquation& equation : alignment.equations) {
        const double internal = equation.back - shift;
        shift = equation.ahead - internal;
        out += "      <StaEquation";
        appendLengthAttribute(out, "staInternal", internal);
        appendLengthAttribute(out, "staBack", equation.back);
        appendLengthAttribute(out, "staAhead", equation.ahead);
        appendAttribute(out, "staIncrement", "increasing");
        if (!equation.note.empty()) appendAttribute(out, "desc", equation.note);
        out += "/>\n";
    }
    // The same fallback as for the Alignment's name attribute above. The two must agree, or the
    // roadway would refer to an alignment that is not in the file.
    const std::string name = alignment.name.empty() ? std::string("route") : alignment.name;
    appendProfile(out, name, profile, ground);
    for (const CurveSuperelevation& curve : section.curves)
        if (hasSuperelevationStretch(curve)) appendSuperelevation(out, section, curve);
    out += "    </Alignment>\n";
    out += "  </Alignments>\n";
    appendRoadways(out, name, section);
    out += "</LandXML>\n";
    return out;
}

// An empty result means no refusal. It looks only at the counts of elements and equations, so it
// costs nothing before the text is built; a count equal to the bound is accepted.
std::string landXmlBoundRefusal(const Alignment& alignment)
{
    const auto count = [](std::size_t value) { return std::to_string(value); };
    if (alignment.elements.size() > kMaxLandXmlElements) {
        return "路线有 " + count(alignment.elements.size()) + " 个线元，超过 LandXML 文件可读入的 " +
               count(kMaxLandXmlElements) + " 个，不予写出（写出的文件将无法读回）";
    }
    if (alignment.equations.size() > kMaxLandXmlElements) {
        return "路线有 " + count(alignment.equations.size()) + " 个断链，超过 LandXML 文件可读入的 " +
               count(kMaxLandXmlElements) + " 个，不予写出（写出的文件将无法读回）";
    }
    return {};
}

LandXmlFile landXmlFile(const Alignment& alignment, const LandXmlStamp& stamp)
{
    return landXmlFile(alignment, Profile{}, {}, stamp);
}

LandXmlFile landXmlFile(const Alignment& alignment, const Profile& profile, const std::vector<GroundPoint>& ground,
                        const LandXmlStamp& stamp)
{
    return landXmlFile(alignment, profile, ground, CrossSection{}, stamp);
}

namespace {

// What the reader counts against kMaxLandXmlElements over the file: the
// elements as written (a clothoid through zero curvature is two), the PVIs,
// the superelevations, the roadway and its lanes.
std::size_t countedElements(const Alignment& alignment, const Profile& profile, const CrossSection& section)
{
    std::size_t count = profile.pvis.size();
    for (const Element& element : alignment.elements) {
        // Mirrors the split in appendElement; if the rule there changes, this one must follow.
        const bool inflected = element.kind == ElementKind::Clothoid && element.startCurvature * element.endCurvature < 0;
        count += inflected ? 2 : 1;
    }
    std::size_t lanes = 0;
    for (const CurveSuperelevation& curve : section.curves) {
        if (hasSuperelevationStretch(curve)) ++count;
        if (hasWidening(curve)) ++lanes;
    }
    // The extra one is the Roadway, written once when there is at least one lane. Ten elements,
    // one of them inflected, with 4 PVIs, 3 superelevations and 2 lanes count 11 + 4 + 3 + 3 = 21.
    return count + (lanes > 0 ? lanes + 1 : 0);
}

}  // namespace

// Returns either text or a refusal, not both. The counts are checked first because they are cheap;
// the size in bytes is known only once the text exists.
LandXmlFile landXmlFile(const Alignment& alignment, const Profile& profile, const std::vector<GroundPoint>& ground,
                        const CrossSection& section, const LandXmlStamp& stamp)
{
    LandXmlFile file;
    file.refusal = landXmlBoundRefusal(alignment);
    if (!file.refusal.empty()) return file;
    if (const std::size_t counted = countedElements(alignment, profile, section); counted > kMaxLandXmlElements) {
        file.refusal = "路线的线元、变坡点和超高、加宽共 " + std::to_string(counted) + " 个，超过 LandXML 文件可读入的 " +
                       std::to_string(kMaxLandXmlElements) + " 个，不予写出（写出的文件将无法读回）";
        return file;
    }
    file.text = landXmlText(alignment, profile, ground, section, stamp);
    if (file.text.size() > kMaxLandXmlBytes) {
        // Rounds up to whole megabytes: 1048577 bytes show as 2. Rounding down could show a file
        // just over the bound as the same size as the bound.
        const auto megabytes = [](std::size_t bytes) { return std::to_string((bytes + (1U << 20) - 1) >> 20); };
        file.refusal = "LandXML 文件将有 " + megabytes(file.text.size()) + " MB，超过可读入的 " +
                       megabytes(kMaxLandXmlBytes) + " MB，不予写出（写出的文件将无法读回）";
        // Drops the finished text so that a caller that overlooks the refusal does not write a
        // file the reader would turn away.
        file.text.clear();
    }
    return file;
}

std::string writeLandXmlFile(const std::string& path, const Alignment& alignment, const LandXmlStamp& stamp)
{
    return writeLandXmlFile(path, alignment, Profile{}, {}, stamp);
}

std::string writeLandXmlFile(const std::string& path, const Alignment& alignment, const Profile& profile,
                             const std::vector<GroundPoint>& ground, const LandXmlStamp& stamp)
{
    return writeLandXmlFile(path, alignment, profile, ground, CrossSection{}, stamp);
}

// Returns the refusal for the user, or an empty string after writing. The whole text is built and
// checked first, so a refusal leaves whatever is at `path` untouched.
std::string writeLandXmlFile(const std::string& path, const Alignment& alignment, const Profile& profile,
                             const std::vector<GroundPoint>& ground, const CrossSection& section,
                             const LandXmlStamp& stamp)
{
    const LandXmlFile file = landXmlFile(alignment, profile, ground, section, stamp);
    if (!file.refusal.empty()) return file.refusal;
    writeFileAtomically(path, file.text);
    return {};
}


}  // namespace tav::route
