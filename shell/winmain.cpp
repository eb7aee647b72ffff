// Start-up and the message loop: the two window classes, the frame with its MDI client,
// the Variables pane and then the Command pane in their saved places, the font, the
// limits and the layout switch's check mark, a session left by a run that did not end
// normally or the worksheet named on the command line or a new one, and the one loop.
#include "engine/front_end.h"
#include "files/settings.h"
#include "files/typed_lines.h"
#include "panes/pane_window.h"
#include "resources/resource_ids.h"
#include "shell/desktop.h"
#include "shell/layout.h"
#include "shell/placement.h"
#include "shell/recent.h"
#include "shell/recovery.h"
#include "shell/worksheet.h"

HINSTANCE Instance = nullptr;
HWND MdiClient = nullptr;
HACCEL Accelerators = nullptr;
HFONT CurrentFont = nullptr;
bool StartupComplete = false;

namespace {

constexpr int WindowMenuPosition = 3;
constexpr LONG FrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr LONG ClientStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
constexpr uintptr_t WindowBackground = 6; // the window colour + 1

bool RegisterClasses()
{
    WNDCLASS frame{};
    frame.lpfnWndProc = FRAMEWNDPROC;
    frame.hInstance = Instance;
    frame.hIcon = LoadIcon(Instance, MAKEINTRESOURCE(ApplicationIconResource));
    frame.hCursor = LoadCursor(nullptr, IDC_ARROW);
    frame.hbrBackground = reinterpret_cast<HANDLE>(WindowBackground);
    frame.lpszMenuName = OrlimoMenuName;
    frame.lpszClassName = FrameClassName;
    if (!RegisterClass(&frame))
        return false;
    WNDCLASS pane{};
    pane.lpfnWndProc = ORLIMOPROC;
    pane.hInstance = Instance;
    pane.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    pane.hbrBackground = reinterpret_cast<HANDLE>(WindowBackground);
    pane.lpszClassName = PaneClassName;
    return RegisterClass(&pane) != 0;
}

// A place saved without a size: the system gives the window its size only as it makes it.
bool IsPlaceWithoutSize(const Placement& saved) { return saved.x != CW_USEDEFAULT && saved.cx == CW_USEDEFAULT; }

HFONT PaneFont(HFONT settingsFont)
{
    return settingsFont ? settingsFont : static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
}

// A saved non-zero state key minimizes (stateStyle) or, after creation, maximizes a pane.
// The saved place is taken as far as it fits in the client.
HWND CreatePane(const char* title, const char* prefix, LPARAM creation, bool layoutPresent, LONG stateStyle,
                HFONT font, bool* state)
{
    Placement place{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    *state = layoutPresent && ReadPanePlacement(prefix, &place);
    bool inputLine = HIWORD(creation) != 0;
    Placement saved = place;
    FitPanePlacement(&place, inputLine, font);
    MDICREATESTRUCT create{PaneClassName, title, Instance, place.x, place.y, place.cx, place.cy, *state ? stateStyle : 0, creation};
    auto pane = reinterpret_cast<HWND>(SendMessage(MdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    if (pane && IsPlaceWithoutSize(saved))
        FitMadePane(pane, saved, inputLine, font);
    return pane;
}

// The frame at its saved place, as far as it fits on the screens.
bool CreateFrameAndClient(bool firstInstance, bool* layoutPresent, HFONT* settingsFont)
{
    Placement frame{CW_USEDEFAULT, 0, CW_USEDEFAULT, 0};
    *layoutPresent = ReadFramePlacement(firstInstance, &frame);
    *settingsFont = ReadSettingsFont();
    Placement saved = frame;
    FitFramePlacement(&frame, PaneFont(*settingsFont));
    FrameWindow = CreateWindow(FrameClassName, ProgramTitle, FrameStyle, frame.x, frame.y, frame.cx, frame.cy, nullptr,
                               0, Instance, nullptr);
    if (!FrameWindow)
        return false;
    if (IsPlaceWithoutSize(saved))
        FitMadeFrame(FrameWindow, saved, PaneFont(*settingsFont));
    CLIENTCREATESTRUCT client{GetSubMenu(GetMenu(FrameWindow), WindowMenuPosition), FirstChildId};
    MdiClient = CreateWindow("MDIClient", nullptr, ClientStyle, 0, 0, 0, 0, FrameWindow, 0, Instance, &client);
    return MdiClient != nullptr;
}

bool CreatePanes(bool layoutPresent, HFONT font)
{
    bool minimized = false, maximized = false;
    LPARAM variables = MAKELONG(VariablesPaneIconResource, 0);
    LPARAM command = MAKELONG(CommandPaneIconResource, 1); // with an input line
    VariablesPane = CreatePane("Variables", "Var", variables, layoutPresent, WS_MINIMIZE, font, &minimized);
    CommandPane = CreatePane("Command", "Com", command, layoutPresent, 0, font, &maximized);
    if (CommandPane && maximized)
        SendMessage(MdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(CommandPane), 0);
    return VariablesPane && CommandPane;
}

// The command line is one path, taken whole. A session left by a run that did not end
// normally is offered first, to the first instance only, and wins when it is restored.
void StartWorksheet(bool firstInstance, const char* commandLine)
{
    if (firstInstance && RestoreLeftSession())
        return;
    if (commandLine && *commandLine)
        OpenCommandLineWorksheet(commandLine);
    else
        NewWorksheet();
}

// For Save Lines As, and then for a run that would end without the frame being closed.
void AfterTypedLine(const char* line)
{
    KeepTypedLine(line);
    KeepRecovery();
}

} // namespace

bool InitInstance(HINSTANCE previousInstance, const char* commandLine, int showCommand)
{
    StartupComplete = false;
    // Window classes belong to a process here: an instance registers them unless its
    // process already has them.
    WNDCLASS registered;
    if (!GetClassInfo(Instance, FrameClassName, &registered) && !RegisterClasses())
        return false;
    InitModulePath();
    InitFileDialogRecord();
    LoadSettings();
    Accelerators = LoadAccelerators(Instance, MAKEINTRESOURCE(OrlimoAcceleratorsResource));
    if (!Accelerators)
        return false;
    bool layoutPresent = false;
    HFONT settingsFont = nullptr;
    if (!CreateFrameAndClient(!previousInstance, &layoutPresent, &settingsFont))
        return false;
    ShowWindow(FrameWindow, showCommand);
    UpdateWindow(FrameWindow);
    bool panesMade = CreatePanes(layoutPresent, PaneFont(settingsFont));
    CurrentFont = PaneFont(settingsFont);
    SendMessage(FrameWindow, WM_SETFONT, reinterpret_cast<WPARAM>(CurrentFont), 0);
    if (!panesMade) {
        DestroyWindow(FrameWindow); // no exit save: a failed start keeps the saved layout
        return false;
    }
    SendMessage(CommandPane, EM_LIMITTEXT, Settings.MaxInp, MAKELONG(Settings.DelOut, Settings.MaxOut));
    if (Settings.SaveLayout)
        CheckMenuItem(GetMenu(FrameWindow), SaveLayoutCommand, MF_BYCOMMAND | MF_CHECKED);
    ShowRecentWorksheets();
    DragAcceptFiles(FrameWindow, "olm");
    TypedLineHook = AfterTypedLine;
    StartWorksheet(!previousInstance, commandLine);
    CloseOnTermination(FrameWindow);
    StartupComplete = true;
    return true;
}

void RunMessageLoop()
{
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0)) {
        if (TranslateMDISysAccel(MdiClient, &message) || TranslateAccelerator(FrameWindow, Accelerators, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showCommand)
{
    Instance = instance;
    if (InitInstance(previousInstance, commandLine, showCommand))
        RunMessageLoop();
    return 0;
}
