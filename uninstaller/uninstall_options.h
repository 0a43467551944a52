// The uninstaller's command line. What a user or script may pass:
//   /S         silent: no window, no question; a shared file is kept
//   /LOG=FILE  the uninstall's log lines go to FILE
// (letters case-insensitive, as the setup spells them), and what the
// uninstaller passes to the copy of itself that does the work:
//   /RECORD=PATH  the record beside the original program
//   /PARENT=N     a handle of the original process, inherited, to wait on
//   /REPORT=N     an inherited pipe handle: the copy writes its exit code
#pragma once

#include <cstdint>
#include <vector>

#include "core/str.h"

struct UninstallOptions {
  bool silent = false;
  cc::Str log_path;     // empty: no log
  cc::Str record_path;  // empty: the original run (record beside the program)
  uint64_t parent = 0;  // 0: nothing to wait for
  uint64_t report = 0;  // 0: nobody to report to
};

// Parses `args` (without the program name). True on success; false with
// `*error` naming the argument that is not understood, a switch given
// twice, or a switch without its value.
bool ParseUninstallOptions(const std::vector<cc::Str>& args, UninstallOptions* options, cc::Str* error);

// Splits a Windows command line (without the program name) into its
// arguments as the C runtime does for quoted paths: blanks separate,
// double quotes group, a doubled quote inside quotes is one quote.
std::vector<cc::Str> SplitCommandLine(const cc::Str& line);

// The command line that starts the working copy: `record`, `parent` and
// `options.report` as above, `/S` and `/LOG=` passed on; paths in quotes.
cc::Str CopyCommandLine(const cc::Str& copyPath, const UninstallOptions& options, const cc::Str& record,
                        uint64_t parent);
