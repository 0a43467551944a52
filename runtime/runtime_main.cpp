// The setup runtime's entry point: the system's ANSI converter, the Win32
// platform, the command line, then the setup: silent (/S) or with its
// window (start-up, the wizard frame in the application's loop, teardown).
#include <windows.h>

#include <cstdio>
#include <memory>

#include "core/key_arr.h"
#include "platform/platform.h"
#include "platform/win32/system_library.h"
#include "platform/win32/win32_platform.h"
#include "runtime/command_line.h"
#include "runtime/ins_form.h"
#include "runtime/payload_loader.h"
#include "ui/win32/control.h"
#include "wizard/win32/run_wizard.h"

namespace {

// One line for whoever started the program from a console (the end-to-end
// tests do); a GUI program without a console has nowhere to write it.
void ReportStartUp(bool resourceFound, uint32_t status, const cc::KeyArr& config,
                   const LoadedPayload& payload) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  char line[160];
  int length = std::snprintf(line, sizeof line,
                             "velmora-runtime: payload %s, status 0x%X, %d entries, "
                             "%d configuration keys\n",
                             resourceFound ? "found" : "missing", static_cast<unsigned>(status),
                             PayloadEntryCount(payload.archive()), config.Count());
  DWORD written = 0;
  if (length > 0) WriteFile(out, line, static_cast<DWORD>(length), &written, nullptr);
}

// /? shows the usage on the console the setup was started from, else in a
// message box (never under /S, which shows no window).
int ShowUsage(bool silent) {
  cc::Str usage = SetupUsageText();
  if (!wizard::WriteToConsole(usage) && !silent) {
    MessageBoxW(nullptr, cc::win::Wide(usage), L"Setup", MB_OK | MB_ICONINFORMATION);
  }
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
  // Before anything loads a library by name: the setup's own folder is
  // often a downloads folder, where anyone can leave a library.
  RestrictLibrarySearch();
  InstallWin32AnsiConverter();
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  SetupCommandLine command = ParseSetupCommandLine(cc::Str(reinterpret_cast<const char16_t*>(arguments)));
  if (command.help && command.Ok()) return ShowUsage(command.silent);
  std::unique_ptr<Platform> platform = CreateWin32Platform();

  return wizard::RunWizard(*platform, command, [](InsForm& form) {
    ReportStartUp(form.PayloadResourceFound(), form.PayloadStatus(), form.Config(), form.Payload());
  });
}
