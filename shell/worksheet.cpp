// The worksheet commands: a new worksheet clears everything and starts with Pi, e and deg.
#include "shell/worksheet.h"

#include "engine/front_end.h"
#include "platform/user.h"
#include "shell/desktop.h"
#include "shell/worksheet_reader.h"

void NewWorksheet()
{
    ClearAll();
    ShowNewWorksheetVariables();
    SetWindowText(FrameWindow, ProgramTitle);
    SetFocus(CommandPane);
}
