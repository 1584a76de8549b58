/*
 * Rewrites a run's azimuths in place as packed DMS.
 */
#include "angles.h"
#include "stake_runs.h"

namespace tav {

// Call once per segment: a second pass would take degrees for radians.
void convertAzimuthsToPackedDms(StakeSegment& segment)
{
    for (StakeRow& row : segment.rows) row.azimuth = radiansToPackedDms(row.azimuth);
}

}  // namespace tav
