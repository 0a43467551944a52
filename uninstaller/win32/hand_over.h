// Running from the folder it removes: Windows cannot delete a program that
// runs. The uninstaller that the system starts copies itself into a new
// folder under the temporary folder, starts the copy with the record's path
// and waits for the copy to report its exit code; the copy does the work,
// reports, waits for the original to end, removes it too and arranges its
// own removal. The caller of the original (a script running "/S") thus
// gets the real exit code. Windows flavour only.
#pragma once

#include <cstdint>

#include "core/str.h"
#include "uninstaller/uninstall_options.h"

class Platform;

namespace uninstaller {

// Starts the working copy for `recordPath` and waits for its report. True
// with `*exitCode` (the copy's, or kUninstallerLeftBehind when it ended
// without reporting); false with `*why` when no copy could be started
// (nothing was removed then).
bool HandOverToCopy(const UninstallOptions& options, const cc::Str& recordPath, int* exitCode, cc::Str* why);

// The copy's side: tells the original its exit code, once.
class OriginalLink {
 public:
  explicit OriginalLink(const UninstallOptions& options) : parent_(options.parent), report_(options.report) {}
  ~OriginalLink();
  OriginalLink(const OriginalLink&) = delete;
  OriginalLink& operator=(const OriginalLink&) = delete;

  bool HasOriginal() const { return parent_ != 0; }
  // Sends `exitCode` (later calls do nothing).
  void Report(int exitCode);
  // Waits at most `ms` for the original process to end.
  bool WaitForOriginal(int ms);

 private:
  uint64_t parent_;
  uint64_t report_;
};

// The running copy and its folder go at the next restart (the folder after
// whatever else is in it).
void ArrangeOwnRemoval(Platform& platform);

}  // namespace uninstaller
