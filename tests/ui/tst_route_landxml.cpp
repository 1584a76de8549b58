// The route window's LandXML parts: the 线元 grid of a road read as elements,
// the choice among a file's alignments, a file that is no alignment, and
// the road written out through the atomic writer (the reason naming the path
// when it cannot be) and read back the same.

#include <cmath>
#include <memory>
#include <optional>

#include <QApplication>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <QDropEvent>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

#include "alignment_chooser.h"
#include "element_geometry.h"
#include "jd_route.h"
#include "jd_table_file.h"
#include "landxml_write.h"
#include "route_landxml.h"
#include "route_source.h"
#include "route_window.h"
#include "stationing.h"
#include "window_under_test.h"

using namespace tav;
using namespace tav::route_window;

namespace {

// Zero stands for "not given". The radius is stored as it comes, but a spiral length is set only
// when positive, so a plain corner such as JD2 keeps the row's default for ls1 and ls2 instead of
// a spiral of length 0.
route::JdRow jd(const char* name, double x, double y, double radius = 0, double ls1 = 0, double ls2 = 0)
{
    route::JdRow row;
    row.name = name;
    row.point = {x, y};
    row.radius = radius;
    if (ls1 > 0) row.ls1 = ls1;
    if (ls2 > 0) row.ls2 = ls2;
    return row;
}

// BP at K1+000 heading north-east (45°), JD1 turning left on R 600 with
// spirals of 100 and 80 m, JD2 turning right on a plain arc of R 400, EP.
route::JdRoute road()
{
    route::JdTable table;
    table.rows = {jd("BP", 3000000, 500000), jd("JD1", 3000800, 500800, 600, 100, 80),
                  jd("JD2", 3001800, 501300, 400), jd("EP", 3002600, 502400)};
    // Only the first row carries a chainage; the rest of the stationing has to follow from the
    // geometry.
    table.rows.front().chainage = 1000.0;
    for (std::size_t i = 0; i < table.rows.size(); ++i) table.rows[i].sourceRow = static_cast<int>(i) + 2;
    return route::computeJdRoute(table);
}

// The road's LandXML with its alignment twice, named A1 and B2.
QByteArray twoAlignments(const route::Alignment& alignment)
{
    // Works on a copy, since the name is part of what gets written and the caller's alignment is
    // const.
    route::Alignment named = alignment;
    named.name = "A1";
    QByteArray text = QByteArray::fromStdString(route::landXmlText(named, {}));
    // The space after the tag name matters: without it the search would stop at the enclosing
    // <Alignments> element.
    const qsizetype from = text.indexOf("<Alignment ");
    // sizeof of a literal counts its terminating zero, hence the - 1. The result is the position
    // just behind the closing tag, so mid() below takes the whole element.
    const qsizetype to = text.indexOf("</Alignment>") + qsizetype(sizeof("</Alignment>") - 1);
    QByteArray second = text.mid(from, to - from);
    // The whole attribute is replaced rather than the bare letters A1, so other text in the
    // element that happens to contain them stays as it is.
    second.replace("name=\"A1\"", "name=\"B2\"");
    // The copy goes in behind the original, which fixes the file order as A1, B2. The test of the
    // offered names relies on that order.
    text.insert(to, "\n" + second);
    return text;
}

// The file is closed when this function returns, so the caller can open the path at once. An
// existing file is overwritten. A failing check returns from this helper only: the test is marked
// failed but still runs its next line.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

// Tests of openLandXml, writeLandXml and the chooser on their own stand beside tests that drive a
// whole route window. The window tests go through openWindow for their answers and through settled
// before they look at computed results; what openFile fills in directly, such as the element grid,
// can be checked earlier.
class RouteLandXmlTest : public QObject {
    Q_OBJECT

private slots:
    void severalAlignmentsAskWhichOneAndACancelOpensNone();
    void aFileThatIsNoAlignmentSaysWhy();
    void exportReadsBackTheSameRoad();
    void aFailedExportNamesThePath();
    void chooserOffersTheNamesInFileOrder();
    void theWindowShowsAnAlignmentsElementsInsteadOfTheJdGrid();
    void theWindowExportsItsRoadAsLandXml();
    void aDroppedLandXmlFileOpens();
    void theExportCarriesTheProfileAndTheSuperelevationAsRouteLandXml();
    void aLandXmlRoadsOwnSuperelevationIsTheWindowsSection();

private:
    RouteWindow& openWindow(test::WindowUnderTest& window);
    // One folder serves every test of the object, and some file names recur: 两条路线.xml and 交点表.csv
    // are each written by two tests, 导出的路线.xml by each export from a window. A test therefore
    // writes its own input before opening it.
    QTemporaryDir dir_;
};

// The route window of a fresh main window, its dialogs answered: the
// alignment B2 chosen, LandXML exported to 导出的路线.xml in the test's folder.
RouteWindow& RouteLandXmlTest::openWindow(test::WindowUnderTest& window)
{
    attachRouteWindow(window.form());
    RouteWindow& route = openRouteWindow(window.form());
    RouteWindowDialogs dialogs;
    // Returning no name is the answer that counts as a cancel, so a file offering several
    // alignments without a B2 among them would open nothing.
    dialogs.chooseAlignment = [](QWidget&, const QString&, const QStringList& names) {
        return names.contains(QStringLiteral("B2")) ? std::optional<QString>(QStringLiteral("B2")) : std::nullopt;
    };
    // The name is given without an extension, while the tests look for 导出的路线.xml, so they also
    // check that the export adds .xml itself.
    dialogs.askLandXmlFileName = [this](QWidget&, const QString&) { return dir_.filePath(QStringLiteral("导出的路线")); };
    route.setDialogs(std::move(dialogs));
    // A missed exposure is only a warning, because QVERIFY returns without a value and cannot be
    // used in a function that returns a reference.
    if (!QTest::qWaitForWindowExposed(&route)) qWarning("the route window was not exposed");
    return route;
}

// The same four points, radii and spirals as road(), in the form a user would open, so both lead
// to seven elements. An empty cell means the value is not given, and only BP has a chainage.
const QByteArray kRoadCsv("交点号,X,Y,交点桩号,R,Ls1,Ls2\r\n"
                          "BP,3000000,500000,K1+000,,,\r\n"
                          "JD1,3000800,500800,,600,100,80\r\n"
                          "JD2,3001800,501300,,400,,\r\n"
                          "EP,3002600,502400,,,,\r\n");

// Waits until the window shows the result of its latest computation. Nothing pending is not
// enough: the generation shown must equal the current one, or a result of the road opened before
// could pass for the new one. qWaitFor keeps events running meanwhile and gives false after 5
// seconds, so callers check the return value.
bool settled(RouteWindow& route)
{
    return QTest::qWaitFor([&] {
        return !route.computation().pending() && route.shown() != nullptr &&
               route.shown()->generation == route.computation().generation();
    }, 5000);
}

void RouteLandXmlTest::theWindowShowsAnAlignmentsElementsInsteadOfTheJdGrid()
{
    test::WindowUnderTest window;
    RouteWindow& route = openWindow(window);
    const QString path = dir_.filePath(QStringLiteral("两条路线.xml"));
    writeFile(path, twoAlignments(road().alignment));
    QVERIFY(route.openFile(path));
    QVERIFY(route.showsElements());
    QVERIFY(route.elementView().isVisible());
    QVERIFY(!route.jdView().isVisible());
    // Seven rows for the road: line, spiral 100, arc R 600, spiral 80, line, arc R 400, line. JD2
    // has no spirals and so adds just its arc and the line after it. The grid is checked before
    // settled(), as openFile has already filled it.
    QCOMPARE(route.elementGrid().rowCount(), 7);
    QCOMPARE(route.elementGrid().cell(0, 0), QStringLiteral("K1+000"));
    QVERIFY(settled(route));
    QVERIFY(route.shown() != nullptr && route.shown()->computed);
    QVERIFY(route.shown()->elements);
    QCOMPARE(route.shown()->route.alignment.elements.size(), std::size_t{7});
    // B2 in the title shows that the answer given by openWindow's dialog was the alignment opened,
    // not simply the first in the file.
    QVERIFY2(route.windowTitle().contains(QStringLiteral("B2")), qPrintable(route.windowTitle()));
    // 保存 never writes over the LandXML file: it asks where the 线元表 goes.
    QVERIFY(route.filePath().isEmpty());
    bool asked = false;
    RouteWindowDialogs saving;
    saving.askSaveFileName = [&](QWidget&, const QString&) {
        asked = true;
        return dir_.filePath(QStringLiteral("线元表.csv"));
    };
    route.setDialogs(std::move(saving));
    QVERIFY(route.save());
    QVERIFY(asked);
    QVERIFY(QFile::exists(path));
    // The saved file is read back as a table to prove that it holds elements, one row for each of
    // the seven, and not JD rows.
    const route::JdTableReading saved =
        route::readJdTableFile(QFile::encodeName(dir_.filePath(QStringLiteral("线元表.csv"))).toStdString());
    QVERIFY(saved.elementTable.has_value());
    QCOMPARE(saved.elementTable->rows.size(), std::size_t{7});
    // The 断链 grid shows the alignment's own: none here.
    QCOMPARE(route.equationGrid().rowCount(), 1);
    QVERIFY(route.equationGrid().index(0, 0).data().toString().isEmpty());

    // A JD table opened next brings the grid back, and its road is shown.
    const QString csv = dir_.filePath(QStringLiteral("交点表.csv"));
    writeFile(csv, kRoadCsv);
    QVERIFY(route.openFile(csv));
    QVERIFY(settled(route));
    QVERIFY(!route.showsElements());
    QVERIFY(!route.elementView().isVisible());
    QVERIFY(route.jdView().isVisible());
    QVERIFY(route.shown()->computed);
    // The four rows are BP, JD1, JD2 and EP: the reading shown is now that of the CSV, with
    // nothing left of the seven elements.
    QCOMPARE(route.shown()->reading.table.rows.size(), std::size_t{4});
    window.finish();
}

void RouteLandXmlTest::theWindowExportsItsRoadAsLandXml()
{
    test::WindowUnderTest window;
    RouteWindow& route = openWindow(window);
    const QString csv = dir_.filePath(QStringLiteral("导出用.csv"));
    writeFile(csv, kRoadCsv);
    QVERIFY(route.openFile(csv));
    QVERIFY(settled(route));
    route.exportLandXml();
    const QString written = dir_.filePath(QStringLiteral("导出的路线.xml"));
    QVERIFY(QFile::exists(written));
    // The callback would cancel if it were asked. The exported file holds a single alignment, so
    // no question comes up; a second alignment in it would leave back.route null and fail the next
    // check.
    const LandXmlOpening back = openLandXml(written, [](const QStringList&, const QStringList&) { return std::optional<QString>(); });
    QVERIFY2(back.route != nullptr, qPrintable(back.failure));
    QCOMPARE(back.route->route.alignment.elements.size(), route.shown()->route.alignment.elements.size());
    // The alignment takes its name from the file the road was opened from, without the extension.
    QCOMPARE(back.alignmentName, QStringLiteral("导出用"));

    // A 长链 goes out as a station equation and comes back in the 断链 grid.
    const QString chained = dir_.filePath(QStringLiteral("长链.csv"));
    // The chainage jumps back from K1+300 to K1+290, so the 10 m between these two values occur
    // twice along the road. The section follows the JD table after a blank line.
    writeFile(chained, kRoadCsv + "\r\n[断链]\r\n断前桩号,断后桩号,备注\r\nK1+300,K1+290,长链\r\n");
    QVERIFY(route.openFile(chained));
    QVERIFY(settled(route));
    QVERIFY(route.shown()->computed);
    route.exportLandXml();
    // The same window now opens its own export, which replaced the one written above, so the
    // equation shown in the grid can only come from the LandXML.
    QVERIFY(route.openFile(written));
    QVERIFY(route.showsElements());
    QVERIFY(settled(route));
    QCOMPARE(route.shown()->route.alignment.equations.size(), std::size_t{1});
    const QString back1 = route.equationGrid().index(0, 0).data().toString();
    const QString ahead1 = route.equationGrid().index(0, 1).data().toString();
    // Only the start of the cell is compared, which leaves the number of decimals to the grid.
    QVERIFY2(back1.startsWith(QStringLiteral("K1+300")), qPrintable(back1));
    QVERIFY2(ahead1.startsWith(QStringLiteral("K1+290")), qPrintable(ahead1));
    window.finish();
}

// superelevation_road.csv (two curves with [超高加宽] behind a 长链, a
// [纵断面] and the worked 二级公路 [横断面]) exported from the window is the
// file route landxml writes of it, its date and time aside: the profile,
// each curve's <Superelevation> and <WideningLane> with it.
void RouteLandXmlTest::theExportCarriesTheProfileAndTheSuperelevationAsRouteLandXml()
{
    test::WindowUnderTest window;
    RouteWindow& route = openWindow(window);
    const QString road = QStringLiteral(TAVRELOV_ROUTE_FILES_DIR "/superelevation_road.csv");
    QVERIFY(route.openFile(road));
    QVERIFY(settled(route));
    route.exportLandXml();
    QFile written(dir_.filePath(QStringLiteral("导出的路线.xml")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QString exported = QString::fromUtf8(written.readAll());

    // The expected text is built from the same CSV without the window: loaded by loadRoute, then
    // written by landXmlText with the same application version.
    const route::RouteSource source = route::loadRoute(QFile::encodeName(road).toStdString(), std::nullopt);
    QCOMPARE(source.outcome, route::RouteSourceOutcome::Loaded);
    QVERIFY(source.profile.has_value());
    route::Alignment alignment = source.alignment;
    alignment.name = "superelevation_road";  // the window names the road by its file, as route landxml does not
    QString expected = QString::fromStdString(route::landXmlText(
        alignment, *source.profile, source.ground, source.crossSection,
        route::currentLandXmlStamp(QCoreApplication::applicationVersion().toStdString())));
    // The two texts are stamped at different moments, so each date and time pair is cut from both
    // before they are compared. The rest of the stamp stays in the comparison.
    const QRegularExpression stamp(QStringLiteral(" date=\"[^\"]*\" time=\"[^\"]*\""));
    exported.replace(stamp, QString());
    expected.replace(stamp, QString());
    QCOMPARE(exported, expected);
    // Equal texts could still both lack these parts, so they are counted as well: one of each for
    // the road's two curves. The trailing space keeps longer tag names out of the count.
    QCOMPARE(exported.count(QStringLiteral("<Superelevation ")), 2);
    QCOMPARE(exported.count(QStringLiteral("<WideningLane ")), 2);
    QVERIFY(exported.contains(QStringLiteral("<ProfAlign")));
    window.finish();
}

// superelevation_road.csv written as LandXML (both curves' <Superelevation>
// and <WideningLane>, no normal section) opened in the window: the window's
// section is the one route stakes takes from the same file, its curves the
// file's; 导出 LandXML… writes them back; 保存 as a 线元表 says that they
// are not written there.
void RouteLandXmlTest::aLandXmlRoadsOwnSuperelevationIsTheWindowsSection()
{
    const route::RouteSource csv =
        route::loadRoute(QFile::encodeName(QStringLiteral(TAVRELOV_ROUTE_FILES_DIR "/superelevation_road.csv")).toStdString(),
                         std::nullopt);
    QVERIFY(csv.profile.has_value());
    QCOMPARE(csv.crossSection.curves.size(), std::size_t{2});
    const QString path = dir_.filePath(QStringLiteral("超高路线.xml"));
    writeFile(path, QByteArray::fromStdString(route::landXmlText(csv.alignment, *csv.profile, csv.ground,
                                                                 csv.crossSection, route::currentLandXmlStamp("test"))));
    // This reading, not the CSV's, is the reference for the window below, since both then start
    // from the same LandXML text.
    const route::RouteSource xml = route::loadRoute(QFile::encodeName(path).toStdString(), std::nullopt);
    QCOMPARE(xml.outcome, route::RouteSourceOutcome::Loaded);
    QCOMPARE(xml.crossSection.curves.size(), std::size_t{2});

    test::WindowUnderTest window;
    RouteWindow& route = openWindow(window);
    QVERIFY(route.openFile(path));
    QVERIFY(settled(route));
    const std::optional<route::CrossSection> section = route.roadSection();
    QVERIFY(section.has_value());
    QVERIFY(*section == xml.crossSection);

    route.exportLandXml();
    QFile written(dir_.filePath(QStringLiteral("导出的路线.xml")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString exported = QString::fromUtf8(written.readAll());
    QCOMPARE(exported.count(QStringLiteral("<Superelevation ")), 2);
    QCOMPARE(exported.count(QStringLiteral("<WideningLane ")), 2);
    const route::RouteSource back = route::loadRoute(QFile::encodeName(written.fileName()).toStdString(), std::nullopt);
    // Only the curves are compared after the second trip through a file, while the window's
    // section above had to match as a whole.
    QVERIFY(back.crossSection.curves == xml.crossSection.curves);

    RouteWindowDialogs saving;
    saving.askSaveFileName = [&](QWidget&, const QString&) { return dir_.filePath(QStringLiteral("超高线元表.csv")); };
    route.setDialogs(std::move(saving));
    QVERIFY(route.save());
    const auto* status = route.findChild<QLabel*>(QStringLiteral("routeStatus"));
    QVERIFY(status != nullptr);
    // The count in the message is that of the two curves which the 线元表 leaves out, so saving
    // succeeds but tells the user what is missing.
    QVERIFY2(status->text().contains(QStringLiteral("2 条曲线的超高与加宽未写入")), qPrintable(status->text()));

    // A road of another file has no such curves.
    const QString csvCopy = dir_.filePath(QStringLiteral("交点表.csv"));
    writeFile(csvCopy, kRoadCsv);
    QVERIFY(route.openFile(csvCopy));
    QVERIFY(settled(route));
    // The section belongs to the road, not to the window: opening kRoadCsv, which has none, must
    // clear what the LandXML road brought.
    QVERIFY(!route.roadSection().has_value());
    window.finish();
}

void RouteLandXmlTest::aDroppedLandXmlFileOpens()
{
    test::WindowUnderTest window;
    RouteWindow& route = openWindow(window);
    route::Alignment one = road().alignment;
    one.name = "A1";
    const QString path = dir_.filePath(QStringLiteral("拖入.xml"));
    writeFile(path, QByteArray::fromStdString(route::landXmlText(one, {})));
    // The events keep only a pointer to the mime data, so it is declared before them and outlives
    // both.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = route.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Both events go straight to the window, without a real drag. sendEvent returns after the
    // handler has run, so the acceptance can be read on the next line; the drop is sent only once
    // the enter was accepted.
    QApplication::sendEvent(&route, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&route, &drop);
    QVERIFY(route.showsElements());
    QCOMPARE(route.elementGrid().rowCount(), 7);
    window.finish();
}

void RouteLandXmlTest::severalAlignmentsAskWhichOneAndACancelOpensNone()
{
    const route::JdRoute computed = road();
    const QString path = dir_.filePath(QStringLiteral("两条路线.xml"));
    writeFile(path, twoAlignments(computed.alignment));
    QVERIFY(isLandXmlFile(path));

    QStringList offered;
    QStringList described;
    const LandXmlOpening opened = openLandXml(path, [&](const QStringList& names, const QStringList& details) {
        offered = names;
        described = details;
        return std::optional<QString>(QStringLiteral("B2"));
    });
    // The inner parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    QCOMPARE(offered, (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
    // Each with its length and start, as the chooser shows them.
    const double length = route::endStation(computed.alignment) - route::startStation(computed.alignment);
    QCOMPARE(described.size(), 2);
    for (const QString& detail : described) {
        // The length is compared to three decimals, but of the start only the K is checked, so the
        // station itself is not tested here.
        QVERIFY2(detail.startsWith(QStringLiteral("长 %1 m，起点 K").arg(length, 0, 'f', 3)), qPrintable(detail));
    }
    QVERIFY2(opened.failure.isEmpty(), qPrintable(opened.failure));
    QVERIFY(opened.route != nullptr);
    QCOMPARE(opened.alignmentName, QStringLiteral("B2"));
    QVERIFY(opened.route->computed);
    QCOMPARE(opened.route->route.alignment.elements.size(), computed.alignment.elements.size());

    const LandXmlOpening cancelled = openLandXml(path, [](const QStringList&, const QStringList&) { return std::optional<QString>(); });
    // A cancel is told apart from a failure by the flag: no route in either case, but here no
    // reason to show, while a broken file gives a reason and leaves the flag unset.
    QVERIFY(cancelled.cancelled);
    QVERIFY(cancelled.route == nullptr);
    QVERIFY(cancelled.failure.isEmpty());

    // One alignment: no question asked.
    route::Alignment one = computed.alignment;
    one.name = "A1";
    const QString single = dir_.filePath(QStringLiteral("一条.xml"));
    writeFile(single, QByteArray::fromStdString(route::landXmlText(one, {})));
    bool asked = false;
    const LandXmlOpening direct = openLandXml(single, [&](const QStringList&, const QStringList&) {
        asked = true;
        return std::optional<QString>();
    });
    QVERIFY(!asked);
    QVERIFY(direct.route != nullptr);
}

void RouteLandXmlTest::aFileThatIsNoAlignmentSaysWhy()
{
    const QString path = dir_.filePath(QStringLiteral("坏文件.xml"));
    // The text breaks off inside a start tag, so it is not well-formed XML and reading fails
    // before any alignment could be offered.
    writeFile(path, "<LandXML><Alignments><Alignment name=\"x\"");
    const LandXmlOpening opened = openLandXml(path, [](const QStringList&, const QStringList&) { return std::optional<QString>(); });
    QVERIFY(opened.route == nullptr);
    QVERIFY(!opened.cancelled);
    QVERIFY2(opened.failure.contains(QStringLiteral("坏文件.xml")), qPrintable(opened.failure));
}

void RouteLandXmlTest::exportReadsBackTheSameRoad()
{
    const route::JdRoute computed = road();
    const QString path = dir_.filePath(QStringLiteral("导出.xml"));
    // An empty string means the file was written; otherwise the return value is the reason, as the
    // test of the failed export reads it.
    QCOMPARE(writeLandXml(computed.alignment, {}, {}, {}, path), QString());
    const LandXmlOpening opened = openLandXml(path, [](const QStringList&, const QStringList&) { return std::optional<QString>(); });
    QVERIFY2(opened.route != nullptr, qPrintable(opened.failure));
    const auto& back = opened.route->route.alignment.elements;
    QCOMPARE(back.size(), computed.alignment.elements.size());
    // The elements are compared one by one at their end points, so a shift is caught at the
    // element where it arises. The coordinates, in the millions, have passed through text, hence a
    // tolerance of 1e-4 instead of equality. The size check above keeps the index valid for both
    // lists.
    for (std::size_t i = 0; i < back.size(); ++i) {
        const route::Pose a = route::endPose(back[i]);
        const route::Pose b = route::endPose(computed.alignment.elements[i]);
        QVERIFY(std::hypot(a.point.x - b.point.x, a.point.y - b.point.y) < 1e-4);
        QCOMPARE(back[i].kind, computed.alignment.elements[i].kind);
    }
}

void RouteLandXmlTest::aFailedExportNamesThePath()
{
    const route::JdRoute computed = road();
    // The folder in this path does not exist and the writer is not expected to create it, so the
    // write must fail.
    const QString path = dir_.filePath(QStringLiteral("没有这个文件夹/导出.xml"));
    const QString text = writeLandXml(computed.alignment, {}, {}, {}, path);
    // The reason may show the path with the platform's separators or with Qt's forward slashes;
    // either will do.
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)) || text.contains(path), qPrintable(text));
    QVERIFY(!QFile::exists(path));
}

void RouteLandXmlTest::chooserOffersTheNamesInFileOrder()
{
    // The second list runs parallel to the first: entry i describes name i. The dialog is never
    // shown, as its list is filled on construction.
    AlignmentChooser chooser(QStringLiteral("两条路线.xml"), {QStringLiteral("A1"), QStringLiteral("B2")},
                             {QStringLiteral("长 1200.000 m，起点 K2+845.918"), QStringLiteral("长 80.000 m，起点 K0-050.000")});
    QCOMPARE(chooser.list().count(), 2);
    // Each alignment's length and start beside its name; the name is chosen.
    QCOMPARE(chooser.list().item(0)->text(), QStringLiteral("A1（长 1200.000 m，起点 K2+845.918）"));
    QCOMPARE(chooser.list().item(1)->text(), QStringLiteral("B2（长 80.000 m，起点 K0-050.000）"));
    // The first name is chosen before anything is clicked, and chosen() gives the bare name
    // without the details that the item's text adds.
    QCOMPARE(chooser.chosen(), QStringLiteral("A1"));
    chooser.list().setCurrentRow(1);
    QCOMPARE(chooser.chosen(), QStringLiteral("B2"));
}

// Supplies main() with the application object the widgets need and runs the private slots in the
// order they are declared. The .moc include below is required because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(RouteLandXmlTest)
#include "tst_route_landxml.moc"
