/*
 * Uninstalls the installation in one folder from the record file it holds. The record is read,
 * then refused when its own "Log.UninsData" does not name the path it was read from, or when
 * CheckEarlierRecord reports it changed. Otherwise it goes to DoUninstall with the folder set as
 * "Ret.Location.Path". Refuse stores a reason plus the path in "Ret.ErrorInfo" and returns the
 * code, so a refusal removes nothing.
 */
#include "uninstall/uninstall_folder.h"

#include <string>

#include "core/key_arr.h"
#include "install/earlier_record_trust.h"
#include "install/install_session.h"
#include "install/uninstall_record.h"
#include "platform/file_helpers.h"
#include "platform/platform.h"
#include "runtime/setup_log.h"
#include "uninstall/uninstall_driver.h"

namespace {

int Refuse(InstallSession& session, int result, const char16_t* why, const cc::Str& path) {
  session.store.Set(u"Ret.ErrorInfo", cc::Str(why) + path);
  return result;
}

}  // namespace

int UninstallFolder(InstallSession& session, const cc::Str& folder, int askShared) {
  cc::Str appFolder = folder;
  // The backslash is added so the record path and "Ret.Location.Path" are built on a folder that
  // ends in one.
  if (!appFolder.EndsWith(u"\\")) appFolder += u"\\";
  const cc::Str recordPath = appFolder + cc::Str(kRecordFileName);
  cc::KeyArr record(false, true);
  std::string bytes;
  if (!ReadRecordFile(*session.platform.files, recordPath, &record, &bytes)) {
    return Refuse(session, kUninstallNoRecord, u"Not a readable uninstall record: ", recordPath);
  }
  // A record copied here from another installation is not acted on.
  if (record.Get(u"Log.UninsData").Compare(recordPath) != 0) {
    return Refuse(session, kUninstallForeignRecord, u"The uninstall record belongs to another folder: ",
                  recordPath);
  }
  // A record whose own installed-programs entry does not hold its
  // fingerprint was rewritten after the install: it may name anything.
  cc::Str why;
  if (CheckEarlierRecord(*session.platform.registry, record, bytes, appFolder, recordPath, &why) ==
      RecordTrust::kChanged) {
    session.log.Line(u"Record not acted on, %s:%s", why, recordPath);
    return Refuse(session, kUninstallChangedRecord,
                  u"The uninstall record was changed after the install; nothing was removed: ",
                  recordPath);
  }
  // Set before DoUninstall, which names this folder in its last shell notification.
  session.store.Set(u"Ret.Location.Path", appFolder);
  int result = DoUninstall(session, askShared, record);
  // The folder is handled only after a completed run, never after a cancel or abort.
  if (result == kUninstallDone) DeleteFolderTree(*session.platform.files, appFolder, false);
  return result;
}
