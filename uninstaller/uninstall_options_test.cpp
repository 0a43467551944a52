/*
 * Tests command-line parsing against a table of lines, the round trip from CopyCommandLine back to
 * options, and the texts' choice of language with their English fallbacks.
 */
#include "uninstaller/uninstall_options.h"

#include <gtest/gtest.h>

#include "uninstaller/uninstall_texts.h"

namespace {

TEST(UninstallOptionsTest, ParsesWhatUsersAndTheCopyPass) {
  // Each line goes through SplitCommandLine and then ParseUninstallOptions. The expected fields
  // are compared only for the lines that should parse.
  struct Case {
    const char16_t* line;
    bool ok;
    bool silent;
    const char16_t* log;
    const char16_t* record;
    uint64_t parent;
  };
  // The failing lines cover a repeated /S, an empty value, a repeated /LOG, a handle with a
  // non-digit, a zero handle, an unknown switch and a bare word.
  const Case cases[] = {
      {u"", true, false, u"", u"", 0},
      {u"/S", true, true, u"", u"", 0},
      {u"/s /log=C:\\u.log", true, true, u"C:\\u.log", u"", 0},
      {u"\"/LOG=C:\\my logs\\u.log\"", true, false, u"C:\\my logs\\u.log", u"", 0},
      {u"\"/RECORD=C:\\Program Files\\Demo\\unins.exe.dat\" /PARENT=124 /S", true, true, u"",
       u"C:\\Program Files\\Demo\\unins.exe.dat", 124},
      {u"/S /S", false, false, u"", u"", 0},
      {u"/LOG=", false, false, u"", u"", 0},
      {u"/LOG=a /LOG=b", false, false, u"", u"", 0},
      {u"/PARENT=12x", false, false, u"", u"", 0},
      {u"/PARENT=0", false, false, u"", u"", 0},
      {u"/Q", false, false, u"", u"", 0},
      {u"extra", false, false, u"", u"", 0},
  };
  for (const Case& c : cases) {
    UninstallOptions options;
    cc::Str error;
    const bool ok = ParseUninstallOptions(SplitCommandLine(c.line), &options, &error);
    EXPECT_EQ(ok, c.ok) << cc::Str(c.line).ToUtf8() << ": " << error.ToUtf8();
    // For a failure, the test checks only that some error text was given.
    if (!c.ok) {
      EXPECT_FALSE(error.IsEmpty()) << cc::Str(c.line).ToUtf8();
      continue;
    }
    EXPECT_EQ(options.silent, c.silent) << cc::Str(c.line).ToUtf8();
    EXPECT_EQ(options.log_path, cc::Str(c.log)) << cc::Str(c.line).ToUtf8();
    EXPECT_EQ(options.record_path, cc::Str(c.record)) << cc::Str(c.line).ToUtf8();
    EXPECT_EQ(options.parent, c.parent) << cc::Str(c.line).ToUtf8();
  }
}

// What the original passes to its copy reads back as the same options.
TEST(UninstallOptionsTest, CopyCommandLineRoundTrips) {
  UninstallOptions given;
  given.silent = true;
  given.log_path = u"C:\\my logs\\u.log";
  given.report = 77;
  const cc::Str line = CopyCommandLine(u"C:\\Temp\\vu-1\\unins.exe", given,
                                       u"C:\\Program Files\\Demo\\unins.exe.dat", 88);
  // The split line starts with the copy's path. It is erased before parsing, because
  // ParseUninstallOptions takes the arguments without the program name.
  std::vector<cc::Str> args = SplitCommandLine(line);
  ASSERT_FALSE(args.empty());
  EXPECT_EQ(args[0], cc::Str(u"C:\\Temp\\vu-1\\unins.exe"));
  args.erase(args.begin());
  UninstallOptions read;
  cc::Str error;
  ASSERT_TRUE(ParseUninstallOptions(args, &read, &error)) << error.ToUtf8();
  EXPECT_TRUE(read.silent);
  EXPECT_EQ(read.log_path, given.log_path);
  EXPECT_EQ(read.record_path, cc::Str(u"C:\\Program Files\\Demo\\unins.exe.dat"));
  EXPECT_EQ(read.parent, 88u);
  // The report handle comes back through /REPORT even though the parse table above never sets it.
  EXPECT_EQ(read.report, 77u);
}

TEST(UninstallTextsTest, ProjectTextsInTheInstallLanguageElseEnglish) {
  // The project lists English and German, starts in en-US, and declares only the German question;
  // every other German text is left out.
  cc::KeyArr config(false, true);
  config.Set(u"s.c.Lang0", u"English {en-US:1033}");
  config.Set(u"s.c.Lang1", u"Deutsch {de-DE:1031}");
  config.Set(u"s.c.IniLang", u"en-US");
  config.Set(u"de-DE.s.c.u.Question", u"%s und alle Komponenten entfernen?");
  cc::KeyArr record(false, true);
  record.Set(u"Log.UninsLang", u"de-DE");
  // The record's de-DE is in the list and differs from the current en-US, so it becomes the
  // current language.
  EXPECT_TRUE(UseRecordLanguage(config, record));
  EXPECT_EQ(UninstallText(config, kTextQuestion, u"Demo"), cc::Str(u"Demo und alle Komponenten entfernen?"));
  // Not declared: the built-in English text.
  EXPECT_EQ(UninstallText(config, kTextYes), cc::Str(u"&Yes"));

  // A language the project does not offer is not taken.
  record.Set(u"Log.UninsLang", u"fr-FR");
  // fr-FR is not in the list. The call returns false, and the de-DE set just before stays current.
  EXPECT_FALSE(UseRecordLanguage(config, record));
  EXPECT_EQ(config.Get(u"s.c.IniLang"), cc::Str(u"de-DE"));

  // The German keys that have no text receive the English defaults under their de-DE key.
  AddEngineTextDefaults(config);
  EXPECT_EQ(config.Get(u"de-DE.s.c.Var.O_Remove"), cc::Str(u"Remove"));
}

}  // namespace
