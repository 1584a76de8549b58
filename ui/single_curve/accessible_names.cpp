#include "accessible_names.h"

#include <QString>
#include <QWidget>

namespace tav {

namespace {

struct AccessibleName {
    const char* control = nullptr;
    const char* name = nullptr;
};

// The intersection point's fields and the previous HZ point's share their
// captions; "计算：" names the person who calculated, not the button.
constexpr AccessibleName kNames[] = {
    {"txtK", "交点 桩号"},
    {"txtX", "交点 X坐标"},
    {"txtY", "交点 Y坐标"},
    {"txta", "转角α"},
    {"txtR", "半径R"},
    {"txtls1", "第一缓和曲线长 ls1"},
    {"txtls2", "第二缓和曲线长 ls2"},
    {"txts", "桩距"},
    {"txtKf", "前HZ点 桩号"},
    {"txtXf", "前HZ点 X坐标"},
    {"txtYf", "前HZ点 Y坐标"},
    {"TxtZBJ", "左边桩距"},
    {"TxtYBJ", "右边桩距"},
    {"txtnam1", "项目名称"},
    {"txtnam2", "计算人"},
    {"txtkpt", "主点"},
    {"txtrlt", "逐桩坐标"},
    {"cmd1", "计算"},
    {"cmd2", "清屏"},
};

}  // namespace

void nameControlsForScreenReaders(QWidget& form)
{
    for (const AccessibleName& entry : kNames) {
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(entry.control));
        Q_ASSERT_X(control != nullptr, "nameControlsForScreenReaders", entry.control);
        control->setAccessibleName(QString::fromUtf8(entry.name));
    }
}

}  // namespace tav
