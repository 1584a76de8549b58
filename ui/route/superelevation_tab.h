#pragma once

// The route window's 超高加宽 tab: the road's file's [超高加宽] (per curve:
// 交点号, 超高横坡, 超高缓和段长, 旋转方式, 加宽, 加宽方式, 加宽缓和段长) and
// [横坡宽度] (by chainage: 桩号, 左横坡, 右横坡, 左加宽, 右加宽) as two
// editable grids (typing, a design sheet's table pasted with its head,
// undo with the window's other grids), read by the file's own reader and
// placed on the road shown with its checks; every problem listed and marked
// on its cell. Opened with the road's file and saved into it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QList>
#include <QStringList>
#include <QWidget>

#include "cross_section.h"
#include "superelevation_file.h"
#include "superelevation_placing.h"

class QListWidget;
class QTableView;
class QUndoStack;

namespace tav::route_window {

class CellGridModel;
struct ComputedRoute;

// The tab's two grids.
enum class SuperelevationGrid { Curves, Stations };

class SuperelevationTab final : public QWidget {
    Q_OBJECT

public:
    explicit SuperelevationTab(QUndoStack& undo, QWidget* parent = nullptr);

    [[nodiscard]] static QStringList headings(SuperelevationGrid grid);
    [[nodiscard]] CellGridModel& grid(SuperelevationGrid grid) const;
    [[nodiscard]] QTableView& view(SuperelevationGrid grid) const;
    [[nodiscard]] QListWidget& problemList() const { return *problems_; }
    // The grid of a view of this tab; null for another view.
    [[nodiscard]] CellGridModel* modelOf(const QTableView& view) const;
    // The tab's view with the focus, or null.
    [[nodiscard]] QTableView* focusedView() const;

    // A road opened: both grids filled with the rows as its file wrote them;
    // nothing of it is an undo step.
    void showRoad(const std::vector<route::CurveSuperelevationRowTexts>& curves,
                  const std::vector<route::SlopeWidthRowTexts>& stations);

    // Both grids read as the road's file reads its sections, with the
    // problems of reading them.
    [[nodiscard]] route::SuperelevationReading reading(SuperelevationGrid which) const;
    // The sections for a table written by the file writers: empty where a
    // grid does not read (appendTypedSections then writes it as typed).
    [[nodiscard]] route::SuperelevationTable tableForFile() const;
    // Appends the sections of the grids that do not read, their cells as
    // typed, so nothing typed is lost.
    void appendTypedSections(std::string& out) const;
    // Both: the grids that read as the file writes them, the others as
    // typed (for a road file written from typed cells).
    void appendSections(std::string& out) const;

    // Pastes a block whose first row is the section's head into the grid's
    // columns by their names from `row` on: false when it has no such head.
    bool pasteHeaded(const QTableView& view, int row, const QList<QStringList>& block);

    // The road shown (null: none yet) and the normal section the slopes turn
    // from: the grids are placed on it with their checks, the problems of
    // placing joining the grids' own.
    void setRoad(std::shared_ptr<const ComputedRoute> route, const std::optional<route::CrossSection>& normal);
    // The normal section with the superelevation and widening placed on the
    // road; the normal section alone while a grid or the placing has errors.
    [[nodiscard]] std::optional<route::CrossSection> placedSection() const { return placedSection_; }

    void showProblems();
    void goToProblem(int listRow);
    // The problems shown (both grids'), counted in the window's status line.
    [[nodiscard]] const std::vector<route::RouteProblem>& shownProblems() const { return shown_; }

signals:
    // Either grid edited (an undo step done, undone or redone).
    void edited();

private:
    CellGridModel* curves_ = nullptr;
    CellGridModel* stations_ = nullptr;
    QTableView* curvesView_ = nullptr;
    QTableView* stationsView_ = nullptr;
    QListWidget* problems_ = nullptr;
    std::shared_ptr<const ComputedRoute> route_;
    std::optional<route::CrossSection> normal_;
    std::optional<route::CrossSection> placedSection_;
    std::vector<route::RouteProblem> shown_;
};

}  // namespace tav::route_window
