#pragma once

// Lines of figures on A4 pages, for the printer and for PDF: the one
// column-aligned painter of every table the program prints (the single
// curve's reports, the route's 逐桩坐标表 and 直曲表, any later table).
//
// A sheet is a run of parts. The lines of a part that have cells are set on
// the part's grid in a fixed-width face that holds Chinese: names from the
// left, figures with their decimal marks under each other; lines without
// cells are printed as they stand, wrapped where too long. A part may have
// heading rows (and a row of group headings over them, each spanning its
// columns) that stand at its start and again at the top of every page it
// goes on to. On every page a head line and a foot: the foot's own words
// (编制/复核/日期) at its left with the page number at its right, or the page
// number alone in the middle.
//
// Laid out in time linear in the text and in memory of the pages, not of the
// lines: each distinct character is measured once, a line's width is the sum
// of its characters' advances, and a part's lines are made as they are
// measured and painted (from compact rows, never held as text). The pages
// are painted one by one with a question between them whether to go on, so
// a long table can show its progress and be cancelled.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <QFont>
#include <QPageLayout>
#include <QPageRanges>
#include <QString>
#include <QStringList>

#include "sheet_columns.h"

class QPagedPaintDevice;

namespace tav {

// A group heading over columns first .. first + count - 1 of a part's grid.
struct SheetGroup {
    std::size_t first = 0;
    std::size_t count = 1;
    std::string text;
};

struct SheetPart {
    std::size_t lineCount = 0;
    // Line `index` of the part: a stored line, or `scratch` filled and returned.
    std::function<const SheetLine&(std::size_t index, SheetLine& scratch)> line;
    // True when every line has cells: the layout then counts them without
    // making them a second time.
    bool everyLineOnGrid = false;
    // Set on the part's grid at its start and at the top of every page it
    // continues on.
    std::vector<SheetGroup> groups;
    std::vector<SheetLine> heading;
};

// A part of lines held as they are.
[[nodiscard]] SheetPart storedSheetPart(const std::vector<SheetLine>& lines);

struct SheetDocument {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginMillimetres = 15;
    QString head;  // the head line of every page
    // The foot's own words, at its left; empty: the page number alone, in the middle.
    QString foot;
    std::vector<SheetPart> parts;
    // An empty line between two parts that both have lines.
    bool gapBetweenParts = true;
    // Blank character cells between two columns of a grid, and the smallest
    // size of the face (points) a wide grid is set in before its lines are
    // wrapped instead.
    int columnGap = 2;
    double smallestPoints = 6;
};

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

// The face the sheets are printed in.
inline constexpr const char* kPrintFontFamily = "Noto Sans Mono CJK SC";

// Sets the device's page (A4, the document's orientation and margins).
void setSheetPage(QPagedPaintDevice& device, const SheetDocument& document);

// Sets the device's page and paints the pages.
PaintEnd paintSheet(QPagedPaintDevice& device, const SheetDocument& document, const PagePainting& how = {});

// How many pages the document takes on the device (its page set as for painting).
[[nodiscard]] int sheetPageCount(QPagedPaintDevice& device, const SheetDocument& document);

// The text of each page as it is painted, line by line: the head, the
// lines, the foot and the page number (a table's paper read without a PDF
// reader).
[[nodiscard]] std::vector<QStringList> sheetPageTexts(QPagedPaintDevice& device, const SheetDocument& document);

// The face the document is set in on the device (made smaller for a wide grid).
[[nodiscard]] QFont sheetFace(QPagedPaintDevice& device, const SheetDocument& document);

// "第 3 页，共 12 页".
[[nodiscard]] QString pageNumberText(int page, int pages);

}  // namespace tav
