#include "wizard/silent_setup.h"

#include <vector>

#include "install/install_driver.h"
#include "install/page_text.h"
#include "platform/csidl.h"
#include "platform/file_helpers.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/progress.h"
#include "platform/shell.h"
#include "platform/system_helpers.h"
#include "runtime/ins_form.h"
#include "runtime/lang_text.h"
#include "runtime/setup_log.h"
#include "wizard/command_choices.h"
#include "wizard/exit_code.h"
#include "wizard/finish_actions.h"
#include "wizard/install_outcome.h"
#include "wizard/install_run.h"
#include "wizard/page_ids.h"
#include "wizard/silent_prompts.h"

namespace wizard {

namespace {

// ShellExecute's SW_SHOWNORMAL: what /RUN opens is meant to be seen.
constexpr int kShowNormal = 1;
// The readme opens this long after the program, as on the finish page.
constexpr int kReadmeDelayMs = 2000;

// Nothing to show: the engine writes its status lines to the log itself.
class SilentProgress : public Progress {
 public:
  void SetStatus(const cc::Str&) override {}
  void SetDetail(const cc::Str&) override {}
  void SetBar(int) override {}
  void AddStatusLine(const cc::Str&) override {}
  void PumpMessages() override {}
};

const SequencePage* FindPage(const std::vector<SequencePage>& pages, int typeId) {
  for (const SequencePage& page : pages) {
    if (page.typeId == typeId) return &page;
  }
  return nullptr;
}

// An error text on one log line: its paragraphs joined by a blank.
cc::Str OneLine(cc::Str text) {
  text.Replace(u"\r\n\r\n", u" ");
  text.Replace(u"\r\n", u" ");
  text.Replace(u"\n", u" ");
  return text;
}

int Refuse(SetupLog& log, const SilentSystem& system, const cc::Str& problem) {
  log.Write(cc::Str(u"Bad command line: ") + problem);
  if (system.tellRefusal) system.tellRefusal(problem);
  return kExitBadCommandLine;
}

// Opens a file the finish page names, as its Finish would.
bool OpenFinishFile(Platform& platform, cc::KeyArr& config, SetupLog& log, const cc::Str& value) {
  cc::Str path = ResolveFinishPath(value, config, platform);
  log.Line(u"ShellExecute:%s", path);
  if (path.IsEmpty() || !FileExists(*platform.files, path)) return false;
  return platform.shell->Execute(cc::Str(u"open"), path, cc::Str(), cc::Str(), kShowNormal);
}

void RunFinishScript(Platform& platform, cc::KeyArr& config, SetupLog& log, const SequencePage& finish,
                     const SilentSystem& system) {
  cc::Str text = config.Get(finish.keyBase + cc::Str(u".Bat"));
  if (text.IsEmpty()) return;
  cc::Str folder = config.Get(u"Ret.Location.Path");
  ScriptPlan plan = PlanScript(config.GetInt(finish.keyBase + cc::Str(u".BatTy"), 0), folder,
                               GetSpecialFolder(*platform.system, kCsidlSystem));
  if (!WriteScriptFile(platform, plan.file, FillScriptText(text, folder))) {
    log.Line(u"Script not written:%s", plan.file);
    return;
  }
  if (!system.runHiddenAndWait || !system.runHiddenAndWait(plan.commandLine)) {
    log.Line(u"Script not started:%s", plan.commandLine);
  }
  DeleteFileForced(*platform.files, plan.file);
}

// The finish page's Finish with its default choices: the script; then the
// restart when the page chooses one (only a forced one is carried out);
// else, under /RUN, the program and the readme. Returns the exit code of a
// successful install: 3010 whenever the page chooses a restart.
int Finish(Platform& platform, cc::KeyArr& config, SetupLog& log, const SequencePage& finish,
           const SetupCommandLine& command, const SilentSystem& system) {
  RunFinishScript(platform, config, log, finish, system);
  if (finish.flags & kFinishShowRestart) {
    // A forced restart is part of the installation; an offered one the
    // wizard confirms with the user first, and nobody is there to confirm
    // it: a restart unasked could lose other users' work.
    bool forced = (finish.flags & kFinishForcedRestart) != 0;
    if (forced && !command.noRestart) {
      log.Write(cc::Str(u"Windows must restart to finish the installation; restarting now."));
      if (system.restartWindows) system.restartWindows();
    } else {
      log.Write(cc::Str(forced ? u"Windows must restart to finish the installation; not restarted (/NORESTART)."
                               : u"The setup advises a restart; not restarted without a confirmation."));
    }
    return kExitRestartNeeded;
  }
  if (!command.run) return kExitSuccess;
  bool launched = false;
  if (finish.flags & (kFinishAlwaysLaunch | kFinishShowLaunch)) {
    launched = OpenFinishFile(platform, config, log, config.Get(finish.keyBase + cc::Str(u".Launch")));
  }
  if (finish.flags & kFinishShowReadme) {
    const cc::Str lang = CurrentLanguage(config);
    cc::Str value = config.Get(LangKey(lang, finish.keyBase + cc::Str(u".Readme")));
    if (launched && platform.process) platform.process->Sleep(kReadmeDelayMs);
    OpenFinishFile(platform, config, log, value);
  }
  return kExitSuccess;
}

}  // namespace

cc::Str ErrorInfoText(const cc::KeyArr& config) {
  cc::Str error = config.Get(u"Ret.ErrorInfo");
  if (error.StartsWith(u".s.")) {
    cc::Str text = PageText(config, error);
    if (!text.IsEmpty()) return text;
  }
  return error;
}

int RunSilentSetup(InsForm& form, Platform& platform, const SetupCommandLine& command,
                   const SilentSystem& system) {
  SetupLog& log = form.Log();
  cc::KeyArr& config = form.Config();
  if (!command.language.IsNull()) {
    cc::Str problem = ApplyCommandLanguage(form, platform, command.language);
    if (!problem.IsEmpty()) return Refuse(log, system, problem);
  }
  std::vector<SequencePage> pages = SequencePages(config);
  cc::Str problem = ChooseFromCommandLine(config, form.CurrentLang(), pages, command);
  if (!problem.IsEmpty()) return Refuse(log, system, problem);
  if (pages.empty()) {
    log.Write(cc::Str(u"The setup has no valid page; nothing to do."));
    return kExitNoValidPage;
  }
  if (!form.CheckBeforeFirstPage()) {
    log.Write(cc::Str(u"Setup cannot run here: ") + OneLine(ErrorInfoText(config)));
    return kExitCanceled;
  }
  if (FindPage(pages, kInsingPage)) {
    SilentProgress progress;
    SilentPrompts prompts(log);
    bool ran = RunSetupInstall(platform, config, form.Payload().archive(), log, progress, prompts, kInstallPhase);
    config.SetBool(u"Ret.CancelEnd", true);
    if (!ran) {
      log.Write(cc::Str(u"Installation failed: ") + OneLine(ErrorInfoText(config)));
      return kExitInstallFailed;
    }
    const SequencePage* insing = FindPage(pages, kInsingPage);
    cc::Str before = config.Get(insing->keyBase + cc::Str(u".editLaunchfile0"));
    if (!before.IsEmpty()) {
      // It is shown and waited for without a limit: nobody would end it.
      log.Line(u"Not started without a window:%s", before);
    }
  }
  const SequencePage* finish = FindPage(pages, kFinishPage);
  return finish ? Finish(platform, config, log, *finish, command, system) : kExitSuccess;
}

}  // namespace wizard
