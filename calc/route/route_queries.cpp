#include "route_queries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace tav::route {

namespace {

// A station this close beyond an end is still the end: the rounding of a
// chainage typed to the 0.1 mm and taken through the station map.
constexpr double endTolerance = 1e-6;

// A foot found this close beyond an element's end is at the end: the
// rounding of a projection at coordinates of millions of metres.
constexpr double footTolerance = 1e-7;

// Two feet closer than this along the road are one foot, found from both
// elements of a joint.
constexpr double sameFoot = 1e-3;

// The tangent turns by more than this at a kink between two elements: an
// angle point without a curve, or two lines of an imported alignment.
constexpr double kinkAngle = 1e-9;

// A Newton step below this ends the iteration: far under the 0.1 mm of a
// round trip, about the rounding of the coordinates themselves.
constexpr double convergedStep = 1e-8;

// Bounds on the work for one element, so that a hostile alignment costs
// bounded time.
constexpr int mostIterations = 60;
constexpr int mostSamples = 512;

constexpr double infinity = std::numeric_limits<double>::infinity();

struct Vec {
    double x = 0;
    double y = 0;
};

Vec between(PlanPoint from, PlanPoint to) { return {to.x - from.x, to.y - from.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
Vec tangentOf(double azimuth) { return {std::cos(azimuth), std::sin(azimuth)}; }
// Square to the right of the tangent: north-east coordinates, clockwise azimuths.
Vec rightOf(double azimuth) { return {-std::sin(azimuth), std::cos(azimuth)}; }

struct Box {
    double minX = infinity, minY = infinity;
    double maxX = -infinity, maxY = -infinity;

    void add(PlanPoint p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    void add(const Box& b)
    {
        minX = std::min(minX, b.minX);
        minY = std::min(minY, b.minY);
        maxX = std::max(maxX, b.maxX);
        maxY = std::max(maxY, b.maxY);
    }
    void inflate(double by)
    {
        minX -= by;
        minY -= by;
        maxX += by;
        maxY += by;
    }
    [[nodiscard]] double nearestDistance(PlanPoint p) const
    {
        const double dx = std::max({minX - p.x, 0.0, p.x - maxX});
        const double dy = std::max({minY - p.y, 0.0, p.y - maxY});
        return std::hypot(dx, dy);
    }
    // The same, squared: the search compares boxes without a square root.
    [[nodiscard]] double nearestDistanceSquared(PlanPoint p) const
    {
        const double dx = std::max({minX - p.x, 0.0, p.x - maxX});
        const double dy = std::max({minY - p.y, 0.0, p.y - maxY});
        return dx * dx + dy * dy;
    }
    [[nodiscard]] double farthestDistance(PlanPoint p) const
    {
        const double dx = std::max(std::abs(p.x - minX), std::abs(p.x - maxX));
        const double dy = std::max(std::abs(p.y - minY), std::abs(p.y - maxY));
        return std::hypot(dx, dy);
    }
};

double largestCurvature(const Element& element)
{
    return std::max(std::abs(element.startCurvature), std::abs(element.endCurvature));
}

// A box sure to hold the whole element: its points at eight equal steps,
// widened by the most a piece between two of them can bulge from its chord.
// A piece of length h whose curvature stays below K lies within the lens of
// two arcs of radius 1/K on its chord, no thicker than the sagitta K h² / 8
// (and never farther than h / 2 from an end).
Box boxOf(const Element& element)
{
    Box box;
    box.add(element.start);
    if (element.kind == ElementKind::Line || element.length <= 0) {
        box.add(endPose(element).point);
        return box;
    }
    constexpr int steps = 8;
    const double h = element.length / steps;
    for (int i = 1; i <= steps; ++i) box.add(poseAlong(element, h * i).point);
    const double k = largestCurvature(element);
    const double bulge = std::min(0.5 * h, k * h * h / 8.0);
    box.inflate(bulge * 1.01 + 1e-9);
    return box;
}

// The tangent condition on an element: the projection of the point on the
// tangent at s, positive while the foot lies ahead.
struct Probe {
    double s = 0;
    Pose pose;
    double along = 0;   // (P - C(s)) · T(s)
    double offset = 0;  // (P - C(s)) · N(s), right positive
};

Probe probe(const Element& element, PlanPoint point, double s)
{
    Probe p;
    p.s = s;
    p.pose = poseAlong(element, s);
    const Vec d = between(p.pose.point, point);
    p.along = dot(d, tangentOf(p.pose.azimuth));
    p.offset = dot(d, rightOf(p.pose.azimuth));
    return p;
}

// A perpendicular foot where the distance to the point is least along the
// element (a local minimum: 1 - curvature · offset > 0).
struct Foot {
    int element = -1;
    double s = 0;
    double station = 0;
    double distance = 0;
    double offset = 0;
    double azimuth = 0;
};

bool isNearestAlong(const Probe& p) { return 1.0 - p.pose.curvature * p.offset > 0; }

Foot footOf(int index, const Element& element, const Probe& p)
{
    return Foot{index, p.s, element.startStation + p.s, std::abs(p.offset), p.offset, p.pose.azimuth};
}

// The root of the tangent condition in [a, b], where it is positive at a and
// negative at b: Newton's method on its derivative -1 + curvature · offset,
// falling back to halving the bracket whenever a step would leave it.
Probe solveInBracket(const Element& element, PlanPoint point, double a, double b, double start)
{
    Probe p = probe(element, point, std::clamp(start, a, b));
    for (int iteration = 0; iteration < mostIterations; ++iteration) {
        if (p.along == 0) break;
        if (p.along > 0) a = p.s;
        else b = p.s;
        const double slope = -1.0 + p.pose.curvature * p.offset;
        double next = 0.5 * (a + b);
        bool newton = false;
        if (slope < 0) {
            const double candidate = p.s - p.along / slope;
            if (candidate >= a && candidate <= b) {
                next = candidate;
                newton = true;
            }
        }
        const double step = std::abs(next - p.s);
        p = probe(element, point, next);
        if ((newton && step < convergedStep) || b - a < convergedStep) break;
    }
    return p;
}

// The right of a tangent: square to it, clockwise.
Vec rightOfTangent(Vec t) { return {-t.y, t.x}; }

struct ElementFacts {
    Box box;
    Pose end;
    Vec startTangent;  // of the start and end azimuths, worked out once
    Vec endTangent;
    bool kinkAtStart = false;
    // A clothoid's samples for the search of its feet, [firstSample,
    // firstSample + samples) of the index's table; none where the table was
    // full (they are then computed for each point).
    int samples = 0;
    std::size_t firstSample = 0;
};

// A clothoid's point and tangent at one of its samples, computed once for
// every point asked: the tangent condition there is then two products.
struct Sample {
    double s = 0;
    PlanPoint point;
    Vec tangent;
};

// The most samples the index keeps over all its clothoids (40 bytes each):
// a hostile alignment of a million sharp spirals falls back to computing
// them point by point rather than holding gigabytes.
constexpr std::size_t mostKeptSamples = std::size_t{1} << 20;

// How many pieces a clothoid's sign changes are looked for over when the
// point may lie inside its sharpest radius.
int sampleCountOf(const Element& element)
{
    const double length = element.length;
    const double turn = std::abs(element.endCurvature * length - element.startCurvature * length);
    return std::clamp(static_cast<int>(std::ceil(turn / 0.05 + largestCurvature(element) * length)), 16, mostSamples);
}

// The candidates of one search, nearest first by their box.
struct Pending {
    double distance = 0;  // squared
    int node = 0;
    friend bool operator<(const Pending& a, const Pending& b) { return a.distance > b.distance; }
};

}  // namespace

std::optional<int> elementAt(const Alignment& alignment, double station)
{
    const std::vector<Element>& elements = alignment.elements;
    if (elements.empty() || !std::isfinite(station)) return std::nullopt;
    if (station < startStation(alignment) - endTolerance || station > endStation(alignment) + endTolerance)
        return std::nullopt;
    const auto after = std::upper_bound(elements.begin(), elements.end(), station,
                                        [](double s, const Element& e) { return s < e.startStation; });
    if (after == elements.begin()) return 0;
    return static_cast<int>(after - elements.begin()) - 1;
}

std::optional<Pose> poseAtStation(const Alignment& alignment, double station)
{
    const std::optional<int> index = elementAt(alignment, station);
    if (!index) return std::nullopt;
    const Element& element = alignment.elements[static_cast<std::size_t>(*index)];
    return poseAlong(element, std::clamp(station - element.startStation, 0.0, element.length));
}

std::optional<StationedPoint> pointAtStation(const Alignment& alignment, double station, double offset)
{
    if (!std::isfinite(offset)) return std::nullopt;
    const std::optional<int> index = elementAt(alignment, station);
    if (!index) return std::nullopt;
    const Element& element = alignment.elements[static_cast<std::size_t>(*index)];
    const Pose pose = poseAlong(element, std::clamp(station - element.startStation, 0.0, element.length));
    return StationedPoint{station, offset, offsetPoint(pose, offset), pose.azimuth, *index};
}

// A hierarchy of boxes over runs of consecutive elements. A road's elements
// follow each other on the ground, so halving the run in road order gives
// tight boxes; a query descends only into boxes near enough to matter.
struct ReverseIndex::Data {
    struct Node {
        Box box;
        int first = 0;  // elements [first, last)
        int last = 0;
        int left = -1;  // children, -1 for a leaf (one element)
        int right = -1;
    };

    // The index keeps its own copy of the chain, so that it stays valid
    // whatever becomes of the alignment it was built from.
    Alignment alignment;
    std::vector<ElementFacts> facts;
    std::vector<Node> nodes;
    std::vector<Sample> samples;  // of the clothoids, each from its start to its end

    int build(int first, int last)
    {
        const int index = static_cast<int>(nodes.size());
        nodes.push_back(Node{{}, first, last, -1, -1});
        if (last - first == 1) {
            nodes[static_cast<std::size_t>(index)].box = facts[static_cast<std::size_t>(first)].box;
            return index;
        }
        const int middle = first + (last - first) / 2;
        const int left = build(first, middle);
        const int right = build(middle, last);
        Node& node = nodes[static_cast<std::size_t>(index)];
        node.left = left;
        node.right = right;
        node.box = nodes[static_cast<std::size_t>(left)].box;
        node.box.add(nodes[static_cast<std::size_t>(right)].box);
        return index;
    }

    // Every foot of the point on one element, appended to `feet`.
    void feetOn(int index, PlanPoint point, std::vector<Foot>& feet) const
    {
        const Element& element = alignment.elements[static_cast<std::size_t>(index)];
        const ElementFacts& fact = facts[static_cast<std::size_t>(index)];
        const double length = element.length;

        // Outside the corner of a kink neither element has a foot; the
        // corner itself is the nearest point there.
        if (fact.kinkAtStart) {
            const Pose& previousEnd = facts[static_cast<std::size_t>(index) - 1].end;
            const Vec d = between(element.start, point);
            const double aheadOfPrevious =
                dot(between(previousEnd.point, point), facts[static_cast<std::size_t>(index) - 1].endTangent);
            const double behindThis = dot(d, fact.startTangent);
            if (aheadOfPrevious > 0 && behindThis < 0) {
                const double mean = previousEnd.azimuth +
                                    0.5 * std::remainder(element.startAzimuth - previousEnd.azimuth,
                                                         2.0 * std::numbers::pi);
                const double distance = std::hypot(d.x, d.y);
                const double side = dot(d, rightOf(mean)) < 0 ? -1.0 : 1.0;
                feet.push_back(Foot{index, 0, element.startStation, distance, side * distance, element.startAzimuth});
            }
        }
        if (length <= 0) return;

        switch (element.kind) {
        case ElementKind::Line: {
            const Vec d = between(element.start, point);
            const double s = dot(d, fact.startTangent);
            if (s < -footTolerance || s > length + footTolerance) return;
            const double offset = dot(d, rightOfTangent(fact.startTangent));
            feet.push_back(Foot{index, std::clamp(s, 0.0, length), element.startStation + std::clamp(s, 0.0, length),
                                std::abs(offset), offset, element.startAzimuth});
            return;
        }
        case ElementKind::Arc: {
            // The nearest point of the circle lies on the ray from its
            // centre through the point.
            const double k = element.startCurvature;
            if (k == 0) return;
            const Vec toCentre = rightOfTangent(fact.startTangent);
            const PlanPoint centre{element.start.x + toCentre.x / k, element.start.y + toCentre.y / k};
            const Vec u = between(centre, point);
            const double reach = std::hypot(u.x, u.y);
            if (reach == 0) return;  // at the centre every point of the arc is as near
            const double sign = k > 0 ? 1.0 : -1.0;
            // The point on the circle in the direction u has the tangent
            // whose right normal is -sign · u.
            const double azimuth = std::atan2(sign * u.x, -sign * u.y);
            const double turn = std::abs(k) * length;
            const double swept =
                0.5 * turn + std::remainder(sign * (azimuth - element.startAzimuth) - 0.5 * turn, 2.0 * std::numbers::pi);
            const double s = swept / std::abs(k);
            if (s < -footTolerance || s > length + footTolerance) return;
            const Probe p = probe(element, point, std::clamp(s, 0.0, length));
            feet.push_back(footOf(index, element, p));
            return;
        }
        case ElementKind::Clothoid: {
            const double startAlong = dot(between(element.start, point), fact.startTangent);
            const double endAlong = dot(between(fact.end.point, point), fact.endTangent);
            const double k = largestCurvature(element);
            if (k * fact.box.farthestDistance(point) < 1.0) {
                // Nearer to every point of the element than its smallest
                // radius: the tangent condition falls all along it, so it has
                // at most one root, there when it changes sign.
                if (startAlong < -footTolerance || endAlong > footTolerance) return;
                const Vec chord = between(element.start, fact.end.point);
                const double chordSquared = dot(chord, chord);
                const double start =
                    chordSquared > 0 ? dot(between(element.start, point), chord) / chordSquared * length : 0.0;
                const Probe p = solveInBracket(element, point, 0, length, start);
                if (isNearestAlong(p)) feet.push_back(footOf(index, element, p));
                return;
            }
            // Far inside a sharp spiral the condition may turn back: look for
            // each change of sign from ahead to behind over short pieces, on
            // the samples kept in the index where it has them.
            if (fact.samples > 0) {
                const Sample* kept = samples.data() + fact.firstSample;
                const auto alongAt = [&](const Sample& at) { return dot(between(at.point, point), at.tangent); };
                double previous = alongAt(kept[0]);
                for (int i = 1; i <= fact.samples; ++i) {
                    const double next = alongAt(kept[i]);
                    if (previous >= 0 && next < 0) {
                        // Started where the condition, straight between the two
                        // samples, would cross zero.
                        const double a = kept[i - 1].s;
                        const double b = kept[i].s;
                        const double start = a + (b - a) * previous / (previous - next);
                        const Probe p = solveInBracket(element, point, a, b, start);
                        if (isNearestAlong(p)) feet.push_back(footOf(index, element, p));
                    } else if (i == fact.samples && std::abs(next) <= footTolerance) {
                        const Probe p = probe(element, point, length);
                        if (isNearestAlong(p)) feet.push_back(footOf(index, element, p));
                    }
                    previous = next;
                }
                return;
            }
            const int count = sampleCountOf(element);
            const double h = length / count;
            Probe previous = probe(element, point, 0);
            for (int i = 1; i <= count; ++i) {
                const Probe next = probe(element, point, i == count ? length : h * i);
                if (previous.along >= 0 && next.along < 0) {
                    const Probe p = solveInBracket(element, point, previous.s, next.s, 0.5 * (previous.s + next.s));
                    if (isNearestAlong(p)) feet.push_back(footOf(index, element, p));
                } else if (i == count && std::abs(next.along) <= footTolerance && isNearestAlong(next)) {
                    feet.push_back(footOf(index, element, next));
                }
                previous = next;
            }
            return;
        }
        }
    }
};

ReverseIndex::ReverseIndex(const Alignment& alignment) : data_(std::make_unique<Data>())
{
    data_->alignment.elements = alignment.elements;
    const std::vector<Element>& elements = data_->alignment.elements;
    data_->facts.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ElementFacts fact;
        fact.box = boxOf(elements[i]);
        fact.end = endPose(elements[i]);
        fact.startTangent = tangentOf(elements[i].startAzimuth);
        fact.endTangent = tangentOf(fact.end.azimuth);
        if (i > 0) {
            const double previousEnd = data_->facts[i - 1].end.azimuth;
            fact.kinkAtStart =
                std::abs(std::remainder(elements[i].startAzimuth - previousEnd, 2.0 * std::numbers::pi)) > kinkAngle;
        }
        const Element& element = elements[i];
        if (element.kind == ElementKind::Clothoid && element.length > 0) {
            const int count = sampleCountOf(element);
            if (data_->samples.size() + static_cast<std::size_t>(count) + 1 <= mostKeptSamples) {
                fact.samples = count;
                fact.firstSample = data_->samples.size();
                // At the same places as the search point by point takes them.
                const double h = element.length / count;
                for (int j = 0; j <= count; ++j) {
                    const double along = j == count ? element.length : h * j;
                    const Pose pose = poseAlong(element, along);
                    data_->samples.push_back(Sample{along, pose.point, tangentOf(pose.azimuth)});
                }
            }
        }
        data_->facts.push_back(fact);
    }
    if (!elements.empty()) {
        data_->nodes.reserve(2 * elements.size());
        data_->build(0, static_cast<int>(elements.size()));
    }
}

ReverseIndex::~ReverseIndex() = default;
ReverseIndex::ReverseIndex(ReverseIndex&&) noexcept = default;
ReverseIndex& ReverseIndex::operator=(ReverseIndex&&) noexcept = default;

ReverseResult ReverseIndex::locate(PlanPoint point, double offsetLimit) const
{
    ReverseResult result;
    const Data& data = *data_;
    if (data.nodes.empty() || !std::isfinite(point.x) || !std::isfinite(point.y)) return result;
    const std::vector<Element>& elements = data.alignment.elements;

    // Beyond BP or EP along the tangent there, the end itself is the
    // route's nearest point unless a foot elsewhere is nearer.
    const Element& first = elements.front();
    const Pose& last = data.facts.back().end;
    const double behindStart = -dot(between(first.start, point), tangentOf(first.startAzimuth));
    const double pastEnd = dot(between(last.point, point), tangentOf(last.azimuth));
    double best = infinity;
    if (behindStart > footTolerance) {
        const Vec d = between(first.start, point);
        best = std::min(best, std::hypot(d.x, d.y));
    }
    if (pastEnd > footTolerance) {
        const Vec d = between(last.point, point);
        best = std::min(best, std::hypot(d.x, d.y));
    }
    const double endDistance = best;

    // Nearest first: the boxes in the order of their distance from the
    // point, until the nearest left is farther than anything that could still
    // change the answer: a foot nearer than the best so far, or, within the
    // offset limit, a second foot nearer than the second so far. A road that
    // comes back beside itself then costs what a straight one does: the
    // neighbouring leg's boxes are opened only while they can hold a nearer
    // foot. Of feet equally near, the one of lower station is the nearest,
    // whatever order the boxes are opened in.
    const auto nearer = [](const Foot& a, const Foot& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.station < b.station);
    };
    thread_local std::vector<Foot> feet;
    feet.clear();
    const Foot* nearest = nullptr;
    double second = infinity;  // the nearest foot apart from the nearest one's place
    const auto rank = [&] {
        nearest = nullptr;
        for (const Foot& foot : feet)
            if (nearest == nullptr || nearer(foot, *nearest)) nearest = &foot;
        second = infinity;
        for (const Foot& foot : feet)
            if (std::abs(foot.station - nearest->station) > sameFoot) second = std::min(second, foot.distance);
    };
    // The bound only shrinks as feet are found, but for a nearest foot
    // replaced by one within sameFoot of the second's place: the second is
    // then another foot, at most sameFoot farther (two feet that close along
    // the road are that close on the ground). A box is therefore left out
    // when it is farther than the bound by more than that.
    const auto boundNow = [&] {
        return std::max(std::min(best, nearest ? nearest->distance : infinity), std::min(offsetLimit, second));
    };
    const auto squared = [](double d) { return d * d; };
    thread_local std::vector<Pending> pending;
    pending.clear();
    // The box opened next: the nearer child of the last one goes on at once
    // when nothing waiting is nearer, without a turn through the heap.
    Pending next{data.nodes.front().box.nearestDistanceSquared(point), 0};
    bool haveNext = true;
    double bound = boundNow();
    while (true) {
        if (!haveNext) {
            if (pending.empty()) break;
            std::pop_heap(pending.begin(), pending.end());
            next = pending.back();
            pending.pop_back();
        }
        haveNext = false;
        if (next.distance > squared(bound)) break;  // every box left is as far or farther
        const Data::Node& node = data.nodes[static_cast<std::size_t>(next.node)];
        if (node.left < 0) {
            const std::size_t before = feet.size();
            data.feetOn(node.first, point, feet);
            if (feet.size() != before) {
                rank();
                bound = boundNow();
            }
            continue;
        }
        const double keep = squared(bound + sameFoot);
        Pending left{data.nodes[static_cast<std::size_t>(node.left)].box.nearestDistanceSquared(point), node.left};
        Pending right{data.nodes[static_cast<std::size_t>(node.right)].box.nearestDistanceSquared(point), node.right};
        if (right.distance < left.distance) std::swap(left, right);  // left the nearer
        if (right.distance <= keep) {
            pending.push_back(right);
            std::push_heap(pending.begin(), pending.end());
        }
        if (left.distance > keep) continue;
        if (pending.empty() || left.distance <= pending.front().distance) {
            next = left;
            haveNext = true;
        } else {
            pending.push_back(left);
            std::push_heap(pending.begin(), pending.end());
        }
    }

    if (nearest == nullptr || endDistance < nearest->distance) {
        if (endDistance == infinity) return result;  // no foot at all
        const Vec toStart = between(first.start, point);
        const Vec toEnd = between(last.point, point);
        const bool atStart = behindStart > footTolerance &&
                             (pastEnd <= footTolerance || std::hypot(toStart.x, toStart.y) <= std::hypot(toEnd.x, toEnd.y));
        if (atStart) {
            result.where = ReverseResult::Where::BeforeStart;
            result.beyond = behindStart;
            result.element = 0;
            // The foot on BP's tangent produced backwards: its station
            // before BP's and the offset square to that tangent.
            result.station = first.startStation - behindStart;
            result.azimuth = first.startAzimuth;
            result.offset = dot(toStart, rightOf(first.startAzimuth));
        } else {
            result.where = ReverseResult::Where::AfterEnd;
            result.beyond = pastEnd;
            result.element = static_cast<int>(elements.size()) - 1;
            result.station = endStation(data.alignment) + pastEnd;
            result.azimuth = last.azimuth;
            result.offset = dot(toEnd, rightOf(last.azimuth));
        }
        return result;
    }

    result.where = ReverseResult::Where::OnRoute;
    result.station = nearest->station;
    result.offset = nearest->offset;
    result.element = nearest->element;
    result.azimuth = nearest->azimuth;
    const Foot* other = nullptr;
    for (const Foot& foot : feet) {
        if (foot.distance > offsetLimit || std::abs(foot.station - nearest->station) <= sameFoot) continue;
        if (other == nullptr || nearer(foot, *other)) other = &foot;
    }
    if (other != nullptr) {
        result.anotherFoot = true;
        result.anotherStation = other->station;
    }
    return result;
}

}  // namespace tav::route
