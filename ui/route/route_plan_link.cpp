/*
 * Adapts a route window to the road source that a plan window draws from, and connects the two
 * windows of one form. linkRoutePlan makes the source, which relays the route window's signals and
 * answers each query from the computation and the tabs as they stand at that moment. A plan that
 * already exists is connected and drawn at once, while row clicks look the plan up when they
 * happen. routePlanOf and profileView turn the computation into models that do not change
 * afterwards, and both fall back to default stakes when none are usable.
 */
#include "route_plan_link.h"

#include <initializer_list>

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QLocale>
#include <QTableView>

#include "cell_grid_model.h"
#include "form1.h"
#include "plan_view.h"
#include "profile_tab.h"
#include "route_plan_edges.h"
#include "plan_window.h"
#include "route_panels.h"
#include "route_plan_source.h"
#include "route_window.h"
#include "superelevation_tab.h"

namespace tav {

namespace {

// The road of one route window as its plan sees it: the computation shown,
// named by the table or by the file it came from.
class RouteWindowPlanSource final : public RoutePlanSource {
public:
    explicit RouteWindowPlanSource(route_window::RouteWindow& window) : RoutePlanSource(window), window_(window)
    {
        // Connected before the profile relay below, and Qt calls slots in connection order, so a
        // plan hears of the new road first and of its profile second.
        connect(&window, &route_window::RouteWindow::routeShown, this, &RoutePlanSource::routeShown);
        // The profile tab places its profile on the road before the window
        // says a road is shown, and on every edit of its grid or form.
        connect(&window, &route_window::RouteWindow::routeShown, this, &RoutePlanSource::profileChanged);
        connect(&window.profileTab().grid(), &route_window::CellGridModel::edited, this,
                &RoutePlanSource::profileChanged);
        connect(&window.profileTab(), &route_window::ProfileTab::sectionEdited, this,
                &RoutePlanSource::profileChanged);
        connect(&window.stakePanel(), &route_window::StakePanel::stakesComputed, this,
                &RoutePlanSource::stakesComputed);
        // The 路基边缘 follow the 横断面 form: the plan is drawn again, its
        // stakes kept, as after a computation of the same road.
        connect(&window.profileTab(), &route_window::ProfileTab::sectionEdited, this, &RoutePlanSource::routeShown);
        connect(&window.superelevationTab(), &route_window::SuperelevationTab::edited, this,
                &RoutePlanSource::routeShown);
    }

    [[nodiscard]] std::optional<unsigned long long> shownGeneration() const override
    {
        // Before the first computation is shown there is no generation to compare, which is not
        // the same as a generation of zero.
        if (!window_.shown()) return std::nullopt;
        return window_.shown()->generation;
    }

    [[nodiscard]] std::shared_ptr<const plan::RoutePlanModel> routePlan(const std::vector<route::RouteStake>& stakes,
                                                                        double interval) const override
    {
        if (!window_.shown()) return nullptr;
        // The file name is only the fallback for a table without a name. completeBaseName drops
        // the last suffix alone, so K12.rev2.csv gives "K12.rev2".
        return routePlanOf(*window_.shown(), stakes, interval,
                           QFileInfo(window_.filePath()).completeBaseName().toStdString(), window_.roadSection());
    }

    [[nodiscard]] std::vector<route::RouteStake> computedStakes(double& interval) const override
    {
        // The interval is written even when no stakes have been computed, so a caller has to look
        // at both values before using either.
        interval = window_.stakePanel().stakeInterval();
        return window_.stakePanel().stakes();
    }

    [[nodiscard]] std::shared_ptr<const route::Profile> profile() const override
    {
        if (!window_.shown() || window_.profileTab().profile().pvis.empty()) return nullptr;
        // The result is a Profile of its own, so later edits in the 纵断面 tab do not change one
        // already handed out.
        return std::make_shared<const route::Profile>(window_.profileTab().profile());
    }

    [[nodiscard]] std::shared_ptr<const plan::ProfileViewModel> profileView(
        const std::vector<route::RouteStake>& stakes, double interval) const override
    {
        const std::shared_ptr<const route_window::ComputedRoute>& shown = window_.shown();
        const route::Profile& placed = window_.profileTab().profile();
        // Three cases have no profile to draw: no computation shown yet, a computation stopped by
        // errors, and a profile without a PVI. The pointer is tested first because the second test
        // reads through it.
        if (!shown || !shown->computed || placed.pvis.empty()) return nullptr;
        const route::Alignment& alignment = shown->route.alignment;
        // Stakes and interval are taken as a pair. With 40 stakes but an interval of 0, both are
        // replaced by the defaults, so stakes are never drawn with an interval that does not
        // belong to them.
        const bool given = !stakes.empty() && interval > 0;
        const std::string name = shown->reading.table.name.empty()
                                     ? QFileInfo(window_.filePath()).completeBaseName().toStdString()
                                     : shown->reading.table.name;
        return std::make_shared<const plan::ProfileViewModel>(plan::buildProfileViewModel(
            name, placed, window_.profileTab().groundLine(), alignment,
            shown->stations, given ? stakes : plan::defaultRoutePlanStakes(alignment, shown->stations),
            given ? interval : plan::kDefaultRoutePlanInterval));
    }

private:
    route_window::RouteWindow& window_;
};

}  // namespace

std::shared_ptr<const plan::RoutePlanModel> routePlanOf(const route_window::ComputedRoute& computed,
                                                        const std::vector<route::RouteStake>& stakes, double interval,
                                                        const std::string& fileName,
                                                        const std::optional<route::CrossSection>& section)
{
    // The element list is tested as well as the flag, so the model is never built from an
    // alignment without geometry; callers get null instead.
    if (!computed.computed || computed.route.alignment.elements.empty()) return nullptr;
    const route::Alignment& alignment = computed.route.alignment;
    const bool given = !stakes.empty() && interval > 0;
    plan::RoutePlanModel model = plan::buildRoutePlanModel(
        computed.reading.table.name.empty() ? fileName : computed.reading.table.name, alignment, computed.stations, plan::routePlanJds(computed.reading.table),
        given ? stakes : plan::defaultRoutePlanStakes(alignment, computed.stations),
        given ? interval : plan::kDefaultRoutePlanInterval);
    // Set after the model is built, because the builder does not take a section. Without one the
    // model keeps the section it was built with.
    if (section) model.section = plan::routePlanSection(*section);
    return std::make_shared<const plan::RoutePlanModel>(std::move(model));
}

route_window::RouteWindow* findRouteWindow(Form1& form)
{
    return form.findChild<route_window::RouteWindow*>(QStringLiteral("routeWindow"), Qt::FindDirectChildrenOnly);
}

// Finds the coordinate columns by their headings instead of by position, so one function serves
// result tables whose columns are laid out differently. Renaming either heading in a table makes
// its rows give no point.
std::optional<Point> rowPoint(const QAbstractItemModel& model, int row)
{
    int xColumn = -1;
    int yColumn = -1;
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString heading = model.headerData(c, Qt::Horizontal).toString();
        if (heading == QStringLiteral("X坐标")) xColumn = c;
        if (heading == QStringLiteral("Y坐标")) yColumn = c;
    }
    // The column numbers stay at -1 when a heading is missing, and an invalid index has row -1.
    // Both end here, before any cell is read.
    if (xColumn < 0 || yColumn < 0 || row < 0 || row >= model.rowCount()) return std::nullopt;
    const auto number = [&](int column, bool& ok) {
        const QString text = model.index(row, column).data().toString().trimmed();
        // The C locale is tried first and the user's locale only when it fails, so a cell such as
        // 4512.25 reads the same on a system that writes decimals with a comma.
        double value = QLocale::c().toDouble(text, &ok);
        if (!ok) value = QLocale().toDouble(text, &ok);
        return value;
    };
    bool xOk = false;
    bool yOk = false;
    const double x = number(xColumn, xOk);
    const double y = number(yColumn, yOk);
    // An empty cell or a text fails both conversions. One good coordinate is not enough, since the
    // plan would be centred on a made-up point.
    if (!xOk || !yOk) return std::nullopt;
    return Point{x, y};
}

void linkRoutePlan(route_window::RouteWindow& routeWindow, Form1& form)
{
    auto* source = new RouteWindowPlanSource(routeWindow);
    // A row of the stake table, of 正算 or of 反算 centres an open plan on
    // its point.
    for (route_window::RoutePanel* panel : std::initializer_list<route_window::RoutePanel*>{
             &routeWindow.stakePanel(), &routeWindow.forwardPanel(), &routeWindow.reversePanel()}) {
        QTableView* results = &panel->results();
        const auto centre = [&form, results](const QModelIndex& index) {
            // The plan is looked up on each click and not captured, because it may be made long
            // after this connection. A hidden plan is left alone.
            PlanWindow* plan = findPlanWindow(form);
            if (plan == nullptr || !plan->isVisible() || results->model() == nullptr) return;
            if (const auto point = rowPoint(*results->model(), index.row())) plan->centreOn(*point);
        };
        QObject::connect(results, &QAbstractItemView::clicked, results, centre);
        // activated covers the keyboard, where Enter on a row gives no click. Where the platform
        // activates on a click, both signals lead to the same point.
        QObject::connect(results, &QAbstractItemView::activated, results, centre);
    }
    // The stake table's stakes and side stakes drawn on the plan.
    QObject::connect(&routeWindow.stakePanel(), &route_window::StakePanel::stakesComputed, &routeWindow,
                     [&form](const std::vector<route::RouteStake>& stakes, double interval) {
                         if (PlanWindow* shown = findPlanWindow(form)) shown->setRouteStakes(stakes, interval);
                     });
    // A click on the road in the plan draws its section in an open 横断面图.
    QObject::connect(source, &RoutePlanSource::stationPicked, &routeWindow, &route_window::RouteWindow::showSectionAt);
    PlanWindow* plan = findPlanWindow(form);
    // Everything above works without a plan window; only the connections below need one.
    if (plan == nullptr) return;
    // UniqueConnection keeps each pair connected once, even if the plan connects itself to the
    // same source. It works with member functions but not with lambdas, so these slots must stay
    // members.
    QObject::connect(source, &RoutePlanSource::routeShown, plan, &PlanWindow::followRoute, Qt::UniqueConnection);
    QObject::connect(source, &RoutePlanSource::profileChanged, plan, &PlanWindow::followProfile, Qt::UniqueConnection);
    QObject::connect(&plan->view(), &PlanView::stationClicked, source, &RoutePlanSource::stationPicked,
                     Qt::UniqueConnection);
    // The source is new and the road may have been shown before it existed, so the plan is brought
    // up to date now instead of waiting for the next computation.
    plan->followRoute();
}

}  // namespace tav
