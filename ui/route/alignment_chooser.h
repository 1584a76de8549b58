#pragma once

// The choice among the alignments of a LandXML file that holds several: a
// small dialog listing their names in file order, each with its length and
// start, the first one chosen.

#include <optional>

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace tav::route_window {

class AlignmentChooser final : public QDialog {
    Q_OBJECT

public:
    AlignmentChooser(const QString& fileName, const QStringList& names, const QStringList& details = {},
                     QWidget* parent = nullptr);

    [[nodiscard]] QListWidget& list() const { return *list_; }
    // The name chosen now.
    [[nodiscard]] QString chosen() const;

private:
    QListWidget* list_ = nullptr;
};

// Asks which alignment of `fileName` to open; nothing when the user cancels.
[[nodiscard]] std::optional<QString> chooseAlignment(QWidget& parent, const QString& fileName,
                                                     const QStringList& names, const QStringList& details = {});

}  // namespace tav::route_window
