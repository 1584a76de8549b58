#pragma once

// The road's profile as the design gives it: the 变坡点表 (纵坡竖曲线表),
// one row per PVI in road order, the first and last rows with a chainage and
// a height only, the rows between with the vertical curve's radius (or its
// tangent length, or its length); and the normal cross-section (横断面) that
// says where the design height lies and how the road falls away from it.
// Columns a design sheet prints as results (E, T, L, 起点桩号, 终点桩号,
// 坡度, 坡长) are kept as check values: never used to compute, only
// compared with what the profile computes.

#include <optional>
#include <string>
#include <vector>

#include "stationing.h"

namespace tav::route {

// The columns of the profile and of the cross-section, as the input names
// them and as problems point at them.
enum class ProfileColumn {
    Name,         // 变坡点
    Chainage,     // 桩号 (displayed chainage of the PVI)
    Height,       // 高程
    Radius,       // 竖曲线半径, unsigned
    CrestRadius,  // 凸曲线半径 (the sheet's two-column form)
    SagRadius,    // 凹曲线半径
    Tangent,      // 切线长 T
    Tangent1,     // 前切线长 T1 (unequal tangents)
    Tangent2,     // 后切线长 T2
    Length,       // 竖曲线长 L
    Convexity,    // 凸凹
    External,     // 外距 E (check)
    CurveStart,   // 起点桩号 (check)
    CurveEnd,     // 终点桩号 (check)
    Grade,        // 坡度 of the grade line ahead of the row (check)
    GradeLength,  // 坡长 of the grade line ahead of the row (check)
    Ground,       // 地面高程
    // The [横断面] section: 项目,左,右.
    SectionItem,
    SectionLeft,
    SectionRight,
};

// 凸 (crest, the grade falls: i2 < i1) or 凹 (sag), as a row states it.
enum class Convexity { Unstated, Crest, Sag };

// A check value: metres, a displayed chainage's metres (CurveStart,
// CurveEnd), or a grade as a fraction (0.05 for 5 %).
struct ProfileCheck {
    ProfileColumn column = ProfileColumn::External;
    double value = 0;
};

struct ProfileRow {
    int sourceRow = 0;  // 1-based row in the file or grid, as the user counts it
    std::string name;   // 变坡点, empty when not given
    // The PVI's place: a displayed chainage with its occurrence where a 长链
    // repeats it, or (LandXML, `continuous`) the continuous station itself.
    Chainage chainage;
    bool occurrenceGiven = false;
    bool continuous = false;
    bool placed = true;          // false where the chainage cell was empty or unreadable
    std::optional<double> height;
    // The vertical curve: the first of radius, tangent, length and the two
    // unequal tangents that is given defines it; the others are compared.
    std::optional<double> radius;
    ProfileColumn radiusColumn = ProfileColumn::Radius;  // the column that gave it
    std::optional<double> tangent;
    std::optional<double> tangent1, tangent2;
    std::optional<double> length;
    bool circular = false;  // LandXML CircCurve: a circle of `radius`, not a parabola
    Convexity convexity = Convexity::Unstated;  // as written (凸凹, or which radius column)
    std::optional<double> ground;                // 地面高程 at the PVI
    std::vector<ProfileCheck> checks;
};

// A point of the ground line (LandXML ProfSurf, or a 地面高程 column):
// continuous station and height.
struct GroundPoint {
    double station = 0;
    double height = 0;
};

struct ProfileTable {
    std::vector<ProfileRow> rows;
    std::vector<GroundPoint> ground;  // the ground line, in station order, when one is given
};

}  // namespace tav::route
