// Angles and chainages as design documents print them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design_text.h"
#include "number_rules.h"

namespace tav {
namespace {

// Checks the conversions between angles and chainages as documents write them and the numbers and
// plain texts the program computes with. Tables pair a text with its expected result, where an
// empty optional means the reader must refuse the text. A written angle is followed through two
// routes, to a parsed angle with its packed value and to packed digits as text, and the two must
// meet in the same double. Chainages are likewise read both as metres and as plain text, and an
// ambiguous negative form must yield advice instead of a value. The last tests cover the unit of a
// printed last digit and the recognisers that tell one notation from another.
struct WrittenAngle {
    const char* name;
    // The view owns nothing. The rows point at string literals, which live as long as the program;
    // a view into a temporary string would dangle by the time the test body runs.
    std::string_view text;
    // Packed form puts degrees before the point, then two digits of minutes, two of seconds and
    // any decimals of the seconds: 32°38′49.7″ is 32.38497 and 15°03′08″ is 15.0308.
    std::optional<double> packed;  // nothing: not a written angle
};

class WrittenAngles : public ::testing::TestWithParam<WrittenAngle> {};

TEST_P(WrittenAngles, ReadAsThePackedValueTheyMean)
{
    const WrittenAngle& c = GetParam();
    const auto angle = readSignedDmsText(c.text);
    // Compares presence in both directions, so a refused good text and an accepted bad one both
    // fail. As an ASSERT it also ends the row before an empty optional could be dereferenced
    // below.
    ASSERT_EQ(angle.has_value(), c.packed.has_value()) << c.text;
    if (c.packed) {
        // A tolerance is enough here, since this table is about which forms are read; PackedTexts
        // demands the exact double.
        EXPECT_NEAR(packedDmsValue(*angle), *c.packed, 1e-12) << c.text;
    }
}

// The last argument turns each row's name into part of the test name. GoogleTest takes only ASCII
// letters, digits and underscores there, and the names must be unique within the suite, so a new
// row needs a name of its own.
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

// The packed digits of a written angle, built from its digits: the text a
// surveyor would have typed, and the same double as that text, bit for bit.
struct PackedCase {
    const char* name;
    // Decides whether a comma counts as a decimal sign: 49,7″ is read under Comma and refused
    // under Point. A decimal point is read under both, as the two primes rows show.
    DecimalMark region;
    std::string_view text;
    // Written with a decimal point even for a comma region, so 32°38′49,7″ gives 32.38497.
    std::optional<std::string_view> packed;  // nothing: not read
};

class PackedTexts : public ::testing::TestWithParam<PackedCase> {};

TEST_P(PackedTexts, AreTheDigitsTheAngleMeans)
{
    const PackedCase& c = GetParam();
    const std::optional<std::string> packed = packedDmsText(c.text, c.region);
    ASSERT_EQ(packed.has_value(), c.packed.has_value()) << c.text;
    // A text without packed digits must also be refused by the angle reader in the same region;
    // otherwise the two routes would disagree on what counts as an angle.
    if (!c.packed) {
        EXPECT_FALSE(readSignedDmsText(c.text, c.region)) << c.text;
        return;
    }
    EXPECT_EQ(*packed, *c.packed);
    const std::optional<DmsAngle> angle = readSignedDmsText(c.text, c.region);
    ASSERT_TRUE(angle);
    // Reads the expected digits with Point whatever the row's region, because packed text carries
    // a point in both.
    const std::optional<double> typed = numericPrefixValue(*c.packed, DecimalMark::Point);
    ASSERT_TRUE(typed);
    // Exact equality on purpose: the parsed angle has to give the very double that reading the
    // packed digits gives, so rounding in the last bit already fails the row.
    EXPECT_EQ(packedDmsValue(*angle), *typed) << "not the double of the typed packed digits";
}

constexpr DecimalMark kPointRegion = DecimalMark::Point;
constexpr DecimalMark kCommaRegion = DecimalMark::Comma;

INSTANTIATE_TEST_SUITE_P(
    BothRegions, PackedTexts,
    ::testing::Values(
        PackedCase{"primes", kPointRegion, "32°38′49.7″", "32.38497"},
        PackedCase{"primes_comma_region", kCommaRegion, "32°38′49.7″", "32.38497"},
        PackedCase{"chinese", kPointRegion, "32度38分49.7秒", "32.38497"},
        PackedCase{"full_width_quotes", kCommaRegion, "３２°３８＇４９．７＂", "32.38497"},
        PackedCase{"seconds_decimal_comma", kCommaRegion, "32°38′49,7″", "32.38497"},
        PackedCase{"seconds_decimal_comma_point_region", kPointRegion, "32°38′49,7″", std::nullopt},
        PackedCase{"one_digit_minutes_and_seconds", kPointRegion, "15°3′8″", "15.0308"},
        PackedCase{"whole_degrees", kPointRegion, "15°", "15"},
        PackedCase{"zero_minutes_and_seconds", kCommaRegion, "32°00′00″", "32"},
        PackedCase{"negative", kPointRegion, "-15°03′08.25″", "-15.030825"},
        PackedCase{"decimal_degrees_exactly", kPointRegion, "32.647°", "32.38492"},
        PackedCase{"decimal_degrees_comma_region", kCommaRegion, "32,647°", "32.38492"},
        PackedCase{"decimal_degrees_to_sixty_minutes", kPointRegion, "0.99999°", "0.5959964"},
        PackedCase{"decimal_minutes", kPointRegion, "32°38.5′", "32.383"},
        PackedCase{"decimal_minutes_tiny", kPointRegion, "32°38.0001′", "32.3800006"},
        PackedCase{"leading_zeros", kPointRegion, "032°08′09″", "32.0809"},
        PackedCase{"sixty_seconds", kPointRegion, "32°38′60″", std::nullopt},
        PackedCase{"three_digit_minutes", kPointRegion, "32°038′", "32.38"},
        PackedCase{"hundred_minutes", kPointRegion, "32°100′", std::nullopt},
        PackedCase{"decimal_degrees_then_minutes", kPointRegion, "32.5°30′", std::nullopt},
        PackedCase{"decimal_minutes_then_seconds", kPointRegion, "32°30.5′10″", std::nullopt},
        PackedCase{"four_parts", kPointRegion, "32°38′49″7″", std::nullopt},
        PackedCase{"too_many_decimals_to_convert", kPointRegion, "32.1234567890123456°", std::nullopt}),
    [](const ::testing::TestParamInfo<PackedCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Taking the parts from the digits matters because the double nearest 10.2 lies slightly below it:
// subtracting 10, multiplying by 100 and truncating would give 19 minutes. As digits, the lone 2
// is padded to 20.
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
        // Degrees and minutes are whole numbers and compared exactly; the seconds may carry
        // decimals and get a tolerance.
        EXPECT_EQ(angle->minutes, c.minutes) << c.text;
        EXPECT_NEAR(angle->seconds, c.seconds, 1e-9) << c.text;
    }
    // A stray letter refuses the whole text; it is not cut off to leave 15.03.
    EXPECT_FALSE(readPackedDmsText("15.03x"));
    EXPECT_FALSE(readPackedDmsText("abc"));
    // The minus covers the minutes too: -10.3 is 10°30′ on the negative side, so -10.5 and not
    // -9.5.
    EXPECT_NEAR(decimalDegrees(*readPackedDmsText("-10.3")), -10.5, 1e-12);
}

// The value is kilometres × 1000 plus metres, with a minus applied to that whole: K1-075.932 is
// -(1000 + 75.932) = -1075.932. K-1+000 is accepted although K-1+950 is not, because with zero
// metres both readings of the minus give -1000. The K may be left off before a plus, and the
// metres must start with a digit and stay below 1000.
TEST(KilometreChainage, ReadsTheFormsOfDesignDocuments)
{
    struct Case {
        std::string_view text;
        std::optional<double> metres;
    };
    for (const Case& c : {Case{"K3+628.633", 3628.633}, Case{"k3+628.633", 3628.633}, Case{" K 3 + 628.633 ", 3628.633},
                          Case{"3+628.633", 3628.633}, Case{"K0+000", 0.0},
                          // Before K0, as drawings write it and with a minus on the whole.
                          Case{"K0-050", -50.0}, Case{"K1-075.932", -1075.932}, Case{"k0 - 020.5", -20.5},
                          Case{"K-0+050", -50.0}, Case{"-K0+050", -50.0}, Case{"-0+050", -50.0},
                          Case{"－Ｋ０＋０５０", -50.0}, Case{"-K1+950", -1950.0}, Case{"K-1+000", -1000.0},
                          Case{"K0-000", 0.0},
                          // The old form, read as -50 and as -1950 alike, is neither.
                          Case{"K-1+950", std::nullopt}, Case{"-1+980", std::nullopt},
                          Case{"K-2+000.25", std::nullopt},
                          // One minus at most; metres before a kilometre only after a K.
                          Case{"K-0-050", std::nullopt}, Case{"-K0-050", std::nullopt}, Case{"-K-0+050", std::nullopt},
                          Case{"0-050", std::nullopt}, Case{"K0-1050", std::nullopt}, Case{"K0-", std::nullopt},
                          Case{"Ｋ３＋６２８．６３３", 3628.633}, Case{"K3+1628", std::nullopt},
                          Case{"3628.633", std::nullopt}, Case{"K3+", std::nullopt}, Case{"K3+.5", std::nullopt},
                          Case{"K3+628.633m", std::nullopt}}) {
        const auto read = readKilometreChainage(c.text);
        // An ASSERT inside the loop ends the whole test, so the rows after a mismatch are not run;
        // the printed text names the row that stopped it.
        ASSERT_EQ(read.has_value(), c.metres.has_value()) << c.text;
        if (c.metres) {
            EXPECT_NEAR(*read, *c.metres, 1e-9) << c.text;
        }
    }
}

// The plain metres text of a K-form chainage: the digits as written, the
// decimal sign as written where the region takes it.
struct PlainChainageCase {
    const char* name;
    DecimalMark region;
    std::string_view text;
    // Unlike packed angle digits, this text keeps a decimal comma: K3+628,633 becomes 3628,633 in
    // a comma region, so it has to be read with that region's mark.
    std::optional<std::string_view> plain;
};

class PlainChainages : public ::testing::TestWithParam<PlainChainageCase> {};

TEST_P(PlainChainages, AreTheMetresASurveyorTypes)
{
    const PlainChainageCase& c = GetParam();
    const std::optional<std::string> plain = plainChainageText(c.text, c.region);
    ASSERT_EQ(plain.has_value(), c.plain.has_value()) << c.text;
    if (c.plain) {
        EXPECT_EQ(*plain, *c.plain);
    }
    // Holds for the refused rows as well. Recognising the form is wider than converting it:
    // K3628.633 has no plus and gives no plain text, yet still counts as an attempt at a kilometre
    // form.
    EXPECT_TRUE(looksLikeKilometreForm(c.text)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    BothRegions, PlainChainages,
    ::testing::Values(PlainChainageCase{"capital_k", kPointRegion, "K3+628.633", "3628.633"},
                      PlainChainageCase{"small_k_comma_region", kCommaRegion, "k3+628.633", "3628.633"},
                      PlainChainageCase{"decimal_comma", kCommaRegion, "K3+628,633", "3628,633"},
                      PlainChainageCase{"decimal_comma_point_region", kPointRegion, "K3+628,633", std::nullopt},
                      PlainChainageCase{"full_width", kPointRegion, "Ｋ３＋６２８．６３３", "3628.633"},
                      PlainChainageCase{"blanks", kCommaRegion, " K 3 + 628.633 ", "3628.633"},
                      PlainChainageCase{"short_metres", kPointRegion, "K3+5.2", "3005.2"},
                      PlainChainageCase{"kilometre_zero", kPointRegion, "K0+020", "20"},
                      PlainChainageCase{"origin", kPointRegion, "K0+000", "0"},
                      PlainChainageCase{"long_route", kPointRegion, "K123+004.5", "123004.5"},
                      PlainChainageCase{"before_the_origin", kPointRegion, "K0-020", "-20"},
                      PlainChainageCase{"before_the_origin_decimals", kCommaRegion, "K0-020,5", "-20,5"},
                      PlainChainageCase{"before_the_origin_past_a_kilometre", kPointRegion, "K1-999.75",
                                        "-1999.75"},
                      PlainChainageCase{"minus_on_the_whole", kPointRegion, "-K0+050", "-50"},
                      PlainChainageCase{"minus_on_kilometre_zero", kPointRegion, "K-0+050", "-50"},
                      PlainChainageCase{"old_negative_form", kPointRegion, "K-1+980", std::nullopt},
                      PlainChainageCase{"old_negative_form_without_k", kPointRegion, "-1+980", std::nullopt},
                      PlainChainageCase{"metres_beyond_999", kPointRegion, "K3+1628", std::nullopt},
                      PlainChainageCase{"no_metres", kPointRegion, "K3+", std::nullopt},
                      PlainChainageCase{"no_plus", kPointRegion, "K3628.633", std::nullopt},
                      PlainChainageCase{"two_pluses", kPointRegion, "K3+62+8", std::nullopt},
                      PlainChainageCase{"unit", kCommaRegion, "K3+628.633m", std::nullopt}),
    [](const ::testing::TestParamInfo<PlainChainageCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The old way of writing a chainage before K0 is refused with what to write
// for each of its readings.
TEST(KilometreChainage, TheOldNegativeFormIsToldHowToWriteEitherReading)
{
    struct Case {
        std::string_view text;
        std::vector<std::string_view> told;
    };
    // The first text takes the minus on the kilometres alone, the second on the whole. K-12+345 is
    // -12000 + 345 = -11655, written K11-655, or -12345, written K12-345.
    for (const Case& c : {Case{"K-1+950", {"K0+000 之前 50 m 写作 K0-050", "之前 1950 m 写作 K1-950"}},
                          Case{"-1+980", {"之前 20 m 写作 K0-020", "之前 1980 m 写作 K1-980"}},
                          Case{"K-2+000.25", {"之前 1999.75 m 写作 K1-999.75", "之前 2000.25 m 写作 K2-000.25"}},
                          Case{"K-12+345", {"之前 11655 m 写作 K11-655", "之前 12345 m 写作 K12-345"}}}) {
        const std::optional<std::string> advice = oldNegativeChainageAdvice(c.text);
        ASSERT_TRUE(advice) << c.text;
        // Looks for each part inside the advice, so the wording around them may change, but these
        // phrases may not.
        for (const std::string_view part : c.told) EXPECT_NE(advice->find(part), std::string::npos) << *advice;
    }
    // No advice where there is nothing to choose between: new forms, a minus on kilometre zero or
    // on the whole, K-1+000 with its single value, and texts that are no negative chainage.
    for (const std::string_view text : {"K0-050", "K-0+050", "-K1+950", "K-1+000", "K1+950", "1950", "abc"}) {
        EXPECT_FALSE(oldNegativeChainageAdvice(text)) << text;
    }
}

// The unit of the last digit a table printed: what its rounding can be.
TEST(PrintedUnit, IsTheUnitOfTheLastDigitWritten)
{
    struct Case {
        std::string_view text;
        double unit;
    };
    // The count of decimals sets the unit, and for a K form those of the metres. Zero stands for
    // no unit found, as for an empty text or one with an exponent.
    for (const Case& c : {Case{"123.46", 0.01}, Case{"158.751", 0.001}, Case{"1100", 1}, Case{"K1+234.567", 0.001},
                          Case{"K1+234", 1}, Case{"K0-050.5", 0.1}, Case{"３６２８．６", 0.1}, Case{"", 0},
                          Case{"1.5e3", 0}}) {
        EXPECT_NEAR(printedUnit(c.text), c.unit, 1e-15) << c.text;
    }
    // Angle units are expressed in degrees, so one second is 1/3600.
    const double second = 1.0 / 3600.0;
    // The finest part written decides, in signs or in packed digits: 28.2438 ends in whole seconds
    // and 28.24 in whole minutes, while the single digit in 28.2 counts tens of minutes, 10/60 of
    // a degree. Words around the angle, such as 右 or 左偏, do not change the unit.
    for (const Case& c : {Case{"28°24′38″", second}, Case{"右 28°24'38\"", second}, Case{"15°03'08\" 左偏", second},
                          Case{"28°24′38.5″", second / 10}, Case{"28°24′", 1.0 / 60}, Case{"28°", 1},
                          Case{"32°38′49.7", second / 10}, Case{"28度24分38秒", second}, Case{"28.2438", second},
                          Case{"28.24385", second / 10}, Case{"28.24", 1.0 / 60}, Case{"28.2", 10.0 / 60},
                          Case{"28", 1}, Case{"左", 0}}) {
        EXPECT_NEAR(printedAngleUnit(c.text), c.unit, 1e-15) << c.text;
    }
}

TEST(KilometreForm, PlainNumbersAndExponentsAreNotIt)
{
    // A plus alone does not make a kilometre form: as a leading sign or in an exponent it belongs
    // to a plain number, and so does a leading minus.
    for (const std::string_view text : {"3628.633", "+3628.633", "3.628633e+3", "-20", "", "abc"}) {
        EXPECT_FALSE(looksLikeKilometreForm(text)) << text;
    }
    // The value is that of the plain text, bit for bit.
    EXPECT_EQ(*readKilometreChainage("K3+628.633"), *numericPrefixValue("3628.633", DecimalMark::Point));
}

TEST(DmsSigns, AreFoundInEitherWidth)
{
    // One sign anywhere in the text is enough, even after a single part; packed digits such as
    // 32.38497 have none, which keeps the two notations apart.
    for (const std::string_view text : {"32°", "38′", "38'", "49\"", "32度", "38分", "49秒", "３２＇"}) {
        EXPECT_TRUE(hasDmsSign(text)) << text;
    }
    EXPECT_FALSE(hasDmsSign("32.38497"));
    EXPECT_FALSE(hasDmsSign("K3+628"));
    EXPECT_TRUE(startsWithDmsSign("°38′"));
    EXPECT_TRUE(startsWithDmsSign("＇"));
    // A sign after digits does not count here, so this check answers a different question from
    // hasDmsSign, which accepts the same text.
    EXPECT_FALSE(startsWithDmsSign("32°"));
    EXPECT_FALSE(startsWithDmsSign(""));
}

}  // namespace
}  // namespace tav
