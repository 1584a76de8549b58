/*
 * Turns a table of texts into a sheet document of two parts, the lines about the road and the
 * gridded table, and sends it to a PDF file or to a printer. Both outputs build the document with
 * the same function and paint it with paintSheet, so they differ only in the device, the choice of
 * pages and the failure text. Table rows are read through a pointer and converted one at a time
 * while the pages are painted, so the caller's rows must stay alive and unchanged until the output
 * returns.
 */
#include "table_pages.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "atomic_file.h"
#include "chainage_name.h"
#include "number_text.h"
#include "output_progress.h"
#include "print_output.h"

namespace tav::route_window {

namespace {

// Figures and chainages (K3+217.403, K50+622.000(2), -12.5) stand with their
// decimal marks under each other; any other text is a name, from the left.
bool alignsAsFigure(const QString& text)
{
    // At least one digit is needed, so an empty cell, "-" or "K" alone count as names.
    // "K3+217.403" passes, while "ZH" fails at its first letter.
    bool digit = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            digit = true;
            continue;
        }
        if (u != u'.' && u != u'+' && u != u'-' && u != u'K' && u != u'(' && u != u')') return false;
    }
    return digit;
}

SheetLine textLine(const QString& text)
{
    SheetLine line;
    line.text = text.toStdString();
    return line;
}

void fillRow(const QStringList& cells, SheetLine& line)
{
    // The same line can come back for row after row, so the old text goes and the cells are
    // resized to this row before each is overwritten.
    line.text.clear();
    line.cells.resize(static_cast<std::size_t>(cells.size()));
    for (qsizetype c = 0; c < cells.size(); ++c) {
        SheetCell& cell = line.cells[static_cast<std::size_t>(c)];
        cell.text = cells[c].toStdString();
        // The first column names the row (点名, 交点号): always from the left.
        cell.number = c > 0 && alignsAsFigure(cells[c]);
    }
}

}  // namespace

QStringList roadAboutLines(const ComputedRoute& computed)
{
    QStringList lines;
    // Without a computed route there is no start or end to name, so the sheet simply has no lines
    // about the road.
    if (!computed.computed) return lines;
    const route::Alignment& alignment = computed.route.alignment;
    // The alignment's own name comes first, then the one read with the table; with both empty the
    // line begins at 起点.
    const std::string& name = alignment.name.empty() ? computed.reading.table.name : alignment.name;
    const double start = route::startStation(alignment);
    const double end = route::endStation(alignment);
    const auto k = [&computed](double station) {
        return QString::fromStdString(route::chainageNameOnRoute(computed.stations, station));
    };
    QString road = name.empty() ? QString() : QStringLiteral("路线：%1    ").arg(QString::fromStdString(name));
    // The length is the difference of the two stations, not of the two chainage texts printed
    // before it.
    road += QStringLiteral("起点 %1    终点 %2    全长 %3 m")
                .arg(k(start), k(end), QString::fromStdString(threeDecimalText(end - start, ".")));
    lines.append(road);
    for (const route::StationEquation& equation : alignment.equations) {
        // The sign picks the word and is then dropped: 3100 - 3090 = 10 prints 长链 10.000 m, and
        // 3090 - 3100 = -10 prints 短链 10.000 m.
        const double chain = equation.back - equation.ahead;
        const QString back = QString::fromStdString(route::chainageName({equation.back, 1}));
        const QString ahead = QString::fromStdString(route::chainageName({equation.ahead, 1}));
        QString line = QStringLiteral("断链：%1 = %2，%3 %4 m")
                           .arg(back, ahead, chain > 0 ? QStringLiteral("长链") : QStringLiteral("短链"),
                                QString::fromStdString(threeDecimalText(std::abs(chain), ".")));
        if (!equation.note.empty()) line += QStringLiteral("（%1）").arg(QString::fromStdString(equation.note));
        lines.append(line);
    }
    return lines;
}

SheetDocument tableSheetDocument(const TableSheet& sheet)
{
    SheetDocument document;
    document.orientation = QPageLayout::Landscape;
    document.marginMillimetres = 10;
    // A wide table (the 直曲表's 22 columns) is set in a smaller face with
    // narrower gaps rather than wrapped.
    document.columnGap = 1;
    document.smallestPoints = 4.5;
    // This head line also serves as the PDF's title argument and as the name of the print job.
    document.head = sheet.project.isEmpty() ? sheet.title : sheet.project + QStringLiteral("    ") + sheet.title;
    document.foot = QStringLiteral("编制：____________    复核：____________    日期：____________");

    // The line function below lives on in the returned document after this call ends, so it shares
    // ownership of the lines; copies of the document share them too.
    auto about = std::make_shared<std::vector<SheetLine>>();
    for (const QString& line : sheet.about) about->push_back(textLine(line));
    SheetPart aboutPart;
    aboutPart.lineCount = about->size();
    // The index is not checked and must stay below lineCount. The scratch line goes unused because
    // these lines already exist.
    aboutPart.line = [about](std::size_t index, SheetLine&) -> const SheetLine& { return (*about)[index]; };
    document.parts.push_back(std::move(aboutPart));

    SheetPart table;
    // Only this pointer goes into the line function, so the TableSheet itself may be gone by
    // painting time but the rows may not. A null pointer gives no lines, and the function must
    // then not be called.
    const QList<QStringList>* rows = sheet.rows;
    table.lineCount = rows == nullptr ? 0 : static_cast<std::size_t>(rows->size());
    table.everyLineOnGrid = true;
    // The returned reference is the painter's own scratch line, so a row's contents last only
    // until the next row is filled into it.
    table.line = [rows](std::size_t index, SheetLine& scratch) -> const SheetLine& {
        fillRow((*rows)[static_cast<qsizetype>(index)], scratch);
        // A row without texts still gets one blank cell, so the painter receives no table line
        // without cells.
        if (scratch.cells.empty()) scratch.cells.emplace_back();
        return scratch;
    };
    table.groups = sheet.groups;
    SheetLine heading;
    fillRow(sheet.headings, heading);
    // A heading made of digits would pass as a figure in fillRow; clearing the flag treats all
    // headings as words.
    for (SheetCell& cell : heading.cells) cell.number = false;
    table.heading.push_back(std::move(heading));
    document.parts.push_back(std::move(table));
    return document;
}

void setA4Landscape(QPrinter& printer)
{
    // The 10 mm margins agree with marginMillimetres in tableSheetDocument; change the two
    // together.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
}

QString writeTableSheetPdf(QWidget& parent, const QString& path, const TableSheet& sheet)
{
    const SheetDocument document = tableSheetDocument(sheet);
    OutputProgress progress(parent, QStringLiteral("正在写入 PDF…"));
    try {
        writePdfFile(path, document.head, 0, [&](QPagedPaintDevice& device, const std::function<bool()>& writing) {
            PagePainting how;
            // Painting goes on only while both the writer and the progress dialog agree. The
            // writer is asked first, and once it says no the dialog is not stepped.
            how.goOn = [&writing, step = progress.goOn()](int done, int total) { return writing() && step(done, total); };
            return paintSheet(device, document, how);
        });
    } catch (const WriteFailure& failure) {
        return writeFailedText(failure);
    }
    return {};
}

QString printTableSheet(QWidget& parent, QPrinter& printer, const TableSheet& sheet)
{
    const SheetDocument document = tableSheetDocument(sheet);
    printer.setDocName(document.head);
    OutputProgress progress(parent, QStringLiteral("正在打印…"));
    try {
        printThrough(printer, [&](QPagedPaintDevice& device, const std::function<bool()>& writing) {
            PagePainting how;
            // Page ranges are handed over only when the printer is set to print a range; otherwise
            // the painter's default choice of pages stands.
            if (printer.printRange() == QPrinter::PageRange) how.pages = printer.pageRanges();
            how.goOn = [&writing, step = progress.goOn()](int done, int total) { return writing() && step(done, total); };
            return paintSheet(device, document, how);
        });
    } catch (const WriteFailure& failure) {
        return printFailedText(failure);
    } catch (const PrinterFailure& failure) {
        return printFailedText(failure);
    }
    return {};
}

}  // namespace tav::route_window
