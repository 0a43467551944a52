// The setup's command line, read without a window: which switches are
// given and with which values. Whether a language, type, component or task
// exists is the project's matter (wizard/command_choices.h); here only the
// spelling is checked.
//
// Names are case-insensitive. A value with blanks may be quoted, either the
// value (/GROUP="My Apps") or the whole argument ("/GROUP=My Apps"); quotes
// are removed, backslashes are kept as they are. /D= takes the rest of the
// command line, blanks included, unless its value starts with a quote.
#pragma once

#include <vector>

#include "core/str.h"

// One entry of a /COMPONENTS= or /TASKS= list: "name", or "!name" to leave
// it out.
struct NamedChoice {
  cc::Str name;
  bool include = true;
};

struct SetupCommandLine {
  bool silent = false;        // /S
  bool help = false;          // /?
  cc::Str folder;             // /D=PATH; null when not given
  cc::Str language;           // /LANG=CODE
  cc::Str type;               // /TYPE=N or /TYPE=NAME
  bool hasComponents = false;
  std::vector<NamedChoice> components;  // /COMPONENTS=a,!b
  bool hasTasks = false;
  std::vector<NamedChoice> tasks;       // /TASKS=a,!b
  cc::Str group;              // /GROUP=NAME
  bool noGroup = false;       // /NOGROUP
  int allUsers = -1;          // 1 /ALLUSERS, 0 /CURRENTUSER, -1 neither
  cc::Str logFile;            // /LOG=FILE
  bool noRestart = false;     // /NORESTART
  bool run = false;           // /RUN

  // The first problem found, naming the argument; empty when the command
  // line is sound. Parsing goes on after a problem, so that /S and /LOG=
  // are known even when another argument is wrong.
  cc::Str error;

  bool Ok() const { return error.IsEmpty(); }
  // Any switch that changes a choice the wizard's pages make.
  bool HasChoices() const;
};

// Reads the arguments (the command line without the program's name, as
// wWinMain receives it). An empty or blank text gives the defaults.
SetupCommandLine ParseSetupCommandLine(const cc::Str& arguments);

// The usage text that /? shows, lines ending in "\r\n".
cc::Str SetupUsageText();
