/*
 * Checks StripMnemonic against a table of texts and checks that a null text comes back null rather
 * than empty.
 */
#include "ui/mnemonic.h"

#include <gtest/gtest.h>

namespace cc::win {
namespace {

TEST(MnemonicTest, StripTable) {
  // "&&&x" shows the reading order: the first two characters form one literal "&" and the third
  // only marks the x, so "&x" remains.
  struct Case {
    const char16_t* text;
    const char16_t* stripped;
  } cases[] = {
      {u"C&ustom", u"Custom"},
      {u"&Next >", u"Next >"},
      {u"R&&D", u"R&D"},  // a doubled "&" is a literal one
      {u"R&&D &tools", u"R&D tools"},
      {u"Plain", u"Plain"},
      {u"trailing&", u"trailing"},  // marks nothing: dropped
      {u"&&&x", u"&x"},
      {u"", u""},
      {u"&Выборочная", u"Выборочная"},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    EXPECT_EQ(std::u16string(cases[i].stripped), std::u16string(StripMnemonic(Str(cases[i].text)).View()))
        << "case " << i;
  }
  EXPECT_TRUE(StripMnemonic(Str()).IsNull());
}

}  // namespace
}  // namespace cc::win
