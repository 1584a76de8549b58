// Hostile files: each ends in one typed failure naming the file and what
// is wrong, in bounded time and memory; the parser resolves no entity and
// opens no other file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "landxml_read.h"
#include "landxml_test_support.h"
#include "landxml_write.h"

namespace tav::route {
namespace {

using namespace landxml_testing;

// A small valid file to break.
std::string goodFile()
{
    // Four elements of 50, 40, 30 and 20, the clothoid ending at the 1/150 that the arc holds.
    // Other tests rely on this road: it must read back without failure before it is cut or spoilt,
    // and the last test counts exactly four elements.
    const Alignment road = chainOf("H", {100, 200}, 0.5, 0,
                                   {{ElementKind::Line, 50, 0, 0, 0},
                                    {ElementKind::Clothoid, 40, 0, 1.0 / 150, 0},
                                    {ElementKind::Arc, 30, 1.0 / 150, 1.0 / 150, 0},
                                    {ElementKind::Line, 20, 0, 0, 0}});
    // A fixed date and time instead of the clock, so the stamp puts the same bytes in the text on
    // each run and a cut at a given size falls in the same place.
    LandXmlStamp stamp;
    stamp.date = "2026-12-24";
    stamp.time = "10:00:00";
    return landXmlText(road, stamp);
}

std::string around(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\" "
           "date=\"2026-12-24\" time=\"10:00:00\">\n<Alignments><Alignment name=\"A\" length=\"10\" staStart=\"0\">"
           "<CoordGeom>" +
           body + "</CoordGeom></Alignment></Alignments>\n</LandXML>\n";
}

// Attributes and coordinates are pasted in as raw text, unescaped and unchecked, which lets a case
// pass "12,5", "NaN 5" or an entity reference. The defaults give a valid line from 0 0 to 10 0, so
// a case spoils one thing at a time.
std::string line(const std::string& attributes, const std::string& start = "0 0", const std::string& end = "10 0")
{
    return "<Line " + attributes + "><Start>" + start + "</Start><End>" + end + "</End></Line>";
}

// Builds nested entities: lol1 holds ten references to lol, lol2 ten to lol1, and so on up to
// lol9. Expanding &lol9; in the alignment's name would give 10^9 copies of a three-letter text,
// about 3 GB, from a file of well under a kilobyte per entity.
std::string billionLaughs()
{
    std::string dtd = "<!DOCTYPE LandXML [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        dtd += "<!ENTITY lol" + std::to_string(i) + " \"";
        // The first level has to refer to the plain "lol", which carries no number; from i = 2 on
        // the reference is to the level before, as &lol1; inside lol2.
        for (int j = 0; j < 10; ++j) dtd += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        dtd += "\">\n";
    }
    dtd += "]>\n";
    return "<?xml version=\"1.0\"?>\n" + dtd +
           "<LandXML version=\"1.2\" date=\"2026-12-24\" time=\"10:00:00\"><Alignments>"
           "<Alignment name=\"&lol9;\" length=\"1\" staStart=\"0\"/></Alignments></LandXML>";
}

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    // The whole size is reserved at once, so appending does not reallocate: two million pieces of
    // "<Line/>" at 7 bytes make 14 MB.
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// One broken file with the two things its failure has to show: the kind that code can branch on,
// and a piece of the message that a user reads.
struct HostileCase {
    const char* name;
    std::string bytes;
    LandXmlFailureKind kind;
    const char* says;  // in the message
};

// Feeds each text to the reader under one made-up file name and checks the result from both sides:
// no contents, and a failure of the expected kind whose message opens with the file's name. A new
// way to break a file needs only a new row.
TEST(LandXmlHostile, EachHostileFileEndsInItsOwnFailureNamingTheFile)
{
    using F = LandXmlFailureKind;
    const std::string good = goodFile();
    // Some rows get their number by calculation. The long line runs 25569905.2519 one way and
    // 190.0354 the other, so its length is 25569905.253, above the 10000000 m bound. The half
    // circle is π × 5000000, about 15708 km. The spiral goes from straight to radius 1 over
    // 100000, turning 100000 / 2 = 50000 radians, where two full turns are about 12.6. The two
    // cuts of the good file differ: one stops halfway, the other lacks only the root's closing tag
    // and what follows it.
    const HostileCase cases[] = {
        {"a JD table, not XML", "交点号,X,Y\nBP,1,2\n", F::NotXml, "不是格式正确的 XML"},
        {"mismatched tags", "<LandXML><Alignments></LandXML>", F::NotXml, "不是格式正确的 XML"},
        {"cut off in the middle", good.substr(0, good.size() / 2), F::Truncated, "不完整"},
        {"cut off before the root closes", good.substr(0, good.rfind("</LandXML>")), F::Truncated, "不完整"},
        {"nothing", "", F::EmptyFile, "空"},
        {"only blanks", " \n\t\r\n ", F::EmptyFile, "空"},
        {"a billion laughs", billionLaughs(), F::EntityDeclared, "实体"},
        {"an external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE LandXML [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<LandXML version=\"1.2\" date=\"2026-12-24\" time=\"10:00:00\">&x;</LandXML>",
         F::EntityDeclared, "实体"},
        {"an undeclared entity", around(line("length=\"&x;\"")), F::NotXml, "不是格式正确的 XML"},
        {"bytes its declared encoding cannot have",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?><LandXML>\xff\xff\xff\xff</LandXML>", F::NotXml,
         "不是格式正确的 XML"},
        {"another root", "<?xml version=\"1.0\"?><html><body/></html>", F::NotLandXml, "<html>"},
        {"a root in another namespace", "<LandXML xmlns=\"urn:other\"/>", F::NotLandXml, "LandXML"},
        {"no alignment", "<LandXML version=\"1.2\" date=\"2026-12-24\" time=\"10:00:00\"/>", F::NoAlignment,
         "Alignment"},
        {"a length with a comma", around(line("length=\"12,5\"")), F::NotANumber, "“12,5” 不是数字"},
        {"a length in words", around(line("length=\"ten\"")), F::NotANumber, "“ten” 不是数字"},
        {"a hexadecimal length", around(line("length=\"0x10\"")), F::NotANumber, "“0x10” 不是数字"},
        {"a station NaN", around(line("staStart=\"NaN\"")), F::NotFinite, "NaN"},
        {"an infinite length", around(line("length=\"INF\"")), F::NotFinite, "INF"},
        {"a length beyond double", around(line("length=\"1e999\"")), F::NotFinite, "1e999"},
        {"a coordinate NaN", around(line("", "NaN 5")), F::NotFinite, "NaN"},
        {"a coordinate with letters", around(line("", "12 abc")), F::NotANumber, "abc"},
        {"a point of one number", around(line("", "12")), F::MissingPart, "东坐标"},
        {"a coordinate of a far planet", around(line("", "1e15 0")), F::OutOfRange, "合理范围（坐标不超过 ±1000000000 m）"},
        {"a negative length", around(line("length=\"-5\"")), F::OutOfRange, "“-5” 超出道路数据的合理范围（长度不能为负）"},
        {"a station beyond the coordinates", around(line("staStart=\"2e9\"")), F::OutOfRange, "（绝对值不超过 1000000000 m）"},
        // Measured from the points, bounded as a stated length is: the file
        // read, written with its length stated, would not read back (found
        // by fuzz_landxml).
        {"a line of 25000 km from its points", around(line("", "28411023.1234 438912.5678", "2841117.8715 439102.6032")),
         F::OutOfRange, "“25569905.253” 超出道路数据的合理范围（线元长度不超过 10000000 m）"},
        {"a half circle of 15700 km from its points",
         around("<Curve rot=\"cw\" radius=\"5000000\"><Start>0 0</Start><Center>0 5000000</Center><End>0 10000000</End></Curve>"),
         F::OutOfRange, "length"},
        {"a spiral without rot",
         around("<Spiral length=\"10\" radiusStart=\"INF\" radiusEnd=\"100\" spiType=\"clothoid\"><Start>0 0</Start>"
                "<PI>5 0</PI><End>10 0.1</End></Spiral>"),
         F::MissingPart, "rot"},
        {"a spiral of a thousand turns",
         around("<Spiral length=\"100000\" radiusStart=\"INF\" radiusEnd=\"1\" rot=\"cw\" spiType=\"clothoid\">"
                "<Start>0 0</Start><PI>5 0</PI><End>10 0.1</End></Spiral>"),
         F::OutOfRange, "“100000” 超出道路数据的合理范围（一段缓和曲线转过的角度不超过两整圈）"},
        {"a rot that is neither way", around("<Curve rot=\"left\"><Start>0 0</Start><Center>0 10</Center><End>10 10</End></Curve>"),
         F::UnknownValue, "left"},
        {"a pntRef to no point", around("<Line><Start pntRef=\"P9\"/><End>1 1</End></Line>"), F::UnknownPoint, "P9"},
        {"a unit nobody uses",
         "<LandXML><Units><Metric linearUnit=\"cubit\"/></Units><Alignments><Alignment name=\"a\" length=\"0\" "
         "staStart=\"0\"/></Alignments></LandXML>",
         F::UnknownValue, "cubit"},
        {"nesting ten thousand deep", "<LandXML>" + repeated("<a>", 10000), F::NotXml, "不是格式正确的 XML"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing of the parser's own goes to standard error.
        ::testing::internal::CaptureStderr();
        // The read stands alone between the start and the end of the capture. GoogleTest allows
        // one stderr capture at a time, so an early return or a continue placed here would leave
        // it open and abort the next case.
        const LandXmlRead read = readLandXmlText(c.bytes, "坏文件.xml");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(read.contents.has_value());
        // Guards the dereferences below. An ASSERT leaves the whole test, so the cases after a
        // file that gives no failure are not run.
        ASSERT_TRUE(read.failure.has_value());
        EXPECT_EQ(read.failure->kind(), c.kind) << landXmlFailureText(*read.failure);
        const std::string text = landXmlFailureText(*read.failure);
        // rfind with position 0 can match only at the start, so this demands that the message
        // begins with the file's name, not merely that it contains it.
        EXPECT_EQ(text.rfind("文件“坏文件.xml”", 0), 0u) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
}

// The other side of 1e999: a number too small to tell from zero is zero,
// not a failure.
TEST(LandXmlHostile, ANumberTooSmallToTellFromZeroIsZero)
{
    // The smallest positive double is about 4.9e-324, so 1e-400 underflows to zero in conversion.
    // A reader that took each range error of the conversion for a failure would refuse this file,
    // as it must refuse 1e999.
    const std::string xml = around(line("staStart=\"1e-400\" length=\"10\""));
    const LandXmlRead read = readLandXmlText(xml, "tiny.xml");
    ASSERT_TRUE(read.contents.has_value()) << landXmlFailureText(*read.failure);
    const LandXmlAlignment& a = read.contents->alignments.front();
    EXPECT_TRUE(a.problems.empty());
    // Stops the test before front() is called on an empty list.
    ASSERT_EQ(a.alignment.elements.size(), 1u);
    EXPECT_EQ(a.alignment.elements.front().startStation, 0.0);
}

TEST(LandXmlHostile, AFailureNamesTheLineElementAndAttribute)
{
    const std::string xml = around("\n" + line("length=\"10\"") + "\n" +
                                   "<Spiral length=\"10\" radiusStart=\"INF\" radiusEnd=\"1O0\" rot=\"cw\" "
                                   "spiType=\"clothoid\"><Start>10 0</Start><PI>15 0</PI><End>20 0.1</End></Spiral>");
    const LandXmlRead read = readLandXmlText(xml, "road.xml");
    ASSERT_TRUE(read.failure.has_value());
    EXPECT_EQ(read.failure->line(), 5);
    EXPECT_EQ(read.failure->element(), "Spiral");
    EXPECT_EQ(read.failure->attribute(), "radiusEnd");
    // Compares the whole sentence, where the other tests look for a part of it, so any change of
    // wording or punctuation in this message has to be made here too.
    EXPECT_EQ(landXmlFailureText(*read.failure), "文件“road.xml”第 5 行 <Spiral> 的 radiusEnd：“1O0” 不是数字");
}

// Every cut of a file short of its whole ends in a failure, never in an
// alignment read from half a file, and never in a crash.
TEST(LandXmlHostile, EveryCutOfAFileIsRefused)
{
    const std::string good = goodFile();
    // The uncut text must read first; otherwise the failures below would say nothing about the
    // cutting.
    ASSERT_TRUE(readLandXmlText(good, "whole.xml").contents.has_value());
    // Cuts stop short of the closing root tag. A cut after that tag could lose no more than
    // trailing blanks and would still be a complete document.
    const std::size_t end = good.rfind("</LandXML>");
    // The offset just past the ">" of the root's start tag. Cuts before it may leave a piece of
    // the declaration or of that tag, and for those any kind of failure will do.
    const std::size_t rootOpen = good.find('>', good.find("<LandXML")) + 1;
    // Starts at 1 because an empty text is a failure of its own kind, EmptyFile. The sizes go 1,
    // 8, 15 and so on, which lands the cuts in tag names, attribute values and numbers while
    // keeping the number of parses down.
    for (std::size_t size = 1; size < end; size += 7) {
        const LandXmlRead read = readLandXmlText(good.substr(0, size), "cut.xml");
        ASSERT_FALSE(read.contents.has_value()) << size;
        ASSERT_TRUE(read.failure.has_value()) << size;
        // Once the root element is open, every cut is a cut, and says so.
        if (size >= rootOpen) {
            EXPECT_EQ(read.failure->kind(), LandXmlFailureKind::Truncated)
                << size << ": " << landXmlFailureText(*read.failure);
        }
    }
}

// The parser reads no other file: an external DTD and an external entity
// that would each put the text of another file into the alignment's name.
TEST(LandXmlHostile, NoOtherFileIsRead)
{
    const std::string folder = ::testing::TempDir() + "landxml_hostile";
    std::filesystem::create_directories(folder);
    const std::string secret = folder + "/secret.dtd";
    {
        // The inner block writes and closes the file before any read, so its text is on disk and
        // could be found if the parser did open it.
        std::FILE* f = std::fopen(secret.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Two ways for the file to show itself: an entity used in the alignment's name, and a
        // default value for its desc attribute. Both texts contain SECRET in capitals, so one
        // search finds either; the entity's and the file's own names are in lower case and do not
        // match it.
        const std::string dtd = "<!ENTITY secret \"SECRET-TEXT\">\n<!ATTLIST Alignment desc CDATA \"SECRET-DEFAULT\">\n";
        std::fwrite(dtd.data(), 1, dtd.size(), f);
        std::fclose(f);
    }
    // Had the entity been loaded, the alignment's name would read "NSECRET-TEXT".
    const std::string tail = "<LandXML version=\"1.2\" date=\"2026-12-24\" time=\"10:00:00\"><Alignments>"
                             "<Alignment name=\"N&secret;\" length=\"10\" staStart=\"0\"><CoordGeom>" +
                             line("") + "</CoordGeom></Alignment></Alignments></LandXML>";
    // The first case names the file as the document's external DTD. The second pulls it in from
    // the internal subset through a parameter entity, a separate path in an XML parser that needs
    // its own check.
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"an external DTD", "<?xml version=\"1.0\"?><!DOCTYPE LandXML SYSTEM \"" + secret + "\">" + tail},
        {"a parameter entity", "<?xml version=\"1.0\"?><!DOCTYPE LandXML [<!ENTITY % p SYSTEM \"" + secret +
                                   "\"> %p;]>" + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LandXmlRead read = readLandXmlText(c.xml, "x.xml");
        ASSERT_TRUE(read.failure.has_value());
        const std::string text = landXmlFailureText(*read.failure);
        EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
        // Three kinds are accepted, since the point here is that the file is refused and nothing
        // of the other file is told, not which check refuses it first.
        EXPECT_TRUE(read.failure->kind() == LandXmlFailureKind::NotXml ||
                    read.failure->kind() == LandXmlFailureKind::EntityDeclared ||
                    read.failure->kind() == LandXmlFailureKind::ExternalReference)
            << text;
    }
    // With the reference taken out, the same file reads: the refusal was
    // the entity, not the rest.
    std::string plain = tail;
    // The 8 is the length of "&secret;", with its ampersand and semicolon; it has to change if the
    // entity is renamed.
    plain.replace(plain.find("&secret;"), 8, "");
    // The DOCTYPE still names the external DTD, which is still on disk, so this also holds that a
    // mere mention of a DTD is no reason to refuse a file.
    const LandXmlRead read = readLandXmlText("<?xml version=\"1.0\"?><!DOCTYPE LandXML SYSTEM \"" + secret + "\">" + plain, "x.xml");
    ASSERT_TRUE(read.contents.has_value()) << landXmlFailureText(*read.failure);
    EXPECT_EQ(read.contents->alignments.front().name, "N");
    // Removed only after the last read, because a missing DTD would make the checks above pass for
    // the wrong reason.
    std::filesystem::remove_all(folder);
}

// The file is all zero bytes and no XML, so a reader that parsed first would report some other
// kind of failure than FileTooLarge.
TEST(LandXmlHostile, AFileOfAGigabyteIsRefusedByItsSizeBeforeParsing)
{
    const std::string path = ::testing::TempDir() + "landxml_one_gigabyte.xml";
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // Sparse: a gigabyte that takes no disk.
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
    ::close(fd);
    // The descriptor is closed by now, and the file is removed straight after the read, ahead of
    // the assertions, so that a failing one does not leave it behind. Its size is 2^30 bytes,
    // which the message gives as 1024 MB.
    const LandXmlRead read = readLandXmlFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(read.failure.has_value());
    EXPECT_EQ(read.failure->kind(), LandXmlFailureKind::FileTooLarge);
    const std::string text = landXmlFailureText(*read.failure);
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find("1024 MB"), std::string::npos) << text;
}

TEST(LandXmlHostile, MillionsOfElementsAreRefusedAtTheBound)
{
    // A <Line/> without points is itself a failure, MissingPart. Getting TooManyElements instead
    // shows that the count is checked before the reader complains of what a line lacks. The two
    // million must stay above kMaxLandXmlElements.
    const LandXmlRead read = readLandXmlText(around(repeated("<Line/>", 2'000'000)), "many.xml");
    ASSERT_TRUE(read.failure.has_value());
    EXPECT_EQ(read.failure->kind(), LandXmlFailureKind::TooManyElements);
    EXPECT_NE(landXmlFailureText(*read.failure).find("线元超过 " + std::to_string(kMaxLandXmlElements) + " 个"),
              std::string::npos)
        << landXmlFailureText(*read.failure);
    // A file of as many elements as the bound allows is not refused for their number.
    const LandXmlRead bounded = readLandXmlText(around(repeated("<Line/>", kMaxLandXmlElements)), "bound.xml");
    ASSERT_TRUE(bounded.failure.has_value());
    // Exactly at the bound the reader goes on to the lines themselves and finds their points
    // missing, so this kind proves that the bound is inclusive.
    EXPECT_EQ(bounded.failure->kind(), LandXmlFailureKind::MissingPart) << landXmlFailureText(*bounded.failure);
}

// The parser's own bounds and its syntax errors are told in Chinese, the
// bound named: a 70 MB comment is no "Huge input lookup".
TEST(LandXmlHostile, ParserBoundsAndSyntaxErrorsAreSaidInChinese)
{
    const std::string good = goodFile();
    const std::size_t root = good.rfind("</LandXML>");
    // Inserts a part just before the root's closing tag, so the rest of the document stays well
    // formed and the part alone causes the failure. The good text is captured by reference and has
    // to outlive the lambda.
    const auto inside = [&good, root](const std::string& part) { return good.substr(0, root) + part + good.substr(root); };
    const std::string markup = "约 " + std::to_string(kLongestXmlMarkup) + " 字节";
    // Sizes are in units of 2^20 bytes: 70 of them are 73400320 bytes, 11 are 11534336. The long
    // element name is "F" and kLongestXmlName more letters, one over the bound; the check after
    // the loop uses one letter fewer and must read.
    const struct {
        const char* name;
        std::string bytes;
        LandXmlFailureKind kind;
        std::string says;
    } cases[] = {
        {"a comment of 70 MB", inside("<!--" + std::string(std::size_t{70} << 20, 'c') + "-->"),
         LandXmlFailureKind::MarkupTooLong, markup},
        {"an attribute value of 11 MB", inside("<Feature name=\"" + std::string(std::size_t{11} << 20, 'a') + "\"/>"),
         LandXmlFailureKind::MarkupTooLong, markup},
        {"a CDATA section of 11 MB", inside("<Feature><![CDATA[" + std::string(std::size_t{11} << 20, 'd') + "]]></Feature>"),
         LandXmlFailureKind::MarkupTooLong, markup},
        {"an element name one past the bound", inside("<F" + std::string(kLongestXmlName, 'n') + "/>"),
         LandXmlFailureKind::NameTooLong, std::to_string(kLongestXmlName) + " 个字符"},
        {"mismatched tags", "<LandXML><Alignments></LandXML>", LandXmlFailureKind::NotXml, "开始标签与结束标签不配对"},
        {"content after the root", good + "<x/>", LandXmlFailureKind::NotXml, "根元素结束后还有内容"},
        {"a control character", inside("\x01"), LandXmlFailureKind::NotXml, "含有 XML 不允许的字符"},
        {"an attribute twice", inside("<Feature name=\"a\" name=\"b\"/>"), LandXmlFailureKind::NotXml,
         "同一个属性写了两次"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LandXmlRead read = readLandXmlText(c.bytes, "big.xml");
        ASSERT_TRUE(read.failure.has_value());
        const std::string text = landXmlFailureText(*read.failure);
        EXPECT_EQ(read.failure->kind(), c.kind) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // No word of the parser's own English.
        for (const char* english : {"Huge", "internal", "too", "found", "mismatch", "Extra", "Char"})
            EXPECT_EQ(text.find(english), std::string::npos) << text;
    }
    // An element name at the bound is read.
    EXPECT_FALSE(readLandXmlText(inside("<F" + std::string(kLongestXmlName - 1, 'n') + "/>"), "name.xml").failure);
}

TEST(LandXmlHostile, FilesThatAreNotThereOrNotFilesAreUnreadable)
{
    // The device is the case that matters for time: /dev/zero never reaches an end, so the reader
    // has to look at what kind of file it is before reading to the end of it.
    const struct {
        const char* name;
        std::string path;
        const char* says;
    } cases[] = {
        {"no such file", ::testing::TempDir() + "no-such-landxml.xml", "文件不存在"},
        {"a folder", ::testing::TempDir(), "文件夹"},
        {"an endless device", "/dev/zero", "不是普通文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LandXmlRead read = readLandXmlFile(c.path);
        ASSERT_TRUE(read.failure.has_value());
        EXPECT_EQ(read.failure->kind(), LandXmlFailureKind::UnreadableFile);
        EXPECT_NE(landXmlFailureText(*read.failure).find(c.says), std::string::npos)
            << landXmlFailureText(*read.failure);
    }
    // And a file that is there reads from disk as from memory.
    const std::string path = ::testing::TempDir() + "landxml_good.xml";
    {
        // Closed at the end of this block, which flushes the buffered bytes; reading earlier could
        // meet a file cut short.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const std::string good = goodFile();
        std::fwrite(good.data(), 1, good.size(), f);
        std::fclose(f);
    }
    const LandXmlRead read = readLandXmlFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(read.contents.has_value()) << landXmlFailureText(*read.failure);
    // The four elements of goodFile, so the road came through the disk whole.
    EXPECT_EQ(read.contents->alignments.front().alignment.elements.size(), 4u);
}

}  // namespace
}  // namespace tav::route
