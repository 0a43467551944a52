// The table of every configuration key that the setup reads from pjcfg.ini:
// its pattern, type, default, whether it is looked up per language, and what
// it does. `velmora-pack check` validates projects against it, `velmora-pack
// keys --markdown` prints the reference docs/project-keys.md from it, and a
// test runs the runtime's readers over real projects and fails on any key
// they look up that no row matches.
//
// A pattern is the key with placeholders:
//   <n>        a decimal number (an item, a counter position)
//   <page>     the number of a page item ("s.p.p<page>.Id" names its type)
//   <lang>     a language code such as "en-US"
//   <loc>      a shortcut location: Menu, Desk, Start, Startup, Sendto,
//              Quick, TaskPinned, StartScreen
//   <control>  a control: one of the window's or the pages' controls, or a
//              control the project declares ("._DCtl<n>.Name"); nested
//              controls are joined with dots ("labBack1.picTop")
// A translated row is looked up with the current language's code and a dot
// in front ("en-US.s.c.Var.AppName"); its pattern is written without it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

enum class KeyType {
  kText,         // any text
  kNumber,       // a decimal integer
  kFlags,        // a decimal bit word; each meaningful bit is listed
  kColour,       // one colour
  kColours,      // up to four comma-separated colours
  kRect,         // "x,y,w,h" (either pair may be left out)
  kPayloadFile,  // the name of a file of the project's payload/ folder
  kPageItem,     // the number of a page item ("s.p.p<n>.Id" must exist)
  kPageType,     // a page type id (100 to 128 with a page class)
  kYesNo,        // 1/0, Yes/No, true/false
  kLanguage,     // a language list entry "Name {code:LCID}"
  kItem,         // fields separated by ";\t" (checked by the packer)
  kControlType,  // a declared control's type name
  kResult,       // a result the setup computes; a project may preset it
};

struct FlagBit {
  uint32_t bit;
  const char* meaning;
};

struct FlagSet {
  const char* name;
  std::vector<FlagBit> bits;
  uint32_t Mask() const;
};

struct KeyRow {
  const char* pattern;
  KeyType type;
  const char* default_value;  // "" when the reader has none worth naming
  bool translated;
  const char* area;  // the group of the reference
  const char* meaning;
  const FlagSet* flags = nullptr;  // for kFlags
};

// Every row, grouped by area in reference order.
const std::vector<KeyRow>& KeyTable();

// The names of the window's and the pages' own controls.
const std::set<std::string, std::less<>>& BuiltInControlNames();

// What a key's placeholders may stand for beyond the built-in sets: the
// controls a project declares itself.
struct KeyContext {
  std::set<std::string, std::less<>> declared_controls;
};

// True for a language code prefix such as "en-US" or "de".
bool LooksLikeLanguageCode(std::string_view text);

// Splits "en-US.s.c.X" into the code "en-US" and the key "s.c.X". Returns
// false (and leaves both alone) when `key` has no language prefix.
bool SplitLanguagePrefix(std::string_view key, std::string* code, std::string* rest);

// The row that `key` (as looked up, a language prefix included) matches,
// or null. Keys compare without regard to ASCII letter case.
const KeyRow* MatchKey(std::string_view key, const KeyContext& context);

// Whether `key` (without a language prefix) matches `pattern`; the values
// that the placeholders stood for are appended to `parts` when given.
bool MatchPattern(std::string_view pattern, std::string_view key, const KeyContext& context,
                  std::vector<std::string>* parts = nullptr);

// The known key nearest to the unknown `key` ("did you mean"), spelt with
// the numbers, language and controls of `key`; empty when nothing is near.
std::string SuggestKey(std::string_view key, const KeyContext& context);

// The reference: every row in Markdown, grouped by area.
std::string KeyReferenceMarkdown();

}  // namespace pack
