// The exit save, byte for byte, in each window state and with the layout switch off; the
// settings font read whole and written back; and the command words, the close box and the
// termination signals that end the program through its own loop with the save done and
// the recovery file gone.
#include "tests/desktop/desktop_fixture.h"

#include <csignal>
#include <initializer_list>
#include <utility>

namespace {

// With its terminator it exactly fills the 32 characters of lfFaceName, so a buffer one too short
// would show as a lost letter.
constexpr char kLongFace[] = "Orlimo Test Monospace Condensed"; // 31 characters: a whole face name

// A pane sits inside a frame widget of its own, and that parent is what moves within the main
// window.
QPoint PanePlace(HWND pane)
{
    return WidgetOf(pane)->parentWidget()->geometry().topLeft();
}

// The values of the settings file as text, because the file is compared byte for byte. The
// defaults are the layout the tests save before the start. Pairs are x and y, or width and height.
// A state of 1 means maximized for the Command pane but minimized for the Variables pane; 8 is the
// layout switch turned on and 0 turned off.
struct SavedKeys {
    std::string saveLayout = "8";
    std::string pos = "30 40", size = "640 480";
    std::string comStat = "0", comPos = "10 200", comSize = "400 150";
    std::string varPos = "420 10", varSize = "160 300", varStat = "0";
};

// Makes both the file the program starts from and the one expected after it, so the order of the
// keys here is the order the exit save has to write. The font is the same in both, and every
// comparison thereby checks that it is written back unchanged.
std::string SettingsText(const SavedKeys& keys)
{
    return "[Config]\nSaveLayout=" + keys.saveLayout + "\nFontFace=" + kLongFace + "\nFontSize=-15\nFontStyle=3\n" +
           "[Window]\nPos=" + keys.pos + "\nSize=" + keys.size + "\nComStat=" + keys.comStat +
           "\nComPos=" + keys.comPos + "\nComSize=" + keys.comSize + "\nVarPos=" + keys.varPos +
           "\nVarSize=" + keys.varSize + "\nVarStat=" + keys.varStat + "\n";
}

// Where the windows are moved after start: every value differs from the saved one.
SavedKeys MovedKeys()
{
    // States and switch keep their defaults, since moving a window changes neither. The numbers
    // must agree with those in MoveWindowsAway.
    SavedKeys keys;
    keys.pos = "50 60";
    keys.size = "700 520";
    keys.comPos = "5 190";
    keys.comSize = "380 170";
    keys.varPos = "400 5";
    keys.varSize = "170 280";
    return keys;
}

void MoveWindowsAway()
{
    // Done while the windows are still normal, so that a later change of state has moved places to
    // keep or leave out.
    MoveWindow(FrameWindow, 50, 60, 700, 520, TRUE);
    MoveWindow(CommandPane, 5, 190, 380, 170, TRUE);
    MoveWindow(VariablesPane, 400, 5, 170, 280, TRUE);
    Desktop::Pump();
}

// The state to enter after the move, and the file it should lead to.
struct ExitCase {
    const char* description;
    void (*enter)();
    SavedKeys expected;
    bool variablesIconPlace; // VarPos is where the minimized pane's icon is
};

// The keys that keep a value other than the one the windows were moved to.
SavedKeys Except(SavedKeys keys, std::initializer_list<std::pair<std::string SavedKeys::*, const char*>> kept)
{
    // Members are named by pointer, so a case lists just the keys in which it differs.
    for (const auto& [key, value] : kept)
        keys.*key = value;
    return keys;
}

// A window saves its place only while it is normal. A maximized or minimized frame was moved to 50
// 60, yet the file keeps its earlier 30 40. A maximized Command pane keeps its old place and size,
// and a minimized Variables pane its old size. With the switch off none of the moves is saved, but
// the switch itself is.
const ExitCase kExitCases[] = {
    {"all normal", [] {}, MovedKeys(), false},
    {"frame maximized", [] { ShowWindow(FrameWindow, SW_SHOWMAXIMIZED); },
     Except(MovedKeys(), {{&SavedKeys::pos, "30 40"}, {&SavedKeys::size, "640 480"}}), false},
    {"frame minimized", [] { ShowWindow(FrameWindow, SW_SHOWMINIMIZED); },
     Except(MovedKeys(), {{&SavedKeys::pos, "30 40"}, {&SavedKeys::size, "640 480"}}), false},
    {"Command pane maximized", [] { SendMessage(CommandPane, WM_SYSCOMMAND, SC_MAXIMIZE, 0); },
     Except(MovedKeys(), {{&SavedKeys::comStat, "1"}, {&SavedKeys::comPos, "10 200"}, {&SavedKeys::comSize, "400 150"}}),
     false},
    {"Variables pane minimized", [] { SendMessage(VariablesPane, WM_SYSCOMMAND, SC_MINIMIZE, 0); },
     Except(MovedKeys(), {{&SavedKeys::varStat, "1"}, {&SavedKeys::varSize, "160 300"}}), true},
    {"layout switch turned off", [] { SendMessage(FrameWindow, WM_COMMAND, SaveLayoutCommand, 0); },
     Except(SavedKeys{}, {{&SavedKeys::saveLayout, "0"}}), false},
};

class ExitSave : public Desktop, public testing::WithParamInterface<ExitCase> {};

// Starts from the saved layout, moves the windows, enters the state and ends the program; the
// order matters, as the moves have to happen in the normal state.
TEST_P(ExitSave, WritesWhatTheWindowStatesAllowAndKeepsTheRest)
{
    const ExitCase& c = GetParam();
    WriteSettings(SettingsText(SavedKeys{}));
    ASSERT_TRUE(Start());
    MoveWindowsAway();
    c.enter();
    Pump();
    SavedKeys expected = c.expected;
    if (c.variablesIconPlace) {
        // The place of the icon is chosen when the pane is minimized, so it is read from the
        // running program, and before closing, while the pane still exists.
        QPoint icon = PanePlace(VariablesPane);
        expected.varPos = std::to_string(icon.x()) + " " + std::to_string(icon.y());
    }
    CloseAndRunLoop();
    EXPECT_FALSE(IsWindow(FrameWindow));
    EXPECT_EQ(ReadSettings(), SettingsText(expected));
}

INSTANTIATE_TEST_SUITE_P(Exit, ExitSave, testing::ValuesIn(kExitCases), NamedByDescription<ExitCase>());

// Guards against drift: if reading and writing a place treated the window borders differently, the
// windows would creep a little at every run.
TEST_F(Desktop, SavedLayoutComesBackUnchangedWhenNothingMoved)
{
    WriteSettings(SettingsText(SavedKeys{}));
    ASSERT_TRUE(Start());
    CloseAndRunLoop();
    EXPECT_EQ(ReadSettings(), SettingsText(SavedKeys{}));
}

std::string Pair(int first, int second)
{
    return std::to_string(first) + " " + std::to_string(second);
}

// Without a file the layout is the program's own choice, so the expected numbers are read from the
// windows before they are gone, and the font from the stock object. The options of the Configure
// dialog are absent, as nobody has confirmed them.
TEST_F(Desktop, FirstExitWithoutSettingsFileWritesTheSwitchTheLayoutAndTheStockFont)
{
    ASSERT_TRUE(Start());
    // The frame is measured with its title bar and borders, the panes by the widgets around them.
    QRect frame = WidgetOf(FrameWindow)->frameGeometry();
    QRect command = WidgetOf(CommandPane)->parentWidget()->geometry();
    QRect variables = WidgetOf(VariablesPane)->parentWidget()->geometry();
    LOGFONT stock{};
    GetObject(GetStockObject(SYSTEM_FIXED_FONT), sizeof stock, &stock);
    CloseAndRunLoop();
    std::string font = "FontFace=" + std::string(stock.lfFaceName) + "\nFontSize=" + std::to_string(stock.lfHeight) +
                       "\nFontStyle=0\n";
    std::string window = "Pos=" + Pair(frame.x(), frame.y()) + "\nSize=" + Pair(frame.width(), frame.height()) +
                         "\nComStat=0\nComPos=" + Pair(command.x(), command.y()) +
                         "\nComSize=" + Pair(command.width(), command.height()) +
                         "\nVarPos=" + Pair(variables.x(), variables.y()) +
                         "\nVarSize=" + Pair(variables.width(), variables.height()) + "\nVarStat=0\n";
    EXPECT_EQ(ReadSettings(), "[Config]\nSaveLayout=8\n" + font + "[Window]\n" + window);
}

// The font keys as they stand in the file, and the fields of the LOGFONT they should become.
struct FontCase {
    const char* description;
    std::string keys;
    const char* face;
    int height;
    BYTE italic;
    int weight;
};

// The sign of the size is kept: -13 is a character height, 20 a cell height, and a missing size
// gives 0. The style adds 1 for italic and 2 for bold, so 3 is both; bold becomes weight 700 and
// anything else 0. The last name has 34 characters and loses the three beyond 31.
const FontCase kFontCases[] = {
    {"character height", "FontFace=Orlimo Mono\nFontSize=-13\n", "Orlimo Mono", -13, 0, 0},
    {"cell height italic", "FontFace=Orlimo Mono\nFontSize=20\nFontStyle=1\n", "Orlimo Mono", 20, 1, 0},
    {"bold without size", "FontFace=Orlimo Mono\nFontStyle=2\n", "Orlimo Mono", 0, 0, 700},
    {"whole face bold italic", std::string("FontFace=") + kLongFace + "\nFontSize=-15\nFontStyle=3\n", kLongFace, -15, 1,
     700},
    {"face too long", std::string("FontFace=") + kLongFace + "XYZ\n", kLongFace, 0, 0, 0}, // no face is longer than 31
};

class SettingsFont : public Desktop, public testing::WithParamInterface<FontCase> {};

TEST_P(SettingsFont, IsMadeFromTheWholeFaceNameItsSizeAndItsStyle)
{
    const FontCase& c = GetParam();
    WriteSettings("[Config]\n" + c.keys);
    ASSERT_TRUE(Start());
    LOGFONT font{};
    ASSERT_GT(GetObject(CurrentFont, sizeof font, &font), 0);
    EXPECT_STREQ(font.lfFaceName, c.face);
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfItalic, c.italic);
    EXPECT_EQ(font.lfWeight, c.weight);
    // The same handle is expected in the input line and both logs, not merely an equal font.
    for (HWND child : {Input(), CommandLog(), VariablesLog()})
        EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessage(child, WM_GETFONT, 0, 0)), CurrentFont) << NameOf(child);
}

INSTANTIATE_TEST_SUITE_P(Start, SettingsFont, testing::ValuesIn(kFontCases), NamedByDescription<FontCase>());

struct ProportionalCase {
    const char* description;
    const char* keys;
};

// The second case also has a style and a size of its own, to show that neither is carried over to
// the stock font.
const ProportionalCase kProportionalCases[] = {
    {"a sans face", "FontFace=DejaVu Sans\nFontSize=-15\n"},
    {"a serif face bold italic", "FontFace=DejaVu Serif\nFontSize=-13\nFontStyle=3\n"},
};

class ProportionalSettingsFont : public Desktop, public testing::WithParamInterface<ProportionalCase> {};

// The panes put a caret under its column by counting characters: a saved font whose
// characters differ in width is not taken, and the exit save writes the stock font.
TEST_P(ProportionalSettingsFont, IsNotTakenAndTheExitSaveWritesTheStockFont)
{
    WriteSettings(std::string("[Config]\n") + GetParam().keys);
    ASSERT_TRUE(Start());
    // The stock object itself is in use, not a copy of it.
    EXPECT_EQ(CurrentFont, GetStockObject(SYSTEM_FIXED_FONT));
    LOGFONT stock{};
    GetObject(GetStockObject(SYSTEM_FIXED_FONT), sizeof stock, &stock);
    CloseAndRunLoop();
    std::string settings = ReadSettings();
    // A line break on both sides makes each key match as a whole line. The one in front is there
    // for the face too, since SaveLayout comes before it in the file.
    for (const std::string& key : {"FontFace=" + std::string(stock.lfFaceName), "FontSize=" + std::to_string(stock.lfHeight),
                                   std::string("FontStyle=0")})
        EXPECT_NE(settings.find("\n" + key + "\n"), std::string::npos) << settings;
}

INSTANTIATE_TEST_SUITE_P(Start, ProportionalSettingsFont, testing::ValuesIn(kProportionalCases),
                         NamedByDescription<ProportionalCase>());

// Keys typed without running the queue: the program's own loop takes them.
void TypeLine(const char* line)
{
    QTest::keyClicks(QApplication::focusWidget(), line);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Asks for the end by one route; the ending itself happens later, in the loop.
struct EndingCase {
    const char* description;
    void (*ask)();
    bool sessionEnds; // nobody chose to end: the recovery file stays
};

// File Exit is posted and not sent, so it waits for the loop like a choice from the menu. A signal
// left to its default action would end the test program itself, so these two cases also show that
// the program handles it.
const EndingCase kEndingCases[] = {
    {"typed exit", [] { TypeLine("exit"); }, false},
    {"typed quit", [] { TypeLine("quit"); }, false},
    {"typed close", [] { TypeLine("close"); }, false},
    {"File Exit", [] { PostMessage(FrameWindow, WM_COMMAND, ExitCommand, 0); }, false},
    {"close box", [] { WidgetOf(FrameWindow)->close(); }, false},
    {"SIGTERM", [] { raise(SIGTERM); }, true},
    {"SIGHUP", [] { raise(SIGHUP); }, true},
};

class Ending : public Desktop, public testing::WithParamInterface<EndingCase> {};

TEST_P(Ending, EndsTheMessageLoopWithTheLayoutSavedAndTheRecoveryFileGoneUnlessTheSessionEnded)
{
    ASSERT_TRUE(Start());
    std::filesystem::path recovery = std::filesystem::path(stateHome) / "orlimo";
    // The recovery file must be there first; otherwise an empty folder at the end would prove
    // nothing.
    ASSERT_FALSE(std::filesystem::is_empty(recovery));
    GetParam().ask();
    RunLoopToItsEnd();
    EXPECT_FALSE(IsWindow(FrameWindow));
    std::string saved = ReadSettings();
    // Cuts the file off before the font, whose name depends on the system. The window places are
    // not compared here either, just the start of their section.
    EXPECT_EQ(saved.substr(0, saved.find("FontFace")), "[Config]\nSaveLayout=8\n");
    EXPECT_NE(saved.find("\n[Window]\nPos="), std::string::npos) << saved;
    EXPECT_EQ(std::filesystem::is_empty(recovery), !GetParam().sessionEnds);
}

INSTANTIATE_TEST_SUITE_P(Exit, Ending, testing::ValuesIn(kEndingCases), NamedByDescription<EndingCase>());

// A folder where the settings file should be makes every write of the exit save fail.
TEST_F(Desktop, ExitSaveThatCannotWriteIsReportedOnceAndTheProgramStillEnds)
{
    std::filesystem::create_directory(settingsPath);
    ASSERT_TRUE(Start());
    // Begins after the start, so that just what the exit prints is compared.
    testing::internal::CaptureStderr();
    CloseAndRunLoop();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(IsWindow(FrameWindow));
    EXPECT_EQ(errors, "orlimo: cannot write the settings file " + settingsPath + ": Is a directory\n");
    // The failed save must not leave a file of its own inside the folder either.
    EXPECT_TRUE(std::filesystem::is_empty(settingsPath));
}

} // namespace
