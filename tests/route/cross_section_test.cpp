// The normal cross-section: where the design height lies across the road
// and the height of any point from it, for the sections of a 二级公路 with
// the design height at the 路基边缘 and of a 高速公路 with it at the
// 中央分隔带边缘; side-stake offsets by name; nothing beyond the edge.

#include <gtest/gtest.h>

#include <optional>

#include "cross_section.h"

namespace tav::route {
namespace {

// A typical 二级公路: 行车道 3.5 m each side at a 2 % crown, 路肩 0.75 m at
// 3 %, the design height at the 路基边缘. The centre lies
// 0.75 × 0.03 + 3.5 × 0.02 = 0.0225 + 0.07 = 0.0925 m above it: a tool that
// took the profile's height as the centre's would be 9 cm low there.
CrossSection secondClassRoad()
{
    CrossSection section;
    section.designHeightAt = DesignHeightAt::SubgradeEdge;
    section.left = SideSection{0, 3.5, 0.02, 0.75, 0.03};
    section.right = section.left;
    return section;
}

// A 高速公路: 中央分隔带 3 m (1.5 m a side), 行车道 7.5 m at 2 %, 路肩 3 m
// at 2 % on the right and 2.5 m at 4 % on the left, the design height at the
// 中央分隔带边缘.
CrossSection motorway()
{
    CrossSection section;
    section.designHeightAt = DesignHeightAt::MedianEdge;
    section.left = SideSection{1.5, 7.5, 0.02, 2.5, 0.04};
    section.right = SideSection{1.5, 7.5, 0.02, 3.0, 0.02};
    return section;
}

struct AcrossCase {
    const char* name;
    CrossSection section;
    double offset;  // right positive
    std::optional<double> height;  // for a design height of 100.000
};

class HeightAcross : public ::testing::TestWithParam<AcrossCase> {};

TEST_P(HeightAcross, FollowsTheSectionFromWhereTheDesignHeightLies)
{
    const AcrossCase& c = GetParam();
    const std::optional<double> height = heightAcross(c.section, 5010, 100.0, c.offset);
    ASSERT_EQ(height.has_value(), c.height.has_value());
    if (c.height) {
        EXPECT_NEAR(*height, *c.height, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sections, HeightAcross,
    ::testing::Values(
        AcrossCase{"SecondClassCentre", secondClassRoad(), 0, 100.0925},
        AcrossCase{"SecondClassLeftSubgradeEdgeIsTheDesignHeight", secondClassRoad(), -4.25, 100.0},
        AcrossCase{"SecondClassRightCarriagewayEdge", secondClassRoad(), 3.5, 100.0225},
        AcrossCase{"SecondClassOnTheShoulder", secondClassRoad(), 4.0, 100.0225 - 0.5 * 0.03},
        AcrossCase{"SecondClassBeyondTheEdge", secondClassRoad(), 4.26, std::nullopt},
        AcrossCase{"MotorwayCentreIsTheDesignHeight", motorway(), 0, 100.0},
        AcrossCase{"MotorwayMedianIsLevel", motorway(), -1.5, 100.0},
        AcrossCase{"MotorwayRightCarriagewayEdge", motorway(), 9.0, 100.0 - 0.15},
        AcrossCase{"MotorwayRightSubgradeEdge", motorway(), 12.0, 100.0 - 0.15 - 0.06},
        AcrossCase{"MotorwayLeftSubgradeEdge", motorway(), -11.5, 100.0 - 0.15 - 0.1},
        AcrossCase{"MotorwayBeyondTheLeftEdgeThatIsNarrower", motorway(), -11.6, std::nullopt},
        AcrossCase{"NoSectionTheCentre", CrossSection{}, 0, 100.0},
        AcrossCase{"NoSectionNoSideHeight", CrossSection{}, 0.5, std::nullopt}),
    [](const ::testing::TestParamInfo<AcrossCase>& param) { return std::string(param.param.name); });

TEST(CrossSection, TheCentreLiesAboveADesignHeightAtTheSubgradeEdgeByTheSectionsFall)
{
    EXPECT_NEAR(centreAboveDesign(secondClassRoad()), 0.0925, 1e-12);
    EXPECT_EQ(centreAboveDesign(motorway()), 0.0);
    CrossSection atCentre = secondClassRoad();
    atCentre.designHeightAt = DesignHeightAt::CentreLine;
    EXPECT_EQ(centreAboveDesign(atCentre), 0.0);
    // Sides that differ: the mean of their falls.
    CrossSection uneven = motorway();
    uneven.designHeightAt = DesignHeightAt::SubgradeEdge;
    EXPECT_NEAR(centreAboveDesign(uneven), (0.15 + 0.1 + 0.15 + 0.06) / 2, 1e-12);
}

TEST(CrossSection, SideStakeOffsetsByName)
{
    const CrossSection section = motorway();
    EXPECT_DOUBLE_EQ(edgeOffset(section.left, SectionEdge::Carriageway), 9.0);
    EXPECT_DOUBLE_EQ(edgeOffset(section.left, SectionEdge::Subgrade), 11.5);
    EXPECT_DOUBLE_EQ(edgeOffset(section.right, SectionEdge::Subgrade), 12.0);
    EXPECT_TRUE(hasWidth(section));
    EXPECT_FALSE(hasWidth(CrossSection{}));
    // A side stake set at the edge by name has its height, the edge's.
    EXPECT_NEAR(*heightAcross(section, 0, 100.0, -edgeOffset(section.left, SectionEdge::Subgrade)), 99.75, 1e-9);
}

}  // namespace
}  // namespace tav::route
