#pragma once

// 正算: chainage and offset to coordinates, a line each, typed or read
// from a list file; where the road has a profile, the design height at that
// chainage and offset.

#include <functional>
#include <optional>

#include "cross_section.h"
#include "profile.h"
#include "result_panel.h"

class QPlainTextEdit;

namespace tav::route_window {

class ForwardPanel final : public RoutePanel {
    Q_OBJECT

public:
    explicit ForwardPanel(QWidget* parent = nullptr);
    void setAskOpenFileName(std::function<QString(QWidget&)> ask) { askOpenFileName_ = std::move(ask); }
    // Reads a text file of `桩号,偏距` lines into the input.
    bool openListFile(const QString& path);
    // The road's profile and cross-section (the 纵断面 tab's): with a
    // profile each answer carries its 设计高程, carried across the section
    // to its offset, as route point gives it; none beyond the section's
    // edge or outside the profile, and 说明 says which. An empty profile:
    // no height column.
    void setHeights(route::Profile profile, const std::optional<route::CrossSection>& section);

protected:
    bool work(const ComputedRoute& computed, QString& why) override;

private:
    QPlainTextEdit* input_ = nullptr;
    std::function<QString(QWidget&)> askOpenFileName_;
    route::Profile profile_;
    std::optional<route::CrossSection> section_;
};

}  // namespace tav::route_window
