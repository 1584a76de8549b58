#pragma once

// 直曲表: the route window's tab of the computed curve table, one row per
// BP, JD and EP, and its outputs: copy (tab-separated text and HTML), CSV,
// PDF and print. It is the table view itself, filled from the computation
// the window shows last; what it cannot do it says through `failed`.
//
// Each tab of the route window has this shape, a widget in a file of its
// own that takes the route in setRoute: this tab, the stake table, 正算 and
// 反算 (stake_panel.h, forward_panel.h, reverse_panel.h). A later tab (the
// 纵断面 view, the 路基设计表) is made the same way and added where the
// window makes its tabs.

#include <functional>
#include <memory>

#include <QString>
#include <QTableView>

#include "route_computation.h"

namespace tav::route_window {

class TextTableModel;

// Asks for a file to write, starting at `suggested`; empty when cancelled.
using AskTableFileName = std::function<QString(QWidget& parent, const QString& suggested)>;

class CurveTableTab final : public QTableView {
    Q_OBJECT

public:
    explicit CurveTableTab(QWidget* parent = nullptr);

    // Shows the 直曲表 of `route`: empty rows when it was not computed.
    void setRoute(std::shared_ptr<const ComputedRoute> route);
    // The grids changed: until their computation comes the table is of the
    // road before the change, and nothing is copied or written from it.
    void routeChanging() { changing_ = true; }

    // The outputs, titled and named by `routeName` (路线 when it is empty);
    // the file and printer dialogs open over the whole window.
    void copyTable();
    void exportCsv(const QString& routeName, const AskTableFileName& ask);
    void exportPdf(const QString& routeName, const AskTableFileName& ask);
    void printTable(const QString& routeName);

signals:
    // Nothing to copy, export or print, or a file that could not be written.
    void failed(const QString& why);

private:
    // False (with `failed`) when there is no table of the road shown.
    [[nodiscard]] bool tableIsCurrent(const QString& nothing);

    std::shared_ptr<const ComputedRoute> route_;
    bool changing_ = false;
    TextTableModel* model_ = nullptr;
};

}  // namespace tav::route_window
