// The window's commands driven as a user drives them: the turn options, the
// calculate and clear buttons, the turn prompt, the zero-interval message,
// the failure messages and the report boxes.

#include <memory>
#include <string>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include "calculate_command.h"
#include "fake_window.h"
#include "regional_dates.h"
#include "widget_calculator_window.h"
#include "window_under_test.h"

using tav::test::goldenReport;
using tav::test::WindowUnderTest;
using tav::test::withTodaysDate;

namespace {

const QString kFailureTitle = QStringLiteral("Tavrelov2.0");

// The two reports of the worked example with a turn sign, as the calculate
// command writes them into the in-memory window (dated today), as the boxes
// show them.
std::pair<QString, QString> referenceReports(int turnSign)
{
    tav::test::FakeWindow window;
    window.setBoxText(tav::InputBox::txti, turnSign == 0 ? std::string() : std::to_string(turnSign));
    window.setShortDate(tav::regionalShortDate(QLocale::system(), QDate::currentDate()).toStdString());
    tav::runCalculateCommand(window);
    return {tav::reportBoxText(window.reportText(tav::ReportBox::txtkpt)),
            tav::reportBoxText(window.reportText(tav::ReportBox::txtrlt))};
}

// The input box behind a widget's object name.
tav::InputBox inputBoxNamed(const QString& name)
{
    for (int i = 0; i <= static_cast<int>(tav::InputBox::txtnam2); ++i) {
        const auto box = static_cast<tav::InputBox>(i);
        if (name == QLatin1String(tav::inputBoxName(box))) return box;
    }
    qFatal("no input box %s", qPrintable(name));
}

QStringList inputTexts(tav::Form1& form)
{
    QStringList texts;
    for (QLineEdit* box : form.findChildren<QLineEdit*>()) texts.append(box->objectName() + QLatin1Char('=') + box->text());
    return texts;
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { window_ = std::make_unique<WindowUnderTest>(); }
    void cleanup()
    {
        window_->finish();
        window_.reset();
    }

    void exampleReports_data();
    void exampleReports();
    void lastTurnChoiceWins();
    void turnPromptOnTabEveryTime();
    void noTurnPromptForAnotherWindowOrAPopup();
    void clickThatLeavesStakeIntervalBox_data();
    void clickThatLeavesStakeIntervalBox();
    void clearEmptiesBothReportsAndNothingElse();
    void zeroStakeIntervalAsksForOne_data();
    void zeroStakeIntervalAsksForOne();
    void failureIsReportedAndTheWindowGoesOn_data();
    void failureIsReportedAndTheWindowGoesOn();
    void designSheetFormsGiveTheExamplesReports_data();
    void designSheetFormsGiveTheExamplesReports();
    void chainageThatDisagreesWithTheCoordinatesIsWarnedOnce_data();
    void chainageThatDisagreesWithTheCoordinatesIsWarnedOnce();
    void negativeTurningAngleIsToldAsItsSign();
    void reportsFollowWhatTheUserTyped();
    void appendingTouchesOnlyTheEndOfTheBox();
    void copiedReportCarriesPlatformLineEnds();
    void unexpectedBoxFailsInsteadOfHanging();
    void reportLineEnds_data();
    void reportLineEnds();

private:
    // Chooses a turn with the focus already out of the stake interval box.
    void chooseTurn(const char* option);
    void calculate();

    std::unique_ptr<WindowUnderTest> window_;
};

void CommandsTest::chooseTurn(const char* option)
{
    window_->click(option);
    QVERIFY(qobject_cast<QRadioButton*>(window_->button(option))->isChecked());
}

void CommandsTest::calculate() { window_->click("cmd1"); }

void CommandsTest::exampleReports_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("turnSign");
    QTest::addColumn<QString>("mainPoints");
    QTest::addColumn<QString>("stakeTable");
    QTest::newRow("right turn") << QStringLiteral("opn2") << QStringLiteral("1") << goldenReport("main_points_right.txt")
                                << goldenReport("stake_table_right.txt");
    QTest::newRow("left turn") << QStringLiteral("opn1") << QStringLiteral("-1") << goldenReport("main_points_left.txt")
                               << goldenReport("stake_table_left.txt");
    // No golden text for turn sign 0: the reference is the calculate command
    // run over the in-memory window that opens with the same texts.
    const auto [mainPoints, stakeTable] = referenceReports(0);
    QTest::newRow("no turn chosen") << QString() << QString() << mainPoints << stakeTable;
}

// Opening the window and pressing 计算 reproduces the complete reports of the
// worked example; pressing again appends the same reports once more.
void CommandsTest::exampleReports()
{
    QFETCH(QString, option);
    QFETCH(QString, turnSign);
    QFETCH(QString, mainPoints);
    QFETCH(QString, stakeTable);
    QVERIFY2(!mainPoints.isEmpty() && !stakeTable.isEmpty(), "golden reports missing");
    stakeTable = withTodaysDate(stakeTable);

    window_->leaveStakeIntervalBox();
    if (!option.isEmpty()) chooseTurn(option.toLatin1().constData());
    QCOMPARE(window_->box("txti")->text(), turnSign);

    calculate();
    QCOMPARE(window_->reportText("txtkpt"), mainPoints);
    QCOMPARE(window_->reportText("txtrlt"), stakeTable);

    calculate();
    QCOMPARE(window_->reportText("txtkpt"), mainPoints + mainPoints);
    QCOMPARE(window_->reportText("txtrlt"), stakeTable + stakeTable);
}

void CommandsTest::lastTurnChoiceWins()
{
    window_->leaveStakeIntervalBox();
    chooseTurn("opn1");
    QCOMPARE(window_->box("txti")->text(), QStringLiteral("-1"));
    chooseTurn("opn2");
    QCOMPARE(window_->box("txti")->text(), QStringLiteral("1"));
    QVERIFY(!qobject_cast<QRadioButton*>(window_->button("opn1"))->isChecked());
    chooseTurn("opn1");
    QCOMPARE(window_->box("txti")->text(), QStringLiteral("-1"));
    QVERIFY(window_->reportText("txtkpt").isEmpty());
}

// Tab out of the stake interval box shows the prompt every time, whatever the
// turn choice; after OK the focus is in txtK.
void CommandsTest::turnPromptOnTabEveryTime()
{
    window_->leaveStakeIntervalBox();
    chooseTurn("opn2");
    for (int round = 0; round < 2; ++round) {
        window_->click("txts");
        QCOMPARE(QApplication::focusWidget(), window_->box("txts"));
        window_->leaveStakeIntervalBox();
    }
    const auto& seen = window_->boxes().seen();
    QCOMPARE(seen.size(), 3);
    for (const auto& box : seen) {
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QCOMPARE(window_->box("txti")->text(), QStringLiteral("1"));
}

// The stake interval box losing the focus because the window does (another
// window comes to the front) or because a popup opens is not leaving it.
void CommandsTest::noTurnPromptForAnotherWindowOrAPopup()
{
    QLineEdit* txts = window_->box("txts");
    QWidget other;
    other.setWindowTitle(QStringLiteral("another window"));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTest::qWait(50);
    window_->form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window_->form()));
    QTRY_COMPARE(QApplication::focusWidget(), txts);

    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    menu.popup(txts->mapToGlobal(QPoint(4, 4)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTest::qWait(50);
    menu.close();
    QTRY_COMPARE(QApplication::focusWidget(), txts);
    QTest::qWait(50);
    QCOMPARE(window_->boxes().seenCount(), 0);
}

void CommandsTest::clickThatLeavesStakeIntervalBox_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<QString>("turnSign");  // txti once the prompt is closed
    for (const int hold : {0, 400}) {
        const QByteArray held = hold == 0 ? QByteArray(" clicked") : QByteArray(" held past the prompt");
        QTest::newRow(("cmd1" + held).constData()) << QStringLiteral("cmd1") << hold << QString();
        QTest::newRow(("cmd2" + held).constData()) << QStringLiteral("cmd2") << hold << QString();
        QTest::newRow(("opn1" + held).constData()) << QStringLiteral("opn1") << hold << QStringLiteral("-1");
        QTest::newRow(("opn2" + held).constData()) << QStringLiteral("opn2") << hold << QStringLiteral("1");
        QTest::newRow(("txtK" + held).constData()) << QStringLiteral("txtK") << hold << QString();
    }
}

// A click that takes the focus from the stake interval box brings the prompt,
// and the focus ends on the control clicked. The calculate and clear buttons
// do not run: the user checks the turn and clicks again. A turn option is the
// answer to the prompt and is chosen once the prompt is closed. The outcome
// is the same however long the mouse button is held.
void CommandsTest::clickThatLeavesStakeIntervalBox()
{
    QFETCH(QString, target);
    QFETCH(int, holdMs);
    QFETCH(QString, turnSign);
    const QByteArray targetName = target.toLatin1();

    const QString note = QStringLiteral("earlier notes\n");
    window_->report("txtkpt")->setPlainText(note);
    window_->report("txtrlt")->setPlainText(note);
    QCOMPARE(QApplication::focusWidget(), window_->box("txts"));

    auto* widget = window_->find<QWidget>(targetName.constData());
    window_->expectTurnPrompt();
    QTest::mousePress(widget, Qt::LeftButton);
    if (holdMs > 0) {
        QTRY_COMPARE(window_->boxes().seenCount(), 1);
        QTest::qWait(holdMs);
    }
    QTest::mouseRelease(widget, Qt::LeftButton);
    QTRY_COMPARE(window_->boxes().seenCount(), 1);
    QTest::qWait(50);

    QCOMPARE(QApplication::focusWidget(), widget);
    QCOMPARE(window_->box("txti")->text(), turnSign);
    QCOMPARE(qobject_cast<QRadioButton*>(window_->button("opn1"))->isChecked(), target == QLatin1String("opn1"));
    QCOMPARE(qobject_cast<QRadioButton*>(window_->button("opn2"))->isChecked(), target == QLatin1String("opn2"));
    QCOMPARE(window_->reportText("txtkpt"), note);
    QCOMPARE(window_->reportText("txtrlt"), note);

    // The next click, with the focus away from the box, goes straight through.
    window_->click(targetName.constData());
    QCOMPARE(window_->boxes().seenCount(), 1);
    if (target == QLatin1String("cmd1")) {
        QCOMPARE(window_->reportText("txtkpt"), note + referenceReports(0).first);
    } else if (target == QLatin1String("cmd2")) {
        QVERIFY(window_->reportText("txtkpt").isEmpty());
        QVERIFY(window_->reportText("txtrlt").isEmpty());
    } else {
        QCOMPARE(window_->reportText("txtkpt"), note);
    }
}

void CommandsTest::clearEmptiesBothReportsAndNothingElse()
{
    window_->leaveStakeIntervalBox();
    chooseTurn("opn2");
    // On empty boxes it changes nothing.
    const QStringList inputs = inputTexts(window_->form());
    window_->click("cmd2");
    QVERIFY(window_->reportText("txtkpt").isEmpty());
    QVERIFY(window_->reportText("txtrlt").isEmpty());

    calculate();
    calculate();
    QVERIFY(!window_->reportText("txtkpt").isEmpty());
    window_->click("cmd2");
    QVERIFY(window_->reportText("txtkpt").isEmpty());
    QVERIFY(window_->reportText("txtrlt").isEmpty());
    QCOMPARE(inputTexts(window_->form()), inputs);
    QVERIFY(qobject_cast<QRadioButton*>(window_->button("opn2"))->isChecked());
    QVERIFY(window_->find<QTimer>("Timer1")->isActive() != window_->find<QTimer>("Timer2")->isActive());

    // After a clear the next reports start at the top of the boxes.
    calculate();
    QCOMPARE(window_->reportText("txtkpt"), goldenReport("main_points_right.txt"));
    QCOMPARE(window_->reportText("txtrlt"), withTodaysDate(goldenReport("stake_table_right.txt")));
}

void CommandsTest::zeroStakeIntervalAsksForOne_data()
{
    QTest::addColumn<QString>("interval");
    QTest::newRow("0") << QStringLiteral("0");
    QTest::newRow("empty") << QString();
    QTest::newRow("0.5 rounds to 0") << QStringLiteral("0.5");
}

// A stake interval of 0 brings the notice and touches neither report box.
void CommandsTest::zeroStakeIntervalAsksForOne()
{
    QFETCH(QString, interval);
    window_->leaveStakeIntervalBox();
    window_->box("txts")->setText(interval);
    const QString note = QStringLiteral("kept");
    window_->report("txtkpt")->setPlainText(note);
    window_->report("txtrlt")->setPlainText(note);

    window_->boxes().expect(QStringLiteral("提示"), QStringLiteral("请输入桩距！"));
    calculate();
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    const auto& notice = window_->boxes().seen().back();
    QCOMPARE(notice.icon, QMessageBox::NoIcon);
    QCOMPARE(notice.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(window_->reportText("txtkpt"), note);
    QCOMPARE(window_->reportText("txtrlt"), note);
}

void CommandsTest::failureIsReportedAndTheWindowGoesOn_data()
{
    const QString overflow = QStringLiteral("运行时错误 '6':\n\n溢出\n\n");
    const QString divisionByZero = QStringLiteral("运行时错误 '11':\n\n除数为零\n\n");
    const QString typeMismatch = QStringLiteral("运行时错误 '13':\n\n类型不匹配\n\n");
    const QString subscript = QStringLiteral("运行时错误 '9':\n\n下标越界\n\n");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("mainPointsBeforeFailure");
    QTest::newRow("overflow: stake interval beyond 16 bits")
        << QStringLiteral("txts") << QStringLiteral("40000")
        << overflow + QStringLiteral("交点 桩距：“40000” 超出范围：桩距取整后须在 -32768～32767 之间。") << false;
    QTest::newRow("division by zero: radius 0")
        << QStringLiteral("txtR") << QStringLiteral("0")
        << divisionByZero + QStringLiteral("无法计算缓和曲线的内移值 p1、p2 和切线增长值 q1、q2：它们由 交点 半径R、"
                                           "ls1、ls2 算出。半径R 不能为 0。")
        << false;
    QTest::newRow("type mismatch: empty Y of the intersection point")
        << QStringLiteral("txtY") << QString()
        << typeMismatch + QStringLiteral("交点 Y坐标：未填写数字。这里只填一个数，例如 495595.535，不带单位。") << false;
    QTest::newRow("type mismatch: radius cut at a thousands comma")
        << QStringLiteral("txtR") << QStringLiteral("1,100")
        << typeMismatch + QStringLiteral("交点 半径R：“1,100” 中的逗号或小数点后面还有数字，读不出是哪个数。小数点只写"
                                         "一个，不加千位分隔符（写 1100.5，不写 1,100.5）。")
        << false;
    QTest::newRow("type mismatch: previous HZ chainage not a number")
        << QStringLiteral("txtKf") << QStringLiteral("abc")
        << typeMismatch + QStringLiteral("前HZ点 桩号：“abc” 不是数字。桩号填一个数（米），例如 2845.918，或写成 "
                                         "K2+845.918，不带单位。")
        << true;
    QTest::newRow("division by zero: letters in the radius")
        << QStringLiteral("txtR") << QStringLiteral("abc")
        << divisionByZero + QStringLiteral("交点 半径R：“abc” 不是数字（读作 0），无法计算。请填写一个数。") << false;
    QTest::newRow("type mismatch: a degree sign in the radius")
        << QStringLiteral("txtR") << QStringLiteral("1100°")
        << typeMismatch + QStringLiteral("交点 半径R：“1100°” 中的 “°” 是角度的符号，只有 交点 转角α 可以这样写；"
                                         "本框只填一个数。")
        << false;
    QTest::newRow("type mismatch: K form with metres beyond 999")
        << QStringLiteral("txtK") << QStringLiteral("K3+1628")
        << typeMismatch + QStringLiteral("交点 桩号：“K3+1628” 读不出桩号。桩号填米数（3628.633），或写成 K 形式（"
                                         "K3+628.633，加号后为不足 1000 的米数）。")
        << false;
    QTest::newRow("subscript out of range: previous HZ point beyond ZH")
        << QStringLiteral("txtKf") << QStringLiteral("3300")
        << subscript + QStringLiteral("前HZ点至 ZH 的直线段的桩数为负：前HZ点 桩号 大于本曲线 ZH 点的桩号。前HZ点 填上一"
                                      "曲线 HZ 点的桩号和坐标；路线的第一条曲线填路线起点的桩号和坐标。")
        << true;
}

// A failure of the calculation is named in a message box that says which box
// to correct; when it is closed the focus is in that box with its text
// selected. What was appended before it stays, and the next press works as
// usual.
void CommandsTest::failureIsReportedAndTheWindowGoesOn()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, mainPointsBeforeFailure);
    const QString mainPoints = goldenReport("main_points_right.txt");
    const QString stakeTable = withTodaysDate(goldenReport("stake_table_right.txt"));

    window_->leaveStakeIntervalBox();
    chooseTurn("opn2");
    calculate();
    QCOMPARE(window_->reportText("txtrlt"), stakeTable);

    QLineEdit* input = window_->box(box.toLatin1().constData());
    const QString original = input->text();
    input->setText(text);
    window_->boxes().expect(kFailureTitle, message);
    calculate();
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    QCOMPARE(window_->boxes().seen().back().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(window_->reportText("txtkpt"), mainPointsBeforeFailure ? mainPoints + mainPoints : mainPoints);
    QCOMPARE(window_->reportText("txtrlt"), stakeTable);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(input));
    QCOMPARE(input->selectedText(), text);
    QCOMPARE(input->text(), text);

    // Typing replaces the selected text.
    QTest::keyClicks(input, original);
    QCOMPARE(input->text(), original);
    if (box == QStringLiteral("txts")) window_->leaveStakeIntervalBox();
    calculate();
    QCOMPARE(window_->reportText("txtkpt"), mainPoints.repeated(mainPointsBeforeFailure ? 3 : 2));
    QCOMPARE(window_->reportText("txtrlt"), stakeTable + stakeTable);
    QVERIFY(window_->form().isVisible());
}

void CommandsTest::designSheetFormsGiveTheExamplesReports_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("angle with primes") << QStringLiteral("txta") << QStringLiteral("32°38′49.7″");
    QTest::newRow("angle with quotes") << QStringLiteral("txta") << QStringLiteral("32°38'49.7\"");
    QTest::newRow("angle in Chinese") << QStringLiteral("txta") << QStringLiteral("32度38分49.7秒");
    QTest::newRow("angle full width") << QStringLiteral("txta") << QStringLiteral("３２°３８′４９．７″");
    QTest::newRow("intersection chainage in K form") << QStringLiteral("txtK") << QStringLiteral("K3+628.633");
    QTest::newRow("intersection chainage small k") << QStringLiteral("txtK") << QStringLiteral("k3+628.633");
    QTest::newRow("previous HZ chainage in K form") << QStringLiteral("txtKf") << QStringLiteral("K2+845.918");
}

// An angle or a chainage typed as the design sheet prints it gives the
// example's reports byte for byte (the stake table's previous HZ line
// included), with no box.
void CommandsTest::designSheetFormsGiveTheExamplesReports()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    window_->leaveStakeIntervalBox();
    chooseTurn("opn2");
    window_->box(box.toLatin1().constData())->setText(text);
    calculate();
    QCOMPARE(window_->reportText("txtkpt"), goldenReport("main_points_right.txt"));
    QCOMPARE(window_->reportText("txtrlt"), withTodaysDate(goldenReport("stake_table_right.txt")));
    QVERIFY(window_->form().lastResult() != nullptr);
}

void CommandsTest::chainageThatDisagreesWithTheCoordinatesIsWarnedOnce_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning");  // empty: no box
    QTest::newRow("54 m typo in the intersection chainage")
        << QStringLiteral("txtK") << QStringLiteral("3682.633")
        << QStringLiteral("交点 桩号 − 前HZ点 桩号 = 3682.633 − 2845.918 = 836.715 m\n"
                          "前HZ点 到 交点 的距离（由两点的 X坐标、Y坐标 算出）= 782.714 m\n"
                          "相差 54.001 m\n\n"
                          "前HZ点 在进入直线上，两者应当相等。请检查 交点 桩号、前HZ点 桩号 和两点的坐标；报告已按所填的数算出。");
    QTest::newRow("empty previous HZ X")
        << QStringLiteral("txtXf") << QString()
        << QStringLiteral("交点 桩号 − 前HZ点 桩号 = 3628.633 − 2845.918 = 782.715 m\n"
                          "前HZ点 到 交点 的距离（由两点的 X坐标、Y坐标 算出）= 4041133.370 m\n"
                          "相差 -4040350.655 m\n\n"
                          "前HZ点 在进入直线上，两者应当相等。请检查 交点 桩号、前HZ点 桩号 和两点的坐标；报告已按所填的数算出。");
    QTest::newRow("within a centimetre") << QStringLiteral("txtKf") << QStringLiteral("2845.91") << QString();
}

// After a press that computed, a chainage that disagrees with the distance
// between the points brings one warning box; the reports are those the
// in-memory window computes from the same texts.
void CommandsTest::chainageThatDisagreesWithTheCoordinatesIsWarnedOnce()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, warning);
    window_->leaveStakeIntervalBox();
    chooseTurn("opn2");
    window_->box(box.toLatin1().constData())->setText(text);

    tav::test::FakeWindow reference;
    reference.chooseRightTurn();
    reference.setBoxText(inputBoxNamed(box), text.toStdString());
    reference.setShortDate(tav::regionalShortDate(QLocale::system(), QDate::currentDate()).toStdString());
    QCOMPARE(tav::runCalculateCommand(reference).end, tav::CalculateOutcome::End::Completed);

    if (!warning.isEmpty()) window_->boxes().expect(QStringLiteral("桩号与坐标不符"), warning);
    calculate();
    const qsizetype boxes = warning.isEmpty() ? 1 : 2;  // the turn prompt first
    QTRY_COMPARE(window_->boxes().seenCount(), boxes);
    if (!warning.isEmpty()) {
        QCOMPARE(window_->boxes().seen().back().icon, QMessageBox::Warning);
        QCOMPARE(window_->boxes().seen().back().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QCOMPARE(window_->reportText("txtkpt"), tav::reportBoxText(reference.reportText(tav::ReportBox::txtkpt)));
    QCOMPARE(window_->reportText("txtrlt"), tav::reportBoxText(reference.reportText(tav::ReportBox::txtrlt)));
    QVERIFY(window_->form().lastResult() != nullptr);
    QCOMPARE(reference.messages().size(), static_cast<std::size_t>(boxes - 1));
}

// A left turn typed as a negative angle, as JD tables write it: the box
// says the turn is chosen with the options and leaves the focus in 转角α,
// whichever step of the curve then fails; the kind is that step's.
void CommandsTest::negativeTurningAngleIsToldAsItsSign()
{
    window_->leaveStakeIntervalBox();
    chooseTurn("opn1");
    QLineEdit* angle = window_->box("txta");
    angle->setText(QStringLiteral("-32°38′49.7″"));
    window_->boxes().expect(kFailureTitle,
                            QStringLiteral("运行时错误 '9':\n\n下标越界\n\n交点 转角α：“-32°38′49.7″” 带负号。左转、右转在"
                                           "“转向”中选择 左转 或 右转，转角不带正负号填写（32.38497 或 32°38′49.7″）。"));
    calculate();
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    QCOMPARE(window_->boxes().seen().back().icon, QMessageBox::Critical);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(angle));
    QCOMPARE(angle->selectedText(), angle->text());
    QVERIFY(window_->form().lastResult() == nullptr);

    // Typed without its sign, the same left turn computes.
    angle->insert(QStringLiteral("32°38′49.7″"));
    QCOMPARE(angle->text(), QStringLiteral("32°38′49.7″"));
    calculate();
    QCOMPARE(window_->reportText("txtrlt"), withTodaysDate(goldenReport("stake_table_left.txt")));
}

// Text typed into a report box stays, and the next report follows it directly.
void CommandsTest::reportsFollowWhatTheUserTyped()
{
    window_->leaveStakeIntervalBox();
    chooseTurn("opn2");
    QPlainTextEdit* txtrlt = window_->report("txtrlt");
    txtrlt->setFocus();
    QTest::keyClicks(txtrlt, QStringLiteral("checked: "));
    calculate();
    QCOMPARE(txtrlt->toPlainText(), QStringLiteral("checked: ") + withTodaysDate(goldenReport("stake_table_right.txt")));
}

// Appending a report inserts at the end of the box and removes nothing: its
// cost is that of the appended text, not of what the box already holds.
void CommandsTest::appendingTouchesOnlyTheEndOfTheBox()
{
    window_->leaveStakeIntervalBox();
    chooseTurn("opn2");
    calculate();
    for (const char* name : {"txtkpt", "txtrlt"}) {
        QTextDocument* document = window_->report(name)->document();
        const int lengthBefore = document->characterCount();
        QList<QList<int>> changes;
        auto connection = connect(document, &QTextDocument::contentsChange, this,
                                  [&changes](int position, int removed, int added) {
                                      changes.append({position, removed, added});
                                  });
        calculate();
        disconnect(connection);
        QVERIFY2(!changes.isEmpty(), name);
        for (const QList<int>& change : changes) {
            QVERIFY2(change[0] >= lengthBefore - 1, name);
            QCOMPARE(change[1], 0);
        }
    }
}

// What a user copies from a report box is its lines with plain line breaks,
// which the platform's clipboard turns into its own line ends; no carriage
// return of the report's CR LF and no paragraph separator is left in it.
void CommandsTest::copiedReportCarriesPlatformLineEnds()
{
    window_->leaveStakeIntervalBox();
    chooseTurn("opn2");
    calculate();
    QPlainTextEdit* txtkpt = window_->report("txtkpt");
    txtkpt->selectAll();
    txtkpt->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), goldenReport("main_points_right.txt"));
}

// The fixture itself: a box that no test expects is closed and recorded as a
// failure, and the test goes on instead of waiting for someone to press OK.
void CommandsTest::unexpectedBoxFailsInsteadOfHanging()
{
    window_->leaveStakeIntervalBox();
    window_->box("txts")->setText(QStringLiteral("0"));
    calculate();
    QTRY_COMPARE(window_->boxes().seenCount(), 2);
    const QStringList failures = window_->boxes().takeFailures();
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.front().contains(QStringLiteral("请输入桩距！")), qPrintable(failures.front()));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void CommandsTest::reportLineEnds_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n");
    QTest::newRow("Chinese text") << QByteArray("桩号\r\n前HZ点\r\n") << QStringLiteral("桩号\n前HZ点\n");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("lone CR kept") << QByteArray("a\rb\r") << QStringLiteral("a\rb\r");
    QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("LF alone") << QByteArray("a\nb") << QStringLiteral("a\nb");
}

// The report texts are built with CR LF; the box holds each as one line break.
void CommandsTest::reportLineEnds()
{
    QFETCH(QByteArray, report);
    QFETCH(QString, lines);
    QCOMPARE(tav::reportBoxText(std::string_view(report.constData(), static_cast<std::size_t>(report.size()))), lines);
}

QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
