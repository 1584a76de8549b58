/*
 * Small helpers that turn route values into display text, typed text back into cells and numbers,
 * and build named form widgets. They hold no state between calls, and the two name lookups answer
 * an index outside their tables with an empty string.
 */
#include "panel_parts.h"

#include <cmath>
#include <numbers>

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "route_stake_rows.h"
#include "table_cell_text.h"

namespace tav::route_window {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

}  // namespace

QString fixed(double value, int decimals)
{
    // Rounding comes before formatting so that -0.001 at two decimals is already -0.0 when the
    // sign is dropped below.
    double rounded = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    rounded += 0.0;  // -0 becomes 0, so a figure that rounds to nothing shows no sign
    return QString::number(rounded, 'f', decimals);
}

// Tangent azimuth in its two forms: packed digits to 0.1″ and °′″.
QString packedAzimuth(double azimuth) { return QString::number(route::packedDmsTenthSecond(azimuth), 'f', 5); }

QString signedAzimuth(double azimuth)
{
    double degrees = std::fmod(azimuth * kDegreesPerRadian, 360.0);
    if (degrees < 0) degrees += 360.0;
    // The remainder is taken after rounding, so 359.99999° wraps to 0°00′00.0″ instead of showing
    // 360°. For 12.3456° tenths is 444442, giving 12°, 740 % 60 = 20′ and 442 tenths, which is
    // 44.2″.
    const long long tenths = std::llround(degrees * 36000.0) % (360LL * 36000);
    return QStringLiteral("%1°%2′%3.%4″")
        .arg(tenths / 36000)
        .arg((tenths / 600) % 60, 2, 10, QLatin1Char('0'))
        .arg((tenths % 600) / 10, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

QString elementName(const route::Alignment& alignment, int element)
{
    if (element < 0 || static_cast<std::size_t>(element) >= alignment.elements.size()) return {};
    switch (alignment.elements[static_cast<std::size_t>(element)].kind) {
    case route::ElementKind::Line: return QStringLiteral("直线");
    case route::ElementKind::Arc: return QStringLiteral("圆曲线");
    case route::ElementKind::Clothoid: return QStringLiteral("缓和曲线");
    }
    return {};
}

QString jdName(const ComputedRoute& route, int element)
{
    const auto& elements = route.route.alignment.elements;
    if (element < 0 || static_cast<std::size_t>(element) >= elements.size()) return {};
    const int jd = elements[static_cast<std::size_t>(element)].jd;
    // The element's jd indexes the rows of the table the route was computed from; a negative one
    // gives no name.
    if (jd < 0 || static_cast<std::size_t>(jd) >= route.reading.table.rows.size()) return {};
    return QString::fromStdString(route.reading.table.rows[static_cast<std::size_t>(jd)].name);
}

// Cells of a line split at commas, tabs or blanks.
QStringList lineCells(const QString& line)
{
    // A run of separators counts as one, so "1,,2" gives two cells and an empty cell cannot be
    // typed.
    static const QRegularExpression separators(QStringLiteral("[,，\\t;；\\s]+"));
    return line.trimmed().split(separators, Qt::SkipEmptyParts);
}

bool readNumber(const QString& text, double& value) { return readCellNumber(text.toStdString(), value); }

QLineEdit* box(QWidget* parent, const char* name, const QString& text, const QString& placeholder)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(placeholder);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Otherwise, in a dialog, Enter typed in a box could press this button.
    b->setAutoDefault(false);
    return b;
}

}  // namespace tav::route_window
