#include "decoded_file_stream.h"

#include <cerrno>
#include <cstdint>
#include <string_view>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bounded_file.h"

namespace tav::route {

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

iconv_t converterOf(void* converter) { return static_cast<iconv_t>(converter); }

// Where the bytes stop being whole UTF-8 characters: before a lead byte at
// the end whose continuation bytes are still to come.
std::size_t wholeCharactersEnd(std::string_view bytes) noexcept
{
    std::size_t at = bytes.size();
    for (std::size_t back = 0; back < 3 && at > 0; ++back) {
        const auto c = static_cast<unsigned char>(bytes[at - 1]);
        if (c < 0x80) return bytes.size();
        --at;
        if (c >= 0xC0) {
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            return bytes.size() - at < length ? at : bytes.size();
        }
    }
    return bytes.size();
}

}  // namespace

DecodedFileStream::DecodedFileStream(const std::string& path, std::size_t maxBytes) : maxBytes_(maxBytes)
{
    // Non-blocking, so a pipe or a device with nothing to give never holds
    // the program; it is refused below as not a plain file.
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor_ < 0) {
        fail(Outcome::Unreadable, fileErrorReason(errno));
        return;
    }
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        fail(Outcome::Unreadable, fileErrorReason(errno));
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        fail(Outcome::Unreadable, fileErrorReason(EISDIR));
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        fail(Outcome::Unreadable, "不是普通文件");
        return;
    }
    if (static_cast<std::size_t>(status.st_size) > maxBytes_) {
        fail(Outcome::TooLarge, "文件太大");
        return;
    }
    if (findEncoding()) rewind();
}

DecodedFileStream::~DecodedFileStream()
{
    if (converter_) iconv_close(converterOf(converter_));
    if (descriptor_ >= 0) ::close(descriptor_);
}

void DecodedFileStream::fail(Outcome outcome, std::string reason)
{
    outcome_ = outcome;
    reason_ = std::move(reason);
}

bool DecodedFileStream::readRaw(std::string& bytes)
{
    bytes.resize(kBlockBytes);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(descriptor_, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail(Outcome::Unreadable, fileErrorReason(errno));
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        read_ += static_cast<std::size_t>(n);
        if (read_ > maxBytes_) {
            fail(Outcome::TooLarge, "文件太大");
            return false;
        }
    }
    bytes.resize(got);
    return true;
}

bool DecodedFileStream::decodeBlock(const std::string& raw, std::string& text, bool last)
{
    std::string_view bytes = raw;
    if (start_) {
        start_ = false;
        if (encoding_ == TextEncoding::Utf8WithBom) bytes.remove_prefix(kUtf8Bom.size());
        if (encoding_ == TextEncoding::Utf16Le || encoding_ == TextEncoding::Utf16Be) bytes.remove_prefix(2);
    }
    carried_.append(bytes);
    text.clear();
    if (encoding_ == TextEncoding::Utf8 || encoding_ == TextEncoding::Utf8WithBom) {
        const std::size_t whole = last ? carried_.size() : wholeCharactersEnd(carried_);
        if (!isWellFormedUtf8(std::string_view(carried_).substr(0, whole))) {
            fail(Outcome::UnknownEncoding);
            return false;
        }
        text.assign(carried_, 0, whole);
        carried_.erase(0, whole);
        return true;
    }
    // Two bytes of GB18030 become at most three of UTF-8, four at most four,
    // one ASCII byte one; two bytes of UTF-16 at most three.
    text.resize(carried_.size() * 2 + 16);
    char* in = carried_.data();
    std::size_t inLeft = carried_.size();
    char* out = text.data();
    std::size_t outLeft = text.size();
    const std::size_t done = iconv(converterOf(converter_), &in, &inLeft, &out, &outLeft);
    // A character cut off at the block's end waits for the next block.
    const bool cutOff = done == static_cast<std::size_t>(-1) && errno == EINVAL && !last;
    if ((done == static_cast<std::size_t>(-1) && !cutOff) || (last && inLeft != 0)) {
        fail(Outcome::UnknownEncoding);
        return false;
    }
    text.resize(text.size() - outLeft);
    carried_.erase(0, carried_.size() - inLeft);
    return true;
}

bool DecodedFileStream::findEncoding()
{
    if (!readRaw(raw_)) return false;
    const std::string_view first = raw_;
    if (first.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        encoding_ = TextEncoding::Utf8WithBom;
    } else if (first.substr(0, 2) == kUtf16LeBom || first.substr(0, 2) == kUtf16BeBom) {
        encoding_ = first.substr(0, 2) == kUtf16LeBom ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
    }
    // The whole file decoded once and the text thrown away: an encoding is
    // known only once every byte is of it.
    const auto decodesWhole = [this] {
        rewind();
        std::string text;
        while (next(text)) {
        }
        return outcome_ == Outcome::Open;
    };
    const auto useConverter = [this](const char* encoding) {
        const iconv_t converter = iconv_open("UTF-8", encoding);
        // iconv_open says it has no such conversion with (iconv_t) -1.
        if (reinterpret_cast<std::intptr_t>(converter) == -1) return false;
        converter_ = converter;
        return true;
    };
    if (encoding_ == TextEncoding::Utf16Le || encoding_ == TextEncoding::Utf16Be) {
        if (!useConverter(encoding_ == TextEncoding::Utf16Le ? "UTF-16LE" : "UTF-16BE")) {
            fail(Outcome::UnknownEncoding);
            return false;
        }
        return decodesWhole();
    }
    if (decodesWhole()) return true;
    if (encoding_ == TextEncoding::Utf8WithBom || outcome_ != Outcome::UnknownEncoding) return false;
    outcome_ = Outcome::Open;
    encoding_ = TextEncoding::Gb18030;
    if (!useConverter("GB18030")) {
        fail(Outcome::UnknownEncoding);
        return false;
    }
    return decodesWhole();
}

bool DecodedFileStream::next(std::string& text)
{
    while (outcome_ == Outcome::Open) {
        if (!readRaw(raw_)) return false;
        const bool last = raw_.empty();
        if (!decodeBlock(raw_, text, last)) return false;
        if (!text.empty()) return true;
        if (last) return false;
    }
    return false;
}

void DecodedFileStream::rewind()
{
    if (outcome_ != Outcome::Open) return;
    if (::lseek(descriptor_, 0, SEEK_SET) != 0) {
        fail(Outcome::Unreadable, fileErrorReason(errno));
        return;
    }
    read_ = 0;
    carried_.clear();
    start_ = true;
    if (converter_) iconv(converterOf(converter_), nullptr, nullptr, nullptr, nullptr);
}

bool StreamedRecords::refill()
{
    text_.erase(0, at_);
    at_ = 0;
    if (text_.size() > kLongestStreamedRecord) {
        tooLong_ = true;
        return false;
    }
    if (!stream_.next(block_)) {
        end_ = true;
        return true;
    }
    text_.append(block_);
    return true;
}

bool StreamedRecords::next(std::vector<std::string>& cells)
{
    for (;;) {
        // A record that runs to the end of the text read so far may go on
        // in the next block: it is read again once that is in.
        DelimitedRecords records(std::string_view(text_).substr(at_), delimiter_, maxCells_, record_);
        if (records.next(cells) && (end_ || !records.lastReachedEnd())) {
            at_ += records.position();
            record_ = records.recordNumber();
            cut_ = records.lastWasCut();
            return true;
        }
        if (end_ || !refill()) return false;
    }
}

char detectStreamDelimiter(DecodedFileStream& stream)
{
    std::string text;
    std::string block;
    char found = ',';
    for (;;) {
        if (!stream.next(block)) {
            found = detectDelimiter(text);
            break;
        }
        text.append(block);
        // The lines read whole so far: the last may go on in the next block.
        const std::size_t lineEnd = text.find_last_of("\r\n");
        if (lineEnd != std::string::npos) {
            if (const auto delimiter = detectDelimiterIfAny(std::string_view(text).substr(0, lineEnd + 1))) {
                found = *delimiter;
                break;
            }
        }
        if (text.size() > kLongestStreamedRecord) {
            found = detectDelimiter(text);
            break;
        }
    }
    stream.rewind();
    return found;
}

}  // namespace tav::route
