/*
 * Draws the plan into memory or onto a printer page. Both file writers finish the whole picture in
 * a byte array before writeWhole opens the file, so a failed PNG encoding never reaches the disk.
 * They export the view as it stands on screen, while printPlan ignores the window and builds a
 * transform of its own from the model's extent.
 */
#include "plan_export.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "plan_painter.h"
#include "plan_view.h"
#include "scale_bar.h"

namespace tav {

namespace {

QString failedWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("无法保存 %1：%2").arg(QFileInfo(path).absoluteFilePath(), reason);
}

// Writes `bytes` to `path` through a temporary file renamed over it.
QString writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failedWrite(path, file.errorString());
    // A short write counts as a failure too, as on a full disk. The reason is taken before
    // cancelling, so nothing done there can replace it.
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failedWrite(path, reason);
    }
    if (!file.commit()) return failedWrite(path, file.errorString());
    return {};
}

}  // namespace

QString writePlanPng(const PlanView& view, const QString& path)
{
    // A widget 800 wide on a screen of ratio 1.5 gives an image 1200 wide, as sharp as the screen.
    const QImage image = view.renderImage(view.devicePixelRatioF());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return failedWrite(path, writer.errorString());
    return writeWhole(path, bytes);
}

QString writePlanSvg(const PlanView& view, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(view.size());
    generator.setViewBox(QRect(QPoint(0, 0), view.size()));
    generator.setResolution(96);
    generator.setTitle(QStringLiteral("平面图"));
    if (const plan::PlanModel* model = view.model()) {
        generator.setDescription(QString::fromStdString(model->projectName));
    }
    {
        // The painter has a block of its own because the generator completes the SVG when painting
        // ends; that must happen before the buffer is closed and its bytes are written.
        QPainter painter(&generator);
        paintPlan(painter, view.model(), view.viewTransform());
    }
    buffer.close();
    return writeWhole(path, bytes);
}

double printPlan(QPrinter& printer, const plan::PlanModel& model)
{
    // The page less a band for the title at the top and the scale bar at the
    // bottom, in metres of paper.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // An inch is 0.0254 m. At 600 dpi this is about 23622 dots per metre and `unit` is 6.25, so a
    // band is 375 dots.
    const double dotsPerMetre = printer.resolution() / 0.0254;
    const double unit = printer.resolution() / 96.0;
    const double band = 60 * unit;
    const double paperWidth = (page.width() - 2 * band) / dotsPerMetre;
    const double paperHeight = (page.height() - 3 * band) / dotsPerMetre;
    const plan::GroundBounds& extent = model.extent;
    // Ground Y runs across the page and X up it, so the Y extent is paired with the paper's width.
    const double scale = plan::fittingPrintScale(extent.maxY - extent.minY, extent.maxX - extent.minX, paperWidth,
                                                 paperHeight);
    plan::ViewTransform view;
    view.centre = {(extent.minX + extent.maxX) / 2, (extent.minY + extent.maxY) / 2};
    // At 600 dpi and 1:1000, a metre of ground takes about 23.6 dots.
    view.pixelsPerMetre = dotsPerMetre / scale;
    view.viewport = {page.width(), page.height()};
    QPainter painter(&printer);
    paintPlan(painter, &model, view, {unit, QStringLiteral("1:%1").arg(scale, 0, 'f', 0)});
    return scale;
}

}  // namespace tav
