#pragma once

// The editor of a grid cell keeps what the user types: the text is loaded
// into it once, when it opens. A background computation that lands while
// the user types marks cells (a change of their background), and the view
// would otherwise load the cell's old text into the open editor again.

#include <QStyledItemDelegate>

namespace tav::route_window {

class GridCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
};

}  // namespace tav::route_window
