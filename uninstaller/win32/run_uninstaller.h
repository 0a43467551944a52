// The uninstaller program from its command line to its exit code: the
// original checks its record and hands over to a copy of itself; the copy
// asks (or, silent, does not), removes, reports and cleans up after both.
// Windows flavour only.
#pragma once

#include "core/str.h"

class Platform;

namespace uninstaller {

// `commandLine` is the whole line, program included (GetCommandLineW).
// Returns the exit code (uninstaller/uninstall_flow.h).
int RunUninstaller(Platform& platform, const cc::Str& commandLine);

}  // namespace uninstaller
