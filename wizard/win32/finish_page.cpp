/*
 * The last wizard page. Loading it shows or hides the readme and launch boxes and the restart
 * radios by the page flags, and after a late cancel it shows the cancel text and offers nothing.
 * Leaving forward acts once: it writes and runs the page's script, then either restarts the
 * computer (asking, or with a notice when forced) and starts nothing, or launches the program and
 * opens the readme. ApplyRestartChoice keeps the boxes in step with the restart radio.
 */
#include "wizard/win32/finish_page.h"

#include "platform/csidl.h"
#include "platform/file_helpers.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/system_helpers.h"
#include "runtime/lang_text.h"
#include "runtime/setup_log.h"
#include "ui/win32/wizard_form.h"
#include "wizard/exit_code.h"
#include "wizard/finish_actions.h"
#include "wizard/install_outcome.h"
#include "wizard/page_ids.h"
#include "wizard/win32/responsive_wait.h"

namespace wizard {

using cc::Str;

namespace {

// The readme opens this long after the program, in steps that pump.
constexpr int kReadmeDelaySteps = 20;
// 20 steps of 100 ms give about 2 seconds, with window messages pumped between so the form still
// responds.
constexpr int kReadmeDelayStepMs = 100;
// The shutdown reason of a restart the setup asks for (planned, application
// installation).
constexpr DWORD kRestartReason = 0x80020003;

}  // namespace

void RestartComputer(Platform& platform) {
  // A clear high bit in GetVersion marks the NT family, where the shutdown privilege must be
  // enabled. If the forced reboot fails, a plain reboot with reason 0 is tried.
  if (GetVersion() < 0x80000000 && platform.process) platform.process->EnablePrivilege(u"SeShutdownPrivilege");
  if (!ExitWindowsEx(EWX_REBOOT | EWX_FORCE, kRestartReason)) ExitWindowsEx(EWX_REBOOT, 0);
}

FinishPage::FinishPage(WizardContext& context, const Str& keyBase) : FunctionPage(kFinishPage, context, keyBase) {
  BuildControls();
}

void FinishPage::BuildControls() {
  labInfo_->SetBounds(3, 1, 595, 47);
  chkReadme_ = AddControl<cc::win::CheckBox>(u"chkReadme", 5, 57, 600, 17);
  chkReadme_->SetChecked(true);
  chkLaunch_ = AddControl<cc::win::CheckBox>(u"chkLaunch", 5, 80, 600, 17);
  chkLaunch_->SetChecked(true);
  labReboot_ = AddControl<cc::win::Label>(u"labReboot", 5, 120, 595, 30,
                                          cc::win::kAnchorTop | cc::win::kAnchorLeft | cc::win::kAnchorRight);
  labReboot_->SetText(Str(u"Reboot"));
  radYes_ = AddControl<cc::win::RadioButton>(u"radYes", 5, 150, 600, 17);
  radYes_->ModifyStyle(cc::win::kStyleWindow, 0, WS_GROUP);
  radYes_->SetChecked(true);
  radNo_ = AddControl<cc::win::RadioButton>(u"radNo", 5, 168, 600, 17);
  radYes_->Click.Add(this, &FinishPage::OnRestartClick);
  radNo_->Click.Add(this, &FinishPage::OnRestartClick);
}

bool FinishPage::LoadPage(int mode) {
  AddFlags(cc::win::kPageNoBackEnable | cc::win::kPageNoCancelEnable);
  // Visibility and enabling are set up again only when the page is created or the language
  // changes.
  if (mode == kLoadCreated || mode == kLoadLanguageChanged || LanguageChanged()) {
    chkReadme_->SetVisible(HasFlag(kFinishShowReadme));
    chkLaunch_->SetVisible(HasFlag(kFinishShowLaunch));
    bool restart = HasFlag(kFinishShowRestart);
    labReboot_->SetVisible(restart);
    radYes_->SetVisible(restart);
    radNo_->SetVisible(restart);
    chkLaunch_->SetEnabled(!HasFlag(kFinishAlwaysLaunch));
    if (HasFlag(kFinishAlwaysLaunch)) chkLaunch_->SetChecked(true);
    bool forced = HasFlag(kFinishForcedRestart);
    radYes_->SetEnabled(!forced);
    radNo_->SetEnabled(!forced);
    // A forced restart fixes Yes and disables both radios, so Restart shows a notice and restarts
    // without asking.
    if (forced) {
      radYes_->SetChecked(true);
      radNo_->SetChecked(false);
    }
    // Run last, so the boxes follow the final radio state.
    ApplyRestartChoice();
  }
  if (mode == kLoadByNext && Context().platform.shell) {
    Context().platform.shell->NotifyChange(kChangeAssocChanged, kChangeFlagFlushNoWait, Str());
  }
  // Either key counts, and it is read again on each load.
  canceledLate_ = Config().GetBool(u"Ret.Canceled", false) || Config().GetBool(u"Ret.Canceling", false);
  if (canceledLate_) ShowCanceledLate();
  return true;
}

// The install did not end the way the user wanted: no success text (the
// page's declared text is left out) and nothing offered to start.
void FinishPage::ShowCanceledLate() {
  labInfo_->SetConfigName(Str(u""));
  labInfo_->SetText(CanceledLateText(Config(), LangCode()));
  for (cc::win::CheckBox* box : {chkLaunch_, chkReadme_}) {
    box->SetChecked(false);
    box->Hide();
  }
}

void FinishPage::OnRestartClick(cc::win::Control*, cc::win::EventArgs&) { ApplyRestartChoice(); }

void FinishPage::ApplyRestartChoice() {
  // Hidden radios never mean a restart, so the boxes stay usable.
  bool restart = radYes_->Visible() && radYes_->Checked();
  chkReadme_->SetEnabled(!restart);
  chkLaunch_->SetEnabled(!restart && !HasFlag(kFinishAlwaysLaunch));
  // After a late cancel the boxes stay unchecked whatever the radio shows.
  if (!canceledLate_) {
    chkReadme_->SetChecked(!restart);
    chkLaunch_->SetChecked(!restart);
  }
}

bool FinishPage::LeavePage(int direction) {
  if (direction != 1) return true;
  // Finish and the close box both end here; the actions run once.
  if (finished_) return true;
  finished_ = true;
  // The script runs before any restart, but not after a late cancel.
  if (!canceledLate_) RunScript();
  if (Restart()) return true;
  if (canceledLate_) return true;
  bool launched = false;
  if (HasFlag(kFinishAlwaysLaunch) || (chkLaunch_->Visible() && chkLaunch_->Checked())) launched = Launch();
  if (chkReadme_->Visible() && chkReadme_->Checked()) OpenReadme(launched);
  return true;
}

void FinishPage::RunScript() {
  Str text = Config().Get(KeyOf(u".Bat"));
  if (text.IsEmpty()) return;
  Platform& platform = Context().platform;
  Str folder = Config().Get(u"Ret.Location.Path");
  Str system = GetSpecialFolder(*platform.system, kCsidlSystem);
  ScriptPlan plan = PlanScript(Config().GetInt(KeyOf(u".BatTy"), 0), folder, system);
  if (!WriteScriptFile(platform, plan.file, FillScriptText(text, folder))) {
    Log().Line(u"Script not written:%s", plan.file);
    return;
  }
  // An empty system folder counts as not started. The script file is deleted either way.
  if (system.IsEmpty() || !RunHiddenAndWait(plan.program, plan.commandLine)) Log().Line(u"Script not started:%s", plan.commandLine);
  DeleteFileForced(*platform.files, plan.file);
}

bool FinishPage::Restart() {
  if (!radYes_->Visible() || !radYes_->Checked()) return false;
  // The flag is set before any dialog, so it stays set even if the user answers No.
  Config().SetBool(kRestartNeededKey, true);
  HWND owner = Form().Handle();
  if (radYes_->Enabled()) {
    Str text = PageText(u".s.i.Var.RebootMsg");
    Str caption = PageText(u".s.c.Var.QTitle");
    int answer = MessageBoxW(owner, cc::win::Wide(text), cc::win::Wide(caption), MB_YESNO | MB_ICONQUESTION);
    // Any other answer ends the setup now, without starting anything.
    if (answer == IDYES) RestartComputer(Context().platform);
    return true;
  }
  Str text = PageText(u".s.i.Var.FRebootMsg");
  Str caption = PageText(u".s.c.Var.ITitle");
  MessageBoxW(owner, cc::win::Wide(text), cc::win::Wide(caption), MB_OK | MB_ICONEXCLAMATION);
  RestartComputer(Context().platform);
  return true;
}

bool FinishPage::Launch() { return OpenResolved(Config().Get(KeyOf(u".Launch"))); }

void FinishPage::OpenReadme(bool afterLaunch) {
  Str value = Config().Get(LangKey(LangCode(), KeyOf(u".Readme")));
  Str readme = ResolveFinishPath(value, Config(), Context().platform);
  // The delay applies only when the program was started and the readme exists, so the readme opens
  // after it.
  if (afterLaunch && !readme.IsEmpty() && FileExists(*Context().platform.files, readme)) {
    for (int step = 0; step < kReadmeDelaySteps; ++step) {
      PumpWindowMessages();
      Sleep(kReadmeDelayStepMs);
    }
  }
  OpenResolved(value);
}

bool FinishPage::OpenResolved(const Str& value) {
  Platform& platform = Context().platform;
  Str path = ResolveFinishPath(value, Config(), platform);
  // Logged before the check, so empty or missing paths show in the log. True only means
  // ShellExecuteW was called.
  Log().Line(u"ShellExecute:%s", path);
  if (path.IsEmpty() || !FileExists(*platform.files, path)) return false;
  ShellExecuteW(Handle(), L"open", cc::win::Wide(path), nullptr, nullptr, SW_SHOWNORMAL);
  return true;
}

}  // namespace wizard
