/*
 * Turns the cells of a header row into HeadingKind values by exact comparison of a normalised text
 * with one alias list. headingKinds walks the row, carries the group heading along to the right
 * and asks headingKind about each column. headingKind tries the text as it stands, then without
 * brackets, then split into a Chinese name and its letters, with the group heading in front where
 * that is needed. jdColumnOf afterwards maps the finer kinds onto the columns of the route's
 * table. Nothing here keeps state between calls, but an alias is found only if it is spelled as
 * normalisedHeading would write it.
 */
#include "jd_table_columns.h"

#include <array>
#include <utility>

#include "number_rules.h"

namespace tav::route {

namespace {

using K = HeadingKind;

// One spelling and what it stands for. A spelling entered with a blank or a lower-case Latin
// letter could not match, since the text compared with it has neither.
struct Alias {
    std::string_view heading;  // normalised
    HeadingKind kind;
};

// Every heading as normalisedHeading writes it. Units in brackets and a
// Chinese name followed by its letter ("半径R") are handled apart.
constexpr std::array kAliases{
    Alias{"交点号", K::Name}, Alias{"交点", K::Name}, Alias{"JD", K::Name}, Alias{"JD号", K::Name},
    Alias{"点名", K::Name}, Alias{"点号", K::Name}, Alias{"交点名", K::Name}, Alias{"交点名称", K::Name},
    Alias{"交点编号", K::Name}, Alias{"编号", K::Name}, Alias{"NAME", K::Name}, Alias{"POINT", K::Name},

    Alias{"X", K::X}, Alias{"X(N)", K::X}, Alias{"N", K::X}, Alias{"N(X)", K::X}, Alias{"北坐标", K::X},
    Alias{"X坐标", K::X}, Alias{"坐标X", K::X}, Alias{"北坐标X", K::X}, Alias{"北坐标(X)", K::X},
    Alias{"X(北)", K::X}, Alias{"北", K::X}, Alias{"NORTH", K::X}, Alias{"NORTHING", K::X},
    Alias{"交点坐标X", K::X}, Alias{"交点坐标X(N)", K::X}, Alias{"交点坐标N", K::X}, Alias{"坐标N", K::X},
    Alias{"交点坐标(X)", K::X}, Alias{"交点坐标(N)", K::X},

    Alias{"Y", K::Y}, Alias{"Y(E)", K::Y}, Alias{"E(Y)", K::Y}, Alias{"东坐标", K::Y}, Alias{"Y坐标", K::Y},
    Alias{"坐标Y", K::Y}, Alias{"东坐标Y", K::Y}, Alias{"东坐标(Y)", K::Y}, Alias{"Y(东)", K::Y},
    Alias{"东", K::Y}, Alias{"EAST", K::Y}, Alias{"EASTING", K::Y}, Alias{"交点坐标Y", K::Y},
    Alias{"交点坐标Y(E)", K::Y}, Alias{"交点坐标E", K::Y}, Alias{"坐标E", K::Y}, Alias{"交点坐标(Y)", K::Y},
    Alias{"交点坐标(E)", K::Y},

    Alias{"交点桩号", K::Chainage}, Alias{"桩号", K::Chainage}, Alias{"K", K::Chainage},
    Alias{"里程", K::Chainage}, Alias{"交点里程", K::Chainage}, Alias{"JD桩号", K::Chainage},
    Alias{"CHAINAGE", K::Chainage}, Alias{"STATION", K::Chainage}, Alias{"PISTATION", K::Chainage},

    Alias{"半径", K::Radius}, Alias{"R", K::Radius}, Alias{"圆曲线半径", K::Radius},
    Alias{"曲线半径", K::Radius}, Alias{"RADIUS", K::Radius},
    Alias{"SPIRAL", K::LsBoth}, Alias{"SPIRALLENGTH", K::LsBoth}, Alias{"SPIRALIN", K::Ls1},
    Alias{"SPIRALOUT", K::Ls2},

    Alias{"缓和曲线长", K::LsBoth}, Alias{"缓和曲线长度", K::LsBoth}, Alias{"LS", K::LsBoth},
    Alias{"缓和曲线", K::LsBoth}, Alias{"缓和段长", K::LsBoth}, Alias{"缓和段长度", K::LsBoth},
    Alias{"LS1", K::Ls1}, Alias{"第一缓和曲线长", K::Ls1}, Alias{"第一缓和曲线长度", K::Ls1},
    Alias{"第一缓和曲线", K::Ls1}, Alias{"前缓和曲线长", K::Ls1}, Alias{"缓和曲线长1", K::Ls1},
    Alias{"LS2", K::Ls2}, Alias{"第二缓和曲线长", K::Ls2}, Alias{"第二缓和曲线长度", K::Ls2},
    Alias{"第二缓和曲线", K::Ls2}, Alias{"后缓和曲线长", K::Ls2}, Alias{"缓和曲线长2", K::Ls2},

    Alias{"A", K::ABoth}, Alias{"缓和曲线参数", K::ABoth}, Alias{"回旋线参数", K::ABoth},
    Alias{"A1", K::A1}, Alias{"第一缓和曲线参数", K::A1}, Alias{"第一回旋线参数", K::A1},
    Alias{"A2", K::A2}, Alias{"第二缓和曲线参数", K::A2}, Alias{"第二回旋线参数", K::A2},

    Alias{"转角", K::Turn}, Alias{"转角值", K::Turn}, Alias{"偏角", K::Turn}, Alias{"偏角值", K::Turn},
    Alias{"转角α", K::Turn}, Alias{"α", K::Turn}, Alias{"交点转角", K::Turn}, Alias{"TURN", K::Turn},
    Alias{"DEFLECTION", K::Turn},
    Alias{"左转角", K::TurnLeft}, Alias{"左偏角", K::TurnLeft}, Alias{"转角左", K::TurnLeft},
    Alias{"转角值左", K::TurnLeft}, Alias{"偏角左", K::TurnLeft}, Alias{"转角左偏", K::TurnLeft},
    Alias{"转角值左偏", K::TurnLeft}, Alias{"偏角左偏", K::TurnLeft},
    // Under a 转角值 group the two columns are often headed 左转 and 右转
    // (or 左偏, 右偏) alone.
    Alias{"左转", K::TurnLeft}, Alias{"左偏", K::TurnLeft}, Alias{"转角值左转", K::TurnLeft},
    Alias{"右转角", K::TurnRight}, Alias{"右偏角", K::TurnRight}, Alias{"转角右", K::TurnRight},
    Alias{"转角值右", K::TurnRight}, Alias{"偏角右", K::TurnRight}, Alias{"转角右偏", K::TurnRight},
    Alias{"转角值右偏", K::TurnRight}, Alias{"偏角右偏", K::TurnRight},
    Alias{"右转", K::TurnRight}, Alias{"右偏", K::TurnRight}, Alias{"转角值右转", K::TurnRight},

    Alias{"T", K::TBoth}, Alias{"切线长", K::TBoth}, Alias{"切线长度", K::TBoth},
    Alias{"T1", K::T1}, Alias{"第一切线长", K::T1}, Alias{"前切线长", K::T1}, Alias{"切线长1", K::T1},
    Alias{"T2", K::T2}, Alias{"第二切线长", K::T2}, Alias{"后切线长", K::T2}, Alias{"切线长2", K::T2},
    Alias{"LY", K::Ly}, Alias{"圆曲线长", K::Ly}, Alias{"圆曲线长度", K::Ly},
    Alias{"L", K::L}, Alias{"曲线长", K::L}, Alias{"曲线总长", K::L}, Alias{"曲线长度", K::L},
    Alias{"曲线全长", K::L}, Alias{"CURVELENGTH", K::L}, Alias{"TANGENT", K::TBoth},
    Alias{"EXTERNAL", K::E},
    Alias{"E", K::E}, Alias{"外距", K::E}, Alias{"外矢距", K::E},
    Alias{"J", K::J}, Alias{"校正值", K::J}, Alias{"切曲差", K::J}, Alias{"校正数", K::J},

    Alias{"ZH", K::ZH}, Alias{"第一缓和曲线起点", K::ZH}, Alias{"直缓点", K::ZH}, Alias{"ZY", K::ZH},
    Alias{"直圆点", K::ZH}, Alias{"ZH桩号", K::ZH}, Alias{"ZY桩号", K::ZH},
    Alias{"HY", K::HY}, Alias{"第一缓和曲线终点", K::HY}, Alias{"缓圆点", K::HY}, Alias{"HY桩号", K::HY},
    Alias{"第一缓和曲线终点或圆曲线起点", K::HY}, Alias{"圆曲线起点", K::HY},
    Alias{"QZ", K::QZ}, Alias{"曲线中点", K::QZ}, Alias{"曲中点", K::QZ}, Alias{"QZ桩号", K::QZ},
    Alias{"圆曲线中点", K::QZ},
    Alias{"YH", K::YH}, Alias{"第二缓和曲线起点", K::YH}, Alias{"圆缓点", K::YH}, Alias{"YH桩号", K::YH},
    Alias{"第二缓和曲线起点或圆曲线终点", K::YH}, Alias{"圆曲线终点", K::YH},
    Alias{"HZ", K::HZ}, Alias{"第二缓和曲线终点", K::HZ}, Alias{"缓直点", K::HZ}, Alias{"YZ", K::HZ},
    Alias{"圆直点", K::HZ}, Alias{"HZ桩号", K::HZ}, Alias{"YZ桩号", K::HZ},

    Alias{"交点间距", K::Distance}, Alias{"交点间距离", K::Distance}, Alias{"交点距离", K::Distance},
    Alias{"间距", K::Distance},
    Alias{"方位角", K::Azimuth}, Alias{"计算方位角", K::Azimuth}, Alias{"交点方位角", K::Azimuth},
    Alias{"方向角", K::Azimuth}, Alias{"直线方位角", K::Azimuth}, Alias{"AZIMUTH", K::Azimuth},
    Alias{"BEARING", K::Azimuth}, Alias{"DISTANCE", K::Distance},
    Alias{"直线长", K::Straight}, Alias{"直线段长", K::Straight}, Alias{"直线长度", K::Straight},
    Alias{"直线段长度", K::Straight},

    Alias{"断前桩号", K::EquationBack}, Alias{"断链前桩号", K::EquationBack}, Alias{"前桩号", K::EquationBack},
    Alias{"BACK", K::EquationBack},
    Alias{"断后桩号", K::EquationAhead}, Alias{"断链后桩号", K::EquationAhead}, Alias{"后桩号", K::EquationAhead},
    Alias{"AHEAD", K::EquationAhead},
    Alias{"备注", K::EquationNote}, Alias{"说明", K::EquationNote}, Alias{"NOTE", K::EquationNote},
};

// A linear search for the whole text, with no partial match. If a spelling were listed twice, the
// earlier entry would win.
std::optional<HeadingKind> lookUp(std::string_view normalised)
{
    // A heading that is nothing but a unit, such as "(m)", arrives here empty once its brackets
    // are removed.
    if (normalised.empty()) return std::nullopt;
    for (const Alias& alias : kAliases) {
        if (alias.heading == normalised) return alias.kind;
    }
    return std::nullopt;
}

}  // namespace

// Scans byte by byte with a nesting depth and copies what stands at depth 0: "半径R(M)" gives "半径R".
// The forms of bracket are not paired with one another, so "(M]" closes too. A closing bracket
// with none open is kept as text, and an opening one that is not closed drops the rest of the
// heading.
std::string headingWithoutBrackets(std::string_view text)
{
    std::string out;
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.front() == '(' || rest.front() == '[') {
            ++depth;
            ++i;
        } else if (rest.starts_with("【") || rest.starts_with("〔")) {
            ++depth;
            // These brackets take three bytes in UTF-8, the ASCII ones a single byte.
            i += 3;
        } else if ((rest.front() == ')' || rest.front() == ']') && depth > 0) {
            --depth;
            ++i;
        } else if ((rest.starts_with("】") || rest.starts_with("〕")) && depth > 0) {
            --depth;
            i += 3;
        } else {
            // Copying single bytes keeps Chinese characters whole: the later bytes of a UTF-8
            // character are neither an ASCII bracket nor the start of another character.
            if (depth == 0) out.push_back(rest.front());
            ++i;
        }
    }
    return out;
}

namespace {

// A generic column and the ones of its two halves.
bool refines(HeadingKind general, HeadingKind specific)
{
    // Says whether the letters may replace the Chinese name. Pairs not listed here do not narrow,
    // so nameAndLetters keeps the Chinese meaning for them.
    switch (general) {
    case K::LsBoth: return specific == K::Ls1 || specific == K::Ls2;
    case K::ABoth: return specific == K::A1 || specific == K::A2;
    case K::TBoth: return specific == K::T1 || specific == K::T2;
    case K::Turn: return specific == K::TurnLeft || specific == K::TurnRight;
    default: return false;
    }
}

// "半径R", "切线长T1", "第一缓和曲线长Ls1": a Chinese name and then its
// letters. The Chinese name decides, the letters only narrow it (切线长 +
// T1 is T1): "东坐标E" is east, whatever a bare E is.
std::optional<HeadingKind> nameAndLetters(std::string_view text)
{
    // Counts the leading non-ASCII bytes. "切线长T1" splits after 9 bytes into 切线长 and T1; TBoth is
    // refined by T1, so the result is T1. "东坐标E" splits into Y and the 外距, which is no refinement,
    // so Y stands.
    std::size_t split = 0;
    while (split < text.size() && static_cast<unsigned char>(text[split]) >= 0x80) ++split;
    // Text that is all Chinese or begins with an ASCII character has no two parts, and the caller
    // has already looked it up whole.
    if (split == 0 || split == text.size()) return std::nullopt;
    const auto chinese = lookUp(text.substr(0, split));
    const auto letters = lookUp(text.substr(split));
    if (chinese && letters && refines(*chinese, *letters)) return letters;
    if (chinese) return chinese;
    // The Chinese part is unknown, so the letters decide alone: "起点X" is read as X.
    return letters;
}

}  // namespace

// The single form in which headings, group headings and section names are compared. Blanks go from
// the middle of the text as well as from its ends, so "X\n(N)" becomes "X(N)". The result may be
// empty, which callers take as no heading.
std::string normalisedHeading(std::string_view heading)
{
    const std::string ascii = asciiNumberForms(heading);
    std::string out;
    out.reserve(ascii.size());
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        const char c = ascii[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // The no-break space is two bytes in UTF-8. The bound is tested first, so a text ending in
        // the first of them is not read past its end.
        if (c == '\xC2' && i + 1 < ascii.size() && ascii[i + 1] == '\xA0') {  // no-break space
            ++i;
            continue;
        }
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return out;
}

// The order of the attempts decides ambiguous letters: first as an axis under a coordinate group,
// then the heading alone, and last the group and heading joined. "左" under "转角" means nothing
// alone and is found as "转角左".
std::optional<HeadingKind> headingKind(std::string_view heading, std::string_view group)
{
    const std::string text = normalisedHeading(heading);
    if (text.empty()) return std::nullopt;
    const auto kindOf = [](const std::string& candidate) -> std::optional<HeadingKind> {
        // The brackets have to be tried before they are dropped. "E(Y)" is listed as east, while
        // the "E" left without its bracket would be the 外距.
        if (auto kind = lookUp(candidate)) return kind;
        const std::string bare = headingWithoutBrackets(candidate);
        if (auto kind = lookUp(bare)) return kind;
        return nameAndLetters(bare);
    };
    const std::string groupText = normalisedHeading(group);
    // Under a group heading of coordinates (交点坐标 over N and E) the letters
    // are axes: there E is east.
    if (groupText.find("坐标") != std::string::npos) {
        // Just the two axes are accepted from this attempt. Another column under the same group,
        // such as 桩号, falls through and is judged by its own name.
        if (auto kind = kindOf(groupText + text); kind == K::X || kind == K::Y) return kind;
    }
    if (auto kind = kindOf(text)) return kind;
    if (!groupText.empty()) return kindOf(groupText + text);
    return std::nullopt;
}

// The result has one entry per header cell, so its index is the cell's index in the data rows.
// Cells of a longer group row beyond the header's end are not looked at.
std::vector<std::optional<HeadingKind>> headingKinds(const std::vector<std::string>& header,
                                                     const std::vector<std::string>* groupRow)
{
    std::vector<std::optional<HeadingKind>> kinds(header.size());
    // Indexed by kind, so its size relies on EquationNote being the last enumerator.
    std::vector<bool> taken(static_cast<std::size_t>(K::EquationNote) + 1, false);
    std::string group;  // the group heading over this column: a merged cell spans to the right
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string_view above =
            groupRow && i < groupRow->size() ? std::string_view((*groupRow)[i]) : std::string_view();
        // An empty group cell leaves the previous group in force. With 交点坐标 and an empty cell
        // above N and E, both are read under 交点坐标 and give X and Y.
        if (!normalisedHeading(above).empty()) group = above;
        std::optional<HeadingKind> kind;
        if (!normalisedHeading(header[i]).empty()) {
            // The carried group is used here, while the branch for a blank heading takes the cell
            // directly above. Otherwise a blank column to the right of a merged heading would
            // inherit its meaning.
            kind = headingKind(header[i], group);
        } else if (!above.empty()) {
            // A heading merged over both rows stands in the group row alone.
            kind = headingKind(above);
        }
        if (!kind) continue;
        const auto index = static_cast<std::size_t>(*kind);
        // The later column stays without a kind and its cells are ignored. Kinds that overlap,
        // such as LsBoth and Ls1, are different entries and may both be present.
        if (taken[index]) continue;
        taken[index] = true;
        kinds[i] = kind;
    }
    return kinds;
}

// Several kinds share a column here, so the result cannot be turned back into a kind. The note has
// no column of its own and is given that of the chainage ahead. Without a default label, compilers
// can warn when an enumerator is added and not handled.
JdColumn jdColumnOf(HeadingKind kind) noexcept
{
    switch (kind) {
    case HeadingKind::Name: return JdColumn::Name;
    case HeadingKind::X: return JdColumn::X;
    case HeadingKind::Y: return JdColumn::Y;
    case HeadingKind::Chainage: return JdColumn::Chainage;
    case HeadingKind::Radius: return JdColumn::Radius;
    case HeadingKind::LsBoth:
    case HeadingKind::Ls1: return JdColumn::Ls1;
    case HeadingKind::Ls2: return JdColumn::Ls2;
    case HeadingKind::ABoth:
    case HeadingKind::A1: return JdColumn::A1;
    case HeadingKind::A2: return JdColumn::A2;
    case HeadingKind::Turn:
    case HeadingKind::TurnLeft:
    case HeadingKind::TurnRight: return JdColumn::Turn;
    case HeadingKind::TBoth:
    case HeadingKind::T1: return JdColumn::T1;
    case HeadingKind::T2: return JdColumn::T2;
    case HeadingKind::Ly: return JdColumn::Ly;
    case HeadingKind::L: return JdColumn::L;
    case HeadingKind::E: return JdColumn::E;
    case HeadingKind::J: return JdColumn::J;
    case HeadingKind::ZH: return JdColumn::ZH;
    case HeadingKind::HY: return JdColumn::HY;
    case HeadingKind::QZ: return JdColumn::QZ;
    case HeadingKind::YH: return JdColumn::YH;
    case HeadingKind::HZ: return JdColumn::HZ;
    case HeadingKind::Distance: return JdColumn::Distance;
    case HeadingKind::Azimuth: return JdColumn::Azimuth;
    case HeadingKind::Straight: return JdColumn::Straight;
    case HeadingKind::EquationBack: return JdColumn::EquationBack;
    case HeadingKind::EquationAhead:
    case HeadingKind::EquationNote: return JdColumn::EquationAhead;
    }
    // Reached only by a value that is none of the enumerators.
    return JdColumn::Name;
}

}  // namespace tav::route
