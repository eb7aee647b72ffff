// The File menu's list of the last worksheets opened or saved, newest first, kept for the
// user in the state folder across runs, whatever the layout switch says.
#pragma once

#include <string>

#include "platform/core/types.h"

constexpr unsigned MostRecentWorksheets = 4;

// The list that earlier runs kept, shown above Exit; at start.
void ShowRecentWorksheets();
// The worksheet at the head of the list, once, in the menu and in the kept file.
void RememberWorksheet(const std::string& path);
bool IsRecentCommand(WPARAM command);
// The item chosen: its worksheet opened as Open would, or, when the file is gone, taken
// off the list with a message.
void OpenRecentWorksheet(WPARAM command);
