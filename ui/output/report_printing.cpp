#include "report_printing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

#include "main_point_list.h"
#include "number_text.h"
#include "point_rows.h"

namespace tav {

namespace {

constexpr qreal kFontPoints = 8;
constexpr qreal kSmallestFontPoints = 6;
constexpr qreal kMarginMillimetres = 15;
constexpr int kColumnGap = 2;
// How many lines are laid out between two questions whether to go on.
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
    std::vector<int> width;     // the whole column
    std::vector<int> whole;     // its figures' widest part before the decimal mark
    std::vector<int> fraction;  // and from the mark on
    [[nodiscard]] int total() const
    {
        int cells = 0;
        for (const int w : width) cells += w + kColumnGap;
        return cells == 0 ? 0 : cells - kColumnGap;
    }
};

// Where a figure's decimals begin (its length when it has none). The figures
// are ASCII: one character cell each.
std::size_t decimalMark(std::string_view figure)
{
    const std::size_t mark = figure.find_last_of(".,");
    return mark == std::string_view::npos ? figure.size() : mark;
}

Grid gridOf(const std::vector<SheetLine>& lines, CharacterAdvances& advances)
{
    Grid grid;
    for (const SheetLine& line : lines) {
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
    for (std::size_t c = 0; c < grid.width.size(); ++c) {
        grid.width[c] = std::max(grid.width[c], grid.whole[c] + grid.fraction[c]);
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
    for (std::size_t i = 0; i < line.cells.size(); ++i) {
        const SheetCell& cell = line.cells[i];
        const bool last = i + 1 == line.cells.size();
        if (i > 0) appendBlanks(text, kColumnGap);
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

// A line too long for the page goes on in the next line rather than being
// cut off: cut where the sum of the advances passes the width.
void addWrapped(QStringList& lines, const QString& line, CharacterAdvances& advances, qreal width)
{
    qsizetype start = 0;
    qreal used = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const qreal advance = advances.at(line, i);
        if (i > start && used + advance > width && !line.at(i).isLowSurrogate()) {
            lines.append(line.mid(start, i - start));
            start = i;
            used = 0;
        }
        used += advance;
    }
    lines.append(line.mid(start));
}

// The lines of one part: those with cells on the part's grid, the others as
// they stand (wrapped where too long). False when told to stop.
bool addPart(QStringList& lines, const std::vector<SheetLine>& part, const Grid& grid, bool onGrid,
             CharacterAdvances& advances, qreal width, const PagePainting& how)
{
    std::size_t sinceQuestion = 0;
    for (const SheetLine& line : part) {
        if (++sinceQuestion == kLinesBetweenQuestions) {
            sinceQuestion = 0;
            if (how.goOn && !how.goOn(0, 0)) return false;
        }
        if (onGrid && !line.cells.empty()) {
            lines.append(gridLine(line, grid, advances));
        } else {
            addWrapped(lines, QString::fromStdString(line.text), advances, width);
        }
    }
    return true;
}

QFont printFont(qreal points)
{
    QFont font(QString::fromLatin1(kPrintFontFamily));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    return font;
}

// The pages of the reports on one device: the face, the lines, how many a
// page takes.
struct PageSet {
    QFont font;
    QStringList lines;
    int linesPerPage = 1;
    [[nodiscard]] int pages() const
    {
        return std::max<int>(1, static_cast<int>((lines.size() + linesPerPage - 1) / linesPerPage));
    }
};

// Nothing when told to stop while laying out.
std::optional<PageSet> layOut(QPagedPaintDevice& device, const PrintedReports& reports, const PagePainting& how)
{
    // The painter's coordinates are the printable area, in device pixels.
    const qreal width = device.width();
    const qreal height = device.height();

    PageSet set;
    CharacterAdvances base(QFontMetricsF(printFont(kFontPoints), &device));
    const Grid mainGrid = gridOf(reports.mainPoints, base);
    const Grid tableGrid = gridOf(reports.stakeTable, base);
    const int cells = std::max(mainGrid.total(), tableGrid.total());

    // The face as large as lets the grids fit the page's width, down to a
    // smallest size below which their lines are wrapped.
    qreal points = kFontPoints;
    qreal cell = base.cell();
    while (cells * cell > width && points > kSmallestFontPoints) {
        points -= 0.25;
        cell = QFontMetricsF(printFont(points), &device).horizontalAdvance(QChar(u' '));
    }
    const bool onGrid = cells * cell <= width;
    set.font = printFont(points);
    const QFontMetricsF metrics(set.font, &device);
    CharacterAdvances advances(metrics);

    const qreal lineHeight = metrics.lineSpacing();
    const qreal headHeight = 2 * lineHeight;  // the head line and a gap
    const qreal footHeight = 2 * lineHeight;
    set.linesPerPage = std::max(1, static_cast<int>((height - headHeight - footHeight) / lineHeight));

    set.lines.reserve(static_cast<qsizetype>(reports.mainPoints.size()) +
                      static_cast<qsizetype>(reports.stakeTable.size()) + 1);
    if (!addPart(set.lines, reports.mainPoints, mainGrid, onGrid, advances, width, how)) return std::nullopt;
    if (!reports.mainPoints.empty() && !reports.stakeTable.empty()) set.lines.append(QString());
    if (!addPart(set.lines, reports.stakeTable, tableGrid, onGrid, advances, width, how)) return std::nullopt;
    return set;
}

void setA4(QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                                               kMarginMillimetres),
                                     QPageLayout::Millimeter));
}

SheetCell word(std::string text) { return {std::move(text), false}; }
SheetCell figure(std::string text) { return {std::move(text), true}; }
SheetLine textLine(std::string text) { return {std::move(text), {}}; }

}  // namespace

PrintedReports printedReports(const CurveResult& result, std::string_view decimalSeparator, const QString& date)
{
    PrintedReports reports;
    reports.projectName = QString::fromStdString(result.input.projectName);
    reports.calculatorName = QString::fromStdString(result.input.calculatorName);
    reports.date = date;
    const auto three = [&](double value) { return figure(threeDecimalText(value, decimalSeparator)); };

    std::vector<SheetLine>& main = reports.mainPoints;
    main.push_back(textLine(result.input.projectName + " 主点要素"));
    const char* turn = result.input.turnSign < 0 ? "（左转）" : result.input.turnSign > 0 ? "（右转）" : "";
    main.push_back(textLine("转角α " + dmsText(result.input.deflection, decimalSeparator) + turn + "    半径R " +
                            plainNumberText(result.input.radius, decimalSeparator) + "    ls1 " +
                            plainNumberText(result.input.ls1, decimalSeparator) + "    ls2 " +
                            plainNumberText(result.input.ls2, decimalSeparator)));
    const CurveElements& e = result.elements;
    main.push_back({"", {word("p1"), three(e.p1), word("p2"), three(e.p2)}});
    main.push_back({"", {word("q1"), three(e.q1), word("q2"), three(e.q2)}});
    main.push_back({"", {word("T1"), three(e.T1), word("T2"), three(e.T2)}});
    main.push_back({"", {word("Ly"), three(e.Ly), word("L"), three(e.L)}});
    main.push_back({"", {word("E"), three(e.E)}});
    main.push_back(textLine(""));
    main.push_back({"", {word("主点"), word("桩号"), word("X坐标"), word("Y坐标")}});
    for (const NamedPoint& point : mainPointList(result)) {
        main.push_back({"",
                        {word(std::string(mainPointName(point.kind))), word(kilometreText(point.chainage)),
                         three(point.position.x), three(point.position.y)}});
    }
    main.push_back({"",
                    {word("JD"), word(kilometreText(result.input.ipChainage)), three(result.input.ipX),
                     three(result.input.ipY)}});

    std::vector<SheetLine>& table = reports.stakeTable;
    const std::vector<PointRow> rows = pointRows(result);
    table.reserve(rows.size() + 2);
    table.push_back(textLine(result.input.projectName + " 逐桩坐标"));
    table.push_back({"",
                     {word("桩号"), word("X坐标"), word("Y坐标"), word("切线方位角"), word("左边桩X"),
                      word("左边桩Y"), word("右边桩X"), word("右边桩Y")}});
    for (const PointRow& row : rows) {
        SheetLine line;
        line.cells.reserve(8);
        line.cells.push_back(word(tableName(row)));
        line.cells.push_back(three(row.centre.x));
        line.cells.push_back(three(row.centre.y));
        if (row.stake) {
            line.cells.push_back(figure(plainNumberText(row.stake->azimuth, decimalSeparator)));
            line.cells.push_back(three(row.stake->leftX));
            line.cells.push_back(three(row.stake->leftY));
            line.cells.push_back(three(row.stake->rightX));
            line.cells.push_back(three(row.stake->rightY));
        }
        table.push_back(std::move(line));
    }
    return reports;
}

int reportPageCount(QPagedPaintDevice& device, const PrintedReports& reports)
{
    setA4(device);
    return layOut(device, reports, {})->pages();
}

PaintEnd paintReports(QPagedPaintDevice& device, const PrintedReports& reports, const PagePainting& how)
{
    setA4(device);
    const std::optional<PageSet> set = layOut(device, reports, how);
    if (!set) return PaintEnd::Cancelled;

    const int pages = set->pages();
    std::vector<int> wanted;
    for (int page = 1; page <= pages; ++page) {
        if (how.pages.isEmpty() || how.pages.contains(page)) wanted.push_back(page);
        if (how.pageLimit > 0 && static_cast<int>(wanted.size()) == how.pageLimit) break;
    }
    const auto total = static_cast<int>(wanted.size());
    if (how.goOn && !how.goOn(0, total)) return PaintEnd::Cancelled;

    QPainter painter;
    if (!painter.begin(&device)) return PaintEnd::DeviceFailed;
    painter.setFont(set->font);
    const QFontMetricsF metrics(set->font, &device);
    const qreal width = device.width();
    const qreal height = device.height();
    const qreal lineHeight = metrics.lineSpacing();
    const qreal headHeight = 2 * lineHeight;

    QString head = reports.projectName;
    head.append(QStringLiteral("    计算：")).append(reports.calculatorName);
    head.append(QStringLiteral("    日期：")).append(reports.date);

    for (int done = 0; done < total; ++done) {
        if (done > 0 && !device.newPage()) {
            painter.end();
            return PaintEnd::DeviceFailed;
        }
        const int page = wanted[static_cast<std::size_t>(done)];
        painter.drawText(QPointF(0, metrics.ascent()), head);
        painter.drawLine(QPointF(0, lineHeight * 1.25), QPointF(width, lineHeight * 1.25));

        const qsizetype first = static_cast<qsizetype>(page - 1) * set->linesPerPage;
        const qsizetype last = std::min<qsizetype>(set->lines.size(), first + set->linesPerPage);
        qreal baseline = headHeight + metrics.ascent();
        for (qsizetype i = first; i < last; ++i) {
            painter.drawText(QPointF(0, baseline), set->lines.at(i));
            baseline += lineHeight;
        }

        const QString foot = QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages);
        painter.drawText(QPointF((width - metrics.horizontalAdvance(foot)) / 2, height - metrics.descent()), foot);
        if (how.goOn && done + 1 < total && !how.goOn(done + 1, total)) {
            painter.end();
            return PaintEnd::Cancelled;
        }
    }
    return painter.end() ? PaintEnd::Painted : PaintEnd::DeviceFailed;
}

}  // namespace tav
