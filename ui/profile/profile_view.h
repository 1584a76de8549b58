#pragma once

// The profile of the road (纵断面图) as a widget: wheel zoom about the
// cursor, drag to pan, double-click or F to fit, keys to zoom and pan as
// the plan's; the vertical exaggeration as a setting; what lies under the
// cursor (chainage, design height, grade) reported for the status line, and
// the station under a click handed on (stationPicked) so that another view
// (a cross-section) can follow it.

#include <memory>

#include <QImage>
#include <QPointF>
#include <QWidget>

#include "profile_model.h"
#include "profile_transform.h"
#include "view_transform.h"

namespace tav {

class ProfileView final : public QWidget {
    Q_OBJECT

public:
    explicit ProfileView(QWidget* parent = nullptr);

    // Draws `model` (null: the empty view). The view is fitted when it was
    // fitted or showed nothing before, and otherwise kept, so a profile
    // edited while typing stays where it was looked at.
    void showProfile(std::shared_ptr<const plan::ProfileViewModel> model);
    [[nodiscard]] const plan::ProfileViewModel* model() const { return model_.get(); }

    // Heights drawn this many times larger than lengths (10 by default); the
    // middle of the view stays where it is.
    void setExaggeration(double exaggeration);
    [[nodiscard]] double exaggeration() const { return exaggeration_; }

    [[nodiscard]] const plan::ProfileTransform& viewTransform() const { return view_; }
    void fitToView();
    void zoomBy(double factor);                // about the middle of the drawing
    void panByFraction(double dx, double dy);  // fractions of the drawing's size

    // Paints the view as it is now on `size` pixels of the painter's device,
    // its sizes times `unit`.
    void paint(QPainter& painter, QSizeF size, double unit = 1) const;
    // The view as it is now in an image of the widget's size times `scale`.
    [[nodiscard]] QImage renderImage(double scale = 1) const;

    // "K5+030.000  设计高程 427.680 m  坡度 +5.000%" at a point of the widget.
    [[nodiscard]] QString describePoint(QPointF at) const;
    // The continuous station at a point of the widget.
    [[nodiscard]] double stationAtPoint(QPointF at) const;

signals:
    void cursorDescribed(const QString& text);
    void viewChanged();
    // A click (without a drag) on the drawing, at this continuous station.
    void stationPicked(double continuousStation);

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
    [[nodiscard]] plan::ScreenRect drawingArea(QSizeF size, double unit) const;
    void changeView(const plan::ProfileTransform& view);

    std::shared_ptr<const plan::ProfileViewModel> model_;
    plan::ProfileTransform view_;
    plan::ZoomLimits limits_;
    double exaggeration_ = plan::kDefaultExaggeration;
    bool fitted_ = true;
    bool dragging_ = false;
    bool dragged_ = false;
    QPointF dragFrom_;
};

}  // namespace tav
