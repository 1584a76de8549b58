#pragma once

// What the calculate and clear commands need of the window, and nothing more:
// the text of a named box, the two report boxes, a modal message box and the
// user's regional settings. The real window and the tests' in-memory window
// both implement it, so a whole press runs without a display.

#include <string>
#include <string_view>

#include "input_box.h"
#include "number_rules.h"

namespace tav {

enum class ReportBox { txtkpt, txtrlt };

class CalculatorWindow : public RegionalNumberParser {
public:
    // The whole current text of an input box (UTF-8).
    [[nodiscard]] virtual std::string boxText(InputBox box) const = 0;

    // Replaces the whole text of a report box.
    virtual void replaceReportText(ReportBox box, std::string_view text) = 0;

    // The report box's text becomes its current text followed by `text`.
    // This is what reading the whole text, adding to it and writing it back
    // does, at the cost of the added text only. Lines end with CR LF.
    virtual void appendToReport(ReportBox box, std::string_view text) = 0;

    // A modal message box with a title, a text, an OK button and no icon;
    // returns when it has been closed.
    virtual void showMessage(std::string_view title, std::string_view text) = 0;

    // The same with a warning icon: the press has completed, and something
    // in its figures deserves a second look.
    virtual void showWarning(std::string_view title, std::string_view text) = 0;

    // The regional decimal separator, for the stake table's number texts.
    [[nodiscard]] virtual std::string decimalSeparator() const = 0;

    // Today's date in the system's short date form.
    [[nodiscard]] virtual std::string shortDate() const = 0;
};

}  // namespace tav
