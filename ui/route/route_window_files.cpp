// The route window's files: the JD table CSV or the 线元表 opened (a
// LandXML file in route_window_landxml.cpp, a 线元表 filled into its grid in
// route_window_elements.cpp) and saved, and the file dialogs; the recent
// files and a file dropped on the window in route_window_recent.cpp.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>
#include <QLabel>
#include <QUndoStack>

#include "background_work.h"
#include "cell_grid_model.h"
#include "element_grid.h"
#include "element_sheet_tab.h"
#include "jd_grid_table.h"
#include "jd_table_file.h"
#include "jd_table_write_back.h"
#include "cross_section_form.h"
#include "profile_tab.h"
#include "route_landxml.h"
#include "route_panels.h"
#include "route_window.h"
#include "superelevation_tab.h"
#include "table_cell_text.h"
#include "text_encoding.h"
#include "whole_file.h"

namespace tav::route_window {

namespace {

QString defaultOpenFileName(QWidget& parent)
{
    return QFileDialog::getOpenFileName(
        &parent, QStringLiteral("打开交点表、线元表或 LandXML"), routeStartFolder(),
        QStringLiteral("交点表、线元表或 LandXML (*.csv *.tsv *.txt *.xml);;交点表或线元表 (*.csv *.tsv *.txt);;LandXML (*.xml);;所有文件 (*)"));
}

// The cells as typed, quoted by the one cell writer as the road's file is
// (a cell holding a line break pasted from a spreadsheet reads back whole):
// `section` heading the rows when given, the 断链 grid's rows after them
// when any is filled.
std::string typedCsv(const char* section, const QStringList& headings, const QList<QStringList>& rows,
                     const QStringList& equationHeadings, const QList<QStringList>& equations)
{
    std::string text("\xEF\xBB\xBF");
    const auto csvLine = [&text](const QStringList& cells) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0) text += ',';
            appendDelimitedField(text, cells[c].toStdString(), ',');
        }
        text += "\r\n";
    };
    if (section != nullptr) text.append(section).append("\r\n");
    csvLine(headings);
    for (const QStringList& row : rows) csvLine(row);
    bool anyEquation = false;
    for (const QStringList& row : equations)
        for (const QString& cell : row) anyEquation = anyEquation || !cell.trimmed().isEmpty();
    if (anyEquation) {
        text += "\r\n[断链]\r\n";
        csvLine(equationHeadings);
        for (const QStringList& row : equations) csvLine(row);
    }
    return text;
}

QString askFile(QWidget& parent, const QString& caption, const QString& suggested, const QString& filter,
                const QString& suffix)
{
    QFileDialog dialog(&parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

// The table a tab's export writes, named by the file it suggests
// (road-竖曲线表.pdf, road-路基设计表.csv, road-线元表.csv), so that the
// dialog says which table it is.
QString sheetDialogTitle(const QString& suggested)
{
    const QString base = QFileInfo(suggested).completeBaseName();
    const qsizetype dash = base.lastIndexOf(QLatin1Char('-'));
    return QStringLiteral("导出") + (dash < 0 ? QStringLiteral("表格") : base.mid(dash + 1));
}

}  // namespace

RouteWindowDialogs RouteWindow::defaultDialogs()
{
    RouteWindowDialogs dialogs;
    dialogs.askOpenFileName = defaultOpenFileName;
    dialogs.askSaveFileName = [](QWidget& parent, const QString& suggested) {
        return askFile(parent, QStringLiteral("保存路线"), suggested, QStringLiteral("交点表或线元表 CSV (*.csv)"),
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
    dialogs.askSheetFileName = [](QWidget& parent, const QString& suggested, const QString& filters) {
        return askFile(parent, sheetDialogTitle(suggested), suggested, filters, QStringLiteral("csv"));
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
    if (!dialogs.askSheetFileName) dialogs.askSheetFileName = fallback.askSheetFileName;
    dialogs_ = std::move(dialogs);
    connectPanelDialogs();
}

namespace {

// A file the reader cannot take as a table at all, not a table with wrong cells.
const route::RouteProblem* unreadable(const route::JdTableReading& reading)
{
    for (const route::RouteProblem& problem : reading.problems)
        if (problem.kind == route::ProblemKind::UnreadableFile || problem.kind == route::ProblemKind::UnknownEncoding ||
            problem.kind == route::ProblemKind::MissingColumn)
            return &problem;
    return nullptr;
}

struct TableWork {
    route::JdTableReading reading;
    OpenedRoad cells;
};

}  // namespace

bool RouteWindow::openFile(const QString& path)
{
    if (isLandXmlFile(path)) return openLandXmlFile(path);
    // Read and its cells made off the window's thread, with progress and
    // 取消 (which leaves the road shown as it was).
    auto work = std::make_shared<TableWork>();
    if (!runInBackground(*this, QStringLiteral("正在读取 %1…").arg(QFileInfo(path).fileName()),
                         [work, path](const StopRequested& stop) {
                             work->reading = route::readJdTableFile(QFile::encodeName(path).toStdString());
                             if (!stop && unreadable(work->reading) == nullptr)
                                 work->cells = openedTableCells(work->reading);
                         }))
        return false;
    const route::JdTableReading& reading = work->reading;
    if (const route::RouteProblem* problem = unreadable(reading)) {
        reportFailure(QStringLiteral("无法打开 %1：%2")
                          .arg(QDir::toNativeSeparators(path), QString::fromStdString(route::problemText(*problem))));
        return false;
    }
    if (reading.elementTable) return openElementReading(path, reading, std::move(work->cells));
    // A table whose cells do not all read is shown as typed, so the wrong
    // text stands in its cell and is named there; one that reads is shown
    // from its values. Each row keeps where it was read.
    QList<QStringList> equations = std::move(work->cells.equationCells);
    if (equations.isEmpty()) equations.append(QStringList());
    fileHead_ = reading.head;
    profileTab_->showRoad(reading.profileTexts, reading.table.profile, reading.table.crossSection);
    superelevationTab_->showRoad(reading.curveSuperelevationTexts, reading.slopeWidthTexts);
    roadReplaced(QFileInfo(path).fileName());
    showElements(false);
    jdModel_->resetRows(std::move(work->cells.roadCells), std::move(work->cells.origins));
    equationModel_->resetRows(std::move(equations));
    undo_->clear();
    filePath_ = path;
    routeName_ = QFileInfo(path).completeBaseName();
    rememberRecentFile(path);
    updateTitle();
    statusLine_->setText(QStringLiteral("计算中…"));
    computation_->setChecks(jdModel_->origins());
    computation_->requestNow(jdModel_->rows(), equationModel_->rows(), RoadGrid::Jd);
    // The reading is let go of off the window's thread.
    releaseOffThread(std::move(work));
    return true;
}

bool RouteWindow::hasReadHead() const
{
    if (fileHead_ != nullptr) return true;
    for (const RowOriginPtr& origin : jdModel_->origins())
        if (origin != nullptr && origin->source.head != nullptr) return true;
    return false;
}

void RouteWindow::roadReplaced(const QString& fileName)
{
    // Until the new road's computation comes, there is no road to send,
    // export or draw; the results of the road before are cleared.
    shown_.reset();
    curveTable_->setRoute(nullptr);
    elementSheet_->setRoute(nullptr);
    profileTab_->setRoute(nullptr);
    openedCurves_.clear();
    heightsChanged();
    for (RoutePanel* panel : resultPanels()) {
        panel->dropResults(QStringLiteral("已打开 %1：之前路线的结果已清除，请按当前路线重新计算。").arg(fileName));
        panel->setRoute(nullptr);
    }
}

QByteArray RouteWindow::elementFileBytes() const
{
    ElementGridReading reading = readElementGrid(rowsOf<ElementGridRow>(*elementModel_), equationRows());
    if (!reading.problems.empty() || !reading.equationProblems.empty()) {
        QStringList headings;
        for (const std::string& heading : elementGridHeadings()) headings.append(QString::fromStdString(heading));
        std::string text =
            typedCsv("[线元]", headings, elementModel_->rows(), equationGridHeadings(), equationModel_->rows());
        profileTab_->appendSections(text);
        superelevationTab_->appendSections(text);
        return QByteArray::fromStdString(text);
    }
    reading.table.profile = profileTab_->profileForFile();
    reading.table.crossSection = profileTab_->sectionForm().section();
    // A road of elements has no JD to name a curve by: its stations only.
    reading.table.superelevation.stations = superelevationTab_->tableForFile().stations;
    std::string text = route::elementTableCsv(reading.table);
    profileTab_->appendTypedProfile(text);
    superelevationTab_->appendTypedSections(text);
    return QByteArray::fromStdString(text);
}

bool RouteWindow::writeFile(const QString& path)
{
    const JdGridReading reading = elementRoad_ ? JdGridReading{} : readJdGrid(jdRows(), equationRows());
    QByteArray bytes;
    if (elementRoad_) {
        bytes = elementFileBytes();
    } else if (reading.equationProblems.empty() && (reading.problems.empty() || hasReadHead())) {
        route::JdTable table = reading.table;
        table.name = QFileInfo(path).completeBaseName().toStdString();
        table.profile = profileTab_->profileForFile();
        table.crossSection = profileTab_->sectionForm().section();
        table.superelevation = superelevationTab_->tableForFile();
        // Each row as it was read where it still holds what was read, the
        // design's check columns with it, in the file's own columns; the
        // head of the first pasted sheet for a road of no file. Cells that
        // are not numbers yet are written as typed, so nothing typed and
        // none of the design's figures are lost.
        std::vector<const route::JdRowSource*> sources;
        std::vector<route::JdRowTexts> typed;
        std::shared_ptr<const route::JdTableHead> head = fileHead_;
        const bool allRead = reading.problems.empty();
        const std::vector<JdGridRow> gridRows = allRead ? std::vector<JdGridRow>() : jdRows();
        for (route::JdRow& row : table.rows) {
            const RowOriginPtr origin = jdModel_->origin(row.sourceRow - 1);
            if (origin != nullptr) row.checks = origin->checks;
            sources.push_back(origin != nullptr ? &origin->source : nullptr);
            if (head == nullptr && origin != nullptr) head = origin->source.head;
            if (allRead) continue;
            const JdGridRow& cells = gridRows[static_cast<std::size_t>(row.sourceRow - 1)];
            typed.push_back({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6], cells[7], cells[8]});
        }
        std::vector<const route::JdRowTexts*> typedRows;
        typedRows.reserve(typed.size());
        for (const route::JdRowTexts& texts : typed) typedRows.push_back(&texts);
        std::string text = head != nullptr
                               ? route::jdTableCsvAsRead(table, *head, sources, allRead ? nullptr : &typedRows)
                               : route::jdTableCsv(table);
        profileTab_->appendTypedProfile(text);
        superelevationTab_->appendTypedSections(text);
        bytes = QByteArray::fromStdString(text);
    } else {
        // Cells that are not numbers yet are kept as typed, in the same
        // columns, so nothing typed is lost.
        std::string text =
            typedCsv(nullptr, jdGridHeadings(), jdModel_->rows(), equationGridHeadings(), equationModel_->rows());
        profileTab_->appendSections(text);
        superelevationTab_->appendSections(text);
        bytes = QByteArray::fromStdString(text);
    }
    const QString why = writeWholeFile(path, bytes);
    if (!why.isEmpty()) {
        reportFailure(why);
        return false;
    }
    filePath_ = path;
    routeName_ = QFileInfo(path).completeBaseName();
    // What the road's file has no rows for is said, not dropped unseen: a
    // LandXML road's curves (a 线元表 names no JD, and [横坡宽度] rows would
    // only approximate them) and its ProfSurf ground line.
    QStringList unwritten;
    if (const std::optional<route::CrossSection> section = roadSection();
        !openedCurves_.empty() && section && section->curves == openedCurves_)
        unwritten.append(QStringLiteral("%1 条曲线的超高与加宽").arg(openedCurves_.size()));
    if (profileTab_->keepsOpenedGround()) unwritten.append(QStringLiteral("地面线"));
    if (!unwritten.isEmpty())
        statusLine_->setText(QStringLiteral("已保存 %1；LandXML 中的%2未写入（路线文件中没有对应的行），"
                                            "请用「导出 LandXML…」保留")
                                 .arg(QFileInfo(path).fileName(), unwritten.join(QStringLiteral("、"))));
    undo_->setClean();
    rememberRecentFile(path);
    updateTitle();
    return true;
}

bool RouteWindow::save()
{
    if (filePath_.isEmpty()) return saveAs();
    return writeFile(filePath_);
}

bool RouteWindow::saveAs()
{
    // A road by its elements is saved as its 线元表.
    QString name = routeName_.isEmpty() ? QStringLiteral("路线") : routeName_;
    name.replace(QStringLiteral(" · "), QStringLiteral("-"));
    const QString suggested = filePath_.isEmpty() ? QDir::home().filePath(name + QStringLiteral(".csv")) : filePath_;
    const QString path = dialogs_.askSaveFileName(*this, suggested);
    if (path.isEmpty()) return false;
    return writeFile(path);
}

}  // namespace tav::route_window
