#pragma once

// 线元表: the route window's tab of any road shown (from a JD table, LandXML
// or a 线元表) as its 线元表, the sheet a field calculator or an RTK road
// module takes (report/route/element_sheet.h): one row per element with its
// 起点桩号, 起点X, 起点Y, 起点方位角, 长度, radii and 转向, and its outputs:
// copy (tab-separated text and HTML), CSV or TSV (the file's suffix says),
// PDF and print, with the road's 断链. A tab like the 直曲表's: the table
// view itself, filled from the computation the window shows last, saying
// what it cannot do through `failed`; its outputs are in its context menu.

#include <functional>
#include <memory>

#include <QString>
#include <QTableView>

#include "route_computation.h"

namespace tav::route_window {

class TextTableModel;

// The 线元表's rows of a computed road as the tab shows them (none when it
// was not computed); made with each computation, off the window's thread.
[[nodiscard]] QList<QStringList> elementSheetRows(const ComputedRoute& route);

// Asks for a file to write, starting at `suggested`, offering `filters`;
// empty when cancelled.
using AskSheetFileName = std::function<QString(QWidget& parent, const QString& suggested, const QString& filters)>;

class ElementSheetTab final : public QTableView {
    Q_OBJECT

public:
    explicit ElementSheetTab(QWidget* parent = nullptr);

    // Shows the 线元表 of `route`: no rows when it was not computed.
    void setRoute(std::shared_ptr<const ComputedRoute> route);
    // The grids changed: until their computation comes the sheet is of the
    // road before the change, and nothing is copied or written from it.
    void routeChanging() { changing_ = true; }
    void setAskFileName(AskSheetFileName ask) { ask_ = std::move(ask); }
    // The name the files are suggested by and the pages headed with.
    void setProjectName(QString name) { projectName_ = std::move(name); }

    void copySheet();
    // CSV for a file named .csv (what the 线元表 reader takes back), TSV for
    // one named .tsv or .txt.
    void exportSheet();
    void exportPdf();
    void printSheet();

signals:
    void failed(const QString& why);

private:
    [[nodiscard]] bool haveRoad(const QString& what);
    [[nodiscard]] QString suggested(const QString& suffix) const;

    std::shared_ptr<const ComputedRoute> route_;
    bool changing_ = false;
    TextTableModel* model_ = nullptr;
    QList<QStringList> rows_;
    AskSheetFileName ask_;
    QString projectName_;
};

}  // namespace tav::route_window
