#include "uninstaller/win32/run_uninstaller.h"

#include <windows.h>

#include <vector>

#include "install/install_session.h"
#include "install/uninstall_record.h"
#include "platform/file_helpers.h"
#include "platform/lent_seams.h"
#include "platform/platform.h"
#include "platform/system_helpers.h"
#include "platform/win32/win32_progress.h"
#include "runtime/ins_form.h"
#include "runtime/setup_log.h"
#include "ui/win32/control.h"
#include "uninstaller/silent_prompts.h"
#include "uninstaller/uninstall_flow.h"
#include "uninstaller/uninstall_options.h"
#include "uninstaller/uninstall_texts.h"
#include "uninstaller/win32/hand_over.h"
#include "uninstaller/win32/uninstall_window.h"

namespace uninstaller {
namespace {

using cc::Str;

constexpr char16_t kUsage[] =
    u"usage: unins.exe [/S] [/LOG=FILE]\r\n\r\n"
    u"/S\tremove without a window and without questions\r\n"
    u"/LOG=FILE\twrite what is removed to FILE";

bool AsksForSilence(const std::vector<Str>& args) {
  for (const Str& arg : args) {
    if (arg.Equals(Str(u"/S"), true)) return true;
  }
  return false;
}

// The project may ask for the setup's log beside the program; beside the
// uninstaller that file would keep the application folder (or the copy's
// folder) from going. The uninstaller logs only where /LOG= says.
void DropLogBesideProgram(Platform& platform, InsForm& logic) {
  if (!logic.Log().IsOpen()) return;
  logic.Log().Close();
  DeleteFileForced(*platform.files, GetModulePath(*platform.system, false) + Str(u".log"));
}

// The removal with its window or silently; the original (when there is
// one) learns the exit code before its own file is removed.
int RemoveWithOrWithoutWindow(Platform& platform, InsForm& logic, const UninstallOptions& options,
                              const CheckedRecord& checked, OriginalLink& original) {
  cc::KeyArr& config = logic.Config();
  UseRecordLanguage(config, checked.record);
  AddEngineTextDefaults(config);
  InstallSession session(platform, config, nullptr, logic.Log());
  const Str deferred = original.HasOriginal() ? checked.app_folder + Str(kUninstallerFileName) : Str(u"");
  auto work = [&](Progress& progress, Prompts& prompts) {
    LentSeams lent(platform, progress, prompts);
    RemovalOutcome outcome = RemoveInstallation(session, checked, !options.silent, deferred);
    logic.Log().Line(u"Uninstall ends with exit code %d.", outcome.exit_code);
    original.Report(outcome.exit_code);
    if (!deferred.IsEmpty() && outcome.exit_code != kUninstallerCancelled) {
      // The original ends once it has the report.
      original.WaitForOriginal(30000);
      RemoveDeferred(session, checked, deferred);
    }
    return outcome;
  };
  if (options.silent) {
    Win32Progress progress;
    SilentPrompts prompts(logic.Log());
    return work(progress, prompts).exit_code;
  }
  const int code = RunUninstallWindow(platform, logic, checked.app_name, work);
  if (code == kUninstallerCancelled) logic.Log().Write(Str(u"Uninstall cancelled by the user."));
  return code;
}

}  // namespace

int RunUninstaller(Platform& platform, const Str& commandLine) {
  std::vector<Str> args = SplitCommandLine(commandLine);
  if (!args.empty()) args.erase(args.begin());
  UninstallOptions options;
  Str error;
  const bool parsed = ParseUninstallOptions(args, &options, &error);
  InsForm logic(platform);
  if (parsed && !options.log_path.IsEmpty()) {
    logic.Log().Open(*platform.files, platform.process, options.log_path);
  }
  logic.Initialize();
  if (options.log_path.IsEmpty()) DropLogBesideProgram(platform, logic);
  OriginalLink original(options);
  if (!parsed) {
    logic.Log().Line(u"Bad command line: %s", error);
    if (!AsksForSilence(args)) {
      const Str text = error + Str(u"\r\n\r\n") + Str(kUsage);
      MessageBoxW(nullptr, cc::win::Wide(text), L"Uninstall", MB_OK | MB_ICONERROR);
    }
    return kUninstallerBadUsage;
  }
  const bool isCopy = !options.record_path.IsEmpty();
  const Str recordPath = isCopy ? options.record_path : RecordBesideProgram(GetModulePath(*platform.system, false));
  CheckedRecord checked;
  Str why;
  int code = kUninstallerRefused;
  if (!LoadCheckedRecord(platform, recordPath, &checked, &why)) {
    logic.Log().Line(u"Refused: %s", why);
    if (!options.silent) ShowRefusal(logic, why);
  } else if (!isCopy) {
    // The copy writes the log from here on (a log file has one writer);
    // the original only passes the copy's exit code on.
    logic.Log().Close();
    if (HandOverToCopy(options, recordPath, &code, &why)) return code;
    // Rare (no temporary folder, no process): the removal runs here, and
    // the running uninstaller is left for the restart. The log stays
    // closed: the run is reported by its exit code and its window.
    code = RemoveWithOrWithoutWindow(platform, logic, options, checked, original);
  } else {
    code = RemoveWithOrWithoutWindow(platform, logic, options, checked, original);
  }
  original.Report(code);
  if (isCopy) ArrangeOwnRemoval(platform);
  logic.Teardown();
  return code;
}

}  // namespace uninstaller
