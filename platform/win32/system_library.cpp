#include "platform/win32/system_library.h"

#include <string>

namespace {

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

std::wstring SystemFolderPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  std::wstring path(folder, length);
  if (path.back() != L'\\') path += L'\\';
  return path + name;
}

// System libraries that the system's own libraries load by name while the
// setup runs (the common controls load the theme library when the first
// window is made, and so on). Loaded from System32 first thing, each is
// then found already loaded by its name, never looked for beside the setup.
constexpr const wchar_t* kPreloaded[] = {
    L"uxtheme.dll", L"dwmapi.dll",   L"propsys.dll",  L"cryptbase.dll", L"userenv.dll",
    L"setupapi.dll", L"apphelp.dll", L"oleacc.dll",   L"clbcatq.dll",   L"version.dll",
    L"msimg32.dll",  L"riched20.dll", L"msftedit.dll", L"ntmarta.dll",  L"profapi.dll",
};

}  // namespace

bool RestrictLibrarySearch() {
  const bool restricted = RestrictSearchPath();
  // A library missing on this system is simply not there to plant either.
  for (const wchar_t* name : kPreloaded) LoadSystemLibrary(name);
  return restricted;
}

bool RestrictSearchPath() {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto setDefault = kernel == nullptr ? nullptr
                                      : reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
                                            GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return true;
  return SetDllDirectoryW(L"") != FALSE;
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
  const std::wstring path = SystemFolderPath(name);
  if (path.empty()) return nullptr;
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Systems without the search flags refuse them as an invalid parameter:
  // the library's own folder, System32, is then searched first for the
  // libraries it needs.
  if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
    module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  return module;
}
