// The fixed regional formats that stand in for the user's locale in the other
// tests: what they accept decides what the strict rule sees.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "fixed_format_parser.h"

namespace tav::test {
namespace {

// Drives the fixed-format number parser through a table of texts, each with a format and either
// the exact double expected or nothing for a refusal. The format picks the decimal and grouping
// separators, so the same text can mean different things: 2.845 is 2845 where the point groups
// digits. Two further tests cover what the table cannot show, the sign of a zero and the
// separators the constructor refuses.
enum class Format { Point, Comma, CommaWithNoBreakSpace };

FixedFormatParser parserFor(Format format)
{
    switch (format) {
    case Format::Point: return FixedFormatParser::pointDecimal();
    case Format::Comma: return FixedFormatParser::commaDecimal();
    // The no-break space takes two bytes in UTF-8, so a separator has to be a string and not a
    // single character.
    case Format::CommaWithNoBreakSpace: return FixedFormatParser(",", "\u00a0");
    }
    // Reached only by a value outside the enumerators, so that each path returns a parser.
    return FixedFormatParser::pointDecimal();
}

struct ParseCase {
    const char* name;
    Format format;
    const char* text;
    std::optional<double> expected;  // nothing: rejected
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Failures then show the case name instead of raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class FixedFormatParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FixedFormatParserTest, ParsesExactlyTheRegionalForms)
{
    const ParseCase& c = GetParam();
    const std::optional<double> got = parserFor(c.format).parseRegionalNumber(c.text);
    if (c.expected) {
        ASSERT_TRUE(got.has_value()) << "rejected \"" << c.text << "\"";
        // No tolerance: 0.1 must come out as the nearest double, and 1e400 must equal infinity,
        // which this comparison also handles.
        EXPECT_EQ(*got, *c.expected);
    } else {
        EXPECT_FALSE(got.has_value()) << "accepted \"" << c.text << "\" as " << got.value_or(0);
    }
}

constexpr std::optional<double> rejected = std::nullopt;

// A lead group has one to three digits and the groups after it exactly three, so 1,234 passes
// while 1234,567.8 and 1,23 do not. Grouping ends at the decimal separator. One side of that
// separator may be empty, as in .5 and 5., but not both.
const ParseCase kParseCases[] = {
    {"point_plain", Format::Point, "4041133.369", 4041133.369},
    {"point_grouped", Format::Point, "4,041,133.369", 4041133.369},
    {"point_signs_and_exponent", Format::Point, "-2.5e-3", -2.5e-3},
    {"point_plus_sign_capital_exponent", Format::Point, "+1,234E2", 123400},
    {"point_leading_separator", Format::Point, ".5", 0.5},
    {"point_trailing_separator", Format::Point, "5.", 5},
    {"point_one_tenth_correctly_rounded", Format::Point, "0.1", 0.1},
    {"point_too_large_is_infinite", Format::Point, "1e400", std::numeric_limits<double>::infinity()},
    {"point_too_large_negative", Format::Point, "-1e400", -std::numeric_limits<double>::infinity()},
    {"point_too_small_is_zero", Format::Point, "1e-400", 0.0},
    {"point_rejects_empty", Format::Point, "", rejected},
    {"point_rejects_blanks_around", Format::Point, " 1.5", rejected},
    {"point_rejects_comma_decimal", Format::Point, "1,5", rejected},
    {"point_rejects_long_lead_group", Format::Point, "1234,567.8", rejected},
    {"point_rejects_short_group", Format::Point, "1,23", rejected},
    {"point_rejects_long_group", Format::Point, "1,2345", rejected},
    {"point_rejects_group_without_lead", Format::Point, ",123", rejected},
    {"point_rejects_trailing_group_separator", Format::Point, "123,", rejected},
    {"point_rejects_grouped_fraction", Format::Point, "1.234,567", rejected},
    {"point_rejects_two_points", Format::Point, "1.2.3", rejected},
    {"point_rejects_exponent_without_digits", Format::Point, "1e", rejected},
    {"point_rejects_sign_alone", Format::Point, "-", rejected},
    {"point_rejects_separator_alone", Format::Point, ".", rejected},
    {"point_rejects_two_signs", Format::Point, "+-1", rejected},
    {"point_rejects_inf", Format::Point, "inf", rejected},
    {"point_rejects_nan", Format::Point, "nan", rejected},
    {"point_rejects_hex", Format::Point, "0x1p3", rejected},
    {"point_rejects_unit", Format::Point, "12.5m", rejected},
    {"comma_plain", Format::Comma, "495595,535", 495595.535},
    {"comma_grouped", Format::Comma, "4.041.133,369", 4041133.369},
    {"comma_exponent", Format::Comma, "-2,5e-3", -2.5e-3},
    {"comma_rejects_point_decimal", Format::Comma, "495595.535", rejected},
    {"comma_rejects_short_group", Format::Comma, "1.5", rejected},
    {"comma_accepts_point_as_group", Format::Comma, "2.845", 2845},
    {"no_break_space_grouping", Format::CommaWithNoBreakSpace, "4\u00a0041\u00a0133,369", 4041133.369},
    {"no_break_space_rejects_plain_space", Format::CommaWithNoBreakSpace, "4 041,5", rejected},
};

INSTANTIATE_TEST_SUITE_P(Cases, FixedFormatParserTest, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

// Negative zero compares equal to 0.0, so a lost minus would pass the table's equality check;
// signbit shows it.
TEST(FixedFormatParser, TooSmallKeepsItsSign)
{
    const std::optional<double> got = FixedFormatParser::pointDecimal().parseRegionalNumber("-1e-400");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, 0.0);
    EXPECT_TRUE(std::signbit(*got));
}

// A separator must not be mistaken for the other one, for a digit or for the exponent letter, and
// the decimal one may not be empty.
TEST(FixedFormatParser, RefusesSeparatorsThatCannotBeToldApart)
{
    EXPECT_THROW(FixedFormatParser(",", ","), std::invalid_argument);
    EXPECT_THROW(FixedFormatParser("", ","), std::invalid_argument);
    EXPECT_THROW(FixedFormatParser("e", ","), std::invalid_argument);
    EXPECT_THROW(FixedFormatParser(".", "1"), std::invalid_argument);
    // An empty grouping separator is allowed and turns grouping off: 1234.5 is still read, while
    // 1,234.5 is refused.
    EXPECT_NO_THROW(FixedFormatParser(".", ""));
    EXPECT_EQ(FixedFormatParser(".", "").parseRegionalNumber("1234.5"), 1234.5);
    EXPECT_FALSE(FixedFormatParser(".", "").parseRegionalNumber("1,234.5").has_value());
}

}  // namespace
}  // namespace tav::test
