#pragma once

// 逐桩坐标: the stake table of the road shown, from the stretch, the
// intervals, 整桩号 or 整桩距, the side-stake offsets and the extra
// chainages typed in its boxes; then copied, written as a point file or PDF,
// or printed.

#include <optional>
#include <string>
#include <vector>

#include "cross_section.h"
#include "profile.h"

#include "point_rows.h"
#include "result_panel.h"
#include "route_stakes.h"
#include "stake_table_model.h"

class QComboBox;
class QLineEdit;

namespace tav::route_window {

// The most stakes the window's 逐桩坐标 table takes (a whole road of 1,000 km
// at 1 m), checked before anything is computed, the message naming the
// bound and the stakes asked for: each row keeps its numbers (about 600
// bytes a row with its stake, its texts made as the view shows them), so a
// millimetre's interval over a road would still exhaust the memory. A
// longer table is written by the command line (tavrelov route stakes),
// which streams it. Setting out shows progress with 取消 once it takes long.
inline constexpr double kMostWindowStakes = 1'000'000;

class StakePanel final : public RoutePanel {
    Q_OBJECT

public:
    explicit StakePanel(QWidget* parent = nullptr);
    void setAskFileName(AskFileName ask) { askFileName_ = std::move(ask); }
    void exportPoints();
    // The stakes of the table shown, at the shorter of its intervals; empty
    // when it shows none of the road shown.
    [[nodiscard]] const std::vector<route::RouteStake>& stakes() const { return stakes_; }
    [[nodiscard]] double stakeInterval() const { return stakeInterval_; }
    // The road's profile and cross-section (the 纵断面 tab's): with a
    // profile every stake carries its 设计高程, and with a section its side
    // stakes theirs, on the screen and in every file. An empty profile: none.
    void setHeights(route::Profile profile, const std::optional<route::CrossSection>& section);

signals:
    // A table computed: its stakes, at the shorter of its intervals (the
    // plan draws them with their side stakes).
    void stakesComputed(const std::vector<tav::route::RouteStake>& stakes, double interval);

protected:
    bool work(const ComputedRoute& computed, QString& why) override;
    void forgetResults() override;
    [[nodiscard]] QStringList sheetAbout() const override;
    [[nodiscard]] QStringList resultHeadings() const override;
    [[nodiscard]] QList<QStringList> resultRows() const override;

private:
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLineEdit* interval_ = nullptr;
    QLineEdit* curveInterval_ = nullptr;
    QComboBox* mode_ = nullptr;
    QLineEdit* offsets_ = nullptr;
    QLineEdit* extra_ = nullptr;
    AskFileName askFileName_;
    // The last table's rows, shown by stakeModel_ and written by the exports.
    std::shared_ptr<const StakeRows> table_;
    StakeTableModel* stakeModel_ = nullptr;
    std::vector<route::RouteStake> stakes_;  // and its stakes, for a plan opened later
    double stakeInterval_ = 0;
    route::Profile profile_;
    std::optional<route::CrossSection> section_;
    // The table as the point table's lines write it, the heights with it.
    [[nodiscard]] std::string tableText(bool csv) const;
    // The stretch, intervals and side distances the last table was set out
    // with, as its paper says them.
    QString requestAbout_;
};

}  // namespace tav::route_window
