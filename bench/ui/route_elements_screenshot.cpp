// The route window's picture of a road read as LandXML elements for
// docs/route-window.md: the route window's example road exported as LandXML and opened
// again, its 线元表 in place of the JD grid; grabbed as the screen shows it.
// Run by hand under an X server in a Chinese session:
//
//   LANG=zh_CN.UTF-8 xvfb-run -a -s "-screen 0 1600x1000x24"
//       build/V/bench/ui/tavrelov_route_elements_screenshot docs/screenshot-route-elements.png
//
// (one command line).

#include <cstdio>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include "form1.h"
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
        std::fprintf(stderr, "usage: tavrelov_route_elements_screenshot OUT.png\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("某高速公路K2-K7段.csv"));
    const QString xml = dir.filePath(QStringLiteral("某高速公路K2-K7段.xml"));
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly) || file.write(kExample) < 0) return 1;
    file.close();

    tav::Form1 form;
    form.show();
    tav::route_window::RouteWindow& window = tav::route_window::openRouteWindow(form);
    window.resize(1500, 900);
    tav::route_window::RouteWindowDialogs dialogs;
    dialogs.askLandXmlFileName = [&xml](QWidget&, const QString&) { return xml; };
    window.setDialogs(std::move(dialogs));
    QEventLoop loop;
    QObject::connect(&window, &tav::route_window::RouteWindow::routeShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!window.openFile(csv)) return 1;
    loop.exec();
    window.exportLandXml();
    if (!window.openFile(xml)) return 1;
    wait(500);
    const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
    window.undoStack().setClean();
    return saved ? 0 : 1;
}
