// The one writer on a target it writes into directly (a named pipe, an open
// descriptor), with the disk made to fail by the preloaded shim
// (full_disk_shim.cpp): a write that stops part way, a flush or a close
// that fails is each one WriteFailure with its step and reason, and the
// reader at the other end has had exactly the bytes the writer said it
// took.

#include "atomic_file.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tav {
namespace {

namespace fs = std::filesystem;

std::string patterned(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
    return bytes;
}

std::string readAll(int descriptor)
{
    std::string bytes;
    std::array<char, 8192> buffer{};
    for (;;) {
        const ssize_t n = ::read(descriptor, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return bytes;
}

class DirectWriteFault : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "atomic_file_fault_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        ::unsetenv("TAVRELOV_FAULT_FOLDER");
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Faults `call` with `errorName` for files under the folder, after
    // `after` bytes for a write.
    void fault(const char* call, const char* errorName, std::size_t after = 0) const
    {
        ::setenv("TAVRELOV_FAULT_CALL", call, 1);
        ::setenv("TAVRELOV_FAULT_ERRNO", errorName, 1);
        ::setenv("TAVRELOV_FAULT_AFTER", std::to_string(after).c_str(), 1);
        ::setenv("TAVRELOV_FAULT_FOLDER", folder.c_str(), 1);
    }

    fs::path folder;
};

struct PipeCase {
    const char* name;
    const char* call;
    const char* errorName;
    std::size_t after;
    WriteFailureKind kind;
    WriteStep step;
    std::size_t received;  // bytes the reader has in the end
};

TEST_F(DirectWriteFault, APipeWhoseWriteOrCloseFailsIsOneFailureWithItsStep)
{
    const std::string bytes = patterned(3 * kAtomicFileBufferSize + 5);
    const PipeCase cases[] = {
        {"write stops part way", "write", "ENOSPC", 100'001, WriteFailureKind::DiskFull, WriteStep::Writing, 100'001},
        {"the first write fails", "write", "EIO", 0, WriteFailureKind::InputOutput, WriteStep::Writing, 0},
        {"the close fails", "close", "EIO", 0, WriteFailureKind::InputOutput, WriteStep::Closing, bytes.size()},
    };
    for (const PipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pipe = folder / (std::string("pipe-") + c.call + std::to_string(c.after));
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        std::string received;
        std::thread reader([&pipe, &received] {
            const int descriptor = ::open(pipe.c_str(), O_RDONLY | O_CLOEXEC);
            received = readAll(descriptor);
            ::close(descriptor);
        });
        fault(c.call, c.errorName, c.after);
        try {
            AtomicFile file(pipe.string());
            ASSERT_TRUE(file.writesDirectly());
            file.append(bytes);
            file.commit();
            ADD_FAILURE() << "the fault did not stop the write";
        } catch (const WriteFailure& failure) {
            EXPECT_EQ(failure.kind(), c.kind);
            EXPECT_EQ(failure.step(), c.step);
            EXPECT_EQ(writeFailureText(failure).find("无法写入文件“" + pipe.string() + "”："), 0U);
        }
        ::unsetenv("TAVRELOV_FAULT_FOLDER");
        reader.join();
        EXPECT_EQ(received, bytes.substr(0, c.received));
        struct stat status {};
        ASSERT_EQ(::lstat(pipe.c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
    }
}

// A file behind an open descriptor (standard output sent to a file) whose
// flush fails: the failure is told, and the program's descriptor stays open.
TEST_F(DirectWriteFault, AFileBehindADescriptorWhoseFlushFailsIsTold)
{
    const fs::path log = folder / "out.txt";
    const int descriptor = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(descriptor, 0);
    fault("fsync", "EIO");
    try {
        writeFileAtomically("/dev/fd/" + std::to_string(descriptor), "the table");
        ADD_FAILURE() << "a failed flush was not told";
    } catch (const WriteFailure& failure) {
        EXPECT_EQ(failure.kind(), WriteFailureKind::InputOutput);
        EXPECT_EQ(failure.step(), WriteStep::Syncing);
        EXPECT_EQ(writeFailureReason(failure), "输入/输出错误");
    }
    ::unsetenv("TAVRELOV_FAULT_FOLDER");
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), FD_CLOEXEC) << "the program's own descriptor was closed";
    ::close(descriptor);
}

}  // namespace
}  // namespace tav
