/*
 * Shows a route's vertical curve table and gives it out through the clipboard, a file, a PDF or a
 * printer. setProfile is where data enters: it keeps the route and profile, makes the row texts,
 * and shows either the rows or a note saying why there are none. Each output first asks haveTable,
 * which refuses when there are no rows or the route is being recomputed; past that check the route
 * is present and computed, and the outputs dereference it on that ground. Refusals and failures
 * leave through the failed signal, while a cancelled dialog ends quietly.
 */
#include "vertical_curve_tab.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "table_pages.h"
#include "text_table_model.h"
#include "vertical_curve_table.h"
#include "whole_file.h"

namespace tav::route_window {

namespace {

const QString kTableTitle = QStringLiteral("竖曲线表");

QStringList texts(const route::VerticalCurveTableRow& row)
{
    QStringList cells;
    for (const std::string& cell : row) cells.append(QString::fromStdString(cell));
    return cells;
}

// The design document's grouped headings over the 竖曲线表's columns.
std::vector<SheetGroup> verticalCurveGroups()
{
    using C = route::VerticalCurveColumn;
    const auto at = [](C column) { return static_cast<std::size_t>(column); };
    // Each entry gives a first column, the number of columns it spans and the words over them. The
    // spans count on neighbouring columns staying in order: 4 from Convexity covers 凸凹, R, T and
    // E.
    return {{at(C::Convexity), 4, "竖曲线要素（m）"},
            {at(C::Start), 2, "竖曲线起终点"},
            {at(C::GradeBehind), 2, "前坡"},
            {at(C::GradeAhead), 2, "后坡"},
            {at(C::ExtremeChainage), 2, "最高（低）点"}};
}

}  // namespace

// Stops at the first cell that is not just white space; no rows, or rows without cells, give
// false.
bool anyTypedCell(const QList<QStringList>& rows)
{
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            if (!cell.trimmed().isEmpty()) return true;
    return false;
}

VerticalCurveTab::VerticalCurveTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("verticalCurveTab"));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("verticalCurveNote"));
    note_->setWordWrap(true);
    model_ = new TextTableModel(this);
    // The headings go in at once, so the columns are there even while the table is empty.
    model_->setTable(texts(route::verticalCurveTableHeadings()), {});
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("verticalCurveTable"));
    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    // With this policy the view builds its context menu from its own actions, so add() below only
    // has to attach them.
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Each output is a button above the table and an entry of its menu.
    auto* buttons = new QHBoxLayout;
    const auto add = [this, buttons](const QString& text, const char* name, void (VerticalCurveTab::*slot)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        view_->addAction(action);
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
        // The button triggers the action instead of calling the slot, so menu and button share one
        // connection to it.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(button);
    };
    add(QStringLiteral("复制竖曲线表"), "verticalCurveCopy", &VerticalCurveTab::copyTable);
    add(QStringLiteral("导出 CSV/TSV/HTML…"), "verticalCurveExport", &VerticalCurveTab::exportTable);
    add(QStringLiteral("打印…"), "verticalCurvePrint", &VerticalCurveTab::printTable);
    add(QStringLiteral("导出 PDF…"), "verticalCurvePdf", &VerticalCurveTab::exportPdf);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(note_);
    layout->addWidget(view_, 1);
    // Begins in the empty state with its note set. This must come last, since setProfile uses the
    // note, the model and the view made above.
    setProfile(nullptr, {}, false);
}

void VerticalCurveTab::setProfile(std::shared_ptr<const ComputedRoute> route, route::Profile profile, bool given)
{
    // A new computation has arrived, so the outputs that routeChanging() held back are allowed
    // again.
    changing_ = false;
    route_ = std::move(route);
    profile_ = std::move(profile);
    rows_.clear();
    // The null test must come first, as the next one dereferences the route. All three conditions
    // are needed before rows can be made.
    const bool placed = route_ != nullptr && route_->computed && !profile_.pvis.empty();
    if (placed) {
        for (const route::VerticalCurveTableRow& row : route::verticalCurveTableCells(profile_, route_->stations, "."))
            rows_.append(texts(row));
        // The cases below are tried in order: no profile typed in comes before a missing route,
        // and what remains is a profile that came empty although the route was computed.
        note_->clear();
    } else if (!given) {
        note_->setText(QStringLiteral("道路没有纵断面：在“纵断面”页填写变坡点表（或打开带 [纵断面] 的道路文件）后，"
                                      "这里列出竖曲线表。"));
    } else if (route_ == nullptr || !route_->computed) {
        note_->setText(QStringLiteral("路线有错误或尚未算出：竖曲线表待路线算出后列出。"));
    } else {
        note_->setText(QStringLiteral("纵断面有错误（见“纵断面”页的问题列表）：改正后列出竖曲线表。"));
    }
    note_->setVisible(!placed);
    // The model gets its own list, while rows_ stays here for haveTable and for the PDF and print
    // sheets, which point to it.
    model_->setTable(texts(route::verticalCurveTableHeadings()), rows_);
    // Limits how many rows are measured for the column widths, so a long table stays quick; a
    // wider cell further down may not fit its column.
    view_->horizontalHeader()->setResizeContentsPrecision(200);
    view_->resizeColumnsToContents();
}

QString VerticalCurveTab::note() const { return note_->text(); }

bool VerticalCurveTab::haveTable(const QString& what)
{
    // The empty table is tested first so that the message can end with the note's reason: 复制 gives
    // 没有可复制的竖曲线表 and then the note.
    if (rows_.isEmpty()) {
        emit failed(QStringLiteral("没有可%1的竖曲线表：").arg(what) + note());
        return false;
    }
    // The rows still belong to the road before the edit, so giving them out now would pair an old
    // table with a changed route.
    if (changing_) {
        emit failed(QStringLiteral("路线已修改，竖曲线表正在按修改后的路线重新计算：请稍候再试。"));
        return false;
    }
    return true;
}

QString VerticalCurveTab::suggested(const QString& suffix) const
{
    QString name = projectName_.isEmpty() ? QStringLiteral("路线") : projectName_;
    // A project named "A · B" is suggested as "A-B-竖曲线表.csv" in the home folder.
    name.replace(QStringLiteral(" · "), QStringLiteral("-"));
    return QDir::home().filePath(name + QStringLiteral("-竖曲线表") + suffix);
}

// Expects the suffix in lower case and without its dot, and a non-null route. Any suffix not
// matched below, or none at all, gets CSV.
std::string VerticalCurveTab::fileBytes(const QString& suffix) const
{
    if (suffix == QStringLiteral("tsv") || suffix == QStringLiteral("txt"))
        return route::verticalCurveTableTsv(profile_, route_->stations, ".");
    if (suffix == QStringLiteral("html") || suffix == QStringLiteral("htm"))
        return route::verticalCurveTableHtml(profile_, route_->stations, ".");
    return route::verticalCurveTableCsv(profile_, route_->stations);
}

void VerticalCurveTab::copyTable()
{
    if (!haveTable(QStringLiteral("复制"))) return;
    // The clipboard takes ownership of the mime data, so it is not deleted here. It carries both
    // forms, and the program pasted into picks the one it can use.
    auto* mime = new QMimeData;
    mime->setText(QString::fromStdString(route::verticalCurveTableTsv(profile_, route_->stations, ".")));
    mime->setHtml(QString::fromStdString(route::verticalCurveTableHtml(profile_, route_->stations, ".")));
    QApplication::clipboard()->setMimeData(mime);
}

void VerticalCurveTab::exportTable()
{
    // haveTable has already reported its reason when it refuses; without a function to ask for the
    // file name the export just ends.
    if (!haveTable(QStringLiteral("导出")) || !ask_) return;
    const QString path = ask_(*window(), suggested(QStringLiteral(".csv")),
                              QStringLiteral("CSV 表格 (*.csv);;制表符分隔 (*.tsv *.txt);;HTML 表格 (*.html *.htm)"));
    if (path.isEmpty()) return;
    // The contents follow the suffix of the chosen path, not the filter picked in the dialog:
    // "a.TSV" is lowered to "tsv" and written tab-separated.
    const QString why = writeWholeFile(path, fileBytes(QFileInfo(path).suffix().toLower()));
    if (!why.isEmpty()) emit failed(why);
}

void VerticalCurveTab::exportPdf()
{
    if (!haveTable(QStringLiteral("导出")) || !ask_) return;
    const QString path = ask_(*window(), suggested(QStringLiteral(".pdf")), QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty()) return;
    // The sheet keeps the address of rows_, so rows_ must not be refilled before the writing
    // returns.
    const TableSheet sheet{kTableTitle, projectName_, roadAboutLines(*route_), verticalCurveGroups(),
                           model_->headings(), &rows_};
    const QString why = writeTableSheetPdf(*window(), path, sheet);
    if (!why.isEmpty()) emit failed(why);
}

void VerticalCurveTab::printTable()
{
    if (!haveTable(QStringLiteral("打印"))) return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so it starts from A4 landscape and whatever the user changes
    // there still counts.
    setA4Landscape(printer);
    QPrintDialog dialog(&printer, window());
    dialog.setWindowTitle(QStringLiteral("打印竖曲线表"));
    if (dialog.exec() != QDialog::Accepted) return;
    const TableSheet sheet{kTableTitle, projectName_, roadAboutLines(*route_), verticalCurveGroups(),
                           model_->headings(), &rows_};
    // Uses the printer the dialog has just set up, so its page range and other choices reach the
    // pages.
    const QString why = printTableSheet(*window(), printer, sheet);
    if (!why.isEmpty()) emit failed(why);
}

}  // namespace tav::route_window
