/*
 * Shows a profile through one transform, `view_`, which changeView alone replaces, repainting and
 * announcing each change. `fitted_` decides what a resize, a new model or a new exaggeration does:
 * fit again while it is set, otherwise carry the present view over. Zooming and panning clear it,
 * fitToView sets it. The zoom limits come from the fitted scale, so they are renewed with the
 * model. A left press becomes a pan once it has moved far enough; if it never does, its release
 * picks a station.
 */
#include "profile_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include "drawing_view_keys.h"
#include "profile_cursor.h"
#include "profile_frame.h"
#include "profile_painter.h"

namespace tav {

namespace {

// One notch of the wheel, one press of + or -.
constexpr double kZoomStep = 1.25;
// A press moved less than this is a click, not a drag.
constexpr double kClickSlack = 3;

// From a quarter of the fitted scale to a millimetre over several pixels.
plan::ZoomLimits limitsFor(const plan::ProfileTransform& fitted)
{
    // A fitted scale of 0.5 pixels per metre allows 0.125 to 5000; one of 2000 allows 500 to 8000.
    return {fitted.pixelsPerMetre / 4, std::max(fitted.pixelsPerMetre * 4, 5000.0)};
}

}  // namespace

ProfileView::ProfileView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("profileView"));
    setFocusPolicy(Qt::StrongFocus);
    // Brings move events with no button held, which the cursor description depends on.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(360, 280);
    setCursor(Qt::CrossCursor);
}

plan::ScreenRect ProfileView::drawingArea(QSizeF size, double unit) const
{
    const bool ground = model_ && !model_->ground.empty();
    return profileLayoutOn(this, {size.width(), size.height()}, ground, unit).drawing;
}

void ProfileView::showProfile(std::shared_ptr<const plan::ProfileViewModel> model)
{
    // Decided before `model_` is replaced, since it asks about the old model as well. Past the
    // early return both models are known to exist.
    const bool fitAgain = fitted_ || !model_ || !model;
    model_ = std::move(model);
    if (fitAgain) {
        fitToView();
        return;
    }
    // Worked out only for its scale, from which the limits follow; the view stays where the user
    // left it.
    const plan::ProfileTransform fitted =
        plan::fitProfile(model_->extent, drawingArea(size(), 1), exaggeration_, plan::profileSideMargin(1),
                         plan::profileTopMargin(1));
    limits_ = limitsFor(fitted);
    // A ground line given or taken away adds or removes a row of the band.
    changeView(plan::profileInArea(view_, drawingArea(size(), 1)));
}

void ProfileView::setExaggeration(double exaggeration)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(exaggeration > 0) || exaggeration == exaggeration_) return;
    exaggeration_ = exaggeration;
    if (fitted_) {
        fitToView();
    } else {
        changeView(plan::withExaggeration(view_, exaggeration));
    }
}

void ProfileView::fitToView()
{
    fitted_ = true;
    const plan::ScreenRect area = drawingArea(size(), 1);
    // With no model the area and exaggeration are still kept up to date, but the limits are left
    // alone, as zooming is refused then.
    if (!model_) {
        plan::ProfileTransform empty;
        empty.area = area;
        empty.exaggeration = exaggeration_;
        changeView(empty);
        return;
    }
    const plan::ProfileTransform fitted = plan::fitProfile(model_->extent, area, exaggeration_,
                                                           plan::profileSideMargin(1), plan::profileTopMargin(1));
    limits_ = limitsFor(fitted);
    changeView(fitted);
}

void ProfileView::zoomBy(double factor)
{
    if (!model_) return;
    fitted_ = false;
    const plan::ScreenRect& area = view_.area;
    changeView(plan::zoomProfileAbout(view_, {(area.left + area.right) / 2, (area.top + area.bottom) / 2}, factor,
                                      limits_));
}

void ProfileView::panByFraction(double dx, double dy)
{
    if (!model_) return;
    fitted_ = false;
    // Fractions are of the drawing, not the widget: 0.1 across a drawing 800 wide moves 80 pixels.
    changeView(plan::panProfileBy(view_, dx * (view_.area.right - view_.area.left),
                                  dy * (view_.area.bottom - view_.area.top)));
}

void ProfileView::changeView(const plan::ProfileTransform& view)
{
    view_ = view;
    // Doesn't compare with the old view, so a listener also hears of a change that changed
    // nothing.
    update();
    emit viewChanged();
}

void ProfileView::paint(QPainter& painter, QSizeF size, double unit) const
{
    // The same station and height in the middle of the drawing, at the same
    // scale on this device.
    plan::ProfileTransform view = plan::profileInArea(view_, drawingArea(size, unit));
    // The area is already in device pixels, so the scale must follow: 2 pixels per metre at unit
    // 1.5 becomes 3, and the same stretch of road is shown.
    view.pixelsPerMetre *= unit;
    paintProfile(painter, model_.get(), view, {size.width(), size.height()}, unit);
}

QImage ProfileView::renderImage(double scale) const
{
    QImage image(QSize(static_cast<int>(std::lround(width() * scale)), static_cast<int>(std::lround(height() * scale))),
                 QImage::Format_RGB32);
    QPainter painter(&image);
    // Takes the image's rounded size, not the widget's size times `scale`, so the painting fills
    // the image exactly.
    paint(painter, image.size(), scale);
    return image;
}

double ProfileView::stationAtPoint(QPointF at) const { return plan::stationAt(view_, at.x()); }

QString ProfileView::describePoint(QPointF at) const
{
    if (!model_) return {};
    return QString::fromStdString(plan::profileCursorText(plan::profileCursorAt(*model_, view_, at.x())));
}

void ProfileView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // `view_` needs no refitting here, because resizeEvent has already given it the area for this
    // size.
    paintProfile(painter, model_.get(), view_, {static_cast<double>(width()), static_cast<double>(height())}, 1);
}

void ProfileView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fitted_) {
        fitToView();
    } else {
        changeView(plan::profileInArea(view_, drawingArea(size(), 1)));
    }
}

void ProfileView::wheelEvent(QWheelEvent* event)
{
    if (!model_) return;
    // Qt reports 120 for a notch. A fine wheel sending 30 gives a quarter notch, a zoom of about
    // 1.057.
    const double notches = event->angleDelta().y() / 120.0;
    // A purely sideways scroll ends here, before it could clear `fitted_`.
    if (notches == 0) return;
    fitted_ = false;
    const QPointF at = event->position();
    changeView(plan::zoomProfileAbout(view_, {at.x(), at.y()}, std::pow(kZoomStep, notches), limits_));
    emit cursorDescribed(describePoint(at));
    event->accept();
}

void ProfileView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !model_) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    dragged_ = false;
    dragFrom_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void ProfileView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // The distance is the sum of both axes: 2 across and 1 down is still a click, 2 and 2 begins a
    // drag. Once begun, a drag goes on even back near its start.
    if (dragging_ && (dragged_ || std::abs(at.x() - dragFrom_.x()) + std::abs(at.y() - dragFrom_.y()) > kClickSlack)) {
        dragged_ = true;
        fitted_ = false;
        changeView(plan::panProfileBy(view_, at.x() - dragFrom_.x(), at.y() - dragFrom_.y()));
        // Each move pans by the step since the last one. The first step includes the slack, so the
        // drawing doesn't lag behind the cursor.
        dragFrom_ = at;
    }
    emit cursorDescribed(describePoint(at));
}

void ProfileView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    setCursor(Qt::CrossCursor);
    if (!dragged_ && model_) emit stationPicked(stationAtPoint(event->position()));
}

void ProfileView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair has already picked a station. Qt sends this event in place of
    // the second press, so `dragging_` stays false and the second release picks nothing.
    if (event->button() == Qt::LeftButton) fitToView();
}

void ProfileView::keyPressEvent(QKeyEvent* event)
{
    if (!applyDrawingViewKey(*this, *event, kZoomStep)) {
        // Keys the view has no use for go to the base class, which leaves them to the parent
        // widget.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

}  // namespace tav
