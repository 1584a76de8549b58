/*
 * Computes the subgrade table of one road at the interval in the spin box, shows it, and copies,
 * exports or prints it. setRoad and a changed interval both end in rebuild, which fills stakes_
 * and makes rows_, the cell texts, from them. The clipboard and the CSV and TSV files are written
 * from stakes_, while the view, the PDF and the print take rows_, so the two must be filled
 * together. Each output asks haveTable first, and failures go out through the failed signal.
 */
#include "subgrade_tab.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableView>
#include <QVBoxLayout>

#include "stake_panel.h"
#include "subgrade_stakes.h"
#include "table_pages.h"
#include "text_table_model.h"
#include "whole_file.h"

namespace tav::route_window {

namespace {

const QString kTitle = QStringLiteral("路基设计表");

QStringList texts(const route::SubgradeTableRow& row)
{
    QStringList cells;
    for (const std::string& cell : row) cells.append(QString::fromStdString(cell));
    return cells;
}

}  // namespace

SubgradeTab::SubgradeTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("subgradeTab"));
    model_ = new TextTableModel(this);
    // Headings without rows, so the columns are named before the first road arrives.
    model_->setTable(texts(route::subgradeTableHeadings()), {});
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("subgradeTable"));
    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The view's ActionsContextMenu policy builds its menu from the actions added to the view, in
    // the order of the calls below.
    const auto add = [this](const QString& text, const char* name, void (SubgradeTab::*slot)()) {
        auto* action = new QAction(text, view_);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        view_->addAction(action);
    };
    add(QStringLiteral("复制路基设计表"), "subgradeCopy", &SubgradeTab::copyTable);
    add(QStringLiteral("导出路基设计表 CSV/TSV…"), "subgradeExport", &SubgradeTab::exportTable);
    add(QStringLiteral("打印路基设计表…"), "subgradePrint", &SubgradeTab::printTable);
    add(QStringLiteral("导出路基设计表 PDF…"), "subgradePdf", &SubgradeTab::exportPdf);

    // 20 m as route sections takes it when --interval is not given.
    interval_ = new QDoubleSpinBox(this);
    interval_->setObjectName(QStringLiteral("subgradeInterval"));
    interval_->setRange(0.1, 100000);
    interval_->setDecimals(3);
    interval_->setValue(20);
    interval_->setSuffix(QStringLiteral(" m"));
    // Connected after setValue, so the starting 20 m does not run rebuild while note_ is still
    // null.
    connect(interval_, &QDoubleSpinBox::valueChanged, this, &SubgradeTab::rebuild);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("subgradeNote"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("桩距"), this));
    top->addWidget(interval_);
    top->addWidget(note_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
}

void SubgradeTab::setRoad(std::shared_ptr<const ComputedRoute> route, const route::Profile& profile,
                          const std::optional<route::CrossSection>& section)
{
    route_ = std::move(route);
    // Profile and section are kept as copies because rebuild needs them again at every change of
    // the interval, long after this call.
    profile_ = profile;
    section_ = section;
    rebuild();
}

void SubgradeTab::rebuild()
{
    // Emptied before any check, so each branch below that makes no stakes ends with an empty table
    // instead of the last road's rows.
    stakes_.clear();
    rows_.clear();
    note_->clear();
    if (route_ != nullptr && route_->computed && !route_->route.alignment.elements.empty()) {
        if (!section_ || !route::hasWidth(*section_)) {
            note_->setText(QStringLiteral("路线没有横断面：请在「纵断面」标签页填写横断面。"));
        } else {
            route::StakeRequest request;
            request.interval = interval_->value();
            // Asked before any stake is made: an interval too small for the road ends in a note,
            // not in a long run that fills memory.
            const double bound = route::regularStakeBound(route_->route.alignment, request);
            // The window's tables hold as many stakes as its stake table.
            if (bound > kMostWindowStakes) {
                note_->setText(QStringLiteral("桩距 %1 m 在这段路上要放约 %2 个桩，超过 %3 个：请加大桩距，或用 route sections")
                                   .arg(interval_->value())
                                   .arg(static_cast<long long>(bound))
                                   .arg(static_cast<long long>(kMostWindowStakes)));
            } else {
                // A profile without PVIs goes in as null; the stakes are still made, and the note
                // below says that heights are missing.
                const route::Profile* profile = profile_.pvis.empty() ? nullptr : &profile_;
                route::forEachSubgradeStake(route_->route.alignment, route_->stations, *section_, profile, request,
                                            [this](const route::SubgradeStake& stake) { stakes_.push_back(stake); });
                if (profile == nullptr) note_->setText(QStringLiteral("路线没有纵断面：表中没有高程。"));
            }
        }
    }
    // Reached on every path. With no stakes the model gets the headings and no rows, which clears
    // what was shown before.
    rows_.reserve(static_cast<qsizetype>(stakes_.size()));
    for (const route::SubgradeStake& stake : stakes_) rows_.append(texts(route::subgradeTableCells(stake, ".")));
    model_->setTable(texts(route::subgradeTableHeadings()), rows_);
    view_->resizeColumnsToContents();
}

// `what` is the verb put into the message, such as 复制. rebuild makes stakes only for a computed
// road, so true also means that route_ is not null; exportPdf and printTable dereference it on
// that ground.
bool SubgradeTab::haveTable(const QString& what)
{
    if (stakes_.empty()) {
        emit failed(QStringLiteral("没有可%1的路基设计表：路线尚未计算完成、有错误或没有横断面。").arg(what));
        return false;
    }
    return true;
}

QString SubgradeTab::suggested(const QString& suffix) const
{
    // A project named A with the suffix .csv gives A-路基设计表.csv in the home directory; without a
    // project name the file begins with 路线.
    const QString name = projectName_.isEmpty() ? QStringLiteral("路线") : projectName_;
    return QDir::home().filePath(name + QStringLiteral("-路基设计表") + suffix);
}

void SubgradeTab::copyTable()
{
    if (!haveTable(QStringLiteral("复制"))) return;
    // The clipboard takes ownership of this object in setMimeData, so it is not deleted here. Both
    // forms are set on one object because a second setMimeData would replace the first.
    auto* mime = new QMimeData;
    mime->setText(QString::fromStdString(route::subgradeTableTsv(stakes_, ".")));
    mime->setHtml(QString::fromStdString(route::subgradeTableHtml(stakes_, ".")));
    QApplication::clipboard()->setMimeData(mime);
}

void SubgradeTab::exportTable()
{
    // haveTable comes first, so a missing table is reported even when no function for asking a
    // file name is set; without that function the export ends silently.
    if (!haveTable(QStringLiteral("导出")) || !ask_) return;
    const QString path = ask_(*window(), suggested(QStringLiteral(".csv")),
                              QStringLiteral("CSV 表格 (*.csv);;制表符分隔 (*.tsv *.txt)"));
    if (path.isEmpty()) return;
    // Lower case lets .TSV and .Txt count as well. Any other suffix, or none, gives CSV.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::string bytes = suffix == QStringLiteral("tsv") || suffix == QStringLiteral("txt")
                                  ? route::subgradeTableTsv(stakes_, ".")
                                  : route::subgradeTableCsv(stakes_);
    const QString why = writeWholeFile(path, QByteArray::fromStdString(bytes));
    if (!why.isEmpty()) emit failed(why);
}

void SubgradeTab::exportPdf()
{
    if (!haveTable(QStringLiteral("导出")) || !ask_) return;
    const QString path = ask_(*window(), suggested(QStringLiteral(".pdf")), QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty()) return;
    QStringList about = roadAboutLines(*route_);
    about.prepend(QStringLiteral("桩距 %1 m").arg(interval_->value()));
    // The sheet is given the address of rows_ and not a copy, so rows_ must not change until the
    // PDF is written.
    const TableSheet sheet{kTitle, projectName_, about, {}, model_->headings(), &rows_};
    const QString why = writeTableSheetPdf(*window(), path, sheet);
    if (!why.isEmpty()) emit failed(why);
}

void SubgradeTab::printTable()
{
    if (!haveTable(QStringLiteral("打印"))) return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that the dialog starts from this page and the user can still
    // choose another.
    setA4Landscape(printer);
    QPrintDialog dialog(&printer, window());
    dialog.setWindowTitle(QStringLiteral("打印路基设计表"));
    // A cancelled dialog is no failure, so nothing is emitted.
    if (dialog.exec() != QDialog::Accepted) return;
    QStringList about = roadAboutLines(*route_);
    about.prepend(QStringLiteral("桩距 %1 m").arg(interval_->value()));
    const TableSheet sheet{kTitle, projectName_, about, {}, model_->headings(), &rows_};
    const QString why = printTableSheet(*window(), printer, sheet);
    if (!why.isEmpty()) emit failed(why);
}

}  // namespace tav::route_window
