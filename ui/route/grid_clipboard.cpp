/*
 * Turns clipboard text into rows of cells and rows of cells into tab-separated text or an HTML
 * table. Reading is one pass over the characters with a quoted state, inside which tabs and line
 * breaks are plain content. Writing quotes just the cells that would otherwise split.
 */
#include "grid_clipboard.h"

namespace tav::route_window {

QList<QStringList> cellsFromTabText(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cellText;
    bool quoted = false;
    bool cellStarted = false;
    const auto endCell = [&] {
        // Trimming comes after unquoting, so blanks at the ends of a quoted cell go too.
        row.append(cellText.trimmed());
        cellText.clear();
        cellStarted = false;
    };
    const auto endRow = [&] {
        endCell();
        rows.append(row);
        row.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // Inside quotes a doubled quote is one literal quote and a single one closes:
                // "a""b" reads as a"b.
                if (i + 1 < n && text[i + 1] == u'"') {
                    cellText += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cellText += c;
            }
            continue;
        }
        // A quote opens a quoted cell only before any other content, so 5"x keeps its quote as
        // typed.
        if (c == u'"' && !cellStarted && cellText.trimmed().isEmpty()) {
            quoted = true;
            cellStarted = true;
            cellText.clear();
        } else if (c == u'\t') {
            endCell();
        } else if (c == u'\r' || c == u'\n') {
            // A CR LF pair ends one row, not two.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            endRow();
        } else {
            cellText += c;
            if (!c.isSpace()) cellStarted = true;
        }
    }
    // Ends a last row that has no line break. After a final line break all three are empty, so no
    // extra row appears.
    if (cellStarted || !cellText.isEmpty() || !row.isEmpty()) endRow();
    return rows;
}

QString tabTextFromCells(const QList<QStringList>& rows)
{
    QString out;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) out += u'\t';
            const QString& cell = row[c];
            if (cell.contains(u'\t') || cell.contains(u'\n') || cell.contains(u'\r') || cell.contains(u'"')) {
                QString quotedCell = cell;
                quotedCell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
                out += u'"' + quotedCell + u'"';
            } else {
                out += cell;
            }
        }
        out += u'\n';
    }
    return out;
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
