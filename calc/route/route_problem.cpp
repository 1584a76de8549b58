/*
 * Turns a RouteProblem into the Chinese sentence the user reads, and offers a few helpers that
 * classify, word or raise such problems. problemText is the centre: it picks a body by the
 * problem's kind, marks a note as a rounding matter, and puts the place (row, JD or element,
 * column) in front. The problem's given, computed, amount and text fields are shared by all kinds,
 * and each case gives them its own meaning, so whoever raises a problem must fill them as its case
 * reads them. The small formatters in the unnamed namespace fix how lengths, chainages, angles and
 * grades look, so that one quantity reads alike in the messages that use them. equationProblems
 * goes the other way and builds problems from an alignment's equation checks.
 */
#include "route_problem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "design_text.h"
#include "kilometre_form.h"

namespace tav::route {

namespace {

// A number with a fixed count of decimals, "-0.000" written as "0.000".
std::string fixedText(double value, int decimals)
{
    // Rounds before printing, half away from zero. to_chars alone would round an exact tie to the
    // even digit: 0.0625 at 3 decimals becomes 62.5, then 63, and prints 0.063 where to_chars
    // would give 0.062.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    // -0.0004 at 3 decimals rounds to -0.0, which compares equal to 0 but would print its sign;
    // fabs drops it.
    if (rounded == 0) rounded = std::fabs(rounded);  // no negative zero
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    // A value with too many digits for the buffer, such as 1e80, ends as "?" instead of a cut-off
    // number.
    if (result.ec != std::errc()) return "?";
    return std::string(buffer, result.ptr);
}

std::string metresText(double value)
{
    return fixedText(value, 3) + " m";
}

std::string wholeText(long long value)
{
    // The longest 64-bit integer takes 20 characters with its sign, so the conversion cannot run
    // out of room and its result needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// K3+217.403, K0-050.000 before K0: rounded once to the millimetre.
std::string chainageText(double chainage)
{
    // Infinity and NaN have no kilometre form, so they are caught before kilometreForm sees them.
    if (!std::isfinite(chainage)) return "?";
    return kilometreForm(chainage, 3);
}

// A displayed chainage that a 长链 makes occur twice, with its occurrence
// as the route's tables and boxes tell them apart: K1+498.400(2); a
// chainage that occurs once (occurrence 0) without one.
std::string chainageText(double chainage, int occurrence)
{
    std::string text = chainageText(chainage);
    if (occurrence > 0) text += "(" + wholeText(occurrence) + ")";
    return text;
}

// 15°03′08.1″ to a tenth of a second, sign first.
std::string angleText(double degrees)
{
    if (!std::isfinite(degrees)) return "?";
    const bool negative = degrees < 0;
    // The angle is rounded once, to whole tenths of a second, and split with integers afterwards,
    // so the seconds cannot come out as 60.0. 59.96″ becomes 600 tenths and prints 0°01′00.0″. For
    // 15.05225° there are 541881 tenths: 15 whole degrees, 903 % 60 = 3 minutes, and 81 tenths
    // left, which is 08.1″.
    const auto tenths = static_cast<long long>(std::llround(std::abs(degrees) * 36000.0));
    const long long whole = tenths / 36000;
    const long long minutes = (tenths / 600) % 60;
    const long long secondTenths = tenths % 600;
    std::string out = negative ? "-" : "";
    out += wholeText(whole) + "°";
    if (minutes < 10) out += '0';
    out += wholeText(minutes) + "′";
    // Below 100 tenths the seconds have one digit before the point and need a leading zero: 81
    // gives 08.1.
    if (secondTenths < 100) out += '0';
    out += fixedText(static_cast<double>(secondTenths) / 10.0, 1) + "″";
    return out;
}

// A turn with its direction: 右 15°03′08.1″, 左 ... for a negative value.
std::string turnText(double signedDegrees)
{
    // The side replaces the sign, so the value is negated before angleText would write a minus.
    // Zero counts as 右.
    if (signedDegrees < 0) return "左 " + angleText(-signedDegrees);
    return "右 " + angleText(signedDegrees);
}

// Tells the columns that hold a position on the road, printed as K1+200.000, from those that hold
// a length, an angle or a name. The switch lists each column and has no default, so that a
// compiler which warns about unhandled enumerators points here when a column is added.
bool isChainageColumn(JdColumn column)
{
    switch (column) {
    case JdColumn::Chainage:
    case JdColumn::ZH:
    case JdColumn::HY:
    case JdColumn::QZ:
    case JdColumn::YH:
    case JdColumn::HZ:
    case JdColumn::EquationBack:
    case JdColumn::EquationAhead: return true;
    case JdColumn::Name:
    case JdColumn::X:
    case JdColumn::Y:
    case JdColumn::Turn:
    case JdColumn::Radius:
    case JdColumn::Ls1:
    case JdColumn::Ls2:
    case JdColumn::A1:
    case JdColumn::A2:
    case JdColumn::Ly:
    case JdColumn::T1:
    case JdColumn::T2:
    case JdColumn::L:
    case JdColumn::E:
    case JdColumn::J:
    case JdColumn::Distance:
    case JdColumn::Azimuth:
    case JdColumn::Straight: return false;
    }
    return false;
}

// A check cell's figure as the column prints it.
std::string figureText(JdColumn column, double value, bool withDirection)
{
    // withDirection matters for the 转角 column alone. Without it a negative turn keeps its minus
    // sign, as angleText writes it.
    if (column == JdColumn::Turn) return withDirection ? turnText(value) : angleText(value);
    if (column == JdColumn::Azimuth) return angleText(value);
    if (isChainageColumn(column)) return chainageText(value);
    return metresText(value);
}

// An angle's difference as a surveyor reads one, to a tenth of a second
// rounded once, in the largest units it reaches: 2.0″, 5′03.2″, 9°30′14.0″.
std::string angleDifferenceText(double degrees)
{
    if (!std::isfinite(degrees)) return "?";
    // As in angleText, one rounding to tenths of a second comes first, so that a carry reaches the
    // minutes and degrees before the choice of units. 9°30′14.0″ is 342140 tenths: 9 degrees, 570
    // % 60 = 30 minutes, 140 tenths left.
    const double tenths = std::round(std::abs(degrees) * 36000.0);
    if (!(tenths < 9e15)) return angleText(std::abs(degrees));
    const auto all = static_cast<long long>(tenths);
    const long long wholeDegrees = all / 36000;
    const long long minutes = (all / 600) % 60;
    const long long secondTenths = all % 600;
    std::string seconds = fixedText(static_cast<double>(secondTenths) / 10.0, 1) + "″";
    // A leading unit stands without padding; zeros are added only to what follows a larger one. So
    // 32 tenths alone read 3.2″, but after 5 minutes they read 5′03.2″.
    if (wholeDegrees == 0 && minutes == 0) return seconds;
    const std::string paddedSeconds = (secondTenths < 100 ? "0" : "") + seconds;
    std::string minutesText = wholeText(minutes) + "′" + paddedSeconds;
    if (wholeDegrees == 0) return minutesText;
    return wholeText(wholeDegrees) + "°" + (minutes < 10 ? "0" : "") + minutesText;
}

// The amount's sign is dropped in both branches: the sentence says how far apart two figures are,
// not which is larger.
std::string differenceText(JdColumn column, double amount)
{
    if (column == JdColumn::Turn || column == JdColumn::Azimuth) return angleDifferenceText(amount);
    return metresText(std::abs(amount));
}

// Where the sheet's 交点间距 disagrees with the coordinates of curves that
// overlap: both distances, and the JD whose coordinates are off.
std::string sheetDistanceText(const RouteProblem& p)
{
    // Returns an empty string when no sheet distance was compared, so callers can append the
    // result unconditionally. Where it is set, given holds the sheet's distance and computed the
    // one from coordinates; the overlap or overrun itself travels in amount.
    if (!p.sheetDistance) return "";
    std::string out = "；表中 " + p.fromJd + " 至 " + p.toJd + " 的交点间距为 " + metresText(p.given) + "，按坐标为 " +
                      metresText(p.computed);
    // With a suspect named the user is sent to one JD; otherwise to both ends of the distance.
    if (!p.suspect.empty()) return out + "：" + p.suspect + " 的坐标与表中交点间距不符，多半输错";
    return out + "：请核对这两个交点的坐标";
}

// A column the table cannot do without, and how a header row names it. An
// east column headed with a bare E (text: that heading) was read as the 外距,
// which is what a design table means by E.
std::string missingColumnText(const RouteProblem& p)
{
    // column has a value even when no column is meant, so hasColumn must be tested before the
    // switch.
    if (!p.hasColumn) return "表中没有这一列，无法计算";
    switch (p.column) {
    case JdColumn::X: return "表中没有北坐标 X 这一列，无法计算；列名写 X、X(N)、N 或 北坐标";
    case JdColumn::Y:
        // Only the Y case reads text. Empty means no bare E heading was found, and the plain
        // advice below applies.
        if (!p.text.empty()) {
            return "表中没有东坐标 Y 这一列，无法计算：列名 “" + p.text +
                   "” 在设计表中是外距 E，不当作东坐标；东坐标列名写 Y、Y(E) 或 东坐标";
        }
        return "表中没有东坐标 Y 这一列，无法计算；列名写 Y、Y(E) 或 东坐标";
    case JdColumn::Chainage: return "表中没有交点桩号这一列，无法计算；列名写 交点桩号、桩号 或 K";
    case JdColumn::Name:
    case JdColumn::Turn:
    case JdColumn::Radius:
    case JdColumn::Ls1:
    case JdColumn::Ls2:
    case JdColumn::A1:
    case JdColumn::A2:
    case JdColumn::Ly:
    case JdColumn::T1:
    case JdColumn::T2:
    case JdColumn::L:
    case JdColumn::E:
    case JdColumn::J:
    case JdColumn::ZH:
    case JdColumn::HY:
    case JdColumn::QZ:
    case JdColumn::YH:
    case JdColumn::HZ:
    case JdColumn::Distance:
    case JdColumn::Azimuth:
    case JdColumn::Straight:
    case JdColumn::EquationBack:
    case JdColumn::EquationAhead: break;
    }
    return "表中没有这一列，无法计算";
}

// A signed radius (right positive) as the 线元表 writes it, with its side:
// ∞ for a straight end.
std::string radiusText(double radius)
{
    // Tested before the side is chosen, since an infinite radius of either sign is a straight and
    // has no left or right.
    if (std::isinf(radius)) return "∞";
    return (radius < 0 ? "左 " : "右 ") + metresText(std::abs(radius));
}

// "第 5 行 JD3，R：", "第 5 行 JD3：", "第 4 个线元（K1+200.000）：",
// "第 6 行（第 4 个线元），起点半径：" or nothing.
std::string placeText(const RouteProblem& p)
{
    // Built from the left: row and JD, or else the element with its station, then the column
    // heading. With row 6, element 4 and a 起点半径 column this gives 第 6 行, （第 4 个线元）, the comma and
    // heading, and the colon.
    std::string out;
    // The row wins over the element, because it is what the user can find in the table. An element
    // counts from 1, and 0 in either field means not given.
    if (p.row > 0) {
        out = "第 " + wholeText(p.row) + " 行";
        if (!p.jd.empty()) out += " " + p.jd;
        if (p.elementColumn && p.element > 0) out += "（第 " + wholeText(p.element) + " 个线元）";
    } else if (p.element > 0) {
        out = "第 " + wholeText(p.element) + " 个线元（" + chainageText(p.station) + "）";
    }
    // At most one column is named, the first that is set in this order. hasColumn comes last and
    // guards the plain JdColumn field; the others are tested for holding a value. Each comma
    // depends on something standing before it, so a problem with a column but no row starts with
    // the heading itself.
    if (p.elementColumn) {
        if (!out.empty()) out += "，";
        out += elementColumnHeading(*p.elementColumn);
    } else if (p.profileColumn) {
        if (!out.empty()) out += "，";
        out += columnHeading(*p.profileColumn);
    } else if (p.sectionColumn) {
        if (!out.empty()) out += "，";
        out += columnHeading(*p.sectionColumn);
    } else if (p.hasColumn) {
        if (!out.empty()) out += "，";
        out += columnHeading(p.column);
    }
    // A problem without any place gets no colon, so the sentence starts with its body.
    if (!out.empty()) out += "：";
    return out;
}

// A grade as a percentage to 0.001 %.
std::string gradeText(double grade)
{
    // Grades are held as fractions: 0.05 prints as 5.000 %.
    return fixedText(grade * 100.0, 3) + " %";
}

// A profile check's figure as its column prints it.
std::string profileFigureText(ProfileColumn column, double value)
{
    // Takes care of the units: positions print as chainages, 坡度 as a percentage, and the rest in
    // metres. 坡长 belongs to the metres although it describes the same grade line as 坡度.
    switch (column) {
    case ProfileColumn::CurveStart:
    case ProfileColumn::CurveEnd:
    case ProfileColumn::Chainage: return chainageText(value);
    case ProfileColumn::Grade: return gradeText(value);
    case ProfileColumn::Name:
    case ProfileColumn::Height:
    case ProfileColumn::Radius:
    case ProfileColumn::CrestRadius:
    case ProfileColumn::SagRadius:
    case ProfileColumn::Tangent:
    case ProfileColumn::Tangent1:
    case ProfileColumn::Tangent2:
    case ProfileColumn::Length:
    case ProfileColumn::Convexity:
    case ProfileColumn::External:
    case ProfileColumn::GradeLength:
    case ProfileColumn::Ground:
    case ProfileColumn::SectionItem:
    case ProfileColumn::SectionLeft:
    case ProfileColumn::SectionRight: return metresText(value);
    }
    return metresText(value);
}

// Positive means a crest. This is the opposite sign to ω = i2 − i1, which is negative on a crest,
// so ω must not be passed as it is.
std::string convexityText(double sign)
{
    return sign > 0 ? "凸" : "凹";
}

}  // namespace

// Headings as the table writes them, for placeText. The three radius columns have different
// headings, so a message names the column in which the radius was written.
std::string columnHeading(ProfileColumn column)
{
    switch (column) {
    case ProfileColumn::Name: return "变坡点";
    case ProfileColumn::Chainage: return "桩号";
    case ProfileColumn::Height: return "高程";
    case ProfileColumn::Radius: return "竖曲线半径";
    case ProfileColumn::CrestRadius: return "凸曲线半径";
    case ProfileColumn::SagRadius: return "凹曲线半径";
    case ProfileColumn::Tangent: return "切线长";
    case ProfileColumn::Tangent1: return "前切线长";
    case ProfileColumn::Tangent2: return "后切线长";
    case ProfileColumn::Length: return "竖曲线长";
    case ProfileColumn::Convexity: return "凸凹";
    case ProfileColumn::External: return "外距";
    case ProfileColumn::CurveStart: return "起点桩号";
    case ProfileColumn::CurveEnd: return "终点桩号";
    case ProfileColumn::Grade: return "坡度";
    case ProfileColumn::GradeLength: return "坡长";
    case ProfileColumn::Ground: return "地面高程";
    case ProfileColumn::SectionItem: return "项目";
    case ProfileColumn::SectionLeft: return "左";
    case ProfileColumn::SectionRight: return "右";
    }
    return "";
}

// Another overload of columnHeading: the type of the column set in the problem decides which table
// of headings placeText uses, so 桩号 here and in the profile stay independent.
std::string columnHeading(SuperelevationColumn column)
{
    switch (column) {
    case SuperelevationColumn::Jd: return "交点号";
    case SuperelevationColumn::Superelevation: return "超高横坡";
    case SuperelevationColumn::Transition: return "超高缓和段长";
    case SuperelevationColumn::Axis: return "旋转方式";
    case SuperelevationColumn::Widening: return "加宽";
    case SuperelevationColumn::Law: return "加宽方式";
    case SuperelevationColumn::WideningTransition: return "加宽缓和段长";
    case SuperelevationColumn::Chainage: return "桩号";
    case SuperelevationColumn::LeftSlope: return "左横坡";
    case SuperelevationColumn::RightSlope: return "右横坡";
    case SuperelevationColumn::LeftWidening: return "左加宽";
    case SuperelevationColumn::RightWidening: return "右加宽";
    }
    return "";
}

// Short symbols such as R, Ls1 and ZH are kept where the table is headed with them. 交点桩号 is
// spelled out, to keep it apart from the 断前桩号 and 断后桩号 of an equation.
std::string columnHeading(JdColumn column)
{
    switch (column) {
    case JdColumn::Name: return "交点号";
    case JdColumn::X: return "X";
    case JdColumn::Y: return "Y";
    case JdColumn::Chainage: return "交点桩号";
    case JdColumn::Turn: return "转角";
    case JdColumn::Radius: return "R";
    case JdColumn::Ls1: return "Ls1";
    case JdColumn::Ls2: return "Ls2";
    case JdColumn::A1: return "A1";
    case JdColumn::A2: return "A2";
    case JdColumn::Ly: return "Ly";
    case JdColumn::T1: return "T1";
    case JdColumn::T2: return "T2";
    case JdColumn::L: return "L";
    case JdColumn::E: return "E";
    case JdColumn::J: return "J";
    case JdColumn::ZH: return "ZH";
    case JdColumn::HY: return "HY";
    case JdColumn::QZ: return "QZ";
    case JdColumn::YH: return "YH";
    case JdColumn::HZ: return "HZ";
    case JdColumn::Distance: return "交点间距";
    case JdColumn::Azimuth: return "方位角";
    case JdColumn::Straight: return "直线长";
    case JdColumn::EquationBack: return "断前桩号";
    case JdColumn::EquationAhead: return "断后桩号";
    }
    return "";
}

// Place and direction columns carry 起点 because an element row gives them for its start. The radius
// alone has a heading for each end.
std::string elementColumnHeading(ElementColumn column)
{
    switch (column) {
    case ElementColumn::Chainage: return "起点桩号";
    case ElementColumn::X: return "起点X";
    case ElementColumn::Y: return "起点Y";
    case ElementColumn::Azimuth: return "起点方位角";
    case ElementColumn::Length: return "长度";
    case ElementColumn::StartRadius: return "起点半径";
    case ElementColumn::EndRadius: return "终点半径";
    case ElementColumn::Turn: return "转向";
    case ElementColumn::Parameter: return "参数A";
    }
    return "";
}

// Chooses the body by kind and adds the place last. A new kind needs a case here, and its case
// settles which of given, computed, amount and text must be filled and in which unit; a kind
// without one would yield the place and nothing after it.
std::string problemText(const RouteProblem& p)
{
    std::string body;
    switch (p.kind) {
    case ProblemKind::NotANumber:
        body = "“" + p.text + "” 不是数字";
        break;
    case ProblemKind::OldNegativeChainage:
        // The advice is worked out again from the cell's text, and the general wording stands in
        // where oldNegativeChainageAdvice has none for it.
        body = "“" + p.text + "” 是" + oldNegativeChainageAdvice(p.text).value_or("旧的负桩号写法") + "，请改写";
        break;
    case ProblemKind::OutOfRange:
        body = "“" + p.text + "” 超出道路数据的合理范围";
        // amount is the largest absolute value allowed; left at 0 it means no limit to quote, and
        // the bracket is dropped.
        if (p.amount > 0) body += "（绝对值不超过 " + wholeText(std::llround(p.amount)) + " m）";
        break;
    case ProblemKind::MissingValue:
        body = "缺少数值，此格必须填写";
        break;
    case ProblemKind::MissingColumn:
        body = missingColumnText(p);
        break;
    case ProblemKind::UnreadableFile:
        body = "文件无法读取：" + p.text;
        break;
    case ProblemKind::UnknownEncoding:
        body = "文件编码无法识别（既不是 UTF-8，也不是 GB18030）";
        break;
    case ProblemKind::ReadingStopped:
        // Counts and row numbers travel in the double fields, here in amount, so llround turns
        // them back into whole numbers.
        body = "问题已有 " + wholeText(std::llround(p.amount)) + " 个，达到上限，其余各行未读";
        break;
    case ProblemKind::TooFewRows:
        body = "交点表只有 " + wholeText(std::llround(p.given)) + " 行，至少要有起点 BP、一个交点和终点 EP 三行";
        break;
    case ProblemKind::SamePlace:
        // text is the previous point's name. When it is empty the space before it goes too, and
        // the sentence still reads.
        body = "与上一点" + (p.text.empty() ? std::string() : " " + p.text) + " 位置相同（相距 " +
               metresText(p.amount) + "），两点必须分开";
        break;
    case ProblemKind::Collinear:
        body = "与前后两点在一条直线上（转角 " + angleText(p.computed) + "），不能设曲线";
        break;
    case ProblemKind::SpiralsWithoutRadius:
        body = "给了缓和曲线，但半径 R 为空或为 0";
        break;
    case ProblemKind::NegativeLength:
        body = "不能为负数（" + fixedText(p.given, 3) + "）";
        break;
    case ProblemKind::SpiralsTooLong:
        // given is the sum of the two spiral angles and computed the turn, both in degrees.
        // Spirals that use up more than the turn leave no room for the arc between them.
        body = "缓和曲线过长：两段缓和曲线角 Ls1/2R + Ls2/2R = " + angleText(p.given) + "，大于转角 " +
               angleText(p.computed);
        break;
    case ProblemKind::CurvesOverlap:
        // The overlap is in amount. given and computed are free for the two distances of
        // sheetDistanceText, which adds nothing when the sheet gave none.
        body = "曲线与前一交点" + (p.text.empty() ? std::string() : " " + p.text) + " 的曲线重叠 " +
               metresText(p.amount) + "（两曲线间的直线长为负）" + sheetDistanceText(p);
        break;
    case ProblemKind::CurveBeforeStart:
        body = "曲线起点在路线起点 BP 之前 " + metresText(p.amount) + sheetDistanceText(p);
        break;
    case ProblemKind::CurveAfterEnd:
        body = "曲线终点在路线终点 EP 之后 " + metresText(p.amount) + sheetDistanceText(p);
        break;
    case ProblemKind::AnglePoint:
        body = "未给半径，按无曲线的转角点计算（转角 " + turnText(p.computed) + "）";
        break;
    case ProblemKind::CheckDiffers: {
        // A 转角 cell shows its direction where it wrote one (text: 左 or 右).
        const bool turn = p.column == JdColumn::Turn;
        // For a turn, text records whether the cell had a direction. If not, given is printed as a
        // bare angle, so that the message shows the cell as written, while the computed turn still
        // gets its side.
        const bool directionWritten = turn && !p.text.empty();
        body = "表中为 " + figureText(p.column, p.given, directionWritten) + "，计算为 " +
               figureText(p.column, p.computed, turn);
        // Opposite sides are said in words, since the magnitudes may agree: 左 15° against 右 15°
        // would differ by 0.0″. Otherwise turns are compared by magnitude, as an undirected cell
        // has no side: 15° against a computed -15.001° differs by 0.001°, printed 3.6″. Other
        // columns use amount.
        if (directionWritten && (p.given < 0) != (p.computed < 0))
            body += "，左右方向相反";
        else
            body += "，相差 " + differenceText(p.column, turn ? std::abs(p.given) - std::abs(p.computed) : p.amount);
        break;
    }
    case ProblemKind::ChainageDiffers:
        body = "表中为 " + chainageText(p.given) + "，计算为 " + chainageText(p.computed) + "，相差 " +
               metresText(std::abs(p.amount)) + "；这通常是输入错误，或有未列出的断链";
        break;
    case ProblemKind::EquationOutOfOrder:
        // text is an optional note on the equation, put in brackets when present.
        body = "断链 " + chainageText(p.given) + " 不在桩号顺序上" +
               (p.text.empty() ? std::string() : "（" + p.text + "）");
        break;
    case ProblemKind::EquationNotOnRoute:
        body = "断链的断前桩号 " + chainageText(p.given) + " 不在路线上";
        break;
    case ProblemKind::EquationInsideCurve:
        body = "断链 " + chainageText(p.given) + " 位于曲线内" +
               (p.text.empty() ? std::string() : "（" + p.text + "）");
        break;
    case ProblemKind::ElementsDoNotMeet:
        body = "终点与下一线元的起点相距 " + metresText(p.amount) + "，两线元不相接";
        break;
    case ProblemKind::SpiralEndMismatch:
        body = "缓和曲线的终点与按其长度和半径推算的位置相差 " + metresText(p.amount);
        break;
    case ProblemKind::UnknownSpiralType:
        body = "不认识的缓和曲线类型“" + p.text + "”";
        break;
    case ProblemKind::CurveWithoutRadius:
        body = "圆曲线没有半径";
        break;
    case ProblemKind::UnitsConverted:
        body = "长度单位为" + p.text + "，已换算为米";
        break;
    case ProblemKind::ElementValueDiffers:
        body = p.text + " 为 " + fixedText(p.given, 3) + "，按坐标推算为 " + fixedText(p.computed, 3) + "，相差 " +
               metresText(std::abs(p.amount));
        break;
    case ProblemKind::DirectionDiffers:
        body = p.text + " 的方位角为 " + angleText(p.given) + "，按坐标推算为 " + angleText(p.computed) + "，相差 " +
               differenceText(JdColumn::Azimuth, p.amount);
        break;
    case ProblemKind::DirectionConvention:
        // given is how many directions disagree and amount the common angle, in degrees, by which
        // they do.
        body = "文件中全部 " + wholeText(std::llround(p.given)) + " 个方位角（dir、dirStart、dirEnd）都与按坐标推算的相差 " +
               angleDifferenceText(p.amount) +
               "：文件另有方位角的起算方向或转向（例如从东起算），方位角只作核对，线形按坐标计算";
        break;
    case ProblemKind::UnsupportedContent:
        body = "路线无法使用的内容：" + p.text;
        break;
    case ProblemKind::NoElements:
        body = "路线没有任何线元（Line、Curve、Spiral）";
        break;
    case ProblemKind::SuperelevationOutOfOrder:
        // given is the station that comes too early and computed the one before it, so the later
        // row of the pair is the one reported.
        body = p.text + " 的桩号 " + chainageText(p.given) + " 在前一个临界断面 " + chainageText(p.computed) +
               " 之前，超高、加宽的桩号须沿路线递增";
        break;
    case ProblemKind::SuperelevationsOverlap:
        body = "超高或加宽从 " + chainageText(p.given) + " 开始，早于前一曲线在 " + chainageText(p.computed) +
               " 的结束，两段重叠 " + metresText(p.amount) + " m";
        break;
    case ProblemKind::SuperelevationOnStraight:
        body = "全超高（或全加宽）处 " + chainageText(p.given) + " 在直线上，无法判断曲线的内侧";
        break;
    case ProblemKind::SuperelevationAxisAssumed:
        body = "超高未写旋转方式，按绕内边缘计算";
        break;
    case ProblemKind::LengthNotPositive:
        body = "必须大于 0（" + fixedText(p.given, 3) + "）";
        break;
    case ProblemKind::RadiusNotPositive:
        body = "半径不能为负（" + fixedText(p.given, 3) + "）；直线端写 ∞、INF、0 或留空，左右由转向给出";
        break;
    case ProblemKind::NotATurn:
        body = "“" + p.text + "” 不是转向（写 左/右、L/R 或 -1/+1）";
        break;
    case ProblemKind::TurnMissing:
        body = "半径有限的线元须写明转向（左/右、L/R 或 -1/+1）";
        break;
    case ProblemKind::StartPointDiffers:
        // The two figures are one coordinate, while amount is worded as the distance between the
        // points. With 3 m off in X and 4 m in Y it reads 5.000 m, though the X figures differ by
        // 3.
        body = "表中为 " + fixedText(p.given, 3) + "，上一线元的终点为 " + fixedText(p.computed, 3) + "，起点相距 " +
               metresText(p.amount);
        break;
    case ProblemKind::StartAzimuthDiffers:
        body = "表中为 " + angleText(p.given) + "，上一线元终点的切线方位角为 " + angleText(p.computed) + "，相差 " +
               differenceText(JdColumn::Azimuth, p.amount);
        break;
    case ProblemKind::StartChainageDiffers:
        body = "表中为 " + chainageText(p.given) + "，上一线元的终点桩号为 " + chainageText(p.computed) + "，相差 " +
               metresText(std::abs(p.amount)) + "；桩号按第一行的起点桩号和各线元长度连续推算";
        break;
    case ProblemKind::CurvatureJump:
        // Signed radii, right positive. An infinite one prints as ∞, so an arc joined straight to
        // a tangent reads as 右 500.000 m against ∞.
        body = "起点半径 " + radiusText(p.given) + " 与上一线元的终点半径 " + radiusText(p.computed) +
               " 不同：曲率在此突变（没有缓和曲线）";
        break;
    case ProblemKind::NoElementRows:
        body = "线元表中没有线元：表头下至少要有一行";
        break;
    case ProblemKind::TwoTables:
        body = "文件中既有交点表又有 [线元] 段，一条路线只能用其中一种";
        break;
    case ProblemKind::ProfileTooFewRows:
        body = "纵断面只有 " + wholeText(std::llround(p.given)) + " 个变坡点，至少要有起点和终点两行";
        break;
    case ProblemKind::ProfileNotOnRoute:
        body = "桩号不在路线上" + (p.text.empty() ? std::string() : "（" + p.text + "）");
        break;
    case ProblemKind::ProfileNotIncreasing:
        body = "桩号 " + chainageText(p.given) + " 不在上一变坡点 " + chainageText(p.computed) +
               " 之后，变坡点须沿路线顺序排列";
        break;
    case ProblemKind::VerticalCurvesOverlap:
        body = "竖曲线与前一变坡点" + (p.text.empty() ? std::string() : " " + p.text) + " 的竖曲线重叠 " +
               metresText(p.amount);
        break;
    case ProblemKind::VerticalCurveBeforeStart:
        body = "竖曲线起点在纵断面起点之前 " + metresText(p.amount);
        break;
    case ProblemKind::VerticalCurveAfterEnd:
        body = "竖曲线终点在纵断面终点之后 " + metresText(p.amount);
        break;
    case ProblemKind::GradeBreak:
        // computed is the change of grade as a fraction and keeps its sign: -0.012 prints -1.200
        // %.
        body = "未给竖曲线，按无竖曲线的变坡点计算（坡差 " + gradeText(p.computed) + "）";
        break;
    case ProblemKind::ConvexityDiffers:
        // Both fields carry a sign instead of a quantity here, positive for 凸, as convexityText
        // reads them.
        body = "表中为" + convexityText(p.given) + "形竖曲线，按前后坡度为" + convexityText(p.computed) + "形";
        break;
    case ProblemKind::ProfileCheckDiffers: {
        // The column decides the unit of the figures. Without one, 外距 is assumed and they print in
        // metres.
        const ProfileColumn column = p.profileColumn.value_or(ProfileColumn::External);
        // A grade's difference is in percentage points: 0.05 against 0.048 has an amount of 0.002
        // and prints 0.200 %.
        body = "表中为 " + profileFigureText(column, p.given) + "，按纵断面计算为 " + profileFigureText(column, p.computed) +
               "，相差 " +
               (column == ProfileColumn::Grade ? gradeText(std::abs(p.amount)) : metresText(std::abs(p.amount)));
        break;
    }
    case ProblemKind::EndRowCurve:
        body = "纵断面的起点和终点不设竖曲线，此值未用";
        break;
    case ProblemKind::NoDesignHeight:
        // Both ends carry their occurrence, because on a road with a 长链 the same displayed
        // chainage can be two places, one with a design height and one without.
        body = chainageText(p.given, p.givenOccurrence) + " 至 " + chainageText(p.computed, p.computedOccurrence) +
               " 在纵断面之外，没有设计高程";
        break;
    case ProblemKind::UnknownSectionItem:
        body = "横断面没有“" + p.text + "”这一项（应为 设计高程位置、中央分隔带、行车道、路拱横坡、路肩、路肩横坡）";
        break;
    case ProblemKind::UnknownHeightPosition:
        body = "设计高程位置“" + p.text + "”应为 中线、路基边缘 或 中央分隔带边缘";
        break;
    case ProblemKind::UnknownConvexity:
        body = "“" + p.text + "” 应为 凸 或 凹";
        break;
    case ProblemKind::UnknownRotationAxis:
        body = "旋转方式“" + p.text + "”应为 绕内边缘、绕中线 或 绕外边缘";
        break;
    case ProblemKind::UnknownWideningLaw:
        body = "加宽方式“" + p.text + "”应为 线性 或 高次抛物线";
        break;
    case ProblemKind::NoSuchCurve:
        // given serves as a flag: above 0 the JD exists but has no curve, otherwise the table has
        // no such JD.
        body = p.given > 0 ? "交点 " + p.text + " 没有曲线（未给半径），不能设超高加宽"
                           : "交点表中没有交点 " + p.text;
        break;
    case ProblemKind::CurveRowTwice:
        // given is the row that already holds this curve, while the row in front of the sentence
        // is the repeated one.
        body = "交点 " + p.text + " 已在第 " + wholeText(std::llround(p.given)) + " 行给出超高加宽，每条曲线只能一行";
        break;
    case ProblemKind::CurveRowsWithoutJds:
        body = "路线由线元给出，没有交点号，按曲线的超高加宽无法对应；请改用 [横坡宽度] 按桩号给出";
        break;
    case ProblemKind::SectionRowNotIncreasing:
        body = "桩号 " + chainageText(p.given) + " 不在上一行 " + chainageText(p.computed) + " 之后，各行须沿路线顺序排列";
        break;
    case ProblemKind::SuperelevationOutside:
        // given is a slope as a fraction, printed without its sign because the sentence names the
        // side in words.
        body = "超高 " + fixedText(std::abs(p.given) * 100.0, 3) + " % 向曲线外侧倾斜（曲线" + p.text +
               "转），超高应向曲线内侧";
        break;
    case ProblemKind::TransitionTooLong:
        body = "缓和段过长：" + p.text + "，超出 " + metresText(p.amount);
        break;
    case ProblemKind::TransitionsOverlap:
        body = "缓和段与交点 " + p.text + " 的缓和段重叠 " + metresText(p.amount);
        break;
    case ProblemKind::WideningOutside:
        body = "加宽 " + fixedText(p.given, 3) + " m 在曲线外侧（曲线" + p.text + "转），加宽应在曲线内侧";
        break;
    case ProblemKind::SuperelevationRate:
        // given is the denominator of the rate: a rise of 0.3 m (amount) within 45 m (computed) is
        // 1/150.
        body = "超高渐变率 1/" + fixedText(p.given, 0) + "（外侧行车道边缘相对旋转轴在 " + metresText(p.computed) +
               " 内升高 " + metresText(p.amount) + "），请与设计速度和旋转方式允许的超高渐变率比较";
        break;
    }
    // A note's difference is its printing's rounding, said so.
    if (p.severity == Severity::Note) body += "（在表中末位数字的舍入范围内）";
    // The place is joined on here, after the body and the rounding remark are complete, so the
    // cases need not deal with it.
    return placeText(p) + body;
}

// Asks the same function that problemText later takes its wording from, so a cell classed as an
// old negative chainage also has advice to print. Any other unreadable cell is plainly not a
// number.
ProblemKind unreadableChainageKind(std::string_view cell)
{
    return oldNegativeChainageAdvice(cell) ? ProblemKind::OldNegativeChainage : ProblemKind::NotANumber;
}

// A bare phrase saying why a chainage has no single place on the road, without brackets or a full
// stop, so that it can be set inside a sentence. The chainage is read for its occurrence alone,
// and only where that occurrence does not exist.
std::string notOnRouteText(ChainageProblem problem, const Chainage& chainage)
{
    switch (problem) {
    case ChainageProblem::Ambiguous: return "长链使此桩号在路线上出现两次，重复的一段请写作 …(2)";
    case ChainageProblem::InGap: return "在短链的缺口内";
    case ChainageProblem::OffRoute: return "在路线起终点之外";
    case ChainageProblem::NoSuchOccurrence:
        return "此桩号在路线上没有第 " + std::to_string(chainage.occurrence) + " 次出现";
    }
    return {};
}

// Warnings and notes do not count, and an empty list gives false.
bool hasErrors(const std::vector<RouteProblem>& problems) noexcept
{
    return std::any_of(problems.begin(), problems.end(),
                       [](const RouteProblem& p) { return p.severity == Severity::Error; });
}

// Reports what checkEquations finds, one problem per finding and in its order, so an equation
// found at fault twice appears twice. An empty result means nothing was found.
std::vector<RouteProblem> equationProblems(const Alignment& alignment)
{
    std::vector<RouteProblem> problems;
    for (const EquationCheck& check : checkEquations(alignment)) {
        const StationEquation& equation = alignment.equations[static_cast<std::size_t>(check.index)];
        // The reference is taken afresh in each pass, because the next emplace_back may move the
        // vector's elements and leave an older one dangling.
        RouteProblem& p = problems.emplace_back();
        switch (check.kind) {
        case EquationCheck::Kind::OutOfOrder: p.kind = ProblemKind::EquationOutOfOrder; break;
        case EquationCheck::Kind::BackNotOnRoute: p.kind = ProblemKind::EquationNotOnRoute; break;
        case EquationCheck::Kind::InsideCurve:
            p.kind = ProblemKind::EquationInsideCurve;
            // An equation inside a curve is lowered to a warning, so it does not make hasErrors
            // true. The other two kinds keep the severity a new RouteProblem starts with.
            p.severity = Severity::Warning;
            break;
        }
        p.row = equation.sourceRow;
        // hasColumn must be set with column, or placeText would leave the heading out. The 断前桩号
        // column is named for all three kinds, and given below is that same chainage.
        p.hasColumn = true;
        p.column = JdColumn::EquationBack;
        p.given = equation.back;
        // Kept for whoever reads the problem's fields; the sentences for the three equation kinds
        // print given and leave this out.
        p.computed = equation.ahead;
        p.text = equation.note;
    }
    return problems;
}

}  // namespace tav::route
