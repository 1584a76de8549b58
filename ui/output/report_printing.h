#pragma once

// Both reports of one calculation on A4 pages, for the printer and for PDF,
// made from its numbers (never from the boxes' text): the curve elements and
// the named points with their K-form chainages and coordinates to three
// decimals, then the stake table. Every line of figures is set on a grid in
// a fixed-width face that holds Chinese: names from the left, figures with
// their decimal marks under each other; the face is made smaller where the
// grid would not fit the page. On every page a head line with the project,
// the calculator and the date, and the page number at the foot.
//
// Laid out in time linear in the text: each distinct character is measured
// once, and a line's width is the sum of its characters' advances. The pages
// are painted one by one, with a question between them whether to go on, so
// a long table can show its progress and be cancelled.

#include <functional>
#include <string_view>
#include <vector>

#include <QPageRanges>
#include <QString>

#include "curve_result.h"
#include "sheet_columns.h"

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

// The face the reports are printed in.
inline constexpr const char* kPrintFontFamily = "Noto Sans Mono CJK SC";

// What to paint and whom to ask whether to go on.
struct PagePainting {
    QPageRanges pages;  // the pages wanted, from 1; empty: all
    int pageLimit = 0;  // at most this many pages (a preview); 0: no limit
    // Asked while the lines are laid out (total 0) and after every page
    // (pages painted, pages to paint); false stops the painting.
    std::function<bool(int done, int total)> goOn;
};

enum class PaintEnd {
    Painted,
    Cancelled,     // goOn answered false; the device has what was painted so far
    DeviceFailed,  // the device could not be painted on (a printer that did not start)
};

// Sets the device to A4 portrait with margins of 15 mm and paints the pages.
PaintEnd paintReports(QPagedPaintDevice& device, const PrintedReports& reports, const PagePainting& how = {});

// How many pages the reports take on the device (set to A4 as for painting).
[[nodiscard]] int reportPageCount(QPagedPaintDevice& device, const PrintedReports& reports);

}  // namespace tav
