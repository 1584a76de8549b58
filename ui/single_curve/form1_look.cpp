/*
 * Supplies the palettes, the fonts and the group box style that give the window its look. The
 * green palette is set on the window and reaches the child widgets through Qt's palette
 * inheritance; keepSystemColours stops it at each widget it is called on. The shared frame style
 * first moves the caption and frame rectangles, then paints frame, caption background and caption
 * in that order, relying on those rectangles. Its caption measures are pixels at 96 dpi, scaled to
 * the widget's own dpi.
 */
#include "form1_look.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

#include "twip_scale.h"

namespace tav {

namespace {

const QColor kLightGreen{192, 255, 192};
// The writing on the green, whatever the desktop's theme: black on the light
// green reads at 18 : 1, and the option buttons' circles stay light.
const QColor kTextOnGreen{0, 0, 0};
const QColor kBaseOnGreen{255, 255, 255};

// A length in pixels of the designed 96-dpi look, at the dpi of the widget.
int atWidgetDpi(const QWidget* widget, int pixelsAt96)
{
    // Without a widget the length is taken at 96 dpi, that is, unchanged.
    const int dpi = widget != nullptr ? widget->logicalDpiX() : 96;
    // A pixel at 96 dpi is 1440 / 96 = 15 twips: 8 pixels become 120 twips, which at 144 dpi are
    // 12 pixels.
    return TwipScale(dpi).pixels(pixelsAt96 * 15);
}

// The frames' look: the caption sits on the frame's top edge, on the
// window's background, so the frame keeps the whole of its designed height
// for its fields. Everything else is drawn by the application's style.
class FrameStyle final : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_GroupBox) return rect;
        if (sub == SC_GroupBoxLabel) {
            // Keeps the caption's size and moves it to the indent and to the very top: a rectangle
            // at (10, 3) with an indent of 8 moves by (-2, -3).
            rect.translate(atWidgetDpi(widget, kCaptionIndent) - rect.left(), -rect.top());
        } else if (sub == SC_GroupBoxFrame) {
            // Asks this same method for the label, so the frame follows the caption's moved place
            // rather than the base style's.
            const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
            // The line runs through the middle of the caption: one 16 pixels high at the top edge
            // has its centre at 7. The bottom edge stays where the base style put it.
            rect.setTop(label.center().y());
            rect.setLeft(option->rect.left());
        }
        return rect;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || box == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionGroupBox part(*box);
        // Each pass hands the base style a single part, so the caption's background can be painted
        // between frame and text.
        part.subControls = box->subControls & SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &part, painter, widget);
        // With no caption the frame's top line stays unbroken.
        if (box->text.isEmpty()) return;
        const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
        const int padding = atWidgetDpi(widget, kCaptionPadding);
        // Covers the frame's line behind the caption, which would otherwise run through the
        // writing. It must come after the frame and before the text.
        painter->fillRect(label.adjusted(-padding, 0, padding, 0), option->palette.window());
        part.subControls = box->subControls & SC_GroupBoxLabel;
        QProxyStyle::drawComplexControl(control, &part, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_FrameGroupBox) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // A thin line a shade darker than the background it stands on.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Taken from the palette, so the line suits whatever background the frame has; darker(150)
        // divides the brightness by 1.5, from 255 to 170 on the green.
        painter->setPen(QPen(option->palette.color(QPalette::Window).darker(150), 1.0));
        painter->setBrush(Qt::NoBrush);
        // A pen one pixel wide reaches half a pixel to each side of its path, so the inset of 0.5
        // keeps the line sharp and inside the rectangle.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
        // The caption is drawn afterwards with the same painter and must not inherit this pen or
        // antialiasing.
        painter->restore();
    }

private:
    // Pixels at 96 dpi.
    static constexpr int kCaptionIndent = 8;
    static constexpr int kCaptionPadding = 2;
};

}  // namespace

QPalette greenPalette(const QWidget& form)
{
    QPalette palette = QApplication::palette(&form);
    palette.setColor(QPalette::Window, kLightGreen);
    // Without a colour group, setColor sets the active, inactive and disabled groups alike, so
    // disabled writing is black too.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, kTextOnGreen);
    palette.setColor(QPalette::Base, kBaseOnGreen);
    return palette;
}

void keepSystemColours(QWidget& widget)
{
    const QPalette system = QApplication::palette(&widget);
    // Starts from an empty palette because a widget inherits the roles not marked as set; setting
    // each one in each group marks it, which merely passing on the application's palette would not
    // guarantee.
    QPalette palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourGroup = static_cast<QPalette::ColorGroup>(group);
            const auto colourRole = static_cast<QPalette::ColorRole>(role);
            palette.setColor(colourGroup, colourRole, system.color(colourGroup, colourRole));
        }
    }
    widget.setPalette(palette);
}

QStyle* frameStyle()
{
    // The pointer turns null when the application deletes the style, so a later application object
    // gets a new one instead of a dangling pointer.
    static QPointer<FrameStyle> style;
    if (style.isNull()) {
        style = new FrameStyle;
        // Widgets do not own their style, so the application object does; it must exist before the
        // first call.
        style->setParent(QCoreApplication::instance());
    }
    return style.data();
}

QFont windowFont()
{
    QFont font = QApplication::font();
    // Families are tried in order, with the system's own last; font.family() is read before
    // setFamilies replaces it.
    font.setFamilies({QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"), font.family()});
    font.setPointSizeF(9.0);
    return font;
}

QFont buttonFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("华文新魏"), QStringLiteral("STXinwei"), QStringLiteral("AR PL UKai CN"),
                      QStringLiteral("AR PL UKai TW")});
    // 14.25 points are 19 pixels at 96 dpi.
    font.setPointSizeF(14.25);
    font.setWeight(QFont::Normal);
    return font;
}

}  // namespace tav
