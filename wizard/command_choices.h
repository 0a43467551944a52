// What the setup's command line chooses, made into the results the pages
// would store: the language, the setup type, the components, the
// application folder and for whom, the start-menu folder and the tasks.
// Under /S these are the choices of the whole run (each page's default
// where the command line says nothing); with the wizard they pre-fill the
// pages. Every name is checked against the project first, so that a wrong
// one stops the setup before anything is made.
#pragma once

#include <cstdint>
#include <vector>

#include "core/key_arr.h"
#include "core/str.h"
#include "runtime/command_line.h"
#include "wizard/task_choices.h"

class InsForm;
class Platform;

namespace wizard {

// A page of the sequence as the wizard would show it: its type id, key
// base and flags in force.
struct SequencePage {
  int typeId;
  cc::Str keyBase;
  uint32_t flags;
};

// The pages from the first on, until the sequence ends or names an item
// without a page class (its flags completed as the wizard completes them).
// The components page is listed whatever "Ret.Customize.Show" says.
std::vector<SequencePage> SequencePages(cc::KeyArr& config);

// Makes the language `code` (one of "s.c.Lang%d", letter case ignored) the
// current one and computes the initial results again for it. Returns an
// empty text, or the problem naming /LANG=.
cc::Str ApplyCommandLanguage(InsForm& form, Platform& platform, const cc::Str& code);

// Stores the choices of every page in `pages` as its Next would with its
// defaults, changed by what `command` asks; choices the command line names
// for a page the sequence lacks are stored too. Returns an empty text, or
// the first problem naming its argument (an unknown type, component or
// task, one the project does not let the user change, a folder that is not
// absolute, a start-menu name that is refused, /ALLUSERS where the project
// offers no such choice). Touches nothing but the results.
cc::Str ChooseFromCommandLine(cc::KeyArr& config, const cc::Str& lang, const std::vector<SequencePage>& pages,
                              const SetupCommandLine& command);

// For the wizard: makes the pages propose what the command line chose
// (the folder, the start-menu folder, whether to skip it, for whom, the
// tasks). Call after ChooseFromCommandLine.
void PrefillPages(cc::KeyArr& config, const SetupCommandLine& command);

// The name /TASKS= knows a task box by: "Short0.Desk" (entry, location),
// "Assoc0.txt" (entry, extension without its dot), "Service0" (entry).
cc::Str TaskName(const cc::KeyArr& config, const TaskBox& box);

// What the command line can name in this setup, one line each, in the
// language of "s.c.DefaultLang" (else the first): "/LANG=de-DE  Deutsch",
// "/TYPE=2  Full", "/COMPONENTS=Manual", "/TASKS=Short0.Desk  Velmora
// Viewer: Desktop"; fixed ones are marked.
std::vector<cc::Str> CommandLineNames(const cc::KeyArr& config);

// What the command line chose for pages whose controls start from the
// project's defaults: for whom (a boolean, present only when chosen),
// no start-menu folder, the tasks (their results are stored).
inline constexpr char16_t kCommandAllUsersKey[] = u"Ret.Command.AllUser";
inline constexpr char16_t kCommandNoGroupKey[] = u"Ret.Command.NoGroup";
inline constexpr char16_t kCommandTasksKey[] = u"Ret.Command.Tasks";

}  // namespace wizard
