#include "report_printing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

#include "sheet_columns.h"

namespace tav {

namespace {

constexpr qreal kFontPoints = 8;
constexpr qreal kSmallestFontPoints = 6;
constexpr qreal kMarginMillimetres = 15;

// The width of each column of the grid, in character cells of the
// fixed-width face (a Chinese character takes two).
struct Grid {
    QList<int> width;     // the whole column
    QList<int> whole;     // its figures' widest part before the decimal mark
    QList<int> fraction;  // and from the mark on
    [[nodiscard]] int total() const
    {
        int cells = 0;
        for (const int w : width) cells += w + kColumnGap;
        return cells == 0 ? 0 : cells - kColumnGap;
    }
    static constexpr int kColumnGap = 2;
};

// Where a figure's decimals begin (its length when it has none). The figures
// are ASCII: one character cell each.
qsizetype decimalMark(const QString& figure)
{
    const qsizetype mark = std::max(figure.lastIndexOf(u'.'), figure.lastIndexOf(u','));
    return mark < 0 ? figure.size() : mark;
}

int cellsOf(const QString& text, const QFontMetricsF& metrics)
{
    const qreal cell = metrics.horizontalAdvance(QChar(u' '));
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(text) / cell - 0.01));
}

// The text cut into pieces that fit `width`: a line too long for the page
// goes on in the next line rather than being cut off.
void addWrapped(QStringList& lines, const QString& line, const QFontMetricsF& metrics, qreal width)
{
    if (metrics.horizontalAdvance(line) <= width) {
        lines.append(line);
        return;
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

QStringList reportLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    // A report ends with a line break: no empty line after its last one.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// The stake table's lines of figures set on one grid: in each column after
// the chainage the figures stand with their decimal marks under each other,
// the words (the header, a main point's name) from the column's left; two
// blanks between columns.
Grid gridOf(const std::vector<SheetLine>& lines, const QFontMetricsF& metrics)
{
    Grid grid;
    for (const SheetLine& line : lines) {
        for (std::size_t i = 0; i < line.cells.size(); ++i) {
            const auto column = static_cast<qsizetype>(i);
            if (column >= grid.width.size()) {
                grid.width.append(0);
                grid.whole.append(0);
                grid.fraction.append(0);
            }
            const QString cell = QString::fromStdString(line.cells[i].text);
            if (i > 0 && line.cells[i].number) {
                const qsizetype mark = decimalMark(cell);
                grid.whole[column] = std::max(grid.whole[column], static_cast<int>(mark));
                grid.fraction[column] = std::max(grid.fraction[column], static_cast<int>(cell.size() - mark));
            } else {
                grid.width[column] = std::max(grid.width[column], cellsOf(cell, metrics));
            }
        }
    }
    for (qsizetype c = 0; c < grid.width.size(); ++c)
        grid.width[c] = std::max(grid.width[c], grid.whole[c] + grid.fraction[c]);
    return grid;
}

// One line of the grid as one text, blanks filling each column: the page
// then reads, copies and searches as lines of text.
QString gridLine(const SheetLine& line, const Grid& grid, const QFontMetricsF& metrics)
{
    QString text;
    for (std::size_t i = 0; i < line.cells.size(); ++i) {
        const auto column = static_cast<qsizetype>(i);
        const QString cell = QString::fromStdString(line.cells[i].text);
        const bool last = i + 1 == line.cells.size();
        if (i > 0) text.append(QString(Grid::kColumnGap, u' '));
        if (i > 0 && line.cells[i].number) {
            // The figures block stands at the column's right edge.
            const qsizetype mark = decimalMark(cell);
            const int before = grid.width[column] - grid.whole[column] - grid.fraction[column];
            text.append(QString(before + grid.whole[column] - static_cast<int>(mark), u' '));
            text.append(cell);
            if (!last) text.append(QString(grid.fraction[column] - static_cast<int>(cell.size() - mark), u' '));
        } else {
            text.append(cell);
            if (!last) text.append(QString(grid.width[column] - cellsOf(cell, metrics), u' '));
        }
    }
    return text;
}

// The lines of both reports: the main point report as it stands, an empty
// line, the stake table on its grid.
QStringList pageLines(const PrintedReports& reports, const std::vector<SheetLine>& table, const Grid& grid,
                      const QFontMetricsF& metrics, qreal width, bool tableOnGrid)
{
    QStringList lines;
    for (const QString& line : reportLines(reports.mainPointReport)) addWrapped(lines, line, metrics, width);
    if (!reports.mainPointReport.isEmpty() && !reports.stakeTable.isEmpty()) lines.append(QString());
    for (const SheetLine& line : table) {
        if (!tableOnGrid || line.cells.empty()) {
            addWrapped(lines, QString::fromStdString(line.text), metrics, width);
        } else {
            lines.append(gridLine(line, grid, metrics));
        }
    }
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

    // The painter's coordinates are the printable area, in device pixels.
    const qreal width = device.width();
    const qreal height = device.height();

    // The face as large as lets the stake table's grid fit the page's width,
    // down to a smallest size below which the table's lines are wrapped.
    const std::vector<SheetLine> table = sheetLines(reports.stakeTable.toStdString());
    qreal points = kFontPoints;
    font.setPointSizeF(points);
    Grid grid = gridOf(table, QFontMetricsF(font, &device));
    const auto gridWidth = [&] { return grid.total() * QFontMetricsF(font, &device).horizontalAdvance(QChar(u' ')); };
    while (gridWidth() > width && points > kSmallestFontPoints) {
        points -= 0.25;
        font.setPointSizeF(points);
        grid = gridOf(table, QFontMetricsF(font, &device));
    }
    const bool tableOnGrid = gridWidth() <= width;
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    const qreal lineHeight = metrics.lineSpacing();
    const qreal headHeight = 2 * lineHeight;  // the head line and a gap
    const qreal footHeight = 2 * lineHeight;
    const int linesPerPage = std::max(1, static_cast<int>((height - headHeight - footHeight) / lineHeight));

    const QStringList lines = pageLines(reports, table, grid, metrics, width, tableOnGrid);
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
