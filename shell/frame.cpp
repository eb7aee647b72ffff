// The frame window: the command table, the Edit menu's enabling, worksheets dropped on it,
// font and clear requests handed to both panes, switching panes with Tab, and at
// destruction the exit save and the end of the recovery file. What would change the panes
// or the variables while a typed line runs waits for the line. The dialogs that the
// Options and Help commands open are dialogs.cpp's.
#include "engine/front_end.h"
#include "files/settings.h"
#include "panes/input_line.h"
#include "panes/log_menu.h"
#include "panes/pane_window.h"
#include "platform/help.h"
#include "resources/resource_ids.h"
#include "shell/desktop.h"
#include "shell/dialogs.h"
#include "shell/layout.h"
#include "shell/recent.h"
#include "shell/recovery.h"
#include "shell/worksheet.h"

namespace {

constexpr int EditMenuPosition = 1;

void PostToFocus(HWND, UINT message) { PostMessage(GetFocus(), message, 0, 0); }

void ToggleSaveLayout(HWND frame)
{
    HMENU menu = GetMenu(frame);
    bool checked = GetMenuState(menu, SaveLayoutCommand, MF_BYCOMMAND) & MF_CHECKED;
    CheckMenuItem(menu, SaveLayoutCommand, MF_BYCOMMAND | (checked ? MF_UNCHECKED : MF_CHECKED));
}

// Tab: input line, Command pane's log, Variables pane's log, input line again; a minimized
// or maximized pane on the way is restored.
void SwitchPanes()
{
    HWND focus = GetFocus();
    if (focus && GetDlgCtrlID(focus) == CommandLogId) {
        PostMessage(VariablesPane, WM_SYSCOMMAND, SC_RESTORE, 0);
        SetFocus(VariablesPane);
    } else {
        PostMessage(CommandPane, WM_SYSCOMMAND, SC_RESTORE, 0);
        PostMessage(CommandPane, WM_COMMAND, SwitchFocusCommand, 0);
    }
}

// Both panes have the new font before the old one is freed.
void ChangeFont(HWND frame)
{
    HFONT font = ChooseNewFont();
    if (!font)
        return;
    SendMessage(frame, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    DeleteObject(CurrentFont);
    CurrentFont = font;
}

void ShowHelp(HWND frame, UINT command, uintptr_t data)
{
    WinHelp(frame, HelpFilePath(), command, data);
}

// New, Open and the recent worksheets clear the variables, Configure and Font change the panes.
bool ChangesPanesOrVariables(WPARAM command)
{
    return command == NewCommand || command == OpenCommand || command == ConfigureCommand || command == FontCommand ||
           IsRecentCommand(command);
}

// A worksheet dropped on the frame opens as one named on the command line does.
void OpenDroppedWorksheet(HDROP drop)
{
    char path[FileNameSize];
    UINT length = DragQueryFile(drop, 0, path, sizeof path);
    DragFinish(drop);
    if (length > 0 && length < sizeof path)
        OpenCommandLineWorksheet(path);
}

void FrameCommand(HWND frame, WPARAM command)
{
    if (ChangesPanesOrVariables(command) && QueueUntilTheLineEnds(frame, WM_COMMAND, command, 0))
        return;
    switch (command) {
    case WM_MDITILE:
    case WM_MDICASCADE:
    case WM_MDIICONARRANGE:   SendMessage(MdiClient, static_cast<UINT>(command), 0, 0); break;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_UNDO:             PostToFocus(frame, static_cast<UINT>(command)); break;
    case NewCommand:          NewWorksheet(); break;
    case OpenCommand:         OpenWorksheetDialog(); break;
    case SaveCommand:         SaveOrSaveAs(); break;
    case SaveAsCommand:       SaveWorksheetAs(); break;
    case SaveLinesAsCommand:  SaveTypedLinesAs(); break;
    case ExitCommand:         SendMessage(frame, WM_CLOSE, 0, 0); break;
    case ConfigureCommand:    DialogBox(Instance, MAKEINTRESOURCE(ConfigureDialogResource), frame, CONFIGDLGPROC); break;
    case FontCommand:         ChangeFont(frame); break;
    case SaveLayoutCommand:   ToggleSaveLayout(frame); break;
    case SwitchFocusCommand:  SwitchPanes(); break;
    case CopyLastValueCommand: CopyLastResultValue(CommandPane); break;
    case HelpContentsCommand: ShowHelp(frame, HELP_CONTENTS, 0); break;
    case UsingHelpCommand:    ShowHelp(frame, HELP_HELPONHELP, 0); break; // the file gives the viewer its title
    case AboutCommand:        DialogBox(Instance, MAKEINTRESOURCE(AboutDialogResource), frame, ABOUTDLGPROC); break;
    case HelpSearchCommand:   ShowHelp(frame, HELP_PARTIALKEY, reinterpret_cast<uintptr_t>("")); break;
    default:
        if (IsRecentCommand(command))
            OpenRecentWorksheet(command);
        else
            DefFrameProc(frame, MdiClient, WM_COMMAND, command, 0);
        break;
    }
}

UINT EnabledIf(bool enabled) { return MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED); }

// A pane that itself has the focus answers the selection and undo questions with 0 (the
// selection message shares its number with the pane key message), so all four gray.
void SetEditMenuStates(HWND frame, LPARAM position)
{
    if (LOWORD(position) != EditMenuPosition || HIWORD(position) != 0)
        return;
    HMENU menu = GetMenu(frame);
    HWND focus = GetFocus();
    LRESULT selection = SendMessage(focus, EM_GETSEL, 0, 0);
    bool selected = LOWORD(selection) != HIWORD(selection);
    bool inputLine = focus && GetDlgCtrlID(focus) == InputLineId;
    EnableMenuItem(menu, WM_COPY, EnabledIf(selected));
    EnableMenuItem(menu, WM_CUT, EnabledIf(inputLine && selected));
    EnableMenuItem(menu, WM_UNDO, EnabledIf(SendMessage(focus, EM_CANUNDO, 0, 0) != 0));
    EnableMenuItem(menu, WM_PASTE, EnabledIf(inputLine && IsClipboardFormatAvailable(CF_TEXT)));
}

void SendToBothPanes(UINT message, WPARAM wParam, LPARAM lParam)
{
    SendMessage(CommandPane, message, wParam, lParam);
    SendMessage(VariablesPane, message, wParam, lParam);
}

// A session that ends (a logout, a signal) ends the program as a close does, but nobody
// chose to leave the variables unsaved: the recovery file stays for the next start.
bool SessionEnding = false;

void EndSession(HWND frame)
{
    SessionEnding = true;
    SendMessage(frame, WM_CLOSE, 0, 0);
}

// The recovery file goes once the exit save is done, unless the session ended.
void DestroyFrame(HWND frame)
{
    CloseOnTermination(nullptr);
    if (StartupComplete)
        SaveLayoutAndQuit(frame);
    if (SessionEnding)
        LeaveRecovery();
    else
        EndRecovery();
    SessionEnding = false;
    DeleteObject(CurrentFont);
}

} // namespace

LRESULT CALLBACK FRAMEWNDPROC(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:       FrameCommand(frame, wParam); return 0;
    case WM_INITMENUPOPUP: SetEditMenuStates(frame, lParam); return 0;
    case WM_SETFONT:
    case WM_CLEAR:         SendToBothPanes(message, wParam, lParam); return 0;
    case WM_DESTROY:       DestroyFrame(frame); return 0;
    case WM_ENDSESSION:    EndSession(frame); return 0;
    case WM_DROPFILES:
        if (!QueueUntilTheLineEnds(frame, message, wParam, lParam))
            OpenDroppedWorksheet(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_CLOSE: // closing destroys the panes
        if (QueueUntilTheLineEnds(frame, message, wParam, lParam))
            return 0;
        break;
    }
    return DefFrameProc(frame, MdiClient, message, wParam, lParam);
}
