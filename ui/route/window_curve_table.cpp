/*
 * Gives a computed route's curve table as cells for the window and as three texts for the
 * clipboard and a file. The cells come from the table stored with the computation when there is
 * one, and are built here otherwise; the three texts are made from the route on each call.
 */
#include "window_curve_table.h"

#include "curve_table.h"

namespace tav::route_window {

namespace {

QStringList texts(const route::CurveTableRow& row)
{
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(row.size()));
    for (const std::string& cell : row) cells.append(QString::fromStdString(cell));
    return cells;
}

}  // namespace

QStringList curveTableHeadings() { return texts(route::curveTableHeadings()); }

CurveTable curveTable(const ComputedRoute& computed)
{
    // Made with the computation, off the window's thread; shared, not copied.
    if (computed.curveTable) return *computed.curveTable;
    CurveTable table;
    // Set before the check, so a route that was not computed still gives a headed, empty table.
    table.headings = curveTableHeadings();
    if (!computed.computed) return table;
    for (const route::CurveTableRow& row :
         route::curveTableCells(computed.reading.table, computed.route, computed.stations, "."))
        table.rows.append(texts(row));
    // Rows and gridRows are matched by position, so the curves must come in the same order and
    // number as the cells above. curve.row is an index into the table as read, and sourceRow leads
    // back to the grid.
    for (const route::JdCurve& curve : computed.route.curves)
        table.gridRows.append(computed.reading.table.rows[static_cast<std::size_t>(curve.row)].sourceRow);
    return table;
}

QString curveTableTsv(const ComputedRoute& computed)
{
    return QString::fromStdString(
        route::curveTableTsv(computed.reading.table, computed.route, computed.stations, "."));
}

QString curveTableHtml(const ComputedRoute& computed)
{
    return QString::fromStdString(
        route::curveTableHtml(computed.reading.table, computed.route, computed.stations, "."));
}

QByteArray curveTableCsv(const ComputedRoute& computed)
{
    return QByteArray::fromStdString(route::curveTableCsv(computed.reading.table, computed.route, computed.stations));
}

}  // namespace tav::route_window
