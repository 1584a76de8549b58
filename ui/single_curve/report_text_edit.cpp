#include "report_text_edit.h"

#include <memory>

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>

namespace tav {

ReportTextEdit::ReportTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool ReportTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source != nullptr && source->hasText();
}

void ReportTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Every way of pasting arrives here: the keys, the middle button and the
    // context menu, and a drop. Nothing to insert is not a failure.
    if (!canInsertFromMimeData(source)) return;
    const QString text = source->text();
    if (text.isEmpty()) return;
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void ReportTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // A menu is a window of its own: in the box's face, so its Chinese items
    // are not left to the toolkit's fallback.
    menu->setFont(font());
    const QList<QAction*> extra = actions();
    if (!extra.isEmpty()) {
        menu->addSeparator();
        menu->addActions(extra);
    }
    menu->exec(event->globalPos());
}

}  // namespace tav
