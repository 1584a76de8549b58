// What the program writes reads back cell for cell: every file format that
// carries a cell of the user's text (a JD name, a 断链 note, a point name)
// is written with a cell of each character class a spreadsheet or a paste
// brings (comma, semicolon, tab, quote, carriage return, line feed, and the
// headings a reader looks for), then read back by the program's own readers:
// the cell comes back whole and no other cell moves.
//
// The files: the JD table (read as a JD table), the 直曲表 as CSV and TSV
// (read as cells, and the CSV as a JD table), the stake table as CSV (comma
// and semicolon), TSV, CASS .dat and P,N,E,Z,D .txt (read as cells and as
// point files for 反算), and the 反算 table (read as cells and as a point
// file). The 正算 table has no cell of the user's text: its cells are read
// back as written.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "curve_table.h"
#include "delimited_text.h"
#include "jd_route.h"
#include "jd_table_file.h"
#include "point_file_read.h"
#include "point_files.h"
#include "point_table_text.h"
#include "route_answer_tables.h"
#include "route_stake_rows.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::route {
namespace {

struct CellClass {
    const char* name;
    std::string text;
};

// Inside the cell: the program's readers trim blanks at a cell's ends, as
// spreadsheets do, so the classes stand between letters (a quote also at
// either end).
const std::vector<CellClass>& cellClasses()
{
    static const std::vector<CellClass> classes = {
        {"plain", "JD7"},
        {"chinese", "交点七"},
        {"comma", "A,B"},
        {"semicolon", "A;B"},
        {"tab", "A\tB"},
        {"quote", "A\"B"},
        {"opening quote", "\"AB"},
        {"closing quote", "AB\""},
        {"quotes only", "\"\"\""},
        {"carriage return", "A\rB"},
        {"line feed", "A\nB"},
        {"CR LF", "A\r\nB"},
        {"every one", "a,b;c\td\"e\rf\ng\r\nh"},
        // Cells that split under another delimiter into the headings a
        // reader finds its header row by.
        {"headings by semicolons", "x;X;Y;z"},
        {"headings by tabs", "x\tX\tY\tz"},
        {"headings by commas", "x,X,Y,z"},
    };
    return classes;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::vector<std::vector<std::string>> cellsOf(std::string_view text)
{
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    DelimitedRecords records(text, detectDelimiter(text));
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> cells;
    while (records.next(cells)) rows.push_back(cells);
    return rows;
}

struct Place {
    std::size_t row;
    std::size_t column;
    std::string text;
};

// The cells of `written` equal those of `plain` (the same file with a plain
// word in the user's cells), but for the cells at `places`, which hold their
// text whole.
void expectSameCellsBut(const std::string& written, const std::string& plain, const std::vector<Place>& places)
{
    std::vector<std::vector<std::string>> expected = cellsOf(plain);
    for (const Place& place : places) {
        ASSERT_LT(place.row, expected.size());
        ASSERT_LT(place.column, expected[place.row].size());
        expected[place.row][place.column] = place.text;
    }
    EXPECT_EQ(cellsOf(written), expected);
}

JdRow jdRow(std::string name, double x, double y, double radius = 0, std::optional<double> ls = {})
{
    JdRow row;
    row.name = std::move(name);
    row.point = {x, y};
    row.radius = radius;
    row.ls1 = ls;
    row.ls2 = ls;
    return row;
}

// BP, JD1 (spirals of 60 m), JD2 (a pure arc), EP, and a 长链 before JD2.
JdTable tableNamed(const std::string& jdName, const std::string& note)
{
    JdTable table;
    table.name = "cells";
    table.rows.push_back(jdRow("BP", 3000.0, 5000.0));
    table.rows.back().chainage = 10000.0;
    table.rows.push_back(jdRow(jdName, 3500.0, 5300.0, 300.0, 60.0));
    table.rows.push_back(jdRow("JD2", 3900.0, 5100.0, 400.0));
    table.rows.push_back(jdRow("EP", 4400.0, 5300.0));
    table.equations.push_back(StationEquation{10900.0, 10880.0, note, 0});
    return table;
}

TEST(WrittenCellsReadBack, JdTableFileGivesBackEveryNameAndNote)
{
    for (const CellClass& c : cellClasses()) {
        SCOPED_TRACE(c.name);
        const JdTable table = tableNamed(c.text, c.text);
        const std::string written = jdTableCsv(table);
        const JdTableReading read = readJdTableText(written, "cells");
        EXPECT_EQ(read.delimiter, ',');
        for (const RouteProblem& problem : read.problems) ADD_FAILURE() << problemText(problem);
        ASSERT_EQ(read.table.rows.size(), table.rows.size());
        EXPECT_EQ(read.table.rows[1].name, c.text);
        ASSERT_EQ(read.rowTexts.size(), table.rows.size());
        EXPECT_EQ(read.rowTexts[1].name, c.text);
        ASSERT_EQ(read.table.equations.size(), 1U);
        EXPECT_EQ(read.table.equations[0].note, c.text);
        // Every other cell too: written again, the same bytes.
        EXPECT_EQ(jdTableCsv(read.table), written);
    }
}

TEST(WrittenCellsReadBack, CurveTableCsvAndTsvGiveBackEveryCell)
{
    for (const CellClass& c : cellClasses()) {
        SCOPED_TRACE(c.name);
        const JdTable table = tableNamed(c.text, "长链");
        const JdRoute route = computeJdRoute(table);
        ASSERT_FALSE(route.alignment.elements.empty());
        const StationMap map = stationMap(route.alignment);

        std::vector<std::vector<std::string>> expected;
        const CurveTableRow headings = curveTableHeadings();
        expected.emplace_back(headings.begin(), headings.end());
        for (const CurveTableRow& row : curveTableCells(table, route, map, ".")) expected.emplace_back(row.begin(), row.end());
        ASSERT_EQ(expected[2][0], c.text);
        EXPECT_EQ(cellsOf(curveTableCsv(table, route, map)), expected);
        EXPECT_EQ(cellsOf(curveTableTsv(table, route, map, ".")), expected);

        // The 直曲表 read as a JD table (a design document's table is one).
        const JdTableReading read = readJdTableText(curveTableCsv(table, route, map), "直曲表");
        ASSERT_EQ(read.table.rows.size(), table.rows.size());
        EXPECT_EQ(read.table.rows[1].name, c.text);
    }
}

// The stake table of the small road with the user's text as a row's name
// (a route window's stake table names its rows itself; the file names are
// as a point file takes them).
std::vector<NamedPointRow> stakeRows(const std::string& name)
{
    const JdTable table = tableNamed("JD1", "长链");
    const JdRoute route = computeJdRoute(table);
    const StationMap map = stationMap(route.alignment);
    StakeRequest request;
    request.interval = 100;
    request.offsets = {{5, 5}};
    std::vector<NamedPointRow> rows = routeStakeRows(routeStakes(route.alignment, map, request));
    rows.resize(4);
    rows[1].name = name;
    rows[1].fileName = name;
    rows[1].kind = name;
    return rows;
}

TEST(WrittenCellsReadBack, StakeTableFilesGiveBackEveryCell)
{
    const std::vector<NamedPointRow> plainRows = stakeRows("P");
    for (const CellClass& c : cellClasses()) {
        SCOPED_TRACE(c.name);
        const std::vector<NamedPointRow> rows = stakeRows(c.text);
        // Row 0 holds the headings; the named row is row 2. A point file
        // has three points a stake (centre, left, right: the name with L
        // and R), no headings; P,N,E,Z,D's D is the named point's kind.
        const std::string& t = c.text;
        expectSameCellsBut(pointTableCsv(rows, "."), pointTableCsv(plainRows, "."), {{2, 0, t}});
        expectSameCellsBut(pointTableCsv(rows, ","), pointTableCsv(plainRows, ","), {{2, 0, t}});
        expectSameCellsBut(pointTableTsv(rows, "."), pointTableTsv(plainRows, "."), {{2, 0, t}});
        const std::vector<Place> points = {{3, 0, t}, {4, 0, t + "L"}, {5, 0, t + "R"}};
        expectSameCellsBut(cassCoordinateFile(rows), cassCoordinateFile(plainRows), points);
        std::vector<Place> pnezd = points;
        pnezd.push_back({3, 4, t});
        expectSameCellsBut(pnezdPointFile(rows), pnezdPointFile(plainRows), pnezd);

        // Read as point files for 反算: the same names, the same points.
        for (const auto& [format, bytes, at] :
             {std::tuple{PointFileFormat::Csv, pointTableCsv(rows, "."), std::size_t{1}},
              std::tuple{PointFileFormat::Cass, cassCoordinateFile(rows), std::size_t{3}},
              std::tuple{PointFileFormat::Pnezd, pnezdPointFile(rows), std::size_t{3}}}) {
            SCOPED_TRACE(static_cast<int>(format));
            const PointFileContents read = readPointText(bytes, format);
            for (const PointFileProblem& problem : read.problems) ADD_FAILURE() << pointFileProblemText(problem);
            ASSERT_GT(read.points.size(), at);
            EXPECT_EQ(read.points[at].name, c.text);
            EXPECT_NEAR(read.points[at].point.x, rows[1].row.centre.x, 0.0005);
            EXPECT_NEAR(read.points[at].point.y, rows[1].row.centre.y, 0.0005);
        }
    }
}

TEST(WrittenCellsReadBack, ReverseAndForwardTablesGiveBackEveryCell)
{
    const auto reverseRows = [](const std::string& text) {
        ReverseRow onRoute;
        onRoute.name = text;
        onRoute.point = {3100.25, 5060.5};
        onRoute.chainage = Chainage{10120.5, 1};
        onRoute.offset = -3.25;
        onRoute.element = ElementKind::Line;
        onRoute.jd = text;
        ReverseRow beyond;
        beyond.name = "Q";
        beyond.point = {2900, 4900};
        beyond.where = ReverseWhere::BeforeStart;
        beyond.beyond = 12.5;
        return std::vector<ReverseRow>{onRoute, beyond};
    };
    for (const CellClass& c : cellClasses()) {
        SCOPED_TRACE(c.name);
        for (const char delimiter : {',', '\t'}) {
            SCOPED_TRACE(delimiter == ',' ? "csv" : "tsv");
            const std::string written = reverseTable(reverseRows(c.text), delimiter);
            expectSameCellsBut(written, reverseTable(reverseRows("P"), delimiter), {{1, 0, c.text}, {1, 6, c.text}});
            const PointFileContents read = readPointText(written, PointFileFormat::Csv);
            for (const PointFileProblem& problem : read.problems) ADD_FAILURE() << pointFileProblemText(problem);
            ASSERT_EQ(read.points.size(), 2U);
            EXPECT_EQ(read.points[0].name, c.text);
            EXPECT_EQ(read.points[0].point.x, 3100.25);
            EXPECT_EQ(read.points[0].point.y, 5060.5);
        }
    }

    ForwardRow forward;
    forward.chainage = Chainage{10490.0, 2};
    forward.showOccurrence = true;
    forward.offset = 5.5;
    forward.point = {3400.125, 5240.0625};
    forward.azimuth = 0.5;
    for (const char delimiter : {',', '\t'}) {
        const std::vector<std::vector<std::string>> cells = cellsOf(forwardTable({forward}, delimiter));
        ASSERT_EQ(cells.size(), 2U);
        EXPECT_EQ(cells[0], std::vector<std::string>(std::begin(kForwardHeadings), std::end(kForwardHeadings)));
        EXPECT_EQ(cells[1], (std::vector<std::string>{"K10+490.0000(2)", "5.5000", "3400.1250", "5240.0625",
                                                     packedAzimuthText(0.5), dmsAzimuthText(0.5)}));
    }
}

}  // namespace
}  // namespace tav::route
