#include "grid_clipboard.h"

#include <string>

#include "table_cell_text.h"

namespace tav::route_window {

QList<QStringList> cellsFromTabText(const QString& text)
{
    // Each cell taken whole up to its tab or line break, not a character at
    // a time: a block of a hundred thousand rows is read in one pass.
    const auto separates = [](QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; };
    QList<QStringList> rows;
    QStringList row;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n || !row.isEmpty()) {
        // Blanks before a quote belong to no cell; a quote there opens a
        // quoted cell, whose doubled quotes are one and whose tabs and line
        // breaks are its own. What follows the closing quote up to the
        // separator stays with the cell.
        qsizetype j = i;
        while (j < n && !separates(text[j]) && text[j].isSpace()) ++j;
        QString cell;
        if (j < n && text[j] == u'"') {
            for (++j; j < n; ++j) {
                if (text[j] != u'"') {
                    cell += text[j];
                } else if (j + 1 < n && text[j + 1] == u'"') {
                    cell += u'"';
                    ++j;
                } else {
                    ++j;
                    break;
                }
            }
            qsizetype end = j;
            while (end < n && !separates(text[end])) ++end;
            cell += QStringView(text).sliced(j, end - j);
            j = end;
        } else {
            while (j < n && !separates(text[j])) ++j;
            cell = text.sliced(i, j - i);
        }
        row.append(cell.trimmed());
        if (j < n && text[j] == u'\t') {
            i = j + 1;
            continue;
        }
        // A line break, or the end: the row is whole. A last line break ends
        // the last row rather than starting an empty one.
        rows.append(row);
        row.clear();
        if (j < n && text[j] == u'\r' && j + 1 < n && text[j + 1] == u'\n') ++j;
        i = j + 1;
        if (i >= n) break;
    }
    return rows;
}

QString tabTextFromCells(const QList<QStringList>& rows)
{
    // Each cell quoted by the one cell writer every file of the program
    // uses, with the tab its delimiter.
    std::string out;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) out += '\t';
            appendDelimitedField(out, row[c].toStdString(), '\t');
        }
        out += '\n';
    }
    return QString::fromStdString(out);
}

QString htmlTableFromCells(const QStringList& headings, const QList<QStringList>& rows)
{
    QString out = QStringLiteral("<table border=\"1\" cellspacing=\"0\">");
    if (!headings.isEmpty()) {
        out += QStringLiteral("<tr>");
        for (const QString& h : headings) out += QStringLiteral("<th>") + h.toHtmlEscaped() + QStringLiteral("</th>");
        out += QStringLiteral("</tr>");
    }
    for (const QStringList& row : rows) {
        out += QStringLiteral("<tr>");
        for (const QString& cell : row) out += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table>");
    return out;
}

}  // namespace tav::route_window
