#pragma once

// Point files read for 反算 (coordinates to chainage and offset): the
// points a total station, a GNSS receiver or CAD hands over, each with its
// name kept. Three formats:
//   CASS .dat   点名,编码,Y,X,H  (after the name and the code: east, then north)
//   CSV         点名,X,Y[,H]      with or without a heading row
//   P,N,E,Z,D   点名,北,东,高程,描述
// UTF-8 with or without a byte-order mark, or GB18030 (what a Chinese
// spreadsheet or instrument program saves). A file from outside is hostile
// until read: its size, its number of points and the cells read of a line
// are bounded, and every problem names its line. Toolkit-free.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alignment.h"
#include "reader_bounds.h"  // kMaxPointFileBytes, kMaxPoints, ...

namespace tav::route {

enum class PointFileFormat {
    Cass,   // .dat
    Csv,    // .csv
    Pnezd,  // .txt, P,N,E,Z,D
};

struct NamedPoint {
    std::string name;  // as written, UTF-8
    PlanPoint point;   // x north, y east
    std::optional<double> height;
    int line = 0;      // 1-based line in the file
};

// Which cell of a line a problem is about.
enum class PointField { Name, X, Y, Height };

enum class PointFileProblemKind {
    UnreadableFile,   // cannot be opened or read (text: the reason)
    FileTooLarge,     // more bytes than kMaxPointFileBytes
    UnknownEncoding,  // neither UTF-8 nor GB18030
    TooManyPoints,    // more than kMaxPoints points
    TooFewFields,     // a line without its X or Y (amount: fields found)
    NotANumber,       // a coordinate or height that is not a number (text: the cell)
    OutOfRange,       // a coordinate beyond ±largestCoordinate, as the route's readers bound them (text: the cell)
    ReadingStopped,   // kMaxPointFileProblems problems found: the rest of the file is not read
    NoPoints,         // not one point in the file
    LineTooLong,      // a line (a record) longer than kLongestStreamedRecord: the rest is not read (amount: the bound)
};

struct PointFileProblem {
    PointFileProblemKind kind = PointFileProblemKind::UnreadableFile;
    int line = 0;  // 1-based, 0 for the whole file
    PointField field = PointField::Name;
    std::size_t amount = 0;
    std::string text;
};

struct PointFileContents {
    std::vector<NamedPoint> points;
    std::vector<PointFileProblem> problems;  // any problem means the points are not to be used
};


// The format a file name's extension names (.dat, .csv, .txt, any letter
// case), or nothing.
[[nodiscard]] std::optional<PointFileFormat> pointFileFormatOfName(std::string_view fileName) noexcept;

// Reads the bytes of a point file of the given format.
[[nodiscard]] PointFileContents readPointText(std::string_view bytes, PointFileFormat format);

// Reads a point file from disk, at most kMaxPointFileBytes of it.
[[nodiscard]] PointFileContents readPointFile(const std::string& path, PointFileFormat format);

// The same reading in bounded memory whatever the file's size (a block of
// it and one line at a time): the file is read through for its problems,
// and only where it has none read again, each point handed to `take` in the
// file's order. Returns the problems, the same as readPointFile's (and a
// line longer than kLongestStreamedRecord, which readPointFile reads).
[[nodiscard]] std::vector<PointFileProblem> forEachPointOfFile(const std::string& path, PointFileFormat format,
                                                               const std::function<void(const NamedPoint&)>& take);

// One line for the user, in Chinese, naming the line first:
// "第 12 行：X坐标“12a.5”不是数字".
[[nodiscard]] std::string pointFileProblemText(const PointFileProblem& problem);

}  // namespace tav::route
