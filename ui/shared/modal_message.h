#pragma once

// What every window of the program shares: the toolkit's modal message box
// in the window's own face, the return to the window once it has been closed,
// and UTF-8 text as the toolkit holds it. This room sits under every window
// and includes none of them; a piece two windows use lives here rather than
// in one of them.

#include <string_view>

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tav {

// A UTF-8 text as a QString.
[[nodiscard]] QString toQString(std::string_view text);

// After a modal box of the window has been closed: the window is active
// again and its focus is where the user had sent it.
void returnFromMessage(QWidget& form);

// A modal box over the window with a title, a text and one OK button;
// returns when it has been closed.
void showModalMessage(QWidget& form, QMessageBox::Icon icon, const QString& title, const QString& text);

}  // namespace tav
