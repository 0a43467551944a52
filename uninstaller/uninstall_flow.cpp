#include "uninstaller/uninstall_flow.h"

#include <string>
#include <vector>

#include "install/earlier_record_trust.h"
#include "install/full_path.h"
#include "install/install_session.h"
#include "install/uninstall_record.h"
#include "platform/file_helpers.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "runtime/setup_log.h"
#include "uninstall/uninstall_driver.h"
#include "uninstall/uninstall_run.h"

namespace {

bool Refuse(cc::Str* why, const cc::Str& text) {
  *why = text;
  return false;
}

// Adds `path` to the outcome when it is a full path that still exists.
void NoteIfLeft(InstallSession& session, const cc::Str& path, RemovalOutcome* outcome) {
  if (!IsFullPath(path) || !FileExists(*session.platform.files, path)) return;
  for (const cc::Str& known : outcome->left_behind) {
    if (known.Equals(path, true)) return;
  }
  outcome->left_behind.push_back(path);
}

// What the record says to remove and what is still there.
void CollectLeftBehind(InstallSession& session, const cc::KeyArr& record, RemovalOutcome* outcome) {
  auto text = [&record](const char16_t* format, int i) {
    return record.Get(cc::Str::Formatted(format, i));
  };
  const int files = RecordCount(record, u"Log.File.Count");
  for (int i = 0; i < files; ++i) {
    // Only mode 0 is removed; shared (2) and kept files stay on purpose.
    if (record.GetInt(cc::Str::Formatted(u"Log.FileUnins%d", i), -1) != 0) continue;
    NoteIfLeft(session, text(u"Log.File%d", i), outcome);
  }
  const struct {
    const char16_t* count;
    const char16_t* item;
  } kinds[] = {{u"Log.Service.Count", u"Log.ServiceFile%d"},
               {u"Log.Short.Count", u"Log.Short%d"},
               {u"Log.Unins.Count", u"Log.Unins%d"}};
  for (const auto& kind : kinds) {
    const int count = RecordCount(record, kind.count);
    for (int i = 0; i < count; ++i) NoteIfLeft(session, text(kind.item, i), outcome);
  }
  NoteIfLeft(session, record.Get(u"Log.UninsData"), outcome);
}

}  // namespace

cc::Str RecordBesideProgram(const cc::Str& programPath) {
  const int slash = programPath.LastIndexOf(u'\\');
  return programPath.Substring(0, slash + 1) + cc::Str(kRecordFileName);
}

bool LoadCheckedRecord(Platform& platform, const cc::Str& recordPath, CheckedRecord* out, cc::Str* why) {
  const int slash = recordPath.LastIndexOf(u'\\');
  if (!IsFullPath(recordPath) || slash < 0 ||
      !recordPath.Substring(slash + 1).Equals(cc::Str(kRecordFileName), true)) {
    return Refuse(why, cc::Str(u"Not the path of an uninstall record: ") + recordPath);
  }
  if (!FileExists(*platform.files, recordPath)) {
    return Refuse(why, cc::Str(u"There is no uninstall record (the application may be removed already): ") +
                           recordPath);
  }
  cc::KeyArr record(false, true);
  std::string bytes;
  // Text that deciphers to no record at all (enciphered with another key)
  // names nothing: damaged, like one that does not decipher.
  if (!ReadRecordFile(*platform.files, recordPath, &record, &bytes) || !record.Has(u"Log.UninsData")) {
    return Refuse(why, cc::Str(u"The uninstall record is damaged: ") + recordPath);
  }
  const cc::Str appFolder = recordPath.Substring(0, slash + 1);
  cc::Str reason;
  if (!IsVouchedRecord(*platform.registry, record, bytes, appFolder, recordPath, &reason)) {
    return Refuse(why, cc::Str(u"The uninstall record does not belong to this installation (") + reason +
                           cc::Str(u"): ") + recordPath);
  }
  out->record = record;
  out->record_path = recordPath;
  out->app_folder = appFolder;
  out->app_name = record.Get(u"Log.AppName");
  return true;
}

RemovalOutcome RemoveInstallation(InstallSession& session, const CheckedRecord& checked, bool askShared,
                                  const cc::Str& deferred) {
  RemovalOutcome outcome;
  session.store.Set(u"Ret.Location.Path", checked.app_folder);
  const int result = DoUninstall(session, askShared ? 1 : 0, checked.record);
  if (result != kUninstallDone) {
    outcome.exit_code = kUninstallerCancelled;
    outcome.error = session.store.Get(u"Ret.ErrorInfo");
    session.log.Line(u"Uninstall stopped:%s", outcome.error);
    return outcome;
  }
  // Only an empty folder goes: the user's own files keep it.
  DeleteFolderTree(*session.platform.files, checked.app_folder, false);
  CollectLeftBehind(session, checked.record, &outcome);
  if (!deferred.IsEmpty()) {
    std::erase_if(outcome.left_behind, [&deferred](const cc::Str& path) { return path.Equals(deferred, true); });
  }
  if (outcome.left_behind.empty()) return outcome;
  outcome.exit_code = kUninstallerLeftBehind;
  for (const cc::Str& path : outcome.left_behind) {
    const bool registered = session.platform.files->RemoveAtRestart(path);
    session.log.Line(registered ? u"Left behind, removed at restart:%s" : u"Left behind:%s", path);
  }
  // After the files, so that the folder is empty by the time its turn comes;
  // it stays when the user's own files are in it.
  if (FolderExists(*session.platform.files, checked.app_folder)) {
    session.platform.files->RemoveAtRestart(checked.app_folder);
  }
  return outcome;
}

bool RemoveDeferred(InstallSession& session, const CheckedRecord& checked, const cc::Str& deferred) {
  FileSystem& files = *session.platform.files;
  // The system may hold the image of a program that just ended a moment
  // longer.
  constexpr int kTries = 50;
  for (int i = 0; i < kTries && FileExists(files, deferred); ++i) {
    if (DeleteFileForced(files, deferred)) break;
    session.platform.process->Sleep(100);
  }
  const bool gone = !FileExists(files, deferred);
  if (!gone) {
    const bool registered = files.RemoveAtRestart(deferred);
    session.log.Line(registered ? u"Left behind, removed at restart:%s" : u"Left behind:%s", deferred);
  }
  // The folders that held only the deferred file, deepest first.
  const int dirs = RecordCount(checked.record, u"Log.Dir.Count");
  for (int i = dirs - 1; i >= 0; --i) {
    const cc::Str dir = checked.record.Get(cc::Str::Formatted(u"Log.Dir%d", i));
    if (IsFullPath(dir)) DeleteFolderTree(files, dir, false);
  }
  DeleteFolderTree(files, checked.app_folder, false);
  if (!gone && FolderExists(files, checked.app_folder)) files.RemoveAtRestart(checked.app_folder);
  return gone;
}
