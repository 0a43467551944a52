// The uninstaller's entry point: the system's ANSI converter, the Win32
// platform, then the uninstaller from its command line.
#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "uninstaller/win32/run_uninstaller.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  InstallWin32AnsiConverter();
  std::unique_ptr<Platform> platform = CreateWin32Platform();
  return uninstaller::RunUninstaller(*platform,
                                     cc::Str(reinterpret_cast<const char16_t*>(GetCommandLineW())));
}
