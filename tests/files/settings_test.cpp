// The settings path made from the module path (dots in folders, names without a dot, paths
// at the edge of the buffer), where the settings and help files are chosen and how a failed
// write is told, and the options read from hand-made settings files, tidy and full of
// garbage: each option falls back as the profile reader reads its key.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/front_end.h"
#include "files/settings.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

struct PathCase {
    std::string modulePath;
    const char* extension;
    std::string expected;
};

// A path of exactly `length` characters: a folder of "a"s, then "/" and `name`.
std::string PathOfLength(size_t length, const std::string& name)
{
    // The two slashes and the name are taken off the length and the rest is filled: 251 with
    // "orlimo" gives 243 "a"s, and 1 + 243 + 1 + 6 = 251. The length must be at least the name's
    // size plus 2, as the subtraction is unsigned and would wrap.
    return "/" + std::string(length - name.size() - 2, 'a') + "/" + name;
}

// The limit is on the result and not on the module path. "orl.x" in a path of 253 characters
// leaves a stem of 251, and ".ini" makes 255, which fits with its terminator. At 254 the stem is
// 252 and the result would be 256, so an empty string is expected.
const PathCase kPathCases[] = {
    {"/opt/orlimo/bin/orlimo", "ini", "/opt/orlimo/bin/orlimo.ini"},
    {"/opt/orlimo/bin/orlimo", "hlp", "/opt/orlimo/bin/orlimo.hlp"},
    {"/opt/v1.2/orlimo", "ini", "/opt/v1.2/orlimo.ini"},
    {"/home/user/.local/bin/orlimo", "ini", "/home/user/.local/bin/orlimo.ini"},
    {"/x/orlimo.bin.old", "ini", "/x/orlimo.ini"},
    {"/x.y/orlimo.exe", "hlp", "/x.y/orlimo.hlp"},
    {"/x/orlimo.", "ini", "/x/orlimo.ini"},
    {"/x/.orlimo", "ini", "/x/.ini"},
    {"orlimo", "ini", "orlimo.ini"},
    {"orlimo.bin", "ini", "orlimo.ini"},
    // ".ini" ends exactly at the last byte before the terminator.
    {PathOfLength(251, "orlimo"), "ini", PathOfLength(251, "orlimo") + ".ini"},
    {PathOfLength(250, "orlimo.bin"), "ini", PathOfLength(250, "orlimo.bin").substr(0, 246) + ".ini"},
    {PathOfLength(253, "orl.x"), "ini", PathOfLength(253, "orl.x").substr(0, 251) + ".ini"},
    {PathOfLength(255, "orlimo.longtail"), "hlp", PathOfLength(255, "orlimo.longtail").substr(0, 246) + ".hlp"},
    // No room for the whole extension: no file at all rather than a cut name.
    {PathOfLength(252, "orlimo"), "ini", ""},
    {PathOfLength(255, "orlimo"), "hlp", ""},
    {PathOfLength(254, "orl.x"), "ini", ""},
};

TEST(ModulePath, SettingsPathReplacesEverythingAfterTheFirstDotOfTheFileName)
{
    for (const PathCase& c : kPathCases) {
        SetModulePath(c.modulePath.c_str());
        EXPECT_EQ(ModulePathWithExt(c.extension), c.expected) << c.modulePath;
    }
}

TEST(ModulePath, ModulePathItselfStaysThePathGiven)
{
    SetModulePath("/opt/v1.2/orlimo.bin.old");
    // The results are dropped on purpose: the calls are made for what they might do to ModulePath,
    // which must keep its extensions while the other paths are built from it.
    ModulePathWithExt("ini");
    HelpFilePath();
    EXPECT_STREQ(ModulePath, "/opt/v1.2/orlimo.bin.old");
}

TEST(ModulePath, EachCallOverwritesTheOneResultBuffer)
{
    SetModulePath("/opt/orlimo");
    const char* settings = ModulePathWithExt("ini");
    const char* help = ModulePathWithExt("hlp");
    // Both are char pointers, so this compares addresses and not text. After the second call the
    // first pointer reads "/opt/orlimo.hlp" too, so a caller that needs both paths at once must
    // copy the first.
    EXPECT_EQ(settings, help);
    EXPECT_STREQ(help, "/opt/orlimo.hlp");
}

TEST(ModulePath, PathLongerThanTheBufferIsCutToItsLastByte)
{
    // The folder part alone is 293 characters, so the cut falls among the "a"s and the file name
    // is lost. What remains has no dot to cut at and no room for an extension, so the derived
    // paths are all empty.
    std::string longPath = PathOfLength(300, "orlimo");
    SetModulePath(longPath.c_str());
    EXPECT_EQ(std::string(ModulePath), longPath.substr(0, ModulePathSize - 1));
    EXPECT_STREQ(ModulePathWithExt("ini"), "");
    EXPECT_STREQ(SettingsFilePath(), "");
    EXPECT_STREQ(HelpFilePath(), "");
}

TEST(ModulePath, InitTakesTheRunningProgramsOwnPath)
{
    InitModulePath();
    std::string program = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(std::string(ModulePath), program);
    std::string name = fs::path(program).filename().string();
    // Without a dot, find gives npos and substr takes the whole name, so the expectation holds for
    // a program named either way.
    std::string stem = name.substr(0, name.find('.'));
    EXPECT_EQ(std::string(ModulePathWithExt("ini")),
              (fs::path(program).parent_path() / (stem + ".ini")).string());
}

// Writes a file and its missing parent folders. The stream is a temporary that closes at the end
// of its statement, so the text is complete before chmod runs; that order lets a file of mode 0444
// have content. chmod also sets the mode exactly, whatever the umask took away at creation.
void Make(const fs::path& path, const std::string& text, mode_t mode = 0644)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}

// A fresh folder for the program and one for the user's home; HOME and XDG_CONFIG_HOME as
// a case sets them, put back afterwards.
class FileLocation : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporary.Made());
        fs::create_directories(root / "usr" / "bin");
        fs::create_directories(root / "home");
        savedHome = Saved("HOME");
        savedConfig = Saved("XDG_CONFIG_HOME");
        SetEnvironment("HOME", (root / "home").string());
        SetEnvironment("XDG_CONFIG_HOME", std::nullopt);
    }
    void TearDown() override
    {
        SetEnvironment("HOME", savedHome);
        SetEnvironment("XDG_CONFIG_HOME", savedConfig);
    }
    // Copies the value, since the pointer from getenv may not outlive a later setenv of the same
    // name. nullopt means that the variable was not set, which differs from set but empty.
    static std::optional<std::string> Saved(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    // Undoes what Saved reads: a value, even an empty one, replaces the current one, and nullopt
    // removes the variable.
    static void SetEnvironment(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // Must be declared before root, which is bound to its path: members are initialised in the
    // order of their declaration.
    TemporaryFolder temporary{"orlimo-location"};
    const fs::path& root = temporary.Path();
    std::optional<std::string> savedHome;
    std::optional<std::string> savedConfig;
};

struct LocationCase {
    const char* description;
    const char* program;                 // under root
    std::optional<std::string> config;   // XDG_CONFIG_HOME, "@" standing for root
    std::vector<const char*> files;      // made under root first
    const char* settings;                // expected, under root
    const char* help;
};

// A program folder that does not exist stands for one the user cannot write, even as root.
const LocationCase kLocationCases[] = {
    {"BuildFolderKeepsBothBesideTheProgram", "build/bin/orlimo", std::nullopt, {"build/bin/orlimo.hlp"},
     "build/bin/orlimo.ini", "build/bin/orlimo.hlp"},
    {"WritableFolderWithoutTheFileStillTakesItBeside", "usr/bin/orlimo", std::nullopt, {},
     "usr/bin/orlimo.ini", "usr/share/orlimo/orlimo.hlp"},
    {"InstalledProgramUsesTheConfigFolderInTheHome", "opt/bin/orlimo", std::nullopt, {"opt/share/orlimo/orlimo.hlp"},
     "home/.config/orlimo/orlimo.ini", "opt/share/orlimo/orlimo.hlp"},
    {"AbsoluteXdgConfigHomeIsTaken", "opt/bin/orlimo", "@/xdg", {}, "xdg/orlimo/orlimo.ini",
     "opt/share/orlimo/orlimo.hlp"},
    {"RelativeXdgConfigHomeIsPassedOver", "opt/bin/orlimo", "xdg", {}, "home/.config/orlimo/orlimo.ini",
     "opt/share/orlimo/orlimo.hlp"},
    {"EmptyXdgConfigHomeIsPassedOver", "opt/bin/orlimo", "", {}, "home/.config/orlimo/orlimo.ini",
     "opt/share/orlimo/orlimo.hlp"},
    {"NamesComeFromTheProgramsName", "opt/bin/orlimo.bin", "@/xdg", {}, "xdg/orlimo/orlimo.ini",
     "opt/share/orlimo/orlimo.hlp"},
};

TEST_F(FileLocation, SettingsAndHelpFilesAreBesideTheProgramWhereItCanKeepThemElseInstalledPlaces)
{
    // The cases share one root, so files made for one are still there for those after it. A row
    // added here must hold with the files of the rows above it.
    for (const LocationCase& c : kLocationCases) {
        SCOPED_TRACE(c.description);
        for (const char* file : c.files)
            Make(root / file, "");
        std::optional<std::string> config = c.config;
        // "@/xdg" becomes the root path followed by "/xdg". The relative "xdg" and the empty value
        // go through unchanged, as it is their form that is tested.
        if (config && config->starts_with("@"))
            config = root.string() + config->substr(1);
        SetEnvironment("XDG_CONFIG_HOME", config);
        // The files are chosen in this call, so the case's files and XDG_CONFIG_HOME must be in
        // place before it.
        SetModulePath((root / c.program).c_str());
        EXPECT_EQ(std::string(SettingsFilePath()), (root / c.settings).string());
        EXPECT_EQ(std::string(HelpFilePath()), (root / c.help).string());
    }
}

// Where the help file is: under share/ beside bin/ (installed), beside the program (a build
// folder), or nowhere (a copy of the programs alone).
enum class Layout { Installed, BuildFolder, Copy };
enum class BesideFile { None, Writable, ReadOnly }; // an orlimo.ini beside the program

struct ChoiceCase {
    const char* name;
    Layout layout;
    BesideFile file;
    bool folderWritable;
    bool usersOwn; // the chosen file: the user's own, else the one beside the program
};

// An installed layout takes the user's own file in every row, whatever is beside the program. The
// other layouts keep the file beside the program as long as the folder can be written and a file
// already there can be too; if either fails, the user's own file is expected.
const ChoiceCase kChoiceCases[] = {
    // Root's run of an installed program once made a file beside it for every user.
    {"InstalledInAFolderThisUserCanWrite", Layout::Installed, BesideFile::None, true, true},
    {"InstalledWithAFileBesideThatThisUserCanWrite", Layout::Installed, BesideFile::Writable, true, true},
    {"InstalledInAFolderThisUserCannotWrite", Layout::Installed, BesideFile::None, false, true},
    {"InstalledWithAFileBesideThatNoOneMayWrite", Layout::Installed, BesideFile::ReadOnly, false, true},
    {"BuildFolder", Layout::BuildFolder, BesideFile::None, true, false},
    {"BuildFolderWithItsFile", Layout::BuildFolder, BesideFile::Writable, true, false},
    {"BuildFolderWithAFileNoOneMayWrite", Layout::BuildFolder, BesideFile::ReadOnly, true, true},
    {"BuildFolderThisUserCannotWriteWithItsFile", Layout::BuildFolder, BesideFile::Writable, false, true},
    {"BuildFolderThisUserCannotWrite", Layout::BuildFolder, BesideFile::None, false, true},
    {"CopyWithoutHelp", Layout::Copy, BesideFile::None, true, false},
    {"CopyWithoutHelpWithItsFile", Layout::Copy, BesideFile::Writable, true, false},
    {"CopyWithoutHelpWithAFileNoOneMayWriteInAFolderThisUserCannotWrite", Layout::Copy, BesideFile::ReadOnly, false,
     true},
};

// Lays each case out under base as an installation is (prefix/bin/orlimo, the help under
// prefix/share/orlimo/ or beside the program), with a private HOME; checks the settings
// file chosen, that a setting written lands in it without a report, and that a file beside
// the program that is not chosen stays as it was.
void CheckSettingsChoices(const fs::path& base)
{
    const std::string old = "[Config]\nMaxVar=9\n";
    for (const ChoiceCase& c : kChoiceCases) {
        SCOPED_TRACE(c.name);
        // Each case has its own prefix and home, so a settings file written by one cannot sway the
        // choice of another.
        fs::path prefix = base / c.name;
        fs::path bin = prefix / "bin";
        fs::path beside = bin / "orlimo.ini";
        fs::create_directories(bin);
        fs::create_directories(prefix / "home");
        // Sets the environment of the process without putting it back. The fixture's TearDown
        // restores it for the one caller, and the other runs this in a child process that ends
        // afterwards.
        setenv("HOME", (prefix / "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        if (c.layout == Layout::Installed)
            Make(prefix / "share" / "orlimo" / "orlimo.hlp", "");
        if (c.layout == Layout::BuildFolder)
            Make(bin / "orlimo.hlp", "");
        if (c.file != BesideFile::None)
            Make(beside, old, c.file == BesideFile::ReadOnly ? 0444 : 0644);
        // Lives to the end of the iteration, so the folder stays read-only through the choice, the
        // write and the checks. It is made after the files above, which could not be written into
        // a read-only folder.
        std::optional<ReadOnlyFolder> readOnly;
        if (!c.folderWritable)
            readOnly.emplace(bin.string());
        if (readOnly && !readOnly->Made())
            GTEST_SKIP() << "no way to make a folder read-only here (a read-only bind mount was refused)";
        // Comes after the layout, the modes and HOME are settled, since the choice is made from
        // them at this point.
        SetModulePath((bin / "orlimo").c_str());
        fs::path expected = c.usersOwn ? prefix / "home" / ".config" / "orlimo" / "orlimo.ini" : beside;
        EXPECT_EQ(std::string(SettingsFilePath()), expected.string());
        testing::internal::CaptureStderr();
        WriteSetting("Config", "Case", "0");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // True when the chosen file is the one beside the program and it had content. The new key
        // then goes at the end of its section, after MaxVar=9; in the other cases the file is new
        // and holds just the section and the key.
        bool hadOld = !c.usersOwn && c.file != BesideFile::None;
        EXPECT_EQ(ReadFile(expected), hadOld ? old + "Case=0\n" : "[Config]\nCase=0\n");
        if (c.usersOwn && c.file != BesideFile::None) {
            EXPECT_EQ(ReadFile(beside), old);
        }
    }
}

TEST_F(FileLocation, SettingsFileIsTheUsersOwnForAnInstalledProgramElseBesideItWhereThisUserCanWriteIt)
{
    CheckSettingsChoices(root / "choices");
}

// The choice depends on where the program is and what the user may write, not on who the
// user is: root's run of the same layouts chooses as an ordinary user's does.
TEST_F(FileLocation, AnOrdinaryUserChoosesAsRootDoes)
{
    // Only root can take on another user id, which the child below does.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to run the choices as another user as well (running as uid " << geteuid()
                     << ", which the test above covers)";
    pid_t child = fork();
    if (child == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. The && stops at the first failure, so the choices are not run with half of the
        // change made.
        bool asNobody = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
        if (!asNobody)
            _exit(2);
        { // the folder goes before the exit, which runs no destructors
            // Made after the change of user, so the folder belongs to uid 65534 and that user can
            // write in it.
            TemporaryFolder folder("orlimo-location");
            if (!folder.Made())
                _exit(2);
            CheckSettingsChoices(folder.Path());
        }
        // A failed check is recorded in the child's own memory, which the parent does not see, so
        // the exit status carries the result. Returning instead would let the child go on through
        // the rest of the test program.
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when a signal ended the child, in which case the exit status below has no meaning.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a choice above differs for uid 65534; 2: could not become it";
}

struct UnwritableCase {
    const char* name;
    bool folderReadOnly; // else the file
};

const UnwritableCase kUnwritableCases[] = {
    {"FileNoOneMayWrite", false},
    {"FolderThisUserCannotWrite", true},
};

// The user's own file of an installed program, made unwritable after the choice: the
// report names the real reason, once.
TEST_F(FileLocation, SettingsFileThatCannotBeWrittenIsReportedWithTheReason)
{
    for (const UnwritableCase& c : kUnwritableCases) {
        SCOPED_TRACE(c.name);
        fs::path prefix = root / c.name;
        // The help file under share/ marks the program as installed, which sends the settings to
        // the folder in XDG_CONFIG_HOME.
        Make(prefix / "share" / "orlimo" / "orlimo.hlp", "");
        fs::path folder = root / "home" / c.name;
        fs::path file = folder / "orlimo" / "orlimo.ini";
        Make(file, "[Config]\nMaxVar=9\n");
        SetEnvironment("XDG_CONFIG_HOME", folder.string());
        SetModulePath((prefix / "bin" / "orlimo").c_str());
        // Checks the choice while the file can still be written. If it were made unwritable first,
        // the test could not tell a different choice from a failed write.
        ASSERT_EQ(std::string(SettingsFilePath()), file.string());
        std::optional<ReadOnlyFolder> readOnly;
        if (c.folderReadOnly)
            readOnly.emplace(file.parent_path().string());
        else
            chmod(file.c_str(), 0444);
        if (readOnly && !readOnly->Made())
            GTEST_SKIP() << "no way to make a folder read-only here (a read-only bind mount was refused)";
        // For root the folder is closed by a read-only mount, which refuses the write with its own
        // error; an ordinary user is stopped by permissions. The file row expects "Permission
        // denied" of root as well, although mode bits alone do not normally stop root from
        // writing.
        std::string reason = c.folderReadOnly && geteuid() == 0 ? "Read-only file system" : "Permission denied";
        testing::internal::CaptureStderr();
        WriteSetting("Config", "MaxVar", "10");
        // A second failing write with another key: the expected text holds one line, so the report
        // is not repeated.
        WriteSetting("Config", "Case", "0");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "orlimo: cannot write the settings file " + file.string() + ": " + reason + "\n");
        EXPECT_EQ(ReadFile(file), "[Config]\nMaxVar=9\n");
        // One entry in the folder means that the failed writes left no temporary file beside the
        // settings file.
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    }
}

TEST_F(FileLocation, FilesAreChosenOnceSoReadingAndWritingUseTheSameOne)
{
    // The bin folder does not exist yet, so this call settles on the installed places. The files
    // made next would mark a build folder if the choice were made again, and the paths below show
    // that it is not.
    SetModulePath((root / "opt" / "bin" / "orlimo").c_str());
    Make(root / "opt" / "bin" / "orlimo.ini", "[Config]\nMaxVar=1\n");
    Make(root / "opt" / "bin" / "orlimo.hlp", "");
    EXPECT_EQ(std::string(SettingsFilePath()), (root / "home/.config/orlimo/orlimo.ini").string());
    EXPECT_EQ(std::string(HelpFilePath()), (root / "opt/share/orlimo/orlimo.hlp").string());
    Settings = SettingsRecord{};
    LoadSettings();
    // 100 is the built-in option. A 1 would mean that LoadSettings had read the file beside the
    // program instead of the chosen one, which does not exist yet.
    EXPECT_EQ(Settings.MaxVar, 100);
}

TEST_F(FileLocation, FirstWriteMakesTheConfigFolderPrivateToTheUser)
{
    SetModulePath((root / "opt" / "bin" / "orlimo").c_str());
    WriteSetting("Config", "MaxVar", "7");
    WriteSetting("Window", "Size", "10 20");
    fs::path file = root / "home" / ".config" / "orlimo" / "orlimo.ini";
    EXPECT_EQ(ReadFile(file), "[Config]\nMaxVar=7\n[Window]\nSize=10 20\n");
    // The word struct is needed, because the function stat hides the type of the same name.
    struct stat status {};
    ASSERT_EQ(stat(file.parent_path().c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permissions to
    // compare.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    Settings = SettingsRecord{};
    LoadSettings();
    EXPECT_EQ(Settings.MaxVar, 7);
}

TEST_F(FileLocation, WriteIntoAFolderThatCannotBeMadeIsReportedOnceAndTheRunGoesOn)
{
    // A plain file stands where the config folder should be, so no folder can be made under it,
    // not even by root.
    Make(root / "plain-file", "");
    SetEnvironment("XDG_CONFIG_HOME", (root / "plain-file").string());
    SetModulePath((root / "opt" / "bin" / "orlimo").c_str());
    testing::internal::CaptureStderr();
    WriteSetting("Config", "SaveLayout", "8");
    WriteSetting("Window", "Pos", "1 2");
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "orlimo: cannot write the settings file " + (root / "plain-file/orlimo/orlimo.ini").string() +
                          ": Not a directory\n");
}

TEST_F(FileLocation, FullDiskLeavesTheOldFileAsItWasAndIsReportedOnce)
{
    fs::path file = root / "usr" / "bin" / "orlimo.ini";
    // The old content is 9 + 9 + 200 + 1 = 219 bytes, more than the limit of 160 set below, so a
    // rewritten copy cannot be completed.
    std::string old = "[Config]\nMaxVar=9\n" + std::string(200, ';') + "\n";
    Make(file, old);
    SetModulePath((root / "usr" / "bin" / "orlimo").c_str());
    // A file size limit fails the writes as a full disk does, for root as for anyone; it
    // leaves room for the report in the file that captures standard error.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so a user without privileges
    // can raise the soft one again afterwards.
    small.rlim_cur = 160;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with the error that is reported as "File too large".
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    WriteSetting("Config", "MaxVar", "10");
    WriteSetting("Config", "Case", "0");
    std::string errors = testing::internal::GetCapturedStderr();
    // The limit and the handler are put back before the first check, so a failure message written
    // to a file is not itself cut short.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(errors, "orlimo: cannot write the settings file " + file.string() + ": File too large\n");
    EXPECT_EQ(ReadFile(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

using SettingsWords = std::array<WORD, 6>;

// Gives the options as an array that can be compared and printed as one value. The order here is
// the order of the numbers in every expected row below: MaxInp, MaxOut, DelOut, MaxVar, Case,
// SaveLayout.
SettingsWords WordsOf(const SettingsRecord& settings)
{
    return {settings.MaxInp, settings.MaxOut, settings.DelOut,
            settings.MaxVar, settings.Case,   settings.SaveLayout};
}

// Settings is a global, so it is reset both before and after each test. The module path lies in a
// fresh writable folder without a help file, which makes the orlimo.ini beside it the file that
// LoadSettings reads.
class LoadSettingsFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporary.Made());
        SetModulePath((folder / "orlimo").c_str());
        Settings = SettingsRecord{};
    }
    void TearDown() override
    {
        Settings = SettingsRecord{};
    }
    void MakeSettingsFile(const std::string& content) const
    {
        // Binary mode keeps line ends and NUL bytes as they are given, and an earlier file is
        // replaced.
        std::ofstream(folder / "orlimo.ini", std::ios::binary) << content;
    }

    TemporaryFolder temporary{"orlimo-settings"};
    const fs::path& folder = temporary.Path();
};

TEST_F(LoadSettingsFile, NoFileGivesTheBuiltInOptionsAndTheLayoutSwitchOn)
{
    LoadSettings();
    EXPECT_EQ(WordsOf(Settings), (SettingsWords{100, 200, 5, 100, 1, 1}));
}

struct SettingsCase {
    const char* config; // the lines of [Config]
    SettingsWords expected;
};

// A value past 16 bits keeps its low word: 70000 - 65536 = 4464 for MaxVar, and -5 + 65536 = 65531
// for DelOut. SaveLayout is a word too and not a flag, so 8 is kept as 8.
const SettingsCase kSettingsCases[] = {
    {"MaxInp=150\r\n", {150, 200, 5, 100, 1, 1}},
    {"MaxOut=300\r\n", {100, 300, 5, 100, 1, 1}},
    {"DelOut=7\r\n", {100, 200, 7, 100, 1, 1}},
    {"MaxVar=20\r\n", {100, 200, 5, 20, 1, 1}},
    {"Case=0\r\n", {100, 200, 5, 100, 0, 1}},
    {"SaveLayout=0\r\n", {100, 200, 5, 100, 1, 0}},
    {"SaveLayout=8\r\n", {100, 200, 5, 100, 1, 8}},
    {"MaxInp=1\r\nMaxOut=2\r\nDelOut=3\r\nMaxVar=4\r\nCase=5\r\nSaveLayout=6\r\n", {1, 2, 3, 4, 5, 6}},
    // A value that is not a number reads as 0, not as the default.
    {"MaxOut=lots\r\n", {100, 0, 5, 100, 1, 1}},
    {"MaxVar=\r\n", {100, 200, 5, 0, 1, 1}},
    {"SaveLayout=on\r\n", {100, 200, 5, 100, 1, 0}},
    // Out of range values are taken as they are, as 16-bit words.
    {"MaxInp=-1\r\n", {65535, 200, 5, 100, 1, 1}},
    {"DelOut=-5\r\n", {100, 200, 65531, 100, 1, 1}},
    {"MaxVar=70000\r\n", {100, 200, 5, 4464, 1, 1}},
    {"MaxInp=0\r\n", {0, 200, 5, 100, 1, 1}},
};

TEST_F(LoadSettingsFile, EachKeyOfConfigSetsItsOwnOption)
{
    for (const SettingsCase& c : kSettingsCases) {
        MakeSettingsFile(std::string("[Config]\r\n") + c.config);
        // A key missing from the file keeps the current option, so without this reset the 150 of
        // the first row would still be in MaxInp for the second.
        Settings = SettingsRecord{};
        LoadSettings();
        EXPECT_EQ(WordsOf(Settings), c.expected) << c.config;
    }
}

TEST_F(LoadSettingsFile, KeysOfAnotherSectionAreNotOptions)
{
    MakeSettingsFile("[Window]\r\nMaxInp=150\r\nSaveLayout=0\r\nSize=10 20\r\n");
    LoadSettings();
    EXPECT_EQ(WordsOf(Settings), (SettingsWords{100, 200, 5, 100, 1, 1}));
}

TEST_F(LoadSettingsFile, MissingKeysKeepTheCurrentOptionsButTheLayoutSwitchDefaultsToOn)
{
    MakeSettingsFile("[Config]\r\nMaxOut=300\r\n");
    // None of these values is a built-in one, so an option that was reset shows up. MaxOut comes
    // from the file, four options stay, and SaveLayout goes from 0 to 1 although the file does not
    // name it.
    Settings = {40, 50, 6, 70, 0, 0};
    LoadSettings();
    EXPECT_EQ(WordsOf(Settings), (SettingsWords{40, 300, 6, 70, 0, 1}));
}

TEST_F(LoadSettingsFile, SettingsFileIsTheOneBesideTheModule)
{
    fs::create_directory(folder / "v1.2");
    SetModulePath((folder / "v1.2" / "orlimo.bin").c_str());
    std::ofstream(folder / "v1.2" / "orlimo.ini", std::ios::binary) << "[Config]\r\nMaxVar=9\r\n";
    // A decoy: cutting the whole path at its first dot, in the folder name "v1.2", would lead to
    // this file and give 1 instead of 9.
    std::ofstream(folder / "v1.ini", std::ios::binary) << "[Config]\r\nMaxVar=1\r\n";
    LoadSettings();
    EXPECT_EQ(Settings.MaxVar, 9);
}

// The whole literal, NULs included: they are part of the garbage.
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    // N counts the terminator that the compiler adds, so N - 1 is the literal as written. Building
    // the string from the pointer alone would stop at the first NUL.
    return std::string(text, N - 1);
}

// The file is a std::string and not a char pointer, so that NUL bytes inside it reach the disk.
struct GarbageCase {
    const char* name;
    std::string file;
    SettingsWords expected;
};

// A present value that is not a number reads 0; a number past a word keeps the low 16 bits
// of the int it saturates to; a key that is not there keeps the built-in option.
const GarbageCase kGarbageCases[] = {
    {"BinaryLinesAroundTheSection",
     Bytes("\0\xff\xfe\x01\r\n\xff[Config]\r\n[Config]\r\n\0\0\0\r\nMaxInp=150\r\n\xff\xff=\xff\r\n"
           "MaxOut=\xff\xfe\r\n\x80\x81\x82"),
     {150, 0, 5, 100, 1, 1}},
    {"NulInsideAValueEndsIt", Bytes("[Config]\r\nMaxVar=12\0 34\r\nCase=\0 1\r\n"), {100, 200, 5, 12, 0, 1}},
    {"NulInsideAKeyMakesAnotherKey", Bytes("[Config]\r\nMax\0Inp=5\r\nCa\0se=0\r\n"), {100, 200, 5, 100, 1, 1}},
    {"HugeNumbersSaturateBeforeTheyAreCutToAWord",
     "[Config]\r\nMaxInp=99999999999999999999\r\nMaxOut=-99999999999999999999\r\nDelOut=2147483648\r\n"
     "MaxVar=-2147483649\r\nSaveLayout=999999999999999999999999999999999999999999\r\n",
     {65535, 0, 65535, 0, 1, 65535}},
    {"NegativeNumbersWrapToWords",
     "[Config]\r\nMaxInp=-1\r\nMaxOut=-32768\r\nDelOut=-65536\r\nMaxVar=-65537\r\nCase=-0\r\n",
     {65535, 32768, 0, 65535, 0, 1}},
    {"NumbersPastAWordKeepTheirLowBits", "[Config]\r\nMaxInp=65536\r\nMaxOut=65537\r\nDelOut=131071\r\n",
     {0, 1, 65535, 100, 1, 1}},
    {"NumbersWithTrailingGarbageReadTheirLeadingDigits",
     "[Config]\r\nMaxInp=12abc\r\nMaxOut=0x10\r\nDelOut=1e3\r\nMaxVar=- 3\r\nCase=+7\r\n", {12, 0, 1, 0, 7, 1}},
    {"KeysWithoutEqualsAreNoKeys", "[Config]\r\nMaxInp 150\r\nMaxOut\r\nDelOut:7\r\nMaxVar=9\r\n",
     {100, 200, 5, 9, 1, 1}},
    {"KeyWithoutEqualsDoesNotHideTheRealOne", "[Config]\r\nMaxInp\r\nMaxInp=7\r\n", {7, 200, 5, 100, 1, 1}},
    {"EmptyKeysAreNoOption", "[Config]\r\n=5\r\n==\r\n=\r\n", {100, 200, 5, 100, 1, 1}},
    {"CommentedKeysAreNoKeys", "[Config]\r\n;MaxInp=5\r\n  ;Case=0\r\n", {100, 200, 5, 100, 1, 1}},
    {"RepeatedSectionsGiveEachKeyItsFirstValue",
     "[Config]\r\nMaxInp=1\r\n[Window]\r\nMaxOut=9\r\n[Config]\r\nMaxInp=2\r\nMaxOut=3\r\n[CONFIG]\r\nDelOut=4\r\n",
     {1, 3, 4, 100, 1, 1}},
    {"RepeatedEmptySectionsThenAKeyWithoutLineEnd", "[Config]\r\n[Config]\r\n[Config]\r\nCase=0",
     {100, 200, 5, 100, 0, 1}},
    {"HeaderWithoutItsBracketStillOpensTheSection", "[Config\r\nMaxInp=4\r\n", {4, 200, 5, 100, 1, 1}},
    {"CarriageReturnsAloneEndNoLine", "[Config]\rMaxInp=4\rMaxOut=5\r", {100, 200, 5, 100, 1, 1}},
};

TEST_F(LoadSettingsFile, GarbageFilesGiveEachOptionItsFallback)
{
    // Two values traced: DelOut=2147483648 saturates to 2147483647, whose low 16 bits are all
    // ones, so 65535; MaxOut with its long negative number saturates to -2147483648, whose low 16
    // bits are 0. In the repeated sections MaxOut is 3, because the 9 stands under [Window], and
    // DelOut is read from [CONFIG], as section names match without case.
    for (const GarbageCase& c : kGarbageCases) {
        SCOPED_TRACE(c.name);
        MakeSettingsFile(c.file);
        Settings = SettingsRecord{};
        LoadSettings();
        EXPECT_EQ(WordsOf(Settings), c.expected);
    }
}

// Lines that set no option of [Config]: binary bytes, keys without "=", huge numbers.
const std::vector<std::string> kNoiseLines = {
    Bytes("\xff\xfe\xfd\xfc"),
    Bytes("\0\0\0"),
    "MaxInp 150",
    "MaxOut",
    "Size=99999999999999999999",
    Bytes("Max\0Var=1"),
    "\x01[Config]",
    "; MaxInp=1",
};

// Cycles through the eight noise lines, so 100'000 lines hold each of them 12'500 times. The
// entries are strings with a length, so their NUL bytes survive the joining.
std::string NoiseLines(size_t count)
{
    std::string text;
    for (size_t line = 0; line < count; ++line)
        text += kNoiseLines[line % kNoiseLines.size()] + "\r\n";
    return text;
}

// Each value differs from the built-in option, so a key that was not reached shows in the result.
const char kAllKeys[] = "MaxInp=11\r\nMaxOut=22\r\nDelOut=33\r\nMaxVar=44\r\nCase=0\r\nSaveLayout=8\r\n";

struct LargeFileCase {
    const char* name;
    std::string file;
    SettingsWords expected;
};

// Must stay below kNoiseLines, which NoiseLines reads while this table is being built: such
// objects in one file are initialised in the order of their definition. In the first row the
// MaxInp=1 under [Window] must lose to the 11 that comes after all the noise.
const LargeFileCase kLargeFileCases[] = {
    {"HundredThousandLinesOfOtherSectionsThenTheKeys",
     "[Window]\r\nMaxInp=1\r\n" + NoiseLines(100'000) + "[Config]\r\n" + kAllKeys, {11, 22, 33, 44, 0, 8}},
    {"SectionThenHundredThousandLinesThenTheKeys", "[Config]\r\n" + NoiseLines(100'000) + kAllKeys,
     {11, 22, 33, 44, 0, 8}},
    {"HundredThousandLinesWithoutTheKeys", "[Config]\r\n" + NoiseLines(100'000), {100, 200, 5, 100, 1, 1}},
    {"KeysThenAMegabyteWithoutALineEnd",
     std::string("[Config]\r\n") + kAllKeys + std::string(1 << 20, '\xff') + std::string(1 << 10, '\0'),
     {11, 22, 33, 44, 0, 8}},
};

TEST_F(LoadSettingsFile, LargeGarbageFilesAreReadToTheirEnd)
{
    for (const LargeFileCase& c : kLargeFileCases) {
        SCOPED_TRACE(c.name);
        MakeSettingsFile(c.file);
        Settings = SettingsRecord{};
        LoadSettings();
        EXPECT_EQ(WordsOf(Settings), c.expected);
    }
}

} // namespace
