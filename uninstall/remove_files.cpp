/*
 * Removes the files and directories listed in the uninstall log. RemoveFiles walks the file
 * entries in logged order. Each entry's mode decides what happens: 0 deletes, 2 asks first whether
 * a shared file should go, and any other value keeps the file. An abort or cancel stops the walk
 * and returns its code. RemoveDirectories walks the logged directories from last to first, twice.
 */
#include "uninstall/remove_files.h"

#include "install/file_copy.h"
#include "install/install_session.h"
#include "install/page_text.h"
#include "platform/file_helpers.h"
#include "platform/platform.h"
#include "platform/prompts.h"
#include "runtime/setup_log.h"
#include "uninstall/shared_file_question.h"
#include "uninstall/uninstall_driver.h"
#include "uninstall/uninstall_run.h"

namespace {

constexpr int kModeRemove = 0;
constexpr int kModeShared = 2;

// Deletes `path`; while it stays, asks Abort/Retry/Ignore. Returns
// kUninstallAborted on Abort, else kUninstallDone.
int DeleteFileAsking(UninstallRun& run, const cc::Str& path) {
  FileSystem& files = *run.platform.files;
  DeleteFileForced(files, path);
  while (FileExists(files, path)) {
    const cc::KeyArr& store = run.session.store;
    FileErrorAnswer answer = run.platform.prompts->AskAbortRetryIgnore(
        ErrorText(store, u".s.c.Var.RemoveFileRetry", path), PageText(store, u".s.c.Var.QTitle"));
    if (answer == FileErrorAnswer::kAbort) return run.Fail(kUninstallAborted, path);
    if (answer == FileErrorAnswer::kIgnore) break;
    DeleteFileForced(files, path);
  }
  return kUninstallDone;
}

int RemoveOneFile(UninstallRun& run, const cc::Str& path, int mode) {
  // Entries that are not full paths are skipped without a question or an error.
  if (!IsFullPath(path)) return kUninstallDone;
  if (mode == kModeShared) {
    // A shared file that is gone already needs no question.
    if (!run.ask_shared || !FileExists(*run.platform.files, path)) return kUninstallDone;
    SharedAnswer answer = AskSharedFile(run, path);
    if (answer == SharedAnswer::kCancel) return run.Fail(kUninstallSharedCanceled, path);
    if (answer == SharedAnswer::kKeep) return kUninstallDone;
  } else if (mode != kModeRemove) {
    return kUninstallDone;
  }
  return DeleteFileAsking(run, path);
}

}  // namespace

int RemoveFiles(UninstallRun& run) {
  for (int i = 0; i < run.counts[kKindFile]; ++i) {
    const cc::Str path = run.Text(u"Log.File%d", i);
    run.Show(u"Removing File", path);
    // Defaults to -1 when the entry is missing, which keeps the file.
    const int mode = run.Number(u"Log.FileUnins%d", i, -1);
    run.BeginItem();
    run.Pump();
    run.log.Line(u"Remove, File:%s", path);
    // What a killed install left half-written beside the file is ours too,
    // whatever happens to the file itself.
    if (IsFullPath(path)) DeleteFileForced(*run.platform.files, path + cc::Str(kPartialSuffix));
    int result = RemoveOneFile(run, path, mode);
    if (result != kUninstallDone) return result;
  }
  return kUninstallDone;
}

void RemoveDirectories(UninstallRun& run) {
  FileSystem& files = *run.platform.files;
  const int count = run.counts[kKindDir];
  // Walks from last to first, so a directory logged after its parent is removed before the parent
  // is tried.
  for (int i = count - 1; i >= 0; --i) {
    const cc::Str dir = run.Text(u"Log.Dir%d", i);
    run.BeginItem();
    run.Show(u"Removing Directory", dir);
    run.log.Line(u"Remove Directory:%s", dir);
    if (IsFullPath(dir)) DeleteFolderTree(files, dir, false);
  }
  // A parent listed after its child is empty only now.
  for (int i = count - 1; i >= 0; --i) {
    const cc::Str dir = run.Text(u"Log.Dir%d", i);
    if (IsFullPath(dir)) DeleteFolderTree(files, dir, false);
    // This second pass only retries and pumps messages; it shows and logs nothing.
    run.Pump();
  }
}
