/*
 * Turns a project folder into the entries of the payload archive. ProjectReader::Read runs fixed
 * steps in order: it reads and checks the UTF-8 configuration, then takes two optional fixed
 * files, every file under the payload folder in sorted order, and the source of each file item.
 * EntryNames keeps every entry name taken so far, folded for ASCII case, so that two different
 * sources cannot claim one entry. Missing item sizes and times, and summed component sizes, are
 * appended to the configuration text under [s.f]. That text becomes the first entry, followed by
 * the others in the order they were gathered.
 */
#include "tools/project.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "core/item_fields.h"
#include "core/key_arr.h"
#include "core/str.h"
#include "tools/path_text.h"
#include "tools/utf8_check.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

constexpr char kConfigName[] = "pjcfg.ini";
constexpr char kPayloadFolder[] = "payload";
const char* const kOptionalFiles[] = {"unins.exe", "user.dll"};
constexpr char16_t kNoEntry[] = u"<None>";
constexpr int kComponentItem = 2;
constexpr int kFileItem = 5;
constexpr int kEntryField = 8;
constexpr int64_t kFileTimeEpochOffset = 11644473600;  // seconds from 1601 to 1970
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// A time split into whole seconds since 1970 and the nanoseconds within that second.
struct Stamp {
  int64_t seconds = 0;
  int32_t nanos = 0;
};

// What the packer learns about one source file.
struct SourceFile {
  fs::path path;
  uint64_t size = 0;
  Stamp time;
};

// The fields of a "s.f.N.Item" value that the packer needs.
struct ItemFields {
  int parent = 0;
  int type = 0;
  cc::Str entry;  // field 8: everything after the seventh separator
};

std::string Utf8(const cc::Str& s) { return s.ToUtf8(); }

cc::Str ItemKey(int n, const char16_t* suffix) {
  return cc::Str::Formatted(u"s.f.%d.Item%s", n, suffix);
}

// The first two fields become parent and type, and the eighth becomes the entry; the split leaves
// that eighth field whole after the seventh separator.
ItemFields SplitItem(const cc::Str& value) {
  const std::vector<cc::Str> fields = cc::SplitItemFields(value, kEntryField - 1);
  return ItemFields{fields[0].ToInt(), fields[1].ToInt(), fields[kEntryField - 1]};
}

// With a source date epoch set, any time at or after it becomes exactly the epoch with zero
// nanoseconds. For example, epoch 1000 turns 1500.3 s into 1000.0 and leaves 999.9 unchanged;
// without the option every time passes unchanged.
Stamp Clamp(Stamp t, const ProjectOptions& options) {
  if (options.source_date_epoch && t.seconds >= *options.source_date_epoch) {
    return Stamp{*options.source_date_epoch, 0};
  }
  return t;
}

Stamp ModificationTime(const fs::path& path, std::error_code* ec) {
  using namespace std::chrono;
  fs::file_time_type t = fs::last_write_time(path, *ec);
  if (*ec) return {};
  nanoseconds since_epoch = duration_cast<nanoseconds>(file_clock::to_sys(t).time_since_epoch());
  // Using floor rather than truncation keeps nanos within 0 to 999999999 for times before 1970:
  // -1.5 s becomes -2 s plus 500000000 ns.
  seconds whole = floor<seconds>(since_epoch);
  return Stamp{whole.count(), static_cast<int32_t>((since_epoch - whole).count())};
}

// Checks that `path` is a readable regular file within the size limit and
// reads its size and time. `what` names it in the error message.
bool InspectSource(const fs::path& path, const std::string& what, const ProjectOptions& options,
                   SourceFile* source, std::string* error) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  // When status itself succeeds but finds nothing, the error carries the system's no-such-file
  // message.
  if (ec || !fs::exists(status)) {
    *error = "cannot read " + what + ": " +
             (ec ? ec.message() : std::make_error_code(std::errc::no_such_file_or_directory).message());
    return false;
  }
  if (!fs::is_regular_file(status)) {
    *error = "cannot read " + what + ": not a regular file";
    return false;
  }
  source->path = path;
  source->size = fs::file_size(path, ec);
  // The time is read only if the size succeeded, since both share one error code.
  if (!ec) source->time = Clamp(ModificationTime(path, &ec), options);
  if (ec) {
    *error = "cannot read " + what + ": " + ec.message();
    return false;
  }
  // Opening the file is the only check that it can be read; status and size do not need read
  // permission.
  if (!std::ifstream(path, std::ios::binary)) {
    *error = "cannot read " + what + ": permission denied or unreadable";
    return false;
  }
  // Sizes are reported in whole MiB, rounded down, so a 1.5 MiB file over a 1 MiB limit reads "1
  // MiB, above the payload limit of 1 MiB".
  if (source->size > options.max_source_bytes) {
    *error = what + " is " + std::to_string(source->size >> 20) + " MiB, above the payload limit of " +
             std::to_string(options.max_source_bytes >> 20) + " MiB";
    return false;
  }
  return true;
}

// Only whole seconds go into the entry; the nanoseconds are used only for the configuration's time
// keys.
ZipSource EntryFor(const std::string& name, const SourceFile& source, const std::string& label) {
  ZipSource entry;
  entry.name = name;
  entry.path = source.path;
  entry.unix_time = source.time.seconds;
  entry.label = label;
  return entry;
}

// Entry names taken so far, folded as the runtime's lookup folds them.
class EntryNames {
 public:
  enum Claim { kNew, kSameSource, kConflict };

  // Claims `name` for `who` (a description for messages) reading `path`.
  Claim Take(const std::string& name, const std::string& who, const fs::path& path, std::string* error) {
    std::string folded = Fold(name);
    auto it = taken_.find(folded);
    if (it == taken_.end()) {
      taken_.emplace(folded, Owner{name, who, path});
      return kNew;
    }
    std::error_code ec;
    // A repeated name is accepted only when it is spelled identically and both paths resolve to
    // the same file. A case variant such as "A.txt" against "a.txt", an empty path, or an error
    // from equivalent counts as a conflict.
    if (it->second.name == name && !path.empty() && !it->second.path.empty() &&
        fs::equivalent(path, it->second.path, ec)) {
      return kSameSource;
    }
    *error = "two sources for the payload entry '" + name + "': " + it->second.who + " and " + who;
    return kConflict;
  }

 private:
  struct Owner {
    std::string name;
    std::string who;
    fs::path path;
  };

  // Only A to Z are lowered, and bytes of multibyte UTF-8 characters are left alone, so "Ä" and
  // "ä" stay distinct names.
  static std::string Fold(std::string s) {
    for (char& c : s) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return s;
  }

  std::map<std::string, Owner> taken_;
};

class ProjectReader {
 public:
  ProjectReader(const fs::path& dir, const ProjectOptions& options) : dir_(dir), options_(options) {}

  bool Read(Project* project, std::string* error) {
    // The steps stop at the first failure. The configuration must be parsed before the steps that
    // read it, and the fixed files and the payload folder claim their names before file items do,
    // so an item that reuses one of those names conflicts.
    if (!ReadConfig(error) || !CheckShortcutExtensions(error) || !AddFixedFiles(error) ||
        !AddPayloadFolder(error) || !AddFileItems(error)) {
      return false;
    }
    // This step needs items_ and sizes_, which only AddFileItems fills.
    AddComponentSizes();
    project->config = ConfigWithAddedKeys();
    project->added_keys = static_cast<int>(added_.size());
    ZipSource config;
    config.name = kConfigName;
    // The packed configuration is the text with the added keys, not the file as it is on disk, but
    // it keeps the file's time.
    config.bytes.assign(project->config.begin(), project->config.end());
    config.unix_time = config_time_.seconds;
    config.label = "the project configuration";
    project->entries.clear();
    project->entries.push_back(std::move(config));
    for (ZipSource& e : entries_) project->entries.push_back(std::move(e));
    return true;
  }

 private:
  bool ReadConfig(std::string* error) {
    fs::path path = dir_ / kConfigName;
    SourceFile file;
    if (!InspectSource(path, "the project configuration '" + PathToUtf8(path) + "'", options_, &file, error)) {
      return false;
    }
    config_time_ = file.time;
    std::ifstream in(path, std::ios::binary);
    text_.assign(std::istreambuf_iterator<char>(in), {});
    // The BOM is dropped before parsing so that it cannot become part of the first key; the packed
    // configuration then has no BOM either.
    if (text_.compare(0, 3, kUtf8Bom) == 0) text_.erase(0, 3);
    size_t bad = FindInvalidUtf8(text_);
    if (bad != kValidUtf8) {
      *error = "the project configuration '" + PathToUtf8(path) + "' is not UTF-8: bad byte at " +
               DescribeOffset(text_, bad) + "; save it as UTF-8";
      return false;
    }
    config_.Parse(cc::Str::FromUtf8(text_), true);
    // The configuration's name is claimed first, so a payload file or item with that name in any
    // ASCII case conflicts with it.
    names_.Take(kConfigName, "the project configuration", path, error);
    return true;
  }

  // "[Ret.Shortcut]" "Ext<i>.Count" and "Ext<i>.<k>": the extensions the
  // tasks page offers to associate with shortcut item i. The page reads
  // entries 0 to Count - 1 only, so a count that disagrees with the entries
  // present would offer an empty extension or silently drop one.
  bool CheckShortcutExtensions(std::string* error) {
    struct Offer {
      std::string count_text;  // empty when the count is missing
      std::set<int> entries;
    };
    std::map<int, Offer> offers;
    constexpr std::u16string_view kPrefix = u"Ret.Shortcut.Ext";
    for (int i = 0; i < config_.Count(); ++i) {
      const cc::Str key_text = config_.KeyAt(i);
      const std::u16string_view key = key_text.View();
      // Keys match the prefix case-insensitively and must have something after it, so
      // "Ret.Shortcut.Ext" alone is skipped.
      if (key.size() <= kPrefix.size() || !cc::Str(key.substr(0, kPrefix.size())).Equals(kPrefix.data(), true)) {
        continue;
      }
      const std::string rest = Utf8(cc::Str(key.substr(kPrefix.size())));
      const std::string name = "[Ret.Shortcut] Ext" + rest;
      // For example, "Ext3.Count" gives item "3" and sub "Count", and "Ext3.1" gives sub "1".
      // "Ext3" has no dot, so its empty sub fails the check below.
      const size_t dot = rest.find('.');
      const std::string item = rest.substr(0, dot);
      const std::string sub = dot == std::string::npos ? "" : rest.substr(dot + 1);
      if (!IsCanonicalNumber(item) || (!IsCanonicalNumber(sub) && !cc::Str::FromUtf8(sub).Equals(u"Count", true))) {
        *error = name + " is not a key the setup reads (Ext<item>.Count or Ext<item>.<index>, numbers without leading zeros)";
        return false;
      }
      Offer& offer = offers[std::stoi(item)];
      const std::string value = Utf8(config_.Get(key_text));
      if (!IsCanonicalNumber(sub)) {
        if (!IsCanonicalNumber(value)) {
          *error = name + " is \"" + value + "\", not a number of extensions";
          return false;
        }
        offer.count_text = value;
        continue;
      }
      if (value.size() < 2 || value[0] != '.' || value.find_first_of("\\/ ") != std::string::npos) {
        *error = name + " is \"" + value + "\": an extension is a leading dot and a name, as \".txt\"";
        return false;
      }
      offer.entries.insert(std::stoi(sub));
    }
    // With Count 2, entries 0 and 1 must both exist and no entry may be 2 or more. A missing Count
    // counts as 0, so any entry for that item then lies beyond it.
    for (const auto& [item, offer] : offers) {
      const std::string base = "[Ret.Shortcut] Ext" + std::to_string(item);
      const int count = offer.count_text.empty() ? 0 : std::stoi(offer.count_text);
      for (int k = 0; k < count; ++k) {
        if (offer.entries.count(k) == 0) {
          *error = base + ".Count is " + std::to_string(count) + " but " + base + "." + std::to_string(k) +
                   " is missing";
          return false;
        }
      }
      if (!offer.entries.empty() && *offer.entries.rbegin() >= count) {
        *error = base + "." + std::to_string(*offer.entries.rbegin()) + " lies beyond " + base + ".Count (" +
                 std::to_string(count) + "); the setup would never offer it";
        return false;
      }
    }
    return true;
  }

  // Digits only, no leading zero (except "0" itself), small enough for an int.
  static bool IsCanonicalNumber(const std::string& text) {
    return !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string::npos &&
           (text == "0" || text[0] != '0');
  }

  // A project folder handed on (an example, a colleague's checkout) must
  // not pack files from elsewhere on this machine into a setup that is then
  // published: where a source really lies, links resolved, must be inside
  // the project folder, unless --allow-outside was given.
  bool CheckInside(const fs::path& path, const std::string& what, std::string* error) const {
    if (options_.allow_outside) return true;
    std::error_code ec;
    // weakly_canonical resolves links in the existing part of each path, so the comparison uses
    // where the file really lies.
    fs::path root = fs::weakly_canonical(dir_, ec);
    fs::path real = ec ? fs::path() : fs::weakly_canonical(path, ec);
    // A trailing separator leaves an empty last component in root; dropping it lets the
    // component-wise prefix test match.
    if (!ec && root.filename().empty()) root = root.parent_path();
    bool inside = !ec && !real.empty();
    auto r = root.begin();
    auto p = real.begin();
    while (inside && r != root.end()) {
      inside = p != real.end() && *p == *r;
      if (inside) ++r, ++p;
    }
    // The real path must have at least one component past the root, so the folder itself is not
    // inside. Components compare whole: root /p contains /p/a/b but not /pa/b.
    inside = inside && p != real.end();
    if (inside) return true;
    *error = what + " lies outside the project folder" + (real.empty() ? "" : " (at '" + PathToUtf8(real) + "')") +
             "; move it into the folder, or pass --allow-outside to take it from there";
    return false;
  }

  bool AddFixedFiles(std::string* error) {
    for (const char* name : kOptionalFiles) {
      fs::path path = dir_ / name;
      std::error_code ec;
      // symlink_status counts a dangling link as present, so it fails in InspectSource instead of
      // being skipped.
      if (!fs::exists(fs::symlink_status(path, ec))) continue;
      SourceFile file;
      std::string what = "'" + PathToUtf8(path) + "'";
      if (!CheckInside(path, what, error)) return false;
      if (!InspectSource(path, what, options_, &file, error)) return false;
      names_.Take(name, what, path, error);
      entries_.push_back(EntryFor(name, file, ""));
    }
    return true;
  }

  bool AddPayloadFolder(std::string* error) {
    fs::path root = dir_ / kPayloadFolder;
    std::error_code ec;
    // A project without a payload folder is not an error.
    if (!fs::is_directory(root, ec)) return true;
    std::vector<std::pair<std::string, fs::path>> files;
    fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // Anything that is not a directory is kept, including special files; InspectSource then
      // rejects what is not a regular file.
      if (it->is_directory(ec)) continue;
      std::string name = PathToUtf8(it->path().lexically_relative(root));
      if (FindInvalidUtf8(name) != kValidUtf8) {
        *error = "the payload file name '" + PathToUtf8(it->path()) + "' is not UTF-8; rename the file";
        return false;
      }
      files.emplace_back(name, it->path());
    }
    if (ec) {
      *error = "cannot list '" + PathToUtf8(root) + "': " + ec.message();
      return false;
    }
    // Sorting makes the entry order and any conflict message independent of the order in which the
    // directory is listed.
    std::sort(files.begin(), files.end());
    for (const auto& [name, path] : files) {
      SourceFile file;
      std::string what = "'" + std::string(kPayloadFolder) + "/" + name + "'";
      if (!CheckInside(path, what, error)) return false;
      if (!InspectSource(path, what, options_, &file, error)) return false;
      if (names_.Take(name, what, path, error) == EntryNames::kConflict) return false;
      entries_.push_back(EntryFor(name, file, ""));
    }
    return true;
  }

  bool AddFileItems(std::string* error) {
    int n = 1;
    // Items are read from 1 until the first missing number, which n holds when the loop ends.
    // items_[n - 1] holds item n.
    for (; config_.Has(ItemKey(n, u"")); ++n) {
      ItemFields fields = SplitItem(config_.Get(ItemKey(n, u"")));
      items_.push_back(fields);
      // Non-file items and "<None>" entries are still recorded in items_ for the component sums,
      // but they add no entry.
      if (fields.type != kFileItem || fields.entry == cc::Str(kNoEntry)) continue;
      if (!AddFileItem(n, fields, error)) return false;
    }
    return CheckNoItemAfterGap(n, error);
  }

  // The runtime walks the items from 1 and stops at the first missing
  // number; an item after that gap would silently never be installed.
  bool CheckNoItemAfterGap(int missing, std::string* error) {
    for (int i = 0; i < config_.Count(); ++i) {
      cc::Str key_text = config_.KeyAt(i);
      std::u16string_view key = key_text.View();
      constexpr std::u16string_view kPrefix = u"s.f.", kSuffix = u".Item";
      // For example, items 1, 2 and 4 leave 3 missing, so s.f.4.Item is reported. Only keys with a
      // purely numeric middle are considered.
      if (key.size() <= kPrefix.size() + kSuffix.size() || !cc::Str(key.substr(0, 4)).Equals(u"s.f.", true) ||
          !cc::Str(key.substr(key.size() - kSuffix.size())).Equals(u".Item", true)) {
        continue;
      }
      std::u16string_view number = key.substr(kPrefix.size(), key.size() - kPrefix.size() - kSuffix.size());
      if (number.empty() || number.find_first_not_of(u"0123456789") != std::u16string_view::npos) continue;
      int n = cc::Str(number).ToInt();
      if (n > missing) {
        *error = "s.f." + std::to_string(n) + ".Item follows a gap in the item numbers (no s.f." +
                 std::to_string(missing) + ".Item); the setup would never reach it";
        return false;
      }
    }
    return true;
  }

  bool AddFileItem(int n, const ItemFields& fields, std::string* error) {
    std::string entry = Utf8(fields.entry);
    std::string item = "file item " + std::to_string(n) + " ('" + entry + "')";
    if (entry.empty()) {
      *error = item + " has an empty entry name (field 8); use \"<None>\" for an item without a file";
      return false;
    }
    cc::Str src = config_.Get(ItemKey(n, u".Src"));
    bool not_extracted = config_.GetBool(ItemKey(n, u".I"), false);
    if (src.IsEmpty()) {
      if (not_extracted) return true;  // recorded by the install, never read from the payload
      *error = item + " has no source: set s.f." + std::to_string(n) + ".Item.Src to its file";
      return false;
    }
    std::string src_text = Utf8(src);
    // Backslashes become forward slashes so that Windows-style source paths resolve here too.
    std::replace(src_text.begin(), src_text.end(), '\\', '/');
    fs::path path = PathFromUtf8(src_text);
    if (path.is_relative()) path = dir_ / path;
    SourceFile file;
    if (!CheckInside(path, "source '" + src_text + "' of " + item, error)) return false;
    if (!InspectSource(path, "source '" + src_text + "' of " + item, options_, &file, error)) return false;
    // The size and time keys and the component size are recorded even for items that are not
    // extracted, and before the name claim.
    AddItemKeys(n, file);
    sizes_[n] = file.size;
    if (not_extracted) return true;
    switch (names_.Take(entry, item + " (source '" + src_text + "')", path, error)) {
      case EntryNames::kConflict: return false;
      // The same file is already packed under this name, so the item shares that entry instead of
      // adding a second one.
      case EntryNames::kSameSource: return true;
      case EntryNames::kNew: break;
    }
    entries_.push_back(EntryFor(entry, file, item));
    return true;
  }

  void AddItemKeys(int n, const SourceFile& file) {
    if (!config_.Has(ItemKey(n, u".Size"))) {
      // For example, item 3 with a 1234-byte source adds "3.Item.Size=1234", which lands under
      // [s.f] as s.f.3.Item.Size.
      added_.push_back(std::to_string(n) + ".Item.Size=" + std::to_string(file.size));
    }
    if (!config_.Has(ItemKey(n, u".Time"))) {
      added_.push_back(std::to_string(n) + ".Item.Time=" + FileTimeText(file.time.seconds, file.time.nanos));
    }
  }

  // A component without a size gets the sum of the files whose nearest
  // component it is (files below a nested component count for that one).
  void AddComponentSizes() {
    std::map<int, uint64_t> totals;
    for (const auto& [n, size] : sizes_) {
      int owner = NearestComponent(n);
      // Files with no component among their ancestors count toward no total.
      if (owner > 0) totals[owner] += size;
    }
    for (size_t i = 0; i < items_.size(); ++i) {
      int n = static_cast<int>(i) + 1;
      // A component with no files below it reads totals[n] as 0 and gets Size=0.
      if (items_[i].type != kComponentItem || config_.Has(ItemKey(n, u".Size"))) continue;
      // Totals are capped at INT32_MAX, so a 3 GiB total is written as 2147483647.
      uint64_t total = std::min<uint64_t>(totals[n], INT32_MAX);
      added_.push_back(std::to_string(n) + ".Item.Size=" + std::to_string(total));
    }
  }

  int NearestComponent(int n) const {
    // Items come in pre-order: a parent always has a smaller number.
    for (int p = items_[n - 1].parent; p > 0 && p < n; n = p, p = items_[p - 1].parent) {
      if (items_[p - 1].type == kComponentItem) return p;
    }
    return 0;
  }

  std::string ConfigWithAddedKeys() const {
    if (added_.empty()) return text_;
    // Any CRLF in the file makes every added line end in CRLF.
    std::string newline = text_.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string out = text_;
    // Ending the last line first keeps the comment from joining it.
    if (!out.empty() && out.back() != '\n') out += newline;
    // The added lines form their own [s.f] section, so each key gets the s.f. prefix.
    out += newline + "; Sizes and times of the sources, added by the packer." + newline + "[s.f]" + newline;
    for (const std::string& line : added_) out += line + newline;
    return out;
  }

  fs::path dir_;
  const ProjectOptions& options_;
  std::string text_;
  Stamp config_time_;
  cc::KeyArr config_{false, true};
  EntryNames names_;
  std::vector<ZipSource> entries_;
  std::vector<ItemFields> items_;
  // Maps item number to its source size, for the component totals.
  std::map<int, uint64_t> sizes_;
  std::vector<std::string> added_;
};

}  // namespace

std::string FileTimeText(int64_t unix_seconds, int32_t nanoseconds) {
  // Counts 100 ns ticks since 1601: unix time 0 gives 11644473600 * 10^7 = 116444736000000000, and
  // nanoseconds below 100 are dropped.
  const uint64_t ticks = static_cast<uint64_t>(unix_seconds + kFileTimeEpochOffset) * 10000000u +
                         static_cast<uint64_t>(nanoseconds / 100);
  // Written into the configuration text, where the tab is spelled as escape.
  return cc::ItemTimeText(ticks, u";\\t").ToUtf8();
}

bool ReadProject(const std::filesystem::path& dir, const ProjectOptions& options, Project* project,
                 std::string* error) {
  std::error_code ec;
  // Checking the folder first gives one clear message instead of an error about reading the
  // configuration.
  if (!fs::is_directory(dir, ec)) {
    *error = "the project folder '" + PathToUtf8(dir) + "' does not exist";
    return false;
  }
  return ProjectReader(dir, options).Read(project, error);
}

}  // namespace pack
