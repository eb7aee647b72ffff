// Showing a replay's progress: the lines read and the share of the file in the frame's
// title, the frame then painted at once. Only painting happens: no message is taken or
// dispatched, so nothing runs inside the replay and typed keys wait for its end. The
// title after the replay is the worksheet commands' to set.
#include "shell/replay_progress.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/front_end.h"
#include "platform/core/ticks.h"
#include "platform/user.h"
#include "shell/desktop.h"
#include "shell/worksheet.h"

namespace {

constexpr DWORD QuietStart = 500; // ms of a replay without a sign of progress
constexpr DWORD ShowEvery = 100;  // ms; well within the 200 that still looks alive

DWORD NextShow = 0;

bool IsTimeToShow(DWORD now)
{
    return static_cast<int32_t>(now - NextShow) >= 0; // the clock may wrap between the two
}

// The name as the title shows it once the file has run: what follows the folder.
const char* BareFileName()
{
    const char* slash = std::strrchr(FileName, '/');
    return slash ? slash + 1 : FileName;
}

// A file too large for its size to be known shows its lines only.
void ShowProgressTitle(long lines, long long bytesRead, long long fileSize)
{
    char title[sizeof ProgramTitle + FileNameSize + 64];
    int written = std::snprintf(title, sizeof title, "%s - Opening %s: %ld lines read", ProgramTitle,
                                BareFileName(), lines);
    if (fileSize > 0 && written > 0 && static_cast<size_t>(written) < sizeof title)
        std::snprintf(title + written, sizeof title - static_cast<size_t>(written), " (%lld %%)",
                      bytesRead * 100 / fileSize);
    SetWindowText(FrameWindow, title);
}

} // namespace

void BeginReplayProgress()
{
    NextShow = GetTickCount() + QuietStart;
}

void ShowReplayProgress(long lines, long long bytesRead, long long fileSize)
{
    DWORD now = GetTickCount();
    if (!IsTimeToShow(now))
        return;
    NextShow = now + ShowEvery;
    ShowProgressTitle(lines, bytesRead, fileSize);
    UpdateWindow(FrameWindow);
}
