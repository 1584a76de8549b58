// The route window's picture for the README: a JD table of six points
// (unequal spirals, an angle point without a curve, a 长链) opened in the
// window with its problems and its 直曲表, grabbed as the screen shows it.
// Run by hand under an X server in a Chinese session:
//
//   LANG=zh_CN.UTF-8 xvfb-run -a -s "-screen 0 1600x1000x24"
//       build/default/bench/ui/tavrelov_route_window_screenshot docs/screenshot-route.png
//       docs/screenshot-route-stakes.png
//
// (one command line); the second picture, when named, shows the 逐桩坐标 tab
// with a 20 m table and its side stakes.

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include "form1.h"
#include "route_panels.h"
#include "route_window.h"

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

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: tavrelov_route_window_screenshot OUT.png [STAKES.png]\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("某高速公路K2-K7段交点表.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kExample) < 0) return 1;
    file.close();

    tav::Form1 form;
    form.show();
    tav::route_window::RouteWindow& window = tav::route_window::openRouteWindow(form);
    window.resize(1500, 900);
    QEventLoop loop;
    QObject::connect(&window, &tav::route_window::RouteWindow::routeShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!window.openFile(path)) return 1;
    loop.exec();
    // A JD row chosen, as before 送到主窗口.
    window.jdView().setCurrentIndex(window.jdGrid().index(2, 0));
    window.jdView().setFocus();
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
    if (argc == 3) {
        window.resultTabs().setCurrentWidget(&window.stakePanel());
        if (!window.stakePanel().compute()) return 1;
        window.stakePanel().results().scrollTo(window.stakePanel().results().model()->index(18, 0),
                                               QAbstractItemView::PositionAtTop);
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        saved = saved && window.grab().save(QString::fromLocal8Bit(argv[2]));
    }
    window.undoStack().setClean();
    return saved ? 0 : 1;
}
