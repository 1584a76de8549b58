#pragma once

// The route computed off the window's thread: each request carries a
// generation number; a request waits a short moment for the typing to
// settle (newer requests within it replace it), then runs on the thread
// pool, and its result is posted back to the window only while no newer
// request has been made, so a slow computation never shows over a newer
// one and the typing is never held up. The grids' cells are handed over as
// they stand (shared, not copied) and read into rows on the worker, and the
// 直曲表's texts are made there too: the window's thread does nothing per
// row of a large road.

#include <atomic>
#include <string>
#include <vector>
#include <memory>

#include <QList>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include "element_grid.h"
#include "jd_grid_table.h"
#include "jd_route.h"
#include "row_origin.h"
#include "stationing.h"

namespace tav::route_window {

// A finished computation: the table as read from the grids, the route with
// its problems (the grids' own reading problems first), and the station map
// of its displayed chainages.
struct CurveTable;

struct ComputedRoute {
    unsigned long long generation = 0;
    JdGridReading reading;
    route::JdRoute route;
    route::StationMap stations;
    bool computed = false;  // false when an error stopped it
    // The 直曲表's texts, made with the computation (null for a route made
    // elsewhere: curveTable() then makes them).
    std::shared_ptr<const CurveTable> curveTable;
    // A road typed as its 线元表: the table as read from the 线元 grid. The
    // grid's reading problems are then in reading.problems (each naming its
    // element column), the JD table holds no rows and the route no curves.
    bool elements = false;
    route::ElementTable elementTable;
    // The 线元表 tab's rows, made with the computation as the 直曲表's are
    // (null for a route made elsewhere: the tab then makes them).
    std::shared_ptr<const QList<QStringList>> elementSheet;
};

// The design's check figures (转角, T1, T2, E, ZH ... as the table prints
// them) by grid row: each row's origin (row_origin.h) gives its own, so they
// are compared again on every computation for as long as the row keeps its
// origin, whatever its JD is named.
using CheckValues = QList<RowOriginPtr>;

// The grids read and the route computed, as the worker does it.
[[nodiscard]] std::shared_ptr<ComputedRoute> computeFromGrids(const std::vector<JdGridRow>& jdRows,
                                                              const std::vector<EquationGridRow>& equationRows,
                                                              const CheckValues& checks = {});

// The 线元 grid and the 断链 grid read and the road placed element by
// element, as the worker does it.
[[nodiscard]] std::shared_ptr<ComputedRoute> computeFromElementGrid(const std::vector<ElementGridRow>& elementRows,
                                                                    const std::vector<EquationGridRow>& equationRows);

// A road by its elements placed from its table as read (a LandXML
// alignment's, a 线元表's), with no cell text read: what computing its grid
// gives, the grid's reading problems aside.
[[nodiscard]] std::shared_ptr<ComputedRoute> computeFromElementTable(route::ElementTable table);

// Which grid a request's first cells are.
enum class RoadGrid { Jd, Elements };

// Lets go of a result or a grid's copy on the thread pool, so that the
// memory of a large road is given back off the window's thread (where it
// is the last holder; otherwise the last holder frees it).
template <typename T>
void releaseOffThread(std::shared_ptr<T> held)
{
    if (held) QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}

class RouteComputation final : public QObject {
    Q_OBJECT

public:
    explicit RouteComputation(QObject* parent = nullptr);
    ~RouteComputation() override;

    RouteComputation(const RouteComputation&) = delete;
    RouteComputation& operator=(const RouteComputation&) = delete;

    // The rows' origins whose check figures the next requests compare.
    void setChecks(CheckValues checks) { checks_ = std::make_shared<const CheckValues>(std::move(checks)); }
    [[nodiscard]] const CheckValues& checks() const noexcept { return *checks_; }

    // How long a request waits for the typing to settle.
    void setSettleMilliseconds(int milliseconds);

    // Computes these grids after the settling time.
    void request(std::vector<JdGridRow> jdRows, std::vector<EquationGridRow> equationRows);
    // The same for the grids' cells as they stand, read on the worker: the
    // JD grid's or the 线元 grid's.
    void request(QList<QStringList> roadCells, QList<QStringList> equationCells, RoadGrid grid = RoadGrid::Jd);
    // The same computed at once (a file opened).
    void requestNow(QList<QStringList> roadCells, QList<QStringList> equationCells, RoadGrid grid);
    // Computes them at once (a file opened).
    void requestNow(std::vector<JdGridRow> jdRows, std::vector<EquationGridRow> equationRows);
    // A road computed already, off the window's thread, as its file was
    // read: shown at once as the newest computation, with nothing of it
    // worked out again.
    void showNow(const std::shared_ptr<ComputedRoute>& computed);

    // The newest request made; a result of an older one is never posted.
    [[nodiscard]] unsigned long long generation() const noexcept { return generation_.load(); }
    // True while a requested computation has not been posted yet.
    [[nodiscard]] bool pending() const noexcept { return generation_.load() != posted_; }

    // A computation counts as long once it has been asked for this long
    // without its result shown: `busy` then says so, until it is.
    static constexpr int kLongAfterMilliseconds = 300;

signals:
    void computed(std::shared_ptr<const tav::route_window::ComputedRoute> result);
    // True once a computation has taken long (the window shows that it is
    // working), false when its result is shown.
    void busy(bool working);

private:
    struct Channel;
    struct Grids;
    void replaceGrids(Grids grids);
    void start();
    void receive(const std::shared_ptr<const ComputedRoute>& result);

    // The grids of the newest request, as rows or as the grids' cells.
    struct Grids {
        std::vector<JdGridRow> jdRows;
        std::vector<EquationGridRow> equationRows;
        QList<QStringList> roadCells;  // the JD grid's or the 线元 grid's, as `grid` says
        QList<QStringList> equationCells;
        bool asCells = false;
        RoadGrid grid = RoadGrid::Jd;
    };
    QTimer settle_;
    QTimer long_;
    bool busy_ = false;
    std::shared_ptr<const Grids> grids_ = std::make_shared<const Grids>();
    std::shared_ptr<const CheckValues> checks_ = std::make_shared<const CheckValues>();
    std::atomic<unsigned long long> generation_{0};
    unsigned long long posted_ = 0;
    std::shared_ptr<Channel> channel_;
};

}  // namespace tav::route_window
