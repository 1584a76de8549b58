// Each curve's superelevation and widening in LandXML: written as
// <Superelevation> with its critical stations at internal stations (a 长链
// ahead of the curves, so that displayed chainages differ), the widening
// as <WideningLane>, valid against the 1.2 schema, read back into the same
// records and so to the same heights across the road; a file of another
// program's forms; and spoilt files, each ending in its one failure or
// its problem on its line.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cross_section.h"
#include "landxml_read.h"
#include "landxml_test_support.h"
#include "landxml_write.h"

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

// From continuous station 1000: a right curve with spirals of 70 m
// (ZH 1300, HY 1370, YH 1520, HZ 1590), a left one with spirals of 60 m
// (ZH 1890, HY 1950, YH 2050, HZ 2110) and a right arc without spirals
// (2410 to 2490); a 长链 at 1200 (K1+200 = K1+195) before them all.
Alignment road()
{
    return chainOf("K线", {3000000, 500000}, 0.3, 1000,
                   {{ElementKind::Line, 300, 0, 0, 0},
                    {ElementKind::Clothoid, 70, 0, 1.0 / 400, 0},
                    {ElementKind::Arc, 150, 1.0 / 400, 1.0 / 400, 0},
                    {ElementKind::Clothoid, 70, 1.0 / 400, 0, 0},
                    {ElementKind::Line, 300, 0, 0, 0},
                    {ElementKind::Clothoid, 60, 0, -1.0 / 300, 0},
                    {ElementKind::Arc, 100, -1.0 / 300, -1.0 / 300, 0},
                    {ElementKind::Clothoid, 60, -1.0 / 300, 0, 0},
                    {ElementKind::Line, 300, 0, 0, 0},
                    {ElementKind::Arc, 80, 1.0 / 1000, 1.0 / 1000, 0},
                    {ElementKind::Line, 300, 0, 0, 0}},
                   {{1200, 1195, "长链", 0}});
}

// The worked 二级公路 section (B 7.0 m, 路肩 0.75 m, 路拱 2 %, 路肩 3 %,
// design height at the 路基边缘) and the three curves: 6 % about the inner
// edge with 0.60 m of parabolic widening; 4 % about the outer edge, no
// widening; widening alone on the arc, 0.40 m linear over 20 m each side.
CrossSection section()
{
    const SideSection side{0, 3.5, 0.02, 0.75, 0.03};
    CrossSection s;
    s.designHeightAt = DesignHeightAt::SubgradeEdge;
    s.left = side;
    s.right = side;
    CurveSuperelevation first;
    first.inside = CurveInside::Right;
    first.superelevation = 0.06;
    first.axis = RotationAxis::InnerEdge;
    first.entryStart = first.wideningEntryStart = 1300;
    first.entryEnd = first.wideningEntryEnd = 1370;
    first.exitStart = first.wideningExitStart = 1520;
    first.exitEnd = first.wideningExitEnd = 1590;
    first.widening = 0.6;
    first.law = WideningLaw::Parabolic;
    CurveSuperelevation second;
    second.inside = CurveInside::Left;
    second.superelevation = 0.04;
    second.axis = RotationAxis::OuterEdge;
    second.entryStart = second.wideningEntryStart = 1890;
    second.entryEnd = second.wideningEntryEnd = 1950;
    second.exitStart = second.wideningExitStart = 2050;
    second.exitEnd = second.wideningExitEnd = 2110;
    CurveSuperelevation third;
    third.inside = CurveInside::Right;
    third.entryStart = third.entryEnd = third.exitStart = third.exitEnd = 2390;  // no superelevation
    third.widening = 0.4;
    third.law = WideningLaw::Linear;
    third.wideningEntryStart = 2390;
    third.wideningEntryEnd = 2410;
    third.wideningExitStart = 2490;
    third.wideningExitEnd = 2510;
    s.curves = {first, second, third};
    return s;
}

// Stations to the written micrometre, the rate to its six decimals of a percent.
void expectSameCurve(const CurveSuperelevation& read, const CurveSuperelevation& written)
{
    EXPECT_EQ(read.inside, written.inside);
    EXPECT_EQ(read.axis, written.axis);
    EXPECT_EQ(read.law, written.law);
    EXPECT_NEAR(read.superelevation, written.superelevation, 1e-8);
    EXPECT_NEAR(read.widening, written.widening, 1e-6);
    const double readStations[] = {read.entryStart,         read.entryEnd,         read.exitStart,
                                   read.exitEnd,            read.wideningEntryStart, read.wideningEntryEnd,
                                   read.wideningExitStart,  read.wideningExitEnd};
    const double writtenStations[] = {written.entryStart,        written.entryEnd,         written.exitStart,
                                      written.exitEnd,           written.wideningEntryStart, written.wideningEntryEnd,
                                      written.wideningExitStart, written.wideningExitEnd};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(readStations[i], writtenStations[i], 1e-6) << "station " << i;
}

const LandXmlAlignment& readBack(const std::string& xml, LandXmlRead& read)
{
    read = readLandXmlText(xml, "road.xml");
    if (!read.contents) ADD_FAILURE() << landXmlFailureText(*read.failure);
    return read.contents->alignments.front();
}

// The number between `open` and the next '<' after it, searched from `from`.
double numberAfter(const std::string& xml, const std::string& open, std::size_t from = 0)
{
    const std::size_t at = xml.find(open, from);
    if (at == std::string::npos) {
        ADD_FAILURE() << open << " not written";
        return 0;
    }
    const char* begin = xml.data() + at + open.size();
    double value = 0;
    std::from_chars(begin, xml.data() + xml.find('<', at + open.size()), value);
    return value;
}

TEST(LandXmlSuperelevation, WrittenAtInternalStationsWithTheHalfCrownWhereTheOuterSideIsLevel)
{
    const CrossSection s = section();
    const std::string xml = landXmlText(road(), Profile{}, {}, s, stamp());
    // Internal stations, no equation applied: the 长链 ahead shifts every
    // displayed chainage by 5 m, the file's stations not at all.
    for (const char* written :
         {"<Superelevation staStart=\"1300.000000\" staEnd=\"1590.000000\">",
          "<BeginRunoutSta>1300.000000</BeginRunoutSta>", "<FullSuperSta>1370.000000</FullSuperSta>",
          "<FullSuperelev>6.000000</FullSuperelev>", "<RunoffSta>1520.000000</RunoffSta>",
          "<EndofRunoutSta>1590.000000</EndofRunoutSta>", "<AdverseSE>non-adverse</AdverseSE>",
          "<Property label=\"内侧\" value=\"右\"/>", "<Property label=\"旋转方式\" value=\"绕内边缘\"/>",
          "<Property label=\"旋转方式\" value=\"绕外边缘\"/>", "<Roadway name=\"K线\" alignmentRefs=\"K线\">",
          "<WideningLane staStart=\"1300.000000\" staEnd=\"1590.000000\" beginFullWidthSta=\"1370.000000\" "
          "endFullWidthSta=\"1520.000000\" widening=\"0.600000\" sideofRoad=\"right\">",
          "<Property label=\"加宽方式\" value=\"高次抛物线\"/>", "widening=\"0.400000\" sideofRoad=\"right\">"}) {
        EXPECT_NE(xml.find(written), std::string::npos) << written << "\n" << xml;
    }
    // The curve with widening alone has no <Superelevation>, the one
    // without widening no lane.
    EXPECT_EQ(xml.find("<Superelevation staStart=\"2390"), std::string::npos);
    EXPECT_EQ(xml.find("<WideningLane staStart=\"1890"), std::string::npos);
    // The half crown (outer side level) of each transition, where the
    // section the model gives there has the outer carriageway level.
    for (const auto& [curve, outerIsLeft] : {std::pair{0, true}, std::pair{1, false}}) {
        SCOPED_TRACE(curve);
        const std::size_t from = xml.find("<Superelevation", curve == 0 ? 0 : xml.find("<Superelevation") + 1);
        const double entry = numberAfter(xml, "<BeginRunoffSta>", from);
        const double exit = numberAfter(xml, "<StartofRunoutSta>", from);
        const CurveSuperelevation& c = s.curves[static_cast<std::size_t>(curve)];
        EXPECT_GT(entry, c.entryStart);
        EXPECT_LT(entry, c.entryEnd);
        EXPECT_GT(exit, c.exitStart);
        EXPECT_LT(exit, c.exitEnd);
        for (const double station : {entry, exit}) {
            const SectionAtStation at = sectionAt(s, station);
            EXPECT_NEAR((outerIsLeft ? at.left : at.right).crownSlope, 0.0, 1e-8) << station;
        }
    }
    // 6 % about the inner edge from a 2 % crown: the outer edge rises 0.14
    // of 0.42 m to level, a sixth of the 70 m.
    EXPECT_NE(xml.find("<BeginRunoffSta>1311.666667</BeginRunoffSta>"), std::string::npos);
    expectMatchesGolden(xml, "golden_superelevation.xml");
    if (!schemaAvailable()) GTEST_SKIP() << "LandXML 1.2 schema not found at " << schemaPath();
    for (const std::string& file : {xml, fixtureText("design_program_superelevation.xml")}) {
        const auto verdict = validatedAgainstSchema(file);
        ASSERT_TRUE(verdict.has_value());
        EXPECT_TRUE(verdict->valid) << verdict->errors;
    }
}

TEST(LandXmlSuperelevation, TheRoundTripKeepsEveryCurveAndEveryHeightAcrossTheRoad)
{
    // Each axis, a rate falling to the outside of the turn (adverse), and
    // widening inside and outside (negative) on the second curve.
    const struct {
        RotationAxis axis;
        double rate;
        double widening;
    } seconds[] = {{RotationAxis::OuterEdge, 0.04, 0},
                   {RotationAxis::CentreLine, -0.03, -0.5},
                   {RotationAxis::InnerEdge, 0.08, 0.3}};
    for (const auto& second : seconds) {
        CrossSection s = section();
        s.curves[1].axis = second.axis;
        s.curves[1].superelevation = second.rate;
        s.curves[1].widening = second.widening;
        SCOPED_TRACE(landXmlAxisName(second.axis));
        const std::string xml = landXmlText(road(), Profile{}, {}, s, stamp());
        EXPECT_EQ(xml.find("<AdverseSE>adverse</AdverseSE>") != std::string::npos, second.rate < 0);
        // The second curve turns left: its inside is the left.
        if (second.widening != 0) {
            const std::string lane = std::string("widening=\"") + (second.widening < 0 ? "0.500000" : "0.300000") +
                                     "\" sideofRoad=\"" + (second.widening < 0 ? "right" : "left") + "\"";
            EXPECT_NE(xml.find(lane), std::string::npos) << lane;
        }
        LandXmlRead read;
        const LandXmlAlignment& back = readBack(xml, read);
        EXPECT_FALSE(hasErrors(back.problems));
        for (const RouteProblem& p : back.problems) EXPECT_NE(p.kind, ProblemKind::SuperelevationAxisAssumed);
        ASSERT_EQ(back.superelevation.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            expectSameCurve(back.superelevation[i], s.curves[i]);
        }
        // The normal section is the road file's; with it the curves read
        // back give every height across the road the written ones give.
        CrossSection again = s;
        again.curves = back.superelevation;
        for (double station = 1290; station <= 2520; station += 0.5) {
            for (const double offset : {-4.85, -4.25, -3.5, -1.0, 0.0, 2.0, 3.5, 4.25, 4.85}) {
                const std::optional<double> written = heightAcross(s, station, 100.0, offset);
                const std::optional<double> fromFile = heightAcross(again, station, 100.0, offset);
                ASSERT_EQ(written.has_value(), fromFile.has_value()) << station << " " << offset;
                if (written) {
                    EXPECT_NEAR(*fromFile, *written, 1e-6) << station << " " << offset;
                }
            }
        }
    }
}

TEST(LandXmlSuperelevation, ARoadWithoutSuperelevationOrWideningWritesNeither)
{
    CrossSection s = section();
    s.curves.clear();
    const std::string plain = landXmlText(road(), Profile{}, {}, s, stamp());
    EXPECT_EQ(plain.find("<Superelevation"), std::string::npos);
    EXPECT_EQ(plain.find("<Roadways"), std::string::npos);
    EXPECT_EQ(plain, landXmlText(road(), stamp()));
    LandXmlRead read;
    EXPECT_TRUE(readBack(plain, read).superelevation.empty());
    // Superelevation without widening: no roadway.
    s = section();
    for (CurveSuperelevation& c : s.curves) c.widening = 0;
    EXPECT_EQ(landXmlText(road(), Profile{}, {}, s, stamp()).find("<Roadways"), std::string::npos);
}

// A superelevation whose stations leave it no stretch, a lane of no
// widening or no stretch: they change no section, are read as nothing
// (and so what is read writes back the same), and are no error.
TEST(LandXmlSuperelevation, OneThatChangesNoSectionIsPassedOver)
{
    std::string xml = landXmlText(road(), stamp());
    xml.insert(xml.find("    </Alignment>"),
               "<Superelevation><BeginRunoutSta>1400</BeginRunoutSta><FullSuperSta>1400</FullSuperSta>"
               "<FullSuperelev>6</FullSuperelev><RunoffSta>1400</RunoffSta><EndofRunoutSta>1400</EndofRunoutSta>"
               "</Superelevation>\n");
    xml.insert(xml.find("</LandXML>"), "<Roadways><Roadway name=\"K线\" alignmentRefs=\"K线\"><Lanes>"
                                       "<WideningLane staStart=\"1300\" staEnd=\"1590\" widening=\"0\"/>"
                                       "<WideningLane staStart=\"1950\" staEnd=\"1950\" widening=\"0.5\"/>"
                                       "</Lanes></Roadway></Roadways>\n");
    LandXmlRead read;
    const LandXmlAlignment& back = readBack(xml, read);
    EXPECT_FALSE(hasErrors(back.problems));
    EXPECT_TRUE(back.superelevation.empty());
}

// design_program_superelevation.xml: the road above with JD2's curve as
// another program may write it.
TEST(LandXmlSuperelevation, AnotherProgramsFormsAreRead)
{
    // No BeginRunoutSta or EndofRunoutSta (staStart and staEnd stand in), no
    // Feature of this program's (the inside from the road's turn, the axis
    // taken as 绕内边缘 with a warning), an empty nillable half crown; a
    // roadway on several alignments, a lane without its full-width stations
    // or side.
    const std::string xml = fixtureText("design_program_superelevation.xml");
    LandXmlRead read;
    const LandXmlAlignment& back = readBack(xml, read);
    EXPECT_FALSE(hasErrors(back.problems));
    ASSERT_EQ(back.superelevation.size(), 1u);
    CurveSuperelevation expected;
    expected.inside = CurveInside::Left;
    expected.superelevation = 0.045;
    expected.axis = RotationAxis::InnerEdge;
    expected.entryStart = 1890;
    expected.entryEnd = 1950;
    expected.exitStart = 2050;
    expected.exitEnd = 2110;
    expected.widening = 0.5;
    expected.wideningEntryStart = expected.wideningEntryEnd = 1880;
    expected.wideningExitStart = expected.wideningExitEnd = 2120;
    expectSameCurve(back.superelevation.front(), expected);
    const auto assumed = std::find_if(back.problems.begin(), back.problems.end(), [](const RouteProblem& p) {
        return p.kind == ProblemKind::SuperelevationAxisAssumed;
    });
    ASSERT_NE(assumed, back.problems.end());
    EXPECT_EQ(assumed->severity, Severity::Warning);
    EXPECT_GT(assumed->row, 0);
}

// One fault put into the written file: the reading ends in that failure,
// or the alignment has that error on the faulty element's line.
struct Spoilt {
    const char* name;
    std::string from;  // text of the written file
    std::string to;
    std::optional<LandXmlFailureKind> failure;
    std::optional<ProblemKind> problem;
};

TEST(LandXmlSuperelevation, SpoiltValuesEndInOneFailureOrAnErrorOnTheirLine)
{
    const std::string good = landXmlText(road(), Profile{}, {}, section(), stamp());
    const std::string onStraight =
        "<Superelevation><BeginRunoutSta>1010</BeginRunoutSta><FullSuperSta>1020</FullSuperSta>"
        "<FullSuperelev>2</FullSuperelev><RunoffSta>1030</RunoffSta><EndofRunoutSta>1040</EndofRunoutSta>"
        "</Superelevation>\n    </Alignment>";
    const Spoilt cases[] = {
        {"full superelevation starting after it ends", "<FullSuperSta>1370.000000", "<FullSuperSta>1600", std::nullopt,
         ProblemKind::SuperelevationOutOfOrder},
        {"lane's full width after its end", "endFullWidthSta=\"1520.000000\"", "endFullWidthSta=\"1600\"",
         std::nullopt, ProblemKind::SuperelevationOutOfOrder},
        {"two curves overlap", "<EndofRunoutSta>1590.000000", "<EndofRunoutSta>1900", std::nullopt,
         ProblemKind::SuperelevationsOverlap},
        {"a lane across two curves", "staEnd=\"1590.000000\" beginFullWidthSta", "staEnd=\"1900\" beginFullWidthSta",
         std::nullopt, ProblemKind::SuperelevationsOverlap},
        {"on a straight, no inside", "\n    </Alignment>", "\n" + onStraight, std::nullopt,
         ProblemKind::SuperelevationOnStraight},
        {"widening on both sides", "sideofRoad=\"right\"", "sideofRoad=\"both\"", std::nullopt,
         ProblemKind::UnsupportedContent},
        {"rate not a number", "<FullSuperelev>6.000000", "<FullSuperelev>6,0", LandXmlFailureKind::NotANumber,
         std::nullopt},
        {"rate not finite", "<FullSuperelev>6.000000", "<FullSuperelev>NaN", LandXmlFailureKind::NotFinite,
         std::nullopt},
        {"rate no road has", "<FullSuperelev>6.000000", "<FullSuperelev>150", LandXmlFailureKind::OutOfRange,
         std::nullopt},
        {"station no road has", "<FullSuperSta>1370.000000", "<FullSuperSta>1e12", LandXmlFailureKind::OutOfRange,
         std::nullopt},
        {"station text without end", "<FullSuperSta>1370.000000", "<FullSuperSta>1370" + std::string(600, '0'),
         LandXmlFailureKind::NotANumber, std::nullopt},
        {"no full superelevation station", "<RunoffSta>1520.000000</RunoffSta>", "",
         LandXmlFailureKind::MissingPart, std::nullopt},
        {"adverse neither way", "<AdverseSE>non-adverse", "<AdverseSE>sometimes", LandXmlFailureKind::UnknownValue,
         std::nullopt},
        {"unknown axis", "value=\"绕内边缘\"", "value=\"绕天\"", LandXmlFailureKind::UnknownValue, std::nullopt},
        {"unknown inside", "value=\"右\"", "value=\"上\"", LandXmlFailureKind::UnknownValue, std::nullopt},
        {"unknown widening law", "value=\"线性\"", "value=\"随意\"", LandXmlFailureKind::UnknownValue, std::nullopt},
        {"unknown side", "sideofRoad=\"right\"", "sideofRoad=\"middle\"", LandXmlFailureKind::UnknownValue,
         std::nullopt},
        {"widening no road has", "widening=\"0.600000\"", "widening=\"500\"", LandXmlFailureKind::OutOfRange,
         std::nullopt},
        {"lane without widening", "widening=\"0.600000\"", "", LandXmlFailureKind::MissingPart, std::nullopt},
    };
    for (const Spoilt& c : cases) {
        SCOPED_TRACE(c.name);
        std::string xml = good;
        const std::size_t at = xml.find(c.from);
        ASSERT_NE(at, std::string::npos);
        xml.replace(at, c.from.size(), c.to);
        const LandXmlRead read = readLandXmlText(xml, "road.xml");
        if (c.failure) {
            ASSERT_TRUE(read.failure);
            EXPECT_EQ(read.failure->kind(), *c.failure) << landXmlFailureText(*read.failure);
            EXPECT_GT(read.failure->line(), 0);
            continue;
        }
        ASSERT_TRUE(read.contents) << landXmlFailureText(*read.failure);
        const LandXmlAlignment& back = read.contents->alignments.front();
        EXPECT_TRUE(back.superelevation.empty());
        const auto found = std::find_if(back.problems.begin(), back.problems.end(),
                                        [&](const RouteProblem& p) { return p.kind == *c.problem; });
        ASSERT_NE(found, back.problems.end());
        EXPECT_EQ(found->severity, Severity::Error);
        EXPECT_GT(found->row, 0);
    }
}

TEST(LandXmlSuperelevation, TheErrorsSayWhatIsWrongInChinese)
{
    std::string xml = landXmlText(road(), Profile{}, {}, section(), stamp());
    xml.replace(xml.find("<FullSuperSta>1370.000000"), 25, "<FullSuperSta>1600");
    const LandXmlRead read = readLandXmlText(xml, "road.xml");
    ASSERT_TRUE(read.contents);
    const std::vector<RouteProblem>& problems = read.contents->alignments.front().problems;
    ASSERT_EQ(problems.size(), 1u);
    const std::size_t line = static_cast<std::size_t>(
        std::count(xml.begin(), xml.begin() + static_cast<std::ptrdiff_t>(xml.find("<Superelevation")), '\n') + 1);
    EXPECT_EQ(problemText(problems.front()), "第 " + std::to_string(line) +
                                                 " 行：<RunoffSta> 的桩号 K1+520.000 在前一个临界断面 K1+600.000 "
                                                 "之前，超高、加宽的桩号须沿路线递增");
}

}  // namespace
}  // namespace tav::route
