// velmora-pack check over broken projects: each mistake the setup would
// silently ignore is found at its line, as an error or a warning.
#include "tools/project_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tools/project_commands.h"
#include "tools/test_support.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

// A small project in three languages that the check finds nothing in. The
// cases append lines to it.
const char kBase[] = R"([s.c]
Lang0=English {en-US:1033}
Lang1=Deutsch {de-DE:1031}
Lang2=Français {fr-FR:1036}
DefaultLang=en-US
Width=600
BG.Index=2
BG.ImgPath=skin/back.bmp
[s.i]
Short.Count=1
Short.0.File=<Application Folder>\\app.txt
Short.0.Flag=4098
[s.p]
Page0.IdDiff=1
Page1.IdDiff=2
p1.Id=101
p1.Flags=128
p2.Id=113
p2.Flags=145
[s.f]
1.Item=0;\t2;\t0;\t0;\t0;\t1073741824;\t0;\tMain
2.Item=1;\t3;\t12584958;\t0;\t0;\t0;\t0;\t<Application Folder>
3.Item=2;\t5;\t12584958;\t2;\t0;\t0;\t0;\t3*app.txt
3.Item.Src=files/app.txt
[en-US.s.c]
Var.AppName=Demo
[en-US.s.i]
Short.0.Name=Demo
[de-DE.s.c]
Var.AppName=Demo
[de-DE.s.i]
Short.0.Name=Demo
[fr-FR.s.c]
Var.AppName=Démo
[fr-FR.s.i]
Short.0.Name=Démo
)";

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Besides the configuration, it writes the two files the base names: 3.Item.Src is found under the
// project folder (files/app.txt), while BG.ImgPath=skin/back.bmp is only present under payload/,
// which is where the base test needs it found.
void WriteProject(const fs::path& dir, const std::string& config) {
  WriteFile(dir / "pjcfg.ini", config);
  WriteFile(dir / "files" / "app.txt", "app");
  WriteFile(dir / "payload" / "skin" / "back.bmp", "BM");
}

// One expected finding; its message is matched as a substring and its suggestion exactly.
struct Expected {
  int line;  // within the appended text, from 1; 0 for a line of the base
  Severity severity;
  const char* key;
  const char* message;     // a part of the message
  const char* suggestion;  // "" when none
};

// Expected findings are compared index by index with what CheckProject returns, so their order
// must match the order of the findings.
struct Case {
  const char* name;
  const char* appended;
  std::vector<Expected> findings;  // every finding, in line order
  int base_line = 0;               // for findings on a line of kBase
};

constexpr Severity kErr = Severity::kError;
constexpr Severity kWarn = Severity::kWarning;

const Case kCases[] = {
    {"misspelt common key", "[s.c]\nWidht=640\n", {{2, kErr, "s.c.Widht", "no part of the setup reads", "s.c.Width"}}},
    {"misspelt text in the German section",
     "[de-DE.s.c]\nVar.AppNme=Demo\n",
     {{2, kErr, "de-DE.s.c.Var.AppNme", "no part of the setup reads", "de-DE.s.c.Var.AppName"}}},
    {"misspelt page control in French",
     "[fr-FR.s.p]\np1.labInf=Bonjour\n[en-US.s.p]\np1.labInfo=Hello\n[de-DE.s.p]\np1.labInfo=Hallo\n",
     {{2, kErr, "fr-FR.s.p.p1.labInf", "no part of the setup reads", "fr-FR.s.p.p1.labInfo"},
      {4, kWarn, "en-US.s.p.p1.labInfo", "has no fr-FR text", ""}}},
    {"text without its language prefix",
     "[s.c]\nVar.AppVersion=1.0\n",
     {{2, kErr, "s.c.Var.AppVersion", "no part of the setup reads", "<lang>.s.c.Var.AppVersion"}}},
    {"text missing in one language",
     "[en-US.s.c]\nVar.QTitle=Question\n[fr-FR.s.c]\nVar.QTitle=Question\n",
     {{2, kWarn, "en-US.s.c.Var.QTitle", "has no de-DE text", ""}}},
    {"component name missing in one language",
     "[s.f]\n1.Item.Len-US.1=Main\n1.Item.Lde-DE.1=Haupt\n",
     {{2, kWarn, "s.f.1.Item.Len-US.1", "has no fr-FR text", ""}}},
    {"language declared without texts",
     "[s.c]\nLang3=Italiano {it-IT:1040}\n",
     {{2, kWarn, "s.c.Lang3", "no texts at all", ""}}},
    {"texts of an undeclared language",
     "[es-ES.s.c]\nVar.AppName=Demo\n",
     {{2, kWarn, "es-ES.s.c.Var.AppName", "does not declare", ""}}},
    {"malformed language entry", "[s.c]\nLang3=Italiano\n", {{2, kErr, "s.c.Lang3", "not a language entry", ""}}},
    {"colour that is not one", "[s.c]\nBG.Color1=#FFFFFF\n", {{2, kErr, "s.c.BG.Color1", "not a colour", ""}}},
    {"rectangle with three numbers",
     "[s.p]\np1._DFlag=8\np1._DCtlCount=1\np1._DCtl1.Name=btnMore\np1._DCtl1.Type=Button\np1.btnMore._DFlag=1\n"
     "p1.btnMore._DRect=3,150,180\n",
     {{7, kErr, "s.p.p1.btnMore._DRect", "needs both of its numbers", ""}}},
    {"rectangle item that is not a number",
     "[s.c]\nbtnNext._DFlag=1\nbtnNext._DRect=3,x,4,5\n",
     {{3, kErr, "s.c.btnNext._DRect", "not a number", ""}}},
    {"declared control of an unknown type",
     "[s.p]\np1._DFlag=8\np1._DCtlCount=1\np1._DCtl1.Name=btnMore\np1._DCtl1.Type=Knob\n",
     {{5, kErr, "s.p.p1._DCtl1.Type", "not a control type", ""}}},
    {"flag bits that mean nothing", "[s.p]\nPage2.IdDiff=3\np3.Id=102\np3.Flags=640\n",
     {{4, kErr, "s.p.p3.Flags", "bits 0x200 of 640 mean nothing", ""}}},
    {"flags written in hexadecimal", "[s.i]\nShort.0.OS=0x400000\n",
     {{2, kErr, "s.i.Short.0.OS", "hexadecimal reads as 0", ""}}},
    {"number that is not one", "[s.c]\nHeight=420px\n", {{2, kErr, "s.c.Height", "not a number", ""}}},
    {"yes/no that is neither", "[s.c]\nVar.OutLog=2\n", {{2, kErr, "s.c.Var.OutLog", "not a yes/no value", ""}}},
    {"sequence naming a page item that does not exist",
     "[s.p]\nPage2.IdDiff=7\n",
     {{2, kErr, "s.p.Page2.IdDiff", "page item 7 does not exist", ""}}},
    {"page type id without a page", "[s.p]\np3.Id=106\nPage2.IdDiff=3\n",
     {{2, kErr, "s.p.p3.Id", "not a page type", ""}}},
    {"settings of a page item that does not exist",
     "[en-US.s.p]\np9.labInfo=Hello\n[de-DE.s.p]\np9.labInfo=Hallo\n[fr-FR.s.p]\np9.labInfo=Bonjour\n",
     {{2, kWarn, "en-US.s.p.p9.labInfo", "page item 9 has no s.p.p9.Id", ""}}},
    {"image that is not in the project", "[s.c]\npicLeft._DFlag=12544\npicLeft._DFlag_Img=skin/left.bmp\n",
     {{3, kErr, "s.c.picLeft._DFlag_Img", "not in the project", ""}}},
    {"document that is not in the project, in one language",
     "[en-US.s.p]\np1.InfoFile=info.htm\n[de-DE.s.p]\np1.InfoFile=info.htm\n[fr-FR.s.p]\np1.InfoFile=info-fr.htm\n",
     {{2, kErr, "en-US.s.p.p1.InfoFile", "not in the project", ""},
      {4, kErr, "de-DE.s.p.p1.InfoFile", "not in the project", ""},
      {6, kErr, "fr-FR.s.p.p1.InfoFile", "not in the project", ""}}},
    {"file item whose source is missing",
     "[s.f]\n4.Item=2;\\t5;\\t12584958;\\t2;\\t0;\\t0;\\t0;\\t4*gone.txt\n4.Item.Src=files/gone.txt\n",
     {{3, kErr, "s.f.4.Item.Src", "not a file of the project", ""}}},
    {"file item without a source",
     "[s.f]\n4.Item=2;\\t5;\\t12584958;\\t2;\\t0;\\t0;\\t0;\\t4*gone.txt\n",
     {{2, kErr, "s.f.4.Item", "has no source", ""}}},
    {"counter gap in the page sequence", "[s.p]\nPage3.IdDiff=2\n",
     {{2, kErr, "s.p.Page3.IdDiff", "s.p.Page2 is missing", ""}}},
    {"counter gap in the file items",
     "[s.f]\n5.Item=2;\\t5;\\t12584958;\\t2;\\t0;\\t0;\\t0;\\t5*app.txt\n5.Item.Src=files/app.txt\n",
     {{2, kErr, "s.f.5.Item", "s.f.4 is missing", ""}}},
    {"count that disagrees with the items", "[s.i]\nShort.1.File=<Application Folder>\\\\b.txt\n",
     {{0, kErr, "s.i.Short.Count", "says 1 but items up to s.i.Short.1 are written", ""}}, 10},
    {"gap in counted registry items",
     "[s.i]\nReg.Count=3\nReg.0.Item=1;\\t62916606;\\tSoftware\\\\Demo;\\tA=1\nReg.2.Item=1;\\t62916606;\\tSoftware\\\\Demo;\\tB=1\n",
     {{4, kErr, "s.i.Reg.2.Item", "s.i.Reg.1 is missing: the setup reads every item up to the count", ""}}},
    {"key set twice", "[s.c]\nwidth=640\n", {{2, kWarn, "s.c.width", "set again (first on line 6)", ""}}},
    {"foreign key without an extension library", "[Tool]\nVersion=3\n",
     {{2, kWarn, "Tool.Version", "only an extension library", ""}}},
};

// Each finding is reported as its formatted line, so a failure shows exactly what the check
// objected to in the clean base.
TEST(ProjectCheckTest, BaseProjectHasNoFindings) {
  ScratchDir dir;
  WriteProject(dir.path(), kBase);
  for (const Finding& f : CheckProject(dir.path())) ADD_FAILURE() << FormatFinding(f);
}

TEST(ProjectCheckTest, FindsEachMistakeAtItsLine) {
  const int base_lines = LineCount(kBase);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    // Labels every failure below with the case's index and name, since all cases run inside one
    // test.
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.name);
    // A fresh folder per case, so no file or configuration from an earlier case carries over.
    ScratchDir dir;
    WriteProject(dir.path(), std::string(kBase) + c.appended);
    const std::vector<Finding> found = CheckProject(dir.path());
    std::string all;
    // Every formatted finding, attached to each expectation so that a mismatch shows the whole
    // list.
    for (const Finding& f : found) all += FormatFinding(f) + "\n";
    // A count mismatch returns from the whole test, so later cases are not run; it also keeps k
    // within c.findings below.
    ASSERT_EQ(found.size(), c.findings.size()) << all;
    for (size_t k = 0; k < found.size(); ++k) {
      const Expected& e = c.findings[k];
      const int line = e.line == 0 ? c.base_line : base_lines + e.line;
      EXPECT_EQ(found[k].file, "pjcfg.ini");
      EXPECT_EQ(found[k].line, line) << all;
      EXPECT_EQ(found[k].severity, e.severity) << all;
      EXPECT_EQ(found[k].key, e.key) << all;
      EXPECT_NE(found[k].message.find(e.message), std::string::npos) << all;
      // An empty expected suggestion means the finding must carry none.
      EXPECT_EQ(found[k].suggestion, e.suggestion) << all;
    }
  }
}

// This is the same [Tool] key that the last table case warns about; with user.dll present in the
// project folder it gives no finding at all.
TEST(ProjectCheckTest, ForeignKeysAreLeftToTheExtensionLibrary) {
  ScratchDir dir;
  WriteProject(dir.path(), std::string(kBase) + "[Tool]\nVersion=3\n");
  WriteFile(dir.path() / "user.dll", "MZ");
  EXPECT_TRUE(CheckProject(dir.path()).empty());
}

// An empty folder has no pjcfg.ini, which must give exactly one error.
TEST(ProjectCheckTest, UnreadableConfiguration) {
  ScratchDir dir;
  std::vector<Finding> found = CheckProject(dir.path());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].severity, kErr);
  WriteFile(dir.path() / "pjcfg.ini", "[s.c]\nWidth=6\xff\n");
  found = CheckProject(dir.path());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].line, 2);
  EXPECT_NE(found[0].message.find("not UTF-8"), std::string::npos);
}

TEST(ProjectCheckTest, CommandStatusAndJson) {
  ScratchDir dir;
  WriteProject(dir.path(), std::string(kBase) + "[s.c]\nWidht=640\nwidth=700\n");
  std::ostringstream out, err;
  EXPECT_EQ(CheckCommand({"check", dir.path().string(), "--json"}, out, err), 1);
  const int line = LineCount(kBase) + 2;
  // In JSON mode the output is exactly one object per finding, in line order; the exact comparison
  // also proves that no summary line follows.
  EXPECT_EQ(out.str(),
            "{\"file\":\"pjcfg.ini\",\"line\":" + std::to_string(line) +
                ",\"kind\":\"error\",\"key\":\"s.c.Widht\",\"message\":\"no part of the setup reads this key\","
                "\"suggestion\":\"s.c.Width\"}\n"
                "{\"file\":\"pjcfg.ini\",\"line\":" + std::to_string(line + 1) +
                ",\"kind\":\"warning\",\"key\":\"s.c.width\",\"message\":\"set again (first on line 6); this later "
                "value is the one used\",\"suggestion\":\"\"}\n");

  // Warnings alone pass.
  WriteProject(dir.path(), std::string(kBase) + "[s.c]\nwidth=700\n");
  // Only out is cleared, so the checks below see just the second run's output.
  out.str("");
  // A warning alone exits with 0, and text mode ends with the summary, in the singular for one
  // warning.
  EXPECT_EQ(CheckCommand({"check", dir.path().string()}, out, err), 0);
  EXPECT_NE(out.str().find("warning: s.c.width: set again"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("0 errors, 1 warning"), std::string::npos) << out.str();

  // A missing folder and an unknown option are both usage errors, status 2.
  EXPECT_EQ(CheckCommand({"check"}, out, err), 2);
  EXPECT_EQ(CheckCommand({"check", dir.path().string(), "--yaml"}, out, err), 2);
}

}  // namespace
}  // namespace pack
