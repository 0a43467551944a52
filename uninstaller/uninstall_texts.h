// The uninstaller's texts. The project declares them per language as
// "<lang>.s.c.u.<name>" in its configuration, which the packer hands to
// the uninstaller inside its own resources; any text the project leaves
// out reads as the built-in English one. "%s" in a text stands for the
// application's name.
#pragma once

#include "core/key_arr.h"
#include "core/str.h"

// The keys, without the language code.
inline constexpr char16_t kTextCaption[] = u".s.c.u.Caption";       // window and message caption
inline constexpr char16_t kTextQuestion[] = u".s.c.u.Question";     // Remove %s and all of its components?
inline constexpr char16_t kTextYes[] = u".s.c.u.btnYes";
inline constexpr char16_t kTextNo[] = u".s.c.u.btnNo";
inline constexpr char16_t kTextClose[] = u".s.c.u.btnClose";
inline constexpr char16_t kTextRemoving[] = u".s.c.u.Removing";     // title of the progress page
inline constexpr char16_t kTextRemoved[] = u".s.c.u.Removed";       // the result: all gone
inline constexpr char16_t kTextLeftBehind[] = u".s.c.u.LeftBehind"; // the result: followed by the list
inline constexpr char16_t kTextFailed[] = u".s.c.u.Failed";         // the result: stopped, then the reason
inline constexpr char16_t kTextRefused[] = u".s.c.u.Refused";       // refusal, then the reason

// The text of `key` in the current language ("s.c.IniLang") with "%s"
// replaced by `appName`; the built-in English text when the project has
// none for that language.
cc::Str UninstallText(const cc::KeyArr& config, const char16_t* key, const cc::Str& appName = cc::Str(u""));

// Makes the language that `record` names ("Log.UninsLang", written by the
// install) the current one, when the project's language list has it;
// otherwise the language chosen at start-up stays. Returns whether it
// changed.
bool UseRecordLanguage(cc::KeyArr& config, const cc::KeyArr& record);

// Fills the texts that the uninstall engine and its shared-file question
// read (".s.c.Var.QTitle", ".s.c.Var.RemoveFileRetry", ...) with English
// ones where the current language has none, so that no question shows an
// empty label.
void AddEngineTextDefaults(cc::KeyArr& config);
