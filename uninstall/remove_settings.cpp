/*
 * Undoes the file associations, registry values and INI entries recorded in the uninstall log, one
 * logged index at a time. Associations are walked in order; registry values and INI entries are
 * walked from last to first.
 */
#include "uninstall/remove_settings.h"

#include <memory>

#include "install/associations.h"
#include "platform/platform.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "runtime/setup_log.h"
#include "uninstall/uninstall_run.h"

void RemoveAssociations(UninstallRun& run) {
  for (int i = 0; i < run.counts[kKindAssoc]; ++i) {
    const cc::Str extension = run.Text(u"Log.Assoc%d", i);
    run.BeginItem();
    run.Show(u"Removing File Association", extension);
    run.log.Line(u"Remove Associations, File:%s", extension);
    // Each association is removed for this application's name.
    RemoveAssociation(*run.platform.registry, extension, run.app_name);
  }
}

void RemoveRegistryValues(UninstallRun& run) {
  Registry& registry = *run.platform.registry;
  for (int i = run.counts[kKindReg] - 1; i >= 0; --i) {
    run.BeginItem();
    const int rootIndex = run.Number(u"Log.RegRoot%d", i, -1);
    const cc::Str keyPath = run.Text(u"Log.RegDir%d", i);
    // Entries missing a root or a key path are skipped, but they have already counted as an item.
    if (rootIndex < 0 || keyPath.IsEmpty()) continue;
    run.Show(cc::Str(u"Removing registry from ") + keyPath, u"");
    const RegRoot root = RegRootFromIndex(rootIndex);
    std::unique_ptr<RegistryKey> key = registry.OpenKey(root, keyPath, RegAccess::kAll);
    if (!key) continue;
    const cc::Str name = run.Text(u"Log.Reg%d", i);
    run.log.Line(u"Reg DeleteValue:%s", name);
    key->SetValue(name, kRegSz, std::string_view());
    key->DeleteValue(name);
    // The key goes only once nothing is left in it: a shared key such as
    // ...\CurrentVersion\Run holds other programs' values too.
    const bool empty = key->IsEmpty();
    // The handle is closed before DeleteKey, so the key is not held open while it is deleted.
    key.reset();
    if (!empty) continue;
    run.log.Line(u"Reg Try DeleteSubKey:%s", keyPath);
    registry.DeleteKey(root, keyPath);
  }
}

void RemoveIniEntries(UninstallRun& run) {
  for (int i = run.counts[kKindIni] - 1; i >= 0; --i) {
    run.BeginItem();
    const cc::Str file = run.Text(u"Log.IniFile%d", i);
    // Entries without a file are skipped. Otherwise the key in that section of that file is
    // written with an empty value through the profile.
    if (file.IsEmpty()) continue;
    run.Show(cc::Str(u"Removing Ini from ") + file, u"");
    const cc::Str key = run.Text(u"Log.Ini%d", i);
    const cc::Str section = run.Text(u"Log.IniApp%d", i);
    run.log.Line(u"Ini Remove:%s, File:%s", key, file);
    run.platform.profile->WriteString(section, key, cc::Str(), file);
  }
}
