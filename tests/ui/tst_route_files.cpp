// The route window's files as a surveyor keeps them: a design sheet saved
// without an edit is the same file, an edited cell alone changes; a sheet
// pasted with its two-row head reads as the file does, its design figures
// with it, and a heading it cannot place is named, not pasted; the design
// figures belong to the rows they were read with; 另存为 has its key on
// every platform, and every failure box of the window carries the window's
// title.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QDir>
#include <QKeySequence>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "jd_table_file.h"
#include "jd_grid_table.h"
#include "jd_table_file.h"
#include "route_landxml.h"
#include "route_panels.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "window_under_test.h"

using tav::route_window::CellMark;
using tav::route_window::JdGridColumn;
using tav::route_window::RouteWindow;
using tav::route_window::RouteWindowDialogs;
using namespace tav::test;

class RouteFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useOwnSettings("tst_route_files");
        QVERIFY(dir_.isValid());
    }
    void init() { window_ = windowWithRouteWindow(); }
    void cleanup() { finishWindowWithRouteWindow(window_); }

    void aDesignSheetSavedWithoutAnEditIsTheSameFile();
    void aSheetPastedWithItsTwoRowHeadReadsAsTheFile();
    void aHeadingThatCannotBePlacedIsNamedNotPasted();
    void designFiguresBelongToTheRowsTheyWereReadWith();
    void saveAsHasItsKeyWhereThePlatformGivesNone();
    void everyFailureBoxCarriesTheWindowsTitle();
    void aTableWithProblemsSavesEveryCellAsTyped();
    void aDesignSheetWithCellsThatDoNotReadSavesEveryTypedCell();

private:
    QStringList problems(RouteWindow& route)
    {
        QStringList texts;
        for (int i = 0; i < route.problemList().count(); ++i) texts.append(route.problemList().item(i)->text());
        return texts;
    }
    void pasteAt(RouteWindow& route, int row, int column, const QString& tsv)
    {
        QApplication::clipboard()->setText(tsv);
        route.jdView().setFocus(Qt::OtherFocusReason);
        route.jdView().setCurrentIndex(route.jdGrid().index(row, column));
        route.pasteCells();
    }

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
};

namespace {

// The example road as a design sheet lays it out: a title, 交点坐标 over
// X(N) and Y(E), 转角值 over 左转 and 右转, 曲线要素值 over its lengths, a
// 备注 column; figures to the millimetre and the tenth of a second, R as
// 1100.000. `separator` a comma for a file, a tab for the clipboard.
QString designSheet(const QString& separator, bool title)
{
    const QList<QStringList> road = exampleRoadCells();
    QList<QStringList> rows;
    if (title) rows.append({QStringLiteral("某二级公路 直线、曲线及转角表")});
    rows.append({QStringLiteral("交点号"), QStringLiteral("交点坐标"), {}, QStringLiteral("交点桩号"),
                 QStringLiteral("转角值"), {}, QStringLiteral("曲线要素值"), {}, {}, QStringLiteral("备注")});
    rows.append({{}, QStringLiteral("X(N)"), QStringLiteral("Y(E)"), {}, QStringLiteral("左转"), QStringLiteral("右转"),
                 QStringLiteral("半径"), QStringLiteral("第一缓和曲线长"), QStringLiteral("第二缓和曲线长"), {}});
    rows.append({road[0][0], road[0][1], road[0][2], QStringLiteral("K2+845.918"), {}, {}, {}, {}, {},
                 QStringLiteral("起点")});
    rows.append({road[1][0], road[1][1], road[1][2], {}, {}, QStringLiteral("32°38′49.7″"),
                 QStringLiteral("1100.000"), QStringLiteral("180"), QStringLiteral("120"), {}});
    rows.append({road[2][0], road[2][1], road[2][2], {}, {}, {}, {}, {}, {}, QStringLiteral("—")});
    QString text;
    for (const QStringList& row : rows) text += row.join(separator) + QStringLiteral("\r\n");
    return text;
}

}  // namespace

void RouteFilesTest::aDesignSheetSavedWithoutAnEditIsTheSameFile()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    // As the program writes it: a byte-order mark, commas, CR LF; the
    // chainage one the double cannot take 1000 from exactly.
    QString sheet = designSheet(QStringLiteral(","), true);
    sheet.replace(QStringLiteral("K2+845.918"), QStringLiteral("K1+934.292"));
    const QByteArray bytes = "\xEF\xBB\xBF" + sheet.toUtf8();
    const QString path = dir_.filePath(QStringLiteral("直曲表.csv"));
    QVERIFY(writeTestFile(path, bytes));
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));
    QVERIFY2(route.shown()->computed, qPrintable(problems(route).join(QLatin1Char('\n'))));
    QVERIFY(route.save());
    QCOMPARE(QString::fromUtf8(readTestFile(path)), QString::fromUtf8(bytes));

    // An edit changes its own cell alone, in its shortest form.
    route.jdGrid().writeBlock(1, int(JdGridColumn::Radius), {{QStringLiteral("1000.50")}}, QStringLiteral("输入"));
    QVERIFY(route.save());
    QString edited = QString::fromUtf8(bytes);
    edited.replace(QStringLiteral(",1100.000,"), QStringLiteral(",1000.5,"));
    QCOMPARE(QString::fromUtf8(readTestFile(path)), edited);

    // A cell that is no number yet goes out as typed, the design's figures
    // and the rest of the file with it.
    route.jdGrid().writeBlock(1, int(JdGridColumn::Radius), {{QStringLiteral("1l00")}}, QStringLiteral("输入"));
    QVERIFY(routeSettled(route));
    QVERIFY(!route.shown()->computed);
    QVERIFY(route.save());
    edited.replace(QStringLiteral(",1000.5,"), QStringLiteral(",1l00,"));
    QCOMPARE(QString::fromUtf8(readTestFile(path)), edited);
}

void RouteFilesTest::aDesignSheetWithCellsThatDoNotReadSavesEveryTypedCell()
{
    // Saved in its own columns, a sheet whose cells do not all read keeps
    // every cell typed: where the file's cell was empty (a name typed under
    // BP's R), where its head has no column for it (A1), where the sheet's
    // one 缓和曲线长 column now holds two different texts, a line break.
    struct Case {
        const char* name;
        bool oneLsColumn;
    };
    for (const Case c : {Case{"两栏缓和曲线.csv", false}, Case{"一栏缓和曲线.csv", true}}) {
        RouteWindow& route = openRouteWindowUnderTest(*window_);
        QString sheet = designSheet(QStringLiteral(","), true);
        if (c.oneLsColumn) {
            sheet.replace(QStringLiteral("曲线要素值,,,"), QStringLiteral("曲线要素值,,"));
            sheet.replace(QStringLiteral("第一缓和曲线长,第二缓和曲线长"), QStringLiteral("缓和曲线长"));
            sheet.replace(QStringLiteral(",1100.000,180,120,"), QStringLiteral(",1100.000,150,"));
            sheet.replace(QStringLiteral(",,,,,,起点"), QStringLiteral(",,,,,起点"));
            sheet.replace(QStringLiteral(",,,,,,—"), QStringLiteral(",,,,,—"));
        }
        const QString path = dir_.filePath(QString::fromUtf8(c.name));
        QVERIFY(writeTestFile(path, sheet.toUtf8()));
        QVERIFY(route.openFile(path));
        QVERIFY(routeSettled(route));
        QVERIFY2(route.shown()->computed, qPrintable(problems(route).join(QLatin1Char('\n'))));
        const struct {
            int row;
            JdGridColumn column;
            const char* text;
        } typed[] = {
            {0, JdGridColumn::Radius, "JD5"},
            {1, JdGridColumn::A1, "K1+000"},
            {1, JdGridColumn::Ls2, "abc"},
            {2, JdGridColumn::X, "4041\n900"},
        };
        for (const auto& t : typed)
            route.jdGrid().writeBlock(t.row, int(t.column), {{QString::fromUtf8(t.text)}}, QStringLiteral("输入"));
        QVERIFY(routeSettled(route));
        QVERIFY(!route.shown()->computed);
        const QList<QStringList> before = route.jdGrid().rows();
        QVERIFY(route.save());
        QVERIFY(route.openFile(path));
        QVERIFY(routeSettled(route));
        for (const auto& t : typed)
            QCOMPARE(route.jdGrid().cell(t.row, int(t.column)), QString::fromUtf8(t.text));
        // And every other cell as it stood (the file's own text where the
        // grid showed the figure read from it: 4040357.5740 for 4040357.574).
        const QList<QStringList> after = route.jdGrid().rows();
        QCOMPARE(after.size(), before.size());
        for (qsizetype r = 0; r < before.size(); ++r)
            for (qsizetype col = 0; col < before[r].size(); ++col) {
                const QString& was = before[r][col];
                const QString now = col < after[r].size() ? after[r][col] : QString();
                bool wasNumber = false;
                bool nowNumber = false;
                const double a = was.toDouble(&wasNumber);
                const double b = now.toDouble(&nowNumber);
                QVERIFY2(was == now || (wasNumber && nowNumber && a == b),
                         qPrintable(QStringLiteral("row %1 column %2: “%3” reads back “%4”").arg(r + 1).arg(col + 1).arg(was, now)));
            }
        window_->boxes().takeFailures();
    }
}

void RouteFilesTest::aSheetPastedWithItsTwoRowHeadReadsAsTheFile()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = dir_.filePath(QStringLiteral("表.csv"));
    QVERIFY(writeTestFile(path, designSheet(QStringLiteral(","), true).toUtf8()));
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));
    QVERIFY(route.shown()->computed);
    const QStringList opened = problems(route);
    const QList<QStringList> openedCells = route.jdGrid().rows();

    // The same sheet copied from a spreadsheet into an empty road, the
    // paste starting in whatever cell is current.
    RouteWindow& fresh = route;
    fresh.jdGrid().resetRows({{}, {}, {}});
    pasteAt(fresh, 0, int(JdGridColumn::Radius), designSheet(QStringLiteral("\t"), true));
    QVERIFY(routeSettled(fresh));
    QVERIFY2(fresh.shown()->computed, qPrintable(problems(fresh).join(QLatin1Char('\n'))));
    QCOMPARE(problems(fresh), opened);
    // The cells as typed in the sheet, the file's as their values.
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(fresh.jdGrid().cell(r, int(JdGridColumn::Name)), openedCells[r][int(JdGridColumn::Name)]);
        for (const JdGridColumn c : {JdGridColumn::X, JdGridColumn::Y, JdGridColumn::Radius, JdGridColumn::Ls1,
                                     JdGridColumn::Ls2})
            QCOMPARE(fresh.jdGrid().cell(r, int(c)).toDouble(), openedCells[r][int(c)].toDouble());
    }
    // The design's turn came along and is compared: off by 0.1″ it warns.
    QString typo = designSheet(QStringLiteral("\t"), true);
    typo.replace(QStringLiteral("32°38′49.7″"), QStringLiteral("32°38′59.7″"));
    pasteAt(fresh, 0, 0, typo);
    QVERIFY(routeSettled(fresh));
    const QStringList warned = problems(fresh);
    QCOMPARE(warned.size(), opened.size() + 1);
    QVERIFY2(warned.join(QLatin1Char('\n')).contains(QStringLiteral("转角")), qPrintable(warned.join(QLatin1Char('\n'))));
}

void RouteFilesTest::aHeadingThatCannotBePlacedIsNamedNotPasted()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QList<QStringList> before = route.jdGrid().rows();
    // What the heading lacks is the reading's (tst_route_grid); here, that
    // the window says it and pastes nothing.
    const std::string why =
        tav::route_window::readPastedBlock({{"JD", "N", "E", "K", "R"}, {"BP", "1000", "2000", "K0+000", ""}})
            .unplacedHeading;
    QVERIFY(!why.empty());
    window_->boxes().expect(QString::fromUtf8(tav::route_window::kRouteBoxTitle),
                            QStringLiteral("粘贴的%1。未粘贴。").arg(QString::fromStdString(why)));
    pasteAt(route, 0, 0, QStringLiteral("JD\tN\tE\tK\tR\nBP\t1000\t2000\tK0+000\t\n"));
    QTRY_COMPARE(window_->boxes().seenCount(), 1);
    QCOMPARE(route.jdGrid().rows(), before);
    QVERIFY(!route.isModified());
}

void RouteFilesTest::designFiguresBelongToTheRowsTheyWereReadWith()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    // The sheet's turn off by 10″: one warning on JD1.
    QString sheet = designSheet(QStringLiteral(","), false);
    sheet.replace(QStringLiteral("32°38′49.7″"), QStringLiteral("32°38′59.7″"));
    const QString path = dir_.filePath(QStringLiteral("设计.csv"));
    QVERIFY(writeTestFile(path, sheet.toUtf8()));
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));
    QCOMPARE(problems(route).size(), 1);
    QCOMPARE(route.jdGrid().mark(1, int(JdGridColumn::Name)), CellMark::Warning);

    // Renamed, JD1 keeps its figures; a row inserted above moves them down
    // with it.
    route.jdGrid().writeBlock(1, 0, {{QStringLiteral("JD9")}}, QStringLiteral("输入"));
    route.jdGrid().insertEmptyRows(1, 1);
    route.jdGrid().writeBlock(1, 0, {{QStringLiteral("JD1")}}, QStringLiteral("输入"));
    route.jdGrid().deleteRows(1, 1);
    QVERIFY(routeSettled(route));
    QCOMPARE(problems(route).size(), 1);
    route.jdGrid().insertEmptyRows(1, 1);
    QVERIFY(routeSettled(route));
    QCOMPARE(route.jdGrid().mark(2, int(JdGridColumn::Name)), CellMark::Warning);
    route.undoStack().undo();

    // Cleared and pasted over with another road of the same names, the
    // grid has no design figures of the sheet before: nothing to warn of.
    route.jdView().selectAll();
    route.jdView().setFocus(Qt::OtherFocusReason);
    route.clearSelectedCells();
    QStringList tsv;
    for (const QStringList& row : exampleRoadCells(1000)) tsv.append(row.join(QLatin1Char('\t')));
    pasteAt(route, 0, 0, tsv.join(QLatin1Char('\n')));
    QVERIFY(routeSettled(route));
    QVERIFY(route.shown()->computed);
    QCOMPARE(problems(route), QStringList());
    // Saved, the new road goes out without the old road's figures.
    QVERIFY(route.save());
    const tav::route::JdTableReading saved = tav::route::readJdTableFile(QFile::encodeName(path).toStdString());
    QCOMPARE(saved.table.rows.size(), std::size_t{3});
    for (const tav::route::JdRow& row : saved.table.rows) QVERIFY(row.checks.empty());

    // Undone, paste and clear give the rows their figures back.
    route.undoStack().undo();
    route.undoStack().undo();
    QVERIFY(routeSettled(route));
    QCOMPARE(problems(route).size(), 1);
    // A row deleted takes its figures with it, back with the undo.
    route.jdGrid().deleteRows(1, 1);
    QVERIFY(routeSettled(route));
    QVERIFY(!problems(route).join(QLatin1Char('\n')).contains(QStringLiteral("转角")));
    route.undoStack().undo();
    QVERIFY(routeSettled(route));
    QCOMPARE(problems(route).size(), 1);
}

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
    window_->boxes().expect(title, tav::route_window::writeLandXml(named, {}, {}, {}, nowhere));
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
