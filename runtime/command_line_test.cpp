/*
 * Table-driven tests of ParseSetupCommandLine. Each row gives a command line and the expected
 * result, which Describe flattens into one string. The failure table also names text that the
 * error message must contain, and shows what parsing still kept after the problem. Describe writes
 * the fields in a fixed order whatever the order of the arguments, so "/type=Full /lang=en-US"
 * expects LANG before TYPE.
 */
#include "runtime/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A parsed command line as one line of text, so that a table row can say
// everything it expects at once.
std::string Describe(const SetupCommandLine& c) {
  // Each field that is set becomes one token. Null strings are skipped, but a list that was given
  // while empty still shows, as "COMPONENTS[]", because it keys on hasComponents and hasTasks.
  std::string out;
  auto add = [&out](const std::string& part) { out += (out.empty() ? "" : " ") + part; };
  auto list = [](const std::vector<NamedChoice>& items) {
    std::string text;
    // A left-out item is written as "!name", and items are joined by commas with no blanks, so
    // "core,!docs, samples" comes back as "core,!docs,samples".
    for (const NamedChoice& item : items) text += (text.empty() ? "" : ",") + std::string(item.include ? "" : "!") + item.name.ToUtf8();
    return text;
  };
  if (c.silent) add("S");
  if (c.help) add("?");
  if (!c.folder.IsNull()) add("D[" + c.folder.ToUtf8() + "]");
  if (!c.language.IsNull()) add("LANG[" + c.language.ToUtf8() + "]");
  if (!c.type.IsNull()) add("TYPE[" + c.type.ToUtf8() + "]");
  if (c.hasComponents) add("COMPONENTS[" + list(c.components) + "]");
  if (c.hasTasks) add("TASKS[" + list(c.tasks) + "]");
  if (!c.group.IsNull()) add("GROUP[" + c.group.ToUtf8() + "]");
  if (c.noGroup) add("NOGROUP");
  if (c.allUsers == 1) add("ALLUSERS");
  if (c.allUsers == 0) add("CURRENTUSER");
  if (!c.logFile.IsNull()) add("LOG[" + c.logFile.ToUtf8() + "]");
  if (c.noRestart) add("NORESTART");
  if (c.run) add("RUN");
  return out;
}

// Every row here must parse without an error. The failure message shows the case index and the
// error text.
TEST(CommandLineTest, ReadsEverySwitch) {
  struct Case {
    const char16_t* line;
    const char* parsed;
  } cases[] = {
      {u"", ""},
      {u"   \t ", ""},
      {u"/S", "S"},
      {u"/s", "S"},
      {u"/?", "?"},
      // /D= takes the rest of the line, blanks and all, as deployment tools pass it.
      {u"/S /D=C:\\Program Files\\Acme Tool", "S D[C:\\Program Files\\Acme Tool]"},
      {u"/S /D=C:\\Acme Tool\\  ", "S D[C:\\Acme Tool\\]"},
      {u"/S /d=C:\\App /LOG=x", "S D[C:\\App /LOG=x]"},
      // Quoted, the whole argument or the value, /D= ends at its quote.
      {u"\"/D=C:\\Program Files\\App\" /S", "S D[C:\\Program Files\\App]"},
      {u"/D=\"C:\\Program Files\\App\" /S", "S D[C:\\Program Files\\App]"},
      {u"/LANG=de-DE /TYPE=2 /GROUP=\"Acme Tools\" /LOG=C:\\logs\\setup.log",
       "LANG[de-DE] TYPE[2] GROUP[Acme Tools] LOG[C:\\logs\\setup.log]"},
      {u"/type=Full /lang=en-US", "LANG[en-US] TYPE[Full]"},
      {u"\"/COMPONENTS=core,!docs, samples\" /TASKS=!Short0.Desk",
       "COMPONENTS[core,!docs,samples] TASKS[!Short0.Desk]"},
      {u"\"/COMPONENTS=Main program,!Extra files\"", "COMPONENTS[Main program,!Extra files]"},
      {u"/NOGROUP /CURRENTUSER /NORESTART /RUN", "NOGROUP CURRENTUSER NORESTART RUN"},
      {u"/ALLUSERS", "ALLUSERS"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SetupCommandLine parsed = ParseSetupCommandLine(cc::Str(cases[i].line));
    EXPECT_TRUE(parsed.Ok()) << "case " << i << ": " << parsed.error.ToUtf8();
    EXPECT_EQ(Describe(parsed), cases[i].parsed) << "case " << i;
  }
}

// Every row must fail. Example: the text "/COMPONENTS=core, docs" splits at the unquoted blank
// into "/COMPONENTS=core," and "docs". The trailing empty item is reported first, and the unknown
// "docs" is dropped, so only "core" survives.
TEST(CommandLineTest, BadArgumentsAreNamed) {
  struct Case {
    const char16_t* line;
    const char* errorHas;  // the message names the argument
    const char* stillParsed;
  } cases[] = {
      {u"/S /X", "'/X'", "S"},
      {u"/Silent", "'/Silent'", ""},
      {u"C:\\App", "'C:\\App'", ""},
      {u"/S /S", "'/S' is given twice", "S"},
      {u"/LANG= /S", "'/LANG='", "S"},
      {u"/TYPE=1 /TYPE=2", "'/TYPE=' is given twice", "TYPE[1]"},
      {u"/COMPONENTS=a,,b", "empty name", "COMPONENTS[a,b]"},
      {u"/TASKS=!", "empty name", "TASKS[]"},
      {u"/COMPONENTS=", "'/COMPONENTS='", "COMPONENTS[]"},
      {u"/GROUP=A /NOGROUP", "exclude each other", "GROUP[A] NOGROUP"},
      {u"/ALLUSERS /CURRENTUSER", "exclude each other", "CURRENTUSER"},
      // A later good /LOG= is still known, so the error can go into it.
      {u"/Q /S /LOG=C:\\setup.log", "'/Q'", "S LOG[C:\\setup.log]"},
      {u"/D=", "'/D='", ""},
      // An unquoted blank ends a list.
      {u"/COMPONENTS=core, docs", "empty name", "COMPONENTS[core]"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SetupCommandLine parsed = ParseSetupCommandLine(cc::Str(cases[i].line));
    EXPECT_FALSE(parsed.Ok()) << "case " << i;
    EXPECT_NE(parsed.error.ToUtf8().find(cases[i].errorHas), std::string::npos)
        << "case " << i << ": " << parsed.error.ToUtf8();
    EXPECT_EQ(Describe(parsed), cases[i].stillParsed) << "case " << i;
  }
}

// Switches that change no page choice leave HasChoices false, while /D= and /NOGROUP each set it
// to true.
TEST(CommandLineTest, ChoicesAreTold) {
  EXPECT_FALSE(ParseSetupCommandLine(cc::Str(u"/S /LOG=x /NORESTART /RUN")).HasChoices());
  EXPECT_TRUE(ParseSetupCommandLine(cc::Str(u"/D=C:\\x")).HasChoices());
  EXPECT_TRUE(ParseSetupCommandLine(cc::Str(u"/NOGROUP")).HasChoices());
}

}  // namespace
