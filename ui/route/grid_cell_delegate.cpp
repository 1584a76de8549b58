/*
 * Loads a cell's text into its editor once, remembering that it did so in a dynamic property on
 * the editor widget.
 */
#include "grid_cell_delegate.h"

#include <QVariant>

namespace tav::route_window {

namespace {
constexpr const char* kLoaded = "tavrelovEditorLoaded";
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (editor->property(kLoaded).toBool()) return;
    QStyledItemDelegate::setEditorData(editor, index);
    editor->setProperty(kLoaded, true);
}

}  // namespace tav::route_window
