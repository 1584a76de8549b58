// The route window's JD grid with its problems list: the grid's columns and
// rows as the computation reads them, the problems of each computation
// listed and marked on their cells (a click goes to the cell), and the JD of
// the current row sent to the single-curve window.

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTableView>

#include "cell_grid_model.h"
#include "curve_table_tab.h"
#include "form1.h"
#include "jd_grid_table.h"
#include "profile_tab.h"
#include "route_window.h"
#include "send_to_main_window.h"
#include "superelevation_tab.h"
#include "window_curve_table.h"

namespace tav::route_window {

namespace {

// Where a problem of the list lies: which grid, its row and column (-1:
// the row as a whole).
constexpr int kGridRole = Qt::UserRole + 1;
constexpr int kRowRole = Qt::UserRole + 2;
constexpr int kColumnRole = Qt::UserRole + 3;
constexpr int kJdGrid = 0;
constexpr int kEquationGrid = 1;

// The equations' own problems point into the 断链 grid.
bool isEquationProblem(route::ProblemKind kind)
{
    return kind == route::ProblemKind::EquationOutOfOrder || kind == route::ProblemKind::EquationNotOnRoute ||
           kind == route::ProblemKind::EquationInsideCurve;
}

// A problem's mark on its cells and the word its line in the list opens
// with: a note (a figure within its printing's rounding) the quietest.
CellMark markOf(route::Severity severity)
{
    switch (severity) {
    case route::Severity::Error: return CellMark::Error;
    case route::Severity::Warning: return CellMark::Warning;
    case route::Severity::Note: return CellMark::Note;
    }
    return CellMark::Warning;
}

QString severityWord(route::Severity severity)
{
    switch (severity) {
    case route::Severity::Error: return QStringLiteral("错误：");
    case route::Severity::Warning: return QStringLiteral("警告：");
    case route::Severity::Note: return QStringLiteral("注：");
    }
    return QStringLiteral("警告：");
}

}  // namespace

QStringList RouteWindow::jdGridHeadings()
{
    return {QStringLiteral("交点号"), QStringLiteral("X"),  QStringLiteral("Y"),
            QStringLiteral("交点桩号"), QStringLiteral("R"),  QStringLiteral("Ls1"),
            QStringLiteral("Ls2"),  QStringLiteral("A1"), QStringLiteral("A2")};
}

void RouteWindow::buildJdGrid()
{
    jdModel_ = new CellGridModel(jdGridHeadings(), *undo_, this);
    jdModel_->setPalette(palette());
    QList<QStringList> empty;
    for (int i = 0; i < 3; ++i) empty.append(QStringList());
    jdModel_->resetRows(empty);
    jdView_ = makeGridView(jdModel_, "jdGrid");
    jdView_->horizontalHeader()->resizeSection(0, 80);
}

void RouteWindow::buildProblemList()
{
    problems_ = new QListWidget(this);
    problems_->setObjectName(QStringLiteral("problemList"));
    problems_->setWordWrap(true);
    connect(problems_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { goToProblem(problems_->row(item)); });
    connect(problems_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { goToProblem(problems_->row(item)); });
}

std::vector<JdGridRow> RouteWindow::jdRows() const { return rowsOf<JdGridRow>(*jdModel_); }

void RouteWindow::showProblems(const ComputedRoute& computed)
{
    problems_->clear();
    // The road's grid: the JD grid, or the 线元 grid of a road by its
    // elements, whose problems name their element column.
    CellGridModel& road = roadModel();
    const int roadColumns = road.columnCount();
    QList<QList<CellMark>> roadMarks(road.rowCount());
    QList<QList<CellMark>> equationMarks(equationModel_->rowCount());
    const auto markCell = [](QList<QList<CellMark>>& marks, int row, int column, int columns, CellMark mark) {
        if (row < 0 || row >= marks.size()) return;
        if (marks[row].isEmpty()) marks[row] = QList<CellMark>(columns, CellMark::None);
        const int first = column < 0 ? 0 : column;
        const int last = column < 0 ? columns - 1 : column;
        for (int c = first; c <= last; ++c)
            if (static_cast<int>(marks[row][c]) < static_cast<int>(mark)) marks[row][c] = mark;
    };
    const auto add = [&](const route::RouteProblem& problem, bool equation) {
        QString text = QString::fromStdString(route::problemText(problem));
        if (equation) text = QStringLiteral("断链 ") + text;
        // A line of the list is laid out whole, wrapped, at every paint: one
        // of thousands of characters (a JD named with a pasted text) stopped
        // the window.
        constexpr qsizetype kLongestLine = 300;
        if (text.size() > kLongestLine) text = text.left(kLongestLine) + QChar(0x2026);
        const CellMark mark = markOf(problem.severity);
        auto* item = new QListWidgetItem(severityWord(problem.severity) + text);
        int column = -1;
        if (equation) {
            if (problem.hasColumn && problem.column == route::JdColumn::EquationAhead)
                column = static_cast<int>(EquationGridColumn::Ahead);
            else
                column = static_cast<int>(EquationGridColumn::Back);
        } else if (problem.elementColumn) {
            column = static_cast<int>(*problem.elementColumn);
        } else if (problem.hasColumn) {
            // A check column of the opened table is not in the grid: the
            // row's JD name stands for it.
            JdGridColumn grid = JdGridColumn::Name;
            if (!gridColumn(problem.column, grid)) grid = JdGridColumn::Name;
            column = static_cast<int>(grid);
        }
        item->setData(kGridRole, equation ? kEquationGrid : kJdGrid);
        item->setData(kRowRole, problem.row - 1);
        item->setData(kColumnRole, column);
        item->setForeground(palette().color(QPalette::Text));
        item->setBackground(markColour(mark, palette().color(QPalette::Base)));
        problems_->addItem(item);
        if (equation)
            markCell(equationMarks, problem.row - 1, column, static_cast<int>(kEquationGridColumns), mark);
        else
            markCell(roadMarks, problem.row - 1, column, roadColumns, mark);
    };
    for (const route::RouteProblem& p : computed.reading.problems) add(p, false);
    for (const route::RouteProblem& p : computed.reading.equationProblems) add(p, true);
    for (const route::RouteProblem& p : computed.route.problems) add(p, isEquationProblem(p.kind));
    // The grid not shown keeps no marks of another road.
    (elementRoad_ ? jdModel_ : elementModel_)->setMarks({});
    road.setMarks(std::move(roadMarks));
    equationModel_->setMarks(std::move(equationMarks));
}

void RouteWindow::showStatus(const ComputedRoute& computed)
{
    int errors = 0;
    int warnings = 0;
    int notes = 0;
    const auto count = [&](const std::vector<route::RouteProblem>& list) {
        for (const route::RouteProblem& p : list) {
            switch (p.severity) {
            case route::Severity::Error: ++errors; break;
            case route::Severity::Warning: ++warnings; break;
            case route::Severity::Note: ++notes; break;
            }
        }
    };
    count(computed.reading.problems);
    count(computed.reading.equationProblems);
    count(computed.route.problems);
    // The 纵断面 and 超高加宽 tabs' problems are the road's too.
    count(profileTab_->shownProblems());
    count(superelevationTab_->shownProblems());
    // Figures within their printing's rounding are counted apart, not as
    // warnings.
    const QString noted = notes > 0 ? QStringLiteral("；%1 个注（在末位舍入范围内）").arg(notes) : QString();
    if (computed.computed && computed.elements)
        statusLine_->setText(
            QStringLiteral("已计算 %1 个线元；%2 个警告").arg(computed.route.alignment.elements.size()).arg(warnings) + noted);
    else if (computed.computed)
        statusLine_->setText(QStringLiteral("已计算 %1 个点；%2 个警告").arg(curveTable_->model()->rowCount()).arg(warnings) +
                             noted);
    else
        statusLine_->setText(QStringLiteral("%1 个错误，未能计算；%2 个警告").arg(errors).arg(warnings) + noted);
}

void RouteWindow::goToProblem(int listRow)
{
    QListWidgetItem* item = problems_->item(listRow);
    if (item == nullptr) return;
    QTableView* view = item->data(kGridRole).toInt() == kEquationGrid ? equationView_ : &roadView();
    const int row = item->data(kRowRole).toInt();
    const int column = item->data(kColumnRole).toInt();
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

void RouteWindow::sendToMainWindow()
{
    if (shown_ == nullptr) {
        reportFailure(QStringLiteral("路线尚未计算完成，请稍候再送。"));
        return;
    }
    if (shown_->elements) {
        reportFailure(QStringLiteral("按线元输入的路线没有交点，不能送到主窗口。"));
        return;
    }
    // The grid row of the current cell, or the 直曲表's current row.
    int gridRow = -1;
    if (curveTable_->hasFocus() && curveTable_->currentIndex().isValid()) {
        const CurveTable table = curveTable(*shown_);
        const int r = curveTable_->currentIndex().row();
        if (r < table.gridRows.size()) gridRow = table.gridRows[r];
    } else if (jdView_->currentIndex().isValid()) {
        gridRow = jdView_->currentIndex().row() + 1;
    }
    int curveIndex = -1;
    for (std::size_t i = 0; i < shown_->route.curves.size(); ++i) {
        const route::JdCurve& curve = shown_->route.curves[i];
        if (shown_->reading.table.rows[static_cast<std::size_t>(curve.row)].sourceRow == gridRow)
            curveIndex = static_cast<int>(i);
    }
    MainWindowBoxes boxes;
    QString why;
    if (gridRow < 0) why = QStringLiteral("请先在交点表中选中一个交点。");
    if (gridRow < 0 || !mainWindowBoxes(*shown_, curveIndex, boxes, why)) {
        reportFailure(why);
        return;
    }
    fillMainWindow(form_, boxes);
    form_.raise();
    form_.activateWindow();
    QString sent = QStringLiteral("已送到主窗口：按“计算”得到该曲线的报告");
    if (!boxes.backNote.isEmpty()) sent += QStringLiteral("（%1）").arg(boxes.backNote);
    statusLine_->setText(sent);
    if (!boxes.caution.isEmpty()) reportFailure(boxes.caution);
}

}  // namespace tav::route_window
