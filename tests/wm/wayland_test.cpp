// The desktop program under Wayland, where a program neither learns where its frame is
// nor places it: the saved Pos is not used and stays in the settings file as it was, for
// the desktops that place windows; the size and the panes are saved as shown.
#include "tests/desktop/reachable_frame.h"

namespace {

using reachable::Pair;
using reachable::PaneRect;
using reachable::WindowKeys;

struct WaylandCase {
    const char* description;
    const char* window; // the "Window" section's keys
    const char* pos;    // what the exit save leaves; null: no Pos at all
};

const WaylandCase kWaylandCases[] = {
    {"a place saved elsewhere", "Pos=-30000 444\nSize=700 560\nComStat=0\nComPos=10 200\nComSize=400 150\n",
     "-30000 444"},
    {"a place that fits", "Pos=100 80\nSize=700 560\n", "100 80"},
    {"no settings file", nullptr, nullptr},
};

class Wayland : public Desktop, public testing::WithParamInterface<WaylandCase> {};

TEST_P(Wayland, ExitSaveKeepsTheSavedPosAndWritesTheRestAsShown)
{
    const WaylandCase& c = GetParam();
    if (c.window)
        WriteSettings(std::string("[Window]\n") + c.window);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(WidgetOf(FrameWindow)->testAttribute(Qt::WA_Moved)) << "the frame was placed";
    QRect frame = reachable::FrameRect();
    QRect command = PaneRect(CommandPane), variables = PaneRect(VariablesPane);
    Exit();
    std::map<std::string, std::string> saved = WindowKeys(ReadSettings());
    if (c.pos) {
        EXPECT_EQ(saved["Pos"], c.pos);
    } else {
        EXPECT_EQ(saved.count("Pos"), 0u) << saved["Pos"];
    }
    EXPECT_EQ(saved["Size"], Pair(frame.width(), frame.height()));
    EXPECT_EQ(saved["ComPos"], Pair(command.x(), command.y()));
    EXPECT_EQ(saved["ComSize"], Pair(command.width(), command.height()));
    EXPECT_EQ(saved["VarPos"], Pair(variables.x(), variables.y()));
    EXPECT_EQ(saved["VarSize"], Pair(variables.width(), variables.height()));
}

INSTANTIATE_TEST_SUITE_P(Compositor, Wayland, testing::ValuesIn(kWaylandCases), NamedByDescription<WaylandCase>());

} // namespace
