// The clock and the credit line on the real window with its real timers.

#include <memory>

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include "regional_dates.h"
#include "window_under_test.h"

using tav::test::twipsAtDpi;
using tav::test::WindowUnderTest;

namespace {

// Records every left edge the credit line is moved to.
class MoveRecorder final : public QObject {
public:
    explicit MoveRecorder(QWidget& widget) { widget.installEventFilter(this); }
    QList<int> lefts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move) lefts.append(static_cast<QWidget*>(watched)->x());
        return false;
    }
};

}  // namespace

class ClockTest : public QObject {
    Q_OBJECT

private slots:
    void init() { window_ = std::make_unique<WindowUnderTest>(); }
    void cleanup()
    {
        window_->finish();
        window_.reset();
    }

    void firstTickShowsTheTimeAndStepsTheLine();
    void clockStandsInFrontOfTheLineAtTheRightOfTheStrip();
    void exactlyOneTimerRunsThroughTheTurns();

private:
    std::unique_ptr<WindowUnderTest> window_;
};

// For the first second the clock is empty; the first tick of Timer1 fills it
// with the date and time and moves the line from 240 to 340 twips (16 to 23 px
// at 96 dpi).
void ClockTest::firstTickShowsTheTimeAndStepsTheLine()
{
    auto* lbtime = window_->find<QLabel>("lbtime");
    auto* lbl1 = window_->find<QLabel>("lbl1");
    const QDateTime opened = QDateTime::currentDateTime();
    QVERIFY(lbtime->text().isEmpty());
    QCOMPARE(lbl1->x(), twipsAtDpi(window_->form(), 240));

    QTRY_VERIFY_WITH_TIMEOUT(!lbtime->text().isEmpty(), 3000);
    const QDateTime ticked = QDateTime::currentDateTime();
    QVERIFY2(opened.msecsTo(ticked) >= 900, "the first tick comes a second after the window opens");
    QCOMPARE(lbl1->x(), twipsAtDpi(window_->form(), 340));
    QStringList possible;
    // The tick fell somewhere between the two readings; under load they can be
    // seconds apart, so every second between them is a time the clock may show.
    for (QDateTime at = opened; at <= ticked.addSecs(1); at = at.addSecs(1))
        possible.append(tav::regionalShortDateTime(QLocale::system(), at));
    QVERIFY2(possible.contains(lbtime->text()), qPrintable(lbtime->text()));
}

void ClockTest::clockStandsInFrontOfTheLineAtTheRightOfTheStrip()
{
    tav::Form1& form = window_->form();
    auto* lbtime = window_->find<QLabel>("lbtime");
    QTRY_VERIFY_WITH_TIMEOUT(!lbtime->text().isEmpty(), 3000);
    const QRect clock = lbtime->geometry();
    const QWidget* results = window_->find<QWidget>("Frame3");
    QVERIFY(clock.top() > results->geometry().bottom());
    QVERIFY(clock.right() < form.width());
    QVERIFY(clock.left() > form.width() / 2);
    // The whole text shows, and the whole clock is inside the window.
    QVERIFY(lbtime->fontMetrics().horizontalAdvance(lbtime->text()) <= lbtime->contentsRect().width());
    QVERIFY(lbtime->fontMetrics().ascent() + lbtime->fontMetrics().descent() <= lbtime->height());
    QVERIFY(form.rect().contains(clock));
    QVERIFY(lbtime->autoFillBackground());
    // The line passing under it is hidden by it, not drawn over it.
    auto* lbl1 = window_->find<QLabel>("lbl1");
    lbl1->move(clock.left() - 10, lbl1->y());
    QCOMPARE(form.childAt(clock.center()), lbtime);
}

// With short intervals and a credit line wider than the window (so that every
// rightward tick turns), the line swings 340 -> 240 -> 140 -> 40 -> -60 twips
// and then between -60 and 40, exactly one timer on at any moment; the clock
// is not refreshed while the line moves left.
void ClockTest::exactlyOneTimerRunsThroughTheTurns()
{
    auto* timer1 = window_->find<QTimer>("Timer1");
    auto* timer2 = window_->find<QTimer>("Timer2");
    auto* lbl1 = window_->find<QLabel>("lbl1");
    auto* lbtime = window_->find<QLabel>("lbtime");
    lbl1->setText(tav::Form1::creditText().repeated(6));
    lbl1->adjustSize();
    QVERIFY(lbl1->width() > window_->form().width());
    timer1->setInterval(15);
    timer2->setInterval(15);
    timer1->start();
    MoveRecorder moves(*lbl1);

    const QString marker = QStringLiteral("moving left");
    int bothOrNeither = 0;
    int leftwardPhases = 0;
    bool refreshedWhileMovingLeft = false;
    bool refreshedAfterTurningBack = false;
    bool movingLeft = false;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&] {
        if (timer1->isActive() == timer2->isActive()) ++bothOrNeither;
        if (!timer2->isActive()) {
            movingLeft = false;
            return;
        }
        if (!movingLeft) {
            // A leftward run begins; the Timer1 tick that turned the line
            // refreshed the clock over the marker of the run before.
            if (leftwardPhases > 0 && lbtime->text() != marker) refreshedAfterTurningBack = true;
            movingLeft = true;
            ++leftwardPhases;
            lbtime->setText(marker);
        } else if (lbtime->text() != marker) {
            refreshedWhileMovingLeft = true;
        }
    });
    sampler.start(0);
    QTRY_VERIFY_WITH_TIMEOUT(moves.lefts.size() >= 10, 5000);
    sampler.stop();
    timer1->stop();
    timer2->stop();

    QCOMPARE(bothOrNeither, 0);
    QVERIFY(leftwardPhases >= 2);
    QVERIFY(!refreshedWhileMovingLeft);
    QVERIFY(refreshedAfterTurningBack);
    QList<int> expected;
    for (const int twips : {340, 240, 140, 40, -60, 40, -60, 40, -60, 40})
        expected.append(twipsAtDpi(window_->form(), twips));
    if (window_->form().logicalDpiY() == 96) QCOMPARE(expected, QList<int>({23, 16, 9, 3, -4, 3, -4, 3, -4, 3}));
    QCOMPARE(moves.lefts.mid(0, expected.size()), expected);
}

QTEST_MAIN(ClockTest)
#include "tst_clock.moc"
