/*
 * Turns a ground point into a line of text or a continuous station by one lookup in the model's
 * index. Both queries first check that the index exists, then branch on where the lookup places
 * the point. On the road the text grows in order: chainage, side and offset, element with its JD,
 * then profile height. Nothing is kept between calls.
 */
#include "route_plan_cursor.h"

#include <cmath>
#include <cstddef>

#include "chainage_name.h"
#include "number_text.h"
#include "route_queries.h"

namespace tav::plan {

namespace {

// Metres to the millimetre; a length that rounds to 0 is +0, so a point on
// the line is 右 0.000, not 左 0.000.
void appendMetres(std::string& out, double value)
{
    const double millimetres = std::round(value * 1000) / 1000;
    appendThreeDecimalText(out, millimetres == 0 ? 0.0 : millimetres, ".");
    out += " m";
}

}  // namespace

std::string elementKindText(route::ElementKind kind)
{
    switch (kind) {
    case route::ElementKind::Line: return "直线";
    case route::ElementKind::Clothoid: return "缓和曲线";
    case route::ElementKind::Arc: return "圆曲线";
    }
    return {};
}

std::string routeCursorText(const RoutePlanModel& model, Point ground) { return routeCursorText(model, ground, nullptr); }

std::string routeCursorText(const RoutePlanModel& model, Point ground, const route::Profile* profile)
{
    // An empty text means the model has no index; 在路线外 means the lookup ran and found no foot.
    if (!model.index) return {};
    const route::ReverseResult found = model.index->locate({ground.x, ground.y});
    std::string text;
    switch (found.where) {
    case route::ReverseResult::Where::BeforeStart:
        text = "在路线外  起点前 ";
        appendMetres(text, found.beyond);
        return text;
    case route::ReverseResult::Where::AfterEnd:
        text = "在路线外  终点后 ";
        appendMetres(text, found.beyond);
        return text;
    case route::ReverseResult::Where::NoFoot: return "在路线外";
    case route::ReverseResult::Where::OnRoute: break;
    }
    route::appendChainageNameOnRoute(text, model.stationMap, found.station);
    // Rounded before the sign is tested, so that the side agrees with the printed number: -0.0004
    // becomes -0, which is not below 0, and reads 右 0.000 m, while -0.0006 reads 左 0.001 m.
    const double offset = std::round(found.offset * 1000) / 1000;
    text += offset < 0 ? "  左 " : "  右 ";
    appendMetres(text, std::abs(offset));
    const auto& elements = model.alignment.elements;
    if (found.element >= 0 && static_cast<std::size_t>(found.element) < elements.size()) {
        const route::Element& element = elements[static_cast<std::size_t>(found.element)];
        text += "  " + elementKindText(element.kind);
        // A JD index outside the table, negative or too large, leaves the name out.
        if (element.jd >= 0 && static_cast<std::size_t>(element.jd) < model.jds.size()) {
            text += " " + model.jds[static_cast<std::size_t>(element.jd)].name;
        }
    }
    if (profile != nullptr) {
        if (const auto height = route::profileHeight(*profile, found.station)) {
            text += "  设计高程 ";
            appendMetres(text, *height);
        }
    }
    return text;
}

std::optional<double> routeStationAt(const RoutePlanModel& model, Point ground, double offsetLimit)
{
    if (!model.index) return std::nullopt;
    const route::ReverseResult found = model.index->locate({ground.x, ground.y}, offsetLimit);
    // The negated <= also refuses an offset that is not a number; one equal to the limit is
    // accepted.
    if (found.where != route::ReverseResult::Where::OnRoute || !(std::abs(found.offset) <= offsetLimit))
        return std::nullopt;
    return found.station;
}

}  // namespace tav::plan
