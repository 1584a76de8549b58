/*
 * Turns a drawing into PNG or SVG bytes, or paints it on one printed page. Both file formats are
 * first built whole in a memory buffer and only then handed to writeWhole, so a failure while
 * encoding never touches the file. Both print functions go through printFitted, which picks the
 * scale, builds the view transform for the page and calls back to paint; they differ only in the
 * extent they fit and in who paints.
 */
#include "plan_export.h"

#include <cerrno>
#include <functional>
#include <string_view>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QSvgGenerator>

#include "atomic_file.h"
#include "plan_painter.h"
#include "plan_view.h"
#include "print_output.h"
#include "scale_bar.h"

namespace tav {

namespace {

void writeWhole(const QString& path, const QByteArray& bytes)
{
    writeFileAtomically(filePathBytes(path),
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

void writeDrawingPng(const QImage& image, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Encoding in memory fails only for want of memory.
    if (!writer.write(image)) throw WriteFailure(WriteFailureKind::Other, WriteStep::Writing, filePathBytes(path), ENOMEM);
    writeWhole(path, bytes);
}

void writeDrawingSvg(QSize size, const QString& title, const QString& description,
                     const std::function<void(QPainter&)>& paint, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // The view box has the same size as the drawing, so one unit of the painter is one pixel.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(96);
    generator.setTitle(title);
    if (!description.isEmpty()) generator.setDescription(description);
    {
        // The generator completes the document when painting ends, so the painter must be
        // destroyed, at the end of this block, before the bytes are used.
        QPainter painter(&generator);
        paint(painter);
    }
    buffer.close();
    writeWhole(path, bytes);
}

void writePlanPng(const PlanView& view, const QString& path)
{
    writeDrawingPng(view.renderImage(view.devicePixelRatioF()), path);
}

void writePlanSvg(const PlanView& view, const QString& path)
{
    // Without a model the description stays empty, and writeDrawingSvg then sets none.
    const plan::PlanModel* model = view.model();
    writeDrawingSvg(view.size(), QStringLiteral("平面图"),
                    model != nullptr ? QString::fromStdString(model->projectName) : QString(),
                    [&view](QPainter& painter) { view.paint(painter, view.viewTransform()); }, path);
}

namespace {

// The ground of `extent` on one page of the device at the usual scale 1:N
// that fits it, painted by `paint`; N, or nothing when the device could not
// be painted on.
std::optional<double> printFitted(QPagedPaintDevice& device, const plan::GroundBounds& extent,
                                  const std::function<void(QPainter&, const plan::ViewTransform&,
                                                           const PlanPaintOptions&)>& paint)
{
    // The page less a band for the title at the top and the scale bar at the
    // bottom, in metres of paper. The painter's coordinates are the
    // printable area in device pixels.
    const QSizeF page(device.width(), device.height());
    const double resolution = device.logicalDpiX();
    // An inch is 0.0254 m. At 600 dpi this gives about 23622 dots per metre, a unit of 6.25 and a
    // band of 375 dots, nearly 16 mm.
    const double dotsPerMetre = resolution / 0.0254;
    const double unit = resolution / 96.0;
    const double band = 60 * unit;
    // One band is kept free at each side, and three in the height.
    const double paperWidth = (page.width() - 2 * band) / dotsPerMetre;
    const double paperHeight = (page.height() - 3 * band) / dotsPerMetre;
    // The ground spans go in as Y then X, the paper as width then height. Swapping one pair alone
    // would fit the drawing to the wrong sides.
    const double scale = plan::fittingPrintScale(extent.maxY - extent.minY, extent.maxX - extent.minX, paperWidth,
                                                 paperHeight);
    plan::ViewTransform view;
    view.centre = {(extent.minX + extent.maxX) / 2, (extent.minY + extent.maxY) / 2};
    // Dots of paper for a metre of ground: at 600 dpi and 1:1000, about 23.6.
    view.pixelsPerMetre = dotsPerMetre / scale;
    view.viewport = {page.width(), page.height()};
    QPainter painter;
    if (!painter.begin(&device)) return std::nullopt;
    paint(painter, view, {unit, QStringLiteral("1:%1").arg(scale, 0, 'f', 0)});
    // The end is checked too, since the destructor would drop its result and a failed page would
    // pass as printed.
    if (!painter.end()) return std::nullopt;
    return scale;
}

}  // namespace

std::optional<double> printPlan(QPagedPaintDevice& device, const plan::PlanModel& model)
{
    // Fits the model's own extent, whatever part of it a view is showing.
    return printFitted(device, model.extent,
                       [&model](QPainter& painter, const plan::ViewTransform& view, const PlanPaintOptions& options) {
                           paintPlan(painter, &model, view, options);
                       });
}

std::optional<double> printShownPlan(QPagedPaintDevice& device, const PlanView& view)
{
    // Extent and painting both come from the view, so that the scale is fitted to the same drawing
    // that is painted.
    return printFitted(device, view.drawingExtent(),
                       [&view](QPainter& painter, const plan::ViewTransform& at, const PlanPaintOptions& options) {
                           view.paint(painter, at, options);
                       });
}

}  // namespace tav
