/*
 * Exports the profile in two ways. The file writers draw at the widget's size with its present pan
 * and zoom, whereas printProfile fits the whole profile to the page and takes only the model and
 * the exaggeration from the view.
 */
#include "profile_export.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include "plan_export.h"
#include "profile_frame.h"
#include "profile_painter.h"
#include "profile_view.h"

namespace tav {

void writeProfilePng(const ProfileView& view, const QString& path)
{
    writeDrawingPng(view.renderImage(view.devicePixelRatioF()), path);
}

void writeProfileSvg(const ProfileView& view, const QString& path)
{
    const plan::ProfileViewModel* model = view.model();
    writeDrawingSvg(view.size(), QStringLiteral("纵断面图"),
                    model != nullptr ? QString::fromStdString(model->name) : QString(),
                    [&view](QPainter& painter) { view.paint(painter, view.size()); }, path);
}

std::optional<double> printProfile(QPagedPaintDevice& device, const ProfileView& view)
{
    const plan::ProfileViewModel* model = view.model();
    // Leaves before a painter is begun, so an empty view puts nothing on the device.
    if (model == nullptr) return std::nullopt;
    // The painter's coordinates are the printable area in device pixels;
    // sizes are those of a 96 dpi screen times `unit`.
    const double unit = device.logicalDpiX() / 96.0;
    const plan::ScreenSize page{static_cast<double>(device.width()), static_cast<double>(device.height())};
    // Measured on the printing device itself, since the band's size follows from its font there.
    const plan::ProfileLayout layout = profileLayoutOn(&device, page, !model->ground.empty(), unit);
    const plan::ProfileTransform fitted =
        plan::fitProfile(model->extent, layout.drawing, view.exaggeration(), plan::profileSideMargin(unit),
                         plan::profileTopMargin(unit));
    QPainter painter;
    if (!painter.begin(&device)) return std::nullopt;
    paintProfile(painter, model, fitted, page, unit);
    if (!painter.end()) return std::nullopt;
    // Dots per metre of paper over dots per metre of road: at 600 dpi, 23622 / 11.811 gives
    // 1:2000.
    return device.logicalDpiX() / 0.0254 / fitted.pixelsPerMetre;
}

}  // namespace tav
