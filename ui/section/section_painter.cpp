/*
 * Paints a road's cross-section with a title and two lines of notes above it, or a centred text
 * when there is no drawing. paintSection measures the fonts on the painter's device, has
 * composeSectionFrame lay out the drawing below the notes, and drawFrame then strokes that layout
 * at the positions given. Fonts, pen widths and gaps are multiples of one unit, so a device of
 * another resolution needs only another unit.
 */
#include "section_painter.h"

#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include "painter_measures.h"
#include "plan_painter.h"
#include "section_frame.h"

namespace tav {

namespace {

struct Fonts {
    QFont title;
    QFont notes;
    QFont labels;
    QFont points;
};

Fonts fontsFor(double unit)
{
    Fonts fonts{planFont(), planFont(), planFont(), planFont()};
    // Pixel sizes follow the unit alone and not the device's dots per inch. They are rounded to
    // whole pixels, 17 * 1.5 = 25.5 giving 26, and the unit must be large enough that the
    // smallest, 11 * unit, does not round to 0, which QFont does not accept.
    fonts.title.setPixelSize(static_cast<int>(std::lround(17 * unit)));
    fonts.title.setBold(true);
    fonts.notes.setPixelSize(static_cast<int>(std::lround(13 * unit)));
    fonts.labels.setPixelSize(static_cast<int>(std::lround(11 * unit)));
    fonts.points.setPixelSize(static_cast<int>(std::lround(12 * unit)));
    fonts.points.setBold(true);
    return fonts;
}

QPen surfacePen(plan::SurfacePart part, const SectionColours& colours, double unit)
{
    switch (part) {
    case plan::SurfacePart::Median: return {colours.median, 2 * unit};
    case plan::SurfacePart::Carriageway: return {colours.carriageway, 2.4 * unit};
    case plan::SurfacePart::Widening: return {colours.widening, 2.8 * unit};
    case plan::SurfacePart::Shoulder: return {colours.shoulder, 2.2 * unit};
    }
    // Reached only by a value outside the four parts. The switch has no default, so a compiler can
    // warn when a new part is not handled.
    return {colours.carriageway, 2 * unit};
}

void drawLabel(QPainter& painter, const plan::SectionLabel& label)
{
    drawTextInBox(painter, label.box, QString::fromStdString(label.text));
}

// The order of drawing is the stacking order: guides lie under the surface, points and dimensions
// over it, and the labels come last so that no line crosses their text.
void drawFrame(QPainter& painter, const plan::SectionFrame& frame, const Fonts& fonts, const SectionColours& colours,
               double u)
{
    // Guides under the surface: the centre line and the design height's line.
    QPen centre(colours.guide, 1 * u, Qt::DashDotLine);
    painter.setPen(centre);
    painter.drawLine(qt(frame.centreLine.a), qt(frame.centreLine.b));
    QPen design(colours.design, 1.2 * u, Qt::DashLine);
    painter.setPen(design);
    painter.drawLine(qt(frame.designLine.a), qt(frame.designLine.b));
    // Where the design height lies: a triangle standing on its point.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.design);
    for (const plan::ScreenPoint& p : frame.designPlaces) {
        QPolygonF mark;
        // The first corner is the design point and the other two lie above it, since y grows
        // downwards: at unit 1 a point at (100, 50) has its upper corners at (95, 42) and (105,
        // 42).
        mark << QPointF(p.x, p.y) << QPointF(p.x - 5 * u, p.y - 8 * u) << QPointF(p.x + 5 * u, p.y - 8 * u);
        painter.drawPolygon(mark);
    }
    painter.setBrush(Qt::NoBrush);

    for (const plan::SurfaceSegment& segment : frame.surface) {
        QPen pen = surfacePen(segment.part, colours, u);
        // Each segment is a line of its own; round caps close the notches where two meet at an
        // angle.
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(qt(segment.line.a), qt(segment.line.b));
    }
    painter.setPen(QPen(colours.carriageway, 1 * u));
    // Filled with the background, so the surface line does not show through the small circles. The
    // brush is taken off again afterwards.
    painter.setBrush(colours.background);
    for (const plan::ScreenPoint& p : frame.points) painter.drawEllipse(qt(p), 2.5 * u, 2.5 * u);
    painter.setBrush(Qt::NoBrush);

    painter.setPen(QPen(colours.guide, 0.8 * u));
    for (const plan::ScreenSegment& line : frame.leaders) painter.drawLine(qt(line.a), qt(line.b));
    for (const plan::ScreenSegment& line : frame.dimensions) painter.drawLine(qt(line.a), qt(line.b));
    painter.setPen(QPen(colours.text, 1.2 * u));
    for (const plan::ScreenSegment& line : frame.slopeArrows) painter.drawLine(qt(line.a), qt(line.b));

    // The measured points: a cross each, and a dotted line to the design
    // surface, coloured by 填 or 挖.
    const double r = 4 * u;
    for (const plan::MeasuredMark& mark : frame.measured) {
        // fill counts only when there is a design height to compare with; without one the cross
        // takes the guide colour and gets no dotted line.
        const QColor colour = !mark.hasDesign ? colours.guide : mark.fill ? colours.fill : colours.cut;
        if (mark.hasDesign) {
            painter.setPen(QPen(colour, 1.2 * u, Qt::DotLine));
            painter.drawLine(qt(mark.toDesign.a), qt(mark.toDesign.b));
        }
        // Replaces the dotted pen, so the cross itself is solid.
        painter.setPen(QPen(colour, 2 * u));
        painter.drawLine(QPointF(mark.at.x - r, mark.at.y - r), QPointF(mark.at.x + r, mark.at.y + r));
        painter.drawLine(QPointF(mark.at.x - r, mark.at.y + r), QPointF(mark.at.x + r, mark.at.y - r));
    }

    for (const plan::SectionLabel& label : frame.labels) {
        const bool point = label.role == plan::SectionLabelRole::Measured;
        // Must be the same fonts whose measures went into the frame request, or the texts would
        // not fit the boxes laid out for them.
        painter.setFont(point ? fonts.points : fonts.labels);
        painter.setPen(colours.text);
        drawLabel(painter, label);
    }
}

}  // namespace

const SectionColours& sectionColours()
{
    // Made on the first call and kept until the program ends, so callers may hold the reference.
    static const SectionColours colours;
    return colours;
}

QString emptySectionText()
{
    return QStringLiteral("没有可画的横断面。\n在路线窗口算出路线后，输入桩号，或在平面图上单击路线。");
}

void paintSection(QPainter& painter, const std::optional<plan::SectionDrawing>& drawing, QSizeF size,
                  const SectionPaintOptions& options, const QString& emptyText)
{
    const SectionColours& colours = sectionColours();
    const double u = options.unit;
    const QRectF area(QPointF(0, 0), size);
    // Filled before the test for a drawing, so the empty text also stands on a fresh background.
    painter.fillRect(area, colours.background);
    const Fonts fonts = fontsFor(u);
    if (!drawing) {
        painter.setFont(fonts.notes);
        painter.setPen(colours.text);
        painter.drawText(area, Qt::AlignCenter, emptyText);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);

    // The title and two lines of notes over the drawing: the curve's, then
    // the design height, the exaggeration and the measured points.
    QPaintDevice* device = painter.device();
    // The metrics are taken for the painter's device, as the same font can measure differently on
    // screen and on paper.
    const QFontMetricsF titleMetrics(fonts.title, device);
    const QFontMetricsF noteMetrics(fonts.notes, device);
    const double margin = 12 * u;
    plan::SectionFrameRequest request;
    request.viewport = {size.width(), size.height()};
    request.font = measuredFont(fonts.labels, device);
    request.pointFont = measuredFont(fonts.points, device);
    request.unit = u;
    // Keeps room for the title and both note lines, even if one is empty. At unit 1, with a title
    // 20 high and notes 16 high, this is 12 + 20 + 32 + 8 = 72; the notes end at 66, which leaves
    // 6 above the drawing.
    request.top = margin + titleMetrics.height() + 2 * noteMetrics.height() + 8 * u;
    // Composed before the notes are written, because the exaggeration named in the second line is
    // known only from the frame.
    const plan::SectionFrame frame = plan::composeSectionFrame(*drawing, request);

    painter.setFont(fonts.title);
    painter.setPen(colours.text);
    painter.drawText(QRectF(margin, margin, size.width() - 2 * margin, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, options.title);
    QStringList first;
    for (const std::string& note : plan::sectionNotes(*drawing)) first.append(QString::fromStdString(note));
    QStringList second{QString::fromStdString(plan::designHeightNote(*drawing))};
    // Empty notes are left out, so the joined line has no stray ；.
    for (const std::string& note : {plan::exaggerationNote(frame.exaggeration), plan::measuredNote(*drawing)})
        if (!note.empty()) second.append(QString::fromStdString(note));
    painter.setFont(fonts.notes);
    double y = margin + titleMetrics.height() + 2 * u;
    // y moves on even after an empty first line, so the second keeps its place from one section to
    // the next.
    for (const QStringList* line : {&first, &second}) {
        painter.drawText(QRectF(margin, y, size.width() - 2 * margin, noteMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line->join(QStringLiteral("；")));
        y += noteMetrics.height();
    }
    drawFrame(painter, frame, fonts, colours, u);
}

}  // namespace tav
