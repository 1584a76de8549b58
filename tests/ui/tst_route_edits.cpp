// One edit of the route window's grids is one change of the table and one
// request for a new computation, whatever its size: a typed cell, a block
// pasted over cells or growing the grid, a design table pasted by its head,
// a block or a scattered selection cleared, a row inserted, scattered rows
// deleted; and so is the undo and the redo of each. (A block of 200 rows
// cleared cell by cell asked for 1,800 computations, each copying the whole
// grid: the window hung on large blocks.) How long the window takes over
// a block of 100,000 rows is measured by bench/ui/route_grid_edit_bench.

#include <functional>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include "cell_grid_model.h"
#include "route_computation.h"
#include "route_window.h"
#include "route_window_fixture.h"
#include "window_under_test.h"

using tav::route_window::CellGridModel;
using tav::route_window::RouteWindow;
using tav::test::WindowUnderTest;
using tav::test::finishWindowWithRouteWindow;
using tav::test::useOwnSettings;
using tav::test::windowWithRouteWindow;

namespace {

constexpr int kRows = 200;

// A road of `rows` points 800 m apart, turning left and right in turn, as
// the grid's cells.
QList<QStringList> zigzag(int rows, int firstNumber = 0)
{
    QList<QStringList> cells;
    for (int i = 0; i < rows; ++i) {
        const int n = firstNumber + i;
        const bool end = i == 0 || i == rows - 1;
        cells.append({i == 0 ? QStringLiteral("BP") : i == rows - 1 ? QStringLiteral("EP") : QStringLiteral("JD%1").arg(n),
                      QString::number(3000000 + n * 800), QString::number(500000 + (n % 2) * 300),
                      i == 0 ? QStringLiteral("K0+000") : QString(), end ? QString() : QStringLiteral("600"),
                      end ? QString() : QStringLiteral("100"), end ? QString() : QStringLiteral("100"), QString(),
                      QString()});
    }
    return cells;
}

QString tabText(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) text += row.join(u'\t') + u'\n';
    return text;
}

void selectCells(QTableView& view, const QList<QModelIndex>& cells)
{
    QItemSelection selection;
    for (const QModelIndex& index : cells) selection.select(index, index);
    view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

using Edit = std::function<void(RouteWindow&)>;

}  // namespace

Q_DECLARE_METATYPE(Edit)

class RouteEditsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useOwnSettings("tst_route_edits");
    }
    void init() { window_ = windowWithRouteWindow(); }
    void cleanup() { finishWindowWithRouteWindow(window_); }

    void eachEditIsOneChangeAndOneComputation_data();
    void eachEditIsOneChangeAndOneComputation();

private:
    std::unique_ptr<WindowUnderTest> window_;
};

void RouteEditsTest::eachEditIsOneChangeAndOneComputation_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("rowsAfter");

    QTest::newRow("a typed cell") << Edit([](RouteWindow& w) {
        w.jdGrid().setData(w.jdGrid().index(5, 4), QStringLiteral("650"), Qt::EditRole);
    }) << kRows;
    QTest::newRow("a block pasted over cells") << Edit([](RouteWindow& w) {
        QApplication::clipboard()->setText(tabText(zigzag(kRows, 7)));
        w.jdView().setCurrentIndex(w.jdGrid().index(0, 0));
        w.pasteCells();
    }) << kRows;
    QTest::newRow("a block pasted past the last row") << Edit([](RouteWindow& w) {
        QApplication::clipboard()->setText(tabText(zigzag(2 * kRows)));
        w.jdView().setCurrentIndex(w.jdGrid().index(kRows / 2, 0));
        w.pasteCells();
    }) << kRows / 2 + 2 * kRows;
    QTest::newRow("a design table pasted by its head") << Edit([](RouteWindow& w) {
        QList<QStringList> rows = zigzag(kRows, 5);
        rows.prepend({QStringLiteral("交点号"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("交点桩号"),
                      QStringLiteral("R"), QStringLiteral("Ls1"), QStringLiteral("Ls2")});
        QApplication::clipboard()->setText(tabText(rows));
        w.jdView().setCurrentIndex(w.jdGrid().index(0, 2));
        w.pasteCells();
    }) << kRows;
    QTest::newRow("a block cleared") << Edit([](RouteWindow& w) {
        w.jdView().setFocus();
        w.jdView().selectAll();
        w.clearSelectedCells();
    }) << kRows;
    QTest::newRow("scattered cells cleared") << Edit([](RouteWindow& w) {
        QList<QModelIndex> cells;
        for (int r = 0; r < kRows; r += 3)
            for (int c = r % 2; c < 9; c += 2) cells.append(w.jdGrid().index(r, c));
        selectCells(w.jdView(), cells);
        w.clearSelectedCells();
    }) << kRows;
    QTest::newRow("a row inserted") << Edit([](RouteWindow& w) {
        w.jdView().setCurrentIndex(w.jdGrid().index(10, 0));
        w.insertRowAbove();
    }) << kRows + 1;
    QTest::newRow("scattered rows deleted") << Edit([](RouteWindow& w) {
        QList<QModelIndex> cells;
        for (const int r : {3, 4, 5, 10, 20, 21, 150, kRows - 1}) cells.append(w.jdGrid().index(r, 1));
        selectCells(w.jdView(), cells);
        w.deleteSelectedRows();
    }) << kRows - 8;
}

void RouteEditsTest::eachEditIsOneChangeAndOneComputation()
{
    QFETCH(Edit, edit);
    QFETCH(int, rowsAfter);
    RouteWindow& route = tav::route_window::openRouteWindow(window_->form());
    route.jdGrid().resetRows(zigzag(kRows));
    const QList<QStringList> before = route.jdGrid().rows();

    // The cells' texts changed (marks of problems are painted apart).
    QSignalSpy changes(&route.jdGrid(), &QAbstractItemModel::dataChanged);
    const auto textChanges = [&changes] {
        int count = 0;
        for (const QList<QVariant>& signal : changes) {
            const QList<int> roles = signal.at(2).value<QList<int>>();
            if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)) ++count;
        }
        changes.clear();
        return count;
    };
    unsigned long long last = route.computation().generation();
    const auto requests = [&route, &last] {
        const unsigned long long now = route.computation().generation();
        const unsigned long long made = now - last;
        last = now;
        return made;
    };

    edit(route);
    QCOMPARE(route.undoStack().count(), 1);
    QCOMPARE(route.jdGrid().rowCount(), rowsAfter);
    const QList<QStringList> after = route.jdGrid().rows();
    QVERIFY(after != before);
    QVERIFY(textChanges() <= 1);
    QCOMPARE(requests(), 1ull);

    route.undoStack().undo();
    QCOMPARE(route.jdGrid().rows(), before);
    QVERIFY(textChanges() <= 1);
    QCOMPARE(requests(), 1ull);

    route.undoStack().redo();
    QCOMPARE(route.jdGrid().rows(), after);
    QVERIFY(textChanges() <= 1);
    QCOMPARE(requests(), 1ull);
}

QTEST_MAIN(RouteEditsTest)
#include "tst_route_edits.moc"
