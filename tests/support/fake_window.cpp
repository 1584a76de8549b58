/*
 * Holds the window's state in plain containers, so a test can set the boxes, run a command and
 * look at what it left behind. A command reads through boxText and parseRegionalNumber and writes
 * through the two report methods, which count their writes, or through the two message methods,
 * which share one list in call order.
 */
#include "fake_window.h"

#include <stdexcept>
#include <utility>

namespace tav::test {

namespace {

// The worked example the window opens with. The turn sign box starts empty:
// no turn direction is chosen until the user picks one.
const std::map<InputBox, std::string>& defaults()
{
    // Built once and shared; each window copies it, so typing in one leaves the others and
    // defaultText unchanged.
    static const std::map<InputBox, std::string> texts{
        {InputBox::txtK, "3628.633"},
        {InputBox::txtX, "4041133.369"},
        {InputBox::txtY, "495595.535"},
        {InputBox::txta, "32.38497"},
        {InputBox::txtR, "1100"},
        {InputBox::txtls1, "180"},
        {InputBox::txtls2, "120"},
        {InputBox::txts, "10"},
        {InputBox::txtKf, "2845.918"},
        {InputBox::txtXf, "4040357.574"},
        {InputBox::txtYf, "495491.689"},
        {InputBox::TxtZBJ, "12.25"},
        {InputBox::TxtYBJ, "12.25"},
        {InputBox::txtnam1, "×高速公路×段"},
        {InputBox::txtnam2, "×××"},
        {InputBox::txti, ""},
    };
    return texts;
}

}  // namespace

FakeWindow::FakeWindow() : boxes_(defaults()) {}

std::string FakeWindow::defaultText(InputBox box)
{
    const auto it = defaults().find(box);
    if (it == defaults().end()) throw std::out_of_range("no such input box");
    return it->second;
}

void FakeWindow::setBoxText(InputBox box, std::string text) { boxes_[box] = std::move(text); }

void FakeWindow::setRegionalFormat(const FixedFormatParser& format)
{
    format_ = format;
    // Overwrites a separator set earlier on its own, hence the order of the two setters matters.
    decimalSeparator_ = format.decimalSeparator();
}

std::string FakeWindow::boxText(InputBox box) const
{
    const auto it = boxes_.find(box);
    // A box absent from the map throws rather than reading as empty text.
    if (it == boxes_.end()) throw std::out_of_range("no such input box");
    return it->second;
}

void FakeWindow::replaceReportText(ReportBox box, std::string_view text)
{
    reports_[index(box)] = std::string(text);
    // Counted even when the text is empty or unchanged.
    ++writes_[index(box)];
}

void FakeWindow::appendToReport(ReportBox box, std::string_view text)
{
    reports_[index(box)].append(text);
    ++writes_[index(box)];
}

void FakeWindow::showMessage(std::string_view title, std::string_view text)
{
    messages_.push_back(Message{std::string(title), std::string(text)});
}

void FakeWindow::showWarning(std::string_view title, std::string_view text)
{
    // The third value marks the warning; showMessage leaves it at false.
    messages_.push_back(Message{std::string(title), std::string(text), true});
}

std::optional<double> FakeWindow::parseRegionalNumber(std::string_view text) const
{
    return format_.parseRegionalNumber(text);
}

}  // namespace tav::test
