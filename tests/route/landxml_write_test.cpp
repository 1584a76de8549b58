// The LandXML file written from a route: valid against the published 1.2
// schema, numbers with the decimals that rebuild the road, directions as
// the schema counts them, spirals with INF at a straight end, an S-shaped
// clothoid split at its inflection, and the station equations placed where
// the schema places them. The whole file is compared with its golden copy.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstdio>
#include <regex>
#include <string>

#include "landxml_read.h"
#include "landxml_test_support.h"
#include "landxml_write.h"

namespace tav::route {
namespace {

using namespace landxml_testing;

constexpr double kPi = std::numbers::pi;

// Constant values, so that the same road gives the same text on each run; the golden comparison
// depends on it.
LandXmlStamp fixedStamp()
{
    LandXmlStamp stamp;
    stamp.date = "2026-12-24";
    stamp.time = "09:30:00";
    stamp.applicationVersion = "2.0.0";
    return stamp;
}

// The value of attribute `name` in each element with tag `tag`, in order.
std::vector<std::string> attributeValues(const std::string& xml, const std::string& tag, const std::string& name)
{
    std::vector<std::string> values;
    // The word boundary after the tag keeps "Alignment" from matching "<Alignments". The match
    // runs to the first '>', which relies on the writer escaping that character inside attribute
    // values.
    const std::regex element("<" + tag + "\\b[^>]*>");
    // The name must be followed directly by the equals sign, so asking for "radius" does not pick
    // up "radiusStart".
    const std::regex attribute("\\b" + name + "=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator(); ++it) {
        const std::string text = it->str();
        // The match refers into `text`, so the element is held in a named string while the match
        // is read.
        std::smatch m;
        // An element without the attribute adds nothing, so the result can be shorter than the
        // number of elements. Values come back as written, with entities still escaped.
        if (std::regex_search(text, m, attribute)) values.push_back(m[1]);
    }
    return values;
}

// Parses the whole text as one number. stod stops quietly at the first character it cannot use, so
// "12.5x" would pass as 12.5 without the check on `used`; text with no number at all throws.
double number(const std::string& text)
{
    std::size_t used = 0;
    const double v = std::stod(text, &used);
    EXPECT_EQ(used, text.size()) << text;
    return v;
}

TEST(LandXmlWrite, TheWrittenFileIsValidAgainstTheLandXml12Schema)
{
    // Without the schema the test is skipped, not failed, and the message shows where it was
    // looked for.
    if (!schemaAvailable()) GTEST_SKIP() << "LandXML 1.2 schema not found at " << schemaPath();
    // The fullest road and the barest one: the second has an empty name, one element and no
    // equations, so it shows that the optional parts may be absent.
    const struct {
        const char* name;
        Alignment alignment;
    } cases[] = {
        {"every kind of element, two equations, a name with markup characters", everyKindOfElement()},
        {"one straight, no equation", chainOf("", {10, 20}, 1.0, 0, {{ElementKind::Line, 50, 0, 0, 0}})},
    };
    for (const auto& c : cases) {
        const std::string xml = landXmlText(c.alignment, fixedStamp());
        const auto verdict = validatedAgainstSchema(xml);
        // Stops the test before the verdict is dereferenced; it would be empty if the schema were
        // absent.
        ASSERT_TRUE(verdict.has_value());
        EXPECT_TRUE(verdict->valid) << c.name << ":\n" << verdict->errors;
    }
}

// Any change in the written text fails here, intended or not. After an intended one, the golden
// file has to be written anew through expectMatchesGolden's environment switch and its difference
// read by eye.
TEST(LandXmlWrite, TheWholeFileMatchesItsGoldenCopy)
{
    const std::string xml = landXmlText(everyKindOfElement(), fixedStamp());
    expectMatchesGolden(xml, "golden_every_kind.xml");
}

TEST(LandXmlWrite, EveryLengthCoordinateRadiusAndStationHasAtLeastSixDecimals)
{
    const std::string xml = landXmlText(everyKindOfElement(), fixedStamp());
    // Anchored at both ends, so whole numbers, exponents such as 1e-05 and trailing units fail as
    // well as numbers with too few decimals.
    const std::regex decimal("^-?[0-9]+\\.[0-9]{6,}$");
    int checked = 0;
    // Each name is tried on each tag. Pairs that do not occur give an empty list and check
    // nothing, which is why `checked` is counted.
    for (const char* name : {"length", "staStart", "radius", "radiusStart", "radiusEnd", "staInternal", "staBack",
                             "staAhead", "dir", "dirStart", "dirEnd"}) {
        for (const char* tag : {"Alignment", "Line", "Curve", "Spiral", "StaEquation"}) {
            for (const std::string& v : attributeValues(xml, tag, name)) {
                // INF is how a spiral states the radius at its straight end, so it has no decimals
                // to check.
                if (v == "INF") continue;
                EXPECT_TRUE(std::regex_match(v, decimal)) << tag << " " << name << "=\"" << v << "\"";
                ++checked;
            }
        }
    }
    const std::regex point("<(Start|End|Center|PI)>([^<]*)</");
    // Two numbers with exactly one space between them; a third coordinate would fail.
    const std::regex pair("^-?[0-9]+\\.[0-9]{6,} -?[0-9]+\\.[0-9]{6,}$");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), point); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(std::regex_match((*it)[2].str(), pair)) << it->str();
        ++checked;
    }
    // Guards against passing on nothing: if a tag or attribute were renamed, the loops above would
    // find few values or none and report no error.
    EXPECT_GT(checked, 100);
}

TEST(LandXmlWrite, UnitsAreStatedAsMetresAndRadians)
{
    const std::string xml = landXmlText(everyKindOfElement(), fixedStamp());
    EXPECT_NE(xml.find("<Metric linearUnit=\"meter\" areaUnit=\"squareMeter\" volumeUnit=\"cubicMeter\""),
              std::string::npos);
    // Comparing with a one-item list also requires that the attribute occurs on exactly one Metric
    // element.
    EXPECT_EQ(attributeValues(xml, "Metric", "angularUnit"), std::vector<std::string>{"radians"});
    EXPECT_EQ(attributeValues(xml, "Metric", "directionUnit"), std::vector<std::string>{"radians"});
}

// A straight in each direction: its dir counter-clockwise from north, in
// radians, as the schema's Units count directions; Start and End as
// "north east".
TEST(LandXmlWrite, DirectionsAreCounterClockwiseFromNorthInRadiansAndPointsNorthFirst)
{
    // The expected direction is a full turn less the azimuth, so east, pi/2, becomes 3*pi/2. North
    // has to come out as 0, not as a full turn. Ten metres north-east add 10 * cos(pi/4) =
    // 7.071068 to both coordinates.
    const struct {
        const char* name;
        double azimuth;       // clockwise from north
        double direction;     // as the file must say it
        const char* end;      // from 1000 N, 2000 E, 10 m along
    } cases[] = {
        {"north", 0, 0, "1010.000000 2000.000000"},
        {"east", kPi / 2, 3 * kPi / 2, "1000.000000 2010.000000"},
        {"south", kPi, kPi, "990.000000 2000.000000"},
        {"west", 3 * kPi / 2, kPi / 2, "1000.000000 1990.000000"},
        {"north-east", kPi / 4, 7 * kPi / 4, "1007.071068 2007.071068"},
    };
    for (const auto& c : cases) {
        const Alignment a = chainOf("d", {1000, 2000}, c.azimuth, 0, {{ElementKind::Line, 10, 0, 0, 0}});
        const std::string xml = landXmlText(a, fixedStamp());
        const auto dirs = attributeValues(xml, "Line", "dir");
        ASSERT_EQ(dirs.size(), 1u) << c.name;
        // The tolerance is far below the sixth decimal, so directions need more decimals than
        // coordinates: an angle rounded to six could be off by 5e-7 and fail.
        EXPECT_NEAR(number(dirs[0]), c.direction, 1e-11) << c.name;
        EXPECT_NE(xml.find("<Start>1000.000000 2000.000000</Start>"), std::string::npos) << c.name;
        EXPECT_NE(xml.find(std::string("<End>") + c.end + "</End>"), std::string::npos) << c.name << "\n" << xml;
    }
}

TEST(LandXmlWrite, SpiralsCarryInfAtAStraightEndAndTheirTurnAsRot)
{
    // Right is positive curvature and is written "cw", left is "ccw". Radii carry no sign: -1/300
    // is written as 300 and twice that curvature as 150.
    const double k = 1.0 / 300.0;
    const struct {
        const char* name;
        double k1, k2;
        const char* radiusStart;
        const char* radiusEnd;
        const char* rot;
    } cases[] = {
        {"into a right curve", 0, k, "INF", "300.000000", "cw"},
        {"out of a right curve", k, 0, "300.000000", "INF", "cw"},
        {"into a left curve", 0, -k, "INF", "300.000000", "ccw"},
        {"between two left arcs", -k, -2 * k, "300.000000", "150.000000", "ccw"},
    };
    for (const auto& c : cases) {
        const Alignment a =
            chainOf("s", {0, 0}, 0.3, 0, {{ElementKind::Clothoid, 60, c.k1, c.k2, 0}});
        const std::string xml = landXmlText(a, fixedStamp());
        // The one-item lists also say that a clothoid whose curvature does not change sign stays a
        // single spiral.
        EXPECT_EQ(attributeValues(xml, "Spiral", "radiusStart"), std::vector<std::string>{c.radiusStart}) << c.name;
        EXPECT_EQ(attributeValues(xml, "Spiral", "radiusEnd"), std::vector<std::string>{c.radiusEnd}) << c.name;
        EXPECT_EQ(attributeValues(xml, "Spiral", "rot"), std::vector<std::string>{c.rot}) << c.name;
        EXPECT_EQ(attributeValues(xml, "Spiral", "spiType"), std::vector<std::string>{"clothoid"}) << c.name;
    }
}

// One clothoid from a right to a left curvature is two spirals that meet
// where the curvature is zero, each turning its own way.
TEST(LandXmlWrite, AClothoidThroughZeroCurvatureIsTwoSpiralsMeetingAtTheInflection)
{
    const double k1 = 1.0 / 200.0, k2 = -1.0 / 600.0;
    const Alignment a = chainOf("s", {0, 0}, 0, 0, {{ElementKind::Clothoid, 80, k1, k2, 0}});
    const std::string xml = landXmlText(a, fixedStamp());
    // The parentheses around the braced list keep the preprocessor from reading its comma as one
    // between macro arguments.
    EXPECT_EQ(attributeValues(xml, "Spiral", "rot"), (std::vector<std::string>{"cw", "ccw"}));
    EXPECT_EQ(attributeValues(xml, "Spiral", "radiusStart"), (std::vector<std::string>{"200.000000", "INF"}));
    EXPECT_EQ(attributeValues(xml, "Spiral", "radiusEnd"), (std::vector<std::string>{"INF", "600.000000"}));
    const auto lengths = attributeValues(xml, "Spiral", "length");
    // Must hold before the two lengths are indexed.
    ASSERT_EQ(lengths.size(), 2u);
    // Zero curvature at 80 * k1 / (k1 - k2) = 60 m.
    EXPECT_NEAR(number(lengths[0]), 60.0, 1e-6);
    EXPECT_NEAR(number(lengths[1]), 20.0, 1e-6);
    const auto ends = statedEnds(xml, "s");
    ASSERT_EQ(ends.size(), 2u);
    // The expected point comes from the element's geometry and not from the written file, so a
    // split at the wrong place shows up even if both halves agree with each other.
    const Pose inflection = poseAlong(a.elements[0], 60.0);
    EXPECT_NEAR(ends[0].end.x, inflection.point.x, 1e-6);
    EXPECT_NEAR(ends[0].end.y, inflection.point.y, 1e-6);
    // Exact equality is meant: both points are parsed from text, so the second spiral has to start
    // with the very numbers the first one ends with.
    EXPECT_EQ(ends[1].start, ends[0].end);
}

// The curve's PI where its tangents meet; none on a loop past a half turn,
// where they meet behind it or not at all.
TEST(LandXmlWrite, ACurveHasItsPiWhereTheTangentsMeetAndNoneBeyondAHalfTurn)
{
    const double r = 100;
    // Arc length is radius times turn, so r * pi / 2 is a quarter turn. The PI lies r * tan(45
    // degrees) = 100 m ahead of the start.
    const Alignment quarter = chainOf("q", {0, 0}, 0, 0, {{ElementKind::Arc, r * kPi / 2, 1 / r, 1 / r, 0}});
    const std::string xml = landXmlText(quarter, fixedStamp());
    // Heading north, turning right a quarter turn about (0, 100): PI at (100, 0).
    EXPECT_NE(xml.find("<PI>100.000000 0.000000</PI>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Center>0.000000 100.000000</Center>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<End>100.000000 100.000000</End>"), std::string::npos) << xml;
    // A turn of 1.2 * pi is 216 degrees. The centre is still stated, at the same point as for the
    // quarter turn, since it does not depend on the arc's length.
    const Alignment loop = chainOf("l", {0, 0}, 0, 0, {{ElementKind::Arc, r * 1.2 * kPi, 1 / r, 1 / r, 0}});
    const std::string loopXml = landXmlText(loop, fixedStamp());
    EXPECT_EQ(loopXml.find("<PI>"), std::string::npos) << loopXml;
    EXPECT_NE(loopXml.find("<Center>0.000000 100.000000</Center>"), std::string::npos);
}

// staInternal is the station with no equation applied: behind the first
// equation the displayed chainage; after it, displayed less the shift.
TEST(LandXmlWrite, StationEquationsArePlacedAtTheirStationWithNoEquationApplied)
{
    // The shifts add up. The first equation gives 1195.5 - 1200 = -4.5, so displayed 1500 is
    // station 1504.5; the second adds 10.25 for a total of 5.75, so displayed 1700 is station
    // 1694.25.
    const Alignment a = chainOf("e", {0, 0}, 0, 1000, {{ElementKind::Line, 1000, 0, 0, 0}},
                                {{1200.0, 1195.5, "长链", 0}, {1500.0, 1510.25, "短链", 0}, {1700, 1700.5, "", 0}});
    const std::string xml = landXmlText(a, fixedStamp());
    const auto internal = attributeValues(xml, "StaEquation", "staInternal");
    const auto back = attributeValues(xml, "StaEquation", "staBack");
    const auto ahead = attributeValues(xml, "StaEquation", "staAhead");
    ASSERT_EQ(internal.size(), 3u);
    EXPECT_EQ(internal, (std::vector<std::string>{"1200.000000", "1504.500000", "1694.250000"}));
    EXPECT_EQ(back, (std::vector<std::string>{"1200.000000", "1500.000000", "1700.000000"}));
    EXPECT_EQ(ahead, (std::vector<std::string>{"1195.500000", "1510.250000", "1700.500000"}));
    EXPECT_EQ(attributeValues(xml, "StaEquation", "staIncrement"),
              (std::vector<std::string>{"increasing", "increasing", "increasing"}));
    // Three equations but two descriptions: the empty one is left out altogether, since an
    // attribute written as desc="" would add an empty third value.
    EXPECT_EQ(attributeValues(xml, "StaEquation", "desc"), (std::vector<std::string>{"长链", "短链"}));
}

TEST(LandXmlWrite, NamesAreEscapedAndBytesThatAreNotUtf8AreReplaced)
{
    // Two different bad bytes: 0xFF can never occur in UTF-8, while 0x01 is proper UTF-8 but a
    // character XML 1.0 does not allow. Each becomes one U+FFFD, the bytes EF BF BD, and the
    // Chinese characters stay as they are.
    Alignment a = chainOf("A&B <\"主线\"> 'x'\x01\xff", {0, 0}, 0, 0, {{ElementKind::Line, 10, 0, 0, 0}});
    const std::string xml = landXmlText(a, fixedStamp());
    EXPECT_NE(xml.find("name=\"A&amp;B &lt;&quot;主线&quot;&gt; &apos;x&apos;\xEF\xBF\xBD\xEF\xBF\xBD\""),
              std::string::npos)
        << xml;
}

TEST(LandXmlWrite, TheFileIsWrittenWhole)
{
    const std::string path = ::testing::TempDir() + "landxml_write_test.xml";
    const Alignment a = everyKindOfElement();
    EXPECT_EQ(writeLandXmlFile(path, a, fixedStamp()), "");
    std::string written;
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) written.append(buffer, got);
        std::fclose(f);
    }
    std::remove(path.c_str());
    EXPECT_EQ(written, landXmlText(a, fixedStamp()));
}

// The writer's bound is the reader's: a route of as many elements as the
// reader takes is written and reads back; one more is refused before a
// byte is written, the old file kept, the bound named.
TEST(LandXmlWrite, ARouteBeyondTheReadersBoundIsRefusedBeforeWriting)
{
    std::vector<Piece> pieces(kMaxLandXmlElements);
    for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i] = {ElementKind::Line, 10, 0, 0, i % 2 == 0 ? 0.001 : -0.001};
    const Alignment atBound = chainOf("bound", {3000000, 500000}, 0.5, 0, pieces);
    const LandXmlFile file = landXmlFile(atBound, fixedStamp());
    ASSERT_EQ(file.refusal, "");
    const LandXmlRead read = readLandXmlText(file.text, "bound.xml");
    ASSERT_FALSE(read.failure.has_value()) << landXmlFailureText(*read.failure);
    EXPECT_EQ(read.contents->alignments.front().alignment.elements.size(), kMaxLandXmlElements);
    // The reader counts the profile's PVIs and the curves' superelevation
    // with the elements: at the bound, two PVIs more are refused too.
    Profile twoPvis;
    twoPvis.pvis.resize(2);
    twoPvis.pvis[1].station = 100;
    const std::string counted = "路线的线元、变坡点和超高、加宽共 " + std::to_string(kMaxLandXmlElements + 2) +
                                " 个，超过 LandXML 文件可读入的 " + std::to_string(kMaxLandXmlElements) +
                                " 个，不予写出（写出的文件将无法读回）";
    EXPECT_EQ(landXmlFile(atBound, twoPvis, {}, CrossSection{}, fixedStamp()).refusal, counted);
    CrossSection widened;
    widened.curves.resize(1);
    widened.curves[0].exitEnd = 100;  // superelevated over 0 to 100
    widened.curves[0].widening = 0.5;
    widened.curves[0].wideningExitEnd = 100;  // and widened: a lane and its roadway
    EXPECT_EQ(landXmlFile(atBound, Profile{}, {}, widened, fixedStamp()).refusal,
              "路线的线元、变坡点和超高、加宽共 " + std::to_string(kMaxLandXmlElements + 3) +
                  " 个，超过 LandXML 文件可读入的 " + std::to_string(kMaxLandXmlElements) +
                  " 个，不予写出（写出的文件将无法读回）");

    pieces.push_back({ElementKind::Line, 10, 0, 0, 0.001});
    const Alignment beyond = chainOf("beyond", {3000000, 500000}, 0.5, 0, pieces);
    const std::string path = ::testing::TempDir() + "landxml_beyond_the_bound.xml";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("old", f);
        std::fclose(f);
    }
    const std::string refusal = writeLandXmlFile(path, beyond, fixedStamp());
    EXPECT_EQ(refusal, "路线有 " + std::to_string(kMaxLandXmlElements + 1) + " 个线元，超过 LandXML 文件可读入的 " +
                           std::to_string(kMaxLandXmlElements) + " 个，不予写出（写出的文件将无法读回）");
    EXPECT_EQ(landXmlFile(beyond, fixedStamp()).text, "");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char kept[8] = {};
    EXPECT_EQ(std::fread(kept, 1, sizeof kept, f), 3U);
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_STREQ(kept, "old");
}

TEST(LandXmlWrite, TheStampIsADateAndATimeTheSchemaTakes)
{
    // This stamp comes from the clock, so its shape is checked and not its value; the patterns are
    // loose and would let a month of 19 through.
    const LandXmlStamp stamp = currentLandXmlStamp("2.0.0");
    EXPECT_TRUE(std::regex_match(stamp.date, std::regex("^20[0-9]{2}-[01][0-9]-[0-3][0-9]$"))) << stamp.date;
    EXPECT_TRUE(std::regex_match(stamp.time, std::regex("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$"))) << stamp.time;
    EXPECT_EQ(stamp.applicationVersion, "2.0.0");
}

}  // namespace
}  // namespace tav::route
