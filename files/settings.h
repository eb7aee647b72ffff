// The settings file and the help file: their paths, derived from the module path, the
// writes to the settings file, and the options read from it at start and written by
// Configure.
#pragma once

constexpr int ModulePathSize = 256;

extern char ModulePath[ModulePathSize];

// The module path from the running executable's own path; the settings file and the help
// file of the run are chosen from it.
void InitModulePath();
// A given module path: orlimo-cli names the desktop program beside it, so both share one
// settings file.
void SetModulePath(const char* path);
// ModulePath with everything after the first "." of the file's name replaced by extension
// (appended after a "." where the name has none); the empty text, naming no file, when the
// result would not fit in ModulePathSize. One buffer, overwritten by each call.
const char* ModulePathWithExt(const char* extension);
// The files of the run, chosen when the module path is set; each stays valid until then.
// The settings file: for an installed program (its help file found in ../share/orlimo/)
// orlimo/ under $XDG_CONFIG_HOME (~/.config when that is unset or not absolute), for every
// user; for any other (a build folder, a copy) beside the program when this user can write
// it there (the folder, and the file when it exists), else that same file of the user's own.
const char* SettingsFilePath();
// The help file: beside the program when it is there, else ../share/orlimo/ from the
// program's folder.
const char* HelpFilePath();
// Writes one key of the settings file, making its folder first when it has none. A failed
// write leaves the file as it was and is reported once a run on standard error.
void WriteSetting(const char* section, const char* key, const char* value);
// The five options of "Config" and the layout switch, each over its current value.
void LoadSettings();
// "MaxInp", "MaxOut", "DelOut", "MaxVar" and "Case" in this order, each as "%u".
void SaveOptions();
