#pragma once

// Where a row of the JD grid was read: the file or the pasted sheet's head
// and the row's cells as read there, and the design's own figures (转角, T1,
// E, ZH ...) read with them. The figures belong to the row, not to a JD
// name: they move with it when rows are inserted or deleted, go when the
// row is cleared or pasted over (an undo brings them back), and a pasted
// design table brings its own. Saving writes a row's unedited cells back
// from here as they were read (jd_table_write_back.h).

#include <memory>
#include <vector>

#include "jd_table.h"
#include "jd_table_write_back.h"

namespace tav::route_window {

struct RowOrigin {
    route::JdRowSource source;
    std::vector<route::JdCheck> checks;
};

using RowOriginPtr = std::shared_ptr<const RowOrigin>;

// The origins of the grid's rows, one a row (null for a row of none).
using RowOrigins = std::vector<RowOriginPtr>;

}  // namespace tav::route_window
