// The route window's 断链 grid: a small grid under the JD grid, one station
// equation a row (断前桩号, 断后桩号, 备注), edited and undone with the JD
// grid and read with it by each computation.

#include <QHeaderView>
#include <QTableView>

#include "cell_grid_model.h"
#include "jd_grid_table.h"
#include "route_window.h"

namespace tav::route_window {

QStringList RouteWindow::equationGridHeadings()
{
    return {QStringLiteral("断前桩号"), QStringLiteral("断后桩号"), QStringLiteral("备注")};
}

void RouteWindow::buildEquationGrid()
{
    equationModel_ = new CellGridModel(equationGridHeadings(), *undo_, this);
    equationModel_->setPalette(palette());
    QList<QStringList> oneEquation;
    oneEquation.append(QStringList());
    equationModel_->resetRows(oneEquation);
    equationView_ = makeGridView(equationModel_, "equationGrid");
    equationView_->horizontalHeader()->setStretchLastSection(true);
}

std::vector<EquationGridRow> RouteWindow::equationRows() const { return rowsOf<EquationGridRow>(*equationModel_); }

}  // namespace tav::route_window
