// The road's plan painted again from the frame worked out for the same view
// before: every paint is the image a paint without the kept frame gives
// (one made on a thread of its own, which has none), when the view moves,
// when another road is shown, and when a new road is built where the old
// one was.

#include <optional>
#include <thread>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "jd_route.h"
#include "plan_painter.h"
#include "route_plan_model.h"
#include "route_stakes.h"
#include "stationing.h"
#include "view_transform.h"

namespace {

using namespace tav;

route::JdRow jd(const char* name, double x, double y, double radius = 0, double spiral = 0)
{
    route::JdRow row;
    row.name = name;
    row.point = {x, y};
    row.radius = radius;
    if (spiral > 0) {
        row.ls1 = spiral;
        row.ls2 = spiral;
    }
    return row;
}

// Two roads of three JDs, the second bending the other way.
plan::RoutePlanModel roadModel(bool left)
{
    route::JdTable table;
    table.name = left ? "左转" : "右转";
    table.rows = {jd("BP", 3000000, 500000), jd("JD1", 3000800, left ? 499800 : 500200, 500, 80),
                  jd("EP", 3001600, 500000)};
    table.rows.front().chainage = 0.0;
    const route::JdRoute computed = route::computeJdRoute(table);
    const route::StationMap map = route::stationMap(computed.alignment);
    route::StakeRequest request;
    request.interval = 20;
    request.offsets = {{7.5, 7.5}};
    return plan::buildRoutePlanModel(table.name, computed.alignment, map, plan::routePlanJds(table),
                                     route::routeStakes(computed.alignment, map, request), 20);
}

constexpr plan::ScreenSize kViewport{640, 480};

QImage painted(const plan::RoutePlanModel& model, const plan::ViewTransform& view)
{
    QImage image(static_cast<int>(kViewport.width), static_cast<int>(kViewport.height),
                 QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintRoutePlan(painter, model, nullptr, view);
    painter.end();
    return image;
}

// The same paint on a thread that has kept no frame.
QImage paintedAfresh(const plan::RoutePlanModel& model, const plan::ViewTransform& view)
{
    QImage image;
    std::thread([&] { image = painted(model, view); }).join();
    return image;
}

}  // namespace

class RouteFrameCacheTest : public QObject {
    Q_OBJECT

private slots:
    void everyPaintIsThatOfAFrameWorkedOutAfresh();
};

void RouteFrameCacheTest::everyPaintIsThatOfAFrameWorkedOutAfresh()
{
    std::optional<plan::RoutePlanModel> left(roadModel(true));
    const plan::RoutePlanModel right = roadModel(false);
    const plan::ViewTransform whole = plan::fitView(left->extent, kViewport, 24);
    plan::ViewTransform moved = whole;
    moved.centre.x += 3 / whole.pixelsPerMetre;  // three pixels up the screen
    plan::ViewTransform closer = whole;
    closer.pixelsPerMetre *= 4;

    const QImage leftWhole = painted(*left, whole);
    QCOMPARE(painted(*left, whole), leftWhole);  // painted again from its frame
    QCOMPARE(leftWhole, paintedAfresh(*left, whole));
    QCOMPARE(painted(*left, moved), paintedAfresh(*left, moved));
    QCOMPARE(painted(*left, closer), paintedAfresh(*left, closer));
    QVERIFY(painted(*left, moved) != leftWhole);

    // Another road at the same view is that road's.
    QCOMPARE(painted(right, whole), paintedAfresh(right, whole));
    QVERIFY(painted(right, whole) != leftWhole);

    // A road built where the last one was: its own frame, not the last one's.
    QCOMPARE(painted(*left, whole), leftWhole);
    const plan::RoutePlanModel* where = &*left;
    left.reset();
    left.emplace(roadModel(false));
    QCOMPARE(&*left, where);
    QCOMPARE(painted(*left, whole), paintedAfresh(*left, whole));
    QVERIFY(painted(*left, whole) != leftWhole);
}

QTEST_MAIN(RouteFrameCacheTest)
#include "tst_route_frame_cache.moc"
