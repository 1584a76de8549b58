/*
 * Hosts the profile drawing in a top-level window and keeps it in step with the road's source
 * found under the owner. A change at the source reaches followProfile, which builds a new model
 * and hands it to the view; the view's signals come back to fill the status line and to pass a
 * picked station on. A hidden window does no drawing work: it sets stale_, and showEvent catches
 * up. The source may appear, change or be destroyed during the window's life, so connectSource
 * runs in the constructor and again at every show. Saving and printing take the view as it stands
 * and go through shared helpers with the window's dialogs_.
 */
#include "profile_window.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>

#include "drawing_output.h"
#include "drawing_tools.h"
#include "print_output.h"
#include "profile_export.h"
#include "profile_frame.h"
#include "profile_view.h"
#include "route_plan_source.h"

namespace tav {

namespace {

const QString kWindowTitle = QStringLiteral("纵断面图");
const QString kWindowName = QStringLiteral("profileWindow");

}  // namespace

// Being a child of the owner, the window is deleted with it. The tool bar's and status line's
// widgets are likewise owned by Qt parents, so the raw pointers kept here need no delete.
ProfileWindow::ProfileWindow(QWidget& owner) : QMainWindow(&owner, Qt::Window), owner_(owner)
{
    setObjectName(kWindowName);
    setWindowTitle(kWindowTitle);
    resize(1200, 720);

    view_ = new ProfileView(this);
    setCentralWidget(view_);

    auto* tools = addToolBar(kWindowTitle);
    tools->setObjectName(QStringLiteral("profileTools"));
    tools->setMovable(false);
    addDrawingZoomActions(*tools, QStringLiteral("profile"), *this, [this] { view_->fitToView(); },
                          [this](double factor) { view_->zoomBy(factor); });
    tools->addSeparator();
    auto* caption = new QLabel(QStringLiteral(" 竖向放大 "), tools);
    tools->addWidget(caption);
    exaggeration_ = new QDoubleSpinBox(tools);
    exaggeration_->setObjectName(QStringLiteral("profileExaggeration"));
    exaggeration_->setRange(1, 100);
    exaggeration_->setDecimals(0);
    exaggeration_->setSuffix(QStringLiteral(" 倍"));
    exaggeration_->setValue(plan::kDefaultExaggeration);
    exaggeration_->setToolTip(QStringLiteral("高程方向相对于里程方向的放大倍数"));
    caption->setBuddy(exaggeration_);
    tools->addWidget(exaggeration_);
    // Connected after setValue, so the starting value causes no call; the box and the view agree
    // because both start from kDefaultExaggeration.
    connect(exaggeration_, &QDoubleSpinBox::valueChanged, view_, &ProfileView::setExaggeration);
    tools->addSeparator();
    addDrawingOutputActions(*tools, QStringLiteral("profile"), *this,
                            {[this] { savePng(); }, [this] { saveSvg(); }, [this] { print(); }});
    addDrawingHint(*tools, QStringLiteral("  滚轮缩放 · 拖动平移 · 双击或 F 全图 · 单击选取桩号"));

    const DrawingStatusLines lines = addDrawingStatusLines(*this, QStringLiteral("profileCursor"));
    cursorLine_ = lines.cursor;
    scaleLine_ = lines.scale;
    connect(view_, &ProfileView::cursorDescribed, cursorLine_, &QLabel::setText);
    connect(view_, &ProfileView::viewChanged, this, &ProfileWindow::showScale);
    connect(view_, &ProfileView::stationPicked, this, &ProfileWindow::stationPicked);
    connectSource();
}

void ProfileWindow::connectSource()
{
    RoutePlanSource* source = findRoutePlanSource(owner_);
    // The same source is left alone: connecting it again at each show would run followProfile
    // several times for one change.
    if (source == source_) return;
    source_ = source;
    // A different source, or none, makes the drawing out of date; showEvent reads this flag
    // straight after connectSource returns.
    stale_ = true;
    if (source_ == nullptr) return;
    connect(source_, &RoutePlanSource::profileChanged, this, &ProfileWindow::followProfile);
    connect(source_, &RoutePlanSource::stakesComputed, this, &ProfileWindow::followProfile);
    // A click on the profile draws its section in an open 横断面图, as a click on the plan does.
    disconnect(picked_);
    // The connection is kept because its sender is this window, so it would outlast a change of
    // source and send clicks to the old one too.
    picked_ = connect(this, &ProfileWindow::stationPicked, source_, &RoutePlanSource::stationPicked);
    // The pointer is cleared before followProfile runs, which then shows the empty view instead of
    // calling into an object being destroyed.
    connect(source_, &QObject::destroyed, this, [this] {
        source_ = nullptr;
        followProfile();
    });
}

// Order matters: connectSource may set stale_, which is tested after it. Qt already counts the
// window as visible during its show event, so followProfile does not turn back here.
void ProfileWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    connectSource();
    if (stale_) followProfile();
}

void ProfileWindow::followProfile()
{
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    std::shared_ptr<const plan::ProfileViewModel> model;
    if (source_ != nullptr) {
        double interval = 0;
        const std::vector<route::RouteStake> stakes = source_->computedStakes(interval);
        model = source_->profileView(stakes, interval);
    }
    // Without a source the model is still null here, and the view then shows its empty state
    // rather than the last road.
    view_->showProfile(model);
    // simplified() turns line breaks and runs of blanks into single blanks, so a name of blanks
    // alone counts as no name and gives the plain title.
    const QString name = model ? QString::fromStdString(model->name).simplified() : QString();
    setWindowTitle(name.isEmpty() ? kWindowTitle : kWindowTitle + QStringLiteral(" - ") + name);
    // The text described a point of the previous drawing; it stays empty until the view next
    // reports the cursor.
    cursorLine_->clear();
}

void ProfileWindow::showScale()
{
    if (view_->model() == nullptr) {
        scaleLine_->clear();
        return;
    }
    scaleLine_->setText(QStringLiteral("约 ") +
                        QString::fromStdString(plan::profileScaleText(view_->viewTransform(), 1)));
}

void ProfileWindow::reportFailure(const QString& title, const QString& reason)
{
    QMessageBox::warning(this, title, reason);
}

void ProfileWindow::savePng()
{
    saveView(QStringLiteral("保存纵断面图为 PNG"), QStringLiteral("纵断面图.png"), QStringLiteral("PNG 图像 (*.png)"),
             writeProfilePng);
}

void ProfileWindow::saveSvg()
{
    saveView(QStringLiteral("保存纵断面图为 SVG"), QStringLiteral("纵断面图.svg"),
             QStringLiteral("SVG 矢量图 (*.svg)"), writeProfileSvg);
}

// Asks for a file name and writes the view there; a failed write says which
// file and why.
void ProfileWindow::saveView(const QString& caption, const QString& fileName, const QString& filter,
                             void (*write)(const ProfileView&, const QString&))
{
    saveDrawing(*this, dialogs_, folder_, {caption, fileName, filter},
                [this, write](const QString& path) { write(*view_, path); });
}

void ProfileWindow::print()
{
    if (view_->model() == nullptr) {
        reportFailure(kWindowTitle, QStringLiteral("没有可打印的纵断面图：请先在路线窗口填入纵断面。"));
        return;
    }
    printDrawing(*this, dialogs_, kWindowTitle, [this](QPagedPaintDevice& device) {
        // Turns the painter's yes or no into the end state printDrawing expects, so a device that
        // fails is told apart from a finished print.
        return printProfile(device, *view_) ? PaintEnd::Painted : PaintEnd::DeviceFailed;
    });
}

ProfileWindow* findProfileWindow(QWidget& owner)
{
    // The object name set in the constructor is the key here; were the two to differ,
    // openProfileWindow would make another window at each call.
    return owner.findChild<ProfileWindow*>(kWindowName, Qt::FindDirectChildrenOnly);
}

ProfileWindow& openProfileWindow(QWidget& owner)
{
    auto* window = findProfileWindow(owner);
    if (window == nullptr) window = new ProfileWindow(owner);
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

}  // namespace tav
