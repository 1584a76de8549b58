// Measured figures of printing the largest table a press can write (about
// 131,000 stakes, some 2,100 A4 pages) into a PDF:
//
//   BM_PlainDrawTextLoop   the toolkit's own plain loop: the box's lines, one
//                          drawText each, on QPdfWriter, the same face and page
//   BM_ReportsPdf          what 导出 PDF… does: the printed reports made from
//                          the press's numbers, laid out and painted page by
//                          page into the one atomic writer's stream, committed
//   BM_ReportsPdfWindow    the same with the progress dialog over a window and
//                          a 10 ms timer ticking in it: the counter
//                          longest_gap_ms is the longest the window went
//                          without handling its events
//   BM_PrintPreviewLargest 打印…'s preview dialog made, its first pages painted
//
//   QT_QPA_PLATFORM=offscreen build/F/bench/ui/tavrelov_pdf_bench --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>

#include <QDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "export_actions.h"
#include "largest_table.h"
#include "output_progress.h"
#include "print_output.h"
#include "report_printing.h"

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

const tav::PrintedReports& largestReports()
{
    static const tav::PrintedReports reports =
        tav::printedReports(*tav::bench::largestCurveResult(), ".", QStringLiteral("2026/12/24"));
    return reports;
}

const QStringList& largestBoxLines()
{
    static const QStringList lines = QString::fromStdString(tav::bench::largestStakeTable()).split(QStringLiteral("\r\n"));
    return lines;
}

void setA4(QPdfWriter& writer)
{
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
}

QFont faceAt(qreal points)
{
    QFont font(QString::fromLatin1(tav::kPrintFontFamily));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(points);
    return font;
}

int linesPerPage(QPdfWriter& writer, const QFont& font)
{
    const qreal lineHeight = QFontMetricsF(font, &writer).lineSpacing();
    return static_cast<int>((writer.height() - 4 * lineHeight) / lineHeight);
}

// The face size at which the plain loop fills as many pages as the printed
// reports do, so both paint the same pages.
qreal matchingPoints()
{
    static const qreal points = [] {
        QPdfWriter writer(scratch().filePath(QStringLiteral("measure.pdf")));
        setA4(writer);
        const int target = tav::reportPageCount(writer, largestReports());
        const auto lines = static_cast<int>(largestBoxLines().size());
        qreal best = 8;
        int bestMiss = 1 << 30;
        for (qreal p = 8; p >= 6; p -= 0.25) {
            const int perPage = linesPerPage(writer, faceAt(p));
            const int miss = std::abs((lines + perPage - 1) / perPage - target);
            if (miss < bestMiss) {
                bestMiss = miss;
                best = p;
            }
        }
        return best;
    }();
    return points;
}

// The same page as the printed reports: A4, margins of 15 mm, the face at
// the size that gives as many pages.
void plainLoop(const QString& path, const QStringList& lines, int& pagesOut)
{
    QPdfWriter writer(path);
    setA4(writer);
    const QFont font = faceAt(matchingPoints());
    QPainter painter(&writer);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &writer);
    const qreal lineHeight = metrics.lineSpacing();
    const int perPage = linesPerPage(writer, font);
    int pages = 0;
    for (qsizetype first = 0; first < lines.size(); first += perPage) {
        if (first > 0) writer.newPage();
        ++pages;
        painter.drawText(QPointF(0, metrics.ascent()), QStringLiteral("head"));
        qreal baseline = 2 * lineHeight + metrics.ascent();
        for (qsizetype i = first; i < std::min<qsizetype>(lines.size(), first + perPage); ++i) {
            painter.drawText(QPointF(0, baseline), lines.at(i));
            baseline += lineHeight;
        }
        painter.drawText(QPointF(0, writer.height() - metrics.descent()), QString::number(pages));
    }
    painter.end();
    pagesOut = pages;
}

void BM_PlainDrawTextLoop(benchmark::State& state)
{
    const QStringList& lines = largestBoxLines();
    const QString path = scratch().filePath(QStringLiteral("plain.pdf"));
    int pages = 0;
    for (auto _ : state) plainLoop(path, lines, pages);
    state.counters["pages"] = pages;
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_PlainDrawTextLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ReportsPdf(benchmark::State& state)
{
    const tav::PrintedReports& reports = largestReports();
    const QString path = scratch().filePath(QStringLiteral("reports.pdf"));
    int pages = 0;
    for (auto _ : state) {
        tav::writePdfFile(path, QStringLiteral("bench"), 0, [&](QPagedPaintDevice& device, const std::function<bool()>& writing) {
            tav::PagePainting how;
            how.goOn = [&pages, &writing](int, int total) {
                if (!writing()) return false;
                pages = std::max(pages, total);
                return true;
            };
            return tav::paintReports(device, reports, how);
        });
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportsPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ReportsPdfWindow(benchmark::State& state)
{
    const tav::PrintedReports& reports = largestReports();
    const QString path = scratch().filePath(QStringLiteral("window.pdf"));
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
        tav::OutputProgress progress(window, QStringLiteral("正在写入 PDF…"));
        tav::writePdfFile(path, QStringLiteral("bench"), 0, [&](QPagedPaintDevice& device, const std::function<bool()>& writing) {
            tav::PagePainting how;
            how.goOn = [&writing, step = progress.goOn()](int done, int total) { return writing() && step(done, total); };
            return tav::paintReports(device, reports, how);
        });
        longestGap = std::max(longestGap, sinceTick.elapsed());
    }
    state.counters["longest_gap_ms"] = static_cast<double>(longestGap);
}
BENCHMARK(BM_ReportsPdfWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 打印…'s preview of the largest table: the dialog made with its first
// pages painted, as the window does before it shows it.
void BM_PrintPreviewLargest(benchmark::State& state)
{
    const tav::PrintedReports& reports = largestReports();
    QWidget window;
    int shown = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        const std::unique_ptr<QDialog> dialog = tav::makePrintPreviewDialog(window, printer, [&](QPrinter& preview) {
            tav::PagePainting how;
            how.pageLimit = tav::kPreviewPageLimit;
            tav::paintReports(preview, reports, how);
        });
        shown = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
    }
    state.counters["pages_shown"] = shown;
}
BENCHMARK(BM_PrintPreviewLargest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Made before the clock runs.
    largestReports();
    largestBoxLines();
    matchingPoints();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
