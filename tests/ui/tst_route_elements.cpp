// The route window's 线元 grid, as a user finds it: the egg ramp's 线元表
// opened into the grid, a cell edited and its problem on that cell and in
// the list, undone, saved and opened again to the same table; a LandXML
// road edited and saved as a 线元表; 新建线元表 typed into; a 线元表
// pasted with its header in another column order; and the stakes worked out
// from the grid byte for byte those of `tavrelov route stakes` on the file.

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "element_geometry.h"
#include "element_grid.h"
#include "element_route.h"
#include "element_sheet.h"
#include "element_sheet_tab.h"
#include "route_stakes.h"
#include "stationing.h"
#include "jd_route.h"
#include "jd_table_file.h"
#include "landxml_write.h"
#include "route_command.h"
#include "route_panels.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "stake_panel.h"

using namespace tav;
using namespace tav::route_window;
using C = route::ElementColumn;

namespace {

const QString kEggRamp = QStringLiteral(TAVRELOV_ROUTE_DATA_DIR "/egg_ramp_elements.csv");

int at(C column) { return static_cast<int>(column); }

// The table the 线元 grid reads as, row by row, value by value.
void compareTables(const route::ElementTable& a, const route::ElementTable& b)
{
    QCOMPARE(a.rows.size(), b.rows.size());
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        const route::ElementRow& x = a.rows[i];
        const route::ElementRow& y = b.rows[i];
        QCOMPARE(x.chainage, y.chainage);
        QCOMPARE(x.x, y.x);
        QCOMPARE(x.y, y.y);
        QCOMPARE(x.azimuth, y.azimuth);
        QCOMPARE(x.length, y.length);
        QCOMPARE(x.parameter, y.parameter);
        QCOMPARE(x.startRadius, y.startRadius);
        QCOMPARE(x.endRadius, y.endRadius);
        QCOMPARE(x.turn, y.turn);
    }
    QCOMPARE(a.equations.size(), b.equations.size());
}

route::ElementTable gridTable(RouteWindow& route)
{
    return readElementGrid(rowsOf<ElementGridRow>(route.elementGrid()), rowsOf<EquationGridRow>(route.equationGrid()))
        .table;
}

// The list's item that names this grid cell, or -1.
int problemAt(RouteWindow& route, int row, int column)
{
    for (int i = 0; i < route.problemList().count(); ++i) {
        route.goToProblem(i);
        const QModelIndex current = route.elementView().currentIndex();
        if (route.elementView().hasFocus() && current.row() == row && current.column() == column) return i;
    }
    return -1;
}

}  // namespace

class RouteElementsTest : public QObject {
    Q_OBJECT

private slots:
    void anEditedCellIsMarkedUndoneSavedAndOpenedAgain();
    void aLandXmlRoadIsEditedAndSavedAsItsElementTable();
    void aNewElementRoadIsTypedAndPasted();
    void stakesFromTheGridAreTheCommandLines();
    void anyRoadGoesOutAsItsElementTable();

private:
    RouteWindow& openWindow(test::WindowUnderTest& window);
    QTemporaryDir dir_;
};

RouteWindow& RouteElementsTest::openWindow(test::WindowUnderTest& window)
{
    RouteWindow& route = test::openRouteWindowUnderTest(window);
    route.computation().setSettleMilliseconds(0);
    return route;
}

void RouteElementsTest::anEditedCellIsMarkedUndoneSavedAndOpenedAgain()
{
    test::WindowUnderTest window;
    RouteWindow& route = openWindow(window);
    QVERIFY(route.openFile(kEggRamp));
    QVERIFY(route.showsElements());
    QVERIFY(route.elementView().isVisible());
    QVERIFY(!route.jdView().isVisible());
    QVERIFY(test::routeSettled(route));
    QVERIFY(route.shown()->computed);
    QCOMPARE(route.elementGrid().rowCount(), 9);
    QCOMPARE(route.shown()->route.alignment.elements.size(), std::size_t{9});
    // The file's cells as written; the egg spiral's length given by its A.
    QCOMPARE(route.elementGrid().cell(0, at(C::Chainage)), QStringLiteral("K1+000.000"));
    QCOMPARE(route.elementGrid().cell(3, at(C::Parameter)), QStringLiteral("60"));
    QVERIFY(route.elementGrid().cell(3, at(C::Length)).isEmpty());
    // The compound and reverse arcs' jumps in curvature are warnings on
    // their 起点半径 (grid rows 6 and 7).
    QCOMPARE(route.elementGrid().mark(5, at(C::StartRadius)), CellMark::Warning);
    QCOMPARE(route.elementGrid().mark(6, at(C::StartRadius)), CellMark::Warning);
    const route::ElementTable opened = gridTable(route);

    // Each edit marks its own cell, and the list goes to it.
    struct Case {
        const char* name;
        int row;
        C column;
        const char* text;
        CellMark mark;
    };
    const std::array cases{
        Case{"a length that is no number", 4, C::Length, "7O", CellMark::Error},
        Case{"a length not above 0", 4, C::Length, "-70", CellMark::Error},
        Case{"an arc without its turn", 2, C::Turn, "", CellMark::Error},
        Case{"a start 1 m off the end before", 5, C::X, "0", CellMark::Warning},
        Case{"a jump from R 60 into R 61", 2, C::StartRadius, "61", CellMark::Warning},
    };
    for (const Case& c : cases) {
        const QString before = route.elementGrid().cell(c.row, at(c.column));
        QString text = QString::fromUtf8(c.text);
        // A start point typed 1 m off where the elements before end.
        if (c.column == C::X) {
            const route::Element& element = route.shown()->route.alignment.elements[static_cast<std::size_t>(c.row)];
            text = QString::number(element.start.x + 1, 'f', 3);
            QVERIFY(route.elementGrid().setData(route.elementGrid().index(c.row, at(C::Y)),
                                                QString::number(element.start.y, 'f', 3), Qt::EditRole));
        }
        QVERIFY(route.elementGrid().setData(route.elementGrid().index(c.row, at(c.column)), text, Qt::EditRole));
        QVERIFY2(test::routeSettled(route), c.name);
        QVERIFY2(route.elementGrid().mark(c.row, at(c.column)) == c.mark, c.name);
        QVERIFY2(problemAt(route, c.row, at(c.column)) >= 0, c.name);
        QVERIFY2(route.shown()->computed == (c.mark == CellMark::Warning), c.name);
        // Undone: the cell as it was, its mark gone, the road as opened.
        while (route.undoStack().canUndo()) route.undoStack().undo();
        QVERIFY2(test::routeSettled(route), c.name);
        QCOMPARE(route.elementGrid().cell(c.row, at(c.column)), before);
        QVERIFY2(route.elementGrid().mark(c.row, at(c.column)) == CellMark::None, c.name);
        QVERIFY2(route.shown()->computed, c.name);
        QVERIFY2(!route.isModified(), c.name);
    }

    // An edit saved as a 线元表 and opened again: the same table.
    QVERIFY(route.elementGrid().setData(route.elementGrid().index(4, at(C::Length)), QStringLiteral("75.5"),
                                        Qt::EditRole));
    QVERIFY(test::routeSettled(route));
    const route::ElementTable edited = gridTable(route);
    QCOMPARE(*edited.rows[4].length, 75.5);
    const QString saved = dir_.filePath(QStringLiteral("改过的匝道.csv"));
    RouteWindowDialogs dialogs;
    dialogs.askSaveFileName = [&](QWidget&, const QString&) { return saved; };
    route.setDialogs(std::move(dialogs));
    QVERIFY(route.saveAs());
    QVERIFY(!route.isModified());
    QVERIFY(test::readTestFile(saved).contains("[线元]"));
    QVERIFY(route.openFile(saved));
    QVERIFY(route.showsElements());
    QVERIFY(test::routeSettled(route));
    QVERIFY(route.shown()->computed);
    compareTables(gridTable(route), edited);
    QVERIFY(opened.rows.size() == edited.rows.size());

    // Cells that do not read are saved as typed and come back in their cells.
    QVERIFY(route.elementGrid().setData(route.elementGrid().index(1, at(C::EndRadius)), QStringLiteral("六十"),
                                        Qt::EditRole));
    QVERIFY(route.save());
    QVERIFY(route.openFile(saved));
    QVERIFY(test::routeSettled(route));
    QCOMPARE(route.elementGrid().cell(1, at(C::EndRadius)), QStringLiteral("六十"));
    QCOMPARE(route.elementGrid().mark(1, at(C::EndRadius)), CellMark::Error);
    QVERIFY(!route.shown()->computed);
    window.finish();
}

void RouteElementsTest::aLandXmlRoadIsEditedAndSavedAsItsElementTable()
{
    test::WindowUnderTest window;
    RouteWindow& route = openWindow(window);
    const route::JdTableReading ramp = route::readJdTableFile(QFile::encodeName(kEggRamp).toStdString());
    QVERIFY(ramp.elementTable.has_value());
    const route::ElementRoute placed = route::computeElementRoute(*ramp.elementTable);
    QVERIFY(!route::hasErrors(placed.problems));
    route::Alignment alignment = placed.alignment;
    alignment.name = "匝道A";
    const QString xml = dir_.filePath(QStringLiteral("匝道.xml"));
    QVERIFY(test::writeTestFile(xml, QByteArray::fromStdString(route::landXmlText(alignment, {}))));
    QVERIFY(route.openFile(xml));
    QVERIFY(route.showsElements());
    QVERIFY(test::routeSettled(route));
    QVERIFY(route.shown()->computed);
    QCOMPARE(route.elementGrid().rowCount(), 9);
    // Every element as the LandXML gave it: the egg spiral's ends 60 and 120.
    QCOMPARE(route.elementGrid().cell(3, at(C::StartRadius)).toDouble(), 60.0);
    QCOMPARE(route.elementGrid().cell(3, at(C::EndRadius)).toDouble(), 120.0);
    const route::Pose end = route::endPose(route.shown()->route.alignment.elements.back());
    const route::Pose expected = route::endPose(alignment.elements.back());
    QVERIFY(std::hypot(end.point.x - expected.point.x, end.point.y - expected.point.y) < 1e-6);

    // The last straight made 20 m longer and saved: a 线元表 with that row.
    const double last = route.elementGrid().cell(8, at(C::Length)).toDouble();
    QVERIFY(route.elementGrid().setData(route.elementGrid().index(8, at(C::Length)), QString::number(last + 20),
                                        Qt::EditRole));
    QVERIFY(route.isModified());
    const QString saved = dir_.filePath(QStringLiteral("匝道线元表.csv"));
    RouteWindowDialogs dialogs;
    dialogs.askSaveFileName = [&](QWidget&, const QString&) { return saved; };
    route.setDialogs(std::move(dialogs));
    QVERIFY(route.save());
    const route::JdTableReading back = route::readJdTableFile(QFile::encodeName(saved).toStdString());
    QVERIFY(back.elementTable.has_value());
    QCOMPARE(back.elementTable->rows.size(), std::size_t{9});
    QCOMPARE(*back.elementTable->rows[8].length, last + 20);
    QCOMPARE(back.elementTable->equations.size(), ramp.elementTable->equations.size());
    QCOMPARE(route.filePath(), saved);
    window.finish();
}

void RouteElementsTest::aNewElementRoadIsTypedAndPasted()
{
    test::WindowUnderTest window;
    RouteWindow& route = openWindow(window);
    route.newRoad(true);
    QVERIFY(route.showsElements());
    QVERIFY(route.filePath().isEmpty());
    CellGridModel& grid = route.elementGrid();
    QCOMPARE(grid.rowCount(), 3);
    // A first row of a straight, typed cell by cell.
    const std::array<const char*, 5> first{"K0+000", "1000", "2000", "90", "100"};
    for (int c = 0; c < 5; ++c)
        QVERIFY(grid.setData(grid.index(0, c), QString::fromUtf8(first[static_cast<std::size_t>(c)]), Qt::EditRole));
    QVERIFY(test::routeSettled(route));
    QVERIFY(route.shown()->computed);
    QCOMPARE(route.shown()->route.alignment.elements.size(), std::size_t{1});
    // An arc pasted under it with a header in another order (R1, R2 first),
    // 序号 passed over.
    route.elementView().setFocus();
    route.elementView().setCurrentIndex(grid.index(1, 0));
    QApplication::clipboard()->setText(QStringLiteral("序号\tR1\tR2\t左右\t线元长\n2\t200\t200\t右\t50\n"));
    route.pasteCells();
    QCOMPARE(grid.cell(1, at(C::StartRadius)), QStringLiteral("200"));
    QCOMPARE(grid.cell(1, at(C::Turn)), QStringLiteral("右"));
    QCOMPARE(grid.cell(1, at(C::Length)), QStringLiteral("50"));
    QVERIFY(grid.cell(1, at(C::Chainage)).isEmpty());
    QVERIFY(test::routeSettled(route));
    QVERIFY(route.shown()->computed);
    const route::Alignment& road = route.shown()->route.alignment;
    QCOMPARE(road.elements.size(), std::size_t{2});
    // The arc starts where the straight ends, due east 100 m on.
    QVERIFY(std::abs(road.elements[1].start.y - 2100) < 1e-9);
    QVERIFY(std::abs(road.elements[1].start.x - 1000) < 1e-9);
    // One paste, one undo step.
    route.undoStack().undo();
    QVERIFY(grid.cell(1, at(C::StartRadius)).isEmpty());
    window.finish();
}

void RouteElementsTest::stakesFromTheGridAreTheCommandLines()
{
    test::WindowUnderTest window;
    RouteWindow& route = openWindow(window);
    QVERIFY(route.openFile(kEggRamp));
    QVERIFY(test::routeSettled(route));
    StakePanel& stakes = route.stakePanel();
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeInterval"))->setText(QStringLiteral("10"));
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("7.5,7.5"));
    QVERIFY(stakes.compute());
    QVERIFY(stakes.results().model()->rowCount() > 40);
    const QString fromWindow = dir_.filePath(QStringLiteral("窗口逐桩.csv"));
    stakes.setAskFileName([&](QWidget&, const QString&, const QString&) { return fromWindow; });
    stakes.exportPoints();

    const QString fromCommand = dir_.filePath(QStringLiteral("命令逐桩.csv"));
    const std::string file = QFile::encodeName(kEggRamp).toStdString();
    const std::string out = QFile::encodeName(fromCommand).toStdString();
    const std::vector<std::string_view> arguments{"stakes", file, "--interval", "10", "--offsets", "7.5,7.5", "-o", out};
    const route::RouteCommandOutput ran = route::runRouteCommand(arguments);
    QCOMPARE(ran.exitCode, 0);
    const QByteArray command = test::readTestFile(fromCommand);
    QVERIFY(command.count('\n') > 40);
    QCOMPARE(test::readTestFile(fromWindow), command);
    window.finish();
}

void RouteElementsTest::anyRoadGoesOutAsItsElementTable()
{
    test::WindowUnderTest window;
    RouteWindow& route = openWindow(window);
    QString written;
    RouteWindowDialogs dialogs;
    dialogs.askSheetFileName = [&](QWidget&, const QString&, const QString&) { return written; };
    route.setDialogs(std::move(dialogs));
    // A JD road with a 长链: its 线元表 on the tab, on the clipboard and in
    // files, the CSV reading back to the same road within 2.5 mm at every
    // stake (its starts printed to the millimetre, azimuths to 0.1″).
    const QString jdFile = dir_.filePath(QStringLiteral("交点路线.csv"));
    QVERIFY(test::writeTestFile(
        jdFile, test::exampleRoadCsv() + "\r\n[断链]\r\n断前桩号,断后桩号,备注\r\nK3+300,K3+290,长链\r\n"));
    QVERIFY(route.openFile(jdFile));
    QVERIFY(test::routeSettled(route));
    QVERIFY(route.shown()->computed);
    const route::Alignment& road = route.shown()->route.alignment;
    const std::vector<route::ElementSheetRow> cells = route::elementSheetCells(road, route.shown()->stations, ".");
    QCOMPARE(route.elementSheet().model()->rowCount(), static_cast<int>(cells.size()));
    QCOMPARE(cells.size(), road.elements.size());
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c)
            QCOMPARE(route.elementSheet().model()->index(static_cast<int>(r), static_cast<int>(c)).data().toString(),
                     QString::fromStdString(cells[r][c]));

    route.elementSheet().copySheet();
    const QString tsv = QString::fromStdString(route::elementSheetTsv(road, route.shown()->stations, "."));
    QCOMPARE(QApplication::clipboard()->text(), tsv);
    QVERIFY(tsv.contains(QStringLiteral("[断链]")));

    written = dir_.filePath(QStringLiteral("线元表.tsv"));
    route.elementSheet().exportSheet();
    QCOMPARE(QString::fromUtf8(test::readTestFile(written)), tsv);
    written = dir_.filePath(QStringLiteral("线元表.csv"));
    route.elementSheet().exportSheet();
    QCOMPARE(test::readTestFile(written),
             QByteArray::fromStdString(route::elementSheetCsv(road, route.shown()->stations)));
    const route::JdTableReading back = route::readJdTableFile(QFile::encodeName(written).toStdString());
    QVERIFY(back.elementTable.has_value());
    const route::ElementRoute placed = route::computeElementRoute(*back.elementTable);
    QVERIFY(!route::hasErrors(placed.problems));
    route::StakeRequest request;
    request.interval = 5;
    const auto regular = [&request](const route::Alignment& alignment) {
        std::vector<route::RouteStake> stakes;
        for (const route::RouteStake& stake : route::routeStakes(alignment, route::stationMap(alignment), request))
            if (stake.kind == route::StakeKind::Regular) stakes.push_back(stake);
        return stakes;
    };
    const std::vector<route::RouteStake> jdStakes = regular(road);
    const std::vector<route::RouteStake> sheetStakes = regular(placed.alignment);
    QCOMPARE(sheetStakes.size(), jdStakes.size());
    QVERIFY(jdStakes.size() > 300);
    for (std::size_t i = 0; i < jdStakes.size(); ++i) {
        QCOMPARE(sheetStakes[i].chainage.value, jdStakes[i].chainage.value);
        QVERIFY2(std::hypot(sheetStakes[i].point.x - jdStakes[i].point.x, sheetStakes[i].point.y - jdStakes[i].point.y) <
                     0.0025,
                 qPrintable(QString::number(jdStakes[i].chainage.value)));
    }

    written = dir_.filePath(QStringLiteral("线元表.pdf"));
    route.elementSheet().exportPdf();
    QVERIFY(test::readTestFile(written).startsWith("%PDF-"));

    // While an edit's computation is pending, the sheet of the road before
    // it is not given out.
    route.computation().setSettleMilliseconds(60000);
    QVERIFY(route.equationGrid().setData(route.equationGrid().index(0, 2), QStringLiteral("长链 10 m"), Qt::EditRole));
    QVERIFY(route.computation().pending());
    window.boxes().expect(QStringLiteral("路线"),
                          QStringLiteral("路线已修改，线元表正在按修改后的路线重新计算：请稍候再试。"));
    written = dir_.filePath(QStringLiteral("修改中.csv"));
    route.elementSheet().exportSheet();
    QVERIFY(!QFile::exists(written));
    route.computation().setSettleMilliseconds(0);

    // A road by its elements shows the same way; one with errors has none
    // to give, and says so.
    QVERIFY(route.openFile(kEggRamp));
    QVERIFY(test::routeSettled(route));
    QCOMPARE(route.elementSheet().model()->rowCount(), 9);
    QVERIFY(route.elementGrid().setData(route.elementGrid().index(4, at(C::Length)), QStringLiteral("x"), Qt::EditRole));
    QVERIFY(test::routeSettled(route));
    QCOMPARE(route.elementSheet().model()->rowCount(), 0);
    window.boxes().expect(QStringLiteral("路线"), QStringLiteral("没有可复制的线元表：路线尚未计算完成或有错误。"));
    route.elementSheet().copySheet();
    window.finish();
}

QTEST_MAIN(RouteElementsTest)
#include "tst_route_elements.moc"
