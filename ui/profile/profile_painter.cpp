/*
 * Paints a profile in two stages. paintProfile clears the area, measures the fonts on the
 * painter's device and has composeProfileFrame place everything; paintFrame then draws the result,
 * back to front. Pen widths, marks and fonts are multiplied by `unit`, so the same code serves
 * screen and paper. Callers get the drawing's area from profileLayoutOn first and put it in the
 * view they pass, so both steps must use the same size, unit and band font, or the curves would
 * not fit the area they are clipped to.
 */
#include "profile_painter.h"

#include <cmath>

#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QPolygonF>

#include "painter_measures.h"

namespace tav {

namespace {

// The plan's face (one Hei face for Chinese and Latin alike), found once.
QFont profileFont(int pixels, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"), font.family()});
    // The lookup runs on the first call only, before size and weight are set, so the face found
    // doesn't depend on them. The application's own family stands last in the list as the
    // fallback.
    static const QString found = QFontInfo(font).family();
    font.setFamilies({found});
    // Set in pixels, not points: `unit` already carries the device's resolution, and points would
    // apply it twice.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// At 600 dpi, unit 6.25, labels are 75 pixels high and band texts 68.75, rounded to 69.
QFont labelFontFor(double unit) { return profileFont(static_cast<int>(std::lround(12 * unit)), false); }
QFont bandFontFor(double unit) { return profileFont(static_cast<int>(std::lround(11 * unit)), false); }

void drawPolyline(QPainter& painter, const plan::ScreenPolyline& line)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(line.size()));
    for (const plan::ScreenPoint p : line) polygon.append(qt(p));
    painter.drawPolyline(polygon);
}

void drawSegments(QPainter& painter, const std::vector<plan::ScreenSegment>& segments)
{
    for (const plan::ScreenSegment& s : segments) painter.drawLine(qt(s.a), qt(s.b));
}

void drawLabel(QPainter& painter, const plan::ProfileLabel& label, double lineHeight)
{
    const plan::OrientedBox& box = label.box;
    painter.save();
    // With the origin at the box's centre and the x axis along the box, the text is laid out as if
    // level. An axis of (0, -1) gives -90 degrees, so the text reads upwards.
    painter.translate(qt(box.centre));
    painter.rotate(std::atan2(box.axisY, box.axisX) * 180 / M_PI);
    const double top = -box.halfHeight;
    if (label.lines.size() == 1) {
        painter.drawText(QRectF(-box.halfLength, top, 2 * box.halfLength, 2 * box.halfHeight), Qt::AlignCenter,
                         QString::fromStdString(label.lines.front()));
    } else {
        // A block of lines, the first (the PVI's name) centred over the rest.
        const double pad = (2 * box.halfHeight - lineHeight * static_cast<double>(label.lines.size())) / 2;
        for (std::size_t i = 0; i < label.lines.size(); ++i) {
            painter.drawText(QRectF(-box.halfLength, top + pad + lineHeight * static_cast<double>(i),
                                    2 * box.halfLength, lineHeight),
                             Qt::AlignCenter, QString::fromStdString(label.lines[i]));
        }
    }
    painter.restore();
}

void paintFrame(QPainter& painter, const plan::ProfileFrame& frame, double unit, double labelLine)
{
    const ProfileColours& colours = profileColours();
    const double u = unit;
    const plan::ScreenRect& area = frame.layout.drawing;
    const QRectF drawing(area.left, area.top, area.right - area.left, area.bottom - area.top);

    painter.save();
    // Lines and marks may run past the drawing when zoomed in and would otherwise cross the band.
    // The clip is lifted again before the band and the texts, which can lie outside it.
    painter.setClipRect(drawing);
    painter.setPen(QPen(colours.grid, 1 * u));
    drawSegments(painter, frame.gridLines);
    QPen equation(colours.equation, 1 * u, Qt::DashDotLine);
    painter.setPen(equation);
    drawSegments(painter, frame.equationLines);
    // The ground thin, as the drawings have it (and on the toolkit's fast path for lines
    // of a pixel: a whole road's ground is thousands of points).
    QPen ground(colours.ground, 1 * u);
    painter.setPen(ground);
    for (const plan::ScreenPolyline& line : frame.ground) drawPolyline(painter, line);
    QPen tangent(colours.tangent, 1 * u, Qt::DashLine);
    painter.setPen(tangent);
    drawSegments(painter, frame.tangents);
    painter.setPen(QPen(colours.tangent, 0.8 * u));
    drawSegments(painter, frame.leaders);
    painter.setPen(QPen(colours.design, 1.8 * u));
    for (const plan::ScreenPolyline& line : frame.gradeLines) drawPolyline(painter, line);
    // Drawn later and slightly wider than the grade lines, so a curve covers a grade line it
    // coincides with.
    painter.setPen(QPen(colours.curve, 2 * u));
    for (const plan::ScreenPolyline& line : frame.curves) drawPolyline(painter, line);

    painter.setPen(QPen(colours.curve, 1.2 * u));
    // Filled with the background, the curve ends become hollow rings that hide the lines beneath
    // them.
    painter.setBrush(colours.background);
    for (const plan::ScreenPoint p : frame.curveEnds) painter.drawEllipse(qt(p), 2.5 * u, 2.5 * u);
    // Without this the PVI dots and the triangles would get the outline left from the rings.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.pvi);
    for (const plan::ScreenPoint p : frame.pviMarks) painter.drawEllipse(qt(p), 3.5 * u, 3.5 * u);
    painter.setBrush(colours.curve);
    for (const plan::ScreenPoint p : frame.extremes) {
        QPolygonF triangle;
        // The tip points up for high and low points alike: 4 units above the point, with a base 7
        // wide lying 2.5 below it.
        triangle << QPointF(p.x, p.y - 4 * u) << QPointF(p.x - 3.5 * u, p.y + 2.5 * u)
                 << QPointF(p.x + 3.5 * u, p.y + 2.5 * u);
        painter.drawPolygon(triangle);
    }
    painter.restore();

    // The band: its lines, then every text of drawing and band.
    painter.setPen(QPen(colours.band, 1 * u));
    drawSegments(painter, frame.bandLines);

    const QFont labelFont = labelFontFor(u);
    const QFont bandFont = bandFontFor(u);
    for (const plan::ProfileLabel& label : frame.labels) {
        using Role = plan::ProfileLabelRole;
        // There is no default: a role without a case would be drawn in the font and colour of the
        // label before it.
        switch (label.role) {
        case Role::Title:
        case Role::Pvi:
        case Role::Extreme:
        case Role::Grade:
            painter.setFont(labelFont);
            painter.setPen(colours.text);
            break;
        case Role::Equation:
            painter.setFont(labelFont);
            painter.setPen(colours.equation);
            break;
        case Role::Ruler:
        case Role::BandHeading:
        case Role::BandChainage:
        case Role::BandHeight:
        case Role::BandGround:
            painter.setFont(bandFont);
            painter.setPen(label.role == Role::BandHeading ? colours.text : colours.bandText);
            break;
        }
        // The height passed is the label font's, even for band texts; it matters only to labels of
        // several lines.
        drawLabel(painter, label, labelLine);
    }
}

}  // namespace

const ProfileColours& profileColours()
{
    static const ProfileColours colours;
    return colours;
}

QString emptyProfileText()
{
    return QStringLiteral("没有可画的纵断面。\n在路线窗口的「纵断面」页填入变坡点表，路线算出后这里显示纵断面图。");
}

plan::ProfileLayout profileLayoutOn(const QPaintDevice* device, plan::ScreenSize size, bool withGround, double unit)
{
    // The same font can measure differently on a screen and a printer, so the device decides how
    // much room the band takes.
    return plan::profileLayout(size, measuredFont(bandFontFor(unit), device), withGround, unit);
}

void paintProfile(QPainter& painter, const plan::ProfileViewModel* model, const plan::ProfileTransform& view,
                  plan::ScreenSize size, double unit)
{
    const ProfileColours& colours = profileColours();
    const QRectF whole(0, 0, size.width, size.height);
    // Must cover every pixel, even with no model: a QImage starts uninitialised, and the profile
    // widget tells Qt not to erase behind it.
    painter.fillRect(whole, colours.background);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (model == nullptr) {
        painter.setPen(colours.text);
        painter.setFont(labelFontFor(unit));
        painter.drawText(whole, Qt::AlignCenter, emptyProfileText());
        return;
    }
    plan::ProfileFrameRequest request;
    request.view = view;
    request.size = size;
    request.unit = unit;
    request.labelFont = measuredFont(labelFontFor(unit), painter.device());
    request.bandFont = measuredFont(bandFontFor(unit), painter.device());
    // The measured label height goes on as the line spacing, so text blocks are spaced by the font
    // metrics the frame was composed with.
    paintFrame(painter, plan::composeProfileFrame(*model, request), unit, request.labelFont.height);
}

}  // namespace tav
