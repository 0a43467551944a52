// The setup without a window (/S): every page's choice is its default or
// what the command line asks, the install runs with every question
// answered at once (wizard/silent_prompts.h), the finish page's script
// runs, and the program and readme are opened only when /RUN asks. The
// setup log says what happened; the result is the process exit code.
#pragma once

#include <functional>

#include "core/key_arr.h"
#include "core/str.h"
#include "runtime/command_line.h"

class InsForm;
class Platform;

namespace wizard {

// What a silent run needs of the system besides the platform.
struct SilentSystem {
  // Starts `commandLine` with its window hidden and waits for it; false
  // when it could not be started.
  std::function<bool(const cc::Str& commandLine)> runHiddenAndWait;
  // Restarts Windows.
  std::function<void()> restartWindows;
  // Tells whoever started the setup (its console) why the command line is
  // refused; may be empty.
  std::function<void(const cc::Str& problem)> tellRefusal;
};

// Runs the setup of the initialised `form` silently. Returns the exit code
// (wizard/exit_code.h): 0 installed; 1 the install failed (its reason in
// the log); 2 a run condition or the rights check refused the setup; 3 no
// valid page; 4 a choice of the command line the project does not have
// (nothing made); 3010 installed and a restart is needed (Windows is
// restarted unless /NORESTART). Every reason is written to the form's log.
int RunSilentSetup(InsForm& form, Platform& platform, const SetupCommandLine& command,
                   const SilentSystem& system);

// The text of "Ret.ErrorInfo", a language reference looked up first.
cc::Str ErrorInfoText(const cc::KeyArr& config);

}  // namespace wizard
