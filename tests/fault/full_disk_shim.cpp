// A disk that fills up, preloaded into a test process (LD_PRELOAD): writes
// into files under one folder succeed until a number of bytes has been
// written, then the write that crosses it takes only the bytes up to it (a
// partial write, as a full disk gives) and every later write into the folder
// fails; or fsync, fdatasync or close of such a file fails. The fault is set
// through the environment, read on every call, so one test process can set
// and clear it between cases:
//
//   TAVRELOV_FAULT_FOLDER  files whose path begins with this folder (unset: no fault)
//   TAVRELOV_FAULT_CALL    write (the default), fsync or close
//   TAVRELOV_FAULT_ERRNO   ENOSPC (the default) or EIO
//   TAVRELOV_FAULT_AFTER   bytes written before the fault (write only; default 0)
//
// The bytes are counted over all files in the folder since the folder was
// last set (a changed folder starts the count again).
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteCall = ssize_t (*)(int, const void*, size_t);
using DescriptorCall = int (*)(int);

WriteCall real_write = nullptr;
DescriptorCall real_fsync = nullptr;
DescriptorCall real_fdatasync = nullptr;
DescriptorCall real_close = nullptr;

char counted_folder[PATH_MAX];
unsigned long long written_bytes = 0;

void find_real()
{
    if (real_write == nullptr) {
        real_write = reinterpret_cast<WriteCall>(dlsym(RTLD_NEXT, "write"));
        real_fsync = reinterpret_cast<DescriptorCall>(dlsym(RTLD_NEXT, "fsync"));
        real_fdatasync = reinterpret_cast<DescriptorCall>(dlsym(RTLD_NEXT, "fdatasync"));
        real_close = reinterpret_cast<DescriptorCall>(dlsym(RTLD_NEXT, "close"));
    }
}

// True when the fault is set for `call` and `fd` is a file in the folder.
bool faulty(int fd, const char* call)
{
    const char* folder = getenv("TAVRELOV_FAULT_FOLDER");
    if (folder == nullptr || *folder == '\0') return false;
    if (strcmp(folder, counted_folder) != 0) {
        snprintf(counted_folder, sizeof counted_folder, "%s", folder);
        written_bytes = 0;
    }
    const char* chosen = getenv("TAVRELOV_FAULT_CALL");
    if (chosen == nullptr || *chosen == '\0') chosen = "write";
    if (strcmp(chosen, call) != 0) return false;
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) return false;
    target[length] = '\0';
    const size_t prefix = strlen(folder);
    return strncmp(target, folder, prefix) == 0 && (target[prefix] == '/' || target[prefix] == '\0');
}

int fault_errno()
{
    const char* name = getenv("TAVRELOV_FAULT_ERRNO");
    return name != nullptr && strcmp(name, "EIO") == 0 ? EIO : ENOSPC;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size)
{
    find_real();
    if (!faulty(fd, "write")) return real_write(fd, data, size);
    const char* after = getenv("TAVRELOV_FAULT_AFTER");
    const unsigned long long limit = after != nullptr ? strtoull(after, nullptr, 10) : 0;
    if (written_bytes >= limit) {
        errno = fault_errno();
        return -1;
    }
    size_t allowed = size;
    if (written_bytes + size > limit) allowed = static_cast<size_t>(limit - written_bytes);
    const ssize_t taken = real_write(fd, data, allowed);
    if (taken > 0) written_bytes += static_cast<unsigned long long>(taken);
    return taken;
}

int fsync(int fd)
{
    find_real();
    if (faulty(fd, "fsync")) {
        errno = fault_errno();
        return -1;
    }
    return real_fsync(fd);
}

int fdatasync(int fd)
{
    find_real();
    if (faulty(fd, "fsync")) {
        errno = fault_errno();
        return -1;
    }
    return real_fdatasync(fd);
}

int close(int fd)
{
    find_real();
    if (faulty(fd, "close")) {
        real_close(fd);
        errno = fault_errno();
        return -1;
    }
    return real_close(fd);
}

}  // extern "C"
