/*
 * Runs the setup form's startup and shutdown around one shared configuration. Initialize loads the
 * payload into that configuration, opens a log if the configuration asks for one, chooses the
 * language and computes the initial results. CheckBeforeFirstPage then tests the run conditions
 * and whether the temporary folder can be written to. PublishMainWindow writes the window handle
 * into a named shared memory block, and SwitchLanguage changes the stored language. Teardown
 * releases everything once; after it, config_ is null and no method that dereferences it may be
 * called.
 */
#include "runtime/ins_form.h"

#include <cstring>
#include <string>

#include "platform/file_helpers.h"
#include "platform/os_version.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/system_helpers.h"
#include "runtime/language.h"
#include "runtime/path_macros.h"
#include "runtime/result_store.h"
#include "runtime/run_conditions.h"
#include "runtime/setup_log.h"

// CheckBeforeFirstPage stores this as Ret.ErrorInfo when the temporary-folder check fails.
const char16_t kNoRightsMessage[] =
    u"It seems no rights to continue setup, move this file to others folders like \"c:\\temp\" "
    u"and try setup again.";

namespace {

const char16_t kSharedBlockName[] = u"ccProj";
// PublishMainWindow writes only the first sizeof(uint32_t) bytes of the block.
constexpr int kSharedBlockSize = 48;
const char16_t kRightsCheckPrefix[] = u"T_kW_";
// These are two characters with no terminator written: the check reads back exactly 2 bytes and
// compares them with this string.
const char kRightsCheckBytes[] = "kW";

}  // namespace

InsForm::InsForm(Platform& platform)
    : platform_(platform), config_(std::make_unique<cc::KeyArr>(false, true)) {}

InsForm::~InsForm() { Teardown(); }

void InsForm::Initialize() {
  // Without a payload the configuration stays empty; the wizard then reports
  // that there is nothing to install.
  payload_found_ = LoadPayloadAtStartup(platform_, *config_, &payload_, &payload_status_);
  // This setting comes from the payload's configuration, so the check has to come after the load.
  if (config_->GetBool(u"s.c.Var.OutLog", false)) log_.OpenBesideProgram(platform_);
  // A log the command line asked for (/LOG=) is open already.
  if (log_.IsOpen()) WriteStartupLog();
  // The language has to be chosen before ComputeInitialResults, which receives current_lang_.
  ChooseStartupLanguage();
  ComputeInitialResults(*config_, current_lang_, platform_);
}

void InsForm::WriteStartupLog() {
  int is64 = 0;
  // GetOsVersion returns the version index and sets is64 through the pointer; GetOsName needs both
  // values.
  int index = GetOsVersion(platform_, &is64);
  log_.Line(u"WinVer:%d, %s", index, GetOsName(index, is64));
  // Each logged macro is expanded against the loaded configuration, so the log shows the folders
  // this machine resolves.
  for (const char16_t* macro : kLoggedMacros) {
    log_.Line(u"%s:%s", macro, ExpandDirMacro(macro, *config_, platform_));
  }
}

void InsForm::ChooseStartupLanguage() {
  cc::Str locale = GetUserLocaleCode(*platform_.system, true);
  current_lang_ = ChooseLanguage(*config_, locale);
  // The choice is written into the configuration, so later lookups see it and not only this
  // member.
  StoreCurrentLanguage(*config_, current_lang_);
  log_.Line(u"CurLang:%s", current_lang_);
}

bool InsForm::CheckBeforeFirstPage() {
  // Both checks always run, so the rights message is set even when the run conditions already
  // failed.
  bool conditionsMet = CheckRunConditions(*config_, platform_);
  bool rights = CheckTempFolderRights();
  if (!rights) config_->Set(u"Ret.ErrorInfo", kNoRightsMessage);
  return conditionsMet && rights;
}

bool InsForm::CheckTempFolderRights() {
  cc::Str path = MakeTempFile(*platform_.system, kRightsCheckPrefix);
  // An empty path means no temporary file was made, and there is nothing to delete.
  if (path.IsEmpty()) return false;
  bool written = WriteFileBytes(*platform_.files, path, kRightsCheckBytes, cc::kCodePageAnsi, false, false);
  std::string back;
  // This passes only if the file exists and exactly 2 bytes read back equal the written ones. A
  // write that fails short-circuits the whole chain.
  bool readBack = written && FileExists(*platform_.files, path) &&
                  ReadWholeFile(*platform_.files, path, &back, 2) == 2 && back == kRightsCheckBytes;
  // The file is deleted on every path once it has been created, including after a failed write.
  DeleteFileForced(*platform_.files, path);
  return readBack;
}

bool InsForm::PublishMainWindow(uint32_t windowHandle) {
  // The block is created on the first call and reused afterwards; if creation fails, the member
  // stays null and the next call tries again.
  if (!shared_block_) {
    shared_block_ = platform_.process->CreateSharedMemory(kSharedBlockName, kSharedBlockSize);
  }
  if (!shared_block_) return false;
  std::memcpy(shared_block_->Data(), &windowHandle, sizeof(windowHandle));
  return true;
}

bool InsForm::SwitchLanguage(int index) {
  // A negative index is rejected before anything is stored.
  if (index < 0) return false;
  // The index is stored even when the language turns out to be unchanged. For example, picking the
  // current entry records the index but returns false.
  config_->SetInt(u"Ret.Lang.Ind", index);
  cc::Str code = LanguageCodeOfEntry(*config_, index);
  if (code == current_lang_ && !current_lang_.IsNull()) return false;
  StoreCurrentLanguage(*config_, code);
  // The member is read back from s.c.IniLang rather than taken from code, so it holds whatever
  // StoreCurrentLanguage wrote.
  current_lang_ = config_->Get(u"s.c.IniLang");
  return true;
}

void InsForm::Teardown() {
  // The guard lets the destructor run after an explicit Teardown without releasing anything twice.
  if (torn_down_) return;
  torn_down_ = true;
  uninstall_.reset();
  payload_.Close();
  config_.reset();
  shared_block_.reset();
  log_.Close();
}
