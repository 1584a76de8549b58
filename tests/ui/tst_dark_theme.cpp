// The window under a dark desktop theme: the writing on its light green
// stays dark and readable, the text boxes and buttons follow the theme.

#include <algorithm>
#include <cmath>
#include <memory>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "window_under_test.h"

using tav::test::WindowUnderTest;

namespace {

const QColor kLightGreen{192, 255, 192};

// A dark theme as desktops set it: light writing on dark grey.
QPalette darkPalette()
{
    QPalette palette;
    const QColor dark(53, 53, 53);
    const QColor darker(35, 35, 35);
    const QColor light(240, 240, 240);
    palette.setColor(QPalette::Window, dark);
    palette.setColor(QPalette::WindowText, light);
    palette.setColor(QPalette::Base, darker);
    palette.setColor(QPalette::AlternateBase, dark);
    palette.setColor(QPalette::Text, light);
    palette.setColor(QPalette::Button, dark);
    palette.setColor(QPalette::ButtonText, light);
    palette.setColor(QPalette::ToolTipBase, dark);
    palette.setColor(QPalette::ToolTipText, light);
    return palette;
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black and
// white), by their relative luminance as the accessibility guidelines define it.
double relativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast with the green of any pixel in `area` of the image:
// that of the writing's solid middle, not of its smoothed edges.
double strongestContrastWithGreen(const QImage& image, QRect area)
{
    double strongest = 1.0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, contrast(image.pixelColor(x, y), kLightGreen));
    return strongest;
}

constexpr double kReadable = 4.5;

}  // namespace

class DarkThemeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setPalette(darkPalette());
        window_ = std::make_unique<WindowUnderTest>();
    }
    void cleanupTestCase()
    {
        window_->finish();
        window_.reset();
    }

    void writingOnTheGreenIsDark();
    void textBoxesAndButtonsFollowTheTheme();

private:
    std::unique_ptr<WindowUnderTest> window_;
};

// Every label, frame caption and option caption, and the credit line: their
// colours contrast with the green by at least 4.5 : 1, and so does what is
// drawn of their text.
void DarkThemeTest::writingOnTheGreenIsDark()
{
    tav::Form1& form = window_->form();
    QCOMPARE(form.palette().color(QPalette::Window), kLightGreen);
    const QImage image = form.grab().toImage();
    int looked = 0;
    const auto check = [&](QWidget& widget, QRect textArea) {
        const QString name = widget.objectName();
        const QPalette& palette = widget.palette();
        QCOMPARE(palette.color(QPalette::Window), kLightGreen);
        // Labels and options write in the window text colour, frame
        // captions in the text colour.
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text}) {
            const double ratio = contrast(palette.color(role), kLightGreen);
            QVERIFY2(ratio >= kReadable, qPrintable(QStringLiteral("%1: colour contrast %2").arg(name).arg(ratio)));
        }
        const QRect inWindow(widget.mapTo(&form, textArea.topLeft()), textArea.size());
        const double drawn = strongestContrastWithGreen(image, inWindow);
        QVERIFY2(drawn >= kReadable, qPrintable(QStringLiteral("%1: drawn contrast %2").arg(name).arg(drawn)));
        ++looked;
    };
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        check(*label, label->contentsRect());
    }
    for (QGroupBox* frame : form.findChildren<QGroupBox*>())
        check(*frame, QRect(0, 0, frame->width(), frame->fontMetrics().height()));
    for (QRadioButton* option : form.findChildren<QRadioButton*>()) {
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        check(*option, option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option));
    }
    // 15 field labels and the credit line, six frames, two options.
    QCOMPARE(looked, 24);
}

// The boxes the user types into and the buttons keep the theme's own
// colours, light writing on dark.
void DarkThemeTest::textBoxesAndButtonsFollowTheTheme()
{
    const QPalette theme = darkPalette();
    tav::Form1& form = window_->form();
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(widget) && !qobject_cast<QPlainTextEdit*>(widget) &&
            !qobject_cast<QPushButton*>(widget))
            continue;
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button, QPalette::ButtonText})
            QVERIFY2(widget->palette().color(role) == theme.color(role), qPrintable(widget->objectName()));
    }
    const QImage image = form.grab().toImage();
    auto* txtrlt = window_->report("txtrlt");
    QCOMPARE(image.pixelColor(txtrlt->mapTo(&form, QPoint(60, 60))), theme.color(QPalette::Base));
}

QTEST_MAIN(DarkThemeTest)
#include "tst_dark_theme.moc"
