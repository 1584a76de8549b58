/*
 * Builds the route editing window and ties it to the main form. Cell edits in the JD grid or the
 * 断链 grid go through gridChanged to the computation object, whose computed signal brings the
 * result to showComputed; that fills the problem list, the cell marks, the 直曲表 and the three
 * panels. The copy, export, print and send commands work from that last result, shown_, while
 * saving reads the grids themselves. One undo stack serves both grids, and its clean state decides
 * whether settleChanges asks before closing or opening another file. attachRouteWindow adds the
 * menu action and close guard to the form, and openRouteWindow creates the window on first use.
 */
#include "route_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include "window_curve_table.h"
#include "form1.h"
#include "grid_cell_delegate.h"
#include "grid_clipboard.h"
#include "jd_table_file.h"
#include "element_table.h"
#include "report_text_edit.h"
#include "route_panels.h"
#include "route_landxml.h"
#include "route_plan_link.h"
#include "send_to_main_window.h"
#include "table_pages.h"
#include "text_table_model.h"
#include "whole_file.h"

namespace tav::route_window {

namespace {

const QString kWindowTitle = QStringLiteral("路线");
constexpr int kRecentFileCount = 8;
// Read by fillRecentMenu and written by rememberRecentFile; a changed key would leave the stored
// list behind.
const QString kRecentFilesKey = QStringLiteral("route/recentFiles");

// Where a problem of the list lies: which grid, its row and column (-1:
// the row as a whole).
constexpr int kGridRole = Qt::UserRole + 1;
// Zero-based grid row, so a problem reported for row 3 is stored as 2. A problem with row 0
// becomes -1, which goToProblem and the marks both ignore.
constexpr int kRowRole = Qt::UserRole + 2;
constexpr int kColumnRole = Qt::UserRole + 3;
constexpr int kJdGrid = 0;
constexpr int kEquationGrid = 1;

// The order is the column order of the grid: rowsOf copies cell c into field c of a JdGridRow, and
// JdGridColumn values are used directly as column numbers. Moving a heading alone would mislabel
// the data. writeFile also uses these texts as the header line of a table saved as typed.
QStringList jdGridHeadings()
{
    return {QStringLiteral("交点号"), QStringLiteral("X"),  QStringLiteral("Y"),
            QStringLiteral("交点桩号"), QStringLiteral("R"),  QStringLiteral("Ls1"),
            QStringLiteral("Ls2"),  QStringLiteral("A1"), QStringLiteral("A2")};
}

// Follows the same rule as the JD headings: position here must agree with EquationGridColumn and
// with the fields of EquationGridRow.
QStringList equationGridHeadings()
{
    return {QStringLiteral("断前桩号"), QStringLiteral("断后桩号"), QStringLiteral("备注")};
}

// The action is added to the window itself as well as to the bar, so its shortcut works from
// anywhere in the window even when bar is null and no button exists. An empty key gives an action
// without a shortcut. The owner deletes it.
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

// The equations' own problems point into the 断链 grid.
bool isEquationProblem(route::ProblemKind kind)
{
    return kind == route::ProblemKind::EquationOutOfOrder || kind == route::ProblemKind::EquationNotOnRoute ||
           kind == route::ProblemKind::EquationInsideCurve;
}

QString defaultOpenFileName(QWidget& parent)
{
    return QFileDialog::getOpenFileName(
        &parent, QStringLiteral("打开交点表或 LandXML"), QDir::homePath(),
        QStringLiteral("交点表或 LandXML (*.csv *.tsv *.txt *.xml);;交点表 (*.csv *.tsv *.txt);;LandXML (*.xml);;所有文件 (*)"));
}

// A dialog object is used rather than the static save function because only the object takes a
// default suffix: with "csv", a typed name "a" comes back as "a.csv". Cancelling returns an empty
// string, which the callers take as a request to stop.
QString askFile(QWidget& parent, const QString& caption, const QString& suggested, const QString& filter,
                const QString& suffix)
{
    QFileDialog dialog(&parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

// The full set of file questions, used at construction and again by setDialogs to fill gaps. An
// empty answer from any of them means the user cancelled.
RouteWindowDialogs defaultDialogs()
{
    RouteWindowDialogs dialogs;
    dialogs.askOpenFileName = defaultOpenFileName;
    dialogs.askSaveFileName = [](QWidget& parent, const QString& suggested) {
        return askFile(parent, QStringLiteral("保存交点表"), suggested, QStringLiteral("交点表 CSV (*.csv)"),
                       QStringLiteral("csv"));
    };
    dialogs.askCsvFileName = [](QWidget& parent, const QString& suggested) {
        return askFile(parent, QStringLiteral("导出直曲表"), suggested, QStringLiteral("CSV 表格 (*.csv)"),
                       QStringLiteral("csv"));
    };
    dialogs.askPdfFileName = [](QWidget& parent, const QString& suggested) {
        return askFile(parent, QStringLiteral("导出直曲表为 PDF"), suggested, QStringLiteral("PDF 文件 (*.pdf)"),
                       QStringLiteral("pdf"));
    };
    dialogs.askPointFileName = [](QWidget& parent, const QString& suggested, const QString& filters) {
        return askFile(parent, QStringLiteral("导出逐桩坐标"), suggested, filters, QStringLiteral("csv"));
    };
    dialogs.askListFileToOpen = [](QWidget& parent) {
        return QFileDialog::getOpenFileName(&parent, QStringLiteral("打开桩号列表"), QDir::homePath(),
                                            QStringLiteral("文本或表格 (*.txt *.csv);;所有文件 (*)"));
    };
    dialogs.askPointFileToOpen = [](QWidget& parent) {
        return QFileDialog::getOpenFileName(&parent, QStringLiteral("打开点文件"), QDir::homePath(),
                                            QStringLiteral("点文件 (*.dat *.csv *.txt);;所有文件 (*)"));
    };
    return dialogs;
}

// The grid's texts as the worker reads them.
template <typename Row>
std::vector<Row> rowsOf(const CellGridModel& model)
{
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(model.rowCount()));
    for (const QStringList& cells : model.rows()) {
        // The narrower of the two widths bounds the copy, so a short model row leaves the
        // remaining fields as constructed and surplus cells are left out.
        Row row;
        for (std::size_t c = 0; c < row.size() && c < static_cast<std::size_t>(cells.size()); ++c)
            row[c] = cells[static_cast<qsizetype>(c)].toStdString();
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// The order matters: the grid models take the undo stack by reference, buildActions hangs its
// actions on views made by buildGrids, and connectPanelDialogs needs the panels. The status label
// comes later still, so no grid edit may happen before it exists, because gridChanged writes to
// it.
RouteWindow::RouteWindow(Form1& form, QWidget* parent)
    : QMainWindow(parent, Qt::Window), form_(form), dialogs_(defaultDialogs())
{
    // openRouteWindow and CloseGuard find the window by this exact name, so a change here must be
    // made there too.
    setObjectName(QStringLiteral("routeWindow"));
    // Closing only hides the window. Its tables, undo steps and last result are still there when
    // openRouteWindow shows it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    resize(1200, 800);

    undo_ = new QUndoStack(this);
    computation_ = new RouteComputation(this);
    buildGrids();
    buildActions();
    connectPanelDialogs();

    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("routeStatus"));
    statusBar()->addWidget(statusLine_, 1);

    connect(computation_, &RouteComputation::computed, this, &RouteWindow::showComputed);
    connect(undo_, &QUndoStack::cleanChanged, this, &RouteWindow::updateTitle);
    updateTitle();
}

RouteWindow::~RouteWindow() = default;

// Lets a caller replace some of the file questions. Entries left empty get the default, so the
// rest of the class can call any of them without testing first.
void RouteWindow::setDialogs(RouteWindowDialogs dialogs)
{
    const RouteWindowDialogs fallback = defaultDialogs();
    if (!dialogs.askOpenFileName) dialogs.askOpenFileName = fallback.askOpenFileName;
    if (!dialogs.askSaveFileName) dialogs.askSaveFileName = fallback.askSaveFileName;
    if (!dialogs.askCsvFileName) dialogs.askCsvFileName = fallback.askCsvFileName;
    if (!dialogs.askPdfFileName) dialogs.askPdfFileName = fallback.askPdfFileName;
    if (!dialogs.askPointFileName) dialogs.askPointFileName = fallback.askPointFileName;
    if (!dialogs.askPointFileToOpen) dialogs.askPointFileToOpen = fallback.askPointFileToOpen;
    if (!dialogs.askListFileToOpen) dialogs.askListFileToOpen = fallback.askListFileToOpen;
    dialogs_ = std::move(dialogs);
    // The panels were handed the earlier functions by the constructor, so they must be given the
    // new set as well.
    connectPanelDialogs();
}

// Builds the models and views, then the layout, and connects the models' signals last, so that the
// first blank rows do not ask for a computation while the window is half built.
void RouteWindow::buildGrids()
{
    jdModel_ = new CellGridModel(jdGridHeadings(), *undo_, this);
    // Both models get the same stack, so undo walks back through the edits of either grid in the
    // order they were made, and one clean flag covers both.
    equationModel_ = new CellGridModel(equationGridHeadings(), *undo_, this);
    jdModel_->setPalette(palette());
    equationModel_->setPalette(palette());
    QList<QStringList> empty;
    // Three blank JD rows and one blank equation row give the user somewhere to type in a new
    // window.
    for (int i = 0; i < 3; ++i) empty.append(QStringList());
    jdModel_->resetRows(empty);
    QList<QStringList> oneEquation;
    oneEquation.append(QStringList());
    equationModel_->resetRows(oneEquation);

    const auto makeView = [this](CellGridModel* model, const char* name) {
        auto* view = new QTableView(this);
        view->setObjectName(QString::fromLatin1(name));
        view->setModel(model);
        view->setItemDelegate(new GridCellDelegate(view));
        view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->horizontalHeader()->setDefaultSectionSize(110);
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
        // The context menu is made of the actions added to the view, which buildActions does
        // later.
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        return view;
    };
    jdView_ = makeView(jdModel_, "jdGrid");
    jdView_->horizontalHeader()->resizeSection(0, 80);
    equationView_ = makeView(equationModel_, "equationGrid");
    equationView_->horizontalHeader()->setStretchLastSection(true);

    problems_ = new QListWidget(this);
    problems_->setObjectName(QStringLiteral("problemList"));
    problems_->setWordWrap(true);
    // Mouse click and keyboard activation lead to the same jump. Where one gesture sends both
    // signals, the second call just selects the same cell again.
    connect(problems_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { goToProblem(problems_->row(item)); });
    connect(problems_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { goToProblem(problems_->row(item)); });

    curveModel_ = new TextTableModel(this);
    curveModel_->setTable(curveTableHeadings(), {});
    curveView_ = new QTableView(this);
    curveView_->setObjectName(QStringLiteral("curveTable"));
    curveView_->setModel(curveModel_);
    curveView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    curveView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    curveView_->verticalHeader()->setDefaultSectionSize(curveView_->fontMetrics().height() + 6);
    curveView_->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    gridLabel_ = new QLabel(QStringLiteral("交点表"), left);
    leftLayout->addWidget(gridLabel_);
    leftLayout->addWidget(jdView_, 4);
    // A road read as elements shows its 线元表 here instead.
    elementView_ = new ElementTable(left);
    // It shares the place and stretch of the JD grid in this layout, so one of the two is meant to
    // be visible at a time; the grid is the one shown at the start.
    elementView_->hide();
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

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("routeResults"));
    tabs_->addTab(curveView_, QStringLiteral("直曲表"));
    stakePanel_ = new StakePanel(tabs_);
    forwardPanel_ = new ForwardPanel(tabs_);
    reversePanel_ = new ReversePanel(tabs_);
    tabs_->addTab(stakePanel_, QStringLiteral("逐桩坐标"));
    tabs_->addTab(forwardPanel_, QStringLiteral("正算"));
    tabs_->addTab(reversePanel_, QStringLiteral("反算"));
    // Panels do not show their own message boxes for these failures; the text is passed up and
    // shown by the window.
    for (RoutePanel* panel : std::initializer_list<RoutePanel*>{stakePanel_, forwardPanel_, reversePanel_})
        connect(panel, &RoutePanel::failed, this, &RouteWindow::reportFailure);
    QWidget* bottom = tabs_;

    auto* whole = new QSplitter(Qt::Vertical, this);
    whole->addWidget(top);
    whole->addWidget(bottom);
    whole->setStretchFactor(0, 3);
    whole->setStretchFactor(1, 2);
    setCentralWidget(whole);

    for (CellGridModel* model : {jdModel_, equationModel_}) {
        // Only data changes, inserted rows and removed rows start a computation here. A model
        // reset is not among them, which is why openFile asks for one itself after resetRows.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                    // An empty role list means in Qt that everything may have changed. Changes of
                    // colour alone are passed over: showComputed sets the cell marks, and if a
                    // repaint of those counted as an edit, each result would start the next
                    // computation.
                    if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole))
                        gridChanged();
                });
        connect(model, &QAbstractItemModel::rowsInserted, this, &RouteWindow::gridChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &RouteWindow::gridChanged);
    }
}

// Creates the three tool bars. The views must exist already, because the same action objects are
// also added to them for their context menus; sharing the object keeps each shortcut from being
// claimed by two actions.
void RouteWindow::buildActions()
{
    auto* fileBar = addToolBar(QStringLiteral("文件"));
    fileBar->setObjectName(QStringLiteral("routeFileTools"));
    fileBar->setMovable(false);
    connect(newAction(*this, fileBar, QStringLiteral("打开…"), QKeySequence::Open, "routeOpen"), &QAction::triggered,
            this, [this] {
                // The unsaved changes are settled before the file is asked for, so a Cancel there
                // ends the command with nothing touched.
                if (!settleChanges()) return;
                const QString path = dialogs_.askOpenFileName(*this);
                if (!path.isEmpty()) openFile(path);
            });
    connect(newAction(*this, fileBar, QStringLiteral("保存"), QKeySequence::Save, "routeSave"), &QAction::triggered,
            this, [this] { save(); });
    connect(newAction(*this, fileBar, QStringLiteral("另存为…"), QKeySequence::SaveAs, "routeSaveAs"),
            &QAction::triggered, this, [this] { saveAs(); });
    connect(newAction(*this, fileBar, QStringLiteral("导出 LandXML…"), {}, "routeExportLandXml"), &QAction::triggered,
            this, &RouteWindow::exportLandXml);
    recentMenu_ = new QMenu(QStringLiteral("最近的文件"), this);
    recentMenu_->setObjectName(QStringLiteral("routeRecentFiles"));
    QAction* recent = recentMenu_->menuAction();
    recent->setObjectName(QStringLiteral("routeRecent"));
    fileBar->addAction(recent);
    // The list lives in the settings, which another running copy of the program may have changed,
    // so it is read again each time the menu opens.
    connect(recentMenu_, &QMenu::aboutToShow, this, &RouteWindow::fillRecentMenu);
    // Also filled once now, because this sets the enabled state: with no files the menu is
    // disabled, and otherwise it must be enabled before the user can open it.
    fillRecentMenu();

    auto* editBar = addToolBar(QStringLiteral("编辑"));
    editBar->setObjectName(QStringLiteral("routeEditTools"));
    editBar->setMovable(false);
    QAction* undoAction = undo_->createUndoAction(this, QStringLiteral("撤销"));
    undoAction->setObjectName(QStringLiteral("routeUndo"));
    undoAction->setShortcut(QKeySequence::Undo);
    QAction* redoAction = undo_->createRedoAction(this, QStringLiteral("重做"));
    redoAction->setObjectName(QStringLiteral("routeRedo"));
    // The platform's own redo keys are kept and Ctrl+Y is added where the platform does not
    // already list it, so that it works everywhere without being registered twice.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y))) redoKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Y));
    redoAction->setShortcuts(redoKeys);
    // These two come from the undo stack and not from newAction, so the window context, the window
    // and the bar have to be set here.
    for (QAction* action : {undoAction, redoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        editBar->addAction(action);
    }
    QAction* copy = newAction(*this, editBar, QStringLiteral("复制"), QKeySequence::Copy, "routeCopy");
    connect(copy, &QAction::triggered, this, &RouteWindow::copyCells);
    QAction* paste = newAction(*this, editBar, QStringLiteral("粘贴"), QKeySequence::Paste, "routePaste");
    connect(paste, &QAction::triggered, this, &RouteWindow::pasteCells);
    // No button for this one: it is reached by the Delete key and the grids' context menus.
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
    // The row and cell commands are offered on the two editable grids only; the 直曲表 gets its own
    // set further down.
    for (QTableView* view : {jdView_, equationView_})
        view->addActions({copy, paste, clear, insert, remove});
    jdView_->addAction(send);

    auto* tableBar = addToolBar(QStringLiteral("直曲表"));
    tableBar->setObjectName(QStringLiteral("routeTableTools"));
    tableBar->setMovable(false);
    QAction* copyTable = newAction(*this, tableBar, QStringLiteral("复制直曲表"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                                   "curveTableCopy");
    connect(copyTable, &QAction::triggered, this, &RouteWindow::copyCurveTable);
    QAction* csv = newAction(*this, tableBar, QStringLiteral("导出 CSV…"), {}, "curveTableCsv");
    connect(csv, &QAction::triggered, this, &RouteWindow::exportCurveTableCsv);
    QAction* print = newAction(*this, tableBar, QStringLiteral("打印…"), QKeySequence::Print, "curveTablePrint");
    connect(print, &QAction::triggered, this, &RouteWindow::printCurveTable);
    QAction* pdf = newAction(*this, tableBar, QStringLiteral("导出 PDF…"), {}, "curveTablePdf");
    connect(pdf, &QAction::triggered, this, &RouteWindow::exportCurveTablePdf);
    curveView_->addActions({copyTable, csv, print, pdf, send});
}

// Must run after buildGrids and again whenever dialogs_ changes. The three panels share one
// question for saving points, while the forward panel opens a list of stations and the reverse
// panel a file of points.
void RouteWindow::connectPanelDialogs()
{
    stakePanel_->setAskFileName(dialogs_.askPointFileName);
    reversePanel_->setAskOpenFileName(dialogs_.askPointFileToOpen);
    forwardPanel_->setAskOpenFileName(dialogs_.askListFileToOpen);
    forwardPanel_->setAskSaveFileName(dialogs_.askPointFileName);
    reversePanel_->setAskSaveFileName(dialogs_.askPointFileName);
}

std::vector<JdGridRow> RouteWindow::jdRows() const { return rowsOf<JdGridRow>(*jdModel_); }
std::vector<EquationGridRow> RouteWindow::equationRows() const { return rowsOf<EquationGridRow>(*equationModel_); }

// Runs after each edit of either grid. It always hands over both grids whole, since an equation
// can affect the stations of the whole road; the waiting text stands until showComputed replaces
// it.
void RouteWindow::gridChanged()
{
    statusLine_->setText(QStringLiteral("计算中…"));
    computation_->request(jdRows(), equationRows());
}

// Receives each finished computation and brings every part of the window up to date with it. A
// result that could not be computed is shown as well, with its problems, so commands that need the
// table test the computed flag and not just shown_ for null.
void RouteWindow::showComputed(const std::shared_ptr<const ComputedRoute>& computed)
{
    // A road read as elements stays until another file opens.
    if (imported_ && computed != imported_) return;
    // The shared pointer keeps the result alive for the later copy, export, print and send
    // commands.
    shown_ = computed;
    for (RoutePanel* panel : std::initializer_list<RoutePanel*>{stakePanel_, forwardPanel_, reversePanel_})
        panel->setRoute(computed);
    showProblems(*computed);

    const CurveTable table = curveTable(*computed);
    curveModel_->setTable(table.headings, table.rows);
    // Limits how many rows are measured for the column widths, so a long table does not make every
    // recomputation slow. Text further down may be wider than its column.
    curveView_->horizontalHeader()->setResizeContentsPrecision(200);
    curveView_->resizeColumnsToContents();

    // Both the cell reading and the route computation report problems, so three lists are added
    // up. One error in the cells plus two warnings from the route gives "1 个错误，未能计算；2 个警告".
    int errors = 0;
    int warnings = 0;
    const auto count = [&](const std::vector<route::RouteProblem>& list) {
        for (const route::RouteProblem& p : list) (p.severity == route::Severity::Error ? errors : warnings) += 1;
    };
    count(computed->reading.problems);
    count(computed->reading.equationProblems);
    count(computed->route.problems);
    if (computed->computed)
        statusLine_->setText(QStringLiteral("已计算 %1 个点；%2 个警告").arg(table.rows.size()).arg(warnings));
    else
        statusLine_->setText(QStringLiteral("%1 个错误，未能计算；%2 个警告").arg(errors).arg(warnings));
    // Sent last, so that listeners find the panels, the table and shown_ already on the new road.
    emit routeShown();
}

// Rebuilds the problem list and the cell marks from nothing for the given result. It is also
// called when the palette changes, since the list items hold fixed colours.
void RouteWindow::showProblems(const ComputedRoute& computed)
{
    problems_->clear();
    // One empty inner list per grid row; a row gets its per-column marks only when a problem falls
    // on it.
    QList<QList<CellMark>> jdMarks(jdModel_->rowCount());
    QList<QList<CellMark>> equationMarks(equationModel_->rowCount());
    const auto markCell = [](QList<QList<CellMark>>& marks, int row, int column, int columns, CellMark mark) {
        // Rows outside the grid are skipped: the result may be older than the grid, which can have
        // lost rows since, and a problem without a row arrives as -1.
        if (row < 0 || row >= marks.size()) return;
        if (marks[row].isEmpty()) marks[row] = QList<CellMark>(columns, CellMark::None);
        const int first = column < 0 ? 0 : column;
        const int last = column < 0 ? columns - 1 : column;
        for (int c = first; c <= last; ++c)
            if (marks[row][c] != CellMark::Error) marks[row][c] = mark;
    };
    const auto add = [&](const route::RouteProblem& problem, bool equation) {
        const bool error = problem.severity == route::Severity::Error;
        QString text = QString::fromStdString(route::problemText(problem));
        if (equation) text = QStringLiteral("断链 ") + text;
        auto* item = new QListWidgetItem((error ? QStringLiteral("错误：") : QStringLiteral("警告：")) + text);
        // Stays -1, the whole row, only for a JD problem that names no column. An equation problem
        // always points at a cell: Ahead when it says so, otherwise Back.
        int column = -1;
        if (equation) {
            if (problem.hasColumn && problem.column == route::JdColumn::EquationAhead)
                column = static_cast<int>(EquationGridColumn::Ahead);
            else
                column = static_cast<int>(EquationGridColumn::Back);
        } else if (problem.hasColumn) {
            // A check column of the opened table is not in the grid: the
            // row's JD name stands for it.
            JdGridColumn grid = JdGridColumn::Name;
            if (!gridColumn(problem.column, grid)) grid = JdGridColumn::Name;
            column = static_cast<int>(grid);
        }
        // These three values are all goToProblem has to find the cell again, since the list text
        // itself is not parsed.
        item->setData(kGridRole, equation ? kEquationGrid : kJdGrid);
        item->setData(kRowRole, problem.row - 1);
        item->setData(kColumnRole, column);
        // Text and background are both set from the palette, so the item stays readable on a dark
        // theme as on a light one.
        item->setForeground(palette().color(QPalette::Text));
        item->setBackground(markColour(error ? CellMark::Error : CellMark::Warning, palette().color(QPalette::Base)));
        problems_->addItem(item);
        const CellMark mark = error ? CellMark::Error : CellMark::Warning;
        if (equation)
            markCell(equationMarks, problem.row - 1, column, static_cast<int>(kEquationGridColumns), mark);
        else
            markCell(jdMarks, problem.row - 1, column, static_cast<int>(kJdGridColumns), mark);
    };
    for (const route::RouteProblem& p : computed.reading.problems) add(p, false);
    for (const route::RouteProblem& p : computed.reading.equationProblems) add(p, true);
    // The route's own list holds problems of both grids, so the kind decides where each one is
    // marked.
    for (const route::RouteProblem& p : computed.route.problems) add(p, isEquationProblem(p.kind));
    // Set even when there are no problems, because the empty lists are what removes the marks of
    // the previous result.
    jdModel_->setMarks(std::move(jdMarks));
    equationModel_->setMarks(std::move(equationMarks));
}

// Moves the focus to the grid that holds the problem and selects its cell, or the whole row for
// column -1. The focus also makes that grid the target of a following paste or row command.
void RouteWindow::goToProblem(int listRow)
{
    QListWidgetItem* item = problems_->item(listRow);
    if (item == nullptr) return;
    QTableView* view = item->data(kGridRole).toInt() == kEquationGrid ? equationView_ : jdView_;
    const int row = item->data(kRowRole).toInt();
    const int column = item->data(kColumnRole).toInt();
    // Rows may have been deleted since the list was made, so the stored row is checked against the
    // grid as it is now.
    if (row < 0 || row >= view->model()->rowCount()) return;
    const QModelIndex index = view->model()->index(row, column < 0 ? 0 : column);
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(index);
    if (column < 0)
        view->selectRow(row);
    else
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(index);
}

// The target of the edit commands. The JD grid is the answer for every case but focus on the 断链
// grid, so a command from the tool bar works even when neither grid has the focus.
QTableView& RouteWindow::focusedGrid() const
{
    if (equationView_->hasFocus()) return *equationView_;
    return *jdView_;
}

CellGridModel& RouteWindow::modelOf(const QTableView& view) const
{
    return &view == equationView_ ? *equationModel_ : *jdModel_;
}

// Copies the smallest rectangle around the selection, as tab text and as an HTML table. Unlike the
// other edit commands it also serves the 直曲表, which can be copied from but not changed.
void RouteWindow::copyCells()
{
    QTableView* view = curveView_->hasFocus() ? curveView_ : &focusedGrid();
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return;
    int top = selected.front().row(), bottom = top, left = selected.front().column(), right = left;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    QList<QStringList> rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        // Cells inside the rectangle that are not selected go out blank, so the others keep their
        // places. With (0,1) and (2,3) selected, the block is 3 by 3 with seven blanks.
        for (int c = left; c <= right; ++c)
            cells.append(view->selectionModel()->isSelected(view->model()->index(r, c))
                             ? view->model()->index(r, c).data().toString()
                             : QString());
        rows.append(cells);
    }
    // The clipboard takes ownership of the object, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setText(tabTextFromCells(rows));
    mime->setHtml(htmlTableFromCells({}, rows));
    QApplication::clipboard()->setMimeData(mime);
}

void RouteWindow::pasteCells()
{
    QTableView& view = focusedGrid();
    const QList<QStringList> block = cellsFromTabText(QApplication::clipboard()->text());
    if (block.isEmpty()) return;
    // The paste starts at the first cell in reading order, topmost and then leftmost, among the
    // current cell and the selection. With the current cell at (5,3) and rows 2 to 5, columns 1 to
    // 3 selected, it starts at (2,1). With no cell at all it starts at (0,0).
    QModelIndex at = view.currentIndex();
    const QModelIndexList selected = view.selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected)
        if (!at.isValid() || index.row() < at.row() || (index.row() == at.row() && index.column() < at.column()))
            at = index;
    const int row = at.isValid() ? at.row() : 0;
    const int column = at.isValid() ? at.column() : 0;
    // A design table copied with its header row goes into the grid's
    // columns by their names, whatever cell the paste starts in.
    if (&view == jdView_) {
        std::vector<std::vector<std::string>> cells;
        for (const QStringList& line : block) {
            std::vector<std::string> texts;
            for (const QString& cell : line) texts.push_back(cell.toStdString());
            cells.push_back(std::move(texts));
        }
        // No value means the block was not taken as a table with headings, and it is pasted cell
        // by cell below.
        if (const std::optional<std::vector<JdGridRow>> headed = jdRowsFromHeadedBlock(cells)) {
            QList<QStringList> rows;
            for (const JdGridRow& gridRow : *headed) {
                QStringList line;
                for (const std::string& text : gridRow) line.append(QString::fromStdString(text));
                rows.append(line);
            }
            // The rows are already in grid column order, so writing starts at column 0; only the
            // row of the starting cell is used.
            jdModel_->writeBlock(row, 0, rows, QStringLiteral("粘贴"));
            statusLine_->setText(QStringLiteral("按表头粘贴了 %1 行").arg(rows.size()));
            return;
        }
    }
    // The model cuts off what does not fit on the right and returns the number of columns lost,
    // which is reported so the loss does not go unnoticed.
    const int dropped = modelOf(view).writeBlock(row, column, block, QStringLiteral("粘贴"));
    if (dropped > 0)
        statusLine_->setText(QStringLiteral("粘贴的右侧 %1 列超出表格，未粘贴").arg(dropped));
}

void RouteWindow::clearSelectedCells()
{
    QTableView& view = focusedGrid();
    modelOf(view).clearCells(view.selectionModel()->selectedIndexes());
}

void RouteWindow::insertRowAbove()
{
    QTableView& view = focusedGrid();
    const QModelIndex at = view.currentIndex();
    // The new row goes above the current one. Without a current cell the index is the row count,
    // which appends at the bottom.
    modelOf(view).insertEmptyRows(at.isValid() ? at.row() : view.model()->rowCount(), 1);
}

void RouteWindow::deleteSelectedRows()
{
    QTableView& view = focusedGrid();
    // The selection lists cells, so a row with several selected cells turns up several times; each
    // row number is kept once. With nothing selected, the current row is taken.
    QList<int> rows;
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
        if (!rows.contains(index.row())) rows.append(index.row());
    if (rows.isEmpty() && view.currentIndex().isValid()) rows.append(view.currentIndex().row());
    if (rows.isEmpty()) return;
    std::sort(rows.begin(), rows.end());
    // Runs of adjacent rows from the bottom up, one undo step for all.
    undo_->beginMacro(QStringLiteral("删除行"));
    // For rows 1, 2 and 5 the first pass deletes one row at 5, the second deletes two rows at 1.
    // Working upwards keeps the smaller row numbers valid; from the top down, each deletion would
    // shift the rows still to go.
    for (qsizetype i = rows.size(); i > 0;) {
        qsizetype first = i - 1;
        while (first > 0 && rows[first - 1] == rows[first] - 1) --first;
        modelOf(view).deleteRows(rows[first], static_cast<int>(i - first));
        i = first;
    }
    undo_->endMacro();
}

// Needs a result that was really computed. shown_ is null until the first one arrives, and a
// result with errors has no table worth copying.
void RouteWindow::copyCurveTable()
{
    if (shown_ == nullptr || !shown_->computed) {
        reportFailure(QStringLiteral("没有可复制的直曲表：请先改正表中的错误。"));
        return;
    }
    auto* mime = new QMimeData;
    mime->setText(curveTableTsv(*shown_));
    mime->setHtml(curveTableHtml(*shown_));
    QApplication::clipboard()->setMimeData(mime);
}

void RouteWindow::exportCurveTableCsv()
{
    if (shown_ == nullptr || !shown_->computed) {
        reportFailure(QStringLiteral("没有可导出的直曲表：请先改正表中的错误。"));
        return;
    }
    // Suggests a file in the home folder named after the route: "A" gives "A-直曲表.csv", and a route
    // without a name uses 路线.
    const QString suggested = QDir::home().filePath((routeName_.isEmpty() ? QStringLiteral("路线") : routeName_) +
                                                    QStringLiteral("-直曲表.csv"));
    const QString path = dialogs_.askCsvFileName(*this, suggested);
    if (path.isEmpty()) return;
    // An empty string means the file was written; otherwise it is the reason to show. The PDF
    // export and writeFile follow the same rule.
    const QString why = writeWholeFile(path, curveTableCsv(*shown_));
    if (!why.isEmpty()) reportFailure(why);
}

void RouteWindow::exportCurveTablePdf()
{
    if (shown_ == nullptr || !shown_->computed) {
        reportFailure(QStringLiteral("没有可导出的直曲表：请先改正表中的错误。"));
        return;
    }
    const QString suggested = QDir::home().filePath((routeName_.isEmpty() ? QStringLiteral("路线") : routeName_) +
                                                    QStringLiteral("-直曲表.pdf"));
    const QString path = dialogs_.askPdfFileName(*this, suggested);
    if (path.isEmpty()) return;
    const CurveTable table = curveTable(*shown_);
    // The pages are produced in memory first, so the target file is touched only once the whole
    // PDF exists.
    const QByteArray bytes = tablePdf(QStringLiteral("直曲表  ") + routeName_, table.headings, table.rows);
    const QString why = writeWholeFile(path, bytes);
    if (!why.isEmpty()) reportFailure(why);
}

void RouteWindow::printCurveTable()
{
    if (shown_ == nullptr || !shown_->computed) {
        reportFailure(QStringLiteral("没有可打印的直曲表：请先改正表中的错误。"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is built on this printer, so that the dialog starts from A4 landscape
    // and the user's own choices come after it.
    setA4Landscape(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印直曲表"));
    if (dialog.exec() != QDialog::Accepted) return;
    const CurveTable table = curveTable(*shown_);
    printTable(printer, QStringLiteral("直曲表  ") + routeName_, table.headings, table.rows);
}

// Fills the main form with the curve at the chosen JD. It tests only for a result at all; whether
// that result and curve can be sent is decided by mainWindowBoxes, which supplies the reason if
// not.
void RouteWindow::sendToMainWindow()
{
    if (shown_ == nullptr) {
        reportFailure(QStringLiteral("路线尚未计算完成，请稍候再送。"));
        return;
    }
    // The grid row of the current cell, or the 直曲表's current row.
    int gridRow = -1;
    if (curveView_->hasFocus() && curveView_->currentIndex().isValid()) {
        const CurveTable table = curveTable(*shown_);
        // The rows of the 直曲表 are not grid rows, so gridRows translates them. Grid row numbers
        // count from 1 here, hence the + 1 for the JD grid, which counts from 0.
        const int r = curveView_->currentIndex().row();
        if (r < table.gridRows.size()) gridRow = table.gridRows[r];
    } else if (jdView_->currentIndex().isValid()) {
        gridRow = jdView_->currentIndex().row() + 1;
    }
    // Stays -1 when the chosen row has no curve, and is passed on like that. curve.row is an index
    // into the table as read, whose sourceRow leads back to the grid row, so the two numberings
    // need not agree.
    int curveIndex = -1;
    for (std::size_t i = 0; i < shown_->route.curves.size(); ++i) {
        const route::JdCurve& curve = shown_->route.curves[i];
        if (shown_->reading.table.rows[static_cast<std::size_t>(curve.row)].sourceRow == gridRow)
            curveIndex = static_cast<int>(i);
    }
    MainWindowBoxes boxes;
    QString why;
    if (gridRow < 0) why = QStringLiteral("请先在交点表中选中一个交点。");
    // The row is tested first so that mainWindowBoxes is not called without one and the message
    // set just above stays.
    if (gridRow < 0 || !mainWindowBoxes(*shown_, curveIndex, boxes, why)) {
        reportFailure(why);
        return;
    }
    fillMainWindow(form_, boxes);
    form_.raise();
    form_.activateWindow();
    statusLine_->setText(QStringLiteral("已送到主窗口：按“计算”得到该曲线的报告"));
}

// Replaces the contents of the window with a file. It does not ask about unsaved changes; callers
// within the window run settleChanges first. False means the file was refused and, for a JD table,
// that the window is as it was.
bool RouteWindow::openFile(const QString& path)
{
    if (isLandXmlFile(path)) return openLandXmlFile(path);
    const route::JdTableReading reading = route::readJdTableFile(QFile::encodeName(path).toStdString());
    // Only these three kinds stop the opening, since they leave no table to show. Other problems
    // are let through, to be corrected in the grid.
    for (const route::RouteProblem& problem : reading.problems)
        if (problem.kind == route::ProblemKind::UnreadableFile || problem.kind == route::ProblemKind::UnknownEncoding ||
            problem.kind == route::ProblemKind::MissingColumn) {
            reportFailure(QStringLiteral("无法打开 %1：%2")
                              .arg(QDir::toNativeSeparators(path), QString::fromStdString(route::problemText(problem))));
            return false;
        }
    // A table whose cells do not all read is shown as typed, so the wrong
    // text stands in its cell and is named there; one that reads is shown
    // from its values.
    std::optional<JdGridTexts> typed;
    // The file is read a second time as plain text, up to the size limit. If it cannot be opened
    // or decoded now, typed stays empty and the values already read are shown instead.
    if (route::hasErrors(reading.problems)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.read(static_cast<qint64>(route::kMaxJdTableFileBytes));
            if (const std::optional<route::DecodedText> text =
                    route::decodeText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
                typed = jdGridTextsAsTyped(text->utf8);
        }
    }
    const JdGridTexts texts = typed ? *typed : jdGridTexts(reading.table);
    QList<QStringList> jd;
    for (const JdGridRow& row : texts.jdRows) {
        QStringList cells;
        for (const std::string& cell : row) cells.append(QString::fromStdString(cell));
        jd.append(cells);
    }
    QList<QStringList> equations;
    for (const EquationGridRow& row : texts.equationRows) {
        QStringList cells;
        for (const std::string& cell : row) cells.append(QString::fromStdString(cell));
        equations.append(cells);
    }
    // Keeps one blank row to type in when the file has no equations.
    if (equations.isEmpty()) equations.append(QStringList());
    CheckValues checks;
    // The check columns have no place in the grid, so they are kept aside by JD name. A row
    // without a name cannot be found again and is left out; of two rows with the same name the
    // later one counts.
    for (const route::JdRow& row : reading.table.rows)
        if (!row.checks.empty() && !row.name.empty()) checks[row.name] = row.checks;
    // Given over before requestNow below, so the new road is not computed with the previous file's
    // checks.
    computation_->setChecks(std::move(checks));
    showElements(false);
    jdModel_->resetRows(jd);
    equationModel_->resetRows(equations);
    // The old steps belong to rows that no longer exist. Clearing also makes the stack clean, so
    // the opened file counts as unmodified.
    undo_->clear();
    filePath_ = path;
    routeName_ = QFileInfo(path).completeBaseName();
    rememberRecentFile(path);
    // Called directly because the stack signals only a change of its clean state; if it was clean
    // before, the new file name would not show.
    updateTitle();
    statusLine_->setText(QStringLiteral("计算中…"));
    computation_->requestNow(jdRows(), equationRows());
    return true;
}

// Writes the grids in one of two forms: as a read and normalised table, or cell by cell as typed.
// Any reading problem, even a warning, selects the second. Whether the route can be computed plays
// no part, so an unfinished road can be saved.
bool RouteWindow::writeFile(const QString& path)
{
    const JdGridReading reading = readJdGrid(jdRows(), equationRows());
    QByteArray bytes;
    if (reading.problems.empty() && reading.equationProblems.empty()) {
        route::JdTable table = reading.table;
        table.name = QFileInfo(path).completeBaseName().toStdString();
        // The design table's check columns go back into the file.
        for (route::JdRow& row : table.rows)
            if (const auto found = computation_->checks().find(row.name); found != computation_->checks().end())
                row.checks = found->second;
        bytes = QByteArray::fromStdString(route::jdTableCsv(table));
    } else {
        // Cells that are not numbers yet are kept as typed, in the same
        // columns, so nothing typed is lost.
        QList<QStringList> rows{jdGridHeadings()};
        rows.append(jdModel_->rows());
        // The UTF-8 byte order mark tells spreadsheet programs the encoding, without which the
        // Chinese headings may come out garbled.
        QByteArray text("\xEF\xBB\xBF");
        const auto csvLine = [&text](const QStringList& cells) {
            for (qsizetype c = 0; c < cells.size(); ++c) {
                if (c > 0) text += ',';
                QString cell = cells[c];
                // Usual CSV quoting: a cell with a comma, quote or line break is put in quotes and
                // its own quotes are doubled, so a"b is written as "a""b".
                if (cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n')) {
                    cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
                    cell = u'"' + cell + u'"';
                }
                text += cell.toUtf8();
            }
            text += "\r\n";
        };
        for (const QStringList& row : rows) csvLine(row);
        // The equation section is written only if some cell holds more than spaces; the blank
        // starting row alone does not produce one.
        bool anyEquation = false;
        for (const QStringList& row : equationModel_->rows())
            for (const QString& cell : row) anyEquation = anyEquation || !cell.trimmed().isEmpty();
        if (anyEquation) {
            text += "\r\n[断链]\r\n";
            csvLine(equationGridHeadings());
            for (const QStringList& row : equationModel_->rows()) csvLine(row);
        }
        bytes = text;
    }
    const QString why = writeWholeFile(path, bytes);
    if (!why.isEmpty()) {
        reportFailure(why);
        return false;
    }
    // Path, name and clean state change only after the write has succeeded. A failed save leaves
    // the window modified and still tied to its earlier file.
    filePath_ = path;
    routeName_ = QFileInfo(path).completeBaseName();
    undo_->setClean();
    rememberRecentFile(path);
    updateTitle();
    return true;
}

// A window that has no file yet goes through saveAs. The result is false whenever nothing was
// written, and settleChanges relies on that.
bool RouteWindow::save()
{
    if (filePath_.isEmpty()) return saveAs();
    return writeFile(filePath_);
}

bool RouteWindow::saveAs()
{
    // A road read as elements has no JD table to save.
    if (showsElements()) {
        reportFailure(QStringLiteral("由 LandXML 线元读入的路线没有交点表，不能存为交点表：请用“导出 LandXML…”。"));
        return false;
    }
    const QString suggested =
        filePath_.isEmpty() ? QDir::home().filePath(QStringLiteral("路线.csv")) : filePath_;
    const QString path = dialogs_.askSaveFileName(*this, suggested);
    // Cancelling counts as not saved, so a close or open that waits for this save is stopped too.
    if (path.isEmpty()) return false;
    return writeFile(path);
}

// The undo stack is the only measure: undoing back to the saved state counts as unmodified again,
// and a change made outside the stack would not be noticed.
bool RouteWindow::isModified() const { return !undo_->isClean(); }

void RouteWindow::updateTitle()
{
    QString title = kWindowTitle;
    if (!filePath_.isEmpty()) title += QStringLiteral(" - ") + QFileInfo(filePath_).fileName();
    // An imported road without a file path is named by its route name instead, so the title is not
    // left bare.
    if (filePath_.isEmpty() && imported_) title += QStringLiteral(" - ") + routeName_;
    if (isModified()) title += QStringLiteral(" *");
    setWindowTitle(title);
}

// True means the caller may go on: nothing was changed, the save succeeded, or the user chose not
// to save. Cancel, a failed write and a cancelled file question all give false. Choosing not to
// save only lets the caller proceed; the grids are not touched here.
bool RouteWindow::settleChanges()
{
    if (!isModified()) return true;
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kUnsavedTitle), QString::fromUtf8(kUnsavedText),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Save);
    // Escape or closing the box counts as Cancel, so neither can lose changes.
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    QAbstractButton* answer = box.clickedButton();
    if (answer == box.button(QMessageBox::Save)) return save();
    return answer == box.button(QMessageBox::Discard);
}

void RouteWindow::closeEvent(QCloseEvent* event)
{
    // An accepted close hides the window, because delete-on-close is off.
    if (settleChanges())
        event->accept();
    else
        event->ignore();
}

void RouteWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    // Only the first item of the drag is looked at, here and in dropEvent; further files are
    // passed over. Web addresses are not accepted.
    if (mime != nullptr && mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().front().isLocalFile())
        event->acceptProposedAction();
}

void RouteWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (mime == nullptr || !mime->hasUrls() || mime->urls().isEmpty()) return;
    const QString path = mime->urls().front().toLocalFile();
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // The drop has been accepted already, so a Cancel here leaves the current road in place
    // without undoing the drop itself.
    if (settleChanges()) openFile(path);
}

void RouteWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The models choose cell colours themselves and do not get this event, so the new palette
        // is passed on by hand.
        jdModel_->setPalette(palette());
        equationModel_->setPalette(palette());
        if (shown_ != nullptr) showProblems(*shown_);
    }
}

void RouteWindow::rememberRecentFile(const QString& path)
{
    QSettings settings;
    QStringList files = settings.value(kRecentFilesKey).toStringList();
    // The absolute path makes one file one entry however it was named. Removing it before putting
    // it in front moves a known file to the top without a duplicate; once there are nine, the
    // oldest goes.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentFileCount) files.removeLast();
    settings.setValue(kRecentFilesKey, files);
    fillRecentMenu();
}

// Builds the menu anew from the settings. Files are not tested for existence here: one that has
// gone is still listed, and choosing it runs into the failure message of openFile.
void RouteWindow::fillRecentMenu()
{
    recentMenu_->clear();
    const QStringList files = QSettings().value(kRecentFilesKey).toStringList();
    for (const QString& file : files) {
        QAction* action = recentMenu_->addAction(QDir::toNativeSeparators(file));
        connect(action, &QAction::triggered, this, [this, file] {
            // Same order as the open command: unsaved changes first, then the new file.
            if (settleChanges()) openFile(file);
        });
    }
    recentMenu_->menuAction()->setEnabled(!files.isEmpty());
}

void RouteWindow::reportFailure(const QString& text) { QMessageBox::warning(this, kWindowTitle, text); }

namespace {

// The main window's close goes past the route window first: the program
// ends with the main window, and unsaved changes of the route are asked
// about before anything is lost.
class CloseGuard final : public QObject {
public:
    // The form is the parent and so deletes the guard, which keeps the reference to it valid for
    // the guard's whole life.
    explicit CloseGuard(Form1& form) : QObject(&form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &form_ && event->type() == QEvent::Close) {
            // Looked up at each close, since the window is made on first use and may not exist;
            // then there is nothing to ask and the close goes on.
            auto* window = form_.findChild<RouteWindow*>(QStringLiteral("routeWindow"), Qt::FindDirectChildrenOnly);
            if (window != nullptr && !window->settleChanges()) {
                event->ignore();
                // Returning true keeps the event from the form altogether, so its own close
                // handling does not run after a Cancel.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Form1& form_;
};

}  // namespace

// Call once for a form, after its text boxes are made: the loop reaches only boxes that exist by
// then, and a second call would add a second guard and another action with the same Ctrl+R, which
// Qt treats as ambiguous.
void attachRouteWindow(Form1& form)
{
    form.installEventFilter(new CloseGuard(form));
    auto* action = new QAction(QStringLiteral("路线…"), &form);
    action->setObjectName(QStringLiteral("routeWindowAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    action->setShortcutContext(Qt::WindowShortcut);
    form.addAction(action);
    for (ReportTextEdit* box : form.findChildren<ReportTextEdit*>()) box->addAction(action);
    QObject::connect(action, &QAction::triggered, &form, [&form] { openRouteWindow(form); });
}

// Returns the one route window of the form, making it if needed. The form is both its parent, so
// the lookup among direct children finds it next time and it is deleted with the form, and the
// target of sendToMainWindow.
RouteWindow& openRouteWindow(Form1& form)
{
    auto* window = form.findChild<RouteWindow*>(QStringLiteral("routeWindow"), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new RouteWindow(form, &form);
        // An open plan window draws the road from now on.
        linkRoutePlan(*window, form);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

}  // namespace tav::route_window
