// Replaying worksheets from byte-exact files on the recording panes: which lines run, the
// line ends taken, where the reading stops and what it says, when the reports and the
// command words arrive, files that cannot be read, the progress of a replay and the names
// that messages show. Also the clearing and the variables of a new worksheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/interpreter.h"
#include "files/worksheet_reader.h"
#include "platform/core/messages.h"
#include "tests/support/recording_panes.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

using namespace std::string_literals; // files hold NUL bytes

// The text both panes should hold after ShowNewWorksheetVariables: a line for each variable, with
// 15 significant digits and CR LF. deg is pi / 180, the radians in one degree.
const std::string kNewWorksheetText =
    "Pi = 3.14159265358979\r\n"
    "e = 2.71828182845905\r\n"
    "deg = 0.0174532925199433\r\n";

// "x = 1+1+...+1" of exactly `length` characters (odd, at least 5): x gets (length - 3) / 2.
std::string SumLine(size_t length)
{
    // The first five characters are already a full statement, and each "+1" adds two more, which
    // is why only odd lengths come out exactly. For 201, 98 rounds give 99 ones, so x = 99; an
    // even length would come out one character too long.
    std::string line = "x = 1";
    while (line.size() < length)
        line += "+1";
    return line;
}

// The names are all different and the values are whole numbers, so the Variables pane shows the
// very text that was replayed. One call can therefore serve as both the input and the expected
// result. ManyLines(90) is 10 lines of 8 bytes and 80 of 10, 880 bytes in all.
std::string ManyLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    return text;
}

// Gives each test its own temporary folder and recording panes. Tests write exact bytes to a file
// there, replay it, and compare the recorded texts. What the replay only queues shows up after
// PumpMessages, so where a test places that call is part of what it checks.
class WorksheetReader : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on to write
        // files without a folder.
        ASSERT_TRUE(temporary.Made());
        CreateRecordingPanes();
    }
    void TearDown() override { DestroyRecordingPanes(); }

    std::string MakeFile(const std::string& bytes, const char* name = "work.olm") const
    {
        std::string path = (folder / name).string();
        // Writing a std::string puts out its full size, NUL bytes included, and binary mode leaves
        // the line ends as given. The unnamed stream is closed at the end of the statement, so the
        // bytes are on file before the path is returned. A second call with the same name replaces
        // the content.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Replays the bytes as a worksheet; the queued reports are left in the queue.
    WorksheetReading Replay(const std::string& bytes, ReplayProgress progress = nullptr) const
    {
        WorksheetReading reading;
        // The path string is a temporary that lives until this statement ends, which covers the
        // whole replay. The return value and reading.whole must agree for every file, so the check
        // sits here rather than in each test.
        bool whole = ReplayWorksheet(MakeFile(bytes).c_str(), &reading, progress);
        EXPECT_EQ(whole, reading.whole);
        return reading;
    }
    // Left over from before the replay, to be cleared by it.
    static void FillPanes()
    {
        RunLine("z = 5");
        RunLine("1/0");
        ASSERT_FALSE(RecordedCommandText.empty());
        ASSERT_FALSE(RecordedVariablesText.empty());
    }

    // Must stay declared before folder: members are initialised in declaration order, and folder
    // refers to the path that temporary owns.
    TemporaryFolder temporary{"orlimo-worksheet"};
    const fs::path& folder = temporary.Path();
};

// A worksheet that is read to its end, even if some of its lines fail when they run.
struct ReplayCase {
    const char* what;
    std::string file;
    std::string variables; // the Variables pane after the replay
    long lines;            // lines read
};

// A line end closes a line without starting another, so "a = 1\r\nb = 2\r\n" counts 2 lines, and a
// byte-order mark alone counts 0. Lines that fail, such as one with a byte-order mark in the
// middle of the file, still count but leave no variable. Literals are split after a hex escape
// when the next character is a hex digit: the "a" after "\xBF" would otherwise be taken into the
// escape.
const ReplayCase kWholeCases[] = {
    {"CR LF lines all run", "a = 1\r\nb = 2\r\n", "a = 1\r\nb = 2\r\n", 2},
    {"a line runs all of its statements", "a = 1; b = a + 1\r\n3 + 4\r\n", "a = 1\r\nb = 2\r\nans = 7\r\n", 2},
    {"LF line ends run", "a = 1\nb = 2\n", "a = 1\r\nb = 2\r\n", 2},
    {"CR LF, LF and a CR alone mix", "a = 1\r\nb = 2\nc = 3\rd = 4\r\n", "a = 1\r\nb = 2\r\nc = 3\r\nd = 4\r\n", 4},
    {"the byte after a lone CR starts the next line", "a = 1\rxb = 2\r\n", "a = 1\r\nxb = 2\r\n", 2},
    {"an empty line between two is a line", "a = 1\n\nb = 2\n", "a = 1\r\nb = 2\r\n", 3},
    {"a last line without a line end runs", "a = 1\r\nb = 2", "a = 1\r\nb = 2\r\n", 2},
    {"a last CR without its LF ends the line", "a = 1\r\nb = 2\r", "a = 1\r\nb = 2\r\n", 2},
    {"a short last line runs", "a = 1\r\n7\r\n", "a = 1\r\nans = 7\r\n", 2},
    {"a one-byte last line without a line end runs", "a = 1\n7", "a = 1\r\nans = 7\r\n", 2},
    {"a short line before the end runs", "7\r\nb = 2\r\n", "ans = 7\r\nb = 2\r\n", 2},
    {"a byte-order mark at the start is skipped", "\xEF\xBB\xBF" "a = 1\r\nb = 2", "a = 1\r\nb = 2\r\n", 2},
    {"a byte-order mark alone is an empty file", "\xEF\xBB\xBF", "", 0},
    {"a byte-order mark further on is text of its line", "a = 1\r\n\xEF\xBB\xBF" "b = 2\r\n", "a = 1\r\n", 2},
    {"half a byte-order mark is text of the first line", "\xEF\xBB" "a = 1\r\nb = 2\r\n", "b = 2\r\n", 2},
    {"a line of 201 characters runs whole", "a = 1\r\n" + SumLine(201) + "\r\nb = 2\r\n",
     "a = 1\r\nx = 99\r\nb = 2\r\n", 3},
    {"a last line of 201 characters without a line end runs", "a = 1\r\n" + SumLine(201), "a = 1\r\nx = 99\r\n", 2},
    {"TAB and FF are text", "a = 1\t\r\n\fb = 2\r\n", "a = 1\r\nb = 2\r\n", 2},
    {"bytes from 0x80 on are text", "a = 1; \xE9\r\nb = 2 \x80\r\n", "a = 1\r\n", 2},
    {"an empty file runs nothing", "", "", 0},
    {"lines far into the file run", ManyLines(90), ManyLines(90), 90},
};

TEST_F(WorksheetReader, FileOfTextLinesIsReadWholeWhateverItsLineEnds)
{
    for (const ReplayCase& c : kWholeCases) {
        WorksheetReading reading = Replay(c.file);
        PumpMessages();
        EXPECT_EQ(RecordedVariablesText, c.variables) << c.what;
        EXPECT_TRUE(reading.whole) << c.what;
        // After a whole reading, line stands one past the last line read: 3 for a file of two
        // lines, 1 for an empty file.
        EXPECT_EQ(reading.line, c.lines + 1) << c.what;
        EXPECT_EQ(reading.problem, "") << c.what;
        EXPECT_EQ(ReadingMessage("work.olm", reading), "") << c.what;
    }
}

// A worksheet whose reading stops part way. Here line is the number of the offending line itself,
// not one past the last line that ran.
struct StopCase {
    const char* what;
    std::string file;
    std::string variables; // what the lines before the stop made
    long line;
    std::string message;
};

// The overlong line is SumLine(201) with a further "1", which turns the last term into 11. Run
// whole it would give x = 109, cut to 201 characters x = 99; no x may appear at all. The binary
// file is reported for 0x02 and not for the 0x7f ahead of it, so 0x7f passes as text. The s suffix
// keeps the bytes after a NUL, where a plain literal would end the string.
const StopCase kStopCases[] = {
    {"a line of 202 characters at line 3", "a = 1\r\nb = 2\r\n" + SumLine(201) + "1\r\nc = 3\r\n",
     "a = 1\r\nb = 2\r\n", 3, "Reading \"work.olm\" stopped at line 3: the line is longer than 201 characters."},
    {"a last line of 202 characters without a line end", "a = 1\r\n" + SumLine(201) + "1", "a = 1\r\n", 2,
     "Reading \"work.olm\" stopped at line 2: the line is longer than 201 characters."},
    {"a NUL byte", "a = 1\r\nb\0 = 2\r\nc = 3\r\n"s, "a = 1\r\n", 2,
     "Reading \"work.olm\" stopped at line 2: the line holds a NUL byte."},
    {"a NUL after a lone CR starts the next line", "a = 1\r\0b = 2\r\n"s, "a = 1\r\n", 2,
     "Reading \"work.olm\" stopped at line 2: the line holds a NUL byte."},
    {"an escape byte", "a = 1\n\x1b[31mb = 2\n", "a = 1\r\n", 2,
     "Reading \"work.olm\" stopped at line 2: the line holds a byte that is not text (0x1b)."},
    {"a binary file", "\x7f" "ELF\x02\x01\x01\0\0\0"s, "", 1,
     "Reading \"work.olm\" stopped at line 1: the line holds a byte that is not text (0x02)."},
    {"a control byte after a byte-order mark", "\xEF\xBB\xBF\x01", "", 1,
     "Reading \"work.olm\" stopped at line 1: the line holds a byte that is not text (0x01)."},
};

TEST_F(WorksheetReader, ReadingStopsAtTheFirstLineThatIsNotTextAndSaysWhere)
{
    for (const StopCase& c : kStopCases) {
        WorksheetReading reading = Replay(c.file);
        PumpMessages();
        // Lines before the stop keep their effect, while neither the offending line nor those
        // after it may leave a variable.
        EXPECT_EQ(RecordedVariablesText, c.variables) << c.what;
        EXPECT_FALSE(reading.whole) << c.what;
        EXPECT_EQ(reading.line, c.line) << c.what;
        EXPECT_EQ(ReadingMessage("work.olm", reading), c.message) << c.what;
    }
}

TEST_F(WorksheetReader, ReadErrorStopsTheReadingWithItsReason)
{
    // Offset 0 of a process's memory is never mapped: reading it fails with EIO.
    WorksheetReading reading;
    // The system lists this path as a regular file and lets the process open it, so the failure
    // comes from the first read. That is why the line is 1 here, and not the 0 of a file that
    // could not be opened.
    EXPECT_FALSE(ReplayWorksheet("/proc/self/mem", &reading));
    EXPECT_EQ(reading.line, 1);
    EXPECT_EQ(ReadingMessage("/proc/self/mem", reading),
              "Reading \"/proc/self/mem\" stopped at line 1: Input/output error.");
}

// One progress call. bytesRead counts from the start of the file and takes in line ends and a
// byte-order mark. The defaulted comparison lets EXPECT_EQ compare whole vectors of steps.
struct ProgressStep {
    long lines;
    long long bytesRead;
    long long fileSize;
    bool operator==(const ProgressStep&) const = default;
};

// Global because RecordProgress is handed nothing through which it could reach a test's own list.
// It outlives each test, so a test clears it before replaying.
std::vector<ProgressStep> ProgressSteps;

void RecordProgress(long lines, long long bytesRead, long long fileSize)
{
    ProgressSteps.push_back({lines, bytesRead, fileSize});
}

TEST_F(WorksheetReader, ProgressFollowsEveryLineAndByteAcrossTheReadBlocks)
{
    // Lines of every length up to the longest, with each kind of line end, over several
    // blocks of the read-ahead: no byte is lost or read twice where a block ends.
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string file = "\xEF\xBB\xBF";
    std::vector<ProgressStep> expected;
    long lines = 0;
    for (int round = 0; round < 20; ++round) {
        // There are 99 lengths a round, so 20 rounds make 1980 lines, and the shift by round pairs
        // each length with all three line ends. Every line starts with "x" or "y", so a lone CR is
        // never followed by an LF that would turn it into CR LF.
        for (size_t length = 5; length <= 201; length += 2) {
            file += SumLine(length) + ends[(round + length) % 3];
            // The file built so far ends exactly where this line does, so its size is the expected
            // byte count. The first step is 9: 3 for the byte-order mark, 5 for "x = 1" and 1 for
            // the CR. The total size is not known yet and is filled in below.
            expected.push_back({++lines, static_cast<long long>(file.size()), 0});
        }
    }
    file += "y = 2";
    expected.push_back({++lines, static_cast<long long>(file.size()), 0});
    for (ProgressStep& step : expected)
        step.fileSize = static_cast<long long>(file.size());
    // Guards the test's own premise: the file has 206588 bytes and the bound is 196608. Fewer
    // rounds or shorter lines could leave too few block ends to cross.
    ASSERT_GT(file.size(), 3u << 16);

    ProgressSteps.clear();
    WorksheetReading reading = Replay(file, RecordProgress);
    PumpMessages();
    EXPECT_TRUE(reading.whole);
    EXPECT_EQ(reading.line, lines + 1);
    EXPECT_EQ(ProgressSteps, expected);
    EXPECT_EQ(RecordedVariablesText, "x = 99\r\ny = 2\r\n");
}

TEST_F(WorksheetReader, ProgressStopsWithTheLastLineThatRan)
{
    ProgressSteps.clear();
    Replay("a = 1\r\nb = 2\n\0"s, RecordProgress);
    // The file has 7 + 6 + 1 = 14 bytes. The NUL begins a third line that never runs, so no call
    // reports it and the count stays at 13.
    EXPECT_EQ(ProgressSteps, (std::vector<ProgressStep>{{1, 7, 14}, {2, 13, 14}}));
}

TEST_F(WorksheetReader, ReplayClearsBothPanesAndTheVariablesFirst)
{
    FillPanes();
    ASSERT_TRUE(Replay("a = 1\r\n").whole);
    PumpMessages();
    EXPECT_EQ(RecordedVariablesText, "a = 1\r\n");
    EXPECT_EQ(RecordedCommandText, "a = 1\r\n");
    // An empty pane alone would not prove that the variable is gone; asking for z checks the table
    // itself.
    EXPECT_EQ(RunLine("z"), "^ Error: undefined variable.\r\n");
}

TEST_F(WorksheetReader, ReplayedLinesAreNotEchoed)
{
    ASSERT_TRUE(Replay("a = 2\r\na * 3\r\n").whole);
    PumpMessages();
    // "a * 3" is the telling line: an echo would show it, while "a = 2" looks the same as its own
    // result.
    EXPECT_EQ(RecordedCommandText, "a = 2\r\nans = 6\r\n");
}

TEST_F(WorksheetReader, ReportsAppearAfterTheWholeFileWithCaretsInTheFilesColumns)
{
    ASSERT_TRUE(Replay("   a = b + 1\r\nc = 2\r\n1/0; d = 3\r\nx = 1; 2y = 3\r\n").whole);
    // Checked before the queue is pumped: results are in the log by the time the replay returns,
    // while the three reports are still waiting.
    EXPECT_EQ(RecordedCommandText, "c = 2\r\nd = 3\r\nx = 1\r\n");
    PumpMessages();
    // Seven blanks put the caret under column 7 counted from 0. In the first line that is the "b",
    // with the three leading spaces counted; in the last it is the "2" of "2y", with the statement
    // before it counted. The division by zero has no caret, and d = 3 on the same line still runs.
    EXPECT_EQ(RecordedCommandText,
              "c = 2\r\nd = 3\r\nx = 1\r\n"
              "       ^ Error: undefined variable.\r\n"
              "Error: divide by 0\r\n"
              "       ^ Error: variable name.\r\n");
    EXPECT_EQ(RecordedVariablesText, "c = 2\r\nd = 3\r\nx = 1\r\n");
}

TEST_F(WorksheetReader, QuitLineClosesTheFrameOnlyAfterTheReplayFinishes)
{
    ASSERT_TRUE(Replay("a = 1\r\nquit\r\nb = 2\r\n").whole);
    // b = 2 shows that the lines after "quit" still run. The close request is only queued, so the
    // frame sees it once messages are pumped.
    EXPECT_EQ(RecordedVariablesText, "a = 1\r\nb = 2\r\n");
    EXPECT_TRUE(RecordedFrameMessages.empty());
    PumpMessages();
    EXPECT_EQ(RecordedFrameMessages, std::vector<UINT>{WM_CLOSE});
}

// make receives the folder as an argument because this table is built before any test has one. It
// creates the object to be opened and returns its path.
struct UnreadableCase {
    const char* what;
    std::string (*make)(const fs::path& folder); // the path to open
    std::string problem;
};

// All cases run in one test and share its folder, so each needs a file name of its own. Opening a
// pipe for reading normally blocks until a writer appears; a reader that waited would hang the
// test rather than fail it.
const UnreadableCase kUnreadableCases[] = {
    {"a missing file", [](const fs::path& folder) { return (folder / "missing.olm").string(); },
     "No such file or directory"},
    {"a path through a file",
     [](const fs::path& folder) {
         std::ofstream(folder / "plain") << "a = 1\r\n";
         return (folder / "plain" / "work.olm").string();
     },
     "Not a directory"},
    {"a folder",
     [](const fs::path& folder) {
         fs::create_directory(folder / "sheets.olm");
         return (folder / "sheets.olm").string();
     },
     "it is a folder, not a regular file"},
    {"a named pipe without a writer, which must not wait for one",
     [](const fs::path& folder) {
         std::string path = (folder / "pipe.olm").string();
         EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
         return path;
     },
     "it is a named pipe, not a regular file"},
    {"a device", [](const fs::path&) { return std::string("/dev/null"); }, "it is a device, not a regular file"},
    {"a socket",
     [](const fs::path& folder) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::string path = (folder / "socket.olm").string();
         // copy adds no terminating NUL; the zeroed address supplies it, and the - 1 keeps its
         // place free.
         path.copy(address.sun_path, sizeof address.sun_path - 1);
         int listener = socket(AF_UNIX, SOCK_STREAM, 0);
         EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         // Closing the listener leaves the socket's entry in the folder, and that entry is what
         // the replay then tries to open.
         close(listener);
         return path;
     },
     "it is a socket, not a regular file"},
};

TEST_F(WorksheetReader, UnreadableFileClearsAllTheSameAndSaysWhy)
{
    for (const UnreadableCase& c : kUnreadableCases) {
        // Filled again for every case, so each one proves the clearing for itself.
        FillPanes();
        std::string path = c.make(folder);
        WorksheetReading reading;
        EXPECT_FALSE(ReplayWorksheet(path.c_str(), &reading)) << c.what;
        EXPECT_FALSE(reading.whole) << c.what;
        EXPECT_EQ(reading.line, 0) << c.what;
        EXPECT_EQ(ReadingMessage("sheet", reading), "Cannot read \"sheet\": " + c.problem + ".") << c.what;
        PumpMessages();
        EXPECT_EQ(RecordedCommandText, "") << c.what;
        EXPECT_EQ(RecordedVariablesText, "") << c.what;
        EXPECT_EQ(RunLine("z"), "^ Error: undefined variable.\r\n") << c.what;
    }
}

TEST_F(WorksheetReader, FileWithoutReadPermissionCannotBeRead)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads a file without read permission";
    std::string path = MakeFile("a = 1\r\n");
    // Leaves the owner write permission only: the file exists and is regular, yet opening it for
    // reading is refused.
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    WorksheetReading reading;
    EXPECT_FALSE(ReplayWorksheet(path.c_str(), &reading));
    EXPECT_EQ(ReadingMessage("work.olm", reading), "Cannot read \"work.olm\": Permission denied.");
}

TEST_F(WorksheetReader, NoLineIsReadOnceTheReplayHasClosedTheFile)
{
    ASSERT_TRUE(Replay("a = 1\r\nb = 2\r\n").whole);
    EXPECT_EQ(ReadWorksheetLine(), LineRead::End);
    // The line "c = 3" is still unread when the NUL stops this replay, so End here shows that a
    // stopped reading gives up its file just as a whole one does.
    ASSERT_FALSE(Replay("a = 1\r\nb\0\r\nc = 3\r\n"s).whole);
    EXPECT_EQ(ReadWorksheetLine(), LineRead::End);
}

struct ShownNameCase {
    const char* what;
    std::string name;
    std::string shown;
};

// Every byte of an invalid sequence is escaped by itself, and reading resumes at the next byte: in
// the sequence cut short, the "a" after it is kept. C2 A0 and C2 85 are both valid UTF-8, but the
// second is the control U+0085 and is escaped. C0 AF and E0 80 AF are longer spellings of "/", ED
// A0 80 would be U+D800, and F4 90 80 80 would be U+110000.
const ShownNameCase kShownNames[] = {
    {"plain", "sheets/loan.olm", "sheets/loan.olm"},
    {"UTF-8 of two, three and four bytes", "Kalkül-€-𝄞.olm", "Kalkül-€-𝄞.olm"},
    {"a no-break space is no control", "a\xC2\xA0" "b", "a\xC2\xA0" "b"},
    {"an escape sequence", "a\x1b[2Jb", "a\\x1b[2Jb"},
    {"a line feed and a tab", "a\nb\tc", "a\\x0ab\\x09c"},
    {"DEL", "a\x7f", "a\\x7f"},
    {"a C1 control", "a\xC2\x85" "b", "a\\xc2\\x85b"},
    {"a Windows-1252 byte", "caf\xE9.olm", "caf\\xe9.olm"},
    {"a byte that never stands in UTF-8", "a\xFF" "b", "a\\xffb"},
    {"a lone continuation byte", "a\x80" "b", "a\\x80b"},
    {"an overlong slash", "a\xC0\xAF" "b", "a\\xc0\\xafb"},
    {"an overlong three-byte form", "\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
    {"a surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"a sequence cut short before a valid byte", "\xE2\x82" "a", "\\xe2\\x82a"},
    {"a sequence cut short by the end", "a\xE2\x82", "a\\xe2\\x82"},
};

TEST(ShownFileName, KeepsValidUtf8AndEscapesEveryOtherByteAndControl)
{
    for (const ShownNameCase& c : kShownNames)
        EXPECT_EQ(ShownFileName(c.name.c_str()), c.shown) << c.what;
}

TEST(ReadingMessage, NamesTheFileAsItIsShown)
{
    // Filled in by hand as whole, line and problem, so the message is tested without a file. Sent
    // raw, the name's bytes would set the title of many terminals instead of being shown.
    WorksheetReading stopped{false, 12, "the line holds a NUL byte"};
    EXPECT_EQ(ReadingMessage("\x1b]0;x\x07.olm", stopped),
              "Reading \"\\x1b]0;x\\x07.olm\" stopped at line 12: the line holds a NUL byte.");
}

TEST_F(WorksheetReader, ClearAllEmptiesBothPanesAndTheVariableTable)
{
    FillPanes();
    // Delivers anything still queued before the clearing, so that nothing can arrive afterwards.
    // The panes are then checked without another pump, as ClearAll must empty them before it
    // returns.
    PumpMessages();
    ClearAll();
    EXPECT_EQ(RecordedCommandText, "");
    EXPECT_EQ(RecordedVariablesText, "");
    EXPECT_EQ(RunLine("z"), "^ Error: undefined variable.\r\n");
}

TEST_F(WorksheetReader, NewWorksheetVariablesShowInBothPanesInTheirOrder)
{
    ShowNewWorksheetVariables();
    EXPECT_EQ(RecordedCommandText, kNewWorksheetText);
    EXPECT_EQ(RecordedVariablesText, kNewWorksheetText);
    EXPECT_EQ(RunLine("Pi / deg"), "ans = 180\r\n");
}

// Each call: the lines, bytes and size it was given, and the variables then shown.
using ProgressCall = std::tuple<long, long long, long long, std::string>;
std::vector<ProgressCall> ProgressCalls;

// Copies the Variables pane at the moment of the call, which tells whether the reported line has
// already run.
void RecordProgressAndVariables(long lines, long long bytesRead, long long fileSize)
{
    ProgressCalls.emplace_back(lines, bytesRead, fileSize, RecordedVariablesText);
}

TEST_F(WorksheetReader, ProgressComesOnceItsLineHasRun)
{
    ProgressCalls.clear();
    // 7, 5, 9 and 3 bytes.
    ASSERT_TRUE(Replay("a = 1\r\n1/0\r\nbb = 22\r\n7\r\n", RecordProgressAndVariables).whole);
    // Each entry already shows its own line's result, which could not be so if progress were
    // reported before the line ran. The failing "1/0" changes no variable but still advances the
    // line and byte counts.
    const std::vector<ProgressCall> expected = {
        {1, 7, 24, "a = 1\r\n"},
        {2, 12, 24, "a = 1\r\n"},
        {3, 21, 24, "a = 1\r\nbb = 22\r\n"},
        {4, 24, 24, "a = 1\r\nbb = 22\r\nans = 7\r\n"},
    };
    EXPECT_EQ(ProgressCalls, expected);
}

// Each line runs on top of the starting variables. Between them they cover very large and very
// small values, negative ones, a redefined Pi, and numbers with more digits than the pane shows.
const char* const kRoundTripLines[] = {
    "Pi",
    "x = 1e300 * 10; y = -2.5e-12; big = 123456789012345678",
    "third = 1/3; Pi = 3; seventh = -1/7; c = 299792458",
    "small = 2^(-20); tiny = 2^(-1000); huge = 1.23456789012345e200; g = 6.6743e-11",
};

TEST_F(WorksheetReader, SavedVariablesTextReplaysToTheSameText)
{
    for (const char* line : kRoundTripLines) {
        ShowNewWorksheetVariables();
        RunLine(line);
        // A copy is needed because the replay clears the recorded text. Texts are compared, not
        // values: 1/3 is saved with 15 digits and reads back as a slightly different number, but a
        // double keeps 15 decimal digits, so it prints the same again.
        std::string saved = RecordedVariablesText;
        ASSERT_TRUE(Replay(saved).whole) << line;
        PumpMessages();
        EXPECT_EQ(RecordedVariablesText, saved) << line;
        // Removes this line's variables so that the next line begins from the starting ones alone.
        ClearAll();
    }
}

} // namespace
