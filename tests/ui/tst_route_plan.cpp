// The plan window drawing the road of the route window, on the real
// single-curve window: it follows a route window opened before or after it,
// the status line gives the cursor's chainage and offset on the road (在路线外
// beyond its ends), centreOn puts a station or a point in the middle, the
// JDs are painted where they are, and 同时显示单曲线 draws the last curve with
// the road.

#include <cmath>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "plan_export.h"
#include "plan_painter.h"
#include "plan_view.h"
#include "plan_window.h"
#include "route_plan_model.h"
#include "route_queries.h"
#include "route_panels.h"
#include "route_window.h"
#include "window_under_test.h"

using tav::PlanView;
using tav::PlanWindow;
using tav::route_window::RouteWindow;
using tav::test::WindowUnderTest;

namespace {

// BP at K1+000, JD1 turning 41° left on R 600 with spirals of 100 m, JD2
// turning back right on R 500 with 80 m, EP.
QByteArray roadCsv()
{
    return QByteArray("交点号,X,Y,交点桩号,R,Ls1,Ls2\r\n"
                      "BP,3000000,500000,K1+000,,,\r\n"
                      "JD1,3000800,500300,,600,100,100\r\n"
                      "JD2,3001600,500000,,500,80,80\r\n"
                      "EP,3002400,500300,,,,\r\n");
}

}  // namespace

class RoutePlanTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        window_ = std::make_unique<WindowUnderTest>();
        tav::attachPlanView(window_->form());
        tav::route_window::attachRouteWindow(window_->form());
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("试验路.csv"));
        QFile file(path_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(roadCsv());
    }
    void cleanup()
    {
        window_->finish();
        window_.reset();
    }

    void followsARouteWindowOpenedBeforeOrAfterIt_data();
    void followsARouteWindowOpenedBeforeOrAfterIt();
    void statusLineGivesChainageAndOffsetAtKnownPoints();
    void centreOnPutsAStationOrAPointInTheMiddle();
    void jdsArePaintedWhereTheyAre();
    void theLastCurveIsDrawnWithTheRoadOnRequest();
    void printsTheWholeRoadAtAUsualScale();
    void aClickedStakeRowCentresThePlanOnIt();
    void eachKindOfElementIsPaintedInItsColour();

private:
    RouteWindow& openRoad();
    PlanWindow& openPlan();
    // The status text with the cursor on the middle pixel of the view
    // centred on `ground`.
    QString statusAt(PlanWindow& plan, tav::Point ground);

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
    QString path_;
};

RouteWindow& RoutePlanTest::openRoad()
{
    RouteWindow& route = tav::route_window::openRouteWindow(window_->form());
    if (!route.openFile(path_)) qWarning("the road did not open");
    const bool settled = QTest::qWaitFor([&] {
        return !route.computation().pending() && route.shown() != nullptr &&
               route.shown()->generation == route.computation().generation();
    }, 5000);
    if (!settled) qWarning("the road was not computed");
    return route;
}

PlanWindow& RoutePlanTest::openPlan()
{
    PlanWindow& plan = tav::openPlanWindow(window_->form());
    plan.resize(1000, 720);
    if (!QTest::qWaitForWindowExposed(&plan)) qWarning("the plan window was not exposed");
    QCoreApplication::processEvents();
    return plan;
}

QString RoutePlanTest::statusAt(PlanWindow& plan, tav::Point ground)
{
    PlanView& view = plan.view();
    if (!plan.centreOn(ground)) return QStringLiteral("not centred");
    // The cursor on the middle of the view, where the point now is.
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, middle, view.mapToGlobal(middle), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    return plan.findChild<QLabel*>(QStringLiteral("planCursor"))->text();
}

void RoutePlanTest::followsARouteWindowOpenedBeforeOrAfterIt_data()
{
    QTest::addColumn<bool>("planFirst");
    QTest::newRow("plan window first") << true;
    QTest::newRow("route window first") << false;
}

void RoutePlanTest::followsARouteWindowOpenedBeforeOrAfterIt()
{
    QFETCH(bool, planFirst);
    if (planFirst) openPlan();
    openRoad();
    PlanWindow& plan = openPlan();
    const tav::plan::RoutePlanModel* road = plan.view().routeModel();
    QVERIFY(road != nullptr);
    QCOMPARE(road->jds.size(), std::size_t{4});
    QCOMPARE(QString::fromStdString(road->jds[1].name), QStringLiteral("JD1"));
    QVERIFY(plan.windowTitle().startsWith(QStringLiteral("平面图")));
    // The whole road is in the fitted view.
    const tav::plan::ViewTransform& view = plan.view().viewTransform();
    for (const tav::plan::RoutePlanJd& jd : road->jds) {
        const tav::plan::ScreenPoint at = tav::plan::toScreen(view, jd.position);
        QVERIFY(at.x > 0 && at.x < view.viewport.width && at.y > 0 && at.y < view.viewport.height);
    }
}

void RoutePlanTest::statusLineGivesChainageAndOffsetAtKnownPoints()
{
    openRoad();
    PlanWindow& plan = openPlan();
    const tav::plan::RoutePlanModel* road = plan.view().routeModel();
    QVERIFY(road != nullptr);
    const tav::route::Alignment& alignment = road->alignment;
    // The middle of JD1's arc: half way between its HY and YH.
    double hy = 0;
    double yh = 0;
    for (const tav::route::KeyPoint& key : alignment.keyPoints) {
        if (key.jd == 1 && key.kind == tav::route::KeyPointKind::HY) hy = key.station;
        if (key.jd == 1 && key.kind == tav::route::KeyPointKind::YH) yh = key.station;
    }
    QVERIFY(yh > hy);

    struct Case {
        const char* name;
        double station;
        double offset;
        QString expected;
    };
    const Case cases[] = {
        {"right of the first straight", 1100, 5, QStringLiteral("K1+100.000  右 5.000 m  直线")},
        {"left of the first straight", 1250, -12.5, QStringLiteral("K1+250.000  左 12.500 m  直线")},
        {"left of JD1's arc, inside the left turn", (hy + yh) / 2, -3, QStringLiteral("左 3.000 m  圆曲线 JD1")},
    };
    for (const Case& c : cases) {
        const auto point = tav::route::pointAtStation(alignment, c.station, c.offset);
        QVERIFY2(point.has_value(), c.name);
        const QString text = statusAt(plan, {point->point.x, point->point.y});
        QVERIFY2(text.startsWith(QStringLiteral("X %1  Y %2    ")
                                     .arg(QString::number(point->point.x, 'f', 3), QString::number(point->point.y, 'f', 3))),
                 qPrintable(QString::fromUtf8(c.name) + QStringLiteral(": ") + text));
        QVERIFY2(text.endsWith(c.expected), qPrintable(QString::fromUtf8(c.name) + QStringLiteral(": ") + text));
    }

    // 20 m back along the first straight from BP: outside the road.
    const tav::route::Pose start = *tav::route::poseAtStation(alignment, 1000);
    const tav::Point before{start.point.x - 20 * std::cos(start.azimuth), start.point.y - 20 * std::sin(start.azimuth)};
    QVERIFY(statusAt(plan, before).endsWith(QStringLiteral("在路线外  起点前 20.000 m")));
}

void RoutePlanTest::centreOnPutsAStationOrAPointInTheMiddle()
{
    openRoad();
    PlanWindow& plan = openPlan();
    PlanView& view = plan.view();
    const tav::plan::RoutePlanModel* road = view.routeModel();
    QVERIFY(road != nullptr);
    const double fitted = view.viewTransform().pixelsPerMetre;
    QVERIFY(plan.centreOn(1500.0));
    const tav::route::Pose pose = *tav::route::poseAtStation(road->alignment, 1500);
    const tav::plan::ViewTransform& shown = view.viewTransform();
    const tav::plan::ScreenPoint at = tav::plan::toScreen(shown, {pose.point.x, pose.point.y});
    QVERIFY(std::abs(at.x - shown.viewport.width / 2) < 1e-6);
    QVERIFY(std::abs(at.y - shown.viewport.height / 2) < 1e-6);
    // From the whole road in to 1:1000 at least, so the stake can be seen.
    QVERIFY(shown.pixelsPerMetre > fitted);
    QVERIFY(shown.pixelsPerMetre >= 96 / 0.0254 / 1000 - 1e-9);
    // Zoomed in further, centring keeps the scale.
    view.zoomBy(4);
    const double closer = view.viewTransform().pixelsPerMetre;
    QVERIFY(plan.centreOn(tav::Point{3000800, 500300}));
    QCOMPARE(view.viewTransform().pixelsPerMetre, closer);
    QCOMPARE(view.viewTransform().centre.x, 3000800.0);
    // A station off the road is refused and leaves the view.
    QVERIFY(!plan.centreOn(-50.0));
    QCOMPARE(view.viewTransform().centre.x, 3000800.0);
}

void RoutePlanTest::jdsArePaintedWhereTheyAre()
{
    openRoad();
    PlanWindow& plan = openPlan();
    QVERIFY(plan.centreOn(tav::Point{3000800, 500300}));
    const QImage image = plan.view().renderImage();
    const QColor marker = tav::planColours().marker;
    const QPoint middle(plan.view().width() / 2, plan.view().height() / 2);
    QCOMPARE(image.pixelColor(middle), marker);
    // Mirrored east-west it would be elsewhere: 30 m east of JD1 is no marker.
    const double ppm = plan.view().viewTransform().pixelsPerMetre;
    QVERIFY(image.pixelColor(middle + QPoint(static_cast<int>(30 * ppm), 0)) != marker);
}

void RoutePlanTest::theLastCurveIsDrawnWithTheRoadOnRequest()
{
    // The single curve's example lies about 1000 km north of the road.
    window_->leaveStakeIntervalBox();
    window_->click("opn2");
    window_->click("cmd1");
    openRoad();
    PlanWindow& plan = openPlan();
    auto* both = plan.findChild<QAction*>(QStringLiteral("planCurveWithRoute"));
    QVERIFY(both != nullptr);
    QVERIFY(both->isEnabled());
    QVERIFY(!plan.view().curveWithRoute());
    const tav::plan::ViewTransform roadOnly = plan.view().viewTransform();
    const tav::Point curveJd{4041133.369, 495595.535};
    const auto inView = [](const tav::plan::ViewTransform& view, tav::Point ground) {
        const tav::plan::ScreenPoint at = tav::plan::toScreen(view, ground);
        return at.x >= 0 && at.x <= view.viewport.width && at.y >= 0 && at.y <= view.viewport.height;
    };
    QVERIFY(!inView(roadOnly, curveJd));
    both->trigger();
    QVERIFY(plan.view().curveWithRoute());
    const tav::plan::ViewTransform withCurve = plan.view().viewTransform();
    QVERIFY(inView(withCurve, curveJd));
    QVERIFY(inView(withCurve, {3000800, 500300}));
    // The curve's markers are painted: its JD has its marker.
    plan.view().setViewTransform({curveJd, 0.5, withCurve.viewport});
    const QImage image = plan.view().renderImage();
    QCOMPARE(image.pixelColor(plan.view().width() / 2, plan.view().height() / 2), tav::planColours().marker);
}

// The road runs 2.4 km north: on A4 landscape, less the bands of the title
// and the scale bar (162 mm of paper up the page), 1:15,000 would be needed,
// so the usual scale is 1:20,000.
void RoutePlanTest::printsTheWholeRoadAtAUsualScale()
{
    openRoad();
    PlanWindow& plan = openPlan();
    QVERIFY(plan.view().routeModel() != nullptr);
    const QString path = dir_.filePath(QStringLiteral("路线平面图.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    QCOMPARE(tav::printShownPlan(printer, plan.view()), std::optional<double>(20000.0));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
}

// The stake table computed in the route window is drawn on the plan with
// its side stakes; a click on its row K1+600 centres the open plan on that
// stake's point, which lies on the road at K1+600.
void RoutePlanTest::aClickedStakeRowCentresThePlanOnIt()
{
    RouteWindow& route = openRoad();
    PlanWindow& plan = openPlan();
    tav::route_window::StakePanel& panel = route.stakePanel();
    panel.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("8,12"));
    QVERIFY(panel.compute());
    // The table's stakes are the plan's, with their side stakes.
    QVERIFY(plan.view().routeModel() != nullptr);
    QVERIFY(std::abs(plan.view().routeModel()->sideReach - 12.0) < 1e-6);
    QTableView& table = panel.results();
    int row = -1;
    for (int r = 0; r < table.model()->rowCount(); ++r) {
        if (table.model()->index(r, 0).data().toString() == QStringLiteral("K1+600")) row = r;
    }
    QVERIFY(row >= 0);
    route.show();
    table.scrollTo(table.model()->index(row, 0));
    const QRect cell = table.visualRect(table.model()->index(row, 0));
    QVERIFY(!cell.isEmpty());
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    const tav::route::Pose pose = *tav::route::poseAtStation(plan.view().routeModel()->alignment, 1600);
    const tav::Point centre = plan.view().viewTransform().centre;
    // The table's coordinates are to the millimetre.
    QVERIFY(std::abs(centre.x - pose.point.x) <= 0.0005 + 1e-9);
    QVERIFY(std::abs(centre.y - pose.point.y) <= 0.0005 + 1e-9);
}

// Close in on the middle of a straight, of JD1's first spiral and of its
// arc, between stakes: the line there is painted in the legend's colour of
// its kind (a spiral's dashes somewhere within a few pixels).
void RoutePlanTest::eachKindOfElementIsPaintedInItsColour()
{
    openRoad();
    PlanWindow& plan = openPlan();
    const tav::plan::RoutePlanModel* road = plan.view().routeModel();
    QVERIFY(road != nullptr);
    double zh = 0, hy = 0, yh = 0;
    for (const tav::route::KeyPoint& key : road->alignment.keyPoints) {
        if (key.jd != 1) continue;
        if (key.kind == tav::route::KeyPointKind::ZH) zh = key.station;
        if (key.kind == tav::route::KeyPointKind::HY) hy = key.station;
        if (key.kind == tav::route::KeyPointKind::YH) yh = key.station;
    }
    QVERIFY(zh > 1000 && hy > zh && yh > hy);
    const tav::PlanColours& colours = tav::planColours();
    struct Case {
        const char* name;
        double station;
        QColor colour;
    };
    // Stations off the 20 m stakes, so no tick covers the line.
    const Case cases[] = {
        {"straight", 1110, colours.tangent},
        {"first spiral", (zh + hy) / 2 + 3, colours.spiral},
        {"arc", (hy + yh) / 2 + 3, colours.arc},
    };
    for (const Case& c : cases) {
        const tav::route::Pose pose = *tav::route::poseAtStation(road->alignment, c.station);
        plan.view().setViewTransform({{pose.point.x, pose.point.y}, 20, plan.view().viewTransform().viewport});
        const QImage image = plan.view().renderImage();
        const QPoint middle(plan.view().width() / 2, plan.view().height() / 2);
        bool found = false;
        for (int dy = -6; dy <= 6 && !found; ++dy) {
            for (int dx = -6; dx <= 6 && !found; ++dx) found = image.pixelColor(middle + QPoint(dx, dy)) == c.colour;
        }
        QVERIFY2(found, c.name);
        // And not in the colour of another kind.
        for (const QColor& other : {colours.tangent, colours.spiral, colours.arc}) {
            if (other == c.colour) continue;
            for (int dy = -6; dy <= 6; ++dy) {
                for (int dx = -6; dx <= 6; ++dx) QVERIFY2(image.pixelColor(middle + QPoint(dx, dy)) != other, c.name);
            }
        }
    }
}

QTEST_MAIN(RoutePlanTest)
#include "tst_route_plan.moc"
