#pragma once

// ui/plan: the plan window with its view, its painter and its PNG, SVG and
// printed copies, drawn from the plan floor's models. It includes the
// single-curve window (whose last result it draws), the output and shared
// rooms and the floors below ui/, never the route window: the road it
// follows comes through route_plan_source.h, which the route window gives.
//
// 平面图: the plan of the last calculation in a window of its own, opened
// with F3 or from the report boxes' context menu and redrawn after every
// press of 计算. Fit, zoom, save as PNG or SVG and print from its tool bar;
// the status line tells what lies under the cursor.

#include <memory>
#include <vector>

#include <QMainWindow>

#include "curve_types.h"
#include "export_actions.h"
#include "route_plan_model.h"
#include "route_stakes.h"

class QLabel;

namespace tav {

class Form1;
class PlanView;

class PlanWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit PlanWindow(Form1& form);

    [[nodiscard]] PlanView& view() const { return *view_; }

    // The road of the route window, drawn instead of the last curve (or
    // with it, by the tool bar's 同时显示单曲线); brought up to date whenever
    // the route window shows a computation, and when this window is shown
    // again after one came while it was hidden. A route window without a
    // computed road leaves the last curve on the plan.
    void followRoute();
    // The road's profile for the status line's design height, after every
    // change of it.
    void followProfile();
    // The stake list the plan shows on the road (the route window's stake
    // table at its shorter interval); until one is given, or after the road
    // changes, the road's 20 m stakes and key points without side stakes.
    void setRouteStakes(std::vector<route::RouteStake> stakes, double interval);
    // Centres the plan on a continuous station of the road (a stake row) or
    // on a ground point (a 反算 result), closing in to 1:1000 when the view
    // is further out; false when no road is shown or the station is off it.
    bool centreOn(double station);
    bool centreOn(Point ground);

    // Save and print, asking for the file or the printer. The save dialog
    // starts in the folder last saved to; a failed save or print says which
    // file or printer and why.
    void savePng();
    void saveSvg();
    void print();

    // The save and print dialogs, replaceable for the tests.
    void setDialogs(ExportDialogs dialogs) { dialogs_ = std::move(dialogs); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void followResult();
    void showRouteModel();
    void updateTitle();
    void showScale();
    void reportFailure(const QString& title, const QString& reason);
    void saveView(const QString& caption, const QString& fileName, const QString& filter,
                  void (*write)(const PlanView&, const QString&));

    Form1& form_;
    PlanView* view_ = nullptr;
    QLabel* cursorLine_ = nullptr;
    QLabel* scaleLine_ = nullptr;
    // A result came while the window was hidden.
    bool stale_ = true;
    bool routeStale_ = true;
    QAction* curveWithRoute_ = nullptr;
    // The road's stakes as given, for the route computation they came with.
    std::vector<route::RouteStake> routeStakes_;
    double routeStakeInterval_ = 0;
    unsigned long long routeGeneration_ = 0;
    ExportDialogs dialogs_;
    QString folder_;  // last saved to
};

// Adds 平面图 (F3) to the window and to both report boxes' context menus.
void attachPlanView(Form1& form);

// The form's plan window, when it has been made.
[[nodiscard]] PlanWindow* findPlanWindow(Form1& form);

// The form's plan window, made on first use, shown and raised.
PlanWindow& openPlanWindow(Form1& form);

}  // namespace tav
