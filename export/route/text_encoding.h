#pragma once

// The text of a file from outside as UTF-8: what a Chinese spreadsheet saves
// is UTF-8 (with or without a byte-order mark), GB18030 (the "CSV" of Excel
// and WPS on a Chinese Windows, GBK being a part of it), or UTF-16 with its
// byte-order mark ("Unicode text"). Decoding goes through the C library's
// iconv: no locale is consulted.

#include <optional>
#include <string>
#include <string_view>

namespace tav::route {

enum class TextEncoding { Utf8, Utf8WithBom, Gb18030, Utf16Le, Utf16Be };

struct DecodedText {
    std::string utf8;  // without any byte-order mark
    TextEncoding encoding = TextEncoding::Utf8;
};

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
[[nodiscard]] bool isWellFormedUtf8(std::string_view bytes) noexcept;

// The text as UTF-8, or nothing when it is none of the encodings above.
// The output is at most twice the input's size.
[[nodiscard]] std::optional<DecodedText> decodeText(std::string_view bytes);

}  // namespace tav::route
