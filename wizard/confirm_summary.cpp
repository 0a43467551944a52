/*
 * Builds the confirm page's text from the results earlier pages stored: the destination, setup
 * type, components, start-menu folder and tasks. Each section sits under a caption looked up in
 * the page language, with an English fallback. The type and components sections appear only when
 * their result is non-empty. ConfirmRebuildsOn tells which navigation modes make the text again.
 */
#include "wizard/confirm_summary.h"

#include "runtime/lang_text.h"
#include "ui/mnemonic.h"

namespace wizard {

namespace {

const char16_t kIndent[] = u"    ";
const char16_t kBreak[] = u"\r\n";

cc::Str Result(const cc::KeyArr& config, const char16_t* key) {
  cc::Str value = config.Get(key);
  // An unset key gives a null text; turning it into an empty one lets callers test IsEmpty and
  // append it directly.
  return value.IsNull() ? cc::Str(u"") : value;
}

void Caption(cc::Str& text, const cc::KeyArr& config, const cc::Str& lang, const char16_t* key,
             const char16_t* fallback) {
  text.Append(GetLangTextOr(config, lang, key, fallback));
  text.Append(kBreak);
}

cc::Str MenuLine(const cc::KeyArr& config) {
  // A skipped folder wins over any stored path.
  if (config.GetBool(u"Ret.Menu.Skip", false)) return u"    Skip.";
  cc::Str folder = Result(config, u"Ret.Menu.Path");
  // An empty user path falls back to the page's initial folder, then to "<None>".
  if (folder.IsEmpty()) folder = Result(config, u"Ret.Menu.InitPath");
  if (folder.IsEmpty()) folder = u"<None>";
  return cc::Str(kIndent) + folder;
}

}  // namespace

cc::Str ConfirmSummary(const cc::KeyArr& config, const cc::Str& lang) {
  cc::Str text(u"");
  Caption(text, config, lang, u".s.i.Var.S_DESLOC", u"Destination location:");
  text.Append(kIndent).Append(Result(config, u"Ret.Location.Path")).Append(u"\r\n\r\n");

  // The type's name is its radio caption, mnemonic mark included.
  cc::Str type = cc::win::StripMnemonic(Result(config, u"Ret.Content.Text"));
  if (!type.IsEmpty()) {
    Caption(text, config, lang, u".s.i.Var.S_SETTY", u"Setup type:");
    text.Append(kIndent).Append(type).Append(u"\r\n\r\n");
  }
  cc::Str components = Result(config, u"Ret.Customize.Text");
  if (!components.IsEmpty()) {
    Caption(text, config, lang, u".s.i.Var.S_SELCOMP", u"Selected components:");
    // The components text brings its own indent and line breaks, so a single break closes the
    // section.
    text.Append(components).Append(kBreak);
  }
  Caption(text, config, lang, u".s.i.Var.S_STARTMENUDIR", u"Start Menu folder:");
  text.Append(MenuLine(config)).Append(u"\r\n\r\n");

  Caption(text, config, lang, u".s.i.Var.S_ADDTASK", u"Additional tasks:");
  // ShText, AsText and SeText are joined in that order with no separator between them; each brings
  // its own lines.
  text.Append(Result(config, u"Ret.Shortcut.ShText"));
  text.Append(Result(config, u"Ret.Shortcut.AsText"));
  text.Append(Result(config, u"Ret.Shortcut.SeText"));
  text.Append(kBreak);
  return text;
}

// True for modes 0, 1 and -2; false for any other, e.g. -1.
bool ConfirmRebuildsOn(int mode) { return mode == 0 || mode == 1 || mode == -2; }

}  // namespace wizard
