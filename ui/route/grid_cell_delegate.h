#pragma once

// The editor of a grid cell keeps what the user types: the text is loaded
// into it once, when it opens. A background computation that lands while
// the user types marks cells (a change of their background), and the view
// would otherwise load the cell's old text into the open editor again.

#include <QStyledItemDelegate>

class QAbstractItemModel;
class QTableView;

namespace tav::route_window {

class GridCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
};

// An editable grid of the route window (the JD, 断链, 线元, 纵断面 and
// 超高加宽 grids): cells opened by typing or a double click with this
// delegate, blocks selected, rows a line of text high, columns `columnWidth`
// pixels wide, the actions added to the view as its context menu.
[[nodiscard]] QTableView* makeCellGridView(QAbstractItemModel* model, const char* name, int columnWidth,
                                           QWidget* parent);

}  // namespace tav::route_window
