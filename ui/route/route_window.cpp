/*
 * Puts the route window together and carries each edit through it. An edit in a road grid or the
 * 断链 grid reaches gridChanged, which marks the results as outdated and requests a computation; its
 * result comes back to showComputed, which stores it in shown_, hands it to the tabs and emits
 * routeShown. Profile and section edits skip the computation and go through heightsChanged, which
 * reuses shown_. One undo stack is shared by the window and the profile tab, and its clean state
 * decides the title's star and the question about unsaved changes. The constructor must build
 * grids, then actions, then dialogs, since each step uses widgets made before it.
 */
#include "route_window.h"

#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include "cross_section_form.h"
#include "element_sheet_tab.h"
#include "form1.h"
#include "plan_window.h"
#include "profile_window.h"
#include "profile_tab.h"
#include "route_panels.h"
#include "subgrade_tab.h"
#include "superelevation_tab.h"
#include "vertical_curve_tab.h"

namespace tav::route_window {

namespace {

const QString kWindowTitle = QStringLiteral("路线");

// Makes an action that belongs to the window, and to a tool bar when one is given. Adding it to
// the window is what lets its shortcut work when `bar` is null and no button shows it.
QAction* newAction(QWidget& owner, QToolBar* bar, const QString& text, const QKeySequence& key, const char* name)
{
    auto* action = new QAction(text, &owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    owner.addAction(action);
    if (bar != nullptr) bar->addAction(action);
    return action;
}

}  // namespace

RouteWindow::RouteWindow(Form1& form, QWidget* parent)
    : QMainWindow(parent, Qt::Window), form_(form), dialogs_(defaultDialogs())
{
    setObjectName(QStringLiteral("routeWindow"));
    // Closing only hides the window. The road, its undo history and the connections to the plan
    // survive, and the same window can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    resize(1200, 800);

    // The undo stack comes before buildGrids because the profile tab takes it by reference there;
    // created later, a null pointer would be dereferenced.
    undo_ = new QUndoStack(this);
    computation_ = new RouteComputation(this);
    buildGrids();
    buildActions();
    connectPanelDialogs();

    // statusLine_ is null until here, while gridChanged writes to it. The build steps above
    // therefore must not edit a grid once its signal is connected.
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("routeStatus"));
    statusBar()->addWidget(statusLine_, 1);
    // A computation that takes long shows that it is working; the window
    // answers meanwhile, as the road is computed off its thread.
    auto* computing = new QProgressBar(this);
    computing->setObjectName(QStringLiteral("routeComputing"));
    // A range from 0 to 0 turns the bar into a busy indicator, as the computation gives no count
    // of steps to show.
    computing->setRange(0, 0);
    computing->setMaximumWidth(160);
    computing->setFormat(QStringLiteral("计算中…"));
    computing->hide();
    statusBar()->addPermanentWidget(computing);
    connect(computation_, &RouteComputation::busy, computing, &QWidget::setVisible);

    connect(computation_, &RouteComputation::computed, this, &RouteWindow::showComputed);
    connect(undo_, &QUndoStack::cleanChanged, this, &RouteWindow::updateTitle);
    // cleanChanged fires only when the state changes, so the first title has to be set by hand.
    updateTitle();
}

RouteWindow::~RouteWindow()
{
    // The parts go after this destructor, with the window's widget: the undo
    // stack, cleared on its way out, signals that the table is clean again,
    // and no part may call into a window that is no longer one.
    for (QObject* part : findChildren<QObject*>()) QObject::disconnect(part, nullptr, this, nullptr);
}

void RouteWindow::buildGrids()
{
    // Each grid is built in a file of its own: the JD grid and its problems
    // list (route_window_jd_grid.cpp), the 断链 grid
    // (route_window_equations.cpp), the 线元 grid (route_window_elements.cpp).
    // A later grid (the 纵断面 grid) is built the same way and placed on the
    // left below.
    buildJdGrid();
    buildElementGrid();
    buildEquationGrid();
    buildProblemList();
    // tabs_ does not exist yet, so the table starts as a child of the window; addTab below moves
    // it under the tab widget.
    curveTable_ = new CurveTableTab(this);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    gridLabel_ = new QLabel(QString::fromUtf8(kJdGridLabel), left);
    leftLayout->addWidget(gridLabel_);
    // Both road grids sit in the layout with the same stretch. The one that is hidden takes no
    // room, so the other gets 4 parts of the height to the 断链 grid's 1.
    leftLayout->addWidget(jdView_, 4);
    // A road by its elements is edited here instead.
    leftLayout->addWidget(elementView_, 4);
    leftLayout->addWidget(new QLabel(QStringLiteral("断链"), left));
    leftLayout->addWidget(equationView_, 1);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new QLabel(QStringLiteral("问题（单击转到单元格）"), right));
    rightLayout->addWidget(problems_);

    auto* top = new QSplitter(Qt::Horizontal, this);
    top->addWidget(left);
    top->addWidget(right);
    top->setStretchFactor(0, 3);
    top->setStretchFactor(1, 2);

    // The tabs under the grids, each a widget in a file of its own that takes
    // the route shown (setRoute in showComputed) and says what it cannot do
    // (failed): the 直曲表 (curve_table_tab.h) and the stake table, 正算 and
    // 反算 panels. A later tab (the 纵断面 view, the 路基设计表) is made and
    // added here the same way.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("routeResults"));
    tabs_->addTab(curveTable_, QStringLiteral("直曲表"));
    verticalCurves_ = new VerticalCurveTab(tabs_);
    tabs_->addTab(verticalCurves_, QStringLiteral("竖曲线表"));
    connect(verticalCurves_, &VerticalCurveTab::failed, this, &RouteWindow::reportFailure);
    elementSheet_ = new ElementSheetTab(tabs_);
    tabs_->addTab(elementSheet_, QStringLiteral("线元表"));
    // Takes the window's own undo stack, so edits of the profile are undone in one sequence with
    // those of the road and count as unsaved changes too.
    profileTab_ = new ProfileTab(*undo_, tabs_);
    tabs_->addTab(profileTab_, QStringLiteral("纵断面"));
    connect(elementSheet_, &ElementSheetTab::failed, this, &RouteWindow::reportFailure);
    stakePanel_ = new StakePanel(tabs_);
    forwardPanel_ = new ForwardPanel(tabs_);
    reversePanel_ = new ReversePanel(tabs_);
    tabs_->addTab(stakePanel_, QStringLiteral("逐桩坐标"));
    tabs_->addTab(forwardPanel_, QStringLiteral("正算"));
    tabs_->addTab(reversePanel_, QStringLiteral("反算"));
    for (RoutePanel* panel : resultPanels())
        connect(panel, &RoutePanel::failed, this, &RouteWindow::reportFailure);
    // The stakes' heights follow the 纵断面 tab's profile and section.
    connect(&profileTab_->grid(), &CellGridModel::edited, this, &RouteWindow::heightsChanged);
    // The window connects to these signals while it is being built, before linkRoutePlan can add
    // its relays. Slots run in connection order, so the heights are renewed before the plan is
    // told to draw again.
    connect(profileTab_, &ProfileTab::sectionEdited, this, &RouteWindow::heightsChanged);
    connect(curveTable_, &CurveTableTab::failed, this, &RouteWindow::reportFailure);
    // This has to happen within buildGrids: buildActions asks superelevationTab_ for its views and
    // connectPanelDialogs uses subgradeTab_, and both pointers are null before it.
    buildSuperelevationTab();
    QWidget* bottom = tabs_;

    auto* whole = new QSplitter(Qt::Vertical, this);
    whole->addWidget(top);
    whole->addWidget(bottom);
    whole->setStretchFactor(0, 3);
    whole->setStretchFactor(1, 2);
    setCentralWidget(whole);

    // One computation per edit, whatever its size.
    for (CellGridModel* model : {jdModel_, elementModel_, equationModel_})
        connect(model, &CellGridModel::edited, this, &RouteWindow::gridChanged);
}

void RouteWindow::buildActions()
{
    auto* fileBar = addToolBar(QStringLiteral("文件"));
    fileBar->setObjectName(QStringLiteral("routeFileTools"));
    fileBar->setMovable(false);
    addNewRoadActions(*fileBar);
    connect(newAction(*this, fileBar, QStringLiteral("打开…"), QKeySequence::Open, "routeOpen"), &QAction::triggered,
            this, [this] {
                // Asked before the file dialog, so a cancel or a failed save stops here. Answering
                // 不保存 and then cancelling the file dialog keeps the edited road, since nothing is
                // dropped before openFile.
                if (!settleChanges()) return;
                const QString path = dialogs_.askOpenFileName(*this);
                if (!path.isEmpty()) openFile(path);
            });
    connect(newAction(*this, fileBar, QStringLiteral("保存"), QKeySequence::Save, "routeSave"), &QAction::triggered,
            this, [this] { save(); });
    // The platform's own 另存为 keys are none on a plain X11 session (and on
    // the offscreen platform): Ctrl+Shift+S is given in any case.
    QAction* saveAsAction = newAction(*this, fileBar, QStringLiteral("另存为…"), {}, "routeSaveAs");
    // With no platform keys the list is empty and becomes just Ctrl+Shift+S; with others the key
    // is put in front, as the first entry is the one shown beside the action. A list that already
    // holds it is left as it is.
    QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    if (!saveAsKeys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)))
        saveAsKeys.prepend(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    saveAsAction->setShortcuts(saveAsKeys);
    connect(saveAsAction, &QAction::triggered, this, [this] { saveAs(); });
    connect(newAction(*this, fileBar, QStringLiteral("导出 LandXML…"), {}, "routeExportLandXml"), &QAction::triggered,
            this, &RouteWindow::exportLandXml);
    recentMenu_ = new QMenu(QStringLiteral("最近的文件"), this);
    recentMenu_->setObjectName(QStringLiteral("routeRecentFiles"));
    QAction* recent = recentMenu_->menuAction();
    recent->setObjectName(QStringLiteral("routeRecent"));
    fileBar->addAction(recent);
    // Refilled each time it opens, so files opened or saved since the last time are listed.
    connect(recentMenu_, &QMenu::aboutToShow, this, &RouteWindow::fillRecentMenu);
    fillRecentMenu();

    auto* editBar = addToolBar(QStringLiteral("编辑"));
    editBar->setObjectName(QStringLiteral("routeEditTools"));
    editBar->setMovable(false);
    // The stack itself enables and disables these two actions and adds the name of the next
    // command to their text, so no code here has to keep them current.
    QAction* undoAction = undo_->createUndoAction(this, QStringLiteral("撤销"));
    undoAction->setObjectName(QStringLiteral("routeUndo"));
    undoAction->setShortcut(QKeySequence::Undo);
    QAction* redoAction = undo_->createRedoAction(this, QStringLiteral("重做"));
    redoAction->setObjectName(QStringLiteral("routeRedo"));
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // Ctrl+Y is appended, not prepended, so the platform's own key stays first. Where Redo is
    // Ctrl+Shift+Z, the list becomes Ctrl+Shift+Z, Ctrl+Y.
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y))) redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    redoAction->setShortcuts(redoKeys);
    for (QAction* action : {undoAction, redoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        editBar->addAction(action);
    }
    QAction* copy = newAction(*this, editBar, QStringLiteral("复制"), QKeySequence::Copy, "routeCopy");
    connect(copy, &QAction::triggered, this, &RouteWindow::copyCells);
    QAction* paste = newAction(*this, editBar, QStringLiteral("粘贴"), QKeySequence::Paste, "routePaste");
    connect(paste, &QAction::triggered, this, &RouteWindow::pasteCells);
    QAction* clear = newAction(*this, nullptr, QStringLiteral("清除单元格"), QKeySequence::Delete, "routeClear");
    connect(clear, &QAction::triggered, this, &RouteWindow::clearSelectedCells);
    QAction* insert =
        newAction(*this, editBar, QStringLiteral("插入行"), QKeySequence(Qt::CTRL | Qt::Key_Insert), "routeInsertRow");
    connect(insert, &QAction::triggered, this, &RouteWindow::insertRowAbove);
    QAction* remove =
        newAction(*this, editBar, QStringLiteral("删除行"), QKeySequence(Qt::CTRL | Qt::Key_Delete), "routeDeleteRow");
    connect(remove, &QAction::triggered, this, &RouteWindow::deleteSelectedRows);
    editBar->addSeparator();
    QAction* send = newAction(*this, editBar, QStringLiteral("送到主窗口"), QKeySequence(Qt::CTRL | Qt::Key_M),
                              "routeSendToMain");
    connect(send, &QAction::triggered, this, &RouteWindow::sendToMainWindow);
    // The views share the very same action objects and not copies, so a change to one action shows
    // everywhere. A new editable grid has to be added to this list to offer them.
    for (QTableView* view : {jdView_, elementView_, equationView_, &profileTab_->view(),
                             &superelevationTab_->view(SuperelevationGrid::Curves),
                             &superelevationTab_->view(SuperelevationGrid::Stations)})
        view->addActions({copy, paste, clear, insert, remove});
    // Offered on the JD grid and, below, on the 直曲表 alone, because sendToMainWindow takes its JD
    // from the current row of one of these two.
    jdView_->addAction(send);

    auto* tableBar = addToolBar(QStringLiteral("直曲表"));
    tableBar->setObjectName(QStringLiteral("routeTableTools"));
    tableBar->setMovable(false);
    // Needs a key other than Ctrl+C, which copies cells. Two enabled actions with one key in the
    // same window are ambiguous to Qt, and neither would be triggered.
    QAction* copyTable = newAction(*this, tableBar, QStringLiteral("复制直曲表"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                                   "curveTableCopy");
    connect(copyTable, &QAction::triggered, this, &RouteWindow::copyCurveTable);
    QAction* csv = newAction(*this, tableBar, QStringLiteral("导出 CSV…"), {}, "curveTableCsv");
    connect(csv, &QAction::triggered, this, &RouteWindow::exportCurveTableCsv);
    QAction* print = newAction(*this, tableBar, QStringLiteral("打印…"), QKeySequence::Print, "curveTablePrint");
    connect(print, &QAction::triggered, this, &RouteWindow::printCurveTable);
    QAction* pdf = newAction(*this, tableBar, QStringLiteral("导出 PDF…"), {}, "curveTablePdf");
    connect(pdf, &QAction::triggered, this, &RouteWindow::exportCurveTablePdf);
    curveTable_->addActions({copyTable, csv, print, pdf, send});

    // The plan from here as from the main window: F3 and the 窗口 menu.
    QMenu* windows = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    windows->setObjectName(QStringLiteral("routeWindowsMenu"));
    // No tool bar is given, so the item appears in the menu only, and F3 works through the window.
    QAction* plan = newAction(*this, nullptr, QStringLiteral("平面图…"), QKeySequence(Qt::Key_F3), "routePlanView");
    connect(plan, &QAction::triggered, this, [this] { openPlanWindow(form_); });
    windows->addAction(plan);
    QAction* main = newAction(*this, nullptr, QStringLiteral("主窗口"), {}, "routeMainWindow");
    connect(main, &QAction::triggered, this, [this] {
        // raise brings the main window to the front but does not give it the keyboard;
        // activateWindow asks for that.
        form_.raise();
        form_.activateWindow();
    });
    windows->addAction(main);
    // The road's profile (纵断面图, F4) after the items before it.
    QAction* profile = newAction(*this, nullptr, QStringLiteral("纵断面图…"), QKeySequence(Qt::Key_F4), "routeProfileView");
    connect(profile, &QAction::triggered, this, [this] { openProfileWindow(form_); });
    windows->addAction(profile);
    addSectionViewAction(*windows);
}

void RouteWindow::copyCurveTable() { curveTable_->copyTable(); }

// The dialog function is read from dialogs_ at the moment of the export, so one that was replaced
// after the window was built is used at once.
void RouteWindow::exportCurveTableCsv() { curveTable_->exportCsv(routeName_, dialogs_.askCsvFileName); }

void RouteWindow::exportCurveTablePdf() { curveTable_->exportPdf(routeName_, dialogs_.askPdfFileName); }

void RouteWindow::printCurveTable() { curveTable_->printTable(routeName_); }

// Unlike the window's own actions, the panels cannot see dialogs_ and are handed their functions
// here. Several share one: the three point exports use askPointFileName, and the three sheet tabs
// use askSheetFileName.
void RouteWindow::connectPanelDialogs()
{
    stakePanel_->setAskFileName(dialogs_.askPointFileName);
    reversePanel_->setAskOpenFileName(dialogs_.askPointFileToOpen);
    forwardPanel_->setAskOpenFileName(dialogs_.askListFileToOpen);
    forwardPanel_->setAskSaveFileName(dialogs_.askPointFileName);
    reversePanel_->setAskSaveFileName(dialogs_.askPointFileName);
    elementSheet_->setAskFileName(dialogs_.askSheetFileName);
    subgradeTab_->setAskFileName(dialogs_.askSheetFileName);
    verticalCurves_->setAskFileName(dialogs_.askSheetFileName);
}

// The entries are null until buildGrids has made the panels, so a caller that may run earlier has
// to test them, as updateTitle does.
std::array<RoutePanel*, 3> RouteWindow::resultPanels() const { return {stakePanel_, forwardPanel_, reversePanel_}; }

// Runs after each edit of a road grid or the 断链 grid. The tabs are told first that their road is
// changing and the computation is requested last; the new road does not come back from here but
// arrives later in showComputed.
void RouteWindow::gridChanged()
{
    statusLine_->setText(QStringLiteral("计算中…"));
    for (RoutePanel* panel : resultPanels())
        panel->routeChanging();
    curveTable_->routeChanging();
    verticalCurves_->routeChanging();
    elementSheet_->routeChanging();
    // The origins belong to the JD rows, so they are passed on for a JD road only, and before the
    // request that uses those rows.
    if (!elementRoad_) computation_->setChecks(jdModel_->origins());
    // roadModel gives whichever grid is in use, and the last argument says how its rows are to be
    // read. The 断链 rows go along for both kinds of road.
    computation_->request(roadModel().rows(), equationModel_->rows(), elementRoad_ ? RoadGrid::Elements : RoadGrid::Jd);
}

// Hands the profile and section on without computing the road again. It runs after edits in the
// 纵断面 tab and also from showComputed, because a new road changes where the same profile lies.
void RouteWindow::heightsChanged()
{
    verticalCurves_->setProfile(shown_, profileTab_->profile(), anyTypedCell(profileTab_->grid().rows()));
    // Must come before the calls to roadSection below: it places the superelevation and widening
    // on the road, and the section carries them into the heights of all three panels.
    placeSuperelevation();
    stakePanel_->setHeights(profileTab_->profile(), roadSection());
    reversePanel_->setHeights(profileTab_->profile(), roadSection());
    forwardPanel_->setHeights(profileTab_->profile(), roadSection());
    updateSectionView();
    // The status line counts these tabs' problems with the road's; while
    // the road computes anew it keeps saying so.
    if (shown_ != nullptr && !computation_->pending()) showStatus(*shown_);
}

// Shows a finished computation in every part of the window. shown_ is replaced first because
// heightsChanged and the listeners of routeShown read the road from there and not from the
// argument.
void RouteWindow::showComputed(const std::shared_ptr<const ComputedRoute>& computed)
{
    // The road shown before is let go of off the window's thread, once the
    // tabs hold the new one.
    std::shared_ptr<const ComputedRoute> previous = std::exchange(shown_, computed);
    for (RoutePanel* panel : resultPanels())
        panel->setRoute(computed);
    showProblems(*computed);

    curveTable_->setRoute(computed);
    elementSheet_->setRoute(computed);
    // The profile has to be placed on the new road before heightsChanged passes it on; in the
    // other order the panels would get heights placed on the road before.
    profileTab_->setRoute(computed);
    heightsChanged();
    // heightsChanged leaves the status line alone while a computation is pending; this call writes
    // it in either case.
    showStatus(*computed);
    releaseOffThread(std::move(previous));
    // Emitted last, since listeners such as the plan's source read the road, the profile and the
    // section back from the window at once.
    emit routeShown();
}

// Follows the undo stack's clean mark and not a flag of its own. Typing one cell after a save
// makes the road modified, and undoing that edit makes it unmodified again.
bool RouteWindow::isModified() const { return !undo_->isClean(); }

// The file name takes precedence over the road's name. An edited road from K12.csv reads "路线 -
// K12.csv *", while an unsaved road named K12 reads "路线 - K12".
void RouteWindow::updateTitle()
{
    QString title = kWindowTitle;
    if (!filePath_.isEmpty()) title += QStringLiteral(" - ") + QFileInfo(filePath_).fileName();
    if (filePath_.isEmpty() && !routeName_.isEmpty()) title += QStringLiteral(" - ") + routeName_;
    if (isModified()) title += QStringLiteral(" *");
    setWindowTitle(title);
    // The printed tables are headed with the road's name.
    for (RoutePanel* panel : resultPanels())
        if (panel != nullptr) panel->setProjectName(routeName_);
    if (elementSheet_ != nullptr) elementSheet_->setProjectName(routeName_);
    if (verticalCurves_ != nullptr) verticalCurves_->setProjectName(routeName_);
}

bool RouteWindow::settleChanges()
{
    if (!isModified()) return true;
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kUnsavedTitle), QString::fromUtf8(kUnsavedText),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Save);
    // Pressing Esc or closing the box counts as 取消, so dismissing the question never discards the
    // changes.
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    QAbstractButton* answer = box.clickedButton();
    // The result of the save is the answer: if it fails, or its file dialog is cancelled, the
    // window stays open with the changes.
    if (answer == box.button(QMessageBox::Save)) return save();
    // 不保存 gives true and 取消 gives false. The undo stack is not touched, so the road still counts
    // as modified after 不保存.
    return answer == box.button(QMessageBox::Discard);
}

void RouteWindow::closeEvent(QCloseEvent* event)
{
    // A window closed before was asked then; the program's quit closes
    // every window once more.
    if (isHidden() || settleChanges())
        event->accept();
    else
        event->ignore();
}

void RouteWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // Cell colours depend on the palette, so a switch between light and dark has to reach
        // every grid, the hidden road grid included.
        for (CellGridModel* model : {jdModel_, elementModel_, equationModel_}) model->setPalette(palette());
        // The problems are listed and marked again from the stored computation, which needs no new
        // one. Before the first computation there is nothing to mark.
        if (shown_ != nullptr) showProblems(*shown_);
    }
}

// The tabs and panels signal a failure with its text instead of opening a box themselves, so their
// failures appear under one title and over this window. The call returns once the user has closed
// the box.
void RouteWindow::reportFailure(const QString& text)
{
    QMessageBox::warning(this, QString::fromUtf8(kRouteBoxTitle), text);
}

}  // namespace tav::route_window
