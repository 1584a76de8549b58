#pragma once

// 平面图: the plan of the last calculation in a window of its own, opened
// with F3 or from the report boxes' context menu and redrawn after every
// press of 计算. Fit, zoom, save as PNG or SVG and print from its tool bar;
// the status line tells what lies under the cursor.

#include <QMainWindow>

#include "export_actions.h"

class QLabel;

namespace tav {

class Form1;
class PlanView;

class PlanWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit PlanWindow(Form1& form);

    [[nodiscard]] PlanView& view() const { return *view_; }

    // Save and print, asking for the file or the printer. The save dialog
    // starts in the folder last saved to; a failed save or print says which
    // file or printer and why.
    void savePng();
    void saveSvg();
    void print();

    // The save and print dialogs, replaceable for the tests.
    void setDialogs(ExportDialogs dialogs) { dialogs_ = std::move(dialogs); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void followResult();
    void showScale();
    void reportFailure(const QString& title, const QString& reason);
    void saveView(const QString& caption, const QString& fileName, const QString& filter,
                  void (*write)(const PlanView&, const QString&));

    Form1& form_;
    PlanView* view_ = nullptr;
    QLabel* cursorLine_ = nullptr;
    QLabel* scaleLine_ = nullptr;
    // A result came while the window was hidden.
    bool stale_ = true;
    ExportDialogs dialogs_;
    QString folder_;  // last saved to
};

// Adds 平面图 (F3) to the window and to both report boxes' context menus.
void attachPlanView(Form1& form);

// The form's plan window, made on first use, shown and raised.
PlanWindow& openPlanWindow(Form1& form);

}  // namespace tav
