#include "form1.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QFont>
#include <QKeySequence>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include "accessible_names.h"
#include "calculate_command.h"
#include "failure_message.h"
#include "regional_dates.h"
#include "report_text_edit.h"
#include "twip_scale.h"
#include "widget_calculator_window.h"

namespace tav {

namespace {

const QColor kLightGreen{192, 255, 192};
// The writing on the green, whatever the desktop's theme: black on the light
// green reads at 18 : 1, and the option buttons' circles stay light.
const QColor kTextOnGreen{0, 0, 0};
const QColor kBaseOnGreen{255, 255, 255};

// The window's client area and the strip below the results frame, where the
// credit line moves and the clock stands at the right end (twips).
constexpr int kClientWidth = 11160;
constexpr int kClientHeight = 9135;
constexpr int kStripTop = 8880;
constexpr float kCreditStartLeft = 240.0f;
constexpr int kClockRightMargin = 120;
constexpr int kClockLeftPadding = 60;
constexpr int kLabelGap = 30;

constexpr std::string_view kTurnPromptTitle = "信息提示";
constexpr std::string_view kTurnPromptText = "是否输入转向信息！";

// The green of the window with dark writing on it, the same under a light or
// a dark theme; every other colour is the application's.
QPalette greenPalette(const QWidget& form)
{
    QPalette palette = QApplication::palette(&form);
    palette.setColor(QPalette::Window, kLightGreen);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, kTextOnGreen);
    palette.setColor(QPalette::Base, kBaseOnGreen);
    return palette;
}

// The text boxes and buttons keep the system's colours under the window's
// green: each colour of their palette is set back to the application's, so
// none is taken from the window.
void keepSystemColours(QWidget& widget)
{
    const QPalette system = QApplication::palette(&widget);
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

// A length in pixels of the designed 96-dpi look, at the dpi of the widget.
int atWidgetDpi(const QWidget* widget, int pixelsAt96)
{
    const int dpi = widget != nullptr ? widget->logicalDpiX() : 96;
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
            rect.translate(atWidgetDpi(widget, kCaptionIndent) - rect.left(), -rect.top());
        } else if (sub == SC_GroupBoxFrame) {
            const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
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
        part.subControls = box->subControls & SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &part, painter, widget);
        if (box->text.isEmpty()) return;
        const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
        const int padding = atWidgetDpi(widget, kCaptionPadding);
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
        painter->setPen(QPen(option->palette.color(QPalette::Window).darker(150), 1.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
        painter->restore();
    }

private:
    // Pixels at 96 dpi.
    static constexpr int kCaptionIndent = 8;
    static constexpr int kCaptionPadding = 2;
};

// One for all frames of all windows, made with the first and ended with the
// application.
QStyle* frameStyle()
{
    static QPointer<FrameStyle> style;
    if (style.isNull()) {
        style = new FrameStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style.data();
}

QGroupBox* addFrame(QWidget& parent, const char* name, const QString& caption, QRect geometry)
{
    auto* frame = new QGroupBox(caption, &parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(geometry);
    frame->setStyle(frameStyle());
    return frame;
}

// Where a label stands next to its box.
enum class LabelTop {
    BelowBoxTop,  // 120 twips below the top of its box (first frame)
    LevelWithBox,
};

// A single-line input box with its default text and, to its left, the label
// that names it (its buddy, so that a screen reader reads the field's name).
QLineEdit* addField(QWidget& frame, const TwipScale& scale, const char* labelName, const QString& caption,
                    const char* boxName, const QString& defaultText, QRect boxGeometry, LabelTop labelTop)
{
    auto* box = new QLineEdit(defaultText, &frame);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setGeometry(boxGeometry);
    box->setCursorPosition(0);
    keepSystemColours(*box);

    auto* label = new QLabel(caption, &frame);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setBuddy(box);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const QSize hint = label->sizeHint();
    const int top = boxGeometry.top() + (labelTop == LabelTop::BelowBoxTop ? scale.pixels(120) : 0);
    const int gap = scale.pixels(kLabelGap);
    label->setGeometry(boxGeometry.left() - gap - hint.width(), top, hint.width(), hint.height());
    return box;
}

// The window's face: the system's user-interface face where it writes Chinese
// in a plain Hei style, else the common one of this kind; its figures are
// narrow enough for the longest coordinates to show whole in their boxes.
QFont windowFont()
{
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"), font.family()});
    font.setPointSizeF(9.0);
    return font;
}

// The buttons ask for the designed calligraphic face; where it is missing a
// Kai face of the same spirit stands in before the default.
QFont buttonFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("华文新魏"), QStringLiteral("STXinwei"), QStringLiteral("AR PL UKai CN"),
                      QStringLiteral("AR PL UKai TW")});
    font.setPointSizeF(14.25);
    font.setWeight(QFont::Normal);
    return font;
}

// A label of the strip sizes itself to its text, down to the window's bottom
// edge (the face's line gap below the writing may fall outside).
void fitIntoStrip(QLabel& label)
{
    label.adjustSize();
    label.resize(label.width(), std::min(label.height(), label.parentWidget()->height() - label.y()));
}

}  // namespace

const QString& Form1::creditText()
{
    static const QString text = QStringLiteral("Tavrelov 2.0 · 缓和曲线逐桩坐标计算");
    return text;
}

Form1::Form1(QWidget* parent)
    : QWidget(parent), marquee_(kCreditStartLeft), scale_(static_cast<double>(logicalDpiY()))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tavrelov2.0"));
    const QSize clientSize(scale_.pixels(kClientWidth), scale_.pixels(kClientHeight));
    setFixedSize(clientSize);

    setPalette(greenPalette(*this));
    setAutoFillBackground(true);

    setFont(windowFont());

    buildFrames();
    buildButtons();
    buildReportBoxes();
    buildStatusStrip();

    // The turn sign box lies on the top edge of the user frame and is never
    // shown; the turn options write into it and the calculation reads it.
    txti_ = new QLineEdit(this);
    txti_->setObjectName(QStringLiteral("txti"));
    txti_->setGeometry(twips(9480, 2520, 975, 180));
    keepSystemColours(*txti_);
    txti_->hide();

    calculatorWindow_ = std::make_unique<WidgetCalculatorWindow>(*this);

    arrangeTabOrder();
    connectCommands();
    addCalculateKey();
    nameControlsForScreenReaders(*this);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, clientSize, screen->availableGeometry()));
    txts_->setFocus(Qt::OtherFocusReason);
    timer1_->start();
}

Form1::~Form1() = default;

QRect Form1::twips(int left, int top, int width, int height) const
{
    return {scale_.pixels(left), scale_.pixels(top), scale_.length(left, width), scale_.length(top, height)};
}

int Form1::toPixels(float twipsValue) const
{
    return static_cast<int>(std::lround(twipsValue / scale_.twipsPerPixel()));
}

float Form1::toTwips(int pixels) const { return static_cast<float>(pixels) * scale_.twipsPerPixel(); }

void Form1::buildFrames()
{
    QGroupBox* frame1 = addFrame(*this, "Frame1", QStringLiteral("交点数据输入："), twips(240, 240, 9135, 1335));
    constexpr int row1 = 360;
    constexpr int row2 = 720;
    addField(*frame1, scale_, "Label2", QStringLiteral("桩号："), "txtK", QStringLiteral("3628.633"),
             twips(1080, row1, 1215, 270), LabelTop::BelowBoxTop);
    addField(*frame1, scale_, "Label3", QStringLiteral("X坐标："), "txtX", QStringLiteral("4041133.369"),
             twips(3120, row1, 1215, 270), LabelTop::BelowBoxTop);
    addField(*frame1, scale_, "Label4", QStringLiteral("Y坐标："), "txtY", QStringLiteral("495595.535"),
             twips(5160, row1, 1215, 270), LabelTop::BelowBoxTop);
    QLineEdit* txta = addField(*frame1, scale_, "Label5", QStringLiteral("转角α："), "txta", QStringLiteral("32.38497"),
                               twips(7440, row1, 1215, 270), LabelTop::BelowBoxTop);
    txta->setToolTip(QStringLiteral("34°56′42.7″输入34.56427"));
    addField(*frame1, scale_, "Label6", QStringLiteral("半径R："), "txtR", QStringLiteral("1100"),
             twips(1080, row2, 1215, 270), LabelTop::BelowBoxTop);
    addField(*frame1, scale_, "Label7", QStringLiteral("ls1："), "txtls1", QStringLiteral("180"), twips(3120, row2, 1215, 270),
             LabelTop::BelowBoxTop);
    addField(*frame1, scale_, "Label8", QStringLiteral("ls2："), "txtls2", QStringLiteral("120"), twips(5160, row2, 1215, 270),
             LabelTop::BelowBoxTop);
    txts_ = addField(*frame1, scale_, "Label1", QStringLiteral("桩距："), "txts", QStringLiteral("10"),
                     twips(7440, row2, 1215, 270), LabelTop::BelowBoxTop);
    txts_->installEventFilter(this);

    QGroupBox* frm2 = addFrame(*this, "frm2", QStringLiteral("转向："), twips(9600, 240, 1335, 1335));
    opn1_ = new QRadioButton(QStringLiteral("左转"), frm2);
    opn1_->setObjectName(QStringLiteral("opn1"));
    opn1_->setGeometry(twips(360, 360, 735, 255));
    opn2_ = new QRadioButton(QStringLiteral("右转"), frm2);
    opn2_->setObjectName(QStringLiteral("opn2"));
    opn2_->setGeometry(twips(360, 720, 735, 255));
    // Siblings in one frame: choosing one clears the other.

    QGroupBox* frame2 = addFrame(*this, "Frame2", QStringLiteral("前HZ点数据输入："), twips(240, 1680, 10695, 735));
    addField(*frame2, scale_, "Label11", QStringLiteral("桩号："), "txtKf", QStringLiteral("2845.918"),
             twips(1080, 360, 1455, 270), LabelTop::LevelWithBox);
    addField(*frame2, scale_, "Label9", QStringLiteral("X坐标："), "txtXf", QStringLiteral("4040357.574"),
             twips(4440, 360, 1695, 270), LabelTop::LevelWithBox);
    addField(*frame2, scale_, "Label10", QStringLiteral("Y坐标："), "txtYf", QStringLiteral("495491.689"),
             twips(8640, 360, 1575, 270), LabelTop::LevelWithBox);

    QGroupBox* frame5 = addFrame(*this, "Frame5", QStringLiteral("边桩数据输入："), twips(240, 2520, 5655, 735));
    addField(*frame5, scale_, "Label14", QStringLiteral("左边桩距："), "TxtZBJ", QStringLiteral("12.25"),
             twips(1440, 360, 855, 270), LabelTop::LevelWithBox);
    addField(*frame5, scale_, "Label15", QStringLiteral("右边桩距："), "TxtYBJ", QStringLiteral("12.25"),
             twips(4440, 360, 855, 270), LabelTop::LevelWithBox);

    QGroupBox* frame4 = addFrame(*this, "Frame4", QStringLiteral("用户信息输入："), twips(6120, 2520, 4815, 735));
    addField(*frame4, scale_, "Label13", QStringLiteral("项目名称："), "txtnam1", QStringLiteral("×高速公路×段"),
             twips(960, 360, 1695, 270), LabelTop::LevelWithBox);
    addField(*frame4, scale_, "Label12", QStringLiteral("计算："), "txtnam2", QStringLiteral("×××"),
             twips(3360, 360, 975, 270), LabelTop::LevelWithBox);
}

void Form1::buildButtons()
{
    const QFont font = buttonFont();
    cmd2_ = new QPushButton(QStringLiteral("清       屏"), this);
    cmd2_->setObjectName(QStringLiteral("cmd2"));
    cmd2_->setGeometry(twips(240, 3480, 5295, 465));
    cmd1_ = new QPushButton(QStringLiteral("计       算"), this);
    cmd1_->setObjectName(QStringLiteral("cmd1"));
    cmd1_->setGeometry(twips(5880, 3480, 5055, 465));
    for (QPushButton* button : {cmd1_, cmd2_}) {
        button->setFont(font);
        button->setAutoDefault(false);
        keepSystemColours(*button);
    }
}

void Form1::buildReportBoxes()
{
    QGroupBox* frame3 = addFrame(*this, "Frame3", QStringLiteral("计算结果显示："), twips(240, 4080, 10695, 4695));
    struct Place {
        const char* name = nullptr;
        QRect geometry;
    };
    const Place places[] = {
        {"txtkpt", twips(120, 240, 10455, 1575)},
        {"txtrlt", twips(120, 1920, 10455, 2655)},
    };
    for (const Place& place : places) {
        auto* box = new ReportTextEdit(frame3);
        box->setObjectName(QString::fromLatin1(place.name));
        box->setGeometry(place.geometry);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Tab moves on to the next control, as in every other box.
        box->setTabChangesFocus(true);
        keepSystemColours(*box);
    }
}

void Form1::buildStatusStrip()
{
    lbl1_ = new QLabel(creditText(), this);
    lbl1_->setObjectName(QStringLiteral("lbl1"));
    lbl1_->move(toPixels(kCreditStartLeft), scale_.pixels(kStripTop));
    fitIntoStrip(*lbl1_);

    // The clock stands at the right end of the strip, in front of the credit
    // line and on the window's background, so the line passes behind it.
    lbtime_ = new QLabel(this);
    lbtime_->setObjectName(QStringLiteral("lbtime"));
    lbtime_->setAutoFillBackground(true);
    lbtime_->setContentsMargins(scale_.pixels(kClockLeftPadding), 0, 0, 0);
    placeClock();
    lbtime_->raise();

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(1000);
}

void Form1::placeClock()
{
    lbtime_->adjustSize();
    lbtime_->move(width() - scale_.pixels(kClockRightMargin) - lbtime_->width(), scale_.pixels(kStripTop));
    fitIntoStrip(*lbtime_);
}

void Form1::arrangeTabOrder()
{
    const char* const order[] = {
        "txts", "txtK",   "txtX",    "txtY",   "txta", "txtR", "txtls1", "txtls2", "txtXf", "txtYf",
        "txtKf", "txtkpt", "txtrlt", "cmd1", "txtnam2", "txtnam1", "opn2", "opn1", "TxtZBJ", "TxtYBJ", "cmd2",
    };
    QWidget* previous = nullptr;
    for (const char* name : order) {
        auto* widget = findChild<QWidget*>(QString::fromLatin1(name));
        Q_ASSERT_X(widget != nullptr, "Form1::setTabOrder", name);
        if (previous != nullptr) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void Form1::connectCommands()
{
    connect(cmd1_, &QPushButton::clicked, this, &Form1::calculate);
    connect(cmd2_, &QPushButton::clicked, this, &Form1::clear);
    connect(opn1_, &QRadioButton::clicked, this, [this] { txti_->setText(QStringLiteral("-1")); });
    connect(opn2_, &QRadioButton::clicked, this, [this] { txti_->setText(QStringLiteral("1")); });
    connect(timer1_, &QTimer::timeout, this, &Form1::timer1Tick);
    connect(timer2_, &QTimer::timeout, this, &Form1::timer2Tick);
    // Every press on a button or option passes the window first: one that
    // takes the focus from the stake interval box is held back (see
    // filterButtonPress).
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) button->installEventFilter(this);
}

// Ctrl+Return (or Ctrl+Enter on the keypad) anywhere in the window presses
// 计算 as a click on it would: from the stake interval box the press is held
// back for the turn prompt, as a click is, and the next one calculates. The
// focus stays where the user types.
void Form1::addCalculateKey()
{
    auto* key = new QAction(this);
    key->setObjectName(QStringLiteral("calculateKey"));
    key->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    key->setShortcutContext(Qt::WindowShortcut);
    addAction(key);
    connect(key, &QAction::triggered, this, [this] {
        if (!holdBackPress(*cmd1_, Qt::ShortcutFocusReason)) cmd1_->click();
    });
}

void Form1::calculate()
{
    CalculateOutcome outcome = runCalculateCommand(*calculatorWindow_);
    if (outcome.end == CalculateOutcome::End::Completed) setLastResult(std::move(outcome.result));
    // A press that asked for the stake interval wrote nothing and changes
    // nothing; one that failed leaves reports without a whole result.
    if (outcome.end != CalculateOutcome::End::Failed) return;
    setLastResult(nullptr);
    // The failure is reported and the window goes on; the reports keep what
    // the command appended before it stopped.
    // The message says what to correct, and the focus is then in that box
    // with its text selected, ready to be typed over.
    showModalMessage(*this, QMessageBox::Critical, toQString(kFailureTitle),
                     toQString(failureMessage(outcome.failure, outcome.site, outcome.failureBoxText)));
    focusBoxToCorrect(*this, outcome.site.box);
}

void Form1::clear()
{
    runClearCommand(*calculatorWindow_);
    setLastResult(nullptr);
}

void Form1::setLastResult(std::shared_ptr<const CurveResult> result)
{
    lastResult_ = std::move(result);
    emit lastResultChanged();
}

std::string Form1::outputDecimalSeparator() const { return calculatorWindow_->decimalSeparator(); }

std::vector<QWidget*> Form1::outputReportBoxes() const
{
    return {&calculatorWindow_->reportBox(ReportBox::txtkpt), &calculatorWindow_->reportBox(ReportBox::txtrlt)};
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txts_ && event->type() == QEvent::FocusOut) {
        // Leaving the stake interval box for another control of this window
        // reminds the user to set the turn direction, every time; the window
        // losing activation or a popup (a context menu) is not leaving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next != nullptr &&
            next != txts_ && isAncestorOf(next) && !turnPromptPending_) {
            turnPromptPending_ = true;
            // Shown once the focus change is complete, not from inside it.
            QMetaObject::invokeMethod(this, &Form1::showTurnPrompt, Qt::QueuedConnection);
        }
        return false;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(watched)) return filterButtonPress(*button, *event);
    return QWidget::eventFilter(watched, event);
}

// A press on a button or option while the stake interval box has the focus
// (or that has just taken the focus from it) is consumed: the focus moves to
// the button, which brings up the turn prompt, and the press does nothing
// more, whether the mouse is released at once or held until after the prompt.
// The calculate and clear buttons then need a second click, after the user
// has checked the turn direction; a turn option is the answer to the prompt
// and is chosen when the prompt has been closed.
bool Form1::filterButtonPress(QAbstractButton& button, QEvent& event)
{
    if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonDblClick) return false;
    if (static_cast<QMouseEvent&>(event).button() != Qt::LeftButton) return false;
    return holdBackPress(button, Qt::MouseFocusReason);
}

bool Form1::holdBackPress(QAbstractButton& button, Qt::FocusReason reason)
{
    const bool fromStakeInterval = QApplication::focusWidget() == txts_;
    if (!fromStakeInterval && !turnPromptPending_) return false;
    if (fromStakeInterval) button.setFocus(reason);
    if (&button == opn1_ || &button == opn2_) heldBackChoice_ = &button;
    return true;
}

void Form1::showTurnPrompt()
{
    calculatorWindow_->showMessage(kTurnPromptTitle, kTurnPromptText);
    turnPromptPending_ = false;
    if (QAbstractButton* choice = heldBackChoice_.data()) {
        heldBackChoice_.clear();
        choice->click();
    }
}

void Form1::timer1Tick()
{
    lbtime_->setText(regionalShortDateTime(QLocale::system(), QDateTime::currentDateTime()));
    placeClock();
    const bool turns = marquee_.timer1Tick(toTwips(lbl1_->width()), toTwips(frameGeometry().width()));
    lbl1_->move(toPixels(marquee_.left()), lbl1_->y());
    if (turns) {
        timer2_->start();
        timer1_->stop();
    }
}

void Form1::timer2Tick()
{
    const bool turns = marquee_.timer2Tick();
    lbl1_->move(toPixels(marquee_.left()), lbl1_->y());
    if (turns) {
        timer1_->start();
        timer2_->stop();
    }
}

}  // namespace tav
