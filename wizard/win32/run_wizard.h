// The setup's start-up with its command line: the windowless start-up of
// InsForm, then either the silent run (/S) or the main form, set up from
// the configuration, centred, with the wizard's pages in the application's
// loop (pre-filled from the command line); everything is torn down in
// order. Windows flavour only.
#pragma once

#include <functional>

#include "runtime/command_line.h"

class InsForm;
class Platform;

namespace wizard {

// Runs the setup as `command` asks and returns the process exit code (see
// wizard/exit_code.h; 1 also when the window cannot be made, 4 for a bad
// command line, which is written to the log, to the console the setup was
// started from and, with the wizard, shown in a message box).
// `afterInitialize` (may be empty) sees the initialised form before the
// window appears.
int RunWizard(Platform& platform, const SetupCommandLine& command,
              const std::function<void(InsForm&)>& afterInitialize = {});

// Writes `text` to the console the setup was started from (its standard
// error, else its parent's console); false when there is none.
bool WriteToConsole(const cc::Str& text);

}  // namespace wizard
