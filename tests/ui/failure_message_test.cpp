// What the failure's box says, for each way a press can fail: the kind's
// lines as before, then which box to correct or which quantity could not be
// computed from which boxes. Each row is a whole press through the command.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calculate_command.h"
#include "failure_message.h"
#include "fake_window.h"
#include "fixed_format_parser.h"

namespace tav::test {
namespace {

using B = InputBox;

// How the window under test reads separators. CommaDecimal installs
// FixedFormatParser::commaDecimal(); PointDecimal installs nothing, so those rows rely on the
// format a new FakeWindow starts with.
enum class Region { PointDecimal, CommaDecimal };

// One press and the exact result expected of it. A row lists only the boxes that differ from the
// example, so its outcome also depends on the texts FakeWindow starts with: a change to the
// example can change which step fails first.
struct WordingCase {
    // Also the suffix of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores, or GoogleTest rejects it.
    const char* name;
    Region region;
    // Applied in order, so a later pair for the same box replaces an earlier one. An empty text is
    // a real entry that clears the box, as in empty_radius.
    std::vector<std::pair<InputBox, std::string>> typed;  // over the example, right turn
    // Not necessarily a box the row types into. When a computed quantity fails, the expected box
    // is the first one its message tells the user to look at: spiral_beyond_a_double types ls1 but
    // expects txtR, and spirals_too_long_for_the_arc types the angle but expects txtls1.
    InputBox boxToCorrect;
    // The complete text, compared character for character, including blank lines and full-width
    // punctuation. Typed text is quoted in full up to a limit: 50 letters x come back as 40 and an
    // ellipsis.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WordingCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const WordingCase& c, std::ostream* os) { *os << c.name; }

class FailureWordingTest : public ::testing::TestWithParam<WordingCase> {};

// Runs once per row, each time with a new window, so nothing typed for one row reaches the next.
TEST_P(FailureWordingTest, SaysWhatToCorrect)
{
    const WordingCase& c = GetParam();
    FakeWindow window;
    // The format decides what a text means: with a comma decimal, "495.595" can be the grouped
    // number 495595 or a misplaced 495.595, which is why Y_read_two_ways expects a refusal.
    if (c.region == Region::CommaDecimal) window.setRegionalFormat(FixedFormatParser::commaDecimal());
    // Chosen before the row's texts go in, so that a row typing into the turn box itself, as
    // turn_sign_beyond_16_bits does with txti, is applied last.
    window.chooseRightTurn();
    for (const auto& [box, text] : c.typed) window.setBoxText(box, text);
    const CalculateOutcome outcome = runCalculateCommand(window);
    // Stops here if the press did not fail, since the failure fields compared below describe only
    // a failed press. The two checks after it are EXPECTs, so a wrong box and a wrong wording are
    // both reported.
    ASSERT_EQ(outcome.end, CalculateOutcome::End::Failed);
    EXPECT_EQ(outcome.site.box, c.boxToCorrect);
    // The quoted text comes from the outcome and not from the window, so this also checks that the
    // command passed on the right box's text.
    EXPECT_EQ(failureMessage(outcome.failure, outcome.site, outcome.failureBoxText), c.message);
}

// The first lines for each kind: 6 is overflow, 9 subscript out of range, 11 division by zero and
// 13 type mismatch, numbered as in Visual Basic. Each ends with a blank line, so the detail
// follows as its own paragraph. These strings are built at start-up in the order they are
// declared, so they must stay above kCases, which joins them into its messages.
const std::string kOverflow = "运行时错误 '6':\n\n溢出\n\n";
const std::string kSubscript = "运行时错误 '9':\n\n下标越界\n\n";
const std::string kDivision = "运行时错误 '11':\n\n除数为零\n\n";
const std::string kMismatch = "运行时错误 '13':\n\n类型不匹配\n\n";

constexpr Region P = Region::PointDecimal;
constexpr Region C = Region::CommaDecimal;

// Follows the closing quote of the typed text, hence the leading space. It is expected even for
// "1,100", which grouping in threes would read as 1100.
const std::string kCut = " 中的逗号或小数点后面还有数字，读不出是哪个数。小数点只写一个，不加千位分隔符（写 1100.5，不写 "
                         "1,100.5）。";

// In the packed form the two digits after the point are minutes and the rest are seconds without
// their own point: 32.38497 is 32°, 38′ and 49.7″.
const std::string kAngleForms =
    "转角填度.分秒（32°38′49.7″ 填 32.38497），或照设计图表写 32°38′49.7″、32度38分49.7秒，不带正负号。";
// K3+628.633 is 3 × 1000 + 628.633 = 3628.633 m. The part after the plus must stay below 1000,
// which is why K2+1845,918 is refused.
const std::string kChainageForms = "桩号填米数（3628.633），或写成 K 形式（K3+628.633，加号后为不足 1000 的米数）。";

// Zero divisors come in pairs, because a nonzero number over 0 is a division by zero while 0 over
// 0 is an overflow. Radius 0 alone gives kind 11, but with ls1 also 0 it gives kind 6; angle 0
// does the same once ls2 is set to 180 to equal ls1, and so does a previous HZ point that shares
// only X, or both X and Y, with the intersection point. For K-1+950 the two readings are -1000 +
// 950 = -50, written K0-050, and -1950, written K1-950.
const WordingCase kCases[] = {
    // A box whose text is not one number.
    {"word_in_Y", P, {{B::txtY, "abc"}}, B::txtY,
     kMismatch + "交点 Y坐标：“abc” 不是数字。这里只填一个数，例如 495595.535，不带单位。"},
    {"empty_Y", P, {{B::txtY, "  "}}, B::txtY,
     kMismatch + "交点 Y坐标：未填写数字。这里只填一个数，例如 495595.535，不带单位。"},
    {"previous_HZ_chainage_a_word", P, {{B::txtKf, "abc"}}, B::txtKf,
     kMismatch + "前HZ点 桩号：“abc” 不是数字。桩号填一个数（米），例如 2845.918，或写成 K2+845.918，不带单位。"},
    {"radius_cut_at_a_comma", P, {{B::txtR, "1,100"}}, B::txtR, kMismatch + "交点 半径R：“1,100”" + kCut},
    {"full_width_radius_cut_at_a_comma", P, {{B::txtR, "１，１００"}}, B::txtR,
     kMismatch + "交点 半径R：“１，１００”" + kCut},
    {"grouped_previous_HZ_chainage", P, {{B::txtKf, "2,845.918"}}, B::txtKf,
     kMismatch + "前HZ点 桩号：“2,845.918”" + kCut},
    {"side_stake_with_a_decimal_comma", P, {{B::TxtZBJ, "12,25"}}, B::TxtZBJ,
     kMismatch + "边桩 左边桩距：“12,25”" + kCut},
    {"Y_read_two_ways", C, {{B::txtY, "495.595"}}, B::txtY,
     kMismatch +
         "交点 Y坐标：“495.595” 可以读成两个不同的数（千位分隔符与小数点混淆）。请只写数字和一个小数点，不加千位分隔符。"},
    {"stake_interval_beyond_16_bits", P, {{B::txts, "40000"}}, B::txts,
     kOverflow + "交点 桩距：“40000” 超出范围：桩距取整后须在 -32768～32767 之间。"},
    {"turn_sign_beyond_16_bits", P, {{B::txti, "32768"}}, B::txti, kOverflow + "转向：“32768” 取整后超出 -32768～32767。"},
    {"previous_HZ_chainage_beyond_a_double", P, {{B::txtKf, "1e400"}}, B::txtKf,
     kOverflow + "前HZ点 桩号：“1e400” 太大，无法计算。"},
    {"long_text_is_shortened", P, {{B::txtY, std::string(50, 'x')}}, B::txtY,
     kMismatch + "交点 Y坐标：“" + std::string(40, 'x') + "…” 不是数字。这里只填一个数，例如 495595.535，不带单位。"},

    // A quantity that cannot be computed, and the boxes it comes from.
    {"turning_angle_beyond_16_bit_degrees", P, {{B::txta, "40000"}}, B::txta,
     kOverflow + "交点 转角α：“40000” 的度数超出 -32768～32767。" + kAngleForms},
    {"written_turning_angle_beyond_16_bit_degrees", P, {{B::txta, "40000°"}}, B::txta,
     kOverflow + "交点 转角α：“40000°” 的度数超出 -32768～32767。" + kAngleForms},
    {"radius_0", P, {{B::txtR, "0"}}, B::txtR,
     kDivision + "无法计算缓和曲线的内移值 p1、p2 和切线增长值 q1、q2：它们由 交点 半径R、ls1、ls2 算出。半径R 不能为 0。"},
    // What was typed, where a box without a number was read as 0: the
    // kind stays that of the arithmetic.
    {"word_in_radius", P, {{B::txtR, "abc"}}, B::txtR,
     kDivision + "交点 半径R：“abc” 不是数字（读作 0），无法计算。请填写一个数。"},
    {"word_in_radius_comma_region", C, {{B::txtR, "abc"}}, B::txtR,
     kDivision + "交点 半径R：“abc” 不是数字（读作 0），无法计算。请填写一个数。"},
    {"empty_radius", P, {{B::txtR, ""}}, B::txtR, kDivision + "交点 半径R：未填写数字（读作 0），无法计算。请填写一个数。"},
    {"word_in_turning_angle", P, {{B::txta, "左转"}}, B::txta,
     kDivision + "交点 转角α：“左转” 不是数字（读作 0），无法计算。请填写一个数。"},

    // A left turn typed as a negative angle, as JD tables write it: told as
    // the sign, in 转角α, whatever step then fails.
    {"negative_packed_turning_angle", P, {{B::txta, "-32.38497"}}, B::txta,
     kSubscript + "交点 转角α：“-32.38497” 带负号。左转、右转在“转向”中选择 左转 或 右转，转角不带正负号填写（32.38497 "
                  "或 32°38′49.7″）。"},
    {"negative_written_turning_angle_comma_region", C, {{B::txta, "-32°38′49,7″"}}, B::txta,
     kSubscript + "交点 转角α：“-32°38′49,7″” 带负号。左转、右转在“转向”中选择 左转 或 右转，转角不带正负号填写（"
                  "32.38497 或 32°38′49.7″）。"},

    // Signs of a notation the box does not take, and the box's own notation
    // written in a form it cannot read.
    {"degree_sign_in_radius", P, {{B::txtR, "1100°"}}, B::txtR,
     kMismatch + "交点 半径R：“1100°” 中的 “°” 是角度的符号，只有 交点 转角α 可以这样写；本框只填一个数。"},
    {"full_width_prime_in_side_stake", C, {{B::TxtZBJ, "12,25＇"}}, B::TxtZBJ,
     kMismatch + "边桩 左边桩距：“12,25＇” 中的 “'” 是角度的符号，只有 交点 转角α 可以这样写；本框只填一个数。"},
    {"plus_in_radius", P, {{B::txtR, "3+628"}}, B::txtR,
     kMismatch + "交点 半径R：“3+628” 中的加号只用于桩号的 K 形式（交点 桩号、前HZ点 桩号），本框只填一个数。"},
    {"plus_in_turning_angle", P, {{B::txta, "32+38"}}, B::txta, kMismatch + "交点 转角α：“32+38” 中有加号。" + kAngleForms},
    {"minute_sign_in_chainage", P, {{B::txtK, "3628分"}}, B::txtK,
     kMismatch + "交点 桩号：“3628分” 中的 “分” 是角度的符号。" + kChainageForms},
    {"sixty_minutes", P, {{B::txta, "32°60′"}}, B::txta,
     kMismatch + "交点 转角α：“32°60′” 读不出度、分、秒：按 度、分、秒 的次序写，分和秒小于 60，只有最后一项可带小数。" +
         kAngleForms},
    {"metres_of_a_K_form_beyond_999", C, {{B::txtKf, "K2+1845,918"}}, B::txtKf,
     kMismatch + "前HZ点 桩号：“K2+1845,918” 读不出桩号。" + kChainageForms},
    // The old way of writing before K0: what to write for each reading.
    {"old_negative_chainage", P, {{B::txtKf, "K-1+950"}}, B::txtKf,
     kMismatch + "前HZ点 桩号：“K-1+950” 读不出桩号：旧的负桩号写法，有两种读法：K0+000 之前 50 m 写作 K0-050，之前 1950 m 写作 K1-950。" +
         kChainageForms},
    {"radius_0_without_spirals", P, {{B::txtR, "0"}, {B::txtls1, "0"}}, B::txtR,
     kOverflow + "无法计算缓和曲线的内移值 p1、p2 和切线增长值 q1、q2：它们由 交点 半径R、ls1、ls2 算出。半径R 不能为 "
                 "0，各数也不能过大。"},
    {"turning_angle_0", P, {{B::txta, "0"}}, B::txta,
     kDivision + "无法计算切线长 T1、T2：它们由 交点 转角α、半径R、ls1、ls2 算出。转角α 不能为 0。"},
    {"turning_angle_0_equal_spirals", P, {{B::txta, "0"}, {B::txtls2, "180"}}, B::txta,
     kOverflow + "无法计算切线长 T1、T2：它们由 交点 转角α、半径R、ls1、ls2 算出。转角α 不能为 0，各数也不能过大。"},
    {"spiral_beyond_a_double", P, {{B::txtls1, "1e200"}}, B::txtR,
     kOverflow + "无法计算缓和曲线的内移值 p1、p2 和切线增长值 q1、q2：它们由 交点 半径R、ls1、ls2 算出。半径R 不能为 "
                 "0，各数也不能过大。"},
    {"intersection_chainage_beyond_a_double", P, {{B::txtK, "1e400"}}, B::txtK,
     kOverflow + "无法计算主点桩号：它们由 交点 桩号 和切线长、曲线长算出，请检查 交点 桩号。"},
    {"previous_HZ_due_west_of_the_intersection_point", P, {{B::txtXf, "4041133.369"}}, B::txtXf,
     kDivision + "无法计算前HZ点到交点的切线方位角：前HZ点 X坐标 与 交点 X坐标 相同（切线正东或正西），本程序不能计算这个"
                 "方向。请检查 前HZ点 X坐标 和 交点 X坐标。"},
    {"intersection_point_on_the_previous_HZ_point", P, {{B::txtXf, "4041133.369"}, {B::txtYf, "495595.535"}},
     B::txtXf,
     kOverflow + "无法计算前HZ点到交点的切线方位角：交点与前HZ点重合，或坐标过大。请检查 前HZ点 X坐标、Y坐标 和 交点 "
                 "X坐标、Y坐标。"},
    {"intersection_X_beyond_a_double", P, {{B::txtX, "1e400"}}, B::txtXf,
     kOverflow + "无法计算前HZ点到交点的切线方位角：交点与前HZ点重合，或坐标过大。请检查 前HZ点 X坐标、Y坐标 和 交点 "
                 "X坐标、Y坐标。"},

    // A run of stakes with a negative or too large count: which run, and why.
    {"previous_HZ_beyond_ZH", P, {{B::txtKf, "3300"}}, B::txtKf,
     kSubscript + "前HZ点至 ZH 的直线段的桩数为负：前HZ点 桩号 大于本曲线 ZH 点的桩号。前HZ点 填上一曲线 HZ 点的桩号和坐"
                  "标；路线的第一条曲线填路线起点的桩号和坐标。"},
    {"tangent_too_long", P, {{B::txtKf, "-30000"}}, B::txtKf,
     kOverflow + "前HZ点至 ZH 的直线段的桩数或长度超出 32767（桩数、桩数 × 桩距都不能超过 32767），或某个数过大：请检查 "
                 "前HZ点 桩号 和 交点 桩距，以及 边桩 左边桩距、右边桩距。"},
    {"negative_first_spiral", P, {{B::txtls1, "-100"}}, B::txtls1,
     kSubscript + "ZH 至 HY 的第一缓和曲线（ls1）的桩数为负：交点 ls1 不能为负数。"},
    {"spirals_too_long_for_the_arc", P, {{B::txta, "5"}}, B::txtls1,
     kSubscript + "HY 至 YH 的圆曲线的桩数为负：两段缓和曲线 ls1、ls2 合计太长，圆曲线长 Ly 小于 0。请检查 交点 ls1、"
                  "ls2、半径R 和 转角α。"},
    {"negative_second_spiral", P, {{B::txtls2, "-100"}}, B::txtls2,
     kSubscript + "YH 至 HZ 的第二缓和曲线（ls2）的桩数为负：交点 ls2 不能为负数。"},
    {"negative_stake_interval", P, {{B::txts, "-10"}}, B::txts,
     kSubscript + "交点 桩距：“-10” 为负数，无法排桩。桩距应为正数，例如 10。"},
    {"side_stake_beyond_a_double", P, {{B::TxtYBJ, "1e400"}}, B::txtKf,
     kOverflow + "前HZ点至 ZH 的直线段的桩数或长度超出 32767（桩数、桩数 × 桩距都不能超过 32767），或某个数过大：请检查 "
                 "前HZ点 桩号 和 交点 桩距，以及 边桩 左边桩距、右边桩距。"},
};

// Names each test after its row, so one can be run alone with a filter such as
// Rows/FailureWordingTest.SaysWhatToCorrect/radius_0.
INSTANTIATE_TEST_SUITE_P(Rows, FailureWordingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WordingCase>& param) { return std::string(param.param.name); });

// Every box has its caption, as the window labels it with its group.
TEST(FailureWording, EveryBoxHasItsCaption)
{
    // The group name in front is what tells boxes with the same label apart: txtK and txtKf are
    // both 桩号, one of the intersection point and one of the previous HZ point.
    EXPECT_EQ(inputBoxCaption(InputBox::txtY), "交点 Y坐标");
    EXPECT_EQ(inputBoxCaption(InputBox::txtKf), "前HZ点 桩号");
    EXPECT_EQ(inputBoxCaption(InputBox::txtK), "交点 桩号");
    EXPECT_EQ(inputBoxCaption(InputBox::TxtYBJ), "边桩 右边桩距");
    // Takes the InputBox values as running from 0 to txtnam2 without gaps. A box added after
    // txtnam2 is reached only if this bound moves with it.
    for (int i = 0; i <= static_cast<int>(InputBox::txtnam2); ++i) {
        EXPECT_FALSE(inputBoxCaption(static_cast<InputBox>(i)).empty()) << "box " << i;
    }
}

}  // namespace
}  // namespace tav::test
