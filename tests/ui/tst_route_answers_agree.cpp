// The route window's 正算, 反算 and stake table against the command line's
// on the same file: every column the window's exported CSV shares with
// `tavrelov route point`, `route station` and `route stakes` holds the same
// text row by row, on the README's road (two spiralled curves, a 长链
// repeating K10+480 to K10+500 and a 短链) with its profile and a section,
// and on the tight ramp, where a point near the arc's centre has a second
// foot within the offset limit.

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <string_view>
#include <vector>

#include "route_command.h"
#include "route_panels.h"
#include "route_window.h"
#include "route_window_fixture.h"

using tav::route_window::RouteWindow;
using tav::route_window::RouteWindowDialogs;
using namespace tav::test;

namespace {

QByteArray fixture(const char* name)
{
    return readTestFile(QStringLiteral(TAVRELOV_ROUTE_FILES_DIR "/") + QString::fromUtf8(name));
}

// The README's road with road_profile.csv as its [纵断面] (SJD1 on the
// 长链's repeat, K10+490(2)) and a 二级公路 section given at the 路基边缘.
QByteArray readmeRoadWithProfile()
{
    return fixture("road.csv") + "\r\n[纵断面]\r\n" + fixture("road_profile.csv") +
           "\r\n[横断面]\r\n项目,左,右\r\n设计高程位置,路基边缘,\r\n行车道,3.5,3.5\r\n路拱横坡(%),2,\r\n"
           "路肩(m),0.75,0.75\r\n路肩横坡,3,3\r\n";
}

// The cells of a CSV file the program wrote (a byte-order mark, CR LF, no
// cell here holds a comma or a quote).
struct CsvTable {
    QStringList headings;
    QList<QStringList> rows;
};

CsvTable csvOf(const QByteArray& bytes)
{
    CsvTable table;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.isEmpty()) return table;
    table.headings = lines.front().split(QLatin1Char(','));
    for (qsizetype i = 1; i < lines.size(); ++i) table.rows.append(lines[i].split(QLatin1Char(',')));
    return table;
}

QString cellOf(const CsvTable& table, qsizetype row, const QString& heading)
{
    return table.rows.value(row).value(table.headings.indexOf(heading));
}

// The headings the two tables share, each followed by "<differs>" where a
// row of it differs (every such row told).
QStringList sharedColumns(const CsvTable& window, const CsvTable& command)
{
    QStringList shared;
    if (window.rows.size() != command.rows.size()) {
        qWarning("the window wrote %lld rows, the command line %lld", static_cast<long long>(window.rows.size()),
                 static_cast<long long>(command.rows.size()));
        return {QStringLiteral("<rows differ>")};
    }
    for (qsizetype w = 0; w < window.headings.size(); ++w) {
        const qsizetype c = command.headings.indexOf(window.headings[w]);
        if (c < 0) continue;
        shared.append(window.headings[w]);
        bool differs = false;
        for (qsizetype r = 0; r < window.rows.size(); ++r) {
            const QString a = window.rows[r].value(w);
            const QString b = command.rows[r].value(c);
            if (a == b) continue;
            qWarning("%s, row %lld: window “%s”, command line “%s”", qPrintable(window.headings[w]),
                     static_cast<long long>(r + 1), qPrintable(a), qPrintable(b));
            differs = true;
        }
        if (differs) shared.append(QStringLiteral("<differs>"));
    }
    return shared;
}

// What `tavrelov route COMMAND FILE ARGUMENTS... -o OUT` wrote, and what it
// said on standard error.
struct CommandRun {
    QByteArray file;
    QString err;
};

CommandRun runCommand(const char* command, const QString& road, const QStringList& arguments, const QString& out)
{
    std::vector<std::string> words{command, QFile::encodeName(road).toStdString()};
    for (const QString& argument : arguments) words.push_back(argument.toStdString());
    words.emplace_back("-o");
    words.push_back(QFile::encodeName(out).toStdString());
    const std::vector<std::string_view> view(words.begin(), words.end());
    const tav::route::RouteCommandOutput ran = tav::route::runRouteCommand(view);
    if (ran.exitCode != 0) qWarning("route %s exited with %d: %s", command, ran.exitCode, ran.err.c_str());
    return {readTestFile(out), QString::fromStdString(ran.err)};
}

const QStringList kForwardShared{QStringLiteral("桩号"),  QStringLiteral("偏距"),
                                 QStringLiteral("X坐标"), QStringLiteral("Y坐标"),
                                 QStringLiteral("切线方位角(度.分秒)"), QStringLiteral("切线方位角")};
const QStringList kReverseShared{QStringLiteral("点名"), QStringLiteral("X坐标"), QStringLiteral("Y坐标"),
                                 QStringLiteral("桩号"), QStringLiteral("偏距"),  QStringLiteral("线元"),
                                 QStringLiteral("交点"), QStringLiteral("说明")};
const QStringList kReverseHeights{QStringLiteral("实测高程"), QStringLiteral("设计高程"), QStringLiteral("填挖")};

}  // namespace

class RouteAnswersAgreeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useOwnSettings("tst_route_answers_agree");
        QVERIFY(dir_.isValid());
    }
    void init() { window_ = windowWithRouteWindow(); }
    void cleanup() { finishWindowWithRouteWindow(window_); }

    void answersAreTheCommandLines_data();
    void answersAreTheCommandLines();

private:
    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
    QString next_;
};

void RouteAnswersAgreeTest::answersAreTheCommandLines_data()
{
    QTest::addColumn<QByteArray>("road");
    QTest::addColumn<bool>("heights");
    QTest::addColumn<QStringList>("chainages");
    QTest::addColumn<QStringList>("extraPoints");  // besides the points 正算 found
    QTest::addColumn<QString>("stakeOffsets");

    // BP; before the profile; at the 路基边缘; both places of K10+490 that
    // the 长链 repeats, the first on the repeat's edge too; beyond the
    // section's edge; on the first spiral and curve; at EPD and past the
    // profile; after the 短链; EP.
    QTest::newRow("README road, 长链 and profile")
        << readmeRoadWithProfile() << true
        << QStringList{QStringLiteral("K10+000"),       QStringLiteral("K10+050,2"),
                       QStringLiteral("K10+200,-4.25"), QStringLiteral("K10+480(1),1"),
                       QStringLiteral("K10+490(1),3"),  QStringLiteral("K10+490(2),-2"),
                       QStringLiteral("K10+700,6"),     QStringLiteral("K10+800,-1.5"),
                       QStringLiteral("K10+900,1"),     QStringLiteral("K11+000"),
                       QStringLiteral("K12+700,-3"),    QStringLiteral("K13+131.292")}
        << QStringList{QStringLiteral("B1,9990,19995,100"), QStringLiteral("E1,12210,22003"),
                       QStringLiteral("Q1,10400,20310,101.5")}
        << QStringLiteral("7.5,7.5;15,15");
    // Near the R 30 arc's centre another foot lies within 50 m.
    QTest::newRow("ramp, a second foot")
        << fixture("ramp.csv") << false
        << QStringList{QStringLiteral("K0+000"), QStringLiteral("K0+030,2"), QStringLiteral("K0+062.9008,30.0399"),
                       QStringLiteral("K0+100,-3")}
        << QStringList{QStringLiteral("C1,44.2,32.2"), QStringLiteral("B1,-3,-5")} << QStringLiteral("5,5");
}

void RouteAnswersAgreeTest::answersAreTheCommandLines()
{
    QFETCH(QByteArray, road);
    QFETCH(bool, heights);
    QFETCH(QStringList, chainages);
    QFETCH(QStringList, extraPoints);
    QFETCH(QString, stakeOffsets);
    const QString path = dir_.filePath(QStringLiteral("路线.csv"));
    QFile::remove(path);
    QVERIFY(writeTestFile(path, road));
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    RouteWindowDialogs dialogs;
    dialogs.askPointFileName = [this](QWidget&, const QString&, const QString&) { return next_; };
    route.setDialogs(std::move(dialogs));
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));
    QVERIFY(route.shown()->computed);
    const auto exported = [&](const char* button, const QString& name) {
        next_ = dir_.filePath(name);
        QFile::remove(next_);
        route.findChild<QPushButton*>(QString::fromUtf8(button))->click();
        return csvOf(readTestFile(next_));
    };

    // 正算.
    auto& forward = route.forwardPanel();
    forward.findChild<QPlainTextEdit*>(QStringLiteral("forwardInput"))->setPlainText(chainages.join(QLatin1Char('\n')));
    QVERIFY(forward.compute());
    const CsvTable windowForward = exported("forwardExport", QStringLiteral("窗口正算.csv"));
    QCOMPARE(windowForward.rows.size(), chainages.size());
    const CommandRun point = runCommand("point", path, chainages, dir_.filePath(QStringLiteral("命令正算.csv")));
    QStringList forwardShared = kForwardShared;
    if (heights) forwardShared << QStringLiteral("设计高程");
    QCOMPARE(sharedColumns(windowForward, csvOf(point.file)), forwardShared);

    // 反算 of the points 正算 found, each with a measured height 0.25 m
    // below the design where the road has a profile, and of the extra ones.
    QStringList points;
    for (qsizetype r = 0; r < windowForward.rows.size(); ++r) {
        QString line = QStringLiteral("P%1,%2,%3")
                           .arg(r + 1)
                           .arg(cellOf(windowForward, r, QStringLiteral("X坐标")),
                                cellOf(windowForward, r, QStringLiteral("Y坐标")));
        const QString design = cellOf(windowForward, r, QStringLiteral("设计高程"));
        if (!design.isEmpty()) line += QStringLiteral(",%1").arg(design.toDouble() - 0.25, 0, 'f', 3);
        points.append(line);
    }
    points += extraPoints;
    auto& reverse = route.reversePanel();
    reverse.findChild<QPlainTextEdit*>(QStringLiteral("reverseInput"))->setPlainText(points.join(QLatin1Char('\n')));
    QVERIFY(reverse.compute());
    const CsvTable windowReverse = exported("reverseExport", QStringLiteral("窗口反算.csv"));
    QCOMPARE(windowReverse.rows.size(), points.size());
    const CommandRun station = runCommand("station", path, points, dir_.filePath(QStringLiteral("命令反算.csv")));
    // The window keeps 说明 last, after the heights.
    const QStringList reverseShared =
        heights ? kReverseShared.mid(0, 7) + kReverseHeights + QStringList{QStringLiteral("说明")} : kReverseShared;
    QCOMPARE(sharedColumns(windowReverse, csvOf(station.file)), reverseShared);
    // Every point 正算 set out is found again where it was set out.
    for (qsizetype r = 0; r < windowForward.rows.size(); ++r) {
        QCOMPARE(cellOf(windowReverse, r, QStringLiteral("桩号")), cellOf(windowForward, r, QStringLiteral("桩号")));
        QCOMPARE(cellOf(windowReverse, r, QStringLiteral("偏距")), cellOf(windowForward, r, QStringLiteral("偏距")));
    }

    // The stake table's CSV, byte for byte.
    auto& stakes = route.stakePanel();
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeInterval"))->setText(QStringLiteral("20"));
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(stakeOffsets);
    QVERIFY(stakes.compute());
    const QString windowStakes = dir_.filePath(QStringLiteral("窗口逐桩.csv"));
    stakes.setAskFileName([&](QWidget&, const QString&, const QString&) { return windowStakes; });
    stakes.exportPoints();
    const CommandRun stakeRun = runCommand("stakes", path, {QStringLiteral("--interval"), QStringLiteral("20"),
                                                            QStringLiteral("--offsets"), stakeOffsets},
                                           dir_.filePath(QStringLiteral("命令逐桩.csv")));
    QVERIFY(stakeRun.file.count('\n') > 5);
    QCOMPARE(readTestFile(windowStakes), stakeRun.file);
}

QTEST_MAIN(RouteAnswersAgreeTest)
#include "tst_route_answers_agree.moc"
