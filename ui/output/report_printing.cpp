/*
 * Turns one curve calculation into two lists of text cells, the main points with the curve
 * elements and the stake table, and hands them to the sheet painter as one document of two parts.
 * All numbers are formatted up front, so counting and painting work from finished text. Both entry
 * points build their document with the same helper, so the page count and the painted pages share
 * one head, margins and lines. The document refers to the line vectors without copying them, so
 * the reports must stay alive while it is in use.
 */
#include "report_printing.h"


#include "main_point_list.h"
#include "number_text.h"
#include "point_rows.h"

namespace tav {

namespace {

// A word is padded after its text, a figure is aligned on its last '.' or ','. In the first column
// the grid sets both from the left.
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
    // These rows share their columns with the point table below: the second holds figures here and
    // chainages there, and is as wide as the wider of the two needs.
    main.push_back({"", {word("p1"), three(e.p1), word("p2"), three(e.p2)}});
    main.push_back({"", {word("q1"), three(e.q1), word("q2"), three(e.q2)}});
    main.push_back({"", {word("T1"), three(e.T1), word("T2"), three(e.T2)}});
    main.push_back({"", {word("Ly"), three(e.Ly), word("L"), three(e.L)}});
    main.push_back({"", {word("E"), three(e.E)}});
    main.push_back(textLine(""));
    main.push_back({"", {word("主点"), word("桩号"), word("X坐标"), word("Y坐标")}});
    for (const NamedPoint& point : mainPointList(result)) {
        // The chainage goes in as a word, so it takes no part in the decimal alignment of the
        // figures above it.
        main.push_back({"",
                        {word(std::string(mainPointName(point.kind))), word(kilometreText(point.chainage)),
                         three(point.position.x), three(point.position.y)}});
    }
    main.push_back({"",
                    {word("JD"), word(kilometreText(result.input.ipChainage)), three(result.input.ipX),
                     three(result.input.ipY)}});

    std::vector<SheetLine>& table = reports.stakeTable;
    const std::vector<PointRow> rows = pointRows(result);
    // The two extra lines are the title and the column headings.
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
        // A row without stake data ends after three cells; the grid takes each line by its own
        // number of cells, so short rows need no filling.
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

namespace {

// The reports on A4 portrait pages with margins of 15 mm; a head line with
// the project, the calculator and the date; the page number in the middle
// of the foot.
SheetDocument reportDocument(const PrintedReports& reports)
{
    SheetDocument document;
    document.orientation = QPageLayout::Portrait;
    document.marginMillimetres = 15;
    document.head = reports.projectName;
    document.head.append(QStringLiteral("    计算：")).append(reports.calculatorName);
    document.head.append(QStringLiteral("    日期：")).append(reports.date);
    // The titles and column headings are ordinary lines of these parts, not part headings, so they
    // are printed once and not repeated on later pages.
    document.parts.push_back(storedSheetPart(reports.mainPoints));
    document.parts.push_back(storedSheetPart(reports.stakeTable));
    return document;
}

}  // namespace

int reportPageCount(QPagedPaintDevice& device, const PrintedReports& reports)
{
    // The temporary document lives until this call returns, and the layout that refers to it is
    // local to the call.
    return sheetPageCount(device, reportDocument(reports));
}

PaintEnd paintReports(QPagedPaintDevice& device, const PrintedReports& reports, const PagePainting& how)
{
    return paintSheet(device, reportDocument(reports), how);
}

}  // namespace tav
