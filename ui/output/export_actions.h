#pragma once

// ui/output: taking the single curve's points out of the program: these
// export actions, print and PDF (print_output.h), the reports laid out on
// pages (report_printing.h), the progress of long output
// (output_progress.h) and the device over the one atomic writer
// (atomic_file_device.h). It includes the shared room and the floors below
// ui/, never a window: the window it serves is seen through
// output_source.h, which the single-curve window implements. The plan and
// route windows use its dialogs and its printing.
//
// The actions that take the points out of the program: 复制为表格 (the point
// table on the clipboard), 导出坐标… (a CASS, CSV or P,N,E,Z,D file), 打印…
// and 导出 PDF… (both reports on A4 pages). They are in the context menu of
// both report boxes and answer their shortcuts anywhere in the window. Each
// works from the last completed calculation and says so when there is none.
//
// 打印… and 导出 PDF… print the last calculation from its numbers, not from
// the boxes' text. 打印… shows a preview first. Every file goes through the
// one atomic writer; long output shows its progress with 取消, which writes
// nothing and keeps the old file.
//
// The file, preview and printer dialogs are reached through replaceable
// functions, so the window's tests answer them without opening a dialog.

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "output_source.h"

class QDialog;
class QPrinter;
class QWidget;

namespace tav {


// What the save dialog is opened with.
struct SaveFileRequest {
    QString caption;
    QString suggestedPath;  // folder and file name the dialog starts with
    QStringList filters;    // "CASS 坐标文件 (*.dat)", ...
    int selectedFilter = 0;
};

// What the user chose: the path as typed or picked, and the filter shown
// when the dialog was closed.
struct SaveFileChoice {
    QString path;
    int filter = 0;
};

using AskSaveFileName = std::function<std::optional<SaveFileChoice>(QWidget& parent, const SaveFileRequest&)>;
// Sets up the printer (which printer, pages, copies); false when cancelled.
using AskPrinter = std::function<bool(QWidget& parent, QPrinter& printer)>;
// Shows the pages `paint` paints on the printer; true when the user goes on
// to print.
using ShowPrintPreview =
    std::function<bool(QWidget& parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint)>;

// The toolkit's save dialog, with its overwrite question; the suffix of the
// chosen filter is added to a name typed without one.
std::optional<SaveFileChoice> askSaveFileNameWithDialog(QWidget& parent, const SaveFileRequest& request);

// The toolkit's print dialog.
bool askPrinterWithDialog(QWidget& parent, QPrinter& printer);

// The toolkit's print preview, with 打印… and 取消: the dialog, its pages
// painted, and the dialog run.
[[nodiscard]] std::unique_ptr<QDialog> makePrintPreviewDialog(QWidget& parent, QPrinter& printer,
                                                              const std::function<void(QPrinter&)>& paint);
bool showPrintPreviewDialog(QWidget& parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint);

// A preview shows at most this many pages.
inline constexpr int kPreviewPageLimit = 200;

struct ExportDialogs {
    AskSaveFileName askSaveFileName = askSaveFileNameWithDialog;
    AskPrinter askPrinter = askPrinterWithDialog;
    ShowPrintPreview showPrintPreview = showPrintPreviewDialog;
};

// The object names of the four actions.
inline constexpr const char* kCopyAsTableAction = "copyAsTable";
inline constexpr const char* kExportPointsAction = "exportPoints";
inline constexpr const char* kPrintReportsAction = "printReports";
inline constexpr const char* kExportPdfAction = "exportPdf";

// The message of an action pressed with no completed calculation.
inline constexpr const char* kNothingToExportTitle = "信息提示";
inline constexpr const char* kNothingToExportText = "没有可导出的计算结果：请先按“计算”完成一次计算。";

// The title of the message of a file that could not be written; its text
// names the file and the reason.
inline constexpr const char* kWriteFailedTitle = "导出失败";
inline constexpr const char* kPrintFailedTitle = "打印失败";

// The object name of the progress dialog of long output.
inline constexpr const char* kOutputProgress = "outputProgress";

// The path a save writes to: the chosen format's extension added to a name
// typed without one, trailing dots of the name dropped first ("name." is
// name.dat, never name..dat).
[[nodiscard]] QString pathWithExtension(const QString& path, const QString& extension);

// Creates the four actions on the window `form` and its report boxes.
void attachExportActions(OutputSource& form, ExportDialogs dialogs = {});

}  // namespace tav
