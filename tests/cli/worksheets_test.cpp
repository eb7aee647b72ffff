// Worksheets on the command line: opening one replays it before the input, --save writes
// the Variables pane's text at the end without ever destroying the old file, and the
// command words that close the frame end the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/cli_runner.h"

namespace {

namespace fs = std::filesystem;

const std::string kNewSheet = "Pi = 3.14159265358979\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\n";

mode_t PermissionsOf(const std::string& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

struct ReplayCase {
    const char* name;
    std::string worksheet;
    std::string input;
    std::string output;
};

const ReplayCase kReplayCases[] = {
    {"EmptySheetPrintsNothingAndDefinesNothing", "", "Pi\n", "^ Error: undefined variable.\n"},
    {"SavedSheetShowsItsVariables", kNewSheet, "Pi\n",
     "Pi = 3.14159265358979\ne = 2.71828182845905\ndeg = 0.0174532925199433\nans = 3.14159265358979\n"},
    {"ReportsFollowTheLastLinesResult", "a = 1\r\nb = c\r\nd = 2\r\n", "a+d\n",
     "a = 1\nd = 2\n    ^ Error: undefined variable.\nans = 3\n"},
    {"QuitInTheSheetEndsTheRunOnceTheFileIsDone", "1/0\r\nquit\r\nx = 5\r\n", "y = 1\n",
     "x = 5\nError: divide by 0\n"},
};

TEST(Open, WorksheetReplaysBeforeTheInputWithItsReportsAfterTheWholeFile)
{
    for (const ReplayCase& c : kReplayCases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        WriteFile(folder.Work("sheet.olm"), c.worksheet);
        CliRun run = folder.Run({folder.Work("sheet.olm")}, c.input);
        EXPECT_EQ(run.out, c.output);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

struct OpenFailureCase {
    const char* name;
    const char* worksheet; // inside the work folder
    const char* reason;
};

const OpenFailureCase kOpenFailures[] = {
    {"MissingFile", "missing.olm", "No such file or directory"},
    {"Folder", "folder.olm", "Is a directory"},
};

TEST(Open, UnopenableWorksheetEndsWithStatus1BeforeAnyLineRunsAndSavesNothing)
{
    for (const OpenFailureCase& c : kOpenFailures) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        fs::create_directory(folder.Work("folder.olm"));
        std::string path = folder.Work(c.worksheet);
        CliRun run = folder.Run({"--save", folder.Work("saved.olm"), path}, "x = 1\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "orlimo-cli: cannot open " + path + ": " + c.reason + "\n");
        EXPECT_FALSE(fs::exists(folder.Work("saved.olm")));
    }
}

TEST(Save, WritesTheVariablesPaneByteForByteWithLinesReplacedInPlace)
{
    CliFolder folder;
    std::string sheet = folder.Work("a.olm");
    CliRun run = folder.Run({"--save", sheet}, "x = 2\nPi = 3\n1+1\nx = 4\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "x = 2\nPi = 3\nans = 2\nx = 4\n");
    EXPECT_EQ(ReadFile(sheet), "Pi = 3\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\nx = 4\r\nans = 2\r\n");
    EXPECT_EQ(FolderEntries(folder.Work()), std::vector<std::string>{"a.olm"});
}

TEST(Save, OfANewWorksheetWritesItsThreeLinesWithTheUsualPermissions)
{
    CliFolder folder;
    CliRun run = folder.Run({"--save", folder.Work("a.olm")}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadFile(folder.Work("a.olm")), kNewSheet);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(PermissionsOf(folder.Work("a.olm")), 0666u & ~mask);
}

TEST(Save, AfterOpeningASavedSheetWritesTheSameBytes)
{
    CliFolder folder;
    folder.Run({"--save", folder.Work("a.olm")}, "small = 1/3\nneg = -0\nhuge = 1e300\n");
    CliRun run = folder.Run({"--save", folder.Work("b.olm"), folder.Work("a.olm")}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadFile(folder.Work("b.olm")), ReadFile(folder.Work("a.olm")));
}

TEST(Save, ReplacesAnExistingFileAndKeepsItsPermissions)
{
    CliFolder folder;
    std::string sheet = folder.Work("a.olm");
    WriteFile(sheet, "old = 1\r\nolder = 2\r\n", 0640);
    CliRun run = folder.Run({"--save", sheet}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadFile(sheet), kNewSheet);
    EXPECT_EQ(PermissionsOf(sheet), 0640u);
    EXPECT_EQ(FolderEntries(folder.Work()), std::vector<std::string>{"a.olm"});
}

TEST(Save, ThroughALinkReplacesTheLinkedFile)
{
    CliFolder folder;
    WriteFile(folder.Work("real.olm"), "old = 1\r\n");
    fs::create_symlink("real.olm", folder.Work("link.olm"));
    CliRun run = folder.Run({"--save", folder.Work("link.olm")}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(fs::is_symlink(folder.Work("link.olm")));
    EXPECT_EQ(ReadFile(folder.Work("real.olm")), kNewSheet);
}

enum class Before { Nothing, File, Folder };

struct SaveFailureCase {
    const char* name;
    const char* target; // inside the work folder
    Before before;
    mode_t filePermissions;
    const char* reason;
};

const char kOldSheet[] = "keep = 1\r\n";

const SaveFailureCase kSaveFailures[] = {
    {"IntoAFolderThatDoesNotExist", "none/a.olm", Before::Nothing, 0, "No such file or directory"},
    {"OverAReadOnlyFile", "a.olm", Before::File, 0444, "Permission denied"},
    {"OverAFileWithoutAnyPermission", "a.olm", Before::File, 0000, "Permission denied"},
    {"OverAFolder", "a.olm", Before::Folder, 0, "Is a directory"},
};

TEST(Save, FailingEndsWithStatus1AndLeavesTheOldFileAndNoStrayFile)
{
    for (const SaveFailureCase& c : kSaveFailures) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        std::string target = folder.Work(c.target);
        if (c.before == Before::File)
            WriteFile(target, kOldSheet, c.filePermissions);
        if (c.before == Before::Folder)
            fs::create_directory(target);
        std::vector<std::string> before = FolderEntries(folder.Work());
        CliRun run = folder.Run({"--save", target}, "x = 1\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "x = 1\n");
        EXPECT_EQ(run.err, "orlimo-cli: cannot save " + target + ": " + c.reason + "\n");
        EXPECT_EQ(FolderEntries(folder.Work()), before);
        if (c.before == Before::File) {
            EXPECT_EQ(PermissionsOf(target), c.filePermissions);
            // Only root reads a file without read permission; its owner may lend itself one.
            chmod(target.c_str(), 0400);
            EXPECT_EQ(ReadFile(target), kOldSheet);
        }
    }
}

TEST(Save, ToAPipeWritesIntoItInsteadOfReplacingIt)
{
    CliFolder folder;
    std::string pipe = folder.Work("pipe.olm");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    CliRun run = folder.Run({"--save", pipe}, "x = 1\n");
    char bytes[4096];
    ssize_t got = read(reader, bytes, sizeof bytes);
    close(reader);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(std::string(bytes, static_cast<size_t>(std::max<ssize_t>(got, 0))), kNewSheet + "x = 1\r\n");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(FolderEntries(folder.Work()), std::vector<std::string>{"pipe.olm"});
}

struct ClosingCase {
    const char* name;
    const char* word;
};

const ClosingCase kClosingWords[] = {
    {"Exit", "exit"},
    {"Quit", "quit"},
    {"Close", "close"},
    {"AnyCaseWithTrailingSpace", "QuIt  "},
};

TEST(CommandWords, ClosingWordEndsTheRunAfterItsLineAndTheSaveStillHappens)
{
    for (const ClosingCase& c : kClosingWords) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        std::string sheet = folder.Work("a.olm");
        CliRun run = folder.Run({"--save", sheet}, "x = 1\n" + std::string(c.word) + "\nx = 2\ny = 3\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "x = 1\n");
        EXPECT_EQ(ReadFile(sheet), kNewSheet + "x = 1\r\n");
    }
}

} // namespace
