#pragma once

// 竖曲线表: the route window's tab beside the 直曲表 with the road's profile
// as the design document tabulates it (report/route/vertical_curve_table.h,
// the columns of `route profile`): per 变坡点 its 桩号, 高程, 凸凹, R, T, E,
// 起点桩号, 终点桩号, the grades and lengths either side and the highest or
// lowest point. Filled from the 纵断面 tab's profile as placed on the road
// shown, again on every edit of either; without a profile the table is
// empty and a line above it says why. Its outputs: copy (tab-separated text
// and HTML), a file as CSV, TSV or HTML (the file's suffix says; the CSV is
// route profile's, byte for byte), PDF and print on the route's table
// paper, with progress. A tab like the 线元表's, saying what it cannot do
// through `failed`.

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "element_sheet_tab.h"
#include "profile.h"
#include "route_computation.h"

class QLabel;
class QTableView;

namespace tav::route_window {

class TextTableModel;

class VerticalCurveTab final : public QWidget {
    Q_OBJECT

public:
    explicit VerticalCurveTab(QWidget* parent = nullptr);

    // The profile placed on the road `route` (empty when there is none to
    // show). `given`: the 纵断面 grid holds a profile, so an empty one is
    // one with errors, on its own or on a road that does not compute.
    void setProfile(std::shared_ptr<const ComputedRoute> route, route::Profile profile, bool given);
    // The road's grids changed: until their computation comes the table is
    // placed on the road before the change, and nothing is given out.
    void routeChanging() { changing_ = true; }
    void setAskFileName(AskSheetFileName ask) { ask_ = std::move(ask); }
    // The name the files are suggested by and the pages headed with.
    void setProjectName(QString name) { projectName_ = std::move(name); }

    [[nodiscard]] QTableView& view() const { return *view_; }
    // Why the table is empty; empty while it shows a profile.
    [[nodiscard]] QString note() const;

    void copyTable();
    // CSV for a file named .csv, TSV for .tsv or .txt, HTML for .html or .htm.
    void exportTable();
    void exportPdf();
    void printTable();

signals:
    void failed(const QString& why);

private:
    [[nodiscard]] bool haveTable(const QString& what);
    [[nodiscard]] QString suggested(const QString& suffix) const;
    [[nodiscard]] std::string fileBytes(const QString& suffix) const;

    std::shared_ptr<const ComputedRoute> route_;
    route::Profile profile_;
    bool changing_ = false;
    QLabel* note_ = nullptr;
    QTableView* view_ = nullptr;
    TextTableModel* model_ = nullptr;
    QList<QStringList> rows_;
    AskSheetFileName ask_;
    QString projectName_;
};

// True when any cell of the rows holds more than blanks: a grid with a
// profile typed in it.
[[nodiscard]] bool anyTypedCell(const QList<QStringList>& rows);

}  // namespace tav::route_window
