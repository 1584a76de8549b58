// Start to first paint, as a user starts the program: this program starts
// itself again and again as a fresh process that opens either Form1 or the
// bare window with the same controls, alternately, and times each from the
// start of the process to the moment it reports that its window has painted.
//
//   tavrelov_startup_bench [rounds]      (default 30 rounds of each)

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>

#include "bare_window.h"
#include "paint_spy.h"
#include "form1.h"

namespace {

using tav::bench::PaintSpy;

// The child: open the window, wait for its first paint, say so and end.
int probe(int argc, char** argv, bool form1)
{
    QApplication application(argc, argv);
    std::unique_ptr<QWidget> window(form1 ? static_cast<QWidget*>(new tav::Form1) : tav::bench::makeBareWindow());
    PaintSpy spy(*window);
    window->show();
    while (!spy.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    std::fputs("painted\n", stdout);
    std::fflush(stdout);
    return 0;
}

double startToPaintMs(const QString& self, const char* kind)
{
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(self, {QStringLiteral("--probe"), QString::fromLatin1(kind)});
    if (!child.waitForReadyRead(20000)) return -1.0;
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1.0e6;
    child.waitForFinished(20000);
    return ms;
}

struct Summary {
    double median, mean, min;
};

Summary summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (const double v : values) sum += v;
    return {values[values.size() / 2], sum / static_cast<double>(values.size()), values.front()};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--probe") == 0) return probe(argc, argv, std::strcmp(argv[2], "form1") == 0);

    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> form1, bare;
    startToPaintMs(self, "bare");  // warms the file cache; not counted
    startToPaintMs(self, "form1");
    for (int round = 0; round < rounds; ++round) {
        // Alternating which goes first, so neither always follows the other.
        const bool form1First = round % 2 == 0;
        for (int i = 0; i < 2; ++i) {
            const bool isForm1 = (i == 0) == form1First;
            const double ms = startToPaintMs(self, isForm1 ? "form1" : "bare");
            if (ms < 0) {
                std::fprintf(stderr, "a probe did not paint\n");
                return 1;
            }
            (isForm1 ? form1 : bare).push_back(ms);
        }
    }
    const Summary f = summarise(form1);
    const Summary b = summarise(bare);
    std::printf("start to first paint, %d rounds of each, platform %s\n", rounds,
                qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("%-12s %10s %10s %10s\n", "window", "median ms", "mean ms", "min ms");
    std::printf("%-12s %10.2f %10.2f %10.2f\n", "bare", b.median, b.mean, b.min);
    std::printf("%-12s %10.2f %10.2f %10.2f\n", "Form1", f.median, f.mean, f.min);
    std::printf("Form1 / bare (median): %.3f\n", f.median / b.median);
    return 0;
}
