// The single-curve window made: its frames, strip and hidden turn sign box
// in place, the tab order, the commands of its buttons, options, timers and
// Ctrl+Return; and what 计算 and 清屏 leave behind as the last result.

#include "form1.h"

#include <cmath>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "accessible_names.h"
#include "calculate_command.h"
#include "failure_message.h"
#include "form1_look.h"
#include "form1_measures.h"
#include "twip_scale.h"
#include "widget_calculator_window.h"

namespace tav {

using form1_measures::kClientHeight;
using form1_measures::kClientWidth;
using form1_measures::kCreditStartLeft;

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

}  // namespace tav
