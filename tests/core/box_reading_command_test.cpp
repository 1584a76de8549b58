// How the calculate command reads what a surveyor types, through a whole
// press: the forms of a Chinese input method, numbers that the numeric-prefix
// rule would cut at a separator, the two readings of txtY and txtKf and the
// regional decimal comma. The regional settings are a column of the table.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calculate_command.h"
#include "fake_window.h"
#include "fixed_format_parser.h"
#include "test_util.h"

namespace tav::test {
namespace {

using End = CalculateOutcome::End;
using B = InputBox;
using Texts = std::vector<std::pair<InputBox, std::string>>;

// The regional setting a row runs under. CommaDecimal makes windowIn install the comma format of
// FixedFormatParser; PointDecimal leaves the window with the format it starts with.
enum class Region { PointDecimal, CommaDecimal };

// Put in a report box before the press, so that a failed row can show the box was left alone. An
// empty box could not tell an untouched report from one that had been cleared.
constexpr std::string_view kEarlierPoints = "earlier main points\r\n";
constexpr std::string_view kEarlierStakes = "earlier stake table\r\n";

// One row of the table. The field end decides which of the others are read: sameAs for a completed
// press; kind, site and mainPointReportWritten for a failed one. The helpers computes and stops
// fill the unused half with values the test does not look at.
struct ReadingCase {
    const char* name;
    Region region;
    // Typed in order, after the right turn is chosen, so a row may fill txti itself and its own
    // text is the one that stands.
    Texts typed;  // over the window's example, right turn
    // Completed: the press writes exactly the reports of `sameAs` typed over
    // the example in the same region.
    End end;
    // Empty means that the typed texts must give the reports of the untouched example. Otherwise
    // it holds the plain spelling to compare with: a stake interval of 10,4 in a comma region is
    // compared with 10, because the interval is rounded to a whole number.
    Texts sameAs;
    // Failed: the kind, where, and whether the main point report was written.
    FailureKind kind = FailureKind::Overflow;
    FailureSite site;
    // True for one row of this table, the word abc in txtKf. The strict reading of txtKf comes
    // after the main point report is written, so a rejection there leaves that report in its box.
    // A txtKf that is cut at a separator or has two readings stops the press earlier, with nothing
    // written.
    bool mainPointReportWritten = false;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ReadingCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

ReadingCase computes(const char* name, Region region, Texts typed, Texts sameAs)
{
    // The braces fill the members by position. A member added to ReadingCase or moved within it
    // has to be matched here and in stops.
    return {name, region, std::move(typed), End::Completed, std::move(sameAs), FailureKind::Overflow, {}, false};
}

// Makes a row for a press that must fail. sameAs stays empty, because such a row is judged by the
// failure and by what is left in the report boxes, without a second window.
ReadingCase stops(const char* name, Region region, Texts typed, FailureKind kind, FailureSite site,
                  bool mainPointReportWritten)
{
    return {name, region, std::move(typed), End::Failed, {}, kind, site, mainPointReportWritten};
}

// Gives a fresh window, ready for one press. The window under test and its reference both come
// from here with the same region, so they differ in nothing but the typed texts, and a difference
// between their reports must come from those.
FakeWindow windowIn(Region region, const Texts& typed)
{
    FakeWindow window;
    if (region == Region::CommaDecimal) window.setRegionalFormat(FixedFormatParser::commaDecimal());
    window.chooseRightTurn();
    window.setReportText(ReportBox::txtkpt, std::string(kEarlierPoints));
    window.setReportText(ReportBox::txtrlt, std::string(kEarlierStakes));
    for (const auto& [box, text] : typed) window.setBoxText(box, text);
    return window;
}

class BoxReadingTest : public ::testing::TestWithParam<ReadingCase> {};

// A completed press is compared with a second press in the same region and not with stored text,
// so a new row needs no golden file. A failed press is judged by its kind, its site and the two
// report boxes.
TEST_P(BoxReadingTest, PressEndsAsTheTextMeans)
{
    const ReadingCase& c = GetParam();
    FakeWindow window = windowIn(c.region, c.typed);
    const CalculateOutcome outcome = runCalculateCommand(window);
    // Ends the row on a mismatch, since the checks below depend on how the press ended. The
    // failure is put into words only if there is one. The temporary RunTimeFailure lives until the
    // whole statement ends, so the pointer from what() is still valid while it is streamed.
    ASSERT_EQ(outcome.end, c.end) << (outcome.end == End::Failed ? RunTimeFailure(outcome.failure, {}).what() : "");
    // Holds for completed rows too, so their chainages must still agree with the coordinates, or
    // the press would warn. That is why the row with K2+840 also moves txtK to K3+622.715:
    // 3622.715 − 2840 = 782.715, the same difference as 3628.633 − 2845.918 in the example.
    EXPECT_TRUE(window.messages().empty());

    if (c.end == End::Completed) {
        FakeWindow reference = windowIn(c.region, c.sameAs);
        // Asserted as well, because a reference press that failed would leave the earlier text in
        // its boxes, and the comparisons below would then be made against no computed report.
        ASSERT_EQ(runCalculateCommand(reference).end, End::Completed);
        EXPECT_EQ(window.reportText(ReportBox::txtkpt), reference.reportText(ReportBox::txtkpt));
        EXPECT_EQ(window.reportText(ReportBox::txtrlt), reference.reportText(ReportBox::txtrlt));
        return;
    }
    EXPECT_EQ(outcome.failure, c.kind);
    EXPECT_EQ(outcome.site, c.site);
    // Expected of failed rows whether or not the main point report was written: no failure may
    // leave part of a stake table behind.
    EXPECT_EQ(window.reportText(ReportBox::txtrlt), kEarlierStakes);
    const std::string& points = window.reportText(ReportBox::txtkpt);
    if (c.mainPointReportWritten) {
        // Asks just for growth, which shows that something was appended to the earlier text. The
        // wording of the report is compared with the golden file in other tests.
        EXPECT_GT(points.size(), kEarlierPoints.size());
    } else {
        EXPECT_EQ(points, kEarlierPoints);
    }
}

constexpr Region P = Region::PointDecimal;
constexpr Region C = Region::CommaDecimal;
constexpr FailureKind kMismatch = FailureKind::TypeMismatch;

// The site expected where a number would be cut at a separator. What matters is a digit after the
// separator: 1,100 in a point region would be read as 1, so it stops the press, while 1100, and
// 180,m lose no digits and compute.
FailureSite cutAt(InputBox box) { return readingBox(box, TextProblem::CutAtSeparator); }

const ReadingCase kCases[] = {
    // A Chinese input method in full-width mode: read as what is shown.
    computes("full_width_radius", P, {{B::txtR, "１１００"}}, {}),
    computes("full_width_radius_comma_region", C, {{B::txtR, "１１００"}}, {}),
    computes("ideographic_full_stop_in_chainage", P, {{B::txtK, "3628。633"}}, {}),
    computes("full_width_point_and_digits_everywhere", P,
             {{B::txtK, "３６２８．６３３"}, {B::txtY, "４９５５９５．５３５"}, {B::txtKf, "２８４５．９１８"},
              {B::txtXf, "４０４０３５７．５７４"}, {B::txts, "１０"}, {B::txti, "１"}},
             {}),
    computes("ideographic_space_is_a_blank", P, {{B::txtR, "1100\xe3\x80\x80"}, {B::txtY, "\xe3\x80\x80" "495595.535"}},
             {}),
    computes("full_width_minus_in_side_stake", P, {{B::TxtZBJ, "－１２．２５"}}, {{B::TxtZBJ, "-12.25"}}),
    stops("full_width_comma_in_radius", P, {{B::txtR, "１，１００"}}, kMismatch, cutAt(B::txtR), false),

    // No number silently cut at a separator.
    stops("decimal_comma_radius_point_region", P, {{B::txtR, "1100,5"}}, kMismatch, cutAt(B::txtR), false),
    stops("thousands_comma_radius", P, {{B::txtR, "1,100"}}, kMismatch, cutAt(B::txtR), false),
    stops("two_points_in_spiral", P, {{B::txtls1, "1.8.0"}}, kMismatch, cutAt(B::txtls1), false),
    stops("grouped_intersection_Y", P, {{B::txtY, "495,595.535"}}, kMismatch, cutAt(B::txtY), false),
    stops("grouped_previous_HZ_chainage", P, {{B::txtKf, "2,845.918"}}, kMismatch, cutAt(B::txtKf), false),
    stops("grouped_previous_HZ_chainage_comma_region", C, {{B::txtKf, "2.845,918"}}, kMismatch, cutAt(B::txtKf),
          false),
    stops("decimal_comma_side_stake_point_region", P, {{B::TxtYBJ, "12,25"}}, kMismatch, cutAt(B::TxtYBJ), false),
    stops("decimal_comma_stake_interval_point_region", P, {{B::txts, "0,9"}}, kMismatch, cutAt(B::txts), false),
    computes("decimal_comma_radius_comma_region", C, {{B::txtR, "1100,5"}}, {{B::txtR, "1100.5"}}),
    computes("decimal_comma_stake_interval_comma_region", C, {{B::txts, "10,4"}}, {{B::txts, "10"}}),
    computes("comma_without_a_digit_after_it", P, {{B::txtR, "1100,"}, {B::txtls1, "180,m"}}, {}),
    computes("unit_after_the_number", P, {{B::txtR, "1100m"}, {B::TxtZBJ, "12.25 m"}}, {}),
    computes("blank_inside_a_number", P, {{B::txtR, "1 100"}}, {}),
    computes("empty_side_stake_reads_0", P, {{B::TxtZBJ, ""}}, {{B::TxtZBJ, "0"}}),

    // A comma-decimal region: the window's example and regional texts both
    // compute the example (one number per box).
    computes("example_untouched_comma_region", C, {}, {{B::txtX, "4041133,369"}, {B::txtY, "495595,535"}}),
    computes("regional_Y_and_previous_HZ_chainage", C, {{B::txtY, "495595,535"}, {B::txtKf, "2845,918"}},
             {{B::txtKf, "2845,918"}}),
    computes("regional_texts_in_every_box", C,
             {{B::txtK, "3628,633"}, {B::txtX, "4041133,369"}, {B::txtY, "495595,535"}, {B::txta, "32,38497"},
              {B::txtKf, "2845,918"}, {B::txtXf, "4040357,574"}, {B::txtYf, "495491,689"}},
             {{B::txtKf, "2845,918"}, {B::txtXf, "4040357,574"}, {B::txtYf, "495491,689"}}),

    // One box, one number: where the prefix and the strict reading of txtY
    // or txtKf differ, the press stops at the first of the two readings.
    stops("Y_with_regional_grouping_comma_region", C, {{B::txtY, "495.595"}}, kMismatch,
          readingBox(B::txtY, TextProblem::TwoReadings), false),
    stops("previous_HZ_chainage_with_regional_grouping", C, {{B::txtKf, "2.845"}}, kMismatch,
          readingBox(B::txtKf, TextProblem::TwoReadings), false),
    // A strict rejection stays a failure of its own step.
    stops("Y_with_a_unit", P, {{B::txtY, "495595.535m"}}, kMismatch, readingBox(B::txtY, TextProblem::NotANumber),
          false),
    stops("previous_HZ_chainage_a_word", P, {{B::txtKf, "abc"}}, kMismatch,
          readingBox(B::txtKf, TextProblem::NotANumber), true),

    // The turning angle as design sheets write it: the same press, byte for
    // byte, as its packed digits 32.38497 (the window's example).
    computes("angle_with_primes", P, {{B::txta, "32°38′49.7″"}}, {}),
    computes("angle_with_primes_comma_region", C, {{B::txta, "32°38′49.7″"}}, {}),
    computes("angle_with_quotes", P, {{B::txta, "32°38'49.7\""}}, {}),
    computes("angle_with_two_apostrophes", C, {{B::txta, "32°38'49.7''"}}, {}),
    computes("angle_with_prime_and_quote", P, {{B::txta, "32°38′49.7\""}}, {}),
    computes("angle_in_chinese", P, {{B::txta, "32度38分49.7秒"}}, {}),
    computes("angle_in_chinese_comma_region", C, {{B::txta, "32度38分49.7秒"}}, {}),
    computes("angle_full_width", P, {{B::txta, "３２°３８＇４９．７＂"}}, {}),
    computes("angle_with_blanks", C, {{B::txta, " 32° 38′ 49.7″ "}}, {}),
    computes("angle_seconds_with_a_decimal_comma", C, {{B::txta, "32°38′49,7″"}}, {}),
    computes("angle_in_decimal_degrees", P, {{B::txta, "32.647°"}}, {{B::txta, "32.38492"}}),
    computes("angle_with_decimal_minutes", P, {{B::txta, "32°38.5′"}}, {{B::txta, "32.383"}}),
    computes("angle_of_whole_degrees", C, {{B::txta, "32°"}}, {{B::txta, "32"}}),
    computes("angle_last_sign_left_off", P, {{B::txta, "32°38′49.7"}}, {}),
    computes("angle_with_quotes_comma_region", C, {{B::txta, "32°38'49.7\""}}, {}),
    computes("angle_with_two_apostrophes_point_region", P, {{B::txta, "32°38'49.7''"}}, {}),
    computes("angle_with_prime_and_quote_comma_region", C, {{B::txta, "32°38′49.7\""}}, {}),
    computes("angle_full_width_comma_region", C, {{B::txta, "３２°３８＇４９．７＂"}}, {}),
    computes("angle_with_blanks_point_region", P, {{B::txta, " 32° 38′ 49.7″ "}}, {}),
    computes("angle_in_decimal_degrees_comma_region", C, {{B::txta, "32,647°"}}, {{B::txta, "32.38492"}}),
    computes("angle_last_sign_left_off_comma_region", C, {{B::txta, "32°38′49,7"}}, {}),
    stops("angle_sixty_minutes", P, {{B::txta, "32°60′"}}, kMismatch,
          readingBox(B::txta, TextProblem::MalformedNotation), false),
    stops("angle_seconds_with_a_decimal_comma_point_region", P, {{B::txta, "32°38′49,7″"}}, kMismatch,
          readingBox(B::txta, TextProblem::MalformedNotation), false),
    stops("angle_minutes_before_degrees", C, {{B::txta, "38′32°"}}, kMismatch,
          readingBox(B::txta, TextProblem::MalformedNotation), false),
    stops("packed_angle_with_a_stray_prime", P, {{B::txta, "32.38497′"}}, kMismatch,
          readingBox(B::txta, TextProblem::MalformedNotation), false),
    stops("plus_in_the_angle", P, {{B::txta, "32+38"}}, kMismatch, readingBox(B::txta, TextProblem::OtherNotation),
          false),

    // Chainages in K form, in both chainage boxes; the stake table prints
    // the previous HZ point's chainage as its plain form would.
    computes("intersection_chainage_in_K_form", P, {{B::txtK, "K3+628.633"}}, {}),
    computes("intersection_chainage_small_k", C, {{B::txtK, "k3+628.633"}}, {}),
    computes("intersection_chainage_full_width", P, {{B::txtK, "Ｋ３＋６２８．６３３"}}, {}),
    computes("intersection_chainage_with_blanks", P, {{B::txtK, " K3 + 628.633 "}}, {}),
    computes("intersection_chainage_K_form_decimal_comma", C, {{B::txtK, "K3+628,633"}}, {}),
    computes("previous_HZ_chainage_in_K_form", P, {{B::txtKf, "K2+845.918"}}, {}),
    computes("intersection_chainage_in_K_form_comma_region", C, {{B::txtK, "K3+628.633"}}, {}),
    computes("intersection_chainage_small_k_point_region", P, {{B::txtK, "k3+628.633"}}, {}),
    computes("intersection_chainage_full_width_comma_region", C, {{B::txtK, "Ｋ３＋６２８，６３３"}}, {}),
    computes("previous_HZ_chainage_full_width", P, {{B::txtKf, "Ｋ２＋８４５．９１８"}}, {}),
    computes("previous_HZ_chainage_small_k_comma_region", C, {{B::txtKf, "k2+845.918"}}, {}),
    computes("previous_HZ_chainage_K_form_decimal_comma", C, {{B::txtKf, "K2+845,918"}}, {{B::txtKf, "2845,918"}}),
    computes("previous_HZ_chainage_K_form_whole_metres", P, {{B::txtKf, "K2+840"}, {B::txtK, "K3+622.715"}},
             {{B::txtKf, "2840"}, {B::txtK, "3622.715"}}),
    stops("K_form_metres_beyond_999", P, {{B::txtK, "K3+1628"}}, kMismatch,
          readingBox(B::txtK, TextProblem::MalformedNotation), false),
    stops("K_form_without_its_plus", C, {{B::txtK, "K3628.633"}}, kMismatch,
          readingBox(B::txtK, TextProblem::MalformedNotation), false),
    stops("K_form_decimal_comma_point_region", P, {{B::txtKf, "K2+845,918"}}, kMismatch,
          readingBox(B::txtKf, TextProblem::MalformedNotation), false),
    stops("K_form_with_a_unit", P, {{B::txtKf, "K2+845.918m"}}, kMismatch,
          readingBox(B::txtKf, TextProblem::MalformedNotation), false),
    computes("exponent_sign_is_not_a_K_form", P, {{B::txtK, "3.628633e+3"}}, {}),
    // Before K0 as drawings write it, and with a minus on the whole (the
    // intersection point 782.715 m on, as the example's coordinates put it);
    // the old K-1+950 (read as -50 and as -1950 alike) is no chainage.
    computes("previous_HZ_chainage_before_K0", P, {{B::txtKf, "K0-050"}, {B::txtK, "K0+732.715"}},
             {{B::txtKf, "-50"}, {B::txtK, "732.715"}}),
    computes("previous_HZ_chainage_minus_before_the_K", C, {{B::txtKf, "-K0+050"}, {B::txtK, "732.715"}},
             {{B::txtKf, "-50"}, {B::txtK, "732.715"}}),
    computes("previous_HZ_chainage_minus_on_kilometre_zero", P, {{B::txtKf, "K-0+050"}, {B::txtK, "732.715"}},
             {{B::txtKf, "-50"}, {B::txtK, "732.715"}}),
    stops("previous_HZ_chainage_old_negative_form", P, {{B::txtKf, "K-1+950"}}, kMismatch,
          readingBox(B::txtKf, TextProblem::MalformedNotation), false),

    // A number that stops at a sign of a notation its box does not take.
    stops("degree_sign_in_radius", P, {{B::txtR, "1100°"}}, kMismatch, readingBox(B::txtR, TextProblem::OtherNotation),
          false),
    stops("degree_sign_in_radius_comma_region", C, {{B::txtR, "1100度"}}, kMismatch,
          readingBox(B::txtR, TextProblem::OtherNotation), false),
    stops("prime_in_spiral", P, {{B::txtls1, "180′"}}, kMismatch, readingBox(B::txtls1, TextProblem::OtherNotation),
          false),
    stops("quote_in_side_stake_comma_region", C, {{B::TxtYBJ, "12,25\""}}, kMismatch,
          readingBox(B::TxtYBJ, TextProblem::OtherNotation), false),
    stops("seconds_sign_in_Y", P, {{B::txtY, "495595.535秒"}}, kMismatch, readingBox(B::txtY, TextProblem::OtherNotation),
          false),
    stops("full_width_apostrophe_in_previous_X", C, {{B::txtXf, "4040357,574＇"}}, kMismatch,
          readingBox(B::txtXf, TextProblem::OtherNotation), false),
    stops("degree_sign_in_chainage", P, {{B::txtK, "3628.633°"}}, kMismatch,
          readingBox(B::txtK, TextProblem::OtherNotation), false),
    stops("minute_sign_in_stake_interval", P, {{B::txts, "10分"}}, kMismatch,
          readingBox(B::txts, TextProblem::OtherNotation), false),
    stops("plus_in_radius", P, {{B::txtR, "3+628"}}, kMismatch, readingBox(B::txtR, TextProblem::OtherNotation), false),
    stops("plus_in_previous_Y_comma_region", C, {{B::txtYf, "495+491,689"}}, kMismatch,
          readingBox(B::txtYf, TextProblem::OtherNotation), false),
    computes("leading_plus_is_a_sign", P, {{B::txtR, "+1100"}}, {}),
    computes("exponent_plus_is_a_sign", C, {{B::txtR, "1.1e+3"}}, {}),

    // Which box: the kind stays, the site names the box.
    stops("word_in_radius", P, {{B::txtR, "abc"}}, FailureKind::DivisionByZero,
          computing(FailureStep::SpiralShifts, B::txtR), false),
    stops("word_in_Y", P, {{B::txtY, "abc"}}, kMismatch, readingBox(B::txtY, TextProblem::NotANumber), false),
    stops("word_in_Y_comma_region", C, {{B::txtY, "abc"}}, kMismatch, readingBox(B::txtY, TextProblem::NotANumber),
          false),
};

// The row's name becomes part of the test's name, so that a single row can be picked with a
// filter. GoogleTest needs these names to be unique and made of letters, digits and underscores; a
// duplicate or a blank stops the test program.
INSTANTIATE_TEST_SUITE_P(Rows, BoxReadingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReadingCase>& param) { return std::string(param.param.name); });

// The example's reports, byte for byte, in both regions' readings of the
// full-width texts: the golden main point report is not touched by them.
TEST(BoxReading, FullWidthExampleGivesTheGoldenMainPointReport)
{
    // Both regions are held to one file, so the main point report must not change with the
    // regional decimal sign. The table above cannot show this, as it compares two presses made in
    // the same region.
    for (const Region region : {P, C}) {
        SCOPED_TRACE(region == P ? "point decimal" : "comma decimal");
        FakeWindow window = windowIn(region, {{B::txtR, "１１００"}, {B::txtK, "3628。633"}, {B::txtls1, "１８０"}});
        // Takes away the earlier text that windowIn put there. A press appends to the box, and the
        // golden file holds the report alone.
        window.setReportText(ReportBox::txtkpt, "");
        ASSERT_EQ(runCalculateCommand(window).end, End::Completed);
        const std::optional<std::string> golden = readFileBytes(goldenPath("main_points_right.txt"));
        // Has to come before the dereference below: a file that cannot be read gives an empty
        // optional.
        ASSERT_TRUE(golden.has_value());
        EXPECT_EQ(window.reportText(ReportBox::txtkpt), *golden);
    }
}

}  // namespace
}  // namespace tav::test
