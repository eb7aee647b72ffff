// Reading a worksheet back: each line of the file goes into InputBuffer and through the
// engine, without echo; the first line that breaks the reader's rules ends the reading,
// and the reading says why. Also the clearing of everything, the variables of a new
// worksheet and the names that messages show. The dialogs, the title and the file name are
// left to the worksheet commands.
#include "files/worksheet_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/front_end.h"
#include "engine/interpreter.h"
#include "engine/variables.h"
#include "platform/core/files.h"
#include "platform/core/messages.h"
#include "platform/core/window.h"

namespace {

// The open worksheet is read ahead in blocks, so a line costs no system call of its own;
// each line is copied from the block into InputBuffer, where the engine takes it.
HFILE WorksheetFile = HFILE_ERROR;
char ReadAhead[1 << 16];
size_t AheadStart = 0;     // the first byte not yet taken as a line
size_t AheadEnd = 0;       // the end of the bytes read
bool FileEnded = true;     // nothing is left to read beyond AheadEnd
long long BytesTaken = 0;  // bytes of the file taken as lines, line ends included
int ReadError = 0;         // errno of a read that failed
unsigned char StopByte = 0; // the byte that is not text

constexpr UINT TransferError = static_cast<UINT>(HFILE_ERROR);
constexpr size_t LongestLineWithEnd = LongestLine + 2; // CR LF
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t ByteOrderMarkSize = sizeof ByteOrderMark - 1;

struct NewVariable {
    const char* name;
    double value;
};

const NewVariable NewWorksheetVariables[] = {
    {"Pi", 3.141592653589793},
    {"e", 2.718281828459045},
    {"deg", 0.017453292519943295}, // radians per degree
};

// Keeps a longest line and its line end ahead unless the file ends first; false when a
// read fails.
bool FillReadAhead()
{
    if (FileEnded || AheadEnd - AheadStart >= LongestLineWithEnd)
        return true;
    std::memmove(ReadAhead, ReadAhead + AheadStart, AheadEnd - AheadStart);
    AheadEnd -= AheadStart;
    AheadStart = 0;
    UINT wanted = static_cast<UINT>(sizeof ReadAhead - AheadEnd);
    UINT count = _lread(WorksheetFile, ReadAhead + AheadEnd, wanted);
    if (count == TransferError) {
        ReadError = errno;
        return false;
    }
    AheadEnd += count;
    FileEnded = count < wanted;
    return true;
}

void TakeBytes(size_t count)
{
    AheadStart += count;
    BytesTaken += static_cast<long long>(count);
}

// A CR LF, a LF, or a CR alone (the byte after it is the next line's) ends a line; the
// last line may end at the end of the file. Answers the line end's size.
size_t LineEndSize(const char* end, size_t available)
{
    if (available == 0)
        return 0;
    if (end[0] == '\r' && available > 1 && end[1] == '\n')
        return 2;
    return 1;
}

// Control bytes other than TAB and FF are not text; the bytes from 0x80 on are the
// program's Windows-1252 text, or a UTF-8 name or value.
bool IsText(unsigned char byte)
{
    return byte >= 0x20 || byte == '\t' || byte == '\f';
}

void CloseWorksheetFile()
{
    _lclose(WorksheetFile);
    WorksheetFile = HFILE_ERROR;
    AheadStart = AheadEnd = 0;
    FileEnded = true;
}

std::string NotRegularProblem(FileKind kind)
{
    switch (kind) {
    case FileKind::Folder: return "it is a folder, not a regular file";
    case FileKind::Pipe: return "it is a named pipe, not a regular file";
    case FileKind::Device: return "it is a device, not a regular file";
    case FileKind::Socket: return "it is a socket, not a regular file";
    case FileKind::Regular:
    case FileKind::Unknown: break;
    }
    return "it is not a regular file";
}

// A byte-order mark at the very start says UTF-8; it is no part of the first line.
void SkipByteOrderMark()
{
    if (FillReadAhead() && AheadEnd >= ByteOrderMarkSize &&
        std::memcmp(ReadAhead, ByteOrderMark, ByteOrderMarkSize) == 0)
        TakeBytes(ByteOrderMarkSize);
}

// Opens the worksheet, a regular file only; empty, or why the file cannot be read. Its
// kind is looked at first, so that no device is opened; the handle is looked at again,
// should the name have changed in between.
std::string OpenWorksheetFile(const char* fileName, long long* size)
{
    FileKind kind = KindOfFile(fileName);
    if (kind != FileKind::Regular && kind != FileKind::Unknown)
        return NotRegularProblem(kind);
    OFSTRUCT info;
    HFILE file = OpenFile(fileName, &info, OF_READ);
    if (file == HFILE_ERROR)
        return std::strerror(info.nErrCode);
    kind = KindOfHandle(file, size);
    if (kind != FileKind::Regular) {
        _lclose(file);
        return NotRegularProblem(kind);
    }
    WorksheetFile = file;
    AheadStart = AheadEnd = 0;
    FileEnded = false;
    BytesTaken = 0;
    SkipByteOrderMark();
    return "";
}

std::string LineProblem(LineRead read)
{
    switch (read) {
    case LineRead::TooLong: return "the line is longer than " + std::to_string(LongestLine) + " characters";
    case LineRead::NulByte: return "the line holds a NUL byte";
    case LineRead::NotText: {
        char text[64];
        std::snprintf(text, sizeof text, "the line holds a byte that is not text (0x%02x)", StopByte);
        return text;
    }
    case LineRead::ReadError: return std::strerror(ReadError);
    case LineRead::Line:
    case LineRead::End: break;
    }
    return "";
}

// The lead bytes of UTF-8 sequences, with the range that the byte after the lead must
// fall in: no overlong forms, no surrogates, nothing past U+10FFFF.
struct Utf8Lead {
    unsigned char first, last;
    size_t size;
    unsigned char low, high;
};

constexpr Utf8Lead Utf8Leads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// The bytes of the valid UTF-8 sequence at text, or 0.
size_t Utf8SequenceSize(const unsigned char* text, size_t available)
{
    if (text[0] < 0x80)
        return 1;
    for (const Utf8Lead& lead : Utf8Leads) {
        if (text[0] < lead.first || text[0] > lead.last)
            continue;
        if (available < lead.size || text[1] < lead.low || text[1] > lead.high)
            return 0;
        for (size_t i = 2; i < lead.size; ++i)
            if (text[i] < 0x80 || text[i] > 0xBF)
                return 0;
        return lead.size;
    }
    return 0;
}

// C0, DEL, and C1 (U+0080 to U+009F, C2 80 to C2 9F in UTF-8).
bool IsControlCharacter(const unsigned char* text, size_t size)
{
    return size == 1 ? text[0] < 0x20 || text[0] == 0x7F : size == 2 && text[0] == 0xC2 && text[1] < 0xA0;
}

} // namespace

void ClearAll()
{
    SendMessage(FrameWindow, WM_CLEAR, 0, 0);
    ClearVariables();
}

LineRead ReadWorksheetLine()
{
    if (!FillReadAhead())
        return LineRead::ReadError;
    const char* start = ReadAhead + AheadStart;
    size_t available = AheadEnd - AheadStart;
    if (available == 0)
        return LineRead::End;
    size_t length = 0;
    for (; length < available && start[length] != '\r' && start[length] != '\n'; ++length) {
        auto byte = static_cast<unsigned char>(start[length]);
        if (length == LongestLine)
            return LineRead::TooLong;
        if (byte == '\0')
            return LineRead::NulByte;
        if (!IsText(byte)) {
            StopByte = byte;
            return LineRead::NotText;
        }
    }
    std::memcpy(InputBuffer, start, length);
    InputBuffer[length] = '\0';
    TakeBytes(length + LineEndSize(start + length, available - length));
    return LineRead::Line;
}

bool ReplayWorksheet(const char* fileName, WorksheetReading* reading, ReplayProgress progress)
{
    long long size = 0;
    std::string problem = OpenWorksheetFile(fileName, &size);
    ClearAll();
    *reading = {};
    if (!problem.empty()) {
        reading->problem = problem;
        return false;
    }
    LineRead read;
    long lines = 0;
    while ((read = ReadWorksheetLine()) == LineRead::Line) {
        ProcessInputLine();
        ++lines;
        if (progress)
            progress(lines, BytesTaken, size);
    }
    CloseWorksheetFile();
    reading->whole = read == LineRead::End;
    reading->line = lines + 1;
    reading->problem = LineProblem(read);
    return reading->whole;
}

std::string ReadingMessage(const char* fileName, const WorksheetReading& reading)
{
    if (reading.whole)
        return "";
    std::string name = "\"" + ShownFileName(fileName) + "\"";
    if (reading.line == 0)
        return "Cannot read " + name + ": " + reading.problem + ".";
    return "Reading " + name + " stopped at line " + std::to_string(reading.line) + ": " + reading.problem + ".";
}

std::string ShownFileName(const char* name)
{
    const auto* text = reinterpret_cast<const unsigned char*>(name);
    size_t left = std::strlen(name);
    std::string shown;
    while (left > 0) {
        size_t size = Utf8SequenceSize(text, left);
        if (size == 0 || IsControlCharacter(text, size)) {
            size = std::max<size_t>(size, 1);
            for (size_t i = 0; i < size; ++i) {
                char escape[sizeof "\\xhh"];
                std::snprintf(escape, sizeof escape, "\\x%02x", text[i]);
                shown += escape;
            }
        } else {
            shown.append(reinterpret_cast<const char*>(text), size);
        }
        text += size;
        left -= size;
    }
    return shown;
}

void ShowNewWorksheetVariables()
{
    for (const NewVariable& variable : NewWorksheetVariables)
        ShowResult(variable.name, &variable.value);
}
