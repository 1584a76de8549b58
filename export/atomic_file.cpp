#include "atomic_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <optional>
#include <string_view>

#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tav {

namespace {

std::string numberText(long long value)
{
    // The longest value, -9223372036854775808, has 20 characters, so 24 are enough and the error
    // result can be ignored.
    std::array<char, 24> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    (void)error;
    return {digits.data(), end};
}

// The step in words, for what() (the user is told the reason, not the step).
const char* stepWord(WriteStep step) noexcept
{
    switch (step) {
    case WriteStep::CheckingTarget: return "checking the target";
    case WriteStep::CreatingTemporary: return "creating the temporary file";
    case WriteStep::OpeningTarget: return "opening the target";
    case WriteStep::Writing: return "writing";
    case WriteStep::Syncing: return "flushing to disk";
    case WriteStep::CheckingSize: return "checking the written size";
    case WriteStep::Closing: return "closing";
    case WriteStep::Replacing: return "replacing the target";
    case WriteStep::SyncingFolder: return "flushing the folder";
    }
    return "";
}

// The folder of a path ("." for a bare name) and its last part.
std::pair<std::string, std::string> splitPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {".", path};
    // Without this case /keep.dat would give an empty folder name, which cannot be opened; it
    // gives / and keep.dat.
    if (slash == 0) return {"/", path.substr(1)};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Six letters for the temporary name, different on every call and in every
// process (mixed from a counter, the process and the clock).
std::string temporaryLetters()
{
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t x = counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL;
    x ^= static_cast<std::uint64_t>(::getpid()) << 32U;
    x ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // splitmix64's finaliser
    x = (x ^ (x >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27U)) * 0x94D049BB133111EBULL;
    x ^= x >> 31U;
    constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string letters;
    for (int i = 0; i < 6; ++i) {
        // Each round takes one base-62 digit of x and divides it away. Six digits allow about 57
        // billion names, so a clash is rare but possible, and the constructor's loop tries again
        // on one.
        letters += alphabet[x % alphabet.size()];
        x /= alphabet.size();
    }
    return letters;
}

// The descriptor a path names when it names one of this process's own open
// descriptors: /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N,
// /proc/thread-self/fd/N or /proc/PID/fd/N with this process's PID.
std::optional<int> ownDescriptorOf(std::string_view path)
{
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    std::string_view rest;
    bool found = false;
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
        if (path.starts_with(prefix)) {
            rest = path.substr(prefix.size());
            found = true;
            break;
        }
    }
    if (!found) {
        constexpr std::string_view kProc = "/proc/";
        if (!path.starts_with(kProc)) return std::nullopt;
        rest = path.substr(kProc.size());
        long long process = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), process);
        if (error != std::errc() || process != static_cast<long long>(::getpid())) return std::nullopt;
        rest = rest.substr(static_cast<std::size_t>(end - rest.data()));
        if (!rest.starts_with("/fd/")) return std::nullopt;
        rest.remove_prefix(4);
    }
    int descriptor = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), descriptor);
    if (rest.empty() || error != std::errc() || end != rest.data() + rest.size() || descriptor < 0) {
        return std::nullopt;
    }
    return descriptor;
}

// Where a path leads once the symbolic links of its last part are followed,
// as opening it would: the file to replace or write (a dangling link's
// target is created), or one of the program's own descriptors.
struct Resolved {
    std::string path;
    std::optional<int> descriptor;
    int systemError = 0;
};

Resolved resolvedTarget(std::string path)
{
    constexpr int kMostLinks = 40;  // as the system follows them
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        if (const auto descriptor = ownDescriptorOf(path)) return {std::move(path), descriptor, 0};
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {std::move(path), std::nullopt, 0};
        std::string text(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0) return {std::move(path), std::nullopt, errno};
        if (static_cast<std::size_t>(length) >= text.size()) return {std::move(path), std::nullopt, ENAMETOOLONG};
        text.resize(static_cast<std::size_t>(length));
        if (text.empty()) return {std::move(path), std::nullopt, ENOENT};
        // A relative link is read from the link's own folder.
        if (text.front() != '/') text.insert(0, splitPath(path).first + '/');
        path = std::move(text);
    }
    return {std::move(path), std::nullopt, ELOOP};
}

// Writing into a pipe or a socket whose reader has gone raises SIGPIPE,
// which would end the program (a window with unsaved work, too). While the
// writer writes into such a target the signal is held back in this thread
// and, if it came, taken, so that the write fails with EPIPE and is reported
// as any other failure.
class HeldBackBrokenPipe {
public:
    HeldBackBrokenPipe()
    {
        ::sigemptyset(&brokenPipe_);
        ::sigaddset(&brokenPipe_, SIGPIPE);
        sigset_t pending;
        ::sigemptyset(&pending);
        alreadyPending_ = ::sigpending(&pending) == 0 && ::sigismember(&pending, SIGPIPE) == 1;
        ::pthread_sigmask(SIG_BLOCK, &brokenPipe_, &previous_);
    }
    ~HeldBackBrokenPipe()
    {
        sigset_t pending;
        ::sigemptyset(&pending);
        if (!alreadyPending_ && ::sigpending(&pending) == 0 && ::sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            while (::sigtimedwait(&brokenPipe_, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    HeldBackBrokenPipe(const HeldBackBrokenPipe&) = delete;
    HeldBackBrokenPipe& operator=(const HeldBackBrokenPipe&) = delete;
    HeldBackBrokenPipe(HeldBackBrokenPipe&&) = delete;
    HeldBackBrokenPipe& operator=(HeldBackBrokenPipe&&) = delete;

private:
    sigset_t brokenPipe_{};
    sigset_t previous_{};
    bool alreadyPending_ = false;
};

}  // namespace

WriteFailure::WriteFailure(WriteFailureKind kind, WriteStep step, std::string path, int systemError)
    : kind_(kind), step_(step), path_(std::move(path)), systemError_(systemError)
{
    // Built here, from path_ because path has been moved from, so that what() can hand out a
    // pointer without allocating.
    what_ = "cannot write " + path_ + " (" + stepWord(step_) + "): error " + numberText(systemError_);
}

const char* WriteFailure::what() const noexcept { return what_.c_str(); }

WriteFailureKind writeFailureKindOf(int systemError) noexcept
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT: return WriteFailureKind::DiskFull;
    case EFBIG: return WriteFailureKind::FileTooLarge;
    case EROFS: return WriteFailureKind::ReadOnlyFileSystem;
    case EACCES:
    case EPERM: return WriteFailureKind::NoPermission;
    case ENAMETOOLONG: return WriteFailureKind::NameTooLong;
    case ENOENT:
    case ENOTDIR: return WriteFailureKind::NoSuchFolder;
    case EIO: return WriteFailureKind::InputOutput;
    case EISDIR: return WriteFailureKind::TargetIsFolder;
    case EPIPE: return WriteFailureKind::ReaderClosed;
    default: return WriteFailureKind::Other;
    }
}

std::string writeFailureReason(const WriteFailure& failure)
{
    switch (failure.kind()) {
    case WriteFailureKind::DiskFull: return "磁盘已满";
    case WriteFailureKind::FileTooLarge: return "文件太大，文件系统容纳不下";
    case WriteFailureKind::ReadOnlyFileSystem: return "只读文件系统";
    case WriteFailureKind::NoPermission: return "没有权限";
    case WriteFailureKind::NameTooLong: return "文件名太长";
    case WriteFailureKind::NoSuchFolder: return "文件夹不存在";
    case WriteFailureKind::InputOutput: return "输入/输出错误";
    case WriteFailureKind::TargetIsFolder: return "目标是文件夹";
    case WriteFailureKind::ReadOnlyFile: return "只读文件";
    case WriteFailureKind::ReadOnlyFolder: return "只读文件夹";
    case WriteFailureKind::ReaderClosed: return "读取的一方已关闭";
    case WriteFailureKind::SizeMismatch: return "写入的大小与应写的不符";
    case WriteFailureKind::Other: {
        const char* name = ::strerrorname_np(failure.systemError());
        std::string reason = "系统错误 ";
        if (name != nullptr) reason += std::string(name) + "（" + numberText(failure.systemError()) + "）";
        else reason += numberText(failure.systemError());
        return reason;
    }
    }
    return "系统错误 " + numberText(failure.systemError());
}

std::string writeFailureText(const WriteFailure& failure)
{
    return "无法写入文件“" + failure.path() + "”：" + writeFailureReason(failure);
}

void writeFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFile file(path);
    file.append(bytes);
    file.commit();
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path))
{
    if (path_.empty()) fail(WriteFailureKind::NoSuchFolder, WriteStep::CheckingTarget, ENOENT);
    if (path_.back() == '/') fail(WriteFailureKind::TargetIsFolder, WriteStep::CheckingTarget, EISDIR);

    Resolved resolved = resolvedTarget(path_);
    if (resolved.systemError != 0) {
        fail(writeFailureKindOf(resolved.systemError), WriteStep::CheckingTarget, resolved.systemError);
    }
    target_ = std::move(resolved.path);
    gathered_.reserve(kAtomicFileBufferSize);

    if (resolved.descriptor) {
        // One of the program's own descriptors (standard output, mostly):
        // written through a copy of it, so that it stays open and keeps its
        // place in the file, whatever the file is.
        direct_ = true;
        descriptor_ = ::fcntl(*resolved.descriptor, F_DUPFD_CLOEXEC, 0);
        if (descriptor_ < 0) failWithErrno(WriteStep::OpeningTarget);
        const int flags = ::fcntl(descriptor_, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
            fail(WriteFailureKind::NoPermission, WriteStep::OpeningTarget, EBADF);
        }
        return;
    }

    struct stat existing {};
    if (::stat(target_.c_str(), &existing) != 0) {
        if (errno != ENOENT) failWithErrno(WriteStep::CheckingTarget);
        createTemporary(false, 0);
        return;
    }
    if (S_ISDIR(existing.st_mode)) fail(WriteFailureKind::TargetIsFolder, WriteStep::CheckingTarget, EISDIR);
    // Read-only by its mode is read-only for root too, who the system
    // would let write anything; a file the system does not let this user
    // write (another's, or immutable) is not replaced behind their back.
    if ((existing.st_mode & S_IWUSR) == 0) fail(WriteFailureKind::ReadOnlyFile, WriteStep::CheckingTarget, 0);
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) failWithErrno(WriteStep::CheckingTarget);
    if (S_ISREG(existing.st_mode)) {
        createTemporary(true, existing.st_mode & 07777U);
    } else {
        openDirectly(existing.st_mode & S_IFMT);
    }
}

void AtomicFile::createTemporary(bool replacing, unsigned replacedMode)
{
    // The folder is held open: the temporary file is created, renamed and
    // removed in this folder even if its path changes meanwhile.
    auto [folder, name] = splitPath(target_);
    name_ = std::move(name);
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) failWithErrno(WriteStep::CreatingTemporary);
    struct stat folderStatus {};
    if (::fstat(folder_, &folderStatus) == 0 && (folderStatus.st_mode & S_IWUSR) == 0) {
        fail(WriteFailureKind::ReadOnlyFolder, WriteStep::CheckingTarget, 0);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = ".tv" + temporaryLetters();
        descriptor_ = ::openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ >= 0 || errno != EEXIST) break;
    }
    if (descriptor_ < 0) {
        const int error = errno;
        temporary_.clear();
        fail(writeFailureKindOf(error), WriteStep::CreatingTemporary, error);
    }
    if (replacing) {
        // The old target's permissions stay on the new file. Best effort: a
        // file system without modes keeps its own.
        (void)::fchmod(descriptor_, static_cast<mode_t>(replacedMode));
    }
}

void AtomicFile::openDirectly(unsigned fileType)
{
    direct_ = true;
    if (fileType == S_IFSOCK) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (target_.size() >= sizeof address.sun_path) {
            fail(WriteFailureKind::NameTooLong, WriteStep::OpeningTarget, ENAMETOOLONG);
        }
        std::memcpy(address.sun_path, target_.c_str(), target_.size() + 1);
        descriptor_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (descriptor_ < 0) failWithErrno(WriteStep::OpeningTarget);
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket call's own address type
        if (::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            failWithErrno(WriteStep::OpeningTarget);
        }
        return;
    }
    // A named pipe waits here for its reader, as a shell's > does.
    do {
        descriptor_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (descriptor_ < 0 && errno == EINTR);
    if (descriptor_ < 0) failWithErrno(WriteStep::OpeningTarget);
}

AtomicFile::~AtomicFile()
{
    if (state_ == State::Open) abandon();
    // A commit leaves the folder open, so it is closed here; abandon would have set it to -1.
    if (folder_ >= 0) ::close(folder_);
}

void AtomicFile::failWithErrno(WriteStep step)
{
    const int error = errno;
    fail(writeFailureKindOf(error), step, error);
}

// abandon turns Open into Abandoned, so Failed has to be set after it. The stored copy is what
// later calls to append and commit throw.
void AtomicFile::fail(WriteFailureKind kind, WriteStep step, int systemError)
{
    abandon();
    state_ = State::Failed;
    WriteFailure failure(kind, step, path_, systemError);
    failure_ = std::make_exception_ptr(failure);
    throw failure;
}

// May be called in any state and more than once, since each resource is marked as gone when it is
// released. The temporary file goes before the folder is closed, because unlinkat needs the
// folder's descriptor.
void AtomicFile::abandon() noexcept
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlinkat(folder_, temporary_.c_str(), 0);
        temporary_.clear();
    }
    if (folder_ >= 0) {
        ::close(folder_);
        folder_ = -1;
    }
    gathered_.clear();
    if (state_ == State::Open) state_ = State::Abandoned;
}

void AtomicFile::writeAll(const char* data, std::size_t size)
{
    std::optional<HeldBackBrokenPipe> heldBack;
    if (direct_) heldBack.emplace();
    while (size > 0) {
        const ssize_t taken = ::write(descriptor_, data, size);
        if (taken < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            fail(writeFailureKindOf(error), WriteStep::Writing, error);
        }
        if (taken == 0) fail(WriteFailureKind::DiskFull, WriteStep::Writing, ENOSPC);
        const auto count = static_cast<std::size_t>(taken);
        data += count;
        size -= count;
        written_ += count;
    }
}

void AtomicFile::writeGathered()
{
    writeAll(gathered_.data(), gathered_.size());
    gathered_.clear();
}

void AtomicFile::append(std::string_view bytes)
{
    if (state_ == State::Failed) std::rethrow_exception(failure_);
    // After a commit or an abandon, further bytes are dropped silently and not counted.
    if (state_ != State::Open) return;
    appended_ += bytes.size();
    if (gathered_.size() + bytes.size() <= kAtomicFileBufferSize) {
        gathered_.append(bytes);
        return;
    }
    // The gathered bytes go first to keep the order. With 60,000 gathered and 10,000 arriving, the
    // sum passes 65,536, so the 60,000 are written and the 10,000 gathered; a chunk of 65,536 or
    // more goes straight to the file.
    writeGathered();
    if (bytes.size() >= kAtomicFileBufferSize) {
        writeAll(bytes.data(), bytes.size());
    } else {
        gathered_.append(bytes);
    }
}

void AtomicFile::commitDirect()
{
    writeGathered();
    while (::fsync(descriptor_) != 0) {
        if (errno == EINTR) continue;
        // A pipe, a socket and most devices hold nothing to flush.
        if (errno == EINVAL || errno == EROFS) break;
        failWithErrno(WriteStep::Syncing);
    }
    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0 && errno != EINTR) failWithErrno(WriteStep::Closing);
    state_ = State::Committed;
}

void AtomicFile::commit()
{
    if (state_ == State::Failed) std::rethrow_exception(failure_);
    if (state_ != State::Open) return;
    if (direct_) {
        commitDirect();
        return;
    }
    writeGathered();

    while (::fsync(descriptor_) != 0) {
        if (errno == EINTR) continue;
        // A file that cannot be flushed at all (EINVAL) has still taken its bytes.
        if (errno == EINVAL) break;
        const int error = errno;
        fail(writeFailureKindOf(error), WriteStep::Syncing, error);
    }

    struct stat written {};
    if (::fstat(descriptor_, &written) != 0) {
        const int error = errno;
        fail(writeFailureKindOf(error), WriteStep::CheckingSize, error);
    }
    if (static_cast<std::uint64_t>(written.st_size) != written_ || written_ != appended_) {
        fail(WriteFailureKind::SizeMismatch, WriteStep::CheckingSize, 0);
    }

    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0 && errno != EINTR) {
        const int error = errno;
        fail(writeFailureKindOf(error), WriteStep::Closing, error);
    }

    if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
        const int error = errno;
        fail(writeFailureKindOf(error), WriteStep::Replacing, error);
    }
    temporary_.clear();
    state_ = State::Committed;

    // The rename is made lasting by flushing the folder. The new file is
    // complete by now; a folder that cannot be flushed is still reported.
    const int folder = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        int result = 0;
        while ((result = ::fsync(folder)) != 0 && errno == EINTR) {
        }
        const int error = result != 0 ? errno : 0;
        ::close(folder);
        if (result != 0 && error != EINVAL) {
            state_ = State::Failed;
            WriteFailure failure(writeFailureKindOf(error), WriteStep::SyncingFolder, path_, error);
            failure_ = std::make_exception_ptr(failure);
            throw failure;
        }
    }
}

}  // namespace tav
