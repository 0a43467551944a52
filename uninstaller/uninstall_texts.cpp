/*
 * Looks up the uninstaller's texts in the current language with built-in English fallbacks,
 * switches the current language to the one the record names, and fills engine texts that are
 * missing. UninstallText and AddEngineTextDefaults both read the language through CurrentLanguage.
 * UseRecordLanguage therefore has to run before them for the record's language to take effect.
 */
#include "uninstaller/uninstall_texts.h"

#include <utility>

#include "runtime/lang_text.h"
#include "runtime/language.h"

namespace {

// Built-in English texts by key. This table is searched only when the project has no text for the
// current language.
const std::pair<const char16_t*, const char16_t*> kBuiltIn[] = {
    {kTextCaption, u"Uninstall %s"},
    {kTextQuestion, u"Remove %s and all of its components?"},
    {kTextYes, u"&Yes"},
    {kTextNo, u"&No"},
    {kTextClose, u"&Close"},
    {kTextRemoving, u"Removing %s..."},
    {kTextRemoved, u"%s was removed from your computer."},
    {kTextLeftBehind,
     u"%s was removed, but these items could not be removed now. They will be removed when "
     u"Windows restarts:"},
    {kTextFailed, u"%s was not removed completely:"},
    {kTextRefused, u"This uninstaller cannot remove the installation:"},
};

const std::pair<const char16_t*, const char16_t*> kEngineTexts[] = {
    {u".s.c.Var.QTitle", u"Uninstall"},
    {u".s.c.Var.RemoveFileRetry", u"The file cannot be removed. Close the program that uses it and try again:"},
    {u".s.c.Var.RemoveFileError", u"The file was not removed:"},
    {u".s.c.Var.RemovesysInfo", u"The file may be used by other programs. Remove it anyway?"},
    {u".s.c.Var.O_Remove", u"Remove"},
    {u".s.c.Var.O_RemoveAll", u"Remove all"},
    {u".s.c.Var.O_Skip", u"Keep"},
    {u".s.c.Var.O_SkipAll", u"Keep all"},
    {u".s.c.Var.O_Cancel", u"Cancel"},
};

}  // namespace

cc::Str UninstallText(const cc::KeyArr& config, const char16_t* key, const cc::Str& appName) {
  cc::Str text = GetLangText(config, CurrentLanguage(config), cc::Str(key));
  // When the key is in neither the project nor this table, the text stays empty and an empty
  // string is returned.
  if (text.IsEmpty()) {
    for (const auto& [builtInKey, builtIn] : kBuiltIn) {
      if (cc::Str(builtInKey).Equals(cc::Str(key))) text = cc::Str(builtIn);
    }
  }
  // Every "%s" is replaced and the result trimmed. For example, "Uninstall %s" with "Demo" gives
  // "Uninstall Demo"; with the default empty appName the "%s" simply disappears.
  return text.Replace(u"%s", appName).Trim();
}

bool UseRecordLanguage(cc::KeyArr& config, const cc::KeyArr& record) {
  const cc::Str wanted = record.Get(u"Log.UninsLang");
  // Nothing changes when the record names no language, or names the current one (case ignored).
  if (wanted.IsEmpty() || wanted.Equals(CurrentLanguage(config), true)) return false;
  for (int i = 0;; ++i) {
    const cc::Str code = LanguageCodeOfEntry(config, i);
    // The list ends at the first index with neither a code nor an "s.c.Lang<i>" value. A listed
    // entry without a code is passed over and the scan goes on.
    if (code.IsEmpty() && config.Get(cc::Str::Formatted(u"s.c.Lang%d", i)).IsEmpty()) return false;
    if (code.Equals(wanted, true)) {
      StoreCurrentLanguage(config, code);
      return true;
    }
  }
}

void AddEngineTextDefaults(cc::KeyArr& config) {
  const cc::Str lang = CurrentLanguage(config);
  for (const auto& [key, text] : kEngineTexts) {
    // Only keys with no text in the current language are set, under that language's prefixed key,
    // so the project's own texts are never overwritten.
    if (GetLangText(config, lang, cc::Str(key)).IsEmpty()) config.Set(LangKey(lang, cc::Str(key)), text);
  }
}
