// --save when the disk refuses: a folder that cannot be written, a full file system (a
// small tmpfs, and a write failure injected into the file layer of a test build of the
// program), a path through a file, a pipe without a reader and a link to no file. Each ends
// with the message, status 1, the old file as it was and nothing left over. A save killed
// midway leaves its new file behind, and the next save removes it.
// The mounts are made in a mount namespace of this test process, which the runs inherit.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/cli_runner.h"
#include "tests/support/read_only_folder.h"

namespace {

namespace fs = std::filesystem;

const char kOldSheet[] = "keep = 1\r\nolder = 2\r\n";
const std::string kNewSheet = "Pi = 3.14159265358979\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\n";

// Runs "x = 1" with --save to target and checks that the save was refused for reason and
// that the work folder and the old file (when there is one) are as they were.
void ExpectSaveRefused(const CliFolder& folder, const std::string& target, const std::string& reason,
                       const std::vector<std::string>& extraArguments = {}, const std::string& input = "x = 1\n")
{
    bool hadOldFile = fs::is_regular_file(target);
    std::vector<std::string> before = FolderEntries(folder.Work());
    std::vector<std::string> arguments(extraArguments);
    arguments.insert(arguments.end(), {"--save", target});
    CliRun run = folder.Run(arguments, input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "orlimo-cli: cannot save " + target + ": " + reason + "\n");
    EXPECT_EQ(FolderEntries(folder.Work()), before);
    if (hadOldFile) {
        EXPECT_EQ(ReadFile(target), kOldSheet);
    }
}

// Mounts made here go away with the test process and are seen by no one else.
bool InPrivateMountNamespace()
{
    static const bool entered = unshare(CLONE_NEWNS) == 0 &&
                                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return entered;
}

// A mount on the work folder for the length of a test.
class WorkMount {
public:
    explicit WorkMount(std::string folder) : folder_(std::move(folder)) {}
    ~WorkMount()
    {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    WorkMount(const WorkMount&) = delete;
    WorkMount& operator=(const WorkMount&) = delete;

    bool MountSmallTmpfs(const char* size)
    {
        std::string options = std::string("size=") + size;
        mounted_ = InPrivateMountNamespace() && mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted_;
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

struct ReadOnlyFolderCase {
    const char* name;
    bool oldFile;
};

const ReadOnlyFolderCase kReadOnlyFolderCases[] = {
    {"OverTheOldWorksheet", true},
    {"AsANewWorksheet", false},
};

// Permission bits keep other users out, and a read-only mount keeps out root too.
TEST(SaveFaults, IntoAFolderThatCannotBeWrittenIsRefused)
{
    for (const ReadOnlyFolderCase& c : kReadOnlyFolderCases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        std::string target = folder.Work("a.olm");
        if (c.oldFile)
            WriteFile(target, kOldSheet);
        ReadOnlyFolder readOnly(folder.Work());
        if (!readOnly.Made())
            GTEST_SKIP() << "no way to make a folder read-only here (a read-only bind mount was refused)";
        ExpectSaveRefused(folder, target, geteuid() == 0 ? "Read-only file system" : "Permission denied");
    }
}

TEST(SaveFaults, IntoAPathWhoseFolderIsAFileIsRefused)
{
    CliFolder folder;
    WriteFile(folder.Work("sheet.olm"), kOldSheet);
    ExpectSaveRefused(folder, folder.Work("sheet.olm/a.olm"), "Not a directory");
    EXPECT_EQ(ReadFile(folder.Work("sheet.olm")), kOldSheet);
}

// Fills the file system of folder, then frees room bytes of it again.
void FillLeavingRoom(const std::string& folder, off_t room)
{
    std::string filler = folder + "/filler";
    int file = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    std::string block(4096, 'f');
    off_t size = 0;
    for (ssize_t put; (put = write(file, block.data(), block.size())) > 0;)
        size += put;
    EXPECT_EQ(errno, ENOSPC);
    ASSERT_GE(size, room);
    ASSERT_EQ(ftruncate(file, size - room), 0);
    close(file);
}

// A worksheet of about 24 KB: a thousand variables.
std::string ThousandAssignments()
{
    std::string lines;
    for (int n = 0; n < 1000; ++n)
        lines += "v" + std::to_string(n) + " = 1/3\n";
    return lines;
}

struct FullDiskCase {
    const char* name;
    off_t room; // bytes left free
};

const FullDiskCase kFullDiskCases[] = {
    {"NoRoomAtAll", 0},
    {"RoomForPartOfTheWorksheet", 8192},
};

TEST(SaveFaults, OntoAFullFileSystemIsRefused)
{
    for (const FullDiskCase& c : kFullDiskCases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        WorkMount tmpfs(folder.Work());
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root, to mount a small file system (running as uid " << geteuid() << ")";
        if (!tmpfs.MountSmallTmpfs("64k"))
            GTEST_SKIP() << "mounting a tmpfs was refused: " << std::strerror(errno);
        std::string target = folder.Work("a.olm");
        WriteFile(target, kOldSheet);
        FillLeavingRoom(folder.Work(), c.room);
        ExpectSaveRefused(folder, target, "No space left on device", {"-o", "MaxVar=2000"}, ThousandAssignments());
    }
}

// The file layer fails as a full disk would once the given number of bytes is written.
struct InjectedFailureCase {
    const char* name;
    size_t writableBytes;
};

const std::string kSavedSheet = kNewSheet + "x = 1\r\n";

const InjectedFailureCase kInjectedFailures[] = {
    {"AtTheFirstByte", 0},
    {"AfterOneByte", 1},
    {"AtTheLastByte", kSavedSheet.size() - 1},
};

TEST(SaveFaults, WhenTheFileLayerReportsAFullDiskIsRefused)
{
    for (const InjectedFailureCase& c : kInjectedFailures) {
        SCOPED_TRACE(c.name);
        CliFolder folder(ORLIMO_CLI_WRITE_FAULTS);
        folder.AddEnvironment("ORLIMO_FAIL_WRITE_AFTER=" + std::to_string(c.writableBytes));
        WriteFile(folder.Work("a.olm"), kOldSheet);
        ExpectSaveRefused(folder, folder.Work("a.olm"), "No space left on device");
        ExpectSaveRefused(folder, folder.Work("new.olm"), "No space left on device");
    }
}

TEST(SaveFaults, InjectedLimitThatHoldsTheWholeWorksheetLetsTheSaveThrough)
{
    CliFolder folder(ORLIMO_CLI_WRITE_FAULTS);
    folder.AddEnvironment("ORLIMO_FAIL_WRITE_AFTER=" + std::to_string(kSavedSheet.size()));
    WriteFile(folder.Work("a.olm"), kOldSheet);
    CliRun run = folder.Run({"--save", folder.Work("a.olm")}, "x = 1\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(folder.Work("a.olm")), kSavedSheet);
    EXPECT_EQ(FolderEntries(folder.Work()), std::vector<std::string>{"a.olm"});
}

TEST(SaveFaults, TheProgramItselfTakesNoWriteFailureFromTheEnvironment)
{
    CliFolder folder;
    folder.AddEnvironment("ORLIMO_FAIL_WRITE_AFTER=0");
    CliRun run = folder.Run({"--save", folder.Work("a.olm")}, "x = 1\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadFile(folder.Work("a.olm")), kSavedSheet);
}

// Refused at once: a pipe is not waited on, and a link to no file is not made a plain file.
TEST(SaveFaults, IntoAPipeWithoutAReaderOrALinkToNoFileIsRefused)
{
    CliFolder pipeFolder;
    ASSERT_EQ(mkfifo(pipeFolder.Work("pipe.olm").c_str(), 0644), 0);
    ExpectSaveRefused(pipeFolder, pipeFolder.Work("pipe.olm"), "No such device or address");
    CliFolder linkFolder;
    fs::create_symlink("gone.olm", linkFolder.Work("link.olm"));
    ExpectSaveRefused(linkFolder, linkFolder.Work("link.olm"), "No such file or directory");
    EXPECT_TRUE(fs::is_symlink(linkFolder.Work("link.olm")));
}

// A file size limit kills the program (SIGXFSZ) in the middle of writing the worksheet,
// as a kill or a crash would. Output goes to /dev/null, which no limit applies to.
TEST(SaveFaults, SaveKilledMidwayLeavesItsNewFileForTheNextSaveToRemove)
{
    CliFolder folder;
    std::string target = folder.Work("a.olm");
    WriteFile(target, kOldSheet);
    std::string lines;
    for (int n = 0; n < 90; ++n)
        lines += "v" + std::to_string(n) + " = 1/3\n";
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1024;
    auto oldHandler = std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CliRun killed = folder.RunWithOutput({"--save", target}, lines, "/dev/null");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(killed.status, -1);
    EXPECT_EQ(ReadFile(target), kOldSheet);
    std::vector<std::string> left = FolderEntries(folder.Work());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left[0].starts_with(".a.olm.saving-")) << left[0];
    EXPECT_EQ(fs::file_size(folder.Work(left[0])), 1024u);

    CliRun next = folder.Run({"--save", target}, "x = 1\n");
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(ReadFile(target), kSavedSheet);
    EXPECT_EQ(FolderEntries(folder.Work()), std::vector<std::string>{"a.olm"});
}

} // namespace
