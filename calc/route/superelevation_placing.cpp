/*
 * Turns the rows of a superelevation table into positioned curves and stations, collecting what is
 * wrong with them as problems instead of failing. Rows by curve are matched to their JD, sorted
 * along the road and then checked against the neighbouring curves and each other. Rows by chainage
 * are converted to continuous stations and compared with the turn they lie on. A row that cannot
 * be located, or that repeats or runs backward, is left out of the result; one that merely breaks
 * a design rule is reported and still returned. Problems are gathered check by check and put in
 * row order last.
 */
#include "superelevation_placing.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tav::route {

namespace {

using SC = SuperelevationColumn;

// Transitions may touch; one running into the next by more than this
// overlaps it, as vertical curves do.
constexpr double kOverlap = 0.001;
// Two rows by chainage closer than this are one place.
constexpr double kSamePlace = 1e-6;
// A slope this close to the normal crown is the crown.
constexpr double kSameSlope = 1e-9;

// Fills the fields common to all problems here. Callers then add `given`, `computed`, `amount` and
// `text`, whose meaning depends on the kind: `given` is a slope for one and a source row for
// another.
RouteProblem rowProblem(ProblemKind kind, Severity severity, int row, const std::string& jd, SC column)
{
    RouteProblem problem;
    problem.kind = kind;
    problem.severity = severity;
    problem.row = row;
    problem.jd = jd;
    problem.sectionColumn = column;
    return problem;
}

// A turn of 0 reads as right, the same choice placeOnCurve makes for the inside.
std::string turnName(int turn) { return turn < 0 ? "左" : "右"; }

// One curve placed, with the row and JD it came from.
struct Placed {
    CurveSuperelevation curve;
    // Both pointers borrow from the caller's table and curve vector, which must stay unmoved while
    // a Placed is in use; checkRoom also relies on `jd` pointing into that vector.
    const CurveSuperelevationRow* row = nullptr;
    const JdCurve* jd = nullptr;
    int jdRow = 0;
};

// The outermost reach of both ramps, the same limits covers() uses, so two curves are compared
// over the full length where either one alters the section.
double startOf(const CurveSuperelevation& c) { return std::min(c.entryStart, c.wideningEntryStart); }
double endOf(const CurveSuperelevation& c) { return std::max(c.exitEnd, c.wideningExitEnd); }

// Each transition within its room: from the end of the curve behind (or
// the route's start) to the start of the one ahead (or the route's end).
void checkRoom(const Placed& placed, const std::vector<JdCurve>& curves, std::vector<RouteProblem>& problems)
{
    const JdCurve& jd = *placed.jd;
    // The position comes from the address, which is valid only because placeCurves took `jd` from
    // this same vector.
    const auto index = static_cast<std::size_t>(&jd - curves.data());
    double behind = curves.front().jdStation;
    std::string behindName = "路线起点";
    // Counts down without going below zero in an unsigned index; for the first entry the body
    // never runs and the route's start stays the limit. Entries without a curve are passed over,
    // since they take up no room.
    for (std::size_t i = index; i-- > 0;) {
        if (!curves[i].hasCurve) continue;
        behind = curves[i].KHZ;
        behindName = "前一曲线的终点 HZ";
        break;
    }
    double ahead = curves.back().jdStation;
    std::string aheadName = "路线终点";
    for (std::size_t i = index + 1; i < curves.size(); ++i) {
        if (!curves[i].hasCurve) continue;
        ahead = curves[i].KZH;
        aheadName = "后一曲线的起点 ZH";
        break;
    }
    const CurveSuperelevation& c = placed.curve;
    const auto tooLong = [&](double past, SC column, const std::string& what) {
        // `past` is positive when the limit is crossed: with HY at 520, a 40 m transition starts
        // at 480, and a curve behind ending at 500 gives 20 m too much. A negative value means
        // spare room.
        if (!(past > kOverlap)) return;
        RouteProblem p = rowProblem(ProblemKind::TransitionTooLong, Severity::Error, placed.row->sourceRow,
                                    placed.row->jd, column);
        p.amount = past;
        p.text = what;
        problems.push_back(p);
    };
    tooLong(behind - c.entryStart, SC::Transition, "超高缓和段起点越过" + behindName);
    tooLong(c.exitEnd - ahead, SC::Transition, "超高缓和段终点越过" + aheadName);
    // With no widening its ramp changes nothing, so its length is not held against the room.
    if (c.widening != 0) {
        tooLong(behind - c.wideningEntryStart, SC::WideningTransition, "加宽缓和段起点越过" + behindName);
        tooLong(c.wideningExitEnd - ahead, SC::WideningTransition, "加宽缓和段终点越过" + aheadName);
    }
}

// The 超高渐变率 of a curve: the outer edge's rise against the axis over
// the shorter of its two transitions.
void reportRate(const Placed& placed, const CrossSection& normal, std::vector<RouteProblem>& problems)
{
    const CurveSuperelevation& c = placed.curve;
    if (c.superelevation == 0) return;
    const bool insideRight = c.inside == CurveInside::Right;
    const SideSection& inner = insideRight ? normal.right : normal.left;
    const SideSection& outer = insideRight ? normal.left : normal.right;
    const double rise = outerEdgeTravel(inner, outer, c.axis, c.superelevation);
    // The same rise over the shorter transition is the steeper one, so that side governs the rate.
    const double length = std::min(c.entryEnd - c.entryStart, c.exitEnd - c.exitStart);
    // Keeps the division below from meeting a zero rise, and leaves out steps, which have no rate.
    if (!(rise > 0) || !(length > 0)) return;
    RouteProblem p = rowProblem(ProblemKind::SuperelevationRate, Severity::Warning, placed.row->sourceRow,
                                placed.row->jd, SC::Transition);
    // The p of 1/p: a rise of 0.25 m over 50 m gives 200. It is reported for information whatever
    // its size; no limit is applied here.
    p.given = length / rise;
    p.computed = length;
    p.amount = rise;
    problems.push_back(p);
}

std::vector<Placed> placeCurves(const SuperelevationTable& table, const JdTable* jdTable,
                                const std::vector<JdCurve>& curves, std::vector<RouteProblem>& problems)
{
    std::vector<Placed> placed;
    if (table.curves.empty()) return placed;
    // One problem on the first row stands for the whole table, since no row can be matched without
    // JDs.
    if (jdTable == nullptr || curves.empty()) {
        const CurveSuperelevationRow& first = table.curves.front();
        problems.push_back(
            rowProblem(ProblemKind::CurveRowsWithoutJds, Severity::Error, first.sourceRow, first.jd, SC::Jd));
        return placed;
    }
    std::vector<const CurveSuperelevationRow*> rowOfJd(jdTable->rows.size(), nullptr);
    for (const CurveSuperelevationRow& row : table.curves) {
        if (row.jd.empty()) continue;  // the reader named the empty cell
        const auto named = std::find_if(jdTable->rows.begin(), jdTable->rows.end(),
                                        [&](const JdRow& jd) { return jd.name == row.jd; });
        // Equals rows.size() when the name is unknown. `curve` then stays null and the row is
        // dropped before `at` is used as an index.
        const auto at = static_cast<std::size_t>(named - jdTable->rows.begin());
        const JdCurve* curve = nullptr;
        if (named != jdTable->rows.end()) {
            const auto found = std::find_if(curves.begin(), curves.end(),
                                            [at](const JdCurve& c) { return c.row == static_cast<int>(at); });
            if (found != curves.end() && found->hasCurve) curve = &*found;
        }
        if (curve == nullptr) {
            RouteProblem p = rowProblem(ProblemKind::NoSuchCurve, Severity::Error, row.sourceRow, row.jd, SC::Jd);
            p.text = row.jd;
            // Tells two cases apart: 1 when the JD exists but has no curve, 0 when no JD bears the
            // name.
            p.given = named != jdTable->rows.end() ? 1.0 : 0.0;
            problems.push_back(p);
            continue;
        }
        // The first row for a JD wins; later ones are reported with that row's number and not
        // placed, so a JD appears at most once in the result.
        if (const CurveSuperelevationRow* first = rowOfJd[at]) {
            RouteProblem p = rowProblem(ProblemKind::CurveRowTwice, Severity::Error, row.sourceRow, row.jd, SC::Jd);
            p.text = row.jd;
            p.given = first->sourceRow;
            problems.push_back(p);
            continue;
        }
        rowOfJd[at] = &row;
        placed.push_back({placeOnCurve(row.design, *curve), &row, curve, static_cast<int>(at)});
    }
    // The table may list JDs in any order, but checkCurves compares neighbours and the result is
    // promised in road order. Duplicates are already gone, so no two keys are equal.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.jdRow < b.jdRow; });
    return placed;
}

// Expects `placed` sorted by JD, because the overlap check looks only at the entry just before.
void checkCurves(const std::vector<Placed>& placed, const std::vector<JdCurve>& curves, const CrossSection& normal,
                 std::vector<RouteProblem>& problems)
{
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& here = placed[i];
        const CurveSuperelevationRow& row = *here.row;
        if (here.curve.superelevation < 0) {
            RouteProblem p = rowProblem(ProblemKind::SuperelevationOutside, Severity::Warning, row.sourceRow, row.jd,
                                        SC::Superelevation);
            p.given = here.curve.superelevation;
            p.text = turnName(here.jd->turn);
            problems.push_back(p);
        }
        if (here.curve.widening < 0) {
            RouteProblem p = rowProblem(ProblemKind::WideningOutside, Severity::Warning, row.sourceRow, row.jd,
                                        SC::Widening);
            p.given = -here.curve.widening;
            p.text = turnName(here.jd->turn);
            problems.push_back(p);
        }
        checkRoom(here, curves, problems);
        if (i > 0) {
            // Separate from the room check, which knows only the neighbour's ZH and HZ. Between an
            // HZ at 1000 and a ZH at 1040, an exit ending at 1030 and an entry starting at 1015
            // both have room, yet overlap by 15 m.
            const double overlap = endOf(placed[i - 1].curve) - startOf(here.curve);
            if (overlap > kOverlap) {
                RouteProblem p = rowProblem(ProblemKind::TransitionsOverlap, Severity::Error, row.sourceRow, row.jd,
                                            SC::Transition);
                p.amount = overlap;
                p.text = placed[i - 1].row->jd;
                problems.push_back(p);
            }
        }
        reportRate(here, normal, problems);
    }
}

// The curve (ZH to HZ) a station lies on, if any.
const JdCurve* curveAt(const std::vector<JdCurve>& curves, double station)
{
    for (const JdCurve& curve : curves) {
        // Both ends count as on the curve, so where one curve's HZ is the next one's ZH, the
        // earlier curve is taken.
        if (curve.hasCurve && station >= curve.KZH && station <= curve.KHZ) return &curve;
    }
    return nullptr;
}

void placeStations(const SuperelevationTable& table, const std::vector<JdCurve>& curves, const CrossSection& normal,
                   const StationMap& map, PlacedSuperelevation& out)
{
    const SlopeWidthRow* previous = nullptr;
    double previousStation = 0;
    for (const SlopeWidthRow& row : table.stations) {
        std::optional<double> station;
        // Without stretches in the map the displayed chainage already is the continuous station.
        if (map.stretches.empty()) {
            station = row.chainage.value;
        } else {
            const StationLookup lookup = continuousStation(map, row.chainage, row.occurrenceGiven);
            station = lookup.station;
            if (!station) {
                RouteProblem p =
                    rowProblem(ProblemKind::ProfileNotOnRoute, Severity::Error, row.sourceRow, "", SC::Chainage);
                p.text = notOnRouteText(lookup.problem.value_or(ChainageProblem::OffRoute), row.chainage);
                out.problems.push_back(p);
                continue;
            }
        }
        // Order is judged on continuous stations, as displayed chainages may repeat or jump. Only
        // accepted rows move the reference: after 100, rows at 90 and 95 are both refused.
        if (previous && *station <= previousStation + kSamePlace) {
            RouteProblem p =
                rowProblem(ProblemKind::SectionRowNotIncreasing, Severity::Error, row.sourceRow, "", SC::Chainage);
            p.given = row.chainage.value;
            p.computed = previous->chainage.value;
            out.problems.push_back(p);
            continue;
        }
        previous = &row;
        previousStation = *station;
        const SlopeWidthStation placed{*station, row.leftSlope.value_or(normal.left.crownSlope),
                                       row.rightSlope.value_or(normal.right.crownSlope), row.leftWidening,
                                       row.rightWidening};
        // Kept before the checks below, which only warn and do not remove the row.
        out.stations.push_back(placed);
        const JdCurve* curve = curveAt(curves, *station);
        if (curve == nullptr) continue;
        // On a curve the outer side never falls outward more than its crown
        // nor the inner side less, and only the inner side is widened.
        const bool insideRight = curve->turn > 0;
        // Slopes are positive falling outward. With a crown of 0.02 on both sides, full
        // superelevation of 0.06 takes the outer side from 0.02 through 0 to -0.06 and the inner
        // from 0.02 up to 0.06. An outer slope above 0.02 or an inner one below it therefore tilts
        // against the turn.
        const double go = insideRight ? normal.left.crownSlope : normal.right.crownSlope;
        const double gi = insideRight ? normal.right.crownSlope : normal.left.crownSlope;
        const double so = insideRight ? placed.leftSlope : placed.rightSlope;
        const double si = insideRight ? placed.rightSlope : placed.leftSlope;
        const SC outerSlope = insideRight ? SC::LeftSlope : SC::RightSlope;
        const SC innerSlope = insideRight ? SC::RightSlope : SC::LeftSlope;
        if (so > go + kSameSlope || si < gi - kSameSlope) {
            // When both sides are wrong, one warning is given and it points at the outer slope.
            const bool outerWrong = so > go + kSameSlope;
            RouteProblem p = rowProblem(ProblemKind::SuperelevationOutside, Severity::Warning, row.sourceRow, "",
                                        outerWrong ? outerSlope : innerSlope);
            p.given = outerWrong ? so : si;
            p.text = turnName(curve->turn);
            out.problems.push_back(p);
        }
        const double outerWidening = insideRight ? row.leftWidening : row.rightWidening;
        if (outerWidening > 0) {
            RouteProblem p = rowProblem(ProblemKind::WideningOutside, Severity::Warning, row.sourceRow, "",
                                        insideRight ? SC::LeftWidening : SC::RightWidening);
            p.given = outerWidening;
            p.text = turnName(curve->turn);
            out.problems.push_back(p);
        }
    }
}

}  // namespace

PlacedSuperelevation placeSuperelevation(const SuperelevationTable& table, const JdTable* jdTable,
                                         const std::vector<JdCurve>& curves, const CrossSection& normal,
                                         const StationMap& map)
{
    PlacedSuperelevation out;
    const std::vector<Placed> placed = placeCurves(table, jdTable, curves, out.problems);
    checkCurves(placed, curves, normal, out.problems);
    // `curves` and `curveRows` are filled in step, so the same index in both means the same curve.
    for (const Placed& p : placed) {
        out.curves.push_back(p.curve);
        out.curveRows.push_back(p.jdRow);
    }
    placeStations(table, curves, normal, map, out);
    // Stable, so several problems on one row keep the order in which the checks found them.
    std::stable_sort(out.problems.begin(), out.problems.end(),
                     [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
    return out;
}

}  // namespace tav::route
