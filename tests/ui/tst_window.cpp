// The window as it opens: its fields and defaults, colours, layout, tab order
// and the focus.

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "window_under_test.h"

using tav::test::requestedDpi;
using tav::test::twipsAtDpi;
using tav::test::WindowUnderTest;

namespace {

const QColor kLightGreen{192, 255, 192};

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { window_ = std::make_unique<WindowUnderTest>(); }
    void cleanup()
    {
        window_->finish();
        window_.reset();
    }

    void opensAsTheWorkedExample_data();
    void opensAsTheWorkedExample();
    void opensWithNothingChosenAndEmptyReports();
    void sizeFollowsTheScreensDpi();
    void colours();
    void layoutAsDesigned_data();
    void layoutAsDesigned();
    void labelsStandLeftOfTheirBoxesWithoutOverlap();
    void textsAndCaptionsShowWhole();
    void tabOrderAndStartingFocus();

private:
    std::unique_ptr<WindowUnderTest> window_;
};

void WindowTest::opensAsTheWorkedExample_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    struct Field {
        const char* box = nullptr;
        const char* frame = nullptr;
        const char* label = nullptr;
        const char* caption = nullptr;
        const char* text = nullptr;
    };
    const Field fields[] = {
        {"txtK", "Frame1", "Label2", "桩号：", "3628.633"},
        {"txtX", "Frame1", "Label3", "X坐标：", "4041133.369"},
        {"txtY", "Frame1", "Label4", "Y坐标：", "495595.535"},
        {"txta", "Frame1", "Label5", "转角α：", "32.38497"},
        {"txtR", "Frame1", "Label6", "半径R：", "1100"},
        {"txtls1", "Frame1", "Label7", "ls1：", "180"},
        {"txtls2", "Frame1", "Label8", "ls2：", "120"},
        {"txts", "Frame1", "Label1", "桩距：", "10"},
        {"txtKf", "Frame2", "Label11", "桩号：", "2845.918"},
        {"txtXf", "Frame2", "Label9", "X坐标：", "4040357.574"},
        {"txtYf", "Frame2", "Label10", "Y坐标：", "495491.689"},
        {"TxtZBJ", "Frame5", "Label14", "左边桩距：", "12.25"},
        {"TxtYBJ", "Frame5", "Label15", "右边桩距：", "12.25"},
        {"txtnam1", "Frame4", "Label13", "项目名称：", "×高速公路×段"},
        {"txtnam2", "Frame4", "Label12", "计算：", "×××"},
    };
    for (const auto& f : fields) {
        QTest::newRow(f.box) << QString::fromLatin1(f.box) << QString::fromLatin1(f.frame)
                             << QString::fromLatin1(f.label) << QString::fromUtf8(f.caption)
                             << QString::fromUtf8(f.text);
    }
}

// Every input field opens with its part of the worked example, inside its
// frame, named by its label (the label's buddy, which a screen reader uses).
void WindowTest::opensAsTheWorkedExample()
{
    QFETCH(QString, box);
    QFETCH(QString, frame);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, text);

    auto* edit = window_->form().findChild<QLineEdit*>(box);
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->text(), text);
    QVERIFY(edit->isVisible());
    QCOMPARE(edit->parentWidget()->objectName(), frame);
    QVERIFY(qobject_cast<QGroupBox*>(edit->parentWidget()) != nullptr);

    auto* name = window_->form().findChild<QLabel*>(label);
    QVERIFY(name != nullptr);
    QCOMPARE(name->text(), caption);
    QCOMPARE(name->buddy(), edit);
    QCOMPARE(name->parentWidget(), edit->parentWidget());

    // Only the turning angle explains how it is typed.
    QCOMPARE(edit->toolTip(), box == QLatin1String("txta") ? QStringLiteral("34°56′42.7″输入34.56427") : QString());
}

void WindowTest::opensWithNothingChosenAndEmptyReports()
{
    tav::Form1& form = window_->form();
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Tavrelov2.0"));
    const QSize client(twipsAtDpi(form, 11160), twipsAtDpi(form, 9135));
    QCOMPARE(form.size(), client);
    QCOMPARE(form.minimumSize(), client);
    QCOMPARE(form.maximumSize(), client);

    struct Frame {
        const char* name = nullptr;
        const char* caption = nullptr;
    };
    const Frame frames[] = {
        {"Frame1", "交点数据输入："}, {"frm2", "转向："}, {"Frame2", "前HZ点数据输入："},
        {"Frame5", "边桩数据输入："}, {"Frame4", "用户信息输入："}, {"Frame3", "计算结果显示："},
    };
    for (const Frame& expected : frames) {
        auto* frame = window_->find<QGroupBox>(expected.name);
        QVERIFY2(frame != nullptr, expected.name);
        QCOMPARE(frame->title(), QString::fromUtf8(expected.caption));
    }

    auto* opn1 = window_->find<QRadioButton>("opn1");
    auto* opn2 = window_->find<QRadioButton>("opn2");
    QVERIFY(opn1 && opn2);
    QCOMPARE(opn1->text(), QStringLiteral("左转"));
    QCOMPARE(opn2->text(), QStringLiteral("右转"));
    QVERIFY(!opn1->isChecked());
    QVERIFY(!opn2->isChecked());
    // One group: the two options share their frame and exclude each other.
    QCOMPARE(opn1->parentWidget()->objectName(), QStringLiteral("frm2"));
    QCOMPARE(opn2->parentWidget(), opn1->parentWidget());
    QVERIFY(opn1->autoExclusive() && opn2->autoExclusive());

    auto* txti = window_->box("txti");
    QVERIFY(txti != nullptr);
    QVERIFY(txti->text().isEmpty());
    QVERIFY(!txti->isVisible());

    QCOMPARE(window_->button("cmd1")->text(), QStringLiteral("计       算"));
    QCOMPARE(window_->button("cmd2")->text(), QStringLiteral("清       屏"));
    for (const char* name : {"cmd1", "cmd2"}) {
        const QFont font = window_->button(name)->font();
        QCOMPARE(font.families().value(0), QStringLiteral("华文新魏"));
        QCOMPARE(font.pointSizeF(), 14.25);
    }

    for (const char* name : {"txtkpt", "txtrlt"}) {
        QPlainTextEdit* report = window_->report(name);
        QVERIFY2(report != nullptr, name);
        QVERIFY(report->toPlainText().isEmpty());
        QVERIFY(!report->isReadOnly());
        QCOMPARE(report->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(report->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(report->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(report->parentWidget()->objectName(), QStringLiteral("Frame3"));
    }

    auto* lbtime = window_->find<QLabel>("lbtime");
    auto* lbl1 = window_->find<QLabel>("lbl1");
    QVERIFY(lbtime && lbl1);
    QVERIFY(lbtime->text().isEmpty());
    QCOMPARE(lbl1->text(), tav::Form1::creditText());
    QCOMPARE(lbl1->pos(), QPoint(twipsAtDpi(form, 240), twipsAtDpi(form, 8880)));

    auto* timer1 = window_->find<QTimer>("Timer1");
    auto* timer2 = window_->find<QTimer>("Timer2");
    QVERIFY(timer1 && timer2);
    QVERIFY(timer1->isActive());
    QVERIFY(!timer2->isActive());
    QCOMPARE(timer1->interval(), 1000);
    QCOMPARE(timer2->interval(), 1000);

    // Centred on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2((form.geometry().center() - screen.center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("window centre %1,%2 screen centre %3,%4")
                            .arg(form.geometry().center().x()).arg(form.geometry().center().y())
                            .arg(screen.center().x()).arg(screen.center().y())));
}

// The window is 11160 x 9135 twips at the logical dpi of the screen, which
// the run sets with QT_FONT_DPI: larger with a larger font setting, as its
// fonts are.
void WindowTest::sizeFollowsTheScreensDpi()
{
    const tav::Form1& form = window_->form();
    QCOMPARE(form.logicalDpiY(), requestedDpi());
    struct AtDpi {
        int dpi = 0;
        QSize client;
    };
    const AtDpi sizes[] = {{96, {744, 609}}, {120, {930, 761}}, {144, {1116, 914}}};
    for (const AtDpi& expected : sizes) {
        if (expected.dpi == form.logicalDpiY()) {
            QCOMPARE(form.size(), expected.client);
            return;
        }
    }
    QFAIL("run at 96, 120 or 144 dpi");
}

// Light green behind the frames, labels and options; the text boxes and the
// buttons keep the system's colours.
void WindowTest::colours()
{
    tav::Form1& form = window_->form();
    QVERIFY(form.autoFillBackground());
    QCOMPARE(form.palette().color(QPalette::Window), kLightGreen);
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QPushButton*>(widget)) {
            const QPalette system = QApplication::palette(widget);
            for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Text,
                                                   QPalette::WindowText, QPalette::ButtonText})
                QVERIFY2(widget->palette().color(role) == system.color(role), qPrintable(widget->objectName()));
        }
    }
    // What the user sees: green inside a frame, behind a label, an option and
    // the clock; white in a text box.
    const QImage image = form.grab().toImage();
    // Points given in pixels at 96 dpi, taken to the window's dpi; the text
    // box is looked at right of its text.
    const auto seenAt = [&](const char* name, QPoint inside) {
        auto* widget = window_->find<QWidget>(name);
        const QPoint at(twipsAtDpi(form, inside.x() * 15), twipsAtDpi(form, inside.y() * 15));
        return image.pixelColor(widget->mapTo(&form, at));
    };
    QCOMPARE(seenAt("Frame2", QPoint(40, 40)), kLightGreen);
    QCOMPARE(seenAt("Label2", QPoint(0, 0)), kLightGreen);
    QCOMPARE(seenAt("opn1", QPoint(40, 1)), kLightGreen);
    QCOMPARE(seenAt("lbtime", QPoint(1, 1)), kLightGreen);
    QCOMPARE(seenAt("lbl1", QPoint(0, 0)), kLightGreen);
    QCOMPARE(seenAt("txtrlt", QPoint(60, 60)), QApplication::palette(window_->report("txtrlt")).color(QPalette::Base));
    QCOMPARE(seenAt("txtK", QPoint(72, 9)), QApplication::palette(window_->box("txtK")).color(QPalette::Base));
}

void WindowTest::layoutAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    struct Control {
        const char* name = nullptr;
        QRect twips;
    };
    const Control controls[] = {
        {"Frame1", {240, 240, 9135, 1335}},    {"frm2", {9600, 240, 1335, 1335}},
        {"Frame2", {240, 1680, 10695, 735}},   {"Frame5", {240, 2520, 5655, 735}},
        {"Frame4", {6120, 2520, 4815, 735}},   {"Frame3", {240, 4080, 10695, 4695}},
        {"txtK", {1080, 360, 1215, 270}},      {"txtX", {3120, 360, 1215, 270}},
        {"txtY", {5160, 360, 1215, 270}},      {"txta", {7440, 360, 1215, 270}},
        {"txtR", {1080, 720, 1215, 270}},      {"txtls1", {3120, 720, 1215, 270}},
        {"txtls2", {5160, 720, 1215, 270}},    {"txts", {7440, 720, 1215, 270}},
        {"opn1", {360, 360, 735, 255}},        {"opn2", {360, 720, 735, 255}},
        {"txtKf", {1080, 360, 1455, 270}},     {"txtXf", {4440, 360, 1695, 270}},
        {"txtYf", {8640, 360, 1575, 270}},     {"TxtZBJ", {1440, 360, 855, 270}},
        {"TxtYBJ", {4440, 360, 855, 270}},     {"txtnam1", {960, 360, 1695, 270}},
        {"txtnam2", {3360, 360, 975, 270}},    {"cmd2", {240, 3480, 5295, 465}},
        {"cmd1", {5880, 3480, 5055, 465}},     {"txtkpt", {120, 240, 10455, 1575}},
        {"txtrlt", {120, 1920, 10455, 2655}},  {"txti", {9480, 2520, 975, 180}},
    };
    for (const auto& c : controls) QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.twips;
}

// Positions and sizes in twips relative to the container, at 15 twips a pixel
// at 96 dpi (every edge a whole pixel), 12 at 120 dpi and 10 at 144 dpi.
void WindowTest::layoutAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    auto* widget = window_->form().findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    if (window_->form().logicalDpiY() == 96)
        QCOMPARE(widget->geometry(), QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    QCOMPARE(widget->geometry(), twipsAtDpi(window_->form(), twips));
}

// Each label ends left of its box, with its top 120 twips (8 px at 96 dpi)
// below the box's top in the first frame and level with it elsewhere, and
// covers no other control of its frame.
void WindowTest::labelsStandLeftOfTheirBoxesWithoutOverlap()
{
    for (QLabel* label : window_->form().findChildren<QLabel*>()) {
        auto* box = qobject_cast<QLineEdit*>(label->buddy());
        if (box == nullptr) continue;
        const QString name = label->objectName();
        QVERIFY2(label->geometry().right() < box->geometry().left(), qPrintable(name));
        QVERIFY2(label->geometry().left() >= 1, qPrintable(name));
        const int offset =
            box->parentWidget()->objectName() == QLatin1String("Frame1") ? twipsAtDpi(window_->form(), 120) : 0;
        QCOMPARE(label->y(), box->y() + offset);
        for (QWidget* other : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == label || !other->isVisible()) continue;
            QVERIFY2(!label->geometry().intersects(other->geometry()),
                     qPrintable(name + QStringLiteral(" covers ") + other->objectName()));
        }
        QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(name));
    }
}

// Nothing the window opens with is cut off: the default texts in their boxes,
// the captions of labels, options, buttons and frames, the credit line.
void WindowTest::textsAndCaptionsShowWhole()
{
    tav::Form1& form = window_->form();
    for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
        if (!box->isVisible()) continue;
        box->setCursorPosition(0);
        // The character position at the box's right inner edge: the end of
        // the text when all of it shows.
        const int atRightEdge = box->cursorPositionAt(QPoint(box->width() - 4, box->height() / 2));
        QVERIFY2(atRightEdge == box->text().size(), qPrintable(box->objectName() + QStringLiteral(": ") + box->text()));
    }
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const QFontMetrics metrics = label->fontMetrics();
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(), qPrintable(label->objectName()));
        // The writing itself (not the face's line gap) is inside the label,
        // and the label inside its container.
        QVERIFY2(metrics.ascent() + metrics.descent() <= label->height(), qPrintable(label->objectName()));
        QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(label->objectName()));
    }
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const QSize needed = button->sizeHint();
        QVERIFY2(needed.width() <= button->width(), qPrintable(button->objectName()));
        QVERIFY2(button->fontMetrics().height() <= button->height(), qPrintable(button->objectName()));
    }
    for (QGroupBox* frame : form.findChildren<QGroupBox*>()) {
        QVERIFY2(frame->fontMetrics().horizontalAdvance(frame->title()) + 16 <= frame->width(),
                 qPrintable(frame->objectName()));
    }
}

// Tab visits the controls in the designed order and comes back to the stake
// interval box, where the focus starts; leaving that box brings the turn
// prompt each time. The two turn options are one stop, opn2 first.
void WindowTest::tabOrderAndStartingFocus()
{
    QCOMPARE(QApplication::focusWidget(), window_->box("txts"));
    const QStringList order = {
        QStringLiteral("txtK"),   QStringLiteral("txtX"),    QStringLiteral("txtY"),    QStringLiteral("txta"),
        QStringLiteral("txtR"),   QStringLiteral("txtls1"),  QStringLiteral("txtls2"),  QStringLiteral("txtXf"),
        QStringLiteral("txtYf"),  QStringLiteral("txtKf"),   QStringLiteral("txtkpt"),  QStringLiteral("txtrlt"),
        QStringLiteral("cmd1"),   QStringLiteral("txtnam2"), QStringLiteral("txtnam1"), QStringLiteral("opn2"),
        QStringLiteral("TxtZBJ"),  QStringLiteral("TxtYBJ"),  QStringLiteral("cmd2"),
        QStringLiteral("txts"),   QStringLiteral("txtK"),
    };
    QStringList visited;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QWidget* from = QApplication::focusWidget();
        QVERIFY(from != nullptr);
        if (from->objectName() == QLatin1String("txts")) window_->expectTurnPrompt();
        QTest::keyClick(from, Qt::Key_Tab);
        // Any prompt is answered and the window active again.
        QTest::qWait(20);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QTRY_VERIFY(QApplication::focusWidget() != nullptr && window_->form().isAncestorOf(QApplication::focusWidget()));
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, order);
    QCOMPARE(window_->boxes().seenCount(), 2);
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
