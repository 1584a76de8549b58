#pragma once

// The window the export actions serve, as the output sees it: the widget
// that holds the actions and parents their dialogs, its last completed
// calculation, the decimal separator its numbers are written with and the
// report boxes whose context menus list the actions. The single-curve window
// implements it, so the output never includes a window.

#include <memory>
#include <string>
#include <vector>

#include "curve_result.h"

class QWidget;

namespace tav {

class OutputSource {
public:
    // The window's widget: the actions' owner and the dialogs' parent.
    [[nodiscard]] virtual QWidget& outputWindow() = 0;
    // The last completed calculation; empty when none is shown.
    [[nodiscard]] virtual const std::shared_ptr<const CurveResult>& lastResult() const = 0;
    // "." or ",", as the window writes its numbers.
    [[nodiscard]] virtual std::string outputDecimalSeparator() const = 0;
    // The boxes whose context menus list the actions, in the menu's order.
    [[nodiscard]] virtual std::vector<QWidget*> outputReportBoxes() const = 0;

protected:
    OutputSource() = default;
    ~OutputSource() = default;
    OutputSource(const OutputSource&) = default;
    OutputSource& operator=(const OutputSource&) = default;
    OutputSource(OutputSource&&) = default;
    OutputSource& operator=(OutputSource&&) = default;
};

}  // namespace tav
