/*
 * Turns computed points into the text of a point file, in memory; nothing here touches the disk.
 * Two walkers, writePoints for a single curve's result and appendNamedPoints for rows that carry
 * their own names, decide which points a row yields and in what order: centre first, then left and
 * right. Each hands every point to a line writer passed in as `write`, so the CASS and P,N,E,Z,D
 * formats differ only in that writer. The pointFile overloads pick the format and pass CSV on to
 * pointTableCsv.
 */
#include "point_files.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "number_text.h"
#include "point_rows.h"
#include "point_table_text.h"
#include "table_cell_text.h"

namespace tav {

namespace {

// Ends every line, the last included, so rows appended one after another never run together.
constexpr std::string_view kLineEnd = "\r\n";

// The decimal mark is fixed as a point, because the comma separates the fields of both formats
// that use this.
void appendCoordinate(std::string& out, double value)
{
    char text[kMaxNumberTextLength + 2];
    out.append(text, writeThreeDecimalText(text, value, "."));
}

// Writes one point with `write(out, name, kind, x, y)` for each point of each
// row, under the rows' file names: the centre stake or the named point, then
// its side stakes (K3+020L, K3+020R; K3+217.403ZHL, K3+217.403ZHR).
template <class Write>
std::string writePoints(const CurveResult& result, std::size_t bytesPerRow, Write write)
{
    const std::vector<PointRow> rows = pointRows(result);
    const std::vector<std::string> names = filePointNames(rows);
    std::string out;
    // Only an estimate to save reallocations; a longer text still grows as needed.
    out.reserve(64 + rows.size() * bytesPerRow);
    std::string name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PointRow& row = rows[i];
        name = names[i];
        // A main point takes its centre from the row and may have no stake, which gives one line.
        // Any other row must have a stake, since its centre is read from there.
        if (row.mainPoint) {
            write(out, name, filePointName(*row.mainPoint), row.centre.x, row.centre.y);
            if (!row.stake) continue;
        } else {
            write(out, name, std::string_view("centre"), row.stake->x, row.stake->y);
        }
        // One string serves all three names: K3+020 becomes K3+020L, then the last letter is
        // swapped for K3+020R.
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

// The same for rows that name themselves: the file name of the row, then
// its side stakes, the second and later pairs as L2/R2, L3/R3, ...
template <class Write>
void appendNamedPoints(std::string& out, std::string& name, const NamedPointRow& named, Write write)
{
    // `name` is scratch space: overwritten here and left with the last suffix on return, so a
    // caller must not rely on it.
    const PointRow& row = named.row;
    name = named.fileName;
    // The heights of a route stake whose road has a profile: its centre's,
    // then each side pair's.
    const auto side = [&named](std::size_t pair, bool right) -> std::optional<double> {
        // Pair 0 is the row's own stake and pair n+1 is moreSides[n]. A height list shorter than
        // the side stakes leaves the remaining heights empty instead of reading past its end.
        if (!named.heights || pair >= named.heights->sides.size()) return std::nullopt;
        return right ? named.heights->sides[pair].second : named.heights->sides[pair].first;
    };
    write(out, name, named.kind.empty() ? std::string_view("centre") : std::string_view(named.kind),
          row.centre.x, row.centre.y, named.heights ? named.heights->centre : std::nullopt);
    // This also skips moreSides: further pairs are written only after a first one.
    if (!row.stake || !named.sideStakes) return;
    const std::size_t stem = name.size();
    name.push_back('L');
    write(out, name, std::string_view("left"), row.stake->leftX, row.stake->leftY, side(0, false));
    name.back() = 'R';
    write(out, name, std::string_view("right"), row.stake->rightX, row.stake->rightY, side(0, true));
    for (std::size_t pair = 0; pair < named.moreSides.size(); ++pair) {
        // moreSides[0] is the second pair, so it is numbered 2 and takes its heights from pair 1.
        // The suffix is now longer than one letter, so the name is cut back to its stem each time:
        // K3+020R, K3+020L2, K3+020R2.
        const std::string number = std::to_string(pair + 2);
        name.resize(stem);
        name.append("L").append(number);
        write(out, name, std::string_view("left"), named.moreSides[pair].first.x, named.moreSides[pair].first.y,
              side(pair + 1, false));
        name.resize(stem);
        name.append("R").append(number);
        write(out, name, std::string_view("right"), named.moreSides[pair].second.x,
              named.moreSides[pair].second.y, side(pair + 1, true));
    }
}

template <class Write>
std::string writeNamedPoints(const std::vector<NamedPointRow>& rows, std::size_t bytesPerRow, Write write)
{
    std::string out;
    out.reserve(64 + rows.size() * bytesPerRow);
    std::string name;
    for (const NamedPointRow& named : rows) appendNamedPoints(out, name, named, write);
    return out;
}

// One line of the CASS coordinate file: 点号,编码,Y,X,H; H empty where
// there is no height.
void appendCassPoint(std::string& out, std::string_view name, std::string_view, double x, double y,
                     std::optional<double> height)
{
    // The kind is accepted but not written, which keeps the parameters the same as
    // appendPnezdPoint's; the code field stays empty between the two commas. Here y goes before x,
    // the reverse of the other format.
    appendDelimitedField(out, name, ',');
    out.append(",,");
    appendCoordinate(out, y);
    out.push_back(',');
    appendCoordinate(out, x);
    out.push_back(',');
    if (height) appendCoordinate(out, *height);
    out.append(kLineEnd);
}

// One line of the P,N,E,Z,D point file.
void appendPnezdPoint(std::string& out, std::string_view name, std::string_view kind, double x, double y,
                      std::optional<double> height)
{
    // x is the northing and y the easting. The comma after the height is written even without one,
    // so the kind stays in the fifth field.
    appendDelimitedField(out, name, ',');
    out.push_back(',');
    appendCoordinate(out, x);
    out.push_back(',');
    appendCoordinate(out, y);
    out.push_back(',');
    if (height) appendCoordinate(out, *height);
    out.push_back(',');
    appendDelimitedField(out, kind, ',');
    out.append(kLineEnd);
}

// The single curve's points have no height.
void appendCassPlanPoint(std::string& out, std::string_view name, std::string_view kind, double x, double y)
{
    // writePoints calls its writer with five arguments and the line writers take six, so this
    // adapter supplies the missing height.
    appendCassPoint(out, name, kind, x, y, std::nullopt);
}

void appendPnezdPlanPoint(std::string& out, std::string_view name, std::string_view kind, double x, double y)
{
    appendPnezdPoint(out, name, kind, x, y, std::nullopt);
}

}  // namespace

std::string cassCoordinateFile(const CurveResult& result)
{
    // Room for three lines a row (centre, left, right) at about 40 bytes each.
    return writePoints(result, std::size_t{3} * 40, appendCassPlanPoint);
}

std::string pnezdPointFile(const CurveResult& result)
{
    return writePoints(result, std::size_t{3} * 48, appendPnezdPlanPoint);
}

std::string cassCoordinateFile(const std::vector<NamedPointRow>& rows)
{
    return writeNamedPoints(rows, std::size_t{3} * 40, appendCassPoint);
}

std::string pnezdPointFile(const std::vector<NamedPointRow>& rows)
{
    return writeNamedPoints(rows, std::size_t{3} * 48, appendPnezdPoint);
}

// Adds to `out` without clearing it; feeding rows in order gives the same text as
// cassCoordinateFile for the whole list.
void appendCassPoints(std::string& out, const NamedPointRow& row)
{
    std::string name;
    appendNamedPoints(out, name, row, appendCassPoint);
}

void appendPnezdPoints(std::string& out, const NamedPointRow& row)
{
    std::string name;
    appendNamedPoints(out, name, row, appendPnezdPoint);
}

// decimalSeparator affects only the CSV; the other two formats ignore it.
std::string pointFile(PointFileFormat format, const std::vector<NamedPointRow>& rows,
                      std::string_view decimalSeparator)
{
    switch (format) {
    case PointFileFormat::Cass: return cassCoordinateFile(rows);
    case PointFileFormat::Csv: return pointTableCsv(rows, decimalSeparator);
    case PointFileFormat::PointList: return pnezdPointFile(rows);
    }
    return {};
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

// formatOfFileName compares against these, so they must keep the leading dot and lower case.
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
    // The last dot decides: "a.csv.dat" is Cass.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view extension = fileName.substr(dot);
    // A slash after the dot means it belongs to a folder, as in "/data.v2/points", and the file
    // has no extension.
    if (extension.find('/') != std::string_view::npos) return std::nullopt;
    const auto sameLetters = [extension](std::string_view wanted) {
        if (extension.size() != wanted.size()) return false;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            char c = extension[i];
            // Folds only ASCII letters, independent of locale, and only on the file name's side:
            // ".DAT" matches ".dat".
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != wanted[i]) return false;
        }
        return true;
    };
    // A new format must be added to this list as well as to the switches, or its files are not
    // recognised by name.
    for (const PointFileFormat format : {PointFileFormat::Cass, PointFileFormat::Csv, PointFileFormat::PointList}) {
        if (sameLetters(fileExtension(format))) return format;
    }
    return std::nullopt;
}

}  // namespace tav
