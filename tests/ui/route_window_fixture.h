#pragma once

// What the route window's tests of the road as a user finds it share: a
// settings file of the test's own, the single-curve window with the route
// window attached and finished without a question about unsaved edits, the
// single-curve window's example as a road, a second road with the same JD
// names elsewhere, the window opened on the real single-curve window, and
// waiting for the computation of the grid as it is.

#include <cmath>
#include <memory>
#include <numbers>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUndoStack>

#include "route_window.h"
#include "window_under_test.h"

namespace tav::test {

// Recent files and the windows' other settings go to a settings file of the
// test program's own, empty when its first test begins.
inline void useOwnSettings(const char* testProgram)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("tavrelov-test"));
    QCoreApplication::setApplicationName(QString::fromUtf8(testProgram));
    QSettings().clear();
}

// The single-curve window as a user opens it, with the route window
// attached (Ctrl+R and the report boxes' menus open it).
inline std::unique_ptr<WindowUnderTest> windowWithRouteWindow()
{
    auto window = std::make_unique<WindowUnderTest>();
    route_window::attachRouteWindow(window->form());
    return window;
}

// The end of a test: the route's edits count as saved, so that closing asks
// nothing, and the window is finished and gone.
inline void finishWindowWithRouteWindow(std::unique_ptr<WindowUnderTest>& window)
{
    if (auto* route = window->form().findChild<route_window::RouteWindow*>(QStringLiteral("routeWindow")))
        route->undoStack().setClean();
    window->finish();
    window.reset();
}

// BP at the example's previous HZ point, JD1 its intersection point, EP
// 1200 m along the outgoing straight of a right turn of 32°38′49.7″, R 1100,
// Ls1 180, Ls2 120; `shift` metres north moves the whole road.
inline QList<QStringList> exampleRoadCells(double shift = 0)
{
    const double bpX = 4040357.574 + shift, bpY = 495491.689;
    const double jdX = 4041133.369 + shift, jdY = 495595.535;
    const double incoming = std::atan2(jdY - bpY, jdX - bpX);
    const double alpha = (32 + 38 / 60.0 + 49.7 / 3600) * std::numbers::pi / 180;
    const double epX = jdX + 1200 * std::cos(incoming + alpha);
    const double epY = jdY + 1200 * std::sin(incoming + alpha);
    const auto n = [](double v) { return QString::number(v, 'f', 4); };
    const QString none;
    return {{QStringLiteral("BP"), n(bpX), n(bpY), QStringLiteral("K2+845.918"), none, none, none},
            {QStringLiteral("JD1"), n(jdX), n(jdY), none, QStringLiteral("1100"), QStringLiteral("180"),
             QStringLiteral("120")},
            {QStringLiteral("EP"), n(epX), n(epY), none, none, none, none}};
}

// The same road with the R and both Ls of JD1 given.
inline QByteArray exampleRoadCsv(double shift = 0)
{
    QByteArray csv("交点号,X,Y,交点桩号,R,Ls1,Ls2\r\n");
    for (const QStringList& row : exampleRoadCells(shift)) csv += row.join(QLatin1Char(',')).toUtf8() + "\r\n";
    return csv;
}

inline bool writeTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readTestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline route_window::RouteWindow& openRouteWindowUnderTest(WindowUnderTest& window)
{
    route_window::RouteWindow& route = route_window::openRouteWindow(window.form());
    if (!QTest::qWaitForWindowExposed(&route)) qWarning("the route window was not exposed");
    return route;
}

// The computation of the grid as it is now has been shown.
inline bool routeSettled(route_window::RouteWindow& route)
{
    return QTest::qWaitFor(
        [&] {
            return !route.computation().pending() && route.shown() != nullptr &&
                   route.shown()->generation == route.computation().generation();
        },
        5000);
}

}  // namespace tav::test
