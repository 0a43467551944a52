// The file helpers against real files in the Wine prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/file_helpers.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/system_helpers.h"
#include "platform/win32/win32_platform.h"

namespace {

using std::string_literals::operator""s;

// Each test gets its own folder under the temp folder, named by process id; SetUp builds it,
// TearDown removes it, and Path turns relative names into full paths under it.
class Win32FileHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root ends in a backslash, so Path can simply append a relative name to it.
    root_ = GetTempFolder(*platform_->system) +
            cc::Str::Formatted(u"velmora-files-%u\\", static_cast<unsigned>(GetCurrentProcessId()));
    // Clears anything left by an earlier run with the same process id; the result is ignored
    // because the folder is usually absent.
    DeleteFolderTree(files_, root_, true);
    ASSERT_TRUE(MakeFolderTree(files_, root_)) << root_.ToUtf8();
  }
  void TearDown() override { EXPECT_TRUE(DeleteFolderTree(files_, root_, true)); }

  cc::Str Path(const char16_t* relative) { return root_ + cc::Str(relative); }
  // Returns the file's bytes, or an empty string with a failed expectation when the file cannot be
  // read.
  std::string Raw(const char16_t* relative) {
    std::string bytes;
    EXPECT_GE(ReadWholeFile(files_, Path(relative), &bytes), 0) << cc::Str(relative).ToUtf8();
    return bytes;
  }

  // Members are initialised in declaration order, so platform_ exists before files_ binds to
  // *platform_->files.
  std::unique_ptr<Platform> platform_ = CreateWin32Platform();
  FileSystem& files_ = *platform_->files;
  cc::Str root_;
};

// FileExists is true only for an existing regular file, matched without regard to case. Wildcards,
// trailing separators, folders and names ending in a dot or space all give false.
TEST_F(Win32FileHelpersTest, FileExistsOnRealFiles) {
  ASSERT_TRUE(WriteFileBytes(files_, Path(u"Setup.exe"), "x", 1252, false, false));
  ASSERT_TRUE(MakeFolder(files_, Path(u"data")));
  struct Case {
    const char16_t* relative;
    bool exists;
  };
  const Case kCases[] = {
      {u"Setup.exe", true},   {u"SETUP.EXE", true},   {u"data", false},
      {u"*.exe", false},      {u"Setup.ex?", false},  {u"*", false},
      {u"Setup.exe\\", false}, {u"Setup.exe/", false}, {u"data\\", false},
      {u"missing.exe", false},
      {u"Setup.exe.", false}, {u"Setup.exe ", false},  // the system drops the dot or space
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(FileExists(files_, Path(kCases[i].relative)), kCases[i].exists) << "case " << i;
  }
  // FolderExists accepts a trailing backslash and is false for a file.
  EXPECT_TRUE(FolderExists(files_, Path(u"data")));
  EXPECT_TRUE(FolderExists(files_, Path(u"data\\")));
  EXPECT_FALSE(FolderExists(files_, Path(u"Setup.exe")));
}

TEST_F(Win32FileHelpersTest, MarksWrittenAndRead) {
  // The text is written as UTF-16LE after an FF FE mark; é (U+00E9) becomes the bytes E9 00.
  ASSERT_TRUE(WriteTextFile(files_, cc::Str(u"h\u00E9"), Path(u"u16.txt"), false));
  EXPECT_EQ(Raw(u"u16.txt"), "\xFF\xFEh\0\xE9\0"s);
  ASSERT_TRUE(WriteTextFile(files_, cc::Str(u"!"), Path(u"u16.txt"), true));
  EXPECT_EQ(Raw(u"u16.txt"), "\xFF\xFEh\0\xE9\0!\0"s);  // no second mark

  // With both flags set, a new file gets the EF BB BF mark, and the second write adds its bytes
  // after the existing content without a second mark.
  ASSERT_TRUE(WriteFileBytes(files_, Path(u"u8.txt"), "h\xC3\xA9", 65001, true, true));
  EXPECT_EQ(Raw(u"u8.txt"), "\xEF\xBB\xBFh\xC3\xA9");
  ASSERT_TRUE(WriteFileBytes(files_, Path(u"u8.txt"), "!", 65001, true, true));
  EXPECT_EQ(Raw(u"u8.txt"), "\xEF\xBB\xBFh\xC3\xA9!");

  struct Case {
    const char16_t* relative;
    int callerCodePage;
    const char* utf8;
  };
  // A file that begins with a mark is decoded by that mark, so the caller's code page 1252 makes
  // no difference; both files read back as "hé!".
  const Case kCases[] = {
      {u"u16.txt", 1252, "h\xC3\xA9!"},
      {u"u8.txt", 1252, "h\xC3\xA9!"},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    cc::Str text;
    EXPECT_GT(ReadTextFile(files_, Path(kCases[i].relative), kCases[i].callerCodePage, &text), 0)
        << "case " << i;
    EXPECT_EQ(text.ToUtf8(), kCases[i].utf8) << "case " << i;
  }
  ASSERT_TRUE(WriteFileBytes(files_, Path(u"plain.txt"), "h\xE9", 1252, false, true));
  cc::Str plain;
  // With no mark the bytes are read in the caller's code page, where E9 is é; the two-byte file
  // gives 2.
  EXPECT_EQ(ReadTextFile(files_, Path(u"plain.txt"), 1252, &plain), 2);
  EXPECT_EQ(plain.ToUtf8(), "h\xC3\xA9");
  // A missing file gives -1.
  EXPECT_EQ(ReadTextFile(files_, Path(u"none.txt"), 1252, &plain), -1);
}

TEST_F(Win32FileHelpersTest, ReadOnlyFilesAndTrees) {
  ASSERT_TRUE(MakeFolderTree(files_, Path(u"a\\b\\c\\")));
  ASSERT_TRUE(WriteFileBytes(files_, Path(u"a\\b\\ro.txt"), "old", 1252, false, false));
  ASSERT_TRUE(files_.SetAttributes(Path(u"a\\b\\ro.txt"), kFileAttributeReadOnly));
  EXPECT_NE(files_.GetAttributes(Path(u"a\\b\\ro.txt")) & kFileAttributeReadOnly, 0u);
  // Wine run as root lets a read-only file be deleted or opened for writing
  // (the attribute is only a permission bit there), so the refusals that
  // Windows makes are shown with the fake. Rewriting replaces the file.
  EXPECT_TRUE(WriteFileBytes(files_, Path(u"a\\b\\ro.txt"), "new", 1252, false, false));
  // Rewriting replaces the file, so the read-only attribute is gone afterwards.
  EXPECT_EQ(Raw(u"a\\b\\ro.txt"), "new");
  EXPECT_EQ(files_.GetAttributes(Path(u"a\\b\\ro.txt")) & kFileAttributeReadOnly, 0u);
  // Made read-only again, so the tree deletes below must deal with a read-only file.
  ASSERT_TRUE(files_.SetAttributes(Path(u"a\\b\\ro.txt"), kFileAttributeReadOnly));
  ASSERT_TRUE(WriteFileBytes(files_, Path(u"a\\b\\c\\d.txt"), "d", 1252, false, false));

  std::vector<FoundFile> entries;
  ASSERT_TRUE(files_.ListFolder(Path(u"a\\b"), &entries));
  EXPECT_EQ(entries.size(), 2u);  // "c" and "ro.txt", no dot entries

  // With the last flag false, deleting this tree, which holds a subfolder and a read-only file,
  // fails; with true, the tree is removed, even when its path ends in a backslash.
  EXPECT_FALSE(DeleteFolderTree(files_, Path(u"a"), false));
  EXPECT_TRUE(DeleteFolderTree(files_, Path(u"a\\"), true));
  EXPECT_FALSE(FolderExists(files_, Path(u"a")));

  ASSERT_TRUE(WriteFileBytes(files_, Path(u"ro2.txt"), "x", 1252, false, false));
  ASSERT_TRUE(files_.SetAttributes(Path(u"ro2.txt"), kFileAttributeReadOnly | kFileAttributeHidden));
  // DeleteFileForced removes a file even when it is read-only and hidden, and gives false once the
  // file is gone.
  EXPECT_TRUE(DeleteFileForced(files_, Path(u"ro2.txt")));
  EXPECT_FALSE(FileExists(files_, Path(u"ro2.txt")));
  EXPECT_FALSE(DeleteFileForced(files_, Path(u"ro2.txt")));
}

TEST_F(Win32FileHelpersTest, CopyAndTimes) {
  ASSERT_TRUE(WriteFileBytes(files_, Path(u"src.txt"), "src", 1252, false, false));
  FileTimes old_times;
  old_times.last_write = 130000000000000000ull;  // 2012
  ASSERT_TRUE(files_.SetTimes(Path(u"src.txt"), old_times));
  EXPECT_EQ(GetFileWriteTime(*platform_, Path(u"src.txt"), false), old_times.last_write);
  // A missing file gives a write time of 0.
  EXPECT_EQ(GetFileWriteTime(*platform_, Path(u"none.txt"), false), 0u);

  EXPECT_TRUE(CopyFileTo(files_, Path(u"src.txt"), Path(u"dst.txt"), true));
  // With failIfExists set, a second copy onto the same target fails and leaves the first copy's
  // content.
  EXPECT_FALSE(CopyFileTo(files_, Path(u"src.txt"), Path(u"dst.txt"), true));
  EXPECT_EQ(Raw(u"dst.txt"), "src");
  EXPECT_EQ(GetFileWriteTime(*platform_, Path(u"dst.txt"), false), old_times.last_write);

  ASSERT_TRUE(WriteFileBytes(files_, Path(u"newer.txt"), "n", 1252, false, false));
  // newer.txt was just written, so its time is later and the comparison gives -1 with the older
  // time first.
  EXPECT_EQ(CompareFileTimes(GetFileWriteTime(*platform_, Path(u"src.txt"), false),
                             GetFileWriteTime(*platform_, Path(u"newer.txt"), false)),
            -1);
}

}  // namespace
