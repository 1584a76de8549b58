/*
 * Keeps a PlanView in step with the form's last result and with the road given by a
 * RoutePlanSource, and puts tools and status lines around it. Results, roads and profiles arrive
 * as signals and are handed to the view, whose own signals fill the cursor and scale lines and
 * report clicked stations to the source. While the window is hidden, new results and roads are
 * only marked as stale, and showEvent() fetches them. Road stakes are kept with the generation
 * number of the computation they belong to and are dropped once the source shows another.
 */
#include "plan_window.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>

#include "drawing_output.h"
#include "drawing_tools.h"
#include "form1.h"
#include "plan_export.h"
#include "plan_view.h"
#include "print_output.h"
#include "report_text_edit.h"
#include "route_plan_source.h"
#include "scale_bar.h"

namespace tav {

namespace {

const QString kWindowTitle = QStringLiteral("平面图");

}  // namespace

// The form is the parent and so owns the window, while Qt::Window still gives it a frame of its
// own.
PlanWindow::PlanWindow(Form1& form) : QMainWindow(&form, Qt::Window), form_(form)
{
    // findPlanWindow() searches by this name, so the two must stay the same.
    setObjectName(QStringLiteral("planWindow"));
    setWindowTitle(kWindowTitle);
    resize(1000, 720);

    // Made before the tool bar and the connections, which need the pointer.
    view_ = new PlanView(this);
    setCentralWidget(view_);

    auto* tools = addToolBar(QStringLiteral("平面图"));
    tools->setObjectName(QStringLiteral("planTools"));
    tools->setMovable(false);
    addDrawingZoomActions(*tools, QStringLiteral("plan"), *this, [this] { view_->fitToView(); },
                          [this](double factor) { view_->zoomBy(factor); });
    curveWithRoute_ =
        addDrawingToolAction(*tools, QStringLiteral("同时显示单曲线"), {}, QStringLiteral("planCurveWithRoute"));
    curveWithRoute_->setCheckable(true);
    // The choice matters only over a road; showRouteModel() enables it once one is shown.
    // Disabling leaves the check mark as it was.
    curveWithRoute_->setEnabled(false);
    connect(curveWithRoute_, &QAction::toggled, view_, &PlanView::setCurveWithRoute);
    tools->addSeparator();
    addDrawingOutputActions(*tools, QStringLiteral("plan"), *this,
                            {[this] { savePng(); }, [this] { saveSvg(); }, [this] { print(); }});
    addDrawingHint(*tools, QStringLiteral("  滚轮缩放 · 拖动平移 · 双击或 F 全图 · 方向键平移"));

    const DrawingStatusLines lines = addDrawingStatusLines(*this, QStringLiteral("planCursor"));
    cursorLine_ = lines.cursor;
    scaleLine_ = lines.scale;
    connect(view_, &PlanView::cursorDescribed, cursorLine_, &QLabel::setText);
    connect(view_, &PlanView::viewChanged, this, &PlanWindow::showScale);
    connect(&form_, &Form1::lastResultChanged, this, &PlanWindow::followResult);
    // With no source the window works for the curve alone, and the later lookups of the source
    // allow for null as well.
    if (auto* route = findRoutePlanSource(form_)) {
        connect(route, &RoutePlanSource::routeShown, this, &PlanWindow::followRoute);
        connect(route, &RoutePlanSource::profileChanged, this, &PlanWindow::followProfile);
        connect(view_, &PlanView::stationClicked, route, &RoutePlanSource::stationPicked);
        // Stakes computed before this window was made are drawn at once.
        routeStakes_ = route->computedStakes(routeStakeInterval_);
        // Noted together with the stakes, so that showRouteModel() can tell whether they still
        // belong to the road on show. Zero stands for no road shown.
        routeGeneration_ = route->shownGeneration().value_or(0);
        routeStale_ = true;
    }
}

void PlanWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt already counts the window as visible during this event, so both calls do their work
    // instead of setting the flags again.
    if (stale_) followResult();
    if (routeStale_) followRoute();
}

void PlanWindow::followRoute()
{
    if (!isVisible()) {
        // However many computations come while the window is hidden, showing it draws only the
        // latest.
        routeStale_ = true;
        return;
    }
    routeStale_ = false;
    showRouteModel();
}

void PlanWindow::setRouteStakes(std::vector<route::RouteStake> stakes, double interval)
{
    routeStakes_ = std::move(stakes);
    routeStakeInterval_ = interval;
    const auto* route = findRoutePlanSource(form_);
    // Stamps the stakes with the road shown at this moment, so they should be handed over after
    // the source has moved on to their computation. Stamped earlier, they would be dropped at the
    // next redraw.
    routeGeneration_ = route ? route->shownGeneration().value_or(0) : 0;
    if (isVisible()) {
        showRouteModel();
    } else {
        routeStale_ = true;
    }
}

void PlanWindow::showRouteModel()
{
    const auto* route = findRoutePlanSource(form_);
    const std::optional<unsigned long long> generation =
        route ? route->shownGeneration() : std::optional<unsigned long long>();
    // Stakes stamped 4 are cleared when the source shows 5. The stamp itself stays at 4 until new
    // stakes are set, and clearing the empty list again does no harm.
    if (generation && *generation != routeGeneration_) {
        // Stakes of another computation no longer lie on this road.
        routeStakes_.clear();
        routeStakeInterval_ = 0;
    }
    // A generation can be present only when there is a source, so testing it also covers the
    // pointer. Null takes the road off the view and leaves the last curve.
    view_->showRoute(generation ? route->routePlan(routeStakes_, routeStakeInterval_) : nullptr);
    view_->setRouteProfile(generation ? route->profile() : nullptr);
    curveWithRoute_->setEnabled(view_->routeModel() != nullptr);
    updateTitle();
    // The text described a point on the previous drawing; the next mouse move writes it anew.
    cursorLine_->clear();
}

void PlanWindow::followProfile()
{
    const auto* route = findRoutePlanSource(form_);
    // Passed on even while the window is hidden, as the view merely stores the pointer and draws
    // nothing for it. A profile without a shown road is withheld.
    view_->setRouteProfile(route != nullptr && route->shownGeneration() ? route->profile() : nullptr);
    cursorLine_->clear();
}

bool PlanWindow::centreOn(double station) { return view_->centreOnStation(station); }

// PlanView::centreOnPoint() would accept a lone curve too, so the road is asked for here. The
// overload for a station needs no such test, because centreOnStation() makes it.
bool PlanWindow::centreOn(Point ground) { return view_->routeModel() != nullptr && view_->centreOnPoint(ground); }

void PlanWindow::updateTitle()
{
    const plan::RoutePlanModel* route = view_->routeModel();
    const plan::PlanModel* model = view_->model();
    // The road's name goes before the curve's. The last branch is a temporary, so the whole
    // expression yields a string of its own, which the reference keeps alive to the end of the
    // function.
    const std::string& name = route ? route->name : model ? model->projectName : std::string();
    // Line breaks and runs of spaces become single spaces, and a name of nothing but spaces
    // becomes empty, which leaves the plain title.
    const QString shown = QString::fromStdString(name).simplified();
    setWindowTitle(shown.isEmpty() ? kWindowTitle : kWindowTitle + QStringLiteral(" - ") + shown);
}

void PlanWindow::followResult()
{
    // A hidden plan is brought up to date when it is shown again.
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    // The flag goes down only on the path that really updates the view.
    stale_ = false;
    view_->showResult(form_.lastResult());
    updateTitle();
    cursorLine_->clear();
}

void PlanWindow::showScale()
{
    if (view_->model() == nullptr && view_->routeModel() == nullptr) {
        // An empty view still has a placeholder transform of one pixel per metre, which would
        // otherwise be reported as about 1:3780.
        scaleLine_->clear();
        return;
    }
    // The scale of the screen at 96 pixels an inch.
    const double pixelsPerMetre = view_->viewTransform().pixelsPerMetre;
    // There are 96 / 0.0254, about 3780, screen pixels in a metre of screen. At 3.78 pixels per
    // metre of ground this gives 1:1000, with one pixel covering 0.265 m.
    const double scale = 96 / 0.0254 / pixelsPerMetre;
    scaleLine_->setText(QStringLiteral("1 像素 = %1 m   约 1:%2")
                            .arg(QString::number(1 / pixelsPerMetre, 'g', 3))
                            .arg(QString::number(scale, 'f', 0)));
}

void PlanWindow::reportFailure(const QString& title, const QString& reason)
{
    QMessageBox::warning(this, title, reason);
}

void PlanWindow::savePng()
{
    saveView(QStringLiteral("保存平面图为 PNG"), QStringLiteral("平面图.png"), QStringLiteral("PNG 图像 (*.png)"),
             writePlanPng);
}

void PlanWindow::saveSvg()
{
    saveView(QStringLiteral("保存平面图为 SVG"), QStringLiteral("平面图.svg"), QStringLiteral("SVG 矢量图 (*.svg)"),
             writePlanSvg);
}

// Asks for a file name and writes the view there; a failed write says which
// file and why.
void PlanWindow::saveView(const QString& caption, const QString& fileName, const QString& filter,
                          void (*write)(const PlanView&, const QString&))
{
    // PNG and SVG differ only in the texts and the writer function. The folder is a member, so
    // both kinds of file share it.
    saveDrawing(*this, dialogs_, folder_, {caption, fileName, filter},
                [this, write](const QString& path) { write(*view_, path); });
}

void PlanWindow::print()
{
    // Tested before the print dialog, so nobody picks a printer for an empty plan.
    if (view_->model() == nullptr && view_->routeModel() == nullptr) {
        reportFailure(kWindowTitle, QStringLiteral("没有可打印的平面图：请先完成一次计算。"));
        return;
    }
    printDrawing(*this, dialogs_, QStringLiteral("平面图"), [this](QPagedPaintDevice& device) {
        // The writer's plain yes or no becomes the result printDrawing() expects, with a failure
        // put down to the device.
        return printShownPlan(device, *view_) ? PaintEnd::Painted : PaintEnd::DeviceFailed;
    });
}

void attachPlanView(Form1& form)
{
    auto* action = new QAction(QStringLiteral("平面图…"), &form);
    action->setObjectName(QStringLiteral("planViewAction"));
    action->setShortcut(QKeySequence(Qt::Key_F3));
    action->setShortcutContext(Qt::WindowShortcut);
    form.addAction(action);
    // Reaches the boxes that exist at this moment, so the form must have made them before this
    // call.
    for (ReportTextEdit* box : form.findChildren<ReportTextEdit*>()) box->addAction(action);
    // The form as context ends the connection with the form, whose reference the lambda holds.
    QObject::connect(action, &QAction::triggered, &form, [&form] { openPlanWindow(form); });
}

PlanWindow* findPlanWindow(Form1& form)
{
    // Looks among direct children only, which is where the constructor's parent puts the window.
    return form.findChild<PlanWindow*>(QStringLiteral("planWindow"), Qt::FindDirectChildrenOnly);
}

PlanWindow& openPlanWindow(Form1& form)
{
    auto* window = findPlanWindow(form);
    // Not deleted here, since the form owns it. Closing merely hides it, as delete-on-close is not
    // set, so a later call finds the same window with its view and folder.
    if (window == nullptr) window = new PlanWindow(form);
    // Showing a hidden window runs showEvent(), which brings the plan up to date; the two calls
    // after it bring forward one that was already open.
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

}  // namespace tav
