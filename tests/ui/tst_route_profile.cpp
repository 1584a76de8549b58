// The route window's 纵断面 tab as a surveyor uses it: a road's file with
// its [纵断面] (a design sheet's two-row head, unequal tangents, 凸 and 凹
// radius columns) and [横断面] opens into the grid and the form and saves
// back to the same sections; a wrong cell is named and marked on its own
// cell and undone; the 横断面 form's changes are undo steps that a save
// keeps; a 竖曲线表 pasted with its two-row head lands in the grid's columns
// by their names.

#include <initializer_list>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "cell_grid_model.h"
#include "cross_section_form.h"
#include "jd_table_file.h"
#include "profile_tab.h"
#include "route_command.h"
#include "route_panels.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "superelevation_tab.h"
#include "window_under_test.h"

using tav::route_window::CellMark;
using tav::route_window::ProfileGridColumn;
using tav::route_window::ProfileTab;
using tav::route_window::RouteWindow;
using namespace tav::test;
namespace route = tav::route;

namespace {

QString fixture(const char* name) { return QStringLiteral(TAVRELOV_ROUTE_FILES_DIR "/") + QString::fromUtf8(name); }

// A row of cells from UTF-8 literals.
QStringList cells(std::initializer_list<const char*> texts)
{
    QStringList row;
    for (const char* text : texts) row.append(QString::fromUtf8(text));
    return row;
}

int col(ProfileGridColumn column) { return static_cast<int>(column); }

// The profile as a file holds it, compared figure for figure.
void compareProfiles(const route::ProfileTable& got, const route::ProfileTable& want)
{
    QCOMPARE(got.rows.size(), want.rows.size());
    for (std::size_t i = 0; i < got.rows.size(); ++i) {
        const route::ProfileRow& g = got.rows[i];
        const route::ProfileRow& w = want.rows[i];
        QCOMPARE(g.name, w.name);
        QVERIFY(g.chainage == w.chainage);
        QCOMPARE(g.height, w.height);
        QCOMPARE(g.radius, w.radius);
        QCOMPARE(g.tangent, w.tangent);
        QCOMPARE(g.tangent1, w.tangent1);
        QCOMPARE(g.tangent2, w.tangent2);
        QCOMPARE(g.length, w.length);
        QVERIFY(g.convexity == w.convexity);
        QCOMPARE(g.checks.size(), w.checks.size());
        for (std::size_t c = 0; c < g.checks.size(); ++c) {
            QVERIFY(g.checks[c].column == w.checks[c].column);
            QCOMPARE(g.checks[c].value, w.checks[c].value);
        }
    }
}

QStringList errorTexts(const ProfileTab& tab)
{
    QStringList texts;
    for (int i = 0; i < tab.problemList().count(); ++i)
        if (tab.problemList().item(i)->text().startsWith(QStringLiteral("错误"))) texts.append(tab.problemList().item(i)->text());
    return texts;
}

// The one cell of the grid marked as an error, or (-1, -1).
QPoint markedErrorCell(const ProfileTab& tab)
{
    QPoint at(-1, -1);
    int count = 0;
    for (int r = 0; r < tab.grid().rowCount(); ++r)
        for (int c = 0; c < tab.grid().columnCount(); ++c)
            if (tab.grid().mark(r, c) == CellMark::Error) {
                at = QPoint(c, r);
                ++count;
            }
    return count == 1 ? at : QPoint(-2, -2);
}

}  // namespace

class RouteProfileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useOwnSettings("tst_route_profile");
        QVERIFY(dir_.isValid());
    }
    void init() { window_ = windowWithRouteWindow(); }
    void cleanup() { finishWindowWithRouteWindow(window_); }

    void aRoadsProfileAndSectionOpenAndSaveBack();
    void theSectionFormsChangesAreUndoStepsASaveKeeps();
    void aWrongCellIsMarkedOnItsCellAndUndone_data();
    void aWrongCellIsMarkedOnItsCellAndUndone();
    void aWrongCellIsSavedAsTypedAndReopensMarked();
    void aSheetsProfilePastedWithItsTwoRowHeadFillsTheColumns();
    void theStakeTablesHeightsAreTheCommandLines_data();
    void theStakeTablesHeightsAreTheCommandLines();
    void reverseGivesTheFillOrCutOfMeasuredPoints();
    void theStatusLineCountsTheProfilesAndSuperelevationsWarnings();

private:
    QString copyOfFixture(const char* name)
    {
        const QString path = dir_.filePath(QString::fromUtf8(name));
        QFile::remove(path);
        if (!QFile::copy(fixture(name), path)) qWarning("cannot copy the fixture");
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

    std::unique_ptr<WindowUnderTest> window_;
    QTemporaryDir dir_;
};

void RouteProfileTest::aRoadsProfileAndSectionOpenAndSaveBack()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = copyOfFixture("profile_road.csv");
    const route::JdTableReading original = route::readJdTableFile(QFile::encodeName(path).toStdString());
    QVERIFY(original.table.crossSection.has_value());
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));

    ProfileTab& tab = route.profileTab();
    QCOMPARE(tab.grid().rowCount(), 5);
    const QList<QStringList> want{
        cells({"BPD", "K4+900", "421.18", "", "", "", "", ""}),
        cells({"SJD1", "K5+030", "427.68", "2000", "90", "", "凸", ""}),
        cells({"SJD2", "K5+400", "412.816", "", "40/60", "", "", ""}),
        cells({"SJD3", "K5+700", "421", "3000", "", "", "凹", ""}),
        cells({"EPD", "K5+940", "418.6", "", "", "", "", ""}),
    };
    QCOMPARE(tab.grid().rows(), want);
    QVERIFY2(errorTexts(tab).isEmpty(), qPrintable(errorTexts(tab).join(QLatin1Char('\n'))));
    // 路基边缘; 行车道 3.5 both sides; 路拱横坡 2 % on the right from the left's;
    // 路肩 0.75 and 3 %.
    tav::route_window::CrossSectionForm& form = tab.sectionForm();
    QCOMPARE(form.heightPlace().currentText(), QStringLiteral("路基边缘"));
    QCOMPARE(form.box(0, 1).value(), 3.5);
    QCOMPARE(form.box(1, 2).value(), 2.0);
    QCOMPARE(form.box(0, 3).value(), 0.75);
    QCOMPARE(form.box(1, 4).value(), 3.0);
    QVERIFY(!route.isModified());

    // Saved without an edit, the profile comes back with the sheet's check
    // columns (E, 起点桩号, 坡度, 坡长), which the grid does not show.
    QVERIFY(route.save());
    route::JdTableReading saved = route::readJdTableFile(QFile::encodeName(path).toStdString());
    QVERIFY(!route::hasErrors(saved.problems));
    compareProfiles(saved.table.profile, original.table.profile);
    QVERIFY(saved.table.crossSection == original.table.crossSection);
    QCOMPARE(saved.table.equations.size(), std::size_t{1});

    // An edited profile is the grid's: SJD2's height typed anew.
    QVERIFY(tab.grid().setData(tab.grid().index(2, col(ProfileGridColumn::Height)), QStringLiteral("413.5"), Qt::EditRole));
    QVERIFY(route.isModified());
    QVERIFY(route.save());
    saved = route::readJdTableFile(QFile::encodeName(path).toStdString());
    QVERIFY(!route::hasErrors(saved.problems));
    QCOMPARE(saved.table.profile.rows.size(), std::size_t{5});
    QCOMPARE(saved.table.profile.rows[2].height, std::optional<double>(413.5));
    QCOMPARE(saved.table.profile.rows[2].tangent1, std::optional<double>(40));
    QCOMPARE(saved.table.profile.rows[2].tangent2, std::optional<double>(60));
    QCOMPARE(saved.table.profile.rows[3].radius, std::optional<double>(3000));
    QVERIFY(saved.table.profile.rows[3].convexity == route::Convexity::Sag);
    QVERIFY(saved.table.crossSection == original.table.crossSection);

    // Reopened, the window shows the same sections.
    QVERIFY(route.openFile(path));
    QCOMPARE(tab.grid().cell(2, col(ProfileGridColumn::Height)), QStringLiteral("413.5"));
    QVERIFY(tab.sectionForm().section() == original.table.crossSection);
}

void RouteProfileTest::theSectionFormsChangesAreUndoStepsASaveKeeps()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = copyOfFixture("profile_road.csv");
    QVERIFY(route.openFile(path));
    tav::route_window::CrossSectionForm& form = route.profileTab().sectionForm();
    const std::optional<route::CrossSection> before = form.section();
    QVERIFY(before.has_value());

    form.box(0, 1).setValue(3.75);  // the left 行车道 widened
    form.heightPlace().setCurrentIndex(2);  // 中央分隔带边缘
    QCOMPARE(route.undoStack().count(), 2);
    QVERIFY(route.isModified());
    QVERIFY(route.save());
    const route::JdTableReading saved = route::readJdTableFile(QFile::encodeName(path).toStdString());
    QVERIFY(saved.table.crossSection.has_value());
    QCOMPARE(saved.table.crossSection->left.carriageway, 3.75);
    QCOMPARE(saved.table.crossSection->right.carriageway, 3.5);
    QCOMPARE(saved.table.crossSection->left.crownSlope, 0.02);
    QVERIFY(saved.table.crossSection->designHeightAt == route::DesignHeightAt::MedianEdge);

    route.undoStack().undo();
    QCOMPARE(form.heightPlace().currentIndex(), 1);
    QCOMPARE(form.box(0, 1).value(), 3.75);
    route.undoStack().undo();
    QCOMPARE(form.box(0, 1).value(), 3.5);
    QVERIFY(form.section() == before);
    route.undoStack().redo();
    QCOMPARE(form.box(0, 1).value(), 3.75);
    QCOMPARE(form.section()->left.carriageway, 3.75);

    // Every box back to 0 at 中线 is no section: none is written.
    route.profileTab().showRoad({}, {}, std::nullopt);
    QVERIFY(!form.section().has_value());
}

void RouteProfileTest::aWrongCellIsMarkedOnItsCellAndUndone_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("markedColumn");
    QTest::newRow("height not a number") << 4 << col(ProfileGridColumn::Height) << QStringLiteral("41B.6")
                                         << col(ProfileGridColumn::Height);
    QTest::newRow("chainage going back") << 2 << col(ProfileGridColumn::Chainage) << QStringLiteral("K5+010")
                                         << col(ProfileGridColumn::Chainage);
    QTest::newRow("chainage before the road") << 0 << col(ProfileGridColumn::Chainage) << QStringLiteral("K4+700")
                                              << col(ProfileGridColumn::Chainage);
    QTest::newRow("radius not positive") << 3 << col(ProfileGridColumn::Radius) << QStringLiteral("-3000")
                                         << col(ProfileGridColumn::Radius);
    QTest::newRow("tangent not a number") << 2 << col(ProfileGridColumn::Tangent) << QStringLiteral("40/6O")
                                          << col(ProfileGridColumn::Tangent);
}

void RouteProfileTest::aWrongCellIsMarkedOnItsCellAndUndone()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, markedColumn);
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    QVERIFY(route.openFile(copyOfFixture("profile_road.csv")));
    // The profile is placed on the road once the road computes.
    QVERIFY(routeSettled(route));
    ProfileTab& tab = route.profileTab();
    QVERIFY(!tab.profile().pvis.empty());
    const QString was = tab.grid().cell(row, column);
    QCOMPARE(markedErrorCell(tab), QPoint(-2, -2));  // none marked

    QVERIFY(tab.grid().setData(tab.grid().index(row, column), text, Qt::EditRole));
    QCOMPARE(errorTexts(tab).size(), 1);
    // The problem names the row as the user counts it.
    QVERIFY2(errorTexts(tab).front().contains(QStringLiteral("第 %1 行").arg(row + 1)), qPrintable(errorTexts(tab).front()));
    QCOMPARE(markedErrorCell(tab), QPoint(markedColumn, row));
    QVERIFY(tab.profile().pvis.empty());
    // A click on the problem goes to its cell.
    tab.goToProblem(0);
    QCOMPARE(tab.view().currentIndex().row(), row);
    QCOMPARE(tab.view().currentIndex().column(), markedColumn);

    route.undoStack().undo();
    QCOMPARE(tab.grid().cell(row, column), was);
    QVERIFY(errorTexts(tab).isEmpty());
    QCOMPARE(markedErrorCell(tab), QPoint(-2, -2));
    QCOMPARE(tab.profile().pvis.size(), std::size_t{5});
    QVERIFY(!route.isModified());
}

void RouteProfileTest::aWrongCellIsSavedAsTypedAndReopensMarked()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = copyOfFixture("profile_road.csv");
    QVERIFY(route.openFile(path));
    ProfileTab& tab = route.profileTab();
    QVERIFY(tab.grid().setData(tab.grid().index(4, col(ProfileGridColumn::Height)), QStringLiteral("41B.6"), Qt::EditRole));
    QVERIFY(route.save());

    QVERIFY(route.openFile(path));
    QCOMPARE(tab.grid().rowCount(), 5);
    QCOMPARE(tab.grid().cell(4, col(ProfileGridColumn::Height)), QStringLiteral("41B.6"));
    QCOMPARE(tab.grid().cell(2, col(ProfileGridColumn::Tangent)), QStringLiteral("40/60"));
    QCOMPARE(markedErrorCell(tab), QPoint(col(ProfileGridColumn::Height), 4));
    // The section and the road itself are still the file's.
    QCOMPARE(tab.sectionForm().heightPlace().currentText(), QStringLiteral("路基边缘"));
    QCOMPARE(route.jdGrid().rowCount() >= 3, true);
    QCOMPARE(route.jdGrid().cell(1, 0), QStringLiteral("JD1"));
}

void RouteProfileTest::aSheetsProfilePastedWithItsTwoRowHeadFillsTheColumns()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    route.newRoad(false);
    ProfileTab& tab = route.profileTab();
    // The fixture's 竖曲线表 as a spreadsheet copies it: tabs between cells.
    const QStringList sheet = cells({
        "序号\t变坡点桩号\t变坡点高程(m)\t竖曲线半径\t\t切线长T(m)\t外距E(m)\t竖曲线\t\t坡度(‰)\t坡长(m)",
        "\t\t\t凸\t凹\t\t\t起点桩号\t终点桩号\t\t",
        "BPD\tK4+900\t421.18\t\t\t\t\t\t\t50\t130",
        "SJD1\tK5+030\t427.68\t2000\t\t90\t2.025\tK4+940\tK5+120\t-40\t371.6",
        "SJD2\tK5+400\t412.816\t\t\t40/60\t\t\t\t27.28\t300",
        "SJD3\tK5+700\t421\t\t3000\t\t\t\t\t-10\t240",
        "EPD\tK5+940\t418.6",
    });
    QApplication::clipboard()->setText(sheet.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    tab.view().setFocus(Qt::OtherFocusReason);
    tab.view().setCurrentIndex(tab.grid().index(0, col(ProfileGridColumn::Height)));
    const int steps = route.undoStack().count();
    route.pasteCells();
    QCOMPARE(route.undoStack().count(), steps + 1);
    QCOMPARE(tab.grid().rowCount(), 5);
    QCOMPARE(tab.grid().rows()[0], cells({"BPD", "K4+900", "421.18", "", "", "", "", ""}));
    QCOMPARE(tab.grid().rows()[2], cells({"SJD2", "K5+400", "412.816", "", "40/60", "", "", ""}));
    QCOMPARE(tab.grid().cell(3, col(ProfileGridColumn::Radius)), QStringLiteral("3000"));
    QVERIFY(errorTexts(tab).isEmpty());
    route.undoStack().undo();
    QCOMPARE(tab.grid().rowCount(), 1);
    QCOMPARE(tab.grid().cell(0, col(ProfileGridColumn::Name)), QString());

    // Rows without a head are pasted cell for cell where the cursor stands.
    QApplication::clipboard()->setText(QStringLiteral("K4+900\t421.18\r\nK5+940\t418.6\r\n"));
    tab.view().setCurrentIndex(tab.grid().index(0, col(ProfileGridColumn::Chainage)));
    route.pasteCells();
    QCOMPARE(tab.grid().rows()[1], cells({"", "K5+940", "418.6", "", "", "", "", ""}));
}

void RouteProfileTest::theStakeTablesHeightsAreTheCommandLines_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("format");
    QTest::newRow("CSV") << QStringLiteral("csv") << QStringLiteral("csv");
    QTest::newRow("CASS") << QStringLiteral("dat") << QStringLiteral("cass");
    QTest::newRow("PNEZD") << QStringLiteral("txt") << QStringLiteral("pnezd");
}

void RouteProfileTest::theStakeTablesHeightsAreTheCommandLines()
{
    QFETCH(QString, suffix);
    QFETCH(QString, format);
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const QString path = copyOfFixture("profile_road.csv");
    QVERIFY(route.openFile(path));
    QVERIFY(routeSettled(route));
    tav::route_window::StakePanel& stakes = route.stakePanel();
    // At the 路基边缘 (4.25 m) and inside it; the road runs on past the
    // profile's ends, where the stakes have no height.
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeInterval"))->setText(QStringLiteral("20"));
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("4.25,4.25;2,2"));
    QVERIFY(stakes.compute());
    const QAbstractItemModel& shown = *stakes.results().model();
    int heightColumn = -1;
    for (int c = 0; c < shown.columnCount(); ++c)
        if (shown.headerData(c, Qt::Horizontal).toString() == QStringLiteral("设计高程")) heightColumn = c;
    QVERIFY(heightColumn >= 0);
    int withHeight = 0;
    for (int r = 0; r < shown.rowCount(); ++r)
        withHeight += shown.index(r, heightColumn).data().toString().isEmpty() ? 0 : 1;
    QVERIFY(withHeight > 40);
    QVERIFY(withHeight < shown.rowCount());

    const QString fromWindow = dir_.filePath(QStringLiteral("窗口逐桩.") + suffix);
    stakes.setAskFileName([&](QWidget&, const QString&, const QString&) { return fromWindow; });
    stakes.exportPoints();
    const QString fromCommand = dir_.filePath(QStringLiteral("命令逐桩.") + suffix);
    const std::string file = QFile::encodeName(path).toStdString();
    const std::string out = QFile::encodeName(fromCommand).toStdString();
    const std::string formatText = format.toStdString();
    const std::vector<std::string_view> arguments{"stakes", file,     "--interval", "20", "--offsets", "4.25,4.25;2,2",
                                                  "--format", formatText, "-o", out};
    const route::RouteCommandOutput ran = route::runRouteCommand(arguments);
    QCOMPARE(ran.exitCode, 0);
    const QByteArray command = readTestFile(fromCommand);
    QVERIFY(command.count('\n') > 40);
    QCOMPARE(readTestFile(fromWindow), command);

    // Without a profile the stakes carry no heights.
    route.profileTab().grid().clearCells(QItemSelection(route.profileTab().grid().index(0, 0),
                                                        route.profileTab().grid().index(4, 7)));
    QVERIFY(stakes.compute());
    for (int c = 0; c < stakes.results().model()->columnCount(); ++c)
        QVERIFY(stakes.results().model()->headerData(c, Qt::Horizontal).toString() != QStringLiteral("设计高程"));
}

void RouteProfileTest::reverseGivesTheFillOrCutOfMeasuredPoints()
{
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    QVERIFY(route.openFile(copyOfFixture("profile_road.csv")));
    QVERIFY(routeSettled(route));
    // The road runs north from X 1000 at K4+800; SJD1 is the worked example's
    // crest (K5+030, 427.68 m, +5 % then -4 %, R 2000), given at the 路基边缘:
    // at K5+000 the 路基边缘 is 425.280 and the centre 0.0925 m above it
    // (0.75 m at 3 % and 3.5 m at 2 %).
    const QString file = dir_.filePath(QStringLiteral("实测.dat"));
    QVERIFY(writeTestFile(file, "E1,,2004.25,1200,425.08\r\n"));
    tav::route_window::ReversePanel& reverse = route.reversePanel();
    QVERIFY(reverse.openPointFile(file));
    auto* input = reverse.findChild<QPlainTextEdit*>(QStringLiteral("reverseInput"));
    QVERIFY(input != nullptr);
    input->appendPlainText(QStringLiteral("C1,1200,2000,425.5725\nC2,1200,2000\nF1,1200,2010,425\nL1,1200,1995.75,425.380"));
    QVERIFY(reverse.compute());
    const QAbstractItemModel& shown = *reverse.results().model();
    QHash<QString, int> column;
    for (int c = 0; c < shown.columnCount(); ++c) column.insert(shown.headerData(c, Qt::Horizontal).toString(), c);
    for (const char* heading : {"实测高程", "设计高程", "填挖", "说明"})
        QVERIFY2(column.contains(QString::fromUtf8(heading)), qPrintable(QStringList(column.keys()).join(QLatin1Char(','))));
    QCOMPARE(shown.rowCount(), 5);
    const auto at = [&](int row, const char* heading) {
        return shown.index(row, column.value(QString::fromUtf8(heading))).data().toString();
    };
    struct Want {
        const char* measured;
        const char* design;
        const char* fill;
    };
    // Heights to 0.1 mm as route station writes them; 填挖 = 设计高程 − 实测高程
    // shown as a surveyor says it (the copy and the CSV hold it signed).
    const Want want[] = {
        {"425.0800", "425.2800", "填 0.200"},  // the 路基边缘 on the right, from the file's H: a fill
        {"425.5725", "425.3725", "挖 0.200"},  // the centre, typed 点名,X,Y,H (0.0925 above): a cut
        {"", "425.3725", ""},                  // no height measured: no 填挖
        {"425.0000", "", ""},                  // 10 m off: beyond the section
        {"425.3800", "425.2800", "挖 0.100"},  // the left 路基边缘
    };
    for (int r = 0; r < 5; ++r) {
        QCOMPARE(at(r, "实测高程"), QString::fromUtf8(want[r].measured));
        QCOMPARE(at(r, "设计高程"), QString::fromUtf8(want[r].design));
        QCOMPARE(at(r, "填挖"), QString::fromUtf8(want[r].fill));
    }
    QVERIFY2(at(3, "说明").contains(QStringLiteral("超出横断面外缘")), qPrintable(at(3, "说明")));
}

// The status line's warnings are the whole road's: the 纵断面's (SJD3's 凹
// against its grades; SJD2's tangents cleared leave a grade break without a
// curve) and the 超高加宽's
// (the 超高渐变率 of sections_road.csv) count with the JD table's (they were
// left out: the JD table's count over a list of the profile's warnings).
void RouteProfileTest::theStatusLineCountsTheProfilesAndSuperelevationsWarnings()
{
    const auto warningsIn = [](const QListWidget& list) {
        int count = 0;
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->text().startsWith(QStringLiteral("警告"))) ++count;
        return count;
    };
    const auto warningsShown = [](int count) { return QStringLiteral("；%1 个警告").arg(count); };
    RouteWindow& route = openRouteWindowUnderTest(*window_);
    const auto* status = route.findChild<QLabel*>(QStringLiteral("routeStatus"));
    QVERIFY(status != nullptr);
    QVERIFY(route.openFile(copyOfFixture("profile_road.csv")));
    QVERIFY(routeSettled(route));
    ProfileTab& tab = route.profileTab();
    // JD1 without R is the JD table's warning, SJD3's 凹 against its grades
    // the profile's.
    const int jd = warningsIn(route.problemList());
    QCOMPARE(jd, 1);
    QCOMPARE(tab.problemList().count(), 1);
    QCOMPARE(warningsIn(tab.problemList()), 1);
    QVERIFY2(status->text().contains(warningsShown(2)), qPrintable(status->text()));

    QVERIFY(tab.grid().setData(tab.grid().index(2, col(ProfileGridColumn::Tangent)), QString(), Qt::EditRole));
    QCOMPARE(warningsIn(tab.problemList()), 2);
    QVERIFY2(status->text().startsWith(QStringLiteral("已计算")), qPrintable(status->text()));
    QVERIFY2(status->text().contains(warningsShown(3)), qPrintable(status->text()));
    route.undoStack().undo();
    QVERIFY2(status->text().contains(warningsShown(2)), qPrintable(status->text()));

    QVERIFY(route.openFile(fixture("sections_road.csv")));
    QVERIFY(routeSettled(route));
    QCOMPARE(tab.problemList().count(), 0);
    const int superelevation = warningsIn(route.superelevationTab().problemList());
    QVERIFY(superelevation > 0);
    QVERIFY2(status->text().contains(warningsShown(warningsIn(route.problemList()) + superelevation)),
             qPrintable(status->text()));
}

QTEST_MAIN(RouteProfileTest)
#include "tst_route_profile.moc"
