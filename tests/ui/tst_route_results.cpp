// The route window's results belong to the road they were worked out from:
// after another file is opened the 逐桩坐标, 正算 and 反算 tabs are cleared
// and say so; after an edit they are worked out again on the edited road,
// or cleared where it no longer computes; and no export, copy or print ever
// writes a result of another road.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "jd_grid_table.h"
#include "route_panels.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "window_under_test.h"

using tav::route_window::JdGridColumn;
using tav::route_window::RoutePanel;
using tav::route_window::RouteWindow;
using tav::route_window::RouteWindowDialogs;
using namespace tav::test;

namespace {

QList<QStringList> shownRows(const RoutePanel& panel)
{
    QList<QStringList> rows;
    const QAbstractItemModel& model = *panel.results().model();
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c) cells.append(model.index(r, c).data().toString());
        rows.append(cells);
    }
    return rows;
}

}  // namespace

class RouteResultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useOwnSettings("tst_route_results");
        QVERIFY(dir_.isValid());
    }
    void init() { window_ = windowWithRouteWindow(); }
    void cleanup() { finishWindowWithRouteWindow(window_); }

    void anotherFileClearsEveryTabAndNothingOfTheRoadBeforeIsWritten();
    void anEditWorksTheResultsOutAgainOrClearsThem();

private:
    // Opens the road and computes every tab on it: stakes, 正算 lines on
    // the straight and on the curve, and 反算 of a point near the curve.
    RouteWindow& computeEveryTab(const QString& fileName, double shift);
    QList<RoutePanel*> panels(RouteWindow& route)
    {
        return {&route.stakePanel(), &route.forwardPanel(), &route.reversePanel()};
    }

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
};

RouteWindow& RouteResultsTest::computeEveryTab(const QString& fileName, double shift)
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = dir_.filePath(fileName);
    if (!writeTestFile(path, exampleRoadCsv(shift)) || !route.openFile(path) || !routeSettled(route))
        qWarning("the road did not open");
    route.forwardPanel().findChild<QPlainTextEdit*>(QStringLiteral("forwardInput"))->setPlainText(
        QStringLiteral("K3+000,5\nK3+500,-7.5"));
    // JD1 itself, its curve within the offset limit.
    route.reversePanel().findChild<QLineEdit*>(QStringLiteral("reverseLimit"))->setText(QStringLiteral("200"));
    route.reversePanel().findChild<QPlainTextEdit*>(QStringLiteral("reverseInput"))->setPlainText(
        QStringLiteral("P1,%1,495595.535").arg(4041133.369 + shift, 0, 'f', 3));
    for (RoutePanel* panel : panels(route))
        if (!panel->compute()) qWarning("a tab did not compute");
    return route;
}

void RouteResultsTest::anotherFileClearsEveryTabAndNothingOfTheRoadBeforeIsWritten()
{
    RouteWindow& route = computeEveryTab(QStringLiteral("甲线.csv"), 0);
    for (RoutePanel* panel : panels(route)) QVERIFY(panel->results().model()->rowCount() > 0);

    // The same JD names 1 km north: every figure of the road before differs.
    const QString second = dir_.filePath(QStringLiteral("乙线.csv"));
    QVERIFY(writeTestFile(second, exampleRoadCsv(1000)));
    QVERIFY(route.openFile(second));
    // At once, before the new road's computation comes, and after it.
    for (int pass = 0; pass < 2; ++pass) {
        for (RoutePanel* panel : panels(route)) {
            QCOMPARE(panel->results().model()->rowCount(), 0);
            QVERIFY2(panel->note().contains(QStringLiteral("乙线.csv")), qPrintable(panel->note()));
        }
        QVERIFY(routeSettled(route));
    }
    QVERIFY(route.shown()->computed);

    // Every export of the stake tab says there is nothing, none writes.
    const QString written = dir_.filePath(QStringLiteral("逐桩.csv"));
    RouteWindowDialogs dialogs;
    dialogs.askPointFileName = [&written](QWidget&, const QString&, const QString&) { return written; };
    route.setDialogs(dialogs);
    const QString title = QString::fromUtf8(tav::route_window::kRouteBoxTitle);
    window_->boxes().expect(title, QStringLiteral("没有可导出的逐桩坐标：请先按“计算逐桩坐标”。"));
    route.stakePanel().exportPoints();
    window_->boxes().expect(title, QStringLiteral("没有可导出的结果：请先计算。"));
    route.forwardPanel().exportResultsCsv(QStringLiteral("正算"), dialogs.askPointFileName);
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    QVERIFY(!QFile::exists(written));

    // Computed again, the tabs hold the new road's figures.
    QVERIFY(route.stakePanel().compute());
    QVERIFY(route.stakePanel().note().isEmpty());
    QVERIFY(route.stakePanel().results().model()->rowCount() > 0);
}

void RouteResultsTest::anEditWorksTheResultsOutAgainOrClearsThem()
{
    RouteWindow& route = computeEveryTab(QStringLiteral("改.csv"), 0);
    QList<QList<QStringList>> before;
    for (RoutePanel* panel : panels(route)) before.append(shownRows(*panel));

    // A smaller radius: the stakes, the 正算 points and the 反算 chainage on
    // the curve change, and are what a fresh computation gives.
    route.jdGrid().writeBlock(1, int(JdGridColumn::Radius), {{QStringLiteral("900")}}, QStringLiteral("输入"));
    // Until the edited road is computed, nothing of the road before is
    // written.
    window_->boxes().expect(QString::fromUtf8(tav::route_window::kRouteBoxTitle),
                            QStringLiteral("路线已修改，结果正在按修改后的路线重新计算：请稍候再试。"));
    route.stakePanel().copyResults();
    QTRY_COMPARE(window_->boxes().seenCount(), 1);
    window_->boxes().expect(QString::fromUtf8(tav::route_window::kRouteBoxTitle),
                            QStringLiteral("路线已修改，直曲表正在按修改后的路线重新计算：请稍候再试。"));
    route.copyCurveTable();
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    QVERIFY(routeSettled(route));
    for (int i = 0; i < panels(route).size(); ++i) {
        RoutePanel& panel = *panels(route)[i];
        const QList<QStringList> again = shownRows(panel);
        QVERIFY2(again != before[i], qPrintable(panel.objectName()));
        QVERIFY2(panel.note().contains(QStringLiteral("重新计算")), qPrintable(panel.note()));
        QVERIFY(panel.compute());
        QCOMPARE(shownRows(panel), again);
    }

    // A table that no longer computes: every tab cleared, saying why.
    route.jdGrid().writeBlock(0, int(JdGridColumn::X), {{QStringLiteral("x")}}, QStringLiteral("输入"));
    QVERIFY(routeSettled(route));
    QVERIFY(!route.shown()->computed);
    for (RoutePanel* panel : panels(route)) {
        QCOMPARE(panel->results().model()->rowCount(), 0);
        QVERIFY2(panel->note().contains(QStringLiteral("路线有错误")), qPrintable(panel->note()));
    }
    // Undone, the road computes again, but the cleared tabs stay empty
    // until asked.
    route.undoStack().undo();
    QVERIFY(routeSettled(route));
    QVERIFY(route.shown()->computed);
    for (RoutePanel* panel : panels(route)) QCOMPARE(panel->results().model()->rowCount(), 0);

    // A stake stretch typed for the road that lies off the edited one.
    route.stakePanel().findChild<QLineEdit*>(QStringLiteral("stakeTo"))->setText(QStringLiteral("K4+300"));
    QVERIFY(route.stakePanel().compute());
    // BP moved back to K1+000: the road now ends before K3.
    route.jdGrid().writeBlock(0, int(JdGridColumn::Chainage), {{QStringLiteral("K1+000")}}, QStringLiteral("输入"));
    QVERIFY(routeSettled(route));
    QVERIFY(route.shown()->computed);
    QCOMPARE(route.stakePanel().results().model()->rowCount(), 0);
    QVERIFY2(route.stakePanel().note().contains(QStringLiteral("终点桩号")), qPrintable(route.stakePanel().note()));
}

QTEST_MAIN(RouteResultsTest)
#include "tst_route_results.moc"
