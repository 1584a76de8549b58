#pragma once

// The computed 直曲表 (直线、曲线及转角表) as the route window shows, copies and
// exports it: one row per BP, JD and EP with the columns of a Chinese design
// document. Chainages are displayed chainages (across 断链, with the
// occurrence of a 长链's repeat); lengths and chainages to the millimetre, JD
// coordinates to 0.1 mm, angles to 0.1″.

#include <QList>
#include <QStringList>

#include "route_computation.h"

namespace tav::route_window {

struct CurveTable {
    QStringList headings;
    QList<QStringList> rows;
    QList<int> gridRows;  // 1-based JD grid row of each table row
};

[[nodiscard]] QStringList curveTableHeadings();
[[nodiscard]] CurveTable curveTable(const ComputedRoute& computed);

// A displayed chainage in K form to the millimetre, the occurrence of a
// 长链's repeat in brackets: K50+622.000(2).
[[nodiscard]] QString displayedChainageText(const route::StationMap& stations, double station);

// An angle in degrees as 15°03′08.1″ (to 0.1″).
[[nodiscard]] QString degreeMinuteSecondText(double degrees);

// The turning angle in packed degree.minute-second digits to 0.1″, as the
// single-curve window reads it: 32°38′49.7″ is 32.38497.
[[nodiscard]] QString packedDmsText(double degrees);

// The CSV of the table: UTF-8 with a byte-order mark, comma-separated, the
// headings first.
[[nodiscard]] QByteArray curveTableCsv(const CurveTable& table);

}  // namespace tav::route_window
