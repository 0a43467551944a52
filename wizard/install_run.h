// One install run as the setup makes it, with the wizard's installing page
// or without any window (/S): the engine on the setup's payload and
// results, an earlier installation removed through its record, and what a
// run that stopped before its files were all in place made taken away
// again.
#pragma once

#include "core/key_arr.h"

class PayloadArchive;
class Platform;
class Progress;
class Prompts;
class SetupLog;

namespace wizard {

// Runs RunInstall with `phase`, `progress` and `prompts` lent to `platform`
// for the run. Returns RunInstall's result; a failed or cancelled run
// leaves its reason in "Ret.ErrorInfo".
bool RunSetupInstall(Platform& platform, cc::KeyArr& config, PayloadArchive* archive, SetupLog& log,
                     Progress& progress, Prompts& prompts, int phase);

}  // namespace wizard
