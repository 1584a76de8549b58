#pragma once

// ui/route: the whole road's window, its grids, tabs and panels, the
// computation off the window's thread, the road read and written as
// LandXML, the JD sent to the single-curve window and the road handed to the
// plan (route_plan_link.h). It includes the plan, single-curve, output and
// shared rooms and the floors below ui/; nothing but the program includes
// it.
//
// The window is split by what it shows, a file each: the frame with its
// tool bars, title and close (route_window.cpp), how the program
// opens it (route_window_attach.cpp), its files (route_window_files.cpp),
// recent files and a file dropped on it (route_window_recent.cpp), the JD grid with its problems
// list (route_window_jd_grid.cpp), the 断链 grid (route_window_equations.cpp),
// the 线元 grid of a road by its elements (route_window_elements.cpp), the
// grids' editing (route_window_editing.cpp), a road read as LandXML
// (route_window_landxml.cpp), and the tabs under the grids, each a widget of
// its own: the 直曲表 (curve_table_tab.h), the 竖曲线表 beside it
// (vertical_curve_tab.h), the 线元表 of any road (element_sheet_tab.h), the
// 纵断面 grid and 横断面 form (profile_tab.h) and the stake table, 正算 and
// 反算 panels (route_panels.h). A new grid is built in a file like the 断链
// grid's, a new tab is a widget like the 直曲表's.
//
// 路线: the whole road in a window of its own, opened with Ctrl+R or from the
// report boxes' context menu of the single-curve window. The JD table is an
// editable grid (typing, pasting cells from a spreadsheet, copying, inserting
// and deleting rows, undo and redo), with a small grid of 断链 under it; the
// problems are listed beside it (a click goes to the cell, which is marked).
// A road by its elements (a 线元表 file or section, a LandXML alignment, or
// 新建线元表) is edited the same way in a 线元 grid in place of the JD grid;
// the computed 直曲表 is below, with copy, CSV, print and PDF. The route is
// recomputed off the window's thread shortly after the typing stops. Files
// open and save as the JD table CSV, by the tool bar, the recent files and by
// dropping a file on the window; closing with unsaved changes asks.
//
// The dialogs are reached through replaceable functions, so the tests answer
// them without opening one.

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QMainWindow>
#include <QStringList>

#include "cell_grid_model.h"
#include "cross_section.h"
#include "curve_table_tab.h"
#include "jd_table_file.h"
#include "opened_road.h"
#include "route_computation.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTableView;
class QUndoStack;
class QTabWidget;
class QToolBar;

namespace tav {
class Form1;
class SectionWindow;
}

namespace tav::route_window {

class ElementSheetTab;
class ForwardPanel;
class ProfileTab;
class ReversePanel;
class RoutePanel;
class StakePanel;
class SubgradeTab;
class SuperelevationTab;
class VerticalCurveTab;

struct RouteWindowDialogs {
    std::function<QString(QWidget& parent)> askOpenFileName;
    std::function<QString(QWidget& parent, const QString& suggested)> askSaveFileName;
    std::function<QString(QWidget& parent, const QString& suggested)> askCsvFileName;
    std::function<QString(QWidget& parent, const QString& suggested)> askPdfFileName;
    // The stake table's point file (the filter picks the format) and a point
    // file to read for 反算.
    std::function<QString(QWidget& parent, const QString& suggested, const QString& filters)> askPointFileName;
    std::function<QString(QWidget& parent)> askPointFileToOpen;
    // A list of `桩号,偏距` lines to read for 正算.
    std::function<QString(QWidget& parent)> askListFileToOpen;
    // The LandXML file to export to, and which alignment of a file that
    // holds several to open (nothing: none).
    std::function<QString(QWidget& parent, const QString& suggested)> askLandXmlFileName;
    // A 线元表 file to write (CSV, TSV or PDF, as the filters offer).
    std::function<QString(QWidget& parent, const QString& suggested, const QString& filters)> askSheetFileName;
    std::function<std::optional<QString>(QWidget& parent, const QString& fileName, const QStringList& names)>
        chooseAlignment;
};

// Every box of the route window, a failure or the question about unsaved
// changes, is titled with the window's name; its text says what failed.
inline constexpr const char* kRouteBoxTitle = "路线";

// Above the JD grid, the hint of its rows a new user needs first.
inline constexpr const char* kJdGridLabel =
    "交点表：第一行 BP（起点，须填交点桩号），中间各行 JD（填 R、Ls1、Ls2），最后一行 EP（终点）";

// The question's title and text when the window closes with changes.
inline constexpr const char* kUnsavedTitle = kRouteBoxTitle;
inline constexpr const char* kUnsavedText = "路线已修改，是否保存？";

class RouteWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit RouteWindow(Form1& form, QWidget* parent = nullptr);
    ~RouteWindow() override;
    RouteWindow(const RouteWindow&) = delete;
    RouteWindow& operator=(const RouteWindow&) = delete;
    RouteWindow(RouteWindow&&) = delete;
    RouteWindow& operator=(RouteWindow&&) = delete;

    void setDialogs(RouteWindowDialogs dialogs);

    // Opens a JD table file, a 线元表 file (or a road file with a [线元]
    // section), or an alignment of a LandXML file (.xml; the user chooses
    // among several), whose 线元表 is then edited in the 线元 grid; false
    // (with a message) when it cannot be read or no alignment is chosen.
    bool openFile(const QString& path);
    // 新建: an empty road, typed as a JD table or as its 线元表, with no
    // file yet (unsaved changes are asked about first).
    void newRoad(bool elements);
    // 导出 LandXML…: the road shown, asked for a file, written as LandXML 1.2
    // through the atomic writer; a failure names the path and the reason.
    void exportLandXml();
    // The 线元 grid, shown in place of the JD grid while the road is one by
    // its elements; saved as a 线元表.
    [[nodiscard]] CellGridModel& elementGrid() const { return *elementModel_; }
    [[nodiscard]] QTableView& elementView() const { return *elementView_; }
    [[nodiscard]] bool showsElements() const { return elementRoad_; }
    // Saves to the current file, or asks for one; false when not saved.
    bool save();
    bool saveAs();

    [[nodiscard]] bool isModified() const;
    // Asks about unsaved changes (保存 / 不保存 / 取消); true when the window
    // may go: nothing to save, saved, or not to be saved.
    [[nodiscard]] bool settleChanges();
    [[nodiscard]] const QString& filePath() const { return filePath_; }
    [[nodiscard]] CellGridModel& jdGrid() const { return *jdModel_; }
    [[nodiscard]] CellGridModel& equationGrid() const { return *equationModel_; }
    [[nodiscard]] QTableView& jdView() const { return *jdView_; }
    [[nodiscard]] QTableView& equationView() const { return *equationView_; }
    [[nodiscard]] QListWidget& problemList() const { return *problems_; }
    [[nodiscard]] QTableView& curveTableView() const { return *curveTable_; }
    // The road shown as its 线元表, whatever it came from.
    [[nodiscard]] ElementSheetTab& elementSheet() const { return *elementSheet_; }
    // The 纵断面 grid and the 横断面 form: the road's file's [纵断面] and
    // [横断面] sections, opened and saved with it.
    [[nodiscard]] ProfileTab& profileTab() const { return *profileTab_; }
    // The 竖曲线表 of the 纵断面 tab's profile, beside the 直曲表.
    [[nodiscard]] VerticalCurveTab& verticalCurveTab() const { return *verticalCurves_; }
    // The road's cross-section as the heights, the plan's 路基边缘 and the
    // 横断面图 take it, with a LandXML road's own curves (openedCurves_);
    // nothing for a road without one.
    [[nodiscard]] std::optional<route::CrossSection> roadSection() const;
    // The 超高加宽 tab: the road's file's [超高加宽] and [横坡宽度] sections as
    // grids, opened and saved with it, placed on the road for its heights.
    [[nodiscard]] SuperelevationTab& superelevationTab() const { return *superelevationTab_; }
    // The 路基设计表 of the road shown with its profile and section.
    [[nodiscard]] SubgradeTab& subgradeTab() const { return *subgradeTab_; }
    [[nodiscard]] QUndoStack& undoStack() const { return *undo_; }
    [[nodiscard]] StakePanel& stakePanel() const { return *stakePanel_; }
    [[nodiscard]] ForwardPanel& forwardPanel() const { return *forwardPanel_; }
    [[nodiscard]] ReversePanel& reversePanel() const { return *reversePanel_; }
    [[nodiscard]] QTabWidget& resultTabs() const { return *tabs_; }
    [[nodiscard]] RouteComputation& computation() const { return *computation_; }
    // The last computation shown; null before the first.
    [[nodiscard]] const std::shared_ptr<const ComputedRoute>& shown() const { return shown_; }

    // Grid editing as the tool bar and keys do it, on the grid with the focus
    // (the JD grid when neither has it).
    void copyCells();
    void pasteCells();
    void clearSelectedCells();
    void insertRowAbove();
    void deleteSelectedRows();

    // The 直曲表 out.
    void copyCurveTable();
    void exportCurveTableCsv();
    void exportCurveTablePdf();
    void printCurveTable();

    // The JD of the current row of the JD grid (or of the 直曲表) to the
    // single-curve window; a row without a curve says why.
    void sendToMainWindow();

    // Goes to the cell of the problem shown in the list's row.
    void goToProblem(int listRow);

    // 横断面图… (route_window_section.cpp): the cross-section window of the
    // road shown, made on first use, following every computation, the
    // 纵断面 tab's profile and section and the 反算 input's measured points;
    // null before it is first opened. A station picked elsewhere (a click
    // on the plan) is drawn there while it is open.
    SectionWindow& openSectionView();
    [[nodiscard]] SectionWindow* sectionWindow() const { return sectionWindow_; }
    void showSectionAt(double station);

signals:
    // After every computation shown.
    void routeShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The window's frame (route_window.cpp): its grids, tabs and tool bars
    // put together, each computation handed to every part.
    void buildGrids();
    void buildActions();
    void connectPanelDialogs();
    void gridChanged();
    void showComputed(const std::shared_ptr<const ComputedRoute>& computed);
    // The 纵断面 tab's profile and section to the 竖曲线表, the stake table, 正算 and 反算.
    void heightsChanged();
    void updateTitle();
    void reportFailure(const QString& text);
    // The tabs of results worked out from the road: stakes, 正算, 反算.
    [[nodiscard]] std::array<RoutePanel*, 3> resultPanels() const;
    // The JD grid and its problems list (route_window_jd_grid.cpp).
    [[nodiscard]] static QStringList jdGridHeadings();
    void buildJdGrid();
    void buildProblemList();
    [[nodiscard]] std::vector<JdGridRow> jdRows() const;
    void showProblems(const ComputedRoute& computed);
    // The status line: points computed, or errors, and the warnings and
    // notes counted apart.
    void showStatus(const ComputedRoute& computed);
    // The 断链 grid (route_window_equations.cpp).
    [[nodiscard]] static QStringList equationGridHeadings();
    void buildEquationGrid();
    [[nodiscard]] std::vector<EquationGridRow> equationRows() const;
    // The 线元 grid (route_window_elements.cpp): the road's grid is it or the
    // JD grid.
    void buildElementGrid();
    void addNewRoadActions(QToolBar& bar);
    [[nodiscard]] CellGridModel& roadModel() const;
    [[nodiscard]] QTableView& roadView() const;
    [[nodiscard]] bool openElementReading(const QString& path, const route::JdTableReading& reading,
                                          OpenedRoad cells);
    // The 线元 grid filled and shown, and `computed` shown with it (null:
    // the cells computed); the file's other sections ([纵断面], [横断面])
    // shown in the 纵断面 tab, to be saved with it.
    void showElementRoad(QList<QStringList> cells, QList<QStringList> equations, const route::ElementTable& sections,
                         const std::shared_ptr<ComputedRoute>& computed);
    // The grids' views and their editing (route_window_editing.cpp).
    [[nodiscard]] QTableView* makeGridView(CellGridModel* model, const char* name);
    [[nodiscard]] QTableView& focusedGrid() const;
    [[nodiscard]] CellGridModel& modelOf(const QTableView& view) const;
    // The files and their dialogs (route_window_files.cpp).
    [[nodiscard]] static RouteWindowDialogs defaultDialogs();
    void rememberRecentFile(const QString& path);
    void fillRecentMenu();
    [[nodiscard]] bool writeFile(const QString& path);
    // The 线元 grid as the file's bytes: the 线元表 with its 断链 and the
    // sections it came with, or the cells as typed while some do not read.
    [[nodiscard]] QByteArray elementFileBytes() const;
    // Another road opened from `fileName`: nothing of the road before stays
    // on show, to be sent or written.
    void roadReplaced(const QString& fileName);
    // True when a save can write the JD rows in a head read from a file or
    // a pasted sheet.
    [[nodiscard]] bool hasReadHead() const;
    // A road read from LandXML (route_window_landxml.cpp).
    bool openLandXmlFile(const QString& path);
    void showElements(bool elements);
    // The 横断面图… item of the 窗口 menu, and the road handed to the
    // section window when it is open.
    void addSectionViewAction(QMenu& windows);
    void updateSectionView();
    // The 超高加宽 and 路基设计表 tabs made and added after the other tabs
    // (route_window_section.cpp), and brought up to date with the road, its
    // profile and the normal section before the heights are handed on.
    void buildSuperelevationTab();
    void placeSuperelevation();

    Form1& form_;
    RouteWindowDialogs dialogs_;
    QUndoStack* undo_ = nullptr;
    CellGridModel* jdModel_ = nullptr;
    CellGridModel* equationModel_ = nullptr;
    QTableView* jdView_ = nullptr;
    QTableView* equationView_ = nullptr;
    QListWidget* problems_ = nullptr;
    CurveTableTab* curveTable_ = nullptr;
    ElementSheetTab* elementSheet_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    StakePanel* stakePanel_ = nullptr;
    ForwardPanel* forwardPanel_ = nullptr;
    ReversePanel* reversePanel_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    RouteComputation* computation_ = nullptr;
    std::shared_ptr<const ComputedRoute> shown_;
    QString filePath_;
    QString routeName_;
    QLabel* gridLabel_ = nullptr;
    // The head of the JD table file opened (null for none), its columns
    // the ones a save writes.
    std::shared_ptr<const route::JdTableHead> fileHead_;
    // A LandXML road's superelevation and widening, placed on its stations
    // by the file (no 超高加宽 row holds them): the road's section takes
    // them where the 超高加宽 tab places no curve of its own, as the command
    // line does; none for a road of any other file.
    std::vector<route::CurveSuperelevation> openedCurves_;
    ProfileTab* profileTab_ = nullptr;
    VerticalCurveTab* verticalCurves_ = nullptr;
    CellGridModel* elementModel_ = nullptr;
    QTableView* elementView_ = nullptr;
    bool elementRoad_ = false;
    SectionWindow* sectionWindow_ = nullptr;
    SuperelevationTab* superelevationTab_ = nullptr;
    SubgradeTab* subgradeTab_ = nullptr;
};

// The folder 打开… starts in: that of the road last opened or saved while
// it is still there, the home folder otherwise.
[[nodiscard]] QString routeStartFolder();

// Adds 路线… (Ctrl+R) to the window and to both report boxes' context menus.
void attachRouteWindow(Form1& form);

// The form's route window, made on first use, shown and raised.
RouteWindow& openRouteWindow(Form1& form);

}  // namespace tav::route_window
