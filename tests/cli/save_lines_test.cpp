// --save-lines: the variables the run began with (exact), then the lines of standard input as they
// ran (cut as the input line cuts them), CR LF after each, without the command words; a
// worksheet's own lines are not input. The
// file opened as a worksheet computes the same variables, and it never goes over a
// worksheet read only in part.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/cli_runner.h"

namespace {

const std::string kNewSheet = "Pi = 3.14159265358979\r\ne = 2.71828182845905\r\ndeg = 0.0174532925199433\r\n";
const std::string kNewSheetExact = "Pi = 3.1415926535897931\r\ne = 2.7182818284590451\r\ndeg = 0.017453292519943295\r\n";

// The input line takes 200 characters: the "+ 1" after the spaces is cut off.
const std::string kLongLine = "w = 7" + std::string(300, ' ') + "+ 1";
const std::string kLongLineAsRun = "w = 7" + std::string(195, ' ');

TEST(SaveLines, WritesTheInputLinesAsRunWithoutTheClosingWordBesideTheSave)
{
    CliFolder folder;
    std::string input = "y = 2\nx = 3*y\nbad = nosuch + 1\nHELP\n" + kLongLine + "\ny = y + x\nQuit  \nz = 1\n";
    CliRun run = folder.Run({"--save", folder.Work("values.olm"), "--save-lines", folder.Work("lines.olm")}, input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(folder.Work("lines.olm")),
              kNewSheetExact + "y = 2\r\nx = 3*y\r\nbad = nosuch + 1\r\n" + kLongLineAsRun + "\r\ny = y + x\r\n");

    CliRun replay = folder.Run({"--save", folder.Work("again.olm"), folder.Work("lines.olm")}, "");
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(ReadFile(folder.Work("again.olm")), ReadFile(folder.Work("values.olm")));
    EXPECT_EQ(ReadFile(folder.Work("values.olm")), kNewSheet + "y = 8\r\nx = 6\r\nw = 7\r\n");
}

TEST(SaveLines, StartsFromTheWorksheetsValuesNotItsLines)
{
    CliFolder folder;
    WriteFile(folder.Work("sheet.olm"), "y = 2\r\nz = 1/3\r\n");
    CliRun run = folder.Run({"--save-lines", folder.Work("lines.olm"), folder.Work("sheet.olm")}, "x = 3*z\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "y = 2\nz = 0.333333333333333\nx = 1\n");
    EXPECT_EQ(ReadFile(folder.Work("lines.olm")), "y = 2\r\nz = 0.33333333333333331\r\nx = 3*z\r\n");
}

TEST(SaveLines, WithNoInputWritesTheStartingVariablesOnly)
{
    CliFolder folder;
    CliRun run = folder.Run({"--save-lines", folder.Work("lines.olm")}, "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(folder.Work("lines.olm")), kNewSheetExact);
}

TEST(SaveLines, OverAWorksheetReadOnlyInPartIsRefused)
{
    CliFolder folder;
    const std::string stopping("a = 1\r\nb\0 = 2\r\n", 15);
    std::string sheet = folder.Work("sheet.olm");
    WriteFile(sheet, stopping);
    CliRun run = folder.Run({"--save-lines", sheet, sheet}, "x = 1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("not saving over \"" + sheet + "\""), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(sheet), stopping);
}

} // namespace
