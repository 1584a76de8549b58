#include "report_printing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

namespace tav {

namespace {

constexpr qreal kFontPoints = 8;
constexpr qreal kMarginMillimetres = 15;

// The lines of both reports, each cut into pieces that fit `width`: the main
// point report, an empty line, the stake table.
QStringList pageLines(const PrintedReports& reports, const QFontMetricsF& metrics, qreal width)
{
    QStringList lines;
    const auto addReport = [&](const QString& text) {
        QStringList reportLines = text.split(u'\n');
        // A report ends with a line break: no empty line after its last one.
        if (!reportLines.isEmpty() && reportLines.back().isEmpty()) reportLines.removeLast();
        for (const QString& line : reportLines) {
            if (metrics.horizontalAdvance(line) <= width) {
                lines.append(line);
                continue;
            }
            QString piece;
            for (const QChar c : line) {
                if (!piece.isEmpty() && metrics.horizontalAdvance(piece + c) > width) {
                    lines.append(piece);
                    piece.clear();
                }
                piece.append(c);
            }
            lines.append(piece);
        }
    };
    addReport(reports.mainPointReport);
    if (!reports.mainPointReport.isEmpty() && !reports.stakeTable.isEmpty()) lines.append(QString());
    addReport(reports.stakeTable);
    return lines;
}

}  // namespace

bool paintReports(QPagedPaintDevice& device, const PrintedReports& reports)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                                               kMarginMillimetres),
                                     QPageLayout::Millimeter));

    QPainter painter;
    if (!painter.begin(&device)) return false;

    QFont font(QString::fromLatin1(kPrintFontFamily));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(kFontPoints);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);

    // The painter's coordinates are the printable area, in device pixels.
    const qreal width = device.width();
    const qreal height = device.height();
    const qreal lineHeight = metrics.lineSpacing();
    const qreal headHeight = 2 * lineHeight;  // the head line and a gap
    const qreal footHeight = 2 * lineHeight;
    const int linesPerPage = std::max(1, static_cast<int>((height - headHeight - footHeight) / lineHeight));

    const QStringList lines = pageLines(reports, metrics, width);
    const int pages = std::max<int>(1, static_cast<int>((lines.size() + linesPerPage - 1) / linesPerPage));

    QString head = reports.projectName;
    head.append(QStringLiteral("    计算：")).append(reports.calculatorName);
    head.append(QStringLiteral("    日期：")).append(reports.date);

    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        painter.drawText(QPointF(0, metrics.ascent()), head);
        painter.drawLine(QPointF(0, lineHeight * 1.25), QPointF(width, lineHeight * 1.25));

        const qsizetype first = static_cast<qsizetype>(page) * linesPerPage;
        const qsizetype last = std::min<qsizetype>(lines.size(), first + linesPerPage);
        qreal baseline = headHeight + metrics.ascent();
        for (qsizetype i = first; i < last; ++i) {
            painter.drawText(QPointF(0, baseline), lines.at(i));
            baseline += lineHeight;
        }

        const QString foot = QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages);
        painter.drawText(QPointF((width - metrics.horizontalAdvance(foot)) / 2, height - metrics.descent()), foot);
    }
    return painter.end();
}

}  // namespace tav
