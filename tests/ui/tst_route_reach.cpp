// The route window as a surveyor reaches its output: every pair of side
// stakes on the screen, in the files and on paper; a JD sent to the
// single-curve window across a 断链; lists of 正算 and 反算 that go on past
// a bad line; and the small things a new user meets first.

#include <cmath>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QBuffer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QPdfWriter>

#include "cell_grid_model.h"
#include "jd_grid_table.h"
#include "plan_view.h"
#include "plan_window.h"
#include "route_panels.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "table_pages.h"
#include "window_under_test.h"

using tav::route_window::RoutePanel;
using tav::route_window::RouteWindow;
using tav::route_window::RouteWindowDialogs;
using namespace tav::test;

namespace {

QStringList headingsOf(const QAbstractItemModel& model)
{
    QStringList headings;
    for (int c = 0; c < model.columnCount(); ++c) headings.append(model.headerData(c, Qt::Horizontal).toString());
    return headings;
}

QStringList rowOf(const QAbstractItemModel& model, int row)
{
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) cells.append(model.index(row, c).data().toString());
    return cells;
}

// The row whose first cell is `name`, or -1.
int rowNamed(const QAbstractItemModel& model, const QString& name)
{
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.index(r, 0).data().toString() == name) return r;
    return -1;
}

// The README's road: JD1 and JD2, a 长链 of 20 m at K10+500 on the straight
// before JD1, a 短链 of 50 m further on; `equations` in place of its own.
QByteArray readmeRoad(const QByteArray& equations = "K10+500.000,K10+480.000,长链 20 m\r\n"
                                                    "K12+600.000,K12+650.000,短链 50 m\r\n")
{
    return QByteArray("交点号,X,Y,交点桩号,R,Ls1,Ls2\r\n"
                      "BP,10000.000,20000.000,K10+000.000,,,\r\n"
                      "JD1,10800.000,20600.000,,1000,150,120\r\n"
                      "JD2,11200.000,21600.000,,800,100,100\r\n"
                      "EP,12200.000,22000.000,,,,\r\n"
                      "\r\n[断链]\r\n断前桩号,断后桩号,备注\r\n") +
           equations;
}

// The main points' chainages in the single-curve window's report.
QMap<QString, double> mainPointChainages(const QString& report)
{
    QMap<QString, double> found;
    const QRegularExpression pattern(QStringLiteral("K(ZH|HY|QZ|YH|HZ)=\\s*(-?[0-9.]+)"));
    for (auto it = pattern.globalMatch(report); it.hasNext();) {
        const auto match = it.next();
        found.insert(match.captured(1), match.captured(2).toDouble());
    }
    return found;
}

double distance(const QStringList& cells, int x1, int x2)
{
    return std::hypot(cells[x1].toDouble() - cells[x2].toDouble(), cells[x1 + 1].toDouble() - cells[x2 + 1].toDouble());
}

}  // namespace

class RouteReachTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useOwnSettings("tst_route_reach");
        QVERIFY(dir_.isValid());
    }
    void init() { window_ = windowWithRouteWindow(); }
    void cleanup() { finishWindowWithRouteWindow(window_); }

    void everySideStakePairOnTheScreenInTheFilesAndOnPaper();
    void sentAcrossALongChainTheMainWindowComputesTheRoutesCurve();
    void aChainInsideTheCurveIsSaidWhenSent();
    void listsGoOnPastABadLineAndWriteTheRepeatsOccurrence();
    void aFigureWithinItsRoundingIsANoteMarkedMoreQuietly();
    void f3OpensThePlanWithTheStakesComputedBefore();
    void openStartsInTheFolderOfTheRoadLastOpened();
    void theWindowOpensWithAHintOfTheBpAndEpRows();

private:
    RouteWindow& openRoad(const QString& fileName, const QByteArray& bytes)
    {
        RouteWindow& route = openRouteWindowUnderTest(*window_);
        const QString path = dir_.filePath(fileName);
        if (!writeTestFile(path, bytes) || !route.openFile(path) || !routeSettled(route))
            qWarning("the road did not open");
        return route;
    }

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
};

void RouteReachTest::everySideStakePairOnTheScreenInTheFilesAndOnPaper()
{
    RouteWindow& route = openRoad(QStringLiteral("两组边桩.csv"), exampleRoadCsv());
    auto& stakes = route.stakePanel();
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("7.5,7.5;15,15"));
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeTo"))->setText(QStringLiteral("K3+000"));
    QVERIFY(stakes.compute());

    // On the screen: the single curve's columns first, then the 15 m pair.
    const QAbstractItemModel& shown = *stakes.results().model();
    const QStringList headings = headingsOf(shown);
    const QStringList first{QStringLiteral("点名"),    QStringLiteral("X坐标"),   QStringLiteral("Y坐标"),
                            QStringLiteral("切线方位角(度.分秒)"), QStringLiteral("切线方位角"),
                            QStringLiteral("左边桩X"), QStringLiteral("左边桩Y"), QStringLiteral("右边桩X"),
                            QStringLiteral("右边桩Y")};
    QCOMPARE(headings.mid(0, 9), first);
    QCOMPARE(headings.mid(9, 4), (QStringList{QStringLiteral("左边桩X2"), QStringLiteral("左边桩Y2"),
                                               QStringLiteral("右边桩X2"), QStringLiteral("右边桩Y2")}));
    const int k2900 = rowNamed(shown, QStringLiteral("K2+900"));
    QVERIFY(k2900 >= 0);
    const QStringList cells = rowOf(shown, k2900);
    // Each side stake at its distance from the centre, the 15 m pair beyond
    // the 7.5 m one on the same side.
    QVERIFY(std::abs(distance(cells, 5, 1) - 7.5) < 0.002);
    QVERIFY(std::abs(distance(cells, 7, 1) - 7.5) < 0.002);
    QVERIFY2(std::abs(distance(cells, 9, 1) - 15) < 0.002, qPrintable(cells.join(QLatin1Char(','))));
    QVERIFY(std::abs(distance(cells, 11, 1) - 15) < 0.002);
    QVERIFY(std::abs(distance(cells, 9, 5) - 7.5) < 0.002);
    QVERIFY(std::abs(distance(cells, 11, 7) - 7.5) < 0.002);

    // The CSV point table the same, its first columns as the single curve's.
    const QString csv = dir_.filePath(QStringLiteral("逐桩坐标.csv"));
    RouteWindowDialogs dialogs;
    dialogs.askPointFileName = [&csv](QWidget&, const QString&, const QString&) { return csv; };
    route.setDialogs(dialogs);
    stakes.exportPoints();
    const QStringList lines = QString::fromUtf8(readTestFile(csv).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines[0], (first + headings.mid(9, 4)).join(QLatin1Char(',')));
    bool found = false;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("K2+900,"))) {
            QCOMPARE(line.split(QLatin1Char(',')).mid(0, 13), cells.mid(0, 13));
            found = true;
        }
    QVERIFY(found);

    // The printed and PDF table: every column, the 15 m stakes among them.
    const QList<QStringList> printed{cells};
    const tav::route_window::TableSheet sheet{QStringLiteral("逐桩坐标表"), {}, {}, {}, headings, &printed};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QString paper;
    for (const QStringList& page : tav::sheetPageTexts(writer, tav::route_window::tableSheetDocument(sheet)))
        paper += page.join(QLatin1Char('\n'));
    for (int c = 9; c < 13; ++c) {
        QVERIFY2(paper.contains(headings[c]), qPrintable(headings[c]));
        QVERIFY2(paper.contains(cells[c]), qPrintable(cells[c]));
    }
}

void RouteReachTest::sentAcrossALongChainTheMainWindowComputesTheRoutesCurve()
{
    RouteWindow& route = openRoad(QStringLiteral("示例路线.csv"), readmeRoad());
    QVERIFY(route.shown()->computed);
    const tav::route::JdCurve& curve = route.shown()->route.curves.at(1);
    route.jdView().setCurrentIndex(route.jdGrid().index(1, 0));
    route.findChild<QAction*>(QStringLiteral("routeSendToMain"))->trigger();

    // Not BP across the 长链 (K10+000, 20 m short of the distance): the
    // 断链 point on JD1's incoming straight, 500 m before it, with its
    // ahead chainage.
    QCOMPARE(window_->box("txtKf")->text(), QStringLiteral("10480.000"));
    QCOMPARE(window_->box("txtXf")->text(), QStringLiteral("10400.000"));
    QCOMPARE(window_->box("txtYf")->text(), QStringLiteral("20300.000"));
    QVERIFY(std::abs(window_->box("txtK")->text().toDouble() - 10980.0) < 1e-6);

    // The focus where a 计算 computes, not in 桩距: the first press gives the
    // report, with no 桩号与坐标不符 and no turn prompt.
    route.hide();
    window_->form().activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &window_->form());
    QCOMPARE(QApplication::focusWidget(), window_->find<QPushButton>("cmd1"));
    window_->click("cmd1");
    QCOMPARE(window_->boxes().seenCount(), 0);
    const QMap<QString, double> shown = mainPointChainages(window_->reportText("txtkpt"));
    QCOMPARE(shown.size(), 5);
    // The route's main points as the stakes show them, after the 长链.
    const std::pair<const char*, double> expected[] = {
        {"ZH", curve.KZH}, {"HY", curve.KHY}, {"QZ", curve.KQZ}, {"YH", curve.KYH}, {"HZ", curve.KHZ}};
    for (const auto& [name, station] : expected) {
        const double displayed = tav::route::displayedChainage(route.shown()->stations, station).value;
        const double there = shown.value(QString::fromLatin1(name));
        QVERIFY2(std::abs(there - displayed) <= 0.005,
                 qPrintable(QStringLiteral("%1: window %2, route %3").arg(QString::fromLatin1(name)).arg(there, 0, 'f', 4)
                                .arg(displayed, 0, 'f', 4)));
    }
}

void RouteReachTest::aChainInsideTheCurveIsSaidWhenSent()
{
    // A 长链 of 10 m between JD1's ZH and the JD.
    RouteWindow& route = openRoad(QStringLiteral("曲线内断链.csv"), readmeRoad("K10+950.000,K10+940.000,长链 10 m\r\n"));
    QVERIFY(route.shown()->computed);
    const tav::route::JdCurve& curve = route.shown()->route.curves.at(1);
    QVERIFY(curve.KZH < 10950 && curve.jdStation > 10950);
    route.jdView().setCurrentIndex(route.jdGrid().index(1, 0));
    window_->boxes().expect(QString::fromUtf8(tav::route_window::kRouteBoxTitle),
                            QStringLiteral("JD1 的曲线内有断链 K10+950.000=K10+940.000：单曲线窗口不计断链，"
                                           "断链之前的桩号比路线的小 10.000 m；这一段以路线窗口的逐桩坐标为准。"));
    route.findChild<QAction*>(QStringLiteral("routeSendToMain"))->trigger();
    QTRY_COMPARE(window_->boxes().seenCount(), 1);
    // Still a 前HZ the window agrees with: BP, its chainage counted as the
    // JD's side of the equation does, 1000 m before JD1.
    QCOMPARE(window_->box("txtKf")->text(), QStringLiteral("9990.000"));
    QVERIFY(std::abs(window_->box("txtK")->text().toDouble() - 10990.0) < 1e-6);
}

void RouteReachTest::listsGoOnPastABadLineAndWriteTheRepeatsOccurrence()
{
    RouteWindow& route = openRoad(QStringLiteral("批量.csv"), readmeRoad());
    auto& forward = route.forwardPanel();
    const QStringList typed{QStringLiteral("K10+100,5"),     QStringLiteral("K9+000,0"),  QStringLiteral("K10+490(1),0"),
                            QStringLiteral("K10+490(2),-5"), QStringLiteral("K10+490,0"), QStringLiteral("abc"),
                            QStringLiteral("K-1+950"),       QStringLiteral("K10+200,x")};
    forward.findChild<QPlainTextEdit*>(QStringLiteral("forwardInput"))->setPlainText(typed.join(QLatin1Char('\n')));
    QVERIFY(forward.compute());
    // One box for the whole list, naming the bad lines.
    QTRY_COMPARE(window_->boxes().seenCount(), 1);
    const QString box = window_->boxes().seen().front().text;
    window_->boxes().takeFailures();
    QVERIFY2(box.startsWith(QStringLiteral("正算：8 行中有 5 行未能计算")), qPrintable(box));
    for (const int line : {2, 5, 6, 7, 8}) QVERIFY2(box.contains(QStringLiteral("第 %1 行").arg(line)), qPrintable(box));

    // Every line has its row: the good ones worked out, the (1) written on
    // the first of the 长链's repeated chainages as on the second.
    const QAbstractItemModel& points = *forward.results().model();
    QCOMPARE(points.rowCount(), typed.size());
    const int note = static_cast<int>(headingsOf(points).indexOf(QStringLiteral("说明")));
    QVERIFY(note > 0);
    QCOMPARE(rowOf(points, 0).front(), QStringLiteral("K10+100.0000"));
    QCOMPARE(rowOf(points, 2).front(), QStringLiteral("K10+490.0000(1)"));
    QCOMPARE(rowOf(points, 3).front(), QStringLiteral("K10+490.0000(2)"));
    for (const int good : {0, 2, 3}) {
        QVERIFY(!rowOf(points, good)[2].isEmpty());
        QVERIFY(rowOf(points, good)[note].isEmpty());
    }
    for (const int badRow : {1, 4, 5, 6, 7}) {
        const QString why = rowOf(points, badRow)[note];
        QVERIFY2(why.startsWith(QStringLiteral("第 %1 行“%2”未能计算：").arg(badRow + 1).arg(typed[badRow])), qPrintable(why));
        QVERIFY(rowOf(points, badRow)[2].isEmpty());
    }
    QVERIFY2(rowOf(points, 4)[note].contains(QStringLiteral("(1)")), qPrintable(rowOf(points, 4)[note]));
    // The old way of writing before K0, with what to write for each reading.
    QVERIFY2(rowOf(points, 6)[note].contains(QStringLiteral("K0-050")), qPrintable(rowOf(points, 6)[note]));

    // 反算 of the repeat's point comes back with its (2), typed back as is;
    // a point 30 m behind BP gets its chainage and offset with the outside
    // note; a bad line is marked and the rest computed.
    auto& reverse = route.reversePanel();
    reverse.findChild<QPlainTextEdit*>(QStringLiteral("reverseInput"))
        ->setPlainText(QStringLiteral("R2,%1,%2\nP9,abc,1\nOUT,9976.000,19982.000\nR1,%3,%4")
                           .arg(rowOf(points, 3)[2], rowOf(points, 3)[3], rowOf(points, 2)[2], rowOf(points, 2)[3]));
    QVERIFY(reverse.compute());
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    QVERIFY2(window_->boxes().seen().back().text.startsWith(QStringLiteral("反算：4 行中有 1 行未能计算")),
             qPrintable(window_->boxes().seen().back().text));
    window_->boxes().takeFailures();
    const QAbstractItemModel& found = *reverse.results().model();
    QCOMPARE(found.rowCount(), 4);
    const QStringList headings = headingsOf(found);
    const auto cell = [&](int row, const char* heading) {
        return rowOf(found, row)[static_cast<int>(headings.indexOf(QString::fromUtf8(heading)))];
    };
    QCOMPARE(cell(0, "桩号"), QStringLiteral("K10+490.0000(2)"));
    QCOMPARE(cell(0, "偏距"), QStringLiteral("-5.0000"));
    QCOMPARE(cell(0, "左右"), QStringLiteral("左"));
    QVERIFY2(cell(1, "说明").startsWith(QStringLiteral("第 2 行“P9,abc,1”未能计算：")), qPrintable(cell(1, "说明")));
    // 30 m behind BP on the first straight's line, (0.8, 0.6) produced back.
    QCOMPARE(cell(2, "桩号"), QStringLiteral("K9+970.0000"));
    QCOMPARE(cell(2, "偏距"), QStringLiteral("0.0000"));
    QCOMPARE(cell(2, "说明"), QStringLiteral("在路线外：起点之前 30.0000 m"));
    QCOMPARE(cell(3, "桩号"), QStringLiteral("K10+490.0000(1)"));
}

void RouteReachTest::aFigureWithinItsRoundingIsANoteMarkedMoreQuietly()
{
    using tav::route_window::CellMark;
    using tav::route_window::JdGridColumn;
    RouteWindow& route = openRoad(QStringLiteral("舍入.csv"), exampleRoadCsv());
    const double jd = tav::route::displayedChainage(route.shown()->stations, route.shown()->route.curves.at(1).jdStation).value;
    const auto typeJdChainage = [&](double value, int decimals) {
        const double kilometres = std::floor(value / 1000);
        route.jdGrid().writeBlock(1, int(JdGridColumn::Chainage),
                                  {{QStringLiteral("K%1+%2").arg(kilometres).arg(value - kilometres * 1000, 0, 'f', decimals)}},
                                  QStringLiteral("输入"));
        return routeSettled(route);
    };
    const auto status = [&] { return route.findChild<QLabel*>(QStringLiteral("routeStatus"))->text(); };
    // JD1's 交点桩号 printed to the centimetre, 5 to 15 mm from the computed
    // one: the rounding of its printing, a note.
    QVERIFY(typeJdChainage(std::round((jd + 0.01) * 100) / 100, 2));
    QCOMPARE(route.problemList().count(), 1);
    const QListWidgetItem* note = route.problemList().item(0);
    QVERIFY2(note->text().startsWith(QStringLiteral("注：")), qPrintable(note->text()));
    QCOMPARE(route.jdGrid().mark(1, int(JdGridColumn::Chainage)), CellMark::Note);
    QVERIFY2(status().contains(QStringLiteral("0 个警告")) && status().contains(QStringLiteral("1 个注")),
             qPrintable(status()));
    const QColor quiet = note->background().color();

    // Half a metre off: a warning, marked as one.
    QVERIFY(typeJdChainage(jd + 0.5, 3));
    QCOMPARE(route.problemList().count(), 1);
    QVERIFY(route.problemList().item(0)->text().startsWith(QStringLiteral("警告：")));
    QCOMPARE(route.jdGrid().mark(1, int(JdGridColumn::Chainage)), CellMark::Warning);
    QVERIFY(route.problemList().item(0)->background().color() != quiet);
    QVERIFY2(status().contains(QStringLiteral("1 个警告")) && !status().contains(QStringLiteral("注")), qPrintable(status()));
}

void RouteReachTest::f3OpensThePlanWithTheStakesComputedBefore()
{
    RouteWindow& route = openRoad(QStringLiteral("平面.csv"), readmeRoad());
    auto& stakes = route.stakePanel();
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("7.5,7.5;15,15"));
    QVERIFY(stakes.compute());
    QVERIFY(tav::findPlanWindow(window_->form()) == nullptr);
    QVERIFY(!stakes.stakes().empty() && stakes.stakeInterval() > 0);

    // F3 in the route window, as in the main window; the 窗口 menu has it.
    route.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &route);
    QTest::keyClick(&route, Qt::Key_F3);
    tav::PlanWindow* plan = tav::findPlanWindow(window_->form());
    QVERIFY(plan != nullptr);
    QTRY_VERIFY(plan->isVisible());
    const auto* menu = route.menuBar()->findChild<QMenu*>(QStringLiteral("routeWindowsMenu"));
    QVERIFY(menu != nullptr);
    QVERIFY(menu->actions().contains(route.findChild<QAction*>(QStringLiteral("routePlanView"))));

    // The stakes computed before the plan was made, with both pairs of side
    // stakes, at once.
    const tav::plan::RoutePlanModel* road = plan->view().routeModel();
    QVERIFY(road != nullptr);
    QVERIFY2(std::abs(road->sideReach - 15.0) < 1e-9, qPrintable(QString::number(road->sideReach)));
}

void RouteReachTest::openStartsInTheFolderOfTheRoadLastOpened()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = elsewhere.filePath(QStringLiteral("另一处.csv"));
    QVERIFY(writeTestFile(path, exampleRoadCsv()));
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));
    QCOMPARE(QDir(tav::route_window::routeStartFolder()).canonicalPath(), QDir(elsewhere.path()).canonicalPath());
    // Saved elsewhere, the next 打开… starts there.
    const QString saved = dir_.filePath(QStringLiteral("另存.csv"));
    RouteWindowDialogs dialogs;
    dialogs.askSaveFileName = [&saved](QWidget&, const QString&) { return saved; };
    route.setDialogs(dialogs);
    QVERIFY(route.saveAs());
    QCOMPARE(QDir(tav::route_window::routeStartFolder()).canonicalPath(), QDir(dir_.path()).canonicalPath());
}

void RouteReachTest::theWindowOpensWithAHintOfTheBpAndEpRows()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    QString hint;
    for (const QLabel* label : route.findChildren<QLabel*>())
        if (label->isVisible() && label->text().startsWith(QStringLiteral("交点表"))) hint = label->text();
    QVERIFY2(hint.contains(QStringLiteral("第一行 BP")) && hint.contains(QStringLiteral("最后一行 EP")) &&
                 hint.contains(QStringLiteral("交点桩号")),
             qPrintable(hint));
}

QTEST_MAIN(RouteReachTest)
#include "tst_route_reach.moc"
