/*
 * Wraps the Windows registry API behind the RegRoot, RegView and RegAccess enums and the
 * RegistryKey interface. OpenKey and CreateKey each return a Win32Key that owns one open HKEY and
 * closes it when destroyed. Each key keeps a raw pointer back to the Win32Registry that made it,
 * so value failures go through the same Checked reporting as key failures, and the registry has to
 * outlive every key it returned. Checked turns any status other than ERROR_SUCCESS into a
 * RecordError call with the system's message and a readable name such as
 * "HKEY_CURRENT_USER\Software\App, value Path".
 */
#include "platform/win32/win32_registry.h"

#include <windows.h>

#include <utility>

#include "platform/win32/wide.h"
#include "platform/win32/win32_error.h"

namespace {

// The key's name as the registry editor shows it, for error reports.
cc::Str KeyName(RegRoot root, const cc::Str& path) {
  // Any root that is not one of the first three falls to "HKEY_USERS", which matches the default
  // in RootHandle.
  const char16_t* name = root == RegRoot::kClassesRoot   ? u"HKEY_CLASSES_ROOT"
                         : root == RegRoot::kCurrentUser  ? u"HKEY_CURRENT_USER"
                         : root == RegRoot::kLocalMachine ? u"HKEY_LOCAL_MACHINE"
                                                          : u"HKEY_USERS";
  // An empty path names the root itself, so no trailing backslash is added.
  return path.IsEmpty() ? cc::Str(name) : cc::Str(name) + cc::Str(u"\\") + path;
}

HKEY RootHandle(RegRoot root) {
  switch (root) {
    case RegRoot::kClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RegRoot::kCurrentUser:
      return HKEY_CURRENT_USER;
    case RegRoot::kLocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RegRoot::kUsers:
    default:
      return HKEY_USERS;
  }
}

// The result is ORed into an access mask by the callers. kDefault adds no flag, so the system
// picks the view that matches the process's own bitness.
REGSAM ViewFlag(RegView view) {
  switch (view) {
    case RegView::k32:
      return KEY_WOW64_32KEY;
    case RegView::k64:
      return KEY_WOW64_64KEY;
    case RegView::kDefault:
    default:
      return 0;
  }
}

// The name_ field is the text KeyName built when the key was opened, and it is reused in every
// report about the key's values.
class Win32Key : public RegistryKey {
 public:
  Win32Key(HKEY key, Win32Registry* owner, cc::Str name) : key_(key), owner_(owner), name_(std::move(name)) {}
  ~Win32Key() override { RegCloseKey(key_); }
  Win32Key(const Win32Key&) = delete;
  Win32Key& operator=(const Win32Key&) = delete;

  // The first call passes a null buffer to get the size, and the second call fills a buffer of
  // that size. If the value grew in between, for example from 12 to 20 bytes, the second call
  // returns ERROR_MORE_DATA and the loop starts again, giving up after four attempts. A missing
  // value returns false without recording an error, unlike SetValue and DeleteValue.
  bool QueryValue(const cc::Str& name, RegValue* value) override {
    // The size can change between the two calls; retry while it grows.
    for (int attempt = 0; attempt < 4; ++attempt) {
      DWORD type = 0;
      DWORD size = 0;
      if (RegQueryValueExW(key_, Wide(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
      std::string data(size, '\0');
      LONG status = RegQueryValueExW(key_, Wide(name), nullptr, &type,
                                     reinterpret_cast<BYTE*>(data.data()), &size);
      if (status == ERROR_MORE_DATA) continue;
      if (status != ERROR_SUCCESS) return false;
      // The second call can report fewer bytes than the first, so the buffer is trimmed to the
      // size actually written.
      data.resize(size);
      value->type = type;
      value->data = std::move(data);
      return true;
    }
    return false;
  }

  // The byte count is cast to DWORD. A failure is recorded under the key's name followed by the
  // value's name.
  bool SetValue(const cc::Str& name, uint32_t type, std::string_view data) override {
    return owner_->Checked(RegSetValueExW(key_, Wide(name), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                          static_cast<DWORD>(data.size())),
                           ValueName(name));
  }

  bool DeleteValue(const cc::Str& name) override {
    return owner_->Checked(RegDeleteValueW(key_, Wide(name)), ValueName(name));
  }

  // If the counts cannot be read, the key counts as not empty, so the caller sees a key that may
  // still hold data.
  bool IsEmpty() override {
    DWORD subkeys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                         nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    return subkeys == 0 && values == 0;
  }

 private:
  cc::Str ValueName(const cc::Str& name) const { return name_ + cc::Str(u", value ") + name; }

  HKEY key_;
  Win32Registry* owner_;
  cc::Str name_;
};

using DeleteKeyExFn = LONG(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);

// RegDeleteKeyExW is missing on 32-bit Windows XP; look it up so that the
// program still starts there.
DeleteKeyExFn FindDeleteKeyEx() {
  HMODULE advapi = GetModuleHandleW(L"advapi32.dll");
  if (!advapi) return nullptr;
  return reinterpret_cast<DeleteKeyExFn>(reinterpret_cast<void*>(GetProcAddress(advapi, "RegDeleteKeyExW")));
}

}  // namespace

// RegAccess::kAll asks for full access. Any other access asks only to read values. A failed open
// is recorded and returns null.
std::unique_ptr<RegistryKey> Win32Registry::OpenKey(RegRoot root, const cc::Str& path,
                                                    RegAccess access, RegView view) {
  REGSAM sam = (access == RegAccess::kAll ? KEY_ALL_ACCESS : KEY_QUERY_VALUE) | ViewFlag(view);
  HKEY key = nullptr;
  if (!Checked(RegOpenKeyExW(RootHandle(root), Wide(path), 0, sam, &key), KeyName(root, path))) return nullptr;
  return std::make_unique<Win32Key>(key, this, KeyName(root, path));
}

// Opens the key if it exists or creates it if it does not, always with full access. The key is
// non-volatile, so it persists after a restart.
std::unique_ptr<RegistryKey> Win32Registry::CreateKey(RegRoot root, const cc::Str& path, RegView view) {
  HKEY key = nullptr;
  const LONG status = RegCreateKeyExW(RootHandle(root), Wide(path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_ALL_ACCESS | ViewFlag(view), nullptr, &key, nullptr);
  if (!Checked(status, KeyName(root, path))) return nullptr;
  return std::make_unique<Win32Key>(key, this, KeyName(root, path));
}

// An empty path would name the root itself, so it is refused before any call, and no error is
// recorded. The function lookup runs once, on the first call. With the default view, or when
// RegDeleteKeyExW is not found, the delete goes through RegDeleteKeyW, which cannot choose a view.
bool Win32Registry::DeleteKey(RegRoot root, const cc::Str& path, RegView view) {
  if (path.IsEmpty()) return false;
  static DeleteKeyExFn deleteKeyEx = FindDeleteKeyEx();
  const LONG status = view == RegView::kDefault || !deleteKeyEx
                          ? RegDeleteKeyW(RootHandle(root), Wide(path))
                          : deleteKeyEx(RootHandle(root), Wide(path), ViewFlag(view), 0);
  return Checked(status, KeyName(root, path));
}

// The status is kept as the system's error code, so Win32ErrorText can turn it into the message
// that goes with it.
bool Win32Registry::Checked(long status, const cc::Str& object) {
  if (status == ERROR_SUCCESS) return true;
  const DWORD code = static_cast<DWORD>(status);
  RecordError(code, object, Win32ErrorText(code));
  return false;
}
