// The kilometre form every route table, name and label writes: the metres
// before the kilometre for a chainage before K0, one rounding, and what it
// writes reads back as the chainage it was written from.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "design_text.h"
#include "kilometre_form.h"

namespace tav {
namespace {

TEST(KilometreForm, WritesTheMetresBeforeTheKilometreBeforeK0)
{
    struct Case {
        const char* name;
        double chainage;
        int decimals;
        const char* expected;
    };
    for (const Case& c : {
             Case{"metres past the kilometre", 3217.403, 3, "K3+217.403"},
             Case{"whole metres", 3600, 0, "K3+600"},
             Case{"tenths of a millimetre", 3628.63349, 4, "K3+628.6335"},
             Case{"origin", 0, 3, "K0+000.000"},
             Case{"fifty metres before K0", -50, 0, "K0-050"},
             Case{"past a kilometre before K0", -1075.932, 3, "K1-075.932"},
             Case{"a whole kilometre before K0", -1000, 3, "K1-000.000"},
             Case{"rounds up into the kilometre", 3999.9996, 3, "K4+000.000"},
             Case{"rounds up into the kilometre before K0", -999.9996, 3, "K1-000.000"},
             Case{"rounds to the origin, no minus", -0.0004, 3, "K0+000.000"},
             Case{"halfway away from zero", -20.5, 0, "K0-021"},
             Case{"no number", std::numeric_limits<double>::quiet_NaN(), 3, "?"},
         }) {
        EXPECT_EQ(kilometreForm(c.chainage, c.decimals), c.expected) << c.name;
    }
    std::string out = "ZH ";
    appendKilometreUnits(out, -1075932, 3);
    EXPECT_EQ(out, "ZH K1-075.932");
    out.clear();
    appendKilometreUnits(out, std::numeric_limits<long long>::min(), 0);
    EXPECT_EQ(out, "K9223372036854775-808");
}

// A chainage no road has keeps its kilometre digits, before K0 too.
TEST(KilometreForm, AChainageBeyondAnyRoadKeepsItsKilometres)
{
    const std::string ahead = kilometreForm(2.161e87, 3);
    EXPECT_EQ(ahead.rfind("K216099999999999978", 0), 0u) << ahead;
    EXPECT_NE(ahead.find("+000.000"), std::string::npos) << ahead;
    const std::string before = kilometreForm(-2.161e87, 3);
    EXPECT_EQ(before.rfind("K216099999999999978", 0), 0u) << before;
    EXPECT_NE(before.find("-000.000"), std::string::npos) << before;
}

// Every written chainage reads back, to its rounding, as the chainage.
TEST(KilometreForm, ReadsBackAsTheChainageItWasWrittenFrom)
{
    for (const double chainage : {-123456.789, -1075.932, -1000.0, -999.999, -50.0, -0.001, 0.0, 0.001, 50.0, 999.999,
                                  1000.0, 1075.932, 123456.789}) {
        const std::string text = kilometreForm(chainage, 3);
        const std::optional<double> read = readKilometreChainage(text);
        ASSERT_TRUE(read) << text;
        EXPECT_NEAR(*read, chainage, 1e-9) << text;
    }
}

}  // namespace
}  // namespace tav
