// The route window's 竖曲线表 tab beside the 直曲表: the road's profile as
// route profile tabulates it, its file byte for byte the command's, copied,
// written as TSV, HTML and PDF; made again when the profile or the road
// changes, and empty with the reason when there is no profile, or one with
// errors.
//
// profile_road.csv: a straight road K4+800 to K6+000 with a 长链 K5+300 =
// K5+298.4 and a 纵坡竖曲线表 of five PVIs (the worked example's crest SJD1,
// unequal tangents at SJD2, a sag SJD3).

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "cell_grid_model.h"
#include "profile_tab.h"
#include "route_command.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "vertical_curve_tab.h"
#include "window_under_test.h"

using tav::route_window::RouteWindow;
using tav::route_window::VerticalCurveTab;
using namespace tav::test;
namespace route = tav::route;

namespace {

QString fixture(const char* name) { return QStringLiteral(TAVRELOV_ROUTE_FILES_DIR "/") + QString::fromUtf8(name); }

// What route profile writes for the file as it stands.
QByteArray commandTable(const QString& path, const char* format)
{
    const std::string file = QFile::encodeName(path).toStdString();
    const std::vector<std::string_view> arguments{"profile", file, "--format", format};
    const route::RouteCommandOutput ran = route::runRouteCommand(arguments);
    if (ran.exitCode != 0) qWarning("route profile: %s", ran.err.c_str());
    return QByteArray::fromStdString(ran.out);
}

// The tab's table as tab-separated lines, as route profile --format tsv writes it.
QByteArray shownTsv(const VerticalCurveTab& tab)
{
    const QAbstractItemModel& model = *tab.view().model();
    QStringList lines;
    QStringList headings;
    for (int c = 0; c < model.columnCount(); ++c) headings.append(model.headerData(c, Qt::Horizontal).toString());
    lines.append(headings.join(QLatin1Char('\t')));
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c) row.append(model.index(r, c).data().toString());
        lines.append(row.join(QLatin1Char('\t')));
    }
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QString cellOf(const VerticalCurveTab& tab, const QString& name, const QString& heading)
{
    const QAbstractItemModel& model = *tab.view().model();
    int column = -1;
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal).toString() == heading) column = c;
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.index(r, 0).data().toString() == name) return model.index(r, column).data().toString();
    return QStringLiteral("(none)");
}

}  // namespace

class RouteVerticalCurvesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useOwnSettings("tst_route_vertical_curves");
        QVERIFY(dir_.isValid());
    }
    void init() { window_ = windowWithRouteWindow(); }
    void cleanup() { finishWindowWithRouteWindow(window_); }

    void theTableAndItsFilesAreRouteProfiles();
    void madeAgainWhenTheProfileOrTheRoadChanges();
    void withoutAProfileTheTableIsEmptyAndSaysWhy();
    void onPaperWithItsGroupedHeadings();

private:
    RouteWindow& openProfileRoad()
    {
        RouteWindow& route = openRouteWindowUnderTest(*window_);
        path_ = dir_.filePath(QStringLiteral("profile_road.csv"));
        QFile::remove(path_);
        if (!QFile::copy(fixture("profile_road.csv"), path_)) qWarning("cannot copy the fixture");
        QFile(path_).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!route.openFile(path_) || !routeSettled(route)) qWarning("the road did not open");
        tav::route_window::RouteWindowDialogs dialogs;
        dialogs.askSheetFileName = [this](QWidget&, const QString&, const QString&) { return written_; };
        route.setDialogs(std::move(dialogs));
        return route;
    }
    QByteArray exported(VerticalCurveTab& tab, const QString& name)
    {
        written_ = dir_.filePath(name);
        QFile::remove(written_);
        tab.exportTable();
        return readTestFile(written_);
    }

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
    QString path_;
    QString written_;
};

void RouteVerticalCurvesTest::theTableAndItsFilesAreRouteProfiles()
{
    RouteWindow& route = openProfileRoad();
    VerticalCurveTab& tab = route.verticalCurveTab();
    // Beside the 直曲表.
    QCOMPARE(route.resultTabs().indexOf(&tab), route.resultTabs().indexOf(&route.curveTableView()) + 1);
    QCOMPARE(route.resultTabs().tabText(route.resultTabs().indexOf(&tab)), QStringLiteral("竖曲线表"));
    QCOMPARE(tab.view().model()->rowCount(), 5);
    QVERIFY(tab.note().isEmpty());
    // The worked example's crest: T 90, E 2.025, from K4+940 to K5+120, its
    // top at K5+040, 425.680.
    QCOMPARE(cellOf(tab, QStringLiteral("SJD1"), QStringLiteral("E")), QStringLiteral("2.025"));
    QCOMPARE(cellOf(tab, QStringLiteral("SJD1"), QStringLiteral("最高最低点高程")), QStringLiteral("425.680"));

    const QByteArray tsv = commandTable(path_, "tsv");
    QVERIFY(tsv.count('\n') == 6);
    QCOMPARE(shownTsv(tab), tsv);
    QCOMPARE(exported(tab, QStringLiteral("竖曲线表.csv")), commandTable(path_, "csv"));
    QCOMPARE(exported(tab, QStringLiteral("竖曲线表.tsv")), tsv);
    tab.copyTable();
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), tsv);
    const QByteArray html = exported(tab, QStringLiteral("竖曲线表.html"));
    QVERIFY(html.contains("<table"));
    QCOMPARE(QApplication::clipboard()->mimeData()->html().toUtf8(), html);
    for (const char* cell : {"SJD2", "40.000/60.000", "K5+399.635", "最高最低点桩号"})
        QVERIFY2(html.contains(cell), cell);
    // The buttons above the table do the same.
    written_ = dir_.filePath(QStringLiteral("按钮.csv"));
    tab.findChild<QPushButton*>(QStringLiteral("verticalCurveExportButton"))->click();
    QCOMPARE(readTestFile(written_), commandTable(path_, "csv"));
}

void RouteVerticalCurvesTest::madeAgainWhenTheProfileOrTheRoadChanges()
{
    RouteWindow& route = openProfileRoad();
    VerticalCurveTab& tab = route.verticalCurveTab();
    tav::route_window::CellGridModel& grid = route.profileTab().grid();
    // SJD1's radius from 2000 to 2500: T 112.5, at once, without a save.
    QVERIFY(grid.setData(grid.index(1, static_cast<int>(tav::route_window::ProfileGridColumn::Radius)),
                         QStringLiteral("2500"), Qt::EditRole));
    QCOMPARE(cellOf(tab, QStringLiteral("SJD1"), QStringLiteral("T")), QStringLiteral("112.500"));
    QVERIFY(route.save());
    QCOMPARE(exported(tab, QStringLiteral("改半径.csv")), commandTable(path_, "csv"));

    // The 长链 made 2 m longer: the grade lines across it are longer along the
    // road, the PVIs' displayed chainages are as typed.
    const QString lengthBefore = cellOf(tab, QStringLiteral("SJD1"), QStringLiteral("后坡长"));
    QVERIFY(route.equationGrid().setData(route.equationGrid().index(0, 1), QStringLiteral("K5+296.4"), Qt::EditRole));
    QVERIFY(routeSettled(route));
    QVERIFY(cellOf(tab, QStringLiteral("SJD1"), QStringLiteral("后坡长")) != lengthBefore);
    QVERIFY(route.save());
    QCOMPARE(exported(tab, QStringLiteral("改断链.csv")), commandTable(path_, "csv"));
    QCOMPARE(shownTsv(tab), commandTable(path_, "tsv"));

    // While the road's computation is pending the table of the road before
    // is not given out.
    route.computation().setSettleMilliseconds(60000);
    QVERIFY(route.equationGrid().setData(route.equationGrid().index(0, 1), QStringLiteral("K5+297"), Qt::EditRole));
    QVERIFY(route.computation().pending());
    window_->boxes().expect(QStringLiteral("路线"),
                            QStringLiteral("路线已修改，竖曲线表正在按修改后的路线重新计算：请稍候再试。"));
    QVERIFY(exported(tab, QStringLiteral("修改中.csv")).isEmpty());
    QVERIFY(!QFile::exists(written_));
    route.computation().setSettleMilliseconds(0);
}

void RouteVerticalCurvesTest::withoutAProfileTheTableIsEmptyAndSaysWhy()
{
    RouteWindow& route = openProfileRoad();
    VerticalCurveTab& tab = route.verticalCurveTab();
    tav::route_window::CellGridModel& grid = route.profileTab().grid();
    // A height that is no number: a profile with errors.
    QVERIFY(grid.setData(grid.index(4, static_cast<int>(tav::route_window::ProfileGridColumn::Height)),
                         QStringLiteral("41B.6"), Qt::EditRole));
    QCOMPARE(tab.view().model()->rowCount(), 0);
    QVERIFY2(tab.note().contains(QStringLiteral("纵断面有错误")), qPrintable(tab.note()));
    route.undoStack().undo();
    QCOMPARE(tab.view().model()->rowCount(), 5);

    // A road with errors: the profile cannot be placed on it.
    QVERIFY(route.jdGrid().setData(route.jdGrid().index(1, 1), QStringLiteral("16O0"), Qt::EditRole));
    QVERIFY(routeSettled(route));
    QCOMPARE(tab.view().model()->rowCount(), 0);
    QVERIFY2(tab.note().contains(QStringLiteral("路线有错误")), qPrintable(tab.note()));
    route.undoStack().undo();
    QVERIFY(routeSettled(route));
    QCOMPARE(tab.view().model()->rowCount(), 5);

    // No profile at all.
    grid.clearCells(QItemSelection(grid.index(0, 0), grid.index(4, 7)));
    QCOMPARE(tab.view().model()->rowCount(), 0);
    QVERIFY2(tab.note().startsWith(QStringLiteral("道路没有纵断面")), qPrintable(tab.note()));
    window_->boxes().expect(QStringLiteral("路线"), QStringLiteral("没有可复制的竖曲线表：") + tab.note());
    tab.copyTable();
    QVERIFY(QTest::qWaitFor([&] { return !window_->boxes().seen().isEmpty(); }, 2000));
}

void RouteVerticalCurvesTest::onPaperWithItsGroupedHeadings()
{
    RouteWindow& route = openProfileRoad();
    VerticalCurveTab& tab = route.verticalCurveTab();
    written_ = dir_.filePath(QStringLiteral("竖曲线表.pdf"));
    tab.exportPdf();
    QFile pdf(written_);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) QSKIP("pdftotext is not installed: the PDF's page is not read back");
    QProcess reader;
    reader.start(pdftotext, {QStringLiteral("-layout"), written_, QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(60000));
    const QString page = QString::fromUtf8(reader.readAllStandardOutput());
    // The title, the grouped headings, every PVI, the 断链 of the road and
    // the foot to be signed.
    for (const char* text : {"竖曲线表", "竖曲线要素", "前坡", "后坡", "BPD", "SJD1", "SJD2", "SJD3", "EPD",
                             "K5+300.000 = K5+298.400", "编制", "复核"})
        QVERIFY2(page.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + QStringLiteral("\n") + page));
}

QTEST_MAIN(RouteVerticalCurvesTest)
#include "tst_route_vertical_curves.moc"
