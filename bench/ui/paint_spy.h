#pragma once

// Notes the first paint of a window, for timing how long a window takes to
// appear.

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace tav::bench {

class PaintSpy final : public QObject {
public:
    explicit PaintSpy(QWidget& window) { window.installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

}  // namespace tav::bench
