/*
 * Turns grid rows, grid cells or an element table into a ComputedRoute, and runs the grid work on
 * the thread pool so that the newest request wins. A request swaps in its grids and raises
 * generation_; start(), called at once or when settle_ fires, hands a worker shared copies of the
 * grids and checks. The worker computes, stamps the result with its generation and queues
 * receive() on the receiver's thread, which drops the result if generation_ has moved on. Workers
 * may outlive the RouteComputation: they reach it through the shared Channel, under its mutex.
 */
#include "route_computation.h"

#include <mutex>
#include <utility>

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include "background_work.h"
#include "cell_grid_model.h"
#include "element_route.h"
#include "element_sheet_tab.h"
#include "window_curve_table.h"

namespace tav::route_window {

// What the workers post through: the receiver while it lives. The window's
// destructor clears it under the lock, so no worker posts to an object that
// is going away; events already posted are dropped with the object.
struct RouteComputation::Channel {
    std::mutex mutex;
    RouteComputation* receiver = nullptr;
    // Points at the receiver's own generation_, so both pointers are cleared together and this one
    // is read under the mutex, after receiver has tested non-null.
    const std::atomic<unsigned long long>* generation = nullptr;
};

namespace {

// The tables shown from a computation, made with it off the window's thread.
void makeTables(ComputedRoute& result)
{
    // Both tables are snapshots of the result as it stands, so this has to run after the route and
    // problems are filled in.
    result.curveTable = std::make_shared<const CurveTable>(route_window::curveTable(result));
    result.elementSheet = std::make_shared<const QList<QStringList>>(elementSheetRows(result));
}

// Replaces the route's alignment and problems with those placed from elementTable, which stays in
// the result. A table that yields no elements counts as not computed even without errors, and
// stations then keeps its default.
void placeElements(ComputedRoute& result)
{
    route::ElementRoute placed = route::computeElementRoute(result.elementTable);
    result.route.alignment = std::move(placed.alignment);
    result.route.problems = std::move(placed.problems);
    result.computed = !route::hasErrors(result.route.problems) && !result.route.alignment.elements.empty();
    if (result.computed) result.stations = route::stationMap(result.route.alignment);
}

}  // namespace

std::shared_ptr<ComputedRoute> computeFromGrids(const std::vector<JdGridRow>& jdRows,
                                                const std::vector<EquationGridRow>& equationRows,
                                                const CheckValues& checks)
{
    auto result = std::make_shared<ComputedRoute>();
    result->reading = readJdGrid(jdRows, equationRows);
    for (route::JdRow& row : result->reading.table.rows) {
        // sourceRow counts from 1 and checks from 0, so sourceRow 3 reads checks[2]. A sourceRow
        // of 0, a row past the end of a shorter list and a null origin all leave the row's checks
        // untouched.
        const qsizetype at = row.sourceRow - 1;
        if (at >= 0 && at < checks.size() && checks[at] != nullptr) row.checks = checks[at]->checks;
    }
    // Any entry in either problem list stops the road here, whereas computeFromElementGrid goes on
    // when hasErrors finds no error among the reading problems.
    const bool readable = result->reading.problems.empty() && result->reading.equationProblems.empty();
    if (readable) {
        result->route = route::computeJdRoute(result->reading.table);
        result->computed = !route::hasErrors(result->route.problems) && !result->route.curves.empty();
        if (result->computed) result->stations = route::stationMap(result->route.alignment);
    }
    // Made even when nothing was computed, so the tables of a result from here are not null.
    makeTables(*result);
    return result;
}

std::shared_ptr<ComputedRoute> computeFromElementTable(route::ElementTable table)
{
    auto result = std::make_shared<ComputedRoute>();
    result->elements = true;
    result->elementTable = std::move(table);
    placeElements(*result);
    makeTables(*result);
    return result;
}

std::shared_ptr<ComputedRoute> computeFromElementGrid(const std::vector<ElementGridRow>& elementRows,
                                                      const std::vector<EquationGridRow>& equationRows)
{
    auto result = std::make_shared<ComputedRoute>();
    result->elements = true;
    ElementGridReading reading = readElementGrid(elementRows, equationRows);
    result->reading.problems = std::move(reading.problems);
    result->reading.equationProblems = std::move(reading.equationProblems);
    result->elementTable = std::move(reading.table);
    const bool readable = !route::hasErrors(result->reading.problems) && result->reading.equationProblems.empty();
    if (readable) placeElements(*result);
    makeTables(*result);
    return result;
}

RouteComputation::RouteComputation(QObject* parent) : QObject(parent), channel_(std::make_shared<Channel>())
{
    channel_->receiver = this;
    channel_->generation = &generation_;
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    connect(&settle_, &QTimer::timeout, this, &RouteComputation::start);
    long_.setSingleShot(true);
    long_.setInterval(kLongAfterMilliseconds);
    // busy_ stays set until receive() accepts a result, so a run of superseded computations gives
    // one busy(true), not one for each.
    connect(&long_, &QTimer::timeout, this, [this] {
        if (!pending() || busy_) return;
        busy_ = true;
        emit busy(true);
    });
}

RouteComputation::~RouteComputation()
{
    // Waits out a worker that is just posting; later ones find no receiver and leave. They share
    // ownership of the Channel, so its mutex outlives this object.
    const std::lock_guard lock(channel_->mutex);
    channel_->receiver = nullptr;
    channel_->generation = nullptr;
}

void RouteComputation::setSettleMilliseconds(int milliseconds) { settle_.setInterval(milliseconds); }

void RouteComputation::replaceGrids(Grids grids)
{
    // The grids of a request not yet started go off the window's thread.
    releaseOffThread(std::exchange(grids_, std::make_shared<const Grids>(std::move(grids))));
    // From here on, results of earlier requests fail the test in receive(), and pending() is true,
    // the settling time included.
    ++generation_;
}

void RouteComputation::request(std::vector<JdGridRow> jdRows, std::vector<EquationGridRow> equationRows)
{
    replaceGrids({std::move(jdRows), std::move(equationRows), {}, {}, false});
    // Starting a running timer restarts it: with 150 ms, requests at 0 and 100 ms give one start
    // at 250 ms.
    settle_.start();
}

void RouteComputation::request(QList<QStringList> roadCells, QList<QStringList> equationCells, RoadGrid grid)
{
    replaceGrids({{}, {}, std::move(roadCells), std::move(equationCells), true, grid});
    settle_.start();
}

void RouteComputation::requestNow(QList<QStringList> roadCells, QList<QStringList> equationCells, RoadGrid grid)
{
    replaceGrids({{}, {}, std::move(roadCells), std::move(equationCells), true, grid});
    // A settling time left over from an earlier request would call start() again for this same
    // generation, and the road would be computed and announced twice.
    settle_.stop();
    start();
}

void RouteComputation::requestNow(std::vector<JdGridRow> jdRows, std::vector<EquationGridRow> equationRows)
{
    replaceGrids({std::move(jdRows), std::move(equationRows), {}, {}, false});
    settle_.stop();
    start();
}

void RouteComputation::showNow(const std::shared_ptr<ComputedRoute>& computed)
{
    // Whatever was asked before is older than this road.
    replaceGrids({});
    // Without this, a waiting start() would compute the empty grids under the generation given to
    // this road, and receive() would accept that result over it.
    settle_.stop();
    computed->generation = generation_.load();
    receive(computed);
}

// With 150 ms of settling, a request at 0 starts here at 150 ms and shows as busy at 450 ms. A
// newer start at 300 ms leaves long_ running, so steady typing does not push the limit away.
void RouteComputation::start()
{
    // Timed from the first computation started whose result is not shown.
    if (!long_.isActive() && !busy_) long_.start();
    const unsigned long long requested = generation_.load();
    std::shared_ptr<Channel> channel = channel_;
    // The worker holds its own references, so replacing grids_ or checks_ meanwhile does not
    // change what it reads. The checks are those set by now, not those at the time of the request.
    workPool().start([channel, requested, grids = grids_, checks = checks_] {
        // A newer request makes this one pointless before it starts.
        {
            const std::lock_guard lock(channel->mutex);
            if (channel->receiver == nullptr || channel->generation->load() != requested) return;
        }
        std::shared_ptr<ComputedRoute> result;
        if (grids->asCells && grids->grid == RoadGrid::Elements)
            result = computeFromElementGrid(rowsOf<ElementGridRow>(grids->roadCells),
                                            rowsOf<EquationGridRow>(grids->equationCells));
        else if (grids->asCells)
            result = computeFromGrids(rowsOf<JdGridRow>(grids->roadCells), rowsOf<EquationGridRow>(grids->equationCells),
                                      *checks);
        else
            result = computeFromGrids(grids->jdRows, grids->equationRows, *checks);
        result->generation = requested;
        // Held across the post: the destructor needs the same lock, so the receiver cannot go away
        // between the test and invokeMethod. The lock is not held during the computation, which
        // would make the destructor wait for it.
        const std::lock_guard lock(channel->mutex);
        if (channel->receiver == nullptr) return;
        RouteComputation* receiver = channel->receiver;
        QMetaObject::invokeMethod(
            receiver, [receiver, result] { receiver->receive(result); }, Qt::QueuedConnection);
    });
}

// Called from the receiver's event queue, or directly by showNow(). A request may have been made
// while the event was queued, hence the test here; a dropped result leaves long_ and busy_ alone,
// as the newer request is still outstanding.
void RouteComputation::receive(const std::shared_ptr<const ComputedRoute>& result)
{
    // Only the newest request's result is shown.
    if (result->generation != generation_.load()) return;
    // Set before the signal, so a slot that asks pending() already sees this request as answered.
    posted_ = result->generation;
    long_.stop();
    emit computed(result);
    if (busy_) {
        busy_ = false;
        emit busy(false);
    }
}

}  // namespace tav::route_window
