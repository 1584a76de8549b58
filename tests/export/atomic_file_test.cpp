// The one writer: whole files and streamed ones written completely, the old
// target kept byte for byte and no temporary left on every failure it can be
// made to meet without a full disk (tests/fault fills the disk), and the
// reasons in Chinese words.

#include "atomic_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tav {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file, so tests that
// care whether a file exists also look at names() or its status.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes in place without the writer under test. Truncating an existing file keeps its inode and
// its mode, so a mode set earlier by chmod still holds after new contents are put in.
void writePlain(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Bytes that show a lost, repeated or reordered chunk.
std::string patterned(std::size_t size)
{
    std::string bytes(size, '\0');
    // The step of 7 runs through all 26 letters, and i / 251 shifts the sequence by one every 251
    // bytes: byte 250 is 'I', byte 251 is 'Q' where the plain sequence would give 'P'. The whole
    // pattern repeats only after 251 * 26 = 6526 bytes, so data displaced by 4096 bytes is 10 or
    // 11 letters off and the comparison fails.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
    return bytes;
}

// A fresh folder per test, removed afterwards.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp() overwrites the six X characters in place, so it needs a writable string of our
        // own, and that string then holds the real path.
        std::string pattern = (fs::temp_directory_path() / "atomic_file_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Reached only when the folder was made. A fatal failure in SetUp() skips the test body
        // but still runs TearDown(), which then works on an empty path and ignores the errors.
        folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // A test can stop while the folder is still at mode 0555, and entries cannot be removed
        // from a folder without write permission, so the owner's rights are put back first.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }

    // The names in the folder, to see that no temporary file was left.
    [[nodiscard]] std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to compare with a
        // literal list. Names that begin with a dot are listed too, so a hidden temporary would
        // also show.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder;
};

// One file length and the piece length used to stream it. The piece length must not be zero, even
// for an empty file, because the streaming loop advances by it.
struct SizeCase {
    const char* name;
    std::size_t size;
    std::size_t chunk;  // the streaming form's piece size
};

// The lengths sit just under, at and just over the buffer size, where a flush is most easily got
// wrong. The larger ones need many flushes, with pieces that do or do not match the buffer.
const SizeCase kSizeCases[] = {
    {"empty", 0, 1},
    {"hundred_bytes_by_bytes", 100, 1},
    {"one_under_buffer", kAtomicFileBufferSize - 1, 4096},
    {"exactly_buffer", kAtomicFileBufferSize, 4096},
    {"one_over_buffer_odd_chunks", kAtomicFileBufferSize + 1, 7},
    {"two_megabytes_big_chunks", 2 * 1024 * 1024, 100'000},
    {"two_megabytes_buffer_chunks", 2 * 1024 * 1024, kAtomicFileBufferSize},
};

TEST_F(AtomicFileTest, WholeAndStreamedFilesHoldEveryByteInOrder)
{
    for (const SizeCase& c : kSizeCases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = patterned(c.size);
        const fs::path whole = folder / "whole.dat";
        const fs::path streamed = folder / "streamed.dat";
        // The whole form replaces an existing file, while the streamed form starts with no target,
        // so each size covers both replacing and creating.
        writePlain(whole, "old");
        writeFileAtomically(whole.string(), bytes);
        {
            AtomicFile file(streamed.string());
            for (std::size_t at = 0; at < bytes.size(); at += c.chunk) {
                // substr() cuts the last piece to what is left: 2,097,152 bytes in pieces of
                // 100,000 give 20 full pieces and one of 97,152. For the empty case the loop does
                // not run, and commit() alone has to make the file.
                file.append(std::string_view(bytes).substr(at, c.chunk));
            }
            // Read before commit(), so size() has to count everything handed to append() by then.
            EXPECT_EQ(file.size(), bytes.size());
            file.commit();
            EXPECT_TRUE(file.committed());
        }
        EXPECT_EQ(readAll(whole), bytes);
        EXPECT_EQ(readAll(streamed), bytes);
        EXPECT_EQ(names(), (std::vector<std::string>{"streamed.dat", "whole.dat"}));
        // Both are removed so that the next size again starts without streamed.dat.
        fs::remove(whole);
        fs::remove(streamed);
    }
}

TEST_F(AtomicFileTest, ReplacingKeepsTheTargetsPermissionsAndANewFileFollowsTheUmask)
{
    const fs::path target = folder / "keep.dat";
    writePlain(target, "old");
    ::chmod(target.c_str(), 0640);
    writeFileAtomically(target.string(), "new");
    struct stat replaced {};
    ASSERT_EQ(::stat(target.c_str(), &replaced), 0);
    // The mask 07777 drops the file type bits and keeps the permission, set-id and sticky bits, so
    // an extra special bit would fail the check too.
    EXPECT_EQ(replaced.st_mode & 07777U, 0640U);

    // The umask belongs to the whole process. It is fixed at 022 so that the expected mode does
    // not depend on who runs the tests (0666 without 022 is 0644), and the former value is put
    // back right after the write.
    const mode_t mask = ::umask(022);
    writeFileAtomically((folder / "fresh.dat").string(), "new");
    ::umask(mask);
    struct stat fresh {};
    ASSERT_EQ(::stat((folder / "fresh.dat").c_str(), &fresh), 0);
    EXPECT_EQ(fresh.st_mode & 07777U, 0644U);
}

TEST_F(AtomicFileTest, AbandonedOrDroppedWriterKeepsTheOldFileAndLeavesNoTemporary)
{
    const fs::path target = folder / "keep.dat";
    writePlain(target, "old bytes");
    {
        AtomicFile file(target.string());
        // Three buffers' worth makes the writer go past what it can hold in memory, so there is
        // real data in the temporary file to throw away.
        file.append(patterned(3 * kAtomicFileBufferSize));
        EXPECT_EQ(names().size(), 2U) << "the temporary file is beside the target while writing";
        file.abandon();
        file.commit();  // after abandon, nothing happens
        EXPECT_FALSE(file.committed());
    }
    {
        // The block ends without commit() or abandon(), so the cleanup here has to come from the
        // destructor.
        AtomicFile file(target.string());
        file.append("half a table");
    }
    EXPECT_EQ(readAll(target), "old bytes");
    EXPECT_EQ(names(), std::vector<std::string>{"keep.dat"});
}

TEST_F(AtomicFileTest, TemporaryNameIsShortSoALongestNameCanBeReplacedAgain)
{
    // 250 bytes: 80 three-byte Chinese characters and ".dat" plus six letters.
    std::string name;
    for (int i = 0; i < 80; ++i) name += "桩";
    name += "abcdef.dat";
    // Linux file systems commonly limit a name to 255 bytes, which leaves 5 to spare here. A
    // temporary named after the target with a longer suffix could not be created.
    ASSERT_EQ(name.size(), 250U);
    const fs::path target = folder / name;
    writeFileAtomically(target.string(), "first");
    // The second write meets an existing target with the long name, so replacing is covered as
    // well as creating.
    writeFileAtomically(target.string(), "second");
    EXPECT_EQ(readAll(target), "second");
    EXPECT_EQ(names(), std::vector<std::string>{name});
}

TEST_F(AtomicFileTest, SymbolicLinkIsFollowedAndStays)
{
    const fs::path real = folder / "real.dat";
    const fs::path link = folder / "link.dat";
    writePlain(real, "old");
    fs::create_symlink(real, link);
    writeFileAtomically(link.string(), "new");
    // is_symlink() looks at the link itself. A rename over the link's own name would have turned
    // it into a regular file and left real.dat with the old bytes.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readAll(real), "new");
}

// A failure of the writer: the old file intact, no temporary, the kind and
// the reason words.
void expectFailure(const fs::path& target, WriteFailureKind kind, WriteStep step)
{
    std::error_code noFile;
    // Follows links, so a link to a file is compared through the link. With an error code it gives
    // false instead of throwing for a missing file, a folder, a link loop or a name that is too
    // long, and the comparison of contents is then left out.
    const bool existed = fs::is_regular_file(target, noFile);
    const std::string old = existed ? readAll(target) : std::string();
    try {
        writeFileAtomically(target.string(), patterned(kAtomicFileBufferSize * 2));
        ADD_FAILURE() << "the write was expected to fail";
    } catch (const WriteFailure& failure) {
        EXPECT_EQ(failure.kind(), kind);
        EXPECT_EQ(failure.step(), step);
        // The failure carries the path as the caller gave it, not the one a link leads to.
        EXPECT_EQ(failure.path(), target.string());
        // Position 0 means that the text starts with this prefix. The reason after the colon is
        // not compared here, only in the tests that spell out the whole text.
        EXPECT_EQ(writeFailureText(failure).find("无法写入文件“" + target.string() + "”："), 0U);
    }
    if (existed) {
        EXPECT_EQ(readAll(target), old);
    }
}

TEST_F(AtomicFileTest, TargetThatIsAFolderOrInAMissingFolderOrTooLongIsRefusedBeforeWriting)
{
    fs::create_directory(folder / "sub");
    expectFailure(folder / "sub", WriteFailureKind::TargetIsFolder, WriteStep::CheckingTarget);
    // A missing folder is noticed only when the temporary is to be created in it, so the step
    // differs from the other two cases.
    expectFailure(folder / "missing" / "keep.dat", WriteFailureKind::NoSuchFolder,
                  WriteStep::CreatingTemporary);
    // 256 bytes is one more than the usual limit of 255 for a name.
    expectFailure(folder / std::string(256, 'n'), WriteFailureKind::NameTooLong, WriteStep::CheckingTarget);
    EXPECT_EQ(names(), std::vector<std::string>{"sub"});
    EXPECT_TRUE(fs::is_empty(folder / "sub"));
}

TEST_F(AtomicFileTest, ImmutableFileIsNotReplaced)
{
    const fs::path target = folder / "keep.dat";
    writePlain(target, "old immutable");
    const std::string chattr = "chattr +i '" + target.string() + "' 2>/dev/null";
    // A non-zero result covers a missing chattr command, a user without the right to set the flag
    // and a file system that does not support it; in these cases there is nothing to test.
    if (std::system(chattr.c_str()) != 0) GTEST_SKIP() << "chattr +i is not allowed here";
    expectFailure(target, WriteFailureKind::NoPermission, WriteStep::CheckingTarget);
    // The flag has to come off again before TearDown(), because an immutable file cannot be
    // deleted, even by root.
    const std::string undo = "chattr -i '" + target.string() + "'";
    ASSERT_EQ(std::system(undo.c_str()), 0);
    EXPECT_EQ(readAll(target), "old immutable");
    EXPECT_EQ(names(), std::vector<std::string>{"keep.dat"});
}

// The mode is the rule, whoever runs the program: as root too, whom the
// system itself would let write anything.
TEST_F(AtomicFileTest, ReadOnlyFileAndReadOnlyFolderAreRefusedForEveryUser)
{
    const fs::path target = folder / "keep.dat";
    const fs::path link = folder / "link.dat";
    writePlain(target, "old read-only");
    // The link's text is relative and is resolved from the folder the link is in.
    fs::create_symlink("keep.dat", link);
    ::chmod(target.c_str(), 0444);
    expectFailure(target, WriteFailureKind::ReadOnlyFile, WriteStep::CheckingTarget);
    expectFailure(link, WriteFailureKind::ReadOnlyFile, WriteStep::CheckingTarget);
    ::chmod(target.c_str(), 0200);  // owner may write, nobody may read: still replaced
    writeFileAtomically(target.string(), "write-only");
    ::chmod(target.c_str(), 0644);
    // A replacement keeps the target's mode, here 0200, so the chmod just above is what lets an
    // ordinary user read the file back.
    EXPECT_EQ(readAll(target), "write-only");
    writePlain(target, "old read-only");

    ::chmod(folder.c_str(), 0555);
    // The file itself is at 0644 now, so the refusal can only come from the folder's mode 0555.
    expectFailure(target, WriteFailureKind::ReadOnlyFolder, WriteStep::CheckingTarget);
    // The same refusal must come for a name that does not exist yet, where there is no file mode
    // to look at.
    expectFailure(folder / "new.dat", WriteFailureKind::ReadOnlyFolder, WriteStep::CheckingTarget);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(readAll(target), "old read-only");
    EXPECT_EQ(names(), (std::vector<std::string>{"keep.dat", "link.dat"}));
    try {
        ::chmod(target.c_str(), 0444);
        writeFileAtomically(target.string(), "new");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const WriteFailure& failure) {
        // Compares the whole sentence, including the reason that expectFailure() leaves unchecked.
        EXPECT_EQ(writeFailureText(failure), "无法写入文件“" + target.string() + "”：只读文件");
    }
}

// What a test process may make: a character device as the machine's own
// (1,3 takes every byte as /dev/null does, 1,7 is full as /dev/full is),
// made inside the test's folder, never the machine's /dev itself.
bool makeDevice(const fs::path& path, unsigned minor)
{
    // Gives false when the process lacks the privilege to make device nodes, which lets the caller
    // skip its test.
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0;
}

bool isDevice(const fs::path& path, unsigned minor)
{
    struct stat status {};
    // lstat() does not follow a link, and the device number is compared as well, so neither a link
    // nor a regular file renamed into place passes for the original device.
    return ::lstat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode) && status.st_rdev == ::makedev(1, minor);
}

// Reads everything a named pipe or a listening socket is given, on its own
// thread, as the program at the other end would.
class OtherEnd {
public:
    // `open` runs on the new thread because opening a pipe or accepting a connection blocks until
    // the other side arrives, and the test's own thread has to go on to be that side.
    explicit OtherEnd(std::function<int()> open) : thread_([this, open = std::move(open)] { read(open()); }) {}
    ~OtherEnd()
    {
        // After taken() the thread is already joined. Without it the join must happen here, since
        // destroying a joinable std::thread ends the program.
        if (thread_.joinable()) thread_.join();
    }
    // The thread holds `this`, so the object must stay where it was built: no copies and no moves.
    OtherEnd(const OtherEnd&) = delete;
    OtherEnd& operator=(const OtherEnd&) = delete;
    OtherEnd(OtherEnd&&) = delete;
    OtherEnd& operator=(OtherEnd&&) = delete;

    // Waits for the end of the stream and only then reads bytes_, so the two threads never touch
    // it together. The writer must have closed its end by then, or this blocks. To be called once,
    // as a second join() would throw.
    std::string taken()
    {
        thread_.join();
        return bytes_;
    }

private:
    void read(int descriptor)
    {
        // When opening failed, nothing is collected, and the caller's comparison with the expected
        // bytes shows it.
        if (descriptor < 0) return;
        std::array<char, 8192> buffer{};
        for (;;) {
            const ssize_t n = ::read(descriptor, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            bytes_.append(buffer.data(), static_cast<std::size_t>(n));
        }
        ::close(descriptor);
    }

    // Declared before thread_ because members are built in order: the string must exist before the
    // thread starts to append to it.
    std::string bytes_;
    std::thread thread_;
};

// Binds a socket file at `path` and listens on it, with room for the single connection a test
// makes. Gives -1 when binding or listening fails; otherwise the caller owns the descriptor and
// hands it to acceptOne().
int listeningSocket(const fs::path& path)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.string().size() + 1);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket call's own address type
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

// Blocks until the writer connects, then closes the listener, as one connection is all that is
// needed. A failed accept gives -1, which OtherEnd::read() takes as nothing to read.
int acceptOne(int listener)
{
    const int connection = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    return connection;
}

// Written into as they stand, never renamed over: every byte reaches the
// reader, the target is still what it was and nothing is left beside it.
TEST_F(AtomicFileTest, PipesSocketsAndDevicesAreWrittenIntoNotReplaced)
{
    // Two full buffers and 3 bytes more, so the end of the data does not fall on a buffer edge and
    // the short rest must be delivered as well.
    const std::string bytes = patterned(2 * kAtomicFileBufferSize + 3);

    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const fs::path& target : {pipe, folder / "link-to-pipe"}) {
        SCOPED_TRACE(target.filename().string());
        if (target != pipe) fs::create_symlink("pipe", target);
        // Started before the writer is built: a pipe can be opened for writing only together with
        // a reader.
        OtherEnd reader([&pipe] { return ::open(pipe.c_str(), O_RDONLY | O_CLOEXEC); });
        AtomicFile file(target.string());
        EXPECT_TRUE(file.writesDirectly());
        for (std::size_t at = 0; at < bytes.size(); at += 5000) file.append(std::string_view(bytes).substr(at, 5000));
        file.commit();
        // `file` is still in scope, so the reader sees the end of the stream only because commit()
        // has closed the pipe.
        EXPECT_EQ(reader.taken(), bytes);
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    }
    EXPECT_TRUE(fs::is_symlink(folder / "link-to-pipe"));

    const fs::path socket = folder / "socket";
    const int listener = listeningSocket(socket);
    ASSERT_GE(listener, 0);
    {
        // acceptOne() closes the listener, so the test itself does not.
        OtherEnd reader([listener] { return acceptOne(listener); });
        writeFileAtomically(socket.string(), bytes);
        EXPECT_EQ(reader.taken(), bytes);
    }
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(socket)));

    EXPECT_EQ(names(), (std::vector<std::string>{"link-to-pipe", "pipe", "socket"}));
}

// /dev/null's like takes every byte, /dev/full's like fails with 磁盘已满
// at the write, small or large; both devices stay as they were.
TEST_F(AtomicFileTest, DevicesAreWrittenIntoNotReplacedAndAFullOneSaysSo)
{
    const fs::path null = folder / "null";
    const fs::path full = folder / "full";
    if (!makeDevice(null, 3) || !makeDevice(full, 7)) GTEST_SKIP() << "devices cannot be made here (root can)";
    writeFileAtomically(null.string(), patterned(3 * kAtomicFileBufferSize));
    // An empty write must succeed on a device too, though there are no bytes to hand over.
    writeFileAtomically(null.string(), "");
    // A small and a large write must both report the failure at the writing step, whether or not
    // the data fills a buffer.
    for (const std::size_t size : {std::size_t{10}, 3 * kAtomicFileBufferSize}) {
        SCOPED_TRACE(size);
        try {
            writeFileAtomically(full.string(), patterned(size));
            ADD_FAILURE() << "a full device took the bytes";
        } catch (const WriteFailure& failure) {
            EXPECT_EQ(failure.kind(), WriteFailureKind::DiskFull);
            EXPECT_EQ(failure.step(), WriteStep::Writing);
            EXPECT_EQ(writeFailureText(failure), "无法写入文件“" + full.string() + "”：磁盘已满");
        }
    }
    EXPECT_TRUE(isDevice(null, 3));
    EXPECT_TRUE(isDevice(full, 7));
    EXPECT_EQ(names(), (std::vector<std::string>{"full", "null"}));
}

// A reader that goes away leaves a failure to report, not a program ended
// by SIGPIPE.
TEST_F(AtomicFileTest, APipeWhoseReaderLeftIsAFailureNotTheProgramsEnd)
{
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::thread reader([&pipe] { ::close(::open(pipe.c_str(), O_RDONLY | O_CLOEXEC)); });
    try {
        AtomicFile file(pipe.string());
        // The reader's open returns only once the writer has opened the pipe, so joining before
        // the constructor would wait forever. Joining here makes sure that the reading end is
        // closed before the first byte is written.
        reader.join();
        file.append(patterned(4 * kAtomicFileBufferSize));  // more than the pipe holds
        file.commit();
        ADD_FAILURE() << "a pipe without a reader took the bytes";
    } catch (const WriteFailure& failure) {
        EXPECT_EQ(failure.kind(), WriteFailureKind::ReaderClosed);
        EXPECT_EQ(writeFailureReason(failure), "读取的一方已关闭");
    }
    // When the constructor throws, the join above is skipped, and a thread that is still joinable
    // may not be destroyed.
    if (reader.joinable()) reader.join();
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
}

// /dev/stdout and the other names of an open descriptor write through it:
// a file opened to append is appended to (not replaced), and the
// descriptor stays open for the program's own use.
TEST_F(AtomicFileTest, NamesOfOpenDescriptorsWriteThroughThem)
{
    const fs::path log = folder / "log.txt";
    writePlain(log, "old;");
    struct stat before {};
    ASSERT_EQ(::stat(log.c_str(), &before), 0);
    const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appending, 0);
    const std::string number = std::to_string(appending);
    // Three spellings of one descriptor: the short form, the process's own entry and the entry by
    // process number.
    const std::string forms[] = {"/dev/fd/" + number, "/proc/self/fd/" + number,
                                 "/proc/" + std::to_string(::getpid()) + "/fd/" + number};
    std::string expected = "old;";
    for (const std::string& path : forms) {
        SCOPED_TRACE(path);
        AtomicFile file(path);
        EXPECT_TRUE(file.writesDirectly());
        // Each pass appends its own path, so the log shows which spelling was lost, repeated or
        // written out of order.
        file.append(path + ";");
        file.commit();
        expected += path + ";";
    }
    EXPECT_EQ(::write(appending, "mine", 4), 4) << "the program's descriptor is still open";
    ::close(appending);
    EXPECT_EQ(readAll(log), expected + "mine");
    struct stat after {};
    ASSERT_EQ(::stat(log.c_str(), &after), 0);
    // Replacing by rename would give the name a new inode. The same inode shows that the bytes
    // went into the existing file.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not written through its descriptor";

    std::array<int, 2> ends{};
    ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0);
    // Nobody is reading yet, but the 16 bytes fit in the pipe's own buffer, so the write does not
    // block.
    writeFileAtomically("/dev/fd/" + std::to_string(ends[1]), "through the pipe");
    ::close(ends[1]);
    std::string got(64, '\0');
    const ssize_t n = ::read(ends[0], got.data(), got.size());
    ::close(ends[0]);
    // A failed read gives -1, which as an unsigned length would take the whole string; with 0 the
    // comparison fails against an empty string.
    EXPECT_EQ(got.substr(0, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "through the pipe");

    const int reading = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reading, 0);
    try {
        writeFileAtomically("/dev/fd/" + std::to_string(reading), "x");
        ADD_FAILURE() << "a descriptor open for reading was written";
    } catch (const WriteFailure& failure) {
        // The file's mode would allow writing; what refuses it is that this descriptor was opened
        // for reading only.
        EXPECT_EQ(failure.kind(), WriteFailureKind::NoPermission);
    }
    ::close(reading);
    EXPECT_EQ(readAll(log), expected + "mine");
}

// A dangling link makes the file it names; the link stays a link.
TEST_F(AtomicFileTest, ADanglingLinkMakesTheFileItNames)
{
    fs::create_directory(folder / "sub");
    fs::create_symlink("sub/made.dat", folder / "link.dat");
    writeFileAtomically((folder / "link.dat").string(), "made");
    EXPECT_TRUE(fs::is_symlink(folder / "link.dat"));
    EXPECT_EQ(readAll(folder / "sub" / "made.dat"), "made");
    // A link to itself never resolves. The system reports this with an error that has no kind of
    // its own, hence Other.
    fs::create_symlink("loop.dat", folder / "loop.dat");
    expectFailure(folder / "loop.dat", WriteFailureKind::Other, WriteStep::CheckingTarget);
    EXPECT_TRUE(fs::is_symlink(folder / "loop.dat"));
}

TEST_F(AtomicFileTest, FailureIsThrownAgainByEveryLaterCall)
{
    const fs::path target = folder / "keep.dat";
    // The target does not exist yet, so the check at construction passes and the trouble appears
    // only at commit().
    AtomicFile file(target.string());
    file.append("some bytes");
    // A folder takes the target's name while the file is written: the
    // rename over it fails.
    fs::create_directory(target);
    // The file inside shows later that the folder in the way was neither emptied nor replaced.
    writePlain(target / "inside.dat", "old");
    try {
        file.commit();
        ADD_FAILURE() << "commit over a folder was expected to fail";
    } catch (const WriteFailure& failure) {
        EXPECT_EQ(failure.step(), WriteStep::Replacing);
        // The kind is checked against the system's own error number rather than fixed here, so the
        // two must agree whatever the rename reports.
        EXPECT_EQ(writeFailureKindOf(failure.systemError()), failure.kind());
        EXPECT_NE(failure.systemError(), 0);
    }
    // After a failure later calls throw, unlike after abandon(), where commit() quietly does
    // nothing.
    EXPECT_THROW(file.append("more"), WriteFailure);
    EXPECT_THROW(file.commit(), WriteFailure);
    EXPECT_FALSE(file.committed());
    EXPECT_EQ(readAll(target / "inside.dat"), "old");
    // `file` is still alive here, so the temporary was removed when the failure happened and not
    // by the destructor.
    EXPECT_EQ(names(), std::vector<std::string>{"keep.dat"}) << "the temporary file is removed after the failure";
}

struct ReasonCase {
    const char* name;
    int systemError;
    WriteFailureKind kind;
    const char* words;
};

TEST(WriteFailureReasonTest, SystemErrorsAreNamedInChineseWords)
{
    // Several errors may share one kind and its words, as ENOSPC and EDQUOT do. Errors of kind
    // Other keep their number, with the symbolic name where there is one: EXDEV is 18 on Linux,
    // and 4000 has no name.
    const ReasonCase cases[] = {
        {"disk_full", ENOSPC, WriteFailureKind::DiskFull, "磁盘已满"},
        {"quota", EDQUOT, WriteFailureKind::DiskFull, "磁盘已满"},
        {"too_large", EFBIG, WriteFailureKind::FileTooLarge, "文件太大，文件系统容纳不下"},
        {"read_only_mount", EROFS, WriteFailureKind::ReadOnlyFileSystem, "只读文件系统"},
        {"access", EACCES, WriteFailureKind::NoPermission, "没有权限"},
        {"immutable", EPERM, WriteFailureKind::NoPermission, "没有权限"},
        {"long_name", ENAMETOOLONG, WriteFailureKind::NameTooLong, "文件名太长"},
        {"no_folder", ENOENT, WriteFailureKind::NoSuchFolder, "文件夹不存在"},
        {"not_a_folder", ENOTDIR, WriteFailureKind::NoSuchFolder, "文件夹不存在"},
        {"device", EIO, WriteFailureKind::InputOutput, "输入/输出错误"},
        {"is_folder", EISDIR, WriteFailureKind::TargetIsFolder, "目标是文件夹"},
        {"other_kept_by_name", EXDEV, WriteFailureKind::Other, "系统错误 EXDEV（18）"},
        {"other_without_name", 4000, WriteFailureKind::Other, "系统错误 4000"},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeFailureKindOf(c.systemError), c.kind);
        // Built directly from the error number, so the wording is tested without touching any
        // file.
        const WriteFailure failure(writeFailureKindOf(c.systemError), WriteStep::Writing, "/mnt/full/keep.dat",
                                   c.systemError);
        EXPECT_EQ(writeFailureReason(failure), c.words);
        EXPECT_EQ(writeFailureText(failure), std::string("无法写入文件“/mnt/full/keep.dat”：") + c.words);
    }
    // Error number 0: no system call failed here, so the words have to come from the kind alone.
    const WriteFailure shortFile(WriteFailureKind::SizeMismatch, WriteStep::CheckingSize, "a.dat", 0);
    EXPECT_EQ(writeFailureReason(shortFile), "写入的大小与应写的不符");
}

}  // namespace
}  // namespace tav
