#include "curve_table.h"

#include <cmath>
#include <numbers>

#include "number_text.h"

namespace tav::route_window {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

QString fixed(double value, int decimals)
{
    if (!std::isfinite(value)) return QStringLiteral("?");
    double rounded = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    if (rounded == 0) rounded = 0;
    return QString::number(rounded, 'f', decimals);
}

QString metres(double value) { return fixed(value, 3); }

// Tenths of an arc second of an angle in degrees, rounded once.
long long tenthsOfSeconds(double degrees) { return std::llround(std::abs(degrees) * 36000.0); }

}  // namespace

QString degreeMinuteSecondText(double degrees)
{
    if (!std::isfinite(degrees)) return QStringLiteral("?");
    const long long tenths = tenthsOfSeconds(degrees);
    const long long whole = tenths / 36000;
    const long long minutes = (tenths / 600) % 60;
    const long long secondTenths = tenths % 600;
    return QStringLiteral("%1%2°%3′%4.%5″")
        .arg(degrees < 0 && tenths != 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secondTenths / 10, 2, 10, QLatin1Char('0'))
        .arg(secondTenths % 10);
}

QString packedDmsText(double degrees)
{
    const long long tenths = tenthsOfSeconds(degrees);
    const long long whole = tenths / 36000;
    const long long minutes = (tenths / 600) % 60;
    const long long secondTenths = tenths % 600;
    return QStringLiteral("%1.%2%3")
        .arg(whole)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secondTenths, 3, 10, QLatin1Char('0'));
}

QString displayedChainageText(const route::StationMap& stations, double station)
{
    const route::Chainage chainage = route::displayedChainage(stations, station);
    QString text = QString::fromStdString(kilometreText(chainage.value));
    if (chainage.occurrence > 1) text += QStringLiteral("(%1)").arg(chainage.occurrence);
    return text;
}

QStringList curveTableHeadings()
{
    return {QStringLiteral("交点号"), QStringLiteral("X"),      QStringLiteral("Y"),      QStringLiteral("交点桩号"),
            QStringLiteral("转角"),   QStringLiteral("R"),      QStringLiteral("Ls1"),    QStringLiteral("Ly"),
            QStringLiteral("Ls2"),    QStringLiteral("T1"),     QStringLiteral("T2"),     QStringLiteral("L"),
            QStringLiteral("E"),      QStringLiteral("J"),      QStringLiteral("ZH"),     QStringLiteral("HY"),
            QStringLiteral("QZ"),     QStringLiteral("YH"),     QStringLiteral("HZ"),     QStringLiteral("交点间距"),
            QStringLiteral("方位角"), QStringLiteral("直线长")};
}

CurveTable curveTable(const ComputedRoute& computed)
{
    CurveTable table;
    table.headings = curveTableHeadings();
    if (!computed.computed) return table;
    const route::JdTable& source = computed.reading.table;
    const std::size_t last = computed.route.curves.size() - 1;
    for (std::size_t i = 0; i < computed.route.curves.size(); ++i) {
        const route::JdCurve& curve = computed.route.curves[i];
        const route::JdRow& row = source.rows[static_cast<std::size_t>(curve.row)];
        const auto chainage = [&computed](double station) {
            return displayedChainageText(computed.stations, station);
        };
        QStringList cells;
        cells << QString::fromStdString(row.name) << fixed(row.point.x, 4) << fixed(row.point.y, 4)
              << chainage(curve.jdStation);
        if (curve.turn != 0) {
            cells << (curve.turn < 0 ? QStringLiteral("左 ") : QStringLiteral("右 ")) +
                         degreeMinuteSecondText(curve.alpha * kDegreesPerRadian);
        } else {
            cells << QString();
        }
        if (curve.hasCurve) {
            cells << metres(curve.radius) << metres(curve.ls1) << metres(curve.Ly) << metres(curve.ls2)
                  << metres(curve.T1) << metres(curve.T2) << metres(curve.L) << metres(curve.E) << metres(curve.J)
                  << chainage(curve.KZH) << chainage(curve.KHY) << chainage(curve.KQZ) << chainage(curve.KYH)
                  << chainage(curve.KHZ);
        } else {
            for (int k = 0; k < 14; ++k) cells << QString();
        }
        if (i < last) {
            cells << metres(curve.distanceToNext) << degreeMinuteSecondText(curve.azimuthToNext * kDegreesPerRadian)
                  << metres(curve.straightToNext);
        } else {
            cells << QString() << QString() << QString();
        }
        table.rows.append(cells);
        table.gridRows.append(row.sourceRow);
    }
    return table;
}

QByteArray curveTableCsv(const CurveTable& table)
{
    QByteArray out("\xEF\xBB\xBF");
    const auto line = [&out](const QStringList& cells) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0) out += ',';
            QString cell = cells[c];
            if (cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n')) {
                cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
                cell = u'"' + cell + u'"';
            }
            out += cell.toUtf8();
        }
        out += "\r\n";
    };
    line(table.headings);
    for (const QStringList& row : table.rows) line(row);
    return out;
}

}  // namespace tav::route_window
