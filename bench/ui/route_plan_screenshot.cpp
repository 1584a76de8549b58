// The plan window's picture of a road for the README: the route window's
// example road of six points (unequal spirals, an angle point, a 长链) with
// 20 m stakes and side stakes 8 m either side, JD1 and JD2 at 1:8000, the
// cursor's chainage and offset in the status line; grabbed as the screen
// shows it. Run by hand under an X server in a Chinese session:
//
//   LANG=zh_CN.UTF-8 xvfb-run -a -s "-screen 0 1600x1000x24"
//       build/V/bench/ui/tavrelov_route_plan_screenshot docs/screenshot-route-plan.png
//
// (one command line).

#include <cstdio>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include "form1.h"
#include "plan_view.h"
#include "plan_window.h"
#include "route_queries.h"
#include "route_stakes.h"
#include "route_window.h"
#include "view_transform.h"

namespace {

const char kExample[] =
    "交点号,X,Y,交点桩号,R,Ls1,Ls2\r\n"
    "BP,4040357.574,495491.689,K2+845.918,,,\r\n"
    "JD1,4041133.369,495595.535,,1100,180,120\r\n"
    "JD2,4042201.700,496500.400,,900,150,110\r\n"
    "JD3,4043359.300,496816.400,,,,\r\n"
    "JD4,4044214.100,497098.500,,800,100,100\r\n"
    "EP,4044842.200,497594.000,,,,\r\n"
    "\r\n"
    "[断链]\r\n"
    "断前桩号,断后桩号,备注\r\n"
    "K5+600,K5+590,长链 10 m\r\n";

void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavrelov_route_plan_screenshot OUT.png\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("某高速公路K2-K7段交点表.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kExample) < 0) return 1;
    file.close();

    tav::Form1 form;
    form.show();
    tav::PlanWindow& plan = tav::openPlanWindow(form);
    plan.resize(1400, 900);
    tav::route_window::RouteWindow& window = tav::route_window::openRouteWindow(form);
    QEventLoop loop;
    QObject::connect(&window, &tav::route_window::RouteWindow::routeShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!window.openFile(path)) return 1;
    loop.exec();
    if (!window.shown() || !window.shown()->computed) return 1;

    const tav::route::Alignment& alignment = window.shown()->route.alignment;
    tav::route::StakeRequest request;
    request.interval = 20;
    request.offsets = {{8, 8}};
    plan.setRouteStakes(tav::route::routeStakes(alignment, window.shown()->stations, request), 20);
    plan.raise();
    plan.activateWindow();
    wait(300);

    // JD1 and JD2 with their curves, at 1:8000 on the screen.
    tav::PlanView& view = plan.view();
    plan.centreOn(tav::Point{4041600, 496100});
    tav::plan::ViewTransform shown = view.viewTransform();
    shown.pixelsPerMetre = 96 / 0.0254 / 8000;
    view.setViewTransform(shown);
    // The cursor 6 m left of the arc of JD1.
    const auto at = tav::route::pointAtStation(alignment, 3700, -6);
    if (!at) return 1;
    const tav::plan::ScreenPoint pixel = tav::plan::toScreen(view.viewTransform(), {at->point.x, at->point.y});
    const QPointF local(pixel.x, pixel.y);
    QMouseEvent move(QEvent::MouseMove, local, view.mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    wait(300);
    const bool saved = plan.grab().save(QString::fromLocal8Bit(argv[1]));
    window.undoStack().setClean();
    return saved ? 0 : 1;
}
