/*
 * Loads an extension library named by kExtensionEntryName, taken from the open payload or, when no
 * payload is open, from disk, and calls its entry point on wizard events. Load reads the bytes,
 * writes them through a held file into a new temporary folder restricted to administrators, loads
 * the library and looks up the entry point. Any failure goes through Fail, which removes what was
 * written and logs that the setup runs without the extension. Notify fills an ExtensionInfo from
 * the host's windows and passes it with a callback, which reaches the most recently loaded hook
 * through one global pointer. Unload sends the end event, frees the library and removes the files,
 * and the destructor calls it.
 */
#include "runtime/extension_hook.h"

#include <cstring>

#include "core/key_arr.h"
#include "platform/file_helpers.h"
#include "platform/file_system.h"
#include "platform/library.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "runtime/extension_temp_folder.h"
#include "runtime/payload_loader.h"
#include "runtime/setup_log.h"

namespace {

// Some virus scanners look at a new file before anyone may use it.
constexpr int kSettleMs = 50;

// The hook the library's callback reaches.
ExtensionHook* g_loaded_hook = nullptr;

// Returns -1 when no hook is loaded. The reserved argument is not passed on.
int VELMORA_EXTENSION_CALL ExtensionCallbackEntry(int op, const ExtensionChar* name, int reserved,
                                                  ExtensionInfo* info) {
  if (g_loaded_hook == nullptr) return -1;
  return g_loaded_hook->Callback(op, name, info);
}

// The library's file is named after its folder:
// "C:\Temp\~T_1A.tmp\" holds "~T_1A.dll".
cc::Str LibraryFileIn(const cc::Str& folder) {
  std::u16string path(folder.GetBuffer());
  path.pop_back();  // the trailing backslash
  size_t slash = path.find_last_of(u"\\/");
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  return folder + cc::Str(name + u".dll");
}

// Lets each ExtensionInfo field keep its declared type while the host's handles arrive as
// uintptr_t.
template <typename Field>
void Store(Field* field, uintptr_t value) {
  *field = static_cast<Field>(value);
}

}  // namespace

ExtensionHook::ExtensionHook(Platform& platform, cc::KeyArr& config, LoadedPayload& payload,
                             ExtensionHost& host, SetupLog& log)
    : platform_(platform), config_(config), payload_(payload), host_(host), log_(log) {}

ExtensionHook::~ExtensionHook() { Unload(); }

// A second call while the library is loaded returns true and does not reload. The report is
// cleared so that text from an earlier failure cannot linger. The global pointer is set only after
// a successful load.
bool ExtensionHook::Load() {
  if (Loaded()) return true;
  load_report_ = cc::Str(u"");
  std::string bytes;
  if (!ReadLibraryBytes(&bytes)) return false;
  if (!WriteAndLoad(bytes)) return false;
  g_loaded_hook = this;
  load_report_ = cc::Str::Formatted(u"Extension:loaded %s", library_path_.GetBuffer());
  log_.Write(load_report_);
  return true;
}

// A library that is simply absent returns false without calling Fail, so no files are touched and
// nothing is logged. Only a library that is present but unreadable or empty counts as a failure.
bool ExtensionHook::ReadLibraryBytes(std::string* bytes) {
  PayloadArchive* archive = payload_.archive();
  // With a payload open, the library comes from it alone: a "user.dll"
  // lying beside the program must never be run in its place.
  if (archive != nullptr && FindEntry(archive, cc::Str(kExtensionEntryName), true, nullptr, nullptr) != kPayloadOk) {
    return false;
  }
  if (archive == nullptr &&
      !FileExists(*platform_.files, ResolvePayloadFileOnDisk(platform_, &config_, cc::Str(kExtensionEntryName)))) {
    return false;
  }
  if (!LoadPayloadFile(archive, platform_, &config_, cc::Str(kExtensionEntryName), bytes)) {
    Fail(cc::Str(u"user.dll cannot be read"));
    return false;
  }
  if (bytes->empty()) {
    Fail(cc::Str(u"user.dll is empty"));
    return false;
  }
  return true;
}

// The folder is restricted before the library is written into it. The held file keeps writers out
// until Load has opened the library, and only then is it released.
bool ExtensionHook::WriteAndLoad(const std::string& bytes) {
  folder_ = MakeTempFolder(platform_, cc::Str(kExtensionTempPrefix));
  if (folder_.IsEmpty()) {
    Fail(cc::Str(u"no folder of its own can be made in the temporary folder"));
    return false;
  }
  // The temporary folder is the user's own: any program they run without
  // administrator rights could put a file into ours while the library is
  // loaded elevated. Only administrators may change the folder from now on.
  if (!platform_.files->RestrictToAdministrators(folder_)) {
    Fail(cc::Str(u"its folder cannot be restricted to administrators: ") + folder_);
    return false;
  }
  library_path_ = LibraryFileIn(folder_);

  cc::Str reason;
  std::unique_ptr<HeldFile> held = platform_.libraries->WriteHeld(library_path_, bytes, &reason);
  if (!held) {
    Fail(reason);
    return false;
  }
  // After the pause, the file's presence is checked again before loading. If it is gone, the held
  // file is released first, so Fail's cleanup can delete the folder.
  platform_.process->Sleep(kSettleMs);
  if (!FileExists(*platform_.files, library_path_)) {
    held.reset();
    Fail(cc::Str::Formatted(u"%s vanished before it was loaded", library_path_.GetBuffer()));
    return false;
  }
  library_ = platform_.libraries->Load(library_path_, &reason);
  held.reset();
  if (!library_) {
    Fail(reason);
    return false;
  }
  // The library is freed before Fail, so the file is no longer in use when RemoveFiles deletes it.
  entry_ = reinterpret_cast<ExtensionEntry>(library_->Export(kExtensionEntryPoint));
  if (entry_ == nullptr) {
    library_.reset();
    Fail(cc::Str(u"user.dll has no entry point CallDllEnter"));
    return false;
  }
  return true;
}

// Removes the files first, then logs. A failure leaves the hook unloaded, so Notify keeps
// returning 0.
void ExtensionHook::Fail(const cc::Str& reason) {
  RemoveFiles();
  load_report_ = cc::Str(u"Extension:") + reason + cc::Str(u"; the setup runs without it");
  log_.Write(load_report_);
}

// The library file is deleted only if it can still be found, and then the folder tree is deleted.
// Both paths are cleared afterwards, so a second call does nothing.
void ExtensionHook::RemoveFiles() {
  FileSystem& files = *platform_.files;
  if (!library_path_.IsEmpty() && files.GetAttributes(library_path_) != kInvalidFileAttributes &&
      !DeleteFileForced(files, library_path_)) {
    log_.Line(u"Extension:cannot delete %s", library_path_);
  }
  if (!folder_.IsEmpty() && !DeleteFolderTree(files, folder_, false)) {
    log_.Line(u"Extension:cannot delete %s", folder_);
  }
  library_path_ = cc::Str(u"");
  folder_ = cc::Str(u"");
}

// The block is zeroed first, so any field the host does not fill stays 0. The controls are looked
// up by name on every call.
void ExtensionHook::FillBlock(ExtensionInfo* info, uintptr_t controlHandle) {
  std::memset(info, 0, sizeof(*info));
  Store(&info->mainWindow, host_.MainWindow());
  Store(&info->titleLabel, host_.FindControl(cc::Str(u"labBTitle")));
  Store(&info->subtitleLabel, host_.FindControl(cc::Str(u"labSTitle")));
  Store(&info->pageHost, host_.PageHostWindow());
  Store(&info->backButton, host_.FindControl(cc::Str(u"btnBack")));
  Store(&info->nextButton, host_.FindControl(cc::Str(u"btnNext")));
  Store(&info->cancelButton, host_.FindControl(cc::Str(u"btnCancel")));
  Store(&info->linkMain, host_.FindControl(cc::Str(u"linkMain")));
  Store(&info->copyMain, host_.FindControl(cc::Str(u"copyMain")));
  Store(&info->pageWindow, host_.PageWindow());
  Store(&info->control, controlHandle);
}

// Returns 0 while no library is loaded. Otherwise it returns whatever the entry point returns.
int ExtensionHook::Notify(int pageTypeId, int event, uintptr_t controlHandle) {
  if (!Loaded()) return 0;
  // Heap, not stack: the block is large, and a library may keep calling
  // back with it while it runs.
  auto info = std::make_unique<ExtensionInfo>();
  FillBlock(info.get(), controlHandle);
  return entry_(pageTypeId, event, info.get(), &ExtensionCallbackEntry);
}

// The end event goes out with page -1 while the library is still loaded. The global pointer is
// cleared only if it still points at this hook, so a hook loaded later stays reachable.
void ExtensionHook::Unload() {
  if (!Loaded()) return;
  Notify(-1, kExtensionEventEnd, 0);
  entry_ = nullptr;
  library_.reset();
  if (g_loaded_hook == this) g_loaded_hook = nullptr;
  loaded_files_.clear();
  RemoveFiles();
}
