#pragma once

#include <functional>

#include <QKeySequence>
#include <QString>

class QAction;
class QLabel;
class QMainWindow;
class QObject;
class QToolBar;

namespace tav {

// An action on a drawing window's tool bar, named `name` for the tests and
// answering `key` anywhere in that window.
QAction* addDrawingToolAction(QToolBar& bar, const QString& text, const QKeySequence& key, const QString& name);

// 全图, 放大 and 缩小 (by 1.25 and 0.8), named `prefix` + Fit, ZoomIn and
// ZoomOut, done within `context`'s life.
void addDrawingZoomActions(QToolBar& bar, const QString& prefix, QObject& context, const std::function<void()>& fit,
                           const std::function<void(double)>& zoom);

// What a drawing is taken out of its window by.
struct DrawingOutputs {
    std::function<void()> savePng;
    std::function<void()> saveSvg;
    std::function<void()> print;
};

// 保存 PNG… (Ctrl+S), 保存 SVG… and 打印… (Ctrl+P), named `prefix` +
// SavePng, SaveSvg and Print, done within `context`'s life.
void addDrawingOutputActions(QToolBar& bar, const QString& prefix, QObject& context, const DrawingOutputs& outputs);

// The greyed line at the end of the tool bar saying what the mouse and keys do.
void addDrawingHint(QToolBar& bar, const QString& text);

// The status bar's two lines: where the cursor is (stretching, named
// `cursorName`) and the scale, at its right end.
struct DrawingStatusLines {
    QLabel* cursor = nullptr;
    QLabel* scale = nullptr;
};
DrawingStatusLines addDrawingStatusLines(QMainWindow& window, const QString& cursorName);

}  // namespace tav
