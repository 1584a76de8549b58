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
// What a Chinese input method types: full-width forms, the ideographic full
// stop and space, made ASCII before either rule reads a box.

TEST(AsciiNumberForms, FullWidthAndIdeographicFormsBecomeAscii)
{
    // U+FF01 to U+FF5E map onto '!' to '~', while their neighbours U+FF00 and U+FF5F must come
    // back byte for byte, as must a sequence cut short after two of its three bytes. Literals such
    // as "\x80" "0" are split in two because a hex escape takes in any hex digit that follows it,
    // so a joined literal would swallow the digit.
    const struct {
        const char* name;
        std::string_view text;
        std::string_view expected;
    } cases[] = {
        {"full-width digits", "１１００", "1100"},
        {"ideographic full stop as the point", "3628。633", "3628.633"},
        {"full-width point, sign and exponent", "－２．５Ｅ＋３", "-2.5E+3"},
        {"full-width comma", "１，１００", "1,100"},
        {"ideographic space is a blank", "1\xe3\x80\x80" "0", "1 0"},
        {"first and last of the range", "！～", "!~"},
        {"full-width letters", "ａｂｃ", "abc"},
        {"mixed with ASCII", "12３.4５m", "123.45m"},
        {"ASCII untouched", "495595.535", "495595.535"},
        {"other Chinese text untouched", "半径", "半径"},
        {"ideographic comma untouched", "1、5", "1、5"},
        {"just outside the range: U+FF00 and U+FF5F", "\xef\xbc\x80\xef\xbd\x9f", "\xef\xbc\x80\xef\xbd\x9f"},
        {"cut-off sequence at the end kept", "1\xef\xbc", "1\xef\xbc"},
        {"malformed bytes kept", "\xff\xef" "5", "\xff\xef" "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(asciiNumberForms(c.text), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Numeric-prefix rule: point decimal always (and a comma before any point in
// comma-decimal regions), blanks ignored; a number cut at a separator that a
// digit follows is no reading at all.

constexpr std::optional<double> cut = std::nullopt;

// One reading under one decimal mark. A text without a number and a cut number are different
// outcomes: "abc" expects 0, while "1,100" in a point region expects nothing, so a rule that
// answered 0 for both would fail.
struct PrefixCase {
    const char* name;
    DecimalMark region;
    std::string_view text;
    std::optional<double> expected;  // nothing: cut at a separator
};

TEST(NumericPrefixRule, ReadsTheLongestLeadingNumber)
{
    constexpr DecimalMark P = DecimalMark::Point;
    constexpr DecimalMark C = DecimalMark::Comma;
    // Blanks drop out and the longest number at the front is taken: " \t-1\n2 . 5 e 1" is read as
    // -12.5e1, which is -125. An exponent counts when it has digits, so "1e+" stays 1. What
    // follows the stop decides the rest: "12,m" stops at a comma before a letter and gives 12,
    // "1,100" stops at a comma before a digit and gives nothing rather than 1. In a comma region
    // "1.100,5" uses its point as the decimal mark, so the later comma cuts it.
    const PrefixCase cases[] = {
        {"plain decimal", P, "12.25", 12.25},
        {"unit after the number", P, "12.5m", 12.5},
        {"blank between digits", P, "1 0", 10},
        {"empty text", P, "", 0},
        {"word", P, "abc", 0},
        {"leading point", P, ".5", 0.5},
        {"trailing point", P, "5.", 5},
        {"negative", P, "-3.75", -3.75},
        {"plus sign", P, "+4", 4},
        {"exponent", P, "1e3", 1000},
        {"capital exponent with sign", P, "2.5E-2", 0.025},
        {"exponent letter without digits", P, "1e", 1},
        {"exponent sign without digits", P, "1e+", 1},
        {"blanks tabs and line feeds anywhere", P, " \t-1\n2 . 5 e 1", -125},
        {"blank between sign and digits", P, " - 5", -5},
        {"sign after the digits stops", P, "5-3", 5},
        {"two signs", P, "--5", 0},
        {"sign alone", P, "-", 0},
        {"point alone", P, ".", 0},
        {"leading zeros", P, "007", 7},
        {"hexadecimal reads its leading zero", P, "0x1p3", 0},
        {"inf is not a number", P, "inf", 0},
        {"nan is not a number", P, "nan", 0},
        {"too small for a double", P, "1e-400", 0},
        {"the window's deflection", P, "32.38497", 32.38497},
        {"the window's X", P, "4041133.369", 4041133.369},
        // Stopping at a separator with no digit after it is no cut.
        {"comma then a unit", P, "12,m", 12},
        {"comma at the end", P, "12,", 12},
        {"second point at the end", P, "1.2.", 1.2},
        {"full stop after a word", P, "abc.5", 0},
        // A digit after the separator where the reading stops: cut.
        {"decimal comma in a point region", P, "1100,5", cut},
        {"thousands comma", P, "1,100", cut},
        {"grouped with a decimal point", P, "495,595.535", cut},
        {"blank after the comma", P, "1, 5", cut},
        {"second point", P, "1.2.3", cut},
        {"comma before the digits", P, ",5", cut},
        {"comma after an exponent", P, "1e5,3", cut},
        {"point after an exponent", P, "1e5.3", cut},
        {"second point after a leading point", P, "..5", cut},
        // With a regional decimal comma a comma before any point is the
        // decimal separator; the point stays one too.
        {"decimal comma", C, "4041133,369", 4041133.369},
        {"decimal comma with a unit", C, "12,5m", 12.5},
        {"leading comma", C, ",5", 0.5},
        {"point in a comma region", C, "2845.918", 2845.918},
        {"point after a decimal comma", C, "1,5.3", cut},
        {"comma after a decimal point", C, "1.5,3", cut},
        {"two commas", C, "1,2,3", cut},
        {"regional grouping", C, "1.100,5", cut},
        {"blank as grouping", C, "495 595,535", 495595.535},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> got = numericPrefixValue(c.text, c.region);
        // Comparing the optionals checks presence and value together, without a tolerance: the
        // text must give the same double as the literal in the table. The message prints six
        // decimals, so two nearly equal readings can look alike in it.
        EXPECT_EQ(got, c.expected) << "text \"" << c.text << "\" read as " << (got ? std::to_string(*got) : "cut");
    }
}

// Where the reading stops: what follows the number, blanks removed, and
// whether it had a digit. The calculate command stops at a sign found there.
TEST(NumericPrefixRule, TellsWhereTheReadingStopped)
{
    constexpr DecimalMark P = DecimalMark::Point;
    constexpr DecimalMark C = DecimalMark::Comma;
    // The expected rest is what remains once the blanks and the number are gone, so "32 °38′"
    // leaves "°38′". Characters that turn out not to belong to the number are given back: "1e+"
    // reads 1 and leaves "e+", and a lone "-" has no digits and leaves itself.
    const struct {
        const char* name;
        DecimalMark region;
        std::string_view text;
        bool hasDigits;
        std::string_view rest;
    } cases[] = {
        {"whole text", P, "1100", true, ""},
        {"unit", P, "12.5 m", true, "m"},
        {"degree sign after blanks", C, "32 °38′", true, "°38′"},
        {"plus of a K form", P, "3+628.633", true, "+628.633"},
        {"exponent's plus is read", P, "1e+5x", true, "x"},
        {"letter e without exponent digits", P, "1e+", true, "e+"},
        {"decimal comma in its region", C, "12,5\"", true, "\""},
        {"word", P, "abc", false, "abc"},
        {"sign alone", P, "-", false, "-"},
        {"empty", C, "", false, ""},
        {"letter K first", P, "K3+628", false, "K3+628"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NumericPrefix reading = readNumericPrefix(c.text, c.region);
        EXPECT_EQ(reading.hasDigits, c.hasDigits);
        EXPECT_EQ(reading.rest, c.rest);
        // The two entry points must agree on the value. No text in this table is cut, so there is
        // a number to compare in each row, 0 where there are no digits.
        EXPECT_EQ(reading.value, numericPrefixValue(c.text, c.region));
    }
}

// The rule itself never fails: a number beyond a double reads as an infinity
// with its sign, and the calculation's checked arithmetic stops at its first use.
TEST(NumericPrefixRule, NumberBeyondADoubleReadsAsAnInfinity)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const DecimalMark region : {DecimalMark::Point, DecimalMark::Comma}) {
        EXPECT_EQ(numericPrefixValue("1e400", region), inf);
        EXPECT_EQ(numericPrefixValue("-1e400", region), -inf);
        EXPECT_EQ(numericPrefixValue(" 1 e 4 0 0 m", region), inf);
    }
    // The comma form is tried in its own region alone: with a point decimal the digit after the
    // comma would make this a cut number, with no value at all.
    EXPECT_EQ(numericPrefixValue("-1,5e400", DecimalMark::Comma), -inf);
}

// ---------------------------------------------------------------------------
// Strict rule: the whole text must be one number in the regional format.

enum class Locale { PointDecimal, CommaDecimal };

FixedFormatParser parserFor(Locale locale)
{
    return locale == Locale::PointDecimal ? FixedFormatParser::pointDecimal() : FixedFormatParser::commaDecimal();
}

struct StrictCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // ASCII letters, digits and underscores, which is what GoogleTest accepts there.
    const char* name;
    Locale locale;
    const char* text;
    std::optional<double> expected;  // nothing: a type mismatch
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StrictCase; without it a failing case would be printed as raw bytes.
void PrintTo(const StrictCase& c, std::ostream* os) { *os << c.name; }

class StrictRuleTest : public ::testing::TestWithParam<StrictCase> {};

// Runs the two forms of the strict rule on one text and holds them to the same verdict: where
// parseStrictNumber answers with an empty optional, strictNumber must throw a failure that names
// the box it was reading.
TEST_P(StrictRuleTest, AcceptsOnlyOneRegionalNumber)
{
    const StrictCase& c = GetParam();
    const FixedFormatParser parser = parserFor(c.locale);
    const std::optional<double> got = parseStrictNumber(c.text, parser);
    // caughtFailure hands back the failure and not the number, so this call settles whether
    // strictNumber throws, and the value is asked for again below.
    const std::optional<RunTimeFailure> failure =
        caughtFailure([&] { return strictNumber(c.text, parser, InputBox::txtKf); });
    if (c.expected) {
        ASSERT_TRUE(got.has_value()) << "rejected \"" << c.text << "\"";
        EXPECT_EQ(*got, *c.expected);
        EXPECT_FALSE(failure.has_value());
        // An unexpected failure has been recorded by now; without this guard the second call would
        // throw it out of the test body.
        if (!failure) {
            EXPECT_EQ(strictNumber(c.text, parser, InputBox::txtKf), *c.expected);
        }
    } else {
        EXPECT_FALSE(got.has_value()) << "accepted \"" << c.text << "\" as " << got.value_or(0);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), FailureKind::TypeMismatch);
        EXPECT_EQ(failure->site(), readingBox(InputBox::txtKf, TextProblem::NotANumber));
    }
}

constexpr std::optional<double> mismatch = std::nullopt;

// The regions are not mirror images. "495595,535" is a mismatch with a point decimal, while
// "495595.535" is taken with a comma decimal through the plain point form. The order of those two
// attempts matters: "4.041" fits the regional form as 4041, so the plain reading 4.041 is not
// reached. "1.5,3" fits neither form.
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
    // Where the regional form rejects a text, the plain point form is taken:
    // the window's own example computes in every region.
    {"comma_plain_point_form", Locale::CommaDecimal, "495595.535", 495595.535},
    {"comma_plain_point_exponent", Locale::CommaDecimal, "-2.5e-3", -2.5e-3},
    {"comma_plain_point_plus_sign", Locale::CommaDecimal, "+7.5", 7.5},
    {"comma_regional_grouping_comes_first", Locale::CommaDecimal, "4.041", 4041},
    {"comma_point_then_comma", Locale::CommaDecimal, "1.5,3", mismatch},
    {"comma_point_grouping_with_point_decimal", Locale::CommaDecimal, "4.041.133.36", mismatch},
    {"comma_two_points", Locale::CommaDecimal, "1.2.3", mismatch},
    {"comma_point_without_digits", Locale::CommaDecimal, ".", mismatch},
    {"comma_plain_exponent_without_digits", Locale::CommaDecimal, "1.5e", mismatch},
};

// Makes a separate test of each row and names it after the row, as in
// Cases/StrictRuleTest.AcceptsOnlyOneRegionalNumber/point_plain. Without the lambda the tests
// would be numbered, and the numbers would shift whenever a row is inserted.
INSTANTIATE_TEST_SUITE_P(Cases, StrictRuleTest, ::testing::ValuesIn(kStrictCases),
                         [](const ::testing::TestParamInfo<StrictCase>& param) { return std::string(param.param.name); });

TEST(StrictRule, NumberBeyondADoubleIsAnOverflowInBothLocales)
{
    for (const Locale locale : {Locale::PointDecimal, Locale::CommaDecimal}) {
        SCOPED_TRACE(locale == Locale::PointDecimal ? "point decimal" : "comma decimal");
        const FixedFormatParser parser = parserFor(locale);
        // The optional form reports a number that is too large as an infinity and leaves the
        // decision to its caller; the throwing form below turns the same kind of reading into an
        // overflow, not a type mismatch.
        EXPECT_EQ(parseStrictNumber("1e400", parser), std::numeric_limits<double>::infinity());
        const std::optional<RunTimeFailure> failure =
            caughtFailure([&] { return strictNumber("-1e400", parser, InputBox::txtY); });
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), FailureKind::Overflow);
        EXPECT_EQ(failure->site(), readingBox(InputBox::txtY, TextProblem::BeyondDouble));
    }
}

// A platform parser as lax as some are: it takes whatever std::from_chars
// takes, words such as "inf" and "nan" included, and hexadecimal with "0x".
class LaxPlatformParser final : public RegionalNumberParser {
public:
    [[nodiscard]] std::optional<double> parseRegionalNumber(std::string_view text) const override
    {
        auto format = std::chars_format::general;
        // std::from_chars does not accept a "0x" prefix even in the hex format, so it is taken off
        // here and the format switched: "0x1p3" is parsed as "1p3" and gives 8.
        if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X") {
            text.remove_prefix(2);
            format = std::chars_format::hex;
        }
        double value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, format);
        // from_chars stops without an error at the first character it cannot use, so the end
        // pointer has to be compared as well; otherwise "12.5m" would pass as 12.5. A number out
        // of range sets ec and is refused too.
        if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
        return value;
    }
};

TEST(StrictRule, RejectsWordsAndHexadecimalWhateverThePlatformParserTakes)
{
    const LaxPlatformParser lax;
    // These two must hold before the loop below means anything: if the parser refused such texts
    // itself, the rejections would say nothing about parseStrictNumber.
    ASSERT_TRUE(lax.parseRegionalNumber("inf").has_value());    // the parser itself is lax
    ASSERT_TRUE(lax.parseRegionalNumber("0x1p3").has_value());
    EXPECT_EQ(parseStrictNumber("12.5", lax), 12.5);             // and is used for numbers
    // from_chars ignores the case of the words and takes a leading minus, so the lax parser would
    // accept each of these; "0X1P-2" would be 0.25.
    for (const char* text : {"inf", "-inf", "INF", "infinity", "nan", "NaN", "-nan", "0x1p3", "0x10", "0X1P-2"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseStrictNumber(text, lax), std::nullopt);
        EXPECT_EQ(failureOf([&] { return strictNumber(text, lax, InputBox::txtY); }), FailureKind::TypeMismatch);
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

// Both integer rules have this signature, so one checker serves them through a function pointer.
// The result is compared where one is expected and not after an overflow, when the rule has
// assigned nothing.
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
    // Ties decide the edges of the range. 32767.5 goes to the even 32768 and overflows, while
    // -32768.5 goes to the even -32768 and still fits. NaN needs its own row because ordering
    // comparisons with it are false: a check written as "below the bottom or above the top" would
    // let it through.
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
    // The range applies to the value after the cut, so fractions past either end still fit:
    // 32767.9 becomes 32767, where rounding would overflow, and -32768.9 becomes -32768. Refusal
    // starts at the whole numbers 32768 and -32769.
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
