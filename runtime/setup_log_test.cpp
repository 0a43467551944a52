/*
 * Tests SetupLog on the fake platform. Each test opens a log at kLogPath in a FakePlatform whose
 * C:\setup folder exists, writes to it, and compares the bytes the fake file system holds with
 * Utf16Le of the expected lines. Together they cover the encoding and the "\r\n" line ends,
 * replacing an earlier log, refusing a link at the log's name, writes before opening and after
 * closing, a file that cannot be created, and formatted lines in the log beside the program.
 */
#include "runtime/setup_log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"
#include "runtime/setup_log_test_support.h"

namespace {

using setup_log_test::Utf16Le;

// The program's path plus ".log", which is exactly what OpenBesideProgram builds from the module
// name C:\setup\setup.exe set in the last test.
const char16_t kLogPath[] = u"C:\\setup\\setup.exe.log";

class SetupLogTest : public ::testing::Test {
 protected:
  // CreateLogFile creates only the file, never its folder, so without this folder every Open here
  // would fail, as it does in AFileThatCannotBeOpenedLeavesTheLogClosed.
  SetupLogTest() { platform_.fake_files.PutFolder(u"C:\\setup"); }

  std::string LogBytes() {
    std::string bytes;
    EXPECT_TRUE(platform_.fake_files.GetFileBytes(kLogPath, &bytes));
    return bytes;
  }

  FakePlatform platform_;
};

TEST_F(SetupLogTest, LinesAreUtf16WithoutMarkAndEndWithCrLf) {
  SetupLog log;
  ASSERT_TRUE(log.Open(platform_.fake_files, &platform_.fake_process, kLogPath));
  log.Write(u"WinVer:14, Windows7(64bit)");
  EXPECT_EQ(LogBytes(), Utf16Le(u"WinVer:14, Windows7(64bit)\r\n"));  // flushed at once
  log.Write(u"Gr\u00fc\u00dfe \u4e2d");
  log.Write(u"");
  log.Close();
  EXPECT_EQ(LogBytes(), Utf16Le(u"WinVer:14, Windows7(64bit)\r\nGr\u00fc\u00dfe \u4e2d\r\n\r\n"));
  // Close waits kCloseWaitMs through the fake process before it closes the file.
  EXPECT_EQ(platform_.fake_process.SleptMs(), 100);
}

TEST_F(SetupLogTest, AnEarlierLongerLogIsReplaced) {
  // Open deletes this file and creates a new one with kCreateNew, so none of the longer old text
  // can survive after "new".
  platform_.fake_files.PutFile(kLogPath, Utf16Le(u"an old and much longer log\r\n"));
  SetupLog log;
  ASSERT_TRUE(log.Open(platform_.fake_files, &platform_.fake_process, kLogPath));
  log.Write(u"new");
  log.Close();
  EXPECT_EQ(LogBytes(), Utf16Le(u"new\r\n"));
}

// A link planted at the log's name (the setup's folder is often writable
// by anyone) is refused, and what it leads to is left alone.
TEST_F(SetupLogTest, ALinkAtTheLogsNameIsNotFollowed) {
  platform_.fake_files.PutFile(u"C:\\Windows\\System32\\config\\keep.dat", "keep");
  ASSERT_TRUE(platform_.fake_files.PutJunction(kLogPath, u"C:\\Windows\\System32\\config"));
  const int entries = platform_.fake_files.EntryCount();
  SetupLog log;
  // A junction is a reparse point, so CreateLogFile returns null before it deletes or creates
  // anything, and the Write below is ignored because the log never opened.
  EXPECT_FALSE(log.Open(platform_.fake_files, &platform_.fake_process, kLogPath));
  log.Write(u"line");
  std::string bytes;
  ASSERT_TRUE(platform_.fake_files.GetFileBytes(u"C:\\Windows\\System32\\config\\keep.dat", &bytes));
  EXPECT_EQ(bytes, "keep");
  EXPECT_EQ(platform_.fake_files.EntryCount(), entries);  // nothing made through the link
}

TEST_F(SetupLogTest, WritesOutsideTheOpenPeriodAreIgnored) {
  SetupLog log;
  log.Write(u"before");
  log.Close();  // never opened: nothing to close, no wait
  EXPECT_EQ(platform_.fake_process.SleptMs(), 0);
  EXPECT_FALSE(platform_.fake_files.Exists(kLogPath));

  // A Close on a log that was never opened changes nothing, so state_ is still kNeverOpened and
  // this first real Open goes ahead.
  ASSERT_TRUE(log.Open(platform_.fake_files, &platform_.fake_process, kLogPath));
  log.Write(u"during");
  log.Close();
  log.Write(u"after");
  // Once opened the log is never opened again, so the file stays as it is.
  EXPECT_FALSE(log.Open(platform_.fake_files, &platform_.fake_process, kLogPath));
  log.Write(u"again");
  // Only the line written while the log was open reached the file; "after" and "again" were
  // written while state_ was kClosed.
  EXPECT_EQ(LogBytes(), Utf16Le(u"during\r\n"));
}

TEST_F(SetupLogTest, AFileThatCannotBeOpenedLeavesTheLogClosed) {
  SetupLog log;
  EXPECT_FALSE(log.Open(platform_.fake_files, &platform_.fake_process, u"C:\\missing\\setup.exe.log"));
  EXPECT_FALSE(log.IsOpen());
  log.Write(u"lost");
  log.Close();
  // Open creates no folders: the missing parent is still missing after the failed Open.
  EXPECT_EQ(platform_.fake_files.Exists(u"C:\\missing"), false);
}

TEST_F(SetupLogTest, TheSetupLogSitsBesideTheProgram) {
  SetupLog log;
  platform_.fake_system.SetModuleFileName(u"C:\\setup\\setup.exe");
  // Ignored, because the log is not open yet; it never reaches the file that OpenBesideProgram
  // creates next.
  log.Write(u"not yet open");
  ASSERT_TRUE(log.OpenBesideProgram(platform_));
  log.Line(u"WinVer:%d, %s", 14, cc::Str(u"Windows7(64bit)"));
  log.Line(u"%s", cc::Str(u""));                   // formats to nothing: no line
  log.Write(u"Copy 100% of C:\\a%d.txt %s");        // not a format
  // A plain char16_t text passes through FormatArgument unchanged; only a cc::Str is replaced by
  // its buffer.
  log.Line(u"CurLang:%s", u"en-US");
  log.Close();
  log.Write(u"after");
  EXPECT_EQ(LogBytes(), Utf16Le(u"WinVer:14, Windows7(64bit)\r\nCopy 100% of C:\\a%d.txt %s\r\n"
                                u"CurLang:en-US\r\n"));
}

}  // namespace
