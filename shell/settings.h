// The settings file beside the program: its path, derived from the module path, and the
// options read from it at start and written by Configure.
#pragma once

constexpr int ModulePathSize = 256;

extern char ModulePath[ModulePathSize];

// The module path from the running executable's own path.
void InitModulePath();
// A given module path: orlimo-cli names the desktop program beside it, so both share one
// settings file.
void SetModulePath(const char* path);
// ModulePath with everything after the first "." of the file's name replaced by extension
// (appended after a "." where the name has none); the empty text, naming no file, when the
// result would not fit in ModulePathSize. One buffer, overwritten by each call.
const char* ModulePathWithExt(const char* extension);
// The five options of "Config" and the layout switch, each over its current value.
void LoadSettings();
// "MaxInp", "MaxOut", "DelOut", "MaxVar" and "Case" in this order, each as "%u".
void SaveOptions();
