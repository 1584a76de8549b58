#pragma once

// The route window's 横断面 form: where the profile's design height lies
// (设计高程位置: 中线, 路基边缘, 中央分隔带边缘) and the normal section of
// each side (中央分隔带 half width, 行车道, 路拱横坡 %, 路肩, 路肩横坡 %),
// edited as the road's file's [横断面] section holds them. A road without a
// section is the form at 中线 with every width 0: no point off the centre
// line then has a design height.

#include <array>
#include <optional>

#include <QWidget>

#include "cross_section.h"

class QComboBox;
class QDoubleSpinBox;

namespace tav::route_window {

class CrossSectionForm final : public QWidget {
    Q_OBJECT

public:
    explicit CrossSectionForm(QWidget* parent = nullptr);

    // The section as the form shows it; nothing for 中线 and no width.
    [[nodiscard]] const std::optional<route::CrossSection>& section() const { return shown_; }
    // Shows a section (nothing: 中线, every box 0) without signalling.
    void setSection(const std::optional<route::CrossSection>& section);

    // The box of one item of one side (0 left, 1 right), in the rows'
    // order: 中央分隔带, 行车道, 路拱横坡, 路肩, 路肩横坡.
    [[nodiscard]] QDoubleSpinBox& box(int side, int item) const;
    [[nodiscard]] QComboBox& heightPlace() const { return *place_; }

signals:
    // The user changed the section: from `before` to what the form shows.
    void edited(const std::optional<tav::route::CrossSection>& before);

private:
    void changed();
    [[nodiscard]] std::optional<route::CrossSection> boxesSection() const;

    QComboBox* place_ = nullptr;
    std::array<std::array<QDoubleSpinBox*, 5>, 2> boxes_{};
    std::optional<route::CrossSection> shown_;
};

}  // namespace tav::route_window
