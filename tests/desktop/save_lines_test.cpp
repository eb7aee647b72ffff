// File Save Lines As through the real dialog: the variables the worksheet began with and
// the lines typed since, as they ran, written so that opening them (here or in orlimo-cli) computes the same
// variables; the worksheet's name and title untouched; New and Open start a new list; the
// overwrite question and a failed write as Save As has them.
#include "tests/desktop/desktop_fixture.h"

#include <cstdlib>

#include "resources/resource_ids.h"

#include "tests/cli/cli_runner.h"
#include "tests/support/modal_driver.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;

constexpr char kNewSheet[] = "Pi = 3.1415926535897931\r\ne = 2.7182818284590451\r\ndeg = 0.017453292519943295\r\n";

class SaveLines : public Desktop {
public:
    void SetUp() override
    {
        Desktop::SetUp();
        ASSERT_TRUE(temporary.Made());
    }
    void TearDown() override
    {
        EndWriteFaults();
        Desktop::TearDown();
    }

    std::string At(const std::string& name) const { return (folder / name).string(); }
    void SaveLinesThroughDialog(const std::string& path) const
    {
        ModalDriver driver;
        driver.TypeFileName(path);
        Command(SaveLinesAsCommand);
    }
    // Enter on a closing word, as Pump runs the queue but with the close it posts taken
    // off: true when it came, and the program goes on.
    static bool EnterTakingTheClose()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        bool closed = false;
        for (int round = 0; round < 3; ++round) {
            QApplication::processEvents();
            MSG message;
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_CLOSE && message.hwnd == FrameWindow) {
                    closed = true;
                    continue;
                }
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
        return closed;
    }
    // Up until the input line holds the line, at most once round the log.
    static bool RecallTo(const std::string& line)
    {
        int lines = static_cast<int>(SendMessage(CommandLog(), EM_GETLINECOUNT, 0, 0));
        for (int up = 0; up < lines; ++up) {
            Press(Qt::Key_Up);
            if (TextOf(Input()) == line)
                return true;
        }
        return false;
    }

    TemporaryFolder temporary{"orlimo-lines"};
    const fs::path& folder = temporary.Path();
};

// The input line takes 200 characters: the "+ 1" after the spaces is cut off.
const std::string kLongLine = "w = 7" + std::string(300, ' ') + "+ 1";
const std::string kLongLineAsRun = "w = 7" + std::string(195, ' ');

TEST_F(SaveLines, RoundTripGivesTheSameVariablesHereAndInOrlimoCli)
{
    ASSERT_TRUE(Start());
    TypeLine("y = 2");
    TypeLine("x = 3*y");
    TypeLine("bad = nosuch + 1");
    Type("Quit");
    EXPECT_TRUE(EnterTakingTheClose()) << "the line ran as the closing word";
    ASSERT_TRUE(RecallTo("x = 3*y"));
    Press(Qt::Key_End);
    TypeLine(" + y");
    SendMessage(Input(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kLongLine.c_str()));
    Press(Qt::Key_Return);
    TypeLine("z = x/y; y = 5");
    ASSERT_EQ(GetVariable("x"), 8);
    ASSERT_EQ(GetVariable("w"), 7);
    const std::string variables = TextOf(VariablesLog());

    SaveLinesThroughDialog(At("lines"));
    EXPECT_EQ(ReadFile(At("lines.olm")),
              kNewSheet + std::string("y = 2\r\nx = 3*y\r\nbad = nosuch + 1\r\nx = 3*y + y\r\n" + kLongLineAsRun + "\r\nz = x/y; y = 5\r\n"));
    EXPECT_EQ(Title(), "Orlimo") << "the worksheet is still the unnamed one";
    EXPECT_STREQ(FileName, "");

    Command(NewCommand);
    {
        ModalDriver driver;
        driver.TypeFileName(At("lines.olm"));
        Command(OpenCommand);
    }
    EXPECT_EQ(TextOf(VariablesLog()), variables);

    CliFolder cli;
    CliRun run = cli.Run({"--save", cli.Work("values.olm"), At("lines.olm")}, "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(cli.Work("values.olm")), variables);
}

TEST_F(SaveLines, NewAndOpenStartAnEmptyListAndTheWorksheetKeepsItsName)
{
    std::ofstream(At("sheet.olm"), std::ios::binary) << "a = 1 + 1\r\n";
    ASSERT_TRUE(Start());
    TypeLine("before = 1");
    Command(NewCommand);
    TypeLine("b = 2");
    SaveLinesThroughDialog(At("after_new.olm"));
    EXPECT_EQ(ReadFile(At("after_new.olm")), kNewSheet + std::string("b = 2\r\n"));
    {
        ModalDriver driver;
        driver.TypeFileName(At("sheet.olm"));
        Command(OpenCommand);
    }
    SaveLinesThroughDialog(At("after_open.olm"));
    EXPECT_EQ(ReadFile(At("after_open.olm")), "a = 2\r\n") << "the values it began with, not its lines";
    EXPECT_STREQ(FileName, "sheet.olm");
    EXPECT_EQ(Title(), "Orlimo - sheet.olm");
    Command(SaveCommand);
    EXPECT_EQ(ReadFile(At("sheet.olm")), "a = 2\r\n") << "Save still writes the values";
}

TEST_F(SaveLines, OverAnExistingFileAsksFirst)
{
    std::ofstream(At("old.olm"), std::ios::binary) << "keep = 1\r\n";
    ASSERT_TRUE(Start());
    TypeLine("n = 1");
    ModalDriver driver;
    driver.TypeFileName(At("old.olm"));
    driver.Answer(QMessageBox::No);
    driver.CancelFileDialog({}, ModalDriver::SameDialogAgain);
    Command(SaveLinesAsCommand);
    EXPECT_EQ(ReadFile(At("old.olm")), "keep = 1\r\n");
    driver.TypeFileName(At("old.olm"));
    driver.Answer(QMessageBox::Yes);
    Command(SaveLinesAsCommand);
    EXPECT_EQ(ReadFile(At("old.olm")), kNewSheet + std::string("n = 1\r\n"));
    ASSERT_EQ(driver.Texts.size(), 2u);
    EXPECT_NE(driver.Texts[0].find("already exists"), std::string::npos) << driver.Texts[0];
}

TEST_F(SaveLines, ThatFallsShortSaysSoAndKeepsTheOldFile)
{
    std::ofstream(At("old.olm"), std::ios::binary) << "keep = 1\r\n";
    ASSERT_TRUE(Start());
    TypeLine("n = 1");
    ModalDriver driver;
    driver.TypeFileName(At("old.olm"));
    driver.Answer(QMessageBox::Yes);
    driver.Answer(QMessageBox::Ok);
    FailWritesAfter(1);
    Command(SaveLinesAsCommand);
    EndWriteFaults();
    ASSERT_EQ(driver.Texts.size(), 2u);
    EXPECT_EQ(driver.Texts[1], "Error writing to file");
    EXPECT_EQ(ReadFile(At("old.olm")), "keep = 1\r\n");
}

} // namespace
