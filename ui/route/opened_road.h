#pragma once

// A road read from its file made ready for the route window off the
// window's thread: its grid's cells made once, from the records read (never
// written as texts to be read again), and, for a road by its elements, the
// road computed from the same records, so that the window has only to hand
// the cells to its grid and show the computation.

#include <memory>

#include <QList>
#include <QStringList>

#include "alignment.h"
#include "jd_table_file.h"
#include "route_computation.h"
#include "row_origin.h"

namespace tav::route_window {

struct OpenedRoad {
    QList<QStringList> roadCells;  // the 线元 grid's or the JD grid's
    QList<QStringList> equationCells;
    // Where each JD row was read, with the design's check figures read with
    // it (row_origin.h); none for a road by its elements.
    QList<RowOriginPtr> origins;
    // The road computed, for a road by its elements read as records; null
    // where the grid's cells are to be computed (a JD table).
    std::shared_ptr<ComputedRoute> computed;
};

// A LandXML alignment as its 线元表: each element's start, length, radii and
// turn in full in the 线元 grid, the alignment's 断链 in the 断链 grid, and
// the road placed from that table as a computation of the grid would place
// it.
[[nodiscard]] OpenedRoad openedElementRoad(const route::Alignment& alignment);

// A JD table file's grids: the cells of a table whose cells do not all read
// as typed (so the wrong text stands in its cell, to be named there), of
// one that reads from its values; a 线元表 file's cells as written.
[[nodiscard]] OpenedRoad openedTableCells(const route::JdTableReading& reading);

}  // namespace tav::route_window
