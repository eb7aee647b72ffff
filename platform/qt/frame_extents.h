// The frame that a window manager puts around a top-level window, as it reports it on X11.
#pragma once

class QWidget;

// True while the window manager says it reports the frames it makes (_NET_FRAME_EXTENTS
// in _NET_SUPPORTED) and the window's frame, as Qt knows it, is not yet the one reported:
// the report is a property that the manager may set after the window is first exposed.
// False on any other window system, or without such a manager.
bool FrameReportPending(QWidget* window);
