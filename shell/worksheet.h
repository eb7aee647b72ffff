// The worksheet commands of the desktop program, and the current worksheet's name.
#pragma once

#include <climits>
#include <cstddef>
#include <string>

// Any path the system can open fits, with its NUL.
constexpr size_t FileNameSize = PATH_MAX;

// The current worksheet: the bare name after an Open, the full path after a Save As.
extern char FileName[FileNameSize];
// The folder of the last worksheet opened, without a trailing "/" ("/" itself for a file
// in the root folder); empty until the first Open.
extern char InitialDir[FileNameSize];
// True while Save may write the Variables pane into FileName without asking: the file was
// read whole or saved by this run. After New, a read that stopped early or could not be
// done, or a restored session, Save asks for the name first, as Save As does.
extern bool SaveNeedsNoDialog;

// What Save writes: the Variables pane's log as the control holds it, "\r\n" after every line.
std::string VariablesPaneText();
// Fills the record that Open and Save As share; once, at start.
void InitFileDialogRecord();
// File New, and start-up without a worksheet: Pi, e and deg in cleared panes.
void NewWorksheet();
// File Open: the dialog, then the worksheet chosen, listed as recent.
void OpenWorksheetDialog();
// Replays the worksheet named in FileName into cleared panes; true when the file could be
// read, whole or in part. The commands that call it list such a file as recent.
bool OpenWorksheet();
// A worksheet named by its path (on the command line, in the recent list, dropped on the
// frame): opened, listed as recent, and its folder made the current folder, as a
// confirmed Open dialog would. A path longer than any the system opens starts a new
// worksheet, and says why.
void OpenCommandLineWorksheet(const char* path);
// File Save: Save As unless SaveNeedsNoDialog, else SaveWorksheet.
void SaveOrSaveAs();
// The Variables pane's text into FileName, which is then listed as recent.
void SaveWorksheet();
// File Save As: the dialog, then Save.
void SaveWorksheetAs();
// File Save Lines As: the dialog, then the lines typed since the worksheet began, each
// as it ran; FileName and the title stay as they are.
void SaveTypedLinesAs();
