/*
 * Builds a modal list of alignment names and returns the one picked. Each row shows a decorated
 * text but carries the bare name as item data, and chosen() reads only that data. chooseAlignment
 * runs the dialog and turns both a cancel and an empty choice into nullopt.
 */
#include "alignment_chooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav::route_window {

AlignmentChooser::AlignmentChooser(const QString& fileName, const QStringList& names, const QStringList& details,
                                   QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("alignmentChooser"));
    setWindowTitle(QStringLiteral("选择路线"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("“%1”中有 %2 条路线，请选择要打开的一条：").arg(fileName).arg(names.size()), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("alignmentNames"));
    // The name, then its length and start; the name is what is chosen.
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A name without a matching entry in details is shown alone, so details may be shorter
        // than names. Both texts go in with one arg call, so a %2 inside a name is not taken for a
        // placeholder.
        auto* item = new QListWidgetItem(i < details.size() ? QStringLiteral("%1（%2）").arg(names[i], details[i]) : names[i],
                                         list_);
        item->setData(Qt::UserRole, names[i]);
    }
    // Preselecting the first row lets Enter or the open button work at once; an empty list simply
    // keeps no current item.
    list_->setCurrentRow(0);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("打开"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click makes its item current first, so accepting here returns that item.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

QString AlignmentChooser::chosen() const
{
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

std::optional<QString> chooseAlignment(QWidget& parent, const QString& fileName, const QStringList& names,
                                       const QStringList& details)
{
    AlignmentChooser chooser(fileName, names, details, &parent);
    // An alignment with an empty name cannot be returned: it looks the same as no choice.
    if (chooser.exec() != QDialog::Accepted || chooser.chosen().isEmpty()) return std::nullopt;
    return chooser.chosen();
}

}  // namespace tav::route_window
