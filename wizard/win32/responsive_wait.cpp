/*
 * Keeps the setup's windows answering while a started program runs. WaitResponsive sleeps on the
 * handle and on the message queue together and pumps whenever messages arrive; both launch helpers
 * wait through it and then close their handles.
 */
#include "wizard/win32/responsive_wait.h"

#include <string>

#include "ui/win32/app.h"
#include "ui/win32/control.h"

namespace wizard {

bool PumpWindowMessages() {
  // When an App exists, its own pump handles the messages.
  if (cc::win::App* app = cc::win::App::Current()) return app->PumpPendingMessages();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit is posted again so the main loop still sees it and ends.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

bool WaitResponsive(HANDLE handle) {
  for (;;) {
    DWORD woke = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) return true;
    // Any result other than a signal or waiting input is a failure and ends the wait.
    if (woke != WAIT_OBJECT_0 + 1) return false;
    if (!PumpWindowMessages()) return false;
  }
}

bool OpenAndWait(HWND owner, const cc::Str& file, int show) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  // No error box: a setup that waits must not be stopped by one.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.hwnd = owner;
  info.lpVerb = L"open";
  info.lpFile = cc::win::Wide(file);
  info.nShow = show;
  if (!ShellExecuteExW(&info)) return false;
  if (info.hProcess != nullptr) {
    // The wait's result is not checked: once the program started, the call reports true.
    WaitResponsive(info.hProcess);
    CloseHandle(info.hProcess);
  }
  return true;
}

bool RunHiddenAndWait(const cc::Str& commandLine) { return RunHiddenAndWait(cc::Str(), commandLine); }

bool RunHiddenAndWait(const cc::Str& program, const cc::Str& commandLine) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into its command line.
  std::wstring command(cc::win::Wide(commandLine));
  std::wstring application(program.IsNull() ? L"" : cc::win::Wide(program));
  if (!CreateProcessW(program.IsNull() ? nullptr : application.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  WaitResponsive(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace wizard
