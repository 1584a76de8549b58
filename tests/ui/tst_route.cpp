// The route window (路线) on the real single-curve window: opened with Ctrl+R
// and from the report boxes; typing and pasting into the JD grid recompute
// the 直曲表; a problem's click goes to its marked cell; a JD table file
// opens, saves and reads back the same; closing with changes asks; a file
// dropped on the window opens; and a JD sent to the main window gives, on
// 计算, the route's main point chainages.

#include <cmath>
#include <memory>
#include <numbers>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

#include "jd_table_file.h"
#include "number_text.h"
#include "point_file_read.h"
#include "route_panels.h"
#include "route_window.h"
#include "window_under_test.h"

using tav::route_window::CellMark;
using tav::route_window::JdGridColumn;
using tav::route_window::RouteWindow;
using tav::route_window::StakePanel;
using tav::test::WindowUnderTest;

namespace {

// The single-curve window's example as a route: BP at its previous HZ point,
// JD1 its intersection point, and EP 1200 m along the outgoing straight of a
// right turn of 32°38′49.7″, R 1100, Ls1 180, Ls2 120.
struct ExampleRoute {
    // The outgoing point has no literal of its own: exampleRoute() fills epX and epY, so a
    // default-built value is not yet a usable route.
    double bpX = 4040357.574, bpY = 495491.689;
    double jdX = 4041133.369, jdY = 495595.535;
    double epX = 0, epY = 0;
};

// Starts from the fixed BP and JD1 and places EP by bearing and distance, so the turn angle at JD1
// comes out as the wanted one when the route is computed from coordinates alone.
ExampleRoute exampleRoute()
{
    ExampleRoute r;
    // X is north and Y is east, so atan2 of the Y difference over the X difference gives the
    // bearing clockwise from north: atan2(103.846, 775.795), about 7.624°.
    const double incoming = std::atan2(r.jdY - r.bpY, r.jdX - r.bpX);
    // 32°38′49.7″ becomes 32 + 0.633333 + 0.013806 = 32.647139° and then radians. Added to a
    // clockwise bearing, a positive angle turns right.
    const double alpha = (32 + 38 / 60.0 + 49.7 / 3600) * std::numbers::pi / 180;
    r.epX = r.jdX + 1200 * std::cos(incoming + alpha);
    r.epY = r.jdY + 1200 * std::sin(incoming + alpha);
    return r;
}

// Four decimals, fixed notation. The tests compare grid cells as text, so the coordinates written
// in and the ones expected back must both pass through this function.
QString number(double value) { return QString::number(value, 'f', 4); }

// The cells stand in the grid's own column order: name, X, Y, chainage, R, Ls1, Ls2. BP alone has
// a chainage and JD1 alone has curve values. The empty cells are part of the table, so every row
// has seven.
QList<QStringList> exampleCells()
{
    const ExampleRoute r = exampleRoute();
    const QString none;
    return {{QStringLiteral("BP"), number(r.bpX), number(r.bpY), QStringLiteral("K2+845.918"), none, none, none},
            {QStringLiteral("JD1"), number(r.jdX), number(r.jdY), none, QStringLiteral("1100"), QStringLiteral("180"),
             QStringLiteral("120")},
            {QStringLiteral("EP"), number(r.epX), number(r.epY), none, none, none, none}};
}

// Joins exampleCells() under a matching heading line, with CRLF line ends and no byte order mark.
// The cells are not quoted, which holds as long as none of them contains a comma.
QByteArray exampleCsv()
{
    QByteArray csv("交点号,X,Y,交点桩号,R,Ls1,Ls2\r\n");
    for (const QStringList& row : exampleCells()) csv += row.join(QLatin1Char(',')).toUtf8() + "\r\n";
    return csv;
}

// A zigzag road of `jds` intersection points 800 m apart, turning about
// 41° left and right in turn, R 600, Ls 100.
QByteArray zigzagCsv(int jds)
{
    // Each leg goes 800 m north and 300 m east or west, so it is about 854.4 m long and the turn
    // is 2·atan(300/800), about 41.1°. The tangents are about 275.3 m, so two of them fit on a leg
    // with room to spare.
    QByteArray csv("交点号,X,Y,交点桩号,R,Ls1,Ls2\r\n");
    // Runs from BP at 0 to EP at jds + 1, which gives jds + 2 rows: 62 rows for 60 intersection
    // points.
    for (int i = 0; i <= jds + 1; ++i) {
        const QString name = i == 0 ? QStringLiteral("BP") : i == jds + 1 ? QStringLiteral("EP") : QStringLiteral("JD%1").arg(i);
        const bool curve = i > 0 && i <= jds;
        // The last marker appears twice, so a single argument fills both Ls1 and Ls2. Each arg()
        // call replaces the lowest marker still left, so the order of the calls is the order of
        // the columns, and an empty string still uses up its place.
        csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%6\r\n")
                   .arg(name)
                   .arg(3000000 + i * 800)
                   .arg(500000 + (i % 2) * 300)
                   .arg(i == 0 ? QStringLiteral("K0+000") : QString())
                   .arg(curve ? QStringLiteral("600") : QString())
                   .arg(curve ? QStringLiteral("100") : QString())
                   .toUtf8();
    }
    return csv;
}

// Opening for writing empties an existing file, and the file is flushed and closed when the
// function returns, so the caller can open it at once. A failed QVERIFY returns from this helper,
// not from the calling test, and needs the function to return void.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The main point chainages of the single-curve window's report.
QMap<QString, double> mainPointChainages(const QString& report)
{
    // Collects every match in the report by point name. A name printed twice keeps its last value,
    // so the size of the map tells how many different points were found.
    QMap<QString, double> found;
    // Takes plain metres after the equals sign, not the kilometre form: "KZH= 3217.400" gives ZH
    // with 3217.4, while "KZH=K3+217.400" would not match.
    const QRegularExpression pattern(QStringLiteral("K(ZH|HY|QZ|YH|HZ)=\\s*(-?[0-9.]+)"));
    for (auto it = pattern.globalMatch(report); it.hasNext();) {
        const auto match = it.next();
        found.insert(match.captured(1), match.captured(2).toDouble());
    }
    return found;
}

}  // namespace

// Each test drives a real main window with the route window attached to it. init() builds both and
// cleanup() takes them down again, so grid, undo stack and expected boxes start afresh, while the
// temporary folder and the settings file live through the whole run. Tests open the window with
// openRoute(), change the grid, and wait with settled() before they read marks, problems or the
// curve table, because the computation finishes later than the edit.
class RouteWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Recent files go to a settings file of the test's own.
        QStandardPaths::setTestModeEnabled(true);
        // The default QSettings constructor takes its location from these two names, so they must
        // be set before any settings object is made, here and inside the windows under test.
        QCoreApplication::setOrganizationName(QStringLiteral("tavrelov-test"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_route"));
        // Entries left by an earlier run would otherwise still stand in the recent files list,
        // which two of the tests read.
        QSettings().clear();
    }
    // Qt Test calls this before every test function and before each data row, so the three rows of
    // closingWithChangesAsks() each get a window of their own.
    void init()
    {
        window_ = std::make_unique<WindowUnderTest>();
        tav::route_window::attachRouteWindow(window_->form());
        QVERIFY(dir_.isValid());
    }
    // Runs after a failed test as well, so it cannot assume that the route window was ever opened
    // or that the grid was left unchanged.
    void cleanup()
    {
        if (auto* route = routeWindow()) {
            // Nothing left to ask about when the test ends.
            route->undoStack().setClean();
        }
        // Must come after the undo stack has been marked clean: closing the main window asks about
        // unsaved route changes, and no answer is set up for such a question here.
        window_->finish();
        window_.reset();
    }

    // Qt Test finds these slots through the meta-object and runs them in the order of declaration.
    // The slot ending in _data is not a test: it supplies the rows for the slot of the same name
    // without the ending.
    void opensWithCtrlRAndFromBothReportBoxes();
    void typingIntoTheGridRecomputes();
    void pastedCellsRecomputeAndUndoTakesThemBack();
    void designTablePastedWithItsHeaderComputes();
    void problemClickGoesToItsMarkedCell();
    void marksFollowADarkTheme();
    void selectedRowsAreDeletedInOneStep();
    void recentFileOpensAgain();
    void fileOpensSavesAndReadsBackTheSame();
    void checkColumnsOfAnOpenedDesignTableAreComparedAndKept();
    void fileWithAWrongCellShowsItAsTyped();
    void closingWithChangesAsks_data();
    void closingWithChangesAsks();
    void closingTheMainWindowAsksForTheRoutesChanges();
    void droppedFileOpens();
    void curveTableGoesToTheClipboardCsvAndPdf();
    void stakeTableHasTheMainPointsStakesAndSideStakes();
    void typedChainagesAcrossALongChainNameTheirProblem();
    void forwardAndReverseComeBackToTheSameChainageAndOffset();
    void reverseReadsAPointFileKeepingTheNames();
    void forwardListFromAFileAndBothResultsOutAsCsv();
    void sentJdGivesTheRoutesMainPointsOnCalculate();
    void rowWithoutACurveIsNotSent();

private:
    // Looks the window up by object name under the main form. The result is null before init(),
    // after cleanup() and as long as no route window exists, so callers must check it.
    RouteWindow* routeWindow()
    {
        return window_ ? window_->form().findChild<RouteWindow*>(QStringLiteral("routeWindow")) : nullptr;
    }
    // Opens the window or shows the existing one again: after a close, a reference returned
    // earlier still refers to the same window. A window that is not exposed in time gives a
    // warning and the test goes on.
    RouteWindow& openRoute()
    {
        RouteWindow& route = tav::route_window::openRouteWindow(window_->form());
        if (!QTest::qWaitForWindowExposed(&route)) qWarning("the route window was not exposed");
        return route;
    }
    // Waits for the computation of the grid as it is now.
    static bool settled(RouteWindow& route)
    {
        // No pending computation is not enough, since the result on show may belong to an earlier
        // state of the grid: its generation must equal the current one. A grid that cannot be
        // computed settles too, with `computed` false, so callers check that separately. After 5 s
        // the wait gives up and returns false.
        return QTest::qWaitFor([&] {
            return !route.computation().pending() && route.shown() != nullptr &&
                   route.shown()->generation == route.computation().generation();
        }, 5000);
    }
    static QString curveCell(RouteWindow& route, int row, const char* heading);
    static void typeIntoCell(QTableView& view, int row, int column, const QString& text);

    // Null between cleanup() and the next init(), a state routeWindow() allows for.
    std::unique_ptr<WindowUnderTest> window_;
    // Shared by all tests and removed with the test object. Files of earlier tests are still
    // there, so each test writes what it reads and uses file names of its own.
    QTemporaryDir dir_;
};

// Finds the column by its heading, so the tests do not depend on the order of the columns. An
// unknown heading gives a warning and an empty string, as does a row outside the table, so
// comparisons should be made against a text that is not empty.
QString RouteWindowTest::curveCell(RouteWindow& route, int row, const char* heading)
{
    QAbstractItemModel* model = route.curveTableView().model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(heading))
            return model->index(row, c).data().toString();
    qWarning("no column %s", heading);
    return {};
}

// Types as the user does: the first key opens the cell's editor (its old
// text selected, so the key replaces it), the rest go into it, Return ends
// the edit.
void RouteWindowTest::typeIntoCell(QTableView& view, int row, int column, const QString& text)
{
    // Key events go to the view, which opens an editor for its current cell, so both focus and
    // current index have to be in place before the first key.
    view.setFocus(Qt::OtherFocusReason);
    view.setCurrentIndex(view.model()->index(row, column));
    QTest::keyClicks(&view, text.left(1));
    // Once the editor is open it holds the focus. If the first key opened none, the focus widget
    // is still the view, and the check below stops here instead of typing the rest into the grid.
    // An empty text opens no editor either, so this function needs at least one character.
    QWidget* editor = view.window()->focusWidget();
    QVERIFY(editor != nullptr && editor != &view);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text to the grid on the next turn of the loop.
    QTRY_COMPARE(view.model()->index(row, column).data().toString(), text);
}

void RouteWindowTest::opensWithCtrlRAndFromBothReportBoxes()
{
    auto* action = window_->form().findChild<QAction*>(QStringLiteral("routeWindowAction"));
    QVERIFY(action != nullptr);
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    // Both boxes must carry the very same action object as the form, so the shortcut and the two
    // context entries cannot drift apart.
    for (const char* box : {"txtkpt", "txtrlt"}) QVERIFY(window_->report(box)->actions().contains(action));

    // Opened by the key alone, without openRoute(), which would show the window even if the
    // shortcut did nothing.
    QTest::keyClick(&window_->form(), Qt::Key_R, Qt::ControlModifier);
    RouteWindow* route = routeWindow();
    QVERIFY(route != nullptr);
    QTRY_VERIFY(route->isVisible());
    QCOMPARE(route->windowTitle(), QStringLiteral("路线"));
    route->close();
    QTRY_VERIFY(!route->isVisible());
    action->trigger();
    QTRY_VERIFY(route->isVisible());
    // Triggering the action after a close must bring back the existing window. A second instance
    // would have its own grid and its own unsaved changes.
    QCOMPARE(window_->form().findChildren<RouteWindow*>().size(), 1);
}

void RouteWindowTest::typingIntoTheGridRecomputes()
{
    RouteWindow& route = openRoute();
    QTableView& grid = route.jdView();
    const QList<QStringList> cells = exampleCells();
    // Empty cells are passed over because typeIntoCell() needs a first character to open the
    // editor.
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            if (!cells[r][c].isEmpty()) typeIntoCell(grid, r, c, cells[r][c]);
    QCOMPARE(route.jdGrid().cell(1, int(JdGridColumn::Radius)), QStringLiteral("1100"));
    QVERIFY(settled(route));
    // A finished computation may still have failed on bad input, so this is checked apart from
    // settled().
    QVERIFY(route.shown()->computed);
    QCOMPARE(route.curveTableView().model()->rowCount(), 3);
    QCOMPARE(curveCell(route, 1, "R"), QStringLiteral("1100.000"));
    QCOMPARE(curveCell(route, 1, "转角").left(2), QStringLiteral("右 "));
    // Kept as text for the comparison after the radius changes. For R 1100 it is about 411.23 m:
    // (1100 + 1.227)·tan(α/2) + 89.98 for the incoming spiral, less 1.26 because the two spirals
    // differ in length.
    const QString firstT1 = curveCell(route, 1, "T1");
    QCOMPARE(route.windowTitle(), QStringLiteral("路线 *"));

    // A new radius gives a new 直曲表.
    typeIntoCell(grid, 1, int(JdGridColumn::Radius), QStringLiteral("900"));
    QVERIFY(settled(route));
    QCOMPARE(curveCell(route, 1, "R"), QStringLiteral("900.000"));
    // With R 900 the same formula gives about 352.4 m, far beyond rounding, so an equal text would
    // mean that the table still shows the old radius.
    QVERIFY(curveCell(route, 1, "T1") != firstT1);
}

void RouteWindowTest::pastedCellsRecomputeAndUndoTakesThemBack()
{
    RouteWindow& route = openRoute();
    QList<QStringList> cells = exampleCells();
    QString tsv;
    // One line per row and a tab between cells, empty cells included. Without the empty ones the
    // later values of a row would land in the wrong columns.
    for (const QStringList& row : cells) tsv += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    QApplication::clipboard()->setText(tsv);
    route.jdView().setFocus(Qt::OtherFocusReason);
    // A paste without a heading row starts at the current cell, so the top left cell has to be
    // current for the columns to line up.
    route.jdView().setCurrentIndex(route.jdGrid().index(0, 0));
    QTest::keySequence(&route.jdView(), QKeySequence::Paste);
    QCOMPARE(route.jdGrid().cell(2, int(JdGridColumn::X)), cells[2][1]);
    QVERIFY(settled(route));
    QVERIFY(route.shown()->computed);
    QCOMPARE(route.curveTableView().model()->rowCount(), 3);
    QCOMPARE(curveCell(route, 2, "交点号"), QStringLiteral("EP"));

    // The paste is one step: one undo empties the grid again and the table
    // with it.
    QTest::keySequence(&route.jdView(), QKeySequence::Undo);
    // Undo works on the grid at once, while the curve table follows only after settled(), hence
    // the two separate checks.
    QCOMPARE(route.jdGrid().cell(1, int(JdGridColumn::Radius)), QString());
    QVERIFY(settled(route));
    // An empty grid also yields a result of the current generation, one that is not computed and
    // leaves the curve table without rows.
    QVERIFY(!route.shown()->computed);
    QCOMPARE(route.curveTableView().model()->rowCount(), 0);

    // Copying cells puts them on the clipboard as a spreadsheet reads them.
    QTest::keySequence(&route.jdView(), QKeySequence::Redo);
    route.jdView().selectionModel()->select(
        QItemSelection(route.jdGrid().index(1, 0), route.jdGrid().index(2, 2)), QItemSelectionModel::ClearAndSelect);
    QTest::keySequence(&route.jdView(), QKeySequence::Copy);
    // The selection covers rows 1 and 2 and the first three columns, so the text is two lines of
    // three cells. The last line ends with a line feed too.
    QCOMPARE(QApplication::clipboard()->text(),
             cells[1].mid(0, 3).join(QLatin1Char('\t')) + QLatin1Char('\n') + cells[2].mid(0, 3).join(QLatin1Char('\t')) +
                 QLatin1Char('\n'));
}

// The bad cell is a radius with a letter l in place of a digit. It follows the whole way: error
// text, cell mark, click on the problem, and both gone after the cell is corrected.
void RouteWindowTest::problemClickGoesToItsMarkedCell()
{
    RouteWindow& route = openRoute();
    QList<QStringList> cells = exampleCells();
    cells[1][int(JdGridColumn::Radius)] = QStringLiteral("1l00");
    route.jdGrid().writeBlock(0, 0, cells, QStringLiteral("粘贴"));
    QVERIFY(settled(route));
    QVERIFY(!route.shown()->computed);
    QListWidget& problems = route.problemList();
    // One bad cell gives exactly one problem, without follow-up messages from the curve that could
    // not be computed.
    QCOMPARE(problems.count(), 1);
    const QString text = problems.item(0)->text();
    // The message counts rows from one while the grid's indexes start at zero, so grid row 1 is 第
    // 2 行. It also quotes the cell as typed.
    QVERIFY2(text.contains(QStringLiteral("第 2 行")) && text.contains(QStringLiteral("1l00")), qPrintable(text));
    QCOMPARE(route.jdGrid().mark(1, int(JdGridColumn::Radius)), CellMark::Error);
    QCOMPARE(route.jdGrid().mark(1, int(JdGridColumn::Ls1)), CellMark::None);
    QVERIFY(route.jdGrid().index(1, int(JdGridColumn::Radius)).data(Qt::BackgroundRole).isValid());

    // The click moves the focus and the selection to that cell.
    route.jdView().setCurrentIndex(route.jdGrid().index(0, 0));
    // The item's rectangle is in viewport coordinates, so the click below goes to the viewport and
    // not to the list widget itself.
    const QRect itemRect = problems.visualItemRect(problems.item(0));
    QTest::mouseClick(problems.viewport(), Qt::LeftButton, {}, itemRect.center());
    QCOMPARE(route.jdView().currentIndex(), route.jdGrid().index(1, int(JdGridColumn::Radius)));
    QVERIFY(route.jdView().selectionModel()->isSelected(route.jdGrid().index(1, int(JdGridColumn::Radius))));
    // The focus has to move as well as the selection, so that the user can type the correction
    // straight away.
    QTRY_VERIFY(route.jdView().hasFocus());

    // Mended, the mark and the problem go.
    typeIntoCell(route.jdView(), 1, int(JdGridColumn::Radius), QStringLiteral("1100"));
    QVERIFY(settled(route));
    QVERIFY(route.shown()->computed);
    QCOMPARE(route.jdGrid().mark(1, int(JdGridColumn::Radius)), CellMark::None);
    // Looks for the old text instead of an empty list, so other messages about the corrected route
    // would not fail the test.
    QVERIFY(!problems.findItems(QStringLiteral("1l00"), Qt::MatchContains).size());
}

// A heading row decides where each column goes. The headings themselves do not enter the grid: JD1
// ends up in row 1, directly below BP.
void RouteWindowTest::designTablePastedWithItsHeaderComputes()
{
    RouteWindow& route = openRoute();
    const ExampleRoute r = exampleRoute();
    // As copied from a design document: its own column order, a turn column
    // and T1 among them; the paste starts in whatever cell is current.
    QString tsv = QStringLiteral("JD\t转角\tX(N)\tY(E)\tR\tLs1\tLs2\tT1\t桩号\n");
    tsv += QStringLiteral("BP\t\t%1\t%2\t\t\t\t\tK2+845.918\n").arg(number(r.bpX), number(r.bpY));
    // The turn and T1 have no column in the grid, yet they must not shift the values beside them.
    // The given T1 agrees with the computed 411.23 m to one decimal.
    tsv += QStringLiteral("JD1\t右 32°38′49.7″\t%1\t%2\t1100\t180\t120\t411.2\t\n").arg(number(r.jdX), number(r.jdY));
    tsv += QStringLiteral("EP\t\t%1\t%2\t\t\t\t\t\n").arg(number(r.epX), number(r.epY));
    QApplication::clipboard()->setText(tsv);
    route.jdView().setFocus(Qt::OtherFocusReason);
    // Deliberately a cell far from the first column. With a heading row the paste must fill the
    // columns by name and not start here, which the checks on name, X and Ls2 show.
    route.jdView().setCurrentIndex(route.jdGrid().index(0, int(JdGridColumn::Radius)));
    QTest::keySequence(&route.jdView(), QKeySequence::Paste);
    QCOMPARE(route.jdGrid().cell(1, int(JdGridColumn::Name)), QStringLiteral("JD1"));
    QCOMPARE(route.jdGrid().cell(1, int(JdGridColumn::X)), number(r.jdX));
    QCOMPARE(route.jdGrid().cell(1, int(JdGridColumn::Ls2)), QStringLiteral("120"));
    QVERIFY(settled(route));
    QVERIFY(route.shown()->computed);
    QCOMPARE(route.curveTableView().model()->rowCount(), 3);
    QCOMPARE(curveCell(route, 1, "Ls1"), QStringLiteral("180.000"));
}

// The mark's colours are derived from the window's palette, so they have to change with it at run
// time and not be fixed when the mark is set.
void RouteWindowTest::marksFollowADarkTheme()
{
    RouteWindow& route = openRoute();
    QPalette dark = route.palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    route.setPalette(dark);
    QList<QStringList> cells = exampleCells();
    // A letter O in place of the zero makes this cell an error, which gives it a background to
    // examine.
    cells[1][int(JdGridColumn::Ls1)] = QStringLiteral("18O");
    route.jdGrid().writeBlock(0, 0, cells, QStringLiteral("粘贴"));
    QVERIFY(settled(route));
    const QModelIndex marked = route.jdGrid().index(1, int(JdGridColumn::Ls1));
    const QColor background = marked.data(Qt::BackgroundRole).value<QColor>();
    QVERIFY(background.isValid());
    // Dark enough to keep light text readable. The next check makes sure it also differs from the
    // plain cell background, as otherwise the mark could not be seen.
    QVERIFY2(background.lightnessF() < 0.5, qPrintable(background.name()));
    QVERIFY(background != QColor(30, 30, 30));
    QCOMPARE(marked.data(Qt::ForegroundRole).value<QColor>(), QColor(230, 230, 230));
    // Back to a light theme, the same mark turns light.
    QPalette light = dark;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    route.setPalette(light);
    // The index taken before is still good because a palette change does not alter the rows. Only
    // the colour asked for through it has to turn light, and the wait allows for that happening a
    // little later.
    QTRY_VERIFY(marked.data(Qt::BackgroundRole).value<QColor>().lightnessF() > 0.5);
}

// The grid holds BP, JD1, EP, X0, X1, X2. Rows 1, 3 and 4 go, which leaves BP, EP and X2.
void RouteWindowTest::selectedRowsAreDeletedInOneStep()
{
    RouteWindow& route = openRoute();
    QList<QStringList> cells = exampleCells();
    for (int i = 0; i < 3; ++i) cells.append({QStringLiteral("X%1").arg(i)});
    route.jdGrid().writeBlock(0, 0, cells, QStringLiteral("粘贴"));
    // Taken from the grid and not assumed to be six, since the grid may hold further empty rows
    // below the written ones.
    const int before = route.jdGrid().rowCount();
    QTableView& view = route.jdView();
    view.setFocus(Qt::OtherFocusReason);
    // Rows 2, 4 and 5 (two runs) selected.
    QItemSelection rows;
    // Selects a single cell in each row, so deleting must work from the rows touched and not ask
    // for fully selected ones. Row numbers shift during the deletion: if row 1 went first and 3
    // and 4 were then used unchanged, X1 and X2 would go and X0 would stay.
    for (int r : {1, 3, 4}) rows.select(route.jdGrid().index(r, 0), route.jdGrid().index(r, 0));
    view.selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    const int steps = route.undoStack().count();
    route.findChild<QAction*>(QStringLiteral("routeDeleteRow"))->trigger();
    QCOMPARE(route.jdGrid().rowCount(), before - 3);
    QCOMPARE(route.jdGrid().cell(0, 0), QStringLiteral("BP"));
    QCOMPARE(route.jdGrid().cell(1, 0), QStringLiteral("EP"));
    QCOMPARE(route.jdGrid().cell(2, 0), QStringLiteral("X2"));
    // Two separate runs still make one undo command, so a single undo brings all three rows back
    // to their old places.
    QCOMPARE(route.undoStack().count(), steps + 1);
    route.undoStack().undo();
    QCOMPARE(route.jdGrid().rowCount(), before);
    QCOMPARE(route.jdGrid().cell(1, 0), QStringLiteral("JD1"));
    QCOMPARE(route.jdGrid().cell(3, 0), QStringLiteral("X0"));
    QCOMPARE(route.jdGrid().cell(4, 0), QStringLiteral("X1"));

    // 插入行 puts an empty row above the current one.
    view.setCurrentIndex(route.jdGrid().index(1, 0));
    // The new row takes the place of the current one, so JD1 moves from row 1 to row 2.
    route.findChild<QAction*>(QStringLiteral("routeInsertRow"))->trigger();
    QCOMPARE(route.jdGrid().cell(1, 0), QString());
    QCOMPARE(route.jdGrid().cell(2, 0), QStringLiteral("JD1"));
}

void RouteWindowTest::recentFileOpensAgain()
{
    RouteWindow& route = openRoute();
    const QString first = dir_.filePath(QStringLiteral("first.csv"));
    const QString second = dir_.filePath(QStringLiteral("second.csv"));
    writeFile(first, exampleCsv());
    writeFile(second, zigzagCsv(3));
    QVERIFY(route.openFile(first));
    QVERIFY(route.openFile(second));
    QCOMPARE(route.filePath(), second);
    auto* menu = route.findChild<QMenu*>(QStringLiteral("routeRecentFiles"));
    QVERIFY(menu != nullptr);
    // The entries are checked after this signal, sent by name because the menu is never really
    // popped up in the test.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    const QList<QAction*> entries = menu->actions();
    // The settings are cleared once per run and not per test, so files opened by other tests may
    // stand below these two. The newest file must come first.
    QVERIFY(entries.size() >= 2);
    QCOMPARE(entries[0]->text(), QDir::toNativeSeparators(second));
    QCOMPARE(entries[1]->text(), QDir::toNativeSeparators(first));
    entries[1]->trigger();
    QCOMPARE(route.filePath(), first);
    // The file opened before had five rows, BP, three intersection points and EP, so three rows
    // show that opening replaces the grid's content and does not write over part of it.
    QCOMPARE(route.jdGrid().rowCount(), 3);
}

// Design values such as T1 and L are compared with the computed ones though the grid has no column
// for them. They have to survive edits and saving, attached to their row.
void RouteWindowTest::checkColumnsOfAnOpenedDesignTableAreComparedAndKept()
{
    RouteWindow& route = openRoute();
    // First the route's own T1 and L, then a file whose T1 has a typo of
    // 0.1 m and whose L is as computed.
    route.jdGrid().writeBlock(0, 0, exampleCells(), QStringLiteral("粘贴"));
    QVERIFY(settled(route));
    const QString t1 = curveCell(route, 1, "T1");
    const QString l = curveCell(route, 1, "L");
    // Computed as text to text, with the table's three decimals: a T1 of 411.230 becomes 411.330.
    // The warning has to quote both numbers in this form.
    const QString typo = QString::number(t1.toDouble() + 0.1, 'f', 3);
    // Without this, opening the file would meet a grid with unsaved changes, and the test expects
    // no question.
    route.undoStack().setClean();

    QByteArray csv("交点号,X,Y,交点桩号,R,Ls1,Ls2,T1,L\r\n");
    const QList<QStringList> cells = exampleCells();
    for (int r = 0; r < cells.size(); ++r) {
        csv += cells[r].join(QLatin1Char(',')).toUtf8();
        // Rows without design values still get two empty fields, so that every line has the nine
        // columns of the heading.
        csv += r == 1 ? (QLatin1Char(',') + typo + QLatin1Char(',') + l).toUtf8() : QByteArray(",,");
        csv += "\r\n";
    }
    const QString path = dir_.filePath(QStringLiteral("design.csv"));
    writeFile(path, csv);
    QVERIFY(route.openFile(path));
    QVERIFY(settled(route));
    QVERIFY(route.shown()->computed);
    QListWidget& problems = route.problemList();
    // The single problem belongs to T1. L was copied from the table at three decimals, so rounding
    // alone must not count as a disagreement.
    QCOMPARE(problems.count(), 1);
    const QString warning = problems.item(0)->text();
    QVERIFY2(warning.contains(QStringLiteral("JD1")) && warning.contains(QStringLiteral("T1")) &&
                 warning.contains(typo) && warning.contains(t1),
             qPrintable(warning));
    // The grid has no T1 column: the row's JD name carries the mark.
    QCOMPARE(route.jdGrid().mark(1, int(JdGridColumn::Name)), CellMark::Warning);
    QTest::mouseClick(problems.viewport(), Qt::LeftButton, {}, problems.visualItemRect(problems.item(0)).center());
    QCOMPARE(route.jdView().currentIndex(), route.jdGrid().index(1, int(JdGridColumn::Name)));

    // Still compared after an edit elsewhere, and written back on save.
    typeIntoCell(route.jdView(), 0, int(JdGridColumn::Chainage), QStringLiteral("K2+845.918"));
    // The same values typed again: the cells are edited but the route stays as it was, so the one
    // warning must remain, neither lost nor doubled.
    typeIntoCell(route.jdView(), 1, int(JdGridColumn::Ls2), QStringLiteral("120"));
    QVERIFY(settled(route));
    QCOMPARE(problems.count(), 1);
    // Ls2 going from 120 to 100 shortens the curve by half the difference, 10 m, and moves T1 by
    // about 0.3 m, so L now disagrees as well.
    typeIntoCell(route.jdView(), 1, int(JdGridColumn::Ls2), QStringLiteral("100"));
    QVERIFY(settled(route));
    QVERIFY(problems.count() >= 2);  // T1 and L no longer agree with the design's
    // Puts Ls2 back to 120 before saving, so that the file is written from the table as opened.
    route.undoStack().undo();
    QVERIFY(settled(route));
    QVERIFY(route.save());
    const tav::route::JdTableReading back = tav::route::readJdTableFile(QFile::encodeName(path).toStdString());
    // The two values are T1 and L. BP below has none: its empty fields do not count as design
    // values.
    QCOMPARE(back.table.rows.at(1).checks.size(), std::size_t{2});
    QCOMPARE(back.table.rows.at(0).checks.size(), std::size_t{0});
}

// Semicolons, Y before X, other headings and a section with its own column order: the file must
// still fill the right cells, and the unreadable radius must show up in the grid and not be
// dropped.
void RouteWindowTest::fileWithAWrongCellShowsItAsTyped()
{
    RouteWindow& route = openRoute();
    const ExampleRoute r = exampleRoute();
    // Columns in another order, a letter l in R, and a 断链 section.
    const QString text = QStringLiteral("JD;Y(E);X(N);半径;缓和曲线长;桩号\r\n"
                                        "BP;%1;%2;;;K2+845.918\r\n"
                                        "JD1;%3;%4;1l00;150;\r\n"
                                        "EP;%5;%6;;;\r\n"
                                        "\r\n[断链]\r\n备注;断前桩号;断后桩号\r\n长链;K3+100;K3+090\r\n")
                             .arg(number(r.bpY), number(r.bpX), number(r.jdY), number(r.jdX), number(r.epY),
                                  number(r.epX));
    const QString path = dir_.filePath(QStringLiteral("typo.csv"));
    writeFile(path, text.toUtf8());
    // A wrong cell does not make the file unreadable: opening succeeds and the error comes from
    // the computation afterwards.
    QVERIFY(route.openFile(path));
    QCOMPARE(route.jdGrid().cell(1, int(JdGridColumn::Radius)), QStringLiteral("1l00"));
    QCOMPARE(route.jdGrid().cell(1, int(JdGridColumn::X)), number(r.jdX));
    QCOMPARE(route.jdGrid().cell(1, int(JdGridColumn::Ls1)), QStringLiteral("150"));
    // The file has one column for the spiral length. It fills both Ls1 and Ls2.
    QCOMPARE(route.jdGrid().cell(1, int(JdGridColumn::Ls2)), QStringLiteral("150"));
    // Grid column 0 is the chainage before the equation and column 2 the remark, although the file
    // lists the remark first.
    QCOMPARE(route.equationGrid().cell(0, 0), QStringLiteral("K3+100"));
    QCOMPARE(route.equationGrid().cell(0, 2), QStringLiteral("长链"));
    QVERIFY(settled(route));
    QVERIFY(!route.shown()->computed);
    QCOMPARE(route.jdGrid().mark(1, int(JdGridColumn::Radius)), CellMark::Error);
    QVERIFY(route.problemList().item(0)->text().contains(QStringLiteral("1l00")));
}

void RouteWindowTest::fileOpensSavesAndReadsBackTheSame()
{
    RouteWindow& route = openRoute();
    const QString path = dir_.filePath(QStringLiteral("例子.csv"));
    // The equation says that K3+500 behind equals K3+490 ahead, so all chainages after it read 10
    // m less than the distance along the road.
    writeFile(path, exampleCsv() + "\r\n[断链]\r\n断前桩号,断后桩号,备注\r\nK3+500,K3+490,长链\r\n");
    QVERIFY(route.openFile(path));
    QCOMPARE(route.windowTitle(), QStringLiteral("路线 - 例子.csv"));
    QCOMPARE(route.jdGrid().rowCount(), 3);
    QCOMPARE(route.jdGrid().cell(1, int(JdGridColumn::Ls2)), QStringLiteral("120"));
    QCOMPARE(route.equationGrid().cell(0, 2), QStringLiteral("长链"));
    QVERIFY(settled(route));
    QVERIFY(route.shown()->computed);
    // After the 长链 the HZ of JD1 shows its chainage 10 m back.
    const QString hz = curveCell(route, 1, "HZ");
    // Without the equation HZ would be near K3+994.18; with it, near K3+984.18. Both lie in the
    // same kilometre, and the check looks at that part only.
    QVERIFY2(hz.startsWith(QStringLiteral("K3+")), qPrintable(hz));

    typeIntoCell(route.jdView(), 1, int(JdGridColumn::Radius), QStringLiteral("1000"));
    QCOMPARE(route.windowTitle(), QStringLiteral("路线 - 例子.csv *"));
    // The star in the title and isModified() must agree: both appear with the edit and both go
    // with the save.
    QVERIFY(route.isModified());
    QVERIFY(route.save());
    QVERIFY(!route.isModified());
    QCOMPARE(route.windowTitle(), QStringLiteral("路线 - 例子.csv"));

    // The file read back is the grid's table.
    const tav::route::JdTableReading back = tav::route::readJdTableFile(QFile::encodeName(path).toStdString());
    // Read with the file reader directly, so this tests what is on disk and not what the window
    // remembers.
    QVERIFY(!tav::route::hasErrors(back.problems));
    QCOMPARE(back.table.rows.size(), std::size_t{3});
    QCOMPARE(back.table.rows[1].radius, 1000.0);
    QCOMPARE(back.table.rows[1].ls1, std::optional<double>(180));
    QCOMPARE(back.table.rows[2].point.x, route.jdGrid().cell(2, 1).toDouble());
    QCOMPARE(back.table.equations.size(), std::size_t{1});
    // The reader gives chainages in plain metres: K3+500 is 3500 and K3+490 is 3490.
    QCOMPARE(back.table.equations[0].back, 3500.0);
    QCOMPARE(back.table.equations[0].ahead, 3490.0);

    // And it heads the recent files.
    QCOMPARE(QSettings().value(QStringLiteral("route/recentFiles")).toStringList().value(0), path);
}

// Staying open and writing are separate columns because they do not follow from each other: Cancel
// and Discard both leave the file alone, but Discard closes the window.
void RouteWindowTest::closingWithChangesAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("written");
    QTest::newRow("取消 keeps the window and the changes") << int(QMessageBox::Cancel) << true << false;
    QTest::newRow("不保存 closes without writing") << int(QMessageBox::Discard) << false << false;
    QTest::newRow("保存 writes, then closes") << int(QMessageBox::Save) << false << true;
}

void RouteWindowTest::closingWithChangesAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, staysOpen);
    QFETCH(bool, written);
    RouteWindow& route = openRoute();
    const QString path = dir_.filePath(QStringLiteral("close.csv"));
    writeFile(path, exampleCsv());
    QVERIFY(route.openFile(path));
    // Closing without changes asks nothing.
    route.close();
    QTRY_VERIFY(!route.isVisible());
    // The same window comes back with the file still open, so the reference from the first opening
    // goes on being used below.
    openRoute();

    typeIntoCell(route.jdView(), 1, int(JdGridColumn::Ls1), QStringLiteral("150"));
    // The answer has to be set up before close(), since the question comes up in the course of
    // closing.
    window_->boxes().expect(QString::fromUtf8(tav::route_window::kUnsavedTitle),
                            QString::fromUtf8(tav::route_window::kUnsavedText),
                            static_cast<QMessageBox::StandardButton>(answer));
    route.close();
    // The count covers the whole test, so one box also proves that the first close, without
    // changes, asked nothing.
    QTRY_COMPARE(window_->boxes().seenCount(), 1);
    QCOMPARE(route.isVisible(), staysOpen);
    const tav::route::JdTableReading back = tav::route::readJdTableFile(QFile::encodeName(path).toStdString());
    QCOMPARE(back.table.rows.at(1).ls1, std::optional<double>(written ? 150 : 180));
    // After Discard the window is hidden but the grid still holds its change, so it counts as
    // modified there too. Only Save clears that state.
    QCOMPARE(route.isModified(), !written);
}

// The route window is a child of the main window and would go with it, so closing the main window
// has to ask first and must stay open on Cancel.
void RouteWindowTest::closingTheMainWindowAsksForTheRoutesChanges()
{
    RouteWindow& route = openRoute();
    // No file is involved: cells written into a new grid count as unsaved changes by themselves.
    route.jdGrid().writeBlock(0, 0, exampleCells(), QStringLiteral("粘贴"));
    const QString title = QString::fromUtf8(tav::route_window::kUnsavedTitle);
    const QString text = QString::fromUtf8(tav::route_window::kUnsavedText);
    window_->boxes().expect(title, text, QMessageBox::Cancel);
    window_->form().close();
    QTRY_COMPARE(window_->boxes().seenCount(), 1);
    QVERIFY(window_->form().isVisible());
    QVERIFY(route.isModified());

    window_->boxes().expect(title, text, QMessageBox::Discard);
    window_->form().close();
    // The count goes on from the first question, so two means exactly one more. Asking again shows
    // that Cancel did not mark the changes as dealt with.
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    QVERIFY(!window_->form().isVisible());
}

// A real drag cannot be made here, so the two events are built by hand and sent in the order a
// drag brings them. An unaccepted enter event would mean that no drop ever arrives.
void RouteWindowTest::droppedFileOpens()
{
    RouteWindow& route = openRoute();
    const QString path = dir_.filePath(QStringLiteral("dropped.csv"));
    writeFile(path, exampleCsv());
    // The events keep a pointer to this object and do not own it, so it has to outlive both of
    // them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = route.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&route, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&route, &drop);
    QCOMPARE(route.filePath(), path);
    QCOMPARE(route.jdGrid().cell(2, 0), QStringLiteral("EP"));
    QVERIFY(settled(route));
    QCOMPARE(route.curveTableView().model()->rowCount(), 3);
}

// One computed table goes out three ways, and each copy is held against the headings and the last
// curve's HZ as shown on screen. Sixty intersection points make it long enough for more than one
// printed page.
void RouteWindowTest::curveTableGoesToTheClipboardCsvAndPdf()
{
    RouteWindow& route = openRoute();
    const QString path = dir_.filePath(QStringLiteral("zigzag.csv"));
    writeFile(path, zigzagCsv(60));
    QVERIFY(route.openFile(path));
    QVERIFY(settled(route));
    QVERIFY(route.shown()->computed);
    QAbstractItemModel* table = route.curveTableView().model();
    QCOMPARE(table->rowCount(), 62);
    QStringList headings;
    for (int c = 0; c < table->columnCount(); ++c) headings.append(table->headerData(c, Qt::Horizontal).toString());
    QCOMPARE(headings.size(), 22);
    // Row 60 is JD60, the last one with a curve; row 61 is EP.
    const QString lastHz = curveCell(route, 60, "HZ");
    QVERIFY(lastHz.startsWith(QLatin1Char('K')));

    // The clipboard: the headings, then one line per row, as the grid shows them.
    route.findChild<QAction*>(QStringLiteral("curveTableCopy"))->trigger();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 63);
    QCOMPARE(lines.front(), headings.join(QLatin1Char('\t')));
    QVERIFY(lines[61].split(QLatin1Char('\t')).contains(lastHz));
    QVERIFY(QApplication::clipboard()->mimeData()->html().contains(QStringLiteral("<table")));

    const QString csvPath = dir_.filePath(QStringLiteral("直曲表.csv"));
    const QString pdfPath = dir_.filePath(QStringLiteral("直曲表.pdf"));
    tav::route_window::RouteWindowDialogs dialogs;
    // Stands in for the file dialog, which would otherwise wait for a user. The path is captured
    // by reference, so it has to live as long as an export can still ask for it.
    dialogs.askCsvFileName = [&](QWidget&, const QString&) { return csvPath; };
    dialogs.askPdfFileName = [&](QWidget&, const QString&) { return pdfPath; };
    route.setDialogs(dialogs);
    route.findChild<QAction*>(QStringLiteral("curveTableCsv"))->trigger();
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray csvBytes = csv.readAll();
    // The UTF-8 byte order mark lets spreadsheets recognise the encoding, without which the
    // Chinese headings may be misread. It is three bytes long, so the text proper starts at byte
    // 3.
    QVERIFY(csvBytes.startsWith("\xEF\xBB\xBF"));
    const QStringList csvLines = QString::fromUtf8(csvBytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(csvLines.size(), 63);
    QCOMPARE(csvLines.front(), headings.join(QLatin1Char(',')));
    QVERIFY(csvLines[61].split(QLatin1Char(',')).contains(lastHz));

    // The PDF: A4 landscape pages, each with the head row and its number.
    route.findChild<QAction*>(QStringLiteral("curveTablePdf"))->trigger();
    // For looking at the printed table by eye: the variable names the path to copy to.
    // QFile::copy() does not overwrite, so an existing file there stays as it is.
    if (qEnvironmentVariableIsSet("TAV_KEEP_PDF")) QFile::copy(pdfPath, qEnvironmentVariable("TAV_KEEP_PDF"));
    QFile pdf(pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Skipping ends the test at this point. The clipboard and CSV checks above have already run by
    // then.
    if (pdftotext.isEmpty()) QSKIP("pdftotext is not installed: the PDF's pages are not read back");
    QProcess reader;
    reader.start(pdftotext, {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(30000));
    // pdftotext ends every page with a form feed, so splitting there gives one text per page, and
    // the empty part after the last one is dropped.
    const QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    // Paper to hand in: on every page the road's name, the design document's
    // grouped headings over the head row, the foot to be signed and the page
    // of all; on the first the road's start, end and length.
    for (int p = 0; p < pages.size(); ++p) {
        // The word zigzag does not occur in the file's content: the road takes its name from the
        // file name.
        const QString& page = pages[p];
        // (pdftotext reads 长, 方, 角 and 日 of this face as their radicals.)
        for (const char* text : {"zigzag", "直曲表", "交点号", "交点桩号", "交点坐标", "曲线要素值", "曲线主点桩号",
                                 "直线", "编制", "复核"})
            QVERIFY2(page.contains(QString::fromUtf8(text)),
                     qPrintable(QStringLiteral("page %1 without %2").arg(p + 1).arg(QString::fromUtf8(text))));
        // 第 x 页，共 y 页 (页 read as its radical too).
        const QRegularExpression number(QStringLiteral("第 %1 .，共 %2 .").arg(p + 1).arg(pages.size()));
        // The layout output spreads words with runs of blanks, so these are reduced to single ones
        // before the page number is looked for.
        QVERIFY2(page.simplified().contains(number), qPrintable(page.right(300)));
    }
    QVERIFY2(pages.front().contains(QStringLiteral("起点 K0+000.000")) && pages.front().contains(QStringLiteral("终点 K")),
             qPrintable(pages.front().left(600)));
    QVERIFY(pages.back().contains(QStringLiteral("EP")));
    QProcess info;
    info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdfPath});
    QVERIFY(info.waitForFinished(30000));
    const QString pageSize = QString::fromUtf8(info.readAllStandardOutput());
    // A4 on its side: 297 mm × 72 / 25.4 is about 842 points and 210 mm about 595.
    QVERIFY2(pageSize.contains(QStringLiteral("842 x 595 pts (A4)")), qPrintable(pageSize));
}

namespace {

// Like curveCell() but for any view. An unknown heading comes back as a text naming it, which
// shows up in a failed comparison; turned into a number, it would be 0.
QString cellOf(QTableView& view, int row, const QString& heading)
{
    QAbstractItemModel* model = view.model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == heading) return model->index(row, c).data().toString();
    return QStringLiteral("<no column %1>").arg(heading);
}

// Compares the first column with the whole name and returns the first row that fits, or -1, so a
// name repeated by a chainage equation needs its suffix to be found.
int rowNamed(QTableView& view, const QString& name)
{
    for (int r = 0; r < view.model()->rowCount(); ++r)
        if (view.model()->index(r, 0).data().toString() == name) return r;
    return -1;
}

}  // namespace

void RouteWindowTest::stakeTableHasTheMainPointsStakesAndSideStakes()
{
    RouteWindow& route = openRoute();
    route.jdGrid().writeBlock(0, 0, exampleCells(), QStringLiteral("粘贴"));
    QVERIFY(settled(route));
    // Curves are numbered like the grid's rows, so 1 is JD1 and 0 is BP. The reference points into
    // the result on show and is good as long as the grid is not computed again.
    const tav::route::JdCurve& curve = route.shown()->route.curves.at(1);
    StakePanel& panel = route.stakePanel();
    panel.findChild<QLineEdit*>(QStringLiteral("stakeInterval"))->setText(QStringLiteral("20"));
    // The first distance is for the left side and the second for the right. They differ so that
    // swapped sides would be noticed.
    panel.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("12.25,10"));
    QVERIFY(panel.compute());
    QTableView& table = panel.results();

    // ZH by its kind and chainage, at the route's own ZH.
    const QString zhName = QStringLiteral("ZH ") + QString::fromStdString(tav::kilometreText(curve.KZH));
    // ZH comes at about K3+217.40: BP's 2845.918, plus 782.714 to JD1, less T1 of about 411.23.
    // That is no multiple of 20, so the row exists only as a main point.
    const int zh = rowNamed(table, zhName);
    QVERIFY2(zh >= 0, qPrintable(zhName));
    // The table shows millimetres, so the exact coordinate is rounded the same way before the
    // comparison.
    QCOMPARE(cellOf(table, zh, QStringLiteral("X坐标")).toDouble(), std::round(curve.ZH.x * 1000) / 1000);
    QCOMPARE(cellOf(table, zh, QStringLiteral("Y坐标")).toDouble(), std::round(curve.ZH.y * 1000) / 1000);
    // ZH is the border between straight and spiral, and the point counts with the element that
    // begins there.
    QCOMPARE(cellOf(table, zh, QStringLiteral("线元")), QStringLiteral("缓和曲线"));
    QCOMPARE(cellOf(table, zh, QStringLiteral("交点")), QStringLiteral("JD1"));
    // Whole multiples of 20 m, nothing between.
    QVERIFY(rowNamed(table, QStringLiteral("K3+000")) >= 0);
    QVERIFY(rowNamed(table, QStringLiteral("K3+020")) >= 0);
    QCOMPARE(rowNamed(table, QStringLiteral("K3+010")), -1);
    // Side stakes square to the tangent at their distances.
    const int k3 = rowNamed(table, QStringLiteral("K3+000"));
    const double x = cellOf(table, k3, QStringLiteral("X坐标")).toDouble();
    const double y = cellOf(table, k3, QStringLiteral("Y坐标")).toDouble();
    const double left = std::hypot(cellOf(table, k3, QStringLiteral("左边桩X")).toDouble() - x,
                                   cellOf(table, k3, QStringLiteral("左边桩Y")).toDouble() - y);
    const double right = std::hypot(cellOf(table, k3, QStringLiteral("右边桩X")).toDouble() - x,
                                    cellOf(table, k3, QStringLiteral("右边桩Y")).toDouble() - y);
    // Both ends are rounded to the millimetre, so each coordinate difference may be off by up to 1
    // mm and the distance by about 1.4 mm. The tolerance of 2 mm covers that.
    QVERIFY2(std::abs(left - 12.25) < 0.002 && std::abs(right - 10) < 0.002,
             qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));

    // Out as a CASS file: east before north, each stake with its side stakes.
    const QString path = dir_.filePath(QStringLiteral("stakes.dat"));
    tav::route_window::RouteWindowDialogs dialogs;
    dialogs.askPointFileName = [&](QWidget&, const QString&, const QString&) { return path; };
    route.setDialogs(dialogs);
    panel.exportPoints();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Three lines for each table row: the stake itself, its left side stake and its right one.
    QCOMPARE(lines.size(), 3 * table.model()->rowCount());
    bool found = false;
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char(','));
        // Only the centre stake has the bare chainage as its name, so this picks one of the three
        // lines.
        if (cells.value(0) == QStringLiteral("K3+000")) {
            found = true;
            // The fields are name, code, east, north, height, so field 2 is Y and field 3 is X.
            QCOMPARE(cells.value(2).toDouble(), y);
            QCOMPARE(cells.value(3).toDouble(), x);
        }
    }
    QVERIFY(found);

    // On A4 pages, the head row on each.
    const QString pdfPath = dir_.filePath(QStringLiteral("stakes.pdf"));
    // Gives a name only when the filters offer PDF. Any other request gets an empty name, so a
    // button asking for the wrong kind of file leaves no PDF and the open below fails.
    dialogs.askPointFileName = [&](QWidget&, const QString&, const QString& filters) {
        return filters.contains(QStringLiteral("*.pdf")) ? pdfPath : QString();
    };
    route.setDialogs(dialogs);
    panel.findChild<QPushButton*>(QStringLiteral("stakePdf"))->click();
    QFile pdf(pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Here a missing tool leaves out only the look into the pages, and the test still counts as
    // passed.
    if (!pdftotext.isEmpty()) {
        QProcess reader;
        reader.start(pdftotext, {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
        QVERIFY(reader.waitForFinished(30000));
        const QStringList pages =
            QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 2);
        for (const QString& page : pages) QVERIFY(page.contains(QStringLiteral("左边桩X")));
    }

}

void RouteWindowTest::typedChainagesAcrossALongChainNameTheirProblem()
{
    RouteWindow& route = openRoute();
    route.jdGrid().writeBlock(0, 0, exampleCells(), QStringLiteral("粘贴"));
    // From K3+100 the chainage jumps back to K3+090, so everything between K3+090 and K3+100
    // occurs twice. K3+095 stands for 3095 m and for 3105 m along the road.
    route.equationGrid().writeBlock(0, 0, {QStringList{QStringLiteral("K3+100"), QStringLiteral("K3+090")}},
                                    QStringLiteral("粘贴"));
    QVERIFY(settled(route));
    QVERIFY(route.shown()->computed);
    StakePanel& panel = route.stakePanel();
    QLineEdit* from = panel.findChild<QLineEdit*>(QStringLiteral("stakeFrom"));
    QLineEdit* to = panel.findChild<QLineEdit*>(QStringLiteral("stakeTo"));

    struct Case {
        const char* from;
        const char* to;
        const char* message;  // empty: computes
    };
    // The road runs from K2+845.918 to about K4+810.6, so K2+000 and K9+000 lie outside it. The
    // number in brackets chooses the occurrence, and there are only two, so (3) is refused. The
    // fifth case has a letter O in the chainage.
    const Case cases[] = {
        {"K3+095", "K3+200", "起点桩号：K3+095.000 因长链在路线上出现 2 次，请写 K3+095.000(1) 或 K3+095.000(2) 指明哪一处"},
        {"K3+095(2)", "K3+200", ""},
        {"K3+095(3)", "K3+200", "起点桩号：K3+095.000 没有第 3 次出现"},
        {"K2+000", "K3+200", "起点桩号：K2+000.000 不在路线上（在起点之前或终点之后）"},
        {"K3+O95", "K3+200", "起点桩号：“K3+O95” 不是桩号（写 K3+628.633 或 3628.633）"},
        {"K3+000", "K9+000", "终点桩号：K9+000.000 不在路线上（在起点之前或终点之后）"},
    };
    for (const Case& c : cases) {
        from->setText(QString::fromUtf8(c.from));
        to->setText(QString::fromUtf8(c.to));
        const bool computes = *c.message == 0;
        // Set up before compute(), which shows the message before it returns false.
        if (!computes) window_->boxes().expect(QStringLiteral("路线"), QString::fromUtf8(c.message));
        // The counter runs on through all cases, so each one is measured against its own start. A
        // case that computes must not bring up any box.
        const qsizetype before = window_->boxes().seenCount();
        QCOMPARE(panel.compute(), computes);
        QCOMPARE(window_->boxes().seenCount(), before + (computes ? 0 : 1));
    }
    // From the second occurrence the table starts behind the equation: its
    // first whole stake is the repeat of K3+100, named as such.
    from->setText(QStringLiteral("K3+095(2)"));
    to->setText(QStringLiteral("K3+200"));
    QVERIFY(panel.compute());
    // K3+095(2) is 3105 m along the road, so the next whole stake lies at 3110 m. It reads K3+100
    // again and carries the suffix because the first K3+100 lies before the equation.
    QCOMPARE(panel.results().model()->index(0, 0).data().toString(), QStringLiteral("K3+100(2)"));
}

// The points come out of the forward computation as printed, go into the reverse one as text, and
// must give the same chainage, offset and element again. That way neither side is tested against
// its own formulas only.
void RouteWindowTest::forwardAndReverseComeBackToTheSameChainageAndOffset()
{
    RouteWindow& route = openRoute();
    route.jdGrid().writeBlock(0, 0, exampleCells(), QStringLiteral("粘贴"));
    QVERIFY(settled(route));
    const tav::route::JdCurve& curve = route.shown()->route.curves.at(1);
    auto& forward = route.forwardPanel();
    // On the first straight, each spiral, the arc, and a point right of ZH.
    const QStringList typed{QStringLiteral("K3+000,-12.5"), QStringLiteral("K3+300,7.25"), QStringLiteral("K3+620,0"),
                            QStringLiteral("K3+950,-3.125"), QString::fromStdString(tav::kilometreText(curve.KZH)) +
                                                                 QStringLiteral(",0")};
    // One point per line, chainage then offset, negative to the left. The curve's main points lie
    // near K3+217, K3+397, K3+874 and K3+994, so K3+300 is on the first spiral, K3+620 on the arc
    // and K3+950 on the second spiral.
    forward.findChild<QPlainTextEdit*>(QStringLiteral("forwardInput"))->setPlainText(typed.join(QLatin1Char('\n')));
    QVERIFY(forward.compute());
    QTableView& points = forward.results();
    QCOMPARE(points.model()->rowCount(), typed.size());
    QCOMPARE(cellOf(points, 1, QStringLiteral("线元")), QStringLiteral("缓和曲线"));
    QCOMPARE(cellOf(points, 2, QStringLiteral("线元")), QStringLiteral("圆曲线"));
    // ZH typed to the millimetre lies within half a millimetre of the route's.
    QVERIFY(std::abs(cellOf(points, 4, QStringLiteral("X坐标")).toDouble() - curve.ZH.x) < 0.0006);
    QVERIFY(std::abs(cellOf(points, 4, QStringLiteral("Y坐标")).toDouble() - curve.ZH.y) < 0.0006);

    QString back;
    // Uses the coordinates as the table prints them, so the way back also has to bear their
    // rounding. The names P0, P1 and so on match the row numbers.
    for (int r = 0; r < points.model()->rowCount(); ++r)
        back += QStringLiteral("P%1,%2,%3\n").arg(r).arg(cellOf(points, r, QStringLiteral("X坐标")),
                                                       cellOf(points, r, QStringLiteral("Y坐标")));
    // And a point 30 m before BP on the first straight's line.
    const ExampleRoute r = exampleRoute();
    // The distance from BP to JD1, about 782.714 m, turns the coordinate differences into a unit
    // direction.
    const double d = std::hypot(r.jdX - r.bpX, r.jdY - r.bpY);
    // Thirty metres against the direction of travel: about 29.735 m south and 3.980 m west of BP.
    // The chainage expected there is 2845.918 − 30 = 2815.918.
    back += QStringLiteral("OUT,%1,%2\n").arg(r.bpX - 30 * (r.jdX - r.bpX) / d, 0, 'f', 4)
                .arg(r.bpY - 30 * (r.jdY - r.bpY) / d, 0, 'f', 4);
    auto& reverse = route.reversePanel();
    reverse.findChild<QPlainTextEdit*>(QStringLiteral("reverseInput"))->setPlainText(back);
    QVERIFY(reverse.compute());
    QTableView& found = reverse.results();
    QCOMPARE(found.model()->rowCount(), typed.size() + 1);
    for (int i = 0; i < typed.size(); ++i) {
        QCOMPARE(cellOf(found, i, QStringLiteral("点名")), QStringLiteral("P%1").arg(i));
        // Compared as text, so the chainage has to come back with the same four decimals. The
        // offset on the next line is compared as a number, where −0.0000 and 0.0000 are equal.
        QCOMPARE(cellOf(found, i, QStringLiteral("桩号")), cellOf(points, i, QStringLiteral("桩号")));
        QCOMPARE(cellOf(found, i, QStringLiteral("偏距")).toDouble(), cellOf(points, i, QStringLiteral("偏距")).toDouble());
        QCOMPARE(cellOf(found, i, QStringLiteral("线元")), cellOf(points, i, QStringLiteral("线元")));
    }
    QCOMPARE(cellOf(found, 0, QStringLiteral("左右")), QStringLiteral("左"));
    QCOMPARE(cellOf(found, 1, QStringLiteral("左右")), QStringLiteral("右"));
    // The point outside the route is the last row, after the typed ones. It still gets a result,
    // with a remark saying on which side of the route it lies and how far off.
    QCOMPARE(cellOf(found, static_cast<int>(typed.size()), QStringLiteral("说明")), QStringLiteral("在路线外：起点之前 30.0000 m"));
    // With its chainage and offset on the first straight produced back.
    QCOMPARE(cellOf(found, static_cast<int>(typed.size()), QStringLiteral("桩号")), QStringLiteral("K2+815.9180"));
    QCOMPARE(cellOf(found, static_cast<int>(typed.size()), QStringLiteral("偏距")), QStringLiteral("0.0000"));
}

void RouteWindowTest::reverseReadsAPointFileKeepingTheNames()
{
    RouteWindow& route = openRoute();
    route.jdGrid().writeBlock(0, 0, exampleCells(), QStringLiteral("粘贴"));
    QVERIFY(settled(route));
    const tav::route::JdCurve& curve = route.shown()->route.curves.at(1);
    // CASS: name, code, east, north, height.
    const QString path = dir_.filePath(QStringLiteral("measured.dat"));
    // East goes before north, so Y is the first coordinate written. Six decimals keep the file's
    // rounding below the four decimals compared later, and the second line leaves its height
    // empty.
    writeFile(path, QStringLiteral("桥台1,,%1,%2,35.2\r\nHY点,,%3,%4,\r\n")
                        .arg(curve.ZH.y, 0, 'f', 6)
                        .arg(curve.ZH.x, 0, 'f', 6)
                        .arg(curve.HY.y, 0, 'f', 6)
                        .arg(curve.HY.x, 0, 'f', 6)
                        .toUtf8());
    auto& reverse = route.reversePanel();
    QVERIFY(reverse.openPointFile(path));
    QVERIFY(reverse.compute());
    QTableView& found = reverse.results();
    QCOMPARE(found.model()->rowCount(), 2);
    QCOMPARE(cellOf(found, 0, QStringLiteral("点名")), QStringLiteral("桥台1"));
    QCOMPARE(cellOf(found, 1, QStringLiteral("点名")), QStringLiteral("HY点"));
    // The curve's own value is the distance along the road. displayedChainage() turns it into the
    // chainage that the table shows, and the two agree only where no equation lies before the
    // point.
    QCOMPARE(cellOf(found, 0, QStringLiteral("桩号")),
             tav::route_window::fourDecimalChainage(tav::route::displayedChainage(route.shown()->stations, curve.KZH)));
    QCOMPARE(cellOf(found, 1, QStringLiteral("桩号")),
             tav::route_window::fourDecimalChainage(tav::route::displayedChainage(route.shown()->stations, curve.KHY)));
    QVERIFY(std::abs(cellOf(found, 1, QStringLiteral("偏距")).toDouble()) < 0.0002);

    // A file that is not a point file says so, naming its line.
    const QString spoiled = dir_.filePath(QStringLiteral("spoiled.csv"));
    writeFile(spoiled, "P1,4041000.1,abc\r\n");
    // The expected message is the path followed by the first problem the point file reader itself
    // reports, so the wording is not repeated here. The test is about the window passing it on.
    window_->boxes().expect(QStringLiteral("路线"), QDir::toNativeSeparators(spoiled) + QStringLiteral("：\n") +
                                                        QString::fromStdString(tav::route::pointFileProblemText(
                                                            tav::route::readPointFile(QFile::encodeName(spoiled).toStdString(),
                                                                                      tav::route::PointFileFormat::Csv)
                                                                .problems.at(0))));
    QVERIFY(!reverse.openPointFile(spoiled));
}

void RouteWindowTest::forwardListFromAFileAndBothResultsOutAsCsv()
{
    RouteWindow& route = openRoute();
    route.jdGrid().writeBlock(0, 0, exampleCells(), QStringLiteral("粘贴"));
    QVERIFY(settled(route));
    const QString list = dir_.filePath(QStringLiteral("list.txt"));
    // The second line gives no offset. It must still count as a point, so three rows are expected.
    writeFile(list, "K3+000,-12.5\r\nK3+300\r\nK3+620,4\r\n");
    const QString forwardCsv = dir_.filePath(QStringLiteral("forward.csv"));
    const QString reverseCsv = dir_.filePath(QStringLiteral("reverse.csv"));
    // The dialog function below captures this by reference and reads it at each export, so it has
    // to be set before the button is clicked. One set of dialogs thus serves both files.
    QString next;
    tav::route_window::RouteWindowDialogs dialogs;
    dialogs.askListFileToOpen = [&](QWidget&) { return list; };
    dialogs.askPointFileName = [&](QWidget&, const QString&, const QString&) { return next; };
    route.setDialogs(dialogs);

    auto& forward = route.forwardPanel();
    forward.findChild<QPushButton*>(QStringLiteral("forwardOpen"))->click();
    QVERIFY(forward.compute());
    QCOMPARE(forward.results().model()->rowCount(), 3);
    next = forwardCsv;
    forward.findChild<QPushButton*>(QStringLiteral("forwardExport"))->click();
    QFile written(forwardCsv);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One heading line and one line for each of the three points.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith(QStringLiteral("桩号,偏距,X坐标,Y坐标")));
    QVERIFY(lines[1].startsWith(QStringLiteral("K3+000.0000,-12.5000,")));

    // The same points back through 反算, written out too.
    QString points;
    // Names the points Q0 to Q2, unlike anything in the forward list, so the names in the second
    // file can only come from this input.
    for (int r = 0; r < 3; ++r)
        points += QStringLiteral("Q%1,%2,%3\n").arg(r).arg(cellOf(forward.results(), r, QStringLiteral("X坐标")),
                                                       cellOf(forward.results(), r, QStringLiteral("Y坐标")));
    auto& reverse = route.reversePanel();
    reverse.findChild<QPlainTextEdit*>(QStringLiteral("reverseInput"))->setPlainText(points);
    QVERIFY(reverse.compute());
    next = reverseCsv;
    reverse.findChild<QPushButton*>(QStringLiteral("reverseExport"))->click();
    QFile back(reverseCsv);
    QVERIFY(back.open(QIODevice::ReadOnly));
    const QStringList backLines = QString::fromUtf8(back.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(backLines.size(), 4);
    // The first point comes back as it was in the list: K3+000, 12.5 m, with the negative sign and
    // 左 both telling the left side.
    QVERIFY2(backLines[1].startsWith(QStringLiteral("Q0,")) && backLines[1].contains(QStringLiteral(",K3+000.0000,-12.5000,左,")),
             qPrintable(backLines[1]));
}

// Compares two separate computations of the same curve, the route's and the main window's. The
// turn is handed over as 32.38497, that is degrees before the point, then two digits of minutes
// and then the seconds: 32°38′49.7″.
void RouteWindowTest::sentJdGivesTheRoutesMainPointsOnCalculate()
{
    RouteWindow& route = openRoute();
    route.jdGrid().writeBlock(0, 0, exampleCells(), QStringLiteral("粘贴"));
    QVERIFY(settled(route));
    QVERIFY(route.shown()->computed);
    const tav::route::JdCurve& curve = route.shown()->route.curves.at(1);

    route.jdView().setFocus(Qt::OtherFocusReason);
    route.jdView().setCurrentIndex(route.jdGrid().index(1, 0));
    // Sends the row of the current cell, so JD1 has to be made current first.
    route.findChild<QAction*>(QStringLiteral("routeSendToMain"))->trigger();
    QCOMPARE(window_->box("txtR")->text(), QStringLiteral("1100"));
    QCOMPARE(window_->box("txtls1")->text(), QStringLiteral("180"));
    QCOMPARE(window_->box("txtls2")->text(), QStringLiteral("120"));
    QCOMPARE(window_->box("txtKf")->text(), QStringLiteral("2845.918"));
    // The grid's text is 4040357.5740. The box gets the number without its trailing zero, and the
    // start chainage above in plain metres instead of K2+845.918.
    QCOMPARE(window_->box("txtXf")->text(), QStringLiteral("4040357.574"));
    // The turn as the route computes it from the coordinates, to 0.1″.
    QCOMPARE(window_->box("txta")->text(), QStringLiteral("32.38497"));
    QCOMPARE(window_->box("txti")->text(), QStringLiteral("1"));

    // The surveyor turns to the main window, with the focus in its first box.
    route.hide();
    // The route window is hidden first and the main window made active, since the focus set below
    // only takes effect in the active window.
    window_->form().activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &window_->form());
    window_->box("txts")->setFocus(Qt::OtherFocusReason);
    window_->leaveStakeIntervalBox();
    window_->click("cmd1");
    const QMap<QString, double> shown = mainPointChainages(window_->reportText("txtkpt"));
    // The pattern knows five names, so five entries mean that each main point was found. Otherwise
    // a missing one would read as 0 further down.
    QCOMPARE(shown.size(), 5);
    // No chainage equation is entered, so the route's running distances can be compared directly
    // with the chainages the main window prints.
    const std::pair<const char*, double> expected[] = {
        {"ZH", curve.KZH}, {"HY", curve.KHY}, {"QZ", curve.KQZ}, {"YH", curve.KYH}, {"HZ", curve.KHZ}};
    // The window prints to the millimetre (half a millimetre of rounding) and
    // its two-term spiral series puts T1 up to a millimetre from the exact
    // clothoid's on a curve of this size.
    for (const auto& [name, station] : expected) {
        const double there = shown.value(QString::fromLatin1(name));
        QVERIFY2(std::abs(there - station) <= 0.0015,
                 qPrintable(QStringLiteral("%1: window %2, route %3").arg(QString::fromLatin1(name)).arg(there, 0, 'f', 4)
                                .arg(station, 0, 'f', 4)));
    }
}

// BP has no radius and therefore nothing the main window could compute. Sending it must explain
// this and leave the boxes there as they were.
void RouteWindowTest::rowWithoutACurveIsNotSent()
{
    RouteWindow& route = openRoute();
    route.jdGrid().writeBlock(0, 0, exampleCells(), QStringLiteral("粘贴"));
    QVERIFY(settled(route));
    // Read before the action, so the last check does not depend on which value the main window
    // starts with.
    const QString before = window_->box("txtR")->text();
    route.jdView().setCurrentIndex(route.jdGrid().index(0, 0));
    window_->boxes().expect(QStringLiteral("路线"), QStringLiteral("BP 没有曲线，不能送到主窗口：请选一个设有曲线的交点。"));
    route.findChild<QAction*>(QStringLiteral("routeSendToMain"))->trigger();
    QCOMPARE(window_->boxes().seenCount(), 1);
    QCOMPARE(window_->box("txtR")->text(), before);
}

// Makes a QApplication, which the widgets need, and runs the slots. The moc output is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(RouteWindowTest)
#include "tst_route.moc"
