/*
 * Turns one row of a computed route into texts for the single-curve window and puts them into its
 * widgets. Choosing the texts and writing them are separate steps: the first reads only the
 * computed route and can refuse with a reason, the second touches only the form, so the boxes
 * should be filled only after the first has returned true.
 */
#include "send_to_main_window.h"

#include <numbers>

#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include "form1.h"
#include "number_text.h"

namespace tav::route_window {

namespace {

QString millimetres(double value) { return QString::fromStdString(threeDecimalText(value, ".")); }

QString exact(double value) { return QString::fromStdString(plainNumberText(value, ".")); }

}  // namespace

// The sign is dropped here; the turn side travels separately in leftTurn. Rounding once to whole
// tenths of a second, before splitting, is what makes carries work: 32°38′49.7″ gives 1175297
// tenths, split into 32, 38 and 497. The zero padding keeps each digit at its fixed place.
QString packedDmsText(double degrees)
{
    const long long tenths = std::llround(std::abs(degrees) * 36000.0);
    return QStringLiteral("%1.%2%3")
        .arg(tenths / 36000)
        .arg((tenths / 600) % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 600, 3, 10, QLatin1Char('0'));
}

bool mainWindowBoxes(const ComputedRoute& computed, int curveIndex, MainWindowBoxes& boxes, QString& why)
{
    const std::vector<route::JdCurve>& curves = computed.route.curves;
    // This test must precede any indexing. On either refusal boxes is left untouched and only why
    // is set.
    if (!computed.computed || curveIndex < 0 || static_cast<std::size_t>(curveIndex) >= curves.size()) {
        why = QStringLiteral("没有计算结果：请先改正表中的错误。");
        return false;
    }
    const route::JdCurve& curve = curves[static_cast<std::size_t>(curveIndex)];
    const route::JdRow& row = computed.reading.table.rows[static_cast<std::size_t>(curve.row)];
    const QString name = QString::fromStdString(row.name);
    // Row 0 is refused as well because the back point below is taken from the row before.
    if (!curve.hasCurve || curveIndex == 0) {
        why = QStringLiteral("%1 没有曲线，不能送到主窗口：请选一个设有曲线的交点。").arg(name);
        return false;
    }
    const route::JdCurve& previous = curves[static_cast<std::size_t>(curveIndex) - 1];
    const route::JdRow& previousRow = computed.reading.table.rows[static_cast<std::size_t>(previous.row)];

    // Stations are passed through displayedChainage, so the text follows the route's station
    // equations.
    boxes.txtK = exact(route::displayedChainage(computed.stations, curve.jdStation).value);
    boxes.txtX = exact(row.point.x);
    boxes.txtY = exact(row.point.y);
    boxes.txta = packedDmsText(curve.alpha * 180.0 / std::numbers::pi);
    boxes.leftTurn = curve.turn < 0;
    boxes.txtR = exact(curve.radius);
    boxes.txtls1 = exact(curve.ls1);
    boxes.txtls2 = exact(curve.ls2);
    // The previous curve's HZ, or the point itself where it has no curve.
    const double backStation = previous.hasCurve ? previous.KHZ : previous.jdStation;
    const route::PlanPoint back = previous.hasCurve ? previous.HZ : previousRow.point;
    boxes.txtKf = millimetres(route::displayedChainage(computed.stations, backStation).value);
    boxes.txtXf = millimetres(back.x);
    boxes.txtYf = millimetres(back.y);
    return true;
}

void fillMainWindow(Form1& form, const MainWindowBoxes& boxes)
{
    const auto put = [&form](const char* name, const QString& text) {
        // A box the form does not have is skipped silently.
        if (auto* box = form.findChild<QLineEdit*>(QString::fromLatin1(name))) box->setText(text);
    };
    put("txtK", boxes.txtK);
    put("txtX", boxes.txtX);
    put("txtY", boxes.txtY);
    put("txta", boxes.txta);
    put("txtR", boxes.txtR);
    put("txtls1", boxes.txtls1);
    put("txtls2", boxes.txtls2);
    put("txtKf", boxes.txtKf);
    put("txtXf", boxes.txtXf);
    put("txtYf", boxes.txtYf);
    // The option's own click writes the turn sign the calculation reads.
    if (auto* option = form.findChild<QRadioButton*>(QString::fromLatin1(boxes.leftTurn ? "opn1" : "opn2")))
        option->click();
}

}  // namespace tav::route_window
