/*
 * Resolves the paths the project gives the finish page, fills the destination into the script
 * text, and plans and writes the file that runs that script. ResolveFinishPath accepts only a full
 * path, or a leading folder macro whose expansion is one. PlanScript names the interpreter by its
 * full path under the system folder and quotes the script file.
 */
#include "wizard/finish_actions.h"

#include "platform/file_helpers.h"
#include "platform/path_text.h"
#include "platform/platform.h"
#include "runtime/path_macros.h"

namespace wizard {

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// A drive letter with ":\\", or a UNC path "\\\\server\\...".
bool IsFullPath(const cc::Str& path) {
  // A drive path needs three characters at least, e.g. "C:\\"; "C:" or "C:x" is refused.
  if (path.GetLength() >= 3 && IsAsciiLetter(path[0]) && path[1] == u':' && path[2] == u'\\') return true;
  // Two backslashes and then a non-backslash: "\\\\server" passes, while "\\\\\\x" and the
  // root-relative "\\app.exe" do not.
  return path.GetLength() > 2 && path[0] == u'\\' && path[1] == u'\\' && path[2] != u'\\';
}

bool IsMacro(const cc::Str& component) {
  // More than two characters, so "<>" is not a macro.
  return component.GetLength() > 2 && component.StartsWith(u"<") && component.EndsWith(u">");
}

}  // namespace

cc::Str ResolveFinishPath(const cc::Str& value, cc::KeyArr& config, Platform& platform) {
  if (value.IsEmpty()) return cc::Str(u"");
  // Only the part before the first backslash can be a macro: "<Application Folder>\\bin\\app.exe"
  // splits into the macro and "bin\\app.exe".
  int cut = value.IndexOf(u'\\');
  cc::Str first = cut < 0 ? value : value.Substring(0, cut);
  // Without a macro, the value stands only if it is already a full path.
  if (!IsMacro(first)) return IsFullPath(value) ? value : cc::Str(u"");
  cc::Str folder = ExpandDirMacro(first, config, platform);  // ends in "\\"
  // A macro that expands to nothing, or to a relative folder, names nothing.
  if (!IsFullPath(folder)) return cc::Str(u"");
  // The expansion ends in a backslash, so the rest is appended without the cut's own backslash.
  return cut < 0 ? folder : folder + value.Substring(cut + 1);
}

cc::Str FillScriptText(const cc::Str& text, const cc::Str& folder) {
  cc::Str filled = text;
  filled.Replace(u"[#TARGETDIR#]", folder);
  // An empty folder gives an empty drive rather than reading a character that is not there.
  cc::Str drive = folder.IsEmpty() ? cc::Str(u"") : folder.Substring(0, 1);
  filled.Replace(u"[#TARGETDRIVER#]", drive);
  return filled;
}

ScriptPlan PlanScript(int kind, const cc::Str& folder, const cc::Str& systemFolder) {
  ScriptPlan plan;
  // Any kind but kScriptVbs, e.g. 0 or 7, gets a batch file run by cmd.exe.
  const bool vbs = kind == kScriptVbs;
  plan.file = folder + cc::Str(vbs ? u"~~unins.vbs" : u"~~unins.bat");
  // WithTrailingBackslash lets the system folder come with or without its final backslash.
  plan.program = WithTrailingBackslash(systemFolder) + cc::Str(vbs ? u"cscript.exe" : u"cmd.exe");
  const cc::Str quotedProgram = cc::Str(u"\"") + plan.program + cc::Str(u"\"");
  const cc::Str quotedFile = cc::Str(u"\"") + plan.file + cc::Str(u"\"");
  // cmd strips one pair of quotes around what follows /s /c: the inner
  // pair keeps the path one word.
  plan.commandLine = vbs ? quotedProgram + cc::Str(u" //NOLOGO ") + quotedFile
                         : quotedProgram + cc::Str(u" /s /c \"") + quotedFile + cc::Str(u"\"");
  return plan;
}

bool WriteScriptFile(Platform& platform, const cc::Str& file, const cc::Str& text) {
  // Code page 0 is the system's ANSI one; characters it lacks come out as "?".
  std::string bytes = text.ToBytes(0);
  return WriteFileBytes(*platform.files, file, bytes, 0, false, false);
}

}  // namespace wizard
