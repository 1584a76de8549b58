/*
 * Writes the main points of one curve as plain text under three headings: elements, chainages and
 * coordinates. The values are taken as already computed; here they are only labelled, formatted
 * and joined in a fixed order. Both helpers append to the same string, and all numbers go through
 * appendReportNumberText.
 */
#include "main_point_report.h"

#include <initializer_list>

#include "number_text.h"

namespace tav {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kGap = "    ";

// Holds only a view of the label, so the label's text must outlive the call; the string literals
// used here do.
struct Labelled {
    std::string_view label;
    double value;
};

// One line of labelled values, four spaces between them.
void appendLine(std::string& out, std::initializer_list<Labelled> values)
{
    bool first = true;
    for (const Labelled& item : values) {
        if (!first) out.append(kGap);
        first = false;
        out.append(item.label);
        // The number brings its own sign column, a space or a minus, so 12.5 reads "p1= 12.5".
        appendReportNumberText(out, item.value);
    }
    out.append(kLineEnd);
}

// Leaves the line open so that the caller can put two points on it.
void appendPoint(std::string& out, std::string_view label, const Point& point)
{
    out.append(label);
    appendReportNumberText(out, point.x);
    out.push_back(',');
    appendReportNumberText(out, point.y);
}

}  // namespace

std::string mainPointReport(std::string_view projectName, const CurveElements& elements,
                            const MainPoints& points)
{
    std::string out;
    out.reserve(projectName.size() + 512);

    out.append(projectName).append("***").append("主点要素：").append(kLineEnd);
    appendLine(out, {{"p1=", elements.p1}, {"p2=", elements.p2}, {"q1=", elements.q1}, {"q2=", elements.q2},
                     {"T1=", elements.T1}, {"T2=", elements.T2}});
    appendLine(out, {{"圆曲线Ly=", elements.Ly}, {"平曲线 L=", elements.L}, {"外  距 E=", elements.E}});
    out.append("主点里程桩号：").append(kLineEnd);
    appendLine(out, {{"KZH=", points.KZH}, {"KHY=", points.KHY}, {"KQZ=", points.KQZ}, {"KYH=", points.KYH},
                     {"KHZ=", points.KHZ}});
    out.append("主点坐标：").append(kLineEnd);

    // Coordinates are given for four points; QZ appears only by its chainage above.
    appendPoint(out, "ZH(x,y)", points.ZH);
    out.append(kGap);
    appendPoint(out, "HY(x,y)", points.HY);
    out.append(kLineEnd);

    appendPoint(out, "YH(x,y)", points.YH);
    out.append(kGap);
    appendPoint(out, "HZ(x,y)", points.HZ);
    out.append(kLineEnd);

    return out;
}

}  // namespace tav
