/*
 * Reads off the road at a screen x and words the result: the x becomes a continuous station, every
 * lookup uses that station or its chainage, and off the road both functions stop early.
 */
#include "profile_cursor.h"

#include "chainage_name.h"
#include "number_text.h"
#include "profile_frame.h"

namespace tav::plan {

ProfileCursor profileCursorAt(const ProfileViewModel& model, const ProfileTransform& view, double x)
{
    ProfileCursor cursor;
    cursor.station = stationAt(view, x);
    const auto& stretches = model.stationMap.stretches;
    // The empty check must come first, since front() and back() need an element; both end stations
    // count as on the road.
    cursor.onRoute = !stretches.empty() && cursor.station >= stretches.front().startStation &&
                     cursor.station <= stretches.back().endStation;
    if (!cursor.onRoute) return cursor;
    cursor.chainage = route::displayedChainage(model.stationMap, cursor.station);
    cursor.repeated = route::occursMoreThanOnce(model.stationMap, cursor.chainage);
    cursor.height = route::profileHeight(model.profile, cursor.station);
    cursor.grade = route::profileGrade(model.profile, cursor.station);
    cursor.ground = groundHeight(model.ground, cursor.station);
    return cursor;
}

std::string profileCursorText(const ProfileCursor& cursor)
{
    if (!cursor.onRoute) return "在路线外";
    std::string text = route::chainageName(cursor.chainage, cursor.repeated);
    if (!cursor.height) {
        text += "  在纵断面之外";
    } else {
        text += "  设计高程 " + threeDecimalText(*cursor.height, ".") + " m";
        if (cursor.grade) text += "  坡度 " + gradeText(*cursor.grade);
    }
    // Independent of the design height, so a station outside the profile can still show its ground
    // height.
    if (cursor.ground) text += "  地面高程 " + threeDecimalText(*cursor.ground, ".") + " m";
    return text;
}

}  // namespace tav::plan
