#pragma once

// The plain records of one calculation. Lengths, chainages and coordinates are
// metres; X is north and Y is east; azimuths are radians clockwise from north.

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// Every input of one calculation, one field per input box of the window.
struct CurveInput {
    std::int16_t stakeInterval = 0;  // txts: distance between consecutive stakes
    double deflection = 0;           // txta: turning angle in packed DMS
    double radius = 0;               // txtR
    double ipChainage = 0;           // txtK: chainage of the intersection point
    double ipX = 0;                  // txtX
    double ipY = 0;                  // txtY
    double ls1 = 0;                  // txtls1: first transition spiral
    double ls2 = 0;                  // txtls2: second transition spiral
    double leftOffset = 0;           // TxtZBJ: left side-stake distance
    double rightOffset = 0;          // TxtYBJ: right side-stake distance
    std::int16_t turnSign = 0;       // txti: -1 left, 1 right, 0 none chosen
    double prevChainage = 0;         // txtKf: chainage of the previous HZ point
    double prevX = 0;                // txtXf
    double prevY = 0;                // txtYf
    std::string projectName;         // txtnam1, as typed
    std::string calculatorName;      // txtnam2, as typed

    // Texts kept as read (full-width forms in their ASCII form): txtY and
    // txtKf are converted a second time by the strict rule, and the stake
    // table prints the previous HZ point from its texts.
    std::string ipYText;
    std::string prevChainageText;
    std::string prevXText;
    std::string prevYText;
};

struct Point {
    double x = 0;  // north
    double y = 0;  // east
};

struct CurveElements {
    double alpha = 0;  // turning angle, radians
    double p1 = 0, p2 = 0;  // shift of the circle by the first / second spiral
    double q1 = 0, q2 = 0;  // tangent offset of the first / second spiral
    double T1 = 0, T2 = 0;  // tangent lengths on the first / second spiral's side
    double Ly = 0;          // circular arc between HY and YH
    double L = 0;           // whole curve from ZH to HZ
    double E = 0;           // external distance
};

struct MainPoints {
    double KZH = 0, KHY = 0, KQZ = 0, KYH = 0, KHZ = 0;
    Point ZH, HY, YH, HZ;
    double incomingAzimuth = 0;  // previous HZ point toward the intersection point
    double outgoingAzimuth = 0;  // intersection point toward HZ
};

// One stake. `azimuth` is radians while the runs are computed and holds its
// packed DMS value once all four runs are complete.
struct StakeRow {
    double chainage = 0;
    double x = 0, y = 0;
    double azimuth = 0;
    double leftX = 0, leftY = 0;
    double rightX = 0, rightY = 0;
};

enum class StakeKind { Tangent, Spiral1, Arc, Spiral2 };

// One run of stakes, rows in increasing chainage.
struct StakeSegment {
    StakeKind kind = StakeKind::Tangent;
    std::int16_t count = 0;
    std::vector<StakeRow> rows;
};

}  // namespace tav
