// The route window as a surveyor reaches its output: every pair of side
// stakes on the screen, in the files and on paper; a JD sent to the
// single-curve window across a 断链; lists of 正算 and 反算 that go on past
// a bad line; and the small things a new user meets first.

#include <cmath>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUndoStack>

#include "jd_grid_table.h"
#include "route_panels.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "table_pages.h"
#include "window_under_test.h"

using tav::route_window::RoutePanel;
using tav::route_window::RouteWindow;
using tav::route_window::RouteWindowDialogs;
using namespace tav::test;

namespace {

QStringList headingsOf(const QAbstractItemModel& model)
{
    QStringList headings;
    for (int c = 0; c < model.columnCount(); ++c) headings.append(model.headerData(c, Qt::Horizontal).toString());
    return headings;
}

QStringList rowOf(const QAbstractItemModel& model, int row)
{
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c) cells.append(model.index(row, c).data().toString());
    return cells;
}

// The row whose first cell is `name`, or -1.
int rowNamed(const QAbstractItemModel& model, const QString& name)
{
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.index(r, 0).data().toString() == name) return r;
    return -1;
}

double distance(const QStringList& cells, int x1, int x2)
{
    return std::hypot(cells[x1].toDouble() - cells[x2].toDouble(), cells[x1 + 1].toDouble() - cells[x2 + 1].toDouble());
}

}  // namespace

class RouteReachTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("tavrelov-test"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_route_reach"));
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
        if (auto* route = window_->form().findChild<RouteWindow*>(QStringLiteral("routeWindow")))
            route->undoStack().setClean();
        window_->finish();
        window_.reset();
    }

    void everySideStakePairOnTheScreenInTheFilesAndOnPaper();

private:
    RouteWindow& openRoad(const QString& fileName, const QByteArray& bytes)
    {
        RouteWindow& route = openRouteWindowUnderTest(*window_);
        const QString path = dir_.filePath(fileName);
        if (!writeTestFile(path, bytes) || !route.openFile(path) || !routeSettled(route))
            qWarning("the road did not open");
        return route;
    }

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
};

void RouteReachTest::everySideStakePairOnTheScreenInTheFilesAndOnPaper()
{
    RouteWindow& route = openRoad(QStringLiteral("两组边桩.csv"), exampleRoadCsv());
    auto& stakes = route.stakePanel();
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("7.5,7.5;15,15"));
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeTo"))->setText(QStringLiteral("K3+000"));
    QVERIFY(stakes.compute());

    // On the screen: the single curve's columns first, then the 15 m pair.
    const QAbstractItemModel& shown = *stakes.results().model();
    const QStringList headings = headingsOf(shown);
    const QStringList first{QStringLiteral("点名"),    QStringLiteral("X坐标"),   QStringLiteral("Y坐标"),
                            QStringLiteral("切线方位角(度.分秒)"), QStringLiteral("切线方位角"),
                            QStringLiteral("左边桩X"), QStringLiteral("左边桩Y"), QStringLiteral("右边桩X"),
                            QStringLiteral("右边桩Y")};
    QCOMPARE(headings.mid(0, 9), first);
    QCOMPARE(headings.mid(9, 4), (QStringList{QStringLiteral("左边桩X2"), QStringLiteral("左边桩Y2"),
                                               QStringLiteral("右边桩X2"), QStringLiteral("右边桩Y2")}));
    const int k2900 = rowNamed(shown, QStringLiteral("K2+900"));
    QVERIFY(k2900 >= 0);
    const QStringList cells = rowOf(shown, k2900);
    // Each side stake at its distance from the centre, the 15 m pair beyond
    // the 7.5 m one on the same side.
    QVERIFY(std::abs(distance(cells, 5, 1) - 7.5) < 0.002);
    QVERIFY(std::abs(distance(cells, 7, 1) - 7.5) < 0.002);
    QVERIFY2(std::abs(distance(cells, 9, 1) - 15) < 0.002, qPrintable(cells.join(QLatin1Char(','))));
    QVERIFY(std::abs(distance(cells, 11, 1) - 15) < 0.002);
    QVERIFY(std::abs(distance(cells, 9, 5) - 7.5) < 0.002);
    QVERIFY(std::abs(distance(cells, 11, 7) - 7.5) < 0.002);

    // The CSV point table the same, its first columns as the single curve's.
    const QString csv = dir_.filePath(QStringLiteral("逐桩坐标.csv"));
    RouteWindowDialogs dialogs;
    dialogs.askPointFileName = [&csv](QWidget&, const QString&, const QString&) { return csv; };
    route.setDialogs(dialogs);
    stakes.exportPoints();
    const QStringList lines = QString::fromUtf8(readTestFile(csv).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines[0], (first + headings.mid(9, 4)).join(QLatin1Char(',')));
    bool found = false;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("K2+900,"))) {
            QCOMPARE(line.split(QLatin1Char(',')).mid(0, 13), cells.mid(0, 13));
            found = true;
        }
    QVERIFY(found);

    // The printed and PDF table: every column, the 15 m stakes among them.
    const auto document = tav::route_window::tableDocument(QStringLiteral("逐桩坐标表"), headings,
                                                           {cells});
    const QString paper = document->toPlainText();
    for (int c = 9; c < 13; ++c) {
        QVERIFY2(paper.contains(headings[c]), qPrintable(headings[c]));
        QVERIFY2(paper.contains(cells[c]), qPrintable(cells[c]));
    }
}

QTEST_MAIN(RouteReachTest)
#include "tst_route_reach.moc"
