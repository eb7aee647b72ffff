// The presentation's start: the application object, the core's hooks and the system
// classes. Plain declarations, usable by code that does not see Qt.
#pragma once

// Creates the application on the desktop (or offscreen); false when there is no display.
bool InitPresentation(int& argc, char** argv);
// Ends the presentation once the program's windows are destroyed: their widgets, left for
// deletion later, and the windows no program window owns go while Qt's GUI state still
// stands, then the application object.
void EndPresentation();
