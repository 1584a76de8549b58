/*
 * Turns a table of grade change points (PVIs) into a vertical profile and answers height and grade
 * at a station on it. computeProfile works in passes: it places the rows on continuous stations,
 * takes grades from neighbouring points, fits the curves, tests them against each other and the
 * ends, and last compares the check cells. A row that cannot be placed, or an error in the passes
 * before the checks, leaves the returned profile empty while the problems found so far are still
 * reported. The query functions read only a finished Profile and rely on its PVIs standing in
 * increasing station order.
 */
#include "profile.h"

#include <algorithm>
#include <cmath>

namespace tav::route {

namespace {

// Two curves may touch; one running into the next by more than this
// overlaps it. The same bound holds a curve to the profile's ends.
constexpr double kOverlap = 0.001;
// A check cell agrees within a millimetre, a grade within 0.001 %.
constexpr double kCheckMetres = 0.001;
// Grades are kept as rise over run, so this is one centimetre of height in a kilometre of road.
constexpr double kCheckGrade = 0.00001;
// Two PVIs closer than this along the road are one place: no grade between.
constexpr double kSamePlace = 1e-6;
// A grade difference below this is no break: no curve is needed there.
constexpr double kNoBreak = 1e-12;

// Fills only what points at the cell; the caller adds given, computed, amount or text. The row
// number set here is the key computeProfile later sorts the problems by.
RouteProblem rowProblem(ProblemKind kind, Severity severity, const ProfileRow& row, std::optional<ProfileColumn> column)
{
    RouteProblem problem;
    problem.kind = kind;
    problem.severity = severity;
    problem.row = row.sourceRow;
    problem.jd = row.name;
    problem.profileColumn = column;
    return problem;
}


// The continuous station of a row, or the reason it has none.
std::optional<double> stationOf(const ProfileRow& row, const StationMap& map, std::string& why)
{
    if (map.stretches.empty()) return row.chainage.value;  // a profile on its own: chainage is station
    const double routeStart = map.stretches.front().startStation;
    const double routeEnd = map.stretches.back().endStation;
    // A continuous value is already a station and needs only the range test; any other chainage
    // goes through the station map, where equations can make one chainage occur twice or not at
    // all.
    if (row.continuous) {
        if (row.chainage.value < routeStart - kOverlap || row.chainage.value > routeEnd + kOverlap) {
            why = "在路线起终点之外";
            return std::nullopt;
        }
        // Within the tolerance the value is pulled onto the route itself: on a route ending at
        // 1000, 1000.0004 becomes 1000, so no PVI is placed past the end.
        return std::clamp(row.chainage.value, routeStart, routeEnd);
    }
    const StationLookup lookup = continuousStation(map, row.chainage, row.occurrenceGiven);
    if (lookup.station) return lookup.station;
    why = notOnRouteText(lookup.problem.value_or(ChainageProblem::OffRoute), row.chainage);
    return std::nullopt;
}

// The way back from stationOf: check cells hold chainages as printed, so a computed station has to
// be turned into one before the two can be compared.
double displayedOf(const StationMap& map, double station)
{
    if (map.stretches.empty()) return station;
    return displayedChainage(map, station).value;
}

// The values that may define a curve, in the order that decides which one
// does: the first given defines, the others are compared.
enum class Defining { None, Radius, Tangent, Length, Unequal };

// The order of the tests is the precedence: a row with both a radius and a length is built from
// the radius, and the length is only compared. Unequal tangents count only as a pair; one of them
// alone defines nothing. The choice of column for curve problems in computeProfile follows the
// same order and must change with it.
Defining definingValue(const ProfileRow& row)
{
    if (row.radius) return Defining::Radius;
    if (row.tangent) return Defining::Tangent;
    if (row.length) return Defining::Length;
    if (row.tangent1 && row.tangent2) return Defining::Unequal;
    return Defining::None;
}

// The vertical offset at the PVI of two parabolas with tangents T1 and T2
// meeting under it with a common tangent, signed as ω (negative for a
// crest): ω·T1·T2 / 2(T1 + T2); for T1 = T2 = T it is ω·T/4 = ∓T²/2R.
double parabolaOffset(double omega, double T1, double T2)
{
    // With ω = -0.05 and T1 = T2 = 100 this is -0.05 · 10000 / 400 = -1.25, the curve passing 1.25
    // m under the PVI. The tangents must be positive, which computeProfile checks before any curve
    // is built.
    return omega * T1 * T2 / (2.0 * (T1 + T2));
}

// The shape comes from the two tangents and the grades alone; the radius is stored as passed and
// takes no part in it. ω must not be zero, as the offset divides below; curveOf returns before
// calling this when the grades do not differ.
VerticalCurve parabola(const ProfilePvi& pvi, double T1, double T2, double radius)
{
    const double omega = pvi.gradeOut - pvi.gradeIn;
    VerticalCurve curve;
    curve.kind = VerticalCurveKind::Parabola;
    curve.convexity = omega < 0 ? Convexity::Crest : Convexity::Sag;
    curve.T1 = T1;
    curve.T2 = T2;
    curve.radius = radius;
    curve.startStation = pvi.station - T1;
    curve.endStation = pvi.station + T2;
    const double delta = parabolaOffset(omega, T1, T2);
    curve.E = std::abs(delta);
    // Where the grade is level: on the first half gIn + 2δx/T1² = 0 with x
    // from the start, on the second gOut − 2δx/T2² = 0 with x from the end.
    const double x1 = -pvi.gradeIn * T1 * T1 / (2.0 * delta);
    // For grades 0.03 and -0.02 with both tangents 100, delta is -1.25. Then x1 = 120, which lies
    // past the first half, and x2 = 80, so the level point is 80 m before the end, 20 m beyond the
    // PVI.
    const double x2 = pvi.gradeOut * T2 * T2 / (2.0 * delta);
    if (x1 > 0 && x1 < T1) {
        curve.extremeStation = curve.startStation + x1;
        curve.extremeHeight = pvi.height - pvi.gradeIn * (T1 - x1) + delta * (x1 / T1) * (x1 / T1);
    } else if (x2 > 0 && x2 < T2) {
        curve.extremeStation = curve.endStation - x2;
        // In that example the height is the PVI's less 0.02 · 20 less 1.25 · 0.8², which is 1.2 m
        // below the PVI. The first half uses the same form, measured from the start along the
        // grade coming in.
        curve.extremeHeight = pvi.height + pvi.gradeOut * (T2 - x2) + delta * (x2 / T2) * (x2 / T2);
    }
    return curve;
}

// A circle of radius R tangent to both grade lines, as lines in the
// (station, height) plane: it touches them R·tan(θ/2) along each line from
// the PVI, θ the angle between them.
VerticalCurve circle(const ProfilePvi& pvi, double radius)
{
    // Grades become true angles here, since a circle is tangent to lines in the plane; the
    // parabola works with the grade difference directly.
    const double phi1 = std::atan(pvi.gradeIn);
    const double phi2 = std::atan(pvi.gradeOut);
    const double theta = phi2 - phi1;
    const double along = radius * std::tan(std::abs(theta) / 2.0);
    VerticalCurve curve;
    curve.kind = VerticalCurveKind::Circle;
    curve.convexity = theta < 0 ? Convexity::Crest : Convexity::Sag;
    curve.radius = radius;
    // The touching points are equally far from the PVI along the two lines, but stations are
    // horizontal. Each tangent is therefore shortened by the cosine of its own grade, and T1 and
    // T2 differ slightly when the grades differ in steepness.
    curve.T1 = along * std::cos(phi1);
    curve.T2 = along * std::cos(phi2);
    curve.startStation = pvi.station - curve.T1;
    curve.endStation = pvi.station + curve.T2;
    const double startHeight = pvi.height - along * std::sin(phi1);
    // The centre lies R from the start along the normal to the grade, below
    // a crest and above a sag.
    const double side = curve.convexity == Convexity::Crest ? 1.0 : -1.0;
    curve.centreStation = curve.startStation + side * radius * std::sin(phi1);
    curve.centreHeight = startHeight - side * radius * std::cos(phi1);
    const double under = pvi.station - curve.centreStation;
    // E is measured vertically at the PVI's station, from the PVI to the arc, as for the parabola,
    // and not along the line to the centre.
    curve.E = std::abs(pvi.height - (curve.centreHeight + side * std::sqrt(radius * radius - under * under)));
    // A circle is level straight above or below its centre, so there is a highest or lowest point
    // only when the centre's station falls inside the curve. With both grades climbing it lies
    // outside.
    if (curve.centreStation > curve.startStation && curve.centreStation < curve.endStation) {
        curve.extremeStation = curve.centreStation;
        curve.extremeHeight = curve.centreHeight + side * radius;
    }
    return curve;
}

// The angle a circular vertical curve turns through, between the grade
// lines as lines in the (station, height) plane; unsigned.
double circleTurn(const ProfilePvi& pvi)
{
    return std::abs(std::atan(pvi.gradeOut) - std::atan(pvi.gradeIn));
}

// The curve of an inner PVI from its row, with every problem of its values.
VerticalCurve curveOf(const ProfileRow& row, const ProfilePvi& pvi, std::vector<RouteProblem>& problems)
{
    // Positive ω means the road bends upward, a sag; negative means a crest. The sizes below use
    // its absolute value and leave the sign to parabola and circle.
    const double omega = pvi.gradeOut - pvi.gradeIn;
    const Defining defining = definingValue(row);
    if (defining == Defining::None) {
        RouteProblem problem = rowProblem(ProblemKind::GradeBreak, Severity::Warning, row, ProfileColumn::Radius);
        problem.computed = omega;
        problems.push_back(problem);
        return {};
    }
    // Radius and length are divided by ω or by the angle further down, so a vanishing difference
    // has to leave before the switch.
    if (std::abs(omega) < kNoBreak) return {};
    switch (defining) {
    case Defining::Radius:
        if (row.circular) return circle(pvi, *row.radius);
        // T = R·|ω| / 2: a radius of 4000 with a grade difference of 0.05 gives tangents of 100.
        return parabola(pvi, *row.radius * std::abs(omega) / 2.0, *row.radius * std::abs(omega) / 2.0, *row.radius);
    case Defining::Tangent: return parabola(pvi, *row.tangent, *row.tangent, 2.0 * *row.tangent / std::abs(omega));
    case Defining::Length:
        // A circle's length is its arc: R = L / θ, θ the angle between the grades.
        if (row.circular) return circle(pvi, *row.length / circleTurn(pvi));
        return parabola(pvi, *row.length / 2.0, *row.length / 2.0, *row.length / std::abs(omega));
    case Defining::Unequal:
        // With unequal tangents the two halves bend differently, and this radius is the mean over
        // the whole length. Tangents 60 and 140 with ω = 0.05 give 4000, while the halves have
        // about 1714 and 9333.
        return parabola(pvi, *row.tangent1, *row.tangent2, (*row.tangent1 + *row.tangent2) / std::abs(omega));
    case Defining::None: break;
    }
    return {};
}

// A difference is always a warning, never an error, so a mistyped result cell cannot take the
// profile away. The amount is given less computed: positive when the table prints too much.
void compare(std::vector<RouteProblem>& problems, const ProfileRow& row, ProfileColumn column, double given,
             double computed)
{
    const double tolerance = column == ProfileColumn::Grade ? kCheckGrade : kCheckMetres;
    if (std::abs(given - computed) <= tolerance) return;
    RouteProblem problem = rowProblem(ProblemKind::ProfileCheckDiffers, Severity::Warning, row, column);
    problem.given = given;
    problem.computed = computed;
    problem.amount = given - computed;
    problems.push_back(problem);
}

// The row's check cells and the curve values that did not define its curve,
// compared with the computed profile.
void compareChecks(std::vector<RouteProblem>& problems, const ProfileRow& row, const Profile& profile,
                   std::size_t index, const StationMap& map)
{
    const ProfilePvi& pvi = profile.pvis[index];
    const VerticalCurve& curve = pvi.curve;
    // Curves stand only on inner PVIs, so curve values on the first and last row are not compared
    // here; computeProfile has already warned about them.
    const bool inner = index > 0 && index + 1 < profile.pvis.size();
    const bool hasCurve = curve.kind != VerticalCurveKind::None;
    if (inner) {
        const Defining defining = definingValue(row);
        if (defining != Defining::Tangent && defining != Defining::Radius && row.tangent && curve.T1 == curve.T2) {
            compare(problems, row, ProfileColumn::Tangent, *row.tangent, curve.T1);
        } else if (defining == Defining::Radius && row.tangent) {
            // A circle's two tangents differ a little while the table gives one number, so the
            // mean is compared. For a parabola from a radius both are equal and the mean is that
            // same value.
            compare(problems, row, ProfileColumn::Tangent, *row.tangent, (curve.T1 + curve.T2) / 2.0);
        }
        if (defining != Defining::Length && row.length) {
            // A circle's length along its arc (LandXML CircCurve), a parabola's along the road.
            const double length = curve.kind == VerticalCurveKind::Circle ? curve.radius * circleTurn(pvi)
                                                                          : curve.T1 + curve.T2;
            compare(problems, row, ProfileColumn::Length, *row.length, length);
        }
        if (defining != Defining::Unequal) {
            if (row.tangent1) compare(problems, row, ProfileColumn::Tangent1, *row.tangent1, curve.T1);
            if (row.tangent2) compare(problems, row, ProfileColumn::Tangent2, *row.tangent2, curve.T2);
        }
        const double omega = pvi.gradeOut - pvi.gradeIn;
        if (std::abs(omega) >= kNoBreak) {
            const Convexity computed = omega < 0 ? Convexity::Crest : Convexity::Sag;
            // Crest is reported as 1 and sag as -1, in both given and computed. An unstated
            // convexity is no claim and raises nothing.
            const auto differs = [&](Convexity stated, ProfileColumn column) {
                if (stated == Convexity::Unstated || stated == computed) return;
                RouteProblem problem = rowProblem(ProblemKind::ConvexityDiffers, Severity::Warning, row, column);
                problem.given = stated == Convexity::Crest ? 1 : -1;
                problem.computed = computed == Convexity::Crest ? 1 : -1;
                problems.push_back(problem);
            };
            differs(row.convexity, ProfileColumn::Convexity);
            // A radius written in a crest or sag column states the convexity by its place, so it
            // is tested like the convexity cell itself. A plain radius column states nothing.
            if (row.radius && row.radiusColumn != ProfileColumn::Radius) {
                differs(row.radiusColumn == ProfileColumn::CrestRadius ? Convexity::Crest : Convexity::Sag,
                        row.radiusColumn);
            }
        }
    }
    // The grade line a row's 坡度 and 坡长 describe: the one ahead, on the
    // last row the one behind.
    const bool last = index + 1 == profile.pvis.size();
    const double grade = last ? pvi.gradeIn : pvi.gradeOut;
    // The length of a grade is the difference of stations, so it is measured along the road and
    // not up the slope.
    const double gradeLength = profile.pvis.size() < 2 ? 0.0
                               : last ? pvi.station - profile.pvis[index - 1].station
                                      : profile.pvis[index + 1].station - pvi.station;
    for (const ProfileCheck& check : row.checks) {
        switch (check.column) {
        case ProfileColumn::External: compare(problems, row, check.column, check.value, curve.E); break;
        case ProfileColumn::CurveStart:
            // Without a curve, start and end both fall on the PVI, so a table that repeats the
            // PVI's chainage in these cells agrees.
            compare(problems, row, check.column, check.value,
                    displayedOf(map, hasCurve ? curve.startStation : pvi.station));
            break;
        case ProfileColumn::CurveEnd:
            compare(problems, row, check.column, check.value,
                    displayedOf(map, hasCurve ? curve.endStation : pvi.station));
            break;
        case ProfileColumn::Grade: compare(problems, row, check.column, check.value, grade); break;
        case ProfileColumn::GradeLength: compare(problems, row, check.column, check.value, gradeLength); break;
        // The remaining columns are named one by one instead of using a default, so a compiler
        // that warns about unhandled enumerators can point here when a column is added.
        case ProfileColumn::Name:
        case ProfileColumn::Chainage:
        case ProfileColumn::Height:
        case ProfileColumn::Radius:
        case ProfileColumn::CrestRadius:
        case ProfileColumn::SagRadius:
        case ProfileColumn::Tangent:
        case ProfileColumn::Tangent1:
        case ProfileColumn::Tangent2:
        case ProfileColumn::Length:
        case ProfileColumn::Convexity:
        case ProfileColumn::Ground:
        case ProfileColumn::SectionItem:
        case ProfileColumn::SectionLeft:
        case ProfileColumn::SectionRight: break;  // not checks
        }
    }
}

// The PVI whose curve holds the station, or nothing on a grade line.
const ProfilePvi* curveHolding(const Profile& profile, std::size_t behind, double station)
{
    const auto holds = [station](const ProfilePvi& pvi) {
        return pvi.curve.kind != VerticalCurveKind::None && station >= pvi.curve.startStation &&
               station <= pvi.curve.endStation;
    };
    // Where two curves touch, both hold the station and the one behind answers. The touching point
    // lies on the grade line they share, so height and grade are the same from either.
    if (holds(profile.pvis[behind])) return &profile.pvis[behind];
    if (behind + 1 < profile.pvis.size() && holds(profile.pvis[behind + 1])) return &profile.pvis[behind + 1];
    return nullptr;
}

// The last PVI at or before the station; the station lies within the profile.
std::size_t pviBehind(const Profile& profile, double station)
{
    // The search needs stations in increasing order, which computeProfile enforces. A station
    // equal to an inner PVI's counts that PVI as behind it: with PVIs at 0, 300 and 800, station
    // 300 gives the second.
    const auto after = std::upper_bound(profile.pvis.begin(), profile.pvis.end(), station,
                                        [](double s, const ProfilePvi& pvi) { return s < pvi.station; });
    const auto index = static_cast<std::size_t>(after - profile.pvis.begin());
    return index == 0 ? 0 : std::min(index - 1, profile.pvis.size() - 1);
}

bool covers(const Profile& profile, double station)
{
    // The slack keeps an end station with rounding in its last digits on the profile. Fewer than
    // two PVIs have no grade line between them and cover nothing.
    return profile.pvis.size() >= 2 && station >= profile.pvis.front().station - kSamePlace &&
           station <= profile.pvis.back().station + kSamePlace;
}

double circleSide(const VerticalCurve& curve)
{
    // Picks the arc of the full circle: the upper one for a crest, whose centre is below the road,
    // the lower one for a sag.
    return curve.convexity == Convexity::Crest ? 1.0 : -1.0;
}

}  // namespace

ProfileComputation computeProfile(const ProfileTable& table, const StationMap& map)
{
    ProfileComputation result;
    std::vector<RouteProblem>& problems = result.problems;
    if (table.rows.size() < 2) {
        RouteProblem problem;
        problem.kind = ProblemKind::ProfileTooFewRows;
        problem.given = static_cast<double>(table.rows.size());
        problems.push_back(problem);
    }
    std::vector<ProfilePvi> pvis;
    // Kept beside the problem list because a row can fail here without adding a problem. The loop
    // goes on after a failure, so the other rows' problems come out in the same run.
    bool placedAll = true;
    const ProfileRow* previous = nullptr;
    double previousStation = 0;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const ProfileRow& row = table.rows[i];
        const bool end = i == 0 || i + 1 == table.rows.size();
        // The radius carries its own column because it may stand in a plain, crest or sag column,
        // and the problem has to point at the cell the user filled.
        for (const auto& [value, column] :
             {std::pair{row.radius, row.radiusColumn}, std::pair{row.tangent, ProfileColumn::Tangent},
              std::pair{row.tangent1, ProfileColumn::Tangent1}, std::pair{row.tangent2, ProfileColumn::Tangent2},
              std::pair{row.length, ProfileColumn::Length}}) {
            if (!value) continue;
            // Written as a negation so that a NaN fails as well, which a test for zero or less
            // would let through.
            if (!(*value > 0)) {
                RouteProblem problem = rowProblem(ProblemKind::LengthNotPositive, Severity::Error, row, column);
                problem.given = *value;
                problems.push_back(problem);
            } else if (end) {
                // An end row has a grade on one side only, so no curve can be fitted there. A
                // positive value is warned about and then ignored, as the curve loop below runs
                // over inner PVIs only.
                problems.push_back(rowProblem(ProblemKind::EndRowCurve, Severity::Warning, row, column));
            }
        }
        if (!row.placed || !row.height) {
            placedAll = false;  // the reader named the cell
            continue;
        }
        std::string why;
        const std::optional<double> station = stationOf(row, map, why);
        if (!station) {
            RouteProblem problem = rowProblem(ProblemKind::ProfileNotOnRoute, Severity::Error, row,
                                              ProfileColumn::Chainage);
            problem.text = why;
            problems.push_back(problem);
            placedAll = false;
            continue;
        }
        // Stations are compared and not chainages, since a displayed chainage may rightly fall at
        // a station equation. The minimum gap also keeps the grade division below away from zero.
        if (previous && *station <= previousStation + kSamePlace) {
            RouteProblem problem = rowProblem(ProblemKind::ProfileNotIncreasing, Severity::Error, row,
                                              ProfileColumn::Chainage);
            problem.given = row.chainage.value;
            problem.computed = previous->chainage.value;
            problems.push_back(problem);
            placedAll = false;
        }
        // The comparison moves on even after a row out of order, so one bad row does not condemn
        // those after it: for 0, 900, 500, 800 only 500 is reported, because 800 is then compared
        // with 500.
        previous = &row;
        previousStation = *station;
        ProfilePvi pvi;
        pvi.row = static_cast<int>(i);
        pvi.name = row.name;
        pvi.station = *station;
        pvi.height = *row.height;
        pvis.push_back(pvi);
    }
    if (!placedAll || hasErrors(problems)) {
        // Problems are found pass by pass but read row by row. The stable sort keeps those of one
        // row in the order they were found.
        std::stable_sort(problems.begin(), problems.end(),
                         [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
        return result;
    }

    for (std::size_t i = 0; i + 1 < pvis.size(); ++i) {
        // Each grade is shared: it leaves one PVI and enters the next. All grades must be set
        // before any curve is fitted, since a curve needs both of its PVI's.
        const double grade = (pvis[i + 1].height - pvis[i].height) / (pvis[i + 1].station - pvis[i].station);
        pvis[i].gradeOut = grade;
        pvis[i + 1].gradeIn = grade;
    }
    for (std::size_t i = 1; i + 1 < pvis.size(); ++i) {
        pvis[i].curve = curveOf(table.rows[static_cast<std::size_t>(pvis[i].row)], pvis[i], problems);
    }
    // Curves against each other and against the profile's ends.
    for (std::size_t i = 1; i + 1 < pvis.size(); ++i) {
        const VerticalCurve& curve = pvis[i].curve;
        if (curve.kind == VerticalCurveKind::None) continue;
        const ProfileRow& row = table.rows[static_cast<std::size_t>(pvis[i].row)];
        // Points at the cell that defined the curve, in the order definingValue uses, because that
        // is the value to change when the curve does not fit.
        const ProfileColumn column = row.radius ? row.radiusColumn
                                     : row.tangent ? ProfileColumn::Tangent
                                     : row.length  ? ProfileColumn::Length
                                                   : ProfileColumn::Tangent1;
        // A PVI 80 m after the profile's start with T1 = 100 gives 20, the metres by which the
        // curve sticks out. A curve starting inside the profile gives a negative number and
        // passes.
        const double beforeStart = pvis.front().station - curve.startStation;
        if (beforeStart > kOverlap) {
            RouteProblem problem = rowProblem(ProblemKind::VerticalCurveBeforeStart, Severity::Error, row, column);
            problem.amount = beforeStart;
            problems.push_back(problem);
        }
        const double afterEnd = curve.endStation - pvis.back().station;
        if (afterEnd > kOverlap) {
            RouteProblem problem = rowProblem(ProblemKind::VerticalCurveAfterEnd, Severity::Error, row, column);
            problem.amount = afterEnd;
            problems.push_back(problem);
        }
        // Steps from i - 1 down to 1, the decrement happening inside the test, so the unsigned
        // index never wraps. PVIs without a curve are passed over and the break stops at the
        // nearest curve behind.
        for (std::size_t j = i; j-- > 1;) {
            const VerticalCurve& behind = pvis[j].curve;
            if (behind.kind == VerticalCurveKind::None) continue;
            const double overlap = behind.endStation - curve.startStation;
            if (overlap > kOverlap) {
                RouteProblem problem = rowProblem(ProblemKind::VerticalCurvesOverlap, Severity::Error, row, column);
                // If the curve behind ends at 500.3 and this one starts at 500.0, 0.3 is reported
                // on the later row, with the earlier PVI's name as the text.
                problem.amount = overlap;
                problem.text = pvis[j].name;
                problems.push_back(problem);
            }
            break;
        }
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
    if (hasErrors(problems)) return result;

    // Only now is the profile handed over, so a caller never receives curves that failed the tests
    // above. pvis is empty after the move, and the checks read from the result.
    result.profile.pvis = std::move(pvis);
    std::vector<RouteProblem> checks;
    for (std::size_t i = 0; i < result.profile.pvis.size(); ++i) {
        compareChecks(checks, table.rows[static_cast<std::size_t>(result.profile.pvis[i].row)], result.profile, i, map);
    }
    problems.insert(problems.end(), checks.begin(), checks.end());
    // The check differences were appended last, so within a row they follow the problems of its
    // own values.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
    return result;
}

std::optional<double> profileHeight(const Profile& profile, double station)
{
    if (!covers(profile, station)) return std::nullopt;
    const std::size_t behind = pviBehind(profile, station);
    if (const ProfilePvi* pvi = curveHolding(profile, behind, station)) {
        const VerticalCurve& curve = pvi->curve;
        if (curve.kind == VerticalCurveKind::Circle) {
            const double dx = station - curve.centreStation;
            // The max keeps a tiny negative number from rounding out of the square root, which
            // would otherwise give NaN.
            return curve.centreHeight + circleSide(curve) * std::sqrt(std::max(0.0, curve.radius * curve.radius - dx * dx));
        }
        const double delta = parabolaOffset(pvi->gradeOut - pvi->gradeIn, curve.T1, curve.T2);
        // From the nearer end, along that end's grade line.
        if (station <= pvi->station) {
            const double x = (station - curve.startStation) / curve.T1;
            // With gradeIn 0.03, tangents of 100 and delta -1.25, a station 50 m before the PVI
            // has x = 0.5 and lies 1.5 + 0.3125 = 1.8125 m below it. At the PVI x is 1 and both
            // halves give its height plus delta.
            return pvi->height - pvi->gradeIn * (pvi->station - station) + delta * x * x;
        }
        const double x = (curve.endStation - station) / curve.T2;
        return pvi->height + pvi->gradeOut * (station - pvi->station) + delta * x * x;
    }
    const ProfilePvi& from = profile.pvis[behind];
    return from.height + from.gradeOut * (station - from.station);
}

std::optional<double> profileGrade(const Profile& profile, double station)
{
    if (!covers(profile, station)) return std::nullopt;
    const std::size_t behind = pviBehind(profile, station);
    if (const ProfilePvi* pvi = curveHolding(profile, behind, station)) {
        const VerticalCurve& curve = pvi->curve;
        if (curve.kind == VerticalCurveKind::Circle) {
            const double dx = station - curve.centreStation;
            const double dy = std::sqrt(std::max(0.0, curve.radius * curve.radius - dx * dx));
            // The slope of the arc is positive before a crest's centre and negative after it, the
            // reverse in a sag. The test avoids dividing by zero where the circle would stand
            // vertical.
            return dy > 0 ? -circleSide(curve) * dx / dy : 0.0;
        }
        const double delta = parabolaOffset(pvi->gradeOut - pvi->gradeIn, curve.T1, curve.T2);
        // The derivative of the height formula, running from the full incoming grade at the start
        // to the full outgoing grade at the end. At the PVI the halves agree: 0.03 - 0.025 and
        // -0.02 + 0.025 are both 0.005.
        if (station <= pvi->station) return pvi->gradeIn + 2.0 * delta * (station - curve.startStation) / (curve.T1 * curve.T1);
        return pvi->gradeOut - 2.0 * delta * (curve.endStation - station) / (curve.T2 * curve.T2);
    }
    return profile.pvis[behind].gradeOut;
}

std::vector<StationStretch> stretchesWithoutProfile(const Profile& profile, double from, double to)
{
    std::vector<StationStretch> stretches;
    if (to < from) return stretches;
    // With no usable profile the whole range is without heights, which is also the answer after
    // computeProfile has stopped on an error.
    if (profile.pvis.size() < 2) {
        stretches.push_back({from, to});
        return stretches;
    }
    const double first = profile.pvis.front().station;
    const double last = profile.pvis.back().station;
    // A profile from 100 to 900 on a range from 0 to 1000 leaves 0 to 100 and 900 to 1000. The min
    // and max keep each stretch inside the range when it lies wholly before or after the profile.
    if (from < first - kSamePlace) stretches.push_back({from, std::min(to, first)});
    if (to > last + kSamePlace) stretches.push_back({std::max(from, last), to});
    return stretches;
}

std::vector<GroundPoint> groundLine(const ProfileTable& table, const Profile& profile)
{
    // A ground line of its own wins outright and is not merged with the heights in the PVI rows,
    // which serve only when it is empty.
    if (!table.ground.empty()) return table.ground;
    std::vector<GroundPoint> ground;
    for (const ProfilePvi& pvi : profile.pvis) {
        // The profile and the table arrive separately, so the row index is tested before use in
        // case they do not belong together.
        if (pvi.row < 0 || static_cast<std::size_t>(pvi.row) >= table.rows.size()) continue;
        if (const auto& height = table.rows[static_cast<std::size_t>(pvi.row)].ground)
            ground.push_back({pvi.station, *height});
    }
    return ground;
}

std::vector<RouteProblem> noHeightWarnings(const Profile& profile, const StationMap& map, double from, double to)
{
    std::vector<RouteProblem> warnings;
    for (const StationStretch& stretch : stretchesWithoutProfile(profile, from, to)) {
        RouteProblem problem;
        problem.kind = ProblemKind::NoDesignHeight;
        problem.severity = Severity::Warning;
        // Named as the stake table names them: with (1) or (2) where a 长链
        // makes the chainage occur twice.
        const auto occurrence = [&map](const Chainage& c) { return occursMoreThanOnce(map, c) ? c.occurrence : 0; };
        const Chainage first = displayedChainage(map, stretch.from);
        const Chainage last = displayedChainage(map, stretch.to);
        // For this kind of problem given and computed are the first and last chainage of the
        // stretch, not two values to compare. An occurrence of 0 means the chainage is unique and
        // needs no (1) or (2).
        problem.given = first.value;
        problem.givenOccurrence = occurrence(first);
        problem.computed = last.value;
        problem.computedOccurrence = occurrence(last);
        warnings.push_back(problem);
    }
    return warnings;
}

}  // namespace tav::route
