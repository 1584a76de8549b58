// The profile window (纵断面图) as a surveyor uses it, on the real
// single-curve and route windows: opened from the route window's 窗口 menu
// on profile_road.csv (a crest curve K5+030 at 427.68 m on R 2000 with a
// 1.6 m 长链 at K5+300), it draws the road's five PVIs, follows an edit of
// the profile grid, tells the chainage, design height and grade under the
// cursor, hands a clicked station on, stretches heights by the exaggeration
// box, and writes a PNG, an SVG and a printed PDF that read back; and the
// plan's status line gives the design height at the cursor's chainage.
// The same road opened from LandXML draws the same profile, its ProfSurf
// as the ground line and 地面高程 in the band.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include "cell_grid_model.h"
#include "export_actions.h"
#include "landxml_write.h"
#include "profile_export.h"
#include "profile_painter.h"
#include "profile_tab.h"
#include "profile_view.h"
#include "profile_window.h"
#include "plan_view.h"
#include "plan_window.h"
#include "route_source.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "section_window.h"
#include "window_under_test.h"

using tav::ProfileView;
using tav::ProfileWindow;
using tav::route_window::RouteWindow;
using namespace tav::test;

namespace {

QString fixture(const char* name) { return QStringLiteral(TAVRELOV_ROUTE_FILES_DIR "/") + QString::fromUtf8(name); }

// The pixel of the view whose middle is nearest `station`, at the middle
// of the drawing's height.
QPointF pointAt(const ProfileView& view, double station)
{
    const tav::plan::ProfileTransform& t = view.viewTransform();
    return {tav::plan::screenX(t, station), (t.area.top + t.area.bottom) / 2};
}

}  // namespace

class ProfileWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useOwnSettings("tst_profile_window"); }
    void init() { window_ = windowWithRouteWindow(); }
    void cleanup() { finishWindowWithRouteWindow(window_); }

    void opensFromTheRouteWindowAndFollowsTheProfile();
    void statusLineGivesChainageHeightAndGrade();
    void aClickHandsItsStationOn();
    void theExaggerationStretchesHeightsOnly();
    void writesPngSvgAndPrintThatReadBack();
    void thePlansStatusLineGivesTheDesignHeight();
    void aLandXmlRoadDrawsItsProfileAndGroundLine();

private:
    RouteWindow& openRoad();
    ProfileWindow& openProfile(RouteWindow& route);

    std::unique_ptr<WindowUnderTest> window_;
};

RouteWindow& ProfileWindowTest::openRoad()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    if (!route.openFile(fixture("profile_road.csv"))) qWarning("the road did not open");
    if (!routeSettled(route)) qWarning("the road was not computed");
    return route;
}

ProfileWindow& ProfileWindowTest::openProfile(RouteWindow& route)
{
    auto* action = route.findChild<QAction*>(QStringLiteral("routeProfileView"));
    if (action == nullptr) qFatal("no 纵断面图… in the route window");
    if (action->shortcut() != QKeySequence(Qt::Key_F4)) qWarning("纵断面图… is not on F4");
    action->trigger();
    ProfileWindow* profile = tav::findProfileWindow(window_->form());
    if (profile == nullptr) qFatal("纵断面图… opened no window");
    profile->resize(1200, 720);
    if (!QTest::qWaitForWindowExposed(profile)) qWarning("the profile window was not exposed");
    QCoreApplication::processEvents();
    return *profile;
}

void ProfileWindowTest::opensFromTheRouteWindowAndFollowsTheProfile()
{
    RouteWindow& route = openRoad();
    ProfileWindow& profile = openProfile(route);
    QVERIFY(profile.isVisible());
    const tav::plan::ProfileViewModel* model = profile.view().model();
    QVERIFY(model != nullptr);
    QCOMPARE(model->profile.pvis.size(), std::size_t{5});
    QCOMPARE(model->profile.pvis[1].height, 427.68);
    QCOMPARE(model->equations.size(), std::size_t{1});
    QVERIFY(profile.windowTitle().startsWith(QStringLiteral("纵断面图")));
    // The band has the road's 20 m stakes inside the profile.
    QVERIFY(!model->stakes.empty());
    QCOMPARE(model->stakes.front().chainageText, std::string("K4+900"));

    // SJD1 a metre higher in the grid: the drawing follows at once.
    tav::route_window::CellGridModel& grid = route.profileTab().grid();
    QVERIFY(grid.setData(grid.index(1, static_cast<int>(tav::route_window::ProfileGridColumn::Height)),
                         QStringLiteral("428.68"), Qt::EditRole));
    QTRY_VERIFY(profile.view().model() != model);
    QCOMPARE(profile.view().model()->profile.pvis[1].height, 428.68);
    // A grid with an error leaves the view empty, and an undo brings it back.
    QVERIFY(grid.setData(grid.index(1, static_cast<int>(tav::route_window::ProfileGridColumn::Height)),
                         QStringLiteral("四百"), Qt::EditRole));
    QTRY_VERIFY(profile.view().model() == nullptr);
    route.undoStack().undo();
    route.undoStack().undo();
    QTRY_VERIFY(profile.view().model() != nullptr);
    QCOMPARE(profile.view().model()->profile.pvis[1].height, 427.68);
}

void ProfileWindowTest::statusLineGivesChainageHeightAndGrade()
{
    RouteWindow& route = openRoad();
    ProfileWindow& profile = openProfile(route);
    ProfileView& view = profile.view();
    // Exactly at a station, as the worked example prints it.
    QCOMPARE(view.describePoint(pointAt(view, 5000)), QStringLiteral("K5+000.000  设计高程 425.280 m  坡度 +2.000%"));
    QCOMPARE(view.describePoint(pointAt(view, 5040)), QStringLiteral("K5+040.000  设计高程 425.680 m  坡度 0.000%"));
    // In the 长链's repeat (continuous 5300 to 5301.6 shows K5+298.4 to K5+300 again).
    QVERIFY(view.describePoint(pointAt(view, 5301)).startsWith(QStringLiteral("K5+299.400(2)  设计高程 ")));
    QCOMPARE(view.describePoint(pointAt(view, 4850)), QStringLiteral("K4+850.000  在纵断面之外"));
    // The mouse over the view puts it on the status line.
    const QPointF at = pointAt(view, 5100);
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QCOMPARE(profile.cursorLine().text(), QStringLiteral("K5+100.000  设计高程 424.780 m  坡度 -3.000%"));
}

void ProfileWindowTest::aClickHandsItsStationOn()
{
    RouteWindow& route = openRoad();
    ProfileWindow& profile = openProfile(route);
    // An open 横断面图 follows the click, as it follows one on the plan.
    auto* sectionAction = route.findChild<QAction*>(QStringLiteral("routeSectionView"));
    QVERIFY(sectionAction != nullptr);
    sectionAction->trigger();
    QVERIFY(route.sectionWindow() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(route.sectionWindow()));
    profile.raise();
    QSignalSpy window(&profile, &ProfileWindow::stationPicked);
    QSignalSpy view(&profile.view(), &ProfileView::stationPicked);
    const QPoint pixel = pointAt(profile.view(), 5200).toPoint();
    QTest::mouseClick(&profile.view(), Qt::LeftButton, {}, pixel);
    QCOMPARE(view.count(), 1);
    QCOMPARE(window.count(), 1);
    QCOMPARE(window.at(0).at(0).toDouble(), profile.view().stationAtPoint(pixel));
    QVERIFY(std::abs(window.at(0).at(0).toDouble() - 5200) < 2);
    QCOMPARE(route.sectionWindow()->station(), std::optional<double>(window.at(0).at(0).toDouble()));
    // A drag pans and picks nothing.
    const auto before = profile.view().viewTransform().centreStation;
    QTest::mousePress(&profile.view(), Qt::LeftButton, {}, pixel);
    QTest::mouseMove(&profile.view(), pixel + QPoint(60, 0));
    QTest::mouseRelease(&profile.view(), Qt::LeftButton, {}, pixel + QPoint(60, 0));
    QCOMPARE(window.count(), 1);
    QVERIFY(profile.view().viewTransform().centreStation < before);
}

void ProfileWindowTest::theExaggerationStretchesHeightsOnly()
{
    RouteWindow& route = openRoad();
    ProfileWindow& profile = openProfile(route);
    ProfileView& view = profile.view();
    QCOMPARE(profile.exaggerationBox().value(), 10.0);
    view.zoomBy(1.25);  // no longer fitted: the exaggeration keeps the middle where it is
    const tav::plan::ProfileTransform before = view.viewTransform();
    profile.exaggerationBox().setValue(20);
    const tav::plan::ProfileTransform after = view.viewTransform();
    QCOMPARE(view.exaggeration(), 20.0);
    QCOMPARE(after.pixelsPerMetre, before.pixelsPerMetre);
    QCOMPARE(tav::plan::screenX(after, 5030), tav::plan::screenX(before, 5030));
    const double middle = (after.area.top + after.area.bottom) / 2;
    QVERIFY(std::abs((tav::plan::screenY(after, 427.68) - middle) -
                     2 * (tav::plan::screenY(before, 427.68) - middle)) < 1e-6);
}

void ProfileWindowTest::writesPngSvgAndPrintThatReadBack()
{
    RouteWindow& route = openRoad();
    ProfileWindow& profile = openProfile(route);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString asked;
    tav::ExportDialogs dialogs;
    dialogs.askSaveFileName = [&asked](QWidget&, const tav::SaveFileRequest&) {
        return std::optional<tav::SaveFileChoice>(tav::SaveFileChoice{asked, {}});
    };
    profile.setDialogs(dialogs);

    asked = dir.filePath(QStringLiteral("纵断面"));
    profile.savePng();
    const QImage image(asked + QStringLiteral(".png"));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), profile.view().size() * profile.view().devicePixelRatioF());
    // The PVIs' colour is used by nothing else: the five PVIs are on the image.
    int pviPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == tav::profileColours().pvi) ++pviPixels;
    QVERIFY2(pviPixels >= 5 * 10, qPrintable(QString::number(pviPixels)));

    asked = dir.filePath(QStringLiteral("纵断面.svg"));
    profile.saveSvg();
    QSvgRenderer svg(asked);
    QVERIFY(svg.isValid());
    QFile file(asked);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("<title>纵断面图</title>")));
    QVERIFY(text.contains(QStringLiteral("K5+030.000")));
    QVERIFY(text.contains(QStringLiteral("R=2000")));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!xmllint.isEmpty()) QCOMPARE(QProcess::execute(xmllint, {QStringLiteral("--noout"), asked}), 0);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    const QString pdf = dir.filePath(QStringLiteral("纵断面.pdf"));
    printer.setOutputFileName(pdf);
    const std::optional<double> scale = tav::printProfile(printer, profile.view());
    QVERIFY(scale && *scale > 100);
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QVERIFY(printed.read(5) == "%PDF-");
}

// The road runs north from (1000, 2000) at K4+800: K5+000 is (1200, 2000).
void ProfileWindowTest::thePlansStatusLineGivesTheDesignHeight()
{
    RouteWindow& route = openRoad();
    tav::PlanWindow& plan = tav::openPlanWindow(window_->form());
    plan.resize(1000, 720);
    QVERIFY(QTest::qWaitForWindowExposed(&plan));
    const auto statusAt = [&plan](double x) {
        tav::PlanView& view = plan.view();
        if (!plan.centreOn(tav::Point{x, 2000})) return QStringLiteral("not centred");
        const QPointF middle(view.width() / 2.0, view.height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, middle, view.mapToGlobal(middle), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        return plan.findChild<QLabel*>(QStringLiteral("planCursor"))->text();
    };
    QString text = statusAt(1200);
    QCOMPARE(text, QStringLiteral("X 1200.000  Y 2000.000    K5+000.000  右 0.000 m  直线  设计高程 425.280 m"));
    // Before the profile's first PVI (K4+900) the road has no design height.
    text = statusAt(1050);
    QVERIFY2(text.contains(QStringLiteral("K4+850.000")) && !text.contains(QStringLiteral("设计高程")), qPrintable(text));
    // SJD1 a metre higher: the plan follows the profile grid at once.
    tav::route_window::CellGridModel& grid = route.profileTab().grid();
    QVERIFY(grid.setData(grid.index(1, static_cast<int>(tav::route_window::ProfileGridColumn::Height)),
                         QStringLiteral("428.68"), Qt::EditRole));
    text = statusAt(1200);
    QVERIFY2(text.contains(QStringLiteral("设计高程 ")) && !text.endsWith(QStringLiteral("425.280 m")), qPrintable(text));
    // SJD1 at K5+030: K5+030 itself lies on the curve, E = T²/2R below the PVI's new 428.680.
    const double e = plan.view().routeProfile()->pvis[1].curve.E;
    text = statusAt(1230);
    QVERIFY2(text.endsWith(QStringLiteral("设计高程 %1 m").arg(428.68 - e, 0, 'f', 3)), qPrintable(text));
}

QTEST_MAIN(ProfileWindowTest)
// profile_road.csv written as LandXML (its PVIs at internal stations, SJD2
// and SJD3 beyond the 1.6 m 长链, SJD2's unequal tangents) with a ground
// line of three points, opened in the route window: the 纵断面 tab and the
// view have the same PVIs on the same stations as the csv, the ground line
// is the file's, and the band's stakes carry its height between points.
void ProfileWindowTest::aLandXmlRoadDrawsItsProfileAndGroundLine()
{
    const tav::route::RouteSource source =
        tav::route::loadRoute(QFile::encodeName(fixture("profile_road.csv")).toStdString(), std::nullopt);
    QVERIFY(source.profile.has_value());
    const double first = source.profile->pvis.front().station;
    const std::vector<tav::route::GroundPoint> ground{{first, 419.0}, {first + 400, 415.0}, {first + 1000, 421.0}};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("带地面线.xml"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(tav::route::landXmlText(
            source.alignment, *source.profile, ground, tav::route::currentLandXmlStamp("test"))));
    }
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));
    QCOMPARE(route.profileTab().profile().pvis.size(), source.profile->pvis.size());
    ProfileWindow& profile = openProfile(route);
    const tav::plan::ProfileViewModel* model = profile.view().model();
    QVERIFY(model != nullptr);
    QCOMPARE(model->profile.pvis.size(), source.profile->pvis.size());
    for (std::size_t i = 0; i < model->profile.pvis.size(); ++i) {
        QVERIFY2(std::abs(model->profile.pvis[i].station - source.profile->pvis[i].station) < 1e-6,
                 qPrintable(QStringLiteral("PVI %1").arg(i)));
        QVERIFY(std::abs(model->profile.pvis[i].height - source.profile->pvis[i].height) < 1e-6);
    }
    QCOMPARE(model->ground.size(), ground.size());
    for (std::size_t i = 0; i < ground.size(); ++i) {
        QVERIFY(std::abs(model->ground[i].station - ground[i].station) < 1e-6);
        QCOMPARE(model->ground[i].height, ground[i].height);
    }
    // K5+100 is 200 m on, half way down to 415; K5+700 is past the 长链,
    // 801.6 m on, a tenth of the way back up (415 + 6 * 401.6 / 600).
    const auto groundAt = [&](const std::string& chainage) -> std::optional<double> {
        for (const tav::plan::ProfileBandStake& stake : model->stakes)
            if (stake.chainageText == chainage) return stake.ground;
        return std::nullopt;
    };
    QVERIFY(groundAt("K5+100").has_value());
    QVERIFY(std::abs(*groundAt("K5+100") - 417.0) < 1e-9);
    QVERIFY(groundAt("K5+700").has_value());
    QVERIFY(std::abs(*groundAt("K5+700") - (415.0 + 6.0 * 401.6 / 600.0)) < 1e-9);

    // 导出 LandXML… writes the road back with the same ground line.
    const QString exported = dir.filePath(QStringLiteral("导出.xml"));
    tav::route_window::RouteWindowDialogs dialogs;
    dialogs.askLandXmlFileName = [&](QWidget&, const QString&) { return exported; };
    route.setDialogs(std::move(dialogs));
    route.exportLandXml();
    QFile written(exported);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(written.readAll())
                .contains(QStringLiteral("<PntList2D>%1 419.000000 %2 415.000000 %3 421.000000</PntList2D>")
                              .arg(first, 0, 'f', 6)
                              .arg(first + 400, 0, 'f', 6)
                              .arg(first + 1000, 0, 'f', 6)));
}

#include "tst_profile_window.moc"
