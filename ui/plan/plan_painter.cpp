/*
 * Paints the plan of a single curve, or of a road with a curve optionally drawn over it, on
 * whatever device the painter is active on. paintPlan and paintRoutePlan supply a title and a
 * compose callback. paintComposed measures fonts, title and legend on that device, passes the
 * sizes to the callback in a FrameRequest, and draws the PlanFrame it gets back, whose coordinates
 * are already the painter's. Measuring has to come before composing, because the frame's places
 * for labels and legend rest on those sizes. Lengths and font sizes are multiples of options.unit,
 * so screen and printer share one set of proportions.
 */
#include "plan_painter.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>

#include "painter_measures.h"
#include "plan_frame.h"
#include "route_frame_cache.h"
#include "route_plan_frame.h"

namespace tav {

namespace {

using plan::Element;

// The three faces of a plan. Labels must be drawn in the same ones they were measured in, or they
// no longer fit their boxes.
struct Fonts {
    QFont title;
    QFont main;
    QFont stake;
};

// Sizes are set in pixels, not points, so that the device's resolution is not counted twice: it is
// already in unit. They are rounded because Qt takes whole pixels: a unit of 1 gives 17, 13 and
// 11, a unit of 6.25 gives 106, 81 and 69.
Fonts fontsFor(double unit)
{
    Fonts fonts{planFont(), planFont(), planFont()};
    fonts.title.setPixelSize(static_cast<int>(std::lround(17 * unit)));
    fonts.title.setBold(true);
    fonts.main.setPixelSize(static_cast<int>(std::lround(13 * unit)));
    fonts.main.setBold(true);
    fonts.stake.setPixelSize(static_cast<int>(std::lround(11 * unit)));
    return fonts;
}

// The key to the line styles, one row each.
struct LegendRow {
    QString text;
    // Also the pen the plan's own lines are drawn with, which keeps the key true to the drawing.
    QPen pen;
    bool dots = false;  // drawn as a row of dots, as the side stakes are
};

// The rows every plan has: the road's 路基边缘 are added after them.
std::vector<LegendRow> legendRows(const PlanColours& colours, double unit, bool subgradeEdges = false)
{
    // The order of the rows is relied on elsewhere: elementPen takes rows 0 to 2, and
    // paintComposed takes rows 0 and 3 and, for the subgrade edges, the last. A new row must not
    // shift these.
    QPen tangent(colours.tangent, 1.6 * unit);
    QPen spiral(colours.spiral, 2.2 * unit, Qt::DashLine);
    // Dash lengths count in pen widths: at a unit of 1 the 2.2 wide pen draws 8.8 and leaves 4.4.
    spiral.setDashPattern({4, 2});
    QPen arc(colours.arc, 2.2 * unit);
    QPen construction(colours.construction, 1 * unit, Qt::DashLine);
    QPen sideStake(colours.sideStake, 3 * unit);
    // With a round cap a single point comes out as a round dot.
    sideStake.setCapStyle(Qt::RoundCap);
    std::vector<LegendRow> rows{{QStringLiteral("直线"), tangent, false},
                                {QStringLiteral("缓和曲线"), spiral, false},
                                {QStringLiteral("圆曲线"), arc, false},
                                {QStringLiteral("切线"), construction, false},
                                {QStringLiteral("边桩"), sideStake, true}};
    // Has to stay the last row, since paintComposed finds its pen with rows.back().
    if (subgradeEdges) rows.push_back({QStringLiteral("路基边缘"), QPen(colours.subgradeEdge, 1.2 * unit), false});
    return rows;
}

// The legend's measures with these fonts on this device.
struct LegendMeasure {
    // The widest row's text, without margins.
    double textWidth = 0;
    double rowHeight = 0;
    plan::ScreenSize size;
};

// Must agree with the way paintComposed fills the box. There the text starts 34 units in, so the
// 28 + 12 units added here leave 6 to its right. The rows start 4 units down, so the 8 added to
// the height leave 4 below the last. Five rows 17 high at a unit of 1 make a box 93 high.
LegendMeasure measureLegend(const std::vector<LegendRow>& rows, const QFont& font, const QPaintDevice* device,
                            double unit)
{
    const QFontMetricsF metrics(font, device);
    LegendMeasure legend;
    for (const LegendRow& row : rows) legend.textWidth = std::max(legend.textWidth, metrics.horizontalAdvance(row.text));
    legend.rowHeight = metrics.height() + 2 * unit;
    legend.size = {28 * unit + legend.textWidth + 12 * unit, legend.rowHeight * static_cast<double>(rows.size()) + 8 * unit};
    return legend;
}

// Takes the pen from the legend's rows instead of setting up its own, so a changed style shows in
// both. The rows are built without the subgrade edges, which no element needs.
QPen elementPen(Element element, const PlanColours& colours, double unit)
{
    const auto rows = legendRows(colours, unit);
    switch (element) {
    case Element::Tangent: return rows[0].pen;
    case Element::Spiral1:
    case Element::Spiral2: return rows[1].pen;
    case Element::Arc: return rows[2].pen;
    }
    // Reached only by a value outside the enumerators above; it is then drawn as a tangent.
    return rows[0].pen;
}

void drawPolyline(QPainter& painter, const plan::ScreenPolyline& line)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(line.size()));
    for (const plan::ScreenPoint p : line) polygon.append(qt(p));
    painter.drawPolyline(polygon);
}

void drawLabel(QPainter& painter, const plan::PlacedLabel& label)
{
    drawTextInBox(painter, label.box, QString::fromStdString(label.text));
}

// The letter takes one line height at the top of the box and the arrow the rest. With a box 30
// wide, half is 10: the wing tips lie 24 below the point and the notch between them 18, where the
// shaft begins.
void drawNorthArrow(QPainter& painter, const plan::ScreenRect& box, const Fonts& fonts, const PlanColours& colours,
                    double unit)
{
    const double cx = (box.left + box.right) / 2;
    const double letter = QFontMetricsF(fonts.main, painter.device()).height();
    const double top = box.top + letter;
    const double bottom = box.bottom;
    const double half = (box.right - box.left) / 3;
    painter.setPen(QPen(colours.tangent, 1.2 * unit));
    // A split arrowhead, the east half filled, on a shaft pointing up the screen.
    QPolygonF west;
    west << QPointF(cx, top) << QPointF(cx - half, top + 2.4 * half) << QPointF(cx, top + 1.8 * half);
    QPolygonF east;
    east << QPointF(cx, top) << QPointF(cx + half, top + 2.4 * half) << QPointF(cx, top + 1.8 * half);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(west);
    painter.setBrush(colours.tangent);
    painter.drawPolygon(east);
    painter.drawLine(QPointF(cx, top + 1.8 * half), QPointF(cx, bottom));
    painter.setFont(fonts.main);
    painter.setPen(colours.mainText);
    // Widened by 10 units on both sides, which gives the letter room and keeps it centred on the
    // shaft.
    painter.drawText(QRectF(box.left - 10 * unit, box.top, box.right - box.left + 20 * unit, letter), Qt::AlignCenter,
                     QStringLiteral("N"));
}

// The origin is the lower left corner of the bar, which rises 5 units from it. A bar 200 pixels
// long is filled for its first 100 and has the background colour for the rest.
void drawScaleBar(QPainter& painter, const plan::PlanFrame& frame, const Fonts& fonts, const PlanColours& colours,
                  double unit)
{
    const QPointF origin = qt(frame.scaleBarOrigin);
    const double length = frame.scaleBar.pixels;
    const double height = 5 * unit;
    // Two halves, black and white, as on a drawing.
    painter.setPen(QPen(colours.tangent, 1 * unit));
    painter.setBrush(colours.tangent);
    painter.drawRect(QRectF(origin.x(), origin.y() - height, length / 2, height));
    painter.setBrush(colours.background);
    painter.drawRect(QRectF(origin.x() + length / 2, origin.y() - height, length / 2, height));
    painter.setFont(fonts.stake);
    painter.setPen(colours.mainText);
    const QFontMetricsF metrics(fonts.stake, painter.device());
    const QString text = QString::fromStdString(frame.scaleBarText);
    // The length's text stands on the bar's lower edge, 6 units past its right end.
    painter.drawText(QPointF(origin.x() + length + 6 * unit, origin.y()), text);
    // Moved left by half its width, so that the zero is centred under the bar's start; the ascent
    // brings its top below the bar.
    painter.drawText(QPointF(origin.x() - metrics.horizontalAdvance(QStringLiteral("0")) / 2,
                             origin.y() + metrics.ascent() + 2 * unit),
                     QStringLiteral("0"));
}

QString titleText(const std::string& name, const QString& drawing, const PlanPaintOptions& options)
{
    // simplified() turns line breaks and runs of blanks into single spaces, so the title stays on
    // one line. A name "A" printed at 1:1000 gives "A  平面图  1:1000"; a blank name leaves no
    // leading gap.
    QString title = QString::fromStdString(name).simplified();
    if (!title.isEmpty()) title += QStringLiteral("  ");
    title += drawing;
    if (!options.titleSuffix.isEmpty()) title += QStringLiteral("  ") + options.titleSuffix;
    return title;
}

// The plan of one curve drawn over a road's: its lines, stakes and markers,
// and those of its labels that find room among the road's.
void addCurveFrame(plan::PlanFrame& frame, plan::PlanFrame curve)
{
    // The curve's frame is taken by value, so its pieces can be moved out. Both frames must be
    // composed for the same request, as their points are merged without conversion. Title, legend,
    // north arrow and scale bar stay the road's.
    for (std::size_t e = 0; e < plan::kElementCount; ++e) {
        for (plan::ScreenPolyline& piece : curve.centreLine[e]) frame.centreLine[e].push_back(std::move(piece));
    }
    frame.tangentLines.insert(frame.tangentLines.end(), curve.tangentLines.begin(), curve.tangentLines.end());
    frame.straights.insert(frame.straights.end(), curve.straights.begin(), curve.straights.end());
    frame.ticks.insert(frame.ticks.end(), curve.ticks.begin(), curve.ticks.end());
    frame.sideStakes.insert(frame.sideStakes.end(), curve.sideStakes.begin(), curve.sideStakes.end());
    frame.markers.insert(frame.markers.end(), curve.markers.begin(), curve.markers.end());
    // Counted before the loop, which appends to the same list: a curve label is tested against the
    // road's labels only, not against the curve labels already let in.
    const std::size_t roadLabels = frame.labels.size();
    for (plan::PlacedLabel& label : curve.labels) {
        bool clear = true;
        for (std::size_t i = 0; i < roadLabels && clear; ++i) clear = !plan::boxesOverlap(label.box, frame.labels[i].box);
        // A label that overlaps one of the road's is dropped, not moved; its stake or marker is
        // still drawn.
        if (clear) frame.labels.push_back(std::move(label));
    }
}

// Fills the viewport before writing, so nothing painted earlier shows behind the message.
void paintEmptyPlan(QPainter& painter, const plan::ViewTransform& view, const PlanPaintOptions& options)
{
    const PlanColours& colours = planColours();
    const QRectF area(0, 0, view.viewport.width, view.viewport.height);
    painter.fillRect(area, colours.background);
    painter.setFont(fontsFor(options.unit).main);
    painter.setPen(colours.stakeText);
    painter.drawText(area, Qt::AlignCenter, emptyPlanText());
}

// The frame `compose` works out for this view with the plan's fonts,
// painted: lines, stakes, markers, labels, then the furniture.
void paintComposed(QPainter& painter, const plan::ViewTransform& view, const PlanPaintOptions& options,
                   const QString& title,
                   const std::function<const plan::PlanFrame&(const plan::FrameRequest&, const QPaintDevice&)>& compose,
                   bool subgradeEdges = false)
{
    // The steps below paint over one another, so their order decides what stays visible where they
    // meet.
    const PlanColours& colours = planColours();
    const double u = options.unit;
    const QRectF area(0, 0, view.viewport.width, view.viewport.height);
    painter.fillRect(area, colours.background);
    const Fonts fonts = fontsFor(u);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // What the view shows, worked out with these fonts.
    QPaintDevice* device = painter.device();
    const QFontMetricsF titleMetrics(fonts.title, device);
    // The flag adds the legend row here and the edge lines further down; both must follow it, or
    // rows.back() would be the side stakes' pen.
    const auto rows = legendRows(colours, u, subgradeEdges);
    const LegendMeasure measured = measureLegend(rows, fonts.stake, device, u);
    const double legendText = measured.textWidth;
    const double rowHeight = measured.rowHeight;

    plan::FrameRequest request;
    request.view = view;
    request.mainFont = measuredFont(fonts.main, device);
    request.stakeFont = measuredFont(fonts.stake, device);
    request.sizes.unit = u;
    // Only the title's size goes into the request; the text itself is drawn at the end, into the
    // box the frame gives for it.
    request.titleSize = {titleMetrics.horizontalAdvance(title), titleMetrics.height()};
    request.legendSize = measured.size;
    // Held by reference, not copied: what compose returns has to live until the painting below is
    // done.
    const plan::PlanFrame& frame = compose(request, *device);

    // Lines: tangents to JD under the road, the road element by element.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(rows[3].pen);
    for (const plan::ScreenSegment& line : frame.tangentLines) painter.drawLine(qt(line.a), qt(line.b));
    if (subgradeEdges) {
        painter.setPen(rows.back().pen);
        for (const plan::ScreenPolyline& piece : frame.subgradeEdges) drawPolyline(painter, piece);
    }
    painter.setPen(rows[0].pen);
    for (const plan::ScreenSegment& line : frame.straights) painter.drawLine(qt(line.a), qt(line.b));
    // The index doubles as the Element value, so the enumerators must follow the order of
    // centreLine.
    for (std::size_t e = 0; e < plan::kElementCount; ++e) {
        painter.setPen(elementPen(static_cast<Element>(e), colours, u));
        for (const plan::ScreenPolyline& piece : frame.centreLine[e]) drawPolyline(painter, piece);
    }

    // Stakes: ticks across the line, side stakes as dots.
    if (!frame.ticks.empty()) {
        // Gathered first, so that the whole set goes to the painter in one call with one pen.
        std::vector<QLineF> ticks;
        ticks.reserve(frame.ticks.size());
        for (const plan::ScreenSegment& tick : frame.ticks) ticks.emplace_back(qt(tick.a), qt(tick.b));
        painter.setPen(QPen(colours.tick, 1 * u));
        painter.drawLines(ticks.data(), static_cast<int>(ticks.size()));
    }
    if (!frame.sideStakes.empty()) {
        std::vector<QPointF> dots;
        dots.reserve(frame.sideStakes.size());
        for (const plan::ScreenPoint p : frame.sideStakes) dots.push_back(qt(p));
        // The pen's width is the dot's diameter: a radius of 2 at a unit of 1 needs a pen 4 wide.
        QPen dot(colours.sideStake, 2 * request.sizes.sideStakeRadius * u);
        dot.setCapStyle(Qt::RoundCap);
        painter.setPen(dot);
        painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
    }

    // Main points over everything but their labels.
    const double radius = request.sizes.markerRadius * u;
    // Without an outline a marker measures exactly twice the radius across. Intersections are
    // squares, the other main points circles.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.marker);
    for (const plan::Marker& marker : frame.markers) {
        if (marker.intersection) {
            painter.drawRect(QRectF(marker.at.x - radius, marker.at.y - radius, 2 * radius, 2 * radius));
        } else {
            painter.drawEllipse(qt(marker.at), radius, radius);
        }
    }

    painter.setBrush(Qt::NoBrush);
    for (const plan::PlacedLabel& label : frame.labels) {
        const bool main = label.role == plan::LabelRole::MainPoint;
        // The same two faces that were handed to compose for measuring.
        painter.setFont(main ? fonts.main : fonts.stake);
        painter.setPen(main ? colours.mainText : colours.stakeText);
        drawLabel(painter, label);
    }

    // Title, north arrow, scale bar, legend.
    painter.setFont(fonts.title);
    painter.setPen(colours.mainText);
    painter.drawText(QRectF(frame.titleBox.left, frame.titleBox.top, frame.titleBox.right - frame.titleBox.left,
                            frame.titleBox.bottom - frame.titleBox.top),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    drawNorthArrow(painter, frame.northArrowBox, fonts, colours, u);
    drawScaleBar(painter, frame, fonts, colours, u);

    const plan::ScreenRect& legend = frame.legendBox;
    painter.setPen(QPen(colours.construction, 1 * u));
    // Filled with the background colour, so that lines running under the legend do not cross its
    // text.
    painter.setBrush(colours.background);
    painter.drawRect(QRectF(legend.left, legend.top, legend.right - legend.left, legend.bottom - legend.top));
    painter.setFont(fonts.stake);
    // Half of the 8 units measureLegend adds to the height; the other half remains under the last
    // row.
    double y = legend.top + 4 * u;
    for (const LegendRow& row : rows) {
        const double middle = y + rowHeight / 2;
        painter.setPen(row.pen);
        if (row.dots) {
            // Three dots centred on 17 units, the middle of the line from 6 to 28 the other rows
            // show.
            for (const double x : {9.0, 17.0, 25.0}) painter.drawPoint(QPointF(legend.left + x * u, middle));
        } else {
            painter.drawLine(QPointF(legend.left + 6 * u, middle), QPointF(legend.left + 28 * u, middle));
        }
        painter.setPen(colours.mainText);
        // The 4 spare units of width keep a text as wide as the widest row from being cut, and
        // still end inside the border.
        painter.drawText(QRectF(legend.left + 34 * u, y, legendText + 4 * u, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         row.text);
        y += rowHeight;
    }
}


}  // namespace

// Measured in the same face and by the same function as in paintComposed, so with equal device and
// unit the result matches the box asked for there when the edges are shown.
plan::ScreenSize planLegendSize(const QPaintDevice* device, double unit)
{
    // The tallest legend, the 路基边缘 row with it: clear of that, clear of any.
    return measureLegend(legendRows(planColours(), unit, true), fontsFor(unit).stake, device, unit).size;
}

// One face for Chinese and Latin alike, so a label such as 前HZ K2+845.918
// is one face on one baseline.
QFont planFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"), font.family()});
    // Looked up once, at the first call, and kept for the rest of the run: a font installed or a
    // default changed later is not noticed. Naming only the family found, not the list, keeps
    // later calls on that face. The program's default family stands last in the list as the
    // fallback.
    static const QString found = QFontInfo(font).family();
    font.setFamilies({found});
    return font;
}

const PlanColours& planColours()
{
    // Built at the first call and shared by the callers, so the reference stays valid while the
    // program runs.
    static const PlanColours colours;
    return colours;
}

QString emptyPlanText()
{
    return QStringLiteral("没有可画的计算结果。\n按「计算」完成一次计算后，这里显示平面图。");
}

void paintPlan(QPainter& painter, const plan::PlanModel* model, const plan::ViewTransform& view,
               const PlanPaintOptions& options)
{
    // Without a model there is nothing to compose, so the message takes the place of the whole
    // plan, title and legend included.
    if (model == nullptr) {
        paintEmptyPlan(painter, view, options);
        return;
    }
    // Declared out here because the callback returns a reference to it, which paintComposed uses
    // after the callback has ended.
    plan::PlanFrame frame;
    paintComposed(painter, view, options, titleText(model->projectName, QStringLiteral("平面图"), options),
                  [model, &frame](const plan::FrameRequest& request, const QPaintDevice&) -> const plan::PlanFrame& {
                      frame = plan::composePlanFrame(*model, request);
                      return frame;
                  });
}

// The road's section decides on the subgrade edges: without one, neither their lines nor their
// legend row are painted.
void paintRoutePlan(QPainter& painter, const plan::RoutePlanModel& route, const plan::PlanModel* curve,
                    const plan::ViewTransform& view, const PlanPaintOptions& options)
{
    plan::PlanFrame frame;
    paintComposed(painter, view, options, titleText(route.name, QStringLiteral("路线平面图"), options),
                  [&route, curve, &frame](const plan::FrameRequest& request,
                                          const QPaintDevice& device) -> const plan::PlanFrame& {
                      // The road alone as worked out for this view before, if it was.
                      if (curve == nullptr) return composedRouteFrame(route, request, device);
                      // With a curve the road is composed afresh into the local frame, because
                      // addCurveFrame changes the frame it is given, and the one from
                      // composedRouteFrame comes back as const.
                      frame = plan::composeRoutePlanFrame(route, request);
                      // The curve is composed with the very request used for the road, so both
                      // share view, fonts and sizes.
                      addCurveFrame(frame, plan::composePlanFrame(*curve, request));
                      return frame;
                  },
                  route.section.has_value());
}

}  // namespace tav
