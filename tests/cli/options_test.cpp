// The command line and the settings: -o over orlimo.ini beside the program (or the user's
// own for an installed program), bad arguments, --help and --version, the "help" command
// word and the refusal box on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"

namespace {

namespace fs = std::filesystem;

// Runs the copied program with chosen options, settings and input, and compares its output, errors
// and exit status with the expected text, so a change in the program's wording shows up here. Two
// tables drive loops: one pairs settings files and -o options with results, the other lists
// command lines that must be refused. Each row gets its own CliFolder, so no settings file carries
// over to the next, and SCOPED_TRACE names the row in a failure. Longer help texts are not spelled
// out in full but taken from another run of the same program.
const std::string kRefusalBox = "Warning: Out of memory.\nVariable not recorded.\n";
const char* const kFunctionNames[] = {"abs", "acos", "asin", "atan", "cosh", "cos", "exp",
                                      "log", "ln", "sinh", "sin", "sqrt", "tanh", "tan"};

// One run of the program. output and errors are the complete streams, and the status must be 0
// even for rows whose statements fail.
struct SettingsCase {
    const char* name;
    std::string settingsFile; // empty: no orlimo.ini
    std::vector<std::string> arguments;
    std::string input;
    std::string output;
    std::string errors;
};

// The two MaxVar rows count refusals: with 1, deg is refused at start and x later, giving two
// boxes; with 2, deg is kept and only x is refused, giving one. A refused assignment still prints
// its result, "x = 5".
const SettingsCase kSettingsCases[] = {
    {"CaseIsOnByDefault", "", {}, "SIN 0\n", "^ Error: undefined variable.\n", ""},
    {"CaseOffMatchesNamesWithoutCase", "", {"-o", "Case=0"}, "SIN 0; pi\n",
     "ans = 0\nans = 3.14159265358979\n", ""},
    {"KeyOfAnOverrideIgnoresCase", "", {"-o", "case=0"}, "SIN 0\n", "ans = 0\n", ""},
    {"SettingsFileIsRead", "[Config]\nCase=0\n", {}, "SIN 0\n", "ans = 0\n", ""},
    {"OverrideWinsOverTheSettingsFile", "[Config]\nCase=0\n", {"-o", "Case=1"}, "SIN 0\n",
     "^ Error: undefined variable.\n", ""},
    {"OverrideOfAnotherOptionKeepsTheFilesValue", "[Config]\nCase=0\n", {"-o", "MaxVar=50"}, "SIN 0\n",
     "ans = 0\n", ""},
    {"LaterOverrideWins", "", {"-o", "Case=0", "-o", "Case=1"}, "SIN 0\n", "^ Error: undefined variable.\n", ""},
    // deg is refused at start already, then x; stdout gets only the result lines.
    {"RefusedVariableBoxGoesToStandardError", "", {"-o", "MaxVar=1"}, "x = 5\nx\ndeg\n",
     "x = 5\n^ Error: undefined variable.\n^ Error: undefined variable.\n", kRefusalBox + kRefusalBox},
    {"VariableLimitFromTheSettingsFile", "[Config]\nMaxVar=2\n", {}, "x = 5\ndeg = deg\n",
     "x = 5\ndeg = 0.0174532925199433\n", kRefusalBox},
    {"InputLineOptionsLeaveLinesWhole", "", {"-o", "MaxInp=0", "-o", "MaxOut=1", "-o", "DelOut=65535"},
     "1\n2\n3\n", "ans = 1\nans = 2\nans = 3\n", ""},
};

TEST(Settings, OverridesApplyOverTheSettingsFileBesideTheProgram)
{
    for (const SettingsCase& c : kSettingsCases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        // Without text no file is written at all, so such a row tests the program's own defaults
        // and not an empty settings file.
        if (!c.settingsFile.empty())
            folder.WriteSettings(c.settingsFile);
        CliRun run = folder.Run(c.arguments, c.input);
        EXPECT_EQ(run.out, c.output);
        EXPECT_EQ(run.err, c.errors);
        EXPECT_EQ(run.status, 0);
    }
}

// Installed as a package puts it (bin/ and share/orlimo/ under one prefix), orlimo-cli reads
// the user's own settings file, as the desktop program beside it writes it, and not a file
// beside the programs.
TEST(Settings, InstalledProgramReadsTheUsersOwnFileNotOneBesideIt)
{
    CliFolder folder;
    folder.WriteSettings("[Config]\nCase=1\n");
    // The folder above bin/ serves as the prefix, which makes the copied program's place the bin/
    // of an installation.
    std::string prefix = folder.ProgramFolder() + "/..";
    // The same input before the installation files exist gives the answer that the later run has
    // to differ from.
    CliRun beside = folder.Run({}, "SIN 0\n");
    EXPECT_EQ(beside.out, "^ Error: undefined variable.\n");
    fs::create_directories(prefix + "/share/orlimo");
    WriteFile(prefix + "/share/orlimo/orlimo.hlp", "");
    fs::create_directories(prefix + "/config/orlimo");
    // Case=0 is the opposite of the file beside the program, so "ans = 0" can only come from this
    // one.
    WriteFile(prefix + "/config/orlimo/orlimo.ini", "[Config]\nCase=0\n");
    // This also replaces an XDG_CONFIG_HOME inherited from the test's environment, which keeps the
    // real user's settings out of the run.
    folder.AddEnvironment("XDG_CONFIG_HOME=" + prefix + "/config");
    CliRun installed = folder.Run({}, "SIN 0\n");
    EXPECT_EQ(installed.out, "ans = 0\n");
    EXPECT_EQ(installed.err, "");
    EXPECT_EQ(installed.status, 0);
}

TEST(RefusalBox, DeliversEarlierReportsBeforeItAndLaterResultsAfterIt)
{
    CliFolder folder;
    CliRun run = folder.RunMerged({"-o", "MaxVar=1"}, "1/0; x = 5; e = 3\n");
    // The first box is for deg, refused at start. The report of 1/0 is held back until the box for
    // x, and comes after the result "x = 5". e already exists, so setting it needs no new variable
    // and brings no box. Only the merged streams can show this order.
    EXPECT_EQ(run.out, kRefusalBox + "x = 5\nError: divide by 0\n" + kRefusalBox + "e = 3\n");
    EXPECT_EQ(run.status, 0);
}

struct BadCase {
    const char* name;
    std::vector<std::string> arguments;
};

// The value rows step just past both ends of the accepted range, 65536 and -1; 65535 itself is
// tested as accepted below.
const BadCase kBadCases[] = {
    {"OptionWithoutValue", {"-o"}},
    {"OptionWithoutEquals", {"-o", "Case"}},
    {"OptionWithEmptyValue", {"-o", "Case="}},
    {"OptionValueAbove65535", {"-o", "Case=65536"}},
    {"NegativeOptionValue", {"-o", "Case=-1"}},
    {"OptionValueWithTrailingText", {"-o", "Case=1x"}},
    {"OptionValueWithSpace", {"-o", "Case= 1"}},
    {"UnknownOptionKey", {"-o", "Font=1"}},
    {"LayoutSwitchIsNoOption", {"-o", "SaveLayout=1"}},
    {"EmptyOptionKey", {"-o", "=1"}},
    {"UnknownLongOption", {"--bogus"}},
    {"UnknownShortOption", {"-x"}},
    {"SaveWithoutFile", {"--save"}},
    {"SaveTwice", {"--save", "a.olm", "--save", "b.olm"}},
    {"SaveLinesWithoutFile", {"--save-lines"}},
    {"SaveLinesTwice", {"--save-lines", "a.olm", "--save-lines", "b.olm"}},
    {"TwoWorksheets", {"a.olm", "b.olm"}},
};

TEST(CommandLine, BadArgumentsStopWithStatus2AndTheUsageBeforeAnyLineRuns)
{
    for (const BadCase& c : kBadCases) {
        SCOPED_TRACE(c.name);
        CliFolder folder;
        std::string usage = folder.Run({"--help"}, "").out;
        // If the line ran it would print "x = 1", so empty output shows that the arguments were
        // refused first.
        CliRun run = folder.Run(c.arguments, "x = 1\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // rfind with position 0 tries only the start of the text, so a result of 0 means that it
        // begins with the program's name.
        EXPECT_EQ(run.err.rfind("orlimo-cli: ", 0), 0u) << run.err;
        // An ASSERT, because with a shorter err the unsigned subtraction below would wrap round
        // and substr would throw. Being strictly longer also means that a message stands before
        // the usage.
        ASSERT_GT(run.err.size(), usage.size());
        EXPECT_EQ(run.err.substr(run.err.size() - usage.size()), usage);
    }
}

TEST(CommandLine, LargestOptionValueIsAccepted)
{
    CliFolder folder;
    CliRun run = folder.Run({"-o", "MaxOut=65535"}, "1\n");
    EXPECT_EQ(run.out, "ans = 1\n");
    EXPECT_EQ(run.status, 0);
}

TEST(CommandLine, HelpOptionPrintsTheUsageAndRunsNothing)
{
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        CliFolder folder;
        // Help wins over the bad --bogus after it, and a valid option before it does no harm.
        CliRun run = folder.Run({"-o", "Case=0", option, "--bogus"}, "1\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("usage: orlimo-cli [-o KEY=VALUE]... [--save FILE] [--save-lines FILE] [--echo] [WORKSHEET]\n", 0), 0u)
            << run.out;
        EXPECT_EQ(run.out.find("ans"), std::string::npos);
    }
}

TEST(CommandLine, VersionOptionPrintsTheProgramsNameAndTheBuildsVersionAndRunsNothing)
{
    CliFolder folder;
    CliRun run = folder.Run({"--version", "--bogus"}, "1\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string("orlimo-cli (Orlimo) ") + ORLIMO_PROJECT_VERSION + "\n");
}

TEST(CommandLine, OutputThatCannotBeWrittenFailsTheRun)
{
    CliFolder folder;
    // /dev/full opens normally but fails each write with "no space left", so the error arises when
    // the program writes its results, not at start.
    CliRun run = folder.RunWithOutput({}, "1\n", "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("orlimo-cli: cannot write output: "), std::string::npos) << run.err;
}

TEST(HelpCommand, PrintsTheStatementLanguageAndTheRunGoesOn)
{
    CliFolder folder;
    // This output becomes the expected text for the second run, where the word is in capitals with
    // spaces after it. The "1" that follows must still be computed, so help does not end the run.
    std::string summary = folder.Run({}, "help\n").out;
    for (const char* name : kFunctionNames)
        EXPECT_NE(summary.find(name), std::string::npos) << name;
    for (const char* word : {"+", "-", "*", "/", "^", "=", ";", "exit", "quit", "close"})
        EXPECT_NE(summary.find(word), std::string::npos) << word;

    CliRun run = folder.Run({}, "HELP   \n1\n");
    EXPECT_EQ(run.out, summary + "ans = 1\n");
    EXPECT_EQ(run.status, 0);
}

} // namespace
