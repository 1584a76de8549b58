#include "bounded_file.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::route {

std::string fileErrorReason(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "文件不存在";
    case EACCES:
    case EPERM:
        return "没有读取权限";
    case EISDIR:
        return "是文件夹，不是文件";
    case ENAMETOOLONG:
        return "文件名太长";
    case EIO:
        return "输入/输出错误";
    default:
        return "系统错误号 " + std::to_string(error);
    }
}

namespace {

std::string reasonOf(int error) { return fileErrorReason(error); }

BoundedFile refused(std::string reason, bool tooLarge = false) { return {std::nullopt, std::move(reason), tooLarge}; }

}  // namespace

BoundedFile readBoundedFile(const std::string& path, std::size_t maxBytes)
{
    // Non-blocking, so a pipe or a device with nothing to give never holds
    // the program; it is refused below as not a plain file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return refused(reasonOf(errno));
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* open) { ::close(*open); });
    struct stat status {};
    if (::fstat(fd, &status) != 0) return refused(reasonOf(errno));
    if (S_ISDIR(status.st_mode)) return refused(reasonOf(EISDIR));
    if (!S_ISREG(status.st_mode)) return refused("不是普通文件");
    if (static_cast<std::size_t>(status.st_size) > maxBytes) return refused("文件太大", true);
    // One byte past the size, to see a file that grows while it is read.
    std::string bytes(std::min(static_cast<std::size_t>(status.st_size), maxBytes) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(reasonOf(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > maxBytes) return refused("文件太大", true);
        if (got == bytes.size()) bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
    }
    bytes.resize(got);
    return {std::move(bytes), {}, false};
}

}  // namespace tav::route
