/*
 * Reads survey points from delimited text, either held in memory or streamed from disk, and words
 * the problems found for the user. Both ways decode the bytes, settle the delimiter and hand their
 * records to readPointRecords, which turns a line into a point or into problems, so the two judge
 * a line alike. The in-memory way returns the points beside the problems. The streaming way goes
 * through the file twice, first for problems alone, and starts to hand points on only when that
 * pass found none. Problems travel as plain values and get their wording in pointFileProblemText.
 */
#include "point_file_read.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "bounded_file.h"
#include "decoded_file_stream.h"
#include "delimited_text.h"
#include "plain_text.h"
#include "text_encoding.h"

namespace tav::route {

namespace {

// Where the cells of a point are on a line.
struct Layout {
    std::size_t name = 0;
    std::size_t x = 1;
    std::size_t y = 2;
    // Empty where the layout has no height cell; a point is then read without one and no problem
    // is raised.
    std::optional<std::size_t> height;
};

Layout layoutOf(PointFileFormat format)
{
    switch (format) {
    case PointFileFormat::Cass:  // name, code, east, north, height
        // The order here is name, x, y, height, and x is the north. A line "1,,500,3000,12.5"
        // therefore gives x = 3000 from cell 3, y = 500 from cell 2 and height 12.5 from cell 4.
        return {0, 3, 2, 4};
    case PointFileFormat::Csv:    // name, north, east, height
    case PointFileFormat::Pnezd:  // P, N, E, Z, D
        return {0, 1, 2, 3};
    }
    return {};
}

// The heading names a CSV's cells may carry, for each cell.
bool isOneOf(std::string_view cell, std::initializer_list<std::string_view> names)
{
    // Only the letters A to Z are lowered. The bytes of Chinese characters in UTF-8 are all 0x80
    // or above, so they pass unchanged, and "X坐标" becomes "x坐标". The names to compare with must
    // therefore be given in lower case.
    std::string lower(cell);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return std::any_of(names.begin(), names.end(), [&](std::string_view name) { return lower == name; });
}

// A CSV heading row: the layout its names give, where they name both X and
// Y; the plain order otherwise.
Layout layoutOfHeading(const std::vector<std::string>& cells)
{
    Layout layout{0, 1, 2, 3};
    // Each stays at the first cell that names it, since value_or keeps an index already found. The
    // headings "点号,Y,X,H" give name 0, y 1, x 2 and height 3.
    std::optional<std::size_t> name, x, y, height;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string_view cell = cells[i];
        if (isOneOf(cell, {"点名", "点号", "名称", "name", "point", "p", "id"}))
            name = name.value_or(i);
        else if (isOneOf(cell, {"x", "x坐标", "x(n)", "n", "北", "北坐标", "north", "northing"}))
            x = x.value_or(i);
        else if (isOneOf(cell, {"y", "y坐标", "y(e)", "e", "东", "东坐标", "east", "easting"}))
            y = y.value_or(i);
        else if (isOneOf(cell, {"h", "z", "高程", "height", "elevation"}))
            height = height.value_or(i);
    }
    // With only one of the two named, the other would be a guess, so the plain order is used as a
    // whole and a name or height cell found above is dropped too.
    if (!x || !y) return layout;
    layout.x = *x;
    layout.y = *y;
    // An index just past the heading's last cell. The reader tests the index against the line's
    // length, so a line no longer than the heading keeps an empty name.
    layout.name = name.value_or(cells.size());  // no name cell: none read
    // Headings that name X and Y but no height switch the height off, even if a fourth cell is
    // there.
    layout.height = height;
    return layout;
}

PointFileContents wholeFileProblem(PointFileProblemKind kind, std::string text = {})
{
    PointFileContents contents;
    contents.problems.push_back({kind, 0, PointField::Name, 0, std::move(text)});
    return contents;
}

}  // namespace

std::optional<PointFileFormat> pointFileFormatOfName(std::string_view fileName) noexcept
{
    // The last dot decides, so "a.csv.txt" is read as .txt. A name without a dot has no format.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string extension(fileName.substr(dot));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (extension == ".dat") return PointFileFormat::Cass;
    if (extension == ".csv") return PointFileFormat::Csv;
    if (extension == ".txt") return PointFileFormat::Pnezd;
    return std::nullopt;
}

namespace {

// The points of a file's records, each handed to `take` in the file's
// order, its problems to `problems`: the one reading of the whole text and
// of the file streamed from disk.
template <class Records>
void readPointRecords(Records& records, PointFileFormat format, std::vector<PointFileProblem>& problems,
                      const std::function<void(NamedPoint&&)>& take)
{
    const auto problem = [&problems](PointFileProblemKind kind, int line, PointField field, std::size_t amount,
                                     std::string text) {
        // The bound is needed here as well as in the loop, because one line can raise up to three
        // problems: X, Y and height.
        if (problems.size() < kMaxPointFileProblems) problems.push_back({kind, line, field, amount, std::move(text)});
    };
    const auto tooManyProblems = [&problems] { return problems.size() >= kMaxPointFileProblems; };

    Layout layout = layoutOf(format);
    // Stays true over blank lines, so headings are still recognised below them.
    bool firstLine = true;
    std::size_t points = 0;
    std::vector<std::string> cells;
    // The problem bound is tested first, so no further record is read once it is reached.
    while (!tooManyProblems() && records.next(cells)) {
        const int lineNumber = records.recordNumber();
        for (std::string& cell : cells) {
            const std::string_view trimmed = trimBlanks(cell);
            // The trimmed view points into the cell itself, so a separate string is built before
            // the cell is overwritten.
            if (trimmed.size() != cell.size()) cell = std::string(trimmed);
        }
        // A line of nothing but delimiters counts as blank as well, and is not reported as lacking
        // its coordinates.
        if (std::all_of(cells.begin(), cells.end(), [](const std::string& cell) { return cell.empty(); })) continue;
        if (firstLine) {
            firstLine = false;
            // A CSV may open with its headings: a first line whose X and Y
            // cells are not numbers.
            if (format == PointFileFormat::Csv && cells.size() > 2 && !readPlainNumber(cells[1]) && !readPlainNumber(cells[2])) {
                // Both cells must fail as numbers. A first line "A1,12a,500" is taken as a point
                // and its X reported, not passed over as headings.
                layout = layoutOfHeading(cells);
                continue;
            }
        }
        // The cells a line must have for both coordinates to be indexed: 4 for CASS (x in cell 3),
        // 3 for the plain CSV order. The coordinate reader below relies on this and does not check
        // the index for X and Y.
        const std::size_t needed = std::max(layout.x, layout.y) + 1;
        if (cells.size() < needed) {
            problem(PointFileProblemKind::TooFewFields, lineNumber, PointField::Name, cells.size(), {});
            continue;
        }
        NamedPoint point;
        point.line = lineNumber;
        if (layout.name < cells.size()) point.name = cells[layout.name];
        bool good = true;
        // Returns 0 for a bad cell merely to have a value; clearing `good` is what drops the
        // point. The caller goes on to the next cell, so one line can report its X, its Y and its
        // height together.
        const auto coordinate = [&](std::size_t index, PointField field) -> double {
            if (auto value = readPlainNumber(cells[index])) {
                // Heights are not held to the bound of the coordinates. For X and Y the test asks
                // for "within", so a NaN would fail it.
                if (field == PointField::Height || std::abs(*value) <= largestCoordinate) return *value;
                good = false;
                problem(PointFileProblemKind::OutOfRange, lineNumber, field, 0, cells[index]);
                return 0;
            }
            good = false;
            problem(PointFileProblemKind::NotANumber, lineNumber, field, 0, cells[index]);
            return 0;
        };
        point.point.x = coordinate(layout.x, PointField::X);
        point.point.y = coordinate(layout.y, PointField::Y);
        // A missing or blank height is no problem; one that is present but not a number makes the
        // whole point bad.
        if (layout.height && *layout.height < cells.size() && !cells[*layout.height].empty())
            point.height = coordinate(*layout.height, PointField::Height);
        if (!good) continue;
        // Tested when a further good point has been read: a file with exactly kMaxPoints points
        // passes, and the next good one ends the reading. Bad lines do not count.
        if (points >= kMaxPoints) {
            problem(PointFileProblemKind::TooManyPoints, lineNumber, PointField::Name, kMaxPoints, {});
            break;
        }
        ++points;
        take(std::move(point));
    }
    // Pushed directly, since the helper above refuses to add at the bound. The list then holds one
    // entry more than kMaxPointFileProblems.
    if (tooManyProblems()) {
        problems.push_back({PointFileProblemKind::ReadingStopped, 0, PointField::Name, kMaxPointFileProblems, {}});
    }
    // Told only when nothing else explains the absence of points.
    if (points == 0 && problems.empty()) problems.push_back({PointFileProblemKind::NoPoints, 0, PointField::Name, 0, {}});
}

}  // namespace

PointFileContents readPointText(std::string_view bytes, PointFileFormat format)
{
    if (bytes.size() > kMaxPointFileBytes) return wholeFileProblem(PointFileProblemKind::FileTooLarge);
    const std::optional<DecodedText> decoded = decodeText(bytes);
    if (!decoded) return wholeFileProblem(PointFileProblemKind::UnknownEncoding);

    // CASS and P,N,E,Z,D are comma-separated; a CSV from a spreadsheet may
    // be tab- or semicolon-separated as well.
    const char delimiter = format == PointFileFormat::Csv ? detectDelimiter(decoded->utf8) : ',';
    DelimitedRecords records(decoded->utf8, delimiter, kMaxPointCells);
    PointFileContents contents;
    readPointRecords(records, format, contents.problems,
                     [&contents](NamedPoint&& point) { contents.points.push_back(std::move(point)); });
    return contents;
}

PointFileContents readPointFile(const std::string& path, PointFileFormat format)
{
    BoundedFile file = readBoundedFile(path, kMaxPointFileBytes);
    // Asked before the bytes, so that a file over the bound is told as too large and not as
    // unreadable.
    if (file.tooLarge) return wholeFileProblem(PointFileProblemKind::FileTooLarge);
    if (!file.bytes) return wholeFileProblem(PointFileProblemKind::UnreadableFile, std::move(file.reason));
    return readPointText(*file.bytes, format);
}

namespace {

// One pass over the file streamed from disk; false with its problems when
// the file itself could not be read.
bool streamPoints(DecodedFileStream& stream, PointFileFormat format, std::vector<PointFileProblem>& problems,
                  const std::function<void(NamedPoint&&)>& take)
{
    // Line problems gathered so far are thrown away, because they come from a file that could not
    // be read to its end. Returns false so that callers can return it directly.
    const auto wholeFile = [&](PointFileProblemKind kind, std::string text = {}) {
        problems.clear();
        problems.push_back({kind, 0, PointField::Name, 0, std::move(text)});
        return false;
    };
    // True while the stream is usable. It is asked before the reading and again after it, since a
    // stream may fail part way.
    const auto streamFailure = [&] {
        switch (stream.outcome()) {
        case DecodedFileStream::Outcome::Open:
            return true;
        case DecodedFileStream::Outcome::Unreadable:
            return wholeFile(PointFileProblemKind::UnreadableFile, stream.reason());
        case DecodedFileStream::Outcome::TooLarge:
            return wholeFile(PointFileProblemKind::FileTooLarge);
        case DecodedFileStream::Outcome::UnknownEncoding:
            return wholeFile(PointFileProblemKind::UnknownEncoding);
        }
        return true;
    };
    if (!streamFailure()) return false;
    const char delimiter = format == PointFileFormat::Csv ? detectStreamDelimiter(stream) : ',';
    StreamedRecords records(stream, delimiter, kMaxPointCells);
    readPointRecords(records, format, problems, take);
    if (!streamFailure()) return false;
    // The record that was too long was not handed out, so its number is one more than that of the
    // last record read.
    if (records.recordTooLong()) {
        problems.push_back({PointFileProblemKind::LineTooLong, records.recordNumber() + 1, PointField::Name,
                            kLongestStreamedRecord, {}});
    }
    return true;
}

}  // namespace

std::vector<PointFileProblem> forEachPointOfFile(const std::string& path, PointFileFormat format,
                                                 const std::function<void(const NamedPoint&)>& take)
{
    DecodedFileStream stream(path, kMaxPointFileBytes);
    std::vector<PointFileProblem> problems;
    // First every line looked at for its problems, no point kept...
    if (!streamPoints(stream, format, problems, [](NamedPoint&&) {}) || !problems.empty()) return problems;
    // ...then, with none, each point handed on as it is read again.
    stream.rewind();
    // The list is empty on entry, but this pass reads the disk again and can find problems of its
    // own, for instance when the file has become unreadable. Points may already have been handed
    // on by then, so the caller must look at the returned list in any case.
    streamPoints(stream, format, problems, [&take](NamedPoint&& point) { take(point); });
    return problems;
}

std::string pointFileProblemText(const PointFileProblem& problem)
{
    std::string text;
    if (problem.line > 0) text = "第 " + std::to_string(problem.line) + " 行：";
    const auto fieldName = [](PointField field) -> std::string_view {
        switch (field) {
        case PointField::Name:
            return "点名";
        case PointField::X:
            return "X坐标";
        case PointField::Y:
            return "Y坐标";
        case PointField::Height:
            return "高程";
        }
        return "";
    };
    switch (problem.kind) {
    case PointFileProblemKind::UnreadableFile:
        text += "无法读取文件（" + problem.text + "）";
        break;
    case PointFileProblemKind::FileTooLarge:
        // A shift by 20 divides by 1,048,576, which turns bytes into whole MiB.
        text += "文件超过 " + std::to_string(kMaxPointFileBytes >> 20) + " MiB，不是点文件";
        break;
    case PointFileProblemKind::UnknownEncoding:
        text += "文件既不是 UTF-8 也不是 GB18030 编码";
        break;
    case PointFileProblemKind::TooManyPoints:
        text += "点数超过 " + std::to_string(problem.amount) + "，其余未读";
        break;
    case PointFileProblemKind::TooFewFields:
        text += "只有 " + std::to_string(problem.amount) + " 项，缺少 X坐标 或 Y坐标";
        break;
    case PointFileProblemKind::NotANumber:
        // A blank X or Y cell arrives as NotANumber with empty text, and is worded as empty
        // instead of quoting nothing.
        if (problem.text.empty())
            text += std::string(fieldName(problem.field)) + "为空";
        else
            text += std::string(fieldName(problem.field)) + "“" + problem.text + "”不是数字";
        break;
    case PointFileProblemKind::OutOfRange:
        // Cast to an integer because std::to_string would print a double with six decimals.
        text += std::string(fieldName(problem.field)) + "“" + problem.text + "”超出 ±" +
                std::to_string(static_cast<long long>(largestCoordinate)) + " m（路线的坐标以此为限）";
        break;
    case PointFileProblemKind::ReadingStopped:
        text += "问题已有 " + std::to_string(problem.amount) + " 个，达到上限，其余各行未读";
        break;
    case PointFileProblemKind::NoPoints:
        text += "文件中没有点";
        break;
    case PointFileProblemKind::LineTooLong:
        text += "这一行超过 " + std::to_string(problem.amount >> 20) + " MiB，不是点文件的一行，其余各行未读";
        break;
    }
    return text;
}

}  // namespace tav::route
