// The recovery file: kept after each typed line, New, Open and Save with what Save would
// write and the worksheet's name, once at the end of a replay, and closed by a termination
// signal only once an open box or dialog ends; at the next start the question about a
// file that a run left, asked only when no one holds it, Yes restoring the session and No
// removing the file.
#include "tests/desktop/desktop_fixture.h"

#include <QAbstractButton>
#include <algorithm>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "tests/support/modal_driver.h"
#include "tests/support/modal_steps.h"

namespace {

namespace fs = std::filesystem;

constexpr char kNewSheet[] = "Pi = 3.14159265358979\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\n";
constexpr char kQuestion[] = "Orlimo did not end normally. Restore the variables of that session?";
constexpr char kLeftStem[] = "4321-AbCdEf"; // a run that is gone

// A recovery file's bytes: the worksheet, then the title, FileName and InitialDir, each
// after a NUL, and a NUL at the end.
std::string Kept(const std::string& sheet, const std::string& title, const std::string& fileName = "",
                 const std::string& initialDir = "")
{
    return sheet + '\0' + title + '\0' + fileName + '\0' + initialDir + '\0';
}

class Recovery : public Desktop {
public:
    void SetUp() override
    {
        Desktop::SetUp();
        sheets = fs::path(stateHome) / "sheets";
        fs::create_directories(sheets);
    }
    void TearDown() override
    {
        for (int lock : held)
            close(lock);
        Desktop::TearDown();
    }

    fs::path Folder() const { return fs::path(stateHome) / "orlimo"; }
    std::string Sheet(const std::string& name) const { return (sheets / name).string(); }
    std::string LeftRecovery(int number = 1) const
    {
        return (Folder() / kLeftStem).string() + "." + std::to_string(number) + ".recovery";
    }
    std::string LeftLock() const { return (Folder() / kLeftStem).string() + ".lock"; }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // This run's recovery file: the one beside the left ones, if any.
    std::string OwnRecoveryPath() const
    {
        std::vector<std::string> own;
        for (const std::string& name : Entries())
            if (name.ends_with(".recovery") && !name.starts_with(kLeftStem))
                own.push_back(name);
        EXPECT_EQ(own.size(), 1u) << "recovery files of this run";
        return own.empty() ? std::string() : (Folder() / own[0]).string();
    }
    std::string OwnRecovery() const { return ReadFile(OwnRecoveryPath()); }

    // A session left by a run that ended without closing its frame.
    void LeaveSession(const std::string& content, bool withLock = true, int number = 1) const
    {
        fs::create_directories(Folder());
        std::ofstream(LeftRecovery(number), std::ios::binary) << content;
        if (withLock)
            std::ofstream(LeftLock(), std::ios::binary);
    }
    // The lock taken as the running instance that owns the files takes it.
    void HoldLeftLock()
    {
        int lock = open(LeftLock().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
        held.push_back(lock);
    }

    void OpenThroughDialog(const std::string& path) const
    {
        ModalDriver driver;
        driver.TypeFileName(path);
        Command(OpenCommand);
    }

    fs::path sheets;
    std::vector<int> held;
};

TEST_F(Recovery, HoldsWhatSaveWouldWriteAndTheNameAfterEachLineNewOpenAndSave)
{
    std::ofstream(Sheet("a.olm"), std::ios::binary) << "y = 2\r\n";
    ASSERT_TRUE(Start());
    EXPECT_EQ(OwnRecovery(), Kept(kNewSheet, "Orlimo")) << "after the start's New";
    TypeLine("x = 6*7");
    EXPECT_EQ(OwnRecovery(), Kept(std::string(kNewSheet) + "x = 42\r\n", "Orlimo")) << "after a typed line";
    OpenThroughDialog(Sheet("a.olm"));
    EXPECT_EQ(OwnRecovery(), Kept("y = 2\r\n", "Orlimo - a.olm", "a.olm", sheets.string())) << "after Open";
    Command(NewCommand);
    EXPECT_EQ(OwnRecovery(), Kept(kNewSheet, "Orlimo", "a.olm", sheets.string())) << "after New";
    {
        ModalDriver driver;
        driver.TypeFileName(Sheet("b.olm"));
        Command(SaveAsCommand);
    }
    EXPECT_EQ(OwnRecovery(), Kept(kNewSheet, "Orlimo - " + Sheet("b.olm"), Sheet("b.olm"), sheets.string()))
        << "after Save As";
    std::string own = OwnRecoveryPath();
    EXPECT_EQ(own.substr(own.rfind('/') + 1, own.find('-', own.rfind('/')) - own.rfind('/') - 1),
              std::to_string(getpid()));
}

// Where the file goes: "@" stands for the test's own folder, which HOME names too.
struct FolderCase {
    const char* description;
    std::optional<std::string> stateHome;
    const char* folder;     // of the recovery file
    const char* madeFirst;  // the first folder the program has to make on the way
};

const FolderCase kFolderCases[] = {
    {"an absolute XDG_STATE_HOME", "@/xdg/state", "@/xdg/state/orlimo", "@/xdg"},
    {"a relative XDG_STATE_HOME", "xdg/state", "@/home/.local/state/orlimo", "@/home/.local"},
    {"an empty XDG_STATE_HOME", "", "@/home/.local/state/orlimo", "@/home/.local"},
    {"no XDG_STATE_HOME", std::nullopt, "@/home/.local/state/orlimo", "@/home/.local"},
};

class StateFolder : public Recovery, public testing::WithParamInterface<FolderCase> {
public:
    void TearDown() override
    {
        if (home)
            setenv("HOME", home->c_str(), 1);
        else
            unsetenv("HOME");
        Recovery::TearDown();
    }
    std::string At(const std::string& path) const
    {
        return path.starts_with("@") ? stateHome + path.substr(1) : path;
    }
    std::optional<std::string> home;
};

TEST_P(StateFolder, IsTheUsersOwnMadePrivateToTheUser)
{
    const FolderCase& c = GetParam();
    const char* tester = std::getenv("HOME");
    home = tester ? std::optional<std::string>(tester) : std::nullopt;
    fs::create_directory(At("@/home"));
    setenv("HOME", At("@/home").c_str(), 1);
    if (c.stateHome)
        setenv("XDG_STATE_HOME", At(*c.stateHome).c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    ASSERT_TRUE(Start());
    size_t recoveryFiles = 0;
    for (const auto& entry : fs::directory_iterator(At(c.folder)))
        recoveryFiles += entry.path().extension() == ".recovery" ? 1 : 0;
    EXPECT_EQ(recoveryFiles, 1u);
    for (fs::path folder = At(c.folder); folder.string().size() >= At(c.madeFirst).size(); folder = folder.parent_path())
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
    Exit();
    EXPECT_TRUE(fs::is_empty(At(c.folder)));
}

INSTANTIATE_TEST_SUITE_P(Recovery, StateFolder, testing::ValuesIn(kFolderCases), NamedByDescription<FolderCase>());

int WritesSeen = 0;

ssize_t CountedWrite(int file, const void* bytes, size_t count)
{
    ++WritesSeen;
    return write(file, bytes, count);
}

TEST_F(Recovery, ReplayKeepsTheFileOnceAtItsEndNotPerLine)
{
    std::string sheet;
    for (int i = 0; i < 50; ++i)
        sheet += "v" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    std::ofstream(Sheet("long.olm"), std::ios::binary) << sheet;
    ASSERT_TRUE(Start());
    std::strcpy(FileName, Sheet("long.olm").c_str());
    WritesSeen = 0;
    WriteHook = CountedWrite;
    OpenWorksheet();
    WriteHook = write;
    EXPECT_EQ(WritesSeen, 1);
    EXPECT_EQ(OwnRecovery(), Kept(sheet, "Orlimo - long.olm", "long.olm", sheets.string()));
}

// The question: when it is asked, and what is left in the folder once it is answered No.
struct QuestionCase {
    const char* description;
    void (*prepare)(Recovery& test);
    bool laterInstance;
    bool asked;
    bool leftRemains;
};

const QuestionCase kQuestionCases[] = {
    {"no file left", [](Recovery&) {}, false, false, false},
    {"a file left with its lock free",
     [](Recovery& test) { test.LeaveSession(Kept("a = 1\r\n", "Orlimo")); }, false, true, false},
    {"a file left without its lock file",
     [](Recovery& test) { test.LeaveSession(Kept("a = 1\r\n", "Orlimo"), false); }, false, true, false},
    {"a file whose lock a running instance holds",
     [](Recovery& test) {
         test.LeaveSession(Kept("a = 1\r\n", "Orlimo"));
         test.HoldLeftLock();
     },
     false, false, true},
    {"a file left, and another instance running",
     [](Recovery& test) { test.LeaveSession(Kept("a = 1\r\n", "Orlimo")); }, true, false, true},
    {"a file that is no recovery file", [](Recovery& test) { test.LeaveSession("a = 1\r\n"); }, false, false, false},
    {"an empty file", [](Recovery& test) { test.LeaveSession(""); }, false, false, false},
    {"a name too long for FileName",
     [](Recovery& test) { test.LeaveSession(Kept("a = 1\r\n", "Orlimo", std::string(FileNameSize, 'n'))); }, false, false,
     false},
};

class Question : public Recovery, public testing::WithParamInterface<QuestionCase> {};

TEST_P(Question, IsAskedOnlyForAFileThatNoOneHoldsAndNoLeavesANewWorksheet)
{
    const QuestionCase& c = GetParam();
    c.prepare(*this);
    {
        ModalDriver driver;
        if (c.asked)
            driver.Answer(QMessageBox::No);
        ASSERT_TRUE(Start(c.laterInstance ? LaterInstance() : nullptr));
        EXPECT_EQ(driver.Texts, c.asked ? std::vector<std::string>{kQuestion} : std::vector<std::string>{});
    }
    EXPECT_EQ(fs::exists(LeftRecovery()), c.leftRemains);
    EXPECT_EQ(fs::exists(LeftLock()), c.leftRemains);
    EXPECT_EQ(TextOf(VariablesLog()), kNewSheet);
    EXPECT_EQ(Title(), "Orlimo");
    EXPECT_EQ(NameOf(GetFocus()), NameOf(Input()));
    EXPECT_EQ(OwnRecovery(), Kept(kNewSheet, "Orlimo"));
    if (c.leftRemains) {
        EXPECT_EQ(ReadFile(LeftRecovery()), Kept("a = 1\r\n", "Orlimo")) << "another run's file was written";
    }
}

INSTANTIATE_TEST_SUITE_P(Start, Question, testing::ValuesIn(kQuestionCases), NamedByDescription<QuestionCase>());

// The files a run may leave: the one it keeps, or two when it was killed while it kept
// the next (the lower number is the older); the newest that can be read back is restored
// and all of them go.
struct LeftFilesCase {
    const char* description;
    std::vector<std::pair<int, std::string>> files; // number, content
    const char* restored;                           // the Variables pane after Yes; null: not asked
};

const LeftFilesCase kLeftFilesCases[] = {
    {"one file", {{7, Kept("a = 1\r\n", "Orlimo")}}, "a = 1\r\n"},
    {"two files, killed while keeping the next",
     {{7, Kept("a = 1\r\n", "Orlimo")}, {8, Kept("a = 1\r\nb = 2\r\n", "Orlimo")}}, "a = 1\r\nb = 2\r\n"},
    {"numbers past ten", {{9, Kept("a = 1\r\n", "Orlimo")}, {10, Kept("a = 10\r\n", "Orlimo")}}, "a = 10\r\n"},
    {"the newest cut short, the one before whole",
     {{7, Kept("a = 1\r\n", "Orlimo")}, {8, "a = 1\r\nb"}}, "a = 1\r\n"},
    {"none that can be read back", {{7, ""}, {8, "b = 2\r\n"}}, nullptr},
};

class LeftFiles : public Recovery, public testing::WithParamInterface<LeftFilesCase> {};

TEST_P(LeftFiles, TheNewestThatReadsBackIsOfferedAndAllGo)
{
    const LeftFilesCase& c = GetParam();
    for (const auto& [number, content] : c.files)
        LeaveSession(content, true, number);
    {
        ModalDriver driver;
        if (c.restored)
            driver.Answer(QMessageBox::Yes);
        ASSERT_TRUE(Start());
    }
    EXPECT_EQ(TextOf(VariablesLog()), c.restored ? c.restored : kNewSheet);
    for (const std::string& name : Entries())
        EXPECT_FALSE(name.starts_with(kLeftStem)) << name << " is left";
}

INSTANTIATE_TEST_SUITE_P(Start, LeftFiles, testing::ValuesIn(kLeftFilesCases), NamedByDescription<LeftFilesCase>());

TEST_F(Recovery, OtherFilesInTheFolderAreLeftAlone)
{
    fs::create_directories(Folder());
    for (const char* name : {"notes.recovery", "4321-AbCdEf.recovery", "4321-AbCdEf.x.recovery", "4321-AbCdEf.lock"})
        std::ofstream(Folder() / name, std::ios::binary) << Kept("a = 1\r\n", "Orlimo");
    {
        ModalDriver noQuestion;
        ASSERT_TRUE(Start());
    }
    Exit();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"4321-AbCdEf.lock", "4321-AbCdEf.recovery", "4321-AbCdEf.x.recovery",
                                                   "notes.recovery"}));
}

TEST_F(Recovery, QuestionIsAYesNoQuestionOwnedByTheFrame)
{
    LeaveSession(Kept("a = 1\r\n", "Orlimo"));
    RunModal([] { ASSERT_TRUE(Start()); }, {[] {
                 auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->windowTitle(), "Orlimo");
                 EXPECT_EQ(box->text(), kQuestion);
                 EXPECT_EQ(box->icon(), QMessageBox::Question);
                 EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
                 EXPECT_EQ(box->parentWidget(), WidgetOf(FrameWindow));
                 box->button(QMessageBox::No)->click();
             }});
}

// A session as a run keeps it: a worksheet opened, a line typed; then that run's files
// are left as a run that was killed leaves them.
TEST_F(Recovery, YesRestoresTheValuesTheNameAndTheFolderAndSaveAsksForTheName)
{
    std::ofstream(Sheet("work.olm"), std::ios::binary) << "y = 2\r\n";
    ASSERT_TRUE(Start());
    OpenThroughDialog(Sheet("work.olm"));
    TypeLine("x = 6*7");
    std::string kept = OwnRecovery();
    Exit();
    FileName[0] = InitialDir[0] = '\0';
    LeaveSession(kept);
    {
        ModalDriver driver;
        driver.Answer(QMessageBox::Yes);
        ASSERT_TRUE(Start());
    }
    EXPECT_EQ(TextOf(VariablesLog()), "y = 2\r\nx = 42\r\n");
    EXPECT_EQ(GetVariable("x"), 42);
    EXPECT_EQ(Title(), "Orlimo - work.olm (recovered)");
    EXPECT_STREQ(FileName, "work.olm");
    EXPECT_EQ(InitialDir, sheets.string());
    EXPECT_FALSE(fs::exists(LeftRecovery()));
    EXPECT_FALSE(fs::exists(LeftLock()));
    EXPECT_EQ(OwnRecovery(), kept) << "a crash now would be restored the same, without a second mark";
    EXPECT_EQ(NameOf(GetFocus()), NameOf(Input()));
    {
        ModalDriver driver;
        driver.CancelFileDialog([this](QFileDialog* dialog) {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            ASSERT_FALSE(dialog->selectedFiles().isEmpty());
            EXPECT_EQ(dialog->selectedFiles().first().toStdString(), Sheet("work.olm"));
        });
        Command(SaveCommand);
    }
    EXPECT_EQ(ReadFile(Sheet("work.olm")), "y = 2\r\n") << "Save wrote without asking";
}

// The restored variables start the typed lines, as the recovery file kept them (the pane's
// rounded values, given exactly): the line typed before the crash is in them as a value,
// not as a line typed in this session.
TEST_F(Recovery, RestoredSessionStartsTheTypedLinesFromItsValues)
{
    ASSERT_TRUE(Start());
    TypeLine("x = 6*7");
    std::string kept = OwnRecovery();
    Exit();
    LeaveSession(kept);
    {
        ModalDriver driver;
        driver.Answer(QMessageBox::Yes);
        ASSERT_TRUE(Start());
    }
    TypeLine("z = x + 1");
    {
        ModalDriver driver;
        driver.TypeFileName(Sheet("lines.olm"));
        Command(SaveLinesAsCommand);
    }
    EXPECT_EQ(ReadFile(Sheet("lines.olm")),
              "Pi = 3.14159265358979\r\ne = 2.7182818284590504\r\ndeg = 0.017453292519943302\r\nx = 42\r\n"
              "z = x + 1\r\n");
}

TEST_F(Recovery, SessionWithoutANameIsRestoredUnderTheProgramsTitle)
{
    LeaveSession(Kept(std::string(kNewSheet) + "n = 5\r\n", "Orlimo", "last.olm", "/somewhere"));
    {
        ModalDriver driver;
        driver.Answer(QMessageBox::Yes);
        ASSERT_TRUE(Start());
    }
    EXPECT_EQ(TextOf(VariablesLog()), std::string(kNewSheet) + "n = 5\r\n");
    EXPECT_EQ(Title(), "Orlimo (recovered)");
    EXPECT_STREQ(FileName, "last.olm");
    EXPECT_STREQ(InitialDir, "/somewhere");
    EXPECT_FALSE(SaveNeedsNoDialog);
}

// Asked before the worksheet named on the command line opens: a restored session wins,
// and No opens that worksheet as usual.
TEST_F(Recovery, QuestionComesBeforeTheCommandLineWorksheet)
{
    std::ofstream(Sheet("given.olm"), std::ios::binary) << "g = 7\r\n";
    for (auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        LeaveSession(Kept("r = 3\r\n", "Orlimo"));
        {
            ModalDriver driver;
            driver.Answer(answer);
            ASSERT_TRUE(Start(nullptr, Sheet("given.olm").c_str()));
        }
        bool restored = answer == QMessageBox::Yes;
        EXPECT_EQ(TextOf(VariablesLog()), restored ? "r = 3\r\n" : "g = 7\r\n");
        EXPECT_EQ(Title(), restored ? "Orlimo (recovered)" : "Orlimo - given.olm");
        EXPECT_FALSE(fs::exists(LeftRecovery()));
        Exit();
        std::filesystem::current_path(startFolder);
        FileName[0] = InitialDir[0] = '\0';
    }
}

// A termination signal while a box or a dialog is open: the frame stays until it ends,
// then closes as a normal close does.
struct OpenBoxCase {
    const char* description;
    const char* settings;
    void (*open)();
    void (*end)();
};

void PressOnTheBox(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

const OpenBoxCase kOpenBoxCases[] = {
    {"About dialog", "", [] { SendMessage(FrameWindow, WM_COMMAND, AboutCommand, 0); },
     [] { PressOnTheBox(Qt::Key_Escape); }},
    {"refusal box of a typed line", "[Config]\nMaxVar=2\n",
     [] {
         Desktop::Type("x = 1; deg = 6*7");
         Desktop::Press(Qt::Key_Return);
     },
     [] { PressOnTheBox(Qt::Key_Return); }},
};

class TerminationWhileOpen : public Recovery, public testing::WithParamInterface<OpenBoxCase> {};

TEST_P(TerminationWhileOpen, ClosesTheFrameOnceTheBoxHasEnded)
{
    const OpenBoxCase& c = GetParam();
    WriteSettings(c.settings);
    ASSERT_TRUE(Start());
    RunModal(c.open, {[] { raise(SIGTERM); },
                      [] {
                          QTest::qWait(300);
                          EXPECT_TRUE(IsWindow(FrameWindow)) << "the frame went under the open box";
                      },
                      c.end});
    for (int wait = 0; wait < 200 && IsWindow(FrameWindow); ++wait) {
        Pump();
        QTest::qWait(10);
    }
    EXPECT_FALSE(IsWindow(FrameWindow));
    EXPECT_NE(ReadSettings().find("[Window]\nPos="), std::string::npos) << "no exit save: " << ReadSettings();
    EXPECT_FALSE(fs::is_empty(Folder())) << "a session's end keeps the recovery file";
}

INSTANTIATE_TEST_SUITE_P(Signal, TerminationWhileOpen, testing::ValuesIn(kOpenBoxCases),
                         NamedByDescription<OpenBoxCase>());

} // namespace
