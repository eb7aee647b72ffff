// The worksheet commands of the desktop program.
#pragma once

// File New, and start-up without a worksheet: Pi, e and deg in cleared panes.
void NewWorksheet();
