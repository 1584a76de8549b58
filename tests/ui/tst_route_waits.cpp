// Long waits in the route window: what a large road costs it. A LandXML
// file's elements are shown in one change of the 线元 grid's model, not an
// item a cell (each of which the view laid out again: opening 30,000
// elements took 15 s, 98,000 took minutes, with the window frozen).

#include <QAbstractItemModel>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "jd_route.h"
#include "landxml_write.h"
#include "route_window.h"
#include "route_window_fixture.h"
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
    QCOMPARE(changed.count(), 0);
    QCOMPARE(layouts.count(), 0);
}

QTEST_MAIN(RouteWaitsTest)
#include "tst_route_waits.moc"
