#pragma once

// Alignments read from a LandXML 1.0, 1.1 or 1.2 file (any of their
// namespaces, or none): every <Alignment> of the file, in file order, each
// rebuilt as a route of straights, arcs and clothoids with its station
// equations and its key points.
//
// The geometry comes from what a file states for certain: each element's
// own Start, Center, PI and End coordinates, its length, radii and rot.
//   Line    from Start to End.
//   Curve   the circle through Start about Center (without a Center: the
//           circle tangent to Start->PI at Start through End), swept in the
//           sense of rot from Start to End.
//   Spiral  a clothoid from Start, tangent to Start->PI, of its length,
//           from radiusStart to radiusEnd (INF or 0: a straight end), turning
//           by rot; its End is the check.
// Direction attributes (dir, dirStart, dirEnd) are read in the file's
// <Units> (radians, grads, decimal degrees or dd.mm.ss) and only compared
// with the geometry, counter-clockwise from north as the schema has it or
// clockwise as many programs write them. Lengths in feet (the international
// or the US survey foot, as the file says), millimetres, centimetres or
// kilometres are converted to metres and the conversion is stated.
//
// A file from outside is hostile until parsed: at most kMaxLandXmlBytes are
// read; no DTD is loaded, no entity declared in the file is accepted, no
// external entity is resolved and no other file or network address is
// opened; elements, alignments and points are bounded in number; every
// number must be a finite number (the bounds: reader_bounds.h). The first such problem ends the reading
// with one LandXmlFailure naming the file, the line and what is wrong.
// Problems of one alignment's geometry (elements that do not meet, a spiral
// that does not end where it says, ...) are that alignment's RouteProblems,
// errors and warnings all listed. Toolkit-free.

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "alignment.h"
#include "profile_table.h"
#include "superelevation.h"
#include "reader_bounds.h"  // kMaxLandXmlBytes, kMaxLandXmlElements, ...
#include "route_problem.h"

namespace tav::route {


// Why a file cannot be read as alignments at all.
enum class LandXmlFailureKind {
    UnreadableFile,      // cannot be opened or read (text: the system's reason)
    FileTooLarge,        // more than kMaxLandXmlBytes
    EmptyFile,           // no bytes, or only blanks
    NotXml,              // not well-formed XML (text: what is wrong, in Chinese)
    MarkupTooLong,       // a comment, CDATA, processing instruction, attribute value or tag of kLongestXmlMarkup bytes or more
    NameTooLong,         // an element's or attribute's name of more than kLongestXmlName characters
    Truncated,           // the XML stops before its root element is closed
    EntityDeclared,      // the file declares entities (a DTD's <!ENTITY ...>)
    ExternalReference,   // the file asks for an external entity or DTD
    NotLandXml,          // the root element is not <LandXML> (text: its name)
    NoAlignment,         // not one <Alignment> in the file
    NotANumber,          // an attribute or coordinate that is not a number (text: as written)
    NotFinite,           // NaN or an infinity where a finite number belongs (text: as written)
    OutOfRange,          // a number no road has (a coordinate beyond 1e9 m, a negative length; text)
    MissingPart,         // a required attribute or point is absent (text: which)
    UnknownValue,        // an attribute outside its list of values: a unit, rot (text: as written)
    UnknownPoint,        // a pntRef that names no <CgPoint> (text: the name)
    TooManyElements,     // more than kMaxLandXmlElements
    TooManyAlignments,   // more than kMaxLandXmlAlignments
    TooManyPoints,       // more than kMaxLandXmlPoints
};

// The one failure of a reading, thrown where it arises and caught once by
// readLandXmlText or readLandXmlFile.
class LandXmlFailure : public std::exception {
public:
    LandXmlFailure(LandXmlFailureKind kind, int line, std::string element, std::string attribute, std::string text)
        : kind_(kind), line_(line), element_(std::move(element)), attribute_(std::move(attribute)),
          text_(std::move(text))
    {}
    [[nodiscard]] LandXmlFailureKind kind() const noexcept { return kind_; }
    [[nodiscard]] const std::string& file() const noexcept { return file_; }
    [[nodiscard]] int line() const noexcept { return line_; }              // 1-based, 0 for the whole file
    [[nodiscard]] const std::string& element() const noexcept { return element_; }      // e.g. "Spiral"
    [[nodiscard]] const std::string& attribute() const noexcept { return attribute_; }  // e.g. "radiusEnd"
    [[nodiscard]] const std::string& text() const noexcept { return text_; }
    // The bound a number went past, in words (OutOfRange): "不超过 ±1000000000 m".
    [[nodiscard]] const std::string& bound() const noexcept { return bound_; }
    void setFile(std::string file) { file_ = std::move(file); }
    void setBound(std::string bound) { bound_ = std::move(bound); }
    [[nodiscard]] const char* what() const noexcept override { return "LandXML file cannot be read"; }

private:
    LandXmlFailureKind kind_;
    int line_;
    std::string element_;
    std::string attribute_;
    std::string text_;
    std::string file_;
    std::string bound_;
};

// The message for the user, in Chinese, naming the file first:
// "文件“road.xml”第 12 行 <Spiral> 的 radiusEnd：“abc” 不是数字".
[[nodiscard]] std::string landXmlFailureText(const LandXmlFailure& failure);

// The length unit a file gives its numbers in.
enum class LandXmlLengthUnit { Metre, Millimetre, Centimetre, Kilometre, Foot, UsSurveyFoot, Inch, Mile };

struct LandXmlAlignment {
    std::string name;
    int line = 0;                        // line of its <Alignment> in the file
    Alignment alignment;                 // no elements when an error stopped it
    std::vector<RouteProblem> problems;  // errors and warnings, in element order
    // Its first <Profile><ProfAlign> as rows placed by internal stations
    // (ProfileRow::continuous), and the first <ProfSurf> as the ground line;
    // no rows when it has none.
    ProfileTable profile;
    // Each curve's superelevation and widening in road order, in continuous
    // stations: a <Superelevation> of the alignment (its critical stations;
    // the <Feature name="超高"> this program writes, or the turn of the
    // road where full 超高 lies, tells the inside), with the <WideningLane>
    // of a <Roadway> on this alignment whose stretch meets it; a lane that
    // meets none is a curve widened without superelevation; a lane on the
    // outside of the turn is a negative widening. Empty when the
    // file gives none (see landxml_write.h for what each element holds).
    std::vector<CurveSuperelevation> superelevation;
};

struct LandXmlContents {
    std::string version;                 // the root's version attribute, as written
    LandXmlLengthUnit unit = LandXmlLengthUnit::Metre;
    std::vector<LandXmlAlignment> alignments;  // in file order, at least one
};

struct LandXmlRead {
    std::optional<LandXmlContents> contents;  // when the file could be read
    std::optional<LandXmlFailure> failure;    // when it could not
};

// Reads the bytes of a file; `fileName` is only for the messages.
[[nodiscard]] LandXmlRead readLandXmlText(std::string_view bytes, const std::string& fileName);

// Reads a file from disk: refused by its size before any byte is parsed.
[[nodiscard]] LandXmlRead readLandXmlFile(const std::string& path);

// The names of the file's alignments, in file order.
[[nodiscard]] std::vector<std::string> landXmlAlignmentNames(const LandXmlContents& contents);

// The alignment of that name, or nothing.
[[nodiscard]] const LandXmlAlignment* findLandXmlAlignment(const LandXmlContents& contents, std::string_view name);

}  // namespace tav::route
