/*
 * Turns a usage failure into the single line the user reads, and holds the help of the route
 * commands. The kind of problem picks the wording, and the failure's option and argument are set
 * into it, the argument in quotation marks. Where a chainage could not be read, advice on the old
 * way of writing negative ones may be added at the end. Both public functions only build and
 * return strings, so printing them and choosing the exit status are left to the caller.
 */
#include "route_usage.h"

#include <optional>

#include "alignment.h"
#include "design_text.h"

namespace tav::route {

namespace {

// The marks show where the argument begins and ends, so an empty one can still be seen, as “”.
std::string quoted(const std::string& text) { return "“" + text + "”"; }

// A chainage typed the old way before K0 (K-1+950, alone or before its
// offset): what to write for each of its readings, after a "：".
std::string oldNegativeAdvice(const std::string& argument)
{
    // The whole argument is tried first, for a chainage given alone.
    std::optional<std::string> advice = oldNegativeChainageAdvice(argument);
    // For a chainage with an offset only the part before the first comma is tried: K-1+950,-5.5 is
    // cut to K-1+950. Without a comma find() gives npos, substr() keeps everything, and the same
    // text is tried once more with the same result.
    if (!advice) advice = oldNegativeChainageAdvice(std::string_view(argument).substr(0, argument.find(',')));
    // Empty when neither reading gives advice, so callers append the result without a test.
    return advice ? "：这是" + *advice : std::string();
}

}  // namespace

std::string usageProblemText(const UsageFailure& failure)
{
    // References into the failure, which has to outlive this call only: the text returned is a
    // string of its own.
    const std::string& option = failure.option();
    const std::string& argument = failure.argument();
    // Each case returns, and there is no default, so a compiler that warns about unhandled
    // enumerators can point out a new problem that has no wording yet.
    switch (failure.problem()) {
    case UsageProblem::NoCommand:
        // The command names are written out here, in the next case and in the help text, so a new
        // command has to be added to all three.
        return "缺少路线命令（table、elements、stakes、point、station、landxml、profile 或 sections）";
    case UsageProblem::UnknownCommand:
        return "没有路线命令 " + quoted(argument) + "（可用 table、elements、stakes、point、station、landxml、profile、sections）";
    case UsageProblem::UnknownOption:
        return "未知选项 " + quoted(argument);
    case UsageProblem::MissingValue:
        return "选项 " + option + " 缺少值";
    case UsageProblem::NotANumber:
        return option + " " + quoted(argument) + " 不是数字";
    case UsageProblem::NotPositive:
        return option + " " + quoted(argument) + " 必须大于 0";
    case UsageProblem::NegativeOffset:
        return option + " " + quoted(argument) + "：边桩距不能为负（左、右各写正的距离）";
    case UsageProblem::NotAChainage:
        // With an option the line begins with its name and a space, as in --from “abc”; for a
        // stray argument the option is empty and the line begins at the quotation mark. The advice
        // brings its own colon, so it can follow the closing bracket directly.
        return (option.empty() ? std::string() : option + " ") + quoted(argument) +
               " 不是桩号（写作 K3+628.633、3628.633，K0 之前写 K0-050，长链重复段加 (2)）" +
               oldNegativeAdvice(argument);
    case UsageProblem::NotAnOffsetPair:
        // The option is spelled out because this problem carries only the argument.
        return "--offsets " + quoted(argument) + " 应写作 左,右[;左2,右2]，如 5,5;12.5,10";
    case UsageProblem::NotAStationOffset:
        // The argument may hold an offset after the chainage, which is the case the advice's
        // second try, up to the comma, is there for.
        return quoted(argument) + " 应写作 桩号[,偏距]，如 K3+100,-5.5（左负右正）" + oldNegativeAdvice(argument);
    case UsageProblem::NotAPoint:
        return quoted(argument) + " 应写作 X,Y、点名,X,Y 或 点名,X,Y,H，如 4041133.369,500123.456 或 P1,4041133.369,500123.456,425.08";
    case UsageProblem::PointHeightNotANumber:
        return quoted(argument) + " 的实测高程不是数字（写作 点名,X,Y,H）";
    case UsageProblem::PointOutOfRange:
        // The limit comes from the constant, so the message follows it if it changes. The cast
        // prints whole metres, since std::to_string of a floating-point value would add six
        // decimals.
        return quoted(argument) + " 的坐标超出 ±" + std::to_string(static_cast<long long>(largestCoordinate)) +
               " m（路线文件可读入的坐标范围）";
    case UsageProblem::NoFile:
        return "缺少路线文件（交点表、线元表 CSV 或 LandXML）";
    case UsageProblem::ExtraArgument:
        return "多余的参数 " + quoted(argument);
    case UsageProblem::NoInterval:
        return "route stakes 需要 --interval 桩距";
    case UsageProblem::FormatNotForCommand:
        return "此命令不能输出格式 " + quoted(argument);
    case UsageProblem::NoOutputFile:
        return "route landxml 需要 -o 输出文件";
    case UsageProblem::NothingToCompute:
        // The option tells which command had nothing to do: --points stands for points to be
        // turned into chainages, and any other value, an empty one too, gets the wording for
        // chainages.
        return option == "--points" ? "没有要反算的点（写 X,Y 或 --points 点文件）"
                                    : "没有要计算的桩号（写 桩号[,偏距] 或 --input 文件）";
    case UsageProblem::ListAndFile:
        return "不能同时给出点和 " + option + " 文件";
    case UsageProblem::UnknownPointFormat:
        return "点文件 " + quoted(argument) +
               " 的格式看不出来：扩展名用 .dat（CASS）、.csv 或 .txt（P,N,E,Z,D），或加 --points-format";
    case UsageProblem::RepeatedOption:
        return "选项 " + option + " 给了两次";
    }
    // Reached only by a value that matches no case; without it such a value would run off the end
    // of a function that must return a string.
    return "命令行有误";
}

std::string routeHelpText()
{
    // The pieces join into one literal, so there must be no comma between them and each line needs
    // its own \n. The text ends with a newline, which the usage lines above do not. Defaults and
    // exit statuses are plain words here and have to be changed by hand along with the commands.
    return "Route commands (路线), run without a display:\n"
           "  tavrelov route table FILE [--format csv|tsv] [-o OUT]\n"
           "      the 直曲表 (curve and straight table) of the route\n"
           "  tavrelov route elements FILE [--format csv|tsv] [-o OUT]\n"
           "      the 线元表 (element table) of any route: start chainage, X, Y, azimuth, length,\n"
           "      start and end radius (∞ for a straight end) and turn of each element, and its 断链\n"
           "  tavrelov route stakes FILE --interval N [--curve-interval M] [--from K] [--to K]\n"
           "                       [--offsets L,R[;L2,R2]] [--relative] [--at K,K,...]\n"
           "                       [--format csv|tsv|cass|pnezd] [-o OUT]\n"
           "      the stake table (逐桩坐标表): stakes at whole multiples of N in the chainage\n"
           "      (M on spirals and arcs), or every N from --from with --relative; main points,\n"
           "      BP, EP and 断链 points inserted; --at adds chainages; --offsets sets side stakes\n"
           "      (a pair may be 路基边缘 or 行车道边缘 of the road's [横断面] instead of L,R,\n"
           "      widened on curves stake by stake)\n"
           "  tavrelov route point FILE K[,OFFSET]... | --input FILE\n"
           "      正算: the point at a chainage and offset (left negative, right positive)\n"
           "  tavrelov route station FILE X,Y... | 点名,X,Y[,H]... | --points FILE\n"
           "                       [--points-format cass|csv|pnezd] [--offset-limit D]\n"
           "      反算: chainage and offset of points; a point file in CASS .dat (name,code,Y,X,H),\n"
           "      CSV (name,X,Y[,H]) or P,N,E,Z,D .txt; typed, X,Y or, as a CSV line, 点名,X,Y[,H];\n"
           "      with a height and a profile, 实测高程, 设计高程 and 填挖\n"
           "  tavrelov route landxml FILE -o OUT.xml\n"
           "      the route as a LandXML 1.2 alignment, with its profile as <Profile><ProfAlign>\n"
           "  tavrelov route profile FILE [--format csv|tsv] [-o OUT]\n"
           "      the 竖曲线表 (vertical curve table) of the road's profile\n"
           "  tavrelov route sections FILE [--interval N] [--at K,K,...] [--format csv|tsv] [-o OUT]\n"
           "      the 路基设计表 per stake (every N m, 20 by default, with the main points, the\n"
           "      superelevation's critical stations and --at inserted): 桩号, 设计高程, 中桩高程,\n"
           "      左宽, 右宽, 左横坡, 右横坡, 左边缘高程, 右边缘高程, 左加宽, 右加宽, 备注, from the\n"
           "      road's [横断面] with its [超高加宽] and [横坡宽度]\n"
           "\n"
           "Where the road's file has a [纵断面] section (or LandXML a <ProfAlign>), or\n"
           "--profile FILE gives a profile file of its own, stakes, point and station add\n"
           "the design height (设计高程; 左边桩高程 and 右边桩高程 with a [横断面] section), and\n"
           "station of points with a height their 实测高程 and 填挖 = 设计高程 - 实测高程.\n"
           "\n"
           "FILE is a JD table (交点表: CSV, TSV or semicolon-separated, UTF-8 or GB18030), a\n"
           "线元表 (its own file or a [线元] section) or a LandXML file (.xml); --alignment NAME\n"
           "picks one alignment of a LandXML file that holds several. Chainages K are written\n"
           "K3+628.633 or 3628.633, and before K0 as K0-050 (50 m before K0+000; -K0+050 and\n"
           "-50 read the same); where a 长链 makes a chainage occur twice, the second is\n"
           "K3+628.633(2). Output is UTF-8, to standard output or\n"
           "to OUT with -o: a file is written whole or not at all (a read-only one is refused),\n"
           "a pipe or device is written into as it stands, and -o - is standard output.\n"
           "Problems go to standard error, one a line, starting with the row and JD or the point.\n"
           "\n"
           "Exit status: 0 when it computed (warnings allowed), 1 when an error in the data\n"
           "stopped it (nothing written), 2 for a usage error or a file that cannot be read.\n";
}

}  // namespace tav::route
