// The numbers that the program, the stand-in and orlimo-cli share: the resources by number
// and the menu's and accelerators' command numbers. The Edit and Window commands are the
// messages that carry them out (WM_CUT, WM_MDITILE, ...) and are spelled by those names.
#pragma once

// Resources.
constexpr unsigned OrlimoMenuResource = 1;
constexpr char OrlimoMenuName[] = "IDOrlimoMenu";
constexpr unsigned OrlimoAcceleratorsResource = 5;
constexpr unsigned AboutDialogResource = 300;
constexpr unsigned ConfigureDialogResource = 400;
constexpr unsigned ApplicationIconResource = 1;
constexpr unsigned CommandPaneIconResource = 2;
constexpr unsigned VariablesPaneIconResource = 4;
// The Configure dialog's controls beside its OK (IDOK) and Cancel (IDCANCEL) buttons.
constexpr int ConfigureHelpButton = 401;
constexpr int MaxInpField = 402;
constexpr int MaxOutField = 403;
constexpr int DelOutField = 404;
constexpr int MaxVarField = 405;
constexpr int CaseSensitiveBox = 406;

// File.
constexpr unsigned NewCommand = 1001;
constexpr unsigned OpenCommand = 1002;
constexpr unsigned SaveCommand = 1003;
constexpr unsigned SaveAsCommand = 1004;
constexpr unsigned SaveLinesAsCommand = 1005;
constexpr unsigned ExitCommand = 1006;
// The recent worksheets that the frame lists above Exit: the separator before Exit, then
// the first of four items.
constexpr unsigned RecentSeparatorCommand = 1010;
constexpr unsigned FirstRecentCommand = 1011;
// Options. Save Layout on Exit: its check mark is the layout switch while the program runs.
constexpr unsigned ConfigureCommand = 2001;
constexpr unsigned FontCommand = 2002;
constexpr unsigned SaveLayoutCommand = 2003;
// Ctrl+Shift+C: the value of the Command log's last result to the clipboard.
constexpr unsigned CopyLastValueCommand = 1501;
// The logs' and the input line's context menu beside Copy (WM_COPY) and Paste (WM_PASTE).
constexpr unsigned SelectAllCommand = 1502;
constexpr unsigned CopyValueCommand = 1503;
constexpr unsigned CopyLineCommand = 1504;
// Tab: the frame switches panes, and sends the same number on to the Command pane.
constexpr unsigned SwitchFocusCommand = 2501;
// Help.
constexpr unsigned HelpContentsCommand = 3001;
constexpr unsigned UsingHelpCommand = 3002;
constexpr unsigned AboutCommand = 3003;
constexpr unsigned HelpSearchCommand = 3004;
// Window: the list of panes that the window system appends to the Window menu.
constexpr unsigned FirstChildId = 4100;
