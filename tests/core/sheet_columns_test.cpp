// The stake table laid out for a printed sheet: every line of figures set on
// one grid, nothing of the text lost.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sheet_columns.h"
#include "test_util.h"

namespace tav {
namespace {

std::string collapsedBlanks(const std::string& line)
{
    std::string out;
    bool blank = true;  // leading blanks go
    for (const char c : line) {
        if (c == ' ') {
            if (!blank) out.push_back(' ');
            blank = true;
        } else {
            out.push_back(c);
            blank = false;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

TEST(SheetColumns, TheExamplesStakeTableIsSetOnOneGrid)
{
    for (const char* name : {"stake_table_right.txt", "stake_table_left.txt"}) {
        SCOPED_TRACE(name);
        const std::optional<std::string> table = test::readFileBytes(test::goldenPath(name));
        ASSERT_TRUE(table.has_value());
        const std::vector<std::string> reportLines = test::crLfLines(*table);
        const std::vector<SheetLine> lines = sheetLines(*table);
        ASSERT_EQ(lines.size(), reportLines.size());

        std::size_t stakeLines = 0;
        std::size_t mainPointLines = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const SheetLine& line = lines[i];
            EXPECT_EQ(line.text, reportLines[i]);
            if (line.cells.empty()) continue;
            // Only the blanks between fields change.
            std::string joined;
            for (const SheetCell& cell : line.cells) joined += (joined.empty() ? "" : " ") + cell.text;
            EXPECT_EQ(joined, collapsedBlanks(reportLines[i])) << "line " << i;
            if (line.cells.size() == 8 && line.cells[0].number) {
                ++stakeLines;
                for (const SheetCell& cell : line.cells) EXPECT_TRUE(cell.number) << cell.text;
            }
            if (line.cells.size() == 4) {
                // A main point line: chainage, X, Y, then its name.
                ++mainPointLines;
                EXPECT_TRUE(line.cells[0].number && line.cells[1].number && line.cells[2].number) << line.text;
                EXPECT_FALSE(line.cells[3].number) << line.text;
            }
        }
        // The title and the calculator and date lines stand as they are; the
        // header is set on the grid, in words.
        EXPECT_TRUE(lines.front().cells.empty());
        EXPECT_TRUE(lines[lines.size() - 1].cells.empty());
        EXPECT_TRUE(lines[lines.size() - 2].cells.empty());
        ASSERT_EQ(lines[1].cells.size(), 8U);
        for (const SheetCell& cell : lines[1].cells) EXPECT_FALSE(cell.number) << cell.text;
        // The previous HZ point and the five main points.
        EXPECT_EQ(mainPointLines, 5U);
        EXPECT_GT(stakeLines, 100U);
    }
}

TEST(SheetColumns, FiguresAreWhatTheTableWritesAsNumbers)
{
    const struct {
        const char* text;
        bool figure;
    } cases[] = {
        {"2+850", true},   {"4040361.619", true}, {"495492,23", true}, {"-.5", true},
        {"7.3727", true},  {"前HZ点", false},      {"", false},         {"E=", false},
        {"X坐标", false},   {"12.5m", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isFigure(c.text), c.figure) << c.text;
}

TEST(SheetColumns, LinesEndWithOrWithoutCarriageReturns)
{
    const std::vector<SheetLine> lines = sheetLines("title\r\n1 2 3\n\nlast");
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].text, "title");
    EXPECT_EQ(lines[1].cells.size(), 3U);
    EXPECT_EQ(lines[2].text, "");
    EXPECT_EQ(lines[3].text, "last");
    EXPECT_TRUE(sheetLines("").empty());
}

}  // namespace
}  // namespace tav
