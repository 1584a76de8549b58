/*
 * Lays out a road profile's grade-change points as a table, one row per point in the profile's
 * order. The cells are built once in a common form, then joined with tabs or commas or wrapped in
 * HTML. Each row combines the point's own figures, those of its curve if it has one, and the grade
 * lines to its neighbours. Stations pass through the station map for display, while lengths are
 * worked out from the stations themselves.
 */
#include "vertical_curve_table.h"

#include "chainage_name.h"
#include "number_text.h"
#include "table_cell_text.h"

namespace tav::route {

namespace {

using C = VerticalCurveColumn;

// A map without stretches is not consulted; the station then stands as the chainage itself.
void appendStation(std::string& out, const StationMap& map, double station)
{
    appendChainageName(out, map.stretches.empty() ? Chainage{station, 1} : displayedChainage(map, station));
}

// Grades are held as ratios with their sign: -0.025 prints as -2.500.
void appendGrade(std::string& out, double grade, std::string_view sep)
{
    appendThreeDecimalText(out, grade * 100.0, sep);
}

// No line end is added, so the callers append LF or CR LF themselves.
std::string joined(const VerticalCurveTableRow& cells, char delimiter)
{
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out.push_back(delimiter);
        appendDelimitedField(out, cells[i], delimiter);
    }
    return out;
}

}  // namespace

// The order must match VerticalCurveColumn, whose values index the cells of the rows below.
VerticalCurveTableRow verticalCurveTableHeadings()
{
    return {"变坡点", "桩号", "高程", "凸凹", "R", "T", "E", "起点桩号", "终点桩号", "前坡度(%)", "前坡长",
            "后坡度(%)", "后坡长", "最高最低点桩号", "最高最低点高程"};
}

std::vector<VerticalCurveTableRow> verticalCurveTableCells(const Profile& profile, const StationMap& map,
                                                           std::string_view decimalSeparator)
{
    const std::string_view sep = decimalSeparator;
    std::vector<VerticalCurveTableRow> rows;
    rows.reserve(profile.pvis.size());
    for (std::size_t index = 0; index < profile.pvis.size(); ++index) {
        const ProfilePvi& pvi = profile.pvis[index];
        const VerticalCurve& curve = pvi.curve;
        const bool hasCurve = curve.kind != VerticalCurveKind::None;
        const bool first = index == 0;
        const bool last = index + 1 == profile.pvis.size();
        // The reference stays valid through the loop body, as nothing more is added to the rows
        // until the next pass.
        VerticalCurveTableRow& cells = rows.emplace_back();
        const auto cell = [&cells](C column) -> std::string& { return cells[static_cast<std::size_t>(column)]; };
        cell(C::Name) = pvi.name;
        appendStation(cell(C::Chainage), map, pvi.station);
        appendThreeDecimalText(cell(C::Height), pvi.height, sep);
        if (hasCurve) {
            cell(C::Convexity) = curve.convexity == Convexity::Crest ? "凸" : "凹";
            // Only a parabola can count as unequal, and the comparison is exact. With T1 40 and T2
            // 60 the tangent cell reads 40.000/60.000 and the radius stays empty; other curves
            // print their radius and T1 alone.
            const bool unequal = curve.kind == VerticalCurveKind::Parabola && curve.T1 != curve.T2;
            if (!unequal) appendThreeDecimalText(cell(C::Radius), curve.radius, sep);
            appendThreeDecimalText(cell(C::Tangent), curve.T1, sep);
            if (unequal) {
                cell(C::Tangent).push_back('/');
                appendThreeDecimalText(cell(C::Tangent), curve.T2, sep);
            }
            appendThreeDecimalText(cell(C::External), curve.E, sep);
            appendStation(cell(C::Start), map, curve.startStation);
            appendStation(cell(C::End), map, curve.endStation);
            // The extreme height is written only together with its station, so the two cells are
            // filled or empty as a pair.
            if (curve.extremeStation) {
                appendStation(cell(C::ExtremeChainage), map, *curve.extremeStation);
                appendThreeDecimalText(cell(C::ExtremeHeight), curve.extremeHeight, sep);
            }
        }
        // The first point has no grade line behind it and the last none ahead, which also keeps
        // the neighbour lookups inside the list. With points at stations 0, 300 and 700 the middle
        // row gets 300.000 behind and 400.000 ahead. Using stations and not displayed chainages
        // keeps a jump in the chainage out of the lengths.
        if (!first) {
            appendGrade(cell(C::GradeBehind), pvi.gradeIn, sep);
            appendThreeDecimalText(cell(C::LengthBehind), pvi.station - profile.pvis[index - 1].station, sep);
        }
        if (!last) {
            appendGrade(cell(C::GradeAhead), pvi.gradeOut, sep);
            appendThreeDecimalText(cell(C::LengthAhead), profile.pvis[index + 1].station - pvi.station, sep);
        }
    }
    return rows;
}

std::string verticalCurveTableTsv(const Profile& profile, const StationMap& map, std::string_view decimalSeparator)
{
    // The headings go through the same joining as the rows, so both are delimited alike.
    std::string out = joined(verticalCurveTableHeadings(), '\t') + "\n";
    for (const VerticalCurveTableRow& row : verticalCurveTableCells(profile, map, decimalSeparator)) {
        out.append(joined(row, '\t')).push_back('\n');
    }
    return out;
}

std::string verticalCurveTableHtml(const Profile& profile, const StationMap& map, std::string_view decimalSeparator)
{
    std::string out = "<html><head><meta charset=\"utf-8\"></head><body><table>\n";
    appendHtmlRow(out, verticalCurveTableHeadings(), true);
    for (const VerticalCurveTableRow& row : verticalCurveTableCells(profile, map, decimalSeparator)) {
        appendHtmlRow(out, row, false);
    }
    out.append("</table></body></html>\n");
    return out;
}

// Numbers take a point whatever the region, since the comma separates the fields. The byte-order
// mark stands before the headings and is not repeated.
std::string verticalCurveTableCsv(const Profile& profile, const StationMap& map)
{
    std::string out = "\xEF\xBB\xBF" + joined(verticalCurveTableHeadings(), ',') + "\r\n";
    for (const VerticalCurveTableRow& row : verticalCurveTableCells(profile, map, ".")) {
        out.append(joined(row, ',')).append("\r\n");
    }
    return out;
}

}  // namespace tav::route
