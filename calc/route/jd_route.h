#pragma once

// The route of a JD table: for each JD the turn, the exact transition
// elements (p and q from the true clothoid), T1 and T2 for unequal spirals,
// Ly, L, E, J and the main points; the straights between; the chain of
// elements; and every problem of the table, all at once.

#include <optional>
#include <vector>

#include "alignment.h"
#include "jd_table.h"
#include "route_problem.h"

namespace tav::route {

// One row of the computed table. Chainages are continuous stations; the
// 直曲表 shows them through the station map as displayed chainages.
struct JdCurve {
    int row = 0;              // index into JdTable::rows
    bool hasCurve = false;    // false for BP, EP and angle points
    int turn = 0;             // -1 left, +1 right, 0 for BP and EP
    double alpha = 0;         // turning angle, radians, unsigned
    double radius = 0;
    double ls1 = 0, ls2 = 0;
    double p1 = 0, p2 = 0;    // shift of the circle by each spiral
    double q1 = 0, q2 = 0;    // tangent offset of each spiral
    double T1 = 0, T2 = 0;
    double Ly = 0;            // circular arc
    double L = 0;             // whole curve
    double E = 0;             // JD to the arc's midpoint
    double J = 0;             // T1 + T2 - L
    double jdStation = 0;     // continuous station of the JD (KZH + T1; BP and EP: their own)
    double KZH = 0, KHY = 0, KQZ = 0, KYH = 0, KHZ = 0;
    PlanPoint ZH, HY, QZ, YH, HZ;
    double distanceToNext = 0;  // 交点间距; 0 on the last row
    double azimuthToNext = 0;   // radians; 0 on the last row
    double straightToNext = 0;  // 直线长 from this row's HZ (or point) to the next ZH (or point)
};

struct JdRoute {
    Alignment alignment;           // empty when an error stopped it
    std::vector<JdCurve> curves;   // one per row, empty when an error stopped it
    std::vector<RouteProblem> problems;
};

[[nodiscard]] JdRoute computeJdRoute(const JdTable& table);

}  // namespace tav::route
