/*
 * Turns a silent setup's command-line options into the same result keys the wizard pages would
 * write. SequencePages lists the project's pages in order with their flags. ChooseFromCommandLine
 * then runs the type, components, location, start-menu folder and tasks steps over that list; each
 * returns an empty string on success, or an English message that stops the chain. A step writes
 * only when its page is in the sequence or its option was given, so anything else keeps its stored
 * results. PrefillPages then copies chosen values into the keys that pages read when first shown,
 * and CommandLineNames lists the values each option accepts.
 */
#include "wizard/command_choices.h"

#include <set>

#include "platform/platform.h"
#include "runtime/ins_form.h"
#include "runtime/lang_text.h"
#include "runtime/language.h"
#include "runtime/result_store.h"
#include "wizard/component_choice.h"
#include "wizard/location_path.h"
#include "wizard/menu_folder_name.h"
#include "wizard/page_ids.h"
#include "wizard/page_sequence.h"

namespace wizard {

namespace {

// More entries than any project has; the list ends at its first gap.
constexpr int kMaxLanguages = 100;
// An upper bound on the positions scanned; the list normally ends at the first position that does
// not resolve to a page.
constexpr int kMaxSequence = 1000;

// The argument and the value share one pair of quotes: (u"/D=", "X:") gives '/D=X:'.
cc::Str Quoted(const char16_t* argument, const cc::Str& value) {
  return cc::Str(u"'") + cc::Str(argument) + value + cc::Str(u"'");
}

// Finds the first page of the type. `*found` points into `pages` and stays valid only while that
// vector is unchanged.
bool Has(const std::vector<SequencePage>& pages, int typeId, const SequencePage** found = nullptr) {
  for (const SequencePage& page : pages) {
    if (page.typeId != typeId) continue;
    if (found) *found = &page;
    return true;
  }
  return false;
}

// Index n of the result is language entry n. ApplyCommandLanguage relies on this when it passes n
// to SwitchLanguage.
std::vector<cc::Str> ProjectLanguages(const cc::KeyArr& config) {
  std::vector<cc::Str> codes;
  for (int n = 0; n < kMaxLanguages; ++n) {
    cc::Str code = LanguageCodeOfEntry(config, n);
    if (code.IsEmpty()) break;
    codes.push_back(code);
  }
  return codes;
}

// Both sides are trimmed before comparing. A name that is blank after trimming never matches, so a
// missing text in the configuration cannot match an empty option.
bool SameName(cc::Str a, const cc::Str& b) {
  a.Trim();
  cc::Str other = b;
  other.Trim();
  return !a.IsEmpty() && a.Equals(other, true);
}

// Only ASCII digits count, with no sign or spaces, so "-1" or " 2" is looked up as a name.
bool IsNumber(const cc::Str& text) {
  if (text.IsEmpty()) return false;
  for (char16_t c : text.View()) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

// The setup type /TYPE= names: its number, or its name in any of the
// project's languages. -1 when none is offered by that number or name.
int FindType(const cc::KeyArr& config, const std::vector<SetupType>& types, const cc::Str& wanted) {
  // Digits are tried as a number first: "2" selects type 2 only if it is offered, and otherwise
  // fails without falling back to names. After that come the types' own names, then their texts in
  // each project language, in language order.
  if (IsNumber(wanted)) {
    int number = wanted.ToInt();
    return TypePosition(types, number) >= 0 ? number : -1;
  }
  for (const SetupType& type : types) {
    if (SameName(type.name, wanted)) return type.number;
  }
  for (const cc::Str& code : ProjectLanguages(config)) {
    for (const SetupType& type : types) {
      if (SameName(GetLangText(config, code, cc::Str::Formatted(u".s.i.Type.%d.Item", type.number)), wanted)) {
        return type.number;
      }
    }
  }
  return -1;
}

// Returns the position in the tree's component list, not the component's item number. Localized
// names are read from "s.f.<item>.Item.L<code>.1".
int FindComponent(const cc::KeyArr& config, const ComponentTree& tree, const cc::Str& wanted) {
  const std::vector<Component>& all = tree.Components();
  for (size_t i = 0; i < all.size(); ++i) {
    if (SameName(all[i].name, wanted)) return static_cast<int>(i);
  }
  for (const cc::Str& code : ProjectLanguages(config)) {
    for (size_t i = 0; i < all.size(); ++i) {
      cc::Str name = config.Get(cc::Str::Formatted(u"s.f.%d.Item.L%s.1", all[i].item, code.GetBuffer()));
      if (SameName(name, wanted)) return static_cast<int>(i);
    }
  }
  return -1;
}

// With /TYPE=, the named type is chosen or the step fails. Without it but with a type page, the
// stored type is kept if offered, else the first offered one: stored 7 with types 1 and 3 offered
// chooses 1. With neither, nothing is written.
cc::Str ChooseType(cc::KeyArr& config, const cc::Str& lang, const std::vector<SequencePage>& pages,
                   const SetupCommandLine& command) {
  std::vector<SetupType> types = OfferedTypes(config, lang);
  if (!command.type.IsNull()) {
    int number = FindType(config, types, command.type);
    if (number < 0) return cc::Str(u"the setup type ") + Quoted(u"/TYPE=", command.type) + u" is not one of the setup's";
    ChooseSetupType(config, lang, types, number);
  } else if (Has(pages, kSelContentPage) && !types.empty()) {
    // The type page shows the type in force checked; Next takes it.
    int stored = config.GetInt(u"Ret.Content.Index", -1);
    ChooseSetupType(config, lang, types, TypePosition(types, stored) >= 0 ? stored : types.front().number);
  }
  return cc::Str();
}

cc::Str ChooseComponents(cc::KeyArr& config, const cc::Str& lang, const std::vector<SequencePage>& pages,
                         const SetupCommandLine& command) {
  // The page counts as shown only if it is in the sequence and Ret.Customize.Show is not false (it
  // defaults to true).
  bool pageShown = Has(pages, kCustomizePage) && config.GetBool(u"Ret.Customize.Show", true);
  if (!pageShown && !command.hasComponents) return cc::Str();
  std::vector<SetupType> types = OfferedTypes(config, lang);
  ComponentTree tree;
  tree.Load(config, lang);
  int stored = config.GetInt(u"Ret.Content.Index", -1);
  // When the page shows and the stored type is not offered, the tree starts from the first offered
  // type, which is also stored. Otherwise it starts from the stored checks.
  if (pageShown && !types.empty() && TypePosition(types, stored) < 0) {
    // As the components page does: its list shows the first offered type.
    tree.ApplyType(types.front().number);
    StoreSetupType(config, types.front(), false);
  } else {
    tree.ApplyStored(config);
  }
  // Choices apply in order. The first unknown component, or a locked one asked to change
  // (SetChecked false), returns before Store, so no component choice is written.
  for (const NamedChoice& choice : command.components) {
    int index = FindComponent(config, tree, choice.name);
    cc::Str spelled = cc::Str(choice.include ? u"" : u"!") + choice.name;
    if (index < 0) return cc::Str(u"the component ") + Quoted(u"", spelled) + u" of '/COMPONENTS=' is not one of the setup's";
    if (!tree.SetChecked(index, choice.include)) {
      return cc::Str(u"the component ") + Quoted(u"", spelled) +
             u" of '/COMPONENTS=' is always installed and cannot be left out";
    }
  }
  tree.Store(config);
  return cc::Str();
}

cc::Str ChooseLocation(cc::KeyArr& config, const cc::Str& lang, const std::vector<SequencePage>& pages,
                       const SetupCommandLine& command) {
  const SequencePage* page = nullptr;
  bool shown = Has(pages, kLocationPage, &page);
  uint32_t flags = shown ? page->flags : 0;
  // allUsers is 1 or 0 for /ALLUSERS or /CURRENTUSER and negative when neither is given. Without a
  // location page the flags are 0, so either option is rejected.
  if (command.allUsers >= 0 && !(flags & kLocationAskAllUsers)) {
    return cc::Str(command.allUsers ? u"'/ALLUSERS'" : u"'/CURRENTUSER'") +
           u": this setup does not offer the choice for whom it installs";
  }
  const cc::Str suffix = ApplicationSuffix(config, lang);
  // The command's choice wins; otherwise the page's default flag decides.
  bool allUsers = command.allUsers >= 0 ? command.allUsers == 1 : (flags & kLocationAllUsersDefault) != 0;
  if (!command.folder.IsNull()) {
    CheckedLocation checked = CheckLocation(command.folder, suffix);
    if (checked.error != LocationError::kNone) {
      return Quoted(u"/D=", command.folder) + u" is not a usable folder: it must be absolute, with a drive letter "
                                              u"(C:\\Program Files\\App)";
    }
    // Without the page only the path key is written, since there is no all-users choice to store.
    if (shown) StoreLocation(config, flags, checked.path, allUsers);
    else config.Set(u"Ret.Location.Path", checked.path);
  } else if (shown) {
    // Without /D= the folder the page would propose must pass the same check. With neither /D= nor
    // the page, the location is left as it was.
    CheckedLocation checked = CheckLocation(ProposedFolder(config, suffix), suffix);
    if (checked.error != LocationError::kNone) {
      return cc::Str(u"the setup proposes no usable application folder; give one with /D=");
    }
    StoreLocation(config, flags, checked.path, allUsers);
  }
  if (command.allUsers >= 0) config.SetBool(kCommandAllUsersKey, command.allUsers == 1);
  return cc::Str();
}

cc::Str ChooseMenuFolder(cc::KeyArr& config, const cc::Str& lang, const std::vector<SequencePage>& pages,
                         const SetupCommandLine& command) {
  // /NOGROUP takes precedence over /GROUP and stores an empty folder name.
  if (command.noGroup) {
    StoreMenuFolder(config, true, cc::Str(u""));
    return cc::Str();
  }
  cc::Str name;
  if (!command.group.IsNull()) {
    name = command.group;
  } else if (Has(pages, kMenuFolderPage)) {
    name = ProposedMenuFolder(config, GetLangTextOr(config, lang, u".s.c.Var.AppName", u""));
  } else {
    return cc::Str();
  }
  CheckedMenuFolder checked = CheckMenuFolder(name);
  if (checked.error != MenuFolderError::kNone) {
    // The message depends on whether the name came from the proposal or from /GROUP=.
    if (command.group.IsNull()) return cc::Str(u"the setup proposes no usable start-menu folder; give one with /GROUP=");
    return Quoted(u"/GROUP=", command.group) + u" is not a usable start-menu folder name";
  }
  StoreMenuFolder(config, false, checked.name);
  return cc::Str();
}

// Associations separate entry and index with '.', shortcuts with '_', and services use the entry
// alone.
cc::Str TaskResultKey(const TaskBox& box) {
  switch (box.section) {
    case TaskSection::kShortcuts: return cc::Str::Formatted(u"Ret.Shortcut.chkShort%d_%d", box.entry, box.index);
    case TaskSection::kAssociations: return cc::Str::Formatted(u"Ret.Shortcut.chkExt%d.%d", box.entry, box.index);
    case TaskSection::kServices: break;
  }
  return cc::Str::Formatted(u"Ret.Shortcut.chkService%d", box.entry);
}

bool NamesBox(const cc::KeyArr& config, const TaskBox& box, const cc::Str& wanted) {
  if (SameName(TaskName(config, box), wanted)) return true;
  // A service is known by its own name too.
  return box.section == TaskSection::kServices &&
         SameName(config.Get(cc::Str::Formatted(u"s.i.Short.%d.SeName", box.entry)), wanted);
}

// Sets the boxes of `model` that `choice` names; false with `*problem` when
// a named box cannot take that state. Returns whether any box was named.
bool ApplyTask(const cc::KeyArr& config, TaskModel& model, const NamedChoice& choice, cc::Str* problem) {
  // Every box the name matches is set. A fixed box already in the wanted state is accepted; a
  // fixed box in the other state sets `*problem` and still returns true, so callers must check
  // `problem` as well as the result.
  bool named = false;
  for (TaskBox& box : model.boxes) {
    if (!NamesBox(config, box, choice.name)) continue;
    named = true;
    if (!box.enabled && box.checked != choice.include) {
      *problem = cc::Str(u"the task ") + Quoted(choice.include ? u"" : u"!", choice.name) +
                 u" of '/TASKS=' is fixed by the setup and cannot be " + (choice.include ? u"chosen" : u"left out");
      return true;
    }
    box.checked = choice.include;
  }
  return named;
}

cc::Str ChooseTasks(cc::KeyArr& config, const cc::Str& lang, const std::vector<SequencePage>& pages,
                    const SetupCommandLine& command) {
  // Records which named tasks matched a box on some tasks page, so only the rest take the
  // page-less path below.
  std::vector<bool> matched(command.tasks.size(), false);
  cc::Str problem;
  for (const SequencePage& page : pages) {
    int kind = TaskKindOfPage(page.typeId);
    if (kind < 0) continue;
    TaskModel model = BuildTaskModel(config, lang, kind);
    for (size_t i = 0; i < command.tasks.size(); ++i) {
      if (ApplyTask(config, model, command.tasks[i], &problem)) matched[i] = true;
      // The check comes after each choice, so an error returns before that page's results are
      // stored.
      if (!problem.IsEmpty()) return problem;
    }
    StoreTaskResults(config, model, kind);
  }
  // Named tasks of a setup without a tasks page: only what is named changes.
  TaskModel all = BuildTaskModel(config, lang, kTasksAll);
  for (size_t i = 0; i < command.tasks.size(); ++i) {
    if (matched[i]) continue;
    TaskModel one = all;
    if (!ApplyTask(config, one, command.tasks[i], &problem)) {
      return cc::Str(u"the task ") + Quoted(command.tasks[i].include ? u"" : u"!", command.tasks[i].name) +
             u" of '/TASKS=' is not one of the setup's";
    }
    if (!problem.IsEmpty()) return problem;
    for (const TaskBox& box : one.boxes) {
      if (!NamesBox(config, box, command.tasks[i].name)) continue;
      // Association results are written as integers 0 or 1; other boxes are written as booleans.
      if (box.section == TaskSection::kAssociations) config.SetInt(TaskResultKey(box), box.checked ? 1 : 0);
      else config.SetBool(TaskResultKey(box), box.checked);
    }
  }
  return cc::Str();
}

}  // namespace

// Stops at the first position that does not resolve to a page, or at kMaxSequence.
std::vector<SequencePage> SequencePages(cc::KeyArr& config) {
  std::vector<SequencePage> pages;
  for (int position = 0; position < kMaxSequence; ++position) {
    PageSlot slot = ResolvePage(config, position, false, true);
    if (slot.kind != SlotKind::kPage) break;
    uint32_t flags = ApplyDefaultFlags(config, slot.typeId, slot.keyBase);
    pages.push_back({slot.typeId, slot.keyBase, flags});
  }
  return pages;
}

// Codes are compared with Equals(..., true), and initial results are recomputed only when
// SwitchLanguage reports true. An unknown code gets a message listing the known ones, such as
// "(de, en)".
cc::Str ApplyCommandLanguage(InsForm& form, Platform& platform, const cc::Str& code) {
  std::vector<cc::Str> codes = ProjectLanguages(form.Config());
  for (size_t n = 0; n < codes.size(); ++n) {
    if (!codes[n].Equals(code, true)) continue;
    if (form.SwitchLanguage(static_cast<int>(n))) ComputeInitialResults(form.Config(), form.CurrentLang(), platform);
    return cc::Str();
  }
  cc::Str known;
  for (const cc::Str& c : codes) known += (known.IsEmpty() ? cc::Str(u"") : cc::Str(u", ")) + c;
  return cc::Str(u"the language ") + Quoted(u"/LANG=", code) + u" is not one of the setup's (" + known + u")";
}

cc::Str ChooseFromCommandLine(cc::KeyArr& config, const cc::Str& lang, const std::vector<SequencePage>& pages,
                              const SetupCommandLine& command) {
  using Step = cc::Str (*)(cc::KeyArr&, const cc::Str&, const std::vector<SequencePage>&, const SetupCommandLine&);
  // In the order of the pages: the components follow the type, the tasks
  // follow the start-menu folder (a skipped one has no menu shortcuts).
  for (Step step : {ChooseType, ChooseComponents, ChooseLocation, ChooseMenuFolder, ChooseTasks}) {
    // The chain stops at the first message; keys written by earlier steps stay written.
    cc::Str problem = step(config, lang, pages, command);
    if (!problem.IsEmpty()) return problem;
  }
  return cc::Str();
}

// Must run after ChooseFromCommandLine, because it copies Ret.Location.Path and Ret.Menu.Path,
// which ChooseLocation and ChooseMenuFolder write.
void PrefillPages(cc::KeyArr& config, const SetupCommandLine& command) {
  if (!command.folder.IsNull()) config.Set(u"Ret.Dir.App", config.Get(u"Ret.Location.Path"));
  if (!command.group.IsNull()) config.Set(u"Ret.Menu.InitPath", config.Get(u"Ret.Menu.Path"));
  if (command.noGroup) config.SetBool(kCommandNoGroupKey, true);
  if (command.hasTasks) config.SetBool(kCommandTasksKey, true);
}

// Shortcut boxes are named from kShortcutLocationNames by index. An association box for entry 2
// with text ".txt" is named "Assoc2.txt": the leading dot is dropped.
cc::Str TaskName(const cc::KeyArr& config, const TaskBox& box) {
  switch (box.section) {
    case TaskSection::kShortcuts:
      return cc::Str::Formatted(u"Short%d.%s", box.entry, kShortcutLocationNames[box.index]);
    case TaskSection::kAssociations: {
      cc::Str ext = box.text;
      if (ext.StartsWith(u".")) ext = ext.Substring(1);
      return cc::Str::Formatted(u"Assoc%d.%s", box.entry, ext.GetBuffer());
    }
    case TaskSection::kServices: break;
  }
  return cc::Str::Formatted(u"Service%d", box.entry);
}

// Types, components and tasks are listed in s.c.DefaultLang, or in the first project language when
// that is empty. A language's name is its entry text before any '{', trimmed.
std::vector<cc::Str> CommandLineNames(const cc::KeyArr& config) {
  std::vector<cc::Str> lines;
  std::vector<cc::Str> codes = ProjectLanguages(config);
  cc::Str lang = config.Get(u"s.c.DefaultLang");
  if (lang.IsEmpty() && !codes.empty()) lang = codes.front();
  for (size_t n = 0; n < codes.size(); ++n) {
    cc::Str entry = config.Get(cc::Str::Formatted(u"s.c.Lang%d", static_cast<int>(n)));
    int brace = entry.IndexOf(u'{');
    cc::Str name = brace >= 0 ? entry.Substring(0, brace) : entry;
    lines.push_back(cc::Str(u"/LANG=") + codes[n] + u"  " + name.Trim());
  }
  for (const SetupType& type : OfferedTypes(config, lang)) {
    lines.push_back(cc::Str::Formatted(u"/TYPE=%d  %s", type.number, type.name.GetBuffer()));
  }
  ComponentTree tree;
  tree.Load(config, lang);
  for (const Component& c : tree.Components()) {
    cc::Str name = c.name;
    name.Trim();
    lines.push_back(cc::Str(u"/COMPONENTS=") + name + (c.locked ? u"  (always installed)" : u""));
  }
  TaskModel model = BuildTaskModel(config, lang, kTasksAll);
  for (const TaskBox& box : model.boxes) {
    lines.push_back(cc::Str(u"/TASKS=") + TaskName(config, box) + u"  " + box.text +
                    (box.enabled ? u"" : u"  (fixed)"));
  }
  return lines;
}

}  // namespace wizard
