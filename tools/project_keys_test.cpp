/*
 * Tests the key table from three sides: that looked-up keys find the expected row or none, whether
 * they carry a language prefix or fill placeholders with numbers, locations, languages and
 * controls; that an unknown key gets the expected nearest suggestion, spelt in its own terms; and
 * that the rows themselves are consistent with each other.
 */
#include "tools/project_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace pack {
namespace {

TEST(ProjectKeysTest, MatchesKeysToTheirRows) {
  KeyContext context;
  context.declared_controls.insert("btnWhatsNew");
  const struct {
    const char* key;
    const char* pattern;  // null: no row matches
  } kCases[] = {
      {"s.c.Width", "s.c.Width"},
      {"S.C.WIDTH", "s.c.Width"},
      {"s.c.Widht", nullptr},
      {"s.c.Lang12", "s.c.Lang<n>"},
      {"s.c.Lang", nullptr},
      {"en-US.s.c.Var.AppName", "s.c.Var.AppName"},
      {"s.c.Var.AppName", nullptr},     // a text needs its language
      {"en-US.s.c.Width", nullptr},     // a setting has none
      {"de-DE.s.p.p11.labBack1.labBTitle", "s.p.p<page>.<control>"},
      {"en-US.s.c.labBack1.labBTitle", "s.c.labBack1.labBTitle"},
      {"s.c.labBack1.picTop._DFlag_Img", "<base>._DFlag_Img"},
      {"s.p.p1._DCtl1.Type", "<base>._DCtl<n>.Type"},
      {"s.p.p1.btnWhatsNew._DRect", "<base>._DRect"},
      {"s.p.p1.btnOther._DRect", nullptr},
      {"s.p.pForm._DFlag", "<base>._DFlag"},
      {"s.p.p3.radCont2._DFlag", "<base>._DFlag"},
      {"s.p.p3.radCont._DFlag", nullptr},
      {"s.f.12.Item.Lde-DE.2", "s.f.<n>.Item.L<lang>.<n>"},
      {"s.f.12.Item.Lxx_y.2", nullptr},
      {"en-US.s.i.Short.3.TaskPinned", "s.i.Short.<n>.<loc>"},
      {"en-US.s.i.Short.3.Pinned", nullptr},
      {"en-US.s.i.Var.S_StartScreen", "s.i.Var.S_<loc>"},
      {"Ret.Shortcut.chkShort2_5", "Ret.Shortcut.chkShort<n>_<n>"},
      {"Ret.Shortcut.Ext1.0", "Ret.Shortcut.Ext<n>.<n>"},
      {"s.p.Page0.IdDiff", "s.p.Page<n>.IdDiff"},
      {"s.p.Page.IdDiff", nullptr},
  };
  // A null pattern expects no match. The cases show that matching ignores letter case, that
  // translated rows need a language prefix and untranslated ones refuse it, and that a control
  // counts only when it is built in or declared in the context, as btnWhatsNew is here.
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const KeyRow* row = MatchKey(kCases[i].key, context);
    if (!kCases[i].pattern) {
      EXPECT_EQ(row, nullptr) << "case " << i << ": " << kCases[i].key << " matched " << (row ? row->pattern : "");
    } else {
      ASSERT_NE(row, nullptr) << "case " << i << ": " << kCases[i].key;
      EXPECT_STREQ(row->pattern, kCases[i].pattern) << "case " << i;
    }
  }
}

TEST(ProjectKeysTest, SuggestsTheNearestKeyInTheKeysOwnTerms) {
  KeyContext context;
  const struct {
    const char* key;
    const char* suggestion;
  } kCases[] = {
      {"s.c.Widht", "s.c.Width"},
      {"s.i.Short.4.Flags", "s.i.Short.4.Flag"},
      {"ru-RU.s.p.p7.labInfoo", "ru-RU.s.p.p7.labInfo"},
      {"s.c.Var.QTitle", "<lang>.s.c.Var.QTitle"},
      {"s.p.Page3.IdDif", "s.p.Page3.IdDiff"},
      {"s.x.Something.Entirely.Different", ""},
  };
  // An empty expectation means nothing is near enough. A translated key missing its prefix is
  // suggested with the literal <lang> in front, while a key that had a prefix keeps its own code.
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(SuggestKey(kCases[i].key, context), kCases[i].suggestion) << "case " << i << ": " << kCases[i].key;
  }
}

TEST(ProjectKeysTest, RowsAreWellFormed) {
  std::set<std::string> seen;
  for (const KeyRow& row : KeyTable()) {
    // A pattern may appear twice only when one row is translated and the other is not. A flag set
    // goes with every kFlags row and with no other row.
    EXPECT_TRUE(seen.insert(std::string(row.pattern) + (row.translated ? "@lang" : "")).second) << row.pattern;
    EXPECT_EQ(row.type == KeyType::kFlags, row.flags != nullptr) << row.pattern;
    EXPECT_NE(std::string(row.meaning), "") << row.pattern;
  }
}

}  // namespace
}  // namespace pack
