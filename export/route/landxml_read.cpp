/*
 * Turns a LandXML file into road alignments in metres, in two passes. In the first, libxml2 pushes
 * the file chunk by chunk through the SAX callbacks, which share one Reader and fill a RawFile
 * with the values as written. The second, contentsOf, applies the units, resolves point references
 * and builds each alignment; it waits for the whole file because points, units and roadways may
 * stand after the elements that use them. Trouble that ends the reading travels as a
 * LandXmlFailure, held in the Reader while libxml2 is on the stack and thrown by parse once it has
 * returned. Trouble a user can look at in the result is collected as RouteProblems on its
 * alignment. The text and file entry points differ only in the source of their chunks.
 */
#include "landxml_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <numbers>
#include <unordered_map>
#include <utility>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/xmlerror.h>

#include "element_geometry.h"
#include "element_key_points.h"
#include "landxml_write.h"
#include "stationing.h"

namespace tav::route {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegreesPerRadian = 180.0 / kPi;
// A second of arc in radians, about 4.85e-6: the tightest tolerance checkDirection gives a stated
// direction, however many decimals the file writes.
constexpr double kOneSecond = kPi / (180.0 * 3600.0);

// Consecutive elements whose End and Start are farther apart than this do
// not meet.
constexpr double kMeetTolerance = 0.001;
// A spiral's End farther than this from where its length and radii put it.
constexpr double kSpiralEndTolerance = 0.005;
// Stated lengths, radii and stations are compared to the millimetre.
constexpr double kValueTolerance = 0.001;
// Shorter elements carry no direction of their own and are left out.
constexpr double kShortestElement = 1e-9;

// Numbers no road has (reader_bounds.h): coordinates and stations beyond a
// million kilometres, elements longer than ten thousand kilometres, radii
// under a millimetre; a spiral that turns more than two whole turns.
constexpr double kLargestCoordinate = largestCoordinate;
constexpr double kLongestElement = kLongestLandXmlElement;
constexpr double kSmallestRadius = kSmallestLandXmlRadius;
constexpr double kLargestSpiralTurn = kLargestLandXmlSpiralTurn;

// Bounds Reader::open. onStartElement refuses an element that would go deeper, and once a failure
// is held it stops pushing at the same depth, so the stack does not grow without end in either
// case.
constexpr std::size_t kDeepestNesting = kDeepestLandXmlNesting;
constexpr std::size_t kLongestPointText = kLongestLandXmlPointText;
// The piece handed to the parser at a time, 1 MiB. parse casts a chunk's size to int for
// xmlParseChunk, so this must stay well inside an int's range. It is also the size of the read
// buffer in readLandXmlFile.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// The parser's bounds as the messages and docs/limits.md state them are the
// library's own.
static_assert(kLongestXmlMarkup == XML_MAX_LOOKUP_LIMIT && kLongestXmlMarkup == XML_MAX_TEXT_LENGTH);
// landXmlFailureText prints these bounds to the user. Built against a libxml2 with other limits,
// the build stops here instead of the messages telling a wrong number.
static_assert(kLongestXmlName == XML_MAX_NAME_LENGTH);

[[noreturn]] void fail(LandXmlFailureKind kind, int line, std::string element, std::string attribute,
                       std::string text)
{
    throw LandXmlFailure(kind, line, std::move(element), std::move(attribute), std::move(text));
}

// A number past a bound no road goes beyond: the failure names the bound.
[[noreturn]] void failOutOfRange(int line, std::string element, std::string attribute, std::string text,
                                 std::string bound)
{
    LandXmlFailure failure(LandXmlFailureKind::OutOfRange, line, std::move(element), std::move(attribute),
                           std::move(text));
    failure.setBound(std::move(bound));
    throw failure;
}

std::string wholeText(long long value)
{
    // A long long takes at most 20 characters with its sign, so 32 always hold it and the result's
    // error code needs no look.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// ---------------------------------------------------------------- numbers

bool isXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Returns a view into the caller's text, which must outlive it. Only the four blanks of XML are
// cut; another space character stays and makes a number unreadable.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isXmlBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isXmlBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A text shortened for a message.
std::string shown(std::string_view text)
{
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest) return std::string(text);
    // The cut steps back to the start of a character. With three-byte Chinese characters, byte 40
    // is the second byte of the fourteenth, so the cut moves to 39 and thirteen whole characters
    // stay before the ellipsis.
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return std::string(text.substr(0, cut)) + "…";
}

// Infinite stands apart from NotFinite because a spiral's radius may be INF, a straight end, while
// NaN or a number too large for a double is refused wherever it stands.
enum class NumberReading { Finite, Infinite, NotFinite, NotANumber };

// An xs:double as written: blanks around, an optional sign, digits with
// an optional point and exponent, or INF, -INF and NaN.
NumberReading readNumber(std::string_view text, double& value)
{
    text = trimmed(text);
    if (text == "INF" || text == "+INF") {
        value = HUGE_VAL;
        return NumberReading::Infinite;
    }
    if (text == "-INF") {
        value = -HUGE_VAL;
        return NumberReading::Infinite;
    }
    if (text.empty()) return NumberReading::NotANumber;
    std::string_view digits = text;
    bool negative = false;
    // The sign is taken off by hand and put back at the end, since from_chars does not accept a
    // leading plus.
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Only digits, a point and an exponent: from_chars would also take
    // "inf", "nan" and hexadecimal forms, which the schema does not.
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return NumberReading::NotANumber;
    // A sign inside the text passes this loop because an exponent may carry one. A misplaced one
    // is caught below: for "1-2" from_chars stops at the minus, short of the end.
    for (const char c : digits) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) {
            // Reached only once a character outside a plain number is found. These spellings are
            // told apart so that the message speaks of a value that is not finite, not of a text
            // that is no number.
            if (text == "NaN" || digits == "nan" || digits == "NaN" || digits == "inf" || digits == "Infinity" ||
                digits == "INF")
                return NumberReading::NotFinite;
            return NumberReading::NotANumber;
        }
    }
    double parsed = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), parsed,
                                        std::chars_format::general);
    // Tested before the error code. from_chars sets the pointer past the whole number even when
    // its value is out of range, so leftover characters are found in both cases, and "e5", which
    // has no digits before the exponent, fails here with the pointer still at its start.
    if (result.ptr != digits.data() + digits.size()) return NumberReading::NotANumber;
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to tell from zero is zero; too large is no finite number.
        const std::size_t exponent = digits.find_first_of("eE");
        // The sign of the exponent tells the two cases apart: "1e-400" reads as 0 and "1e400" as
        // NotFinite.
        if (exponent == std::string_view::npos || exponent + 1 >= digits.size() || digits[exponent + 1] != '-')
            return NumberReading::NotFinite;
        value = 0;
        return NumberReading::Finite;
    }
    if (result.ec != std::errc()) return NumberReading::NotANumber;
    value = negative ? -parsed : parsed;
    return std::isfinite(value) ? NumberReading::Finite : NumberReading::NotFinite;
}

// The words of a text list ("north east", a PVI's "station elevation"),
// separated by XML blanks, each given to `each` in turn.
template <class Each>
void forEachWord(std::string_view text, Each each)
{
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isXmlBlank(text[i])) ++i;
        std::size_t j = i;
        while (j < text.size() && !isXmlBlank(text[j])) ++j;
        // Trailing blanks leave an empty word, which ends the loop: " 10.5 20 " gives "10.5" and
        // "20" and no third word. The words are views into the text, valid as long as it is.
        if (j == i) break;
        each(text.substr(i, j - i));
        i = j;
    }
}

// A word of such a list as a finite number; anything else stops the reading
// on the element's line.
double finiteNumberOf(std::string_view word, int line, const std::string& element)
{
    double value = 0;
    // INF is refused as NaN is, because a coordinate, station or height taken from a list has no
    // use for it. The cases that call fail do not run on into the next.
    switch (readNumber(word, value)) {
    case NumberReading::Finite: break;
    case NumberReading::Infinite:
    case NumberReading::NotFinite: fail(LandXmlFailureKind::NotFinite, line, element, "", shown(word));
    case NumberReading::NotANumber: fail(LandXmlFailureKind::NotANumber, line, element, "", shown(word));
    }
    return value;
}

// Decimals written after the point (before any exponent).
int decimalsOf(std::string_view text)
{
    text = trimmed(text);
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return 0;
    // Trailing zeros count, since they show how finely the file writes: "12.340" gives 3, "1.5e3"
    // gives 1 and "1200" gives 0. unitOf sets numbers with an exponent aside, so that 1 is not
    // taken for their precision there.
    int count = 0;
    for (std::size_t i = point + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++count;
    return count;
}

// ---------------------------------------------------------------- records as read

// A number attribute as written, before any unit is applied.
struct RawNumber {
    // The value stays in the file's unit until Builder::length scales it. The decimals and the
    // text are kept beside it because the later comparison with the geometry depends on how finely
    // the number was written, and messages quote it as it stood.
    double value = 0;
    bool infinite = false;  // INF or -INF, allowed for spiral radii only
    int decimals = 0;
    std::string text;
};

// Three states matter to Builder::point. Not present: the element lacks this point, a failure.
// Present but not given: only pntRef can supply the coordinates. Given: the point's own
// coordinates are used, even when a pntRef stands beside them.
struct RawPoint {
    bool given = false;   // a coordinate text was written
    double north = 0;
    double east = 0;
    std::string ref;      // pntRef
    int line = 0;
    bool present = false; // the element is there at all
};

// Other stands for IrregularLine and Chain. They are recorded rather than skipped so that
// buildAlignment counts them in the element positions and reports them, instead of joining the
// road over a gap.
enum class GeometryTag { Line, Curve, Spiral, Other };

// The attributes are filled at the start tag, the points as the child elements close.
// Reader::point points into the last of these in its vector, which holds because no other element
// is appended before this one has closed.
struct RawElement {
    GeometryTag tag = GeometryTag::Line;
    std::string tagName;
    int line = 0;
    std::optional<RawNumber> length, radius, radiusStart, radiusEnd, staStart;
    std::optional<RawNumber> dir, dirStart, dirEnd;
    std::optional<std::string> rot, spiType;
    RawPoint start, end, center, pi;
};

struct RawEquation {
    int line = 0;
    std::optional<RawNumber> staInternal, staBack, staAhead;
    std::string increment;
    std::string desc;
};

// One PVI of a <ProfAlign> as written: its kind, its curve's attributes
// and its "station elevation" text.
enum class ProfileTag { Pvi, ParaCurve, UnsymParaCurve, CircCurve };

// The station and elevation stay as text because the parser may deliver them in several pieces.
// profileOf reads the numbers once the file is whole.
struct RawPvi {
    ProfileTag tag = ProfileTag::Pvi;
    std::string tagName;
    int line = 0;
    std::optional<RawNumber> length, lengthIn, lengthOut, radius;
    std::string desc;
    std::string text;
};

// One critical station or rate of a <Superelevation>, as its text.
struct RawValue {
    bool present = false;
    int line = 0;
    std::string text;
};

// The children of a <Superelevation> the reading takes, in road order of
// the stations they give.
enum class SuperelevationPart {
    BeginRunout, BeginRunoff, FullSuper, FullSuperelev, Runoff, StartofRunout, EndofRunout, Adverse,
};
// In the order of SuperelevationPart, which indexes both this table and RawSuperelevation::parts.
// Moving a name here without its enumerator would store one station under another's meaning.
constexpr std::array<std::string_view, 8> kSuperelevationPartNames = {
    "BeginRunoutSta", "BeginRunoffSta", "FullSuperSta", "FullSuperelev",
    "RunoffSta",      "StartofRunoutSta", "EndofRunoutSta", "AdverseSE",
};

// A Property of the program's own <Feature> in a <Superelevation> or a
// <WideningLane>.
struct RawProperty {
    int line = 0;
    // Read through std::optional's ->, which cppcheck does not follow.
    // cppcheck-suppress unusedStructMember
    std::string written;  // its value attribute
};

struct RawSuperelevation {
    int line = 0;
    std::optional<RawNumber> staStart, staEnd;
    std::array<RawValue, kSuperelevationPartNames.size()> parts{};  // the first of each
    std::optional<RawProperty> inside, axis;  // 内侧, 旋转方式
};

// A lane is kept without being checked against the road: which alignment it belongs to is known
// only from its roadway's alignmentRefs, and which curve it widens only once the superelevations
// are in road order.
struct RawWideningLane {
    int line = 0;
    std::optional<RawNumber> staStart, staEnd, beginFullWidthSta, endFullWidthSta, widening;
    std::optional<std::string> sideofRoad;
    std::optional<RawProperty> law;  // 加宽方式
};

// A <Roadway>'s alignmentRefs as written and its <WideningLane>s.
struct RawRoadway {
    std::string alignmentRefs;
    std::vector<RawWideningLane> lanes;
};

struct RawAlignment {
    std::string name;
    int line = 0;
    std::optional<RawNumber> staStart, length;
    std::vector<RawElement> elements;
    std::vector<RawEquation> equations;
    // The first <ProfAlign> of its <Profile>s, and the first <ProfSurf>'s
    // station and elevation pairs.
    std::vector<RawPvi> pvis;
    // These two flags make the first ProfAlign and the first ProfSurf the ones read. Later ones
    // become Ignored with all they contain, so two designs' points do not run together in one
    // list.
    bool profAlignSeen = false;
    bool profSurfSeen = false;
    std::string groundText;
    int groundLine = 0;
    std::vector<RawSuperelevation> superelevations;
};

// With given still false unitsOf answers metres and radians. directionUnit starts as radians
// because a units element may leave that attribute out, while linearUnit is asked for.
struct RawUnits {
    bool given = false;
    bool imperial = false;
    int line = 0;
    std::string linearUnit;
    std::string directionUnit = "radians";
};

struct RawFile {
    std::string version;
    RawUnits units;
    std::vector<RawAlignment> alignments;
    std::unordered_map<std::string, RawPoint> points;  // <CgPoint name=...>
    std::vector<RawRoadway> roadways;
    // One count for plan elements, vertical points, superelevations, roadways and widening lanes,
    // held to kMaxLandXmlElements over the whole file. Station equations are held to the same
    // number separately, for each alignment.
    std::size_t geometryCount = 0;
};

// ---------------------------------------------------------------- the parser's callbacks

enum class Open {
    // One state for each element open in the file. A child's name is matched against its parent's
    // state, so a name means something only in its proper place. Ignored covers a whole subtree,
    // because a child of an Ignored element is Ignored too.
    Root, Units, UnitSystem, CgPoints, CgPoint, Alignments, Alignment, CoordGeom, Geometry, GeometryPoint,
    Profile, ProfAlign, ProfPvi, ProfSurf, PntList,
    Superelevation, SuperelevationValue, SuperelevationFeature,
    Roadways, Roadway, Lanes, WideningLane, LaneFeature, Ignored,
};

// A <ProfSurf>'s point list is long (a pair every few metres of a road):
// bounded apart from a point's text.
constexpr std::size_t kLongestGroundText = std::size_t{32} << 20;

bool isLandXmlNamespace(const xmlChar* uri)
{
    // A file that declares no namespace is read as well. Otherwise only the start of the name is
    // compared, which lets any schema version that follows it through.
    if (uri == nullptr) return true;
    const std::string_view text(reinterpret_cast<const char*>(uri));
    return text.starts_with("http://www.landxml.org/schema/LandXML");
}

// A view of the attribute array libxml2 passes to the start callback, five pointers to an
// attribute. It lives only as long as that callback, so whatever is kept must be copied, as
// numberAttribute and textAttribute do.
struct Attributes {
    const xmlChar** values = nullptr;
    int count = 0;

    // The attribute of that local name without a namespace prefix.
    [[nodiscard]] std::optional<std::string_view> get(std::string_view name) const
    {
        for (int i = 0; i < count; ++i) {
            const xmlChar** a = values + 5 * static_cast<std::ptrdiff_t>(i);  // localname, prefix, URI, value, end
            if (a[2] != nullptr) continue;  // an attribute in another namespace (xsi:...)
            if (name == reinterpret_cast<const char*>(a[0])) {
                // The value is not ended by a zero byte: it points into the parser's buffer, and
                // only the end pointer gives its length.
                const char* begin = reinterpret_cast<const char*>(a[3]);
                const char* end = reinterpret_cast<const char*>(a[4]);
                return std::string_view(begin, static_cast<std::size_t>(end - begin));
            }
        }
        return std::nullopt;
    }
};

// A bound of the XML parser a file went past. libxml2 tells these only in
// its words ("Huge input lookup", "AttValue length too long", "Comment too
// big found", "Name too long"), which are read here, never shown.
enum class ParserLimit { None, Markup, Name };

ParserLimit parserLimitOf(int code, std::string_view message)
{
    // The name limit is looked for first. Its message, "Name too long", also contains "too long",
    // which the list below would take for the limit on markup.
    if (code == XML_ERR_NAME_TOO_LONG || message.find("Name too long") != std::string_view::npos) {
        return ParserLimit::Name;
    }
    for (const std::string_view words : {"Huge input lookup", "too long", "too big", "huge text"}) {
        if (message.find(words) != std::string_view::npos) return ParserLimit::Markup;
    }
    return ParserLimit::None;
}

// What is wrong with the XML, in Chinese, by the parser's error number; an
// error without words here is named by its number.
std::string syntaxProblemText(int code)
{
    struct Words {
        int code;
        const char* text;
    };
    // Searched from the top by error number, with several numbers sharing one text where they mean
    // the same to the user. onError keeps the first error alone, so the search runs at most once a
    // reading.
    static constexpr Words kWords[] = {
        {XML_ERR_DOCUMENT_START, "文件开头不是 XML"},
        {XML_ERR_DOCUMENT_EMPTY, "文件开头不是 XML 元素（缺少“<”）"},
        {XML_ERR_DOCUMENT_END, "根元素结束后还有内容"},
        {XML_ERR_EXTRA_CONTENT, "根元素结束后还有内容"},
        {XML_ERR_INVALID_HEX_CHARREF, "字符引用不是 XML 允许的字符"},
        {XML_ERR_INVALID_DEC_CHARREF, "字符引用不是 XML 允许的字符"},
        {XML_ERR_INVALID_CHARREF, "字符引用不是 XML 允许的字符"},
        {XML_ERR_INVALID_CHAR, "含有 XML 不允许的字符"},
        {XML_ERR_ENTITYREF_SEMICOL_MISSING, "实体引用缺少“;”"},
        {XML_ERR_UNDECLARED_ENTITY, "引用了未声明的实体"},
        {XML_WAR_UNDECLARED_ENTITY, "引用了未声明的实体"},
        {XML_ERR_UNSUPPORTED_ENCODING, "声明的编码无法识别"},
        {XML_ERR_INVALID_ENCODING, "字节与声明的编码不符"},
        {XML_ERR_STRING_NOT_STARTED, "缺少引号"},
        {XML_ERR_STRING_NOT_CLOSED, "引号没有结束"},
        {XML_ERR_LT_IN_ATTRIBUTE, "属性值中有“<”"},
        {XML_ERR_ATTRIBUTE_NOT_STARTED, "属性值缺少引号"},
        {XML_ERR_ATTRIBUTE_NOT_FINISHED, "属性值没有结束"},
        {XML_ERR_ATTRIBUTE_WITHOUT_VALUE, "属性没有值"},
        {XML_ERR_ATTRIBUTE_REDEFINED, "同一个属性写了两次"},
        {XML_ERR_EQUAL_REQUIRED, "属性名后缺少“=”"},
        {XML_ERR_SPACE_REQUIRED, "缺少空白（属性之间须隔开）"},
        {XML_ERR_COMMENT_NOT_FINISHED, "注释没有结束（缺少“-->”）"},
        {XML_ERR_HYPHEN_IN_COMMENT, "注释中有“--”"},
        {XML_ERR_PI_NOT_FINISHED, "处理指令没有结束"},
        {XML_ERR_CDATA_NOT_FINISHED, "CDATA 段没有结束"},
        {XML_ERR_DOCTYPE_NOT_FINISHED, "DOCTYPE 声明没有结束"},
        {XML_ERR_RESERVED_XML_NAME, "XML 声明不在文件开头"},
        {XML_ERR_XMLDECL_NOT_STARTED, "XML 声明的写法有误"},
        {XML_ERR_XMLDECL_NOT_FINISHED, "XML 声明的写法有误"},
        {XML_ERR_LT_REQUIRED, "缺少“<”"},
        {XML_ERR_NAME_REQUIRED, "缺少元素名"},
        {XML_ERR_GT_REQUIRED, "标签缺少“>”"},
        {XML_ERR_LTSLASH_REQUIRED, "缺少结束标签“</”"},
        {XML_ERR_TAG_NAME_MISMATCH, "开始标签与结束标签不配对"},
        {XML_ERR_TAG_NOT_FINISHED, "元素没有结束"},
        {XML_NS_ERR_UNDEFINED_NAMESPACE, "使用了未声明的命名空间前缀"},
    };
    for (const Words& words : kWords) {
        if (words.code == code) return words.text;
    }
    return "XML 语法错误（libxml2 错误 " + wholeText(code) + "）";
}

// The state the SAX callbacks share, passed to them as the parser's user data. While no failure is
// held they add to `file` under the guidance of `open`; from the first failure on they collect
// nothing more and only follow the nesting. parse reads the flags afterwards to tell a wrong file
// from one cut short.
struct Reader {
    xmlParserCtxtPtr context = nullptr;
    RawFile file;
    std::vector<Open> open;
    // Set when the stack runs empty again. Without it at the end of the input, the root element
    // never closed and the file is not whole.
    bool rootClosed = false;
    // Points at cgPoint or at a point of the last element read, and is null between points.
    // onEndElement clears it as the point closes, so it does not outlive the record it points
    // into.
    RawPoint* point = nullptr;      // the Start/End/Center/PI or CgPoint being read
    // A point of the file's list is gathered here and not in the map, because it is stored only at
    // its end tag, and then only if it had coordinates and a name.
    RawPoint cgPoint;               // the CgPoint being read
    std::string pointName;          // its name
    std::string pointElement;       // its tag, for messages
    std::string text;               // its coordinate text
    RawValue* value = nullptr;      // the <Superelevation> child being read
    // The first failure only; stopWith drops later ones, which may merely follow from it.
    std::optional<LandXmlFailure> failure;
    // The parser's first error.
    bool parseError = false;
    int errorCode = 0;
    int errorLine = 0;
    std::string errorMessage;  // in Chinese
    ParserLimit errorLimit = ParserLimit::None;
    // True once parse has told libxml2 that the input has ended. What is found after that may be
    // the mark of a cut file, so errors and failures remember whether they came in that phase.
    bool terminating = false;
    bool errorWhileTerminating = false;
    bool failureWhileTerminating = false;
    int stoppedWith = XML_ERR_OK;   // what xmlParseChunk returned, when not OK

    // 0 before the parser exists, which the messages take as no line.
    [[nodiscard]] int line() const { return context != nullptr ? xmlSAX2GetLineNumber(context) : 0; }
};

Reader& readerOf(void* data)
{
    return *static_cast<Reader*>(data);
}

// Stops the parser with the failure: nothing is thrown through libxml2.
// While the parser finishes the input, it may hand over an element cut
// short (a start tag whose attributes the cut took) before it says the
// input ended inside it: what is wrong with such an element waits, and the
// cut is told instead where there is one. Entities are refused at once.
void stopWith(Reader& reader, LandXmlFailure failure)
{
    // A declared entity or an outside reference is not made to wait for the parser's verdict: it
    // is reported as itself even when it turns up only while the input is being finished.
    const bool security = failure.kind() == LandXmlFailureKind::EntityDeclared ||
                          failure.kind() == LandXmlFailureKind::ExternalReference;
    // A failure marked as waiting does not stop the parser, so that the parser can still say
    // whether the input ended inside the element. parse throws it only if the file proves whole.
    if (!reader.failure) {
        reader.failure = std::move(failure);
        reader.failureWhileTerminating = reader.terminating && !security;
    }
    if (reader.context != nullptr && !reader.failureWhileTerminating) xmlStopParser(reader.context);
}

// Nothing for an attribute not written, a failure for one that does not read as a number. It
// throws, and so may be called only under the try of onStartElement. The number is not yet scaled
// or bounded; that is left to Builder::length.
std::optional<RawNumber> numberAttribute(const Reader& reader, const Attributes& attributes, std::string_view element,
                                         std::string_view name, bool infinityAllowed)
{
    const auto text = attributes.get(name);
    if (!text) return std::nullopt;
    RawNumber number;
    number.text = std::string(*text);
    switch (readNumber(*text, number.value)) {
    case NumberReading::Finite: break;
    case NumberReading::Infinite:
        if (!infinityAllowed)
            fail(LandXmlFailureKind::NotFinite, reader.line(), std::string(element), std::string(name),
                 shown(*text));
        // The value is HUGE_VAL here. spiralCurvature looks at this flag before it uses the value,
        // since scaling an infinity would only run into the length bound.
        number.infinite = true;
        break;
    case NumberReading::NotFinite:
        fail(LandXmlFailureKind::NotFinite, reader.line(), std::string(element), std::string(name), shown(*text));
    case NumberReading::NotANumber:
        fail(LandXmlFailureKind::NotANumber, reader.line(), std::string(element), std::string(name), shown(*text));
    }
    number.decimals = decimalsOf(*text);
    return number;
}

// Without entity substitution the parser hands an attribute's '&' over
// as the reference "&#38;" (every other character as itself).
std::optional<std::string> textAttribute(const Attributes& attributes, std::string_view name)
{
    const auto text = attributes.get(name);
    if (!text) return std::nullopt;
    // Blanks around the value go. A CgPoint's name and a pntRef both pass through here, so they
    // match however either was padded.
    const std::string_view value = trimmed(*text);
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Turns "A&#38;B" into "A&B": the step of 4 and the loop's own step together pass over the
        // five characters of the reference.
        if (value.compare(i, 5, "&#38;") == 0) {
            out += '&';
            i += 4;
        } else {
            out += value[i];
        }
    }
    return out;
}

void startGeometry(Reader& reader, std::string_view name, const Attributes& attributes)
{
    // Counted before the record is made, so a file past the bound is stopped without storing one
    // more. The count is raised first and then compared, which lets exactly kMaxLandXmlElements
    // through.
    if (++reader.file.geometryCount > kMaxLandXmlElements)
        fail(LandXmlFailureKind::TooManyElements, reader.line(), std::string(name), "", "");
    RawElement element;
    element.tagName = std::string(name);
    element.line = reader.line();
    if (name == "Line")
        element.tag = GeometryTag::Line;
    else if (name == "Curve")
        element.tag = GeometryTag::Curve;
    else if (name == "Spiral")
        element.tag = GeometryTag::Spiral;
    else
        element.tag = GeometryTag::Other;
    // The attributes of an unsupported element are not read, so a bad number there does not end
    // the reading; the element is reported later as unsupported. For the other tags each of these
    // attributes must read as a number when it is written, even one the tag has no use for.
    if (element.tag != GeometryTag::Other) {
        const bool spiral = element.tag == GeometryTag::Spiral;
        element.length = numberAttribute(reader, attributes, name, "length", false);
        element.staStart = numberAttribute(reader, attributes, name, "staStart", false);
        element.radius = numberAttribute(reader, attributes, name, "radius", false);
        element.radiusStart = numberAttribute(reader, attributes, name, "radiusStart", spiral);
        element.radiusEnd = numberAttribute(reader, attributes, name, "radiusEnd", spiral);
        element.dir = numberAttribute(reader, attributes, name, "dir", false);
        element.dirStart = numberAttribute(reader, attributes, name, "dirStart", false);
        element.dirEnd = numberAttribute(reader, attributes, name, "dirEnd", false);
        element.rot = textAttribute(attributes, "rot");
        element.spiType = textAttribute(attributes, "spiType");
    }
    // There is an alignment to append to because the CoordGeom state is entered only below an
    // Alignment, which adds its record at its start tag.
    reader.file.alignments.back().elements.push_back(std::move(element));
}

// Superelevations, roadways and lanes count with the elements against the
// file's bound.
void countElement(Reader& reader, std::string_view name)
{
    if (++reader.file.geometryCount > kMaxLandXmlElements)
        fail(LandXmlFailureKind::TooManyElements, reader.line(), std::string(name), "", "");
}

// A Property of the program's own <Feature>: its label and value.
void readProperty(const Reader& reader, const Attributes& attributes, std::string_view label,
                  std::optional<RawProperty>& into)
{
    // The first property with the label is kept and others of that label are passed over. One
    // without a value attribute is stored as an empty text, so the later comparison with the known
    // names still sees that it was written.
    if (textAttribute(attributes, "label").value_or(std::string()) != label || into) return;
    into = RawProperty{reader.line(), textAttribute(attributes, "value").value_or(std::string())};
}

void startPoint(Reader& reader, std::string_view name, const Attributes& attributes, RawPoint& point)
{
    // Starts from an empty record, so a second Start or End in one element replaces the first
    // whole instead of mixing its reference with the other's coordinates. The point must stay
    // where it is until its end tag, when finishPoint writes through the pointer set here.
    point = RawPoint();
    point.present = true;
    point.line = reader.line();
    if (const auto ref = textAttribute(attributes, "pntRef")) point.ref = *ref;
    reader.point = &point;
    reader.pointElement = std::string(name);
    reader.text.clear();
}

void onStartElement(void* data, const xmlChar* localName, const xmlChar* /*prefix*/, const xmlChar* uri,
                    int /*namespaceCount*/, const xmlChar** /*namespaces*/, int attributeCount,
                    int /*defaultedCount*/, const xmlChar** attributeValues)
{
    // Decides from the parent's state what the new element is, creates its record and pushes its
    // own state. The switch only sets `next`, and anything it does not recognise stays Ignored, so
    // unknown content passes without a word.
    Reader& reader = readerOf(data);
    if (reader.failure) {
        // Only the nesting is followed on, to tell a cut file from a whole one.
        if (reader.open.size() < kDeepestNesting) reader.open.push_back(Open::Ignored);
        return;
    }
    const std::string_view name(reinterpret_cast<const char*>(localName));
    const Attributes attributes{attributeValues, attributeCount};
    try {
        // The root decides whether the file is read at all: another name or namespace ends it
        // here, before any record is made.
        if (reader.open.empty()) {
            if (name != "LandXML" || !isLandXmlNamespace(uri))
                fail(LandXmlFailureKind::NotLandXml, reader.line(), "", "", shown(name));
            if (const auto version = textAttribute(attributes, "version")) reader.file.version = *version;
            reader.open.push_back(Open::Root);
            return;
        }
        if (reader.open.size() >= kDeepestNesting)
            fail(LandXmlFailureKind::NotXml, reader.line(), std::string(name), "",
                 "元素嵌套超过 " + wholeText(static_cast<long long>(kDeepestNesting)) + " 层");
        const Open parent = reader.open.back();
        Open next = Open::Ignored;
        // An element of another namespace inside the file, such as a program's own extension, is
        // Ignored with everything below it, even where its name equals one read here.
        if (parent != Open::Ignored && isLandXmlNamespace(uri)) {
            switch (parent) {
            case Open::Root:
                if (name == "Units") next = Open::Units;
                else if (name == "CgPoints") next = Open::CgPoints;
                else if (name == "Alignments") next = Open::Alignments;
                else if (name == "Roadways") next = Open::Roadways;
                break;
            case Open::Roadways:
                if (name == "Roadway") {
                    countElement(reader, name);
                    next = Open::Roadway;
                    RawRoadway roadway;
                    roadway.alignmentRefs = textAttribute(attributes, "alignmentRefs").value_or(std::string());
                    reader.file.roadways.push_back(std::move(roadway));
                }
                break;
            case Open::Roadway:
                if (name == "Lanes") next = Open::Lanes;
                break;
            case Open::Lanes:
                if (name == "WideningLane") {
                    countElement(reader, name);
                    next = Open::WideningLane;
                    RawWideningLane lane;
                    lane.line = reader.line();
                    lane.staStart = numberAttribute(reader, attributes, name, "staStart", false);
                    lane.staEnd = numberAttribute(reader, attributes, name, "staEnd", false);
                    lane.beginFullWidthSta = numberAttribute(reader, attributes, name, "beginFullWidthSta", false);
                    lane.endFullWidthSta = numberAttribute(reader, attributes, name, "endFullWidthSta", false);
                    lane.widening = numberAttribute(reader, attributes, name, "widening", false);
                    lane.sideofRoad = textAttribute(attributes, "sideofRoad");
                    // The numbers are read into a local record first and then moved in. The
                    // Feature and Property elements inside the lane find it again as the last lane
                    // of the last roadway.
                    reader.file.roadways.back().lanes.push_back(std::move(lane));
                }
                break;
            case Open::WideningLane:
                if (name == "Feature") next = Open::LaneFeature;
                break;
            case Open::LaneFeature:
                if (name == "Property")
                    readProperty(reader, attributes, "加宽方式", reader.file.roadways.back().lanes.back().law);
                break;
            case Open::Superelevation: {
                RawSuperelevation& superelevation = reader.file.alignments.back().superelevations.back();
                if (name == "Feature") {
                    next = Open::SuperelevationFeature;
                    break;
                }
                const auto* const part = std::find(kSuperelevationPartNames.begin(), kSuperelevationPartNames.end(), name);
                if (part == kSuperelevationPartNames.end()) break;
                RawValue& value = superelevation.parts[static_cast<std::size_t>(part - kSuperelevationPartNames.begin())];
                // Leaving here keeps `next` at Ignored, so the text of a repeated child is not
                // appended to the first one's.
                if (value.present) break;  // the first of each is read
                value.present = true;
                value.line = reader.line();
                // Points into the fixed array of the last superelevation. onCharacters appends
                // through it, and onEndElement clears it before another superelevation can be
                // added and move the records.
                reader.value = &value;
                next = Open::SuperelevationValue;
                break;
            }
            case Open::SuperelevationFeature:
                if (name == "Property") {
                    RawSuperelevation& superelevation = reader.file.alignments.back().superelevations.back();
                    readProperty(reader, attributes, "内侧", superelevation.inside);
                    readProperty(reader, attributes, "旋转方式", superelevation.axis);
                }
                break;
            case Open::Units:
                if (name == "Metric" || name == "Imperial") {
                    next = Open::UnitSystem;
                    RawUnits& units = reader.file.units;
                    units.given = true;
                    units.imperial = name == "Imperial";
                    units.line = reader.line();
                    const auto linear = textAttribute(attributes, "linearUnit");
                    // A units element without its length unit ends the reading, because metres
                    // assumed for a file in feet would scale the whole road wrongly. A
                    // directionUnit left out keeps radians.
                    if (!linear) fail(LandXmlFailureKind::MissingPart, reader.line(), std::string(name), "", "linearUnit");
                    units.linearUnit = *linear;
                    if (const auto direction = textAttribute(attributes, "directionUnit"))
                        units.directionUnit = *direction;
                }
                break;
            case Open::CgPoints:
                if (name == "CgPoints") {
                    // Groups of points may be nested; an inner group is read like the outer one,
                    // and all names go into the one map.
                    next = Open::CgPoints;
                } else if (name == "CgPoint") {
                    next = Open::CgPoint;
                    if (reader.file.points.size() >= kMaxLandXmlPoints)
                        fail(LandXmlFailureKind::TooManyPoints, reader.line(), "CgPoint", "", "");
                    const auto pointName = textAttribute(attributes, "name");
                    // A point without a name is still read, and a bad coordinate in it still ends
                    // the reading, but onEndElement does not store it since no pntRef could name
                    // it.
                    reader.pointName = pointName ? *pointName : std::string();
                    startPoint(reader, name, attributes, reader.cgPoint);
                }
                break;
            case Open::Alignments:
                if (name == "Alignment") {
                    next = Open::Alignment;
                    if (reader.file.alignments.size() >= kMaxLandXmlAlignments)
                        fail(LandXmlFailureKind::TooManyAlignments, reader.line(), "Alignment", "", "");
                    RawAlignment alignment;
                    alignment.line = reader.line();
                    alignment.name = textAttribute(attributes, "name").value_or(std::string());
                    alignment.staStart = numberAttribute(reader, attributes, name, "staStart", false);
                    alignment.length = numberAttribute(reader, attributes, name, "length", false);
                    reader.file.alignments.push_back(std::move(alignment));
                }
                break;
            case Open::Alignment:
                if (name == "CoordGeom") {
                    next = Open::CoordGeom;
                } else if (name == "StaEquation") {
                    RawEquation equation;
                    equation.line = reader.line();
                    equation.staInternal = numberAttribute(reader, attributes, name, "staInternal", false);
                    equation.staBack = numberAttribute(reader, attributes, name, "staBack", false);
                    equation.staAhead = numberAttribute(reader, attributes, name, "staAhead", false);
                    equation.increment = textAttribute(attributes, "staIncrement").value_or(std::string());
                    equation.desc = textAttribute(attributes, "desc").value_or(std::string());
                    std::vector<RawEquation>& equations = reader.file.alignments.back().equations;
                    // An equation has no state of its own: `next` stays Ignored because everything
                    // needed stands in its attributes. The bound is on this alignment's list and
                    // not on geometryCount.
                    if (equations.size() >= kMaxLandXmlElements)
                        fail(LandXmlFailureKind::TooManyElements, reader.line(), "StaEquation", "", "");
                    equations.push_back(std::move(equation));
                } else if (name == "Profile") {
                    next = Open::Profile;
                } else if (name == "Superelevation") {
                    countElement(reader, name);
                    next = Open::Superelevation;
                    RawSuperelevation superelevation;
                    superelevation.line = reader.line();
                    superelevation.staStart = numberAttribute(reader, attributes, name, "staStart", false);
                    superelevation.staEnd = numberAttribute(reader, attributes, name, "staEnd", false);
                    reader.file.alignments.back().superelevations.push_back(std::move(superelevation));
                }
                break;
            case Open::Profile: {
                RawAlignment& alignment = reader.file.alignments.back();
                if (name == "ProfAlign" && !alignment.profAlignSeen) {
                    alignment.profAlignSeen = true;
                    next = Open::ProfAlign;
                } else if (name == "ProfSurf" && !alignment.profSurfSeen) {
                    alignment.profSurfSeen = true;
                    alignment.groundLine = reader.line();
                    next = Open::ProfSurf;
                }
                break;
            }
            case Open::ProfAlign:
                if (name == "PVI" || name == "ParaCurve" || name == "UnsymParaCurve" || name == "CircCurve") {
                    if (++reader.file.geometryCount > kMaxLandXmlElements)
                        fail(LandXmlFailureKind::TooManyElements, reader.line(), std::string(name), "", "");
                    next = Open::ProfPvi;
                    RawPvi pvi;
                    pvi.tagName = std::string(name);
                    pvi.line = reader.line();
                    pvi.tag = name == "PVI"              ? ProfileTag::Pvi
                              : name == "ParaCurve"      ? ProfileTag::ParaCurve
                              : name == "UnsymParaCurve" ? ProfileTag::UnsymParaCurve
                                                         : ProfileTag::CircCurve;
                    // All four numbers are read whatever the kind of point. profileOf then asks
                    // for those its kind needs, and one that is absent becomes a failure there.
                    pvi.length = numberAttribute(reader, attributes, name, "length", false);
                    pvi.lengthIn = numberAttribute(reader, attributes, name, "lengthIn", false);
                    pvi.lengthOut = numberAttribute(reader, attributes, name, "lengthOut", false);
                    pvi.radius = numberAttribute(reader, attributes, name, "radius", false);
                    pvi.desc = textAttribute(attributes, "desc").value_or(std::string());
                    reader.file.alignments.back().pvis.push_back(std::move(pvi));
                }
                break;
            case Open::ProfSurf:
                if (name == "PntList2D") {
                    next = Open::PntList;
                    // A gap in the ground line starts a new list: its first pair stays apart.
                    std::string& ground = reader.file.alignments.back().groundText;
                    if (!ground.empty()) ground.push_back(' ');
                }
                break;
            case Open::CoordGeom:
                // IrregularLine and Chain are let in only to be reported. Any other name under
                // CoordGeom stays Ignored and leaves no trace in the element count.
                if (name == "Line" || name == "Curve" || name == "Spiral" || name == "IrregularLine" ||
                    name == "Chain") {
                    next = Open::Geometry;
                    startGeometry(reader, name, attributes);
                }
                break;
            case Open::Geometry: {
                RawElement& element = reader.file.alignments.back().elements.back();
                // The points of an unsupported element are not read, in keeping with its
                // attributes.
                if (element.tag == GeometryTag::Other) break;
                RawPoint* point = nullptr;
                if (name == "Start") point = &element.start;
                else if (name == "End") point = &element.end;
                else if (name == "Center") point = &element.center;
                else if (name == "PI") point = &element.pi;
                if (point != nullptr) {
                    next = Open::GeometryPoint;
                    startPoint(reader, name, attributes, *point);
                }
                break;
            }
            case Open::UnitSystem:
            case Open::CgPoint:
            case Open::GeometryPoint:
            case Open::ProfPvi:
            case Open::PntList:
            case Open::SuperelevationValue:
            case Open::Ignored: break;
            }
        }
        // Pushed last, after everything that can throw a failure. The handler below pushes an
        // Ignored in its place, so the end tag of a refused element still finds an entry to pop.
        reader.open.push_back(next);
    } catch (LandXmlFailure& failure) {
        // The exception ends here, inside the callback. parse throws the stored failure again once
        // xmlParseChunk has returned.
        stopWith(reader, std::move(failure));
        if (reader.open.size() < kDeepestNesting) reader.open.push_back(Open::Ignored);
    } catch (const std::bad_alloc&) {
        stopWith(reader, LandXmlFailure(LandXmlFailureKind::TooManyElements, reader.line(), std::string(name), "",
                                        "内存不足"));
    }
}

// "north east" or "north east elevation".
void finishPoint(Reader& reader)
{
    RawPoint& point = *reader.point;
    const std::string_view text = trimmed(reader.text);
    // The point stays not given, and Builder::point then looks its reference up.
    if (text.empty()) return;  // a pntRef alone
    std::array<double, 3> values{};
    std::size_t count = 0;
    forEachWord(text, [&](std::string_view word) {
        // A fourth number is refused. A third, the elevation, must be a finite number too but is
        // then dropped, since the plan takes north and east only.
        if (count == values.size())
            fail(LandXmlFailureKind::NotANumber, point.line, reader.pointElement, "", shown(text));
        values[count++] = finiteNumberOf(word, point.line, reader.pointElement);
    });
    // One number alone cannot be placed: the first is the north coordinate, so the failure names
    // the east one.
    if (count < 2) fail(LandXmlFailureKind::MissingPart, point.line, reader.pointElement, "", "东坐标（“north east”的第二个数）");
    point.given = true;
    point.north = values[0];
    point.east = values[1];
}

void onEndElement(void* data, const xmlChar* /*localName*/, const xmlChar* /*prefix*/, const xmlChar* /*uri*/)
{
    Reader& reader = readerOf(data);
    if (reader.open.empty()) return;
    if (reader.failure) {
        reader.open.pop_back();
        if (reader.open.empty()) reader.rootClosed = true;
        return;
    }
    try {
        const Open closing = reader.open.back();
        // The coordinates are read at the end tag, the first moment the text is known to be
        // complete; "1000.5 2000.25" may have come in two calls split in the middle of a number.
        if ((closing == Open::GeometryPoint || closing == Open::CgPoint) && reader.point != nullptr) {
            finishPoint(reader);
            // A point without coordinates is not stored, so a reference to it fails as unknown. Of
            // two points with the same name the later one in the file stands.
            if (closing == Open::CgPoint && reader.point->given && !reader.pointName.empty())
                reader.file.points[reader.pointName] = *reader.point;
            reader.point = nullptr;
        }
        if (closing == Open::SuperelevationValue) reader.value = nullptr;
        reader.open.pop_back();
        if (reader.open.empty()) reader.rootClosed = true;
    } catch (LandXmlFailure& failure) {
        stopWith(reader, std::move(failure));
    }
}

void onCharacters(void* data, const xmlChar* characters, int length)
{
    Reader& reader = readerOf(data);
    if (reader.failure || length <= 0) return;
    // The innermost open element decides where the text goes. Text inside an unknown child of a
    // point finds Ignored on top and is not mixed into the coordinates.
    const Open current = reader.open.empty() ? Open::Ignored : reader.open.back();
    if (current == Open::ProfPvi || current == Open::PntList) {
        RawAlignment& alignment = reader.file.alignments.back();
        std::string& text = current == Open::ProfPvi ? alignment.pvis.back().text : alignment.groundText;
        const std::size_t longest = current == Open::ProfPvi ? kLongestPointText : kLongestGroundText;
        // Appended, not assigned: libxml2 may split one run of text over several calls, and a
        // CDATA section arrives through this callback too.
        text.append(reinterpret_cast<const char*>(characters), static_cast<std::size_t>(length));
        if (text.size() > longest)
            stopWith(reader, LandXmlFailure(LandXmlFailureKind::NotANumber, reader.line(),
                                            current == Open::ProfPvi ? alignment.pvis.back().tagName : "PntList2D",
                                            "", shown(trimmed(text))));
        return;
    }
    if (current == Open::SuperelevationValue && reader.value != nullptr) {
        std::string& text = reader.value->text;
        text.append(reinterpret_cast<const char*>(characters), static_cast<std::size_t>(length));
        if (text.size() > kLongestPointText) {
            // The record holds no name of its own. Its distance from the start of the array is the
            // index of its tag in kSuperelevationPartNames.
            const auto part = static_cast<std::size_t>(
                reader.value - reader.file.alignments.back().superelevations.back().parts.data());
            stopWith(reader, LandXmlFailure(LandXmlFailureKind::NotANumber, reader.value->line,
                                            std::string(kSuperelevationPartNames[part]), "", shown(trimmed(text))));
        }
        return;
    }
    if (reader.point == nullptr) return;
    if (current != Open::GeometryPoint && current != Open::CgPoint) return;
    reader.text.append(reinterpret_cast<const char*>(characters), static_cast<std::size_t>(length));
    // Checked after each piece, so the text runs past its bound by at most one piece before the
    // reading stops. A text that long is reported as no number, shortened to its first characters.
    if (reader.text.size() > kLongestPointText)
        stopWith(reader, LandXmlFailure(LandXmlFailureKind::NotANumber, reader.point->line, reader.pointElement, "",
                                        shown(trimmed(reader.text))));
}

void onEntityDeclaration(void* data, const xmlChar* name, int /*type*/, const xmlChar* /*publicId*/,
                         const xmlChar* /*systemId*/, xmlChar* /*content*/)
{
    Reader& reader = readerOf(data);
    // The declaration alone is refused, whether or not the entity is ever used and whatever its
    // type. An entity that expands into others therefore never comes to be expanded.
    stopWith(reader, LandXmlFailure(LandXmlFailureKind::EntityDeclared, reader.line(), "", "",
                                    shown(reinterpret_cast<const char*>(name))));
}

void onUnparsedEntityDeclaration(void* data, const xmlChar* name, const xmlChar* /*publicId*/,
                                 const xmlChar* /*systemId*/, const xmlChar* /*notation*/)
{
    Reader& reader = readerOf(data);
    stopWith(reader, LandXmlFailure(LandXmlFailureKind::EntityDeclared, reader.line(), "", "",
                                    shown(reinterpret_cast<const char*>(name))));
}

xmlParserInputPtr onResolveEntity(void* data, const xmlChar* publicId, const xmlChar* systemId)
{
    Reader& reader = readerOf(data);
    // The system identifier is what says where the content lies, so it is shown first and the
    // public one only in its absence. The null returned below gives the parser nothing to read.
    const xmlChar* which = systemId != nullptr ? systemId : publicId;
    stopWith(reader, LandXmlFailure(LandXmlFailureKind::ExternalReference, reader.line(), "", "",
                                    which != nullptr ? shown(reinterpret_cast<const char*>(which)) : std::string()));
    return nullptr;
}

// Only the five entities XML itself defines; any other is undeclared.
xmlEntityPtr onGetEntity(void* /*data*/, const xmlChar* name)
{
    return xmlGetPredefinedEntity(name);
}

void onError(void* data, xmlErrorPtr error)
{
    if (data == nullptr || error == nullptr) return;
    Reader& reader = readerOf(data);
    // Only the first error is kept. The ones after it mostly follow from it, and the line of the
    // first is where the user has to look.
    if (error->level == XML_ERR_WARNING || reader.parseError) return;
    reader.parseError = true;
    reader.errorCode = error->code;
    reader.errorLine = error->line;
    // Kept with the error because an error met only while the input is being finished may be the
    // mark of a cut file; parse weighs it together with the line.
    reader.errorWhileTerminating = reader.terminating;
    const std::string_view message = error->message != nullptr ? error->message : "";
    reader.errorLimit = parserLimitOf(error->code, message);
    reader.errorMessage = syntaxProblemText(error->code);
}

// Refuses every external entity, DTD and schema the parser might ask for,
// whatever the options: the reading opens no file and no network address.
xmlParserInputPtr refuseExternalEntity(const char* url, const char* /*id*/, xmlParserCtxtPtr context)
{
    if (context != nullptr && context->userData != nullptr) {
        Reader& reader = readerOf(context->userData);
        stopWith(reader, LandXmlFailure(LandXmlFailureKind::ExternalReference, reader.line(), "", "",
                                        url != nullptr ? shown(url) : std::string()));
    }
    return nullptr;
}

// The loader is the library's global; it is set around each reading and
// the readings take turns.
std::mutex& loaderMutex()
{
    // Created on first use, which the language makes safe between threads. It is not recursive: a
    // chunk source that started another reading on the same thread would wait for itself.
    static std::mutex mutex;
    return mutex;
}

// What libxml2 says without a parser at hand (an encoding it cannot
// convert) would go to standard error; the reading reports its own.
void sayNothing(void* /*context*/, const char* /*format*/, ...) {}

// Holds the lock and swaps libxml2's global entity loader and error printer for the length of one
// reading, then puts back what it found. The deleted copies and moves keep the restoring to once.
class RefusingLoader {
public:
    RefusingLoader()
        : lock_(loaderMutex()), previous_(xmlGetExternalEntityLoader()), previousError_(xmlGenericError),
          previousErrorContext_(xmlGenericErrorContext)
    {
        xmlSetExternalEntityLoader(refuseExternalEntity);
        xmlSetGenericErrorFunc(nullptr, sayNothing);
    }
    ~RefusingLoader()
    {
        xmlSetExternalEntityLoader(previous_);
        xmlSetGenericErrorFunc(previousErrorContext_, previousError_);
    }
    RefusingLoader(const RefusingLoader&) = delete;
    RefusingLoader& operator=(const RefusingLoader&) = delete;
    RefusingLoader(RefusingLoader&&) = delete;
    RefusingLoader& operator=(RefusingLoader&&) = delete;

private:
    // Must stay the first member. It is taken before the globals are read into the members below
    // and released after the destructor has restored them, so no other reading sees a half-swapped
    // state.
    std::lock_guard<std::mutex> lock_;
    xmlExternalEntityLoader previous_;
    xmlGenericErrorFunc previousError_;
    void* previousErrorContext_;
};

xmlSAXHandler saxHandler()
{
    xmlSAXHandler sax;
    // Handlers left null are not called, so libxml2 builds no tree of the file: the records are
    // all that stays in memory. Memory use then follows what is read, not the size of the markup.
    std::memset(&sax, 0, sizeof sax);
    // Without this mark libxml2 does not use the namespace-aware start and end callbacks or the
    // structured error handler set below.
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = onStartElement;
    sax.endElementNs = onEndElement;
    sax.characters = onCharacters;
    sax.cdataBlock = onCharacters;
    sax.entityDecl = onEntityDeclaration;
    sax.unparsedEntityDecl = onUnparsedEntityDeclaration;
    sax.resolveEntity = onResolveEntity;
    sax.getEntity = onGetEntity;
    sax.getParameterEntity = onGetEntity;
    sax.serror = onError;
    // No externalSubset: an external DTD is never loaded.
    return sax;
}

// Gives the next piece of the file (empty at its end); throws LandXmlFailure.
using ChunkSource = std::function<std::string_view()>;

RawFile parse(const ChunkSource& next)
{
    // Declared first, and so destroyed last: the parser context is freed while the refusing loader
    // and the lock are still in place.
    const RefusingLoader loader;
    Reader reader;
    xmlSAXHandler sax = saxHandler();
    reader.context = xmlCreatePushParserCtxt(&sax, &reader, nullptr, 0, nullptr);
    if (reader.context == nullptr) fail(LandXmlFailureKind::UnreadableFile, 0, "", "", "内存不足");
    // Frees the context however parse is left, since most ways out of here are exceptions. It is
    // declared after the reader and the handler table, so both still exist while the parser is
    // being freed.
    struct ContextOwner {
        xmlParserCtxtPtr context;
        explicit ContextOwner(xmlParserCtxtPtr owned) : context(owned) {}
        ContextOwner(const ContextOwner&) = delete;
        ContextOwner& operator=(const ContextOwner&) = delete;
        ContextOwner(ContextOwner&&) = delete;
        ContextOwner& operator=(ContextOwner&&) = delete;
        ~ContextOwner()
        {
            // The parser makes a document of its own for a DTD's declarations.
            if (context->myDoc != nullptr) xmlFreeDoc(context->myDoc);
            context->myDoc = nullptr;
            xmlFreeParserCtxt(context);
        }
    } owner(reader.context);
    // No network, no entity substitution, no DTD loaded or checked, the
    // parser's own limits on depth and text sizes kept (no XML_PARSE_HUGE).
    xmlCtxtUseOptions(reader.context, XML_PARSE_NONET | XML_PARSE_NOWARNING);
    // Set after xmlCtxtUseOptions, which writes these same fields from its option bits and would
    // undo values given before it.
    reader.context->replaceEntities = 0;
    reader.context->loadsubset = 0;
    reader.context->validate = 0;

    bool sawContent = false;
    // Counted from the bytes and not asked of the parser, which may stop earlier. The test for a
    // cut file needs the line on which the input really ends.
    int lastLine = 1;
    for (;;) {
        const std::string_view chunk = next();
        // An empty chunk means the end of the input, so a source may not return one while it still
        // has bytes to give.
        if (chunk.empty()) break;
        if (!sawContent) sawContent = std::any_of(chunk.begin(), chunk.end(), [](char c) { return !isXmlBlank(c); });
        lastLine += static_cast<int>(std::count(chunk.begin(), chunk.end(), '\n'));
        const int code = xmlParseChunk(reader.context, chunk.data(), static_cast<int>(chunk.size()), 0);
        if (code != XML_ERR_OK && reader.stoppedWith == XML_ERR_OK) reader.stoppedWith = code;
        // The first point where the failure can be thrown: xmlParseChunk has returned and no frame
        // of libxml2 is left on the stack.
        if (reader.failure) throw *reader.failure;
        if (reader.parseError) break;
    }
    // Asked before the parser's own error, so that a file of nothing but blanks is called empty
    // and not wrongly formed XML.
    if (!sawContent) fail(LandXmlFailureKind::EmptyFile, 0, "", "", "");
    if (!reader.parseError) {
        // Set before the closing call, because the callbacks and the error handler that run inside
        // it look at this flag. After a parse error the closing call is left out: the verdict is
        // already known.
        reader.terminating = true;
        const int code = xmlParseChunk(reader.context, nullptr, 0, 1);
        if (code != XML_ERR_OK && reader.stoppedWith == XML_ERR_OK) reader.stoppedWith = code;
    }
    // A failure found during the closing call is passed over here, so that a file cut short is
    // reported as such and not by the broken element the cut left behind.
    if (reader.failure && !reader.failureWhileTerminating) throw *reader.failure;
    if (reader.parseError || reader.context->wellFormed == 0 || !reader.rootClosed ||
        reader.stoppedWith != XML_ERR_OK) {
        // The bytes ran out inside the root element: a file cut short. The
        // parser holds back the last bytes until it is told the input has
        // ended, so what it finds wrong only then, on the last line (or the
        // one before, for a cut after a line break), is the cut; too deep a
        // nesting is its own fault wherever it is found.
        // An encoding the bytes do not follow stops the parser without a
        // word to the handler: what the parser returns tells.
        if (!reader.parseError && reader.stoppedWith != XML_ERR_OK) {
            reader.parseError = true;
            reader.errorCode = reader.stoppedWith;
            reader.errorLine = reader.line();
            reader.errorMessage = "字节与声明的编码不符";
        }
        const bool cutShort =
            !reader.open.empty() &&
            (!reader.parseError || (reader.errorWhileTerminating && reader.errorCode != XML_ERR_INTERNAL_ERROR &&
                                    reader.errorLine >= lastLine - 1));
        if (cutShort) fail(LandXmlFailureKind::Truncated, reader.errorLine, "", "", reader.errorMessage);
        // These limits are told before the general verdict, because the markup itself may be in
        // order and merely too long for the parser.
        switch (reader.errorLimit) {
        case ParserLimit::Markup: fail(LandXmlFailureKind::MarkupTooLong, reader.errorLine, "", "", "");
        case ParserLimit::Name: fail(LandXmlFailureKind::NameTooLong, reader.errorLine, "", "", "");
        case ParserLimit::None: break;
        }
        fail(LandXmlFailureKind::NotXml, reader.errorLine, "", "", reader.errorMessage);
    }
    // The file is whole after all, so the failure that waited through the closing call is the true
    // one.
    if (reader.failure) throw *reader.failure;
    return std::move(reader.file);
}

// ---------------------------------------------------------------- geometry from the records

struct Units {
    double metres = 1;                // metres per file unit
    LandXmlLengthUnit unit = LandXmlLengthUnit::Metre;
    std::string named;                // the conversion, in words, when not metres
    double radiansPerDirection = 1;   // radians per direction unit
    // The whole part is degrees, the first two decimals are minutes, the next two seconds: 45.3015
    // is 45 degrees 30 minutes 15 seconds. checkDirection unpacks it before it multiplies by
    // radiansPerDirection.
    bool packedDms = false;           // "decimal dd.mm.ss"
};

Units unitsOf(const RawUnits& raw)
{
    Units units;
    // No units element at all: lengths are taken as metres and directions as radians, without a
    // warning.
    if (!raw.given) return units;
    const std::string& linear = raw.linearUnit;
    const std::string element = raw.imperial ? "Imperial" : "Metric";
    // Metres are the defaults of Units, so nothing is set and no conversion is named. The other
    // branches replace the whole record, which resets the direction fields; the direction unit
    // therefore has to be read after the length unit.
    if (linear == "meter" || linear == "metre") {
    } else if (linear == "millimeter") {
        units = {0.001, LandXmlLengthUnit::Millimetre, "毫米（1 mm = 0.001 m）"};
    } else if (linear == "centimeter") {
        units = {0.01, LandXmlLengthUnit::Centimetre, "厘米（1 cm = 0.01 m）"};
    } else if (linear == "kilometer") {
        units = {1000.0, LandXmlLengthUnit::Kilometre, "千米（1 km = 1000 m）"};
    } else if (linear == "foot" || linear == "feet" || linear == "internationalFoot") {
        units = {0.3048, LandXmlLengthUnit::Foot, "国际英尺（1 ft = 0.3048 m）"};
    } else if (linear == "USSurveyFoot" || linear == "USSurveyFeet" || linear == "usSurveyFoot") {
        // The two feet differ by about two millionths, nothing on a short length but 0.61 m on a
        // coordinate of a million feet, so they must not be taken for each other.
        units = {1200.0 / 3937.0, LandXmlLengthUnit::UsSurveyFoot, "美国测量英尺（1 ft = 1200/3937 m）"};
    } else if (linear == "inch") {
        units = {0.0254, LandXmlLengthUnit::Inch, "英寸（1 in = 0.0254 m）"};
    } else if (linear == "mile") {
        units = {1609.344, LandXmlLengthUnit::Mile, "英里（1 mi = 1609.344 m）"};
    } else {
        fail(LandXmlFailureKind::UnknownValue, raw.line, element, "linearUnit", shown(linear));
    }
    const std::string& direction = raw.directionUnit;
    if (direction == "radians") {
        units.radiansPerDirection = 1;
    } else if (direction == "grads" || direction == "gradians" || direction == "gons") {
        units.radiansPerDirection = kPi / 200.0;
    } else if (direction == "decimal degrees" || direction == "degrees") {
        units.radiansPerDirection = kPi / 180.0;
    } else if (direction == "decimal dd.mm.ss") {
        units.radiansPerDirection = kPi / 180.0;
        units.packedDms = true;
    } else {
        // An unknown direction unit ends the reading even though directions are only compared with
        // the geometry: without the unit each of them would seem wrong.
        fail(LandXmlFailureKind::UnknownValue, raw.line, element, "directionUnit", shown(direction));
    }
    return units;
}

double azimuthOf(const PlanPoint& from, const PlanPoint& to)
{
    // x is north and y is east, so atan2 with y first counts clockwise from north: a point due
    // east gives a quarter turn. Two equal points give 0, which is no direction, so callers look
    // at the distance as well.
    return normalisedAzimuth(std::atan2(to.y - from.y, to.x - from.x));
}

double distance(const PlanPoint& a, const PlanPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// An angle brought into (-pi, pi].
double signedAngle(double angle)
{
    // fmod leaves less than one turn of either sign, so a single correction is enough. A
    // difference of 340 degrees becomes -20, and exactly -180 becomes 180.
    double a = std::fmod(angle, kTwoPi);
    if (a > kPi) a -= kTwoPi;
    if (a <= -kPi) a += kTwoPi;
    return a;
}

// A direction a file states (dir, dirStart, dirEnd), kept until every
// element is read and compared with the azimuth the geometry gives.
struct StatedDirection {
    int position = 0;
    double station = 0;
    const char* attribute = "";
    // Already converted to radians by checkDirection. Only the sense of counting and the starting
    // direction are still the file's, and differs and commonTurn try both senses.
    double radians = 0;    // as stated, in the file's unit
    double azimuth = 0;    // from the geometry
    double tolerance = 0;  // a second, or half the last digit written
};

// Works on one alignment: converts and bounds its numbers, resolves its points and writes its
// problems to `out`. It holds references only, so the file, the units and the result must outlive
// it, as they do in buildAlignment.
struct Builder {
    const RawFile& file;
    const Units& units;
    LandXmlAlignment& out;
    const RawAlignment& raw;
    std::vector<StatedDirection> directions{};

    [[nodiscard]] double length(const RawNumber& number, int line, const std::string& element,
                                std::string_view attribute, double largest) const
    {
        const double value = number.value * units.metres;
        // Written as a negated comparison so that a NaN would fail it too. The bound is applied
        // after scaling and is therefore in metres whatever the file's unit, while the message
        // quotes the number as the file wrote it.
        if (!(std::abs(value) <= largest)) {
            failOutOfRange(line, element, std::string(attribute), shown(number.text),
                           "绝对值不超过 " + wholeText(static_cast<long long>(largest)) + " m");
        }
        return value;
    }

    [[nodiscard]] PlanPoint point(const RawPoint& stated, const RawElement& element, std::string_view tag) const
    {
        if (!stated.present)
            fail(LandXmlFailureKind::MissingPart, element.line, element.tagName, "", "<" + std::string(tag) + ">");
        RawPoint resolved = stated;
        // Looked up now and not while parsing, because the point list may stand after the
        // alignments. The point's own coordinates win over a reference.
        if (!stated.given) {
            if (stated.ref.empty())
                fail(LandXmlFailureKind::MissingPart, stated.line, std::string(tag), "", "坐标（“north east”）");
            const auto found = file.points.find(stated.ref);
            if (found == file.points.end())
                fail(LandXmlFailureKind::UnknownPoint, stated.line, std::string(tag), "pntRef", shown(stated.ref));
            resolved = found->second;
        }
        // North goes to x and east to y, the order the azimuths here rely on. A referenced point
        // that lies out of range is reported on the line of the reference, not of the list entry.
        const PlanPoint p{resolved.north * units.metres, resolved.east * units.metres};
        if (!(std::abs(p.x) <= kLargestCoordinate && std::abs(p.y) <= kLargestCoordinate)) {
            failOutOfRange(stated.line, std::string(tag), "", "坐标",
                           "坐标不超过 ±" + wholeText(static_cast<long long>(kLargestCoordinate)) + " m");
        }
        return p;
    }

    RouteProblem& problem(ProblemKind kind, Severity severity, int position, double station)
    {
        RouteProblem p;
        p.kind = kind;
        p.severity = severity;
        p.element = position;
        p.station = station;
        // The reference returned points into this vector and is good only until the next problem
        // is added, so callers fill in the rest at once.
        out.problems.push_back(std::move(p));
        return out.problems.back();
    }

    // The element's length: as stated where it agrees with the geometry to
    // the millimetre (the file's own stationing then holds exactly), else
    // as the geometry gives it, with a warning.
    double lengthOf(int position, double station, const std::optional<double>& stated, double computed, double unit)
    {
        // Stated 100.000 against 100.0004 from the points keeps 100.000. Stated 100.000 against
        // 100.300 gives 100.300 and a problem, since the points are what the road is drawn from.
        if (!stated) return computed;
        if (std::abs(*stated - computed) <= kValueTolerance) return *stated;
        checkValue(position, station, "length", *stated, computed, unit);
        return computed;
    }

    // The unit of a stated number's last digit, in metres; 0 for a number
    // written with an exponent, whose printing says nothing of its rounding.
    [[nodiscard]] double unitOf(const std::optional<RawNumber>& number) const
    {
        // "12.50" in feet has two decimals, so its last digit is worth 0.01 ft, or 0.003048 m.
        // With an exponent the answer is 0, and checkValue then has no rounding to excuse a
        // difference with.
        if (!number || number->text.find_first_of("eE") != std::string::npos) return 0;
        return std::pow(10.0, -number->decimals) * units.metres;
    }

    // A stated value against the geometry: a difference within 1.5 units of
    // its last written digit (`unit`, 0 when unknown) is its rounding, a note.
    void checkValue(int position, double station, std::string attribute, double given, double computed,
                    double unit = 0)
    {
        if (std::abs(given - computed) <= kValueTolerance) return;
        // With a last digit of 0.01 the limit is 0.015: 100.12 against a computed 100.134 is a
        // note, against 100.14 a warning. The factor just above 1 keeps a difference right at the
        // limit from tipping over by floating-point error.
        const Severity severity =
            std::abs(given - computed) <= 1.5 * unit * (1.0 + 1e-9) ? Severity::Note : Severity::Warning;
        RouteProblem& p = problem(ProblemKind::ElementValueDiffers, severity, position, station);
        p.text = std::move(attribute);
        p.given = given;
        p.computed = computed;
        p.amount = given - computed;
    }

    // A stated direction against the azimuth the geometry gives: read as
    // the schema counts (counter-clockwise from north) or clockwise from
    // north as many programs write it; within a second, or within half the
    // last digit written.
    void checkDirection(int position, double station, const char* attribute, const std::optional<RawNumber>& stated,
                        double azimuth)
    {
        if (!stated) return;
        double value = stated->value;
        if (units.packedDms) {
            // For 45.3015 the degrees are 45, the minutes the floor of 30.15, and the seconds the
            // remaining 0.15 times 100, so 15: together 45.504167 degrees. The sign is taken off
            // first because floor would round a negative angle the wrong way.
            const double sign = value < 0 ? -1.0 : 1.0;
            const double a = std::abs(value);
            const double degrees = std::floor(a);
            // The small addition keeps a whole number of minutes whole: 0.30 times 100 may come
            // out a hair under 30, and floor would then make 29 minutes and 100 seconds of it.
            const double minutes = std::floor((a - degrees) * 100.0 + 1e-9);
            const double seconds = ((a - degrees) * 100.0 - minutes) * 100.0;
            value = sign * (degrees + minutes / 60.0 + seconds / 3600.0);
        }
        const double radians = value * units.radiansPerDirection;
        // Half the last digit written: decimal degrees with two decimals may be off by 0.005
        // degrees, which is 18 seconds, and a difference of that size says nothing against the
        // file.
        double resolution = 0.5 * std::pow(10.0, -stated->decimals) * units.radiansPerDirection;
        if (units.packedDms) {
            // The first two decimals count minutes, the next two seconds,
            // the rest parts of a second.
            const int d = stated->decimals;
            // In packed form two decimals leave half a minute, 30 seconds; three leave 5 seconds,
            // since the third digit counts tens of seconds; four leave half a second, which the
            // line below raises to one second.
            resolution = d <= 2 ? 0.5 * std::pow(10.0, 2 - d) * 60.0 * kOneSecond
                                : 0.5 * std::pow(10.0, 4 - d) * kOneSecond;
        }
        const double tolerance = std::max(kOneSecond, resolution) * (1.0 + 1e-9);
        // Nothing is reported yet. Whether this is one wrong direction or a convention of the
        // whole file shows only when all of them are known, in finishDirections.
        directions.push_back({position, station, attribute, radians, azimuth, tolerance});
    }

    // A stated direction that agrees with the geometry in neither count.
    static bool differs(const StatedDirection& d)
    {
        // A stated 90 degrees agrees with an azimuth of 90, counted clockwise, and equally with
        // one of 270, counted counter-clockwise. Only a direction that fits neither is said to
        // differ.
        return std::abs(signedAngle(-d.radians - d.azimuth)) > d.tolerance &&
               std::abs(signedAngle(d.radians - d.azimuth)) > d.tolerance;
    }

    // The angle every stated direction differs by in one count (1 clockwise,
    // -1 counter-clockwise from north), when they all differ by one.
    std::optional<double> commonTurn(double count) const
    {
        // One direction alone is always turned by the same angle as itself, so it cannot show a
        // convention.
        if (directions.size() < 2) return std::nullopt;
        const StatedDirection& first = directions.front();
        const double turned = signedAngle(count * first.radians - first.azimuth);
        for (const StatedDirection& d : directions) {
            // A single direction that agrees as it stands breaks the pattern: the file then does
            // count from north, and those that differ are errors of their own.
            if (!differs(d) || std::abs(signedAngle(count * d.radians - d.azimuth - turned)) > d.tolerance)
                return std::nullopt;
        }
        return turned;
    }

    // The stated directions once every element is read. Where every one
    // differs, and all by the same angle in one count, the file keeps
    // another convention (from the east, say): one warning for the file,
    // not one per element. Otherwise each direction that differs is its
    // element's warning.
    void finishDirections(double staStart)
    {
        // A file counting counter-clockwise from east writes 60 for an azimuth of 30 and 350 for
        // 100. Clockwise these are off by 30 and by -110, no common angle; counter-clockwise both
        // are off by -90, so one warning with 90 degrees covers the file.
        for (const double count : {1.0, -1.0}) {
            if (const std::optional<double> turned = commonTurn(count)) {
                RouteProblem& p = problem(ProblemKind::DirectionConvention, Severity::Warning, -1, staStart);
                // For this kind `given` carries how many directions were stated, not an angle;
                // position -1 stands for the whole alignment and not one element.
                p.given = static_cast<double>(directions.size());
                p.amount = std::abs(*turned) * kDegreesPerRadian;
                directions.clear();
                return;
            }
        }
        for (const StatedDirection& d : directions) {
            if (!differs(d)) continue;
            const double counterClockwise = std::abs(signedAngle(-d.radians - d.azimuth));
            const double clockwise = std::abs(signedAngle(d.radians - d.azimuth));
            RouteProblem& p = problem(ProblemKind::DirectionDiffers, Severity::Warning, d.position, d.station);
            p.text = d.attribute;
            // As an azimuth, in whichever count the file comes nearer to.
            p.given = normalisedAzimuth(clockwise < counterClockwise ? d.radians : -d.radians) * kDegreesPerRadian;
            p.computed = normalisedAzimuth(d.azimuth) * kDegreesPerRadian;
            p.amount = std::min(counterClockwise, clockwise) * kDegreesPerRadian;
        }
        directions.clear();
    }

    [[nodiscard]] int rotationOf(const RawElement& element) const
    {
        // 1 is a clockwise turn, to the right, and -1 a turn to the left, the sign curvature and
        // azimuth both take here. A curve without rot, or with another word, ends the reading,
        // because its turn would be a guess.
        if (!element.rot) fail(LandXmlFailureKind::MissingPart, element.line, element.tagName, "", "rot");
        if (*element.rot == "cw") return 1;
        if (*element.rot == "ccw") return -1;
        fail(LandXmlFailureKind::UnknownValue, element.line, element.tagName, "rot", shown(*element.rot));
    }

    // A spiral radius as a curvature: INF, -INF and 0 are a straight end.
    [[nodiscard]] double spiralCurvature(const std::optional<RawNumber>& radius, const RawElement& element,
                                         const char* attribute, int rotation) const
    {
        if (!radius) fail(LandXmlFailureKind::MissingPart, element.line, element.tagName, "", attribute);
        // The infinite case must be settled before length() is called, whose bound would refuse
        // it.
        if (radius->infinite || radius->value == 0) return 0;
        const double r = std::abs(length(*radius, element.line, element.tagName, attribute, kLargestCoordinate));
        if (r < kSmallestRadius) failOutOfRange(element.line, element.tagName, attribute, shown(radius->text), "半径不小于 0.001 m");
        // The turn comes from rot alone; a sign on the radius was dropped above. A radius of 250 m
        // is 0.004 per metre clockwise and -0.004 counter-clockwise.
        return rotation / r;
    }
};

// One station equation where the file puts it: its station with no
// equation applied, and the shift of the displayed chainage after it.
struct PlacedEquation {
    double internal = 0;
    double shiftAfter = 0;
};

// The displayed chainage of a continuous station: behind the first
// equation the two are equal; after each, the displayed chainage runs on
// from the ahead chainage.
double displayedOf(const std::vector<PlacedEquation>& placed, double station)
{
    // Needs the equations sorted by internal station. With one at 1000 whose ahead chainage is
    // 1200, station 999 shows 999, and 1000 itself already shows 1200. A second at 2000 with ahead
    // 2100 leaves a shift of 100, so 2500 shows 2600: shifts replace each other and do not add up.
    double shift = 0;
    for (const PlacedEquation& e : placed) {
        if (station < e.internal) break;
        shift = e.shiftAfter;
    }
    return station + shift;
}

// The equations of the file in road order, as back and ahead chainages.
std::vector<PlacedEquation> placeEquations(const Builder& b, LandXmlAlignment& out)
{
    struct Stated {
        double internal;
        const RawEquation* raw;
    };
    std::vector<Stated> stated;
    for (const RawEquation& e : b.raw.equations) {
        if (!e.staInternal) fail(LandXmlFailureKind::MissingPart, e.line, "StaEquation", "", "staInternal");
        if (!e.staAhead) fail(LandXmlFailureKind::MissingPart, e.line, "StaEquation", "", "staAhead");
        if (e.increment == "decreasing") {
            RouteProblem p;
            p.kind = ProblemKind::UnsupportedContent;
            p.row = e.line;
            p.text = "桩号递减的断链（staIncrement=\"decreasing\"）";
            out.problems.push_back(std::move(p));
            continue;
        }
        stated.push_back({b.length(*e.staInternal, e.line, "StaEquation", "staInternal", kLargestCoordinate), &e});
    }
    // The file may list its equations in any order, but each back chainage depends on the shift of
    // the one before, so they are sorted first. Equal stations keep the file's order.
    std::stable_sort(stated.begin(), stated.end(),
                     [](const Stated& a, const Stated& c) { return a.internal < c.internal; });
    std::vector<PlacedEquation> placed;
    double shift = 0;
    for (const Stated& s : stated) {
        const RawEquation& e = *s.raw;
        StationEquation equation;
        // The back chainage is worked out and a stated staBack only compared with it. After an
        // equation at 1000 with ahead 1200, one at internal 2000 has back 2200; a file that says
        // otherwise gets a warning and 2200 stands.
        equation.back = s.internal + shift;
        equation.ahead = b.length(*e.staAhead, e.line, "StaEquation", "staAhead", kLargestCoordinate);
        equation.note = e.desc;
        equation.sourceRow = e.line;
        if (e.staBack) {
            const double back = b.length(*e.staBack, e.line, "StaEquation", "staBack", kLargestCoordinate);
            if (std::abs(back - equation.back) > kValueTolerance) {
                RouteProblem problem;
                problem.kind = ProblemKind::ElementValueDiffers;
                problem.severity = Severity::Warning;
                problem.row = e.line;
                problem.text = "断链的 staBack";
                problem.given = back;
                problem.computed = equation.back;
                problem.amount = back - equation.back;
                out.problems.push_back(std::move(problem));
            }
        }
        shift = equation.ahead - s.internal;
        placed.push_back({s.internal, shift});
        out.alignment.equations.push_back(std::move(equation));
    }
    return placed;
}

// The equations against the road built: in chainage order, on the route,
// not inside a curve (a warning).
void checkPlacedEquations(LandXmlAlignment& out)
{
    // Needs the elements in place, because it asks whether each equation lies on the route.
    // buildAlignment therefore calls it after the element loop and before it looks for errors.
    for (const EquationCheck& check : checkEquations(out.alignment)) {
        const StationEquation& equation = out.alignment.equations[static_cast<std::size_t>(check.index)];
        RouteProblem problem;
        problem.row = equation.sourceRow;
        problem.given = equation.back;
        problem.text = equation.note;
        switch (check.kind) {
        case EquationCheck::Kind::OutOfOrder: problem.kind = ProblemKind::EquationOutOfOrder; break;
        case EquationCheck::Kind::BackNotOnRoute: problem.kind = ProblemKind::EquationNotOnRoute; break;
        case EquationCheck::Kind::InsideCurve:
            problem.kind = ProblemKind::EquationInsideCurve;
            problem.severity = Severity::Warning;
            break;
        }
        out.problems.push_back(std::move(problem));
    }
}

// The numbers of a space-separated list (a PVI's "station elevation", a
// PntList2D's pairs), each finite.
std::vector<double> numbersOf(std::string_view text, int line, const std::string& element)
{
    // An empty text gives an empty list, so an alignment without a ground line passes through here
    // and simply has no ground points.
    std::vector<double> values;
    forEachWord(text, [&](std::string_view word) { values.push_back(finiteNumberOf(word, line, element)); });
    return values;
}

// The alignment's <ProfAlign> as profile rows placed by their internal
// stations (the schema's, no equation applied), and its <ProfSurf> as the
// ground line. ParaCurve's length is the curve's; UnsymParaCurve's lengthIn
// and lengthOut its two tangents; CircCurve a circle of its radius.
ProfileTable profileOf(const Builder& b, const RawAlignment& raw)
{
    ProfileTable profile;
    int row = 0;
    for (const RawPvi& pvi : raw.pvis) {
        const std::vector<double> values = numbersOf(pvi.text, pvi.line, pvi.tagName);
        // Exactly two numbers are asked for, fewer and more being told apart: a third number could
        // mean that two points ran together, and taking the first two would hide it.
        if (values.size() < 2) fail(LandXmlFailureKind::MissingPart, pvi.line, pvi.tagName, "", "“station elevation”");
        if (values.size() > 2) fail(LandXmlFailureKind::NotANumber, pvi.line, pvi.tagName, "", shown(trimmed(pvi.text)));
        ProfileRow out;
        out.sourceRow = ++row;
        out.name = pvi.desc;
        out.continuous = true;
        out.chainage = Chainage{values[0] * b.units.metres, 1};
        out.height = values[1] * b.units.metres;
        if (!(std::abs(out.chainage.value) <= kLargestCoordinate && std::abs(*out.height) <= kLargestCoordinate))
            fail(LandXmlFailureKind::OutOfRange, pvi.line, pvi.tagName, "", shown(trimmed(pvi.text)));
        // Makes an absent attribute a failure only for the kinds of point that call it, which is
        // why the number was left optional when it was parsed.
        const auto required = [&](const std::optional<RawNumber>& number, std::string_view attribute) {
            if (!number) fail(LandXmlFailureKind::MissingPart, pvi.line, pvi.tagName, "", std::string(attribute));
            return b.length(*number, pvi.line, pvi.tagName, attribute, kLargestCoordinate);
        };
        switch (pvi.tag) {
        case ProfileTag::Pvi: break;
        case ProfileTag::ParaCurve:
            // A curve of no length is a grade break.
            if (const double length = required(pvi.length, "length"); length != 0) out.length = length;
            break;
        case ProfileTag::UnsymParaCurve:
            out.tangent1 = required(pvi.lengthIn, "lengthIn");
            out.tangent2 = required(pvi.lengthOut, "lengthOut");
            break;
        case ProfileTag::CircCurve: {
            // The schema asks for both; the radius defines the circle and
            // the length (its arc) is compared, or a file that gives the
            // length alone has the circle of that arc.
            if (!pvi.radius && !pvi.length) fail(LandXmlFailureKind::MissingPart, pvi.line, pvi.tagName, "", "radius");
            // A zero stands for an attribute that is absent or written as 0; both leave the field
            // of the row empty below.
            const double radius = pvi.radius ? required(pvi.radius, "radius") : 0.0;
            const double length = pvi.length ? required(pvi.length, "length") : 0.0;
            if (radius != 0) out.radius = radius;
            if (length != 0) out.length = length;
            out.circular = radius != 0 || length != 0;  // neither: a grade break
            break;
        }
        }
        profile.rows.push_back(std::move(out));
    }
    const std::vector<double> ground = numbersOf(raw.groundText, raw.groundLine, "PntList2D");
    // The lists of the ground line were joined into one text, so an odd count means that some
    // station has lost its elevation; every pair after it would swap station and height.
    if (ground.size() % 2 != 0) fail(LandXmlFailureKind::MissingPart, raw.groundLine, "PntList2D", "", "最后一点的高程");
    for (std::size_t i = 0; i + 1 < ground.size(); i += 2) {
        profile.ground.push_back({ground[i] * b.units.metres, ground[i + 1] * b.units.metres});
    }
    return profile;
}

// ---------------------------------------------------------------- superelevation and widening

// The curvature of the road at a continuous station (right positive); 0
// off the road.
double curvatureAt(const Alignment& alignment, double station)
{
    const std::vector<Element>& elements = alignment.elements;
    // Elements are in order of their start stations. This finds the last one starting at or before
    // the station, so at a joint the later element answers, and a station before the road gives 0.
    auto after = std::upper_bound(elements.begin(), elements.end(), station,
                                  [](double s, const Element& e) { return s < e.startStation; });
    if (after == elements.begin()) return 0;
    const Element& element = *std::prev(after);
    const double into = station - element.startStation;
    if (into > element.length) return 0;
    switch (element.kind) {
    case ElementKind::Line: return 0;
    case ElementKind::Arc: return element.startCurvature;
    case ElementKind::Clothoid:
        // Curvature runs evenly along a clothoid: from 0 to 0.004 over 100 m it is 0.001 at 25 m.
        // The division holds because buildAlignment leaves out elements with no length to speak
        // of.
        return element.startCurvature + (element.endCurvature - element.startCurvature) * into / element.length;
    }
    return 0;
}

// A station a <Superelevation> child gives, in metres; nothing for one not
// written or written empty (xsi:nil).
std::optional<double> stationOf(const Builder& b, const RawValue& value, SuperelevationPart part)
{
    const std::string tag(kSuperelevationPartNames[static_cast<std::size_t>(part)]);
    const std::string_view text = trimmed(value.text);
    if (!value.present || text.empty()) return std::nullopt;
    RawNumber number;
    number.text = std::string(text);
    switch (readNumber(text, number.value)) {
    case NumberReading::Finite: break;
    case NumberReading::Infinite:
    case NumberReading::NotFinite: fail(LandXmlFailureKind::NotFinite, value.line, tag, "", shown(text));
    case NumberReading::NotANumber: fail(LandXmlFailureKind::NotANumber, value.line, tag, "", shown(text));
    }
    // The attribute is left empty because the station is the text of the child element, whose tag
    // alone names it in a message.
    return b.length(number, value.line, tag, "", kLargestCoordinate);
}

// The first of `stations` (named by `names`) behind the one before it: an
// error on the file's line. Stations not given are passed over.
bool inRoadOrder(LandXmlAlignment& out, int line, const std::vector<std::pair<std::optional<double>, std::string>>& stations)
{
    std::optional<double> before;
    for (const auto& [station, name] : stations) {
        if (!station) continue;
        // Equal stations are in order, as in a transition without length. Stations 100, 150 and
        // 140 give one problem, 140 given against 150, and the check ends there, since the
        // stations after a wrong one have nothing sound to be compared with.
        if (before && *station < *before) {
            RouteProblem problem;
            problem.kind = ProblemKind::SuperelevationOutOfOrder;
            problem.row = line;
            problem.text = name;
            problem.given = *station;
            problem.computed = *before;
            out.problems.push_back(std::move(problem));
            return false;
        }
        before = station;
    }
    return true;
}

void problemOnLine(LandXmlAlignment& out, ProblemKind kind, Severity severity, int line, std::string text)
{
    RouteProblem problem;
    problem.kind = kind;
    problem.severity = severity;
    problem.row = line;
    problem.text = std::move(text);
    out.problems.push_back(std::move(problem));
}

// The inside of a curve from the road's turn at a station; nothing on a straight.
std::optional<CurveInside> insideAt(const Alignment& alignment, double station)
{
    const double k = curvatureAt(alignment, station);
    // On a straight, and at the very point where a clothoid has no curvature, there is no inside
    // to name; callers make a problem of it.
    if (k == 0) return std::nullopt;
    return k > 0 ? CurveInside::Right : CurveInside::Left;
}

// One <Superelevation> as a curve's record, or nothing (its problem told).
std::optional<CurveSuperelevation> superelevationOf(const Builder& b, LandXmlAlignment& out,
                                                   const RawSuperelevation& raw)
{
    using Part = SuperelevationPart;
    const auto part = [&raw](Part p) -> const RawValue& { return raw.parts[static_cast<std::size_t>(p)]; };
    const auto station = [&](Part p) { return stationOf(b, part(p), p); };
    const auto attribute = [&](const std::optional<RawNumber>& number, std::string_view name) -> std::optional<double> {
        if (!number) return std::nullopt;
        return b.length(*number, raw.line, "Superelevation", name, kLargestCoordinate);
    };
    const auto required = [&](std::optional<double> value, std::string_view name) {
        if (!value) fail(LandXmlFailureKind::MissingPart, raw.line, "Superelevation", "", "<" + std::string(name) + ">");
        return *value;
    };
    // staStart and staEnd stand in for a normal crown's station not written.
    std::optional<double> entryStart = station(Part::BeginRunout);
    // The child element is asked first and the attribute of the whole only after it. With neither,
    // `required` below ends the reading, since a transition cannot be drawn without its ends.
    if (!entryStart) entryStart = attribute(raw.staStart, "staStart");
    std::optional<double> exitEnd = station(Part::EndofRunout);
    if (!exitEnd) exitEnd = attribute(raw.staEnd, "staEnd");
    CurveSuperelevation curve;
    curve.entryStart = required(entryStart, "BeginRunoutSta");
    curve.entryEnd = required(station(Part::FullSuper), "FullSuperSta");
    curve.exitStart = required(station(Part::Runoff), "RunoffSta");
    curve.exitEnd = required(exitEnd, "EndofRunoutSta");

    const RawValue& rate = part(Part::FullSuperelev);
    const std::string_view rateText = trimmed(rate.text);
    if (!rate.present || rateText.empty())
        fail(LandXmlFailureKind::MissingPart, raw.line, "Superelevation", "", "<FullSuperelev>");
    double percent = 0;
    switch (readNumber(rateText, percent)) {
    case NumberReading::Finite: break;
    case NumberReading::Infinite:
    case NumberReading::NotFinite: fail(LandXmlFailureKind::NotFinite, rate.line, "FullSuperelev", "", shown(rateText));
    case NumberReading::NotANumber: fail(LandXmlFailureKind::NotANumber, rate.line, "FullSuperelev", "", shown(rateText));
    }
    if (!(std::abs(percent) <= kSteepestLandXmlSuperelevation)) {
        failOutOfRange(rate.line, "FullSuperelev", "", shown(rateText),
                       "超高横坡不超过 " + wholeText(static_cast<long long>(kSteepestLandXmlSuperelevation)) + " %");
    }
    // The rate falls toward the inside of the turn, unless adverse.
    const RawValue& adverse = part(Part::Adverse);
    const std::string_view adverseText = trimmed(adverse.text);
    if (!adverseText.empty() && adverseText != "adverse" && adverseText != "non-adverse")
        fail(LandXmlFailureKind::UnknownValue, adverse.line, "AdverseSE", "", shown(adverseText));
    // The sign written on the rate is dropped and the adverse mark alone turns it outward: 6 gives
    // 0.06, -6 also 0.06, and 6 with "adverse" -0.06.
    curve.superelevation = std::abs(percent) / 100.0 * (adverseText == "adverse" ? -1.0 : 1.0);

    // Six stations are checked, though the curve keeps only four. The two between, BeginRunoffSta
    // and StartofRunoutSta, serve the order check alone and may be left out.
    if (!inRoadOrder(out, raw.line,
                     {{curve.entryStart, "<BeginRunoutSta>"},
                      {station(Part::BeginRunoff), "<BeginRunoffSta>"},
                      {curve.entryEnd, "<FullSuperSta>"},
                      {curve.exitStart, "<RunoffSta>"},
                      {station(Part::StartofRunout), "<StartofRunoutSta>"},
                      {curve.exitEnd, "<EndofRunoutSta>"}}))
        return std::nullopt;

    // A side written in the file stands as it is and is not checked against the plan. Only without
    // one is the side taken from the road's turn.
    if (raw.inside) {
        if (raw.inside->written == landXmlSideName(CurveInside::Left)) curve.inside = CurveInside::Left;
        else if (raw.inside->written == landXmlSideName(CurveInside::Right)) curve.inside = CurveInside::Right;
        else fail(LandXmlFailureKind::UnknownValue, raw.inside->line, "Property", "value", shown(raw.inside->written));
    } else {
        // The middle of the stretch at full rate, 250 for a full rate from 200 to 300, is where
        // the road is most surely within the curve itself; the ends may reach into a neighbouring
        // straight.
        const double middle = 0.5 * (curve.entryEnd + curve.exitStart);
        const std::optional<CurveInside> inside = insideAt(out.alignment, middle);
        if (!inside) {
            RouteProblem problem;
            problem.kind = ProblemKind::SuperelevationOnStraight;
            problem.row = raw.line;
            problem.given = middle;
            out.problems.push_back(std::move(problem));
            return std::nullopt;
        }
        curve.inside = *inside;
    }
    if (raw.axis) {
        bool known = false;
        // Compared with the names landxml_write.h gives the axes, so the reader and the writer
        // stay in step through one function. A name that fits none of the three ends the reading.
        for (const RotationAxis axis : {RotationAxis::InnerEdge, RotationAxis::CentreLine, RotationAxis::OuterEdge}) {
            if (raw.axis->written != landXmlAxisName(axis)) continue;
            curve.axis = axis;
            known = true;
        }
        if (!known) fail(LandXmlFailureKind::UnknownValue, raw.axis->line, "Property", "value", shown(raw.axis->written));
    } else {
        // The curve is still used, with the axis a new CurveSuperelevation starts with, and the
        // warning tells the user that the file did not say.
        problemOnLine(out, ProblemKind::SuperelevationAxisAssumed, Severity::Warning, raw.line, "");
    }
    // No widening until a lane gives one: its stations those of the superelevation.
    curve.wideningEntryStart = curve.entryStart;
    curve.wideningEntryEnd = curve.entryEnd;
    curve.wideningExitStart = curve.exitStart;
    curve.wideningExitEnd = curve.exitEnd;
    return curve;
}

// True when the roadway's alignmentRefs names the alignment: the whole
// attribute (a name with blanks), or one of the names it lists.
bool refersTo(std::string_view refs, std::string_view name)
{
    refs = trimmed(refs);
    // The whole attribute is tried first, because a name may contain blanks: an alignment "Main
    // Line" would otherwise be looked for as "Main" and "Line". Only then is the text taken as a
    // list.
    if (refs == trimmed(name)) return true;
    std::size_t i = 0;
    while (i < refs.size()) {
        while (i < refs.size() && isXmlBlank(refs[i])) ++i;
        std::size_t j = i;
        while (j < refs.size() && !isXmlBlank(refs[j])) ++j;
        if (j > i && refs.substr(i, j - i) == name) return true;
        i = j;
    }
    return false;
}

// The widening a lane gives, put on `curve`; false (its problem told) when
// it cannot be.
bool widenedBy(const Builder& b, LandXmlAlignment& out, const RawWideningLane& lane, CurveSuperelevation& curve,
               bool ownSuperelevation)
{
    const auto attribute = [&](const std::optional<RawNumber>& number, std::string_view name) -> std::optional<double> {
        if (!number) return std::nullopt;
        return b.length(*number, lane.line, "WideningLane", name, kLargestCoordinate);
    };
    const auto required = [&](const std::optional<double>& value, std::string_view name) {
        if (!value) fail(LandXmlFailureKind::MissingPart, lane.line, "WideningLane", "", std::string(name));
        return *value;
    };
    // Both ends are asked for and a lane without one ends the reading, while the stations of full
    // width may be left out.
    const double start = required(attribute(lane.staStart, "staStart"), "staStart");
    const double end = required(attribute(lane.staEnd, "staEnd"), "staEnd");
    // Without them the full width holds from end to end.
    const double fullFrom = attribute(lane.beginFullWidthSta, "beginFullWidthSta").value_or(start);
    const double fullTo = attribute(lane.endFullWidthSta, "endFullWidthSta").value_or(end);
    if (!lane.widening) fail(LandXmlFailureKind::MissingPart, lane.line, "WideningLane", "", "widening");
    const double widening = b.length(*lane.widening, lane.line, "WideningLane", "widening", kLargestCoordinate);
    if (!(std::abs(widening) <= kWidestLandXmlWidening)) {
        failOutOfRange(lane.line, "WideningLane", "widening", shown(lane.widening->text),
                       "加宽不超过 " + wholeText(static_cast<long long>(kWidestLandXmlWidening)) + " m");
    }
    // The law assumed when the lane carries no property for it. A property that names neither law
    // is a failure and does not fall back to this.
    WideningLaw law = WideningLaw::Linear;
    if (lane.law) {
        if (lane.law->written == landXmlWideningLawName(WideningLaw::Parabolic)) law = WideningLaw::Parabolic;
        else if (lane.law->written != landXmlWideningLawName(WideningLaw::Linear))
            fail(LandXmlFailureKind::UnknownValue, lane.law->line, "Property", "value", shown(lane.law->written));
    }
    if (!inRoadOrder(out, lane.line,
                     {{start, "<WideningLane> 的 staStart"},
                      {fullFrom, "<WideningLane> 的 beginFullWidthSta"},
                      {fullTo, "<WideningLane> 的 endFullWidthSta"},
                      {end, "<WideningLane> 的 staEnd"}}))
        return false;
    // A lane without a side is on the inside of the curve; one on the
    // other side is a widening on the outside (negative).
    std::optional<CurveInside> side;
    // An empty `side` is read below as the inside of the curve. "both" is a problem of the
    // alignment and not a failure of the file, so the rest is still read and reported.
    if (lane.sideofRoad) {
        const std::string& named = *lane.sideofRoad;
        if (named == "left") side = CurveInside::Left;
        else if (named == "right") side = CurveInside::Right;
        else if (named == "both") {
            problemOnLine(out, ProblemKind::UnsupportedContent, Severity::Error, lane.line,
                          "两侧加宽（<WideningLane> sideofRoad=\"both\"），加宽只在曲线内侧");
            return false;
        } else {
            fail(LandXmlFailureKind::UnknownValue, lane.line, "WideningLane", "sideofRoad", shown(named));
        }
    }
    if (!ownSuperelevation) {
        // A curve widened without superelevation: its inside from the
        // road's turn where the full width lies.
        const std::optional<CurveInside> inside = insideAt(out.alignment, 0.5 * (fullFrom + fullTo));
        if (!inside) {
            RouteProblem problem;
            problem.kind = ProblemKind::SuperelevationOnStraight;
            problem.row = lane.line;
            problem.given = 0.5 * (fullFrom + fullTo);
            out.problems.push_back(std::move(problem));
            return false;
        }
        curve.inside = *inside;
    }
    // The amount is unsigned; the side says inside or out.
    curve.widening = side && *side != curve.inside ? -std::abs(widening) : std::abs(widening);
    // The curve is written only after every check has passed, so a lane refused with false leaves
    // it as it was. For a lane at 100, 120, 180 and 200 the width grows from 100 to 120, holds to
    // 180 and is gone at 200.
    curve.law = law;
    curve.wideningEntryStart = start;
    curve.wideningEntryEnd = fullFrom;
    curve.wideningExitStart = fullTo;
    curve.wideningExitEnd = end;
    return true;
}

double stretchStart(const CurveSuperelevation& curve)
{
    // A curve without a widening has its widening stations set to those of its superelevation, so
    // the minimum then changes nothing. A widening that begins earlier stretches the curve towards
    // the start.
    return std::min(curve.entryStart, curve.wideningEntryStart);
}

double stretchEnd(const CurveSuperelevation& curve)
{
    return std::max(curve.exitEnd, curve.wideningExitEnd);
}

// Two curves whose stretches overlap by more than a millimetre (touching is
// legal): an error on the later one's line.
bool noneOverlap(LandXmlAlignment& out, const std::vector<CurveSuperelevation>& curves, const std::vector<int>& lines)
{
    // Compares neighbours only, so the curves must come in road order, with `lines` in the same
    // order. An end at 500.000 and a start at 499.9995 count as touching; a start at 499.900 is a
    // problem with an amount of 0.1.
    bool none = true;
    for (std::size_t i = 1; i < curves.size(); ++i) {
        const double end = stretchEnd(curves[i - 1]);
        const double start = stretchStart(curves[i]);
        if (start >= end - kValueTolerance) continue;
        RouteProblem problem;
        problem.kind = ProblemKind::SuperelevationsOverlap;
        problem.row = lines[i];
        problem.given = start;
        problem.computed = end;
        problem.amount = end - start;
        out.problems.push_back(std::move(problem));
        none = false;
    }
    return none;
}

// The alignment's superelevations with the widening lanes of the roadways
// on it, in road order; nothing while any has an error.
std::vector<CurveSuperelevation> superelevationsOf(const Builder& b, LandXmlAlignment& out, const RawAlignment& raw)
{
    struct Read {
        CurveSuperelevation curve;
        int line = 0;
        // Set once a lane has been put on the curve. A second lane meeting it is then an overlap
        // and does not silently replace the first.
        bool widened = false;
    };
    std::vector<Read> read;
    // Cleared at the first problem while the loops go on, so that the user sees all the problems
    // of the curves at once and not one a reading. Any problem leaves the alignment without
    // superelevation.
    bool usable = true;
    for (const RawSuperelevation& s : raw.superelevations) {
        std::optional<CurveSuperelevation> curve = superelevationOf(b, out, s);
        if (!curve) {
            usable = false;
            continue;
        }
        // One whose stations leave it no stretch changes no section.
        if (curve->exitEnd > curve->entryStart) read.push_back({*curve, s.line, false});
    }
    std::stable_sort(read.begin(), read.end(),
                     [](const Read& x, const Read& y) { return x.curve.entryStart < y.curve.entryStart; });
    const auto curvesOf = [&read]() {
        std::pair<std::vector<CurveSuperelevation>, std::vector<int>> all;
        for (const Read& r : read) {
            all.first.push_back(r.curve);
            all.second.push_back(r.line);
        }
        return all;
    };
    {
        const auto [curves, lines] = curvesOf();
        if (!noneOverlap(out, curves, lines)) usable = false;
    }
    // The lanes are not looked at before the curves are in order and apart from each other, since
    // the search below is only right on such a list.
    if (!usable) return {};
    // Each lane on the superelevated curve its stretch meets (the curves no
    // longer overlap: at most the first whose end lies beyond the lane's
    // start, and the one after it), or on a curve of its own.
    std::vector<Read> widenedOnly;
    for (const RawRoadway& roadway : b.file.roadways) {
        if (!refersTo(roadway.alignmentRefs, raw.name)) continue;
        for (const RawWideningLane& lane : roadway.lanes) {
            const double laneStart =
                lane.staStart ? b.length(*lane.staStart, lane.line, "WideningLane", "staStart", kLargestCoordinate) : 0;
            const double laneEnd =
                lane.staEnd ? b.length(*lane.staEnd, lane.line, "WideningLane", "staEnd", kLargestCoordinate) : 0;
            // A binary search, good because the ends of curves that do not overlap rise with their
            // starts. With curves at 100 to 200 and 300 to 400, a lane from 200 to 320 passes the
            // first, whose end it only touches, and meets the second.
            auto first = std::lower_bound(read.begin(), read.end(), laneStart,
                                          [](const Read& r, double s) { return r.curve.exitEnd <= s; });
            // A lane of no widening or no stretch widens nothing.
            if (lane.widening && lane.widening->value == 0) continue;
            if (lane.staStart && lane.staEnd && !(laneEnd > laneStart)) continue;
            // Pointers into `read`, which keeps its size through this loop: lanes with a curve of
            // their own are gathered in widenedOnly and added afterwards, so neither the pointers
            // nor the sorted order are disturbed. Two are enough to know that a lane crosses from
            // one curve into another.
            std::vector<Read*> meets;
            for (auto it = first; it != read.end() && meets.size() < 2 && it->curve.entryStart < laneEnd; ++it)
                meets.push_back(&*it);
            if (meets.size() == 1 && !meets.front()->widened) {
                if (widenedBy(b, out, lane, meets.front()->curve, true))
                    meets.front()->widened = true;
                else
                    usable = false;
                continue;
            }
            if (!meets.empty()) {
                // A lane across two curves, or a second lane on one.
                RouteProblem problem;
                problem.kind = ProblemKind::SuperelevationsOverlap;
                problem.row = lane.line;
                problem.given = laneStart;
                // With curves at 100 to 200 and 300 to 400, a lane from 150 to 350 is reported as
                // given 150 against the first curve's end at 200, with an amount of 200.
                problem.computed = meets.front()->curve.exitEnd;
                problem.amount = std::max(0.0, std::min(laneEnd, meets.back()->curve.exitEnd) -
                                                   std::max(laneStart, meets.front()->curve.entryStart));
                out.problems.push_back(std::move(problem));
                usable = false;
                continue;
            }
            Read own;
            own.line = lane.line;
            own.widened = true;
            if (!widenedBy(b, out, lane, own.curve, false)) {
                usable = false;
                continue;
            }
            // No superelevation: its transitions of no length where the widening starts.
            own.curve.entryStart = own.curve.entryEnd = own.curve.exitStart = own.curve.exitEnd =
                own.curve.wideningEntryStart;
            widenedOnly.push_back(own);
        }
    }
    if (!usable) return {};
    // The curves from lanes alone were compared with nothing so far. They are merged in by the
    // start of their stretch and the whole list is checked again, now with the widenings in it.
    if (!widenedOnly.empty()) {
        read.insert(read.end(), widenedOnly.begin(), widenedOnly.end());
        std::stable_sort(read.begin(), read.end(),
                         [](const Read& x, const Read& y) { return stretchStart(x.curve) < stretchStart(y.curve); });
        const auto [curves, lines] = curvesOf();
        if (!noneOverlap(out, curves, lines)) return {};
    }
    return curvesOf().first;
}

// Builds one alignment in a fixed order: equations, then elements along a running station, then
// the checks that need them all, and the profile and superelevation last. Problems do not stop the
// element loop, so one reading reports as many as it can; a failure thrown from here ends the
// whole file.
LandXmlAlignment buildAlignment(const RawFile& file, const Units& units, const RawAlignment& raw)
{
    LandXmlAlignment out;
    out.name = raw.name;
    out.line = raw.line;
    out.alignment.name = raw.name;
    Builder b{file, units, out, raw};
    if (!raw.staStart) fail(LandXmlFailureKind::MissingPart, raw.line, "Alignment", "", "staStart");
    if (units.metres != 1) {
        // Reported once for each alignment and before anything else, so the conversion heads its
        // list of problems. Only the length unit counts here.
        RouteProblem& p = b.problem(ProblemKind::UnitsConverted, Severity::Warning, -1, 0);
        p.text = units.named;
    }
    const double staStart = b.length(*raw.staStart, raw.line, "Alignment", "staStart", kLargestCoordinate);
    // Placed before the elements because the loop needs displayedOf to judge a station an element
    // states, which may be written with the equations applied.
    const std::vector<PlacedEquation> placed = placeEquations(b, out);
    double station = staStart;
    bool hasPrevious = false;
    PlanPoint previousEnd;       // the End the file states for the element before
    double previousAzimuth = 0;  // the tangent at the end of the element before
    // Counts every element the file holds from 1, unsupported and left-out ones included, so a
    // message points to the same element the user counts in the file.
    int position = 0;
    for (const RawElement& r : raw.elements) {
        ++position;
        if (r.tag == GeometryTag::Other) {
            RouteProblem& p = b.problem(ProblemKind::UnsupportedContent, Severity::Error, position, station);
            p.text = "<" + r.tagName + ">";
            // Where the unsupported element ends is not known, so the next one is not checked for
            // a gap and inherits no tangent.
            hasPrevious = false;
            continue;
        }
        const PlanPoint start = b.point(r.start, r, "Start");
        const PlanPoint end = b.point(r.end, r, "End");
        if (hasPrevious) {
            // Measured from the End the file states and not from the end computed, so small
            // differences do not add up along the road. The problem is put on the element before
            // the gap.
            const double gap = distance(previousEnd, start);
            if (gap > kMeetTolerance) {
                RouteProblem& p = b.problem(ProblemKind::ElementsDoNotMeet, Severity::Error, position - 1, station);
                p.amount = gap;
            }
        }
        std::optional<double> stated;
        if (r.length) stated = b.length(*r.length, r.line, r.tagName, "length", kLongestElement);
        if (stated && *stated < 0) failOutOfRange(r.line, r.tagName, "length", shown(r.length->text), "长度不能为负");
        Element element;
        element.startStation = station;
        element.start = start;
        bool usable = true;
        switch (r.tag) {
        case GeometryTag::Line: {
            element.kind = ElementKind::Line;
            element.length = distance(start, end);
            // A line too short to have a direction takes over the tangent before it, so that a
            // curve without a PI that follows it still starts along the road.
            element.startAzimuth = element.length > kShortestElement ? azimuthOf(start, end) : previousAzimuth;
            if (element.length > kShortestElement) b.checkDirection(position, station, "dir", r.dir, element.startAzimuth);
            element.length = b.lengthOf(position, station, stated, element.length, b.unitOf(r.length));
            break;
        }
        case GeometryTag::Curve: {
            const int rotation = b.rotationOf(r);
            element.kind = ElementKind::Arc;
            std::optional<double> statedRadius;
            // A radius of 0 counts as not stated; the circle then comes from the points alone.
            if (r.radius && r.radius->value != 0)
                statedRadius = std::abs(b.length(*r.radius, r.line, r.tagName, "radius", kLargestCoordinate));
            double radius = 0;
            double sweep = 0;  // unsigned turn from Start to End
            int turning = rotation;
            if (r.center.present) {
                // The circle about Center through Start, swept as rot says
                // from Start to End.
                const PlanPoint center = b.point(r.center, r, "Center");
                // With a Center the points define the circle, and a stated radius is only compared
                // with it. That keeps the start of the arc exactly at Start.
                radius = distance(start, center);
                if (radius >= kSmallestRadius) {
                    const double toStart = azimuthOf(center, start);
                    const double toEnd = azimuthOf(center, end);
                    // The turn from Start to End in the sense of rot: with Start at azimuth 10 and
                    // End at 50 seen from Center, clockwise gives 40 degrees and counter-clockwise
                    // the other way round, 320.
                    sweep = normalisedAzimuth(rotation > 0 ? toEnd - toStart : toStart - toEnd);
                    // A whole circle: its End is its Start.
                    if (sweep < 1e-12 && stated && *stated > kPi * radius) sweep = kTwoPi;
                    // The tangent stands square to the radius. With Start due north of Center the
                    // azimuth is 0, and a clockwise curve sets off at 90 degrees, to the east.
                    element.startAzimuth = normalisedAzimuth(toStart + rotation * 0.5 * kPi);
                    b.checkValue(position, station, "End 到 Center 的距离", distance(end, center), radius);
                    if (statedRadius)
                        b.checkValue(position, station, "radius", *statedRadius, radius, b.unitOf(r.radius));
                }
            } else {
                // The circle tangent at Start to Start->PI (or to the
                // element before), of the stated radius, or else through End.
                const PlanPoint pi = r.pi.present ? b.point(r.pi, r, "PI") : PlanPoint{};
                bool tangentKnown = true;
                if (r.pi.present && distance(start, pi) > kShortestElement)
                    element.startAzimuth = azimuthOf(start, pi);
                else if (hasPrevious)
                    element.startAzimuth = previousAzimuth;
                else
                    tangentKnown = false;
                const double chord = distance(start, end);
                // The angle from the tangent at Start to the chord is half of what the arc turns
                // through. Its sign gives the side, so `turning` comes from the points here,
                // though rotationOf has still asked for a valid rot.
                const double half = signedAngle(azimuthOf(start, end) - element.startAzimuth);
                // A chord along the tangent has no circle of finite radius. The radius then stays
                // 0 and the check after this block reports the curve.
                if (tangentKnown && chord > kShortestElement && std::abs(std::sin(half)) > 1e-12) {
                    turning = half > 0 ? 1 : -1;
                    // For a half angle of 30 degrees and a chord of 100 m the radius is 100 / (2 x
                    // 0.5) = 100 m. The turn then comes from the stated length where there is one,
                    // and otherwise is twice the half angle, 60 degrees.
                    radius = statedRadius ? *statedRadius : chord / (2.0 * std::abs(std::sin(half)));
                    sweep = stated && radius > 0 ? *stated / radius : 2.0 * std::abs(half);
                }
            }
            // Also takes in every case above that found no circle, since the radius starts at 0.
            // The element is dropped, but the loop goes on to find further problems.
            if (!(radius >= kSmallestRadius && radius <= kLargestCoordinate)) {
                b.problem(ProblemKind::CurveWithoutRadius, Severity::Error, position, station);
                usable = false;
                break;
            }
            element.startCurvature = turning / radius;
            element.endCurvature = element.startCurvature;
            element.length = b.lengthOf(position, station, stated, radius * sweep, b.unitOf(r.length));
            if (!r.center.present) {
                // Without a Center the arc is laid out from its tangent, radius and length, so it
                // may miss the stated End. With one, the distance from End to Center was compared
                // instead.
                const double miss = distance(endPose(element).point, end);
                if (miss > kMeetTolerance) {
                    RouteProblem& p = b.problem(ProblemKind::ElementValueDiffers, Severity::Warning, position, station);
                    p.text = "End 与按半径和长度推算的终点的距离";
                    p.given = miss;
                    p.amount = miss;
                }
            }
            b.checkDirection(position, station, "dirStart", r.dirStart, element.startAzimuth);
            b.checkDirection(position, station, "dirEnd", r.dirEnd, element.startAzimuth + turning * element.length / radius);
            break;
        }
        case GeometryTag::Spiral: {
            // Other kinds of spiral follow another law of curvature, and laying them out as a
            // clothoid would put the road in the wrong place; they are an error and not a guess.
            if (!r.spiType || *r.spiType != "clothoid") {
                RouteProblem& p = b.problem(ProblemKind::UnknownSpiralType, Severity::Error, position, station);
                p.text = r.spiType ? shown(*r.spiType) : std::string("（未写 spiType）");
                usable = false;
                break;
            }
            const int rotation = b.rotationOf(r);
            // A curve can take its length from its points, but here the length is what the shape
            // is laid out by, so a spiral without one ends the reading.
            if (!stated) fail(LandXmlFailureKind::MissingPart, r.line, r.tagName, "", "length");
            element.kind = ElementKind::Clothoid;
            element.length = *stated;
            element.startCurvature = b.spiralCurvature(r.radiusStart, r, "radiusStart", rotation);
            element.endCurvature = b.spiralCurvature(r.radiusEnd, r, "radiusEnd", rotation);
            // The turn of a clothoid is its mean curvature times its length: 100 m from straight
            // to a radius of 250 m is 0.5 x 100 x 0.004 = 0.2 radians. Checked before endPose is
            // asked to lay the spiral out.
            const double turn =
                0.5 * element.length * (std::abs(element.startCurvature) + std::abs(element.endCurvature));
            if (turn > kLargestSpiralTurn) {
                failOutOfRange(r.line, r.tagName, "length", shown(r.length->text), "一段缓和曲线转过的角度不超过两整圈");
            }
            // With the same curvature at both ends it is really a line or an arc, and is recorded
            // as one, so that later code meets a clothoid only where the curvature changes.
            if (element.startCurvature == element.endCurvature)
                element.kind = element.startCurvature == 0 ? ElementKind::Line : ElementKind::Arc;
            const bool tangentGiven = r.pi.present;
            const PlanPoint pi = tangentGiven ? b.point(r.pi, r, "PI") : PlanPoint{};
            // The start tangent is sought in three places in turn: the PI, unless it falls on
            // Start, then the end of the element before, and last the chord.
            if (tangentGiven && distance(start, pi) > kShortestElement) {
                element.startAzimuth = azimuthOf(start, pi);
            } else if (hasPrevious) {
                element.startAzimuth = previousAzimuth;
            } else {
                // The chord's direction less the angle the chord of this
                // spiral makes with its own start tangent.
                Element own = element;
                // Laid out from the origin towards azimuth 0, the direction of its end is exactly
                // the angle between tangent and chord. The trial keeps the length and curvatures
                // of the real element and changes only where it lies.
                own.start = {};
                own.startAzimuth = 0;
                const Pose ownEnd = endPose(own);
                element.startAzimuth = normalisedAzimuth(azimuthOf(start, end) - std::atan2(ownEnd.point.y, ownEnd.point.x));
            }
            const Pose computedEnd = endPose(element);
            // The stated End is the test of all that was read: a wrong rot, radius, length or
            // tangent shows here as a distance. Past 5 mm it is an error, and the alignment is
            // then returned without its elements.
            const double miss = distance(computedEnd.point, end);
            if (miss > kSpiralEndTolerance) {
                RouteProblem& p = b.problem(ProblemKind::SpiralEndMismatch, Severity::Error, position, station);
                p.amount = miss;
            }
            b.checkDirection(position, station, "dirStart", r.dirStart, element.startAzimuth);
            b.checkDirection(position, station, "dirEnd", r.dirEnd, computedEnd.azimuth);
            break;
        }
        case GeometryTag::Other: break;
        }
        // A line or arc measured from its points is bounded as a stated
        // length is: a file that gives none is not let through longer.
        if (element.length > kLongestElement) {
            // The length is written in full with three decimals. It comes from coordinates and
            // radii already bounded, so 64 characters are plenty.
            std::array<char, 64> text{};
            const auto written = std::to_chars(text.data(), text.data() + text.size(), element.length,
                                               std::chars_format::fixed, 3);
            failOutOfRange(r.line, r.tagName, "length", std::string(text.data(), written.ptr),
                           "线元长度不超过 " + wholeText(static_cast<long long>(kLongestElement)) + " m");
        }
        if (r.staStart) {
            // Either the station with no equation applied, or the displayed one.
            const double given = b.length(*r.staStart, r.line, r.tagName, "staStart", kLargestCoordinate);
            if (std::abs(given - displayedOf(placed, station)) > kValueTolerance)
                b.checkValue(position, station, "staStart", given, station, b.unitOf(r.staStart));
        }
        // Set even for an element that cannot be used, so the next one is still checked against
        // its End. The tangent and the running station move on only for usable elements.
        previousEnd = end;
        hasPrevious = true;
        if (!usable) continue;
        previousAzimuth = normalisedAzimuth(endPose(element).azimuth);
        // Left out of the road after its End and tangent were taken over, so a tiny element does
        // not break the chain between its neighbours.
        if (element.length <= kShortestElement) continue;
        element.startAzimuth = normalisedAzimuth(element.startAzimuth);
        station += element.length;
        out.alignment.elements.push_back(element);
    }
    if (raw.elements.empty()) b.problem(ProblemKind::NoElements, Severity::Error, -1, staStart);
    // Compared only without errors, because an element dropped from the sum would make the stated
    // length seem wrong as well.
    if (raw.length && !hasErrors(out.problems)) {
        const double given = b.length(*raw.length, raw.line, "Alignment", "length", kLargestCoordinate);
        b.checkValue(-1, staStart, "路线的 length", given, station - staStart, b.unitOf(raw.length));
    }
    b.finishDirections(staStart);
    checkPlacedEquations(out);
    // An alignment with an error gives back its problems but no geometry, so nobody computes with
    // half a road. The profile and superelevation are not read then.
    if (hasErrors(out.problems)) {
        out.alignment.elements.clear();
        out.alignment.equations.clear();
        return out;
    }
    out.alignment.keyPoints = elementKeyPoints(out.alignment.elements);
    out.profile = profileOf(b, raw);
    // Comes after the elements because the inside of a curve is taken from the road's turn.
    // Problems found here are added after the test for errors above, so they leave the plan
    // geometry in place.
    out.superelevation = superelevationsOf(b, out, raw);
    return out;
}

// The units are worked out once, as they hold for the whole file. A failure in any alignment
// leaves through here and takes the others with it: a file is read whole or refused.
LandXmlContents contentsOf(const RawFile& file)
{
    if (file.alignments.empty()) fail(LandXmlFailureKind::NoAlignment, 0, "", "", "");
    const Units units = unitsOf(file.units);
    LandXmlContents contents;
    contents.version = file.version;
    contents.unit = units.unit;
    contents.alignments.reserve(file.alignments.size());
    for (const RawAlignment& raw : file.alignments) contents.alignments.push_back(buildAlignment(file, units, raw));
    return contents;
}

LandXmlRead readFrom(const ChunkSource& source, const std::string& fileName)
{
    LandXmlRead result;
    // The one place where a thrown failure becomes a result: callers get either contents or a
    // failure and have nothing to catch for these two cases. The file's name is added here, since
    // the code that throws does not know it.
    try {
        result.contents = contentsOf(parse(source));
    } catch (LandXmlFailure& failure) {
        failure.setFile(fileName);
        result.contents.reset();
        result.failure = std::move(failure);
    } catch (const std::bad_alloc&) {
        LandXmlFailure failure(LandXmlFailureKind::UnreadableFile, 0, "", "", "内存不足");
        failure.setFile(fileName);
        result.contents.reset();
        result.failure = std::move(failure);
    }
    return result;
}

std::string systemReason(int error)
{
    switch (error) {
    case ENOENT: return "文件不存在";
    case EACCES:
    case EPERM: return "没有权限";
    case EISDIR: return "这是文件夹";
    case ENOTDIR: return "路径中有一段不是文件夹";
    case ENAMETOOLONG: return "文件名太长";
    case EIO: return "输入/输出错误";
    case ELOOP: return "符号链接太多";
    default: return "系统错误 " + wholeText(error);
    }
}

std::string megabytes(std::uint64_t bytes)
{
    // Rounded up to whole units of 2 to the 20th bytes: one byte over the bound shows as the next
    // number, so a file that was refused does not appear to be exactly as large as allowed.
    return wholeText(static_cast<long long>((bytes + (1u << 20) - 1) >> 20)) + " MB";
}

}  // namespace

std::string landXmlFailureText(const LandXmlFailure& failure)
{
    // Puts the place first, as much of it as is known, and then the reason. What failure.text()
    // holds depends on the kind: a quoted value, the name of what is absent, or a size.
    std::string place = "文件“" + failure.file() + "”";
    if (failure.line() > 0) place += "第 " + wholeText(failure.line()) + " 行";
    if (!failure.element().empty()) place += " <" + failure.element() + ">";
    if (!failure.attribute().empty()) place += " 的 " + failure.attribute();
    place += "：";
    const std::string& text = failure.text();
    std::string body;
    // There is no default case: a kind added to the enumeration needs its words here, or its
    // message ends after the colon.
    switch (failure.kind()) {
    case LandXmlFailureKind::UnreadableFile:
        body = "无法读取（" + text + "）";
        break;
    case LandXmlFailureKind::FileTooLarge:
        body = "文件太大（" + text + "），LandXML 文件最大 " + megabytes(kMaxLandXmlBytes);
        break;
    case LandXmlFailureKind::EmptyFile:
        body = "文件是空的";
        break;
    case LandXmlFailureKind::NotXml:
        body = "不是格式正确的 XML 文件" + (text.empty() ? std::string() : "（" + text + "）");
        break;
    case LandXmlFailureKind::Truncated:
        body = "文件不完整，在结尾前中断（可能没有下载或复制完）";
        break;
    case LandXmlFailureKind::EntityDeclared:
        body = "文件声明了实体“" + text + "”（<!ENTITY>），为安全起见不予读取";
        break;
    case LandXmlFailureKind::ExternalReference:
        body = "文件要求读取外部实体或 DTD" + (text.empty() ? std::string() : "“" + text + "”") +
               "，为安全起见不予读取";
        break;
    case LandXmlFailureKind::NotLandXml:
        body = "根元素是 <" + text + ">，不是 LandXML 文件";
        break;
    case LandXmlFailureKind::NoAlignment:
        body = "文件中没有路线（<Alignment>）";
        break;
    case LandXmlFailureKind::NotANumber:
        body = "“" + text + "” 不是数字";
        break;
    case LandXmlFailureKind::NotFinite:
        body = "“" + text + "” 不是有限的数（NaN 或无穷大）";
        break;
    case LandXmlFailureKind::OutOfRange:
        body = "“" + text + "” 超出道路数据的合理范围" +
               (failure.bound().empty() ? std::string() : "（" + failure.bound() + "）");
        break;
    case LandXmlFailureKind::MissingPart:
        body = "缺少 " + text;
        break;
    case LandXmlFailureKind::UnknownValue:
        body = "“" + text + "” 不是可用的取值";
        break;
    case LandXmlFailureKind::UnknownPoint:
        body = "没有名为“" + text + "”的点（<CgPoint>）";
        break;
    case LandXmlFailureKind::TooManyElements:
        body = "线元超过 " + wholeText(static_cast<long long>(kMaxLandXmlElements)) + " 个，文件不予读取" +
               (text.empty() ? std::string() : "（" + text + "）");
        break;
    case LandXmlFailureKind::TooManyAlignments:
        body = "路线超过 " + wholeText(static_cast<long long>(kMaxLandXmlAlignments)) + " 条，文件不予读取";
        break;
    case LandXmlFailureKind::MarkupTooLong:
        body = "一段注释、CDATA、处理指令、属性值或标签长于 XML 解析的上限（约 " +
               wholeText(static_cast<long long>(kLongestXmlMarkup)) + " 字节），文件不予读取";
        break;
    case LandXmlFailureKind::NameTooLong:
        body = "元素名或属性名超过 " + wholeText(static_cast<long long>(kLongestXmlName)) +
               " 个字符，超出 XML 解析的上限，文件不予读取";
        break;
    case LandXmlFailureKind::TooManyPoints:
        body = "点（<CgPoint>）超过 " + wholeText(static_cast<long long>(kMaxLandXmlPoints)) + " 个，文件不予读取";
        break;
    }
    return place + body;
}

LandXmlRead readLandXmlText(std::string_view bytes, const std::string& fileName)
{
    std::size_t offset = 0;
    const ChunkSource source = [&]() -> std::string_view {
        // Checked on the first call and not before readFrom, so that the failure is thrown inside
        // its try and comes back as a result with the file's name.
        if (offset == 0 && bytes.size() > kMaxLandXmlBytes)
            fail(LandXmlFailureKind::FileTooLarge, 0, "", "", megabytes(bytes.size()));
        // At the end the remaining size is 0, and the empty chunk tells parse that the input is
        // over. The offset does not pass the end, so substr stays within its bounds. The chunks
        // are views, so the caller's bytes must last through the call.
        const std::size_t size = std::min(kChunkBytes, bytes.size() - offset);
        const std::string_view chunk = bytes.substr(offset, size);
        offset += size;
        return chunk;
    };
    return readFrom(source, fileName);
}

LandXmlRead readLandXmlFile(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting when the path is a pipe without a writer. What was
    // opened is examined afterwards through the descriptor, so the file checked is the file read,
    // even if the path changes in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        LandXmlRead result;
        result.failure = LandXmlFailure(LandXmlFailureKind::UnreadableFile, 0, "", "", systemReason(errno));
        result.failure->setFile(path);
        return result;
    }
    struct FileOwner {
        int fd;
        explicit FileOwner(int owned) : fd(owned) {}
        FileOwner(const FileOwner&) = delete;
        FileOwner& operator=(const FileOwner&) = delete;
        FileOwner(FileOwner&&) = delete;
        FileOwner& operator=(FileOwner&&) = delete;
        ~FileOwner() { ::close(fd); }
    } owner(fd);
    // One buffer serves all the chunks: each read overwrites the last, which is in order because
    // parse has finished with a chunk before it asks for the next.
    std::string buffer(kChunkBytes, '\0');
    std::uint64_t total = 0;
    bool checked = false;
    const ChunkSource source = [&]() -> std::string_view {
        // Done inside the source for the same reason as in readLandXmlText: a failure thrown here
        // is turned into a result by readFrom.
        if (!checked) {
            checked = true;
            struct stat status {};
            if (::fstat(fd, &status) != 0) fail(LandXmlFailureKind::UnreadableFile, 0, "", "", systemReason(errno));
            if (S_ISDIR(status.st_mode)) fail(LandXmlFailureKind::UnreadableFile, 0, "", "", systemReason(EISDIR));
            // A device or pipe has no size to hold against the bound and might never end, so only
            // a plain file is read.
            if (!S_ISREG(status.st_mode))
                fail(LandXmlFailureKind::UnreadableFile, 0, "", "", "不是普通文件");
            // Refused by its size before a byte is parsed.
            if (static_cast<std::uint64_t>(status.st_size) > kMaxLandXmlBytes)
                fail(LandXmlFailureKind::FileTooLarge, 0, "", "", megabytes(static_cast<std::uint64_t>(status.st_size)));
        }
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got < 0) {
                // A read broken off by a signal before it took any bytes is simply tried again.
                if (errno == EINTR) continue;
                fail(LandXmlFailureKind::UnreadableFile, 0, "", "", systemReason(errno));
            }
            // At the end of the file read gives 0, and the empty view returned below ends the
            // parse.
            total += static_cast<std::uint64_t>(got);
            // A file that grows while it is read is held to the same bound.
            if (total > kMaxLandXmlBytes) fail(LandXmlFailureKind::FileTooLarge, 0, "", "", megabytes(total));
            return std::string_view(buffer.data(), static_cast<std::size_t>(got));
        }
    };
    return readFrom(source, path);
}

std::vector<std::string> landXmlAlignmentNames(const LandXmlContents& contents)
{
    // In the order of the file and one to an alignment; one without a name gives an empty text, so
    // positions in this list match those in the contents.
    std::vector<std::string> names;
    names.reserve(contents.alignments.size());
    for (const LandXmlAlignment& a : contents.alignments) names.push_back(a.name);
    return names;
}

const LandXmlAlignment* findLandXmlAlignment(const LandXmlContents& contents, std::string_view name)
{
    // Names must match exactly, and of two alignments with the same name the first is found. The
    // pointer looks into the contents and is good only while they live unchanged; null means that
    // no alignment has the name.
    for (const LandXmlAlignment& a : contents.alignments)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace tav::route
