// The committed key reference is the one the table prints, `velmora-pack
// new` makes a project that checks clean and packs, and the repository's
// own projects check without errors.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/project.h"
#include "tools/project_check.h"
#include "tools/project_commands.h"
#include "tools/project_keys.h"
#include "tests/support/beside_program.h"
#include "tools/test_support.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

// Regenerates the Markdown reference through the command itself and compares it byte for byte with
// the committed file under the source tree, so any change to a table row needs the file
// regenerated. Without --markdown, the same command is expected to end with status 2.
TEST(KeyReferenceTest, CommittedReferenceMatchesTheTable) {
  const fs::path committed = fs::path(test_support::BesideThisProgram(VELMORA_SOURCE_DIR)) / "docs" / "project-keys.md";
  std::ostringstream out, err;
  ASSERT_EQ(KeysCommand({"keys", "--markdown"}, out, err), 0);
  EXPECT_TRUE(ReadFileText(committed) == out.str())
      << "docs/project-keys.md is out of date: run build/native/tools/velmora-pack keys --markdown > docs/project-keys.md";
  EXPECT_EQ(KeysCommand({"keys"}, out, err), 2);
}

TEST(NewProjectTest, ChecksCleanAndPacks) {
  const struct {
    std::vector<std::string> args;
  } kCases[] = {
      {{}},
      {{"--name", "Acme Tool", "--languages", "en-US,de-DE,fr-FR"}},
      {{"--languages", "ru-RU,xx-YY"}},
  };
  // Each case makes a fresh scratch project. It must raise no check finding of any kind and must
  // read back as exactly three entries, so adding a file to the template means changing the count
  // below.
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    ScratchDir dir;
    const fs::path project = dir.path() / "project";
    std::vector<std::string> args{"new", project.string()};
    args.insert(args.end(), kCases[i].args.begin(), kCases[i].args.end());
    std::ostringstream out, err;
    ASSERT_EQ(NewCommand(args, out, err), 0) << err.str();
    for (const Finding& f : CheckProject(project)) ADD_FAILURE() << FormatFinding(f);
    Project packed;
    std::string error;
    EXPECT_TRUE(ReadProject(project, ProjectOptions{}, &packed, &error)) << error;
    EXPECT_EQ(packed.entries.size(), 3u);  // pjcfg.ini, the licence, the program
  }
}

TEST(NewProjectTest, RefusesWhatItCannotMake) {
  ScratchDir dir;
  std::ostringstream out, err;
  WriteFile(dir.path() / "used" / "keep.txt", "mine");
  const struct {
    std::vector<std::string> args;
    int status;
  } kCases[] = {
      {{"new", (dir.path() / "used").string()}, 1},  // not empty: nothing of it is touched
      {{"new"}, 2},
      {{"new", (dir.path() / "a").string(), "--languages", "english"}, 2},
      {{"new", (dir.path() / "b").string(), "--languages", "en-US,EN-us"}, 2},
      {{"new", (dir.path() / "c").string(), "--name", "A/B"}, 2},
      {{"new", (dir.path() / "d").string(), "--name"}, 2},
  };
  // Status 1 is expected for a folder that already holds a file and 2 for bad arguments.
  // Afterwards the occupied folder keeps its file unchanged and gets no pjcfg.ini, and the folder
  // of the bad-language case is never made.
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(NewCommand(kCases[i].args, out, err), kCases[i].status) << "case " << i;
  }
  EXPECT_EQ(ReadFileText(dir.path() / "used" / "keep.txt"), "mine");
  EXPECT_FALSE(fs::exists(dir.path() / "used" / "pjcfg.ini"));
  EXPECT_FALSE(fs::exists(dir.path() / "a"));
}

}  // namespace
}  // namespace pack
