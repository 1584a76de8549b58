#pragma once

// Cells on the clipboard as a spreadsheet puts them there and takes them:
// rows of tab-separated cells, a cell holding a tab, a quote, a line break
// or a semicolon in double quotes with its quotes doubled, as the program's
// one cell writer quotes a file's cells (table_cell_text.h); and the same cells as an HTML
// table for the programs that paste HTML.

#include <QList>
#include <QStringList>

namespace tav::route_window {

// The rows of cells of tab-separated text; a last line break ends the last
// row rather than starting an empty one. Blanks around a cell are removed.
[[nodiscard]] QList<QStringList> cellsFromTabText(const QString& text);

[[nodiscard]] QString tabTextFromCells(const QList<QStringList>& rows);

// An HTML table: the headings (when given) as the head row, the cells
// escaped.
[[nodiscard]] QString htmlTableFromCells(const QStringList& headings, const QList<QStringList>& rows);

}  // namespace tav::route_window
