/*
 * Turns a road read from a file into the cell texts the route window's grids show. An alignment
 * becomes an element table, which feeds two jobs at once: a thread computes the road from a copy
 * while the calling thread has the cells made. A table file needs no computation here: its cells
 * come from the typed texts or from the values read, and each JD row also gets its origin.
 */
#include "opened_road.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "element_grid.h"
#include "element_route.h"
#include "jd_grid_table.h"
#include "parallel_rows.h"

namespace tav::route_window {

namespace {

template <typename Row>
QStringList cellsOf(const Row& row)
{
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(row.size()));
    for (const std::string& cell : row) cells.append(QString::fromStdString(cell));
    return cells;
}

template <typename Row>
QList<QStringList> gridCells(const std::vector<Row>& rows)
{
    QList<QStringList> cells(static_cast<qsizetype>(rows.size()));
    // The list already has its full size and no other owner, so each run fills its own slots
    // without a reallocation or a lock.
    makeRowsInParallel(rows.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) cells[static_cast<qsizetype>(i)] = cellsOf(rows[i]);
    });
    return cells;
}

QList<QStringList> equationCells(const std::vector<route::StationEquation>& equations)
{
    route::JdTable table;
    table.equations = equations;
    return gridCells(jdGridTexts(table).equationRows);
}

}  // namespace

OpenedRoad openedElementRoad(const route::Alignment& alignment)
{
    route::ElementTable table = route::elementTableOf(alignment);
    OpenedRoad opened;
    opened.equationCells = equationCells(table.equations);
    opened.roadCells.resize(static_cast<qsizetype>(table.rows.size()));
    // The road is placed while its cells are made.
    std::exception_ptr failure;
    {
        // The capture copies the table, because computeFromElementTable consumes its own while the
        // rows below still read the original.
        const std::jthread placing([&opened, &failure, table]() mutable {
            try {
                opened.computed = computeFromElementTable(std::move(table));
            } catch (...) {
                failure = std::current_exception();
            }
        });
        makeRowsInParallel(table.rows.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                opened.roadCells[static_cast<qsizetype>(i)] = cellsOf(elementGridRow(table.rows[i]));
        });
    }
    // Read after the block has joined the thread; any earlier, the thread could still be writing
    // it.
    if (failure) std::rethrow_exception(failure);
    return opened;
}

OpenedRoad openedTableCells(const route::JdTableReading& reading)
{
    OpenedRoad opened;
    if (reading.elementTable) {
        opened.roadCells = gridCells(elementGridTexts(reading.elementTexts));
        std::vector<EquationGridRow> equations;
        for (const route::JdEquationTexts& row : reading.equationTexts) equations.push_back({row.back, row.ahead, row.note});
        opened.equationCells = gridCells(equations);
        return opened;
    }
    const JdGridTexts texts =
        route::hasErrors(reading.problems) ? jdGridTextsAsTyped(reading) : jdGridTexts(reading.table);
    opened.roadCells = gridCells(texts.jdRows);
    opened.equationCells = gridCells(texts.equationRows);
    // Origins pair table rows with source cells by index, so they stop at the shorter of the two
    // lists.
    const std::size_t rows = std::min(reading.table.rows.size(), reading.rowCells.size());
    opened.origins.reserve(static_cast<qsizetype>(rows));
    for (std::size_t i = 0; i < rows; ++i)
        opened.origins.append(std::make_shared<const RowOrigin>(
            RowOrigin{route::JdRowSource{reading.head, reading.rowCells[i]}, reading.table.rows[i].checks}));
    return opened;
}

}  // namespace tav::route_window
