/*
 * Turns the last completed calculation into a clipboard table, a coordinate file, printed pages or
 * a PDF, through four actions put on the window and its report boxes. attachExportActions builds
 * one shared state, and a triggered action runs its handler on it: the handler stops with a
 * message when there is no result, otherwise formats the numbers and hands them on. The file and
 * print handlers ask the user first, through the dialog functions kept in that state, whose
 * toolkit defaults are in the second half. A folder saved to by one export is where the next one
 * starts, whether points or PDF.
 */
#include "export_actions.h"

#include <array>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QPageRanges>

#include "atomic_file.h"
#include "modal_message.h"
#include "output_progress.h"
#include "point_files.h"
#include "point_table_text.h"
#include "print_output.h"
#include "report_printing.h"

namespace tav {

namespace {

// One row of the save dialog. The row's position matters: the dialog answers with a filter index,
// and that index is looked up in the table built from these rows.
struct PointFileChoice {
    PointFileFormat format;
    const char* filter;
};

// The save dialog's filters, in the order shown.
constexpr std::array<PointFileChoice, 3> kPointFileFilters = {{
    {PointFileFormat::Cass, "CASS 坐标文件 (*.dat)"},
    {PointFileFormat::Csv, "CSV 表格，UTF-8 (*.csv)"},
    {PointFileFormat::PointList, "点文件 P,N,E,Z,D (*.txt)"},
}};

constexpr const char* kPdfFilter = "PDF 文件 (*.pdf)";

// What the actions of one window share: the dialogs and the folder and
// format last saved to, so the next save starts there.
struct ExportState {
    // Held by reference, so the source must live as long as its actions can be triggered.
    OutputSource& source;
    ExportDialogs dialogs;
    // Empty until a file has been written; suggestedPath then falls back to the home folder.
    // Printing does not change it.
    QString folder;
    // Index into kPointFileFilters, starting at CASS. It must stay within the table, because
    // exportPoints looks it up with at() before the dialog opens.
    int pointFilter = 0;
};

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// The last completed calculation, or nothing after saying that there is none.
const CurveResult* resultOrSay(ExportState& state)
{
    // The pointer is borrowed from the source's shared pointer. Handlers that process events while
    // they work take their own shared copy and call this function just for its check and message.
    const CurveResult* result = state.source.lastResult().get();
    if (result == nullptr) {
        showModalMessage(state.source.outputWindow(), QMessageBox::Information, qs(kNothingToExportTitle), qs(kNothingToExportText));
    }
    return result;
}

void sayWriteFailed(ExportState& state, const WriteFailure& failure)
{
    showModalMessage(state.source.outputWindow(), QMessageBox::Warning, qs(kWriteFailedTitle), writeFailedText(failure));
}

// The file name a save dialog suggests: the project's name where it can be
// one, in the folder last saved to.
QString suggestedPath(const ExportState& state, const CurveResult& result, std::string_view extension)
{
    // Characters that file names cannot hold are removed, not replaced, so a project called
    // "A/B:1" suggests "AB1.dat". A name left empty by this gets the general one below.
    QString base = toQString(result.input.projectName).trimmed();
    for (const QChar bad : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'}) base.remove(bad);
    if (base.isEmpty()) base = QStringLiteral("逐桩坐标");
    const QString folder = state.folder.isEmpty() ? QDir::homePath() : state.folder;
    return QDir(folder).filePath(base + toQString(extension));
}

// Writes `bytes` to `path` through the one writer; on failure says so,
// naming the file and the reason, and any earlier file of that name is kept.
bool writeFile(ExportState& state, const QString& path, const std::string& bytes)
{
    try {
        writeFileAtomically(filePathBytes(path), bytes);
    } catch (const WriteFailure& failure) {
        sayWriteFailed(state, failure);
        return false;
    }
    // Reached once the write has succeeded, so a folder that could not be written to is not
    // offered next time.
    state.folder = QFileInfo(path).absolutePath();
    return true;
}

void copyAsTable(ExportState& state)
{
    const CurveResult* result = resultOrSay(state);
    if (result == nullptr) return;
    const std::string separator = state.source.outputDecimalSeparator();
    // Both forms go on the clipboard together, and the program pasted into takes the one it
    // understands: tabbed text for a plain editor, the HTML table where cells are supported.
    auto mime = std::make_unique<QMimeData>();
    mime->setText(toQString(pointTableTsv(*result, separator)));
    mime->setHtml(toQString(pointTableHtml(*result, separator)));
    // The clipboard takes ownership of the data, hence release(); keeping it in the unique_ptr
    // would delete it twice.
    QApplication::clipboard()->setMimeData(mime.release());
}

void exportPoints(ExportState& state)
{
    const CurveResult* result = resultOrSay(state);
    if (result == nullptr) return;

    SaveFileRequest request;
    request.caption = QStringLiteral("导出坐标");
    // Filters are appended in table order, which is what lets the index in the answer be used on
    // kPointFileFilters directly.
    for (const PointFileChoice& choice : kPointFileFilters) request.filters.append(qs(choice.filter));
    request.selectedFilter = state.pointFilter;
    const auto& shown = kPointFileFilters.at(static_cast<std::size_t>(state.pointFilter));
    request.suggestedPath = suggestedPath(state, *result, fileExtension(shown.format));

    const std::optional<SaveFileChoice> choice = state.dialogs.askSaveFileName(state.source.outputWindow(), request);
    // Cancelling leaves the remembered folder and filter as they were.
    if (!choice || choice->path.isEmpty()) return;
    // The dialog reports -1 when its filter is not among those requested, and a replaced dialog
    // function may return any number. Outside 0 to 2 the previous filter stands, so at() below
    // cannot throw.
    const int filter = choice->filter >= 0 && choice->filter < static_cast<int>(kPointFileFilters.size())
                           ? choice->filter
                           : state.pointFilter;
    const PointFileFormat filtered = kPointFileFilters.at(static_cast<std::size_t>(filter)).format;

    // A name typed with one of the three extensions says the format; any
    // other name is written in the chosen filter's format.
    const QString path = pathWithExtension(choice->path, toQString(fileExtension(filtered)));
    // The name wins over the filter. With CASS chosen, "road" becomes road.dat in CASS format,
    // while "road.csv" keeps its name and is written as CSV.
    const PointFileFormat format = formatOfFileName(path.toStdString()).value_or(filtered);
    // The filter is remembered, not the format taken from the name: after "road.csv" under CASS
    // the next dialog opens on CASS again. It is kept even if the write then fails.
    state.pointFilter = filter;
    writeFile(state, path, pointFile(format, *result, state.source.outputDecimalSeparator()));
}

PrintedReports reportsOf(const ExportState& state, const CurveResult& result)
{
    // The date is fixed here, once per job, in the system's short form. The preview and the print
    // that follows use the same reports, so they cannot show different dates.
    return printedReports(result, state.source.outputDecimalSeparator(),
                          QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

// The pages the print dialog asked for: all, or its range.
QPageRanges wantedPages(const QPrinter& printer)
{
    // Read this only after the print dialog has been accepted, since the dialog sets the range.
    // The empty value returned otherwise stands for all pages.
    if (printer.printRange() == QPrinter::PageRange) return printer.pageRanges();
    return {};
}

void printReports(ExportState& state)
{
    // The result is held for the whole job: a press meanwhile does not
    // change what is printed.
    const std::shared_ptr<const CurveResult> result = state.source.lastResult();
    // Only the null check and the message are wanted here; the shared pointer above is what the
    // job reads from.
    if (resultOrSay(state) == nullptr) return;
    const PrintedReports reports = reportsOf(state, *result);

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(toQString(result->input.projectName));
    // The preview paints the same reports as the print, cut at kPreviewPageLimit so that a very
    // long table does not hold up the dialog. It passes no goOn, as no progress dialog exists yet.
    const auto preview = [&reports](QPrinter& shown) {
        PagePainting how;
        how.pageLimit = kPreviewPageLimit;
        paintReports(shown, reports, how);
    };
    // The preview comes before the printer is chosen, so its pages follow the printer's initial
    // settings. Refusing either dialog ends the action with nothing sent.
    if (!state.dialogs.showPrintPreview(state.source.outputWindow(), printer, preview)) return;
    if (!state.dialogs.askPrinter(state.source.outputWindow(), printer)) return;

    // Created after the dialogs, so the time the user spends in them does not count towards the
    // delay before progress is shown.
    OutputProgress progress(state.source.outputWindow(), QStringLiteral("正在打印…"));
    try {
        printThrough(printer, [&](QPagedPaintDevice& device, const std::function<bool()>& writing) {
            PagePainting how;
            how.pages = wantedPages(printer);
            // `writing` is asked first, so a failed write stops the painting without another round
            // of events. It is captured by reference and is good only during this call; the step
            // function points into `progress`, which outlives the painting.
            how.goOn = [&writing, step = progress.goOn()](int done, int total) { return writing() && step(done, total); };
            return paintReports(device, reports, how);
        });
    } catch (const WriteFailure& failure) {
        showModalMessage(state.source.outputWindow(), QMessageBox::Warning, qs(kPrintFailedTitle), printFailedText(failure));
    } catch (const PrinterFailure& failure) {
        showModalMessage(state.source.outputWindow(), QMessageBox::Warning, qs(kPrintFailedTitle), printFailedText(failure));
    }
}

void exportPdf(ExportState& state)
{
    // This copy keeps the numbers alive while the save dialog and the progress steps handle
    // events, during which the source may take a new result.
    const std::shared_ptr<const CurveResult> result = state.source.lastResult();
    if (resultOrSay(state) == nullptr) return;
    SaveFileRequest request;
    request.caption = QStringLiteral("导出 PDF");
    request.filters = QStringList{qs(kPdfFilter)};
    request.suggestedPath = suggestedPath(state, *result, ".pdf");
    const std::optional<SaveFileChoice> choice = state.dialogs.askSaveFileName(state.source.outputWindow(), request);
    if (!choice || choice->path.isEmpty()) return;
    const QString path = pathWithExtension(choice->path, QStringLiteral(".pdf"));
    const PrintedReports reports = reportsOf(state, *result);

    OutputProgress progress(state.source.outputWindow(), QStringLiteral("正在写入 PDF…"));
    try {
        // Resolution 0 leaves the PDF writer's own default. A print to file passes the printer's
        // resolution instead.
        const PaintEnd end = writePdfFile(path, toQString(result->input.projectName) + QStringLiteral(" 逐桩坐标"), 0,
                                          [&](QPagedPaintDevice& device, const std::function<bool()>& writing) {
                                              PagePainting how;
                                              how.goOn = [&writing, step = progress.goOn()](int done, int total) {
                                                  return writing() && step(done, total);
                                              };
                                              return paintReports(device, reports, how);
                                          });
        // A cancelled export ends without a message and leaves the remembered folder alone, as a
        // failed one does.
        if (end == PaintEnd::Painted) state.folder = QFileInfo(path).absolutePath();
    } catch (const WriteFailure& failure) {
        sayWriteFailed(state, failure);
    }
}

// Makes one action and shares it between the window and the boxes. Adding it to the window makes
// the shortcut work anywhere in it; adding it to a box puts it among that box's actions for the
// context menu.
QAction* addAction(OutputSource& source, const char* objectName, const char* text, const QKeySequence& shortcut,
                   const std::shared_ptr<ExportState>& state, void (*run)(ExportState&))
{
    QWidget& form = source.outputWindow();
    auto* action = new QAction(qs(text), &form);
    action->setObjectName(QString::fromLatin1(objectName));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    // The lambda holds a share of the state, which therefore lives as long as a connection needs
    // it. Naming the window as context ends the connection when the window is destroyed.
    QObject::connect(action, &QAction::triggered, &form, [state, run] { run(*state); });
    form.addAction(action);
    for (QWidget* box : source.outputReportBoxes()) box->addAction(action);
    return action;
}

}  // namespace

// Runs the dialog and returns the path with the index of the filter shown at the end, or nothing
// when cancelled. The index is looked up in the request's own list, so it counts in the caller's
// order.
std::optional<SaveFileChoice> askSaveFileNameWithDialog(QWidget& parent, const SaveFileRequest& request)
{
    QFileDialog dialog(&parent, request.caption, request.suggestedPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    const auto suffixOf = [](const QString& filter) {
        // "CASS 坐标文件 (*.dat)" -> "dat"
        const qsizetype star = filter.lastIndexOf(QStringLiteral("*."));
        // From the star, "*.dat)" loses its first two characters and then the closing bracket.
        // This relies on one pattern per filter, at the end of the text; a filter without "*."
        // gives no suffix.
        return star < 0 ? QString() : filter.mid(star + 2).chopped(1);
    };
    if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size()) {
        const QString& filter = request.filters.at(request.selectedFilter);
        dialog.selectNameFilter(filter);
        dialog.setDefaultSuffix(suffixOf(filter));
    }
    // Keeps the default suffix in step when the user switches filters. The starting filter is
    // handled above, before there is any choice to signal.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    returnFromMessage(parent);
    if (!accepted) return std::nullopt;
    return SaveFileChoice{dialog.selectedFiles().constFirst(),
                          static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter()))};
}

// Works on the last part of the path only, so a dot in a folder name is not taken for an
// extension. With ".dat", "a.b/road." gives "a.b/road.dat", and "road.txt" stays as typed.
QString pathWithExtension(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    const QString typed = info.fileName();
    QString name = typed;
    while (name.endsWith(u'.')) name.chop(1);
    const QString folder = path.left(path.size() - typed.size());
    if (name.isEmpty()) return path + extension.mid(1);
    // Any suffix counts, not just known ones: "road.v2" is left without an added extension, and
    // exportPoints then takes the format from the filter.
    if (!QFileInfo(name).suffix().isEmpty()) return folder + name;
    return folder + name + extension;
}

// Builds the dialog without running it, so its pages can be examined unopened. The printer is used
// by pointer and must outlive the dialog; the paint function is copied into the connection.
std::unique_ptr<QDialog> makePrintPreviewDialog(QWidget& parent, QPrinter& printer,
                                                const std::function<void(QPrinter&)>& paint)
{
    auto made = std::make_unique<QDialog>(&parent);
    QDialog& dialog = *made;
    dialog.setObjectName(QStringLiteral("printPreviewDialog"));
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    dialog.resize(900, 1000);
    auto* layout = new QVBoxLayout(&dialog);
    auto* preview = new QPrintPreviewWidget(&printer, &dialog);
    preview->setObjectName(QStringLiteral("printPreview"));
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, &dialog,
                     [paint](QPrinter* shown) { paint(*shown); });
    layout->addWidget(preview, 1);
    auto* count = new QLabel(&dialog);
    count->setObjectName(QStringLiteral("printPreviewPages"));
    layout->addWidget(count);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("打印…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Must follow the connection to paintRequested, through which the pages get painted, and
    // precede the label below, which reads the page count that painting yields.
    preview->updatePreview();
    preview->fitToWidth();
    count->setText(preview->pageCount() >= kPreviewPageLimit
                       ? QStringLiteral("预览只显示前 %1 页；打印时输出全部页面。").arg(kPreviewPageLimit)
                       : QStringLiteral("共 %1 页").arg(preview->pageCount()));
    return made;
}

bool showPrintPreviewDialog(QWidget& parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint)
{
    const std::unique_ptr<QDialog> dialog = makePrintPreviewDialog(parent, printer, paint);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    returnFromMessage(parent);
    return accepted;
}

bool askPrinterWithDialog(QWidget& parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, &parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    returnFromMessage(parent);
    return accepted;
}

void attachExportActions(OutputSource& form, ExportDialogs dialogs)
{
    // One state for all four actions; separate ones would each remember their own folder.
    auto state = std::make_shared<ExportState>(ExportState{form, std::move(dialogs), QString(), 0});
    addAction(form, kCopyAsTableAction, "复制为表格", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), state,
              copyAsTable);
    addAction(form, kExportPointsAction, "导出坐标…", QKeySequence(Qt::CTRL | Qt::Key_S), state, exportPoints);
    addAction(form, kPrintReportsAction, "打印…", QKeySequence(Qt::CTRL | Qt::Key_P), state, printReports);
    // The empty key sequence leaves this action without a shortcut, so it is reached from the
    // menus.
    addAction(form, kExportPdfAction, "导出 PDF…", QKeySequence(), state, exportPdf);
}

}  // namespace tav
