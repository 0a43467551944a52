/*
 * Checks the finish page helpers on a fake platform: which project paths resolve and to what, how
 * the script placeholders fill, what file, program and command line each script kind gets, and the
 * bytes a script is written as.
 */
#include "wizard/finish_actions.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"

namespace {

TEST(FinishActionsTest, ResolvedPaths) {
  struct Case {
    const char* name;
    const char16_t* value;
    const char16_t* expected;
  };
  // Only a leading macro that resolves, or a full drive or network path, gives a result; every
  // other form gives an empty one.
  const Case cases[] = {
      {"macro and rest", u"<Application Folder>\\bin\\app.exe", u"D:\\Apps\\Tool\\bin\\app.exe"},
      {"macro alone", u"<TempDir>", u"C:\\Users\\user\\AppData\\Local\\Temp\\"},
      {"full path as it is", u"C:\\Tools\\readme.txt", u"C:\\Tools\\readme.txt"},
      {"network path as it is", u"\\\\server\\share\\a.exe", u"\\\\server\\share\\a.exe"},
      {"bare name names nothing", u"app.exe", u""},
      {"relative path names nothing", u"bin\\app.exe", u""},
      {"unknown macro names nothing", u"<NoSuchDir>\\app.exe", u""},
      {"root-relative path names nothing", u"\\app.exe", u""},
      {"empty", u"", u""},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    cc::KeyArr config(false, true);
    // "<Application Folder>" expands from this result, and "<TempDir>" from the fake platform.
    config.Set(u"Ret.Location.Path", u"D:\\Apps\\Tool\\");
    EXPECT_EQ(wizard::ResolveFinishPath(c.value, config, platform).ToUtf8(), cc::Str(c.expected).ToUtf8())
        << c.name;
  }
}

TEST(FinishActionsTest, ScriptTextFileAndCommand) {
  // Every placeholder is replaced, not only the first. TARGETDRIVER becomes the folder's first
  // character, here "D".
  EXPECT_EQ(wizard::FillScriptText(u"cd /d [#TARGETDRIVER#]: & del \"[#TARGETDIR#]x\" [#TARGETDIR#]",
                                   u"D:\\Apps\\"),
            cc::Str(u"cd /d D: & del \"D:\\Apps\\x\" D:\\Apps\\"));
  // With an empty folder, the drive placeholder becomes empty too.
  EXPECT_EQ(wizard::FillScriptText(u"[#TARGETDRIVER#]", u""), cc::Str(u""));

  // The interpreter by its full path and the file quoted: a folder with a
  // blank stays one argument, and no "C:\\Program.exe" or "cscript.exe"
  // beside the setup runs instead.
  struct Case {
    int kind;
    const char16_t* folder;
    const char16_t* file;
    const char16_t* program;
    const char16_t* command;
  };
  // The second and third cases put a blank in the folder. The last uses kind 7 to show that a kind
  // other than kScriptVbs runs as a batch file.
  const Case cases[] = {
      {wizard::kScriptVbs, u"D:\\A\\", u"D:\\A\\~~unins.vbs", u"C:\\Windows\\system32\\cscript.exe",
       u"\"C:\\Windows\\system32\\cscript.exe\" //NOLOGO \"D:\\A\\~~unins.vbs\""},
      {wizard::kScriptVbs, u"C:\\Program Files\\My App\\", u"C:\\Program Files\\My App\\~~unins.vbs",
       u"C:\\Windows\\system32\\cscript.exe",
       u"\"C:\\Windows\\system32\\cscript.exe\" //NOLOGO \"C:\\Program Files\\My App\\~~unins.vbs\""},
      {0, u"C:\\Program Files\\My App\\", u"C:\\Program Files\\My App\\~~unins.bat",
       u"C:\\Windows\\system32\\cmd.exe",
       u"\"C:\\Windows\\system32\\cmd.exe\" /s /c \"\"C:\\Program Files\\My App\\~~unins.bat\"\""},
      {7, u"D:\\A\\", u"D:\\A\\~~unins.bat", u"C:\\Windows\\system32\\cmd.exe",
       u"\"C:\\Windows\\system32\\cmd.exe\" /s /c \"\"D:\\A\\~~unins.bat\"\""},
  };
  for (const Case& c : cases) {
    // The system folder comes without its final backslash, which PlanScript adds.
    wizard::ScriptPlan plan = wizard::PlanScript(c.kind, c.folder, u"C:\\Windows\\system32");
    EXPECT_EQ(plan.file, cc::Str(c.file)) << c.kind;
    EXPECT_EQ(plan.program, cc::Str(c.program)) << c.kind;
    EXPECT_EQ(plan.commandLine.ToUtf8(), cc::Str(c.command).ToUtf8()) << c.kind;
  }
}

TEST(FinishActionsTest, ScriptIsWrittenInTheAnsiCodePageWithoutMark) {
  FakePlatform platform;
  const cc::Str file = u"C:\\setup\\~~unins.bat";
  // An older, longer file is there first, so an exact match below shows the write replaced it
  // whole instead of overwriting only its start.
  platform.fake_files.PutFile(file, "older and longer content");
  // The text mixes characters the code page has with one it lacks.
  ASSERT_TRUE(wizard::WriteScriptFile(platform, file, u"echo Gr\u00FC\u00DFe \u4E2D"));
  std::string bytes;
  ASSERT_TRUE(platform.fake_files.GetFileBytes(file, &bytes));
  EXPECT_EQ(bytes, "echo Gr\xFC\xDF" "e ?");  // Windows-1252; what it lacks is lost
}

}  // namespace
