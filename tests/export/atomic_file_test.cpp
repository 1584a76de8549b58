// The one writer: whole files and streamed ones written completely, the old
// target kept byte for byte and no temporary left on every failure it can be
// made to meet without a full disk (tests/fault fills the disk), and the
// reasons in Chinese words.

#include "atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tav {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a caller that must tell missing from
// empty has to check for the file itself.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes in place with a plain stream, so the starting state of a test does not depend on the
// writer being tested.
void writePlain(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Bytes that show a lost, repeated or reordered chunk.
std::string patterned(std::size_t size)
{
    std::string bytes(size, '\0');
    // i * 7 alone would repeat every 26 bytes; adding i / 251 shifts the letters by one more after
    // each 251 bytes. Byte 0 is 'A' and byte 1 is 'H'; byte 251 gives (1757 + 1) % 26 = 16, so
    // 'Q', where the unshifted pattern would give 'P'.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
    return bytes;
}

// A fresh folder per test, removed afterwards.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the path must sit in a writable
        // string, which afterwards holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "atomic_file_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // A test may stop while its folder is still read-only, and entries cannot be deleted from
        // such a folder, so the owner's rights are put back first. The error_code overloads keep a
        // failed cleanup from throwing.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }

    // The names in the folder, to see that no temporary file was left.
    [[nodiscard]] std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order; sorting lets the tests compare against exact
        // lists, which must be written in sorted order too.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder;
};

// One file size with the piece size used to stream it. The chunk must be above zero, even for an
// empty file, because the streaming loop advances by it.
struct SizeCase {
    const char* name;
    std::size_t size;
    std::size_t chunk;  // the streaming form's piece size
};

// The sizes sit just below, at and just above the writer's buffer, where an off-by-one in flushing
// would show. In the 100'000 case, 2,097,152 bytes make 20 full chunks and a last one of 97,152.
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
        // whole.dat exists beforehand and streamed.dat does not, so each size covers both
        // replacing a file and creating one.
        writePlain(whole, "old");
        writeFileAtomically(whole.string(), bytes);
        {
            AtomicFile file(streamed.string());
            // substr cuts the last piece to what is left. For size 0 the loop never runs, so
            // commit alone has to produce the empty file.
            for (std::size_t at = 0; at < bytes.size(); at += c.chunk) {
                file.append(std::string_view(bytes).substr(at, c.chunk));
            }
            EXPECT_EQ(file.size(), bytes.size());
            file.commit();
            EXPECT_TRUE(file.committed());
        }
        EXPECT_EQ(readAll(whole), bytes);
        EXPECT_EQ(readAll(streamed), bytes);
        // The exact list also proves that no temporary file stayed behind. Both files are then
        // removed so that the next size starts from the same state.
        EXPECT_EQ(names(), (std::vector<std::string>{"streamed.dat", "whole.dat"}));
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
    // The mask strips the file type bits from st_mode and leaves the permission bits. 0640 is not
    // what a new file gets under the common umask 022, so a writer that ignored the old mode would
    // be noticed there.
    EXPECT_EQ(replaced.st_mode & 07777U, 0640U);

    // The umask belongs to the whole process, so it is set to a known value just for this write
    // and restored before the assertions, which may leave the test early. A new file then gets
    // 0666 & ~022 = 0644.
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
        file.append(patterned(3 * kAtomicFileBufferSize));
        // The two names are the target and the temporary file, which shows that the bytes are not
        // going into the target itself.
        EXPECT_EQ(names().size(), 2U) << "the temporary file is beside the target while writing";
        file.abandon();
        // A commit after abandon must return quietly instead of throwing, and must leave
        // committed() false.
        file.commit();  // after abandon, nothing happens
        EXPECT_FALSE(file.committed());
    }
    {
        // This writer goes out of scope with neither commit nor abandon, so its destructor has to
        // discard the temporary file.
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
    // Confirms that the compiler stored each character as three bytes: 80 * 3 + 10 = 250. With the
    // usual limit of 255 bytes for a name, a temporary name made by adding more than five bytes to
    // this one could not be created.
    ASSERT_EQ(name.size(), 250U);
    const fs::path target = folder / name;
    writeFileAtomically(target.string(), "first");
    // The first write creates the file; the second has to replace an existing target with the same
    // long name.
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
    // A rename onto the link's own path would turn it into a regular file and leave real.dat old,
    // so both the link and the contents behind it are checked.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readAll(real), "new");
}

// A failure of the writer: the old file intact, no temporary, the kind and
// the reason words.
void expectFailure(const fs::path& target, WriteFailureKind kind, WriteStep step)
{
    // The error_code overload keeps a missing or overlong path from throwing here, before the
    // write under test. Folders and missing targets count as not existing, so only a regular file
    // has its old bytes compared afterwards.
    std::error_code noFile;
    const bool existed = fs::is_regular_file(target, noFile);
    const std::string old = existed ? readAll(target) : std::string();
    try {
        writeFileAtomically(target.string(), patterned(kAtomicFileBufferSize * 2));
        ADD_FAILURE() << "the write was expected to fail";
    } catch (const WriteFailure& failure) {
        EXPECT_EQ(failure.kind(), kind);
        EXPECT_EQ(failure.step(), step);
        EXPECT_EQ(failure.path(), target.string());
        // find returning 0 means that the message starts with this prefix, full path included; the
        // reason after it is checked in the reason table test.
        EXPECT_EQ(writeFailureText(failure).find("无法写入文件“" + target.string() + "”："), 0U);
    }
    if (existed) {
        EXPECT_EQ(readAll(target), old);
    }
}

// The step tells where each refusal happens: a folder or an overlong name is caught while checking
// the target, a missing parent folder only when the temporary file is to be created in it. The
// 256-byte name is one over the usual limit of 255.
TEST_F(AtomicFileTest, TargetThatIsAFolderOrInAMissingFolderOrTooLongIsRefusedBeforeWriting)
{
    fs::create_directory(folder / "sub");
    expectFailure(folder / "sub", WriteFailureKind::TargetIsFolder, WriteStep::CheckingTarget);
    expectFailure(folder / "missing" / "keep.dat", WriteFailureKind::NoSuchFolder,
                  WriteStep::CreatingTemporary);
    expectFailure(folder / std::string(256, 'n'), WriteFailureKind::NameTooLong, WriteStep::CheckingTarget);
    EXPECT_EQ(names(), std::vector<std::string>{"sub"});
    EXPECT_TRUE(fs::is_empty(folder / "sub"));
}

TEST_F(AtomicFileTest, ImmutableFileIsNotReplaced)
{
    const fs::path target = folder / "keep.dat";
    writePlain(target, "old immutable");
    const std::string chattr = "chattr +i '" + target.string() + "' 2>/dev/null";
    // Setting the immutable flag needs a special privilege and a file system that supports it, so
    // the test is skipped where chattr fails.
    if (std::system(chattr.c_str()) != 0) GTEST_SKIP() << "chattr +i is not allowed here";
    expectFailure(target, WriteFailureKind::NoPermission, WriteStep::CheckingTarget);
    const std::string undo = "chattr -i '" + target.string() + "'";
    // The flag has to be cleared before TearDown, since an immutable file cannot be deleted. The
    // checks inside expectFailure are non-fatal, so a failed one still lets control reach this
    // point.
    ASSERT_EQ(std::system(undo.c_str()), 0);
    EXPECT_EQ(readAll(target), "old immutable");
    EXPECT_EQ(names(), std::vector<std::string>{"keep.dat"});
}

TEST_F(AtomicFileTest, ReadOnlyFileAndReadOnlyFolderAreRefusedWithoutPermission)
{
    if (::geteuid() == 0) GTEST_SKIP() << "as root every mode allows writing (the immutable case covers root)";
    const fs::path target = folder / "keep.dat";
    writePlain(target, "old read-only");
    ::chmod(target.c_str(), 0444);
    // A rename needs write permission on the folder, not on the file it replaces, so this refusal
    // depends on the writer checking the target's own mode.
    expectFailure(target, WriteFailureKind::NoPermission, WriteStep::CheckingTarget);
    ::chmod(target.c_str(), 0644);
    ::chmod(folder.c_str(), 0555);
    // Here the file is writable again and the folder is not, so the target check passes and
    // creating the temporary file is what fails.
    expectFailure(target, WriteFailureKind::NoPermission, WriteStep::CreatingTemporary);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(readAll(target), "old read-only");
    EXPECT_EQ(names(), std::vector<std::string>{"keep.dat"});
}

TEST_F(AtomicFileTest, FailureIsThrownAgainByEveryLaterCall)
{
    const fs::path target = folder / "keep.dat";
    // The target must not exist yet at this point: a folder already there would be refused while
    // checking the target, and the rename would never be reached.
    AtomicFile file(target.string());
    file.append("some bytes");
    // A folder takes the target's name while the file is written: the
    // rename over it fails.
    fs::create_directory(target);
    writePlain(target / "inside.dat", "old");
    try {
        file.commit();
        ADD_FAILURE() << "commit over a folder was expected to fail";
    } catch (const WriteFailure& failure) {
        EXPECT_EQ(failure.step(), WriteStep::Replacing);
        // The kind must agree with the one derived from the stored errno value, which has to be
        // nonzero because a system call failed.
        EXPECT_EQ(writeFailureKindOf(failure.systemError()), failure.kind());
        EXPECT_NE(failure.systemError(), 0);
    }
    // The writer remembers its failure: later calls throw instead of seeming to succeed with bytes
    // missing.
    EXPECT_THROW(file.append("more"), WriteFailure);
    EXPECT_THROW(file.commit(), WriteFailure);
    EXPECT_FALSE(file.committed());
    EXPECT_EQ(readAll(target / "inside.dat"), "old");
    // The writer is still in scope here, so the temporary file must already be gone without help
    // from the destructor. The one name left is the folder that took the target's place.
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
    // Several errno values may share a kind and its words, such as ENOSPC and EDQUOT. For the
    // Other kind the words carry the number, with the symbolic name when there is one: EXDEV is 18
    // on Linux, while 4000 has no name.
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
        // The failure is built directly and nothing is written, so the path is only text for the
        // message and need not exist.
        const WriteFailure failure(writeFailureKindOf(c.systemError), WriteStep::Writing, "/mnt/full/keep.dat",
                                   c.systemError);
        EXPECT_EQ(writeFailureReason(failure), c.words);
        EXPECT_EQ(writeFailureText(failure), std::string("无法写入文件“/mnt/full/keep.dat”：") + c.words);
    }
    // A size mismatch is found by comparing sizes, not by a failing system call, so the error
    // number is 0 and the kind is given directly instead of being derived from errno.
    const WriteFailure shortFile(WriteFailureKind::SizeMismatch, WriteStep::CheckingSize, "a.dat", 0);
    EXPECT_EQ(writeFailureReason(shortFile), "写入的大小与应写的不符");
}

}  // namespace
}  // namespace tav
