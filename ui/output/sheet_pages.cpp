/*
 * Lays a document's parts out on the pages of a device and paints the wanted ones. The layout
 * measures a grid for each part, chooses a font size, then walks the lines without output to
 * record where each page starts. Painting a page or listing its text repeats that walk from the
 * recorded start with a callback, so both follow the same page breaks. The entry points set the
 * page format first, because the layout reads its width and height from the device.
 */
#include "sheet_pages.h"

#include "sheet_grid.h"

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

using sheet_grid::CharacterAdvances;
using sheet_grid::Grid;
using sheet_grid::kLinesBetweenQuestions;
using sheet_grid::gridOf;
using sheet_grid::gridLine;
using sheet_grid::headingLine;
using sheet_grid::groupLine;
using sheet_grid::pieceStarts;
using sheet_grid::printFont;

// A part passes through these in order, and nextPart goes back to Gap. A page may begin in any of
// them; one that begins in Lines repeats the part's heading.
enum class Phase { Gap, Heading, Lines };

// Where the painting of a page begins.
struct Cursor {
    std::size_t part = 0;
    Phase phase = Phase::Gap;
    std::size_t line = 0;
    // Which piece of a wrapped line comes next, so that a long line can continue on the following
    // page.
    std::size_t piece = 0;
};

// The document on one device: the face, the grids, how many lines a page
// takes, and where each page begins.
class SheetLayout {
public:
    // Only references are kept: the document and the device must outlive the layout.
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
            // The widest grid decides the font size for the whole document.
            cells = std::max(cells, grid->total());
            grids_.push_back(std::move(*grid));
        }
        // The face as large as lets the grids fit the page's width, down to a
        // smallest size below which their lines are wrapped.
        qreal points = kFontPoints;
        qreal cell = base.cell();
        // For example, 100 cells of 5 units need 500; on a width of 480 the size drops from 8 to
        // 7.75 (about 484), then to 7.5 (about 469), which fits.
        while (cells * cell > width && points > document_.smallestPoints) {
            points -= 0.25;
            cell = QFontMetricsF(printFont(points), &device_).horizontalAdvance(QChar(u' '));
        }
        onGrid_ = cells * cell <= width;
        font_ = printFont(points);
        metrics_.emplace(font_, &device_);
        // The table used for the grids holds advances of the starting size; cutting lines compares
        // advances with the page width, so it needs those of the chosen size.
        advances_.emplace(*metrics_);
        const qreal lineHeight = metrics_->lineSpacing();
        const qreal headHeight = 2 * lineHeight;  // the head line and a gap
        const qreal footHeight = 2 * lineHeight;
        // Rounded down to whole lines: a height of 1000 with lines of 20 leaves 920, so 46 lines.
        perPage_ = std::max<std::size_t>(1, static_cast<std::size_t>((height - headHeight - footHeight) / lineHeight));

        // Each page's start, found by walking the lines without painting.
        Cursor cursor;
        std::size_t walked = 0;
        // The body runs at least once, so a document without any lines still has one page.
        do {
            starts_.push_back(cursor);
            walked += walkPage(cursor, nullptr);
            if (how.goOn && walked >= kLinesBetweenQuestions) {
                walked = 0;
                // The total is passed as 0 because the number of pages is not known yet.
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
        // A copy, because the walk moves its cursor; the recorded starts stay as they are, so
        // pages can be taken in any order and more than once. A page outside 1 to pages() makes
        // at() throw.
        Cursor cursor = starts_.at(static_cast<std::size_t>(page - 1));
        const qreal lineHeight = metrics_->lineSpacing();
        const qreal top = 2 * lineHeight;
        const qreal width = device_.width();
        const Emit paint = [&](std::size_t slot, const QString& text, bool ruleBelow) {
            // Slot 0 lies below the two lines kept for the head. Text is drawn from its baseline,
            // hence the ascent added below.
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

    // All group headings of a part share a single row, however many there are.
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
            // With no heading rows this can wrap around at used = 0, but then nothing below runs
            // that would compare it.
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
        // Counted with or without output, so the measuring walk and the painting walk fill the
        // same slots.
        used += headingCount(part);
    }

    // The text of a line as printed, before it is cut into pieces.
    QString lineText(std::size_t partIndex, const SheetLine& line)
    {
        // Lines with cells also come through here when the grid does not fit the page; their grid
        // text is then cut like any other long line.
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
        // The page begins in the middle of a part, so its heading is set again before the
        // remaining lines.
        if (cursor.phase == Phase::Lines && cursor.part < parts.size()) emitHeading(cursor.part, used, out);
        SheetLine scratch;
        while (used < perPage_ && cursor.part < parts.size()) {
            const SheetPart& part = parts[cursor.part];
            switch (cursor.phase) {
            case Phase::Gap:
                // The blank line takes a slot of its own. If it is the last one, the next page
                // starts directly with the heading.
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
                // While measuring, a line on the grid takes exactly one slot, so its content need
                // not be fetched. This relies on everyLineOnGrid being true only when each line
                // has cells; otherwise the painted pages would break elsewhere than the measured
                // ones.
                if (out == nullptr && onGrid_ && part.everyLineOnGrid) {
                    ++used;
                    ++cursor.line;
                    break;
                }
                // The reference may point into scratch, which a later call may overwrite, so it is
                // used only within this step.
                const SheetLine& line = part.line(cursor.line, scratch);
                if (onGrid_ && !line.cells.empty()) {
                    if (out != nullptr) (*out)(used, gridLine(line, grids_[cursor.part], *advances_), false);
                    ++used;
                    ++cursor.line;
                    break;
                }
                const QString text = lineText(cursor.part, line);
                // The pieces are worked out anew for each slot, because the cursor keeps only an
                // index. With starts 0, 60 and 120 in a text of 150, piece 1 covers 60 to 119 and
                // piece 2 runs to the end. An empty line has one piece and takes one slot.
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
        // When a part's last line fills the page, the loop ends before it can move on; doing so
        // here lets layOut see that no parts are left.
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

    // Parts without lines print nothing, so they do not count: the first part that prints gets no
    // blank line above it.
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
    // The lines are captured by reference and must outlive the part; the index is not checked.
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
    // Without a goOn callback the layout cannot be stopped, so its result is not needed.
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
        // The foot and the page number are separate entries here, although they are painted on one
        // line.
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
        // An empty range means every page. The limit counts chosen pages: pages 3 to 6 with a
        // limit of 2 give 3 and 4.
        if (how.pages.isEmpty() || how.pages.contains(page)) wanted.push_back(page);
        if (how.pageLimit > 0 && static_cast<int>(wanted.size()) == how.pageLimit) break;
    }
    const auto total = static_cast<int>(wanted.size());
    // Asked before the painter begins, so a stop up to here paints nothing on the device.
    if (how.goOn && !how.goOn(0, total)) return PaintEnd::Cancelled;

    QPainter painter;
    if (!painter.begin(&device)) return PaintEnd::DeviceFailed;
    painter.setFont(layout.font());
    const QFontMetricsF& metrics = layout.metrics();
    const qreal width = device.width();
    const qreal height = device.height();
    const qreal lineHeight = metrics.lineSpacing();

    for (int done = 0; done < total; ++done) {
        // Beginning the painter already opened the first page, so a new one is asked for only from
        // the second on.
        if (done > 0 && !device.newPage()) {
            painter.end();
            return PaintEnd::DeviceFailed;
        }
        const int page = wanted[static_cast<std::size_t>(done)];
        painter.drawText(QPointF(0, metrics.ascent()), document.head);
        painter.drawLine(QPointF(0, lineHeight * 1.25), QPointF(width, lineHeight * 1.25));
        layout.paintPage(page, painter);

        // The total is that of the whole document, even when only some of its pages are printed.
        const QString number = pageNumberText(page, pages);
        const qreal footBaseline = height - metrics.descent();
        if (document.foot.isEmpty()) {
            painter.drawText(QPointF((width - metrics.horizontalAdvance(number)) / 2, footBaseline), number);
        } else {
            painter.drawText(QPointF(0, footBaseline), document.foot);
            painter.drawText(QPointF(width - metrics.horizontalAdvance(number), footBaseline), number);
        }
        // Not asked after the last page, so a job whose pages are all painted is not reported as
        // cancelled.
        if (how.goOn && done + 1 < total && !how.goOn(done + 1, total)) {
            painter.end();
            return PaintEnd::Cancelled;
        }
    }
    // Ending the painter can still fail, so success is reported only after it.
    return painter.end() ? PaintEnd::Painted : PaintEnd::DeviceFailed;
}

}  // namespace tav
