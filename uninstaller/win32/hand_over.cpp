#include "uninstaller/win32/hand_over.h"

#include <windows.h>
#include <ntsecapi.h>
#include <sddl.h>

#include <vector>

#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/system_helpers.h"
#include "ui/win32/control.h"
#include "uninstaller/uninstall_flow.h"

namespace uninstaller {
namespace {

using cc::Str;

// Owner of one kernel handle.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { Reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return h_; }
  HANDLE* Out() {
    Reset();
    return &h_;
  }
  void Reset() {
    if (h_ != nullptr && h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

Str ModulePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return Str(u"");
    if (n < buffer.size()) return Str(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<int>(n));
    buffer.resize(buffer.size() * 2);
  }
}

// Only administrators and the system may write into the copy's folder:
// the user's temporary folder is writable by the user's programs that run
// without elevation, which must not swap the elevated copy or put a
// library beside it.
class AdminOnlyFolderRights {
 public:
  AdminOnlyFolderRights() {
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)",
                                                             SDDL_REVISION_1, &descriptor_, nullptr)) {
      attributes_.lpSecurityDescriptor = descriptor_;
    }
  }
  ~AdminOnlyFolderRights() {
    if (descriptor_ != nullptr) LocalFree(descriptor_);
  }
  AdminOnlyFolderRights(const AdminOnlyFolderRights&) = delete;
  AdminOnlyFolderRights& operator=(const AdminOnlyFolderRights&) = delete;
  // Null when the rights could not be built: no folder is made then.
  SECURITY_ATTRIBUTES* Get() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_ = {sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

// A folder of this run's own under the temporary folder: a random name,
// created here with rights for administrators only (an existing one, which
// someone else may control, is never used). Empty when none could be made.
Str MakePrivateFolder(Str* why) {
  wchar_t temp[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  if (n == 0 || n > MAX_PATH) {
    *why = u"the temporary folder is unknown";
    return Str(u"");
  }
  const Str base(reinterpret_cast<const char16_t*>(temp));
  AdminOnlyFolderRights rights;
  if (rights.Get() == nullptr) {
    *why = u"cannot describe the rights of a private folder";
    return Str(u"");
  }
  for (int attempt = 0; attempt < 8; ++attempt) {
    unsigned char random[12];
    if (!RtlGenRandom(random, sizeof random)) break;
    std::u16string name = u"vmu-";
    for (unsigned char b : random) {
      name += u"0123456789abcdef"[b >> 4];
      name += u"0123456789abcdef"[b & 15];
    }
    const Str folder = base + Str(name);
    if (CreateDirectoryW(cc::win::Wide(folder), rights.Get())) return folder + Str(u"\\");
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  *why = Str(u"cannot make a folder under ") + base;
  return Str(u"");
}

}  // namespace

bool HandOverToCopy(const UninstallOptions& options, const Str& recordPath, int* exitCode, Str* why) {
  const Str self = ModulePath();
  const Str folder = MakePrivateFolder(why);
  if (folder.IsEmpty()) return false;
  const Str copy = folder + Str(u"unins.exe");
  if (!CopyFileW(cc::win::Wide(self), cc::win::Wide(copy), TRUE)) {
    *why = Str(u"cannot copy the uninstaller to ") + copy;
    RemoveDirectoryW(cc::win::Wide(folder));
    return false;
  }
  // What the copy inherits: a handle of this process to wait on, and the
  // write end of the pipe that carries its exit code back.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  Handle self_handle, read_end, write_end;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), self_handle.Out(),
                       SYNCHRONIZE, TRUE, 0) ||
      !CreatePipe(read_end.Out(), write_end.Out(), &inherit, 0) ||
      !SetHandleInformation(read_end.Get(), HANDLE_FLAG_INHERIT, 0)) {
    *why = u"cannot make the handles for the copy";
    DeleteFileW(cc::win::Wide(copy));
    RemoveDirectoryW(cc::win::Wide(folder));
    return false;
  }
  UninstallOptions passed = options;
  passed.report = reinterpret_cast<uintptr_t>(write_end.Get());
  Str line = CopyCommandLine(copy, passed, recordPath, reinterpret_cast<uintptr_t>(self_handle.Get()));
  std::u16string mutableLine(line.View());
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // The copy works in its own folder: a working folder inside the
  // application folder would keep that folder from going.
  if (!CreateProcessW(cc::win::Wide(copy), reinterpret_cast<wchar_t*>(mutableLine.data()), nullptr, nullptr, TRUE,
                      0, nullptr, cc::win::Wide(folder), &startup, &process)) {
    *why = Str(u"cannot start ") + copy;
    DeleteFileW(cc::win::Wide(copy));
    RemoveDirectoryW(cc::win::Wide(folder));
    return false;
  }
  CloseHandle(process.hThread);
  Handle child(process.hProcess);
  // Only the copy holds the write end now: a copy that ends without a
  // report ends the read too.
  write_end.Reset();
  unsigned char code = 0;
  DWORD read = 0;
  if (ReadFile(read_end.Get(), &code, 1, &read, nullptr) && read == 1) {
    *exitCode = code;
  } else {
    *exitCode = kUninstallerLeftBehind;
  }
  return true;
}

OriginalLink::~OriginalLink() {
  if (report_ != 0) CloseHandle(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(report_)));
  if (parent_ != 0) CloseHandle(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(parent_)));
}

void OriginalLink::Report(int exitCode) {
  if (report_ == 0) return;
  HANDLE pipe = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(report_));
  const unsigned char code = static_cast<unsigned char>(exitCode);
  DWORD written = 0;
  // A failed write leaves the original to report "left behind": it cannot
  // know more.
  WriteFile(pipe, &code, 1, &written, nullptr);
  CloseHandle(pipe);
  report_ = 0;
}

bool OriginalLink::WaitForOriginal(int ms) {
  if (parent_ == 0) return true;
  return WaitForSingleObject(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(parent_)), ms) == WAIT_OBJECT_0;
}

void ArrangeOwnRemoval(Platform& platform) {
  const Str self = ModulePath();
  const int slash = self.LastIndexOf(u'\\');
  if (slash < 0) return;
  const Str folder = self.Substring(0, slash + 1);
  std::vector<FoundFile> entries;
  if (platform.files->ListFolder(folder, &entries)) {
    for (const FoundFile& entry : entries) platform.files->RemoveAtRestart(folder + entry.name);
  }
  platform.files->RemoveAtRestart(folder);
}

}  // namespace uninstaller
