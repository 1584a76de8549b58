// Long waits in the route window: what a large road costs it. A LandXML
// file's elements are shown in one change of the 线元 grid's model, not an
// item a cell (each of which the view laid out again: opening 30,000
// elements took 15 s, 98,000 took minutes, with the window frozen). A
// request whose answer would be absurd is refused before anything is
// computed: side stakes beyond the coordinates the route's readers take.

#include <QAbstractItemModel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "jd_route.h"
#include "background_work.h"
#include "export_actions.h"
#include "route_computation.h"
#include "landxml_write.h"
#include "route_panels.h"
#include "route_stakes.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "element_sheet_tab.h"
#include "window_under_test.h"

using tav::route_window::RouteWindow;
using namespace tav::test;

namespace {

// A zigzag road of `jds` JDs, each with its spirals: about four elements a JD.
tav::route::Alignment zigzagAlignment(int jds)
{
    tav::route::JdTable table;
    table.name = "zigzag";
    for (int i = 0; i <= jds + 1; ++i) {
        tav::route::JdRow row;
        row.sourceRow = i + 1;
        row.name = i == 0 ? "BP" : i == jds + 1 ? "EP" : "JD" + std::to_string(i);
        row.point = {3000000.0 + i * 800.0, 500000.0 + (i % 2) * 300.0};
        if (i == 0) row.chainage = 0.0;
        if (i > 0 && i <= jds) {
            row.radius = 600;
            row.ls1 = 100.0;
            row.ls2 = 100.0;
        }
        table.rows.push_back(row);
    }
    return tav::route::computeJdRoute(table).alignment;
}

}  // namespace

class RouteWaitsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("tavrelov-test"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_route_waits"));
        QSettings().clear();
        QVERIFY(dir_.isValid());
    }
    void init() { window_ = std::make_unique<WindowUnderTest>(); }
    void cleanup()
    {
        QVERIFY2(window_->boxes().failures().isEmpty(), qPrintable(window_->boxes().failures().join(QLatin1Char('\n'))));
        window_.reset();
    }

    void landXmlElementsShowInOneChangeOfTheTable();
    void aLandXmlRoadShowsAsItsGridComputes();
    void anOpeningThatWaitsShowsProgressAndCancelKeepsTheRoad();
    void aLongComputationShowsThatItIsWorking();
    void aStakeTableSetOutWithProgressAndCancelKeepsTheTable();
    void sideDistancesBeyondTheReadersRangeAreRefused();
    void aStakeTableBeyondTheWindowsBoundIsRefusedBeforeItIsComputed();

private:
    QTemporaryDir dir_;
    std::unique_ptr<WindowUnderTest> window_;
};

void RouteWaitsTest::landXmlElementsShowInOneChangeOfTheTable()
{
    const tav::route::Alignment alignment = zigzagAlignment(500);
    const std::size_t elements = alignment.elements.size();
    QVERIFY(elements > 2000);
    const QString path = dir_.filePath(QStringLiteral("zigzag.xml"));
    const std::string text = tav::route::landXmlText(alignment, {"2027-01-02", "12:00:00", "test"});
    QVERIFY(writeTestFile(path, QByteArray::fromStdString(text)));

    RouteWindow& route = openRouteWindowUnderTest(*window_);
    QAbstractItemModel* model = route.elementView().model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy layouts(model, &QAbstractItemModel::layoutAboutToBeChanged);
    QVERIFY(route.openFile(path));
    QTRY_VERIFY(static_cast<std::size_t>(model->rowCount()) >= elements);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(layouts.count(), 0);
    // The texts are set once, by the reset; the marks of the road's
    // problems may follow, in one change of their colours alone.
    QVERIFY(changed.count() <= 1);
    for (const QList<QVariant>& change : changed) {
        const auto roles = change.at(2).value<QList<int>>();
        QVERIFY(!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole));
    }
}

void RouteWaitsTest::aLandXmlRoadShowsAsItsGridComputes()
{
    // The road shown on opening is placed from the records read, not from
    // the grid's texts read back: it must be the road a computation of the
    // grid gives, element for element, with the same problems.
    const tav::route::Alignment alignment = zigzagAlignment(40);
    const QString path = dir_.filePath(QStringLiteral("records.xml"));
    QVERIFY(writeTestFile(path, QByteArray::fromStdString(tav::route::landXmlText(alignment, {"2027-01-02", "12:00:00", "test"}))));
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    QVERIFY(route.openFile(path));
    QVERIFY(route.shown() != nullptr);
    const auto& shown = *route.shown();
    QVERIFY(shown.computed && shown.elements);
    QCOMPARE(shown.generation, route.computation().generation());
    const auto fromGrid = tav::route_window::computeFromElementGrid(
        tav::route_window::rowsOf<tav::route_window::ElementGridRow>(route.elementGrid()),
        tav::route_window::rowsOf<tav::route_window::EquationGridRow>(route.equationGrid()));
    QVERIFY(fromGrid->computed);
    QCOMPARE(shown.route.alignment.elements.size(), fromGrid->route.alignment.elements.size());
    QCOMPARE(shown.route.alignment.elements.size(), alignment.elements.size());
    for (std::size_t i = 0; i < shown.route.alignment.elements.size(); ++i) {
        const tav::route::Element& a = shown.route.alignment.elements[i];
        const tav::route::Element& b = fromGrid->route.alignment.elements[i];
        QCOMPARE(a.kind, b.kind);
        QCOMPARE(a.start.x, b.start.x);
        QCOMPARE(a.start.y, b.start.y);
        QCOMPARE(a.startAzimuth, b.startAzimuth);
        QCOMPARE(a.length, b.length);
        QCOMPARE(a.startStation, b.startStation);
    }
    QCOMPARE(shown.route.problems.size() + shown.reading.problems.size(),
             fromGrid->route.problems.size() + fromGrid->reading.problems.size());
    // The 线元表 tab shows every element, made with the computation.
    QVERIFY(shown.elementSheet != nullptr);
    QCOMPARE(route.elementSheet().model()->rowCount(), static_cast<int>(alignment.elements.size()));
    QCOMPARE(*shown.elementSheet, tav::route_window::elementSheetRows(*fromGrid));
}

void RouteWaitsTest::anOpeningThatWaitsShowsProgressAndCancelKeepsTheRoad()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString before = dir_.filePath(QStringLiteral("之前.csv"));
    QVERIFY(writeTestFile(before, exampleRoadCsv()));
    QVERIFY(route.openFile(before));
    QVERIFY(routeSettled(route));
    const auto shownBefore = route.shown();
    const QList<QStringList> cellsBefore = route.jdGrid().rows();

    for (const char* name : {"另一条.csv", "另一条.xml"}) {
        const QString other = dir_.filePath(QString::fromUtf8(name));
        if (QString::fromUtf8(name).endsWith(QStringLiteral(".xml")))
            QVERIFY(writeTestFile(other, QByteArray::fromStdString(tav::route::landXmlText(zigzagAlignment(10), {}))));
        else
            QVERIFY(writeTestFile(other, exampleRoadCsv(500)));
        // Every worker of the windows' pool held: the reading waits, as it would
        // behind a slow disk, and the window goes on answering.
        QThreadPool& pool = tav::workPool();
        QSemaphore release;
        QSemaphore holding;
        for (int i = 0; i < pool.maxThreadCount(); ++i)
            pool.start([&] {
                holding.release();
                release.acquire();
            });
        holding.acquire(pool.maxThreadCount());
        int ticks = 0;
        bool progressSeen = false;
        QTimer answers;
        connect(&answers, &QTimer::timeout, this, [&] {
            ++ticks;
            auto* progress = route.findChild<QProgressDialog*>(QString::fromLatin1(tav::kOutputProgress));
            if (progress != nullptr && progress->isVisible() && ticks > 40) {
                progressSeen = true;
                progress->cancel();
            }
        });
        answers.start(10);
        const bool opened = route.openFile(other);
        answers.stop();
        release.release(pool.maxThreadCount());
        QVERIFY(!opened);
        QVERIFY(progressSeen);
        QVERIFY2(ticks > 40, qPrintable(QString::number(ticks)));
        // 取消 leaves the road as it was, shown, in its grid, and its file.
        QCOMPARE(route.shown(), shownBefore);
        QVERIFY(!route.showsElements());
        QCOMPARE(route.jdGrid().rows(), cellsBefore);
        QCOMPARE(route.filePath(), before);
        QVERIFY(pool.waitForDone(10000));
        QCOMPARE(route.shown(), shownBefore);
    }
    // Unhindered, the same file opens.
    QVERIFY(route.openFile(dir_.filePath(QStringLiteral("另一条.csv"))));
    QVERIFY(routeSettled(route));
    QVERIFY(route.shown() != shownBefore);
}

void RouteWaitsTest::aLongComputationShowsThatItIsWorking()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = dir_.filePath(QStringLiteral("计算.csv"));
    QVERIFY(writeTestFile(path, exampleRoadCsv()));
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));
    auto* working = route.findChild<QProgressBar*>(QStringLiteral("routeComputing"));
    QVERIFY(working != nullptr);
    QVERIFY(!working->isVisible());
    // A computation held up (every worker of the pool busy) past the
    // moment a wait counts as long.
    QThreadPool& pool = tav::workPool();
    QSemaphore release;
    QSemaphore holding;
    for (int i = 0; i < pool.maxThreadCount(); ++i)
        pool.start([&] {
            holding.release();
            release.acquire();
        });
    holding.acquire(pool.maxThreadCount());
    route.jdGrid().setData(route.jdGrid().index(1, 4), QStringLiteral("260"), Qt::EditRole);
    QTest::qWait(tav::route_window::RouteComputation::kLongAfterMilliseconds + 300);
    QVERIFY(working->isVisible());
    // The window answers meanwhile: a cell typed while it works is taken.
    route.jdGrid().setData(route.jdGrid().index(1, 4), QStringLiteral("270"), Qt::EditRole);
    release.release(pool.maxThreadCount());
    QVERIFY(routeSettled(route));
    QVERIFY(!working->isVisible());
    QCOMPARE(route.shown()->reading.table.rows[1].radius, 270.0);
}

void RouteWaitsTest::aStakeTableSetOutWithProgressAndCancelKeepsTheTable()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = dir_.filePath(QStringLiteral("逐桩.csv"));
    QVERIFY(writeTestFile(path, exampleRoadCsv()));
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));
    auto& stakes = route.stakePanel();
    auto* interval = stakes.findChild<QLineEdit*>(QStringLiteral("stakeInterval"));
    interval->setText(QStringLiteral("20"));
    QVERIFY(stakes.compute());
    const QAbstractItemModel& table = *stakes.results().model();
    const int rows = table.rowCount();
    QVERIFY(rows > 90);
    QStringList firstRow;
    for (int c = 0; c < table.columnCount(); ++c) firstRow << table.index(0, c).data().toString();

    // Every worker of the windows' pool held: the stakes wait to be set
    // out, the window answers, 取消 keeps the table shown and says nothing.
    QThreadPool& pool = tav::workPool();
    QSemaphore release;
    QSemaphore holding;
    for (int i = 0; i < pool.maxThreadCount(); ++i)
        pool.start([&] {
            holding.release();
            release.acquire();
        });
    holding.acquire(pool.maxThreadCount());
    int ticks = 0;
    bool progressSeen = false;
    QTimer answers;
    connect(&answers, &QTimer::timeout, this, [&] {
        ++ticks;
        auto* progress = stakes.findChild<QProgressDialog*>(QString::fromLatin1(tav::kOutputProgress));
        if (progress != nullptr && progress->isVisible() && ticks > 40) {
            progressSeen = true;
            progress->cancel();
        }
    });
    answers.start(10);
    interval->setText(QStringLiteral("1"));
    const bool computed = stakes.compute();
    answers.stop();
    release.release(pool.maxThreadCount());
    QVERIFY(!computed);
    QVERIFY(progressSeen);
    QCOMPARE(table.rowCount(), rows);
    for (int c = 0; c < table.columnCount(); ++c) QCOMPARE(table.index(0, c).data().toString(), firstRow[c]);
    QVERIFY(window_->boxes().failures().isEmpty());
    QVERIFY(pool.waitForDone(10000));

    // Unhindered, the table is set out at the new interval.
    QVERIFY(stakes.compute());
    QVERIFY(table.rowCount() > 1900);
}

void RouteWaitsTest::sideDistancesBeyondTheReadersRangeAreRefused()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = dir_.filePath(QStringLiteral("示例.csv"));
    QVERIFY(writeTestFile(path, exampleRoadCsv()));
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));
    QVERIFY(route.shown()->computed);

    // The stake table: a pair beyond a billion metres is refused, naming the
    // pair and the bound; one at it is set out.
    auto& stakes = route.stakePanel();
    auto* offsets = stakes.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"));
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeInterval"))->setText(QStringLiteral("100"));
    struct Case {
        const char* typed;
        bool refused;
    };
    for (const Case c : {Case{"7.5,7.5;1e308,1e308", true}, Case{"7.5,1000000000.5", true}, Case{"1e9,1e9", false}}) {
        offsets->setText(QString::fromUtf8(c.typed));
        const QString pair = QString::fromUtf8(c.typed).split(QLatin1Char(';')).back();
        if (c.refused)
            window_->boxes().expect(QStringLiteral("路线"),
                                    QStringLiteral("边桩距：“%1” 超出 1000000000 m（路线的坐标以此为限）").arg(pair));
        QCOMPARE(stakes.compute(), !c.refused);
    }

    // 正算: an offset beyond the range is a bad line of its own, the others
    // worked out.
    auto& forward = route.forwardPanel();
    forward.findChild<QPlainTextEdit*>(QStringLiteral("forwardInput"))
        ->setPlainText(QStringLiteral("K3+000,5\nK3+100,-1e12"));
    QVERIFY(forward.compute());
    QTRY_COMPARE(window_->boxes().seenCount(), 3);
    window_->boxes().takeFailures();
    const QAbstractItemModel& points = *forward.results().model();
    QCOMPARE(points.rowCount(), 2);
    QVERIFY(!points.index(0, 2).data().toString().isEmpty());
    QString note;
    for (int c = 0; c < points.columnCount(); ++c) note += points.index(1, c).data().toString();
    QVERIFY2(note.contains(QStringLiteral("偏距“-1e12”超出 ±1000000000 m")), qPrintable(note));
}

void RouteWaitsTest::aStakeTableBeyondTheWindowsBoundIsRefusedBeforeItIsComputed()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = dir_.filePath(QStringLiteral("示例.csv"));
    QVERIFY(writeTestFile(path, exampleRoadCsv()));
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));
    auto& stakes = route.stakePanel();
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("7.5,7.5"));

    // About 1.3 million stakes over the road's 1,965 m: refused at once,
    // with how many and the bound (it froze the window and then ran out of
    // memory, at about 1.9 KB a row).
    tav::route::StakeRequest request;
    request.interval = 0.0015;
    const double bound = tav::route::regularStakeBound(route.shown()->route.alignment, request);
    QVERIFY(bound > tav::route_window::kMostWindowStakes);
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeInterval"))->setText(QStringLiteral("0.0015"));
    window_->boxes().expect(
        QStringLiteral("路线"),
        QStringLiteral("桩距：0.0015 m 在这段路上要放约 %1 个桩，超过窗口的上限 1000000 个：请加大桩距或缩短起止范围"
                       "（更长的表可用命令行 tavrelov route stakes 写入文件）")
            .arg(static_cast<long long>(bound)));
    QVERIFY(!stakes.compute());
    QCOMPARE(stakes.results().model()->rowCount(), 0);

    // Within the bound the table is set out.
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeInterval"))->setText(QStringLiteral("1"));
    QVERIFY(stakes.compute());
    QVERIFY(stakes.results().model()->rowCount() > 1900);
}

QTEST_MAIN(RouteWaitsTest)
#include "tst_route_waits.moc"
