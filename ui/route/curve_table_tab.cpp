/*
 * Shows a computed route as a read-only table and puts the same table on the clipboard, into a CSV
 * or PDF file, or on paper. setRoute fills the view and keeps the route; the outputs build their
 * content afresh from that route, not from the view's model. Each output first asks
 * tableIsCurrent, which refuses while no computed route is held or while a change announced by
 * routeChanging still waits for its setRoute. A cancelled dialog ends an output without a message.
 */
#include "curve_table_tab.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>

#include "table_pages.h"
#include "text_table_model.h"
#include "whole_file.h"
#include "window_curve_table.h"

namespace tav::route_window {

CurveTableTab::CurveTableTab(QWidget* parent) : QTableView(parent)
{
    model_ = new TextTableModel(this);
    model_->setTable(curveTableHeadings(), {});
    setObjectName(QStringLiteral("curveTable"));
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CurveTableTab::setRoute(std::shared_ptr<const ComputedRoute> route)
{
    changing_ = false;
    route_ = std::move(route);
    if (route_ == nullptr) {
        model_->setTable(curveTableHeadings(), {});
        return;
    }
    const CurveTable table = curveTable(*route_);
    model_->setTable(table.headings, table.rows);
    // At most 200 rows are measured for the column widths, which bounds the work on a long table;
    // it must be set before the resize that uses it.
    horizontalHeader()->setResizeContentsPrecision(200);
    resizeColumnsToContents();
}

// True also means that route_ is not null, which the outputs rely on when they dereference it.
// When both refusals apply, the caller's `nothing` is the one sent.
bool CurveTableTab::tableIsCurrent(const QString& nothing)
{
    if (route_ == nullptr || !route_->computed) {
        emit failed(nothing);
        return false;
    }
    if (changing_) {
        emit failed(QStringLiteral("路线已修改，直曲表正在按修改后的路线重新计算：请稍候再试。"));
        return false;
    }
    return true;
}

void CurveTableTab::copyTable()
{
    if (!tableIsCurrent(QStringLiteral("没有可复制的直曲表：请先改正表中的错误。"))) return;
    auto* mime = new QMimeData;
    mime->setText(curveTableTsv(*route_));
    mime->setHtml(curveTableHtml(*route_));
    // The clipboard takes ownership of the mime data, so it has no parent and is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

void CurveTableTab::exportCsv(const QString& routeName, const AskTableFileName& ask)
{
    if (!tableIsCurrent(QStringLiteral("没有可导出的直曲表：请先改正表中的错误。"))) return;
    const QString suggested = QDir::home().filePath((routeName.isEmpty() ? QStringLiteral("路线") : routeName) +
                                                    QStringLiteral("-直曲表.csv"));
    const QString path = ask(*window(), suggested);
    if (path.isEmpty()) return;
    const QString why = writeWholeFile(path, curveTableCsv(*route_));
    if (!why.isEmpty()) emit failed(why);
}

namespace {

// The design document's grouped headings over the 直曲表's columns.
std::vector<SheetGroup> curveTableGroups()
{
    // First column, number of columns, title: the second group starts at 5 and spans 9, so the
    // next starts at 14. The numbers must change with the table's columns.
    return {{1, 2, "交点坐标"}, {5, 9, "曲线要素值（m）"}, {14, 5, "曲线主点桩号"}, {19, 3, "直线长度及方向"}};
}

}  // namespace

void CurveTableTab::exportPdf(const QString& routeName, const AskTableFileName& ask)
{
    if (!tableIsCurrent(QStringLiteral("没有可导出的直曲表：请先改正表中的错误。"))) return;
    const QString suggested = QDir::home().filePath((routeName.isEmpty() ? QStringLiteral("路线") : routeName) +
                                                    QStringLiteral("-直曲表.pdf"));
    const QString path = ask(*window(), suggested);
    if (path.isEmpty()) return;
    const CurveTable table = curveTable(*route_);
    // The sheet only points at the rows, so `table` must live until the writing is done.
    const TableSheet sheet{QStringLiteral("直曲表"), routeName, roadAboutLines(*route_), curveTableGroups(),
                           table.headings, &table.rows};
    const QString why = writeTableSheetPdf(*window(), path, sheet);
    if (!why.isEmpty()) emit failed(why);
}

void CurveTableTab::printTable(const QString& routeName)
{
    if (!tableIsCurrent(QStringLiteral("没有可打印的直曲表：请先改正表中的错误。"))) return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog, which is built on this printer and so starts from A4 landscape.
    setA4Landscape(printer);
    QPrintDialog dialog(&printer, window());
    dialog.setWindowTitle(QStringLiteral("打印直曲表"));
    if (dialog.exec() != QDialog::Accepted) return;
    const CurveTable table = curveTable(*route_);
    const TableSheet sheet{QStringLiteral("直曲表"), routeName, roadAboutLines(*route_), curveTableGroups(),
                           table.headings, &table.rows};
    const QString why = printTableSheet(*window(), printer, sheet);
    if (!why.isEmpty()) emit failed(why);
}

}  // namespace tav::route_window
