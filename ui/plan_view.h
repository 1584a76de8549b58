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
    [[nodiscard]] const plan::ViewTransform& viewTransform() const { return view_; }
    void setViewTransform(const plan::ViewTransform& view);

    void fitToView();
    void zoomBy(double factor);            // about the middle of the view
    void panByFraction(double dx, double dy);  // fractions of the view's size

    // The view as it is now, drawn into an image of the widget's size times
    // `scale`.
    [[nodiscard]] QImage renderImage(double scale = 1) const;

    // "X … Y …  K3+600 右 5.123 m 前 1.200 m" for a point of the widget.
    [[nodiscard]] QString describePoint(QPointF at) const;

signals:
    void cursorDescribed(const QString& text);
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
    void changeView(const plan::ViewTransform& view);

    std::shared_ptr<const plan::PlanModel> model_;
    plan::ViewTransform view_;
    plan::ZoomLimits limits_;
    // Fitted and not zoomed or panned since: a resize fits again.
    bool fitted_ = true;
    bool dragging_ = false;
    QPointF dragFrom_;
};

}  // namespace tav
