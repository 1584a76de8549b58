// The route window's parts below the window: the clipboard's cells as a
// spreadsheet puts them there, the cell grid's undo steps, the grids read
// into a JD table (and a table written back into cells), the marks' colours
// on light and dark themes, the turn in packed digits for the main window,
// and the background computation that shows only the newest request.

#include <cmath>
#include <memory>

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include "cell_grid_model.h"
#include "send_to_main_window.h"
#include "grid_clipboard.h"
#include "jd_grid_table.h"
#include "jd_table_file.h"
#include "route_computation.h"

using namespace tav::route_window;
using tav::route::JdColumn;
using tav::route::ProblemKind;

// The tab-text table has a column of this type; addColumn and QFETCH look a column up by its meta
// type, so the type has to be known to Qt's meta-type system before either uses it.
Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// Read as UTF-8 because the cells hold Chinese headings. An empty literal gives an empty QString,
// which compares equal to a null one, so "" stands for an untouched cell in the comparisons.
QStringList cellRow(std::initializer_list<const char*> cells)
{
    QStringList row;
    for (const char* cell : cells) row.append(QString::fromUtf8(cell));
    return row;
}

// Rows keep the lengths they are written with and are not padded to the widest, which the test of
// a block with a short line relies on.
QList<QStringList> cellRows(std::initializer_list<std::initializer_list<const char*>> rows)
{
    QList<QStringList> all;
    for (const auto& row : rows) all.append(cellRow(row));
    return all;
}

// Cells fill the row from its first column on and the rest stay empty strings. The index is not
// checked, so a list may hold at most as many cells as the grid has columns.
JdGridRow jdRow(std::initializer_list<const char*> cells)
{
    JdGridRow row;
    std::size_t i = 0;
    for (const char* cell : cells) row[i++] = cell;
    return row;
}

// A plain three-point route: BP, one curve, EP.
std::vector<JdGridRow> threePointRoute(const char* radius)
{
    // The legs go 500 along X, then 400 and 400 across, a 45° turn. With a radius of 300 and
    // spirals of 60 the tangent is about 154, well inside both legs, so the road computes for the
    // radii the tests pass. Only BP carries a chainage; the other rows may leave it out.
    return {jdRow({"BP", "1000", "1000", "K0+000"}),
            jdRow({"JD1", "1500", "1000", "", radius, "60", "60"}),
            jdRow({"EP", "1900", "1400"})};
}

}  // namespace

// Qt Test runs a slot ending in _data first, then the slot of the same name once for each row it
// added, so the two names must stay paired. The class has no fields: each test builds its own
// model, undo stack or computation, and none depends on another having run.
class RouteGridTest : public QObject {
    Q_OBJECT

private slots:
    void tabTextReadsAsASpreadsheetWritesIt_data();
    void tabTextReadsAsASpreadsheetWritesIt();
    void cellsSurviveTheClipboardWhateverTheyHold();

    void pastedBlockGrowsTheGridAndOneUndoTakesItBack();
    void shortLineOfABlockLeavesTheCellsRightOfIt();
    void rowsDeletedAndInsertedComeBackWithUndo();

    void gridCellProblemsNameRowAndColumn_data();
    void gridCellProblemsNameRowAndColumn();
    void cellsReadAsTheSurveyorWritesThem_data();
    void cellsReadAsTheSurveyorWritesThem();
    void tableWrittenIntoCellsReadsBackToTheSameValues();

    void designTablePastedWithItsHeaderGoesIntoTheGridsColumns();
    void blockWithoutAHeaderIsNotRearranged();
    void designSheetWithItsTwoRowHeadIsPastedAsTheFileReaderReadsIt();
    void aHeadingThatCannotBePlacedIsNamedNotPasted();

    void marksStayReadableOnLightAndDarkThemes_data();
    void marksStayReadableOnLightAndDarkThemes();

    void turnSentInPackedDigitsToATenthOfASecond_data();
    void turnSentInPackedDigitsToATenthOfASecond();

    void onlyTheNewestRequestIsShown();
};

void RouteGridTest::tabTextReadsAsASpreadsheetWritesIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("cells");
    // The final line break closes the second row and must not open a third, empty one.
    QTest::newRow("two rows, last line break ends the last row")
        << QStringLiteral("JD1\t1\t2\nJD2\t3\t4\n") << cellRows({{"JD1", "1", "2"}, {"JD2", "3", "4"}});
    QTest::newRow("CR LF and no last line break")
        << QStringLiteral("a\tb\r\nc\td") << cellRows({{"a", "b"}, {"c", "d"}});
    QTest::newRow("empty cells inside a row are kept")
        << QStringLiteral("BP\t\t\tK0+000\n") << cellRows({{"BP", "", "", "K0+000"}});
    // Inside the quotes the tab and the line break are content, and each doubled quote stands for
    // one. Of the three quotes after d the first two give the cell's own quote and the third
    // closes the cell, so x is a second cell of the same row.
    QTest::newRow("quoted cell with tab, line break and doubled quotes")
        << QStringLiteral("\"a\tb\nc \"\"d\"\"\"\tx\n") << cellRows({{"a\tb\nc \"d\"", "x"}});
    QTest::newRow("blanks around a cell removed")
        << QStringLiteral(" 1100 \t 180\n") << cellRows({{"1100", "180"}});
    QTest::newRow("one cell") << QStringLiteral("1100") << cellRows({{"1100"}});
}

void RouteGridTest::tabTextReadsAsASpreadsheetWritesIt()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, cells);
    // The nested lists are compared whole, so an extra empty row or a lost empty cell fails as
    // surely as a wrong text.
    QCOMPARE(cellsFromTabText(text), cells);
}

// Checked as a round trip: the writer has to quote whatever the reader takes for a separator. A
// tab or line break left bare would come back as more cells than went in, and an empty cell lost
// would move its neighbours to the left.
void RouteGridTest::cellsSurviveTheClipboardWhateverTheyHold()
{
    const QList<QStringList> cells = cellRows({{"交点号", "a\tb", "line\nbreak", "cr\rhere"},
                                               {"\"quoted\"", "", "K3+628.633", "a;b,c"}});
    QCOMPARE(cellsFromTabText(tabTextFromCells(cells)), cells);
    // Quoted as the files' cells are: a semicolon too, a comma not.
    QCOMPARE(tabTextFromCells(cellRows({{"a;b", "a,b", "\"q\""}})), QStringLiteral("\"a;b\"\ta,b\t\"\"\"q\"\"\"\n"));
    // The HTML form needs its own escaping, or <1> would be taken for a tag. Only fragments are
    // looked for, so the markup around the cells may change, but a heading cell has to stay a bare
    // th.
    const QString html = htmlTableFromCells(cellRow({"X", "Y"}), cellRows({{"<1>", "a&b"}}));
    QVERIFY(html.contains(QStringLiteral("<th>X</th>")));
    QVERIFY(html.contains(QStringLiteral("&lt;1&gt;")));
    QVERIFY(html.contains(QStringLiteral("a&amp;b")));
}

void RouteGridTest::pastedBlockGrowsTheGridAndOneUndoTakesItBack()
{
    QUndoStack undo;
    CellGridModel model(cellRow({"A", "B", "C"}), undo);
    model.resetRows(cellRows({{"1", "2", "3"}}));
    // Three rows of four columns pasted at (0, 1): two rows added, one
    // column beyond the grid dropped.
    const int dropped = model.writeBlock(0, 1, cellRows({{"a", "b", "x"}, {"c", "d", "x"}, {"e", "f", "x"}}), QStringLiteral("粘贴"));
    // The count is of columns, not of cells: a block three wide starting at column 1 reaches
    // column 3, the grid ends at 2, so the answer is 1 although three x cells are left out.
    QCOMPARE(dropped, 1);
    QCOMPARE(model.rowCount(), 3);
    // Rows added for the block are empty to the left of where it starts.
    QCOMPARE(model.rows(), (cellRows({{"1", "a", "b"}, {"", "c", "d"}, {"", "e", "f"}})));
    // One step holds both the added rows and the written cells, and resetRows has left no step of
    // its own on the stack.
    QCOMPARE(undo.count(), 1);
    undo.undo();
    QCOMPARE(model.rows(), (cellRows({{"1", "2", "3"}})));
    // Redo has to grow the grid again before it writes: cell (2, 2) lies in a row the undo had
    // removed.
    undo.redo();
    QCOMPARE(model.cell(2, 2), QStringLiteral("f"));
}

void RouteGridTest::shortLineOfABlockLeavesTheCellsRightOfIt()
{
    QUndoStack undo;
    CellGridModel model(cellRow({"A", "B", "C"}), undo);
    model.resetRows(cellRows({{"1", "2", "3"}, {"4", "5", "6"}}));
    // The second line has one cell only, so 5 and 6 are not written at all; a reader that padded
    // short lines with empty cells would wipe them.
    model.writeBlock(0, 0, cellRows({{"a", "b", "c"}, {"d"}}), QStringLiteral("粘贴"));
    QCOMPARE(model.rows(), (cellRows({{"a", "b", "c"}, {"d", "5", "6"}})));
    // Typing one cell through the view's path is one step too.
    QVERIFY(model.setData(model.index(1, 2), QStringLiteral("z"), Qt::EditRole));
    // Typing straight after a paste is not merged into it: two edits, two steps, and the one undo
    // below takes back the typed z alone.
    QCOMPARE(undo.count(), 2);
    undo.undo();
    QCOMPARE(model.cell(1, 2), QStringLiteral("6"));
}

void RouteGridTest::rowsDeletedAndInsertedComeBackWithUndo()
{
    QUndoStack undo;
    CellGridModel model(cellRow({"A", "B"}), undo);
    model.resetRows(cellRows({{"1", "2"}, {"3", "4"}, {"5", "6"}}));
    // The arguments are the first row and a count, so rows 0 and 1 go and the third is left.
    model.deleteRows(0, 2);
    QCOMPARE(model.rows(), (cellRows({{"5", "6"}})));
    model.insertEmptyRows(0, 1);
    QCOMPARE(model.rows(), (cellRows({{"", ""}, {"5", "6"}})));
    // The empty row inserted above has moved the remaining row down to 1, so this clears the 6.
    model.clearCells({model.index(1, 1)});
    QCOMPARE(model.cell(1, 1), QString());
    // Three undos for three edits, newest first: the 6 comes back, the empty row goes, the two
    // deleted rows return. Each edit must be just one step, since its row numbers hold only for
    // the grid as it stood then.
    undo.undo();
    undo.undo();
    undo.undo();
    QCOMPARE(model.rows(), (cellRows({{"1", "2"}, {"3", "4"}, {"5", "6"}})));
}

void RouteGridTest::gridCellProblemsNameRowAndColumn_data()
{
    QTest::addColumn<int>("row");     // 0-based grid row to spoil
    QTest::addColumn<int>("column");  // grid column
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("routeColumn");
    // Each case gives the grid's column and the route's column apart, because they are two enums
    // whose numbers need not agree.
    QTest::newRow("letter l in a radius") << 1 << int(JdGridColumn::Radius) << QStringLiteral("1l00") << int(ProblemKind::NotANumber)
                                          << int(JdColumn::Radius);
    // EP still has its name and Y, so the row is not a blank one to skip; the empty cell in it is
    // a value missing.
    QTest::newRow("missing X") << 2 << int(JdGridColumn::X) << QStringLiteral("") << int(ProblemKind::MissingValue)
                               << int(JdColumn::X);
    QTest::newRow("BP without its chainage") << 0 << int(JdGridColumn::Chainage) << QStringLiteral("")
                                             << int(ProblemKind::MissingValue) << int(JdColumn::Chainage);
    // The metres after the plus run past a whole kilometre. JD1 may leave its chainage empty, but
    // what is typed there is still read and checked.
    QTest::newRow("chainage that is neither metres nor K form")
        << 1 << int(JdGridColumn::Chainage) << QStringLiteral("K1+2345") << int(ProblemKind::NotANumber) << int(JdColumn::Chainage);
    // The C library's number parsing accepts "inf" and "nan", so the reader has to refuse them
    // itself; they would otherwise go into the geometry as values.
    QTest::newRow("inf is not a number") << 1 << int(JdGridColumn::Ls1) << QStringLiteral("inf") << int(ProblemKind::NotANumber)
                                         << int(JdColumn::Ls1);
    QTest::newRow("nan is not a number") << 1 << int(JdGridColumn::A2) << QStringLiteral("nan") << int(ProblemKind::NotANumber)
                                         << int(JdColumn::A2);
    // The whole cell must be a number: a parser content with the leading part would read 1400 and
    // say nothing of the 5.
    QTest::newRow("two numbers in one cell") << 2 << int(JdGridColumn::Y) << QStringLiteral("1400 5")
                                             << int(ProblemKind::NotANumber) << int(JdColumn::Y);
}

void RouteGridTest::gridCellProblemsNameRowAndColumn()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, routeColumn);
    std::vector<JdGridRow> rows = threePointRoute("300");
    rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text.toStdString();
    const JdGridReading reading = readJdGrid(rows, {});
    // Exactly one problem: the unspoiled cells raise none, and the bad one does not set off
    // others.
    QCOMPARE(reading.problems.size(), std::size_t{1});
    const tav::route::RouteProblem& problem = reading.problems.front();
    QCOMPARE(int(problem.kind), kind);
    // Problems count rows from 1, the vector from 0: the radius spoiled in rows[1] is reported in
    // row 2.
    QCOMPARE(problem.row, row + 1);
    QVERIFY(problem.hasColumn);
    QCOMPARE(int(problem.column), routeColumn);
    // No case spoils the name column, so the row's own name is there to compare with.
    QCOMPARE(QString::fromStdString(problem.jd), QString::fromStdString(rows[static_cast<std::size_t>(row)][0]));
    JdGridColumn back{};
    // The route's column has to lead back to the very cell that was spoiled. The return value
    // tells whether it has a place in the grid, the second argument receives it.
    QVERIFY(gridColumn(problem.column, back));
    QCOMPARE(int(back), column);
}

void RouteGridTest::cellsReadAsTheSurveyorWritesThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("chainage");
    QTest::addColumn<double>("value");
    QTest::newRow("plain metres") << QStringLiteral("2845.918") << true << 2845.918;
    // Three kilometres and 628.633 metres: 3 × 1000 + 628.633 = 3628.633.
    QTest::newRow("kilometre form") << QStringLiteral("K3+628.633") << true << 3628.633;
    // Chinese input methods produce these wide forms, which ordinary number parsing does not know,
    // so they have to be turned into plain digits first.
    QTest::newRow("full-width digits") << QStringLiteral("１１００") << false << 1100.0;
    QTest::newRow("full-width point and blanks") << QStringLiteral(" 180．5 ") << false << 180.5;
    QTest::newRow("plus sign") << QStringLiteral("+60") << false << 60.0;
    QTest::newRow("exponent") << QStringLiteral("1.1e3") << false << 1100.0;
}

void RouteGridTest::cellsReadAsTheSurveyorWritesThem()
{
    QFETCH(QString, text);
    QFETCH(bool, chainage);
    QFETCH(double, value);
    double read = 0;
    // Both readers answer with a bool and write the number through their second argument. No
    // expected value is 0, so a reader that returned true without writing would fail below.
    QVERIFY(chainage ? readCellChainage(text.toStdString(), read) : readCellNumber(text.toStdString(), read));
    // QCOMPARE on doubles allows a tiny relative difference, so the rounding of kilometres plus
    // metres does not matter.
    QCOMPARE(read, value);
}

void RouteGridTest::tableWrittenIntoCellsReadsBackToTheSameValues()
{
    // Blank rows are skipped but keep the rows' grid numbers.
    std::vector<JdGridRow> rows = threePointRoute("300.123456789012");
    // Blank row at index 1: BP stays grid row 1, JD1 becomes row 3, and that is the sourceRow
    // expected of the second table row.
    rows.insert(rows.begin() + 1, JdGridRow{});
    // Index 2 is JD1 now that the blank row stands before it. Its Ls2 is filled as well, and the
    // reading takes both without a problem.
    rows[2][static_cast<std::size_t>(JdGridColumn::A2)] = "150";
    const JdGridReading first = readJdGrid(rows, {{"K0+600", "K0+590.5", "长链"}});
    QVERIFY(first.problems.empty());
    QCOMPARE(first.table.rows.size(), std::size_t{3});
    QCOMPARE(first.table.rows[1].sourceRow, 3);

    const JdGridTexts texts = jdGridTexts(first.table);
    // Read back from the written texts, not from the typed rows. The radius has 15 significant
    // digits, so a writer that rounded to the millimetre would show here.
    const JdGridReading second = readJdGrid(texts.jdRows, texts.equationRows);
    QVERIFY(second.problems.empty());
    QCOMPARE(second.table.rows.size(), first.table.rows.size());
    // sourceRow is left out of the comparison: the table holds only the three filled rows, so the
    // blank one need not come back.
    for (std::size_t i = 0; i < first.table.rows.size(); ++i) {
        const auto& a = first.table.rows[i];
        const auto& b = second.table.rows[i];
        QCOMPARE(b.name, a.name);
        QCOMPARE(b.point.x, a.point.x);
        QCOMPARE(b.point.y, a.point.y);
        QCOMPARE(b.chainage, a.chainage);
        QCOMPARE(b.radius, a.radius);
        QCOMPARE(b.ls1, a.ls1);
        QCOMPARE(b.ls2, a.ls2);
        QCOMPARE(b.a2, a.a2);
    }
    // Values survive, not spelling: the typed K0+000 is written with three decimals.
    QCOMPARE(texts.jdRows[0][static_cast<std::size_t>(JdGridColumn::Chainage)], std::string("K0+000.000"));
    QCOMPARE(second.table.equations.size(), std::size_t{1});
    QCOMPARE(second.table.equations[0].back, 600.0);
    QCOMPARE(second.table.equations[0].ahead, 590.5);
    QCOMPARE(second.table.equations[0].note, std::string("长链"));

    // A 断链 cell that is not a chainage names its own column.
    const JdGridReading spoiled = readJdGrid(rows, {{"K0+600", "abc", ""}});
    QCOMPARE(spoiled.equationProblems.size(), std::size_t{1});
    // Counted within the 断链 rows, whose problems are kept in a list apart from the JD rows' own.
    QCOMPARE(spoiled.equationProblems[0].row, 1);
    QCOMPARE(int(spoiled.equationProblems[0].column), int(JdColumn::EquationAhead));
    // One unreadable half drops the whole equation; it is not kept with a made-up value.
    QVERIFY(spoiled.table.equations.empty());
}

void RouteGridTest::designTablePastedWithItsHeaderGoesIntoTheGridsColumns()
{
    // Columns in a design document's order, with check columns between and
    // one 缓和曲线长 for both spirals.
    const std::vector<std::vector<std::string>> block{
        {"交点号", "转角", "北坐标 X(N)", "东坐标 Y(E)", "半径R(m)", "缓和曲线长", "T1", "交点桩号"},
        {"BP", "", "1000", "2000", "", "", "", "K0+000"},
        {"JD1", "右 15°03′08″", "1500", "2100", "800", "120", "340.1", "K0+509.902"},
        {"EP", "", "1900", "2600"},
    };
    const PastedBlock pasted = readPastedBlock(block);
    QVERIFY(pasted.unplacedHeading.empty());
    QVERIFY(pasted.headed.has_value());
    // Counted from 1 within the block.
    QCOMPARE(pasted.headed->headerRow, 1);
    // Points into pasted, which has to outlive it and the lambda below.
    const std::vector<JdGridRow>* rows = &pasted.headed->rows;
    QCOMPARE(rows->size(), std::size_t{3});
    const auto cell = [&](std::size_t r, JdGridColumn c) {
        return QString::fromStdString((*rows)[r][static_cast<std::size_t>(c)]);
    };
    QCOMPARE(cell(1, JdGridColumn::Name), QStringLiteral("JD1"));
    QCOMPARE(cell(1, JdGridColumn::X), QStringLiteral("1500"));
    QCOMPARE(cell(1, JdGridColumn::Y), QStringLiteral("2100"));
    QCOMPARE(cell(1, JdGridColumn::Radius), QStringLiteral("800"));
    QCOMPARE(cell(1, JdGridColumn::Ls1), QStringLiteral("120"));
    QCOMPARE(cell(1, JdGridColumn::Ls2), QStringLiteral("120"));
    QCOMPARE(cell(1, JdGridColumn::Chainage), QStringLiteral("K0+509.902"));
    QCOMPARE(cell(0, JdGridColumn::Chainage), QStringLiteral("K0+000"));
    // EP's line has four cells under eight headings; the cells it lacks read as empty and the ones
    // it has keep their columns.
    QCOMPARE(cell(2, JdGridColumn::Y), QStringLiteral("2600"));
    // The turn and T1 of the design table are nowhere in the grid: they
    // come as the row's design figures.
    for (const std::string& text : (*rows)[1]) {
        QVERIFY(text.find("15°") == std::string::npos);
        QVERIFY(text != "340.1");
    }
    // origins runs parallel to rows, so the same index gives a row and the design figures that
    // came with it.
    QCOMPARE(pasted.headed->origins.size(), std::size_t{3});
    QCOMPARE(pasted.headed->origins[1]->checks.size(), std::size_t{2});
    // BP's turn and T1 cells are empty, and an empty cell makes no figure to check.
    QCOMPARE(pasted.headed->origins[0]->checks.size(), std::size_t{0});
}

void RouteGridTest::designSheetWithItsTwoRowHeadIsPastedAsTheFileReaderReadsIt()
{
    // Copied from a spreadsheet with its title and its merged two-row head:
    // the merged cells come as a heading and empty cells to its right.
    const std::vector<std::vector<std::string>> block{
        {"某二级公路直线、曲线及转角表"},
        {"交点号", "交点坐标", "", "交点桩号", "转角值", "", "曲线要素值", "", "", "", ""},
        {"", "X(N)", "Y(E)", "", "左转", "右转", "半径", "缓和曲线长度", "切线长度", "曲线长度", "外距"},
        {"BP", "4040357.574", "495491.689", "K1+150.000", "", "", "", "", "", "", ""},
        {"JD1", "4041133.369", "495595.535", "K1+934.292", "", "31°38′53″", "1100", "180", "411.234", "787.654",
         "47.321"},
        {"JD2", "4041900.000", "496500.000", "K3+120.000", "12°05′00″", "", "800", "", "", "", ""},
        {"EP", "4042800.000", "496700.000", "", "", "", "", "", "", "", ""},
    };
    const PastedBlock pasted = readPastedBlock(block);
    QVERIFY(pasted.headed.has_value());
    // The last line of the head counts: title 1, group headings 2, the headings below them 3. The
    // rows start after it.
    QCOMPARE(pasted.headed->headerRow, 3);
    QCOMPARE(pasted.headed->rows.size(), std::size_t{4});
    const JdGridRow& jd1 = pasted.headed->rows[1];
    QCOMPARE(jd1[std::size_t(JdGridColumn::X)], std::string("4041133.369"));
    QCOMPARE(jd1[std::size_t(JdGridColumn::Y)], std::string("495595.535"));
    QCOMPARE(jd1[std::size_t(JdGridColumn::Radius)], std::string("1100"));
    QCOMPARE(jd1[std::size_t(JdGridColumn::Ls1)], std::string("180"));
    QCOMPARE(jd1[std::size_t(JdGridColumn::Ls2)], std::string("180"));
    // The angles are the design's turns, not radii or spirals.
    QCOMPARE(pasted.headed->rows[2][std::size_t(JdGridColumn::Radius)], std::string("800"));
    // JD2's spiral cell is empty and stays so; nothing is carried down from JD1.
    QCOMPARE(pasted.headed->rows[2][std::size_t(JdGridColumn::Ls1)], std::string());
    const auto& checks = pasted.headed->origins[1]->checks;
    QCOMPARE(checks.size(), std::size_t{5});
    QCOMPARE(int(checks[0].column), int(tav::route::JdColumn::Turn));
    // The angle cells say nothing of the side; the sign comes from the lower heading, 1 under 右转
    // for JD1 and -1 under 左转 for JD2.
    QCOMPARE(checks[0].turn, 1);
    QCOMPARE(pasted.headed->origins[2]->checks.at(0).turn, -1);
    // And it reads as the same sheet read as a file.
    std::string csv;
    // Joined without quoting, which holds only while no cell of the block contains a comma, a
    // quote or a line break.
    for (const auto& line : block) {
        for (std::size_t c = 0; c < line.size(); ++c) csv += (c > 0 ? "," : "") + line[c];
        csv += "\r\n";
    }
    const tav::route::JdTableReading file = tav::route::readJdTableText(csv, "sheet");
    // Only errors fail here; a lesser problem in the file's reading is let through.
    QVERIFY(!tav::route::hasErrors(file.problems));
    // Sizes first: the loop takes its bound from the file's rows and indexes the pasted ones with
    // it, and a failed QCOMPARE leaves the test.
    QCOMPARE(file.table.rows.size(), pasted.headed->rows.size());
    for (std::size_t r = 0; r < file.table.rows.size(); ++r)
        QCOMPARE(file.table.rows[r].checks.size(), pasted.headed->origins[r]->checks.size());
}

void RouteGridTest::aHeadingThatCannotBePlacedIsNamedNotPasted()
{
    // The N,E of a surveyor: a bare E is the 外距 of a design table.
    const PastedBlock pasted = readPastedBlock({{"JD", "N", "E", "K", "R"}, {"BP", "1000", "2000", "K0+000", ""}});
    QVERIFY(!pasted.headed.has_value());
    const QString why = QString::fromStdString(pasted.unplacedHeading);
    QVERIFY2(why.contains(QStringLiteral("第 1 行")) && why.contains(QStringLiteral("Y(E)")), qPrintable(why));
    // The window puts this text into its own sentence, so the row is to be named once, not again
    // for each heading.
    QCOMPARE(why.count(QStringLiteral("第 1 行")), 1);
    // Under a title too.
    const PastedBlock titled = readPastedBlock({{"表一"}, {"交点号", "X", "半径"}, {"JD1", "1500", "800"}});
    // The title counts as a row, so the heading is reported in row 2, where the user sees it in
    // the copied sheet.
    QVERIFY(!titled.headed.has_value());
    QVERIFY2(QString::fromStdString(titled.unplacedHeading).contains(QStringLiteral("第 2 行")),
             titled.unplacedHeading.c_str());
}

void RouteGridTest::blockWithoutAHeaderIsNotRearranged()
{
    // Rows of figures, and a column of JD names, are pasted cell for cell.
    for (const std::vector<std::vector<std::string>>& block :
         {std::vector<std::vector<std::string>>{{"BP", "1000", "2000"}, {"JD1", "1500", "2100"}},
          std::vector<std::vector<std::string>>{{"JD1"}, {"JD2"}, {"JD3"}}}) {
        const PastedBlock pasted = readPastedBlock(block);
        // Neither a headed table nor an unplaced heading: the block is plain cells. A lone JD is a
        // heading in the test above, so JD1 must not be taken for one by its beginning.
        QVERIFY(!pasted.headed.has_value());
        QVERIFY(pasted.unplacedHeading.empty());
    }
    // A header alone has no rows to paste.
    const PastedBlock alone = readPastedBlock({{"交点号", "X", "Y"}});
    // Still recognised as headed, with no rows, so that the heading words are not mistaken for a
    // row of figures.
    QVERIFY(alone.headed.has_value());
    QVERIFY(alone.headed->rows.empty());
}

void RouteGridTest::marksStayReadableOnLightAndDarkThemes_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(30, 30, 30) << QColor(230, 230, 230);
    QTest::newRow("dark blue-grey") << QColor(35, 38, 41) << QColor(252, 252, 252);
}

void RouteGridTest::marksStayReadableOnLightAndDarkThemes()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    // The theme's text on the mark keeps at least half the contrast it has
    // on the plain base, and the two marks differ from the base and from
    // each other.
    const auto luminance = [](const QColor& c) {
        // The weights add up to 1, so white gives 1 and black 0. The components are used as
        // stored, without undoing their gamma: a rough measure, enough to compare two contrasts.
        return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
    };
    const double plain = std::abs(luminance(text) - luminance(base));
    for (const CellMark mark : {CellMark::Error, CellMark::Warning, CellMark::Note}) {
        const QColor marked = markColour(mark, base);
        QVERIFY(marked != base);
        // On the dark theme the text is at 0.90 and the base at 0.12, a contrast of 0.78, so a
        // mark has to stay below about 0.51.
        QVERIFY2(std::abs(luminance(text) - luminance(marked)) > plain / 2, qPrintable(marked.name()));
    }
    QVERIFY(markColour(CellMark::Error, base) != markColour(CellMark::Warning, base));
    QVERIFY(markColour(CellMark::Note, base) != markColour(CellMark::Warning, base));
    // An unmarked cell keeps the theme's own base exactly, with no tint.
    QCOMPARE(markColour(CellMark::None, base), base);
}

void RouteGridTest::turnSentInPackedDigitsToATenthOfASecond_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QString>("packed");
    // Degrees, a point, then two digits of minutes, two of seconds and one of tenths: 32°38′49.7″
    // gives 32, 38, 49, 7.
    QTest::newRow("the example's turn") << 32 + 38 / 60.0 + 49.7 / 3600 << QStringLiteral("32.38497");
    // 59.96″ rounds to 60.0″, which has to carry through the minutes into the degrees. Rounding
    // the seconds after splitting the angle would give 10.59600.
    QTest::newRow("seconds that round up to the next degree")
        << 10 + 59 / 60.0 + 59.96 / 3600 << QStringLiteral("11.00000");
    // 5.05″ rounds to 5.1″; minutes and seconds keep their leading zeros, 00, 05, 1, or the digits
    // would slide into the wrong places.
    QTest::newRow("small angle") << 5.05 / 3600 << QStringLiteral("0.00051");
    QTest::newRow("whole degrees") << 90.0 << QStringLiteral("90.00000");
}

void RouteGridTest::turnSentInPackedDigitsToATenthOfASecond()
{
    QFETCH(double, degrees);
    QFETCH(QString, packed);
    QCOMPARE(packedDmsText(degrees), packed);
}

void RouteGridTest::onlyTheNewestRequestIsShown()
{
    // QSignalSpy can record the signal's argument only if its type is registered.
    qRegisterMetaType<std::shared_ptr<const ComputedRoute>>();
    RouteComputation computation;
    // No settling time, to keep the test short. Both requests below are still made before the
    // event loop runs again, so the second finds the first not yet shown.
    computation.setSettleMilliseconds(0);
    QSignalSpy shown(&computation, &RouteComputation::computed);
    computation.request(threePointRoute("200"), {});
    computation.request(threePointRoute("300"), {});
    QVERIFY(computation.pending());
    QTRY_VERIFY(!computation.pending());
    // pending() turns false with the newest result; the extra wait gives a stale one from the
    // first request time to arrive and be counted.
    QTest::qWait(50);
    QCOMPARE(shown.count(), 1);
    const auto result = shown.front().front().value<std::shared_ptr<const ComputedRoute>>();
    QCOMPARE(result->generation, computation.generation());
    QVERIFY(result->computed);
    // The radius tells the requests apart: 200 would be the first, replaced one.
    QCOMPARE(result->route.curves.at(1).radius, 300.0);

    // A request made while one runs replaces it too.
    computation.requestNow(threePointRoute("250"), {});
    computation.requestNow(threePointRoute("260"), {});
    QTRY_VERIFY(!computation.pending());
    QTest::qWait(50);
    // One more than before, for two further requests: the radius 250 gives no signal of its own.
    QCOMPARE(shown.count(), 2);
    QCOMPARE(shown.back().front().value<std::shared_ptr<const ComputedRoute>>()->route.curves.at(1).radius, 260.0);
}

// Supplies the application object whose event loop the background computation's test needs. The
// moc file is included after it because the Q_OBJECT class is defined in this .cpp; without it the
// class would have no meta-object to find its test slots by.
QTEST_MAIN(RouteGridTest)
#include "tst_route_grid.moc"
