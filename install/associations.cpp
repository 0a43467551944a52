/*
 * Writes and removes file-association keys under HKEY_CLASSES_ROOT through the Registry
 * abstraction. Associate checks the extension, creates the extension key and the program
 * identifier's key, then writes their default values and the DefaultIcon and open-command subkeys.
 * RemoveAssociation deletes the extension key only while its default value still names this
 * program identifier, then deletes the identifier's subkeys before the identifier itself.
 */
#include "install/associations.h"

#include <memory>

#include "platform/registry.h"

namespace {

// These are appended to the program identifier. RemoveAssociation deletes them in this order, so
// each key goes after the keys below it.
constexpr char16_t kDefaultIconKey[] = u"\\DefaultIcon";
constexpr char16_t kOpenCommandKey[] = u"\\shell\\open\\command";
constexpr char16_t kOpenKey[] = u"\\shell\\open";
constexpr char16_t kShellKey[] = u"\\shell";

// Sets the default value of `path` under HKEY_CLASSES_ROOT, creating the key.
bool SetDefault(Registry& registry, const cc::Str& path, const cc::Str& text) {
  std::unique_ptr<RegistryKey> key = registry.CreateKey(RegRoot::kClassesRoot, path);
  return key && key->SetValue(u"", kRegSz, RegStringData(text));
}

}  // namespace

bool IsAssociableExtension(const cc::Str& extension) {
  // ".a" passes. "." (too short), "abc" (no dot) and ".a\\shell" or "\\.abc" (backslash) are
  // refused.
  return extension.GetLength() >= 2 && extension.StartsWith(u".") && extension.IndexOf(u'\\') < 0;
}

cc::Str ProgramIdentifier(const cc::Str& appName, const cc::Str& extension) {
  return appName + extension;
}

bool Associate(Registry& registry, const cc::Str& extension, const cc::Str& program, int iconIndex,
               const cc::Str& description, const cc::Str& appName) {
  if (!IsAssociableExtension(extension)) return false;
  const cc::Str progId = ProgramIdentifier(appName, extension);
  std::unique_ptr<RegistryKey> extensionKey = registry.CreateKey(RegRoot::kClassesRoot, extension);
  if (!extensionKey) return false;
  std::unique_ptr<RegistryKey> progIdKey = registry.CreateKey(RegRoot::kClassesRoot, progId);
  // If either key cannot be opened or created, the function returns before any value is written.
  if (!progIdKey) return false;
  bool ok = extensionKey->SetValue(u"", kRegSz, RegStringData(progId));
  // The call comes before "&& ok", so every later write is still attempted after an earlier one
  // fails.
  ok = progIdKey->SetValue(u"", kRegSz, RegStringData(description)) && ok;
  // For example, "C:\\v.exe" with index 0 gives "C:\\v.exe,0".
  const cc::Str icon = cc::Str::Formatted(u"%s,%d", program.GetBuffer(), iconIndex);
  ok = SetDefault(registry, progId + cc::Str(kDefaultIconKey), icon) && ok;
  // The doubled % yields a literal %1 placeholder. Quoting the program keeps a path with spaces in
  // one piece.
  const cc::Str command = cc::Str::Formatted(u"\"%s\" \"%%1\"", program.GetBuffer());
  ok = SetDefault(registry, progId + cc::Str(kOpenCommandKey), command) && ok;
  return ok;
}

bool RemoveAssociation(Registry& registry, const cc::Str& extension, const cc::Str& appName) {
  if (!IsAssociableExtension(extension)) return false;
  const cc::Str progId = ProgramIdentifier(appName, extension);
  // Another program may have taken the extension over since: its key is
  // then left to it.
  bool stillOurs = false;
  if (std::unique_ptr<RegistryKey> key = registry.OpenKey(RegRoot::kClassesRoot, extension, RegAccess::kRead)) {
    RegValue value;
    // The comparison ignores letter case. A missing default value leaves stillOurs false, so the
    // extension key is kept.
    stillOurs = key->QueryValue(cc::Str(u""), &value) && RegDataAsText(value.data).Compare(progId, true) == 0;
  }
  if (stillOurs) registry.DeleteKey(RegRoot::kClassesRoot, extension);
  // This returns false when the identifier's key does not open, even if the extension key was just
  // deleted.
  if (!registry.OpenKey(RegRoot::kClassesRoot, progId, RegAccess::kAll)) return false;
  for (const char16_t* sub : {kDefaultIconKey, kOpenCommandKey, kOpenKey, kShellKey}) {
    registry.DeleteKey(RegRoot::kClassesRoot, progId + cc::Str(sub));
  }
  registry.DeleteKey(RegRoot::kClassesRoot, progId);
  // The result ignores whether each DeleteKey succeeded.
  return true;
}
