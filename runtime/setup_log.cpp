#include "runtime/setup_log.h"

#include <string>

#include "core/code_page.h"
#include "platform/file_helpers.h"
#include "platform/file_system.h"
#include "platform/os_error.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/system_helpers.h"

namespace {

// Gives a last line written just before the end time to reach the file
// before it is closed.
constexpr int kCloseWaitMs = 100;

}  // namespace

SetupLog::SetupLog() = default;
SetupLog::~SetupLog() = default;

namespace {

// A log may lie in a folder anyone can write (beside the setup, or where
// /LOG= names): a link planted at its name would have the elevated setup
// overwrite the link's target. A link (or a folder) there is refused; an
// old log is deleted and the new one made where nothing is, following no
// link. Null when it cannot be made.
std::unique_ptr<File> CreateLogFile(FileSystem& files, const cc::Str& path) {
  if (path.IsEmpty()) return nullptr;
  const uint32_t attributes = files.GetAttributes(path);
  if (attributes != kInvalidFileAttributes) {
    if ((attributes & (kFileAttributeReparsePoint | kFileAttributeDirectory)) != 0) return nullptr;
    if (!DeleteFileForced(files, path)) return nullptr;
  }
  return files.Open(path, OpenMode::kCreateNew);
}

}  // namespace

bool SetupLog::Open(FileSystem& files, ProcessServices* process, const cc::Str& path) {
  if (state_ != State::kNeverOpened) return IsOpen();
  file_ = CreateLogFile(files, path);
  if (!file_) return false;
  process_ = process;
  state_ = State::kOpen;
  return true;
}

bool SetupLog::AlsoWriteTo(FileSystem& files, ProcessServices* process, const cc::Str& path) {
  if (copy_) return false;
  copy_ = CreateLogFile(files, path);
  if (!copy_) return false;
  if (!process_) process_ = process;
  return true;
}

void SetupLog::Write(const cc::Str& text) {
  if (!IsOpen()) return;
  std::string bytes = cc::TextToUtf16Bytes(text.View(), false);
  bytes += cc::TextToUtf16Bytes(u"\r\n", false);
  for (File* file : {state_ == State::kOpen ? file_.get() : nullptr, copy_.get()}) {
    if (!file) continue;
    file->Write(bytes.data(), static_cast<int>(bytes.size()));
    file->Flush();
  }
}

void SetupLog::Close() {
  if (!IsOpen()) return;
  // Marked closed first: later writes are ignored while the last line settles.
  std::unique_ptr<File> file = std::move(file_);
  std::unique_ptr<File> copy = std::move(copy_);
  if (state_ == State::kOpen) state_ = State::kClosed;
  if (process_) process_->Sleep(kCloseWaitMs);
  if (file) file->Close();
  if (copy) copy->Close();
}

bool SetupLog::OpenBesideProgram(Platform& platform) {
  cc::Str program = GetModulePath(*platform.system, false);
  if (program.IsEmpty()) return false;
  return Open(*platform.files, platform.process, program + cc::Str(u".log"));
}

void SetupLog::WriteOsError(OsErrorSource& source) {
  const cc::Str reason = DescribeOsError(source.LastError());
  if (!reason.IsEmpty()) Write(cc::Str(u"OS error: ") + reason);
  source.ClearLastError();
}

void SetupLog::WriteFormatted(const cc::Str& line) {
  if (!line.IsEmpty()) Write(line);
}
