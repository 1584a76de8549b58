#include "element_table.h"

#include <cmath>
#include <numbers>

#include <QHeaderView>
#include <QAbstractTableModel>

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
    if (curvature == 0) return "∞";
    return metres(1 / std::abs(curvature));
}

// The side toward which the element turns; a straight turns to neither.
std::string turnText(const route::Element& element)
{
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
        const double degrees = route::normalisedAzimuth(element.startAzimuth) * 180 / std::numbers::pi;
        rows.push_back({std::to_string(i + 1), kindText(element.kind),
                        route::chainageName(route::displayedChainage(map, element.startStation)), metres(element.length),
                        radiusText(element.startCurvature), radiusText(element.endCurvature), turnText(element),
                        metres(element.start.x), metres(element.start.y), route::angleTenthSecondText(degrees, ".")});
    }
    return rows;
}

// The rows as they are, a cell's text made when the view asks for it.
class ElementTable::Rows final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<ElementTableRow> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(kElementTableColumns);
    }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
        const auto column = static_cast<std::size_t>(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(rows_[static_cast<std::size_t>(index.row())][column]);
        case Qt::TextAlignmentRole:
            // Figures to the right, names and kinds to the left.
            return column == 0 || column >= 3 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                              : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
        }
    }
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        if (section < 0 || static_cast<std::size_t>(section) >= kElementTableColumns) return {};
        return QString::fromStdString(elementTableHeadings()[static_cast<std::size_t>(section)]);
    }

private:
    std::vector<ElementTableRow> rows_;
};

ElementTable::ElementTable(QWidget* parent) : QTableView(parent), model_(new Rows(this))
{
    setObjectName(QStringLiteral("elementTable"));
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->setVisible(false);
}

void ElementTable::showAlignment(const route::Alignment& alignment, const route::StationMap& map)
{
    model_->setRows(elementTableRows(alignment, map));
    // Widths from the head and the first rows, not from every row.
    horizontalHeader()->setResizeContentsPrecision(200);
    resizeColumnsToContents();
}

QString ElementTable::cellText(int row, int column) const { return model_->index(row, column).data().toString(); }

}  // namespace tav::route_window
