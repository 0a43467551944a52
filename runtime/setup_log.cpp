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

bool SetupLog::Open(FileSystem& files, ProcessServices* process, const cc::Str& path) {
  if (state_ != State::kNeverOpened) return IsOpen();
  if (path.IsEmpty()) return false;
  // The log lies beside the setup, often in a folder anyone can write: a
  // link planted at its name would have the elevated setup overwrite the
  // link's target. A link (or a folder) there is refused; an old log is
  // deleted and the new one made where nothing is, following no link.
  const uint32_t attributes = files.GetAttributes(path);
  if (attributes != kInvalidFileAttributes) {
    if ((attributes & (kFileAttributeReparsePoint | kFileAttributeDirectory)) != 0) return false;
    if (!DeleteFileForced(files, path)) return false;
  }
  file_ = files.Open(path, OpenMode::kCreateNew);
  if (!file_) return false;
  process_ = process;
  state_ = State::kOpen;
  return true;
}

void SetupLog::Write(const cc::Str& text) {
  if (state_ != State::kOpen) return;
  std::string bytes = cc::TextToUtf16Bytes(text.View(), false);
  bytes += cc::TextToUtf16Bytes(u"\r\n", false);
  file_->Write(bytes.data(), static_cast<int>(bytes.size()));
  file_->Flush();
}

void SetupLog::Close() {
  if (state_ != State::kOpen) return;
  state_ = State::kClosed;
  if (process_) process_->Sleep(kCloseWaitMs);
  file_->Close();
  file_.reset();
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
