// The user's own folders, as the XDG base directories name them.
#pragma once

#include <string>

// $variable when it is an absolute path, else $HOME/underHome when HOME is absolute;
// empty when neither names a folder.
std::string UserFolder(const char* variable, const char* underHome);
// Makes the folders of the path that are missing, private to the user. True when the path
// is a folder at the end; else errno says why not.
bool MakePrivateFolders(const std::string& folder);
