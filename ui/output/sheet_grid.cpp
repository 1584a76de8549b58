#include "sheet_grid.h"

#include <algorithm>

namespace tav::sheet_grid {

// Where a figure's decimals begin (its length when it has none). The figures
// are ASCII: one character cell each.
std::size_t decimalMark(std::string_view figure)
{
    const std::size_t mark = figure.find_last_of(".,");
    return mark == std::string_view::npos ? figure.size() : mark;
}

void measureLine(Grid& grid, const SheetLine& line, CharacterAdvances& advances)
{
    if (line.cells.size() > grid.width.size()) {
        grid.width.resize(line.cells.size(), 0);
        grid.whole.resize(line.cells.size(), 0);
        grid.fraction.resize(line.cells.size(), 0);
    }
    for (std::size_t i = 0; i < line.cells.size(); ++i) {
        const SheetCell& cell = line.cells[i];
        if (i > 0 && cell.number) {
            const std::size_t mark = decimalMark(cell.text);
            grid.whole[i] = std::max(grid.whole[i], static_cast<int>(mark));
            grid.fraction[i] = std::max(grid.fraction[i], static_cast<int>(cell.text.size() - mark));
        } else {
            grid.width[i] = std::max(grid.width[i], advances.cellsOf(cell.text));
        }
    }
}

// The grid of a part: its heading and every line with cells, a question
// whether to go on between runs of lines; nothing when told to stop.
std::optional<Grid> gridOf(const SheetPart& part, int gap, CharacterAdvances& advances, const PagePainting& how)
{
    Grid grid;
    grid.gap = gap;
    for (const SheetLine& line : part.heading) measureLine(grid, line, advances);
    SheetLine scratch;
    std::size_t sinceQuestion = 0;
    for (std::size_t i = 0; i < part.lineCount; ++i) {
        if (++sinceQuestion == kLinesBetweenQuestions) {
            sinceQuestion = 0;
            if (how.goOn && !how.goOn(0, 0)) return std::nullopt;
        }
        measureLine(grid, part.line(i, scratch), advances);
    }
    for (std::size_t c = 0; c < grid.width.size(); ++c) {
        grid.width[c] = std::max(grid.width[c], grid.whole[c] + grid.fraction[c]);
    }
    // A group heading wider than the columns it spans widens the last of them.
    for (const SheetGroup& group : part.groups) {
        if (group.count == 0 || group.first + group.count > grid.width.size()) continue;
        int span = (static_cast<int>(group.count) - 1) * grid.gap;
        for (std::size_t c = group.first; c < group.first + group.count; ++c) span += grid.width[c];
        const int wanted = advances.cellsOf(group.text);
        if (wanted > span) grid.width[group.first + group.count - 1] += wanted - span;
    }
    return grid;
}

void appendUtf8(QString& out, std::string_view utf8)
{
    const auto size = static_cast<qsizetype>(utf8.size());
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.append(QLatin1StringView(utf8.data(), size));
    } else {
        out.append(QString::fromUtf8(utf8.data(), size));
    }
}

void appendBlanks(QString& out, int count)
{
    if (count > 0) out.append(QString(count, u' '));
}

// One line of the grid as one text, blanks filling each column: the page
// then reads, copies and searches as lines of text.
QString gridLine(const SheetLine& line, const Grid& grid, CharacterAdvances& advances)
{
    QString text;
    text.reserve(grid.total() + 8);
    for (std::size_t i = 0; i < line.cells.size() && i < grid.width.size(); ++i) {
        const SheetCell& cell = line.cells[i];
        const bool last = i + 1 == line.cells.size();
        if (i > 0) appendBlanks(text, grid.gap);
        if (i > 0 && cell.number) {
            // The figures block stands at the column's right edge.
            const auto mark = static_cast<int>(decimalMark(cell.text));
            const int before = grid.width[i] - grid.whole[i] - grid.fraction[i];
            appendBlanks(text, before + grid.whole[i] - mark);
            appendUtf8(text, cell.text);
            if (!last) appendBlanks(text, grid.fraction[i] - (static_cast<int>(cell.text.size()) - mark));
        } else {
            appendUtf8(text, cell.text);
            if (!last) appendBlanks(text, grid.width[i] - advances.cellsOf(cell.text));
        }
    }
    return text;
}

// A heading row: each heading centred over its column.
QString headingLine(const SheetLine& line, const Grid& grid, CharacterAdvances& advances)
{
    QString text;
    int used = 0;
    for (std::size_t i = 0; i < line.cells.size() && i < grid.width.size(); ++i) {
        const int cells = advances.cellsOf(line.cells[i].text);
        const int at = std::max(used, grid.start(i) + std::max(0, (grid.width[i] - cells) / 2));
        appendBlanks(text, at - used);
        appendUtf8(text, line.cells[i].text);
        used = at + cells;
    }
    return text;
}

// The group headings, each centred over the columns it spans.
QString groupLine(const std::vector<SheetGroup>& groups, const Grid& grid, CharacterAdvances& advances)
{
    QString text;
    int used = 0;
    for (const SheetGroup& group : groups) {
        if (group.count == 0 || group.first + group.count > grid.width.size()) continue;
        const int start = grid.start(group.first);
        const int span = grid.start(group.first + group.count) - grid.gap - start;
        const int cells = advances.cellsOf(group.text);
        const int at = std::max(used, start + std::max(0, (span - cells) / 2));
        appendBlanks(text, at - used);
        appendUtf8(text, group.text);
        used = at + cells;
    }
    return text;
}

// Where a line too long for the page is cut: where the sum of the advances
// passes the width. The starts of its pieces, the first at 0.
std::vector<qsizetype> pieceStarts(const QString& line, CharacterAdvances& advances, qreal width)
{
    std::vector<qsizetype> starts{0};
    qreal used = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const qreal advance = advances.at(line, i);
        if (i > starts.back() && used + advance > width && !line.at(i).isLowSurrogate()) {
            starts.push_back(i);
            used = 0;
        }
        used += advance;
    }
    return starts;
}

QFont printFont(qreal points)
{
    QFont font(QString::fromLatin1(kPrintFontFamily));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    return font;
}

}  // namespace tav::sheet_grid
