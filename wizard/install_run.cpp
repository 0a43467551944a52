#include "wizard/install_run.h"

#include "install/cancel_rollback.h"
#include "install/install_driver.h"
#include "install/install_session.h"
#include "platform/lent_seams.h"
#include "platform/platform.h"
#include "runtime/setup_log.h"
#include "uninstall/earlier_installation.h"
#include "wizard/install_outcome.h"

namespace wizard {

bool RunSetupInstall(Platform& platform, cc::KeyArr& config, PayloadArchive* archive, SetupLog& log,
                     Progress& progress, Prompts& prompts, int phase) {
  RunFootprint watch(progress, *platform.files);
  LentSeams lent(platform, watch, prompts);
  // An error page shows only this run's error.
  if (phase == kInstallPhase) config.Remove(u"Ret.ErrorInfo");
  InstallSession session(platform, config, archive, log);
  EnableEarlierInstallationRemoval(session);
  bool ran = RunInstall(session, phase);
  // Stopped before its files were all in place, by Cancel or by a folder
  // or file that could not be made: no record names what it created, so
  // it goes now.
  if (phase == kInstallPhase && !ran && !session.files_in_place) {
    bool canceled = ClassifyInstall(ran, config) == InstallOutcome::kCanceledInFiles;
    log.Write(cc::Str(canceled ? u"Installation cancelled during the copy; removing what this run created."
                               : u"Installation failed before its files were in place; removing what this run created."));
    RollBackStoppedRun(*platform.files, log, session.record, watch);
    if (canceled) StoreCanceledError(config);
  }
  return ran;
}

}  // namespace wizard
