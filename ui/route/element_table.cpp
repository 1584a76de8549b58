/*
 * Shows the elements of a route alignment as a read-only table, one row each in alignment order.
 * elementTableRows() turns the numbers into finished texts without touching any widget, and
 * ElementTable::showAlignment() copies those texts into the view's item model. The headings and
 * the rows share one column order, so a column added or moved has to change in both, and in the
 * alignment rule that goes by column number.
 */
#include "element_table.h"

#include <cmath>
#include <numbers>

#include <QHeaderView>
#include <QStandardItemModel>

#include "chainage_name.h"
#include "curve_table.h"
#include "element_geometry.h"
#include "number_text.h"

namespace tav::route_window {

namespace {

std::string metres(double value)
{
    std::string text;
    // A length that rounds to 0 is written 0.000, never -0.000.
    const double rounded = std::round(value * 1000) / 1000;
    // A value such as -0.0004 rounds to -0.0, which compares equal to 0 and is replaced by a plain
    // 0.0.
    appendThreeDecimalText(text, rounded == 0 ? 0.0 : rounded, ".");
    return text;
}

std::string kindText(route::ElementKind kind)
{
    switch (kind) {
    case route::ElementKind::Line: return "直线";
    case route::ElementKind::Clothoid: return "缓和曲线";
    case route::ElementKind::Arc: return "圆曲线";
    }
    return {};
}

// The radius of a curvature: ∞ for a straight end.
std::string radiusText(double curvature)
{
    // Only an exact 0 counts as straight, which also keeps the division defined. The sign is
    // dropped here: -0.0025 gives 400.000, and turnText() tells the side.
    if (curvature == 0) return "∞";
    return metres(1 / std::abs(curvature));
}

// The side toward which the element turns; a straight turns to neither.
std::string turnText(const route::Element& element)
{
    // Either end of a clothoid may be straight, so one curvature alone could be 0; the sum still
    // has the sign of the curved end. From 0 to -0.0025 it is negative, a turn to the left.
    const double curvature = element.startCurvature + element.endCurvature;
    if (curvature == 0) return {};
    return curvature < 0 ? "左" : "右";
}

}  // namespace

const ElementTableRow& elementTableHeadings()
{
    static const ElementTableRow headings{"序号", "线元", "起点桩号", "长度", "起点半径", "终点半径", "转向", "起点X", "起点Y",
                                          "起点方位角"};
    return headings;
}

std::vector<ElementTableRow> elementTableRows(const route::Alignment& alignment, const route::StationMap& map)
{
    std::vector<ElementTableRow> rows;
    rows.reserve(alignment.elements.size());
    for (std::size_t i = 0; i < alignment.elements.size(); ++i) {
        const route::Element& element = alignment.elements[i];
        // Azimuths are held in radians; the angle text is made from degrees, so a quarter turn of
        // pi / 2 becomes 90.
        const double degrees = route::normalisedAzimuth(element.startAzimuth) * 180 / std::numbers::pi;
        rows.push_back({std::to_string(i + 1), kindText(element.kind),
                        route::chainageName(route::displayedChainage(map, element.startStation)), metres(element.length),
                        radiusText(element.startCurvature), radiusText(element.endCurvature), turnText(element),
                        metres(element.start.x), metres(element.start.y), route::angleTenthSecondText(degrees, ".")});
    }
    return rows;
}

ElementTable::ElementTable(QWidget* parent) : QTableView(parent), model_(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("elementTable"));
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->setVisible(false);
    QStringList headings;
    for (const std::string& heading : elementTableHeadings()) headings.append(QString::fromStdString(heading));
    model_->setHorizontalHeaderLabels(headings);
}

void ElementTable::showAlignment(const route::Alignment& alignment, const route::StationMap& map)
{
    const std::vector<ElementTableRow> rows = elementTableRows(alignment, map);
    // Also drops the rows left over when the alignment shown before had more elements.
    model_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < kElementTableColumns; ++c) {
            auto* item = new QStandardItem(QString::fromStdString(rows[r][c]));
            // Figures to the right, names and kinds to the left.
            if (c == 0 || c >= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The model takes ownership of the item and deletes the one it replaces.
            model_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    // Done last, since the widths are measured from the texts now in the cells.
    resizeColumnsToContents();
}

// A place outside the table gives an invalid index and so an empty text.
QString ElementTable::cellText(int row, int column) const { return model_->index(row, column).data().toString(); }

}  // namespace tav::route_window
