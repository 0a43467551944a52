/*
 * Checks, in a fixed order, whether an installed-programs entry under HKEY_LOCAL_MACHINE vouches
 * for a record file. It stops at the first test that fails and hands its reason to Refuse.
 * Failures before the digest test give kNotOurs; a missing or different digest gives kChanged.
 */
#include "install/earlier_record_trust.h"

#include <memory>

#include "core/sha256.h"
#include "install/uninstall_record.h"
#include "install/uninstaller.h"
#include "platform/registry.h"

namespace {

// Stores the reason for the setup log and returns the given result, so each refusal stays one
// line.
RecordTrust Refuse(cc::Str* why, RecordTrust trust, const char16_t* reason) {
  *why = reason;
  return trust;
}

}  // namespace

cc::Str RecordDigest(std::string_view recordBytes) {
  return cc::Str::FromUtf8(cc::Sha256Hex(recordBytes));
}

RecordTrust CheckEarlierRecord(Registry& registry, const cc::KeyArr& record,
                               std::string_view recordBytes, const cc::Str& appFolder,
                               const cc::Str& recordPath, cc::Str* why) {
  constexpr RecordTrust kNotOurs = RecordTrust::kNotOurs;
  if (record.Get(u"Log.UninsData").Compare(recordPath) != 0) {
    return Refuse(why, kNotOurs, u"the record names another file as its own");
  }
  const cc::Str entry = record.Get(u"Log.UninsKey");
  // With no separator allowed, the entry is one key directly under kUninstallKeyParent. The prefix
  // plus "Demo" passes, while "Demo\Sub" is refused.
  if (!entry.StartsWith(kUninstallKeyPrefix) || entry.IndexOf(u'\\') >= 0) {
    return Refuse(why, kNotOurs, u"the record names no installed-programs entry");
  }
  std::unique_ptr<RegistryKey> key =
      registry.OpenKey(RegRoot::kLocalMachine, cc::Str(kUninstallKeyParent) + entry, RegAccess::kRead);
  if (!key) return Refuse(why, kNotOurs, u"its installed-programs entry does not exist");
  RegValue value;
  if (!key->QueryValue(u"UninstallString", &value)) {
    return Refuse(why, kNotOurs, u"its installed-programs entry names no uninstaller");
  }
  // appFolder is joined to the file name with no separator added. For appFolder "C:\Apps\Demo\",
  // the expected value is a quote, that folder, the uninstaller's file name and a closing quote.
  const cc::Str expected = cc::Str(u"\"") + appFolder + cc::Str(kUninstallerFileName) + cc::Str(u"\"");
  if (RegDataAsText(value.data).Compare(expected, true) != 0) {
    return Refuse(why, kNotOurs, u"its installed-programs entry names an uninstaller in another folder");
  }
  RegValue digest;
  if (!key->QueryValue(kRecordDigestValue, &digest)) {
    return Refuse(why, RecordTrust::kChanged, u"its installed-programs entry holds no fingerprint of it");
  }
  // The digest covers the exact bytes read, so any change to the file gives kChanged, even one
  // that decodes to the same keys.
  if (RegDataAsText(digest.data).Compare(RecordDigest(recordBytes), true) != 0) {
    return Refuse(why, RecordTrust::kChanged, u"it was changed after the install wrote it");
  }
  return RecordTrust::kVouched;
}

bool IsVouchedRecord(Registry& registry, const cc::KeyArr& record, std::string_view recordBytes,
                     const cc::Str& appFolder, const cc::Str& recordPath, cc::Str* why) {
  return CheckEarlierRecord(registry, record, recordBytes, appFolder, recordPath, why) ==
         RecordTrust::kVouched;
}
