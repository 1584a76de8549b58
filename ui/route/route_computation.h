#pragma once

// The route computed off the window's thread: each request carries a
// generation number; a request waits a short moment for the typing to
// settle (newer requests within it replace it), then runs on the thread
// pool, and its result is posted back to the window only while no newer
// request has been made, so a slow computation never shows over a newer
// one and the typing is never held up.

#include <atomic>
#include <map>
#include <string>
#include <vector>
#include <memory>

#include <QObject>
#include <QTimer>

#include "jd_grid_table.h"
#include "jd_route.h"
#include "stationing.h"

namespace tav::route_window {

// A finished computation: the table as read from the grids, the route with
// its problems (the grids' own reading problems first), and the station map
// of its displayed chainages.
struct ComputedRoute {
    unsigned long long generation = 0;
    JdGridReading reading;
    route::JdRoute route;
    route::StationMap stations;
    bool computed = false;  // false when an error stopped it
};

// The check values of a design table opened from a file (转角, T1, T2, E,
// ZH ... as the table prints them), by JD name: the grid does not hold them,
// so they are compared again on every computation while a row keeps its
// name.
using CheckValues = std::map<std::string, std::vector<route::JdCheck>>;

// The grids read and the route computed, as the worker does it.
[[nodiscard]] std::shared_ptr<ComputedRoute> computeFromGrids(const std::vector<JdGridRow>& jdRows,
                                                              const std::vector<EquationGridRow>& equationRows,
                                                              const CheckValues& checks = {});

class RouteComputation final : public QObject {
    Q_OBJECT

public:
    explicit RouteComputation(QObject* parent = nullptr);
    ~RouteComputation() override;

    RouteComputation(const RouteComputation&) = delete;
    RouteComputation& operator=(const RouteComputation&) = delete;

    // The check values compared on every computation from now on.
    void setChecks(CheckValues checks) { checks_ = std::make_shared<const CheckValues>(std::move(checks)); }
    [[nodiscard]] const CheckValues& checks() const noexcept { return *checks_; }

    // How long a request waits for the typing to settle.
    void setSettleMilliseconds(int milliseconds);

    // Computes these grids after the settling time.
    void request(std::vector<JdGridRow> jdRows, std::vector<EquationGridRow> equationRows);
    // Computes them at once (a file opened).
    void requestNow(std::vector<JdGridRow> jdRows, std::vector<EquationGridRow> equationRows);

    // The newest request made; a result of an older one is never posted.
    [[nodiscard]] unsigned long long generation() const noexcept { return generation_.load(); }
    // True while a requested computation has not been posted yet.
    [[nodiscard]] bool pending() const noexcept { return generation_.load() != posted_; }

signals:
    void computed(std::shared_ptr<const tav::route_window::ComputedRoute> result);

private:
    struct Channel;
    void start();
    void receive(const std::shared_ptr<const ComputedRoute>& result);

    QTimer settle_;
    std::vector<JdGridRow> jdRows_;
    std::vector<EquationGridRow> equationRows_;
    std::shared_ptr<const CheckValues> checks_ = std::make_shared<const CheckValues>();
    std::atomic<unsigned long long> generation_{0};
    unsigned long long posted_ = 0;
    std::shared_ptr<Channel> channel_;
};

}  // namespace tav::route_window
