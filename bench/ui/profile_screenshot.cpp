// The profile window's picture of a road for the docs: a road of 1.14 km
// with a crest curve on R 2000 (the published example), unequal tangents
// 40/60, a sag on R 3000, a 1.6 m 长链 at K5+300 and a ground line; fitted
// at the default 10×, the cursor on K5+100 in the status line. The window
// stays on the screen for `seconds` after the picture is taken, so that the
// X server's own grab can be compared. Run by hand under an X server:
//
//   LANG=zh_CN.UTF-8 xvfb-run -a -s "-screen 0 1600x1000x24"
//       build/ci/bench/ui/tavrelov_profile_screenshot OUT.png [seconds]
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
#include "profile_transform.h"
#include "profile_view.h"
#include "profile_window.h"
#include "route_window.h"

namespace {

const char kRoad[] =
    "交点号,X,Y,交点桩号\r\n"
    "BP,1000,2000,K4+800\r\n"
    "JD1,1600,2000\r\n"
    "EP,2200,2000\r\n"
    "\r\n"
    "[断链]\r\n"
    "断前桩号,断后桩号\r\n"
    "K5+300,K5+298.4\r\n"
    "\r\n"
    "[纵断面]\r\n"
    "变坡点,桩号,高程,竖曲线半径,切线长,地面高程\r\n"
    "BPD,K4+900,421.18,,,419.6\r\n"
    "SJD1,K5+030,427.68,2000,,429.9\r\n"
    "SJD2,K5+400,412.816,,40/60,410.2\r\n"
    "SJD3,K5+700,421,3000,,423.5\r\n"
    "EPD,K5+940,418.6,,,417.1\r\n";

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
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: tavrelov_profile_screenshot OUT.png [seconds]\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("某二级公路K4-K6段.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kRoad) < 0) return 1;
    file.close();

    tav::Form1 form;
    form.show();
    tav::route_window::RouteWindow& window = tav::route_window::openRouteWindow(form);
    QEventLoop loop;
    QObject::connect(&window, &tav::route_window::RouteWindow::routeShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!window.openFile(path)) return 1;
    loop.exec();
    if (!window.shown() || !window.shown()->computed) return 1;

    tav::ProfileWindow& profile = tav::openProfileWindow(form);
    profile.resize(1500, 900);
    profile.move(20, 20);
    profile.raise();
    profile.activateWindow();
    wait(400);
    tav::ProfileView& view = profile.view();
    const tav::plan::ProfileTransform& shown = view.viewTransform();
    const QPointF at(tav::plan::screenX(shown, 5100), (shown.area.top + shown.area.bottom) / 2);
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    wait(300);
    const bool saved = profile.grab().save(QString::fromLocal8Bit(argv[1]));
    if (argc == 3) wait(QString::fromLocal8Bit(argv[2]).toInt() * 1000);
    window.undoStack().setClean();
    return saved ? 0 : 1;
}
