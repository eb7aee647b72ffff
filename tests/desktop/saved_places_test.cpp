// Saved places against the screens (offscreen: Main, the primary one, at 1600,0 1280x1024;
// Side at 0,0 1600x900; Small at 1600,1024 800x600): a frame that fits comes back as it
// was saved, any other on the screen it was saved on, or on Main when on none, reachable by
// its title bar and usable; each pane likewise inside the client. The exit save writes
// what was shown.
#include "tests/desktop/reachable_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

namespace {

using reachable::FrameRect;
using reachable::Pair;
using reachable::PaneRect;
using reachable::WindowKeys;

QRect WorkAreaOf(const char* screen)
{
    for (QScreen* each : QGuiApplication::screens())
        if (each->name() == QLatin1String(screen))
            return each->availableGeometry();
    ADD_FAILURE() << "no screen " << screen;
    return {};
}

struct FrameCase {
    const char* description;
    const char* window; // the "Window" section's keys
    const char* screen; // where the frame comes up
    std::optional<QRect> shown; // exactly there, when the saved place fits
};

const FrameCase kFrameCases[] = {
    {"fits on the side screen", "Pos=100 80\nSize=700 560\n", "Side", QRect(100, 80, 700, 560)},
    {"fits on the primary screen", "Pos=1700 100\nSize=900 700\n", "Main", QRect(1700, 100, 900, 700)},
    {"its foot below the small screen", "Pos=1700 1500\nSize=600 400\n", "Small", QRect(1700, 1500, 600, 400)},
    {"one pixel", "Pos=200 200\nSize=1 1\n", "Side", {}},
    {"a negative size", "Pos=1700 50\nSize=-5 -5\n", "Main", {}},
    {"larger than any screen", "Pos=0 0\nSize=99999 99999\n", "Side", QRect(0, 0, 1600, 900)},
    {"far to the top left of every screen", "Pos=-30000 -30000\nSize=700 560\n", "Main", QRect(1600, 0, 700, 560)},
    {"far to the bottom right of every screen", "Pos=30000 30000\nSize=700 560\n", "Main", {}},
    {"hanging off the side screen's left", "Pos=-300 100\nSize=700 560\n", "Side", QRect(0, 100, 700, 560)},
    {"mostly on the small screen", "Pos=1650 1000\nSize=600 400\n", "Small", QRect(1650, 1024, 600, 400)},
    {"a place without a size, far right", "Pos=30000 100\n", "Main", {}},
};

class SavedFrame : public Desktop, public testing::WithParamInterface<FrameCase> {};

TEST_P(SavedFrame, ComesUpReachableAndUsableAndIsSavedAsShown)
{
    const FrameCase& c = GetParam();
    WriteSettings(std::string("[Window]\n") + c.window);
    ASSERT_TRUE(Start());
    QRect shown = FrameRect();
    reachable::ExpectFrameReachable(WorkAreaOf(c.screen));
    reachable::ExpectFrameUsable();
    if (c.shown) {
        EXPECT_EQ(shown, *c.shown);
    }
    Exit();
    std::map<std::string, std::string> saved = WindowKeys(ReadSettings());
    EXPECT_EQ(saved["Size"], Pair(shown.width(), shown.height()));
    EXPECT_EQ(saved["Pos"], Pair(shown.x(), shown.y()));
}

INSTANTIATE_TEST_SUITE_P(Screens, SavedFrame, testing::ValuesIn(kFrameCases), NamedByDescription<FrameCase>());

// A later instance takes no saved place: the system puts it where it likes.
TEST_F(Desktop, LaterInstanceTakesTheSavedSizeAsFarAsThePrimaryScreenHoldsIt)
{
    WriteSettings("[Window]\nPos=0 0\nSize=99999 99999\n");
    ASSERT_TRUE(Start(LaterInstance()));
    EXPECT_EQ(FrameRect().size(), WorkAreaOf("Main").size());
    reachable::ExpectFrameUsable();
}

struct PaneCase {
    const char* description;
    const char* panes; // the panes' keys, in a frame that fits on the side screen
    std::optional<QRect> command, variables; // exactly there, when the saved place fits
};

constexpr char kFrame[] = "Pos=100 80\nSize=700 560\n";

const PaneCase kPaneCases[] = {
    {"both fit", "ComPos=10 200\nComSize=400 150\nVarPos=420 10\nVarSize=160 300\n", QRect(10, 200, 400, 150),
     QRect(420, 10, 160, 300)},
    {"one pixel each", "ComPos=10 10\nComSize=1 1\nVarPos=300 10\nVarSize=1 1\n", {}, {}},
    {"negative sizes", "ComPos=10 10\nComSize=-5 -5\nVarPos=300 10\nVarSize=-5 -5\n", {}, {}},
    {"larger than the client", "ComPos=0 0\nComSize=99999 99999\nVarPos=5 5\nVarSize=99999 5\n", {}, {}},
    {"far to the top left", "ComPos=-30000 -30000\nComSize=300 200\nVarPos=-5 100\nVarSize=200 150\n",
     QRect(0, 0, 300, 200), QRect(0, 100, 200, 150)},
    {"far to the bottom right", "ComPos=30000 30000\nComSize=300 200\nVarPos=30000 5\nVarSize=200 150\n", {}, {}},
    {"places without sizes", "ComPos=600 400\nVarPos=30000 30000\n", {}, {}},
};

class SavedPanes : public Desktop, public testing::WithParamInterface<PaneCase> {};

TEST_P(SavedPanes, ComeUpWhollyInsideTheClientUsableAndAreSavedAsShown)
{
    const PaneCase& c = GetParam();
    WriteSettings(std::string("[Window]\n") + kFrame + "ComStat=0\nVarStat=0\n" + c.panes);
    ASSERT_TRUE(Start());
    QRect client = reachable::Viewport()->rect();
    QRect command = PaneRect(CommandPane), variables = PaneRect(VariablesPane);
    EXPECT_TRUE(client.contains(command)) << "the Command pane " << command << " in " << client;
    EXPECT_TRUE(client.contains(variables)) << "the Variables pane " << variables << " in " << client;
    reachable::ExpectFrameUsable();
    if (c.command) {
        EXPECT_EQ(command, *c.command);
    }
    if (c.variables) {
        EXPECT_EQ(variables, *c.variables);
    }
    Exit();
    std::map<std::string, std::string> saved = WindowKeys(ReadSettings());
    EXPECT_EQ(saved["ComPos"], Pair(command.x(), command.y()));
    EXPECT_EQ(saved["ComSize"], Pair(command.width(), command.height()));
    EXPECT_EQ(saved["VarPos"], Pair(variables.x(), variables.y()));
    EXPECT_EQ(saved["VarSize"], Pair(variables.width(), variables.height()));
}

INSTANTIATE_TEST_SUITE_P(Client, SavedPanes, testing::ValuesIn(kPaneCases), NamedByDescription<PaneCase>());

} // namespace
