// Opens the calculator's window; closing it ends the program.

#include <QApplication>
#include <QIcon>

#include "form1.h"
#include "plan_window.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrelov"));
    QApplication::setDesktopFileName(QStringLiteral("tavrelov"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tavrelov.png")));

    tav::Form1 window;
    tav::attachPlanView(window);
    window.show();
    return QApplication::exec();
}
