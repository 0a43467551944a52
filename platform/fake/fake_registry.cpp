/*
 * Keeps an in-memory registry as one ordered map from a folded full key path to its Key. The first
 * component of each path is the digit Resolve writes for the root, and each further component
 * follows a backslash. Resolve builds that path from root, path and view, and Fold lowers it into
 * the map key. FakeKey handles hold only the map pointer and the folded path, and they look their
 * key up again on every call. Subkey questions use the map's order, because every descendant of
 * "k" sorts right after "k\\".
 */
#include "platform/fake/fake_registry.h"

namespace {

// Every unit goes through cc::FoldAscii, so key paths and value names find the same map entry
// whatever case the caller used.
std::u16string Fold(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded) c = cc::FoldAscii(c);
  return folded;
}

// Drops leading and trailing backslashes and collapses doubled ones.
std::u16string CleanPath(std::u16string_view path) {
  std::u16string clean;
  for (char16_t c : path) {
    // A backslash is skipped at the start and right after another one. Example: "\\a\\\\b\\"
    // becomes "a\\b\\", and the loop below pops the last backslash to give "a\\b".
    if (c == u'\\' && (clean.empty() || clean.back() == u'\\')) continue;
    clean.push_back(c);
  }
  while (!clean.empty() && clean.back() == u'\\') clean.pop_back();
  return clean;
}

// Folds only the head of `text`, so `prefix` must already be lower case to match; text shorter
// than the prefix never matches.
bool StartsWithFolded(const std::u16string& text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && Fold(text.substr(0, prefix.size())) == prefix;
}

// Names its key by the folded path, not by a pointer, so a handle whose key was deleted simply
// fails its calls. Writes need `writable_`; reads do not.
class FakeKey : public RegistryKey {
 public:
  FakeKey(std::map<std::u16string, FakeRegistry::Key>* keys, std::u16string folded, bool writable)
      : keys_(keys), folded_(std::move(folded)), writable_(writable) {}

  bool QueryValue(const cc::Str& name, RegValue* value) override {
    FakeRegistry::Key* key = Self();
    if (!key) return false;
    // Values are keyed by folded name; the pair holds the first spelling written and then the
    // RegValue.
    auto it = key->values.find(Fold(name.View()));
    if (it == key->values.end()) return false;
    *value = it->second.second;
    return true;
  }

  bool SetValue(const cc::Str& name, uint32_t type, std::string_view data) override {
    FakeRegistry::Key* key = Self();
    if (!key || !writable_) return false;
    auto& slot = key->values[Fold(name.View())];
    // The first spelling of a name is kept, so a later write in other letter case changes only the
    // type and data.
    if (slot.first.empty()) slot.first = std::u16string(name.View());
    slot.second.type = type;
    slot.second.data = std::string(data);
    return true;
  }

  bool DeleteValue(const cc::Str& name) override {
    FakeRegistry::Key* key = Self();
    if (!key || !writable_) return false;
    // True only when a value of that name was there to erase.
    return key->values.erase(Fold(name.View())) > 0;
  }

  // Empty means the key still exists, holds no values and has no subkey.
  bool IsEmpty() override {
    FakeRegistry::Key* key = Self();
    if (!key || !key->values.empty()) return false;
    // The first map key not less than "path\\" would be the first descendant. Example: for "1\\a"
    // the bound is "1\\a\\", and a sibling "1\\ab" may come next but fails the prefix test.
    const std::u16string below = folded_ + u"\\";
    auto next = keys_->lower_bound(below);
    return next == keys_->end() || next->first.compare(0, below.size(), below) != 0;
  }

 private:
  FakeRegistry::Key* Self() {
    auto it = keys_->find(folded_);
    return it == keys_->end() ? nullptr : &it->second;
  }

  std::map<std::u16string, FakeRegistry::Key>* keys_;
  std::u16string folded_;
  bool writable_;
};

}  // namespace

// Root keys "0" to "3" exist from the start, and DeleteKey cannot remove them because it refuses
// an empty path.
FakeRegistry::FakeRegistry() {
  // The roots always exist.
  for (char16_t root = u'0'; root <= u'3'; ++root) keys_[std::u16string(1, root)].name = std::u16string(1, root);
}

FakeRegistry::~FakeRegistry() = default;

// Returns the unfolded full path: the root's digit, then the cleaned path after a backslash.
// Example: with redirection on, kLocalMachine, "\\Software\\App" and a view other than k64, the
// path becomes "Software\\Wow6432Node\\App" and gets the digit in front.
std::u16string FakeRegistry::Resolve(RegRoot root, const cc::Str& path, RegView view) const {
  std::u16string clean = CleanPath(path.View());
  if (root == RegRoot::kLocalMachine && redirect32_ && view != RegView::k64) {
    static constexpr std::u16string_view kSoftware = u"software";
    // A name like "SoftwareX" is not software, because the character after the prefix must be the
    // end or a backslash.
    bool isSoftware = StartsWithFolded(clean, kSoftware) &&
                      (clean.size() == kSoftware.size() || clean[kSoftware.size()] == u'\\');
    // A path already under Wow6432Node gets no second insertion.
    bool alreadyRedirected = StartsWithFolded(clean, u"software\\wow6432node");
    if (isSoftware && !alreadyRedirected) clean.insert(kSoftware.size(), u"\\Wow6432Node");
  }
  std::u16string resolved(1, static_cast<char16_t>(u'0' + static_cast<int>(root)));
  if (!clean.empty()) resolved += u"\\" + clean;
  return resolved;
}

// Both Find overloads expect a path already folded by the caller and return null when it is
// absent.
FakeRegistry::Key* FakeRegistry::Find(const std::u16string& folded) {
  auto it = keys_.find(folded);
  return it == keys_.end() ? nullptr : &it->second;
}

const FakeRegistry::Key* FakeRegistry::Find(const std::u16string& folded) const {
  auto it = keys_.find(folded);
  return it == keys_.end() ? nullptr : &it->second;
}

// Makes every missing key from the root down and returns the last one. Example: "1\\A\\B" yields
// the prefixes "1", "1\\A" and "1\\A\\B" in that order. A new key is named by its last component
// as the caller spelled it; an existing key keeps its name.
FakeRegistry::Key* FakeRegistry::Create(const std::u16string& resolved) {
  Key* key = nullptr;
  size_t end = 0;
  while (end != std::u16string::npos) {
    end = resolved.find(u'\\', end + 1);
    std::u16string prefix = resolved.substr(0, end);
    Key& slot = keys_[Fold(prefix)];
    if (slot.name.empty()) slot.name = prefix.substr(prefix.rfind(u'\\') + 1);
    key = &slot;
  }
  return key;
}

// Returns null for a missing key; the handle may write only when the access is RegAccess::kAll.
std::unique_ptr<RegistryKey> FakeRegistry::OpenKey(RegRoot root, const cc::Str& path,
                                                   RegAccess access, RegView view) {
  std::u16string folded = Fold(Resolve(root, path, view));
  if (!Find(folded)) return nullptr;
  return std::make_unique<FakeKey>(&keys_, folded, access == RegAccess::kAll);
}

// Never fails: missing keys along the path are made, and the handle is writable.
std::unique_ptr<RegistryKey> FakeRegistry::CreateKey(RegRoot root, const cc::Str& path,
                                                     RegView view) {
  std::u16string resolved = Resolve(root, path, view);
  Create(resolved);
  return std::make_unique<FakeKey>(&keys_, Fold(resolved), true);
}

// Refuses an empty path, which would name a root, and refuses a key that has subkeys, found the
// same way IsEmpty finds them. The key's values go with it.
bool FakeRegistry::DeleteKey(RegRoot root, const cc::Str& path, RegView view) {
  if (CleanPath(path.View()).empty()) return false;
  std::u16string folded = Fold(Resolve(root, path, view));
  auto it = keys_.find(folded);
  if (it == keys_.end()) return false;
  std::u16string childPrefix = folded + u"\\";
  auto child = keys_.lower_bound(childPrefix);
  if (child != keys_.end() && child->first.compare(0, childPrefix.size(), childPrefix) == 0) {
    return false;  // has subkeys
  }
  keys_.erase(it);
  return true;
}

bool FakeRegistry::HasKey(RegRoot root, const cc::Str& path, RegView view) const {
  return Find(Fold(Resolve(root, path, view))) != nullptr;
}

// Goes through CreateKey, so the key path is made first and SetValue always has a writable handle.
void FakeRegistry::PutString(RegRoot root, const cc::Str& path, const cc::Str& name,
                             const cc::Str& text, RegView view) {
  CreateKey(root, path, view)->SetValue(name, kRegSz, RegStringData(text));
}

void FakeRegistry::PutDword(RegRoot root, const cc::Str& path, const cc::Str& name,
                            uint32_t value, RegView view) {
  CreateKey(root, path, view)->SetValue(name, kRegDword, RegDwordData(value));
}

// Does the same lookup as FakeKey::QueryValue without a handle, so it works on a const registry.
bool FakeRegistry::GetValue(RegRoot root, const cc::Str& path, const cc::Str& name,
                            RegValue* value, RegView view) const {
  const Key* key = Find(Fold(Resolve(root, path, view)));
  if (!key) return false;
  auto it = key->values.find(Fold(name.View()));
  if (it == key->values.end()) return false;
  *value = it->second.second;
  return true;
}
