#pragma once

// How every drawing window (plan, profile, cross-section) takes its drawing
// out: saved to a file asked for, or printed on a landscape page; a failure
// is shown over the window, naming the file or printer and why.

#include <functional>

#include <QString>

#include "export_actions.h"
#include "print_output.h"

class QPagedPaintDevice;
class QWidget;

namespace tav {

// What the save dialog offers: its caption, the file name suggested
// ("平面图.png", whose suffix a name typed without one is given) and the
// filter.
struct DrawingFile {
    QString caption;
    QString fileName;
    QString filter;
};

// Asks for a file name, starting in `folder` (the home folder at first), and
// writes the drawing there by `write`; `folder` becomes the file's folder
// once written.
void saveDrawing(QWidget& window, const ExportDialogs& dialogs, QString& folder, const DrawingFile& file,
                 const std::function<void(const QString& path)>& write);

// Asks for a printer, set to landscape at its high resolution with the job
// named `docName`, and prints one page by `paint`.
void printDrawing(QWidget& window, const ExportDialogs& dialogs, const QString& docName,
                  const std::function<PaintEnd(QPagedPaintDevice& device)>& paint);

}  // namespace tav
