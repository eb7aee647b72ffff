// The worksheet commands: New, Open (by the dialog or by a path), Save and
// Save As, with the file dialog record they share. The current worksheet is FileName,
// InitialDir and the frame's title; the variables live in the engine and the panes.
#include "shell/worksheet.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/front_end.h"
#include "files/typed_lines.h"
#include "files/worksheet_reader.h"
#include "panes/pane_window.h"
#include "platform/core/message_box.h"
#include "platform/core/safe_replace.h"
#include "platform/file_dialogs.h"
#include "platform/gdi.h"
#include "shell/desktop.h"
#include "shell/recent.h"
#include "shell/recovery.h"
#include "shell/replay_progress.h"

char FileName[FileNameSize];
char InitialDir[FileNameSize];
bool SaveNeedsNoDialog = false;

namespace {

char FileTitle[100]; // filled by the dialogs; nothing reads it
OPENFILENAME FileDialogRecord;
// The file the typed lines were last saved to in this run, proposed the next time.
char LinesFileName[FileNameSize];

// One pair, and the literal's own NUL ends the list.
constexpr char WorksheetFilter[] = "Orlimo files (*.OLM)\0*.olm\0";
constexpr UINT OpenFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN;
constexpr UINT SaveAsFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;

void ShowStandardCursor(const char* cursor)
{
    SetCursor(LoadCursor(nullptr, cursor));
}

// "Orlimo - " and the worksheet's name, whatever its length, as messages show names.
void ShowWorksheetTitle()
{
    std::string title = std::string(ProgramTitle) + " - " + ShownFileName(FileName);
    SetWindowText(FrameWindow, title.c_str());
}

// The "/" that ends the name's folder: the last one, a "/" at the very end not counted.
char* FolderEnd(char* name)
{
    for (size_t at = std::strlen(name); at-- > 1;)
        if (name[at - 1] == '/')
            return name + at - 1;
    return nullptr;
}

// The folder goes into InitialDir and FileName keeps the bare name; a name without a
// folder leaves both as they are.
void SplitFileName()
{
    char* slash = FolderEnd(FileName);
    if (!slash)
        return;
    size_t folderLength = slash == FileName ? 1 : static_cast<size_t>(slash - FileName);
    std::memcpy(InitialDir, FileName, folderLength);
    InitialDir[folderLength] = '\0';
    std::memmove(FileName, slash + 1, std::strlen(slash + 1) + 1);
}

// A folder given relative to the start folder is made absolute, so that InitialDir still
// names it once it is the current folder. A path that would not fit stays as it is.
void MakeFolderAbsolute()
{
    std::error_code failed;
    std::string start = std::filesystem::current_path(failed).string();
    if (FileName[0] == '/' || failed)
        return;
    std::string path = start + "/" + FileName;
    if (path.size() < FileNameSize)
        std::strcpy(FileName, path.c_str());
}

void ShowFileError(const char* text)
{
    MessageBox(FrameWindow, text, nullptr, MB_ICONHAND);
}

// The worksheet's full path: a bare name is in InitialDir, or before any Open in the
// current folder.
std::string WorksheetPath()
{
    if (FileName[0] == '/')
        return FileName;
    std::error_code failed;
    std::string folder = InitialDir[0] ? std::string(InitialDir) : std::filesystem::current_path(failed).string();
    return folder == "/" ? folder + FileName : folder + "/" + FileName;
}

BOOL AskForFileName(BOOL (*dialog)(OPENFILENAME*), UINT flags)
{
    FileDialogRecord.Flags = flags;
    FileDialogRecord.hwndOwner = FrameWindow;
    return dialog(&FileDialogRecord);
}

// Writes content over fileName as one safe replace; true when it was replaced, else the
// box says why.
bool ReplaceShowingErrors(const char* fileName, std::string_view content)
{
    ShowStandardCursor(IDC_WAIT);
    ReplaceOutcome outcome = ReplaceFileSafely(fileName, content);
    ShowStandardCursor(IDC_ARROW);
    switch (outcome.result) {
    case ReplaceResult::NotCreated:  ShowFileError("Cannot write to file"); break;
    case ReplaceResult::WriteFailed: ShowFileError("Error writing to file"); break;
    case ReplaceResult::Replaced:    break;
    }
    return outcome.result == ReplaceResult::Replaced;
}

} // namespace

std::string VariablesPaneText()
{
    HWND log = OutputLogOf(VariablesPane);
    auto length = static_cast<size_t>(SendMessage(log, WM_GETTEXTLENGTH, 0, 0));
    auto memory = reinterpret_cast<HANDLE>(SendMessage(log, EM_GETHANDLE, 0, 0));
    const auto* text = static_cast<const char*>(LocalLock(memory));
    std::string copy = text ? std::string(text, length) : std::string();
    LocalUnlock(memory);
    return copy;
}

void InitFileDialogRecord()
{
    FileDialogRecord = OPENFILENAME{};
    FileDialogRecord.lStructSize = sizeof(OPENFILENAME);
    FileDialogRecord.lpstrFilter = WorksheetFilter;
    FileDialogRecord.nFilterIndex = 1;
    FileDialogRecord.lpstrFile = FileName;
    FileDialogRecord.nMaxFile = sizeof FileName;
    FileDialogRecord.lpstrFileTitle = FileTitle;
    FileDialogRecord.nMaxFileTitle = sizeof FileTitle;
    FileDialogRecord.lpstrInitialDir = InitialDir;
    FileDialogRecord.lpstrDefExt = "olm";
}

void NewWorksheet()
{
    ClearAll();
    ShowNewWorksheetVariables();
    BeginTypedLines(VariablesPaneText());
    SaveNeedsNoDialog = false;
    SetWindowText(FrameWindow, ProgramTitle);
    SetFocus(CommandPane);
    KeepRecovery();
}

void OpenWorksheetDialog()
{
    if (AskForFileName(GetOpenFileName, OpenFlags) && OpenWorksheet())
        RememberWorksheet(WorksheetPath());
}

// A file that cannot be opened gives no lines: everything is cleared all the same, and
// the name, the folder and the title are set as after any Open.
bool OpenWorksheet()
{
    ShowStandardCursor(IDC_WAIT);
    WorksheetReading reading;
    BeginReplayProgress();
    SaveNeedsNoDialog = ReplayWorksheet(FileName, &reading, ShowReplayProgress);
    BeginTypedLines(VariablesPaneText());
    SetFocus(CommandPane);
    SplitFileName();
    ShowStandardCursor(IDC_ARROW);
    ShowWorksheetTitle();
    KeepRecovery();
    // The lines before the stop have run; the box names the file as the title does.
    if (!reading.whole)
        ShowFileError(ReadingMessage(FileName, reading).c_str());
    return reading.line > 0;
}

void OpenCommandLineWorksheet(const char* path)
{
    if (std::strlen(path) >= FileNameSize) {
        NewWorksheet();
        ShowFileError(ReadingMessage(path, {false, 0, std::strerror(ENAMETOOLONG)}).c_str());
        return;
    }
    std::strcpy(FileName, path);
    bool inFolder = FolderEnd(FileName) != nullptr;
    if (inFolder)
        MakeFolderAbsolute();
    bool read = OpenWorksheet();
    // A folder that cannot be entered held no worksheet to open either; the current folder stays.
    std::error_code ignored;
    if (inFolder)
        std::filesystem::current_path(InitialDir, ignored);
    if (read)
        RememberWorksheet(WorksheetPath());
}

// The old file stays whole until every byte of the new one is on disk.
void SaveWorksheet()
{
    bool replaced = ReplaceShowingErrors(FileName, VariablesPaneText());
    if (replaced) {
        SaveNeedsNoDialog = true;
        ShowWorksheetTitle();
        KeepRecovery();
        RememberWorksheet(WorksheetPath());
    }
}

// The dialog proposes the worksheet's own name in its folder, so one Enter and the
// overwrite question still reach that file, deliberately.
void SaveOrSaveAs()
{
    if (FileName[0] && SaveNeedsNoDialog)
        SaveWorksheet();
    else
        SaveWorksheetAs();
}

void SaveWorksheetAs()
{
    if (AskForFileName(GetSaveFileName, SaveAsFlags))
        SaveWorksheet();
}

// The dialog of Save As, on the same record but into a name of its own: the worksheet is
// still the file of values that Save writes, and the title keeps its name.
void SaveTypedLinesAs()
{
    FileDialogRecord.lpstrFile = LinesFileName;
    FileDialogRecord.lpstrTitle = "Save Lines As";
    BOOL chosen = AskForFileName(GetSaveFileName, SaveAsFlags);
    FileDialogRecord.lpstrFile = FileName;
    FileDialogRecord.lpstrTitle = nullptr;
    // A file of lines is a worksheet too: the recent list offers it for opening.
    if (chosen && ReplaceShowingErrors(LinesFileName, TypedLinesText()))
        RememberWorksheet(LinesFileName);
}
