#pragma once

// Where printed pages go. A printer set up to print to a file (the print
// dialog's PDF output) does not write that file itself: the pages are
// painted into a PDF through the one atomic writer, so a full disk or a
// read-only folder never leaves a cut or empty file and the old one stays.
// A real printer is painted on directly; its failure is told with the reason
// the toolkit knows. Both throw where the failure arises: WriteFailure for a
// file, PrinterFailure for a printer.

#include <exception>
#include <functional>

#include <QString>

#include "atomic_file.h"
#include "report_printing.h"

class QPagedPaintDevice;
class QPrinter;

namespace tav {

enum class PrinterProblem {
    NoSuchPrinter,  // the printer named in the dialog is not known to the system
    DidNotStart,    // the printer would not begin a job (stopped, not accepting jobs, ...)
    Stopped,        // the job failed or was aborted while its pages were sent
};

class PrinterFailure : public std::exception {
public:
    PrinterFailure(PrinterProblem problem, QString printerName) : problem_(problem), printerName_(std::move(printerName)) {}
    [[nodiscard]] PrinterProblem problem() const noexcept { return problem_; }
    [[nodiscard]] const QString& printerName() const noexcept { return printerName_; }
    [[nodiscard]] const char* what() const noexcept override { return "printer failure"; }

private:
    PrinterProblem problem_;
    QString printerName_;
};

// The reason in Chinese words.
[[nodiscard]] QString printerFailureReason(PrinterProblem problem);

// The file system's bytes of a path, for the writer, and back for messages.
[[nodiscard]] std::string filePathBytes(const QString& path);
[[nodiscard]] QString filePathText(const std::string& bytes);

// Paints pages into a PDF file written through the one writer: committed
// when painted, abandoned (the old file kept) when cancelled or failed.
// `writing` answers false once a write into the file has failed, so the
// painting can stop there rather than paint the rest for nothing.
using PaintPages = std::function<PaintEnd(QPagedPaintDevice& device, const std::function<bool()>& writing)>;
PaintEnd writePdfFile(const QString& path, const QString& title, int resolution, const PaintPages& paint);

// True when the printer is set to print to a file.
[[nodiscard]] bool printsToFile(const QPrinter& printer);

// Paints the pages to where the printer was set up to print.
PaintEnd printThrough(QPrinter& printer, const PaintPages& paint);

// "无法写入文件“…”：磁盘已满" and "无法打印到“…”：…".
[[nodiscard]] QString writeFailedText(const WriteFailure& failure);
[[nodiscard]] QString printFailedText(const WriteFailure& failure);
[[nodiscard]] QString printFailedText(const PrinterFailure& failure);

}  // namespace tav
