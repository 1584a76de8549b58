#pragma once

// What the window's tests share: the real Form1, shown on the offscreen
// platform, and a watcher that answers the message boxes a test expects and
// fails the test on any other instead of letting it hang.

#include <QList>
#include <QRect>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "form1.h"

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;

namespace tav::test {

// Polls for a modal box every 10 ms. An expected box is answered with OK; an
// unexpected one (or one whose title or text differs from the next expected)
// is recorded as a failure and closed.
class ModalBoxWatcher final : public QObject {
    Q_OBJECT

public:
    struct SeenBox {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool expected = false;
    };

    ModalBoxWatcher();

    // The next box to come has this title and text; it is answered with
    // `answer` (OK unless a question says otherwise).
    void expect(const QString& title, const QString& text, QMessageBox::StandardButton answer = QMessageBox::Ok);

    [[nodiscard]] const QList<SeenBox>& seen() const { return seen_; }
    [[nodiscard]] qsizetype seenCount() const { return seen_.size(); }
    [[nodiscard]] QStringList failures() const;

    // The failures so far, which no longer count against the test.
    QStringList takeFailures();

private:
    void poll();

    struct Expected {
        QString title;
        QString text;
        QMessageBox::StandardButton answer = QMessageBox::Ok;
    };

    QTimer timer_;
    QList<Expected> expected_;
    QList<SeenBox> seen_;
    QStringList unexpected_;
};

// The window as a user meets it: opened, shown and active, the focus in the
// stake interval box.
class WindowUnderTest {
public:
    WindowUnderTest();
    ~WindowUnderTest();

    WindowUnderTest(const WindowUnderTest&) = delete;
    WindowUnderTest& operator=(const WindowUnderTest&) = delete;

    Form1& form() { return *form_; }
    ModalBoxWatcher& boxes() { return boxes_; }

    template <typename Widget>
    Widget* find(const char* name)
    {
        return form_->findChild<Widget*>(QString::fromLatin1(name));
    }
    QLineEdit* box(const char* name);
    QPlainTextEdit* report(const char* name);
    QAbstractButton* button(const char* name);
    QString reportText(const char* name);

    // The turn prompt is expected next.
    void expectTurnPrompt();

    // Moves the focus from the stake interval box to txtK with Tab, answering
    // the turn prompt, so that the next click goes straight to its control.
    void leaveStakeIntervalBox();

    // Clicks a control and lets the window handle what follows.
    void click(const char* name);

    // Waits for queued work and checks that every box was expected and every
    // expected box came. Call at the end of each test.
    void finish();

private:
    Form1* form_;
    ModalBoxWatcher boxes_;
};

// A position or an edge in twips (1/1440 inch) as the nearest pixel at the
// window's logical dpi; a rectangle by its rounded edges.
int twipsAtDpi(const QWidget& window, double twips);
QRect twipsAtDpi(const QWidget& window, QRect twips);

// The logical dpi a test run asks for with QT_FONT_DPI (96 without it).
int requestedDpi();

// A golden report as the box shows it: CR LF as line breaks.
QString goldenReport(const char* fileName);

// A stake table with its date line set to today in the system's short form,
// with a four-digit year.
QString withTodaysDate(QString table);

}  // namespace tav::test
