// The 横断面图 window as a surveyor uses it, on the real single-curve
// window: opened from the route window's 窗口 menu, it draws the section at
// a typed chainage (K form, (2) on a 长链's repeat) or at a click on the
// road in the plan, with the measured points of the 反算 input near the
// station and their 填挖; on the worked 二级公路 design (built in the test:
// B 7.0, 路肩 0.75, 路拱 2 %, 路肩 3 %, 超高 6 %, 加宽 0.60, 绕内边缘, the
// design height at the 路基边缘) the full-superelevation section's heights
// and widened edge are drawn and the widening painted; the drawing is saved
// as PNG and SVG and printed.

#include <algorithm>
#include <memory>

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "cross_section.h"
#include "cross_section_form.h"
#include "plan_painter.h"
#include "plan_view.h"
#include "plan_window.h"
#include "profile_tab.h"
#include "profile_view.h"
#include "profile_window.h"
#include "route_panels.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "section_painter.h"
#include "section_view.h"
#include "section_window.h"
#include "superelevation.h"
#include "view_transform.h"
#include "window_under_test.h"

using tav::SectionWindow;
using tav::route_window::RouteWindow;
using namespace tav::test;
namespace route = tav::route;
namespace plan = tav::plan;

namespace {

QString fixture(const char* name) { return QStringLiteral(TAVRELOV_ROUTE_FILES_DIR "/") + QString::fromUtf8(name); }

// A left turn on R 600 with spirals of 70 m between two straights.
QByteArray curveRoadCsv()
{
    return QByteArray("交点号,X,Y,交点桩号,R,Ls1,Ls2\r\n"
                      "BP,3000000,500000,K1+000,,,\r\n"
                      "JD1,3000800,500300,,600,70,70\r\n"
                      "EP,3001600,500000,,,,\r\n");
}

route::CrossSection workedSection(const route::JdCurve& curve)
{
    route::CrossSection section;
    section.designHeightAt = route::DesignHeightAt::SubgradeEdge;
    section.left = route::SideSection{0, 3.5, 0.02, 0.75, 0.03};
    section.right = section.left;
    route::CurveSuperelevationDesign design;
    design.superelevation = 0.06;
    design.widening = 0.60;
    section.curves = {route::placeOnCurve(design, curve)};
    return section;
}

// Pixels of exactly this colour in the image.
int pixelsOf(const QImage& image, QColor colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (QColor(rgb.pixel(x, y)) == colour) ++count;
    return count;
}

// Pixels of this colour as a thin line leaves it on white: the colour
// itself, or blended toward white by the line's antialiasing.
int pixelsOfLine(const QImage& image, QColor colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const double dr = colour.red() - 255.0, dg = colour.green() - 255.0, db = colour.blue() - 255.0;
    const double length2 = dr * dr + dg * dg + db * db;
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor p(rgb.pixel(x, y));
            const double pr = p.red() - 255.0, pg = p.green() - 255.0, pb = p.blue() - 255.0;
            const double t = (pr * dr + pg * dg + pb * db) / length2;
            const double er = pr - t * dr, eg = pg - t * dg, eb = pb - t * db;
            if (t > 0.4 && t < 1.05 && er * er + eg * eg + eb * eb < 64) ++count;
        }
    return count;
}

}  // namespace

class RouteSectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("tavrelov-test"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_route_section"));
        QSettings().clear();
        QVERIFY(dir_.isValid());
    }
    void init()
    {
        window_ = std::make_unique<WindowUnderTest>();
        tav::attachPlanView(window_->form());
        tav::route_window::attachRouteWindow(window_->form());
    }
    void cleanup()
    {
        window_->finish();
        window_.reset();
    }

    void theMenuItemOpensTheSectionAtATypedChainage();
    void measuredPointsOfTheReverseInputNearTheStation();
    void aClickOnTheRoadInThePlanDrawsItsSection();
    void theWorkedDesignAtFullSuperelevation();
    void savedAsPngAndSvgAndPrinted();
    void thePlanDrawsTheSubgradeEdges();

private:
    RouteWindow& openRoad(const QString& path);

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
};

RouteWindow& RouteSectionTest::openRoad(const QString& path)
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    if (!route.openFile(path)) qWarning("the road did not open");
    if (!routeSettled(route)) qWarning("the road was not computed");
    return route;
}

// 横断面图… comes after the 窗口 menu's items; K5+000 on profile_road.csv
// draws the normal section with the design height at the 路基边缘 (the
// centre 3.5 × 2 % + 0.75 × 3 % above it), K5+299(2) the second K5+299 of
// the 长链 (continuous 5300.6) and the first written back with its (1), and
// a chainage off the road is said in the
// status line without losing the drawing.
void RouteSectionTest::theMenuItemOpensTheSectionAtATypedChainage()
{
    RouteWindow& route = openRoad(fixture("profile_road.csv"));
    auto* menu = route.menuBar()->findChild<QMenu*>(QStringLiteral("routeWindowsMenu"));
    QVERIFY(menu != nullptr);
    QStringList items;
    for (const QAction* action : menu->actions()) items.append(action->objectName());
    QCOMPARE(items, (QStringList{QStringLiteral("routePlanView"), QStringLiteral("routeMainWindow"),
                                 QStringLiteral("routeProfileView"), QStringLiteral("routeSectionView")}));
    QVERIFY(route.sectionWindow() == nullptr);
    menu->actions().back()->trigger();
    SectionWindow* section = route.sectionWindow();
    QVERIFY(section != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(section));
    QVERIFY(!section->view().drawing().has_value());

    section->chainageBox().setText(QStringLiteral("K5+000"));
    QTest::keyClick(&section->chainageBox(), Qt::Key_Return);
    const auto& drawing = section->view().drawing();
    QVERIFY(drawing.has_value());
    QCOMPARE(*section->station(), 5000.0);
    const std::optional<double> design = route::profileHeight(route.profileTab().profile(), 5000);
    QVERIFY(design.has_value());
    QCOMPARE(drawing->designHeight, design);
    QCOMPARE(drawing->points.size(), std::size_t{5});
    QVERIFY(std::abs(drawing->points[2].height - (*design + 0.0925)) < 1e-9);
    QVERIFY(std::abs(drawing->points.front().height - *design) < 1e-9);
    QVERIFY(section->view().title().endsWith(QStringLiteral("K5+000.000 横断面")));

    section->chainageBox().setText(QStringLiteral("K5+299(2)"));
    QVERIFY(section->showTyped());
    QVERIFY(std::abs(*section->station() - 5300.6) < 1e-9);
    QCOMPARE(section->chainageBox().text(), QStringLiteral("K5+299.000(2)"));
    QVERIFY(section->view().title().endsWith(QStringLiteral("K5+299.000(2) 横断面")));
    // The first K5+299, shown from a station (a click in the plan, a pick in
    // the profile), is written with its (1), and the box read back by 显示
    // finds the same place.
    QVERIFY(section->showStation(5299));
    QCOMPARE(section->chainageBox().text(), QStringLiteral("K5+299.000(1)"));
    QVERIFY(section->view().title().endsWith(QStringLiteral("K5+299.000(1) 横断面")));
    QVERIFY2(section->showTyped(), qPrintable(section->statusLine().text()));
    QCOMPARE(*section->station(), 5299.0);

    section->chainageBox().setText(QStringLiteral("K9+000"));
    QVERIFY(!section->showTyped());
    QVERIFY(section->statusLine().text().contains(QStringLiteral("不在路线上")));
    QVERIFY(section->statusLine().text().startsWith(QStringLiteral("桩号")));
    QCOMPARE(*section->station(), 5299.0);

    // A section edited in the 纵断面 tab is drawn at once.
    tav::route_window::CrossSectionForm& form = route.profileTab().sectionForm();
    form.box(1, 1).setValue(3.75);
    QTRY_VERIFY(std::abs(section->view().drawing()->points.back().offset - 4.5) < 1e-9);
}

// The 反算 input's points that carry a height and lie within 10 m of the
// station are drawn with their 填挖 against the section at their own
// chainage; one 20 m away comes in when the window is widened to 25 m; a
// point without a height never does.
void RouteSectionTest::measuredPointsOfTheReverseInputNearTheStation()
{
    RouteWindow& route = openRoad(fixture("profile_road.csv"));
    SectionWindow& section = route.openSectionView();
    QVERIFY(QTest::qWaitForWindowExposed(&section));
    // The road runs north along Y = 2000 from K4+800 at X = 1000: right of
    // it is east, Y above 2000.
    const route::Profile& profile = route.profileTab().profile();
    const double at5000 = *route::profileHeight(profile, 5000) + 0.0925 - 2 * 0.02;  // 2 m right
    const double at5008 = *route::profileHeight(profile, 5008) + 0.0925 - 1 * 0.02;  // 1 m left
    route.reversePanel().input().setPlainText(QStringLiteral("P1,1200,2002,%1\nP2,1208,1999,%2\nP3,1220,2000,400\nP4,1201,2000\n")
                                                  .arg(at5000 - 0.1, 0, 'f', 6)
                                                  .arg(at5008 + 0.25, 0, 'f', 6));
    QVERIFY(section.showStation(5000));
    const auto names = [&section] {
        QStringList out;
        for (const plan::MeasuredInSection& m : section.view().drawing()->measured)
            out.append(QString::fromStdString(m.point.name));
        return out;
    };
    QTRY_COMPARE(names(), (QStringList{QStringLiteral("P2"), QStringLiteral("P1")}));
    const auto& measured = section.view().drawing()->measured;
    QVERIFY(std::abs(*measured[1].fill() - 0.1) < 1e-6);     // 填 0.100
    QVERIFY(std::abs(*measured[0].fill() + 0.25) < 1e-6);    // 挖 0.250
    QVERIFY(std::abs(measured[0].point.offset + 1) < 1e-6);  // left
    section.windowBox().setValue(25);
    QCOMPARE(names(), (QStringList{QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P1")}));
}

// A click on the road in the plan draws the section at the click's foot,
// a station picked in the profile view that station.
void RouteSectionTest::aClickOnTheRoadInThePlanDrawsItsSection()
{
    RouteWindow& route = openRoad(fixture("profile_road.csv"));
    SectionWindow& section = route.openSectionView();
    QVERIFY(QTest::qWaitForWindowExposed(&section));
    tav::PlanWindow& planWindow = tav::openPlanWindow(window_->form());
    QVERIFY(QTest::qWaitForWindowExposed(&planWindow));
    QTRY_VERIFY(planWindow.view().routeModel() != nullptr);
    QVERIFY(planWindow.centreOn(tav::Point{1100, 1999}));  // K4+900, 1 m left
    tav::PlanView& view = planWindow.view();
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() / 2, view.height() / 2));
    QTRY_VERIFY(section.station().has_value());
    const double pixel = 1 / view.viewTransform().pixelsPerMetre;
    QVERIFY2(std::abs(*section.station() - 4900) < pixel, qPrintable(QString::number(*section.station(), 'f', 4)));
    QVERIFY(section.chainageBox().text().startsWith(QStringLiteral("K4+9")));

    // A station picked in the 纵断面图 is drawn too.
    route.findChild<QAction*>(QStringLiteral("routeProfileView"))->trigger();
    tav::ProfileWindow* profile = tav::findProfileWindow(window_->form());
    QVERIFY(profile != nullptr);
    emit profile->view().stationPicked(5150);
    QCOMPARE(*section.station(), 5150.0);
    QCOMPARE(section.chainageBox().text(), QStringLiteral("K5+150.000"));
}

// The worked design placed on the left turn: at the curve's middle the
// outer (right) 路基边缘 stands +0.4875 above the design height, the centre
// +0.2325, the inner (left) one −0.0585 and 4.85 m out, 0.60 beyond the
// normal 4.25; the widening is painted in its colour there and nowhere
// before the curve.
void RouteSectionTest::theWorkedDesignAtFullSuperelevation()
{
    const QString path = dir_.filePath(QStringLiteral("curve_road.csv"));
    QVERIFY(writeTestFile(path, curveRoadCsv()));
    RouteWindow& route = openRoad(path);
    const auto computed = route.shown();
    QVERIFY(computed && computed->computed);
    const route::JdCurve& curve = computed->route.curves[1];
    QCOMPARE(curve.turn, -1);
    SectionWindow section;
    section.resize(1000, 640);
    tav::SectionRoad road;
    road.name = QStringLiteral("试验路");
    road.stations = computed->stations;
    road.start = route::startStation(computed->route.alignment);
    road.end = route::endStation(computed->route.alignment);
    road.section = workedSection(curve);
    section.setRoad(road, {});
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section));

    QVERIFY(section.showStation(curve.KQZ));
    const plan::SectionDrawing& full = *section.view().drawing();
    QVERIFY(!full.designHeight.has_value());  // no profile: against the design height
    QCOMPARE(full.points.size(), std::size_t{6});
    QVERIFY(std::abs(full.points.front().offset + 4.85) < 1e-9);
    QVERIFY(std::abs(full.points.front().height + 0.0585) < 1e-9);
    QVERIFY(std::abs(full.points[3].height - 0.2325) < 1e-9);
    QVERIFY(std::abs(full.points.back().offset - 4.25) < 1e-9);
    QVERIFY(std::abs(full.points.back().height - 0.4875) < 1e-9);
    const QColor widening = tav::sectionColours().widening;
    QVERIFY(pixelsOf(section.view().renderImage(), widening) > 20);

    QVERIFY(section.showStation(curve.KZH - 50));
    QCOMPARE(section.view().drawing()->points.size(), std::size_t{5});
    QCOMPARE(pixelsOf(section.view().renderImage(), widening), 0);
}

// 保存 PNG… and 保存 SVG… write the drawing through the atomic writer (the
// SVG names the station), 打印… to a file writes a PDF.
void RouteSectionTest::savedAsPngAndSvgAndPrinted()
{
    RouteWindow& route = openRoad(fixture("profile_road.csv"));
    SectionWindow& section = route.openSectionView();
    QVERIFY(QTest::qWaitForWindowExposed(&section));
    QVERIFY(section.showStation(5000));
    QTemporaryDir out;
    QString answer;
    tav::ExportDialogs dialogs;
    dialogs.askSaveFileName = [&answer](QWidget&, const tav::SaveFileRequest&) {
        return std::optional<tav::SaveFileChoice>(tav::SaveFileChoice{answer, 0});
    };
    const QString pdf = out.filePath(QStringLiteral("横断面.pdf"));
    dialogs.askPrinter = [&pdf](QWidget&, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    section.setDialogs(dialogs);

    answer = out.filePath(QStringLiteral("横断面"));
    section.savePng();
    const QImage image(answer + QStringLiteral(".png"));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), section.view().size() * section.view().devicePixelRatioF());
    QVERIFY(pixelsOf(image, tav::sectionColours().carriageway) > 0);

    answer = out.filePath(QStringLiteral("横断面.svg"));
    section.saveSvg();
    const QByteArray svg = readTestFile(answer);
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains(QStringLiteral("K5+000.000 横断面").toUtf8()));

    section.print();
    const QByteArray printed = readTestFile(pdf);
    QVERIFY(printed.startsWith("%PDF-"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("横断面.pdf"), QStringLiteral("横断面.png"), QStringLiteral("横断面.svg")}));
}

// The plan draws the 路基边缘 of a road with a section in their colour,
// following the 横断面 form, and none on a road without one.
void RouteSectionTest::thePlanDrawsTheSubgradeEdges()
{
    RouteWindow& route = openRoad(fixture("profile_road.csv"));
    tav::PlanWindow& planWindow = tav::openPlanWindow(window_->form());
    QVERIFY(QTest::qWaitForWindowExposed(&planWindow));
    QTRY_VERIFY(planWindow.view().routeModel() != nullptr);
    QVERIFY(planWindow.centreOn(tav::Point{1100, 2000}));
    const QColor edge = tav::planColours().subgradeEdge;
    QVERIFY(planWindow.view().routeModel()->section.has_value());
    QCOMPARE(planWindow.view().routeModel()->section->reach, 4.25);
    QVERIFY(pixelsOfLine(planWindow.view().renderImage(), edge) > 100);

    route.profileTab().sectionForm().box(1, 3).setValue(2.0);  // the right 路肩
    QTRY_COMPARE(planWindow.view().routeModel()->section->reach, 5.5);

    QVERIFY(route.openFile(fixture("road.csv")));
    QVERIFY(routeSettled(route));
    QTRY_VERIFY(planWindow.view().routeModel() != nullptr && !planWindow.view().routeModel()->section);
    planWindow.view().fitToView();
    QCOMPARE(pixelsOfLine(planWindow.view().renderImage(), edge), 0);
}

QTEST_MAIN(RouteSectionTest)
#include "tst_route_section.moc"
