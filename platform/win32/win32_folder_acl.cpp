// The access-list operations of Win32FileSystem: reading whether ordinary
// users may change a folder, and giving a folder an administrators-only list.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include "platform/win32/wide.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_file_system.h"

namespace {

// Owns memory the security functions allocate with LocalAlloc.
class LocalMemory {
 public:
  LocalMemory() = default;
  ~LocalMemory() {
    if (memory_) LocalFree(memory_);
  }
  LocalMemory(const LocalMemory&) = delete;
  LocalMemory& operator=(const LocalMemory&) = delete;
  void** out() { return &memory_; }
  void* get() const { return memory_; }

 private:
  void* memory_ = nullptr;
};

// Rights that let the holder change the folder or what is in it.
constexpr DWORD kChangeRights = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_DATA |
                                FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES | FILE_WRITE_EA |
                                FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER |
                                GENERIC_WRITE | GENERIC_ALL;

// The groups every ordinary signed-in user belongs to.
constexpr WELL_KNOWN_SID_TYPE kOrdinaryGroups[] = {
    WinBuiltinUsersSid, WinAuthenticatedUserSid, WinWorldSid, WinInteractiveSid,
};

bool IsOrdinaryGroup(PSID sid) {
  for (WELL_KNOWN_SID_TYPE type : kOrdinaryGroups) {
    if (IsWellKnownSid(sid, type)) return true;
  }
  return false;
}

// Administrators and SYSTEM: everything; Users: read and run. Inherited by
// files and folders below; "P" keeps the parent's entries out.
constexpr wchar_t kAdministratorsOnly[] =
    L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";

}  // namespace

bool Win32FileSystem::UsersMayChange(const cc::Str& path) {
  PACL dacl = nullptr;
  LocalMemory descriptor;
  DWORD code = GetNamedSecurityInfoW(const_cast<wchar_t*>(Wide(path)), SE_FILE_OBJECT,
                                     DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                                     reinterpret_cast<PSECURITY_DESCRIPTOR*>(descriptor.out()));
  if (code != ERROR_SUCCESS) {
    SetLastError(code);
    return Checked(false, path);
  }
  // No list at all grants everyone everything.
  if (dacl == nullptr) return true;
  // Entries in order: the first that decides a right for an ordinary
  // group wins, as the system's own check goes (denials come first in a
  // list in canonical order).
  DWORD denied = 0;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(dacl, i, &entry)) continue;
    auto* header = static_cast<ACE_HEADER*>(entry);
    if (header->AceFlags & INHERIT_ONLY_ACE) continue;
    if (header->AceType == ACCESS_DENIED_ACE_TYPE) {
      auto* ace = static_cast<ACCESS_DENIED_ACE*>(entry);
      if (IsOrdinaryGroup(&ace->SidStart)) denied |= ace->Mask;
    } else if (header->AceType == ACCESS_ALLOWED_ACE_TYPE) {
      auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(entry);
      if (IsOrdinaryGroup(&ace->SidStart) && (ace->Mask & ~denied & kChangeRights) != 0) return true;
    }
  }
  return false;
}

bool Win32FileSystem::RestrictToAdministrators(const cc::Str& path) {
  const uint32_t attributes = GetAttributes(path);
  if (attributes == kInvalidFileAttributes || (attributes & kFileAttributeDirectory) == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return Checked(false, path);
  }
  LocalMemory descriptor;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          kAdministratorsOnly, SDDL_REVISION_1, reinterpret_cast<PSECURITY_DESCRIPTOR*>(descriptor.out()),
          nullptr)) {
    return Checked(false, path);
  }
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted) || !present) {
    return Checked(false, path);
  }
  DWORD code = SetNamedSecurityInfoW(const_cast<wchar_t*>(Wide(path)), SE_FILE_OBJECT,
                                     DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                     nullptr, nullptr, dacl, nullptr);
  if (code != ERROR_SUCCESS) {
    SetLastError(code);
    return Checked(false, path);
  }
  return true;
}
