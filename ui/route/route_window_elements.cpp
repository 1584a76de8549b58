// The route window's 线元 grid: a road by its elements (a 线元表 file or a
// road file's [线元] section, an alignment read from LandXML, 新建线元表)
// edited one element a row in place of the JD grid, with the same typing,
// pasting, undo, problems list and marked cells, read by each computation
// as the 线元表 file is read; and 新建 of either kind of road.

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include "cell_grid_model.h"
#include "element_grid.h"
#include "jd_grid_table.h"
#include "profile_tab.h"
#include "route_panels.h"
#include "route_window.h"
#include "superelevation_tab.h"

namespace tav::route_window {

namespace {

// A new grid's empty rows, a few to type into.
QList<QStringList> emptyRows(int count) { return QList<QStringList>(count, QStringList()); }

}  // namespace

void RouteWindow::buildElementGrid()
{
    QStringList headings;
    for (const std::string& heading : elementGridHeadings()) headings.append(QString::fromStdString(heading));
    elementModel_ = new CellGridModel(headings, *undo_, this);
    elementModel_->setPalette(palette());
    elementModel_->resetRows(emptyRows(3));
    elementView_ = makeGridView(elementModel_, "elementGrid");
    elementView_->hide();
}

CellGridModel& RouteWindow::roadModel() const { return elementRoad_ ? *elementModel_ : *jdModel_; }

QTableView& RouteWindow::roadView() const { return elementRoad_ ? *elementView_ : *jdView_; }

void RouteWindow::showElements(bool elements)
{
    elementRoad_ = elements;
    jdView_->setVisible(!elements);
    elementView_->setVisible(elements);
    gridLabel_->setText(elements ? QStringLiteral("线元表") : QString::fromUtf8(kJdGridLabel));
}

void RouteWindow::addNewRoadActions(QToolBar& bar)
{
    auto* menu = new QMenu(QStringLiteral("新建"), this);
    menu->setObjectName(QStringLiteral("routeNewMenu"));
    QAction* jd = menu->addAction(QStringLiteral("新建交点表"));
    jd->setObjectName(QStringLiteral("routeNewJd"));
    jd->setShortcut(QKeySequence::New);
    jd->setShortcutContext(Qt::WindowShortcut);
    addAction(jd);
    QAction* elements = menu->addAction(QStringLiteral("新建线元表"));
    elements->setObjectName(QStringLiteral("routeNewElements"));
    connect(jd, &QAction::triggered, this, [this] { newRoad(false); });
    connect(elements, &QAction::triggered, this, [this] { newRoad(true); });
    QAction* button = menu->menuAction();
    button->setObjectName(QStringLiteral("routeNew"));
    bar.addAction(button);
    if (auto* tool = qobject_cast<QToolButton*>(bar.widgetForAction(button)))
        tool->setPopupMode(QToolButton::InstantPopup);
}

void RouteWindow::newRoad(bool elements)
{
    if (!settleChanges()) return;
    roadReplaced(elements ? QStringLiteral("新线元表") : QStringLiteral("新交点表"));
    computation_->setChecks({});
    fileHead_.reset();
    profileTab_->showRoad({}, {}, std::nullopt);
    showElements(elements);
    roadModel().resetRows(emptyRows(3));
    equationModel_->resetRows(emptyRows(1));
    undo_->clear();
    filePath_.clear();
    routeName_.clear();
    updateTitle();
    statusLine_->setText(elements ? QStringLiteral("请逐行输入线元：第一行须有起点桩号、起点X、起点Y和起点方位角")
                                  : QStringLiteral("请逐行输入交点"));
}

bool RouteWindow::openElementReading(const QString& path, const route::JdTableReading& reading, OpenedRoad cells)
{
    // The cells as the file wrote them, so a wrong text stands in its cell
    // and is named there; the [断链] rows as written too.
    roadReplaced(QFileInfo(path).fileName());
    showElementRoad(std::move(cells.roadCells), std::move(cells.equationCells), *reading.elementTable, nullptr);
    // The profile's cells as the file wrote them.
    profileTab_->showRoad(reading.profileTexts, reading.elementTable->profile, reading.elementTable->crossSection);
    superelevationTab_->showRoad({}, reading.slopeWidthTexts);
    filePath_ = path;
    routeName_ = QFileInfo(path).completeBaseName();
    rememberRecentFile(path);
    updateTitle();
    return true;
}

void RouteWindow::showElementRoad(QList<QStringList> cells, QList<QStringList> equations,
                                  const route::ElementTable& sections, const std::shared_ptr<ComputedRoute>& computed)
{
    computation_->setChecks({});
    fileHead_.reset();
    profileTab_->showRoad(sections.profile, sections.crossSection);
    superelevationTab_->showRoad({}, {});
    showElements(true);
    if (cells.isEmpty()) cells = emptyRows(3);
    elementModel_->resetRows(std::move(cells));
    // Each column as wide as its figures (judged on the first rows).
    elementView_->horizontalHeader()->setResizeContentsPrecision(200);
    elementView_->resizeColumnsToContents();
    if (equations.isEmpty()) equations.append(QStringList());
    equationModel_->resetRows(std::move(equations));
    undo_->clear();
    // A road placed from its records is shown as it is; cells read from a
    // file are computed as typing is.
    if (computed != nullptr) {
        computation_->showNow(computed);
        return;
    }
    statusLine_->setText(QStringLiteral("计算中…"));
    computation_->requestNow(elementModel_->rows(), equationModel_->rows(), RoadGrid::Elements);
}

}  // namespace tav::route_window
