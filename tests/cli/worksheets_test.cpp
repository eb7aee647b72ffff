// Worksheets on the command line: opening one replays it before the input, a reading that
// stops early or cannot start says why and fails the run, --save writes the Variables
// pane's text at the end without ever destroying the old file nor writing over a worksheet
// read in part, and the command words that close the frame end the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/cli_runner.h"

namespace {

namespace fs = std::filesystem;

// The cases here write a sheet into a fresh folder, run the program with that sheet, a --save
// target or both, and then compare output, messages, exit status and the files left behind. This
// constant is what a run without a worksheet saves when nothing is assigned, so several save tests
// use it as the whole expected file or as its beginning. Opening a sheet replaces these three
// variables instead of adding to them. Saved lines end in CR LF while printed lines end in LF,
// which is why the same values appear in both forms.
const std::string kNewSheet = "Pi = 3.14159265358979\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\n";

// The mask drops the file type bits, so results compare directly with octal permissions. Links are
// followed, and the zeroed struct keeps the result defined if stat fails.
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

struct ReadingCase {
    const char* name;
    std::string worksheet;
    std::string output; // the replay's and then the input's
    std::string stop;   // what follows the name in the message; empty when read whole
};

// The 5 characters of "x = 1" and 197 zeros make 202, one more than the longest line a worksheet
// may hold.
const std::string kLongLine = "x = 1" + std::string(197, '0'); // 202 characters

// A lone CR ends a line in a worksheet, as "c = 3\rd = 4" shows, though it does not on standard
// input. A line that stops the reading is dropped whole: with "b\0 = 2" nothing of b runs.
// Literals are split after a hex escape where the next letter is also a hex digit, as the E of ELF
// and the a after the byte order mark would otherwise join the escape.
const ReadingCase kReadingCases[] = {
    {"CrLf", "a = 1\r\nb = 2\r\n", "a = 1\nb = 2\ny = 7\n", ""},
    {"Lf", "a = 1\nb = 2\n", "a = 1\nb = 2\ny = 7\n", ""},
    {"Mixed", "a = 1\r\nb = 2\nc = 3\rd = 4\r\n", "a = 1\nb = 2\nc = 3\nd = 4\ny = 7\n", ""},
    {"NoFinalLineEnd", "a = 1\r\nb = 2", "a = 1\nb = 2\ny = 7\n", ""},
    {"ByteOrderMark", "\xEF\xBB\xBF" "a = 1\r\n", "a = 1\ny = 7\n", ""},
    {"Empty", "", "y = 7\n", ""},
    {"LongLineAtLine3", "a = 1\r\nb = 2\r\n" + kLongLine + "\r\nc = 3\r\n", "a = 1\nb = 2\ny = 7\n",
     " stopped at line 3: the line is longer than 201 characters."},
    {"Nul", std::string("a = 1\r\nb\0 = 2\r\n", 15), "a = 1\ny = 7\n",
     " stopped at line 2: the line holds a NUL byte."},
    {"Binary", std::string("\x7f" "ELF\x02\x01\x01\0", 8), "y = 7\n",
     " stopped at line 1: the line holds a byte that is not text (0x02)."},
};

TEST(Open, WorksheetRunsItsLinesUpToAStopThatFailsTheRunAfterTheInput)
{
    for (const ReadingCase& c : kReadingCases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        std::string sheet = folder.Work("sheet.olm");
        WriteFile(sheet, c.worksheet);
        // This input line gives "y = 7" in every case, which shows that a stopped reading still
        // lets the input run.
        CliRun run = folder.Run({sheet}, "y = 7\n");
        EXPECT_EQ(run.out, c.output);
        EXPECT_EQ(run.err, c.stop.empty() ? "" : "orlimo-cli: Reading \"" + sheet + "\"" + c.stop + "\n");
        EXPECT_EQ(run.status, c.stop.empty() ? 0 : 1);
    }
}

TEST(Open, StopIsReportedAfterTheReplaysReportsAndBeforeTheInputsOutput)
{
    CliFolder folder;
    WriteFile(folder.Work("sheet.olm"), std::string("a = b\r\nc = 2\r\nd\0\r\n", 18));
    // Both streams are captured as one text here, because separate captures could not show where
    // the message falls between the replay's reports and the input's results.
    CliRun run = folder.RunMerged({folder.Work("sheet.olm")}, "y = 7\n");
    EXPECT_EQ(run.out, "c = 2\n    ^ Error: undefined variable.\n"
                       "orlimo-cli: Reading \"" + folder.Work("sheet.olm") + "\" stopped at line 3: the line holds a NUL byte.\n"
                       "y = 7\n");
    EXPECT_EQ(run.status, 1);
}

TEST(Open, MessageShowsAControlCharacterOfTheNameEscaped)
{
    CliFolder folder;
    // The name holds a raw escape byte and the byte 0xff. Printed as they are, the first would
    // start a colour sequence on a terminal, so the message must show both as backslash, x and two
    // hex digits.
    std::string name = folder.Work("\x1b[31mred\xff.olm");
    WriteFile(name, std::string("\0", 1));
    CliRun run = folder.Run({name}, "");
    EXPECT_EQ(run.err, "orlimo-cli: Reading \"" + folder.Work("\\x1b[31mred\\xff.olm") +
                           "\" stopped at line 1: the line holds a NUL byte.\n");
    EXPECT_EQ(run.status, 1);
}

enum class Make { Nothing, Folder, Fifo };

struct UnreadableCase {
    const char* name;
    const char* worksheet; // inside the work folder, or an absolute path
    Make make;
    const char* reason;
};

// The first two reasons are the system's error texts; the others come from the kind of file found.
// "plain" is a regular file that the test writes, so a path leading through it fails as not a
// directory.
const UnreadableCase kUnreadable[] = {
    {"MissingFile", "missing.olm", Make::Nothing, "No such file or directory"},
    {"PathThroughAFile", "plain/a.olm", Make::Nothing, "Not a directory"},
    {"Folder", "folder.olm", Make::Folder, "it is a folder, not a regular file"},
    {"Fifo", "pipe.olm", Make::Fifo, "it is a named pipe, not a regular file"},
    {"Device", "/dev/null", Make::Nothing, "it is a device, not a regular file"},
};

// A program that opens a pipe for reading waits there for a writer: after a while one
// comes and goes, which lets such a program go on, and says that it was needed.
class PipeWriterLater {
public:
    explicit PipeWriterLater(std::string pipe)
        : pipe_(std::move(pipe)), writer_([this] { OpenAndCloseLater(); })
    {
    }
    // Setting done_ before the join lets the thread leave at its next check, within about a tenth
    // of a second, instead of sleeping out its full wait.
    ~PipeWriterLater()
    {
        done_ = true;
        writer_.join();
    }
    bool Came() const { return came_; }

private:
    // Waits up to 100 times 100 ms, about 10 seconds, before it steps in. A program that does not
    // block on the pipe has long ended by then and came_ stays false.
    void OpenAndCloseLater()
    {
        for (int tenths = 0; tenths < 100 && !done_; ++tenths)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done_)
            return;
        // Without O_NONBLOCK this open would itself wait for a reader if the program had none
        // open. With it the open fails at once, and came_ is set either way because the wait ran
        // out.
        int writer = open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
        came_ = true;
    }

    std::string pipe_;
    std::atomic<bool> done_{false};
    std::atomic<bool> came_{false};
    // Declared last because members are initialised in this order and the thread starts at once:
    // pipe_, done_ and came_ must exist before it reads them.
    std::thread writer_;
};

TEST(Open, UnreadableWorksheetEndsWithStatus1BeforeAnyLineRunsAndSavesNothing)
{
    for (const UnreadableCase& c : kUnreadable) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        std::string path = c.worksheet[0] == '/' ? c.worksheet : folder.Work(c.worksheet);
        WriteFile(folder.Work("plain"), "a = 1\r\n");
        if (c.make == Make::Folder)
            fs::create_directory(path);
        // Filled just for the pipe case, so the other cases start no thread. It is destroyed
        // before folder, so the thread has ended by the time the folder object goes.
        std::optional<PipeWriterLater> writer;
        if (c.make == Make::Fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            // Built in place, since an object holding atomics, and a thread that uses its address,
            // cannot be copied or moved in.
            writer.emplace(path);
        }
        CliRun run = folder.Run({"--save", folder.Work("saved.olm"), path}, "x = 1\n");
        EXPECT_FALSE(writer && writer->Came()) << "the program waited for the pipe's writer";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "orlimo-cli: Cannot read \"" + path + "\": " + c.reason + ".\n");
        EXPECT_FALSE(fs::exists(folder.Work("saved.olm")));
    }
}

// A variable keeps the place of its first assignment: Pi = 3 stays on the first line, and x = 4
// takes the line of x = 2, before ans, though it was assigned after ans. The folder listing shows
// that no helper file stays behind.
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
    // The mask can be read through umask only by setting it, so it is set to 0 and put back at
    // once. With a mask of 022 the expected permissions are 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(PermissionsOf(folder.Work("a.olm")), 0666u & ~mask);
}

// 1/3 has no finite decimal form, so the first file holds a rounded text. The second run reads
// that text back and must print it with the same digits, or the sheet would drift with every save.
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
    // 0640 is not what the common mask 022 gives a new file, so finding it afterwards shows that
    // the permissions were carried over from the old one.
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
    // The link's target is relative to the link's own folder. A save that replaced the name it was
    // given would turn the link into a regular file and leave real.olm old.
    fs::create_symlink("real.olm", folder.Work("link.olm"));
    CliRun run = folder.Run({"--save", folder.Work("link.olm")}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(fs::is_symlink(folder.Work("link.olm")));
    EXPECT_EQ(ReadFile(folder.Work("real.olm")), kNewSheet);
}

struct SameFileCase {
    const char* name;
    // A plain function pointer, which the table's lambdas convert to because they capture nothing.
    // It is called once sheet.olm exists, as the hard link needs an existing file.
    std::string (*saveFile)(const CliFolder& folder); // makes what it needs
};

// Four names of one file. Comparing the path texts would catch just the first, and resolving links
// would still miss the hard link, which is a full name of its own.
const SameFileCase kSameFiles[] = {
    {"SamePath", [](const CliFolder& folder) { return folder.Work("sheet.olm"); }},
    {"OtherSpelling", [](const CliFolder& folder) { return folder.Work("./sheet.olm"); }},
    {"SymbolicLink",
     [](const CliFolder& folder) {
         fs::create_symlink("sheet.olm", folder.Work("link.olm"));
         return folder.Work("link.olm");
     }},
    {"HardLink",
     [](const CliFolder& folder) {
         fs::create_hard_link(folder.Work("sheet.olm"), folder.Work("other.olm"));
         return folder.Work("other.olm");
     }},
};

const std::string kStoppingSheet("a = 1\r\nb\0 = 2\r\nc = 3\r\n", 22);

TEST(Save, OverAWorksheetReadOnlyInPartIsRefusedAndLeavesItByteForByte)
{
    for (const SameFileCase& c : kSameFiles) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        std::string sheet = folder.Work("sheet.olm");
        WriteFile(sheet, kStoppingSheet);
        std::string saveFile = c.saveFile(folder);
        // Taken after saveFile has made its link, so the link counts as present before the run.
        std::vector<std::string> before = FolderEntries(folder.Work());
        CliRun run = folder.Run({"--save", saveFile, sheet}, "x = 1\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "a = 1\nx = 1\n");
        EXPECT_EQ(run.err, "orlimo-cli: Reading \"" + sheet + "\" stopped at line 2: the line holds a NUL byte.\n"
                           "orlimo-cli: not saving over \"" + saveFile +
                               "\": reading it stopped at line 2, and the lines from there on would be lost.\n");
        EXPECT_EQ(ReadFile(sheet), kStoppingSheet);
        EXPECT_EQ(FolderEntries(folder.Work()), before);
    }
}

TEST(Save, OfAWorksheetReadOnlyInPartToAnotherFileWritesItAndStillFails)
{
    CliFolder folder;
    WriteFile(folder.Work("sheet.olm"), kStoppingSheet);
    CliRun run = folder.Run({"--save", folder.Work("part.olm"), folder.Work("sheet.olm")}, "x = 1\n");
    EXPECT_EQ(run.status, 1);
    // Only the lines read before the stop and those of the input are saved. Pi, e and deg are
    // missing because a sheet was opened.
    EXPECT_EQ(ReadFile(folder.Work("part.olm")), "a = 1\r\nx = 1\r\n");
    EXPECT_EQ(ReadFile(folder.Work("sheet.olm")), kStoppingSheet);
}

enum class Before { Nothing, File, Folder };

struct SaveFailureCase {
    const char* name;
    const char* target; // inside the work folder
    Before before;
    // Used for Before::File alone; the other cases leave it at 0.
    mode_t filePermissions;
    const char* reason;
};

const char kOldSheet[] = "keep = 1\r\n";

// Replacing a file by renaming another over it needs write permission on the folder, not on the
// file. The two permission cases therefore require that the old file's own permissions are
// respected.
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
        // The input has run and printed before the save is tried, so a failed save loses no
        // output.
        EXPECT_EQ(run.out, "x = 1\n");
        EXPECT_EQ(run.err, "orlimo-cli: cannot save " + target + ": " + c.reason + "\n");
        EXPECT_EQ(FolderEntries(folder.Work()), before);
        if (c.before == Before::File) {
            // Compared before the chmod below changes them.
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
    // The reading end must be open before the run, or a writer opening the pipe would wait for
    // one. O_NONBLOCK lets this open return although no writer exists yet.
    int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    CliRun run = folder.Run({"--save", pipe}, "x = 1\n");
    char bytes[4096];
    // The few saved lines fit in the pipe's buffer, so the program can finish before anything is
    // read and one read takes them all.
    ssize_t got = read(reader, bytes, sizeof bytes);
    close(reader);
    EXPECT_EQ(run.status, 0);
    // A failed read gives -1, which as a size_t would be a huge length; raised to 0 it becomes an
    // empty string that fails the comparison.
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
        // x = 2 after the closing word would change the saved line, and y = 3 would add one. The
        // file holding just x = 1 shows that neither ran.
        CliRun run = folder.Run({"--save", sheet}, "x = 1\n" + std::string(c.word) + "\nx = 2\ny = 3\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "x = 1\n");
        EXPECT_EQ(ReadFile(sheet), kNewSheet + "x = 1\r\n");
    }
}

} // namespace
