#pragma once

// The column grid of a printed table: each column's width in character
// cells of the fixed-width face, figures lined up on their decimal mark, and
// a table's lines laid out as text on that grid. The pager of sheet_pages
// measures and paints with it.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include "sheet_pages.h"

namespace tav::sheet_grid {

// How many lines are measured between two questions whether to go on.
inline constexpr std::size_t kLinesBetweenQuestions = 4096;

// The advance of each character, measured once: a line's width is then the
// sum over its characters, in time linear in its length.
class CharacterAdvances {
public:
    explicit CharacterAdvances(const QFontMetricsF& metrics) : metrics_(metrics)
    {
        ascii_.fill(-1);
        cell_ = metrics_.horizontalAdvance(QChar(u' '));
    }

    [[nodiscard]] qreal cell() const { return cell_; }

    [[nodiscard]] qreal of(const QString& text)
    {
        qreal width = 0;
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) width += at(text, i);
        return width;
    }

    // The advance of the character at `i` (a surrogate pair counts on its
    // first half, the second half as nothing).
    qreal at(const QString& text, qsizetype i)
    {
        const char16_t unit = text.at(i).unicode();
        if (unit < ascii_.size()) {
            qreal& known = ascii_[unit];
            if (known < 0) known = metrics_.horizontalAdvance(QChar(unit));
            return known;
        }
        if (QChar::isLowSurrogate(unit)) return 0;
        char32_t code = unit;
        QString character{QChar(unit)};
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            character.append(text.at(i + 1));
        }
        const auto found = other_.constFind(code);
        if (found != other_.constEnd()) return *found;
        const qreal advance = metrics_.horizontalAdvance(character);
        other_.insert(code, advance);
        return advance;
    }

    // The width of a text in character cells of the fixed-width face.
    int cellsOf(std::string_view utf8)
    {
        if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            return static_cast<int>(utf8.size());
        }
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        return static_cast<int>(std::ceil(of(text) / cell_ - 0.01));
    }

private:
    QFontMetricsF metrics_;
    std::array<qreal, 128> ascii_{};
    QHash<char32_t, qreal> other_;
    qreal cell_ = 1;
};

// The width of each column of a part's grid, in character cells of the
// fixed-width face (a Chinese character takes two). The cells are the same
// at every size of the face, so the grid is measured once.
struct Grid {
    int gap = 2;                // blank cells between two columns
    std::vector<int> width;     // the whole column
    std::vector<int> whole;     // its figures' widest part before the decimal mark
    std::vector<int> fraction;  // and from the mark on
    [[nodiscard]] int total() const
    {
        int cells = 0;
        for (const int w : width) cells += w + gap;
        return cells == 0 ? 0 : cells - gap;
    }
    // Where column `c` starts, in cells.
    [[nodiscard]] int start(std::size_t c) const
    {
        int cells = 0;
        for (std::size_t i = 0; i < c && i < width.size(); ++i) cells += width[i] + gap;
        return cells;
    }
};

// Where a figure's decimals begin (its length when it has none). The figures
// are ASCII: one character cell each.
std::size_t decimalMark(std::string_view figure);

void measureLine(Grid& grid, const SheetLine& line, CharacterAdvances& advances);

// The grid of a part: its heading and every line with cells, a question
// whether to go on between runs of lines; nothing when told to stop.
std::optional<Grid> gridOf(const SheetPart& part, int gap, CharacterAdvances& advances, const PagePainting& how);

void appendUtf8(QString& out, std::string_view utf8);

void appendBlanks(QString& out, int count);

// One line of the grid as one text, blanks filling each column: the page
// then reads, copies and searches as lines of text.
QString gridLine(const SheetLine& line, const Grid& grid, CharacterAdvances& advances);

// A heading row: each heading centred over its column.
QString headingLine(const SheetLine& line, const Grid& grid, CharacterAdvances& advances);

// The group headings, each centred over the columns it spans.
QString groupLine(const std::vector<SheetGroup>& groups, const Grid& grid, CharacterAdvances& advances);

// Where a line too long for the page is cut: where the sum of the advances
// passes the width. The starts of its pieces, the first at 0.
std::vector<qsizetype> pieceStarts(const QString& line, CharacterAdvances& advances, qreal width);

QFont printFont(qreal points);

}  // namespace tav::sheet_grid
