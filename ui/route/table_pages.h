#pragma once

// A table of the route window on A4 landscape pages, for the printer and for
// PDF, as a surveyor hands it in: on every page a head line with the project
// and the table's name, and a foot with 编制, 复核 and 日期 to be signed and the
// page as 第 x 页，共 y 页; on the first page the road, the stretch, the
// intervals and side distances and the 断链 of the road; then the table, its
// heading rows (with the design document's grouped headings over them, where
// it has them) at the top of every page. Painted by the one sheet painter of
// ui/output (sheet_pages.h) from the rows as they stand, a page at a time,
// with the progress dialog and 取消: no bound on the rows but the pages'.

#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "route_computation.h"
#include "sheet_pages.h"

class QPrinter;
class QWidget;

namespace tav::route_window {

struct TableSheet {
    QString title;    // 逐桩坐标表, 直曲表
    QString project;  // the project (the road's file or alignment name)
    // Lines under the title on the first page: the road and stretch, the
    // intervals and side distances, one line per 断链.
    QStringList about;
    std::vector<SheetGroup> groups;  // grouped headings over the columns
    QStringList headings;
    const QList<QStringList>* rows = nullptr;
};

// What a table of the road says of the road on its first page: its name,
// start, end and length, then a line per 断链 (K3+100.000 = K3+090.000，长链
// 10.000 m).
[[nodiscard]] QStringList roadAboutLines(const ComputedRoute& computed);

// The sheet as the painter takes it: names (the first column) from the left,
// figures and chainages with their decimal marks under each other. The rows
// must outlive the document.
[[nodiscard]] SheetDocument tableSheetDocument(const TableSheet& sheet);

// Writes the sheet's PDF to `path` through the one atomic writer, with the
// progress dialog over `parent`: empty when written or cancelled (the old
// file then kept), else the sentence naming the file and the reason.
[[nodiscard]] QString writeTableSheetPdf(QWidget& parent, const QString& path, const TableSheet& sheet);

// Prints the sheet to the printer as set up (a file the dialog chose is
// written through the one writer too), with the progress dialog; empty when
// printed or cancelled, else why not.
[[nodiscard]] QString printTableSheet(QWidget& parent, QPrinter& printer, const TableSheet& sheet);

// The printer set to A4 landscape, as the sheets are.
void setA4Landscape(QPrinter& printer);

}  // namespace tav::route_window
