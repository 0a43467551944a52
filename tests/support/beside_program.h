// Files the build puts near a test program (the test extension libraries,
// the PE fixtures) are found from the program's own folder: CMake gives their
// place relative to it, so the test runs wherever the tree lies (a moved
// checkout, another machine's folder, a copied build).
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <string>

namespace test_support {

#ifdef _WIN32
// The path of RELATIVE (forward slashes allowed) taken from the folder of
// the running program; empty when the program's own path is not available.
inline std::wstring BesideThisProgram(const char* relative) {
  std::wstring self(32768, L'\0');
  DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  if (length == 0 || length >= self.size()) return std::wstring();
  self.resize(length);
  std::wstring path = self.substr(0, self.find_last_of(L"\\/") + 1);
  for (const char* c = relative; *c != '\0'; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
  return path;
}
#else
// The path of RELATIVE taken from the folder of the running program; empty
// when the program's own path is not available.
inline std::string BesideThisProgram(const char* relative) {
  std::string self(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
  if (length <= 0 || static_cast<size_t>(length) >= self.size()) return std::string();
  self.resize(static_cast<size_t>(length));
  return self.substr(0, self.rfind('/') + 1) + relative;
}
#endif

}  // namespace test_support
