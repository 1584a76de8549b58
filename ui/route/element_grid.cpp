/*
 * Converts between the element grid's rows of text and the route's element table, in both
 * directions. Reading puts the headings above the rows and hands them all to the route's table
 * reader, while the equation rows go through the JD grid's reader. Writing turns figures into
 * exact text, or passes on cell texts as they stand. Headings and written cells are both placed by
 * their route::ElementColumn number, which keeps them in step.
 */
#include "element_grid.h"

#include <cmath>

#include "table_cells.h"

namespace tav::route_window {

std::vector<std::string> elementGridHeadings()
{
    std::vector<std::string> headings;
    for (std::size_t c = 0; c < kElementGridColumns; ++c)
        headings.push_back(route::elementColumnHeading(static_cast<route::ElementColumn>(c)));
    return headings;
}

ElementGridReading readElementGrid(const std::vector<ElementGridRow>& rows,
                                   const std::vector<EquationGridRow>& equationRows)
{
    // The grid's headings on top as row 0, so that grid row i is row i + 1.
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size() + 1);
    cells.push_back(elementGridHeadings());
    for (const ElementGridRow& row : rows) cells.emplace_back(row.begin(), row.end());
    route::ElementTableReading read = route::readElementTableCells(cells, {}, 0);
    // The 断链 grid reads as the JD grid's does.
    JdGridReading equations = readJdGrid({}, equationRows);
    ElementGridReading reading;
    reading.table = std::move(read.table);
    // Only the equations and their problems are taken from the JD reading, which was given no JD
    // rows.
    reading.table.equations = std::move(equations.table.equations);
    reading.problems = std::move(read.problems);
    reading.equationProblems = std::move(equations.equationProblems);
    return reading;
}

ElementGridRow elementGridRow(const route::ElementRow& row)
{
    using C = route::ElementColumn;
    // A missing value leaves the cell empty, so it stays distinct from a written zero.
    const auto number = [](const std::optional<double>& value) {
        std::string text;
        if (value) route::appendExactNumber(text, *value);
        return text;
    };
    const auto radius = [](double value) {
        std::string text;
        // An infinite radius, of either sign, is written as ∞ rather than as a number.
        if (std::isinf(value))
            text = "∞";
        else
            route::appendExactNumber(text, value);
        return text;
    };
    ElementGridRow cells;
    const auto at = [&cells](C column) -> std::string& { return cells[static_cast<std::size_t>(column)]; };
    if (row.chainage) route::appendExactChainage(at(C::Chainage), *row.chainage);
    at(C::X) = number(row.x);
    at(C::Y) = number(row.y);
    if (row.azimuth) route::appendExactAngle(at(C::Azimuth), *row.azimuth);
    at(C::Length) = number(row.length);
    at(C::StartRadius) = radius(row.startRadius);
    at(C::EndRadius) = radius(row.endRadius);
    // Negative is left and positive right; 0 leaves the cell empty.
    if (row.turn != 0) at(C::Turn) = row.turn < 0 ? "左" : "右";
    at(C::Parameter) = number(row.parameter);
    return cells;
}

std::vector<ElementGridRow> elementGridTexts(const route::ElementTable& table)
{
    std::vector<ElementGridRow> rows;
    rows.reserve(table.rows.size());
    for (const route::ElementRow& row : table.rows) rows.push_back(elementGridRow(row));
    return rows;
}

std::vector<ElementGridRow> elementGridTexts(const std::vector<route::ElementRowTexts>& texts)
{
    std::vector<ElementGridRow> rows;
    rows.reserve(texts.size());
    for (const route::ElementRowTexts& row : texts) rows.push_back(row.cells);
    return rows;
}

// A null result, rather than an empty list, tells the caller that the block has no heading row.
// The empty test comes first because front() needs a row. Only cell texts are returned, so
// problems met in reading are not passed on.
std::optional<std::vector<ElementGridRow>> elementRowsFromHeadedBlock(const std::vector<std::vector<std::string>>& block)
{
    if (block.empty() || !route::isElementHeading(block.front())) return std::nullopt;
    return elementGridTexts(route::readElementTableCells(block, {}, 1).rowTexts);
}

}  // namespace tav::route_window
