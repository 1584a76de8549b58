#pragma once

// Paints one view of a plan with QPainter, on a window, an image, an SVG
// file or a printer page: the frame worked out by the plan layer, in the
// plan's colours and fonts.

#include <QColor>
#include <QFont>
#include <QString>

#include "plan_model.h"
#include "route_plan_model.h"
#include "view_transform.h"

class QPaintDevice;
class QPainter;

namespace tav {

// The colours of a plan. The main point marker's colour is used by nothing
// else, so a test can find the markers by it.
struct PlanColours {
    QColor background{255, 255, 255};
    QColor tangent{20, 20, 20};
    QColor spiral{0, 96, 208};
    QColor arc{200, 24, 24};
    QColor construction{130, 130, 130};
    QColor tick{60, 60, 60};
    QColor sideStake{0, 150, 60};
    QColor subgradeEdge{150, 90, 20};
    QColor marker{230, 0, 126};
    QColor mainText{0, 0, 0};
    QColor stakeText{70, 70, 70};
};

[[nodiscard]] const PlanColours& planColours();

// The face the plan writes in: a plain Hei face that writes Chinese and
// Latin alike, named alone so that an SVG file names the face its labels
// were measured with. The cross-section drawing writes in it too.
[[nodiscard]] QFont planFont();

struct PlanPaintOptions {
    // Pixels of the device per pixel of a 96 dpi screen.
    double unit = 1;
    // Added to the title after the project name, e.g. the print scale.
    QString titleSuffix;
};

// What an empty plan says.
[[nodiscard]] QString emptyPlanText();

// The size of the largest legend painted on `device` (its pixels; `unit`
// as in PlanPaintOptions), for a view fitted clear of it.
[[nodiscard]] plan::ScreenSize planLegendSize(const QPaintDevice* device, double unit);

// Paints the view of `model` filling `view.viewport`, or the empty plan's
// message when there is no model.
void paintPlan(QPainter& painter, const plan::PlanModel* model, const plan::ViewTransform& view,
               const PlanPaintOptions& options = {});

// Paints the view of a whole road, with the plan of one curve over it when
// `curve` is not null (its labels where the road's leave room).
void paintRoutePlan(QPainter& painter, const plan::RoutePlanModel& route, const plan::PlanModel* curve,
                    const plan::ViewTransform& view, const PlanPaintOptions& options = {});

}  // namespace tav
