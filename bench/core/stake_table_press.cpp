// One press of the calculate button on an in-memory window, for measuring a
// press from outside: its peak memory (/usr/bin/time -v, see
// measure_memory.sh) or its instruction count (valgrind --tool=callgrind),
// which unlike a timing does not vary from run to run.
//
//   stake_table_press                     the largest table the 16-bit stake
//                                         rules allow: interval 1, four runs
//                                         of 32760 rows
//   stake_table_press --rows-per-run N    the same curve with four runs of N
//   stake_table_press --example           the window's example, right turn
//
// The program checks the table it wrote and aborts if it is not the one
// asked for.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calculate_command.h"
#include "fake_window.h"
#include "long_curve.h"

int main(int argc, char** argv)
{
    using namespace tav;
    const std::string_view option = argc > 1 ? argv[1] : "";

    test::FakeWindow window;
    std::size_t stakeLines = 0;
    if (option == "--example") {
        window.chooseRightTurn();
        stakeLines = 37 + 18 + 48 + 12;
    } else {
        int rowsPerRun = bench::kLargestRowsPerRun;
        if (option == "--rows-per-run" && argc > 2) {
            rowsPerRun = std::atoi(argv[2]);
        } else if (!option.empty()) {
            std::fprintf(stderr, "usage: %s [--example | --rows-per-run N]\n", argv[0]);
            return 2;
        }
        bench::typeLongCurve(window, rowsPerRun);
        stakeLines = 4 * static_cast<std::size_t>(rowsPerRun);
    }

    if (runCalculateCommand(window).end != CalculateOutcome::End::Completed) bench::abortMeasurement("the press failed");
    const std::string& table = window.reportText(ReportBox::txtrlt);
    const std::size_t lines = bench::countLines(table);
    if (lines != stakeLines + bench::kFixedTableLines) {
        bench::abortMeasurement("the stake table has " + std::to_string(lines) + " lines, not " +
                                std::to_string(stakeLines + bench::kFixedTableLines));
    }
    std::printf("%s: %zu stake lines, stake table %zu bytes, main point report %zu bytes\n",
                option == "--example" ? "window's example" : "long curve", stakeLines, table.size(),
                window.reportText(ReportBox::txtkpt).size());
    return 0;
}
