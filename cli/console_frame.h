// The console's frame window and its message handling: the windows the engine writes
// into, the queue pump that delivers reports after each line, and the refusal box.
#pragma once

// Set when the frame is asked to close ("exit", "quit", "close"): the run ends.
extern bool ConsoleClosed;

// The frame and both panes, made known to the engine; message boxes print to stderr.
void CreateConsoleWindows();
// Dispatches everything queued, oldest first, as the message loop would.
void DeliverQueuedMessages();
