/*
 * Sends painted pages either to a PDF file or to a real printer and turns what goes wrong into
 * exceptions with readable reasons. printThrough chooses the way: a printer set to a file goes
 * through writePdfFile, any other is painted on directly. The caller's paint function does the
 * drawing in both cases and reports how it ended; the texts at the end are for the messages shown
 * after a failure.
 */
#include "print_output.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "atomic_file_device.h"

namespace tav {

QString printerFailureReason(PrinterProblem problem)
{
    switch (problem) {
    case PrinterProblem::NoSuchPrinter: return QStringLiteral("系统中没有这台打印机");
    case PrinterProblem::DidNotStart: return QStringLiteral("打印机未能开始打印（可能已停止或不接受作业）");
    case PrinterProblem::Stopped: return QStringLiteral("打印作业在发送页面时失败或被中止");
    }
    return {};
}

// Must stay the counterpart of filePathText: both use Qt's file name encoding, so a path carried
// in a WriteFailure reads in the message as it was given.
std::string filePathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString filePathText(const std::string& bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

PaintEnd writePdfFile(const QString& path, const QString& title, int resolution, const PaintPages& paint)
{
    AtomicFile file(filePathBytes(path));
    AtomicFileDevice device(file);
    PaintEnd end = PaintEnd::Painted;
    {
        // The inner block ends the writer's life before the device is closed; the end of the
        // document would otherwise have no open device to go to.
        QPdfWriter writer(&device);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tavrelov 2.0"));
        if (resolution > 0) writer.setResolution(resolution);
        end = paint(writer, [&device] { return !device.failed(); });
    }  // the writer finishes the document into the device here
    device.close();
    // Comes before `end` is looked at. A failed write makes `writing` answer false, which stops
    // the painting much as a cancel does, and must be reported rather than taken for one.
    device.throwIfFailed();
    if (end == PaintEnd::DeviceFailed) {
        // A PDF writer that cannot be painted on has no system reason of its own.
        throw WriteFailure(WriteFailureKind::InputOutput, WriteStep::Writing, file.path(), EIO);
    }
    if (end == PaintEnd::Cancelled) {
        // The cancelled document is dropped before commit(), the step that would put it in place
        // under the path.
        file.abandon();
        return end;
    }
    file.commit();
    return end;
}

bool printsToFile(const QPrinter& printer)
{
    // Both are needed: without a file name there is no path to write to.
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

PaintEnd printThrough(QPrinter& printer, const PaintPages& paint)
{
    if (printsToFile(printer)) {
        return writePdfFile(printer.outputFileName(), printer.docName(), printer.resolution(),
                            [&](QPagedPaintDevice& writer, const std::function<bool()>& writing) {
                                // Set before painting, since the pages are laid out for the paper
                                // and margins the user chose for the printer.
                                writer.setPageLayout(printer.pageLayout());
                                return paint(writer, writing);
                            });
    }
    const QString name = printer.printerName();
    // An empty name means the default printer and is not looked up. A named one is checked first,
    // so its absence is told apart from a printer that will not start.
    if (!name.isEmpty() && QPrinterInfo::printerInfo(name).isNull()) {
        throw PrinterFailure(PrinterProblem::NoSuchPrinter, name);
    }
    // There is no file whose writing could fail, so the answer is constantly true; trouble is read
    // from the printer afterwards.
    const PaintEnd end = paint(printer, [] { return true; });
    if (end == PaintEnd::DeviceFailed) throw PrinterFailure(PrinterProblem::DidNotStart, name);
    // The state is examined only after a full painting, so a job the user cancelled is not
    // reported as a failure.
    if (end == PaintEnd::Painted &&
        (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)) {
        throw PrinterFailure(PrinterProblem::Stopped, name);
    }
    return end;
}

QString writeFailedText(const WriteFailure& failure)
{
    // Both values go into one arg() call, which replaces them in a single pass. Chained calls
    // would fill a "%2" that is part of the file name, as in "50%2.pdf".
    return QStringLiteral("无法写入文件“%1”：%2")
        .arg(QDir::toNativeSeparators(filePathText(failure.path())), QString::fromStdString(writeFailureReason(failure)));
}

QString printFailedText(const WriteFailure& failure)
{
    return QStringLiteral("无法打印到“%1”：%2")
        .arg(QDir::toNativeSeparators(filePathText(failure.path())), QString::fromStdString(writeFailureReason(failure)));
}

QString printFailedText(const PrinterFailure& failure)
{
    const QString name = failure.printerName().isEmpty() ? QStringLiteral("默认打印机") : failure.printerName();
    return QStringLiteral("无法打印到“%1”：%2").arg(name, printerFailureReason(failure.problem()));
}

}  // namespace tav
