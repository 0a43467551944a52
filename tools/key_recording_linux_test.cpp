// The key table is checked against the code, not trusted: the runtime's
// readers run natively over every project of the repository (start-up, the
// run conditions, each page's settings and declared controls, the frame, the
// painter and the whole install) while a lookup trace records every key they
// ask the configuration for; a key that no row of the table matches fails.
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "core/cipher_keys.h"
#include "core/key_arr.h"
#include "install/install_driver.h"
#include "install/install_session.h"
#include "platform/csidl.h"
#include "platform/fake/fake_platform.h"
#include "runtime/ins_form.h"
#include "runtime/payload_test_support.h"
#include "tools/path_text.h"
#include "tools/project.h"
#include "tools/project_check.h"
#include "tools/project_keys.h"
#include "tests/support/beside_program.h"
#include "tools/test_support.h"
#include "ui/background.h"
#include "ui/declared_settings.h"
#include "wizard/close_decision.h"
#include "wizard/component_choice.h"
#include "wizard/confirm_summary.h"
#include "wizard/install_outcome.h"
#include "wizard/language_choice.h"
#include "wizard/location_path.h"
#include "wizard/menu_folder_name.h"
#include "wizard/page_ids.h"
#include "wizard/page_sequence.h"
#include "wizard/task_choices.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

class KeyRecorder : public cc::KeyLookupTrace {
 public:
  KeyRecorder() { previous_ = cc::KeyArr::SetLookupTrace(this); }
  ~KeyRecorder() override { cc::KeyArr::SetLookupTrace(previous_); }
  void OnLookup(const cc::Str& key) override {
    std::lock_guard<std::mutex> lock(mutex_);  // the copy pipeline's threads look keys up too
    keys_.insert(key.ToUtf8());
  }
  std::set<std::string> Keys() {
    std::lock_guard<std::mutex> lock(mutex_);
    return keys_;
  }

 private:
  cc::KeyLookupTrace* previous_ = nullptr;
  std::mutex mutex_;
  std::set<std::string> keys_;
};

std::vector<fs::path> RepositoryProjects() {
  const fs::path top(test_support::BesideThisProgram(VELMORA_SOURCE_DIR));
  std::vector<fs::path> projects{top / "examples" / "demo"};
  for (const auto& entry : fs::directory_iterator(top / "tests" / "e2e")) {
    if (entry.is_directory() && fs::exists(entry.path() / "pjcfg.ini")) projects.push_back(entry.path());
  }
  std::sort(projects.begin(), projects.end());
  return projects;
}

// A copy of `project` with a stand-in for every file the repository does
// not hold (the generated images, programs and large files).
fs::path Stage(const fs::path& project, const fs::path& scratch) {
  const fs::path stage = scratch / project.filename();
  fs::copy(project, stage, fs::copy_options::recursive);
  for (const Finding& f : CheckProject(stage)) {
    const size_t looked = f.message.find("(looked for ");
    if (looked != std::string::npos) {
      const size_t end = f.message.find(')', looked);
      WriteFile(stage / PathFromUtf8(f.message.substr(looked + 12, end - looked - 12)), "stand-in");
    }
    if (f.message.find("is not a file of the project") != std::string::npos) {
      const std::string name = f.message.substr(1, f.message.find('\'', 1) - 1);
      WriteFile(stage / PathFromUtf8(name), "stand-in");
    }
  }
  return stage;
}

std::string ArchiveOf(const Project& project) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const ZipSource& entry : project.entries) {
    std::string bytes = entry.path.empty() ? std::string(entry.bytes.begin(), entry.bytes.end())
                                           : ReadFileText(entry.path);
    files.emplace_back(entry.name, bytes);
  }
  return payload_test::MakeArchive(files, cc::PayloadPassword());
}

// The native readers of every page of the sequence, the frame and the
// painter, as entering each page runs them.
void ReadPages(cc::KeyArr& config) {
  const cc::Str lang = config.Get(u"s.c.IniLang");
  const cc::Str textPrefix = lang + cc::Str(u".");
  cc::win::ReadBackground(config, cc::Str(u"s.c.BG"));
  cc::win::ReadDeclared(config, cc::Str(u"s.p.pForm"), textPrefix);
  for (const std::string& name : BuiltInControlNames()) {
    if (name.find('#') != std::string::npos) continue;
    cc::win::ReadDeclared(config, cc::Str(u"s.c.") + cc::Str::FromUtf8(name), textPrefix);
  }
  wizard::LanguageNames(config);
  for (int position = 0; position < 64; ++position) {
    wizard::PageSlot slot = wizard::ResolvePage(config, position, true, true);
    if (slot.kind != wizard::SlotKind::kPage) break;
    const uint32_t flags = wizard::ApplyDefaultFlags(config, slot.typeId, slot.keyBase);
    config.GetBool(slot.keyBase + cc::Str(u".BG.Def"), true);
    cc::win::ReadBackground(config, slot.keyBase + cc::Str(u".BG"));
    cc::win::DeclaredSettings page = cc::win::ReadDeclared(config, slot.keyBase, textPrefix);
    for (const cc::win::DeclaredChild& child : page.children) {
      cc::win::ReadDeclared(config, slot.keyBase + cc::Str(u".") + cc::win::KeyComponent(child.name, child.cfgName),
                            textPrefix);
    }
    switch (slot.typeId) {
      case wizard::kSelContentPage:
      case wizard::kCustomizePage: {
        std::vector<wizard::SetupType> types = wizard::OfferedTypes(config, lang);
        if (!types.empty()) wizard::ChooseSetupType(config, lang, types, types.front().number);
        break;
      }
      case wizard::kLocationPage: {
        cc::Str suffix = wizard::ApplicationSuffix(config, lang);
        wizard::StoreLocation(config, flags, wizard::ProposedFolder(config, suffix), true);
        break;
      }
      case wizard::kMenuFolderPage:
        wizard::StoreMenuFolder(config, false, wizard::ProposedMenuFolder(config, config.Get(lang + u".s.c.Var.AppName")));
        break;
      case wizard::kShortcutPage:
      case wizard::kShortcutMenuPage:
      case wizard::kShortcutAssocPage:
      case wizard::kShortcutServicePage: {
        const int kind = wizard::TaskKindOfPage(slot.typeId);
        wizard::StoreTaskResults(config, wizard::BuildTaskModel(config, lang, kind), kind);
        break;
      }
      case wizard::kConfirmPage: wizard::ConfirmSummary(config, lang); break;
      case wizard::kInsingPage: {
        wizard::DecideClose(config, wizard::CloseState{false, position},
                            [](const cc::Str&, const cc::Str&) { return false; });
        break;
      }
      default: break;
    }
  }
}

TEST(KeyRecordingTest, EveryKeyTheReadersLookUpHasARow) {
  std::vector<fs::path> projects = RepositoryProjects();
  ASSERT_GT(projects.size(), 5u);
  ScratchDir scratch;
  for (const fs::path& project : projects) {
    SCOPED_TRACE(project.filename().string());
    const fs::path stage = Stage(project, scratch.path());
    Project packed;
    std::string error;
    ASSERT_TRUE(ReadProject(stage, ProjectOptions{}, &packed, &error)) << error;

    FakePlatform platform;
    platform.fake_system.SetModuleFileName(u"C:\\setup\\setup.exe");
    platform.fake_files.PutFolder(u"C:\\setup");
    platform.fake_system.SetTempPath(u"C:\\Temp\\");
    platform.fake_files.PutFolder(u"C:\\Temp");
    platform.fake_system.SetSpecialFolder(kCsidlProgramFilesX86, u"C:\\Program Files (x86)");
    platform.fake_system.SetLocale(u"en", u"US");
    platform.fake_resources.Put(cc::Str(u"BIN"), 2, ArchiveOf(packed));

    std::set<std::string> keys;
    {
      KeyRecorder recorder;
      InsForm form(platform);
      form.Initialize();
      ASSERT_TRUE(form.PayloadResourceFound());
      form.CheckBeforeFirstPage();
      form.Config().Remove(u"Ret.ErrorInfo");  // a failed run condition would stop the tour here
      ReadPages(form.Config());
      InstallSession session(platform, form.Config(), form.Payload().archive(), form.Log());
      RunInstall(session, kInstallPhase);
      wizard::ClassifyInstall(true, form.Config());
      wizard::CanceledLateText(form.Config(), form.Config().Get(u"s.c.IniLang"));
      keys = recorder.Keys();
    }
    EXPECT_GT(keys.size(), 40u) << "the readers hardly ran";

    KeyContext context;
    // The project's declared controls name keys too.
    cc::KeyArr config;
    config.Parse(cc::Str::FromUtf8(packed.config));
    for (int i = 0; i < config.Count(); ++i) {
      const std::string key = config.KeyAt(i).ToUtf8();
      if (key.find("._DCtl") != std::string::npos &&
          (key.ends_with(".Name") || key.ends_with(".CfgName") || key.ends_with(".name"))) {
        context.declared_controls.insert(config.ValueAt(i).ToUtf8());
      }
    }
    for (const std::string& key : keys) {
      EXPECT_NE(MatchKey(key, context), nullptr) << "the readers look up '" << key << "', which no row of the key table matches";
    }
  }
}

// What the check finds in the repository's projects, once the files their
// scripts make are there: nothing at all in the sample, and no key that the
// setup would not read in the end-to-end projects (their scripts edit them
// before packing, and some leave texts out on purpose).
TEST(RepositoryProjectsTest, CheckFindsNothingInTheSampleAndNoUnknownKeys) {
  ScratchDir scratch;
  for (const fs::path& project : RepositoryProjects()) {
    SCOPED_TRACE(project.filename().string());
    const fs::path stage = Stage(project, scratch.path());
    for (const Finding& f : CheckProject(stage)) {
      const bool sample = project.filename() == "demo";
      if (sample || f.message.find("no part of the setup reads") != std::string::npos) {
        if (f.severity == Severity::kError || sample) ADD_FAILURE() << FormatFinding(f);
      }
    }
  }
}

}  // namespace
}  // namespace pack
