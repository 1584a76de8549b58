/*
 * Turns a computed road into the rows of the 线元表, shows them read-only and gives them out through
 * the context menu. setRoute keeps the route with its rows and fills the model. PDF and print are
 * laid out from those kept rows, while the copy and the CSV/TSV are written afresh from the
 * route's alignment and stations. Each output first asks haveRoad, which refuses while no computed
 * road is there or while routeChanging has marked the shown one as out of date; the next setRoute
 * lifts that mark.
 */
#include "element_sheet_tab.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>

#include "element_sheet.h"
#include "parallel_rows.h"
#include "table_pages.h"
#include "text_table_model.h"
#include "whole_file.h"

namespace tav::route_window {

namespace {

QStringList texts(const route::ElementSheetRow& row)
{
    QStringList cells;
    for (const std::string& cell : row) cells.append(QString::fromStdString(cell));
    return cells;
}

const QString kSheetTitle = QStringLiteral("线元表");

}  // namespace

QList<QStringList> elementSheetRows(const ComputedRoute& route)
{
    // Made element by element on a few threads at once, a row where the
    // sheet prints one (route::elementSheetCells's rows, in order).
    QList<QStringList> rows;
    if (!route.computed) return rows;
    const std::vector<route::Element>& elements = route.route.alignment.elements;
    // One slot per element, so the threads write to separate indices without a lock. An empty slot
    // is an element without a row: if the second of three yields none, slots 0 and 2 become rows 0
    // and 1. The slots are read right after the call below, which must therefore not return before
    // its ranges are done.
    std::vector<std::optional<QStringList>> made(elements.size());
    makeRowsInParallel(elements.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            if (const std::optional<route::ElementSheetRow> row = route::elementSheetRow(elements[i], route.stations, "."))
                made[i] = texts(*row);
    });
    rows.reserve(static_cast<qsizetype>(elements.size()));
    for (const std::optional<QStringList>& row : made)
        if (row) rows.append(*row);
    return rows;
}

ElementSheetTab::ElementSheetTab(QWidget* parent) : QTableView(parent)
{
    model_ = new TextTableModel(this);
    model_->setTable(texts(route::elementSheetHeadings()), {});
    setObjectName(QStringLiteral("elementSheet"));
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto add = [this](const QString& text, const char* name, void (ElementSheetTab::*slot)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    add(QStringLiteral("复制线元表"), "elementSheetCopy", &ElementSheetTab::copySheet);
    add(QStringLiteral("导出线元表 CSV/TSV…"), "elementSheetExport", &ElementSheetTab::exportSheet);
    add(QStringLiteral("打印线元表…"), "elementSheetPrint", &ElementSheetTab::printSheet);
    add(QStringLiteral("导出线元表 PDF…"), "elementSheetPdf", &ElementSheetTab::exportPdf);
}

void ElementSheetTab::setRoute(std::shared_ptr<const ComputedRoute> route)
{
    changing_ = false;
    route_ = std::move(route);
    rows_.clear();
    // A computation may bring its rows ready made; otherwise they are worked out here, while the
    // caller waits. A null route leaves the table with its headings alone.
    if (route_ != nullptr) rows_ = route_->elementSheet != nullptr ? *route_->elementSheet : elementSheetRows(*route_);
    model_->setTable(texts(route::elementSheetHeadings()), rows_);
    // Widths are judged from a sample of 200 rows, not the whole sheet, so a long road is quick to
    // show. It has to be set before the resize that uses it.
    horizontalHeader()->setResizeContentsPrecision(200);
    resizeColumnsToContents();
}

// The outputs use route_ without testing it again, so each must return when this gives false.
// `what` is the verb placed in the message, such as 复制.
bool ElementSheetTab::haveRoad(const QString& what)
{
    if (route_ == nullptr || !route_->computed) {
        emit failed(QStringLiteral("没有可%1的线元表：路线尚未计算完成或有错误。").arg(what));
        return false;
    }
    if (changing_) {
        emit failed(QStringLiteral("路线已修改，线元表正在按修改后的路线重新计算：请稍候再试。"));
        return false;
    }
    return true;
}

QString ElementSheetTab::suggested(const QString& suffix) const
{
    QString name = projectName_.isEmpty() ? QStringLiteral("路线") : projectName_;
    // With the suffix .csv, a project “A · B” is suggested as “A-B-线元表.csv” in the home folder.
    name.replace(QStringLiteral(" · "), QStringLiteral("-"));
    return QDir::home().filePath(name + QStringLiteral("-线元表") + suffix);
}

void ElementSheetTab::copySheet()
{
    if (!haveRoad(QStringLiteral("复制"))) return;
    // The clipboard takes ownership of this object, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setText(QString::fromStdString(route::elementSheetTsv(route_->route.alignment, route_->stations, ".")));
    mime->setHtml(QString::fromStdString(route::elementSheetHtml(route_->route.alignment, route_->stations, ".")));
    QApplication::clipboard()->setMimeData(mime);
}

void ElementSheetTab::exportSheet()
{
    if (!haveRoad(QStringLiteral("导出")) || !ask_) return;
    const QString path = ask_(*window(), suggested(QStringLiteral(".csv")),
                              QStringLiteral("CSV 表格 (*.csv);;制表符分隔 (*.tsv *.txt)"));
    if (path.isEmpty()) return;
    // Lower-cased so that .TSV counts as .tsv. Any other suffix, or none, gets CSV.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::string bytes = suffix == QStringLiteral("tsv") || suffix == QStringLiteral("txt")
                                  ? route::elementSheetTsv(route_->route.alignment, route_->stations, ".")
                                  : route::elementSheetCsv(route_->route.alignment, route_->stations);
    const QString why = writeWholeFile(path, QByteArray::fromStdString(bytes));
    if (!why.isEmpty()) emit failed(why);
}

void ElementSheetTab::exportPdf()
{
    if (!haveRoad(QStringLiteral("导出")) || !ask_) return;
    const QString path = ask_(*window(), suggested(QStringLiteral(".pdf")), QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty()) return;
    // The sheet holds a pointer to rows_, not a copy, so rows_ must stay as it is until the
    // writing returns.
    const TableSheet sheet{kSheetTitle, projectName_, roadAboutLines(*route_), {}, model_->headings(), &rows_};
    const QString why = writeTableSheetPdf(*window(), path, sheet);
    if (!why.isEmpty()) emit failed(why);
}

void ElementSheetTab::printSheet()
{
    if (!haveRoad(QStringLiteral("打印"))) return;
    QPrinter printer(QPrinter::HighResolution);
    setA4Landscape(printer);
    QPrintDialog dialog(&printer, window());
    dialog.setWindowTitle(QStringLiteral("打印线元表"));
    if (dialog.exec() != QDialog::Accepted) return;
    const TableSheet sheet{kSheetTitle, projectName_, roadAboutLines(*route_), {}, model_->headings(), &rows_};
    const QString why = printTableSheet(*window(), printer, sheet);
    if (!why.isEmpty()) emit failed(why);
}

}  // namespace tav::route_window
