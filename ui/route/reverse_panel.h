#pragma once

// 反算: coordinates to chainage and offset, a point a line, typed or read
// from a point file, within an offset limit.

#include <functional>
#include <memory>

#include <optional>

#include "cross_section.h"
#include "profile.h"
#include "result_panel.h"
#include "route_queries.h"
#include "section_drawing.h"

class QLineEdit;
class QPlainTextEdit;

namespace tav::route_window {

class ReversePanel final : public RoutePanel {
    Q_OBJECT

public:
    explicit ReversePanel(QWidget* parent = nullptr);
    void setAskOpenFileName(std::function<QString(QWidget&)> ask) { askOpenFileName_ = std::move(ask); }
    // Reads a point file (CASS .dat, CSV, P,N,E,Z,D) into the input.
    bool openPointFile(const QString& path);
    // The road's profile and cross-section: with a profile, a point that
    // carries its measured height (点名,X,Y,H; a point file's H or Z) gets
    // 实测高程, 设计高程 and 填挖 = 设计高程 − 实测高程 (positive a fill,
    // negative a cut), to 0.1 mm as route station writes them. An empty
    // profile: none.
    void setHeights(route::Profile profile, const std::optional<route::CrossSection>& section);
    // The points of the input that carry a height (点名,X,Y,H), each located
    // on the road shown within the offset limit; lines that do not read, and
    // points off the road, are left out. None without a road.
    [[nodiscard]] std::vector<plan::MeasuredPoint> measuredPoints();
    [[nodiscard]] QPlainTextEdit& input() const { return *input_; }

protected:
    bool work(const ComputedRoute& computed, QString& why) override;

private:
    // The 反算 index of the road given, built on first use.
    [[nodiscard]] const route::ReverseIndex& index();

    QPlainTextEdit* input_ = nullptr;
    QLineEdit* limit_ = nullptr;
    std::function<QString(QWidget&)> askOpenFileName_;
    std::unique_ptr<route::ReverseIndex> index_;  // of indexed_, built on first use
    std::shared_ptr<const ComputedRoute> indexed_;
    route::Profile profile_;
    std::optional<route::CrossSection> section_;
};

}  // namespace tav::route_window
