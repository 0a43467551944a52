/*
 * Tests for RunInstall, run against a simulated platform. Each test builds an InstallWorld (fake
 * files, registry, shell, progress and prompts, plus the session's key store), loads the sample
 * project with SampleProject, and may then change store keys, plant an earlier installation or
 * wrap the file system or registry in a faulty layer. It then calls RunInstall with kInstallPhase.
 * Afterwards it checks the record text in world.session, the files on disk, the installed-programs
 * entry, the uninstall link, the "Ret." keys left in the store and the progress statuses.
 * Overrides and wrappers must be set after SampleProject and before RunInstall, because RunInstall
 * reads them all from the session.
 */
#include "install/install_driver.h"

#include <gtest/gtest.h>

#include <string>

#include "install/earlier_record_trust.h"
#include "install/install_test_support.h"
#include "install/uninstaller.h"
#include "platform/csidl.h"

namespace {

using install_test::InstallWorld;
using install_test::kAppFolder;

// The installed-programs key under HKEY_LOCAL_MACHINE that the sample project's uninstall key
// resolves to. RegText, PlantEarlier and every entry check read this path.
const char16_t kEntryKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\[Velmora]Demo";

// A small project: one component with a program and a shared file in a
// sub-folder, and the uninstaller.
void SampleProject(InstallWorld& world) {
  // The second argument is the parent item: the application folder hangs under component 1,
  // app.exe and "data" hang under the folder, and cfg.ini hangs under "data". The expected record
  // bears this out with "data\\cfg.ini".
  world.Item(1, 0, 2, u"Main");
  // Selects the component so that its files are installed at all.
  world.Check(1);
  world.Item(2, 1, 3, u"<Application Folder>");
  world.Item(3, 2, 5, u"3*app.exe");
  world.Item(4, 2, 4, u"data");
  // The trailing 2 appears in the record as "FileUnins?=2" for cfg.ini, while app.exe, which has
  // no such argument, gets 0.
  world.Item(5, 4, 5, u"5*cfg.ini", 0, 2);
  // Stored names map to their bytes. File payloads keep their numeric "n*" prefix here, and the
  // files land on disk without it. Dropping "unins.exe" from this list is what the last test uses
  // to install without an uninstaller.
  world.Payload({{"pjcfg.ini", "[s]"}, {"unins.exe", "MZ uninstaller"}, {"3*app.exe", "MZ app"},
                 {"5*cfg.ini", "[cfg]"}});
}

// The expected menu folder is the chosen special folder plus the project's "Demo" name and a
// trailing backslash, which is the same form the record uses in its "Dir?=" and "Short?=" lines.
std::string MenuFolder(InstallWorld& world, int csidl = kCsidlCommonPrograms) {
  return world.platform.fake_system.SpecialFolderPath(csidl).ToUtf8() + "\\Demo\\";
}

// Returns "(none)" for a missing value, so that a test can tell an absent value apart from an
// empty one.
std::string RegText(InstallWorld& world, const char16_t* name) {
  RegValue value;
  if (!world.platform.fake_registry.GetValue(RegRoot::kLocalMachine, kEntryKey, name, &value)) return "(none)";
  return RegDataAsText(value.data).ToUtf8();
}

// This is also the path of this run's own record, so a planted earlier record sits exactly where
// RunInstall will write its own.
const char16_t kEarlierRecord[] = u"C:\\Program Files\\Demo\\unins.exe.dat";

// An earlier installation's record in the application folder naming
// `uninsData` as its own, and, unless `entryFolder` is null, the
// installed-programs entry an administrator's install leaves, naming the
// uninstaller in `entryFolder` and the fingerprint of the record file. A
// `rewrite` that is not null then replaces the record with one that also
// names it, as anyone who can write the folder could.
void PlantEarlier(InstallWorld& world, const char16_t* uninsData, const char16_t* entryFolder,
                  const char16_t* rewrite = nullptr) {
  RecordText earlier;
  // The app name "Old" lets the remover and later checks tell the earlier record from the one this
  // run writes ("Demo App").
  earlier.Start(kAppFolder, u"Old");
  earlier.AddLine(u"UninsKey=", u"[Velmora]Demo");
  earlier.AddLine(u"UninsData=", uninsData);
  // The bytes are encoded once, so the digest stored below matches exactly what is on disk.
  const std::string bytes = EncodeRecordFile(earlier.Utf8());
  world.platform.fake_files.PutFile(kEarlierRecord, bytes);
  // A null entryFolder leaves an unvouched record: there is no entry and no digest.
  if (!entryFolder) return;
  // The quoted form matches how RunInstall writes UninstallString, so only the folder inside it
  // decides whether the entry points at kAppFolder.
  const cc::Str quoted = cc::Str(u"\"") + cc::Str(entryFolder) + cc::Str(u"unins.exe\"");
  world.platform.fake_registry.PutString(RegRoot::kLocalMachine, kEntryKey, u"UninstallString", quoted);
  // The fingerprint is taken from the file as first written; this entry value is what vouches for
  // the record.
  world.platform.fake_registry.PutString(RegRoot::kLocalMachine, kEntryKey, kRecordDigestValue,
                                         RecordDigest(bytes));
  if (!rewrite) return;
  // The line is added after the digest was taken, so the rewritten file no longer matches its
  // fingerprint.
  earlier.AddLine(u"File?=", rewrite);
  world.platform.fake_files.PutFile(kEarlierRecord, EncodeRecordFile(earlier.Utf8()));
}

// Each phase gets a fresh world. Unchanged entry and key counts, together with zero progress
// pumps, show that nothing was touched.
TEST(InstallDriverTest, OtherPhasesDoNothing) {
  for (int phase : {0, 2, -1}) {
    InstallWorld world;
    SampleProject(world);
    const int entries = world.platform.fake_files.EntryCount();
    const int keys = world.store.Count();
    EXPECT_TRUE(RunInstall(world.session, phase)) << phase;
    EXPECT_EQ(world.platform.fake_files.EntryCount(), entries) << phase;
    EXPECT_EQ(world.store.Count(), keys) << phase;
    EXPECT_EQ(world.platform.fake_progress.Pumps(), 0) << phase;
  }
}

TEST(InstallDriverTest, SampleProjectWritesFilesEntryLinkAndRecord) {
  InstallWorld world;
  SampleProject(world);
  ASSERT_TRUE(RunInstall(world.session, kInstallPhase)) << world.store.Get(u"Ret.ErrorInfo").ToUtf8();

  const std::string app = "C:\\Program Files\\Demo\\";
  const std::string menu = MenuFolder(world);
  // The order traced from the record: the menu folder is recorded first because it is made before
  // the files. Files then follow the item tree, with "data\\" recorded before the file in it. The
  // uninstaller, entry key and link follow, and UninsData closes the record.
  const std::string expected =
      "[Log]\r\nAppDir=" + app + "\r\nAppName=Demo App\r\n"
      "Dir?=" + menu + "\r\n"
      "File?=" + app + "app.exe\r\nFileOver?=0\r\nFileUnins?=0\r\n"
      "Dir?=" + app + "data\\\r\n"
      "File?=" + app + "data\\cfg.ini\r\nFileOver?=0\r\nFileUnins?=2\r\n"
      "Unins?=" + app + "unins.exe\r\n"
      "UninsKey=[Velmora]Demo\r\n"
      "Short?=" + menu + "Uninstall Demo.lnk\r\n"
      "UninsData=" + app + "unins.exe.dat\r\n";
  EXPECT_EQ(world.session.record.Utf8(), expected);
  std::string bytes;
  ASSERT_TRUE(world.FileBytes(cc::Str(kAppFolder) + cc::Str(u"unins.exe.dat"), &bytes));
  // The file on disk is the encoded form of exactly the text kept in the session.
  EXPECT_EQ(bytes, EncodeRecordFile(expected));
  cc::KeyArr record = world.Record();
  // The decoded counts are 0-based: FileUnins1 is the second file, cfg.ini, with its 2. The two
  // directories are the menu folder and "data".
  EXPECT_EQ(record.Get(u"Log.File.Count"), cc::Str(u"2"));
  EXPECT_EQ(record.Get(u"Log.FileUnins1"), cc::Str(u"2"));
  EXPECT_EQ(record.Get(u"Log.Dir.Count"), cc::Str(u"2"));

  ASSERT_TRUE(world.FileBytes(cc::Str(kAppFolder) + cc::Str(u"unins.exe"), &bytes));
  EXPECT_EQ(bytes, "MZ uninstaller");
  ASSERT_TRUE(world.FileBytes(cc::Str(kAppFolder) + cc::Str(u"data\\cfg.ini"), &bytes));
  EXPECT_EQ(bytes, "[cfg]");

  const std::string quoted = "\"" + app + "unins.exe\"";
  // DisplayName is the app name followed by the version. HelpLink is left unset by the project, so
  // it is absent rather than empty.
  EXPECT_EQ(RegText(world, u"DisplayName"), "Demo App 1.0");
  EXPECT_EQ(RegText(world, u"DisplayIcon"), quoted);
  EXPECT_EQ(RegText(world, u"UninstallString"), quoted);
  EXPECT_EQ(RegText(world, u"DisplayVersion"), "1.0");
  EXPECT_EQ(RegText(world, u"Publisher"), "Brindlecraft");
  EXPECT_EQ(RegText(world, u"HelpLink"), "(none)");

  // The link to the uninstaller carries no arguments, working folder or hot key, uses icon 0 and
  // shows normally.
  const ShellLinkSpec* link = world.platform.fake_shell.FindLink(cc::Str::FromUtf8(menu + "Uninstall Demo.lnk"));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->target.ToUtf8(), app + "unins.exe");
  EXPECT_EQ(link->description, cc::Str(u"Uninstall Demo"));
  EXPECT_EQ(link->icon_index, 0);
  EXPECT_EQ(link->show_command, kShowNormal);
  EXPECT_TRUE(link->arguments.IsEmpty());
  EXPECT_TRUE(link->working_folder.IsEmpty());
  EXPECT_EQ(link->hot_key, 0);

  // A run that reaches its end sets CancelEnd and leaves neither a cancel flag nor an error.
  EXPECT_TRUE(world.store.GetBool(u"Ret.CancelEnd", false));
  EXPECT_FALSE(world.store.Has(u"Ret.Canceled"));
  EXPECT_FALSE(world.store.Has(u"Ret.ErrorInfo"));
  const FakeProgress& progress = world.platform.fake_progress;
  // These are the only seven statuses, in this order. "create uninstall link." is a progress line,
  // not a status.
  const char16_t* steps[] = {u"Check unins.exe.dat...", u"Check menu folder...", u"Install/Extracting files...",
                             u"treate registry...", u"treate ini file...", u"write unins.exe.",
                             u"write unins.exe.dat."};
  ASSERT_EQ(progress.Statuses().size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i) EXPECT_EQ(progress.Statuses()[i], cc::Str(steps[i])) << i;
  EXPECT_TRUE(progress.HasLine(u"create uninstall link.\r\n"));
}

// Each case sets one store key and lists which parts must then exist.
TEST(InstallDriverTest, SwitchesLeaveOutTheirParts) {
  struct Case {
    const char* name;
    const char16_t* key;
    const char16_t* value;
    bool uninstaller, entry, link, record, menu_folder;
  };
  // Without the uninstaller, the entry, link and record go too, but the menu folder stays.
  // Skipping the menu drops the menu folder and link only. An empty UninsKey drops the entry and
  // its record line only.
  const Case cases[] = {
      {"no uninstaller", u"s.c.chkUnins", u"0", false, false, false, false, true},
      {"menu skipped", u"Ret.Menu.Skip", u"1", true, true, false, true, false},
      {"no entry key", u"s.c.u.UninsKey", u"", true, false, true, true, true},
  };
  for (const Case& c : cases) {
    InstallWorld world;
    SampleProject(world);
    world.store.Set(c.key, c.value);
    // The key count taken before the run shows whether the run created the entry.
    const int keys = world.platform.fake_registry.KeyCount();
    ASSERT_TRUE(RunInstall(world.session, kInstallPhase)) << c.name;
    const std::string& text = world.session.record.Utf8();
    const cc::Str app(kAppFolder);
    EXPECT_EQ(world.Exists(app + cc::Str(u"unins.exe")), c.uninstaller) << c.name;
    EXPECT_EQ(world.platform.fake_registry.KeyCount() > keys, c.entry) << c.name;
    EXPECT_EQ(text.find("UninsKey=") != std::string::npos, c.entry) << c.name;
    EXPECT_EQ(world.platform.fake_shell.Links().size(), c.link ? 1u : 0u) << c.name;
    EXPECT_EQ(text.find("Short?=") != std::string::npos, c.link) << c.name;
    EXPECT_EQ(world.Exists(app + cc::Str(u"unins.exe.dat")), c.record) << c.name;
    EXPECT_EQ(world.Exists(cc::Str::FromUtf8(MenuFolder(world))), c.menu_folder) << c.name;
    EXPECT_EQ(text.find("Dir?=" + MenuFolder(world)) != std::string::npos, c.menu_folder) << c.name;
    // The "create uninstall link." line follows the uninstaller switch, not the link. With the
    // menu skipped, no link is made, yet the line is still written.
    EXPECT_EQ(world.platform.fake_progress.HasLine(u"create uninstall link.\r\n"), c.uninstaller) << c.name;
    // No switch affects the payload files.
    EXPECT_TRUE(world.Exists(app + cc::Str(u"app.exe"))) << c.name;
  }
}

TEST(InstallDriverTest, EmptyOptionalValuesAreNotWritten) {
  InstallWorld world;
  SampleProject(world);
  // An empty DispVersion leaves DisplayVersion unwritten instead of empty, while a HelpLink that
  // is set is written.
  world.store.Set(u"s.c.u.DispVersion", u"");
  world.store.Set(u"s.c.u.HelpLink", u"https://example.org/help");
  ASSERT_TRUE(RunInstall(world.session, kInstallPhase));
  EXPECT_EQ(RegText(world, u"DisplayVersion"), "(none)");
  EXPECT_EQ(RegText(world, u"HelpLink"), "https://example.org/help");
}

// With no folder name at all the links go into the programs folder itself,
// which is never recorded: the uninstall would remove it once empty.
TEST(InstallDriverTest, WithoutAMenuFolderNameTheProgramsFolderIsNotRecorded) {
  InstallWorld world;
  SampleProject(world);
  // Both the chosen path and the proposed path are empty, so there is no menu folder name at all.
  world.store.Set(u"Ret.Menu.Path", u"");
  world.store.Set(u"Ret.Menu.InitPath", u"");
  ASSERT_TRUE(RunInstall(world.session, kInstallPhase)) << world.store.Get(u"Ret.ErrorInfo").ToUtf8();
  const std::string base = world.platform.fake_system.SpecialFolderPath(kCsidlCommonPrograms).ToUtf8();
  const std::string& text = world.session.record.Utf8();
  // Not even the programs folder itself may appear in a "Dir?=" line, but the shortcut is still
  // recorded directly under it.
  EXPECT_EQ(text.find("Dir?=" + base), std::string::npos) << text;
  EXPECT_NE(text.find("Short?=" + base + "\\Uninstall Demo.lnk"), std::string::npos) << text;
}

TEST(InstallDriverTest, MenuFolderFromTheProposedPathForTheCurrentUser) {
  InstallWorld world;
  SampleProject(world);
  // With Path empty, the proposed InitPath is used. AllUser "0" moves it from the common programs
  // folder to the current user's.
  world.store.Set(u"Ret.Menu.Path", u"");
  world.store.Set(u"Ret.Menu.InitPath", u"Acme\\Demo");
  world.store.Set(u"Ret.Location.AllUser", u"0");
  ASSERT_TRUE(RunInstall(world.session, kInstallPhase));
  const std::string base = world.platform.fake_system.SpecialFolderPath(kCsidlPrograms).ToUtf8();
  const std::string folder = base + "\\Acme\\Demo\\";
  EXPECT_TRUE(world.Exists(cc::Str::FromUtf8(folder)));
  const std::string& text = world.session.record.Utf8();
  // The vendor folder the install made is recorded before the folder in it.
  const size_t vendorLine = text.find("Dir?=" + base + "\\Acme\\\r\n");
  ASSERT_NE(vendorLine, std::string::npos);
  EXPECT_GT(text.find("Dir?=" + folder + "\r\n"), vendorLine);
  EXPECT_NE(text.find("Short?=" + folder + "Uninstall Demo.lnk"), std::string::npos);
}

// Each case makes one early step fail and names the error expected in "Ret.ErrorInfo". A null
// error means that only the message's prefix is checked.
TEST(InstallDriverTest, FailuresStopWithTheirErrorAndNoRecord) {
  struct Case {
    const char* name;
    void (*arrange)(InstallWorld&);
    const char* error;
  };
  const Case cases[] = {
      {"application folder",
       [](InstallWorld& w) { w.platform.fake_files.PutFile(u"C:\\Program Files\\Demo", "x"); },
       "Cannot create the folder:\r\n\r\nC:\\Program Files\\Demo\\"},
      {"menu folder",
       [](InstallWorld& w) { w.store.Set(u"Ret.Menu.Path", u"Bad\\x"); 
         // A file placed at the "Bad" component blocks the menu folder. The resulting message
         // names a path under the programs folder, so only its prefix is compared.
         w.platform.fake_files.PutFile(w.platform.fake_system.SpecialFolderPath(kCsidlCommonPrograms) + cc::Str(u"\\Bad"), "x"); },
       nullptr},
      {"earlier installation kept",
       [](InstallWorld& w) {
         // A vouched earlier record plus a confirmed Cancel: the user declined to remove the
         // earlier installation.
         PlantEarlier(w, kEarlierRecord, kAppFolder);
         w.platform.fake_prompts.QueueConfirm(ConfirmAnswer::kCancel);
       },
       "An earlier installation is in the way:\r\n\r\nC:\\Program Files\\Demo\\unins.exe.dat"},
      {"file write",
       [](InstallWorld& w) { w.platform.fake_prompts.QueueOverwrite(kOverwriteCancel);
         w.platform.fake_files.PutFile(u"C:\\Program Files\\Demo\\app.exe", "old"); },
       ".s.i.Var.CopyFileError"},
  };
  for (const Case& c : cases) {
    InstallWorld world;
    SampleProject(world);
    c.arrange(world);
    // In the earlier-installation case, PlantEarlier already created the entry, so the check below
    // means "left as it was", not "absent".
    const bool entryBefore = world.platform.fake_registry.HasKey(RegRoot::kLocalMachine, kEntryKey);
    EXPECT_FALSE(RunInstall(world.session, kInstallPhase)) << c.name;
    cc::Str error = world.store.Get(u"Ret.ErrorInfo");
    if (c.error) {
      EXPECT_EQ(error.ToUtf8(), c.error) << c.name;
    } else {
      EXPECT_TRUE(error.StartsWith(u"Cannot create the folder:\r\n\r\n")) << c.name << ": " << error.ToUtf8();
    }
    EXPECT_FALSE(world.Exists(u"C:\\Program Files\\Demo\\unins.exe")) << c.name;
    EXPECT_FALSE(world.store.Has(u"Ret.CancelEnd")) << c.name;
    // Each case stops at or before the file step, so none counts as having files in place.
    EXPECT_FALSE(world.session.files_in_place) << c.name;
    EXPECT_EQ(world.platform.fake_registry.HasKey(RegRoot::kLocalMachine, kEntryKey), entryBefore) << c.name;
  }
}

// A registry whose keys under HKEY_LOCAL_MACHINE cannot be created.
class NoMachineKeys : public Registry {
 public:
  explicit NoMachineKeys(Registry& inner) : inner_(inner) {}
  std::unique_ptr<RegistryKey> OpenKey(RegRoot root, const cc::Str& path, RegAccess access,
                                       RegView view) override {
    return inner_.OpenKey(root, path, access, view);
  }
  std::unique_ptr<RegistryKey> CreateKey(RegRoot root, const cc::Str& path, RegView view) override {
    if (root == RegRoot::kLocalMachine) return nullptr;
    return inner_.CreateKey(root, path, view);
  }
  bool DeleteKey(RegRoot root, const cc::Str& path, RegView view) override {
    return inner_.DeleteKey(root, path, view);
  }

 private:
  Registry& inner_;
};

// Writing the uninstaller, its record or its entry fails the install with
// the reason; the entry and the link never name an uninstaller that is not
// there, nor one that has no record.
TEST(InstallDriverTest, UninstallerRecordAndEntryFailuresFailTheInstall) {
  // Each case makes one late write fail and lists which of the uninstaller and record exist
  // afterwards.
  struct Case {
    const char* name;
    const char16_t* refused_file;  // cannot be created
    bool entry_refused;
    const char* error;
    bool uninstaller, record;      // exist afterwards
  };
  // Both files are written under a ".new" name first. Refusing to create that name fails the
  // write, and the error names the final path, not the ".new" one.
  const Case cases[] = {
      {"uninstaller", u"C:\\Program Files\\Demo\\unins.exe.new", false,
       "Cannot create the file:\r\n\r\nC:\\Program Files\\Demo\\unins.exe", false, false},
      {"record", u"C:\\Program Files\\Demo\\unins.exe.dat.new", false,
       "Cannot create the file:\r\n\r\nC:\\Program Files\\Demo\\unins.exe.dat", true, false},
      {"entry key", nullptr, true,
       "Cannot write the installed-programs entry:\r\n\r\n"
       "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\[Velmora]Demo",
       true, true},
  };
  for (const Case& c : cases) {
    InstallWorld world;
    SampleProject(world);
    install_test::FaultyFiles files(world.platform.fake_files);
    NoMachineKeys registry(world.platform.fake_registry);
    world.platform.files = &files;
    // The 1000 is passed as given to the fault layer's refusal.
    if (c.refused_file) files.RefuseCreate(c.refused_file, 1000);
    if (c.entry_refused) world.platform.registry = &registry;
    EXPECT_FALSE(RunInstall(world.session, kInstallPhase)) << c.name;
    EXPECT_EQ(world.store.Get(u"Ret.ErrorInfo").ToUtf8(), c.error) << c.name;
    EXPECT_EQ(world.Exists(u"C:\\Program Files\\Demo\\unins.exe"), c.uninstaller) << c.name;
    // kEarlierRecord is the path of this run's own record.
    EXPECT_EQ(world.Exists(kEarlierRecord), c.record) << c.name;
    EXPECT_FALSE(world.platform.fake_registry.HasKey(RegRoot::kLocalMachine, kEntryKey)) << c.name;
    EXPECT_TRUE(world.platform.fake_shell.Links().empty()) << c.name;
    EXPECT_FALSE(world.store.Has(u"Ret.CancelEnd")) << c.name;
    // All three cases fail after the file step, so the installed files count as in place.
    EXPECT_TRUE(world.session.files_in_place) << c.name;  // not to be rolled back
  }
}

// A re-install whose uninstaller cannot be written leaves the earlier one
// whole: the earlier entry names it, and it must still run.
TEST(InstallDriverTest, AnUninstallerThatCannotBeWrittenLeavesTheEarlierOne) {
  // The two ways to fail: moving the new uninstaller onto the earlier one is refused, or writes
  // begin failing partway through.
  for (bool refuseMove : {false, true}) {
    InstallWorld world;
    SampleProject(world);
    install_test::FaultyFiles files(world.platform.fake_files);
    world.platform.files = &files;
    const cc::Str uninstaller = u"C:\\Program Files\\Demo\\unins.exe";
    world.platform.fake_files.PutFile(uninstaller, "MZ earlier");
    if (refuseMove) {
      files.RefuseMoveOnto(uninstaller);
    } else {
      files.FailWritesAfter(20);  // the files fit, the uninstaller does not
    }
    EXPECT_FALSE(RunInstall(world.session, kInstallPhase)) << refuseMove;
    std::string bytes;
    // In both cases the earlier uninstaller keeps its bytes, and no ".new" file is left behind.
    ASSERT_TRUE(world.FileBytes(uninstaller, &bytes)) << refuseMove;
    EXPECT_EQ(bytes, "MZ earlier") << refuseMove;
    EXPECT_FALSE(world.Exists(uninstaller + cc::Str(u".new"))) << refuseMove;
  }
}

// Only a record that the installed-programs entry under HKEY_LOCAL_MACHINE
// vouches for is an earlier installation: anyone may write into the folder,
// only administrators there. Any other record is not asked about, not acted
// on, and replaced by this run's.
TEST(InstallDriverTest, OnlyAVouchedEarlierRecordIsOfferedForRemoval) {
  // Each case plants an earlier record and entry in some form. It then checks whether the user was
  // asked to remove the installation, what RunInstall returned, and, on failure, which error was
  // left.
  struct Case {
    const char* name;
    const char16_t* uninsData;    // in the earlier record; null: a damaged record
    const char16_t* entryFolder;  // where the entry's uninstaller is; null: no entry
    const char16_t* rewrite;      // a file the record was changed to name after the install
    bool remover;                 // a remover is set
    int remover_result;
    bool asked;
    bool result;
    const char* error;            // "Ret.ErrorInfo" when the result is false
  };
  const char16_t* own = kEarlierRecord;
  const char16_t* app = kAppFolder;
  const char* inTheWay = "An earlier installation is in the way:\r\n\r\nC:\\Program Files\\Demo\\unins.exe.dat";
  const char* changed =
      "The uninstall record of the installation in this folder was changed after it was installed, so the "
      "earlier installation cannot be removed safely. Nothing was removed or installed. Remove the folder's "
      "contents yourself, or choose another folder:\r\n\r\nC:\\Program Files\\Demo\\unins.exe.dat";
  // The letter case of the entry's folder does not matter, but a record whose own path differs,
  // even in letter case only, is not asked about. A missing entry, a foreign entry folder or a
  // damaged record is silently replaced. A rewritten record or a failed removal stops the run.
  const Case cases[] = {
      {"vouched and removed", own, app, nullptr, true, 0, true, true, nullptr},
      {"entry folder in other letter case", own, u"c:\\program files\\demo\\", nullptr, true, 0, true, true, nullptr},
      {"planted without an entry", own, nullptr, nullptr, true, 0, false, true, nullptr},
      {"entry naming another folder", own, u"C:\\Other\\", nullptr, true, 0, false, true, nullptr},
      {"record copied from elsewhere", u"C:\\Other\\unins.exe.dat", app, nullptr, true, 0, false, true, nullptr},
      {"record in other letter case", u"C:\\program files\\demo\\unins.exe.dat", app, nullptr, true, 0, false, true, nullptr},
      {"damaged record", nullptr, app, nullptr, true, 0, false, true, nullptr},
      {"record rewritten after the install", own, app, u"C:\\Windows\\notepad.exe", true, 0, false, false, changed},
      {"accepted but no remover", own, app, nullptr, false, 0, true, false, inTheWay},
      {"removal fails", own, app, nullptr, true, -1, true, false, "removal failed"},
  };
  for (const Case& c : cases) {
    InstallWorld world;
    SampleProject(world);
    if (c.uninsData) {
      PlantEarlier(world, c.uninsData, c.entryFolder, c.rewrite);
    } else {
      PlantEarlier(world, own, c.entryFolder);
      // The entry's digest was taken from a valid record, and the file is then replaced by bytes
      // that do not decode as one.
      world.platform.fake_files.PutFile(kEarlierRecord, "\xEF\xBB\xBFnot a record");
    }
    int removals = 0;
    if (c.remover) {
      // The remover receives the decoded earlier record and returns its result. On -1 it leaves
      // its own error in "Ret.ErrorInfo", and RunInstall returns false with that text unchanged.
      world.session.remove_earlier_installation = [&](InstallSession& session, const cc::KeyArr& record) {
        ++removals;
        EXPECT_EQ(record.Get(u"Log.AppName"), cc::Str(u"Old"));
        if (c.remover_result < 0) session.store.Set(u"Ret.ErrorInfo", u"removal failed");
        return c.remover_result;
      };
    }
    EXPECT_EQ(RunInstall(world.session, kInstallPhase), c.result) << c.name;
    const auto& asked = world.platform.fake_prompts.Questions();
    EXPECT_EQ(!asked.empty(), c.asked) << c.name;
    if (c.asked && !asked.empty()) {
      EXPECT_EQ(asked[0].kind, FakePrompts::Kind::kOkCancel) << c.name;
      EXPECT_EQ(asked[0].text, cc::Str(u"Remove the earlier installation?\r\n\r\n") + cc::Str(own)) << c.name;
      EXPECT_EQ(asked[0].caption, cc::Str(u"Question")) << c.name;
    }
    // The remover runs only when the user was asked and a remover is set.
    EXPECT_EQ(removals, c.asked && c.remover ? 1 : 0) << c.name;
    if (c.result) {
      // On success, this run's record has replaced the earlier one. On failure, app.exe was never
      // installed.
      EXPECT_EQ(world.Record().Get(u"Log.AppName"), cc::Str(u"Demo App")) << c.name;  // replaced
    } else {
      EXPECT_EQ(world.store.Get(u"Ret.ErrorInfo").ToUtf8(), c.error) << c.name;
      EXPECT_FALSE(world.Exists(u"C:\\Program Files\\Demo\\app.exe")) << c.name;
    }
  }
}

// The install keeps the record's fingerprint in its entry: the next run
// acts on the record it wrote, and refuses it once rewritten by anyone who
// can write the folder (the record's key ships in every setup).
TEST(InstallDriverTest, AReinstallActsOnTheRecordItWroteButNotOnARewrittenOne) {
  // Three runs. The first writes the record and the digest of its exact bytes. The second finds
  // that record vouched and removes it once. The third finds the record rewritten and refuses it.
  InstallWorld world;
  SampleProject(world);
  ASSERT_TRUE(RunInstall(world.session, kInstallPhase)) << world.store.Get(u"Ret.ErrorInfo").ToUtf8();
  std::string bytes;
  ASSERT_TRUE(world.FileBytes(kEarlierRecord, &bytes));
  EXPECT_EQ(RegText(world, kRecordDigestValue), RecordDigest(bytes).ToUtf8());

  int removals = 0;
  world.session.remove_earlier_installation = [&](InstallSession&, const cc::KeyArr&) {
    ++removals;
    return 0;
  };
  // The remover returns 0 without deleting anything, so the second run installs over the first and
  // writes a new record and digest.
  ASSERT_TRUE(RunInstall(world.session, kInstallPhase)) << world.store.Get(u"Ret.ErrorInfo").ToUtf8();
  EXPECT_EQ(removals, 1);

  // Rewritten with one more file to delete, every other line as it was.
  ASSERT_TRUE(world.FileBytes(kEarlierRecord, &bytes));
  cc::KeyArr written(false, true);
  // This checks that the second run's record decodes before it is rewritten.
  ASSERT_TRUE(DecodeRecordFile(bytes, &written));
  std::string text = world.session.record.Utf8() + "File?=C:\\Windows\\notepad.exe\r\n";
  world.platform.fake_files.PutFile(kEarlierRecord, EncodeRecordFile(text));
  // The earlier record is kept in the session from the previous run and must be cleared, so that
  // the third run reads the rewritten file.
  world.session.earlier_record.reset();
  // Without app.exe, its absence after the third run shows that nothing was installed.
  world.platform.fake_files.RemoveFile(u"C:\\Program Files\\Demo\\app.exe");
  EXPECT_FALSE(RunInstall(world.session, kInstallPhase));
  EXPECT_EQ(removals, 1);
  EXPECT_TRUE(world.store.Get(u"Ret.ErrorInfo").StartsWith(u"The uninstall record of the installation"));
  EXPECT_FALSE(world.Exists(u"C:\\Program Files\\Demo\\app.exe"));  // nothing installed over it
  ASSERT_TRUE(world.FileBytes(kEarlierRecord, &bytes));
  EXPECT_EQ(bytes, EncodeRecordFile(text));  // left as found
}

// Ordinary users may change what is made directly under C:\\ (it inherits
// their rights there): the outermost folder the install makes for the
// application is restricted to administrators then, and nothing else is.
TEST(InstallDriverTest, AnApplicationFolderMadeWhereUsersMayChangeIsRestricted) {
  // Each case names the application folder, a folder already present, and the one folder expected
  // to end up restricted.
  struct Case {
    const char* name;
    const char16_t* app_folder;
    const char16_t* existing;    // made before the install; null: none
    const char16_t* restricted;  // the folder expected restricted; null: none
  };
  // Only the outermost folder the install creates is restricted, and only when it is created under
  // C:\\, which users may change. An existing folder keeps its rights, and a folder made under the
  // restricted Program Files is left as it is.
  const Case cases[] = {
      {"made under C:", u"C:\\Demo\\", nullptr, u"C:\\Demo"},
      {"two levels made: the outer one", u"C:\\Vendor\\Demo\\", nullptr, u"C:\\Vendor"},
      {"inner level made under an existing one", u"C:\\Vendor\\Demo\\", u"C:\\Vendor", u"C:\\Vendor\\Demo"},
      {"existing folder is left as it is", u"C:\\Demo\\", u"C:\\Demo", nullptr},
      {"made where users may not change anything", u"C:\\Program Files\\Demo\\", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    InstallWorld world;
    SampleProject(world);
    FakeFileSystem& files = world.platform.fake_files;
    ASSERT_TRUE(files.PutFolder(u"C:\\Program Files"));
    ASSERT_TRUE(files.RestrictToAdministrators(u"C:\\Program Files"));
    ASSERT_TRUE(files.LetUsersChange(u"C:\\"));
    if (c.existing) {
      ASSERT_TRUE(files.PutFolder(c.existing));
    }
    world.store.Set(u"Ret.Location.Path", c.app_folder);
    ASSERT_TRUE(RunInstall(world.session, kInstallPhase)) << c.name;
    for (const char16_t* folder : {u"C:\\Demo", u"C:\\Vendor", u"C:\\Vendor\\Demo", u"C:\\Program Files\\Demo"}) {
      // Every folder except the expected one must be unrestricted.
      const bool expected = c.restricted && cc::Str(folder) == cc::Str(c.restricted);
      EXPECT_EQ(files.IsRestricted(folder), expected) << c.name << ": " << cc::Str(folder).ToUtf8();
    }
    const cc::Str app = cc::Str(c.app_folder) + cc::Str(u"app.exe");
    EXPECT_EQ(files.UsersMayChange(app), c.existing && !c.restricted) << c.name;
  }
}

// A record of a project without an installed-programs entry has nothing
// only administrators can write to vouch for it: it is not acted on, and
// the user is told that the earlier installation stays.
TEST(InstallDriverTest, AnEarlierRecordWithoutAnEntryStaysAndTheUserIsTold) {
  InstallWorld world;
  SampleProject(world);
  RecordText earlier;
  earlier.Start(kAppFolder, u"Old");
  // This record has no UninsKey line, so no entry can vouch for it. Its File?= line would have
  // been deleted had the record been acted on.
  earlier.AddLine(u"File?=", u"C:\\Windows\\notepad.exe");
  earlier.AddLine(u"UninsData=", kEarlierRecord);
  world.platform.fake_files.PutFile(kEarlierRecord, EncodeRecordFile(earlier.Utf8()));
  int removals = 0;
  world.session.remove_earlier_installation = [&](InstallSession&, const cc::KeyArr&) { return ++removals, 0; };
  ASSERT_TRUE(RunInstall(world.session, kInstallPhase)) << world.store.Get(u"Ret.ErrorInfo").ToUtf8();
  EXPECT_EQ(removals, 0);
  // The run still succeeds, the remover is never called, and this progress line names the record
  // it left alone.
  EXPECT_TRUE(world.platform.fake_progress.HasLine(
      u"The earlier installation in this folder is not in the list of installed programs, so it cannot be "
      u"removed safely: its files stay and are installed over:C:\\Program Files\\Demo\\unins.exe.dat\r\n"));
}

TEST(InstallDriverTest, CancelDuringTheLastFileFailsCancelLaterStillFinishes) {
  struct Case {
    const char* name;
    const char16_t* cancel_at;  // status label at which Cancel is confirmed, or a detail suffix
    bool result;
  };
  // A cancel confirmed during the copy of the last file (cfg.ini) stops the run. A cancel
  // confirmed at a later step lets it run to its end.
  const Case cases[] = {
      {"during the last file's copy", u"cfg.ini", false},
      {"during the registry step", u"treate registry...", true},
      {"while writing the uninstaller", u"write unins.exe.", true},
  };
  for (const Case& c : cases) {
    InstallWorld world;
    SampleProject(world);
    FakeProgress& progress = world.platform.fake_progress;
    // On each pump, Cancel is requested once the latest status equals cancel_at or the latest
    // detail line ends with it.
    progress.OnPump([&](int) {
      bool hit = (!progress.Statuses().empty() && progress.Statuses().back() == cc::Str(c.cancel_at)) ||
                 (!progress.Details().empty() && progress.Details().back().EndsWith(c.cancel_at));
      if (hit) world.store.SetBool(u"Ret.Canceling", true);
    });
    EXPECT_EQ(RunInstall(world.session, kInstallPhase), c.result) << c.name;
    // "Ret.Canceled" is set in every case, and "Ret.ErrorInfo" is never set, even when the result
    // is false.
    EXPECT_TRUE(world.store.GetBool(u"Ret.Canceled", false)) << c.name;
    EXPECT_EQ(world.store.GetBool(u"Ret.CancelEnd", false), c.result) << c.name;
    // A stopped run leaves neither its record nor the file that was being copied.
    EXPECT_EQ(world.Exists(cc::Str(kAppFolder) + cc::Str(u"unins.exe.dat")), c.result) << c.name;
    EXPECT_EQ(world.Exists(cc::Str(kAppFolder) + cc::Str(u"data\\cfg.ini")), c.result) << c.name;
    EXPECT_FALSE(world.store.Has(u"Ret.ErrorInfo")) << c.name;
  }
}

TEST(InstallDriverTest, LargeInstallSizesAreReadInSixtyFourBits) {
  InstallWorld world;
  SampleProject(world);
  // 3000000000 is above the largest 32-bit signed value (2147483647), so it only survives intact
  // in a 64-bit read.
  world.store.Set(u"Ret.Location.Required", u"3000000000");
  ASSERT_TRUE(RunInstall(world.session, kInstallPhase));
  EXPECT_EQ(world.session.bytes_total, 3000000000LL);
  ASSERT_FALSE(world.platform.fake_progress.Bars().empty());
  // The few bytes copied are a negligible fraction of 3000000000, so every bar position reported
  // stays 0.
  for (int bar : world.platform.fake_progress.Bars()) EXPECT_EQ(bar, 0);
}

TEST(InstallDriverTest, WithoutAnUninstallerInThePayloadOnlyTheRecordIsWritten) {
  InstallWorld world;
  SampleProject(world);
  // Replacing the payload without "unins.exe" leaves no uninstaller to write.
  world.Payload({{"3*app.exe", "MZ app"}, {"5*cfg.ini", "[cfg]"}});
  // One lying beside the setup (or in its parent folder) is not taken.
  world.platform.fake_system.SetModuleFileName(u"C:\\Users\\me\\Downloads\\setup.exe");
  world.platform.fake_files.PutFile(u"C:\\Users\\me\\Downloads\\unins.exe", "MZ planted");
  world.platform.fake_files.PutFile(u"C:\\Users\\me\\unins.exe", "MZ planted");
  ASSERT_TRUE(RunInstall(world.session, kInstallPhase));
  EXPECT_FALSE(world.Exists(cc::Str(kAppFolder) + cc::Str(u"unins.exe")));
  EXPECT_FALSE(world.platform.fake_registry.HasKey(RegRoot::kLocalMachine, kEntryKey));
  EXPECT_TRUE(world.platform.fake_shell.Links().empty());
  EXPECT_FALSE(world.platform.fake_progress.HasLine(u"create uninstall link.\r\n"));
  // The record is still written with its UninsData line. There is no uninstaller line, so the
  // decoded record has no count for it.
  cc::KeyArr record = world.Record();
  EXPECT_EQ(record.Get(u"Log.File.Count"), cc::Str(u"2"));
  EXPECT_FALSE(record.Has(u"Log.Unins.Count"));
  EXPECT_EQ(record.Get(u"Log.UninsData"), cc::Str(u"C:\\Program Files\\Demo\\unins.exe.dat"));
}

}  // namespace
