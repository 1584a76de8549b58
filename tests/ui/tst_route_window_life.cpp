// The route window's end, as the program ends: quitting with unsaved route
// changes asks about them once, its 取消 keeping both windows open as they
// were and the program running, its 不保存 and 保存 ending the program; a
// route window closed before asks nothing more at the quit; and the window
// goes without any of its parts calling back into it once its own
// destructor has run (the undo stack, cleared as it goes, signals that the
// table is clean again).
//
// The quit is the program's own: the test runs the application's event
// loop, closes the main window from inside it as a user does, and sees
// whether the loop ends (the toolkit quits once the last main window has
// closed, closing every window that is still open).

#include <memory>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "cell_grid_model.h"
#include "jd_table_file.h"
#include "route_window.h"
#include "window_under_test.h"

using tav::route_window::RouteWindow;
using tav::test::WindowUnderTest;

namespace {

constexpr int kStillRunning = 7;

// A road of three points: BP, one curve, EP.
const QByteArray kRoad = "交点号,X,Y,交点桩号,R,Ls1,Ls2\r\n"
                         "BP,4040357.574,495491.689,K2+845.918,,,\r\n"
                         "JD1,4041133.369,495595.535,,1100,180,120\r\n"
                         "EP,4041806.103,496589.160,,,,\r\n";

// Runs the program's event loop, closes the main window from inside it, and
// returns how the loop ended: 0 when the program quit, kStillRunning when it
// was still running once no box was open any more.
int quitFromTheMainWindow(tav::Form1& form)
{
    bool closed = false;
    QTimer::singleShot(0, &form, [&] {
        form.close();
        closed = true;
    });
    // The quit is posted when the last main window closes; a loop still
    // running a little after the last box has gone did not quit.
    int quiet = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        quiet = closed && QApplication::activeModalWidget() == nullptr ? quiet + 1 : 0;
        if (quiet >= 10) QApplication::exit(kStillRunning);
    });
    watcher.start(10);
    return QApplication::exec();
}

}  // namespace

class RouteWindowLifeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("tavrelov-test"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_route_window_life"));
        QSettings().clear();
        QVERIFY(dir_.isValid());
    }
    void init()
    {
        window_ = std::make_unique<WindowUnderTest>();
        tav::route_window::attachRouteWindow(window_->form());
    }
    void cleanup()
    {
        if (auto* route = routeWindow()) route->undoStack().setClean();
        window_->finish();
        window_.reset();
    }

    void quitAsksOnceAboutTheRoutesChanges_data();
    void quitAsksOnceAboutTheRoutesChanges();
    void routeWindowClosedBeforeAsksNothingMoreAtTheQuit();
    void windowGoesWithoutItsPartsCallingBack();

private:
    RouteWindow* routeWindow()
    {
        return window_->form().findChild<RouteWindow*>(QStringLiteral("routeWindow"), Qt::FindDirectChildrenOnly);
    }

    // The route window with a file open and one cell changed since.
    RouteWindow& changedRoute(const QString& path)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(kRoad);
        file.close();
        RouteWindow& route = tav::route_window::openRouteWindow(window_->form());
        route.openFile(path);
        route.jdGrid().writeBlock(1, 5, {QStringList{QStringLiteral("150")}}, QStringLiteral("输入"));
        return route;
    }

    void expectQuestion(QMessageBox::StandardButton answer)
    {
        window_->boxes().expect(QString::fromUtf8(tav::route_window::kUnsavedTitle),
                                QString::fromUtf8(tav::route_window::kUnsavedText), answer);
    }

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
};

void RouteWindowLifeTest::quitAsksOnceAboutTheRoutesChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("written");
    QTest::newRow("取消 keeps both windows, the changes and the program") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("不保存 ends the program without writing") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("保存 writes, then ends the program") << int(QMessageBox::Save) << true << true;
}

void RouteWindowLifeTest::quitAsksOnceAboutTheRoutesChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, quits);
    QFETCH(bool, written);
    const QString path = dir_.filePath(QStringLiteral("quit.csv"));
    RouteWindow& route = changedRoute(path);
    const QString title = route.windowTitle();

    // One question; a second one would be answered 取消 by the watcher and
    // counted against the test.
    expectQuestion(static_cast<QMessageBox::StandardButton>(answer));
    const int ended = quitFromTheMainWindow(window_->form());
    QCOMPARE(window_->boxes().seenCount(), 1);
    QCOMPARE(ended, quits ? 0 : kStillRunning);
    QCOMPARE(window_->form().isVisible(), !quits);
    QCOMPARE(route.isVisible(), !quits);
    if (!quits) {
        QVERIFY(route.isModified());
        QCOMPARE(route.windowTitle(), title);
        QCOMPARE(route.jdGrid().cell(1, 5), QStringLiteral("150"));
    }
    const tav::route::JdTableReading back = tav::route::readJdTableFile(QFile::encodeName(path).toStdString());
    QCOMPARE(back.table.rows.at(1).ls1, std::optional<double>(written ? 150 : 180));
}

void RouteWindowLifeTest::routeWindowClosedBeforeAsksNothingMoreAtTheQuit()
{
    RouteWindow& route = changedRoute(dir_.filePath(QStringLiteral("closed.csv")));
    expectQuestion(QMessageBox::Discard);
    route.close();
    QTRY_COMPARE(window_->boxes().seenCount(), 1);
    QVERIFY(!route.isVisible());

    QCOMPARE(quitFromTheMainWindow(window_->form()), 0);
    QCOMPARE(window_->boxes().seenCount(), 1);
    QVERIFY(!window_->form().isVisible());
}

void RouteWindowLifeTest::windowGoesWithoutItsPartsCallingBack()
{
    // Changes not saved, so the undo stack has something to say as it is
    // cleared on its way out.
    RouteWindow& route = tav::route_window::openRouteWindow(window_->form());
    route.jdGrid().writeBlock(0, 0, {QStringList{QStringLiteral("BP"), QStringLiteral("1"), QStringLiteral("2")}},
                              QStringLiteral("粘贴"));
    route.jdGrid().writeBlock(1, 4, {QStringList{QStringLiteral("600")}}, QStringLiteral("输入"));
    QVERIFY(route.isModified());

    // The title is the window's own: set once the RouteWindow part is gone,
    // it was set by a call into a destroyed window.
    int lateTitles = 0;
    QObject probe;
    QPointer<RouteWindow> alive(&route);
    QWidget* widget = &route;
    connect(widget, &QWidget::windowTitleChanged, &probe, [widget, &lateTitles] {
        if (qobject_cast<RouteWindow*>(widget) == nullptr) ++lateTitles;
    });
    delete &route;
    QVERIFY(alive.isNull());
    QCOMPARE(lateTitles, 0);
}

QTEST_MAIN(RouteWindowLifeTest)
#include "tst_route_window_life.moc"
