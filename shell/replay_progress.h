// A long replay's progress in the frame's title, the frame repainted to show it and the
// panes as they are; input still waits until the replay ends.
#pragma once

// A replay of FileName starts now: its progress shows once it has run half a second.
void BeginReplayProgress();
// The desktop's ReplayProgress: cheap until it is time to show, which it does at least
// five times a second.
void ShowReplayProgress(long lines, long long bytesRead, long long fileSize);
