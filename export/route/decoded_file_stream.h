#pragma once

// A text file from outside read a block at a time as UTF-8, so that a file
// of a million points costs a block of memory, not the file: the refusals of
// readBoundedFile (not a plain file, beyond the bound, growing past it while
// read) and the encodings of decodeText, decided as decodeText decides them
// on the whole text, by a first pass over the whole file. The text can be
// read again from its start. Toolkit-free, POSIX, iconv.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "delimited_text.h"
#include "text_encoding.h"

namespace tav::route {

class DecodedFileStream {
public:
    enum class Outcome {
        Open,             // readable so far
        Unreadable,       // cannot be opened or read: reason()
        TooLarge,         // beyond the bound, or grew past it
        UnknownEncoding,  // none of decodeText's encodings (or no longer, when it changed while read)
    };

    // Opens the file and reads it through once to find its encoding.
    DecodedFileStream(const std::string& path, std::size_t maxBytes);
    ~DecodedFileStream();
    DecodedFileStream(const DecodedFileStream&) = delete;
    DecodedFileStream& operator=(const DecodedFileStream&) = delete;
    DecodedFileStream(DecodedFileStream&&) = delete;
    DecodedFileStream& operator=(DecodedFileStream&&) = delete;

    [[nodiscard]] Outcome outcome() const noexcept { return outcome_; }
    [[nodiscard]] const std::string& reason() const noexcept { return reason_; }
    [[nodiscard]] TextEncoding encoding() const noexcept { return encoding_; }

    // The next block of the text in `text` (its old contents replaced);
    // false at the end, or when reading failed (outcome() says why).
    bool next(std::string& text);
    // Back to the text's start.
    void rewind();

private:
    bool readRaw(std::string& bytes);
    bool decodeBlock(const std::string& raw, std::string& text, bool last);
    void fail(Outcome outcome, std::string reason = {});
    [[nodiscard]] bool findEncoding();

    int descriptor_ = -1;
    std::size_t maxBytes_ = 0;
    std::size_t read_ = 0;  // bytes read since the start
    Outcome outcome_ = Outcome::Open;
    std::string reason_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    void* converter_ = nullptr;  // iconv's, for GB18030 and UTF-16
    std::string raw_;
    std::string carried_;  // the start of a character a block cut off
    bool start_ = true;    // the next block is the file's first (its byte-order mark skipped)
};

// The records of a DecodedFileStream one after the other, as
// DelimitedRecords reads them from the whole text (the same cells, the same
// numbers), holding the unread part of one block and the record being read.
// A record longer than kLongestStreamedRecord is not read: next() stops and
// recordTooLong() says so.
inline constexpr std::size_t kLongestStreamedRecord = std::size_t{16} << 20;  // 16 MiB

class StreamedRecords {
public:
    StreamedRecords(DecodedFileStream& stream, char delimiter, std::size_t maxCells) noexcept
        : stream_(stream), delimiter_(delimiter), maxCells_(maxCells)
    {
    }
    bool next(std::vector<std::string>& cells);
    [[nodiscard]] int recordNumber() const noexcept { return record_; }
    [[nodiscard]] bool lastWasCut() const noexcept { return cut_; }
    [[nodiscard]] bool recordTooLong() const noexcept { return tooLong_; }

private:
    bool refill();

    DecodedFileStream& stream_;
    char delimiter_;
    std::size_t maxCells_;
    std::string text_;
    std::size_t at_ = 0;
    std::string block_;
    bool end_ = false;
    int record_ = 0;
    bool cut_ = false;
    bool tooLong_ = false;
};

// The delimiter detectDelimiter finds in the whole text, from the stream's
// first lines: read until a line has one, at most kLongestStreamedRecord
// bytes of them. The stream is rewound after.
[[nodiscard]] char detectStreamDelimiter(DecodedFileStream& stream);

}  // namespace tav::route
