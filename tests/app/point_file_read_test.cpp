// Point files read for 反算: the three formats with their own column order
// (CASS puts east before north), CSV with and without headings, the
// encodings a Chinese instrument program or spreadsheet saves, and hostile
// or broken files ending in problems that name their line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "point_file_read.h"

namespace tav::route {
namespace {

struct FormatCase {
    const char* name;
    PointFileFormat format;
    std::string text;
    std::vector<NamedPoint> expected;  // name, x north, y east, height
};

std::vector<FormatCase> formatCases()
{
    return {
        // name,code,Y(east),X(north),H: the east figure comes first.
        {"CassEastBeforeNorth", PointFileFormat::Cass,
         "P1,,500123.456,4041133.369,12.5\r\nP2,ctl,500200.000,4041200.000,\r\n",
         {{"P1", {4041133.369, 500123.456}, 12.5, 1}, {"P2", {4041200.0, 500200.0}, std::nullopt, 2}}},
        {"CassWithoutHeight", PointFileFormat::Cass, "K1,,20060.5,10080.25\n",
         {{"K1", {10080.25, 20060.5}, std::nullopt, 1}}},
        {"PnezdNorthThenEast", PointFileFormat::Pnezd, "7,4041133.369,500123.456,12.5,culvert\n",
         {{"7", {4041133.369, 500123.456}, 12.5, 1}}},
        {"CsvWithoutHeading", PointFileFormat::Csv, "A,10080,20060\nB,10077,20064,3.2\n",
         {{"A", {10080, 20060}, std::nullopt, 1}, {"B", {10077, 20064}, 3.2, 2}}},
        {"CsvChineseHeading", PointFileFormat::Csv, "点名,X坐标,Y坐标,高程\nA,10080,20060,1\n",
         {{"A", {10080, 20060}, 1.0, 2}}},
        // Headings name the columns, whatever their order.
        {"CsvHeadingOrderFollowed", PointFileFormat::Csv, "Y,X,name\n20060,10080,A\n",
         {{"A", {10080, 20060}, std::nullopt, 2}}},
        {"CsvSemicolon", PointFileFormat::Csv, "A;10080;20060\n", {{"A", {10080, 20060}, std::nullopt, 1}}},
        {"CsvTabs", PointFileFormat::Csv, "A\t10080\t20060\n", {{"A", {10080, 20060}, std::nullopt, 1}}},
        {"CsvQuotedNameWithComma", PointFileFormat::Csv, "\"桥墩 3,左\",10080,20060\n",
         {{"桥墩 3,左", {10080, 20060}, std::nullopt, 1}}},
        {"BomBlankLinesAndBlanksAroundCells", PointFileFormat::Csv,
         "\xEF\xBB\xBF\n A , 10080 , +20060 \n\n   \nB,1e4,2e4\n",
         {{"A", {10080, 20060}, std::nullopt, 2}, {"B", {10000, 20000}, std::nullopt, 5}}},
        // 桩号1 in GB18030 (桩 D7 AE, 号 BA C5), which is not UTF-8.
        {"Gb18030Name", PointFileFormat::Cass, "\xD7\xAE\xBA\xC5" "1,,20060,10080,\r\n",
         {{"桩号1", {10080, 20060}, std::nullopt, 1}}},
    };
}

class PointFileFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PointFileFormats, ReadEveryPointWithItsNameAndLine)
{
    const FormatCase& c = GetParam();
    const PointFileContents contents = readPointText(c.text, c.format);
    ASSERT_TRUE(contents.problems.empty()) << pointFileProblemText(contents.problems.front());
    ASSERT_EQ(contents.points.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const NamedPoint& got = contents.points[i];
        const NamedPoint& want = c.expected[i];
        EXPECT_EQ(got.name, want.name) << i;
        EXPECT_EQ(got.point.x, want.point.x) << i;
        EXPECT_EQ(got.point.y, want.point.y) << i;
        EXPECT_EQ(got.height, want.height) << i;
        EXPECT_EQ(got.line, want.line) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PointFileFormats, ::testing::ValuesIn(formatCases()),
                         [](const auto& row) { return std::string(row.param.name); });

struct ProblemCase {
    const char* name;
    PointFileFormat format;
    std::string text;
    std::vector<std::string> lines;  // the problem texts, in order
};

std::vector<ProblemCase> problemCases()
{
    return {
        {"NotANumberNamesLineAndCell", PointFileFormat::Csv, "A,10080,20060\nB,100B0,20060\nC,1,2\n",
         {"第 2 行：X坐标“100B0”不是数字"}},
        {"CassYIsTheThirdCell", PointFileFormat::Cass, "P1,,5oo,4041133.369,\n", {"第 1 行：Y坐标“5oo”不是数字"}},
        {"EmptyCoordinate", PointFileFormat::Pnezd, "1,,500,,\n", {"第 1 行：X坐标为空"}},
        {"EveryBadLineReported", PointFileFormat::Csv, "A,1\nB,nan,2\nC,1,inf\n",
         {"第 1 行：只有 2 项，缺少 X坐标 或 Y坐标", "第 2 行：X坐标“nan”不是数字", "第 3 行：Y坐标“inf”不是数字"}},
        {"BadHeight", PointFileFormat::Cass, "P1,,1,2,h\n", {"第 1 行：高程“h”不是数字"}},
        // Bounded as the route's readers bound coordinates: the point's
        // offset would be a number of three hundred digits.
        {"CoordinateBeyondTheBound", PointFileFormat::Csv, "A,1e308,20060\nB,10080,-1000000000.5\nC,1000000000,2\n",
         {"第 1 行：X坐标“1e308”超出 ±1000000000 m（路线的坐标以此为限）",
          "第 2 行：Y坐标“-1000000000.5”超出 ±1000000000 m（路线的坐标以此为限）"}},
        {"NoPoints", PointFileFormat::Csv, "点名,X,Y\n\n", {"文件中没有点"}},
        // Bytes that are neither UTF-8 nor GB18030 (0xFF never starts a GB18030 character).
        {"UnknownEncoding", PointFileFormat::Csv, "A,1,2\n\xFF\xFF\n", {"文件既不是 UTF-8 也不是 GB18030 编码"}},
    };
}

class PointFileProblems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(PointFileProblems, NameTheirLine)
{
    const ProblemCase& c = GetParam();
    const PointFileContents contents = readPointText(c.text, c.format);
    std::vector<std::string> texts;
    for (const PointFileProblem& problem : contents.problems) texts.push_back(pointFileProblemText(problem));
    EXPECT_EQ(texts, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Problems, PointFileProblems, ::testing::ValuesIn(problemCases()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PointFileBounds, ProblemsStopAtTheirLimitOnAFileOfGarbage)
{
    std::string text;
    for (int i = 0; i < 10'000; ++i) text += "x,y,z\n";
    const PointFileContents contents = readPointText(text, PointFileFormat::Csv);
    // The first line is taken as headings; every other line is one problem,
    // and the reading gives up at the limit instead of listing 10,000,
    // saying so with the bound.
    ASSERT_EQ(contents.problems.size(), kMaxPointFileProblems + 1);
    EXPECT_EQ(pointFileProblemText(contents.problems.back()),
              "问题已有 " + std::to_string(kMaxPointFileProblems) + " 个，达到上限，其余各行未读");
    EXPECT_TRUE(contents.points.empty());
}

TEST(PointFileBounds, ALineOfAMillionCellsKeepsOnlyTheFirstCells)
{
    std::string text = "A,10080,20060";
    text.reserve(3'000'000);
    for (int i = 0; i < 1'000'000; ++i) text += ",9";
    text += "\n";
    const PointFileContents contents = readPointText(text, PointFileFormat::Csv);
    ASSERT_TRUE(contents.problems.empty());
    ASSERT_EQ(contents.points.size(), 1U);
    EXPECT_EQ(contents.points[0].point.y, 20060);
}

// Texts of random pieces of point files, from a fixed seed: every reading
// ends, and every point and problem it gives names a line the text has.
TEST(PointFileBounds, RandomTextsNameOnlyLinesTheyHave)
{
    const std::vector<std::string> pieces = {"P1", ",", ",,", "\"", "\"\"", "10080.5", "-2e3", "1e999", "nan",
                                             "\n", "\r\n", "\r", " ", "\t", ";", "\xEF\xBB\xBF", "\xD7\xAE",
                                             "\xBA", "\xFF", "桩", "X", "Y坐标", "+", "."};
    std::mt19937 random(20261224);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
        const auto format = static_cast<PointFileFormat>(random() % 3);
        const PointFileContents contents = readPointText(text, format);
        // Records end at LF, CR LF or a lone CR, outside quotes; at most one
        // more than the line ends.
        const auto ends = static_cast<int>(std::count(text.begin(), text.end(), '\n') +
                                           std::count(text.begin(), text.end(), '\r'));
        for (const NamedPoint& point : contents.points) {
            EXPECT_GE(point.line, 1) << text;
            EXPECT_LE(point.line, ends + 1) << text;
            EXPECT_TRUE(std::isfinite(point.point.x) && std::isfinite(point.point.y)) << text;
        }
        for (const PointFileProblem& problem : contents.problems) {
            EXPECT_LE(problem.line, ends + 1) << text;
            EXPECT_FALSE(pointFileProblemText(problem).empty());
        }
        EXPECT_FALSE(contents.points.empty() && contents.problems.empty()) << "an empty reading says so: " << text;
    }
}

TEST(PointFileDisk, MissingFileAndFolderAreUnreadableWithTheReason)
{
    const PointFileContents missing = readPointFile("/nonexistent/folder/points.dat", PointFileFormat::Cass);
    ASSERT_EQ(missing.problems.size(), 1U);
    EXPECT_EQ(missing.problems[0].kind, PointFileProblemKind::UnreadableFile);
    EXPECT_NE(pointFileProblemText(missing.problems[0]).find("无法读取文件"), std::string::npos);

    const PointFileContents folder = readPointFile(std::filesystem::temp_directory_path().string(),
                                                   PointFileFormat::Cass);
    ASSERT_FALSE(folder.problems.empty());
    EXPECT_EQ(folder.problems[0].kind, PointFileProblemKind::UnreadableFile);
}

TEST(PointFileDisk, APipeOrADeviceIsRefusedWithoutWaitingOnIt)
{
    // A pipe nobody writes to would block a plain read for ever; /dev/zero
    // would never end.
    const auto fifo = std::filesystem::temp_directory_path() / "tavrelov_point_file_read_test.fifo";
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const PointFileContents pipe = readPointFile(fifo.string(), PointFileFormat::Csv);
    std::filesystem::remove(fifo);
    const PointFileContents zero = readPointFile("/dev/zero", PointFileFormat::Csv);
    for (const PointFileContents* contents : {&pipe, &zero}) {
        ASSERT_EQ(contents->problems.size(), 1U);
        EXPECT_EQ(pointFileProblemText(contents->problems[0]), "无法读取文件（不是普通文件）");
    }
}

TEST(PointFileDisk, FileReadAsItsBytes)
{
    const auto path = std::filesystem::temp_directory_path() / "tavrelov_point_file_read_test.dat";
    {
        std::ofstream out(path, std::ios::binary);
        out << "P1,,500123.456,4041133.369,\r\n";
    }
    const PointFileContents contents = readPointFile(path.string(), PointFileFormat::Cass);
    std::filesystem::remove(path);
    ASSERT_TRUE(contents.problems.empty());
    ASSERT_EQ(contents.points.size(), 1U);
    EXPECT_EQ(contents.points[0].point.x, 4041133.369);
}

// The file read from disk a block and a line at a time must read as the
// whole file does: the same points with their lines, the same problems,
// above all where a line, a line end, a quoted line break or a character
// is cut by the end of a block.
constexpr std::size_t kBlock = std::size_t{1} << 20;  // the stream's block

// Lines of points that put `tail` at byte kBlock - split: the block's end
// falls `split` bytes into it. `head` opens the file.
// Four numbers a line, which every format reads as a point (CASS the first
// as its code), separated by `delimiter`.
std::string straddling(const std::string& head, const std::string& tail, std::size_t split, char delimiter = ',')
{
    const std::string d(1, delimiter);
    std::string text = head;
    const std::size_t target = kBlock - split;
    for (int i = 0; text.size() + 40 < target; ++i) text += "F" + std::to_string(i) + d + "1000.5" + d + "2000.25" + d + "3000.5\n";
    text += "G" + std::string(target - text.size() - 8, 'x') + d + "1" + d + "2" + d + "3\n";  // exactly to the target
    return text + tail;
}

struct StreamCase {
    const char* name;
    PointFileFormat format;
    std::string bytes;
};

std::vector<StreamCase> streamCases()
{
    std::vector<StreamCase> cases;
    for (const FormatCase& c : formatCases()) cases.push_back({c.name, c.format, c.text});
    for (const ProblemCase& c : problemCases()) cases.push_back({c.name, c.format, c.text});
    const std::string gbHead = "\xD7\xAE\xBA\xC5" "0,1,2\n";  // 桩号0 in GB18030: the file is no UTF-8
    const std::vector<StreamCase> cut = {
        {"CrLfCutBetweenCrAndLf", PointFileFormat::Csv, straddling("", "A,10080,20060\r\nB,1,2\r\n", 14)},
        {"LoneCrAtTheEndOfABlock", PointFileFormat::Csv, straddling("", "A,10080,20060\rB,1,2\r", 14)},
        {"QuotedLineBreakCut", PointFileFormat::Csv, straddling("", "\"桥墩\n3\",10080,20060\nB,1,2\n", 8)},
        {"ChineseNameCut", PointFileFormat::Csv, straddling("", "桥墩3,10080,20060\nB,1,2\n", 1)},
        {"ChineseNameCutAfterTwoBytes", PointFileFormat::Csv, straddling("", "桥墩3,10080,20060\n", 5)},
        {"Gb18030CharacterCut", PointFileFormat::Cass,
         straddling(gbHead, "\xD7\xAE\xBA\xC5" "1,,20060,10080,\r\n", 1)},
        {"BadLineAfterTheFirstBlock", PointFileFormat::Csv, straddling("", "A,10080,20060\nB,1OO,2\nC,,\n", 3)},
        {"BomAndAHeadingBeforeManyBlocks", PointFileFormat::Csv,
         straddling("\xEF\xBB\xBF点名;X;Y\n", "A;10080;20060\n", 2, ';')},
        {"ABadByteInTheSecondBlock", PointFileFormat::Csv, straddling("", "A,1,2\n\xFF\n", 2)},
        {"NoLineEndAtTheEnd", PointFileFormat::Pnezd, straddling("", "7,4041133.369,500123.456,12.5,culvert", 20)},
        {"Utf16WithItsMark", PointFileFormat::Csv, std::string("\xFF\xFE" "A\0,\0" "1\0,\0" "2\0\n\0", 14)},
    };
    cases.insert(cases.end(), cut.begin(), cut.end());
    return cases;
}

class PointFileStreamed : public ::testing::TestWithParam<StreamCase> {};

TEST_P(PointFileStreamed, ReadsAsTheWholeFile)
{
    const StreamCase& c = GetParam();
    const auto path = std::filesystem::temp_directory_path() / ("tavrelov_streamed_" + std::string(c.name) + ".txt");
    {
        std::ofstream out(path, std::ios::binary);
        out << c.bytes;
    }
    const PointFileContents whole = readPointText(c.bytes, c.format);
    std::vector<NamedPoint> streamed;
    const std::vector<PointFileProblem> problems =
        forEachPointOfFile(path.string(), c.format, [&](const NamedPoint& point) { streamed.push_back(point); });
    std::filesystem::remove(path);

    std::vector<std::string> wholeTexts, streamedTexts;
    for (const PointFileProblem& problem : whole.problems) wholeTexts.push_back(pointFileProblemText(problem));
    for (const PointFileProblem& problem : problems) streamedTexts.push_back(pointFileProblemText(problem));
    EXPECT_EQ(streamedTexts, wholeTexts);
    // With a problem the points are not to be used, and none is handed on.
    ASSERT_EQ(streamed.size(), whole.problems.empty() ? whole.points.size() : 0U);
    for (std::size_t i = 0; i < streamed.size(); ++i) {
        EXPECT_EQ(streamed[i].name, whole.points[i].name) << i;
        EXPECT_EQ(streamed[i].point.x, whole.points[i].point.x) << i;
        EXPECT_EQ(streamed[i].point.y, whole.points[i].point.y) << i;
        EXPECT_EQ(streamed[i].height, whole.points[i].height) << i;
        EXPECT_EQ(streamed[i].line, whole.points[i].line) << i;
    }
    if (c.bytes.size() > kBlock && whole.problems.empty()) {
        EXPECT_GT(streamed.size(), 1000U) << "the filler was read";
    }
}

INSTANTIATE_TEST_SUITE_P(Streamed, PointFileStreamed, ::testing::ValuesIn(streamCases()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PointFileStreamedDisk, MissingPipeAndDeviceAreRefusedAsWhenReadWhole)
{
    const auto fifo = std::filesystem::temp_directory_path() / "tavrelov_point_file_stream_test.fifo";
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/nonexistent/folder/points.dat"), fifo.string(), std::string("/dev/zero"),
                                   std::filesystem::temp_directory_path().string()}) {
        const PointFileContents whole = readPointFile(path, PointFileFormat::Csv);
        const std::vector<PointFileProblem> streamed =
            forEachPointOfFile(path, PointFileFormat::Csv, [](const NamedPoint&) { ADD_FAILURE() << "a point"; });
        ASSERT_EQ(streamed.size(), 1U) << path;
        ASSERT_EQ(whole.problems.size(), 1U) << path;
        EXPECT_EQ(pointFileProblemText(streamed[0]), pointFileProblemText(whole.problems[0])) << path;
    }
    std::filesystem::remove(fifo);
}

// A quote never closed makes the rest of the file one line: read from disk
// it is refused at 16 MiB with its line, not gathered whole.
TEST(PointFileStreamedDisk, ALineBeyondSixteenMebibytesIsRefusedWithItsLine)
{
    const auto path = std::filesystem::temp_directory_path() / "tavrelov_point_file_long_line.csv";
    {
        std::ofstream out(path, std::ios::binary);
        out << "A,10080,20060\n\"B";
        const std::string block(std::size_t{1} << 20, 'x');
        for (int i = 0; i < 17; ++i) out << block;
        out << "\",1,2\n";
    }
    int points = 0;
    const std::vector<PointFileProblem> problems =
        forEachPointOfFile(path.string(), PointFileFormat::Csv, [&](const NamedPoint&) { ++points; });
    std::filesystem::remove(path);
    ASSERT_EQ(problems.size(), 1U);
    EXPECT_EQ(pointFileProblemText(problems[0]), "第 2 行：这一行超过 16 MiB，不是点文件的一行，其余各行未读");
    EXPECT_EQ(points, 0) << "no point handed on from a file with a problem";
}

TEST(PointFileFormatOfName, ByExtensionInAnyCase)
{
    EXPECT_EQ(pointFileFormatOfName("a/b/survey.DAT"), PointFileFormat::Cass);
    EXPECT_EQ(pointFileFormatOfName("survey.csv"), PointFileFormat::Csv);
    EXPECT_EQ(pointFileFormatOfName("survey.Txt"), PointFileFormat::Pnezd);
    EXPECT_EQ(pointFileFormatOfName("survey.xls"), std::nullopt);
    EXPECT_EQ(pointFileFormatOfName("survey"), std::nullopt);
}

}  // namespace
}  // namespace tav::route
