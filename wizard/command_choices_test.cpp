/*
 * Checks that each line CommandLineNames lists for a small project is an argument
 * ChooseFromCommandLine accepts. Each argument is tried spelled plainly and, with a "!", as
 * leaving that entry out, which only the entries marked as fixed may refuse. Each try parses a
 * fresh config and computes the sequence pages again, so no choice stored by one try reaches the
 * next.
 */
#include "wizard/command_choices.h"

#include <gtest/gtest.h>

#include "core/key_arr.h"
#include "runtime/command_line.h"

namespace {

// The project the test runs on: two languages, a two-page sequence, two setup types, two
// components, and shortcut entries with one association extension and one service name.
const char16_t kConfig[] =
    u"[s.c]\r\n"
    u"Lang0=English {en-US:English}\r\nLang1=Deutsch {de-DE:Deutsch}\r\nDefaultLang=en-US\r\n"
    u"[s.p]\r\nPage0.IdDiff=1\r\nPage1.IdDiff=2\r\np1.Id=104\r\np2.Id=110\r\n"
    u"[s.i]\r\nType.0.Flag=16777216\r\nType.2.Flag=16777216\r\n"
    u"Short.Count=2\r\nShort.0.Flag=16781315\r\nShort.1.Flag=67108864\r\nShort.1.SeName=AcmeSvc\r\n"
    u"[en-US.s.i]\r\nType.0.Item=Minimal\r\nType.2.Item=Full\r\nShort.0.Name=Viewer\r\n"
    u"[s.f]\r\n"
    u"1.Item=0;\\t2;\\t536870912;\\t0;\\t0;\\t17;\\t0;\\tCore\r\n1.Item.Len-US.1=Program\r\n"
    u"2.Item=0;\\t2;\\t0;\\t0;\\t0;\\t16;\\t0;\\tDocs\r\n2.Item.Len-US.1=Manual\r\n"
    u"[Ret.Shortcut]\r\nExt0.Count=1\r\nExt0.0=.acme\r\n";

// Every name that inspect lists is one the command line accepts, and
// leaving out a fixed one is refused.
TEST(CommandChoicesTest, ListedNamesAreAccepted) {
  // The listing gets its own parse so that the choosing tries below each start from a config
  // nothing else has written to.
  cc::KeyArr listing(false, true);
  listing.Parse(cc::Str(kConfig), true);
  std::vector<cc::Str> names = wizard::CommandLineNames(listing);
  std::vector<std::string> text;
  for (const cc::Str& name : names) text.push_back(name.ToUtf8());
  // The order is languages, types, components, then tasks. A caption follows its argument two
  // blanks apart; "/TASKS=Service1  " keeps its blanks even though its caption is empty.
  EXPECT_EQ(text, (std::vector<std::string>{
                      "/LANG=en-US  English", "/LANG=de-DE  Deutsch", "/TYPE=0  Minimal", "/TYPE=2  Full",
                      "/COMPONENTS=Program  (always installed)", "/COMPONENTS=Manual", "/TASKS=Short0.Menu  Menu  (fixed)",
                      "/TASKS=Short0.Desk  Desk", "/TASKS=Assoc0.acme  .acme", "/TASKS=Service1  "}));
  for (const cc::Str& line : names) {
    if (line.StartsWith(u"/LANG=")) continue;  // the language is the form's, not a result
    // Cuts at the first blank; a line without one is the argument whole, e.g.
    // "/COMPONENTS=Manual".
    cc::Str argument = line.Substring(0, line.IndexOf(u' ') < 0 ? line.GetLength() : line.IndexOf(u' '));
    for (bool leaveOut : {false, true}) {
      cc::Str spelled = argument;
      // "=!" names the entry to leave out. /TYPE= has no such spelling, so a type is tried plainly
      // both times and must pass both times.
      if (leaveOut && !line.StartsWith(u"/TYPE=")) spelled.Replace(u"=", u"=!");
      SetupCommandLine command = ParseSetupCommandLine(cc::Str(u"\"") + spelled + u"\"");
      ASSERT_TRUE(command.Ok()) << spelled.ToUtf8();
      cc::KeyArr config(false, true);
      config.Parse(cc::Str(kConfig), true);
      std::vector<wizard::SequencePage> pages = wizard::SequencePages(config);
      cc::Str problem = wizard::ChooseFromCommandLine(config, cc::Str(u"en-US"), pages, command);
      // Only leaving out a marked entry must fail, e.g. "/TASKS=!Short0.Menu", while
      // "/TASKS=Short0.Menu" passes.
      bool fixed = line.IndexOf(u"(always installed)") >= 0 || line.IndexOf(u"(fixed)") >= 0;
      EXPECT_EQ(problem.IsEmpty(), !(leaveOut && fixed)) << spelled.ToUtf8() << ": " << problem.ToUtf8();
    }
  }
  // The service is known by its own name as well.
  cc::KeyArr config(false, true);
  config.Parse(cc::Str(kConfig), true);
  // Service1 carries its own name in Short.1.SeName. The lowercase spelling here shows that the
  // match ignores letter case.
  cc::Str problem = wizard::ChooseFromCommandLine(config, cc::Str(u"en-US"), wizard::SequencePages(config),
                                                  ParseSetupCommandLine(cc::Str(u"/TASKS=!acmesvc")));
  EXPECT_TRUE(problem.IsEmpty()) << problem.ToUtf8();
  // Leaving the service out stores "0" as its check box result.
  EXPECT_EQ(config.Get(u"Ret.Shortcut.chkService1").ToUtf8(), "0");
}

}  // namespace
