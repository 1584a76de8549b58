#pragma once

// 送到主窗口: one JD of the computed route written into the single-curve
// window's boxes, so that pressing 计算 there gives that curve's report: the
// JD's chainage and coordinates, its turning angle α in packed
// degree.minute-second digits to 0.1″ with the turn option, R, ls1 and ls2,
// and as 前HZ点 the previous curve's HZ (or BP, or the previous angle point),
// its chainage and coordinates to the millimetre. Across a 断链 the 前HZ
// point is taken on the JD's side of it, so that 交点桩号 − 前HZ桩号 is the
// distance between the two points, as the single-curve window checks.

#include <QString>

#include "route_computation.h"

namespace tav {
class Form1;
}

namespace tav::route_window {

// The texts the boxes receive, by the boxes' object names.
struct MainWindowBoxes {
    QString txtK, txtX, txtY, txta, txtR, txtls1, txtls2, txtKf, txtXf, txtYf;
    bool leftTurn = false;
    // Where the 前HZ point is not the previous curve's HZ (a 断链 lies
    // between), what it is instead; empty otherwise.
    QString backNote;
    // Why the single-curve window cannot give the whole curve as the route
    // does (a 断链 between its ZH and HZ); empty when it can.
    QString caution;
};

// The boxes of the computed route's row `curveIndex`; false (and `why` in
// Chinese) for a row that is not a curve.
[[nodiscard]] bool mainWindowBoxes(const ComputedRoute& computed, int curveIndex, MainWindowBoxes& boxes,
                                   QString& why);

// The turning angle in packed degree.minute-second digits to 0.1″, as the
// single-curve window reads it: 32°38′49.7″ is 32.38497; seconds that round
// to 60 carry into the next minute.
[[nodiscard]] QString packedDmsText(double degrees);

// Writes the boxes into the window and clicks its turn option.
void fillMainWindow(Form1& form, const MainWindowBoxes& boxes);

}  // namespace tav::route_window
