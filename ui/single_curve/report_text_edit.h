#pragma once

// The report boxes: plain-text boxes that hold every report until they are
// cleared. Text may be typed or pasted into them, but only ever as plain
// text, and a paste with nothing on the clipboard (no owner of the X
// selection, an empty clipboard, an image) leaves the box as it is. The
// toolkit hands such a paste on as a missing clipboard content, which the
// plain box dereferences; here it is refused before anything is inserted.
//
// The context menu is the toolkit's standard one followed by the actions
// added to the box (the exports, the plan), so new capabilities appear beside
// copy and select all.

#include <QPlainTextEdit>

class QMimeData;

namespace tav {

class ReportTextEdit final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ReportTextEdit(QWidget* parent = nullptr);

    // Public so that a test can drive the insertion with a missing source,
    // as the toolkit does when nothing owns the clipboard.
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace tav
