#pragma once

// What every panel of the route window's results shares: a table of
// results worked out from the route the window shows last, copied, written
// as CSV or PDF and printed, with a box that cannot be read said through
// `failed`, naming the box, in Chinese. A new panel derives from RoutePanel
// in a file of its own, as the stake table, 正算 and 反算 do.
//
// Results belong to the road they were worked out from. When the window
// shows another computation of its road the panel works them out again
// from its boxes, quietly; where that cannot be done (the table no longer
// computes, a typed chainage is off the new road) they are cleared. When
// another road is opened they are cleared. Either way the panel's note says
// what happened, and nothing of a road before is ever copied or written.

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "route_computation.h"
#include "stationing.h"

class QLabel;
class QTableView;

namespace tav::route_window {

class TextTableModel;

// A typed displayed chainage (K form or metres, "(2)" for a 长链's repeat)
// as a continuous station; false and the reason, naming `box`.
[[nodiscard]] bool stationOfTypedChainage(const route::StationMap& stations, const QString& text,
                                          const QString& box, double& station, QString& why);

// A displayed chainage in K form to 0.1 mm with its occurrence: K3+217.4029,
// K50+622.0000(2), K0-050.0000 before K0.
[[nodiscard]] QString fourDecimalChainage(const route::Chainage& chainage);

// The displayed chainage of a continuous station as the 正算 and 反算
// results write it: to 0.1 mm, with (n) wherever a 长链 makes the chainage
// occur more than once (K10+490.0000(1) and K10+490.0000(2)), as the
// command line writes it, so that each answer can be typed back.
[[nodiscard]] QString resultChainage(const route::StationMap& stations, double station);

// What a list of 正算 or 反算 lines says of its bad lines, one box for all:
// how many, and the first few by line number and text; empty for none.
[[nodiscard]] QString badLinesSummary(const QString& panel, int lines, const QStringList& bad);

// Asks for a file to write; empty when cancelled. `filters` as the dialog
// shows them, `suggested` the path it starts with.
using AskFileName = std::function<QString(QWidget& parent, const QString& suggested, const QString& filters)>;

class RoutePanel : public QWidget {
    Q_OBJECT

public:
    explicit RoutePanel(QWidget* parent = nullptr);
    // A computation of the road shown: results of another are worked out
    // again on it, or cleared, and the note says which.
    void setRoute(std::shared_ptr<const ComputedRoute> route);
    // The grids changed: until their computation comes, the results are of
    // the road before the change, and nothing is written from them.
    void routeChanging() { changing_ = true; }
    // Another road opened: the results are cleared and the note says why.
    void dropResults(const QString& why);
    // Computes the results from the boxes on the road shown; false (with
    // `failed`) when a box could not be read or there is no road.
    bool compute();
    [[nodiscard]] QTableView& results() const { return *results_; }
    // What became of the results when the road changed; empty after a
    // computation of the user's own.
    [[nodiscard]] QString note() const;
    // The results on the clipboard as tab-separated text and HTML.
    void copyResults();
    // The results on A4 landscape pages: to a PDF file (asked with `ask`)
    // and to the printer, headed with the project and what the table is of,
    // a page at a time with the progress dialog and 取消.
    void exportResultsPdf(const QString& title, const AskFileName& ask);
    void printResults(const QString& title);
    // The results as CSV (UTF-8 with a byte-order mark, comma-separated,
    // the headings first), asking for the file with `ask`.
    void exportResultsCsv(const QString& title, const AskFileName& ask);
    void setAskSaveFileName(AskFileName ask) { askSave_ = std::move(ask); }
    // The project the printed tables are headed with (the road's name).
    void setProjectName(QString name) { projectName_ = std::move(name); }

signals:
    // A box that could not be read, or nothing to work on.
    void failed(const QString& why);

protected:
    // The panel's own computation from its boxes on `route`: shows the rows
    // and returns true, or gives the reason naming the box. Rows shown with
    // some lines that could not be worked out return true with `why` the
    // summary of those, which compute() tells in one box.
    virtual bool work(const ComputedRoute& route, QString& why) = 0;
    // Forgets the results of the road before (the point rows an export
    // writes, the stakes drawn on the plan).
    virtual void forgetResults() {}
    // True when the results are of the road shown and may be written;
    // false (with `failed`) otherwise.
    [[nodiscard]] bool resultsAreCurrent();
    // The lines a printed table carries under its head on the first page:
    // what the results were worked out for (the stretch, intervals, side
    // distances), then the road's 断链.
    [[nodiscard]] virtual QStringList sheetAbout() const;
    // The table's texts, as shown: a panel whose view makes its texts on
    // demand makes them all here.
    [[nodiscard]] virtual QStringList resultHeadings() const;
    [[nodiscard]] virtual QList<QStringList> resultRows() const;
    [[nodiscard]] int resultCount() const;
    // The route to work on, or null (with `failed` emitted) when there is none.
    [[nodiscard]] const ComputedRoute* routeOrSay();
    // Tells why (through `failed`) and returns false.
    bool say(const QString& why);
    void showRows(const QStringList& headings, const QList<QStringList>& rows);
    std::shared_ptr<const ComputedRoute> route_;
    // True while work() runs; a road shown meanwhile waits in arrived_.
    bool working_ = false;
    bool haveArrived_ = false;
    std::shared_ptr<const ComputedRoute> arrived_;
    void takeArrivedRoute();
    // The route the results shown were worked out from; null for none.
    std::shared_ptr<const ComputedRoute> resultsOf_;
    bool changing_ = false;
    QLabel* note_ = nullptr;
    QTableView* results_ = nullptr;
    TextTableModel* model_ = nullptr;
    AskFileName askSave_;
    QString projectName_;
};

}  // namespace tav::route_window
