// What the uninstaller does, without its window: find and check the record
// beside the program, and remove the installation it describes, reporting
// what could not be removed. The window (uninstaller/win32) and the silent
// mode both run these steps; the exit codes are the program's.
#pragma once

#include <vector>

#include "core/key_arr.h"
#include "core/str.h"

struct InstallSession;
class Platform;

// The uninstaller's exit codes.
inline constexpr int kUninstallerRemoved = 0;     // everything removed
inline constexpr int kUninstallerLeftBehind = 1;  // removed, something left (named in the log)
inline constexpr int kUninstallerCancelled = 2;   // the user said No or cancelled
inline constexpr int kUninstallerRefused = 3;     // no, damaged or foreign record, no entry
inline constexpr int kUninstallerBadUsage = 4;    // bad command line

// A record that may be acted on.
struct CheckedRecord {
  cc::KeyArr record{false, true};
  cc::Str record_path;  // "C:\\...\\unins.exe.dat"
  cc::Str app_folder;   // the folder it lies in, ending in "\\"
  cc::Str app_name;     // "Log.AppName"
};

// The record beside the program at `programPath` ("...\\unins.exe" ->
// "...\\unins.exe.dat").
cc::Str RecordBesideProgram(const cc::Str& programPath);

// Reads the record at `recordPath` and checks it as an install checks the
// record of an earlier installation (IsVouchedRecord: it names itself, and
// the installed-programs entry under HKEY_LOCAL_MACHINE exists, names the
// uninstaller in the record's folder and holds the digest of the record
// as written). True with `*out` filled; false
// with `*why` saying what is wrong (no record, not a record, not this
// installation's) for the user and the log.
bool LoadCheckedRecord(Platform& platform, const cc::Str& recordPath, CheckedRecord* out, cc::Str* why);

// The end of a removal.
struct RemovalOutcome {
  int exit_code = kUninstallerRemoved;
  // Files and folders that stayed although the record says to remove them
  // (each registered for removal at the next restart).
  std::vector<cc::Str> left_behind;
  // Why the removal stopped (with kUninstallerCancelled), else empty.
  cc::Str error;
};

// Removes the installation: DoUninstall with the shared-file question when
// `askShared` (a silent run keeps shared files), then the application
// folder when nothing is left in it. Every file, link, service program,
// uninstaller or record that the record says to remove and that is still
// there is logged ("Left behind:%s") and registered for removal at restart,
// and then the application folder too; exit code 1 then. A cancelled
// shared-file question or Abort gives exit code 2 with `error` set.
// `deferred` (may be empty) is a file that cannot go yet because the
// program it holds still runs (the original uninstaller, which the working
// copy waits for): it does not count as left behind; RemoveDeferred takes it.
RemovalOutcome RemoveInstallation(InstallSession& session, const CheckedRecord& checked, bool askShared,
                                  const cc::Str& deferred = cc::Str(u""));

// Once the program that held `deferred` has ended: deletes it (a few tries
// while the system lets go of it), then the record's folders and the
// application folder that are empty now. What still stays is logged and
// registered for removal at restart. Returns whether `deferred` is gone.
bool RemoveDeferred(InstallSession& session, const CheckedRecord& checked, const cc::Str& deferred);
