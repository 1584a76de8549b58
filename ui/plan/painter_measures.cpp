/*
 * Gives the label layout its text measures from Qt, and draws a laid-out label turned into its
 * box.
 */
#include "painter_measures.h"

#include <cmath>
#include <string_view>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace tav {

plan::LabelFont measuredFont(const QFont& font, const QPaintDevice* device)
{
    const QFontMetricsF metrics(font, device);
    // The closure holds its own copy of the metrics and so may outlive this call. The length is
    // passed because a string_view need not end in a null.
    return {[metrics](std::string_view text) {
                return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            },
            metrics.height()};
}

void drawTextInBox(QPainter& painter, const plan::OrientedBox& box, const QString& text)
{
    painter.save();
    painter.translate(qt(box.centre));
    // Radians to degrees: an axis of (0, -1) gives -90, text reading upwards.
    painter.rotate(std::atan2(box.axisY, box.axisX) * 180 / M_PI);
    painter.drawText(QRectF(-box.halfLength, -box.halfHeight, 2 * box.halfLength, 2 * box.halfHeight),
                     Qt::AlignCenter, text);
    painter.restore();
}

}  // namespace tav
