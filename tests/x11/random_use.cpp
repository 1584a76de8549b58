// Random use of the real window on a real X server: a seeded sequence of key
// presses, typed texts (digits, letters, full-width and CJK characters, very
// long texts), clicks on every control, pastes from every kind of clipboard
// (nothing owning it among them), middle clicks and context menus.
//
// It fails when the window dies, when it stops answering for more than five
// seconds, or when it shows a box that is not one of its own; it then prints
// the seed and the last steps, and how to repeat the run.
//
// usage: tavrelov_random_use [--seed N] [--seconds S] [--steps N]
//
// The window runs in a child process, so that a crash is reported by the
// parent with the steps that led to it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "form1.h"
#include "random_run.h"
#include "window_features.h"

namespace {

// Forks so that the window lives in a child process while the parent only waits, then turns the
// child's exit status into a verdict. In the child, a ticker queues random steps on the GUI
// thread, a heartbeat timer stamps `lastAnswer`, and a detached thread measures how old that stamp
// is. Failures leave the child at once through `_Exit`: status 3 for silence, 4 for a foreign box.
// The step log file carries the steps back to the parent, so its line format is shared by both
// sides. The fork has to come before the QApplication and the watchdog thread exist, since threads
// are not carried into a forked child.
constexpr auto kAnswerLimit = std::chrono::seconds(5);

using tav::random_run::Options;
using tav::random_run::StepLog;

// The boxes the window itself shows: the turn reminder, the request for a
// stake interval, the report of a failure and the warning of a chainage that
// disagrees with the coordinates.
bool isOwnMessageBox(const QMessageBox& box)
{
    // The title selects the rule. The first two boxes must match their text exactly; the other two
    // are matched by their opening words only, so whatever follows them is accepted.
    const QString title = box.windowTitle();
    const QString text = box.text();
    if (title == QStringLiteral("信息提示")) return text == QStringLiteral("是否输入转向信息！");
    if (title == QStringLiteral("提示")) return text == QStringLiteral("请输入桩距！");
    if (title == QStringLiteral("Tavrelov2.0")) return text.startsWith(QStringLiteral("运行时错误 '"));
    if (title == QStringLiteral("桩号与坐标不符")) return text.startsWith(QStringLiteral("交点 桩号 − 前HZ点 桩号 = "));
    return false;
}

QString describe(const QWidget* widget)
{
    if (widget == nullptr) return QStringLiteral("nothing");
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

// Plays the user: each step makes its choices from one seeded generator and acts on the live
// window. It keeps references to the form, the options and the log, which must outlive it.
class RandomUser final : public QObject {
public:
    RandomUser(tav::Form1& form, const Options& options, StepLog& log)
        : form_(form), options_(options), log_(log), rng_(options.seed)
    {
        for (QWidget* widget : form.findChildren<QWidget*>()) {
            // Visibility is judged relative to the form, so controls inside a hidden container are
            // left out. The list is made once; `clickControl` checks again for a control hidden
            // later.
            if (!widget->isVisibleTo(&form)) continue;
            if (qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QAbstractButton*>(widget) != nullptr ||
                qobject_cast<QPlainTextEdit*>(widget) != nullptr)
                controls_.push_back(widget);
        }
        for (QPlainTextEdit* box : form.findChildren<QPlainTextEdit*>()) reportBoxes_.push_back(box);
        started_ = std::chrono::steady_clock::now();
        // Each tick only queues the next step: a step that opens a box or a
        // menu runs the box's own loop, and a timer does not fire again while
        // its own handler is still running, but the queued steps are taken
        // inside that loop, where the box is answered.
        connect(&ticker_, &QTimer::timeout, this,
                [this] { QMetaObject::invokeMethod(this, &RandomUser::step, Qt::QueuedConnection); });
        ticker_.start(5);
    }

    long steps() const { return steps_; }

private:
    template <typename T>
    T pick(const std::vector<T>& items)
    {
        // `items` must not be empty: `size() - 1` would wrap round to the largest index.
        // `chooseFromMenu` tests for that before it calls this.
        return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(rng_)];
    }
    // Both ends are included, so `number(0, 99)` has 100 outcomes and `number(0, 3) == 0` holds
    // one time in four.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    void record(const QString& what)
    {
        // `main` reads the step number back from the digits before the colon, so each line has to
        // keep this form.
        log_.write(std::to_string(steps_) + ": " + what.toStdString());
    }

    // Does not return, which is why `step` can call it without a return of its own. `_Exit` skips
    // destructors, so it works from inside a box's nested loop and with the watchdog still
    // running, but stdout has to be flushed by hand first.
    void finishRun()
    {
        record(QStringLiteral("done"));
        std::printf("random use: seed %llu, %ld steps, the window answered throughout\n",
                    static_cast<unsigned long long>(options_.seed), steps_);
        std::fflush(stdout);
        std::_Exit(0);
    }

    // A box that is not the window's own ends the run as a failure.
    void checkTopLevels()
    {
        // The form, menus, tooltips and the known message boxes may be visible; any other visible
        // top-level widget ends the run with status 4. The tooltip class is private to Qt, so it
        // is recognised by its name.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || widget == &form_) continue;
            if (qobject_cast<QMenu*>(widget) != nullptr) continue;
            if (widget->inherits("QTipLabel")) continue;
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && isOwnMessageBox(*box)) continue;
            const QString what = QStringLiteral("a box that is not the window's own: %1 \"%2\" \"%3\"")
                                     .arg(QString::fromLatin1(widget->metaObject()->className()), widget->windowTitle(),
                                          qobject_cast<QMessageBox*>(widget) != nullptr
                                              ? qobject_cast<QMessageBox*>(widget)->text()
                                              : QString());
            record(QStringLiteral("FAILED: ") + what);
            std::fprintf(stderr, "%s\n", what.toStdString().c_str());
            std::_Exit(4);
        }
    }

    void step()
    {
        // Comes before the limits, so that a foreign box opened by the very last step still fails
        // the run.
        checkTopLevels();
        // With `--steps 3` the third step is taken in full and the next call ends the run; with
        // `--steps 0` no step is taken.
        if (options_.maxSteps >= 0 && steps_ >= options_.maxSteps) finishRun();
        if (std::chrono::steady_clock::now() - started_ > std::chrono::duration<double>(options_.seconds)) finishRun();
        ++steps_;

        // A box or a menu of the window's own is answered first, as a user
        // must before going on.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answer(*box);
            return;
        }
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            chooseFromMenu(*menu);
            return;
        }
        // Out of 100: 30 key presses, 15 typed texts, 25 clicks, 15 pastes, 8 context menus and 7
        // example values.
        const int roll = number(0, 99);
        if (roll < 30) {
            pressKey();
        } else if (roll < 45) {
            typeText();
        } else if (roll < 70) {
            clickControl();
        } else if (roll < 85) {
            paste();
        } else if (roll < 93) {
            openContextMenu();
        } else {
            retypeExample();
        }
    }

    void answer(QMessageBox& box)
    {
        record(QStringLiteral("answer box \"%1\"").arg(box.windowTitle()));
        // Half of the answers are a Return or Space key sent to the box, the other half a click on
        // OK. A box without an OK button gets Escape instead, so that a step does not pass without
        // trying to close it.
        if (number(0, 1) == 0) {
            QTest::keyClick(&box, number(0, 1) == 0 ? Qt::Key_Return : Qt::Key_Space);
        } else if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            QTest::keyClick(&box, Qt::Key_Escape);
        }
    }

    void chooseFromMenu(QMenu& menu)
    {
        // Only the box's own editing actions: the window's further actions
        // open windows and dialogs of their own.
        std::vector<QAction*> standard;
        for (QAction* action : menu.actions()) {
            const QString name = action->objectName();
            if (action->isSeparator() || !(name.startsWith(QStringLiteral("edit-")) || name == QStringLiteral("select-all")))
                continue;
            standard.push_back(action);
        }
        // A menu without editing actions can only be closed; otherwise one visit in four closes it
        // without a choice.
        if (standard.empty() || number(0, 3) == 0) {
            record(QStringLiteral("close menu"));
            QTest::keyClick(&menu, Qt::Key_Escape);
            return;
        }
        QAction* action = pick(standard);
        record(QStringLiteral("menu %1%2").arg(action->objectName(), action->isEnabled() ? QString() : QStringLiteral(" (greyed)")));
        // Triggering a disabled action does nothing, so a greyed choice only dismisses the menu.
        // An enabled one is triggered directly, after the menu has been closed, without going
        // through a click on the menu entry.
        if (action->isEnabled()) {
            menu.close();
            action->trigger();
        } else {
            QTest::keyClick(&menu, Qt::Key_Escape);
        }
    }

    QWidget* focusTarget()
    {
        // No widget has the focus while the application is inactive; the keys then go to the form
        // itself.
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : &form_;
    }

    void pressKey()
    {
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
        };
        // The index is drawn from the size of this table, so adding, removing or reordering
        // entries changes what an earlier seed replays.
        static const std::vector<Key> keys = {
            {Qt::Key_Tab, {}, "Tab"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_Left, {}, "Left"},
            {Qt::Key_Right, {}, "Right"},
            {Qt::Key_Up, {}, "Up"},
            {Qt::Key_Down, {}, "Down"},
            {Qt::Key_Home, {}, "Home"},
            {Qt::Key_End, {}, "End"},
            {Qt::Key_PageUp, {}, "PageUp"},
            {Qt::Key_PageDown, {}, "PageDown"},
            {Qt::Key_Backspace, {}, "Backspace"},
            {Qt::Key_Delete, {}, "Delete"},
            {Qt::Key_Return, {}, "Return"},
            {Qt::Key_Enter, Qt::KeypadModifier, "Enter"},
            {Qt::Key_Escape, {}, "Escape"},
            {Qt::Key_Space, {}, "Space"},
            {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
            {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
            {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
            {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
            {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
            {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
            {Qt::Key_Insert, Qt::ControlModifier, "Ctrl+Insert"},
            {Qt::Key_Return, Qt::ControlModifier, "Ctrl+Return"},
            {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+End"},
        };
        const Key& key = keys[static_cast<std::size_t>(number(0, static_cast<int>(keys.size()) - 1))];
        QWidget* target = focusTarget();
        record(QStringLiteral("key %1 in %2").arg(QString::fromLatin1(key.name), describe(target)));
        QTest::keyClick(target, key.key, key.modifiers);
    }

    QString randomText()
    {
        static const QString digits = QStringLiteral("0123456789.-+e ,");
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzKXY");
        static const QString wide = QStringLiteral("０１２３４５６７８９．－＋ｅ，。　");
        static const QString cjk = QStringLiteral("交点桩号坐标转角半径缓和曲线左右边桩项目名称计算");
        const QString* alphabet = nullptr;
        int length = number(1, 12);
        // Five equally likely cases: four give 1 to 12 characters of one alphabet, the fifth 1000
        // to 6000 characters from the digits. The short length is drawn before the case is known,
        // so a long text uses up two length draws.
        switch (number(0, 4)) {
        case 0: alphabet = &digits; break;
        case 1: alphabet = &letters; break;
        case 2: alphabet = &wide; break;
        case 3: alphabet = &cjk; break;
        default:
            alphabet = &digits;
            length = number(1000, 6000);  // a very long text
            break;
        }
        QString text;
        text.reserve(length);
        for (int i = 0; i < length; ++i) text.append(alphabet->at(number(0, static_cast<int>(alphabet->size()) - 1)));
        return text;
    }

    void typeText()
    {
        const QString text = randomText();
        QWidget* target = focusTarget();
        record(QStringLiteral("type %1 characters \"%2\" in %3").arg(text.size()).arg(text.left(40), describe(target)));
        bool ascii = true;
        for (const QChar c : text) ascii = ascii && c.unicode() < 0x80;
        // `randomText` gives at most 12 characters or at least 1000, so 200 separates the two:
        // short ASCII texts are typed key by key, and the rest are delivered in one event.
        if (ascii && text.size() <= 200) {
            QTest::keyClicks(target, text);
        } else {
            // Full-width and CJK characters come from the input method as a
            // committed string; so does a very long text pasted into it.
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(target, &event);
        }
    }

    QPoint pointInside(const QWidget& widget)
    {
        // Keeps off the outermost pixels: a width of 100 gives x from 1 to 98. For a width of 2 or
        // less the upper bound is held at 1, because the distribution needs a range whose low end
        // is not above its high end.
        return {number(1, std::max(1, widget.width() - 2)), number(1, std::max(1, widget.height() - 2))};
    }

    void clickControl()
    {
        QWidget* control = pick(controls_);
        // This step still counts but writes no log line, so the step numbers in the log can have
        // gaps.
        if (!control->isVisible()) return;
        QWidget* target = control;
        // A QPlainTextEdit receives its mouse events through its viewport, so the event and the
        // point inside it both have to refer to the viewport.
        if (auto* box = qobject_cast<QPlainTextEdit*>(control)) target = box->viewport();
        const bool twice = number(0, 9) == 0;
        record(QStringLiteral("%1 %2").arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"), describe(control)));
        const QPoint at = pointInside(*target);
        if (twice) {
            QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        }
    }

    void setClipboard()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // The selection is the separate X11 buffer that a middle click pastes from; where the
        // platform has none, the ordinary clipboard is used each time.
        const QClipboard::Mode mode = number(0, 1) == 0 || !clipboard->supportsSelection() ? QClipboard::Clipboard
                                                                                           : QClipboard::Selection;
        switch (number(0, 4)) {
        case 0:
            record(QStringLiteral("clipboard: no owner"));
            clipboard->clear(mode);
            break;
        case 1:
            record(QStringLiteral("clipboard: empty content"));
            // The clipboard takes ownership of the QMimeData, so it is not deleted here.
            clipboard->setMimeData(new QMimeData, mode);
            break;
        case 2: {
            record(QStringLiteral("clipboard: an image"));
            auto* data = new QMimeData;
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(Qt::blue);
            data->setImageData(image);
            clipboard->setMimeData(data, mode);
            break;
        }
        // Takes both 3 and 4, so text is set in two cases out of five.
        default: {
            const QString text = randomText();
            record(QStringLiteral("clipboard: text of %1 characters").arg(text.size()));
            clipboard->setText(text, mode);
            break;
        }
        }
    }

    void paste()
    {
        // One paste in three leaves the clipboard alone and so meets what an earlier step, a copy
        // or a cut left there.
        if (number(0, 2) != 0) setClipboard();
        // Two pastes in three aim at a report box; the rest pick from all controls, which can
        // include a report box too. The cast gives both branches the same pointer type.
        QWidget* target = number(0, 2) == 0 ? pick(controls_) : static_cast<QWidget*>(pick(reportBoxes_));
        QWidget* receiver = target;
        if (auto* box = qobject_cast<QPlainTextEdit*>(target)) receiver = box->viewport();
        switch (number(0, 2)) {
        case 0:
            record(QStringLiteral("middle click %1").arg(describe(target)));
            QTest::mouseClick(receiver, Qt::MiddleButton, {}, pointInside(*receiver));
            break;
        case 1:
            record(QStringLiteral("Ctrl+V in %1").arg(describe(target)));
            target->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            break;
        default:
            record(QStringLiteral("Shift+Insert in %1").arg(describe(target)));
            target->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        }
    }

    void openContextMenu()
    {
        QWidget* target = number(0, 1) == 0 ? pick(controls_) : static_cast<QWidget*>(pick(reportBoxes_));
        QWidget* receiver = target;
        if (auto* box = qobject_cast<QPlainTextEdit*>(target)) receiver = box->viewport();
        record(QStringLiteral("context menu on %1").arg(describe(target)));
        const QPoint at = pointInside(*receiver);
        // The menu runs its own loop; the next steps choose from it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
        QApplication::sendEvent(receiver, &event);
    }

    // Puts a value of the worked example back, so that presses of 计算 also
    // complete now and then among the random texts.
    void retypeExample()
    {
        static const std::vector<std::pair<const char*, const char*>> example = {
            {"txts", "10"},         {"txtK", "3628.633"},      {"txtX", "4041133.369"}, {"txtY", "495595.535"},
            {"txta", "32.38497"},   {"txtR", "1100"},          {"txtls1", "180"},       {"txtls2", "120"},
            {"txtKf", "2845.918"},  {"txtXf", "4040357.574"},  {"txtYf", "495491.689"}, {"TxtZBJ", "12.25"},
            {"TxtYBJ", "12.25"},
        };
        // One field is restored per step, so a calculation has the full example only once no other
        // field holds random text.
        const auto& [name, value] = example[static_cast<std::size_t>(number(0, static_cast<int>(example.size()) - 1))];
        if (auto* box = form_.findChild<QLineEdit*>(QString::fromLatin1(name))) {
            record(QStringLiteral("example value back in %1").arg(QString::fromLatin1(name)));
            box->setText(QString::fromLatin1(value));
        }
    }

    tav::Form1& form_;
    const Options& options_;
    StepLog& log_;
    // The draws follow from the seed alone, but their order matters: an extra draw anywhere shifts
    // all later choices. What a draw leads to also depends on the window's state at that step.
    std::mt19937_64 rng_;
    std::vector<QWidget*> controls_;
    std::vector<QPlainTextEdit*> reportBoxes_;
    QTimer ticker_;
    long steps_ = 0;
    std::chrono::steady_clock::time_point started_;
};

int runWindow(int& argc, char** argv, const Options& options, StepLog& log)
{
    QApplication application(argc, argv);
    tav::Form1 form;
    tav::attachWindowFeatures(form);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 5;
    }

    tav::random_run::watchEventLoop(log, kAnswerLimit);
    RandomUser user(form, options, log);
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    return tav::random_run::runInChild(argc, argv, [argc, argv](const Options& options, StepLog& log) {
        int args = argc;
        return runWindow(args, argv, options, log);
    });
}
