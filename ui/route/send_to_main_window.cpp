#include "send_to_main_window.h"

#include <cmath>
#include <numbers>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "form1.h"
#include "kilometre_form.h"
#include "number_text.h"
#include "route_queries.h"

namespace tav::route_window {

namespace {

QString millimetres(double value) { return QString::fromStdString(threeDecimalText(value, ".")); }

QString exact(double value) { return QString::fromStdString(plainNumberText(value, ".")); }

// The stretch between 断链 that holds a continuous station; an equation
// point itself belongs to the stretch it starts.
std::size_t stretchOf(const route::StationMap& map, double station)
{
    std::size_t found = 0;
    for (std::size_t i = 0; i < map.stretches.size(); ++i)
        if (map.stretches[i].startStation <= station) found = i;
    return found;
}

// 断链 K10+500.000=K10+480.000, as the tables name it.
QString equationName(const ComputedRoute& computed, const route::ChainageStretch& stretch)
{
    const std::vector<route::StationEquation>& equations = computed.route.alignment.equations;
    if (stretch.equation < 0 || static_cast<std::size_t>(stretch.equation) >= equations.size())
        return QStringLiteral("断链");
    const route::StationEquation& equation = equations[static_cast<std::size_t>(stretch.equation)];
    return QStringLiteral("断链 %1=%2")
        .arg(QString::fromStdString(kilometreForm(equation.back, 3)),
             QString::fromStdString(kilometreForm(equation.ahead, 3)));
}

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
    if (!computed.computed || curveIndex < 0 || static_cast<std::size_t>(curveIndex) >= curves.size()) {
        why = QStringLiteral("没有计算结果：请先改正表中的错误。");
        return false;
    }
    const route::JdCurve& curve = curves[static_cast<std::size_t>(curveIndex)];
    const route::JdRow& row = computed.reading.table.rows[static_cast<std::size_t>(curve.row)];
    const QString name = QString::fromStdString(row.name);
    if (!curve.hasCurve || curveIndex == 0) {
        why = QStringLiteral("%1 没有曲线，不能送到主窗口：请选一个设有曲线的交点。").arg(name);
        return false;
    }
    const route::JdCurve& previous = curves[static_cast<std::size_t>(curveIndex) - 1];
    const route::JdRow& previousRow = computed.reading.table.rows[static_cast<std::size_t>(previous.row)];

    boxes.txtK = exact(route::displayedChainage(computed.stations, curve.jdStation).value);
    boxes.txtX = exact(row.point.x);
    boxes.txtY = exact(row.point.y);
    boxes.txta = packedDmsText(curve.alpha * 180.0 / std::numbers::pi);
    boxes.leftTurn = curve.turn < 0;
    boxes.txtR = exact(curve.radius);
    boxes.txtls1 = exact(curve.ls1);
    boxes.txtls2 = exact(curve.ls2);
    // The previous curve's HZ, or the point itself where it has no curve.
    // The single-curve window takes 交点桩号 − 前HZ桩号 for the distance
    // between the two points: across a 断链 the displayed chainages differ
    // by the distance plus the equation's jump, so the 前HZ point is taken
    // on the JD's side of it, at the 断链 point on the incoming straight.
    double backStation = previous.hasCurve ? previous.KHZ : previous.jdStation;
    route::PlanPoint back = previous.hasCurve ? previous.HZ : previousRow.point;
    const route::StationMap& map = computed.stations;
    if (map.stretches.empty()) {
        why = QStringLiteral("没有计算结果：请先改正表中的错误。");
        return false;
    }
    const route::ChainageStretch& stretch = map.stretches[stretchOf(map, curve.jdStation)];
    if (backStation < stretch.startStation && stretch.startStation <= curve.KZH) {
        if (const std::optional<route::StationedPoint> at =
                route::pointAtStation(computed.route.alignment, stretch.startStation, 0)) {
            backStation = stretch.startStation;
            back = at->point;
            boxes.backNote = QStringLiteral("前HZ点取 %1 的断链点").arg(equationName(computed, stretch));
        }
    }
    // Its chainage as the JD's stretch counts it: the 断链 point's ahead
    // chainage, or (with an equation inside the curve) the chainage that
    // keeps 交点桩号 − 前HZ桩号 the distance.
    boxes.txtKf = millimetres(backStation + stretch.shift);
    boxes.txtXf = millimetres(back.x);
    boxes.txtYf = millimetres(back.y);
    // A 断链 between ZH and HZ: the single-curve window counts the curve's
    // chainages on from the JD's without it, so those on the far side of
    // the equation from the JD differ from the route's by its jump.
    for (std::size_t i = 1; i < map.stretches.size(); ++i) {
        const route::ChainageStretch& ahead = map.stretches[i];
        if (ahead.startStation <= curve.KZH || ahead.startStation > curve.KHZ) continue;
        const bool beforeJd = ahead.startStation <= curve.jdStation;
        const double farShift = beforeJd ? map.stretches[i - 1].shift : ahead.shift;
        boxes.caution = QStringLiteral("%1 的曲线内有%2：单曲线窗口不计断链，断链%3的桩号比路线的%4 %5 m；"
                                       "这一段以路线窗口的逐桩坐标为准。")
                            .arg(name, equationName(computed, ahead),
                                 beforeJd ? QStringLiteral("之前") : QStringLiteral("之后"),
                                 farShift > stretch.shift ? QStringLiteral("小") : QStringLiteral("大"),
                                 millimetres(std::abs(farShift - stretch.shift)));
        break;
    }
    return true;
}

void fillMainWindow(Form1& form, const MainWindowBoxes& boxes)
{
    const auto put = [&form](const char* name, const QString& text) {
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
    // The focus on 计算, where a press or Ctrl+Enter computes: left in the
    // 桩距 box, the first press would be held back for the turn prompt,
    // though the turn has just been given. Given as the window's own focus
    // on activation, which is not leaving the 桩距 box for another control.
    if (auto* calculate = form.findChild<QPushButton*>(QStringLiteral("cmd1")))
        calculate->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace tav::route_window
