// The design table of jd_route_test.cpp as the surveyor types it into a
// spreadsheet and saves it (data/design_table.csv, with every printed
// column): read by the JD table reader and computed, its printed figures
// all check clean; one typo is one warning on its own row and column.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "jd_route.h"
#include "jd_table_file.h"

namespace tav::route {
namespace {

std::string designTableText()
{
    std::ifstream in(std::string(ROUTE_DATA_DIR) + "/design_table.csv", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesignTableCsv, ReadAndComputedItsPrintedFiguresCheckClean)
{
    const JdTableReading reading = readJdTableText(designTableText(), "design_table");
    ASSERT_TRUE(reading.problems.empty()) << problemText(reading.problems.front());
    ASSERT_EQ(reading.table.rows.size(), 8u);
    std::size_t checks = 0;
    for (const JdRow& row : reading.table.rows) checks += row.checks.size();
    // 转角, Ly, T1, T2, L, E, J and the five main points on each of the five
    // curves, 转角 on the angle point JD2, and 交点间距, 方位角, 直线长 on
    // every row but EP: every printed cell reaches the comparison (交点桩号
    // is the row's own chainage).
    EXPECT_EQ(checks, 5u * 12 + 1 + 7 * 3);
    const JdRoute route = computeJdRoute(reading.table);
    ASSERT_EQ(route.problems.size(), 1u) << problemText(route.problems.back());
    EXPECT_EQ(route.problems[0].kind, ProblemKind::AnglePoint);
    EXPECT_EQ(problemText(route.problems[0]), "第 4 行 JD2，R：未给半径，按无曲线的转角点计算（转角 左 2°15′36.1″）");
}

struct CellTypo {
    const char* name;
    const char* from;  // the printed text, unique in the file
    const char* to;
    const char* message;
};

TEST(DesignTableCsv, ATypoInTheFileIsOneWarningOnItsRowAndColumn)
{
    const CellTypo cases[] = {
        {"T2 of the ramp", ",61.829,95.098,", ",61.892,95.098,",
         "第 6 行 JD4，T2：表中为 61.892 m，计算为 61.829 m，相差 0.063 m"},
        {"turn of JD5 copied without its direction", "左 40°27′00.3″", "40°27′00.3″", ""},
        {"turn of JD5 without its direction and 5″ out", "左 40°27′00.3″", "40°27′05.3″",
         "第 7 行 JD5，转角：表中为 40°27′05.3″，计算为 左 40°27′00.3″，相差 5.0″"},
        {"turn of JD5 to the wrong side", "左 40°27′00.3″", "右 40°27′00.3″",
         "第 7 行 JD5，转角：表中为 右 40°27′00.3″，计算为 左 40°27′00.3″，左右方向相反"},
        {"JD6 chainage", "K15+298.417", "K15+289.417",
         "第 8 行 JD6，交点桩号：表中为 K15+289.417，计算为 K15+298.417，相差 9.000 m；这通常是输入错误，或有未列出的断链"},
    };
    const std::string original = designTableText();
    for (const CellTypo& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = original;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(text.find(c.from, at + 1), std::string::npos) << "not unique";
        text.replace(at, std::string(c.from).size(), c.to);
        const JdTableReading reading = readJdTableText(text, "design_table");
        ASSERT_TRUE(reading.problems.empty()) << problemText(reading.problems.front());
        const JdRoute route = computeJdRoute(reading.table);
        std::vector<std::string> remarks;
        for (const RouteProblem& p : route.problems)
            if (p.kind != ProblemKind::AnglePoint) remarks.push_back(problemText(p));
        if (*c.message) {
            ASSERT_EQ(remarks.size(), 1u);
            EXPECT_EQ(remarks[0], c.message);
        } else {
            // A turn without 左 or 右 is compared by its size alone.
            EXPECT_TRUE(remarks.empty()) << remarks.front();
        }
    }
}

// A figure printed to fewer digits differs from the computed one by its
// rounding: within 1.5 units of its last printed digit that is a note, told
// apart from a typo (a warning) and never hidden.
TEST(DesignTableCsv, ADifferenceOfThePrintingsRoundingIsANoteNotATypo)
{
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        Severity severity;
        const char* message;
    };
    const Case cases[] = {
        {"T2 to the centimetre", ",276.894,", ",276.89,", Severity::Note,
         "第 3 行 JD1，T2：表中为 276.890 m，计算为 276.894 m，相差 0.004 m（在表中末位数字的舍入范围内）"},
        {"T2 to the centimetre with a typo", ",276.894,", ",276.94,", Severity::Warning,
         "第 3 行 JD1，T2：表中为 276.940 m，计算为 276.894 m，相差 0.046 m"},
        {"QZ to the decimetre", "K12+794.769", "K12+794.8", Severity::Note, "相差 0.031 m（在表中末位数字的舍入范围内）"},
        {"turn to the minute", "右 28°24′36.0″", "右 28°25′", Severity::Note, "相差 24.0″（在表中末位数字的舍入范围内）"},
        {"turn to the minute with a typo", "右 28°24′36.0″", "右 28°27′", Severity::Warning, "相差 2′24.0″"},
        {"turn packed to the minute", "右 28°24′36.0″", "28.25", Severity::Note, "相差 24.0″（在表中末位数字的舍入范围内）"},
    };
    const std::string original = designTableText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = original;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        const JdTableReading reading = readJdTableText(text, "design_table");
        ASSERT_TRUE(reading.problems.empty()) << problemText(reading.problems.front());
        const JdRoute route = computeJdRoute(reading.table);
        std::vector<RouteProblem> remarks;
        for (const RouteProblem& p : route.problems)
            if (p.kind != ProblemKind::AnglePoint) remarks.push_back(p);
        ASSERT_EQ(remarks.size(), 1u);
        EXPECT_EQ(remarks[0].severity, c.severity);
        EXPECT_FALSE(hasErrors(remarks));
        const std::string message = problemText(remarks[0]);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        if (c.severity == Severity::Warning) {
            EXPECT_EQ(message.find("舍入"), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace tav::route
