/*
 * Builds the check boxes of the tasks page from each shortcut entry's flags in s.i.Short.N:
 * shortcut locations, file-extension associations and a service, each group under one caption.
 * Builder lays the boxes out in rows per caption and caps the numbers of captions and boxes. After
 * a build, KeepTaskChecks carries over the choices of an earlier model, or ApplyStoredTaskChecks
 * takes the stored results. StoreTaskResults then writes the Ret.Shortcut keys and the summary
 * texts per section.
 */
#include "wizard/task_choices.h"

#include "runtime/lang_text.h"
#include "runtime/result_store.h"
#include "wizard/page_ids.h"

namespace wizard {

namespace {

// Location k is offered by bit k and fixed by bit k+12; for example a flag of 3 offers locations 0
// and 1, and neither is fixed.
constexpr uint32_t kFixedShift = 12;
// These high bits lie above the location and fixed bits, so they never collide with them.
constexpr uint32_t kOfferExtensions = 0x1000000;
constexpr uint32_t kExtensionsDisabled = 0x2000000;
constexpr uint32_t kOfferService = 0x4000000;
constexpr uint32_t kServiceDisabled = 0x8000000;

// kTasksAll shows every section; each other kind shows just its own.
bool Shows(int kind, TaskSection section) {
  switch (section) {
    case TaskSection::kShortcuts: return kind == kTasksAll || kind == kTasksShortcuts;
    case TaskSection::kAssociations: return kind == kTasksAll || kind == kTasksAssociations;
    case TaskSection::kServices: return kind == kTasksAll || kind == kTasksServices;
  }
  return false;
}

// An entry without a Flag key has 0 and offers nothing.
uint32_t EntryFlags(const cc::KeyArr& config, int entry) {
  return static_cast<uint32_t>(config.GetInt(cc::Str::Formatted(u"s.i.Short.%d.Flag", entry), 0));
}

int ExtensionCount(const cc::KeyArr& config, int entry) {
  return config.GetInt(cc::Str::Formatted(u"Ret.Shortcut.Ext%d.Count", entry), 0);
}

cc::Str Extension(const cc::KeyArr& config, int entry, int j) {
  cc::Str ext = config.Get(cc::Str::Formatted(u"Ret.Shortcut.Ext%d.%d", entry, j));
  return ext.IsNull() ? cc::Str(u"") : ext;
}

cc::Str EntryText(const cc::KeyArr& config, const cc::Str& lang, const char16_t* format, int entry) {
  cc::Str text = GetLangText(config, lang, cc::Str::Formatted(format, entry));
  return text.IsNull() ? cc::Str(u"") : text;
}

// Builds one section at a time; the box count and the captions run on
// over the sections.
class Builder {
 public:
  // A row holds ShortLineCount + 1 boxes: with the default 3, six boxes fill row 0 at columns 0 to
  // 3 and row 1 at columns 0 and 1.
  Builder(const cc::KeyArr& config, const cc::Str& lang, TaskModel& model)
      : config_(config), lang_(lang), model_(model),
        perRow_(config.GetInt(u"s.i.Short.ShortLineCount", 3) + 1) {}

  void Shortcuts(int entry, uint32_t flags) {
    // An entry with no location bit in its low byte, or one refused a caption, gets no boxes at
    // all.
    if ((flags & 0xFF) == 0 || !Caption(TaskSection::kShortcuts, entry, u".s.c.ShortFmt",
                                        u"[#ShortcutName#] would create Shortcuts for at:",
                                        u"[#ShortcutName#]",
                                        EntryText(config_, lang_, u".s.i.Short.%d.Name", entry))) {
      return;
    }
    StartRow();
    for (int k = 0; k < kShortcutLocationCount; ++k) {
      if (!(flags & (1u << k))) continue;
      bool fixed = (flags & (1u << (k + kFixedShift))) != 0;
      cc::Str name = kShortcutLocationNames[k];
      cc::Str text = GetLangTextOr(config_, lang_, cc::Str(u".s.i.Var.S_") + name, name);
      bool enabled = !fixed;
      bool checked = true;
      // When the program menu is skipped, its box (location 0) is shown disabled and unchecked,
      // however the flags read.
      if (k == 0 && model_.menuSkip) {
        enabled = false;
        checked = false;
      }
      Add(TaskSection::kShortcuts, entry, k, text, enabled, checked);
    }
  }

  void Associations(int entry, uint32_t flags) {
    int count = ExtensionCount(config_, entry);
    // Associations need at least one stored extension and the offer bit.
    if (count <= 0 || !(flags & kOfferExtensions) ||
        !Caption(TaskSection::kAssociations, entry, u".s.c.AssoFmt",
                 u"[#ShortcutName#] would associated to file's extension:", u"[#ShortcutName#]",
                 EntryText(config_, lang_, u".s.i.Short.%d.Name", entry))) {
      return;
    }
    StartRow();
    for (int j = 0; j < count; ++j) {
      Add(TaskSection::kAssociations, entry, j, Extension(config_, entry, j),
          !(flags & kExtensionsDisabled), true);
    }
  }

  void Services(int entry, uint32_t flags) {
    cc::Str service = config_.Get(cc::Str::Formatted(u"s.i.Short.%d.SeName", entry));
    if (!(flags & kOfferService) ||
        !Caption(TaskSection::kServices, entry, u".s.c.ServiceFmt",
                 u"Service [#ServiceName#] would be created:", u"[#ServiceName#]",
                 service.IsNull() ? cc::Str(u"") : service)) {
      return;
    }
    StartRow();
    Add(TaskSection::kServices, entry, 0, EntryText(config_, lang_, u".s.i.Short.%d.SeDesc", entry),
        !(flags & kServiceDisabled), true);
  }

 private:
  bool Caption(TaskSection section, int entry, const char16_t* key, const char16_t* fallback,
               const char16_t* placeholder, const cc::Str& value) {
    // Past the caption cap the whole entry is skipped, since the callers add boxes only after a
    // caption was accepted.
    if (static_cast<int>(model_.captions.size()) >= kMaxTaskCaptions) return false;
    cc::Str text = GetLangTextOr(config_, lang_, key, fallback);
    text.Replace(placeholder, value);
    model_.captions.push_back({section, entry, text});
    return true;
  }

  // Each caption starts its own grid at row 0, column 0.
  void StartRow() {
    row_ = 0;
    column_ = 0;
  }

  void Add(TaskSection section, int entry, int index, const cc::Str& text, bool enabled,
           bool checked) {
    // Past the box cap further boxes are dropped without notice, so a caption may end up with
    // fewer boxes than its entry offers.
    if (static_cast<int>(model_.boxes.size()) >= kMaxTaskBoxes) return;
    if (column_ >= perRow_) {
      ++row_;
      column_ = 0;
    }
    // The box belongs to the last caption pushed, because Add only runs right after a successful
    // Caption.
    TaskBox box{section, entry, index, text, enabled, checked,
                static_cast<int>(model_.captions.size()) - 1, row_, column_};
    model_.boxes.push_back(box);
    ++column_;
  }

  const cc::KeyArr& config_;
  // Held by reference: a Builder must not outlive the language string it was given, as it does not
  // in BuildTaskModel.
  const cc::Str& lang_;
  TaskModel& model_;
  int perRow_;
  int row_ = 0;
  int column_ = 0;
};

// A linear search returning the first box with the same section, entry and index, or null.
const TaskBox* FindBox(const TaskModel& model, TaskSection section, int entry, int index) {
  for (const TaskBox& box : model.boxes) {
    if (box.section == section && box.entry == entry && box.index == index) return &box;
  }
  return nullptr;
}

bool IsFixed(uint32_t flags, int k) { return (flags & (1u << (k + kFixedShift))) != 0; }

// For example, location 1 of entry 0 maps to "Ret.Shortcut.chkShort0_1"; a service has one key per
// entry and ignores the index.
cc::Str ResultKey(const TaskBox& box) {
  switch (box.section) {
    case TaskSection::kShortcuts:
      return cc::Str::Formatted(u"Ret.Shortcut.chkShort%d_%d", box.entry, box.index);
    case TaskSection::kAssociations:
      return cc::Str::Formatted(u"Ret.Shortcut.chkExt%d.%d", box.entry, box.index);
    case TaskSection::kServices:
      return cc::Str::Formatted(u"Ret.Shortcut.chkService%d", box.entry);
  }
  return cc::Str(u"");
}

// "    caption\r\n        a; b; \r\n" per caption that has a chosen box.
cc::Str Summary(const TaskModel& model, TaskSection section) {
  cc::Str text(u"");
  for (size_t c = 0; c < model.captions.size(); ++c) {
    if (model.captions[c].section != section) continue;
    cc::Str items(u"");
    for (const TaskBox& box : model.boxes) {
      if (box.caption == static_cast<int>(c) && box.checked) items.Append(box.text).Append(u"; ");
    }
    if (items.IsEmpty()) continue;
    text.Append(u"    ").Append(model.captions[c].text).Append(u"\r\n        ");
    text.Append(items).Append(u"\r\n");
  }
  return text;
}

}  // namespace

// Any other page gets -1, which no section matches, so its model is empty.
int TaskKindOfPage(int pageId) {
  switch (pageId) {
    case kShortcutPage: return kTasksAll;
    case kShortcutMenuPage: return kTasksShortcuts;
    case kShortcutAssocPage: return kTasksAssociations;
    case kShortcutServicePage: return kTasksServices;
    default: return -1;
  }
}

TaskModel BuildTaskModel(const cc::KeyArr& config, const cc::Str& langCode, int kind) {
  TaskModel model;
  // Read before building, so the location-0 boxes are made disabled and unchecked when the menu is
  // skipped.
  model.menuSkip = config.GetBool(u"Ret.Menu.Skip", false);
  Builder builder(config, langCode, model);
  int count = config.GetInt(u"s.i.Short.Count", 0);
  if (Shows(kind, TaskSection::kShortcuts)) {
    // The sections are built in order, so captions and boxes come grouped by section, then by
    // entry.
    for (int i = 0; i < count; ++i) builder.Shortcuts(i, EntryFlags(config, i));
  }
  if (Shows(kind, TaskSection::kAssociations)) {
    for (int i = 0; i < count; ++i) builder.Associations(i, EntryFlags(config, i));
  }
  if (Shows(kind, TaskSection::kServices)) {
    for (int i = 0; i < count; ++i) builder.Services(i, EntryFlags(config, i));
  }
  return model;
}

void KeepTaskChecks(TaskModel& rebuilt, const TaskModel& previous) {
  // A change of the skip choice resets the menu boxes instead of carrying over their old state.
  bool skipChanged = rebuilt.menuSkip != previous.menuSkip;
  for (TaskBox& box : rebuilt.boxes) {
    if (!box.enabled) continue;  // fixed, disabled or the skipped menu: as built
    bool menuBox = box.section == TaskSection::kShortcuts && box.index == 0;
    if (menuBox && skipChanged) continue;  // the menu is offered again: checked
    const TaskBox* old = FindBox(previous, box.section, box.entry, box.index);
    // A box that had no counterpart keeps the state it was built with.
    if (old) box.checked = old->checked;
  }
}

void ApplyStoredTaskChecks(TaskModel& model, const cc::KeyArr& config) {
  for (TaskBox& box : model.boxes) {
    cc::Str key = ResultKey(box);
    // Only enabled boxes take a stored value, and only when its key exists; disabled and fixed
    // boxes keep their built state.
    if (box.enabled && config.Has(key)) box.checked = config.GetBool(key, box.checked);
  }
}

void StoreTaskResults(cc::KeyArr& config, const TaskModel& model, int kind) {
  for (const TaskBox& box : model.boxes) {
    // Associations are stored as 1 or 0, the other sections as booleans.
    if (box.section == TaskSection::kAssociations) {
      config.SetInt(ResultKey(box), box.checked ? 1 : 0);
    } else {
      config.SetBool(ResultKey(box), box.checked);
    }
  }
  // A fixed location is created whatever its box shows (but the program
  // menu only when it is not skipped).
  for (const TaskCaption& caption : model.captions) {
    if (caption.section != TaskSection::kShortcuts) continue;
    // The flags are read again because a fixed location's key is forced; it is set only for
    // entries that got a shortcut caption.
    uint32_t flags = EntryFlags(config, caption.entry);
    for (int k = 0; k < kShortcutLocationCount; ++k) {
      if (!IsFixed(flags, k)) continue;
      bool on = !(k == 0 && model.menuSkip);
      config.SetBool(cc::Str::Formatted(u"Ret.Shortcut.chkShort%d_%d", caption.entry, k), on);
    }
  }
  // Only the sections this page shows get their summary rewritten, so another page's text stays as
  // stored.
  if (Shows(kind, TaskSection::kShortcuts)) {
    config.Set(u"Ret.Shortcut.ShText", Summary(model, TaskSection::kShortcuts));
  }
  if (Shows(kind, TaskSection::kAssociations)) {
    config.Set(u"Ret.Shortcut.AsText", Summary(model, TaskSection::kAssociations));
  }
  if (Shows(kind, TaskSection::kServices)) {
    config.Set(u"Ret.Shortcut.SeText", Summary(model, TaskSection::kServices));
  }
}

}  // namespace wizard
