// Angles and chainages as design documents print them.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "design_text.h"

namespace tav {
namespace {

struct WrittenAngle {
    const char* name;
    std::string_view text;
    std::optional<double> packed;  // nothing: not a written angle
};

class WrittenAngles : public ::testing::TestWithParam<WrittenAngle> {};

TEST_P(WrittenAngles, ReadAsThePackedValueTheyMean)
{
    const WrittenAngle& c = GetParam();
    const auto angle = readSignedDmsText(c.text);
    ASSERT_EQ(angle.has_value(), c.packed.has_value()) << c.text;
    if (c.packed) {
        EXPECT_NEAR(packedDmsValue(*angle), *c.packed, 1e-12) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    DesignSheetForms, WrittenAngles,
    ::testing::Values(
        WrittenAngle{"primes", "32°38′49.7″", 32.38497},
        WrittenAngle{"quotes", "32°38'49.7\"", 32.38497},
        WrittenAngle{"two_apostrophes", "32°38'49.7''", 32.38497},
        WrittenAngle{"mixed", "32°38′49.7\"", 32.38497},
        WrittenAngle{"chinese", "32度38分49.7秒", 32.38497},
        WrittenAngle{"full_width", "３２°３８′４９．７″", 32.38497},
        WrittenAngle{"blanks", " 32° 38′ 49.7″ ", 32.38497},
        WrittenAngle{"degrees_only", "15°", 15.0},
        WrittenAngle{"no_seconds", "15°03′", 15.03},
        WrittenAngle{"last_sign_left_off", "15°03′08", 15.0308},
        WrittenAngle{"negative", "-15°03′08″", -15.0308},
        WrittenAngle{"packed_digits_are_not", "32.38497", std::nullopt},
        WrittenAngle{"minutes_before_degrees", "38′32°", std::nullopt},
        WrittenAngle{"sixty_minutes", "32°60′", std::nullopt},
        WrittenAngle{"letters", "32°ab′", std::nullopt},
        WrittenAngle{"empty", "", std::nullopt}),
    [](const ::testing::TestParamInfo<WrittenAngle>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(PackedDigits, MinutesAndSecondsComeFromTheWrittenDigits)
{
    struct Case {
        std::string_view text;
        double degrees, minutes, seconds;
    };
    for (const Case& c : {Case{"15.0308", 15, 3, 8}, Case{"15.03081", 15, 3, 8.1}, Case{"10.2", 10, 20, 0},
                          Case{"10.3", 10, 30, 0}, Case{"32.38497", 32, 38, 49.7}, Case{"7", 7, 0, 0}}) {
        const auto angle = readPackedDmsText(c.text);
        ASSERT_TRUE(angle) << c.text;
        EXPECT_EQ(angle->degrees, c.degrees) << c.text;
        EXPECT_EQ(angle->minutes, c.minutes) << c.text;
        EXPECT_NEAR(angle->seconds, c.seconds, 1e-9) << c.text;
    }
    EXPECT_FALSE(readPackedDmsText("15.03x"));
    EXPECT_FALSE(readPackedDmsText("abc"));
    EXPECT_NEAR(decimalDegrees(*readPackedDmsText("-10.3")), -10.5, 1e-12);
}

TEST(KilometreChainage, ReadsTheFormsOfDesignDocuments)
{
    struct Case {
        std::string_view text;
        std::optional<double> metres;
    };
    for (const Case& c : {Case{"K3+628.633", 3628.633}, Case{"k3+628.633", 3628.633}, Case{" K 3 + 628.633 ", 3628.633},
                          Case{"3+628.633", 3628.633}, Case{"K0+000", 0.0}, Case{"K-1+980", -20.0},
                          Case{"Ｋ３＋６２８．６３３", 3628.633}, Case{"K3+1628", std::nullopt},
                          Case{"3628.633", std::nullopt}, Case{"K3+", std::nullopt}, Case{"K3+.5", std::nullopt},
                          Case{"K3+628.633m", std::nullopt}}) {
        const auto read = readKilometreChainage(c.text);
        ASSERT_EQ(read.has_value(), c.metres.has_value()) << c.text;
        if (c.metres) {
            EXPECT_NEAR(*read, *c.metres, 1e-9) << c.text;
        }
    }
}

TEST(DmsSigns, AreFoundInEitherWidth)
{
    for (const std::string_view text : {"32°", "38′", "38'", "49\"", "32度", "38分", "49秒", "３２＇"}) {
        EXPECT_TRUE(hasDmsSign(text)) << text;
    }
    EXPECT_FALSE(hasDmsSign("32.38497"));
    EXPECT_FALSE(hasDmsSign("K3+628"));
}

}  // namespace
}  // namespace tav
