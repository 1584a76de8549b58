// The route window's 横断面图: the section window opened from the 窗口
// menu, handed the road shown with its profile, its section and the 反算
// input's measured points whenever one of them changes, reading the
// chainages typed into it as the panels do.

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include "cross_section_form.h"
#include "profile_tab.h"
#include "route_panels.h"
#include "route_window.h"
#include "section_window.h"
#include "subgrade_tab.h"
#include "superelevation_tab.h"

namespace tav::route_window {

void RouteWindow::addSectionViewAction(QMenu& windows)
{
    auto* action = new QAction(QStringLiteral("横断面图…"), this);
    action->setObjectName(QStringLiteral("routeSectionView"));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, [this] { openSectionView(); });
    windows.addAction(action);
}

SectionWindow& RouteWindow::openSectionView()
{
    if (sectionWindow_ == nullptr) {
        sectionWindow_ = new SectionWindow(this);
        // The measured points follow the 反算 input once its typing settles.
        auto* settle = new QTimer(sectionWindow_);
        settle->setSingleShot(true);
        settle->setInterval(200);
        connect(settle, &QTimer::timeout, this, &RouteWindow::updateSectionView);
        connect(&reversePanel_->input(), &QPlainTextEdit::textChanged, settle, qOverload<>(&QTimer::start));
    }
    sectionWindow_->show();
    sectionWindow_->raise();
    sectionWindow_->activateWindow();
    updateSectionView();
    return *sectionWindow_;
}

void RouteWindow::showSectionAt(double station)
{
    if (sectionWindow_ != nullptr && sectionWindow_->isVisible()) sectionWindow_->showStation(station);
}

std::optional<route::CrossSection> RouteWindow::roadSection() const
{
    std::optional<route::CrossSection> section = superelevationTab_->placedSection();
    if (openedCurves_.empty()) return section;
    // The normal section of the 横断面 form (none: no widths, heights on the
    // centre line) under the file's curves, as route stakes takes the file.
    if (!section) section = route::CrossSection{};
    if (section->curves.empty()) section->curves = openedCurves_;
    return section;
}

void RouteWindow::buildSuperelevationTab()
{
    superelevationTab_ = new SuperelevationTab(*undo_, tabs_);
    tabs_->addTab(superelevationTab_, QStringLiteral("超高加宽"));
    connect(superelevationTab_, &SuperelevationTab::edited, this, &RouteWindow::heightsChanged);
    subgradeTab_ = new SubgradeTab(tabs_);
    tabs_->addTab(subgradeTab_, QStringLiteral("路基设计表"));
    connect(subgradeTab_, &SubgradeTab::failed, this, &RouteWindow::reportFailure);
}

void RouteWindow::placeSuperelevation()
{
    superelevationTab_->setRoad(shown_, profileTab_->sectionForm().section());
    subgradeTab_->setProjectName(routeName_);
    subgradeTab_->setRoad(shown_, profileTab_->profile(), roadSection());
}

void RouteWindow::updateSectionView()
{
    if (sectionWindow_ == nullptr || !sectionWindow_->isVisible()) return;
    if (shown_ == nullptr || !shown_->computed || shown_->route.alignment.elements.empty()) {
        sectionWindow_->setRoad(std::nullopt, {});
        return;
    }
    SectionRoad road;
    road.name = routeName_;
    road.stations = shown_->stations;
    road.start = route::startStation(shown_->route.alignment);
    road.end = route::endStation(shown_->route.alignment);
    road.profile = profileTab_->profile();
    road.section = roadSection();
    road.measured = reversePanel_->measuredPoints();
    const std::shared_ptr<const ComputedRoute> computed = shown_;
    sectionWindow_->setRoad(std::move(road), [computed](const QString& text, double& station, QString& why) {
        return stationOfTypedChainage(computed->stations, text, QStringLiteral("桩号"), station, why);
    });
}

}  // namespace tav::route_window
