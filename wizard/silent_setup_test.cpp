/*
 * Runs the silent setup end to end on a fake platform and checks what it leaves behind: the files
 * and menu folders, the results in the config, the exit code, the shell calls and the setup log.
 * SilentWorld builds one machine with a packed setup, and its Run mirrors how the runtime starts a
 * /S setup. Table-driven tests then cover the command-line choices, the finish page's restart and
 * /RUN, an upgrade over an earlier installation, and logged failures. Files persist in the fake
 * platform between runs of one world, while each Run starts with a fresh form.
 */
#include "wizard/silent_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cipher_keys.h"
#include "platform/fake/fake_platform.h"
#include "runtime/command_line.h"
#include "runtime/ins_form.h"
#include "runtime/payload_test_support.h"
#include "runtime/setup_log.h"
#include "wizard/exit_code.h"
#include "wizard/menu_folder_name.h"

namespace {

// A setup with every choice page: types Minimal (0) and Full (2), the
// components Program (always installed) and Manual (Full only), the folder
// with the all-users choice, the start-menu folder with its skip box, the
// tasks (a menu and a desktop link), installing and finish pages; English
// and German.
const char kConfig[] =
    "[s.c]\r\n"
    "Lang0=English {en-US:English}\r\n"
    "Lang1=Deutsch {de-DE:Deutsch}\r\n"
    "DefaultLang=en-US\r\n"
    "chkUnins=1\r\n"
    "u.UninsKey=VelmoraSilent\r\n"
    "[s.p]\r\n"
    "Page0.IdDiff=1\r\nPage1.IdDiff=2\r\nPage2.IdDiff=3\r\nPage3.IdDiff=4\r\n"
    "Page4.IdDiff=5\r\nPage5.IdDiff=6\r\nPage6.IdDiff=7\r\n"
    "p1.Id=104\r\np2.Id=105\r\np3.Id=108\r\np3.Flags=1048832\r\np4.Id=109\r\np4.Flags=1048832\r\n"
    "p5.Id=110\r\np6.Id=112\r\np7.Id=113\r\np7.Flags=256\r\n"
    "[en-US.s.c]\r\n"
    "Var.AppName=Velmora Silent\r\n"
    "u.DispName=Velmora Silent\r\n"
    "[de-DE.s.c]\r\n"
    "Var.AppName=Velmora Leise\r\n"
    "[s.i]\r\n"
    "Comp.editAppTxt=<ProgramFilesDir(32bit)>\r\n"
    "Comp.editAppDir=Velmora Silent\r\n"
    "Type.0.Flag=16777216\r\n"
    "Type.2.Flag=16777216\r\n"
    "Short.Count=1\r\n"
    "Short.0.File=<Application Folder>\\\\core.txt\r\n"
    "Short.0.OS=12584958\r\n"
    "Short.0.Flag=3\r\n"
    "[en-US.s.i]\r\n"
    "Type.0.Item=Minimal\r\nType.2.Item=Full\r\n"
    "Short.PrgMenu=Velmora Silent\r\n"
    "Short.0.Name=Viewer\r\nShort.0.Menu=Viewer\r\nShort.0.Desk=Viewer\r\n"
    "Var.CreateFolderError=Cannot create the folder:\r\n"
    "Var.AlreadyIns=Remove the earlier installation?\r\n"
    "[de-DE.s.i]\r\n"
    "Type.0.Item=Minimal\r\nType.2.Item=Vollständig\r\n"
    "Short.PrgMenu=Velmora Leise\r\n"
    "Short.0.Menu=Betrachter\r\nShort.0.Desk=Betrachter\r\n"
    "[s.f]\r\n"
    "1.Item=0;\\t2;\\t536870912;\\t0;\\t0;\\t17;\\t0;\\tCore\r\n"
    "1.Item.Len-US.1=Program\r\n1.Item.Lde-DE.1=Programm\r\n"
    "2.Item=1;\\t3;\\t12584958;\\t0;\\t0;\\t0;\\t0;\\t<Application Folder>\r\n"
    "3.Item=2;\\t5;\\t12584958;\\t2;\\t0;\\t0;\\t0;\\t3*core.txt\r\n"
    "4.Item=0;\\t2;\\t0;\\t0;\\t0;\\t16;\\t0;\\tDocs\r\n"
    "4.Item.Len-US.1=Manual\r\n4.Item.Lde-DE.1=Handbuch\r\n"
    "5.Item=4;\\t3;\\t12584958;\\t0;\\t0;\\t0;\\t0;\\t<Application Folder>\r\n"
    "6.Item=5;\\t5;\\t12584958;\\t2;\\t0;\\t0;\\t0;\\t6*manual.txt\r\n";

const char16_t kDefaultFolder[] = u"C:\\Program Files (x86)\\Velmora Silent\\";

// Reads the log file as little-endian UTF-16: each byte pair forms one code unit, and an odd
// trailing byte is dropped. An empty list means the file is missing.
std::vector<std::string> LogLines(FakePlatform& platform, const char16_t* path) {
  std::string bytes;
  if (!platform.fake_files.GetFileBytes(path, &bytes)) return {};
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  }
  std::vector<std::string> lines;
  size_t start = 0;
  // Only lines ended by CRLF are returned, so text after the last CRLF is left out; the tests rely
  // on every log line being terminated.
  for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2) {
    lines.push_back(cc::Str(text.substr(start, end - start)).ToUtf8());
  }
  return lines;
}

// One setup run on a fresh machine.
class SilentWorld {
 public:
  // `finishFlags` replaces the finish page's flags.
  explicit SilentWorld(const std::string& finishFlags = "256") {
    std::string config = kConfig;
    // "p7.Flags=256" is 12 characters long, so the whole entry is replaced; the default argument
    // "256" leaves the config as it is.
    config.replace(config.find("p7.Flags=256"), 12, "p7.Flags=" + finishFlags);
    // Adds the page's Launch and English Readme entries, both pointing at the installed core.txt,
    // so the finish test can count opens of one path.
    config += "[s.p]\r\np7.Launch=<Application Folder>\\\\core.txt\r\n"
              "[en-US.s.p]\r\np7.Readme=<Application Folder>\\\\core.txt\r\n";
    // The archive's entry names match the [s.f] items of kConfig ("3*core.txt", "6*manual.txt"),
    // and it carries the uninstaller the installed record needs.
    platform.fake_resources.Put(cc::Str(u"BIN"), 2,
                                payload_test::MakeArchive({{"pjcfg.ini", config},
                                                           {"3*core.txt", "core"},
                                                           {"6*manual.txt", "manual"},
                                                           {"unins.exe", "MZ uninstaller"}},
                                                          cc::PayloadPassword()));
    // Sets the locale to en-US so that a run without /LANG ends up with IniLang=en-US, as the
    // first case expects.
    platform.fake_system.SetLocale(u"en", u"US");
  }

  // Runs the setup with `arguments` as the runtime does under /S; the
  // results named in `keys` are read before the form is torn down.
  int Run(const char16_t* arguments) {
    SetupCommandLine command = ParseSetupCommandLine(cc::Str(arguments));
    // A new form for each run, so the config starts over while the fake files of earlier runs
    // remain; the upgrade test depends on this.
    InsForm form(platform);
    // The log file is attached before Initialize, so lines written while initialising can also
    // reach it.
    if (!command.logFile.IsNull()) form.Log().AlsoWriteTo(platform.fake_files, nullptr, command.logFile);
    form.Initialize();
    // A command line that fails to parse gets exit 4 without any setup step, so nothing is made.
    int code = command.Ok() ? wizard::RunSilentSetup(form, platform, command, system) : wizard::kExitBadCommandLine;
    // Every run's log therefore ends with this line, which the log tests compare with the file's
    // last line.
    form.Log().Line(u"Setup ends with exit code %d.", code);
    results.clear();
    // The results string holds "key=value " pairs in this fixed order, and cases compare a prefix
    // of it, so a case may list only the leading keys.
    for (const char16_t* key : {u"s.c.IniLang", u"Ret.Content.Index", u"Ret.Customize.Checked4",
                                u"Ret.Location.AllUser", u"Ret.Menu.Skip", u"Ret.Shortcut.chkShort0_1"}) {
      results += cc::Str(key).ToUtf8() + "=" + form.Config().Get(key).ToUtf8() + " ";
    }
    return code;
  }

  bool Exists(const cc::Str& path) const { return platform.fake_files.Exists(path); }
  // The folders directly in `folder`.
  std::vector<std::string> Folders(const cc::Str& folder) {
    std::vector<FoundFile> found;
    std::vector<std::string> names;
    // Returns no names when the folder does not exist.
    if (!platform.fake_files.ListFolder(folder, &found)) return names;
    for (const FoundFile& f : found) names.push_back(f.name.ToUtf8());
    return names;
  }

  FakePlatform platform;
  // Left empty unless a test sets a member, so script starts and restarts do nothing by default.
  wizard::SilentSystem system;
  std::string results;
};

TEST(SilentSetupTest, CommandLinesInstallWhatTheyAsk) {
  struct Case {
    const char16_t* arguments;
    int exitCode;
    const char16_t* folder;   // the application folder; null: nothing installed anywhere
    bool manual;              // the manual installed
    const char16_t* menu;     // the start-menu folder; null: none
    bool allUsers;            // made for all users (else for the current user)
    const char* results;      // the results, as far as given
  } cases[] = {
      {u"/S", 0, kDefaultFolder, false, u"Velmora Silent", false,
       "s.c.IniLang=en-US Ret.Content.Index=0 Ret.Customize.Checked4=0 Ret.Location.AllUser=0 Ret.Menu.Skip=0 "
       "Ret.Shortcut.chkShort0_1=1"},
      {u"/s /D=C:\\Acme Apps\\Velmora Tool", 0, u"C:\\Acme Apps\\Velmora Tool\\", false, u"Velmora Silent", false, ""},
      {u"\"/D=C:\\Acme Apps\\Tool\" /S", 0, u"C:\\Acme Apps\\Tool\\", false, u"Velmora Silent", false, ""},
      {u"/S /LANG=de-DE", 0, kDefaultFolder, false, u"Velmora Leise", false, "s.c.IniLang=de-DE"},
      {u"/S /TYPE=Full", 0, kDefaultFolder, true, u"Velmora Silent", false, "s.c.IniLang=en-US Ret.Content.Index=2 Ret.Customize.Checked4=1"},
      {u"/S /LANG=de-DE /TYPE=Vollständig", 0, kDefaultFolder, true, u"Velmora Leise", false, "s.c.IniLang=de-DE Ret.Content.Index=2"},
      {u"/S /TYPE=2 /COMPONENTS=!Manual", 0, kDefaultFolder, false, u"Velmora Silent", false,
       "s.c.IniLang=en-US Ret.Content.Index=2 Ret.Customize.Checked4=0"},
      {u"/S /COMPONENTS=handbuch", 0, kDefaultFolder, true, u"Velmora Silent", false,
       "s.c.IniLang=en-US Ret.Content.Index=0 Ret.Customize.Checked4=1"},
      {u"/S /TASKS=!Short0.Desk", 0, kDefaultFolder, false, u"Velmora Silent", false,
       "s.c.IniLang=en-US Ret.Content.Index=0 Ret.Customize.Checked4=0 Ret.Location.AllUser=0 Ret.Menu.Skip=0 "
       "Ret.Shortcut.chkShort0_1=0"},
      {u"/S /NOGROUP", 0, kDefaultFolder, false, nullptr, false,
       "s.c.IniLang=en-US Ret.Content.Index=0 Ret.Customize.Checked4=0 Ret.Location.AllUser=0 Ret.Menu.Skip=1"},
      {u"/S /GROUP=Acme\\Tools", 0, kDefaultFolder, false, u"Acme\\Tools", false, ""},
      {u"/S /ALLUSERS", 0, kDefaultFolder, false, u"Velmora Silent", true,
       "s.c.IniLang=en-US Ret.Content.Index=0 Ret.Customize.Checked4=0 Ret.Location.AllUser=1"},
      // Bad input: exit 4, nothing made.
      {u"/S /D=Velmora", 4, nullptr, false, nullptr, false, ""},
      {u"/S /D=C:\\a|b", 4, nullptr, false, nullptr, false, ""},
      {u"/S /LANG=fr-FR", 4, nullptr, false, nullptr, false, ""},
      {u"/S /TYPE=Huge", 4, nullptr, false, nullptr, false, ""},
      {u"/S /TYPE=1", 4, nullptr, false, nullptr, false, ""},
      {u"/S /COMPONENTS=Samples", 4, nullptr, false, nullptr, false, ""},
      {u"/S /COMPONENTS=!Program", 4, nullptr, false, nullptr, false, ""},
      {u"/S /TASKS=Short0.Quick", 4, nullptr, false, nullptr, false, ""},
      {u"/S /GROUP=A:B", 4, nullptr, false, nullptr, false, ""},
      {u"/S /NOGROUP /TASKS=Short0.Menu", 4, nullptr, false, nullptr, false, ""},
      {u"/S /Q", 4, nullptr, false, nullptr, false, ""},
  };
  // Each case gets a fresh world, so no case sees another's files.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << cc::Str(c.arguments).ToUtf8());
    SilentWorld world;
    // A snapshot taken before the run, so a refused case can prove that no folder was added.
    std::vector<std::string> before = world.Folders(u"C:\\Program Files (x86)");
    EXPECT_EQ(world.Run(c.arguments), c.exitCode);
    // rfind at position 0 is a starts-with test; an empty expected string therefore always passes.
    EXPECT_EQ(world.results.rfind(c.results, 0), 0u) << world.results;
    // A null folder marks a refused command line: no default folder, no new program folder and no
    // shell links.
    if (!c.folder) {
      EXPECT_FALSE(world.Exists(kDefaultFolder));
      EXPECT_EQ(world.Folders(u"C:\\Program Files (x86)"), before);
      EXPECT_TRUE(world.platform.fake_shell.Links().empty());
      continue;
    }
    const cc::Str folder(c.folder);
    EXPECT_TRUE(world.Exists(folder + u"core.txt"));
    // The manual may sit directly in the folder or in a docs subfolder; either layout counts as
    // installed.
    EXPECT_EQ(world.Exists(folder + u"docs\\manual.txt") || world.Exists(folder + u"manual.txt"), c.manual);
    // Every successful case must leave unins.exe.dat in the application folder.
    EXPECT_TRUE(world.Exists(folder + u"unins.exe.dat"));
    // The menu base depends on the all-users choice, so /ALLUSERS is checked against the all-users
    // menu.
    const cc::Str menuBase = wizard::MenuFolderBase(world.platform, c.allUsers);
    if (c.menu) {
      EXPECT_TRUE(world.Exists(menuBase + c.menu)) << testing::PrintToString(world.Folders(menuBase));
    } else {
      // Without a menu folder, both menu bases may hold only "Startup"; any other folder means a
      // menu folder was made.
      for (bool allUsers : {false, true}) {
        for (const std::string& name : world.Folders(wizard::MenuFolderBase(world.platform, allUsers))) {
          EXPECT_TRUE(name == "Startup") << name;
        }
      }
    }
  }
}

// Only a forced restart is carried out, never under /NORESTART; a
// restart the page offers is left to the deployment (exit 3010). The
// program and the readme open under /RUN only.
TEST(SilentSetupTest, TheFinishPageDecidesRestartAndRun) {
  struct Case {
    const char* finishFlags;
    const char16_t* arguments;
    int exitCode;
    bool restarted;
    int opened;
  } cases[] = {
      {"256", u"/S", 0, false, 0},
      {"8388864", u"/S", 3010, false, 0},              // restart offered
      {"25166080", u"/S", 3010, true, 0},              // restart forced
      {"25166080", u"/S /NORESTART", 3010, false, 0},
      {"25166080", u"/S /RUN", 3010, true, 0},         // a restart opens nothing
      {"6291712", u"/S", 0, false, 0},                 // program and readme offered
      {"6291712", u"/S /RUN", 0, false, 2},
      {"2097408", u"/S /RUN", 0, false, 1},            // the readme alone
  };
  // Each flags value replaces the finish page's flags in a fresh world.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "case " << i);
    SilentWorld world(c.finishFlags);
    bool restarted = false;
    // Recording the call shows whether Finish asked for a restart; the default empty function
    // would hide it.
    world.system.restartWindows = [&restarted]() { restarted = true; };
    EXPECT_EQ(world.Run(c.arguments), c.exitCode);
    EXPECT_EQ(restarted, c.restarted);
    int opened = 0;
    // Launch and Readme both point at the same file, so the number of shell opens of it tells
    // which ran: 2 for both, 1 for one.
    for (const std::string& call : world.platform.fake_shell.Calls()) {
      opened += call.rfind("execute open|C:\\Program Files (x86)\\Velmora Silent\\core.txt|", 0) == 0;
    }
    EXPECT_EQ(opened, c.opened);
  }
}

TEST(SilentSetupTest, AnUpgradeReplacesTheEarlierInstallation) {
  SilentWorld world;
  // The folder of the second run's log file is made beforehand.
  world.platform.fake_files.PutFolder(u"C:\\logs");
  // The first run installs Full, so the manual is present for the second run to remove.
  ASSERT_EQ(world.Run(u"/S /TYPE=Full"), 0);
  ASSERT_TRUE(world.Exists(cc::Str(kDefaultFolder) + u"docs\\manual.txt") ||
              world.Exists(cc::Str(kDefaultFolder) + u"manual.txt"));
  // The second run finds the record, removes the first installation
  // without asking anyone and installs the smaller type: one set of files.
  EXPECT_EQ(world.Run(u"/S /TYPE=Minimal /LOG=C:\\logs\\second.log"), 0);
  EXPECT_TRUE(world.Exists(cc::Str(kDefaultFolder) + u"core.txt"));
  EXPECT_FALSE(world.Exists(cc::Str(kDefaultFolder) + u"docs\\manual.txt"));
  EXPECT_FALSE(world.Exists(cc::Str(kDefaultFolder) + u"manual.txt"));
  // No question reached the fake prompts, so every question was answered silently.
  EXPECT_EQ(world.platform.fake_prompts.Questions().size(), 0u);
  std::vector<std::string> log = LogLines(world.platform, u"C:\\logs\\second.log");
  ASSERT_FALSE(log.empty());
  bool answered = false;
  // The earlier installation's question carries the English Var.AlreadyIns text, answered OK by
  // the silent prompts.
  for (const std::string& line : log) answered |= line.rfind("Silent answer OK to: Remove the earlier installation?", 0) == 0;
  EXPECT_TRUE(answered);
  EXPECT_EQ(log.back(), "Setup ends with exit code 0.");
}

TEST(SilentSetupTest, FailuresAreLoggedWithTheirExitCode) {
  struct Case {
    const char16_t* arguments;
    int exitCode;
    const char* logHas;
  } cases[] = {
      {u"/S /LANG=fr-FR /LOG=C:\\logs\\setup.log", 4, "Bad command line: the language '/LANG=fr-FR' is not one"},
      {u"/S /COMPONENTS=Samples /LOG=C:\\logs\\setup.log", 4, "'Samples' of '/COMPONENTS=' is not one of the setup's"},
      // A drive that does not exist: the folder cannot be made.
      {u"/S /LOG=C:\\logs\\setup.log /D=Q:\\Velmora", 1, "Installation failed: Cannot create the folder:"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    SilentWorld world;
    // The log folder exists in every case, so each run can write its log.
    world.platform.fake_files.PutFolder(u"C:\\logs");
    EXPECT_EQ(world.Run(cases[i].arguments), cases[i].exitCode);
    std::vector<std::string> log = LogLines(world.platform, u"C:\\logs\\setup.log");
    ASSERT_GE(log.size(), 2u);
    // The second-to-last line carries the reason and the last one is Run's exit-code line, hence
    // the required size of at least 2.
    EXPECT_NE(log[log.size() - 2].find(cases[i].logHas), std::string::npos) << log[log.size() - 2];
    EXPECT_EQ(log.back(), "Setup ends with exit code " + std::to_string(cases[i].exitCode) + ".");
  }
}

}  // namespace
