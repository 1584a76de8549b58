// The 横断面 form: a choice of where the design height lies and a grid of
// boxes, one column a side, the slopes typed in % as the design writes them
// and kept as fractions as the section computes with them.

#include "cross_section_form.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

namespace tav::route_window {

namespace {

// The item number, 0 to 4, ties together the names, kIsSlope, itemOf, the layout rows and the five
// boxes a side in boxes_, so an item added or moved changes in all of them.
constexpr int kItems = 5;
constexpr std::array<const char*, kItems> kItemNames{"中央分隔带 (半宽, m)", "行车道 (m)", "路拱横坡 (%)", "路肩 (m)",
                                                     "路肩横坡 (%)"};
constexpr std::array<bool, kItems> kIsSlope{false, false, true, false, true};

// One mapping serves both directions: boxesSection writes through the reference and setSection
// reads through it. Callers pass 0 to 4, and 4 falls to the default.
double& itemOf(route::SideSection& side, int item)
{
    switch (item) {
    case 0: return side.medianHalfWidth;
    case 1: return side.carriageway;
    case 2: return side.crownSlope;
    case 3: return side.shoulder;
    default: return side.shoulderSlope;
    }
}

}  // namespace

CrossSectionForm::CrossSectionForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("crossSectionForm"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("设计高程位置"), this), 0, 0);
    place_ = new QComboBox(this);
    place_->setObjectName(QStringLiteral("designHeightAt"));
    // In the order of route::DesignHeightAt, since the index is cast to the enumerator and back.
    place_->addItems({QStringLiteral("中线"), QStringLiteral("路基边缘"), QStringLiteral("中央分隔带边缘")});
    layout->addWidget(place_, 0, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("左"), this), 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("右"), this), 1, 2);
    for (int item = 0; item < kItems; ++item) {
        layout->addWidget(new QLabel(QString::fromUtf8(kItemNames[static_cast<std::size_t>(item)]), this), item + 2, 0);
        for (int side = 0; side < 2; ++side) {
            auto* spin = new QDoubleSpinBox(this);
            spin->setObjectName(QStringLiteral("section%1%2").arg(side == 0 ? QStringLiteral("Left") : QStringLiteral("Right")).arg(item));
            spin->setDecimals(3);
            spin->setRange(0, 100);
            // Without tracking, valueChanged waits until the typing is finished, so entering 3.75
            // is one edit and not one each for 3, 3.7 and 3.75.
            spin->setKeyboardTracking(false);
            boxes_[static_cast<std::size_t>(side)][static_cast<std::size_t>(item)] = spin;
            layout->addWidget(spin, item + 2, side + 1);
            connect(spin, &QDoubleSpinBox::valueChanged, this, &CrossSectionForm::changed);
        }
    }
    layout->setRowStretch(kItems + 2, 1);
    // Connected after the entries are added: the first one moves the index from -1 to 0 and
    // signals, and changed() would then read boxes that do not exist yet.
    connect(place_, &QComboBox::currentIndexChanged, this, &CrossSectionForm::changed);
}

QDoubleSpinBox& CrossSectionForm::box(int side, int item) const
{
    return *boxes_[static_cast<std::size_t>(side)][static_cast<std::size_t>(item)];
}

std::optional<route::CrossSection> CrossSectionForm::boxesSection() const
{
    route::CrossSection typed;
    typed.designHeightAt = static_cast<route::DesignHeightAt>(place_->currentIndex());
    for (int side = 0; side < 2; ++side) {
        route::SideSection& edge = side == 0 ? typed.left : typed.right;
        for (int item = 0; item < kItems; ++item) {
            const double value = box(side, item).value();
            // A slope typed as 1.5 is kept as 0.015; setSection multiplies it back.
            itemOf(edge, item) = kIsSlope[static_cast<std::size_t>(item)] ? value / 100 : value;
        }
    }
    if (typed == route::CrossSection{}) return std::nullopt;
    return typed;
}

void CrossSectionForm::setSection(const std::optional<route::CrossSection>& section)
{
    const route::CrossSection shown = section.value_or(route::CrossSection{});
    // Each control is silenced while it is set: otherwise changed() would run halfway, read a
    // mixture of old and new boxes into shown_ and emit edited.
    const QSignalBlocker blockPlace(place_);
    place_->setCurrentIndex(static_cast<int>(shown.designHeightAt));
    for (int side = 0; side < 2; ++side) {
        route::SideSection edge = side == 0 ? shown.left : shown.right;
        for (int item = 0; item < kItems; ++item) {
            const QSignalBlocker blockBox(&box(side, item));
            const double value = itemOf(edge, item);
            box(side, item).setValue(kIsSlope[static_cast<std::size_t>(item)] ? value * 100 : value);
        }
    }
    // The section as given stays the form's until the user changes a box,
    // so a road saved without an edit keeps its figures to the last digit.
    shown_ = section;
}

// Rereads every box, not only the one changed, so the first edit brings all figures to the boxes'
// three decimals: a slope given as 0.0123456 shows as 1.235 and becomes 0.01235.
void CrossSectionForm::changed()
{
    const std::optional<route::CrossSection> before = shown_;
    shown_ = boxesSection();
    // shown_ is set before the signal, so a receiver finds the new section in section().
    if (shown_ != before) emit edited(before);
}

}  // namespace tav::route_window
