#include "modal_message.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QWidget>

namespace tav {

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void showModalMessage(QWidget& form, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, &form);
    // In the window's face, and wide enough for a window manager to show the
    // whole title of a box with a short text.
    box.setFont(form.font());
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = box.fontMetrics().horizontalAdvance(title) + 160;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    returnFromMessage(form);
}

void returnFromMessage(QWidget& form)
{
    // Back to the window, with the focus where it was, also where the
    // platform does not hand the activation back to the box's parent.
    if (form.isVisible() && !form.isActiveWindow()) form.activateWindow();
}

}  // namespace tav
