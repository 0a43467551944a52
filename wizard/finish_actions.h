// The window-free part of the finish page's actions: where the program to
// start, the readme and the program run before the finish page are, the
// project's script with the destination filled in, the file it is written
// to and the command that runs it.
#pragma once

#include <cstdint>

#include "core/key_arr.h"
#include "core/str.h"

class Platform;

namespace wizard {

// Finish page flags.
inline constexpr uint32_t kFinishAlwaysLaunch = 0x100000;
inline constexpr uint32_t kFinishShowReadme = 0x200000;
inline constexpr uint32_t kFinishShowLaunch = 0x400000;
inline constexpr uint32_t kFinishShowRestart = 0x800000;
inline constexpr uint32_t kFinishForcedRestart = 0x1000000;

// Script kinds of key base + ".BatTy".
inline constexpr int kScriptVbs = 1;

// A path the project gives for a file to start or open: a folder macro,
// optionally followed by "\\" and the rest ("<Application Folder>\\app.exe"),
// or a full path as it is. Empty when it names nothing: an empty value, a
// relative name, or a macro that does not resolve (a file in the root of
// whatever drive is current would be a guess).
cc::Str ResolveFinishPath(const cc::Str& value, cc::KeyArr& config, Platform& platform);

// The script `text` with every "[#TARGETDIR#]" replaced by `folder` and
// every "[#TARGETDRIVER#]" by the folder's first character.
cc::Str FillScriptText(const cc::Str& text, const cc::Str& folder);

struct ScriptPlan {
  cc::Str file;         // folder + "~~unins.vbs" or "~~unins.bat"
  cc::Str program;      // the system's cscript.exe or cmd.exe, a full path
  // "\"program\" //NOLOGO \"file\"" or "\"program\" /s /c \"\"file\"\"".
  cc::Str commandLine;
};

// Where a script of `kind` goes in `folder` (ending in "\\") and how it
// runs: by the interpreter in `systemFolder` (System32, with or without a
// final "\\") named by its full path, never one found on the search path
// (a "cscript.exe" beside the setup, a "C:\\Program.exe"), the file quoted
// so that a folder with blanks stays one argument.
ScriptPlan PlanScript(int kind, const cc::Str& folder, const cc::Str& systemFolder);

// Writes the script text in the system's ANSI code page, without a
// byte-order mark, replacing any file of that name. False when it cannot be
// written.
bool WriteScriptFile(Platform& platform, const cc::Str& file, const cc::Str& text);

}  // namespace wizard
