#pragma once

// The plan out of the program: the view as a PNG image or an SVG drawing,
// and a printed sheet at a usual scale that fits the page. Files are written
// whole or not at all: a failed write leaves any earlier file as it was.

#include <QString>

#include "plan_model.h"

class QPrinter;

namespace tav {

class PlanView;

// Empty when written; otherwise the reason, naming the file.
[[nodiscard]] QString writePlanPng(const PlanView& view, const QString& path);
[[nodiscard]] QString writePlanSvg(const PlanView& view, const QString& path);

// The whole plan on one page at the usual scale 1:N that fits it, with the
// scale in the title and the scale bar. Returns N.
double printPlan(QPrinter& printer, const plan::PlanModel& model);

}  // namespace tav
