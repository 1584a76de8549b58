/*
 * Runs the save and print dialogs for a drawing and leaves the writing or painting itself to a
 * callback. Both functions return quietly when the dialog is dismissed, and show the failures they
 * catch as a warning over the window instead of passing them on.
 */
#include "drawing_output.h"

#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QStringList>
#include <QWidget>

namespace tav {

void saveDrawing(QWidget& window, const ExportDialogs& dialogs, QString& folder, const DrawingFile& file,
                 const std::function<void(const QString& path)>& write)
{
    SaveFileRequest request;
    request.caption = file.caption;
    request.suggestedPath = QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(file.fileName);
    request.filters = QStringList{file.filter};
    const std::optional<SaveFileChoice> choice = dialogs.askSaveFileName(window, request);
    if (!choice || choice->path.isEmpty()) return;
    // The ending is taken from the suggested name: "平面图.png" gives ".png".
    const QString path = pathWithExtension(choice->path, QStringLiteral(".") + QFileInfo(file.fileName).suffix());
    try {
        write(path);
    } catch (const WriteFailure& failure) {
        QMessageBox::warning(&window, QString::fromUtf8(kWriteFailedTitle), writeFailedText(failure));
        return;
    }
    // Reached only once write has returned, so a cancelled or failed save leaves the folder as it
    // was.
    folder = QFileInfo(path).absolutePath();
}

void printDrawing(QWidget& window, const ExportDialogs& dialogs, const QString& docName,
                  const std::function<PaintEnd(QPagedPaintDevice& device)>& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog gets the printer, so that a choice made there comes last.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(docName);
    if (!dialogs.askPrinter(window, printer)) return;
    try {
        // The drawing is one page, with no point between pages to ask at, so the question whether
        // to go on is unused.
        printThrough(printer, [&paint](QPagedPaintDevice& device, const std::function<bool()>&) { return paint(device); });
    } catch (const WriteFailure& failure) {
        QMessageBox::warning(&window, QString::fromUtf8(kPrintFailedTitle), printFailedText(failure));
    } catch (const PrinterFailure& failure) {
        QMessageBox::warning(&window, QString::fromUtf8(kPrintFailedTitle), printFailedText(failure));
    }
}

}  // namespace tav
