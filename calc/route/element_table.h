#pragma once

// The 线元表 as the route reads it: one row per element in road order, each
// with its start chainage, start point and start tangent azimuth, its
// length, the radius at each end and the side it turns to, as interchange
// ramps, egg curves and compound curves are handed over and as field
// calculators take them. A row's own start places its element; a row whose
// start cells are empty starts where the element before it ends.

#include <limits>
#include <optional>
#include <vector>

#include "alignment.h"
#include "cross_section.h"
#include "profile_table.h"
#include "superelevation_table.h"

namespace tav::route {

// The columns of a 线元表, as the input names them and as problems point at
// them, in the order the table prints them.
enum class ElementColumn {
    Chainage,     // 起点桩号
    X,            // 起点X, north
    Y,            // 起点Y, east
    Azimuth,      // 起点方位角
    Length,       // 长度
    StartRadius,  // 起点半径
    EndRadius,    // 终点半径
    Turn,         // 转向
    Parameter,    // 参数 A, in place of 长度 on a clothoid
};

// A radius that is a straight end: ∞, INF, an empty cell, 0 and anything
// from 1e45 up read as this.
inline constexpr double kStraightEnd = std::numeric_limits<double>::infinity();

struct ElementRow {
    int sourceRow = 0;                 // 1-based row in the file or grid, as the user counts it
    std::optional<double> chainage;    // 起点桩号 as displayed: required on the first row, a check after
    std::optional<double> x, y;        // 起点X, 起点Y; both empty: where the element before ends
    std::optional<double> azimuth;     // 起点方位角 in degrees; empty: the end tangent of the element before
    std::optional<double> length;      // 长度
    std::optional<double> parameter;   // 参数 A: on a clothoid without 长度, L = A²·|1/R2 − 1/R1|
    double startRadius = kStraightEnd; // as given; negative is an error of its cell
    double endRadius = kStraightEnd;
    int turn = 0;                      // -1 左, +1 右, 0 not given
};

struct ElementTable {
    std::string name;                       // route name, from the file name when none
    std::vector<ElementRow> rows;
    std::vector<StationEquation> equations; // the [断链] section
    // The road's file's other sections, as a JD table carries them: the
    // profile ([纵断面]) and the normal cross-section ([横断面]), when given.
    ProfileTable profile;
    std::optional<CrossSection> crossSection;
    SuperelevationTable superelevation;  // [横坡宽度] (a [超高加宽] row needs a JD to name its curve)
};

}  // namespace tav::route
