// Worksheet files on the desktop, through the File commands and the real Open and Save As
// dialogs: saving and opening back, the reader's stopping rules, the name, folder and title
// after each command and after a start with a worksheet on the command line, Save after New,
// and saves that fail with the old worksheet kept byte for byte.
#include "tests/desktop/desktop_fixture.h"

#include <cstdlib>

#include <sys/stat.h>

#include "resources/resource_ids.h"

#include "tests/support/modal_driver.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;

// What a new worksheet saves: three constants at 15 significant digits, each line ended by CR LF,
// 71 bytes in all. Tests that save after a plain start or after New expect this text in front of
// their own lines, and the short-write test takes its limits from its length.
constexpr char NewCommandWorksheet[] = "Pi = 3.14159265358979\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\n";
// Differs from all that the panes hold in the tests that use it, so a file that was overwritten,
// even in part, no longer compares equal.
constexpr char kOldSheet[] = "keep = 1\r\nolder = 2\r\n";

// Gives each test a folder of its own beside the running desktop, so the tests can name files
// freely and list exactly what a command left there. The usual course is to write a sheet, start
// the program, arm a ModalDriver with the answers, send the command, then compare the panes, the
// title and the bytes on disk.
class WorksheetFiles : public Desktop {
public:
    // The folder is made when the fixture is constructed, so here it is merely checked. A fatal
    // failure in SetUp keeps the test body from running, so no test works on paths in a folder
    // that does not exist.
    void SetUp() override
    {
        Desktop::SetUp();
        ASSERT_TRUE(temporary.Made());
    }
    void TearDown() override
    {
        // Lifted before the base class closes down, and here rather than in the test, because a
        // failed ASSERT leaves the test body early and the fault would otherwise last into the
        // tests that follow.
        EndWriteFaults();
        Desktop::TearDown();
    }

    std::string At(const std::string& name) const { return (folder / name).string(); }
    // Binary mode and a std::string keep CR LF, lone LF and NUL bytes as given. The unnamed stream
    // is destroyed at the end of the statement, so the file is closed before the program reads it.
    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Lets the save tests show that no second file, such as a half-written one, stays beside the
    // worksheet.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order, so they are sorted to compare
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Opens the file through File Open and its dialog.
    void OpenThroughDialog(const std::string& path) const
    {
        // The name is handed to the driver before the command is sent, because a modal dialog
        // keeps the command from returning until it is closed.
        ModalDriver driver;
        driver.TypeFileName(path);
        Command(OpenCommand);
    }

    // Must stay above the reference below: members are initialized in the order of their
    // declaration, and `folder` is bound to what this object's Path() returns.
    TemporaryFolder temporary{"orlimo-sheets"};
    const fs::path& folder = temporary.Path();
};

// A worksheet stores printed values, not doubles, so saving and opening back rounds to 15
// significant digits. That loss is the expected result here: Pi comes back as 3.14159265358979, no
// longer equal to 3.141592653589793.
TEST_F(WorksheetFiles, SaveAsThenOpenRestoresEveryValueAsSavedText)
{
    ASSERT_TRUE(Start());
    // Assigning Pi to itself checks that a variable set again keeps its first place: the saved
    // text has one Pi line, still at the top. 2^100 checks that an exponent survives the trip.
    TypeLine("third = 1/3; big = 2^100; Pi = Pi");
    {
        ModalDriver driver;
        // Typed without an extension; the file checked below is "work.olm", so saving adds it.
        driver.TypeFileName(At("work"));
        Command(SaveAsCommand);
    }
    const std::string saved = std::string(NewCommandWorksheet) + "third = 0.333333333333333\r\nbig = 1.26765060022823e+30\r\n";
    ASSERT_EQ(ReadFile(At("work.olm")), saved);
    Command(NewCommand);
    // A variable that the file does not hold. Its absence after the opening shows that Open
    // replaces the table instead of adding to it.
    TypeLine("z = 9");
    OpenThroughDialog(At("work.olm"));
    EXPECT_EQ(TextOf(VariablesLog()), saved);
    EXPECT_EQ(TextOf(CommandLog()), saved) << "the replay writes its results only";
    EXPECT_EQ(GetVariable("Pi"), 3.14159265358979);
    EXPECT_NE(GetVariable("Pi"), 3.141592653589793);
    EXPECT_EQ(NameOf(GetFocus()), NameOf(Input()));
}

// A worksheet as Open and the command line meet it: the lines that ran, and the one
// message when its reading stopped early or could not be done.
struct ReplayCase {
    const char* description;
    // The bytes to write, used for the kind Bytes alone; the other kinds leave it empty.
    std::string file;
    // The text expected in both panes, since a replay without errors writes the same result lines
    // to each.
    std::string variables;
    std::string message; // empty: read whole, no box
    // Last and with a default, so that the rows for ordinary files can leave it out.
    enum Kind { Bytes, Folder, Pipe, Missing } kind = Bytes;
};

// Defined above the table because both are initialized at run time, in the order in which they
// stand in this file.
const std::string kMixedLines = "a = 1\r\nb = 2\nc = 3";
// The long line is "c = 1" and 197 zeros, 5 + 197 = 202 characters, one above the limit of 201.
// The NUL case gives its length, 19, because a string built from the bare literal would end at the
// NUL; 19 bytes reach to the end of "c = 3". Literals are split after "\xBF" and "\x7f" since a
// hex escape would also swallow the "a" or "E" that follows. In the stopped cases the lines before
// the bad one have run and stay, and the line number in the message counts from 1.
const ReplayCase kReplayCases[] = {
    {"CR LF lines", "a = 1\r\nb = a + 1\r\n", "a = 1\r\nb = 2\r\n", ""},
    {"LF lines", "a = 1\nb = 2\n", "a = 1\r\nb = 2\r\n", ""},
    {"mixed line ends and no final one", kMixedLines, "a = 1\r\nb = 2\r\nc = 3\r\n", ""},
    {"a short last line", "a = 1\r\n7\r\n", "a = 1\r\nans = 7\r\n", ""},
    {"a byte order mark", "\xEF\xBB\xBF" "a = 1\r\n", "a = 1\r\n", ""},
    {"an empty file", "", "", ""},
    {"a line of 202 characters at line 3", "a = 1\r\nb = 2\r\nc = 1" + std::string(197, '0') + "\r\nd = 4\r\n",
     "a = 1\r\nb = 2\r\n", "Reading \"sheet.olm\" stopped at line 3: the line is longer than 201 characters."},
    {"a NUL byte", std::string("a = 1\r\nb = \0\r\nc = 3\r\n", 19), "a = 1\r\n",
     "Reading \"sheet.olm\" stopped at line 2: the line holds a NUL byte."},
    {"a binary file", "\x7f" "ELF\x02\x01\x01", "", "Reading \"sheet.olm\" stopped at line 1: the line holds a byte that is not text (0x02)."},
    {"a folder", "", "", "Cannot read \"sheet.olm\": it is a folder, not a regular file.", ReplayCase::Folder},
    {"a named pipe", "", "", "Cannot read \"sheet.olm\": it is a named pipe, not a regular file.", ReplayCase::Pipe},
    {"a missing file", "", "", "Cannot read \"sheet.olm\": No such file or directory.", ReplayCase::Missing},
};

// Holds the steps shared by three suites. The dialog and the Save tests derive from it, rather
// than reuse it, so that each can be instantiated with its own selection of the cases.
class OpenReplay : public WorksheetFiles, public testing::WithParamInterface<ReplayCase> {
public:
    void MakeSheet() const
    {
        switch (GetParam().kind) {
        case ReplayCase::Bytes:   WriteBytes(At("sheet.olm"), GetParam().file); break;
        case ReplayCase::Folder:  fs::create_directory(folder / "sheet.olm"); break;
        // A plain open of a pipe for reading waits until someone writes, and nobody does here. The
        // program has to find out what kind of file it has before it reads, or this case would
        // hang.
        case ReplayCase::Pipe:    ASSERT_EQ(mkfifo(At("sheet.olm").c_str(), 0600), 0); break;
        case ReplayCase::Missing: break;
        }
    }
    // The program started with the sheet on its command line, its message answered.
    void StartWithTheSheet(ModalDriver& driver) const
    {
        MakeSheet();
        // The answer is given before Start, as the message may come up while the program is still
        // starting.
        if (!GetParam().message.empty())
            driver.Answer(QMessageBox::Ok);
        ASSERT_TRUE(Start(nullptr, At("sheet.olm").c_str()));
        // Handles what is still queued after Start, so that a message shown from the queue has
        // been answered before the checks.
        Pump();
    }
    // Comparing the whole list of texts catches a missing box as well as a second one. The title
    // names the sheet even when nothing could be read, while SaveNeedsNoDialog is set just for a
    // file read whole; SaveAfterOpen shows what follows from that flag.
    void ExpectTheMessage(const ModalDriver& driver) const
    {
        EXPECT_EQ(driver.Texts, GetParam().message.empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{GetParam().message});
        EXPECT_EQ(TextOf(VariablesLog()), GetParam().variables);
        EXPECT_EQ(TextOf(CommandLog()), GetParam().variables);
        EXPECT_EQ(Title(), "Orlimo - sheet.olm");
        EXPECT_EQ(SaveNeedsNoDialog, GetParam().message.empty());
    }
};

// The cases of one kind of file or another.
std::vector<ReplayCase> CasesWithout(ReplayCase::Kind left, ReplayCase::Kind out)
{
    // Keeps the order of the table and leaves out two kinds, for the suites whose steps cannot
    // work with them.
    std::vector<ReplayCase> cases;
    for (const ReplayCase& c : kReplayCases)
        if (c.kind != left && c.kind != out)
            cases.push_back(c);
    return cases;
}

// The dialog itself wants an existing file, and enters a folder.
class OpenThroughTheDialog : public OpenReplay {};

TEST_P(OpenThroughTheDialog, RunsTheLinesThenSaysWhyReadingStopped)
{
    MakeSheet();
    ASSERT_TRUE(Start());
    ModalDriver driver;
    driver.TypeFileName(At("sheet.olm"));
    // The file dialog comes first and the message after it, so the answers are queued in that
    // order.
    if (!GetParam().message.empty())
        driver.Answer(QMessageBox::Ok);
    Command(OpenCommand);
    ExpectTheMessage(driver);
}

// Runs with the full table: a command line can name a folder or a missing file, which the dialog
// would not hand over.
TEST_P(OpenReplay, OnTheCommandLineRunsTheLinesThenSaysWhyReadingStopped)
{
    ModalDriver driver;
    StartWithTheSheet(driver);
    ExpectTheMessage(driver);
}

// What Save would write over a file not read whole is not what the file holds: it asks,
// proposing that file, and cancelling leaves it byte for byte.
class SaveAfterOpen : public OpenReplay {};

TEST_P(SaveAfterOpen, WritesAtOnceOnlyWhenTheFileWasReadWhole)
{
    {
        // This driver ends with its block, so the texts and answers of the start do not mix with
        // those of the Save below.
        ModalDriver driver;
        StartWithTheSheet(driver);
    }
    // A line the file does not hold, so its bytes tell whether Save wrote.
    TypeLine("z = 26");
    ModalDriver driver;
    if (GetParam().message.empty()) {
        Command(SaveCommand);
        // The file is rewritten from the panes, not appended to: the case "a = 1\nb = 2\n" comes
        // back with CR LF ends and "z = 26" after them, and the byte order mark is gone. An empty
        // file counts as read whole and becomes "z = 26\r\n" alone.
        EXPECT_EQ(ReadFile(At("sheet.olm")), GetParam().variables + "z = 26\r\n");
        return;
    }
    std::string proposed;
    // value(0) gives an empty string when nothing is selected, so a dialog without a proposal
    // fails the comparison below instead of reading past the list.
    driver.CancelFileDialog([&](QFileDialog* dialog) { proposed = dialog->selectedFiles().value(0).toStdString(); });
    Command(SaveCommand);
    EXPECT_EQ(proposed, At("sheet.olm"));
    // For a missing file the thing to keep is its absence: a cancelled Save must not create it.
    if (GetParam().kind == ReplayCase::Missing)
        EXPECT_FALSE(fs::exists(At("sheet.olm")));
    else
        EXPECT_EQ(ReadFile(At("sheet.olm")), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Open, OpenReplay, testing::ValuesIn(kReplayCases), NamedByDescription<ReplayCase>());
INSTANTIATE_TEST_SUITE_P(Open, OpenThroughTheDialog, testing::ValuesIn(CasesWithout(ReplayCase::Folder, ReplayCase::Missing)),
                         NamedByDescription<ReplayCase>());
// The last check reads the bytes back, which a folder does not have and which a pipe without a
// writer would never deliver.
INSTANTIATE_TEST_SUITE_P(Open, SaveAfterOpen, testing::ValuesIn(CasesWithout(ReplayCase::Folder, ReplayCase::Pipe)),
                         NamedByDescription<ReplayCase>());

TEST_F(WorksheetFiles, OpenShowsTheReplaysReportsAfterTheWholeFile)
{
    ASSERT_TRUE(Start());
    TypeLine("old = 1");
    WriteBytes(At("errors.olm"), "a = b\r\nc = 2\r\n1/0; d = 3\r\n");
    OpenThroughDialog(At("errors.olm"));
    EXPECT_EQ(TextOf(CommandLog()), "c = 2\r\nd = 3\r\n    ^ Error: undefined variable.\r\nError: divide by 0\r\n");
    EXPECT_EQ(TextOf(VariablesLog()), "c = 2\r\nd = 3\r\n");
    EXPECT_EQ(TextOf(Input()), "");
}

TEST_F(WorksheetFiles, QuitLineClosesTheProgramOnceTheReplayIsDone)
{
    ASSERT_TRUE(Start());
    WriteBytes(At("quit.olm"), "a = 1\r\nquit\r\nb = 2\r\n");
    ModalDriver driver;
    driver.TypeFileName(At("quit.olm"));
    // SendMessage returns when the handler is done, with the program's loop not yet run, so the
    // window can be seen to exist while the quit is still pending. RunLoopToItsEnd then lets it
    // take effect.
    SendMessage(FrameWindow, WM_COMMAND, OpenCommand, 0);
    ASSERT_TRUE(IsWindow(FrameWindow));
    EXPECT_EQ(TextOf(VariablesLog()), "a = 1\r\nb = 2\r\n") << "the lines after quit still run";
    RunLoopToItsEnd();
    EXPECT_FALSE(IsWindow(FrameWindow));
}

TEST_F(WorksheetFiles, OpenDialogSetsNameFolderTitleAndCurrentFolder)
{
    ASSERT_TRUE(Start());
    fs::create_directory(folder / "sub");
    WriteBytes(At("sub/A.olm"), "a = 1\r\n");
    OpenThroughDialog(At("sub/A.olm"));
    EXPECT_STREQ(FileName, "A.olm");
    EXPECT_EQ(InitialDir, At("sub"));
    EXPECT_EQ(Title(), "Orlimo - A.olm");
    // Open leaves a bare name in FileName, which means the right file just as long as the current
    // folder is the worksheet's. The two have to change together, or a later Save would write
    // elsewhere.
    EXPECT_EQ(fs::current_path(), folder / "sub");
}

// Takes the variable, the name, the title and the current folder in turn, since a successful Open
// changes all of them.
TEST_F(WorksheetFiles, CancelledOpenChangesNothing)
{
    ASSERT_TRUE(Start());
    TypeLine("x = 1");
    fs::path before = fs::current_path();
    {
        ModalDriver driver;
        driver.CancelFileDialog();
        Command(OpenCommand);
    }
    EXPECT_EQ(GetVariable("x"), 1);
    EXPECT_STREQ(FileName, "");
    EXPECT_EQ(Title(), "Orlimo");
    EXPECT_EQ(fs::current_path(), before);
}

// The folder is the text before the name's last "/"; a file in the root folder has "/".
struct SplitCase {
    const char* description;
    const char* fileName;
    const char* name;
    const char* initialDir; // before: "/earlier"
};

// In the root case the text before the last "/" is empty, so the "/" itself is kept as the folder.
// "sheets/" has nothing after its slash and so is taken whole as a name, with the folder left
// alone.
const SplitCase kSplitCases[] = {
    {"a path", "/no/such/folder/A.olm", "A.olm", "/no/such/folder"},
    {"a file in the root folder", "/orlimo-no-such-sheet.olm", "orlimo-no-such-sheet.olm", "/"},
    {"a bare name", "orlimo-no-such-sheet.olm", "orlimo-no-such-sheet.olm", "/earlier"},
    {"a name ending in a slash", "sheets/", "sheets/", "/earlier"},
};

class OpenSplit : public WorksheetFiles, public testing::WithParamInterface<SplitCase> {};

// A file that cannot be opened gives no lines; the name is split all the same.
TEST_P(OpenSplit, KeepsTheBareNameAndTheFolderOfTheWorksheet)
{
    const SplitCase& c = GetParam();
    ASSERT_TRUE(Start());
    // A folder known in advance, so that the rows expecting no change can be told from those that
    // set one.
    std::strcpy(InitialDir, "/earlier");
    // OpenWorksheet takes its input from this buffer and leaves the bare name in the same place,
    // so it must be filled before the call.
    std::strcpy(FileName, c.fileName);
    ModalDriver driver;
    driver.Answer(QMessageBox::Ok);
    OpenWorksheet();
    Pump();
    ASSERT_EQ(driver.Texts.size(), 1u);
    // rfind with position 0 tests for a prefix. The reason after the colon is left open, as it can
    // differ between the rows.
    EXPECT_EQ(driver.Texts[0].rfind("Cannot read \"" + std::string(c.name) + "\": ", 0), 0u) << driver.Texts[0];
    EXPECT_STREQ(FileName, c.name);
    EXPECT_STREQ(InitialDir, c.initialDir);
    EXPECT_EQ(Title(), std::string("Orlimo - ") + c.name);
    EXPECT_EQ(TextOf(VariablesLog()), "");
    EXPECT_EQ(TextOf(CommandLog()), "");
}

INSTANTIATE_TEST_SUITE_P(Open, OpenSplit, testing::ValuesIn(kSplitCases), NamedByDescription<SplitCase>());

TEST_F(WorksheetFiles, SaveAsShowsTheFullPathAndLaterSavesWriteThere)
{
    ASSERT_TRUE(Start());
    {
        ModalDriver driver;
        driver.TypeFileName(At("B.olm"));
        Command(SaveAsCommand);
    }
    EXPECT_EQ(FileName, At("B.olm"));
    EXPECT_EQ(Title(), "Orlimo - " + At("B.olm"));
    // Moves away from the worksheet's folder. Save As keeps the full path in FileName, so the next
    // Save must still reach the same file and leave no copy elsewhere.
    fs::current_path(fs::temp_directory_path());
    TypeLine("x = 2");
    Command(SaveCommand);
    EXPECT_EQ(ReadFile(At("B.olm")), std::string(NewCommandWorksheet) + "x = 2\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"B.olm"});
}

TEST_F(WorksheetFiles, SaveAsOverAnExistingFileAsksFirst)
{
    WriteBytes(At("old.olm"), kOldSheet);
    ASSERT_TRUE(Start());
    // One driver serves both rounds, so Texts ends with two entries, one question for each.
    ModalDriver driver;
    driver.TypeFileName(At("old.olm"));
    driver.Answer(QMessageBox::No);
    // Answering No returns to the file dialog, which is still open. SameDialogAgain marks this
    // step as meant for that dialog and not for a new one.
    driver.CancelFileDialog({}, ModalDriver::SameDialogAgain);
    Command(SaveAsCommand);
    EXPECT_EQ(ReadFile(At("old.olm")), kOldSheet);
    driver.TypeFileName(At("old.olm"));
    driver.Answer(QMessageBox::Yes);
    Command(SaveAsCommand);
    EXPECT_EQ(ReadFile(At("old.olm")), NewCommandWorksheet);
    ASSERT_EQ(driver.Texts.size(), 2u);
    EXPECT_NE(driver.Texts[0].find("already exists"), std::string::npos) << driver.Texts[0];
}

// New keeps the name, yet the panes no longer hold that file: Save asks, proposing it.
TEST_F(WorksheetFiles, SaveAfterNewAsksWithTheLastWorksheetProposed)
{
    ASSERT_TRUE(Start());
    WriteBytes(At("A.olm"), "a = 1\r\n");
    OpenThroughDialog(At("A.olm"));
    Command(NewCommand);
    EXPECT_EQ(Title(), "Orlimo");
    EXPECT_STREQ(FileName, "A.olm");
    TypeLine("n = 5");
    // Run inside each of the two dialogs below. The list is checked before first() is called,
    // because an empty list has no first element.
    auto proposesA = [this](QFileDialog* dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        ASSERT_FALSE(dialog->selectedFiles().isEmpty());
        EXPECT_EQ(dialog->selectedFiles().first().toStdString(), At("A.olm"));
    };
    {
        ModalDriver driver;
        driver.CancelFileDialog(proposesA);
        Command(SaveCommand);
    }
    EXPECT_EQ(ReadFile(At("A.olm")), "a = 1\r\n");
    {
        ModalDriver driver;
        // Accepting the proposal means writing over A.olm, so the overwrite question follows and
        // needs an answer of its own.
        driver.AcceptFileDialog(proposesA);
        driver.Answer(QMessageBox::Yes);
        Command(SaveCommand);
    }
    EXPECT_EQ(ReadFile(At("A.olm")), std::string(NewCommandWorksheet) + "n = 5\r\n");
    EXPECT_EQ(Title(), "Orlimo - " + At("A.olm"));
    TypeLine("m = 6");
    // No answers are queued: the Save As just done has tied the panes to A.olm again, so this Save
    // has nothing to ask.
    ModalDriver noDialog;
    Command(SaveCommand);
    EXPECT_EQ(ReadFile(At("A.olm")), std::string(NewCommandWorksheet) + "n = 5\r\nm = 6\r\n");
}

TEST_F(WorksheetFiles, SaveWithoutANameIsSaveAs)
{
    ASSERT_TRUE(Start());
    ModalDriver driver;
    driver.CancelFileDialog([](QFileDialog* dialog) { EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave); });
    Command(SaveCommand);
    EXPECT_STREQ(FileName, "");
    EXPECT_EQ(Title(), "Orlimo");
}

TEST_F(WorksheetFiles, SaveIntoAFolderThatCannotBeWrittenSaysSoAndKeepsTheOldFile)
{
    WriteBytes(At("A.olm"), kOldSheet);
    ASSERT_TRUE(Start());
    std::strcpy(FileName, At("A.olm").c_str());
    // Together with the full path in FileName this puts the program in the state after a
    // successful Save As, so Save goes straight to writing without a dialog.
    SaveNeedsNoDialog = true;
    ReadOnlyFolder readOnly(folder.string());
    // Some users, such as root, can write whatever the permission bits say, so the test depends on
    // what the system allows.
    if (!readOnly.Made())
        GTEST_SKIP() << "no way to make a folder read-only here";
    ModalDriver driver;
    driver.Answer(QMessageBox::Ok);
    Command(SaveCommand);
    EXPECT_EQ(driver.Texts, std::vector<std::string>{"Cannot write to file"});
    EXPECT_EQ(ReadFile(At("A.olm")), kOldSheet);
    // The folder still holds one entry, so the failed save left nothing of its own behind.
    EXPECT_EQ(Entries(), std::vector<std::string>{"A.olm"});
    EXPECT_EQ(Title(), "Orlimo");
}

TEST_F(WorksheetFiles, SaveThatFallsShortSaysSoAndKeepsTheOldFile)
{
    WriteBytes(At("A.olm"), kOldSheet);
    ASSERT_TRUE(Start());
    std::strcpy(FileName, At("A.olm").c_str());
    SaveNeedsNoDialog = true;
    // Writing fails at once, after one byte, and one byte before the end, at 70 of 71. The last
    // case shows that a save counts as done when all bytes are out, not when most of them are.
    for (size_t room : {size_t{0}, size_t{1}, std::strlen(NewCommandWorksheet) - 1}) {
        SCOPED_TRACE(room);
        FailWritesAfter(room);
        // New in each round, so that Texts holds the one message of that round.
        ModalDriver driver;
        driver.Answer(QMessageBox::Ok);
        Command(SaveCommand);
        EXPECT_EQ(driver.Texts, std::vector<std::string>{"Error writing to file"});
        EXPECT_EQ(ReadFile(At("A.olm")), kOldSheet);
        EXPECT_EQ(Entries(), std::vector<std::string>{"A.olm"});
        EXPECT_EQ(Title(), "Orlimo");
    }
}

// The panes hold the file's two lines without Pi, e and deg: a worksheet on the command line takes
// the place of the built-in one and is not added to it.
TEST_F(WorksheetFiles, WorksheetOnTheCommandLineOpensInsteadOfANewOne)
{
    WriteBytes(At("W.olm"), "x = 7\r\ny = x * 2\r\n");
    ASSERT_TRUE(Start(nullptr, At("W.olm").c_str()));
    EXPECT_EQ(TextOf(VariablesLog()), "x = 7\r\ny = 14\r\n");
    EXPECT_STREQ(FileName, "W.olm");
    EXPECT_EQ(InitialDir, folder.string());
    EXPECT_EQ(Title(), "Orlimo - W.olm");
}

// Save after a start with a worksheet writes back to it, wherever the program started.
struct CommandLineCase {
    const char* description;
    const char* argument; // the worksheet as given, from the start folder
    const char* startIn;  // the start folder, inside the test's folder
    // Given apart from the argument, because the argument is read from the start folder while the
    // checks look from the test's folder.
    const char* sheet;    // where the worksheet is, inside the test's folder
};

const CommandLineCase kCommandLineCases[] = {
    {"a relative path", "sub/W.olm", "", "sub/W.olm"},
    {"a path up and down", "../sub/W.olm", "other", "sub/W.olm"},
    {"a bare name", "W.olm", "sub", "sub/W.olm"},
};

class CommandLineWorksheet : public WorksheetFiles, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineWorksheet, BecomesTheFileThatSaveWritesBackTo)
{
    const CommandLineCase& c = GetParam();
    fs::create_directories(folder / "sub");
    fs::create_directories(folder / "other");
    WriteBytes(At(c.sheet), "x = 7\r\n");
    fs::current_path(folder / c.startIn);
    std::strcpy(InitialDir, "/earlier");
    ASSERT_TRUE(Start(nullptr, c.argument));
    EXPECT_STREQ(FileName, "W.olm");
    // Compared as folders on disk and not as text, since one folder can be spelled in several
    // ways, such as through "..".
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder / "sub"));
    if (std::strchr(c.argument, '/')) {
        EXPECT_TRUE(fs::equivalent(InitialDir, folder / "sub")) << InitialDir;
        // A folder kept in relative form would point elsewhere once the program has moved to the
        // worksheet's folder, so it has to be absolute.
        EXPECT_EQ(InitialDir[0], '/') << InitialDir;
    } else {
        EXPECT_STREQ(InitialDir, "/earlier");
    }
    TypeLine("x = 8");
    Command(SaveCommand);
    EXPECT_EQ(ReadFile(At(c.sheet)), "x = 8\r\n");
    // With "sub" as the start folder this path is the worksheet itself, which must exist, so the
    // check applies to the other rows.
    if (std::string(c.startIn) != "sub") {
        EXPECT_FALSE(fs::exists(folder / c.startIn / "W.olm")) << "a stray copy in the start folder";
    }
}

INSTANTIATE_TEST_SUITE_P(Start, CommandLineWorksheet, testing::ValuesIn(kCommandLineCases),
                         NamedByDescription<CommandLineCase>());

TEST_F(WorksheetFiles, CommandLineLongerThanAnyPathStartsANewWorksheetAndSaysWhy)
{
    // The run of "a" alone fills FileNameSize, so with "/" and ".olm" the path is five characters
    // longer than that. It is refused whole, not cut short, and the message quotes it in full.
    std::string longPath = "/" + std::string(FileNameSize, 'a') + ".olm";
    ModalDriver driver;
    driver.Answer(QMessageBox::Ok);
    ASSERT_TRUE(Start(nullptr, longPath.c_str()));
    Pump();
    EXPECT_EQ(TextOf(VariablesLog()), NewCommandWorksheet);
    EXPECT_STREQ(FileName, "");
    EXPECT_EQ(Title(), "Orlimo");
    EXPECT_EQ(driver.Texts, std::vector<std::string>{"Cannot read \"" + longPath + "\": File name too long."});
}

// File names are bytes, almost always UTF-8: shown as they are, or escaped, never garbled.
TEST_F(WorksheetFiles, TitleAndMessagesShowUtf8NamesAsTheyAreAndEscapeTheRest)
{
    // The first two are valid UTF-8. The byte E9 is not, because no continuation byte follows it,
    // and 07 is a control character, so both are shown as backslash escapes.
    const std::pair<std::string, std::string> names[] = {
        {"\xC3\x84rger \xE2\x82\xAC.olm", "Ärger €.olm"},
        {"\xE8\xA8\x88\xE7\xAE\x97.olm", "計算.olm"},
        {"caf\xE9.olm", "caf\\xe9.olm"},
        {"bell\x07.olm", "bell\\x07.olm"},
    };
    ASSERT_TRUE(Start());
    for (const auto& [bytes, shown] : names) {
        SCOPED_TRACE(shown);
        WriteBytes(At(bytes), "x = 1\r\n");
        std::strcpy(FileName, At(bytes).c_str());
        OpenWorksheet();
        EXPECT_EQ(Title(), "Orlimo - " + shown);
        // The same name with a suffix that does not exist takes the text through the message box,
        // after the title has been checked with the file that does.
        std::strcpy(FileName, At(bytes + ".missing").c_str());
        ModalDriver driver;
        driver.Answer(QMessageBox::Ok);
        OpenWorksheet();
        Pump();
        EXPECT_EQ(driver.Texts, std::vector<std::string>{"Cannot read \"" + shown + ".missing\": No such file or directory."});
    }
}

// Paths of 300 characters and more are common enough in a deep home folder.
TEST_F(WorksheetFiles, LongPathsOpenAndSaveThroughTheDialogs)
{
    fs::path deep = folder;
    // Long through depth and not through one long name, as file systems commonly limit a single
    // name to 255 bytes. Each turn adds 61 characters: from 20, five turns give 325.
    while (deep.string().size() < 300)
        deep /= std::string(60, 'd');
    fs::create_directories(deep);
    const std::string sheet = (deep / "long.olm").string();
    WriteBytes(sheet, "a = 1\r\n");
    ASSERT_TRUE(Start());
    OpenThroughDialog(sheet);
    EXPECT_EQ(TextOf(VariablesLog()), "a = 1\r\n");
    EXPECT_EQ(Title(), "Orlimo - long.olm");
    TypeLine("b = 2");
    {
        ModalDriver driver;
        driver.TypeFileName((deep / "copy").string());
        Command(SaveAsCommand);
    }
    EXPECT_EQ(ReadFile((deep / "copy.olm").string()), "a = 1\r\nb = 2\r\n");
    EXPECT_EQ(Title(), "Orlimo - " + (deep / "copy.olm").string());
}

TEST_F(WorksheetFiles, NameTypedWithoutExtensionOpensTheWorksheetInAnyCase)
{
    WriteBytes(At("UP.OLM"), "up = 1\r\n");
    WriteBytes(At("Mixed.Olm"), "mixed = 2\r\n");
    ASSERT_TRUE(Start());
    // The first element names std::pair so that the type of the list can be deduced; the braces
    // after it then convert to that type. The last row has its extension but in another case than
    // the file.
    for (auto [typed, variables] : {std::pair{"UP", "up = 1\r\n"}, {"mixed", "mixed = 2\r\n"}, {"up.olm", "up = 1\r\n"}}) {
        SCOPED_TRACE(typed);
        OpenThroughDialog(At(typed));
        EXPECT_EQ(TextOf(VariablesLog()), variables);
    }
}

} // namespace
