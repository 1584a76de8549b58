#pragma once

// 路基设计表: the route window's tab of the road's 路基设计表 at a stake
// interval (report/route/subgrade_table.h): a row per stake of the stake
// table's stakes with the main points and the superelevation's critical
// stations, each with its section (widths, slopes, 加宽, heights where the
// road has a profile), as route sections gives it for the same road and
// interval. Its outputs are in its context menu: copy (tab-separated text
// and HTML), CSV or TSV (the file's suffix says; byte for byte route
// sections' --format csv and tsv), PDF and print on the tables' A4 pages.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "cross_section.h"
#include "profile.h"
#include "route_computation.h"
#include "subgrade_table.h"

class QDoubleSpinBox;
class QLabel;
class QTableView;

namespace tav::route_window {

class TextTableModel;

// Asks for a file to write, starting at `suggested`, offering `filters`.
using AskSubgradeFileName = std::function<QString(QWidget& parent, const QString& suggested, const QString& filters)>;

class SubgradeTab final : public QWidget {
    Q_OBJECT

public:
    explicit SubgradeTab(QWidget* parent = nullptr);

    // The road shown with its profile (empty: no heights) and its section
    // (nothing: no table), the table made again at the interval.
    void setRoad(std::shared_ptr<const ComputedRoute> route, const route::Profile& profile,
                 const std::optional<route::CrossSection>& section);
    void setAskFileName(AskSubgradeFileName ask) { ask_ = std::move(ask); }
    void setProjectName(QString name) { projectName_ = std::move(name); }

    [[nodiscard]] QTableView& table() const { return *view_; }
    [[nodiscard]] QDoubleSpinBox& intervalBox() const { return *interval_; }
    [[nodiscard]] QLabel& note() const { return *note_; }
    [[nodiscard]] const std::vector<route::SubgradeStake>& stakes() const { return stakes_; }

    void copyTable();
    // CSV for a file named .csv, TSV for one named .tsv or .txt.
    void exportTable();
    void exportPdf();
    void printTable();

signals:
    void failed(const QString& why);

private:
    void rebuild();
    [[nodiscard]] bool haveTable(const QString& what);
    [[nodiscard]] QString suggested(const QString& suffix) const;

    QTableView* view_ = nullptr;
    TextTableModel* model_ = nullptr;
    QDoubleSpinBox* interval_ = nullptr;
    QLabel* note_ = nullptr;
    std::shared_ptr<const ComputedRoute> route_;
    route::Profile profile_;
    std::optional<route::CrossSection> section_;
    std::vector<route::SubgradeStake> stakes_;
    QList<QStringList> rows_;
    AskSubgradeFileName ask_;
    QString projectName_;
};

}  // namespace tav::route_window
