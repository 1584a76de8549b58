// How the program reaches the route window: 路线… (Ctrl+R) on the
// single-curve window and its report boxes, the one route window of a main
// window made on first use, and the main window's close asking about the
// route's unsaved changes first.

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>

#include "form1.h"
#include "report_text_edit.h"
#include "route_plan_link.h"
#include "route_window.h"

namespace tav::route_window {

namespace {

// The main window's close goes past the route window first: the program
// ends with the main window, and unsaved changes of the route are asked
// about before anything is lost.
class CloseGuard final : public QObject {
public:
    explicit CloseGuard(Form1& form) : QObject(&form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &form_ && event->type() == QEvent::Close) {
            auto* window = form_.findChild<RouteWindow*>(QStringLiteral("routeWindow"), Qt::FindDirectChildrenOnly);
            if (window != nullptr && window->isVisible()) {
                if (!window->settleChanges()) {
                    event->ignore();
                    return true;
                }
                // Answered once: the route window goes with the main window.
                window->hide();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Form1& form_;
};

}  // namespace

void attachRouteWindow(Form1& form)
{
    form.installEventFilter(new CloseGuard(form));
    auto* action = new QAction(QStringLiteral("路线…"), &form);
    action->setObjectName(QStringLiteral("routeWindowAction"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    action->setShortcutContext(Qt::WindowShortcut);
    form.addAction(action);
    for (ReportTextEdit* box : form.findChildren<ReportTextEdit*>()) box->addAction(action);
    QObject::connect(action, &QAction::triggered, &form, [&form] { openRouteWindow(form); });
}

RouteWindow& openRouteWindow(Form1& form)
{
    auto* window = form.findChild<RouteWindow*>(QStringLiteral("routeWindow"), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new RouteWindow(form, &form);
        // An open plan window draws the road from now on.
        linkRoutePlan(*window, form);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

}  // namespace tav::route_window
