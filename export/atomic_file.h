#pragma once

// The one writer of every file the user asks for: point files, PDF, the
// plan's PNG and SVG, print to a file, the route's tables and LandXML.
//
// A file is written beside its target under a short temporary name
// (".tv" and six letters, so a target whose name is as long as the folder
// allows can still be replaced), every write checked and repeated until all
// its bytes are taken, flushed to the disk, its size checked against what was
// written, and only then renamed over the target; the folder is then flushed
// too. On any failure the temporary file is removed and the old target stays
// as it was, byte for byte; one WriteFailure is thrown, naming the path, the
// step and the system's reason.
//
// Only a regular file is replaced. A target that is something else is
// written into as it stands, every write and the close checked, and never
// renamed over: a named pipe, a character or block device (/dev/null takes
// the bytes, /dev/full says 磁盘已满), a socket (connected to), and a name of
// one of the program's own open descriptors (/dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N), written through that descriptor as it was
// opened (a shell's >> still appends). A symbolic link is followed to the
// file it names, which is replaced (or created) while the link stays.
//
// Read-only is read-only for every user, root included: a file whose mode
// has no write bit for its owner, or a folder without one for a new or
// replaced file, is refused before any byte is written (只读文件,
// 只读文件夹), as is a file the system would not let this user write.
//
// POSIX only, toolkit-free. Paths are the file system's bytes (UTF-8 on the
// machines this runs on).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace tav {

// Why a file could not be written, by the system's reason.
enum class WriteFailureKind {
    DiskFull,            // ENOSPC, EDQUOT: no room left on the disk or in the quota
    FileTooLarge,        // EFBIG: larger than the file system takes
    ReadOnlyFileSystem,  // EROFS
    NoPermission,        // EACCES, EPERM: the folder or the file may not be written (also an immutable file)
    NameTooLong,         // ENAMETOOLONG
    NoSuchFolder,        // ENOENT, ENOTDIR: the folder is not there
    InputOutput,         // EIO: the device failed
    TargetIsFolder,      // EISDIR: the name is that of a folder
    ReadOnlyFile,        // the target's mode has no write bit for its owner
    ReadOnlyFolder,      // the folder's mode has no write bit for its owner
    ReaderClosed,        // EPIPE: the pipe's or socket's reader has gone
    SizeMismatch,        // the file on disk is not as long as what was written
    Other,               // any other system reason: its error number is kept
};

// What the writer was doing when it failed.
enum class WriteStep {
    CheckingTarget,     // looking at the target before writing
    CreatingTemporary,  // creating the temporary file in the target's folder
    OpeningTarget,      // opening a target written into directly (a pipe, a device, a socket)
    Writing,            // writing bytes to the temporary file (or into the target)
    Syncing,            // flushing the temporary file (or the target) to the disk
    CheckingSize,       // comparing the size on disk with the bytes written
    Closing,            // closing the temporary file
    Replacing,          // renaming the temporary file over the target
    SyncingFolder,      // flushing the folder after the rename (the target is replaced by then)
};

// The one failure of a write, thrown where it arises.
class WriteFailure : public std::exception {
public:
    WriteFailure(WriteFailureKind kind, WriteStep step, std::string path, int systemError);
    [[nodiscard]] WriteFailureKind kind() const noexcept { return kind_; }
    [[nodiscard]] WriteStep step() const noexcept { return step_; }
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    // The error number the failing call left (0 for SizeMismatch,
    // ReadOnlyFile and ReadOnlyFolder: the writer's own rules).
    [[nodiscard]] int systemError() const noexcept { return systemError_; }
    [[nodiscard]] const char* what() const noexcept override;

private:
    WriteFailureKind kind_;
    WriteStep step_;
    std::string path_;
    int systemError_;
    std::string what_;
};

// The kind of a system error number.
[[nodiscard]] WriteFailureKind writeFailureKindOf(int systemError) noexcept;

// The reason in Chinese words: "磁盘已满", "只读文件系统", "只读文件", "没有权限",
// "文件名太长", "文件夹不存在", "输入/输出错误", …; for Other the error's
// symbolic name and number, "系统错误 EXDEV（18）". Never "Unknown error".
[[nodiscard]] std::string writeFailureReason(const WriteFailure& failure);

// The sentence for the user: "无法写入文件“/mnt/full/keep.dat”：磁盘已满".
[[nodiscard]] std::string writeFailureText(const WriteFailure& failure);

// How many bytes the streaming writer gathers before it writes them.
inline constexpr std::size_t kAtomicFileBufferSize = std::size_t{64} * 1024;

// Writes the whole file at once.
void writeFileAtomically(const std::string& path, std::string_view bytes);

// The streaming form, for a file made in pieces (a 300,000-stake CSV, a PDF
// painted page by page): open, append chunks, then commit or abandon. A
// writer destroyed without commit abandons. After a failure the writer is
// abandoned and any later append or commit throws the same failure again.
class AtomicFile {
public:
    // Checks the target and creates the temporary file (or opens a target
    // that is written into directly); throws WriteFailure.
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    AtomicFile(AtomicFile&&) = delete;
    AtomicFile& operator=(AtomicFile&&) = delete;

    void append(std::string_view bytes);
    // Writes what is gathered, flushes, checks the size and replaces the
    // target. Throws WriteFailure; the old target is then kept. A target
    // written into directly is flushed where it can be and closed.
    void commit();
    // Removes the temporary file; the old target is kept. Never throws.
    void abandon() noexcept;
    // True when the target is written into as it stands (a pipe, a device,
    // a socket, an open descriptor) rather than replaced.
    [[nodiscard]] bool writesDirectly() const noexcept { return direct_; }

    // The target's path as given.
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    // The bytes appended so far.
    [[nodiscard]] std::uint64_t size() const noexcept { return appended_; }
    [[nodiscard]] bool committed() const noexcept { return state_ == State::Committed; }

private:
    enum class State { Open, Committed, Abandoned, Failed };

    void writeGathered();
    void writeAll(const char* data, std::size_t size);
    void openDirectly(unsigned fileType);
    void createTemporary(bool replacing, unsigned replacedMode);
    void commitDirect();
    [[noreturn]] void fail(WriteFailureKind kind, WriteStep step, int systemError);
    [[noreturn]] void failWithErrno(WriteStep step);

    std::string path_;         // as given, for the messages
    std::string target_;       // where the file goes (a symbolic link's target)
    std::string name_;         // the target's name in its folder
    std::string temporary_;    // the temporary file's name in that folder
    int folder_ = -1;          // the target's folder, held open
    int descriptor_ = -1;
    bool direct_ = false;        // written into as it stands, not replaced
    std::string gathered_;
    std::uint64_t appended_ = 0;
    std::uint64_t written_ = 0;
    State state_ = State::Open;
    std::exception_ptr failure_;
};

}  // namespace tav
