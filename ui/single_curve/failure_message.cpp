#include "failure_message.h"

#include <optional>

#include "design_text.h"
#include "number_rules.h"

namespace tav {

namespace {

// A typed text as the message quotes it: at most this many characters, so a
// long paste does not make the box wider than the screen.
constexpr std::size_t kQuotedCharacters = 40;

std::string quoted(std::string_view text)
{
    std::string out = "“";
    std::size_t characters = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        // A UTF-8 character starts at every byte that is not a continuation.
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U;
        if (starts && characters++ == kQuotedCharacters) break;
        out.push_back(text[i]);
    }
    if (i < text.size()) out.append("…");
    out.append("”");
    return out;
}

bool isBlankText(std::string_view text)
{
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') return false;
    }
    return true;
}

// Whether the numeric-prefix rule finds a number at the start of the text,
// with either decimal separator; a text without one is read as 0.
bool holdsNumber(std::string_view boxText)
{
    const std::string text = asciiNumberForms(boxText);
    return readNumericPrefix(text, DecimalMark::Point).hasDigits || readNumericPrefix(text, DecimalMark::Comma).hasDigits;
}

// The first character (UTF-8) after the number that the numeric-prefix rule
// reads: the sign at which the reading stopped.
std::string signAfterNumber(std::string_view boxText)
{
    const std::string rest = readNumericPrefix(asciiNumberForms(boxText), DecimalMark::Comma).rest;
    std::size_t length = rest.empty() ? 0 : 1;
    while (length < rest.size() && (static_cast<unsigned char>(rest[length]) & 0xC0U) == 0x80U) ++length;
    return rest.substr(0, length);
}

bool isChainageBox(InputBox box) { return box == InputBox::txtK || box == InputBox::txtKf; }

// How the turning angle is typed.
constexpr std::string_view kAngleForms =
    "转角填度.分秒（32°38′49.7″ 填 32.38497），或照设计图表写 32°38′49.7″、32度38分49.7秒，不带正负号。";

// How a chainage is typed.
constexpr std::string_view kChainageForms = "桩号填米数（3628.633），或写成 K 形式（K3+628.633，加号后为不足 1000 的米数）。";

std::string otherNotation(const std::string& caption, const std::string& text, InputBox box, std::string_view boxText)
{
    const std::string sign = signAfterNumber(boxText);
    if (sign == "+") {
        if (box == InputBox::txta) return caption + "：" + text + " 中有加号。" + std::string(kAngleForms);
        return caption + "：" + text + " 中的加号只用于桩号的 K 形式（交点 桩号、前HZ点 桩号），本框只填一个数。";
    }
    const std::string quotedSign = sign.empty() ? std::string("度、分、秒的符号") : "“" + sign + "”";
    if (isChainageBox(box)) {
        return caption + "：" + text + " 中的 " + quotedSign + " 是角度的符号。" + std::string(kChainageForms);
    }
    return caption + "：" + text + " 中的 " + quotedSign + " 是角度的符号，只有 交点 转角α 可以这样写；本框只填一个数。";
}

std::string malformedNotation(const std::string& caption, const std::string& text, InputBox box,
                              std::string_view boxText)
{
    if (isChainageBox(box)) {
        // The old way of writing a chainage before K0 (K-1+950) reads two
        // ways: what to write for each (K0-050), then the forms as for any
        // other text.
        if (const std::optional<std::string> advice = oldNegativeChainageAdvice(boxText))
            return caption + "：" + text + " 读不出桩号：" + *advice + "。" + std::string(kChainageForms);
        return caption + "：" + text + " 读不出桩号。" + std::string(kChainageForms);
    }
    return caption + "：" + text +
           " 读不出度、分、秒：按 度、分、秒 的次序写，分和秒小于 60，只有最后一项可带小数。" + std::string(kAngleForms);
}

// What the twice-read boxes want, told where their text is rejected.
std::string_view strictHint(InputBox box)
{
    if (box == InputBox::txtKf) return "桩号填一个数（米），例如 2845.918，或写成 K2+845.918，不带单位。";
    if (box == InputBox::txtY) return "这里只填一个数，例如 495595.535，不带单位。";
    return "";
}

std::string textProblem(const FailureSite& site, std::string_view boxText)
{
    const std::string caption(inputBoxCaption(site.box));
    const std::string text = quoted(boxText);
    switch (site.problem) {
    case TextProblem::NotANumber:
        if (isBlankText(boxText)) return caption + "：未填写数字。" + std::string(strictHint(site.box));
        return caption + "：" + text + " 不是数字。" + std::string(strictHint(site.box));
    case TextProblem::CutAtSeparator:
        return caption + "：" + text +
               " 中的逗号或小数点后面还有数字，读不出是哪个数。小数点只写一个，不加千位分隔符（写 1100.5，"
               "不写 1,100.5）。";
    case TextProblem::TwoReadings:
        return caption + "：" + text +
               " 可以读成两个不同的数（千位分隔符与小数点混淆）。请只写数字和一个小数点，不加千位分隔符。";
    case TextProblem::BeyondInteger16:
        if (site.box == InputBox::txts) return caption + "：" + text + " 超出范围：桩距取整后须在 -32768～32767 之间。";
        return caption + "：" + text + " 取整后超出 -32768～32767。";
    case TextProblem::BeyondDouble: return caption + "：" + text + " 太大，无法计算。";
    case TextProblem::OtherNotation: return otherNotation(caption, text, site.box, boxText);
    case TextProblem::MalformedNotation: return malformedNotation(caption, text, site.box, boxText);
    case TextProblem::None: break;
    }
    return caption + "：" + text + " 无法读取。";
}

// A run of stakes that could not be set out: `run` names it, `negative` says
// what a negative count means there, `boxes` where its length comes from.
std::string runProblem(FailureKind kind, std::string_view run, std::string_view negative, std::string_view boxes)
{
    const std::string name(run);
    switch (kind) {
    case FailureKind::SubscriptOutOfRange: return name + "的桩数为负：" + std::string(negative);
    case FailureKind::Overflow:
        return name + "的桩数或长度超出 32767（桩数、桩数 × 桩距都不能超过 32767），或某个数过大：请检查 " +
               std::string(boxes) + "，以及 边桩 左边桩距、右边桩距。";
    case FailureKind::DivisionByZero:
    case FailureKind::TypeMismatch: break;
    }
    return "无法计算" + name + "的桩：请检查 " + std::string(boxes) + "。";
}

// A box read by the numeric-prefix rule that holds no number is read as 0;
// where a quantity then cannot be computed, that is what the user typed.
bool readAsZero(const FailureSite& site, std::string_view boxText)
{
    switch (site.step) {
    case FailureStep::Unplaced:
    case FailureStep::ReadingBox:
    case FailureStep::NegativeStakeInterval:
    case FailureStep::SignedTurningAngle: return false;
    case FailureStep::TurningAngle:
    case FailureStep::SpiralShifts:
    case FailureStep::TangentLengths:
    case FailureStep::CurveLengths:
    case FailureStep::ExternalDistance:
    case FailureStep::MainPointChainages:
    case FailureStep::IncomingTangent:
    case FailureStep::OutgoingTangent:
    case FailureStep::MainPointCoordinates:
    case FailureStep::TangentRun:
    case FailureStep::Spiral1Run:
    case FailureStep::ArcRun:
    case FailureStep::Spiral2Run:
    case FailureStep::StakeAzimuths: return !holdsNumber(boxText);
    }
    return false;
}

std::string whatToCorrect(FailureKind kind, const FailureSite& site, std::string_view boxText)
{
    if (readAsZero(site, boxText)) {
        const std::string caption(inputBoxCaption(site.box));
        if (isBlankText(boxText)) return caption + "：未填写数字（读作 0），无法计算。请填写一个数。";
        return caption + "：" + quoted(boxText) + " 不是数字（读作 0），无法计算。请填写一个数。";
    }
    switch (site.step) {
    case FailureStep::Unplaced: return "计算中出错：请检查各输入框中的数。";
    case FailureStep::ReadingBox: return textProblem(site, boxText);
    case FailureStep::TurningAngle:
        return "交点 转角α：" + quoted(boxText) + " 的度数超出 -32768～32767。" + std::string(kAngleForms);
    case FailureStep::SpiralShifts:
        return std::string("无法计算缓和曲线的内移值 p1、p2 和切线增长值 q1、q2：它们由 交点 半径R、ls1、ls2 算出。") +
               (kind == FailureKind::DivisionByZero ? "半径R 不能为 0。" : "半径R 不能为 0，各数也不能过大。");
    case FailureStep::TangentLengths:
        return std::string("无法计算切线长 T1、T2：它们由 交点 转角α、半径R、ls1、ls2 算出。") +
               (kind == FailureKind::DivisionByZero ? "转角α 不能为 0。" : "转角α 不能为 0，各数也不能过大。");
    case FailureStep::CurveLengths:
        return "无法计算圆曲线长 Ly 和曲线全长 L：它们由 交点 半径R、转角α、ls1、ls2 算出，请检查是否有过大的数。";
    case FailureStep::ExternalDistance:
        return "无法计算外距 E：它由 交点 转角α、半径R、ls1、ls2 算出，请检查是否有过大的数。";
    case FailureStep::MainPointChainages:
        return "无法计算主点桩号：它们由 交点 桩号 和切线长、曲线长算出，请检查 交点 桩号。";
    case FailureStep::IncomingTangent:
        if (kind == FailureKind::DivisionByZero) {
            return "无法计算前HZ点到交点的切线方位角：前HZ点 X坐标 与 交点 X坐标 相同（切线正东或正西），"
                   "本程序不能计算这个方向。请检查 前HZ点 X坐标 和 交点 X坐标。";
        }
        return "无法计算前HZ点到交点的切线方位角：交点与前HZ点重合，或坐标过大。请检查 前HZ点 X坐标、Y坐标 和 "
               "交点 X坐标、Y坐标。";
    case FailureStep::OutgoingTangent:
        return "无法计算交点到 HZ 的切线方位角：它由前HZ点到交点的方位角和 交点 转角α 算出，请检查 交点 转角α。";
    case FailureStep::MainPointCoordinates:
        return "无法计算主点 ZH、HY、YH、HZ 的坐标：它们由 交点 X坐标、Y坐标、切线长和 半径R、ls1、ls2 算出，"
               "请检查是否有过大的数。";
    case FailureStep::TangentRun:
        return runProblem(kind, "前HZ点至 ZH 的直线段",
                          "前HZ点 桩号 大于本曲线 ZH 点的桩号。前HZ点 填上一曲线 HZ 点的桩号和坐标；路线的第一条"
                          "曲线填路线起点的桩号和坐标。",
                          "前HZ点 桩号 和 交点 桩距");
    case FailureStep::Spiral1Run:
        return runProblem(kind, "ZH 至 HY 的第一缓和曲线（ls1）", "交点 ls1 不能为负数。", "交点 ls1 和 桩距");
    case FailureStep::ArcRun:
        return runProblem(kind, "HY 至 YH 的圆曲线",
                          "两段缓和曲线 ls1、ls2 合计太长，圆曲线长 Ly 小于 0。请检查 交点 ls1、ls2、半径R 和 "
                          "转角α。",
                          "交点 半径R、转角α 和 桩距");
    case FailureStep::Spiral2Run:
        return runProblem(kind, "YH 至 HZ 的第二缓和曲线（ls2）", "交点 ls2 不能为负数。", "交点 ls2 和 桩距");
    case FailureStep::NegativeStakeInterval:
        return "交点 桩距：" + quoted(boxText) + " 为负数，无法排桩。桩距应为正数，例如 10。";
    case FailureStep::StakeAzimuths:
        return "无法把桩的切线方位角换算成度.分秒：请检查各坐标是否过大。";
    case FailureStep::SignedTurningAngle:
        return "交点 转角α：" + quoted(boxText) +
               " 带负号。左转、右转在“转向”中选择 左转 或 右转，转角不带正负号填写（32.38497 或 32°38′49.7″）。";
    }
    return "计算中出错：请检查各输入框中的数。";
}

}  // namespace

std::string_view failureKindText(FailureKind kind) noexcept
{
    // No default: a new kind of failure must get its own text here, and the
    // compiler says so (-Wswitch).
    switch (kind) {
    case FailureKind::Overflow: return "运行时错误 '6':\n\n溢出";
    case FailureKind::SubscriptOutOfRange: return "运行时错误 '9':\n\n下标越界";
    case FailureKind::DivisionByZero: return "运行时错误 '11':\n\n除数为零";
    case FailureKind::TypeMismatch: return "运行时错误 '13':\n\n类型不匹配";
    }
    // Only reached with a value outside the enumeration.
    return "运行时错误";
}

std::string_view inputBoxCaption(InputBox box) noexcept
{
    switch (box) {
    case InputBox::txtK: return "交点 桩号";
    case InputBox::txtX: return "交点 X坐标";
    case InputBox::txtY: return "交点 Y坐标";
    case InputBox::txta: return "交点 转角α";
    case InputBox::txtR: return "交点 半径R";
    case InputBox::txtls1: return "交点 ls1";
    case InputBox::txtls2: return "交点 ls2";
    case InputBox::txts: return "交点 桩距";
    case InputBox::txti: return "转向";
    case InputBox::txtKf: return "前HZ点 桩号";
    case InputBox::txtXf: return "前HZ点 X坐标";
    case InputBox::txtYf: return "前HZ点 Y坐标";
    case InputBox::TxtZBJ: return "边桩 左边桩距";
    case InputBox::TxtYBJ: return "边桩 右边桩距";
    case InputBox::txtnam1: return "用户信息 项目名称";
    case InputBox::txtnam2: return "用户信息 计算";
    }
    return "";
}

std::string failureMessage(FailureKind kind, const FailureSite& site, std::string_view boxText)
{
    return std::string(failureKindText(kind)) + "\n\n" + whatToCorrect(kind, site, boxText);
}

}  // namespace tav
