#pragma once

// An in-memory calculator window: the input boxes hold the texts the window
// opens with, the turn sign box and both report boxes start empty, and every
// message box is recorded instead of shown. The regional settings (number
// format, decimal separator, short date) are fixed and can be changed, so a
// whole press of the calculate button runs without a display or a locale.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculator_window.h"
#include "fixed_format_parser.h"

namespace tav::test {

class FakeWindow final : public CalculatorWindow {
public:
    struct Message {
        std::string title;
        std::string text;
        bool warning = false;  // shown with a warning icon (showWarning)
        friend bool operator==(const Message&, const Message&) = default;
    };

    // The short date every fake window reports until told otherwise.
    static constexpr std::string_view kDefaultShortDate = "2026/12/22";

    // The window as it opens: the worked example in every input box, no turn
    // direction chosen, empty report boxes, point-decimal regional format.
    FakeWindow();

    // The text an input box holds when the window opens.
    [[nodiscard]] static std::string defaultText(InputBox box);

    // Typing into an input box: replaces its whole text.
    void setBoxText(InputBox box, std::string text);

    // What the two turn options write into the turn sign box.
    void chooseLeftTurn() { setBoxText(InputBox::txti, "-1"); }
    void chooseRightTurn() { setBoxText(InputBox::txti, "1"); }

    // The current text of a report box.
    [[nodiscard]] const std::string& reportText(ReportBox box) const { return reports_[index(box)]; }

    // Typing into a report box (not counted as a write by a command).
    void setReportText(ReportBox box, std::string text) { reports_[index(box)] = std::move(text); }

    // How many times a command replaced or appended to a report box.
    [[nodiscard]] std::size_t reportWrites(ReportBox box) const { return writes_[index(box)]; }

    // Every message box shown so far, in order.
    [[nodiscard]] const std::vector<Message>& messages() const { return messages_; }

    // The regional number format; the decimal separator follows it.
    void setRegionalFormat(const FixedFormatParser& format);
    [[nodiscard]] const FixedFormatParser& regionalFormat() const { return format_; }

    // Overrides the decimal separator alone (after setRegionalFormat).
    void setDecimalSeparator(std::string separator) { decimalSeparator_ = std::move(separator); }

    void setShortDate(std::string date) { shortDate_ = std::move(date); }

    // CalculatorWindow
    [[nodiscard]] std::string boxText(InputBox box) const override;
    void replaceReportText(ReportBox box, std::string_view text) override;
    void appendToReport(ReportBox box, std::string_view text) override;
    void showMessage(std::string_view title, std::string_view text) override;
    void showWarning(std::string_view title, std::string_view text) override;
    [[nodiscard]] std::string decimalSeparator() const override { return decimalSeparator_; }
    [[nodiscard]] std::string shortDate() const override { return shortDate_; }

    // RegionalNumberParser
    [[nodiscard]] std::optional<double> parseRegionalNumber(std::string_view text) const override;

private:
    static std::size_t index(ReportBox box) { return static_cast<std::size_t>(box); }

    std::map<InputBox, std::string> boxes_;
    std::array<std::string, 2> reports_;
    std::array<std::size_t, 2> writes_{};
    std::vector<Message> messages_;
    FixedFormatParser format_ = FixedFormatParser::pointDecimal();
    std::string decimalSeparator_ = ".";
    std::string shortDate_{kDefaultShortDate};
};

}  // namespace tav::test
