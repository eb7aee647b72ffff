// The fixture of the desktop tests: the program started in this process as WinMain would
// start it, on the settings file beside the test program and a state folder of the test's
// own (where recovery files go), driven by real key events and by its own message loop,
// and ended through its frame.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "engine/front_end.h"
#include "engine/variables.h"
#include "files/settings.h"
#include "panes/pane_window.h"
#include "platform/core/instances.h"
#include "platform/gdi.h"
#include "platform/qt/peers.h"
#include "resources/resource_ids.h"
#include "shell/desktop.h"
#include "shell/worksheet.h"
#include "tests/support/test_files.h"

class Desktop : public testing::Test {
public:
    void SetUp() override
    {
        InitModulePath();
        settingsPath = SettingsFilePath();
        helpPath = ModulePathWithExt("hlp"); // a help file there is the one the program takes
        std::filesystem::remove(settingsPath);
        std::filesystem::remove(helpPath);
        Settings = SettingsRecord{};
        ClearVariables();
        QGuiApplication::clipboard()->clear();
        FileName[0] = InitialDir[0] = '\0';
        startFolder = std::filesystem::current_path();
        ASSERT_TRUE(stateFolder.Made());
        const char* tester = std::getenv("XDG_STATE_HOME");
        testersStateHome = tester ? std::optional<std::string>(tester) : std::nullopt;
        setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
    }

    void TearDown() override
    {
        Exit();
        QGuiApplication::clipboard()->clear();
        std::filesystem::remove(settingsPath);
        std::filesystem::remove(helpPath);
        // The file dialogs and a worksheet on the command line change the current folder.
        std::filesystem::current_path(startFolder);
        FileName[0] = InitialDir[0] = '\0';
        if (testersStateHome)
            setenv("XDG_STATE_HOME", testersStateHome->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
    }

    // Ends the program, leaving its files; another Start is a first instance again.
    static void Exit()
    {
        if (IsWindow(FrameWindow))
            CloseAndRunLoop();
        // Another test starts as a first instance again, registering the classes anew.
        UnregisterClass(FrameClassName, nullptr);
        UnregisterClass(PaneClassName, nullptr);
        FrameWindow = CommandPane = VariablesPane = nullptr;
        ClearVariables();
        Settings = SettingsRecord{};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Starts the program; a non-null previous instance makes it a later instance.
    static bool Start(HINSTANCE previousInstance = nullptr, const char* commandLine = "")
    {
        Instance = CurrentInstance();
        bool started = InitInstance(previousInstance, commandLine, SW_SHOWNORMAL);
        Pump();
        return started;
    }

    static HINSTANCE LaterInstance() { return reinterpret_cast<HINSTANCE>(1); }

    // Runs Qt's events and the program's queue as the message loop does (accelerators
    // included) until both are idle; true when the quit message came.
    static bool Pump()
    {
        for (int round = 0; round < 3; ++round) {
            QApplication::processEvents();
            MSG message;
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT)
                    return true;
                if (TranslateMDISysAccel(MdiClient, &message) ||
                    TranslateAccelerator(FrameWindow, Accelerators, &message))
                    continue;
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
        return false;
    }

    // The program's own loop, until the quit message; a loop still running after a while
    // is a failure, ended so that the test can go on.
    static void RunLoopToItsEnd()
    {
        bool hung = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&hung] {
            hung = true;
            PostQuitMessage(0);
        });
        watchdog.start(10000);
        RunMessageLoop();
        watchdog.stop();
        EXPECT_FALSE(hung) << "the message loop did not end";
    }

    static void CloseAndRunLoop()
    {
        SendMessage(FrameWindow, WM_CLOSE, 0, 0);
        RunLoopToItsEnd();
    }

    void WriteSettings(const std::string& text) const
    {
        std::ofstream(settingsPath, std::ios::binary) << text;
    }
    std::string ReadSettings() const { return ReadFile(settingsPath); }
    void WriteHelpFile(const std::string& text) const { std::ofstream(helpPath, std::ios::binary) << text; }

    static HWND Input() { return InputLineOf(CommandPane); }
    static HWND CommandLog() { return OutputLogOf(CommandPane); }
    static HWND VariablesLog() { return OutputLogOf(VariablesPane); }

    static std::string TextOf(HWND window)
    {
        std::string text(static_cast<size_t>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
        LRESULT length = SendMessage(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        return text;
    }

    // Keys as a person presses them, aimed at whatever has the focus, then let run.
    static void Type(const char* text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        Pump();
    }
    static void Press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        Pump();
    }
    static void TypeLine(const char* line)
    {
        Type(line);
        Press(Qt::Key_Return);
    }
    // A menu command as the frame gets it, then let run.
    static void Command(WPARAM command)
    {
        SendMessage(FrameWindow, WM_COMMAND, command, 0);
        Pump();
    }
    static std::string Title() { return WidgetOf(FrameWindow)->windowTitle().toStdString(); }

    // The pointer onto a point of a widget through the window system, in steps as a hand
    // moves it, and a click there. A menu takes a click only once the pointer has moved
    // since it opened (Qt 6.8 counts its steps: a pointer already on the item is not enough).
    static void MoveAndClick(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QWindow* window = widget->window()->windowHandle();
        QPoint at = widget->mapTo(widget->window(), point);
        for (int step = 8; step >= 0; --step)
            QTest::mouseMove(window, at - QPoint(2 * step, 0));
        QTest::mouseClick(window, button, {}, at);
    }

    static RECT WindowRect(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
    // The program's windows by name, for readable failures.
    static std::string NameOf(HWND window)
    {
        const std::pair<HWND, const char*> names[] = {
            {Input(), "the input line"}, {CommandLog(), "the Command log"}, {VariablesLog(), "the Variables log"},
            {CommandPane, "the Command pane"}, {VariablesPane, "the Variables pane"}, {MdiClient, "the MDI client"},
            {FrameWindow, "the frame"}, {nullptr, "no window"},
        };
        for (const auto& [handle, name] : names)
            if (handle == window)
                return name;
        return "another window";
    }
    static UINT MenuState(UINT command) { return GetMenuState(GetMenu(FrameWindow), command, MF_BYCOMMAND); }

    std::string settingsPath;
    std::string helpPath;
    std::filesystem::path startFolder;
    TemporaryFolder stateFolder{"orlimo-state"};
    const std::string stateHome = stateFolder.Path().string(); // XDG_STATE_HOME while the test runs
    std::optional<std::string> testersStateHome;
};

namespace {

// A case of a parameterized test shows as its description.
template <class Case>
    requires requires(const Case& c) { c.description; }
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.description;
}

} // namespace

// A parameterized test's case name: the words of its description run together.
template <class Case>
struct NamedByDescription {
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        std::string name;
        bool wordStart = true;
        for (const char* c = info.param.description; *c; ++c) {
            bool alnum = std::isalnum(static_cast<unsigned char>(*c));
            if (alnum)
                name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            wordStart = !alnum;
        }
        return name;
    }
};

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const QPoint& point)
{
    return out << "(" << point.x() << ", " << point.y() << ")";
}

inline std::ostream& operator<<(std::ostream& out, const QSize& size)
{
    return out << size.width() << " by " << size.height();
}

inline std::ostream& operator<<(std::ostream& out, const QRect& rect)
{
    return out << rect.topLeft() << " " << rect.size();
}

inline std::ostream& operator<<(std::ostream& out, const RECT& rect)
{
    return out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}
