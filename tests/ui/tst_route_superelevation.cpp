// The route window's 超高加宽 tab as a designer uses it: a road's file with
// its [超高加宽] opens into the grid and saves back to the same rows; the
// rows placed on the road give the stake table, 反算 and the 横断面图 their
// superelevated and widened section (the worked design's +0.4875, +0.2325,
// −0.0585 at full superelevation of JD1), following every edit and undo; the
// checks' problems stand on their cells (a JD that is no curve, a cell that
// is no number, the 超高渐变率 as a warning); a 超高加宽表 pasted with its
// head lands in the columns by their names; the 横坡宽度 grid's rows by
// chainage decide the slopes over their stretch.

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QTimer>
#include <QClipboard>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "cell_grid_model.h"
#include "jd_table_file.h"
#include "profile_tab.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "route_command.h"
#include "section_view.h"
#include "section_window.h"
#include "subgrade_tab.h"
#include "superelevation_tab.h"
#include "vertical_curve_tab.h"
#include "window_under_test.h"

using tav::route_window::CellMark;
using tav::route_window::RouteWindow;
using tav::route_window::SuperelevationGrid;
using tav::route_window::SuperelevationTab;
using namespace tav::test;
namespace route = tav::route;

namespace {

QString fixture(const char* name) { return QStringLiteral(TAVRELOV_ROUTE_FILES_DIR "/") + QString::fromUtf8(name); }

QStringList problemTexts(const SuperelevationTab& tab)
{
    QStringList texts;
    for (int i = 0; i < tab.problemList().count(); ++i) texts.append(tab.problemList().item(i)->text());
    return texts;
}

// The heights against the design height at full superelevation of a right
// turn's curve, from the window's section: the left (outer) 路基边缘, the
// centre, the right (inner) one, and how far out the inner one lies.
struct FullHeights {
    double outer, centre, inner, innerOffset;
};

FullHeights fullHeights(const route::CrossSection& section, double station)
{
    const route::SectionAtStation here = route::sectionAt(section, station);
    const double innerOffset = route::edgeOffset(here.right, route::SectionEdge::Subgrade);
    const double outerOffset = route::edgeOffset(here.left, route::SectionEdge::Subgrade);
    return {*route::heightAcross(section, station, 0, -outerOffset), *route::heightAcross(section, station, 0, 0),
            *route::heightAcross(section, station, 0, innerOffset), innerOffset};
}

}  // namespace

class RouteSuperelevationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("tavrelov-test"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_route_superelevation"));
        QSettings().clear();
        QVERIFY(dir_.isValid());
    }
    void init()
    {
        window_ = std::make_unique<WindowUnderTest>();
        tav::route_window::attachRouteWindow(window_->form());
    }
    void cleanup()
    {
        window_->finish();
        window_.reset();
    }

    void opensIntoTheGridAndSavesBack();
    void thePlacedRowsGiveTheHeightsAndFollowEdits();
    void problemsStandOnTheirCells();
    void problemsReadWholeBesideTheGrids();
    void eachTablesExportDialogNamesItsTable();
    void aSheetPastedWithItsHeadGoesInByName();
    void rowsByChainageDecideTheSlopes();
    void theSubgradeTableIsRouteSections_data();
    void theSubgradeTableIsRouteSections();

private:
    RouteWindow& openRoad(const QString& path)
    {
        RouteWindow& route = openRouteWindowUnderTest(*window_);
        if (!route.openFile(path)) qWarning("the road did not open");
        if (!routeSettled(route)) qWarning("the road was not computed");
        return route;
    }

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
};

// The two rows of sections_road.csv stand in the grid as written; saved
// under another name, the file reads back the same per-curve rows.
void RouteSuperelevationTest::opensIntoTheGridAndSavesBack()
{
    RouteWindow& route = openRoad(fixture("sections_road.csv"));
    const SuperelevationTab& tab = route.superelevationTab();
    const tav::route_window::CellGridModel& curves = tab.grid(SuperelevationGrid::Curves);
    QCOMPARE(curves.rowCount(), 2);
    QCOMPARE(curves.rows()[0], (QStringList{QStringLiteral("JD1"), QStringLiteral("6"), QString(),
                                            QStringLiteral("绕内边缘"), QStringLiteral("0.60"), QString(), QString()}));
    QCOMPARE(curves.rows()[1][5], QStringLiteral("高次抛物线"));

    const QString saved = dir_.filePath(QStringLiteral("saved.csv"));
    tav::route_window::RouteWindowDialogs dialogs;
    dialogs.askSaveFileName = [&saved](QWidget&, const QString&) { return saved; };
    route.setDialogs(dialogs);
    QVERIFY(route.saveAs());
    const route::JdTableReading original = route::readJdTableFile(fixture("sections_road.csv").toStdString());
    const route::JdTableReading back = route::readJdTableFile(saved.toStdString());
    QVERIFY(!route::hasErrors(back.problems));
    const auto& want = original.table.superelevation.curves;
    const auto& got = back.table.superelevation.curves;
    QCOMPARE(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].jd, want[i].jd);
        QCOMPARE(got[i].design.superelevation, want[i].design.superelevation);
        QCOMPARE(got[i].design.widening, want[i].design.widening);
        QVERIFY(got[i].design.axis == want[i].design.axis);
        QVERIFY(got[i].design.law == want[i].design.law);
        QCOMPARE(got[i].design.transition, want[i].design.transition);
    }
}

// At JD1's QZ (a right turn) the window's section is the worked design's
// at full superelevation, and the 横断面图 draws it; 8 % typed gives its
// heights there and in the drawing, undo the 6 % back.
void RouteSuperelevationTest::thePlacedRowsGiveTheHeightsAndFollowEdits()
{
    RouteWindow& route = openRoad(fixture("sections_road.csv"));
    const route::JdCurve& jd1 = route.shown()->route.curves[1];
    QCOMPARE(jd1.turn, 1);
    std::optional<route::CrossSection> section = route.roadSection();
    QVERIFY(section.has_value());
    QCOMPARE(section->curves.size(), std::size_t{2});
    // Against the design height at the 路基边缘 (0 here).
    FullHeights h = fullHeights(*section, jd1.KQZ);
    QVERIFY(std::abs(h.outer - 0.4875) < 1e-9);
    QVERIFY(std::abs(h.centre - 0.2325) < 1e-9);
    QVERIFY(std::abs(h.inner + 0.0585) < 1e-9);
    QVERIFY(std::abs(h.innerOffset - 4.85) < 1e-9);

    // The 横断面图 draws the same section there.
    tav::SectionWindow& view = route.openSectionView();
    QVERIFY(view.showStation(jd1.KQZ));
    const tav::plan::SectionDrawing& drawn = *view.view().drawing();
    QVERIFY(drawn.curve.has_value() && drawn.designHeight.has_value());
    QVERIFY(std::abs(drawn.points.front().height - *drawn.designHeight - 0.4875) < 1e-9);
    QVERIFY(std::abs(drawn.points.back().height - *drawn.designHeight + 0.0585) < 1e-9);
    QVERIFY(std::abs(drawn.points.back().offset - 4.85) < 1e-9);

    SuperelevationTab& tab = route.superelevationTab();
    tab.grid(SuperelevationGrid::Curves).writeBlock(0, 1, {{QStringLiteral("8")}}, QStringLiteral("输入"));
    QCOMPARE(view.view().drawing()->curve->superelevation, 0.08);
    section = route.roadSection();
    h = fullHeights(*section, jd1.KQZ);
    // The centre 0.0225 + 3.5 × 8 % above the inner edge's normal height.
    QVERIFY(std::abs(h.centre - (0.0225 + 3.5 * 0.08)) < 1e-9);
    route.undoStack().undo();
    h = fullHeights(*route.roadSection(), jd1.KQZ);
    QVERIFY(std::abs(h.centre - 0.2325) < 1e-9);
    QVERIFY(route.isModified() == false);
}

// sections_errors.csv names JD9 (no such curve) and BP (no curve): each an
// error on its row's 交点号; a 超高横坡 that is no number is an error on its
// cell; the 超高渐变率 of sections_road.csv is a warning on its row.
void RouteSuperelevationTest::problemsStandOnTheirCells()
{
    RouteWindow& route = openRoad(fixture("sections_errors.csv"));
    SuperelevationTab& tab = route.superelevationTab();
    const tav::route_window::CellGridModel& curves = tab.grid(SuperelevationGrid::Curves);
    QCOMPARE(curves.mark(0, 0), CellMark::Error);
    QCOMPARE(curves.mark(1, 0), CellMark::Error);
    const QStringList texts = problemTexts(tab);
    QVERIFY(!texts.isEmpty());
    for (const QString& text : texts) QVERIFY2(text.contains(QStringLiteral("超高加宽")), qPrintable(text));
    // With errors the section stays the normal one.
    QVERIFY(route.roadSection()->curves.empty());

    RouteWindow& road = openRoad(fixture("sections_road.csv"));
    SuperelevationTab& good = road.superelevationTab();
    bool rateWarned = false;
    for (const QString& text : problemTexts(good)) rateWarned = rateWarned || text.startsWith(QStringLiteral("警告"));
    QVERIFY(rateWarned);
    QCOMPARE(good.grid(SuperelevationGrid::Curves).mark(0, 1), CellMark::None);
    good.grid(SuperelevationGrid::Curves).writeBlock(0, 1, {{QStringLiteral("六")}}, QStringLiteral("输入"));
    QCOMPARE(good.grid(SuperelevationGrid::Curves).mark(0, 1), CellMark::Error);
    QCOMPARE(good.grid(SuperelevationGrid::Curves).mark(0, 0), CellMark::None);
    QVERIFY(road.roadSection()->curves.empty());
    road.undoStack().undo();
    QCOMPARE(road.roadSection()->curves.size(), std::size_t{2});
}

// The 超高渐变率 warnings are long sentences beside the grids, in a quarter of
// the window's width: each reads whole there, wrapped (they ran out of the
// list, to be read a scroll at a time).
void RouteSuperelevationTest::problemsReadWholeBesideTheGrids()
{
    RouteWindow& route = openRoad(fixture("sections_road.csv"));
    route.resize(1200, 800);
    route.show();
    QVERIFY(QTest::qWaitForWindowExposed(&route));
    route.resultTabs().setCurrentWidget(&route.superelevationTab());
    const QListWidget& list = route.superelevationTab().problemList();
    QTRY_VERIFY(list.isVisible() && list.viewport()->width() > 0);
    QCoreApplication::processEvents();
    QVERIFY(list.count() >= 2);
    QVERIFY2(list.viewport()->width() < list.fontMetrics().horizontalAdvance(list.item(0)->text()),
             "the warning is longer than the list is wide");
    QCOMPARE(list.horizontalScrollBar()->maximum(), 0);
    for (int i = 0; i < list.count(); ++i)
        QVERIFY2(list.visualItemRect(list.item(i)).width() <= list.viewport()->width(), qPrintable(list.item(i)->text()));
}

// The 竖曲线表's and the 路基设计表's exports asked with a dialog titled
// 导出线元表, another tab's table; each names its own.
void RouteSuperelevationTest::eachTablesExportDialogNamesItsTable()
{
    RouteWindow& route = openRoad(fixture("sections_road.csv"));
    route.setDialogs({});
    const auto titleAsked = [](const std::function<void()>& exportIt) {
        QString title;
        QTimer::singleShot(0, [&title] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(top);
                if (dialog == nullptr || !dialog->isVisible()) continue;
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
        exportIt();
        return title;
    };
    QCOMPARE(titleAsked([&] { route.verticalCurveTab().exportPdf(); }), QStringLiteral("导出竖曲线表"));
    QCOMPARE(titleAsked([&] { route.verticalCurveTab().exportTable(); }), QStringLiteral("导出竖曲线表"));
    QCOMPARE(titleAsked([&] { route.subgradeTab().exportTable(); }), QStringLiteral("导出路基设计表"));
    QCOMPARE(titleAsked([&] { route.subgradeTab().exportPdf(); }), QStringLiteral("导出路基设计表"));
}

// A design sheet's table copied with its head (交点号, 超高横坡, 加宽 in
// its own order) goes into the grid by the headings.
void RouteSuperelevationTest::aSheetPastedWithItsHeadGoesInByName()
{
    RouteWindow& route = openRoad(fixture("sections_road.csv"));
    SuperelevationTab& tab = route.superelevationTab();
    route.resultTabs().setCurrentWidget(&tab);
    QTableView& view = tab.view(SuperelevationGrid::Curves);
    view.setFocus();
    QTRY_VERIFY(view.hasFocus());
    view.setCurrentIndex(tab.grid(SuperelevationGrid::Curves).index(0, 0));
    QApplication::clipboard()->setText(QStringLiteral("加宽(m)\t交点号\t超高横坡(%)\n0.5\tJD2\t5\n"));
    route.pasteCells();
    const QStringList row = tab.grid(SuperelevationGrid::Curves).rows()[0];
    QCOMPARE(row[0], QStringLiteral("JD2"));
    QCOMPARE(row[1], QStringLiteral("5"));
    QCOMPARE(row[4], QStringLiteral("0.5"));
}

// Rows by chainage on a straight stretch tilt it as typed: at K0+150,
// halfway between K0+100 (the crown) and K0+200 (−2 % left, +2 % right:
// one slope falling right), the left side is level.
void RouteSuperelevationTest::rowsByChainageDecideTheSlopes()
{
    RouteWindow& route = openRoad(fixture("sections_road.csv"));
    SuperelevationTab& tab = route.superelevationTab();
    tab.grid(SuperelevationGrid::Stations)
        .writeBlock(0, 0, {{QStringLiteral("K0+100"), QStringLiteral("2"), QStringLiteral("2")},
                           {QStringLiteral("K0+200"), QStringLiteral("-2"), QStringLiteral("2")}},
                    QStringLiteral("输入"));
    const std::optional<route::CrossSection> section = route.roadSection();
    QVERIFY(section.has_value());
    QCOMPARE(section->stations.size(), std::size_t{2});
    const route::SectionAtStation here = route::sectionAt(*section, 150);
    QVERIFY(std::abs(here.left.crownSlope) < 1e-12);
    QVERIFY(std::abs(here.right.crownSlope - 0.02) < 1e-12);
    // Saved with the road's file.
    const QString saved = dir_.filePath(QStringLiteral("stations.csv"));
    tav::route_window::RouteWindowDialogs dialogs;
    dialogs.askSaveFileName = [&saved](QWidget&, const QString&) { return saved; };
    route.setDialogs(dialogs);
    QVERIFY(route.saveAs());
    const route::JdTableReading back = route::readJdTableFile(saved.toStdString());
    QCOMPARE(back.table.superelevation.stations.size(), std::size_t{2});
    QCOMPARE(back.table.superelevation.curves.size(), std::size_t{2});
}

void RouteSuperelevationTest::theSubgradeTableIsRouteSections_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("interval");
    QTest::newRow("two curves, 100 m") << QStringLiteral("sections_road.csv") << 100.0;
    QTest::newRow("two curves, 20 m") << QStringLiteral("sections_road.csv") << 20.0;
    QTest::newRow("a 长链 and given lengths, 25 m") << QStringLiteral("superelevation_road.csv") << 25.0;
}

// The 路基设计表 tab's CSV and TSV are byte for byte route sections' for
// the same road and interval, its copy the TSV, its PDF written; it follows
// the grid.
void RouteSuperelevationTest::theSubgradeTableIsRouteSections()
{
    QFETCH(QString, file);
    QFETCH(double, interval);
    RouteWindow& route = openRoad(fixture(file.toUtf8().constData()));
    tav::route_window::SubgradeTab& tab = route.subgradeTab();
    tab.intervalBox().setValue(interval);
    QVERIFY(!tab.stakes().empty());
    QString answer;
    tab.setAskFileName([&answer](QWidget&, const QString&, const QString&) { return answer; });
    const std::string path = fixture(file.toUtf8().constData()).toStdString();
    const std::string step = QString::number(interval).toStdString();
    const auto run = [](std::vector<std::string> words) {
        const std::vector<std::string_view> arguments(words.begin(), words.end());
        return tav::route::runRouteCommand(arguments);
    };
    const tav::route::RouteCommandOutput csv = run({"sections", path, "--interval", step});
    QCOMPARE(csv.exitCode, 0);
    const tav::route::RouteCommandOutput tsv = run({"sections", path, "--interval", step, "--format", "tsv"});
    QCOMPARE(tsv.exitCode, 0);
    QVERIFY(csv.out.find("超高起点") != std::string::npos);
    // The 备注 (ZH 超高起点) reads from the left as names do, the figures from the right.
    const QAbstractItemModel& shown = *tab.table().model();
    const int notes = shown.columnCount() - 1;
    QCOMPARE(shown.headerData(notes, Qt::Horizontal).toString(), QStringLiteral("备注"));
    QCOMPARE(shown.index(0, notes).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
    QCOMPARE(shown.index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));

    answer = dir_.filePath(QStringLiteral("路基设计表.csv"));
    tab.exportTable();
    QCOMPARE(readTestFile(answer), QByteArray::fromStdString(csv.out));
    answer = dir_.filePath(QStringLiteral("路基设计表.tsv"));
    tab.exportTable();
    QCOMPARE(readTestFile(answer), QByteArray::fromStdString(tsv.out));
    tab.copyTable();
    QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(tsv.out));
    answer = dir_.filePath(QStringLiteral("路基设计表.pdf"));
    tab.exportPdf();
    QVERIFY(readTestFile(answer).startsWith("%PDF-"));

    // 8 % typed for JD1 is in the table at once, and undone.
    const std::size_t rows = tab.stakes().size();
    route.superelevationTab().grid(SuperelevationGrid::Curves).writeBlock(0, 1, {{QStringLiteral("8")}},
                                                                          QStringLiteral("输入"));
    answer = dir_.filePath(QStringLiteral("edited.tsv"));
    tab.exportTable();
    QVERIFY(readTestFile(answer) != QByteArray::fromStdString(tsv.out));
    QVERIFY(readTestFile(answer).contains("-8.000"));
    route.undoStack().undo();
    QCOMPARE(tab.stakes().size(), rows);
    tab.exportTable();
    QCOMPARE(readTestFile(answer), QByteArray::fromStdString(tsv.out));
}

QTEST_MAIN(RouteSuperelevationTest)
#include "tst_route_superelevation.moc"
