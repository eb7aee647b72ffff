// The desktop program under a window manager, driven by real X input (xdotool): the frame
// keeps its saved outer place and size start after start, in this process and as the
// program itself started ten times; a click on a pane's title bar hands the focus to the
// pane's choice; menus opened and closed leave the focus; Copy and Cut by menu.
#include "tests/desktop/desktop_fixture.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <map>
#include <sstream>

namespace {

// Runs xdotool while the program's events go on; its output. What it made may arrive later:
// the checks wait for the state they expect.
QString Xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start("xdotool", arguments);
    EXPECT_TRUE(tool.waitForStarted()) << "xdotool cannot start (is the xdotool package installed?)";
    QDeadlineTimer deadline(10000);
    while (tool.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        Desktop::Pump();
        tool.waitForFinished(10);
    }
    EXPECT_EQ(tool.exitCode(), 0) << arguments.join(" ").toStdString() << ": " << tool.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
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

// The "Window" section's keys of a settings text.
std::map<std::string, std::string> WindowKeys(const std::string& text)
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(text.substr(std::min(text.find("[Window]"), text.size())));
    for (std::string line; std::getline(lines, line);)
        if (size_t equals = line.find('='); equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    return keys;
}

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

// The program itself, started from a folder of its own and closed through the window
// manager, as a user starts and closes it.
TEST(Program, TenStartsAndExitsLeavePosAndSizeAsTheFirstExitSavedThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString program = folder.filePath("orlimo");
    ASSERT_TRUE(QFile::copy(ORLIMO_PROGRAM, program));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", folder.path());
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    environment.insert("XDG_STATE_HOME", folder.filePath("state"));
    environment.insert("XDG_RUNTIME_DIR", folder.path());
    environment.remove("QT_QPA_PLATFORM");
    std::map<std::string, std::string> first;
    for (int start = 1; start <= 10; ++start) {
        QProcess orlimo;
        orlimo.setProcessEnvironment(environment);
        orlimo.start(program);
        ASSERT_TRUE(orlimo.waitForStarted());
        QString frame = Xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(orlimo.processId()),
                                 "--name", "^Orlimo$"}).split('\n').first();
        Xdotool({"windowactivate", "--sync", frame});
        Xdotool({"key", "alt+F4"});
        if (orlimo.state() != QProcess::NotRunning && !orlimo.waitForFinished(10000)) {
            orlimo.kill();
            orlimo.waitForFinished();
            FAIL() << "start " << start << " did not end: " << orlimo.readAllStandardError().toStdString();
        }
        EXPECT_EQ(orlimo.exitStatus(), QProcess::NormalExit) << "start " << start;
        EXPECT_EQ(orlimo.exitCode(), 0) << "start " << start << ": " << orlimo.readAllStandardError().toStdString();
        QString settings;
        for (const QString& name : {folder.filePath("orlimo.ini"), folder.filePath("config/orlimo/orlimo.ini"),
                                    folder.filePath("config/orlimo.ini")})
            if (QFile::exists(name))
                settings = name;
        ASSERT_FALSE(settings.isEmpty()) << "no settings file after start " << start;
        std::map<std::string, std::string> saved = WindowKeys(Desktop::ReadFile(settings.toStdString()));
        if (start == 1)
            first = saved;
        EXPECT_EQ(saved["Pos"], first["Pos"]) << "start " << start;
        EXPECT_EQ(saved["Size"], first["Size"]) << "start " << start;
        EXPECT_EQ(saved, first) << "start " << start;
    }
    QSize threeQuarters = QGuiApplication::primaryScreen()->availableSize() * 3 / 4;
    EXPECT_EQ(first["Size"], std::to_string(threeQuarters.width()) + " " + std::to_string(threeQuarters.height()));
}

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
