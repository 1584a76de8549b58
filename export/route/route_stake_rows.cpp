#include "route_stake_rows.h"

#include <cmath>
#include <numbers>
#include <unordered_set>

#include "chainage_name.h"
#include "kilometre_form.h"
#include "number_text.h"

namespace tav::route {

namespace {

void appendOccurrence(std::string& out, const Chainage& chainage)
{
    if (chainage.occurrence <= 1) return;
    out.push_back('(');
    out.append(std::to_string(chainage.occurrence));
    out.push_back(')');
}

// K3+020 at a whole metre (as the single curve names its stakes), K3+020.500
// elsewhere, and the occurrence of a repeat.
void appendStakeChainage(std::string& out, const Chainage& chainage)
{
    const double whole = std::round(chainage.value);
    if (std::abs(chainage.value - whole) < 0.0005) {
        appendKilometreForm(out, whole, 0);
    } else {
        appendKilometreText(out, chainage.value);
    }
    appendOccurrence(out, chainage);
}

// The name in the point files, as the single curve's files name theirs:
// the stake's chainage (K3+020), a named point's chainage to the millimetre
// and its kind (K3+217.403ZH, K50+622.760DL at a 断链, by its back
// chainage); a 长链's repeat adds -2, -3 (K50+622-2), ASCII throughout.
std::string fileName(const RouteStake& stake)
{
    std::string name;
    Chainage chainage = stake.chainage;
    switch (stake.kind) {
    case StakeKind::Regular:
    case StakeKind::Extra: {
        const double whole = std::round(chainage.value);
        if (std::abs(chainage.value - whole) < 0.0005) {
            appendKilometreForm(name, whole, 0);
        } else {
            appendKilometreText(name, chainage.value);
        }
        break;
    }
    case StakeKind::Key:
        appendKilometreText(name, chainage.value);
        name.append(keyPointName(stake.key));
        break;
    case StakeKind::Equation:
        if (stake.backChainage) chainage = *stake.backChainage;
        appendKilometreText(name, chainage.value);
        name.append("DL");
        break;
    case StakeKind::Section:
        appendKilometreText(name, chainage.value);
        name.append(sectionPointCode(stake.sectionPoint));
        break;
    }
    if (chainage.occurrence > 1) name.append("-").append(std::to_string(chainage.occurrence));
    return name;
}

}  // namespace

std::string_view sectionPointName(SectionPointKind kind) noexcept
{
    switch (kind) {
    case SectionPointKind::Start: return "超高起点";
    case SectionPointKind::TwoWay:
    case SectionPointKind::TwoWayOut: return "双坡";
    case SectionPointKind::OneWay:
    case SectionPointKind::OneWayOut: return "单坡";
    case SectionPointKind::Full:
    case SectionPointKind::FullEnd: return "全超高";
    case SectionPointKind::End: return "超高终点";
    }
    return "";
}

std::string_view sectionPointCode(SectionPointKind kind) noexcept
{
    switch (kind) {
    case SectionPointKind::Start: return "CGQ";
    case SectionPointKind::TwoWay:
    case SectionPointKind::TwoWayOut: return "SP";
    case SectionPointKind::OneWay:
    case SectionPointKind::OneWayOut: return "DP";
    case SectionPointKind::Full:
    case SectionPointKind::FullEnd: return "QCG";
    case SectionPointKind::End: return "CGZ";
    }
    return "";
}

std::string_view keyPointName(KeyPointKind kind) noexcept
{
    switch (kind) {
    case KeyPointKind::BP: return "BP";
    case KeyPointKind::EP: return "EP";
    case KeyPointKind::ZH: return "ZH";
    case KeyPointKind::HY: return "HY";
    case KeyPointKind::QZ: return "QZ";
    case KeyPointKind::YH: return "YH";
    case KeyPointKind::HZ: return "HZ";
    case KeyPointKind::ZY: return "ZY";
    case KeyPointKind::YZ: return "YZ";
    case KeyPointKind::GQ: return "GQ";
    case KeyPointKind::JD: return "JD";
    }
    return "";
}

std::string stakeTableName(const RouteStake& stake)
{
    std::string name;
    switch (stake.kind) {
    case StakeKind::Regular:
    case StakeKind::Extra: appendStakeChainage(name, stake.chainage); break;
    case StakeKind::Key:
        name.append(keyPointName(stake.key));
        if (stake.key == KeyPointKind::JD && stake.jd >= 0) name.append(std::to_string(stake.jd));
        name.push_back(' ');
        appendChainageName(name, stake.chainage);
        break;
    case StakeKind::Equation:
        // Written as design documents write an equation; the two chainages
        // name the place, so neither carries an occurrence.
        name.append("断链 ");
        if (stake.backChainage) {
            appendKilometreText(name, stake.backChainage->value);
            name.push_back('=');
        }
        appendKilometreText(name, stake.chainage.value);
        break;
    case StakeKind::Section:
        name.append(sectionPointName(stake.sectionPoint)).push_back(' ');
        appendChainageName(name, stake.chainage);
        break;
    }
    return name;
}

std::string stakeNote(const RouteStake& stake)
{
    std::string note;
    switch (stake.kind) {
    case StakeKind::Regular:
    case StakeKind::Extra: break;
    case StakeKind::Key:
        note.append(keyPointName(stake.key));
        if (stake.key == KeyPointKind::JD && stake.jd >= 0) note.append(std::to_string(stake.jd));
        break;
    case StakeKind::Section: note.append(sectionPointName(stake.sectionPoint)); break;
    case StakeKind::Equation: note = stakeTableName(stake); break;
    }
    return note;
}

double packedDmsTenthSecond(double azimuth)
{
    constexpr long long kTenthsPerTurn = 360LL * 36000;
    const double degrees = azimuth * (180.0 / std::numbers::pi);
    long long tenths = std::llround(degrees * 36000.0) % kTenthsPerTurn;
    if (tenths < 0) tenths += kTenthsPerTurn;
    const long long whole = tenths / 36000;
    const long long minutes = (tenths / 600) % 60;
    const long long secondTenths = tenths % 600;
    // One division of exact integers: the double nearest the packed digits,
    // which the shortest number text writes back digit for digit.
    return static_cast<double>(whole * 100000 + minutes * 1000 + secondTenths) / 100000.0;
}

RouteStakeRowMaker::RouteStakeRowMaker(bool fileNames) : fileNames_(fileNames) {}

void RouteStakeRowMaker::make(const RouteStake& stake, NamedPointRow& named)
{
    named = NamedPointRow{};
    named.name = stakeTableName(stake);
    if (fileNames_) {
        // A file name that comes again (two stakes whose chainages round to
        // the same text) takes the next free -n, so every point of a file is
        // one.
        named.fileName = fileName(stake);
        if (!taken_.insert(named.fileName).second) {
            const std::string stem = named.fileName;
            for (int n = 2;; ++n) {
                named.fileName = stem + "-" + std::to_string(n);
                if (taken_.insert(named.fileName).second) break;
            }
        }
    }
    if (stake.kind == StakeKind::Key) named.kind = keyPointName(stake.key);
    if (stake.kind == StakeKind::Equation) named.kind = "DL";
    if (stake.kind == StakeKind::Section) named.kind = sectionPointCode(stake.sectionPoint);
    PointRow& row = named.row;
    row.chainage = stake.chainage.value;
    row.centre = {stake.point.x, stake.point.y};
    StakeRow set;
    set.chainage = stake.chainage.value;
    set.x = stake.point.x;
    set.y = stake.point.y;
    set.azimuth = packedDmsTenthSecond(stake.azimuth);
    // Without offsets the table's side-stake columns repeat the centre, as
    // the single curve's do with side-stake distances of 0; the point files
    // leave them out.
    named.sideStakes = !stake.sides.empty();
    set.leftX = set.rightX = stake.point.x;
    set.leftY = set.rightY = stake.point.y;
    if (!stake.sides.empty()) {
        set.leftX = stake.sides[0].left.x;
        set.leftY = stake.sides[0].left.y;
        set.rightX = stake.sides[0].right.x;
        set.rightY = stake.sides[0].right.y;
    }
    row.stake = set;
    for (std::size_t pair = 1; pair < stake.sides.size(); ++pair) {
        named.moreSides.emplace_back(Point{stake.sides[pair].left.x, stake.sides[pair].left.y},
                                     Point{stake.sides[pair].right.x, stake.sides[pair].right.y});
    }
}

std::vector<NamedPointRow> routeStakeRows(const std::vector<RouteStake>& stakes)
{
    std::vector<NamedPointRow> rows;
    rows.reserve(stakes.size());
    RouteStakeRowMaker maker(true);
    for (const RouteStake& stake : stakes) maker.make(stake, rows.emplace_back());
    return rows;
}

}  // namespace tav::route
