/*
 * Builds a fixed-size window by hand, with nearly all geometry given in units that px divides down
 * to pixels. The helpers frame and field make the captioned groups and the labelled boxes, each
 * placed relative to its parent. The window itself has no parent, so the caller owns it; deleting
 * it deletes the controls too. It is returned without being shown.
 */
#include "bare_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

namespace tav::bench {

namespace {

// Integer division would drop a remainder, but the values passed here are multiples of 15: px(240,
// 240, 9135, 1335) gives 16, 16, 609, 89.
QRect px(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }

QGroupBox* frame(QWidget* parent, const char* caption, QRect geometry)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setGeometry(geometry);
    return box;
}

void field(QWidget* parent, const char* caption, const char* text, QRect geometry, int labelDrop)
{
    auto* box = new QLineEdit(QString::fromUtf8(text), parent);
    box->setGeometry(geometry);
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setBuddy(box);
    // The label must take the size of its text before the move, which uses its width: for a box
    // whose left is 72, the label ends 2 pixels short of it, at 70.
    label->adjustSize();
    label->move(geometry.left() - 2 - label->width(), geometry.top() + labelDrop);
}

}  // namespace

QWidget* makeBareWindow()
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Tavrelov2.0"));
    window->setFixedSize(744, 609);

    QGroupBox* f1 = frame(window, "交点数据输入：", px(240, 240, 9135, 1335));
    field(f1, "桩号：", "3628.633", px(1080, 360, 1215, 270), 8);
    field(f1, "X坐标：", "4041133.369", px(3120, 360, 1215, 270), 8);
    field(f1, "Y坐标：", "495595.535", px(5160, 360, 1215, 270), 8);
    field(f1, "转角α：", "32.38497", px(7440, 360, 1215, 270), 8);
    field(f1, "半径R：", "1100", px(1080, 720, 1215, 270), 8);
    field(f1, "ls1：", "180", px(3120, 720, 1215, 270), 8);
    field(f1, "ls2：", "120", px(5160, 720, 1215, 270), 8);
    field(f1, "桩距：", "10", px(7440, 720, 1215, 270), 8);

    // The two options share a parent, so Qt lets only one be checked at a time; neither starts
    // checked.
    QGroupBox* f2 = frame(window, "转向：", px(9600, 240, 1335, 1335));
    (new QRadioButton(QStringLiteral("左转"), f2))->setGeometry(px(360, 360, 735, 255));
    (new QRadioButton(QStringLiteral("右转"), f2))->setGeometry(px(360, 720, 735, 255));

    QGroupBox* f3 = frame(window, "前HZ点数据输入：", px(240, 1680, 10695, 735));
    field(f3, "桩号：", "2845.918", px(1080, 360, 1455, 270), 0);
    field(f3, "X坐标：", "4040357.574", px(4440, 360, 1695, 270), 0);
    field(f3, "Y坐标：", "495491.689", px(8640, 360, 1575, 270), 0);

    QGroupBox* f5 = frame(window, "边桩数据输入：", px(240, 2520, 5655, 735));
    field(f5, "左边桩距：", "12.25", px(1440, 360, 855, 270), 0);
    field(f5, "右边桩距：", "12.25", px(4440, 360, 855, 270), 0);

    QGroupBox* f4 = frame(window, "用户信息输入：", px(6120, 2520, 4815, 735));
    field(f4, "项目名称：", "×高速公路×段", px(960, 360, 1695, 270), 0);
    field(f4, "计算：", "×××", px(3360, 360, 975, 270), 0);

    auto* hidden = new QLineEdit(window);
    hidden->setGeometry(px(9480, 2520, 975, 180));
    // Hidden explicitly, so that showing the window later does not show this box along with the
    // other children.
    hidden->hide();

    (new QPushButton(QStringLiteral("清       屏"), window))->setGeometry(px(240, 3480, 5295, 465));
    (new QPushButton(QStringLiteral("计       算"), window))->setGeometry(px(5880, 3480, 5055, 465));

    QGroupBox* results = frame(window, "计算结果显示：", px(240, 4080, 10695, 4695));
    for (const QRect geometry : {px(120, 240, 10455, 1575), px(120, 1920, 10455, 2655)}) {
        auto* box = new QPlainTextEdit(results);
        box->setGeometry(geometry);
        // A long report line scrolls sideways instead of folding.
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
    }

    auto* credit = new QLabel(QStringLiteral("Tavrelov 2.0 · 缓和曲线逐桩坐标计算"), window);
    credit->move(16, 592);
    credit->adjustSize();
    (new QLabel(window))->move(600, 592);

    // The timers get an interval but are not started here, so they exist without firing.
    for (int i = 0; i < 2; ++i) (new QTimer(window))->setInterval(1000);
    return window;
}

}  // namespace tav::bench
