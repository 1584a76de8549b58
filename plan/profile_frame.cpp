#include "profile_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "chainage_name.h"
#include "label_placer.h"
#include "number_text.h"

namespace tav::plan {

namespace {

// Curves are sampled every this many pixels along the screen.
constexpr double kCurveSamplePixels = 2;
// A curve shorter than this on the screen is drawn with its grades, and
// its dashed tangents are left out.
constexpr double kShortestCurve = 6;
constexpr double kShortestTangents = 6;
// The high or low point of a curve shorter than this on the screen is not named.
constexpr double kShortestNamedCurve = 30;
// Markers of one kind closer than this to the last drawn are left out.
constexpr double kMarkSpacing = 8;
// Points of the ground line closer than this to the last kept are dropped.
constexpr double kGroundTolerance = 0.5;

std::string metresText3(double value) { return threeDecimalText(value, "."); }

std::string radiusText(double radius)
{
    // A radius as the design writes it: whole metres without decimals.
    const double rounded = std::round(radius * 1000) / 1000;
    return plainNumberText(rounded, ".");
}

// The design line's height on the grade line ahead of `pvi`.
double lineHeight(const route::ProfilePvi& pvi, double grade, double station)
{
    return pvi.height + grade * (station - pvi.station);
}

bool hasCurve(const route::ProfilePvi& pvi) { return pvi.curve.kind != route::VerticalCurveKind::None; }

bool samePoint(ScreenPoint a, ScreenPoint b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

ScreenRect slack(const ScreenRect& area, double pixels) { return area.grownBy(pixels); }

void addSegment(std::vector<ScreenSegment>& into, const ScreenSegment& segment, const ScreenRect& clip)
{
    if (const auto inside = clipSegment(segment, clip)) into.push_back(*inside);
}

// The width of the widest of `lines`.
double widest(const LabelFont& font, const std::vector<std::string>& lines)
{
    double width = 0;
    for (const std::string& line : lines) width = std::max(width, font.width(line));
    return width;
}

OrientedBox uprightBox(ScreenPoint centre, double width, double height)
{
    OrientedBox box;
    box.centre = centre;
    box.halfLength = width / 2;
    box.halfHeight = height / 2;
    return box;
}

// A box written upward (text turned a quarter left), centred at `centre`.
OrientedBox risingBox(ScreenPoint centre, double length, double height)
{
    OrientedBox box;
    box.centre = centre;
    box.axisX = 0;
    box.axisY = -1;
    box.halfLength = length / 2;
    box.halfHeight = height / 2;
    return box;
}

// 1, 2 or 5 times a power of ten: the smallest step at least `minimum`.
double niceStep(double minimum)
{
    if (!(minimum > 0) || !std::isfinite(minimum)) return 1;
    double decade = std::pow(10.0, std::floor(std::log10(minimum)));
    for (int guard = 0; guard < 4; ++guard, decade *= 10) {
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            if (mantissa * decade >= minimum * (1 - 1e-12)) return mantissa * decade;
        }
    }
    return decade;
}

struct Composer {
    const ProfileViewModel& model;
    const ProfileFrameRequest& request;
    ProfileFrame frame;
    const ProfileTransform& view;
    double u;
    double firstStation;  // shown
    double lastStation;
    ScreenRect clip;
    LabelPlacer placer;       // lines and labels: a label's box keeps clear of both
    LabelPlacer labelsOnly;   // labels: a leader may cross a line, never a label
    // No wider than the narrowest label of each kind (its figures fewest):
    // a box this wide that has no room means the label has none.
    double narrowestChainage;
    double narrowestExtreme;
    double narrowestGrade;

    Composer(const ProfileViewModel& m, const ProfileFrameRequest& r)
        : model(m),
          request(r),
          view(r.view),
          u(r.unit),
          firstStation(stationAt(r.view, r.view.area.left)),
          lastStation(stationAt(r.view, r.view.area.right)),
          clip(slack(r.view.area, 4 * r.unit)),
          placer(r.view.area, 32 * r.unit),
          labelsOnly(r.view.area, 32 * r.unit),
          narrowestChainage(0.8 * r.labelFont.width("K0+000.000")),
          narrowestExtreme(0.8 * r.labelFont.width("最高点 K0+000.000 0.000")),
          narrowestGrade(0.8 * r.labelFont.width("0.000%  L=0.000"))
    {
        frame.layout = profileLayout(r.size, r.bandFont, !m.ground.empty(), r.unit);
    }

    // Places a label's box clear of the lines and labels so far.
    bool place(const OrientedBox& box)
    {
        if (!placer.place(box)) return false;
        labelsOnly.occupy(box);
        return true;
    }

    void label(std::vector<std::string> lines, const OrientedBox& box, ProfileLabelRole role)
    {
        frame.labels.push_back({std::move(lines), box, role});
    }

    void title()
    {
        std::string text = model.name.empty() ? std::string() : model.name + "  ";
        text += "纵断面图  " + profileScaleText(view, u);
        const double width = request.labelFont.width(text);
        const double height = request.labelFont.height;
        const OrientedBox box =
            uprightBox({view.area.left + 8 * u + width / 2, view.area.top + 6 * u + height / 2}, width, height);
        OrientedBox clear = box;
        clear.halfLength += 4 * u;
        clear.halfHeight += 4 * u;
        placer.occupy(clear);
        labelsOnly.occupy(clear);
        label({std::move(text)}, box, ProfileLabelRole::Title);
    }

    void heightGrid()
    {
        const double perMetre = view.pixelsPerMetre * view.exaggeration;
        if (!(perMetre > 0)) return;
        frame.gridStep = niceStep(40 * u / perMetre);
        const double low = heightAt(view, view.area.bottom);
        const double high = heightAt(view, view.area.top);
        const double first = std::ceil(low / frame.gridStep);
        const double last = std::floor(high / frame.gridStep);
        if (!(last - first < 400) || !(last >= first)) return;
        const auto lines = static_cast<long long>(last - first);
        for (long long k = 0; k <= lines; ++k) {
            const double height = (first + static_cast<double>(k)) * frame.gridStep;
            const double y = screenY(view, height);
            frame.gridLines.push_back({{view.area.left, y}, {view.area.right, y}});
            std::string text = plainNumberText(std::round(height * 1000) / 1000, ".");
            const double width = request.bandFont.width(text);
            label({std::move(text)},
                  uprightBox({frame.layout.headingRight - 4 * u - width / 2, y}, width, request.bandFont.height),
                  ProfileLabelRole::Ruler);
        }
    }

    // The PVIs whose grade lines or curves may show: one before the first
    // shown station to one after the last.
    std::pair<std::size_t, std::size_t> shownPvis() const
    {
        const auto& pvis = model.profile.pvis;
        const auto before = [](const route::ProfilePvi& p, double s) { return p.station < s; };
        auto first = std::lower_bound(pvis.begin(), pvis.end(), firstStation, before);
        auto last = std::lower_bound(pvis.begin(), pvis.end(), lastStation, before);
        const std::size_t from = first == pvis.begin() ? 0 : static_cast<std::size_t>(first - pvis.begin()) - 1;
        const std::size_t to = std::min(pvis.size(), static_cast<std::size_t>(last - pvis.begin()) + 1);
        return {from, to};
    }

    // The design line in road order: each grade line's straight part, each
    // vertical curve sampled; a curve too short on the screen to tell from
    // its grades joins them in one line, so a whole road at a glance is a
    // few long lines, not a thousand short ones.
    void designLine()
    {
        const auto& pvis = model.profile.pvis;
        const auto [from, to] = shownPvis();
        ScreenPolyline run;
        const auto closeRun = [&] {
            if (run.size() >= 2) frame.gradeLines.push_back(std::move(run));
            run.clear();
        };
        const auto extend = [&](const ScreenPolyline& piece) {
            if (piece.size() < 2) return;
            if (!run.empty() && !samePoint(run.back(), piece.front())) closeRun();
            for (const ScreenPoint p : piece)
                if (run.empty() || !samePoint(run.back(), p)) run.push_back(p);
        };
        for (std::size_t i = from; i < to; ++i) {
            const route::ProfilePvi& pvi = pvis[i];
            const ScreenPoint at = toScreen(view, pvi.station, pvi.height);
            if (clip.contains(at)) addMark(frame.pviMarks, at);
            if (hasCurve(pvi)) {
                const route::VerticalCurve& curve = pvi.curve;
                const double hStart = lineHeight(pvi, pvi.gradeIn, curve.startStation);
                const double hEnd = lineHeight(pvi, pvi.gradeOut, curve.endStation);
                const ScreenPoint first = toScreen(view, curve.startStation, hStart);
                const ScreenPoint last = toScreen(view, curve.endStation, hEnd);
                if (std::abs(last.x - first.x) >= kShortestTangents * u) {
                    addSegment(frame.tangents, {first, at}, clip);
                    addSegment(frame.tangents, {at, last}, clip);
                }
                for (const ScreenPoint end : {first, last})
                    if (clip.contains(end)) addMark(frame.curveEnds, end);
                if (curve.extremeStation) {
                    const ScreenPoint top = toScreen(view, *curve.extremeStation, curve.extremeHeight);
                    if (clip.contains(top)) addMark(frame.extremes, top);
                }
                ScreenPolyline sampled = sampleCurve(curve.startStation, curve.endStation);
                if (std::abs(last.x - first.x) < kShortestCurve * u) {
                    extend(sampled);
                } else {
                    closeRun();
                    if (sampled.size() >= 2) frame.curves.push_back(std::move(sampled));
                }
            }
            if (i + 1 >= pvis.size()) continue;
            const route::ProfilePvi& b = pvis[i + 1];
            const double start = hasCurve(pvi) ? pvi.curve.endStation : pvi.station;
            const double end = hasCurve(b) ? b.curve.startStation : b.station;
            if (!(end > start)) continue;
            const ScreenSegment piece{toScreen(view, start, lineHeight(pvi, pvi.gradeOut, start)),
                                      toScreen(view, end, lineHeight(pvi, pvi.gradeOut, end))};
            if (const auto inside = clipSegment(piece, clip)) extend({inside->a, inside->b});
        }
        closeRun();
    }

    // A marker is drawn only clear of the last of its kind, so that a whole
    // road of PVIs a few pixels apart is not a smear of discs.
    void addMark(std::vector<ScreenPoint>& marks, ScreenPoint at) const
    {
        if (!marks.empty() && std::abs(at.x - marks.back().x) < kMarkSpacing * u &&
            std::abs(at.y - marks.back().y) < kMarkSpacing * u) {
            return;
        }
        marks.push_back(at);
    }

    ScreenPolyline sampleCurve(double start, double end) const
    {
        ScreenPolyline line;
        const double a = std::max(start, firstStation);
        const double b = std::min(end, lastStation);
        if (!(b > a)) return line;
        const auto steps = static_cast<long long>(
            std::max(1.0, std::ceil((b - a) * view.pixelsPerMetre / (kCurveSamplePixels * u))));
        line.reserve(static_cast<std::size_t>(steps) + 1);
        for (long long k = 0; k <= steps; ++k) {
            const double s = k == steps ? b : a + (b - a) * static_cast<double>(k) / static_cast<double>(steps);
            if (const auto h = route::profileHeight(model.profile, s)) line.push_back(toScreen(view, s, *h));
        }
        return line;
    }

    void groundLine()
    {
        const auto& ground = model.ground;
        if (ground.size() < 2) return;
        const auto before = [](const route::GroundPoint& p, double s) { return p.station < s; };
        auto first = std::lower_bound(ground.begin(), ground.end(), firstStation, before);
        auto last = std::lower_bound(ground.begin(), ground.end(), lastStation, before);
        if (first != ground.begin()) --first;
        if (last != ground.end()) ++last;
        ScreenPolyline line;
        const double tolerance = kGroundTolerance * u;
        for (auto p = first; p != last; ++p) {
            const ScreenPoint at = toScreen(view, p->station, p->height);
            const bool end = std::next(p) == last;
            if (!line.empty() && !end && std::abs(at.x - line.back().x) < tolerance &&
                std::abs(at.y - line.back().y) < tolerance) {
                continue;
            }
            line.push_back(at);
        }
        if (line.size() >= 2) frame.ground.push_back(std::move(line));
    }

    void occupyLines(const std::vector<ScreenPolyline>& lines)
    {
        for (const ScreenPolyline& line : lines) occupyLine(placer, line, 12 * u, 2 * u);
    }

    std::vector<std::string> pviLines(const route::ProfilePvi& pvi, bool full) const
    {
        std::vector<std::string> lines;
        if (full && !pvi.name.empty()) lines.push_back(pvi.name);
        lines.push_back(route::chainageName(route::displayedChainage(model.stationMap, pvi.station)));
        if (!full) return lines;
        lines.push_back("H=" + metresText3(pvi.height));
        const route::VerticalCurve& curve = pvi.curve;
        if (!hasCurve(pvi)) return lines;
        lines.push_back("R=" + radiusText(curve.radius) +
                        (curve.kind == route::VerticalCurveKind::Circle ? std::string(" (圆)") : std::string()));
        if (std::abs(curve.T1 - curve.T2) < 5e-4) {
            lines.push_back("T=" + metresText3(curve.T1));
        } else {
            lines.push_back("T1=" + metresText3(curve.T1));
            lines.push_back("T2=" + metresText3(curve.T2));
        }
        lines.push_back("E=" + metresText3(curve.E));
        return lines;
    }

    void pviLabels()
    {
        const auto& pvis = model.profile.pvis;
        const auto [from, to] = shownPvis();
        // Curves first, the grade breaks and ends after them.
        for (const bool curves : {true, false}) {
            for (std::size_t i = from; i < to; ++i) {
                const route::ProfilePvi& pvi = pvis[i];
                if (hasCurve(pvi) != curves) continue;
                const ScreenPoint at = toScreen(view, pvi.station, pvi.height);
                if (!view.area.contains(at)) continue;
                // Clear of the PVI and of the curve under (or over) it.
                const auto h = route::profileHeight(model.profile, pvi.station);
                const double curveY = h ? screenY(view, *h) : at.y;
                placePviLabel(pvi, at, std::min(at.y, curveY), std::max(at.y, curveY));
            }
        }
    }

    // Where a PVI's label of `width` by `height` goes: above the PVI on a
    // leader, as the design drawings have it; where the lines leave no room
    // there (a sag under a steep grade), below it.
    // The label's box and its leader.
    using Spot = std::pair<OrientedBox, ScreenSegment>;
    [[nodiscard]] std::optional<Spot> pviSpot(ScreenPoint at, double top, double bottom, double width,
                                              double height) const
    {
        for (const double side : {-1.0, 1.0}) {
            const double from = side < 0 ? top : bottom;
            for (const double rise : {18.0, 40.0, 70.0}) {
                const double end = from + side * rise * u;
                const OrientedBox box = uprightBox({at.x, end + side * height / 2}, width, height);
                // The leader must not cross a label placed before.
                if (placer.fits(box) && labelsOnly.fits(segmentBox({{at.x, from + side * 2 * u}, {at.x, end}}, 0.5 * u)))
                    return Spot{box, ScreenSegment{at, {at.x, end}}};
            }
        }
        return std::nullopt;
    }

    // The whole label where it fits, else the chainage alone. A box no
    // larger than the narrowest chainage's is tried first, so that a PVI
    // with no room at all (a whole road at a glance) costs no text measured.
    void placePviLabel(const route::ProfilePvi& pvi, ScreenPoint at, double top, double bottom)
    {
        const double lineHeightPx = request.labelFont.height;
        const double pad = 3 * u;
        if (!pviSpot(at, top, bottom, narrowestChainage + 2 * pad, lineHeightPx + pad)) return;
        for (const bool full : {true, false}) {
            std::vector<std::string> lines = pviLines(pvi, full);
            const double width = widest(request.labelFont, lines) + 2 * pad;
            const double height = static_cast<double>(lines.size()) * lineHeightPx + pad;
            const std::optional<Spot> spot = pviSpot(at, top, bottom, width, height);
            if (!spot) continue;
            const auto& [box, leader] = *spot;
            place(box);
            placer.occupy(segmentBox(leader, 1 * u));
            labelsOnly.occupy(segmentBox(leader, 1 * u));
            frame.leaders.push_back(leader);
            label(std::move(lines), box, ProfileLabelRole::Pvi);
            return;
        }
    }

    void extremeLabels()
    {
        const auto [from, to] = shownPvis();
        for (std::size_t i = from; i < to; ++i) {
            const route::ProfilePvi& pvi = model.profile.pvis[i];
            if (!hasCurve(pvi) || !pvi.curve.extremeStation) continue;
            // A curve of a few pixels has no top or bottom to point at: a
            // whole road at a glance would be a row of them.
            if ((pvi.curve.endStation - pvi.curve.startStation) * view.pixelsPerMetre < kShortestNamedCurve * u) continue;
            const double station = *pvi.curve.extremeStation;
            const ScreenPoint at = toScreen(view, station, pvi.curve.extremeHeight);
            if (!view.area.contains(at)) continue;
            const bool crest = pvi.curve.convexity == route::Convexity::Crest;
            const double height = request.labelFont.height;
            const auto boxAt = [&](double side, double gap, double width) {
                return uprightBox({at.x, at.y + side * (gap * u + height / 2)}, width, height);
            };
            // Measured only where a box of the narrowest such text has room.
            bool room = false;
            for (const double side : {1.0, -1.0})
                for (const double gap : {6.0, 22.0, 40.0}) room = room || placer.fits(boxAt(side, gap, narrowestExtreme));
            if (!room) continue;
            std::string text = crest ? "最高点 " : "最低点 ";
            route::appendChainageName(text, route::displayedChainage(model.stationMap, station));
            text += " " + metresText3(pvi.curve.extremeHeight);
            const double width = request.labelFont.width(text);
            // Below a crest, above a sag: on the side away from the PVI,
            // as far as the curve's flanks ask; the other side last.
            bool placed = false;
            for (const double side : {crest ? 1.0 : -1.0, crest ? -1.0 : 1.0}) {
                for (const double gap : {6.0, 22.0, 40.0}) {
                    const OrientedBox box = boxAt(side, gap, width);
                    if (!place(box)) continue;
                    label({text}, box, ProfileLabelRole::Extreme);
                    placed = true;
                    break;
                }
                if (placed) break;
            }
        }
    }

    void gradeLabels()
    {
        const auto& pvis = model.profile.pvis;
        const auto [from, to] = shownPvis();
        const double height = request.labelFont.height;
        for (std::size_t i = from; i + 1 < pvis.size() && i < to; ++i) {
            const route::ProfilePvi& a = pvis[i];
            const route::ProfilePvi& b = pvis[i + 1];
            // In the middle of the grade line's straight part, where it has one.
            double start = hasCurve(a) ? a.curve.endStation : a.station;
            double end = hasCurve(b) ? b.curve.startStation : b.station;
            if (!(end > start)) {
                start = a.station;
                end = b.station;
            }
            const double middle = (start + end) / 2;
            const ScreenPoint p = toScreen(view, middle, lineHeight(a, a.gradeOut, middle));
            if (!view.area.contains(p)) continue;
            const ScreenPoint q = toScreen(view, end, lineHeight(a, a.gradeOut, end));
            double dx = q.x - p.x;
            double dy = q.y - p.y;
            const double norm = std::hypot(dx, dy);
            if (!(norm > 0)) continue;
            dx /= norm;
            dy /= norm;
            // The normal that points up the screen.
            const double nx = dy;
            const double ny = -dx;
            const auto boxAt = [&](double side, double width) {
                const double off = side * (height / 2 + 3 * u);
                OrientedBox box;
                box.centre = {p.x + nx * off, p.y + ny * off};
                box.axisX = dx;
                box.axisY = dy;
                box.halfLength = width / 2;
                box.halfHeight = height / 2;
                return box;
            };
            // Measured only where a box of the narrowest such text has room.
            if (!placer.fits(boxAt(1, narrowestGrade)) && !placer.fits(boxAt(-1, narrowestGrade))) continue;
            std::string text = gradeText(a.gradeOut) + "  L=" + metresText3(b.station - a.station);
            const double width = request.labelFont.width(text);
            for (const double side : {1.0, -1.0}) {
                const OrientedBox box = boxAt(side, width);
                if (place(box)) {
                    label({std::move(text)}, box, ProfileLabelRole::Grade);
                    break;
                }
            }
        }
    }

    void equations()
    {
        const double height = request.labelFont.height;
        for (const ProfileEquationMark& mark : model.equations) {
            if (mark.station < firstStation || mark.station > lastStation) continue;
            const double x = screenX(view, mark.station);
            // Across the drawing down to the band, whose stake there (the
            // equation's own chainage, ahead) it would strike through.
            frame.equationLines.push_back({{x, view.area.top}, {x, view.area.bottom}});
            const double length = request.labelFont.width(mark.text);
            // At the line's foot, else at its top where a grade crosses the foot.
            for (const double along : {view.area.bottom - 6 * u - length / 2, view.area.top + 6 * u + length / 2}) {
                const OrientedBox box = risingBox({x + height / 2 + 2 * u, along}, length, height);
                if (!place(box)) continue;
                label({mark.text}, box, ProfileLabelRole::Equation);
                break;
            }
        }
    }

    void band()
    {
        const ProfileLayout& layout = frame.layout;
        if (layout.rows.empty()) return;
        const ScreenRect& band = layout.band;
        frame.bandLines.push_back({{band.left, band.top}, {band.right, band.top}});
        for (const ScreenRect& row : layout.rows) frame.bandLines.push_back({{band.left, row.bottom}, {band.right, row.bottom}});
        frame.bandLines.push_back({{layout.headingRight, band.top}, {layout.headingRight, band.bottom}});
        for (std::size_t r = 0; r < layout.rows.size(); ++r) {
            const ScreenRect& row = layout.rows[r];
            const double width = request.bandFont.width(layout.headings[r]);
            label({layout.headings[r]},
                  uprightBox({(band.left + layout.headingRight) / 2, (row.top + row.bottom) / 2}, width,
                             request.bandFont.height),
                  ProfileLabelRole::BandHeading);
        }
        bandStakes();
    }

    void bandStakes()
    {
        const ProfileLayout& layout = frame.layout;
        const double column = request.bandFont.height + 2 * u;
        const long long every = intervalsApart(model.stakeInterval * view.pixelsPerMetre, column);
        const double left = layout.headingRight + column / 2;
        const double right = layout.band.right - column / 2;
        const auto before = [](const ProfileBandStake& s, double station) { return s.station < station; };
        auto first = std::lower_bound(model.stakes.begin(), model.stakes.end(), stationAt(view, left), before);
        const auto last = std::lower_bound(first, model.stakes.end(), stationAt(view, right), before);
        std::vector<const ProfileBandStake*> candidates;
        for (auto s = first; s != last; ++s) {
            if (s->regular && s->intervalIndex % every != 0) continue;
            candidates.push_back(&*s);
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const ProfileBandStake* a, const ProfileBandStake* b) { return a->rank < b->rank; });
        // One column per stake across the band, kept apart in x.
        LabelPlacer columns({layout.headingRight, layout.band.top, layout.band.right, layout.band.bottom}, 32 * u);
        const double bandMiddle = (layout.band.top + layout.band.bottom) / 2;
        const double bandHalf = (layout.band.bottom - layout.band.top) / 2 - 1 * u;
        for (const ProfileBandStake* stake : candidates) {
            const double x = screenX(view, stake->station);
            if (!columns.place(uprightBox({x, bandMiddle}, column, 2 * bandHalf))) continue;
            frame.bandLines.push_back({{x, layout.band.top}, {x, layout.band.top + 5 * u}});
            bandText(stake->chainageText, x, layout.rows[0], ProfileLabelRole::BandChainage);
            if (stake->height) bandText(metresText3(*stake->height), x, layout.rows[1], ProfileLabelRole::BandHeight);
            if (layout.rows.size() > 2 && stake->ground)
                bandText(metresText3(*stake->ground), x, layout.rows[2], ProfileLabelRole::BandGround);
        }
    }

    void bandText(std::string text, double x, const ScreenRect& row, ProfileLabelRole role)
    {
        const double length = request.bandFont.width(text);
        label({std::move(text)}, risingBox({x, (row.top + row.bottom) / 2}, length, request.bandFont.height), role);
    }
};

}  // namespace

double profileSideMargin(double unit) { return 30 * unit; }
double profileTopMargin(double unit) { return 130 * unit; }

ProfileLayout profileLayout(ScreenSize size, const LabelFont& bandFont, bool withGround, double unit)
{
    ProfileLayout layout;
    layout.headings = {"桩号", "设计高程"};
    if (withGround) layout.headings.emplace_back("地面高程");
    const double pad = 6 * unit;
    double headingWidth = 0;
    for (const std::string& heading : layout.headings) headingWidth = std::max(headingWidth, bandFont.width(heading));
    headingWidth = std::max(headingWidth, bandFont.width("0000.000"));
    layout.headingRight = headingWidth + 2 * pad;
    const double chainageRow = bandFont.width("K000+000.000(2)") + 2 * pad;
    const double heightRow = bandFont.width("0000.000") + 2 * pad;
    double bandHeight = chainageRow + heightRow * static_cast<double>(layout.headings.size() - 1);
    // A small window keeps at least half of itself for the drawing.
    if (bandHeight > size.height / 2) {
        layout.headings.clear();
        bandHeight = 0;
    }
    layout.band = {0, size.height - bandHeight, size.width, size.height};
    layout.drawing = {layout.headingRight, 0, size.width, size.height - bandHeight};
    double top = layout.band.top;
    for (std::size_t r = 0; r < layout.headings.size(); ++r) {
        const double height = r == 0 ? chainageRow : heightRow;
        layout.rows.push_back({0, top, size.width, top + height});
        top += height;
    }
    return layout;
}

std::string gradeText(double grade)
{
    const double percent = std::round(grade * 100 * 1000) / 1000;
    std::string text = percent > 0 ? "+" : "";
    text += threeDecimalText(percent == 0 ? 0.0 : percent, ".");
    text += '%';
    return text;
}

std::string profileScaleText(const ProfileTransform& view, double unit)
{
    // Pixels of this device per metre of paper.
    const double dotsPerMetre = 96 / 0.0254 * unit;
    const auto scale = [](double n) {
        // Three figures are enough for a scale read on the screen.
        if (!(n > 0) || !std::isfinite(n)) return std::string("?");
        const double magnitude = std::pow(10.0, std::max(0.0, std::floor(std::log10(n)) - 2));
        return plainNumberText(std::round(n / magnitude) * magnitude, ".");
    };
    return "横 1:" + scale(dotsPerMetre / view.pixelsPerMetre) + "  纵 1:" +
           scale(dotsPerMetre / (view.pixelsPerMetre * view.exaggeration));
}

ProfileFrame composeProfileFrame(const ProfileViewModel& model, const ProfileFrameRequest& request)
{
    Composer composer(model, request);
    composer.title();
    composer.heightGrid();
    composer.designLine();
    composer.groundLine();
    // The design line keeps every label off it; the ground line only the
    // PVIs' (the grades and the high and low points lie close along the
    // design line, where the ground often crosses it).
    composer.occupyLines(composer.frame.gradeLines);
    composer.occupyLines(composer.frame.curves);
    composer.extremeLabels();
    composer.gradeLabels();
    composer.occupyLines(composer.frame.ground);
    composer.pviLabels();
    composer.equations();
    composer.band();
    return std::move(composer.frame);
}

}  // namespace tav::plan
