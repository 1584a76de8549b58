// Opens the calculator's window; closing it ends the program.

#include <cstdio>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QIcon>

#include "command_line.h"
#include "form1.h"
#include "missing_display.h"
#include "program_identity.h"
#include "translations.h"
#include "window_features.h"

int main(int argc, char* argv[])
{
    // Answered before the toolkit starts, so that no display is needed.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (const auto exitCode = tav::answerWithoutWindow(tav::readCommandLine(arguments), stdout, stderr))
        return *exitCode;

    // No display: one line and status 1, not the toolkit's abort.
    if (const auto exitCode = tav::refuseWithoutDisplay(arguments, stderr)) return *exitCode;
    tav::ToolkitStartGuard startGuard;
    QApplication application(argc, argv);
    startGuard.started();
    tav::setProgramIdentity();
    QApplication::setDesktopFileName(QStringLiteral("tavrelov"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tavrelov.png")));
    tav::loadToolkitTranslations(application);

    tav::Form1 window;
    tav::attachWindowFeatures(window);
    window.show();
    return QApplication::exec();
}
