// The uninstaller's steps on the fake system: a real install run writes the
// record and the entry, the uninstaller checks and removes them.
#include "uninstaller/uninstall_flow.h"

#include <gtest/gtest.h>

#include <string>

#include "install/install_driver.h"
#include "install/install_test_support.h"
#include "install/uninstall_record.h"
#include "install/uninstaller.h"
#include "uninstall/uninstall_test_support.h"

namespace {

using install_test::InstallWorld;

// The application folder of the fake install. The record lies directly in it under the
// uninstaller's file name plus ".dat", which is how RecordBesideProgram derives it.
const cc::Str kApp = install_test::kAppFolder;
const cc::Str kRecord = kApp + cc::Str(u"unins.exe.dat");
// The installed-programs entry under HKEY_LOCAL_MACHINE that the install writes and a removal
// deletes. LoadCheckedRecord refuses a record whose entry is missing.
const char16_t kEntryKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\[Velmora]Demo";

// Installed: a program, a shared file in a sub-folder, the uninstaller.
void Install(InstallWorld& world) {
  uninstall_test::AddUninstallTexts(world.store);
  world.Item(1, 0, 2, u"Main");
  world.Check(1);
  world.Item(2, 1, 3, u"<Application Folder>");
  // Each item's second number is the item it sits under, so shared.dll (item 5, under item 4
  // "data") lands in the data sub-folder that the tests check.
  world.Item(3, 2, 5, u"3*app.exe");
  world.Item(4, 2, 4, u"data");
  world.Item(5, 4, 5, u"5*shared.dll", 0, 2);
  // Besides the two items' files, the payload carries the project configuration and the
  // uninstaller, which a removal is expected to delete.
  world.Payload({{"pjcfg.ini", "[s]"}, {"unins.exe", "MZ uninstaller"}, {"3*app.exe", "MZ app"},
                 {"5*shared.dll", "MZ shared"}});
  // The real install phase writes the record and the entry exactly as an install does. On failure,
  // the message shows Ret.ErrorInfo.
  ASSERT_TRUE(RunInstall(world.session, kInstallPhase)) << world.store.Get(u"Ret.ErrorInfo").ToUtf8();
}

TEST(UninstallFlowTest, RecordBesideTheProgram) {
  // The ".dat" is appended to the whole program path; the ".exe" extension is kept, not replaced.
  EXPECT_EQ(RecordBesideProgram(u"C:\\Program Files\\Demo\\unins.exe"),
            cc::Str(u"C:\\Program Files\\Demo\\unins.exe.dat"));
}

TEST(UninstallFlowTest, RemovesEverythingButSharedFilesAndTheUsersOwn) {
  InstallWorld world;
  Install(world);
  // The record does not list this file. The removal must leave it alone, and its presence keeps
  // the application folder.
  world.platform.fake_files.PutFile(kApp + cc::Str(u"notes.txt"), "the user's own");
  CheckedRecord checked;
  cc::Str why;
  ASSERT_TRUE(LoadCheckedRecord(world.platform, kRecord, &checked, &why)) << why.ToUtf8();
  EXPECT_EQ(checked.app_folder, kApp);
  EXPECT_EQ(checked.app_name, cc::Str(u"Demo App"));

  // With askShared false no shared-file question is asked, so no prompt answer is queued in this
  // test.
  RemovalOutcome outcome = RemoveInstallation(world.session, checked, false);
  EXPECT_EQ(outcome.exit_code, kUninstallerRemoved);
  EXPECT_TRUE(outcome.left_behind.empty());
  EXPECT_FALSE(world.Exists(kApp + cc::Str(u"app.exe")));
  EXPECT_FALSE(world.Exists(kApp + cc::Str(u"unins.exe")));
  EXPECT_FALSE(world.Exists(kRecord));
  // Deleting the entry is what makes a second run refuse, together with the record being gone.
  EXPECT_FALSE(world.platform.fake_registry.HasKey(RegRoot::kLocalMachine, kEntryKey));
  // A silent run keeps the shared file without asking; the user's file
  // keeps the folder.
  EXPECT_TRUE(world.Exists(kApp + cc::Str(u"data\\shared.dll")));
  EXPECT_TRUE(world.Exists(kApp + cc::Str(u"notes.txt")));
  // The folder kept by notes.txt does not count as left behind, so nothing is registered for the
  // restart.
  EXPECT_TRUE(world.platform.fake_files.RemovalsAtRestart().empty());

  // Started again afterwards: there is nothing left to act on.
  EXPECT_FALSE(LoadCheckedRecord(world.platform, kRecord, &checked, &why));
  // The record was deleted, so the check fails at its first step with the no-record reason.
  EXPECT_NE(why.IndexOf(u"no uninstall record"), -1) << why.ToUtf8();
}

TEST(UninstallFlowTest, AskedSharedFileIsRemovedAndTheEmptyFolderGoes) {
  InstallWorld world;
  Install(world);
  // The queued answer removes the shared file when asked. With it gone and no file of the user's,
  // the application folder ends up empty and goes as well.
  world.platform.fake_prompts.QueueRemoveShared(kRemoveSharedRemove);
  CheckedRecord checked;
  cc::Str why;
  ASSERT_TRUE(LoadCheckedRecord(world.platform, kRecord, &checked, &why)) << why.ToUtf8();
  RemovalOutcome outcome = RemoveInstallation(world.session, checked, true);
  EXPECT_EQ(outcome.exit_code, kUninstallerRemoved);
  EXPECT_FALSE(world.Exists(kApp));
}

TEST(UninstallFlowTest, CancelledSharedQuestionStops) {
  InstallWorld world;
  Install(world);
  // Cancelling the shared-file question stops the removal with exit code 2 and an error that names
  // the file.
  world.platform.fake_prompts.QueueRemoveShared(kRemoveSharedCancel);
  CheckedRecord checked;
  cc::Str why;
  ASSERT_TRUE(LoadCheckedRecord(world.platform, kRecord, &checked, &why)) << why.ToUtf8();
  RemovalOutcome outcome = RemoveInstallation(world.session, checked, true);
  EXPECT_EQ(outcome.exit_code, kUninstallerCancelled);
  EXPECT_NE(outcome.error.IndexOf(u"shared.dll"), -1) << outcome.error.ToUtf8();
  // The entry still offers to finish the job.
  EXPECT_TRUE(world.platform.fake_registry.HasKey(RegRoot::kLocalMachine, kEntryKey));
}

TEST(UninstallFlowTest, FileInUseIsLeftForTheRestartAndNamed) {
  InstallWorld world;
  Install(world);
  // FaultyFiles wraps the fake file system. Pointing platform.files at it sends every file
  // operation through the wrapper, which refuses to delete the held file.
  install_test::FaultyFiles faulty(world.platform.fake_files);
  world.platform.files = &faulty;
  const cc::Str held = kApp + cc::Str(u"app.exe");
  faulty.RefuseDelete(held);
  // Answering Ignore to the file error lets the removal go on past the refused delete instead of
  // stopping there.
  world.platform.fake_prompts.QueueFileError(FileErrorAnswer::kIgnore);
  // The log is opened before the removal so that the "Left behind" line is written to it. Closing
  // it before reading makes its contents available.
  world.log.Open(world.platform.fake_files, nullptr, u"C:\\uninstall.log");
  CheckedRecord checked;
  cc::Str why;
  ASSERT_TRUE(LoadCheckedRecord(world.platform, kRecord, &checked, &why)) << why.ToUtf8();
  RemovalOutcome outcome = RemoveInstallation(world.session, checked, false);
  world.log.Close();
  EXPECT_EQ(outcome.exit_code, kUninstallerLeftBehind);
  ASSERT_EQ(outcome.left_behind.size(), 1u);
  EXPECT_EQ(outcome.left_behind[0], held);
  // The rest is gone; the file, then its folder, go at the restart.
  EXPECT_FALSE(world.Exists(kApp + cc::Str(u"unins.exe")));
  EXPECT_FALSE(world.platform.fake_registry.HasKey(RegRoot::kLocalMachine, kEntryKey));
  const auto& later = world.platform.fake_files.RemovalsAtRestart();
  // There are two restart removals, in this order: the held file first, then the application
  // folder that the file keeps from being empty.
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0], held);
  EXPECT_EQ(later[1], kApp);
  std::string log;
  ASSERT_TRUE(world.FileBytes(u"C:\\uninstall.log", &log));
  // The log is decoded as UTF-16 (code page 1200) and must contain the held file's path.
  EXPECT_NE(cc::Str::FromBytes(log.data(), static_cast<int>(log.size()), 1200).IndexOf(held), -1);
}

// The working copy removes everything while the original uninstaller still
// runs, then the original and the folder once it has ended.
TEST(UninstallFlowTest, RunningOriginalGoesAfterItEnded) {
  InstallWorld world;
  Install(world);
  // Remove-all answers the shared-file question. The original uninstaller refuses deletion, as it
  // does while it still runs.
  world.platform.fake_prompts.QueueRemoveShared(kRemoveSharedRemoveAll);
  install_test::FaultyFiles running(world.platform.fake_files);
  const cc::Str original = kApp + cc::Str(u"unins.exe");
  running.RefuseDelete(original);
  world.platform.files = &running;
  CheckedRecord checked;
  cc::Str why;
  ASSERT_TRUE(LoadCheckedRecord(world.platform, kRecord, &checked, &why)) << why.ToUtf8();
  // Passing the original as deferred keeps it out of left_behind. The exit code therefore stays 0
  // although the file still exists.
  RemovalOutcome outcome = RemoveInstallation(world.session, checked, true, original);
  EXPECT_EQ(outcome.exit_code, kUninstallerRemoved);
  EXPECT_TRUE(world.Exists(original));

  // Switching back to the plain fake file system stands for the original having ended, so its
  // delete now succeeds.
  world.platform.files = &world.platform.fake_files;  // the original has ended
  EXPECT_TRUE(RemoveDeferred(world.session, checked, original));
  EXPECT_FALSE(world.Exists(kApp));
  // RemoveDeferred deleted the original and then the folder that was empty by then, so nothing
  // waits for a restart.
  EXPECT_TRUE(world.platform.fake_files.RemovalsAtRestart().empty());
}

// Each refusal leaves the installation as it was.
TEST(UninstallFlowTest, RefusesRecordsItMayNotActOn) {
  // Each case spoils a fresh install, then checks the record at record_path. reason is a piece of
  // the text expected in why.
  struct Case {
    const char* name;
    void (*spoil)(InstallWorld&);
    cc::Str record_path;
    const char16_t* reason;
  };
  const cc::Str moved = u"C:\\Elsewhere\\unins.exe.dat";
  const Case cases[] = {
      {"no record", [](InstallWorld& w) { w.platform.fake_files.RemoveFile(kRecord); }, kRecord,
       u"no uninstall record"},
      {"truncated record",
       [](InstallWorld& w) {
         std::string bytes;
         w.platform.fake_files.GetFileBytes(kRecord, &bytes);
         // Keeping only the first half of the bytes leaves a file that no longer reads as a whole
         // record.
         w.platform.fake_files.PutFile(kRecord, bytes.substr(0, bytes.size() / 2));
       },
       kRecord, u"damaged"},
      {"re-enciphered record",
       [](InstallWorld& w) {
         // The file is replaced by bytes that were never written as this installation's record, so
         // they cannot read as one.
         w.platform.fake_files.PutFile(kRecord, "\xEF\xBB\xBF" "QUJDREVGR0hJSktMTU5PUA==");
       },
       kRecord, u"damaged"},
      {"record moved from another folder",
       [](InstallWorld& w) {
         std::string bytes;
         w.platform.fake_files.GetFileBytes(kRecord, &bytes);
         w.platform.fake_files.PutFile(u"C:\\Elsewhere\\unins.exe.dat", bytes);
         // This is a valid record copied, with an uninstaller, into another folder. The entry
         // still names the uninstaller in the application folder, so the copy is refused.
         w.platform.fake_files.PutFile(u"C:\\Elsewhere\\unins.exe", "MZ");
       },
       moved, u"another file"},
      {"entry removed from the registry",
       [](InstallWorld& w) { w.platform.fake_registry.DeleteKey(RegRoot::kLocalMachine, kEntryKey); },
       kRecord, u"entry does not exist"},
      {"not a record's name", [](InstallWorld&) {}, kApp + cc::Str(u"app.exe"), u"Not the path"},
  };
  for (const Case& c : cases) {
    InstallWorld world;
    Install(world);
    c.spoil(world);
    // Counting the file system's entries before the check shows that a refusal writes, moves and
    // deletes nothing.
    const int entries = world.platform.fake_files.EntryCount();
    CheckedRecord checked;
    cc::Str why;
    EXPECT_FALSE(LoadCheckedRecord(world.platform, c.record_path, &checked, &why)) << c.name;
    EXPECT_NE(why.IndexOf(c.reason), -1) << c.name << ": " << why.ToUtf8();
    EXPECT_EQ(world.platform.fake_files.EntryCount(), entries) << c.name;
    // app.exe still being there confirms that no removal started.
    EXPECT_TRUE(world.Exists(kApp + cc::Str(u"app.exe"))) << c.name;
  }
}

}  // namespace
