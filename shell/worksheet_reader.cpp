// Reading a worksheet back: each CR LF line of the file goes into InputBuffer and through
// the engine, without echo; the first line that breaks the reader's rules ends the reading.
// Also the clearing of everything and the variables of a new worksheet. The dialogs, the
// title and the file name are left to the worksheet commands.
#include "shell/worksheet_reader.h"

#include <cstdint>
#include <cstring>

#include "engine/front_end.h"
#include "engine/interpreter.h"
#include "engine/variables.h"
#include "platform/core/files.h"
#include "platform/core/messages.h"
#include "platform/core/window.h"

namespace {

HFILE WorksheetFile = HFILE_ERROR;
uint32_t ReadOffset = 0; // file position of the next line

constexpr int SeekFromStart = 0;
constexpr int SeekFromEnd = 2;
constexpr UINT ShortestLine = 5; // bytes from a line's start to the end of the file

struct NewVariable {
    const char* name;
    double value;
};

const NewVariable NewWorksheetVariables[] = {
    {"Pi", 3.141592653589793},
    {"e", 2.718281828459045},
    {"deg", 0.017453292519943295}, // radians per degree
};

} // namespace

void ClearAll()
{
    SendMessage(FrameWindow, WM_CLEAR, 0, 0);
    ClearVariables();
}

bool ReadWorksheetLine()
{
    // An offset past the reach of a seek ends the reading instead of reading elsewhere.
    if (_llseek(WorksheetFile, static_cast<LONG>(ReadOffset), SeekFromStart) == HFILE_ERROR)
        return false;
    UINT count = _lread(WorksheetFile, InputBuffer, InputBufferSize);
    if (count == static_cast<UINT>(HFILE_ERROR) || count < ShortestLine)
        return false;
    char* end = static_cast<char*>(std::memchr(InputBuffer, '\r', count));
    if (!end || std::memchr(InputBuffer, '\0', static_cast<size_t>(end - InputBuffer)))
        return false;
    *end = '\0';
    ReadOffset += static_cast<uint32_t>(end - InputBuffer) + 2; // the LF is skipped unread
    return true;
}

bool ReplayWorksheet(const char* fileName, int* openError, ReplayProgress progress)
{
    OFSTRUCT info;
    WorksheetFile = OpenFile(fileName, &info, OF_READ);
    ReadOffset = 0;
    ClearAll();
    *openError = info.nErrCode;
    if (WorksheetFile == HFILE_ERROR)
        return false;
    // -1 for a file past the reach of a seek, which is read only that far.
    long long fileSize = _llseek(WorksheetFile, 0, SeekFromEnd);
    long lines = 0;
    while (ReadWorksheetLine()) {
        ProcessInputLine();
        ++lines;
        if (progress)
            progress(lines, ReadOffset, fileSize);
    }
    _lclose(WorksheetFile);
    WorksheetFile = HFILE_ERROR;
    return true;
}

void ShowNewWorksheetVariables()
{
    for (const NewVariable& variable : NewWorksheetVariables)
        ShowResult(variable.name, &variable.value);
}
