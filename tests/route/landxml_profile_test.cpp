// The road's profile in LandXML: written as <Profile><ProfAlign> with each
// kind of vertical curve at its internal station, valid against the 1.2
// schema, and read back to the same heights at every stake across a 长链
// and a 短链; the ground line as a <ProfSurf>; a profile in feet.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "landxml_read.h"
#include "landxml_test_support.h"
#include "landxml_write.h"
#include "profile.h"
#include "stationing.h"

namespace tav::route {
namespace {

using namespace landxml_testing;

LandXmlStamp stamp()
{
    LandXmlStamp s;
    s.date = "2027-01-02";
    s.time = "12:00:00";
    return s;
}

// A straight 4 km from K0+000 with a 长链 K1+500 = K1+498.400 and a 短链
// K2+800 = K2+850, and a profile with a parabola by R, unequal tangents
// across the 长链's stretch, a circle, one by its tangent and a grade break.
Alignment road()
{
    return chainOf("K线", {3000000, 500000}, 0.3, 0, {{ElementKind::Line, 4000, 0, 0, 0}},
                   {{1500, 1498.4, "长链", 0}, {2800, 2850, "短链", 0}});
}

ProfileTable profileTable()
{
    const auto row = [](const char* name, double chainage, double height) {
        ProfileRow r;
        r.name = name;
        r.chainage = Chainage{chainage, 1};
        r.height = height;
        return r;
    };
    ProfileTable table;
    table.rows = {row("BPD", 100, 100), row("SJD1", 600, 112.5), row("SJD2", 1300, 105), row("SJD3", 1700, 110.2),
                  row("SJD4", 2300, 104), row("SJD5", 2600, 106), row("SJD6", 3200, 118), row("EPD", 3900, 112)};
    table.rows[1].radius = 8000;
    table.rows[2].radius = 3000;
    table.rows[3].tangent1 = 60;
    table.rows[3].tangent2 = 100;
    table.rows[4].radius = 5000;
    table.rows[4].circular = true;
    table.rows[6].tangent = 80;  // SJD5 is a grade break
    return table;
}

Profile computed(const ProfileTable& table, const Alignment& alignment)
{
    const ProfileComputation result = computeProfile(table, stationMap(alignment));
    EXPECT_FALSE(hasErrors(result.problems));
    return result.profile;
}

TEST(LandXmlProfile, WrittenWithEachKindOfCurveIsValidAgainstTheSchema)
{
    const Alignment alignment = road();
    const Profile profile = computed(profileTable(), alignment);
    const std::vector<GroundPoint> ground{{100, 99.2}, {2000, 101.5}, {3900, 111.0}};
    const std::string xml = landXmlText(alignment, profile, ground, stamp());
    for (const char* tag : {"<ProfAlign name=\"K线\">", "<PVI desc=\"BPD\">100.000000 100.000000</PVI>",
                            "<ParaCurve length=\"285.714286\" desc=\"SJD1\">",
                            "<UnsymParaCurve lengthIn=\"60.000000\" lengthOut=\"100.000000\" desc=\"SJD3\">1701.600000 ",
                            "<CircCurve length=", "<PVI desc=\"SJD5\">", "<ProfSurf name=\"地面线\">",
                            "<PntList2D>100.000000 99.200000 2000.000000 101.500000"}) {
        EXPECT_NE(xml.find(tag), std::string::npos) << tag << "\n" << xml;
    }
    if (!schemaAvailable()) GTEST_SKIP() << "LandXML 1.2 schema not found at " << schemaPath();
    const auto verdict = validatedAgainstSchema(xml);
    ASSERT_TRUE(verdict.has_value());
    EXPECT_TRUE(verdict->valid) << verdict->errors;
}

TEST(LandXmlProfile, TheRoundTripKeepsEveryHeight)
{
    const Alignment alignment = road();
    const Profile profile = computed(profileTable(), alignment);
    const std::vector<GroundPoint> ground{{100, 99.2}, {3851.6, 111.0}};
    const LandXmlRead read = readLandXmlText(landXmlText(alignment, profile, ground, stamp()), "road.xml");
    ASSERT_TRUE(read.contents) << landXmlFailureText(*read.failure);
    const LandXmlAlignment& back = read.contents->alignments.front();
    ASSERT_EQ(back.profile.rows.size(), 8u);
    EXPECT_TRUE(back.profile.rows[3].continuous);
    EXPECT_EQ(back.profile.rows[3].name, "SJD3");
    const Profile again = computed(back.profile, back.alignment);
    ASSERT_EQ(again.pvis.size(), profile.pvis.size());
    for (std::size_t i = 0; i < profile.pvis.size(); ++i) {
        EXPECT_EQ(again.pvis[i].curve.kind, profile.pvis[i].curve.kind) << i;
        EXPECT_NEAR(again.pvis[i].curve.T1, profile.pvis[i].curve.T1, 1e-6) << i;
        EXPECT_NEAR(again.pvis[i].curve.T2, profile.pvis[i].curve.T2, 1e-6) << i;
    }
    // Every metre of the profile, across both 断链.
    for (double station = profile.pvis.front().station; station <= profile.pvis.back().station; station += 1.0) {
        SCOPED_TRACE(station);
        EXPECT_NEAR(*profileHeight(again, station), *profileHeight(profile, station), 2e-6);
    }
    ASSERT_EQ(back.profile.ground.size(), 2u);
    EXPECT_DOUBLE_EQ(back.profile.ground[1].station, 3851.6);
    EXPECT_DOUBLE_EQ(back.profile.ground[1].height, 111.0);
}

// The schema gives a CircCurve both its length and its radius: the radius
// makes the circle and the length (its arc) is compared; a file that
// gives the length alone has the circle of that arc.
TEST(LandXmlProfile, ACircularCurveByItsRadiusOrByItsLengthAlone)
{
    const Alignment alignment = road();
    const Profile profile = computed(profileTable(), alignment);
    const std::string xml = landXmlText(alignment, profile, {}, stamp());
    const std::size_t circle = xml.find("<CircCurve length=\"");
    ASSERT_NE(circle, std::string::npos);
    const std::size_t radius = xml.find(" radius=\"", circle);
    const std::size_t radiusEnd = xml.find('"', radius + 9);
    const std::size_t lengthAt = circle + 19;
    const std::string length = xml.substr(lengthAt, xml.find('"', lengthAt) - lengthAt);
    const VerticalCurve& written = profile.pvis[4].curve;
    ASSERT_EQ(written.kind, VerticalCurveKind::Circle);

    const auto readProfile = [](const std::string& text) {
        const LandXmlRead read = readLandXmlText(text, "road.xml");
        EXPECT_TRUE(read.contents) << landXmlFailureText(*read.failure);
        const LandXmlAlignment& back = read.contents->alignments.front();
        return computeProfile(back.profile, stationMap(back.alignment));
    };
    const auto lengthWarnings = [](const ProfileComputation& c) {
        return std::count_if(c.problems.begin(), c.problems.end(), [](const RouteProblem& p) {
            return p.kind == ProblemKind::ProfileCheckDiffers && p.profileColumn == ProfileColumn::Length;
        });
    };
    // Both, as written: the circle of the radius, its arc agreeing.
    const ProfileComputation both = readProfile(xml);
    EXPECT_EQ(lengthWarnings(both), 0);
    // The length alone: the same circle.
    std::string lengthAlone = xml;
    lengthAlone.erase(radius, radiusEnd + 1 - radius);
    const ProfileComputation byLength = readProfile(lengthAlone);
    ASSERT_FALSE(hasErrors(byLength.problems));
    for (const ProfileComputation* c : {&both, &byLength}) {
        const VerticalCurve& read = c->profile.pvis[4].curve;
        EXPECT_EQ(read.kind, VerticalCurveKind::Circle);
        EXPECT_NEAR(read.radius, written.radius, 1e-3);
        EXPECT_NEAR(read.T1, written.T1, 1e-6);
        EXPECT_NEAR(read.T2, written.T2, 1e-6);
        EXPECT_NEAR(read.E, written.E, 1e-6);
    }
    // A length that is not the radius's arc: a warning on that row's 竖曲线长.
    std::string longer = xml;
    longer.replace(lengthAt, length.size(), "999.5");
    const ProfileComputation off = readProfile(longer);
    EXPECT_FALSE(hasErrors(off.problems));
    EXPECT_EQ(lengthWarnings(off), 1);
    // Neither: no circle to read.
    std::string neither = lengthAlone;
    neither.erase(lengthAt - 8, length.size() + 9);
    const LandXmlRead none = readLandXmlText(neither, "road.xml");
    ASSERT_TRUE(none.failure);
    EXPECT_EQ(none.failure->kind(), LandXmlFailureKind::MissingPart);
}

TEST(LandXmlProfile, ReadInFeetAndWithProblemsOfItsNumbers)
{
    const std::string head = R"(<?xml version="1.0"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2">
<Units><Imperial linearUnit="foot" areaUnit="squareFoot" volumeUnit="cubicFeet" angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>
<Alignments><Alignment name="A" length="1000" staStart="0"><CoordGeom>
<Line><Start>0 0</Start><End>1000 0</End></Line></CoordGeom>
<Profile><ProfAlign name="A">)";
    const std::string tail = "</ProfAlign></Profile></Alignment></Alignments></LandXML>";
    const LandXmlRead feet = readLandXmlText(
        head + "<PVI>0 100</PVI><ParaCurve length=\"200\">500 110</ParaCurve><PVI>1000 100</PVI>" + tail, "a.xml");
    ASSERT_TRUE(feet.contents) << landXmlFailureText(*feet.failure);
    const ProfileTable& rows = feet.contents->alignments.front().profile;
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows.rows[1].chainage.value, 500 * 0.3048);
    EXPECT_DOUBLE_EQ(*rows.rows[1].height, 110 * 0.3048);
    EXPECT_DOUBLE_EQ(*rows.rows[1].length, 200 * 0.3048);

    const struct {
        const char* name;
        std::string pvis;
        LandXmlFailureKind kind;
    } spoilt[] = {
        {"one number", "<PVI>0</PVI>", LandXmlFailureKind::MissingPart},
        {"not a number", "<PVI>0 abc</PVI>", LandXmlFailureKind::NotANumber},
        {"not finite", "<PVI>0 NaN</PVI>", LandXmlFailureKind::NotFinite},
        {"no length", "<PVI>0 100</PVI><ParaCurve>500 110</ParaCurve>", LandXmlFailureKind::MissingPart},
        {"beyond any road", "<PVI>0 1e12</PVI>", LandXmlFailureKind::OutOfRange},
    };
    for (const auto& c : spoilt) {
        const LandXmlRead read = readLandXmlText(head + c.pvis + tail, "a.xml");
        ASSERT_TRUE(read.failure) << c.name;
        EXPECT_EQ(read.failure->kind(), c.kind) << c.name << ": " << landXmlFailureText(*read.failure);
    }
}

}  // namespace
}  // namespace tav::route
