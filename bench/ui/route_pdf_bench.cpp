// Measured figures of the route window's tables on paper, each against the
// toolkit's own plain loop for the same pages, in one run:
//
//   BM_PlainLoop/STAKES     one drawText a line on QPdfWriter: the very lines,
//                           face and pages the sheet painter sets, made
//                           before the clock runs
//   BM_StakeTablePdf/STAKES what 导出 PDF… of the 逐桩坐标表 does: the rows as
//                           the window holds them laid out on their grid and
//                           painted page by page into the one atomic writer,
//                           committed
//   BM_StakeTablePdfWindow/STAKES  the same with the progress dialog over a
//                           window and a 10 ms timer ticking in it: the
//                           counter longest_gap_ms is the longest the window
//                           went without handling its events
//   BM_PlainLoopCurveTable, BM_CurveTablePdf  the same pair for the 500-JD
//                           road's 直曲表 (502 rows of 22 columns, grouped heads)
//
// The stake tables are stretches of the 500-JD road (about 300 km) at 1 m
// with side stakes at 7.5 m, from 20,000 stakes to the whole road.
//
//   cmake -S . -B build/paper-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/paper-release -j 6 --target tavrelov_route_pdf_bench
//   QT_QPA_PLATFORM=offscreen build/paper-release/bench/ui/tavrelov_route_pdf_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "curve_table.h"
#include "five_hundred_jds.h"
#include "grid_clipboard.h"
#include "jd_route.h"
#include "output_progress.h"
#include "point_table_text.h"
#include "print_output.h"
#include "route_stake_rows.h"
#include "route_stakes.h"
#include "sheet_pages.h"
#include "stationing.h"
#include "table_pages.h"

namespace {

using tav::route_window::TableSheet;

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

struct Road {
    tav::route::JdTable table;
    tav::route::JdRoute route;
    tav::route::StationMap stations;
};

const Road& road()
{
    static const Road made = [] {
        Road r;
        r.table = tav::route::bench::fiveHundredJds(20261224, true);
        r.route = tav::route::computeJdRoute(r.table);
        r.stations = tav::route::stationMap(r.route.alignment);
        return r;
    }();
    return made;
}

struct Table {
    QStringList headings;
    QList<QStringList> rows;
};

// The stake table's rows as the window holds them: the point table's cells.
const Table& stakeTable(std::size_t stakes)
{
    static std::map<std::size_t, Table> made;
    auto found = made.find(stakes);
    if (found != made.end()) return found->second;
    tav::route::StakeRequest request;
    request.interval = 1;
    const double start = tav::route::startStation(road().route.alignment);
    request.fromStation = start;
    request.toStation = std::min(tav::route::endStation(road().route.alignment), start + static_cast<double>(stakes) - 1);
    request.offsets.push_back({7.5, 7.5});
    const std::vector<tav::route::RouteStake> computed =
        tav::route::routeStakes(road().route.alignment, road().stations, request);
    const QList<QStringList> cells =
        tav::route_window::cellsFromTabText(QString::fromStdString(tav::pointTableTsv(tav::route::routeStakeRows(computed), ".")));
    Table table;
    table.headings = cells.front();
    table.rows = cells.mid(1);
    return made.emplace(stakes, std::move(table)).first->second;
}

const Table& curveTable()
{
    static const Table made = [] {
        Table table;
        for (const std::string& h : tav::route::curveTableHeadings()) table.headings.append(QString::fromStdString(h));
        for (const tav::route::CurveTableRow& row :
             tav::route::curveTableCells(road().table, road().route, road().stations, ".")) {
            QStringList cells;
            for (const std::string& cell : row) cells.append(QString::fromStdString(cell));
            table.rows.append(cells);
        }
        return table;
    }();
    return made;
}

TableSheet sheetOf(const Table& table, const QString& title, std::vector<tav::SheetGroup> groups)
{
    return TableSheet{title, QStringLiteral("五百交点"), {QStringLiteral("桩号范围：K0+000.000 — K300+000.000")},
                      std::move(groups), table.headings, &table.rows};
}

std::vector<tav::SheetGroup> curveGroups()
{
    return {{1, 2, "交点坐标"}, {5, 9, "曲线要素值（m）"}, {14, 5, "曲线主点桩号"}, {19, 3, "直线长度及方向"}};
}

// The pages exactly as the sheet painter sets them, and its face: what the
// plain loop draws.
struct PlainPages {
    QFont face;
    std::vector<QStringList> pages;
};

PlainPages plainPagesOf(const TableSheet& sheet)
{
    QPdfWriter writer(scratch().filePath(QStringLiteral("measure.pdf")));
    const tav::SheetDocument document = tav::route_window::tableSheetDocument(sheet);
    PlainPages plain;
    plain.face = tav::sheetFace(writer, document);
    plain.pages = tav::sheetPageTexts(writer, document);
    return plain;
}

// One drawText a line, the head at the top, the foot lines at the bottom.
int plainLoop(const QString& path, const PlainPages& plain)
{
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    QPainter painter(&writer);
    painter.setFont(plain.face);
    const QFontMetricsF metrics(plain.face, &writer);
    const qreal lineHeight = metrics.lineSpacing();
    int pages = 0;
    for (const QStringList& page : plain.pages) {
        if (pages > 0) writer.newPage();
        ++pages;
        qreal baseline = metrics.ascent();
        for (qsizetype i = 0; i + 2 < page.size(); ++i) {
            painter.drawText(QPointF(0, baseline), page.at(i));
            baseline += i == 0 ? 2 * lineHeight : lineHeight;
        }
        painter.drawText(QPointF(0, writer.height() - metrics.descent()), page.at(page.size() - 2));
        painter.drawText(QPointF(writer.width() / 2, writer.height() - metrics.descent()), page.back());
    }
    painter.end();
    return pages;
}

int sheetPdf(const QString& path, const TableSheet& sheet)
{
    int pages = 0;
    const tav::SheetDocument document = tav::route_window::tableSheetDocument(sheet);
    tav::writePdfFile(path, document.head, 0, [&](QPagedPaintDevice& device, const std::function<bool()>& writing) {
        tav::PagePainting how;
        how.goOn = [&pages, &writing](int, int total) {
            pages = std::max(pages, total);
            return writing();
        };
        return tav::paintSheet(device, document, how);
    });
    return pages;
}

void BM_PlainLoop(benchmark::State& state)
{
    const PlainPages plain = plainPagesOf(sheetOf(stakeTable(static_cast<std::size_t>(state.range(0))), QStringLiteral("逐桩坐标表"), {}));
    int pages = 0;
    for (auto _ : state) pages = plainLoop(scratch().filePath(QStringLiteral("plain.pdf")), plain);
    state.counters["pages"] = pages;
}

void BM_StakeTablePdf(benchmark::State& state)
{
    const Table& table = stakeTable(static_cast<std::size_t>(state.range(0)));
    const TableSheet sheet = sheetOf(table, QStringLiteral("逐桩坐标表"), {});
    int pages = 0;
    for (auto _ : state) pages = sheetPdf(scratch().filePath(QStringLiteral("stakes.pdf")), sheet);
    state.counters["pages"] = pages;
    state.counters["rows"] = static_cast<double>(table.rows.size());
}

void BM_StakeTablePdfWindow(benchmark::State& state)
{
    const Table& table = stakeTable(static_cast<std::size_t>(state.range(0)));
    const TableSheet sheet = sheetOf(table, QStringLiteral("逐桩坐标表"), {});
    QWidget window;
    window.resize(800, 600);
    window.show();
    qint64 longestGap = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.elapsed());
            sinceTick.restart();
        });
        ticks.start(10);
        const QString why = tav::route_window::writeTableSheetPdf(window, scratch().filePath(QStringLiteral("window.pdf")), sheet);
        if (!why.isEmpty()) state.SkipWithError(why.toStdString().c_str());
        longestGap = std::max(longestGap, sinceTick.elapsed());
    }
    state.counters["longest_gap_ms"] = static_cast<double>(longestGap);
}

// Interleaved, so both of a pair see the same load.
constexpr long kStakeCounts[] = {20000, 80000, 320000};

void BM_PlainLoopCurveTable(benchmark::State& state)
{
    const PlainPages plain = plainPagesOf(sheetOf(curveTable(), QStringLiteral("直曲表"), curveGroups()));
    int pages = 0;
    for (auto _ : state) pages = plainLoop(scratch().filePath(QStringLiteral("plain.pdf")), plain);
    state.counters["pages"] = pages;
}

void BM_CurveTablePdf(benchmark::State& state)
{
    const TableSheet sheet = sheetOf(curveTable(), QStringLiteral("直曲表"), curveGroups());
    int pages = 0;
    for (auto _ : state) pages = sheetPdf(scratch().filePath(QStringLiteral("curves.pdf")), sheet);
    state.counters["pages"] = pages;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    for (const long stakes : kStakeCounts) {
        benchmark::RegisterBenchmark("BM_PlainLoop", BM_PlainLoop)->Arg(stakes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        benchmark::RegisterBenchmark("BM_StakeTablePdf", BM_StakeTablePdf)->Arg(stakes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        benchmark::RegisterBenchmark("BM_StakeTablePdfWindow", BM_StakeTablePdfWindow)->Arg(stakes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    }
    benchmark::RegisterBenchmark("BM_PlainLoopCurveTable", BM_PlainLoopCurveTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_CurveTablePdf", BM_CurveTablePdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    // The tables made before the clock runs.
    for (const long stakes : kStakeCounts) stakeTable(static_cast<std::size_t>(stakes));
    curveTable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
