/*
 * Fills a drawing window's tool bar and status bar. The actions are made by addDrawingToolAction,
 * which sets name and shortcut; the callers then connect the triggered signal to a callback with a
 * context object, so that the connection ends when that object is destroyed.
 */
#include "drawing_tools.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

namespace tav {

QAction* addDrawingToolAction(QToolBar& bar, const QString& text, const QKeySequence& key, const QString& name)
{
    QAction* action = bar.addAction(text);
    action->setObjectName(name);
    // An empty sequence, as {} gives for 全图 and 保存 SVG…, leaves the action without a shortcut.
    if (!key.isEmpty()) action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

void addDrawingZoomActions(QToolBar& bar, const QString& prefix, QObject& context, const std::function<void()>& fit,
                           const std::function<void(double)>& zoom)
{
    QObject::connect(addDrawingToolAction(bar, QStringLiteral("全图"), {}, prefix + QStringLiteral("Fit")),
                     &QAction::triggered, &context, fit);
    // The two factors are reciprocal, 1.25 × 0.8 = 1, so a step in and a step out cancel.
    QObject::connect(
        addDrawingToolAction(bar, QStringLiteral("放大"), QKeySequence::ZoomIn, prefix + QStringLiteral("ZoomIn")),
        &QAction::triggered, &context, [zoom] { zoom(1.25); });
    QObject::connect(
        addDrawingToolAction(bar, QStringLiteral("缩小"), QKeySequence::ZoomOut, prefix + QStringLiteral("ZoomOut")),
        &QAction::triggered, &context, [zoom] { zoom(0.8); });
}

void addDrawingOutputActions(QToolBar& bar, const QString& prefix, QObject& context, const DrawingOutputs& outputs)
{
    // The connections keep copies of the callbacks, so outputs need not outlive this call. Each
    // one must be set: calling an empty std::function throws.
    QObject::connect(addDrawingToolAction(bar, QStringLiteral("保存 PNG…"), QKeySequence::Save,
                                          prefix + QStringLiteral("SavePng")),
                     &QAction::triggered, &context, outputs.savePng);
    QObject::connect(addDrawingToolAction(bar, QStringLiteral("保存 SVG…"), {}, prefix + QStringLiteral("SaveSvg")),
                     &QAction::triggered, &context, outputs.saveSvg);
    QObject::connect(
        addDrawingToolAction(bar, QStringLiteral("打印…"), QKeySequence::Print, prefix + QStringLiteral("Print")),
        &QAction::triggered, &context, outputs.print);
}

void addDrawingHint(QToolBar& bar, const QString& text)
{
    auto* hint = new QLabel(text, &bar);
    // Disabled only for the grey look; the label has nothing to click.
    hint->setEnabled(false);
    bar.addWidget(hint);
}

DrawingStatusLines addDrawingStatusLines(QMainWindow& window, const QString& cursorName)
{
    DrawingStatusLines lines;
    lines.cursor = new QLabel(&window);
    lines.cursor->setObjectName(cursorName);
    lines.scale = new QLabel(&window);
    // The stretch of 1 gives the cursor line the spare width. A temporary status message hides
    // this label, but not the permanent one.
    window.statusBar()->addWidget(lines.cursor, 1);
    window.statusBar()->addPermanentWidget(lines.scale);
    return lines;
}

}  // namespace tav
