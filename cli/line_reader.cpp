// Reading standard input line by line. A line ends with "\n" or "\r\n"; a last line without
// one still counts. Only its first 200 characters are kept, and a NUL byte ends its text
// as it would in the input line. On a terminal the line editor prompts with "# " and keeps
// a history on the arrow keys.
#include "cli/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <editline/readline.h>
#include <unistd.h>

#include "engine/front_end.h"

namespace {

constexpr char Prompt[] = "# ";
bool FromTerminal = false;

void KeepLine(const char* line, size_t length, char* text)
{
    size_t count = strnlen(line, std::min(length, LongestTypedLine));
    std::memcpy(text, line, count);
    text[count] = '\0';
}

// Standard input is read in blocks and each line found with memchr: a call per character
// would cost more than running the line. read() returns what has arrived, so a line that
// comes down a pipe on its own still runs at once.
char Block[1 << 16];
size_t BlockStart = 0;
size_t BlockEnd = 0;

bool FillBlock()
{
    ssize_t count;
    do
        count = read(STDIN_FILENO, Block, sizeof Block);
    while (count < 0 && errno == EINTR);
    BlockStart = 0;
    BlockEnd = count > 0 ? static_cast<size_t>(count) : 0;
    return BlockEnd > 0;
}

bool ReadStreamLine(char* text)
{
    char line[LongestTypedLine + 1]; // one more, so that a CR just before the LF is seen
    size_t count = 0;
    bool found = false;
    bool ended = false;
    while (!ended && (BlockStart < BlockEnd || FillBlock())) {
        found = true;
        const char* start = Block + BlockStart;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', BlockEnd - BlockStart));
        size_t length = static_cast<size_t>((newline ? newline : Block + BlockEnd) - start);
        size_t kept = std::min(length, sizeof line - count);
        std::memcpy(line + count, start, kept);
        count += kept;
        BlockStart += length;
        if (newline) {
            ++BlockStart;
            ended = true;
        }
    }
    if (!found)
        return false;
    if (ended && count > 0 && line[count - 1] == '\r')
        --count;
    KeepLine(line, count, text);
    return true;
}

bool ReadTerminalLine(char* text)
{
    std::fflush(stdout);
    char* line = readline(Prompt);
    if (!line) {
        std::fputc('\n', rl_outstream); // leave the prompt's line for the shell
        return false;
    }
    if (*line)
        add_history(line);
    KeepLine(line, std::strlen(line), text);
    std::free(line);
    return true;
}

} // namespace

void OpenLineReader()
{
    FromTerminal = isatty(STDIN_FILENO);
    // The prompt is no part of the output: with output redirected it goes to stderr.
    if (FromTerminal)
        rl_outstream = isatty(STDOUT_FILENO) ? stdout : stderr;
}

size_t PromptWidthOnOutput()
{
    return FromTerminal && rl_outstream == stdout ? sizeof Prompt - 1 : 0;
}

bool ReadInputLine(char* text)
{
    return FromTerminal ? ReadTerminalLine(text) : ReadStreamLine(text);
}
