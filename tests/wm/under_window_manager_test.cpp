// The desktop program under a window manager, driven by real X input (xdotool): the frame
// keeps its saved outer place and size start after start, in this process and as the
// program itself started ten times under each window manager; saved places that do not
// fit come up reachable; the default font stays fixed-pitch under a theme that names a
// proportional one; a click on a pane's title bar hands the focus to the pane's choice;
// menus opened and closed leave the focus; Copy and Cut by menu.
#include "tests/desktop/reachable_frame.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QDir>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QThread>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "tests/wm/wm_display.h"

namespace {

// Runs an X tool (xdotool, xprop) while the program's events go on; its output. What it
// made may arrive later: the checks wait for the state they expect. On this process's
// display unless another is named.
QString RunTool(const QString& program, const QStringList& arguments, const std::string& display = {})
{
    QProcess tool;
    if (!display.empty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        tool.setProcessEnvironment(environment);
    }
    tool.start(program, arguments);
    EXPECT_TRUE(tool.waitForStarted()) << program.toStdString() << " cannot start (is its package installed?)";
    QDeadlineTimer deadline(10000);
    while (tool.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        Desktop::Pump();
        tool.waitForFinished(10);
    }
    EXPECT_EQ(tool.exitCode(), 0) << arguments.join(" ").toStdString() << ": " << tool.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

QString Xdotool(const QStringList& arguments, const std::string& display = {})
{
    return RunTool("xdotool", arguments, display);
}

// Whether the window manager shows the window maximized, as a tiling one may say of a
// window it tiles (the i3 of Debian 13 does, that of Debian 12 not).
bool ShownMaximized(const std::string& display, const QString& window)
{
    QString state = RunTool("xprop", {"-id", window, "_NET_WM_STATE"}, display);
    return state.contains("_NET_WM_STATE_MAXIMIZED_VERT") && state.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
}

void ClickAt(QWidget* widget, QPoint point)
{
    QPoint at = widget->mapToGlobal(point);
    Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.1", "click", "1"});
}

void Keys(const QStringList& keys) { Xdotool(QStringList{"key", "--delay", "30"} + keys); }

void TypeText(const char* text) { Xdotool({"type", "--delay", "30", text}); }

// Runs the program's events until the state holds, for up to ten seconds: a loaded machine
// may take a while to deliver what X was sent, and the window manager may hold a click back
// while keys sent after it arrive. Whether it holds.
bool Eventually(const std::function<bool()>& holds)
{
    QDeadlineTimer deadline(10000);
    while (!holds() && !deadline.hasExpired()) {
        QThread::msleep(10);
        Desktop::Pump();
    }
    return holds();
}

// The focus that the program settles on, once it is the expected window or the wait ends.
HWND SettledFocus(HWND expected)
{
    Eventually([expected] { return GetFocus() == expected; });
    return GetFocus();
}

bool MenuIsOpen() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }

// The Command log's text once it holds the expected line, or as it stands when the wait ends.
std::string SettledLog(const std::string& expected)
{
    Eventually([&expected] { return Desktop::TextOf(Desktop::CommandLog()).find(expected) != std::string::npos; });
    return Desktop::TextOf(Desktop::CommandLog());
}

QMdiSubWindow* SubWindowOf(HWND pane)
{
    return qobject_cast<QMdiSubWindow*>(WidgetOf(pane)->parentWidget());
}

QMenuBar* MenuBar() { return qobject_cast<QMainWindow*>(WidgetOf(FrameWindow))->menuBar(); }

QRect OuterRect(HWND window)
{
    RECT rect = Desktop::WindowRect(window);
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

using reachable::Pair;
using reachable::WindowKeys;

struct RestartCase {
    const char* description;
    const char* settings;
};

const RestartCase kRestartCases[] = {
    {"no settings file", ""},
    {"a saved place and size", "[Window]\nPos=40 30\nSize=700 560\n"},
};

class Restarts : public Desktop, public testing::WithParamInterface<RestartCase> {};

TEST_P(Restarts, KeepTheFramesOuterPlaceAndSizeAndThePanesInsideTheClient)
{
    if (*GetParam().settings)
        WriteSettings(GetParam().settings);
    std::map<std::string, std::string> first;
    for (int start = 1; start <= 3; ++start) {
        ASSERT_TRUE(Start());
        QRect frame = OuterRect(FrameWindow);
        if (start == 1 && !*GetParam().settings) {
            EXPECT_EQ(frame.size(), QGuiApplication::primaryScreen()->availableSize() * 3 / 4);
        }
        QRect client(QPoint(0, 0), WidgetOf(MdiClient)->size());
        for (HWND pane : {CommandPane, VariablesPane})
            EXPECT_TRUE(client.contains(SubWindowOf(pane)->geometry())) << NameOf(pane) << " start " << start;
        Exit();
        std::map<std::string, std::string> saved = WindowKeys(ReadSettings());
        if (start == 1) {
            first = saved;
            if (*GetParam().settings) {
                EXPECT_EQ(saved["Pos"], "40 30");
                EXPECT_EQ(saved["Size"], "700 560");
            }
        }
        EXPECT_EQ(saved, first) << "start " << start;
    }
}

INSTANTIATE_TEST_SUITE_P(Frame, Restarts, testing::ValuesIn(kRestartCases), NamedByDescription<RestartCase>());

// Saved places against the display's one screen (1280x1024, openbox): a frame that fits
// comes back as saved, any other reachable by its whole title bar and usable, and the exit
// save writes what openbox showed.
struct SavedFrameCase {
    const char* description;
    const char* window;
    std::optional<QRect> shown; // exactly there, when the saved place fits
};

const SavedFrameCase kSavedFrameCases[] = {
    {"fits", "Pos=100 80\nSize=700 560\n", QRect(100, 80, 700, 560)},
    {"its foot below the screen", "Pos=300 900\nSize=700 560\n", QRect(300, 900, 700, 560)},
    {"one pixel", "Pos=200 200\nSize=1 1\n", {}},
    {"a negative size", "Pos=200 200\nSize=-5 -5\n", {}},
    {"larger than the screen", "Pos=0 0\nSize=99999 99999\n", QRect(0, 0, 1280, 1024)},
    {"far to the top left", "Pos=-30000 -30000\nSize=700 560\n", QRect(0, 0, 700, 560)},
    {"far to the bottom right", "Pos=30000 30000\nSize=700 560\n", {}},
    {"a place without a size, far right", "Pos=30000 100\n", {}},
};

class SavedFrame : public Desktop, public testing::WithParamInterface<SavedFrameCase> {};

TEST_P(SavedFrame, ComesUpReachableAndUsableAndIsSavedAsShown)
{
    WriteSettings(std::string("[Window]\n") + GetParam().window);
    ASSERT_TRUE(Start());
    QRect shown = reachable::FrameRect();
    reachable::ExpectFrameReachable(QGuiApplication::primaryScreen()->availableGeometry());
    reachable::ExpectFrameUsable();
    if (GetParam().shown) {
        EXPECT_EQ(shown, *GetParam().shown);
    }
    Exit();
    std::map<std::string, std::string> saved = WindowKeys(ReadSettings());
    EXPECT_EQ(saved["Size"], Pair(shown.width(), shown.height()));
    EXPECT_EQ(saved["Pos"], Pair(shown.x(), shown.y()));
}

INSTANTIATE_TEST_SUITE_P(Screen, SavedFrame, testing::ValuesIn(kSavedFrameCases), NamedByDescription<SavedFrameCase>());

// The program itself, copied into a folder of its own (its settings file beside it, its
// home and folders there), started on a display and closed through the window manager
// (Alt+F4) as a user starts and closes it.
class ProgramRun {
public:
    ProgramRun(const std::string& display) : display_(display)
    {
        EXPECT_TRUE(folder_.isValid());
        EXPECT_TRUE(QFile::copy(ORLIMO_PROGRAM, Program()));
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("DISPLAY", QString::fromStdString(display));
        environment_.insert("HOME", folder_.path());
        environment_.insert("XDG_CONFIG_HOME", folder_.filePath("config"));
        environment_.insert("XDG_STATE_HOME", folder_.filePath("state"));
        environment_.insert("XDG_RUNTIME_DIR", folder_.path());
        environment_.remove("QT_QPA_PLATFORM");
    }

    QString Path(const char* name) const { return folder_.filePath(name); }
    void Set(const char* name, const QString& value) { environment_.insert(name, value); }

    // Starts the program, lets the test look at its frame (the window's id), closes it and
    // waits for its end; the settings file's text, or a failure.
    std::string StartLookAndClose(const std::function<void(const QString&)>& look)
    {
        QProcess orlimo;
        orlimo.setProcessEnvironment(environment_);
        orlimo.start(Program());
        EXPECT_TRUE(orlimo.waitForStarted());
        QString frame = Xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(orlimo.processId()),
                                 "--name", "^Orlimo$"},
                                display_)
                            .split('\n')
                            .first();
        look(frame);
        Xdotool({"windowactivate", "--sync", frame}, display_);
        Xdotool({"key", "alt+F4"}, display_);
        if (orlimo.state() != QProcess::NotRunning && !orlimo.waitForFinished(10000)) {
            orlimo.kill();
            orlimo.waitForFinished();
            ADD_FAILURE() << "the program did not end: " << orlimo.readAllStandardError().toStdString();
            return {};
        }
        EXPECT_EQ(orlimo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(orlimo.exitCode(), 0) << orlimo.readAllStandardError().toStdString();
        return ReadFile(Path("orlimo.ini").toStdString());
    }

private:
    QString Program() const { return folder_.filePath("orlimo"); }

    std::string display_;
    QTemporaryDir folder_;
    QProcessEnvironment environment_;
};

struct ManagerCase {
    const char* description;
    const char* manager;
    bool tiling; // gives a new window a size of its own
};

const ManagerCase kManagerCases[] = {
    {"openbox", "openbox", false},
    {"fluxbox", "fluxbox", false},
    {"icewm", "icewm", false},
    {"i3", "i3", true},
};

class UnderEachWindowManager : public testing::TestWithParam<ManagerCase> {};

// Each exit saves the frame's outer size as the window system showed it, decorations and
// all, and the next start shows it so again: the layout stays as the first exit saved it.
TEST_P(UnderEachWindowManager, TenStartsAndExitsSaveTheFrameAsShownAndKeepIt)
{
    WindowManagerDisplay display;
    std::string reason;
    ASSERT_TRUE(StartWindowManagerDisplay(&display, GetParam().manager, &reason)) << reason;
    ProgramRun run(display.name);
    std::map<std::string, std::string> first;
    for (int start = 1; start <= 10 && !HasFailure(); ++start) {
        SeenRect seen;
        bool maximized = false;
        std::string settings = run.StartLookAndClose([&](const QString& frame) {
            EXPECT_TRUE(SeenFrameOf(display.name, frame.toULong(), &seen)) << "no frame " << frame.toStdString();
            maximized = ShownMaximized(display.name, frame);
        });
        std::map<std::string, std::string> saved = WindowKeys(settings);
        if (start == 1)
            first = saved;
        // A frame shown maximized keeps the size saved before it, none at the first start.
        auto size = saved.find("Size");
        if (maximized)
            EXPECT_EQ(size, saved.end()) << "start " << start << ": a maximized frame saved its size";
        else
            EXPECT_EQ(size == saved.end() ? "" : size->second, Pair(seen.width, seen.height)) << "start " << start;
        EXPECT_EQ(saved, first) << "start " << start;
    }
    // The system's size for a new frame: three quarters of the work area, the rounding Qt's.
    SeenRect work;
    if (!GetParam().tiling && WorkAreaOf(display.name, &work)) {
        QSize threeQuarters = QSize(work.width, work.height) * 3 / 4;
        EXPECT_EQ(first["Size"], Pair(threeQuarters.width(), threeQuarters.height()));
    }
    StopWindowManagerDisplay(&display);
}

INSTANTIATE_TEST_SUITE_P(Program, UnderEachWindowManager, testing::ValuesIn(kManagerCases),
                         NamedByDescription<ManagerCase>());

struct ThemeCase {
    const char* description;
    const char* fixedFont; // the theme's, as its settings give it
    const char* face;      // the panes' font that the exit save writes
    int height;
};

// A KDE desktop's fixed font comes from its settings file; without a font of its own, a
// theme of that kind gives its general font as the fixed one.
const ThemeCase kThemeCases[] = {
    {"a proportional font as the fixed one", "DejaVu Sans,12,-1,5,50,0,0,0,0,0", "DejaVu Sans Mono", -12},
    {"a fixed-pitch font", "DejaVu Sans Mono,14,-1,5,50,0,0,0,0,0", "DejaVu Sans Mono", -19},
};

class DesktopTheme : public testing::TestWithParam<ThemeCase> {};

TEST_P(DesktopTheme, LeavesThePanesDefaultFontFixedPitch)
{
    ProgramRun run(std::getenv("DISPLAY"));
    ASSERT_TRUE(QDir().mkpath(run.Path("config")));
    std::ofstream(run.Path("config/kdeglobals").toStdString())
        << "[General]\nfont=DejaVu Sans,12,-1,5,50,0,0,0,0,0\nfixed=" << GetParam().fixedFont << "\n";
    run.Set("XDG_CURRENT_DESKTOP", "KDE");
    run.Set("KDE_SESSION_VERSION", "5");
    std::string settings = run.StartLookAndClose([](const QString&) {});
    EXPECT_NE(settings.find(std::string("FontFace=") + GetParam().face + "\nFontSize=" +
                            std::to_string(GetParam().height) + "\n"),
              std::string::npos)
        << settings;
    EXPECT_TRUE(QFontDatabase::isFixedPitch(GetParam().face));
}

INSTANTIATE_TEST_SUITE_P(Fonts, DesktopTheme, testing::ValuesIn(kThemeCases), NamedByDescription<ThemeCase>());

struct TitleClickCase {
    const char* description;
    int tabs;       // Tabs from the input line before the click
    HWND* pane;     // whose title bar is clicked
    HWND (*focus)(); // where the focus goes
};

const TitleClickCase kTitleClickCases[] = {
    {"Command pane, the focus in the Variables log", 2, &CommandPane, Desktop::Input},
    {"Variables pane, the focus in the input line", 0, &VariablesPane, Desktop::VariablesLog},
};

class TitleBarClick : public Desktop, public testing::WithParamInterface<TitleClickCase> {};

TEST_P(TitleBarClick, GivesTheFocusToWhatThePaneChooses)
{
    const TitleClickCase& c = GetParam();
    ASSERT_TRUE(Start());
    for (int tab = 0; tab < c.tabs; ++tab)
        Keys({"Tab"});
    QMdiSubWindow* sub = SubWindowOf(*c.pane);
    ClickAt(sub, QPoint(sub->width() / 3, sub->widget()->geometry().top() / 2));
    EXPECT_EQ(NameOf(SettledFocus(c.focus())), NameOf(c.focus()));
    if (c.focus() == Input()) {
        TypeText("6*7");
        Keys({"Return"});
        std::string log = SettledLog("ans = 42");
        EXPECT_NE(log.find("ans = 42"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Panes, TitleBarClick, testing::ValuesIn(kTitleClickCases),
                         NamedByDescription<TitleClickCase>());

void ClickMenu(int position)
{
    ClickAt(MenuBar(), MenuBar()->actionGeometry(MenuBar()->actions().at(position)).center());
}

bool MenuBarHasTheKeyboard()
{
    return !QApplication::activePopupWidget() && qobject_cast<QMenuBar*>(QApplication::focusWidget());
}

// Esc, then Esc again once the menu has gone and left the menu bar to the keyboard, as a
// person does who sees it go. An Esc that X sends while the menu still holds the keyboard
// goes to the menu, even when the menu has closed by the time it arrives.
void EscTwice()
{
    Keys({"Escape"});
    EXPECT_TRUE(Eventually(MenuBarHasTheKeyboard)) << "the first Esc did not leave the menu bar to the keyboard";
    Keys({"Escape"});
}

// Each case waits for the menu to be open before it closes it.
struct MenuCase {
    const char* description;
    void (*open)();
    void (*close)();
};

const MenuCase kMenuCases[] = {
    {"Alt F then Esc twice", [] { Keys({"alt+f"}); }, EscTwice},
    {"Alt W then Esc twice", [] { Keys({"alt+w"}); }, EscTwice},
    {"a click on Edit then Esc twice", [] { ClickMenu(1); }, EscTwice},
    {"a click on Help then a click on it again", [] { ClickMenu(4); }, [] { ClickMenu(4); }},
};

class MenuOpenedAndClosed : public Desktop, public testing::WithParamInterface<MenuCase> {};

TEST_P(MenuOpenedAndClosed, LeavesTheFocusForTyping)
{
    ASSERT_TRUE(Start());
    for (HWND field : {CommandLog(), Input()}) {
        SetFocus(field);
        ASSERT_EQ(NameOf(SettledFocus(field)), NameOf(field)) << "before the menu";
        GetParam().open();
        ASSERT_TRUE(Eventually(MenuIsOpen)) << "the menu did not open";
        GetParam().close();
        EXPECT_TRUE(Eventually([] { return !QApplication::activePopupWidget(); })) << "the menu stayed open";
        EXPECT_EQ(NameOf(SettledFocus(field)), NameOf(field));
    }
    TypeText("6*7");
    Keys({"Return"});
    std::string log = SettledLog("ans = 42");
    EXPECT_NE(log.find("ans = 42"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuOpenedAndClosed, testing::ValuesIn(kMenuCases), NamedByDescription<MenuCase>());

// Edit, then the item, both with the mouse.
void ChooseEditItem(UINT command)
{
    ClickMenu(1);
    ASSERT_TRUE(Eventually(MenuIsOpen)) << "the Edit menu did not open";
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    for (QAction* action : popup->actions())
        if (!action->isSeparator() && action->data().toUInt() == command)
            ClickAt(popup, popup->actionGeometry(action).center());
}

struct CopyCutCase {
    const char* description;
    void (*choose)();
    const char* left; // in the input line
};

const CopyCutCase kCopyCutCases[] = {
    {"Copy by mouse", [] { ChooseEditItem(WM_COPY); }, "12+34"},
    {"Cut by mouse", [] { ChooseEditItem(WM_CUT); }, "+34"},
    {"Copy by Alt E C", [] { Keys({"alt+e", "c"}); }, "12+34"},
    {"Cut by Alt E T", [] { Keys({"alt+e", "t"}); }, "+34"},
};

class EditMenuInTheInputLine : public Desktop, public testing::WithParamInterface<CopyCutCase> {};

TEST_P(EditMenuInTheInputLine, PutsTheSelectionOnTheClipboard)
{
    ASSERT_TRUE(Start());
    TypeText("12+34");
    Keys({"Home", "shift+Right", "shift+Right"});
    GetParam().choose();
    std::string left = GetParam().left;
    Eventually([&left] { return QGuiApplication::clipboard()->text() == "12" && TextOf(Input()) == left; });
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "12");
    EXPECT_EQ(TextOf(Input()), left);
    EXPECT_EQ(NameOf(SettledFocus(Input())), NameOf(Input()));
}

INSTANTIATE_TEST_SUITE_P(Menus, EditMenuInTheInputLine, testing::ValuesIn(kCopyCutCases),
                         NamedByDescription<CopyCutCase>());

} // namespace
