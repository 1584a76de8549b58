// What random use of the route window found among the files and cells a
// user's hands bring in: a named pipe nobody writes into opened as 正算's
// list of chainages is refused at once (it held the window until something
// wrote into the pipe); a cell of megabytes is shown by its beginning while
// it keeps, copies and saves its whole text (laid out whole at every paint,
// it stopped the window), and so is a long text named in the problems list
// (wrapped and laid out whole at every paint, the same); and a JD table
// saved with 断链 rows but no JD row reads back with its 断链 rows as typed
// (the JD table reader's own texts give them now).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "cell_grid_model.h"
#include "forward_panel.h"
#include "jd_grid_table.h"
#include "jd_table_file.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "window_under_test.h"

using tav::route_window::RouteWindow;
using tav::test::WindowUnderTest;
using tav::test::finishWindowWithRouteWindow;
using tav::test::useOwnSettings;
using tav::test::windowWithRouteWindow;

class RouteHostileFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useOwnSettings("tst_route_hostile_files");
        QVERIFY(dir_.isValid());
    }
    void init() { window_ = windowWithRouteWindow(); }
    void cleanup() { finishWindowWithRouteWindow(window_); }

    void aPipeAsTheListOfChainagesIsRefusedAtOnce();
    void aCellOfMegabytesIsShownByItsBeginningAndKeptWhole();
    void aLongTextIsNamedInTheProblemsByItsBeginning();
    void equationsWithoutJdRowsReadBackAsTyped();

private:
    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
};

void RouteHostileFilesTest::aPipeAsTheListOfChainagesIsRefusedAtOnce()
{
    RouteWindow& route = tav::route_window::openRouteWindow(window_->form());
    const QString pipe = dir_.filePath(QStringLiteral("chainages.txt"));
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    // Should the open wait on the pipe, a writer comes after a while, opens
    // it and closes it again, so that the test ends and says so.
    std::atomic<bool> opened{false};
    std::atomic<bool> hadToWrite{false};
    std::thread writer([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!opened && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (opened) return;
        hadToWrite = true;
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    window_->boxes().expect(QStringLiteral("路线"), QStringLiteral("无法打开 %1：不是普通文件").arg(pipe));
    QSignalSpy failures(&route.forwardPanel(), &tav::route_window::RoutePanel::failed);
    const bool read = route.forwardPanel().openListFile(pipe);
    opened = true;
    writer.join();

    QVERIFY(!hadToWrite);
    QVERIFY(!read);
    QCOMPARE(failures.count(), 1);
    const QString why = failures.front().front().toString();
    QVERIFY2(why.contains(QStringLiteral("chainages.txt")) && why.contains(QStringLiteral("不是普通文件")), qPrintable(why));
}

void RouteHostileFilesTest::aCellOfMegabytesIsShownByItsBeginningAndKeptWhole()
{
    RouteWindow& route = tav::route_window::openRouteWindow(window_->form());
    const QString huge(4 * 1024 * 1024, u'7');
    route.jdGrid().writeBlock(1, 1, {QStringList{huge}}, QStringLiteral("粘贴"));
    const QModelIndex cell = route.jdGrid().index(1, 1);

    const QString shown = cell.data(Qt::DisplayRole).toString();
    QCOMPARE(shown.size(), tav::route_window::kMostShownCharacters + 1);
    QVERIFY(huge.startsWith(shown.chopped(1)));
    QCOMPARE(shown.back(), QChar(0x2026));
    QCOMPARE(cell.data(Qt::EditRole).toString(), huge);

    // Copied whole, and written whole into the file.
    route.jdView().setFocus();
    route.jdView().selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
    route.copyCells();
    QCOMPARE(QApplication::clipboard()->text().trimmed(), huge);
    const QString path = dir_.filePath(QStringLiteral("huge.csv"));
    tav::route_window::RouteWindowDialogs dialogs;
    dialogs.askSaveFileName = [&path](QWidget&, const QString&) { return path; };
    route.setDialogs(dialogs);
    QVERIFY(route.saveAs());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(huge.toLatin1()));
}

void RouteHostileFilesTest::aLongTextIsNamedInTheProblemsByItsBeginning()
{
    RouteWindow& route = tav::route_window::openRouteWindow(window_->form());
    route.computation().setSettleMilliseconds(0);
    QString typed;
    for (int i = 0; i < 300; ++i) typed += QStringLiteral("12 34,5.6 ");
    const QString name = QStringLiteral("JD") + typed;
    QSignalSpy shown(&route, &RouteWindow::routeShown);
    route.jdGrid().writeBlock(0, 0, {{QStringLiteral("BP"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")},
                                     {name, typed, QStringLiteral("3")},
                                     {QStringLiteral("EP"), QStringLiteral("5"), QStringLiteral("6")}},
                              QStringLiteral("粘贴"));
    QTRY_VERIFY(!shown.isEmpty());
    QListWidget& problems = route.problemList();
    QVERIFY(problems.count() > 0);
    bool namesTheCell = false;
    for (int i = 0; i < problems.count(); ++i) {
        const QString line = problems.item(i)->text();
        QVERIFY2(line.size() <= 301, qPrintable(line.left(80)));
        namesTheCell = namesTheCell || (line.contains(QStringLiteral("“12 34,5.6 12")) && line.contains(QChar(0x2026)));
    }
    QVERIFY(namesTheCell);
}

void RouteHostileFilesTest::equationsWithoutJdRowsReadBackAsTyped()
{
    // As the window writes a table whose cells do not all read: the head of
    // the JD grid, no JD row, then the 断链 rows as typed.
    const std::string text = "\xEF\xBB\xBF交点号,X,Y,交点桩号,R,Ls1,Ls2,A1,A2\r\n,,,,,,,,\r\n\r\n[断链]\r\n"
                             "断前桩号,断后桩号,备注\r\n,,长链 20 m\r\nK1+200,x,\r\n";
    const tav::route_window::JdGridTexts typed =
        tav::route_window::jdGridTextsAsTyped(tav::route::readJdTableText(text, "equations"));
    for (const tav::route_window::JdGridRow& row : typed.jdRows)
        for (const std::string& cell : row) QVERIFY(cell.empty());
    QCOMPARE(typed.equationRows.size(), std::size_t{2});
    QCOMPARE(typed.equationRows[0][2], std::string("长链 20 m"));
    QCOMPARE(typed.equationRows[1][0], std::string("K1+200"));
    QCOMPARE(typed.equationRows[1][1], std::string("x"));
}

QTEST_MAIN(RouteHostileFilesTest)
#include "tst_route_hostile_files.moc"
