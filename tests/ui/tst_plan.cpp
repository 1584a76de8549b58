// The plan window (平面图) on the real window: opened with F3 and from the
// report boxes, drawn from the last press of 计算 with X north up the screen,
// saved as PNG and SVG, and empty with a word of why after a failed press.

#include <algorithm>
#include <cmath>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QXmlStreamReader>

#include "chainage_label.h"
#include "export_actions.h"
#include "plan_export.h"
#include "plan_painter.h"
#include "plan_view.h"
#include "plan_window.h"
#include "print_output.h"
#include "window_under_test.h"

using tav::PlanView;
using tav::PlanWindow;
using tav::test::WindowUnderTest;

namespace {

QPoint pixelOf(const tav::plan::ViewTransform& view, tav::Point ground)
{
    const tav::plan::ScreenPoint at = tav::plan::toScreen(view, ground);
    return {static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))};
}

const tav::plan::MainMark& mark(const PlanView& view, const char* name)
{
    const auto& marks = view.model()->marks;
    const auto found = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.name == name; });
    if (found == marks.end()) qFatal("no main point %s", name);
    return *found;
}

int countColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return count;
}

}  // namespace

class PlanTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        window_ = std::make_unique<WindowUnderTest>();
        tav::attachPlanView(window_->form());
    }
    void cleanup()
    {
        window_->finish();
        window_.reset();
    }

    void opensWithF3AndFromBothReportBoxes();
    void everyMainPointHasItsMarkerWhereItIsDrawn_data();
    void everyMainPointHasItsMarkerWhereItIsDrawn();
    void leftTurnBulgesToTheOtherSideOfTheIncomingStraight();
    void knownCoordinateAtKnownPixel();
    void svgHoldsTheMainPointLabels();
    void pngIsTheViewAndAFailedWriteNamesTheFile();
    void printsTheWholePlanAtAUsualScale();
    void saveDialogRemembersItsFolderAndAFailedSaveSaysWhy();
    void printToAFileGoesThroughTheWriterAndAFailureSaysWhy();
    void printToAPrinterThatIsNotThereSaysWhich();
    void followsEveryPressAndAFailedPressEmptiesIt();
    void wheelZoomsAboutTheCursorDragPansKeysFit();
    void statusLineNamesTheNearestStakeAndOffset();

private:
    PlanView& pressAndOpen(const char* turnOption);
    std::unique_ptr<WindowUnderTest> window_;
};

PlanView& PlanTest::pressAndOpen(const char* turnOption)
{
    window_->leaveStakeIntervalBox();
    window_->click(turnOption);
    window_->click("cmd1");
    PlanWindow& plan = tav::openPlanWindow(window_->form());
    plan.resize(1000, 720);
    if (!QTest::qWaitForWindowExposed(&plan)) qWarning("the plan window was not exposed");
    QCoreApplication::processEvents();
    return plan.view();
}

void PlanTest::opensWithF3AndFromBothReportBoxes()
{
    auto* action = window_->form().findChild<QAction*>(QStringLiteral("planViewAction"));
    QVERIFY(action != nullptr);
    QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F3));
    for (const char* box : {"txtkpt", "txtrlt"}) QVERIFY(window_->report(box)->actions().contains(action));

    QTest::keyClick(&window_->form(), Qt::Key_F3);
    auto* plan = window_->form().findChild<PlanWindow*>(QStringLiteral("planWindow"));
    QVERIFY(plan != nullptr);
    QTRY_VERIFY(plan->isVisible());
    // Nothing calculated yet: an empty plan.
    QVERIFY(plan->view().model() == nullptr);
    plan->close();
    // The report box's menu entry opens the same window again.
    action->trigger();
    QTRY_VERIFY(plan->isVisible());
    QCOMPARE(window_->form().findChildren<PlanWindow*>().size(), 1);
}

void PlanTest::everyMainPointHasItsMarkerWhereItIsDrawn_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("right turn") << QStringLiteral("opn2");
    QTest::newRow("left turn") << QStringLiteral("opn1");
}

// The pixel under each main point (and JD) is the marker's colour, and along
// the row through it that colour is found at the marker only.
void PlanTest::everyMainPointHasItsMarkerWhereItIsDrawn()
{
    QFETCH(QString, option);
    PlanView& view = pressAndOpen(option.toLatin1().constData());
    QVERIFY(view.model() != nullptr);
    const QImage image = view.renderImage();
    const QColor marker = tav::planColours().marker;
    const QColor background = tav::planColours().background;
    QCOMPARE(view.model()->marks.size(), std::size_t{7});
    for (const auto& m : view.model()->marks) {
        const QPoint at = pixelOf(view.viewTransform(), m.position);
        QVERIFY2(image.rect().contains(at), m.name.c_str());
        QCOMPARE(image.pixelColor(at), marker);
        int backgroundPixels = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor seen = image.pixelColor(x, at.y());
            if (std::abs(x - at.x()) > 6 && seen == marker) {
                // Only where another main point stands on the same row.
                bool other = false;
                for (const auto& n : view.model()->marks) {
                    const QPoint p = pixelOf(view.viewTransform(), n.position);
                    other = other || (std::abs(p.y() - at.y()) <= 6 && std::abs(p.x() - x) <= 6);
                }
                QVERIFY2(other, qPrintable(QStringLiteral("marker colour off %1 at x %2").arg(QString::fromStdString(m.name)).arg(x)));
            }
            backgroundPixels += seen == background ? 1 : 0;
        }
        QVERIFY(backgroundPixels > image.width() / 2);
    }
}

// Arc pixels lie to the right of the incoming straight (previous HZ toward
// JD) for a right turn, to the left for a left turn; a mirrored plan would
// swap them.
void PlanTest::leftTurnBulgesToTheOtherSideOfTheIncomingStraight()
{
    int sides[2] = {0, 0};
    for (const int turn : {1, -1}) {
        PlanView& view = pressAndOpen(turn > 0 ? "opn2" : "opn1");
        const QImage image = view.renderImage();
        const QPoint prev = pixelOf(view.viewTransform(), mark(view, "前HZ").position);
        const QPoint jd = pixelOf(view.viewTransform(), mark(view, "JD").position);
        const double tx = jd.x() - prev.x();
        const double ty = jd.y() - prev.y();
        int right = 0;
        int left = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The arc's red, blended with the white at its edges.
                const QColor seen = image.pixelColor(x, y);
                if (!(seen.red() > 150 && seen.green() < 90 && seen.blue() < 90)) continue;
                // Screen y grows downward: right of travel is (-ty, tx).
                const double side = (x - prev.x()) * -ty + (y - prev.y()) * tx;
                (side > 0 ? right : left) += 1;
            }
        }
        QVERIFY(right + left > 200);
        sides[turn > 0 ? 0 : 1] = right - left;
        QVERIFY2((right > 20 * left) == (turn > 0) || (left > 20 * right) == (turn < 0),
                 qPrintable(QStringLiteral("turn %1: %2 right, %3 left").arg(turn).arg(right).arg(left)));
        window_->finish();
        window_.reset();
        init();
    }
    QVERIFY(sides[0] > 0);
    QVERIFY(sides[1] < 0);
}

// ZH in the middle of the view at half a pixel a metre: ZH's marker is at
// the middle pixel and JD's where its distances north and east put it.
void PlanTest::knownCoordinateAtKnownPixel()
{
    PlanView& view = pressAndOpen("opn2");
    const tav::Point zh = mark(view, "ZH").position;
    const tav::Point jd{4041133.369, 495595.535};
    view.setViewTransform({zh, 0.5, {static_cast<double>(view.width()), static_cast<double>(view.height())}});
    const QImage image = view.renderImage();
    const QColor marker = tav::planColours().marker;
    const QPoint middle(view.width() / 2, view.height() / 2);
    QCOMPARE(image.pixelColor(middle), marker);
    // East to the right, north up.
    const QPoint expected(static_cast<int>(std::floor(middle.x() + (jd.y - zh.y) * 0.5)),
                          static_cast<int>(std::floor(middle.y() - (jd.x - zh.x) * 0.5)));
    QVERIFY(image.rect().contains(expected));
    QCOMPARE(image.pixelColor(expected), marker);
    // The mirror image of that point is not a marker.
    const QPoint mirrored(2 * middle.x() - expected.x(), expected.y());
    QVERIFY(image.pixelColor(mirrored) != marker);
}

// The texts of an SVG drawing, one per group: the painter writes a label
// written in two scripts (前 and HZ K2+845.918) as neighbouring text
// elements of one group.
QStringList svgTexts(const QByteArray& svg, QString* error)
{
    QStringList texts;
    QXmlStreamReader reader(svg);
    QString current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("text")) {
            current += reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == QStringLiteral("g") && !current.isEmpty()) {
            texts.append(current);
            current.clear();
        }
    }
    if (reader.hasError()) *error = reader.errorString();
    return texts;
}

void PlanTest::svgHoldsTheMainPointLabels()
{
    PlanView& view = pressAndOpen("opn2");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.svg"));
    tav::writePlanSvg(view, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString error;
    const QStringList texts = svgTexts(file.readAll(), &error);
    QCOMPARE(error, QString());
    for (const auto& m : view.model()->marks) {
        const QString label = QString::fromStdString(m.name + " " + tav::plan::chainageLabel(m.chainage, 3));
        QVERIFY2(texts.contains(label), qPrintable(label));
    }
    QVERIFY(texts.contains(QStringLiteral("ZH K3+217.403")));
    QVERIFY(texts.contains(QStringLiteral("前HZ K2+845.918")));
    QVERIFY(texts.contains(QStringLiteral("×高速公路×段  平面图")));
    // The kilometre stake, the first of the stake labels to be placed.
    QVERIFY(texts.contains(QStringLiteral("K3+000")));
}

void PlanTest::pngIsTheViewAndAFailedWriteNamesTheFile()
{
    PlanView& view = pressAndOpen("opn2");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.png"));
    tav::writePlanPng(view, path);
    QImage written;
    QVERIFY(written.load(path, "PNG"));
    QCOMPARE(written.size(), view.size() * view.devicePixelRatioF());
    const QPoint qz = pixelOf(view.viewTransform(), mark(view, "QZ").position);
    QCOMPARE(written.pixelColor(qz), tav::planColours().marker);

    const QString nowhere = dir.filePath(QStringLiteral("no such folder/plan.png"));
    try {
        tav::writePlanPng(view, nowhere);
        QFAIL("a PNG in a missing folder was written");
    } catch (const tav::WriteFailure& failure) {
        QCOMPARE(failure.kind(), tav::WriteFailureKind::NoSuchFolder);
        QCOMPARE(tav::writeFailedText(failure), QStringLiteral("无法写入文件“%1”：文件夹不存在").arg(nowhere));
    }
    QVERIFY(!QFile::exists(nowhere));
    // The earlier file is as it was.
    QImage again;
    QVERIFY(again.load(path, "PNG"));
    QCOMPARE(again, written);
}

// The worked example, 1142 m from south to north, on A4 landscape: 1:5000
// would need 228 mm of paper, so 1:10000.
void PlanTest::printsTheWholePlanAtAUsualScale()
{
    PlanView& view = pressAndOpen("opn2");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    QCOMPARE(tav::printPlan(printer, *view.model()), std::optional<double>(10000.0));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
}

// The plan's save dialog starts in the folder last saved to, as the main
// exports do; a failed save says 导出失败 with the file and the reason.
void PlanTest::saveDialogRemembersItsFolderAndAFailedSaveSaysWhy()
{
    pressAndOpen("opn2");
    PlanWindow& plan = tav::openPlanWindow(window_->form());
    QTemporaryDir dir;
    QList<tav::SaveFileRequest> asked;
    QString answer = dir.filePath(QStringLiteral("plan."));  // a trailing dot typed
    tav::ExportDialogs dialogs;
    dialogs.askSaveFileName = [&](QWidget&, const tav::SaveFileRequest& request) {
        asked.append(request);
        return std::optional<tav::SaveFileChoice>(tav::SaveFileChoice{answer, 0});
    };
    plan.setDialogs(dialogs);

    plan.savePng();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(QFileInfo(asked.back().suggestedPath).absolutePath(), QDir::homePath());
    QImage written;
    QVERIFY(written.load(dir.filePath(QStringLiteral("plan.png")), "PNG"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.png")});

    answer = dir.filePath(QStringLiteral("missing/plan.svg"));
    window_->boxes().expect(QStringLiteral("导出失败"),
                            QStringLiteral("无法写入文件“%1”：文件夹不存在").arg(answer));
    plan.saveSvg();
    QTRY_COMPARE(window_->boxes().seenCount(), 2);  // the turn prompt, then this
    QCOMPARE(asked.size(), 2);
    QCOMPARE(QFileInfo(asked.back().suggestedPath).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(QFileInfo(asked.back().suggestedPath).fileName(), QStringLiteral("平面图.svg"));
}

// 打印… to a file (the print dialog's PDF output) writes the whole PDF
// through the writer, replacing the old one; into a missing folder it says
// 打印失败 with the path and the reason and writes nothing.
void PlanTest::printToAFileGoesThroughTheWriterAndAFailureSaysWhy()
{
    pressAndOpen("opn2");
    PlanWindow& plan = tav::openPlanWindow(window_->form());
    QTemporaryDir dir;
    QString printTo = dir.filePath(QStringLiteral("plan.pdf"));
    tav::ExportDialogs dialogs;
    dialogs.askPrinter = [&](QWidget&, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        return true;
    };
    plan.setDialogs(dialogs);
    {
        QFile old(printTo);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    plan.print();
    QFile file(printTo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.pdf")});

    printTo = dir.filePath(QStringLiteral("missing/plan.pdf"));
    window_->boxes().expect(QStringLiteral("打印失败"), QStringLiteral("无法打印到“%1”：文件夹不存在").arg(printTo));
    plan.print();
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    QVERIFY(!QFile::exists(printTo));
}

// A printer the system does not know is named in 打印失败 rather than
// printing nowhere without a word. Without a print system the toolkit drops
// the unknown name and is left with a PDF printer that has no file: that
// printer cannot start, and says so.
void PlanTest::printToAPrinterThatIsNotThereSaysWhich()
{
    pressAndOpen("opn2");
    PlanWindow& plan = tav::openPlanWindow(window_->form());
    const auto choose = [](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(QStringLiteral("no-such-printer"));
    };
    tav::ExportDialogs dialogs;
    dialogs.askPrinter = [&choose](QWidget&, QPrinter& printer) {
        choose(printer);
        return true;
    };
    plan.setDialogs(dialogs);
    QPrinter probe;
    choose(probe);
    if (probe.printerName() == QStringLiteral("no-such-printer")) {
        window_->boxes().expect(QStringLiteral("打印失败"),
                                QStringLiteral("无法打印到“no-such-printer”：系统中没有这台打印机"));
    } else {
        QCOMPARE(probe.outputFileName(), QString());
        window_->boxes().expect(QStringLiteral("打印失败"),
                                QStringLiteral("无法打印到“默认打印机”：打印机未能开始打印（可能已停止或不接受作业）"));
    }
    plan.print();
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
}

// Each press redraws the plan; a failed press leaves it empty, saying why,
// as the report boxes then hold nothing new to draw.
void PlanTest::followsEveryPressAndAFailedPressEmptiesIt()
{
    PlanView& view = pressAndOpen("opn2");
    const double firstQZ = mark(view, "QZ").chainage;

    window_->box("txtR")->setText(QStringLiteral("800"));
    window_->click("cmd1");
    QVERIFY(view.model() != nullptr);
    QVERIFY(std::abs(mark(view, "QZ").chainage - firstQZ) > 1);

    window_->box("txtKf")->setText(QStringLiteral("abc"));
    window_->boxes().expect(QStringLiteral("Tavrelov2.0"),
                            QStringLiteral("运行时错误 '13':\n\n类型不匹配\n\n前HZ点 桩号：“abc” 不是数字。桩号填一个数（米），"
                                           "例如 2845.918，或写成 K2+845.918，不带单位。"));
    window_->click("cmd1");
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    QVERIFY(view.model() == nullptr);
    const QImage empty = view.renderImage();
    QCOMPARE(countColour(empty, tav::planColours().marker), 0);
    QCOMPARE(countColour(empty, tav::planColours().arc), 0);
    // The message stands in the middle of the view.
    const QRect middle(empty.width() / 4, empty.height() / 3, empty.width() / 2, empty.height() / 3);
    QVERIFY(countColour(empty.copy(middle), tav::planColours().background) < middle.width() * middle.height());
    QVERIFY(!tav::emptyPlanText().isEmpty());
}

void PlanTest::wheelZoomsAboutTheCursorDragPansKeysFit()
{
    PlanView& view = pressAndOpen("opn2");
    const tav::plan::ViewTransform fitted = view.viewTransform();
    const QPointF cursor(300, 200);
    const tav::Point under = tav::plan::toGround(fitted, {cursor.x(), cursor.y()});

    QWheelEvent wheel(cursor, view.mapToGlobal(cursor), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    QCOMPARE(view.viewTransform().pixelsPerMetre, fitted.pixelsPerMetre * 1.25);
    const tav::plan::ScreenPoint still = tav::plan::toScreen(view.viewTransform(), under);
    QVERIFY(std::abs(still.x - cursor.x()) < 1e-6 && std::abs(still.y - cursor.y()) < 1e-6);

    // A drag of (40, -30) moves the drawing with the mouse.
    const tav::plan::ViewTransform beforeDrag = view.viewTransform();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(500, 400));
    QMouseEvent move(QEvent::MouseMove, QPointF(540, 370), view.mapToGlobal(QPointF(540, 370)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(540, 370));
    const tav::plan::ScreenPoint moved = tav::plan::toScreen(view.viewTransform(), beforeDrag.centre);
    QVERIFY(std::abs(moved.x - (view.width() / 2.0 + 40)) < 1e-6);
    QVERIFY(std::abs(moved.y - (view.height() / 2.0 - 30)) < 1e-6);

    QTest::keyClick(&view, Qt::Key_Minus);
    QCOMPARE(view.viewTransform().pixelsPerMetre, fitted.pixelsPerMetre);
    QTest::keyClick(&view, Qt::Key_Right);
    QVERIFY(view.viewTransform().centre.y > fitted.centre.y);
    QTest::keyClick(&view, Qt::Key_F);
    QCOMPARE(view.viewTransform().centre.x, fitted.centre.x);
    QCOMPARE(view.viewTransform().centre.y, fitted.centre.y);
    QTest::keyClick(&view, Qt::Key_Plus);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(view.viewTransform().pixelsPerMetre, fitted.pixelsPerMetre);
}

void PlanTest::statusLineNamesTheNearestStakeAndOffset()
{
    PlanView& view = pressAndOpen("opn2");
    // Close in on the arc stake 3+600, 5 m to the right of it.
    const auto& stations = view.model()->stations;
    const auto stake = std::find_if(stations.begin(), stations.end(), [](const auto& s) { return s.chainage == 3600; });
    QVERIFY(stake != stations.end());
    const tav::Point target{stake->centre.x - 5 * std::sin(stake->azimuth), stake->centre.y + 5 * std::cos(stake->azimuth)};
    view.setViewTransform({target, 50, {static_cast<double>(view.width()), static_cast<double>(view.height())}});
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, middle, view.mapToGlobal(middle), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    auto* line = window_->form().findChild<QLabel*>(QStringLiteral("planCursor"));
    QVERIFY(line != nullptr);
    QVERIFY2(line->text().contains(QStringLiteral("K3+600  右 5.000 m  前 0.000 m")), qPrintable(line->text()));
    QVERIFY(line->text().startsWith(QStringLiteral("X %1  Y %2").arg(target.x, 0, 'f', 3).arg(target.y, 0, 'f', 3)));
}

QTEST_MAIN(PlanTest)
#include "tst_plan.moc"
