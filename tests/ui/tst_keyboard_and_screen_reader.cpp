// The window without a mouse: Ctrl+Return presses 计算 from any box, and a
// screen reader names every control so that no two sound alike.

#include <memory>

#include <QAccessible>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include "window_under_test.h"

using tav::test::goldenReport;
using tav::test::WindowUnderTest;
using tav::test::withTodaysDate;

namespace {

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

}  // namespace

class KeyboardAndScreenReaderTest : public QObject {
    Q_OBJECT

private slots:
    void init() { window_ = std::make_unique<WindowUnderTest>(); }
    void cleanup()
    {
        window_->finish();
        window_.reset();
    }

    void ctrlReturnCalculatesFromAnyBox_data();
    void ctrlReturnCalculatesFromAnyBox();
    void ctrlReturnInStakeIntervalBoxRemindsFirst();
    void namesTellTheControlsApart_data();
    void namesTellTheControlsApart();
    void everyControlHasItsOwnName();

private:
    // The focus out of the stake interval box (answering the prompt) and the
    // right turn chosen.
    void chooseRightTurn();

    std::unique_ptr<WindowUnderTest> window_;
};

void KeyboardAndScreenReaderTest::chooseRightTurn()
{
    window_->leaveStakeIntervalBox();
    window_->click("opn2");
    QCOMPARE(window_->box("txti")->text(), QStringLiteral("1"));
}

void KeyboardAndScreenReaderTest::ctrlReturnCalculatesFromAnyBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    for (const char* box : {"txtK", "txtYf", "TxtYBJ", "txtnam2", "txtkpt", "txtrlt"})
        QTest::newRow(box) << QString::fromLatin1(box) << int(Qt::Key_Return);
    QTest::newRow("txtX, keypad Enter") << QStringLiteral("txtX") << int(Qt::Key_Enter);
    QTest::newRow("txtrlt, keypad Enter") << QStringLiteral("txtrlt") << int(Qt::Key_Enter);
}

// The reports of a click on 计算, with the focus left in the box and nothing
// typed into it (a report box takes no line break from the key).
void KeyboardAndScreenReaderTest::ctrlReturnCalculatesFromAnyBox()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    chooseRightTurn();
    auto* target = window_->form().findChild<QWidget*>(box);
    QVERIFY(target != nullptr);
    target->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);

    const auto modifiers = Qt::ControlModifier | (key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    QCoreApplication::processEvents();

    const QString mainPoints = goldenReport("main_points_right.txt");
    const QString stakeTable = withTodaysDate(goldenReport("stake_table_right.txt"));
    QCOMPARE(window_->reportText("txtkpt"), mainPoints);
    QCOMPARE(window_->reportText("txtrlt"), stakeTable);
    QCOMPARE(QApplication::focusWidget(), target);
    if (auto* edit = qobject_cast<QLineEdit*>(target)) QVERIFY(!edit->text().contains(QLatin1Char('\n')));

    // Again: the reports once more, appended.
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    QCoreApplication::processEvents();
    QCOMPARE(window_->reportText("txtkpt"), mainPoints + mainPoints);
    QCOMPARE(window_->boxes().seenCount(), 1);
}

// As a click on 计算 with the focus in 桩距: the focus moves to the button,
// the turn prompt comes, nothing is calculated; the next press calculates.
void KeyboardAndScreenReaderTest::ctrlReturnInStakeIntervalBoxRemindsFirst()
{
    chooseRightTurn();
    QLineEdit* txts = window_->box("txts");
    txts->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), txts);

    window_->expectTurnPrompt();
    QTest::keyClick(txts, Qt::Key_Return, Qt::ControlModifier);
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    QTest::qWait(50);
    QCOMPARE(QApplication::focusWidget(), window_->button("cmd1"));
    QVERIFY(window_->reportText("txtkpt").isEmpty());
    QVERIFY(window_->reportText("txtrlt").isEmpty());
    QCOMPARE(txts->text(), QStringLiteral("10"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(window_->reportText("txtkpt"), goldenReport("main_points_right.txt"));
    QCOMPARE(window_->boxes().seenCount(), 2);
}

void KeyboardAndScreenReaderTest::namesTellTheControlsApart_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");  // what the screen shows, unchanged
    QTest::addColumn<QString>("name");     // what a screen reader says
    struct Named {
        const char* control = nullptr;
        const char* label = nullptr;
        const char* name = nullptr;
    };
    const Named named[] = {
        {"txtK", "Label2", "交点 桩号"},     {"txtKf", "Label11", "前HZ点 桩号"},
        {"txtX", "Label3", "交点 X坐标"},    {"txtXf", "Label9", "前HZ点 X坐标"},
        {"txtY", "Label4", "交点 Y坐标"},    {"txtYf", "Label10", "前HZ点 Y坐标"},
        {"txtnam2", "Label12", "计算人"},    {"txts", "Label1", "桩距"},
    };
    for (const Named& n : named) {
        QTest::newRow(n.control) << QString::fromLatin1(n.control) << QString::fromLatin1(n.label)
                                 << QString::fromUtf8(n.name);
    }
    QTest::newRow("txtkpt") << QStringLiteral("txtkpt") << QString() << QStringLiteral("主点");
    QTest::newRow("txtrlt") << QStringLiteral("txtrlt") << QString() << QStringLiteral("逐桩坐标");
    QTest::newRow("cmd1") << QStringLiteral("cmd1") << QString() << QStringLiteral("计算");
    QTest::newRow("cmd2") << QStringLiteral("cmd2") << QString() << QStringLiteral("清屏");
}

void KeyboardAndScreenReaderTest::namesTellTheControlsApart()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    auto* widget = window_->form().findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QCOMPARE(accessibleName(widget), name);
    // The label on the screen still reads as designed and names its box.
    if (!caption.isEmpty()) {
        auto* label = window_->form().findChild<QLabel*>(caption);
        QVERIFY(label != nullptr);
        QCOMPARE(label->buddy(), widget);
        QVERIFY(label->text().endsWith(QStringLiteral("：")));
        QVERIFY(!label->text().contains(QLatin1Char(' ')));
    }
}

// Every control the focus can reach has a name of its own.
void KeyboardAndScreenReaderTest::everyControlHasItsOwnName()
{
    QSet<QString> names;
    int controls = 0;
    for (QWidget* widget : window_->form().findChildren<QWidget*>()) {
        if (!widget->isVisible() || (widget->focusPolicy() & Qt::TabFocus) == 0) continue;
        if (widget->parentWidget() != nullptr && qobject_cast<QAbstractScrollArea*>(widget->parentWidget()->parentWidget()))
            continue;  // a report box's scroll bars
        const QString name = accessibleName(widget);
        QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName()));
        QVERIFY2(!names.contains(name), qPrintable(widget->objectName() + QStringLiteral(": ") + name));
        names.insert(name);
        ++controls;
    }
    // 15 fields, 2 report boxes, 2 buttons, 2 options.
    QCOMPARE(controls, 21);
}

QTEST_MAIN(KeyboardAndScreenReaderTest)
#include "tst_keyboard_and_screen_reader.moc"
