#include "install/install_driver.h"

#include <algorithm>
#include <vector>

#include "install/handler_step.h"
#include "install/create_folder.h"
#include "install/earlier_record_trust.h"
#include "install/file_step.h"
#include "install/full_path.h"
#include "install/ini_items.h"
#include "install/install_session.h"
#include "install/page_text.h"
#include "install/registry_items.h"
#include "install/shortcuts.h"
#include "install/status.h"
#include "install/uninstall_record.h"
#include "install/uninstaller.h"
#include "platform/csidl.h"
#include "platform/file_helpers.h"
#include "platform/file_system.h"
#include "platform/os_version.h"
#include "platform/path_text.h"
#include "platform/platform.h"
#include "platform/prompts.h"
#include "platform/system_helpers.h"
#include "runtime/setup_log.h"

namespace {

const char16_t kChangedRecordError[] =
    u"The uninstall record of the installation in this folder was changed after it was "
    u"installed, so the earlier installation cannot be removed safely. Nothing was removed "
    u"or installed. Remove the folder's contents yourself, or choose another folder:\r\n\r\n";

const char16_t kEarlierStaysLine[] =
    u"The earlier installation in this folder is not in the list of installed programs, so it "
    u"cannot be removed safely: its files stay and are installed over:";

const char16_t kServiceError[] =
    u"The installation is complete, but a service it needs could not be created (see the setup "
    u"log). The program can be removed as usual:\r\n\r\n";

bool Fail(InstallSession& session, const char16_t* key, const cc::Str& detail) {
  session.store.Set(u"Ret.ErrorInfo", ErrorText(session.store, key, detail));
  return false;
}

// The start of a run: its state set from the results.
void BeginRun(InstallSession& session) {
  cc::KeyArr& store = session.store;
  session.overwrite_answer = 0;
  session.write_uninstaller = store.GetBool(u"s.c.chkUnins", true);
  session.uninstaller_written = false;
  session.files_in_place = false;
  session.failed_service = cc::Str(u"");
  session.app_folder = store.Get(u"Ret.Location.Path");
  session.app_name = PageText(store, u".s.c.Var.AppName");
  session.record.Start(session.app_folder, session.app_name);
  session.os_index = GetOsVersion(session.platform, &session.is64);
  session.start_menu_folder = cc::Str(u"");
  session.bytes_done = 0;
  session.bytes_total = std::max<int64_t>(1, store.Get(u"Ret.Location.Required").ToInt64());
}

// An earlier installation in the application folder is removed first when
// its record is one this install may act on and the user agrees. A record
// that cannot be read or that no installed-programs entry vouches for is
// treated as no installation at all (it is replaced by this run's record).
bool HandleEarlierInstallation(InstallSession& session) {
  ShowStatus(session.progress(), u"Check unins.exe.dat...");
  const cc::Str recordPath = session.app_folder + cc::Str(kRecordFileName);
  if (!FileExists(*session.platform.files, recordPath)) return true;
  if (!session.earlier_record) {
    auto record = std::make_unique<cc::KeyArr>(false, true);
    if (!ReadRecordFile(*session.platform.files, recordPath, record.get(), &session.earlier_record_bytes)) {
      session.log.Line(u"Earlier record not readable, treated as none:%s", recordPath);
      return true;
    }
    session.earlier_record = std::move(record);
  }
  cc::Str why;
  const RecordTrust trust = CheckEarlierRecord(*session.platform.registry, *session.earlier_record,
                                               session.earlier_record_bytes, session.app_folder,
                                               recordPath, &why);
  if (trust != RecordTrust::kVouched) {
    session.log.Line(u"Earlier record not acted on, %s:%s", why, recordPath);
  }
  // Someone rewrote the record of the installation in this folder: it may
  // name anything on the machine, and the folder's other files may have
  // been changed too. Nothing is removed and nothing installed over it.
  if (trust == RecordTrust::kChanged) {
    session.store.Set(u"Ret.ErrorInfo", cc::Str(kChangedRecordError) + recordPath);
    return false;
  }
  if (trust != RecordTrust::kVouched) {
    // A project without an installed-programs entry leaves nothing only
    // administrators can write to vouch for its record: its files stay,
    // named by no record once this run's replaces it. Said where the user
    // watches the install, not only in the log.
    if (session.earlier_record->Get(u"Log.UninsKey").IsEmpty() &&
        session.earlier_record->Get(u"Log.UninsData").Compare(recordPath) == 0) {
      ShowStatusLine(session.progress(), session.log, cc::Str(kEarlierStaysLine) + recordPath + cc::Str(u"\r\n"));
    }
    return true;
  }
  ConfirmAnswer answer = session.prompts().AskOkCancel(
      ErrorText(session.store, u".s.i.Var.AlreadyIns", recordPath),
      PageText(session.store, u".s.c.Var.QTitle"));
  if (answer != ConfirmAnswer::kOk) return Fail(session, u".s.i.Var.AlreadyInsError", recordPath);
  if (!session.remove_earlier_installation) {
    // The user was told it would be removed; going on would install over it.
    session.store.Set(u"Ret.ErrorInfo", ErrorText(session.store, u".s.i.Var.AlreadyInsError", recordPath));
    return false;
  }
  return session.remove_earlier_installation(session, *session.earlier_record) >= 0;
}

// The application folder, made when missing. A folder made where ordinary
// users may change what is made (directly under C:\, say) would let them
// replace the program and its record, which elevated runs later trust: the
// outermost folder made gets an access list of its own, administrators
// only, which the folders and files below inherit.
bool PrepareApplicationFolder(InstallSession& session) {
  FileSystem& files = *session.platform.files;
  // An empty or relative folder would put the files under the working folder.
  if (!IsFullPath(session.app_folder)) return false;
  const std::vector<cc::Str> missing = MissingFolders(files, session.app_folder);
  if (!CreateFolder(session, session.app_folder, false)) return false;
  if (missing.empty() || !files.UsersMayChange(missing.front())) return true;
  files.ClearLastError();
  if (files.RestrictToAdministrators(missing.front())) {
    session.log.Line(u"Folder restricted to administrators:%s", missing.front());
  } else {
    // A volume without access lists, say: nothing more can be done there.
    session.log.Line(u"Folder not restricted to administrators:%s", missing.front());
    session.log.WriteOsError(files);
  }
  return true;
}

// The program-menu folder, recorded.
bool PrepareStartMenuFolder(InstallSession& session) {
  ShowStatus(session.progress(), u"Check menu folder...");
  cc::KeyArr& store = session.store;
  if (store.GetBool(u"Ret.Menu.Skip", false)) return true;
  int csidl = store.GetBool(u"Ret.Location.AllUser", false) ? kCsidlCommonPrograms : kCsidlPrograms;
  cc::Str base = GetSpecialFolder(*session.platform.system, csidl);
  cc::Str menu = store.Get(u"Ret.Menu.Path");
  if (menu.IsEmpty()) menu = store.Get(u"Ret.Menu.InitPath");
  session.start_menu_folder = WithTrailingBackslash(base) + WithTrailingBackslash(menu);
  // Without a folder name the links go straight into the programs folder,
  // which is the system's, not ours to record (and remove once empty).
  const bool made = menu.IsEmpty() ? CreateFolder(session, session.start_menu_folder, false)
                                   : CreateFolderRecordingParents(session, session.start_menu_folder);
  if (!made) {
    return Fail(session, u".s.i.Var.CreateFolderError", session.start_menu_folder);
  }
  return true;
}

// The file step, through a buffer that lives for this step only.
bool InstallFiles(InstallSession& session) {
  ShowStatus(session.progress(), u"Install/Extracting files...");
  session.transfer_buffer.assign(kTransferBufferSize, 0);
  int result = RunFileStep(session);
  session.transfer_buffer.clear();
  session.transfer_buffer.shrink_to_fit();
  if (session.Canceling()) session.store.SetBool(u"Ret.Canceled", true);
  return result >= 0;
}

void WriteRegistryStep(InstallSession& session) {
  ShowStatus(session.progress(), u"treate registry...");
  ShowDetail(session.progress(), u"");
  WriteRegistryItems(session);
}

void WriteIniStep(InstallSession& session) {
  ShowStatus(session.progress(), u"treate ini file...");
  ShowDetail(session.progress(), u"");
  WriteIniItems(session);
}

}  // namespace

bool RunInstall(InstallSession& session, int phase) {
  if (phase != kInstallPhase) return true;
  if (!session.platform.IsComplete()) {
    session.store.Set(u"Ret.ErrorInfo", u"The installer cannot reach the system services it needs.");
    return false;
  }
  BeginRun(session);
  if (!PrepareApplicationFolder(session)) {
    return Fail(session, u".s.i.Var.CreateFolderError", session.app_folder);
  }
  if (!HandleEarlierInstallation(session)) return false;
  if (!PrepareStartMenuFolder(session)) return false;
  if (!InstallFiles(session)) return false;
  session.files_in_place = true;
  session.log.Line(u"WinVer:%d, %s", session.os_index, GetOsName(session.os_index, session.is64));
  if (!CreateShortcutsAndPins(session)) return false;
  CreateAssociationsAndServices(session);
  WriteRegistryStep(session);
  WriteIniStep(session);
  // The record goes before the entry and link that name the uninstaller.
  if (session.write_uninstaller &&
      (!WriteUninstaller(session) || !WriteRecord(session) || !RegisterUninstaller(session))) {
    return false;
  }
  // The program may not work without its service: the run is a failure,
  // told as such, though complete and recorded so that it can be removed.
  if (!session.failed_service.IsEmpty()) {
    session.store.Set(u"Ret.ErrorInfo", cc::Str(kServiceError) + session.failed_service);
    return false;
  }
  if (session.Canceling()) session.store.SetBool(u"Ret.Canceled", true);
  session.store.SetBool(u"Ret.CancelEnd", true);
  return true;
}
