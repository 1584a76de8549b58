#pragma once

// The plan out of the program: the view as a PNG image or an SVG drawing,
// and a printed sheet at a usual scale that fits the page. Files go through
// the one atomic writer: written whole or not at all, a failed write leaves
// any earlier file as it was and throws WriteFailure.

#include <functional>
#include <optional>

#include <QSize>
#include <QString>

#include "plan_model.h"

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace tav {

class PlanView;

// Throw WriteFailure when the file cannot be written.
void writePlanPng(const PlanView& view, const QString& path);
void writePlanSvg(const PlanView& view, const QString& path);

// Any drawing of the program the same way: an image as PNG, and what
// `paint` draws over `size` pixels at 96 dpi as an SVG drawing with its
// title and description.
void writeDrawingPng(const QImage& image, const QString& path);
void writeDrawingSvg(QSize size, const QString& title, const QString& description,
                     const std::function<void(QPainter&)>& paint, const QString& path);

// The whole plan on one page of the device (a printer, or the PDF of a print
// to a file) at the usual scale 1:N that fits it, with the scale in the
// title and the scale bar. Returns N, or nothing when the device could not
// be painted on.
std::optional<double> printPlan(QPagedPaintDevice& device, const plan::PlanModel& model);

// The same for what the view shows: the whole road (and the last curve when
// it is drawn with it), or the last curve.
std::optional<double> printShownPlan(QPagedPaintDevice& device, const PlanView& view);

}  // namespace tav
