// Private profile (settings) files. Each call reads the whole file and scans it once,
// line by line. A write builds the new content from the old with only the key's line
// replaced or added, then puts it in place through the safe replace, so a failed write
// leaves the old file as it was.
#include "platform/core/profile.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/files.h"
#include "platform/core/safe_replace.h"

namespace {

constexpr std::string_view kBlanks = " \t";

// A line's text runs from start to end, without its line end; the next line starts at next.
struct Line {
    size_t start;
    size_t end;
    size_t next;
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name; // the section's or the key's
    std::string_view value;
};

// Where a key stands: its first line in its section, or failing that the last non-blank
// line of the section's first occurrence, after which the key would go.
struct KeyPlace {
    std::optional<Line> keyLine;
    std::string_view value;
    std::optional<Line> sectionEnd;
};

// A CR before the line feed, or ending the file, belongs to the line end, not the text.
Line LineAt(std::string_view text, size_t start)
{
    size_t feed = text.find('\n', start);
    size_t end = feed == std::string_view::npos ? text.size() : feed;
    size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
    if (end > start && text[end - 1] == '\r')
        --end;
    return {start, end, next};
}

std::string_view Trimmed(std::string_view text)
{
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

ParsedLine ParseLine(std::string_view line)
{
    std::string_view body = Trimmed(line);
    if (body.starts_with('[')) {
        size_t close = body.find(']'); // a header without one runs to the line's end
        size_t length = close == std::string_view::npos ? body.size() - 1 : close - 1;
        return {LineKind::Section, Trimmed(body.substr(1, length)), {}};
    }
    size_t equals = line.find('=');
    if (body.starts_with(';') || equals == std::string_view::npos)
        return {};
    return {LineKind::Key, Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1))};
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, fold, fold);
}

KeyPlace FindKey(std::string_view text, std::string_view section, std::string_view key)
{
    KeyPlace place;
    bool inSection = false;
    bool inFirstOccurrence = false;
    for (size_t start = 0; start < text.size();) {
        Line line = LineAt(text, start);
        std::string_view lineText = text.substr(line.start, line.end - line.start);
        ParsedLine parsed = ParseLine(lineText);
        if (parsed.kind == LineKind::Section) {
            inSection = SameIgnoringCase(parsed.name, section);
            inFirstOccurrence = inSection && !place.sectionEnd;
        }
        if (inSection && parsed.kind == LineKind::Key && SameIgnoringCase(parsed.name, key)) {
            place.keyLine = line;
            place.value = parsed.value;
            return place;
        }
        if (inFirstOccurrence && !Trimmed(lineText).empty())
            place.sectionEnd = line;
        start = line.next;
    }
    return place;
}

// Reads the whole file; answers 0, or the errno of the failure.
int ReadWholeFile(const char* fileName, std::string& text)
{
    OFSTRUCT info;
    HFILE file = OpenFile(fileName, &info, OF_READ);
    if (file == HFILE_ERROR)
        return info.nErrCode;
    char chunk[1 << 16];
    UINT count = 0;
    while ((count = _lread(file, chunk, sizeof chunk)) != 0 && count != static_cast<UINT>(HFILE_ERROR))
        text.append(chunk, count);
    int error = count == 0 ? 0 : errno;
    _lclose(file);
    return error;
}

std::optional<std::string> LookUpValue(const char* section, const char* key, const char* fileName)
{
    assert(section && key && fileName);
    std::string text;
    if (ReadWholeFile(fileName, text) != 0)
        return std::nullopt;
    KeyPlace place = FindKey(text, section, key);
    if (!place.keyLine)
        return std::nullopt;
    // A C string ends at its first NUL, and so does a value with one inside; the blanks
    // before that NUL go as those before a line end do.
    return std::string(Trimmed(place.value.substr(0, place.value.find('\0'))));
}

int ParseProfileInt(std::string_view text)
{
    // Once past the range of int the magnitude stays put, so any number of digits is safe.
    constexpr long long kBeyondInt = static_cast<long long>(INT_MAX) + 1;
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    long long magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), kBeyondInt);
    long long number = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

// New lines take the line end of the file's first line.
std::string_view LineEndOf(std::string_view text)
{
    size_t feed = text.find('\n');
    return feed != std::string_view::npos && feed > 0 && text[feed - 1] == '\r' ? "\r\n" : "\n";
}

// What completes the last line of text before a line is added after it: nothing when it
// has its line feed, a line feed after a CR that ends the file, else a whole line end.
std::string_view LineEndToAdd(std::string_view text, std::string_view lineEnd)
{
    if (text.empty() || text.back() == '\n')
        return "";
    return text.back() == '\r' ? "\n" : lineEnd;
}

std::string WithKey(std::string_view text, std::string_view section, std::string_view key,
                    std::string_view value)
{
    std::string_view lineEnd = LineEndOf(text);
    std::string entry = std::string(key) + "=" + std::string(value);
    KeyPlace place = FindKey(text, section, key);
    if (place.keyLine) {
        const Line& line = *place.keyLine;
        return std::string(text.substr(0, line.start)) + entry + std::string(text.substr(line.end));
    }
    if (place.sectionEnd) {
        const Line& line = *place.sectionEnd;
        std::string_view before = text.substr(0, line.next);
        return std::string(before) + std::string(LineEndToAdd(before, lineEnd)) + entry + std::string(lineEnd) +
               std::string(text.substr(line.next));
    }
    return std::string(text) + std::string(LineEndToAdd(text, lineEnd)) + "[" + std::string(section) + "]" +
           std::string(lineEnd) + entry + std::string(lineEnd);
}

} // namespace

int GetPrivateProfileString(const char* section, const char* key, const char* defaultText,
                            char* buffer, int size, const char* fileName)
{
    if (size <= 0)
        return 0;
    assert(buffer);
    std::optional<std::string> value = LookUpValue(section, key, fileName);
    std::string_view text = value ? std::string_view(*value) : defaultText ? defaultText : "";
    size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                         const char* fileName)
{
    std::optional<std::string> value = LookUpValue(section, key, fileName);
    // The value comes trimmed of blanks, so the number starts at its first character.
    return value ? ParseProfileInt(*value) : defaultValue;
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName)
{
    assert(section && key && value && fileName);
    std::string text;
    int error = ReadWholeFile(fileName, text);
    if (error == 0 || error == ENOENT) {
        ReplaceOutcome outcome = ReplaceFileSafely(fileName, WithKey(text, section, key, value));
        if (outcome.result == ReplaceResult::Replaced)
            return TRUE;
        error = outcome.error;
    }
    errno = error;
    return FALSE;
}
