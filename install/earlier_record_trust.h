// Whether a record found in the application folder may be acted on. The
// folder is often writable by every user while the setup runs elevated,
// and the record's key is no secret, so anyone could plant a record that
// names services, files and registry values to delete, or rewrite the
// record an install left there. Only administrators can write the
// installed-programs entry under HKEY_LOCAL_MACHINE: a record counts as an
// earlier installation only when that entry vouches for it, by naming this
// folder's uninstaller and by holding the SHA-256 of the record file as the
// install wrote it.
#pragma once

#include <string_view>

#include "core/key_arr.h"
#include "core/str.h"

class Registry;

// The value of the installed-programs entry that holds the record file's
// SHA-256 (64 hexadecimal digits).
inline constexpr char16_t kRecordDigestValue[] = u"VelmoraRecordSha256";

// The text kept in kRecordDigestValue for a record file of `recordBytes`.
cc::Str RecordDigest(std::string_view recordBytes);

enum class RecordTrust {
  kVouched,  // the entry names this folder's uninstaller and the record's digest
  kNotOurs,  // no entry vouches for it: planted, copied, or the entry is gone
  kChanged,  // the entry is this folder's, but the record is not the one written
};

// Checks `record` (decoded from the file bytes `recordBytes` read at
// `recordPath`): kVouched when it names `recordPath` as its own
// ("Log.UninsData"), names an installed-programs entry ("Log.UninsKey", the
// prefix and one key name), that entry under HKEY_LOCAL_MACHINE exists with
// an "UninstallString" that is the uninstaller in `appFolder` (letter case
// ignored) and its kRecordDigestValue equals RecordDigest(recordBytes)
// (letter case ignored). kChanged when all holds but the digest (missing or
// different): the record was rewritten after the install. kNotOurs
// otherwise. `*why` says which test failed, for the setup log.
RecordTrust CheckEarlierRecord(Registry& registry, const cc::KeyArr& record,
                               std::string_view recordBytes, const cc::Str& appFolder,
                               const cc::Str& recordPath, cc::Str* why);

// CheckEarlierRecord(...) == RecordTrust::kVouched.
bool IsVouchedRecord(Registry& registry, const cc::KeyArr& record, std::string_view recordBytes,
                     const cc::Str& appFolder, const cc::Str& recordPath, cc::Str* why);
