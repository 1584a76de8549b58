// Reading and writing the JD table file: the column names a design table
// uses, the encodings and delimiters a spreadsheet saves, a whole pasted
// design table, every cell problem naming its row and column, the bounds on
// a hostile file, and the round trip through the CSV the program writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <cstdio>
#include <filesystem>
#include <iconv.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "delimited_text.h"
#include "jd_table_columns.h"
#include "jd_route.h"
#include "jd_table_file.h"
#include "text_encoding.h"

namespace tav::route {
namespace {

// Four points, a right and a left curve; the single 缓和曲线长 column gives
// both spirals.
constexpr std::string_view kSmallTable =
    "交点号,X,Y,交点桩号,R,缓和曲线长\n"
    "BP,3000.000,5000.000,K0+000\n"
    "JD1,3500.000,5300.000,,800,120\n"
    "JD2,3900.000,5100.000,,600,100\n"
    "EP,4400.000,5400.000,\n";

// Works byte by byte, which is enough for the UTF-8 fixtures here: the characters swapped are
// ASCII, and no byte of a multi-byte UTF-8 character falls in that range. The delimiter tests use
// it to turn the comma table into a tab or semicolon one, the turn test to hide quotes behind a
// placeholder.
std::string replaced(std::string_view text, char from, char to)
{
    std::string out(text);
    for (char& c : out) {
        if (c == from) c = to;
    }
    return out;
}

// Text for failure messages. It prints the raw fields with the enums as numbers instead of calling
// problemText, so a failing message text cannot hide which row, kind or column was reported. The
// column is printed as "-" when hasColumn is false, since the column field then says nothing.
std::string problemList(const JdTableReading& reading)
{
    std::string out;
    for (const RouteProblem& p : reading.problems) {
        out += "kind " + std::to_string(static_cast<int>(p.kind)) + " row " + std::to_string(p.row) + " jd " + p.jd +
               " column " + (p.hasColumn ? std::to_string(static_cast<int>(p.column)) : "-") + " text " + p.text +
               "\n";
    }
    return out;
}

// The counterpart of problemList for the problems of a computed route, one line each in the
// wording problemText gives the user.
std::string routeProblemList(const std::vector<RouteProblem>& problems)
{
    std::string out;
    for (const RouteProblem& p : problems) out += problemText(p) + "\n";
    return out;
}

// Gives the first check of that column, or nullptr when the row has none, so callers assert on the
// pointer before they read it. The pointer leads into row.checks and holds while the row lives and
// its checks are not changed. A second check of the same column would go unseen here; tests that
// care compare checks.size() as well.
const JdCheck* findCheck(const JdRow& row, JdColumn column)
{
    for (const JdCheck& check : row.checks) {
        if (check.column == column) return &check;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Column names

struct HeadingCase {
    // Becomes the suffix of the generated test name, so it must be unique in the list and made of
    // ASCII letters, digits or underscores, as GoogleTest requires. That is why the headings
    // themselves, many of them Chinese, cannot serve as names.
    const char* name;
    std::string_view heading;
    // The heading standing above this one in a two-row header, empty when there is none. It can
    // change the answer: a heading E alone gives E, under 交点坐标 it gives Y, and under 曲线要素 it gives
    // E again.
    std::string_view group;
    // Empty for a heading the reader must leave alone, such as 超高, a blank cell, or 左 without a
    // turn group above it.
    std::optional<HeadingKind> expected;
};

// Adds nothing to the base class; it exists to bind the case type to a suite name that TEST_P and
// INSTANTIATE_TEST_SUITE_P can share.
class HeadingAliases : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingAliases, NameTheirColumn)
{
    const HeadingCase& c = GetParam();
    const auto kind = headingKind(c.heading, c.group);
    // Stops the test when just one side has a value. Past this line both optionals are filled or
    // both are empty, so testing kind alone is enough before both are dereferenced below.
    ASSERT_EQ(kind.has_value(), c.expected.has_value()) << c.heading;
    if (kind) {
        // Compared as integers so that a failure prints two plain numbers next to the heading.
        EXPECT_EQ(static_cast<int>(*kind), static_cast<int>(*c.expected)) << c.heading;
    }
}

using K = HeadingKind;
// The cases run through the spellings of one column after another: short letters, Chinese names,
// units in brackets, full-width letters, line breaks and blanks inside the heading, and English
// words. A new alias belongs here together with a near neighbour it must not be confused with, as
// 曲线长 (L) stands against 圆曲线长 (Ly) and 缓和曲线长 (LsBoth).
INSTANTIATE_TEST_SUITE_P(
    JdTableFile, HeadingAliases,
    ::testing::Values(
        HeadingCase{"JdNumber", "交点号", "", K::Name}, HeadingCase{"Jd", "JD", "", K::Name},
        HeadingCase{"PointName", "点名", "", K::Name}, HeadingCase{"PointNumber", "点号", "", K::Name},
        HeadingCase{"X", "X", "", K::X}, HeadingCase{"XN", "X(N)", "", K::X}, HeadingCase{"N", "N", "", K::X},
        HeadingCase{"North", "北坐标", "", K::X}, HeadingCase{"XCoordinate", "X坐标", "", K::X},
        HeadingCase{"XBrokenLine", "X\n(N)", "", K::X}, HeadingCase{"XFullWidth", "Ｘ（Ｎ）", "", K::X},
        HeadingCase{"XWithUnit", "X坐标(m)", "", K::X}, HeadingCase{"XLowerCase", "x", "", K::X},
        HeadingCase{"Y", "Y", "", K::Y}, HeadingCase{"YE", "Y(E)", "", K::Y}, HeadingCase{"East", "东坐标", "", K::Y},
        HeadingCase{"YCoordinate", "Y坐标", "", K::Y}, HeadingCase{"YBlanks", " Y ( E ) ", "", K::Y},
        HeadingCase{"EastWithLetterE", "东坐标E", "", K::Y},
        // A bare E is the 外距 of a design table, never east.
        HeadingCase{"BareEIsExternal", "E", "", K::E}, HeadingCase{"EWithUnit", "E(m)", "", K::E},
        HeadingCase{"External", "外距", "", K::E}, HeadingCase{"ExternalWithLetter", "外距E(m)", "", K::E},
        HeadingCase{"Radius", "半径", "", K::Radius}, HeadingCase{"R", "R", "", K::Radius},
        HeadingCase{"RadiusWithLetterAndUnit", "半径R(m)", "", K::Radius},
        HeadingCase{"ArcRadius", "圆曲线半径", "", K::Radius}, HeadingCase{"RadiusFullWidth", "Ｒ", "", K::Radius},
        HeadingCase{"Spiral", "缓和曲线长", "", K::LsBoth}, HeadingCase{"SpiralLength", "缓和曲线长度", "", K::LsBoth},
        HeadingCase{"SpiralWithUnit", "缓和曲线长度Ls(m)", "", K::LsBoth},
        HeadingCase{"Ls1", "Ls1", "", K::Ls1}, HeadingCase{"LS1", "LS1", "", K::Ls1},
        HeadingCase{"FirstSpiral", "第一缓和曲线长", "", K::Ls1},
        HeadingCase{"SpiralNarrowedByLetters", "缓和曲线长Ls2", "", K::Ls2},
        HeadingCase{"SecondSpiral", "第二缓和曲线长", "", K::Ls2}, HeadingCase{"A1", "A1", "", K::A1},
        HeadingCase{"A2", "A2", "", K::A2}, HeadingCase{"SpiralParameter", "缓和曲线参数", "", K::ABoth},
        HeadingCase{"JdChainage", "交点桩号", "", K::Chainage}, HeadingCase{"Chainage", "桩号", "", K::Chainage},
        HeadingCase{"K", "K", "", K::Chainage}, HeadingCase{"Mileage", "里程", "", K::Chainage},
        HeadingCase{"Turn", "转角", "", K::Turn}, HeadingCase{"TurnValue", "转角值", "", K::Turn},
        HeadingCase{"Deflection", "偏角", "", K::Turn}, HeadingCase{"LeftTurn", "左转角", "", K::TurnLeft},
        HeadingCase{"RightTurn", "右转角", "", K::TurnRight},
        HeadingCase{"LeftUnderGroup", "左", "转角值", K::TurnLeft},
        HeadingCase{"RightUnderGroup", "右偏", "转角", K::TurnRight},
        HeadingCase{"LeftAloneIsNothing", "左", "", std::nullopt},
        HeadingCase{"EUnderCoordinatesIsEast", "E", "交点坐标", K::Y},
        HeadingCase{"NUnderCoordinates", "N", "交点坐标(m)", K::X},
        HeadingCase{"EUnderCurveElementsIsExternal", "E", "曲线要素", K::E},
        HeadingCase{"AxisInBrackets", "交点坐标(X)", "", K::X},
        HeadingCase{"T1", "T1", "", K::T1}, HeadingCase{"TangentT1", "切线长T1(m)", "", K::T1},
        HeadingCase{"Tangent", "切线长", "", K::TBoth}, HeadingCase{"FirstTangent", "第一切线长", "", K::T1},
        HeadingCase{"SecondTangent", "第二切线长", "", K::T2}, HeadingCase{"Ly", "Ly", "", K::Ly},
        HeadingCase{"ArcLength", "圆曲线长", "", K::Ly}, HeadingCase{"L", "L", "", K::L},
        HeadingCase{"CurveLength", "曲线长", "", K::L}, HeadingCase{"WholeCurve", "曲线总长", "", K::L},
        HeadingCase{"J", "J", "", K::J}, HeadingCase{"Correction", "校正值", "", K::J},
        HeadingCase{"TangentCurveDifference", "切曲差", "", K::J}, HeadingCase{"ZH", "ZH", "", K::ZH},
        HeadingCase{"ZhSpelledOut", "第一缓和曲线起点", "", K::ZH}, HeadingCase{"ZyOfArc", "ZY", "", K::ZH},
        HeadingCase{"HY", "HY", "", K::HY},
        HeadingCase{"HyOrArcStart", "第一缓和曲线终点或圆曲线起点", "", K::HY},
        HeadingCase{"YhOrArcEnd", "第二缓和曲线起点\n或圆曲线终点", "", K::YH}, HeadingCase{"QZ", "QZ", "", K::QZ}, HeadingCase{"YH", "YH", "", K::YH},
        HeadingCase{"HZ", "HZ", "", K::HZ}, HeadingCase{"YzOfArc", "YZ", "", K::HZ},
        HeadingCase{"HzSpelledOut", "第二缓和曲线终点", "", K::HZ},
        HeadingCase{"JdDistance", "交点间距", "", K::Distance}, HeadingCase{"Azimuth", "方位角", "", K::Azimuth},
        HeadingCase{"ComputedAzimuth", "计算方位角", "", K::Azimuth},
        HeadingCase{"Straight", "直线长", "", K::Straight}, HeadingCase{"StraightPart", "直线段长", "", K::Straight},
        HeadingCase{"EquationBack", "断前桩号", "", K::EquationBack},
        HeadingCase{"EquationAhead", "断后桩号", "", K::EquationAhead},
        HeadingCase{"EnglishStation", "Station", "", K::Chainage},
        HeadingCase{"EnglishSpiralIn", "Spiral In", "", K::Ls1},
        HeadingCase{"EnglishDeflection", "Deflection", "", K::Turn},
        HeadingCase{"EnglishEasting", "Easting (m)", "", K::Y},
        HeadingCase{"Unknown", "超高", "", std::nullopt}, HeadingCase{"Empty", "", "", std::nullopt},
        HeadingCase{"Blank", " \n ", "", std::nullopt}),
    [](const ::testing::TestParamInfo<HeadingCase>& param) { return std::string(param.param.name); });

TEST(JdTableFile, AColumnNamedTwiceKeepsItsFirstPlace)
{
    // X at index 1 and X坐标 at index 3 both mean X. The later one is left without a kind, yet it
    // keeps its slot: the result still has four entries, so an index into it is also the index of
    // the cell in a row. The nullptr stands for a header without a group row above it.
    const auto kinds = headingKinds({"交点号", "X", "Y", "X坐标"}, nullptr);
    ASSERT_EQ(kinds.size(), 4u);
    ASSERT_TRUE(kinds[1]);
    EXPECT_EQ(*kinds[1], HeadingKind::X);
    EXPECT_FALSE(kinds[3]);
}

// ---------------------------------------------------------------------------
// Cells, delimiters, encodings

TEST(JdTableFile, QuotedFieldsFollowRfc4180)
{
    // Four records: a quoted comma and doubled quotes ended by CR LF, a quoted line break ended by
    // LF, an empty line, and a last record with no line end at all.
    DelimitedRecords records("a,\"b,c\",\"d \"\"e\"\"\"\r\n\"line\nbreak\",x\n\nlast", ',');
    std::vector<std::string> cells;
    ASSERT_TRUE(records.next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"a", "b,c", "d \"e\""}));
    ASSERT_TRUE(records.next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"line\nbreak", "x"}));
    // Still 2, although two line ends and one quoted line break have been passed by now. Records
    // are counted, not lines, which is how a spreadsheet numbers its rows.
    EXPECT_EQ(records.recordNumber(), 2);
    ASSERT_TRUE(records.next(cells));
    // An empty line is a record with one empty cell, not a record without cells and not skipped.
    // Were it dropped here, the row numbers of everything below it would slip by one.
    EXPECT_EQ(cells, (std::vector<std::string>{""}));
    ASSERT_TRUE(records.next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"last"}));
    EXPECT_EQ(records.recordNumber(), 4);
    // The end of the text is told by next() returning false, and the final record without a line
    // end must have been delivered before that.
    EXPECT_FALSE(records.next(cells));
}

// Quotes in the middle of a field are its characters; a quote at the start
// of a field opens it even past the cells a row keeps, so a cut row still
// ends where its record ends.
TEST(JdTableFile, QuotesInsideFieldsAndInTheCutPartOfARow)
{
    // The last argument keeps two cells a row. The first row is a"b, then an empty quoted field,
    // then a field holding one quote, which is cut. The second row's third field is cut too, but
    // it holds a quoted line break, so the quotes must still be followed there.
    DelimitedRecords records("a\"b,\"\",\"\"\"\"\n1,2,\"x\ny\",4\nnext", ',', 2);
    std::vector<std::string> cells;
    ASSERT_TRUE(records.next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"a\"b", ""}));
    ASSERT_TRUE(records.next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(records.lastWasCut());
    ASSERT_TRUE(records.next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"next"}));
    // Three records and not four: had the cut field's quotes been ignored, the line break between
    // x and y would have started a record of its own.
    EXPECT_EQ(records.recordNumber(), 3);

    // Without a cell limit. The field of four quotes is an opening quote, a doubled quote that
    // stands for one, and a closing quote, so it reads as a single quote character. In the second
    // field the c after the closing quote is joined on, giving abc instead of an error.
    DelimitedRecords whole("\"\"\"\",\"ab\"c\n", ',');
    ASSERT_TRUE(whole.next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"\"", "abc"}));
}

TEST(JdTableFile, ARowOfTooManyCellsIsCut)
{
    // Five cells against a limit of three: the first three are kept and the rest of the row is
    // passed over, so the next call starts at 6 and not at 4.
    DelimitedRecords records("1,2,3,4,5\n6", ',', 3);
    std::vector<std::string> cells;
    ASSERT_TRUE(records.next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(records.lastWasCut());
    ASSERT_TRUE(records.next(cells));
    EXPECT_EQ(cells, (std::vector<std::string>{"6"}));
    // The flag speaks of the record just read, so a short row after a cut one must clear it.
    EXPECT_FALSE(records.lastWasCut());
}

// One way a spreadsheet may save the table. The line end is a string because CR LF is two
// characters, while the delimiter is one char.
struct DelimiterCase {
    const char* name;
    char delimiter;
    const char* lineEnd;
};

class Delimiters : public ::testing::TestWithParam<DelimiterCase> {};

TEST_P(Delimiters, AreFoundAndGiveTheSameTable)
{
    const DelimiterCase& c = GetParam();
    // kSmallTable holds no quoted cell, so swapping the commas gives a valid table under the new
    // delimiter without any quoting.
    std::string text = replaced(kSmallTable, ',', c.delimiter);
    std::string ended;
    for (const char ch : text) {
        if (ch == '\n') {
            ended += c.lineEnd;
        } else {
            ended.push_back(ch);
        }
    }
    // Asked twice, once of the detector alone and once through the reading below, so a failure
    // tells whether detection went wrong or the reader did not use its answer.
    EXPECT_EQ(detectDelimiter(ended), c.delimiter);
    const JdTableReading reading = readJdTableText(ended, "road");
    EXPECT_EQ(reading.delimiter, c.delimiter);
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    ASSERT_EQ(reading.table.rows.size(), 4u);
    EXPECT_EQ(reading.table.rows[2].name, "JD2");
    EXPECT_EQ(reading.table.rows[2].point.y, 5100.0);
    // The header is row 1, BP 2, JD1 3 and JD2 4, whatever the line end. Counting CR and LF of a
    // pair as two line ends would give a higher number, and not knowing a lone CR as a line end
    // would leave a single row.
    EXPECT_EQ(reading.table.rows[2].sourceRow, 4);
}

INSTANTIATE_TEST_SUITE_P(JdTableFile, Delimiters,
                         ::testing::Values(DelimiterCase{"CommaLf", ',', "\n"}, DelimiterCase{"CommaCrLf", ',', "\r\n"},
                                           DelimiterCase{"TabCrLf", '\t', "\r\n"}, DelimiterCase{"TabCr", '\t', "\r"},
                                           DelimiterCase{"SemicolonLf", ';', "\n"}),
                         [](const ::testing::TestParamInfo<DelimiterCase>& param) { return std::string(param.param.name); });

TEST(JdTableFile, ASemicolonFileWithDecimalCommasInQuotesIsNotTakenForComma)
{
    // The one comma stands inside quotes and so separates nothing, while three semicolons do. The
    // next line puts two blank lines before the header, which must not settle the question.
    EXPECT_EQ(detectDelimiter("交点号;X;Y;\"a,b\"\n"), ';');
    EXPECT_EQ(detectDelimiter("\n\n交点号,X,Y\n"), ',');
}

// Where a spreadsheet saves semicolons, the comma is the region's decimal
// separator: 3000,125 is read so; in a comma file a comma is never one.
TEST(JdTableFile, DecimalCommasInASemicolonFile)
{
    // Each kind of figure carries a decimal comma once: a coordinate, a chainage in K form, a
    // radius and a packed turn. None of them is quoted, since a comma separates nothing in this
    // file.
    const std::string text =
        "交点号;X;Y;交点桩号;R;Ls1;转角\n"
        "BP;3000,125;5000;K0+000,5;;;\n"
        "JD1;3500;5300,75;;800,5;120;右 15,0308\n"
        "EP;4400;5400;;;;\n";
    const JdTableReading reading = readJdTableText(text, "semi");
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    EXPECT_EQ(reading.table.rows[0].point.x, 3000.125);
    EXPECT_NEAR(*reading.table.rows[0].chainage, 0.5, 1e-12);
    EXPECT_EQ(reading.table.rows[1].point.y, 5300.75);
    EXPECT_EQ(reading.table.rows[1].radius, 800.5);
    ASSERT_NE(findCheck(reading.table.rows[1], JdColumn::Turn), nullptr);
    // The packed turn 15,0308 is first 15.0308 and then read as degrees, minutes and seconds:
    // 15°03′08″, which is about 15.0522 degrees and not 15.0308.
    EXPECT_NEAR(findCheck(reading.table.rows[1], JdColumn::Turn)->value, 15.0 + 3.0 / 60 + 8.0 / 3600, 1e-12);

    // Grouping is still no decimal comma, nor is a comma beside a point.
    const JdTableReading grouped =
        readJdTableText("交点号;X;Y;交点桩号\nBP;3,000.5;0;0\nJD1;1,000,000;0;\nEP;1;1;\n", "g");
    // The two refused cells are 3,000.5, which has a comma beside a point, and 1,000,000, which
    // has two commas. Each gives one problem in X, and the EP row with its plain figures gives
    // none.
    ASSERT_EQ(grouped.problems.size(), 2u) << problemList(grouped);
    EXPECT_EQ(grouped.problems[0].column, JdColumn::X);
    EXPECT_EQ(grouped.problems[1].column, JdColumn::X);
}

// The delimiter is the one under which the header row names its columns,
// whatever a title above it holds.
TEST(JdTableFile, ATitleWithACommaAboveATabSeparatedTable)
{
    // The title holds one ASCII comma besides its full-width punctuation, so counting commas in
    // the first row would point to the wrong delimiter. All separators of the table below it are
    // tabs.
    const std::string text = "某某公路，K0+000 至 K1+100, 直线、曲线及转角表\n" + replaced(kSmallTable, ',', '\t');
    const JdTableReading reading = readJdTableText(text, "title");
    EXPECT_EQ(reading.delimiter, '\t');
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    ASSERT_EQ(reading.table.rows.size(), 4u);
    // Title row 1, header row 2, BP row 3: rows above the header count, so the number matches what
    // the user sees in the spreadsheet.
    EXPECT_EQ(reading.table.rows[0].sourceRow, 3);
}

TEST(JdTableFile, ReadsTheSmallTable)
{
    // The plain case the other tests vary. The BP and EP rows are shorter than the header; their
    // absent trailing cells must read as empty cells and not as problems.
    const JdTableReading reading = readJdTableText(std::string(kSmallTable), "road");
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    const JdTable& table = reading.table;
    EXPECT_EQ(table.name, "road");
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0].name, "BP");
    ASSERT_TRUE(table.rows[0].chainage);
    EXPECT_EQ(*table.rows[0].chainage, 0.0);
    // Chainage is optional, so an empty cell stays apart from a chainage of 0, which BP has just
    // above.
    EXPECT_FALSE(table.rows[1].chainage);
    EXPECT_EQ(table.rows[1].point, (PlanPoint{3500.0, 5300.0}));
    EXPECT_EQ(table.rows[1].radius, 800.0);
    // One 缓和曲线长 column: Ls1 = Ls2.
    EXPECT_EQ(table.rows[1].ls1, std::optional<double>(120.0));
    EXPECT_EQ(table.rows[1].ls2, std::optional<double>(120.0));
    EXPECT_FALSE(table.rows[1].a1);
    // The radius is a plain number without an empty state, so an empty R cell comes out as 0,
    // while the spirals of the same row are optional and stay unset.
    EXPECT_EQ(table.rows[3].radius, 0.0);
    EXPECT_FALSE(table.rows[3].ls1);
    EXPECT_EQ(table.rows[3].sourceRow, 5);
}

// 交点号,X,Y,交点桩号,R,缓和曲线长 / BP ... in GB18030 as a Chinese Excel
// saves it, byte for byte, with a name whose character takes four bytes.
TEST(JdTableFile, ReadsGb18030)
{
    // Written as byte escapes because the source file itself is UTF-8; typed as text, the heading
    // would be compiled to UTF-8 bytes and the test would miss its purpose.
    std::string bytes = "\xBD\xBB\xB5\xE3\xBA\xC5,X,Y,K,\xB0\xEB\xBE\xB6\r\n";  // 交点号,X,Y,K,半径
    bytes += "BP,0,0,K1+000,\r\n";
    // The second and fourth bytes of this character are ASCII digits, 0x32 and 0x36. A reader that
    // took bytes below 0x80 for characters of their own would tear the name apart.
    bytes += "JD\x95\x32\x82\x36,100,0,,300\r\n";  // JD𠀀
    bytes += "EP,100,100,,\r\n";
    const JdTableReading reading = readJdTableText(bytes, "gb");
    EXPECT_EQ(reading.encoding, TextEncoding::Gb18030);
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    ASSERT_EQ(reading.table.rows.size(), 3u);
    // The name comes back in UTF-8: text inside the table has one encoding, whatever the file had,
    // and the file's own is kept apart in reading.encoding.
    EXPECT_EQ(reading.table.rows[1].name, "JD\xF0\xA0\x80\x80");
    EXPECT_EQ(reading.table.rows[1].radius, 300.0);
    EXPECT_EQ(reading.table.rows[0].chainage, std::optional<double>(1000.0));
}

TEST(JdTableFile, ReadsUtf8WithAndWithoutBomAndUtf16)
{
    // The same table with and without the mark; the encoding reported must differ while the
    // content must not.
    const JdTableReading plain = readJdTableText(std::string(kSmallTable), "a");
    const JdTableReading bom = readJdTableText("\xEF\xBB\xBF" + std::string(kSmallTable), "a");
    EXPECT_EQ(plain.encoding, TextEncoding::Utf8);
    EXPECT_EQ(bom.encoding, TextEncoding::Utf8WithBom);
    ASSERT_TRUE(bom.problems.empty()) << problemList(bom);
    // The mark is not part of the first heading: 交点号 is still the name column.
    EXPECT_EQ(bom.table.rows[1].name, "JD1");

    // "Unicode text" of a spreadsheet: UTF-16 LE with its mark, tabs.
    constexpr char kHeader[] = "\xFF\xFE\xA4\x4E\xB9\x70\xF7\x53\t\0X\0\t\0Y\0\t\0K\0\n\0";
    // The length is given because the bytes contain NULs, at which a constructor from a plain char
    // pointer would stop. The minus one drops the terminating NUL the compiler adds; kept, it
    // would shift the two-byte units that follow by one byte.
    std::string utf16(kHeader, sizeof kHeader - 1);
    // For ASCII, UTF-16 LE is the character followed by a zero byte, so the rows can be widened in
    // a loop. That does not hold for the Chinese heading, which is why the header is spelled out
    // as bytes above.
    for (const char c : std::string_view("BP\t0\t0\t0\nJD1\t100\t0\t\nEP\t100\t100\t\n")) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    const JdTableReading wide = readJdTableText(utf16, "w");
    EXPECT_EQ(wide.encoding, TextEncoding::Utf16Le);
    ASSERT_TRUE(wide.problems.empty()) << problemList(wide);
    ASSERT_EQ(wide.table.rows.size(), 3u);
    EXPECT_EQ(wide.table.rows[2].point, (PlanPoint{100.0, 100.0}));
}

TEST(JdTableFile, BytesOfNoKnownEncodingAreRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each entry breaks in another way: a byte neither encoding allows, a first byte with nothing
    // after it, NUL bytes, and a mark that promises UTF-8 over bytes that are not. The NUL case
    // gives its length, 7 characters of header and 3 NULs, since the literal would otherwise end
    // at the first NUL.
    const std::vector<Case> cases{
        {"lone 0xFF", "JD,X,Y\n\xFF,1,2\n"},
        {"GB18030 lead byte at the end", "JD,X,Y\nA,1,2\x81"},
        {"binary with NUL", std::string("JD,X,Y\n\0\0\0", 10)},
        {"UTF-8 mark then bad UTF-8", "\xEF\xBB\xBFJD,X,Y\n\xC3\x28,1,2\n"},
    };
    for (const Case& c : cases) {
        const JdTableReading reading = readJdTableText(c.bytes, "bad");
        // One problem for the whole file and no rows: the text is refused before cells are read,
        // so the user does not get a list of unreadable cells on top.
        ASSERT_EQ(reading.problems.size(), 1u) << c.name;
        EXPECT_EQ(reading.problems[0].kind, ProblemKind::UnknownEncoding) << c.name;
        EXPECT_TRUE(reading.table.rows.empty()) << c.name;
    }
}

TEST(JdTableFile, Utf8CheckRejectsOverlongSurrogatesAndBeyondUnicode)
{
    // The well-formed sample mixes sequences of one, three and four bytes, so the refusals below
    // cannot come from a check that merely rejects long sequences.
    EXPECT_TRUE(isWellFormedUtf8("交点 JD1 \xF0\xA0\x80\x80"));
    EXPECT_FALSE(isWellFormedUtf8("\xC0\xAF"));          // overlong '/'
    EXPECT_FALSE(isWellFormedUtf8("\xE0\x80\xAF"));      // overlong
    // These bytes would decode to D800, the first surrogate, which UTF-8 may not encode. The four
    // bytes on the next line would decode to 110000, the first value past the Unicode range.
    EXPECT_FALSE(isWellFormedUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(isWellFormedUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
    EXPECT_FALSE(isWellFormedUtf8("\xE4\xBA"));          // cut short
}

// ---------------------------------------------------------------------------
// Cells

struct TurnCase {
    const char* name;
    std::string_view cell;
    // Decimal degrees, with the sign as the cell wrote it.
    double degrees;
    // 1 for right, -1 for left, 0 when the cell names no side. A minus sign is not turned into a
    // side: -15.0308 keeps direction 0 and a negative value, while 左偏15.0308 has a positive value
    // and direction -1.
    int direction;
};

TEST(JdTableFile, TurnCellsInEveryWrittenForm)
{
    // 15°03′08″ in decimal degrees, about 15.0522, shared by all the cases so that they differ in
    // notation alone.
    const double a = 15.0 + 3.0 / 60.0 + 8.0 / 3600.0;
    const std::vector<TurnCase> cases{
        {"right with signs", "右 15°03′08″", a, 1},
        {"ASCII quotes, no direction", "15°03'08\"", a, 0},
        {"packed", "15.0308", a, 0},
        {"signed packed left", "-15.0308", -a, 0},
        {"left deflection packed", "左偏15.0308", a, -1},
        {"direction after", "15°03′08″ 左", a, -1},
        {"degrees minutes seconds in words", "右转 15度03分08秒", a, 1},
        {"tenths of a second", "右 15°03′08.5″", a + 0.5 / 3600.0, 1},
    };
    for (const TurnCase& c : cases) {
        std::string text = "交点号,X,Y,交点桩号,转角\nBP,0,0,0,\nJD1,100,0,,";
        // The cell's own quotes are hidden as 0x01 before the enclosing pair is added, so the loop
        // below can tell the two apart and double just the inner ones. For 15°03'08" the file then
        // holds "15°03'08""" with the outer quotes in place.
        text += "\"" + replaced(c.cell, '"', '\x01') + "\"\nEP,100,100,,\n";
        // Quotes inside the cell are doubled, as CSV writes them.
        std::string quoted;
        for (const char ch : text) {
            if (ch == '\x01') {
                quoted += "\"\"";
            } else {
                quoted.push_back(ch);
            }
        }
        const JdTableReading reading = readJdTableText(quoted, "t");
        ASSERT_TRUE(reading.problems.empty()) << c.name << "\n" << problemList(reading);
        // Row index 1 is JD1, the row carrying the turn cell. The table is kept at three rows so
        // that the cell under test is the one thing that could raise a problem.
        const JdCheck* turn = findCheck(reading.table.rows[1], JdColumn::Turn);
        ASSERT_NE(turn, nullptr) << c.name;
        EXPECT_NEAR(turn->value, c.degrees, 1e-12) << c.name;
        EXPECT_EQ(turn->turn, c.direction) << c.name;
    }
}

TEST(JdTableFile, AQuantityGivenTwiceOnARowIsCheckedOnceAndWritesBackAsItReads)
{
    // 转角 and a 左转角 column both filled on one row (found by fuzzing): the
    // first stands, the row carries one turn check, and the table written
    // back reads to the same checks.
    const std::string text = "交点号,X,Y,交点桩号,转角,左转角\nBP,0,0,0,,\n"
                             "JD1,100,0,,左 15°03′08″,71°21′00.1″\nEP,100,100,,,\n";
    // The row fills 转角 with 左 15°03′08″ and 左转角 with 71°21′00.1″. The second figure is passed over
    // without a problem, even though the two disagree.
    const JdTableReading reading = readJdTableText(text, "twice");
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    const JdRow& jd = reading.table.rows[1];
    // The count matters here: findCheck would return the first check and not notice a second one
    // of the same quantity.
    ASSERT_EQ(jd.checks.size(), 1u);
    EXPECT_NEAR(jd.checks[0].value, 15.0 + 3.0 / 60.0 + 8.0 / 3600.0, 1e-12);
    EXPECT_EQ(jd.checks[0].turn, -1);
    // Writes the table and reads it again. With two turn checks on a row, the written file could
    // not have read back to the same list, as one turn column holds one figure a row.
    const JdTableReading back = readJdTableText(jdTableCsv(reading.table), "back");
    ASSERT_EQ(back.table.rows[1].checks.size(), 1u);
    EXPECT_NEAR(back.table.rows[1].checks[0].value, jd.checks[0].value, 1e-9);
}

TEST(JdTableFile, ChainagesInKFormOrPlainMetres)
{
    // Four spellings of a chainage: plain metres, K12+400.000, a small k, and blanks inside K 12 +
    // 545.678. The K form is kilometres times 1000 plus metres, so K12+445.678 gives 12445.678.
    const std::string text =
        "交点号,X,Y,交点桩号,ZH,HZ\n"
        "BP,0,0,12345.678,,\n"
        "JD1,100,0,K12+445.678,K12+400.000,k12+490\n"
        "EP,100,100,K 12 + 545.678,,\n";
    const JdTableReading reading = readJdTableText(text, "k");
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    // Compared exactly, since a plain figure is one number to read. The K forms below get a
    // tolerance because kilometres and metres are put together from two parts.
    EXPECT_EQ(reading.table.rows[0].chainage, std::optional<double>(12345.678));
    EXPECT_NEAR(*reading.table.rows[1].chainage, 12445.678, 1e-9);
    EXPECT_NEAR(*reading.table.rows[2].chainage, 12545.678, 1e-9);
    ASSERT_NE(findCheck(reading.table.rows[1], JdColumn::ZH), nullptr);
    EXPECT_NEAR(findCheck(reading.table.rows[1], JdColumn::ZH)->value, 12400.0, 1e-9);
    EXPECT_NEAR(findCheck(reading.table.rows[1], JdColumn::HZ)->value, 12490.0, 1e-9);
}

TEST(JdTableFile, SeparateLsAndAColumnsAndTheSingleColumnUnderThem)
{
    // One JD gives its spirals by Ls1 and Ls2, the other by A1 and A2, in the same table. Both
    // pairs have columns of their own here, so neither row may borrow from the other pair.
    const std::string text =
        "JD,N,E(Y),K,R,Ls1,Ls2,A1,A2\n"
        "BP,0,0,0,,,,,\n"
        "JD1,100,0,,300,60,80,,\n"
        "JD2,200,50,,400,,,200,220\n"
        "EP,300,50,,,,,,\n";
    const JdTableReading reading = readJdTableText(text, "a");
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    const JdTable& t = reading.table;
    EXPECT_EQ(t.rows[1].ls1, std::optional<double>(60.0));
    EXPECT_EQ(t.rows[1].ls2, std::optional<double>(80.0));
    // The row with A figures leaves ls1 unset; the reader stores what the cells say and does not
    // work out one quantity from the other.
    EXPECT_FALSE(t.rows[2].ls1);
    EXPECT_EQ(t.rows[2].a1, std::optional<double>(200.0));
    EXPECT_EQ(t.rows[2].a2, std::optional<double>(220.0));
    // N is north and E(Y) east here.
    EXPECT_EQ(t.rows[2].point, (PlanPoint{200.0, 50.0}));
}

// A 直线、曲线及转角表 pasted whole: a title row, a group heading row above
// the column names, units and line breaks in the headings, the turn in two
// columns, columns the route does not know, dashes in the empty cells and a
// note row left blank.
TEST(JdTableFile, ReadsAWholePastedDesignTable)
{
    // Nineteen columns under a title, with the group names written over the first column of each
    // group alone. The cells right of a group name are empty and still belong to it: 右 must find
    // 转角值 one cell to its left.
    const std::string text =
        "某某公路 直线、曲线及转角表,,,,,,,,,,,,,,,,,,\n"
        "交点号,交点坐标,,交点桩号,转角值,,曲线要素值(m),,,,,,曲线主点桩号,,,,,直线长度及方向,\n"
        ",\"X\n(N)\",\"Y\n(E)\",,左,右,半径,缓和曲线长度,切线长度,曲线长度,外距,校正值,"
        "第一缓和曲线起点,第一缓和曲线终点,曲线中点,第二缓和曲线终点,超高,直线段长(m),计算方位角\n"
        "BP,3000.000,5000.000,K0+000.000,—,—,—,—,—,—,—,—,—,—,—,—,—,550.000,30°57′49.5″\n"
        "JD1,3500.000,5300.000,K0+583.095,,24°08′51.3″,800,120,231.231,457.124,19.875,5.338,"
        "K0+351.864,K0+471.864,K0+580.426,K0+808.988,2%,120.5,\n"
        ",,,,,,,,,,,,,,,,,,\n"
        "EP,4000.000,5100.000,K1+100.000,,,,,,,,,,,,,,,\n";
    const JdTableReading reading = readJdTableText(text, "design");
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    const JdTable& t = reading.table;
    ASSERT_EQ(t.rows.size(), 3u);
    // Title, group row and heading row come first, so BP is row 4. The line breaks inside the
    // quoted headings add no rows.
    EXPECT_EQ(t.rows[0].sourceRow, 4);
    EXPECT_EQ(t.rows[1].sourceRow, 5);
    EXPECT_EQ(t.rows[2].sourceRow, 7);  // the blank row 6 skipped, not renumbered
    EXPECT_EQ(t.rows[1].point, (PlanPoint{3500.0, 5300.0}));
    EXPECT_EQ(t.rows[1].radius, 800.0);
    EXPECT_EQ(t.rows[1].ls1, std::optional<double>(120.0));
    EXPECT_EQ(t.rows[1].ls2, std::optional<double>(120.0));
    EXPECT_FALSE(t.rows[0].ls1);  // "—" is an empty cell
    EXPECT_EQ(t.rows[0].radius, 0.0);

    const JdRow& jd = t.rows[1];
    const JdCheck* turn = findCheck(jd, JdColumn::Turn);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->turn, 1);  // from the 右 column
    EXPECT_NEAR(turn->value, 24.0 + 8.0 / 60.0 + 51.3 / 3600.0, 1e-12);
    struct Expected {
        JdColumn column;
        double value;
    };
    // The single 切线长度 column fills both T1 and T2, in the way the single spiral column fills both
    // spirals. The chainages are written as K0+351.864 and so on and are compared here in metres.
    for (const Expected& e : std::vector<Expected>{{JdColumn::T1, 231.231},
                                                   {JdColumn::T2, 231.231},
                                                   {JdColumn::L, 457.124},
                                                   {JdColumn::E, 19.875},
                                                   {JdColumn::J, 5.338},
                                                   {JdColumn::ZH, 351.864},
                                                   {JdColumn::HY, 471.864},
                                                   {JdColumn::QZ, 580.426},
                                                   {JdColumn::HZ, 808.988},
                                                   {JdColumn::Straight, 120.5}}) {
        const JdCheck* check = findCheck(jd, e.column);
        ASSERT_NE(check, nullptr) << static_cast<int>(e.column);
        EXPECT_NEAR(check->value, e.value, 1e-9) << static_cast<int>(e.column);
    }
    // A quantity the table does not head must give no check at all. A check holding 0 would later
    // be compared with a computed figure it never stated.
    EXPECT_EQ(findCheck(jd, JdColumn::YH), nullptr);  // no such column in this table
    // Checks are not limited to rows with a curve: BP carries the azimuth and the straight of the
    // leg that starts there.
    const JdCheck* azimuth = findCheck(t.rows[0], JdColumn::Azimuth);
    ASSERT_NE(azimuth, nullptr);
    EXPECT_NEAR(azimuth->value, 30.0 + 57.0 / 60.0 + 49.5 / 3600.0, 1e-12);
    ASSERT_TRUE(t.rows[2].chainage);
    EXPECT_NEAR(*t.rows[2].chainage, 1100.0, 1e-9);
}

// The headings of a 直线、曲线及转角表 as the design standard lays them out,
// two rows deep, saved by a Chinese spreadsheet in GB18030: every column the
// route knows is found, the 测量断链 columns and 备注 are not taken for the
// JD's own.
TEST(JdTableFile, ReadsTheStandardLayoutInGb18030)
{
    const std::string utf8 =
        "交点号,交点坐标,,交点桩号,转角值,,曲线要素值(m),,,,,,,曲线位置,,,,,直线长度及方向,,,测量断链,,备注\r\n"
        ",X(N),Y(E),,左偏,右偏,半径,缓和曲线长度,缓和曲线参数,切线长度,曲线长度,外距,校正值,"
        "第一缓和曲线起点,第一缓和曲线终点或圆曲线起点,曲线中点,第二缓和曲线起点或圆曲线终点,第二缓和曲线终点,"
        "直线段长(m),交点间距(m),计算方位角,桩号,增减长度,\r\n"
        "BP,3000,5000,K0+000,,,,,,,,,,,,,,,550.1,583.095,30°57′49.5″,K0+100,-1.2,起点\r\n"
        "JD1,3500,5300,K0+583.095,24°08′51.3″,,800,120,309.839,231.231,457.124,19.875,5.338,"
        "K0+351.864,K0+471.864,K0+580.426,K0+688.988,K0+808.988,120.5,447.214,333°26′05.8″,,,\r\n"
        "EP,4000,5100,K1+100,,,,,,,,,,,,,,,,,,,,终点\r\n";
    // iconv_open takes the target encoding first and the source second. It reports failure by
    // (iconv_t)-1 and not by a null handle, hence the cast in the next line.
    const iconv_t converter = iconv_open("GB18030", "UTF-8");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    // Twice the input is room enough: ASCII stays one byte, and any other character takes two
    // bytes or more in UTF-8 and at most four in GB18030.
    std::string gb(utf8.size() * 2, '\0');
    // iconv wants a pointer to non-const char for its input, though it does not write through it.
    // It moves both pointers and lowers both counters as it converts.
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* out = gb.data();
    std::size_t outLeft = gb.size();
    ASSERT_NE(iconv(converter, &in, &inLeft, &out, &outLeft), static_cast<std::size_t>(-1));
    iconv_close(converter);
    // outLeft is now the room left unused, so the difference is the number of bytes written.
    // Without this cut the text would end in a run of NUL bytes.
    gb.resize(gb.size() - outLeft);
    ASSERT_FALSE(isWellFormedUtf8(gb));  // the fixture really is another encoding

    const JdTableReading reading = readJdTableText(gb, "standard");
    EXPECT_EQ(reading.encoding, TextEncoding::Gb18030);
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    ASSERT_EQ(reading.table.rows.size(), 3u);
    const JdRow& jd = reading.table.rows[1];
    EXPECT_EQ(jd.sourceRow, 4);
    EXPECT_EQ(jd.point, (PlanPoint{3500.0, 5300.0}));
    EXPECT_NEAR(*jd.chainage, 583.095, 1e-9);
    EXPECT_EQ(jd.radius, 800.0);
    EXPECT_EQ(jd.ls1, std::optional<double>(120.0));
    EXPECT_EQ(jd.ls2, std::optional<double>(120.0));
    // The single 缓和曲线参数 column gives a1 and a2 alike. The row also has a spiral length, and the
    // reader keeps both statements side by side.
    EXPECT_EQ(jd.a1, std::optional<double>(309.839));
    EXPECT_EQ(jd.a2, std::optional<double>(309.839));
    ASSERT_NE(findCheck(jd, JdColumn::Turn), nullptr);
    // The cell holds a bare angle with no side in it; the left direction comes from the column it
    // stands in.
    EXPECT_EQ(findCheck(jd, JdColumn::Turn)->turn, -1);  // in the 左偏 column
    struct Expected {
        JdColumn column;
        double value;
    };
    // Unlike the pasted table above, this layout has a heading for YH and for the distance between
    // JDs, so both are expected here.
    for (const Expected& e : std::vector<Expected>{{JdColumn::T1, 231.231}, {JdColumn::T2, 231.231},
                                                   {JdColumn::L, 457.124},  {JdColumn::E, 19.875},
                                                   {JdColumn::J, 5.338},    {JdColumn::ZH, 351.864},
                                                   {JdColumn::HY, 471.864}, {JdColumn::QZ, 580.426},
                                                   {JdColumn::YH, 688.988}, {JdColumn::HZ, 808.988},
                                                   {JdColumn::Straight, 120.5}, {JdColumn::Distance, 447.214}}) {
        const JdCheck* check = findCheck(jd, e.column);
        ASSERT_NE(check, nullptr) << columnHeading(e.column);
        EXPECT_NEAR(check->value, e.value, 1e-9) << columnHeading(e.column);
    }
    // BP's 交点桩号 is its own, not the 测量断链 column's K0+100.
    EXPECT_EQ(reading.table.rows[0].chainage, std::optional<double>(0.0));
    // BP has K0+100 and -1.2 under 测量断链, and still no equation comes of it; equations are read
    // from the [断链] section.
    EXPECT_TRUE(reading.table.equations.empty());
}

// What a paste from a spreadsheet or a Chinese input method leaves around
// the figures: no-break and ideographic spaces; and a row ruled with dashes.
TEST(JdTableFile, SpacesOfEveryKindAroundCellsAndRuledRows)
{
    // The literals are split after the escapes on purpose. A hex escape in C++ takes all hex
    // digits that follow, so "\xA0" and "3000.5" in one literal would make a single escape too
    // large for a char.
    const std::string text =
        "交点号,X,Y,交点桩号,R\n"
        "BP,\xC2\xA0" "3000.5\xC2\xA0,\xE3\x80\x80" "5000 ,K0+000,\n"
        "—,—,—,—,—\n"
        "JD1,3500,5300,,\xE3\x80\x80" "800\n"
        "EP,4400,5400,,\n";
    const JdTableReading reading = readJdTableText(text, "s");
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    // The row ruled with dashes counts as a blank row, not as a JD whose coordinates are missing.
    // It keeps its number all the same, so JD1 below it is row 4.
    ASSERT_EQ(reading.table.rows.size(), 3u);
    EXPECT_EQ(reading.table.rows[0].point, (PlanPoint{3000.5, 5000.0}));
    EXPECT_EQ(reading.table.rows[1].radius, 800.0);
    EXPECT_EQ(reading.table.rows[1].sourceRow, 4);
}

TEST(JdTableFile, NamesLeftEmptyAreGivenInRoadOrder)
{
    // With no name column the names come from the place: the first row is BP, the last EP, and
    // those between are JD1, JD2 and so on. The last row must be known before EP can be given.
    const JdTableReading reading = readJdTableText("X,Y,桩号\n0,0,0\n100,0,\n200,50,\n300,50,\n", "n");
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    std::vector<std::string> names;
    for (const JdRow& row : reading.table.rows) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"BP", "JD1", "JD2", "EP"}));
}

TEST(JdTableFile, ReadsTheEquationSection)
{
    std::string text(kSmallTable);
    text += "\n[断链]\n断前桩号,断后桩号,备注\nK0+622.760,K0+621.166,长链 1.594 m\n900,K0+910,\n"
            "\"K1+000 = K1+005.5\",,\n";
    const JdTableReading reading = readJdTableText(text, "e");
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    const auto& equations = reading.table.equations;
    ASSERT_EQ(equations.size(), 3u);
    EXPECT_NEAR(equations[0].back, 622.760, 1e-9);
    EXPECT_NEAR(equations[0].ahead, 621.166, 1e-9);
    EXPECT_EQ(equations[0].note, "长链 1.594 m");
    EXPECT_EQ(equations[0].sourceRow, 9);
    EXPECT_EQ(equations[1].back, 900.0);
    EXPECT_NEAR(equations[1].ahead, 910.0, 1e-9);
    // This row states both chainages in one cell, joined by an equals sign, and leaves the second
    // cell empty. It must be split and not reported as a missing 断后桩号.
    EXPECT_NEAR(equations[2].back, 1000.0, 1e-9);
    EXPECT_NEAR(equations[2].ahead, 1005.5, 1e-9);
    // The section ends the JD rows.
    EXPECT_EQ(reading.table.rows.size(), 4u);

    // The section's row in full-width brackets, with blanks, or in 【】.
    for (const char* marker : {"［ 断链 ］", "【断链】"}) {
        const JdTableReading wide =
            readJdTableText(std::string(kSmallTable) + marker + "\nK0+622.760,K0+621.166\n", "w");
        ASSERT_TRUE(wide.problems.empty()) << marker << "\n" << problemList(wide);
        EXPECT_EQ(wide.table.rows.size(), 4u) << marker;
        EXPECT_EQ(wide.table.equations.size(), 1u) << marker;
    }
}

// ---------------------------------------------------------------------------
// Problems of the cells: each names its row as a spreadsheet counts it, its
// JD and its column.

struct CellProblemCase {
    const char* name;
    // Owned text and not a view, because most cases build it by joining kHead to their rows, and
    // that temporary is gone when the test runs.
    std::string text;
    ProblemKind kind;
    // Counted from 1 with the header included, as a spreadsheet does. 0 means the problem belongs
    // to the whole table and no row is named.
    int row;
    const char* jd;
    // Empty when no column is at fault, as with too few rows; the problem's hasColumn must then be
    // false.
    std::optional<JdColumn> column;
    const char* cellText;
};

class CellProblems : public ::testing::TestWithParam<CellProblemCase> {};

TEST_P(CellProblems, NameRowJdAndColumn)
{
    const CellProblemCase& c = GetParam();
    const JdTableReading reading = readJdTableText(c.text, "p");
    // Exactly one problem for one wrong cell. This also guards against follow-up problems, such as
    // an unreadable figure being reported a second time as missing.
    ASSERT_EQ(reading.problems.size(), 1u) << problemList(reading);
    const RouteProblem& p = reading.problems[0];
    EXPECT_EQ(p.severity, Severity::Error);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.row, c.row);
    EXPECT_EQ(p.jd, c.jd);
    EXPECT_EQ(p.hasColumn, c.column.has_value());
    if (c.column) {
        EXPECT_EQ(p.column, *c.column);
    }
    EXPECT_EQ(p.text, c.cellText);
    // The message the user reads names the same row, JD and column.
    const std::string message = problemText(p);
    if (c.row > 0) {
        EXPECT_NE(message.find("第 " + std::to_string(c.row) + " 行"), std::string::npos) << message;
    }
    // Looks at the first character, so an empty string skips the check. Searching for an empty
    // string would succeed in any message and prove nothing.
    if (*c.jd) {
        EXPECT_NE(message.find(c.jd), std::string::npos) << message;
    }
    if (c.column) {
        EXPECT_NE(message.find(columnHeading(*c.column)), std::string::npos) << message;
    }
    if (*c.cellText) {
        EXPECT_NE(message.find(c.cellText), std::string::npos) << message;
    }
}

TEST(JdTableFile, TooFewRowsCountsTheRowsRead)
{
    const JdTableReading reading = readJdTableText("交点号,X,Y,交点桩号\nBP,0,0,0\nEP,100,100\n", "few");
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(reading.problems[0].given, 2.0);
    // The blank before the figure is part of the search, so a count such as 12 would not pass for
    // 2.
    EXPECT_NE(problemText(reading.problems[0]).find(" 2 行"), std::string::npos) << problemText(reading.problems[0]);
}

// Eleven columns. The rows joined to it may stop early, and a case reaches its column by counting
// commas: in JD1,100,0,,,,,,,nan the last cell is the tenth, T1.
const std::string kHead = "交点号,X,Y,交点桩号,R,Ls1,Ls2,A1,转角,T1,ZH\n";

// With kHead as row 1, BP is row 2 and JD1 row 3. The [断链] cases stand on kSmallTable instead:
// five rows, the marker as row 6, the section header as row 7, so the faulty equation is row 8. A
// missing column is reported on the header row, and thus as row 1.
INSTANTIATE_TEST_SUITE_P(
    JdTableFile, CellProblems,
    ::testing::Values(
        CellProblemCase{"LetterForDigitInRadius", kHead + "BP,0,0,0\nJD1,100,0,,1l00\nEP,100,100\n",
                        ProblemKind::NotANumber, 3, "JD1", JdColumn::Radius, "1l00"},
        CellProblemCase{"ThousandsSeparatorInX", kHead + "BP,\"3,000\",0,0\nJD1,100,0\nEP,100,100\n",
                        ProblemKind::NotANumber, 2, "BP", JdColumn::X, "3,000"},
        // A coordinate no road has made an infinite road that computed
        // without an error (found by fuzz_jd_table).
        CellProblemCase{"CoordinateNoRoadHas", kHead + "BP,0,0,0\nJD1,100,1e308\nEP,100,100\n",
                        ProblemKind::OutOfRange, 3, "JD1", JdColumn::Y, "1e308"},
        CellProblemCase{"MissingY", kHead + "BP,0,0,0\nJD1,100,,\nEP,100,100\n", ProblemKind::MissingValue, 3,
                        "JD1", JdColumn::Y, ""},
        CellProblemCase{"MissingX", kHead + "BP,0,0,0\nJD1,100,0\nEP,,100\n", ProblemKind::MissingValue, 4, "EP",
                        JdColumn::X, ""},
        CellProblemCase{"BpWithoutChainage", kHead + "BP,0,0,\nJD1,100,0\nEP,100,100\n", ProblemKind::MissingValue,
                        2, "BP", JdColumn::Chainage, ""},
        CellProblemCase{"ChainageNotOne", kHead + "BP,0,0,K0+1200\nJD1,100,0\nEP,100,100\n",
                        ProblemKind::NotANumber, 2, "BP", JdColumn::Chainage, "K0+1200"},
        CellProblemCase{"Spiral", kHead + "BP,0,0,0\nJD1,100,0,,300,,6O\nEP,100,100\n", ProblemKind::NotANumber, 3,
                        "JD1", JdColumn::Ls2, "6O"},
        CellProblemCase{"Parameter", kHead + "BP,0,0,0\nJD1,100,0,,300,,,A\nEP,100,100\n", ProblemKind::NotANumber,
                        3, "JD1", JdColumn::A1, "A"},
        CellProblemCase{"TurnCheck", kHead + "BP,0,0,0\nJD1,100,0,,,,,,右 15°6O′\nEP,100,100\n",
                        ProblemKind::NotANumber, 3, "JD1", JdColumn::Turn, "右 15°6O′"},
        CellProblemCase{"TangentCheck", kHead + "BP,0,0,0\nJD1,100,0,,,,,,,nan\nEP,100,100\n",
                        ProblemKind::NotANumber, 3, "JD1", JdColumn::T1, "nan"},
        CellProblemCase{"MainPointCheck", kHead + "BP,0,0,0\nJD1,100,0,,,,,,,,K0+O50\nEP,100,100\n",
                        ProblemKind::NotANumber, 3, "JD1", JdColumn::ZH, "K0+O50"},
        CellProblemCase{"NameGivenByPlace", "X,Y,桩号\n0,0,0\n100,x,\n100,100,\n", ProblemKind::NotANumber, 3, "JD1",
                        JdColumn::Y, "x"},
        CellProblemCase{"NoChainageColumn", "交点号,X,Y\nBP,0,0\nJD1,100,0\nEP,100,100\n",
                        ProblemKind::MissingColumn, 1, "", JdColumn::Chainage, ""},
        CellProblemCase{"TooFewRows", kHead + "BP,0,0,0\nEP,100,100\n", ProblemKind::TooFewRows, 0, "",
                        std::nullopt, "2"},
        CellProblemCase{"EquationBack", std::string(kSmallTable) + "[断链]\n断前桩号,断后桩号\nK0+6x2,K0+600\n",
                        ProblemKind::NotANumber, 8, "", JdColumn::EquationBack, "K0+6x2"},
        CellProblemCase{"EquationAheadMissing", std::string(kSmallTable) + "[断链]\n断前桩号,断后桩号\nK0+602,\n",
                        ProblemKind::MissingValue, 8, "", JdColumn::EquationAhead, ""}),
    [](const ::testing::TestParamInfo<CellProblemCase>& param) { return std::string(param.param.name); });

// What the file writes stays at hand as text for a grid to show, a typo
// included, row for row with the table; the [断链] rows too, read or not.
TEST(JdTableFile, KeepsTheInputCellsAsWritten)
{
    const std::string text =
        "交点号,X,Y,交点桩号,R,缓和曲线长,Ls2\n"
        "BP, 3000.000 ,5000,K0+000,,,\n"
        "JD1,3500,5300,,1l00,120,\n"
        "JD2,3900,5100,,600,100,90\n"
        "EP,4400,5400,,,,\n"
        "[断链]\n断前桩号,断后桩号,备注\nK0+6x2,K0+600,笔误\n";
    const JdTableReading reading = readJdTableText(text, "t");
    // The two lists run in step, so an index into the table also finds the texts. A row with an
    // unreadable cell has to stay in both for that to hold.
    ASSERT_EQ(reading.rowTexts.size(), reading.table.rows.size());
    // As written apart from the blanks around it: the trailing zeros stay, which the number 3000
    // could not give back.
    EXPECT_EQ(reading.rowTexts[0].x, "3000.000");
    EXPECT_EQ(reading.rowTexts[0].chainage, "K0+000");
    EXPECT_EQ(reading.rowTexts[1].radius, "1l00");  // not lost as the number it is not
    // The value alone cannot tell a misspelt radius from an empty one, as both are 0; the text
    // beside it can.
    EXPECT_EQ(reading.table.rows[1].radius, 0.0);
    EXPECT_EQ(reading.rowTexts[1].ls1, "120");      // the single column gives both
    EXPECT_EQ(reading.rowTexts[1].ls2, "120");
    // 缓和曲线长 says 100 and Ls2 says 90 on this row. The column that names the one spiral wins over
    // the column that speaks for both.
    EXPECT_EQ(reading.rowTexts[2].ls2, "90");       // Ls2's own column first
    EXPECT_EQ(reading.rowTexts[3].radius, "");
    ASSERT_EQ(reading.equationTexts.size(), 1u);
    EXPECT_EQ(reading.equationTexts[0].back, "K0+6x2");
    EXPECT_EQ(reading.equationTexts[0].note, "笔误");
    EXPECT_EQ(reading.equationTexts[0].sourceRow, 8);
    // The equation with an unreadable figure is kept as text but not taken into the table. The two
    // equation lists can therefore differ in length, and sourceRow is what links a text to its
    // row.
    EXPECT_TRUE(reading.table.equations.empty());
}

TEST(JdTableFile, NoHeaderRowMeansBothCoordinateColumnsAreMissing)
{
    const JdTableReading reading = readJdTableText("BP,0,0,0\nJD1,100,0,\nEP,100,100,\n", "h");
    // Two problems, one for each axis, and none for the chainage or for the cells: without a
    // header no cell has a meaning, so no row is read.
    ASSERT_EQ(reading.problems.size(), 2u) << problemList(reading);
    EXPECT_EQ(reading.problems[0].kind, ProblemKind::MissingColumn);
    EXPECT_EQ(reading.problems[0].column, JdColumn::X);
    EXPECT_EQ(reading.problems[1].column, JdColumn::Y);
    EXPECT_TRUE(reading.table.rows.empty());
}

// A header row that heads one coordinate column is the header meant: the
// other column is named as missing, and an east column headed with a bare E
// (a surveyor's N,E) is told apart from the 外距 it reads as, with the
// headings that would be read as east.
TEST(JdTableFile, AHeaderWithOneCoordinateColumnNamesTheOther)
{
    struct Case {
        const char* name;
        std::string text;
        JdColumn missing;
        const char* heading;             // the problem's text: the E read as 外距
        std::vector<std::string> told;   // in the message
    };
    // Shared by all the cases, whatever their header. The rows are not to be read at all once a
    // coordinate column is missing, so their not fitting some of the headers does no harm.
    const std::string rows = "BP,0,0,0\nJD1,100,0,,300\nEP,100,100\n";
    for (const Case& c : {
             Case{"NorthAndBareE", "JD,N,E,K,R,Ls1,Ls2\n" + rows, JdColumn::Y, "E",
                  {"第 1 行", "东坐标", "“E”", "外距", "Y、Y(E) 或 东坐标"}},
             Case{"UnderATitle", "某某公路交点表\nJD,N,E,K,R\n" + rows, JdColumn::Y, "E", {"第 2 行", "外距"}},
             Case{"NorthAlone", "JD,X,K,R\n" + rows, JdColumn::Y, "", {"东坐标", "Y、Y(E) 或 东坐标"}},
             Case{"EastAlone", "JD,Y(E),K,R\n" + rows, JdColumn::X, "", {"北坐标", "X(N)"}},
         }) {
        const JdTableReading reading = readJdTableText(c.text, c.name);
        // One problem, not one for each row lacking the coordinate. Under a header that leaves out
        // an axis, each row would otherwise repeat the same complaint.
        ASSERT_EQ(reading.problems.size(), 1u) << c.name << "\n" << problemList(reading);
        const RouteProblem& p = reading.problems[0];
        EXPECT_EQ(p.kind, ProblemKind::MissingColumn) << c.name;
        EXPECT_EQ(p.column, c.missing) << c.name;
        EXPECT_EQ(p.text, c.heading) << c.name;
        const std::string message = problemText(p);
        for (const std::string& part : c.told) EXPECT_NE(message.find(part), std::string::npos) << c.name << ": " << message;
        EXPECT_TRUE(reading.table.rows.empty()) << c.name;
    }
}

// Under a 交点坐标 group heading, N and E are the two axes.
TEST(JdTableFile, NorthAndEastUnderACoordinateGroupRead)
{
    const JdTableReading reading =
        readJdTableText(",交点坐标,,\nJD,N,E,K,R\nBP,10,20,0\nJD1,100,20,,300\nEP,100,100\n", "group");
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    ASSERT_EQ(reading.table.rows.size(), 3u);
    // The same headings N and E without the group row would give one problem in the test above;
    // here the group makes N the x of the point and E its y.
    EXPECT_EQ(reading.table.rows[0].point.x, 10.0);
    EXPECT_EQ(reading.table.rows[0].point.y, 20.0);
}

TEST(JdTableFile, EveryProblemOfATableAtOnce)
{
    const std::string text = kHead +
                             "BP,0,0,\n"            // row 2: BP without chainage
                             "JD1,1OO,0,,3OO\n"     // row 3: X and R
                             "JD2,200,,,300,abc\n"  // row 4: Y missing, Ls1
                             "EP,300,50\n";
    const JdTableReading reading = readJdTableText(text, "all");
    std::vector<std::tuple<int, ProblemKind, JdColumn>> got;
    // The column is taken without a look at hasColumn, which is fine because each problem expected
    // below names one.
    for (const RouteProblem& p : reading.problems) got.emplace_back(p.row, p.kind, p.column);
    // In row order as read; within a row in any order.
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(),
                               [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); }))
        << problemList(reading);
    std::sort(got.begin(), got.end());
    // The coordinates that could not be read are no place at all, not 0.
    EXPECT_TRUE(std::isnan(reading.table.rows[1].point.x));
    EXPECT_EQ(reading.table.rows[1].point.y, 0.0);
    EXPECT_TRUE(std::isnan(reading.table.rows[2].point.y));
    // Must stand in the order std::sort gives the tuples: by row, then by the enumerators' order
    // in ProblemKind, then in JdColumn. Reordering those enums means reordering this list, even if
    // the reader behaves as before.
    const std::vector<std::tuple<int, ProblemKind, JdColumn>> expected{
        {2, ProblemKind::MissingValue, JdColumn::Chainage}, {3, ProblemKind::NotANumber, JdColumn::X},
        {3, ProblemKind::NotANumber, JdColumn::Radius},     {4, ProblemKind::NotANumber, JdColumn::Ls1},
        {4, ProblemKind::MissingValue, JdColumn::Y},
    };
    EXPECT_EQ(got, expected) << problemList(reading);
}

// ---------------------------------------------------------------------------
// A hostile file

TEST(JdTableFile, AFileOverTheSizeLimitIsRefused)
{
    // One byte over the limit and nothing but blanks, so the refusal can come from the size alone
    // and not from the content.
    std::string big(kMaxJdTableFileBytes + 1, ' ');
    const JdTableReading reading = readJdTableText(big, "big");
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(reading.problems[0].kind, ProblemKind::UnreadableFile);
    EXPECT_NE(reading.problems[0].text.find("64 MB"), std::string::npos);
}

TEST(JdTableFile, AFileOverTheRowLimitIsRefused)
{
    std::string text(kSmallTable);
    // kSmallTable ends in a line break, so each one added is a blank row: 5 rows plus the limit of
    // 1000000 makes 1000005.
    text.append(static_cast<std::size_t>(kMaxJdTableRows), '\n');
    const JdTableReading reading = readJdTableText(text, "rows");
    ASSERT_EQ(reading.problems.size(), 1u) << problemList(reading);
    EXPECT_EQ(reading.problems[0].kind, ProblemKind::UnreadableFile);
    EXPECT_EQ(problemText(reading.problems[0]), "文件无法读取：超过 1000000 行（交点表文件最多 1000000 行，表头、空行和断链各行都算在内）");
    // The four good rows at the top are not handed over either; a table cut off at the limit could
    // pass for a complete one.
    EXPECT_TRUE(reading.table.rows.empty());

    // Exactly at the limit it is still read (the blank rows skipped).
    std::string atLimit(kSmallTable);
    // Five fewer, for the header and the four points, which makes exactly 1000000 rows. The limit
    // itself is thus allowed, and an error of one in the comparison would show here.
    atLimit.append(static_cast<std::size_t>(kMaxJdTableRows) - 5, '\n');
    const JdTableReading fits = readJdTableText(atLimit, "rows");
    EXPECT_TRUE(fits.problems.empty()) << problemList(fits);
    EXPECT_EQ(fits.table.rows.size(), 4u);
}

// A table whose every cell is wrong stops at the problem limit instead of
// listing millions of them; the names of rows without one are still found
// for each problem (row numbers looked up, not scanned).
TEST(JdTableFile, ProblemsStopAtTheirLimit)
{
    // No name column and four unreadable cells a row, so 200000 rows could yield 800000 problems.
    // The names still have to be worked out from each row's place.
    std::string text = "X,Y,桩号,R\n";
    for (int i = 0; i < 200000; ++i) text += "a,b,c,d\n";
    const JdTableReading reading = readJdTableText(text, "wrong");
    // The limit counts the problems of the cells; the one extra entry is the notice that reading
    // stopped.
    ASSERT_EQ(reading.problems.size(), kMaxJdTableProblems + 1);
    // Rows 2 to 2501 are 2500 rows with four problems each, 10000 in all, so the last problem
    // within the limit falls on row 2501. A change of kMaxJdTableProblems needs a new row number
    // here.
    EXPECT_EQ(reading.problems[kMaxJdTableProblems - 1].row, 2501);  // four problems a row
    EXPECT_EQ(reading.problems[4].jd, "JD1");                         // row 3, named by its place
    // The last one says the reading stopped, naming the bound.
    EXPECT_EQ(reading.problems.back().kind, ProblemKind::ReadingStopped);
    EXPECT_EQ(problemText(reading.problems.back()),
              "问题已有 " + std::to_string(kMaxJdTableProblems) + " 个，达到上限，其余各行未读");
}

// A coordinate past the bound the readers share is told with the bound.
TEST(JdTableFile, ACoordinateBeyondTheBoundIsToldWithTheBound)
{
    // Half a metre over the bound. Together with the last line of this test, where exactly
    // 1000000000 is accepted, it fixes the bound as inclusive.
    const JdTableReading reading = readJdTableText(kHead + "BP,0,0,0\nJD1,100,1000000000.5\nEP,100,100\n", "far");
    ASSERT_EQ(reading.problems.size(), 1u) << problemList(reading);
    EXPECT_NE(problemText(reading.problems[0]).find("“1000000000.5” 超出道路数据的合理范围（绝对值不超过 1000000000 m）"),
              std::string::npos)
        << problemText(reading.problems[0]);
    EXPECT_TRUE(readJdTableText(kHead + "BP,0,0,0\nJD1,100,1000000000\nEP,100,100\n", "at").problems.empty());
}

// Gives each test a folder of its own under the system's temporary directory and removes it
// afterwards, which GoogleTest does even when an assertion has ended the test body early.
class JdTableFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this fixture running at the same time
        // in separate processes do not delete each other's files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tavrelov_jd_table_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(JdTableFiles, ReadsAFileAndNamesTheRouteAfterIt)
{
    // The name has a blank and Chinese characters to show that the path gets through unharmed; the
    // table is then named after the file without its extension.
    const std::filesystem::path path = folder_ / "G15 改线.csv";
    // Opened in binary mode so that the bytes on disk are exactly those of kSmallTable, line ends
    // included.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(kSmallTable.data(), 1, kSmallTable.size(), file);
    std::fclose(file);
    const JdTableReading reading = readJdTableFile(path.string());
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading);
    EXPECT_EQ(reading.table.name, "G15 改线");
    EXPECT_EQ(reading.table.rows.size(), 4u);
}

TEST_F(JdTableFiles, WhatIsNoReadableFileSaysWhy)
{
    struct Case {
        const char* name;
        std::filesystem::path path;
        const char* reason;
    };
    // A path that does not exist and one that exists but is a folder. The two get different
    // reasons, so the user knows whether to look for the file or to pick another.
    for (const Case& c : {Case{"missing", folder_ / "none.csv", "文件不存在"},
                          Case{"folder", folder_, "不是普通文件"}}) {
        const JdTableReading reading = readJdTableFile(c.path.string());
        ASSERT_EQ(reading.problems.size(), 1u) << c.name;
        EXPECT_EQ(reading.problems[0].kind, ProblemKind::UnreadableFile) << c.name;
        EXPECT_EQ(reading.problems[0].text, c.reason) << c.name;
    }
}

// A file larger than the limit is refused from its size, before a byte is
// read (a sparse file of 65 MB takes no room on disk); a quote never closed
// makes the rest of the file one cell, which ends in problems, not a hang.
TEST_F(JdTableFiles, HostileFilesEndInAClearProblem)
{
    const std::filesystem::path big = folder_ / "big.csv";
    {
        std::FILE* file = std::fopen(big.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        // The file was created empty and closed before this; growing it to the limit plus 1 MB
        // fills it with a hole that reads as zeros.
        std::filesystem::resize_file(big, kMaxJdTableFileBytes + 1024 * 1024);
    }
    const JdTableReading tooBig = readJdTableFile(big.string());
    ASSERT_EQ(tooBig.problems.size(), 1u);
    EXPECT_EQ(tooBig.problems[0].kind, ProblemKind::UnreadableFile);
    EXPECT_EQ(tooBig.problems[0].text, "文件超过 64 MB");

    std::string open(kSmallTable);
    // The quote goes to the start of the cell, where it opens a quoted field. Inside the cell it
    // would be an ordinary character and nothing would be left unclosed.
    open.insert(open.find("3500.000"), "\"");  // JD1's X
    open += std::string(100000, 'x');
    const JdTableReading unclosed = readJdTableText(open, "q");
    EXPECT_TRUE(hasErrors(unclosed.problems)) << problemList(unclosed).substr(0, 2000);
    // BP and JD1 at most: the lines of JD2 and EP now lie inside JD1's open cell.
    EXPECT_LE(unclosed.table.rows.size(), 2u);
    // The whole rest of the file is one cell; its problem shows the start.
    bool shown = false;
    for (const RouteProblem& p : unclosed.problems) {
        // The swallowed rest of JD1's row and the lost rows may bring other problems; the one
        // about the unreadable figure is what quotes the cell.
        if (p.kind != ProblemKind::NotANumber) continue;
        // The limit is in bytes and includes the ellipsis, which takes three of them in UTF-8. A
        // cell of over 100000 characters must not reach the message whole.
        EXPECT_LE(p.text.size(), 64u);
        EXPECT_TRUE(p.text.ends_with("…")) << p.text;
        shown = true;
    }
    EXPECT_TRUE(shown) << problemList(unclosed).substr(0, 2000);

    // A name as long names its row's problems by its start.
    std::string longName(kSmallTable);
    longName.replace(longName.find("JD1"), 3, std::string(5000, 'J'));
    // Makes JD1's radius unreadable so that the row with the long name has a problem to report.
    // The first ",800," in the text is that of JD1.
    longName.replace(longName.find(",800,"), 5, ",8x0,");
    const JdTableReading named = readJdTableText(longName, "n");
    ASSERT_FALSE(named.problems.empty());
    EXPECT_LE(named.problems[0].jd.size(), 64u);
    // Only the name inside the problem is shortened; the input text keeps all 5000 characters, or
    // a grid showing it would alter the user's table.
    EXPECT_EQ(named.rowTexts[1].name.size(), 5000u);
}

// ---------------------------------------------------------------------------
// Writing

TEST(JdTableFile, WritesUtf8WithMarkCommaKFormAndCrLf)
{
    const JdTableReading reading = readJdTableText(std::string(kSmallTable), "w");
    const std::string csv = jdTableCsv(reading.table);
    // The one spiral column of the input is written as Ls1 and Ls2. Columns no row fills, such as
    // A1 or the checks, are left out, and so is the [断链] section. Figures are written as short as
    // they go: 3000.000 becomes 3000.
    const std::string expected =
        "\xEF\xBB\xBF交点号,X,Y,交点桩号,R,Ls1,Ls2\r\n"
        "BP,3000,5000,K0+000,,,\r\n"
        "JD1,3500,5300,,800,120,120\r\n"
        "JD2,3900,5100,,600,100,100\r\n"
        "EP,4400,5400,,,,\r\n";
    EXPECT_EQ(csv, expected);
}

TEST(JdTableFile, WrittenTableReadsBackToTheSameTable)
{
    JdTable table;
    table.name = "round";
    // Fills the fields that have a cell in most tables; the A figures and the checks are set on
    // the finished rows further down, where a row needs them.
    const auto row = [](std::string name, double x, double y, std::optional<double> k, double r,
                        std::optional<double> ls1, std::optional<double> ls2) {
        JdRow out;
        out.name = std::move(name);
        out.point = {x, y};
        out.chainage = k;
        out.radius = r;
        out.ls1 = ls1;
        out.ls2 = ls2;
        return out;
    };
    // Figures no short decimal writes exactly, a negative chainage, a name
    // with the delimiter and a quote in it.
    table.rows.push_back(row("BP", 4041133.3691234567, 495595.53512345678, 12345.678901234, 0, {}, {}));
    // The name has to be quoted for its comma, and its own quotes doubled. The radius 1000/3 has
    // no finite decimal form, so it comes back equal only if enough digits are written.
    table.rows.push_back(row("JD\"1\",甲", 4041533.1 / 3.0 * 3.0, 495895.7, std::nullopt, 1000.0 / 3.0, 70.1, 90.25));
    table.rows.push_back(row("JD2", 4041933.25, 495695.125, std::nullopt, 600, {}, {}));
    table.rows.back().a1 = 250.0 / 7.0;
    table.rows.back().a2 = 260.0;
    table.rows.push_back(row("EP", 4042433.0, 495995.0, -20.125, 0, {}, {}));
    // T1 stands here without T2. A writer that put it under a heading meant for both tangents
    // would read back with one check too many, which the count compared below would show.
    table.rows[1].checks = {JdCheck{JdColumn::Turn, 24.0 + 8.0 / 60.0 + 51.3 / 3600.0, 1},
                            JdCheck{JdColumn::T1, 231.2312}, JdCheck{JdColumn::ZH, 12700.123},
                            JdCheck{JdColumn::Azimuth, 123.456789}};
    // A negative turn without a side: both the sign and the 0 have to survive, so the writer may
    // not turn the minus into 左.
    table.rows[2].checks = {JdCheck{JdColumn::Turn, -(10.0 + 1.0 / 3600.0), 0}};
    table.equations = {StationEquation{12900.5, 12899.25, "长链, 1.25 m", 0},
                       StationEquation{13500.0, 13600.0 / 3.0 * 3.0, "", 0}};

    const JdTableReading back = readJdTableText(jdTableCsv(table), "round");
    ASSERT_TRUE(back.problems.empty()) << problemList(back);
    ASSERT_EQ(back.table.rows.size(), table.rows.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const JdRow& a = table.rows[i];
        const JdRow& b = back.table.rows[i];
        EXPECT_EQ(b.name, a.name) << i;
        // Exact equality, though the figures have been through text. A tolerance would let small
        // shifts add up each time a table is saved and opened again.
        EXPECT_EQ(b.point, a.point) << i;  // bit for bit
        EXPECT_EQ(b.chainage, a.chainage) << i;
        EXPECT_EQ(b.radius, a.radius) << i;
        EXPECT_EQ(b.ls1, a.ls1) << i;
        EXPECT_EQ(b.ls2, a.ls2) << i;
        EXPECT_EQ(b.a1, a.a1) << i;
        EXPECT_EQ(b.a2, a.a2) << i;
        ASSERT_EQ(b.checks.size(), a.checks.size()) << i;
        for (const JdCheck& check : a.checks) {
            const JdCheck* read = findCheck(b, check.column);
            ASSERT_NE(read, nullptr) << i;
            // The checks get a tolerance, unlike the table's own figures above, since angles such
            // as 24°08′51.3″ are put together from degrees, minutes and seconds.
            EXPECT_NEAR(read->value, check.value, 1e-9) << i;
            EXPECT_EQ(read->turn, check.turn) << i;
        }
    }
    ASSERT_EQ(back.table.equations.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.table.equations[i].back, table.equations[i].back);
        EXPECT_EQ(back.table.equations[i].ahead, table.equations[i].ahead);
        EXPECT_EQ(back.table.equations[i].note, table.equations[i].note);
    }
}

// A figure a file may hold, however far from any road, is written in a form
// the reader takes back: a fixed form of hundreds of digits would be no
// figure for the reader (a cell over 256 bytes), so such a number carries an
// exponent. Each case puts one extreme figure into one cell of a small table.
// (Found by fuzz_jd_table.)
struct ExtremeFigureCase {
    const char* name;
    // Selects the cell that takes the value; the test's two switches must both know it.
    JdColumn column;
    double value;
};

class ExtremeFigures : public ::testing::TestWithParam<ExtremeFigureCase> {};

TEST_P(ExtremeFigures, WrittenTableReadsBackToTheSameFigure)
{
    const ExtremeFigureCase& c = GetParam();
    JdTable table;
    table.name = "extreme";
    // A small sound table of three points with a right-angled turn at JD1. Its other figures are
    // ordinary, so a problem on reading back can be laid to the extreme one.
    for (const char* name : {"BP", "JD1", "EP"}) {
        JdRow row;
        row.name = name;
        table.rows.push_back(row);
    }
    table.rows[0].chainage = 0;
    table.rows[1].point = {1000, 0};
    table.rows[2].point = {1000, 1000};
    table.rows[1].radius = 500;
    JdRow& row = table.rows[1];
    switch (c.column) {
    // The X case uses a tiny figure, not a huge one: coordinates beyond 1000000000 are refused by
    // the reader, as the tests above show, whereas the other columns here take figures far past
    // that.
    case JdColumn::X: row.point.x = c.value; break;
    case JdColumn::Chainage: row.chainage = c.value; break;
    case JdColumn::Radius: row.radius = c.value; break;
    case JdColumn::Ls2: row.ls2 = c.value; break;
    case JdColumn::A1: row.a1 = c.value; break;
    case JdColumn::Turn: row.checks.push_back(JdCheck{JdColumn::Turn, c.value, 1}); break;
    case JdColumn::Azimuth: row.checks.push_back(JdCheck{JdColumn::Azimuth, c.value, 0}); break;
    // FAIL ends the test, so a case with a column that has no cell here cannot pass without
    // testing anything. For the same reason the default of the second switch is not reached.
    default: FAIL() << "no cell for this column in the test";
    }

    const std::string csv = jdTableCsv(table);
    const JdTableReading back = readJdTableText(csv, "extreme");
    ASSERT_TRUE(back.problems.empty()) << problemList(back) << csv;
    ASSERT_EQ(back.table.rows.size(), 3u);
    const JdRow& read = back.table.rows[1];
    switch (c.column) {
    case JdColumn::X: EXPECT_EQ(read.point.x, c.value); break;
    case JdColumn::Chainage: EXPECT_EQ(read.chainage, c.value); break;
    case JdColumn::Radius: EXPECT_EQ(read.radius, c.value); break;
    case JdColumn::Ls2: EXPECT_EQ(read.ls2, c.value); break;
    case JdColumn::A1: EXPECT_EQ(read.a1, c.value); break;
    case JdColumn::Turn:
    case JdColumn::Azimuth: {
        const JdCheck* check = findCheck(read, c.column);
        ASSERT_NE(check, nullptr) << csv;
        // Exact even for angles, unlike the round trip above: figures this large have no minutes
        // or seconds to be rounded.
        EXPECT_EQ(check->value, c.value) << csv;
        break;
    }
    default: break;
    }
}

// The cases take both ends of the double range: the largest finite value and the smallest
// subnormal, with others near 1e300 and 1e-300. Written without an exponent, each would need
// hundreds of digits.
INSTANTIATE_TEST_SUITE_P(
    JdTableFile, ExtremeFigures,
    ::testing::Values(ExtremeFigureCase{"Ls2OfTheLargestDouble", JdColumn::Ls2, 1e308},
                      ExtremeFigureCase{"RadiusOfTheLargestFiniteDouble", JdColumn::Radius,
                                        std::numeric_limits<double>::max()},
                      ExtremeFigureCase{"TinyNegativeXOf1eMinus300", JdColumn::X, -1e-300},
                      ExtremeFigureCase{"ChainageOf1e200", JdColumn::Chainage, 1e200},
                      ExtremeFigureCase{"TinyParameterOf1eMinus300", JdColumn::A1, 1e-300},
                      ExtremeFigureCase{"SmallestSubnormalRadius", JdColumn::Radius,
                                        std::numeric_limits<double>::denorm_min()},
                      ExtremeFigureCase{"ChainageOf1e300", JdColumn::Chainage, 1e300},
                      // An angle has no form with an exponent: its whole
                      // degrees stand alone, as long as the figure read.
                      ExtremeFigureCase{"TurnOf7e84Degrees", JdColumn::Turn, 7.155555555555555e84},
                      ExtremeFigureCase{"AzimuthOf1e250Degrees", JdColumn::Azimuth, 1e250}),
    [](const ::testing::TestParamInfo<ExtremeFigureCase>& figure) { return std::string(figure.param.name); });

// A chainage before K0 is written as drawings write it and reads back to the
// same figure; the old form K-1+950 is refused with what to write instead.
TEST(JdTableFile, ChainagesBeforeK0AreWrittenAndReadAsDrawingsWriteThem)
{
    struct Case {
        double chainage;
        const char* written;
    };
    // The minus stands in place of the plus and applies to the whole figure: -1250.5 is -(1 × 1000
    // + 250.5), so K1-250.5. The metres keep three digits before the point, as in K0-000.25, and
    // -2000 is K2-000 with no metres left over.
    for (const Case& c : {Case{-50, "K0-050"}, Case{-1250.5, "K1-250.5"}, Case{-0.25, "K0-000.25"},
                          Case{-2000, "K2-000"}}) {
        JdTable table;
        table.name = "before K0";
        for (const char* name : {"BP", "JD1", "EP"}) {
            JdRow row;
            row.name = name;
            table.rows.push_back(row);
        }
        table.rows[0].chainage = c.chainage;
        table.rows[1].point = {1000, 0};
        table.rows[2].point = {1000, 1000};
        table.rows[1].radius = 500;
        const std::string csv = jdTableCsv(table);
        // The commas on both sides make it the whole cell; K0-050 alone would also be found inside
        // a longer figure.
        EXPECT_NE(csv.find(std::string(",") + c.written + ","), std::string::npos) << csv;
        const JdTableReading back = readJdTableText(csv, "back");
        ASSERT_TRUE(back.problems.empty()) << problemList(back) << csv;
        EXPECT_EQ(back.table.rows[0].chainage, c.chainage) << csv;
    }
    // The old form once as BP's chainage and once in the [断链] section, since both places read
    // chainages and must refuse it alike.
    for (const std::string& text : {std::string(kHead) + "BP,0,0,K-1+950\nJD1,100,0\nEP,100,100\n",
                                    std::string(kSmallTable) + "[断链]\n断前桩号,断后桩号\nK-1+950,K0+000\n"}) {
        const JdTableReading reading = readJdTableText(text, "old");
        ASSERT_EQ(reading.problems.size(), 1u) << problemList(reading);
        EXPECT_EQ(reading.problems[0].kind, ProblemKind::OldNegativeChainage);
        EXPECT_EQ(reading.problems[0].text, "K-1+950");
        const std::string message = problemText(reading.problems[0]);
        // K-1+950 could mean -1000 + 950 = -50, now written K0-050, or -(1000 + 950) = -1950, now
        // written K1-950. The message has to offer both, because the cell does not tell which was
        // meant.
        EXPECT_NE(message.find("K0-050"), std::string::npos) << message;
        EXPECT_NE(message.find("K1-950"), std::string::npos) << message;
    }
}

// The route computed from a table read back from its own CSV is the same
// route, element for element and main point for main point.
TEST(JdTableFile, WrittenTableReadsBackToTheSameRoute)
{
    // Curves with unequal spirals, without spirals and with equal ones, plus an equation, so that
    // the written file uses its different columns and the extra section.
    std::string text =
        "交点号,X,Y,交点桩号,R,Ls1,Ls2\n"
        "BP,4041133.369,495595.535,K12+345.678\n"
        "JD1,4041533.114,495895.702,,150.333,40.1,50.25\n"
        "JD2,4041933.25,495695.125,,200.5,,\n"
        "JD3,4042433.875,495995.001,,300,60,60\n"
        "EP,4042833.4,495945.6,\n"
        "[断链]\n断前桩号,断后桩号,备注\nK13+100,K13+080,长链\n";
    const JdTableReading first = readJdTableText(text, "r");
    ASSERT_TRUE(first.problems.empty()) << problemList(first);
    const JdRoute a = computeJdRoute(first.table);
    // Asks for errors and not for an empty list, so a mere remark on this geometry does not fail
    // the test.
    ASSERT_FALSE(hasErrors(a.problems)) << routeProblemList(a.problems);
    const JdTableReading second = readJdTableText(jdTableCsv(first.table), "r");
    ASSERT_TRUE(second.problems.empty()) << problemList(second);
    const JdRoute b = computeJdRoute(second.table);
    ASSERT_FALSE(hasErrors(b.problems)) << routeProblemList(b.problems);

    // Ends the test on a difference in length; the loop below indexes both lists with the same i.
    ASSERT_EQ(a.alignment.elements.size(), b.alignment.elements.size());
    for (std::size_t i = 0; i < a.alignment.elements.size(); ++i) {
        const Element& x = a.alignment.elements[i];
        const Element& y = b.alignment.elements[i];
        EXPECT_EQ(x.kind, y.kind) << i;
        // Equality without a tolerance is fair here: the tables read back bit for bit, and the
        // same computation on the same input gives the same doubles. A difference means a figure
        // changed in the file.
        EXPECT_EQ(x.startStation, y.startStation) << i;
        EXPECT_EQ(x.length, y.length) << i;
        EXPECT_EQ(x.start, y.start) << i;
        EXPECT_EQ(x.startAzimuth, y.startAzimuth) << i;
        EXPECT_EQ(x.startCurvature, y.startCurvature) << i;
        EXPECT_EQ(x.endCurvature, y.endCurvature) << i;
    }
    ASSERT_EQ(a.curves.size(), b.curves.size());
    for (std::size_t i = 0; i < a.curves.size(); ++i) {
        EXPECT_EQ(a.curves[i].KZH, b.curves[i].KZH) << i;
        EXPECT_EQ(a.curves[i].KHZ, b.curves[i].KHZ) << i;
        EXPECT_EQ(a.curves[i].HY, b.curves[i].HY) << i;
    }
    // One equation is asserted before either list is indexed at 0; it shows that the [断链] section
    // got through the file and into the alignment.
    ASSERT_EQ(b.alignment.equations.size(), 1u);
    EXPECT_EQ(b.alignment.equations[0].back, a.alignment.equations[0].back);
    EXPECT_EQ(b.alignment.equations[0].ahead, a.alignment.equations[0].ahead);
}

}  // namespace
}  // namespace tav::route
