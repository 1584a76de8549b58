#include "main_point_report.h"

#include "number_text.h"

namespace tav {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kGap = "    ";

void appendLabelled(std::string& out, std::string_view label, double value)
{
    out.append(label);
    appendReportNumberText(out, value);
}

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

    appendLabelled(out, "p1=", elements.p1);
    out.append(kGap);
    appendLabelled(out, "p2=", elements.p2);
    out.append(kGap);
    appendLabelled(out, "q1=", elements.q1);
    out.append(kGap);
    appendLabelled(out, "q2=", elements.q2);
    out.append(kGap);
    appendLabelled(out, "T1=", elements.T1);
    out.append(kGap);
    appendLabelled(out, "T2=", elements.T2);
    out.append(kLineEnd);

    appendLabelled(out, "圆曲线Ly=", elements.Ly);
    out.append(kGap);
    appendLabelled(out, "平曲线 L=", elements.L);
    out.append(kGap);
    appendLabelled(out, "外  距 E=", elements.E);
    out.append(kLineEnd);

    out.append("主点里程桩号：").append(kLineEnd);

    appendLabelled(out, "KZH=", points.KZH);
    out.append(kGap);
    appendLabelled(out, "KHY=", points.KHY);
    out.append(kGap);
    appendLabelled(out, "KQZ=", points.KQZ);
    out.append(kGap);
    appendLabelled(out, "KYH=", points.KYH);
    out.append(kGap);
    appendLabelled(out, "KHZ=", points.KHZ);
    out.append(kLineEnd);

    out.append("主点坐标：").append(kLineEnd);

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
