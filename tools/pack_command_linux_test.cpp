// The packer's command line end to end on the fixture programs that the
// native build makes with the mingw toolchains.
#include "tools/pack_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>

#include "core/cipher_keys.h"
#include "tests/support/beside_program.h"
#include "tools/pe_resources.h"
#include "tools/test_support.h"
#include "tools/zip_reader.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

// Builds a minimal project, packs it with the build command onto the fixture runtimes, and checks
// the result through the inspect command, the resource helpers and the zip reader. Every test
// starts from the project that SetUp writes into a fresh scratch folder. Each test drives
// RunPackCommand through Run, which captures stdout and stderr so status codes and message
// fragments can be checked. Failure tests also check the output path: a failed build leaves no
// setup and no ".partial" file beside it, and an older setup stays unchanged. Items 3 and 4 carry
// 5 in their second field, the value payload_check reads as a file item; their Src keys name files
// under bin/.
const char kConfig[] = R"([s.c]
Lang0=English{en-US:}
[s.f]
1.Item=0;\t2;\t0;\t0;\t0;\t1;\t0;\tMain
2.Item=1;\t3;\t0;\t0;\t0;\t0;\t0;\t<AppDir>
3.Item=2;\t5;\t0;\t2;\t0;\t0;\t0;\t3*app.txt
3.Item.Src=bin/app.txt
4.Item=2;\t5;\t0;\t2;\t0;\t0;\t0;\t4*readme.txt
4.Item.Src=bin/readme.txt
)";

// Gives the path of a fixture runtime beside the test binary. When VELMORA_PE_FIXTURES is
// undefined it gives "", which SetUp reports as a failure.
std::string Fixture(const std::string& name) {
#ifdef VELMORA_PE_FIXTURES
  return test_support::BesideThisProgram(VELMORA_PE_FIXTURES) + "/" + name + ".exe";
#else
  return "";
#endif
}

// Reads a whole file as raw bytes so that two images can be compared byte for byte.
std::vector<uint8_t> ReadBytes(const fs::path& path) { return ToBytes(ReadFileText(path)); }

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Only a pointer to the name is kept, so the name must outlive the object; the tests pass string
  // literals. A null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) old_ = old;
    had_ = old != nullptr;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Restores the earlier value if there was one, and otherwise unsets the variable rather than
  // leaving the test's value behind.
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class PackCommandTest : public ::testing::Test {
 protected:
  // Loop-based tests call SetUp again after removing the project, so the project is rebuilt from
  // scratch for each case.
  void SetUp() override {
    if (Fixture("fixture32").empty()) GTEST_FAIL() << "fixture programs are missing (built with the native flavour)";
    project_ = dir_.path() / "project";
    WriteFile(project_ / "pjcfg.ini", kConfig);
    WriteFile(project_ / "bin/app.txt", std::string(5000, 'a'));
    WriteFile(project_ / "bin/readme.txt", "read me\n");
    WriteFile(project_ / "payload/licence.htm", "<p>licence</p>");
  }

  // The streams are cleared first, so err_ and out_ hold only the output of this call.
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RunPackCommand(args, out_, err_);
  }

  int Build(const fs::path& output, const std::string& runtime = Fixture("fixture32")) {
    return Run({"build", project_.string(), "-o", output.string(), "--runtime", runtime});
  }

  ScratchDir dir_;
  fs::path project_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// build runs check first: an error stops it before anything is written, a
// warning is shown and the setup made; --no-check packs a wrong project.
TEST_F(PackCommandTest, BuildChecksTheProjectFirst) {
  const fs::path setup = dir_.path() / "setup.exe";
  WriteFile(project_ / "pjcfg.ini", std::string(kConfig) + "[s.c]\nWidht=640\n");
  EXPECT_EQ(Build(setup), 1);
  EXPECT_NE(err_.str().find("pjcfg.ini:11: error: s.c.Widht: no part of the setup reads this key (did you mean "
                            "s.c.Width?)"),
            std::string::npos)
      << err_.str();
  // An error from the check stops the build before anything is written, so neither the setup nor
  // its temporary file may exist.
  EXPECT_FALSE(fs::exists(setup));
  EXPECT_FALSE(fs::exists(setup.string() + ".partial"));

  EXPECT_EQ(Run({"build", project_.string(), "-o", setup.string(), "--runtime", Fixture("fixture32"), "--no-check"}), 0)
      << err_.str();
  EXPECT_TRUE(fs::exists(setup));

  // A repeated key is only a warning, so the build still returns 0 and prints the warning.
  WriteFile(project_ / "pjcfg.ini", std::string(kConfig) + "[s.c]\nLang0=English{en-US:1033}\n");
  EXPECT_EQ(Build(setup), 0) << err_.str();
  EXPECT_NE(err_.str().find("warning: s.c.Lang0: set again"), std::string::npos) << err_.str();
}

TEST_F(PackCommandTest, BuildsSetupsThatInspectClean) {
  // Runs the same checks against two different fixture runtimes.
  for (const char* runtime : {"fixture32", "fixture64s"}) {
    SCOPED_TRACE(runtime);
    fs::path setup = dir_.path() / (std::string(runtime) + "-setup.exe");
    ASSERT_EQ(Build(setup, Fixture(runtime)), 0) << err_.str();
    EXPECT_FALSE(fs::exists(setup.string() + ".partial"));

    std::vector<uint8_t> payload;
    std::string error;
    // The payload is stored as resource 2 of type "BIN" in the setup image.
    ASSERT_TRUE(GetResource(ReadBytes(setup), u"BIN", 2, &payload, &error)) << error;
    std::vector<ZipEntryInfo> entries;
    ASSERT_TRUE(ListZip(payload, &entries, &error)) << error;
    std::vector<std::string> names;
    for (const ZipEntryInfo& e : entries) names.push_back(e.name);
    // The config comes first, then files from payload/ named without that folder, then the file
    // items in number order.
    EXPECT_EQ(names, (std::vector<std::string>{"pjcfg.ini", "licence.htm", "3*app.txt", "4*readme.txt"}));
    std::vector<uint8_t> app;
    // Entries are enciphered, so reading one needs cc::PayloadPassword; the 5000 bytes must come
    // back unchanged.
    ASSERT_TRUE(ReadZipEntry(payload, "3*app.txt", cc::PayloadPassword(), &app, &error)) << error;
    EXPECT_EQ(app, ToBytes(std::string(5000, 'a')));

    EXPECT_EQ(Run({"inspect", setup.string()}), 0) << err_.str();
    EXPECT_NE(out_.str().find("3*app.txt"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("all entries intact"), std::string::npos) << out_.str();
  }
}

// The setup is written around the payload archive in pieces, its checksum
// summed on the way: the result is the very image that putting the payload
// into the runtime in memory gives.
TEST_F(PackCommandTest, StreamedSetupEqualsTheImageBuiltInMemory) {
  for (const char* runtime : {"fixture32", "fixture64"}) {
    SCOPED_TRACE(runtime);
    fs::path setup = dir_.path() / (std::string(runtime) + "-setup.exe");
    ASSERT_EQ(Build(setup, Fixture(runtime)), 0) << err_.str();
    const std::vector<uint8_t> packed = ReadBytes(setup);
    std::vector<uint8_t> payload, in_memory;
    std::string error;
    ASSERT_TRUE(GetResource(packed, u"BIN", 2, &payload, &error)) << error;
    // Putting the extracted payload into the bare runtime in memory must give exactly the streamed
    // file.
    ASSERT_TRUE(SetResource(ReadBytes(Fixture(runtime)), u"BIN", 2, payload, &in_memory, &error)) << error;
    EXPECT_TRUE(packed == in_memory);
  }
}

TEST_F(PackCommandTest, SameProjectPacksToTheSameBytes) {
  // With the epoch fixed, two builds of unchanged content must match even though the file times
  // differ.
  ScopedEnv epoch("SOURCE_DATE_EPOCH", "1700000000");
  ASSERT_EQ(Build(dir_.path() / "a.exe"), 0) << err_.str();
  // A fresh checkout gives the sources new times; the epoch hides that.
  fs::last_write_time(project_ / "bin/app.txt", fs::file_time_type::clock::now());
  ASSERT_EQ(Build(dir_.path() / "b.exe"), 0) << err_.str();
  EXPECT_TRUE(ReadBytes(dir_.path() / "a.exe") == ReadBytes(dir_.path() / "b.exe"));
}

TEST_F(PackCommandTest, InspectFindsDamage) {
  fs::path setup = dir_.path() / "setup.exe";
  ASSERT_EQ(Build(setup), 0) << err_.str();
  std::vector<uint8_t> image = ReadBytes(setup);
  std::vector<uint8_t> payload;
  std::string error;
  ASSERT_TRUE(GetResource(image, u"BIN", 2, &payload, &error)) << error;
  // Flip a byte inside the deflated data of the last entry ("4*readme.txt").
  std::vector<ZipEntryInfo> entries;
  ASSERT_TRUE(ListZip(payload, &entries, &error));
  // The end record takes 22 bytes, and each of the four central headers takes 46 bytes plus its
  // name. This assumes the headers have no extra field or comment. The names take 9+11+9+12 = 41
  // bytes, so the central directory starts 247 bytes before the end. The bytes just before it
  // belong to the data of the last entry.
  size_t central = payload.size() - 22 - 4 * 46;
  for (const ZipEntryInfo& e : entries) central -= e.name.size();
  // Three bytes back from the central directory lies inside the deflated data of "4*readme.txt",
  // so inspect must name that entry.
  payload[central - 3] ^= 0x55;
  std::vector<uint8_t> damaged;
  // The damaged payload is written back as the resource, so only the archive differs from a good
  // setup.
  ASSERT_TRUE(SetResource(image, u"BIN", 2, payload, &damaged, &error)) << error;
  WriteFile(setup, std::string(damaged.begin(), damaged.end()));
  EXPECT_EQ(Run({"inspect", setup.string()}), 1);
  EXPECT_NE(err_.str().find("4*readme.txt"), std::string::npos) << err_.str();

  // A runtime with no resources at all must fail inspection with status 1.
  EXPECT_EQ(Run({"inspect", Fixture("fixture64n")}), 1);  // no resources at all
  EXPECT_NE(err_.str().find("no payload"), std::string::npos) << err_.str();
}

TEST_F(PackCommandTest, BadInputFailsCleanlyAndNamesTheCulprit) {
  std::string not_pe = (dir_.path() / "not-pe.exe").string();
  WriteFile(not_pe, "MZ but nothing else");
  // Each case damages a fresh project or swaps in other arguments, then gives the expected exit
  // status and a fragment of the error message.
  struct Case {
    std::function<void(const fs::path& project)> spoil;
    std::vector<std::string> extra_args;  // replace the default "--runtime" argument
    int status;
    std::string message;
  } cases[] = {
      {[](const fs::path& p) { fs::remove(p / "bin/app.txt"); }, {}, 1,
       "source 'bin/app.txt' of file item 3 ('3*app.txt')"},
      {[](const fs::path& p) { fs::remove(p / "bin/app.txt"); fs::create_directory(p / "bin/app.txt"); }, {}, 1,
       "file item 3 ('3*app.txt'): not a regular file"},
      {[](const fs::path& p) { WriteFile(p / "pjcfg.ini", R"([s.f]
1.Item=0;\t5;\t0;\t2;\t0;\t0;\t0;\t1*app.txt
)"); },
       {}, 1, "file item 1 ('1*app.txt') has no source"},
      {[](const fs::path& p) { WriteFile(p / "pjcfg.ini", "[s.c]\nName=Caf\xE9\n"); }, {}, 1,
       "pjcfg.ini' is not UTF-8: bad byte at line 2, column 9"},
      {[](const fs::path& p) { WriteFile(p / "pjcfg.ini", std::string(kConfig) + "5.Item=2;\\t5;\\t0;\\t2;\\t0;\\t0;\\t0;\\t3*App.TXT\n"
                                                                                 "5.Item.Src=bin/readme.txt\n"); },
       {}, 1, "two sources for the payload entry '3*App.TXT': file item 3"},
      {[](const fs::path& p) { WriteFile(p / "payload/pjcfg.ini", "x"); }, {}, 1,
       "two sources for the payload entry 'pjcfg.ini'"},
      {[](const fs::path& p) { WriteFile(p / "pjcfg.ini", R"([s.f]
1.Item=0;\t5;\t0;\t2;\t0;\t0;\t0;\t
)"); },
       {}, 1, "file item 1 ('') has an empty entry name"},
      {[](const fs::path& p) { WriteFile(p / "pjcfg.ini", std::string(kConfig) + "6.Item=2;\\t5;\\t0;\\t2;\\t0;\\t0;\\t0;\\t6*late.txt\n"); },
       {}, 1, "s.f.6.Item follows a gap in the item numbers (no s.f.5.Item)"},
      {[](const fs::path& p) { WriteFile(p / "pjcfg.ini", std::string(kConfig) + "[Ret.Shortcut]\nExt0.Count=2\nExt0.0=.txt\n"); },
       {}, 1, "[Ret.Shortcut] Ext0.Count is 2 but [Ret.Shortcut] Ext0.1 is missing"},
      {[](const fs::path& p) { fs::resize_file(p / "bin/readme.txt", (uint64_t{1} << 30) + 1); }, {}, 1,
       "source 'bin/readme.txt' of file item 4 ('4*readme.txt') is 1024 MiB, above the payload limit"},
      {[](const fs::path& p) { fs::remove(p / "pjcfg.ini"); }, {}, 1, "pjcfg.ini': No such file"},
      {nullptr, {"--runtime", not_pe}, 1, "not-pe.exe' is not a Windows program (PE) image"},
      {nullptr, {"--runtime", not_pe + ".missing"}, 1, "cannot read the runtime"},
      {nullptr, {"--level", "12"}, 2, "--level needs a number from 1 to 9"},
  };
  // Each case gets its own project, because the spoil functions change or delete files in it.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    fs::remove_all(project_);
    SetUp();
    if (cases[i].spoil) cases[i].spoil(project_);
    fs::path setup = dir_.path() / "setup.exe";
    // Odd cases start with an old setup, which must survive the failed build byte for byte. Even
    // cases start with none and must still have none afterwards.
    bool keep_old = i % 2 == 1;  // an existing setup must survive a failed build unchanged
    fs::remove(setup);
    if (keep_old) WriteFile(setup, "previous setup");
    std::vector<std::string> args = {"build", project_.string(), "-o", setup.string()};
    // The default runtime is added only when the case does not give its own; "--level 12" still
    // gets it and fails on its usage check with status 2.
    if (cases[i].extra_args.empty() || cases[i].extra_args[0] != "--runtime") {
      args.insert(args.end(), {"--runtime", Fixture("fixture32")});
    }
    args.insert(args.end(), cases[i].extra_args.begin(), cases[i].extra_args.end());
    // Status 1 marks a rejected project or runtime, and 2 marks a bad argument.
    EXPECT_EQ(Run(args), cases[i].status) << err_.str();
    EXPECT_NE(err_.str().find(cases[i].message), std::string::npos) << err_.str();
    EXPECT_EQ(fs::exists(setup), keep_old);
    if (keep_old) {
      EXPECT_TRUE(ReadFileText(setup) == "previous setup");
    }
    // No case may leave the temporary output behind.
    EXPECT_FALSE(fs::exists(setup.string() + ".partial"));
  }
}

// A project folder must not reach files elsewhere on the packing machine
// (a key, a password file) unless asked to: absolute sources, "..", and
// links leading out are refused, and taken with --allow-outside.
TEST_F(PackCommandTest, SourcesOutsideTheProjectNeedAllowOutside) {
  const fs::path outside = dir_.path() / "elsewhere";
  WriteFile(outside / "secret.txt", "not for the setup");
  struct Case {
    const char* what;
    std::function<void(const fs::path& project)> arrange;
    std::string message;
  };
  // Points file item 4 at another source by replacing the 25 characters of
  // "4.Item.Src=bin/readme.txt" (11 for the key and 14 for the path).
  auto source = [](const fs::path& project, const std::string& src) {
    std::string config = kConfig;
    config.replace(config.find("4.Item.Src=bin/readme.txt"), 25, "4.Item.Src=" + src);
    WriteFile(project / "pjcfg.ini", config);
  };
  const Case cases[] = {
      {"absolute", [&](const fs::path& p) { source(p, (outside / "secret.txt").string()); },
       "source '" + (outside / "secret.txt").string() + "' of file item 4 ('4*readme.txt') lies outside"},
      {"dot-dot", [&](const fs::path& p) { source(p, "../elsewhere/secret.txt"); },
       "source '../elsewhere/secret.txt' of file item 4 ('4*readme.txt') lies outside"},
      {"linked folder", [&](const fs::path& p) { fs::create_directory_symlink(outside, p / "linked");
                                                  // The path is relative and has no "..", but the
                                                  // symlinked folder still leads out of the project.
                                                  source(p, "linked/secret.txt"); },
       "source 'linked/secret.txt' of file item 4 ('4*readme.txt') lies outside"},
      {"linked payload folder", [&](const fs::path& p) { fs::create_directory_symlink(outside, p / "payload/docs"); },
       "'payload/docs/secret.txt' lies outside the project folder"},
      {"linked uninstaller", [&](const fs::path& p) { fs::create_symlink(outside / "secret.txt", p / "unins.exe"); },
       "unins.exe' lies outside the project folder"},
  };
  // Each case must be refused with status 1, name --allow-outside and write no setup. With the
  // flag, the same project must then pack with status 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(project_);
    SetUp();
    c.arrange(project_);
    const fs::path setup = dir_.path() / "setup.exe";
    fs::remove(setup);
    EXPECT_EQ(Build(setup), 1);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("--allow-outside"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(setup));
    EXPECT_EQ(Run({"build", project_.string(), "-o", setup.string(), "--runtime", Fixture("fixture32"),
                   "--allow-outside"}),
              0)
        << err_.str();
  }
}

// The setup is first written beside the output: a link planted at that
// name (in a shared output folder) is replaced, never written through.
TEST_F(PackCommandTest, ALinkAtTheTemporaryOutputIsNotFollowed) {
  const fs::path victim = dir_.path() / "victim.txt";
  WriteFile(victim, "keep");
  const fs::path setup = dir_.path() / "setup.exe";
  // A link planted at the temporary output name points to a file that must not change.
  fs::create_symlink(victim, setup.string() + ".partial");
  ASSERT_EQ(Build(setup), 0) << err_.str();
  EXPECT_EQ(ReadFileText(victim), "keep");
  // symlink_status checks for the link itself, so a leftover dangling link would also fail this
  // check.
  EXPECT_FALSE(fs::exists(fs::symlink_status(setup.string() + ".partial")));
  EXPECT_EQ(Run({"inspect", setup.string()}), 0) << err_.str();
}

}  // namespace
}  // namespace pack
