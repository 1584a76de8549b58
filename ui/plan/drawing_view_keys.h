#pragma once

#include <QKeyEvent>

namespace tav {

// The keys every drawing window's view answers: F fits the whole drawing,
// + (or =) and - zoom by `zoomStep` about the middle, the arrows look an
// eighth of the view further that way. True when the key was one of them.
template <class View>
bool applyDrawingViewKey(View& view, const QKeyEvent& event, double zoomStep)
{
    constexpr double kPanStep = 0.125;
    switch (event.key()) {
    case Qt::Key_F: view.fitToView(); return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: view.zoomBy(zoomStep); return true;
    case Qt::Key_Minus: view.zoomBy(1 / zoomStep); return true;
    // The arrows look further that way: the drawing moves the other way.
    case Qt::Key_Left: view.panByFraction(kPanStep, 0); return true;
    case Qt::Key_Right: view.panByFraction(-kPanStep, 0); return true;
    case Qt::Key_Up: view.panByFraction(0, kPanStep); return true;
    case Qt::Key_Down: view.panByFraction(0, -kPanStep); return true;
    default: return false;
    }
}

}  // namespace tav
