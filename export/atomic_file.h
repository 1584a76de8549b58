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
    SizeMismatch,        // the file on disk is not as long as what was written
    Other,               // any other system reason: its error number is kept
};

// What the writer was doing when it failed.
enum class WriteStep {
    CheckingTarget,     // looking at the target before writing
    CreatingTemporary,  // creating the temporary file in the target's folder
    Writing,            // writing bytes to the temporary file
    Syncing,            // flushing the temporary file to the disk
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
    // The error number the failing call left (0 for SizeMismatch).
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

// The reason in Chinese words: "磁盘已满", "只读文件系统", "没有权限",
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
    // Checks the target and creates the temporary file; throws WriteFailure.
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    AtomicFile(AtomicFile&&) = delete;
    AtomicFile& operator=(AtomicFile&&) = delete;

    void append(std::string_view bytes);
    // Writes what is gathered, flushes, checks the size and replaces the
    // target. Throws WriteFailure; the old target is then kept.
    void commit();
    // Removes the temporary file; the old target is kept. Never throws.
    void abandon() noexcept;

    // The target's path as given.
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    // The bytes appended so far.
    [[nodiscard]] std::uint64_t size() const noexcept { return appended_; }
    [[nodiscard]] bool committed() const noexcept { return state_ == State::Committed; }

private:
    enum class State { Open, Committed, Abandoned, Failed };

    void writeGathered();
    void writeAll(const char* data, std::size_t size);
    [[noreturn]] void fail(WriteFailureKind kind, WriteStep step, int systemError);

    std::string path_;         // as given, for the messages
    std::string target_;       // where the file goes (a symbolic link's target)
    std::string name_;         // the target's name in its folder
    std::string temporary_;    // the temporary file's name in that folder
    int folder_ = -1;          // the target's folder, held open
    int descriptor_ = -1;
    bool replacesFile_ = false;
    unsigned replacedMode_ = 0;  // the old target's permissions, kept on the new file
    std::string gathered_;
    std::uint64_t appended_ = 0;
    std::uint64_t written_ = 0;
    State state_ = State::Open;
    std::exception_ptr failure_;
};

}  // namespace tav
