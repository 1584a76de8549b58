#pragma once

// The calculator window as the commands see it, over the real widgets: the
// input boxes are found by their object names, the report boxes are the two
// plain-text boxes, message boxes are modal to the window, and numbers and
// dates follow the user's regional settings.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <QMessageBox>
#include <QString>

#include "calculator_window.h"
#include "modal_message.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tav {

// The object name of the widget behind an input box.
[[nodiscard]] const char* inputBoxName(InputBox box) noexcept;

// The object name of the widget behind a report box.
[[nodiscard]] const char* reportBoxName(ReportBox box) noexcept;

// A report text as the box holds it: each CR LF becomes one line break.
[[nodiscard]] QString reportBoxText(std::string_view text);

// After a failure's box has been closed: the focus in the input box `box`
// with its whole text selected, so that typing replaces it. A box that cannot
// take the focus (the hidden turn sign box) is left alone.
void focusBoxToCorrect(QWidget& form, InputBox box);

class WidgetCalculatorWindow final : public CalculatorWindow {
public:
    // `form` holds every input box and both report boxes under their object
    // names; it is also the parent of the message boxes.
    explicit WidgetCalculatorWindow(QWidget& form);

    [[nodiscard]] std::string boxText(InputBox box) const override;
    void replaceReportText(ReportBox box, std::string_view text) override;
    void appendToReport(ReportBox box, std::string_view text) override;
    void showMessage(std::string_view title, std::string_view text) override;
    void showWarning(std::string_view title, std::string_view text) override;
    [[nodiscard]] std::string decimalSeparator() const override;
    [[nodiscard]] std::string shortDate() const override;
    [[nodiscard]] std::optional<double> parseRegionalNumber(std::string_view text) const override;

    [[nodiscard]] QPlainTextEdit& reportBox(ReportBox box) const;

private:
    static constexpr std::size_t kInputBoxes = static_cast<std::size_t>(InputBox::txtnam2) + 1;

    QWidget& form_;
    std::array<QLineEdit*, kInputBoxes> inputs_{};
    std::array<QPlainTextEdit*, 2> reports_{};
};

}  // namespace tav
