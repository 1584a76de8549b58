// The route window's files reached without the file dialog: the recent
// files remembered in the settings (the first of them also where 打开…
// starts), and a file dropped on the window.

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>

#include "route_window.h"

namespace tav::route_window {

namespace {

constexpr int kRecentFileCount = 8;
const QString kRecentFilesKey = QStringLiteral("route/recentFiles");

}  // namespace

QString routeStartFolder()
{
    // The recent files begin with the road last opened or saved.
    const QStringList files = QSettings().value(kRecentFilesKey).toStringList();
    if (!files.isEmpty()) {
        const QFileInfo last(files.front());
        if (last.absoluteDir().exists()) return last.absolutePath();
    }
    return QDir::homePath();
}

void RouteWindow::rememberRecentFile(const QString& path)
{
    QSettings settings;
    QStringList files = settings.value(kRecentFilesKey).toStringList();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentFileCount) files.removeLast();
    settings.setValue(kRecentFilesKey, files);
    fillRecentMenu();
}

void RouteWindow::fillRecentMenu()
{
    recentMenu_->clear();
    const QStringList files = QSettings().value(kRecentFilesKey).toStringList();
    for (const QString& file : files) {
        QAction* action = recentMenu_->addAction(QDir::toNativeSeparators(file));
        connect(action, &QAction::triggered, this, [this, file] {
            if (settleChanges()) openFile(file);
        });
    }
    recentMenu_->menuAction()->setEnabled(!files.isEmpty());
}

// A file dropped on the window opens as 打开… opens it.
void RouteWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (mime != nullptr && mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().front().isLocalFile())
        event->acceptProposedAction();
}

void RouteWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (mime == nullptr || !mime->hasUrls() || mime->urls().isEmpty()) return;
    const QString path = mime->urls().front().toLocalFile();
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    if (settleChanges()) openFile(path);
}

}  // namespace tav::route_window
