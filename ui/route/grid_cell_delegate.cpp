/*
 * Sets up the editable grid views and loads a cell's text into its editor a single time, so later
 * model changes leave the typing alone.
 */
#include "grid_cell_delegate.h"

#include <QHeaderView>
#include <QTableView>
#include <QVariant>

namespace tav::route_window {

namespace {
// The mark sits on the editor widget, not on the delegate, which is const here and serves many
// editors; a newly created editor starts without it.
constexpr const char* kLoaded = "tavrelovEditorLoaded";
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (editor->property(kLoaded).toBool()) return;
    QStyledItemDelegate::setEditorData(editor, index);
    editor->setProperty(kLoaded, true);
}

QTableView* makeCellGridView(QAbstractItemModel* model, const char* name, int columnWidth, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    // The view does not own its delegate, so the delegate is made its child to be deleted with it.
    view->setItemDelegate(new GridCellDelegate(view));
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->horizontalHeader()->setDefaultSectionSize(columnWidth);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    return view;
}

}  // namespace tav::route_window
