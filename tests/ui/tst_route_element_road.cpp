// The route window on a road given by its 线元表, as the command line
// answers on the same file: the egg ramp (a spiral from R 60 to R 120, a
// compound curve without a transition, a reverse curve) with a 长链 on its
// first straight and a 短链 on its last, opened from its file. 正算 and 反算
// write the figures `tavrelov route point` and `route station` write, byte
// for byte in every column the two share; the plan window, open before the
// road, follows from a JD road to it and reads the same chainage and offset
// at the points.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plan_view.h"
#include "plan_window.h"
#include "route_command.h"
#include "route_panels.h"
#include "route_queries.h"
#include "route_plan_model.h"
#include "route_window.h"
#include "route_window_fixture.h"

using tav::PlanView;
using tav::PlanWindow;
using tav::route_window::RouteWindow;
using tav::route_window::RouteWindowDialogs;
using namespace tav::test;

namespace {

// The egg ramp's 线元表 and, after it, its 断链: 10 m repeated after
// K1+020 on the first straight, 20 m left out after K1+480 on the last.
QByteArray rampWithEquations()
{
    return readTestFile(QStringLiteral(TAVRELOV_ROUTE_DATA_DIR "/egg_ramp_elements.csv")) +
           "\r\n[断链]\r\n断前桩号,断后桩号,备注\r\n"
           "K1+020.000,K1+010.000,长链 10 m\r\n"
           "K1+480.000,K1+500.000,短链 20 m\r\n";
}

// Chainages with offsets on every element: BP, both occurrences of the
// 长链's repeat, the entry spiral, the R 60 arc, the egg spiral, the R 120
// arc, the R 250 arc entered without a spiral, the reverse R 200 arc, the
// exit spiral, the last straight before and after the 短链, and EP.
const QStringList kChainages{
    QStringLiteral("K1+000"),    QStringLiteral("K1+015(1),-7.5"), QStringLiteral("K1+015(2),4"),
    QStringLiteral("K1+080,2"),  QStringLiteral("K1+120,-6"),      QStringLiteral("K1+155,-2.5"),
    QStringLiteral("K1+200,1.25"), QStringLiteral("K1+260,-3"),    QStringLiteral("K1+330,5"),
    QStringLiteral("K1+400,0"),  QStringLiteral("K1+475,-2"),      QStringLiteral("K1+505,3"),
    QStringLiteral("K1+540"),
};

// The cells of a CSV file the program wrote (a byte-order mark, CR LF, no
// cell quoted: none of these holds a comma), by heading.
struct CsvTable {
    QStringList headings;
    QList<QStringList> rows;
};

CsvTable csvOf(const QByteArray& bytes)
{
    CsvTable table;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.isEmpty()) return table;
    table.headings = lines.front().split(QLatin1Char(','));
    for (qsizetype i = 1; i < lines.size(); ++i) table.rows.append(lines[i].split(QLatin1Char(',')));
    return table;
}

// Every column of `window` whose heading `command` has too: the same texts
// row by row. Returns the shared headings.
QStringList compareSharedColumns(const CsvTable& window, const CsvTable& command)
{
    QStringList shared;
    if (window.rows.size() != command.rows.size()) {
        qWarning("the window wrote %lld rows, the command line %lld", static_cast<long long>(window.rows.size()),
                 static_cast<long long>(command.rows.size()));
        return shared;
    }
    for (qsizetype w = 0; w < window.headings.size(); ++w) {
        const qsizetype c = command.headings.indexOf(window.headings[w]);
        if (c < 0) continue;
        shared.append(window.headings[w]);
        for (qsizetype r = 0; r < window.rows.size(); ++r) {
            const QString a = window.rows[r].value(w);
            const QString b = command.rows[r].value(c);
            if (a != b) {
                qWarning("%s, row %lld: window %s, command line %s", qPrintable(window.headings[w]),
                         static_cast<long long>(r + 1), qPrintable(a), qPrintable(b));
                shared.append(QStringLiteral("<differs>"));
            }
        }
    }
    return shared;
}

QString cellOf(const CsvTable& table, qsizetype row, const QString& heading)
{
    return table.rows.value(row).value(table.headings.indexOf(heading));
}

// What `tavrelov route COMMAND FILE ARGUMENTS... -o OUT` wrote.
QByteArray commandLineFile(const char* command, const QString& file, const QStringList& arguments, const QString& out)
{
    std::vector<std::string> words{command, QFile::encodeName(file).toStdString()};
    for (const QString& argument : arguments) words.push_back(argument.toStdString());
    words.emplace_back("-o");
    words.push_back(QFile::encodeName(out).toStdString());
    const std::vector<std::string_view> view(words.begin(), words.end());
    const tav::route::RouteCommandOutput ran = tav::route::runRouteCommand(view);
    if (ran.exitCode != 0) qWarning("route %s exited with %d", command, ran.exitCode);
    return readTestFile(out);
}

}  // namespace

class RouteElementRoadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useOwnSettings("tst_route_element_road");
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("匝道线元.csv"));
        QVERIFY(writeTestFile(path_, rampWithEquations()));
    }
    void init()
    {
        window_ = windowWithRouteWindow();
        tav::attachPlanView(window_->form());
    }
    void cleanup() { finishWindowWithRouteWindow(window_); }

    void forwardAndReverseWriteTheCommandLinesFigures();
    void thePlanFollowsToTheElementRoad();

private:
    // The route window, its files written where next_ names.
    RouteWindow& openRouteWindow();
    RouteWindow& openRamp();
    // The 正算 table of kChainages as the window writes it to a file.
    CsvTable forwardFile(RouteWindow& route, const QString& name);

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
    QString path_;
    QString next_;
};

RouteWindow& RouteElementRoadTest::openRouteWindow()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    RouteWindowDialogs dialogs;
    dialogs.askPointFileName = [this](QWidget&, const QString&, const QString&) { return next_; };
    route.setDialogs(std::move(dialogs));
    return route;
}

RouteWindow& RouteElementRoadTest::openRamp()
{
    RouteWindow& route = openRouteWindow();
    if (!route.openFile(path_) || !routeSettled(route)) qWarning("the ramp did not open");
    return route;
}

CsvTable RouteElementRoadTest::forwardFile(RouteWindow& route, const QString& name)
{
    auto& forward = route.forwardPanel();
    forward.findChild<QPlainTextEdit*>(QStringLiteral("forwardInput"))->setPlainText(kChainages.join(QLatin1Char('\n')));
    if (!forward.compute()) qWarning("正算 did not compute");
    next_ = dir_.filePath(name);
    forward.findChild<QPushButton*>(QStringLiteral("forwardExport"))->click();
    return csvOf(readTestFile(next_));
}

void RouteElementRoadTest::forwardAndReverseWriteTheCommandLinesFigures()
{
    RouteWindow& route = openRamp();
    QVERIFY(route.showsElements());
    QVERIFY(route.shown()->computed);
    QCOMPARE(route.shown()->route.alignment.elements.size(), std::size_t{9});
    QCOMPARE(route.shown()->route.alignment.equations.size(), std::size_t{2});

    // 正算: the window's file against `route point` on the same chainages.
    const CsvTable forward = forwardFile(route, QStringLiteral("窗口正算.csv"));
    QCOMPARE(forward.rows.size(), kChainages.size());
    const CsvTable point = csvOf(commandLineFile("point", path_, kChainages, dir_.filePath(QStringLiteral("命令正算.csv"))));
    QCOMPARE(point.rows.size(), kChainages.size());
    QCOMPARE(compareSharedColumns(forward, point),
             (QStringList{QStringLiteral("桩号"), QStringLiteral("偏距"), QStringLiteral("X坐标"), QStringLiteral("Y坐标"),
                          QStringLiteral("切线方位角(度.分秒)"), QStringLiteral("切线方位角")}));
    // Each on the element it was chosen on, the repeat told apart.
    const QStringList kinds{QStringLiteral("直线"),     QStringLiteral("直线"),     QStringLiteral("直线"),
                            QStringLiteral("缓和曲线"), QStringLiteral("圆曲线"),   QStringLiteral("缓和曲线"),
                            QStringLiteral("圆曲线"),   QStringLiteral("圆曲线"),   QStringLiteral("圆曲线"),
                            QStringLiteral("缓和曲线"), QStringLiteral("直线"),     QStringLiteral("直线"),
                            QStringLiteral("直线")};
    for (qsizetype r = 0; r < kinds.size(); ++r) QCOMPARE(cellOf(forward, r, QStringLiteral("线元")), kinds[r]);
    QCOMPARE(cellOf(forward, 2, QStringLiteral("桩号")), QStringLiteral("K1+015.0000(2)"));

    // 反算: the points 正算 found, one 5 m before BP and one 12 m beyond EP
    // on the last straight produced.
    QStringList points;
    for (qsizetype r = 0; r < forward.rows.size(); ++r)
        points.append(QStringLiteral("P%1,%2,%3")
                          .arg(r + 1)
                          .arg(cellOf(forward, r, QStringLiteral("X坐标")), cellOf(forward, r, QStringLiteral("Y坐标"))));
    points.append(QStringLiteral("BP前,2995.6699,4997.5000"));
    const tav::route::Alignment& alignment = route.shown()->route.alignment;
    const auto end = tav::route::poseAtStation(alignment, tav::route::endStation(alignment));
    QVERIFY(end.has_value());
    points.append(QStringLiteral("EP后,%1,%2")
                      .arg(end->point.x + 12 * std::cos(end->azimuth), 0, 'f', 4)
                      .arg(end->point.y + 12 * std::sin(end->azimuth), 0, 'f', 4));
    auto& reverse = route.reversePanel();
    reverse.findChild<QPlainTextEdit*>(QStringLiteral("reverseInput"))->setPlainText(points.join(QLatin1Char('\n')));
    QVERIFY(reverse.compute());
    next_ = dir_.filePath(QStringLiteral("窗口反算.csv"));
    reverse.findChild<QPushButton*>(QStringLiteral("reverseExport"))->click();
    const CsvTable found = csvOf(readTestFile(next_));
    QCOMPARE(found.rows.size(), points.size());
    const CsvTable station = csvOf(commandLineFile("station", path_, points, dir_.filePath(QStringLiteral("命令反算.csv"))));
    QCOMPARE(compareSharedColumns(found, station),
             (QStringList{QStringLiteral("点名"), QStringLiteral("X坐标"), QStringLiteral("Y坐标"), QStringLiteral("桩号"),
                          QStringLiteral("偏距"), QStringLiteral("线元"), QStringLiteral("交点"), QStringLiteral("说明")}));
    // Back at the chainage and offset each point was set out at.
    for (qsizetype r = 0; r < forward.rows.size(); ++r) {
        QCOMPARE(cellOf(found, r, QStringLiteral("桩号")), cellOf(forward, r, QStringLiteral("桩号")));
        QCOMPARE(cellOf(found, r, QStringLiteral("偏距")), cellOf(forward, r, QStringLiteral("偏距")));
    }
    QCOMPARE(cellOf(found, forward.rows.size(), QStringLiteral("说明")), QStringLiteral("在路线外：起点之前 5.0000 m"));
    QCOMPARE(cellOf(found, forward.rows.size() + 1, QStringLiteral("说明")), QStringLiteral("在路线外：终点之后 12.0000 m"));
}

void RouteElementRoadTest::thePlanFollowsToTheElementRoad()
{
    PlanWindow& plan = tav::openPlanWindow(window_->form());
    plan.resize(1000, 720);
    QVERIFY(QTest::qWaitForWindowExposed(&plan));
    // A JD road first, then the ramp's 线元表 opened in its place.
    RouteWindow& route = openRouteWindow();
    const QString jdRoad = dir_.filePath(QStringLiteral("交点路线.csv"));
    QVERIFY(writeTestFile(jdRoad, exampleRoadCsv()));
    QVERIFY(route.openFile(jdRoad));
    QVERIFY(routeSettled(route));
    QCoreApplication::processEvents();
    QVERIFY(plan.view().routeModel() != nullptr);
    QCOMPARE(plan.view().routeModel()->jds.size(), std::size_t{3});
    QVERIFY(route.openFile(path_));
    QVERIFY(routeSettled(route));
    QVERIFY(route.showsElements());
    QCoreApplication::processEvents();
    const tav::plan::RoutePlanModel* road = plan.view().routeModel();
    QVERIFY(road != nullptr);
    const tav::route::Alignment& shown = route.shown()->route.alignment;
    QCOMPARE(road->alignment.elements.size(), shown.elements.size());
    for (std::size_t i = 0; i < shown.elements.size(); ++i) {
        QCOMPARE(road->alignment.elements[i].start.x, shown.elements[i].start.x);
        QCOMPARE(road->alignment.elements[i].start.y, shown.elements[i].start.y);
        QCOMPARE(road->alignment.elements[i].length, shown.elements[i].length);
    }
    // No JD table, so no JDs; the 断链 points marked where the road has them.
    QVERIFY(road->jds.empty());
    QStringList marks;
    for (const tav::plan::RoutePlanMark& mark : road->marks) marks.append(QString::fromStdString(mark.text));
    QVERIFY2(marks.contains(QStringLiteral("断链 K1+020.000=K1+010.000")), qPrintable(marks.join(QLatin1Char('|'))));
    QVERIFY2(marks.contains(QStringLiteral("断链 K1+480.000=K1+500.000")), qPrintable(marks.join(QLatin1Char('|'))));

    // The cursor on each point 正算 found reads its chainage and offset.
    const CsvTable forward = forwardFile(route, QStringLiteral("正算.csv"));
    QCOMPARE(forward.rows.size(), kChainages.size());
    PlanView& view = plan.view();
    for (qsizetype r = 0; r < forward.rows.size(); ++r) {
        const double x = cellOf(forward, r, QStringLiteral("X坐标")).toDouble();
        const double y = cellOf(forward, r, QStringLiteral("Y坐标")).toDouble();
        QVERIFY(plan.centreOn(tav::Point{x, y}));
        const QPointF middle(view.width() / 2.0, view.height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, middle, view.mapToGlobal(middle), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        const QString status = plan.findChild<QLabel*>(QStringLiteral("planCursor"))->text();
        // The chainages are whole metres: the mm of the status line is the
        // 0.1 mm of 正算 with its last decimal left out, the (1) and (2) of
        // the 长链's repeat kept.
        QString chainage = cellOf(forward, r, QStringLiteral("桩号"));
        const qsizetype repeat = chainage.indexOf(QLatin1Char('('));
        chainage.remove(repeat < 0 ? chainage.size() - 1 : repeat - 1, 1);
        const double offset = cellOf(forward, r, QStringLiteral("偏距")).toDouble();
        const QString expected = QStringLiteral("%1  %2 %3 m  %4")
                                     .arg(chainage, offset < 0 ? QStringLiteral("左") : QStringLiteral("右"),
                                          QString::number(std::abs(offset), 'f', 3),
                                          cellOf(forward, r, QStringLiteral("线元")));
        QVERIFY2(status.endsWith(expected), qPrintable(status + QStringLiteral(" / ") + expected));
    }
}

QTEST_MAIN(RouteElementRoadTest)
#include "tst_route_element_road.moc"
