#pragma once

// The computed 直曲表 as the route window shows, copies and exports it: the
// cells of the route's own table texts (report/route/curve_table.h), one row
// per BP, JD and EP, with the grid row each came from.

#include <QByteArray>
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
// Empty rows when the route was not computed.
[[nodiscard]] CurveTable curveTable(const ComputedRoute& computed);

// The clipboard's two forms and the CSV file, as the command line writes
// them; the route must have been computed.
[[nodiscard]] QString curveTableTsv(const ComputedRoute& computed);
[[nodiscard]] QString curveTableHtml(const ComputedRoute& computed);
[[nodiscard]] QByteArray curveTableCsv(const ComputedRoute& computed);

}  // namespace tav::route_window
