#pragma once

// What is wrong with a route's data, one record per problem: its kind, its
// severity, where it is (row and JD name, column or element) and the figures
// that show it. Errors stop the computation and give no result; warnings
// leave the result as computed. Every problem of a table is reported at
// once. The Chinese text comes from one switch over the kinds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "element_table.h"
#include "jd_table.h"
#include "profile_table.h"
#include "superelevation_table.h"

namespace tav::route {

// A note is a check figure that differs from the computed one by no more
// than its printing's rounding (1.5 units of its last printed digit): told,
// never hidden, and marked more quietly than a warning, which it is not.
enum class Severity { Error, Warning, Note };

enum class ProblemKind {
    // Reading a table or file.
    NotANumber,          // a cell that must be a number is not one (text)
    OldNegativeChainage, // a chainage written the old way before K0, K-1+950, read as -50 and -1950 alike (text)
    OutOfRange,          // a figure no road has: a coordinate beyond 1e9 m (text; amount: the bound when it is one number)
    MissingValue,        // a required cell is empty (X, Y, BP's chainage)
    MissingColumn,       // a required column is absent (X, Y)
    UnreadableFile,      // the file cannot be read (text: the reason)
    UnknownEncoding,     // neither UTF-8 nor GB18030
    TooFewRows,          // fewer than three points
    ReadingStopped,      // so many problems that the rest of the table was not read (amount: that many)
    // The JD geometry.
    SamePlace,           // two consecutive points at the same place
    Collinear,           // three points in a line with a curve on the middle one
    SpiralsWithoutRadius,// Ls or A given with R <= 0
    NegativeLength,      // a negative Ls, A or R
    SpiralsTooLong,      // Ls1/2R + Ls2/2R > alpha
    CurvesOverlap,       // the straight between two curves below 0 (amount: the overlap)
    CurveBeforeStart,    // the first curve starts before BP (amount)
    CurveAfterEnd,       // the last curve ends after EP (amount)
    AnglePoint,          // warning: a JD without a curve
    // Check columns.
    CheckDiffers,        // warning: a check cell differs from the computed value
    ChainageDiffers,     // warning: a 交点桩号 check differs: a typo or an unlisted 断链
    // Station equations.
    EquationOutOfOrder,
    EquationNotOnRoute,
    EquationInsideCurve, // warning
    // Elements read from LandXML.
    ElementsDoNotMeet,   // End of one element more than 1 mm from the next's Start (amount)
    SpiralEndMismatch,   // a spiral's End more than 5 mm from where its length and radii put it
    UnknownSpiralType,
    CurveWithoutRadius,
    UnitsConverted,      // warning: feet converted to metres (text: which foot)
    ElementValueDiffers, // warning: a stated length, radius or station differs from the geometry (text: attribute)
    DirectionDiffers,    // warning: a stated direction differs from the geometry (text: attribute; degrees)
    DirectionConvention, // warning: every stated direction differs by one angle (given: how many; amount: degrees)
    UnsupportedContent,  // an element the route cannot carry (text: what)
    NoElements,          // an alignment without one element
    // A curve's <Superelevation> and <WideningLane> read from LandXML (line: `row`).
    SuperelevationOutOfOrder,  // its stations not along the road (text: the later one, "<RunoffSta>"; given: its station, computed: the one before)
    SuperelevationsOverlap,    // it starts before the curve's behind ends (given: its start, computed: that end; amount)
    SuperelevationOnStraight,  // no curve where its full 超高 (or full width) lies, to tell the inside by (given: the station)
    SuperelevationAxisAssumed, // warning: no 旋转方式 given, 绕内边缘 taken
    // A 线元表 (element_table.h).
    LengthNotPositive,   // a 长度 or 参数 A not above 0, a vertical curve's R, T or L (given)
    RadiusNotPositive,   // a negative radius (given); a straight end is ∞, INF, 0 or empty
    NotATurn,            // a 转向 that is none of 左/右, L/R, −1/+1 (text)
    TurnMissing,         // no 转向 on an element with a finite radius
    StartPointDiffers,   // warning: 起点X or 起点Y off the previous element's end (given, computed; amount: the distance)
    StartAzimuthDiffers, // warning: 起点方位角 off the previous end's tangent (degrees; amount in degrees)
    StartChainageDiffers,// warning: 起点桩号 off the previous end's chainage (given, computed, amount)
    CurvatureJump,       // warning: 起点半径 differs from the previous 终点半径 (given, computed: radii, ∞ as inf)
    NoElementRows,       // a 线元表 heading without one row under it
    TwoTables,           // a road file with both a JD table and a [线元] section
    // The profile (纵断面) and the cross-section (横断面).
    ProfileTooFewRows,      // fewer than two PVIs (given: the count)
    ProfileNotOnRoute,      // a PVI's chainage names no point of the route (text: why)
    ProfileNotIncreasing,   // a PVI not ahead of the one before (given: its chainage, computed: the one before)
    VerticalCurvesOverlap,  // a curve starts before the one behind ends (amount; text: the PVI behind)
    VerticalCurveBeforeStart,  // a curve starts before the profile's first PVI (amount)
    VerticalCurveAfterEnd,     // a curve ends beyond the profile's last PVI (amount)
    GradeBreak,             // warning: an inner PVI without a curve (computed: ω)
    ConvexityDiffers,       // warning: 凸 or 凹 as written differs from the grades (given: 1 凸, -1 凹)
    ProfileCheckDiffers,    // warning: a check cell differs from the computed value
    EndRowCurve,            // warning: a curve on the first or last PVI, ignored
    NoDesignHeight,         // warning: a stretch outside the profile (given, computed: its chainages)
    UnknownSectionItem,     // a [横断面] row the section does not know (text)
    UnknownHeightPosition,  // a 设计高程位置 other than 中线, 路基边缘, 中央分隔带边缘 (text)
    UnknownConvexity,       // a 凸凹 cell that is neither (text)
    // Superelevation and widening ([超高加宽], [横坡宽度]).
    UnknownRotationAxis,    // a 旋转方式 other than 绕内边缘, 绕中线, 绕外边缘 (text)
    UnknownWideningLaw,     // a 加宽方式 other than 线性, 高次抛物线 (text)
    NoSuchCurve,            // a 交点号 the JD table does not have, or one without a curve (text: the name; given: 1 when the JD is there without a curve)
    CurveRowTwice,          // a second row for one JD (text: the name; given: the first row)
    CurveRowsWithoutJds,    // per-curve rows on a road given by its elements (no JD names)
    SectionRowNotIncreasing,// a [横坡宽度] chainage not ahead of the row before (given: its chainage, computed: the one before)
    SuperelevationOutside,  // warning: 超高 falling toward the outside of the turn (given: the slope as a fraction; text: 左 or 右, the turn)
    TransitionTooLong,      // a transition running past the room it has (amount: by how much; text: what it runs into)
    TransitionsOverlap,     // two curves' transitions overlap (amount; text: the other JD)
    WideningOutside,        // warning: widening on the outside of the turn (given: m; text: 左 or 右, the turn)
    SuperelevationRate,     // warning: the outer edge's rise against the axis (given: p of 1/p; computed: the transition length; amount: the rise)
};

struct RouteProblem {
    Severity severity = Severity::Error;
    ProblemKind kind = ProblemKind::NotANumber;
    int row = 0;            // 1-based source row, 0 when none
    std::string jd;         // JD name of the row, empty when none
    bool hasColumn = false;
    JdColumn column = JdColumn::Name;
    // The column of a 线元表 row, in place of `column`.
    std::optional<ElementColumn> elementColumn;
    int element = -1;       // 1-based element position (LandXML, 线元表), -1 when none
    std::optional<ProfileColumn> profileColumn;  // a column of the profile or section, in place of `column`
    std::optional<SuperelevationColumn> sectionColumn;  // a column of [超高加宽] or [横坡宽度], in place of `column`
    double station = 0;     // where an element problem lies
    double given = 0;       // the figure as given (check cells, ...)
    double computed = 0;    // the figure as computed
    double amount = 0;      // a difference, overlap or distance
    // The occurrence written after `given` and `computed` where they are
    // displayed chainages a 长链 makes occur twice (NoDesignHeight):
    // K1+498.400(1), K1+498.400(2); 0 for a chainage that occurs once.
    int givenOccurrence = 0;
    int computedOccurrence = 0;
    std::string text;       // the cell's text, a file's reason, a name
    // Curves that overlap where the sheet's own 交点间距 from fromJd to toJd
    // disagrees with the coordinates (given: the sheet's, computed: the
    // coordinates'), and the JD whose coordinates are off, when one is.
    bool sheetDistance = false;
    std::string fromJd, toJd;
    std::string suspect;
};

// The column's Chinese heading, as the 直曲表 prints it.
[[nodiscard]] std::string columnHeading(JdColumn column);
// A profile or section column's heading, as the 竖曲线表 and the road's file write it.
[[nodiscard]] std::string columnHeading(ProfileColumn column);

// A column's heading as the [超高加宽] and [横坡宽度] sections write it.
[[nodiscard]] std::string columnHeading(SuperelevationColumn column);

// The 线元表 column's Chinese heading, as the table prints it.
[[nodiscard]] std::string elementColumnHeading(ElementColumn column);

// One line for the user, in Chinese, naming the row, JD and column first:
// "第 5 行 JD3，R：“1l00” 不是数字".
[[nodiscard]] std::string problemText(const RouteProblem& problem);

// Why a chainage cell does not read: OldNegativeChainage for the old way of
// writing a chainage before K0 (K-1+950), whose message tells what to write
// instead; NotANumber for any other text.
[[nodiscard]] ProblemKind unreadableChainageKind(std::string_view cell);

// Why a displayed chainage names no point of the route, as a problem's
// text says it: 在短链的缺口内, 在路线起终点之外, ...
[[nodiscard]] std::string notOnRouteText(ChainageProblem problem, const Chainage& chainage);

[[nodiscard]] bool hasErrors(const std::vector<RouteProblem>& problems) noexcept;

// The problems of the station equations on a route just built (see
// checkEquations), in equation order, each on its equation's row under the
// 断前桩号 column with both chainages and the note: an equation out of
// order or off the route is an error, one inside a curve a warning. The JD
// table's route and the 线元表's route report them alike.
[[nodiscard]] std::vector<RouteProblem> equationProblems(const Alignment& alignment);

}  // namespace tav::route
