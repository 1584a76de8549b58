// The route window's road read as LandXML elements and written out as
// LandXML: its members that open an alignment, show its 线元表 instead of
// the JD grid, and export the road shown.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QUndoStack>

#include "alignment_chooser.h"
#include "element_table.h"
#include "export_actions.h"
#include "jd_grid_table.h"
#include "route_landxml.h"
#include "route_window.h"

namespace tav::route_window {

bool RouteWindow::openLandXmlFile(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    const LandXmlOpening opening = openLandXml(path, [&](const QStringList& names) {
        return dialogs_.chooseAlignment ? dialogs_.chooseAlignment(*this, fileName, names)
                                        : chooseAlignment(*this, fileName, names);
    });
    if (opening.cancelled) return false;
    if (!opening.route) {
        reportFailure(opening.failure);
        return false;
    }
    roadReplaced(fileName);
    imported_ = opening.route;
    elementView_->showAlignment(imported_->route.alignment, imported_->stations);
    showElements(true);
    // The 断链 grid shows the alignment's own station equations.
    route::JdTable equations;
    equations.equations = imported_->route.alignment.equations;
    QList<QStringList> equationCells;
    for (const EquationGridRow& row : jdGridTexts(equations).equationRows) {
        QStringList cells;
        for (const std::string& cell : row) cells.append(QString::fromStdString(cell));
        equationCells.append(cells);
    }
    if (equationCells.isEmpty()) equationCells.append(QStringList());
    equationModel_->resetRows(equationCells);
    undo_->clear();
    // Never saved over: 保存 writes a JD table, which this road has not.
    filePath_.clear();
    routeName_ = QFileInfo(path).completeBaseName();
    if (!opening.alignmentName.isEmpty()) routeName_ += QStringLiteral(" · ") + opening.alignmentName;
    rememberRecentFile(path);
    updateTitle();
    showComputed(imported_);
    statusLine_->setText(imported_->computed
                             ? QStringLiteral("已读入 %1 个线元").arg(imported_->route.alignment.elements.size())
                             : QStringLiteral("路线有错误，未能读入"));
    return true;
}

void RouteWindow::showElements(bool elements)
{
    if (!elements) imported_.reset();
    jdView_->setVisible(!elements);
    elementView_->setVisible(elements);
    gridLabel_->setText(elements ? QStringLiteral("线元表") : QStringLiteral("交点表"));
    // The 断链 of a road read as elements come with it.
    equationView_->setEnabled(!elements);
}

void RouteWindow::exportLandXml()
{
    if (shown_ == nullptr || !shown_->computed) {
        reportFailure(QStringLiteral("没有可导出的路线：路线尚未计算完成或有错误。"));
        return;
    }
    const QString name = routeName_.isEmpty() ? QStringLiteral("路线") : routeName_;
    const QString suggested = QDir(QDir::homePath()).filePath(name + QStringLiteral(".xml"));
    const QString chosen =
        dialogs_.askLandXmlFileName
            ? dialogs_.askLandXmlFileName(*this, suggested)
            : QFileDialog::getSaveFileName(this, QStringLiteral("导出 LandXML"), suggested,
                                           QStringLiteral("LandXML 1.2 (*.xml)"));
    if (chosen.isEmpty()) return;
    route::Alignment alignment = shown_->route.alignment;
    if (alignment.name.empty()) alignment.name = name.toStdString();
    const QString why = writeLandXml(alignment, pathWithExtension(chosen, QStringLiteral(".xml")));
    if (!why.isEmpty()) reportFailure(why);
}

}  // namespace tav::route_window
