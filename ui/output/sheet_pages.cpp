#include "sheet_pages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMarginsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace tav {

namespace {

constexpr qreal kFontPoints = 8;
// How many lines are measured between two questions whether to go on.
constexpr std::size_t kLinesBetweenQuestions = 4096;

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

enum class Phase { Gap, Heading, Lines };

// Where the painting of a page begins.
struct Cursor {
    std::size_t part = 0;
    Phase phase = Phase::Gap;
    std::size_t line = 0;
    std::size_t piece = 0;
};

// The document on one device: the face, the grids, how many lines a page
// takes, and where each page begins.
class SheetLayout {
public:
    SheetLayout(QPagedPaintDevice& device, const SheetDocument& document) : document_(document), device_(device) {}

    // False when told to stop.
    bool layOut(const PagePainting& how)
    {
        const qreal width = device_.width();
        const qreal height = device_.height();
        CharacterAdvances base(QFontMetricsF(printFont(kFontPoints), &device_));
        int cells = 0;
        for (const SheetPart& part : document_.parts) {
            std::optional<Grid> grid = gridOf(part, document_.columnGap, base, how);
            if (!grid) return false;
            cells = std::max(cells, grid->total());
            grids_.push_back(std::move(*grid));
        }
        // The face as large as lets the grids fit the page's width, down to a
        // smallest size below which their lines are wrapped.
        qreal points = kFontPoints;
        qreal cell = base.cell();
        while (cells * cell > width && points > document_.smallestPoints) {
            points -= 0.25;
            cell = QFontMetricsF(printFont(points), &device_).horizontalAdvance(QChar(u' '));
        }
        onGrid_ = cells * cell <= width;
        font_ = printFont(points);
        metrics_.emplace(font_, &device_);
        advances_.emplace(*metrics_);
        const qreal lineHeight = metrics_->lineSpacing();
        const qreal headHeight = 2 * lineHeight;  // the head line and a gap
        const qreal footHeight = 2 * lineHeight;
        perPage_ = std::max<std::size_t>(1, static_cast<std::size_t>((height - headHeight - footHeight) / lineHeight));

        // Each page's start, found by walking the lines without painting.
        Cursor cursor;
        std::size_t walked = 0;
        do {
            starts_.push_back(cursor);
            walked += walkPage(cursor, nullptr);
            if (how.goOn && walked >= kLinesBetweenQuestions) {
                walked = 0;
                if (!how.goOn(0, 0)) return false;
            }
        } while (cursor.part < document_.parts.size());
        return true;
    }

    [[nodiscard]] int pages() const { return static_cast<int>(starts_.size()); }
    [[nodiscard]] const QFont& font() const { return font_; }
    [[nodiscard]] const QFontMetricsF& metrics() const { return *metrics_; }

    // Paints page `page` (from 1) below the head: each line at its slot,
    // a rule under a heading.
    void paintPage(int page, QPainter& painter)
    {
        Cursor cursor = starts_.at(static_cast<std::size_t>(page - 1));
        const qreal lineHeight = metrics_->lineSpacing();
        const qreal top = 2 * lineHeight;
        const qreal width = device_.width();
        const Emit paint = [&](std::size_t slot, const QString& text, bool ruleBelow) {
            const qreal y = top + static_cast<qreal>(slot) * lineHeight;
            if (!text.isEmpty()) painter.drawText(QPointF(0, y + metrics_->ascent()), text);
            if (ruleBelow) painter.drawLine(QPointF(0, y + lineHeight), QPointF(width, y + lineHeight));
        };
        walkPage(cursor, &paint);
    }

    // The lines of page `page` (from 1) below the head, as painted.
    QStringList pageLines(int page)
    {
        Cursor cursor = starts_.at(static_cast<std::size_t>(page - 1));
        QStringList lines;
        const Emit take = [&lines](std::size_t slot, const QString& text, bool) {
            while (static_cast<std::size_t>(lines.size()) < slot) lines.append(QString());
            lines.append(text);
        };
        walkPage(cursor, &take);
        return lines;
    }

private:
    using Emit = std::function<void(std::size_t slot, const QString& text, bool ruleBelow)>;

    [[nodiscard]] std::size_t headingCount(const SheetPart& part) const
    {
        return part.heading.size() + (part.groups.empty() ? 0 : 1);
    }

    void emitHeading(std::size_t partIndex, std::size_t& used, const Emit* out)
    {
        const SheetPart& part = document_.parts[partIndex];
        const Grid& grid = grids_[partIndex];
        if (out != nullptr) {
            std::size_t slot = used;
            const std::size_t last = used + headingCount(part) - 1;
            if (!part.groups.empty()) {
                (*out)(slot, groupLine(part.groups, grid, *advances_), slot == last);
                ++slot;
            }
            for (const SheetLine& line : part.heading) {
                (*out)(slot, headingLine(line, grid, *advances_), slot == last);
                ++slot;
            }
        }
        used += headingCount(part);
    }

    // The text of a line as printed, before it is cut into pieces.
    QString lineText(std::size_t partIndex, const SheetLine& line)
    {
        if (line.cells.empty()) return QString::fromStdString(line.text);
        return gridLine(line, grids_[partIndex], *advances_);
    }

    // Walks one page from `cursor`, emitting its lines when `out` is given;
    // leaves `cursor` where the next page begins. The lines walked.
    std::size_t walkPage(Cursor& cursor, const Emit* out)
    {
        const std::vector<SheetPart>& parts = document_.parts;
        std::size_t used = 0;
        std::size_t walked = 0;
        settle(cursor);
        if (cursor.phase == Phase::Lines && cursor.part < parts.size()) emitHeading(cursor.part, used, out);
        SheetLine scratch;
        while (used < perPage_ && cursor.part < parts.size()) {
            const SheetPart& part = parts[cursor.part];
            switch (cursor.phase) {
            case Phase::Gap:
                if (document_.gapBetweenParts && part.lineCount > 0 && anyLinesBefore(cursor.part)) {
                    if (out != nullptr) (*out)(used, QString(), false);
                    ++used;
                }
                cursor.phase = Phase::Heading;
                break;
            case Phase::Heading:
                if (part.lineCount == 0) {
                    nextPart(cursor);
                    break;
                }
                // A heading never stands alone at a page's foot.
                if (used > 0 && used + headingCount(part) + 1 > perPage_) {
                    settle(cursor);
                    return walked;
                }
                emitHeading(cursor.part, used, out);
                cursor.phase = Phase::Lines;
                cursor.line = 0;
                cursor.piece = 0;
                break;
            case Phase::Lines: {
                if (cursor.line == part.lineCount) {
                    nextPart(cursor);
                    break;
                }
                ++walked;
                if (out == nullptr && onGrid_ && part.everyLineOnGrid) {
                    ++used;
                    ++cursor.line;
                    break;
                }
                const SheetLine& line = part.line(cursor.line, scratch);
                if (onGrid_ && !line.cells.empty()) {
                    if (out != nullptr) (*out)(used, gridLine(line, grids_[cursor.part], *advances_), false);
                    ++used;
                    ++cursor.line;
                    break;
                }
                const QString text = lineText(cursor.part, line);
                const std::vector<qsizetype> starts = pieceStarts(text, *advances_, device_.width());
                if (out != nullptr) {
                    const qsizetype from = starts[cursor.piece];
                    const qsizetype to = cursor.piece + 1 < starts.size() ? starts[cursor.piece + 1] : text.size();
                    (*out)(used, text.mid(from, to - from), false);
                }
                ++used;
                if (++cursor.piece == starts.size()) {
                    cursor.piece = 0;
                    ++cursor.line;
                }
                break;
            }
            }
        }
        settle(cursor);
        return walked;
    }

    // Past a part whose lines are all walked, and past parts without lines,
    // so no page begins with nothing left to put on it.
    void settle(Cursor& cursor) const
    {
        while (cursor.part < document_.parts.size()) {
            const SheetPart& part = document_.parts[cursor.part];
            if ((cursor.phase == Phase::Lines && cursor.line == part.lineCount) || part.lineCount == 0) {
                nextPart(cursor);
            } else {
                break;
            }
        }
    }

    void nextPart(Cursor& cursor) const
    {
        ++cursor.part;
        cursor.phase = Phase::Gap;
        cursor.line = 0;
        cursor.piece = 0;
    }

    [[nodiscard]] bool anyLinesBefore(std::size_t part) const
    {
        for (std::size_t p = 0; p < part; ++p)
            if (document_.parts[p].lineCount > 0) return true;
        return false;
    }

    const SheetDocument& document_;
    QPagedPaintDevice& device_;
    std::vector<Grid> grids_;
    bool onGrid_ = true;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    std::optional<CharacterAdvances> advances_;
    std::size_t perPage_ = 1;
    std::vector<Cursor> starts_;
};

}  // namespace

SheetPart storedSheetPart(const std::vector<SheetLine>& lines)
{
    SheetPart part;
    part.lineCount = lines.size();
    part.line = [&lines](std::size_t index, SheetLine&) -> const SheetLine& { return lines[index]; };
    return part;
}

QString pageNumberText(int page, int pages) { return QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages); }

void setSheetPage(QPagedPaintDevice& device, const SheetDocument& document)
{
    const qreal margin = document.marginMillimetres;
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), document.orientation,
                                     QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter));
}

int sheetPageCount(QPagedPaintDevice& device, const SheetDocument& document)
{
    setSheetPage(device, document);
    SheetLayout layout(device, document);
    layout.layOut({});
    return layout.pages();
}

std::vector<QStringList> sheetPageTexts(QPagedPaintDevice& device, const SheetDocument& document)
{
    setSheetPage(device, document);
    SheetLayout layout(device, document);
    layout.layOut({});
    std::vector<QStringList> pages;
    for (int page = 1; page <= layout.pages(); ++page) {
        QStringList lines{document.head};
        lines.append(layout.pageLines(page));
        if (!document.foot.isEmpty()) lines.append(document.foot);
        lines.append(pageNumberText(page, layout.pages()));
        pages.push_back(std::move(lines));
    }
    return pages;
}

QFont sheetFace(QPagedPaintDevice& device, const SheetDocument& document)
{
    setSheetPage(device, document);
    SheetLayout layout(device, document);
    layout.layOut({});
    return layout.font();
}

PaintEnd paintSheet(QPagedPaintDevice& device, const SheetDocument& document, const PagePainting& how)
{
    setSheetPage(device, document);
    SheetLayout layout(device, document);
    if (!layout.layOut(how)) return PaintEnd::Cancelled;

    const int pages = layout.pages();
    std::vector<int> wanted;
    for (int page = 1; page <= pages; ++page) {
        if (how.pages.isEmpty() || how.pages.contains(page)) wanted.push_back(page);
        if (how.pageLimit > 0 && static_cast<int>(wanted.size()) == how.pageLimit) break;
    }
    const auto total = static_cast<int>(wanted.size());
    if (how.goOn && !how.goOn(0, total)) return PaintEnd::Cancelled;

    QPainter painter;
    if (!painter.begin(&device)) return PaintEnd::DeviceFailed;
    painter.setFont(layout.font());
    const QFontMetricsF& metrics = layout.metrics();
    const qreal width = device.width();
    const qreal height = device.height();
    const qreal lineHeight = metrics.lineSpacing();

    for (int done = 0; done < total; ++done) {
        if (done > 0 && !device.newPage()) {
            painter.end();
            return PaintEnd::DeviceFailed;
        }
        const int page = wanted[static_cast<std::size_t>(done)];
        painter.drawText(QPointF(0, metrics.ascent()), document.head);
        painter.drawLine(QPointF(0, lineHeight * 1.25), QPointF(width, lineHeight * 1.25));
        layout.paintPage(page, painter);

        const QString number = pageNumberText(page, pages);
        const qreal footBaseline = height - metrics.descent();
        if (document.foot.isEmpty()) {
            painter.drawText(QPointF((width - metrics.horizontalAdvance(number)) / 2, footBaseline), number);
        } else {
            painter.drawText(QPointF(0, footBaseline), document.foot);
            painter.drawText(QPointF(width - metrics.horizontalAdvance(number), footBaseline), number);
        }
        if (how.goOn && done + 1 < total && !how.goOn(done + 1, total)) {
            painter.end();
            return PaintEnd::Cancelled;
        }
    }
    return painter.end() ? PaintEnd::Painted : PaintEnd::DeviceFailed;
}

}  // namespace tav
