#include "painter_measures.h"

#include <string_view>

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace tav {

plan::LabelFont measuredFont(const QFont& font, const QPaintDevice* device)
{
    const QFontMetricsF metrics(font, device);
    return {[metrics](std::string_view text) {
                return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            },
            metrics.height()};
}

}  // namespace tav
