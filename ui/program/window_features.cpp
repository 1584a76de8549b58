#include "window_features.h"

#include "export_actions.h"
#include "form1.h"
#include "plan_window.h"
#include "route_window.h"

namespace tav {

void attachWindowFeatures(Form1& form)
{
    // Each capability attaches its own actions to the window and to the
    // report boxes' context menu, in the order the menu lists them.
    attachExportActions(form);
    attachPlanView(form);
    route_window::attachRouteWindow(form);
}

}  // namespace tav
