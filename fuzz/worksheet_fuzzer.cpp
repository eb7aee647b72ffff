// Arbitrary bytes as a worksheet file, replayed as Open replays it: written to a memory
// file, then read back by ReplayWorksheet on the recording panes. The panes must obey their
// rules and show exactly what typing the lines that the reader's rules take would show: a
// byte-order mark at the start is skipped; CR LF, LF or a CR alone ends a line, and so does
// the end of the file; a line of more than 201 characters or one with a control byte other
// than TAB or FF (a NUL too) stops the reading, which then says where.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "engine/interpreter.h"
#include "files/worksheet_reader.h"
#include "fuzz/pane_checks.h"
#include "tests/support/recording_panes.h"

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

int MemoryFile = -1;
std::string MemoryFilePath;

struct PaneRecord {
    std::string command;
    std::string variables;
    std::vector<UINT> frameMessages;
    size_t boxes;

    bool operator==(const PaneRecord&) const = default;
};

PaneRecord Recorded()
{
    return {RecordedCommandText, RecordedVariablesText, RecordedFrameMessages, RecordedBoxes.size()};
}

struct TakenLines {
    std::vector<std::string> lines;
    bool whole = true;
};

bool IsTextLine(const std::string& line)
{
    return line.size() <= LongestLine && std::all_of(line.begin(), line.end(), [](char c) {
               return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\f';
           });
}

TakenLines LinesTheReaderTakes(const char* bytes, size_t size)
{
    TakenLines taken;
    std::string_view rest(bytes, size);
    if (rest.starts_with(ByteOrderMark))
        rest.remove_prefix(sizeof ByteOrderMark - 1);
    while (!rest.empty()) {
        size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        std::string line(rest.substr(0, end));
        if (!IsTextLine(line)) {
            taken.whole = false;
            break;
        }
        taken.lines.push_back(line);
        rest.remove_prefix(rest.substr(end).starts_with("\r\n") ? end + 2 : std::min(end + 1, rest.size()));
    }
    return taken;
}

void WriteMemoryFile(const uint8_t* data, size_t size)
{
    if (ftruncate(MemoryFile, 0) != 0 || pwrite(MemoryFile, data, size, 0) != static_cast<ssize_t>(size))
        Violation("the memory file takes the worksheet", MemoryFilePath);
}

PaneRecord ReplayedFile(const TakenLines& taken)
{
    StartRun(1, 100);
    WorksheetReading reading;
    bool whole = ReplayWorksheet(MemoryFilePath.c_str(), &reading);
    if (whole != taken.whole || reading.whole != taken.whole)
        Violation("the reading is whole exactly when every line is text", reading.problem);
    if (reading.line != static_cast<long>(taken.lines.size()) + 1)
        Violation("the reading stops at the line after the last it takes", std::to_string(reading.line));
    if (reading.problem.empty() != taken.whole)
        Violation("a reading says why exactly when it stops early", reading.problem);
    PumpMessages();
    return Recorded();
}

PaneRecord TypedLines(const std::vector<std::string>& lines)
{
    StartRun(1, 100);
    for (const std::string& line : lines) {
        std::memset(InputBuffer, 0, sizeof InputBuffer);
        line.copy(InputBuffer, line.size());
        ProcessInputLine();
    }
    PumpMessages();
    return Recorded();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MemoryFile = memfd_create("worksheet", MFD_CLOEXEC);
    if (MemoryFile < 0)
        Violation("a memory file can be made", "memfd_create");
    MemoryFilePath = "/proc/self/fd/" + std::to_string(MemoryFile);
    CreateRecordingPanes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteMemoryFile(data, size);
    TakenLines taken = LinesTheReaderTakes(reinterpret_cast<const char*>(data), size);
    PaneRecord typed = TypedLines(taken.lines);
    PaneRecord replayed = ReplayedFile(taken);
    if (replayed != typed)
        Violation("a replay shows what typing the lines it takes shows",
                  std::to_string(taken.lines.size()) + " lines typed:\n" + typed.command + "\n" + typed.variables);

    size_t longestLine = 0;
    for (const std::string& line : taken.lines)
        longestLine = std::max(longestLine, line.size());
    CheckCommandPane(longestLine);
    CheckPanesAgree();
    CheckVariablesPane();
    return 0;
}
