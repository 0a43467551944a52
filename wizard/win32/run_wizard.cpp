/*
 * Drives one setup run from its command line. RunWizard opens the optional extra log, initialises
 * InsForm, then takes one path: a bad command line is reported, /S runs silently with callbacks
 * for hidden processes, restart and refusals, and otherwise the window runs after the command
 * line's choices are prefilled. RunWindow builds the form with images from the payload, wires the
 * controller and an optional extension, runs the loop and turns the controller's result into the
 * exit code. Every path then logs that code and tears the form down.
 */
#include "wizard/win32/run_wizard.h"

#include <string>

#include "core/exceptions.h"
#include "platform/platform.h"
#include "runtime/extension_hook.h"
#include "runtime/ins_form.h"
#include "runtime/payload_loader.h"
#include "runtime/setup_log.h"
#include "runtime/startup.h"
#include "ui/win32/app.h"
#include "ui/win32/draw_actor.h"
#include "ui/win32/wizard_form.h"
#include "wizard/command_choices.h"
#include "wizard/exit_code.h"
#include "wizard/silent_setup.h"
#include "wizard/win32/extension_host.h"
#include "wizard/win32/finish_page.h"
#include "wizard/win32/responsive_wait.h"
#include "wizard/win32/wizard_controller.h"

namespace wizard {
namespace {

// Images of backgrounds and declared controls come from the payload by name.
cc::win::ImageLoader PayloadImages(Platform& platform, const cc::KeyArr& config) {
  // The loader holds references to platform and config; both outlive the form that uses it inside
  // RunWindow.
  return [&platform, &config](const cc::Str& name) -> HBITMAP {
    std::string bytes;
    // An empty name, a failed load or an empty file all give no image.
    if (name.IsEmpty() || !LoadPayloadFile(platform, &config, name, &bytes) || bytes.empty()) {
      return nullptr;
    }
    return cc::win::DrawActor::LoadImageBytes(bytes.data(), bytes.size());
  };
}

int RunWindow(Platform& platform, InsForm& logic) {
  // Stays kExitInstallFailed when the form cannot be built or an exception escapes.
  int code = kExitInstallFailed;
  try {
    cc::win::App app;
    cc::win::WizardForm form(logic);
    form.SetImageLoader(PayloadImages(platform, logic.Config()));
    if (form.Build()) {
      logic.PublishMainWindow(static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(form.Handle())));
      WizardController controller(form, logic, platform);
      WizardExtensionHost extensionHost(
          form, [&controller]() -> cc::win::Control* { return controller.CurrentPage(); });
      ExtensionHook extension(platform, logic.Config(), logic.Payload(), extensionHost, logic.Log());
      // Without a loaded extension the controller gets no notifier at all.
      if (extension.Load()) {
        controller.SetExtensionNotifier([&extension](int page, int event, uintptr_t control) {
          return extension.Notify(page, event, control);
        });
      }
      form.ApplyLoadDeclared();
      controller.Start();
      app.Run(&form);
      code = WizardExitCode(controller.End());
      // A success that left the restart flag set is reported as kExitRestartNeeded.
      if (code == kExitSuccess && logic.Config().GetBool(kRestartNeededKey, false)) code = kExitRestartNeeded;
      // The extension is unloaded while the window still exists.
      extension.Unload();
      form.DestroyHandle();
    }
  } catch (const cc::Exception& e) {
    // The message goes only to a debugger; the exit code stays a failure.
    OutputDebugStringA(e.what());
  }
  return code;
}

// The choices of the command line made before the wizard shows, so that
// its pages propose them; an empty text, or the problem.
cc::Str Prefill(InsForm& logic, Platform& platform, const SetupCommandLine& command) {
  // A bad language returns before any other choice is looked at.
  if (!command.language.IsNull()) {
    cc::Str problem = ApplyCommandLanguage(logic, platform, command.language);
    if (!problem.IsEmpty()) return problem;
  }
  if (!command.HasChoices()) return cc::Str();
  std::vector<SequencePage> pages = SequencePages(logic.Config());
  cc::Str problem = ChooseFromCommandLine(logic.Config(), logic.CurrentLang(), pages, command);
  // Pages are prefilled only when every choice was accepted.
  if (problem.IsEmpty()) PrefillPages(logic.Config(), command);
  return problem;
}

int BadCommandLine(InsForm& logic, const SetupCommandLine& command, const cc::Str& problem) {
  logic.Log().Write(cc::Str(u"Bad command line: ") + problem);
  bool told = WriteToConsole(cc::Str(u"setup: bad command line: ") + problem + cc::Str(u"\r\n"));
  // A message box appears only for a run with a window and no console to read the text.
  if (!command.silent && !told) {
    cc::Str text = cc::Str(u"Bad command line: ") + problem + cc::Str(u"\r\n\r\n") + SetupUsageText();
    MessageBoxW(nullptr, cc::win::Wide(text), L"Setup", MB_OK | MB_ICONERROR);
  }
  return kExitBadCommandLine;
}

}  // namespace

bool WriteToConsole(const cc::Str& text) {
  HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) {
    // When the parent has no console, attaching fails and nothing is written.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
  }
  // The console receives the text as UTF-8 bytes.
  std::string bytes = text.ToUtf8();
  DWORD written = 0;
  return WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0;
}

int RunWizard(Platform& platform, const SetupCommandLine& command,
              const std::function<void(InsForm&)>& afterInitialize) {
  EnableStartupPrivileges(platform);
  InsForm logic(platform);
  // True when no log file was asked for, else whether the extra log could be created.
  bool logOpened = command.logFile.IsNull() ||
                   logic.Log().AlsoWriteTo(*platform.files, platform.process, command.logFile);
  logic.Initialize();
  // The hook runs before any command-line check, so it sees the form even on a bad command line.
  if (afterInitialize) afterInitialize(logic);
  int code = kExitBadCommandLine;
  if (!logOpened) {
    code = BadCommandLine(logic, command,
                          cc::Str(u"the log file '/LOG=") + command.logFile + cc::Str(u"' cannot be created"));
  } else if (!command.Ok()) {
    code = BadCommandLine(logic, command, command.error);
  } else if (command.silent) {
    SilentSystem system;
    // Wraps the one-argument overload, so the program is found by the command line.
    system.runHiddenAndWait = [](const cc::Str& commandLine) { return RunHiddenAndWait(commandLine); };
    system.restartWindows = [&platform]() { RestartComputer(platform); };
    system.tellRefusal = [](const cc::Str& problem) {
      WriteToConsole(cc::Str(u"setup: bad command line: ") + problem + cc::Str(u"\r\n"));
    };
    code = RunSilentSetup(logic, platform, command, system);
  } else {
    cc::Str problem = Prefill(logic, platform, command);
    code = problem.IsEmpty() ? RunWindow(platform, logic) : BadCommandLine(logic, command, problem);
  }
  // Every branch reaches this, so the exit code is always logged before teardown.
  logic.Log().Line(u"Setup ends with exit code %d.", code);
  logic.Teardown();
  return code;
}

}  // namespace wizard
