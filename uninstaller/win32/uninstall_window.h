// The uninstaller's window: the setup's frame (colours, top bar and images
// as the project declares them) around three pages: the question (Yes/No,
// No the default), the progress of the removal, and the result with one
// button to close. Windows flavour only.
#pragma once

#include <functional>

#include "uninstaller/uninstall_flow.h"

class InsForm;
class Platform;
class Progress;
class Prompts;

namespace uninstaller {

// The removal itself, run on the window's thread once the user said Yes:
// it reports through `progress` and asks through `prompts`.
using RemovalWork = std::function<RemovalOutcome(Progress& progress, Prompts& prompts)>;

// Shows the window until the user closes it and returns the exit code:
// kUninstallerCancelled for No (or the close box before the removal),
// else the outcome's. `appName` names the application in the texts.
// Returns kUninstallerRefused when the window cannot be made.
int RunUninstallWindow(Platform& platform, InsForm& logic, const cc::Str& appName, const RemovalWork& work);

// A refusal shown in a message box (caption and text in the current
// language, the reason below).
void ShowRefusal(InsForm& logic, const cc::Str& reason);

}  // namespace uninstaller
