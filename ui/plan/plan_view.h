#pragma once

// The plan of the last calculation as a widget: wheel zoom about the cursor,
// drag to pan, double-click or F to fit, keys to zoom and pan, and what lies
// under the cursor reported for the status line.

#include <memory>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "curve_result.h"
#include "plan_model.h"
#include "plan_painter.h"
#include "profile.h"
#include "route_plan_model.h"
#include "view_transform.h"

namespace tav {

class PlanView final : public QWidget {
    Q_OBJECT

public:
    explicit PlanView(QWidget* parent = nullptr);

    // Draws `result`, fitted to the view; an empty view that says so when
    // there is none.
    void showResult(const std::shared_ptr<const CurveResult>& result);

    [[nodiscard]] const plan::PlanModel* model() const { return model_.get(); }

    // Draws a whole road instead of the last curve (or with it, see
    // setCurveWithRoute); null goes back to the curve. The view is fitted to
    // the road when it was fitted or showed no road before, and otherwise
    // kept, so a road recomputed while typing stays where it was looked at.
    void showRoute(std::shared_ptr<const plan::RoutePlanModel> route);
    [[nodiscard]] const plan::RoutePlanModel* routeModel() const { return route_.get(); }
    // The road's profile: the status line gives the design height at the
    // cursor's chainage where it covers it (null: none).
    void setRouteProfile(std::shared_ptr<const route::Profile> profile) { profile_ = std::move(profile); }
    [[nodiscard]] const route::Profile* routeProfile() const { return profile_.get(); }
    // Whether the last curve is drawn over the road as well.
    void setCurveWithRoute(bool both);
    [[nodiscard]] bool curveWithRoute() const { return curveWithRoute_; }

    // Puts a continuous station of the road, or a ground point, in the
    // middle of the view, closing in to 1:1000 on a 96 dpi screen when the
    // view is further out than that; false for a station off the road or
    // when no road is shown.
    bool centreOnStation(double station);
    bool centreOnPoint(Point ground);

    // The ground of what the view shows: the road, the curve or both.
    [[nodiscard]] plan::GroundBounds drawingExtent() const;
    // Paints what the view shows with the given view transform.
    void paint(QPainter& painter, const plan::ViewTransform& view, const PlanPaintOptions& options = {}) const;
    [[nodiscard]] const plan::ViewTransform& viewTransform() const { return view_; }
    void setViewTransform(const plan::ViewTransform& view);

    void fitToView();
    void zoomBy(double factor);            // about the middle of the view
    void panByFraction(double dx, double dy);  // fractions of the view's size

    // The view as it is now, drawn into an image of the widget's size times
    // `scale`.
    [[nodiscard]] QImage renderImage(double scale = 1) const;

    // "X … Y …  K3+600 右 5.123 m 前 1.200 m" for a point of the widget; on a
    // road "X … Y …  K3+600.123  右 5.123 m  圆曲线 JD3" (with "  设计高程
    // 425.280 m" inside the road's profile) or 在路线外.
    [[nodiscard]] QString describePoint(QPointF at) const;

signals:
    void cursorDescribed(const QString& text);
    // A click (a press and release without a drag) on a road shown, within
    // 50 m of its centre line: the continuous station of its foot.
    void stationClicked(double station);
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] plan::ScreenSize viewportSize() const;
    [[nodiscard]] bool hasDrawing() const { return model_ || route_; }
    void changeView(const plan::ViewTransform& view);

    std::shared_ptr<const plan::PlanModel> model_;
    std::shared_ptr<const plan::RoutePlanModel> route_;
    std::shared_ptr<const route::Profile> profile_;
    bool curveWithRoute_ = false;
    plan::ViewTransform view_;
    plan::ZoomLimits limits_;
    // Fitted and not zoomed or panned since: a resize fits again.
    bool fitted_ = true;
    bool dragging_ = false;
    QPointF dragFrom_;
    QPointF pressedAt_;
};

}  // namespace tav
