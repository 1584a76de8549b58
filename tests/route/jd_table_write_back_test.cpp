// A JD table written back as it was read: a design sheet with its two-row
// head, saved without an edit, is the same bytes; an edited cell alone
// changes, in its shortest exact form; a single 缓和曲线长 (or 切线长) column
// splits where the two lengths come to differ; rows of another sheet bring their
// cells by what their headings name; and the cells the program writes from
// values carry no floating-point noise (K1+934.292, 左 31°38′53″).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "design_text.h"
#include "jd_table_file.h"
#include "jd_table_write_back.h"
#include "table_cells.h"

namespace tav::route {
namespace {

// As a 直线、曲线及转角表 is laid out: 交点坐标 over X(N) and Y(E), 转角值
// over 左转 and 右转, 曲线要素值 over its lengths, a 备注 column, figures
// printed to the millimetre and the second.
const std::string kSheet =
    "\xEF\xBB\xBF"
    "某二级公路 直线、曲线及转角表\r\n"
    "交点号,交点坐标,,交点桩号,转角值,,曲线要素值,,,,,备注\r\n"
    ",X(N),Y(E),,左转,右转,半径,缓和曲线长度,切线长度,曲线长度,外距,\r\n"
    "BP,4040357.574,495491.689,K1+150.000,,,,,,,,起点\r\n"
    "JD1,4041133.369,495595.535,K1+934.292,,31°38′53″,1100.000,180,411.234,787.654,47.321,\r\n"
    "EP,4041900.000,496500.000,,,,,,,,,—\r\n";

struct Read {
    JdTableReading reading;
    std::vector<JdRowSource> sources;
    [[nodiscard]] std::vector<const JdRowSource*> pointers() const
    {
        std::vector<const JdRowSource*> out;
        for (const JdRowSource& source : sources) out.push_back(&source);
        return out;
    }
};

Read readSheet(const std::string& text)
{
    Read read{readJdTableText(text, "sheet"), {}};
    for (const std::vector<std::string>& cells : read.reading.rowCells)
        read.sources.push_back(JdRowSource{read.reading.head, cells});
    return read;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        out.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return out;
}

TEST(JdTableWriteBack, ADesignSheetSavedWithoutAnEditIsTheSameBytes)
{
    const Read read = readSheet(kSheet);
    ASSERT_FALSE(hasErrors(read.reading.problems)) << problemText(read.reading.problems.front());
    ASSERT_NE(read.reading.head, nullptr);
    ASSERT_EQ(read.sources.size(), 3u);
    // The sheet's turn is read as its check, under its group.
    ASSERT_EQ(read.reading.table.rows[1].checks.size(), 5u);
    EXPECT_EQ(jdTableCsvAsRead(read.reading.table, *read.reading.head, read.pointers()), kSheet);
}

TEST(JdTableWriteBack, AnEditedCellAloneChangesInItsShortestForm)
{
    Read read = readSheet(kSheet);
    JdTable& table = read.reading.table;
    table.rows[1].radius = 900;
    table.rows[1].ls2 = 150;             // the single column can no longer hold both
    table.rows[0].chainage = 1150.0;     // the same value typed again: the file's text stays
    table.rows[2].point.x = 4041900.25;  // a coordinate typed anew
    const std::string written = jdTableCsvAsRead(table, *read.reading.head, read.pointers());
    const std::vector<std::string> got = lines(written);
    ASSERT_EQ(got.size(), 6u) << written;
    EXPECT_EQ(got[0], "某二级公路 直线、曲线及转角表");
    EXPECT_EQ(got[1], "交点号,交点坐标,,交点桩号,转角值,,曲线要素值,,,,,,备注");
    EXPECT_EQ(got[2], ",X(N),Y(E),,左转,右转,半径,Ls1,Ls2,切线长度,曲线长度,外距,");
    EXPECT_EQ(got[3], "BP,4040357.574,495491.689,K1+150.000,,,,,,,,,起点");
    EXPECT_EQ(got[4], "JD1,4041133.369,495595.535,K1+934.292,,31°38′53″,900,180,150,411.234,787.654,47.321,");
    EXPECT_EQ(got[5], "EP,4041900.25,496500.000,,,,,,,,,,—");

    // And it reads back to the table written, the design's figures with it.
    const JdTableReading back = readJdTableText(written, "back");
    ASSERT_FALSE(hasErrors(back.problems)) << problemText(back.problems.front());
    ASSERT_EQ(back.table.rows.size(), 3u);
    EXPECT_EQ(back.table.rows[1].radius, 900.0);
    EXPECT_EQ(back.table.rows[1].ls1, 180.0);
    EXPECT_EQ(back.table.rows[1].ls2, 150.0);
    EXPECT_EQ(back.table.rows[2].point.x, 4041900.25);
    ASSERT_EQ(back.table.rows[1].checks.size(), table.rows[1].checks.size());
    for (std::size_t i = 0; i < table.rows[1].checks.size(); ++i) {
        EXPECT_EQ(back.table.rows[1].checks[i].column, table.rows[1].checks[i].column);
        EXPECT_EQ(back.table.rows[1].checks[i].value, table.rows[1].checks[i].value);
    }
}

TEST(JdTableWriteBack, RowsOfAnotherSheetOrOfNoneTakeTheFilesColumns)
{
    Read read = readSheet(kSheet);
    // A row pasted from a sheet of one heading row in its own order, with
    // a ZH the file has no column for; and a row typed in the grid.
    const Read pasted = readSheet(
        "JD,R,ZH,外距,Y,X,K,Ls,备注\r\n"
        "BP,,,,1,2,K0+000,,\r\n"
        "JD7,650.5,K2+400.125,12.5,495800.125,4041500.5,,90,粘贴的\r\n"
        "EP,,,,5,6,,,\r\n");
    ASSERT_FALSE(hasErrors(pasted.reading.problems)) << problemText(pasted.reading.problems.front());
    JdTable& table = read.reading.table;
    table.rows.insert(table.rows.begin() + 2, pasted.reading.table.rows[1]);
    JdRow typed;
    typed.name = "JD8";
    typed.point = {4041700.1 + 0.2, 496000};  // 4041700.3000000003, as typed arithmetic gives
    typed.chainage = 1934.292 + 1000;
    table.rows.insert(table.rows.begin() + 3, typed);
    std::vector<const JdRowSource*> sources = read.pointers();
    sources.insert(sources.begin() + 2, &pasted.sources[1]);
    sources.insert(sources.begin() + 3, nullptr);

    const std::string written = jdTableCsvAsRead(table, *read.reading.head, sources);
    const std::vector<std::string> got = lines(written);
    ASSERT_EQ(got.size(), 8u) << written;
    // ZH, which the file has no column for, comes after its columns,
    // standing in the group row alone.
    EXPECT_EQ(got[1], "交点号,交点坐标,,交点桩号,转角值,,曲线要素值,,,,,备注,ZH");
    EXPECT_EQ(got[2], ",X(N),Y(E),,左转,右转,半径,缓和曲线长度,切线长度,曲线长度,外距,,");
    EXPECT_EQ(got[5], "JD7,4041500.5,495800.125,,,,650.5,90,,,12.5,粘贴的,K2+400.125");
    EXPECT_EQ(got[6], "JD8,4041700.3000000003,496000,K2+934.292,,,,,,,,,");
    const JdTableReading back = readJdTableText(written, "back");
    ASSERT_FALSE(hasErrors(back.problems)) << problemText(back.problems.front());
    ASSERT_EQ(back.table.rows.size(), 5u);
    EXPECT_EQ(back.table.rows[2].name, "JD7");
    EXPECT_EQ(back.table.rows[2].radius, 650.5);
    EXPECT_EQ(back.table.rows[2].checks.size(), 2u);  // 外距 and ZH
    EXPECT_EQ(back.table.rows[3].point.x, typed.point.x);
    EXPECT_EQ(back.table.rows[3].chainage, typed.chainage);
}

TEST(JdTableWriteBack, ASingleTangentColumnSplitsForARowOfTwoTangents)
{
    // A row of a table of T1 and T2 pasted into the sheet of one 切线长度
    // column: the column would read back as both, its T2 lost.
    Read read = readSheet(kSheet);
    const Read pasted = readSheet(
        "交点号,X,Y,交点桩号,R,Ls1,Ls2,T1,T2\r\n"
        "BP,1,2,K0+000,,,,,\r\n"
        "JD1,3422439.83,512913.335,K12+800,800,120,150,263.57,276.894\r\n"
        "EP,5,6,,,,,,\r\n");
    ASSERT_FALSE(hasErrors(pasted.reading.problems)) << problemText(pasted.reading.problems.front());
    JdTable& table = read.reading.table;
    table.rows.insert(table.rows.begin() + 2, pasted.reading.table.rows[1]);
    std::vector<const JdRowSource*> sources = read.pointers();
    sources.insert(sources.begin() + 2, &pasted.sources[1]);

    const std::string written = jdTableCsvAsRead(table, *read.reading.head, sources);
    const std::vector<std::string> got = lines(written);
    ASSERT_EQ(got.size(), 7u) << written;
    EXPECT_EQ(got[2], ",X(N),Y(E),,左转,右转,半径,Ls1,Ls2,T1,T2,曲线长度,外距,");
    // The sheet's own row keeps its one tangent length in both columns.
    EXPECT_EQ(got[4], "JD1,4041133.369,495595.535,K1+934.292,,31°38′53″,1100.000,180,180,411.234,411.234,787.654,47.321,");
    EXPECT_EQ(got[5], "JD1,3422439.83,512913.335,K12+800,,,800,120,150,263.57,276.894,,,");

    const JdTableReading back = readJdTableText(written, "back");
    ASSERT_FALSE(hasErrors(back.problems)) << problemText(back.problems.front());
    ASSERT_EQ(back.table.rows.size(), 4u);
    for (const std::size_t r : {std::size_t{1}, std::size_t{2}}) {
        const std::vector<JdCheck>& want = table.rows[r].checks;
        const std::vector<JdCheck>& gotChecks = back.table.rows[r].checks;
        ASSERT_EQ(gotChecks.size(), want.size()) << "row " << r;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(gotChecks[i].column, want[i].column) << "row " << r << " check " << i;
            EXPECT_EQ(gotChecks[i].value, want[i].value) << "row " << r << " check " << i;
        }
    }
}

// The cells written from values: the shortest text that reads back to the
// same double, without the noise of taking the kilometres or the degrees
// and minutes away in floating point.
TEST(JdTableWriteBack, ChainagesAndAnglesInTheirShortestExactForm)
{
    struct Case {
        double value;
        const char* chainage;
    };
    for (const Case& c : {Case{1934.292, "K1+934.292"}, Case{-1075.932, "K1-075.932"}, Case{-50, "K0-050"},
                          Case{0, "K0+000"}, Case{123456.7891, "K123+456.7891"}, Case{0.1 + 0.2, "K0+000.30000000000000004"},
                          Case{999.9995, "K0+999.9995"}}) {
        std::string text;
        appendExactChainage(text, c.value);
        EXPECT_EQ(text, c.chainage);
        EXPECT_EQ(readChainage(text), c.value) << text;
    }
    for (const char* angle : {"31°38′53″", "15°03′08.1″", "0°00′00.25″", "179°59′59.999″", "-2°30′00″"}) {
        const std::optional<double> degrees = readAngle(angle);
        ASSERT_TRUE(degrees) << angle;
        std::string text;
        appendExactAngle(text, *degrees);
        EXPECT_EQ(text, angle);
    }

    // And jdTableCsv, a table of no source, writes them so.
    JdTable table;
    for (double x : {0.0, 1000.0, 2000.0}) {
        JdRow row;
        row.name = "P";
        row.point = {x, 0};
        table.rows.push_back(row);
    }
    table.rows[0].chainage = 1934.292;
    table.rows[1].checks.push_back(JdCheck{JdColumn::Turn, *readAngle("31°38′53″"), -1});
    const std::string csv = jdTableCsv(table);
    EXPECT_NE(csv.find(",K1+934.292,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",左 31°38′53″"), std::string::npos) << csv;
}

}  // namespace
}  // namespace tav::route
