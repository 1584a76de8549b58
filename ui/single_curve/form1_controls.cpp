// The single-curve window's controls: the input frames with their labelled
// boxes and the worked example in them, the turn options, the calculate and
// clear buttons, the two report boxes, and the order Tab goes through them.

#include "form1.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "form1_look.h"
#include "form1_measures.h"
#include "report_text_edit.h"
#include "twip_scale.h"

namespace tav {

namespace {

using form1_measures::kLabelGap;

// The frame becomes a child of `parent`, which then deletes it; `geometry` is in the parent's
// pixels.
QGroupBox* addFrame(QWidget& parent, const char* name, const QString& caption, QRect geometry)
{
    auto* frame = new QGroupBox(caption, &parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(geometry);
    // A style set on a widget is neither owned by it nor handed down to its children, so one
    // shared style can serve several frames, and each frame has to be given it.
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
    // Box and label are both children of the frame: `boxGeometry` counts from the frame's corner,
    // and the frame deletes them.
    auto* box = new QLineEdit(defaultText, &frame);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setGeometry(boxGeometry);
    // A text given to the constructor leaves the cursor at its end; with the cursor at the start,
    // a text longer than the box shows its first characters.
    box->setCursorPosition(0);
    keepSystemColours(*box);

    auto* label = new QLabel(caption, &frame);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setBuddy(box);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Measured once the caption is set, and in the window's face, because the constructor of Form1
    // calls setFont before buildFrames.
    const QSize hint = label->sizeHint();
    const int top = boxGeometry.top() + (labelTop == LabelTop::BelowBoxTop ? scale.pixels(120) : 0);
    const int gap = scale.pixels(kLabelGap);
    // The right edge stays fixed and a longer caption grows to the left. At 96 dpi a pixel is 15
    // twips: a box at 1080 twips starts at pixel 72 and the gap of 30 twips is 2 pixels, so a hint
    // 40 pixels wide puts the label at 72 - 2 - 40 = 30.
    label->setGeometry(boxGeometry.left() - gap - hint.width(), top, hint.width(), hint.height());
    return box;
}

}  // namespace

// Must run before arrangeTabOrder, which finds the boxes by the object names given here, and
// before the constructor puts the focus in txts_. Positions inside a frame are relative to that
// frame, not to the window.
void Form1::buildFrames()
{
    QGroupBox* frame1 = addFrame(*this, "Frame1", QStringLiteral("交点数据输入："), twips(240, 240, 9135, 1335));
    // Rows 360 twips apart with boxes 270 high leave 90 twips between them, 6 pixels at 96 dpi.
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
    // Degrees stand before the point, then two digits of minutes, two of seconds and the decimals
    // of the second; the default 32.38497 is thus 32°38′49.7″.
    txta->setToolTip(QStringLiteral("34°56′42.7″输入34.56427"));
    addField(*frame1, scale_, "Label6", QStringLiteral("半径R："), "txtR", QStringLiteral("1100"),
             twips(1080, row2, 1215, 270), LabelTop::BelowBoxTop);
    addField(*frame1, scale_, "Label7", QStringLiteral("ls1："), "txtls1", QStringLiteral("180"), twips(3120, row2, 1215, 270),
             LabelTop::BelowBoxTop);
    addField(*frame1, scale_, "Label8", QStringLiteral("ls2："), "txtls2", QStringLiteral("120"), twips(5160, row2, 1215, 270),
             LabelTop::BelowBoxTop);
    txts_ = addField(*frame1, scale_, "Label1", QStringLiteral("桩距："), "txts", QStringLiteral("10"),
                     twips(7440, row2, 1215, 270), LabelTop::BelowBoxTop);
    // Events of this box pass through Form1::eventFilter before the box gets them; the buttons are
    // given the same filter later, in connectCommands.
    txts_->installEventFilter(this);

    QGroupBox* frm2 = addFrame(*this, "frm2", QStringLiteral("转向："), twips(9600, 240, 1335, 1335));
    // Neither option is checked here and the hidden turn sign box starts empty, so the window
    // opens with no turn chosen. connectCommands makes a click on this one write -1 there and a
    // click on the other write 1.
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
        // Left alone, a button would inherit the window's black ButtonText, which is hard to read
        // on the dark buttons of a dark theme.
        keepSystemColours(*button);
    }
}

// No member points to these boxes; arrangeTabOrder finds them by the object names set here, so it
// has to run later.
void Form1::buildReportBoxes()
{
    QGroupBox* frame3 = addFrame(*this, "Frame3", QStringLiteral("计算结果显示："), twips(240, 4080, 10695, 4695));
    struct Place {
        const char* name = nullptr;
        QRect geometry;
    };
    // In twips from the frame's corner: the upper box ends at 240 + 1575 = 1815, the lower one
    // starts at 1920 and ends at 4575, inside the frame's height of 4695.
    const Place places[] = {
        {"txtkpt", twips(120, 240, 10455, 1575)},
        {"txtrlt", twips(120, 1920, 10455, 2655)},
    };
    for (const Place& place : places) {
        auto* box = new ReportTextEdit(frame3);
        box->setObjectName(QString::fromLatin1(place.name));
        box->setGeometry(place.geometry);
        // A long report line runs on under the horizontal scroll bar instead of breaking, so one
        // line of text stays one row.
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Tab moves on to the next control, as in every other box.
        box->setTabChangesFocus(true);
        keepSystemColours(*box);
    }
}

// Links the controls into one chain, pair by pair. It needs each named control to exist already,
// so the constructor calls it after the build methods.
void Form1::arrangeTabOrder()
{
    // The names must match the object names exactly, capitals included (TxtZBJ but txtK). The
    // chain starts at the box that has the focus when the window opens; the hidden txti is left
    // out.
    const char* const order[] = {
        "txts", "txtK",   "txtX",    "txtY",   "txta", "txtR", "txtls1", "txtls2", "txtXf", "txtYf",
        "txtKf", "txtkpt", "txtrlt", "cmd1", "txtnam2", "txtnam1", "opn2", "opn1", "TxtZBJ", "TxtYBJ", "cmd2",
    };
    QWidget* previous = nullptr;
    for (const char* name : order) {
        // The search goes down through the frames, so boxes inside a group box are found from the
        // window.
        auto* widget = findChild<QWidget*>(QString::fromLatin1(name));
        // A name that matches no control stops a debug build here and is printed with the message;
        // release builds compile the check out.
        Q_ASSERT_X(widget != nullptr, "Form1::setTabOrder", name);
        // setTabOrder places the second widget right after the first, so the pairs must be linked
        // front to back; the first name has no predecessor and makes no link.
        if (previous != nullptr) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

}  // namespace tav
