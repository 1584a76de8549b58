// The four rules by which a box's text becomes a number.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "failure.h"
#include "fixed_format_parser.h"
#include "number_rules.h"
#include "test_util.h"

namespace tav::test {
namespace {

// ---------------------------------------------------------------------------
// Numeric-prefix rule: point decimal always, blanks ignored, never fails on
// text (only a number beyond a double's range is an overflow).

struct PrefixCase {
    const char* name;
    std::string_view text;
    double expected;
};

TEST(NumericPrefixRule, ReadsTheLongestLeadingNumber)
{
    const PrefixCase cases[] = {
        {"plain decimal", "12.25", 12.25},
        {"unit after the number", "12.5m", 12.5},
        {"blank between digits", "1 0", 10},
        {"comma stops the number", "1,5", 1},
        {"empty text", "", 0},
        {"word", "abc", 0},
        {"leading point", ".5", 0.5},
        {"trailing point", "5.", 5},
        {"negative", "-3.75", -3.75},
        {"plus sign", "+4", 4},
        {"exponent", "1e3", 1000},
        {"capital exponent with sign", "2.5E-2", 0.025},
        {"exponent letter without digits", "1e", 1},
        {"exponent sign without digits", "1e+", 1},
        {"blanks tabs and line feeds anywhere", " \t-1\n2 . 5 e 1", -125},
        {"blank between sign and digits", " - 5", -5},
        {"second point stops", "1.2.3", 1.2},
        {"sign after the digits stops", "5-3", 5},
        {"two signs", "--5", 0},
        {"sign alone", "-", 0},
        {"point alone", ".", 0},
        {"leading zeros", "007", 7},
        {"regional grouping stops at the group separator", "1,234.5", 1},
        {"hexadecimal reads its leading zero", "0x1p3", 0},
        {"inf is not a number", "inf", 0},
        {"nan is not a number", "nan", 0},
        {"too small for a double", "1e-400", 0},
        {"the window's deflection", "32.38497", 32.38497},
        {"the window's X", "4041133.369", 4041133.369},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numericPrefixValue(c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

// The rule itself never fails: a number beyond a double reads as an infinity
// with its sign, and the calculation's checked arithmetic stops at its first use.
TEST(NumericPrefixRule, NumberBeyondADoubleReadsAsAnInfinity)
{
    EXPECT_EQ(numericPrefixValue("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericPrefixValue("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericPrefixValue(" 1 e 4 0 0 m"), std::numeric_limits<double>::infinity());
}

// ---------------------------------------------------------------------------
// Strict rule: the whole text must be one number in the regional format.

enum class Locale { PointDecimal, CommaDecimal };

FixedFormatParser parserFor(Locale locale)
{
    return locale == Locale::PointDecimal ? FixedFormatParser::pointDecimal() : FixedFormatParser::commaDecimal();
}

struct StrictCase {
    const char* name;
    Locale locale;
    const char* text;
    std::optional<double> expected;  // nothing: a type mismatch
};

void PrintTo(const StrictCase& c, std::ostream* os) { *os << c.name; }

class StrictRuleTest : public ::testing::TestWithParam<StrictCase> {};

TEST_P(StrictRuleTest, AcceptsOnlyOneRegionalNumber)
{
    const StrictCase& c = GetParam();
    const FixedFormatParser parser = parserFor(c.locale);
    const std::optional<double> got = tryStrictNumber(c.text, parser);
    const std::optional<FailureKind> failure = failureOf([&] { return strictNumber(c.text, parser); });
    if (c.expected) {
        ASSERT_TRUE(got.has_value()) << "rejected \"" << c.text << "\"";
        EXPECT_EQ(*got, *c.expected);
        EXPECT_EQ(failure, std::nullopt);
        if (!failure) {
            EXPECT_EQ(strictNumber(c.text, parser), *c.expected);
        }
    } else {
        EXPECT_FALSE(got.has_value()) << "accepted \"" << c.text << "\" as " << got.value_or(0);
        EXPECT_EQ(failure, FailureKind::TypeMismatch);
    }
}

constexpr std::optional<double> mismatch = std::nullopt;

const StrictCase kStrictCases[] = {
    {"point_plain", Locale::PointDecimal, "495595.535", 495595.535},
    {"point_grouped", Locale::PointDecimal, "4,041,133.369", 4041133.369},
    {"point_blanks_around", Locale::PointDecimal, "  2845.918  ", 2845.918},
    {"point_exponent", Locale::PointDecimal, "-2.5e-3", -2.5e-3},
    {"point_plus_sign", Locale::PointDecimal, "+7", 7},
    {"point_empty", Locale::PointDecimal, "", mismatch},
    {"point_blanks_only", Locale::PointDecimal, "   ", mismatch},
    {"point_inf", Locale::PointDecimal, "inf", mismatch},
    {"point_minus_inf", Locale::PointDecimal, "-inf", mismatch},
    {"point_infinity", Locale::PointDecimal, "infinity", mismatch},
    {"point_nan", Locale::PointDecimal, "nan", mismatch},
    {"point_hex_float", Locale::PointDecimal, "0x1p3", mismatch},
    {"point_hex_integer", Locale::PointDecimal, "0x10", mismatch},
    {"point_word", Locale::PointDecimal, "abc", mismatch},
    {"point_unit", Locale::PointDecimal, "12.5m", mismatch},
    {"point_blank_inside", Locale::PointDecimal, "1 0", mismatch},
    {"point_comma_decimal", Locale::PointDecimal, "495595,535", mismatch},
    {"comma_plain", Locale::CommaDecimal, "495595,535", 495595.535},
    {"comma_grouped", Locale::CommaDecimal, "4.041.133,369", 4041133.369},
    {"comma_blanks_around", Locale::CommaDecimal, "  2845,918  ", 2845.918},
    {"comma_exponent", Locale::CommaDecimal, "-2,5e-3", -2.5e-3},
    {"comma_empty", Locale::CommaDecimal, "", mismatch},
    {"comma_blanks_only", Locale::CommaDecimal, "   ", mismatch},
    {"comma_inf", Locale::CommaDecimal, "inf", mismatch},
    {"comma_minus_inf", Locale::CommaDecimal, "-inf", mismatch},
    {"comma_infinity", Locale::CommaDecimal, "infinity", mismatch},
    {"comma_nan", Locale::CommaDecimal, "nan", mismatch},
    {"comma_hex_float", Locale::CommaDecimal, "0x1p3", mismatch},
    {"comma_hex_integer", Locale::CommaDecimal, "0x10", mismatch},
    {"comma_word", Locale::CommaDecimal, "abc", mismatch},
    {"comma_unit", Locale::CommaDecimal, "12,5m", mismatch},
    {"comma_blank_inside", Locale::CommaDecimal, "1 0", mismatch},
    {"comma_point_decimal", Locale::CommaDecimal, "495595.535", mismatch},
};

INSTANTIATE_TEST_SUITE_P(Cases, StrictRuleTest, ::testing::ValuesIn(kStrictCases),
                         [](const ::testing::TestParamInfo<StrictCase>& param) { return std::string(param.param.name); });

TEST(StrictRule, NumberBeyondADoubleIsAnOverflowInBothLocales)
{
    for (const Locale locale : {Locale::PointDecimal, Locale::CommaDecimal}) {
        SCOPED_TRACE(locale == Locale::PointDecimal ? "point decimal" : "comma decimal");
        const FixedFormatParser parser = parserFor(locale);
        EXPECT_EQ(failureOf([&] { return tryStrictNumber("1e400", parser); }), FailureKind::Overflow);
        EXPECT_EQ(failureOf([&] { return strictNumber("-1e400", parser); }), FailureKind::Overflow);
    }
}

// A platform parser as lax as some are: it takes whatever std::from_chars
// takes, words such as "inf" and "nan" included, and hexadecimal with "0x".
class LaxPlatformParser final : public RegionalNumberParser {
public:
    [[nodiscard]] std::optional<double> parseRegionalNumber(std::string_view text) const override
    {
        auto format = std::chars_format::general;
        if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X") {
            text.remove_prefix(2);
            format = std::chars_format::hex;
        }
        double value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, format);
        if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
        return value;
    }
};

TEST(StrictRule, RejectsWordsAndHexadecimalWhateverThePlatformParserTakes)
{
    const LaxPlatformParser lax;
    ASSERT_TRUE(lax.parseRegionalNumber("inf").has_value());    // the parser itself is lax
    ASSERT_TRUE(lax.parseRegionalNumber("0x1p3").has_value());
    EXPECT_EQ(tryStrictNumber("12.5", lax), 12.5);               // and is used for numbers
    for (const char* text : {"inf", "-inf", "INF", "infinity", "nan", "NaN", "-nan", "0x1p3", "0x10", "0X1P-2"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(tryStrictNumber(text, lax), std::nullopt);
        EXPECT_EQ(failureOf([&] { return strictNumber(text, lax); }), FailureKind::TypeMismatch);
    }
}

// ---------------------------------------------------------------------------
// Integer rounding (ties to even) and truncation, 16-bit range.

struct IntegerCase {
    const char* name;
    double value;
    std::optional<std::int16_t> expected;  // nothing: overflow
};

constexpr std::optional<std::int16_t> overflow = std::nullopt;

void expectIntegerRule(std::int16_t (*rule)(double), const IntegerCase& c)
{
    SCOPED_TRACE(c.name);
    std::int16_t got = 0;
    const std::optional<FailureKind> failure = failureOf([&] { got = rule(c.value); });
    if (c.expected) {
        EXPECT_EQ(failure, std::nullopt);
        EXPECT_EQ(got, *c.expected);
    } else {
        EXPECT_EQ(failure, FailureKind::Overflow);
    }
}

TEST(IntegerRounding, RoundsHalfToEvenWithin16Bits)
{
    const IntegerCase cases[] = {
        {"2.5 to even 2", 2.5, 2},
        {"3.5 to even 4", 3.5, 4},
        {"-2.5 to even -2", -2.5, -2},
        {"-3.5 to even -4", -3.5, -4},
        {"0.5 to even 0", 0.5, 0},
        {"-0.5 to even 0", -0.5, 0},
        {"1.5 to even 2", 1.5, 2},
        {"0.4 down", 0.4, 0},
        {"10.4 down", 10.4, 10},
        {"12.5 to even 12", 12.5, 12},
        {"13.5 to even 14", 13.5, 14},
        {"2.6 up", 2.6, 3},
        {"-2.6 away", -2.6, -3},
        {"just below a half", 2.4999999999999996, 2},
        {"top of range", 32767.0, 32767},
        {"rounds down to the top", 32767.4, 32767},
        {"tie above the top goes to 32768", 32767.5, overflow},
        {"bottom of range", -32768.0, -32768},
        {"tie below the bottom goes to even -32768", -32768.5, -32768},
        {"below the bottom", -32768.6, overflow},
        {"far out", 40000.0, overflow},
        {"far out negative", -40000.0, overflow},
        {"infinity", std::numeric_limits<double>::infinity(), overflow},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), overflow},
    };
    for (const IntegerCase& c : cases) expectIntegerRule(&roundToInt16, c);
}

TEST(IntegerTruncation, CutsTowardZeroWithin16Bits)
{
    const IntegerCase cases[] = {
        {"2.9 cut to 2", 2.9, 2},
        {"-2.9 cut to -2", -2.9, -2},
        {"-0.9 cut to 0", -0.9, 0},
        {"whole", 32.0, 32},
        {"just below the top", 32767.9, 32767},
        {"just above the bottom", -32768.9, -32768},
        {"above the top", 32768.0, overflow},
        {"below the bottom", -32769.0, overflow},
        {"far out", 40000.0, overflow},
        {"infinity", -std::numeric_limits<double>::infinity(), overflow},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), overflow},
    };
    for (const IntegerCase& c : cases) expectIntegerRule(&truncateToInt16, c);
}

}  // namespace
}  // namespace tav::test
