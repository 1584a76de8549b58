#pragma once

// Shape checks for the two report texts: whether a text is one whole main
// point report or one whole stake table, every number in it written in the
// form its column uses. They look at the text alone, so they hold for any
// input, however absurd its numbers.

#include <cstdint>
#include <string>
#include <string_view>

namespace tav::fuzz {

// Empty when `text` is exactly one main point report headed by `projectName`
// (eight lines, each ending with CR LF, every value a report number text);
// otherwise what is wrong with it.
std::string mainPointReportProblem(std::string_view text, std::string_view projectName);

// What the stake table is expected to hold around its rows.
struct TableFrame {
    std::string_view projectName;
    std::string_view calculatorName;
    std::string_view prevChainageText;  // txtKf, printed as typed
    std::string_view prevXText;         // txtXf
    std::string_view prevYText;         // txtYf
    std::string_view decimalSeparator;
    std::string_view shortDate;
    std::int16_t stakeInterval = 0;
};

// Empty when `text` is exactly one stake table: title, header, previous HZ
// line, stake lines and the ZH, HY, YH and HZ lines in that order, calculator
// and date lines; stakes within a run one interval apart. Otherwise what is
// wrong with it.
std::string stakeTableProblem(std::string_view text, const TableFrame& frame);

}  // namespace tav::fuzz
