#include "text_encoding.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iconv.h>

namespace tav::route {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Converts the whole of `bytes` from `encoding` to UTF-8, or nothing at the
// first byte sequence that is not of that encoding.
std::optional<std::string> convertToUtf8(std::string_view bytes, const char* encoding)
{
    const iconv_t converter = iconv_open("UTF-8", encoding);
    // iconv_open says it has no such conversion with (iconv_t) -1.
    if (reinterpret_cast<std::intptr_t>(converter) == -1) return std::nullopt;
    // Two bytes of GB18030 become at most three of UTF-8, four at most four,
    // one ASCII byte one; two bytes of UTF-16 at most three.
    std::string out(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(converter, &in, &inLeft, &outAt, &outLeft);
    const bool complete = done != static_cast<std::size_t>(-1) && inLeft == 0;
    iconv_close(converter);
    if (!complete) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

bool isWellFormedUtf8(std::string_view bytes) noexcept
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;   // overlong
            if (c == 0xED) high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;   // overlong
            if (c == 0xF4) high = 0x8F;  // beyond U+10FFFF
        } else {
            return false;
        }
        if (n - i < length) return false;
        if (s[i + 1] < low || s[i + 1] > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

std::optional<DecodedText> decodeText(std::string_view bytes)
{
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        const std::string_view rest = bytes.substr(kUtf8Bom.size());
        if (!isWellFormedUtf8(rest)) return std::nullopt;
        return DecodedText{std::string(rest), TextEncoding::Utf8WithBom};
    }
    if (bytes.substr(0, 2) == kUtf16LeBom || bytes.substr(0, 2) == kUtf16BeBom) {
        const bool little = bytes.substr(0, 2) == kUtf16LeBom;
        auto text = convertToUtf8(bytes.substr(2), little ? "UTF-16LE" : "UTF-16BE");
        if (!text) return std::nullopt;
        return DecodedText{std::move(*text), little ? TextEncoding::Utf16Le : TextEncoding::Utf16Be};
    }
    if (isWellFormedUtf8(bytes)) return DecodedText{std::string(bytes), TextEncoding::Utf8};
    auto text = convertToUtf8(bytes, "GB18030");
    if (!text) return std::nullopt;
    return DecodedText{std::move(*text), TextEncoding::Gb18030};
}

}  // namespace tav::route
