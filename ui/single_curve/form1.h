#pragma once

// ui/single_curve: the calculator's one window, Form1, with what only it
// uses: its adapter to the calculator window the commands see
// (widget_calculator_window.h), the failure messages' wording, the credit
// line's swing (marquee.h), the report boxes, the regional dates, the screen
// reader names and the layout in twips. Form1 itself is in form1.cpp (its
// commands), form1_controls.cpp (its frames, boxes and buttons),
// form1_status_strip.cpp (the credit line and the clock),
// form1_turn_prompt.cpp (the turn prompt and the presses it holds back),
// form1_look.h (colours, frames, faces) and form1_measures.h. It includes the shared and output
// rooms (it is an output_source.h) and the floors below ui/; the plan and
// route windows attach themselves to it from above, and it includes neither.
//
// Form1, the calculator's one window: the input fields with the worked
// example, the turn options, the calculate and clear buttons, the two report
// boxes, the clock and the credit line.

#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "curve_result.h"
#include "marquee.h"
#include "output_source.h"
#include "twip_scale.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tav {

class WidgetCalculatorWindow;

class Form1 final : public QWidget, public OutputSource {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // The window as the calculate and clear commands reach it.
    [[nodiscard]] WidgetCalculatorWindow& calculatorWindow() const { return *calculatorWindow_; }

    // The credit line's text when the window opens.
    static const QString& creditText();

    // The numbers behind the reports of the last press of 计算 that
    // completed; empty after a press that failed and after 清屏, so nothing
    // is exported or drawn that the boxes do not show.
    [[nodiscard]] const std::shared_ptr<const CurveResult>& lastResult() const override { return lastResult_; }

    // The window as its exports see it: itself, its decimal separator and
    // its two report boxes.
    [[nodiscard]] QWidget& outputWindow() override { return *this; }
    [[nodiscard]] std::string outputDecimalSeparator() const override;
    [[nodiscard]] std::vector<QWidget*> outputReportBoxes() const override;

signals:
    void lastResultChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrames();
    void buildButtons();
    void buildReportBoxes();
    void buildStatusStrip();
    void arrangeTabOrder();
    void connectCommands();
    void addCalculateKey();

    void calculate();
    void clear();
    void setLastResult(std::shared_ptr<const CurveResult> result);
    void showTurnPrompt();
    void timer1Tick();
    void timer2Tick();
    void placeClock();

    bool filterButtonPress(QAbstractButton& button, QEvent& event);
    // A press of `button` while the stake interval box has the focus (or the
    // turn prompt is queued) is held back: the focus moves to the button, the
    // prompt follows, and the press does nothing more. True when held back.
    bool holdBackPress(QAbstractButton& button, Qt::FocusReason reason);

    // A rectangle of the layout in twips, in pixels at the screen's dpi.
    [[nodiscard]] QRect twips(int left, int top, int width, int height) const;
    [[nodiscard]] int toPixels(float twipsValue) const;
    [[nodiscard]] float toTwips(int pixels) const;

    QLineEdit* txts_ = nullptr;
    QLineEdit* txti_ = nullptr;
    QRadioButton* opn1_ = nullptr;
    QRadioButton* opn2_ = nullptr;
    QPushButton* cmd1_ = nullptr;
    QPushButton* cmd2_ = nullptr;
    QLabel* lbtime_ = nullptr;
    QLabel* lbl1_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;

    std::unique_ptr<WidgetCalculatorWindow> calculatorWindow_;
    Marquee marquee_;
    // Twips to pixels at the logical dpi of the screen the window opens on.
    TwipScale scale_;
    std::shared_ptr<const CurveResult> lastResult_;

    // The turn prompt is queued or on the screen.
    bool turnPromptPending_ = false;
    // A turn option whose click was held back by the turn prompt; it is
    // chosen once the prompt has been closed.
    QPointer<QAbstractButton> heldBackChoice_;
};

}  // namespace tav
