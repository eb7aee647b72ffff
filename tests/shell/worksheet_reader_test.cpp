// Replaying worksheets from byte-exact files on the recording panes: which lines run, where
// the reading stops, when the reports and the command words arrive, files that cannot be
// opened, and the progress told after each line. Also the clearing and the variables of a
// new worksheet.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/interpreter.h"
#include "platform/core/messages.h"
#include "shell/worksheet_reader.h"
#include "tests/support/recording_panes.h"

namespace {

namespace fs = std::filesystem;

using namespace std::string_literals; // files hold NUL bytes

// Each test writes exact bytes to a file in a fresh folder, replays it against the recording panes
// and compares the text they recorded. Results are written during the replay, while error reports
// and the close request wait in the message queue until PumpMessages, so a test can look before
// the pump, after it or both. The tests that loop over a table use one fixture for all cases and
// rely on each replay clearing what the case before it left.
const std::string kNewWorksheetText =
    "Pi = 3.14159265358979\r\n"
    "e = 2.71828182845905\r\n"
    "deg = 0.0174532925199433\r\n";

// "x = 1+1+...+1" of exactly `length` characters (odd, at least 5): x gets (length - 3) / 2.
std::string SumLine(size_t length)
{
    // Five characters hold the first 1 and each "+1" adds two, so 201 characters carry 1 + 98 =
    // 99. An even length would come out one character too long.
    std::string line = "x = 1";
    while (line.size() < length)
        line += "+1";
    return line;
}

std::string ManyLines(int count)
{
    // The lines have the form the Variables pane shows, so the same text serves as the file and as
    // the expected result.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    return text;
}

class WorksheetReader : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orlimo-worksheet-XXXXXX").string();
        // mkdtemp replaces the X's in the string's own buffer, so pattern holds the real path
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        CreateRecordingPanes();
    }
    void TearDown() override
    {
        DestroyRecordingPanes();
        fs::remove_all(folder);
    }

    std::string MakeFile(const std::string& bytes, const char* name = "work.olm") const
    {
        std::string path = (folder / name).string();
        // The temporary stream ends with this statement, which flushes and closes the file before
        // the path is handed out. Opening truncates, so a loop can use the same name again.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Replays the bytes as a worksheet; the queued reports are left in the queue.
    bool Replay(const std::string& bytes) const
    {
        int openError = -1;
        return ReplayWorksheet(MakeFile(bytes).c_str(), &openError);
    }
    // Left over from before the replay, to be cleared by it.
    static void FillPanes()
    {
        RunLine("z = 5");
        // RunLine pumps, so the divide report is already in the transcript and not waiting in the
        // queue when the replay begins.
        RunLine("1/0");
        ASSERT_FALSE(RecordedCommandText.empty());
        ASSERT_FALSE(RecordedVariablesText.empty());
    }

    fs::path folder;
};

struct ReplayCase {
    const char* what;
    std::string file;
    std::string variables; // the Variables pane after the replay
};

// The limits are met from both sides: 7, 77 and x=1 with their CR LF make 3, 4 and 5 bytes, and
// SumLine(201) plus one more digit makes 202 characters. Files with a NUL need the s suffix,
// because a plain literal converted to std::string stops at the first NUL.
const ReplayCase kReplayCases[] = {
    {"CR LF lines all run", "a = 1\r\nb = 2\r\n", "a = 1\r\nb = 2\r\n"},
    {"a line runs all of its statements", "a = 1; b = a + 1\r\n3 + 4\r\n", "a = 1\r\nb = 2\r\nans = 7\r\n"},
    {"a last line without CR LF does not run", "a = 1\r\nb = 2", "a = 1\r\n"},
    {"a last CR without its LF still ends the line", "a = 1\r\nb = 2\r", "a = 1\r\nb = 2\r\n"},
    {"the byte after a CR is skipped unread", "a = 1\rxb = 2\r\n", "a = 1\r\nb = 2\r\n"},
    {"a last line of fewer than 5 bytes does not run", "a = 1\r\n7\r\n", "a = 1\r\n"},
    {"a last line of 4 bytes does not run", "a = 1\r\n77\r\n", "a = 1\r\n"},
    {"a last line of 5 bytes runs", "a = 1\r\nx=1\r\n", "a = 1\r\nx = 1\r\n"},
    {"a short line before the end runs", "7\r\nb = 2\r\n", "ans = 7\r\nb = 2\r\n"},
    {"a line of 201 characters runs whole", "a = 1\r\n" + SumLine(201) + "\r\nb = 2\r\n",
     "a = 1\r\nx = 99\r\nb = 2\r\n"},
    {"a line of 202 characters and all after it do not run",
     "a = 1\r\n" + SumLine(201) + "1\r\nb = 2\r\n", "a = 1\r\n"},
    {"LF-only line ends run nothing", "a = 1\nb = 2\n", ""},
    {"a NUL before the CR ends the reading", "a = 1\r\nb\0 = 2\r\nc = 3\r\n"s, "a = 1\r\n"},
    {"a NUL after the CR leaves the line whole", "a = 1\r\0b = 2\r\n"s, "a = 1\r\nb = 2\r\n"},
    {"an empty file runs nothing", "", ""},
    {"lines far into the file run", ManyLines(90), ManyLines(90)},
};

TEST_F(WorksheetReader, ReplayRunsEachLineUpToTheFirstThatBreaksTheRules)
{
    for (const ReplayCase& c : kReplayCases) {
        EXPECT_TRUE(Replay(c.file)) << c.what;
        // Delivers this case's reports now, so that none is still queued when the next case
        // starts.
        PumpMessages();
        EXPECT_EQ(RecordedVariablesText, c.variables) << c.what;
    }
}

TEST_F(WorksheetReader, ReplayClearsBothPanesAndTheVariablesFirst)
{
    FillPanes();
    ASSERT_TRUE(Replay("a = 1\r\n"));
    PumpMessages();
    EXPECT_EQ(RecordedVariablesText, "a = 1\r\n");
    EXPECT_EQ(RecordedCommandText, "a = 1\r\n");
    // An empty pane would not prove that the variable is gone, so the table is asked as well.
    EXPECT_EQ(RunLine("z"), "^ Error: undefined variable.\r\n");
}

TEST_F(WorksheetReader, ReplayedLinesAreNotEchoed)
{
    ASSERT_TRUE(Replay("a = 2\r\na * 3\r\n"));
    PumpMessages();
    EXPECT_EQ(RecordedCommandText, "a = 2\r\nans = 6\r\n");
}

TEST_F(WorksheetReader, ReportsAppearAfterTheWholeFileWithCaretsInTheFilesColumns)
{
    // Counted from 0, b stands in column 7 with the leading blanks included, and so does the 2 of
    // 2y in the last line; hence seven spaces before both carets. The statement after 1/0 still
    // runs and gives d.
    ASSERT_TRUE(Replay("   a = b + 1\r\nc = 2\r\n1/0; d = 3\r\nx = 1; 2y = 3\r\n"));
    EXPECT_EQ(RecordedCommandText, "c = 2\r\nd = 3\r\nx = 1\r\n");
    PumpMessages();
    EXPECT_EQ(RecordedCommandText,
              "c = 2\r\nd = 3\r\nx = 1\r\n"
              "       ^ Error: undefined variable.\r\n"
              "Error: divide by 0\r\n"
              "       ^ Error: variable name.\r\n");
    EXPECT_EQ(RecordedVariablesText, "c = 2\r\nd = 3\r\nx = 1\r\n");
}

TEST_F(WorksheetReader, QuitLineClosesTheFrameOnlyAfterTheReplayFinishes)
{
    ASSERT_TRUE(Replay("a = 1\r\nquit\r\nb = 2\r\n"));
    // b is there although its line follows quit: the request to close does not stop the replay.
    EXPECT_EQ(RecordedVariablesText, "a = 1\r\nb = 2\r\n");
    EXPECT_TRUE(RecordedFrameMessages.empty());
    PumpMessages();
    EXPECT_EQ(RecordedFrameMessages, std::vector<UINT>{WM_CLOSE});
}

struct UnopenableCase {
    const char* what;
    // A function, because the folder is known only once the test runs. The lambdas capture
    // nothing, which lets them convert to this pointer type.
    std::string (*make)(const fs::path& folder); // the path to open
    int error;
};

// On Linux a plain read-only open of a folder succeeds and EISDIR comes only from reading it, so
// the folder case covers more than a failing open.
const UnopenableCase kUnopenableCases[] = {
    {"a missing file", [](const fs::path& folder) { return (folder / "missing.olm").string(); }, ENOENT},
    {"a folder",
     [](const fs::path& folder) {
         fs::create_directory(folder / "sheets.olm");
         return (folder / "sheets.olm").string();
     },
     EISDIR},
    {"a path through a file",
     [](const fs::path& folder) {
         std::ofstream(folder / "plain") << "a = 1\r\n";
         return (folder / "plain" / "work.olm").string();
     },
     ENOTDIR},
};

TEST_F(WorksheetReader, UnopenableFileClearsAllTheSameAndGivesItsErrno)
{
    for (const UnopenableCase& c : kUnopenableCases) {
        // Filled again for each case, since the failed open before it has emptied the panes and
        // the table.
        FillPanes();
        int openError = 0;
        EXPECT_FALSE(ReplayWorksheet(c.make(folder).c_str(), &openError)) << c.what;
        EXPECT_EQ(openError, c.error) << c.what;
        PumpMessages();
        EXPECT_EQ(RecordedCommandText, "") << c.what;
        EXPECT_EQ(RecordedVariablesText, "") << c.what;
        EXPECT_EQ(RunLine("z"), "^ Error: undefined variable.\r\n") << c.what;
    }
}

TEST_F(WorksheetReader, NoLineIsReadOnceTheReplayHasClosedTheFile)
{
    ASSERT_TRUE(Replay("a = 1\r\nb = 2\r\n"));
    // The replay has ended, so a further read must report that there is no line instead of
    // touching the closed file.
    EXPECT_FALSE(ReadWorksheetLine());
}

TEST_F(WorksheetReader, ClearAllEmptiesBothPanesAndTheVariableTable)
{
    FillPanes();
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
    // Shows that the values are in the variable table and not just in the text: 3.14159265358979 /
    // 0.0174532925199433 gives 180.
    EXPECT_EQ(RunLine("Pi / deg"), "ans = 180\r\n");
}

// Each call: the lines, bytes and size it was given, and the variables then shown.
using ProgressCall = std::tuple<long, long long, long long, std::string>;
// RecordProgress is a free function with no state of its own, so its calls gather here and outlive
// a test.
std::vector<ProgressCall> ProgressCalls;

void RecordProgress(long lines, long long bytesRead, long long fileSize)
{
    // Copies the pane's text at the moment of the call, which shows that the line's result was
    // written before its progress was told.
    ProgressCalls.emplace_back(lines, bytesRead, fileSize, RecordedVariablesText);
}

TEST_F(WorksheetReader, ProgressFollowsEachLineThatRanWithTheBytesReadUpToIt)
{
    ProgressCalls.clear();
    int openError = -1;
    // 7, 5, 9 and 3 bytes: the last line is too short to run.
    ASSERT_TRUE(ReplayWorksheet(MakeFile("a = 1\r\n1/0\r\nbb = 22\r\n7\r\n").c_str(), &openError, RecordProgress));
    // The byte counts are running totals: 7, 7 + 5 = 12, 12 + 9 = 21. The failing 1/0 counts as a
    // line that ran and leaves the variables as they were; the short last line gets no call, so
    // the total stops below 24.
    const std::vector<ProgressCall> expected = {
        {1, 7, 24, "a = 1\r\n"},
        {2, 12, 24, "a = 1\r\n"},
        {3, 21, 24, "a = 1\r\nbb = 22\r\n"},
    };
    EXPECT_EQ(ProgressCalls, expected);
}

// Values whose text is rounded or takes an exponent, and one predefined variable given a new
// value. What must survive is the text, not the last bits of each number.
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
        std::string saved = RecordedVariablesText;
        ASSERT_TRUE(Replay(saved)) << line;
        PumpMessages();
        EXPECT_EQ(RecordedVariablesText, saved) << line;
        // Without this the variables of one line would still be there when the next one starts.
        ClearAll();
    }
}

} // namespace
