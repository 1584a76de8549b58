#include "export_actions.h"

#include <array>
#include <cerrno>
#include <cstring>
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
#include <QSaveFile>

#include "form1.h"
#include "point_files.h"
#include "point_table_text.h"
#include "report_printing.h"
#include "widget_calculator_window.h"

namespace tav {

namespace {

// Ties a format to its filter text. The position in kPointFileFilters is also the filter index
// passed to and returned by the save dialog, so reordering the array changes what
// ExportState::pointFilter means.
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
    // A reference, not ownership: the state lives in the connections of actions that are children
    // of this form, so the form must outlive each run.
    Form1& form;
    ExportDialogs dialogs;
    // Empty until the first successful save; suggestedPath then falls back to the home folder.
    // Point files and PDFs share it.
    QString folder;
    // An index into kPointFileFilters, read with at(), so it must stay in range; exportPoints
    // checks a new value before storing it.
    int pointFilter = 0;
};

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// The last completed calculation, or nothing after saying that there is none.
const CurveResult* resultOrSay(ExportState& state)
{
    // The returned pointer only borrows the result. printReports and exportPdf therefore take
    // their own shared_ptr first and call this function just for the check and the message.
    const CurveResult* result = state.form.lastResult().get();
    if (result == nullptr) {
        showModalMessage(state.form, QMessageBox::Information, qs(kNothingToExportTitle), qs(kNothingToExportText));
    }
    return result;
}

void sayWriteFailed(ExportState& state, const QString& path, const QString& reason)
{
    showModalMessage(state.form, QMessageBox::Warning, qs(kWriteFailedTitle),
                     QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason));
}

// The file name a save dialog suggests: the project's name where it can be
// one, in the folder last saved to.
QString suggestedPath(const ExportState& state, const CurveResult& result, std::string_view extension)
{
    // The characters removed below are those that Windows does not allow in file names; the slash
    // would also be taken for a folder. A project called "A/B:1" is suggested as "AB1".
    QString base = toQString(result.input.projectName).trimmed();
    for (const QChar bad : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'}) base.remove(bad);
    if (base.isEmpty()) base = QStringLiteral("逐桩坐标");
    const QString folder = state.folder.isEmpty() ? QDir::homePath() : state.folder;
    // The extension is expected with its dot, as in ".pdf"; none is added here.
    return QDir(folder).filePath(base + toQString(extension));
}

// The chosen path with the extension of the chosen format added when the
// name has none.
QString withExtension(const QString& path, std::string_view extension)
{
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    return path + toQString(extension);
}

// The toolkit's reason for a failed file operation; where it has none (a
// rename that failed), the system's, from the error number the failing call
// left.
QString failureReason(const QFileDevice& file, int systemError)
{
    QString reason = file.errorString();
    if ((reason.isEmpty() || reason == QStringLiteral("Unknown error")) && systemError != 0) {
        return QString::fromLocal8Bit(std::strerror(systemError));
    }
    return reason;
}

// Writes `bytes` to `path` atomically; on failure says so, naming the file
// and the reason, and any earlier file of that name is kept.
bool writeFile(ExportState& state, const QString& path, const std::string& bytes)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        sayWriteFailed(state, path, failureReason(file, errno));
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size) {
        const QString reason = file.errorString();
        file.cancelWriting();
        sayWriteFailed(state, path, reason);
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        sayWriteFailed(state, path, failureReason(file, errno));
        return false;
    }
    state.folder = QFileInfo(path).absolutePath();
    return true;
}

// Offers the same points in two forms, tab-separated text and HTML, so that the program pasted
// into can take the one it handles.
void copyAsTable(ExportState& state)
{
    const CurveResult* result = resultOrSay(state);
    if (result == nullptr) return;
    const std::string separator = state.form.calculatorWindow().decimalSeparator();
    auto mime = std::make_unique<QMimeData>();
    mime->setText(toQString(pointTableTsv(*result, separator)));
    mime->setHtml(toQString(pointTableHtml(*result, separator)));
    // The clipboard takes ownership of the mime data, hence release(): keeping the unique_ptr
    // would delete the object twice.
    QApplication::clipboard()->setMimeData(mime.release());
}

void exportPoints(ExportState& state)
{
    const CurveResult* result = resultOrSay(state);
    if (result == nullptr) return;

    SaveFileRequest request;
    request.caption = QStringLiteral("导出坐标");
    for (const PointFileChoice& choice : kPointFileFilters) request.filters.append(qs(choice.filter));
    request.selectedFilter = state.pointFilter;
    const auto& shown = kPointFileFilters.at(static_cast<std::size_t>(state.pointFilter));
    request.suggestedPath = suggestedPath(state, *result, fileExtension(shown.format));

    const std::optional<SaveFileChoice> choice = state.dialogs.askSaveFileName(state.form, request);
    if (!choice || choice->path.isEmpty()) return;
    const int filter = choice->filter >= 0 && choice->filter < static_cast<int>(kPointFileFilters.size())
                           ? choice->filter
                           : state.pointFilter;
    const PointFileFormat filtered = kPointFileFilters.at(static_cast<std::size_t>(filter)).format;

    // A name typed with one of the three extensions says the format; any
    // other name is written in the chosen filter's format.
    const QString path = withExtension(choice->path, fileExtension(filtered));
    const PointFileFormat format = formatOfFileName(path.toStdString()).value_or(filtered);
    state.pointFilter = filter;
    writeFile(state, path, pointFile(format, *result, state.form.calculatorWindow().decimalSeparator()));
}

PrintedReports reportsOf(const ExportState& state, const CurveResult& result)
{
    const WidgetCalculatorWindow& window = state.form.calculatorWindow();
    return {toQString(result.input.projectName), toQString(result.input.calculatorName),
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat),
            window.reportBox(ReportBox::txtkpt).toPlainText(), window.reportBox(ReportBox::txtrlt).toPlainText()};
}

void printReports(ExportState& state)
{
    const CurveResult* result = resultOrSay(state);
    if (result == nullptr) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(toQString(result->input.projectName));
    if (!state.dialogs.askPrinter(state.form, printer)) return;
    if (!paintReports(printer, reportsOf(state, *result))) {
        showModalMessage(state.form, QMessageBox::Warning, QStringLiteral("打印失败"),
                         QStringLiteral("无法打印到“%1”。").arg(printer.printerName().isEmpty()
                                                                      ? printer.outputFileName()
                                                                      : printer.printerName()));
    }
}

void exportPdf(ExportState& state)
{
    const CurveResult* result = resultOrSay(state);
    if (result == nullptr) return;
    SaveFileRequest request;
    request.caption = QStringLiteral("导出 PDF");
    request.filters = QStringList{qs(kPdfFilter)};
    request.suggestedPath = suggestedPath(state, *result, ".pdf");
    const std::optional<SaveFileChoice> choice = state.dialogs.askSaveFileName(state.form, request);
    if (!choice || choice->path.isEmpty()) return;
    const QString path = withExtension(choice->path, ".pdf");

    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        sayWriteFailed(state, path, failureReason(file, errno));
        return;
    }
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(toQString(result->input.projectName) + QStringLiteral(" 逐桩坐标"));
        writer.setCreator(QStringLiteral("Tavrelov 2.0"));
        painted = paintReports(writer, reportsOf(state, *result));
    }
    if (!painted || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        sayWriteFailed(state, path, reason);
        return;
    }
    errno = 0;
    if (!file.commit()) {
        sayWriteFailed(state, path, failureReason(file, errno));
        return;
    }
    state.folder = QFileInfo(path).absolutePath();
}

// Creates one action and hands it to three widgets. The form owns it; the state is shared by
// copying the pointer into the connection, which keeps it alive as long as an action can still
// fire.
QAction* addAction(Form1& form, const char* objectName, const char* text, const QKeySequence& shortcut,
                   const std::shared_ptr<ExportState>& state, void (*run)(ExportState&))
{
    auto* action = new QAction(qs(text), &form);
    action->setObjectName(QString::fromLatin1(objectName));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, &form, [state, run] { run(*state); });
    // A shortcut works only for an action that belongs to a widget; adding it to the form makes it
    // answer throughout the window, not just in the report boxes.
    form.addAction(action);
    for (const ReportBox box : {ReportBox::txtkpt, ReportBox::txtrlt}) {
        form.calculatorWindow().reportBox(box).addAction(action);
    }
    return action;
}

}  // namespace

// Runs the dialog and returns nothing when it is cancelled or closes without a file. The filter
// comes back as an index into request.filters, or -1 if the dialog's filter is not in that list.
std::optional<SaveFileChoice> askSaveFileNameWithDialog(QWidget& parent, const SaveFileRequest& request)
{
    QFileDialog dialog(&parent, request.caption, request.suggestedPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    const auto suffixOf = [](const QString& filter) {
        // "CASS 坐标文件 (*.dat)" -> "dat"
        const qsizetype star = filter.lastIndexOf(QStringLiteral("*."));
        // Takes the text after the last "*." and drops the closing bracket, so a filter has to end
        // in a single pattern followed by ")".
        return star < 0 ? QString() : filter.mid(star + 2).chopped(1);
    };
    if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size()) {
        const QString& filter = request.filters.at(request.selectedFilter);
        dialog.selectNameFilter(filter);
        // Set by hand for the starting filter, because the signal connected below reports only
        // later choices. Without it a bare name would get no suffix until the user changed the
        // filter.
        dialog.setDefaultSuffix(suffixOf(filter));
    }
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Called after a cancelled dialog too, hence before the early return.
    returnFromMessage(parent);
    if (!accepted) return std::nullopt;
    return SaveFileChoice{dialog.selectedFiles().constFirst(),
                          static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter()))};
}

// The toolkit dialog works directly on the printer, so the caller finds the chosen device and page
// range in it after a true return.
bool askPrinterWithDialog(QWidget& parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, &parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    returnFromMessage(parent);
    return accepted;
}

// All four actions get the same state, so a folder chosen for a PDF is also where the next point
// file starts. The dialogs are moved in once and live with that state.
void attachExportActions(Form1& form, ExportDialogs dialogs)
{
    auto state = std::make_shared<ExportState>(ExportState{form, std::move(dialogs), QString(), 0});
    addAction(form, kCopyAsTableAction, "复制为表格", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), state,
              copyAsTable);
    addAction(form, kExportPointsAction, "导出坐标…", QKeySequence(Qt::CTRL | Qt::Key_S), state, exportPoints);
    addAction(form, kPrintReportsAction, "打印…", QKeySequence(Qt::CTRL | Qt::Key_P), state, printReports);
    addAction(form, kExportPdfAction, "导出 PDF…", QKeySequence(), state, exportPdf);
}

}  // namespace tav
