#pragma once

// A file from outside read whole, within a bound: refused by its size before
// any byte is read, and again when it grows past the bound while it is read;
// anything but a plain file (a folder, a device, a pipe that would block) is
// refused without waiting on it. The reasons are in Chinese words, from the
// system's error numbers, never from a locale. Toolkit-free, POSIX.

#include <cstddef>
#include <optional>
#include <string>

namespace tav::route {

struct BoundedFile {
    std::optional<std::string> bytes;  // the whole file, when it could be read
    std::string reason;                // why not: "文件不存在", "不是普通文件", ...
    bool tooLarge = false;             // the reason is the bound
};

[[nodiscard]] BoundedFile readBoundedFile(const std::string& path, std::size_t maxBytes);

// Why a file could not be opened or read, in the words above, from the
// system's error number.
[[nodiscard]] std::string fileErrorReason(int error);

}  // namespace tav::route
