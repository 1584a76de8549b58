// The route's problems as the user reads them: every kind has its own
// Chinese text, named by row, JD and column first, with its figures to the
// millimetre and the tenth of a second.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "route_problem.h"

namespace tav::route {
namespace {

// Fills in only the kind and the place. Figures, text and severity keep their defaults until
// with() or the test itself sets them.
RouteProblem at(ProblemKind kind, int row, const char* jd, JdColumn column)
{
    RouteProblem p;
    p.kind = kind;
    p.row = row;
    p.jd = jd;
    p.hasColumn = true;
    p.column = column;
    return p;
}

// The last kinds of the two lists in route_problem.h and jd_table.h: a kind added
// after them is to be named here.
constexpr int kLastKind = static_cast<int>(ProblemKind::UnknownConvexity);
constexpr int kLastColumn = static_cast<int>(JdColumn::EquationAhead);

TEST(ProblemText, EveryKindHasItsOwnTextAfterTheRowJdAndColumn)
{
    std::set<std::string> bodies;
    // Walks the enumerators by casting, which relies on the kinds being numbered from 0 without
    // gaps up to kLastKind.
    for (int k = 0; k <= kLastKind; ++k) {
        SCOPED_TRACE(k);
        RouteProblem p = at(static_cast<ProblemKind>(k), 4, "JD2", JdColumn::T1);
        p.text = "x";
        const std::string text = problemText(p);
        const std::string place = "第 4 行 JD2，T1：";
        // rfind with position 0 can match only at the very start, so this is a prefix test. It has
        // to be an ASSERT: the substr below throws if the text is shorter than the place.
        ASSERT_EQ(text.rfind(place, 0), 0u) << text;
        const std::string body = text.substr(place.size());
        EXPECT_FALSE(body.empty());
        // insert reports false when the body is already in the set. Each kind gets the same place,
        // figures and text here, so only the wording can tell two bodies apart.
        EXPECT_TRUE(bodies.insert(body).second) << "two kinds share the text " << body;
    }
}

// One problem and the whole text expected for it, place included; the name only labels a failure
// in the trace.
struct TextCase {
    const char* name;
    RouteProblem problem;
    const char* expected;
};

// Takes the problem by value and returns the changed copy, keeping its kind and place. All four
// fields are overwritten, so a text set earlier is lost unless it is passed again.
RouteProblem with(RouteProblem p, double given, double computed, double amount, const char* text = "")
{
    p.given = given;
    p.computed = computed;
    p.amount = amount;
    p.text = text;
    return p;
}

TEST(ProblemText, FiguresAreWrittenAsTheColumnPrintsThem)
{
    // Row, JD and column stay unset, so the text must begin without any place; the number of rows
    // found travels in given.
    RouteProblem noPlace;
    noPlace.kind = ProblemKind::TooFewRows;
    noPlace.given = 2;
    // Placed by element number and station instead of by table row: station 1200 reads K1+200.000,
    // and the gap of 0.0034 m rounds to 0.003 m.
    RouteProblem element;
    element.kind = ProblemKind::ElementsDoNotMeet;
    element.element = 4;
    element.station = 1200;
    element.amount = 0.0034;
    // A row and a column but no JD: the text must go straight from the row to the column heading.
    RouteProblem equationRow;
    equationRow.kind = ProblemKind::EquationNotOnRoute;
    equationRow.row = 14;
    equationRow.hasColumn = true;
    equationRow.column = JdColumn::EquationBack;
    equationRow.given = 99000;
    // Angles are in degrees, negative to the left; lengths and stations are in metres. Rounding
    // has to carry: 71.349999999° is 71°20′59.999996″ and must read 71°21′00.0″, not 60.0″, just
    // as 3999.9996 must read K4+000.000. A difference is written without its sign, so -1.0004
    // reads 1.000 m. For a turn, text holds the direction as the table wrote it; left empty, the
    // table's figure is shown without one. When the two directions are opposite, that is stated in
    // place of a difference.
    const std::vector<TextCase> cases = {
        {"not a number", with(at(ProblemKind::NotANumber, 5, "JD3", JdColumn::Radius), 0, 0, 0, "1l00"),
         "第 5 行 JD3，R：“1l00” 不是数字"},
        {"length check to the mm",
         with(at(ProblemKind::CheckDiffers, 5, "JD3", JdColumn::T1), 158.751, 158.71523, 0.03577),
         "第 5 行 JD3，T1：表中为 158.751 m，计算为 158.715 m，相差 0.036 m"},
        {"turn check with its direction",
         with(at(ProblemKind::CheckDiffers, 6, "JD4", JdColumn::Turn), -105.230056, 105.230056, 0, "左"),
         "第 6 行 JD4，转角：表中为 左 105°13′48.2″，计算为 右 105°13′48.2″，左右方向相反"},
        {"turn two seconds out",
         with(at(ProblemKind::CheckDiffers, 3, "JD1", JdColumn::Turn), 28.410556, 28.41, 0.000556, "右"),
         "第 3 行 JD1，转角：表中为 右 28°24′38.0″，计算为 右 28°24′36.0″，相差 2.0″"},
        {"turn written without its direction",
         with(at(ProblemKind::CheckDiffers, 7, "JD5", JdColumn::Turn), 40.451472, -40.450083, 0.001389),
         "第 7 行 JD5，转角：表中为 40°27′05.3″，计算为 左 40°27′00.3″，相差 5.0″"},
        // Differences past a minute and a degree read in °′″, not in seconds.
        {"turn differs by minutes",
         with(at(ProblemKind::CheckDiffers, 3, "JD1", JdColumn::Turn), 28.41056, 28.32639, 0.08417),
         "第 3 行 JD1，转角：表中为 28°24′38.0″，计算为 右 28°19′35.0″，相差 5′03.0″"},
        {"azimuth differs by degrees",
         with(at(ProblemKind::CheckDiffers, 4, "JD2", JdColumn::Azimuth), 81.0, 71.49611, 9.50389),
         "第 4 行 JD2，方位角：表中为 81°00′00.0″，计算为 71°29′46.0″，相差 9°30′14.0″"},
        {"azimuth carried into the next minute",
         with(at(ProblemKind::CheckDiffers, 4, "JD2", JdColumn::Azimuth), 71.35281, 71.349999999, 0.00281),
         "第 4 行 JD2，方位角：表中为 71°21′10.1″，计算为 71°21′00.0″，相差 10.1″"},
        {"main point chainage",
         with(at(ProblemKind::CheckDiffers, 7, "JD5", JdColumn::HY), 14512.75, 14513.7504, -1.0004),
         "第 7 行 JD5，HY：表中为 K14+512.750，计算为 K14+513.750，相差 1.000 m"},
        {"JD chainage: typo or unlisted 断链",
         with(at(ProblemKind::ChainageDiffers, 8, "JD6", JdColumn::Chainage), 15398.417, 15298.4172, 99.9998),
         "第 8 行 JD6，交点桩号：表中为 K15+398.417，计算为 K15+298.417，相差 100.000 m；这通常是输入错误，或有未列出的断链"},
        {"negative chainage and rounding to the next kilometre",
         with(at(ProblemKind::ChainageDiffers, 3, "JD1", JdColumn::Chainage), -20, 3999.9996, 4019.9996),
         "第 3 行 JD1，交点桩号：表中为 K0-020.000，计算为 K4+000.000，相差 4020.000 m；这通常是输入错误，或有未列出的断链"},
        {"overlap in metres", with(at(ProblemKind::CurvesOverlap, 7, "JD5", JdColumn::T1), 0, 0, 55.8724, "JD4"),
         "第 7 行 JD5，T1：曲线与前一交点 JD4 的曲线重叠 55.872 m（两曲线间的直线长为负）"},
        {"spirals too long",
         with(at(ProblemKind::SpiralsTooLong, 6, "JD4", JdColumn::Ls1), 114.591559, 105.230056, 9.36),
         "第 6 行 JD4，Ls1：缓和曲线过长：两段缓和曲线角 Ls1/2R + Ls2/2R = 114°35′29.6″，大于转角 105°13′48.2″"},
        {"angle point to the left", with(at(ProblemKind::AnglePoint, 4, "JD2", JdColumn::Radius), 0, -2.26003, 0),
         "第 4 行 JD2，R：未给半径，按无曲线的转角点计算（转角 左 2°15′36.1″）"},
        {"no place at all", noPlace, "交点表只有 2 行，至少要有起点 BP、一个交点和终点 EP 三行"},
        {"an element of an alignment", element, "第 4 个线元（K1+200.000）：终点与下一线元的起点相距 0.003 m，两线元不相接"},
        {"a row of the 断链 section", equationRow, "第 14 行，断前桩号：断链的断前桩号 K99+000.000 不在路线上"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(problemText(c.problem), c.expected);
    }
}

// A station no road has, as a hostile file gives one: its kilometres are
// written in full, not cast to a whole number type that cannot hold them
// (which gave K-9223372036854775808 here; found by fuzz_jd_table).
TEST(ProblemText, AChainageBeyondAnyRoadKeepsItsKilometres)
{
    RouteProblem element;
    element.kind = ProblemKind::ElementsDoNotMeet;
    element.element = 2;
    element.station = 2.161e87;
    element.amount = 0.004;
    const std::string text = problemText(element);
    // Only the leading digits are compared; the rest of the long number is left open.
    EXPECT_EQ(text.rfind("第 2 个线元（K216099999999999978", 0), 0u) << text;  // the double nearest 2.161e84 km
    // These are the digits of the lowest 64-bit signed integer, searched for without the minus
    // sign.
    EXPECT_EQ(text.find("9223372036854775808"), std::string::npos) << text;
}

TEST(ColumnHeading, EveryColumnHasItsOwnHeading)
{
    std::set<std::string> headings;
    // Relies on the columns being numbered from 0 without gaps, as the loop over the kinds does.
    for (int c = 0; c <= kLastColumn; ++c) {
        const std::string heading = columnHeading(static_cast<JdColumn>(c));
        EXPECT_FALSE(heading.empty()) << c;
        EXPECT_TRUE(headings.insert(heading).second) << heading;
    }
    EXPECT_EQ(columnHeading(JdColumn::Name), "交点号");
    EXPECT_EQ(columnHeading(JdColumn::Straight), "直线长");
}

// The error keeps the severity that at() leaves, so the last check also depends on a problem being
// an error by default. There the warning comes first, so looking at the first entry alone would
// not pass.
TEST(HasErrors, OnlyErrorsCountWarningsDoNot)
{
    RouteProblem warning = at(ProblemKind::AnglePoint, 4, "JD2", JdColumn::Radius);
    warning.severity = Severity::Warning;
    RouteProblem error = at(ProblemKind::SamePlace, 5, "JD3", JdColumn::X);
    EXPECT_FALSE(hasErrors({}));
    EXPECT_FALSE(hasErrors({warning, warning}));
    EXPECT_TRUE(hasErrors({warning, error}));
}

}  // namespace
}  // namespace tav::route
