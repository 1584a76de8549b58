/*
 * Serves a composed frame from one stored entry per thread. composedRouteFrame asks Made::madeFrom
 * whether the request, road and device match what the entry was made from; on a match it returns
 * the stored frame, otherwise it composes a new one and rewrites the key beside it. The reference
 * returned points into that entry, so a later call on the same thread with another key replaces
 * what it refers to.
 */
#include "route_frame_cache.h"

#include <memory>

#include <QPaintDevice>

#include "route_plan_frame.h"

namespace tav {

namespace {

// Compares exactly, with no tolerance: the least difference costs a new frame but can't bring back
// an old one. A size that affects the frame has to be compared here, or changing it would go
// unnoticed.
bool sameSizes(const plan::FrameSizes& a, const plan::FrameSizes& b)
{
    return a.unit == b.unit && a.margin == b.margin && a.tickHalfLength == b.tickHalfLength &&
           a.markerRadius == b.markerRadius && a.labelGap == b.labelGap && a.minTickSpacing == b.minTickSpacing &&
           a.sideStakeRadius == b.sideStakeRadius && a.lodTolerance == b.lodTolerance &&
           a.scaleBarLongest == b.scaleBarLongest && a.northArrowWidth == b.northArrowWidth &&
           a.northArrowHeight == b.northArrowHeight;
}

bool sameSize(plan::ScreenSize a, plan::ScreenSize b) { return a.width == b.width && a.height == b.height; }

// What a frame was made from. The model is known by its address and by its
// 反算 index, which every model built has of its own: the cache holds the
// index, so no later model can come to have it, even at the same address.
struct Made {
    const plan::RoutePlanModel* model = nullptr;
    std::shared_ptr<const route::ReverseIndex> index;
    plan::ViewTransform view;
    plan::FrameSizes sizes;
    plan::ScreenSize titleSize;
    plan::ScreenSize legendSize;
    double mainFontHeight = 0;
    double stakeFontHeight = 0;
    int dpiX = 0;
    int dpiY = 0;
    plan::PlanFrame frame;

    [[nodiscard]] bool madeFrom(const plan::RoutePlanModel& route, const plan::FrameRequest& request,
                                const QPaintDevice& device) const
    {
        // A fresh entry holds a null index and so matches nothing; a road without an index is
        // likewise composed on each call.
        return model == &route && index != nullptr && index == route.index && view.centre.x == request.view.centre.x &&
               view.centre.y == request.view.centre.y && view.pixelsPerMetre == request.view.pixelsPerMetre &&
               sameSize(view.viewport, request.view.viewport) && sameSizes(sizes, request.sizes) &&
               sameSize(titleSize, request.titleSize) && sameSize(legendSize, request.legendSize) &&
               mainFontHeight == request.mainFont.height && stakeFontHeight == request.stakeFont.height &&
               dpiX == device.logicalDpiX() && dpiY == device.logicalDpiY();
    }
};

}  // namespace

const plan::PlanFrame& composedRouteFrame(const plan::RoutePlanModel& route, const plan::FrameRequest& request,
                                          const QPaintDevice& device)
{
    thread_local Made last;
    if (last.madeFrom(route, request, device)) return last.frame;
    // Composed before the key is touched: if this throws, the old frame and old key still belong
    // together.
    last.frame = plan::composeRoutePlanFrame(route, request);
    last.model = &route;
    last.index = route.index;
    last.view = request.view;
    last.sizes = request.sizes;
    last.titleSize = request.titleSize;
    last.legendSize = request.legendSize;
    last.mainFontHeight = request.mainFont.height;
    last.stakeFontHeight = request.stakeFont.height;
    last.dpiX = device.logicalDpiX();
    last.dpiY = device.logicalDpiY();
    return last.frame;
}

}  // namespace tav
