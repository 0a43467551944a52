/*
 * Checks a project's pjcfg.ini against what the setup will read, and reports findings with file,
 * line, key, severity, message and an optional suggestion. ScanConfig replays the configuration
 * parser line by line into Entry records, turning "Name?=" lines into numbered keys plus a
 * synthetic ".Count" entry. Checker keeps those entries, maps each case-folded key to its last
 * occurrence, gathers payload file names, declared control names and declared languages, then runs
 * its checks in a fixed order and sorts the findings by line. CheckProject reads the file and
 * rejects non-UTF-8 text before the checks run; FormatFinding and FindingJson render one finding
 * as a text line or a JSON object.
 */
#include "tools/project_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <system_error>

#include "core/item_fields.h"
#include "core/str.h"
#include "tools/path_text.h"
#include "tools/project_keys.h"
#include "tools/utf8_check.h"
#include "ui/colour.h"
#include "ui/declared_settings.h"
#include "wizard/page_ids.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

constexpr char kConfigName[] = "pjcfg.ini";
constexpr char kPayloadFolder[] = "payload";
// Item type of a file item, as found in field 1 of an "s.f.<n>.Item" value.
constexpr int kFileItem = 5;
// The entry name is field kEntryField - 1 of an item value, the field compared with "<None>"
// below.
constexpr int kEntryField = 8;

// Folds ASCII letters so keys, codes and payload names compare without regard to case; the
// unsigned char cast keeps UTF-8 bytes above 127 valid arguments for tolower.
std::string Fold(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One stored entry as the configuration parser makes it, with where it came
// from.
struct Entry {
  // Keys from "Name?=" lines carry their running number, such as "s.c.Lang0".
  std::string key;    // as stored: section prefix + name (+ counter number)
  std::string value;  // unescaped
  // One-based line in the text; synthetic counters take the line of the last "Name?=" line that
  // fed them.
  int line = 0;
  bool counter = false;  // the ".Count" made by "Name?=" lines
};

// Trims spaces and carriage returns at both ends and drops any carriage return left inside: "  a=b
// \r" becomes "a=b", a line of only spaces becomes empty. Tabs are kept.
std::string StripEnds(std::string_view line) {
  size_t first = line.find_first_not_of(" \r");
  if (first == std::string_view::npos) return "";
  size_t last = line.find_last_not_of(" \r");
  std::string out(line.substr(first, last - first + 1));
  out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
  return out;
}

// Handles \\, \n, \r and \t; any other escape keeps both characters, and a backslash at the very
// end stays as it is.
std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    // "\x20" counts only as the last four characters and ends the value with a space, which
    // StripEnds would otherwise have trimmed: "a\x20" gives "a ".
    if (text.substr(i) == "\\x20") {
      out.push_back(' ');
      break;
    }
    char next = text[++i];
    switch (next) {
      case '\\': out.push_back('\\'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      default: out.push_back('\\'); out.push_back(next); break;
    }
  }
  return out;
}

// The entries of `text` in line order, as cc::KeyArr::Parse reads it.
std::vector<Entry> ScanConfig(std::string_view text) {
  std::vector<Entry> entries;
  std::string prefix;
  // Keyed by the folded ".Count" key, so "Lang?=" and "lang?=" lines share one numbering; the pair
  // is the next number to hand out and the line of the latest use.
  std::map<std::string, std::pair<int, int>> counters;  // folded key -> (next number, last line)
  std::vector<std::string> counter_order;
  std::map<std::string, std::string> counter_spelling;
  // A byte-order mark is dropped so a section header on the first line still reads as one.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int number = 0;
  size_t start = 0;
  // "<=" reads a final line with no newline; a text ending in '\n' yields one more empty line,
  // which is skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    const std::string line = StripEnds(text.substr(start, end - start));
    start = end + 1;
    // Lines starting with '#', ';' or '/' are comments.
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '/') continue;
    if (line.front() == '[' && line.back() == ']') {
      // "[]" leaves the current prefix unchanged; "[s.c]" makes following names start with "s.c.".
      if (line.size() > 2) prefix = line.substr(1, line.size() - 2) + ".";
      continue;
    }
    const size_t eq = line.find('=');
    // A line with no '=' or with '=' first holds no entry. Name and value are not trimmed around
    // '=', so "a = b" stores key "a " with value " b".
    if (eq == std::string::npos || eq == 0) continue;
    std::string name = line.substr(0, eq);
    std::string value = Unescape(std::string_view(line).substr(eq + 1));
    // Under [s.c], "Lang?=English" then "Lang?=Deutsch" store s.c.Lang0 and s.c.Lang1, and later a
    // synthetic s.c.Lang.Count of 2.
    if (name.size() >= 2 && name.back() == '?') {
      std::string base = prefix + name.substr(0, name.size() - 1);
      std::string count_key = base + ".Count";
      auto [it, added] = counters.try_emplace(Fold(count_key), 0, number);
      if (added) {
        counter_order.push_back(Fold(count_key));
        counter_spelling[Fold(count_key)] = count_key;
      }
      entries.push_back({base + std::to_string(it->second.first), value, number, false});
      ++it->second.first;
      it->second.second = number;
    } else {
      entries.push_back({prefix + name, value, number, false});
    }
  }
  // Counters come after every ordinary entry, in the order their keys first appeared, with the
  // spelling of that first use.
  for (const std::string& folded : counter_order) {
    const auto& [count, line] = counters[folded];
    entries.push_back({counter_spelling[folded], std::to_string(count), line, true});
  }
  return entries;
}

// Entry pointers held by its maps point into entries_, which is filled in the constructor and
// never changed after, so they stay valid for the checker's life.
class Checker {
 public:
  Checker(const std::string& config, const fs::path& dir) : dir_(dir), entries_(ScanConfig(config)) {
    // Later lines overwrite earlier ones, so last_ keeps the last line per key; synthetic counters
    // come last, so one of them wins over a written ".Count" with the same key.
    for (const Entry& e : entries_) last_[Fold(e.key)] = &e;
    CollectPayloadNames();
    // MatchKey and SuggestKey receive context_, so declared control names must be in it before any
    // check runs.
    CollectDeclaredControls();
    // languages_ must be filled before CheckEntry and CheckLanguages look codes up in it.
    CollectLanguages();
  }

  std::vector<Finding> Run() {
    CheckDuplicates();
    for (const Entry& e : entries_) {
      if (!e.counter) CheckEntry(e);
    }
    CheckPages();
    CheckCounters();
    CheckLanguages();
    CheckFileItems();
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings_;
  }

 private:
  void Add(const Entry* e, Severity severity, const std::string& message, const std::string& suggestion = "") {
    Finding f;
    f.file = kConfigName;
    f.line = e ? e->line : 0;
    f.key = e ? e->key : "";
    f.severity = severity;
    f.message = message;
    f.suggestion = suggestion;
    findings_.push_back(f);
  }
  void Error(const Entry& e, const std::string& m, const std::string& s = "") { Add(&e, Severity::kError, m, s); }
  void Warning(const Entry& e, const std::string& m) { Add(&e, Severity::kWarning, m); }

  // The entry the store ends up with for `key` (the last line), or null.
  const Entry* Find(const std::string& key) const {
    auto it = last_.find(Fold(key));
    return it == last_.end() ? nullptr : it->second;
  }

  void CollectPayloadNames() {
    std::error_code ec;
    const fs::path payload = dir_ / kPayloadFolder;
    // Without a payload folder the set stays empty, so every non-empty payload file value is
    // reported as missing.
    if (!fs::is_directory(payload, ec)) return;
    // An error from the iterator ends the walk quietly with the names gathered so far.
    for (auto it = fs::recursive_directory_iterator(payload, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file(ec)) payload_names_.insert(Fold(PathToUtf8(fs::relative(it->path(), payload, ec))));
    }
  }

  void CollectDeclaredControls() {
    // Values of keys ending in "._DCtl<n>.Name" or "._DCtl<n>.CfgName", in any letter case, become
    // declared control names.
    static const std::regex kChild(R"(\._DCtl\d+\.(Name|CfgName)$)", std::regex::icase);
    for (const Entry& e : entries_) {
      if (!e.value.empty() && std::regex_search(e.key, kChild)) context_.declared_controls.insert(e.value);
    }
  }

  // The codes of "s.c.Lang<n>" ("English {en-US:1033}" gives "en-US").
  void CollectLanguages() {
    static const std::regex kLang(R"(^s\.c\.Lang\d+$)", std::regex::icase);
    for (const Entry& e : entries_) {
      if (e.counter || !std::regex_match(e.key, kLang)) continue;
      const size_t open = e.value.find('{');
      if (open == std::string::npos) continue;
      // The code ends at the first ':' or '}' after '{'; with neither, it runs to the end of the
      // value.
      size_t close = e.value.find_first_of(":}", open);
      std::string code = e.value.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
      // The first declaration of a code wins; language_order_ keeps codes in declaration order
      // with their written spelling.
      if (!code.empty() && !languages_.count(Fold(code))) {
        languages_[Fold(code)] = &e;
        language_order_.push_back(code);
      }
    }
  }

  void CheckDuplicates() {
    std::map<std::string, const Entry*> first;
    for (const Entry& e : entries_) {
      if (e.counter) continue;
      // Every later line of a folded key is warned about and points back to the first line;
      // synthetic counters are skipped.
      auto [it, added] = first.try_emplace(Fold(e.key), &e);
      if (!added) {
        Warning(e, "set again (first on line " + std::to_string(it->second->line) + "); this later value is the one used");
      }
    }
  }

  static bool IsRuntimeFamily(std::string_view key) {
    // Compares the first four characters, folded; a key shorter than four characters never
    // matches.
    std::string f = Fold(key.substr(0, 4));
    return f == "s.c." || f == "s.i." || f == "s.p." || f == "s.f." || Fold(key.substr(0, 4)) == "ret.";
  }

  void CheckEntry(const Entry& e) {
    std::string code, bare = e.key;
    const bool translated = SplitLanguagePrefix(e.key, &code, &bare);
    // An undeclared language code is warned about once, at its first text in a runtime family.
    if (translated && !languages_.count(Fold(code)) && IsRuntimeFamily(bare) && reported_codes_.insert(Fold(code)).second) {
      Warning(e, "a text in language '" + code + "', which s.c.Lang?= does not declare: the setup never shows it");
    }
    const KeyRow* row = MatchKey(e.key, context_);
    if (!row) {
      if (IsRuntimeFamily(bare)) {
        std::string suggestion = SuggestKey(e.key, context_);
        Error(e, "no part of the setup reads this key", suggestion);
      } else if (!fs::exists(dir_ / "user.dll")) {
        Warning(e, "no part of the setup reads this key (only an extension library user.dll could)");
      }
      return;
    }
    CheckValue(e, *row);
  }

  void CheckValue(const Entry& e, const KeyRow& row) {
    const std::string& v = e.value;
    const cc::Str text = cc::Str::FromUtf8(v);
    switch (row.type) {
      case KeyType::kNumber:
        // An empty value is accepted here; anything else must pass IsDecimal.
        if (!v.empty() && !IsDecimal(v)) Error(e, "'" + v + "' is not a number");
        break;
      case KeyType::kFlags: CheckFlags(e, row); break;
      case KeyType::kColour: {
        cc::win::Colour c;
        cc::Str reason;
        if (!v.empty() && !cc::win::ParseColour(text, &c, &reason)) Error(e, "'" + v + "' is not a colour (a number from 0 to 16777215, red + 256 * green + 65536 * blue)");
        break;
      }
      case KeyType::kColours: {
        cc::win::DeclaredColours colours;
        std::vector<cc::Str> problems;
        cc::win::ParseDeclaredColours(text, &colours, &problems);
        if (!problems.empty()) Error(e, "'" + v + "': " + problems[0].ToUtf8());
        break;
      }
      case KeyType::kRect: CheckRect(e); break;
      case KeyType::kPayloadFile: CheckPayloadFile(e); break;
      case KeyType::kPageItem: {
        if (!IsDecimal(v)) {
          Error(e, "'" + v + "' is not a page item number");
        } else if (!Find("s.p.p" + std::to_string(std::stoi(v)) + ".Id")) {
          Error(e, "page item " + v + " does not exist (no s.p.p" + v + ".Id)");
        }
        break;
      }
      case KeyType::kPageType:
        // An empty value fails IsDecimal and is reported.
        if (!IsDecimal(v) || !wizard::IsPageClassId(std::stoi(v))) {
          Error(e, "'" + v + "' is not a page type (100-113, 122-125)");
        }
        break;
      case KeyType::kYesNo: {
        static const char* const kYesNo[] = {"1", "0", "yes", "no", "true", "false"};
        // Empty is accepted; otherwise the folded value must be one of the listed words, so "Yes"
        // and "TRUE" pass.
        if (!v.empty() && std::none_of(std::begin(kYesNo), std::end(kYesNo), [&](const char* w) { return Fold(v) == w; })) {
          Error(e, "'" + v + "' is not a yes/no value (1 or 0): it reads as no");
        }
        break;
      }
      case KeyType::kLanguage: {
        const size_t open = v.find('{');
        const size_t close = open == std::string::npos ? open : v.find_first_of(":}", open);
        if (open == std::string::npos || close == std::string::npos ||
            !LooksLikeLanguageCode(v.substr(open + 1, close - open - 1))) {
          Error(e, "'" + v + "' is not a language entry such as 'English {en-US:1033}'");
        }
        break;
      }
      case KeyType::kControlType:
        if (!cc::win::IsDeclaredType(text)) {
          Error(e, "'" + v + "' is not a control type (Label, Button, CheckBox, RadioButton, ToolItem, LabelLink, TextBox)");
        }
        break;
      default: break;
    }
  }

  static bool IsDecimal(const std::string& v) {
    // Accepts an optional sign and then 1 to 10 digits: "+" alone and "12345678901" both fail.
    size_t i = (!v.empty() && (v[0] == '-' || v[0] == '+')) ? 1 : 0;
    if (i == v.size() || v.size() - i > 10) return false;
    for (; i < v.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
    }
    return true;
  }

  void CheckFlags(const Entry& e, const KeyRow& row) {
    const std::string& v = e.value;
    if (v.empty()) return;
    if (!IsDecimal(v)) {
      Error(e, "'" + v + "' is not a decimal number" + (Fold(v).rfind("0x", 0) == 0 ? " (hexadecimal reads as 0)" : ""));
      return;
    }
    // The cast keeps the low 32 bits, so "-1" becomes 0xFFFFFFFF and every bit outside the mask is
    // reported.
    const uint32_t word = static_cast<uint32_t>(std::stoll(v));
    // Rows without a flag set are not checked bit by bit. With a mask of 0x7, "12" is 0xC and
    // leaves 0x8 unknown, reported as "bits 0x8 of 12".
    const uint32_t unknown = row.flags ? word & ~row.flags->Mask() : 0;
    if (unknown) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%X", unknown);
      Error(e, std::string("bits ") + hex + " of " + v + " mean nothing here (" + row.flags->name + ")");
    }
  }

  void CheckRect(const Entry& e) {
    cc::win::DeclaredRect rect;
    cc::Str reason;
    if (!cc::win::ParseDeclaredRect(cc::Str::FromUtf8(e.value), &rect, &reason)) {
      Error(e, reason.ToUtf8());
      return;
    }
    // x,y and w,h apply only in pairs: a lone number of a pair is ignored.
    std::vector<bool> given;
    std::stringstream in(e.value);
    std::string item;
    while (std::getline(in, item, ',')) given.push_back(item.find_first_not_of(" \t") != std::string::npos);
    given.resize(4, false);
    // "10,20,,5" gives given = yes, yes, no, yes and fails on the size pair; "1,2" passes with no
    // size.
    if (given[0] != given[1] || given[2] != given[3]) {
      Error(e, "'" + e.value + "' is not a rectangle x,y,w,h: a position or size needs both of its numbers");
    }
  }

  void CheckPayloadFile(const Entry& e) {
    if (e.value.empty()) return;
    std::string name = e.value;
    // Backslashes become forward slashes before the folded name is looked up, so "Images\Top.bmp"
    // finds payload/images/top.bmp.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!payload_names_.count(Fold(name))) {
      Error(e, "'" + e.value + "' is not in the project (looked for payload/" + name + ")");
    }
  }

  // Page items named by the sequence and settings of page items that do
  // not exist.
  void CheckPages() {
    // Unanchored at the end, so every "s.p.p<n>." key of an item is seen; the language prefix is
    // stripped first.
    static const std::regex kPageKey(R"(^s\.p\.p(\d+)\.)", std::regex::icase);
    std::set<int> reported;
    for (const Entry& e : entries_) {
      std::string code, bare = e.key;
      SplitLanguagePrefix(e.key, &code, &bare);
      std::smatch m;
      if (e.counter || !std::regex_search(bare, m, kPageKey)) continue;
      const int item = std::stoi(m[1].str());
      // Each missing item is warned about once, at its first key in line order.
      if (!Find("s.p.p" + std::to_string(item) + ".Id") && reported.insert(item).second) {
        Warning(e, "page item " + std::to_string(item) + " has no s.p.p" + std::to_string(item) +
                       ".Id: its settings are never used");
      }
    }
  }

  // The fields describe how the runtime reader walks one numbered family.
  struct Family {
    const char* pattern;  // group 1: the family's prefix, group 2: the number
    int first;            // the number the reader starts at
    bool by_count;        // read up to prefix + "Count", not to the first gap
  };

  // Counted items: the readers stop at the first missing number (or read up
  // to the count), so a gap hides every item after it.
  void CheckCounters() {
    // Setup types ("s.i.Type.<n>") are read slot by slot, so gaps there
    // are allowed; file items count from 1, declared children from 1.
    static const Family kFamilies[] = {
        {R"(^(s\.c\.Lang)(\d+)$)", 0, false},        {R"(^(s\.p\.Page)(\d+)\.IdDiff$)", 0, false},
        {R"(^(s\.f\.)(\d+)\.Item$)", 1, false},      {R"(^(s\.i\.Short\.)(\d+)\.)", 0, true},
        {R"(^(s\.i\.Reg\.)(\d+)\.Item$)", 0, true}, {R"(^(s\.i\.Ini\.)(\d+)\.Item$)", 0, true},
        {R"(^(.*\._DCtl)(\d+)\.)", 1, true},
    };
    for (const Family& family : kFamilies) {
      const std::regex re(family.pattern, std::regex::icase);
      // folded prefix -> number -> first entry
      std::map<std::string, std::map<int, const Entry*>> groups;
      std::map<std::string, std::string> spelling;
      for (const Entry& e : entries_) {
        if (e.counter) continue;
        std::string code, bare = e.key;
        SplitLanguagePrefix(e.key, &code, &bare);
        std::smatch m;
        // Numbers of more than six digits are skipped, which keeps stoi in range.
        if (!std::regex_search(bare, m, re) || m[2].length() > 6) continue;
        const std::string prefix = m[1].str();
        // Grouped per folded prefix, so each "..._DCtl" owner is checked on its own; the map keeps
        // numbers sorted and the first entry for each.
        groups[Fold(prefix)].try_emplace(std::stoi(m[2].str()), &e);
        spelling.try_emplace(Fold(prefix), prefix);
      }
      for (const auto& [folded, numbers] : groups) {
        CheckGroup(spelling[folded], family, numbers);
      }
    }
  }

  // Numbers below family.first are ignored. With Lang0, Lang1 and Lang3, expected is 2 at n = 3,
  // so the error lands on Lang3's entry and the walk stops.
  void CheckGroup(const std::string& prefix, const Family& family, const std::map<int, const Entry*>& numbers) {
    int expected = family.first;
    for (const auto& [n, entry] : numbers) {
      if (n < family.first) continue;
      if (n != expected) {
        const std::string missing = prefix + std::to_string(expected);
        if (!family.by_count) {
          Error(*entry, missing + " is missing: the setup stops counting there and never reads " + prefix +
                            std::to_string(n) + " or any item after it");
          return;
        }
        // Count-read families report each gap and go on, since the items after a gap are still
        // read.
        Error(*entry, missing + " is missing: the setup reads every item up to the count and finds an empty one there");
      }
      expected = n + 1;
    }
    const Entry* count = Find(prefix + "Count");
    // Prefixes ending in a dot, such as "s.i.Short.", find "s.i.Short.Count" on the first try;
    // "..._DCtl" tries both spellings.
    if (!count) count = Find(prefix + ".Count");
    // A synthetic counter or a non-decimal count is not compared.
    if (!family.by_count || !count || count->counter || !IsDecimal(count->value)) return;
    const int stated = std::stoi(count->value);
    // Spans from the first number to the highest, gaps included: Reg.0 to Reg.4 gives 5, and a
    // Count of 3 is reported with its last 2 never read.
    const int written = expected - family.first;  // up to the highest number
    if (stated < written) {
      Error(*count, "says " + count->value + " but items up to " + prefix + std::to_string(expected - 1) +
                        " are written: the last " + std::to_string(written - stated) + " are never read");
    } else if (stated > written) {
      Error(*count, "says " + count->value + " but only " + std::to_string(written) + " items are written");
    }
  }

  // A text is written once per declared language. "s.f.<n>.Item.L<lang>.<k>"
  // carries its language inside the key.
  void CheckLanguages() {
    // "s.f.3.Item.Lde.2" yields code "de" and the grouping key "s.f.3.Item.L*.2", so all languages
    // of one item text fall into one group.
    static const std::regex kItemText(R"(^(s\.f\.\d+\.Item\.L)([A-Za-z]{2,3}(?:-[A-Za-z0-9]+)*)(\.\d+)$)", std::regex::icase);
    std::map<std::string, std::map<std::string, const Entry*>> texts;  // folded bare key -> folded code -> entry
    std::map<std::string, int> per_language;
    for (const Entry& e : entries_) {
      if (e.counter) continue;
      std::string code, bare;
      std::smatch m;
      if (SplitLanguagePrefix(e.key, &code, &bare)) {
        if (!IsRuntimeFamily(bare)) continue;
      } else if (std::regex_match(e.key, m, kItemText)) {
        code = m[2].str();
        bare = m[1].str() + "*" + m[3].str();
      } else {
        continue;
      }
      // Unknown keys are reported as such, not once more per language.
      if (!languages_.count(Fold(code)) || !MatchKey(e.key, context_)) continue;
      texts[Fold(bare)].try_emplace(Fold(code), &e);
      ++per_language[Fold(code)];
    }
    for (const std::string& code : language_order_) {
      // A declared language with no texts at all gets one warning at its declaration and is then
      // left out of the per-key checks below.
      if (per_language[Fold(code)] == 0) {
        Warning(*languages_[Fold(code)], "language '" + code + "' is declared but has no texts at all");
      }
    }
    for (const auto& [bare, by_code] : texts) {
      for (const std::string& code : language_order_) {
        if (per_language[Fold(code)] == 0 || by_code.count(Fold(code))) continue;
        // The missing-language warning lands on the earliest line among the texts that exist for
        // that key.
        const Entry* present = by_code.begin()->second;
        for (const auto& [c, entry] : by_code) {
          if (entry->line < present->line) present = entry;
        }
        const KeyRow* row = MatchKey(present->key, context_);
        // An empty default is shown as "nothing".
        const std::string shown = row && *row->default_value ? "its default '" + std::string(row->default_value) + "'"
                                                             : "nothing";
        Warning(*present, "has no " + code + " text: the setup in " + code + " shows " + shown + " there");
      }
    }
  }

  // Sources of file items, as the packer will look for them.
  void CheckFileItems() {
    static const std::regex kItem(R"(^s\.f\.(\d+)\.Item$)", std::regex::icase);
    for (const Entry& e : entries_) {
      std::smatch m;
      // Only the last line of each "s.f.<n>.Item" is checked, the one the store keeps.
      if (e.counter || !std::regex_match(e.key, m, kItem) || Find(e.key) != &e) continue;
      const std::vector<cc::Str> fields = cc::SplitItemFields(cc::Str::FromUtf8(e.value), kEntryField - 1);
      if (fields[1].ToInt() != kFileItem || fields[kEntryField - 1].Equals(u"<None>")) continue;
      const std::string n = m[1].str();
      const Entry* never = Find("s.f." + n + ".Item.I");
      // Items whose ".Item.I" is 1, yes or true, in any letter case, are not asked for a source.
      if (never && (never->value == "1" || Fold(never->value) == "yes" || Fold(never->value) == "true")) continue;
      const Entry* src = Find("s.f." + n + ".Item.Src");
      if (!src || src->value.empty()) {
        Error(e, "file item " + n + " has no source (s.f." + n + ".Item.Src)");
        continue;
      }
      std::string rel = src->value;
      std::replace(rel.begin(), rel.end(), '\\', '/');
      std::error_code ec;
      // The source is taken relative to the project folder, with backslashes read as separators.
      if (!fs::is_regular_file(dir_ / PathFromUtf8(rel), ec)) {
        Error(*src, "'" + src->value + "' is not a file of the project");
      }
    }
  }

  fs::path dir_;
  std::vector<Entry> entries_;
  std::map<std::string, const Entry*> last_;
  // Folded paths relative to payload/.
  std::set<std::string> payload_names_;
  KeyContext context_;
  std::map<std::string, const Entry*> languages_;  // folded code -> its "s.c.Lang<n>" entry
  std::vector<std::string> language_order_;
  // Folded codes already warned about in CheckEntry.
  std::set<std::string> reported_codes_;
  std::vector<Finding> findings_;
};

// Escapes quotes, backslashes and control bytes below 0x20; bytes from 0x80 up pass through
// unchanged, so UTF-8 text stays as written.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

// Takes configuration text already read; ScanConfig drops a byte-order mark itself.
std::vector<Finding> CheckConfig(const std::string& config, const fs::path& dir) {
  return Checker(config, dir).Run();
}

std::vector<Finding> CheckProject(const fs::path& dir) {
  const fs::path path = dir / kConfigName;
  // Binary mode keeps carriage returns, which StripEnds removes line by line.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return {Finding{kConfigName, 0, "", Severity::kError, "cannot read " + PathToUtf8(path), ""}};
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t bad = FindInvalidUtf8(text);
  if (bad != kValidUtf8) {
    int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n'));
    return {Finding{kConfigName, line, "", Severity::kError, "not UTF-8 at " + DescribeOffset(text, bad), ""}};
  }
  return CheckConfig(text, dir);
}

bool HasErrors(const std::vector<Finding>& findings) {
  // Warnings alone do not count.
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return f.severity == Severity::kError; });
}

std::string FormatFinding(const Finding& f) {
  // Gives "pjcfg.ini:12: error: <key>: <message>", with the key part left out when empty and the
  // suggestion appended in parentheses.
  std::string out = f.file + ":" + std::to_string(f.line) + ": " +
                    (f.severity == Severity::kError ? "error" : "warning") + ": ";
  if (!f.key.empty()) out += f.key + ": ";
  out += f.message;
  if (!f.suggestion.empty()) out += " (did you mean " + f.suggestion + "?)";
  return out;
}

std::string FindingJson(const Finding& f) {
  // One JSON object per finding with fields in a fixed order; the severity appears as "kind".
  return "{\"file\":" + JsonString(f.file) + ",\"line\":" + std::to_string(f.line) + ",\"kind\":" +
         JsonString(f.severity == Severity::kError ? "error" : "warning") + ",\"key\":" + JsonString(f.key) +
         ",\"message\":" + JsonString(f.message) + ",\"suggestion\":" + JsonString(f.suggestion) + "}";
}

}  // namespace pack
