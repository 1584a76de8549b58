// How the reports write numbers: the report number text, the three-decimal
// text, the plain number text and the chainage text.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "number_text.h"

namespace tav::test {
namespace {

// Each text also has an appending form; both must give the same characters,
// and the appending form must keep what the text already held.
template <class Make, class Append>
void expectBothForms(Make make, Append append, const std::string& expected)
{
    EXPECT_EQ(make(), expected);
    // The target starts with text in it, so an appending form that assigned to or cleared the
    // string would fail the second comparison even if its characters were right.
    std::string out = "KZH=";
    append(out);
    EXPECT_EQ(out, "KZH=" + expected) << "appending form";
}

// Serves both the report text and the chainage text, the two forms that take no decimal separator.
struct ReportCase {
    const char* name;
    double value;
    const char* text;
};

TEST(ReportNumberText, ShortestFormOfTheValueRoundedToThousandths)
{
    // The first character is the sign's place: a blank for zero and above, a minus below. The zero
    // before the point and trailing zeros go, so 0.545397 rounds to 0.545 and is written " .545".
    // The sign has to be settled after rounding, since -0.0004 must give " 0" without a minus.
    // 2.0625 and 0.0625 are exact in binary and so are true ties; rounding half to even would give
    // 2.062 where 2.063 is wanted.
    const ReportCase cases[] = {
        {"three decimals", 1.226979, " 1.227"},
        {"no zero before the point", 0.545397, " .545"},
        {"trailing zero dropped", 89.979921, " 89.98"},
        {"two decimals left", 411.230454, " 411.23"},
        {"whole number without a point", 1100, " 1100"},
        {"coordinate", 4040725.773945, " 4040725.774"},
        {"rounds to zero", 0.0004, " 0"},
        {"zero", 0, " 0"},
        {"negative", -2.5, "-2.5"},
        {"negative below 1", -0.25, "-.25"},
        {"negative rounding to zero is zero", -0.0004, " 0"},
        {"a half thousandth rounds away from zero", 2.0625, " 2.063"},
        {"a negative half thousandth rounds away from zero", -2.0625, "-2.063"},
        {"a half thousandth below 1", 0.0625, " .063"},
        {"rounding carries into the whole part", 9.9996, " 10"},
        {"the example's Y with a trailing zero", 495499.989921596, " 495499.99"},
        {"large with all three decimals", 123456789.125, " 123456789.125"},
        {"one thousandth", 0.001, " .001"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectBothForms([&] { return reportNumberText(c.value); },
                        [&](std::string& out) { appendReportNumberText(out, c.value); }, c.text);
    }
}

struct RegionalCase {
    const char* name;
    double value;
    const char* decimalSeparator;
    const char* text;
};

TEST(ThreeDecimalText, ExactlyThreeDecimalsWithTheRegionalSeparator)
{
    // The rounding matches the report text but the layout is fixed: 0.5 gives "0.500", keeping the
    // zero before the point and the trailing ones, and no blank stands in for a plus. The comma
    // rows show that the separator replaces the point and changes nothing else.
    const RegionalCase cases[] = {
        {"chainage", 3217.402546, ".", "3217.403"},
        {"trailing zeros kept", 495541.32, ".", "495541.320"},
        {"zero before the point", 0.5, ".", "0.500"},
        {"negative", -0.5, ".", "-0.500"},
        {"zero", 0, ".", "0.000"},
        {"coordinate", 4040357.574, ".", "4040357.574"},
        {"whole number", 1000000, ".", "1000000.000"},
        {"a half thousandth rounds away from zero", 2.0625, ".", "2.063"},
        {"a negative half thousandth rounds away from zero", -2.0625, ".", "-2.063"},
        {"rounding carries into the whole part", 9.9996, ".", "10.000"},
        {"comma: chainage", 3217.402546, ",", "3217,403"},
        {"comma: trailing zeros kept", 495541.32, ",", "495541,320"},
        {"comma: zero before the separator", 0.5, ",", "0,500"},
        {"comma: negative", -0.5, ",", "-0,500"},
        {"comma: a half thousandth rounds away from zero", 2.0625, ",", "2,063"},
        {"comma: no digit grouping", 4040357.574, ",", "4040357,574"},
    };
    for (const RegionalCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectBothForms([&] { return threeDecimalText(c.value, c.decimalSeparator); },
                        [&](std::string& out) { appendThreeDecimalText(out, c.value, c.decimalSeparator); },
                        c.text);
    }
}

// Rounding to fifteen significant digits clears the noise of the sums: 8.363999999999999 has
// sixteen digits, becomes 8.36400000000000 and then 8.364 once the trailing zeros go. With
// seventeen digits 0.1 + 0.2 would read 0.30000000000000004. Dropping zeros also shortens packed
// seconds, so 7 37 30 reads 7.373.
TEST(PlainNumberText, ShortestFormWithUpToFifteenDigits)
{
    // Packed DMS values are built as (M / 100 + D) + S / 10000; the sums are
    // not always the double nearest their decimal form (8 36 40 comes out as
    // 8.363999999999999), and the text must still read 8.364.
    const RegionalCase cases[] = {
        {"packed DMS 7 37 27", (37.0 / 100 + 7) + 27.0 / 10000, ".", "7.3727"},
        {"packed DMS 7 37 30 drops its trailing zero", (37.0 / 100 + 7) + 30.0 / 10000, ".", "7.373"},
        {"packed DMS 8 36 40 from a sum just below 8.364", (36.0 / 100 + 8) + 40.0 / 10000, ".", "8.364"},
        {"packed DMS 55 05 42", (5.0 / 100 + 55) + 42.0 / 10000, ".", "55.0542"},
        {"whole degrees", 7, ".", "7"},
        {"a full circle", 360, ".", "360"},
        {"below 1", 0.5, ".", "0.5"},
        {"below 1, minutes only", (11.0 / 100 + 0) + 48.0 / 10000, ".", "0.1148"},
        {"zero", 0, ".", "0"},
        {"negative", -0.5, ".", "-0.5"},
        {"sum with a long binary tail", 0.1 + 0.2, ".", "0.3"},
        {"fifteen significant digits", 1.0 / 3, ".", "0.333333333333333"},
        {"fifteenth digit rounded", 2.0 / 3, ".", "0.666666666666667"},
        {"comma: packed DMS", (37.0 / 100 + 7) + 27.0 / 10000, ",", "7,3727"},
        {"comma: below 1", 0.5, ",", "0,5"},
        {"comma: whole", 360, ",", "360"},
        {"comma: from a sum just below", (36.0 / 100 + 8) + 40.0 / 10000, ",", "8,364"},
    };
    for (const RegionalCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectBothForms([&] { return plainNumberText(c.value, c.decimalSeparator); },
                        [&](std::string& out) { appendPlainNumberText(out, c.value, c.decimalSeparator); },
                        c.text);
    }
}

TEST(ChainageText, KilometresPlusThreeDigitMetres)
{
    // The kilometres are floored and the metres are what is left above them, so the metres stay
    // between 0 and 999 and are padded to three digits. For -29548 the floor of -29.548 is -30,
    // and -29548 + 30000 leaves 452, giving "-30+452". Cutting toward zero would leave negative
    // metres instead.
    const ReportCase cases[] = {
        {"metres padded", 3020, "3+020"},
        {"whole kilometre", 4000, "4+000"},
        {"three digits", 3210, "3+210"},
        {"start of the road", 0, "0+000"},
        {"below a kilometre", 5, "0+005"},
        {"last metre of a kilometre", 999, "0+999"},
        {"many kilometres", 12345, "12+345"},
        {"negative: floor of the kilometres, positive metres", -20, "-1+980"},
        {"negative whole kilometre", -1000, "-1+000"},
        {"one metre before the start", -1, "-1+999"},
        {"far before the start", -29548, "-30+452"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambdas hold the row by reference, which works because expectBothForms calls both
        // before it returns.
        expectBothForms([&] { return chainageText(c.value); },
                        [&](std::string& out) { appendChainageText(out, c.value); }, c.text);
    }
}

}  // namespace
}  // namespace tav::test
