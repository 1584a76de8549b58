#include "point_files.h"

#include <cstddef>
#include <vector>

#include "number_text.h"
#include "point_rows.h"
#include "point_table_text.h"

namespace tav {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void appendCoordinate(std::string& out, double value)
{
    char text[kMaxNumberTextLength + 2];
    out.append(text, writeThreeDecimalText(text, value, "."));
}

// Writes one point with `write(out, name, kind, x, y)` for each point of each
// row: the centre stake or the named point, then its side stakes (K3+020L,
// K3+020R; ZHL, ZHR).
template <class Write>
std::string writePoints(const CurveResult& result, std::size_t bytesPerRow, Write write)
{
    const std::vector<PointRow> rows = pointRows(result);
    std::string out;
    out.reserve(64 + rows.size() * bytesPerRow);
    std::string name;
    for (const PointRow& row : rows) {
        name.clear();
        if (row.mainPoint) {
            const std::string_view pointName = filePointName(*row.mainPoint);
            name.append(pointName);
            write(out, name, pointName, row.centre.x, row.centre.y);
            if (!row.stake) continue;
        } else {
            appendStakeName(name, row.chainage);
            write(out, name, std::string_view("centre"), row.stake->x, row.stake->y);
        }
        const std::size_t stem = name.size();
        const StakeRow& stake = *row.stake;
        name.push_back('L');
        write(out, name, std::string_view("left"), stake.leftX, stake.leftY);
        name.back() = 'R';
        write(out, name, std::string_view("right"), stake.rightX, stake.rightY);
        name.resize(stem);
    }
    return out;
}

}  // namespace

std::string cassCoordinateFile(const CurveResult& result)
{
    return writePoints(result, std::size_t{3} * 40, [](std::string& out, std::string_view name, std::string_view, double x, double y) {
        out.append(name).append(",,");
        appendCoordinate(out, y);
        out.push_back(',');
        appendCoordinate(out, x);
        out.push_back(',');
        out.append(kLineEnd);
    });
}

std::string pnezdPointFile(const CurveResult& result)
{
    return writePoints(result, std::size_t{3} * 48,
                       [](std::string& out, std::string_view name, std::string_view kind, double x, double y) {
                           out.append(name).push_back(',');
                           appendCoordinate(out, x);
                           out.push_back(',');
                           appendCoordinate(out, y);
                           out.append(",,").append(kind).append(kLineEnd);
                       });
}

std::string pointFile(PointFileFormat format, const CurveResult& result, std::string_view decimalSeparator)
{
    switch (format) {
    case PointFileFormat::Cass: return cassCoordinateFile(result);
    case PointFileFormat::Csv: return pointTableCsv(result, decimalSeparator);
    case PointFileFormat::PointList: return pnezdPointFile(result);
    }
    return {};
}

std::string_view fileExtension(PointFileFormat format) noexcept
{
    switch (format) {
    case PointFileFormat::Cass: return ".dat";
    case PointFileFormat::Csv: return ".csv";
    case PointFileFormat::PointList: return ".txt";
    }
    return {};
}

std::optional<PointFileFormat> formatOfFileName(std::string_view fileName) noexcept
{
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view extension = fileName.substr(dot);
    if (extension.find('/') != std::string_view::npos) return std::nullopt;
    const auto sameLetters = [extension](std::string_view wanted) {
        if (extension.size() != wanted.size()) return false;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            char c = extension[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != wanted[i]) return false;
        }
        return true;
    };
    for (const PointFileFormat format : {PointFileFormat::Cass, PointFileFormat::Csv, PointFileFormat::PointList}) {
        if (sameLetters(fileExtension(format))) return format;
    }
    return std::nullopt;
}

}  // namespace tav
