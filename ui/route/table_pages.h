#pragma once

// A table of the route window on A4 landscape pages, for the printer and for
// PDF: a title line, then the table, whose head row repeats at the top of
// every page, each column as wide as its longest text, the page number at
// each foot. Used for the 直曲表 and the stake table.

#include <memory>

#include <QByteArray>
#include <QList>
#include <QStringList>

class QPrinter;
class QTextDocument;

namespace tav::route_window {

// The most rows a printed table takes: the text layout holds every cell at
// once, so a longer stake table is to be printed in stretches.
inline constexpr int kMostPrintedRows = 20000;

[[nodiscard]] std::unique_ptr<QTextDocument> tableDocument(const QString& title, const QStringList& headings,
                                                           const QList<QStringList>& rows);

// The PDF file's bytes.
[[nodiscard]] QByteArray tablePdf(const QString& title, const QStringList& headings, const QList<QStringList>& rows);

// Sets the printer to A4 landscape and prints.
void printTable(QPrinter& printer, const QString& title, const QStringList& headings, const QList<QStringList>& rows);

void setA4Landscape(QPrinter& printer);

}  // namespace tav::route_window
