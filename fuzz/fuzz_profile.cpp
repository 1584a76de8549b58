// Fuzz target: a profile file (变坡点表, with or without a [横断面] section)
// from outside, any bytes, read as `--profile` and the road's [纵断面]
// section read it, computed on a straight road with a 长链 and a 短链, and
// written back.
//
// For every input it checks what a surveyor relies on, and aborts with what
// does not hold written out:
//   - every problem names a row the file has (or 0) and has its Chinese line;
//   - a reading without errors writes back (appendProfileSection) to a text
//     that reads to the same rows: names, chainages, heights and curve values;
//   - a profile computed without errors has its PVIs in increasing station
//     order, curves that neither overlap nor pass its ends by more than
//     1 mm, and a finite height and grade at every 10 m between its ends;
//     no height before its first PVI or beyond its last.
// Crashes, undefined behaviour and leaks are found by the sanitizers the
// target is built with; hangs by libFuzzer's -timeout.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "profile.h"
#include "profile_file.h"
#include "stake_checks.h"
#include "stationing.h"

namespace {

using namespace tav::route;

[[noreturn]] void violated(const std::string& what) { tav::fuzz::violated("profile", what); }

int lineCount(std::string_view bytes)
{
    int lines = 1;
    for (const char c : bytes) {
        if (c == '\n' || c == '\r') ++lines;  // a bound, not the count
    }
    return lines;
}

// K0+000 to K20+000 continuous, a 长链 K5+000 = K4+980 and a 短链
// K12+000 = K12+050.
const StationMap& road()
{
    static const StationMap map = [] {
        Alignment alignment;
        Element line;
        line.length = 20'000;
        alignment.elements.push_back(line);
        alignment.equations = {{5000, 4980, "", 0}, {12000, 12050, "", 0}};
        return stationMap(alignment);
    }();
    return map;
}

bool sameRows(const ProfileTable& a, const ProfileTable& b)
{
    if (a.rows.size() != b.rows.size()) return false;
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        const ProfileRow& x = a.rows[i];
        const ProfileRow& y = b.rows[i];
        if (x.name != y.name || x.chainage != y.chainage || x.height != y.height || x.radius != y.radius ||
            x.radiusColumn != y.radiusColumn || x.tangent != y.tangent || x.tangent1 != y.tangent1 ||
            x.tangent2 != y.tangent2 || x.length != y.length || x.convexity != y.convexity ||
            x.ground != y.ground || x.checks.size() != y.checks.size())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ProfileReading reading = readProfileText(bytes);
    const int lines = lineCount(bytes);
    for (const RouteProblem& problem : reading.problems) {
        if (problem.row < 0 || problem.row > lines) violated("a problem names row " + std::to_string(problem.row));
        if (problemText(problem).empty()) violated("a problem without its text");
    }
    if (hasErrors(reading.problems)) return 0;

    std::string written;
    appendProfileSection(written, reading.profile);
    if (!reading.profile.rows.empty()) {
        const ProfileReading again = readProfileText(written);
        if (hasErrors(again.problems)) violated("the written profile reads with errors:\n" + written);
        if (!sameRows(reading.profile, again.profile)) violated("the written profile reads differently:\n" + written);
    }

    const ProfileComputation computed = computeProfile(reading.profile, road());
    if (hasErrors(computed.problems)) return 0;
    const Profile& profile = computed.profile;
    if (profile.pvis.size() < 2) violated("a profile without two PVIs computed without errors");
    for (std::size_t i = 1; i < profile.pvis.size(); ++i) {
        if (!(profile.pvis[i].station > profile.pvis[i - 1].station)) violated("PVIs out of station order");
    }
    double previousEnd = profile.pvis.front().station;
    for (const ProfilePvi& pvi : profile.pvis) {
        const VerticalCurve& curve = pvi.curve;
        if (curve.kind == VerticalCurveKind::None) continue;
        if (curve.startStation < previousEnd - 0.0011) violated("a curve overlaps the one behind or the start");
        previousEnd = curve.endStation;
    }
    if (previousEnd > profile.pvis.back().station + 0.0011) violated("a curve passes the last PVI");
    const double first = profile.pvis.front().station;
    const double last = profile.pvis.back().station;
    if (profileHeight(profile, first - 1) || profileHeight(profile, last + 1)) violated("a height outside");
    const double step = std::max(10.0, (last - first) / 2000);
    const auto steps = static_cast<long long>((last - first) / step);
    for (long long i = 0; i <= steps; ++i) {
        const double station = first + step * static_cast<double>(i);
        const auto height = profileHeight(profile, station);
        const auto grade = profileGrade(profile, station);
        if (!height || !std::isfinite(*height) || !grade || !std::isfinite(*grade))
            violated("no finite height or grade at " + std::to_string(station));
    }
    return 0;
}
