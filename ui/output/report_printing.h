#pragma once

// Both reports of one calculation on A4 pages, for the printer and for PDF,
// made from its numbers (never from the boxes' text): the curve elements and
// the named points with their K-form chainages and coordinates to three
// decimals, then the stake table. Every line of figures is set on a grid in
// a fixed-width face that holds Chinese: names from the left, figures with
// their decimal marks under each other; the face is made smaller where the
// grid would not fit the page. On every page a head line with the project,
// the calculator and the date, and the page number at the foot. Painted by
// the one sheet painter (sheet_pages.h), a page at a time.

#include <functional>
#include <string_view>
#include <vector>

#include <QPageRanges>
#include <QString>

#include "curve_result.h"
#include "sheet_columns.h"
#include "sheet_pages.h"

class QPagedPaintDevice;

namespace tav {

struct PrintedReports {
    QString projectName;
    QString calculatorName;
    QString date;  // in the user's short date form
    // Lines with cells are set on their part's grid; the others as they stand.
    std::vector<SheetLine> mainPoints;
    std::vector<SheetLine> stakeTable;
};

// The printed reports of one calculation; figures with the region's decimal
// separator.
[[nodiscard]] PrintedReports printedReports(const CurveResult& result, std::string_view decimalSeparator,
                                            const QString& date);

// Sets the device to A4 portrait with margins of 15 mm and paints the pages.
PaintEnd paintReports(QPagedPaintDevice& device, const PrintedReports& reports, const PagePainting& how = {});

// How many pages the reports take on the device (set to A4 as for painting).
[[nodiscard]] int reportPageCount(QPagedPaintDevice& device, const PrintedReports& reports);

}  // namespace tav
