// Loading the system's own libraries so that no copy planted beside the
// setup (a downloads folder anyone can write) runs with its administrator
// rights.
#pragma once

#include <windows.h>

// Makes System32 the only folder that libraries loaded later by name are
// looked for in (the program's own folder and the current one are left
// out), then loads from System32 the system libraries that system
// libraries themselves load by name later (the theme library and others),
// so those loads find them already loaded. Every program we ship calls
// this first thing. Where the system lacks SetDefaultDllDirectories
// (Windows 7 without its update), the current folder at least is taken out
// of the search. False when neither could be done.
bool RestrictLibrarySearch();

// The search path part of RestrictLibrarySearch alone.
bool RestrictSearchPath();

// Loads `name` (a file name such as L"riched20.dll") from System32 by its
// full path, the libraries it needs from System32 too. Null when it cannot
// be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);
