#pragma once

// ui/profile: the profile of the road (纵断面图) in a window of its own, its
// view, painter and PNG, SVG and printed copies, drawn from the plan
// floor's profile geometry. It includes the plan room (its writers and the
// road's source, route_plan_source.h), the output and shared rooms and the
// floors below ui/, never the route window: the road and its profile come
// through the source, which the route window gives.
//
// 纵断面图: opened from the route window (窗口 > 纵断面图…, F4), redrawn
// whenever the road or its profile changes. Fit, zoom, the vertical
// exaggeration, save as PNG or SVG and print from its tool bar; the status
// line tells the chainage, design height and grade under the cursor.

#include <memory>
#include <vector>

#include <QMainWindow>

#include "export_actions.h"
#include "route_stakes.h"

class QDoubleSpinBox;
class QLabel;

namespace tav {

class ProfileView;
class RoutePlanSource;

class ProfileWindow final : public QMainWindow {
    Q_OBJECT

public:
    // A window of `owner` (the form the route window belongs to), following
    // the road's source among its descendants.
    explicit ProfileWindow(QWidget& owner);

    [[nodiscard]] ProfileView& view() const { return *view_; }
    [[nodiscard]] QDoubleSpinBox& exaggerationBox() const { return *exaggeration_; }
    [[nodiscard]] QLabel& cursorLine() const { return *cursorLine_; }

    // Brought up to date with the road's profile; while hidden, when shown
    // again.
    void followProfile();

    void savePng();
    void saveSvg();
    void print();
    void setDialogs(ExportDialogs dialogs) { dialogs_ = std::move(dialogs); }

signals:
    // The station of a click on the drawing, for a view that follows it
    // (handed to the road's source as its stationPicked too).
    void stationPicked(double continuousStation);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void connectSource();
    void showScale();
    void reportFailure(const QString& title, const QString& reason);
    void saveView(const QString& caption, const QString& fileName, const QString& filter,
                  void (*write)(const ProfileView&, const QString&));

    QWidget& owner_;
    ProfileView* view_ = nullptr;
    QDoubleSpinBox* exaggeration_ = nullptr;
    QLabel* cursorLine_ = nullptr;
    QLabel* scaleLine_ = nullptr;
    RoutePlanSource* source_ = nullptr;
    QMetaObject::Connection picked_;  // stationPicked handed to the source
    bool stale_ = true;
    ExportDialogs dialogs_;
    QString folder_;  // last saved to
};

// The owner's profile window, when it has been made.
[[nodiscard]] ProfileWindow* findProfileWindow(QWidget& owner);

// The owner's profile window, made on first use, shown and raised.
ProfileWindow& openProfileWindow(QWidget& owner);

}  // namespace tav
