#include "tools/project_keys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>

namespace pack {
namespace {

using T = KeyType;
constexpr bool kLang = true;   // looked up with the language prefix
constexpr bool kPlain = false;

// Areas, in reference order.
constexpr char kStart[] = "Start-up, languages and log";
constexpr char kWindow[] = "Window and frame";
constexpr char kPainter[] = "Backgrounds";
constexpr char kDeclared[] = "Declared controls";
constexpr char kSequence[] = "Page sequence and common page settings";
constexpr char kPages[] = "Page texts and settings";
constexpr char kTypes[] = "Setup types and components";
constexpr char kFiles[] = "File items";
constexpr char kShortcuts[] = "Shortcuts, associations and services";
constexpr char kRegIni[] = "Registry and INI items";
constexpr char kFolders[] = "Folders and dynamic directories";
constexpr char kConditions[] = "Run conditions";
constexpr char kMessages[] = "Messages and questions";
constexpr char kUninstall[] = "Uninstaller and its entry";
constexpr char kResults[] = "Results (computed by the setup; a project may preset them)";

const FlagSet kPageFlags{
    "page flags",
    {{0x1, "Back disabled"},
     {0x2, "Back hidden"},
     {0x4, "Next disabled"},
     {0x8, "Next hidden"},
     {0x10, "Cancel disabled"},
     {0x20, "Cancel hidden"},
     {0x40, "no side or top image"},
     {0x80, "wide layout (left image, no top bar)"},
     {0x100, "ordinary layout (top bar with image)"},
     {0x800, "the page's own top bar settings"},
     {0x1000, "no credit link"},
     {0x2000, "no credit text"},
     {0x4000, "no line under the top bar"},
     {0x8000, "no line above the buttons"},
     {0x100000, "page option 1: components: setup types list; location: all-users question; "
                "menu folder: 'do not create' box; confirmation: ask before installing; installing: "
                "details button; licence: radio buttons; finish: always start the program"},
     {0x200000, "page option 2: location: space line; finish: readme box"},
     {0x400000, "page option 3: location: all users by default; installing: start the program "
                "hidden; finish: start-program box"},
     {0x800000, "finish: restart question"},
     {0x1000000, "finish: restart without asking"},
     {0x10000000, "welcome: language list"},
     {0x20000000, "welcome: link"}}};

const FlagSet kCommonFlags{"common frame flags", {{0x40, "no side or top image on any page"}, {0x800, "own top bar on every page"}}};

const FlagSet kDeclaredFlags{"declared control flags",
                             {{0x1, "apply ._DRect"},
                              {0x2, "apply ._DColor"},
                              {0x8, "create the declared child controls (._DCtl<n>)"},
                              {0x100, "paint its own background"},
                              {0x200, "... solid"},
                              {0x400, "... horizontal gradient"},
                              {0x800, "... vertical gradient"},
                              {0x1000, "... image ._DFlag_Img"},
                              {0x2000, "... image stretched"}}};

const FlagSet kOsFlags{"Windows versions",
                       {{0x2, "before XP"},
                        {0x4, "XP"},
                        {0x8, "Server 2003"},
                        {0x10, "Vista"},
                        {0x20, "Server 2008"},
                        {0x40, "Windows 7"},
                        {0x80, "Server 2012"},
                        {0x100, "Windows 8"},
                        {0x200, "Windows 8.1"},
                        {0x400, "later Windows"},
                        {0x400000, "32-bit Windows"},
                        {0x800000, "64-bit Windows"}}};

FlagSet ShortcutFlags() {
  static const char* const kPlaces[] = {"program menu", "desktop",         "start menu",     "startup folder",
                                        "Send To",      "quick launch",    "pinned taskbar", "start screen"};
  FlagSet set{"shortcut flags", {}};
  for (int k = 0; k < 8; ++k) set.bits.push_back({1u << k, nullptr});
  for (int k = 0; k < 8; ++k) set.bits.push_back({0x1000u << k, nullptr});
  static std::vector<std::string> texts;
  if (texts.empty()) {
    for (int k = 0; k < 8; ++k) texts.push_back(std::string("offer a shortcut in the ") + kPlaces[k]);
    for (int k = 0; k < 8; ++k) texts.push_back(std::string("always make the ") + kPlaces[k] + " shortcut");
  }
  for (size_t i = 0; i < texts.size(); ++i) set.bits[i].meaning = texts[i].c_str();
  set.bits.push_back({0x1000000, "offer file associations (Ret.Shortcut.Ext<n>.*)"});
  set.bits.push_back({0x2000000, "associations fixed (box disabled)"});
  set.bits.push_back({0x4000000, "offer the service"});
  set.bits.push_back({0x8000000, "always install the service (box disabled)"});
  return set;
}
const FlagSet kShortcutFlags = ShortcutFlags();

const FlagSet kTypeFlags{"setup type flags",
                         {{0x1000000, "the default setup type"}, {0x2000000, "shows the components page"}}};

FlagSet ConditionFlags() {
  FlagSet set = kOsFlags;
  set.name = "run condition flags";
  set.bits.push_back({0x2000000, "check the Windows version bits"});
  set.bits.push_back({0x4000000, "check the registry value"});
  set.bits.push_back({0x20000000, "compare as integers"});
  set.bits.push_back({0x40000000, "the value must exist"});
  return set;
}
const FlagSet kConditionFlags = ConditionFlags();

const FlagSet kDynFlags{"dynamic directory sources",
                        {{0x1, "a registry value (.RegInd, .RegDir, .RegKey)"},
                         {0x2, "an environment variable (.Var)"},
                         {0x4, "no fall-back to .AppDir"}}};

// One row a line: pattern, type, default, translated, area, meaning[, flags].
const std::vector<KeyRow> kRows = {
    // Start-up, languages and log
    {"s.c.Lang<n>", T::kLanguage, "", kPlain, kStart, "language list entry \"Name {code:LCID}\", counted from 0 without gaps (Lang?=)"},
    {"s.c.DefaultLang", T::kText, "", kPlain, kStart, "language code used when the user's locale matches no entry"},
    {"s.c.IniLang", T::kText, "", kPlain, kStart, "the current language code (set by the setup)"},
    {"s.c.Var.OutLog", T::kYesNo, "0", kPlain, kStart, "write the setup log beside the program"},
    {"s.i.Comp.editLocBase", T::kText, "", kPlain, kStart, "source folder read when the program runs without a payload"},
    // Window and frame
    {"s.c.Width", T::kNumber, "500", kPlain, kWindow, "window width"},
    {"s.c.Height", T::kNumber, "355", kPlain, kWindow, "window height"},
    {"s.c.TopImageWidth", T::kNumber, "57", kPlain, kWindow, "width of the top bar's image"},
    {"s.c.LeftImageWidth", T::kNumber, "164", kPlain, kWindow, "width of the side image of wide pages"},
    {"s.c.Flags", T::kFlags, "0", kPlain, kWindow, "frame bits that apply to every page", &kCommonFlags},
    {"s.c.Var.NoMiniBox", T::kYesNo, "0", kPlain, kWindow, "no minimize box"},
    {"s.c.Var.DisabledCloseButton", T::kYesNo, "0", kPlain, kWindow, "close box disabled"},
    {"s.c.Var.TitleWithoutCR", T::kYesNo, "0", kPlain, kWindow, "window title without the product suffix"},
    {"s.c.FTitle", T::kText, "", kLang, kWindow, "window title where a page names none"},
    {"s.c.btnBack", T::kText, "< &Back", kLang, kWindow, "Back button caption"},
    {"s.c.btnNext", T::kText, "&Next >", kLang, kWindow, "Next button caption"},
    {"s.c.btnCancel", T::kText, "&Cancel", kLang, kWindow, "Cancel button caption"},
    {"s.c.labBack1.labBTitle", T::kText, "", kLang, kWindow, "top bar title where a page names none"},
    {"s.c.labBack1.labSTitle", T::kText, "", kLang, kWindow, "top bar subtitle where a page names none"},
    // Backgrounds
    {"s.c.BG.Index", T::kNumber, "-1", kPlain, kPainter, "window background: -1 none, 0 solid, 1 gradient, 2 image, 3 themed"},
    {"s.c.BG.Color<n>", T::kColour, "0", kPlain, kPainter, "background colour 1 (solid), 2 and 3 (gradient start and end)"},
    {"s.c.BG.Cross", T::kNumber, "0", kPlain, kPainter, "hatch style 1 to 6 of a solid background"},
    {"s.c.BG.Vertical", T::kYesNo, "0", kPlain, kPainter, "vertical gradient"},
    {"s.c.BG.ImgPath", T::kPayloadFile, "", kPlain, kPainter, "background image"},
    {"s.c.BG.Stretch", T::kNumber, "0", kPlain, kPainter, "1 stretches the background image"},
    {"s.p.p<page>.BG.Def", T::kYesNo, "1", kPlain, kPainter, "the page uses the common background and top bar"},
    {"s.p.p<page>.BG.Index", T::kNumber, "-1", kPlain, kPainter, "page background kind (as s.c.BG.Index)"},
    {"s.p.p<page>.BG.Color<n>", T::kColour, "0", kPlain, kPainter, "page background colours"},
    {"s.p.p<page>.BG.Cross", T::kNumber, "0", kPlain, kPainter, "page background hatch"},
    {"s.p.p<page>.BG.Vertical", T::kYesNo, "0", kPlain, kPainter, "page gradient vertical"},
    {"s.p.p<page>.BG.ImgPath", T::kPayloadFile, "", kPlain, kPainter, "page background image"},
    {"s.p.p<page>.BG.Stretch", T::kNumber, "0", kPlain, kPainter, "1 stretches the page background image"},
    // Declared controls: under "s.c.<control>", a page "s.p.p<page>" and its controls, and "s.p.pForm".
    {"s.c.<control>", T::kText, "", kLang, kDeclared, "text of a window control"},
    {"s.p.p<page>.<control>", T::kText, "", kLang, kDeclared, "text of a control of the page"},
    {"s.p.pForm.<control>", T::kText, "", kLang, kDeclared, "text of a control declared on the form"},
    {"s.p.p<page>", T::kText, "", kLang, kDeclared, "text of the page panel itself (read with its declared settings; a panel shows none)"},
    {"s.p.pForm", T::kText, "", kLang, kDeclared, "text of the form's declared settings (read; the window title comes from FTitle)"},
    {"<base>._DFlag", T::kFlags, "0", kPlain, kDeclared, "which declared settings apply", &kDeclaredFlags},
    {"<base>._DRect", T::kRect, "", kPlain, kDeclared, "position and size x,y,w,h"},
    {"<base>._DColor", T::kColours, "", kPlain, kDeclared, "text, accent, back and second colour"},
    {"<base>._DCross", T::kNumber, "0", kPlain, kDeclared, "hatch of the back colour"},
    {"<base>._DFlag_Img", T::kPayloadFile, "", kPlain, kDeclared, "image painted as the control's background"},
    {"<base>._DCtlCount", T::kNumber, "0", kPlain, kDeclared, "number of declared child controls"},
    {"<base>._DCtl<n>.Name", T::kText, "", kPlain, kDeclared, "declared child's name (its key under the parent)"},
    {"<base>._DCtl<n>.Type", T::kControlType, "", kPlain, kDeclared, "Label, Button, CheckBox, RadioButton, ToolItem, LabelLink or TextBox"},
    {"<base>._DCtl<n>.CfgName", T::kText, "", kPlain, kDeclared, "key name used instead of the name (empty: not declared)"},
    // Page sequence and common page settings
    {"s.p.Page<n>.IdDiff", T::kPageItem, "-1", kPlain, kSequence, "page item shown at position n (0, 1, ... without gaps)"},
    {"s.p.p<page>.Id", T::kPageType, "-1", kPlain, kSequence, "page type: 100 language, 101 welcome, 102 information, 103 licence, 104 setup type, 105 components, 108 location, 109 menu folder, 110 tasks, 111 confirmation, 112 installing, 113 finish, 122 web information, 123-125 tasks parts"},
    {"s.p.p<page>.Flags", T::kFlags, "type's default", kPlain, kSequence, "page layout and options", &kPageFlags},
    {"s.p.p<page>.FTitle", T::kText, "", kLang, kSequence, "window title on the page"},
    // Page texts and settings
    {"s.p.p<page>.InfoFile", T::kPayloadFile, "", kLang, kPages, "information or licence document (.rtf, .htm, .txt)"},
    {"s.p.p<page>.InfoUrl", T::kText, "", kPlain, kPages, "web information page: address shown"},
    {"s.p.p<page>.ConfirmMsg", T::kText, "", kLang, kPages, "confirmation: question before installing"},
    {"s.p.p<page>.editLocErrEpt", T::kText, "", kLang, kPages, "location: message for an empty folder"},
    {"s.p.p<page>.editLocErrFmt", T::kText, "", kLang, kPages, "location: message for a malformed folder"},
    {"s.p.p<page>.editLocErrCht", T::kText, "", kLang, kPages, "location: message for a forbidden character"},
    {"s.p.p<page>.editMenuErrEpt", T::kText, "", kLang, kPages, "menu folder: message for an empty name"},
    {"s.p.p<page>.editMenuErrCht", T::kText, "", kLang, kPages, "menu folder: message for a forbidden character"},
    {"s.p.p<page>.editLaunchfile0", T::kText, "", kPlain, kPages, "installing: program run before the finish page"},
    {"s.p.p<page>.Bat", T::kText, "", kPlain, kPages, "finish: script run at the end"},
    {"s.p.p<page>.BatTy", T::kNumber, "0", kPlain, kPages, "finish: script kind, 1 VBScript, else batch"},
    {"s.p.p<page>.Launch", T::kText, "", kPlain, kPages, "finish: program to start"},
    {"s.p.p<page>.Readme", T::kText, "", kLang, kPages, "finish: readme to open"},
    {"s.c.ShortFmt", T::kText, "", kLang, kPages, "tasks: shortcut line format"},
    {"s.c.AssoFmt", T::kText, "", kLang, kPages, "tasks: association line format"},
    {"s.c.ServiceFmt", T::kText, "", kLang, kPages, "tasks: service line format"},
    {"s.i.Short.ShortLineCount", T::kNumber, "3", kPlain, kPages, "tasks: shortcut boxes per line"},
    {"s.i.Var.S_ADDTASK", T::kText, "", kLang, kPages, "confirmation: heading of the tasks"},
    {"s.i.Var.S_DESLOC", T::kText, "", kLang, kPages, "confirmation: heading of the folder"},
    {"s.i.Var.S_SELCOMP", T::kText, "", kLang, kPages, "confirmation: heading of the components"},
    {"s.i.Var.S_SETTY", T::kText, "", kLang, kPages, "confirmation: heading of the setup type"},
    {"s.i.Var.S_STARTMENUDIR", T::kText, "", kLang, kPages, "confirmation: heading of the menu folder"},
    {"s.i.Var.S_<loc>", T::kText, "", kLang, kPages, "name of a shortcut location"},
    // Setup types and components
    {"s.i.Type.<n>.Item", T::kText, "", kLang, kTypes, "setup type name"},
    {"s.i.Type.<n>.Info", T::kText, "", kLang, kTypes, "setup type description"},
    {"s.i.Type.<n>.Flag", T::kFlags, "0", kPlain, kTypes, "setup type bits", &kTypeFlags},
    // File items
    {"s.f.<n>.Item", T::kItem, "", kPlain, kFiles, "file item: parent;\\ttype;\\tOS;\\toverwrite;\\tuninstall;\\t...;\\tentry name"},
    {"s.f.<n>.Item.Src", T::kText, "", kPlain, kFiles, "source of a file item, relative to the project (read by the packer)"},
    {"s.f.<n>.Item.I", T::kYesNo, "0", kPlain, kFiles, "never extracted (the file exists on the target already)"},
    {"s.f.<n>.Item.Size", T::kNumber, "", kPlain, kFiles, "size in bytes (added by the packer)"},
    {"s.f.<n>.Item.Time", T::kItem, "", kPlain, kFiles, "modification time (added by the packer)"},
    {"s.f.<n>.Item.HasSubGroup", T::kYesNo, "0", kPlain, kFiles, "a component with sub-components"},
    {"s.f.<n>.Item.L<lang>.<n>", T::kText, "", kPlain, kFiles, "component name (1) and description (2) in a language"},
    // Shortcuts, associations and services
    {"s.i.Short.Count", T::kNumber, "0", kPlain, kShortcuts, "number of shortcut items"},
    {"s.i.Short.<n>.File", T::kText, "", kPlain, kShortcuts, "target (a path with macros, or an address)"},
    {"s.i.Short.<n>.Flag", T::kFlags, "0", kPlain, kShortcuts, "where the shortcut is offered or made, associations, service", &kShortcutFlags},
    {"s.i.Short.<n>.OS", T::kFlags, "0", kPlain, kShortcuts, "Windows versions and bitness the item applies to", &kOsFlags},
    {"s.i.Short.<n>.Name", T::kText, "", kLang, kShortcuts, "shortcut name"},
    {"s.i.Short.<n>.Folder", T::kText, "", kLang, kShortcuts, "sub-folder of the shortcut"},
    {"s.i.Short.<n>.<loc>", T::kText, "", kLang, kShortcuts, "name of the shortcut at one location"},
    {"s.i.Short.<n>.Icon", T::kText, "", kPlain, kShortcuts, "icon index"},
    {"s.i.Short.<n>.IconPath", T::kText, "", kPlain, kShortcuts, "icon file"},
    {"s.i.Short.<n>.Param", T::kText, "", kPlain, kShortcuts, "arguments"},
    {"s.i.Short.<n>.Runwin", T::kNumber, "0", kPlain, kShortcuts, "window: 0 normal, 1 maximized, 2 minimized"},
    {"s.i.Short.<n>.Hotkey", T::kNumber, "0", kPlain, kShortcuts, "hot key"},
    {"s.i.Short.<n>.Work", T::kText, "", kPlain, kShortcuts, "working folder"},
    {"s.i.Short.<n>.Pinpic", T::kText, "", kPlain, kShortcuts, "start-screen tile picture"},
    {"s.i.Short.<n>.PinpicW", T::kText, "", kPlain, kShortcuts, "wide tile picture"},
    {"s.i.Short.<n>.Pinsize", T::kNumber, "0", kPlain, kShortcuts, "tile size"},
    {"s.i.Short.<n>.AsDesc", T::kText, "", kLang, kShortcuts, "file association description"},
    {"s.i.Short.<n>.SeName", T::kText, "", kPlain, kShortcuts, "service name"},
    {"s.i.Short.<n>.SeDesc", T::kText, "", kLang, kShortcuts, "service description"},
    {"s.i.Short.<n>.SeType", T::kNumber, "0", kPlain, kShortcuts, "service start type"},
    {"s.i.Short.<n>.SeAStart", T::kYesNo, "0", kPlain, kShortcuts, "start the service after installing"},
    {"s.i.Short.PrgMenu", T::kText, "", kLang, kShortcuts, "proposed program-menu folder"},
    // Registry and INI items
    {"s.i.Reg.Count", T::kNumber, "0", kPlain, kRegIni, "number of registry items"},
    {"s.i.Reg.<n>.Item", T::kItem, "", kPlain, kRegIni, "registry item: root;\\tkey;\\tname;\\ttype;\\tvalue;\\tflags"},
    {"s.i.Ini.Count", T::kNumber, "0", kPlain, kRegIni, "number of INI items"},
    {"s.i.Ini.<n>.Item", T::kItem, "", kPlain, kRegIni, "INI item: file;\\tsection;\\tkey;\\tvalue;\\tflags"},
    // Folders and dynamic directories
    {"s.i.Comp.editAppTxt", T::kText, "", kPlain, kFolders, "folder macro of the default application folder"},
    {"s.i.Comp.editAppDir", T::kText, "", kPlain, kFolders, "sub-folder of the default application folder"},
    {"s.i.Dyn<n>.Flag", T::kFlags, "0", kPlain, kFolders, "sources of dynamic directory <Dyn n>", &kDynFlags},
    {"s.i.Dyn<n>.RegInd", T::kNumber, "0", kPlain, kFolders, "registry root: 0 classes, 1 user, 2 machine, else users"},
    {"s.i.Dyn<n>.RegDir", T::kText, "", kPlain, kFolders, "registry key"},
    {"s.i.Dyn<n>.RegKey", T::kText, "", kPlain, kFolders, "registry value name"},
    {"s.i.Dyn<n>.Var", T::kText, "", kPlain, kFolders, "environment variable"},
    {"s.i.Dyn<n>.AppDir", T::kText, "", kPlain, kFolders, "fall-back folder (with macros)"},
    // Run conditions
    {"s.i.Condition.Flag", T::kFlags, "0", kPlain, kConditions, "what is checked before the first page", &kConditionFlags},
    {"s.i.Condition.RegRoot", T::kNumber, "0", kPlain, kConditions, "registry root: 0 classes, 1 user, 2 machine, else users"},
    {"s.i.Condition.RegDir", T::kText, "", kPlain, kConditions, "registry key"},
    {"s.i.Condition.RegKey", T::kText, "", kPlain, kConditions, "registry value name"},
    {"s.i.Condition.RegVal", T::kText, "", kPlain, kConditions, "expected value"},
    {"s.i.Condition.RegType", T::kNumber, "0", kPlain, kConditions, "comparison: 0 =, 1 <>, 2 <, 3 <=, 4 >, 5 >="},
    {"s.i.Var.ConditionError2", T::kText, "", kLang, kConditions, "message: wrong Windows version"},
    {"s.i.Var.ConditionError3", T::kText, "", kLang, kConditions, "message: registry condition not met"},
    // Messages and questions
    {"s.c.Var.AppName", T::kText, "", kLang, kMessages, "application name"},
    {"s.c.Var.AppVersion", T::kText, "", kLang, kMessages, "application version"},
    {"s.c.Var.QTitle", T::kText, "", kLang, kMessages, "caption of questions"},
    {"s.c.Var.ITitle", T::kText, "", kLang, kMessages, "caption of notices"},
    {"s.c.Var.OverwriteInfo", T::kText, "", kLang, kMessages, "overwrite question"},
    {"s.c.Var.O_Over", T::kText, "", kLang, kMessages, "overwrite button"},
    {"s.c.Var.O_OverAll", T::kText, "", kLang, kMessages, "overwrite-all button"},
    {"s.c.Var.O_OverOld", T::kText, "", kLang, kMessages, "overwrite-older button"},
    {"s.c.Var.O_Skip", T::kText, "", kLang, kMessages, "skip button"},
    {"s.c.Var.O_SkipAll", T::kText, "", kLang, kMessages, "skip-all button"},
    {"s.c.Var.O_Cancel", T::kText, "", kLang, kMessages, "cancel button"},
    {"s.c.Var.O_Remove", T::kText, "", kLang, kMessages, "remove button (shared file)"},
    {"s.c.Var.O_RemoveAll", T::kText, "", kLang, kMessages, "remove-all button (shared files)"},
    {"s.c.Var.RemovesysInfo", T::kText, "", kLang, kMessages, "shared file question"},
    {"s.c.Var.RemoveFileError", T::kText, "", kLang, kMessages, "a file cannot be removed"},
    {"s.c.Var.RemoveFileRetry", T::kText, "", kLang, kMessages, "retry removing a file"},
    {"s.i.Var.CopyFileError", T::kText, "", kLang, kMessages, "a file cannot be written"},
    {"s.i.Var.CopyFileRetry", T::kText, "", kLang, kMessages, "a file cannot be replaced"},
    {"s.i.Var.CreateFileError", T::kText, "", kLang, kMessages, "a file cannot be created"},
    {"s.i.Var.CreateFolderError", T::kText, "", kLang, kMessages, "a folder cannot be created"},
    {"s.i.Var.AlreadyIns", T::kText, "", kLang, kMessages, "remove the earlier installation?"},
    {"s.i.Var.AlreadyInsError", T::kText, "", kLang, kMessages, "the earlier installation could not be removed"},
    {"s.i.Var.CancelInsing", T::kText, "", kLang, kMessages, "cancel while installing?"},
    {"s.i.Var.ExitInsing", T::kText, "", kLang, kMessages, "leave the setup?"},
    {"s.i.Var.InsingCanceled", T::kText, "", kLang, kMessages, "the installation was cancelled"},
    {"s.i.Var.InsingCanceledLate", T::kText, "", kLang, kMessages, "cancelled too late to undo"},
    {"s.i.Var.RebootMsg", T::kText, "", kLang, kMessages, "restart question"},
    {"s.i.Var.FRebootMsg", T::kText, "", kLang, kMessages, "restart notice"},
    // Uninstall entry
    {"s.c.chkUnins", T::kYesNo, "1", kPlain, kUninstall, "install the uninstaller and its entry"},
    {"s.c.u.UninsKey", T::kText, "", kPlain, kUninstall, "key of the installed-programs entry"},
    {"s.c.u.DispName", T::kText, "", kLang, kUninstall, "name in the installed-programs list"},
    {"s.c.u.Menu", T::kText, "", kLang, kUninstall, "name of the uninstall shortcut"},
    {"s.c.u.DispVersion", T::kText, "", kPlain, kUninstall, "version shown"},
    {"s.c.u.Publisher", T::kText, "", kPlain, kUninstall, "publisher shown"},
    {"s.c.u.HelpLink", T::kText, "", kPlain, kUninstall, "help address"},
    {"s.c.u.URLUpdateInfo", T::kText, "", kPlain, kUninstall, "update address"},
    {"s.c.u.Caption", T::kText, "", kLang, kUninstall, "uninstaller: window and message caption"},
    {"s.c.u.Question", T::kText, "", kLang, kUninstall, "uninstaller: the question before removing (%s: the application)"},
    {"s.c.u.btnYes", T::kText, "", kLang, kUninstall, "uninstaller: Yes button"},
    {"s.c.u.btnNo", T::kText, "", kLang, kUninstall, "uninstaller: No button"},
    {"s.c.u.btnClose", T::kText, "", kLang, kUninstall, "uninstaller: Close button"},
    {"s.c.u.Removing", T::kText, "", kLang, kUninstall, "uninstaller: title while removing"},
    {"s.c.u.Removed", T::kText, "", kLang, kUninstall, "uninstaller: everything was removed"},
    {"s.c.u.LeftBehind", T::kText, "", kLang, kUninstall, "uninstaller: what was left behind (the list follows)"},
    {"s.c.u.Failed", T::kText, "", kLang, kUninstall, "uninstaller: the removal stopped (the reason follows)"},
    {"s.c.u.Refused", T::kText, "", kLang, kUninstall, "uninstaller: the removal was refused (the reason follows)"},
    // Results
    {"Ret.ErrorInfo", T::kResult, "", kPlain, kResults, "error shown on the error page"},
    {"Ret.Lang.Ind", T::kResult, "", kPlain, kResults, "index of the chosen language"},
    {"Ret.Dir.App", T::kResult, "", kPlain, kResults, "default application folder"},
    {"Ret.Dir.Dyn<n>", T::kResult, "", kPlain, kResults, "resolved dynamic directory"},
    {"Ret.Location.Path", T::kResult, "", kPlain, kResults, "chosen application folder"},
    {"Ret.Location.AllUser", T::kResult, "1", kPlain, kResults, "install for all users"},
    {"Ret.Location.Required", T::kResult, "", kPlain, kResults, "space needed"},
    {"Ret.Menu.InitPath", T::kResult, "", kPlain, kResults, "proposed menu folder"},
    {"Ret.Menu.Path", T::kResult, "", kPlain, kResults, "chosen menu folder"},
    {"Ret.Menu.Skip", T::kResult, "", kPlain, kResults, "no menu folder"},
    {"Ret.Content.Index", T::kResult, "", kPlain, kResults, "chosen setup type"},
    {"Ret.Content.Text", T::kResult, "", kPlain, kResults, "chosen setup type's name"},
    {"Ret.Customize.Show", T::kResult, "1", kPlain, kResults, "show the components page"},
    {"Ret.Customize.Index", T::kResult, "", kPlain, kResults, "components page selection"},
    {"Ret.Customize.Checked<n>", T::kResult, "", kPlain, kResults, "component n checked"},
    {"Ret.Customize.Text", T::kResult, "", kPlain, kResults, "checked components"},
    {"Ret.Shortcut.chkShort<n>_<n>", T::kResult, "", kPlain, kResults, "shortcut i at location j chosen"},
    {"Ret.Shortcut.Ext<n>.Count", T::kResult, "", kPlain, kResults, "number of extensions offered for item i"},
    {"Ret.Shortcut.Ext<n>.<n>", T::kResult, "", kPlain, kResults, "extension offered, with its dot"},
    {"Ret.Shortcut.chkExt<n>.<n>", T::kResult, "", kPlain, kResults, "extension checked (0 offers it unchecked)"},
    {"Ret.Shortcut.chkService<n>", T::kResult, "", kPlain, kResults, "service chosen"},
    {"Ret.Shortcut.ShText", T::kResult, "", kPlain, kResults, "summary of the shortcuts"},
    {"Ret.Shortcut.AsText", T::kResult, "", kPlain, kResults, "summary of the associations"},
    {"Ret.Shortcut.SeText", T::kResult, "", kPlain, kResults, "summary of the services"},
    {"Ret.Canceling", T::kResult, "", kPlain, kResults, "cancel confirmed while installing"},
    {"Ret.Canceled", T::kResult, "", kPlain, kResults, "the install stopped on the cancel"},
    {"Ret.CancelEnd", T::kResult, "", kPlain, kResults, "the install driver has finished"},
};

// The window's controls and every page's; '#' stands for a number.
const std::set<std::string, std::less<>> kControls = {
    "labBTitle", "labSTitle", "btnBack", "btnNext", "btnCancel", "copyMain", "linkMain", "labBack1",
    "picLeft", "labLineTop", "labLineBottom", "labBack2", "picTop", "page", "labInfo", "textConfirm",
    "comboComp", "grpDesc", "grpSpace", "labDesc", "labSpace", "treeComp", "chkLaunch", "chkReadme",
    "labReboot", "radNo", "radYes", "textMsg", "btnDetail", "labFiles", "progBar", "textDetail",
    "labIAgreeMsg", "labEveryone", "labLocation", "selLocation", "textLocation", "chkSkip", "lstMenu",
    "textMenu", "comboLang", "labLang", "chkShortcut", "labAssoc", "labService", "labShortcut", "linkPage",
    "ie", "labNoBrowser", "radCont#", "labCont#", "chkShort#_#", "chkShort#"};

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// `name` against a control-set entry in which '#' stands for digits.
bool ControlNameMatches(std::string_view entry, std::string_view name) {
  size_t i = 0, j = 0;
  while (i < entry.size()) {
    if (entry[i] == '#') {
      size_t start = j;
      while (j < name.size() && IsDigit(name[j])) ++j;
      if (j == start) return false;
      ++i;
      continue;
    }
    if (j >= name.size() || Lower(entry[i]) != Lower(name[j])) return false;
    ++i;
    ++j;
  }
  return j == name.size();
}

bool IsControlName(std::string_view name, const KeyContext& context) {
  for (const std::string& entry : kControls) {
    if (ControlNameMatches(entry, name)) return true;
  }
  for (const std::string& declared : context.declared_controls) {
    if (EqualNoCase(declared, name)) return true;
  }
  return false;
}

const char* const kLocations[] = {"Menu", "Desk", "Start", "Startup", "Sendto", "Quick", "TaskPinned", "StartScreen"};

// Lengths of the dotted control paths that begin `key` at `pos`, longest
// first.
std::vector<size_t> ControlPathLengths(std::string_view key, size_t pos, const KeyContext& context) {
  std::vector<size_t> lengths;
  size_t at = pos;
  while (at < key.size()) {
    size_t end = at;
    while (end < key.size() && IsNameChar(key[end])) ++end;
    if (end == at || !IsControlName(key.substr(at, end - at), context)) break;
    lengths.push_back(end - pos);
    if (end >= key.size() || key[end] != '.') break;
    at = end + 1;
  }
  std::reverse(lengths.begin(), lengths.end());
  return lengths;
}

struct Matcher {
  const KeyContext& context;
  std::vector<std::string>* parts;

  bool Match(std::string_view pattern, std::string_view key) {
    if (pattern.empty()) return key.empty();
    if (pattern[0] != '<') {
      if (key.empty() || Lower(pattern[0]) != Lower(key[0])) return false;
      return Match(pattern.substr(1), key.substr(1));
    }
    const size_t close = pattern.find('>');
    const std::string_view name = pattern.substr(1, close - 1);
    const std::string_view rest = pattern.substr(close + 1);
    std::vector<size_t> lengths;
    if (name == "n" || name == "page") {
      size_t len = 0;
      while (len < key.size() && IsDigit(key[len])) ++len;
      if (len > 0) lengths.push_back(len);
    } else if (name == "lang") {
      size_t len = 0;
      while (len < key.size() && (IsNameChar(key[len]) || key[len] == '-')) ++len;
      if (len > 0 && LooksLikeLanguageCode(key.substr(0, len))) lengths.push_back(len);
    } else if (name == "loc") {
      for (const char* loc : kLocations) {
        std::string_view l(loc);
        if (key.size() >= l.size() && EqualNoCase(key.substr(0, l.size()), l) &&
            (key.size() == l.size() || !IsNameChar(key[l.size()]))) {
          lengths.push_back(l.size());
        }
      }
    } else if (name == "control") {
      lengths = ControlPathLengths(key, 0, context);
    } else if (name == "base") {
      return MatchBase(rest, key);
    }
    for (size_t len : lengths) {
      if (parts) parts->push_back(std::string(key.substr(0, len)));
      if (Match(rest, key.substr(len))) return true;
      if (parts) parts->pop_back();
    }
    return false;
  }

  // A declared-settings base: "s.c.<control>", "s.p.p<page>" with or
  // without a control, "s.p.pForm" with or without a control.
  bool MatchBase(std::string_view rest, std::string_view key) {
    static const char* const kBases[] = {"s.c.<control>", "s.p.p<page>.<control>", "s.p.p<page>",
                                         "s.p.pForm.<control>", "s.p.pForm"};
    for (const char* base : kBases) {
      std::string pattern = std::string(base) + std::string(rest);
      const size_t mark = parts ? parts->size() : 0;
      if (Match(pattern, key)) return true;
      if (parts) parts->resize(mark);
    }
    return false;
  }
};

int EditDistance(std::string_view a, std::string_view b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The numbers of `key` in order, for spelling a suggestion with them.
std::vector<std::string> NumbersOf(std::string_view key) {
  std::vector<std::string> numbers;
  for (size_t i = 0; i < key.size();) {
    if (!IsDigit(key[i])) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < key.size() && IsDigit(key[i])) ++i;
    numbers.push_back(std::string(key.substr(start, i - start)));
  }
  return numbers;
}

// Spells `pattern` with the numbers of the key; other placeholders get each
// of their values (`expand`).
void Instantiate(std::string_view pattern, const std::vector<std::string>& numbers, size_t next_number,
                 std::string prefix, const KeyContext& context, std::vector<std::string>* out) {
  const size_t open = pattern.find('<');
  if (open == std::string_view::npos) {
    out->push_back(prefix + std::string(pattern));
    return;
  }
  prefix += std::string(pattern.substr(0, open));
  const size_t close = pattern.find('>', open);
  const std::string_view name = pattern.substr(open + 1, close - open - 1);
  const std::string_view rest = pattern.substr(close + 1);
  std::vector<std::string> values;
  if (name == "n" || name == "page") {
    values.push_back(next_number < numbers.size() ? numbers[next_number] : "0");
    Instantiate(rest, numbers, next_number + 1, prefix + values[0], context, out);
    return;
  }
  if (name == "lang") values = {"en-US"};
  if (name == "loc") values.assign(std::begin(kLocations), std::end(kLocations));
  if (name == "control") {
    for (const std::string& c : kControls) {
      if (c.find('#') == std::string::npos) values.push_back(c);
    }
    values.push_back("labBack1.labBTitle");
    values.push_back("labBack1.labSTitle");
    values.push_back("labBack1.picTop");
    values.insert(values.end(), context.declared_controls.begin(), context.declared_controls.end());
  }
  if (name == "base") {
    for (const char* base : {"s.c.<control>", "s.p.p<page>.<control>", "s.p.p<page>", "s.p.pForm"}) {
      Instantiate(std::string(base) + std::string(rest), numbers, next_number, prefix, context, out);
    }
    return;
  }
  for (const std::string& v : values) Instantiate(rest, numbers, next_number, prefix + v, context, out);
}

std::string EscapeCell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += "\\|";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

const char* TypeName(KeyType type) {
  switch (type) {
    case T::kText: return "text";
    case T::kNumber: return "number";
    case T::kFlags: return "flags";
    case T::kColour: return "colour";
    case T::kColours: return "colours";
    case T::kRect: return "rectangle";
    case T::kPayloadFile: return "payload file";
    case T::kPageItem: return "page item";
    case T::kPageType: return "page type id";
    case T::kYesNo: return "yes/no";
    case T::kLanguage: return "language entry";
    case T::kItem: return "item fields";
    case T::kControlType: return "control type";
    case T::kResult: return "result";
  }
  return "text";
}

}  // namespace

uint32_t FlagSet::Mask() const {
  uint32_t mask = 0;
  for (const FlagBit& b : bits) mask |= b.bit;
  return mask;
}

const std::vector<KeyRow>& KeyTable() { return kRows; }

const std::set<std::string, std::less<>>& BuiltInControlNames() { return kControls; }

bool LooksLikeLanguageCode(std::string_view text) {
  // "en", "de-DE", "zh-Hans-CN": letters first, parts joined by '-'.
  size_t letters = 0;
  while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters]))) ++letters;
  if (letters < 2 || letters > 3) return false;
  size_t i = letters;
  while (i < text.size()) {
    if (text[i] != '-') return false;
    size_t start = ++i;
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
    if (i == start) return false;
  }
  return true;
}

bool SplitLanguagePrefix(std::string_view key, std::string* code, std::string* rest) {
  const size_t dot = key.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view head = key.substr(0, dot);
  // A runtime key's first component is "s" or "Ret"; neither is a code.
  if (EqualNoCase(head, "s") || EqualNoCase(head, "Ret") || !LooksLikeLanguageCode(head)) return false;
  *code = std::string(head);
  *rest = std::string(key.substr(dot + 1));
  return true;
}

bool MatchPattern(std::string_view pattern, std::string_view key, const KeyContext& context,
                  std::vector<std::string>* parts) {
  Matcher m{context, parts};
  return m.Match(pattern, key);
}

const KeyRow* MatchKey(std::string_view key, const KeyContext& context) {
  std::string code, rest;
  const bool translated = SplitLanguagePrefix(key, &code, &rest);
  const std::string_view bare = translated ? std::string_view(rest) : key;
  for (const KeyRow& row : kRows) {
    if (row.translated == translated && MatchPattern(row.pattern, bare, context)) return &row;
  }
  return nullptr;
}

std::string SuggestKey(std::string_view key, const KeyContext& context) {
  std::string code, rest;
  const bool translated = SplitLanguagePrefix(key, &code, &rest);
  const std::string_view bare = translated ? std::string_view(rest) : key;
  const std::vector<std::string> numbers = NumbersOf(bare);
  std::string best;
  int best_distance = std::numeric_limits<int>::max();
  bool best_translated = false;
  for (const KeyRow& row : kRows) {
    std::vector<std::string> candidates;
    Instantiate(row.pattern, numbers, 0, "", context, &candidates);
    for (const std::string& c : candidates) {
      // A text missing its language prefix (or having one it must not) is
      // as near as a spelling slip.
      int d = EditDistance(bare, c) + (row.translated == translated ? 0 : 1);
      if (d < best_distance) {
        best_distance = d;
        best = c;
        best_translated = row.translated;
      }
    }
  }
  // Near means: a few letters off, relative to the key's length.
  const int limit = std::max(2, static_cast<int>(bare.size()) / 4);
  if (best.empty() || best_distance > limit) return "";
  if (best_translated) return (translated ? code : std::string("<lang>")) + "." + best;
  return best;
}

std::string KeyReferenceMarkdown() {
  std::ostringstream md;
  md << "# Project configuration keys\n\n"
        "Generated by `velmora-pack keys --markdown` from the key table in `tools/project_keys.cpp`;\n"
        "do not edit by hand. `velmora-pack check PROJECT_DIR` validates a project against it.\n\n"
        "Placeholders: `<n>` a number, `<page>` a page item number (its type is `s.p.p<page>.Id`),\n"
        "`<lang>` a language code such as `en-US`, `<loc>` a shortcut location (Menu, Desk, Start,\n"
        "Startup, Sendto, Quick, TaskPinned, StartScreen), `<control>` a control of the window or a\n"
        "page, or one the project declares (nested controls joined with dots: `labBack1.picTop`),\n"
        "`<base>` the settings base of a control: `s.c.<control>`, `s.p.p<page>`,\n"
        "`s.p.p<page>.<control>`, `s.p.pForm` or `s.p.pForm.<control>`.\n\n"
        "A key marked *per language* is written once for each language, with the language code and\n"
        "a dot in front (`en-US.s.c.Var.AppName`, or under a section `[en-US.s.c]`).\n";
  std::string area;
  for (const KeyRow& row : kRows) {
    if (area != row.area) {
      area = row.area;
      md << "\n## " << area << "\n\n| key | type | default | per language | meaning |\n|---|---|---|---|---|\n";
    }
    md << "| `" << row.pattern << "` | " << TypeName(row.type) << " | " << EscapeCell(row.default_value) << " | "
       << (row.translated ? "yes" : "") << " | " << EscapeCell(row.meaning) << " |\n";
  }
  // The meaning of every flag bit, once per set.
  std::vector<const FlagSet*> sets;
  for (const KeyRow& row : kRows) {
    if (row.flags && std::find(sets.begin(), sets.end(), row.flags) == sets.end()) sets.push_back(row.flags);
  }
  md << "\n## Flag bits\n";
  for (const FlagSet* set : sets) {
    md << "\n### " << set->name << " (";
    bool first = true;
    for (const KeyRow& row : kRows) {
      if (row.flags != set) continue;
      md << (first ? "" : ", ") << "`" << row.pattern << "`";
      first = false;
    }
    md << ")\n\n| bit | decimal | meaning |\n|---|---|---|\n";
    for (const FlagBit& b : set->bits) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%X", b.bit);
      md << "| " << hex << " | " << b.bit << " | " << EscapeCell(b.meaning) << " |\n";
    }
  }
  return md.str();
}

}  // namespace pack
