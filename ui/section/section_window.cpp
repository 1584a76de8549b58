/*
 * Shows the cross-section of a road at a chosen station and saves or prints it. Typed text is
 * turned into a station by the reader that came with the road, then range-checked and stored; a
 * new road or measured-point window goes straight to the redraw. Redrawing builds the drawing
 * afresh from the stored road, the stored station and the window box. Saving and printing use what
 * the view holds and refuse when it has no drawing.
 */
#include "section_window.h"

#include <utility>

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

#include "chainage_name.h"
#include "drawing_output.h"
#include "drawing_tools.h"
#include "plan_export.h"
#include "print_output.h"
#include "section_view.h"

namespace tav {

namespace {

const QString kWindowTitle = QStringLiteral("横断面图");

}  // namespace

SectionWindow::SectionWindow(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("sectionWindow"));
    setWindowTitle(kWindowTitle);
    resize(1000, 640);
    // The child widgets belong to their Qt parents, so the raw pointers kept here are not deleted
    // by hand.
    view_ = new SectionView(this);
    setCentralWidget(view_);

    auto* tools = addToolBar(QStringLiteral("横断面图"));
    tools->setObjectName(QStringLiteral("sectionTools"));
    tools->setMovable(false);
    tools->addWidget(new QLabel(QStringLiteral("桩号 "), tools));
    chainage_ = new QLineEdit(tools);
    chainage_->setObjectName(QStringLiteral("sectionChainage"));
    chainage_->setPlaceholderText(QStringLiteral("K3+100 或 3100"));
    chainage_->setMaximumWidth(180);
    tools->addWidget(chainage_);
    connect(chainage_, &QLineEdit::returnPressed, this, &SectionWindow::showTyped);
    connect(addDrawingToolAction(*tools, QStringLiteral("显示"), {}, QStringLiteral("sectionShow")),
            &QAction::triggered, this, &SectionWindow::showTyped);
    tools->addWidget(new QLabel(QStringLiteral("  实测点：桩号前后 "), tools));
    window_ = new QDoubleSpinBox(tools);
    window_->setObjectName(QStringLiteral("sectionWindowBox"));
    window_->setRange(0, 1000);
    window_->setDecimals(1);
    window_->setSuffix(QStringLiteral(" m"));
    window_->setValue(plan::kMeasuredWindow);
    tools->addWidget(window_);
    // Connected after the default value is set, so that setting it does not trigger a redraw
    // during construction.
    connect(window_, &QDoubleSpinBox::valueChanged, this, &SectionWindow::redraw);
    tools->addSeparator();
    addDrawingOutputActions(*tools, QStringLiteral("section"), *this,
                            {[this] { savePng(); }, [this] { saveSvg(); }, [this] { print(); }});

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("sectionStatus"));
    statusBar()->addWidget(status_, 1);
    view_->showNothing(emptySectionText());
}

// The road and its reader are replaced together, so typed text is read against the road on show.
// The station is kept, and redraw decides whether it still fits.
void SectionWindow::setRoad(std::optional<SectionRoad> road, ReadStation read)
{
    road_ = std::move(road);
    read_ = std::move(read);
    setWindowTitle(road_ && !road_->name.isEmpty() ? kWindowTitle + QStringLiteral(" - ") + road_->name
                                                   : kWindowTitle);
    redraw();
}

// Dereferences the road unchecked, so callers must have made sure there is one.
QString SectionWindow::stationText(double station) const
{
    // With its (1) or (2) where a 长链 repeats it: the box's text, read
    // again by 显示, finds the same place.
    return QString::fromStdString(route::chainageNameOnRoute(road_->stations, station));
}

bool SectionWindow::showStation(double station)
{
    if (!road_) {
        say(QStringLiteral("没有路线：请先在路线窗口算出路线。"));
        return false;
    }
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well. Both ends count as on the road: from 0 to 500, station 500 passes and 500.1 does not.
    // A refusal leaves the earlier station and drawing in place.
    if (!(station >= road_->start && station <= road_->end)) {
        say(QStringLiteral("桩号不在路线上（在起点之前或终点之后）。"));
        return false;
    }
    station_ = station;
    chainage_->setText(stationText(station));
    // True is returned even if the road has no section to draw; the station is then remembered and
    // used once a road with one arrives.
    redraw();
    return true;
}

bool SectionWindow::showTyped()
{
    // Calling an empty std::function would throw, so the reader is checked along with the road.
    if (!road_ || !read_) {
        say(QStringLiteral("没有路线：请先在路线窗口算出路线。"));
        return false;
    }
    double typed = 0;
    QString why;
    if (!read_(chainage_->text(), typed, why)) {
        say(why);
        return false;
    }
    return showStation(typed);
}

void SectionWindow::redraw()
{
    if (!road_) {
        view_->showNothing(emptySectionText());
        return;
    }
    if (!road_->section || !route::hasWidth(*road_->section)) {
        view_->showNothing(QStringLiteral("这条路线没有横断面：请在路线窗口的「纵断面」标签页填写横断面。"));
        say({});
        return;
    }
    // A station off a newly set road is forgotten, not just hidden: 900 on a road ending at 800
    // does not come back when a longer road follows.
    if (!station_ || *station_ < road_->start || *station_ > road_->end) {
        station_.reset();
        view_->showNothing(QStringLiteral("输入桩号后按「显示」，或在平面图上单击路线。"));
        return;
    }
    plan::SectionDrawing drawing =
        plan::drawSection(*road_->section, road_->profile, *station_, road_->measured, window_->value());
    // Line breaks and runs of spaces in the name collapse to single spaces; an empty name leaves
    // the title starting at the chainage.
    QString title = road_->name.simplified();
    if (!title.isEmpty()) title += QStringLiteral("  ");
    title += stationText(*station_) + QStringLiteral(" 横断面");
    view_->showDrawing(std::move(drawing), title);
    say({});
}

void SectionWindow::say(const QString& text) { status_->setText(text); }

void SectionWindow::savePng()
{
    saveAs(QStringLiteral("保存横断面图为 PNG"), QStringLiteral("横断面图.png"), QStringLiteral("PNG 图像 (*.png)"), false);
}

void SectionWindow::saveSvg()
{
    saveAs(QStringLiteral("保存横断面图为 SVG"), QStringLiteral("横断面图.svg"), QStringLiteral("SVG 矢量图 (*.svg)"),
           true);
}

void SectionWindow::saveAs(const QString& caption, const QString& fileName, const QString& filter, bool svg)
{
    if (!view_->drawing()) {
        QMessageBox::warning(this, kWindowTitle, QStringLiteral("没有可保存的横断面图：请先输入桩号。"));
        return;
    }
    saveDrawing(*this, dialogs_, folder_, {caption, fileName, filter}, [this, svg](const QString& path) {
        if (svg) {
            writeDrawingSvg(view_->size(), kWindowTitle, view_->title(),
                            [this](QPainter& painter) { view_->paint(painter, QSizeF(view_->size())); }, path);
        } else {
            // The image takes the screen's pixel density: at a ratio of 1.5, a 1000 by 600 view is
            // saved as 1500 by 900 pixels.
            writeDrawingPng(view_->renderImage(view_->devicePixelRatioF()), path);
        }
    });
}

void SectionWindow::print()
{
    if (!view_->drawing()) {
        QMessageBox::warning(this, kWindowTitle, QStringLiteral("没有可打印的横断面图：请先输入桩号。"));
        return;
    }
    // The drawing fills the page's printable area, its sizes grown with the
    // printer's resolution.
    printDrawing(*this, dialogs_, kWindowTitle, [this](QPagedPaintDevice& device) {
        QPainter painter;
        if (!painter.begin(&device)) return PaintEnd::DeviceFailed;
        // At 600 dpi the unit is 600 / 96 = 6.25 device pixels per screen pixel.
        view_->paint(painter, QSizeF(device.width(), device.height()), device.logicalDpiX() / 96.0);
        // Ended explicitly because the destructor could not report a failure to finish.
        return painter.end() ? PaintEnd::Painted : PaintEnd::DeviceFailed;
    });
}

}  // namespace tav
