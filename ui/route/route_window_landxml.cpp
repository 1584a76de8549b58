// The route window's road read from LandXML and written out as LandXML: its
// members that open an alignment into the 线元 grid, to be edited as a road
// by its elements, and export the road shown.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QUndoStack>

#include "alignment_chooser.h"
#include "background_work.h"
#include "element_grid.h"
#include "element_route.h"
#include "export_actions.h"
#include "jd_grid_table.h"
#include "opened_road.h"
#include "profile_tab.h"
#include "route_landxml.h"
#include "route_window.h"

namespace tav::route_window {

namespace {

// What the reading off the window's thread hands back: the file read and,
// once the alignment is known, the road made ready.
struct LandXmlWork {
    route::LandXmlRead read;
    LandXmlOpening opening;
    OpenedRoad road;
};

// The alignment's road made ready, unless it does not read or 取消 came first.
void prepareRoad(LandXmlWork& work, const StopRequested& stop)
{
    if (stop || work.opening.route == nullptr || work.opening.route->route.alignment.elements.empty()) return;
    work.road = openedElementRoad(work.opening.route->route.alignment);
    // The alignment's profile and ground line go with its 线元表 into the
    // 纵断面 tab, as a road's file's [纵断面] does.
    if (work.road.computed != nullptr) work.road.computed->elementTable.profile = work.opening.profile;
}

}  // namespace

bool RouteWindow::openLandXmlFile(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    const AlignmentChoice choose = [&](const QStringList& names, const QStringList& details) {
        return dialogs_.chooseAlignment ? dialogs_.chooseAlignment(*this, fileName, names)
                                        : chooseAlignment(*this, fileName, names, details);
    };
    // Read as the command line reads it, off the window's thread, with
    // progress and 取消 (which leaves the road shown as it was); a file of
    // one alignment is made ready in the same go, one of several once the
    // user has chosen.
    auto work = std::make_shared<LandXmlWork>();
    const QString reading = QStringLiteral("正在读取 %1…").arg(fileName);
    if (!runInBackground(*this, reading, [work, path](const StopRequested& stop) {
            work->read = readLandXml(path);
            if (stop || !work->read.contents || work->read.contents->alignments.size() != 1) return;
            work->opening = landXmlOpening(work->read, path, {});
            prepareRoad(*work, stop);
        }))
        return false;
    if (work->opening.route == nullptr && work->opening.failure.isEmpty()) {
        work->opening = landXmlOpening(work->read, path, choose);
        if (work->opening.cancelled) return false;
        if (!runInBackground(*this, reading, [work](const StopRequested& stop) { prepareRoad(*work, stop); }))
            return false;
    }
    const LandXmlOpening& opening = work->opening;
    if (!opening.route) {
        reportFailure(opening.failure);
        return false;
    }
    const route::Alignment& alignment = opening.route->route.alignment;
    if (alignment.elements.empty()) {
        QString why = QStringLiteral("无法打开 %1：路线有错误").arg(fileName);
        for (const route::RouteProblem& problem : opening.route->route.problems)
            if (problem.severity == route::Severity::Error)
                why += QStringLiteral("\n") + QString::fromStdString(route::problemText(problem));
        reportFailure(why);
        return false;
    }
    // The alignment becomes a road by its elements, edited and saved as its
    // 线元表: each element's start, length, radii and turn in full, the
    // alignment's 断链 in the 断链 grid; the road shown is the one placed
    // from that table, as a computation of the grid places it.
    roadReplaced(fileName);
    // Before the road is shown, so its first heights have them.
    openedCurves_ = opening.superelevation;
    const route::ElementTable& table = work->road.computed->elementTable;
    showElementRoad(std::move(work->road.roadCells), std::move(work->road.equationCells), table, work->road.computed);
    // Never saved over the LandXML file: 保存 asks where the 线元表 goes.
    filePath_.clear();
    routeName_ = QFileInfo(path).completeBaseName();
    if (!opening.alignmentName.isEmpty()) routeName_ += QStringLiteral(" · ") + opening.alignmentName;
    rememberRecentFile(path);
    updateTitle();
    return true;
}

void RouteWindow::exportLandXml()
{
    if (shown_ == nullptr || !shown_->computed) {
        reportFailure(QStringLiteral("没有可导出的路线：路线尚未计算完成或有错误。"));
        return;
    }
    const QString name = routeName_.isEmpty() ? QStringLiteral("路线") : routeName_;
    const QString suggested = QDir(QDir::homePath()).filePath(name + QStringLiteral(".xml"));
    const QString chosen =
        dialogs_.askLandXmlFileName
            ? dialogs_.askLandXmlFileName(*this, suggested)
            : QFileDialog::getSaveFileName(this, QStringLiteral("导出 LandXML"), suggested,
                                           QStringLiteral("LandXML 1.2 (*.xml)"));
    if (chosen.isEmpty()) return;
    route::Alignment alignment = shown_->route.alignment;
    if (alignment.name.empty()) alignment.name = name.toStdString();
    // The road as route landxml writes it: the 纵断面 tab's profile and its
    // ground, the curves' superelevation and widening as placed.
    const route::Profile& profile = profileTab_->profile();
    const QString why = writeLandXml(alignment, profile, profileTab_->groundLine(),
                                     roadSection().value_or(route::CrossSection{}),
                                     pathWithExtension(chosen, QStringLiteral(".xml")));
    if (!why.isEmpty()) reportFailure(why);
}

}  // namespace tav::route_window
