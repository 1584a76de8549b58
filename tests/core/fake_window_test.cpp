// The in-memory window that the command tests, the fuzz target and the
// benchmarks drive: it must open like the real window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_window.h"
#include "fixed_format_parser.h"

namespace tav::test {
namespace {

// Checks the in-memory window in three steps: the state it opens with, what it records while a
// command works on it, and how a regional format changes its number reading. Boxes and reports are
// looked up by enumerator, and the tests read back what the setters left behind. Each test builds
// its own window, so no state passes between them.
TEST(FakeWindow, OpensWithTheWorkedExampleAndEmptyReports)
{
    const FakeWindow window;
    const std::pair<InputBox, const char*> defaults[] = {
        {InputBox::txtK, "3628.633"},     {InputBox::txtX, "4041133.369"},  {InputBox::txtY, "495595.535"},
        {InputBox::txta, "32.38497"},     {InputBox::txtR, "1100"},         {InputBox::txtls1, "180"},
        {InputBox::txtls2, "120"},        {InputBox::txts, "10"},           {InputBox::txtKf, "2845.918"},
        {InputBox::txtXf, "4040357.574"}, {InputBox::txtYf, "495491.689"},  {InputBox::TxtZBJ, "12.25"},
        {InputBox::TxtYBJ, "12.25"},      {InputBox::txtnam1, "×高速公路×段"}, {InputBox::txtnam2, "×××"},
        {InputBox::txti, ""},
    };
    for (const auto& [box, text] : defaults) {
        EXPECT_EQ(window.boxText(box), text);
        // The default can be asked for without a window and must agree with what a new one shows.
        EXPECT_EQ(FakeWindow::defaultText(box), text);
    }
    EXPECT_EQ(window.reportText(ReportBox::txtkpt), "");
    EXPECT_EQ(window.reportText(ReportBox::txtrlt), "");
    EXPECT_TRUE(window.messages().empty());
    EXPECT_EQ(window.decimalSeparator(), ".");
    EXPECT_EQ(window.shortDate(), "2026/12/22");
    EXPECT_EQ(window.parseRegionalNumber("1,234.5"), 1234.5);
}

TEST(FakeWindow, RecordsWhatACommandDoes)
{
    FakeWindow window;
    window.chooseLeftTurn();
    EXPECT_EQ(window.boxText(InputBox::txti), "-1");
    window.chooseRightTurn();
    EXPECT_EQ(window.boxText(InputBox::txti), "1");

    // Setting the text does not raise the write count, unlike appending and replacing. This lets a
    // test prepare a report and then count only the writes made afterwards.
    window.setReportText(ReportBox::txtkpt, "typed ");
    EXPECT_EQ(window.reportWrites(ReportBox::txtkpt), 0U);
    window.appendToReport(ReportBox::txtkpt, "report\r\n");
    EXPECT_EQ(window.reportText(ReportBox::txtkpt), "typed report\r\n");
    window.replaceReportText(ReportBox::txtrlt, "table");
    EXPECT_EQ(window.reportText(ReportBox::txtrlt), "table");
    EXPECT_EQ(window.reportWrites(ReportBox::txtkpt), 1U);
    EXPECT_EQ(window.reportWrites(ReportBox::txtrlt), 1U);

    window.showMessage("提示", "one");
    window.showMessage("信息提示", "two");
    // Messages keep their order, with the title before the text.
    EXPECT_EQ(window.messages(), (std::vector<FakeWindow::Message>{{"提示", "one"}, {"信息提示", "two"}}));
}

TEST(FakeWindow, RegionalFormatBringsItsDecimalSeparator)
{
    FakeWindow window;
    window.setRegionalFormat(FixedFormatParser::commaDecimal());
    EXPECT_EQ(window.decimalSeparator(), ",");
    EXPECT_EQ(window.parseRegionalNumber("1.234,5"), 1234.5);
    // With a comma as decimal sign, the point after it can no longer be a grouping mark, so the
    // text is refused rather than misread.
    EXPECT_EQ(window.parseRegionalNumber("1,234.5"), std::nullopt);
    // Set after the format, because choosing a format brings its own separator.
    window.setDecimalSeparator("·");
    EXPECT_EQ(window.decimalSeparator(), "·");
    window.setShortDate("22.12.2026");
    EXPECT_EQ(window.shortDate(), "22.12.2026");
}

}  // namespace
}  // namespace tav::test
