// The route window's answers with their design heights, against the
// command line's on the same road: 正算 gives the 设计高程 at each chainage
// and offset as route point does, and the stake table's side stakes set at
// the 路基边缘 and 行车道边缘 by name are route stakes --offsets
// 路基边缘;行车道边缘, heights and all.
//
// profile_road.csv: a straight road north from X 1000 at K4+800 with a 长链
// K5+300 = K5+298.4, the worked example's crest SJD1 (K5+030, 427.68 m,
// +5 % then −4 %, R 2000) among its PVIs, given at the 路基边缘 of a
// 二级公路 section (行车道 3.5 m at 2 %, 路肩 0.75 m at 3 %: the edge 4.25 m
// out, the centre 0.0925 m above it).

#include <QLineEdit>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "cell_grid_model.h"
#include "cross_section_form.h"
#include "profile_tab.h"
#include "route_command.h"
#include "route_panels.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "window_under_test.h"

using tav::route_window::RouteWindow;
using namespace tav::test;
namespace route = tav::route;

namespace {

QString fixture(const char* name) { return QStringLiteral(TAVRELOV_ROUTE_FILES_DIR "/") + QString::fromUtf8(name); }

// The cells of a table written as text, a row a line, split at `delimiter`.
QList<QStringList> tableCells(const QByteArray& bytes, QChar delimiter)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QList<QStringList> rows;
    for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        rows.append(line.split(delimiter));
    }
    return rows;
}

// One column of a table by its heading, the heading left out; empty when
// the table has no such column.
QStringList column(const QList<QStringList>& table, const QString& heading)
{
    QStringList cells;
    const qsizetype at = table.isEmpty() ? -1 : table.front().indexOf(heading);
    if (at < 0) return cells;
    for (qsizetype r = 1; r < table.size(); ++r) cells.append(table[r].value(at));
    return cells;
}

QList<QStringList> shownTable(const QAbstractItemModel& model)
{
    QList<QStringList> table;
    QStringList headings;
    for (int c = 0; c < model.columnCount(); ++c) headings.append(model.headerData(c, Qt::Horizontal).toString());
    table.append(headings);
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c) row.append(model.index(r, c).data().toString());
        table.append(row);
    }
    return table;
}

route::RouteCommandOutput runCommand(const std::vector<std::string>& words)
{
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    return route::runRouteCommand(arguments);
}

}  // namespace

class RouteHeightsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useOwnSettings("tst_route_heights");
        QVERIFY(dir_.isValid());
    }
    void init() { window_ = windowWithRouteWindow(); }
    void cleanup() { finishWindowWithRouteWindow(window_); }

    void forwardGivesTheDesignHeightsOfRoutePoint();
    void sideStakesAtTheSectionsEdgesAreRouteStakes_data();
    void sideStakesAtTheSectionsEdgesAreRouteStakes();
    void sideStakesAtAnEdgeFollowTheSectionForm();

private:
    RouteWindow& openProfileRoad()
    {
        RouteWindow& route = openRouteWindowUnderTest(*window_);
        const QString path = dir_.filePath(QStringLiteral("profile_road.csv"));
        QFile::remove(path);
        if (!QFile::copy(fixture("profile_road.csv"), path)) qWarning("cannot copy the fixture");
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!route.openFile(path) || !routeSettled(route)) qWarning("the road did not open");
        return route;
    }

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
};

void RouteHeightsTest::forwardGivesTheDesignHeightsOfRoutePoint()
{
    RouteWindow& route = openProfileRoad();
    QVERIFY(!route.profileTab().profile().pvis.empty());
    // The centre, both 路基边缘 and the 行车道边缘 on the crest; 5 m out,
    // beyond the section; K4+850, before the profile's first PVI; both
    // places of K5+299 that the 长链 repeats, and on the sag past it.
    const std::vector<std::string> asked{"K5+010",      "K5+010,-4.25", "K5+010,3.5",    "K5+010,5",
                                         "K4+850",      "K5+299(1),2",  "K5+299(2),-1", "K5+720,4.25"};
    QString typed;
    for (const std::string& line : asked) typed += QString::fromStdString(line) + QLatin1Char('\n');
    tav::route_window::ForwardPanel& forward = route.forwardPanel();
    auto* input = forward.findChild<QPlainTextEdit*>(QStringLiteral("forwardInput"));
    QVERIFY(input != nullptr);
    input->setPlainText(typed);
    QVERIFY(forward.compute());
    const QList<QStringList> shown = shownTable(*forward.results().model());
    QCOMPARE(shown.size(), static_cast<qsizetype>(asked.size()) + 1);

    std::vector<std::string> words{"point", QFile::encodeName(route.filePath()).toStdString()};
    words.insert(words.end(), asked.begin(), asked.end());
    words.insert(words.end(), {"--format", "tsv"});
    const route::RouteCommandOutput ran = runCommand(words);
    QCOMPARE(ran.exitCode, 0);
    const QList<QStringList> command = tableCells(QByteArray::fromStdString(ran.out), QLatin1Char('\t'));
    const QString height = QStringLiteral("设计高程");
    QCOMPARE(column(shown, height), column(command, height));
    QCOMPARE(column(shown, QStringLiteral("桩号")), column(command, QStringLiteral("桩号")));
    // K5+010 is 425.455 at the 路基边缘: the centre 0.0925 higher, the
    // carriageway's edge 0.0225; the figures themselves, not only alike.
    const QStringList heights = column(shown, height);
    QCOMPARE(heights.mid(0, 5), QStringList({QStringLiteral("425.5475"), QStringLiteral("425.4550"),
                                             QStringLiteral("425.4775"), QString(), QString()}));
    QVERIFY(!heights[5].isEmpty() && !heights[6].isEmpty() && heights[5] != heights[6]);
    const QStringList notes = column(shown, QStringLiteral("说明"));
    QVERIFY2(notes[3].contains(QStringLiteral("超出横断面外缘")), qPrintable(notes[3]));
    QVERIFY2(notes[4].contains(QStringLiteral("在纵断面之外")), qPrintable(notes[4]));
    QVERIFY(notes[0].isEmpty());

    // The exported file carries the same heights.
    const QString file = dir_.filePath(QStringLiteral("正算.csv"));
    forward.exportResultsCsv(QStringLiteral("正算"), [&](QWidget&, const QString&, const QString&) { return file; });
    QCOMPARE(column(tableCells(readTestFile(file), QLatin1Char(',')), height), column(command, height));

    // Without a profile, no height column, as route point on a road without one.
    route.profileTab().grid().clearCells(
        QItemSelection(route.profileTab().grid().index(0, 0), route.profileTab().grid().index(4, 7)));
    QVERIFY(route.profileTab().profile().pvis.empty());
    QVERIFY(forward.compute());
    QVERIFY(!shownTable(*forward.results().model()).front().contains(height));
}

void RouteHeightsTest::sideStakesAtTheSectionsEdgesAreRouteStakes_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("format");
    QTest::newRow("CSV") << QStringLiteral("csv") << QStringLiteral("csv");
    QTest::newRow("CASS") << QStringLiteral("dat") << QStringLiteral("cass");
    QTest::newRow("PNEZD") << QStringLiteral("txt") << QStringLiteral("pnezd");
}

void RouteHeightsTest::sideStakesAtTheSectionsEdgesAreRouteStakes()
{
    QFETCH(QString, suffix);
    QFETCH(QString, format);
    RouteWindow& route = openProfileRoad();
    tav::route_window::StakePanel& stakes = route.stakePanel();
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeInterval"))->setText(QStringLiteral("20"));
    // The named edges beside a pair in metres, as a surveyor mixes them.
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("路基边缘；行车道边缘;6,6"));
    QVERIFY(stakes.compute());
    const QList<QStringList> shown = shownTable(*stakes.results().model());
    // K5+000: the 路基边缘 4.25 m out at 425.280 (the profile's own height),
    // the 行车道边缘 3.5 m out 0.0225 higher, 6 m out beyond the section.
    const qsizetype k5 = column(shown, QStringLiteral("点名")).indexOf(QStringLiteral("K5+000")) + 1;
    QVERIFY(k5 > 0);
    const auto at = [&](const char* heading) { return shown[k5].value(shown.front().indexOf(QString::fromUtf8(heading))); };
    QCOMPARE(at("左边桩Y"), QStringLiteral("1995.750"));
    QCOMPARE(at("右边桩Y2"), QStringLiteral("2003.500"));
    QCOMPARE(at("设计高程"), QStringLiteral("425.373"));
    QCOMPARE(at("左边桩高程"), QStringLiteral("425.280"));
    QCOMPARE(at("右边桩高程"), QStringLiteral("425.280"));
    QVERIFY2(stakes.note().isEmpty(), qPrintable(stakes.note()));

    const QString fromWindow = dir_.filePath(QStringLiteral("窗口边桩.") + suffix);
    stakes.setAskFileName([&](QWidget&, const QString&, const QString&) { return fromWindow; });
    stakes.exportPoints();
    const QString fromCommand = dir_.filePath(QStringLiteral("命令边桩.") + suffix);
    const route::RouteCommandOutput ran =
        runCommand({"stakes", QFile::encodeName(route.filePath()).toStdString(), "--interval", "20", "--offsets",
                    "路基边缘;行车道边缘;6,6", "--format", format.toStdString(), "-o",
                    QFile::encodeName(fromCommand).toStdString()});
    QCOMPARE(ran.exitCode, 0);
    const QByteArray command = readTestFile(fromCommand);
    QVERIFY(command.count('\n') > 40);
    QCOMPARE(readTestFile(fromWindow), command);
}

void RouteHeightsTest::sideStakesAtAnEdgeFollowTheSectionForm()
{
    RouteWindow& route = openProfileRoad();
    tav::route_window::StakePanel& stakes = route.stakePanel();
    tav::route_window::CrossSectionForm& form = route.profileTab().sectionForm();
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeFrom"))->setText(QStringLiteral("K5+000"));
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeTo"))->setText(QStringLiteral("K5+000"));
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("路基边缘"));
    // The left 行车道 widened to 3.75 m: the left 路基边缘 4.5 m out.
    form.box(0, 1).setValue(3.75);
    QVERIFY(stakes.compute());
    QList<QStringList> shown = shownTable(*stakes.results().model());
    QCOMPARE(column(shown, QStringLiteral("左边桩Y")).value(0), QStringLiteral("1995.500"));
    QCOMPARE(column(shown, QStringLiteral("右边桩Y")).value(0), QStringLiteral("2004.250"));

    // No width left in the section: an edge cannot be found, and the box says so.
    for (int side : {0, 1})
        for (int item : {1, 3}) form.box(side, item).setValue(0);
    QVERIFY(!form.section().has_value() || !route::hasWidth(*form.section()));
    window_->boxes().expect(QStringLiteral("路线"),
                            QStringLiteral("边桩距：“路基边缘” 要由横断面定出：请先在纵断面页的横断面中填写各部分宽度"));
    QVERIFY(!stakes.compute());
    QVERIFY(QTest::qWaitFor([&] { return !window_->boxes().seen().isEmpty(); }, 2000));
}

QTEST_MAIN(RouteHeightsTest)
#include "tst_route_heights.moc"
