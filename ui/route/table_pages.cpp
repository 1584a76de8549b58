/*
 * Lays a titled table out as a rich text document and sends it either to PDF bytes in memory or to
 * a printer. Both outputs build the same document and set the same A4 landscape page with 10 mm
 * margins before printing, so they share one layout. The document has no page size of its own;
 * printing breaks it into pages for the device.
 */
#include "table_pages.h"

#include <algorithm>

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace tav::route_window {

// On A4 landscape pages: a table whose head row the text layout
// repeats on every page, the page number at each foot. Each column is as
// wide as its longest text asks, so no figure is broken over two lines.
std::unique_ptr<QTextDocument> tableDocument(const QString& title, const QStringList& headings,
                                             const QList<QStringList>& rows)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSizeF(6.0);
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    QTextCursor cursor(document.get());
    QTextCharFormat titleFormat;
    titleFormat.setFontPointSize(10);
    titleFormat.setFontWeight(QFont::Bold);
    cursor.insertText(title, titleFormat);
    cursor.insertBlock();

    const int columns = static_cast<int>(headings.size());
    // Starting at 1 keeps the total above zero when there are columns, so the shares below never
    // divide by zero.
    QList<int> widest(columns, 1);
    const QFontMetrics metrics(font);
    const auto measure = [&](const QStringList& cells) {
        // Cells beyond the headings are ignored, and a short row simply measures fewer columns.
        // The 6 added leaves some room around the text.
        for (int c = 0; c < columns && c < cells.size(); ++c)
            widest[c] = std::max(widest[c], metrics.horizontalAdvance(cells[c]) + 6);
    };
    measure(headings);
    for (const QStringList& row : rows) measure(row);
    int total = 0;
    for (int w : widest) total += w;
    QList<QTextLength> widths;
    // Measured widths serve only as proportions: 60, 40 and 100 total 200 and become 30, 20 and 50
    // percent of the page width, whatever the device's resolution.
    for (int w : widest) widths.append(QTextLength(QTextLength::PercentageLength, 100.0 * w / total));

    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(1);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(widths);
    // One row more than the data, for the headings; data row r therefore goes to table row r + 1.
    QTextTable* grid = cursor.insertTable(static_cast<int>(rows.size()) + 1, columns, format);
    QTextCharFormat headFormat;
    headFormat.setFontWeight(QFont::Bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    for (int c = 0; c < columns; ++c) {
        QTextCursor cell = grid->cellAt(0, c).firstCursorPosition();
        cell.setBlockFormat(centred);
        cell.insertText(headings[c], headFormat);
    }
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns && c < rows[r].size(); ++c) {
            QTextCursor cell = grid->cellAt(r + 1, c).firstCursorPosition();
            cell.setBlockFormat(right);
            cell.insertText(rows[r][c]);
        }
    return document;
}

// Replaces whatever page layout the printer already had, so it has to run before the document is
// printed.
void setA4Landscape(QPrinter& printer)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
}


QByteArray tablePdf(const QString& title, const QStringList& headings, const QList<QStringList>& rows)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which must outlive it. The inner scope destroys the
    // writer before the bytes are returned.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tavrelov 2.0"));
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                         QPageLayout::Millimeter));
        // The temporary document lives until the end of this statement, which is long enough
        // because print() finishes before returning.
        tableDocument(title, headings, rows)->print(&writer);
    }
    return bytes;
}

void printTable(QPrinter& printer, const QString& title, const QStringList& headings, const QList<QStringList>& rows)
{
    setA4Landscape(printer);
    tableDocument(title, headings, rows)->print(&printer);
}

}  // namespace tav::route_window
