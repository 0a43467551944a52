/*
 * Implements KeyArr over a sorted, unique-key Map<Str, Str> whose key comparison follows
 * ignoreCase_. Get, GetInt, GetBool, Has and IndexOf first pass the key to TraceLookup, which
 * forwards it to the one process-wide hook when one is installed. Count, KeyAt and ValueAt are not
 * traced. Every write sets modified_, and so does a Remove or Clear that finds nothing to delete.
 */
#include "core/key_arr.h"

#include <atomic>

namespace cc {
namespace {

// Get appends this to a missing key, and ValueAt appends it to an out-of-range index, but only
// while notFoundMarker_ is on.
constexpr const char16_t* kNotFoundMarker = u"[NOFOUND]";

ContainerOptions TableOptions(bool ignoreCase) {
  return ContainerOptions{.sorted = true, .unique = true, .ignoreCase = ignoreCase};
}

// "1" must match exactly, while "Yes" and "true" ignore letter case. So "01", " yes", "2" and the
// empty text all read false.
bool ReadsTrue(const Str& value) {
  return value.Equals(u"1") || value.Equals(u"Yes", true) || value.Equals(u"true", true);
}

// One hook is shared by every store. SetLookupTrace swaps it atomically and hands back the hook it
// replaced.
std::atomic<KeyLookupTrace*> g_lookupTrace{nullptr};

void TraceLookup(const Str& key) {
  KeyLookupTrace* trace = g_lookupTrace.load(std::memory_order_relaxed);
  if (trace) trace->OnLookup(key);
}

}  // namespace

KeyLookupTrace* KeyArr::SetLookupTrace(KeyLookupTrace* trace) { return g_lookupTrace.exchange(trace); }

KeyArr::KeyArr(bool notFoundMarker, bool ignoreCase)
    : notFoundMarker_(notFoundMarker), ignoreCase_(ignoreCase), table_(TableOptions(ignoreCase)) {}

KeyArr::~KeyArr() = default;

Str KeyArr::Get(const Str& key) const {
  TraceLookup(key);
  const Str* value = table_.Find(key);
  if (value) return *value;
  // Without the marker, a missing key gives a null Str. Callers can tell that apart from the empty
  // text, which a line such as "k=" stores.
  return notFoundMarker_ ? key + kNotFoundMarker : Str();
}

int KeyArr::GetInt(const Str& key, int defaultValue) const {
  TraceLookup(key);
  const Str* value = table_.Find(key);
  // An empty stored value falls back to the default just as a missing key does. With default -1,
  // "i4=" gives -1.
  if (!value || value->IsEmpty()) return defaultValue;
  return value->ToInt();
}

bool KeyArr::GetBool(const Str& key, bool defaultValue) const {
  TraceLookup(key);
  const Str* value = table_.Find(key);
  if (!value) return defaultValue;
  return ReadsTrue(*value);
}

bool KeyArr::Has(const Str& key) const {
  TraceLookup(key);
  return table_.ContainsKey(key);
}

int KeyArr::IndexOf(const Str& key) const {
  TraceLookup(key);
  return table_.IndexOfKey(key);
}

int KeyArr::Count() const { return table_.GetSize(); }

// There is no range check here, so an out-of-range index reaches the table. The tests show the
// table raising ArgumentException.
Str KeyArr::KeyAt(int index) const { return table_.GetKey(index); }

Str KeyArr::ValueAt(int index) const {
  if (index >= 0 && index < table_.GetSize()) return table_.GetValue(index);
  // With the marker, index 5 gives "5[NOFOUND]" and index -1 gives "-1[NOFOUND]".
  return notFoundMarker_ ? Str::Formatted(u"%d%s", index, kNotFoundMarker) : Str();
}

void KeyArr::SetValueAt(int index, const Str& value) {
  if (index < 0 || index >= table_.GetSize()) return;
  // A null value becomes the empty text, so the entry stays. Set, by contrast, would remove it.
  table_.SetValue(index, value.IsNull() ? Str(u"") : value);
  modified_ = true;
}

void KeyArr::Set(const Str& key, const Str& value) {
  if (value.IsNull()) {
    table_.Remove(key);
  } else {
    table_.Add(key, value);
  }
  // modified_ is set even when the key was absent and Remove changed nothing.
  modified_ = true;
}

void KeyArr::SetInt(const Str& key, int value) { Set(key, Str::Formatted(u"%d", value)); }

void KeyArr::SetBool(const Str& key, bool value) { Set(key, value ? Str(u"1") : Str(u"0")); }

void KeyArr::Remove(const Str& key) {
  table_.Remove(key);
  modified_ = true;
}

void KeyArr::Clear() {
  table_.Clear();
  modified_ = true;
}

void KeyArr::SetIgnoreCase(bool ignoreCase) {
  ignoreCase_ = ignoreCase;
  // The flag and the table are switched together, and the table merges keys that now compare
  // equal.
  table_.SetIgnoreCase(ignoreCase);
}

}  // namespace cc
