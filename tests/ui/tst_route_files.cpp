// The route window's files as a surveyor keeps them: 另存为 has its key on
// every platform, and every failure box of the window carries the window's
// title.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "jd_table_file.h"
#include "route_landxml.h"
#include "route_panels.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "window_under_test.h"

using tav::route_window::RouteWindow;
using tav::route_window::RouteWindowDialogs;
using namespace tav::test;

class RouteFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("tavrelov-test"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_route_files"));
        QSettings().clear();
        QVERIFY(dir_.isValid());
    }
    void init() { window_ = std::make_unique<WindowUnderTest>(); tav::route_window::attachRouteWindow(window_->form()); }
    void cleanup()
    {
        if (auto* route = window_->form().findChild<RouteWindow*>(QStringLiteral("routeWindow")))
            route->undoStack().setClean();
        window_->finish();
        window_.reset();
    }

    void saveAsHasItsKeyWhereThePlatformGivesNone();
    void everyFailureBoxCarriesTheWindowsTitle();
    void aTableWithProblemsSavesEveryCellAsTyped();

private:
    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
};

void RouteFilesTest::saveAsHasItsKeyWhereThePlatformGivesNone()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    // On a plain X11 session, as on this offscreen platform, the toolkit's
    // standard 另存为 key is none at all.
    const QKeySequence ctrlShiftS(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    auto* action = route.findChild<QAction*>(QStringLiteral("routeSaveAs"));
    QVERIFY(action != nullptr);
    QVERIFY2(action->shortcuts().contains(ctrlShiftS), qPrintable(action->shortcut().toString()));

    int asked = 0;
    RouteWindowDialogs dialogs;
    dialogs.askSaveFileName = [&asked](QWidget&, const QString&) {
        ++asked;
        return QString();
    };
    route.setDialogs(dialogs);
    route.jdGrid().writeBlock(0, 0, exampleRoadCells(), QStringLiteral("粘贴"));
    for (QWidget* focus : {static_cast<QWidget*>(&route.jdView()), static_cast<QWidget*>(&route.curveTableView())}) {
        focus->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QCOMPARE(asked, 2);
}

void RouteFilesTest::everyFailureBoxCarriesTheWindowsTitle()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString csv = dir_.filePath(QStringLiteral("题目.csv"));
    QVERIFY(writeTestFile(csv, exampleRoadCsv()));
    QVERIFY(route.openFile(csv));
    QVERIFY(routeSettled(route));
    QVERIFY(route.shown()->computed);

    const QString title = QString::fromUtf8(tav::route_window::kRouteBoxTitle);
    QCOMPARE(title, QStringLiteral("路线"));
    // A LandXML file that cannot be written, as the window's other failures.
    const QString nowhere = dir_.filePath(QStringLiteral("没有这个文件夹/路线.xml"));
    RouteWindowDialogs dialogs;
    dialogs.askLandXmlFileName = [&nowhere](QWidget&, const QString&) { return nowhere; };
    dialogs.askPointFileName = [this](QWidget&, const QString&, const QString&) {
        return dir_.filePath(QStringLiteral("没有这个文件夹/逐桩.csv"));
    };
    route.setDialogs(dialogs);
    tav::route::Alignment named = route.shown()->route.alignment;
    named.name = "题目";
    window_->boxes().expect(title, tav::route_window::writeLandXml(named, nowhere));
    route.exportLandXml();
    window_->boxes().expect(title, QStringLiteral("没有可导出的逐桩坐标：请先按“计算逐桩坐标”。"));
    route.stakePanel().exportPoints();
    window_->boxes().expect(title, QStringLiteral("路线已修改，是否保存？"), QMessageBox::Cancel);
    route.jdGrid().writeBlock(1, 4, {{QStringLiteral("1000")}}, QStringLiteral("输入"));
    route.close();
    QTRY_COMPARE(window_->boxes().seenCount(), 3);
    for (const auto& box : window_->boxes().seen()) QCOMPARE(box.title, title);
}

// A table that does not compute yet is saved as typed; each cell, a line
// break pasted from a spreadsheet cell among them, reads back whole and in
// its own column.
void RouteFilesTest::aTableWithProblemsSavesEveryCellAsTyped()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    QList<QStringList> cells = exampleRoadCells();
    cells[0][0] = QStringLiteral("B\rP");
    cells[1][0] = QStringLiteral("J;D\t1,\"主\"");
    cells[1][4] = QStringLiteral("1l00");  // not a number: the table has a problem
    cells[2][0] = QStringLiteral("E\r\nP\n");
    route.jdGrid().writeBlock(0, 0, cells, QStringLiteral("粘贴"));
    const QString path = dir_.filePath(QStringLiteral("有问题.csv"));
    RouteWindowDialogs dialogs;
    dialogs.askSaveFileName = [&path](QWidget&, const QString&) { return path; };
    route.setDialogs(dialogs);
    QVERIFY(route.saveAs());

    const QByteArray bytes = readTestFile(path);
    const tav::route::JdTableReading read = tav::route::readJdTableText(bytes.toStdString(), "有问题");
    QCOMPARE(read.rowTexts.size(), std::size_t{3});
    for (std::size_t i = 0; i < 3; ++i) {
        const QStringList& typed = cells[static_cast<qsizetype>(i)];
        const tav::route::JdRowTexts& back = read.rowTexts[i];
        QCOMPARE(QString::fromStdString(back.name), typed[0].trimmed());
        QCOMPARE(QString::fromStdString(back.x), typed[1]);
        QCOMPARE(QString::fromStdString(back.y), typed[2]);
        QCOMPARE(QString::fromStdString(back.radius), typed[4]);
    }
}

QTEST_MAIN(RouteFilesTest)
#include "tst_route_files.moc"
