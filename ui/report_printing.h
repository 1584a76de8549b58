#pragma once

// Both reports on A4 pages, for the printer and for PDF, in a fixed-width
// face that holds Chinese. The stake table's lines of figures are set on one
// grid, the chainage from the left and every other figure with its decimal
// mark under the column's others; the face is made smaller where the grid
// would not fit the page. On every page a head line with the project, the
// calculator and the date, and the page number at the foot. Any other line
// too long for the page goes on in the next line rather than being cut off.

#include <QString>

class QPagedPaintDevice;

namespace tav {

struct PrintedReports {
    QString projectName;
    QString calculatorName;
    QString date;             // in the user's short date form
    QString mainPointReport;  // the boxes' texts, lines ending with LF
    QString stakeTable;
};

// The face the reports are printed in.
inline constexpr const char* kPrintFontFamily = "Noto Sans Mono CJK SC";

// Sets the device to A4 with margins of 15 mm and paints the reports on as
// many pages as they need. False when the device cannot be painted on (a
// printer that failed to start, a PDF whose file cannot be written).
bool paintReports(QPagedPaintDevice& device, const PrintedReports& reports);

}  // namespace tav
