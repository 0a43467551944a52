/*
 * Runs SetupLog against the real Win32 platform in the user's temporary folder and reads the
 * result back with plain CreateFileW and ReadFile. One test checks that an existing log is
 * replaced, that the on-disk bytes are UTF-16LE with "\r\n" and no mark, and that they can be read
 * while the log is still open. The other plants a file symbolic link at the log's name and checks
 * that its target is left as it was.
 */
#include "runtime/setup_log.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "runtime/setup_log_test_support.h"

namespace {

using setup_log_test::Utf16Le;

// Reads at most the first 4096 bytes and returns "(missing)" when the file cannot be opened.
// Because it shares both reading and writing, it does not require that no other handle is writing
// the file.
std::string ReadRaw(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(missing)";
  std::string bytes(4096, '\0');
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

TEST(SetupLogWin32Test, TheFileOnDiskIsUtf16LeWithoutMarkAndReadableWhileOpen) {
  std::unique_ptr<Platform> platform = CreateWin32Platform();
  wchar_t folder[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  std::wstring path = std::wstring(folder) + L"velmora_setup_log_test.log";
  // Removes anything left at this name by an earlier run, so the next CreateFileW starts from a
  // known file.
  DeleteFileW(path.c_str());
  // An earlier, longer log is replaced, not overwritten in part.
  HANDLE old = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(old, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(old, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 44, &written, nullptr);
  CloseHandle(old);

  SetupLog log;
  cc::Str logPath(reinterpret_cast<const char16_t*>(path.c_str()));
  // Open finds a plain file at the path, deletes it and creates a new one, so the old bytes are
  // gone.
  ASSERT_TRUE(log.Open(*platform->files, platform->process, logPath));
  log.Write(u"WinVer:14, Windows7(64bit)");
  // Flushed per line: another reader sees it before the log closes.
  EXPECT_EQ(ReadRaw(path), Utf16Le(u"WinVer:14, Windows7(64bit)\r\n"));
  log.Write(u"100% \u00e9t\u00e9");
  log.Close();
  // After Close both lines are in the file, each as UTF-16LE followed by CR LF, including the
  // non-ASCII characters.
  EXPECT_EQ(ReadRaw(path), Utf16Le(u"WinVer:14, Windows7(64bit)\r\n100% \u00e9t\u00e9\r\n"));
  EXPECT_TRUE(DeleteFileW(path.c_str()));
}

// A link planted at the log's name (beside a setup in a downloads folder)
// must not make the elevated setup write through it.
TEST(SetupLogWin32Test, ALinkAtTheLogsNameIsNeverWrittenThrough) {
  std::unique_ptr<Platform> platform = CreateWin32Platform();
  wchar_t folder[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  const std::wstring victim = std::wstring(folder) + L"velmora_log_victim.txt";
  const std::wstring path = std::wstring(folder) + L"velmora_log_link.log";
  DeleteFileW(path.c_str());
  HANDLE file = CreateFileW(victim.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "keep", 4, &written, nullptr);
  CloseHandle(file);
  // Flag 0 asks for a link to a file. Systems that do not let this account make links fail here,
  // and the test is skipped rather than failed.
  if (!CreateSymbolicLinkW(path.c_str(), victim.c_str(), 0)) {
    DeleteFileW(victim.c_str());
    GTEST_SKIP() << "this system makes no file links (error " << GetLastError() << ")";
  }

  SetupLog log;
  // The result of Open is not asserted: whatever Open decides, the line must never reach the
  // victim.
  log.Open(*platform->files, platform->process, cc::Str(reinterpret_cast<const char16_t*>(path.c_str())));
  log.Write(u"line");
  log.Close();
  EXPECT_EQ(ReadRaw(victim), "keep");
  // DeleteFileW removes the file symbolic link itself, not its target; the target is then deleted
  // on its own.
  DeleteFileW(path.c_str());
  DeleteFileW(victim.c_str());
}

}  // namespace
