// The single-curve window's turn prompt: leaving the stake interval box
// reminds the user to set the turn direction, and a press on a button or
// option that takes the focus from it is held back until the prompt has
// been answered.

#include "form1.h"

#include <string_view>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include "widget_calculator_window.h"

namespace tav {

namespace {

constexpr std::string_view kTurnPromptTitle = "信息提示";
constexpr std::string_view kTurnPromptText = "是否输入转向信息！";

}  // namespace

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txts_ && event->type() == QEvent::FocusOut) {
        // Leaving the stake interval box for another control of this window
        // reminds the user to set the turn direction, every time; the window
        // losing activation or a popup (a context menu) is not leaving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next != nullptr &&
            next != txts_ && isAncestorOf(next) && !turnPromptPending_) {
            turnPromptPending_ = true;
            // Shown once the focus change is complete, not from inside it.
            QMetaObject::invokeMethod(this, &Form1::showTurnPrompt, Qt::QueuedConnection);
        }
        return false;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(watched)) return filterButtonPress(*button, *event);
    return QWidget::eventFilter(watched, event);
}

// A press on a button or option while the stake interval box has the focus
// (or that has just taken the focus from it) is consumed: the focus moves to
// the button, which brings up the turn prompt, and the press does nothing
// more, whether the mouse is released at once or held until after the prompt.
// The calculate and clear buttons then need a second click, after the user
// has checked the turn direction; a turn option is the answer to the prompt
// and is chosen when the prompt has been closed.
bool Form1::filterButtonPress(QAbstractButton& button, QEvent& event)
{
    if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonDblClick) return false;
    if (static_cast<QMouseEvent&>(event).button() != Qt::LeftButton) return false;
    return holdBackPress(button, Qt::MouseFocusReason);
}

bool Form1::holdBackPress(QAbstractButton& button, Qt::FocusReason reason)
{
    const bool fromStakeInterval = QApplication::focusWidget() == txts_;
    if (!fromStakeInterval && !turnPromptPending_) return false;
    if (fromStakeInterval) button.setFocus(reason);
    if (&button == opn1_ || &button == opn2_) heldBackChoice_ = &button;
    return true;
}

void Form1::showTurnPrompt()
{
    calculatorWindow_->showMessage(kTurnPromptTitle, kTurnPromptText);
    turnPromptPending_ = false;
    if (QAbstractButton* choice = heldBackChoice_.data()) {
        heldBackChoice_.clear();
        choice->click();
    }
}

}  // namespace tav
