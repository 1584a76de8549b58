// Fuzz target: a JD table file (交点表) from outside, any bytes, read as the
// route window and `tavrelov route` read it, then computed, its 直曲表 and a
// coarse stake table written.
//
// Input bytes: the whole file, as readJdTableText is given it.
//
// For every input it checks what a surveyor relies on, and aborts with the
// input's figures written out when one does not hold:
//   - every problem of the reading names a row the file has (or none) and has
//     its Chinese line; one text of the typed cells per row read;
//   - a table read without errors, written back as CSV by jdTableCsv, reads
//     again without errors to the same rows (names, coordinates, chainages,
//     R and Ls and A each the same double, check values the same to 1e-9 of
//     their size) and the same 断链;
//   - a route computed without errors has one computed row per JD row, and
//     its 直曲表 one row of cells per JD row and a CSV with the byte-order
//     mark; every problem of the computation has its Chinese line;
//   - on a road no longer than kLongestRoad, the stakes every 50 m (20 m on
//     curves) run in order from the road's start to its end, every one on
//     the road with finite coordinates, BP first and EP last;
//   - a 线元表 (the [线元] section or a file headed as one) read without
//     errors writes back by elementTableCsv and reads again to the same rows,
//     and computed without errors has one element a row and stakes as above.
// Crashes, undefined behaviour and leaks are found by the sanitizers the
// target is built with; hangs by libFuzzer's -timeout.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "curve_table.h"
#include "element_route.h"
#include "element_table_file.h"
#include "jd_route.h"
#include "jd_table_file.h"
#include "route_problem.h"
#include "stake_checks.h"
#include "stationing.h"

namespace {

using namespace tav::route;

[[noreturn]] void violated(const std::string& what) { tav::fuzz::violated("JD table file", what); }

bool sameDouble(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

bool sameOptional(const std::optional<double>& a, const std::optional<double>& b)
{
    if (a.has_value() != b.has_value()) return false;
    return !a || sameDouble(*a, *b);
}

std::string rowWhere(const JdRow& row) { return "row " + std::to_string(row.sourceRow) + " (" + row.name + ")"; }

// What differs between a row as read and as read back from its CSV, or empty.
std::string rowDifference(const JdRow& a, const JdRow& b)
{
    if (a.name != b.name) return "name \"" + a.name + "\" read back as \"" + b.name + "\"";
    if (!sameDouble(a.point.x, b.point.x) || !sameDouble(a.point.y, b.point.y)) return "X or Y";
    if (!sameOptional(a.chainage, b.chainage)) return "交点桩号";
    if (!sameDouble(a.radius, b.radius)) return "R";
    if (!sameOptional(a.ls1, b.ls1) || !sameOptional(a.ls2, b.ls2)) return "Ls1 or Ls2";
    if (!sameOptional(a.a1, b.a1) || !sameOptional(a.a2, b.a2)) return "A1 or A2";
    if (a.checks.size() != b.checks.size()) return "the number of check values";
    // The file's columns may come in any order; the CSV writes them in the
    // 直曲表's.
    const auto byColumn = [](std::vector<JdCheck> checks) {
        std::stable_sort(checks.begin(), checks.end(),
                         [](const JdCheck& x, const JdCheck& y) { return x.column < y.column; });
        return checks;
    };
    const std::vector<JdCheck> checksA = byColumn(a.checks);
    const std::vector<JdCheck> checksB = byColumn(b.checks);
    for (std::size_t i = 0; i < checksA.size(); ++i) {
        const JdCheck& ca = checksA[i];
        const JdCheck& cb = checksB[i];
        // An angle goes through degrees, minutes and seconds: the same to
        // well under a thousandth of a second, not bit for bit.
        const bool sameValue =
            sameDouble(ca.value, cb.value) || std::fabs(ca.value - cb.value) <= 1e-9 * std::fmax(1.0, std::fabs(ca.value));
        if (ca.column != cb.column || !sameValue || ca.turn != cb.turn) {
            return "check value " + std::to_string(i + 1) + " (" + columnHeading(ca.column) + ")";
        }
    }
    return {};
}

void checkProblems(const std::vector<RouteProblem>& problems, int lastRow, const char* stage)
{
    for (const RouteProblem& problem : problems) {
        if (problem.row < 0 || problem.row > lastRow) {
            violated(std::string(stage) + ": a problem names row " + std::to_string(problem.row) + " of a file of " +
                     std::to_string(lastRow) + " rows");
        }
        if (problemText(problem).empty()) violated(std::string(stage) + ": a problem without its text");
    }
}

int lineCount(std::string_view bytes)
{
    int lines = 1;
    for (const char c : bytes) {
        if (c == '\n' || c == '\r') ++lines;  // CR LF counts twice: a bound, not the count
    }
    return lines;
}

void checkRoundTrip(const JdTable& table)
{
    const std::string csv = jdTableCsv(table);
    const JdTableReading again = readJdTableText(csv, table.name);
    if (hasErrors(again.problems)) {
        violated("the table written back as CSV reads with errors: " + problemText(again.problems.front()) +
                 "\n---- CSV\n" + csv);
    }
    if (again.table.rows.size() != table.rows.size()) {
        violated("the table written back as CSV reads " + std::to_string(again.table.rows.size()) + " rows, not " +
                 std::to_string(table.rows.size()) + "\n---- CSV\n" + csv);
    }
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const std::string difference = rowDifference(table.rows[i], again.table.rows[i]);
        if (!difference.empty()) {
            std::string what = rowWhere(table.rows[i]);
            what += " written back as CSV reads another ";
            what += difference;
            what += "\n---- CSV\n";
            what += csv;
            violated(what);
        }
    }
    if (again.table.equations.size() != table.equations.size()) violated("the 断链 written back read another number");
    for (std::size_t i = 0; i < table.equations.size(); ++i) {
        const StationEquation& a = table.equations[i];
        const StationEquation& b = again.table.equations[i];
        if (!sameDouble(a.back, b.back) || !sameDouble(a.ahead, b.ahead) || a.note != b.note) {
            violated("断链 " + std::to_string(i + 1) + " written back as CSV reads another\n---- CSV\n" + csv);
        }
    }
}

// What differs between an element row as read and as read back, or empty.
std::string elementRowDifference(const ElementRow& a, const ElementRow& b)
{
    if (!sameOptional(a.chainage, b.chainage)) return "起点桩号";
    if (!sameOptional(a.x, b.x) || !sameOptional(a.y, b.y)) return "起点X or 起点Y";
    // The azimuth goes through degrees, minutes and seconds.
    if (a.azimuth.has_value() != b.azimuth.has_value() ||
        (a.azimuth && !sameDouble(*a.azimuth, *b.azimuth) &&
         std::fabs(*a.azimuth - *b.azimuth) > 1e-9 * std::fmax(1.0, std::fabs(*a.azimuth))))
        return "起点方位角";
    if (!sameOptional(a.length, b.length) || !sameOptional(a.parameter, b.parameter)) return "长度 or 参数A";
    if (!sameDouble(a.startRadius, b.startRadius) || !sameDouble(a.endRadius, b.endRadius)) return "a radius";
    if (a.turn != b.turn) return "转向";
    return {};
}

// A road of elements: its file written back reads to the same rows, and
// computed without errors it has one element a row and stakes in order.
void checkElementRoad(const JdTableReading& reading, int lastRow)
{
    const ElementTable& table = *reading.elementTable;
    if (reading.elementTexts.size() != table.rows.size()) violated("not one text of the cells per element row");
    const std::string csv = elementTableCsv(table);
    const JdTableReading again = readJdTableText(csv, table.name);
    if (hasErrors(again.problems) || !again.elementTable) {
        violated("the 线元表 written back reads with errors or as no 线元表\n---- CSV\n" + csv);
    }
    if (again.elementTable->rows.size() != table.rows.size()) {
        violated("the 线元表 written back reads another number of rows\n---- CSV\n" + csv);
    }
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const std::string difference = elementRowDifference(table.rows[i], again.elementTable->rows[i]);
        if (!difference.empty()) {
            std::string what = "element row " + std::to_string(table.rows[i].sourceRow);
            what += " written back reads another ";
            what += difference;
            what += "\n---- CSV\n";
            what += csv;
            violated(what);
        }
    }
    const ElementRoute route = computeElementRoute(table);
    checkProblems(route.problems, lastRow, "computing the 线元表");
    if (hasErrors(route.problems)) return;
    if (route.alignment.elements.size() != table.rows.size()) violated("not one element per 线元表 row");
    const std::string stakeProblem = tav::fuzz::coarseStakeProblem(route.alignment);
    if (!stakeProblem.empty()) violated(stakeProblem);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libFuzzer hands bytes
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const JdTableReading reading = readJdTableText(bytes, "fuzz");
    checkProblems(reading.problems, lineCount(bytes), "reading");
    if (reading.rowTexts.size() != reading.table.rows.size()) violated("not one text of the cells per row read");
    if (hasErrors(reading.problems)) return 0;
    if (reading.elementTable) {
        checkElementRoad(reading, lineCount(bytes));
        return 0;
    }

    checkRoundTrip(reading.table);

    const JdRoute route = computeJdRoute(reading.table);
    checkProblems(route.problems, lineCount(bytes), "computing");
    if (hasErrors(route.problems)) return 0;
    if (route.curves.size() != reading.table.rows.size()) violated("not one computed row per JD row");

    const StationMap map = stationMap(route.alignment);
    if (curveTableCells(reading.table, route, map, ".").size() != reading.table.rows.size()) {
        violated("the 直曲表 has not one row per JD row");
    }
    if (curveTableCsv(reading.table, route, map).rfind("\xEF\xBB\xBF", 0) != 0) {
        violated("the 直曲表 CSV does not start with its byte-order mark");
    }
    const std::string stakeProblem = tav::fuzz::coarseStakeProblem(route.alignment);
    if (!stakeProblem.empty()) violated(stakeProblem);
    return 0;
}
