/*
 * Drives one shown form on behalf of the UI tests and answers the message boxes it raises. A timer
 * polls for the active modal widget and checks it against the queue of announced boxes, so a test
 * must announce a box before the action that opens it. Whatever does not match is collected and
 * surfaces as a test failure when the window is finished. Free functions turn twips into pixels
 * and prepare golden reports for comparison.
 */
#include "window_under_test.h"

#include <cmath>

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTest>

#include "regional_dates.h"

namespace tav::test {

ModalBoxWatcher::ModalBoxWatcher()
{
    // A modal box runs its own event loop, so the call that opened it has not returned yet; a
    // timer still fires inside that loop and can press the button.
    connect(&timer_, &QTimer::timeout, this, &ModalBoxWatcher::poll);
    timer_.start(10);
}

void ModalBoxWatcher::expect(const QString& title, const QString& text, QMessageBox::StandardButton answer)
{
    expected_.append({title, text, answer});
}

// Boxes still queued count as failures too, so ask only once the announced ones have had time to
// appear.
QStringList ModalBoxWatcher::failures() const
{
    QStringList all = unexpected_;
    for (const Expected& box : expected_) all.append(QStringLiteral("expected box never shown: %1 / %2").arg(box.title, box.text));
    return all;
}

QStringList ModalBoxWatcher::takeFailures()
{
    QStringList all = failures();
    unexpected_.clear();
    expected_.clear();
    return all;
}

void ModalBoxWatcher::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    // The progress of long output is left to run (a test presses its 取消
    // itself where it means to).
    if (qobject_cast<QProgressDialog*>(modal) != nullptr) return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
        unexpected_.append(QStringLiteral("unexpected modal widget %1").arg(QString::fromLatin1(modal->metaObject()->className())));
        modal->close();
        return;
    }
    // Copied before any button is pressed, as closing may destroy the box.
    SeenBox shown{box->windowTitle(), box->text(), box->icon(), box->standardButtons(), false};
    // Only the front of the queue is compared: a box arriving out of turn is reported as
    // unexpected, and the queue stays as it was.
    if (!expected_.isEmpty() && expected_.front().title == shown.title && expected_.front().text == shown.text) {
        const QMessageBox::StandardButton answer = expected_.front().answer;
        expected_.removeFirst();
        shown.expected = true;
        seen_.append(shown);
        if (QAbstractButton* button = box->button(answer)) {
            button->click();
        } else {
            unexpected_.append(QStringLiteral("box without the answer's button: %1").arg(shown.text));
            box->done(0);
        }
        return;
    }
    seen_.append(shown);
    unexpected_.append(QStringLiteral("unexpected box: %1 / %2").arg(shown.title, shown.text));
    // Closing it lets the blocked caller go on, so the test fails with a message instead of
    // hanging.
    box->done(0);
}

WindowUnderTest::WindowUnderTest() : form_(new Form1)
{
    form_->show();
    // On an X server without a window manager nothing activates a new
    // window; the window asks for the focus itself.
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_)) qWarning("the window did not become active");
}

WindowUnderTest::~WindowUnderTest() { delete form_; }

QLineEdit* WindowUnderTest::box(const char* name) { return find<QLineEdit>(name); }

QPlainTextEdit* WindowUnderTest::report(const char* name) { return find<QPlainTextEdit>(name); }

QAbstractButton* WindowUnderTest::button(const char* name) { return find<QAbstractButton>(name); }

QString WindowUnderTest::reportText(const char* name) { return report(name)->toPlainText(); }

void WindowUnderTest::expectTurnPrompt()
{
    boxes_.expect(QStringLiteral("信息提示"), QStringLiteral("是否输入转向信息！"));
}

void WindowUnderTest::leaveStakeIntervalBox()
{
    // Taken before the key press, so boxes seen earlier in the test do not count.
    const qsizetype before = boxes_.seenCount();
    expectTurnPrompt();
    QTest::keyClick(box("txts"), Qt::Key_Tab);
    QTRY_COMPARE(boxes_.seenCount(), before + 1);
    QTRY_COMPARE(QApplication::focusWidget(), box("txtK"));
}

void WindowUnderTest::click(const char* name)
{
    auto* widget = find<QWidget>(name);
    QVERIFY2(widget != nullptr, name);
    QTest::mouseClick(widget, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void WindowUnderTest::finish()
{
    // A queued prompt shows on the next turn of the event loop.
    QTest::qWait(40);
    const QStringList failures = boxes_.failures();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

int twipsAtDpi(const QWidget& window, double twips)
{
    // Halves round away from zero: 9135 twips at 144 dpi are 913.5, giving 914.
    return static_cast<int>(std::lround(twips * window.logicalDpiY() / 1440.0));
}

QRect twipsAtDpi(const QWidget& window, QRect twips)
{
    // Edges are rounded, not sizes, so adjoining rectangles still meet. At 144 dpi, x 15 and width
    // 15 give edges 2 and 3, hence width 1, though 15 twips alone round to 2.
    const int left = twipsAtDpi(window, twips.x());
    const int top = twipsAtDpi(window, twips.y());
    return {left, top, twipsAtDpi(window, twips.x() + twips.width()) - left,
            twipsAtDpi(window, twips.y() + twips.height()) - top};
}

int requestedDpi()
{
    bool set = false;
    const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI", &set);
    // A value that is not an integer also counts as unset.
    return set ? dpi : 96;
}

QString goldenReport(const char* fileName)
{
    QFile file(QStringLiteral(TAVRELOV_GOLDEN_DIR "/") + QString::fromLatin1(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read the golden report %s", fileName);
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString withTodaysDate(QString table)
{
    static const QRegularExpression dateLine(QStringLiteral("^( {23}—{8}日期：).*$"),
                                             QRegularExpression::MultilineOption);
    // The pattern has one group, so a date starting with a digit cannot extend \1 into a two-digit
    // reference.
    const QString today = regionalShortDate(QLocale::system(), QDate::currentDate());
    return table.replace(dateLine, QStringLiteral("\\1") + today);
}

}  // namespace tav::test
