/*
 * Shows a curve, a road or both through one view transform, and turns mouse, wheel and key input
 * into changes of it. A change of that transform goes through changeView(), which stores it, asks
 * for a repaint and tells listeners. The flag fitted_ steers the rest: while it holds, a resize or
 * a new drawing fits the view again, and zooming, panning or centring clears it so that the user's
 * view is kept. The widget and renderImage() share paint(), so the picture on the screen and the
 * one in an image are chosen alike.
 */
#include "plan_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include "chainage_label.h"
#include "drawing_view_keys.h"
#include "nearest_stake.h"
#include "plan_frame.h"
#include "plan_painter.h"
#include "route_plan_cursor.h"
#include "route_queries.h"

namespace tav {

namespace {

// Pixels between the fitted drawing and the edges of the view.
constexpr double kFitMargin = 48;
// One notch of the wheel, one press of + or -.
constexpr double kZoomStep = 1.25;

QString metres(double value, int decimals) { return QString::number(value, 'f', decimals); }

}  // namespace

PlanView::PlanView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("planView"));
    // Keys reach keyPressEvent() once the view has been clicked or tabbed into.
    setFocusPolicy(Qt::StrongFocus);
    // Move events then come with no button held, which the text for the point under the cursor
    // depends on.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint event, so paint() has to cover the whole
    // widget, the empty view included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 240);
    setCursor(Qt::CrossCursor);
}

void PlanView::showResult(const std::shared_ptr<const CurveResult>& result)
{
    if (result) {
        model_ = std::make_shared<const plan::PlanModel>(plan::buildPlanModel(*result));
    } else {
        model_.reset();
    }
    // Over a road the curve does not move the view the user has chosen.
    if (!route_ || fitted_) {
        // Also reached with no result: fitToView() then resets the transform for an empty view.
        fitToView();
    } else {
        update();
    }
}

void PlanView::showRoute(std::shared_ptr<const plan::RoutePlanModel> route)
{
    // Worked out before route_ is replaced: `!route_` asks about the road shown until now,
    // `!route` about the new one.
    const bool fitAgain = fitted_ || !route_ || !route;
    route_ = std::move(route);
    if (fitAgain) {
        fitToView();
    } else {
        // The limits follow from the size of the drawing, so a recomputed road needs new ones even
        // though the view stays. The unchanged transform still goes through changeView() for its
        // repaint and signal.
        limits_ = plan::zoomLimitsFor(plan::fitView(drawingExtent(), viewportSize(), kFitMargin));
        changeView(view_);
    }
}

void PlanView::setCurveWithRoute(bool both)
{
    if (both == curveWithRoute_) return;
    curveWithRoute_ = both;
    if (fitted_) {
        fitToView();
    } else {
        // The curve appears or goes without moving a view the user has chosen.
        changeView(view_);
    }
}

bool PlanView::centreOnStation(double station)
{
    if (!route_) return false;
    const auto pose = route::poseAtStation(route_->alignment, station);
    if (!pose) return false;
    return centreOnPoint({pose->point.x, pose->point.y});
}

bool PlanView::centreOnPoint(Point ground)
{
    if (!hasDrawing()) return false;
    // 1:1000 on a screen of 96 pixels an inch.
    constexpr double kCloseInPixelsPerMetre = 96 / 0.0254 / 1000;
    plan::ViewTransform view = view_;
    view.centre = ground;
    // The constant is 96 / 0.0254 / 1000, about 3.78 pixels per metre. A view at 0.5 is brought in
    // to 3.78 and one at 10 stays at 10, both within the zoom limits.
    view.pixelsPerMetre = std::clamp(std::max(view.pixelsPerMetre, kCloseInPixelsPerMetre), limits_.minPixelsPerMetre,
                                     limits_.maxPixelsPerMetre);
    // Without this the next resize would fit the whole drawing and lose the centred point.
    fitted_ = false;
    changeView(view);
    return true;
}

void PlanView::paint(QPainter& painter, const plan::ViewTransform& view, const PlanPaintOptions& options) const
{
    if (route_) {
        // A null curve leaves the road alone on the plan, even when a result is held in model_.
        paintRoutePlan(painter, *route_, curveWithRoute_ ? model_.get() : nullptr, view, options);
    } else {
        paintPlan(painter, model_.get(), view, options);
    }
}

plan::GroundBounds PlanView::drawingExtent() const
{
    plan::GroundBounds extent;
    if (route_) extent.addBounds(route_->extent);
    // Counts the curve under the same condition as paint() draws it. If the two differed, the fit
    // would leave room for something not drawn or cut off something drawn.
    if (model_ && (!route_ || curveWithRoute_)) extent.addBounds(model_->extent);
    return extent;
}

plan::ScreenSize PlanView::viewportSize() const
{
    return {static_cast<double>(width()), static_cast<double>(height())};
}

void PlanView::changeView(const plan::ViewTransform& view)
{
    // Stored before the signal, since a slot such as PlanWindow::showScale() reads the transform
    // back from the view.
    view_ = view;
    update();
    emit viewChanged();
}

void PlanView::setViewTransform(const plan::ViewTransform& view)
{
    // The transform is taken as given, without applying limits_.
    fitted_ = false;
    changeView(view);
}

void PlanView::fitToView()
{
    fitted_ = true;
    if (!hasDrawing()) {
        // A placeholder of one pixel per metre about the ground origin, so that the transform has
        // a usable scale and the present viewport while there is nothing to fit.
        changeView(plan::ViewTransform{{}, 1, viewportSize()});
        return;
    }
    // Nothing of the road under the legend the painter puts in the corner.
    const plan::ScreenRect legend =
        plan::legendBoxIn(viewportSize(), plan::FrameSizes{}, planLegendSize(this, 1));
    const plan::ViewTransform fitted = plan::fitViewClearOf(drawingExtent(), viewportSize(), kFitMargin, legend);
    // Taken from the fit, so the range of zoom goes with both the drawing and the widget's size.
    limits_ = plan::zoomLimitsFor(fitted);
    changeView(fitted);
}

void PlanView::zoomBy(double factor)
{
    if (!hasDrawing()) return;
    fitted_ = false;
    changeView(plan::zoomAbout(view_, {view_.viewport.width / 2, view_.viewport.height / 2}, factor, limits_));
}

void PlanView::panByFraction(double dx, double dy)
{
    if (!hasDrawing()) return;
    fitted_ = false;
    // Fractions become pixels here: 0.1 across a view 1000 pixels wide is a pan of 100.
    changeView(plan::panBy(view_, dx * view_.viewport.width, dy * view_.viewport.height));
}

QImage PlanView::renderImage(double scale) const
{
    QImage image(QSize(static_cast<int>(std::lround(width() * scale)), static_cast<int>(std::lround(height() * scale))),
                 QImage::Format_RGB32);
    plan::ViewTransform view = view_;
    // Pixels per metre and image size grow together, so the same ground is covered: scale 2 turns
    // an 800 by 600 view into 1600 by 1200 pixels at twice the pixels per metre. The viewport is
    // read from the image because its size has been rounded.
    view.pixelsPerMetre *= scale;
    view.viewport = {static_cast<double>(image.width()), static_cast<double>(image.height())};
    QPainter painter(&image);
    // The scale is passed as the paint unit too, so that sizes given in screen pixels grow with
    // the drawing.
    paint(painter, view, {scale, {}});
    return image;
}

QString PlanView::describePoint(QPointF at) const
{
    if (!hasDrawing()) return {};
    const Point ground = plan::toGround(view_, {at.x(), at.y()});
    QString text = QStringLiteral("X %1  Y %2").arg(metres(ground.x, 3), metres(ground.y, 3));
    if (route_) return text + QStringLiteral("    ") + QString::fromStdString(plan::routeCursorText(*route_, ground, profile_.get()));
    // No road is shown from here on, so hasDrawing() has already established that model_ is set.
    const auto nearest = plan::nearestStake(*model_, ground);
    if (!nearest) return text;
    text += QStringLiteral("    最近 ");
    if (!nearest->name.empty()) text += QString::fromStdString(nearest->name) + QLatin1Char(' ');
    text += QString::fromStdString(plan::chainageLabel(nearest->chainage, nearest->name.empty() ? 0 : 3));
    // Sides and directions as the millimetres show them: a point on the
    // line is 右 0.000, not 左 0.000.
    const auto millimetres = [](double value) { return std::round(value * 1000) / 1000; };
    // Rounding comes before the sign is read: -0.0004 becomes negative zero, which is not below 0
    // and reads 右, and abs() drops its minus sign. An offset of -0.0006 becomes -0.001 and reads 左
    // 0.001.
    const double offset = millimetres(nearest->offset);
    const double along = millimetres(nearest->along);
    text += offset < 0 ? QStringLiteral("  左 ") : QStringLiteral("  右 ");
    text += metres(std::abs(offset), 3) + QStringLiteral(" m");
    text += along < 0 ? QStringLiteral("  后 ") : QStringLiteral("  前 ");
    text += metres(std::abs(along), 3) + QStringLiteral(" m");
    return text;
}

void PlanView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    paint(painter, view_);
}

void PlanView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fitted_) {
        fitToView();
    } else {
        // A view the user has chosen is carried over to the new size instead of being fitted.
        changeView(plan::resized(view_, viewportSize()));
    }
}

void PlanView::wheelEvent(QWheelEvent* event)
{
    if (!hasDrawing()) return;
    // Qt reports 120 for one notch of an ordinary wheel. A finer wheel may send 60, half a notch,
    // which zooms by the square root of 1.25, about 1.118.
    const double notches = event->angleDelta().y() / 120.0;
    // A purely sideways scroll has no vertical part and must not end the fitted state.
    if (notches == 0) return;
    fitted_ = false;
    const QPointF at = event->position();
    changeView(plan::zoomAbout(view_, {at.x(), at.y()}, std::pow(kZoomStep, notches), limits_));
    emit cursorDescribed(describePoint(at));
    event->accept();
}

void PlanView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !hasDrawing()) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    dragFrom_ = event->position();
    // Stays at the press while dragFrom_ moves along with the drag; the release compares against
    // it to tell a click.
    pressedAt_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void PlanView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (dragging_) {
        fitted_ = false;
        changeView(plan::panBy(view_, at.x() - dragFrom_.x(), at.y() - dragFrom_.y()));
        // Each move pans by the step since the last one. Left at the press, dragFrom_ would have
        // earlier steps added again.
        dragFrom_ = at;
    }
    emit cursorDescribed(describePoint(at));
}

void PlanView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        setCursor(Qt::CrossCursor);
        // A press let go where it was is a click, not a drag.
        const QPointF moved = event->position() - pressedAt_;
        // Across and down are summed: 2 and 1 pixels make 3, still a click, while 2 and 2 make 4,
        // a drag.
        if (route_ && std::abs(moved.x()) + std::abs(moved.y()) <= 3) {
            const Point ground = plan::toGround(view_, {event->position().x(), event->position().y()});
            // A point that yields no station sends no signal.
            if (const std::optional<double> station = plan::routeStationAt(*route_, ground))
                emit stationClicked(*station);
        }
    }
}

void PlanView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so no drag starts and the release that
    // follows finds dragging_ false. The first click of the pair has already been handled as a
    // click.
    if (event->button() == Qt::LeftButton) fitToView();
}

void PlanView::keyPressEvent(QKeyEvent* event)
{
    if (!applyDrawingViewKey(*this, *event, kZoomStep)) {
        // The base class ignores a key it has no use for, which lets it travel on to the parent
        // widget.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

}  // namespace tav
