#pragma once

// The route window's panels beside the 直曲表: the stake table (逐桩坐标:
// stretch, intervals, 整桩号 or 整桩距, side-stake offsets, extra
// chainages, then the exports), 正算 (chainage and offset to coordinates, a
// line each) and 反算 (coordinates to chainage and offset, typed or from a
// point file). Each works on the route the window shows last; a box that
// cannot be read says which box and why, in Chinese.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "point_rows.h"
#include "route_computation.h"
#include "route_queries.h"
#include "route_stakes.h"
#include "stationing.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace tav::route_window {

class TextTableModel;

// A typed displayed chainage (K form or metres, "(2)" for a 长链's repeat)
// as a continuous station; false and the reason, naming `box`.
[[nodiscard]] bool stationOfTypedChainage(const route::StationMap& stations, const QString& text,
                                          const QString& box, double& station, QString& why);

// A displayed chainage in K form to 0.1 mm with its occurrence: K3+217.4029,
// K50+622.0000(2).
[[nodiscard]] QString fourDecimalChainage(const route::Chainage& chainage);

// Asks for a file to write; empty when cancelled. `filters` as the dialog
// shows them, `suggested` the path it starts with.
using AskFileName = std::function<QString(QWidget& parent, const QString& suggested, const QString& filters)>;

class RoutePanel : public QWidget {
    Q_OBJECT

public:
    explicit RoutePanel(QWidget* parent = nullptr);
    void setRoute(std::shared_ptr<const ComputedRoute> route);
    [[nodiscard]] QTableView& results() const { return *results_; }
    // The results on the clipboard as tab-separated text and HTML.
    void copyResults();
    // The results on A4 landscape pages: to a PDF file (asked with `ask`)
    // and to the printer.
    void exportResultsPdf(const QString& title, const AskFileName& ask);
    void printResults(const QString& title);
    // The results as CSV (UTF-8 with a byte-order mark, comma-separated,
    // the headings first), asking for the file with `ask`.
    void exportResultsCsv(const QString& title, const AskFileName& ask);
    void setAskSaveFileName(AskFileName ask) { askSave_ = std::move(ask); }

signals:
    // A box that could not be read, or nothing to work on.
    void failed(const QString& why);

protected:
    [[nodiscard]] QStringList resultHeadings() const;
    [[nodiscard]] QList<QStringList> resultRows() const;
    // The route to work on, or null (with `failed` emitted) when there is none.
    [[nodiscard]] const ComputedRoute* routeOrSay();
    // Tells why (through `failed`) and returns false.
    bool say(const QString& why);
    void showRows(const QStringList& headings, const QList<QStringList>& rows);
    std::shared_ptr<const ComputedRoute> route_;
    QTableView* results_ = nullptr;
    TextTableModel* model_ = nullptr;
    AskFileName askSave_;
};

class StakePanel final : public RoutePanel {
    Q_OBJECT

public:
    explicit StakePanel(QWidget* parent = nullptr);
    void setAskFileName(AskFileName ask) { askFileName_ = std::move(ask); }
    // Computes the table from the boxes; false when a box could not be read.
    bool compute();
    void exportPoints();

signals:
    // A table computed: its stakes, at the shorter of its intervals (the
    // plan draws them with their side stakes).
    void stakesComputed(const std::vector<tav::route::RouteStake>& stakes, double interval);

private:
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLineEdit* interval_ = nullptr;
    QLineEdit* curveInterval_ = nullptr;
    QComboBox* mode_ = nullptr;
    QLineEdit* offsets_ = nullptr;
    QLineEdit* extra_ = nullptr;
    AskFileName askFileName_;
    std::vector<NamedPointRow> rows_;  // the last table's point rows, for the exports
};

class ForwardPanel final : public RoutePanel {
    Q_OBJECT

public:
    explicit ForwardPanel(QWidget* parent = nullptr);
    bool compute();
    void setAskOpenFileName(std::function<QString(QWidget&)> ask) { askOpenFileName_ = std::move(ask); }
    // Reads a text file of `桩号,偏距` lines into the input.
    bool openListFile(const QString& path);

private:
    QPlainTextEdit* input_ = nullptr;
    std::function<QString(QWidget&)> askOpenFileName_;
};

class ReversePanel final : public RoutePanel {
    Q_OBJECT

public:
    explicit ReversePanel(QWidget* parent = nullptr);
    void setAskOpenFileName(std::function<QString(QWidget&)> ask) { askOpenFileName_ = std::move(ask); }
    bool compute();
    // Reads a point file (CASS .dat, CSV, P,N,E,Z,D) into the input.
    bool openPointFile(const QString& path);

private:
    QPlainTextEdit* input_ = nullptr;
    QLineEdit* limit_ = nullptr;
    std::function<QString(QWidget&)> askOpenFileName_;
    std::unique_ptr<route::ReverseIndex> index_;  // of indexed_, built on first use
    const ComputedRoute* indexed_ = nullptr;
};

}  // namespace tav::route_window
