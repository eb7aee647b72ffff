// File handles and the module file name: round trips through the _l functions, what each
// open style does to an existing file, the error codes of failed opens, opens for reading
// that never wait, and the kinds of files names and handles stand for.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/module.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Exercises the file calls on real files, pipes, sockets and devices. Tests on this fixture get a
// temporary folder of their own and a path in it that does not exist until a test makes it, with
// info receiving the results of each open. The transfer tests need no named file: they pass
// descriptors from pipe() straight to the _l functions, which take them as handles. Success and
// failure are judged by return values, the error code in info and the bytes left on disk.
class Files : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporary.Made());
        path = (folder / "work.olm").string();
    }

    void Make(const std::string& content) const { std::ofstream(path, std::ios::binary) << content; }
    std::string Contents() const { return ReadFile(path); }

    TemporaryFolder temporary{"orlimo-files"};
    // Refers into temporary, so it must stay declared after it.
    const fs::path& folder = temporary.Path();
    std::string path;
    OFSTRUCT info;
};

// _lread and _lwrite return an unsigned count, so their failure value is HFILE_ERROR converted to
// that type.
constexpr UINT kTransferError = static_cast<UINT>(HFILE_ERROR);

TEST_F(Files, WrittenBytesReadBackAfterSeekingFromEachOrigin)
{
    HFILE file = OpenFile(path.c_str(), &info, OF_CREATE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_STREQ(info.szPathName, path.c_str());
    EXPECT_EQ(_lwrite(file, "hello world", 11), 11u);
    EXPECT_EQ(_lclose(file), 0);

    file = OpenFile(path.c_str(), &info, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[16] = {};
    EXPECT_EQ(_llseek(file, 6, 0), 6);
    EXPECT_EQ(_lread(file, buffer, 5), 5u);
    EXPECT_STREQ(buffer, "world");
    // The file is 11 bytes long. Seeking to 6 and reading 5 reached 11, so 11 back from the
    // current place gives 0, and 5 back from the end gives 6. The next read asks for 16 bytes and
    // gets the 5 that remain, then 0 at the end.
    EXPECT_EQ(_llseek(file, -11, 1), 0);
    EXPECT_EQ(_llseek(file, -5, 2), 6);
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 5u);
    EXPECT_EQ(_lread(file, buffer, sizeof buffer), 0u);
    // An unknown origin and a place before the start both fail, and so does writing through a
    // handle opened for reading.
    EXPECT_EQ(_llseek(file, 0, 3), HFILE_ERROR);
    EXPECT_EQ(_llseek(file, -1, 0), HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "x", 1), kTransferError);
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(Files, CreateEmptiesAnExistingFileAndWriteOverwritesFromTheStart)
{
    Make("old content");
    HFILE file = OpenFile(path.c_str(), &info, OF_CREATE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(Contents(), "");

    Make("abcdef");
    // Unlike OF_CREATE, OF_WRITE keeps the old bytes: two of the six are replaced and "cdef"
    // stays.
    file = OpenFile(path.c_str(), &info, OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "XY", 2), 2u);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(Contents(), "XYcdef");
}

TEST_F(Files, FailedOpensGiveTheErrorCode)
{
    struct Case {
        std::string name;
        UINT style;
        int error;
    };
    const Case cases[] = {
        {path, OF_READ, ENOENT},
        {path, OF_WRITE, ENOENT},
        {folder.string(), OF_READ, EISDIR},
        {folder.string(), OF_WRITE, EISDIR},
        {(folder / "missing" / "x.olm").string(), OF_CREATE, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " style " << c.style);
        // Cleared so that a code left by the case before cannot pass for this one's.
        info.nErrCode = 0;
        EXPECT_EQ(OpenFile(c.name.c_str(), &info, c.style), HFILE_ERROR);
        EXPECT_EQ(info.nErrCode, c.error);
    }
    // OF_WRITE on a missing file must fail without creating it.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Files, LongNamesAreCutToFitThePathRecord)
{
    std::string name = folder.string();
    // Each "/." adds two characters and still names the same folder, so the name grows past 400
    // without any deep folders having to exist.
    while (name.size() < 400)
        name += "/.";
    name += "/work.olm";
    HFILE file = OpenFile(name.c_str(), &info, OF_CREATE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(std::string(info.szPathName), name.substr(0, sizeof info.szPathName - 1));
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(Files, HandlesAreNotInheritedByProgramsStarted)
{
    Make("x");
    HFILE file = OpenFile(path.c_str(), &info, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    // With this flag set, the system closes the descriptor when the process executes another
    // program.
    EXPECT_TRUE(fcntl(file, F_GETFD) & FD_CLOEXEC);
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(Files, ReadingOpenOfAPipeWithoutAWriterDoesNotWaitForOne)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    // The open runs on a thread of its own so that a blocked one can be noticed. It fills its own
    // record, which keeps info out of the other thread's hands.
    std::future<HFILE> opened = std::async(std::launch::async, [this] {
        OFSTRUCT own;
        return OpenFile(path.c_str(), &own, OF_READ);
    });
    bool waited = opened.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
    if (waited) // a writer that comes and goes lets the waiting open return
        close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
    // Fetched before the checks, since the helper has to end in either case: the future of an
    // async task waits for it when destroyed.
    HFILE file = opened.get();
    EXPECT_FALSE(waited);
    ASSERT_NE(file, HFILE_ERROR);
    char byte;
    // A pipe with no writer reads as end of file, so the count is 0 and not an error.
    EXPECT_EQ(_lread(file, &byte, 1), 0u);
    EXPECT_EQ(_lclose(file), 0);
}

TEST_F(Files, KindsOfNamesAndHandles)
{
    Make("twelve bytes");
    std::string pipe = (folder / "pipe").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    std::string socketPath = (folder / "socket").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most all but the last byte is copied into the zeroed address, so the path stays
    // terminated.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding alone creates the socket's file; nothing needs to listen or connect.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink(path, folder / "link");

    EXPECT_EQ(KindOfFile(path.c_str()), FileKind::Regular);
    EXPECT_EQ(KindOfFile((folder / "link").c_str()), FileKind::Regular);
    EXPECT_EQ(KindOfFile(folder.c_str()), FileKind::Folder);
    EXPECT_EQ(KindOfFile(pipe.c_str()), FileKind::Pipe);
    EXPECT_EQ(KindOfFile("/dev/null"), FileKind::Device);
    EXPECT_EQ(KindOfFile(socketPath.c_str()), FileKind::Socket);
    EXPECT_EQ(KindOfFile((folder / "missing").c_str()), FileKind::Unknown);

    // Starts at -1, a value no file size has, so that the 12 below must have been written by the
    // call.
    long long size = -1;
    HFILE file = OpenFile(path.c_str(), &info, OF_READ);
    EXPECT_EQ(KindOfHandle(file, &size), FileKind::Regular);
    EXPECT_EQ(size, 12);
    _lclose(file);
    file = OpenFile(pipe.c_str(), &info, OF_READ);
    EXPECT_EQ(KindOfHandle(file, &size), FileKind::Pipe);
    // The 12 of the file before is still in size here, so 0 shows that a pipe sets it too.
    EXPECT_EQ(size, 0);
    _lclose(file);
    file = OpenFile("/dev/null", &info, OF_READ);
    EXPECT_EQ(KindOfHandle(file, &size), FileKind::Device);
    _lclose(file);
    EXPECT_EQ(KindOfHandle(listener, &size), FileKind::Socket);
    close(listener);
    EXPECT_EQ(KindOfHandle(HFILE_ERROR, &size), FileKind::Unknown);
}

TEST(FileTransfers, ReadWaitsForTheWholeCountUntilEndOfFile)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "abc", 3), 3);
    // The first three bytes are ready at once and the rest come 50 ms later, so a single system
    // read would usually give 3. Getting 6 of the 16 asked for takes repeated reads until the
    // close makes the end of file.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(write(ends[1], "def", 3), 3);
        close(ends[1]);
    });
    char buffer[16] = {};
    EXPECT_EQ(_lread(ends[0], buffer, sizeof buffer), 6u);
    EXPECT_STREQ(buffer, "abcdef");
    writer.join();
    EXPECT_EQ(_lclose(ends[0]), 0);
}

TEST(FileTransfers, ClosedHandlesFail)
{
    char buffer[4];
    EXPECT_EQ(_lread(HFILE_ERROR, buffer, sizeof buffer), kTransferError);
    EXPECT_EQ(_lwrite(HFILE_ERROR, "x", 1), kTransferError);
    EXPECT_EQ(_llseek(HFILE_ERROR, 0, 0), HFILE_ERROR);
    EXPECT_EQ(_lclose(HFILE_ERROR), HFILE_ERROR);
}

TEST(ModuleFileName, IsTheRunningProgramsAbsolutePathCutToTheBuffer)
{
    char full[4096];
    int length = GetModuleFileName(nullptr, full, sizeof full);
    ASSERT_GT(length, 0);
    EXPECT_EQ(length, static_cast<int>(std::strlen(full)));
    EXPECT_EQ(full[0], '/');
    // Ties the test to the name of its own program: building it under another name fails here.
    EXPECT_EQ(fs::path(full).filename(), "core_tests");
    EXPECT_TRUE(fs::is_regular_file(full));

    // One byte larger than the size passed. Of the 5 bytes allowed, 4 hold characters and one the
    // terminator, and the '#' in the sixth shows that nothing was written past them.
    char cut[6];
    std::memset(cut, '#', sizeof cut);
    EXPECT_EQ(GetModuleFileName(nullptr, cut, 5), 4);
    EXPECT_EQ(std::string(cut), std::string(full, 4));
    EXPECT_EQ(cut[5], '#');
    EXPECT_EQ(GetModuleFileName(nullptr, cut, 0), 0);
}

} // namespace
