#include "point_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "angles.h"
#include "failure.h"
#include "kilometre_form.h"
#include "number_text.h"
#include "stake_rules.h"

namespace tav {

namespace {

void appendRunRows(std::vector<PointRow>& rows, const StakeSegment& run)
{
    for (const StakeRow& stake : run.rows) rows.push_back({stake.chainage, {stake.x, stake.y}, std::nullopt, stake});
}

// A named point is set out as a stake would be: its tangent's azimuth and
// side stakes at the boxes' distances, square to it.
void appendNamedPoint(std::vector<PointRow>& rows, const NamedPoint& point, const CurveInput& input)
{
    std::optional<StakeRow> setOut;
    try {
        StakeRow row;
        row.chainage = point.chainage;
        row.x = point.position.x;
        row.y = point.position.y;
        row.azimuth = point.azimuth;
        sideStakes(row, input.leftOffset, input.rightOffset);
        row.azimuth = radiansToPackedDms(row.azimuth);
        setOut = row;
    } catch (const RunTimeFailure&) {
        // A side-stake distance beyond a double, which the runs never used
        // because they have no stake: the point is given without them.
    }
    rows.push_back({point.chainage, point.position, point.kind, setOut});
}

}  // namespace

std::vector<PointRow> pointRows(const CurveResult& result)
{
    const std::vector<NamedPoint> named = mainPointList(result);
    const auto at = [&named](MainPointKind kind) -> const NamedPoint& {
        return *std::find_if(named.begin(), named.end(), [kind](const NamedPoint& p) { return p.kind == kind; });
    };

    std::size_t stakes = 0;
    for (const StakeSegment& run : result.runs) stakes += run.rows.size();
    std::vector<PointRow> rows;
    rows.reserve(stakes + named.size());

    // The stake table's order, with QZ closing the arc's first half...
    appendNamedPoint(rows, at(MainPointKind::PreviousHZ), result.input);
    appendRunRows(rows, result.runs[0]);
    appendNamedPoint(rows, at(MainPointKind::ZH), result.input);
    appendRunRows(rows, result.runs[1]);
    appendNamedPoint(rows, at(MainPointKind::HY), result.input);
    appendRunRows(rows, result.runs[2]);
    appendNamedPoint(rows, at(MainPointKind::QZ), result.input);
    appendNamedPoint(rows, at(MainPointKind::YH), result.input);
    appendRunRows(rows, result.runs[3]);
    appendNamedPoint(rows, at(MainPointKind::HZ), result.input);

    // ...then by chainage, equal chainages in that order. QZ goes to its
    // place among the arc's stakes, after a stake that falls on it.
    // The rows are in order but for a few named points: each row out of
    // place is moved back behind the rows of its chainage by one rotation,
    // as a stable sort would put it, without moving the whole table twice.
    // Rows far out of order are left to the sort itself.
    const auto before = [](const PointRow& a, const PointRow& b) { return a.chainage < b.chainage; };
    std::size_t moved = 0;
    for (auto row = rows.begin() + (rows.empty() ? 0 : 1); row < rows.end(); ++row) {
        if (!before(*row, *(row - 1))) continue;
        const auto place = std::upper_bound(rows.begin(), row, *row, before);
        moved += static_cast<std::size_t>(row - place);
        if (moved > 4 * rows.size()) {
            std::stable_sort(rows.begin(), rows.end(), before);
            break;
        }
        std::rotate(place, row, row + 1);
    }
    return rows;
}

void appendStakeName(std::string& out, double chainage)
{
    appendKilometreForm(out, chainage, 0);
}

std::string stakeName(double chainage)
{
    std::string name;
    appendStakeName(name, chainage);
    return name;
}

std::string_view filePointName(MainPointKind kind) noexcept
{
    // The other names are ASCII already.
    return kind == MainPointKind::PreviousHZ ? std::string_view("QHZ") : mainPointName(kind);
}

std::vector<std::string> filePointNames(const std::vector<PointRow>& rows)
{
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PointRow& row = rows[i];
        std::string name;
        if (row.mainPoint) {
            appendKilometreText(name, row.chainage);
            // The previous HZ point is the HZ of the curve before.
            name.append(*row.mainPoint == MainPointKind::PreviousHZ ? std::string_view("HZ")
                                                                    : filePointName(*row.mainPoint));
        } else {
            appendStakeName(name, row.chainage);
        }
        // Equal names have chainages that round to the same text, so within
        // a metre: the rows are in chainage order, and only those before
        // this one that close are looked at.
        int occurrence = 1;
        for (std::size_t j = i; j > 0; --j) {
            const PointRow& earlier = rows[j - 1];
            if (!(std::fabs(row.chainage - earlier.chainage) <= 1.0)) break;
            const std::string& earlierName = names[j - 1];
            if (earlierName == name) {
                occurrence = std::max(occurrence, 2);
            } else if (earlierName.size() > name.size() + 1 && earlierName.compare(0, name.size(), name) == 0 &&
                       earlierName[name.size()] == '-') {
                int earlierOccurrence = 0;
                const char* first = earlierName.data() + name.size() + 1;
                const char* last = earlierName.data() + earlierName.size();
                const auto read = std::from_chars(first, last, earlierOccurrence);
                if (read.ec == std::errc() && read.ptr == last) occurrence = std::max(occurrence, earlierOccurrence + 1);
            }
        }
        if (occurrence > 1) name.append("-").append(std::to_string(occurrence));
        names.push_back(std::move(name));
    }
    return names;
}

void appendTableName(std::string& out, const PointRow& row)
{
    if (!row.mainPoint) {
        appendStakeName(out, row.chainage);
        return;
    }
    out.append(mainPointName(*row.mainPoint));
    out.push_back(' ');
    appendKilometreText(out, row.chainage);
}

std::string tableName(const PointRow& row)
{
    std::string name;
    appendTableName(name, row);
    return name;
}

char* writeDmsTextOfPacked(char* out, std::string_view packed, std::string_view decimalSeparator)
{
    const auto write = [&out](std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    };
    const std::size_t point = packed.find('.');
    const std::string_view degrees = packed.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : packed.substr(point + 1);
    // The fraction's first two digits are the minutes, the next two the
    // seconds; the rest are tenths and smaller of a second.
    const auto digitPair = [&](std::size_t at) {
        for (std::size_t i = at; i < at + 2; ++i) *out++ = i < fraction.size() ? fraction[i] : '0';
    };
    write(degrees);
    write("°");
    digitPair(0);
    write("′");
    digitPair(2);
    if (fraction.size() > 4) {
        write(decimalSeparator);
        write(fraction.substr(4));
    }
    write("″");
    return out;
}

void appendDmsText(std::string& out, double packedDms, std::string_view decimalSeparator)
{
    char packed[kMaxNumberTextLength + 2];
    const std::string_view text(packed, static_cast<std::size_t>(writePlainNumberText(packed, packedDms, ".") - packed));
    std::string dms(text.size() + decimalSeparator.size() + 16, '\0');
    dms.resize(static_cast<std::size_t>(writeDmsTextOfPacked(dms.data(), text, decimalSeparator) - dms.data()));
    out.append(dms);
}

std::string dmsText(double packedDms, std::string_view decimalSeparator)
{
    std::string text;
    appendDmsText(text, packedDms, decimalSeparator);
    return text;
}

}  // namespace tav
