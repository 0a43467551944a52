/*
 * Builds a new setup project from fixed text templates: a common configuration part, one block of
 * English texts per language, a licence and a placeholder program script. MakeProjectTemplate
 * first validates the name and the language codes, then derives a key and a program file name from
 * the name. It fills the @...@ markers by plain textual replacement and returns three files, the
 * configuration first. Language list entries come from a small table of known codes, and any other
 * well-formed code is given LCID 0.
 */
#include "tools/project_template.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <map>
#include <set>

#include "tools/project_keys.h"

namespace pack {
namespace {

// One row of the table of languages the template can name properly; the LCID is written after the
// colon in the entry.
struct KnownLanguage {
  const char* code;
  const char* name;
  int lcid;
};

const KnownLanguage kKnownLanguages[] = {
    {"en-US", "English", 1033},  {"en-GB", "English (UK)", 2057}, {"de-DE", "Deutsch", 1031},
    {"fr-FR", "Français", 1036}, {"es-ES", "Español", 3082},      {"it-IT", "Italiano", 1040},
    {"nl-NL", "Nederlands", 1043}, {"pt-BR", "Português (Brasil)", 1046}, {"pl-PL", "Polski", 1045},
    {"ru-RU", "Русский", 1049},  {"ja-JP", "日本語", 1041},        {"zh-CN", "中文(简体)", 2052},
};

// Builds a Lang<n> value "Name {code:LCID}". The code is matched against the table ignoring letter
// case and requiring equal length, so "de-de" gives "Deutsch {de-DE:1031}" with the table's
// spelling, while the unknown "xx-YY" gives "xx-YY {xx-YY:0}".
std::string LanguageEntry(const std::string& code) {
  for (const KnownLanguage& l : kKnownLanguages) {
    std::string known(l.code);
    if (std::equal(known.begin(), known.end(), code.begin(), code.end(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      return std::string(l.name) + " {" + l.code + ":" + std::to_string(l.lcid) + "}";
    }
  }
  return code + " {" + code + ":0}";
}

// Characters that cannot be in a folder or file name on Windows, and the
// escape character of configuration values.
bool IsUsableName(const std::string& name) {
  // Names must be 1 to 100 characters long; a leading or trailing space, or a trailing dot, is
  // refused as well.
  if (name.empty() || name.size() > 100 || name.front() == ' ' || name.back() == ' ' || name.back() == '.') {
    return false;
  }
  for (unsigned char c : name) {
    // Control characters and the listed characters are refused anywhere in the name, so "A/B"
    // fails here.
    if (c < 0x20 || std::string_view("\\/:*?\"<>|;").find(static_cast<char>(c)) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// Replaces every occurrence, resuming the search just after the inserted text so that a
// replacement containing `from` is not replaced again; replacing "@NAME@" by "x@NAME@" in "@NAME@"
// gives "x@NAME@" and stops.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The common part; @NAME@, @PROGRAM@, @KEY@, @LANGS@, @DEFAULT@ and
// @WELCOME_FLAGS@ are filled in.
constexpr char kCommon[] = R"(; @NAME@ - setup project made by `velmora-pack new`.
; UTF-8. Build it with `velmora-pack build THIS_FOLDER -o setup.exe`; check it
; with `velmora-pack check THIS_FOLDER`. docs/project-keys.md lists every key.
; Item fields are separated by ";\t" (semicolon, tab).

; ---- window and languages --------------------------------------------------
; Lang?= declares the languages the setup offers, "Name {code:LCID}"; the
; one matching the user's locale is chosen, else DefaultLang.
[s.c]
Width=600
Height=420
@LANGS@DefaultLang=@DEFAULT@
; A setup log beside the setup program: 1 to write one.
Var.OutLog=0
; The uninstaller, its entry in the installed-programs list and its link.
chkUnins=1
u.UninsKey=@KEY@
u.DispVersion=1.0
u.Publisher=@NAME@
u.HelpLink=https://example.com/
; The side panel of wide pages and the top bar's picture of the others: own
; background (0x100), solid (0x200), in the back colour of _DColor (0x2;
; colours are decimal 0xBBGGRR). For an image instead: _DFlag=12544 and
; _DFlag_Img=a file of payload/.
picLeft._DFlag=770
picLeft._DColor=,,6179124
labBack1.picTop._DFlag=770
labBack1.picTop._DColor=,,6179124

; ---- install folder and shortcuts ---------------------------------------------
; The proposed folder: a folder macro and a sub-folder below it.
[s.i]
Comp.editAppTxt=<ProgramFilesDir(32bit)>
Comp.editAppDir=@NAME@
; Shortcut 0: the program. Flag 4098 = always in the program menu (0x1000)
; and offered on the desktop (0x2); OS 12584958 = every Windows, 32 and 64 bit.
Short.Count=1
Short.0.File=<Application Folder>\\@PROGRAM@
Short.0.OS=12584958
Short.0.Flag=4098

; ---- wizard pages ---------------------------------------------------------
; Page<position>.IdDiff names the page item shown there; p<item>.Id is its
; type and p<item>.Flags its layout: 128 wide, 256 ordinary, plus options.
[s.p]
Page0.IdDiff=1
Page1.IdDiff=2
Page2.IdDiff=3
Page3.IdDiff=4
Page4.IdDiff=5
Page5.IdDiff=6
Page6.IdDiff=7
Page7.IdDiff=8
; Welcome: wide, with the side image@WELCOME_NOTE@.
p1.Id=101
p1.Flags=@WELCOME_FLAGS@
; Licence (payload/licence.txt), accepted with radio buttons (0x100000).
p2.Id=103
p2.Flags=1048832
; Destination folder with the space line (0x200000).
p3.Id=108
p3.Flags=2097408
; Start-menu folder with the "do not create" box (0x100000).
p4.Id=109
p4.Flags=1048832
; Tasks: the shortcuts offered.
p5.Id=110
p5.Flags=256
; Confirmation: a summary of the choices.
p6.Id=111
p6.Flags=256
; Installing.
p7.Id=112
p7.Flags=256
; Finish: wide, Back and Cancel disabled (0x1, 0x10).
p8.Id=113
p8.Flags=145

; ---- files --------------------------------------------------------------------
; 1: the component "Program" (type 2), installed with no setup type chosen
; (mask 0x40000000); 2: the application folder (type 3); 3: a file (type 5),
; overwrite policy 2, its source app/@PROGRAM@ stored as "3*@PROGRAM@".
[s.f]
1.Item=0;\t2;\t0;\t0;\t0;\t1073741824;\t0;\tProgram
2.Item=1;\t3;\t12584958;\t0;\t0;\t0;\t0;\t<Application Folder>
3.Item=2;\t5;\t12584958;\t2;\t0;\t0;\t0;\t3*@PROGRAM@
3.Item.Src=app/@PROGRAM@
)";

// The texts of one language; @CODE@ is the language code.
constexpr char kTexts[] = R"(
; ==== @CODE@ ==== (translate these texts) =====================================
[s.f]
1.Item.L@CODE@.1=@NAME@
[@CODE@.s.c]
FTitle=@NAME@ Setup
labBack1.labBTitle=@NAME@ Setup
btnBack=< &Back
btnNext=&Next >
btnCancel=&Cancel
Var.AppName=@NAME@
Var.AppVersion=1.0
Var.QTitle=@NAME@ Setup
Var.ITitle=@NAME@ Setup
u.DispName=@NAME@ 1.0
u.Menu=Uninstall @NAME@
ShortFmt=[#ShortcutName#]: create shortcuts in
Var.OverwriteInfo=The file already exists. Replace it?
Var.O_Over=&Replace
Var.O_OverAll=Replace &all
Var.O_Skip=&Skip
Var.O_SkipAll=Skip a&ll
Var.O_OverOld=Replace &older
Var.O_Cancel=&Cancel
Var.RemoveFileError=Setup cannot remove the file:
Var.RemoveFileRetry=Setup cannot remove the file. Close any program that uses it and try again.
Var.RemovesysInfo=This shared file may be used by other programs. Remove it?
Var.O_Remove=&Remove
Var.O_RemoveAll=Remove &all
[@CODE@.s.i]
Short.PrgMenu=@NAME@
Short.0.Name=@NAME@
Short.0.Menu=@NAME@
Short.0.Desk=@NAME@
Var.S_Menu=Start menu
Var.S_Desk=Desktop
Var.S_DESLOC=Destination folder:
Var.S_STARTMENUDIR=Start menu folder:
Var.S_ADDTASK=Additional tasks:
Var.ExitInsing=Setup is not complete. Exit Setup?
Var.CancelInsing=Stop installing @NAME@?
Var.CreateFolderError=Setup cannot create the folder:
Var.CreateFileError=Setup cannot create the file:
Var.CopyFileError=Setup cannot write the file:
Var.CopyFileRetry=Setup cannot replace the file. Close any program that uses it and try again.
Var.AlreadyIns=@NAME@ is already installed in this folder. Remove the earlier installation first?
Var.AlreadyInsError=An earlier installation of @NAME@ is in the way:
Var.InsingCanceled=The installation was cancelled. Setup removed what it had installed.
Var.InsingCanceledLate=The installation was cancelled after its files had been copied.
[@CODE@.s.p]
p1.labBack1.labBTitle=Welcome to @NAME@
p1.labInfo=This wizard installs @NAME@ on your computer. Click Next to continue, or Cancel to leave Setup.
@LANG_LABEL@p2.labBack1.labBTitle=Licence Agreement
p2.labBack1.labSTitle=Please read the following licence agreement.
p2.labInfo=Scroll down to read the whole agreement.
p2.InfoFile=licence.txt
p2.radYes=I &accept the agreement
p2.radNo=I do &not accept the agreement
p3.labBack1.labBTitle=Destination Folder
p3.labBack1.labSTitle=Where should @NAME@ be installed?
p3.labInfo=Setup installs @NAME@ into the following folder. To choose another folder, type it or click Browse.
p3.labLocation=Destination folder:
p3.selLocation=B&rowse...
p3.labSpace=Space required: [#SpaceRequired#]\r\nSpace available: [#SpaceAvaliable#]
p3.editLocErrEpt=Please enter a destination folder.
p3.editLocErrCht=A folder name cannot contain * ? | < > or ".
p3.editLocErrFmt=Please enter a full path with a drive letter.
p4.labBack1.labBTitle=Start Menu Folder
p4.labBack1.labSTitle=Where should Setup place the program's shortcuts?
p4.labInfo=Setup creates the shortcuts in the following start menu folder.
p4.chkSkip=&Do not create a start menu folder
p4.editMenuErrEpt=Please enter a folder name.
p4.editMenuErrCht=A folder name cannot contain * ? | < > " or :.
p5.labBack1.labBTitle=Additional Tasks
p5.labBack1.labSTitle=Which additional tasks should Setup perform?
p5.labInfo=Choose the shortcuts, then click Next.
p6.labBack1.labBTitle=Ready to Install
p6.labBack1.labSTitle=Setup is ready to install @NAME@.
p6.labInfo=Review your choices, then click Install.
p6.btnNext=&Install
p7.labBack1.labBTitle=Installing
p7.labBack1.labSTitle=Please wait while Setup installs @NAME@.
p7.labInfo=Installing @NAME@...
p7.labFiles=Preparing...
p8.labBack1.labBTitle=@NAME@ is installed
p8.labInfo=Setup has installed @NAME@ on your computer. Click Finish to close Setup.
p8.btnNext=&Finish
)";

// The licence and the program are written with CRLF line ends, and @NAME@ is their only marker.
constexpr char kLicence[] =
    "LICENCE AGREEMENT FOR @NAME@\r\n\r\nReplace this text (payload/licence.txt) with your licence.\r\n";

// The program is a batch script, named <key>.cmd, that only prints that the application is
// installed; its own text asks for it to be replaced with the real program.
constexpr char kProgram[] =
    "@echo off\r\nrem @NAME@: replace this file with your program.\r\necho @NAME@ is installed.\r\n";

}  // namespace

bool MakeProjectTemplate(const std::string& name, const std::vector<std::string>& languages,
                         std::vector<TemplateFile>* files, std::string* error) {
  if (!IsUsableName(name)) {
    *error = "the name '" + name + "' cannot be a folder name (none of \\ / : * ? \" < > | ; or control characters)";
    return false;
  }
  if (languages.empty()) {
    *error = "no language given";
    return false;
  }
  // Codes are compared lowercased, so "en-US,EN-us" is refused as a repeat; the set serves only
  // this check.
  std::set<std::string> seen;
  for (const std::string& code : languages) {
    if (!LooksLikeLanguageCode(code)) {
      *error = "'" + code + "' is not a language code such as en-US";
      return false;
    }
    std::string folded = code;
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!seen.insert(folded).second) {
      *error = "the language " + code + " is given twice";
      return false;
    }
  }
  std::string key;
  // The key, which fills u.UninsKey, keeps every character that isalnum accepts and turns every
  // other one into an underscore: "Acme Tool" gives "Acme_Tool" and the program "Acme_Tool.cmd".
  for (char c : name) key += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  const std::string program = key + ".cmd";
  std::string langs;
  // One Lang<i> line per code, in the given order, each ending in a newline because @LANGS@ sits
  // directly before DefaultLang= in the template. For en-US,de-DE this gives "Lang0=English
  // {en-US:1033}" and "Lang1=Deutsch {de-DE:1031}".
  for (size_t i = 0; i < languages.size(); ++i) langs += "Lang" + std::to_string(i) + "=" + LanguageEntry(languages[i]) + "\n";
  const bool several = languages.size() > 1;

  std::string config = kCommon;
  config = Replace(config, "@LANGS@", langs);
  // DefaultLang takes the first code as the caller spelt it, not the table's spelling.
  config = Replace(config, "@DEFAULT@", languages[0]);
  // With more than one language the welcome page also shows the language list: 268435584 is 128
  // (wide) plus 0x10000000, and each language's texts gain a p1.labLang label.
  config = Replace(config, "@WELCOME_FLAGS@", several ? "268435584" : "128");
  config = Replace(config, "@WELCOME_NOTE@", several ? " and the language list (0x10000000)" : "");
  // Each language appends its own copy of the text block, with @CODE@ set so that its sections
  // become [<code>.s.c] and the like and its item text key becomes 1.Item.L<code>.1.
  for (const std::string& code : languages) {
    std::string texts = Replace(kTexts, "@CODE@", code);
    texts = Replace(texts, "@LANG_LABEL@", several ? "p1.labLang=Language:\n" : "");
    config += texts;
  }
  // The remaining markers are filled once over the whole text, after all language blocks are in.
  // @NAME@ goes last so that text taken from the name is never scanned for the other markers.
  config = Replace(config, "@PROGRAM@", program);
  config = Replace(config, "@KEY@", key);
  config = Replace(config, "@NAME@", name);

  // Any earlier contents of `files` are dropped. The licence goes under payload/, where the
  // licence page's InfoFile=licence.txt points, and the program under app/, the source that file
  // item 3 names.
  files->clear();
  files->push_back({"pjcfg.ini", config});
  files->push_back({"payload/licence.txt", Replace(kLicence, "@NAME@", name)});
  files->push_back({"app/" + program, Replace(kProgram, "@NAME@", name)});
  return true;
}

}  // namespace pack
