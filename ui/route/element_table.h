#pragma once

// 线元表: a road that came as elements (a LandXML alignment) shown element by
// element instead of the JD grid: the kind (直线, 缓和曲线, 圆曲线), the start
// station as displayed (with the occurrence of a 长链's repeat), the length,
// the radius at each end (∞ at a straight end), the turn (左/右), the start
// point and the start tangent's azimuth in °′″. The texts are built without
// the toolkit; the table view shows them read-only.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <QTableView>

#include "alignment.h"
#include "stationing.h"

class QStandardItemModel;

namespace tav::route_window {

inline constexpr std::size_t kElementTableColumns = 10;
using ElementTableRow = std::array<std::string, kElementTableColumns>;

// 序号, 线元, 起点桩号, 长度, 起点半径, 终点半径, 转向, 起点X, 起点Y, 起点方位角.
[[nodiscard]] const ElementTableRow& elementTableHeadings();

// One row per element, in road order; lengths, radii and coordinates to the
// millimetre, the azimuth to 0.1″.
[[nodiscard]] std::vector<ElementTableRow> elementTableRows(const route::Alignment& alignment,
                                                            const route::StationMap& map);

class ElementTable final : public QTableView {
    Q_OBJECT

public:
    explicit ElementTable(QWidget* parent = nullptr);

    // Shows the elements of `alignment`; an empty table for none.
    void showAlignment(const route::Alignment& alignment, const route::StationMap& map);

    // The cell text at a row and column, as shown.
    [[nodiscard]] QString cellText(int row, int column) const;

private:
    QStandardItemModel* model_ = nullptr;
};

}  // namespace tav::route_window
