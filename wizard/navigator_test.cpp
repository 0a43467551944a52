/*
 * Drives Navigator over sequences written into the config and records, through a fake host, which
 * pages it hides and shows, with what mode and key base, and what it logs. The tests cover walking
 * to the end, skipping a hidden customize page both ways, refused leaves, Back on the first page,
 * empty and invalid sequences, and the error state. A last test covers the defaults
 * ApplyDefaultFlags adds.
 */
#include "wizard/navigator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "wizard/page_ids.h"

namespace {

using wizard::NavResult;
using wizard::Navigator;
using wizard::PageSlot;

// Records what the navigator asks of the window side.
class FakeHost : public wizard::PageHost {
 public:
  // A page refuses to leave when typeId * direction is in refuse: 108 refusing Next is 108, and
  // 109 refusing Back is -109.
  bool CanLeave(int typeId, int direction) override {
    return refuse.count(typeId * direction) == 0;
  }
  void HidePage(int typeId) override { hidden.push_back(typeId); }
  // Keeps the type id, mode and key base of each call, so tests can check the order of shown
  // pages.
  void ShowPage(const PageSlot& slot, int mode) override {
    shown.push_back(slot.typeId);
    modes.push_back(mode);
    keyBases.push_back(slot.keyBase.ToUtf8());
  }
  void ShowNoPages() override { noPages = true; }
  void EndWizard() override { ended = true; }
  void Log(const cc::Str& line) override { log.push_back(line.ToUtf8()); }

  std::set<int> refuse;  // typeId * direction
  std::vector<int> hidden, shown, modes;
  std::vector<std::string> keyBases, log;
  bool noPages = false;
  bool ended = false;
};

class NavigatorTest : public ::testing::Test {
 protected:
  // Positions 0.. show items `items` in order; item n has id ids[n].
  void Sequence(const std::vector<int>& ids) {
    for (size_t p = 0; p < ids.size(); ++p) {
      // Items start at 3, so a mix-up of position and item shows: position 0 is item 3, with key
      // base "s.p.p3".
      int item = static_cast<int>(p) + 3;  // item numbers differ from positions
      config_.SetInt(cc::Str::Formatted(u"s.p.Page%d.IdDiff", static_cast<int>(p)), item);
      config_.SetInt(cc::Str::Formatted(u"s.p.p%d.Id", item), ids[p]);
    }
  }

  cc::KeyArr config_{false, true};
  FakeHost host_;
  // Declared after config_ and host_, so it is built after both of them.
  Navigator nav_{config_, host_};
};

TEST_F(NavigatorTest, NextWalksTheSequenceAndEndsPastTheLastPage) {
  Sequence({101, 108, 113});
  EXPECT_EQ(nav_.GoNext(), NavResult::kShown);
  // The key base names the item, not the position.
  EXPECT_EQ(nav_.CurrentKeyBase().ToUtf8(), "s.p.p3");
  EXPECT_EQ(nav_.GoNext(), NavResult::kShown);
  EXPECT_EQ(nav_.GoNext(), NavResult::kShown);
  EXPECT_EQ(nav_.GoNext(), NavResult::kFinished);
  EXPECT_TRUE(host_.ended);
  EXPECT_FALSE(nav_.EndedOnInvalidPage());
  EXPECT_EQ(host_.shown, (std::vector<int>{101, 108, 113}));
  // Each shown page is hidden again, including the last one when Next ends the wizard.
  EXPECT_EQ(host_.hidden, (std::vector<int>{101, 108, 113}));
}

// Past the last position there is no item; a key of item -1 in the project
// must not make that a page (the wizard would never end).
TEST_F(NavigatorTest, SequenceEndsPastTheLastPageWhateverItemMinusOneSays) {
  Sequence({101});
  config_.SetInt(u"s.p.p-1.Id", 113);
  EXPECT_EQ(nav_.GoNext(), NavResult::kShown);
  EXPECT_EQ(nav_.GoNext(), NavResult::kFinished);
  EXPECT_EQ(host_.shown, (std::vector<int>{101}));
}

TEST_F(NavigatorTest, HiddenCustomizePageIsSkippedOneStepBothWays) {
  Sequence({104, 105, 108});
  // With this false, page 105 is passed over both ways.
  config_.SetBool(u"Ret.Customize.Show", false);
  nav_.GoNext();
  nav_.GoNext();
  EXPECT_EQ(nav_.CurrentPage(), 108);
  EXPECT_EQ(nav_.Position(), 2);
  nav_.GoBack();
  EXPECT_EQ(nav_.CurrentPage(), 104);
  EXPECT_EQ(nav_.Position(), 0);
  // A page reached by Back is shown with mode -1.
  EXPECT_EQ(host_.modes.back(), -1);

  // The flag is read at each move: once it is true again, the next Next shows 105.
  config_.SetBool(u"Ret.Customize.Show", true);
  nav_.GoNext();
  EXPECT_EQ(nav_.CurrentPage(), 105);
}

TEST_F(NavigatorTest, HiddenCustomizePageFirstKeepsThePageOnBack) {
  Sequence({105, 108});
  config_.SetBool(u"Ret.Customize.Show", false);
  nav_.GoNext();
  ASSERT_EQ(nav_.CurrentPage(), 108);
  // Back from 108 would land on the hidden 105, which has nothing before it, so the navigator
  // stays.
  EXPECT_EQ(nav_.GoBack(), NavResult::kStayed);
  EXPECT_EQ(nav_.CurrentPage(), 108);
  EXPECT_FALSE(host_.ended);
}

TEST_F(NavigatorTest, RefusedLeaveKeepsThePage) {
  Sequence({108, 109, 111});
  // 108 refuses Next and 109 refuses Back.
  host_.refuse = {108 * +1, 109 * -1};
  nav_.GoNext();
  EXPECT_EQ(nav_.GoNext(), NavResult::kStayed);
  EXPECT_EQ(nav_.CurrentPage(), 108);
  // A refused leave hides nothing.
  EXPECT_TRUE(host_.hidden.empty());

  // Now Next from 108 passes, while Back from 109 is still refused.
  host_.refuse = {109 * -1};
  nav_.GoNext();
  EXPECT_EQ(nav_.GoBack(), NavResult::kStayed);
  EXPECT_EQ(nav_.CurrentPage(), 109);
}

TEST_F(NavigatorTest, BackAtTheFirstPageDoesNothing) {
  Sequence({101, 108});
  nav_.GoNext();
  EXPECT_EQ(nav_.GoBack(), NavResult::kStayed);
  EXPECT_EQ(nav_.Position(), 0);
  EXPECT_TRUE(host_.hidden.empty());
}

TEST_F(NavigatorTest, EmptySequenceShowsTheErrorAndDoesNotEnd) {
  // No position has an item, so the first Next shows the no-pages error and the wizard does not
  // end.
  EXPECT_EQ(nav_.GoNext(), NavResult::kNoPages);
  EXPECT_TRUE(host_.noPages);
  EXPECT_FALSE(host_.ended);
  EXPECT_TRUE(nav_.InErrorState());
}

TEST_F(NavigatorTest, InvalidIdEndsTheWizardAndIsLogged) {
  struct Case {
    std::vector<int> ids;
    int nexts;
    NavResult last;
  };
  // Here item numbers equal positions. In the last case the first id already has no class, so the
  // first Next reports kNoPages, yet the navigator still counts the run as ended on an invalid
  // page and logs once.
  const Case cases[] = {
      {{101, 107, 113}, 2, NavResult::kInvalidPage},  // no class for 107
      {{101, 99}, 2, NavResult::kInvalidPage},        // outside the range
      {{101, 129}, 2, NavResult::kInvalidPage},
      {{107, 113}, 1, NavResult::kNoPages},           // nothing to show at all
  };
  for (const Case& c : cases) {
    cc::KeyArr config{false, true};
    FakeHost host;
    Navigator nav{config, host};
    for (size_t p = 0; p < c.ids.size(); ++p) {
      config.SetInt(cc::Str::Formatted(u"s.p.Page%d.IdDiff", static_cast<int>(p)), static_cast<int>(p));
      config.SetInt(cc::Str::Formatted(u"s.p.p%d.Id", static_cast<int>(p)), c.ids[p]);
    }
    NavResult result = NavResult::kStayed;
    for (int i = 0; i < c.nexts; ++i) result = nav.GoNext();
    // c.ids[1] labels the case on failure.
    EXPECT_EQ(result, c.last) << c.ids[1];
    EXPECT_TRUE(nav.EndedOnInvalidPage());
    ASSERT_EQ(host.log.size(), 1u);
    // The single log line mentions "no page".
    EXPECT_NE(host.log[0].find("no page"), std::string::npos);
  }
}

TEST_F(NavigatorTest, ErrorStateCutsTheSequence) {
  Sequence({108, 111, 112, 113});
  nav_.GoNext();
  nav_.GoNext();
  nav_.GoNext();
  // Entered while 112 shows; the next Next ends the wizard instead of showing 113.
  nav_.EnterErrorState();
  EXPECT_TRUE(nav_.InErrorState());
  EXPECT_EQ(nav_.GoNext(), NavResult::kFinished);
  EXPECT_EQ(host_.shown.back(), 112);
}

// Stored values 4, 1 and 0 get the type's defaults added, while 256 is kept as it is; with no
// stored value the defaults alone are used.
TEST(PageFlagsTest, DefaultsAddedOnlyWithoutLayoutBits) {
  struct Case {
    int typeId;
    const char16_t* stored;  // null: no ".Flags"
    int expected;
  };
  const Case cases[] = {
      {108, nullptr, 0x700100}, {100, nullptr, 0x82},      {113, nullptr, 0x800091},
      {112, u"4", 0x114},       {109, u"256", 0x100},      {101, u"1", 0x30000081},
      {105, u"0", 0x300100},
  };
  for (const Case& c : cases) {
    cc::KeyArr config{false, true};
    if (c.stored) config.Set(u"s.p.p7.Flags", c.stored);
    EXPECT_EQ(static_cast<int>(wizard::ApplyDefaultFlags(config, c.typeId, u"s.p.p7")), c.expected)
        << c.typeId;
    // ApplyDefaultFlags also writes back what it returns, under the key base's ".Flags".
    EXPECT_EQ(config.GetInt(u"s.p.p7.Flags", -1), c.expected);
  }
}

}  // namespace
