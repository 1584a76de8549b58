// The single-curve window's strip below the results frame: the credit line
// that swings along it and the clock at its right end, moved by the two
// timers.

#include "form1.h"

#include <algorithm>

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QTimer>

#include "form1_measures.h"
#include "regional_dates.h"

namespace tav {

namespace {

using form1_measures::kClockLeftPadding;
using form1_measures::kClockRightMargin;
using form1_measures::kCreditStartLeft;
using form1_measures::kStripTop;

// A label of the strip sizes itself to its text, down to the window's bottom
// edge (the face's line gap below the writing may fall outside).
void fitIntoStrip(QLabel& label)
{
    label.adjustSize();
    label.resize(label.width(), std::min(label.height(), label.parentWidget()->height() - label.y()));
}

}  // namespace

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
