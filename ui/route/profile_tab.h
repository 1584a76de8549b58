#pragma once

// The route window's 纵断面 tab: the 变坡点表 as an editable grid (typing,
// pasting a design sheet's 竖曲线表 with its two-row head, undo with the
// window's other grids), its problems listed beside it and marked on their
// cells, and the 横断面 form. Both are the road's file's [纵断面] and
// [横断面] sections: opened with it and saved into it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QList>
#include <QStringList>
#include <QWidget>

#include "cross_section.h"
#include "profile.h"
#include "profile_file.h"
#include "profile_table.h"

class QListWidget;
class QTableView;
class QUndoStack;

namespace tav::route_window {

class CellGridModel;
struct ComputedRoute;
class CrossSectionForm;

// The grid's columns, in the order of the texts a reading keeps of a row.
enum class ProfileGridColumn { Name, Chainage, Height, Radius, Tangent, Length, Convexity, Ground };
inline constexpr int kProfileGridColumns = 8;

class ProfileTab final : public QWidget {
    Q_OBJECT

public:
    explicit ProfileTab(QUndoStack& undo, QWidget* parent = nullptr);

    [[nodiscard]] static QStringList headings();
    [[nodiscard]] CellGridModel& grid() const { return *model_; }
    [[nodiscard]] QTableView& view() const { return *view_; }
    [[nodiscard]] QListWidget& problemList() const { return *problems_; }
    [[nodiscard]] CrossSectionForm& sectionForm() const { return *form_; }

    // A road opened: its profile's rows as its file wrote them, the profile
    // read from them (kept whole, its check columns with it, while the grid
    // is not edited) and its section. Nothing of it is an undo step.
    void showRoad(const std::vector<route::ProfileRowTexts>& texts, const route::ProfileTable& profile,
                  const std::optional<route::CrossSection>& section);
    // A road whose profile came without its cells (LandXML): the grid shows
    // the profile as the road's file would write it.
    void showRoad(const route::ProfileTable& profile, const std::optional<route::CrossSection>& section);

    // The grid read as the road's file reads its [纵断面] section: the
    // profile, the problems on their grid rows (row 1 the grid's first).
    [[nodiscard]] route::ProfileReading reading() const;

    // Appends the [纵断面] and [横断面] sections to the road's file's text
    // (after a blank line): the profile's values where the grid reads
    // without errors, else the cells as typed, so nothing typed is lost.
    void appendSections(std::string& out) const;
    // The sections for a table written by the file writers: the profile
    // empty where the grid has errors (appendTypedProfile then writes it).
    [[nodiscard]] route::ProfileTable profileForFile() const;
    [[nodiscard]] bool profileHasErrors() const;
    void appendTypedProfile(std::string& out) const;

    // Pastes a block whose first rows are a 竖曲线表's head (one row or
    // two) into the grid's columns by their names from `row` on: false when
    // the block has no such head.
    bool pasteHeaded(int row, const QList<QStringList>& block);

    // The road shown (null: none yet, or another being opened): the
    // profile is placed on its stations, and the problems of placing it
    // (chainages off the road or going back, curves that overlap) join the
    // grid's own.
    void setRoute(std::shared_ptr<const ComputedRoute> route);
    // The profile computed on the road shown; empty while the road or the
    // grid has errors.
    [[nodiscard]] const route::Profile& profile() const { return profile_; }
    // The ground line drawn under it and written with it: the one the road
    // came with (LandXML ProfSurf), which no edit of the PVIs changes, else
    // the grid's 地面高程 at the PVIs' stations.
    [[nodiscard]] std::vector<route::GroundPoint> groundLine() const;
    // Whether that ground line is the one the road came with (no 地面高程
    // cell holds it).
    [[nodiscard]] bool keepsOpenedGround() const { return !openedProfile_.ground.empty(); }

    // Shows the grid's problems and marks their cells.
    void showProblems();
    // The problems shown, counted in the window's status line.
    [[nodiscard]] const std::vector<route::RouteProblem>& shownProblems() const { return shown_; }
    void goToProblem(int listRow);

signals:
    // The section form edited: one undo step, pushed by the tab.
    void sectionEdited();

private:
    CellGridModel* model_ = nullptr;
    QTableView* view_ = nullptr;
    QListWidget* problems_ = nullptr;
    CrossSectionForm* form_ = nullptr;
    QUndoStack& undo_;
    // The rows as the file gave them and the profile read from them.
    QList<QStringList> openedRows_;
    std::shared_ptr<const ComputedRoute> route_;
    route::Profile profile_;
    route::ProfileTable openedProfile_;
    std::vector<route::RouteProblem> shown_;
};

}  // namespace tav::route_window
